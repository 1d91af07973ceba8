/*
 * Reads whole files and replaces files through POSIX descriptors, turning errno values into
 * messages for the caller. Both entry points keep their descriptor in a small guard, so early
 * returns close it. Replacing runs in a fixed order: write, fsync, close, rename. The first
 * problem is kept and reported under the target's path, after the temporary file is removed.
 */
#include "platform/lua/json/JsonFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <system_error>

namespace platform::lua::json {
namespace {

std::string reason(int error) {
  return std::error_code(error, std::generic_category()).message();
}

bool fail(const char* path, int error, std::string& message) {
  message = std::string(path) + ": " + reason(error);
  return false;
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int get() const { return fd_; }
  // Closes now and reports close's own error (0 when fine).
  int close() {
    int result = ::close(fd_) == 0 ? 0 : errno;
    // Cleared even when close failed, so that the destructor does not close the same number again,
    // which could by then belong to another file.
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

bool writeAll(int fd, std::string_view data) {
  while (!data.empty()) {
    // write may take less than asked: with 10 bytes left and 4 written, the next round sends the
    // remaining 6.
    ssize_t written = ::write(fd, data.data(), data.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

std::atomic<unsigned> temporaryCounter{0};

}  // namespace

bool readWholeFile(const char* path, std::string& text, std::string& error) {
  FileDescriptor file(::open(path, O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) return fail(path, errno, error);
  struct stat info {};
  if (::fstat(file.get(), &info) == 0 && S_ISREG(info.st_mode)) {
    // The size is just a hint that spares reallocations; the loop below reads until read returns
    // 0, so a file that grows meanwhile is still read to its end.
    text.reserve(static_cast<size_t>(info.st_size));
  }
  text.clear();
  char chunk[64 * 1024];
  for (;;) {
    ssize_t got = ::read(file.get(), chunk, sizeof chunk);
    if (got < 0) {
      if (errno == EINTR) continue;
      return fail(path, errno, error);
    }
    if (got == 0) return true;
    text.append(chunk, static_cast<size_t>(got));
  }
}

bool writeFileAtomically(const char* path, std::string_view data, std::string& error) {
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temporary = std::string(path) + ".tmp-" + std::to_string(::getpid()) + "-" +
                std::to_string(temporaryCounter.fetch_add(1));
    // O_EXCL refuses a name that already exists, and the counter gives the next attempt a new one;
    // other errors end the loop at once.
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return fail(path, errno, error);
  FileDescriptor file(fd);
  int problem = 0;
  if (!writeAll(file.get(), data) || ::fsync(file.get()) != 0) problem = errno;
  int closeProblem = file.close();
  if (problem == 0) problem = closeProblem;
  if (problem == 0 && ::rename(temporary.c_str(), path) != 0) problem = errno;
  if (problem != 0) {
    ::unlink(temporary.c_str());
    return fail(path, problem, error);
  }
  return true;
}

}  // namespace platform::lua::json
