// CPublishedState: what workers hand a window to show at display rate: the progress bar's
// range and position, label texts and repaint requests. Publishing never waits for the
// user-interface thread and allocates nothing; the user-interface thread takes each item when
// it shows what is pending, the latest value of each, so an earlier value never overtakes a
// later one. Both real platform layers keep one per window.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

class CPublishedState {
 public:
  // Room for one control's published text; made while the window is built, before any worker
  // can publish.
  void AddTextSlot(int id);

  // Any thread.
  void PublishProgressPos(int pos) {
    m_progressPos.store(pos, std::memory_order_relaxed);
    m_progressDirty.store(true, std::memory_order_release);
  }
  void PublishProgressRange(int upper) {
    m_progressUpper.store(upper);
    m_progressDirty.store(true);
  }
  void PublishRepaint() { m_repaintDirty.store(true, std::memory_order_release); }
  // Keeps the latest text for the control, cut to its slot's room; false when it has no slot.
  bool PublishText(int id, std::string_view text);

  // The user-interface thread.
  struct Progress {
    int upper;
    int pos;
  };
  // The progress bar's range and position, when either was published since the last take.
  std::optional<Progress> TakeProgress() {
    if (!m_progressDirty.exchange(false)) return std::nullopt;
    return Progress{m_progressUpper.load(), m_progressPos.load()};
  }
  bool TakeRepaint() { return m_repaintDirty.exchange(false); }
  // Calls show(id, text) for every text published since the last take.
  template <class Fn>
  void TakeTexts(Fn&& show) {
    std::scoped_lock lock(m_mutex);
    for (TextSlot& slot : m_texts) {
      if (!slot.dirty) continue;
      slot.dirty = false;
      show(slot.id, std::string_view(slot.text.data(), slot.length));
    }
  }
  // A text the user-interface thread sets itself supersedes one still waiting.
  void DropText(int id);

 private:
  struct TextSlot {
    int id = 0;
    std::array<char, 64> text{};
    std::size_t length = 0;
    bool dirty = false;
  };
  TextSlot* Slot(int id);

  std::mutex m_mutex;
  std::vector<TextSlot> m_texts;
  std::atomic<int> m_progressPos{0};
  std::atomic<int> m_progressUpper{100};
  std::atomic<bool> m_progressDirty{false};
  std::atomic<bool> m_repaintDirty{false};
};
