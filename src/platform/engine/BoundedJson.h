#pragma once
// Parsing JSON from outside with bounded nesting. Every JSON reader of the host (scene and template
// files, build settings, sprite sheets, materials, the script JSON module) parses through here:
// RapidJSON's iterative parser, so no nesting grows the C++ stack while parsing, and a depth limit,
// so that nothing walking the parsed document recursively can overflow it afterwards.
#include <cstddef>

#include <rapidjson/document.h>
#include <rapidjson/error/error.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

namespace platform::engine {

// Deepest nesting of arrays and objects that any JSON reader of the host accepts.
inline constexpr int kMaxJsonDepth = 1000;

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
  bool Double(double d) { return document_.Double(d); }
  bool RawNumber(const Ch* s, SizeType n, bool copy) { return document_.RawNumber(s, n, copy); }
  bool String(const Ch* s, SizeType n, bool copy) { return document_.String(s, n, copy); }
  bool Key(const Ch* s, SizeType n, bool copy) { return document_.Key(s, n, copy); }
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

 private:
  bool enter() {
    if (++depth_ <= kMaxJsonDepth) return true;
    tooDeep_ = true;
    return false;
  }

  Document& document_;
  int depth_ = 0;
  bool tooDeep_ = false;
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
        reader.template Parse<Flags | rapidjson::kParseIterativeFlag>(stream, handler);
    if (!result) {
      outcome.ok = false;
      outcome.code = result.Code();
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
