#pragma once
// Opening an address with the system (a store page, a web page, a mail form). Only addresses whose
// scheme is on the allow-list (market, https, http, mailto) and that hold no control characters
// are handed on; others are refused with a warning. The opener is given the address as one
// argument, never through a shell, so the allow-list is about what may be opened, not about
// quoting.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::sdk {

class SystemOpener {
 public:
  virtual ~SystemOpener() = default;

  // Opens the address when it is allowed; true when it was handed to the system.
  bool open(std::string_view address);
  // The scheme is on the allow-list (case-insensitive) and the address has no control characters.
  static bool allowed(std::string_view address);

  // The opener in use; a HeadlessSystemOpener until one is set.
  static SystemOpener& current();
  static void setCurrent(std::shared_ptr<SystemOpener> opener);

 protected:
  // Opens an allowed address; true on success.
  virtual bool openAllowed(const std::string& address) = 0;
};

// For runs without a desktop and for tests: logs "open: <address>" and records the address.
class HeadlessSystemOpener : public SystemOpener {
 public:
  const std::vector<std::string>& addresses() const { return addresses_; }

 protected:
  bool openAllowed(const std::string& address) override;

 private:
  std::vector<std::string> addresses_;
};

}  // namespace platform::sdk
