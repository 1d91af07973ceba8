#pragma once
// ClassBuilder writes a class description from member pointers, so that fields, properties and
// operations are declared once, beside the class:
//
//   const ClassDesc& SlotsReel::staticClass() {
//     static const ClassDesc d = ClassBuilder<SlotsReel>("Spinora.SlotsReel")
//         .base<Component>()
//         .field<&SlotsReel::ID>("ID", kStored)
//         .method<&SlotsReel::Init>("Init")
//         .build();
//     return d;
//   }
#include <stdexcept>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "platform/engine/ClassDesc.h"
#include "platform/engine/Component.h"
#include "platform/engine/Types.h"

namespace platform::engine {

// Reading an argument of C++ type T from CallArgs, and writing a result of type T to CallResult.
template <class T>
struct ArgTraits {
  using Stored = T;
  static T read(CallArgs& in, int i) {
    // CallArgs::read writes into constructed storage, so the value must exist first. A type
    // without a default constructor therefore needs its own specialisation.
    T v{};
    in.read(i, typeOf<T>(), &v);
    return v;
  }
  static void write(CallResult& out, const T& v) { out.write(typeOf<T>(), &v); }
};
template <>
struct ArgTraits<bool> {
  static bool read(CallArgs& in, int i) { return in.getBool(i); }
  static void write(CallResult& out, bool v) { out.setBool(v); }
};
template <>
struct ArgTraits<int32_t> {
  static int32_t read(CallArgs& in, int i) { return in.getInt32(i); }
  static void write(CallResult& out, int32_t v) { out.setInt32(v); }
};
template <>
struct ArgTraits<int64_t> {
  static int64_t read(CallArgs& in, int i) { return in.getInt64(i); }
  static void write(CallResult& out, int64_t v) { out.setInt64(v); }
};
template <>
struct ArgTraits<float> {
  // Numbers are read as double and narrowed here, so a float parameter receives the nearest float:
  // 0.1 arrives as 0.1f.
  static float read(CallArgs& in, int i) { return static_cast<float>(in.getNumber(i)); }
  static void write(CallResult& out, float v) { out.setNumber(v); }
};
template <>
struct ArgTraits<double> {
  static double read(CallArgs& in, int i) { return in.getNumber(i); }
  static void write(CallResult& out, double v) { out.setNumber(v); }
};
template <>
struct ArgTraits<std::string> {
  // Copies the text, because the view from getString lasts only as long as the call.
  static std::string read(CallArgs& in, int i) { return std::string(in.getString(i)); }
  static void write(CallResult& out, const std::string& v) { out.setString(v); }
};
template <>
struct ArgTraits<std::string_view> {
  // Passes the view on without a copy, so a function taking std::string_view must copy the text if
  // it keeps it after returning.
  static std::string_view read(CallArgs& in, int i) { return in.getString(i); }
  static void write(CallResult& out, std::string_view v) { out.setString(v); }
};
template <>
struct ArgTraits<std::optional<std::string>> {
  static std::optional<std::string> read(CallArgs& in, int i) {
    // Nil becomes an empty optional, which keeps an absent text distinct from a present text of
    // length zero.
    if (in.isNil(i)) return std::nullopt;
    return std::string(in.getString(i));
  }
  static void write(CallResult& out, const std::optional<std::string>& v) {
    if (v)
      out.setString(*v);
    else
      out.setNil();
  }
};
template <>
struct ArgTraits<std::optional<Bytes>> {
  static std::optional<Bytes> read(CallArgs& in, int i) {
    if (in.isNil(i)) return std::nullopt;
    Bytes v;
    // Reads with the description of Bytes itself; the optional exists only on the C++ side, and
    // nil was handled above.
    in.read(i, typeOf<Bytes>(), &v);
    return v;
  }
  static void write(CallResult& out, const std::optional<Bytes>& v) {
    if (v)
      out.write(typeOf<Bytes>(), &*v);
    else
      out.setNil();
  }
};
template <class T>
struct ArgTraits<Ref<T>> {
  static Ref<T> read(CallArgs& in, int i) {
    // The static_cast makes no check of its own: it relies on getObject returning an object of the
    // requested class or null. Null gives an empty reference.
    return Ref<T>(static_cast<T*>(in.getObject(i, T::staticClass())));
  }
  static void write(CallResult& out, const Ref<T>& v) { out.setObject(v.get()); }
};
template <class E>
requires std::is_enum_v<E>
struct ArgTraits<E> {
  // Enumerations cross the call interface as int32, so their values must fit in 32 bits.
  static E read(CallArgs& in, int i) { return static_cast<E>(in.getInt32(i)); }
  static void write(CallResult& out, E v) { out.setInt32(static_cast<int32_t>(v)); }
};

namespace detail {

// Strips references and const, so a `const std::string&` parameter is described, read and stored
// as std::string.
template <class T>
using Decay = std::remove_cvref_t<T>;

// Takes a function pointer type apart into result and parameter types. The primary template has no
// definition, so an unsupported signature fails to compile.
template <class F>
struct FnTraits;
template <class C, class R, class... A>
struct FnTraits<R (C::*)(A...)> {
  using Self = C;
  using Ret = R;
  using Args = std::tuple<A...>;
  static constexpr bool member = true;
};
// Both const and noexcept are part of a member function's type, so each combination needs a
// specialisation; they inherit the parts from the plain form.
template <class C, class R, class... A>
struct FnTraits<R (C::*)(A...) const> : FnTraits<R (C::*)(A...)> {};
template <class C, class R, class... A>
struct FnTraits<R (C::*)(A...) noexcept> : FnTraits<R (C::*)(A...)> {};
template <class C, class R, class... A>
struct FnTraits<R (C::*)(A...) const noexcept> : FnTraits<R (C::*)(A...)> {};
template <class R, class... A>
struct FnTraits<R (*)(A...)> {
  using Ret = R;
  using Args = std::tuple<A...>;
  static constexpr bool member = false;
};
template <class R, class... A>
struct FnTraits<R (*)(A...) noexcept> : FnTraits<R (*)(A...)> {};

template <class Tuple>
struct ParamTypes;
template <class... A>
struct ParamTypes<std::tuple<A...>> {
  // Keeps the declaration order, so entry i describes the argument read at position i. A function
  // without parameters gives an empty vector.
  static std::vector<const TypeDesc*> get() { return {&typeOf<Decay<A>>()...}; }
};

// Void gives null, which is how Overload marks an operation without a result.
template <class R>
const TypeDesc* resultType() {
  if constexpr (std::is_void_v<R>)
    return nullptr;
  else
    return &typeOf<Decay<R>>();
}

// Calls fn with arguments read from `in` starting at `first`, and writes its result.
template <class R, class... A, class Fn, size_t... I>
void callWith(CallArgs& in, CallResult& out, int first, Fn&& fn, std::index_sequence<I...>) {
  // Braced initialisation reads the arguments left to right.
  std::tuple<Decay<A>...> args{ArgTraits<Decay<A>>::read(in, first + static_cast<int>(I))...};
  // Both branches write exactly one result; a void function reports nil.
  if constexpr (std::is_void_v<R>) {
    // The tuple owns the arguments until the call returns, so const reference parameters stay
    // valid during it. Moving the tuple hands its elements on as rvalues: by-value parameters are
    // moved into, and a parameter that is a non-const lvalue reference does not compile.
    std::apply(fn, std::move(args));
    out.setNil();
  } else {
    ArgTraits<Decay<R>>::write(out, std::apply(fn, std::move(args)));
  }
}

// Turns a parameter tuple back into a pack and pairs it with indices. For std::tuple<float, bool>
// and first = 0, callWith reads the float at position 0 and the bool at position 1.
template <class Tuple>
struct Invoke;
template <class... A>
struct Invoke<std::tuple<A...>> {
  template <class R, class Fn>
  static void run(CallArgs& in, CallResult& out, int first, Fn&& fn) {
    callWith<R, A...>(in, out, first, std::forward<Fn>(fn), std::index_sequence_for<A...>{});
  }
};

// Removes the receiver from a free function's parameters: std::tuple<C&, int32_t, float> becomes
// std::tuple<int32_t, float>. An empty tuple does not compile, because such a function has no
// receiver.
template <class Tuple>
struct DropFirst;
template <class H, class... T>
struct DropFirst<std::tuple<H, T...>> {
  using type = std::tuple<T...>;
};

}  // namespace detail

template <class C>
class ClassBuilder {
 public:
  explicit ClassBuilder(std::string fullName, ClassRole role = ClassRole::Object,
                        std::string description = {}) {
    d_.fullName = std::move(fullName);
    d_.description = std::move(description);
    d_.role = role;
    d_.cppType = &typeid(C);
    if constexpr (std::is_base_of_v<Object, C> && std::is_default_constructible_v<C> &&
                  !std::is_abstract_v<C>)
      d_.createDefault = [] { return Ref<Object>(new C()); };
    if constexpr (std::is_base_of_v<Component, C>) d_.eventMask = eventMaskOf<C>();
  }

