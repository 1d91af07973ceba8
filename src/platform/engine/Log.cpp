/*
 * Passes each log line to a buffer for standard error and to the registered sinks, all under one
 * mutex, so lines from several threads keep one order everywhere. LogCapture is such a sink: it
 * registers itself while it lives and stores copies of the lines for later queries. The script
 * class at the end forwards to the same write path.
 */
#include "platform/engine/Log.h"

#include <atomic>
#include <cstdio>
#include <map>

namespace platform::engine {

namespace {
// Past this many buffered bytes the buffer is written out before the frame ends.
constexpr size_t kBufferLimit = 16 * 1024;

// The mutex guards every member except errors, which is atomic so that errorCount needs no lock.
struct LogState {
  std::mutex mutex;
  std::map<int, Log::Sink> sinks;
  // Ids are not reused, so removing an old id twice cannot take out a newer sink.
  int nextId = 1;
  bool toStderr = true;
  std::atomic<size_t> errors{0};
  std::string pending;  // lines for standard error not written yet

  LogState() { pending.reserve(kBufferLimit); }
  ~LogState() { writePending(); }  // at exit
  // Callers hold the mutex; the destructor is the exception.
  void writePending() {
    if (pending.empty()) return;
    std::fwrite(pending.data(), 1, pending.size(), stderr);
    std::fflush(stderr);
    pending.clear();
  }
};
LogState& state() {
  static LogState s;
  return s;
}
}  // namespace

const char* logLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}

// Sinks run with the mutex held, so a sink must not call a Log function that locks it, such as
// write or removeSink: std::mutex is not recursive. Errors are counted even when standard error is
// off.
void Log::write(LogLevel level, std::string_view text) {
  LogState& s = state();
  if (level == LogLevel::Error) s.errors.fetch_add(1, std::memory_order_relaxed);
  std::lock_guard lock(s.mutex);
  if (s.toStderr) {
    s.pending += '[';
    s.pending += logLevelName(level);
    s.pending += "] ";
    s.pending += text;
    s.pending += '\n';
    // An error takes the earlier buffered lines out with it, so their order is kept.
    if (level == LogLevel::Error || s.pending.size() >= kBufferLimit) s.writePending();
  }
  for (auto& [id, sink] : s.sinks) sink(level, text);
}

void Log::flush() {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  s.writePending();
}

int Log::addSink(Sink sink) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  const int id = s.nextId++;
  s.sinks.emplace(id, std::move(sink));
  return id;
}

void Log::removeSink(int id) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  s.sinks.erase(id);
}

void Log::setStderr(bool on) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  // Lines accepted while the output was on are still written.
  if (!on) s.writePending();
  s.toStderr = on;
}

size_t Log::errorCount() {
  return state().errors.load();
}

// sinkId_ is declared last, so mutex_ and lines_ already exist when the sink can first be called.
LogCapture::LogCapture()
    : sinkId_(Log::addSink([this](LogLevel level, std::string_view text) {
        std::lock_guard lock(mutex_);
        lines_.push_back({level, std::string(text)});
      })) {}

// Waits for a write in progress, after which no sink call can reach this object.
LogCapture::~LogCapture() {
  Log::removeSink(sinkId_);
}

std::vector<LogLine> LogCapture::lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

std::vector<std::string> LogCapture::texts(LogLevel level) const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (const auto& l : lines_)
    if (l.level == level) out.push_back(l.text);
  return out;
}

// A case-sensitive substring search.
bool LogCapture::contains(std::string_view text, LogLevel level) const {
  std::lock_guard lock(mutex_);
  for (const auto& l : lines_)
    if (l.level == level && l.text.find(text) != std::string::npos) return true;
  return false;
}

bool LogCapture::contains(std::string_view text) const {
  std::lock_guard lock(mutex_);
  for (const auto& l : lines_)
    if (l.text.find(text) != std::string::npos) return true;
  return false;
}

size_t LogCapture::count(LogLevel level) const {
  std::lock_guard lock(mutex_);
  size_t n = 0;
  for (const auto& l : lines_) n += l.level == level;
  return n;
}

void LogCapture::clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

}  // namespace platform::engine

#include "platform/engine/ClassBuilder.h"

namespace platform::engine {

namespace {
struct LogClass {
  SPINORA_STATIC_CLASS(LogClass)
};
void info(std::string_view t) {
  Log::info(t);
}
void warning(std::string_view t) {
  Log::warning(t);
}
void error(std::string_view t) {
  Log::error(t);
}
}  // namespace

const ClassDesc& LogClass::staticClass() {
  static const ClassDesc d =
      ClassBuilder<LogClass>("Engine.Log", ClassRole::Static)
          .describe("The engine's log of information, warning and error lines.")
          .staticMethod<&info>("Info")
          .staticMethod<&warning>("Warning")
          .staticMethod<&error>("Error")
          .build();
  return d;
}
SPINORA_REGISTER_CLASS(LogClass);

}  // namespace platform::engine
