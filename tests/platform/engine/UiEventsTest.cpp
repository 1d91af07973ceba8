/*
 * Drives UI hit testing and pointer events through a real engine. The fixture builds rectangles in
 * a scene, and recorder components write the events they receive into one shared list. Tests
 * either raycast a point directly or set the pointer, tick one frame and compare the list with the
 * exact events expected. The pointer has to be set before the tick, and taking the list empties
 * it, so a frame is compared with its own events alone. The tables are sequences: hover, press and
 * selection carry over from one row to the next.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Pointer.h"
#include "platform/engine/Transform.h"
#include "platform/engine/UiEvents.h"

using namespace platform::engine;

namespace {

using Events = std::vector<std::string>;

// Takes every UI event and records it as "tag:event".
class UiRecorder : public Component, public UiPointerHandler {
 public:
  // Not owned, and note() uses it without a check, so it must be set before the first event
  // arrives.
  Events* log = nullptr;
  std::string tag;
  void note(const char* ev) { log->push_back(tag + ":" + ev); }
  void onPointerDown(const PointerEventData&) override { note("down"); }
  void onPointerUp(const PointerEventData&) override { note("up"); }
  void onPointerClick(const PointerEventData&) override { note("click"); }
  void onPointerEnter(const PointerEventData&) override { note("enter"); }
  void onPointerExit(const PointerEventData&) override { note("exit"); }
  void onSelect(const PointerEventData&) override { note("select"); }
  void onDeselect(const PointerEventData&) override { note("deselect"); }
  void onUpdateSelected(const PointerEventData&) override { note("updateSelected"); }
};

// Takes clicks only.
class ClickRecorder : public Component, public UiPointerClickHandler {
 public:
  Events* log = nullptr;
  std::string tag;
  // Keeps the press target named by the last click, so a test can tell it apart from the object
  // that was actually hit.
  Ref<SceneObject> pressed;
  void onPointerClick(const PointerEventData& e) override {
    log->push_back(tag + ":click");
    pressed = e.pointerPress;
  }
};

// Rejects points left of a screen x, or throws.
class LeftCut : public Component, public UiRaycastFilter {
 public:
  float minX = 0;
  bool throws = false;
  // The edge itself is accepted: with minX at 40, x = 40 passes and 39 is rejected.
  bool isRaycastLocationValid(Vector2 p) override {
    if (throws) throw std::runtime_error("filter broke");
    return p.x >= minX;
  }
};

class UiEventsTest : public ::testing::Test {
 protected:
  // A UI element: a rectangle of `size` centred at `position` below `parent`, with a Graphic.
  Ref<SceneObject> element(std::string name, SceneObject* parent, Vector2 position, Vector2 size,
                           bool graphic = true) {
    auto o = SceneObject::create(std::move(name), true);
    if (parent) o->transform().setParent(&parent->transform(), false);
    // The unchecked cast relies on the object having a RectTransform, which the true passed to
    // create has to provide.
    auto& rt = static_cast<RectTransform&>(o->transform());
    rt.setAnchoredPosition(position);
    rt.setSizeDelta(size);
    if (graphic) o->addComponent<Graphic>();
    return o;
  }
  Ref<UiRecorder> recorder(SceneObject& o, std::string tag) {
    auto r = o.addComponent<UiRecorder>();
    r->log = &events;
    r->tag = std::move(tag);
    return r;
  }
  std::string hitAt(Vector2 p) {
    // A miss gives "-", so the tables can list hits and misses alike as names.
    Graphic* g = UiEvents::of(engine).raycast(p);
    return g ? g->sceneObject()->name() : "-";
  }
  Events frame() {
    engine.tick();
    // Hands over the events and leaves an empty list behind, ready for the next frame.
    return std::exchange(events, {});
  }

  Engine engine;
  Events events;
};

TEST_F(UiEventsTest, TheTopMostAcceptingElementIsHit) {
  auto canvas = element("Canvas", nullptr, {0, 0}, {1000, 1000}, false);
  auto a = element("A", canvas.get(), {0, 0}, {100, 100});         // x in [-50, 50]
  auto a1 = element("A1", a.get(), {10, 0}, {40, 40});             // x in [-10, 30]
  auto b = element("B", canvas.get(), {60, 0}, {100, 100});        // x in [10, 110]
  auto rotated = element("R", canvas.get(), {300, 0}, {100, 10});  // turned upright below
  // The quarter turn makes the 100 by 10 bar cover x in [295, 305] and y in [-50, 50]. So (300,
  // 40) hits and (340, 0) misses, the reverse of what the unrotated rectangle would give.
  rotated->transform().setLocalEulerAngles({0, 0, 90});

  struct Probe {
    Vector2 at;
    const char* hit;
  };
  auto check = [&](const char* state, std::initializer_list<Probe> probes) {
    for (const Probe& p : probes)
      EXPECT_EQ(hitAt(p.at), p.hit) << state << " at (" << p.at.x << ", " << p.at.y << ")";
  };
  check("plain", {{{-40, 0}, "A"},
                  {{0, 0}, "A1"},  // a child draws over its parent
                  {{25, 0}, "B"},  // a later sibling draws over the earlier one and its children
                  {{100, 0}, "B"},
                  {{200, 0}, "-"},   // the canvas has no graphic
                  {{300, 40}, "R"},  // rotated a quarter turn
                  {{340, 0}, "-"}});

  auto cut = b->addComponent<LeftCut>();
  // At x = 25 the filter turns B down and the search goes on to A1 beneath it, while 45 passes and
  // B is hit.
  cut->minX = 40;
  check("B rejects x < 40", {{{25, 0}, "A1"}, {{45, 0}, "B"}});

  // The limit of 40 is still set, so hitting B at 25 shows that a disabled filter is not asked.
  cut->setEnabled(false);
  check("filter disabled", {{{25, 0}, "B"}});

  cut->setEnabled(true);
  cut->throws = true;
  {
    // A filter that throws counts as a rejection: the raycast still finds A1, and the exception
    // ends up in the log as an error. The capture must be in place before the probe runs.
    LogCapture log;
    check("filter throws", {{{25, 0}, "A1"}});
    EXPECT_TRUE(log.contains("filter broke", LogLevel::Error));
  }
  cut->throws = false;
  // Opens the filter for the probes that follow without removing it from B.
  cut->minX = -1000;

  // x = 100 lies in B alone, so with B ignored nothing is hit there.
  b->getComponent<Graphic>()->raycastTarget = false;
  check("B no raycast target", {{{25, 0}, "A1"}, {{100, 0}, "-"}});
  b->getComponent<Graphic>()->raycastTarget = true;

  // Sibling order now puts A and its child above B. x = 45 is past A1's edge at 30 but inside A,
  // and 100 is still covered by B alone.
  b->transform().setAsFirstSibling();
  check("B moved behind A", {{{25, 0}, "A1"}, {{45, 0}, "A"}, {{100, 0}, "B"}});

  // Deactivating A takes its child A1 out as well, so 20 falls through to B and -40 hits nothing.
  a->setActive(false);
  check("A inactive", {{{20, 0}, "B"}, {{-40, 0}, "-"}});
}

TEST_F(UiEventsTest, PressReleaseClickAndSelectionOverAFrameSequence) {
  auto canvas = element("Canvas", nullptr, {0, 0}, {1000, 1000}, false);
  auto a = element("A", canvas.get(), {0, 0}, {100, 100});
  recorder(*a, "A");
  auto b = element("B", canvas.get(), {200, 0}, {100, 100});
  recorder(*b, "B");

  const Vector2 onA{0, 0}, onB{200, 0}, nowhere{500, 0};
  struct Row {
    Vector2 at;
    bool pressed;
    Events expected;
  };
  // The order inside a row is part of the check: the update of the current selection comes first,
  // exit precedes enter, and the old selection is dropped before the new press is delivered. The
  // second press on B gives no new select because B is still selected from the first one, even
  // though A was released over in between.
  const Row rows[] = {
      {onA, false, {"A:enter"}},
      {onA, true, {"A:down", "A:select"}},
      {onA, false, {"A:updateSelected", "A:up", "A:click"}},
      {onA, false, {"A:updateSelected"}},
      // Pressing another element moves the selection.
      {onB, true, {"A:updateSelected", "A:exit", "B:enter", "A:deselect", "B:down", "B:select"}},
      // Released over another element: up, but no click.
      {onA, true, {"B:updateSelected", "B:exit", "A:enter"}},
      {onA, false, {"B:updateSelected", "B:up"}},
      // Pressed, moved away and back, released: a click.
      {onB, true, {"B:updateSelected", "A:exit", "B:enter", "B:down"}},
      {nowhere, true, {"B:updateSelected", "B:exit"}},
      {onB, false, {"B:updateSelected", "B:enter", "B:up", "B:click"}},
      // Pressing nothing deselects.
      {nowhere, true, {"B:updateSelected", "B:exit", "B:deselect"}},
      {nowhere, false, {}},
      {nowhere, false, {}},
  };
  int i = 0;
  for (const Row& row : rows) {
    Input::setPointer(row.at, row.pressed);
    EXPECT_EQ(frame(), row.expected) << "row " << i++;
  }

  // Selecting from code sends the event at once, without a tick, which is why the list is read
  // directly here.
  UiEvents::find()->setSelected(a.get());
  EXPECT_EQ(std::exchange(events, {}), Events{"A:select"});
  EXPECT_EQ(frame(), Events{"A:updateSelected"});
  // Destroying the selected object clears the selection silently: no deselect is recorded and the
  // next frame has no updateSelected.
  engine.destroyImmediate(a.get());
  EXPECT_EQ(frame(), Events{});
  EXPECT_EQ(UiEvents::find()->selected(), nullptr);
}

TEST_F(UiEventsTest, EventsBubbleToTheNearestParentWithAHandler) {
  auto canvas = element("Canvas", nullptr, {0, 0}, {1000, 1000}, false);
  auto button = element("Button", canvas.get(), {0, 0}, {200, 100});
  recorder(*button, "Button");
  element("Label", button.get(), {50, 0}, {50, 20});  // a graphic, no handler

  auto card = element("Card", canvas.get(), {400, 0}, {100, 100});
  auto clicks = card->addComponent<ClickRecorder>();
  clicks->log = &events;
  clicks->tag = "Card";
  auto icon = element("Icon", card.get(), {0, 0}, {20, 20});

  struct Step {
    Vector2 at;
    bool pressed;
    Events expected;
  };
  // The label covers x in [25, 75] of the button. Moving from 50 to -50 changes the graphic that
  // is hit but not the handler found above it, so neither exit nor enter is sent.
  const Step steps[] = {
      {{50, 0}, false, {"Button:enter"}},                 // on the label, inside the button
      {{-50, 0}, false, {}},                              // from the label to the button itself
      {{50, 0}, true, {"Button:down", "Button:select"}},  // pressed on the label
      {{50, 0}, false, {"Button:updateSelected", "Button:up", "Button:click"}},
      // The card takes clicks only: it becomes the press target through them.
      {{400, 0}, true, {"Button:updateSelected", "Button:exit", "Button:deselect"}},
      {{400, 0}, false, {"Card:click"}},
  };
  int i = 0;
  for (const Step& s : steps) {
    Input::setPointer(s.at, s.pressed);
    EXPECT_EQ(frame(), s.expected) << "step " << i++;
  }
  // The press target is the card, where the click handler was found, while hovered() names the
  // icon that the pointer actually hit.
  EXPECT_EQ(clicks->pressed.get(), card.get());
  EXPECT_EQ(UiEvents::find()->hovered(), icon.get());
}

}  // namespace
