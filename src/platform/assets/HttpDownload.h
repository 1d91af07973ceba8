#pragma once
// One HTTP(S) transfer with libcurl into a temporary file, on the calling thread. Only http and
// https are spoken (redirects included), redirects are limited and so is the body's size.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/assets/TempFile.h"

namespace platform::assets {

struct DownloadLimits {
  uint64_t maxBytes = uint64_t{256} << 20;
  long maxRedirects = 5;
  long connectTimeoutSeconds = 30;
  // A transfer slower than lowSpeedBytesPerSecond for stallSeconds in a row is abandoned: a
  // server dripping a few bytes a second never ends otherwise.
  long lowSpeedBytesPerSecond = 1024;
  long stallSeconds = 30;
  // The most a whole transfer may take, connecting included.
  long totalTimeoutSeconds = 600;
};

struct DownloadOutcome {
  enum class Status { Ok, Failed, Cancelled };
  Status status = Status::Ok;
  std::string reason;  // for Failed: what went wrong, without the address
  uint64_t bytes = 0;
};

// One HTTP(S) request: method, headers (name, value), body and a limit on the whole transfer.
struct HttpRequestSpec {
  std::string url;
  std::string method = "GET";
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  long timeoutSeconds = 0;  // 0: the overall limit of the download limits
};

// What the transfer learnt of the answer.
struct HttpAnswer {
  long status = 0;
  std::vector<std::pair<std::string, std::string>> headers;  // names in lower case
};

// Receives body bytes; returns false with `error` set to fail the transfer.
using BodySink = std::function<bool(const char* data, size_t n, std::string& error)>;

// Performs the request, handing the body to `sink`. With `failOnStatus`, an answer outside 2xx is
// a failure ("HTTP status N"); without, it is an answer like any other (its status in `answer`).
// Returns Cancelled soon after `stop` (or `alsoStop`, when given) is set. Failure reasons never
// quote the address.
DownloadOutcome httpTransfer(const HttpRequestSpec& request, const BodySink& sink,
                             const DownloadLimits& limits, const std::atomic<bool>& stop,
                             const std::atomic<bool>* alsoStop,
                             const std::function<void(uint64_t, uint64_t)>& progress,
                             bool failOnStatus, HttpAnswer* answer);

// Whether the address is http:// or https:// (the only schemes spoken).
bool isHttpAddress(std::string_view url);

// Downloads `url` into `out`. `progress` (may be empty) gets bytes received and expected (0 when
// unknown). Returns Cancelled soon after `stop` is set.
DownloadOutcome httpDownload(const std::string& url, TempFile& out, const DownloadLimits& limits,
                             const std::atomic<bool>& stop,
                             const std::function<void(uint64_t, uint64_t)>& progress);

// Initialises libcurl once per process (thread-safe); httpDownload calls it.
void initCurl();

}  // namespace platform::assets
