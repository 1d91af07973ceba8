#include "platform/assets/HttpDownload.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace platform::assets {

namespace {

struct Transfer {
  TempFile* out;
  const DownloadLimits* limits;
  const std::atomic<bool>* stop;
  const std::function<void(uint64_t, uint64_t)>* progress;
  uint64_t received = 0;
  bool tooLarge = false;
  std::string writeError;
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  const size_t n = size * count;
  if (t.received + n > t.limits->maxBytes) {
    t.tooLarge = true;
    return 0;  // makes curl fail with a write error
  }
  try {
    t.out->write(data, n);
  } catch (const std::exception& e) {
    t.writeError = e.what();
    return 0;
  }
  t.received += n;
  return n;
}

int onProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
  auto& t = *static_cast<Transfer*>(user);
  if (t.stop->load(std::memory_order_acquire)) return 1;  // aborts the transfer
  if (*t.progress)
    (*t.progress)(static_cast<uint64_t>(now < 0 ? 0 : now),
                  static_cast<uint64_t>(total < 0 ? 0 : total));
  return 0;
}

struct EasyDeleter {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};

}  // namespace

void initCurl() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

DownloadOutcome httpDownload(const std::string& url, TempFile& out, const DownloadLimits& limits,
                             const std::atomic<bool>& stop,
                             const std::function<void(uint64_t, uint64_t)>& progress) {
  using Status = DownloadOutcome::Status;
  initCurl();
  std::unique_ptr<CURL, EasyDeleter> curl(curl_easy_init());
  if (!curl) return {Status::Failed, "libcurl could not start a transfer"};
  Transfer t{&out, &limits, &stop, &progress};
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, limits.maxRedirects);
  curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, limits.connectTimeoutSeconds);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytesPerSecond);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, limits.stallSeconds);
  curl_easy_setopt(c, CURLOPT_TIMEOUT, limits.totalTimeoutSeconds);
  curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, onBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, onProgress);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);

  const CURLcode rc = curl_easy_perform(c);
  long status = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  if (stop.load(std::memory_order_acquire)) return {Status::Cancelled, "cancelled", t.received};
  if (t.tooLarge || rc == CURLE_FILESIZE_EXCEEDED)
    return {Status::Failed,
            "the bundle is larger than the limit of " + std::to_string(limits.maxBytes) + " bytes",
            t.received};
  if (!t.writeError.empty()) return {Status::Failed, t.writeError, t.received};
  // curl_easy_strerror, not the error buffer: the buffer may quote the address.
  if (rc == CURLE_HTTP_RETURNED_ERROR)
    return {Status::Failed, "HTTP status " + std::to_string(status), t.received};
  if (rc == CURLE_OPERATION_TIMEDOUT)
    return {Status::Failed,
            "the transfer took too long (more than " + std::to_string(limits.totalTimeoutSeconds) +
                " s in all, or slower than " + std::to_string(limits.lowSpeedBytesPerSecond) +
                " bytes a second for " + std::to_string(limits.stallSeconds) + " s)",
            t.received};
  if (rc != CURLE_OK) return {Status::Failed, curl_easy_strerror(rc), t.received};
  if (status < 200 || status > 299)
    return {Status::Failed, "HTTP status " + std::to_string(status), t.received};
  return {Status::Ok, "", t.received};
}

}  // namespace platform::assets
