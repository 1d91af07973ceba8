#pragma once
// The engine and a script environment for the script-bound components. Lua tables made by
// recorder(tag, names) record every call of their functions as "tag:name args" in the global list
// `calls` (numbers with four decimals, host objects as "Class@object name"), and each fails when
// its first argument is not its own table. Tests drive the engine and read the list back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "support/ScriptTest.h"

class GameLuaFixture : public ScriptTest {
 public:
  GameLuaFixture() {
    engine.mutableTime().fixedDeltaTime = kFixedStep;
    run(R"lua(
      calls = {}
      local function describe(v)
        if math.type(v) == "float" then return string.format("%.4f", v) end
        if type(v) == "userdata" then
          return tostring(v):match("^[^:]+") .. "@" .. v.sceneObject.name
        end
        return tostring(v)
      end
      function recorder(tag, names)
        local t = {}
        for _, n in ipairs(names) do
          t[n] = function(self, ...)
            if self ~= t then error(n .. ": the first argument is not the bound table") end
            local text = tag .. ":" .. n
            for i = 1, select("#", ...) do text = text .. " " .. describe((select(i, ...))) end
            calls[#calls + 1] = text
          end
        end
        return t
      end
    )lua");
  }

  static constexpr float kFrame = 0.05f;       // one frame tick
  static constexpr float kFixedStep = 0.025f;  // two physics steps per frame

  void frames(int n = 1) {
    for (int i = 0; i < n; ++i) engine.tick(kFrame);
  }
  // The calls recorded since the last take.
  std::vector<std::string> takeCalls() {
    std::vector<std::string> out;
    platform::lua::LuaTable list = *env.global("calls");
    for (size_t i = 1; i <= list.length(); ++i)
      out.push_back(*list.get<std::string>(static_cast<lua_Integer>(i)));
    run("calls = {}");
    return out;
  }
  // A new scene object, also the script global of the same name.
  platform::engine::Ref<platform::engine::SceneObject> object(const std::string& name,
                                                              bool rectTransform = false) {
    auto o = platform::engine::SceneObject::create(name, rectTransform);
    env.globals().set(name, o);
    return o;
  }
  std::vector<std::string> errors() const { return log.texts(platform::engine::LogLevel::Error); }

  platform::engine::LogCapture log;
  // Destroyed first, while the scripts can still hear the last events.
  platform::engine::Engine engine;
};
