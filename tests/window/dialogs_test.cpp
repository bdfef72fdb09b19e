// The dialogs the main window opens, each on the layer's real implementation: the About box
// from the window menu, help, the pen fields' warning, the colour chooser and the file-open
// dialog with its types, each confirmed and cancelled, and the pictures chosen in it landing
// where they must or refused with the reason.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/cell_grid.h"
#include "shell/dialog_layouts.h"
#include "tests/support/bmp_writer.h"
#include "tests/window/temp_folder.h"
#include "tests/window/window_driver.h"

namespace {

// The main window as the About box must leave it.
struct MainWindowState {
  std::string caption;
  std::string generation;
  bool idle;
  friend bool operator==(const MainWindowState&, const MainWindowState&) = default;
};

MainWindowState StateOf(IWindowDriver& d) {
  return {d.Frame().caption, d.Text(IDC_GENERATION), d.Idle()};
}

struct AboutClosing {
  const char* name;
  DialogClosing how;
};

class AboutClosings : public ::testing::TestWithParam<AboutClosing> {};

TEST_P(AboutClosings, TheAboutBoxOpensFromTheWindowMenuAndCloses) {
  auto d = MakeWindowDriver();
  d->Run([&] {
    const std::vector<std::string> menu = d->WindowMenu();
    ASSERT_GE(menu.size(), 7u);
    EXPECT_EQ(menu.back(), "&About Mottle...") << "the About entry is the menu's last item";
    // Below a separator, with the window-menu table's entries between them.
    EXPECT_EQ(std::vector<std::string>(menu.end() - 7, menu.end() - 1),
              (std::vector<std::string>{"-", "Save image...", "Go to generation...",
                                        "Paste picture\tCtrl+V", "Copy picture\tCtrl+C",
                                        "Fit pictures to the field"}));

    // Away from the screen's centre, where a box centred on the screen would not be centred
    // over the window.
    d->MoveTo(CPoint{0, 0});
    const MainWindowState before = StateOf(*d);
    const CSize units = d->Facts().baseUnits;
    const CRect client = DialogUnitsToPixels(CRect{0, 0, ABOUT_DIALOG.cx, ABOUT_DIALOG.cy}, units);
    // Twice: closed, it opens again, built afresh.
    for (int opening = 1; opening <= 2; ++opening) {
      SCOPED_TRACE(opening);
      bool closed = false;
      const std::optional<DialogSeen> about = d->OpenAboutBox(GetParam().how, closed);
      ASSERT_TRUE(about.has_value()) << "the About box did not open";
      EXPECT_EQ(about->caption, "About Mottle");
      EXPECT_EQ(about->client, (CSize{client.Width(), client.Height()}));
      EXPECT_EQ(about->texts, (std::vector<std::string>{"", "Mottle Version 1.0",
                                                        "Mottle Version 1.0, MIT licence"}));
      const auto ok = std::find_if(about->controls.begin(), about->controls.end(),
                                   [](const ControlState& c) { return c.id == IDOK; });
      ASSERT_NE(ok, about->controls.end());
      EXPECT_EQ(ok->text, "OK");
      EXPECT_EQ(ok->kind, "default push button");
      EXPECT_TRUE(ok->focused);
      // A centred box of odd size lies a pixel off on each side at most.
      const int slack = std::max(d->Facts().centringSlack, 2);
      EXPECT_TRUE(std::abs(about->offCentre.x) <= slack && std::abs(about->offCentre.y) <= slack)
          << "centred over the main window, not " << about->offCentre.x << "," << about->offCentre.y
          << " off";
      EXPECT_TRUE(about->ownedByMain);
      EXPECT_TRUE(about->mainBlocked) << "the About box is modal";
      EXPECT_EQ(about->openWindows, 2u);
      EXPECT_TRUE(closed) << "the About box did not close";
      EXPECT_EQ(d->OpenWindows(), 1u);
      EXPECT_TRUE(d->Shown()) << "the main window went with the About box";
      EXPECT_TRUE(StateOf(*d) == before) << "the About box changed the main window";
    }
  });
}

INSTANTIATE_TEST_SUITE_P(AboutBox, AboutClosings,
                         ::testing::Values(AboutClosing{"OK", DialogClosing::OkButton},
                                           AboutClosing{"Enter", DialogClosing::Enter},
                                           AboutClosing{"Esc", DialogClosing::Escape},
                                           AboutClosing{"CloseBox", DialogClosing::CloseBox}),
                         [](const auto& info) { return std::string(info.param.name); });

struct MenuKeys {
  const char* name;
  Key key;
  unsigned modifiers;
  // Whether an edit field keeps the keys for its own menu.
  bool leftToEditFields;
};

class WindowMenuKeys : public ::testing::TestWithParam<MenuKeys> {};

bool HasAboutEntry(const std::vector<std::string>& items) {
  return std::find(items.begin(), items.end(), "&About Mottle...") != items.end();
}

// Desktops that keep Alt+Space for their own window menu leave Shift+F10 and the Menu key,
// which in an edit field open that field's own menu instead.
TEST_P(WindowMenuKeys, OpenTheWindowMenuWithTheAboutEntry) {
  const MenuKeys& keys = GetParam();
  auto d = MakeWindowDriver();
  d->Run([&] {
    d->Focus(IDC_FILL);
    const auto shown = d->PopupMenuOpenedBy(keys.key, keys.modifiers);
    ASSERT_TRUE(shown.has_value()) << "the keys showed no menu";
    EXPECT_TRUE(HasAboutEntry(*shown));
    EXPECT_TRUE(d->Shown());
    if (!keys.leftToEditFields) return;
    d->Focus(IDC_PEN_G);
    const auto inField = d->PopupMenuOpenedBy(keys.key, keys.modifiers);
    ASSERT_TRUE(inField.has_value()) << "the keys showed no menu in an edit field";
    EXPECT_FALSE(HasAboutEntry(*inField)) << "the window menu opened from an edit field";
    EXPECT_TRUE(std::any_of(inField->begin(), inField->end(), [](const std::string& entry) {
      return entry.find("Paste") != std::string::npos;
    })) << "the menu in the edit field is not the field's own";
    EXPECT_EQ(d->FocusedControl(), IDC_PEN_G);
  });
}

INSTANTIATE_TEST_SUITE_P(WindowMenu, WindowMenuKeys,
                         ::testing::Values(MenuKeys{"AltSpace", Key::Space, ALT, false},
                                           MenuKeys{"ShiftF10", Key::F10, SHIFT, true},
                                           MenuKeys{"MenuKey", Key::Menu, NO_MODIFIER, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Keys typed and clicks made in a dialog over the main window belong to that dialog: Ctrl+G in
// the Go-to dialog opens no second one, its Enter jumps as far as the dialog says and no step
// further, and a click on the About box's OK over the picture paints no cell.
TEST(Dialogs, KeysAndClicksInADialogOverTheMainWindowStayInIt) {
  auto d = MakeWindowDriver();
  d->Run([&] {
    bool second = true;
    const auto seen = d->WithOwnDialog([&] { d->PressKey(LetterKey('G'), CTRL); },
                                       [&] {
                                         second = d->WithSomethingUp(
                                             [&] { d->PressKey(LetterKey('G'), CTRL); }, [] {});
                                         d->TypeAtFocus("3");
                                         d->PressKey(Key::Enter);
                                       });
    ASSERT_TRUE(seen.has_value()) << "Ctrl+G opened no dialog";
    EXPECT_FALSE(second) << "Ctrl+G in the Go-to dialog reached the main window";
    ASSERT_TRUE(d->WaitIdle());
    EXPECT_EQ(d->Generation(), 3) << "Enter in the Go-to dialog reached the main window";
    EXPECT_FALSE(d->DialogUp().has_value());
    CheckAClickOnTheAboutBoxOverThePicturePaintsNothing(*d);
  });
}

TEST(AboutBox, LeavesARunningAutoJobRunning) {
  auto d = MakeWindowDriver();
  d->Run([&] {
    d->Click(IDC_AUTO);
    ASSERT_TRUE(WaitUntil([&] { return d->GenerationLabel() >= 1; }));
    bool closed = false;
    const auto about = d->OpenAboutBox(DialogClosing::CloseBox, closed, [&] {
      const int shown = d->GenerationLabel();
      EXPECT_TRUE(WaitUntil([&] { return d->GenerationLabel() >= shown + 3; }))
          << "Auto stood still while the About box was open";
    });
    EXPECT_TRUE(about.has_value());
    EXPECT_TRUE(closed);
    d->Click(IDC_AUTO);
    EXPECT_TRUE(d->WaitIdle());
  });
}

TEST(Help, F1SaysThatNoHelpIsAvailable) {
  auto d = MakeWindowDriver();
  d->Run([&] {
    const auto box = d->AnswerNextMessageBox([&] { d->PressKey(Key::F1); });
    ASSERT_TRUE(box.has_value()) << "F1 showed nothing";
    EXPECT_EQ(box->caption, "Mottle");
    EXPECT_NE(box->text.find("No help"), std::string::npos) << box->text;
    EXPECT_EQ(box->icon, "information");
    EXPECT_TRUE(box->ownedByMain);
    EXPECT_TRUE(d->Shown()) << "help ended the window";
  });
}

// F1 is help only on its own: with Shift, Ctrl or Alt held it opens nothing.
TEST(Help, F1WithAModifierOpensNothing) {
  auto d = MakeWindowDriver();
  d->Run([&] {
    for (unsigned modifier : {SHIFT, CTRL, ALT}) {
      const auto box = d->AnswerNextMessageBox([&] { d->PressKey(Key::F1, modifier); });
      EXPECT_FALSE(box.has_value())
          << "F1 with modifier " << modifier << " opened " << (box ? box->text : std::string());
    }
    EXPECT_TRUE(d->Shown());
    EXPECT_TRUE(d->Idle());
    // F1 on its own still is help.
    EXPECT_TRUE(d->AnswerNextMessageBox([&] { d->PressKey(Key::F1); }).has_value());
  });
}

// Pen fields holding bad text when "&Fill" reads them.
struct BadPen {
  const char* name;
  const char* r;
  const char* g;
  const char* b;
  int offending;
  COLORREF penAfter;  // the bytes the exchange took before it stopped
};

class BadPenFields : public ::testing::TestWithParam<BadPen> {};

TEST_P(BadPenFields, WarnFocusTheFieldAndFillWithTheBytesAsTheyStand) {
  const BadPen c = GetParam();
  auto d = MakeWindowDriver();
  d->Run([&] {
    d->Type(IDC_PEN_R, c.r);
    d->Type(IDC_PEN_G, c.g);
    d->Type(IDC_PEN_B, c.b);
    const auto box = d->AnswerNextMessageBox([&] { d->Click(IDC_FILL); });
    ASSERT_TRUE(box.has_value()) << "no warning";
    EXPECT_EQ(box->text, "Please enter an integer between 0 and 255.");
    EXPECT_EQ(box->caption, "Mottle");
    EXPECT_EQ(box->icon, "warning");
    EXPECT_TRUE(box->okOnly);
    EXPECT_TRUE(box->ownedByMain);
    EXPECT_TRUE(WaitUntil([&] { return d->FocusedControl() == c.offending; }))
        << "the field has no focus";
    const ControlState field = d->Control(c.offending);
    EXPECT_FALSE(field.text.empty());
    EXPECT_EQ(field.selected, field.text) << "the whole text is selected";
    EXPECT_EQ(RGB(d->Dlg().m_penR, d->Dlg().m_penG, d->Dlg().m_penB), c.penAfter);
    EXPECT_TRUE(LiveAreaIs(d->Dlg(), c.penAfter)) << "Fill carries on after the warning";
  });
}

INSTANTIATE_TEST_SUITE_P(
    PenFields, BadPenFields,
    ::testing::Values(BadPen{"LettersInRed", "abc", "0", "0", IDC_PEN_R, RGB(0, 0, 0)},
                      BadPen{"LettersInGreen", "12", "abc", "20", IDC_PEN_G, RGB(12, 0, 0)},
                      BadPen{"TooLargeInBlue", "1", "2", "300", IDC_PEN_B, RGB(1, 2, 0)}),
    [](const auto& info) { return std::string(info.param.name); });

// The colour chooser starts from the pen fields; confirmed, its colour goes to them and Fill
// paints with it; cancelled (after blue was picked in it), nothing changes.
struct ColourChoice {
  const char* name;
  const char* fields[3];  // the pen fields before
  bool confirm;
  const char* after[3];  // the pen fields afterwards
  COLORREF pen;          // the pen afterwards, which Fill paints
};

class ColourChoices : public ::testing::TestWithParam<ColourChoice> {};

TEST_P(ColourChoices, StartFromThePenAndReachTheFieldsWhenConfirmed) {
  const ColourChoice c = GetParam();
  auto d = MakeWindowDriver();
  d->Run([&] {
    d->Type(IDC_PEN_R, c.fields[0]);
    d->Type(IDC_PEN_G, c.fields[1]);
    d->Type(IDC_PEN_B, c.fields[2]);
    const auto chooser = d->ChooseColourInChooser(
        [&] { d->Click(IDC_COLOR); },
        c.confirm ? std::optional<COLORREF>(RGB(0, 0, 255)) : std::nullopt);
    ASSERT_TRUE(chooser.has_value()) << "no chooser";
    EXPECT_EQ(chooser->start,
              RGB(std::atoi(c.fields[0]), std::atoi(c.fields[1]), std::atoi(c.fields[2])))
        << "starts from the fields";
    EXPECT_TRUE(chooser->ownedByMain);
    EXPECT_EQ(d->Text(IDC_PEN_R), c.after[0]);
    EXPECT_EQ(d->Text(IDC_PEN_G), c.after[1]);
    EXPECT_EQ(d->Text(IDC_PEN_B), c.after[2]);
    EXPECT_EQ(RGB(d->Dlg().m_penR, d->Dlg().m_penG, d->Dlg().m_penB), c.pen);
    EXPECT_TRUE(LiveAreaIs(d->Dlg(), CELL_WHITE)) << "choosing alone paints nothing";
    d->Click(IDC_FILL);
    EXPECT_TRUE(LiveAreaIs(d->Dlg(), c.pen));
    EXPECT_EQ(d->Grab().At(100, 100), c.pen) << "the window shows the pen";
    EXPECT_TRUE(d->Shown());
  });
}

INSTANTIATE_TEST_SUITE_P(
    ColourChooser, ColourChoices,
    ::testing::Values(
        ColourChoice{"ConfirmedBlue", {"0", "0", "0"}, true, {"0", "0", "255"}, RGB(0, 0, 255)},
        ColourChoice{"Cancelled", {"007", "8", "9"}, false, {"007", "8", "9"}, RGB(7, 8, 9)}),
    [](const auto& info) { return std::string(info.param.name); });

BmpPicture SmallPicture() {
  BmpPicture p{5, 3, {}};
  for (int j = 0; j < p.height; ++j) {
    for (int i = 0; i < p.width; ++i) {
      p.pixels.push_back(
          RGB(static_cast<std::uint8_t>(40 * i + 10), static_cast<std::uint8_t>(90 * j + 20), 200));
    }
  }
  return p;
}

// Chooses the path in the file dialog, which must come up, and answers the warning that
// follows; returns the warning, or nothing when none came.
std::optional<MessageBoxSeen> WarningOnLoading(IWindowDriver& d, const std::string& path) {
  return d.AnswerNextMessageBox([&] {
    EXPECT_TRUE(d.ChooseFileInDialog([&] { d.Click(IDC_LOAD_IMAGE); }, path).has_value())
        << "no file dialog";
  });
}

// The picture, loaded over a white field, is in the cells and on the screen at the middle of
// the live area, and nothing else changed.
void ExpectLandedCentred(IWindowDriver& d, const BmpPicture& picture) {
  const CAutomatonDlg& dlg = d.Dlg();
  const int x0 = (dlg.m_width - picture.width) / 2, y0 = (dlg.m_height - picture.height) / 2;
  const ShownPicture shown = d.Grab();
  for (int j = 0; j < picture.height; ++j) {
    for (int i = 0; i < picture.width; ++i) {
      EXPECT_EQ(dlg.m_cells[CellIndex(x0 + i, y0 + j)], picture.At(i, j)) << i << "," << j;
      EXPECT_EQ(shown.At(dlg.m_picture.left + x0 + i, dlg.m_picture.top + y0 + j), picture.At(i, j))
          << i << "," << j;
    }
  }
  int changed = 0;
  for (int x = 0; x < dlg.m_width; ++x) {
    for (int y = 0; y < dlg.m_height; ++y) changed += dlg.m_cells[CellIndex(x, y)] != CELL_WHITE;
  }
  EXPECT_EQ(changed, picture.width * picture.height) << "cells outside the picture changed";
  EXPECT_EQ(d.Text(IDC_GENERATION), "0");
}

const std::vector<std::string> OPEN_TYPES = {"Pictures (*.bmp *.png *.jpg *.jpeg *.gif)",
                                             "All files (*)"};

TEST(FileDialog, ConfirmedBitmapLandsCentred) {
  CTempFolder dir;
  const std::string path = dir.File("small.bmp");
  const BmpPicture picture = SmallPicture();
  ASSERT_TRUE(SaveBmpFile(path, BmpBytes(picture, 24)));

  auto d = MakeWindowDriver();
  d->Run([&] {
    const auto dialog = d->ChooseFileInDialog([&] { d->Click(IDC_LOAD_IMAGE); }, path);
    ASSERT_TRUE(dialog.has_value()) << "no file dialog";
    EXPECT_EQ(dialog->caption, "Open");
    EXPECT_EQ(dialog->types, OPEN_TYPES);
    EXPECT_TRUE(dialog->ownedByMain);
    ExpectLandedCentred(*d, picture);
  });
}

// The first type shows the pictures by their extensions, in any case; "All files" shows every
// file, and a picture whose name says nothing of it loads from there as any other does, since
// a picture is told by its content.
TEST(FileDialog, PicturesAreListedFirstAndEveryFileUnderAllFiles) {
  CTempFolder dir;
  const BmpPicture picture = SmallPicture();
  const std::vector<std::string> pictures = {"PHOTO.JPG", "a.bmp",  "b.png",
                                             "c.jpg",     "d.jpeg", "e.gif"};
  const std::vector<std::string> others = {"field", "notes.txt", "scan.tiff"};
  for (const auto& names : {pictures, others}) {
    for (const std::string& name : names)
      ASSERT_TRUE(SaveBmpFile(dir.File(name), BmpBytes(picture, 24)));
  }
  const std::vector<std::string> every = dir.Names();

  auto d = MakeWindowDriver();
  d->Run([&] {
    const auto open = [&] { d->Click(IDC_LOAD_IMAGE); };
    EXPECT_EQ(d->FilesListedInDialog(open, dir.Path(), OPEN_TYPES[0]), pictures);
    EXPECT_EQ(d->FilesListedInDialog(open, dir.Path(), OPEN_TYPES[1]), every);
    EXPECT_TRUE(LiveAreaIs(d->Dlg(), CELL_WHITE)) << "a listing loaded something";

    const auto dialog = d->ChooseFileInDialog(open, dir.File("field"), OPEN_TYPES[1]);
    ASSERT_TRUE(dialog.has_value()) << "no file dialog";
    EXPECT_TRUE(dialog->taken);
    ExpectLandedCentred(*d, picture);
  });
}

// A picture named at start-up, as the command line names it: in a folder with a name that is
// not ASCII, handed over in UTF-8 (the layers' own encoding of names), set before the first
// Reset has finished, and shown centred once it has, with every command unlocked.
TEST(StartPicture, LandsCentredOnceTheFirstResetIsDone) {
  CTempFolder dir;
  const std::filesystem::path folder =
      std::filesystem::path(dir.Path()) / std::filesystem::u8path("\xC3\xA9t\xC3\xA9");
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / std::filesystem::u8path("d\xC3\xA9part.bmp");
  const BmpPicture picture = SmallPicture();
  {
    const std::vector<std::uint8_t> bytes = BmpBytes(picture, 24);
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good());
  }
  const std::u8string u8 = file.u8string();
  const std::string path(u8.begin(), u8.end());

  auto d = MakeWindowDriver();
  // The session holds the first Reset back while this runs, so the picture is due before the
  // Reset has cleared the field: were it loaded first, the Reset would wipe it out.
  d->beforeShow = [&] { d->Dlg().SetStartPicture(path); };
  d->Run([&] {
    ASSERT_TRUE(d->WaitIdle());
    const CAutomatonDlg& dlg = d->Dlg();
    const int x0 = (dlg.m_width - picture.width) / 2, y0 = (dlg.m_height - picture.height) / 2;
    ASSERT_TRUE(WaitUntil([&] {
      return d->Grab().At(dlg.m_picture.left + x0, dlg.m_picture.top + y0) == picture.At(0, 0);
    })) << "the picture is not shown";
    const ShownPicture shown = d->Grab();
    for (int j = 0; j < picture.height; ++j) {
      for (int i = 0; i < picture.width; ++i) {
        EXPECT_EQ(shown.At(dlg.m_picture.left + x0 + i, dlg.m_picture.top + y0 + j),
                  picture.At(i, j))
            << i << "," << j;
      }
    }
    EXPECT_EQ(shown.At(dlg.m_picture.left, dlg.m_picture.top), CELL_WHITE);
    EXPECT_EQ(d->Text(IDC_GENERATION), "0");
    // The window works on from the picture.
    d->Click(IDC_STEP);
    EXPECT_TRUE(d->WaitIdle());
    EXPECT_EQ(d->Generation(), 1);
  });
}

TEST(FileDialog, CancelChangesNothing) {
  auto d = MakeWindowDriver();
  d->Run([&] {
    const auto dialog = d->ChooseFileInDialog([&] { d->Click(IDC_LOAD_IMAGE); }, std::nullopt);
    ASSERT_TRUE(dialog.has_value()) << "no file dialog";
    EXPECT_EQ(dialog->caption, "Open");
    EXPECT_EQ(dialog->types, OPEN_TYPES);
    EXPECT_TRUE(dialog->ownedByMain);
    EXPECT_EQ(d->ShownWindows().size(), 1u) << "something else opened";
    EXPECT_TRUE(LiveAreaIs(d->Dlg(), CELL_WHITE));
  });
}

// A 1-bit picture of `width` x 4096 pixels whose index changes along both axes, so a shifted
// or flipped placement shows: index 1 where exactly one of i % 3 and j % 5 is zero.
constexpr COLORREF WIDE_0 = RGB(200, 10, 10), WIDE_1 = RGB(10, 10, 200);
bool WideIndex(int i, int j) {
  return (i % 3 == 0) != (j % 5 == 0);
}

std::string WriteWidePicture(const CTempFolder& dir, int width) {
  const std::string path = dir.File("wide.bmp");
  BmpLayout layout;
  layout.bitsPerPixel = 1;
  layout.palette = {WIDE_0, WIDE_1};
  const auto rows = BmpRows(width, 4096, 1, BmpRowOrder::BottomUp,
                            [](int i, int j) { return WideIndex(i, j) ? 1u : 0u; });
  EXPECT_TRUE(SaveBmpFile(path, BmpFile(layout, width, 4096, rows)));
  return path;
}

// The program's own limit, through the window's own reading: 15625 x 4096 pixels, 64 megapixels,
// load and land with their middle in the middle of the field; one column more is refused by its
// size.
TEST(FileDialog, TheLargestPictureLoadsAroundItsMiddle) {
  CTempFolder dir;
  const std::string path = WriteWidePicture(dir, 15625);
  auto d = MakeWindowDriver();
  d->Run([&] {
    ASSERT_TRUE(d->ChooseFileInDialog([&] { d->Click(IDC_LOAD_IMAGE); }, path).has_value());
    const CAutomatonDlg& dlg = d->Dlg();
    const int x0 = (dlg.m_width - 15625) / 2, y0 = (dlg.m_height - 4096) / 2;
    int wrong = 0;
    for (int x = 0; x < dlg.m_width; ++x) {
      for (int y = 0; y < dlg.m_height; ++y) {
        const COLORREF want = WideIndex(x - x0, y - y0) ? WIDE_1 : WIDE_0;
        wrong += dlg.m_cells[CellIndex(x, y)] != want;
      }
    }
    EXPECT_EQ(wrong, 0) << "cells that do not hold the picture's middle";
  });
}

TEST(FileDialog, APictureOverTheLimitIsRefusedByItsSize) {
  CTempFolder dir;
  const std::string path = WriteWidePicture(dir, 15626);
  auto d = MakeWindowDriver();
  d->Run([&] {
    const auto warning = WarningOnLoading(*d, path);
    ASSERT_TRUE(warning.has_value()) << "the user was not told";
    EXPECT_EQ(warning->text, "The file \"" + path +
                                 "\" could not be read as a picture:\nthe picture is 15,626 x "
                                 "4096 pixels, 64.1 megapixels, and the largest that can be "
                                 "read is 64 megapixels");
    EXPECT_TRUE(LiveAreaIs(d->Dlg(), CELL_WHITE));
  });
}

// Files the user may choose that are no bitmap, or too large a one: the user is told, with
// the file's name, and no cell changes.
struct Unreadable {
  const char* name;
  std::vector<std::uint8_t> (*contents)();  // null: the file does not exist
  const char* told;
};

class UnreadableChoices : public ::testing::TestWithParam<Unreadable> {};

TEST_P(UnreadableChoices, TellTheUserAndChangeNoCell) {
  CTempFolder dir;
  const std::string path = dir.File("chosen.bmp");
  if (GetParam().contents != nullptr) {
    ASSERT_TRUE(SaveBmpFile(path, GetParam().contents()));
  }
  auto d = MakeWindowDriver();
  d->Run([&] {
    const auto warning = WarningOnLoading(*d, path);
    ASSERT_TRUE(warning.has_value()) << "the user was not told";
    EXPECT_EQ(warning->caption, "Mottle");
    EXPECT_EQ(warning->icon, "warning");
    EXPECT_NE(warning->text.find("\"" + path + "\""), std::string::npos) << warning->text;
    EXPECT_NE(warning->text.find(GetParam().told), std::string::npos) << warning->text;
    EXPECT_TRUE(LiveAreaIs(d->Dlg(), CELL_WHITE));
  });
}

std::vector<std::uint8_t> Text() {
  const char* text = "just some text\n";
  return std::vector<std::uint8_t>(text, text + 15);
}
std::vector<std::uint8_t> TooLarge() {
  return BmpWithClaimedSize(BmpBytes(SmallPicture(), 24), 10000, 8000);
}

INSTANTIATE_TEST_SUITE_P(FileDialog, UnreadableChoices,
                         ::testing::Values(Unreadable{"NotABitmap", Text, "could not be read"},
                                           Unreadable{"NoSuchFile", nullptr, "could not be read"},
                                           Unreadable{"TooLarge", TooLarge,
                                                      "the picture is 10,000 x 8000 pixels"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
