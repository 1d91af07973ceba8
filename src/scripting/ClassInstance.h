#pragma once
// The class-wide `instance` of a service component keeps the first live component of its class:
// a component created while the recorded one lives is not recorded, and a recorded component that
// has been destroyed counts as none, so the next one created takes its place.
#include "platform/engine/Object.h"

template <class T>
void recordInstance(platform::engine::Ref<T>& instance, T* self) {
  if (!platform::engine::alive(instance)) instance = platform::engine::Ref<T>(self);
}
