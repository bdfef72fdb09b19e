// Files dropped on the real window, delivered by the layer's window system to whatever is under
// the point: a picture dropped on the picture, a pen field, a button or a label loads centred
// and leaves the field's text alone; of several the first loads and the user is told of the
// others; a folder, a file that is no picture and an address are refused with their messages
// and change no cell; while a job runs, or a modal window is up over it, the window shows it
// takes no drop, and one let go does nothing.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/cell_grid.h"
#include "editing/dropped_items.h"
#include "editing/file_messages.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/picture_file_cases.h"
#include "tests/window/temp_folder.h"
#include "tests/window/window_driver.h"

namespace {

std::vector<COLORREF> Cells(const CAutomatonDlg& dlg) {
  return std::vector<COLORREF>(dlg.m_cells, dlg.m_cells + GRID_CELLS);
}

CPoint Centre(const CRect& r) {
  return CPoint{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// 6 x 4, no row its own mirror, so that a flipped or shifted picture shows.
BmpPicture Picture() {
  BmpPicture p{6, 4, {}};
  for (int j = 0; j < p.height; ++j) {
    for (int i = 0; i < p.width; ++i) {
      p.pixels.push_back(RGB(static_cast<std::uint8_t>(40 * i + 3),
                             static_cast<std::uint8_t>(60 * j + 5),
                             static_cast<std::uint8_t>(200 - 7 * i - 11 * j)));
    }
  }
  return p;
}

// The cells once the picture has been placed centred over these.
std::vector<COLORREF> WithPicture(std::vector<COLORREF> cells, const CAutomatonDlg& dlg,
                                  const BmpPicture& picture) {
  const int x0 = (dlg.m_width - picture.width) / 2;
  const int y0 = (dlg.m_height - picture.height) / 2;
  for (int j = 0; j < picture.height; ++j) {
    for (int i = 0; i < picture.width; ++i) cells[CellIndex(x0 + i, y0 + j)] = picture.At(i, j);
  }
  return cells;
}

class Drops : public ::testing::Test {
 protected:
  void SetUp() override {
    // A name beyond ASCII, so that the names travel in full as the system carries them.
    m_picture = Write("dropped-\xC3\xA9t\xC3\xA9.bmp", BmpBytes(Picture(), 24));
    m_other = Write("other.bmp", BmpBytes(Picture(), 8));
    const std::string text = "this is not a picture\n";
    m_text = Write("notes.txt", std::vector<std::uint8_t>(text.begin(), text.end()));
  }
  // Writes a file under a name given in UTF-8, as the layers name files; returns its path so.
  std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const std::filesystem::path path =
        std::filesystem::path(m_dir.Path()) / std::filesystem::u8path(name);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    EXPECT_TRUE(out.good()) << name;
    const std::u8string u8 = path.u8string();
    return std::string(u8.begin(), u8.end());
  }
  // Fill with the pen's black, so that each case starts from a field it is seen to change.
  void Blacken(IWindowDriver& d) {
    d.Type(IDC_PEN_R, "0");
    d.Type(IDC_PEN_G, "0");
    d.Type(IDC_PEN_B, "0");
    d.Click(IDC_FILL);
    ASSERT_TRUE(LiveAreaIs(d.Dlg(), RGB(0, 0, 0)));
  }

  CTempFolder m_dir;
  std::string m_picture, m_other, m_text;
};

TEST_F(Drops, APictureDroppedAnywhereLoadsCentredAndTypesNothing) {
  auto d = MakeWindowDriver();
  d->Run([&] {
    const struct {
      const char* name;
      int control;
    } places[] = {
        {"the picture", IDC_PICTURE}, {"a pen field", IDC_PEN_R}, {"the last pen field", IDC_PEN_B},
        {"a button", IDC_STEP},       {"a label", IDC_COORD},
    };
    for (const auto& place : places) {
      Blacken(*d);
      const std::vector<COLORREF> expected = WithPicture(Cells(d->Dlg()), d->Dlg(), Picture());
      const std::string pens[] = {d->Text(IDC_PEN_R), d->Text(IDC_PEN_G), d->Text(IDC_PEN_B)};
      bool taken = false;
      const int boxes = d->AnswerMessageBoxesDuring([&] {
        taken = d->DropItems({{true, m_picture}}, Centre(d->ControlRect(place.control)));
      });
      EXPECT_TRUE(taken) << "dropped on " << place.name;
      EXPECT_EQ(boxes, 0) << "dropped on " << place.name;
      EXPECT_EQ(Cells(d->Dlg()), expected) << "dropped on " << place.name;
      EXPECT_EQ(d->Text(IDC_PEN_R), pens[0]) << "dropped on " << place.name;
      EXPECT_EQ(d->Text(IDC_PEN_G), pens[1]) << "dropped on " << place.name;
      EXPECT_EQ(d->Text(IDC_PEN_B), pens[2]) << "dropped on " << place.name;
    }
  });
}

TEST_F(Drops, OfSeveralTheFirstLoadsAndTheOthersAreTold) {
  auto d = MakeWindowDriver();
  d->Run([&] {
    Blacken(*d);
    const std::vector<COLORREF> expected = WithPicture(Cells(d->Dlg()), d->Dlg(), Picture());
    const auto box = d->AnswerNextMessageBox([&] {
      d->DropItems({{true, m_picture}, {true, m_other}, {true, m_text}},
                   Centre(d->ControlRect(IDC_PEN_G)));
    });
    ASSERT_TRUE(box.has_value()) << "the user was not told";
    EXPECT_EQ(box->text, OthersLeftMessage(3));
    EXPECT_EQ(box->icon, "information");
    EXPECT_TRUE(box->ownedByMain);
    EXPECT_EQ(Cells(d->Dlg()), expected);
  });
}

TEST_F(Drops, WhatIsNoPictureIsRefusedAndChangesNoCell) {
  const std::string address = "https://example.com/pictures/a.png";
  auto d = MakeWindowDriver();
  d->Run([&] {
    struct Case {
      const char* name;
      bool local;
      std::string item;
      std::string message;  // the whole message, or its opening when it ends in a reason
      bool whole;
    };
    const std::vector<Case> cases{
        {"a folder", true, m_dir.Path(), LoadFailureMessage(m_dir.Path(), PICTURE_FILE_IS_FOLDER),
         true},
        {"a file that is no picture", true, m_text, LoadFailureMessage(m_text, ""), false},
        {"an address", false, address, RemoteItemMessage(address), true},
    };
    for (const Case& c : cases) {
      if (!c.local && !d->Facts().dropsCarryAddresses) {
        std::printf("%s: the system's drop carries file names alone\n", c.name);
        continue;
      }
      Blacken(*d);
      const std::vector<COLORREF> before = Cells(d->Dlg());
      const auto box = d->AnswerNextMessageBox([&] {
        d->DropItems({{c.local, c.item}}, Centre(d->ControlRect(IDC_PICTURE)));
      });
      ASSERT_TRUE(box.has_value()) << c.name << ": the user was not told";
      if (c.whole) {
        EXPECT_EQ(box->text, c.message) << c.name;
      } else {
        EXPECT_EQ(box->text.rfind(c.message, 0), 0u) << c.name << ": " << box->text;
        EXPECT_GT(box->text.size(), c.message.size()) << c.name << ": no reason given";
      }
      EXPECT_EQ(box->icon, "warning") << c.name;
      EXPECT_EQ(Cells(d->Dlg()), before) << c.name;
    }
  });
}

// A uniform field stays uniform under the rule, so while Auto runs a picture placed would show
// in the field for good.
TEST_F(Drops, WhileAJobRunsTheWindowTakesNoDrop) {
  auto d = MakeWindowDriver();
  d->Run([&] {
    Blacken(*d);
    d->Click(IDC_AUTO);
    ASSERT_TRUE(WaitUntil([&] { return !d->Control(IDC_LOAD_IMAGE).enabled; }));
    bool taken = true;
    const int boxes = d->AnswerMessageBoxesDuring([&] {
      taken = d->DropItems({{true, m_picture}}, Centre(d->ControlRect(IDC_PICTURE)));
      taken = d->DropItems({{true, m_picture}}, Centre(d->ControlRect(IDC_PEN_R))) || taken;
      taken = d->DropItems({{true, m_picture}, {true, m_dir.Path()}},
                           Centre(d->ControlRect(IDC_PICTURE))) ||
              taken;
    });
    d->Click(IDC_AUTO);
    ASSERT_TRUE(d->WaitIdle());
    EXPECT_FALSE(taken) << "the window showed it would take a drop during the job";
    EXPECT_EQ(boxes, 0);
    const COLORREF corner = d->Dlg().m_cells[CellIndex(0, 0)];
    EXPECT_TRUE(LiveAreaIs(d->Dlg(), corner)) << "a drop was placed during the job";
    // Once the job has ended the window takes drops again.
    const std::vector<COLORREF> after = Cells(d->Dlg());
    EXPECT_TRUE(d->DropItems({{true, m_picture}}, Centre(d->ControlRect(IDC_PICTURE))));
    EXPECT_EQ(Cells(d->Dlg()), WithPicture(after, d->Dlg(), Picture()));
  });
}

// A drop taken under a modal window would load behind it; under the message box of a refused
// drop it would nest a second load inside the first. Of two files the second would bring a
// message of its own, so a drop taken shows either way.
TEST_F(Drops, WhileAModalWindowIsUpTheWindowTakesNoDrop) {
  auto d = MakeWindowDriver();
  d->Run([&] {
    const struct {
      const char* name;
      std::function<void()> open;
    } modals[] = {
        {"the Go-to dialog", [&] { d->PressKey(LetterKey('G'), CTRL); }},
        {"the About box", [&] { d->ChooseWindowMenuEntry("&About Mottle..."); }},
        {"the message box of a refused drop",
         [&] {
           d->DropItems({{true, m_text}}, Centre(d->ControlRect(IDC_PICTURE)));
         }},
        {"the file dialog", [&] { d->Click(IDC_LOAD_IMAGE); }},
        {"the colour chooser", [&] { d->Click(IDC_COLOR); }},
    };
    for (const auto& modal : modals) {
      Blacken(*d);
      const std::vector<COLORREF> before = Cells(d->Dlg());
      bool taken = true;
      int boxes = -1;
      const bool up = d->WithSomethingUp(modal.open, [&] {
        boxes = d->AnswerMessageBoxesDuring([&] {
          taken = d->DropItems({{true, m_picture}, {true, m_other}},
                               Centre(d->ControlRect(IDC_PICTURE)));
        });
      });
      ASSERT_TRUE(up) << modal.name << " did not come up";
      EXPECT_FALSE(taken) << "the window showed it would take a drop under " << modal.name;
      EXPECT_EQ(boxes, 0) << "a drop under " << modal.name << " brought up a message";
      EXPECT_EQ(Cells(d->Dlg()), before) << "a drop under " << modal.name << " was placed";
      // Once it has gone the window takes drops again.
      EXPECT_TRUE(d->DropItems({{true, m_picture}}, Centre(d->ControlRect(IDC_PICTURE))))
          << "after " << modal.name;
      EXPECT_EQ(Cells(d->Dlg()), WithPicture(before, d->Dlg(), Picture()))
          << "after " << modal.name;
    }
  });
}

}  // namespace
