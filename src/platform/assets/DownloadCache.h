#pragma once
// The download cache: bundles downloaded by address and version into a folder of the user folder
// (<userDir>/cache). An entry's file name is derived from a hash of version and address, so that
// no address can choose where it is stored; a download is written to a temporary file beside it
// and renamed only once it is complete and checked, so a partial download is never seen as cached.
// Other versions of the same address stay cached under their own names.
//
// Downloads run with libcurl, one worker thread per request; the operation completes on that
// thread and its result is read on the main thread once isDone(). Destroying the cache stops and
// joins every download.
#include <filesystem>
#include <string>

#include "platform/assets/CacheLoadOperation.h"
#include "platform/assets/HttpDownload.h"
#include "platform/assets/WorkerThreads.h"
#include "platform/engine/Object.h"

namespace platform::assets {

class DownloadCache : public engine::Object {
  SPINORA_CLASS(DownloadCache)
 public:
  // Uses `folder` itself (created when missing). Throws std::runtime_error naming the folder when
  // it cannot be created.
  explicit DownloadCache(std::filesystem::path folder, DownloadLimits limits = {});
  ~DownloadCache() override;

  // Opens the cache in `userDir`/cache and makes it the current one.
  static engine::Ref<DownloadCache> open(const std::filesystem::path& userDir,
                                         DownloadLimits limits = {});
  // The current cache, or none before open().
  static engine::Ref<DownloadCache> current();
  // Drops the current cache (its downloads are stopped once nothing else holds it).
  static void closeCurrent();

  // Class-wide forms on the current cache. Without one, nothing is cached and every load fails.
  static bool IsCached(const std::string& url, int32_t version);
  static engine::Ref<CacheLoadOperation> LoadFromCacheOrDownload(const std::string& url,
                                                                 int32_t version);

  bool isCached(const std::string& url, int32_t version) const;
  // Opens the cached bundle, or downloads, checks and stores it first.
  engine::Ref<CacheLoadOperation> loadFromCacheOrDownload(const std::string& url, int32_t version);

  // Removes the entry of (url, version), if cached (a bundle open on it reads on until closed).
  void remove(const std::string& url, int32_t version);
  // Where the entry of (url, version) is stored.
  std::filesystem::path entryPath(const std::string& url, int32_t version) const;
  const std::filesystem::path& folder() const { return folder_; }
  // Downloads whose worker has not ended yet.
  size_t running() const { return workers_.running(); }

  static constexpr const char* kEntrySuffix = ".bundle";
  static constexpr const char* kPartialSuffix = ".part";

 private:
  void load(const std::string& url, int32_t version, CacheLoadOperation& op,
            const std::atomic<bool>& stop) const;

  std::filesystem::path folder_;
  DownloadLimits limits_;
  WorkerThreads workers_;  // last: joined before the rest goes
};

}  // namespace platform::assets
