// A progress sink that keeps every position a kernel reports, in order, for tests that compare
// a kernel's course with a reference's without a window.
#pragma once

#include <vector>

#include "core/progress_sink.h"

struct PositionLog {
  std::vector<int> positions;

  CProgressSink Sink() {
    return CProgressSink(
        [](void* log, int, int pos) { static_cast<std::vector<int>*>(log)->push_back(pos); },
        &positions, 0);
  }
};
