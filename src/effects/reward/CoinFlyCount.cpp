/*
 * Gives the class system the names of the burst sizes; names and numbers must match the header's
 * enum.
 */
#include "effects/reward/CoinFlyCount.h"

#include "platform/engine/ClassDesc.h"

const platform::engine::EnumDesc& describeEnum(CoinFlyCount) {
  static const platform::engine::EnumDesc d{"CoinFlyCount",
                                            {{"Few", 6}, {"middle", 10}, {"many", 14}}};
  return d;
}
SPINORA_REGISTER_ENUM(CoinFlyCount, CoinFlyCount);
