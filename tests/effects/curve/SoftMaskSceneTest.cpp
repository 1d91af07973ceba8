// Soft masks as a level authors them: a scene file loaded from Lua, the masks moved, resized and
// swapped from Lua between frames, and what reached the materials read back from Lua.
#include "effects/EffectsScene.h"

namespace {

using render_test::plainPng;
using render_test::text;

// A UI panel masked by a 200 x 100 graphic at the canvas's centre, and a sprite at (1, 0) scaled
// by 2 whose mask sprite (4 x 2 units at (3, 1)) is not set in the file.
constexpr const char* kLevel = R"({"objects": [
  {"name": "Canvas", "rect": true, "components": [{"class": "Engine.Canvas"}], "children": [
    {"name": "Mask", "rect": true, "transform": {"size": [200, 100]}, "components": [
      {"class": "Engine.Image", "id": 1, "fields": {"sprite": {"asset": "Art/mask.png"}}}]},
    {"name": "Panel", "rect": true, "transform": {"size": [300, 300]}, "components": [
      {"class": "Engine.Image", "fields": {"sprite": {"asset": "Art/panel.png"}}},
      {"class": "UISoftMasked", "fields": {"m_maskGraphic": {"ref": 1}}}]}]},
  {"name": "Sprite", "transform": {"position": [1, 0, 0], "scale": [2, 2, 1]}, "components": [
    {"class": "Engine.SpriteRenderer", "fields": {"sprite": {"asset": "Art/art.png"}}},
    {"class": "SpriteSoftMasked", "fields": {
      "m_stencilRef": 3, "m_stencilComp": 3, "m_stencilOp": 2}}]},
  {"name": "MaskSprite", "transform": {"position": [3, 1, 0]}, "components": [
    {"class": "Engine.SpriteRenderer", "fields": {"sprite": {"asset": "Art/masksprite.png"}}}]}
]})";

// Run after the scene is loaded, since the lookups need its objects. The names are globals so that
// the later scripts of a test can use them. `near` compares x and y to within 1e-6. `usable` goes
// first and turns down NaN, the one value unequal to itself, and both infinities, which a division
// by a zero extent would bring, so that the message names the axis and the value.
constexpr const char* kHelpers = R"(
  E = Host.Engine
  V2, V3 = E.Vector2, E.Vector3
  find = E.SceneObject.Find
  panel = find('Canvas/Panel'):GetComponent(Host.UISoftMasked)
  maskImage = find('Canvas/Mask'):GetComponent(E.Image)
  maskRect = find('Canvas/Mask').transform
  sprite = find('Sprite'):GetComponent(Host.SpriteSoftMasked)
  ownSprite = find('Sprite'):GetComponent(E.SpriteRenderer)
  maskSprite = find('MaskSprite'):GetComponent(E.SpriteRenderer)

  function usable(v) return v == v and math.abs(v) ~= math.huge end
  function near(got, want, what)
    for _, axis in ipairs({'x', 'y'}) do
      assert(usable(got[axis]), what .. '.' .. axis .. ' = ' .. tostring(got[axis]))
      assert(math.abs(got[axis] - want[axis]) < 1e-6,
             string.format('%s.%s = %.7f, want %.7f', what, axis, got[axis], want[axis]))
    end
  end
  -- The mapping `m` reached the material as the "_AlphaMask" scale and offset.
  function mapped(material, scale, offset)
    near(material:GetTextureScale('_AlphaMask'), scale, '_AlphaMask scale')
    near(material:GetTextureOffset('_AlphaMask'), offset, '_AlphaMask offset')
  end
)";

class SoftMaskScene : public EffectsScene {
 protected:
  void load() {
    // The picture sizes carry into the expected numbers: 400 x 200 pixels make the mask sprite 4 x
    // 2 units, so 100 pixels are one unit.
    loadScene({{"Art/mask.png", plainPng(64, 32)},
               {"Art/panel.png", plainPng(8, 8)},
               {"Art/art.png", plainPng(50, 50)},
               {"Art/masksprite.png", plainPng(400, 200)},
               {"Levels/masks.json", text(kLevel)}},
              "Levels/masks.json");
    run(kHelpers);
  }
};

