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
    case Kind::ScriptTable:
    case Kind::Callback:
      t.destroy(at);
      t.construct(at);
      break;
    default:
      break;
  }
}

// A script table or a script callback can lead back to the object through the script (a table
// holding its component, a function capturing it), so those handles are let go too.
bool holdsScriptValues(const TypeDesc& t) {
  return t.kind == Kind::ScriptTable || t.kind == Kind::Callback;
}
}  // namespace

void clearObjectReferences(Object& o) {
  for (const ClassDesc* c = &o.classDesc(); c; c = c->base)
    for (const FieldDesc& f : c->fields)
      if (!(f.flags & kStatic) && (holdsObjects(*f.type) || holdsScriptValues(*f.type)))
        clearValue(*f.type, f.address(&o));
}

void clearDestroyedClassWideObjects() {
  for (const ClassDesc* c : ClassRegistry::get().classes())
    for (const FieldDesc& f : c->fields) {
      if (!(f.flags & kStatic) || f.type->kind != Kind::Object) continue;
      void* at = f.address(nullptr);
      if (Object* held = f.type->getObject(at); held && held->destroyed())
        f.type->setObject(at, nullptr);
    }
}

}  // namespace platform::engine
