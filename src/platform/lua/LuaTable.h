#pragma once
// Host handles on script values: LuaTable (a table held by the host; it stays alive while a handle
// on it exists) and LuaFunction<R(Args...)> (a typed function handle; calling it is a protected
// call). Both are registry references shared by their copies and released with the last one.
// Handles that outlive their environment are inert: using them throws ScriptError
// "script environment closed".
//
// Table accessors are raw (no metamethods run), so they never call into scripts.
#include <lua.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/engine/Object.h"
#include "platform/engine/Types.h"
#include "platform/lua/Convert.h"
#include "platform/lua/LuaCall.h"
#include "platform/lua/LuaRef.h"
#include "platform/lua/ScriptError.h"

namespace platform::lua {

template <class Sig>
class LuaFunction;

class LuaTable {
 public:
  LuaTable() = default;  // none
  explicit LuaTable(std::shared_ptr<detail::RefSlot> slot) : slot_(std::move(slot)) {}

  explicit operator bool() const { return slot_.env() != nullptr; }
  // Pushes the table (nil for none) onto L, which must be the table's environment.
  void push(lua_State* L) const {
    if (const detail::EnvState* env = slot_.env(); env && env->L == L)
      lua_rawgeti(L, LUA_REGISTRYINDEX, slot_.ref());
    else
      pushSlow(L);
  }
  const std::shared_ptr<detail::RefSlot>& slot() const { return slot_.shared(); }
  // The same Lua table (not merely the same handle).
  bool sameAs(const LuaTable& other) const;

  // The value under key; none when it is nil. Throws ScriptError when it does not convert to T.
  template <class T>
  std::optional<T> get(std::string_view key) const;
  template <class T>
  std::optional<T> get(lua_Integer index) const;
  template <class T>
  void set(std::string_view key, const T& value) const;
  template <class T>
  void set(lua_Integer index, const T& value) const;
  bool has(std::string_view key) const;
  // The raw length of the sequence part.
  size_t length() const;
  // The entries as texts: every key a string, every value a string, a number (as Lua's tostring
  // writes it) or a boolean ("true", "false"). Throws std::invalid_argument, `what` first, naming
  // the first entry that is neither; a script's record of named values such as {level = 5}.
  std::map<std::string, std::string> textEntries(std::string_view what) const;

  // A typed handle on the function under name, looked up by ordinary indexing (a metatable's
  // __index is honoured) inside a protected call. None when the name is absent, and also when it
  // holds something that is not a function (a warning names it). An error raised by __index is a
  // ScriptError.
  template <class Sig>
  std::optional<LuaFunction<Sig>> function(std::string_view name) const;

 private:
  void pushSlow(lua_State* L) const;
  // The live state of the table's environment; throws for none and for a closed environment.
  lua_State* state() const;
  // Pushes the table and the raw value under key (the caller restores the stack).
  void pushValueOf(lua_State* L, std::string_view key) const;
  void pushValueOf(lua_State* L, lua_Integer index) const;
  // With the table and then a value pushed, stores the value under key.
  void commitSet(lua_State* L, std::string_view key) const;
  void commitSet(lua_State* L, lua_Integer index) const;
  // A function handle on the value at the top, or none (with a warning for a non-function).
  std::shared_ptr<detail::RefSlot> functionSlot(lua_State* L, std::string_view name) const;
  // A function handle on table[name] looked up with ordinary indexing.
  std::shared_ptr<detail::RefSlot> indexedFunctionSlot(std::string_view name) const;

  detail::SlotHold slot_;
};

}  // namespace platform::lua

template <>
struct platform::engine::TypeOf<platform::lua::LuaTable> {
  static const TypeDesc& get() {
    static const TypeDesc t = [] {
      auto d = detail::valueType<platform::lua::LuaTable>(Kind::ScriptTable,
                                                          kindName(Kind::ScriptTable));
      d.nullable = true;
      return d;
    }();
    return t;
  }
};

