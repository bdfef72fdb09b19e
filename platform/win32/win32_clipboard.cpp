// The window's clipboard on the system's: a paste takes the registered "PNG" format first, then
// the other registered picture formats, then a device-independent bitmap (made a BMP file by
// putting a file header before it), then files as Explorer copies them, then text; a copy puts
// the cells as a 24-bit device-independent bitmap and, where the platform's codec writes one,
// as a PNG file in the registered "PNG" format too.
#include <algorithm>
#include <cstring>
#include <utility>
#include <variant>

#include "picture/bmp_encoder.h"
#include "platform/platform.h"
#include "platform/win32/win32_dialog_window.h"

namespace {

constexpr std::size_t FILE_HEADER_BYTES = 14;
// Another program may hold the clipboard open for a moment; it is asked again this often,
// this far apart, before the clipboard counts as unreadable.
constexpr int OPEN_ATTEMPTS = 20;
constexpr DWORD OPEN_RETRY_MS = 10;

// Holds the clipboard open for the life of the object.
class CClipboardOpen {
 public:
  explicit CClipboardOpen(HWND owner) {
    for (int attempt = 0; attempt < OPEN_ATTEMPTS && !m_open; ++attempt) {
      m_open = ::OpenClipboard(owner) != FALSE;
      if (!m_open) ::Sleep(OPEN_RETRY_MS);
    }
  }
  ~CClipboardOpen() {
    if (m_open) ::CloseClipboard();
  }
  CClipboardOpen(const CClipboardOpen&) = delete;
  CClipboardOpen& operator=(const CClipboardOpen&) = delete;
  bool IsOpen() const { return m_open; }

 private:
  bool m_open = false;
};

// The bytes of a clipboard format's memory, or nothing when it holds none.
struct CGlobalBytes {
  HGLOBAL memory = nullptr;
  std::size_t size = 0;
};

CGlobalBytes GlobalBytes(UINT format) {
  const HGLOBAL memory = ::GetClipboardData(format);
  if (memory == nullptr) return {};
  return CGlobalBytes{memory, ::GlobalSize(memory)};
}

// Copies the format's bytes into the content as a picture of this format, the size first, and
// the bytes only when the size is within the limit; a header before them may be given.
bool TakePicture(CClipboardContent& held, UINT clipboardFormat, const char* format,
                 std::int64_t maxBytes, std::vector<std::uint8_t> header = {}) {
  const CGlobalBytes data = GlobalBytes(clipboardFormat);
  if (data.memory == nullptr || data.size == 0) return false;
  held.kind = CClipboardContent::Kind::Picture;
  held.format = format;
  held.size = static_cast<std::int64_t>(header.size() + data.size);
  if (held.size > maxBytes) return true;
  const void* bytes = ::GlobalLock(data.memory);
  if (bytes == nullptr) {
    held = CClipboardContent{};
    return false;
  }
  held.bytes = std::move(header);
  const auto* first = static_cast<const std::uint8_t*>(bytes);
  held.bytes.insert(held.bytes.end(), first, first + data.size);
  ::GlobalUnlock(data.memory);
  return true;
}

void Put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) out[at + k] = static_cast<std::uint8_t>(v >> (8 * k));
}

// The file header a device-independent bitmap needs to be a BMP file: the bits follow the
// information header, the colour masks where that header is the short one and does not hold
// them, and the colour table.
std::vector<std::uint8_t> BmpFileHeaderFor(UINT clipboardFormat) {
  const CGlobalBytes data = GlobalBytes(clipboardFormat);
  if (data.memory == nullptr || data.size < sizeof(BITMAPINFOHEADER)) return {};
  const auto* info = static_cast<const BITMAPINFOHEADER*>(::GlobalLock(data.memory));
  if (info == nullptr) return {};
  const BITMAPINFOHEADER header = *info;
  ::GlobalUnlock(data.memory);
  std::size_t masks = 0;
  if (header.biSize == sizeof(BITMAPINFOHEADER)) {
    if (header.biCompression == BI_BITFIELDS) masks = 12;
    if (header.biCompression == 6 /* BI_ALPHABITFIELDS */) masks = 16;
  }
  std::size_t colours = header.biClrUsed;
  if (colours == 0 && header.biBitCount <= 8) colours = std::size_t{1} << header.biBitCount;
  const std::size_t bits = FILE_HEADER_BYTES + header.biSize + masks + colours * 4;
  std::vector<std::uint8_t> file(FILE_HEADER_BYTES, 0);
  file[0] = 'B';
  file[1] = 'M';
  Put32(file, 2, static_cast<std::uint32_t>(FILE_HEADER_BYTES + data.size));
  Put32(file, 10, static_cast<std::uint32_t>(bits));
  return file;
}

