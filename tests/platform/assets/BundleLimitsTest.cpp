// Bundles that inflate to far more than they weigh: refused from their directory when opened, and
// while inflating when the directory lies.
#include <gmock/gmock.h>

#include "platform/assets/Bundle.h"
#include "platform/assets/BundleWriter.h"

using namespace platform::assets;
using platform::engine::Bytes;
using ::testing::HasSubstr;

namespace {

constexpr uint64_t kMiB = 1 << 20;
const BundleLimits kSmall{kMiB, 2 * kMiB};

std::string openError(const Bytes& zip, BundleLimits limits) {
  try {
    Bundle::openBytes("bomb.bundle", zip, limits);
  } catch (const BundleError& e) {
    return e.what();
  }
  return "";
}

TEST(BundleLimitsTest, ADirectoryDeclaringMoreThanTheLimitsIsRefusedOnOpening) {
  const std::string zeros(kMiB + 1, '\0');  // deflates to about a kilobyte
  const std::string part(kMiB - 1, 'x');
  struct Case {
    const char* what;
    Bytes zip;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"one entry over the entry limit",
       BundleWriter().add("ok.txt", "fine").add("Art/bomb.png", zeros).toBytes(),
       "entry \"Art/bomb.png\" is 1048577 bytes uncompressed, more than the limit of 1048576 "
       "bytes"},
      {"entries over the total limit together",
       BundleWriter().add("a", part).add("b", part).add("c", part).toBytes(),
       "the entries are more than 2097152 bytes uncompressed in all"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_LT(c.zip.size(), 64u * 1024) << "small input";
    const std::string error = openError(c.zip, kSmall);
    EXPECT_THAT(error, HasSubstr("bomb.bundle"));
    EXPECT_THAT(error, HasSubstr(c.error));
    EXPECT_EQ(openError(c.zip, BundleLimits{}), "") << "within the default limits";
  }
  const Bytes exact = BundleWriter().add("a", std::string(kMiB, 'y')).toBytes();
  EXPECT_EQ(Bundle::openBytes("exact.bundle", exact, kSmall)->LoadText("a")->size(), kMiB);
}

// Sets the uncompressed size of the archive's only entry, in its local header and in the
// central directory, so that both agree on the lie.
void declareSize(Bytes& zip, uint32_t size) {
  const auto put = [&](size_t at) {
    for (int i = 0; i < 4; ++i) zip[at + i] = static_cast<uint8_t>(size >> (8 * i));
  };
  put(22);  // local header
  for (size_t i = 0; i + 4 <= zip.size(); ++i)
    if (zip[i] == 'P' && zip[i + 1] == 'K' && zip[i + 2] == 1 && zip[i + 3] == 2) put(i + 24);
}

TEST(BundleLimitsTest, AnEntryInflatingBeyondItsDeclaredSizeIsDamaged) {
  Bytes zip = BundleWriter().add("Boot.lua.txt", std::string(3 * kMiB, 'z')).toBytes();
  declareSize(zip, 100);
  auto bundle = Bundle::openBytes("liar.bundle", zip, kSmall);
  for (const auto& read : std::vector<std::function<void()>>{
           [&] { bundle->LoadText("Boot.lua.txt"); }, [&] { bundle->LoadBytes("Boot.lua.txt"); },
           [&] { bundle->verify(); }}) {
    try {
      read();
      ADD_FAILURE() << "read without error";
    } catch (const BundleError& e) {
      EXPECT_THAT(e.what(), HasSubstr("liar.bundle"));
      EXPECT_THAT(e.what(), HasSubstr("entry \"Boot.lua.txt\" is damaged"));
    }
  }
}

}  // namespace
