/*
 * Opens zip archives through libzip and reads their entries by path. open and openBytes throw
 * BundleError, while LoadFromFile and FromBytes wrap them, log the error and return null. Declared
 * sizes are checked against the limits at opening, and read() checks the real sizes again while
 * inflating. LoadText, LoadBytes and verify differ only in the sink they give read(); LoadHead has
 * its own loop because it stops early. The methods that read from the archive lock the mutex
 * themselves, so none of them may call another while holding it.
 */
#include "platform/assets/Bundle.h"

#include <zip.h>

#include <algorithm>
#include <functional>
#include <system_error>

#include "platform/assets/BundleLoadOperation.h"
#include "platform/engine/ClassBuilder.h"
#include "platform/engine/Log.h"

namespace platform::assets {

using engine::Bytes;
using engine::Ref;

namespace {

std::string inQuotes(std::string_view s) {
  return "\"" + std::string(s) + "\"";
}

std::string errorText(zip_error_t* error) {
  return zip_error_strerror(error);
}

// The text is copied into a string before zip_error_fini, which may free the memory it points to.
std::string errorText(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

// Carries the reason twice: inside the full message for logs, and bare for callers that name the
// bundle themselves.
BundleError openError(const std::string& name, const std::string& reason) {
  return BundleError("Cannot open bundle " + inQuotes(name) + ": " + reason, reason);
}

std::string bytesText(zip_uint64_t n) {
  return std::to_string(n) + " bytes";
}

// Refuses an archive whose directory declares more than the limits allow, before anything is
// inflated: a few megabytes of zip can declare gigabytes.
void checkDeclaredSizes(zip_t* za, const std::string& name, const BundleLimits& limits) {
  const zip_int64_t n = zip_get_num_entries(za, 0);
  zip_uint64_t total = 0;
  for (zip_int64_t i = 0; i < n; ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    // An entry without a declared size cannot be judged here and is left out of the total; read()
    // holds it to maxEntryBytes while inflating.
    if (zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &st) != 0 ||
        !(st.valid & ZIP_STAT_SIZE))
      continue;
    if (st.size > limits.maxEntryBytes) {
      // The message first: the entry's name belongs to the archive.
      const BundleError error = openError(
          name, "entry " + inQuotes(st.name ? st.name : "") + " is " + bytesText(st.size) +
                    " uncompressed, more than the limit of " + bytesText(limits.maxEntryBytes));
      zip_discard(za);
      throw error;
    }
    // Before this addition the total is at most maxTotalBytes and the size at most maxEntryBytes,
    // so with the default limits the sum stays within 1.25 GiB and cannot wrap.
    total += st.size;
    if (total > limits.maxTotalBytes) {
      // No Bundle owns the handle yet, so it is freed here before each throw; the callers must not
      // touch it afterwards.
      zip_discard(za);
      throw openError(name, "the entries are more than " + bytesText(limits.maxTotalBytes) +
                                " uncompressed in all, the limit of a bundle");
    }
  }
}

// "Assets/Boot/" is a folder, "Assets/Boot" is not. A null or empty name counts as a folder too,
// so callers skip it.
bool isFolderEntry(const char* name) {
  const std::string_view n = name ? name : "";
  return n.empty() || n.back() == '/';
}

}  // namespace

// Takes over the archive handle. The base class is initialised first, so it still sees `source`
// before the move empties it.
Bundle::Bundle(std::string source, zip* archive, Bytes storage, BundleLimits limits)
    : Object(source),
      source_(std::move(source)),
      archive_(archive),
      storage_(std::move(storage)),
      limits_(limits) {}

// Closes the archive without writing anything. This runs before the members are destroyed, so
// storage_ still backs an archive opened from memory.
Bundle::~Bundle() {
  if (archive_) zip_discard(archive_);
}

Ref<Bundle> Bundle::open(const std::filesystem::path& path, bool strict, BundleLimits limits) {
  const std::string name = path.string();
  // With an error code the filesystem calls do not throw; a missing file fails the test below and
  // is left for zip_open to report.
  std::error_code ec;
  // libzip treats an empty file as an empty archive; a bundle file of zero bytes is a broken copy.
  if (std::filesystem::is_regular_file(path, ec) && std::filesystem::file_size(path, ec) == 0 &&
      !ec)
    throw openError(name, "the file is empty");
  int code = 0;
  zip_t* za = zip_open(name.c_str(), ZIP_RDONLY | (strict ? ZIP_CHECKCONS : 0), &code);
  if (!za) throw openError(name, errorText(code));
  checkDeclaredSizes(za, name, limits);
  return Ref<Bundle>(new Bundle(name, za, {}, limits));
}

// Always checks consistency, as open() does only when strict. libzip reads from the vector's
// buffer for as long as the archive is open, so the bytes must move into the bundle and never be
// copied or resized.
Ref<Bundle> Bundle::openBytes(std::string name, Bytes bytes, BundleLimits limits) {
  if (bytes.empty()) throw openError(name, "no bytes");
  zip_error_t error;
  zip_error_init(&error);
  // The buffer stays owned by the bundle (moving the vector keeps its storage in place).
  zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  zip_t* za = src ? zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
  if (!za) {
    // zip_open_from_source takes over the source only when it succeeds; after a failure it is
    // still ours to free.
    if (src) zip_source_free(src);
    const std::string text = errorText(&error);
    zip_error_fini(&error);
    throw openError(name, text);
  }
  zip_error_fini(&error);
  checkDeclaredSizes(za, name, limits);
  return Ref<Bundle>(new Bundle(std::move(name), za, std::move(bytes), limits));
}

// Only BundleError becomes a null result; other exceptions, such as a failed allocation, pass
// through to the caller.
Ref<Bundle> Bundle::LoadFromFile(const std::string& path) {
  try {
    return open(path);
  } catch (const BundleError& e) {
    engine::Log::error(e.what());
    return nullptr;
  }
}

Ref<Bundle> Bundle::FromBytes(std::string name, Bytes bytes) {
  try {
    return openBytes(std::move(name), std::move(bytes));
  } catch (const BundleError& e) {
    engine::Log::error(e.what());
    return nullptr;
  }
}

Ref<BundleLoadOperation> Bundle::LoadFromFileAsync(const std::string& path) {
  return engine::make<BundleLoadOperation>(path);
}

namespace {

// "Bundle "<source>": entry "<path>" is damaged: <why>".
BundleError damagedEntry(const std::string& source, const std::string& path,
                         const std::string& why) {
  const std::string reason = "entry " + inQuotes(path) + " is damaged: " + why;
  return BundleError("Bundle " + inQuotes(source) + ": " + reason, reason);
}

// The index and directory record of the file entry at `path` (the caller holds the bundle's lock);
// none when there is no such entry. A record that cannot be read throws BundleError.
std::optional<std::pair<zip_uint64_t, zip_stat_t>> entryAt(zip* archive, const std::string& source,
                                                           const std::string& path) {
  const zip_int64_t index = zip_name_locate(archive, path.c_str(), 0);
  // A folder entry is treated as absent even when the archive lists it.
  if (index < 0 || isFolderEntry(path.c_str())) return std::nullopt;
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(archive, static_cast<zip_uint64_t>(index), 0, &st) != 0)
    throw damagedEntry(source, path, errorText(zip_get_error(archive)));
  return std::pair{static_cast<zip_uint64_t>(index), st};
}

}  // namespace

