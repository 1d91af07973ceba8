#pragma once
// Opening a bundle file on a worker thread. The thread belongs to the operation: dropping the last
// reference waits for it. The worker touches no reference count; its bundle is handed over before
// the operation completes and read only after isDone().
#include <string>
#include <thread>

#include "platform/assets/Bundle.h"
#include "platform/engine/AsyncOperation.h"

namespace platform::assets {

class BundleLoadOperation : public engine::AsyncOperation {
  SPINORA_CLASS(BundleLoadOperation)
 public:
  explicit BundleLoadOperation(std::string path);
  ~BundleLoadOperation() override;

  // The opened bundle; none while loading and when the file is missing or damaged (logged).
  engine::Ref<Bundle> bundle() const { return isDone() ? bundle_ : nullptr; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  engine::Ref<Bundle> bundle_;
  std::thread worker_;  // last: starts once every other member is in place
};

}  // namespace platform::assets
