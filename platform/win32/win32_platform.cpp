// The platform services on Win32: modal runs, worker threads and BMP reading.
#include "platform/win32/win32_platform.h"

#include <cassert>
#include <cstring>

#include "platform/bmp_decoder.h"
#include "platform/dialog.h"
#include "platform/resource_lookup.h"
#include "platform/win32/win32_api.h"
#include "platform/win32/win32_dialog_window.h"

namespace {

std::uint32_t Le32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
         (std::uint32_t{p[3]} << 24);
}
std::uint16_t Le16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// What a BMP file's headers claim, read before the system decodes anything.
struct ClaimedLayout {
  std::int64_t width = 0;
  std::int64_t height = 0;
  // A negative height in a Windows header stores the rows from the top.
  bool topDown = false;
  int bits = 0;
  std::uint32_t compression = 0;
  std::uint32_t offset = 0;
  std::int64_t fileSize = 0;
};

bool ReadClaims(HANDLE file, ClaimedLayout& claims) {
  std::uint8_t head[34] = {};
  DWORD got = 0;
  if (!::ReadFile(file, head, sizeof head, &got, nullptr) || got < 18) return false;
  if (head[0] != 'B' || head[1] != 'M') return false;
  LARGE_INTEGER size{};
  ::GetFileSizeEx(file, &size);
  claims.fileSize = size.QuadPart;
  claims.offset = Le32(head + 10);
  const std::uint32_t headerSize = Le32(head + 14);
  if (headerSize == 12 && got >= 26) {
    claims.width = Le16(head + 18);
    claims.height = Le16(head + 20);
    claims.bits = Le16(head + 24);
    return true;
  }
  if (headerSize >= 16 && got >= 26) {
    claims.width = static_cast<std::int32_t>(Le32(head + 18));
    claims.height = static_cast<std::int32_t>(Le32(head + 22));
    claims.topDown = claims.height < 0;
    if (claims.width < 0) claims.width = -claims.width;
    if (claims.height < 0) claims.height = -claims.height;
    if (got >= 30) claims.bits = Le16(head + 28);
    if (headerSize >= 20 && got >= 34) claims.compression = Le32(head + 30);
    return true;
  }
  return false;
}

// An uncompressed picture needs all its rows in the file. The system's loader reads a file cut
// short as if the rest were there, so the layer refuses it first, as the program's own reader
// does.
bool EndsEarly(const ClaimedLayout& c) {
  constexpr std::uint32_t UNCOMPRESSED = 0, MASKS = 3;
  if (c.compression != UNCOMPRESSED && c.compression != MASKS) return false;
  if (c.bits != 1 && c.bits != 4 && c.bits != 8 && c.bits != 16 && c.bits != 24 && c.bits != 32) {
    return false;
  }
  const std::int64_t stride = (c.width * c.bits + 31) / 32 * 4;
  return c.offset + stride * c.height > c.fileSize;
}