  template <class B>
  ClassBuilder& base() {
    static_assert(std::is_base_of_v<B, C>);
    d_.base = &B::staticClass();
    if (d_.role == ClassRole::Object)
      d_.role = d_.base->role == ClassRole::SceneObject ? ClassRole::Object : d_.base->role;
    return *this;
  }
  ClassBuilder& role(ClassRole r) {
    d_.role = r;
    return *this;
  }
  // The one-line description shown in the script reference.
  ClassBuilder& describe(std::string text) {
    d_.description = std::move(text);
    return *this;
  }
  // A component class R that this component needs on its object.
  template <class R>
  ClassBuilder& requireComponent() {
    static_assert(std::is_base_of_v<Component, C> && std::is_base_of_v<Component, R>);
    d_.requiredComponents.push_back([]() -> const ClassDesc* { return &R::staticClass(); });
    return *this;
  }
  // A script function that the class looks up in `table` and calls, Sig without the table itself:
  // callsScript<void(bool)>("Main", "onApplicationPause"). For the script reference.
  template <class Sig>
  ClassBuilder& callsScript(std::string table, std::string name, bool required = false) {
    using Tr = detail::FnTraits<Sig*>;
    ScriptFunctionDesc f;
    f.table = std::move(table);
    f.name = std::move(name);
    f.params = detail::ParamTypes<typename Tr::Args>::get();
    f.result = detail::resultType<typename Tr::Ret>();
    f.required = required;
    d_.scriptFunctions.push_back(std::move(f));
    return *this;
  }
  // No default instances (for the scene loader and AddComponent).
  ClassBuilder& noDefault() {
    d_.createDefault = nullptr;
    return *this;
  }

