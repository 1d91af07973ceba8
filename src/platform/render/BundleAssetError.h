#pragma once
// An asset entry of a bundle that is there but cannot be made into its asset: an image that does
// not decode, a sprite sheet or material file that is not valid. The message names the bundle and
// the entry: `Bundle "levels.bundle": entry "Art/coins.png": not a PNG image: ...`.
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform::assets {
class Bundle;
}

namespace platform::render {

class BundleAssetError : public std::runtime_error {
 public:
  BundleAssetError(const assets::Bundle& bundle, std::string_view entry, std::string_view what);
  const std::string& entry() const { return entry_; }

 private:
  std::string entry_;
};

// The file name of an entry path without its folders and without `suffix` ("Art/a.png", ".png"
// gives "a").
std::string assetNameOf(std::string_view path, std::string_view suffix);

}  // namespace platform::render
