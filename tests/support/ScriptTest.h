#pragma once
// The base of fixtures that run real Lua: a script environment and the helpers to run a snippet,
// read the message of the error it raises and read a global back.
#include <gtest/gtest.h>

#include <string>

#include "platform/lua/LuaEnv.h"

// Base is the fixture it extends (::testing::Test by default); the environment is made after it.
template <class Base = ::testing::Test>
class ScriptTestOf : public Base {
 protected:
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
  // The global `name` as a T; the test fails (throws) when it is absent or of another type.
  template <class T>
  T global(const std::string& name) {
    return *env.globals().get<T>(name);
  }

  platform::lua::LuaEnv env;
};

using ScriptTest = ScriptTestOf<>;
