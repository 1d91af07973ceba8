/*
 * Draws small scenes of sprites and checks single pixels, draw statistics and log lines. Most
 * tests place overlapping or neighbouring sprites, draw a frame and tell from the colour at a
 * point which one was drawn there. The later tests cover what must not be drawn: a program that
 * does not compile and a texture above the size limit, each logged once while the other sprites
 * still show. The size limit comes from an environment variable read when a drawing is made, so
 * those tests set it first and then build a new drawing.
 */
#include <cstdlib>

#include "DrawingFixture.h"
#include "platform/engine/Log.h"
#include "platform/render/gl/ShaderSource.h"

namespace {

// Allows two steps of an 8-bit channel, with half a step to spare for float rounding.
constexpr float kTol = 2.5f / 255.0f;

class SpriteDrawingTest : public DrawingFixture {};

TEST_F(SpriteDrawingTest, ASpriteIsDrawnAtItsProjectedPixelAndTheBackgroundElsewhere) {
  spriteAt({2, 1, 0}, {1, 0, 0, 1});
  frame();
  EXPECT_TRUE(colorNear(at({2, 1, 0}), Color(1, 0, 0, 1), kTol));
  // The sprite reaches 1 unit each way from (2, 1), so it ends at x = 3 and y = 2: this point is
  // inside and 3.3 is outside.
  EXPECT_TRUE(colorNear(at({2.8f, 1.8f, 0}), Color(1, 0, 0, 1), kTol)) << "inside the 2 x 2 sprite";
  EXPECT_TRUE(colorNear(at({3.3f, 1, 0}), kBackground, kTol)) << "right of the sprite";
  EXPECT_TRUE(colorNear(at({-2, -2, 0}), kBackground, kTol));
}

TEST_F(SpriteDrawingTest, SortingDecidesWhichOfTwoOverlappingSpritesShows) {
  // Added after the default layer, so it is drawn later. The fixture resets the layers, so the
  // name does not reach other tests.
  platform::render::SortingLayers::add("Front");
  struct Case {
    const char* what;
    int redOrder, greenOrder;
    const char* redLayer;
    Color expected;
  };
  // In the last row red's order of -5 would lose to green's 3 if the layer did not count first.
  const Case cases[] = {
      {"higher order in layer wins", 1, 0, "Default", {1, 0, 0, 1}},
      {"lower order loses", 0, 1, "Default", {0, 1, 0, 1}},
      {"a later layer wins over order", -5, 3, "Front", {1, 0, 0, 1}},
  };
  for (const Case& c : cases) {
    auto red = spriteAt({0, 0, 0}, {1, 0, 0, 1}, c.redOrder);
    red->setSortingLayerName(c.redLayer);
    auto green = spriteAt({0, 0, 0}, {0, 1, 0, 1}, c.greenOrder);
    frame();
    EXPECT_TRUE(colorNear(at({0, 0, 0}), c.expected, kTol)) << c.what;
    // Both must go before the next row, or they would still lie at the probed point.
    engine.destroyImmediate(red->sceneObject());
    engine.destroyImmediate(green->sceneObject());
  }
}

TEST_F(SpriteDrawingTest, DistanceSortsFartherFirstWithinTheSameOrder) {
  // The camera stands at z = -10, so the distances are 11 and 9. The farther one is made first
  // here, so creation order alone would give the same picture.
  spriteAt({0, 0, 1}, {1, 0, 0, 1});   // farther
  spriteAt({0, 0, -1}, {0, 1, 0, 1});  // nearer, drawn last
  frame();
  EXPECT_TRUE(colorNear(at({0, 0, 0}), Color(0, 1, 0, 1), kTol));
}

TEST_F(SpriteDrawingTest, TheMaterialsRenderQueueSortsAfterOrderAndBeforeDistance) {
  struct Case {
    const char* what;
    int redOrder, redQueue, greenQueue;
    float redZ, greenZ;  // the camera looks along +z from z = -10
    Color expected;
  };
  // Rows with equal z leave distance out, the next two set distance against the queue, and the
  // last sets order against it. In each row the expected winner is the one that the weaker rule
  // would have hidden, or the queue agrees with neither.
  const Case cases[] = {
      {"a later queue wins over creation order", 0, 3000, 2000, 0, 0, {1, 0, 0, 1}},
      {"an earlier queue loses though made last", 0, 2000, 3000, 0, 0, {0, 1, 0, 1}},
      {"a later queue wins though farther", 0, 3000, 2000, 1, -1, {1, 0, 0, 1}},
      {"an earlier queue loses though nearer", 0, 2000, 3000, -1, 1, {0, 1, 0, 1}},
      {"order wins over queue", 1, 2000, 3000, 0, 0, {1, 0, 0, 1}},
  };
  for (const Case& c : cases) {
    // Green is made after red, so it would show by creation order alone.
    auto red = spriteAt({0, 0, c.redZ}, {1, 0, 0, 1}, c.redOrder);
    auto green = spriteAt({0, 0, c.greenZ}, {0, 1, 0, 1});
    // Each sprite gets a material of its own, since a queue set on a shared one would apply to
    // both.
    red->setSharedMaterial(material("Sprites/Default"));
    red->sharedMaterials()[0]->setRenderQueue(c.redQueue);
    green->setSharedMaterial(material("Sprites/Default"));
    green->sharedMaterials()[0]->setRenderQueue(c.greenQueue);
    frame();
    EXPECT_TRUE(colorNear(at({0, 0, 0}), c.expected, kTol)) << c.what;
    engine.destroyImmediate(red->sceneObject());
    engine.destroyImmediate(green->sceneObject());
  }
}

TEST_F(SpriteDrawingTest, DisabledRenderersAndInactiveObjectsAreNotDrawn) {
  auto a = spriteAt({-2, 0, 0}, {1, 0, 0, 1});
  auto b = spriteAt({2, 0, 0}, {1, 0, 0, 1});
  // Two different switches: one turns off the renderer alone, the other its whole object.
  a->setEnabled(false);
  b->sceneObject()->setActive(false);
  frame();
  EXPECT_TRUE(colorNear(at({-2, 0, 0}), kBackground, kTol));
  EXPECT_TRUE(colorNear(at({2, 0, 0}), kBackground, kTol));
}

TEST_F(SpriteDrawingTest, SpritesWithTheSameMaterialAndTextureAreOneDrawCall) {
  // One texture for all eight: spriteAt() gives each sprite its own, which would break the batch,
  // so the sprite is replaced in the loop.
  auto tex = plain({1, 1, 1, 1});
  auto other = material("Sprites/Default");
  for (int i = 0; i < 8; ++i) {
    auto r = spriteAt({-4.0f + static_cast<float>(i), 0, 0}, {1, 1, 1, 1}, 0, 0.5f);
    r->sprite = sprite(tex, 0.5f);
    // The colours differ on purpose: a tint kept in the material would need a draw call for each
    // sprite.
    r->color = {static_cast<float>(i) / 8.0f, 1, 1, 1};  // colours ride on the vertices
  }
  frame();
  EXPECT_EQ(drawing->frames().renderer().stats().drawCalls, 1);
  EXPECT_EQ(drawing->frames().renderer().stats().renderers, 8);

  // Every other sprite with another material: each one breaks the run.
  int i = 0;
  // The counter moves only for roots that have a sprite renderer, as the test of `r` comes first
  // and the camera's object does not count. Sprites 1, 3, 5 and 7 get the other material, so no
  // two neighbours in drawing order can be joined and eight calls remain.
  for (const auto& root : engine.activeScene().roots())
    if (auto* r = root->getComponent<platform::render::SpriteRenderer>(); r && i++ % 2 == 1)
      r->setSharedMaterial(other);
  frame();
  EXPECT_EQ(drawing->frames().renderer().stats().drawCalls, 8);
}

TEST_F(SpriteDrawingTest, CameraClearFlagsAndViewport) {
  // The viewport is 32 x 64 pixels, so the view is still 10 units high but 5 wide. The sprite's 2
  // units take 12.8 pixels around x = 16, about 9.6 to 22.4, which leaves pixel 2 to the
  // background.
  camera->rect = {0, 0, 0.5f, 1};  // the left half
  spriteAt({0, 0, 0}, {1, 0, 0, 1});
  frame();
  // Half as wide a view: the sprite at the centre of the left half, the right half black.
  EXPECT_TRUE(colorNear(pixel(16, 32), Color(1, 0, 0, 1), kTol));
  EXPECT_TRUE(colorNear(pixel(2, 32), kBackground, kTol));
  EXPECT_TRUE(colorNear(pixel(48, 32), Color(0, 0, 0, 1), kTol)) << "no camera draws there";

  // A second camera drawing later over the whole screen without clearing keeps what is there.
  auto second = SceneObject::create("Second")->addComponent<platform::render::Camera>();
  second->transform()->setPosition({0, 0, -10});
  // A greater depth than the first camera's makes this one draw after it.
  second->depth = 1;
  second->clearFlags = platform::render::CameraClearFlags::Nothing;
  frame();
  // The second camera shows the sprite around x = 32, far from pixel 2, so the blue there can only
  // be what the first camera left.
  EXPECT_TRUE(colorNear(pixel(2, 32), kBackground, kTol));
}

TEST_F(SpriteDrawingTest, APerspectiveCameraSeesByItsFieldOfView) {
  camera->orthographic = false;
  // The height is 2 * 10 * tan(45°) = 20 units, or 3.2 pixels per unit.
  camera->fieldOfView = 90;  // at distance 10 the view is 20 units high
  spriteAt({0, 0, 0}, {1, 0, 0, 1}, 0, 2);
  frame();
  // 2 units of 20 at distance 10: 6.4 pixels around the centre.
  EXPECT_TRUE(colorNear(pixel(32, 32), Color(1, 0, 0, 1), kTol));
  // The sprite ends 3.2 pixels from the centre, at about 35.2, so 37 is outside it. The
  // orthographic view would have drawn it up to 38.4.
  EXPECT_TRUE(colorNear(pixel(32, 37), kBackground, kTol));
}

}  // namespace

