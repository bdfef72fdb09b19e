// Paste picture and Copy picture over the recording window's clipboard: a picture's bytes go
// through the same decoding as a file's, BMP by our decoder and any other format by the
// platform's codec, and land in the middle of the field; copied files load as dropped ones;
// nothing, text, a picture over the file limit and one that cannot be read are refused in words
// that name the clipboard, and change no cell; a copy puts the live cells, one pixel each.
#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "picture/bmp_decoder.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/png_test_files.h"
#include "tests/support/test_app.h"
#include "tests/support/test_window.h"

namespace {

using Kind = CClipboardContent::Kind;

// 3 x 2, every pixel its own colour, none equal to its mirror.
BmpPicture SmallPicture() {
  return BmpPicture{3,
                    2,
                    {RGB(200, 0, 1), RGB(0, 200, 2), RGB(3, 0, 200), RGB(90, 91, 92),
                     RGB(10, 20, 30), RGB(250, 128, 7)}};
}

CClipboardContent PictureContent(std::string format, std::vector<std::uint8_t> bytes) {
  CClipboardContent held;
  held.kind = Kind::Picture;
  held.format = std::move(format);
  held.bytes = std::move(bytes);
  return held;
}

// The live cells of a 7 x 5 field with the picture's pixels where a centred 3 x 2 picture goes.
void ExpectPlaced(TestWindow& t, const BmpPicture& p, const std::vector<COLORREF>& before) {
  std::vector<COLORREF> expected = before;
  for (int j = 0; j < p.height; ++j) {
    for (int i = 0; i < p.width; ++i) expected[CellIndex(2 + i, 1 + j)] = p.At(i, j);
  }
  EXPECT_EQ(Plane(t), expected);
}

// Gives back, for the bytes it was handed, the picture it was told to, as a platform's codec
// would decode them, or refuses them for the reason it was told; keeps the bytes.
class CFakeCodec : public IPictureCodec {
 public:
  explicit CFakeCodec(BmpPicture picture, std::optional<std::string> refusal = std::nullopt)
      : m_picture(std::move(picture)), m_refusal(std::move(refusal)) {}
  std::optional<std::string> Decode(std::span<const std::uint8_t> bytes, const CDecodeRequest&,
                                    IPictureRows& rows) override {
    m_bytes.assign(bytes.begin(), bytes.end());
    if (m_refusal) return m_refusal;
    rows.Begin(m_picture.width, m_picture.height);
    for (int j = 0; j < m_picture.height; ++j) {
      rows.Row(j, m_picture.pixels.data() + static_cast<std::size_t>(j) * m_picture.width);
    }
    return std::nullopt;
  }
  std::variant<std::vector<std::uint8_t>, std::string> EncodePng(const CLoadedImage&) override {
    return std::string("no PNG here");
  }
  const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }

 private:
  BmpPicture m_picture;
  std::optional<std::string> m_refusal;
  std::vector<std::uint8_t> m_bytes;
};

TEST(Clipboard, APastedBitmapLandsInTheMiddleCellForCellAndCtrlVPastesToo) {
  AppObject app;
  const BmpPicture picture = SmallPicture();
  for (int bits : {24, 32, 8}) {
    SCOPED_TRACE(bits);
    TestWindow t(CSize{7, 5});
    FillRandom(t.dlg->m_cells, 5);
    const std::vector<COLORREF> before = Plane(t);
    t.window.SetClipboard(PictureContent("BMP", BmpBytes(picture, bits, BmpRowOrder::BottomUp)));
    t.window.ChooseMenuEntry(IDM_PASTE_PICTURE);
    EXPECT_TRUE(t.window.MessageTexts().empty());
    ExpectPlaced(t, picture, before);
    FillRandom(t.dlg->m_cells, 6);
    const std::vector<COLORREF> again = Plane(t);
    EXPECT_TRUE(t.window.Core().OnKey(CharacterKey('V'), KM_CTRL));
    ExpectPlaced(t, picture, again);
  }
}

// What the bytes are is for the decoding to tell, whatever format the clipboard named.
TEST(Clipboard, APictureThatIsNotABitmapGoesToThePlatformsCodecAsTheClipboardGaveIt) {
  AppObject app;
  const BmpPicture picture = SmallPicture();
  CFakeCodec codec(picture);
  TestWindow t(CSize{7, 5});
  t.platform.SetPictureCodec(&codec);
  const std::vector<COLORREF> before = Plane(t);
  const std::vector<std::uint8_t> png =
      PngRgb8(CLoadedImage{picture.width, picture.height, picture.pixels});
  t.window.SetClipboard(PictureContent("PNG", png));
  t.window.ChooseMenuEntry(IDM_PASTE_PICTURE);
  EXPECT_EQ(codec.Bytes(), png);
  EXPECT_TRUE(t.window.MessageTexts().empty());
  ExpectPlaced(t, picture, before);
}

