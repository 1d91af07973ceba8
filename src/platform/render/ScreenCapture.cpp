/*
 * Turns a script's request for a picture of the frame into an entry in a shared queue.
 * CaptureScreenshot checks the path first, then whether the run draws, and logs a refusal as an
 * error instead of throwing; only a request that passes both is queued. No image is written here:
 * the queue is handed over through pending().
 */
#include "platform/render/ScreenCapture.h"

#include <filesystem>

#include "platform/engine/ClassBuilder.h"
#include "platform/engine/Log.h"

namespace platform::render {

bool ScreenCapture::drawing_ = false;
std::vector<std::string> ScreenCapture::pending_;

std::string ScreenCapture::checkPath(std::string_view path) {
  const std::filesystem::path p(path);
  if (path.empty()) return "the path is empty";
  if (p.is_absolute()) return "the path is not relative to the working folder";
  // The comparison is exact: "shot.PNG" is refused, and so is a bare ".png", which std::filesystem
  // treats as a name without an extension.
  if (p.extension() != ".png") return "the path does not name a .png file";
  for (const auto& part : p)
    if (part == "..") return "the path climbs out of the working folder";
  return {};
}

void ScreenCapture::CaptureScreenshot(const std::string& path) {
  if (const std::string why = checkPath(path); !why.empty()) {
    engine::Log::error("ScreenCapture: \"" + path + "\" is refused: " + why);
    return;
  }
  if (!drawing_) {
    engine::Log::error("ScreenCapture: \"" + path +
                       "\" is not written: this run draws nothing (give it --screenshot, or play)");
    return;
  }
  pending_.push_back(path);
}

const engine::ClassDesc& ScreenCapture::staticClass() {
  using namespace engine;
  static const ClassDesc d =
      ClassBuilder<ScreenCapture>("Engine.ScreenCapture", ClassRole::Static)
          .describe("Writes the drawn frame to a PNG file at the end of the frame tick.")
          .staticMethod<&ScreenCapture::CaptureScreenshot>("CaptureScreenshot")
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(ScreenCapture);

}  // namespace platform::render
