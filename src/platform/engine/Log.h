#pragma once
// The engine's log: information, warning and error lines sent to every sink. A sink to standard
// error is installed by default; tests add a LogCapture. Secrets never reach the log.
//
// Lines for standard error are kept in a buffer and written together: at the end of each frame
// tick, at once for an error line, when the buffer is full, on Log::flush() and at exit. Other
// sinks receive every line as it is written.
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform::engine {

enum class LogLevel { Info, Warning, Error };
const char* logLevelName(LogLevel level);

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void info(std::string_view text) { write(LogLevel::Info, text); }
  static void warning(std::string_view text) { write(LogLevel::Warning, text); }
  static void error(std::string_view text) { write(LogLevel::Error, text); }
  static void write(LogLevel level, std::string_view text);

  // Adds a sink; the returned id removes it.
  static int addSink(Sink sink);
  static void removeSink(int id);
  // Switches the standard-error sink on or off (on by default).
  static void setStderr(bool on);
  // Writes the buffered lines to standard error.
  static void flush();
  // Number of error lines written since start (for the run summary).
  static size_t errorCount();
};

// Collects the log lines written while it lives.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogLine> lines() const;
  std::vector<std::string> texts(LogLevel level) const;
  // True when some line of the level contains the text.
  bool contains(std::string_view text, LogLevel level) const;
  bool contains(std::string_view text) const;
  size_t count(LogLevel level) const;
  void clear();

 private:
  mutable std::mutex mutex_;
  std::vector<LogLine> lines_;
  int sinkId_;
};

}  // namespace platform::engine
