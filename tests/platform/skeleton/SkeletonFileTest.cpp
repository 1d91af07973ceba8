// Skeleton files from bundles: what a damaged file is refused with, caching, and scene files
// pointing at a skeleton.
#include <gmock/gmock.h>

#include <regex>

#include "SkeletonFixture.h"
#include "platform/engine/SceneLoader.h"
#include "platform/render/BundleAssetError.h"
#include "platform/render/MeshRenderer.h"

using namespace platform::engine;
using namespace platform::skeleton;
using ::testing::HasSubstr;

namespace {

// The fixture's skeleton with `from` replaced by `to` (which must be there once).
std::string edited(const std::string& from, const std::string& to) {
  // Works on a copy, so the cases do not affect each other.
  std::string s = skeleton_test::kSkeletonJson;
  const size_t at = s.find(from);
  // A text that is not found is reported without stopping, since ASSERT cannot be used in a
  // function that returns a value. The check below then skips the replacement, because replacing
  // at npos would throw.
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) s.replace(at, from.size(), to);
  return s;
}

// Loads the given skeleton text from a fresh bundle and returns the message it is refused with. An
// empty string means it was accepted, which fails the caller's check because no expected message
// is contained in it. An exception of another type is not caught and fails the test.
std::string refusal(const std::string& skeleton) {
  auto b = skeleton_test::bundle(skeleton);
  try {
    SkeletonDataAsset::load(*b, "Spine/hero.skeleton.json");
  } catch (const platform::render::BundleAssetError& e) {
    return e.what();
  }
  return "";
}

TEST(SkeletonFileTest, DamagedFilesAreRefusedNamingTheFileAndTheItem) {
  struct Case {
    const char* what;
    std::string file;
    const char* message;
  };
  // Each entry pairs a damaged file with the part of the message that locates the damage.
  // Positions count from 0 in file order: root is bone 0, body 1 and arm 2. So "arm" as the parent
  // of body exists but comes too late, while "hand" is not there at all; both are refused, since a
  // parent has to stand before its child. The duration of 0.1 s is too short because 'grinnow' has
  // a key at 0.25 s.
  const Case cases[] = {
      {"a parent that comes later",
       edited(R"({"name": "body", "parent": "root")", R"({"name": "body", "parent": "arm")"),
       R"(bone 1 ("body"): the parent "arm" does not come before it)"},
      {"a parent that does not exist", edited(R"("parent": "body")", R"("parent": "hand")"),
       R"(bone 2 ("arm"): the parent "hand")"},
      {"a slot on a missing bone",
       edited(R"("bone": "arm", "attachment")", R"("bone": "leg", "attachment")"),
       R"(slot 1 ("arm"): no bone "leg")"},
      {"an attachment on a missing region", edited(R"("region": "arm")", R"("region": "wing")"),
       R"(attachment 1 ("arm"): no region "wing" in the atlas pages)"},
      {"a negative key time",
       edited(R"({"time": 1, "angle": -90})", R"({"time": -0.5, "angle": -90})"),
       R"(animation 0 ("animation"): bone timeline 0 ("arm"): rotate key 1: a negative time)"},
      {"colour keys out of order",
       edited(R"({"time": 1, "color": [1, 0, 0, 1]})",
              R"({"time": 1, "color": [1, 0, 0, 1]}, {"time": 0.5, "color": [1, 0, 0, 1]})"),
       R"(slot timeline 0 ("body"): color key 2: keys out of order)"},
      {"translate keys going back",
       edited(R"({"time": 2, "x": 0, "y": 2})", R"({"time": 2, "x": 0, "y": 2}, {"time": 1.5})"),
       R"(animation 1 ("animation2"): bone timeline 0 ("body"): translate key 2: keys out of order)"},
      {"a timeline of a missing slot", edited(R"("slot": "arm")", R"("slot": "tail")"),
       R"(slot timeline 0 ("tail"): no slot "tail")"},
      {"a key naming a missing attachment",
       edited(R"({"time": 0, "name": "arm"})", R"({"time": 0, "name": "wing"})"),
       R"(attachment key 0: no attachment "wing")"},
      {"a missing atlas page", edited(R"("Art/hero2.png"])", R"("Art/gone.png"])"),
       R"(the atlas page "Art/gone.png" is not in the bundle)"},
      {"a duration before the last key", edited(R"("duration": 0.5)", R"("duration": 0.1)"),
       R"(animation 2 ("grinnow"): "duration" ends before its last key)"},
      {"an unknown key", edited(R"({"name": "root"})", R"({"name": "root", "length": 3})"),
       "bone 0 (\"root\")"},
      {"a name used twice", edited(R"({"name": "animation2",)", R"({"name": "animation",)"),
       R"(animation 1 ("animation"): the name is used twice)"},
      {"not JSON", "{\"bones\": [", "not valid JSON"},
  };
  // The description of the case goes with both checks, as the message alone would not tell which
  // edit was accepted or refused wrongly.
  for (const Case& c : cases) {
    const std::string got = refusal(c.file);
    EXPECT_THAT(got, HasSubstr(c.message)) << c.what;
    EXPECT_THAT(got, HasSubstr("Spine/hero.skeleton.json")) << c.what;
  }
}

