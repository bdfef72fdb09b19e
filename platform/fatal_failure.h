// The end of a run that cannot go on: one line on standard error that names the program and
// what failed, then the exit status 1 at once, from any thread. For failures the program cannot
// recover from and must not hide, such as a window that could never show its picture or never
// again be woken for a worker.
#pragma once

#include <string_view>

// The exit status of a run ended by such a failure.
inline constexpr int FATAL_FAILURE_STATUS = 1;

// Where the line goes: the layer's own writer for standard error (as StartApplication's), set
// once before any other thread starts. Until then it goes to the C library's standard error.
using FailureOutput = void (*)(bool toError, std::string_view text);
void SetFailureOutput(FailureOutput write);

// Writes "<program>: <problem>" with a line end, then ends the process with
// FATAL_FAILURE_STATUS. No destructor runs: another thread may still be inside the window or a
// job, and tearing the program's objects down under it could crash instead of ending cleanly.
[[noreturn]] void ExitWithFailure(std::string_view problem);
