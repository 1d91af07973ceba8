// spinora test: runs each Lua file as `spinora exec` does, each in a fresh host (a process of its
// own), one progress line per file, then "N passed, N failed". A file fails when it raises, when
// an error is logged, or when it quits with a code other than 0. Exits 1 when any failed.
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "Commands.h"

extern char** environ;

void addTestCommand(CLI::App& app, TestOptions& o, std::function<void()> run) {
  auto* cmd = app.add_subcommand("test", "Run Lua test files, each in a fresh host");
  cmd->add_option("FILE", o.files, "The Lua files")->required();
  addHostOptions(*cmd, o, 0);
  cmd->add_option("--game", o.gameDir,
                  "A game's data folder: its settings and data, and its script bundle's modules "
                  "for require");
  cmd->callback(std::move(run));
}

namespace {

std::vector<std::string> execArguments(const TestOptions& o, const std::string& file) {
  std::vector<std::string> args = {"spinora", "exec", file, "--frames", std::to_string(o.frames)};
  const auto add = [&](const char* flag, const std::string& value) {
    if (value.empty()) return;
    args.push_back(flag);
    args.push_back(value);
  };
  add("--data-dir", o.dataDir);
  add("--game", o.gameDir);
  add("--settings", o.settingsFile);
  add("--user-dir", o.userDir);
  if (o.seed) add("--seed", std::to_string(*o.seed));
  if (o.logFrames) args.push_back("--log-frames");
  if (o.quiet) args.push_back("--quiet");
  return args;
}

// Runs this executable with args; its exit status, or -1 when it could not run or was killed.
int runSelf(const std::vector<std::string>& args) {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return -1;
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

int testFiles(const TestOptions& o) {
  size_t passed = 0, failed = 0;
  for (const std::string& file : o.files) {
    std::fflush(stdout);
    const int status = runSelf(execArguments(o, file));
    if (status == 0) {
      ++passed;
      std::printf("PASS %s\n", file.c_str());
    } else {
      ++failed;
      if (status < 0)
        std::printf("FAIL %s (did not finish)\n", file.c_str());
      else
        std::printf("FAIL %s (exit %d)\n", file.c_str(), status);
    }
  }
  std::printf("%zu passed, %zu failed\n", passed, failed);
  return failed > 0 ? 1 : 0;
}
