/*
 * Checks Sha256 in two ways: the one-call hex function against known digests, and the incremental
 * update and finish calls against a single update over the same text.
 */
#include "platform/assets/Sha256.h"

#include <gtest/gtest.h>

using platform::assets::Sha256;

TEST(Sha256, MatchesPublishedDigests) {
  struct Case {
    std::string input;
    const char* digest;
  };
  const Case cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      // 56 bytes: the length no longer fits the first block, padding spills into a second.
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  // Prints the input's length on failure, as one of the inputs is a million characters long.
  for (const Case& c : cases) EXPECT_EQ(Sha256::hex(c.input), c.digest) << c.input.size();
}

TEST(Sha256, PiecewiseUpdatesEqualOneUpdate) {
  const std::string text(300, 'x');
  // The sizes lie around the 64-byte block: below, equal to and above it. A step of 7 leaves a
  // last piece of 6 bytes, since 300 = 42 * 7 + 6, and substr shortens that piece by itself.
  for (size_t step : {1u, 7u, 63u, 64u, 65u, 200u}) {
    Sha256 s;
    for (size_t i = 0; i < text.size(); i += step) s.update(std::string_view(text).substr(i, step));
    const auto digest = s.finish();
    Sha256 whole;
    whole.update(text);
    EXPECT_EQ(digest, whole.finish()) << "step " << step;
  }
}
