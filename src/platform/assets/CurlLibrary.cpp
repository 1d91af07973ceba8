// libcurl, loaded when it is first used. The host links no libcurl: a run that downloads nothing
// (a headless run, most tests) never loads libcurl and the many shared objects it depends on.
// This file defines the libcurl functions the host calls, each forwarding to the library opened
// with dlopen on the first call; code elsewhere includes <curl/curl.h> and calls libcurl as usual.
// Without the library every call fails as libcurl itself reports a failure (CURLE_FAILED_INIT,
// a null handle), and the log says once why.
//
// A function of libcurl that is not forwarded here does not link: add it to kFunctions and below.
#define CURL_DISABLE_TYPECHECK  // the definitions below take the place of its macros
#include <curl/curl.h>
#include <dlfcn.h>

#include <cstdarg>
#include <mutex>
#include <string>

#include "platform/engine/Log.h"

namespace {

constexpr const char* kLibrary = "libcurl.so.4";

#define SPINORA_CURL_FUNCTIONS(X)                                                                \
  X(curl_global_init)                                                                            \
  X(curl_global_cleanup)                                                                         \
  X(curl_version) X(curl_free) X(curl_easy_init) X(curl_easy_cleanup) X(curl_easy_reset)         \
      X(curl_easy_duphandle) X(curl_easy_setopt) X(curl_easy_getinfo) X(curl_easy_perform)       \
          X(curl_easy_strerror) X(curl_easy_escape) X(curl_easy_unescape) X(curl_slist_append)   \
              X(curl_slist_free_all) X(curl_url) X(curl_url_cleanup) X(curl_url_dup)             \
                  X(curl_url_get) X(curl_url_set) X(curl_url_strerror) X(curl_multi_init)        \
                      X(curl_multi_cleanup) X(curl_multi_add_handle) X(curl_multi_remove_handle) \
                          X(curl_multi_perform) X(curl_multi_poll) X(curl_multi_wakeup)          \
                              X(curl_multi_info_read) X(curl_multi_strerror)

// The library's own functions, resolved once; all null when it could not be opened.
struct Functions {
#define SPINORA_CURL_POINTER(name) decltype(&::name) name = nullptr;
  SPINORA_CURL_FUNCTIONS(SPINORA_CURL_POINTER)
#undef SPINORA_CURL_POINTER
};

const Functions& library() {
  static Functions f;
  static std::once_flag once;
  std::call_once(once, [] {
    void* handle = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      const char* why = dlerror();
      platform::engine::Log::error(std::string("downloads are not available: ") +
                                   (why ? why : kLibrary));
      return;
    }
    Functions loaded;
    bool complete = true;
#define SPINORA_CURL_RESOLVE(name)                                            \
  loaded.name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name));    \
  if (!loaded.name) {                                                         \
    platform::engine::Log::error(std::string(kLibrary) + " has no " + #name); \
    complete = false;                                                         \
  }
    SPINORA_CURL_FUNCTIONS(SPINORA_CURL_RESOLVE)
#undef SPINORA_CURL_RESOLVE
    if (complete) f = loaded;  // stays open for the rest of the run
  });
  return f;
}

const char kUnavailable[] = "libcurl is not available";

}  // namespace

