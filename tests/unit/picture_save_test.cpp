// The BMP writer and the replacing write: what the writer puts in each header field and row, that
// the program's own decoder reads every size back cell for cell, and that a write that fails at
// any step (no folder, a full disk, a rename refused) leaves the old file and no temporary file,
// or names the temporary file when it cannot be removed either. A save refuses what is no plain
// file or is write-protected, follows links, keeps a file's protection and owner, and writes a
// file where it is when its folder cannot be written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "picture/bmp_decoder.h"
#include "picture/bmp_encoder.h"
#include "picture/replacing_write.h"
#include "picture/utf8_path.h"

#ifndef _WIN32
#include <grp.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif

namespace {

namespace fs = std::filesystem;

CLoadedImage Pattern(int width, int height) {
  CLoadedImage image{width, height, {}};
  for (int j = 0; j < height; ++j) {
    for (int i = 0; i < width; ++i) {
      image.pixels.push_back(RGB(static_cast<std::uint8_t>(i * 37 + j),
                                 static_cast<std::uint8_t>(j * 11),
                                 static_cast<std::uint8_t>(255 - i)));
    }
  }
  return image;
}

std::uint32_t Read32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t{b[at + 3]} << 24);
}

// A folder of its own for each test, gone afterwards.
struct Folder {
  fs::path path;
  Folder() {
    path = fs::temp_directory_path() /
           ("mottle-save-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~Folder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  std::string File(const std::string& name) const { return (path / name).string(); }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(path))
      names.push_back(entry.path().filename().string());
    return names;
  }
};

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Put(const std::string& path, const std::string& contents) {
  std::ofstream(path, std::ios::binary) << contents;
}

// The system's file system, each call handed on, for a test to change one step of.
class CSystemFiles : public IFileSystem {
 public:
  std::variant<std::unique_ptr<IReadableFile>, CFileFailure> OpenForReading(
      const std::string& path) override {
    return m_system.OpenForReading(path);
  }
  std::variant<std::string, CWriteFailure> FinalTarget(const std::string& path) override {
    return m_system.FinalTarget(path);
  }
  std::variant<CSaveTarget, CWriteFailure> ExamineTarget(const std::string& path) override {
    return m_system.ExamineTarget(path);
  }
  std::variant<std::unique_ptr<IWritableFile>, CWriteFailure> CreateExclusive(
      const std::string& path) override {
    return m_system.CreateExclusive(path);
  }
  std::variant<std::unique_ptr<IWritableFile>, CWriteFailure> OpenForOverwriting(
      const std::string& path) override {
    return m_system.OpenForOverwriting(path);
  }
  std::optional<std::string> PutInPlace(const std::string& from, const std::string& to) override {
    return m_system.PutInPlace(from, to);
  }
  std::optional<std::string> RemoveFile(const std::string& path) override {
    return m_system.RemoveFile(path);
  }
  std::string TemporaryName() override { return m_system.TemporaryName(); }

 private:
  IFileSystem& m_system = SystemFileSystem();
};

// A file of the system whose writes stop after their first byte and say the disk is full.
class CFullDiskFile : public IWritableFile {
 public:
  explicit CFullDiskFile(std::unique_ptr<IWritableFile> file) : m_file(std::move(file)) {}
  std::optional<CWriteFailure> TakeProtectionOf(const CSaveTarget& like) override {
    return m_file->TakeProtectionOf(like);
  }
  std::optional<CWriteFailure> Write(std::span<const std::uint8_t> bytes) override {
    if (const auto failure = m_file->Write(bytes.first(1))) return failure;
    return CWriteFailure{CWriteFailure::Kind::Other, "No space left on device"};
  }
  std::optional<CWriteFailure> SetLength(std::int64_t length) override {
    return m_file->SetLength(length);
  }
  std::optional<CWriteFailure> FlushAndClose() override { return m_file->FlushAndClose(); }

 private:
  std::unique_ptr<IWritableFile> m_file;
};

// The system's file system with failures put in on request: a write that stops after its first
// byte and says the disk is full, a move and a removal that the system refuses.
class CFailingFiles : public CSystemFiles {
 public:
  bool writeFails = false;
  std::optional<std::string> replaceFailure;
  std::optional<std::string> removeFailure;
  std::string temporary;  // the name the last creation was given

