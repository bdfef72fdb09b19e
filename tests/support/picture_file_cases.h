// What both layers' window tests choose in the file-open dialog that is no picture file, the
// words each is refused with, and a file that shrinks and grows again while it is loaded.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/bmp_cases.h"

// The reasons, as the message box gives them after the file's name.
inline const char* const PICTURE_FILE_IS_FOLDER = "it is a folder";
inline const char* const PICTURE_FILE_NOT_REGULAR = "it is not a regular file";
inline const char* const PICTURE_FILE_NO_SUCH_FILE = "there is no such file";
inline const char* const PICTURE_FILE_ACCESS_DENIED = "permission to read it is denied";
inline const char* const PICTURE_FILE_LINK_LOOP = "its path has too many levels of symbolic links";
inline const char* const PICTURE_FILE_NAME_TOO_LONG = "its name is too long";

// Something the user may choose that is no picture file. Each layer makes it where its system
// has it; the reason is the same on both.
enum class NotAPicture {
  Fifo,       // a named pipe with no writer (Linux)
  DevZero,    // /dev/zero: endless zeros (Linux)
  DevRandom,  // /dev/urandom: endless noise (Linux)
  NamedPipe,  // \\.\pipe\... made by the test, with no one writing (Windows)
  Nul,        // the NUL device (Windows)
  Con,        // the console device (Windows)
  Folder,
  Sparse,  // a regular file of 8 GiB that is all hole but its first bytes
};

struct NotAPictureCase {
  const char* name;
  NotAPicture kind;
  const char* reason;
};

inline void PrintTo(const NotAPictureCase& c, std::ostream* os) {
  *os << c.name;
}

// The length of the sparse file: far over the limit and over 32 bits.
constexpr std::int64_t SPARSE_PICTURE_FILE_BYTES = std::int64_t{8} << 30;

inline std::vector<NotAPictureCase> NotAPictureCases() {
  return {
#if defined(_WIN32)
    {"NamedPipe", NotAPicture::NamedPipe, PICTURE_FILE_NOT_REGULAR},
        {"Nul", NotAPicture::Nul, PICTURE_FILE_NOT_REGULAR},
        {"Con", NotAPicture::Con, PICTURE_FILE_NOT_REGULAR},
#else
    {"Fifo", NotAPicture::Fifo, PICTURE_FILE_NOT_REGULAR},
        {"DevZero", NotAPicture::DevZero, PICTURE_FILE_NOT_REGULAR},
        {"DevUrandom", NotAPicture::DevRandom, PICTURE_FILE_NOT_REGULAR},
#endif
        {"Folder", NotAPicture::Folder, PICTURE_FILE_IS_FOLDER},
        {"Sparse", NotAPicture::Sparse, BMP_CASE_TOO_LARGE_FILE},
  };
}

// Writes `bytes` to `path` and, until it is destroyed, keeps cutting the file short and writing
// the cut part back, at a different place each time. At every moment the file holds the start
// of `bytes`, and between cycles it is whole for a moment, so a reader finds either the whole
// picture or a file that ends too early, never other bytes.
class CShrinkingFile {
 public:
  CShrinkingFile(std::string path, std::vector<std::uint8_t> bytes)
      : m_path(std::move(path)), m_bytes(std::move(bytes)) {
    std::ofstream(m_path, std::ios::binary)
        .write(reinterpret_cast<const char*>(m_bytes.data()),
               static_cast<std::streamsize>(m_bytes.size()));
    m_thread = std::thread([this] { Run(); });
  }
  CShrinkingFile(const CShrinkingFile&) = delete;
  CShrinkingFile& operator=(const CShrinkingFile&) = delete;
  ~CShrinkingFile() {
    m_stop.store(true);
    m_thread.join();
  }
  // How many times the file was cut and written back so far.
  int Cycles() const { return m_cycles.load(); }

 private:
  void Run() {
    std::uint32_t seed = 12345;
    while (!m_stop.load()) {
      seed = seed * 1103515245u + 12345u;
      const std::size_t cut = (seed >> 8) % m_bytes.size();
      std::error_code error;
      std::filesystem::resize_file(m_path, cut, error);
      if (error) continue;
      std::fstream file(m_path, std::ios::in | std::ios::out | std::ios::binary);
      file.seekp(static_cast<std::streamoff>(cut));
      file.write(reinterpret_cast<const char*>(m_bytes.data() + cut),
                 static_cast<std::streamsize>(m_bytes.size() - cut));
      file.close();
      m_cycles.fetch_add(1);
      // Whole for a while, so that loads find it whole about as often as cut.
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
  }

  std::string m_path;
  std::vector<std::uint8_t> m_bytes;
  std::atomic<bool> m_stop{false};
  std::atomic<int> m_cycles{0};
  std::thread m_thread;
};
