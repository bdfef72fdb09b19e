// The platform services on Win32: modal runs, worker threads and BMP reading.
#include "platform/win32/win32_platform.h"

#include "platform/picture_file.h"
#include "platform/win32/win32_api.h"

namespace {

// The system's own words for an error, without the full stop that ends them; empty when it has
// none.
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
  return message;
}

// Whether the system takes a path for a device or a pipe: it names CON, NUL, COM1 and the rest,
// also with a folder or an extension before them, as \\.\NAME, and pipes are \\.\pipe\...
// None of them is a file, and opening one may wait or fail with a reason that says nothing.
bool IsDevicePath(const std::wstring& name) {
  const DWORD needed = ::GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return false;
  std::wstring full(needed, L'\0');
  const DWORD n = ::GetFullPathNameW(name.c_str(), needed, full.data(), nullptr);
  if (n == 0 || n >= needed) return false;
  full.resize(n);
  const std::wstring prefix = L"\\\\.\\";
  if (full.compare(0, prefix.size(), prefix) != 0) return false;
  const std::wstring rest = full.substr(prefix.size());
  // A drive or a volume under \\.\ is a way to a file system; a bare name is a device.
  return rest.find(L'\\') == std::wstring::npos || _wcsnicmp(rest.c_str(), L"pipe\\", 5) == 0;
}

}  // namespace

PictureFileFault Win32PictureFileFault(unsigned long error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return PictureFileFault::NoSuchFile;
    case ERROR_ACCESS_DENIED:
      return PictureFileFault::AccessDenied;
    case ERROR_CANT_RESOLVE_FILENAME:
      return PictureFileFault::LinkLoop;
    case ERROR_FILENAME_EXCED_RANGE:
      return PictureFileFault::NameTooLong;
    case ERROR_READ_FAULT:
    case ERROR_CRC:
    case ERROR_SECTOR_NOT_FOUND:
    case ERROR_IO_DEVICE:
      return PictureFileFault::ReadError;
    default:
      return PictureFileFault::CannotOpen;
  }
}

CImageLoadResult Win32PictureFileFailure(unsigned long error) {
  return PictureFileFailure(Win32PictureFileFault(error), SystemMessage(error));
}

namespace {

// A worker asked for above normal runs one level below the highest.
void RaiseThisThread(int) {
  ::SetThreadPriority(::GetCurrentThread(), THREAD_PRIORITY_HIGHEST - 1);
}

}  // namespace

CWin32Platform::CWin32Platform() : CWindowPlatform(RaiseThisThread) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
  ::InitCommonControlsEx(&controls);
}

void CWin32Platform::ServeEvents() {
  ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

CImageLoadResult CWin32Platform::LoadBitmapFile(const std::string& path, std::int64_t maxPixels) {
  const std::wstring name = win32::Widen(path);
  if (IsDevicePath(name)) return PictureFileFailure(PictureFileFault::NotRegular);
  // A folder cannot be opened as a file, and the open would only say that access is denied.
  // When there are no attributes the open below is left to give the reason: devices such as
  // NUL and pipes have none on some systems.
  const DWORD attributes = ::GetFileAttributesW(name.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return PictureFileFailure(PictureFileFault::IsFolder);
  }
  // Shared for writing too: a file that another program is writing is read as far as it is.
  HANDLE file = ::CreateFileW(name.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return Win32PictureFileFailure(::GetLastError());
  LARGE_INTEGER size{};
  CImageLoadResult result;
  if (::GetFileType(file) != FILE_TYPE_DISK) {
    // A device or a pipe has no size to bound the reads by: nothing of it is read.
    result = PictureFileFailure(PictureFileFault::NotRegular);
  } else if (!::GetFileSizeEx(file, &size)) {
    result = Win32PictureFileFailure(::GetLastError());
  } else {
    DWORD readError = 0;
    result = ReadPictureFile(
        size.QuadPart,
        [file, &readError](std::uint8_t* into, std::size_t count) -> std::optional<std::size_t> {
          // The file's size is within the limit here, so a count always fits in a DWORD.
          DWORD got = 0;
          if (!::ReadFile(file, into, static_cast<DWORD>(count), &got, nullptr)) {
            readError = ::GetLastError();
            return std::nullopt;
          }
          return got;
        },
        maxPixels);
    if (readError != 0) {
      result = PictureFileFailure(PictureFileFault::ReadError, SystemMessage(readError));
    }
  }
  ::CloseHandle(file);
  return result;
}