TEST(SkeletonFileTest, LoadsOncePerBundleAndAMissingEntryIsNone) {
  auto b = skeleton_test::bundle();
  auto a = SkeletonDataAsset::load(*b, "Spine/hero.skeleton.json");
  ASSERT_TRUE(a);
  // The references are compared, not the contents: the second load has to return the very same
  // object.
  EXPECT_EQ(a, SkeletonDataAsset::load(*b, "Spine/hero.skeleton.json"));
  // An entry that is not in the bundle gives an empty reference, where a damaged one throws.
  EXPECT_FALSE(SkeletonDataAsset::load(*b, "Spine/villain.skeleton.json"));
  EXPECT_EQ(a->name(), "hero");
  // The names keep the order of the file, which is also the order of the animations in data().
  EXPECT_EQ(a->animationNames(), (std::vector<std::string>{"animation", "animation2", "grinnow"}));
  ASSERT_EQ(a->atlasAssets.size(), 1u);
  // This has to stop the test on failure, because the next line reads the second material.
  ASSERT_EQ(a->atlasAssets[0]->materials.size(), 2u) << "one material per page";
  EXPECT_EQ(a->atlasAssets[0]->materials[1]->mainTexture()->name(), "hero2");
  EXPECT_EQ(a->data()->animations[0].duration, 1.0f) << "the last key when the file gives none";
}

TEST(SkeletonFileTest, SceneFilesReachASkeletonByItsEntry) {
  Engine engine;
  auto b = skeleton_test::bundle();
  SceneResolvers r;
  // The resolver turns the "asset" path of a scene file into a load from the bundle. It holds its
  // own copy of `b` and ignores the class the field asks for, as skeletons are the only assets in
  // this scene.
  r.asset = [b](std::string_view path, const ClassDesc&) -> Ref<Object> {
    return SkeletonDataAsset::load(*b, std::string(path));
  };
  // The skeleton component is listed before the filter and the renderer it draws with, so the
  // loader has to cope with it coming first.
  auto roots = loadSceneText(R"({"objects": [{"name": "Hero", "components": [
      {"class": "Engine.SkeletonAnimation", "fields": {
         "skeletonDataAsset": {"asset": "Spine/hero.skeleton.json"},
         "startingAnimation": "animation2", "loop": false, "timeScale": 2}},
      {"class": "Engine.MeshFilter"}, {"class": "Engine.MeshRenderer"}]}]})",
                             "level.json", engine.activeScene(), r);
  auto* anim = roots.at(0)->getComponent<SkeletonAnimation>();
  ASSERT_NE(anim, nullptr);
  // A renderer added on behalf of the skeleton component, beside the one in the file, would make
  // this 2.
  EXPECT_EQ(roots[0]->getComponents(platform::render::MeshRenderer::staticClass()).size(), 1u)
      << "the renderer the file lists is the one drawn with";
  // The starting animation is already playing before the first tick, so loading the scene is
  // enough to initialize the component.
  ASSERT_TRUE(anim->valid());
  auto entry = anim->state().getCurrent(0);
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->animationName(), "animation2");
  EXPECT_FALSE(entry->loop);
  // With a time scale of 2, half a second moves the track by 1.0 s.
  engine.tick(0.5f);
  EXPECT_FLOAT_EQ(entry->trackTime, 1.0f);
  // Bone 1 is the body. At 1 s it is half way to the key at 2 s that raises it by 2, so it has
  // risen by 1; the rest of the expected 2 is its height at rest.
  EXPECT_NEAR(anim->skeleton().bones()[1].y, 2.0f, 1e-6f) << "half way up by 2";
}

}  // namespace
