#pragma once
// Sprite sheets: the rectangles of a texture named in a JSON file beside it. For the texture
// "Art/coins.png" the sheet is "Art/coins.sprites.json":
//
//   {
//     "pixelsPerUnit": 100,                      optional: the default of every sprite, default 100
//     "sprites": [
//       {"name": "gold",                         text, unique in the sheet
//        "rect": [x, y, width, height],          pixels, from the texture's LOWER-left corner
//        "pivot": [0.5, 0.5],                    optional, normalized in the rectangle; default
//        centre "pixelsPerUnit": 100}                   optional, positive
//     ]
//   }
//
// Rectangles are measured from the lower-left corner, as texture coordinates and sprite
// rectangles run (a sheet exported with top-left coordinates needs y = H - top - height). A
// rectangle must lie inside the texture. Unknown keys are refused.
#include <string_view>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

namespace platform::render {

// The sheet path for a texture path: ".png" (or any extension) replaced by ".sprites.json".
std::string spriteSheetPathFor(std::string_view texturePath);

// Parses a sheet for `texture`; throws std::runtime_error saying what is wrong and where ("sprite
// 2 ("gold"): rect ... is not inside the texture").
std::vector<engine::Ref<Sprite>> parseSpriteSheet(std::string_view json,
                                                  const engine::Ref<Texture2D>& texture);

}  // namespace platform::render
