#pragma once
// Running the spinora command as a process in the command tests.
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

// Runs the command line with the shell (arguments are test-controlled paths); `prefix` goes
// before the command (for example "umask 027;").
inline Result run(const std::string& args, const std::string& prefix = "") {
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

inline void write(const std::filesystem::path& p, const std::string& text) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p) << text;
}

}  // namespace command_test
