#pragma once
// Buttons and toggles: UI components driven by the UI pointer events (UiEvents.h). They sit on a
// UI element (an object with a rectangle transform and a Graphic that the pointer hits), or on a
// parent of one: clicks bubble up to them.
//
//   Button   a click while interactable calls the listeners of onClick in the order they were
//            added; listeners added or removed during a call take effect from the next one
//   Toggle   a click while interactable flips isOn, then calls onValueChanged(isOn); setting isOn
//            from a script calls it too when the value changes
//
// Lists of listeners: AddListener(fn), RemoveListener(fn) (every registration of that function),
// RemoveAllListeners(), Invoke(...), listenerCount. An error in a listener ends the call there (the
// pointer stage logs it).
#include <cstdint>
#include <vector>

#include "platform/engine/Callback.h"
#include "platform/engine/Component.h"
#include "platform/engine/UiEvents.h"

namespace platform::render {

class ButtonClickedEvent : public engine::Object {
  SPINORA_CLASS(ButtonClickedEvent)
 public:
  void AddListener(engine::Callback<> listener) { listeners_.push_back(std::move(listener)); }
  // Removes every registration of the same function.
  void RemoveListener(const engine::Callback<>& listener);
  void RemoveAllListeners() { listeners_.clear(); }
  void Invoke();
  int32_t listenerCount() const { return static_cast<int32_t>(listeners_.size()); }

 private:
  std::vector<engine::Callback<>> listeners_;
};

class ToggleEvent : public engine::Object {
  SPINORA_CLASS(ToggleEvent)
 public:
  void AddListener(engine::Callback<bool> listener) { listeners_.push_back(std::move(listener)); }
  void RemoveListener(const engine::Callback<bool>& listener);
  void RemoveAllListeners() { listeners_.clear(); }
  void Invoke(bool value);
  int32_t listenerCount() const { return static_cast<int32_t>(listeners_.size()); }

 private:
  std::vector<engine::Callback<bool>> listeners_;
};

class Button : public engine::Component, public engine::UiPointerClickHandler {
  SPINORA_CLASS(Button)
 public:
  bool interactable = true;
  engine::Ref<ButtonClickedEvent> onClick = engine::make<ButtonClickedEvent>();

  void onPointerClick(const engine::PointerEventData& e) override;
};

class Toggle : public engine::Component, public engine::UiPointerClickHandler {
  SPINORA_CLASS(Toggle)
 public:
  bool interactable = true;
  engine::Ref<ToggleEvent> onValueChanged = engine::make<ToggleEvent>();

  bool isOn() const { return isOn_; }
  void setIsOn(bool on);
  // Scene files and cloning set the stored state without calling listeners.
  bool isOn_ = false;

  void onPointerClick(const engine::PointerEventData& e) override;
};

}  // namespace platform::render
