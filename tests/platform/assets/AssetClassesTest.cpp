// What scripts see of the asset classes: names, class-wide members and read-only results.
#include <gtest/gtest.h>

#include "platform/engine/ClassDesc.h"

using namespace platform::engine;

namespace {
// Looks up registered class descriptions by name and checks what they offer to scripts, without
// creating a bundle or loading a file. A name that is not registered throws with that name in the
// message, so a test fails there and not on a null pointer later. The test then goes through
// operations, class roles and property accessors.
const ClassDesc& described(const char* name) {
  const ClassDesc* c = ClassRegistry::get().findClass(name);
  if (!c) throw std::runtime_error(std::string("not registered: ") + name);
  return *c;
}
}  // namespace

TEST(AssetClasses, OperationsAndPropertiesAsScriptsSeeThem) {
  const ClassDesc& bundle = described("Engine.Bundle");
  for (const char* op : {"LoadText", "Contains"}) {
    // The fatal check guards the next line, which dereferences the same lookup. The streamed name
    // tells which round of the loop failed.
    ASSERT_TRUE(bundle.findOperation(op)) << op;
    EXPECT_FALSE(bundle.findOperation(op)->isStatic) << op;
  }
  for (const char* op : {"LoadFromFile", "LoadFromFileAsync"}) {
    ASSERT_TRUE(bundle.findOperation(op)) << op;
    EXPECT_TRUE(bundle.findOperation(op)->isStatic) << op;
  }
  EXPECT_EQ(bundle.findOperation("LoadText")->overloads[0].result->kind, Kind::String);
  // Nullable means that a script has to expect nil in place of the text.
  EXPECT_TRUE(bundle.findOperation("LoadText")->overloads[0].result->nullable);
  EXPECT_EQ(bundle.createDefault, nullptr);  // bundles come only from files and downloads

  const ClassDesc& cache = described("Engine.Cache");
  EXPECT_EQ(cache.role, ClassRole::Static);
  for (const char* op : {"IsCached", "LoadFromCacheOrDownload"}) {
    ASSERT_TRUE(cache.findOperation(op)) << op;
    EXPECT_TRUE(cache.findOperation(op)->isStatic) << op;
  }

  struct Case {
    const char* cls;
    std::vector<const char*> properties;
  };
  // Scripts poll these operations and may only read them, so every listed property needs a getter
  // and no setter. Only the cache operation is checked for an error property.
  const Case operations[] = {{"Engine.BundleLoadOperation", {"isDone", "bundle"}},
                             {"Engine.CacheLoadOperation", {"isDone", "bundle", "error"}}};
  for (const Case& c : operations) {
    for (const char* name : c.properties) {
      const PropertyDesc* p = described(c.cls).findProperty(name);
      ASSERT_TRUE(p) << c.cls << "." << name;
      EXPECT_TRUE(p->get) << c.cls << "." << name;
      EXPECT_FALSE(p->set) << c.cls << "." << name << " is writable";
    }
  }
  // Compares addresses: the property's type must point to the same description that the registry
  // returned for Engine.Bundle, not to an equal copy.
  EXPECT_EQ(described("Engine.CacheLoadOperation").findProperty("bundle")->type->cls(), &bundle);
}
