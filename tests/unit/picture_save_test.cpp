// The BMP writer and the replacing write: what the writer puts in each header field and row, that
// the program's own decoder reads every size back cell for cell, and that a write that fails at
// any step (no folder, a full disk, a rename refused) leaves the old file and no temporary file,
// or names the temporary file when it cannot be removed either.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "picture/bmp_decoder.h"
#include "picture/bmp_encoder.h"
#include "picture/replacing_write.h"

#ifndef _WIN32
#include <sys/resource.h>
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
  ~Folder() { fs::remove_all(path); }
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

// The system's file system with failures put in on request: a write that stops after its first
// byte and says the disk is full, a move and a removal that the system refuses.
class CFailingFiles : public IFileSystem {
 public:
  bool writeFails = false;
  std::optional<std::string> replaceFailure;
  std::optional<std::string> removeFailure;
  std::string temporary;  // the name the last write was given

  std::variant<std::unique_ptr<IReadableFile>, CFileFailure> OpenForReading(
      const std::string& path) override {
    return m_system.OpenForReading(path);
  }
  std::optional<std::string> WriteNewFile(const std::string& path,
                                          std::span<const std::uint8_t> bytes) override {
    temporary = path;
    if (!writeFails) return m_system.WriteNewFile(path, bytes);
    const auto failure = m_system.WriteNewFile(path, bytes.first(1));
    return failure ? failure : std::optional<std::string>("No space left on device");
  }
  std::optional<std::string> PutInPlace(const std::string& from, const std::string& to) override {
    return replaceFailure ? replaceFailure : m_system.PutInPlace(from, to);
  }
  std::optional<std::string> RemoveFile(const std::string& path) override {
    return removeFailure ? removeFailure : m_system.RemoveFile(path);
  }

 private:
  IFileSystem& m_system = SystemFileSystem();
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
#endif

}  // namespace
