#pragma once
// Handles on Lua values held by the host: one registry slot shared by every copy of a handle and
// released with the last one. Handles that outlive their environment become inert: releasing them
// does nothing and using them throws ScriptError "script environment closed".
#include <lua.hpp>

#include <memory>
#include <utility>

namespace platform::lua::detail {

// Shared by the environment and its handles; L is cleared when the environment closes.
struct EnvState {
  lua_State* L = nullptr;
  // The stack index of the message handler a broadcast of script calls left for them (see
  // ScriptCallScope.h), with room for a call's arguments reserved above it; 0 when none.
  int broadcastHandler = 0;
};

struct RefSlot {
  RefSlot(std::shared_ptr<EnvState> e, int r) : env(std::move(e)), ref(r) {}
  RefSlot(const RefSlot&) = delete;
  RefSlot& operator=(const RefSlot&) = delete;
  ~RefSlot();

  std::shared_ptr<EnvState> env;
  int ref;
};

// A handle's hold on a slot: the shared slot and, beside it, what pushing the value reads (the
// environment and the reference), so that a push reads the handle and the environment alone.
// Copies share the slot; a moved-from hold is none.
class SlotHold {
 public:
  SlotHold() = default;
  explicit SlotHold(std::shared_ptr<RefSlot> slot)
      : slot_(std::move(slot)),
        env_(slot_ ? slot_->env.get() : nullptr),
        ref_(slot_ ? slot_->ref : LUA_NOREF) {}
  SlotHold(const SlotHold&) = default;
  SlotHold& operator=(const SlotHold&) = default;
  SlotHold(SlotHold&& o) noexcept
      : slot_(std::move(o.slot_)), env_(std::exchange(o.env_, nullptr)), ref_(o.ref_) {}
  SlotHold& operator=(SlotHold&& o) noexcept {
    slot_ = std::move(o.slot_);
    env_ = std::exchange(o.env_, nullptr);
    ref_ = o.ref_;
    return *this;
  }

  const std::shared_ptr<RefSlot>& shared() const { return slot_; }
  // Null for none; kept alive by the slot.
  EnvState* env() const { return env_; }
  int ref() const { return ref_; }

 private:
  std::shared_ptr<RefSlot> slot_;
  EnvState* env_ = nullptr;
  int ref_ = LUA_NOREF;
};

// The environment state of a Lua state made by LuaEnv.
const std::shared_ptr<EnvState>& envStateOf(lua_State* L);
// Pops the value at the top of the stack into a new slot (none for nil).
std::shared_ptr<RefSlot> takeRef(lua_State* L);
// The live Lua state of a slot; throws ScriptError "script environment closed".
lua_State* liveState(const RefSlot& slot);
// Pushes the slot's value onto L's stack; throws when the slot belongs to another environment.
void pushRef(lua_State* L, const RefSlot& slot);

}  // namespace platform::lua::detail
