#pragma once
// Walking the described fields of an object: the stored ones (what scene files set and cloning
// copies) and the ones that hold object references (what must be let go to break cycles).
#include <cstddef>
#include <new>

#include "platform/engine/ClassDesc.h"
#include "platform/engine/TypeDesc.h"
#include "platform/engine/TypedValue.h"

namespace platform::engine {

// Calls fn(const FieldDesc&) for every stored instance field of cls and its bases, the class's own
// fields first.
template <class Fn>
void forEachStoredField(const ClassDesc& cls, Fn&& fn) {
  for (const ClassDesc* c = &cls; c; c = c->base)
    for (const FieldDesc& f : c->fields)
      if (f.isStored()) fn(f);
}

// True when a value of type t may hold object references (itself, or in its elements or keys).
bool holdsObjects(const TypeDesc& t);

// Resets every described instance field of o that holds object references (to none, or to an
// empty container), and its script tables and callbacks. Used when a tree is dropped and when a
// component is destroyed, so that references between its parts, or through scripts, do not keep
// each other alive.
void clearObjectReferences(Object& o);

// Sets to none every described class-wide object field (a class's `instance`, say) of every
// registered class that holds a destroyed object. The engine calls it when it shuts down, so that
// the next engine starts without references into the last one's objects.
void clearDestroyedClassWideObjects();

// The older name of TypedValue.
using TempValue = TypedValue;

}  // namespace platform::engine
