// The choice between the AVX2 code paths and their portable twins, made once at run time from
// what the processor offers. Tests may force the portable paths to check both on one machine.
#pragma once

// Whether this build has AVX2 paths at all (GCC or clang on x86-64).
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define MOTTLE_HAVE_AVX2_PATHS 1
#else
#define MOTTLE_HAVE_AVX2_PATHS 0
#endif

// True when the AVX2 paths are to run: the build has them, the processor supports AVX2 and
// nobody forced the portable ones.
bool UseAvx2Paths();

// Makes UseAvx2Paths false while force is true. Not for use while a step or redraw runs.
void ForcePortablePaths(bool force);
