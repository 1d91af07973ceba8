// Start-up as a whole process: `spinora run` of the sample game to the "init" of "Main" (two
// frame ticks), against Debian's `lua5.4` compiling the same three scripts (goal: <= 3x). Each
// iteration starts one process and waits for it.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Runs argv[0] (searched on PATH) with its output sent to the null device; false if it failed.
bool runProcess(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void measure(benchmark::State& state, const std::vector<std::string>& args) {
  if (!runProcess(args)) {  // also the warm-up of the file cache
    state.SkipWithError(("cannot run " + args[0]).c_str());
    return;
  }
  for (auto _ : state) runProcess(args);
}

const std::string kSource = SPINORA_SOURCE_DIR;

void BM_StartupToMainInit(benchmark::State& state) {
  const std::string user = "/tmp/spinora-bench-user-" + std::to_string(getpid());
  measure(state,
          {SPINORA_BINARY, "run", SPINORA_SAMPLE_DATA_DIR, "--frames", "2", "--user-dir", user});
  std::system(("rm -rf '" + user + "'").c_str());
}
BENCHMARK(BM_StartupToMainInit)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LuaCompileScripts(benchmark::State& state) {
  std::string chunk;
  for (const char* file :
       {"/game/boot/Assets/Boot/Boot.lua", "/game/luacode/Assets/LuaCode/Lua/Main.lua",
        "/game/luacode/Assets/LuaCode/Lua/Handlers.lua"})
    chunk += "assert(loadfile('" + kSource + file + "')) ";
  measure(state, {"lua5.4", "-e", chunk});
}
BENCHMARK(BM_LuaCompileScripts)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
