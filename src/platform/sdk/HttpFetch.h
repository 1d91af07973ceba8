#pragma once
// One HTTP(S) exchange with libcurl, held in memory: a method, an address, headers and a body out,
// the status and the body back. Runs on the calling thread; callers put it on a worker thread.
// Only http and https are spoken, redirects are not followed (a header such as Authorization must
// not travel to another host), and the answer's size is limited.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Types.h"

namespace platform::sdk {

struct HttpExchange {
  std::string method = "GET";
  std::string url;
  std::vector<std::string> headers;  // "Name: value"
  std::string body;                  // sent when not empty
  uint64_t maxBytes = uint64_t{16} << 20;
  long timeoutSeconds = 30;
};

struct HttpAnswer {
  // Empty when the exchange succeeded with a 2xx status; otherwise what went wrong ("HTTP status
  // 404", a transport error), never quoting the address or the headers.
  std::string error;
  long status = 0;
  std::string body;
  bool ok() const { return error.empty(); }
};

// Performs the exchange; gives up soon after `stop` is set.
HttpAnswer httpFetch(const HttpExchange& exchange, const std::atomic<bool>& stop);

// An exchange running on a worker thread; the answer is read on the main thread once done.
class HttpFetchOperation : public engine::AsyncOperation {
  SPINORA_CLASS(HttpFetchOperation)
 public:
  // Runs on the worker thread, once.
  void run(const HttpExchange& exchange, const std::atomic<bool>& stop);
  // Valid once isDone().
  const HttpAnswer& answer() const { return answer_; }

 private:
  HttpAnswer answer_;
};

// Percent-encodes `text` as one path segment: everything but letters, digits and "-._~".
std::string encodePathSegment(std::string_view text);

}  // namespace platform::sdk
