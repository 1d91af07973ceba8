#pragma once
// A callback the host stores and calls later: filled by scripts with their own functions (the
// binding layer supplies the target) or by C++ with a plain function.
#include <functional>
#include <memory>
#include <span>

#include "platform/engine/TypeDesc.h"

namespace platform::engine {

// One argument handed to a callback target: its type and the address of its value.
struct ArgRef {
  const TypeDesc* type;
  const void* value;
};

class CallbackTarget {
 public:
  virtual ~CallbackTarget() = default;
  // Runs the target; errors are thrown as exceptions to the caller.
  virtual void invoke(std::span<const ArgRef> args) = 0;
  // Whether both run the same function (for removing a listener given again by a script).
  virtual bool sameAs(const CallbackTarget& other) const { return this == &other; }
};

template <class... Args>
class Callback {
 public:
  Callback() = default;
  explicit Callback(std::shared_ptr<CallbackTarget> target) : target_(std::move(target)) {}
  // A callback running a C++ function.
  static Callback of(std::function<void(const Args&...)> fn) {
    return Callback(std::make_shared<FunctionTarget>(std::move(fn)));
  }

  explicit operator bool() const { return target_ != nullptr; }
  const std::shared_ptr<CallbackTarget>& target() const { return target_; }
  bool sameAs(const Callback& other) const {
    return target_ && other.target_ && target_->sameAs(*other.target_);
  }

  void operator()(const Args&... args) const {
    if (!target_) return;
    ArgRef refs[sizeof...(Args) + 1] = {ArgRef{&typeOf<Args>(), &args}...,
                                        ArgRef{nullptr, nullptr}};
    target_->invoke(std::span<const ArgRef>(refs, sizeof...(Args)));
  }

 private:
  struct FunctionTarget final : CallbackTarget {
    explicit FunctionTarget(std::function<void(const Args&...)> f) : fn(std::move(f)) {}
    std::function<void(const Args&...)> fn;
    void invoke(std::span<const ArgRef> args) override {
      call(args, std::index_sequence_for<Args...>{});
    }
    template <size_t... I>
    void call([[maybe_unused]] std::span<const ArgRef> args, std::index_sequence<I...>) {
      fn(*static_cast<const Args*>(args[I].value)...);
    }
  };
  std::shared_ptr<CallbackTarget> target_;
};

}  // namespace platform::engine
