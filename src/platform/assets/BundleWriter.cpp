#include "platform/assets/BundleWriter.h"

#include <sys/stat.h>
#include <zip.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/assets/TempFile.h"

namespace platform::assets {

using engine::Bytes;

namespace {
// 2000-01-01 00:00 UTC: a fixed time stamp keeps packed bundles byte-for-byte reproducible.
constexpr time_t kEntryTime = 946684800;

// A bundle's permission bits: 0644 less the process's umask, as for other files a user writes.
// The umask is read from /proc where it can be, as setting it to read it back races with other
// threads creating files.
mode_t bundleFileMode() {
  mode_t mask = 0;
  std::ifstream status("/proc/self/status");
  std::string line;
  bool found = false;
  while (!found && std::getline(status, line))
    if (line.rfind("Umask:", 0) == 0) {
      mask = static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
      found = true;
    }
  if (!found) {
    mask = ::umask(0);
    ::umask(mask);
  }
  return 0644 & ~mask;
}

std::runtime_error zipFailure(std::string_view what, zip_error_t* error) {
  return std::runtime_error("Cannot write bundle: " + std::string(what) + ": " +
                            zip_error_strerror(error));
}
}  // namespace

BundleWriter& BundleWriter::add(std::string name, Bytes bytes, Compression compression) {
  if (name.empty()) throw std::invalid_argument("Bundle entry without a name");
  // Compares with each earlier name, so the cost grows with the square of the count: 1,000 entries
  // take about 500,000 comparisons.
  for (const Entry& e : entries_)
    if (e.name == name) throw std::invalid_argument("Bundle entry \"" + name + "\" added twice");
  entries_.push_back({std::move(name), std::move(bytes), compression});
  return *this;
}

BundleWriter& BundleWriter::add(std::string name, std::string_view text, Compression compression) {
  return add(std::move(name), Bytes(text.begin(), text.end()), compression);
}

Bytes BundleWriter::toBytes() const {
  zip_error_t error;
  zip_error_init(&error);
  // Releases the error on every way out, including the throws below, whose messages have copied
  // its text by then.
  std::unique_ptr<zip_error_t, void (*)(zip_error_t*)> errorGuard(&error, zip_error_fini);

  // An in-memory source that survives zip_close, so the written archive can be read back.
  zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (!out) throw zipFailure("memory buffer", &error);
  // Adds a second reference: a successful open hands one to the archive, and outGuard frees the
  // other. If the open fails, both are released here.
  zip_source_keep(out);
  std::unique_ptr<zip_source_t, void (*)(zip_source_t*)> outGuard(out, zip_source_free);
  zip_t* za = zip_open_from_source(out, ZIP_TRUNCATE, &error);
  if (!za) {
    zip_source_free(out);  // not taken over by the failed open
    throw zipFailure("archive", &error);
  }

  for (const Entry& e : entries_) {
    // The entry's bytes are read at zip_close, while `entries_` still holds them.
    zip_source_t* src = zip_source_buffer(za, e.bytes.data(), e.bytes.size(), 0);
    // A source that could not be created gives -1 as well, so both failures share the branch
    // below.
    const zip_int64_t index =
        src ? zip_file_add(za, e.name.c_str(), src, ZIP_FL_ENC_UTF_8) : zip_int64_t{-1};
    if (index < 0) {
      // zip_file_add takes over the source only on success.
      if (src) zip_source_free(src);
      // The text belongs to za, so it is copied before zip_discard frees it.
      const std::string why = zip_strerror(za);
      zip_discard(za);
      throw std::runtime_error("Cannot write bundle: entry \"" + e.name + "\": " + why);
    }
    const auto i = static_cast<zip_uint64_t>(index);
    const zip_int32_t method = e.compression == Compression::Store ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
    if (zip_set_file_compression(za, i, method, 0) != 0 ||
        zip_file_set_mtime(za, i, kEntryTime, 0) != 0) {
      const std::string why = zip_strerror(za);
      zip_discard(za);
      throw std::runtime_error("Cannot write bundle: entry \"" + e.name + "\": " + why);
    }
  }
  // Compression and writing happen here. Success frees za; failure leaves it open, so it must be
  // discarded.
  if (zip_close(za) != 0) {
    const std::string why = zip_strerror(za);
    zip_discard(za);
    throw std::runtime_error("Cannot write bundle: " + why);
  }

  // libzip writes nothing for an archive without entries; its form is the bare end record.
  if (zip_source_is_deleted(out)) {
    // The end record is 22 bytes without a comment: a 4-byte signature and 18 zeros, which state
    // zero entries.
    Bytes empty(22, 0);
    empty[0] = 'P', empty[1] = 'K', empty[2] = 5, empty[3] = 6;
    return empty;
  }
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_source_stat(out, &st) != 0 || zip_source_open(out) != 0)
    throw zipFailure("reading back", zip_source_error(out));
  Bytes bytes(static_cast<size_t>(st.size));
  const zip_int64_t n = zip_source_read(out, bytes.data(), bytes.size());
  zip_source_close(out);
  // A short read counts as a failure too, so a truncated archive is not returned.
  if (n < 0 || static_cast<zip_uint64_t>(n) != st.size)
    throw zipFailure("reading back", zip_source_error(out));
  return bytes;
}

void BundleWriter::writeFile(const std::filesystem::path& path) const {
  // The rename below replaces whatever has the name: only a regular file may be replaced, never
  // a device, a link (or what it points to) or a folder.
  std::error_code ec;
  const std::filesystem::file_status existing = std::filesystem::symlink_status(path, ec);
  if (std::filesystem::exists(existing) && !std::filesystem::is_regular_file(existing))
    throw std::runtime_error("Cannot write bundle \"" + path.string() +
                             "\": it exists and is not a regular file");
  const Bytes bytes = toBytes();
  try {
    const std::filesystem::path dir = path.has_parent_path() ? path.parent_path() : ".";
    TempFile tmp(dir, "." + path.filename().string(), ".tmp");
    tmp.write(bytes.data(), bytes.size());
    tmp.setMode(bundleFileMode());
    tmp.commit(path);
  } catch (const std::exception& e) {
    throw std::runtime_error("Cannot write bundle \"" + path.string() + "\": " + e.what());
  }
}

}  // namespace platform::assets
