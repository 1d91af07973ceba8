/*
 * Carries one HTTP(S) request from set-up on the calling thread, through a transfer on a worker
 * thread, to results read back once it is done. Headers and body can be changed until
 * SendWebRequest, which freezes them because the worker reads them without a lock. run() fills in
 * the answer and calls complete() last; before isDone() the result getters return empty values,
 * except texture(), which throws. While the transfer runs, the abort flag and the byte counts
 * behind progress() cross between the threads as atomics.
 */
#include "platform/assets/WebRequest.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "platform/engine/ClassBuilder.h"
#include "platform/engine/Engine.h"
#include "platform/render/Texture.h"

namespace platform::assets {

using namespace engine;

WebRequest::WebRequest(std::string url, std::string method) {
  spec_.url = std::move(url);
  spec_.method = std::move(method);
  for (char& c : spec_.method) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // Only letters pass, so "get" becomes "GET", while an empty method or one with a space, digit or
  // line break is refused before it can reach the request line.
  const bool token =
      !spec_.method.empty() && std::all_of(spec_.method.begin(), spec_.method.end(), [](char c) {
        return std::isupper(static_cast<unsigned char>(c));
      });
  if (!token) throw std::invalid_argument("WebRequest: \"" + spec_.method + "\" is not a method");
}

Ref<WebRequest> WebRequest::Get(const std::string& url) {
  return make<WebRequest>(url, "GET");
}

Ref<WebRequest> WebRequest::Post(const std::string& url, const std::string& body) {
  return PostTyped(url, body, "application/x-www-form-urlencoded");
}

Ref<WebRequest> WebRequest::PostTyped(const std::string& url, const std::string& body,
                                      const std::string& contentType) {
  Ref<WebRequest> r = make<WebRequest>(url, "POST");
  r->setBody(body);
  r->SetRequestHeader("Content-Type", contentType);
  return r;
}

void WebRequest::SetRequestHeader(const std::string& name, const std::string& value) {
  if (sent_) throw std::logic_error("WebRequest.SetRequestHeader: the request was sent");
  // A line break would end the header early and let the rest pass as a header of its own.
  auto bad = [](const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; };
  if (name.empty() || bad(name) || bad(value) || name.find(':') != std::string::npos)
    throw std::invalid_argument("WebRequest.SetRequestHeader: \"" + name +
                                "\" is not a valid header (names without ':' and line breaks, "
                                "values without line breaks)");
  // A name already set, in whatever case, keeps its place and spelling and takes the new value:
  // after "Content-Type", setting "content-type" changes that entry rather than sending both.
  for (auto& [n, v] : spec_.headers) {
    if (std::equal(n.begin(), n.end(), name.begin(), name.end(), [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) ==
                 std::tolower(static_cast<unsigned char>(b));
        })) {
      v = value;
      return;
    }
  }
  spec_.headers.emplace_back(name, value);
}

void WebRequest::setBody(const std::string& body) {
  if (sent_) throw std::logic_error("WebRequest: the request was sent");
  spec_.body = body;
}

Ref<WebRequest> WebRequest::SendWebRequest() {
  if (sent_) throw std::logic_error("WebRequest.SendWebRequest: the request was sent already");
  sent_ = true;
  // 0 makes httpTransfer use the overall limit. The limits are copied so that a later change to
  // limits() does not touch a request under way.
  spec_.timeoutSeconds = timeout > 0 ? timeout : 0;
  limits_ = limits();
  Ref<WebRequest> self(this);
  // A refused address is reported like a failed transfer, through error() on a finished request,
  // not by an exception.
  if (!isHttpAddress(spec_.url)) {
    error_ = "only http and https addresses are allowed";
    complete();
    return self;
  }
  Engine* e = Engine::current();
  if (!e) throw std::logic_error("WebRequest.SendWebRequest: no engine is running");
  // The worker holds a plain pointer: the keep-alive reference stays on this thread.
  WebRequest* raw = this;
  WebRequests::of(*e).start(*this, [raw](const std::atomic<bool>& stop) { raw->run(stop); });
  return self;
}

// Only asks: the transfer ends when libcurl next calls onProgress, and error() then reads
// "aborted". Once the request is done it has no effect.
void WebRequest::Abort() {
  abort_.store(true, std::memory_order_release);
}

DownloadLimits& WebRequest::limits() {
  static DownloadLimits l;
  return l;
}

