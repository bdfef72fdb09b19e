// A progress sink that hands each position to a window backend's progress bar.
#pragma once

#include "core/progress_sink.h"
#include "platform/window_backend.h"

inline CProgressSink BackendProgressSink(IWindowBackend* backend, int id) {
  return CProgressSink(
      [](void* target, int control, int pos) {
        static_cast<IWindowBackend*>(target)->SetProgressPos(control, pos);
      },
      backend, id);
}
