/*
 * Pairs each enumerator's name with its number by hand, so a new enumerator must be added here
 * too.
 */
#include "effects/curve/BlendOption.h"

#include "platform/engine/ClassDesc.h"

const platform::engine::EnumDesc& describeEnum(BlendOption) {
  static const platform::engine::EnumDesc d{"BlendOption",
                                            {{"Normal", 0}, {"Addictive", 1}, {"Lighten", 3}}};
  return d;
}
SPINORA_REGISTER_ENUM(BlendOption, BlendOption);