// The bitmap as the program that put it there gave it, with its own header (the short one or
// the fifth version, with transparency): the system makes each of the two from the other, and
// lists what it made after what it was given.
bool TakeBitmap(CClipboardContent& held, std::int64_t maxBytes) {
  for (UINT format = ::EnumClipboardFormats(0); format != 0;
       format = ::EnumClipboardFormats(format)) {
    if (format != CF_DIB && format != CF_DIBV5) continue;
    std::vector<std::uint8_t> header = BmpFileHeaderFor(format);
    return !header.empty() && TakePicture(held, format, "BMP", maxBytes, std::move(header));
  }
  return false;
}

bool TakeFiles(CClipboardContent& held) {
  // The clipboard's memory of this format is the drop handle itself.
  const auto drop = static_cast<HDROP>(::GetClipboardData(CF_HDROP));
  if (drop == nullptr) return false;
  const UINT count = ::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT k = 0; k < count; ++k) {
    std::wstring name(::DragQueryFileW(drop, k, nullptr, 0) + 1, L'\0');
    const UINT length = ::DragQueryFileW(drop, k, name.data(), static_cast<UINT>(name.size()));
    held.files.push_back(CDroppedItem{true, win32::Narrow(name.c_str(), static_cast<int>(length))});
  }
  if (held.files.empty()) return false;
  held.kind = CClipboardContent::Kind::Files;
  return true;
}

bool TakeText(CClipboardContent& held) {
  const HGLOBAL memory = ::GetClipboardData(CF_UNICODETEXT);
  if (memory == nullptr) return false;
  const auto* text = static_cast<const wchar_t*>(::GlobalLock(memory));
  if (text == nullptr) return false;
  const std::size_t units = ::GlobalSize(memory) / sizeof(wchar_t);
  held.kind = CClipboardContent::Kind::Text;
  held.text = win32::Narrow(text, static_cast<int>(std::find(text, text + units, L'\0') - text));
  ::GlobalUnlock(memory);
  return true;
}

// The bytes in movable global memory, as the clipboard takes them; null when there is none.
HGLOBAL GlobalCopy(const std::uint8_t* bytes, std::size_t size) {
  const HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, size);
  if (memory == nullptr) return nullptr;
  void* to = ::GlobalLock(memory);
  if (to == nullptr) {
    ::GlobalFree(memory);
    return nullptr;
  }
  std::memcpy(to, bytes, size);
  ::GlobalUnlock(memory);
  return memory;
}

// Hands the bytes to the clipboard in this format; the clipboard owns them once it took them.
bool PutBytes(UINT format, const std::uint8_t* bytes, std::size_t size) {
  const HGLOBAL memory = GlobalCopy(bytes, size);
  if (memory == nullptr) return false;
  if (::SetClipboardData(format, memory) != nullptr) return true;
  ::GlobalFree(memory);
  return false;
}

std::string LastErrorReason() {
  const std::string reason = win32::SystemMessage(::GetLastError());
  return reason.empty() ? std::string("the system refused it") : reason;
}

}  // namespace

CClipboardContent CWin32DialogWindow::ReadClipboard(std::int64_t maxBytes) {
  static const std::pair<UINT, const char*> REGISTERED[] = {
      {::RegisterClipboardFormatW(L"PNG"), "PNG"},
      {::RegisterClipboardFormatW(L"JFIF"), "JPEG"},
      {::RegisterClipboardFormatW(L"GIF"), "GIF"},
  };
  CClipboardContent held;
  const CClipboardOpen open(m_hwnd);
  if (!open.IsOpen()) return held;
  for (const auto& [format, name] : REGISTERED) {
    if (format != 0 && ::IsClipboardFormatAvailable(format) &&
        TakePicture(held, format, name, maxBytes))
      return held;
  }
  if (TakeBitmap(held, maxBytes)) return held;
  if (::IsClipboardFormatAvailable(CF_HDROP) && TakeFiles(held)) return held;
  if (::IsClipboardFormatAvailable(CF_UNICODETEXT)) TakeText(held);
  return held;
}

// The bitmap is the BMP file's information header and rows, 24 bits a pixel from the bottom up,
// without the file header.
std::optional<std::string> CWin32DialogWindow::PutPictureOnClipboard(const CLoadedImage& picture) {
  const std::vector<std::uint8_t> bmp = EncodeBmp24(picture);
  auto png = GetPlatform()->PictureCodec().EncodePng(picture);
  const CClipboardOpen open(m_hwnd);
  if (!open.IsOpen() || !::EmptyClipboard()) return LastErrorReason();
  if (!PutBytes(CF_DIB, bmp.data() + FILE_HEADER_BYTES, bmp.size() - FILE_HEADER_BYTES))
    return LastErrorReason();
  if (const auto* bytes = std::get_if<std::vector<std::uint8_t>>(&png)) {
    PutBytes(::RegisterClipboardFormatW(L"PNG"), bytes->data(), bytes->size());
  }
  return std::nullopt;
}
