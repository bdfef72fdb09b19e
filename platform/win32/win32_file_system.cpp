// The file system on the Win32 API: CreateFileW, GetFileType, GetFileSizeEx and ReadFile, with
// the system's error code for every failure. Devices and pipes are told apart before anything
// is opened, since opening one may wait. The writes are the standard library's. Only windows.h
// is needed here, without the program's types that platform/win32/win32_api.h reconciles with it.
#include "platform/win32/win32_file_system.h"

#include <windows.h>

#include <algorithm>

#include "picture/standard_file_writes.h"
#include "platform/win32/win32_text.h"

namespace {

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

class CWin32File : public IReadableFile {
 public:
  explicit CWin32File(HANDLE file) : m_file(file) {}
  CWin32File(const CWin32File&) = delete;
  CWin32File& operator=(const CWin32File&) = delete;
  ~CWin32File() override { ::CloseHandle(m_file); }

  std::variant<CFileStatus, CFileFailure> Status() override {
    if (::GetFileType(m_file) != FILE_TYPE_DISK) return CFileStatus{CFileStatus::Kind::Other, 0};
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(m_file, &size)) return Win32FileFailure(::GetLastError());
    return CFileStatus{CFileStatus::Kind::Regular, size.QuadPart};
  }

  std::variant<std::size_t, CFileFailure> Read(std::uint8_t* into, std::size_t count) override {
    // One call reads at most what a DWORD counts; the caller reads on for the rest.
    const auto asked = static_cast<DWORD>(std::min<std::size_t>(count, MAXDWORD));
    DWORD got = 0;
    if (!::ReadFile(m_file, into, asked, &got, nullptr)) return Win32FileFailure(::GetLastError());
    return std::size_t{got};
  }

 private:
  HANDLE m_file;
};

class CWin32FileSystem : public CStandardFileWrites {
 public:
  std::variant<std::unique_ptr<IReadableFile>, CFileFailure> OpenForReading(
      const std::string& path) override {
    const std::wstring name = win32::Widen(path);
    if (IsDevicePath(name)) return CFileFailure{PictureFileFault::NotRegular, {}};
    // A folder cannot be opened as a file, and the open would only say that access is denied.
    // When there are no attributes the open below is left to give the reason: devices such as
    // NUL and pipes have none on some systems.
    const DWORD attributes = ::GetFileAttributesW(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
      return CFileFailure{PictureFileFault::IsFolder, {}};
    }
    // Shared for writing too: a file that another program is writing is read as far as it is.
    HANDLE file = ::CreateFileW(name.c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return Win32FileFailure(::GetLastError());
    return std::make_unique<CWin32File>(file);
  }
};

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

CFileFailure Win32FileFailure(unsigned long error) {
  return {Win32PictureFileFault(error), win32::SystemMessage(error)};
}

IFileSystem& SystemFileSystem() {
  static CWin32FileSystem files;
  return files;
}
