#pragma once
// One HTTP(S) transfer with libcurl into a temporary file, on the calling thread. Only http and
// https are spoken (redirects included), redirects are limited and so is the body's size.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/assets/TempFile.h"

namespace platform::assets {

struct DownloadLimits {
  uint64_t maxBytes = uint64_t{256} << 20;
  long maxRedirects = 5;
  long connectTimeoutSeconds = 30;
  // A transfer slower than one byte per second for this long is abandoned.
  long stallSeconds = 60;
};

struct DownloadOutcome {
  enum class Status { Ok, Failed, Cancelled };
  Status status = Status::Ok;
  std::string reason;  // for Failed: what went wrong, without the address
  uint64_t bytes = 0;
};

// Downloads `url` into `out`. `progress` (may be empty) gets bytes received and expected (0 when
// unknown). Returns Cancelled soon after `stop` is set.
DownloadOutcome httpDownload(const std::string& url, TempFile& out, const DownloadLimits& limits,
                             const std::atomic<bool>& stop,
                             const std::function<void(uint64_t, uint64_t)>& progress);

// Initialises libcurl once per process (thread-safe); httpDownload calls it.
void initCurl();

}  // namespace platform::assets
