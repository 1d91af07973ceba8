/*
 * Checks the table of sorting layers and how renderers and canvases refer to it. The table is
 * static and shared by the whole process, so the fixture resets it before and after each test.
 * Layers are added first, then chosen by name or id; a choice that is not in the table falls back
 * to the default layer. The last test goes round the setter to show that the name is looked up on
 * reading.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/Canvas.h"
#include "platform/render/Renderer.h"
#include "platform/render/SortingLayers.h"

using namespace platform::engine;
using namespace platform::render;

namespace {

class SortingLayersTest : public ::testing::Test {
 protected:
  // Without a reset on both sides, layers added by one test would shift the indexes expected by
  // another.
  SortingLayersTest() { SortingLayers::reset(); }
  ~SortingLayersTest() override { SortingLayers::reset(); }
  Engine engine;
};

TEST_F(SortingLayersTest, DefaultIsLayerZeroAndNewLayersFollowInOrder) {
  EXPECT_EQ(SortingLayers::idOf("Default"), 0);
  const int32_t reels = SortingLayers::add("Reels");
  const int32_t ui = SortingLayers::add("UI");
  EXPECT_NE(reels, 0);
  EXPECT_NE(reels, ui);
  // Adding a name twice makes no second entry, which is why "UI" still has index 2 below.
  EXPECT_EQ(SortingLayers::add("Reels"), reels) << "a known name keeps its id";
  EXPECT_EQ(SortingLayers::indexOf(0), 0);
  EXPECT_EQ(SortingLayers::indexOf(reels), 1);
  EXPECT_EQ(SortingLayers::indexOf(ui), 2);
  EXPECT_EQ(*SortingLayers::nameOf(ui), "UI");
  EXPECT_EQ(SortingLayers::nameOf(999), nullptr);
  // An unknown id gives -1, since 0 is a real index, that of the default layer.
  EXPECT_EQ(SortingLayers::indexOf(999), -1);
  SortingLayers::reset();
  EXPECT_EQ(SortingLayers::count(), 1u);
  EXPECT_FALSE(SortingLayers::idOf("Reels"));
}

TEST_F(SortingLayersTest, RendererTakesAKnownLayerByNameOrId) {
  const int32_t reels = SortingLayers::add("Reels");
  auto r = SceneObject::create("r")->addComponent<Renderer>();
  EXPECT_EQ(r->sortingLayerName(), "Default");
  EXPECT_EQ(r->sortingLayerID(), 0);
  r->setSortingLayerName("Reels");
  EXPECT_EQ(r->sortingLayerName(), "Reels");
  EXPECT_EQ(r->sortingLayerID(), reels);
  r->setSortingLayerID(0);
  EXPECT_EQ(r->sortingLayerName(), "Default");
}

TEST_F(SortingLayersTest, AnUnknownLayerKeepsTheDefaultLayerWithAWarning) {
  SortingLayers::add("Reels");
  auto r = SceneObject::create("reel")->addComponent<Renderer>();
  // The renderer starts on another layer, so that the fallback below is a visible change and not
  // just the initial state.
  r->setSortingLayerName("Reels");
  LogCapture log;
  r->setSortingLayerName("Nope");
  EXPECT_EQ(r->sortingLayerName(), "Default");
  EXPECT_EQ(r->sortingLayerID(), 0);
  EXPECT_TRUE(log.contains("no sorting layer 'Nope'", LogLevel::Warning));
  EXPECT_TRUE(log.contains("'reel'", LogLevel::Warning)) << "the warning names the object";
  // It moves off the default layer again, so that the unknown id is tested from the same starting
  // point as the unknown name.
  r->setSortingLayerName("Reels");
  r->setSortingLayerID(12345);
  EXPECT_EQ(r->sortingLayerID(), 0);
  auto c = SceneObject::create("ui")->addComponent<Canvas>();
  c->setSortingLayerName("Nope");
  EXPECT_EQ(c->sortingLayerName(), "Default");
}

TEST_F(SortingLayersTest, AnAuthoredNameTakesEffectOnlyWhileItIsALayer) {
  // Scene files write the stored field directly, without the checking setter.
  auto r = SceneObject::create("r")->addComponent<Renderer>();
  const FieldDesc* f = Renderer::staticClass().findField("sortingLayerName");
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->is(kStored));
  EXPECT_FALSE(f->is(kPublic));
  *static_cast<std::string*>(f->address(r.get())) = "Later";
  // The stored text is "Later", but no such layer exists yet, so reading gives the default. Adding
  // the layer is enough to make the same text count, with no further write to the renderer.
  EXPECT_EQ(r->sortingLayerName(), "Default");
  const int32_t later = SortingLayers::add("Later");
  EXPECT_EQ(r->sortingLayerID(), later);
  EXPECT_EQ(r->sortingLayerName(), "Later");
}

}  // namespace
