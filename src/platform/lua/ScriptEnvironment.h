#pragma once
// The script environment as an engine object, so that components and scripts can hold it by
// reference (BootBehaviour.luaEnv).
#include "platform/engine/ClassDesc.h"
#include "platform/lua/LuaEnv.h"

namespace platform::lua {

class ScriptEnvironment : public engine::Object {
  SPINORA_CLASS(ScriptEnvironment)
 public:
  ScriptEnvironment() : Object("ScriptEnvironment") {}
  LuaEnv& env() { return env_; }

 private:
  LuaEnv env_;
};

}  // namespace platform::lua
