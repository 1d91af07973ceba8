#pragma once
// Members that code outside a class's own folder adds to the class's description. An operation
// that works on an engine object (FindDeepChild on transforms, SetAlpha on UI images) lives beside
// the feature that needs it, yet scripts call it as an operation of that object, and the class,
// like the engine, knows nothing of the feature.
//
//   SPINORA_EXTEND_CLASS(Transform, [](ClassBuilder<Transform>& b) {
//     b.method<&findDeepChild>("FindDeepChild");  // Ref<Transform> findDeepChild(Transform&, ...)
//   });
//
// The builder is a ClassBuilder<T>: operations (instance or class-wide) and properties; fields
// cannot be added (an extension owns no storage in the object). Extensions are registered at
// start-up, before any script environment exists. The binding layer shows them as members of the
// class and of every class derived from it, and ClassDesc::findOperation / findProperty find them.
// A member the class declares itself wins over an extension member of the same name.
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/engine/ClassBuilder.h"
#include "platform/engine/ClassDesc.h"

namespace platform::engine {

struct ClassExtension {
  const ClassDesc* cls = nullptr;
  std::vector<PropertyDesc> properties;
  std::vector<OperationDesc> operations;
};

class ClassExtensions {
 public:
  static ClassExtensions& get();
  // Adds the operations and properties of `members` to cls. Throws std::logic_error when members
  // declares fields.
  void add(const ClassDesc& cls, ClassDesc members);
  // The extensions of exactly this class (not of its bases), in registration order.
  std::span<const std::unique_ptr<ClassExtension>> of(const ClassDesc& cls) const;

 private:
  // Each extension is allocated once and never moves: the binding layer keeps pointers to its
  // members.
  std::unordered_map<const ClassDesc*, std::vector<std::unique_ptr<ClassExtension>>> byClass_;
};

#define SPINORA_EXTENSION_CONCAT2(a, b) a##b
#define SPINORA_EXTENSION_CONCAT(a, b) SPINORA_EXTENSION_CONCAT2(a, b)

// Extends the description of T (in a .cpp file). The second argument is a callable taking a
// ClassBuilder<T>&.
#define SPINORA_EXTEND_CLASS(T, ...)                                                              \
  [[maybe_unused]] static const bool SPINORA_EXTENSION_CONCAT(spinora_extended_, __LINE__) = [] { \
    ::platform::engine::ClassBuilder<T> spinoraBuilder(T::staticClass().fullName);                \
    (__VA_ARGS__)(spinoraBuilder);                                                                \
    ::platform::engine::ClassExtensions::get().add(T::staticClass(), spinoraBuilder.build());     \
    return true;                                                                                  \
  }()

}  // namespace platform::engine
