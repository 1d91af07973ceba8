#pragma once
// The sorting layers of the game: names and ids, in drawing order. "Default" is always there with
// id 0. The boot registers the game's layers from its build settings; tests register their own and
// reset.
//
// As engines do, a renderer or canvas given a name that is not a layer keeps to the default layer;
// the layer in effect is always one of the registered ones.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::render {

class SortingLayers {
 public:
  static constexpr int32_t kDefaultId = 0;
  static const std::string& defaultName();

  // Adds a layer drawn after the existing ones and returns its id; a known name returns its id.
  static int32_t add(std::string_view name);
  static std::optional<int32_t> idOf(std::string_view name);
  // The name of a layer by id; null for an id that is not a layer.
  static const std::string* nameOf(int32_t id);
  // Position of a layer in drawing order (0 is drawn first); -1 for an id that is not a layer.
  static int indexOf(int32_t id);
  static size_t count();
  // Back to "Default" alone.
  static void reset();

  // The id in effect for an authored layer name: its id, or the default layer's.
  static int32_t effectiveId(std::string_view name) { return idOf(name).value_or(kDefaultId); }
  // The name to keep for a requested layer name: itself when it is a layer, else "Default" with a
  // warning naming `who`.
  static const std::string& resolve(std::string_view name, std::string_view who);
};

}  // namespace platform::render