  std::variant<std::unique_ptr<IWritableFile>, CWriteFailure> CreateExclusive(
      const std::string& path) override {
    temporary = path;
    auto created = CSystemFiles::CreateExclusive(path);
    auto* file = std::get_if<std::unique_ptr<IWritableFile>>(&created);
    if (writeFails && file != nullptr) *file = std::make_unique<CFullDiskFile>(std::move(*file));
    return created;
  }
  std::optional<std::string> PutInPlace(const std::string& from, const std::string& to) override {
    return replaceFailure ? replaceFailure : CSystemFiles::PutInPlace(from, to);
  }
  std::optional<std::string> RemoveFile(const std::string& path) override {
    return removeFailure ? removeFailure : CSystemFiles::RemoveFile(path);
  }
};

// A replacing write on the system's file system as it is.
std::optional<CReplacingWriteFailure> WriteOnTheSystem(const std::string& path,
                                                       std::span<const std::uint8_t> bytes) {
  return WriteFileReplacing(path, bytes, SystemFileSystem());
}

TEST(BmpEncoder, WritesTheHeadersOfAnUncompressedBottomUp24BitFile) {
  const CLoadedImage image = Pattern(5, 3);
  const std::vector<std::uint8_t> file = EncodeBmp24(image);
  // 5 pixels of 3 bytes make 15, padded to 16.
  ASSERT_EQ(file.size(), 54u + 16 * 3);
  EXPECT_EQ(file[0], 'B');
  EXPECT_EQ(file[1], 'M');
  EXPECT_EQ(Read32(file, 2), file.size());
  EXPECT_EQ(Read32(file, 10), 54u) << "the pixels follow the two headers";
  EXPECT_EQ(Read32(file, 14), 40u);
  EXPECT_EQ(Read32(file, 18), 5u);
  EXPECT_EQ(Read32(file, 22), 3u) << "a positive height: bottom-up";
  EXPECT_EQ(file[26] | (file[27] << 8), 1);
  EXPECT_EQ(file[28] | (file[29] << 8), 24);
  EXPECT_EQ(Read32(file, 30), 0u) << "uncompressed";
  EXPECT_EQ(Read32(file, 34), 16u * 3);
  EXPECT_EQ(Read32(file, 46), 0u) << "no palette";
  // The first stored row is the picture's bottom row, blue first, and ends in a zero pad byte.
  const COLORREF bottomLeft = image.Pixel(0, 2);
  EXPECT_EQ(file[54], GetBValue(bottomLeft));
  EXPECT_EQ(file[55], GetGValue(bottomLeft));
  EXPECT_EQ(file[56], GetRValue(bottomLeft));
  EXPECT_EQ(file[54 + 15], 0);
}

TEST(BmpEncoder, EverySizeReadsBackCellForCell) {
  // Row lengths of every remainder modulo 4, single rows and columns, and the largest field.
  const std::pair<int, int> sizes[] = {{1, 1}, {2, 1}, {3, 2},  {4, 3},
                                       {1, 7}, {7, 1}, {13, 5}, {380, 310}};
  for (const auto& [width, height] : sizes) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    const CLoadedImage image = Pattern(width, height);
    const CImageLoadResult back = DecodeBmp(EncodeBmp24(image), std::int64_t{width} * height);
    ASSERT_TRUE(back.ok) << back.error;
    EXPECT_EQ(back.image.width, width);
    EXPECT_EQ(back.image.height, height);
    EXPECT_EQ(back.image.pixels, image.pixels);
  }
}

TEST(ReplacingWrite, WritesANewFileAndReplacesAnOldOneLeavingNothingElse) {
  Folder folder;
  const std::string target = folder.File("field-7.bmp");
  const std::vector<std::uint8_t> first = {1, 2, 3}, second = {9, 8, 7, 6};
  EXPECT_EQ(WriteOnTheSystem(target, first), std::nullopt);
  EXPECT_EQ(Contents(target), std::string("\1\2\3"));
  EXPECT_EQ(WriteOnTheSystem(target, second), std::nullopt);
  EXPECT_EQ(Contents(target), std::string("\11\10\7\6"));
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"field-7.bmp"});
}

