/*
 * Declares a class with one member for nearly every kind of value that crosses between scripts and
 * C++, plus a derived class and an enum. Most methods return or store something easy to predict,
 * so a test can tell from the result which function ran and with what arguments. Counter's count
 * is the shared state behind Add, Describe, MakeList and the doubled and half properties.
 */
#pragma once
// Classes described only for the binding tests, registered under Host.Test.
#include <map>
#include <string>
#include <vector>

#include "platform/engine/Callback.h"
#include "platform/engine/ClassDesc.h"
#include "platform/engine/Types.h"
#include "platform/lua/LuaTable.h"

namespace bindingtest {

namespace eng = platform::engine;

enum class Mood : int32_t { Calm = 0, Happy = 1, Sad = 2 };
const eng::EnumDesc& describeEnum(Mood);

class Counter : public eng::Object {
  SPINORA_CLASS(Counter)
 public:
  Counter() : Object("counter") {}
  explicit Counter(int32_t start) : Object("counter"), count(start) {}
  // label_ initialises both the base and the label field, so it is copied, not moved. Counter("a",
  // 5) then describes itself as "a:5".
  Counter(std::string label_, int32_t start) : Object(label_), count(start), label(label_) {}

  int32_t count = 0;
  // 1.5 and the 0.25 below are exact in binary, so tests can compare them with ==.
  float speed = 1.5f;
  double ratio = 0.25;
  int64_t big = 0;
  std::string label = "none";
  std::optional<std::string> note;
  bool flag = false;
  int32_t fixed = 7;    // read-only to scripts
  int32_t sink = 0;     // write-only to scripts
  int32_t secret = 42;  // hidden from scripts
  Mood mood = Mood::Calm;
  eng::Vector3 position{1, 2, 3};
  eng::Color tint{1, 1, 1, 1};
  std::vector<int32_t> values;
  eng::Array<int32_t> slots = eng::Array<int32_t>(3);
  std::vector<std::string> names;
  std::vector<std::vector<int32_t>> rows;
  std::vector<eng::Ref<Counter>> children;
  std::map<std::string, int32_t> scores;
  std::map<int32_t, std::string> labels;
  eng::Bytes data;
  eng::Callback<int32_t> onDone;
  eng::Callback<eng::Ref<Counter>, std::string> onNamed;
  platform::lua::LuaTable self;
  eng::Ref<Counter> other;

  static int32_t total;
  static eng::Ref<Counter> instance;
  static std::vector<int32_t> shared;

  // Lets C++ code mark the object destroyed while references to it still exist.
  void destroyNow() { markDestroyed(); }

  // Operations.
  void SetCount(int32_t v) { count = v; }
  int32_t Add(int32_t v) { return count += v; }
  // Each variant has its own C++ name so that its address is unambiguous as a template argument.
  // The returned text names the parameter type that was chosen.
  std::string Pick(int32_t) { return "int32"; }
  std::string PickF(float) { return "float"; }
  std::string PickS(const std::string&) { return "text"; }
  std::string PickB(bool) { return "bool"; }
  std::string PickO(eng::Ref<Counter>) { return "object"; }
  std::string PickV(eng::Vector3) { return "Vector3"; }
  std::string Describe() const { return label + ":" + std::to_string(count); }
  std::vector<int32_t> MakeList() const { return {count, count + 1, count + 2}; }
  // Takes its own copy of the list; an empty one gives 0.
  int32_t Sum(std::vector<int32_t> v) const {
    int32_t s = 0;
    for (int32_t x : v) s += x;
    return s;
  }
  void Fire(int32_t v) { onDone(v); }
  void SetMood(Mood m) { mood = m; }
  eng::Ref<Counter> Other() const { return other; }

  // Class-wide operations.
  static int32_t Twice(int32_t v) { return 2 * v; }
  static std::string Concat(const std::string& a, const std::string& b) { return a + b; }
  static int32_t Fail(const std::string& why);
  static eng::Ref<Counter> Make(const std::string& label, int32_t start) {
    return eng::make<Counter>(label, start);
  }
  // Builds a new buffer and leaves the input as it was: bytes 1, 2, 3 come back as 3, 2, 1.
  static eng::Bytes Reverse(const eng::Bytes& b) { return eng::Bytes(b.rbegin(), b.rend()); }

  // Properties.
  int32_t doubled() const { return count * 2; }
  // Integer division drops the remainder: setting 7 stores count 3, and doubled() then reads 6.
  void setDoubled(int32_t v) { count = v / 2; }
  std::string title() const { return "T:" + label; }
  void setHalf(int32_t v) { count = v * 2; }
  static int32_t totalTimesTen() { return total * 10; }
};

class Special : public Counter {
  SPINORA_CLASS(Special)
 public:
  int32_t level = 3;
  // Not virtual, so the static type decides which Add runs. From count 1, Add(2) gives 201 here
  // but 3 through a Counter reference.
  int32_t Add(int32_t v) { return count += 100 * v; }  // hides Counter.Add
  std::string Kind() const { return "special"; }
};

// Resets the class-wide state the tests share.
void resetStatics();

}  // namespace bindingtest
