/*
 * Keeps the sorting layers in one list whose order is the drawing order, with the default layer
 * first from the start. Lookups are linear scans by name or id, and resolve falls back to the
 * default layer with a warning.
 */
#include "platform/render/SortingLayers.h"

#include <vector>

#include "platform/engine/Log.h"

namespace platform::render {

namespace {
struct Layer {
  std::string name;
  int32_t id;
};
// Main thread only, like every other drawing state.
std::vector<Layer>& layers() {
  static std::vector<Layer> all{{"Default", SortingLayers::kDefaultId}};
  return all;
}
int32_t& nextId() {
  static int32_t next = 1;
  return next;
}
}  // namespace

const std::string& SortingLayers::defaultName() {
  return layers().front().name;
}

int32_t SortingLayers::add(std::string_view name) {
  if (auto id = idOf(name)) return *id;
  const int32_t id = nextId()++;
  layers().push_back(Layer{std::string(name), id});
  return id;
}

std::optional<int32_t> SortingLayers::idOf(std::string_view name) {
  for (const Layer& l : layers())
    if (l.name == name) return l.id;
  return std::nullopt;
}

// The pointer leads into the list itself, so it holds only until the next add or reset.
const std::string* SortingLayers::nameOf(int32_t id) {
  for (const Layer& l : layers())
    if (l.id == id) return &l.name;
  return nullptr;
}

int SortingLayers::indexOf(int32_t id) {
  const auto& all = layers();
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i].id == id) return static_cast<int>(i);
  return -1;
}

size_t SortingLayers::count() {
  return layers().size();
}

// Keeps the first entry and restarts the ids: a layer added next gets 1 again, so an id saved
// before the reset may then mean another layer.
void SortingLayers::reset() {
  layers().resize(1);
  nextId() = 1;
}

const std::string& SortingLayers::resolve(std::string_view name, std::string_view who) {
  for (const Layer& l : layers())
    if (l.name == name) return l.name;
  engine::Log::warning(std::string(who) + ": no sorting layer '" + std::string(name) +
                       "'; keeping the layer '" + defaultName() + "'");
  return defaultName();
}

}  // namespace platform::render
