#include "platform/engine/BoundedJson.h"

#include <rapidjson/error/en.h>

namespace platform::engine {

const char* jsonParseErrorText(const JsonParseOutcome& outcome) {
  static_assert(kMaxJsonDepth == 1000, "the message below names the limit");
  if (outcome.tooDeep) return "Nesting is deeper than 1000 levels.";
  return rapidjson::GetParseError_En(outcome.code);
}

}  // namespace platform::engine
