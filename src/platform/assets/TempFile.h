#pragma once
// A file written under a unique temporary name beside its destination and renamed onto it only
// when complete, so that readers see either no file or the whole file. Dropped without commit(),
// the temporary file is removed.
#include <filesystem>
#include <string_view>

namespace platform::assets {

class TempFile {
 public:
  // Creates `dir`/`stem`.XXXXXX`suffix` (exclusive, mode 0600). Throws std::runtime_error naming
  // the folder when it cannot be created.
  TempFile(const std::filesystem::path& dir, std::string_view stem, std::string_view suffix);
  ~TempFile();
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  // Appends bytes; throws std::runtime_error on a write error.
  void write(const void* data, size_t size);
  // Takes an exclusive advisory lock (flock) on the file, held until it is committed or dropped:
  // it tells other processes that the file is being written. Throws std::runtime_error.
  void lock();
  // Sets the file's permission bits (it is created 0600); throws std::runtime_error on failure.
  void setMode(unsigned mode);
  // Flushes to disk, renames onto `destination` (same folder), replacing any file there, and
  // closes (so a lock is held until the file has its final name).
  void commit(const std::filesystem::path& destination);

  const std::filesystem::path& path() const { return path_; }

 private:
  void discard() noexcept;

  std::filesystem::path path_;
  int fd_ = -1;
  bool committed_ = false;
};

}  // namespace platform::assets
