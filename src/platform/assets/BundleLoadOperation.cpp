/*
 * Opens a bundle on a thread started by the constructor, and completes the operation whether or
 * not that succeeded.
 */
#include "platform/assets/BundleLoadOperation.h"

#include "platform/engine/ClassBuilder.h"
#include "platform/engine/Log.h"

namespace platform::assets {

BundleLoadOperation::BundleLoadOperation(std::string path) : path_(std::move(path)) {
  setName(path_);
  worker_ = std::thread([this] {
    // LoadFromFile already handles BundleError; this catches the rest, since an exception leaving
    // a thread ends the program.
    try {
      bundle_ = Bundle::LoadFromFile(path_);
    } catch (const std::exception& e) {
      engine::Log::error("Cannot open bundle \"" + path_ + "\": " + e.what());
    }
    // Must follow the write to bundle_, which bundle() reads once isDone().
    complete();
  });
}

BundleLoadOperation::~BundleLoadOperation() {
  // The worker uses this object's members, so they must outlive it.
  if (worker_.joinable()) worker_.join();
}

const engine::ClassDesc& BundleLoadOperation::staticClass() {
  static const engine::ClassDesc d =
      engine::ClassBuilder<BundleLoadOperation>("Engine.BundleLoadOperation")
          .describe("A pending load of a bundle file.")
          .base<engine::AsyncOperation>()
          .property<&BundleLoadOperation::bundle, nullptr>("bundle", engine::kReadOnly)
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(BundleLoadOperation);

}  // namespace platform::assets
