// The main window's window menu as its window gets it from the About-entry step: the entries of
// the window-menu table between the separator and the About entry, with their commands, and
// nothing at all for a window without a system menu or without the About text.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/recording/recording_native_window.h"
#include "platform/window_core.h"
#include "shell/automaton_dlg.h"
#include "shell/dialog_layouts.h"
#include "shell/resource_ids.h"

namespace {

struct EntrySeen {
  UINT id;
  std::string text;
  bool operator==(const EntrySeen&) const = default;
};

// The About-entry step alone, over the window core and a recording driver.
std::vector<EntrySeen> MenuAfterAboutStep(bool hasSystemMenu, const char* aboutText) {
  auto dlg = std::make_unique<CAutomatonDlg>();
  CRecordingNativeWindow native{*dlg, MAIN_DIALOG};
  native.SetHasSystemMenu(hasSystemMenu);
  dlg->AttachBackend(&native.Core());
  dlg->AppendAboutEntry(aboutText);
  dlg->AttachBackend(nullptr);
  std::vector<EntrySeen> seen;
  for (const CPlannedMenuEntry& entry : native.Menu()) seen.push_back({entry.id, entry.text});
  return seen;
}

TEST(MainWindowMenu, TheTablesEntriesGoBetweenTheSeparatorAndTheAboutEntry) {
  EXPECT_EQ(MenuAfterAboutStep(true, FindStringResource(IDS_ABOUTBOX)),
            (std::vector<EntrySeen>{{0, ""},
                                    {IDM_SAVE_IMAGE, "Save image..."},
                                    {IDM_GOTO, "Go to generation..."},
                                    {IDM_PASTE_PICTURE, "Paste picture\tCtrl+V"},
                                    {IDM_COPY_PICTURE, "Copy picture\tCtrl+C"},
                                    {IDM_FIT_PICTURES, "Fit pictures to the field"},
                                    {IDM_ABOUTBOX, "&About Mottle..."}}));
}

TEST(MainWindowMenu, AWindowWithoutASystemMenuOrAboutTextGetsNoEntries) {
  EXPECT_TRUE(MenuAfterAboutStep(false, "&About Mottle...").empty());
  EXPECT_TRUE(MenuAfterAboutStep(true, "").empty());
  EXPECT_TRUE(MenuAfterAboutStep(true, nullptr).empty());
}

}  // namespace
