#pragma once
// The web download of a profile picture: a GET of the address on a worker thread of `workers`;
// the frame task that waits for it decodes the bytes on the main thread.
#include <string>

#include "platform/assets/WorkerThreads.h"
#include "platform/engine/Object.h"
#include "platform/sdk/HttpFetch.h"

namespace social {

platform::engine::Ref<platform::sdk::HttpFetchOperation> downloadPicture(
    platform::assets::WorkerThreads& workers, std::string url);

}  // namespace social
