/*
 * Gives the text anchors their names in the type descriptions. The numbers must match the enum and
 * keep their order: layoutText takes value % 3 as the column and value / 3 as the row, so 5 is
 * right and middle.
 */
#include "platform/render/text/TextAnchor.h"

#include "platform/engine/ClassBuilder.h"

namespace platform::render {

using namespace engine;

const EnumDesc& describeEnum(TextAnchor) {
  static const EnumDesc d{"Engine.TextAnchor",
                          {{"UpperLeft", 0},
                           {"UpperCenter", 1},
                           {"UpperRight", 2},
                           {"MiddleLeft", 3},
                           {"MiddleCenter", 4},
                           {"MiddleRight", 5},
                           {"LowerLeft", 6},
                           {"LowerCenter", 7},
                           {"LowerRight", 8}}};
  return d;
}

SPINORA_REGISTER_ENUM(TextAnchor, TextAnchor);

}  // namespace platform::render
