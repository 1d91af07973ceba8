/*
 * Describes FBUser to the scripts, which can create an empty one and set its id and name
 * afterwards; the two-argument constructor is not offered.
 */
#include "social/FBUser.h"

#include "platform/engine/ClassBuilder.h"

const platform::engine::ClassDesc& FBUser::staticClass() {
  using namespace platform::engine;
  static const ClassDesc d =
      ClassBuilder<FBUser>("FBUser")
          .describe("One person at the social network, the player or a friend: an id and a name.")
          .constructor<>()
          .field<&FBUser::userId>("userId")
          .field<&FBUser::name>("name")
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(FBUser);
