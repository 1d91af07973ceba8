#pragma once
// One incoming coin request: a plain record that scripts create, read and write. Every field
// starts as none.
#include <optional>
#include <string>

#include "platform/engine/ClassDesc.h"
#include "platform/engine/Object.h"

class FBMessage : public platform::engine::Object {
  SPINORA_CLASS(FBMessage)
 public:
  std::optional<std::string> messageId;  // the request's Graph id
  std::optional<std::string> from;       // the sender's user id
  std::optional<std::string> fromName;   // the sender's display name
  std::optional<std::string> message;    // the message text as sent
  std::optional<std::string> data;       // the data text, unparsed
};