namespace platform::lua::detail {

// Pushing C++ values onto the stack and reading them back, for the host's handles.
template <class T>
struct Marshal {
  static void push(lua_State* L, const T& v) { pushValue(L, eng::typeOf<T>(), &v, nullptr); }
  static T read(lua_State* L, int idx, const Where& w) {
    T v{};
    readValue(L, idx, eng::typeOf<T>(), &v, w);
    return v;
  }
};
template <>
struct Marshal<bool> {
  static void push(lua_State* L, bool v) { lua_pushboolean(L, v); }
  static bool read(lua_State* L, int idx, const Where& w) { return readBool(L, idx, w); }
};
template <>
struct Marshal<int32_t> {
  static void push(lua_State* L, int32_t v) { lua_pushinteger(L, v); }
  static int32_t read(lua_State* L, int idx, const Where& w) { return readInt32(L, idx, w); }
};
template <>
struct Marshal<int64_t> {
  static void push(lua_State* L, int64_t v) { lua_pushinteger(L, v); }
  static int64_t read(lua_State* L, int idx, const Where& w) { return readInt64(L, idx, w); }
};
template <>
struct Marshal<float> {
  static void push(lua_State* L, float v) { lua_pushnumber(L, v); }
  static float read(lua_State* L, int idx, const Where& w) {
    return static_cast<float>(readNumber(L, idx, w));
  }
};
template <>
struct Marshal<double> {
  static void push(lua_State* L, double v) { lua_pushnumber(L, v); }
  static double read(lua_State* L, int idx, const Where& w) { return readNumber(L, idx, w); }
};
template <>
struct Marshal<std::string> {
  static void push(lua_State* L, const std::string& v) { lua_pushlstring(L, v.data(), v.size()); }
  static std::string read(lua_State* L, int idx, const Where& w) {
    return std::string(readString(L, idx, w));
  }
};
template <>
struct Marshal<std::string_view> {
  static void push(lua_State* L, std::string_view v) { lua_pushlstring(L, v.data(), v.size()); }
};
template <>
struct Marshal<const char*> {
  static void push(lua_State* L, const char* v) { lua_pushstring(L, v); }
};
template <size_t N>
struct Marshal<char[N]> {
  static void push(lua_State* L, const char* v) { lua_pushstring(L, v); }
};
template <>
struct Marshal<LuaTable> {
  static void push(lua_State* L, const LuaTable& v) { v.push(L); }
  static LuaTable read(lua_State* L, int idx, const Where& w) {
    LuaTable t;
    readValue(L, idx, eng::typeOf<LuaTable>(), &t, w);
    return t;
  }
};
void pushObjectRef(lua_State* L, eng::Object* object);
template <class T>
struct Marshal<eng::Ref<T>> {
  static void push(lua_State* L, const eng::Ref<T>& v) { pushObjectRef(L, v.get()); }
  static eng::Ref<T> read(lua_State* L, int idx, const Where& w) {
    return eng::Ref<T>(static_cast<T*>(readObject(L, idx, T::staticClass(), w)));
  }
};

[[noreturn]] void noFunction(const EnvState* env, const std::string& name);
inline lua_State* liveStateOrThrow(const EnvState* env, const std::string& name) {
  if (!env || !env->L) noFunction(env, name);
  return env->L;
}

// The frame of one call from the host into a script function: checks the environment, pushes
// the message handler and the function, and restores the stack when it leaves. Inside a broadcast
// of script calls (ScriptCallScope.h) it uses the broadcast's handler instead of pushing its own,
// when the stack stands where the broadcast left it and that slot holds the handler (a call made
// from deeper inside a script sees other slots and pushes its own).
class CallFrame {
 public:
  CallFrame(const SlotHold& function, int argCount, const std::string& name)
      : L(liveStateOrThrow(function.env(), name)), base_(lua_gettop(L)) {
    const int shared = function.env()->broadcastHandler;
    if (shared != 0 && base_ == shared && argCount <= kBroadcastArguments &&
        lua_tocfunction(L, shared) == messageHandler) {
      handler_ = shared;
    } else {
      reserveStack(L, argCount + 4);
      pushMessageHandler(L);
      handler_ = base_ + 1;
    }
    lua_rawgeti(L, LUA_REGISTRYINDEX, function.ref());
  }
  ~CallFrame() {
    if (!balanced_) lua_settop(L, base_);
  }
  CallFrame(const CallFrame&) = delete;
  CallFrame& operator=(const CallFrame&) = delete;
  // Calls with the pushed arguments; throws ScriptError when the script raises an error.
  void call(int argCount, int resultCount) {
    const int status = lua_pcall(L, argCount, resultCount, handler_);
    if (status != LUA_OK) throw takeError(L, status);
    // Without results, a call on the broadcast's handler leaves the stack where it found it.
    balanced_ = resultCount == 0 && handler_ == base_;
  }
  int firstResult() const { return handler_ + 1; }

