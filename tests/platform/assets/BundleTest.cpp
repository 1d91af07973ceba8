/*
 * Checks how a bundle is opened, read and refused, using real zip archives built by BundleWriter.
 * Most tests write one sample archive into a scratch folder, open it by path, from memory or on a
 * worker thread, and read its entries back. Two kinds of failure are kept apart: an archive that
 * cannot be opened gives a null bundle and a logged error, while a damaged entry shows itself as a
 * BundleError when it is read. An entry that is merely absent is no error and gives an empty
 * optional.
 */
#include "platform/assets/Bundle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "platform/assets/AssetTestSupport.h"
#include "platform/assets/BundleLoadOperation.h"
#include "platform/assets/BundleWriter.h"
#include "platform/engine/Log.h"

using namespace platform::assets;
using platform::engine::Bytes;
using platform::engine::LogCapture;
using platform::engine::LogLevel;
using platform::engine::Ref;

namespace {

// 24 characters long, which matters where the tests work out offsets in the archive.
const std::string kBootPath = "Assets/Boot/Boot.lua.txt";
const std::string kBootText = "ABCDEF0123";  // stands for an enciphered script

// Holds a compressed, a stored and an empty entry. ReadsEntriesInPlace expects entries() to list
// them in the order they are added here.
Bytes sampleArchive() {
  Bytes binary(256);
  // Each byte equals its index, so a shifted or cut read shows at once, and zero bytes and bytes
  // above 127 are covered too.
  for (size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<uint8_t>(i);
  return BundleWriter()
      .add(kBootPath, kBootText)
      .add("Assets/Art/raw.bin", binary, BundleWriter::Compression::Store)
      .add("Assets/Empty.txt", std::string_view())
      .toBytes();
}

class BundleTest : public ::testing::Test {
 protected:
  std::filesystem::path writeSample(const std::string& name = "boot") {
    const auto path = dir_ / name;
    assets_test::writeFile(path, sampleArchive());
    return path;
  }
  // As a member it outlives the bundles and operations local to a test, so the folder is removed
  // after they are gone.
  assets_test::ScratchDir dir_;
};

// Offset of the first entry's data: after the 30-byte local header, the name and the extra field.
size_t firstEntryData(const Bytes& zip) {
  // Zip stores its numbers with the low byte first, and the shift binds tighter than the "or". For
  // kBootPath the name length is 24, so without an extra field the data starts at 30 + 24 = 54.
  const size_t nameLength = zip[26] | zip[27] << 8;
  const size_t extraLength = zip[28] | zip[29] << 8;
  return 30 + nameLength + extraLength;
}

}  // namespace

TEST_F(BundleTest, ReadsEntriesInPlace) {
  const auto path = writeSample();
  Ref<Bundle> b = Bundle::LoadFromFile(path.string());
  ASSERT_TRUE(b);
  EXPECT_EQ(b->name(), path.string());
  EXPECT_EQ(b->LoadText(kBootPath), kBootText);
  const auto raw = b->LoadBytes("Assets/Art/raw.bin");
  ASSERT_TRUE(raw);
  ASSERT_EQ(raw->size(), 256u);
  EXPECT_EQ((*raw)[255], 255);
  // An empty entry gives an empty string, which is different from the empty optional of an absent
  // one.
  EXPECT_EQ(b->LoadText("Assets/Empty.txt"), "");
  // The head of an entry: its first bytes (all of a shorter one) and its whole size.
  const auto head = b->LoadHead("Assets/Art/raw.bin", 16);
  ASSERT_TRUE(head);
  EXPECT_EQ(head->bytes, Bytes(raw->begin(), raw->begin() + 16));
  EXPECT_EQ(head->size, 256u);
  // Asking for more than the entry holds is allowed: 1000 bytes are requested and the 10 there are
  // come back.
  const auto whole = b->LoadHead(kBootPath, 1000);
  ASSERT_TRUE(whole);
  EXPECT_EQ(std::string(whole->bytes.begin(), whole->bytes.end()), kBootText);
  EXPECT_EQ(whole->size, kBootText.size());
  EXPECT_TRUE(b->Contains(kBootPath));
  EXPECT_EQ(b->entries(),
            (std::vector<std::string>{kBootPath, "Assets/Art/raw.bin", "Assets/Empty.txt"}));
  // Nothing was extracted beside the bundle.
  EXPECT_EQ(assets_test::fileNames(dir_.path()), std::vector<std::string>{"boot"});
}

// Names are matched whole and with their case. A folder, with or without its slash, is not an
// entry even though entries lie below it, and neither is the empty name.
TEST_F(BundleTest, AbsentEntriesAreNone) {
  Ref<Bundle> b = Bundle::LoadFromFile(writeSample().string());
  ASSERT_TRUE(b);
  for (const std::string path : {"Assets/Boot/Missing.lua.txt", "assets/boot/boot.lua.txt",
                                 "Assets/Boot/", "Assets/Boot", ""}) {
    EXPECT_FALSE(b->Contains(path)) << path;
    EXPECT_EQ(b->LoadText(path), std::nullopt) << path;
    EXPECT_EQ(b->LoadBytes(path), std::nullopt) << path;
    EXPECT_FALSE(b->LoadHead(path, 16)) << path;
  }
}

TEST_F(BundleTest, OpensFromMemory) {
  Ref<Bundle> b = Bundle::FromBytes("downloaded", sampleArchive());
  ASSERT_TRUE(b);
  // The first argument of FromBytes is just a label. It stands in for the path, in messages as
  // well.
  EXPECT_EQ(b->source(), "downloaded");
  EXPECT_EQ(b->LoadText(kBootPath), kBootText);
  EXPECT_NO_THROW(b->verify());
}

// The same damage goes through the ways of opening: LoadFromFile and FromBytes return null and log
// the name they were given, while open throws.
TEST_F(BundleTest, MissingOrDamagedArchivesAreRefusedWithTheirName) {
  const Bytes good = sampleArchive();
  struct Case {
    const char* what;
    std::optional<Bytes> bytes;  // none: no file at all
  };
  const std::string text = "this is not an archive";
  const Case cases[] = {
      {"missing file", std::nullopt},
      {"empty file", Bytes()},
      {"not a zip", Bytes(text.begin(), text.end())},
      {"end record cut off", Bytes(good.begin(), good.end() - 10)},
      {"cut in half", Bytes(good.begin(), good.begin() + good.size() / 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto path = dir_ / (std::string("bad-") + c.what);
    if (c.bytes) assets_test::writeFile(path, *c.bytes);
    LogCapture log;
    EXPECT_FALSE(Bundle::LoadFromFile(path.string()));
    EXPECT_TRUE(log.contains(path.string(), LogLevel::Error));
    EXPECT_THROW(Bundle::open(path), BundleError);
    // The missing file has no bytes to open from memory, so this half applies to the other cases.
    if (c.bytes) {
      EXPECT_FALSE(Bundle::FromBytes("memory-copy", *c.bytes));
      EXPECT_TRUE(log.contains("memory-copy", LogLevel::Error));
    }
  }
}

// Both ways of storing are tried because the damage shows differently: a deflated stream may fail
// to inflate, while stored bytes can be copied out as they are and only their checksum gives them
// away.
TEST_F(BundleTest, DamagedEntryThrowsNamingBundleAndEntry) {
  struct Case {
    const char* what;
    BundleWriter::Compression compression;
  };
  const Case cases[] = {{"stored", BundleWriter::Compression::Store},
                        {"deflated", BundleWriter::Compression::Deflate}};
  std::string payload;
  // 200 differing lines keep the entry well above 40 bytes even when deflated, so the byte changed
  // below lies inside its data in both cases.
  for (int i = 0; i < 200; ++i) payload += "line " + std::to_string(i) + " of the boot script\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes zip = BundleWriter()
                    .add(kBootPath, payload, c.compression)
                    .add("Assets/Other.txt", "intact")
                    .toBytes();
    // An exclusive or with a non-zero value is sure to change the byte. Names, sizes and directory
    // stay as they were.
    zip[firstEntryData(zip) + 40] ^= 0x5a;  // inside the first entry's data
    const auto path = dir_ / (std::string("damaged-") + c.what);
    assets_test::writeFile(path, zip);

    Ref<Bundle> b = Bundle::LoadFromFile(path.string());
    ASSERT_TRUE(b);  // the directory is intact; the damage shows when the entry is read
    EXPECT_EQ(b->LoadText("Assets/Other.txt"), "intact");
    try {
      b->LoadText(kBootPath);
      // Reached when the read did not throw. ADD_FAILURE notes this and lets the remaining checks
      // run.
      ADD_FAILURE() << "a damaged entry was read";
    } catch (const BundleError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(path.string()), std::string::npos) << message;
      EXPECT_NE(message.find(kBootPath), std::string::npos) << message;
    }
    EXPECT_THROW(b->LoadBytes(kBootPath), BundleError);
    EXPECT_THROW(b->verify(), BundleError);
  }
}

TEST_F(BundleTest, ThreadedAsyncLoadCompletes) {
  const auto path = writeSample();
  Ref<BundleLoadOperation> op = Bundle::LoadFromFileAsync(path.string());
  ASSERT_TRUE(op);
  ASSERT_TRUE(assets_test::waitUntilDone(*op));
  ASSERT_TRUE(op->bundle());
  EXPECT_EQ(op->bundle()->LoadText(kBootPath), kBootText);
  EXPECT_EQ(op->progress(), 1.0f);
}

// A failed load still has to complete, or a caller polling isDone would wait forever. The failure
// shows as a null bundle.
TEST_F(BundleTest, ThreadedAsyncLoadOfMissingFileCompletesWithoutBundle) {
  const auto path = dir_ / "no-such-bundle";
  LogCapture log;
  Ref<BundleLoadOperation> op = Bundle::LoadFromFileAsync(path.string());
  ASSERT_TRUE(assets_test::waitUntilDone(*op));
  EXPECT_FALSE(op->bundle());
  EXPECT_TRUE(log.contains(path.string(), LogLevel::Error));
}

TEST_F(BundleTest, ThreadedAsyncLoadDroppedBeforeItEndsIsSafe) {
  const auto path = writeSample();
  // Each operation is dropped at once: its destruction must wait for its worker (the sanitizer
  // builds report a worker that outlives it).
  for (int i = 0; i < 20; ++i) Bundle::LoadFromFileAsync(path.string());
}

// Eight threads read the one bundle 100 times each, mixing compressed and stored entries, with no
// lock on the callers' side.
TEST_F(BundleTest, ThreadedConcurrentReadsOfOneBundle) {
  Ref<Bundle> b = Bundle::LoadFromFile(writeSample().string());
  ASSERT_TRUE(b);
  // The threads only count mismatches, and the check comes after all of them are joined.
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 100; ++i) {
        if (b->LoadText(kBootPath) != kBootText) ++wrong;
        if (!b->LoadBytes("Assets/Art/raw.bin") || !b->Contains(kBootPath)) ++wrong;
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(wrong.load(), 0);
}
