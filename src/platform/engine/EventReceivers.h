#pragma once
// The components of one object that an engine event goes to: taken before the first handler runs,
// so that handlers may add, remove or destroy components (or objects) meanwhile. Calls may nest (a
// handler may cause another delivery); the storage is kept, so a steady state allocates nothing.
#include <cstddef>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace platform::engine {

class EventReceivers {
 public:
  // Calls fn(component) for every enabled component of a live object, in creation order.
  template <class Fn>
  void forEach(SceneObject* to, Fn&& fn) {
    if (!to || !to->live()) return;
    const size_t base = list_.size();
    for (const Ref<Component>& c : to->components()) list_.push_back(c);
    const size_t end = list_.size();
    for (size_t i = base; i < end; ++i) {
      // A nested delivery may move the list; the reference keeps the component itself in place.
      Component* c = list_[i].get();
      if (c->isActiveAndEnabled()) fn(*c);
    }
    list_.erase(list_.begin() + static_cast<std::ptrdiff_t>(base), list_.end());
  }

 private:
  std::vector<Ref<Component>> list_;
};

}  // namespace platform::engine