namespace {

// A program whose fragment stage does not compile.
const platform::render::gl::ShaderSource kBroken{
    "Test/Broken",
    "void main() { gl_Position = u_viewProj * vec4(a_position, 1.0); }",
    "void main() { o_color = undefined_value; }",
    {5, 10, true}};

TEST_F(SpriteDrawingTest, AShaderThatDoesNotCompileIsLoggedOnceAndItsRendererSkipped) {
  // A static initialiser runs once per process, so repeating the test does not register the shader
  // and its source a second time.
  static const bool added = [] {
    platform::render::Shader::add("Test/Broken", {}, {"SOME_KEYWORD"});
    platform::render::gl::addShaderSource(kBroken);
    return true;
  }();
  ASSERT_TRUE(added);
  std::vector<std::string> errors;
  // The sink holds a reference to `errors`, so it has to be removed before that vector goes out of
  // scope. Other levels are ignored, so the count below is of errors alone.
  const int sink =
      platform::engine::Log::addSink([&](platform::engine::LogLevel level, std::string_view text) {
        if (level == platform::engine::LogLevel::Error) errors.emplace_back(text);
      });
  auto m = material("Test/Broken");
  // The enabled keyword must show up in the message, which tells the failing variant of the
  // program from others.
  m->enableKeyword("SOME_KEYWORD");
  meshAt({-2, 0, 0}, quad(2, 2), m);
  spriteAt({2, 0, 0}, {1, 0, 0, 1});
  frame();
  // The second frame meets the same broken program again and must add no second line.
  frame();
  platform::engine::Log::removeSink(sink);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("shader \"Test/Broken\" (keywords SOME_KEYWORD)"), std::string::npos)
      << errors[0];
  EXPECT_NE(errors[0].find("fragment stage does not compile"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("undefined_value"), std::string::npos) << "the driver's log";
  EXPECT_TRUE(colorNear(at({-2, 0, 0}), kBackground, kTol));
  EXPECT_TRUE(colorNear(at({2, 0, 0}), Color(1, 0, 0, 1), kTol)) << "the others are drawn";
}

}  // namespace

