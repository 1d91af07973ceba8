#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "boot/RC4.h"
#include "boot/Rc4Helper.h"
#include "platform/engine/ClassDesc.h"

using platform::engine::Bytes;

namespace {

// Appends the UTF-8 form of a code point.
void appendUtf8(std::string& s, char32_t c) {
  // The first byte shows the length in its top bits, and each further byte carries six bits of the
  // code point, highest first. U+20AC takes the three-byte branch: 0xE0 | 0x02, 0x80 | 0x02 and
  // 0x80 | 0x2C give E2 82 AC.
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Random text of n characters from every UTF-8 length, surrogates excluded.
std::string randomText(size_t n, std::mt19937& rng) {
  // Both ends are inclusive. The three-byte range is split in two to leave out 0xD800 to 0xDFFF,
  // which have no valid UTF-8 form and so could not round-trip.
  const std::pair<char32_t, char32_t> ranges[] = {
      {0x20, 0x7E}, {0x80, 0x7FF}, {0x800, 0xD7FF}, {0xE000, 0xFFFF}, {0x10000, 0x10FFFF}};
  std::string s;
  for (size_t k = 0; k < n; ++k) {
    // Picking the range first makes short encodings turn up about as often as the huge four-byte
    // range. The + 1 below makes hi reachable: 0x20 to 0x7E spans 95 values, so 0 to 94 is added.
    const auto& [lo, hi] = ranges[rng() % std::size(ranges)];
    appendUtf8(s, static_cast<char32_t>(lo + rng() % (hi - lo + 1)));
  }
  return s;
}

// Only a to f are changed, the letters a hex text can contain.
std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
  return s;
}
std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// TearDown also runs after a failed assertion, so a key set inside one test does not reach the
// next.
class Rc4HelperTest : public ::testing::Test {
 protected:
  void SetUp() override { Rc4Helper::setScriptKey("k3y0fth3b1ld"); }
  void TearDown() override { Rc4Helper::clearScriptKey(); }
};

TEST_F(Rc4HelperTest, PublishedVectorsUnderTheirKeys) {
  const std::pair<const char*, std::pair<const char*, const char*>> vectors[] = {
      {"Key", {"Plaintext", "BBF316E8D940AF0AD3"}},
      {"Wiki", {"pedia", "1021BF0420"}},
  };
  for (const auto& [key, v] : vectors) {
    SCOPED_TRACE(key);
    Rc4Helper::setScriptKey(key);  // a new key replaces the cipher
    EXPECT_EQ(Rc4Helper::EncodeRC4(v.first), v.second);
    EXPECT_EQ(Rc4Helper::DecodeRC4(std::string(v.second)), v.first);
    EXPECT_EQ(Rc4Helper::DecodeRC4(lower(v.second)), v.first);
  }
}

TEST_F(Rc4HelperTest, RandomTextsRoundTrip) {
  std::mt19937 rng(2024);
  for (size_t n : {1u, 2u, 3u, 15u, 16u, 17u, 100u, 1000u, 20000u}) {
    const std::string text = randomText(n, rng);
    SCOPED_TRACE(n);
    const std::optional<std::string> hex = Rc4Helper::EncodeRC4(text);
    ASSERT_TRUE(hex);
    // n counts characters of one to four bytes each, so the hex length is measured against the
    // bytes of the text, at two digits per byte.
    EXPECT_EQ(hex->size(), 2 * text.size());
    EXPECT_EQ(hex->find_first_not_of("0123456789ABCDEF"), std::string::npos);
    EXPECT_EQ(Rc4Helper::DecodeRC4(hex), text);
    EXPECT_EQ(Rc4Helper::DecodeRC4(lower(*hex)), text);
    // Deciphering again gives the same: the keystream restarts for every text.
    EXPECT_EQ(Rc4Helper::DecodeRC4(hex), text);
  }
}

TEST_F(Rc4HelperTest, OddTrailingCharacterIsIgnored) {
  const std::string hex = *Rc4Helper::EncodeRC4("print('hi')");
  // The eleven source bytes give 22 digits; the 23rd has no partner and is dropped.
  EXPECT_EQ(Rc4Helper::DecodeRC4(hex + "7"), "print('hi')");
  // A lone character leaves zero bytes, which decipher to the empty text. A text with no
  // characters at all is an error instead.
  EXPECT_EQ(Rc4Helper::DecodeRC4(std::string("A")), "");
}

// The directions treat emptiness differently: enciphering or converting nothing gives no value,
// while deciphering nothing throws.
TEST_F(Rc4HelperTest, NoneAndEmpty) {
  EXPECT_EQ(Rc4Helper::EncodeRC4(""), std::nullopt);
  EXPECT_THROW(Rc4Helper::DecodeRC4(std::string()), std::invalid_argument);
  EXPECT_THROW(Rc4Helper::DecodeRC4(std::nullopt), std::invalid_argument);
  EXPECT_EQ(Rc4Helper::hexStringToBytes(std::nullopt), std::nullopt);
  EXPECT_EQ(Rc4Helper::hexStringToBytes(std::string()), std::nullopt);
  EXPECT_EQ(Rc4Helper::bytesToHexString(std::nullopt), std::nullopt);
  EXPECT_EQ(Rc4Helper::bytesToHexString(Bytes{}), std::nullopt);
}

TEST_F(Rc4HelperTest, IllFormedUtf8DecipheresToReplacementCharacters) {
  // 0xFF can start no UTF-8 character, and 0xE2 0x82 begins a three-byte character that is cut
  // off. Each becomes one U+FFFD, the bytes EF BF BD, so the cut-off pair gives one replacement
  // and not two.
  const Bytes source = {'a', 0xFF, 'b', 0xE2, 0x82};
  // Enciphered with RC4 directly, so the key must equal the one SetUp configures.
  const Bytes enciphered = RC4("k3y0fth3b1ld").make(source);
  // The expected literal is split because a b straight after \xBD would be read as a further hex
  // digit.
  EXPECT_EQ(Rc4Helper::DecodeRC4(Rc4Helper::bytesToHexString(enciphered)),
            "a\xEF\xBF\xBD"
            "b\xEF\xBF\xBD");
}

TEST_F(Rc4HelperTest, ThreadedDecipheringAtTheSameTime) {
  std::mt19937 rng(5);
  const std::string text = randomText(3000, rng);
  const std::optional<std::string> hex = Rc4Helper::EncodeRC4(text);
  std::atomic<int> wrong = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int k = 0; k < 50; ++k)
        if (Rc4Helper::DecodeRC4(hex) != text) ++wrong;
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(wrong, 0);
}

