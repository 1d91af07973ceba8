#pragma once
// Frame tasks: C++20 coroutines owned by a component and resumed by the engine in the frame tick.
//
//   Task LoadBoot() {
//     co_await WaitFor{operation};
//     co_await NextFrame{};
//     co_await WaitSeconds{0.5f};
//     co_await WaitUntil{[&] { return ready; }};
//   }
//   component.startTask(LoadBoot());
//
// A task runs at once up to its first wait. It ends when its body returns, when it throws (the
// engine logs the error), or when its owner is destroyed or its object deactivated.
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Object.h"

namespace platform::engine {

enum class WaitKind { None, NextFrame, Seconds, Until, Operation };

class Task {
 public:
  struct promise_type {
    WaitKind wait = WaitKind::None;
    double seconds = 0;  // Seconds: the wait's length, turned into a due time when it begins
    double due = 0;
    std::function<bool()> condition;
    Ref<AsyncOperation> operation;
    // Operation, headless: the frame tick blocked its full limit once and the operation was still
    // running; later ticks only look whether it is done.
    bool stoppedBlocking = false;
    std::exception_ptr error;

    Task get_return_object() {
      return Task(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle h) : h_(h) {}
  Task(Task&& o) noexcept : h_(std::exchange(o.h_, nullptr)) {}
  Task& operator=(Task&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, nullptr);
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() {
    if (h_) h_.destroy();
  }
  Handle release() { return std::exchange(h_, nullptr); }
  explicit operator bool() const { return static_cast<bool>(h_); }

 private:
  Handle h_;
};

namespace detail {
struct WaitBase {
  bool await_ready() const noexcept { return false; }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Resumes in the next frame tick.
struct NextFrame : detail::WaitBase {
  void await_suspend(Task::Handle h) const noexcept { h.promise().wait = WaitKind::NextFrame; }
};
// Resumes in the first frame tick at least this many seconds of engine time later.
struct WaitSeconds : detail::WaitBase {
  float seconds;
  explicit WaitSeconds(float s) : seconds(s) {}
  void await_suspend(Task::Handle h) const noexcept {
    h.promise().wait = WaitKind::Seconds;
    h.promise().seconds = seconds;
  }
};
// Resumes in the first frame tick in which the condition holds (tested from the next tick on).
struct WaitUntil : detail::WaitBase {
  std::function<bool()> condition;
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  void await_suspend(Task::Handle h) noexcept {
    h.promise().wait = WaitKind::Until;
    h.promise().condition = std::move(condition);
  }
};
// Resumes in the first frame tick in which the operation is done.
struct WaitFor : detail::WaitBase {
  Ref<AsyncOperation> operation;
  explicit WaitFor(Ref<AsyncOperation> op) : operation(std::move(op)) {}
  void await_suspend(Task::Handle h) noexcept {
    h.promise().wait = WaitKind::Operation;
    h.promise().operation = std::move(operation);
    h.promise().stoppedBlocking = false;
  }
};

}  // namespace platform::engine