  lua_State* const L;

 private:
  int base_;
  int handler_;
  bool balanced_ = false;
};

template <class R>
struct CallResultOf {
  static R get(lua_State* L, int idx, const std::string& name) {
    const std::string what = name + " result";
    try {
      return Marshal<R>::read(L, idx, Where::value(what.c_str()));
    } catch (const ScriptError&) {
      throw;
    } catch (const std::exception& e) {
      throw ScriptError(e.what());
    }
  }
};
// A flag result is the Lua truth of the first result: nil, false and no result at all are false.
template <>
struct CallResultOf<bool> {
  static bool get(lua_State* L, int idx, const std::string&) { return lua_toboolean(L, idx) != 0; }
};

}  // namespace platform::lua::detail

namespace platform::lua {

template <class R, class... Args>
class LuaFunction<R(Args...)> {
 public:
  LuaFunction() = default;
  LuaFunction(std::shared_ptr<detail::RefSlot> slot, std::string name)
      : slot_(std::move(slot)), name_(std::move(name)) {}

  explicit operator bool() const { return slot_.env() != nullptr; }
  const std::string& name() const { return name_; }
  const std::shared_ptr<detail::RefSlot>& slot() const { return slot_.shared(); }

  R operator()(const Args&... args) const {
    detail::CallFrame frame(slot_, static_cast<int>(sizeof...(Args)), name_);
    (detail::Marshal<std::remove_cvref_t<Args>>::push(frame.L, args), ...);
    frame.call(static_cast<int>(sizeof...(Args)), std::is_void_v<R> ? 0 : 1);
    if constexpr (!std::is_void_v<R>)
      return detail::CallResultOf<std::remove_cvref_t<R>>::get(frame.L, frame.firstResult(), name_);
  }

 private:
  detail::SlotHold slot_;
  std::string name_;  // "Main.init", for messages
};

template <class T>
std::optional<T> LuaTable::get(std::string_view key) const {
  lua_State* L = state();
  detail::StackGuard guard(L);
  pushValueOf(L, key);
  if (lua_isnil(L, -1)) return std::nullopt;
  const std::string what(key);
  try {
    return detail::Marshal<T>::read(L, -1, detail::Where::value(what.c_str()));
  } catch (const std::exception& e) {
    throw ScriptError(e.what());
  }
}

template <class T>
std::optional<T> LuaTable::get(lua_Integer index) const {
  lua_State* L = state();
  detail::StackGuard guard(L);
  pushValueOf(L, index);
  if (lua_isnil(L, -1)) return std::nullopt;
  const std::string what = "[" + std::to_string(index) + "]";
  try {
    return detail::Marshal<T>::read(L, -1, detail::Where::value(what.c_str()));
  } catch (const std::exception& e) {
    throw ScriptError(e.what());
  }
}

template <class T>
void LuaTable::set(std::string_view key, const T& value) const {
  lua_State* L = state();
  detail::StackGuard guard(L);
  push(L);
  detail::Marshal<std::remove_cvref_t<T>>::push(L, value);
  commitSet(L, key);
}

template <class T>
void LuaTable::set(lua_Integer index, const T& value) const {
  lua_State* L = state();
  detail::StackGuard guard(L);
  push(L);
  detail::Marshal<std::remove_cvref_t<T>>::push(L, value);
  commitSet(L, index);
}

template <class Sig>
std::optional<LuaFunction<Sig>> LuaTable::function(std::string_view name) const {
  std::shared_ptr<detail::RefSlot> fn = indexedFunctionSlot(name);
  if (!fn) return std::nullopt;
  return LuaFunction<Sig>(std::move(fn), std::string(name));
}

}  // namespace platform::lua
