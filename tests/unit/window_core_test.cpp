// The window core's rules, driven through a recording driver: what raw input (keys with their
// modifiers, pointer events over controls and the picture, close requests, menu commands) makes
// of the dialog's calls, with and without a running job, and how enabling hands the focus back.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/recording/recording_native_window.h"
#include "platform/window_core.h"

namespace {

// The ids start at 10 to stay clear of IDOK and IDCANCEL, which the cases expect as commands 1 and
// 2 without any control behind them.
constexpr int ID_STEP = 10, ID_RESET = 11, ID_AUTO = 12, ID_PEN = 13, ID_LABEL = 14;
// Not part of the layout: the fixture creates the bar separately, with a rectangle in pixels.
constexpr int ID_PROGRESS = 20;

// One control of each kind the input rules tell apart: a default button, a plain one, a check box
// that looks like a button, an edit field, a label and a frame. Positions and sizes are in dialog
// units, which the core turns into pixels.
constexpr ControlTemplate CONTROLS[] = {
    {ID_STEP, ControlKind::DefPushButton, "&Step", 4, 4, 40, 14, CS_VISIBLE | CS_TABSTOP},
    {ID_RESET, ControlKind::PushButton, "&Reset", 4, 20, 40, 14, CS_VISIBLE | CS_TABSTOP},
    {ID_AUTO, ControlKind::PushLikeCheckBox, "&Auto", 4, 36, 40, 14, CS_VISIBLE | CS_TABSTOP},
    {ID_PEN, ControlKind::Edit, "", 4, 52, 40, 12, CS_VISIBLE | CS_TABSTOP | CS_BORDER},
    {ID_LABEL, ControlKind::StaticText, "0", 4, 68, 40, 8, CS_VISIBLE},
    {IDC_STATIC, ControlKind::BlackFrame, "", 60, 4, 100, 100, CS_VISIBLE},
};
constexpr DialogTemplate LAYOUT{900, "Test", 170, 110, true, CONTROLS};

constexpr UINT ID_SAVE = 57603;
constexpr UINT ENTRY_GOTO = 0x40, ENTRY_FIT = 0x70, ENTRY_UNDO = 0x80, ENTRY_SLOW = 0xA0,
               ENTRY_FAST = 0xB0, ENTRY_STEPS = 0xD0, ENTRY_MISSING = 0xE0;

// A window menu of every kind of entry: a check entry, a radio group in a submenu, a radio
// entry of its own in the window menu, and an entry with its key shown.
constexpr CWindowMenuEntry MENU[] = {
    {ENTRY_GOTO, "Go to generation..."},
    {ENTRY_FIT, "Fit pictures to the field", nullptr, CMenuEntryKind::Check},
    {ENTRY_SLOW, "Slow", nullptr, CMenuEntryKind::Radio, "Auto speed"},
    {ENTRY_UNDO, "Undo", "Ctrl+Z"},
    {ENTRY_FAST, "Fast", nullptr, CMenuEntryKind::Radio, "Auto speed"},
    {ENTRY_STEPS, "Steps", nullptr, CMenuEntryKind::Radio},
};

// Keys to the program's commands and to buttons, through menu entries, and one an edit field
// keeps for its own text.
constexpr CShortcut SHORTCUTS[] = {
    {KM_CTRL, CharacterKey('S'), ID_SAVE},
    {KM_CTRL, CharacterKey('G'), ENTRY_GOTO, CShortcutRoute::MenuEntry},
    {KM_CTRL, CKey::Plus, ID_RESET},
    {KM_CTRL, CKey::KeypadMinus, ID_STEP},
    {KM_CTRL, CharacterKey('Z'), ID_RESET, CShortcutRoute::Command, true},
    {KM_CTRL, CharacterKey('F'), ENTRY_FIT, CShortcutRoute::MenuEntry},
    {0, CKey::F5, ENTRY_MISSING, CShortcutRoute::MenuEntry},
};

// Writes down every call the window makes of it, and whether a menu entry's command came with
// its mark put.
class CTraceDialog : public CDialog {
 public:
  CTraceDialog() : CDialog(LAYOUT.id) { SetShortcuts(SHORTCUTS); }
  std::vector<std::string> m_calls;
  bool OnInitDialog() override { return true; }
  bool OnCommand(UINT id) override {
    m_calls.push_back("command " + std::to_string(id));
    return true;
  }
  void OnSysCommand(UINT nID, LPARAM lParam) override {
    m_calls.push_back("sys " + std::to_string(nID) + " " + std::to_string(lParam) +
                      (IsSystemMenuItemChecked(nID) ? " checked" : ""));
  }
  void OnMouseMove(UINT flags, CPoint p) override { Add("move", flags, p); }
  void OnLButtonDown(UINT flags, CPoint p) override { Add("ldown", flags, p); }
  void OnLButtonUp(UINT flags, CPoint p) override { Add("lup", flags, p); }
  void OnRButtonDown(UINT flags, CPoint p) override { Add("rdown", flags, p); }
  void OnRButtonUp(UINT flags, CPoint p) override { Add("rup", flags, p); }

