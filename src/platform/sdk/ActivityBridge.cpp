/*
 * Keeps the one activity bridge in use and implements the desktop one from fixed data. A caller
 * takes current(), asks getStatic() for the object in a class's field and then calls a method of
 * that object by name.
 */
#include "platform/sdk/ActivityBridge.h"

#include <algorithm>

namespace platform::sdk {

namespace {
// Built on first use with no known classes, so until setCurrent() installs another bridge, each
// getStatic() call throws BridgeError.
std::shared_ptr<ActivityBridge>& slot() {
  static std::shared_ptr<ActivityBridge> bridge =
      std::make_shared<DesktopActivityBridge>(std::vector<std::string>{}, false);
  return bridge;
}

class DesktopActivity : public ActivityObject {
 public:
  explicit DesktopActivity(bool playServices) : playServices_(playServices) {}
  bool callBool(std::string_view method) override {
    if (method == "checkPlayServices") return playServices_;
    throw BridgeError("activity has no method '" + std::string(method) + "'");
  }

 private:
  bool playServices_;
};
}  // namespace

ActivityBridge& ActivityBridge::current() {
  return *slot();
}
// The bridge must not be null, because current() dereferences the slot.
void ActivityBridge::setCurrent(std::shared_ptr<ActivityBridge> bridge) {
  slot() = std::move(bridge);
}

DesktopActivityBridge::DesktopActivityBridge(std::vector<std::string> knownClasses,
                                             bool playServicesAvailable)
    : classes_(std::move(knownClasses)), playServices_(playServicesAvailable) {}

std::shared_ptr<ActivityObject> DesktopActivityBridge::getStatic(std::string_view className,
                                                                 std::string_view field) {
  // Counted before the checks, so calls() includes lookups that throw.
  ++calls_;
  if (std::find(classes_.begin(), classes_.end(), className) == classes_.end())
    throw BridgeError("no activity class '" + std::string(className) + "'");
  if (field != "mContext")
    throw BridgeError("class '" + std::string(className) + "' has no field '" + std::string(field) +
                      "'");
  // Each lookup makes a new object holding a copy of the flag, so it does not depend on the
  // bridge's lifetime.
  return std::make_shared<DesktopActivity>(playServices_);
}

}  // namespace platform::sdk
