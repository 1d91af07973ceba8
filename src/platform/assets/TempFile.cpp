/*
 * Writes a file under a temporary name and gives it its final one only in commit(). The
 * constructor creates and opens the file, write() appends, and commit() flushes, renames and
 * closes, so no write may follow it. An exception before the rename succeeds leaves committed_
 * false, and the destructor then closes and removes the file.
 */
#include "platform/assets/TempFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace platform::assets {

namespace {
std::runtime_error failure(std::string_view what, const std::filesystem::path& path, int err) {
  return std::runtime_error(std::string(what) + " \"" + path.string() +
                            "\": " + std::strerror(err));
}

// Makes a rename in `dir` durable.
void syncFolder(const std::filesystem::path& dir) {
  // A destination without a folder has an empty parent path, hence ".".
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}
}  // namespace

TempFile::TempFile(const std::filesystem::path& dir, std::string_view stem,
                   std::string_view suffix) {
  // mkostemps replaces the six X in place and needs the suffix length to find them.
  std::string pattern = (dir / std::string(stem)).string() + ".XXXXXX" + std::string(suffix);
  fd_ = ::mkostemps(pattern.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
  if (fd_ < 0) throw failure("Cannot create a temporary file in", dir, errno);
  path_ = pattern;
}

TempFile::~TempFile() {
  if (!committed_) discard();
}

void TempFile::discard() noexcept {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!path_.empty()) ::unlink(path_.c_str());
}

void TempFile::write(const void* data, size_t size) {
  auto p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd_, p, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw failure("Cannot write", path_, errno);
    }
    // The system may take fewer bytes than asked: of 10 with 4 taken, the loop goes on with the
    // last 6.
    p += n;
    size -= static_cast<size_t>(n);
  }
}

void TempFile::lock() {
  if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) throw failure("Cannot lock", path_, errno);
}

void TempFile::setMode(unsigned mode) {
  if (::fchmod(fd_, static_cast<mode_t>(mode)) != 0)
    throw failure("Cannot set the mode of", path_, errno);
}

void TempFile::commit(const std::filesystem::path& destination) {
  // Flushed before the rename: otherwise a crash could leave the final name on incomplete data.
  if (::fsync(fd_) != 0) throw failure("Cannot flush", path_, errno);
  if (::rename(path_.c_str(), destination.c_str()) != 0)
    throw failure("Cannot rename into", destination, errno);
  committed_ = true;
  // The data is on disk (fsync above): a failing close loses nothing.
  ::close(fd_);
  fd_ = -1;
  syncFolder(destination.parent_path());
}

}  // namespace platform::assets
