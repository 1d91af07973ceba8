/*
 * Finds the UI element under the pointer once a frame and turns pointer movement, button changes
 * and selection into calls on the handler interfaces that components implement. Enabled graphics
 * enter graphics_; run() takes the pointer frame, lets raycast() choose one of them and passes its
 * object to hover(), then to press() or release(). They share data_, which handlers receive as
 * their event argument, so the order in which its fields are updated is visible to handlers.
 * Handler calls go through execute(), which wraps each one in Engine::guarded.
 */
#include "platform/engine/UiEvents.h"

#include <algorithm>

#include "platform/engine/ClassBuilder.h"
#include "platform/engine/ColliderGeometry.h"
#include "platform/engine/Pointer.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

namespace platform::engine {

// ---- Graphic ------------------------------------------------------------------------------------

bool Graphic::isRaycastLocationValid(Vector2) {
  return true;
}

RectTransform* Graphic::rectTransform() const {
  return dynamic_cast<RectTransform*>(transform());
}

void Graphic::onEnable() {
  if (Engine* e = Engine::current()) UiEvents::of(*e).add(*this);
  onGraphicEnable();
}

void Graphic::onDisable() {
  onGraphicDisable();
  if (UiEvents* ui = UiEvents::find()) ui->remove(*this);
}

const ClassDesc& Graphic::staticClass() {
  static const ClassDesc d = ClassBuilder<Graphic>("Engine.Graphic")
                                 .describe("A UI element that draws and receives pointer events.")
                                 .base<Component>()
                                 .field<&Graphic::raycastTarget>("raycastTarget", kStored)
                                 .build();
  return d;
}
SPINORA_REGISTER_CLASS(Graphic);

// ---- registry -----------------------------------------------------------------------------------

// The pointer system is created first, so that its stage hook (the mouse events of colliders)
// runs before this one.
UiEvents::UiEvents(Engine& engine) : EngineSystem(engine) {
  Pointer::of(engine);
}

UiEvents::~UiEvents() = default;

void UiEvents::add(Graphic& g) {
  if (std::find(graphics_.begin(), graphics_.end(), &g) == graphics_.end()) graphics_.push_back(&g);
}

void UiEvents::remove(Graphic& g) {
  std::erase(graphics_, &g);
}

// ---- hit test -----------------------------------------------------------------------------------

bool UiEvents::contains(Graphic& g, Vector2 world) const {
  const RectTransform* rt = g.rectTransform();
  if (!rt) return false;
  // Testing the quad of the four corners instead of an axis-aligned box keeps the hit right for a
  // rotated rectangle.
  Vector3 corners[4];
  rt->getWorldCorners(corners);
  const Vector2 quad[4] = {Vector2(corners[0]), Vector2(corners[1]), Vector2(corners[2]),
                           Vector2(corners[3])};
  return geometry::pointInPolygon(quad, world);
}

bool UiEvents::filtersAccept(SceneObject& obj, Vector2 screenPoint) {
  bool accepted = true;
  receivers_.forEach(&obj, [&](Component& c) {
    auto* filter = dynamic_cast<UiRaycastFilter*>(&c);
    // The walk is not stopped from here, so after the first rejection the remaining filters are
    // passed over without being asked.
    if (!filter || !accepted) return;
    // A filter that throws rejects the point.
    bool ok = false;
    Engine::guarded(&c, "isRaycastLocationValid",
                    [&] { ok = filter->isRaycastLocationValid(screenPoint); });
    accepted = ok;
  });
  return accepted;
}

// Appends the object's position in drawing order: scene index, then sibling indices from the root.
void UiEvents::hierarchyPath(SceneObject& obj) {
  // paths_ holds the paths of all candidates end to end, so only the part from begin on is
  // reversed. An object with sibling index 2 under a root with index 1 in scene 0 pushes 2, 1, 0
  // and ends as 0, 1, 2. A scene that is not in the engine's list counts as 0.
  const size_t begin = paths_.size();
  for (const Transform* t = &obj.transform(); t; t = t->parent())
    paths_.push_back(t->siblingIndex());
  int32_t scene = 0;
  const auto& scenes = engine().scenes();
  for (size_t i = 0; i < scenes.size(); ++i)
    if (scenes[i].get() == obj.scene()) scene = static_cast<int32_t>(i);
  paths_.push_back(scene);
  std::reverse(paths_.begin() + static_cast<std::ptrdiff_t>(begin), paths_.end());
}

Graphic* UiEvents::raycast(Vector2 screenPoint) {
  const Vector2 world = Pointer::of(engine()).screenToWorld(screenPoint);
  candidates_.clear();
  paths_.clear();
  for (Graphic* g : graphics_) {
    if (!g->raycastTarget || !g->isActiveAndEnabled() || !contains(*g, world)) continue;
    const auto begin = static_cast<uint32_t>(paths_.size());
    hierarchyPath(*g->sceneObject());
    // Offsets are stored instead of iterators because paths_ may reallocate as later paths are
    // appended.
    candidates_.push_back({g, begin, static_cast<uint32_t>(paths_.size())});
  }
  // Top-most first: the greater hierarchy path (a child's path extends its parent's).
  std::sort(candidates_.begin(), candidates_.end(), [this](const Candidate& x, const Candidate& y) {
    const auto px = paths_.begin();
    const bool less = std::lexicographical_compare(px + x.pathBegin, px + x.pathEnd,
                                                   px + y.pathBegin, px + y.pathEnd);
    const bool greater = std::lexicographical_compare(px + y.pathBegin, px + y.pathEnd,
                                                      px + x.pathBegin, px + x.pathEnd);
    // A parent at 0, 1 sorts behind its child at 0, 1, 2, because a prefix compares as less. Equal
    // paths, as for two graphics on one object, put the one created later first.
    if (less != greater) return greater;
    return x.graphic->creationOrder() > y.graphic->creationOrder();
  });
  for (const Candidate& c : candidates_) {
    // A filter may have disabled or destroyed an element meanwhile.
    if (!c.graphic->isActiveAndEnabled()) continue;
    if (filtersAccept(*c.graphic->sceneObject(), screenPoint)) return c.graphic;
  }
  return nullptr;
}

// ---- delivery -----------------------------------------------------------------------------------

template <class H>
SceneObject* UiEvents::handlerInParents(SceneObject* obj) {
  for (; obj;
       obj = obj->transform().parent() ? obj->transform().parent()->sceneObject() : nullptr) {
    if (!obj->live()) continue;
    for (const Ref<Component>& c : obj->components())
      if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return obj;
  }
  return nullptr;
}

template <class H, class Fn>
void UiEvents::execute(SceneObject* obj, const char* event, Fn&& call) {
  receivers_.forEach(obj, [&](Component& c) {
    if (auto* h = dynamic_cast<H*>(&c)) Engine::guarded(&c, event, [&] { call(*h); });
  });
}

void UiEvents::setSelected(SceneObject* obj) {
  if (obj == selected_.get()) return;
  // The local reference holds the old object through its onDeselect, while selected_ already names
  // the new one, so a handler that asks selected() gets the new selection.
  const Ref<SceneObject> old = std::move(selected_);
  selected_ = obj;
  execute<UiDeselectHandler>(old.get(), "onDeselect",
                             [&](UiDeselectHandler& h) { h.onDeselect(data_); });
  execute<UiSelectHandler>(obj, "onSelect", [&](UiSelectHandler& h) { h.onSelect(data_); });
}

void UiEvents::hover(SceneObject* element) {
  // The stored chain stays the one recorded on entry, so a later exit goes to those objects even
  // if the element has been reparented since.
  if (element == data_.pointerEnter.get()) return;
  nextChain_.clear();
  for (SceneObject* o = element; o;
       o = o->transform().parent() ? o->transform().parent()->sceneObject() : nullptr)
    nextChain_.emplace_back(o);
  // The nearest object on both chains gets neither exit nor enter.
  SceneObject* common = nullptr;
  // Moving from a button to a label in the same panel compares button, panel, canvas with label,
  // panel, canvas: the panel is common, so only the button gets exit and only the label gets
  // enter. With no element the new chain is empty, common stays null and the old chain gets exit
  // up to its root.
  for (const Ref<SceneObject>& o : nextChain_) {
    if (std::find(hoverChain_.begin(), hoverChain_.end(), o) != hoverChain_.end()) {
      common = o.get();
      break;
    }
  }
  // Set before the handlers run, so onPointerExit already reads the new element in pointerEnter.
  data_.pointerEnter = element;
  std::swap(hoverChain_, nextChain_);  // nextChain_ now holds the chain that was left
  for (const Ref<SceneObject>& o : nextChain_) {
    if (o.get() == common) break;
    execute<UiPointerExitHandler>(o.get(), "onPointerExit",
                                  [&](UiPointerExitHandler& h) { h.onPointerExit(data_); });
  }
  for (const Ref<SceneObject>& o : hoverChain_) {
    if (o.get() == common) break;
    execute<UiPointerEnterHandler>(o.get(), "onPointerEnter",
                                   [&](UiPointerEnterHandler& h) { h.onPointerEnter(data_); });
  }
  nextChain_.clear();
}

void UiEvents::press(SceneObject* element) {
  data_.pressPosition = data_.position;
  data_.rawPointerPress = element;
  SceneObject* target = handlerInParents<UiPointerDownHandler>(element);
  // A child with only a down handler under a parent with a click handler becomes the target
  // itself; release() then sends no click, since the nearest click handler is on the parent.
  if (!target) target = handlerInParents<UiPointerClickHandler>(element);
  data_.pointerPress = target;
  SceneObject* select = handlerInParents<UiSelectHandler>(element);
  if (select != selected_.get()) {
    const Ref<SceneObject> old = std::move(selected_);
    // setSelected() does not fit here because onSelect has to wait until after onPointerDown; in
    // between nothing is selected unless a handler selects something.
    selected_ = nullptr;
    execute<UiDeselectHandler>(old.get(), "onDeselect",
                               [&](UiDeselectHandler& h) { h.onDeselect(data_); });
  }
  const Ref<SceneObject> pressed(target);
  execute<UiPointerDownHandler>(target, "onPointerDown",
                                [&](UiPointerDownHandler& h) { h.onPointerDown(data_); });
  // Compared again because a deselect or down handler may have selected this object already, and
  // it would then get onSelect twice.
  if (select && select != selected_.get()) {
    selected_ = select;
    execute<UiSelectHandler>(select, "onSelect", [&](UiSelectHandler& h) { h.onSelect(data_); });
  }
}

void UiEvents::release(SceneObject* element) {
  const Ref<SceneObject> target = data_.pointerPress;
  if (target) {
    execute<UiPointerUpHandler>(target.get(), "onPointerUp",
                                [&](UiPointerUpHandler& h) { h.onPointerUp(data_); });
    // With no element under the pointer the search gives null, which cannot equal the target, so a
    // press dragged into empty space ends with onPointerUp alone.
    if (handlerInParents<UiPointerClickHandler>(element) == target.get())
      execute<UiPointerClickHandler>(target.get(), "onPointerClick",
                                     [&](UiPointerClickHandler& h) { h.onPointerClick(data_); });
  }
  // Cleared only after the handlers, which can still read both fields during up and click.
  data_.pointerPress = nullptr;
  data_.rawPointerPress = nullptr;
}

void UiEvents::run() {
  const PointerFrame f = Pointer::of(engine()).frame();
  data_.position = f.position;

  // A destroyed selection is dropped without onDeselect.
  if (selected_ && selected_->destroyed()) selected_ = nullptr;
  if (selected_) {
    const Ref<SceneObject> sel = selected_;
    execute<UiUpdateSelectedHandler>(
        sel.get(), "onUpdateSelected",
        [&](UiUpdateSelectedHandler& h) { h.onUpdateSelected(data_); });
  }

  Graphic* hit = f.present ? raycast(f.position) : nullptr;
  // One hit test serves the whole frame; the reference holds its object across the hover, press
  // and release handlers.
  const Ref<SceneObject> element(hit ? hit->sceneObject() : nullptr);
  hover(element.get());

  // With upFirst the release ends a press from an earlier frame before the new one starts; in the
  // other order the press begins and ends within this frame.
  if (f.wentDown && f.wentUp) {
    if (f.upFirst) {
      release(element.get());
      press(element.get());
    } else {
      press(element.get());
      release(element.get());
    }
  } else if (f.wentDown) {
    press(element.get());
  } else if (f.wentUp) {
    release(element.get());
  }
}

}  // namespace platform::engine
