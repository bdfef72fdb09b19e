// The processor is asked once; the answer and the forcing flag are plain reads afterwards.
#include "cpu/cpu_features.h"

namespace {

bool ProcessorHasAvx2() {
#if MOTTLE_HAVE_AVX2_PATHS
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}

const bool g_hasAvx2 = ProcessorHasAvx2();
bool g_forcePortable = false;

}  // namespace

bool UseAvx2Paths() {
  return g_hasAvx2 && !g_forcePortable;
}

void ForcePortablePaths(bool force) {
  g_forcePortable = force;
}