 private:
  // The buttons held are written down after the point, when there are any.
  void Add(const char* what, UINT held, CPoint p) {
    m_calls.push_back(std::string(what) + " " + std::to_string(p.x) + "," + std::to_string(p.y) +
                      (held != 0 ? " held " + std::to_string(held) : ""));
  }
};

// A window on the recording driver, opened as a modal run opens it.
struct Fixture {
  CTraceDialog dialog;
  CRecordingNativeWindow native{dialog, LAYOUT};
  CWindowCore& core = native.Core();
  bool jobRunning = false;

  Fixture() {
    core.SetJobQuery([this] { return jobRunning; });
    native.Open();
    core.CreateProgress(ID_PROGRESS, CRect{90, 170, 240, 180});
    core.AppendSystemMenu({0, ""});
    for (const CWindowMenuEntry& entry : MENU) core.AppendSystemMenu(entry);
    dialog.m_calls.clear();
  }
};

// One piece of raw input as a driver reports it.
struct Input {
  enum Kind { Key, Pointer, Click, Request, Close, Menu } kind;
  CKey key = CKey::Other;
  unsigned modifiers = 0;
  CPointer pointer = CPointer::Move;
  CPoint at{};
  UINT buttons = 0;  // the buttons the pointer report shows held
  bool inClient = true;
  int id = 0;  // the control clicked, named or under the pointer; the menu command
};

Input KeyIn(CKey key, unsigned modifiers = 0) {
  return {Input::Key, key, modifiers};
}
Input PointerIn(CPointer what, int x, int y, int control = 0, bool inClient = true) {
  return {Input::Pointer, CKey::Other, 0, what, {x, y}, 0, inClient, control};
}
Input Held(UINT buttons, Input in) {
  in.buttons = buttons;
  return in;
}
Input Of(Input::Kind kind, int id = 0) {
  Input in{kind};
  in.id = id;
  return in;
}

// One rule as a table row: the inputs are sent in order, and the dialog must log exactly these
// calls, in this order. The defaults describe the usual case, with the focus on Step, nothing
// locked and the key kept by the core.
struct InputCase {
  const char* name;
  std::vector<Input> inputs;
  std::vector<std::string> calls;
  // Before the input: where the focus is, and which control a job has locked.
  int focus = ID_STEP;
  int locked = 0;
  // Compared for key inputs only; false means the key goes on to the system or the focused
  // control.
  bool consumed = true;     // whether the core kept each key from the driver
  bool goToGreyed = false;  // the window menu's Go-to entry, as a job leaves it
};

const InputCase INPUT_CASES[] = {
    {"EnterGoesToTheDefaultButton", {KeyIn(CKey::Enter)}, {"command 10"}, ID_AUTO},
    {"EnterGoesToTheFocusedPushButton", {KeyIn(CKey::Enter)}, {"command 11"}, ID_RESET},
    {"EnterFromAnEditFieldGoesToTheDefaultButton", {KeyIn(CKey::Enter)}, {"command 10"}, ID_PEN},
    {"EnterWhileTheDefaultButtonIsLockedIsOk",
     {KeyIn(CKey::Enter)},
     {"command 1"},
     ID_PEN,
     ID_STEP},
    {"EnterWithAModifierIsLeftToTheSystem", {KeyIn(CKey::Enter, KM_SHIFT)}, {}, ID_STEP, 0, false},
    {"EscIsCancel", {KeyIn(CKey::Escape)}, {"command 2"}},
    {"EscWithCtrlIsLeftToTheSystem", {KeyIn(CKey::Escape, KM_CTRL)}, {}, ID_STEP, 0, false},
    {"F1IsHelp", {KeyIn(CKey::F1)}, {"command 57670"}},
    {"F1WithShiftIsNothing", {KeyIn(CKey::F1, KM_SHIFT)}, {}},
    {"F1WithCtrlIsNothing", {KeyIn(CKey::F1, KM_CTRL)}, {}},
    {"F1WithAltIsNothing", {KeyIn(CKey::F1, KM_ALT)}, {}},
    {"AltSpaceOpensTheWindowMenu", {KeyIn(CKey::Space, KM_ALT)}, {"sys 61696 32"}},
    {"ShiftF10OpensTheWindowMenu", {KeyIn(CKey::F10, KM_SHIFT)}, {"sys 61696 32"}},
    {"TheMenuKeyOpensTheWindowMenu", {KeyIn(CKey::Menu)}, {"sys 61696 32"}, ID_RESET},
    {"TheMenuKeyOpensTheWindowMenuWithNoControlFocused",
     {KeyIn(CKey::Menu)},
     {"sys 61696 32"},
     NO_FOCUS},
    // In an edit field these keys open the field's own menu of cut, copy and paste.
    {"ShiftF10InAnEditFieldIsTheFields", {KeyIn(CKey::F10, KM_SHIFT)}, {}, ID_PEN},
    {"TheMenuKeyInAnEditFieldIsTheFields", {KeyIn(CKey::Menu)}, {}, ID_PEN, 0, false},
    {"F10AloneIsTheSystems", {KeyIn(CKey::F10)}, {}, ID_STEP, 0, false},
    {"CtrlShiftF10IsTheSystems", {KeyIn(CKey::F10, KM_CTRL | KM_SHIFT)}, {}, ID_STEP, 0, false},
    {"TheMenuKeyWithShiftIsTheSystems", {KeyIn(CKey::Menu, KM_SHIFT)}, {}, ID_STEP, 0, false},
    {"CtrlSIsSave", {KeyIn(CharacterKey('S'), KM_CTRL)}, {"command 57603"}},
    {"CtrlSIsSaveInAnEditFieldToo", {KeyIn(CharacterKey('S'), KM_CTRL)}, {"command 57603"}, ID_PEN},
    {"SAloneIsTheFocusedControls", {KeyIn(CharacterKey('S'))}, {}, ID_PEN, 0, false},
    {"AltSIsTheMnemonics", {KeyIn(CharacterKey('S'), KM_ALT)}, {}, ID_STEP, 0, false},
    {"SpaceIsTheFocusedButtons", {KeyIn(CKey::Space)}, {}, ID_STEP, 0, false},
    {"OtherKeysAreTheSystems", {KeyIn(CKey::Other)}, {}, ID_STEP, 0, false},
    {"CtrlGIsTheGoToEntrysCommand", {KeyIn(CharacterKey('G'), KM_CTRL)}, {"sys 64 0"}},
    {"CtrlGFromAnEditFieldIsTheGoToEntrysCommand",
     {KeyIn(CharacterKey('G'), KM_CTRL)},
     {"sys 64 0"},
     ID_PEN},
    {"CtrlGWhileTheEntryIsGreyedDoesNothing",
     {KeyIn(CharacterKey('G'), KM_CTRL)},
     {},
     ID_STEP,
     ID_STEP,
     true,
     true},
    {"GWithoutCtrlIsTheSystems", {KeyIn(CharacterKey('G'))}, {}, ID_PEN, 0, false},
    {"CtrlShiftGIsTheSystems",
     {KeyIn(CharacterKey('G'), KM_CTRL | KM_SHIFT)},
     {},
     ID_STEP,
     0,
     false},
    {"CtrlAltGIsTheSystems", {KeyIn(CharacterKey('G'), KM_CTRL | KM_ALT)}, {}, ID_STEP, 0, false},
    {"CtrlPlusMatchesWithTheShiftItsLayoutNeeds",
     {KeyIn(CKey::Plus, KM_CTRL | KM_SHIFT), KeyIn(CKey::Plus, KM_CTRL)},
     {"command 11", "command 11"}},
    {"CtrlEqualsIsNotCtrlPlus", {KeyIn(CKey::Equals, KM_CTRL)}, {}, ID_STEP, 0, false},
    {"CtrlAltPlusIsTheSystems", {KeyIn(CKey::Plus, KM_CTRL | KM_ALT)}, {}, ID_STEP, 0, false},
    {"TheKeypadsMinusIsAKeyOfItsOwn", {KeyIn(CKey::KeypadMinus, KM_CTRL)}, {"command 10"}},
    {"CtrlMinusIsNotTheKeypadsMinus", {KeyIn(CKey::Minus, KM_CTRL)}, {}, ID_STEP, 0, false},
    {"ARowsCommandIsDroppedWithItsLockedControl",
     {KeyIn(CKey::Plus, KM_CTRL)},
     {},
     ID_STEP,
     ID_RESET},
    {"AnEditFieldKeepsItsOwnKeys", {KeyIn(CharacterKey('Z'), KM_CTRL)}, {}, ID_PEN, 0, false},
    {"KeysAnEditFieldKeepsAreTheWindowsElsewhere",
     {KeyIn(CharacterKey('Z'), KM_CTRL)},
     {"command 11"},
     ID_AUTO},
    {"AKeyWhoseEntryIsMissingIsTheSystems", {KeyIn(CKey::F5)}, {}, ID_STEP, 0, false},
    {"AKeyOfACheckEntryFlipsItsMark",
     {KeyIn(CharacterKey('F'), KM_CTRL), KeyIn(CharacterKey('F'), KM_CTRL)},
     {"sys 112 0 checked", "sys 112 0"},
     ID_PEN},
    {"PointerOverThePictureReachesTheWindow",
     {PointerIn(CPointer::Move, 100, 50), Held(MK_LBUTTON, PointerIn(CPointer::LeftDown, 100, 50)),
      Held(MK_LBUTTON | MK_RBUTTON, PointerIn(CPointer::Move, 101, 51)),
      Held(MK_RBUTTON, PointerIn(CPointer::LeftUp, 101, 51)),
      Held(MK_RBUTTON, PointerIn(CPointer::RightDown, 5, 6)), PointerIn(CPointer::RightUp, 5, 6)},
     {"move 100,50", "ldown 100,50 held 1", "move 101,51 held 3", "lup 101,51 held 2",
      "rdown 5,6 held 2", "rup 5,6"}},
    {"PointerOverALabelReachesTheWindow",
     {PointerIn(CPointer::LeftDown, 8, 112, ID_LABEL)},
     {"ldown 8,112"}},
    {"ButtonsEditFieldsAndTheProgressBarKeepThePointer",
     {PointerIn(CPointer::LeftDown, 8, 8, ID_STEP), PointerIn(CPointer::Move, 8, 40, ID_AUTO),
      PointerIn(CPointer::LeftDown, 8, 90, ID_PEN),
      PointerIn(CPointer::Move, 100, 175, ID_PROGRESS)},
     {}},
    {"APressedButtonsMovesOverThePictureReachTheWindow",
     {PointerIn(CPointer::LeftDown, 8, 8, ID_STEP), PointerIn(CPointer::Move, 100, 50),
      PointerIn(CPointer::LeftUp, 100, 50)},
     {"move 100,50", "lup 100,50"}},
    {"PointerOutsideTheClientAreaIsNotHeard",
     {PointerIn(CPointer::Move, -3, 50, 0, false), PointerIn(CPointer::LeftUp, 400, 9, 0, false)},
     {}},
    {"AClickIsACommand", {Of(Input::Click, ID_RESET)}, {"command 11"}},
    {"ALockedControlsCommandIsDropped",
     {Of(Input::Click, ID_STEP), Of(Input::Request, ID_STEP), Of(Input::Request, ID_RESET)},
     {"command 11"},
     ID_AUTO,
     ID_STEP},
    {"OkAndCancelWithoutAControlAreCommands",
     {Of(Input::Request, IDOK), Of(Input::Request, IDCANCEL)},
     {"command 1", "command 2"}},
    {"TheCloseBoxIsTheCloseCommand", {Of(Input::Close)}, {"sys 61536 0"}},
    {"AMenuCommandIsASystemCommand", {Of(Input::Menu, 0x10)}, {"sys 16 0"}},
    {"AGreyedEntrysCommandIsDropped",
     {Of(Input::Menu, 0x40), Of(Input::Menu, 0x10)},
     {"sys 16 0"},
     ID_STEP,
     ID_STEP,
     true,
     true},
};

class WindowCoreInput : public testing::TestWithParam<InputCase> {};

TEST_P(WindowCoreInput, ReachesTheDialogAsItsRulesSay) {
  const InputCase& c = GetParam();
  for (bool jobRunning : {false, true}) {
    SCOPED_TRACE(jobRunning ? "while a job runs" : "idle");
    Fixture f;
    f.jobRunning = jobRunning;
    f.native.MoveFocus(c.focus);
    if (c.locked != 0) f.core.EnableControl(c.locked, false);
    if (c.goToGreyed) f.core.EnableSystemMenuItem(ENTRY_GOTO, false);
    f.native.MoveFocus(c.focus);
    for (const Input& in : c.inputs) {
      switch (in.kind) {
        case Input::Key:
          EXPECT_EQ(f.core.OnKey(in.key, in.modifiers), c.consumed);
          break;
        case Input::Pointer:
          f.core.OnPointer(in.pointer, in.at, in.buttons, in.inClient, in.id);
          break;
        case Input::Click:
          f.core.OnControlClicked(in.id, false);
          break;
        case Input::Request:
          f.core.OnCommandRequest(in.id);
          break;
        case Input::Close:
          f.core.OnClose();
          break;
        case Input::Menu:
          f.core.OnSystemCommand(static_cast<UINT>(in.id), 0);
          break;
      }
    }
    EXPECT_EQ(f.dialog.m_calls, c.calls);
  }
}

// gtest builds the test name from the row's name, so each must be unique and consist of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rules, WindowCoreInput, testing::ValuesIn(INPUT_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// Shift+F10 in an edit field asks the window for that field's own menu; the Menu key, which
// both systems turn into the field's menu themselves, and keys elsewhere ask for none.
TEST(WindowCore, ShiftF10InAnEditFieldAsksForTheFieldsOwnMenu) {
  struct Case {
    CKey key;
    unsigned modifiers;
    int focus;
    bool asked;
  };
  const Case cases[] = {
      {CKey::F10, KM_SHIFT, ID_PEN, true},
      {CKey::Menu, 0, ID_PEN, false},
      {CKey::F10, KM_SHIFT, ID_STEP, false},
      {CKey::F10, KM_CTRL | KM_SHIFT, ID_PEN, false},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.native.MoveFocus(c.focus);
    f.native.ClearRecords();
    f.core.OnKey(c.key, c.modifiers);
    std::vector<int> asked;
    for (const RecordedEvent& e : f.native.Events()) {
      if (e.kind == RecordedEvent::Kind::FieldMenu) asked.push_back(e.id);
    }
    EXPECT_EQ(asked, c.asked ? std::vector<int>{ID_PEN} : std::vector<int>{})
        << "key " << static_cast<int>(c.key) << " with " << c.modifiers << " in " << c.focus;
  }
}

TEST(WindowCore, LaysTheLayoutOutAtTheDriversBaseUnits) {
  Fixture f;
  EXPECT_EQ(f.core.GetClientSize(), (CSize{255, 179}));
  EXPECT_EQ(f.core.GetControlRect(ID_STEP), (CRect{6, 7, 66, 30}));
  f.core.SetBaseUnits(CSize{8, 16});
  EXPECT_EQ(f.core.GetClientSize(), (CSize{340, 220}));
  const std::vector<CPlannedControl> planned = f.core.ControlsToCreate();
  ASSERT_EQ(planned.size(), std::size(CONTROLS));
  EXPECT_EQ(planned[1].rect, (CRect{8, 40, 88, 68}));
  EXPECT_EQ(f.core.GetControlRect(ID_PROGRESS), (CRect{90, 170, 240, 180}));
}

// One control whose text decides the font: the largest size its text fits at, with a measure
// that makes each character as wide as the size and a line as high as it.
struct FontFitCase {
  const char* name;
  ControlKind kind;
  const char* text;
  int cx, cy;  // pixels, at base units 4 x 8
  unsigned style;
  int pixels;
};

const FontFitCase FONT_FIT_CASES[] = {
    // "Save" is 4 wide per pixel of size in 40 (46 less the edge), not the 5 of "&Save".
    {"AMnemonicMarkIsNotMeasured", ControlKind::PushButton, "&Save", 46, 40, 0, 10},
    // "A&B": 3 in 30, neither "AB" (12) nor "A&&B" (7).
    {"ADoubledMarkIsOneAmpersand", ControlKind::StaticText, "A&&B", 30, 40, 0, 10},
    {"WithoutPrefixesEveryAmpersandIsMeasured", ControlKind::StaticText, "R&D", 30, 40, CS_NOPREFIX,
     10},
    // A button keeps 6 pixels across for its edge; other controls fill their width.
    {"APushButtonKeepsItsEdge", ControlKind::PushButton, "Go", 22, 40, 0, 8},
    {"TheDefaultButtonKeepsItsEdge", ControlKind::DefPushButton, "Go", 22, 40, 0, 8},
    {"APushLikeCheckBoxKeepsItsEdge", ControlKind::PushLikeCheckBox, "Go", 22, 40, 0, 8},
    {"ATextFillsItsWidth", ControlKind::StaticText, "Go", 22, 40, 0, 11},
    {"AnEditFieldFillsItsWidth", ControlKind::Edit, "Go", 22, 40, 0, 11},
    // A line may be 2 pixels higher than its control.
    {"ALineMayOverhangTheHeightByTwo", ControlKind::StaticText, "ab", 100, 8, 0, 10},
    {"NothingFitsSoTheSmallestIsTaken", ControlKind::StaticText, "abcdefgh", 8, 40, 0, 7},
};

class WindowCoreFontFit : public testing::TestWithParam<FontFitCase> {};

TEST_P(WindowCoreFontFit, TakesTheLargestSizeTheTextsFitAt) {
  const FontFitCase& c = GetParam();
  // The frame has no text and is never measured: measured, its 1 pixel would allow no size.
  const ControlTemplate controls[] = {
      {ID_STEP, c.kind, c.text, 2, 2, c.cx, c.cy, CS_VISIBLE | c.style},
      {IDC_STATIC, ControlKind::BlackFrame, "", 2, 50, 1, 1, CS_VISIBLE},
  };
  const DialogTemplate layout{900, "Fit", 120, 60, false, controls};
  CDialog dialog(layout.id);
  CRecordingNativeWindow native{dialog, layout, CSize{4, 8}};
  const auto measure = [](std::string_view text, int pixels) {
    return CSize{pixels * static_cast<int>(text.size()), pixels};
  };
  EXPECT_EQ(native.Core().FittingFontPixels(12, 7, measure), c.pixels);
}

INSTANTIATE_TEST_SUITE_P(Rules, WindowCoreFontFit, testing::ValuesIn(FONT_FIT_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WindowCore, AClickedCheckBoxIsMirroredAtOnceAndSetChecksReachTheControl) {
  Fixture f;
  f.core.OnControlClicked(ID_AUTO, true);
  EXPECT_EQ(f.core.GetCheck(ID_AUTO), BST_CHECKED);
  f.core.SetCheck(ID_AUTO, BST_UNCHECKED);
  EXPECT_EQ(f.core.GetCheck(ID_AUTO), BST_UNCHECKED);
  EXPECT_FALSE(f.native.Checked(ID_AUTO));
}

// A control locked while it had the focus gets it back when unlocked, unless the user moved
// the focus to another tab stop in the meantime; the first control locked keeps the claim.
TEST(WindowCore, ALockedControlGetsTheFocusBackUnlessTheUserMovedIt) {
  const int ids[] = {ID_STEP, ID_RESET};
  for (bool userMoves : {false, true}) {
    Fixture f;
    f.native.MoveFocus(ID_STEP);
    f.core.EnableControls(ids, false);
    EXPECT_EQ(f.native.FocusedControl(), NO_FOCUS);
    if (userMoves) f.native.MoveFocus(ID_PEN);
    f.core.EnableControls(ids, true);
    EXPECT_EQ(f.native.FocusedControl(), userMoves ? ID_PEN : ID_STEP);
  }
}

// The Go-to entry is greyed and enabled with the controls in the same step, on the native menu
// too; a window without the entry leaves Ctrl+G to the system.
TEST(WindowCore, TheGoToEntryFollowsTheControlsLockAndItsKeyNeedsTheEntry) {
  const int ids[] = {ID_STEP, ID_RESET};
  const UINT entries[] = {ENTRY_GOTO};
  Fixture f;
  f.core.EnableControls(ids, entries, false);
  EXPECT_FALSE(f.native.Enabled(ID_RESET));
  EXPECT_FALSE(f.native.MenuEntryEnabled(ENTRY_GOTO));
  EXPECT_FALSE(f.core.IsSystemMenuItemEnabled(ENTRY_GOTO));
  EXPECT_TRUE(f.core.OnKey(CharacterKey('G'), KM_CTRL));
  f.core.EnableControls(ids, entries, true);
  EXPECT_TRUE(f.native.MenuEntryEnabled(ENTRY_GOTO));
  EXPECT_TRUE(f.core.IsSystemMenuItemEnabled(ENTRY_GOTO));
  EXPECT_TRUE(f.core.OnKey(CharacterKey('G'), KM_CTRL));
  EXPECT_EQ(f.dialog.m_calls, std::vector<std::string>{"sys 64 0"});

  CTraceDialog plain;
  CRecordingNativeWindow native{plain, LAYOUT};
  native.Open();
  EXPECT_FALSE(native.Core().OnKey(CharacterKey('G'), KM_CTRL));
  EXPECT_TRUE(plain.m_calls.empty());
}

// The driver gets the table's entries in order: the key after a tab, and each radio entry with
// the first of its group, which the next radio entry of the same menu joins.
TEST(WindowCore, TheWindowMenuTableReachesTheDriverWithKeysKindsAndGroups) {
  struct Seen {
    UINT id;
    std::string text;
    CMenuEntryKind kind;
    std::string submenu;
    UINT group;
    bool operator==(const Seen&) const = default;
  };
  Fixture f;
  std::vector<Seen> seen;
  for (const CPlannedMenuEntry& e : f.native.Menu())
    seen.push_back({e.id, e.text, e.kind, e.submenu, e.radioGroup});
  using enum CMenuEntryKind;
  const std::vector<Seen> expected = {
      {0, "", Command, "", 0},
      {ENTRY_GOTO, "Go to generation...", Command, "", 0},
      {ENTRY_FIT, "Fit pictures to the field", Check, "", 0},
      {ENTRY_SLOW, "Slow", Radio, "Auto speed", ENTRY_SLOW},
      {ENTRY_UNDO, "Undo\tCtrl+Z", Command, "", 0},
      {ENTRY_FAST, "Fast", Radio, "Auto speed", ENTRY_SLOW},
      {ENTRY_STEPS, "Steps", Radio, "", ENTRY_STEPS},
  };
  EXPECT_EQ(seen, expected);
  EXPECT_TRUE(f.core.HasSystemMenu());
  f.native.SetHasSystemMenu(false);
  EXPECT_FALSE(f.core.HasSystemMenu()) << "the window menu is the driver's to tell";
}

// A chosen check entry flips, and a chosen radio entry becomes its group's one, before the
// dialog hears the command; the marks of another group stay. A greyed entry keeps its mark.
TEST(WindowCore, AChosenEntryMovesItsMarkBeforeTheDialogHearsIt) {
  Fixture f;
  f.core.OnSystemCommand(ENTRY_FIT, 0);
  f.core.OnSystemCommand(ENTRY_STEPS, 0);
  f.core.OnSystemCommand(ENTRY_FAST, 0);
  f.core.OnSystemCommand(ENTRY_FAST, 0);
  f.core.OnSystemCommand(ENTRY_SLOW, 0);
  f.core.OnSystemCommand(ENTRY_FIT, 0);
  EXPECT_EQ(f.dialog.m_calls,
            (std::vector<std::string>{"sys 112 0 checked", "sys 208 0 checked", "sys 176 0 checked",
                                      "sys 176 0 checked", "sys 160 0 checked", "sys 112 0"}));
  EXPECT_EQ(f.native.MenuMarks(),
            (std::map<UINT, bool>{
                {ENTRY_FIT, false}, {ENTRY_SLOW, true}, {ENTRY_FAST, false}, {ENTRY_STEPS, true}}));
  EXPECT_TRUE(f.core.IsSystemMenuItemChecked(ENTRY_STEPS));
  EXPECT_FALSE(f.core.IsSystemMenuItemChecked(ENTRY_FAST));

  f.dialog.m_calls.clear();
  f.core.EnableSystemMenuItem(ENTRY_SLOW, false);
  f.core.OnSystemCommand(ENTRY_FAST, 0);
  f.core.EnableSystemMenuItem(ENTRY_FIT, false);
  EXPECT_TRUE(f.core.OnKey(CharacterKey('F'), KM_CTRL));
  EXPECT_EQ(f.dialog.m_calls, std::vector<std::string>{"sys 176 0 checked"})
      << "a greyed entry of a group still loses its mark to the chosen one";
  EXPECT_FALSE(f.core.IsSystemMenuItemChecked(ENTRY_SLOW));
  EXPECT_FALSE(f.core.IsSystemMenuItemChecked(ENTRY_FIT));
}

// Marks and texts set from a worker take effect on the user-interface thread, which the
// worker waits for; a new text keeps the key shown beside it, and a command entry takes no
// mark.
TEST(WindowCore, MarksAndTextsFromAWorkerReachTheDriver) {
  Fixture f;
  std::atomic<bool> done{false};
  std::thread worker([&] {
    f.core.CheckSystemMenuItem(ENTRY_FIT, true);
    f.core.CheckSystemMenuItem(ENTRY_FAST, true);
    f.core.CheckSystemMenuItem(ENTRY_UNDO, true);
    f.core.SetSystemMenuItemText(ENTRY_UNDO, "Undo Fill");
    done = true;
  });
  while (!done) f.core.OnWake();
  worker.join();
  EXPECT_TRUE(f.native.MenuMarks().at(ENTRY_FIT));
  EXPECT_TRUE(f.native.MenuMarks().at(ENTRY_FAST));
  EXPECT_FALSE(f.native.MenuMarks().at(ENTRY_SLOW));
  EXPECT_FALSE(f.native.MenuMarks().contains(ENTRY_UNDO));
  EXPECT_FALSE(f.core.IsSystemMenuItemChecked(ENTRY_UNDO));
  EXPECT_EQ(f.native.Menu()[4].text, "Undo Fill\tCtrl+Z");
  f.core.CheckSystemMenuItem(ENTRY_FAST, false);
  EXPECT_FALSE(f.native.MenuMarks().at(ENTRY_FAST));
  EXPECT_FALSE(f.core.IsSystemMenuItemChecked(ENTRY_FAST));
}

// The pump runs only while a job runs; ending the dialog during a job hides the window until
// the job has finished, and only then ends the modal run.
TEST(WindowCore, ThePumpRunsWhileAJobRunsAndAnEndWaitsForTheJob) {
  Fixture f;
  EXPECT_FALSE(f.native.TimerRunning()) << "an idle window has a timer";
  f.jobRunning = true;
  f.core.StartPump();
  f.core.OnTimer();
  EXPECT_TRUE(f.native.TimerRunning());
  f.core.EndDialog(IDCANCEL);
  EXPECT_TRUE(f.native.Hidden());
  EXPECT_FALSE(f.native.Ended()) << "the modal run ended while its job ran";
  f.core.OnClose();
  EXPECT_TRUE(f.dialog.m_calls.empty()) << "an ending window took a close request";
  f.jobRunning = false;
  f.core.OnTimer();
  EXPECT_FALSE(f.native.TimerRunning());
  EXPECT_TRUE(f.native.Ended());
  EXPECT_EQ(f.native.EndResult(), IDCANCEL);
}

TEST(WindowCore, APostedCommandRunsAtTheNextWakeOnceAndNeverAfterTheEnd) {
  Fixture f;
  std::thread worker([&] { f.core.PostCommand(ID_RESET); });
  worker.join();
  EXPECT_TRUE(f.dialog.m_calls.empty()) << "a posted command ran before the wake was served";
  EXPECT_EQ(f.native.Wakes(), 1);
  f.core.OnWake();
  f.core.OnWake();
  EXPECT_EQ(f.dialog.m_calls, std::vector<std::string>{"command 11"});

  f.dialog.m_calls.clear();
  f.core.PostCommand(ID_RESET);
  f.core.PostCommand(ID_STEP);
  f.core.EndDialog(IDCANCEL);
  f.core.OnWake();
  EXPECT_TRUE(f.dialog.m_calls.empty()) << "an ended window ran a posted command";
}

}  // namespace