TEST(Rc4Helper, HexToBytes) {
  // Characters are paired first, and a pair gives the first value shifted left by four, or-ed with
  // the second and cut to eight bits. A non-digit counts as 0xFF: "G1" gives 0xFF0 | 1, kept as
  // 0xF1, while "1G" gives 0x10 | 0xFF, which is 0xFF.
  const std::pair<std::string, Bytes> cases[] = {
      {"000AFF", {0x00, 0x0A, 0xFF}},
      {"0aFf", {0x0A, 0xFF}},
      {"abcdef", {0xAB, 0xCD, 0xEF}},
      {"ABC", {0xAB}},  // odd trailing character ignored
      {"A", {}},
      {"G1", {0xF1}},  // a non-digit first: 0xF0 | second
      {"1G", {0xFF}},  // a non-digit second: 0xFF
      {"GG", {0xFF}},
      {"z9 9", {0xF9, 0xF9}},
      // A multi-byte character is one character, not one per byte.
      {"\xC3\xA9"
       "1",
       {0xF1}},
      {"1\xC3\xA9"
       "2",
       {0xFF}},
      {"\xF0\x9F\x98\x80"
       "A7B",
       {0xFA, 0x7B}},
      {"AB\xE2\x82\xAC", {0xAB}},
      {"\xFF"
       "1",
       {0xF1}},  // an ill-formed byte is one character too
  };
  for (const auto& [hex, bytes] : cases) {
    SCOPED_TRACE(hex);
    EXPECT_EQ(Rc4Helper::hexStringToBytes(hex), bytes);
  }
}

// Every pair of ASCII characters, in a text long enough for the many-at-a-time path, against
// charToByte of the upper-cased characters.
TEST(Rc4Helper, HexToBytesOfEveryAsciiPair) {
  std::string hex;
  Bytes expected;
  // The conversion accepts both letter cases, but charToByte knows only the upper-case digits, so
  // letters are raised before the lookup.
  const auto value = [](char c) {
    return Rc4Helper::charToByte(static_cast<char32_t>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c));
  };
  for (int a = 0; a < 128; ++a) {
    for (int b = 0; b < 128; ++b) {
      hex += static_cast<char>(a);
      hex += static_cast<char>(b);
      expected.push_back(
          static_cast<uint8_t>((value(static_cast<char>(a)) << 4) | value(static_cast<char>(b))));
    }
  }
  EXPECT_EQ(Rc4Helper::hexStringToBytes(hex), expected);
  // One more character makes the length odd and must not change the result.
  EXPECT_EQ(Rc4Helper::hexStringToBytes(hex + "F"), expected);
}

