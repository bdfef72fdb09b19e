// The three-buffer hand-over: the writer fills its own buffer and swaps it with the ready one;
// the reader swaps its buffer with the ready one only when that holds something new.
#include "platform/shown_frame.h"

#include "platform/screen_pixels.h"

namespace {

// About the refresh interval of a fast display; frames drawn faster than this are not shown.
constexpr std::chrono::microseconds PUBLISH_INTERVAL{4000};

}  // namespace

bool CShownFrame::Create(int width, int height) {
  for (CBitmap& frame : m_frames) {
    if (!frame.CreateBitmap(width, height)) return false;
    frame.SetScreenOrder(true);
  }
  return true;
}

void CShownFrame::Publish(const CBitmap& backBuffer) {
  CBitmap& target = m_frames[m_writing];
  if (!target.IsCreated() || !backBuffer.IsCreated() || target.Width() != backBuffer.Width() ||
      target.Height() != backBuffer.Height()) {
    return;
  }
  // The copy is the conversion to the screen's order as well, so a paint need not convert.
  ToScreenOrder(backBuffer.Bits(), target.Bits(), target.Width() * target.Height());
  m_writing = m_ready.exchange(m_writing | FRESH, std::memory_order_acq_rel) & INDEX;
  m_lastPublish = std::chrono::steady_clock::now();
  m_pending = false;
}

void CShownFrame::PublishIfDue(const CBitmap& backBuffer) {
  if (std::chrono::steady_clock::now() - m_lastPublish >= PUBLISH_INTERVAL) {
    Publish(backBuffer);
  } else {
    m_pending = true;
  }
}

bool CShownFrame::PublishPending(const CBitmap& backBuffer) {
  if (!m_pending) return false;
  Publish(backBuffer);
  return true;
}

bool CShownFrame::WantsFrame() const {
  if (m_ready.load(std::memory_order_acquire) & FRESH) return false;
  return std::chrono::steady_clock::now() - m_lastPublish >= PUBLISH_INTERVAL;
}

const CBitmap* CShownFrame::Acquire() {
  const int ready = m_ready.load(std::memory_order_acquire);
  if (ready & FRESH) {
    m_reading = m_ready.exchange(m_reading, std::memory_order_acq_rel) & INDEX;
    m_published = true;
  }
  return m_published ? &m_frames[m_reading] : nullptr;
}
