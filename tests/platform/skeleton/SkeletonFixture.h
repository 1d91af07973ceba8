#pragma once
// A small skeleton for the runtime's tests: two atlas pages, three bones, two slots and the three
// animations the celebration effects play.
//
//   bones   root (0, 0); body on root at (0, 1); arm on body at (1, 0), rotated 90 degrees
//   slots   body (region "body" on page 1: a 2 x 2 quad centred on the bone)
//           arm  (region "arm" on page 2: a 2 x 1 quad centred at (1, 0) in the arm's space)
//   "animation"   1 s: the arm turns from +0 to -90 degrees, the body fades from white to red,
//                 the event "hit" ("boom") at 0.5 s
//   "animation2"  2 s: the body moves up by 2
//   "grinnow"     0.5 s: stepped: the arm hides at 0.25 s, the body doubles its scale at 0.25 s
#include <gtest/gtest.h>

#include <string>

#include "platform/assets/Bundle.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/RenderTestSupport.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/skeleton/SkeletonDataAsset.h"

namespace skeleton_test {

inline const char* kSkeletonJson = R"({
  "atlases": [{"name": "hero", "pages": ["Art/hero.png", "Art/hero2.png"]}],
  "bones": [
    {"name": "root"},
    {"name": "body", "parent": "root", "x": 0, "y": 1},
    {"name": "arm", "parent": "body", "x": 1, "y": 0, "rotation": 90}
  ],
  "slots": [
    {"name": "body", "bone": "body", "attachment": "body"},
    {"name": "arm", "bone": "arm", "attachment": "arm", "color": [1, 1, 1, 0.5]}
  ],
  "attachments": [
    {"name": "body", "region": "body", "width": 2, "height": 2},
    {"name": "arm", "region": "arm", "x": 1, "width": 2, "height": 1}
  ],
  "animations": [
    {"name": "animation",
     "bones": [{"bone": "arm", "rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": -90}]}],
     "slots": [{"slot": "body", "color": [{"time": 0, "color": [1, 1, 1, 1]},
                                          {"time": 1, "color": [1, 0, 0, 1]}]}],
     "events": [{"time": 0.5, "name": "hit", "text": "boom"}]},
    {"name": "animation2",
     "bones": [{"bone": "body", "translate": [{"time": 0, "x": 0, "y": 0},
                                              {"time": 2, "x": 0, "y": 2}]}]},
    {"name": "grinnow",
     "bones": [{"bone": "body", "scale": [{"time": 0, "x": 1, "y": 1, "curve": "stepped"},
                                          {"time": 0.25, "x": 2, "y": 2}]}],
     "slots": [{"slot": "arm", "attachment": [{"time": 0, "name": "arm"},
                                              {"time": 0.25, "name": null}]}],
     "duration": 0.5}
  ]
})";

// Page 1 is white, page 2 red (or `page2`); "body" is the left half of page 1, "arm" the top half
// of page 2.
inline platform::engine::Ref<platform::assets::Bundle> bundle(
    const std::string& skeleton = kSkeletonJson, render_test::Rgba page2 = {255, 0, 0, 255}) {
  using namespace render_test;
  return bundleOf(
      {{"Art/hero.png", plainPng(64, 32)},
       {"Art/hero.sprites.json",
        text(R"({"sprites": [{"name": "body", "rect": [0, 0, 32, 32]}]})")},
       {"Art/hero2.png", plainPng(16, 16, page2)},
       {"Art/hero2.sprites.json", text(R"({"sprites": [{"name": "arm", "rect": [0, 8, 16, 8]}]})")},
       {"Spine/hero.skeleton.json", text(skeleton)}},
      "hero.bundle");
}

inline platform::engine::Ref<platform::skeleton::SkeletonDataAsset> heroAsset() {
  static auto b = bundle();  // kept: the asset's materials and textures stay with the bundle
  return platform::skeleton::SkeletonDataAsset::load(*b, "Spine/hero.skeleton.json");
}

// The hero skeleton from a bundle of its own, with page 2 green: other atlas materials.
inline platform::engine::Ref<platform::skeleton::SkeletonDataAsset> greenHeroAsset() {
  static auto b = bundle(kSkeletonJson, {0, 255, 0, 255});
  return platform::skeleton::SkeletonDataAsset::load(*b, "Spine/hero.skeleton.json");
}

// An object named `name` with a SkeletonAnimation of the hero skeleton.
inline platform::engine::Ref<platform::skeleton::SkeletonAnimation> hero(
    const std::string& name = "Hero", platform::engine::SceneObject* parent = nullptr) {
  auto o = platform::engine::SceneObject::create(name);
  if (parent) o->transform().setParent(&parent->transform(), false);
  auto a = o->addComponent<platform::skeleton::SkeletonAnimation>();
  a->skeletonDataAsset = heroAsset();
  a->Initialize(true);
  return a;
}

}  // namespace skeleton_test
