#pragma once
// Callbacks across the boundary: a Lua function stored where the host expects a Callback, and a
// host callback read by a script. Internal.
#include <lua.hpp>

#include <memory>
#include <span>

#include "platform/engine/Callback.h"
#include "platform/lua/Convert.h"
#include "platform/lua/LuaRef.h"

namespace platform::lua::detail {

// A Lua function called by the host: arguments pushed by their type, a protected call, errors
// thrown to the caller as ScriptError.
class LuaCallbackTarget final : public eng::CallbackTarget {
 public:
  explicit LuaCallbackTarget(std::shared_ptr<RefSlot> function) : function_(std::move(function)) {}
  void invoke(std::span<const eng::ArgRef> args) override;
  // The same Lua function (raw equality), in the same environment.
  bool sameAs(const eng::CallbackTarget& other) const override;
  const RefSlot& function() const { return *function_; }

 private:
  std::shared_ptr<RefSlot> function_;
};

void readCallback(lua_State* L, int idx, const eng::TypeDesc& t, void* dst, const Where& where);
void pushCallback(lua_State* L, const eng::TypeDesc& t, const void* src);
void installCallables(lua_State* L);

}  // namespace platform::lua::detail
