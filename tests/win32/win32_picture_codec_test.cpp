// The Win32 layer's picture codec on the system's imaging components, under Wine: what only
// this layer does itself (a photo's EXIF orientation in every value, a GIF's first frame on its
// screen, the refusals before any row), on files the system's own encoders make in the test. The
// shared case table in tests/window checks the colours of every format. Wine's decoders decode the
// whole file when they are made, so a decoder that fails part of the way through its rows cannot be
// had here.
#include "platform/win32/win32_com.h"

#include <gtest/gtest.h>
#include <wrl/client.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "picture/picture_limits.h"
#include "platform/win32/jpeg_orientation.h"
#include "platform/win32/win32_picture_codec.h"
#include "tests/support/gif_writer.h"
#include "tests/support/picture_codec_cases.h"

using Microsoft::WRL::ComPtr;

namespace {

const char* const DAMAGED = "the file is damaged or incomplete";

// Keeps the rows a codec hands over, and whether it began at all.
class CPictureSink : public IPictureRows {
 public:
  void Begin(int width, int height) override {
    ++m_begun;
    m_image.width = width;
    m_image.height = height;
    m_image.pixels.assign(static_cast<std::size_t>(width) * height, 0);
  }
  void Row(int y, const COLORREF* colours) override {
    std::copy(colours, colours + m_image.width,
              m_image.pixels.begin() + static_cast<std::ptrdiff_t>(y) * m_image.width);
    ++m_rows;
  }
  int Begun() const { return m_begun; }
  int Rows() const { return m_rows; }
  const CLoadedImage& Image() const { return m_image; }

 private:
  int m_begun = 0;
  int m_rows = 0;
  CLoadedImage m_image;
};

struct CDecoded {
  std::optional<std::string> refusal;
  CPictureSink sink;
};

CDecoded Decode(const std::vector<std::uint8_t>& file, std::int64_t maxPixels = MAX_IMPORT_PIXELS) {
  CDecoded decoded;
  CWin32PictureCodec codec;
  decoded.refusal = codec.Decode(file, CDecodeRequest{maxPixels}, decoded.sink);
  return decoded;
}

// A file the system's encoder for container writes from rows of format; a JPEG at its best
// quality. (Wine's PNG encoder writes 16-bit channels in the wrong byte order, so the 16-bit
// files come from the shared table's own writer.)
std::vector<std::uint8_t> SystemEncoded(const GUID& container, const GUID& format, UINT width,
                                        UINT height, std::vector<BYTE> rows) {
  ComPtr<IWICImagingFactory> factory;
  ComPtr<IStream> stream;
  ComPtr<IWICBitmapEncoder> encoder;
  ComPtr<IWICBitmapFrameEncode> frame;
  ComPtr<IPropertyBag2> options;
  const UINT stride = static_cast<UINT>(rows.size() / height);
  WICPixelFormatGUID given = format;
  EXPECT_HRESULT_SUCCEEDED(::CoCreateInstance(CLSID_WICImagingFactory, nullptr,
                                              CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory)));
  EXPECT_HRESULT_SUCCEEDED(::CreateStreamOnHGlobal(nullptr, TRUE, &stream));
  EXPECT_HRESULT_SUCCEEDED(factory->CreateEncoder(container, nullptr, &encoder));
  EXPECT_HRESULT_SUCCEEDED(encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache));
  EXPECT_HRESULT_SUCCEEDED(encoder->CreateNewFrame(&frame, &options));
  if (IsEqualGUID(container, GUID_ContainerFormatJpeg)) {
    PROPBAG2 option{};
    option.pstrName = const_cast<LPOLESTR>(L"ImageQuality");
    VARIANT quality;
    ::VariantInit(&quality);
    quality.vt = VT_R4;
    quality.fltVal = 1.0f;
    EXPECT_HRESULT_SUCCEEDED(options->Write(1, &option, &quality));
  }
  EXPECT_HRESULT_SUCCEEDED(frame->Initialize(options.Get()));
  EXPECT_HRESULT_SUCCEEDED(frame->SetSize(width, height));
  EXPECT_HRESULT_SUCCEEDED(frame->SetPixelFormat(&given));
  EXPECT_TRUE(IsEqualGUID(given, format)) << "the encoder changed the pixel format";
  EXPECT_HRESULT_SUCCEEDED(frame->WritePixels(height, stride, stride * height, rows.data()));
  EXPECT_HRESULT_SUCCEEDED(frame->Commit());
  EXPECT_HRESULT_SUCCEEDED(encoder->Commit());
  HGLOBAL memory = nullptr;
  ULARGE_INTEGER size{};
  EXPECT_HRESULT_SUCCEEDED(stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_END, &size));
  EXPECT_HRESULT_SUCCEEDED(::GetHGlobalFromStream(stream.Get(), &memory));
  const auto* data = static_cast<const std::uint8_t*>(::GlobalLock(memory));
  std::vector<std::uint8_t> file(data, data + size.QuadPart);
  ::GlobalUnlock(memory);
  return file;
}

