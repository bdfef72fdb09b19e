// "Go to generation...": which texts name a target, and the dialog that asks for one: what it
// opens with, what it tells the user of a text that names none, that only OK with a good
// target ends it with that target, and that past the last generation it reaches no dialog
// opens at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "shell/goto_dlg.h"
#include "shell/goto_target.h"
#include "tests/support/test_app.h"
#include "tests/support/test_window.h"

namespace {

constexpr std::int64_t CURRENT = 36;

struct TargetCase {
  const char* text;
  std::optional<std::int64_t> target;
};

const TargetCase TARGET_CASES[] = {
    {"", std::nullopt},
    {"abc", std::nullopt},
    {"-5", std::nullopt},
    {"+5", std::nullopt},
    {"0", std::nullopt},
    {"36", std::nullopt},  // the current generation
    {"37", 37},
    {"0037", 37},
    {" 37", std::nullopt},
    {"37 ", std::nullopt},
    {"3.7e1", std::nullopt},
    {"1000000000000000000", GOTO_LAST_GENERATION},
    {"1000000000000000001", std::nullopt},
    {"9223372036854775808", std::nullopt},   // past the signed 64-bit range
    {"18446744073709551616", std::nullopt},  // past the unsigned one
    {"99999999999999999999", std::nullopt},
};

TEST(GoToTarget, OnlyAWholeNumberAfterTheCurrentGenerationUpToTheLastIsATarget) {
  for (const TargetCase& c : TARGET_CASES) {
    EXPECT_EQ(ParseGoToTarget(c.text, CURRENT), c.target) << '"' << c.text << '"';
  }
  EXPECT_EQ(ParseGoToTarget("1", 0), 1);
  EXPECT_EQ(ParseGoToTarget("0", 0), std::nullopt);
  EXPECT_EQ(GoToRangeMessage(CURRENT),
            "Please enter a whole number from 37 to 1000000000000000000.");
  EXPECT_EQ(GoToRangeMessage(0), "Please enter a whole number from 1 to 1000000000000000000.");
  EXPECT_EQ(GoToRangeMessage(GOTO_LAST_GENERATION - 1),
            "Please enter a whole number from 1000000000000000000 to 1000000000000000000.");
}

// A Go-to dialog open on the recording window, as a modal run opens it.
struct OpenGoTo {
  AppObject app;
  CGoToDlg dialog{CURRENT};
  CRecordingNativeWindow window{dialog, *FindDialogResource(IDD_GOTO)};
  OpenGoTo() { window.Open(); }
};

TEST(GoToDialog, OpensWithTheNextGenerationSelectedInItsField) {
  OpenGoTo g;
  EXPECT_EQ(g.window.Text(IDC_GOTO_TARGET), "37");
  EXPECT_EQ(g.window.FocusedControl(), IDC_GOTO_TARGET);
  const std::vector<RecordedEvent> events = g.window.Events();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().kind, RecordedEvent::Kind::Focus) << "focused and selected last";
  EXPECT_EQ(g.window.GetCaption(), "Go to generation");
}

TEST(GoToDialog, ATextThatNamesNoTargetIsToldAndTheDialogStaysOpenSelected) {
  for (const TargetCase& c : TARGET_CASES) {
    if (c.target) continue;
    OpenGoTo g;
    g.window.Type(IDC_GOTO_TARGET, c.text);
    g.window.ClearRecords();
    g.window.Click(IDOK);
    EXPECT_EQ(g.window.MessageTexts(),
              std::vector<std::string>{"Please enter a whole number from 37 to "
                                       "1000000000000000000."})
        << '"' << c.text << '"';
    EXPECT_EQ(g.window.MessageCaptions().back(), g.app.Name());
    EXPECT_FALSE(g.window.Ended()) << '"' << c.text << '"';
    const std::vector<RecordedEvent> events = g.window.Events();
    EXPECT_EQ(events.back().kind, RecordedEvent::Kind::Focus) << "selected again after the box";
    EXPECT_EQ(events.back().id, IDC_GOTO_TARGET);
    EXPECT_EQ(g.window.Text(IDC_GOTO_TARGET), c.text) << "the text is left for the user to mend";
  }
}