// The system's loader reads a file that stores its rows from the top as a picture of black
// (Wine 8 does), so such a file is handed to the system's DIB conversion from memory instead:
// SetDIBits reads every uncompressed layout, palette and mask the header describes, in either
// row order. Only uncompressed and mask layouts may be stored from the top.
HBITMAP LoadTopDown(const std::wstring& name, int width, int height, std::string& error) {
  HANDLE file = ::CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    error = "it cannot be opened";
    return nullptr;
  }
  LARGE_INTEGER size{};
  ::GetFileSizeEx(file, &size);
  std::vector<std::uint8_t> bytes(54);
  DWORD got = 0;
  ::ReadFile(file, bytes.data(), 54, &got, nullptr);
  const std::uint32_t offset = got >= 54 ? Le32(bytes.data() + 10) : 0;
  const int bits = got >= 54 ? Le16(bytes.data() + 28) : 0;
  const std::int64_t stride = ((static_cast<std::int64_t>(width) * bits + 31) / 32) * 4;
  const std::int64_t needed = offset + stride * height;
  if (offset < 54 || bits == 0 || needed > size.QuadPart) {
    ::CloseHandle(file);
    error = "the file ends before its picture does";
    return nullptr;
  }
  bytes.resize(static_cast<std::size_t>(needed));
  ::ReadFile(file, bytes.data() + 54, static_cast<DWORD>(needed - 54), &got, nullptr);
  ::CloseHandle(file);
  // The header with its palette or masks, on a boundary of its own.
  std::vector<std::uint32_t> header((offset - 14 + 3) / 4);
  std::memcpy(header.data(), bytes.data() + 14, offset - 14);

  BITMAPINFO want{};
  want.bmiHeader.biSize = sizeof want.bmiHeader;
  want.bmiHeader.biWidth = width;
  want.bmiHeader.biHeight = -height;
  want.bmiHeader.biPlanes = 1;
  want.bmiHeader.biBitCount = 32;
  want.bmiHeader.biCompression = BI_RGB;
  HDC screen = ::GetDC(nullptr);
  void* pixels = nullptr;
  HBITMAP section = ::CreateDIBSection(screen, &want, DIB_RGB_COLORS, &pixels, nullptr, 0);
  const int rows =
      section == nullptr
          ? 0
          : ::SetDIBits(screen, section, 0, static_cast<UINT>(height), bytes.data() + offset,
                        reinterpret_cast<const BITMAPINFO*>(header.data()), DIB_RGB_COLORS);
  ::ReleaseDC(nullptr, screen);
  if (rows != height) {
    if (section != nullptr) ::DeleteObject(section);
    error = "the system cannot read it as a bitmap";
    return nullptr;
  }
  return section;
}

std::string SystemMessage(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD n = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string message = n > 0 ? win32::Narrow(text, static_cast<int>(n)) : std::string();
  ::LocalFree(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                              message.back() == '.' || message.back() == ' ')) {
    message.pop_back();
  }
  return message.empty() ? "it cannot be opened" : message;
}

CImageLoadResult Failure(std::string reason) {
  CImageLoadResult result;
  result.error = std::move(reason);
  return result;
}

}  // namespace

CWin32Platform::CWin32Platform() {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
  ::InitCommonControlsEx(&controls);
  SetPlatform(this);
}

CWin32Platform::~CWin32Platform() {
  ReapFinished(true);
  if (GetPlatform() == this) SetPlatform(nullptr);
}

INT_PTR CWin32Platform::RunModal(CDialog& dialog) {
  const DialogTemplate* layout = FindDialogResource(dialog.TemplateId());
  assert(layout != nullptr && "dialog without a layout");
  if (layout == nullptr) return -1;
  HWND owner = m_open.empty() ? nullptr : m_open.back()->Hwnd();
  CWin32DialogWindow window(dialog, *layout);
  m_open.push_back(&window);
  window.SetJobQuery([this, &window] { return RunningWorkers(&window) > 0; });
  if (m_observer) window.SetInitObserver(m_observer);
  const INT_PTR result = window.Run(owner);
  // The window ended only once its jobs had finished; join them.
  ReapFinished(false);
  dialog.AttachBackend(nullptr);
  m_open.pop_back();
  return result;
}

unsigned __stdcall CWin32Platform::ThreadMain(void* param) {
  auto* worker = static_cast<Worker*>(param);
  if (worker->priority > 0) {
    ::SetThreadPriority(::GetCurrentThread(), THREAD_PRIORITY_HIGHEST - 1);
  }
  worker->proc(worker->param);
  worker->done.store(true, std::memory_order_release);
  return 0;
}

bool CWin32Platform::BeginThread(AFX_THREADPROC proc, void* param, int priority) {
  ReapFinished(false);
  CWin32DialogWindow* owner = m_open.empty() ? nullptr : m_open.back();
  Worker* worker = nullptr;
  {
    std::scoped_lock lock(m_mutex);
    worker = &m_workers.emplace_back();
    worker->proc = proc;
    worker->param = param;
    worker->priority = priority;
    worker->owner = owner;
    // The thread starts suspended, so that it is in the list before it can finish.
    const std::uintptr_t handle =
        ::_beginthreadex(nullptr, 0, ThreadMain, worker, CREATE_SUSPENDED, nullptr);
    if (handle == 0) {
      m_workers.pop_back();
      return false;
    }
    worker->thread = reinterpret_cast<void*>(handle);
  }
  ::ResumeThread(static_cast<HANDLE>(worker->thread));
  if (owner != nullptr) owner->StartPump();
  return true;
}

