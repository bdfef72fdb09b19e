// Decoding and encoding pictures on the Windows Imaging Component: a decoder over the bytes in
// memory, its first frame checked whole before any row is handed over, then read again in bands
// of rows (or of columns, for a photo stored turned) and converted by our own arithmetic.
#include "platform/win32/win32_picture_codec.h"

#include "platform/win32/win32_com.h"

#include <wrl/client.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <limits>
#include <optional>

#include "picture/picture_header.h"
#include "picture/picture_limits.h"
#include "picture/pixel_conversion.h"
#include "platform/win32/jpeg_orientation.h"

using Microsoft::WRL::ComPtr;

namespace {

const char* const NO_PNG = "the system's PNG encoder failed";
const char* const NO_CODEC = "the system's picture codecs cannot be used";

// Each band of rows or columns read from the decoder holds about this many bytes: small beside
// the picture, and large enough that a decoder which does not keep its rows would decode a
// 24-megapixel photo read by columns about a dozen times, not once a column.
constexpr std::size_t BAND_BYTES = 8 * MEBIBYTE;

ComPtr<IWICImagingFactory> CreateFactory() {
  ComPtr<IWICImagingFactory> factory;
  if (FAILED(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                IID_PPV_ARGS(&factory)))) {
    return nullptr;
  }
  return factory;
}

// How the pixels read from the decoder are laid out: one of the formats the decoders give for
// PNG, JPEG and GIF, read as it is (a 16-bit channel rounded by Round16To8, where a converter to
// 8 bits may cut the low byte off instead, and an opaque one without a converter's pass), or
// 8-bit BGRA from the format converter for the rest (palettes, fewer bits a pixel).
enum class PixelLayout { Bgra8, Bgr8, Grey8, Rgba16, Rgb16, Grey16 };

int BytesPerPixel(PixelLayout layout) {
  switch (layout) {
    case PixelLayout::Rgba16:
      return 8;
    case PixelLayout::Rgb16:
      return 6;
    case PixelLayout::Bgr8:
      return 3;
    case PixelLayout::Grey16:
      return 2;
    case PixelLayout::Grey8:
      return 1;
    case PixelLayout::Bgra8:
      break;
  }
  return 4;
}

