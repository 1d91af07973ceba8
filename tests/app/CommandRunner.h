#pragma once
// The spinora command run as a process, and small games written to disk for it.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace command_test {

struct Result {
  int status;
  std::string out;  // standard output and standard error
};

// Runs `spinora ARGS` with the shell (arguments are test-controlled paths); `prefix` goes before
// the command (an environment setting, "umask 027;", "cd DIR && ").
inline Result runWithPrefix(const std::string& args, const std::string& prefix) {
  const std::string cmd = prefix + std::string(SPINORA_BINARY) + " " + args + " 2>&1";
  Result r{-1, {}};
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  const int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

// Runs `spinora ARGS`, in `cwd` when given.
inline Result run(const std::string& args, const std::filesystem::path& cwd = {}) {
  return runWithPrefix(args, cwd.empty() ? std::string() : "cd '" + cwd.string() + "' && ");
}

inline void write(const std::filesystem::path& p, const std::string& text) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p) << text;
}

inline bool has(const Result& r, const std::string& text) {
  return r.out.find(text) != std::string::npos;
}

// The boot script of a packed test game: registers the script bundle and hands over.
inline constexpr const char* kBoot = R"(
  local E = Host.Engine
  Host.BootBehaviour.instance:SetAssetBundle("luacode",
    E.Bundle.LoadFromFile(E.Application.dataFolder .. "/android/luacode"))
  Host.BootBehaviour.instance:LoadLuaAndScene()
)";

// Writes and packs a game into dir/data whose "Lua.Main" is `main` (FBHandler and ADHandler are
// defined before it); `settings` is the settings file text. Returns the data folder.
inline std::filesystem::path packGame(
    const std::filesystem::path& dir, const std::string& main,
    const std::string& settings = R"({"scriptKey": "a1b2c3d4e5f6"})") {
  const auto data = dir / "data";
  write(data / "settings.json", settings);
  std::filesystem::create_directories(data / "android");
  write(dir / "src/boot/Assets/Boot/Boot.lua", kBoot);
  write(dir / "src/code/Assets/LuaCode/Lua/Main.lua", "FBHandler = {}\nADHandler = {}\n" + main);
  const std::string s = " --settings " + (data / "settings.json").string();
  run("pack " + (dir / "src/boot").string() + " " + (data / "android/boot").string() + s);
  run("pack " + (dir / "src/code").string() + " " + (data / "android/luacode").string() + s);
  return data;
}

}  // namespace command_test
