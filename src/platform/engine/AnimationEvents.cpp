#include "platform/engine/AnimationEvents.h"

#include <stdexcept>
#include <string>

#include "platform/engine/ClassDesc.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EventReceivers.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"

namespace platform::engine {

namespace {

// The one text argument of an animation event.
class TextArgument final : public CallArgs {
 public:
  // Only a view is kept, so the text must outlive the call; fire invokes synchronously while its
  // caller still holds it.
  explicit TextArgument(std::string_view text) : text_(text) {}
  int count() const override { return 1; }
  bool isNil(int) const override { return false; }
  // The text is not converted to other kinds: a getter for one throws instead of returning a
  // made-up value.
  bool getBool(int) override { throw wrongKind(); }
  int32_t getInt32(int) override { throw wrongKind(); }
  int64_t getInt64(int) override { throw wrongKind(); }
  double getNumber(int) override { throw wrongKind(); }
  std::string_view getString(int i) override {
    if (i != 0) throw std::out_of_range("an animation event has one argument");
    return text_;
  }
  Object* getObject(int, const ClassDesc&) override { throw wrongKind(); }
  void read(int, const TypeDesc&, void*) override { throw wrongKind(); }

 private:
  static std::invalid_argument wrongKind() {
    return std::invalid_argument("the argument of an animation event is a string");
  }
  std::string_view text_;
};

// Accepts and drops a result of whatever kind, so an operation need not return void to receive an
// event.
class IgnoredResult final : public CallResult {
 public:
  void setNil() override {}
  void setBool(bool) override {}
  void setInt32(int32_t) override {}
  void setInt64(int64_t) override {}
  void setNumber(double) override {}
  void setString(std::string_view) override {}
  void setObject(Object*) override {}
  void write(const TypeDesc&, const void*) override {}
};

// The first overload with exactly one text parameter wins: given one taking a number and then one
// taking a text, the second is returned. The pointer refers into the class description, so nothing
// is to be freed.
const Overload* textOverload(const ClassDesc& cls, std::string_view name) {
  const OperationDesc* op = cls.findOperation(name);
  if (!op || op->isStatic) return nullptr;
  for (const Overload& o : op->overloads)
    if (o.params.size() == 1 && o.params[0]->kind == Kind::String) return &o;
  return nullptr;
}

}  // namespace

int AnimationEvents::fire(SceneObject& obj, std::string_view functionName, std::string_view text) {
  static EventReceivers receivers;  // main thread only; nested events are fine
  int called = 0;
  std::string event;
  receivers.forEach(&obj, [&](Component& c) {
    const Overload* o = textOverload(c.classDesc(), functionName);
    if (!o) return;
    // Counted before the call, so a component that throws still counts as a receiver and no
    // warning follows.
    ++called;
    // Built at the first receiver and reused for the rest, which spares the string when nothing
    // matches.
    if (event.empty()) event = "animation event '" + std::string(functionName) + "'";
    Engine::guarded(&c, event, [&] {
      TextArgument args(text);
      IgnoredResult result;
      o->invoke(&c, args, result);
    });
  });
  if (called == 0) {
    Log::warning("AnimationEvent '" + std::string(functionName) + "' on '" + obj.name() +
                 "' has no receiver");
  }
  return called;
}

}  // namespace platform::engine
