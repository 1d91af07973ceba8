// The build settings reader: any text is a settings object or a SettingsError.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/settings/BuildSettings.h"
#include "platform/settings/SettingsError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    platform::settings::BuildSettings::parse(
        std::string_view(reinterpret_cast<const char*>(data), size), "settings.json");
  } catch (const platform::settings::SettingsError&) {
  }
  return 0;
}
