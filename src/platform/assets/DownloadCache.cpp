/*
 * Keeps downloaded bundles as files in one folder and hands them out through operations that
 * worker threads finish. The static functions forward to the currently open cache, which starts a
 * worker per request. The worker opens the stored file if there is one; otherwise it downloads
 * into a locked temporary file, checks the archive and only then gives it the entry's name.
 * Failures reach the caller as the operation's error.
 */
#include "platform/assets/DownloadCache.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <system_error>

#include "platform/assets/DownloadAddress.h"
#include "platform/assets/Sha256.h"
#include "platform/assets/TempFile.h"
#include "platform/engine/ClassBuilder.h"
#include "platform/engine/Log.h"

namespace platform::assets {

using engine::Log;
using engine::Ref;

namespace {

// The cache behind the static functions, null while none is open.
Ref<DownloadCache>& currentCache() {
  static Ref<DownloadCache> cache;
  return cache;
}

// The line break ends the version's digits: without it, version 1 of "2x" and version 12 of "x"
// would hash alike. The whole address counts, query string included, and the hex digest is a valid
// file name whatever the address contains.
std::string entryStem(const std::string& url, int32_t version) {
  return Sha256::hex(std::to_string(version) + "\n" + url);
}

std::string describe(const std::string& address, int32_t version) {
  return address + " (version " + std::to_string(version) + ")";
}

// Removes temporary files that an interrupted run left behind; they are never read. A download
// in progress, of this or another process sharing the folder, holds a lock on its file, so only
// files that nobody holds are stale.
void removeLeftovers(const std::filesystem::path& folder) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (entry.path().extension() != DownloadCache::kPartialSuffix) continue;
    // O_NOFOLLOW makes the open fail on a symbolic link, which is then skipped.
    const int fd = ::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) continue;
    // LOCK_NB fails at once instead of waiting for a running download to end.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      std::error_code ignored;
      std::filesystem::remove(entry.path(), ignored);
    }
    ::close(fd);
  }
}

}  // namespace

DownloadCache::DownloadCache(std::filesystem::path folder, DownloadLimits limits)
    : folder_(std::move(folder)), limits_(limits) {
  setName(folder_.string());
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  // A folder that already exists is no error for create_directories.
  if (ec || !std::filesystem::is_directory(folder_, ec))
    throw std::runtime_error("Cannot open the download cache \"" + folder_.string() +
                             "\": " + (ec ? ec.message() : "not a folder"));
  removeLeftovers(folder_);
  // libcurl is opened and initialised by the first download (httpDownload), not here: a run
  // that downloads nothing never loads it.
}

DownloadCache::~DownloadCache() {
  // Workers use this object through a plain pointer and read its folder and limits, so they must
  // have ended before the members are destroyed.
  workers_.stopAndJoin();
}

Ref<DownloadCache> DownloadCache::open(const std::filesystem::path& userDir,
                                       DownloadLimits limits) {
  // Built before the current cache is replaced: if the constructor throws, the previous one stays
  // in place.
  Ref<DownloadCache> cache = engine::make<DownloadCache>(userDir / "cache", limits);
  currentCache() = cache;
  return cache;
}

Ref<DownloadCache> DownloadCache::current() {
  return currentCache();
}

void DownloadCache::closeCurrent() {
  // Drops only the shared reference; the cache lives on while others hold it, and the last release
  // waits for its workers.
  currentCache().reset();
}

bool DownloadCache::IsCached(const std::string& url, int32_t version) {
  const Ref<DownloadCache>& cache = currentCache();
  return cache && cache->isCached(url, version);
}

Ref<CacheLoadOperation> DownloadCache::LoadFromCacheOrDownload(const std::string& url,
                                                               int32_t version) {
  if (const Ref<DownloadCache>& cache = currentCache())
    return cache->loadFromCacheOrDownload(url, version);
  // With no cache open the caller still gets an operation, already finished with an error, rather
  // than null.
  auto op = engine::make<CacheLoadOperation>(printableAddress(url), version);
  const std::string error =
      "Cannot load " + describe(printableAddress(url), version) + ": no download cache is open";
  Log::error(error);
  op->finish(nullptr, error);
  return op;
}

std::filesystem::path DownloadCache::entryPath(const std::string& url, int32_t version) const {
  return folder_ / (entryStem(url, version) + kEntrySuffix);
}

// Tests only that the file exists, not its contents: a damaged entry counts as cached until load()
// tries to open it. A file system error counts as not cached.
bool DownloadCache::isCached(const std::string& url, int32_t version) const {
  std::error_code ec;
  return std::filesystem::is_regular_file(entryPath(url, version), ec);
}

void DownloadCache::remove(const std::string& url, int32_t version) {
  std::error_code ignored;
  std::filesystem::remove(entryPath(url, version), ignored);
}

