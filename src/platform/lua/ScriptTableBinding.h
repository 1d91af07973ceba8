#pragma once
// The host-to-script convention: a global script table bound by name, and its functions looked up
// once, at binding time (a script that later replaces a function, or the whole table, is not seen).
// Every call passes the table itself as the first argument.
//
//   ScriptTableBinding main(env, "Main");                  // throws when "Main" is no table
//   auto init = main.required<void()>("init");
//   auto onPause = main.optional<void(bool)>("onApplicationPause");
//   init();          // no "init": ScriptError "no function 'init' in table 'Main'"
//   onPause(true);   // no "onApplicationPause": nothing happens
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/lua/LuaEnv.h"
#include "platform/lua/LuaTable.h"

namespace platform::lua {

template <class Sig>
class ScriptMethod;

template <class R, class... Args>
class ScriptMethod<R(Args...)> {
 public:
  ScriptMethod() = default;
  ScriptMethod(LuaTable table, std::string tableName, std::string name, bool required,
               std::optional<LuaFunction<R(LuaTable, Args...)>> fn)
      : table_(std::move(table)),
        tableName_(std::move(tableName)),
        name_(std::move(name)),
        required_(required),
        fn_(std::move(fn)) {}

  bool present() const { return fn_.has_value(); }
  const std::string& name() const { return name_; }

  // Optional and absent: does nothing (a default result). Required and absent: throws ScriptError.
  R operator()(const Args&... args) const {
    if (!fn_) {
      if (required_) throw ScriptError("no function '" + name_ + "' in table '" + tableName_ + "'");
      if constexpr (std::is_void_v<R>)
        return;
      else
        return R{};
    }
    return (*fn_)(table_, args...);
  }

 private:
  LuaTable table_;
  std::string tableName_;
  std::string name_;
  bool required_ = false;
  std::optional<LuaFunction<R(LuaTable, Args...)>> fn_;
};

class ScriptTableBinding {
 public:
  // Binds the global table `name`; throws ScriptError when the global is absent or not a table.
  ScriptTableBinding(const LuaEnv& env, std::string name) : name_(std::move(name)) {
    std::optional<LuaTable> t = env.globals().get<LuaTable>(name_);
    if (!t || !*t) throw ScriptError("no global table '" + name_ + "'");
    table_ = std::move(*t);
  }

  const LuaTable& table() const { return table_; }
  const std::string& name() const { return name_; }

  template <class Sig>
  ScriptMethod<Sig> optional(std::string_view function) const {
    return method<Sig>(function, false);
  }
  template <class Sig>
  ScriptMethod<Sig> required(std::string_view function) const {
    return method<Sig>(function, true);
  }

 private:
  template <class Sig>
  struct WithTable;
  template <class R, class... A>
  struct WithTable<R(A...)> {
    using type = R(LuaTable, A...);
  };

  template <class Sig>
  ScriptMethod<Sig> method(std::string_view function, bool required) const {
    using Full = typename WithTable<Sig>::type;
    std::optional<LuaFunction<Full>> fn = table_.function<Full>(function);
    if (fn) fn = LuaFunction<Full>(fn->slot(), name_ + "." + std::string(function));
    return ScriptMethod<Sig>(table_, name_, std::string(function), required, std::move(fn));
  }

  std::string name_;
  LuaTable table_;
};

}  // namespace platform::lua