// Where the file cannot be made at all, the system's reason comes back; root's rights do not
// help against a folder that is missing or is a file.
TEST(ReplacingWrite, ANameThatCannotBeMadeIsRefusedWithTheSystemsReason) {
  Folder folder;
  Put(folder.File("plain"), "old");
  const std::string targets[] = {folder.File("missing/field.bmp"), folder.File("plain/field.bmp")};
  for (const std::string& target : targets) {
    SCOPED_TRACE(target);
    const auto failure = WriteOnTheSystem(target, {{1, 2}});
    ASSERT_TRUE(failure.has_value());
    EXPECT_FALSE(failure->reason.empty());
    EXPECT_EQ(failure->strayFile, "");
  }
  EXPECT_EQ(Contents(folder.File("plain")), "old");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"plain"});
}

// Each step failing in turn: the old file keeps its bytes, and the temporary file, beside it in
// the same folder, is removed.
TEST(ReplacingWrite, AFailedStepKeepsTheOldFileAndRemovesTheTemporaryOne) {
  for (const bool renameFails : {false, true}) {
    SCOPED_TRACE(renameFails ? "rename refused" : "write failed");
    Folder folder;
    const std::string target = folder.File("field.bmp");
    Put(target, "old");
    CFailingFiles files;
    files.writeFails = !renameFails;
    if (renameFails) files.replaceFailure = "refused";
    const auto failure = WriteFileReplacing(target, {{1, 2, 3}}, files);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->reason, renameFails ? "refused" : "No space left on device");
    EXPECT_EQ(failure->strayFile, "");
    EXPECT_EQ(failure->strayReason, "");
    EXPECT_EQ(fs::path(files.temporary).parent_path(), folder.path);
    EXPECT_EQ(Contents(target), "old");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"field.bmp"});
  }
}

// A temporary file that cannot be removed after a failure is named with the system's reason,
// beside the reason the write failed, and is there as named.
TEST(ReplacingWrite, ATemporaryFileThatCannotBeRemovedIsNamedWithTheReason) {
  Folder folder;
  const std::string target = folder.File("field.bmp");
  Put(target, "old");
  CFailingFiles files;
  files.replaceFailure = "refused";
  files.removeFailure = "Read-only file system";
  const auto failure = WriteFileReplacing(target, {{1, 2, 3}}, files);
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->reason, "refused");
  EXPECT_EQ(failure->strayFile, files.temporary);
  EXPECT_EQ(failure->strayReason, "Read-only file system");
  EXPECT_EQ(Contents(failure->strayFile), std::string("\1\2\3"));
  EXPECT_EQ(Contents(target), "old");
}

// The temporary file's name comes from this list, one name a creation, for a test to know it.
class CNamedTemporaries : public CSystemFiles {
 public:
  std::vector<std::string> names;
  std::string TemporaryName() override {
    const std::string name = names.front();
    names.erase(names.begin());
    return name;
  }
};

