#pragma once
// Parsing JSON from outside with bounded nesting. Every JSON reader of the host (scene and template
// files, build settings, sprite sheets, materials, the script JSON module) parses through here:
// RapidJSON's iterative parser, so no nesting grows the C++ stack while parsing, and a depth limit,
// so that nothing walking the parsed document recursively can overflow it afterwards.
#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <rapidjson/document.h>
#include <rapidjson/error/error.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

namespace platform::engine {

// Deepest nesting of arrays and objects that any JSON reader of the host accepts.
inline constexpr int kMaxJsonDepth = 1000;

// True when `length` bytes at `text` are well-formed UTF-8 (no surrogates, overlong forms or
// values beyond U+10FFFF).
inline bool isValidUtf8(const char* text, size_t length) {
  struct Discard {
    void Put(char) {}
  } discard;
  rapidjson::MemoryStream in(text, length);
  while (in.Tell() < length)
    if (!rapidjson::UTF8<>::Validate(in, discard)) return false;
  return true;
}

struct JsonParseOutcome {
  bool ok = true;
  rapidjson::ParseErrorCode code = rapidjson::kParseErrorNone;
  size_t offset = 0;     // of the error; for tooDeep, of the bracket that opened one level too many
  bool tooDeep = false;  // nesting deeper than kMaxJsonDepth
};

// Forwards a reader's events to a document and stops the parse when nesting gets too deep.
template <class Document>
class DepthLimitedHandler {
 public:
  using Ch = typename Document::Ch;
  using SizeType = rapidjson::SizeType;

  explicit DepthLimitedHandler(Document& document) : document_(document) {}

  bool Null() { return document_.Null(); }
  bool Bool(bool b) { return document_.Bool(b); }
  bool Int(int i) { return document_.Int(i); }
  bool Uint(unsigned u) { return document_.Uint(u); }
  bool Int64(int64_t i) { return document_.Int64(i); }
  bool Uint64(uint64_t u) { return document_.Uint64(u); }
  // A number beyond the range of a double would come out infinite, which no JSON text holds.
  bool Double(double d) {
    if (std::isfinite(d)) return document_.Double(d);
    tooBig_ = true;
    return false;
  }
  // Numbers arrive as text (kParseNumbersAsStringsFlag, always set below) and are converted
  // here: RapidJSON's own full-precision conversion reads out of bounds on some long numbers.
  // The kinds are RapidJSON's: 32-bit, then 64-bit integers, else a correctly rounded double.
  bool RawNumber(const Ch* s, SizeType n, bool) {
    const char* end = s + n;
    const bool integral =
        std::find_if(s, end, [](char c) { return c == '.' || c == 'e' || c == 'E'; }) == end;
    if (integral && n > 0 && s[0] == '-') {
      int64_t i = 0;
      if (std::from_chars(s, end, i).ec == std::errc()) {
        return i >= INT32_MIN ? document_.Int(static_cast<int>(i)) : document_.Int64(i);
      }
    } else if (integral) {
      uint64_t u = 0;
      if (std::from_chars(s, end, u).ec == std::errc())
        return u <= UINT32_MAX ? document_.Uint(static_cast<unsigned>(u)) : document_.Uint64(u);
    }
    double d = 0;
    const auto [at, ec] = std::from_chars(s, end, d);
    // Out of range: strtod tells an overflow (infinite, refused by Double) from an underflow
    // (zero or a subnormal number).
    if (ec == std::errc::result_out_of_range)
      return Double(std::strtod(std::string(s, n).c_str(), nullptr));
    if (ec != std::errc() || at != end) return Double(HUGE_VAL);
    return Double(d);
  }
  // The text's bytes are checked while parsing; escapes are not, and a lone "\udc00" would
  // become bytes that are no UTF-8. Every decoded string is checked again.
  bool String(const Ch* s, SizeType n, bool copy) {
    return validText(s, n) && document_.String(s, n, copy);
  }
  bool Key(const Ch* s, SizeType n, bool copy) {
    return validText(s, n) && document_.Key(s, n, copy);
  }
  bool StartObject() { return enter() && document_.StartObject(); }
  bool EndObject(SizeType n) {
    --depth_;
    return document_.EndObject(n);
  }
  bool StartArray() { return enter() && document_.StartArray(); }
  bool EndArray(SizeType n) {
    --depth_;
    return document_.EndArray(n);
  }

  bool tooDeep() const { return tooDeep_; }
  bool tooBig() const { return tooBig_; }
  bool badText() const { return badText_; }

 private:
  bool validText(const Ch* s, SizeType n) {
    if (isValidUtf8(s, n)) return true;
    badText_ = true;
    return false;
  }
  bool enter() {
    if (++depth_ <= kMaxJsonDepth) return true;
    tooDeep_ = true;
    return false;
  }

  Document& document_;
  int depth_ = 0;
  bool tooDeep_ = false;
  bool tooBig_ = false;
  bool badText_ = false;
};

// Parses `length` bytes of `text` into `document` with the reader flags `Flags` (iterative
// parsing is always added). On failure the document holds no value of the text.
template <unsigned Flags, class Document, class Reader = rapidjson::Reader>
JsonParseOutcome parseBoundedJson(Document& document, const char* text, size_t length) {
  JsonParseOutcome outcome;
  auto parse = [&](Document& d) {
    rapidjson::MemoryStream stream(text, length);
    Reader reader;
    DepthLimitedHandler<Document> handler(d);
    const rapidjson::ParseResult result =
        reader
            .template Parse<(Flags & ~unsigned(rapidjson::kParseFullPrecisionFlag)) |
                            rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag>(
                stream, handler);
    if (!result) {
      outcome.ok = false;
      outcome.code = handler.tooBig()    ? rapidjson::kParseErrorNumberTooBig
                     : handler.badText() ? rapidjson::kParseErrorStringUnicodeSurrogateInvalid
                                         : result.Code();
      outcome.offset = result.Offset();
      outcome.tooDeep = handler.tooDeep();
    }
    return outcome.ok;
  };
  document.Populate(parse);
  return outcome;
}

// The message of a failed parse, without the offset: "Missing a name for object member." or
// "Nesting is deeper than 1000 levels.".
const char* jsonParseErrorText(const JsonParseOutcome& outcome);

}  // namespace platform::engine
