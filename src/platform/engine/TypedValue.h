#pragma once
// A value of a described type in storage of its own: constructed by the type, destroyed with the
// TypedValue. The one owner of typed storage: readers converting a value before anything changes,
// map keys being built, and (through makeStorage) values shared by several owners. Small values
// (numbers, texts, references, vectors) live inside it, so converting one argument or element costs
// no allocation; larger ones go to the heap. The memory is freed when the type's construction
// throws.
#include <cstddef>
#include <new>

#include "platform/engine/TypeDesc.h"

namespace platform::engine {

class TypedValue {
 public:
  explicit TypedValue(const TypeDesc& t) : type_(&t) {
    at_ = t.size <= sizeof inline_ ? static_cast<void*>(inline_) : ::operator new(t.size);
    try {
      t.construct(at_);
    } catch (...) {
      release();
      throw;
    }
  }
  ~TypedValue() {
    type_->destroy(at_);
    release();
  }
  TypedValue(const TypedValue&) = delete;
  TypedValue& operator=(const TypedValue&) = delete;

  void* get() const { return at_; }

 private:
  void release() {
    if (at_ != static_cast<const void*>(inline_)) ::operator delete(at_);
  }
  const TypeDesc* type_;
  void* at_;
  alignas(std::max_align_t) unsigned char inline_[48];
};

}  // namespace platform::engine