// A target that is no plain file, or whose owner may not write it, is refused for what it is,
// root's rights notwithstanding, and stays exactly as it was.
TEST(ReplacingWrite, ATargetThatIsNoPlainFileOrIsWriteProtectedIsRefusedUntouched) {
  const struct {
    const char* name;
    std::function<std::string(const std::string&)> make;  // why the case cannot be made, if so
    ReplacingWriteFault fault;
  } cases[] = {
      {"folder",
       [](const std::string& at) {
         fs::create_directory(at);
         return std::string();
       },
       ReplacingWriteFault::IsFolder},
      {"read-only.bmp",
       [](const std::string& at) {
         Put(at, "old");
         fs::permissions(at,
                         fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                         fs::perm_options::remove);
         return std::string();
       },
       ReplacingWriteFault::WriteProtected},
#ifdef _WIN32
      {"NUL", [](const std::string&) { return std::string(); }, ReplacingWriteFault::NotRegular},
#else
      {"pipe",
       [](const std::string& at) {
         return ::mkfifo(at.c_str(), 0644) == 0 ? std::string() : std::strerror(errno);
       },
       ReplacingWriteFault::NotRegular},
      {"device",
       [](const std::string& at) {
         if (::geteuid() != 0) return std::string("only root makes a device node");
         return ::mknod(at.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0 ? std::string()
                                                                        : std::strerror(errno);
       },
       ReplacingWriteFault::NotRegular},
#endif
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Folder folder;
    const std::string target = folder.File(c.name);
    if (const std::string why = c.make(target); !why.empty()) {
      std::printf("not tried, %s: %s\n", c.name, why.c_str());
      continue;
    }
    const std::vector<std::string> before = folder.Names();
    const fs::file_status status = fs::symlink_status(target);
    const auto failure = WriteOnTheSystem(target, {{1, 2, 3}});
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->fault, c.fault);
    EXPECT_EQ(failure->strayFile, "");
    EXPECT_EQ(folder.Names(), before);
    EXPECT_EQ(fs::symlink_status(target).type(), status.type());
    EXPECT_EQ(fs::symlink_status(target).permissions(), status.permissions());
    if (fs::is_regular_file(status)) {
      EXPECT_EQ(Contents(target), "old");
      fs::permissions(target, fs::perms::owner_write, fs::perm_options::add);
    }
  }
}

// Any name the system takes can be saved, however little room it leaves in the folder's names.
TEST(ReplacingWrite, ANameOfTheLongestLengthASystemTakesIsSaved) {
  Folder folder;
  const std::string name = std::string(251, 'n') + ".bmp";
  for (const std::vector<std::uint8_t>& bytes :
       {std::vector<std::uint8_t>{1, 2}, std::vector<std::uint8_t>{3}}) {
    const auto failure = WriteOnTheSystem(folder.File(name), bytes);
    EXPECT_FALSE(failure.has_value()) << failure->reason;
    EXPECT_EQ(Contents(folder.File(name)), std::string(bytes.begin(), bytes.end()));
  }
  EXPECT_EQ(folder.Names(), std::vector<std::string>{name});
}

// A temporary name that another file has is never opened: the other file keeps its bytes, and
// the save goes on under the next name.
TEST(ReplacingWrite, ATakenTemporaryNameIsNeverOpened) {
  Folder folder;
  Put(folder.File(".taken.tmp"), "someone's");
  CNamedTemporaries files;
  files.names = {".taken.tmp", ".free.tmp"};
  EXPECT_EQ(WriteFileReplacing(folder.File("field.bmp"), {{1, 2, 3}}, files), std::nullopt);
  EXPECT_EQ(Contents(folder.File(".taken.tmp")), "someone's");
  EXPECT_EQ(Contents(folder.File("field.bmp")), std::string("\1\2\3"));
  auto names = folder.Names();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{".taken.tmp", "field.bmp"}));
}

#ifndef _WIN32
// Puts a folder where the file is about to be put in place, so that the system's own move meets
// a refusal of its own.
class CFolderInTheWay : public CSystemFiles {
 public:
  std::optional<std::string> PutInPlace(const std::string& from, const std::string& to) override {
    fs::create_directory(PathOfUtf8(to));
    return CSystemFiles::PutInPlace(from, to);
  }
};

// The system's own move refused, by a folder that takes the name at the last moment: the save
// says so, and its temporary file is gone. (Wine replaces an empty folder; the Win32 tests hold
// the file open instead.)
TEST(ReplacingWrite, AMoveTheSystemRefusesIsToldAndLeavesNoTemporaryFile) {
  Folder folder;
  const std::string target = folder.File("field.bmp");
  CFolderInTheWay files;
  const auto failure = WriteFileReplacing(target, {{1, 2, 3}}, files);
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->fault, ReplacingWriteFault::System);
  EXPECT_EQ(failure->reason, std::strerror(EISDIR));
  EXPECT_EQ(failure->strayFile, "");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"field.bmp"});
  EXPECT_TRUE(fs::is_directory(PathOfUtf8(target)));
}
#endif

