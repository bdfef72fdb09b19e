// Runs a check on every code path this machine has: the AVX2 one where the processor offers it,
// and always the portable one.
#pragma once

#include <string>
#include <vector>

#include "cpu/cpu_features.h"

// Forces the portable paths for its lifetime, or leaves the choice to the processor.
class ScopedCodePath {
 public:
  explicit ScopedCodePath(bool portable) { ForcePortablePaths(portable); }
  ~ScopedCodePath() { ForcePortablePaths(false); }
  ScopedCodePath(const ScopedCodePath&) = delete;
  ScopedCodePath& operator=(const ScopedCodePath&) = delete;
};

// The paths to try, as "forced portable" flags: the machine's own first, then portable.
inline std::vector<bool> CodePaths() {
  ForcePortablePaths(false);
  if (UseAvx2Paths()) return {false, true};
  return {true};
}

inline std::string CodePathName(bool portable) {
  return portable ? "portable" : "avx2";
}