TEST_F(SoftMaskScene, TheUiMaskRectangleIsLaidOverTheMaskTexture) {
  load();
  // The mapping takes a canvas point to 0..1 across the mask rectangle: the scale is 1 / size and
  // the offset -(low corner) / size. For 'resized' the low corner is (-100 - 200, 25 - 25) =
  // (-300, 0), so the scale is (1 / 400, 1 / 50) = (0.0025, 0.02) and the offset (300 / 400, 0) =
  // (0.75, 0). An axis without extent cannot be divided by; it gets scale 0 and offset -1, which
  // sends each point to -1, outside 0..1.
  run(R"(
    -- A mask at `at` of `size`: its rectangle in the canvas, and the mapping that follows.
    local function mask(what, at, size, rect, scale, offset)
      return {
        what = what,
        set = function()
          maskRect.localPosition = at
          maskRect.sizeDelta = size
        end,
        check = function()
          local r = panel:GetCanvasRect()
          assert(r.x == rect[1] and r.y == rect[2] and r.width == rect[3] and r.height == rect[4],
                 'canvas rect ' .. tostring(r))
          near(panel.maskScale, V2(scale[1], scale[2]), 'maskScale')
          near(panel.maskOffset, V2(offset[1], offset[2]), 'maskOffset')
          mapped(panel.mat, panel.maskScale, panel.maskOffset)
          assert(panel.mat:GetTexture('_AlphaMask') == maskImage.mainTexture, 'mask texture')
        end,
      }
    end
    cases = {
      mask('at the centre', V3(0, 0, 0), V2(200, 100), {-100, -50, 200, 100}, {0.005, 0.01},
           {0.5, 0.5}),
      mask('moved', V3(100, 50, 0), V2(200, 100), {0, 0, 200, 100}, {0.005, 0.01}, {0, 0}),
      mask('resized', V3(-100, 25, 0), V2(400, 50), {-300, 0, 400, 50}, {0.0025, 0.02},
           {0.75, 0}),
      -- No extent on an axis: every point lies outside the mask on it.
      mask('zero width', V3(10, 0, 0), V2(0, 100), {10, -50, 0, 100}, {0, 0.01}, {-1, 0.5}),
      mask('zero height', V3(0, 0, 0), V2(200, 0), {-100, 0, 200, 0}, {0.005, 0}, {0.5, -1}),
      mask('zero size', V3(0, 0, 0), V2(0, 0), {0, 0, 0, 0}, {0, 0}, {-1, -1}),
      mask('back to a rectangle', V3(0, 0, 0), V2(200, 100), {-100, -50, 200, 100},
           {0.005, 0.01}, {0.5, 0.5}),
      {
        what = 'a new mask picture is followed',
        set = function() maskImage.sprite = ownSprite.sprite end,
        check = function()
          assert(panel.mat:GetTexture('_AlphaMask') == ownSprite.sprite.texture, 'mask texture')
        end,
      },
    }
  )");
  // The cases share one scene and each starts from what the one before left. The rectangle after
  // the zero sizes therefore shows that the mapping recovers from them.
  runCases("cases");
}