#ifndef _WIN32
// A real full disk, as a file-size limit makes one: in a child process, with the signal that
// the limit raises ignored so the write fails with EFBIG.
TEST(ReplacingWrite, AFileSizeLimitKeepsTheOldFileAndSaysWhy) {
  Folder folder;
  const std::string target = folder.File("field.bmp");
  Put(target, "old");
  const std::string reasonFile = folder.File("reason.txt");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0) << "fork failed: " << std::strerror(errno);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const std::vector<std::uint8_t> big(1 << 20, 0x5A);
    const auto failure = WriteOnTheSystem(target, big);
    std::ofstream(reasonFile) << (failure ? failure->reason : "");
    ::_exit(failure ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the write did not fail";
  EXPECT_EQ(Contents(reasonFile), std::strerror(EFBIG));
  EXPECT_EQ(Contents(target), "old");
  fs::remove(reasonFile);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"field.bmp"});
}

// Where the file is, as the system tells it; the call must work.
struct stat StatOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path << ": " << std::strerror(errno);
  return info;
}

constexpr uid_t NOBODY = 65534;

// A replaced file keeps its permission bits, and its owner and group where the saving user may
// give them: root keeps another user's file that user's.
TEST(ReplacingWrite, AReplacedFileKeepsItsPermissionBitsAndItsOwner) {
  const struct {
    mode_t mode;
    bool nobodys;
  } cases[] = {{0600, false}, {0640, true}, {0604, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode));
    if (c.nobodys && ::geteuid() != 0) {
      std::printf("not tried: only root gives a file to another user\n");
      continue;
    }
    Folder folder;
    const std::string target = folder.File("field.bmp");
    Put(target, "old");
    ASSERT_EQ(::chmod(target.c_str(), c.mode), 0);
    if (c.nobodys) {
      ASSERT_EQ(::chown(target.c_str(), NOBODY, NOBODY), 0);
    }
    const struct stat before = StatOf(target);
    EXPECT_EQ(WriteOnTheSystem(target, {{1, 2, 3}}), std::nullopt);
    const struct stat after = StatOf(target);
    EXPECT_EQ(Contents(target), std::string("\1\2\3"));
    EXPECT_NE(after.st_ino, before.st_ino) << "replaced, not written where it was";
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
  }
}

// A save through symbolic links, relative and absolute, even one that leads to no file yet,
// writes the file at their end in that file's own folder; the links stay links.
TEST(ReplacingWrite, ASymbolicLinkLeadsTheSaveToItsTarget) {
  for (const bool targetExists : {true, false}) {
    SCOPED_TRACE(targetExists ? "to a file" : "to no file yet");
    Folder folder;
    fs::create_directory(folder.path / "real");
    const std::string target = folder.File("real/field.bmp");
    if (targetExists) Put(target, "old");
    fs::create_symlink("real/field.bmp", folder.path / "near.bmp");
    fs::create_symlink(folder.path / "near.bmp", folder.path / "far.bmp");
    EXPECT_EQ(WriteOnTheSystem(folder.File("far.bmp"), {{1, 2, 3}}), std::nullopt);
    EXPECT_EQ(Contents(target), std::string("\1\2\3"));
    EXPECT_TRUE(fs::is_symlink(folder.path / "near.bmp"));
    EXPECT_TRUE(fs::is_symlink(folder.path / "far.bmp"));
    auto names = folder.Names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"far.bmp", "near.bmp", "real"}));
    EXPECT_EQ(fs::directory_entry(folder.path / "real").is_directory(), true);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path / "real"), {}), 1);
  }
}

// What a save as the user nobody gave, run in a child process that has become that user, as
// `setpriv --reuid=65534 --regid=65534 --clear-groups` makes one.
struct CSaveAsNobody {
  bool saved = false;
  ReplacingWriteFault fault = ReplacingWriteFault::System;
  std::string folder;
};