// The lock is held throughout, sink calls included, so a sink must not call back into this bundle:
// the mutex is not recursive. The sink may already have received data when an error is thrown, so
// the caller has to drop partial output.
bool Bundle::read(const std::string& path, uint64_t reserveHint,
                  const std::function<void(const char*, size_t)>& sink) const {
  std::lock_guard lock(mutex_);
  const auto entry = entryAt(archive_, source_, path);
  if (!entry) return false;
  const auto [index, st] = *entry;
  const auto damaged = [&](const std::string& why) { return damagedEntry(source_, path, why); };
  // The directory's size was checked against the limit when the bundle was opened; while
  // inflating, no entry may give more than it declares (or than the limit, without a size).
  const bool sized = st.valid & ZIP_STAT_SIZE;
  const zip_uint64_t most = sized ? st.size : limits_.maxEntryBytes;
  zip_file_t* file = zip_fopen_index(archive_, index, 0);
  if (!file) throw damaged(errorText(zip_get_error(archive_)));
  // With a hint of 64 MiB, an entry of 1 MiB reserves 1 MiB, and one of 100 MiB reserves 64 MiB
  // and grows from there.
  if (sized) reserveHint = std::min(reserveHint, st.size);
  zip_uint64_t total = 0;
  char chunk[64 * 1024];
  for (bool first = true;; first = false) {
    const zip_int64_t n = zip_fread(file, chunk, sizeof chunk);
    if (n < 0) {
      const std::string why = errorText(zip_file_get_error(file));
      zip_fclose(file);
      throw damaged(why);
    }
    if (n == 0) break;
    total += static_cast<zip_uint64_t>(n);
    // Checked before the chunk is passed on, so the sink never gets more than the allowed bytes.
    if (total > most) {
      zip_fclose(file);
      throw damaged(sized
                        ? "it inflates to more than the " + bytesText(st.size) + " the archive says"
                        : "it inflates to more than the limit of " + bytesText(most));
    }
    // Room is reserved only after a first chunk has been read, so an empty entry, or one that
    // fails at once, allocates nothing.
    if (first && reserveHint > 0) sink(nullptr, static_cast<size_t>(reserveHint));
    sink(chunk, static_cast<size_t>(n));
  }
  const int closed = zip_fclose(file);
  if (closed != 0) throw damaged(errorText(closed));
  // Too many bytes were caught in the loop, so this finds an entry that ends early: 90 bytes where
  // 100 are declared.
  if (sized && total != st.size)
    throw damaged("its size is " + std::to_string(total) + " bytes, the archive says " +
                  std::to_string(st.size));
  return true;
}

