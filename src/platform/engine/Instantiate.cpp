/*
 * Copies a scene object with its children and components, then places the copy under a parent or
 * at the root of the active scene. Cloner works in two passes: it first builds the whole detached
 * tree and records which clone belongs to which original, then copies the components' stored
 * fields and redirects references through that record. The second pass has to wait because a field
 * may refer to an object that comes later in the tree. If either building or placing throws, a
 * clone that is not yet in a scene is destroyed. Templates and the script functions all end in the
 * same instantiate().
 */
#include "platform/engine/Instantiate.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/StoredFields.h"
#include "platform/engine/Template.h"
#include "platform/engine/Transform.h"

namespace platform::engine {

namespace {

// Serves a single clone: build() is called once, and the Cloner has to outlive the placing step so
// that drop() can still undo the work.
class Cloner {
 public:
  explicit Cloner(const SceneObject& original) : original_(original) {}

  // Builds the detached clone; on failure drops whatever was built and rethrows.
  Ref<SceneObject> build() {
    try {
      // The order matters: the tree fills clones_, sorting makes it searchable for mapObject(),
      // and only then can fields be copied. Only the root gets the suffix, so "Door" becomes
      // "Door(Clone)" while its children keep their names.
      cloneObject(original_, nullptr);
      std::sort(clones_.begin(), clones_.end());
      for (const auto& [from, to] : components_) copyStoredFields(*from, *to);
      root_->setName(original_.name() + "(Clone)");
      return root_;
    } catch (...) {
      drop();
      throw;
    }
  }

  void drop() {
    // Once the clone has a scene it is no longer detached, and this leaves it alone.
    if (root_ && !root_->scene()) root_->destroyDetached();
  }

 private:
  void cloneObject(const SceneObject& from, SceneObject* parent) {
    // The kind of transform is fixed when the object is created, so it is determined first; the
    // static_cast further down relies on it.
    const auto* fromRect = dynamic_cast<const RectTransform*>(&from.transform());
    Ref<SceneObject> to = SceneObject::createDetached(from.name(), fromRect != nullptr);
    if (!root_) root_ = to;
    clones_.emplace_back(&from, to.get());
    // Transforms are paired too, so that a field referring to a transform inside the tree finds
    // its clone.
    clones_.emplace_back(&from.transform(), &to->transform());
    Transform& t = to->transform();
    t.setLocalPosition(from.transform().localPosition());
    t.setLocalRotation(from.transform().localRotation());
    t.setLocalScale(from.transform().localScale());
    if (fromRect) {
      auto& rect = static_cast<RectTransform&>(t);
      rect.setSizeDelta(fromRect->sizeDelta());
      rect.setPivot(fromRect->pivot());
    }
    to->setActive(from.activeSelf());
    if (parent) t.setParent(&parent->transform(), false);

    for (const auto& c : from.components()) {
      // createDetached() has already supplied the transform, whose values were set above, and
      // destroyed components are not carried over.
      if (c.get() == &from.transform() || c->destroyed()) continue;
      const ClassDesc& cls = c->classDesc();
      if (!cls.createDefault)
        throw InstantiateError("cannot instantiate '" + original_.name() + "': component " +
                               cls.fullName + " on '" + from.name() +
                               "' has no default instances to clone into");
      Ref<Object> made = cls.createDefault();
      Ref<Component> clone(dynamic_cast<Component*>(made.get()));
      if (!clone)
        throw InstantiateError("cannot instantiate '" + original_.name() + "': " + cls.fullName +
                               " does not create components");
      // Set before attaching, so that attach() already meets the component in its final enabled
      // state.
      clone->setEnabled(c->enabled());
      to->attach(clone, cls.eventMask);
      clones_.emplace_back(c.get(), clone.get());
      // Fields are not copied yet, as the objects they refer to may still lack a clone.
      components_.emplace_back(c.get(), clone.get());
    }
    for (const auto& child : from.transform().children())
      if (!child->destroyed()) cloneObject(*child, to.get());
  }

  void copyStoredFields(const Object& from, Object& to) {
    auto* src = const_cast<Object*>(&from);  // the field accessors take a mutable object
    forEachStoredField(from.classDesc(), [&](const FieldDesc& f) {
      copyValue(*f.type, f.address(src), f.address(&to));
    });
  }

