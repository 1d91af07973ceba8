// What scripts reach of the drawing model through Host.Engine.
#include <gmock/gmock.h>

#include "platform/engine/Engine.h"
#include "platform/render/RenderTestSupport.h"
#include "platform/render/Screen.h"
#include "support/ScriptTest.h"

using namespace platform::engine;
using ::testing::HasSubstr;

namespace {

class RenderScriptTest : public ScriptTest {
 protected:
  // The screen size is static and outlives the engine, and one test here changes it. Restoring it
  // in the destructor also covers a test that ends early, so later tests find the default size.
  ~RenderScriptTest() override {
    platform::render::Screen::setSize(platform::render::Screen::kDefaultWidth,
                                      platform::render::Screen::kDefaultHeight);
  }
  Engine engine;
};

TEST_F(RenderScriptTest, MaterialsShadersAndBlocks) {
  // Properties can be named by string or by the id from PropertyToID, and a value set as an
  // integer can be read as a float. A texture's scale is kept in the vector named after it with
  // _ST, scale in x and y, offset in z and w. The copied material has its own values: setting 5 on
  // it leaves the source at 1. An unknown shader or an unset texture gives nil, not an error.
  run(R"lua(
    local E = Host.Engine
    assert(E.Shader.Find("Customer/Nope") == nil)
    local shader = E.Shader.Find("Customer/CurveItem")
    assert(shader.name == "Customer/CurveItem" and shader.renderQueue == 3000)
    local m = E.Material(shader)
    m.name = "default normal materail"
    m.renderQueue = 3000
    m:SetInt("_SrcBlend", 1)
    m:SetInt(E.Shader.PropertyToID("_DstBlend"), 10)
    assert(m:GetInt("_SrcBlend") == 1 and m:GetFloat("_DstBlend") == 10)
    m:EnableKeyword("HAS_ALPHAMASK")
    assert(m:IsKeywordEnabled("HAS_ALPHAMASK"))
    m:DisableKeyword("HAS_ALPHAMASK")
    assert(not m:IsKeywordEnabled("HAS_ALPHAMASK"))
    m.color = E.Color(1, 0, 0, 0.5)
    assert(m:GetColor("_Color") == E.Color(1, 0, 0, 0.5))
    m:SetTextureScale("_AlphaMask", E.Vector2(0.5, 0.25))
    assert(m:GetVector("_AlphaMask_ST") == E.Vector4(0.5, 0.25, 0, 0))
    assert(m:GetTexture("_MainTex") == nil and m.mainTexture == nil)
    local copy = E.Material(m)
    copy:SetInt("_SrcBlend", 5)
    assert(m:GetInt("_SrcBlend") == 1 and copy.name == m.name)
    assert(m:HasProperty("_AlphaArea") and not m:HasProperty("_Nope"))

    local block = E.MaterialPropertyBlock()
    assert(block.isEmpty)
    block:SetVector("_Center", E.Vector4(0, 1, 20, 1))
    block:SetTexture("_MainTex", E.Texture2D(4, 4))
    assert(not block.isEmpty and block:GetTexture("_MainTex").width == 4)
    block:Clear()
    assert(block.isEmpty)
  )lua");
  // Find gives nil for an unknown shader, and passing that straight on has to fail here with a
  // clear message.
  EXPECT_THAT(errorOf("Host.Engine.Material(nil)"), HasSubstr("no shader"));
  // A boolean is neither a property name nor an id, so no form of GetFloat takes it, and the error
  // has to name the function.
  EXPECT_THAT(errorOf("Host.Engine.Material(Host.Engine.Shader.Find('UI/Default')):GetFloat(true)"),
              HasSubstr("GetFloat"));
}

TEST_F(RenderScriptTest, RenderersMeshesAndImages) {
  // Lua tables are assigned starting at 1, but the lists read back count from 0, so vertices[3] is
  // the fourth vertex. Reading renderer.material makes a copy once and returns that same copy
  // afterwards; the shared material was never named, so the copy's name is the bare suffix. The
  // sprite takes 32 of 64 pixels across and all 32 down, hence a uvRect of 0.5 x 1. A colour is
  // changed by reading it, editing it and assigning it back.
  run(R"lua(
    local E = Host.Engine
    local go = E.SceneObject("item")
    local filter = go:AddComponent(E.MeshFilter)
    local renderer = go:AddComponent(E.MeshRenderer)
    local mesh = E.Mesh()
    mesh.vertices = {E.Vector3(-1, -2, 0), E.Vector3(1, -2, 0), E.Vector3(-1, 2, 0), E.Vector3(1, 2, 0)}
    mesh.triangles = {0, 2, 1, 1, 2, 3}
    mesh:RecalculateBounds()
    assert(mesh.vertexCount == 4 and mesh.vertices[3] == E.Vector3(1, 2, 0))
    assert(mesh.bounds.size == E.Vector3(2, 4, 0))
    filter.mesh = mesh
    assert(filter.sharedMesh == mesh)
    renderer.sharedMaterial = E.Material(E.Shader.Find("Customer/CurveItem"))
    renderer.sortingOrder = 3
    local own = renderer.material
    assert(own.name == " (Instance)" and renderer.material == own)
    local block = E.MaterialPropertyBlock()
    block:SetColor("_Color", E.Color.white)
    renderer:SetPropertyBlock(block)
    local read = E.MaterialPropertyBlock()
    renderer:GetPropertyBlock(read)
    assert(read:GetColor("_Color") == E.Color.white)
    renderer.enabled = false
    assert(not renderer.enabled)

    local ui = E.SceneObject("coin")
    local image = ui:AddComponent(E.Image)
    assert(image.mainTexture == nil and image.color == E.Color.white)
    local tex = E.Texture2D(64, 32)
    tex.name = "coins"
    image.sprite = E.Sprite.Create(tex, E.Rect(0, 0, 32, 32), E.Vector2(0.5, 0.5))
    assert(image.mainTexture == tex and image.sprite.uvRect == E.Rect(0, 0, 0.5, 1))
    assert(image.sprite.pixelsPerUnit == 100 and image.sprite.name == "coins")
    assert(image.material.shader.name == "UI/Default")
    local c = image.color
    c.a = 0.5
    image.color = c
    assert(image.color.a == 0.5)
    local label = ui:AddComponent(E.RichTextUI)
    label.text = "WIN"
    label.alpha = 0.25
    assert(label.color == E.Color(1, 1, 1, 0.25))
  )lua");
  // Two indices do not make a triangle, so the assignment itself must raise the error.
  EXPECT_THAT(errorOf("Host.Engine.Mesh().triangles = {0, 1}"), HasSubstr("multiple of 3"));
}

TEST_F(RenderScriptTest, CamerasAudioAndBundleAssets) {
  // A screen twice as wide as high keeps the camera numbers below whole. It is set before the
  // script creates the camera.
  platform::render::Screen::setSize(1000, 500);
  // The bundle is a global, so both the script and the errorOf call at the end can use it. The
  // JSON beside the picture shares its path up to the extension and cuts one sprite, gold, out of
  // it.
  env.globals().set(
      "bundle",
      render_test::bundleOf(
          {{"Art/coins.png", render_test::plainPng(128, 64)},
           {"Art/coins.sprites.json",
            render_test::text(R"({"sprites": [{"name": "gold", "rect": [0, 0, 64, 32]}]})")}}));
  // The view reaches 5 units up and, at 1000 x 500, 10 units across from the camera at (2, 1). So
  // (12, 6) falls on the corner (1000, 500), and screen point (0, 0) goes back to (-8, -4). The
  // third value is the distance from the camera, 0 - (-10) = 10. A volume of 3 is clamped to 1.
  // The sprite and the loader must give the same texture object, and a path that is not in the
  // bundle loads as nil.
  run(R"lua(
    local E = Host.Engine
    local cam = E.SceneObject("Main Camera"):AddComponent(E.Camera)
    cam.isMain = true
    cam.transform.position = E.Vector3(2, 1, -10)
    assert(E.Camera.main == cam and cam.pixelWidth == 1000 and cam.pixelHeight == 500)
    assert(cam:WorldToScreenPoint(E.Vector3(12, 6, 0)) == E.Vector3(1000, 500, 10))
    assert(cam:WorldToViewportPoint(E.Vector3(2, 1, 0)) == E.Vector3(0.5, 0.5, 10))
    assert(cam:ScreenToWorldPoint(E.Vector3(0, 0, 10)) == E.Vector3(-8, -4, 0))

    local source = E.SceneObject("music"):AddComponent(E.AudioSource)
    assert(source.volume == 1 and source.clip == nil and not source.isPlaying)
    source.volume = 3
    assert(source.volume == 1)
    source.clip = E.AudioClip("spin", 2)
    source:Play()
    assert(source.isPlaying)
    source:Stop()
    assert(not source.isPlaying)

    local sprites = E.SpriteAtlas.LoadSprites(bundle, "Art/coins.png")
    assert(sprites.Count == 1 and sprites[0].name == "gold")
    assert(E.SpriteAtlas.GetSprite(bundle, "Art/coins.png", "gold") == sprites[0])
    local tex = E.TextureLoader.Load(bundle, "Art/coins.png")
    assert(tex.width == 128 and tex.height == 64 and sprites[0].texture == tex)
    assert(E.TextureLoader.Load(bundle, "Art/none.png") == nil)
  )lua");
  // A missing sprite raises an error that names it, whereas a missing texture above only gives
  // nil.
  EXPECT_THAT(errorOf("Host.Engine.SpriteAtlas.GetSprite(bundle, 'Art/coins.png', 'silver')"),
              HasSubstr("no sprite named \"silver\""));
}

}  // namespace