  // A constructor has no address to pass, so its parameter types are listed by hand:
  // constructor<float, bool>() reads two arguments and runs new C(float, bool). Each use appends
  // another overload.
  template <class... A>
  ClassBuilder& constructor() {
    Overload o;
    o.params = {&typeOf<detail::Decay<A>>()...};
    o.result = nullptr;
    // There is no receiver yet, so the object pointer is ignored. The new object leaves as Ref<C>
    // through ArgTraits; that temporary reference lasts until the result has been written.
    o.invoke = [](Object*, CallArgs& in, CallResult& out) {
      detail::Invoke<std::tuple<A...>>::template run<Ref<C>>(
          in, out, 0, [](auto&&... a) { return Ref<C>(new C(std::forward<decltype(a)>(a)...)); });
    };
    d_.constructors.push_back(std::move(o));
    return *this;
  }

  // A script constructor made by a factory function returning Ref<C> (or a derived reference).
  template <auto F>
  ClassBuilder& factory() {
    using Tr = detail::FnTraits<decltype(F)>;
    Overload o;
    o.params = detail::ParamTypes<typename Tr::Args>::get();
    // The result description stays null as for other constructors, yet F's own return type picks
    // the ArgTraits writer, which is how a derived reference works.
    o.invoke = [](Object*, CallArgs& in, CallResult& out) {
      detail::Invoke<typename Tr::Args>::template run<typename Tr::Ret>(
          in, out, 0,
          [](auto&&... a) -> decltype(auto) { return F(std::forward<decltype(a)>(a)...); });
    };
    d_.constructors.push_back(std::move(o));
    return *this;
  }

