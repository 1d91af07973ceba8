/*
 * Lets a run of script calls share one message handler: enter pushes it and records its stack
 * index in the environment's state, leave cuts the stack below it and restores the previous index,
 * so nested scopes must end in reverse order.
 */
#include "platform/lua/ScriptCallScope.h"

#include "platform/lua/LuaCall.h"
#include "platform/lua/LuaEnv.h"

namespace platform::lua {

namespace {

class ScriptCallScope final : public engine::BroadcastScope {
 public:
  void enter(Frame& frame) const noexcept override {
    frame.state.reset();
    LuaEnv* env = LuaEnv::current();
    if (!env) return;
    lua_State* L = env->state();
    // The handler, then for each call the function and its arguments (or its result).
    if (!lua_checkstack(L, detail::kBroadcastArguments + 2)) return;
    const std::shared_ptr<detail::EnvState>& state = detail::envStateOf(L);
    detail::pushMessageHandler(L);
    frame.previous = state->broadcastHandler;
    state->broadcastHandler = lua_gettop(L);
    frame.state = state;
  }

  void leave(Frame& frame) const noexcept override {
    auto* state = static_cast<detail::EnvState*>(frame.state.get());
    if (!state) return;
    // With the handler at 5 the top becomes 4; a stack already shorter is left alone, since
    // lua_settop would pad it with nils.
    if (lua_State* L = state->L; L && lua_gettop(L) >= state->broadcastHandler)
      lua_settop(L, state->broadcastHandler - 1);
    state->broadcastHandler = frame.previous;
    frame.state.reset();
  }
};

}  // namespace

const engine::BroadcastScope& scriptCallScope() {
  static const ScriptCallScope scope;
  return scope;
}

}  // namespace platform::lua