// Hidden: the definitions serve this program alone and never stand in for the library's own
// functions in the library (or another one) loaded later.
#pragma GCC visibility push(hidden)
extern "C" {

CURLcode curl_global_init(long flags) {
  auto fn = library().curl_global_init;
  return fn ? fn(flags) : CURLE_FAILED_INIT;
}
void curl_global_cleanup(void) {
  if (auto fn = library().curl_global_cleanup) fn();
}
char* curl_version(void) {
  auto fn = library().curl_version;
  return fn ? fn() : const_cast<char*>(kUnavailable);
}
void curl_free(void* p) {
  if (auto fn = library().curl_free) fn(p);
}

CURL* curl_easy_init(void) {
  auto fn = library().curl_easy_init;
  return fn ? fn() : nullptr;
}
void curl_easy_cleanup(CURL* curl) {
  if (auto fn = library().curl_easy_cleanup) fn(curl);
}
void curl_easy_reset(CURL* curl) {
  if (auto fn = library().curl_easy_reset) fn(curl);
}
CURL* curl_easy_duphandle(CURL* curl) {
  auto fn = library().curl_easy_duphandle;
  return fn ? fn(curl) : nullptr;
}

// curl.h fixes these two signatures, an enumeration before the "...". The enumerations are as wide
// as an int, so nothing is promoted and va_start is sound; clang warns for any enumeration.
static_assert(sizeof(CURLoption) == sizeof(int) && sizeof(CURLINFO) == sizeof(int));
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wvarargs"
#endif

// The option's number says the type of its one value (curl.h, CURLOPTTYPE_*).
CURLcode curl_easy_setopt(CURL* curl, CURLoption option, ...) {
  auto fn = library().curl_easy_setopt;
  if (!fn) return CURLE_FAILED_INIT;
  va_list ap;
  va_start(ap, option);
  CURLcode rc;
  if (option < CURLOPTTYPE_OBJECTPOINT) {
    rc = fn(curl, option, va_arg(ap, long));
  } else if (option < CURLOPTTYPE_FUNCTIONPOINT) {
    rc = fn(curl, option, va_arg(ap, void*));
  } else if (option < CURLOPTTYPE_OFF_T) {
    rc = fn(curl, option, va_arg(ap, void (*)()));
  } else if (option < CURLOPTTYPE_BLOB) {
    rc = fn(curl, option, va_arg(ap, curl_off_t));
  } else {
    rc = fn(curl, option, va_arg(ap, void*));
  }
  va_end(ap);
  return rc;
}

// Every kind of information is written through a pointer.
CURLcode curl_easy_getinfo(CURL* curl, CURLINFO info, ...) {
  auto fn = library().curl_easy_getinfo;
  if (!fn) return CURLE_FAILED_INIT;
  va_list ap;
  va_start(ap, info);
  const CURLcode rc = fn(curl, info, va_arg(ap, void*));
  va_end(ap);
  return rc;
}

#if defined(__clang__)
#pragma clang diagnostic pop
#endif

CURLcode curl_easy_perform(CURL* curl) {
  auto fn = library().curl_easy_perform;
  return fn ? fn(curl) : CURLE_FAILED_INIT;
}
const char* curl_easy_strerror(CURLcode code) {
  auto fn = library().curl_easy_strerror;
  return fn ? fn(code) : kUnavailable;
}
char* curl_easy_escape(CURL* handle, const char* string, int length) {
  auto fn = library().curl_easy_escape;
  return fn ? fn(handle, string, length) : nullptr;
}
char* curl_easy_unescape(CURL* handle, const char* string, int length, int* outlength) {
  auto fn = library().curl_easy_unescape;
  return fn ? fn(handle, string, length, outlength) : nullptr;
}

curl_slist* curl_slist_append(curl_slist* list, const char* data) {
  auto fn = library().curl_slist_append;
  return fn ? fn(list, data) : nullptr;
}
void curl_slist_free_all(curl_slist* list) {
  if (auto fn = library().curl_slist_free_all) fn(list);
}

CURLU* curl_url(void) {
  auto fn = library().curl_url;
  return fn ? fn() : nullptr;
}
void curl_url_cleanup(CURLU* handle) {
  if (auto fn = library().curl_url_cleanup) fn(handle);
}
CURLU* curl_url_dup(CURLU* in) {
  auto fn = library().curl_url_dup;
  return fn ? fn(in) : nullptr;
}
CURLUcode curl_url_get(CURLU* handle, CURLUPart what, char** part, unsigned int flags) {
  auto fn = library().curl_url_get;
  return fn ? fn(handle, what, part, flags) : CURLUE_OUT_OF_MEMORY;
}
CURLUcode curl_url_set(CURLU* handle, CURLUPart what, const char* part, unsigned int flags) {
  auto fn = library().curl_url_set;
  return fn ? fn(handle, what, part, flags) : CURLUE_OUT_OF_MEMORY;
}
const char* curl_url_strerror(CURLUcode code) {
  auto fn = library().curl_url_strerror;
  return fn ? fn(code) : kUnavailable;
}

CURLM* curl_multi_init(void) {
  auto fn = library().curl_multi_init;
  return fn ? fn() : nullptr;
}
CURLMcode curl_multi_cleanup(CURLM* multi) {
  auto fn = library().curl_multi_cleanup;
  return fn ? fn(multi) : CURLM_BAD_HANDLE;
}
CURLMcode curl_multi_add_handle(CURLM* multi, CURL* easy) {
  auto fn = library().curl_multi_add_handle;
  return fn ? fn(multi, easy) : CURLM_BAD_HANDLE;
}
CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* easy) {
  auto fn = library().curl_multi_remove_handle;
  return fn ? fn(multi, easy) : CURLM_BAD_HANDLE;
}
CURLMcode curl_multi_perform(CURLM* multi, int* running) {
  auto fn = library().curl_multi_perform;
  return fn ? fn(multi, running) : CURLM_BAD_HANDLE;
}
CURLMcode curl_multi_poll(CURLM* multi, curl_waitfd extra[], unsigned int count, int timeoutMs,
                          int* numfds) {
  auto fn = library().curl_multi_poll;
  return fn ? fn(multi, extra, count, timeoutMs, numfds) : CURLM_BAD_HANDLE;
}
CURLMcode curl_multi_wakeup(CURLM* multi) {
  auto fn = library().curl_multi_wakeup;
  return fn ? fn(multi) : CURLM_BAD_HANDLE;
}
CURLMsg* curl_multi_info_read(CURLM* multi, int* queued) {
  auto fn = library().curl_multi_info_read;
  return fn ? fn(multi, queued) : nullptr;
}
const char* curl_multi_strerror(CURLMcode code) {
  auto fn = library().curl_multi_strerror;
  return fn ? fn(code) : kUnavailable;
}

}  // extern "C"
#pragma GCC visibility pop
