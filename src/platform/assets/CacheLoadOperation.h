#pragma once
// A load-from-cache-or-download request. Its work runs on a worker thread of the download cache,
// which keeps the operation alive until that thread has ended; the worker hands over the result
// with finish() and touches no reference count after that. Results are read once isDone().
#include <atomic>
#include <optional>
#include <string>

#include "platform/assets/Bundle.h"
#include "platform/engine/AsyncOperation.h"

namespace platform::assets {

class CacheLoadOperation : public engine::AsyncOperation {
  SPINORA_CLASS(CacheLoadOperation)
 public:
  // `address` is the printable form of the address (no query string).
  CacheLoadOperation(std::string address, int32_t version);

  // The bundle; none while loading and on failure.
  engine::Ref<Bundle> bundle() const { return isDone() ? bundle_ : nullptr; }
  // What went wrong, naming the address; none while loading and on success.
  std::optional<std::string> error() const { return isDone() ? error_ : std::nullopt; }
  float progress() const override;
  int32_t version() const { return version_; }

  // Publishes the result; called once, by the party doing the work.
  void finish(engine::Ref<Bundle> bundle, std::optional<std::string> error);
  void reportProgress(uint64_t received, uint64_t expected);

 private:
  int32_t version_;
  engine::Ref<Bundle> bundle_;
  std::optional<std::string> error_;
  std::atomic<uint64_t> received_{0};
  std::atomic<uint64_t> expected_{0};
};

}  // namespace platform::assets
