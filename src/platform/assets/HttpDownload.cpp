/*
 * Runs one HTTP(S) request to its end on the calling thread while libcurl calls back for body
 * pieces, header lines and progress. The callbacks share one Transfer on the stack, where they
 * note why they ended the transfer, since libcurl's result code alone would not tell. httpTransfer
 * reads those notes after curl_easy_perform and turns them into a DownloadOutcome. httpDownload is
 * the same transfer with a TempFile as the sink and a status outside 2xx as a failure.
 */
#include "platform/assets/HttpDownload.h"

#include <curl/curl.h>

#include <cctype>
#include <memory>
#include <mutex>
#include <string_view>

namespace platform::assets {

namespace {

// Borrows httpTransfer's arguments, so it is valid only while that call runs. alsoStop and answer
// may be null.
struct Transfer {
  const BodySink* sink;
  const DownloadLimits* limits;
  const std::atomic<bool>* stop;
  const std::atomic<bool>* alsoStop;
  const std::function<void(uint64_t, uint64_t)>* progress;
  HttpAnswer* answer;
  uint64_t received = 0;
  bool tooLarge = false;
  std::string writeError;

  bool stopped() const {
    return stop->load(std::memory_order_acquire) ||
           (alsoStop && alsoStop->load(std::memory_order_acquire));
  }
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  const size_t n = size * count;
  // Counted here too, as a server need not declare a length that CURLOPT_MAXFILESIZE_LARGE could
  // refuse up front. The piece that would cross the limit is not written at all: with a limit of
  // 100 and 90 received, a piece of 10 passes and one of 11 fails.
  if (t.received + n > t.limits->maxBytes) {
    t.tooLarge = true;
    return 0;  // makes curl fail with a write error
  }
  // An exception must not unwind through libcurl's C frames, so its text is kept and the transfer
  // fails. Errors from TempFile::write arrive this way.
  try {
    if (!(*t.sink)(data, n, t.writeError)) return 0;
  } catch (const std::exception& e) {
    t.writeError = e.what();
    return 0;
  }
  t.received += n;
  return n;
}

int onProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
  auto& t = *static_cast<Transfer*>(user);
  // libcurl calls this about once a second even when no data flows, so a stalled transfer notices
  // a stop too.
  if (t.stopped()) return 1;  // aborts the transfer
  if (*t.progress)
    (*t.progress)(static_cast<uint64_t>(now < 0 ? 0 : now),
                  static_cast<uint64_t>(total < 0 ? 0 : total));
  return 0;
}

// Response header lines "Name: value" (the status line and blank lines are skipped).
size_t onHeader(char* data, size_t size, size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  const size_t n = size * count;
  // A return value other than n would make libcurl fail the transfer, so skipped lines count as
  // taken.
  if (!t.answer) return n;
  std::string_view line(data, n);
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
  if (line.starts_with("HTTP/")) t.answer->headers.clear();  // a new answer (after a redirect)
  // "Content-Type: image/png" is stored as "content-type" and "image/png"; repeated names stay
  // separate entries.
  const size_t colon = line.find(':');
  if (colon == std::string_view::npos) return n;
  std::string name(line.substr(0, colon));
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string_view value = line.substr(colon + 1);
  while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
  t.answer->headers.emplace_back(std::move(name), std::string(value));
  return n;
}

struct EasyDeleter {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct ListDeleter {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

}  // namespace

void initCurl() {
  // curl_global_init is not thread-safe in every libcurl build, and requests may start on several
  // threads at once.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool isHttpAddress(std::string_view url) {
  auto startsWith = [url](std::string_view scheme) {
    if (url.size() < scheme.size()) return false;
    for (size_t i = 0; i < scheme.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    return true;
  };
  return startsWith("http://") || startsWith("https://");
}

DownloadOutcome httpTransfer(const HttpRequestSpec& request, const BodySink& sink,
                             const DownloadLimits& limits, const std::atomic<bool>& stop,
                             const std::atomic<bool>* alsoStop,
                             const std::function<void(uint64_t, uint64_t)>& progress,
                             bool failOnStatus, HttpAnswer* answer) {
  using Status = DownloadOutcome::Status;
  initCurl();
  std::unique_ptr<CURL, EasyDeleter> curl(curl_easy_init());
  if (!curl) return {Status::Failed, "libcurl could not start a transfer"};
  Transfer t{&sink, &limits, &stop, alsoStop, &progress, answer};
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, limits.maxRedirects);
  curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, limits.connectTimeoutSeconds);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytesPerSecond);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, limits.stallSeconds);
  // A request's own time limit, else the overall one of the limits.
  curl_easy_setopt(
      c, CURLOPT_TIMEOUT,
      request.timeoutSeconds > 0 ? request.timeoutSeconds : limits.totalTimeoutSeconds);
  // Catches only 400 and above; the status check at the end covers the rest outside 2xx, such as
  // 304. When off, the body of an error answer reaches the sink.
  curl_easy_setopt(c, CURLOPT_FAILONERROR, failOnStatus ? 1L : 0L);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, onBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, onHeader);
  curl_easy_setopt(c, CURLOPT_HEADERDATA, &t);
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, onProgress);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
  if (request.method == "POST" || !request.body.empty()) {
    // The size must be set before the copy: otherwise libcurl measures the body with strlen and
    // cuts it at the first zero byte.
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    curl_easy_setopt(c, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
  }
  // Replaces only the verb: a PUT with a body is set up by the post options above and sent under
  // the name PUT.
  if (request.method != "GET" && request.method != "POST")
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  std::unique_ptr<curl_slist, ListDeleter> headers;
  for (const auto& [name, value] : request.headers) {
    const std::string line = name + ": " + value;
    curl_slist* grown = curl_slist_append(headers.get(), line.c_str());
    if (!grown) return {Status::Failed, "out of memory for the request headers"};
    // Released before the reset because libcurl returns the same head for a list that is not
    // empty: reset alone would free the list just grown. When appending fails, the old list is
    // still owned and gets freed.
    headers.release();
    headers.reset(grown);
  }
  // libcurl does not copy the list, so it must outlive curl_easy_perform.
  if (headers) curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());

  const CURLcode rc = curl_easy_perform(c);
  long status = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  if (answer) answer->status = status;
  // The order matters: a stop or an oversized body also shows as a libcurl error, so the causes
  // noted in t are tested before the general rc. A stop set just as the transfer ends still gives
  // Cancelled.
  if (t.stopped()) return {Status::Cancelled, "cancelled", t.received};
  if (t.tooLarge || rc == CURLE_FILESIZE_EXCEEDED)
    return {Status::Failed,
            "the answer is larger than the limit of " + std::to_string(limits.maxBytes) + " bytes",
            t.received};
  if (!t.writeError.empty()) return {Status::Failed, t.writeError, t.received};
  // curl_easy_strerror, not the error buffer: the buffer may quote the address.
  if (rc == CURLE_HTTP_RETURNED_ERROR)
    return {Status::Failed, "HTTP status " + std::to_string(status), t.received};
  if (rc == CURLE_OPERATION_TIMEDOUT) {
    const long limit =
        request.timeoutSeconds > 0 ? request.timeoutSeconds : limits.totalTimeoutSeconds;
    return {Status::Failed,
            "timed out: the transfer took too long (more than " + std::to_string(limit) +
                " s in all, or slower than " + std::to_string(limits.lowSpeedBytesPerSecond) +
                " bytes a second for " + std::to_string(limits.stallSeconds) + " s)",
            t.received};
  }
  if (rc != CURLE_OK) return {Status::Failed, curl_easy_strerror(rc), t.received};
  if (failOnStatus && (status < 200 || status > 299))
    return {Status::Failed, "HTTP status " + std::to_string(status), t.received};
  return {Status::Ok, "", t.received};
}

DownloadOutcome httpDownload(const std::string& url, TempFile& out, const DownloadLimits& limits,
                             const std::atomic<bool>& stop,
                             const std::function<void(uint64_t, uint64_t)>& progress) {
  HttpRequestSpec request;
  request.url = url;
  const BodySink toFile = [&out](const char* data, size_t n, std::string&) {
    out.write(data, n);
    return true;
  };
  DownloadOutcome o = httpTransfer(request, toFile, limits, stop, nullptr, progress, true, nullptr);
  // The 10 characters replaced are "the answer", which begins the size-limit reason in
  // httpTransfer; the two texts must change together.
  if (o.reason.starts_with("the answer is larger")) o.reason.replace(0, 10, "the bundle");
  return o;
}

}  // namespace platform::assets
