/*
 * Splits an address with libcurl's URL parser and rebuilds only the parts that messages may show.
 * printableAddress goes through parseDownloadAddress, so both agree on what parses.
 */
#include "platform/assets/DownloadAddress.h"

#include <curl/curl.h>

#include <memory>

namespace platform::assets {

namespace {
struct UrlDeleter {
  void operator()(CURLU* u) const { curl_url_cleanup(u); }
};

// Copies one part into a std::string, because curl allocates the text and it must go back through
// curl_free. A part the address lacks comes back as an error code and so as none.
std::optional<std::string> part(CURLU* u, CURLUPart which) {
  char* text = nullptr;
  if (curl_url_get(u, which, &text, 0) != CURLUE_OK || !text) return std::nullopt;
  std::string out = text;
  curl_free(text);
  return out;
}
}  // namespace

std::optional<DownloadAddress> parseDownloadAddress(std::string_view url) {
  std::unique_ptr<CURLU, UrlDeleter> u(curl_url());
  if (!u) return std::nullopt;
  const std::string text(url);
  // Schemes this libcurl does not speak are parsed too, so that the refusal can name them.
  if (curl_url_set(u.get(), CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
    return std::nullopt;
  auto scheme = part(u.get(), CURLUPART_SCHEME);
  auto host = part(u.get(), CURLUPART_HOST);
  if (!scheme || !host || host->empty()) return std::nullopt;
  DownloadAddress a;
  a.scheme = *scheme;
  a.printable = *scheme + "://" + *host;
  // Flags of 0 ask for no default port: a written 8080 appends ":8080", an omitted one appends
  // nothing.
  if (auto port = part(u.get(), CURLUPART_PORT)) a.printable += ":" + *port;
  a.printable += part(u.get(), CURLUPART_PATH).value_or("/");
  return a;
}

std::string printableAddress(std::string_view url) {
  if (auto a = parseDownloadAddress(url)) return a->printable;
  return "(an address that does not parse)";
}

}  // namespace platform::assets
