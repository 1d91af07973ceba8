// Curved particles as a level authors them and scripts read them: a scene file loaded from Lua,
// particle systems below a curve group, each with its own blend option.
#include "effects/EffectsScene.h"

namespace {

using render_test::plainPng;
using render_test::text;

// Returns the JSON of one child object; the caller joins several with commas. `blend` is the
// enumeration's name as text. Neither emission nor playback is switched on, since the material is
// built at start without them. The local position (3, 4, 5) must not show up in the centre, which
// comes from the group alone.
std::string particles(const std::string& name, const std::string& blend) {
  return R"({"name": ")" + name + R"(", "transform": {"position": [3, 4, 5]}, "components": [
      {"class": "Engine.ParticleSystem", "fields": {"playOnAwake": false, "rateOverTime": 0}},
      {"class": "Engine.ParticleSystemRenderer"},
      {"class": "CurveParticle", "fields": {"blendOption": ")" +
         blend + R"(", "m_color": [1, 0.5, 0, 1], "m_sprite": {"asset": "Art/spark.png"}}}]})";
}

// A group at (5, 2, 0) with radius 10.
const std::string kLevel = R"({"objects": [{
  "name": "Board", "transform": {"position": [5, 2, 0]},
  "components": [{"class": "CurveGroup", "fields": {"m_curveRadius": 10, "m_areaSize": [8, 6]}}],
  "children": [)" + particles("Normal", "Normal") +
                           "," + particles("Addictive", "Addictive") + "," +
                           particles("Lighten", "Lighten") + "]}]}";

using CurveParticleScene = EffectsScene;

TEST_F(CurveParticleScene, EachSystemGetsTheCurveMaterialWithCentreTintAndBlendFactors) {
  // The picture's path has to match the asset named in the children's m_sprite, and the second
  // argument the level's path in the bundle.
  loadScene({{"Art/spark.png", plainPng(8, 8)}, {"Levels/curve.json", text(kLevel)}},
            "Levels/curve.json");
  // The components build at start, so the materials exist only after a frame has run.
  frames(1);
  // The centre (0, 2, 10, 0) takes y from the board, adds the radius to its z and leaves out its x
  // of 5. For the value outside the enumeration, 42 is planted as the source factor: it must
  // survive the rebuild, and the target factor must still be the 10 of the first build.
  run(R"(
    local E = Host.Engine
    rows = {
      {name = 'Normal', src = 5, dst = 10},
      {name = 'Addictive', src = 5, dst = 1},  -- source alpha, one: unlike the images' one, one
      {name = 'Lighten', src = 2, dst = 1},
    }
    for _, row in ipairs(rows) do
      local o = E.SceneObject.Find('Board/' .. row.name)
      local c = o:GetComponent(Host.CurveParticle)
      local m = c.m_material
      local where = row.name .. ': '
      assert(m ~= nil, where .. 'no material')
      assert(m.shader.name == 'Customer/CurveParticle', where .. m.shader.name)
      assert(o:GetComponent(E.ParticleSystemRenderer).sharedMaterial == m, where .. 'renderer')
      assert(m:GetVector('_Center') == E.Vector4(0, 2, 10, 0), where .. tostring(m:GetVector('_Center')))
      assert(m:GetColor('_TintColor') == E.Color(1, 0.5, 0, 1), where .. 'tint')
      assert(m:GetFloat('_AreaWidth') == 8 and m:GetFloat('_AreaHeight') == 6, where .. 'area')
      assert(m:GetTexture('_MainTex') == c.m_sprite.texture, where .. 'texture')
      assert(m:GetInt('_BlendOption') == 0, where .. '_BlendOption')
      assert(m:GetInt('_SrcBlend') == row.src, where .. '_SrcBlend ' .. m:GetInt('_SrcBlend'))
      assert(m:GetInt('_DstBlend') == row.dst, where .. '_DstBlend ' .. m:GetInt('_DstBlend'))
    end

    -- A value outside the enumeration, rebuilt by a script: no blend value is written.
    local c = E.SceneObject.Find('Board/Normal'):GetComponent(Host.CurveParticle)
    c.blendOption = 2
    c.m_material:SetInt('_SrcBlend', 42)
    c:Build()
    assert(c.m_material:GetInt('_SrcBlend') == 42 and c.m_material:GetInt('_DstBlend') == 10)
  )");

  // A script that animates the tint sees it reach the material in the next frame; the centre is
  // not followed when the group moves.
  run(R"(
    local E = Host.Engine
    lighten = E.SceneObject.Find('Board/Lighten'):GetComponent(Host.CurveParticle)
    lighten.m_color = E.Color(0, 0, 1, 0.25)
    E.SceneObject.Find('Board').transform.position = E.Vector3(0, 7, 1)
  )");
  // Had the centre been worked out again for the board at (0, 7, 1), it would read (0, 7, 11, 0)
  // after this frame. The tint alone is carried over.
  frames(1);
  // `lighten` was made a global by the previous chunk, so this one can use it again. errorOf hands
  // the script's error back as text, which puts the failed assertion into the test's report.
  EXPECT_EQ(errorOf(R"(
    local m = lighten.m_material
    assert(m:GetColor('_TintColor') == Host.Engine.Color(0, 0, 1, 0.25), 'tint')
    assert(m:GetVector('_Center') == Host.Engine.Vector4(0, 2, 10, 0), 'centre')
  )"),
            "");
}

}  // namespace
