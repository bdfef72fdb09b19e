// The replacing write on the Win32 file system, for what only Windows has: a file that another
// program holds open without letting it be replaced, and symbolic links as the system makes
// them. The cases both systems share are in tests/unit.
#include "platform/win32/win32_api.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "picture/replacing_write.h"
#include "platform/win32/win32_text.h"

namespace {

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
  std::vector<std::wstring> Names() const {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE search = ::FindFirstFileW((path + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
      const std::wstring name = found.cFileName;
      if (name != L"." && name != L"..") names.push_back(name);
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return names;
  }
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

std::optional<CReplacingWriteFailure> Save(const std::wstring& path) {
  const std::vector<std::uint8_t> bytes = {1, 2, 3};
  return WriteFileReplacing(win32::Narrow(path.c_str()), bytes, SystemFileSystem());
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

}  // namespace
