/*
 * Runs the download cache against a real HTTP server on this machine and checks what reaches the
 * caller, the server and the cache folder. A load returns an operation at once, and the tests wait
 * for it and then read its bundle or its error. The server's request counts tell a download from a
 * cache hit, and listing the folder shows whether partial files were left behind. Most tests build
 * a cache of their own on a scratch folder, while a few go through the static functions, which use
 * the one current cache.
 */
#include "platform/assets/DownloadCache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "platform/assets/AssetTestSupport.h"
#include "platform/assets/BundleWriter.h"
#include "platform/assets/Sha256.h"
#include "platform/assets/TestHttpServer.h"
#include "platform/engine/Log.h"

using namespace platform::assets;
using assets_test::waitUntilDone;
using platform::engine::Bytes;
using platform::engine::LogCapture;
using platform::engine::LogLevel;
using platform::engine::Ref;

namespace {

const std::string kBootPath = "Assets/Boot/Boot.lua.txt";

// A bundle as a string, the form in which the server takes its bodies. It is built from a range,
// so zero bytes inside the archive are kept.
std::string bundleText(const std::string& text) {
  const Bytes b = BundleWriter().add(kBootPath, text).toBytes();
  return std::string(b.begin(), b.end());
}

// 64 KiB leaves room for the small test bundles and is passed by the 100 KiB bodies further down.
// Both times are shorter than the 20 s that waitUntilDone allows, so a stuck transfer ends with
// its own error before the wait gives up.
DownloadLimits testLimits() {
  DownloadLimits l;
  l.maxBytes = 64 * 1024;
  l.connectTimeoutSeconds = 5;
  l.stallSeconds = 10;
  return l;
}

// Each test gets its own server, with its own request counts, and its own folder, so no entry is
// cached when a test begins.
class DownloadCacheThreadedTest : public ::testing::Test {
 protected:
  DownloadCacheThreadedTest() {
    auto& s = server_.server();
    s.Get("/boot", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(boot_, "application/octet-stream");
    });
    // Each download of /versioned yields a bundle saying which request it answered.
    s.Get("/versioned", [this](const httplib::Request&, httplib::Response& res) {
      // The count is raised for each request, so the text in a bundle tells which download it came
      // from. It is atomic because handlers run on the server's threads.
      res.set_content(bundleText("answer " + std::to_string(++versioned_)),
                      "application/octet-stream");
    });
    s.Get("/old",
          [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/boot"); });
  }

  // Starts a load and waits for its end, good or bad. A timeout is recorded as a failure but the
  // operation is still returned, as a fatal assertion cannot be used in a function with a result.
  Ref<CacheLoadOperation> load(DownloadCache& cache, const std::string& url, int32_t version) {
    Ref<CacheLoadOperation> op = cache.loadFromCacheOrDownload(url, version);
    EXPECT_TRUE(waitUntilDone(*op)) << "download did not complete";
    return op;
  }
  // Empty when the load gave no bundle, so a failed load compares unequal to any expected text
  // without a crash.
  static std::optional<std::string> bootText(const Ref<CacheLoadOperation>& op) {
    if (!op->bundle()) return std::nullopt;
    return op->bundle()->LoadText(kBootPath);
  }

  assets_test::TestHttpServer server_;
  assets_test::ScratchDir userDir_;
  std::string boot_ = bundleText("boot script v2");
  std::atomic<int> versioned_{0};
};

}  // namespace

TEST_F(DownloadCacheThreadedTest, DownloadsOnceThenLoadsFromTheCache) {
  // open makes the cache the current one, which the static functions then use, and puts its files
  // in a "cache" folder below the one given. The constructor used in other tests takes the cache
  // folder itself and is not asked for a current cache.
  Ref<DownloadCache> cache = DownloadCache::open(userDir_.path(), testLimits());
  EXPECT_EQ(DownloadCache::current(), cache);
  EXPECT_EQ(cache->folder(), userDir_.path() / "cache");
  const std::string url = server_.url("/boot");
  EXPECT_FALSE(DownloadCache::IsCached(url, 2));

  Ref<CacheLoadOperation> first = DownloadCache::LoadFromCacheOrDownload(url, 2);
  ASSERT_TRUE(waitUntilDone(*first));
  EXPECT_EQ(first->error(), std::nullopt);
  EXPECT_EQ(bootText(first), "boot script v2");
  EXPECT_TRUE(DownloadCache::IsCached(url, 2));
  EXPECT_EQ(server_.requests("/boot"), 1);

  Ref<CacheLoadOperation> second = DownloadCache::LoadFromCacheOrDownload(url, 2);
  ASSERT_TRUE(waitUntilDone(*second));
  EXPECT_EQ(bootText(second), "boot script v2");
  // The second load gives the same text as a new download would, so the request count is what
  // shows that it came from the folder.
  EXPECT_EQ(server_.requests("/boot"), 1) << "a cached bundle was downloaded again";
  // The current cache is static and would otherwise stay in place for the tests that follow. The
  // local Ref still holds the object, but current() is empty from here on.
  DownloadCache::closeCurrent();
  EXPECT_FALSE(DownloadCache::current());
}

TEST_F(DownloadCacheThreadedTest, EntryNameIsAHashOfVersionAndAddress) {
  DownloadCache cache(userDir_ / "cache", testLimits());
  const std::string url = server_.url("/boot");
  ASSERT_TRUE(load(cache, url, 7)->bundle());
  const std::vector<std::string> files = assets_test::fileNames(cache.folder());
  ASSERT_EQ(files.size(), 1u);
  // The hash covers the version, a newline and the address, in that order. This is how entries are
  // found again on disk: with any change to it, bundles cached earlier would no longer be found.
  EXPECT_EQ(files[0], Sha256::hex("7\n" + url) + ".bundle");
  for (const std::string& part :
       std::vector<std::string>{"127.0.0.1", std::to_string(server_.port()), "boot", "http"})
    EXPECT_EQ(files[0].find(part), std::string::npos) << part;
  // An address that looks like a path still lands inside the cache folder.
  const std::string sneaky = server_.url("/../../../../tmp/evil");
  // Nothing is loaded here, entryPath just works out the name. The dots and slashes of the address
  // go into the hash and cannot act as folders.
  EXPECT_EQ(cache.entryPath(sneaky, 1).parent_path(), cache.folder());
}

// The version is part of the key, so a new version does not replace the old one.
TEST_F(DownloadCacheThreadedTest, VersionsOfOneAddressAreKeptApart) {
  DownloadCache cache(userDir_ / "cache", testLimits());
  const std::string url = server_.url("/versioned");
  EXPECT_EQ(bootText(load(cache, url, 1)), "answer 1");
  EXPECT_EQ(bootText(load(cache, url, 2)), "answer 2");
  EXPECT_TRUE(cache.isCached(url, 1));
  EXPECT_TRUE(cache.isCached(url, 2));
  EXPECT_FALSE(cache.isCached(url, 3));
  // Had this gone to the server, it would have said "answer 3".
  EXPECT_EQ(bootText(load(cache, url, 1)), "answer 1");  // the older version, from the cache
  EXPECT_EQ(server_.requests("/versioned"), 2);
  EXPECT_EQ(assets_test::fileNames(cache.folder()).size(), 2u);
}

TEST_F(DownloadCacheThreadedTest, FollowsRedirects) {
  DownloadCache cache(userDir_ / "cache", testLimits());
  const std::string url = server_.url("/old");
  EXPECT_EQ(bootText(load(cache, url, 2)), "boot script v2");
  // The entry is kept under the address that was asked for, not the one the redirect led to, so
  // the next load needs no request at all.
  EXPECT_TRUE(cache.isCached(url, 2));
}

// Each way of failing must end the same way: the operation completes without a bundle, its error
// names the address and the reason, the error is logged, and the folder is empty. The routes are
// set up first and then tried one by one from the table.
TEST_F(DownloadCacheThreadedTest, FailuresCompleteWithAnErrorAndLeaveNoEntry) {
  auto& s = server_.server();
  // A zip has its end record at its tail, so the first half cannot be opened as a bundle.
  const std::string half = boot_.substr(0, boot_.size() / 2);
  s.Get("/error", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
  s.Get("/garbage", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("this is not a bundle", "application/octet-stream");
  });
  // Announces the whole length, sends half, closes.
  s.Get("/cut-sized", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(boot_.size(), "application/octet-stream",
                             [&](size_t offset, size_t, httplib::DataSink& sink) {
                               // The server asks again for the rest, and returning false makes it
                               // drop the connection. The client was told the full length and so
                               // sees a broken transfer: "failed", not "damaged".
                               if (offset > 0) return false;
                               return sink.write(half.data(), half.size());
                             });
  });
  // Announces no length, sends half, closes: the transfer looks complete to the client.
  s.Get("/cut-unsized", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider("application/octet-stream", [&](size_t, httplib::DataSink& sink) {
      sink.write(half.data(), half.size());
      sink.done();
      return true;
    });
  });
  s.Get("/cut-chunked", [&](const httplib::Request&, httplib::Response& res) {
    // A chunked body ends with a closing chunk. It is missing here, so the client can tell that
    // the transfer broke off even without a length.
    res.set_chunked_content_provider("application/octet-stream",
                                     [&](size_t offset, httplib::DataSink& sink) {
                                       if (offset > 0) return false;
                                       return sink.write(half.data(), half.size());
                                     });
  });
  // 100 KiB against the limit of 64 KiB. The content does not matter, as the size stops the
  // transfer before the bundle is opened.
  const std::string big(100 * 1024, 'x');
  s.Get("/big", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(big, "application/octet-stream");
  });
  // With no length announced, the limit can only be noticed by counting the bytes as they arrive.
  s.Get("/big-unsized", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider("application/octet-stream", [&](size_t, httplib::DataSink& sink) {
      sink.write(big.data(), big.size());
      sink.done();
      return true;
    });
  });
  // A sound archive whose one entry fails its checksum.
  std::string badCrc;
  {
    const Bytes stored =
        BundleWriter()
            .add(kBootPath, std::string(500, 'z'), BundleWriter::Compression::Store)
            .toBytes();
    badCrc.assign(stored.begin(), stored.end());
    // With a name of 24 characters and no extra field the data starts at 30 + 24 = 54, so byte 100
    // is one of the 500 stored ones; the change turns a "z" into "Z". The directory stays intact
    // and the bundle would open, so this case shows that entries are checked before a download is
    // accepted.
    badCrc[100] ^= 0x20;
  }
  s.Get("/bad-crc", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(badCrc, "application/octet-stream");
  });
  // Redirects to itself, so the load ends only because the number of redirects followed is
  // limited.
  s.Get("/loop",
        [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
  const std::string ftp = "ftp://127.0.0.1:" + std::to_string(server_.port()) + "/boot";
  s.Get("/to-ftp", [&](const httplib::Request&, httplib::Response& res) { res.set_redirect(ftp); });

  struct Case {
    std::string url;
    const char* reason;  // part of the error text
  };
  // A port with no one listening: the connection itself fails and there is no HTTP status to
  // report.
  const std::string refused = "http://127.0.0.1:" + std::to_string(assets_test::closedPort());
  const Case cases[] = {
      {server_.url("/missing"), "HTTP status 404"},
      {server_.url("/error"), "HTTP status 500"},
      {refused + "/boot", "failed"},
      {server_.url("/garbage"), "damaged"},
      {server_.url("/cut-sized"), "failed"},
      {server_.url("/cut-unsized"), "damaged"},
      {server_.url("/cut-chunked"), "failed"},
      {server_.url("/bad-crc"), "CRC error"},
      {server_.url("/big"), "larger than the limit"},
      {server_.url("/big-unsized"), "larger than the limit"},
      {server_.url("/loop"), "failed"},
      {server_.url("/to-ftp"), "failed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    // A new folder and cache for each case, so a file left behind is blamed on the case that left
    // it.
    assets_test::ScratchDir dir;
    DownloadCache cache(dir / "cache", testLimits());
    LogCapture log;
    Ref<CacheLoadOperation> op = load(cache, c.url, 2);
    EXPECT_FALSE(op->bundle());
    const std::string error = op->error().value_or("");
    EXPECT_NE(error.find(c.url), std::string::npos) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_TRUE(log.contains(c.url, LogLevel::Error));
    EXPECT_FALSE(cache.isCached(c.url, 2));
    // This covers the partial file as well as the finished entry.
    EXPECT_TRUE(assets_test::fileNames(cache.folder()).empty()) << "a file was left behind";
  }
  EXPECT_EQ(server_.requests("/boot"), 0) << "a redirect to ftp was followed";
}

// Other schemes and texts that are no address are turned down before any connection is made, as
// the request count of 0 shows. The refusal arrives like any other failure, through a completed
// operation and not as an exception.
TEST_F(DownloadCacheThreadedTest, OnlyHttpAddressesAreAccepted) {
  DownloadCache cache(userDir_ / "cache", testLimits());
  for (const std::string& url :
       std::vector<std::string>{"ftp://127.0.0.1:" + std::to_string(server_.port()) + "/boot",
                                std::string("file:///etc/passwd"), std::string("not an address"),
                                std::string("/boot")}) {
    SCOPED_TRACE(url);
    Ref<CacheLoadOperation> op = load(cache, url, 2);
    EXPECT_FALSE(op->bundle());
    EXPECT_NE(op->error().value_or("").find("refused"), std::string::npos)
        << op->error().value_or("");
  }
  EXPECT_EQ(server_.totalRequests(), 0);
  EXPECT_TRUE(assets_test::fileNames(cache.folder()).empty());
}

// Addresses may carry a password or a token, while error texts, operation names and log lines are
// widely visible. User, password, query and fragment must be cut from them, and host and path must
// stay so that the message is still of use.
TEST_F(DownloadCacheThreadedTest, MessagesShowNoQueryOrCredentials) {
  DownloadCache cache(userDir_ / "cache", testLimits());
  const std::string host = "127.0.0.1:" + std::to_string(server_.port());
  LogCapture log;
  // Has all the parts to be hidden and leads to a 404, so the address gets into an error text. The
  // load after it succeeds, which covers the messages of the good path.
  Ref<CacheLoadOperation> failed =
      load(cache, "http://user:hunter2@" + host + "/missing?token=SECRET#frag", 1);
  Ref<CacheLoadOperation> ok = load(cache, "http://" + host + "/boot?token=SECRET", 1);
  ASSERT_TRUE(ok->bundle());
  const std::string error = failed->error().value_or("");
  EXPECT_NE(error.find("http://" + host + "/missing"), std::string::npos) << error;
  // Without a single line the loop over the log below would pass without checking anything.
  ASSERT_FALSE(log.lines().empty());
  for (const std::string& text : {error, ok->name()})
    for (const char* secret : {"SECRET", "token", "hunter2", "user", "frag"})
      EXPECT_EQ(text.find(secret), std::string::npos) << text;
  for (const auto& line : log.lines())
    for (const char* secret : {"SECRET", "token", "hunter2", "frag"})
      EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
}

// Stops a download halfway by destroying its cache. The server holds the second half back, so the
// transfer cannot finish by itself while the test looks at the state in between.
TEST_F(DownloadCacheThreadedTest, PartialDownloadIsNotCachedAndDestructionStopsIt) {
  const std::string half = boot_.substr(0, boot_.size() / 2);
  std::atomic<bool> halfSent{false};
  std::atomic<bool> release{false};
  server_.server().Get("/stall", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(boot_.size(), "application/octet-stream",
                             [&](size_t offset, size_t, httplib::DataSink& sink) {
                               if (offset == 0) {
                                 halfSent = sink.write(half.data(), half.size());
                                 return halfSent.load();
                               }
                               // Waits until the test releases it or the client is gone. The
                               // second condition lets the handler end after the cache has dropped
                               // the connection.
                               while (!release && sink.is_writable())
                                 std::this_thread::sleep_for(std::chrono::milliseconds(5));
                               return false;
                             });
  });
  const std::string url = server_.url("/stall");
  // Held by a Ref, not as a local object, so the test can destroy it at a moment of its choosing.
  auto cache = platform::engine::make<DownloadCache>(userDir_ / "cache", testLimits());
  Ref<CacheLoadOperation> op = cache->loadFromCacheOrDownload(url, 2);
  // A copy of the path, because it is needed after the cache has been destroyed.
  const auto folder = cache->folder();
  // Wait until the half has arrived in the temporary file.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // The server marks the half as sent after its write returns, which may be after the client
  // has seen it: wait for both.
  while ((op->progress() < 0.4f || !halfSent.load()) && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ASSERT_TRUE(halfSent.load());
  EXPECT_FALSE(op->isDone());
  EXPECT_FALSE(cache->isCached(url, 2));
  const auto files = assets_test::fileNames(folder);
  ASSERT_EQ(files.size(), 1u);
  // Data arrives under a temporary name, so a half-written file cannot be taken for a cached
  // bundle.
  EXPECT_TRUE(files[0].ends_with(".part")) << files[0];

  cache.reset();  // stops and joins the download
  // The operation outlives its cache and must still come to an end, so that whoever holds it does
  // not wait forever. It carries an error and no bundle.
  EXPECT_TRUE(op->isDone());
  EXPECT_FALSE(op->bundle());
  EXPECT_NE(op->error().value_or("").find("cancelled"), std::string::npos);
  EXPECT_TRUE(assets_test::fileNames(folder).empty());
  release = true;
}

TEST_F(DownloadCacheThreadedTest, DamagedCachedEntryIsRemovedAndDownloadedAgainLater) {
  DownloadCache cache(userDir_ / "cache", testLimits());
  const std::string url = server_.url("/boot");
  ASSERT_TRUE(load(cache, url, 2)->bundle());
  // Cuts the cached file to 100 bytes while its name stays right, so the cache finds the entry and
  // notices the damage only on opening it.
  std::filesystem::resize_file(cache.entryPath(url, 2), 100);
  LogCapture log;
  Ref<CacheLoadOperation> damaged = load(cache, url, 2);
  // The load that meets the damage fails and removes the file. This makes the entry count as not
  // cached, so the next load fetches it anew.
  EXPECT_FALSE(damaged->bundle());
  EXPECT_NE(damaged->error().value_or("").find(url), std::string::npos);
  EXPECT_FALSE(cache.isCached(url, 2));
  EXPECT_EQ(server_.requests("/boot"), 1);  // the damaged entry itself is not retried
  EXPECT_EQ(bootText(load(cache, url, 2)), "boot script v2");
  EXPECT_EQ(server_.requests("/boot"), 2);
}

TEST_F(DownloadCacheThreadedTest, LeftoverPartialFilesAreRemovedOnOpen) {
  const auto folder = userDir_ / "cache";
  std::filesystem::create_directories(folder);
  assets_test::writeFile(folder / "0123.abcdef.part", Bytes{1, 2, 3});
  assets_test::writeFile(folder / "kept.bundle", Bytes{1, 2, 3});
  DownloadCache cache(folder, testLimits());
  EXPECT_EQ(assets_test::fileNames(folder), std::vector<std::string>{"kept.bundle"});
}

TEST_F(DownloadCacheThreadedTest, WithoutAnOpenCacheNothingIsCachedAndLoadsFail) {
  // An earlier test may have left a current cache open, as it is static.
  DownloadCache::closeCurrent();
  const std::string url = server_.url("/boot");
  EXPECT_FALSE(DownloadCache::IsCached(url, 2));
  LogCapture log;
  Ref<CacheLoadOperation> op = DownloadCache::LoadFromCacheOrDownload(url, 2);
  // No waiting here: with no cache there is nothing to start, so the operation is already complete
  // when it is returned.
  ASSERT_TRUE(op->isDone());
  EXPECT_FALSE(op->bundle());
  EXPECT_NE(op->error().value_or("").find(url), std::string::npos);
  EXPECT_EQ(server_.totalRequests(), 0);
}

namespace {

// Servers that never finish: one dripping two bytes a second, one sending fast but without end.
TEST_F(DownloadCacheThreadedTest, SlowOrEndlessTransfersEndWithATimeError) {
  // Shared with the server's thread, which may still run a handler after the test body ends.
  auto stop = std::make_shared<std::atomic<bool>>(false);
  server_.server().Get("/drip", [stop](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("application/octet-stream",
                                     [stop](size_t, httplib::DataSink& sink) {
                                       // Two bytes a second are far below the limit of 100 set
                                       // further down, so this transfer counts as stalled.
                                       std::this_thread::sleep_for(std::chrono::seconds(1));
                                       return !*stop && sink.write("PK", 2);
                                     });
  });
  server_.server().Get("/endless", [stop](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider(
        "application/octet-stream", [stop](size_t, httplib::DataSink& sink) {
          std::this_thread::sleep_for(std::chrono::milliseconds(50));
          const std::string piece(400, 'e');  // 8 KB a second, above the low-speed limit
          return !*stop && sink.write(piece.data(), piece.size());
        });
  });
  DownloadLimits limits = testLimits();
  // The two servers meet different limits. /drip stays below 100 bytes a second for longer than 1
  // s. /endless is fast enough and is ended by the total of 3 s; by then it has sent about 24 KB,
  // so the 64 KiB size limit does not step in first.
  limits.lowSpeedBytesPerSecond = 100;
  limits.stallSeconds = 1;
  limits.totalTimeoutSeconds = 3;
  for (const char* path : {"/drip", "/endless"}) {
    SCOPED_TRACE(path);
    assets_test::ScratchDir dir;
    DownloadCache cache(dir / "cache", limits);
    LogCapture log;
    Ref<CacheLoadOperation> op = load(cache, server_.url(path), 2);
    EXPECT_FALSE(op->bundle());
    // Both limits are reported with the same words, so the caller need not know which of them
    // ended the transfer.
    EXPECT_NE(op->error().value_or("").find("the transfer took too long"), std::string::npos)
        << op->error().value_or("");
    EXPECT_TRUE(assets_test::fileNames(cache.folder()).empty());
  }
  *stop = true;
}

// A second process (here: a second cache) opening the same folder while a download runs removes
// only stale partial files, never the one being written.
TEST_F(DownloadCacheThreadedTest, ASecondCacheOnTheFolderLeavesADownloadInProgress) {
  // The server's thread holds copies: it may still be sending after the test body ends.
  const std::string whole = boot_;
  auto release = std::make_shared<std::atomic<bool>>(false);
  server_.server().Get("/slow", [whole, release](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(whole.size(), "application/octet-stream",
                             [whole, release](size_t offset, size_t, httplib::DataSink& sink) {
                               // Sends the first half, then holds the rest back until the test
                               // lets go, so the partial file stays in use while the second cache
                               // opens the folder.
                               if (offset == 0) return sink.write(whole.data(), whole.size() / 2);
                               while (!*release && sink.is_writable())
                                 std::this_thread::sleep_for(std::chrono::milliseconds(5));
                               return sink.write(whole.data() + offset, whole.size() - offset);
                             });
  });
  const auto folder = userDir_ / "cache";
  std::filesystem::create_directories(folder);
  // Lies there before the first cache opens, which must remove it.
  assets_test::writeFile(folder / "stale.abcdef.part", Bytes{1, 2, 3});
  DownloadCache first(folder, testLimits());
  EXPECT_FALSE(std::filesystem::exists(folder / "stale.abcdef.part"));
  Ref<CacheLoadOperation> op = first.loadFromCacheOrDownload(server_.url("/slow"), 2);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // Half of the body is 0.5 of the announced length, so 0.4 is passed once most of that half has
  // arrived and the partial file exists.
  while (op->progress() < 0.4f && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ASSERT_EQ(assets_test::fileNames(folder).size(), 1u);

  // Planted again, because the first cache has already removed the one above. Now a stale and a
  // live partial file lie side by side.
  assets_test::writeFile(folder / "stale.abcdef.part", Bytes{1, 2, 3});
  DownloadCache second(folder, testLimits());
  const auto names = assets_test::fileNames(folder);
  ASSERT_EQ(names.size(), 1u) << "the stale file is removed, the live one kept";
  EXPECT_TRUE(names[0].ends_with(".part")) << names[0];
  // The count alone would also be right if the wrong one of the two files had been removed.
  EXPECT_NE(names[0], "stale.abcdef.part");

  *release = true;
  // The download runs to its end after the second cache has opened, which shows that its file was
  // not disturbed.
  ASSERT_TRUE(waitUntilDone(*op));
  EXPECT_EQ(bootText(op), "boot script v2") << op->error().value_or("");
  // The second cache did not load this bundle itself and still finds it, since the entry lies in
  // the folder they share.
  EXPECT_TRUE(second.isCached(server_.url("/slow"), 2));
}

}  // namespace
