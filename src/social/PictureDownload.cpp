#include "social/PictureDownload.h"

namespace social {

platform::engine::Ref<platform::sdk::HttpFetchOperation> downloadPicture(
    platform::assets::WorkerThreads& workers, std::string url) {
  platform::engine::Ref<platform::sdk::HttpFetchOperation> op(
      new platform::sdk::HttpFetchOperation());
  platform::sdk::HttpExchange ex;
  ex.url = std::move(url);
  ex.maxBytes = uint64_t{8} << 20;
  platform::sdk::HttpFetchOperation* raw = op.get();
  workers.start(op,
                [raw, ex = std::move(ex)](const std::atomic<bool>& stop) { raw->run(ex, stop); });
  return op;
}

}  // namespace social
