// The shared reading of a picture file, against a file whose reads a test scripts: the size
// given before reading bounds what is read, whether the file grows, shrinks or comes in pieces.
#include "platform/picture_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "tests/support/bmp_cases.h"

namespace {

// A file's contents as the reads find them, handed out at most `piece` bytes at a time.
class CScriptedFile {
 public:
  CScriptedFile(std::vector<std::uint8_t> contents, std::size_t piece)
      : m_contents(std::move(contents)), m_piece(piece) {}

  PictureFileRead Reader() {
    return [this](std::uint8_t* into, std::size_t count) {
      ++m_reads;
      m_asked = std::max(m_asked, m_at + count);
      const std::size_t n = std::min({count, m_piece, m_contents.size() - m_at});
      std::memcpy(into, m_contents.data() + m_at, n);
      m_at += n;
      return n;
    };
  }
  int Reads() const { return m_reads; }
  // The furthest position in the file that any read asked to reach.
  std::size_t Asked() const { return m_asked; }

 private:
  std::vector<std::uint8_t> m_contents;
  std::size_t m_piece;
  std::size_t m_at = 0;
  std::size_t m_asked = 0;
  int m_reads = 0;
};

const BmpPicture PICTURE = bmp_cases::Plain(24);
const std::vector<std::uint8_t> FILE_BYTES = BmpBytes(PICTURE, 24);

TEST(PictureFile, IsReadWholeInPiecesOfAnySize) {
  for (std::size_t piece : {std::size_t{1}, std::size_t{7}, FILE_BYTES.size()}) {
    CScriptedFile file(FILE_BYTES, piece);
    const CImageLoadResult loaded = ReadPictureFile(static_cast<std::int64_t>(FILE_BYTES.size()),
                                                    file.Reader(), BMP_CASE_MAX_PIXELS);
    ASSERT_TRUE(loaded.ok) << "pieces of " << piece << ": " << loaded.error;
    EXPECT_EQ(loaded.image.pixels, PICTURE.pixels) << "pieces of " << piece;
  }
}

TEST(PictureFile, ThatShrinksWhileItIsReadIsRefusedAsShort) {
  const std::vector<std::uint8_t> shrunk(FILE_BYTES.begin(), FILE_BYTES.end() - 10);
  CScriptedFile file(shrunk, 16);
  const CImageLoadResult loaded = ReadPictureFile(static_cast<std::int64_t>(FILE_BYTES.size()),
                                                  file.Reader(), BMP_CASE_MAX_PIXELS);
  EXPECT_FALSE(loaded.ok);
  EXPECT_EQ(loaded.error, "the file ends before its picture does");
}

// The picture is read as it was when its size was found: what was added after that is never
// asked for.
TEST(PictureFile, ThatGrowsWhileItIsReadIsReadToTheSizeItHad) {
  std::vector<std::uint8_t> grown = FILE_BYTES;
  grown.insert(grown.end(), 4096, 0xEE);
  CScriptedFile file(grown, 16);
  const CImageLoadResult loaded = ReadPictureFile(static_cast<std::int64_t>(FILE_BYTES.size()),
                                                  file.Reader(), BMP_CASE_MAX_PIXELS);
  ASSERT_TRUE(loaded.ok) << loaded.error;
  EXPECT_EQ(loaded.image.pixels, PICTURE.pixels);
  EXPECT_EQ(file.Asked(), FILE_BYTES.size());
}

TEST(PictureFile, Over65MiBIsRefusedWithoutARead) {
  CScriptedFile file(FILE_BYTES, FILE_BYTES.size());
  const CImageLoadResult loaded =
      ReadPictureFile(BMP_CASE_MAX_FILE_BYTES + 1, file.Reader(), BMP_CASE_MAX_PIXELS);
  EXPECT_FALSE(loaded.ok);
  EXPECT_EQ(loaded.error, BMP_CASE_TOO_LARGE_FILE);
  EXPECT_EQ(file.Reads(), 0);
}

// A read that fails part way is a read error, not a file that ends early.
TEST(PictureFile, AFailedReadIsReportedAsAReadError) {
  std::size_t reads = 0;
  const CImageLoadResult loaded = ReadPictureFile(
      static_cast<std::int64_t>(FILE_BYTES.size()),
      [&](std::uint8_t* into, std::size_t count) -> std::optional<std::size_t> {
        if (++reads > 1) return std::nullopt;
        const std::size_t n = std::min<std::size_t>(count, 20);
        std::memcpy(into, FILE_BYTES.data(), n);
        return n;
      },
      BMP_CASE_MAX_PIXELS);
  EXPECT_FALSE(loaded.ok);
  EXPECT_EQ(loaded.error, "the system failed to read it");
  EXPECT_EQ(reads, 2u) << "read on after a failure";
}

// Every errno value the layers may meet, to its words; the others keep the system's own.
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
    const CImageLoadResult refused = PictureFileErrnoFailure(c.error);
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
