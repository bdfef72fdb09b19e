// The shared reading of a picture file, against a file system whose answers a test scripts: the
// size given before reading bounds what is read, whether the file grows, shrinks or comes in
// pieces; what the file is, and every failure of the system, decides the refusal before a read.
#include "picture/picture_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "picture/picture_decode.h"
#include "picture/picture_header.h"
#include "tests/support/bmp_cases.h"
#include "tests/support/fake_picture_codec.h"
#include "tests/support/png_test_files.h"

namespace {

// A file's contents as the reads find them, handed out at most `piece` bytes at a time, with
// the status the system gives before the first read and what the test watches of it.
struct CScript {
  std::vector<std::uint8_t> contents;
  std::size_t piece = 1 << 20;
  std::variant<CFileStatus, CFileFailure> status = CFileStatus{};
  std::optional<CFileFailure> openFailure;
  // The read, counted from 1, that fails with this failure.
  int failingRead = 0;
  CFileFailure readFailure;

  int reads = 0;
  std::size_t at = 0;
  std::size_t asked = 0;  // the furthest position in the file that any read asked to reach
  bool open = false;
};

class CScriptedFile : public IReadableFile {
 public:
  explicit CScriptedFile(CScript& script) : m_script(script) { m_script.open = true; }
  ~CScriptedFile() override { m_script.open = false; }
  std::variant<CFileStatus, CFileFailure> Status() override { return m_script.status; }
  std::variant<std::size_t, CFileFailure> Read(std::uint8_t* into, std::size_t count) override {
    CScript& s = m_script;
    if (++s.reads == s.failingRead) return s.readFailure;
    s.asked = std::max(s.asked, s.at + count);
    const std::size_t n = std::min({count, s.piece, s.contents.size() - s.at});
    std::memcpy(into, s.contents.data() + s.at, n);
    s.at += n;
    return n;
  }

 private:
  CScript& m_script;
};

class CScriptedFiles : public IFileSystem {
 public:
  inline static const CWriteFailure READ_ONLY{CWriteFailure::Kind::Refused, "read only"};

  explicit CScriptedFiles(CScript& script) : m_script(script) {}
  std::variant<std::unique_ptr<IReadableFile>, CFileFailure> OpenForReading(
      const std::string&) override {
    if (m_script.openFailure) return *m_script.openFailure;
    return std::make_unique<CScriptedFile>(m_script);
  }
  // Reading never writes: every writing call refuses.
  std::variant<std::string, CWriteFailure> FinalTarget(const std::string&) override {
    return READ_ONLY;
  }
  std::variant<CSaveTarget, CWriteFailure> ExamineTarget(const std::string&) override {
    return READ_ONLY;
  }
  std::variant<std::unique_ptr<IWritableFile>, CWriteFailure> CreateExclusive(
      const std::string&) override {
    return READ_ONLY;
  }
  std::variant<std::unique_ptr<IWritableFile>, CWriteFailure> OpenForOverwriting(
      const std::string&) override {
    return READ_ONLY;
  }
  std::optional<std::string> PutInPlace(const std::string&, const std::string&) override {
    return "read only";
  }
  std::optional<std::string> RemoveFile(const std::string&) override { return "read only"; }

