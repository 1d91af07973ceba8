#include "platform/assets/PackSources.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace platform::assets {

namespace fs = std::filesystem;

namespace {

std::runtime_error refused(const fs::path& file, const std::string& why) {
  return std::runtime_error(file.string() + ": " + why);
}

const char* kindOf(fs::file_type type) {
  switch (type) {
    case fs::file_type::symlink:
      return "a symbolic link";
    case fs::file_type::fifo:
      return "a pipe";
    case fs::file_type::socket:
      return "a socket";
    case fs::file_type::block:
    case fs::file_type::character:
      return "a device";
    default:
      return "not a regular file";
  }
}

}  // namespace

std::vector<PackSource> collectPackSources(const fs::path& sourceDir) {
  std::vector<PackSource> sources;
  // Links to folders are not followed by the iterator; every link is refused below.
  for (auto it = fs::recursive_directory_iterator(sourceDir);
       it != fs::recursive_directory_iterator(); ++it) {
    const fs::file_type type = it->symlink_status().type();
    if (type == fs::file_type::directory) continue;
    if (type != fs::file_type::regular)
      throw refused(it->path(), std::string(kindOf(type)) +
                                    " is not packed; pack folders of "
                                    "regular files only");
    // The iterator's paths start with sourceDir, so the entry is the rest of the path, taken
    // lexically: nothing here resolves links or leaves the folder.
    sources.push_back({it->path(), it->path().lexically_relative(sourceDir).generic_string()});
  }
  std::sort(sources.begin(), sources.end(),
            [](const PackSource& a, const PackSource& b) { return a.entry < b.entry; });
  return sources;
}

std::string readPackSource(const fs::path& file) {
  // O_NOFOLLOW: the file was a regular file when the folder was read; a link put in its place
  // since is refused rather than followed.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) throw refused(file, std::string("cannot read: ") + std::strerror(errno));
  std::string content;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && !S_ISREG(st.st_mode)) {
    ::close(fd);
    throw refused(file, "is no longer a regular file");
  }
  char chunk[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      throw refused(file, std::string("cannot read: ") + std::strerror(err));
    }
    if (n == 0) break;
    content.append(chunk, static_cast<size_t>(n));
  }
  ::close(fd);
  return content;
}

}  // namespace platform::assets
