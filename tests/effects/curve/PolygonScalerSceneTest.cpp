// Polygon hit tests and image scalers as a level authors them: scene files loaded from Lua, clicks
// heard by a Lua listener on a button, sizes read back from Lua.
#include "effects/EffectsScene.h"
#include "platform/engine/Pointer.h"

namespace {

using platform::engine::Pointer;
using platform::engine::Vector2;
using render_test::plainPng;
using render_test::text;

// A 200 x 200 button at (100, 100) on an overlay canvas whose outline is the triangle (0, 0),
// (200, 0), (0, 200) of its rectangle.
constexpr const char* kButtons = R"({"objects": [
  {"name": "Canvas", "rect": true, "components": [{"class": "Engine.Canvas"}], "children": [
    {"name": "Button", "rect": true, "transform": {"position": [100, 100, 0], "size": [200, 200]},
     "components": [
      {"class": "Engine.Image", "fields": {"sprite": {"asset": "Art/button.png"}}},
      {"class": "Engine.PolygonCollider2D", "fields": {"points": [[-100, -100], [100, -100],
                                                                  [-100, 100]]}},
      {"class": "UIPolygonRaycast"},
      {"class": "Engine.Button"}]}]}
]})";

class PolygonScene : public EffectsScene {
 protected:
  // Press and release fall into different frames, as the pointer holds one state and a release set
  // in the same frame would overwrite the press.
  void click(Vector2 at) {
    Pointer::of(engine).setPointer(at, true);
    frames(1);
    Pointer::of(engine).setPointer(at, false);
    frames(1);
  }
};

TEST_F(PolygonScene, AButtonHearsOnlyClicksInsideItsOutline) {
  loadScene({{"Art/button.png", plainPng(8, 8)}, {"Levels/buttons.json", text(kButtons)}},
            "Levels/buttons.json");
  // `clicks` is a global so that the listener, which outlives this script, and the C++ side
  // through global<int> see the same counter.
  run(R"(
    local button = Host.Engine.SceneObject.Find('Canvas/Button')
    local raycast = button:GetComponent(Host.UIPolygonRaycast)
    assert(raycast.myCollider ~= nil and raycast.rectTransform == button.transform)
    clicks = 0
    button:GetComponent(Host.Engine.Button).onClick:AddListener(function() clicks = clicks + 1 end)
  )");
  frames(1);
  struct Case {
    const char* what;
    Vector2 at;
    bool heard;
  };
  // The long side is x + y = 200: 300 misses, 80 hits, and (95, 95) with 190 hits with little to
  // spare. (250, 50) already fails on the rectangle, which ends at x = 200.
  const Case cases[] = {
      {"inside the rectangle, beyond the outline's long side", {150, 150}, false},
      {"inside the outline", {40, 40}, true},
      {"just inside the long side", {95, 95}, true},
      {"outside the rectangle", {250, 50}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The counter is not reset between cases, so each one compares with the count before its own
    // click.
    const int before = global<int>("clicks");
    click(c.at);
    EXPECT_EQ(global<int>("clicks") - before, c.heard ? 1 : 0);
  }
}

// Two canvases with a background each: 1280 x 720 under a 1024 x 1024 picture, 720 x 1280 under a
// 1024 x 512 one, and a third of the picture's own aspect.
std::string scalerCanvas(const std::string& name, int w, int h, const std::string& picture) {
  // Gives one JSON object with no comma after it; the caller puts the commas in between. Name and
  // picture go in unescaped, so they must hold no quote or backslash. The name is also the path by
  // which the check finds the background, as in 'Wide/Background'.
  return R"({"name": ")" + name + R"(", "rect": true, "transform": {"size": [)" +
         std::to_string(w) + ", " + std::to_string(h) + R"(]}, "components": [
    {"class": "Engine.Canvas", "fields": {"renderMode": "WorldSpace"}}], "children": [
    {"name": "Background", "rect": true, "components": [
      {"class": "Engine.Image", "fields": {"sprite": {"asset": ")" +
         picture + R"("}}}, {"class": "ImageScaler"}]}]})";
}

using ScalerScene = EffectsScene;

TEST_F(ScalerScene, ABackgroundCoversItsCanvasKeepingThePicturesAspect) {
  const std::string level = R"({"objects": [)" + scalerCanvas("Wide", 1280, 720, "Art/square.png") +
                            "," + scalerCanvas("Tall", 720, 1280, "Art/wide.png") + "," +
                            scalerCanvas("Same", 1000, 500, "Art/wide.png") + "]}";
  // The aspect comes from the picture, so the PNG sizes matter: 1 for the square one, 2 for the
  // wide one. The 720 x 1280 canvas has 0.56, below 2, so its height is taken and the width is
  // 1280 * 2 = 2560.
  loadScene({{"Art/square.png", plainPng(1024, 1024)},
             {"Art/wide.png", plainPng(1024, 512)},
             {"Levels/scaler.json", text(level)}},
            "Levels/scaler.json");
  frames(1);
  // Kept as text because the same check runs twice, before and after a canvas is resized.
  const char* check = R"(
    local E = Host.Engine
    for _, row in ipairs({
      {canvas = 'Wide', size = E.Vector2(1280, 1280)},  -- wider than the picture: as wide
      {canvas = 'Tall', size = E.Vector2(2560, 1280)},  -- narrower: as high
      {canvas = 'Same', size = E.Vector2(1000, 500)},   -- the same aspect: as wide
    }) do
      local rect = E.SceneObject.Find(row.canvas .. '/Background').transform
      assert(rect.sizeDelta == row.size, row.canvas .. ': ' .. tostring(rect.sizeDelta))
    end
  )";
  EXPECT_EQ(errorOf(check), "");
  // Later canvas sizes are not followed.
  run("Host.Engine.SceneObject.Find('Wide').transform.sizeDelta = Host.Engine.Vector2(10, 10)");
  // A frame has to pass before the second check, or a scaler that did follow its canvas would have
  // had no chance to show it.
  frames(1);
  EXPECT_EQ(errorOf(check), "");
}

}  // namespace
