// The frame hand-over between the drawing side and the paint handler: what is published is
// what the paint side takes, drawing faster than a display refresh publishes at most one frame
// per refresh, and the frame a skip held back goes out when drawing stops.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/gdi.h"
#include "platform/screen_pixels.h"
#include "platform/shown_frame.h"

namespace {

CBitmap Filled(COLORREF colour) {
  CBitmap bitmap;
  bitmap.CreateBitmap(4, 3);
  std::fill_n(bitmap.Bits(), 4 * 3, colour);
  return bitmap;
}

COLORREF Shown(CShownFrame& frames) {
  const CBitmap* frame = frames.Acquire();
  if (frame == nullptr) return 0xDEADBEEF;
  EXPECT_TRUE(frame->InScreenOrder());
  return CellColourOfScreenPixel(frame->GetPixel(3, 2));
}

// Well past the display refresh the hand-over allows itself between two frames.
constexpr auto PAST_A_REFRESH = std::chrono::milliseconds(30);

TEST(ShownFrame, PublishesAtTheDisplayRateAndTheHeldBackFrameOnRequest) {
  CShownFrame frames;
  ASSERT_TRUE(frames.Create(4, 3));
  EXPECT_EQ(frames.Acquire(), nullptr) << "nothing is shown before the first frame";

  frames.Publish(Filled(1));
  EXPECT_EQ(Shown(frames), 1u);
  EXPECT_EQ(Shown(frames), 1u) << "the paint side keeps the newest frame";

  // Straight after a frame, another is held back. A loaded machine may stop this thread for
  // longer than a refresh between the two calls, and then the second rightly goes out: such a
  // round says nothing and is tried again.
  bool heldBack = false;
  for (int round = 0; round < 100 && !heldBack; ++round) {
    const auto start = std::chrono::steady_clock::now();
    frames.Publish(Filled(1));
    frames.PublishIfDue(Filled(2));
    if (std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(4)) continue;
    heldBack = true;
    EXPECT_EQ(Shown(frames), 1u);
  }
  ASSERT_TRUE(heldBack) << "no round ran within a refresh";
  // Until drawing stops and the held-back one is asked for.
  EXPECT_TRUE(frames.PublishPending(Filled(3)));
  EXPECT_EQ(Shown(frames), 3u);
  EXPECT_FALSE(frames.PublishPending(Filled(4))) << "nothing was held back this time";

  // Two calls more than a refresh apart both publish.
  std::this_thread::sleep_for(PAST_A_REFRESH);
  frames.PublishIfDue(Filled(5));
  EXPECT_EQ(Shown(frames), 5u);
  std::this_thread::sleep_for(PAST_A_REFRESH);
  frames.PublishIfDue(Filled(6));
  EXPECT_EQ(Shown(frames), 6u);
  EXPECT_FALSE(frames.PublishPending(Filled(7)));
}

TEST(ShownFrame, AFrameOfAnotherSizeIsNotPublished) {
  CShownFrame frames;
  ASSERT_TRUE(frames.Create(4, 3));
  frames.Publish(Filled(1));
  CBitmap other;
  other.CreateBitmap(3, 4);
  frames.Publish(other);
  EXPECT_EQ(Shown(frames), 1u);
}

}  // namespace
