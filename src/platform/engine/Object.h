#pragma once
// The root of every engine thing. Objects are reference counted by Ref<T>; destroying one marks it
// destroyed and detaches it, while its memory lives as long as references remain. "None" is a null
// or destroyed reference, answered by alive().
#include <cstdint>
#include <string>
#include <utility>

namespace platform::engine {

struct ClassDesc;

class Object {
 public:
  Object();
  explicit Object(std::string name);
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  uint64_t id() const { return id_; }
  bool destroyed() const { return destroyed_; }

  // The class description of the dynamic type (see ClassDesc.h).
  virtual const ClassDesc& classDesc() const;
  static const ClassDesc& staticClass();

  void retain() const noexcept { ++refs_; }
  void release() const noexcept {
    if (--refs_ == 0) delete this;
  }
  uint32_t refCount() const { return refs_; }

 protected:
  // Marks the object destroyed; subclasses detach themselves in their destroy paths first.
  void markDestroyed() { destroyed_ = true; }
  friend class Engine;

 private:
  mutable uint32_t refs_ = 0;
  bool destroyed_ = false;
  uint64_t id_;
  std::string name_;
};

// An intrusive strong reference. Ref<T> is a single pointer. It counts through Object's own
// retain and release, so that a class may have members of those names (a pool's release()).
template <class T>
class Ref {
 public:
  Ref() noexcept = default;
  Ref(std::nullptr_t) noexcept {}
  Ref(T* p) noexcept : p_(p) {
    if (p_) p_->Object::retain();
  }
  Ref(const Ref& o) noexcept : Ref(o.p_) {}
  Ref(Ref&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o)
  noexcept : Ref(static_cast<T*>(o.get())) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(Ref<U>&& o)
  noexcept : p_(o.detach()) {}
  ~Ref() {
    if (p_) p_->Object::release();
  }
  Ref& operator=(Ref o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }

  T* get() const noexcept { return p_; }
  T* operator->() const noexcept { return p_; }
  T& operator*() const noexcept { return *p_; }
  explicit operator bool() const noexcept { return p_ != nullptr; }
  T* detach() noexcept { return std::exchange(p_, nullptr); }
  void reset() noexcept { *this = Ref(); }

  friend bool operator==(const Ref& a, const Ref& b) noexcept { return a.p_ == b.p_; }
  friend bool operator==(const Ref& a, std::nullptr_t) noexcept { return a.p_ == nullptr; }

 private:
  T* p_ = nullptr;
};

template <class T, class... Args>
Ref<T> make(Args&&... args) {
  return Ref<T>(new T(std::forward<Args>(args)...));
}

// True when the reference names an object that has not been destroyed.
template <class T>
bool alive(const Ref<T>& r) noexcept {
  return r && !r->destroyed();
}
inline bool alive(const Object* o) noexcept {
  return o && !o->destroyed();
}

template <class T, class U>
Ref<T> cast(const Ref<U>& r) noexcept {
  return Ref<T>(dynamic_cast<T*>(r.get()));
}

}  // namespace platform::engine

template <class T>
struct std::hash<platform::engine::Ref<T>> {
  size_t operator()(const platform::engine::Ref<T>& r) const noexcept {
    return std::hash<const void*>()(r.get());
  }
};