TEST_F(SoftMaskScene, TheSpriteMaskWritesNothingUntilItsMaskIsSet) {
  load();
  // The file sets the stencil fields to 3, 3 and 2, yet the first case must still read 0, 8 and 0:
  // without a mask even these stay unwritten. Once it is set, the mask box is taken into the
  // sprite's space by its position and scale: (5 - 1) / 2 = 2 and (2 - 0) / 2 = 1, so the
  // mapping's scale is 1 / 2 = 0.5 and 1 / 1 = 1. Squeezing x gives 0 and -1 on that axis and
  // leaves y at 1 and 0.
  run(R"(
    cases = {
      {
        what = 'm_mask unset: the material keeps the shader defaults',
        frames = 2,
        check = function()
          local m = sprite.m_material
          assert(m ~= nil and m.shader.name == 'Customer/SpriteSoftMasked', 'material')
          assert(ownSprite.sharedMaterial == m, 'the renderer draws with it')
          assert(m:GetInt('_Stencil') == 0 and m:GetInt('_StencilComp') == 8, 'stencil')
          assert(m:GetInt('_StencilOp') == 0, 'stencil op')
          assert(m:GetInt('_SrcBlend') == 1 and m:GetInt('_DstBlend') == 10, 'blend')
          assert(m:GetTexture('_AlphaMask') == nil and m.mainTexture == nil, 'textures')
        end,
      },
      {
        what = 'm_mask set: the next frame writes everything',
        set = function() sprite.m_mask = maskSprite end,
        check = function()
          local m = sprite.m_material
          assert(m:GetInt('_Stencil') == 3 and m:GetInt('_StencilComp') == 3, 'stencil')
          assert(m:GetInt('_StencilOp') == 2, 'stencil op')
          assert(m:GetInt('_SrcBlend') == 1 and m:GetInt('_DstBlend') == 10, 'Normal blend')
          assert(m:GetTexture('_AlphaMask') == maskSprite.sprite.texture, 'mask texture')
          assert(m.mainTexture == ownSprite.sprite.texture, 'own texture')
          -- The mask box (1, 0)..(5, 2) is (0, 0)..(2, 1) in the sprite's own space.
          mapped(m, V2(0.5, 1), V2(0, 0))
        end,
      },
      {
        what = 'a mask squeezed to no width hides the sprite',
        set = function() maskSprite.transform.localScale = V3(0, 1, 1) end,
        check = function() mapped(sprite.m_material, V2(0, 1), V2(-1, 0)) end,
      },
      {
        what = 'and unsqueezed shows it again',
        set = function() maskSprite.transform.localScale = V3(1, 1, 1) end,
        check = function() mapped(sprite.m_material, V2(0.5, 1), V2(0, 0)) end,
      },
    }
  )");
  // Order matters here: the second case sets the mask that the two after it squeeze and restore.
  runCases("cases");
}

TEST_F(SoftMaskScene, BlendFactorsOfBothMasksFollowTheirOptionEveryFrame) {
  load();
  // The sprite's mask is set first, or its material would get no blend factors. The 42 put in
  // before each frame is a factor no option gives, so it survives only where nothing is written.
  // That happens for option 2, where the destination factor 1 is also left over from 'Addictive';
  // the last case must therefore stay behind that one. `Host.BlendOption[name] or name` passes the
  // 2 on as a plain number, as the enumeration has no such entry.
  run(R"(
    sprite.m_mask = maskSprite
    local function blend(name, ui, spriteFactors)
      local option = Host.BlendOption[name] or name
      return {
        what = tostring(name),
        set = function()
          panel.blendOption = option
          sprite.m_blendOption = option
          -- What is not rewritten this frame shows.
          panel.mat:SetInt('_SrcBlend', 42)
          sprite.m_material:SetInt('_SrcBlend', 42)
        end,
        check = function()
          local u, s = panel.mat, sprite.m_material
          assert(u:GetInt('_SrcBlend') == ui[1] and u:GetInt('_DstBlend') == ui[2],
                 'UI ' .. u:GetInt('_SrcBlend') .. ' / ' .. u:GetInt('_DstBlend'))
          assert(s:GetInt('_SrcBlend') == spriteFactors[1] and
                 s:GetInt('_DstBlend') == spriteFactors[2],
                 'sprite ' .. s:GetInt('_SrcBlend') .. ' / ' .. s:GetInt('_DstBlend'))
        end,
      }
    end
    cases = {
      blend('Lighten', {5, 1}, {2, 1}),  -- like Addictive on UI, destination colour on sprites
      blend('Normal', {5, 10}, {1, 10}),
      blend('Addictive', {5, 1}, {1, 1}),
      blend(2, {42, 1}, {42, 1}),  -- outside the enumeration: nothing is written
    }
  )");
  // Without this frame the first `set` would call SetInt on materials that are not there yet.
  frames(1);  // the materials are made at start
  runCases("cases");
}

}  // namespace