TEST(Rc4Helper, HexToBytesFindsMultiByteCharactersAnywhere) {
  // The 32 digits make 16 bytes of 0x11. The two-byte character behind them pairs with the final 1
  // to give 0xF1.
  const std::string digits32(32, '1');
  const Bytes ones(16, 0x11);
  Bytes tail = ones;
  tail.push_back(0xF1);
  EXPECT_EQ(Rc4Helper::hexStringToBytes(digits32 + "\xC3\xA9"
                                                   "1"),
            tail);
  // Placed first, the character takes one digit as its partner and moves every later pair along by
  // one. Of the 33 digits, 32 are left for the 16 bytes of 0x11.
  Bytes head = {0xF1};
  head.insert(head.end(), 16, 0x11);
  EXPECT_EQ(Rc4Helper::hexStringToBytes("\xC3\xA9" + digits32 + "1"), head);
}

TEST(Rc4Helper, BytesToHex) {
  EXPECT_EQ(Rc4Helper::bytesToHexString(Bytes{0, 10, 255}), "000AFF");
  Bytes all(256);
  for (size_t b = 0; b < 256; ++b) all[b] = static_cast<uint8_t>(b);
  const std::string hex = *Rc4Helper::bytesToHexString(all);
  EXPECT_EQ(hex.substr(0, 8), "00010203");
  // Byte b stands at position 2 * b, so 0xA9 is found at 338.
  EXPECT_EQ(hex.substr(2 * 0xA9, 2), "A9");
  EXPECT_EQ(Rc4Helper::hexStringToBytes(hex), all);
  EXPECT_EQ(Rc4Helper::hexStringToBytes(lower(hex)), all);
  // This holds only if no lower-case digit was produced.
  EXPECT_EQ(upper(hex), hex);
}

TEST(Rc4Helper, CharToByte) {
  // 255 marks a character that is no digit, and lower-case letters count as such here. The
  // parameter is a whole code point, so an accented letter is one value and not two bytes.
  const std::pair<char32_t, uint8_t> cases[] = {{U'0', 0},   {U'9', 9},   {U'A', 10},
                                                {U'F', 15},  {U'a', 255}, {U'G', 255},
                                                {U' ', 255}, {U'é', 255}, {0, 255}};
  for (const auto& [c, value] : cases) {
    SCOPED_TRACE(static_cast<uint32_t>(c));
    EXPECT_EQ(Rc4Helper::charToByte(c), value);
  }
}

TEST(Rc4Helper, KeyMustBeConfigured) {
  // The key is shared by the whole process, so it is cleared here and not assumed to be absent.
  Rc4Helper::clearScriptKey();
  try {
    Rc4Helper::DecodeRC4(std::string("BBF316E8D940AF0AD3"));
    FAIL() << "deciphered without a key";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("no script key configured"), std::string::npos);
  }
  EXPECT_THROW(Rc4Helper::EncodeRC4("x"), std::runtime_error);
  // Conversions need no key.
  EXPECT_EQ(Rc4Helper::hexStringToBytes(std::string("0A")), Bytes{0x0A});
  EXPECT_THROW(Rc4Helper::setScriptKey(""), std::invalid_argument);
  // The refused empty key must leave the helper unconfigured, so enciphering still fails.
  EXPECT_THROW(Rc4Helper::EncodeRC4("x"), std::runtime_error);
}

TEST(Rc4Helper, KeyNeverAppearsInErrors) {
  // With a key configured, the exception below comes from the missing text, and its message must
  // not quote the key.
  Rc4Helper::setScriptKey("s3cr3tk3y999");
  try {
    Rc4Helper::DecodeRC4(std::nullopt);
    FAIL();
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()).find("s3cr3tk3y999"), std::string::npos);
  }
  Rc4Helper::clearScriptKey();
}

// Plain values behind the call interface, as the binding layer would pass them.
using Value = std::variant<std::monostate, std::string, Bytes>;

