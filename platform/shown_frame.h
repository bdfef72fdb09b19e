// CShownFrame: the pictures handed from whoever draws the back buffer to the paint handler,
// through three buffers so that neither side ever waits for the other. The drawing side
// publishes a copy of the back buffer, converted to the screen's pixel order on the way
// (CBitmap::InScreenOrder); the paint side takes the newest published one.
#pragma once

#include <atomic>
#include <chrono>

#include "platform/gdi.h"

class CShownFrame {
 public:
  bool Create(int width, int height);

  // Copies the back buffer out as the newest frame. Calls must not overlap; the program makes
  // them under its field lock.
  void Publish(const CBitmap& backBuffer);
  // Publishes unless a frame went out less than a display refresh ago. A skipped frame must
  // be followed by a Publish once drawing stops.
  void PublishIfDue(const CBitmap& backBuffer);
  // Publishes the frame PublishIfDue skipped last, if any; returns whether it did.
  bool PublishPending(const CBitmap& backBuffer);
  // Whether a frame published now would be shown: the paint side has taken the last one and a
  // display refresh has passed since it went out. A drawer that produces frames faster than
  // any screen shows them (Auto) draws only then; the same caller as Publish.
  bool WantsFrame() const;

  // The newest frame published; the caller (always the same thread) may read it until its
  // next call. Null before anything was published.
  const CBitmap* Acquire();

 private:
  static constexpr int FRESH = 4;
  static constexpr int INDEX = 3;

  CBitmap m_frames[3];
  int m_writing = 0;
  std::atomic<int> m_ready{1};
  int m_reading = 2;
  bool m_published = false;
  bool m_pending = false;
  std::chrono::steady_clock::time_point m_lastPublish{};
};
