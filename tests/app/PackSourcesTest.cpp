// What `spinora pack` takes from its source folder and what it replaces: only the folder's own
// regular files, read whole, into a bundle written as a regular file with the usual mode.
#include <gmock/gmock.h>

#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>
#include <string>

#include "app/CommandRunner.h"
#include "platform/assets/Bundle.h"
#include "platform/assets/PackSources.h"
#include "platform/settings/TempDir.h"

using command_test::Result;
using command_test::run;
using command_test::runWithPrefix;
using command_test::write;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

// Gives each test its own source folder with two regular files, one of them nested. GoogleTest
// builds a new fixture object for each test, so links or pipes made by one test are not seen by
// another.
class PackSourcesTest : public ::testing::Test {
 protected:
  PackSourcesTest() {
    write(src / "Assets/a.txt", "a");
    write(src / "Assets/Deep/b.json", "{}");
  }
  // Packs src into out with the repository's own build settings. The prefix is shell text put
  // before the command, such as "umask 022;", and is empty for a plain call.
  Result pack(const fs::path& out, const std::string& prefix = "") {
    return runWithPrefix("pack " + src.string() + " " + out.string() + " --settings " +
                             SPINORA_SOURCE_DIR + "/game/settings.json",
                         prefix);
  }
  // Must stay declared before src: members are initialised in order of declaration, and src is
  // built from this folder's path.
  settings_test::TempDir dir;
  const fs::path src = dir.path() / "src";
};

TEST_F(PackSourcesTest, EntriesAreTheFolderOwnFilesByTheirRelativePaths) {
  const Result r = pack(dir.path() / "out.bundle");
  ASSERT_EQ(r.status, 0) << r.out;
  auto bundle = platform::assets::Bundle::open(dir.path() / "out.bundle");
  // ElementsAre checks the order as well as the names. The order is by bytes, so "Deep" comes
  // before "a.txt" because 'D' (68) is less than 'a' (97).
  EXPECT_THAT(bundle->entries(), ElementsAre("Assets/Deep/b.json", "Assets/a.txt"));
  // The same with the folder named by a relative path with a trailing slash.
  EXPECT_THAT(
      platform::assets::collectPackSources(src.string() + "/"),
      ::testing::Contains(::testing::Field(&platform::assets::PackSource::entry, "Assets/a.txt")));
}

TEST_F(PackSourcesTest, LinksAndOtherNonRegularFilesAreRefusedByName) {
  struct Case {
    const char* what;
    std::function<void()> make;
    std::string named;
  };
  // A link is refused even when its target lies inside the folder and could have been packed, so
  // the rule depends on the kind of entry and not on where it leads.
  const std::vector<Case> cases = {
      {"a link to a file outside the folder",
       [&] { fs::create_symlink("/etc/passwd", src / "Assets/passwd"); }, "Assets/passwd"},
      {"a link to a file inside the folder",
       [&] { fs::create_symlink(src / "Assets/a.txt", src / "Assets/again.txt"); },
       "Assets/again.txt"},
      {"a link to a folder", [&] { fs::create_directory_symlink("/etc", src / "Assets/etc"); },
       "Assets/etc"},
      {"a pipe", [&] { ASSERT_EQ(::mkfifo((src / "Assets/pipe").c_str(), 0644), 0); },
       "Assets/pipe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what the previous case made, or its entry could be the one refused. remove_all
    // deletes a link itself and does not follow it, so the targets outside the folder stay.
    fs::remove_all(src / "Assets");
    write(src / "Assets/a.txt", "a");
    c.make();
    const fs::path out = dir.path() / "out.bundle";
    const Result r = pack(out);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_THAT(r.out, HasSubstr(c.named + ": "));
    EXPECT_THAT(r.out, HasSubstr("is not packed"));
    // All cases share this output path, so a bundle written by one case would also make the later
    // ones fail here.
    EXPECT_FALSE(fs::exists(out)) << "nothing written";
  }
}

TEST_F(PackSourcesTest, AnOutputThatIsNotARegularFileIsLeftAlone) {
  write(dir.path() / "target.txt", "keep me");
  struct Case {
    const char* what;
    fs::path out;
    std::function<void()> make;
  };
  const std::vector<Case> cases = {
      {"a link to a file", dir.path() / "link.bundle",
       [&] { fs::create_symlink(dir.path() / "target.txt", dir.path() / "link.bundle"); }},
      {"a folder", dir.path() / "folder.bundle",
       [&] { fs::create_directory(dir.path() / "folder.bundle"); }},
      {"a pipe", dir.path() / "pipe.bundle",
       [&] { ASSERT_EQ(::mkfifo((dir.path() / "pipe.bundle").c_str(), 0644), 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.make();
    // symlink_status looks at the link itself. With status a link to target.txt would count as a
    // regular file, and replacing the link by a real bundle would go unnoticed.
    const fs::file_type before = fs::symlink_status(c.out).type();
    const Result r = pack(c.out);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_THAT(r.out, HasSubstr("it exists and is not a regular file"));
    EXPECT_EQ(fs::symlink_status(c.out).type(), before) << "left as it was";
  }
  // The type check cannot tell whether pack wrote through the link, so the content of its target
  // is read as well.
  std::ifstream in(dir.path() / "target.txt");
  std::string kept;
  std::getline(in, kept);
  EXPECT_EQ(kept, "keep me");
  // An existing bundle, a regular file, is replaced.
  write(dir.path() / "old.bundle", "old");
  EXPECT_EQ(pack(dir.path() / "old.bundle").status, 0);
  EXPECT_NO_THROW(platform::assets::Bundle::open(dir.path() / "old.bundle"));
}

TEST_F(PackSourcesTest, ABundleGetsTheUsualModeLessTheUmask) {
  // The expected mode is 0666 with the bits of the umask removed: 0666 less 027 gives 0640, and
  // 0666 less 077 gives 0600.
  for (const auto& [umask, mode] : {std::pair{"022", 0644}, {"027", 0640}, {"077", 0600}}) {
    SCOPED_TRACE(umask);
    const fs::path out = dir.path() / (std::string("m") + umask + ".bundle");
    // The umask is set in the shell that starts pack, so the test process keeps its own. Each mask
    // gets its own file name, so the bundle is created anew and not written over an earlier one.
    ASSERT_EQ(pack(out, std::string("umask ") + umask + ";").status, 0);
    struct stat st {};
    ASSERT_EQ(::stat(out.c_str(), &st), 0);
    // st_mode also holds the file type, so only the nine permission bits are compared.
    EXPECT_EQ(st.st_mode & 0777, static_cast<mode_t>(mode));
  }
}

TEST_F(PackSourcesTest, AReadErrorFailsInsteadOfGivingAnEmptyEntry) {
  // Reading this process's memory from address 0 fails with an I/O error: a regular file whose
  // read fails.
  try {
    platform::assets::readPackSource("/proc/self/mem");
    ADD_FAILURE() << "read without error";
  } catch (const std::runtime_error& e) {
    EXPECT_THAT(e.what(), HasSubstr("/proc/self/mem: cannot read: "));
  }
  // The counterpart to the failing read: the same function returns the whole content of an
  // ordinary file.
  EXPECT_EQ(platform::assets::readPackSource(src / "Assets/a.txt"), "a");
}

}  // namespace