  // An instance field; flags add to kPublic unless kHidden is given (as for properties).
  template <auto M>
  ClassBuilder& field(std::string name, uint32_t flags = 0) {
    using T = detail::Decay<decltype(std::declval<C&>().*M)>;
    FieldDesc f;
    f.name = std::move(name);
    f.type = &typeOf<T>();
    f.flags = visible(flags);
    // Returns the address inside the given object, valid only while that object lives. The cast is
    // unchecked, so the caller must pass a C or a class derived from it.
    f.address = [](Object* o) -> void* { return &(static_cast<C*>(o)->*M); };
    d_.fields.push_back(std::move(f));
    return *this;
  }
  // A class-wide field: M is the address of a static data member.
  template <auto M>
  ClassBuilder& staticField(std::string name, uint32_t flags = 0) {
    using T = detail::Decay<decltype(*M)>;
    FieldDesc f;
    f.name = std::move(name);
    f.type = &typeOf<T>();
    f.flags = visible(flags) | kStatic;
    // Constness is dropped to fit the common signature, so a const member should be declared with
    // kReadOnly to keep scripts from writing to it.
    f.address = [](Object*) -> void* { return const_cast<T*>(M); };
    d_.fields.push_back(std::move(f));
    return *this;
  }

  // A property from a getter and a setter (either may be nullptr). Getters are `R (C::*)() const`
  // or `R (*)(C&)`; setters `void (C::*)(V)` or `void (*)(C&, V)`.
  template <auto G, auto S>
  ClassBuilder& property(std::string name, uint32_t flags = 0) {
    PropertyDesc p;
    p.name = std::move(name);
    p.flags = visible(flags);
    if constexpr (!std::is_same_v<decltype(G), std::nullptr_t>) {
      using R = detail::Decay<typename detail::FnTraits<decltype(G)>::Ret>;
      p.type = &typeOf<R>();
      p.get = [](Object* o, CallResult& out) {
        if constexpr (detail::FnTraits<decltype(G)>::member)
          ArgTraits<R>::write(out, (static_cast<C*>(o)->*G)());
        else
          ArgTraits<R>::write(out, G(*static_cast<C*>(o)));
      };
    }
    if constexpr (!std::is_same_v<decltype(S), std::nullptr_t>) {
      using Tr = detail::FnTraits<decltype(S)>;
      using V = detail::Decay<std::tuple_element_t<Tr::member ? 0 : 1, typename Tr::Args>>;
      if (!p.type) p.type = &typeOf<V>();
      p.set = [](Object* o, CallArgs& in, int i) {
        if constexpr (Tr::member)
          (static_cast<C*>(o)->*S)(ArgTraits<V>::read(in, i));
        else
          S(*static_cast<C*>(o), ArgTraits<V>::read(in, i));
      };
    }
    d_.properties.push_back(std::move(p));
    return *this;
  }
  // A class-wide property: G is `R (*)()`, S is `void (*)(V)`; either may be nullptr.
  template <auto G, auto S>
  ClassBuilder& staticProperty(std::string name) {
    PropertyDesc p;
    p.name = std::move(name);
    p.flags = kPublic | kStatic;
    if constexpr (!std::is_same_v<decltype(G), std::nullptr_t>) {
      using R = detail::Decay<typename detail::FnTraits<decltype(G)>::Ret>;
      p.type = &typeOf<R>();
      p.get = [](Object*, CallResult& out) { ArgTraits<R>::write(out, G()); };
    }
    if constexpr (!std::is_same_v<decltype(S), std::nullptr_t>) {
      using V =
          detail::Decay<std::tuple_element_t<0, typename detail::FnTraits<decltype(S)>::Args>>;
      if (!p.type) p.type = &typeOf<V>();
      p.set = [](Object*, CallArgs& in, int i) { S(ArgTraits<V>::read(in, i)); };
    }
    d_.properties.push_back(std::move(p));
    return *this;
  }

