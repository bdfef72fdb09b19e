// win32_picture_bench: loading a 24-megapixel JPEG photo and a 4096 x 4096 PNG on the Win32
// layer (under Wine here), clipped and fitted to the field, against the system's decoder alone
// on the same bytes in the same run: what our reading, conversion and placing add to the
// decoder's own time.
#include "platform/win32/win32_com.h"

#include <wrl/client.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

#include "picture/picture_decode.h"
#include "picture/picture_limits.h"
#include "platform/win32/win32_picture_codec.h"

using Microsoft::WRL::ComPtr;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int RUNS = 5;
constexpr int FIELD_WIDTH = 372;
constexpr int FIELD_HEIGHT = 297;
constexpr double GOAL_EXTRA = 0.20;

double MedianMs(const std::function<void()>& load) {
  std::vector<double> times;
  for (int i = 0; i < RUNS; ++i) {
    const Clock::time_point start = Clock::now();
    load();
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[RUNS / 2];
}

// A photo-like picture: smooth colour over the whole, with fine detail the encoder must keep.
std::vector<BYTE> PhotoRows(UINT width, UINT height) {
  std::vector<BYTE> rows(std::size_t{width} * height * 3);
  std::uint32_t seed = 1;
  BYTE* out = rows.data();
  for (UINT y = 0; y < height; ++y) {
    for (UINT x = 0; x < width; ++x) {
      seed = seed * 1664525u + 1013904223u;
      const int noise = static_cast<int>(seed >> 28) - 8;
      out[0] = static_cast<BYTE>(std::clamp(static_cast<int>(x * 255 / width) + noise, 0, 255));
      out[1] = static_cast<BYTE>(std::clamp(static_cast<int>(y * 255 / height) + noise, 0, 255));
      out[2] = static_cast<BYTE>(std::clamp(static_cast<int>((x ^ y) & 0xFF) + noise, 0, 255));
      out += 3;
    }
  }
  return rows;
}

// The picture as a file the system's encoder for container writes, 24-bit BGR.
std::vector<std::uint8_t> Encoded(IWICImagingFactory& factory, const GUID& container, UINT width,
                                  UINT height) {
  const std::vector<BYTE> rows = PhotoRows(width, height);
  ComPtr<IStream> stream;
  ComPtr<IWICBitmapEncoder> encoder;
  ComPtr<IWICBitmapFrameEncode> frame;
  ComPtr<IPropertyBag2> options;
  WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
  const UINT stride = width * 3;
  HGLOBAL memory = nullptr;
  ULARGE_INTEGER size{};
  if (FAILED(::CreateStreamOnHGlobal(nullptr, TRUE, &stream)) ||
      FAILED(factory.CreateEncoder(container, nullptr, &encoder)) ||
      FAILED(encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache)) ||
      FAILED(encoder->CreateNewFrame(&frame, &options)) ||
      FAILED(frame->Initialize(options.Get())) || FAILED(frame->SetSize(width, height)) ||
      FAILED(frame->SetPixelFormat(&format)) ||
      FAILED(frame->WritePixels(height, stride, stride * height, const_cast<BYTE*>(rows.data()))) ||
      FAILED(frame->Commit()) || FAILED(encoder->Commit()) ||
      FAILED(stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_END, &size)) ||
      FAILED(::GetHGlobalFromStream(stream.Get(), &memory))) {
    return {};
  }
  const auto* data = static_cast<const std::uint8_t*>(::GlobalLock(memory));
  std::vector<std::uint8_t> file(data, data + size.QuadPart);
  ::GlobalUnlock(memory);
  return file;
}

// The system's decoder alone, on the route our codec takes: a decoder on the bytes in memory
// and every row of its first frame copied out as stored, a band at a time.
void DecodeAlone(IWICImagingFactory& factory, const std::vector<std::uint8_t>& file) {
  ComPtr<IWICStream> stream;
  ComPtr<IWICBitmapDecoder> decoder;
  ComPtr<IWICBitmapFrameDecode> frame;
  UINT width = 0;
  UINT height = 0;
  if (FAILED(factory.CreateStream(&stream)) ||
      FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(file.data()),
                                          static_cast<DWORD>(file.size()))) ||
      FAILED(factory.CreateDecoderFromStream(stream.Get(), nullptr, WICDecodeMetadataCacheOnDemand,
                                             &decoder)) ||
      FAILED(decoder->GetFrame(0, &frame)) || FAILED(frame->GetSize(&width, &height))) {
    std::printf("the system's decoder refused the file\n");
    return;
  }
  const UINT stride = width * 3;
  const UINT band = 256;
  std::vector<BYTE> rows(std::size_t{stride} * band);
  for (UINT y = 0; y < height; y += band) {
    const UINT count = std::min(band, height - y);
    const WICRect rect{0, static_cast<INT>(y), static_cast<INT>(width), static_cast<INT>(count)};
    frame->CopyPixels(&rect, stride, stride * count, rows.data());
  }
}

// Takes the rows a codec hands over and keeps nothing of them.
class CDiscardedRows : public IPictureRows {
 public:
  void Begin(int, int) override {}
  void Row(int, const COLORREF* colours) override { m_last = colours[0]; }

 private:
  COLORREF m_last = 0;
};

void Measure(IWICImagingFactory& factory, const char* name, const std::vector<std::uint8_t>& file) {
  CWin32PictureCodec codec;
  const double alone = MedianMs([&] { DecodeAlone(factory, file); });
  CDiscardedRows discarded;
  const double codecOnly =
      MedianMs([&] { codec.Decode(file, CDecodeRequest{MAX_IMPORT_PIXELS * 4}, discarded); });
  std::printf("Win32 (Wine) %s: the codec alone, its rows discarded, %.0f ms (%+.0f %%)\n", name,
              codecOnly, (codecOnly - alone) / alone * 100);
  for (bool fit : {false, true}) {
    const CPictureRequest request{MAX_IMPORT_PIXELS, FIELD_WIDTH, FIELD_HEIGHT, fit};
    bool ok = true;
    const double ours = MedianMs([&] { ok = DecodePicture(file, request, codec).ok && ok; });
    const double extra = (ours - alone) / alone;
    std::printf(
        "headline: Win32 (Wine) %s %s: %.0f ms, the system's decoder alone %.0f ms, ours %+.0f %% "
        "(goal at most %+.0f %%: %s)%s\n",
        name, fit ? "fitted" : "clipped", ours, alone, extra * 100, GOAL_EXTRA * 100,
        extra <= GOAL_EXTRA ? "met" : "NOT met", ok ? "" : " (the load failed)");
  }
}

}  // namespace

int main() {
  const CComApartment apartment;
  ComPtr<IWICImagingFactory> factory;
  if (FAILED(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                IID_PPV_ARGS(&factory)))) {
    std::printf("no imaging factory\n");
    return 1;
  }
  const std::vector<std::uint8_t> jpeg =
      Encoded(*factory.Get(), GUID_ContainerFormatJpeg, 6000, 4000);
  const std::vector<std::uint8_t> png =
      Encoded(*factory.Get(), GUID_ContainerFormatPng, 4096, 4096);
  std::printf("a 6000 x 4000 JPEG of %zu bytes, a 4096 x 4096 PNG of %zu bytes\n", jpeg.size(),
              png.size());
  Measure(*factory.Get(), "24-megapixel JPEG", jpeg);
  Measure(*factory.Get(), "4096 x 4096 PNG", png);
  return 0;
}