namespace {

// Sets an environment variable for the life of the guard.
class ScopedEnv {
 public:
  // The 1 replaces a value that is already set. The guard keeps the pointer and not a copy of the
  // name, so the name must outlive it; the tests pass literals.
  ScopedEnv(const char* name, const char* value) : name_(name) { setenv(name, value, 1); }
  ~ScopedEnv() { unsetenv(name_); }
  // A copy would unset the variable when it ended, while the first guard was still in use.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
};

class TextureLimitTest : public DrawingFixture {
 protected:
  // A new drawing, which reads the limit in force.
  void redraw() {
    // The old drawing is destroyed before the new one is built; assigning alone would build the
    // second while the first still existed. Call this after the variable is set, since a drawing
    // made earlier keeps its own limit.
    drawing.reset();
    drawing = std::make_unique<platform::render::gl::HeadlessDrawing>(engine, kSize, kSize);
  }
  platform::engine::LogCapture log;
};

TEST_F(TextureLimitTest, ATextureLargerThanTheDriverTakesIsLoggedOnceAndNotDrawnUntilItFits) {
  // Phones' drivers take far smaller textures than this one (the least a driver may take is 2048
  // pixels a side, more than a texture made here may have): the limit is lowered to 16.
  const ScopedEnv limit("SPINORA_MAX_TEXTURE_SIZE", "16");
  redraw();
  // Only the width is above 16; one side too large is enough to keep the texture from being drawn.
  auto big = plain({0, 1, 0, 1}, 32, 8);
  big->setName("Banner");
  auto r = spriteAt({-2, 0, 0}, {1, 1, 1, 1});
  r->sprite = sprite(big);
  spriteAt({2, 0, 0}, {1, 0, 0, 1});
  frame();
  // A second frame with the same pixels must not log again.
  frame();
  std::vector<std::string> errors = log.texts(platform::engine::LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u) << "logged once, not every frame";
  EXPECT_NE(errors[0].find("texture \"Banner\" of 32 x 8 pixels is larger than the driver takes "
                           "(16); it is not drawn"),
            std::string::npos)
      << errors[0];
  EXPECT_TRUE(colorNear(at({-2, 0, 0}), kBackground, kTol)) << "the texture is not drawn";
  EXPECT_TRUE(colorNear(at({2, 0, 0}), Color(1, 0, 0, 1), kTol)) << "the others are";

  // New pixels that fit are drawn, without another line; pixels too large again are logged again.
  big->setPixels(16, 4, plain({0, 1, 0, 1}, 16, 4)->pixels());
  // A new sprite is needed because its rectangle and scale were worked out from the old width of
  // 32.
  r->sprite = sprite(big);
  frame();
  EXPECT_TRUE(colorNear(at({-2, 0, 0}), Color(0, 1, 0, 1), kTol));
  EXPECT_EQ(log.texts(platform::engine::LogLevel::Error).size(), 1u);
  big->setPixels(8, 32, plain({0, 1, 0, 1}, 8, 32)->pixels());
  // Now the height is too large. At 0.5 units for 8 pixels the sprite would be 0.5 x 2 units and
  // would cover the probed point, so the background there shows that it was left out.
  r->sprite = sprite(big, 0.5f);
  frame();
  frame();
  errors = log.texts(platform::engine::LogLevel::Error);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[1].find("\"Banner\" of 8 x 32 pixels"), std::string::npos) << errors[1];
  EXPECT_TRUE(colorNear(at({-2, 0, 0}), kBackground, kTol));
}

