#pragma once
// A resource bundle: a zip archive whose entry names are asset paths ("Assets/Boot/Boot.lua.txt"),
// read in place through libzip; nothing is extracted to disk. A libzip archive handle is not
// thread-safe, so every read holds the bundle's mutex.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/ClassDesc.h"
#include "platform/engine/Object.h"
#include "platform/engine/Types.h"

struct zip;

namespace platform::assets {

class BundleLoadOperation;

// A bundle that cannot be opened, or an entry that cannot be read. The message names the bundle
// and, for an entry, the entry.
class BundleError : public std::runtime_error {
 public:
  BundleError(const std::string& message, std::string reason)
      : std::runtime_error(message), reason_(std::move(reason)) {}
  // What is wrong, without the bundle's name ("Not a zip archive", "entry "a.txt" is damaged: CRC
  // error").
  const std::string& reason() const { return reason_; }

 private:
  std::string reason_;
};

// How much a bundle may hold once inflated, checked from the archive's directory when it is opened
// and again while each entry is inflated: a few megabytes of zip can declare gigabytes.
struct BundleLimits {
  uint64_t maxEntryBytes = uint64_t{256} << 20;  // one entry, uncompressed
  uint64_t maxTotalBytes = uint64_t{1} << 30;    // every entry together, uncompressed
};

class Bundle : public engine::Object {
  SPINORA_CLASS(Bundle)
 public:
  ~Bundle() override;

  // Opens the archive at `path`. Missing or damaged: logs an error naming the file, returns none.
  static engine::Ref<Bundle> LoadFromFile(const std::string& path);
  // Opens the archive on a worker thread; the operation's bundle is none when opening failed.
  static engine::Ref<BundleLoadOperation> LoadFromFileAsync(const std::string& path);
  // Opens an archive held in memory; `name` stands for the bundle in messages. Damaged: logs an
  // error naming it, returns none.
  static engine::Ref<Bundle> FromBytes(std::string name, engine::Bytes bytes);

  // The same without logging: throw BundleError. `strict` also checks that the local headers agree
  // with the central directory (for archives that arrive from outside). An archive whose
  // directory declares more than `limits` is refused.
  static engine::Ref<Bundle> open(const std::filesystem::path& path, bool strict = false,
                                  BundleLimits limits = {});
  static engine::Ref<Bundle> openBytes(std::string name, engine::Bytes bytes,
                                       BundleLimits limits = {});

  // The entry's text, or none when the bundle has no such entry. A damaged entry throws
  // BundleError naming the bundle and the entry.
  std::optional<std::string> LoadText(const std::string& path) const;
  std::optional<engine::Bytes> LoadBytes(const std::string& path) const;
  bool Contains(const std::string& path) const;
  // The first `maxBytes` bytes of the entry (all of it when it is shorter) and its whole size, for
  // readers that need only a file's header; none when there is no such entry. The rest of the
  // entry is not inflated (so its checksum is not checked).
  struct EntryHead {
    engine::Bytes bytes;
    uint64_t size = 0;
  };
  std::optional<EntryHead> LoadHead(const std::string& path, size_t maxBytes) const;
  // Names of the file entries, in archive order (folder entries are left out).
  std::vector<std::string> entries() const;
  // Reads every entry through, checking sizes and checksums, without holding any entry whole;
  // throws BundleError on the first damaged one.
  void verify() const;

  // The file path or the name given to FromBytes.
  const std::string& source() const { return source_; }

  // State that another layer keeps per bundle under a key of its own (the drawing layer's loaded
  // textures, sprites and materials), released with the bundle. Empty until that layer sets it.
  // Main thread only.
  std::shared_ptr<void>& extension(const void* key) const { return extensions_[key]; }

 private:
  Bundle(std::string source, zip* archive, engine::Bytes storage, BundleLimits limits);
  // Inflates the entry at `path` through `sink` chunk by chunk, first calling sink(nullptr, n)
  // with the room to reserve (at most `reserveHint`). False when there is no such entry; a
  // damaged entry or one inflating beyond its declared size throws BundleError.
  bool read(const std::string& path, uint64_t reserveHint,
            const std::function<void(const char*, size_t)>& sink) const;

  std::string source_;
  mutable std::mutex mutex_;
  zip* archive_;
  engine::Bytes storage_;  // the archive's bytes when opened from memory
  BundleLimits limits_;
  mutable std::map<const void*, std::shared_ptr<void>> extensions_;
};

}  // namespace platform::assets
