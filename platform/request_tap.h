// IRequestTap: sees the requests a dialog makes of its window core that the core shows later or
// only in part (texts, the progress bar, repaints and posted commands), each as the dialog makes
// it and on the thread that makes it. A driver that records, as the recording one does for the
// tests, attaches one to learn the course of a job as the job ran it; the real layers attach none.
#pragma once

#include <string_view>

#include "platform/window_types.h"

class IRequestTap {
 public:
  virtual ~IRequestTap() = default;

  // Any thread, in the order that thread makes them.
  virtual void TextRequested(int id, std::string_view text) = 0;
  virtual void ProgressRangeRequested(int lower, int upper) = 0;
  virtual void ProgressPosRequested(int pos) = 0;
  virtual void RepaintRequested() = 0;
  virtual void CommandPosted(UINT id) = 0;
};
