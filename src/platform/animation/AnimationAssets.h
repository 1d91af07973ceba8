#pragma once
// The animation assets of a bundle: clips ("NAME.anim.json") and controllers
// ("NAME.controller.json", whose states name clip entries of the same bundle), made once per
// bundle and entry and kept with the bundle. A missing entry gives none; a damaged one throws
// BundleAssetError naming the bundle, the entry and what is wrong (the curve, state or transition).
//
// Scripts: Host.Engine.AnimationClip.Load(bundle, path), Host.Engine.AnimatorController.Load(
// bundle, path); scene files: {"asset": "Anim/door.controller.json"} in an Animator's controller.
#include <string>
#include <string_view>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorController.h"
#include "platform/assets/Bundle.h"

namespace platform::animation {

engine::Ref<AnimationClip> loadClip(const assets::Bundle& bundle, const std::string& path);
engine::Ref<AnimatorController> loadController(const assets::Bundle& bundle,
                                               const std::string& path);

// The resolver of scene-file asset references for animation entries; none for other paths.
engine::Ref<engine::Object> resolveAnimationAsset(assets::Bundle& bundle, std::string_view path,
                                                  const engine::ClassDesc& expected);

}  // namespace platform::animation
