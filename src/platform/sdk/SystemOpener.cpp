/*
 * Checks each address before a concrete opener sees it: open() either logs a refusal or passes the
 * address to the virtual openAllowed(). The opener in use sits in one shared slot, which falls
 * back to the headless opener when setCurrent() is given null.
 */
#include "platform/sdk/SystemOpener.h"

#include <array>
#include <cctype>

#include "platform/engine/Log.h"

namespace platform::sdk {

namespace {

constexpr std::array<std::string_view, 4> kAllowedSchemes{"market", "https", "http", "mailto"};

bool hasControlCharacters(std::string_view s) {
  // Read as unsigned char so that UTF-8 bytes from 0x80 up do not turn negative and count as
  // control characters.
  for (unsigned char ch : s)
    if (ch < 0x20 || ch == 0x7f) return true;
  return false;
}

// Only `a` is lowered, so `b` must already be lower case, as the entries of kAllowedSchemes are.
// The cast is needed because std::tolower is undefined for negative values other than EOF.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
  return true;
}

std::shared_ptr<SystemOpener>& slot() {
  static std::shared_ptr<SystemOpener> opener = std::make_shared<HeadlessSystemOpener>();
  return opener;
}

}  // namespace

bool SystemOpener::allowed(std::string_view address) {
  if (hasControlCharacters(address)) return false;
  const auto colon = address.find(':');
  if (colon == std::string_view::npos) return false;
  // Everything before the first colon: "Market:x" gives "Market", which matches "market", while
  // ":x" gives an empty scheme that matches nothing.
  const std::string_view scheme = address.substr(0, colon);
  for (std::string_view s : kAllowedSchemes)
    if (equalsIgnoringCase(scheme, s)) return true;
  return false;
}

bool SystemOpener::open(std::string_view address) {
  if (!allowed(address)) {
    // A refused address is named only when it cannot break the log line.
    if (hasControlCharacters(address))
      engine::Log::warning("open: refused an address with control characters");
    else
      engine::Log::warning("open: refused '" + std::string(address) +
                           "': only market, https, http and mailto addresses are opened");
    return false;
  }
  return openAllowed(std::string(address));
}

SystemOpener& SystemOpener::current() {
  return *slot();
}

void SystemOpener::setCurrent(std::shared_ptr<SystemOpener> opener) {
  slot() = opener ? std::move(opener) : std::make_shared<HeadlessSystemOpener>();
}

bool HeadlessSystemOpener::openAllowed(const std::string& address) {
  engine::Log::info("open: " + address);
  addresses_.push_back(address);
  return true;
}

}  // namespace platform::sdk
