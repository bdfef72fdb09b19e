// What workers publish for a window: each item is taken once, with its latest value; texts go
// only to controls that have a slot, cut to the slot's room; a text set on the user-interface
// thread drops the one still waiting.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/published_state.h"

namespace {

std::vector<std::pair<int, std::string>> Texts(CPublishedState& state) {
  std::vector<std::pair<int, std::string>> texts;
  state.TakeTexts([&](int id, std::string_view text) { texts.emplace_back(id, text); });
  return texts;
}

TEST(PublishedState, EachItemIsTakenOnceWithItsLatestValue) {
  CPublishedState state;
  state.AddTextSlot(1008);
  state.AddTextSlot(1016);
  EXPECT_FALSE(state.TakeProgress().has_value());
  EXPECT_FALSE(state.TakeRepaint());

  state.PublishProgressRange(1116);
  state.PublishProgressPos(3);
  state.PublishProgressPos(7);
  state.PublishRepaint();
  EXPECT_TRUE(state.PublishText(1008, "1"));
  EXPECT_TRUE(state.PublishText(1008, "2"));
  EXPECT_FALSE(state.PublishText(4242, "no such control"));
  EXPECT_TRUE(state.PublishText(1016, std::string(100, 'x')));

  const auto progress = state.TakeProgress();
  ASSERT_TRUE(progress.has_value());
  EXPECT_EQ(progress->upper, 1116);
  EXPECT_EQ(progress->pos, 7);
  EXPECT_FALSE(state.TakeProgress().has_value());
  EXPECT_TRUE(state.TakeRepaint());
  EXPECT_FALSE(state.TakeRepaint());
  const std::vector<std::pair<int, std::string>> expected = {{1008, "2"},
                                                             {1016, std::string(64, 'x')}};
  EXPECT_EQ(Texts(state), expected);
  EXPECT_TRUE(Texts(state).empty());

  state.PublishText(1008, "3");
  state.DropText(1008);
  EXPECT_TRUE(Texts(state).empty()) << "a text set directly supersedes the waiting one";
}

}  // namespace