TEST(GoToDialog, OkWithATargetEndsItAndCancelTakesNothing) {
  {
    OpenGoTo g;
    g.window.Type(IDC_GOTO_TARGET, "1000000000000000000");
    g.window.Click(IDOK);
    EXPECT_TRUE(g.window.Ended());
    EXPECT_EQ(g.window.EndResult(), IDOK);
    EXPECT_EQ(g.dialog.Target(), GOTO_LAST_GENERATION);
    EXPECT_EQ(g.window.MessageTexts(), std::vector<std::string>{});
  }
  {
    OpenGoTo g;
    g.window.Type(IDC_GOTO_TARGET, "500");
    g.window.Click(IDCANCEL);
    EXPECT_TRUE(g.window.Ended());
    EXPECT_EQ(g.window.EndResult(), IDCANCEL);
  }
}

// From the main window: a bad target or Cancel leaves the field, the count and the commands
// as they were.
TEST(GoToDialog, NothingChangesInTheMainWindowUnlessATargetIsTaken) {
  TestWindow t;
  FillRandom(t.dlg->m_cells, 3);
  const std::vector<COLORREF> field = Plane(t);
  for (const char* text : {"abc", "0", "1000000000000000001", static_cast<const char*>(nullptr)}) {
    t.window.ClearRecords();
    t.platform.ScriptModal([text](CRecordingNativeWindow& dialog) {
      if (text != nullptr) {
        dialog.Type(IDC_GOTO_TARGET, text);
        dialog.Click(IDOK);
      }
      dialog.Click(IDCANCEL);
    });
    t.window.ChooseMenuEntry(IDM_GOTO);
    EXPECT_EQ(t.platform.ModalRuns().back(), IDD_GOTO);
    EXPECT_EQ(Plane(t), field) << (text != nullptr ? text : "Cancel");
    EXPECT_EQ(t.window.Events().size(), 0u) << "the main window was touched";
    EXPECT_EQ(t.window.Text(IDC_GENERATION), "0");
  }
}

// At the last generation and past it (a step on), the entry and its key tell the user that Go
// to reaches no further, open no dialog that could only refuse every entry, and change nothing;
// one generation before the last, the dialog still offers the last.
TEST(GoToDialog, AtOrPastTheLastGenerationTheUserIsToldAndNothingElseHappens) {
  const std::vector<std::string> told = {
      "The field is past generation 1000000000000000000, the last that Go to can reach."};
  for (const int stepsPast : {-1, 0, 1}) {
    for (const bool byKey : {false, true}) {
      const std::string name =
          std::to_string(stepsPast) + " past the last, by " + (byKey ? "Ctrl+G" : "the entry");
      AppObject app;
      TestWindow t;
      FillRandom(t.dlg->m_cells, 5);
      GoTo(t, std::to_string(GOTO_LAST_GENERATION + std::min(stepsPast, 0)));
      for (int n = 0; n < stepsPast; ++n) t.window.Click(IDC_STEP);
      const std::int64_t generation = GOTO_LAST_GENERATION + stepsPast;
      ASSERT_EQ(t.window.Text(IDC_GENERATION), std::to_string(generation)) << name;
      const std::vector<COLORREF> field = Plane(t);
      const std::size_t modalRuns = t.platform.ModalRuns().size();
      std::string offered;
      t.platform.ScriptModal([&offered](CRecordingNativeWindow& dialog) {
        offered = dialog.Text(IDC_GOTO_TARGET);
        dialog.Click(IDCANCEL);
      });
      t.window.ClearRecords();

      if (byKey) {
        EXPECT_TRUE(t.window.Core().OnKey(CharacterKey('G'), KM_CTRL)) << name;
      } else {
        t.window.ChooseMenuEntry(IDM_GOTO);
      }

      if (stepsPast < 0) {
        EXPECT_EQ(offered, "1000000000000000000") << name;
        EXPECT_EQ(t.window.MessageTexts(), std::vector<std::string>{}) << name;
        continue;
      }
      EXPECT_EQ(t.platform.ModalRuns().size(), modalRuns) << name << ": a dialog opened";
      EXPECT_EQ(t.window.MessageTexts(), told) << name;
      EXPECT_EQ(t.window.MessageCaptions().back(), app.Name()) << name;
      const std::vector<RecordedEvent> events = t.window.Events();
      EXPECT_EQ(events.size(), 1u) << name << ": the main window was touched beyond the message";
      EXPECT_EQ(Plane(t), field) << name;
      EXPECT_EQ(t.dlg->m_generation, generation) << name;
      EXPECT_EQ(t.window.Text(IDC_GENERATION), std::to_string(generation)) << name;
      EXPECT_TRUE(t.window.Enabled(IDC_STEP)) << name;
      EXPECT_TRUE(t.window.MenuEntryEnabled(IDM_GOTO)) << name;
    }
  }
}

}  // namespace
