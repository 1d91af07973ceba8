#include "platform/lua/LuaEnv.h"

#include <cstdlib>
#include <new>

#include "platform/engine/Log.h"
#include "platform/lua/Binding.h"
#include "platform/lua/LuaCall.h"
#include "platform/lua/Objects.h"
#include "platform/lua/SmallBlockAllocator.h"
#include "platform/lua/Trampoline.h"

namespace platform::lua {

using detail::StackGuard;

namespace {

LuaEnv* g_current = nullptr;

// A Lua error outside every protected call: only an allocation failure can get here, since the
// host calls Lua through lua_pcall alone.
int panic(lua_State* L) {
  const char* message = lua_tostring(L, -1);
  engine::Log::error(std::string("script environment panic: ") + (message ? message : "?"));
  std::abort();
}

struct LoaderBox {
  LuaEnv::ModuleLoader loader;
  std::string source;
};

int loaderGc(lua_State* L) {
  auto* box = static_cast<LoaderBox*>(lua_touserdata(L, 1));
  // Lua owns the userdata's memory, so only the destructor runs here.
  if (box) box->~LoaderBox();
  return 0;
}

// A package searcher over a host loader: require calls it with the module name.
int moduleSearcher(lua_State* L) {
  auto* box = static_cast<LoaderBox*>(lua_touserdata(L, lua_upvalueindex(1)));
  if (lua_type(L, 1) != LUA_TSTRING) {
    lua_pushliteral(L, "no module name");
    return 1;
  }
  size_t n = 0;
  const char* s = lua_tolstring(L, 1, &n);
  const std::string name(s, n);
  std::optional<std::string> text;
  try {
    text = box->loader(name);
  } catch (const std::exception& e) {
    throw std::runtime_error("error loading module '" + name + "': " + e.what());
  }
  if (!text) {
    const std::string why = "no module '" + name + "' in " + box->source;
    lua_pushlstring(L, why.data(), why.size());
    return 1;
  }
  const std::string chunk = "@" + name;
  if (luaL_loadbufferx(L, text->data(), text->size(), chunk.c_str(), "t") != LUA_OK) {
    size_t len = 0;
    const char* why = lua_tolstring(L, -1, &len);
    throw std::runtime_error("error loading module '" + name + "':\n\t" +
                             std::string(why ? why : "?", why ? len : 1));
  }
  lua_pushlstring(L, name.data(), name.size());
  return 2;
}

// Pushes registry._LOADED.package (the package library, whatever scripts did to the global).
void pushPackage(lua_State* L) {
  lua_pushliteral(L, LUA_LOADED_TABLE);
  lua_rawget(L, LUA_REGISTRYINDEX);
  lua_pushliteral(L, LUA_LOADLIBNAME);
  lua_rawget(L, -2);
  lua_remove(L, -2);
  if (!lua_istable(L, -1)) throw std::runtime_error("the package library is not loaded");
}

}  // namespace

LuaEnv::LuaEnv()
    : allocator_(std::make_unique<detail::SmallBlockAllocator>()),
      state_(std::make_shared<detail::EnvState>()),
      binding_(std::make_unique<detail::Binding>()) {
  L_ = lua_newstate(detail::SmallBlockAllocator::alloc, allocator_.get());
  if (!L_) throw ScriptError("cannot create the script environment: no memory");
  lua_atpanic(L_, panic);
  *static_cast<detail::Binding**>(lua_getextraspace(L_)) = binding_.get();
  binding_->L = L_;
  binding_->env = state_;
  state_->L = L_;
  try {
    detail::protect(L_, [](lua_State* L) {
      luaL_openlibs(L);
      detail::installHost(L);
    });
  } catch (...) {
    close();
    throw;
  }
  g_current = this;
}

LuaEnv::~LuaEnv() {
  // Members are destroyed after this body, so binding_ still exists while lua_close runs
  // finalizers.
  close();
  // Destroying an older environment leaves a newer current one in place.
  if (g_current == this) g_current = nullptr;
}

void LuaEnv::close() noexcept {
  // Makes a second call harmless, and covers a state that was never created.
  if (!L_) return;
  state_->L = nullptr;  // handles released while the state closes leave it alone
  lua_close(L_);
  L_ = nullptr;
}

LuaEnv* LuaEnv::current() {
  return g_current;
}

void LuaEnv::run(std::string_view text, std::string_view chunkName) {
  StackGuard guard(L_);
  detail::reserveStack(L_, 3);
  detail::pushMessageHandler(L_);
  const int handler = lua_gettop(L_);
  // The view need not end in a null character, which luaL_loadbufferx needs for the name.
  const std::string name(chunkName);
  int status = luaL_loadbufferx(L_, text.data(), text.size(), name.c_str(), "t");
  // A syntax error comes from the load itself, before any protected call, so it carries no
  // traceback. The guard removes the handler on each way out.
  if (status != LUA_OK) throw detail::takeError(L_, status);
  status = lua_pcall(L_, 0, 0, handler);
  if (status != LUA_OK) throw detail::takeError(L_, status);
}

void LuaEnv::setDiskModules(bool on) {
  detail::protect(L_, [on](lua_State* L) {
    pushPackage(L);
    if (on) {
      lua_pushliteral(L, LUA_PATH_DEFAULT);
      lua_setfield(L, -2, "path");
      lua_pushliteral(L, LUA_CPATH_DEFAULT);
      lua_setfield(L, -2, "cpath");
    } else {
      lua_pushliteral(L, "");
      lua_setfield(L, -2, "path");
      lua_pushliteral(L, "");
      lua_setfield(L, -2, "cpath");
    }
  });
}

void LuaEnv::addModuleLoader(ModuleLoader loader, std::string source) {
  const int position = 2 + moduleLoaders_;  // after package.preload and earlier host loaders
  detail::protect(L_, [&](lua_State* L) {
    pushPackage(L);
    lua_pushliteral(L, "searchers");
    if (lua_rawget(L, -2) != LUA_TTABLE) throw std::runtime_error("package.searchers is missing");
    void* mem = lua_newuserdatauv(L, sizeof(LoaderBox), 0);
    new (mem) LoaderBox{std::move(loader), std::move(source)};
    lua_createtable(L, 0, 1);
    lua_pushcfunction(L, trampoline<loaderGc>);
    lua_setfield(L, -2, "__gc");
    lua_setmetatable(L, -2);
    lua_pushcclosure(L, trampoline<moduleSearcher>, 1);
    const auto n = static_cast<lua_Integer>(lua_rawlen(L, -2));
    const lua_Integer at = position <= n + 1 ? position : n + 1;
    for (lua_Integer i = n; i >= at; --i) {
      lua_rawgeti(L, -2, i);
      lua_rawseti(L, -3, i + 1);
    }
    lua_rawseti(L, -2, at);
  });
  ++moduleLoaders_;
}

void LuaEnv::addPreload(std::string_view name, lua_CFunction open) {
  detail::protect(L_, [&](lua_State* L) {
    pushPackage(L);
    lua_pushliteral(L, "preload");
    if (lua_rawget(L, -2) != LUA_TTABLE) throw std::runtime_error("package.preload is missing");
    lua_pushlstring(L, name.data(), name.size());
    // Replaces an earlier entry of the same name. A module already in package.loaded is not opened
    // again.
    lua_pushcfunction(L, open);
    lua_rawset(L, -3);
  });
}

LuaTable LuaEnv::globals() const {
  detail::reserveStack(L_, 1);
  // Read from the registry, so the result does not depend on what scripts did to _G.
  lua_rawgeti(L_, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
  return LuaTable(detail::takeRef(L_));
}

std::optional<LuaTable> LuaEnv::global(std::string_view path) const {
  StackGuard guard(L_);
  detail::reserveStack(L_, 3);
  lua_rawgeti(L_, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
  size_t start = 0;
  // Keeps just the current table on the stack. For "Host.Spinora" the first pass finds the dot at
  // 4 and looks up "Host"; the second starts at 5, finds no dot, looks up "Spinora" and leaves the
  // loop with that table on top.
  while (true) {
    const size_t dot = path.find('.', start);
    const std::string_view part =
        path.substr(start, dot == std::string_view::npos ? path.npos : dot - start);
    lua_pushlstring(L_, part.data(), part.size());
    if (lua_rawget(L_, -2) != LUA_TTABLE) return std::nullopt;
    lua_remove(L_, -2);
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return LuaTable(detail::takeRef(L_));
}

LuaTable LuaEnv::newTable() {
  detail::reserveStack(L_, 1);
  lua_newtable(L_);
  return LuaTable(detail::takeRef(L_));
}

void LuaEnv::exposeRegisteredClasses() {
  detail::protect(L_, [](lua_State* L) { detail::exposeRegistered(L); });
}

void LuaEnv::exposeClass(const engine::ClassDesc& cls) {
  detail::protect(L_, [&](lua_State* L) { detail::exposeClass(L, cls); });
}

void LuaEnv::exposeEnum(const engine::EnumDesc& e) {
  detail::protect(L_, [&](lua_State* L) { detail::exposeEnum(L, e); });
}

}  // namespace platform::lua
