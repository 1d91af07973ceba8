#include "platform/engine/Application.h"

#include <stdexcept>
#include <string>

#include "platform/engine/ClassBuilder.h"
#include "platform/engine/Engine.h"

namespace platform::engine {

namespace {
struct AppState {
  std::string dataFolder;
  std::string userFolder;
  std::optional<int32_t> quit;
  bool headless = true;
};
AppState& app() {
  static AppState s;
  return s;
}
// Registered in place of dataFolder so that the property yields a copy, not a reference to a
// string that setDataFolder can change.
std::string dataFolderCopy() {
  return Application::dataFolder();
}
std::string userFolderCopy() {
  return Application::userFolder();
}
int32_t frameRate() {
  return Application::targetFrameRate();
}
void setFrameRate(int32_t fps) {
  Application::setTargetFrameRate(fps);
}
}  // namespace

const std::string& Application::dataFolder() {
  return app().dataFolder;
}
void Application::setDataFolder(std::string path) {
  app().dataFolder = std::move(path);
}
const std::string& Application::userFolder() {
  return app().userFolder;
}
void Application::setUserFolder(std::string path) {
  app().userFolder = std::move(path);
}

bool Application::isPlaying() {
  Engine* e = Engine::current();
  // With no engine the application counts as playing.
  return !e || e->isPlaying();
}

bool Application::isHeadless() {
  return app().headless;
}
void Application::setHeadless(bool headless) {
  app().headless = headless;
}

int Application::targetFrameRate() {
  Engine* e = Engine::current();
  return e ? e->targetFrameRate() : 60;
}

void Application::setTargetFrameRate(int fps) {
  // Without an engine the value is dropped, not stored: after setting 30, targetFrameRate still
  // returns 60.
  if (Engine* e = Engine::current()) e->setTargetFrameRate(fps);
}

void Application::Quit(int32_t code) {
  if (code < 0 || code > 255)
    throw std::out_of_range("Application.Quit: the exit code " + std::to_string(code) +
                            " is outside 0..255");
  if (!app().quit) app().quit = code;
}
void Application::Quit() {
  Quit(0);
}
std::optional<int32_t> Application::quitRequested() {
  return app().quit;
}
void Application::clearQuitRequest() {
  app().quit.reset();
}

const ClassDesc& Application::staticClass() {
  static const ClassDesc d =
      ClassBuilder<Application>("Engine.Application", ClassRole::Static)
          .describe("The running application: its folders, frame rate and the request to quit.")
          .staticProperty<&Application::isPlaying, nullptr>("isPlaying")
          .staticProperty<&Application::isHeadless, nullptr>("isHeadless")
          .staticProperty<&dataFolderCopy, nullptr>("dataFolder")
          .staticProperty<&userFolderCopy, nullptr>("userFolder")
          .staticProperty<&frameRate, &setFrameRate>("targetFrameRate")
          .staticMethod<static_cast<void (*)()>(&Application::Quit)>("Quit")
          .staticMethod<static_cast<void (*)(int32_t)>(&Application::Quit)>("Quit")
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(Application);

}  // namespace platform::engine
