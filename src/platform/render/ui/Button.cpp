/*
 * Carries a pointer click to the listeners of buttons and toggles. The component checks that it
 * may react, then its event object calls the listeners one after another on the caller's stack. A
 * toggle passes through setIsOn on the way, the same path a script's change of isOn takes, so both
 * notify alike. The class descriptions at the end decide what scripts reach and what is stored.
 */
#include "platform/render/ui/Button.h"

#include "platform/engine/ClassBuilder.h"

namespace platform::render {

using namespace engine;

void ButtonClickedEvent::Invoke() {
  // A copy: listeners that change the list during the call take effect next time.
  const std::vector<Callback<>> now = listeners_;
  for (const Callback<>& l : now) l();
}

void ToggleEvent::Invoke(bool value) {
  // Looping over listeners_ itself would break when a listener adds another, as push_back may move
  // the elements. With the copy, a listener removed during the call is still called in this round.
  const std::vector<Callback<bool>> now = listeners_;
  for (const Callback<bool>& l : now) l(value);
}

// Matches by sameAs, so the caller can pass another Callback object for the same function. Without
// a match the list stays as it is.
void ButtonClickedEvent::RemoveListener(const Callback<>& listener) {
  std::erase_if(listeners_, [&](const Callback<>& l) { return l.sameAs(listener); });
}

void ToggleEvent::RemoveListener(const Callback<bool>& listener) {
  std::erase_if(listeners_, [&](const Callback<bool>& l) { return l.sameAs(listener); });
}

// A click on a disabled or inactive button is dropped, not kept for later. The event data plays no
// part in the decision.
void Button::onPointerClick(const PointerEventData&) {
  if (interactable && isActiveAndEnabled() && onClick) onClick->Invoke();
}

void Toggle::setIsOn(bool on) {
  // Setting the current value again calls nobody, which also ends the recursion when a listener
  // sets the value it was just given.
  if (on == isOn_) return;
  // Stored before the call, so that listeners reading isOn see the new state.
  isOn_ = on;
  if (onValueChanged) onValueChanged->Invoke(on);
}

// interactable holds back clicks only; setIsOn does not look at it, so a script can still change a
// toggle that users cannot.
void Toggle::onPointerClick(const PointerEventData&) {
  if (interactable && isActiveAndEnabled()) setIsOn(!isOn_);
}

const ClassDesc& ButtonClickedEvent::staticClass() {
  static const ClassDesc d =
      ClassBuilder<ButtonClickedEvent>("Engine.ButtonClickedEvent")
          .describe("The listeners a button calls when clicked, in the order they were added.")
          .constructor<>()
          .method<&ButtonClickedEvent::AddListener>("AddListener")
          .method<&ButtonClickedEvent::RemoveListener>("RemoveListener")
          .method<&ButtonClickedEvent::RemoveAllListeners>("RemoveAllListeners")
          .method<&ButtonClickedEvent::Invoke>("Invoke")
          .property<&ButtonClickedEvent::listenerCount, nullptr>("listenerCount")
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(ButtonClickedEvent);

const ClassDesc& ToggleEvent::staticClass() {
  static const ClassDesc d = ClassBuilder<ToggleEvent>("Engine.ToggleEvent")
                                 .describe("The listeners a toggle calls with its new state.")
                                 .constructor<>()
                                 .method<&ToggleEvent::AddListener>("AddListener")
                                 .method<&ToggleEvent::RemoveListener>("RemoveListener")
                                 .method<&ToggleEvent::RemoveAllListeners>("RemoveAllListeners")
                                 .method<&ToggleEvent::Invoke>("Invoke")
                                 .property<&ToggleEvent::listenerCount, nullptr>("listenerCount")
                                 .build();
  return d;
}
SPINORA_REGISTER_CLASS(ToggleEvent);

// onClick is read-only and not stored: scripts add listeners to the existing event object.
const ClassDesc& Button::staticClass() {
  static const ClassDesc d = ClassBuilder<Button>("Engine.Button")
                                 .describe("A clickable UI element with listeners.")
                                 .base<Component>()
                                 .field<&Button::interactable>("interactable", kStored)
                                 .field<&Button::onClick>("onClick", kReadOnly)
                                 .build();
  return d;
}
SPINORA_REGISTER_CLASS(Button);

// The state is described twice. m_isOn is the raw field, stored and hidden, and setting it calls
// no listener; isOn goes through setIsOn and does.
const ClassDesc& Toggle::staticClass() {
  static const ClassDesc d = ClassBuilder<Toggle>("Engine.Toggle")
                                 .describe("A UI element that a click turns on and off.")
                                 .base<Component>()
                                 .field<&Toggle::interactable>("interactable", kStored)
                                 .field<&Toggle::isOn_>("m_isOn", kStored | kHidden)
                                 .field<&Toggle::onValueChanged>("onValueChanged", kReadOnly)
                                 .property<&Toggle::isOn, &Toggle::setIsOn>("isOn")
                                 .build();
  return d;
}
SPINORA_REGISTER_CLASS(Toggle);

}  // namespace platform::render
