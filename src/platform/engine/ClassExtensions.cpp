/*
 * Holds extra properties and operations for classes described elsewhere, keyed by the address of
 * the class description, so that member look-ups can include them.
 */
#include "platform/engine/ClassExtensions.h"

#include <stdexcept>

namespace platform::engine {

ClassExtensions& ClassExtensions::get() {
  static ClassExtensions r;
  return r;
}

void ClassExtensions::add(const ClassDesc& cls, ClassDesc members) {
  // Checked before anything is stored, so a refused extension changes nothing.
  if (!members.fields.empty())
    throw std::logic_error("an extension of " + cls.fullName + " declares field '" +
                           members.fields.front().name +
                           "'; extensions add only operations and "
                           "properties");
  auto ext = std::make_unique<ClassExtension>();
  ext->cls = &cls;
  ext->properties = std::move(members.properties);
  ext->operations = std::move(members.operations);
  byClass_[&cls].push_back(std::move(ext));
}

std::span<const std::unique_ptr<ClassExtension>> ClassExtensions::of(const ClassDesc& cls) const {
  auto it = byClass_.find(&cls);
  if (it == byClass_.end()) return {};
  // The span views the stored list; adding another extension to this class may invalidate it.
  return it->second;
}

}  // namespace platform::engine