  void copyValue(const TypeDesc& t, const void* src, void* dst) {
    // Values that may hold object references are taken apart so each reference passes through
    // mapObject(); whatever breaks out of the switch is assigned whole at the end.
    switch (t.kind) {
      case Kind::Object:
        t.setObject(dst, mapObject(t.getObject(src)));
        return;
      case Kind::List:
      case Kind::Array: {
        if (!holdsObjects(*t.element)) break;
        void* from = const_cast<void*>(src);
        const size_t n = t.list->size(from);
        // Emptying first discards elements the new component's defaults put there, so each of the
        // n slots starts fresh.
        t.list->resize(dst, 0);
        t.list->resize(dst, n);
        for (size_t i = 0; i < n; ++i)
          copyValue(*t.element, t.list->at(from, i), t.list->at(dst, i));
        return;
      }
      case Kind::Map: {
        if (!holdsObjects(*t.key) && !holdsObjects(*t.element)) break;
        // Entries from the component's defaults would otherwise survive beside the copied ones.
        t.map->clear(dst);
        struct Ctx {
          Cloner* self;
          const TypeDesc* t;
          void* dst;
        } ctx{this, &t, dst};
        // The callback is a plain function without captures, so everything it needs travels
        // through ctx.
        t.map->forEach(src, &ctx, [](void* c, const void* key, const void* value) {
          auto& x = *static_cast<Ctx*>(c);
          void* slot;
          if (holdsObjects(*x.t->key)) {
            // A key that refers to an object must be mapped before the slot is looked up;
            // otherwise the clone's map would be keyed by the original's objects.
            TypedValue k(*x.t->key);
            x.self->copyValue(*x.t->key, key, k.get());
            slot = x.t->map->slot(x.dst, k.get());
          } else {
            slot = x.t->map->slot(x.dst, key);
          }
          x.self->copyValue(*x.t->element, value, slot);
        });
        return;
      }
      default:
        break;
    }
    t.assign(dst, src);
  }

  // The clone of an object inside the tree, a deep copy of a record, or the object itself.
  Object* mapObject(Object* o) {
    if (!o) return nullptr;
    // Needs clones_ sorted by original, which build() ensures before the first field is copied.
    auto it = std::lower_bound(clones_.begin(), clones_.end(), o,
                               [](const Clone& c, const Object* key) { return c.first < key; });
    if (it != clones_.end() && it->first == o) return it->second;
    const ClassDesc& cls = o->classDesc();
    // Anything else outside the tree is shared: a component that refers to an object elsewhere in
    // the scene has a clone referring to that same object.
    if (cls.role != ClassRole::Record) return o;
    if (!cls.createDefault)
      throw InstantiateError("cannot instantiate '" + original_.name() + "': record class " +
                             cls.fullName + " has no default instances to copy into");
    Ref<Object> copy = cls.createDefault();
    records_.push_back(copy);
    // Entered before its fields are copied, so records that refer to each other in a circle end
    // here, and a record used by two fields is copied once and stays shared. Inserting at the
    // found position keeps the order; it must also precede the recursion, which may insert more
    // and invalidate the iterator.
    clones_.insert(it, Clone{o, copy.get()});
    copyStoredFields(*o, *copy);
    return copy.get();
  }

  const SceneObject& original_;
  Ref<SceneObject> root_;
  // Each original in the tree (objects, transforms, components) and records copied so far with its
  // clone; sorted by original once the tree is built.
  using Clone = std::pair<const Object*, Object*>;
  std::vector<Clone> clones_;
  std::vector<std::pair<const Component*, Component*>> components_;
  std::vector<Ref<Object>> records_;  // new records until a field holds them
};

}  // namespace

Ref<SceneObject> instantiate(const SceneObject& original, Transform* parent) {
  if (original.destroyed())
    throw InstantiateError("cannot instantiate '" + original.name() + "': it was destroyed");
  if (parent && !alive(parent->sceneObject()))
    throw InstantiateError("cannot instantiate '" + original.name() + "' under a destroyed parent");
  // Kept outside the try block below so that its handler can drop the finished clone.
  Cloner cloner(original);
  Ref<SceneObject> clone = cloner.build();
  try {
    if (parent) {
      clone->transform().setParent(parent, false);
    } else if (Engine* e = Engine::current()) {
      if (original.transform().parent()) {
        // Moved to the root: keep where the original is in the world.
        Transform& t = clone->transform();
        // For an original at local (1, 0, 0) under an unrotated, unscaled parent at (10, 0, 0),
        // the clone gets (11, 0, 0). An original without a parent needs no such change, as its
        // local values are already those of the world.
        t.setLocalPosition(original.transform().position());
        t.setLocalRotation(original.transform().rotation());
        t.setLocalScale(original.transform().lossyScale());
      }
      e->activeScene().addRoot(clone);
    }
  } catch (...) {
    cloner.drop();
    throw;
  }
  // With neither a parent nor a running engine, the clone is returned still detached.
  return clone;
}

Ref<SceneObject> instantiate(const Template& original, Transform* parent) {
  return instantiate(original.root(), parent);
}

namespace script {
namespace {
template <class T>
const T& required(const Ref<T>& original) {
  // Checked before dereferencing, so a script passing none or a destroyed original gets an error.
  if (!alive(original)) throw std::invalid_argument("Instantiate: the original is none");
  return *original;
}
}  // namespace

Ref<SceneObject> instantiateObject(Ref<SceneObject> original) {
  return instantiate(required(original), nullptr);
}
Ref<SceneObject> instantiateObjectUnder(Ref<SceneObject> original, Ref<Transform> parent) {
  // An empty parent reference arrives as null, which places the clone at the scene root just like
  // the version without a parent.
  return instantiate(required(original), parent.get());
}
Ref<SceneObject> instantiateTemplate(Ref<Template> original) {
  return instantiate(required(original), nullptr);
}
Ref<SceneObject> instantiateTemplateUnder(Ref<Template> original, Ref<Transform> parent) {
  return instantiate(required(original), parent.get());
}
}  // namespace script

}  // namespace platform::engine
