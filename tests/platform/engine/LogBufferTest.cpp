// Lines for standard error wait in a buffer until the frame ends, an error comes, or a flush.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

using namespace platform::engine;

namespace {

// Standard error sent to a file while it lives; written() is what reached the file.
class StderrFile {
 public:
  StderrFile() {
    Log::flush();
    std::fflush(stderr);
    std::snprintf(path_, sizeof path_, "/tmp/spinora-log-XXXXXX");
    const int fd = mkstemp(path_);
    saved_ = dup(2);
    dup2(fd, 2);
    close(fd);
  }
  ~StderrFile() {
    Log::flush();
    std::fflush(stderr);
    dup2(saved_, 2);
    close(saved_);
    unlink(path_);
  }
  std::string written() const {
    std::string text;
    if (FILE* f = std::fopen(path_, "r")) {
      char buf[4096];
      size_t n;
      while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
      std::fclose(f);
    }
    return text;
  }

 private:
  char path_[64];
  int saved_;
};

TEST(LogBuffer, LinesReachStandardErrorAtFrameEndOnErrorsAndOnFlush) {
  Engine engine;
  StderrFile err;
  Log::info("first line");
  Log::warning("second line");
  EXPECT_EQ(err.written(), "") << "information waits for the end of the frame";
  engine.tick();
  EXPECT_EQ(err.written(), "[info] first line\n[warning] second line\n");
  Log::info("third line");
  Log::error("it failed");
  EXPECT_EQ(err.written(),
            "[info] first line\n[warning] second line\n[info] third line\n[error] it failed\n")
      << "an error is written at once, after the lines before it";
  Log::info("last line");
  Log::flush();
  EXPECT_NE(err.written().find("[info] last line\n"), std::string::npos);
}

TEST(LogBuffer, AFullBufferIsWrittenBeforeTheFrameEnds) {
  StderrFile err;
  const std::string line(200, 'x');
  for (int i = 0; i < 200; ++i) Log::info(line);  // more than the buffer holds
  EXPECT_GT(err.written().size(), 0u);
  Log::flush();
  EXPECT_EQ(err.written().size(), 200 * (line.size() + sizeof("[info] ")));
}

}  // namespace
