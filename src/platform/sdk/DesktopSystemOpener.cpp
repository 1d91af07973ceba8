/*
 * Hands an address to an external program through the replaceable spawn_ function and reports
 * whether that program could be started. Success says nothing about what the program then does
 * with the address.
 */
#include "platform/sdk/DesktopSystemOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/engine/Log.h"

extern char** environ;

namespace platform::sdk {

DesktopSystemOpener::DesktopSystemOpener(std::string program, Spawn spawn)
    : program_(std::move(program)), spawn_(std::move(spawn)) {}

int DesktopSystemOpener::spawnDetached(const std::vector<std::string>& argv) {
  if (argv.empty()) return EINVAL;
  std::vector<std::string> args = argv;  // posix_spawnp takes non-const strings
  std::vector<char*> cargv;
  // The pointers refer into args, so args must stay unchanged until posix_spawnp returns. The
  // extra slot is for the null that ends the vector.
  cargv.reserve(args.size() + 1);
  for (auto& a : args) cargv.push_back(a.data());
  cargv.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, cargv[0], nullptr, nullptr, cargv.data(), environ);
  if (rc != 0) return rc;
  // An ended child stays a zombie until it is waited for. pid is captured by value because this
  // function returns first, and a wait interrupted by a signal (EINTR) is repeated.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return 0;
}

bool DesktopSystemOpener::openAllowed(const std::string& address) {
  const int rc = spawn_({program_, address});
  if (rc != 0) {
    engine::Log::warning("open: could not start '" + program_ + "' for " + address + ": " +
                         std::strerror(rc));
    return false;
  }
  engine::Log::info("open: " + address + " (with " + program_ + ")");
  return true;
}

}  // namespace platform::sdk
