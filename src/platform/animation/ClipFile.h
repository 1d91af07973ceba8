#pragma once
// Clip files: a clip stored in a bundle as the entry "NAME.anim.json".
//
//   {
//     "length": 1.0,                    optional; default: the time of the last key or event
//     "loop": false,                    optional
//     "curves": [                       each curve animates one member of one component:
//       {"path": "Glow",                optional: object path below the animated object ("" itself)
//        "class": "CurveItem",          a component class, by full or unambiguous short name
//        "field": "m_color.a",          a member as AnimatedField.h describes
//        "interpolation": "linear",     optional: "smooth" (the keys' tangents, default 0),
//                                       "linear" (tangents toward the neighbours) or "constant"
//        "keys": [{"time": 0, "value": 1, "inTangent": 0, "outTangent": 0}, [1, 0]]}
//                                       a key is an object or [time, value (, in, out)]; a whole
//                                       vector or colour takes arrays of values (and tangents)
//       {"class": "CurveItem", "field": "m_mainSprite",
//        "keys": [{"time": 0, "sprite": "Art/coin.png#c1"}, [0.1, "Art/coin.png#c2"]]}
//                                       sprite curves: steps; null for none
//     ],
//     "events": [{"time": 0.5, "function": "AnimationEventFunc", "text": "hit"}]
//   }
//
// Unknown keys, classes or members, members that cannot be animated, keys out of time order,
// values of the wrong kind and sprites the bundle does not have are refused with a message naming
// the curve (its index, path, class and member).
#include <functional>
#include <string>
#include <string_view>

#include "platform/animation/AnimationClip.h"

namespace platform::animation {

// The sprite at an entry path ("Art/a.png#name"); none when the bundle has no such entry.
using SpriteLookup = std::function<engine::Ref<engine::Object>(const std::string& path)>;

// Throws std::runtime_error saying what is wrong and where.
engine::Ref<AnimationClip> parseClipFile(std::string_view json, std::string name,
                                         const SpriteLookup& sprites);

}  // namespace platform::animation
