/*
 * Performs one blocking libcurl transfer and turns each way it can end into an answer holding a
 * status, a body and an error text. Two callbacks, which curl calls during the transfer, share a
 * record on httpFetch's stack: one collects the body up to the limit, the other polls the stop
 * flag. The operation class runs the same function and stores its answer before it reports
 * completion. The path encoder stands apart from the transfer.
 */
#include "platform/sdk/HttpFetch.h"

#include <curl/curl.h>

#include <memory>

#include "platform/assets/HttpDownload.h"
#include "platform/engine/ClassBuilder.h"

namespace platform::sdk {

namespace {

struct Received {
  std::string* body;
  uint64_t limit;
  const std::atomic<bool>* stop;
  bool tooLarge = false;
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
  auto& r = *static_cast<Received*>(user);
  const size_t n = size * count;
  // Returning less than n makes curl abort with a write error; the flag tells that abort from
  // other failures. With a limit of 16 and 10 bytes held, a chunk of 6 fits and one of 7 aborts.
  if (r.body->size() + n > r.limit) {
    r.tooLarge = true;
    return 0;
  }
  r.body->append(data, n);
  return n;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  // A nonzero result makes curl abandon the transfer.
  return static_cast<Received*>(user)->stop->load(std::memory_order_acquire) ? 1 : 0;
}

struct EasyDeleter {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct ListDeleter {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

}  // namespace

HttpAnswer httpFetch(const HttpExchange& ex, const std::atomic<bool>& stop) {
  assets::initCurl();
  HttpAnswer answer;
  std::unique_ptr<CURL, EasyDeleter> curl(curl_easy_init());
  if (!curl) {
    answer.error = "libcurl could not start a transfer";
    return answer;
  }
  CURL* c = curl.get();
  std::unique_ptr<curl_slist, ListDeleter> headers;
  for (const std::string& h : ex.headers) {
    // On failure the old list is untouched and still owned by `headers`. On success the result
    // heads the same nodes, so ownership is released before the reset, which would otherwise free
    // the list just grown.
    curl_slist* grown = curl_slist_append(headers.get(), h.c_str());
    if (!grown) {
      answer.error = "out of memory for the request headers";
      return answer;
    }
    (void)headers.release();
    headers.reset(grown);
  }
  Received r{&answer.body, ex.maxBytes, &stop};
  curl_easy_setopt(c, CURLOPT_URL, ex.url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, ex.method.c_str());
  if (!ex.body.empty() || ex.method == "POST") {
    // curl does not copy these bytes, so `ex` must stay alive until the transfer ends. A POST with
    // an empty body comes here too, to be sent with an explicit length of 0.
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, ex.body.data());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(ex.body.size()));
  }
  if (headers) curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(c, CURLOPT_TIMEOUT, ex.timeoutSeconds);
  // Keeps curl from using signals for timeouts, which is unsuitable on worker threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, onBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &r);
  // Progress calls are off by default; without this the stop flag would not be polled.
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, onProgress);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &r);

  const CURLcode rc = curl_easy_perform(c);
  // The status stays 0 if no response came. The two deliberate aborts are tested before `rc`,
  // since curl reports them as errors as well. An unfollowed redirect ends as an error such as
  // "HTTP status 302", with its body kept.
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &answer.status);
  // curl_easy_strerror, not the error buffer: the buffer may quote the address.
  if (stop.load(std::memory_order_acquire))
    answer.error = "cancelled";
  else if (r.tooLarge)
    answer.error = "the answer is larger than " + std::to_string(ex.maxBytes) + " bytes";
  else if (rc != CURLE_OK)
    answer.error = curl_easy_strerror(rc);
  else if (answer.status < 200 || answer.status > 299)
    answer.error = "HTTP status " + std::to_string(answer.status);
  return answer;
}

void HttpFetchOperation::run(const HttpExchange& exchange, const std::atomic<bool>& stop) {
  answer_ = httpFetch(exchange, stop);
  complete();
}

std::string encodePathSegment(std::string_view text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  // Unsigned, so that bytes above 127 give valid indexes into `hex`. "a/b c" becomes "a%2Fb%20c".
  for (unsigned char ch : text) {
    const bool plain = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
                       (ch >= '0' && ch <= '9') || ch == '-' || ch == '.' || ch == '_' || ch == '~';
    if (plain) {
      out += static_cast<char>(ch);
    } else {
      out += '%';
      out += hex[ch >> 4];
      out += hex[ch & 15];
    }
  }
  // "." and ".." would still be read as path steps.
  if (out == ".") return "%2E";
  if (out == "..") return "%2E%2E";
  return out;
}

const engine::ClassDesc& HttpFetchOperation::staticClass() {
  static const engine::ClassDesc d =
      engine::ClassBuilder<HttpFetchOperation>("Engine.HttpFetchOperation")
          .describe("One HTTP(S) exchange running on a worker thread; done once its answer is in.")
          .base<engine::AsyncOperation>()
          .noDefault()
          .build();
  return d;
}

}  // namespace platform::sdk