std::uint16_t Channel16(const BYTE* p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

template <PixelLayout LAYOUT>
COLORREF ColourAt(const BYTE* p) {
  if constexpr (LAYOUT == PixelLayout::Bgra8) {
    return MixOverWhite(p[2], p[1], p[0], p[3]);
  } else if constexpr (LAYOUT == PixelLayout::Bgr8) {
    return RGB(p[2], p[1], p[0]);
  } else if constexpr (LAYOUT == PixelLayout::Grey8) {
    return RGB(p[0], p[0], p[0]);
  } else if constexpr (LAYOUT == PixelLayout::Rgba16) {
    return MixOverWhite(Round16To8(Channel16(p)), Round16To8(Channel16(p + 2)),
                        Round16To8(Channel16(p + 4)), Round16To8(Channel16(p + 6)));
  } else if constexpr (LAYOUT == PixelLayout::Rgb16) {
    return RGB(Round16To8(Channel16(p)), Round16To8(Channel16(p + 2)),
               Round16To8(Channel16(p + 4)));
  } else {
    const std::uint8_t grey = Round16To8(Channel16(p));
    return RGB(grey, grey, grey);
  }
}

// count colours from the pixels at first, step bytes apart.
template <PixelLayout LAYOUT>
void ConvertLine(const BYTE* first, std::ptrdiff_t step, int count, COLORREF* colours) {
  for (int i = 0; i < count; ++i) colours[i] = ColourAt<LAYOUT>(first + i * step);
}

void ConvertLine(PixelLayout layout, const BYTE* first, std::ptrdiff_t step, int count,
                 COLORREF* colours) {
  switch (layout) {
    case PixelLayout::Bgra8:
      return ConvertLine<PixelLayout::Bgra8>(first, step, count, colours);
    case PixelLayout::Bgr8:
      return ConvertLine<PixelLayout::Bgr8>(first, step, count, colours);
    case PixelLayout::Grey8:
      return ConvertLine<PixelLayout::Grey8>(first, step, count, colours);
    case PixelLayout::Rgba16:
      return ConvertLine<PixelLayout::Rgba16>(first, step, count, colours);
    case PixelLayout::Rgb16:
      return ConvertLine<PixelLayout::Rgb16>(first, step, count, colours);
    case PixelLayout::Grey16:
      return ConvertLine<PixelLayout::Grey16>(first, step, count, colours);
  }
}

// The lines (rows, or columns for a turned photo) of a stored picture, read in bands.
class CBandReader {
 public:
  CBandReader(IWICBitmapSource& source, UINT width, UINT height, int bytesPerPixel, bool columns)
      : m_source(source),
        m_width(width),
        m_height(height),
        m_pixelBytes(bytesPerPixel),
        m_columns(columns) {
    const std::size_t lineBytes = std::size_t{columns ? height : width} * bytesPerPixel;
    m_bandLines = static_cast<UINT>(std::clamp<std::size_t>(BAND_BYTES / lineBytes, 1, Lines()));
  }

  UINT Lines() const { return m_columns ? m_width : m_height; }
  UINT LineLength() const { return m_columns ? m_height : m_width; }
  UINT BandLines() const { return m_bandLines; }

  // Reads lines first to first + count - 1 into the band; false when the decoder fails.
  bool Read(UINT first, UINT count) {
    const WICRect rect = m_columns ? WICRect{static_cast<INT>(first), 0, static_cast<INT>(count),
                                             static_cast<INT>(m_height)}
                                   : WICRect{0, static_cast<INT>(first), static_cast<INT>(m_width),
                                             static_cast<INT>(count)};
    const std::size_t stride = std::size_t{static_cast<UINT>(rect.Width)} * m_pixelBytes;
    m_band.resize(stride * static_cast<UINT>(rect.Height));
    m_first = first;
    m_stride = static_cast<std::ptrdiff_t>(stride);
    return SUCCEEDED(m_source.CopyPixels(&rect, static_cast<UINT>(stride),
                                         static_cast<UINT>(m_band.size()), m_band.data()));
  }

  // The first pixel of line in the band, and the distance from one pixel of it to the next.
  const BYTE* LineStart(UINT line) const {
    const std::size_t k = line - m_first;
    return m_band.data() + (m_columns ? k * m_pixelBytes : k * m_stride);
  }
  std::ptrdiff_t PixelStep() const { return m_columns ? m_stride : m_pixelBytes; }

 private:
  IWICBitmapSource& m_source;
  UINT m_width;
  UINT m_height;
  int m_pixelBytes;
  bool m_columns;
  UINT m_bandLines = 1;
  std::vector<BYTE> m_band;
  UINT m_first = 0;
  std::ptrdiff_t m_stride = 0;
};

// Reads every row of the frame as it is stored, so that a decoder that fails part of the way
// does so before any row is handed over. Wine's decoders decode the whole file when they are
// made, so this costs them only the copies.
bool ReadsWhole(IWICImagingFactory& factory, IWICBitmapFrameDecode& frame, UINT width,
                UINT height) {
  WICPixelFormatGUID format{};
  ComPtr<IWICComponentInfo> info;
  ComPtr<IWICPixelFormatInfo> formatInfo;
  UINT bits = 0;
  if (FAILED(frame.GetPixelFormat(&format)) || FAILED(factory.CreateComponentInfo(format, &info)) ||
      FAILED(info.As(&formatInfo)) || FAILED(formatInfo->GetBitsPerPixel(&bits)) || bits == 0) {
    return false;
  }
  const std::size_t stride = (std::size_t{width} * bits + 7) / 8;
  const UINT band = static_cast<UINT>(std::clamp<std::size_t>(BAND_BYTES / stride, 1, height));
  std::vector<BYTE> rows(stride * band);
  for (UINT y = 0; y < height; y += band) {
    const UINT count = std::min(band, height - y);
    const WICRect rect{0, static_cast<INT>(y), static_cast<INT>(width), static_cast<INT>(count)};
    if (FAILED(frame.CopyPixels(&rect, static_cast<UINT>(stride), static_cast<UINT>(stride * count),
                                rows.data()))) {
      return false;
    }
  }
  return true;
}

// A number the metadata reader holds under name, or nothing.
std::optional<unsigned> MetadataNumber(IWICMetadataQueryReader& reader, const wchar_t* name) {
  PROPVARIANT value;
  ::PropVariantInit(&value);
  std::optional<unsigned> number;
  if (SUCCEEDED(reader.GetMetadataByName(name, &value))) {
    if (value.vt == VT_UI1) number = value.bVal;
    if (value.vt == VT_UI2) number = value.uiVal;
    if (value.vt == VT_BOOL) number = value.boolVal != VARIANT_FALSE ? 1 : 0;
  }
  ::PropVariantClear(&value);
  return number;
}

// A JPEG's orientation as the system's metadata reader gives it, or else as the file's EXIF
// block holds it.
int Orientation(IWICBitmapFrameDecode& frame, std::span<const std::uint8_t> bytes) {
  ComPtr<IWICMetadataQueryReader> reader;
  if (SUCCEEDED(frame.GetMetadataQueryReader(&reader))) {
    const unsigned orientation =
        MetadataNumber(*reader.Get(), L"/app1/ifd/{ushort=274}").value_or(0);
    if (orientation >= 1 && orientation <= 8) return static_cast<int>(orientation);
  }
  return JpegExifOrientation(bytes);
}

// Where a GIF's first frame lies on its logical screen, and the colour shown around it: the
// screen's background colour, or white where the frame has a transparent colour (so the rest
// of the screen shows nothing either).
struct CGifPlacement {
  int screenWidth = 0;
  int screenHeight = 0;
  int left = 0;
  int top = 0;
  COLORREF around = RGB(0, 0, 0);
};

// The colour of entry index of the file's global palette, or black where it has none.
COLORREF GlobalColour(IWICImagingFactory& factory, IWICBitmapDecoder& decoder, unsigned index) {
  ComPtr<IWICPalette> palette;
  WICColor colours[256] = {};
  UINT count = 0;
  if (FAILED(factory.CreatePalette(&palette)) || FAILED(decoder.CopyPalette(palette.Get())) ||
      FAILED(palette->GetColors(256, colours, &count)) || index >= count) {
    return RGB(0, 0, 0);
  }
  const WICColor c = colours[index];
  return RGB(static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
             static_cast<std::uint8_t>(c));
}

// The first frame's place, when it does not cover its logical screen exactly; a screen of no
// size, or one the metadata do not give, is the frame's own.
std::optional<CGifPlacement> GifPlacement(IWICImagingFactory& factory, IWICBitmapDecoder& decoder,
                                          IWICBitmapFrameDecode& frame, UINT width, UINT height) {
  ComPtr<IWICMetadataQueryReader> file;
  ComPtr<IWICMetadataQueryReader> image;
  if (FAILED(decoder.GetMetadataQueryReader(&file)) ||
      FAILED(frame.GetMetadataQueryReader(&image))) {
    return std::nullopt;
  }
  CGifPlacement place;
  place.screenWidth =
      static_cast<int>(MetadataNumber(*file.Get(), L"/logscrdesc/Width").value_or(0));
  place.screenHeight =
      static_cast<int>(MetadataNumber(*file.Get(), L"/logscrdesc/Height").value_or(0));
  place.left = static_cast<int>(MetadataNumber(*image.Get(), L"/imgdesc/Left").value_or(0));
  place.top = static_cast<int>(MetadataNumber(*image.Get(), L"/imgdesc/Top").value_or(0));
  if (place.screenWidth == 0 || place.screenHeight == 0 ||
      (place.left == 0 && place.top == 0 && static_cast<UINT>(place.screenWidth) == width &&
       static_cast<UINT>(place.screenHeight) == height)) {
    return std::nullopt;
  }
  if (MetadataNumber(*image.Get(), L"/grctlext/TransparencyFlag").value_or(0) != 0) {
    place.around = RGB(255, 255, 255);
  } else {
    place.around =
        GlobalColour(factory, decoder,
                     MetadataNumber(*file.Get(), L"/logscrdesc/BackgroundColorIndex").value_or(0));
  }
  return place;
}

// Puts the rows of a GIF's first frame in their place on the logical screen, cut to it, and
// fills the rest of the screen with the colour around the frame.
class CGifScreenRows : public IPictureRows {
 public:
  CGifScreenRows(IPictureRows& screen, const CGifPlacement& place)
      : m_screen(screen), m_place(place) {}

  void Begin(int width, int) override {
    m_frameWidth = width;
    m_line.resize(static_cast<std::size_t>(m_place.screenWidth));
    m_screen.Begin(m_place.screenWidth, m_place.screenHeight);
  }
  void Row(int y, const COLORREF* colours) override {
    const int screenY = m_place.top + y;
    if (screenY >= m_place.screenHeight) return;
    FillUpTo(screenY);
    std::fill(m_line.begin(), m_line.end(), m_place.around);
    const int end = std::min(m_place.screenWidth, m_place.left + m_frameWidth);
    for (int x = m_place.left; x < end; ++x) m_line[x] = colours[x - m_place.left];
    m_screen.Row(m_next++, m_line.data());
  }
  // The screen's rows below the frame.
  void Finish() { FillUpTo(m_place.screenHeight); }

 private:
  void FillUpTo(int screenY) {
    std::fill(m_line.begin(), m_line.end(), m_place.around);
    while (m_next < screenY) m_screen.Row(m_next++, m_line.data());
  }

  IPictureRows& m_screen;
  CGifPlacement m_place;
  int m_frameWidth = 0;
  std::vector<COLORREF> m_line;
  int m_next = 0;
};

// The source the rows are read from, in a layout of ours: the frame itself in a format we read
// as it is, or else the format converter to 8-bit BGRA, not premultiplied.
bool PixelSource(IWICImagingFactory& factory, IWICBitmapFrameDecode& frame,
                 ComPtr<IWICBitmapSource>& source, PixelLayout& layout) {
  WICPixelFormatGUID format{};
  if (FAILED(frame.GetPixelFormat(&format))) return false;
  const struct {
    const GUID& format;
    PixelLayout layout;
  } native[] = {
      {GUID_WICPixelFormat32bppBGRA, PixelLayout::Bgra8},
      {GUID_WICPixelFormat24bppBGR, PixelLayout::Bgr8},
      {GUID_WICPixelFormat8bppGray, PixelLayout::Grey8},
      {GUID_WICPixelFormat64bppRGBA, PixelLayout::Rgba16},
      {GUID_WICPixelFormat48bppRGB, PixelLayout::Rgb16},
      {GUID_WICPixelFormat16bppGray, PixelLayout::Grey16},
  };
  for (const auto& n : native) {
    if (IsEqualGUID(format, n.format)) {
      layout = n.layout;
      return SUCCEEDED(frame.QueryInterface(IID_PPV_ARGS(&source)));
    }
  }
  ComPtr<IWICFormatConverter> converter;
  if (FAILED(factory.CreateFormatConverter(&converter)) ||
      FAILED(converter->Initialize(&frame, GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone,
                                   nullptr, 0.0, WICBitmapPaletteTypeCustom))) {
    return false;
  }
  layout = PixelLayout::Bgra8;
  source = converter;
  return true;
}

// Whether rows keeps any of the shown rows [first, first + count).
bool KeepsAny(const IPictureRows& rows, UINT first, UINT count) {
  for (UINT k = 0; k < count; ++k) {
    if (rows.Keeps(static_cast<int>(first + k))) return true;
  }
  return false;
}

// Hands the picture over, each shown row converted from the stored row or column it comes from;
// the rows the receiver does not keep are left out, and a band of them is not even read.
bool HandRows(IWICBitmapSource& source, UINT width, UINT height, PixelLayout layout,
              COrientedScan scan, IPictureRows& rows) {
  CBandReader reader(source, width, height, BytesPerPixel(layout), scan.columns);
  const UINT lines = reader.Lines();
  const UINT length = reader.LineLength();
  rows.Begin(static_cast<int>(length), static_cast<int>(lines));
  std::vector<COLORREF> colours(length);
  for (UINT y = 0; y < lines; y += reader.BandLines()) {
    const UINT count = std::min(reader.BandLines(), lines - y);
    if (!KeepsAny(rows, y, count)) continue;
    // The stored lines of shown rows y to y + count - 1, read backwards when reverseLines.
    const UINT first = scan.reverseLines ? lines - y - count : y;
    if (!reader.Read(first, count)) return false;
    for (UINT k = 0; k < count; ++k) {
      if (!rows.Keeps(static_cast<int>(y + k))) continue;
      const UINT line = scan.reverseLines ? lines - 1 - (y + k) : y + k;
      const BYTE* start = reader.LineStart(line);
      std::ptrdiff_t step = reader.PixelStep();
      if (scan.reverseAlong) {
        start += (length - 1) * step;
        step = -step;
      }
      ConvertLine(layout, start, step, static_cast<int>(length), colours.data());
      rows.Row(static_cast<int>(y + k), colours.data());
    }
  }
  return true;
}

// The picture's rows as 24-bit BGR, a band at a time.
bool WriteRows(IWICBitmapFrameEncode& frame, const CLoadedImage& image) {
  const std::size_t stride = (std::size_t{static_cast<UINT>(image.width)} * 3 + 3) / 4 * 4;
  const int band = static_cast<int>(
      std::clamp<std::size_t>(BAND_BYTES / stride, 1, static_cast<UINT>(image.height)));
  std::vector<BYTE> rows(stride * band);
  for (int y = 0; y < image.height; y += band) {
    const int count = std::min(band, image.height - y);
    for (int k = 0; k < count; ++k) {
      BYTE* out = rows.data() + k * stride;
      for (int x = 0; x < image.width; ++x, out += 3) {
        const COLORREF c = image.Pixel(x, y + k);
        out[0] = GetBValue(c);
        out[1] = GetGValue(c);
        out[2] = GetRValue(c);
      }
    }
    if (FAILED(frame.WritePixels(static_cast<UINT>(count), static_cast<UINT>(stride),
                                 static_cast<UINT>(stride * count), rows.data()))) {
      return false;
    }
  }
  return true;
}

// Everything written to a stream on memory, from its start.
std::variant<std::vector<std::uint8_t>, std::string> StreamBytes(IStream& stream) {
  HGLOBAL memory = nullptr;
  ULARGE_INTEGER size{};
  if (FAILED(stream.Seek(LARGE_INTEGER{}, STREAM_SEEK_END, &size)) ||
      FAILED(::GetHGlobalFromStream(&stream, &memory))) {
    return std::string(NO_PNG);
  }
  const void* data = ::GlobalLock(memory);
  if (data == nullptr) return std::string(NO_PNG);
  const auto* first = static_cast<const std::uint8_t*>(data);
  std::vector<std::uint8_t> bytes(first, first + size.QuadPart);
  ::GlobalUnlock(memory);
  return bytes;
}

bool IsReadContainer(const GUID& container) {
  return IsEqualGUID(container, GUID_ContainerFormatPng) ||
         IsEqualGUID(container, GUID_ContainerFormatJpeg) ||
         IsEqualGUID(container, GUID_ContainerFormatGif);
}

}  // namespace

