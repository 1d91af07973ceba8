/*
 * Puts objects into a scene, draws them without a window and reads pixels back. A test places
 * sprites or meshes with the helpers, calls frame() and then probes the result with at() or
 * pixel(). Both probes read the picture that the last frame() kept in `shot`, so a change to the
 * scene shows only after another frame(), and no probe may come before the first one. colorNear()
 * then compares a probe with the expected colour. Sorting layers and the screen size are shared
 * beyond one fixture, so they are put back when it ends.
 */
#pragma once
// Headless frames for drawing tests: an engine drawn at 64 x 64 pixels on the software rasteriser,
// a main orthographic camera at (0, 0, -10) that sees 10 x 10 world units around the origin over
// a blue background, and helpers for plain textures, sprites, meshes and pixel probes.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Screen.h"
#include "platform/render/Shader.h"
#include "platform/render/SortingLayers.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/gl/FrameDrawing.h"

class DrawingFixture : public ::testing::Test {
 protected:
  template <class T>
  using Ref = platform::engine::Ref<T>;
  using Color = platform::engine::Color;
  using Vector2 = platform::engine::Vector2;
  using Vector3 = platform::engine::Vector3;
  using Vector4 = platform::engine::Vector4;
  using SceneObject = platform::engine::SceneObject;
  using Material = platform::render::Material;
  using Texture2D = platform::render::Texture2D;
  using Sprite = platform::render::Sprite;

  static constexpr int kSize = 64;
  static constexpr Color kBackground{0, 0, 1, 1};

  // The layers are reset first, so that one test's added layers cannot change another's drawing
  // order. An orthographic size of 5 is half the view's height: 10 units on 64 pixels, or 6.4
  // pixels per unit.
  DrawingFixture() {
    platform::render::SortingLayers::reset();
    drawing = std::make_unique<platform::render::gl::HeadlessDrawing>(engine, kSize, kSize);
    auto camObj = SceneObject::create("Camera");
    camObj->transform().setPosition({0, 0, -10});
    camera = camObj->addComponent<platform::render::Camera>();
    camera->isMain = true;
    camera->orthographicSize = 5;
    camera->clearFlags = platform::render::CameraClearFlags::SolidColor;
    camera->backgroundColor = kBackground;
  }
  ~DrawingFixture() override {
    // The drawing goes first, while the engine it was built on still exists and before the shared
    // screen size and layers are put back.
    drawing.reset();
    platform::render::Screen::setSize(platform::render::Screen::kDefaultWidth,
                                      platform::render::Screen::kDefaultHeight);
    platform::render::SortingLayers::reset();
  }

  static Ref<Texture2D> plain(Color c, int w = 4, int h = 4) {
    auto t = platform::engine::make<Texture2D>(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) t->setPixel(x, y, c);
    return t;
  }
  // A sprite of the whole texture, `units` world units wide.
  static Ref<Sprite> sprite(const Ref<Texture2D>& t, float units = 2) {
    // The last argument is pixels per unit: a texture 4 pixels wide shown 2 units wide has 4 / 2 =
    // 2. The height follows from the same scale, so a 32 x 8 texture at 2 units is 0.5 units high.
    // The pivot (0.5, 0.5) centres the sprite on its object.
    return platform::engine::make<Sprite>(
        "sprite", t,
        platform::engine::Rect{0, 0, static_cast<float>(t->width()),
                               static_cast<float>(t->height())},
        Vector2{0.5f, 0.5f}, static_cast<float>(t->width()) / units);
  }
  // Makes a new texture and sprite on each call, so two results never share a texture unless a
  // test assigns one.
  Ref<platform::render::SpriteRenderer> spriteAt(Vector3 p, Color c, int order = 0,
                                                 float units = 2) {
    auto o = SceneObject::create("Sprite");
    o->transform().setPosition(p);
    auto r = o->addComponent<platform::render::SpriteRenderer>();
    r->sprite = sprite(plain(c), units);
    r->sortingOrder = order;
    return r;
  }
  // Makes a new material on each call, so changing one test object's material leaves the others
  // alone.
  static Ref<Material> material(const char* shader) {
    return platform::engine::make<Material>(platform::render::Shader::find(shader));
  }
  // A w x h quad (rows rows high) in the object's space, around its origin, with uv 0..1.
  static Ref<platform::render::Mesh> quad(float w, float h, int rows = 1) {
    auto m = platform::engine::make<platform::render::Mesh>();
    std::vector<Vector3> v;
    std::vector<Vector2> uv;
    std::vector<int32_t> t;
    // Each step adds a left and a right vertex, numbered 2i and 2i + 1, and from the second step
    // on two triangles join them to the pair below. For i = 1 these are (0, 2, 1) and (1, 2, 3).
    // `rows` must be at least 1, since it divides.
    for (int i = 0; i <= rows; ++i) {
      const float f = static_cast<float>(i) / static_cast<float>(rows);
      v.push_back({-w / 2, -h / 2 + h * f, 0});
      v.push_back({w / 2, -h / 2 + h * f, 0});
      uv.push_back({0, f});
      uv.push_back({1, f});
      if (i > 0) t.insert(t.end(), {2 * i - 2, 2 * i, 2 * i - 1, 2 * i - 1, 2 * i, 2 * i + 1});
    }
    m->setVertices(v);
    m->setUv(uv);
    m->setTriangles(t);
    m->recalculateBounds();
    return m;
  }
  Ref<platform::render::MeshRenderer> meshAt(Vector3 p, const Ref<platform::render::Mesh>& mesh,
                                             const Ref<Material>& m, int order = 0) {
    auto o = SceneObject::create("Mesh");
    o->transform().setPosition(p);
    o->addComponent<platform::render::MeshFilter>()->sharedMesh = mesh;
    auto r = o->addComponent<platform::render::MeshRenderer>();
    r->setSharedMaterial(m);
    r->sortingOrder = order;
    return r;
  }

  // Draws one frame and keeps it for probes.
  void frame() {
    // The tick comes before the capture, so the picture shows the scene as the test has just left
    // it.
    engine.tick();
    shot = drawing->capture();
  }
  // The colour at a world point (through the main camera).
  Color at(Vector3 world) const {
    // With the camera as set up here, (2, 1) falls at 32 + 12.8 = 44.8 and 32 + 6.4 = 38.4, so
    // pixel (44, 38) is read. Rounding down, where a plain cast would cut towards zero, keeps a
    // point just left of or below the screen from being read as pixel 0.
    const Vector3 s = camera->worldToScreenPoint(world);
    return pixel(static_cast<int>(std::floor(s.x)), static_cast<int>(std::floor(s.y)));
  }
  Color pixel(int x, int y) const { return shot->getPixel(x, y); }

  // Declared before the drawing, which is built on it, so the engine is made first and destroyed
  // last.
  platform::engine::Engine engine;
  std::unique_ptr<platform::render::gl::HeadlessDrawing> drawing;
  Ref<platform::render::Camera> camera;
  Ref<Texture2D> shot;
};

// Colours compared channel by channel (not alpha) within a tolerance.
inline ::testing::AssertionResult colorNear(platform::engine::Color a, platform::engine::Color e,
                                            float tolerance) {
  // The tolerance is inclusive and holds for each channel by itself; a NaN channel fails the
  // comparison.
  if (std::abs(a.r - e.r) <= tolerance && std::abs(a.g - e.g) <= tolerance &&
      std::abs(a.b - e.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "colour (" << a.r << ", " << a.g << ", " << a.b << "), expected (" << e.r << ", " << e.g
         << ", " << e.b << ")";
}
