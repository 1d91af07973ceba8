#pragma once
// Reading a skeleton file (NAME.skeleton.json). The atlas pages are textures of the same bundle,
// each with its sprite sheet (NAME.sprites.json beside it) naming the regions:
//
//   {
//     "atlases": [{"name": "hero", "pages": ["Art/hero.png"]}],
//     "bones": [{"name": "root"},
//               {"name": "arm", "parent": "root", "x": 0, "y": 1, "rotation": 90,
//                "scaleX": 1, "scaleY": 1}],                  a parent comes before its children
//     "slots": [{"name": "body", "bone": "root", "attachment": "body",
//                "color": [1, 1, 1, 1]}],                     in draw order; attachment and colour
//                                                              optional
//     "attachments": [
//       {"name": "body", "region": "body", "x": 0, "y": 0, "rotation": 0,
//        "width": 1, "height": 2},                            a quad centred at (x, y) in the
//                                                              bone's space; width and height
//                                                              default to the region's size in
//                                                              world units
//       {"name": "cape", "type": "mesh", "region": "cape",
//        "vertices": [x, y, ...], "uvs": [u, v, ...],          uvs 0..1 within the region
//        "triangles": [0, 1, 2, ...]}],
//     "animations": [
//       {"name": "animation", "duration": 1,                   duration optional: the last key
//        "bones": [{"bone": "arm",
//                   "rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}],
//                   "translate": [{"time": 0, "x": 0, "y": 0, "curve": "stepped"}],
//                   "scale": [{"time": 0, "x": 1, "y": 1}]}],
//        "slots": [{"slot": "body", "color": [{"time": 0, "color": [1, 1, 1, 1]}],
//                   "attachment": [{"time": 0.5, "name": null}]}],
//        "events": [{"time": 0.5, "name": "hit", "text": "boom"}]}]
//   }
//
// Keys are linear unless "curve" is "stepped"; their times must not decrease. Every name a part
// refers to must exist; a damaged file throws std::runtime_error naming the item ("bone 2
// (\"arm\"): the parent \"hand\" does not come before it").
#include <functional>
#include <string_view>

#include "platform/render/Sprite.h"
#include "platform/skeleton/SkeletonData.h"

namespace platform::skeleton {

// A region of an atlas page: its sprite and the page's material.
struct AtlasRegion {
  engine::Ref<render::Sprite> sprite;
  engine::Ref<render::Material> material;
};

// Finds a region by name in the skeleton's atlas pages; a null sprite when there is none.
using RegionLookup = std::function<AtlasRegion(std::string_view name)>;

// The atlas pages the file names, in order, per atlas.
struct AtlasPages {
  std::string name;
  std::vector<std::string> pages;
};
std::vector<AtlasPages> readAtlasPages(std::string_view text);

SkeletonData parseSkeletonFile(std::string_view text, std::string name,
                               const RegionLookup& regions);

}  // namespace platform::skeleton
