// Where the step and the redraw report their progress positions: one call through a function
// pointer per position, since the step sets one for every column of every phase and the kernels
// run without the window object. The window supplies the function and its target.
#pragma once

class CProgressSink {
 public:
  using Report = void (*)(void* target, int id, int pos);

  // A sink that drops every position, for a window without a progress bar.
  CProgressSink() = default;
  CProgressSink(Report report, void* target, int id)
      : m_report(report), m_target(target), m_id(id) {}

  void SetPos(int pos) const {
    if (m_report != nullptr) m_report(m_target, m_id, pos);
  }

 private:
  Report m_report = nullptr;
  void* m_target = nullptr;
  int m_id = 0;
};
