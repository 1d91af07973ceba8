/*
 * Starts a picture request with a timeout and returns it for the caller to await.
 */
#include "social/PictureDownload.h"

namespace social {

platform::engine::Ref<platform::assets::WebRequest> downloadPicture(const std::string& url) {
  auto request = platform::assets::WebRequest::Get(url);
  request->timeout = 30;
  return request->SendWebRequest();
}

}  // namespace social
