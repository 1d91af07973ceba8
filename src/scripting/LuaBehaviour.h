#pragma once
// _LuaBehaviour<T>: the generic base of the script-bound components. T is the derived component
// itself, so that each of them has class-wide Bind and Remove of its own class.
//
// A script attaches a component to a scene object together with one of its tables (Bind); before
// its first frame the component looks up its functions in that table once and keeps the handles;
// afterwards it forwards its engine events to them, the table first. A handle the table does not
// provide stays none and its event returns at once.
//
// T provides, for the base (a friend of T), its event handles once, as a table of script
// function names and handle members:
//   static constexpr auto handles() {
//     return std::tuple{handle("onTriggerEnter", &T::luaOnTriggerEnter), ...};
//   }
// which the base reads to look the functions up in `self` (in that order) and to drop them. (A T
// with its own `void lookUp()` and `void clearHandles()` instead is still served.)
// and describes itself with describe(ClassBuilder<T>(...)), which adds the members scripts reach
// on every script-bound component: the field `self`, the class-wide Bind and Remove, and "Start"
// (the before-first-frame step, run again on demand).
//
// _LuaBehaviour<T> has no class description of its own: its members are described on each T,
// whose described base is Engine.Component.
//
// Remove destroys at the end of the current frame (Engine::destroy), as the engine destroys
// components; the component still forwards events until then.
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/engine/ClassBuilder.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/lua/LuaTable.h"
#include "platform/lua/ScriptCallScope.h"

namespace GameLua {

template <class T>
class _LuaBehaviour : public platform::engine::Component {
 public:
  using SceneObjectRef = platform::engine::Ref<platform::engine::SceneObject>;

  // The table this component forwards to. Set by Bind; none on a component attached any other
  // way. Scripts read and write it; a new table is seen by the calls made after it is set, and
  // its functions once the before-first-frame step runs again.
  platform::lua::LuaTable self;

  // Attaches a new T to obj and stores table in it. The engine runs the component's enabling
  // inside the attachment, while self is still none; that enabling reaches no script. Error when
  // obj is none: nothing is attached.
  static platform::engine::Ref<T> Bind(const SceneObjectRef& obj,
                                       const platform::lua::LuaTable& table) {
    if (!platform::engine::alive(obj))
      throw std::runtime_error(T::staticClass().fullName +
                               ".Bind: no scene object (obj is none); nothing attached");
    platform::engine::Ref<T> c = obj->template addComponent<T>();
    c->self = table;
    return c;
  }

  // Destroys every T on obj at the end of the frame; nothing when obj is none.
  static void Remove(const SceneObjectRef& obj) {
    if (!platform::engine::alive(obj)) return;
    for (const auto& c : obj->getComponents(T::staticClass())) engine().destroy(c.get());
  }
  // Destroys that component at the end of the frame; nothing when it is none.
  static void Remove(const platform::engine::Ref<T>& behaviour) {
    if (!platform::engine::alive(behaviour)) return;
    engine().destroy(behaviour.get());
  }

  // The table and the handles go with the component: a table that holds its own component would
  // otherwise keep both alive for the life of the script environment.
  void onDestroy() override { dropScript(); }

  // Runs of phase calls to script-bound components share one protected-call set-up.
  const platform::engine::BroadcastScope* broadcastScope() const override {
    return &platform::lua::scriptCallScope();
  }

 protected:
  _LuaBehaviour() = default;

  // The before-first-frame step they all share: drops the handles, then, when self is a
  // table, looks the functions up again. With self none it fails, and the component keeps no
  // handles (it forwards nothing until a script binds a table and runs the step again).
  void bindFunctions() {
    clearHandles();
    if (!self)
      throw std::runtime_error(
          "no script table (self is none): attach the component with Bind; it forwards nothing");
    lookUp();
  }

  // A script function and the handle member of T that holds it; T lists its handles once, in
  // `static constexpr auto handles()` returning a tuple of these, made with handle().
  template <class H>
  struct HandleOf {
    const char* name;
    H T::*member;
  };
  template <class H>
  static constexpr HandleOf<H> handle(const char* name, H T::*member) {
    return {name, member};
  }

  // Fills T's handles from self in the order T lists them (or calls T's own lookUp).
  void lookUp() {
    T& d = static_cast<T&>(*this);
    if constexpr (requires { T::handles(); }) {
      std::apply(
          [&](const auto&... h) { ((d.*h.member = lookUpHandle(d.*h.member, h.name)), ...); },
          T::handles());
    } else {
      d.lookUp();
    }
  }
  void clearHandles() {
    T& d = static_cast<T&>(*this);
    if constexpr (requires { T::handles(); }) {
      std::apply([&](const auto&... h) { ((d.*h.member = {}), ...); }, T::handles());
    } else {
      d.clearHandles();
    }
  }
  template <class Sig>
  platform::lua::LuaFunction<Sig> lookUpHandle(const platform::lua::LuaFunction<Sig>&,
                                               const char* name) const {
    return function<Sig>(name);
  }

  // The handle on self's function `name`; none when the table has none.
  template <class Sig>
  platform::lua::LuaFunction<Sig> function(std::string_view name) const {
    auto fn = self.function<Sig>(name);
    return fn ? std::move(*fn) : platform::lua::LuaFunction<Sig>();
  }

  void dropScript() {
    clearHandles();
    self = platform::lua::LuaTable();
  }

  static platform::engine::Engine& engine() {
    platform::engine::Engine* e = platform::engine::Engine::current();
    if (!e) throw std::logic_error(T::staticClass().fullName + ".Remove: no engine is running");
    return *e;
  }

  // The members every script-bound component offers scripts; T's own description calls this.
  static platform::engine::ClassBuilder<T> describe(platform::engine::ClassBuilder<T> b) {
    using platform::engine::Ref;
    return b.template base<platform::engine::Component>()
        .template field<&_LuaBehaviour::self>("self")
        .template staticMethod<&_LuaBehaviour::Bind>("Bind")
        .template staticMethod<static_cast<void (*)(const SceneObjectRef&)>(
            &_LuaBehaviour::Remove)>("Remove")
        .template staticMethod<static_cast<void (*)(const Ref<T>&)>(&_LuaBehaviour::Remove)>(
            "Remove")
        .template method<&T::start>("Start");
  }
};

}  // namespace GameLua
