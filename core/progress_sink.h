// Where the step and the redraw report their progress positions. A position goes straight to
// the window's backend, one virtual call with nothing in between, since the step sets one for
// every column of every phase and the kernels run without the window object.
#pragma once

#include "platform/window_backend.h"

class CProgressSink {
 public:
  // A sink that drops every position, for a window without a progress bar.
  CProgressSink() = default;
  CProgressSink(IWindowBackend* backend, int id) : m_backend(backend), m_id(id) {}

  void SetPos(int pos) const {
    if (m_backend != nullptr) m_backend->SetProgressPos(m_id, pos);
  }

 private:
  IWindowBackend* m_backend = nullptr;
  int m_id = 0;
};
