#pragma once
// A real script environment for binding tests: runs snippets and reads back errors.
#include <gtest/gtest.h>

#include <string>

#include "platform/lua/TestClasses.h"
#include "support/ScriptTest.h"

class LuaFixture : public ScriptTest {
 protected:
  LuaFixture() { bindingtest::resetStatics(); }
  ~LuaFixture() override { bindingtest::resetStatics(); }
};