std::optional<std::string> CWin32PictureCodec::Decode(std::span<const std::uint8_t> bytes,
                                                      const CDecodeRequest& request,
                                                      IPictureRows& rows) {
  const CComApartment apartment;
  const ComPtr<IWICImagingFactory> factory = CreateFactory();
  if (!factory) return std::string(NO_CODEC);
  if (bytes.empty()) return std::string(NOT_A_PICTURE_REASON);
  if (bytes.size() > std::numeric_limits<DWORD>::max()) return std::string(DAMAGED_PICTURE_REASON);
  // The header is read before the system's decoder is made, which under Wine decodes the whole
  // file at once, every frame of a GIF included, whatever sizes its header claims.
  const auto header = ReadPictureHeader(bytes);
  if (const auto* refusal = std::get_if<std::string>(&header)) return *refusal;
  const CPictureHeader& stored = std::get<CPictureHeader>(header);
  if (stored.format == CPictureFormat::Bmp) return std::string(NOT_A_PICTURE_REASON);
  if (auto refusal = HeaderLimitRefusal(stored, request.maxPixels)) return *refusal;
  // The stream only reads the bytes; its function takes them as writable all the same.
  ComPtr<IWICStream> stream;
  if (FAILED(factory->CreateStream(&stream)) ||
      FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(bytes.data()),
                                          static_cast<DWORD>(bytes.size())))) {
    return std::string(NO_CODEC);
  }
  ComPtr<IWICBitmapDecoder> decoder;
  const HRESULT made = factory->CreateDecoderFromStream(stream.Get(), nullptr,
                                                        WICDecodeMetadataCacheOnDemand, &decoder);
  if (made == WINCODEC_ERR_COMPONENTNOTFOUND) return std::string(NOT_A_PICTURE_REASON);
  if (FAILED(made)) return std::string(DAMAGED_PICTURE_REASON);
  GUID container{};
  if (FAILED(decoder->GetContainerFormat(&container))) return std::string(DAMAGED_PICTURE_REASON);
  if (!IsReadContainer(container)) return std::string(NOT_A_PICTURE_REASON);

  ComPtr<IWICBitmapFrameDecode> frame;
  UINT width = 0;
  UINT height = 0;
  if (FAILED(decoder->GetFrame(0, &frame)) || FAILED(frame->GetSize(&width, &height)) ||
      width == 0 || height == 0 || width > INT_MAX || height > INT_MAX) {
    return std::string(DAMAGED_PICTURE_REASON);
  }
  ComPtr<IWICBitmapSource> source;
  PixelLayout layout = PixelLayout::Bgra8;
  if (!PixelSource(*factory.Get(), *frame.Get(), source, layout))
    return std::string(DAMAGED_PICTURE_REASON);
  const std::int64_t pixels = std::int64_t{width} * height;
  // The system holds a picture of 16-bit channels at up to 8 bytes a pixel, twice what an 8-bit
  // one takes, so half as many pixels are allowed for it, as the header check allows.
  const bool deep = layout == PixelLayout::Rgba16 || layout == PixelLayout::Rgb16 ||
                    layout == PixelLayout::Grey16;
  const std::int64_t decodable = deep ? request.maxPixels / 2 : request.maxPixels;
  if (pixels > decodable) return PictureTooLargeReason(width, height, decodable);

  const bool gif = IsEqualGUID(container, GUID_ContainerFormatGif);
  const std::optional<CGifPlacement> place =
      gif ? GifPlacement(*factory.Get(), *decoder.Get(), *frame.Get(), width, height)
          : std::nullopt;
  if (place && std::int64_t{place->screenWidth} * place->screenHeight > request.maxPixels) {
    return PictureTooLargeReason(place->screenWidth, place->screenHeight, request.maxPixels);
  }

  if (!ReadsWhole(*factory.Get(), *frame.Get(), width, height))
    return std::string(DAMAGED_PICTURE_REASON);
  const int orientation =
      IsEqualGUID(container, GUID_ContainerFormatJpeg) ? Orientation(*frame.Get(), bytes) : 1;
  // The frame read whole a moment ago; a failure now could only be the system running out of
  // room, and the caller discards what it received with the refusal.
  std::optional<CGifScreenRows> screen;
  if (place) screen.emplace(rows, *place);
  IPictureRows& target = screen ? static_cast<IPictureRows&>(*screen) : rows;
  if (!HandRows(*source.Get(), width, height, layout, OrientedScan(orientation), target)) {
    return std::string(DAMAGED_PICTURE_REASON);
  }
  if (screen) screen->Finish();
  return std::nullopt;
}

