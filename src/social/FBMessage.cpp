#include "social/FBMessage.h"

#include "platform/engine/ClassBuilder.h"

const platform::engine::ClassDesc& FBMessage::staticClass() {
  using namespace platform::engine;
  static const ClassDesc d = ClassBuilder<FBMessage>("FBMessage")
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
