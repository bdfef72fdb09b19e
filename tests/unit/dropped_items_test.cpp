// What the main window does with dropped items: the first loads exactly as the same path chosen
// in Load image loads, with the same cells or the same refusal; an address that names no local
// file is refused in words of its own; the others are told as not loaded; nothing is taken
// while a job runs, and the window shows it takes drops exactly while Load image is enabled.
#include "editing/dropped_items.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "picture/file_system.h"
#include "picture/picture_decode.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/test_app.h"
#include "tests/support/test_window.h"

namespace {

namespace fs = std::filesystem;

CDroppedItem Local(std::string path) {
  return {true, std::move(path)};
}
CDroppedItem Remote(std::string address) {
  return {false, std::move(address)};
}

TEST(DropPlan, LoadsTheFirstRefusesAnAddressAndTellsOfTheOthers) {
  const std::string note2 =
      "Only one picture is loaded at a time: the first of the 2 items was taken, and the other "
      "one was not loaded.";
  const std::string note3 =
      "Only one picture is loaded at a time: the first of the 3 items was taken, and 2 others "
      "were not loaded.";
  const std::string remote =
      "The address \"https://example.com/a.png\" could not be loaded:\nit names no file on this "
      "computer";
  const struct {
    const char* name;
    std::vector<CDroppedItem> items;
    std::optional<std::string> load, refusal, othersLeft;
  } cases[] = {
      {"nothing", {}, {}, {}, {}},
      {"one file", {Local("/p/a.bmp")}, "/p/a.bmp", {}, {}},
      // An empty path is loaded, and refused, as any name that names no file.
      {"an empty path", {Local("")}, "", {}, {}},
      {"two files", {Local("/p/a.bmp"), Local("/p/b.bmp")}, "/p/a.bmp", {}, note2},
      {"a file first, then addresses",
       {Local("/p/a.bmp"), Remote("https://example.com/b.png"), Remote("ftp://h/c")},
       "/p/a.bmp",
       {},
       note3},
      {"an address", {Remote("https://example.com/a.png")}, {}, remote, {}},
      {"an address first",
       {Remote("https://example.com/a.png"), Local("/p/a.bmp")},
       {},
       remote,
       note2},
  };
  for (const auto& c : cases) {
    const CDropPlan plan = PlanDrop(c.items);
    EXPECT_EQ(plan.load, c.load) << c.name;
    EXPECT_EQ(plan.refusal, c.refusal) << c.name;
    EXPECT_EQ(plan.othersLeft, c.othersLeft) << c.name;
  }
  // An address is named as a file name is: a control character or a byte that is no UTF-8
  // spelt out, so that it cannot break the message.
  EXPECT_EQ(RemoteItemMessage("smb://h/a\nb\xE9"),
            "The address \"smb://h/a\\x0Ab\\xE9\" could not be loaded:\nit names no file on this "
            "computer");
  EXPECT_NE(OthersLeftMessage(12).find("of the 12 items was taken, and 11 others were not"),
            std::string::npos);
}

// A folder of its own for the files dropped, removed with them.
class DroppedFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = fs::temp_directory_path() / ("mottle-drop-" + std::to_string(std::random_device{}()));
    fs::create_directories(m_dir);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(m_dir, ignored);
  }
  std::string Path(const std::string& name) const { return (m_dir / name).string(); }
  std::string Bmp(const std::string& name, const BmpPicture& picture) const {
    EXPECT_TRUE(SaveBmpFile(Path(name), BmpBytes(picture, 24)));
    return Path(name);
  }
  std::string Text(const std::string& name) const {
    std::ofstream(Path(name)) << "this is not a picture\n";
    return Path(name);
  }

  fs::path m_dir;
};

// A window whose platform reads files as the real ones do, so that whichever way the window
// reads a path, it reads the file there.
struct ReadingWindow : TestWindow {
  ReadingWindow() {
    FillRandom(dlg->m_cells, 11);
    platform.SetImageLoader([this](const std::string& path, const CPictureRequest& request) {
      return ReadPictureFile(path, request, SystemFileSystem(), platform.PictureCodec());
    });
    window.ClearRecords();
  }
};

