#pragma once
// Pointer and selection events of UI elements.
//
// A UI element is an object with a rectangle transform and an enabled Graphic whose raycastTarget
// is set. The element under the pointer is the top-most one whose world rectangle contains the
// pointer's world point (the pointer's screen-to-world mapping) and whose object's raycast filters
// (every enabled component implementing UiRaycastFilter, the Graphic included) accept the screen
// point; an element rejected by a filter is skipped and the one behind it is taken. Top-most is
// last in hierarchy order: later scenes over earlier ones, later siblings over earlier ones,
// children over their parent.
//
// Events go to the enabled components of an object that implement the event's handler interface.
// Down, click and select bubble: they go to the nearest object, from the element up through its
// parents, that has a handler for them. Enter and exit go to every object from the element up to
// (not including) the nearest object shared with the previous element's parent chain.
//
// At the pointer stage of every frame, after the mouse events of colliders, in this order:
//   1. onUpdateSelected on the selected object (selected in an earlier frame);
//   2. when the element under the pointer changed: onPointerExit on the previous element and its
//      parents that the pointer left (deepest first), then onPointerEnter on the new element and
//      its parents that it entered (deepest first);
//   3. button went down: the press target is the nearest object with a down handler, else the
//      nearest with a click handler; when the nearest object with a select handler is not the
//      selected one, onDeselect on the selected one (pressing elsewhere deselects), then
//      onPointerDown on the press target, then onSelect on the newly selected object;
//      button went up: onPointerUp on the press target, then onPointerClick on it when the nearest
//      object with a click handler under the pointer is that same target;
//      (both in one frame: in the order they happened).
// The system is created by the first Graphic that is enabled and lives as long as the engine.
#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/EngineSystem.h"
#include "platform/engine/EventReceivers.h"
#include "platform/engine/Math.h"

namespace platform::engine {

class RectTransform;

struct PointerEventData {
  Vector2 position{0, 0};            // the pointer's screen position this frame
  Vector2 pressPosition{0, 0};       // where the current or last press began
  Ref<SceneObject> pointerEnter;     // the element under the pointer
  Ref<SceneObject> pointerPress;     // the object that received the press (null when none)
  Ref<SceneObject> rawPointerPress;  // the element the press hit
};

// Handler interfaces: a component implements those it wants, in addition to deriving from
// Component.
class UiPointerDownHandler {
 public:
  virtual ~UiPointerDownHandler() = default;
  virtual void onPointerDown(const PointerEventData& e) = 0;
};
class UiPointerUpHandler {
 public:
  virtual ~UiPointerUpHandler() = default;
  virtual void onPointerUp(const PointerEventData& e) = 0;
};
class UiPointerClickHandler {
 public:
  virtual ~UiPointerClickHandler() = default;
  virtual void onPointerClick(const PointerEventData& e) = 0;
};
class UiPointerEnterHandler {
 public:
  virtual ~UiPointerEnterHandler() = default;
  virtual void onPointerEnter(const PointerEventData& e) = 0;
};
class UiPointerExitHandler {
 public:
  virtual ~UiPointerExitHandler() = default;
  virtual void onPointerExit(const PointerEventData& e) = 0;
};
class UiSelectHandler {
 public:
  virtual ~UiSelectHandler() = default;
  virtual void onSelect(const PointerEventData& e) = 0;
};
class UiDeselectHandler {
 public:
  virtual ~UiDeselectHandler() = default;
  virtual void onDeselect(const PointerEventData& e) = 0;
};
class UiUpdateSelectedHandler {
 public:
  virtual ~UiUpdateSelectedHandler() = default;
  virtual void onUpdateSelected(const PointerEventData& e) = 0;
};

// Every handler, each doing nothing: a component that takes all events derives from this.
class UiPointerHandler : public UiPointerDownHandler,
                         public UiPointerUpHandler,
                         public UiPointerClickHandler,
                         public UiPointerEnterHandler,
                         public UiPointerExitHandler,
                         public UiSelectHandler,
                         public UiDeselectHandler,
                         public UiUpdateSelectedHandler {
 public:
  void onPointerDown(const PointerEventData&) override {}
  void onPointerUp(const PointerEventData&) override {}
  void onPointerClick(const PointerEventData&) override {}
  void onPointerEnter(const PointerEventData&) override {}
  void onPointerExit(const PointerEventData&) override {}
  void onSelect(const PointerEventData&) override {}
  void onDeselect(const PointerEventData&) override {}
  void onUpdateSelected(const PointerEventData&) override {}
};

// A hit-test filter on a UI element's object: false rejects the point.
class UiRaycastFilter {
 public:
  virtual ~UiRaycastFilter() = default;
  virtual bool isRaycastLocationValid(Vector2 screenPoint) = 0;
};

// The base of UI graphics: what the pointer can hit. Subclasses react to their own enabling in
// onGraphicEnable / onGraphicDisable (the enabling itself registers the graphic).
class Graphic : public Component, public UiRaycastFilter {
  SPINORA_CLASS(Graphic)
 public:
  bool raycastTarget = true;

  // Accepts every point of the rectangle; subclasses narrow it.
  bool isRaycastLocationValid(Vector2 screenPoint) override;
  // The object's rectangle transform, null on an object without one.
  RectTransform* rectTransform() const;

  void onEnable() final;
  void onDisable() final;

 protected:
  virtual void onGraphicEnable() {}
  virtual void onGraphicDisable() {}
};

class UiEvents : public EngineSystem<UiEvents> {
 public:
  static constexpr Stage kStage = Stage::Pointer;
  ~UiEvents();

  // The pointer stage: the UI events of this frame.
  void run();

  // The element hit at a screen point (see above), null when none.
  Graphic* raycast(Vector2 screenPoint);

  SceneObject* selected() const { return selected_.get(); }
  // Selects an object (null: none), with onDeselect on the old one and onSelect on the new one.
  void setSelected(SceneObject* obj);
  // The element under the pointer after the last pointer stage.
  SceneObject* hovered() const { return data_.pointerEnter.get(); }

  void add(Graphic& g);
  void remove(Graphic& g);

 private:
  friend class EngineSystem<UiEvents>;
  explicit UiEvents(Engine& engine);

  struct Candidate {
    Graphic* graphic;
    uint32_t pathBegin, pathEnd;  // its hierarchy path in paths_
  };

  bool contains(Graphic& g, Vector2 world) const;
  bool filtersAccept(SceneObject& obj, Vector2 screenPoint);
  void hierarchyPath(SceneObject& obj);
  void hover(SceneObject* element);
  void press(SceneObject* element);
  void release(SceneObject* element);
  template <class H>
  SceneObject* handlerInParents(SceneObject* obj);
  template <class H, class Fn>
  void execute(SceneObject* obj, const char* event, Fn&& call);

  std::vector<Graphic*> graphics_;
  PointerEventData data_;
  Ref<SceneObject> selected_;
  std::vector<Ref<SceneObject>> hoverChain_;  // the element under the pointer and its parents
  std::vector<Ref<SceneObject>> nextChain_;
  std::vector<Candidate> candidates_;
  std::vector<int32_t> paths_;
  EventReceivers receivers_;
};

}  // namespace platform::engine
