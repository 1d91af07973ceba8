#pragma once
// Material files: a material stored in a bundle as the entry "<name>.mat.json".
//
//   {
//     "shader": "Customer/CurveItem",          required: the name of a registered shader
//     "name": "reel glow",                     optional; default: the file name without .mat.json
//     "renderQueue": 3000,                     optional; default: the shader's
//     "keywords": ["HAS_ALPHAMASK"],           optional: keywords enabled
//     "floats":  {"_AreaWidth": 6.5},          optional, each: name -> number
//     "ints":    {"_SrcBlend": 1},             optional, each: name -> integer
//     "vectors": {"_Center": [0, 0, 20, 1]},   optional, each: name -> 2 to 4 numbers (rest 0)
//     "colors":  {"_Color": [1, 1, 1, 0.5]},   optional, each: name -> [r, g, b(, a)], a default 1
//     "textures": {                            optional, each: name -> an entry path of the same
//       "_MainTex": "Art/reel.png",            bundle, null for none, or an object with the path
//       "_AlphaMask": {"path": "Art/mask.png", "scale": [1, 1], "offset": [0, 0]}
//     }
//   }
//
// Unknown keys, values of the wrong kind, an unknown shader and a texture entry that is missing are
// refused.
#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/Object.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"

namespace platform::render {

// Finds the texture at an entry path; none when there is no such entry.
using TextureLookup = std::function<engine::Ref<Texture2D>(const std::string& path)>;

// Parses a material file; throws std::runtime_error saying what is wrong and where.
engine::Ref<Material> parseMaterialFile(std::string_view json, std::string defaultName,
                                        const TextureLookup& textures);

}  // namespace platform::render
