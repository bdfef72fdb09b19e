// The clipboard of the Win32 layer in the system's own formats: a bitmap pastes cell for cell
// whichever header and layout the program that put it gave it (the short header with a palette
// of any length, with colour masks after it, from the top down, and the fifth version with its
// masks inside), and a copy is a 24-bit bitmap from the bottom up, with the registered "PNG" format
// beside it exactly when the platform's codec writes PNG.
#include "platform/win32/win32_api.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <variant>
#include <vector>

#include "core/cell_grid.h"
#include "picture/picture_decode.h"
#include "tests/support/bmp_writer.h"
#include "tests/win32/win32_test_clipboard.h"
#include "tests/window/field_cells.h"
#include "tests/window/window_driver.h"

namespace {

// 5 x 3, no row equal to its mirror.
BmpPicture Picture() {
  BmpPicture p{5, 3, {}};
  for (int j = 0; j < p.height; ++j) {
    for (int i = 0; i < p.width; ++i) {
      p.pixels.push_back(RGB(static_cast<std::uint8_t>(50 * i + 3),
                             static_cast<std::uint8_t>(90 * j + 4),
                             static_cast<std::uint8_t>(7 * i + 11 * j)));
    }
  }
  return p;
}

// A 32-bit file with the colour masks of red, green and blue, in a header of this size.
std::vector<std::uint8_t> MaskedFile(const BmpPicture& p, std::uint32_t infoSize) {
  BmpLayout layout;
  layout.bitsPerPixel = 32;
  layout.infoSize = infoSize;
  layout.compression = BMP_BITFIELDS;
  layout.masks[0] = 0xFF0000;
  layout.masks[1] = 0xFF00;
  layout.masks[2] = 0xFF;
  return BmpFile(layout, p.width, p.height,
                 BmpRows(p.width, p.height, 32, BmpRowOrder::BottomUp, [&](int i, int j) {
                   const COLORREF c = p.At(i, j);
                   return std::uint32_t{GetRValue(c)} << 16 | GetGValue(c) << 8 | GetBValue(c);
                 }));
}

// An 8-bit file whose header leaves the palette's length at 0, which means the full 256.
std::vector<std::uint8_t> FullPaletteFile(const BmpPicture& p) {
  BmpLayout layout;
  layout.bitsPerPixel = 8;
  layout.palette = BmpPalette(p, 8);
  layout.coloursUsed = 0;
  return BmpFile(
      layout, p.width, p.height,
      BmpRows(p.width, p.height, 8, BmpRowOrder::BottomUp, [&](int i, int j) {
        return static_cast<std::uint32_t>(bmp_detail::PaletteIndex(layout.palette, p.At(i, j)));
      }));
}

// The picture's pixels where a centred picture goes, read from the live cells.
std::vector<COLORREF> Middle(IWindowDriver& d, const BmpPicture& p) {
  const std::vector<COLORREF> cells = LiveCells(d);
  const int width = d.Dlg().m_width;
  const int x0 = (width - p.width) / 2, y0 = (d.Dlg().m_height - p.height) / 2;
  std::vector<COLORREF> middle;
  for (int j = 0; j < p.height; ++j) {
    for (int i = 0; i < p.width; ++i) {
      middle.push_back(cells[static_cast<std::size_t>(y0 + j) * width + x0 + i]);
    }
  }
  return middle;
}

TEST(Win32Clipboard, ABitmapPastesCellForCellWhicheverHeaderItCameWith) {
  const BmpPicture p = Picture();
  const struct {
    const char* name;
    UINT format;
    std::vector<std::uint8_t> file;
  } cases[] = {
      {"a palette", CF_DIB, BmpBytes(p, 8, BmpRowOrder::BottomUp)},
      {"a palette of the full length, counted as 0", CF_DIB, FullPaletteFile(p)},
      {"rows from the top", CF_DIB, BmpBytes(p, 24, BmpRowOrder::TopDown)},
      {"masks after the short header", CF_DIB, MaskedFile(p, 40)},
      {"the fifth version's header", CF_DIBV5, MaskedFile(p, 124)},
  };
  auto d = MakeWindowDriver();
  d->Run([&] {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      d->Click(IDC_RESET);
      ASSERT_TRUE(d->WaitIdle());
      ReplaceClipboardData(c.format, c.file.data() + BMP_FILE_HEADER_SIZE,
                           c.file.size() - BMP_FILE_HEADER_SIZE);
      EXPECT_FALSE(
          d->AnswerNextMessageBox([&] { d->ChooseWindowMenuEntry("Paste picture\tCtrl+V"); }));
      EXPECT_EQ(Middle(*d, p), p.pixels);
    }
  });
}

TEST(Win32Clipboard, ACopyIsABottomUp24BitBitmapWithAPngBesideItWhereThePlatformWritesOne) {
  const BmpPicture p = Picture();
  auto d = MakeWindowDriver();
  d->Run([&] {
    d->Focus(IDC_STEP);
    d->PressKey(LetterKey('C'), CTRL);
    const std::vector<std::uint8_t> dib = ClipboardData(CF_DIB);
    ASSERT_GE(dib.size(), sizeof(BITMAPINFOHEADER));
    BITMAPINFOHEADER header;
    std::memcpy(&header, dib.data(), sizeof header);
    EXPECT_EQ(header.biSize, sizeof header);
    EXPECT_EQ(header.biBitCount, 24);
    EXPECT_EQ(header.biCompression, static_cast<DWORD>(BI_RGB));
    EXPECT_EQ(header.biWidth, d->Dlg().m_width);
    EXPECT_EQ(header.biHeight, d->Dlg().m_height) << "the rows are not from the bottom up";

    const UINT pngFormat = ::RegisterClipboardFormatW(L"PNG");
    const std::vector<std::uint8_t> png = ClipboardData(pngFormat);
    const auto written =
        GetPlatform()->PictureCodec().EncodePng(CLoadedImage{p.width, p.height, p.pixels});
    if (std::holds_alternative<std::string>(written)) {
      EXPECT_TRUE(png.empty()) << "a PNG offered where the platform writes none";
      return;
    }
    const CImageLoadResult read = DecodePicture(png, {}, GetPlatform()->PictureCodec());
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_TRUE(read.image.pixels == LiveCells(*d)) << "the PNG is not the field";
  });
}

}  // namespace