// A JPEG file with an EXIF block that gives orientation, placed after the file's start.
std::vector<std::uint8_t> WithOrientation(std::vector<std::uint8_t> jpeg, int orientation,
                                          bool bigEndian) {
  const auto word = [bigEndian](std::uint16_t v) {
    return bigEndian ? std::vector<std::uint8_t>{static_cast<std::uint8_t>(v >> 8),
                                                 static_cast<std::uint8_t>(v)}
                     : std::vector<std::uint8_t>{static_cast<std::uint8_t>(v),
                                                 static_cast<std::uint8_t>(v >> 8)};
  };
  std::vector<std::uint8_t> block = {'E', 'x', 'i', 'f', 0, 0};
  const auto add = [&block](const std::vector<std::uint8_t>& bytes) {
    block.insert(block.end(), bytes.begin(), bytes.end());
  };
  add(bigEndian ? std::vector<std::uint8_t>{'M', 'M'} : std::vector<std::uint8_t>{'I', 'I'});
  add(word(42));
  // The first directory right after the header, with two entries: another tag first.
  add(bigEndian ? word(0) : word(8));
  add(bigEndian ? word(8) : word(0));
  add(word(2));
  for (std::uint16_t tag : {std::uint16_t{271}, std::uint16_t{274}}) {
    add(word(tag));
    add(word(3));
    add(bigEndian ? word(0) : word(1));
    add(bigEndian ? word(1) : word(0));
    add(word(static_cast<std::uint16_t>(tag == 274 ? orientation : 9)));
    add(word(0));
  }
  add(word(0));
  add(word(0));
  const std::size_t length = block.size() + 2;
  std::vector<std::uint8_t> segment = {0xFF, 0xE1, static_cast<std::uint8_t>(length >> 8),
                                       static_cast<std::uint8_t>(length)};
  segment.insert(segment.end(), block.begin(), block.end());
  jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
  return jpeg;
}

// A stored photo of 3 x 2 flat blocks, A B C over D E F, 16 pixels a side so that no block
// shares a coded block (or its subsampled colour) with another.
constexpr int BLOCK = 16;
const COLORREF BLOCK_COLOURS[6] = {RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(0, 0, 255),
                                   RGB(255, 255, 0), RGB(0, 255, 255), RGB(255, 0, 255)};

std::vector<std::uint8_t> BlockPhoto() {
  const UINT width = 3 * BLOCK;
  const UINT height = 2 * BLOCK;
  std::vector<BYTE> rows;
  for (UINT y = 0; y < height; ++y) {
    for (UINT x = 0; x < width; ++x) {
      const COLORREF c = BLOCK_COLOURS[(y / BLOCK) * 3 + x / BLOCK];
      rows.insert(rows.end(), {GetBValue(c), GetGValue(c), GetRValue(c)});
    }
  }
  return SystemEncoded(GUID_ContainerFormatJpeg, GUID_WICPixelFormat24bppBGR, width, height, rows);
}

int ChannelDistance(COLORREF a, COLORREF b) {
  return std::max({std::abs(GetRValue(a) - GetRValue(b)), std::abs(GetGValue(a) - GetGValue(b)),
                   std::abs(GetBValue(a) - GetBValue(b))});
}