Ref<CacheLoadOperation> DownloadCache::loadFromCacheOrDownload(const std::string& url,
                                                               int32_t version) {
  auto op = engine::make<CacheLoadOperation>(printableAddress(url), version);
  CacheLoadOperation* raw = op.get();
  try {
    // The address is captured by value because the caller's string may be gone when the worker
    // runs. The operation goes in as a plain pointer, so the worker changes no reference count.
    workers_.start(op, [this, url, version, raw](const std::atomic<bool>& stop) {
      try {
        load(url, version, *raw, stop);
      } catch (const std::exception& e) {
        // An exception leaving load() must still finish the operation, or whoever waits on it
        // would wait forever.
        const std::string error = "Cannot load " + describe(raw->name(), version) + ": " + e.what();
        Log::error(error);
        raw->finish(nullptr, error);
      }
    });
  } catch (const std::system_error& e) {
    // The worker never ran, so this is still the only call to finish().
    const std::string error = "Cannot load " + describe(op->name(), version) +
                              ": no worker thread could be started: " + e.what();
    Log::error(error);
    op->finish(nullptr, error);
  }
  return op;
}

// Runs on a worker thread. Reads only the cache's constant members.
void DownloadCache::load(const std::string& url, int32_t version, CacheLoadOperation& op,
                         const std::atomic<bool>& stop) const {
  const auto address = parseDownloadAddress(url);
  // Used in logs and errors in place of the raw address, whose query string may carry a token.
  const std::string what = describe(address ? address->printable : printableAddress(url), version);
  const auto fail = [&](const std::string& error) {
    Log::error(error);
    op.finish(nullptr, error);
  };
  const std::filesystem::path entry = entryPath(url, version);

  // Looked up before the scheme is checked, so a stored entry needs no network access.
  if (isCached(url, version)) {
    try {
      op.finish(Bundle::open(entry), std::nullopt);
    } catch (const BundleError& e) {
      // Removed so that a later request downloads it afresh; not retried here.
      std::error_code ignored;
      std::filesystem::remove(entry, ignored);
      fail("The cached bundle of " + what + " is damaged and was removed: " + e.what());
    }
    return;
  }

  if (!address || !address->isHttp()) {
    fail("Download of " + what + " refused: only http and https addresses are accepted");
    return;
  }
  Log::info("Downloading " + what);
  TempFile part(folder_, entryStem(url, version), kPartialSuffix);
  // The lock tells removeLeftovers() in another process that this file is in use.
  part.lock();
  const DownloadOutcome outcome = httpDownload(
      url, part, limits_, stop,
      [&op](uint64_t received, uint64_t expected) { op.reportProgress(received, expected); });
  // Cancelled and failed downloads finish the operation too, and neither reaches the commit below.
  switch (outcome.status) {
    case DownloadOutcome::Status::Cancelled:
      // Not logged: cancellation happens while the cache is shut down.
      op.finish(nullptr, "Download of " + what + " was cancelled");
      return;
    case DownloadOutcome::Status::Failed:
      fail("Download of " + what + " failed: " + outcome.reason);
      return;
    case DownloadOutcome::Status::Ok:
      break;
  }

  // The whole archive is checked before it is stored: a body cut short by a server that did not
  // announce its length arrives as a "complete" transfer.
  try {
    // Checked under the temporary name, since isCached() would report the file as soon as it had
    // the entry's name.
    Bundle::open(part.path(), /*strict=*/true)->verify();
  } catch (const BundleError& e) {
    // The reason only: the temporary file's name means nothing to the reader.
    fail("Download of " + what + " failed: the bundle is damaged: " + e.reason());
    return;
  }
  part.commit(entry);
  Log::info("Downloaded " + what + ", " + std::to_string(outcome.bytes) + " bytes");
  try {
    // Opened anew under its final name, as the temporary path no longer applies after the commit.
    op.finish(Bundle::open(entry), std::nullopt);
  } catch (const BundleError& e) {
    // The entry is left in place here; a later request finds it cached and removes it if it still
    // does not open.
    fail("Cannot open the downloaded bundle of " + what + ": " + e.what());
  }
}

// Registers just the two static functions; opening, closing and removing stay with the host's own
// code.
const engine::ClassDesc& DownloadCache::staticClass() {
  static const engine::ClassDesc d =
      engine::ClassBuilder<DownloadCache>("Engine.Cache", engine::ClassRole::Static)
          .describe("The download cache of bundles, keyed by address and version.")
          .staticMethod<&DownloadCache::IsCached>("IsCached")
          .staticMethod<&DownloadCache::LoadFromCacheOrDownload>("LoadFromCacheOrDownload")
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(DownloadCache);

}  // namespace platform::assets
