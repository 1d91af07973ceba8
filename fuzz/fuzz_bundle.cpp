// Bundle opening and entry reading from zip bytes: any bytes open or are refused, and every entry
// of an opened bundle reads or is refused as damaged, within the bundle's limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/assets/Bundle.h"

using namespace platform::assets;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Small limits keep one input's work small; the checks are the same at any size.
  const BundleLimits limits{uint64_t{4} << 20, uint64_t{16} << 20};
  platform::engine::Ref<Bundle> bundle;
  try {
    bundle = Bundle::openBytes("fuzz.bundle", platform::engine::Bytes(data, data + size), limits);
  } catch (const BundleError&) {
    return 0;
  }
  for (const std::string& name : bundle->entries()) {
    try {
      const auto bytes = bundle->LoadBytes(name);
      if (bytes && bytes->size() > limits.maxEntryBytes) std::abort();
    } catch (const BundleError&) {
    }
  }
  try {
    bundle->verify();
  } catch (const BundleError&) {
  }
  return 0;
}
