#pragma once
// Web requests for scripts ("Engine.WebRequest"): GET, POST and other methods with headers and a
// body, on a libcurl worker thread; the answer is read on the main thread once the request is
// done (it is an AsyncOperation, so Host.Engine.Wait.ForOperation waits for it).
//
//   local req = Host.Engine.WebRequest.Get("https://example.org/bonus")
//   req:SetRequestHeader("Accept", "application/json")
//   req.timeout = 10
//   Host.Engine.Wait.ForOperation(req:SendWebRequest(), function(r)
//     if r.error then ... end   -- transport failure, timeout, size limit, or an HTTP error status
//     print(r.responseCode, r.text)
//   end)
//
// Only http and https addresses are spoken (redirects included); others end at once with their
// error. An answer is held to the download cache's size limit. An HTTP status outside 2xx is an
// answer with its body, and its error is "HTTP status N". Error texts never quote the address.
// Nothing is cached. Requests still running when the engine goes are cancelled and joined.
#include <atomic>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/assets/HttpDownload.h"
#include "platform/assets/WorkerThreads.h"
#include "platform/engine/AsyncOperation.h"
#include "platform/engine/EngineSystem.h"
#include "platform/engine/Types.h"

namespace platform::render {
class Texture2D;
}

namespace platform::assets {

class WebRequest : public engine::AsyncOperation {
  SPINORA_CLASS(WebRequest)
 public:
  WebRequest(std::string url, std::string method);

  static engine::Ref<WebRequest> Get(const std::string& url);
  static engine::Ref<WebRequest> Post(const std::string& url, const std::string& body);
  static engine::Ref<WebRequest> PostTyped(const std::string& url, const std::string& body,
                                           const std::string& contentType);

  // Before sending. A name or value with a line break, or an empty name, is an error.
  void SetRequestHeader(const std::string& name, const std::string& value);
  void setBody(const std::string& body);
  // Starts the request once; returns itself.
  engine::Ref<WebRequest> SendWebRequest();
  void Abort();

  int32_t timeout = 0;  // seconds for the whole transfer; 0: none

  // The limits of every request sent from now on (the download cache's by default); the host
  // sets them, scripts cannot.
  static DownloadLimits& limits();
  const std::string& url() const { return spec_.url; }
  const std::string& method() const { return spec_.method; }

  // The answer: nil / 0 / empty until done.
  int32_t responseCode() const;
  std::optional<std::string> error() const;
  std::string text() const;
  engine::Bytes bytes() const;
  std::optional<std::string> GetResponseHeader(const std::string& name) const;
  // The answer decoded as an image; an error when it is not one (or the request not done).
  engine::Ref<render::Texture2D> texture() const;
  float progress() const override;

 private:
  void run(const std::atomic<bool>& stop);

  HttpRequestSpec spec_;
  DownloadLimits limits_;
  bool sent_ = false;
  std::atomic<bool> abort_{false};
  std::atomic<uint64_t> received_{0}, expected_{0};
  // Written by the worker, read after isDone().
  std::string body_;
  HttpAnswer answer_;
  std::optional<std::string> error_;
};

// The worker threads of the running engine's web requests (joined with the engine).
class WebRequests : public engine::EngineSystem<WebRequests> {
 public:
  static constexpr engine::Stage kStage = engine::Stage::Input;
  void run() {}
  void start(WebRequest& request, WorkerThreads::Work work);

 private:
  friend class engine::EngineSystem<WebRequests>;
  explicit WebRequests(engine::Engine& e) : EngineSystem(e) {}
  WorkerThreads workers_;
};

}  // namespace platform::assets
