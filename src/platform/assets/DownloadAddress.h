#pragma once
// Checking a download address and printing it safely. Query strings, fragments and user
// credentials can carry tokens, so messages show only scheme, host, port and path.
#include <optional>
#include <string>
#include <string_view>

namespace platform::assets {

struct DownloadAddress {
  std::string scheme;     // lower case, as parsed
  std::string printable;  // scheme://host[:port]/path
  bool isHttp() const { return scheme == "http" || scheme == "https"; }
};

// None when `url` is not an absolute address with a scheme and a host.
std::optional<DownloadAddress> parseDownloadAddress(std::string_view url);

// The printable form, or a placeholder that reveals nothing of an address that does not parse.
std::string printableAddress(std::string_view url);

}  // namespace platform::assets
