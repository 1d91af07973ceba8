/*
 * Describes FBMessage to the scripts, which can create one without arguments and read or write its
 * five texts under the names given here.
 */
#include "social/FBMessage.h"

#include "platform/engine/ClassBuilder.h"

const platform::engine::ClassDesc& FBMessage::staticClass() {
  using namespace platform::engine;
  // Built once, at the first call; later calls return the same description.
  static const ClassDesc d =
      ClassBuilder<FBMessage>("FBMessage")
          .describe("One incoming coin request: its id, the sender, the message and its data text.")
          .constructor<>()
          .field<&FBMessage::messageId>("messageId")
          .field<&FBMessage::from>("from")
          .field<&FBMessage::fromName>("fromName")
          .field<&FBMessage::message>("message")
          .field<&FBMessage::data>("data")
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(FBMessage);