 private:
  CScript& m_script;
};

const BmpPicture PICTURE = bmp_cases::Plain(24);
const std::vector<std::uint8_t> FILE_BYTES = BmpBytes(PICTURE, 24);

// A regular file of FILE_BYTES.size() bytes as the system gives it, holding `contents`.
CScript RegularFile(std::vector<std::uint8_t> contents, std::size_t piece) {
  CScript script;
  script.contents = std::move(contents);
  script.piece = piece;
  script.status =
      CFileStatus{CFileStatus::Kind::Regular, static_cast<std::int64_t>(FILE_BYTES.size())};
  return script;
}

CImageLoadResult Read(CScript& script) {
  CScriptedFiles files(script);
  CFakePictureCodec codec;
  return ReadPictureFile("picture.bmp", CPictureRequest{BMP_CASE_MAX_PIXELS}, files, codec);
}

TEST(PictureFile, IsReadWholeInPiecesOfAnySizeAndClosed) {
  for (std::size_t piece : {std::size_t{1}, std::size_t{7}, FILE_BYTES.size()}) {
    CScript script = RegularFile(FILE_BYTES, piece);
    const CImageLoadResult loaded = Read(script);
    ASSERT_TRUE(loaded.ok) << "pieces of " << piece << ": " << loaded.error;
    EXPECT_EQ(loaded.image.pixels, PICTURE.pixels) << "pieces of " << piece;
    EXPECT_FALSE(script.open) << "pieces of " << piece;
  }
}

TEST(PictureFile, ThatShrinksWhileItIsReadIsRefusedAsShort) {
  CScript script = RegularFile({FILE_BYTES.begin(), FILE_BYTES.end() - 10}, 16);
  const CImageLoadResult loaded = Read(script);
  EXPECT_FALSE(loaded.ok);
  EXPECT_EQ(loaded.error, "the file ends before its picture does");
}

// A file of a format the platform's codec reads that shrinks while it is read is refused by our
// own check of its structure, and the codec never sees it; read whole, it goes to the codec.
TEST(PictureFile, APngThatShrinksWhileItIsReadIsDamagedBeforeTheCodecSeesIt) {
  const CLoadedImage dot{1, 1, {RGB(9, 8, 7)}};
  const std::vector<std::uint8_t> png = PngRgb8(dot);
  for (const std::size_t missing : {std::size_t{0}, std::size_t{1}, std::size_t{12}}) {
    CScript script;
    script.contents.assign(png.begin(), png.end() - static_cast<std::ptrdiff_t>(missing));
    script.piece = 5;
    script.status = CFileStatus{CFileStatus::Kind::Regular, static_cast<std::int64_t>(png.size())};
    CScriptedFiles files(script);
    CFakePictureCodec codec;
    codec.picture = dot;
    const CImageLoadResult loaded =
        ReadPictureFile("picture.png", CPictureRequest{BMP_CASE_MAX_PIXELS}, files, codec);
    EXPECT_EQ(loaded.ok, missing == 0) << missing << " bytes missing";
    EXPECT_EQ(loaded.error, missing == 0 ? "" : DAMAGED_PICTURE_REASON);
    EXPECT_EQ(codec.decodes, missing == 0 ? 1 : 0);
  }
}

// The picture is read as it was when its size was found: what was added after that is never
// asked for.
TEST(PictureFile, ThatGrowsWhileItIsReadIsReadToTheSizeItHad) {
  std::vector<std::uint8_t> grown = FILE_BYTES;
  grown.insert(grown.end(), 4096, 0xEE);
  CScript script = RegularFile(grown, 16);
  const CImageLoadResult loaded = Read(script);
  ASSERT_TRUE(loaded.ok) << loaded.error;
  EXPECT_EQ(loaded.image.pixels, PICTURE.pixels);
  EXPECT_EQ(script.asked, FILE_BYTES.size());
}

// What the file is and what the system says before the first read decide the refusal, and the
// file is not read; whatever was opened is closed again.
TEST(PictureFile, IsRefusedBeforeAReadForWhatItIsOrTheSystemsFailure) {
  const struct {
    const char* name;
    std::optional<CFileFailure> openFailure;
    std::variant<CFileStatus, CFileFailure> status;
    std::string told;
  } cases[] = {
      {"folder", std::nullopt, CFileStatus{CFileStatus::Kind::Folder, 4096}, "it is a folder"},
      {"device", std::nullopt, CFileStatus{CFileStatus::Kind::Other, 0},
       "it is not a regular file"},
      {"over 65 MiB", std::nullopt,
       CFileStatus{CFileStatus::Kind::Regular, BMP_CASE_MAX_FILE_BYTES + 1},
       BMP_CASE_TOO_LARGE_FILE},
      {"open refused", CFileFailure{PictureFileFault::AccessDenied, "Permission denied"},
       CFileStatus{}, "permission to read it is denied"},
      {"open failed in the system's words", CFileFailure{PictureFileFault::CannotOpen, "Busy"},
       CFileStatus{}, "Busy"},
      {"status failed", std::nullopt, CFileFailure{PictureFileFault::CannotOpen, "Stale handle"},
       "Stale handle"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CScript script = RegularFile(FILE_BYTES, FILE_BYTES.size());
    script.openFailure = c.openFailure;
    script.status = c.status;
    const CImageLoadResult loaded = Read(script);
    EXPECT_FALSE(loaded.ok);
    EXPECT_EQ(loaded.error, c.told);
    EXPECT_EQ(script.reads, 0);
    EXPECT_FALSE(script.open);
  }
}

// A read that fails part way is a read error, not a file that ends early, whatever fault the
// system's code maps to; the system's words follow ours.
TEST(PictureFile, AFailedReadIsReportedAsAReadError) {
  const struct {
    CFileFailure failure;
    const char* told;
  } cases[] = {
      {{PictureFileFault::ReadError, ""}, "the system failed to read it"},
      {{PictureFileFault::AccessDenied, "Input/output error"},
       "the system failed to read it (Input/output error)"},
  };
  for (const auto& c : cases) {
    CScript script = RegularFile(FILE_BYTES, 20);
    script.failingRead = 2;
    script.readFailure = c.failure;
    const CImageLoadResult loaded = Read(script);
    EXPECT_FALSE(loaded.ok);
    EXPECT_EQ(loaded.error, c.told);
    EXPECT_EQ(script.reads, 2) << "read on after a failure";
    EXPECT_FALSE(script.open);
  }
}

// Every errno value the systems may meet, to its words; the others keep the system's own.
TEST(PictureFile, TheSystemsErrorsAreToldInPlainWords) {
  const struct {
    int error;
    const char* told;
  } cases[] = {
      {ENOENT, "there is no such file"},
      {ENOTDIR, "there is no such file"},
      {EISDIR, "it is a folder"},
      {EACCES, "permission to read it is denied"},
      {EPERM, "permission to read it is denied"},
      {ELOOP, "its path has too many levels of symbolic links"},
      {ENAMETOOLONG, "its name is too long"},
      {EIO, nullptr},
      {EMFILE, nullptr},
      {ENOMEM, nullptr},
  };
  for (const auto& c : cases) {
    const CImageLoadResult refused = PictureFileFailure(ErrnoFileFailure(c.error));
    EXPECT_FALSE(refused.ok);
    // A read error keeps the system's words after ours; the others are the system's alone.
    const std::string system = std::strerror(c.error);
    const std::string told = c.told != nullptr ? c.told
                             : c.error == EIO  ? "the system failed to read it (" + system + ")"
                                               : system;
    EXPECT_EQ(refused.error, told) << "errno " << c.error;
  }
}

}  // namespace
