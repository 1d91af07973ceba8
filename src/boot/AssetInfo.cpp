/*
 * Describes two record classes to the engine, so that scripts can construct them and reach their
 * fields by name. The second holds a list of the first.
 */
#include "boot/AssetInfo.h"

#include "platform/engine/ClassBuilder.h"

using namespace platform::engine;

// The description is built on the first call and shared afterwards. A new member of the record
// stays unknown to scripts until it gets a field line here.
const ClassDesc& AssetInfo::staticClass() {
  static const ClassDesc d = ClassBuilder<AssetInfo>("AssetInfo", ClassRole::Record)
                                 .describe("A downloadable bundle by name, address and version.")
                                 .constructor<>()
                                 .field<&AssetInfo::key>("key", kStored)
                                 .field<&AssetInfo::url>("url", kStored)
                                 .field<&AssetInfo::version>("version", kStored)
                                 .build();
  return d;
}
SPINORA_REGISTER_CLASS(AssetInfo);

// Its one field is a list of references, so the entries are AssetInfo objects and not copies of
// their values.
const ClassDesc& AssetsConfig::staticClass() {
  static const ClassDesc d = ClassBuilder<AssetsConfig>("AssetsConfig", ClassRole::Record)
                                 .describe("A list of downloadable bundles.")
                                 .constructor<>()
                                 .field<&AssetsConfig::assets>("assets", kStored)
                                 .build();
  return d;
}
SPINORA_REGISTER_CLASS(AssetsConfig);
