// win32_picture_bench FOLDER: the pictures the Linux picture benchmark left in FOLDER loaded on
// the Win32 layer as the window loads them, through DecodePicture and CWin32PictureCodec, each
// beside the Windows Imaging Component alone on the same bytes (a decoder on the bytes in
// memory and one CopyPixels of the whole picture in its own pixel format, reduced first to the
// codec's own size when the codec reduces it while decoding); then the peak working set of the
// largest loads from a file, each in a process of its own.
#include "platform/win32/win32_api.h"

// The imaging headers bring the system's COLORREF and HICON once more, renamed as
// win32_api.h renames them.
#define COLORREF WIN_COLORREF
#define HICON WIN_HICON
#include <psapi.h>
#include <wincodec.h>
#include <wrl/client.h>
#undef COLORREF
#undef HICON

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "bench/picture_load_figures.h"
#include "picture/picture_file.h"
#include "platform/win32/win32_picture_codec.h"

namespace {

using Microsoft::WRL::ComPtr;

constexpr double GOAL_FITTED_JPEG_MS = 1000;
constexpr const char* LAYER = "Win32 (Wine)";

// The imaging factory of the decoder-alone loads, made once, outside every timed load.
ComPtr<IWICImagingFactory> g_factory;

// The bits a pixel of source takes in its own format, or 0 when WIC does not say.
UINT BitsPerPixel(IWICBitmapSource* source) {
  WICPixelFormatGUID format{};
  ComPtr<IWICComponentInfo> info;
  ComPtr<IWICPixelFormatInfo> formatInfo;
  UINT bits = 0;
  if (FAILED(source->GetPixelFormat(&format)) ||
      FAILED(g_factory->CreateComponentInfo(format, &info)) || FAILED(info.As(&formatInfo)) ||
      FAILED(formatInfo->GetBitsPerPixel(&bits))) {
    return 0;
  }
  return bits;
}

// The picture decoded from bytes and copied whole in the decoder's own pixel format, as the
// codec reads it; reduced to width x height by WIC's scaler first when scaled is set (on
// Windows the scaler asks a decoder that can reduce while it decodes to do so). No format
// converter: the codec converts the decoder's own formats itself, and Wine's converter alone
// costs about a fifth of a JPEG's decoding, which would hide as much of our own time.
bool DecodeAlone(std::span<const std::uint8_t> bytes, bool scaled, int width, int height) {
  ComPtr<IWICStream> stream;
  ComPtr<IWICBitmapDecoder> decoder;
  ComPtr<IWICBitmapFrameDecode> frame;
  if (FAILED(g_factory->CreateStream(&stream)) ||
      FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(bytes.data()),
                                          static_cast<DWORD>(bytes.size()))) ||
      FAILED(g_factory->CreateDecoderFromStream(stream.Get(), nullptr,
                                                WICDecodeMetadataCacheOnDemand, &decoder)) ||
      FAILED(decoder->GetFrame(0, &frame))) {
    return false;
  }
  ComPtr<IWICBitmapSource> source = frame;
  if (scaled) {
    ComPtr<IWICBitmapScaler> scaler;
    if (FAILED(g_factory->CreateBitmapScaler(&scaler)) ||
        FAILED(scaler->Initialize(frame.Get(), static_cast<UINT>(width), static_cast<UINT>(height),
                                  WICBitmapInterpolationModeFant))) {
      return false;
    }
    source = scaler;
  }
  UINT w = 0;
  UINT h = 0;
  const UINT bits = BitsPerPixel(source.Get());
  if (FAILED(source->GetSize(&w, &h)) || bits == 0) return false;
  const UINT stride = (w * bits + 31) / 32 * 4;
  std::vector<BYTE> pixels(static_cast<std::size_t>(stride) * h);
  return SUCCEEDED(
      source->CopyPixels(nullptr, stride, static_cast<UINT>(pixels.size()), pixels.data()));
}

PROCESS_MEMORY_COUNTERS Counters() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  ::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters);
  return counters;
}

std::wstring Widen(const std::string& text) {
  return std::wstring(text.begin(), text.end());
}

// The folder as Windows names it: a Linux path is reached through Wine's drive Z:.
std::string WindowsFolder(const char* folder) {
  std::string path = folder;
  if (!path.empty() && path[0] == '/') path = "Z:" + path;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  if (!path.empty() && path.back() != '\\') path += '\\';
  return path;
}

CMemoryFigures MeasureInChild(const std::string& folder, const CMemoryCase& c) {
  const std::string result = folder + "memory-result-win32.txt";
  ::DeleteFileW(Widen(result).c_str());
  wchar_t self[MAX_PATH];
  ::GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring line = L"\"" + std::wstring(self) + L"\" --load-for-memory \"" +
                      Widen(folder + c.file) + L"\" " + (c.fit ? L"fit" : L"clip") + L" \"" +
                      Widen(result) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(self, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
    return {};
  }
  ::WaitForSingleObject(process.hProcess, INFINITE);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  return ReadMemoryResult(result);
}

std::vector<std::uint8_t> ReadOrEnd(const std::string& path) {
  CPictureFileBytes file = ReadPictureFileBytes(path, SystemFileSystem());
  if (!file.ok) {
    std::printf(
        "win32_picture_bench: %s cannot be read (%s); the Linux picture benchmark "
        "writes it\n",
        path.c_str(), file.error.c_str());
    std::exit(0);
  }
  return std::move(file.bytes);
}

}  // namespace

int main(int argc, char** argv) {
  ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  CWin32PictureCodec codec;
  if (argc == 5 && std::strcmp(argv[1], "--load-for-memory") == 0) {
    LoadForMemory(
        argv[2], std::strcmp(argv[3], "fit") == 0, argv[4], SystemFileSystem(), codec,
        [] { return static_cast<std::uint64_t>(Counters().WorkingSetSize); },
        [] { return static_cast<std::uint64_t>(Counters().PeakWorkingSetSize); });
    return 0;
  }
  if (argc != 2) {
    std::printf("usage: win32_picture_bench FOLDER (the pictures of the Linux picture bench)\n");
    return 2;
  }
  if (FAILED(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                IID_PPV_ARGS(&g_factory)))) {
    std::printf("win32_picture_bench: no imaging factory\n");
    return 1;
  }
  const std::string folder = WindowsFolder(argv[1]);
  std::printf(
      "win32_picture_bench: pictures loaded through DecodePicture on the Windows Imaging "
      "Component, beside WIC alone\n\n");
  const std::vector<std::uint8_t> jpeg = ReadOrEnd(folder + JPEG_24MP_FILE);
  const std::vector<std::uint8_t> png = ReadOrEnd(folder + PNG_4096_FILE);
  RunLoads(LAYER, jpeg, png, GOAL_FITTED_JPEG_MS, codec, DecodeAlone);
  RunMemory(LAYER, [&folder](const CMemoryCase& c) { return MeasureInChild(folder, c); });
  g_factory.Reset();
  ::CoUninitialize();
  return 0;
}