// Each orientation shows the blocks where a viewer shows them: the letters are the stored
// blocks, row by row as shown.
TEST(Win32PictureCodec, APhotoShowsAsItsExifOrientationSays) {
  const struct {
    int orientation;
    const char* shown;
  } cases[] = {
      {1, "ABC/DEF"},  {2, "CBA/FED"},  {3, "FED/CBA"},  {4, "DEF/ABC"},
      {5, "AD/BE/CF"}, {6, "DA/EB/FC"}, {7, "FC/EB/DA"}, {8, "CF/BE/AD"},
  };
  const std::vector<std::uint8_t> photo = BlockPhoto();
  for (bool bigEndian : {false, true}) {
    for (const auto& c : cases) {
      const std::string name = std::to_string(c.orientation) + (bigEndian ? " MM" : " II");
      const CDecoded decoded = Decode(WithOrientation(photo, c.orientation, bigEndian));
      ASSERT_FALSE(decoded.refusal) << name << ": " << *decoded.refusal;
      const CLoadedImage& image = decoded.sink.Image();
      const std::string shown = c.shown;
      const int columns = static_cast<int>(shown.find('/'));
      const int rows = static_cast<int>((shown.size() + 1) / (columns + 1));
      ASSERT_EQ(image.width, columns * BLOCK) << name;
      ASSERT_EQ(image.height, rows * BLOCK) << name;
      for (int by = 0; by < rows; ++by) {
        for (int bx = 0; bx < columns; ++bx) {
          const COLORREF want = BLOCK_COLOURS[shown[by * (columns + 1) + bx] - 'A'];
          // A block's middle, away from the ringing at its edges.
          const COLORREF got = image.Pixel(bx * BLOCK + BLOCK / 2, by * BLOCK + BLOCK / 2);
          EXPECT_LE(ChannelDistance(got, want), 16) << name << " block " << bx << "," << by;
        }
      }
    }
  }
}

// The orientation is read from the first EXIF block before the picture's data, in either byte
// order; anything else, or a block cut short, reads as upright.
TEST(JpegExifOrientation, ReadsTheTagAndNothingElse) {
  const std::vector<std::uint8_t> photo = {0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x02, 0xFF, 0xD9};
  for (int orientation = 1; orientation <= 8; ++orientation) {
    EXPECT_EQ(JpegExifOrientation(WithOrientation(photo, orientation, false)), orientation);
    EXPECT_EQ(JpegExifOrientation(WithOrientation(photo, orientation, true)), orientation);
  }
  const std::vector<std::uint8_t> six = WithOrientation(photo, 6, false);
  EXPECT_EQ(JpegExifOrientation(photo), 1);
  EXPECT_EQ(JpegExifOrientation(WithOrientation(photo, 0, false)), 1);
  EXPECT_EQ(JpegExifOrientation(WithOrientation(photo, 9, true)), 1);
  // Fill bytes before a marker are skipped.
  std::vector<std::uint8_t> filled = six;
  filled.insert(filled.begin() + 2, {0xFF, 0xFF});
  EXPECT_EQ(JpegExifOrientation(filled), 6);
  // A block after the start of the picture's data belongs to no one.
  std::vector<std::uint8_t> late = photo;
  late.insert(late.begin() + 6, six.begin() + 2, six.end() - 6);
  EXPECT_EQ(JpegExifOrientation(late), 1);
  // Every piece of the file cut short reads as upright, or as the whole file does.
  for (std::size_t size = 0; size < six.size(); ++size) {
    const std::vector<std::uint8_t> piece(six.begin(), six.begin() + size);
    const int orientation = JpegExifOrientation(piece);
    EXPECT_TRUE(orientation == 1 || orientation == 6) << size;
  }
  EXPECT_EQ(JpegExifOrientation({}), 1);
}