TEST(Clipboard, CopiedFilesLoadAsDroppedOnes) {
  TestWindow t(CSize{7, 5});
  std::vector<std::string> loaded;
  const BmpPicture picture = SmallPicture();
  t.platform.SetImageLoader([&](const std::string& path, const CPictureRequest&) {
    loaded.push_back(path);
    return CImageLoadResult{true, CLoadedImage{picture.width, picture.height, picture.pixels}, {}};
  });
  const std::vector<COLORREF> before = Plane(t);
  CClipboardContent held;
  held.kind = Kind::Files;
  held.files = {{true, "/pictures/a.bmp"}};
  t.window.SetClipboard(held);
  t.window.ChooseMenuEntry(IDM_PASTE_PICTURE);
  EXPECT_EQ(loaded, std::vector<std::string>{"/pictures/a.bmp"});
  ExpectPlaced(t, picture, before);
}

TEST(Clipboard, WhatIsNoPictureIsRefusedInWordsThatNameTheClipboardAndNoCellChanges) {
  AppObject app;
  CClipboardContent text;
  text.kind = Kind::Text;
  text.text = "/pictures/a.bmp";
  CClipboardContent noFiles;
  noFiles.kind = Kind::Files;
  CClipboardContent huge = PictureContent("PNG", {});
  huge.size = MAX_PICTURE_FILE_BYTES + 1;
  CClipboardContent damaged =
      PictureContent("BMP", BmpBytes(SmallPicture(), 24, BmpRowOrder::BottomUp));
  damaged.bytes.resize(40);
  const struct {
    const char* name;
    CClipboardContent held;
    std::string message;
  } cases[] = {
      {"nothing", CClipboardContent{},
       "The clipboard holds nothing to paste: copy a picture or a picture file first."},
      {"an empty file list", noFiles,
       "The clipboard holds nothing to paste: copy a picture or a picture file first."},
      {"text", text, "The clipboard holds text, which is neither a picture nor a picture file."},
      {"a picture over the file limit", huge,
       "The picture on the clipboard could not be read:\n" + PictureFileTooLargeReason()},
      {"a cut-off bitmap", damaged,
       "The picture on the clipboard could not be read:\n" +
           DecodeBmp(damaged.bytes, MAX_IMPORT_PIXELS).error},
      {"a picture the platform's codec refuses",
       PictureContent("GIF", PngRgb8(CLoadedImage{1, 1, {RGB(1, 2, 3)}})),
       "The picture on the clipboard could not be read:\nthe file is damaged or incomplete"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CFakeCodec codec(SmallPicture(), "the file is damaged or incomplete");
    TestWindow t(CSize{7, 5});
    t.platform.SetPictureCodec(&codec);
    FillRandom(t.dlg->m_cells, 9);
    const std::vector<COLORREF> before = Plane(t);
    t.window.ClearRecords();
    t.window.SetClipboard(c.held);
    t.window.ChooseMenuEntry(IDM_PASTE_PICTURE);
    EXPECT_EQ(t.window.MessageTexts(), std::vector<std::string>{c.message});
    EXPECT_EQ(t.window.MessageCaptions().back(), app.Name());
    EXPECT_EQ(Plane(t), before);
    EXPECT_EQ(t.window.InvalidateCount(), 0);
  }
}

TEST(Clipboard, ACopyPutsTheLiveCellsOnePixelEachAndARefusalIsTold) {
  AppObject app;
  TestWindow t(CSize{7, 5});
  FillRandom(t.dlg->m_cells, 12);
  t.window.ChooseMenuEntry(IDM_COPY_PICTURE);
  EXPECT_TRUE(t.window.Core().OnKey(CharacterKey('C'), KM_CTRL));
  ASSERT_EQ(t.window.ClipboardPictures().size(), 2u);
  for (const CLoadedImage& copied : t.window.ClipboardPictures()) {
    ASSERT_EQ(copied.width, 7);
    ASSERT_EQ(copied.height, 5);
    for (int j = 0; j < 5; ++j) {
      for (int i = 0; i < 7; ++i) EXPECT_EQ(copied.Pixel(i, j), t.Cell(i, j)) << i << "," << j;
    }
  }
  EXPECT_TRUE(t.window.MessageTexts().empty());

  t.window.RefuseClipboardPictures("it is held by another program");
  t.window.ChooseMenuEntry(IDM_COPY_PICTURE);
  EXPECT_EQ(t.window.MessageTexts(),
            std::vector<std::string>{"The field could not be copied to the clipboard:\n"
                                     "it is held by another program"});
}

}  // namespace
