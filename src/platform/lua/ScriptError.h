#pragma once
// An error raised by a script, or met while calling one: the script's own message and, apart, the
// stack traceback at the point of the error.
#include <stdexcept>
#include <string>

namespace platform::lua {

class ScriptError : public std::runtime_error {
 public:
  explicit ScriptError(std::string message, std::string traceback = {})
      : std::runtime_error(traceback.empty() ? message : message + "\n" + traceback),
        message_(std::move(message)),
        traceback_(std::move(traceback)) {}

  // Exactly the script's error message.
  const std::string& message() const { return message_; }
  // "stack traceback:..." as Lua writes it; empty when there is none (a load error).
  const std::string& traceback() const { return traceback_; }

 private:
  std::string message_;
  std::string traceback_;
};

}  // namespace platform::lua