int CWin32Platform::RunningWorkers(const CWin32DialogWindow* owner) {
  std::scoped_lock lock(m_mutex);
  int running = 0;
  for (const Worker& w : m_workers) {
    running += w.owner == owner && !w.done.load(std::memory_order_acquire);
  }
  return running;
}

void CWin32Platform::ReapFinished(bool wait) {
  std::scoped_lock lock(m_mutex);
  for (auto it = m_workers.begin(); it != m_workers.end();) {
    if (wait || it->done.load(std::memory_order_acquire)) {
      ::WaitForSingleObject(static_cast<HANDLE>(it->thread), INFINITE);
      ::CloseHandle(static_cast<HANDLE>(it->thread));
      it = m_workers.erase(it);
    } else {
      ++it;
    }
  }
}

CImageLoadResult CWin32Platform::LoadBitmapFile(const std::string& path, std::int64_t maxPixels) {
  const std::wstring name = win32::Widen(path);
  const DWORD attributes = ::GetFileAttributesW(name.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return Failure("there is no such file");
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return Failure("it is not a file");
  HANDLE file = ::CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return Failure(SystemMessage(::GetLastError()));
  ClaimedLayout claims;
  const bool sized = ReadClaims(file, claims);
  ::CloseHandle(file);
  if (!sized) return Failure("it is not a BMP file");
  const std::int64_t width = claims.width, height = claims.height;
  const bool topDown = claims.topDown;
  // The pixel limit holds before the system decodes or allocates anything.
  if (width * height > maxPixels) return Failure(PictureTooLargeReason(width, height, maxPixels));
  if (EndsEarly(claims)) return Failure("the file ends before its picture does");

  HBITMAP bitmap = nullptr;
  if (topDown) {
    std::string error;
    bitmap = LoadTopDown(name, static_cast<int>(width), static_cast<int>(height), error);
    if (bitmap == nullptr) return Failure(error);
  } else {
    bitmap = static_cast<HBITMAP>(::LoadImageW(nullptr, name.c_str(), IMAGE_BITMAP, 0, 0,
                                               LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    if (bitmap == nullptr) return Failure("the system cannot read it as a bitmap");
  }
  BITMAP info{};
  ::GetObjectW(bitmap, sizeof info, &info);
  CImageLoadResult result;
  result.image.width = info.bmWidth;
  result.image.height = info.bmHeight;
  if (static_cast<std::int64_t>(info.bmWidth) * info.bmHeight > maxPixels) {
    ::DeleteObject(bitmap);
    return Failure(PictureTooLargeReason(info.bmWidth, info.bmHeight, maxPixels));
  }
  std::vector<std::uint32_t> bgrx(static_cast<std::size_t>(info.bmWidth) * info.bmHeight);
  BITMAPINFO want{};
  want.bmiHeader.biSize = sizeof want.bmiHeader;
  want.bmiHeader.biWidth = info.bmWidth;
  want.bmiHeader.biHeight = -info.bmHeight;
  want.bmiHeader.biPlanes = 1;
  want.bmiHeader.biBitCount = 32;
  want.bmiHeader.biCompression = BI_RGB;
  HDC screen = ::GetDC(nullptr);
  const int rows = ::GetDIBits(screen, bitmap, 0, static_cast<UINT>(info.bmHeight), bgrx.data(),
                               &want, DIB_RGB_COLORS);
  ::ReleaseDC(nullptr, screen);
  ::DeleteObject(bitmap);
  if (rows != info.bmHeight) return Failure("the system cannot read its pixels");
  result.image.pixels.resize(bgrx.size());
  for (std::size_t i = 0; i < bgrx.size(); ++i) {
    const std::uint32_t c = bgrx[i];
    result.image.pixels[i] = ((c >> 16) & 0xFF) | (c & 0xFF00) | ((c & 0xFF) << 16);
  }
  result.ok = true;
  return result;
}

void CWin32Platform::ShowHelp(const std::string& appName) {
  HWND owner = m_open.empty() ? nullptr : m_open.back()->Hwnd();
  const std::wstring name = win32::Widen(appName);
  const std::wstring text = L"No help is available for " + name + L".";
  ::MessageBoxW(owner, text.c_str(), name.c_str(), MB_OK | MB_ICONINFORMATION);
}
