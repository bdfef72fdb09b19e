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

// The width and height a BMP file's headers claim, read before the system decodes anything.
bool ClaimedSize(HANDLE file, std::int64_t& width, std::int64_t& height) {
  std::uint8_t head[26] = {};
  DWORD got = 0;
  if (!::ReadFile(file, head, sizeof head, &got, nullptr) || got < 18) return false;
  if (head[0] != 'B' || head[1] != 'M') return false;
  const std::uint32_t headerSize = Le32(head + 14);
  if (headerSize == 12 && got >= 22) {
    width = Le16(head + 18);
    height = Le16(head + 20);
    return true;
  }
  if (headerSize >= 16 && got >= 26) {
    width = static_cast<std::int32_t>(Le32(head + 18));
    height = static_cast<std::int32_t>(Le32(head + 22));
    if (width < 0) width = -width;
    if (height < 0) height = -height;
    return true;
  }
  return false;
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
  std::int64_t width = 0, height = 0;
  const bool sized = ClaimedSize(file, width, height);
  ::CloseHandle(file);
  if (!sized) return Failure("it is not a BMP file");
  // The pixel limit holds before the system decodes or allocates anything.
  if (width * height > maxPixels) return Failure(PictureTooLargeReason(width, height, maxPixels));

  HANDLE loaded = ::LoadImageW(nullptr, name.c_str(), IMAGE_BITMAP, 0, 0,
                               LR_LOADFROMFILE | LR_CREATEDIBSECTION);
  if (loaded == nullptr) return Failure("the system cannot read it as a bitmap");
  HBITMAP bitmap = static_cast<HBITMAP>(loaded);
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
