/*
 * A SortingLayerExposer copies its layer name and order to the Renderer on the same object, once
 * when it is created and again on each SetSortingOrder call. The tests set the exposer's fields
 * before or after attaching it and then read the renderer. Every case runs twice, with the engine
 * playing and not playing, and expects the same result.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/Renderer.h"
#include "platform/render/SortingLayers.h"
#include "scripting/SortingLayerExposer.h"

using namespace platform::engine;
using platform::render::Renderer;
using platform::render::SortingLayers;

namespace {

// Each case runs in the game and while a scene is authored: the exposer behaves the same.
class SortingLayerExposerTest : public ::testing::TestWithParam<bool> {
 protected:
  SortingLayerExposerTest() {
    // The mode is set before a test attaches components, so their creation steps already run under
    // it.
    engine.setPlaying(GetParam());
    SortingLayers::reset();
    reels = SortingLayers::add("Reels");
  }
  ~SortingLayerExposerTest() override { SortingLayers::reset(); }

  // An exposer authored with `layer` and `order`, attached after the object's renderer.
  Ref<SortingLayerExposer> authored(SceneObject& obj, std::string layer, int32_t order) {
    // Built by hand so that the fields are filled before attach runs the creation step;
    // addComponent would run that step on the default values.
    Ref<SortingLayerExposer> e(new SortingLayerExposer());
    e->SortingLayerName = std::move(layer);
    e->SortingOrder = order;
    obj.attach(e, eventMaskOf<SortingLayerExposer>());
    return e;
  }

  Engine engine;
  int32_t reels = 0;
  Ref<SceneObject> obj = SceneObject::create("symbol");
};

TEST_P(SortingLayerExposerTest, SetSortingOrderWithTheDefaultLayer) {
  auto renderer = obj->addComponent<Renderer>();
  auto exposer = obj->addComponent<SortingLayerExposer>();
  exposer->SetSortingOrder(5);
  EXPECT_EQ(renderer->sortingLayerName(), "Default");
  EXPECT_EQ(renderer->sortingOrder, 5);
  EXPECT_EQ(exposer->SortingOrder, 5);
}

TEST_P(SortingLayerExposerTest, CreationGivesTheRendererTheAuthoredLayerAndOrder) {
  auto renderer = obj->addComponent<Renderer>();
  authored(*obj, "Reels", 7);
  EXPECT_EQ(renderer->sortingLayerID(), reels);
  EXPECT_EQ(renderer->sortingOrder, 7);
}

TEST_P(SortingLayerExposerTest, WritingTheFieldsAloneChangesNoRendererUntilSetSortingOrder) {
  auto renderer = obj->addComponent<Renderer>();
  auto exposer = obj->addComponent<SortingLayerExposer>();
  exposer->SortingLayerName = "Reels";
  exposer->SortingOrder = 9;
  // The tick shows that the fields are not polled: the renderer keeps "Default" and 0.
  engine.tick();
  EXPECT_EQ(renderer->sortingLayerName(), "Default");
  EXPECT_EQ(renderer->sortingOrder, 0);
  // The argument replaces the 9 written to the field, while the layer name written earlier is
  // applied along with it.
  exposer->SetSortingOrder(3);
  EXPECT_EQ(renderer->sortingLayerName(), "Reels");
  EXPECT_EQ(renderer->sortingOrder, 3);
}

TEST_P(SortingLayerExposerTest, AnUnknownLayerLeavesTheRendererOnTheDefaultLayerWithItsOrder) {
  auto renderer = obj->addComponent<Renderer>();
  // Moves the renderer off the default layer first; otherwise the later check for "Default" would
  // pass even if the exposer had done nothing.
  renderer->setSortingLayerName("Reels");
  LogCapture log;
  authored(*obj, "Missing", 4);
  EXPECT_EQ(renderer->sortingLayerName(), "Default");
  EXPECT_EQ(renderer->sortingOrder, 4);
  EXPECT_TRUE(log.contains("no sorting layer 'Missing'", LogLevel::Warning));
}

TEST_P(SortingLayerExposerTest, WithoutARendererBothStepsFailBeforeChangingAnything) {
  LogCapture log;
  // A failure in the creation step is logged and does not escape from attach, so the exposer is
  // still there for the direct call below.
  auto exposer = authored(*obj, "Reels", 2);
  EXPECT_TRUE(log.contains("SortingLayerExposer on 'symbol': awake: ", LogLevel::Error));
  EXPECT_TRUE(log.contains("no renderer on the object 'symbol'", LogLevel::Error));
  try {
    exposer->SetSortingOrder(8);
    // Reached only if nothing was thrown; without it a silent success would pass the test.
    FAIL() << "SetSortingOrder without a renderer must throw";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("no renderer"), std::string::npos) << e.what();
  }
  // Still the authored 2 and not 8: the renderer is looked up before the new order is stored.
  EXPECT_EQ(exposer->SortingOrder, 2);
  EXPECT_EQ(exposer->SortingLayerName, "Reels");
}

// Bool supplies false and true, and the lambda turns them into readable test name suffixes.
INSTANTIATE_TEST_SUITE_P(PlayingAndAuthoring, SortingLayerExposerTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Playing" : "Authoring"; });

}  // namespace
