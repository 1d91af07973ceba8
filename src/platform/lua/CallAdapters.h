#pragma once
// CallArgs over a run of Lua stack slots and CallResult pushing onto the stack: how bound
// operations, constructors and properties read their arguments and give their results. Internal.
#include <lua.hpp>

#include "platform/engine/ClassDesc.h"
#include "platform/lua/Convert.h"
#include "platform/lua/Objects.h"

namespace platform::lua::detail {

class LuaArgs final : public eng::CallArgs {
 public:
  // Arguments first .. first+count-1 of the call `name`; a property's value when !isArgument.
  LuaArgs(lua_State* L, int first, int count, const char* name, bool isArgument = true)
      : L_(L), first_(first), count_(count), name_(name), isArgument_(isArgument) {}

  int count() const override { return count_; }
  bool isNil(int i) const override { return lua_isnoneornil(L_, first_ + i); }
  bool getBool(int i) override { return readBool(L_, first_ + i, where(i)); }
  int32_t getInt32(int i) override { return readInt32(L_, first_ + i, where(i)); }
  int64_t getInt64(int i) override { return readInt64(L_, first_ + i, where(i)); }
  double getNumber(int i) override { return readNumber(L_, first_ + i, where(i)); }
  std::string_view getString(int i) override { return readString(L_, first_ + i, where(i)); }
  eng::Object* getObject(int i, const eng::ClassDesc& cls) override {
    return readObject(L_, first_ + i, cls, where(i));
  }
  void read(int i, const eng::TypeDesc& t, void* dst) override {
    readValue(L_, first_ + i, t, dst, where(i));
  }

 private:
  Where where(int i) const {
    return isArgument_ ? Where::argument(name_, i + 1) : Where::value(name_);
  }
  lua_State* L_;
  int first_;
  int count_;
  const char* name_;
  bool isArgument_;
};

class LuaResult final : public eng::CallResult {
 public:
  // A call without result still reports setNil(); `hasResult` false drops it.
  explicit LuaResult(lua_State* L, bool hasResult = true) : L_(L), hasResult_(hasResult) {}
  void setNil() override {
    if (hasResult_) lua_pushnil(L_);
  }
  void setBool(bool v) override { lua_pushboolean(L_, v); }
  void setInt32(int32_t v) override { lua_pushinteger(L_, v); }
  void setInt64(int64_t v) override { lua_pushinteger(L_, v); }
  void setNumber(double v) override { lua_pushnumber(L_, v); }
  void setString(std::string_view v) override { lua_pushlstring(L_, v.data(), v.size()); }
  void setObject(eng::Object* v) override { pushObject(L_, v); }
  void write(const eng::TypeDesc& t, const void* src) override { pushValue(L_, t, src, nullptr); }

 private:
  lua_State* L_;
  bool hasResult_;
};

}  // namespace platform::lua::detail
