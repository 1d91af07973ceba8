#include "platform/engine/StoredFields.h"

namespace platform::engine {

bool holdsObjects(const TypeDesc& t) {
  switch (t.kind) {
    case Kind::Object:
      return true;
    case Kind::List:
    case Kind::Array:
      return holdsObjects(*t.element);
    case Kind::Map:
      return holdsObjects(*t.key) || holdsObjects(*t.element);
    default:
      return false;
  }
}

namespace {
void clearValue(const TypeDesc& t, void* at) {
  switch (t.kind) {
    case Kind::Object:
      t.setObject(at, nullptr);
      break;
    case Kind::List:
    case Kind::Array:
      t.list->resize(at, 0);
      break;
    case Kind::Map:
      t.map->clear(at);
      break;
    default:
      break;
  }
}
}  // namespace

void clearObjectReferences(Object& o) {
  for (const ClassDesc* c = &o.classDesc(); c; c = c->base)
    for (const FieldDesc& f : c->fields)
      if (!(f.flags & kStatic) && holdsObjects(*f.type)) clearValue(*f.type, f.address(&o));
}

}  // namespace platform::engine
