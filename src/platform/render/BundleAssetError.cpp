/*
 * Builds the message of errors about bundle entries and cuts an asset's name out of its entry
 * path.
 */
#include "platform/render/BundleAssetError.h"

#include "platform/assets/Bundle.h"

namespace platform::render {

namespace {
std::string messageOf(const assets::Bundle& bundle, std::string_view entry, std::string_view what) {
  return "Bundle \"" + bundle.source() + "\": entry \"" + std::string(entry) +
         "\": " + std::string(what);
}
}  // namespace

BundleAssetError::BundleAssetError(const assets::Bundle& bundle, std::string_view entry,
                                   std::string_view what)
    : std::runtime_error(messageOf(bundle, entry, what)), entry_(entry) {}

std::string assetNameOf(std::string_view path, std::string_view suffix) {
  if (const size_t slash = path.rfind('/'); slash != std::string_view::npos)
    path.remove_prefix(slash + 1);
  // The folders are already gone, so the suffix is compared with the file name alone. A name that
  // does not end in it is kept whole, without an error.
  if (path.ends_with(suffix)) path.remove_suffix(suffix.size());
  return std::string(path);
}

}  // namespace platform::render
