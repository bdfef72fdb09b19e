// The window's two tables on the real layer: a window-menu table with a check entry, a radio
// group in a submenu, keys shown and a text that changes, read back from the system's own menu
// and chosen in it; and a shortcut table whose keys need Shift or not as the layout has them,
// with the keypad's own keys, and a key that an edit field keeps.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "shell/automaton_dlg.h"
#include "shell/resource_ids.h"
#include "tests/window/window_driver.h"

namespace {

constexpr UINT PASTE = 0x0050, FIT = 0x0070, UNDO = 0x0080, SLOW = 0x00A0, NORMAL = 0x00B0,
               FAST = 0x00C0;

constexpr CWindowMenuEntry MENU[] = {
    {PASTE, "Paste picture", "Ctrl+V"},
    {FIT, "Fit pictures to the field", nullptr, CMenuEntryKind::Check},
    {UNDO, "Undo", "Ctrl+Z"},
    {SLOW, "Slow", nullptr, CMenuEntryKind::Radio, "Auto speed"},
    {NORMAL, "Normal", nullptr, CMenuEntryKind::Radio, "Auto speed"},
    {FAST, "Fast", nullptr, CMenuEntryKind::Radio, "Auto speed"},
};

constexpr CShortcut KEYS[] = {
    {KM_CTRL, CKey::Plus, IDC_ZOOM_IN},
    {KM_CTRL, CKey::KeypadPlus, IDC_ZOOM_IN},
    {KM_CTRL, CKey::Minus, IDC_ZOOM_OUT},
    {KM_CTRL, CKey::KeypadMinus, IDC_ZOOM_OUT},
    {KM_CTRL, CharacterKey('Z'), IDC_ZOOM_IN, CShortcutRoute::Command, true},
};

// The program's part of the window menu, after its last separator, one line an entry: its text,
// then its state; a submenu's entries follow it, each after the submenu's text and a "/".
std::vector<std::string> OurEntries(const std::vector<MenuEntrySeen>& menu) {
  std::vector<std::string> lines;
  const auto describe = [&](const MenuEntrySeen& e, const std::string& in) {
    lines.push_back(in + e.text + (e.enabled ? "" : " greyed") + (e.checked ? " checked" : "") +
                    (e.radio ? " radio" : ""));
  };
  std::size_t first = 0;
  for (std::size_t k = 0; k < menu.size(); ++k) {
    if (menu[k].text == "-") first = k + 1;
  }
  for (std::size_t k = first; k < menu.size(); ++k) {
    describe(menu[k], "");
    for (const MenuEntrySeen& inside : menu[k].submenu) describe(inside, menu[k].text + "/");
  }
  return lines;
}

TEST(WindowTables, TheWindowMenuShowsMarksSubmenusKeysAndNewTextsNatively) {
  auto d = MakeWindowDriver();
  d->Dlg().m_windowMenu = MENU;
  d->Run([&] {
    EXPECT_EQ(OurEntries(d->WindowMenuEntries()),
              (std::vector<std::string>{"Paste picture\tCtrl+V", "Fit pictures to the field",
                                        "Undo\tCtrl+Z", "Auto speed", "Auto speed/Slow radio",
                                        "Auto speed/Normal radio", "Auto speed/Fast radio",
                                        "&About Mottle..."}));

    const UINT greyed[] = {PASTE};
    d->Dlg().EnableDlgItems(std::span<const int>(), greyed, false);
    d->Dlg().CheckSystemMenuItem(FIT, true);
    d->Dlg().CheckSystemMenuItem(NORMAL, true);
    d->Dlg().SetSystemMenuItemText(UNDO, "Undo Fill");
    EXPECT_EQ(OurEntries(d->WindowMenuEntries()),
              (std::vector<std::string>{
                  "Paste picture\tCtrl+V greyed", "Fit pictures to the field checked",
                  "Undo Fill\tCtrl+Z", "Auto speed", "Auto speed/Slow radio",
                  "Auto speed/Normal checked radio", "Auto speed/Fast radio", "&About Mottle..."}));

    // Chosen in the menu: the radio mark moves within its submenu and the check mark goes,
    // and the window knows it as the menu shows it.
    d->ChooseWindowMenuEntry("Fast");
    d->ChooseWindowMenuEntry("Fit pictures to the field");
    EXPECT_EQ(OurEntries(d->WindowMenuEntries()),
              (std::vector<std::string>{"Paste picture\tCtrl+V greyed", "Fit pictures to the field",
                                        "Undo Fill\tCtrl+Z", "Auto speed", "Auto speed/Slow radio",
                                        "Auto speed/Normal radio", "Auto speed/Fast checked radio",
                                        "&About Mottle..."}));
    EXPECT_TRUE(d->Dlg().IsSystemMenuItemChecked(FAST));
    EXPECT_FALSE(d->Dlg().IsSystemMenuItemChecked(NORMAL));
    EXPECT_FALSE(d->Dlg().IsSystemMenuItemChecked(FIT));
  });
}

// Ctrl+Plus is Ctrl+Shift with the key of "=" on this layout, and Ctrl+Minus that key without
// Shift; the keypad's keys are rows of their own. Ctrl+Z stays the pen field's, and is the
// window's where a button has the focus.
TEST(WindowTables, AShortcutTakesTheShiftItsKeyNeedsOnTheLayout) {
  auto d = MakeWindowDriver();
  d->Dlg().SetShortcuts(KEYS);
  d->Run([&] {
    d->Focus(IDC_STEP);
    d->PressKey(Key::Equals, CTRL | SHIFT);
    EXPECT_EQ(d->Text(IDC_ZOOM), "x2");
    d->PressKey(Key::Equals, CTRL);
    EXPECT_EQ(d->Text(IDC_ZOOM), "x2") << "Ctrl+Equals has no row";
    d->PressKey(Key::KeypadPlus, CTRL);
    EXPECT_EQ(d->Text(IDC_ZOOM), "x3");
    d->PressKey(Key::Minus, CTRL);
    EXPECT_EQ(d->Text(IDC_ZOOM), "x2");
    d->PressKey(Key::KeypadMinus, CTRL);
    EXPECT_EQ(d->Text(IDC_ZOOM), "x1");
    d->Focus(IDC_PEN_R);
    d->PressKey(LetterKey('Z'), CTRL);
    EXPECT_EQ(d->Text(IDC_ZOOM), "x1") << "the pen field's own key reached the window";
    d->Focus(IDC_STEP);
    d->PressKey(LetterKey('Z'), CTRL);
    EXPECT_EQ(d->Text(IDC_ZOOM), "x2");
  });
}

}  // namespace
