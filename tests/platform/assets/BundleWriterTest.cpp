/*
 * Checks BundleWriter mainly by reading its output back through Bundle, both from a written file
 * and from bytes in memory. Entries are collected with add, and writeFile or toBytes can then be
 * called repeatedly on the same writer. The remaining tests cover replacing a file, repeatable
 * output, an empty archive and refused input.
 */
#include "platform/assets/BundleWriter.h"

#include <gtest/gtest.h>

#include "platform/assets/AssetTestSupport.h"
#include "platform/assets/Bundle.h"

using namespace platform::assets;
using platform::engine::Bytes;
using platform::engine::Ref;

TEST(BundleWriter, RoundTripThroughFileAndMemory) {
  assets_test::ScratchDir dir;
  Bytes binary;
  // The cast keeps the product modulo 256, so i = 9 gives 279 - 256 = 23. The 5,000 bytes thus run
  // through the full range of values.
  for (int i = 0; i < 5000; ++i) binary.push_back(static_cast<uint8_t>(i * 31));
  BundleWriter w;
  w.add("Assets/LuaCode/Lua/Main.lua.txt", "C0FFEE")
      .add("Assets/Art/coin.png", binary, BundleWriter::Compression::Store)
      .add("Assets/Art/compressed.bin", binary)
      .add("Assets/Empty.txt", std::string_view());
  const auto path = dir / "luacode";
  w.writeFile(path);

  for (Ref<Bundle> b :
       {Bundle::LoadFromFile(path.string()), Bundle::FromBytes("mem", w.toBytes())}) {
    ASSERT_TRUE(b);
    EXPECT_EQ(b->entries().size(), 4u);
    EXPECT_EQ(b->LoadText("Assets/LuaCode/Lua/Main.lua.txt"), "C0FFEE");
    EXPECT_EQ(b->LoadBytes("Assets/Art/coin.png"), binary);
    EXPECT_EQ(b->LoadBytes("Assets/Art/compressed.bin"), binary);
    EXPECT_EQ(b->LoadText("Assets/Empty.txt"), "");
    EXPECT_NO_THROW(b->verify());
  }
  // Only the bundle is left: the temporary file was renamed onto it.
  EXPECT_EQ(assets_test::fileNames(dir.path()), std::vector<std::string>{"luacode"});
}

TEST(BundleWriter, ReplacesAnExistingFileAndIsReproducible) {
  assets_test::ScratchDir dir;
  const auto path = dir / "boot";
  assets_test::writeFile(path, Bytes{'o', 'l', 'd'});
  BundleWriter w;
  w.add("a.txt", "first");
  w.writeFile(path);
  EXPECT_EQ(assets_test::readFile(path), w.toBytes());
  // A second writer given the same entry must produce identical bytes, so the output may not
  // depend on the writer or the moment.
  EXPECT_EQ(BundleWriter().add("a.txt", "first").toBytes(), w.toBytes());
  Ref<Bundle> b = Bundle::LoadFromFile(path.string());
  ASSERT_TRUE(b);
  EXPECT_EQ(b->LoadText("a.txt"), "first");
}

// An archive without entries still has its zip end record, which is why it opens, unlike a file of
// zero bytes.
TEST(BundleWriter, EmptyArchiveOpensWithNoEntries) {
  Ref<Bundle> b = Bundle::FromBytes("empty", BundleWriter().toBytes());
  ASSERT_TRUE(b);
  EXPECT_TRUE(b->entries().empty());
}

TEST(BundleWriter, RefusesBadEntriesAndUnwritablePaths) {
  BundleWriter w;
  w.add("a.txt", "x");
  EXPECT_THROW(w.add("a.txt", "again"), std::invalid_argument);
  EXPECT_THROW(w.add("", "nameless"), std::invalid_argument);
  // Both refused calls must leave the writer as it was, holding just the first entry.
  EXPECT_EQ(w.size(), 1u);

  assets_test::ScratchDir dir;
  // writeFile does not create missing parent folders; it throws an error that names the target
  // path.
  const auto path = dir / "no-such-folder" / "boot";
  try {
    w.writeFile(path);
    ADD_FAILURE() << "wrote into a missing folder";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
  }
}
