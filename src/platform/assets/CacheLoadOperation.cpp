/*
 * Carries one bundle load between the side doing the work, which stores byte counts and then the
 * result, and the side waiting, which polls progress and reads the result after completion.
 */
#include "platform/assets/CacheLoadOperation.h"

#include <algorithm>

#include "platform/engine/ClassBuilder.h"

namespace platform::assets {

CacheLoadOperation::CacheLoadOperation(std::string address, int32_t version) : version_(version) {
  setName(std::move(address));
}

float CacheLoadOperation::progress() const {
  if (isDone()) return 1.0f;
  const uint64_t expected = expected_.load(std::memory_order_relaxed);
  // No size reported yet, so there is no fraction to compute.
  if (expected == 0) return 0.0f;
  // 50 of 200 bytes gives 0.25; 200 of 200 gives 0.99, and 1 comes only from isDone().
  const double part = double(received_.load(std::memory_order_relaxed)) / double(expected);
  // Short of 1 until the bundle is checked and stored.
  return static_cast<float>(std::min(part, 0.99));
}

void CacheLoadOperation::finish(engine::Ref<Bundle> bundle, std::optional<std::string> error) {
  bundle_ = std::move(bundle);
  error_ = std::move(error);
  // Comes after both fields are set, as bundle() and error() read them without a lock once
  // isDone() is true.
  complete();
}

void CacheLoadOperation::reportProgress(uint64_t received, uint64_t expected) {
  received_.store(received, std::memory_order_relaxed);
  expected_.store(expected, std::memory_order_relaxed);
}

const engine::ClassDesc& CacheLoadOperation::staticClass() {
  static const engine::ClassDesc d =
      engine::ClassBuilder<CacheLoadOperation>("Engine.CacheLoadOperation")
          .describe(
              "A pending load of a bundle from the download cache (downloading it when absent).")
          .base<engine::AsyncOperation>()
          .property<&CacheLoadOperation::bundle, nullptr>("bundle", engine::kReadOnly)
          .property<&CacheLoadOperation::error, nullptr>("error", engine::kReadOnly)
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(CacheLoadOperation);

}  // namespace platform::assets
