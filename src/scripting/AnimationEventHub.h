#pragma once
// Passes the animation events of its object to the global script table "AnimationEventHub": the
// engine's animation events call the operation AnimationEventFunc by name with their text, and
// the hub calls "AnimationEventFunc"("AnimationEventHub" table, text). The hub's object is not
// passed; every hub reaches the same global function.
//
// The table and the function are looked up once, when the hub is created. A missing global fails
// that creation step with an error the engine logs; afterwards every event on that hub ends in a
// logged error, as does every event when the table has no "AnimationEventFunc".
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/lua/LuaTable.h"
#include "platform/lua/ScriptTableBinding.h"

class AnimationEventHub : public platform::engine::Component {
  SPINORA_CLASS(AnimationEventHub)
 public:
  // The creation step: binds the global table and its function.
  void awake() override;
  // Calls "AnimationEventFunc"(table, strParam); errors when the hub has no table or the table no
  // such function.
  void AnimationEventFunc(std::string_view strParam);

 private:
  platform::lua::LuaTable m_LuaTable;
  platform::lua::ScriptMethod<void(std::string_view)> m_LuaAnimationEventFunc;
};
