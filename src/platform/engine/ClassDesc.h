#pragma once
// Class descriptions. Every class that scripts, scene files or cloning reach is described once,
// beside the class, with ClassBuilder: its script-visible name, base, constructors, fields,
// properties, operations and class-wide members. The binding layer, the scene loader and template
// cloning read only this description.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/TypeDesc.h"

namespace platform::engine {

// Arguments of a call, read by position (0-based) without boxing. Implemented by the binding layer
// over its stack, and by C++ callers over plain values. Readers throw on values that do not
// convert.
class CallArgs {
 public:
  virtual ~CallArgs() = default;
  virtual int count() const = 0;
  virtual bool isNil(int i) const = 0;
  virtual bool getBool(int i) = 0;
  virtual int32_t getInt32(int i) = 0;
  virtual int64_t getInt64(int i) = 0;
  virtual double getNumber(int i) = 0;
  virtual std::string_view getString(int i) = 0;               // valid for the duration of the call
  virtual Object* getObject(int i, const ClassDesc& cls) = 0;  // null for none
  // Any other kind: writes the value into constructed storage of type t at dst.
  virtual void read(int i, const TypeDesc& t, void* dst) = 0;
};

// The result of a call, written once.
class CallResult {
 public:
  virtual ~CallResult() = default;
  virtual void setNil() = 0;
  virtual void setBool(bool v) = 0;
  virtual void setInt32(int32_t v) = 0;
  virtual void setInt64(int64_t v) = 0;
  virtual void setNumber(double v) = 0;
  virtual void setString(std::string_view v) = 0;
  virtual void setObject(Object* v) = 0;
  virtual void write(const TypeDesc& t, const void* src) = 0;
};

enum FieldFlags : uint32_t {
  kPublic = 1u << 0,     // visible to scripts
  kStored = 1u << 1,     // read from scene files and copied by cloning
  kReadOnly = 1u << 2,   // scripts may only read
  kWriteOnly = 1u << 3,  // scripts may only write
  kStatic = 1u << 4,     // class-wide
  kHidden = 1u << 5,     // to ClassBuilder: leave kPublic off (scene files and cloning only)
};

struct FieldDesc {
  std::string name;
  const TypeDesc* type = nullptr;
  uint32_t flags = 0;
  void* (*address)(Object* self) = nullptr;  // self is ignored for class-wide fields

  bool is(uint32_t f) const { return (flags & f) == f; }
  // Read from scene files and copied by cloning: a stored instance field.
  bool isStored() const { return is(kStored) && !(flags & kStatic); }
};

struct PropertyDesc {
  std::string name;
  const TypeDesc* type = nullptr;
  uint32_t flags = 0;                                            // kPublic, kStatic, kReadOnly ...
  void (*get)(Object* self, CallResult& out) = nullptr;          // null: write-only
  void (*set)(Object* self, CallArgs& in, int index) = nullptr;  // null: read-only
};

struct Overload {
  std::vector<const TypeDesc*> params;
  const TypeDesc* result = nullptr;  // null for none
  void (*invoke)(Object* self, CallArgs& in, CallResult& out) = nullptr;
};

struct OperationDesc {
  std::string name;
  bool isStatic = false;
  std::vector<Overload> overloads;
};

// A script function that instances of a class look up and call: in a global script table by name
// ("Main", "FBHandler"), or in the table bound to a component (table "self"). The owning table
// is always the first argument and is not listed in params.
struct ScriptFunctionDesc {
  std::string table;
  std::string name;
  std::vector<const TypeDesc*> params;
  const TypeDesc* result = nullptr;  // null for none
  bool required = false;
};

enum class ClassRole : uint8_t {
  Object,  // an engine object held by reference (materials, bundles, ...)
  SceneObject,
  Component,
  Record,  // a plain record: inline in scene files and deep-copied by cloning
  Static,  // class-wide members only, no instances
};

struct ClassDesc {
  std::string fullName;  // "Spinora.SlotsGame", "Engine.SceneObject"
  const ClassDesc* base = nullptr;
  ClassRole role = ClassRole::Object;
  Ref<Object> (*createDefault)() = nullptr;  // for components, records, scene loading; null: none
  std::vector<Overload> constructors;        // script constructors; result is the new object
  std::vector<FieldDesc> fields;
  std::vector<PropertyDesc> properties;
  std::vector<OperationDesc> operations;
  const void* cppType = nullptr;  // identity of the C++ type, for checked downcasts
  uint32_t eventMask = 0;         // components: the per-frame phases the class overrides
  std::string description;        // one line for the script reference
  // Components: the classes this one needs on its object; adding it adds the missing ones first.
  std::vector<const ClassDesc* (*)()> requiredComponents;
  std::vector<ScriptFunctionDesc> scriptFunctions;  // what the class calls in scripts

  bool derivesFrom(const ClassDesc& other) const {
    for (const ClassDesc* c = this; c; c = c->base)
      if (c == &other) return true;
    return false;
  }
  // Look-ups walk the base chain; the nearest declaration wins.
  const FieldDesc* findField(std::string_view name) const;
  const PropertyDesc* findProperty(std::string_view name) const;
  const OperationDesc* findOperation(std::string_view name) const;
  // The last path element of fullName ("SlotsGame").
  std::string_view shortName() const;
};

const ClassDesc& objectClassDesc();

// Every described class and enumeration, registered at start-up by SPINORA_REGISTER_*.
class ClassRegistry {
 public:
  static ClassRegistry& get();
  void add(const ClassDesc& c);
  void add(const EnumDesc& e);
  const std::vector<const ClassDesc*>& classes() const { return classes_; }
  const std::vector<const EnumDesc*>& enums() const { return enums_; }
  const ClassDesc* findClass(std::string_view fullName) const;
  // A class by full name or, when unambiguous, by its short name.
  const ClassDesc* findClassLoose(std::string_view name) const;
  const EnumDesc* findEnum(std::string_view fullName) const;

 private:
  std::vector<const ClassDesc*> classes_;
  std::vector<const EnumDesc*> enums_;
  std::unordered_map<std::string, const ClassDesc*> byName_;
};

// Declares the description accessors inside a described class.
#define SPINORA_CLASS(T)                                            \
 public:                                                            \
  static const ::platform::engine::ClassDesc& staticClass();        \
  const ::platform::engine::ClassDesc& classDesc() const override { \
    return staticClass();                                           \
  }

// Declares the description accessor of a class of class-wide members only.
#define SPINORA_STATIC_CLASS(T) \
 public:                        \
  static const ::platform::engine::ClassDesc& staticClass();

// Registers a class description (in the class's .cpp file).
#define SPINORA_REGISTER_CLASS(T)                                   \
  [[maybe_unused]] static const bool spinora_registered_##T = [] {  \
    ::platform::engine::ClassRegistry::get().add(T::staticClass()); \
    return true;                                                    \
  }()
#define SPINORA_REGISTER_ENUM(E, NAME)                                     \
  [[maybe_unused]] static const bool spinora_registered_enum_##NAME = [] { \
    ::platform::engine::ClassRegistry::get().add(describeEnum(E{}));       \
    return true;                                                           \
  }()

}  // namespace platform::engine
