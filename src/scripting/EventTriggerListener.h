#pragma once
// Passes the UI pointer and selection events of its element to script functions stored in its
// callback fields, each called with the listener's scene object when set (nothing otherwise):
//
//   onClick         a click (press and release) on the element
//   onDown          the pointer pressed on the element
//   onEnter         the pointer enters the element
//   onExit          the pointer leaves the element
//   onUp            the pointer released after a press on the element
//   onSelect        the element becomes the selected UI element
//   onUpdateSelect  each frame while the element is the selected UI element
//
// Like any component implementing those handlers, it takes the events that bubble to its object
// (see UiEvents.h), whether or not a callback is set.
#include "platform/engine/Callback.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/UiEvents.h"

namespace detail {
// The field onSelect would hide the handler function of the same name, so the select handler is
// implemented here and forwarded under another name.
class UiSelectForwarder : public platform::engine::UiSelectHandler {
 public:
  void onSelect(const platform::engine::PointerEventData& e) final { selected(e); }

 protected:
  virtual void selected(const platform::engine::PointerEventData& e) = 0;
};
}  // namespace detail

class EventTriggerListener : public platform::engine::Component,
                             public platform::engine::UiPointerDownHandler,
                             public platform::engine::UiPointerUpHandler,
                             public platform::engine::UiPointerClickHandler,
                             public platform::engine::UiPointerEnterHandler,
                             public platform::engine::UiPointerExitHandler,
                             public platform::engine::UiUpdateSelectedHandler,
                             public detail::UiSelectForwarder {
  SPINORA_CLASS(EventTriggerListener)
 public:
  using ObjectCallback =
      platform::engine::Callback<platform::engine::Ref<platform::engine::SceneObject>>;

  ObjectCallback onClick;
  ObjectCallback onDown;
  ObjectCallback onEnter;
  ObjectCallback onExit;
  ObjectCallback onUp;
  ObjectCallback onSelect;
  ObjectCallback onUpdateSelect;

  // The listener on go, attaching a new one when go has none. Error when go is none.
  static platform::engine::Ref<EventTriggerListener> Get(
      const platform::engine::Ref<platform::engine::SceneObject>& go);

  void onPointerDown(const platform::engine::PointerEventData&) override { call(onDown); }
  void onPointerUp(const platform::engine::PointerEventData&) override { call(onUp); }
  void onPointerClick(const platform::engine::PointerEventData&) override { call(onClick); }
  void onPointerEnter(const platform::engine::PointerEventData&) override { call(onEnter); }
  void onPointerExit(const platform::engine::PointerEventData&) override { call(onExit); }
  void onUpdateSelected(const platform::engine::PointerEventData&) override {
    call(onUpdateSelect);
  }

 protected:
  void selected(const platform::engine::PointerEventData&) override { call(onSelect); }

 private:
  void call(const ObjectCallback& callback) const;
};
