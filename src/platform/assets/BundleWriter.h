#pragma once
// Writes a bundle (zip archive) from entries named by asset path. Used by the pack command and by
// tests. Output is reproducible: entries keep the order they were added in and a fixed time stamp.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Types.h"

namespace platform::assets {

class BundleWriter {
 public:
  enum class Compression { Deflate, Store };

  // Adds an entry; a name given twice, or an empty name, throws std::invalid_argument.
  BundleWriter& add(std::string name, engine::Bytes bytes,
                    Compression compression = Compression::Deflate);
  BundleWriter& add(std::string name, std::string_view text,
                    Compression compression = Compression::Deflate);

  // The archive's bytes; throws std::runtime_error when libzip fails.
  engine::Bytes toBytes() const;
  // Writes the archive to `path` atomically: a temporary file beside it, renamed when complete.
  // Throws std::runtime_error naming the path.
  void writeFile(const std::filesystem::path& path) const;

  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::string name;
    engine::Bytes bytes;
    Compression compression;
  };
  std::vector<Entry> entries_;
};

}  // namespace platform::assets
