// The clipboard of the window tests on Win32: set and read through the clipboard API, as
// another program would, owned by a hidden window of the test's own (a clipboard emptied
// without an owner takes no data), with a picture as a device-independent bitmap or in the
// registered "PNG" format and files as a DROPFILES block.
#include "platform/win32/win32_api.h"

#include <cstring>

#include "picture/bmp_decoder.h"
#include "tests/win32/win32_test_clipboard.h"
#include "tests/window/clipboard_driver.h"

namespace {

constexpr std::size_t FILE_HEADER_BYTES = 14;

HWND Owner() {
  static const HWND owner = ::CreateWindowExW(0, L"STATIC", L"clipboard owner", 0, 0, 0, 0, 0,
                                              HWND_MESSAGE, nullptr, nullptr, nullptr);
  return owner;
}

// Holds the clipboard open, waiting a little for another holder, and closes it at the end.
struct Opened {
  bool open = false;
  Opened() {
    for (int attempt = 0; attempt < 50 && !open; ++attempt) {
      open = ::OpenClipboard(Owner()) != FALSE;
      if (!open) ::Sleep(10);
    }
  }
  ~Opened() {
    if (open) ::CloseClipboard();
  }
};

void Put(UINT format, const void* bytes, std::size_t size) {
  const HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, size);
  std::memcpy(::GlobalLock(memory), bytes, size);
  ::GlobalUnlock(memory);
  if (::SetClipboardData(format, memory) == nullptr) ::GlobalFree(memory);
}

// The system's DROPFILES header, whose header file the window's headers do not take in: where
// the names start, the drop point, whether it was outside the client area, and wide names.
struct DropFilesHeader {
  DWORD pFiles;
  POINT pt;
  BOOL fNC;
  BOOL fWide;
};
static_assert(sizeof(DropFilesHeader) == 20);

void Put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) out[at + k] = static_cast<std::uint8_t>(v >> (8 * k));
}

}  // namespace

void ReplaceClipboardData(UINT format, const void* bytes, std::size_t size) {
  const Opened opened;
  ::EmptyClipboard();
  Put(format, bytes, size);
}

std::vector<std::uint8_t> ClipboardData(UINT format) {
  const Opened opened;
  const HGLOBAL memory = ::GetClipboardData(format);
  if (memory == nullptr) return {};
  const auto* first = static_cast<const std::uint8_t*>(::GlobalLock(memory));
  std::vector<std::uint8_t> bytes(first, first + ::GlobalSize(memory));
  ::GlobalUnlock(memory);
  return bytes;
}

void OfferPictureOnClipboard(OfferedPicture type, const std::vector<std::uint8_t>& file) {
  if (type == OfferedPicture::Png) {
    ReplaceClipboardData(::RegisterClipboardFormatW(L"PNG"), file.data(), file.size());
  } else {
    ReplaceClipboardData(CF_DIB, file.data() + FILE_HEADER_BYTES, file.size() - FILE_HEADER_BYTES);
  }
}

void OfferTextOnClipboard(const std::string& text) {
  const std::wstring wide = win32::Widen(text);
  ReplaceClipboardData(CF_UNICODETEXT, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
}

void OfferFilesOnClipboard(const std::vector<std::string>& paths) {
  std::wstring names;
  for (const std::string& path : paths) names.append(win32::Widen(path)).push_back(L'\0');
  names.push_back(L'\0');
  std::vector<std::uint8_t> block(sizeof(DropFilesHeader) + names.size() * sizeof(wchar_t), 0);
  DropFilesHeader header{};
  header.pFiles = sizeof(DropFilesHeader);
  header.fWide = TRUE;
  std::memcpy(block.data(), &header, sizeof header);
  std::memcpy(block.data() + sizeof header, names.data(), names.size() * sizeof(wchar_t));
  ReplaceClipboardData(CF_HDROP, block.data(), block.size());
}

void EmptyTheClipboard() {
  const Opened opened;
  ::EmptyClipboard();
}

std::string ClipboardText() {
  const std::vector<std::uint8_t> bytes = ClipboardData(CF_UNICODETEXT);
  std::wstring text(bytes.size() / sizeof(wchar_t), L'\0');
  std::memcpy(text.data(), bytes.data(), text.size() * sizeof(wchar_t));
  return win32::Narrow(text.c_str());
}

// Read as the test's own BMP file: a 24-bit bitmap's rows follow its 40-byte header.
std::optional<CLoadedImage> ClipboardBitmap() {
  const std::vector<std::uint8_t> dib = ClipboardData(CF_DIB);
  if (dib.size() < sizeof(BITMAPINFOHEADER)) return std::nullopt;
  std::vector<std::uint8_t> file(FILE_HEADER_BYTES, 0);
  file[0] = 'B';
  file[1] = 'M';
  Put32(file, 2, static_cast<std::uint32_t>(FILE_HEADER_BYTES + dib.size()));
  Put32(file, 10, static_cast<std::uint32_t>(FILE_HEADER_BYTES + sizeof(BITMAPINFOHEADER)));
  file.insert(file.end(), dib.begin(), dib.end());
  CImageLoadResult read = DecodeBmp(file, std::int64_t{1} << 24);
  if (!read.ok) return std::nullopt;
  return std::move(read.image);
}