// A GIF's first frame where it lies on its logical screen, cut to the screen, and the rest of
// the screen in the background colour, or white (nothing shown) where the frame has a
// transparent colour, as the Qt layer's reader shows it. The letters are the palette's
// entries and white, row by row.
TEST(Win32PictureCodec, AGifsFirstFrameLiesInItsPlaceOnItsScreen) {
  const std::vector<COLORREF> palette = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255),
                                         RGB(10, 20, 30)};
  const struct {
    const char* name;
    int screenWidth;
    int screenHeight;
    int left;
    int top;
    int transparentIndex;
    std::vector<std::string> shown;
  } cases[] = {
      {"inside, opaque", 5, 4, 1, 1, -1, {"BBBBB", "BRGRB", "BGRGB", "BBBBB"}},
      {"inside, with a transparent colour", 5, 4, 1, 1, 3, {"WWWWW", "WRGRW", "WGRGW", "WWWWW"}},
      {"reaching past the screen", 2, 2, 1, 1, -1, {"BB", "BR"}},
  };
  for (const auto& c : cases) {
    const GifImage frame{3, 2, palette, {{0, 1, 0, 1, 0, 1}}, c.transparentIndex};
    std::vector<std::uint8_t> file = GifBytes(frame);
    const auto put16 = [&file](std::size_t at, int value) {
      file[at] = static_cast<std::uint8_t>(value);
      file[at + 1] = static_cast<std::uint8_t>(value >> 8);
    };
    // The logical screen's size and background index, then the first frame's place.
    put16(6, c.screenWidth);
    put16(8, c.screenHeight);
    file[11] = 2;
    const std::size_t descriptor = GifFirstImageData(frame) - 10;
    put16(descriptor + 1, c.left);
    put16(descriptor + 3, c.top);
    const CDecoded decoded = Decode(file);
    ASSERT_FALSE(decoded.refusal) << c.name << ": " << *decoded.refusal;
    const CLoadedImage& image = decoded.sink.Image();
    ASSERT_EQ(image.width, c.screenWidth) << c.name;
    ASSERT_EQ(image.height, c.screenHeight) << c.name;
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        const char letter = c.shown[y][x];
        const COLORREF want =
            letter == 'W' ? RGB(255, 255, 255) : palette[std::string("RGB").find(letter)];
        EXPECT_EQ(image.Pixel(x, y), want) << c.name << " at " << x << "," << y;
      }
    }
  }
}

// Each refusal comes before the first row: the picture over the pixel limit with its size, a
// file whose data fails its check as damaged, and a format the system reads but Mottle does
// not as such (the shared table has the other damaged files).
TEST(Win32PictureCodec, RefusesBeforeAnyRow) {
  std::vector<BYTE> grey(64 * 48, 0x80);
  const std::vector<std::uint8_t> png =
      SystemEncoded(GUID_ContainerFormatPng, GUID_WICPixelFormat8bppGray, 64, 48, grey);
  std::vector<std::uint8_t> badCrc = png;
  badCrc[png.size() - 20] ^= 0x55;
  const struct {
    const char* name;
    std::vector<std::uint8_t> file;
    std::int64_t maxPixels;
    std::string reason;
  } cases[] = {
      {"one pixel over the limit", png, 64 * 48 - 1, PictureTooLargeReason(64, 48, 64 * 48 - 1)},
      {"PNG with its data changed", badCrc, MAX_IMPORT_PIXELS, DAMAGED},
      {"TIFF", SystemEncoded(GUID_ContainerFormatTiff, GUID_WICPixelFormat8bppGray, 64, 48, grey),
       MAX_IMPORT_PIXELS, "it is not a BMP, PNG, JPEG or GIF picture"},
      {"no bytes", {}, MAX_IMPORT_PIXELS, "it is not a BMP, PNG, JPEG or GIF picture"},
      // Wine's decoder would decode every frame as it opens the file.
      {"GIF whose frames together are over the limit", ManyFramesGifFile(), MAX_IMPORT_PIXELS,
       FramesTooLargeReason(MANY_FRAMES,
                            std::int64_t{MANY_FRAMES} * MANY_FRAMES_SIDE * MANY_FRAMES_SIDE,
                            MAX_IMPORT_PIXELS)},
  };
  for (const auto& c : cases) {
    const CDecoded decoded = Decode(c.file, c.maxPixels);
    EXPECT_EQ(decoded.refusal.value_or("(decoded)"), c.reason) << c.name;
    EXPECT_EQ(decoded.sink.Begun(), 0) << c.name;
  }
  // The same file whole decodes, so the refusals above are the faults' own.
  EXPECT_FALSE(Decode(png).refusal);
}

}  // namespace
