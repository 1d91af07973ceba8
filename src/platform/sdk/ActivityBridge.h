#pragma once
// The bridge to the app's phone activity: read a class-wide field of a named class and call a
// method of the object it holds. On a desktop the stand-in knows the classes named in the build
// settings and answers "checkPlayServices" from them.
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform::sdk {

class BridgeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ActivityObject {
 public:
  virtual ~ActivityObject() = default;
  // Calls a method without arguments that returns a flag; throws BridgeError when it fails.
  virtual bool callBool(std::string_view method) = 0;
};

class ActivityBridge {
 public:
  virtual ~ActivityBridge() = default;
  // The object in class-wide `field` of `className`; throws BridgeError when either is not there.
  virtual std::shared_ptr<ActivityObject> getStatic(std::string_view className,
                                                    std::string_view field) = 0;

  static ActivityBridge& current();
  static void setCurrent(std::shared_ptr<ActivityBridge> bridge);
};

// The desktop stand-in: every known class has the field "mContext" holding an activity whose
// "checkPlayServices" answers `playServicesAvailable`.
class DesktopActivityBridge : public ActivityBridge {
 public:
  DesktopActivityBridge(std::vector<std::string> knownClasses, bool playServicesAvailable);
  std::shared_ptr<ActivityObject> getStatic(std::string_view className,
                                            std::string_view field) override;
  int calls() const { return calls_; }

 private:
  std::vector<std::string> classes_;
  bool playServices_;
  int calls_ = 0;
};

}  // namespace platform::sdk