std::optional<CSaveAsNobody> SaveAsNobody(const std::string& target) {
  int ends[2];
  if (::pipe(ends) != 0) return std::nullopt;
  const pid_t child = ::fork();
  if (child < 0) return std::nullopt;
  if (child == 0) {
    ::close(ends[0]);
    if (::setgroups(0, nullptr) != 0 || ::setresgid(NOBODY, NOBODY, NOBODY) != 0 ||
        ::setresuid(NOBODY, NOBODY, NOBODY) != 0) {
      ::_exit(2);
    }
    const auto failure = WriteOnTheSystem(target, {{1, 2, 3}});
    const std::string report =
        failure ? std::to_string(static_cast<int>(failure->fault)) + " " + failure->folder : "";
    const bool written =
        ::write(ends[1], report.data(), report.size()) == static_cast<ssize_t>(report.size());
    ::_exit(written ? 0 : 3);
  }
  ::close(ends[1]);
  std::string report;
  char buffer[512];
  for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;) report.append(buffer, n);
  ::close(ends[0]);
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return std::nullopt;
  }
  CSaveAsNobody result;
  result.saved = report.empty();
  if (!result.saved) {
    result.fault = static_cast<ReplacingWriteFault>(std::stoi(report));
    result.folder = report.substr(report.find(' ') + 1);
  }
  return result;
}

// A user who may not write the folder: a file of theirs is written where it is, the same file
// with the new bytes; a file they may not write either, or a new one, names the folder as the
// reason. In a folder they may write, another user's file that they may write is replaced and
// keeps its permission bits, though not its owner.
TEST(ReplacingWrite, AUserWhoMayNotWriteTheFolder) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can save as the user nobody";
  const struct {
    const char* name;
    bool folderOpen;  // nobody may write the folder
    uid_t owner;
    mode_t mode;
    std::optional<ReplacingWriteFault> fault;
  } cases[] = {
      {"nobody's file", false, NOBODY, 0644, std::nullopt},
      {"root's file", false, 0, 0644, ReplacingWriteFault::FolderNotWritable},
      {"no file yet", false, 0, 0, ReplacingWriteFault::FolderNotWritable},
      {"root's file open to all", true, 0, 0666, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Folder folder;
    if (c.folderOpen) {
      ASSERT_EQ(::chown(folder.path.c_str(), NOBODY, NOBODY), 0);
    }
    const std::string target = folder.File("field.bmp");
    struct stat before {};
    if (c.mode != 0) {
      Put(target, "old");
      ASSERT_EQ(::chmod(target.c_str(), c.mode), 0);
      ASSERT_EQ(::chown(target.c_str(), c.owner, c.owner), 0);
      before = StatOf(target);
    }
    const auto result = SaveAsNobody(target);
    ASSERT_TRUE(result.has_value()) << "the child could not save as nobody";
    EXPECT_EQ(result->saved, !c.fault.has_value());
    if (c.fault) {
      EXPECT_EQ(result->fault, *c.fault);
      EXPECT_EQ(result->folder, folder.path.string());
      EXPECT_EQ(folder.Names(),
                c.mode != 0 ? std::vector<std::string>{"field.bmp"} : std::vector<std::string>{});
      if (c.mode != 0) {
        EXPECT_EQ(Contents(target), "old");
      }
      continue;
    }
    const struct stat after = StatOf(target);
    EXPECT_EQ(Contents(target), std::string("\1\2\3"));
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"field.bmp"});
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_ino == before.st_ino, !c.folderOpen) << "written where it is";
  }
}

// A real full disk: a file system of 256 KiB of its own, mounted for the test.
TEST(ReplacingWrite, AFullDiskKeepsTheOldFileAndLeavesNoTemporaryFile) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root mounts a file system for the test";
  Folder folder;
  const fs::path disk = folder.path / "disk";
  fs::create_directory(disk);
  if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=256k") != 0) {
    GTEST_SKIP() << "a tmpfs cannot be mounted here: " << std::strerror(errno);
  }
  struct Unmount {
    const fs::path& at;
    ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
  } unmount{disk};
  const std::string target = (disk / "field.bmp").string();
  Put(target, "old");
  const auto failure = WriteOnTheSystem(target, std::vector<std::uint8_t>(1 << 20, 0x5A));
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->fault, ReplacingWriteFault::System);
  EXPECT_EQ(failure->reason, std::strerror(ENOSPC));
  EXPECT_EQ(failure->strayFile, "");
  EXPECT_EQ(Contents(target), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(disk), {}), 1);
}
#endif

}  // namespace
