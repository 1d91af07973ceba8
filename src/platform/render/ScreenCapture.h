#pragma once
// Captures of the drawn frame that scripts ask for: `ScreenCapture.CaptureScreenshot(path)` writes
// the frame being built as a PNG file once it has been drawn, at the end of the frame tick.
//
// The path must be relative, name a ".png" file and not climb out of the working folder (".."),
// else the request is refused with an error naming it (scripts come from bundles, which are outside
// input). In a run that draws nothing (headless without --screenshot) the request is refused with
// an error that says so. A file that cannot be written is logged as an error naming it.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/ClassDesc.h"

namespace platform::render {

class ScreenCapture {
 public:
  ScreenCapture() = delete;
  static const engine::ClassDesc& staticClass();

  static void CaptureScreenshot(const std::string& path);

  // For the drawing: whether a frame is drawn at all, and the requests to serve after it.
  static void setDrawing(bool on) { drawing_ = on; }
  static bool drawing() { return drawing_; }
  static std::vector<std::string>& pending() { return pending_; }
  // Why a path is refused; empty when it is fine.
  static std::string checkPath(std::string_view path);

 private:
  static bool drawing_;
  static std::vector<std::string> pending_;
};

}  // namespace platform::render
