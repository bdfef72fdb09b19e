// The file system on POSIX calls, with errno for every failure. A file is opened for reading
// without blocking, so that a named pipe does not hold the window while it waits for a writer;
// reads from a regular file are not affected. Writes go through file descriptors that fsync
// before they close, and a rename is followed by an fsync of its folder.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <vector>

#include "picture/file_system.h"

namespace {

// The most symbolic links one path may pass through, as Linux counts them for a path.
constexpr int MAX_LINKS_FOLLOWED = 40;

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

class CPosixWritableFile : public IWritableFile {
 public:
  explicit CPosixWritableFile(int fd) : m_fd(fd) {}
  CPosixWritableFile(const CPosixWritableFile&) = delete;
  CPosixWritableFile& operator=(const CPosixWritableFile&) = delete;
  ~CPosixWritableFile() override {
    if (m_fd >= 0) ::close(m_fd);
  }

  std::optional<CWriteFailure> TakeProtectionOf(const CSaveTarget& like) override {
    // Only root may give a file away; any user may give it a group of their own. Where neither
    // is permitted the file stays the saving user's, as a new file would be.
    if (::fchown(m_fd, static_cast<uid_t>(like.owner), static_cast<gid_t>(like.group)) != 0) {
      if (errno != EPERM) return ErrnoWriteFailure(errno);
      if (::fchown(m_fd, static_cast<uid_t>(-1), static_cast<gid_t>(like.group)) != 0 &&
          errno != EPERM) {
        return ErrnoWriteFailure(errno);
      }
    }
    // After the owner, since a change of owner clears the set-user and set-group bits.
    if (::fchmod(m_fd, static_cast<mode_t>(like.permissions)) != 0) return ErrnoWriteFailure(errno);
    return std::nullopt;
  }

  std::optional<CWriteFailure> Write(std::span<const std::uint8_t> bytes) override {
    while (!bytes.empty()) {
      const ssize_t n = ::write(m_fd, bytes.data(), bytes.size());
      if (n < 0) {
        if (errno == EINTR) continue;
        return ErrnoWriteFailure(errno);
      }
      bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return std::nullopt;
  }

  std::optional<CWriteFailure> SetLength(std::int64_t length) override {
    if (::ftruncate(m_fd, static_cast<off_t>(length)) != 0) return ErrnoWriteFailure(errno);
    return std::nullopt;
  }

  std::optional<CWriteFailure> FlushAndClose() override {
    const bool flushed = ::fsync(m_fd) == 0;
    const int flushError = errno;
    const bool closed = ::close(m_fd) == 0;
    const int closeError = errno;
    m_fd = -1;
    if (!flushed) return ErrnoWriteFailure(flushError);
    if (!closed) return ErrnoWriteFailure(closeError);
    return std::nullopt;
  }

 private:
  int m_fd;
};

// What a symbolic link says, as it says it; empty with errno set when it cannot be read.
std::string LinkText(const std::string& link) {
  std::vector<char> text(256);
  while (true) {
    const ssize_t n = ::readlink(link.c_str(), text.data(), text.size());
    if (n < 0) return {};
    if (static_cast<std::size_t>(n) < text.size()) return std::string(text.data(), n);
    text.resize(text.size() * 2);
  }
}

std::variant<std::unique_ptr<IWritableFile>, CWriteFailure> OpenedForWriting(int fd) {
  if (fd < 0) return ErrnoWriteFailure(errno);
  return std::make_unique<CPosixWritableFile>(fd);
}

class CPosixFileSystem : public IFileSystem {
 public:
  // The system checks the path's length, so a name of any length is only handed on, never
  // copied into a buffer of ours.
  std::variant<std::unique_ptr<IReadableFile>, CFileFailure> OpenForReading(
      const std::string& path) override {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return ErrnoFileFailure(errno);
    return std::make_unique<CPosixFile>(fd);
  }

  // Only the last name of the path is followed: links among the folders lead to the same
  // folder whichever way it is reached.
  std::variant<std::string, CWriteFailure> FinalTarget(const std::string& path) override {
    std::string at = path;
    for (int followed = 0; followed <= MAX_LINKS_FOLLOWED; ++followed) {
      struct stat info {};
      if (::lstat(at.c_str(), &info) != 0) {
        if (errno == ENOENT) return at;
        return ErrnoWriteFailure(errno);
      }
      if (!S_ISLNK(info.st_mode)) return at;
      const std::string text = LinkText(at);
      if (text.empty()) return ErrnoWriteFailure(errno);
      const std::filesystem::path next(text);
      at = next.is_absolute() ? text : (std::filesystem::path(at).parent_path() / next).string();
    }
    return ErrnoWriteFailure(ELOOP);
  }

  std::variant<CSaveTarget, CWriteFailure> ExamineTarget(const std::string& path) override {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
      if (errno == ENOENT) return CSaveTarget{};
      return ErrnoWriteFailure(errno);
    }
    CSaveTarget target;
    if (S_ISDIR(info.st_mode)) {
      target.kind = CSaveTarget::Kind::Folder;
    } else if (!S_ISREG(info.st_mode)) {
      target.kind = CSaveTarget::Kind::Other;
    } else {
      target.kind = CSaveTarget::Kind::Regular;
      target.writeProtected = (info.st_mode & S_IWUSR) == 0;
      target.permissions = info.st_mode & 07777;
      target.owner = info.st_uid;
      target.group = info.st_gid;
    }
    return target;
  }

  std::variant<std::unique_ptr<IWritableFile>, CWriteFailure> CreateExclusive(
      const std::string& path) override {
    return OpenedForWriting(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  }

  // Without waiting, should a pipe have taken the file's place since it was examined.
  std::variant<std::unique_ptr<IWritableFile>, CWriteFailure> OpenForOverwriting(
      const std::string& path) override {
    return OpenedForWriting(::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK));
  }

  std::optional<std::string> PutInPlace(const std::string& from, const std::string& to) override {
    if (::rename(from.c_str(), to.c_str()) != 0) return ErrnoWriteFailure(errno).systemText;
    // The new name lasts only once the folder is on the disk too. The file is in place by now
    // and nothing can undo that, so a folder that cannot be flushed is not told as a failure.
    const std::filesystem::path folder = std::filesystem::path(to).parent_path();
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
      ::fsync(fd);
      ::close(fd);
    }
    return std::nullopt;
  }

  std::optional<std::string> RemoveFile(const std::string& path) override {
    // A path through a file, as through a missing folder, leads to no file: nothing to remove.
    if (::unlink(path.c_str()) == 0 || errno == ENOENT || errno == ENOTDIR) return std::nullopt;
    return ErrnoWriteFailure(errno).systemText;
  }
};

}  // namespace

IFileSystem& SystemFileSystem() {
  static CPosixFileSystem files;
  return files;
}
