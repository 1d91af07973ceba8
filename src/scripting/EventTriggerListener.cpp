/*
 * Lets scripts receive UI events through callback fields on a component. A script obtains the
 * listener with Get and sets fields on it; each event handler then passes its field to call, which
 * invokes it with the listener's scene object.
 */
#include "scripting/EventTriggerListener.h"

#include <stdexcept>

#include "platform/engine/ClassBuilder.h"

using platform::engine::Ref;
using platform::engine::SceneObject;

Ref<EventTriggerListener> EventTriggerListener::Get(const Ref<SceneObject>& go) {
  if (!platform::engine::alive(go))
    throw std::runtime_error("EventTriggerListener.Get: no scene object (go is none)");
  // Reusing a listener already on go keeps the callbacks set on it; a second one would start with
  // empty fields.
  if (auto* listener = go->getComponent<EventTriggerListener>())
    return Ref<EventTriggerListener>(listener);
  return go->addComponent<EventTriggerListener>();
}

void EventTriggerListener::call(const ObjectCallback& callback) const {
  // The callback may replace itself or destroy this listener: it runs on a copy.
  if (const ObjectCallback fn = callback) fn(Ref<SceneObject>(sceneObject()));
}

const platform::engine::ClassDesc& EventTriggerListener::staticClass() {
  using namespace platform::engine;
  using L = EventTriggerListener;
  // &L::onSelect names the callback field here, because the field hides the inherited handler of
  // that name.
  static const ClassDesc d =
      ClassBuilder<L>("EventTriggerListener")
          .describe("Calls script callbacks on pointer events of its UI object.")
          .base<Component>()
          .field<&L::onClick>("onClick")
          .field<&L::onDown>("onDown")
          .field<&L::onEnter>("onEnter")
          .field<&L::onExit>("onExit")
          .field<&L::onUp>("onUp")
          .field<&L::onSelect>("onSelect")
          .field<&L::onUpdateSelect>("onUpdateSelect")
          .staticMethod<&L::Get>("Get")
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(EventTriggerListener);
