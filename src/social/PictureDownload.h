#pragma once
// The web download of a profile picture: the engine's web request, GET of the address; the frame
// task that waits for it reads the texture on the main thread.
#include <string>

#include "platform/assets/WebRequest.h"

namespace social {

platform::engine::Ref<platform::assets::WebRequest> downloadPicture(const std::string& url);

}  // namespace social
