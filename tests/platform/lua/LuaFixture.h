#pragma once
// A real script environment for binding tests: runs snippets and reads back errors.
#include <gtest/gtest.h>

#include <string>

#include "platform/lua/LuaEnv.h"
#include "platform/lua/TestClasses.h"

class LuaFixture : public ::testing::Test {
 protected:
  LuaFixture() { bindingtest::resetStatics(); }
  ~LuaFixture() override { bindingtest::resetStatics(); }

  void run(const std::string& code) { env.run(code, "test"); }
  // The message of the script error that code raises ("" when it raises none).
  std::string errorOf(const std::string& code) {
    try {
      env.run(code, "test");
    } catch (const platform::lua::ScriptError& e) {
      return e.message();
    }
    return "";
  }

  platform::lua::LuaEnv env;
};
