#pragma once
// What the commands that start a host (run, exec, test) share: their options, the log as the user
// asked for it, the count of errors logged during the run, the work done once the frames are run
// (scene dump, and whatever a command adds through afterRun), and the exit status.
#include <CLI/CLI.hpp>

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class HostRuntime;

struct HostCommandOptions {
  std::string dataDir;
  std::string settingsFile;
  std::string userDir;
  std::optional<uint64_t> seed;
  int frames = 0;
  bool allowErrors = false;
  bool logFrames = false;
  bool quiet = false;
  std::string dumpScene;
  std::string screenshot;  // --screenshot FILE.png: draw headless, write the last frame
  std::string size;        // --size WxH
};

// Adds the options of HostCommandOptions to a run or exec command; the one place to extend them.
void addHostOptions(CLI::App& cmd, HostCommandOptions& o, int defaultFrames);

// Work a command adds to the end of every run, after the frames and before the host stops
// (a screenshot, say). Registered once at start-up.
using AfterRunHook = std::function<void(HostRuntime&, const HostCommandOptions&)>;
void addAfterRunHook(AfterRunHook hook);

// The log of one run: lines to standard error as "[level] text" (with "[f N] " after the level
// under --log-frames; only warnings and errors under --quiet), and the count of error lines.
class RunLog {
 public:
  explicit RunLog(const HostCommandOptions& o);
  ~RunLog();
  RunLog(const RunLog&) = delete;
  RunLog& operator=(const RunLog&) = delete;

  size_t errors() const { return errors_.load(); }
  const std::string& firstError() const { return firstError_; }
  // The frame that log lines are numbered with from now on.
  void setFrame(int64_t frame) { frame_.store(frame); }

 private:
  std::atomic<size_t> errors_{0};
  std::atomic<int64_t> frame_{0};
  std::string firstError_;  // written under the log's lock
  int sink_ = 0;
};

// Runs up to o.frames frame ticks (fewer when a quit is asked), numbering the log lines.
// Returns the number of frames run.
int runFrames(HostRuntime& runtime, const HostCommandOptions& o, RunLog& log);

// The end of a run: the scene dump and the after-run hooks. Throws on failure.
void finishRun(HostRuntime& runtime, const HostCommandOptions& o);

// The last line of a run: "spinora <command>: 3 frames, 1 error" (to standard output). The
// errors count the logged ones and a failure that ended the run.
void printSummary(const char* command, int frames, size_t errors);

// The exit status: 1 when the run failed or (without --allow-errors) logged an error, else the
// code given to Application.Quit, else 0.
int exitStatus(const HostCommandOptions& o, bool failed, size_t errors);
