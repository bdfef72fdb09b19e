// The replacing write on the Win32 file system, for what only Windows has: a file that another
// program holds open without letting it be replaced, symbolic links as the system makes them,
// device names, and the cases whose setting only root can make outside the system: a full disk
// and a folder the saving user may not write (tests/win32/root_save_test.sh makes them). The
// cases both systems share are in tests/unit.
#include "platform/win32/win32_api.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "picture/replacing_write.h"
#include "platform/win32/win32_text.h"

namespace {

// The names in a folder, sorted.
std::vector<std::wstring> NamesIn(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found;
  HANDLE search = ::FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = found.cFileName;
    if (name != L"." && name != L"..") names.push_back(name);
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
  std::sort(names.begin(), names.end());
  return names;
}

// A folder of its own for each test, gone afterwards, its files listed by name.
struct Folder {
  std::wstring path;
  Folder() {
    wchar_t base[MAX_PATH];
    ::GetTempPathW(MAX_PATH, base);
    path = std::wstring(base) + L"mottle-save-" + std::to_wstring(::GetCurrentProcessId());
    ::CreateDirectoryW(path.c_str(), nullptr);
  }
  ~Folder() {
    for (const std::wstring& name : Names()) ::DeleteFileW((path + L"\\" + name).c_str());
    ::RemoveDirectoryW(path.c_str());
  }
  std::wstring File(const std::wstring& name) const { return path + L"\\" + name; }
  std::vector<std::wstring> Names() const { return NamesIn(path); }
};

void Put(const std::wstring& path, const std::string& contents) {
  HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  ::WriteFile(file, contents.data(), static_cast<DWORD>(contents.size()), &written, nullptr);
  ::CloseHandle(file);
}

std::string Contents(const std::wstring& path) {
  HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "(cannot be read)";
  std::string contents(4096, '\0');
  DWORD got = 0;
  ::ReadFile(file, contents.data(), static_cast<DWORD>(contents.size()), &got, nullptr);
  ::CloseHandle(file);
  contents.resize(got);
  return contents;
}

std::optional<CReplacingWriteFailure> Save(const std::wstring& path,
                                           const std::vector<std::uint8_t>& bytes = {1, 2, 3}) {
  return WriteFileReplacing(win32::Narrow(path.c_str()), bytes, SystemFileSystem());
}

// Which file of its volume a path names, as the system numbers them; nothing when it names none.
std::optional<std::uint64_t> FileIndexOf(const std::wstring& path) {
  HANDLE file =
      ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool known = ::GetFileInformationByHandle(file, &info) != 0;
  ::CloseHandle(file);
  if (!known) return std::nullopt;
  return (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
}

// The folder that a harness prepared for a case and named in an environment variable, as a
// Windows path; empty when the test runs without it.
std::wstring FolderFromHarness(const wchar_t* variable) {
  wchar_t value[MAX_PATH];
  const DWORD n = ::GetEnvironmentVariableW(variable, value, MAX_PATH);
  return n > 0 && n < MAX_PATH ? std::wstring(value, n) : std::wstring();
}

// Held open by another program that shares it for reading and writing but not for deleting,
// the file cannot be replaced: the save says so in the system's words, and its temporary file
// is gone.
TEST(Win32ReplacingWrite, AFileHeldOpenWithoutDeleteSharingIsKeptAndNoTemporaryFileIsLeft) {
  Folder folder;
  const std::wstring target = folder.File(L"field.bmp");
  Put(target, "old");
  HANDLE held = ::CreateFileW(target.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const auto failure = Save(target);
  ::CloseHandle(held);
  ASSERT_TRUE(failure.has_value());
  std::printf("a file held without delete sharing: %s\n", failure->reason.c_str());
  EXPECT_EQ(failure->fault, ReplacingWriteFault::System);
  EXPECT_FALSE(failure->reason.empty());
  EXPECT_EQ(failure->strayFile, "");
  EXPECT_EQ(Contents(target), "old");
  EXPECT_EQ(folder.Names(), std::vector<std::wstring>{L"field.bmp"});
}

// A symbolic link as the system makes it leads the save to its target; the link stays.
TEST(Win32ReplacingWrite, ASymbolicLinkLeadsTheSaveToItsTarget) {
  Folder folder;
  const std::wstring target = folder.File(L"real.bmp"), link = folder.File(L"link.bmp");
  Put(target, "old");
  // Wine 8 says it made the link but makes nothing.
  if (!::CreateSymbolicLinkW(link.c_str(), target.c_str(), 0) ||
      ::GetFileAttributesW(link.c_str()) == INVALID_FILE_ATTRIBUTES) {
    GTEST_SKIP() << "the system makes no symbolic link here";
  }
  EXPECT_EQ(Save(link), std::nullopt);
  EXPECT_EQ(Contents(target), std::string("\1\2\3"));
  EXPECT_NE(::GetFileAttributesW(link.c_str()) & FILE_ATTRIBUTE_REPARSE_POINT, 0u);
  EXPECT_EQ(folder.Names().size(), 2u);
}

// A device's name is no file to save to, bare as a user types it, with an extension, or in any
// case of letters: each is refused for what it is.
TEST(Win32ReplacingWrite, ADeviceNameIsRefusedAsNoPlainFile) {
  for (const wchar_t* name : {L"NUL", L"nul", L"CON", L"COM1", L"NUL.bmp"}) {
    SCOPED_TRACE(win32::Narrow(name));
    const auto failure = Save(name);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->fault, ReplacingWriteFault::NotRegular);
    EXPECT_EQ(failure->strayFile, "");
  }
}

// A real full disk: a file system of 256 KiB that the harness mounts and names in
// MOTTLE_TEST_FULL_DISK. The reason is the system's text for its error, the old file keeps its
// bytes, and the temporary file is gone.
TEST(Win32ReplacingWrite, AFullDiskKeepsTheOldFileAndSaysWhyInTheSystemsWords) {
  const std::wstring disk = FolderFromHarness(L"MOTTLE_TEST_FULL_DISK");
  if (disk.empty()) GTEST_SKIP() << "MOTTLE_TEST_FULL_DISK names no disk; the harness mounts one";
  const std::wstring target = disk + L"\\field.bmp";
  Put(target, "old");
  const auto failure = Save(target, std::vector<std::uint8_t>(1 << 20, 0x5A));
  ASSERT_TRUE(failure.has_value());
  std::printf("a full disk: %s\n", failure->reason.c_str());
  EXPECT_EQ(failure->fault, ReplacingWriteFault::System);
  EXPECT_EQ(failure->reason, win32::SystemMessage(ERROR_DISK_FULL));
  EXPECT_EQ(failure->strayFile, "");
  EXPECT_EQ(Contents(target), "old");
  EXPECT_EQ(NamesIn(disk), std::vector<std::wstring>{L"field.bmp"});
}

// A user who may not write the folder that the harness prepared and named in
// MOTTLE_TEST_CLOSED_FOLDER, with this test run as that user: the user's own file is written
// where it is, the same file with the new bytes; another user's file that this one may only read,
// and a new file, are refused with the folder as the reason. Nothing else in the folder changes.
TEST(Win32ReplacingWrite, AUserWhoMayNotWriteTheFolder) {
  const std::wstring folder = FolderFromHarness(L"MOTTLE_TEST_CLOSED_FOLDER");
  if (folder.empty()) {
    GTEST_SKIP() << "MOTTLE_TEST_CLOSED_FOLDER names no folder; the harness prepares one";
  }
  const struct {
    const wchar_t* name;
    bool written;
  } cases[] = {{L"users.bmp", true}, {L"others.bmp", false}, {L"new.bmp", false}};
  const std::vector<std::wstring> names = NamesIn(folder);
  for (const auto& c : cases) {
    SCOPED_TRACE(win32::Narrow(c.name));
    const std::wstring target = folder + L"\\" + c.name;
    const std::string before = Contents(target);
    const std::optional<std::uint64_t> index = FileIndexOf(target);
    const auto failure = Save(target);
    if (c.written) {
      EXPECT_FALSE(failure.has_value()) << failure->reason;
      EXPECT_EQ(Contents(target), std::string("\1\2\3"));
      ASSERT_TRUE(index.has_value());
      EXPECT_EQ(FileIndexOf(target), index) << "written where it is";
      continue;
    }
    ASSERT_TRUE(failure.has_value());
    std::printf("%s in a folder the user may not write: %s\n", win32::Narrow(c.name).c_str(),
                failure->reason.c_str());
    EXPECT_EQ(failure->fault, ReplacingWriteFault::FolderNotWritable);
    EXPECT_EQ(failure->folder, win32::Narrow(folder.c_str()));
    EXPECT_EQ(Contents(target), before);
  }
  EXPECT_EQ(NamesIn(folder), names);
}

}  // namespace
