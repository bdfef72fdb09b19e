// The file system on the Win32 API: CreateFileW, GetFileType, GetFileSizeEx and ReadFile to
// read, CreateFileW, WriteFile, FlushFileBuffers, then ReplaceFileW or MoveFileExW to write, with
// the system's error code for every failure. Devices and pipes are told apart before anything
// is opened, since opening one may wait. Only windows.h is needed here, without the program's
// types that platform/win32/win32_api.h reconciles with it.
#include "platform/win32/win32_file_system.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "platform/win32/win32_text.h"

namespace {

// The most characters a path may have, with the \\?\ before it.
constexpr DWORD MAX_LONG_PATH = 32768;

// The path in full, as the system completes a relative one; empty when it cannot.
std::wstring FullPathOf(const std::wstring& name) {
  const DWORD needed = ::GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return {};
  std::wstring full(needed, L'\0');
  const DWORD n = ::GetFullPathNameW(name.c_str(), needed, full.data(), nullptr);
  if (n == 0 || n >= needed) return {};
  full.resize(n);
  return full;
}

// Whether the system takes a path for a device or a pipe: it names CON, NUL, COM1 and the rest,
// also with a folder or an extension before them, as \\.\NAME, and pipes are \\.\pipe\...
// None of them is a file, and opening one may wait or fail with a reason that says nothing.
bool IsDevicePath(const std::wstring& name) {
  const std::wstring full = FullPathOf(name);
  if (full.empty()) return false;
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

// The failure for a system error code that a call writing a file gave.
CWriteFailure Win32WriteFailure(DWORD error) {
  switch (error) {
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return {CWriteFailure::Kind::Exists, win32::SystemMessage(error)};
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
      return {CWriteFailure::Kind::Refused, win32::SystemMessage(error)};
    default:
      return {CWriteFailure::Kind::Other, win32::SystemMessage(error)};
  }
}

std::optional<CWriteFailure> LastWriteFailure() {
  return Win32WriteFailure(::GetLastError());
}

class CWin32WritableFile : public IWritableFile {
 public:
  explicit CWin32WritableFile(HANDLE file) : m_file(file) {}
  CWin32WritableFile(const CWin32WritableFile&) = delete;
  CWin32WritableFile& operator=(const CWin32WritableFile&) = delete;
  ~CWin32WritableFile() override {
    if (m_file != INVALID_HANDLE_VALUE) ::CloseHandle(m_file);
  }

  // ReplaceFileW keeps the replaced file's attributes and security, and a new file takes the
  // folder's, so there is nothing to give the file here.
  std::optional<CWriteFailure> TakeProtectionOf(const CSaveTarget&) override {
    return std::nullopt;
  }

  std::optional<CWriteFailure> Write(std::span<const std::uint8_t> bytes) override {
    while (!bytes.empty()) {
      // One call writes at most what a DWORD counts.
      const auto asked = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), MAXDWORD));
      DWORD written = 0;
      if (!::WriteFile(m_file, bytes.data(), asked, &written, nullptr)) return LastWriteFailure();
      bytes = bytes.subspan(written);
    }
    return std::nullopt;
  }

  std::optional<CWriteFailure> SetLength(std::int64_t length) override {
    LARGE_INTEGER at{};
    at.QuadPart = length;
    if (!::SetFilePointerEx(m_file, at, nullptr, FILE_BEGIN) || !::SetEndOfFile(m_file)) {
      return LastWriteFailure();
    }
    return std::nullopt;
  }

  std::optional<CWriteFailure> FlushAndClose() override {
    const bool flushed = ::FlushFileBuffers(m_file) != 0;
    const DWORD flushError = ::GetLastError();
    const bool closed = ::CloseHandle(m_file) != 0;
    const DWORD closeError = ::GetLastError();
    m_file = INVALID_HANDLE_VALUE;
    if (!flushed) return Win32WriteFailure(flushError);
    if (!closed) return Win32WriteFailure(closeError);
    return std::nullopt;
  }

 private:
  HANDLE m_file;
};

std::variant<std::unique_ptr<IWritableFile>, CWriteFailure> OpenedForWriting(HANDLE file) {
  if (file == INVALID_HANDLE_VALUE) return Win32WriteFailure(::GetLastError());
  return std::make_unique<CWin32WritableFile>(file);
}

