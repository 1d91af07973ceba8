#include <gmock/gmock.h>

#include "boot/Config.h"
#include "platform/lua/LuaEnv.h"

using ::testing::HasSubstr;

namespace {

TEST(Config, ScriptsReadEveryConstantAndWriteOnlyIsTester) {
  // The flag is static and outlives the test, so it starts from a known value and is put back at
  // the end.
  Config::IS_TESTER = false;
  platform::lua::LuaEnv env;
  env.run(R"lua(
    local C = Host.Config
    assert(C.APP_NAME == "Lumarra" and C.FB_ASKCOIN_KEY == "askcoin" and C.FB_SENDCOIN_KEY == "sendcoin")
    assert(C.IS_TESTER == false and C.PLATFORM_EDITOR == false and C.STORE_VERSION == 1)
    assert(C.HOST_VERSION == 2 and C.PLATFORM_ANDROID == true and C.PLATFORM_IOS == false)
    C.IS_TESTER = true
    assert(C.IS_TESTER == true)
  )lua",
          "test");
  EXPECT_TRUE(Config::IS_TESTER);
  for (const char* field : {"APP_NAME", "HOST_VERSION", "PLATFORM_IOS"}) {
    try {
      env.run(std::string("Host.Config.") + field + " = 1", "test");
      // Reached only if the assignment raised no error.
      FAIL() << field;
    } catch (const platform::lua::ScriptError& e) {
      EXPECT_THAT(e.message(), HasSubstr(std::string("Config.") + field + " is read-only"));
    }
  }
  EXPECT_EQ(Config::APP_NAME, "Lumarra");
  Config::IS_TESTER = false;
}

}  // namespace

TEST(ConfigConstruction, ScriptsCanConstructItAndReadTheConstantsThroughTheClass) {
  platform::lua::LuaEnv env;
  env.run(R"(
    local c = Host.Config()
    assert(c ~= nil, "Host.Config() gives an object")
    assert(Host.Config.HOST_VERSION == 2)
  )",
          "config");
}