  // An instance operation: a member function, or a free function whose first parameter is C&.
  // Declaring the same name again adds an overload.
  template <auto F>
  ClassBuilder& method(std::string name) {
    using Tr = detail::FnTraits<decltype(F)>;
    Overload o;
    o.result = detail::resultType<typename Tr::Ret>();
    // Both forms look alike to scripts: the receiver travels as self and is not counted among the
    // parameters, so argument positions start at 0 either way.
    if constexpr (Tr::member) {
      o.params = detail::ParamTypes<typename Tr::Args>::get();
      o.invoke = [](Object* self, CallArgs& in, CallResult& out) {
        // The cast goes to C, not to the class named in the member pointer, so a member inherited
        // from a base of C can be declared too.
        C* c = static_cast<C*>(self);
        detail::Invoke<typename Tr::Args>::template run<typename Tr::Ret>(
            in, out, 0, [c](auto&&... a) -> decltype(auto) {
              return (c->*F)(std::forward<decltype(a)>(a)...);
            });
      };
    } else {
      using Rest = typename detail::DropFirst<typename Tr::Args>::type;
      o.params = detail::ParamTypes<Rest>::get();
      o.invoke = [](Object* self, CallArgs& in, CallResult& out) {
        C* c = static_cast<C*>(self);
        detail::Invoke<Rest>::template run<typename Tr::Ret>(
            in, out, 0,
            [c](auto&&... a) -> decltype(auto) { return F(*c, std::forward<decltype(a)>(a)...); });
      };
    }
    addOverload(std::move(name), false, std::move(o));
    return *this;
  }
  // A class-wide operation: a free or static member function.
  template <auto F>
  ClassBuilder& staticMethod(std::string name) {
    using Tr = detail::FnTraits<decltype(F)>;
    Overload o;
    o.result = detail::resultType<typename Tr::Ret>();
    o.params = detail::ParamTypes<typename Tr::Args>::get();
    o.invoke = [](Object*, CallArgs& in, CallResult& out) {
      detail::Invoke<typename Tr::Args>::template run<typename Tr::Ret>(
          in, out, 0,
          [](auto&&... a) -> decltype(auto) { return F(std::forward<decltype(a)>(a)...); });
    };
    // The true marks the operation as class-wide, which keeps it apart from an instance operation
    // of the same name.
    addOverload(std::move(name), true, std::move(o));
    return *this;
  }
  // An operation written directly against the call interface (variadic or unusual shapes).
  ClassBuilder& rawMethod(std::string name, bool isStatic, std::vector<const TypeDesc*> params,
                          const TypeDesc* result, void (*invoke)(Object*, CallArgs&, CallResult&)) {
    // Nothing is converted here: the given function reads its own arguments and writes its own
    // result, and params and result only describe it.
    addOverload(std::move(name), isStatic, Overload{std::move(params), result, invoke});
    return *this;
  }

  ClassDesc build() {
    // Every engine object derives from Engine.Object, so that operations taking any object
    // (Destroy) accept it.
    if constexpr (std::is_base_of_v<Object, C> && !std::is_same_v<Object, C>)
      if (!d_.base) d_.base = &objectClassDesc();
    // Leaves the builder's description moved from, so the builder must not be used afterwards.
    return std::move(d_);
  }

 private:
  // Visibility to scripts is kPublic on every member; kHidden only asks the builder to leave it
  // off.
  static uint32_t visible(uint32_t flags) {
    return flags & kHidden ? flags & ~kHidden : flags | kPublic;
  }
  // Groups overloads by name and by static or instance, in declaration order. Two method() calls
  // for "Play" give one operation with two overloads; a staticMethod() called "Play" gives a
  // second operation.
  void addOverload(std::string name, bool isStatic, Overload o) {
    for (auto& op : d_.operations) {
      if (op.name == name && op.isStatic == isStatic) {
        op.overloads.push_back(std::move(o));
        return;
      }
    }
    d_.operations.push_back(OperationDesc{std::move(name), isStatic, {std::move(o)}});
  }
  ClassDesc d_;
};

}  // namespace platform::engine
