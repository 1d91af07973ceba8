#pragma once
// Forwards the 3D trigger overlaps of its object to the bound script table: "onTriggerEnter",
// "onTriggerStay", "onTriggerExit", each called with (self, the other collider).
#include <tuple>

#include "platform/engine/Collider.h"
#include "platform/lua/LuaTable.h"
#include "scripting/LuaBehaviour.h"

namespace GameLua {

class TriggerBehaviour : public _LuaBehaviour<TriggerBehaviour> {
  SPINORA_CLASS(TriggerBehaviour)
 public:
  // The before-first-frame step (scripts: "Start"): looks up the three functions.
  void start() override;
  void onTriggerEnter(platform::engine::Collider& other) override;
  void onTriggerStay(platform::engine::Collider& other) override;
  void onTriggerExit(platform::engine::Collider& other) override;

 private:
  friend class _LuaBehaviour<TriggerBehaviour>;
  using Handle = platform::lua::LuaFunction<void(
      platform::lua::LuaTable, platform::engine::Ref<platform::engine::Collider>)>;
  // The script functions this component forwards to, and the handles that hold them.
  static constexpr auto handles() {
    return std::tuple{handle("onTriggerEnter", &TriggerBehaviour::luaOnTriggerEnter),
                      handle("onTriggerStay", &TriggerBehaviour::luaOnTriggerStay),
                      handle("onTriggerExit", &TriggerBehaviour::luaOnTriggerExit)};
  }
  void forward(const Handle& handle, platform::engine::Collider& other);

  Handle luaOnTriggerEnter;
  Handle luaOnTriggerStay;
  Handle luaOnTriggerExit;
};

}  // namespace GameLua
