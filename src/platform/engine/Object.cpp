/*
 * Hands out object ids from one process-wide atomic counter that starts at 1, and answers with the
 * root class description unless a subclass overrides it.
 */
#include "platform/engine/Object.h"

#include <atomic>

#include "platform/engine/ClassDesc.h"

namespace platform::engine {

namespace {
std::atomic<uint64_t> g_nextId{1};
}

Object::Object() : id_(g_nextId.fetch_add(1, std::memory_order_relaxed)) {}
Object::Object(std::string name) : Object() {
  name_ = std::move(name);
}
Object::~Object() = default;

const ClassDesc& Object::classDesc() const {
  return objectClassDesc();
}

const ClassDesc& Object::staticClass() {
  return objectClassDesc();
}

}  // namespace platform::engine
