#pragma once
// The script environment: one Lua state with the standard libraries and the global table Host,
// which holds every described class at the path of its full name (Host.Spinora.SlotsGame), every
// enumeration, the engine's value types and Host.Engine.IsAlive.
//
// Everything here runs on the main thread. Destroying the environment closes the state; handles
// that outlive it (LuaTable, LuaFunction, callbacks) become inert.
#include <lua.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/ClassDesc.h"
#include "platform/lua/LuaTable.h"
#include "platform/lua/ScriptError.h"

namespace platform::lua {

namespace detail {
struct Binding;
class SmallBlockAllocator;
}  // namespace detail

class LuaEnv {
 public:
  LuaEnv();
  ~LuaEnv();
  LuaEnv(const LuaEnv&) = delete;
  LuaEnv& operator=(const LuaEnv&) = delete;

  // The environment created last that is still open, or null.
  static LuaEnv* current();

  lua_State* state() const { return L_; }

  // Runs text as a chunk named chunkName (as given: "Boot", or "@path" for a file). Throws
  // ScriptError on a syntax or run-time error.
  void run(std::string_view text, std::string_view chunkName);

  // The text of module `name`, or nothing to let the next searcher try. Loaders are searched after
  // package.preload and before the file searchers, in the order they were added. An exception
  // thrown by a loader becomes the error of that require.
  // `source` names where the loader looks, for the message of a module it does not have.
  using ModuleLoader = std::function<std::optional<std::string>(std::string_view name)>;
  void addModuleLoader(ModuleLoader loader, std::string source = "the host's loader");
  // Whether the file searchers look on disk (package.path and package.cpath); on by default.
  void setDiskModules(bool on);
  // A built-in module: package.preload[name] = open.
  void addPreload(std::string_view name, lua_CFunction open);

  LuaTable globals() const;
  // The table at a dotted path from the globals ("Host.Spinora"); none when a step is absent or not
  // a table. Raw look-ups: no metamethod runs.
  std::optional<LuaTable> global(std::string_view path) const;
  LuaTable newTable();

  // Exposes classes and enumerations registered after the environment was created.
  void exposeRegisteredClasses();
  void exposeClass(const engine::ClassDesc& cls);
  void exposeEnum(const engine::EnumDesc& e);

 private:
  void close() noexcept;

  // Declared first so that it outlives the state it serves.
  std::unique_ptr<detail::SmallBlockAllocator> allocator_;
  lua_State* L_ = nullptr;
  std::shared_ptr<detail::EnvState> state_;
  std::unique_ptr<detail::Binding> binding_;
  int moduleLoaders_ = 0;
};

}  // namespace platform::lua