TEST_F(TextureLimitTest, ALimitThatIsNotAWholeNumberAboveZeroIsNamedAndTheDriversHolds) {
  // No number, zero, a negative number, and a number followed by other characters.
  for (const char* value : {"many", "0", "-16", "16px"}) {
    SCOPED_TRACE(value);
    // The log lasts for the whole test, so it is cleared for each value to keep the count of one
    // warning exact.
    log.clear();
    // Lives for one round of the loop and is set before redraw(), which makes the drawing that
    // reads it.
    const ScopedEnv limit("SPINORA_MAX_TEXTURE_SIZE", value);
    redraw();
    auto r = spriteAt({-2, 0, 0}, {1, 1, 1, 1});
    r->sprite = sprite(plain({0, 1, 0, 1}, 32, 8));
    frame();
    const std::vector<std::string> warnings = log.texts(platform::engine::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(std::string("SPINORA_MAX_TEXTURE_SIZE \"") + value +
                               "\" is not a whole number of pixels above 0"),
              std::string::npos)
        << warnings[0];
    EXPECT_EQ(log.texts(platform::engine::LogLevel::Error).size(), 0u);
    // The texture is 32 pixels wide, so it would not be drawn if "16px" had been taken as 16.
    EXPECT_TRUE(colorNear(at({-2, 0, 0}), Color(0, 1, 0, 1), kTol));
    // Removed so that the next round cannot pass on this round's green sprite.
    engine.destroyImmediate(r->sceneObject());
  }
}

}  // namespace
