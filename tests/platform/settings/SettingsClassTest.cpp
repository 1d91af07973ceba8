/*
 * Calls the settings operations by name through the class descriptor registered as
 * "Engine.Settings", without using the C++ signatures. `call` looks the operation up, picks an
 * overload by argument count and runs it with arguments and result held in memory as variants. No
 * store is passed along: the operations act on the store that SettingsStore holds as current, so a
 * test opens one first and closes it afterwards. One test compares the descriptor with a table,
 * one checks the effects on a store, and one checks the error without a store.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "platform/engine/ClassDesc.h"
#include "platform/settings/Settings.h"
#include "platform/settings/SettingsStore.h"
#include "platform/settings/TempDir.h"

using namespace platform::engine;
using platform::settings::SettingsError;
using platform::settings::SettingsStore;

namespace {

using Value = std::variant<std::monostate, bool, int32_t, double, std::string>;

// Arguments and result held as plain values, as a caller without scripts would pass them.
class ValueArgs final : public CallArgs {
 public:
  explicit ValueArgs(std::vector<Value> v) : v_(std::move(v)) {}
  int count() const override { return static_cast<int>(v_.size()); }
  bool isNil(int i) const override { return std::holds_alternative<std::monostate>(v_.at(i)); }
  // std::get throws when the held alternative differs and at() throws when the index is out of
  // range, so an operation that reads the wrong kind or position fails the test instead of getting
  // a converted value.
  bool getBool(int i) override { return std::get<bool>(v_.at(i)); }
  int32_t getInt32(int i) override { return std::get<int32_t>(v_.at(i)); }
  int64_t getInt64(int i) override { return std::get<int32_t>(v_.at(i)); }
  double getNumber(int i) override { return std::get<double>(v_.at(i)); }
  // The view points into the string held in v_, so it is valid only while this object lives.
  std::string_view getString(int i) override { return std::get<std::string>(v_.at(i)); }
  Object* getObject(int, const ClassDesc&) override { throw std::logic_error("no objects"); }
  void read(int, const TypeDesc&, void*) override { throw std::logic_error("no other kinds"); }

 private:
  std::vector<Value> v_;
};

class ValueResult final : public CallResult {
 public:
  Value value;
  void setNil() override { value = std::monostate{}; }
  void setBool(bool v) override { value = v; }
  void setInt32(int32_t v) override { value = v; }
  void setInt64(int64_t) override { throw std::logic_error("no int64 results"); }
  void setNumber(double v) override { value = v; }
  // Copies the text, since the view may not outlive the invoke that passes it.
  void setString(std::string_view v) override { value = std::string(v); }
  void setObject(Object*) override { throw std::logic_error("no objects"); }
  void write(const TypeDesc&, const void*) override { throw std::logic_error("no other kinds"); }
};

const ClassDesc& settingsClass() {
  const ClassDesc* c = ClassRegistry::get().findClass("Engine.Settings");
  if (!c) throw std::logic_error("Engine.Settings is not registered");
  return *c;
}

// Calls the overload of `name` that takes as many arguments as given.
Value call(const std::string& name, std::vector<Value> args) {
  const OperationDesc* op = settingsClass().findOperation(name);
  if (!op) throw std::logic_error("no operation " + name);
  for (const Overload& o : op->overloads) {
    // Only the count decides: GetInt with two arguments takes the (String, Int32) overload, with
    // one the (String) overload. Types are not compared, so two overloads of equal length would be
    // told apart by order alone.
    if (o.params.size() != args.size()) continue;
    ValueArgs in(std::move(args));
    ValueResult out;
    o.invoke(nullptr, in, out);
    return out.value;
  }
  throw std::logic_error("no overload of " + name + " for " + std::to_string(args.size()));
}

TEST(SettingsClass, IsAStaticClassWithTheStoredSettingsOperations) {
  const ClassDesc& c = settingsClass();
  EXPECT_EQ(&c, &platform::settings::Settings::staticClass());
  EXPECT_EQ(c.role, ClassRole::Static);
  EXPECT_EQ(c.createDefault, nullptr);
  EXPECT_TRUE(c.constructors.empty());

  struct Expected {
    const char* name;
    std::vector<std::vector<Kind>> overloads;  // parameter kinds
    Kind result;
  };
  const Expected expected[] = {
      {"HasKey", {{Kind::String}}, Kind::Bool},
      {"GetInt", {{Kind::String}, {Kind::String, Kind::Int32}}, Kind::Int32},
      {"SetInt", {{Kind::String, Kind::Int32}}, Kind::Void},
      {"GetFloat", {{Kind::String}, {Kind::String, Kind::Float}}, Kind::Float},
      {"SetFloat", {{Kind::String, Kind::Float}}, Kind::Void},
      {"GetString", {{Kind::String}, {Kind::String, Kind::String}}, Kind::String},
      {"SetString", {{Kind::String, Kind::String}}, Kind::Void},
      {"DeleteKey", {{Kind::String}}, Kind::Void},
      {"DeleteAll", {{}}, Kind::Void},
      {"Save", {{}}, Kind::Void},
  };
  // The size check catches an operation that the table lacks; the loop catches one that the
  // descriptor lacks.
  EXPECT_EQ(c.operations.size(), std::size(expected));
  for (const auto& e : expected) {
    SCOPED_TRACE(e.name);
    const OperationDesc* op = c.findOperation(e.name);
    ASSERT_NE(op, nullptr);
    EXPECT_TRUE(op->isStatic);
    ASSERT_EQ(op->overloads.size(), e.overloads.size());
    // Overloads are compared by position, so the descriptor must list the shorter one first.
    for (size_t i = 0; i < e.overloads.size(); ++i) {
      const Overload& o = op->overloads[i];
      std::vector<Kind> kinds;
      for (const TypeDesc* p : o.params) kinds.push_back(p->kind);
      EXPECT_EQ(kinds, e.overloads[i]);
      // A null result descriptor counts as Void.
      EXPECT_EQ(o.result ? o.result->kind : Kind::Void, e.result);
    }
  }
}

// Closes the current store at the end, so that no test leaves it pointing into a removed folder.
class SettingsClassOnStore : public ::testing::Test {
 protected:
  // TearDown runs before the fixture's members are destroyed, so the store closes while its folder
  // still exists.
  void TearDown() override { SettingsStore::closeCurrent(); }
  settings_test::TempDir dir;
};

TEST_F(SettingsClassOnStore, OperationsWorkOnTheCurrentStore) {
  SettingsStore::open(dir.path());
  call("SetInt", {std::string("bootVersion"), int32_t{3}});
  // 0.5 and 1.25 are exact in float, so they survive the trip from double to float and back; 0.1
  // would come back changed.
  call("SetFloat", {std::string("volume"), 0.5});
  call("SetString", {std::string("bootUrl"), std::string("https://cdn.example.test/boot")});
  EXPECT_EQ(call("HasKey", {std::string("bootVersion")}), Value(true));
  EXPECT_EQ(call("GetInt", {std::string("bootVersion")}), Value(int32_t{3}));
  EXPECT_EQ(call("GetInt", {std::string("absent"), int32_t{9}}), Value(int32_t{9}));
  EXPECT_EQ(call("GetFloat", {std::string("volume")}), Value(0.5));
  EXPECT_EQ(call("GetFloat", {std::string("absent"), 1.25}), Value(1.25));
  EXPECT_EQ(call("GetString", {std::string("bootUrl")}),
            Value(std::string("https://cdn.example.test/boot")));
  EXPECT_EQ(call("GetString", {std::string("absent"), std::string("d")}), Value(std::string("d")));
  call("Save", {});
  call("DeleteKey", {std::string("volume")});
  EXPECT_EQ(call("HasKey", {std::string("volume")}), Value(false));

  // What was saved is in the file; the later delete was not saved.
  SettingsStore::open(dir.path());
  EXPECT_EQ(call("GetInt", {std::string("bootVersion")}), Value(int32_t{3}));
  EXPECT_EQ(call("GetFloat", {std::string("volume")}), Value(0.5));
  call("DeleteAll", {});
  EXPECT_EQ(call("HasKey", {std::string("bootUrl")}), Value(false));
}

TEST(SettingsClass, WithoutAStoreOperationsFailWithAClearError) {
  // The current store is shared by the whole process, so one left open by an earlier test would
  // hide the error.
  SettingsStore::closeCurrent();
  try {
    call("GetInt", {std::string("bootVersion")});
    ADD_FAILURE() << "no error";
  } catch (const SettingsError& e) {
    EXPECT_STREQ(e.what(), "stored settings: no settings store is open");
  }
}

}  // namespace
