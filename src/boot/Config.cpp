/*
 * Builds the class description through which scripts see the constants of Config by name and
 * registers it with the engine.
 */
#include "boot/Config.h"

#include "platform/engine/ClassBuilder.h"

using namespace platform::engine;

const ClassDesc& Config::staticClass() {
  // Built on the first call and then shared by every caller. IS_TESTER is the one field without
  // kReadOnly, matching the one member that is not const.
  static const ClassDesc d =
      ClassBuilder<Config>("Config")
          .describe("The app's constants.")
          .constructor<>()
          .staticField<&Config::APP_NAME>("APP_NAME", kReadOnly)
          .staticField<&Config::FB_ASKCOIN_KEY>("FB_ASKCOIN_KEY", kReadOnly)
          .staticField<&Config::FB_SENDCOIN_KEY>("FB_SENDCOIN_KEY", kReadOnly)
          .staticField<&Config::IS_TESTER>("IS_TESTER")
          .staticField<&Config::PLATFORM_EDITOR>("PLATFORM_EDITOR", kReadOnly)
          .staticField<&Config::STORE_VERSION>("STORE_VERSION", kReadOnly)
          .staticField<&Config::HOST_VERSION>("HOST_VERSION", kReadOnly)
          .staticField<&Config::PLATFORM_ANDROID>("PLATFORM_ANDROID", kReadOnly)
          .staticField<&Config::PLATFORM_IOS>("PLATFORM_IOS", kReadOnly)
          .build();
  return d;
}

SPINORA_REGISTER_CLASS(Config);
