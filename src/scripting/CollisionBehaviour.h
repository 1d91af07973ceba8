#pragma once
// Forwards the 3D contacts of its object to the bound script table: "onCollisionEnter",
// "onCollisionStay", "onCollisionExit", each called with (self, the engine's contact record).
#include <tuple>

#include "platform/engine/Physics.h"
#include "platform/lua/LuaTable.h"
#include "scripting/LuaBehaviour.h"

namespace GameLua {

class CollisionBehaviour : public _LuaBehaviour<CollisionBehaviour> {
  SPINORA_CLASS(CollisionBehaviour)
 public:
  // The before-first-frame step (scripts: "Start"): looks up the three functions.
  void start() override;
  void onCollisionEnter(const platform::engine::Collision& collision) override;
  void onCollisionStay(const platform::engine::Collision& collision) override;
  void onCollisionExit(const platform::engine::Collision& collision) override;

 private:
  friend class _LuaBehaviour<CollisionBehaviour>;
  using Handle = platform::lua::LuaFunction<void(
      platform::lua::LuaTable, platform::engine::Ref<platform::engine::Collision>)>;
  // The script functions this component forwards to, and the handles that hold them.
  static constexpr auto handles() {
    return std::tuple{handle("onCollisionEnter", &CollisionBehaviour::luaOnCollisionEnter),
                      handle("onCollisionStay", &CollisionBehaviour::luaOnCollisionStay),
                      handle("onCollisionExit", &CollisionBehaviour::luaOnCollisionExit)};
  }
  void forward(const Handle& handle, const platform::engine::Collision& collision);

  Handle luaOnCollisionEnter;
  Handle luaOnCollisionStay;
  Handle luaOnCollisionExit;
};

}  // namespace GameLua
