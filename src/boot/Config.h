#pragma once
// The class-wide constants of the app. Scripts read every one of them (Host.Config.APP_NAME) and
// may write IS_TESTER only.
#include <cstdint>
#include <string>

#include "platform/engine/ClassDesc.h"
#include "platform/engine/Object.h"

class Config : public platform::engine::Object {
  SPINORA_CLASS(Config)
 public:
  Config() = default;  // scripts may construct it; every member is class-wide

  static inline const std::string APP_NAME = "Lumarra";
  static inline const std::string FB_ASKCOIN_KEY = "askcoin";
  static inline const std::string FB_SENDCOIN_KEY = "sendcoin";
  static inline bool IS_TESTER = false;
  static inline const bool PLATFORM_EDITOR = false;
  static inline const int32_t STORE_VERSION = 1;
  static inline const int32_t HOST_VERSION = 2;
  static inline const bool PLATFORM_ANDROID = true;
  static inline const bool PLATFORM_IOS = false;
};
