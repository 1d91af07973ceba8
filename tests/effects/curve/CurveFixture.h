#pragma once
// A scene for curved-image tests: an engine, a board object carrying a CurveGroup, and helpers
// that make items (mesh holder, renderer, CurveItem), textures and sprites, and read what reached
// a renderer.
#include <gtest/gtest.h>

#include <string>

#include "effects/curve/CurveAlphaMask.h"
#include "effects/curve/CurveGroup.h"
#include "effects/curve/CurveItem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Mesh.h"
#include "platform/render/SortingLayers.h"
#include "platform/render/Texture.h"

class CurveFixture : public ::testing::Test {
 protected:
  template <class T>
  using Ref = platform::engine::Ref<T>;
  using SceneObject = platform::engine::SceneObject;
  using Vector2 = platform::engine::Vector2;
  using Vector3 = platform::engine::Vector3;
  using Vector4 = platform::engine::Vector4;
  using Rect = platform::engine::Rect;
  using Sprite = platform::render::Sprite;
  using Texture2D = platform::render::Texture2D;
  using MeshRenderer = platform::render::MeshRenderer;
  using Mesh = platform::render::Mesh;

  CurveFixture() {
    platform::render::SortingLayers::reset();
    curve = board->addComponent<CurveGroup>();
    curve->m_curveRadius = 20;
    curve->m_areaSize = {6, 4};
  }
  ~CurveFixture() override { platform::render::SortingLayers::reset(); }

  static Ref<SceneObject> object(const std::string& name, SceneObject* parent = nullptr,
                                 Vector3 local = {0, 0, 0}) {
    auto o = SceneObject::create(name);
    if (parent) o->transform().setParent(&parent->transform(), false);
    o->transform().setLocalPosition(local);
    return o;
  }
  // An object under `parent` with a mesh holder, a renderer and a CurveItem of `size`.
  static Ref<CurveItem> item(SceneObject& parent, Vector2 size = {1, 1},
                             const std::string& name = "Item") {
    auto o = object(name, &parent);
    o->addComponent<platform::render::MeshFilter>();
    o->addComponent<MeshRenderer>();
    auto i = o->addComponent<CurveItem>();
    i->m_size = size;
    return i;
  }
  static Ref<Sprite> sprite(int w, int h, Rect rect, const std::string& name = "art") {
    return platform::engine::make<Sprite>(name, platform::engine::make<Texture2D>(w, h), rect);
  }

  static MeshRenderer& rendererOf(const CurveItem& i) {
    return *i.sceneObject()->getComponent<MeshRenderer>();
  }
  static Mesh& meshOf(const CurveItem& i) {
    return *i.sceneObject()->getComponent<platform::render::MeshFilter>()->sharedMesh;
  }
  // A value that reached the item's renderer through its property block.
  static const platform::render::ShaderValue* drawn(const CurveItem& i, const char* name) {
    return rendererOf(i).propertyBlockValues().find(name);
  }
  static Vector4 drawnVector(const CurveItem& i, const char* name) {
    const auto* v = drawn(i, name);
    EXPECT_NE(v, nullptr) << name << " did not reach the renderer";
    return v ? v->vector : Vector4{};
  }

  platform::engine::Engine engine;
  Ref<SceneObject> board = object("Board");
  Ref<CurveGroup> curve;
};