std::variant<std::vector<std::uint8_t>, std::string> CWin32PictureCodec::EncodePng(
    const CLoadedImage& image) {
  const CComApartment apartment;
  const ComPtr<IWICImagingFactory> factory = CreateFactory();
  if (!factory) return std::string(NO_CODEC);
  if (image.width <= 0 || image.height <= 0) return std::string(NO_PNG);
  ComPtr<IStream> stream;
  ComPtr<IWICBitmapEncoder> encoder;
  ComPtr<IWICBitmapFrameEncode> frame;
  ComPtr<IPropertyBag2> options;
  WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
  if (FAILED(::CreateStreamOnHGlobal(nullptr, TRUE, &stream)) ||
      FAILED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder)) ||
      FAILED(encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache)) ||
      FAILED(encoder->CreateNewFrame(&frame, &options)) ||
      FAILED(frame->Initialize(options.Get())) ||
      FAILED(frame->SetSize(static_cast<UINT>(image.width), static_cast<UINT>(image.height))) ||
      FAILED(frame->SetPixelFormat(&format)) || !IsEqualGUID(format, GUID_WICPixelFormat24bppBGR)) {
    return std::string(NO_PNG);
  }
  if (!WriteRows(*frame.Get(), image) || FAILED(frame->Commit()) || FAILED(encoder->Commit())) {
    return std::string(NO_PNG);
  }
  return StreamBytes(*stream.Get());
}