BmpPicture Gradient(int width, int height) {
  BmpPicture p{width, height, {}};
  for (int j = 0; j < height; ++j) {
    for (int i = 0; i < width; ++i) {
      p.pixels.push_back(RGB(static_cast<std::uint8_t>(20 * i), static_cast<std::uint8_t>(30 * j),
                             static_cast<std::uint8_t>(255 - i - j)));
    }
  }
  return p;
}

TEST_F(DroppedFiles, TheFirstLoadsAsLoadImageLoadsIt) {
  AppObject app;
  const std::string picture = Bmp("a.bmp", Gradient(9, 5));
  const std::string other = Bmp("b.bmp", Gradient(3, 3));
  const struct {
    const char* name;
    std::string path;
  } firsts[] = {
      {"a picture", picture},
      {"a folder", m_dir.string()},
      {"a file that is no picture", Text("notes.txt")},
      {"a missing file", Path("missing.bmp")},
  };
  for (const auto& first : firsts) {
    ReadingWindow chosen;
    chosen.window.AnswerOpenFile(first.path);
    chosen.window.Click(IDC_LOAD_IMAGE);
    for (const bool several : {false, true}) {
      ReadingWindow dropped;
      std::vector<CDroppedItem> items{Local(first.path)};
      if (several) items.insert(items.end(), {Local(other), Remote("https://example.com/c.png")});
      dropped.window.Drop(items);
      const std::string what = std::string(first.name) + (several ? " and two more" : "");
      EXPECT_EQ(Plane(dropped), Plane(chosen)) << what;
      std::vector<std::string> expected = chosen.window.MessageTexts();
      if (several) expected.push_back(OthersLeftMessage(3));
      EXPECT_EQ(dropped.window.MessageTexts(), expected) << what;
      for (const std::string& caption : dropped.window.MessageCaptions()) {
        EXPECT_EQ(caption, app.Name()) << what;
      }
    }
  }
}

TEST_F(DroppedFiles, AnAddressOrNothingChangesNoCell) {
  for (const auto& items : {std::vector<CDroppedItem>{Remote("https://example.com/a.png")},
                            std::vector<CDroppedItem>{}}) {
    ReadingWindow t;
    const std::vector<COLORREF> before = Plane(t);
    t.window.Drop(items);
    EXPECT_EQ(Plane(t), before);
    EXPECT_EQ(t.window.MessageTexts(),
              items.empty() ? std::vector<std::string>{}
                            : std::vector<std::string>{RemoteItemMessage(items[0].text)});
  }
}

// Auto stands for every job: each locks Load image first.
TEST_F(DroppedFiles, NothingIsTakenWhileAJobRuns) {
  const std::string picture = Bmp("a.bmp", Gradient(9, 5));
  ReadingWindow t;
  EXPECT_TRUE(t.window.TakesDrops());
  const std::vector<COLORREF> before = Plane(t);
  bool tookDuringTheJob = true;
  int reads = 0;
  t.window.OnCheckRead([&](int id, int stored) {
    if (id != IDC_AUTO) return stored;
    if (++reads != 2) return reads < 2 ? stored : 0;
    tookDuringTheJob = t.window.TakesDrops();
    t.window.Drop({Local(picture), Local(picture)});
    t.window.Drop({Remote("https://example.com/a.png")});
    return 0;
  });
  t.window.Click(IDC_AUTO);
  EXPECT_EQ(reads, 2);
  EXPECT_FALSE(tookDuringTheJob);
  EXPECT_TRUE(t.window.MessageTexts().empty());
  EXPECT_EQ(Plane(t), before);
  EXPECT_TRUE(t.window.TakesDrops()) << "not taken again once the job had ended";
}

}  // namespace