namespace {
// A sink appending to a std::string or Bytes; a call without data reserves room.
template <class Out>
std::function<void(const char*, size_t)> appendingTo(Out& out) {
  // Holds `out` by reference, so the sink must not outlive it.
  return [&out](const char* data, size_t n) {
    if (data)
      out.insert(out.end(), data, data + n);
    else
      out.reserve(n);
  };
}
// The declared size is a hint only; a lying header must not make us allocate gigabytes at once.
constexpr zip_uint64_t kReserveLimit = 64u << 20;
}  // namespace

// An entry that exists but is empty gives an empty string, not none.
std::optional<std::string> Bundle::LoadText(const std::string& path) const {
  std::string text;
  if (!read(path, kReserveLimit, appendingTo(text))) return std::nullopt;
  return text;
}

std::optional<Bytes> Bundle::LoadBytes(const std::string& path) const {
  Bytes bytes;
  if (!read(path, kReserveLimit, appendingTo(bytes))) return std::nullopt;
  return bytes;
}

std::optional<Bundle::EntryHead> Bundle::LoadHead(const std::string& path, size_t maxBytes) const {
  std::lock_guard lock(mutex_);
  const auto entry = entryAt(archive_, source_, path);
  if (!entry) return std::nullopt;
  const auto [index, st] = *entry;
  const auto damaged = [&](const std::string& why) { return damagedEntry(source_, path, why); };
  // The size is part of the result, so unlike read() this cannot go on without it.
  if (!(st.valid & ZIP_STAT_SIZE)) throw damaged("the archive does not say its size");
  EntryHead head;
  head.size = st.size;
  head.bytes.resize(static_cast<size_t>(std::min<zip_uint64_t>(st.size, maxBytes)));
  zip_file_t* file = zip_fopen_index(archive_, index, 0);
  if (!file) throw damaged(errorText(zip_get_error(archive_)));
  size_t got = 0;
  // zip_fread may return less than was asked for, so it is called until the head is full or the
  // entry ends.
  while (got < head.bytes.size()) {
    const zip_int64_t n = zip_fread(file, head.bytes.data() + got, head.bytes.size() - got);
    if (n < 0) {
      const std::string why = errorText(zip_file_get_error(file));
      zip_fclose(file);
      throw damaged(why);
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  zip_fclose(file);
  // The buffer was already cut to the declared size, so a short count means that the data ended
  // early, not that the entry is small.
  if (got != head.bytes.size())
    throw damaged("it ends after " + std::to_string(got) + " bytes, the archive says " +
                  std::to_string(st.size));
  return head;
}

bool Bundle::Contains(const std::string& path) const {
  std::lock_guard lock(mutex_);
  return !isFolderEntry(path.c_str()) && zip_name_locate(archive_, path.c_str(), 0) >= 0;
}

std::vector<std::string> Bundle::entries() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> names;
  const zip_int64_t n = zip_get_num_entries(archive_, 0);
  for (zip_int64_t i = 0; i < n; ++i) {
    const char* name = zip_get_name(archive_, static_cast<zip_uint64_t>(i), 0);
    // The folder test also drops a null name, from which a string must not be built.
    if (!isFolderEntry(name)) names.emplace_back(name);
  }
  return names;
}

void Bundle::verify() const {
  // Streamed: each entry is inflated through a chunk and checked, never held whole.
  const std::function<void(const char*, size_t)> discard = [](const char*, size_t) {};
  // entries() returns copies and has released the lock by then, so read() can take it anew for
  // each entry. The hint of 0 keeps read() from asking the sink to reserve.
  for (const std::string& name : entries()) read(name, 0, discard);
}

// Built once, on the first call. Scripts see only what is listed here; LoadBytes, LoadHead,
// entries and verify are not.
const engine::ClassDesc& Bundle::staticClass() {
  static const engine::ClassDesc d =
      engine::ClassBuilder<Bundle>("Engine.Bundle")
          .describe(
              "A resource bundle: text assets, templates, scenes, textures and sprites by asset "
              "path.")
          .method<&Bundle::LoadText>("LoadText")
          .method<&Bundle::Contains>("Contains")
          .staticMethod<&Bundle::LoadFromFile>("LoadFromFile")
          .staticMethod<&Bundle::LoadFromFileAsync>("LoadFromFileAsync")
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(Bundle);

}  // namespace platform::assets
