// The file system on POSIX calls: open, fstat and read, with errno for every failure. A file is
// opened without blocking, so that a named pipe does not hold the window while it waits for a
// writer; reads from a regular file are not affected. The writes are the standard library's.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "picture/file_system.h"
#include "picture/standard_file_writes.h"

namespace {

class CPosixFile : public IReadableFile {
 public:
  explicit CPosixFile(int fd) : m_fd(fd) {}
  CPosixFile(const CPosixFile&) = delete;
  CPosixFile& operator=(const CPosixFile&) = delete;
  ~CPosixFile() override { ::close(m_fd); }

  std::variant<CFileStatus, CFileFailure> Status() override {
    struct stat info {};
    if (::fstat(m_fd, &info) != 0) return ErrnoFileFailure(errno);
    if (S_ISDIR(info.st_mode)) return CFileStatus{CFileStatus::Kind::Folder, 0};
    if (!S_ISREG(info.st_mode)) return CFileStatus{CFileStatus::Kind::Other, 0};
    return CFileStatus{CFileStatus::Kind::Regular, static_cast<std::int64_t>(info.st_size)};
  }

  std::variant<std::size_t, CFileFailure> Read(std::uint8_t* into, std::size_t count) override {
    while (true) {
      const ssize_t n = ::read(m_fd, into, count);
      if (n >= 0) return static_cast<std::size_t>(n);
      if (errno != EINTR) return ErrnoFileFailure(errno);
    }
  }

 private:
  int m_fd;
};

class CPosixFileSystem : public CStandardFileWrites {
 public:
  // The system checks the path's length, so a name of any length is only handed on, never
  // copied into a buffer of ours.
  std::variant<std::unique_ptr<IReadableFile>, CFileFailure> OpenForReading(
      const std::string& path) override {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return ErrnoFileFailure(errno);
    return std::make_unique<CPosixFile>(fd);
  }
};

}  // namespace

IFileSystem& SystemFileSystem() {
  static CPosixFileSystem files;
  return files;
}