// Hands stored values to an operation by position, counted from 0. The getters that the tested
// operations do not need throw, so an operation asking for another type fails loudly; at() and
// std::get do the same for a missing position or a wrong kind.
class Args : public platform::engine::CallArgs {
 public:
  explicit Args(std::vector<Value> v) : v_(std::move(v)) {}
  int count() const override { return static_cast<int>(v_.size()); }
  bool isNil(int i) const override { return std::holds_alternative<std::monostate>(v_.at(i)); }
  bool getBool(int) override { throw std::logic_error("bool"); }
  int32_t getInt32(int) override { throw std::logic_error("int32"); }
  int64_t getInt64(int) override { throw std::logic_error("int64"); }
  double getNumber(int) override { throw std::logic_error("number"); }
  // The view points into v_ and is valid only while this object lives.
  std::string_view getString(int i) override { return std::get<std::string>(v_.at(i)); }
  platform::engine::Object* getObject(int, const platform::engine::ClassDesc&) override {
    throw std::logic_error("object");
  }
  void read(int i, const platform::engine::TypeDesc& t, void* dst) override {
    // dst is untyped, and only the kind tells that it points to Bytes. ASSERT_EQ returns before
    // the cast when the kind differs.
    ASSERT_EQ(t.kind, platform::engine::Kind::Bytes);
    *static_cast<Bytes*>(dst) = std::get<Bytes>(v_.at(i));
  }

 private:
  std::vector<Value> v_;
};

// Keeps the last value written. It starts as the text "unset", so an operation that writes nothing
// can be told from one that reports nil, which is held as monostate.
class Result : public platform::engine::CallResult {
 public:
  Value value = std::string("unset");
  void setNil() override { value = std::monostate{}; }
  // The setters with empty bodies leave "unset" in place, so a result of an unexpected type shows
  // up as a mismatch.
  void setBool(bool) override {}
  void setInt32(int32_t) override {}
  void setInt64(int64_t) override {}
  void setNumber(double) override {}
  void setString(std::string_view v) override { value = std::string(v); }
  void setObject(platform::engine::Object*) override {}
  void write(const platform::engine::TypeDesc& t, const void* src) override {
    ASSERT_EQ(t.kind, platform::engine::Kind::Bytes);
    value = *static_cast<const Bytes*>(src);
  }
};

// Runs a static operation that has exactly one overload, with nullptr as the object since there is
// none. If the lookup fails, the returned text matches no expected value, so the caller's check
// fails and no null pointer is followed.
Value call(const platform::engine::ClassDesc& c, std::string_view op, std::vector<Value> args) {
  const platform::engine::OperationDesc* o = c.findOperation(op);
  if (!o || !o->isStatic || o->overloads.size() != 1) return std::string("no such operation");
  Args in(std::move(args));
  Result out;
  o->overloads[0].invoke(nullptr, in, out);
  return out.value;
}

TEST(Rc4Helper, ScriptsSeeFourClassWideOperationsAndAConstructor) {
  const platform::engine::ClassDesc* c =
      platform::engine::ClassRegistry::get().findClass("Rc4Helper");
  ASSERT_NE(c, nullptr);
  // The registry must hand out the class's own description, not an equal copy.
  EXPECT_EQ(c, &Rc4Helper::staticClass());
  EXPECT_EQ(c->role, platform::engine::ClassRole::Static);
  ASSERT_EQ(c->constructors.size(), 1u);
  EXPECT_TRUE(c->constructors[0].params.empty());
  // These two exist in C++ but are kept from scripts, and the RC4 class is not registered at all.
  EXPECT_EQ(c->findOperation("charToByte"), nullptr);
  EXPECT_EQ(c->findOperation("setScriptKey"), nullptr);
  EXPECT_EQ(platform::engine::ClassRegistry::get().findClass("RC4"), nullptr);

  EXPECT_EQ(call(*c, "bytesToHexString", {Bytes{0, 10, 255}}), Value(std::string("000AFF")));
  // Value{} is nil. A missing argument and empty bytes both come back as nil, the script's form of
  // std::nullopt.
  EXPECT_EQ(call(*c, "bytesToHexString", {Value{}}), Value{});
  EXPECT_EQ(call(*c, "bytesToHexString", {Bytes{}}), Value{});
  EXPECT_EQ(call(*c, "hexStringToBytes", {std::string("0aFF")}), Value(Bytes{0x0A, 0xFF}));
  EXPECT_EQ(call(*c, "hexStringToBytes", {Value{}}), Value{});

  Rc4Helper::setScriptKey("Key");
  EXPECT_EQ(call(*c, "EncodeRC4", {std::string("Plaintext")}),
            Value(std::string("BBF316E8D940AF0AD3")));
  EXPECT_EQ(call(*c, "EncodeRC4", {std::string()}), Value{});
  EXPECT_EQ(call(*c, "DecodeRC4", {std::string("bbf316e8d940af0ad3")}),
            Value(std::string("Plaintext")));
  // An exception thrown by the helper passes through invoke to the caller.
  EXPECT_THROW(call(*c, "DecodeRC4", {Value{}}), std::invalid_argument);
  Rc4Helper::clearScriptKey();
}

}  // namespace
