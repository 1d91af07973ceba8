#pragma once
// One person at the social network, the player or a friend: a plain record that scripts create,
// read and write.
#include <optional>
#include <string>

#include "platform/engine/ClassDesc.h"
#include "platform/engine/Object.h"

class FBUser : public platform::engine::Object {
  SPINORA_CLASS(FBUser)
 public:
  FBUser() = default;
  FBUser(std::optional<std::string> id, std::optional<std::string> displayName)
      : userId(std::move(id)), name(std::move(displayName)) {}

  std::optional<std::string> userId;  // none until known
  std::optional<std::string> name;    // none until known
};