void WebRequest::run(const std::atomic<bool>& stop) {
  const BodySink sink = [this](const char* data, size_t n, std::string&) {
    body_.append(data, n);
    return true;
  };
  const auto progress = [this](uint64_t now, uint64_t total) {
    // Relaxed is enough: the counts only feed progress() and guard no other data.
    received_.store(now, std::memory_order_relaxed);
    expected_.store(total, std::memory_order_relaxed);
  };
  const DownloadOutcome o =
      httpTransfer(spec_, sink, limits_, stop, &abort_, progress, false, &answer_);
  // A broken transfer drops its partial body, though responseCode() may still be 200 if the
  // headers had arrived. A status outside 2xx keeps the body, so the text of a 404 page can be
  // read beside the error.
  if (o.status != DownloadOutcome::Status::Ok) {
    error_ = o.status == DownloadOutcome::Status::Cancelled ? "aborted" : o.reason;
    body_.clear();
  } else if (answer_.status < 200 || answer_.status > 299) {
    error_ = "HTTP status " + std::to_string(answer_.status);
  }
  // Comes last because the getters read these fields as soon as isDone() holds.
  complete();
}

int32_t WebRequest::responseCode() const {
  return isDone() ? static_cast<int32_t>(answer_.status) : 0;
}
std::optional<std::string> WebRequest::error() const {
  return isDone() ? error_ : std::nullopt;
}
std::string WebRequest::text() const {
  return isDone() ? body_ : std::string();
}
Bytes WebRequest::bytes() const {
  return isDone() ? Bytes(body_.begin(), body_.end()) : Bytes();
}

std::optional<std::string> WebRequest::GetResponseHeader(const std::string& name) const {
  if (!isDone()) return std::nullopt;
  std::string lower = name;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // onHeader stored the names in lower case, so only the wanted name needs converting. Of repeated
  // headers the first is returned.
  for (const auto& [n, v] : answer_.headers)
    if (n == lower) return v;
  return std::nullopt;
}

// Decodes anew on each call. An error status counts as a failure here even if its body is an
// image.
Ref<render::Texture2D> WebRequest::texture() const {
  if (!isDone()) throw std::logic_error("WebRequest.texture: the request is not done");
  if (error_) throw std::runtime_error("WebRequest.texture: the request failed: " + *error_);
  try {
    return render::Texture2D::decode("web", bytes());
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string("WebRequest.texture: the answer is not an image: ") +
                             e.what());
  }
}

float WebRequest::progress() const {
  if (isDone()) return 1.0f;
  // Stays below 1 until the request is done: 50 of 200 bytes give 0.2475 and all 200 give 0.99.
  // With an unknown length it stays at 0.
  const uint64_t total = expected_.load(std::memory_order_relaxed);
  return total ? static_cast<float>(received_.load(std::memory_order_relaxed)) /
                     static_cast<float>(total) * 0.99f
               : 0.0f;
}

void WebRequests::start(WebRequest& request, WorkerThreads::Work work) {
  workers_.start(Ref<Object>(&request), std::move(work));
}

const ClassDesc& WebRequest::staticClass() {
  // Both Post forms are registered under one name and differ by the content type argument.
  static const ClassDesc d = ClassBuilder<WebRequest>("Engine.WebRequest")
                                 .describe("An HTTP(S) request answered on a worker thread.")
                                 .base<AsyncOperation>()
                                 .noDefault()
                                 .constructor<std::string, std::string>()
                                 .staticMethod<&WebRequest::Get>("Get")
                                 .staticMethod<&WebRequest::Post>("Post")
                                 .staticMethod<&WebRequest::PostTyped>("Post")
                                 .field<&WebRequest::timeout>("timeout")
                                 .property<&WebRequest::url, nullptr>("url")
                                 .property<&WebRequest::method, nullptr>("method")
                                 .property<&WebRequest::responseCode, nullptr>("responseCode")
                                 .property<&WebRequest::error, nullptr>("error")
                                 .property<&WebRequest::text, nullptr>("text")
                                 .property<&WebRequest::bytes, nullptr>("bytes")
                                 .property<&WebRequest::texture, nullptr>("texture")
                                 .method<&WebRequest::SetRequestHeader>("SetRequestHeader")
                                 .method<&WebRequest::setBody>("SetBody")
                                 .method<&WebRequest::SendWebRequest>("SendWebRequest")
                                 .method<&WebRequest::Abort>("Abort")
                                 .method<&WebRequest::GetResponseHeader>("GetResponseHeader")
                                 .build();
  return d;
}
SPINORA_REGISTER_CLASS(WebRequest);

}  // namespace platform::assets