// The path the system names for an open handle. The \\?\ it puts before it is kept only where
// the path is too long to go without.
std::wstring FinalPathOf(HANDLE file) {
  // Room for the longest path there is.
  std::vector<wchar_t> path(MAX_LONG_PATH);
  const DWORD n = ::GetFinalPathNameByHandleW(file, path.data(), static_cast<DWORD>(path.size()),
                                              FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  if (n == 0 || n >= path.size()) return {};
  const std::wstring full(path.data(), n);
  if (full.size() >= MAX_PATH) return full;
  if (full.compare(0, 8, L"\\\\?\\UNC\\") == 0) return L"\\" + full.substr(7);
  if (full.compare(0, 4, L"\\\\?\\") == 0) return full.substr(4);
  return full;
}

// Whether another program keeps the file at path from being replaced, holding it open without
// sharing it for deletion: the system's reason when it does. ReplaceFileW would refuse it too,
// but Wine's leaves a file of its own beside it when it does.
std::optional<std::string> RefusalToReplace(const std::wstring& path) {
  HANDLE file =
      ::CreateFileW(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    ::CloseHandle(file);
    return std::nullopt;
  }
  const DWORD error = ::GetLastError();
  if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return std::nullopt;
  return win32::SystemMessage(error);
}

class CWin32FileSystem : public IFileSystem {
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

  // Opening an existing file reaches the end of its links, whose name the system then gives.
  // Every existing file is asked, not only a reparse point: Wine shows a link among the Unix
  // files as a plain file.
  std::variant<std::string, CWriteFailure> FinalTarget(const std::string& path) override {
    const std::wstring name = win32::Widen(path);
    const DWORD attributes = ::GetFileAttributesW(name.c_str());
    if (IsDevicePath(name) || attributes == INVALID_FILE_ATTRIBUTES) return path;
    HANDLE file =
        ::CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return Win32WriteFailure(::GetLastError());
    const std::wstring final = FinalPathOf(file);
    const DWORD error = ::GetLastError();
    ::CloseHandle(file);
    // Wine cannot name a file whose path is long; only a link of the system's own must be
    // followed, or the save would replace the link.
    if (final.empty()) {
      if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return Win32WriteFailure(error);
      return path;
    }
    // A path that leads nowhere else stays as it was given.
    if (_wcsicmp(final.c_str(), FullPathOf(name).c_str()) == 0) return path;
    return win32::Narrow(final.c_str(), static_cast<int>(final.size()));
  }

  // A device name is refused by its name alone, before anything is opened, as the reader does.
  std::variant<CSaveTarget, CWriteFailure> ExamineTarget(const std::string& path) override {
    const std::wstring name = win32::Widen(path);
    CSaveTarget target;
    if (IsDevicePath(name)) {
      target.kind = CSaveTarget::Kind::Other;
      return target;
    }
    const DWORD attributes = ::GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
      const DWORD error = ::GetLastError();
      // A missing folder is left to the creation of the file to tell.
      if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return target;
      return Win32WriteFailure(error);
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
      target.kind = CSaveTarget::Kind::Folder;
    } else if (attributes & FILE_ATTRIBUTE_DEVICE) {
      target.kind = CSaveTarget::Kind::Other;
    } else {
      target.kind = CSaveTarget::Kind::Regular;
      target.writeProtected = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    }
    return target;
  }

  std::variant<std::unique_ptr<IWritableFile>, CWriteFailure> CreateExclusive(
      const std::string& path) override {
    return OpenedForWriting(::CreateFileW(win32::Widen(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                          CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
  }

  std::variant<std::unique_ptr<IWritableFile>, CWriteFailure> OpenForOverwriting(
      const std::string& path) override {
    return OpenedForWriting(::CreateFileW(win32::Widen(path).c_str(), GENERIC_WRITE,
                                          FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
  }

  // ReplaceFileW over a file that is there, which keeps its attributes and security; a move
  // that is written through before it returns where there is none.
  std::optional<std::string> PutInPlace(const std::string& from, const std::string& to) override {
    const std::wstring source = win32::Widen(from), target = win32::Widen(to);
    if (const auto refusal = RefusalToReplace(target)) return refusal;
    const bool replaced =
        ::GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES
            ? ::ReplaceFileW(target.c_str(), source.c_str(), nullptr,
                             REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0
            : ::MoveFileExW(source.c_str(), target.c_str(),
                            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    if (!replaced) return win32::SystemMessage(::GetLastError());
    return std::nullopt;
  }

  std::optional<std::string> RemoveFile(const std::string& path) override {
    if (::DeleteFileW(win32::Widen(path).c_str())) return std::nullopt;
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return std::nullopt;
    return win32::SystemMessage(error);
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
