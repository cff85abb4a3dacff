// Replacing files atomically, in a temporary folder: what a failure at each step leaves.
#include "platform/atomicfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

#include "platform/testing/file_size_limit.h"
#include "platform/winkernel.h"

namespace {

namespace fs = std::filesystem;

// Each test runs in a fresh folder under a umask of 022, so directory listings and permission bits
// are predictable. The members are public because the lambdas in the failure table reach them
// through an AtomicFileTest reference, which protected access from a derived test class would not
// allow.
class AtomicFileTest : public ::testing::Test {
 public:
  void SetUp() override {
    const char* tmp = std::getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp. mkdtemp overwrites the six X's in place, so
    // afterwards tmpl holds the real folder name.
    std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/atomicfile_test_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    root_ = tmpl;
    // The umask belongs to the whole process, so the old one is kept for TearDown to put back.
    // With 022, a file asked for as 0666 comes out as 0644.
    savedMask_ = umask(022);
  }
  void TearDown() override {
    umask(savedMask_);
    std::error_code ec;
    // A test that ends early may leave the folder read-only, and then nothing in it could be
    // deleted. The error_code overloads keep a cleanup problem from throwing.
    fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(root_, ec);
  }

  std::string Path(const std::string& name) const { return root_ + "/" + name; }

  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static void Put(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  // Lists files and folders directly under root_ only, so a temporary file left beside the target
  // shows up as an extra name.
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(root_)) names.insert(e.path().filename().string());
    return names;
  }
  static unsigned Mode(const std::string& path) {
    struct stat st;
    // lstat describes a link itself, not its target. A failed call gives ~0u, which no value
    // masked with 07777 can equal, so a missing file fails the comparison.
    return lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : ~0u;
  }

  std::string root_;
  mode_t savedMask_ = 0;
};

TEST_F(AtomicFileTest, ReplacesTheContentsAndLeavesNothingElse) {
  const std::string path = Path("settings.ini");
  ASSERT_TRUE(platform::WriteFileAtomically(path, "first"));
  EXPECT_EQ(Read(path), "first");
  ASSERT_TRUE(platform::WriteFileAtomically(path, std::string(200000, 'x')));
  EXPECT_EQ(Read(path), std::string(200000, 'x'));
  // Going from 200000 bytes to none shows that no tail of the longer contents survives.
  ASSERT_TRUE(platform::WriteFileAtomically(path, ""));
  EXPECT_EQ(Read(path), "");
  EXPECT_EQ(Names(), std::set<std::string>{"settings.ini"});
}

TEST_F(AtomicFileTest, StreamedWritesAppearOnlyAtCommit) {
  const std::string path = Path("report.pdf");
  Put(path, "old");
  platform::AtomicFile file;
  ASSERT_TRUE(file.Open(path));
  ASSERT_TRUE(file.Write("new ", 4));
  ASSERT_TRUE(file.Write(std::string_view("pages")));
  EXPECT_EQ(Read(path), "old");  // readers still see the old file
  // The second name is the temporary file, which sits in the target's own folder until Commit.
  EXPECT_EQ(Names().size(), 2u);
  ASSERT_TRUE(file.Commit());
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(Read(path), "new pages");
  EXPECT_EQ(Names(), std::set<std::string>{"report.pdf"});
}

// Each row fails at a different step; every one must leave the old file as it was, no
// temporary file behind, and the cause in errno and the last error.
TEST_F(AtomicFileTest, AFailureKeepsTheOldFileAndRemovesTheTemporary) {
  struct Case {
    const char* name;
    // Returns whether the write claimed success, so every row is expected to return false.
    std::function<bool(AtomicFileTest&, const std::string& path)> write;
    int err;  // 0: the writer's own failure, nothing to report
    DWORD win32;
    bool needsUnprivileged;
  };
  const Case cases[] = {
      {"the writer gives up part-way (object dropped before Commit)",
       [](AtomicFileTest&, const std::string& path) {
         platform::AtomicFile file;
         // The sense is turned round here: Open and Write should work, so if either fails the row
         // returns true and the check in the loop reports it. Returning destroys the file without
         // a Commit.
         if (!file.Open(path) || !file.Write("half of it", 10)) return true;
         return false;
       },
       0, ERROR_SUCCESS, false},
      {"the disk refuses more bytes part-way (file size limit)",
       [](AtomicFileTest&, const std::string& path) {
         bool ok, committed;
         int err;
         {
           platform::test::FileSizeLimit limit(4096);
           platform::AtomicFile file;
           // The first 1000 bytes fit under the limit of 4096; the next 8192 would reach 9192 and
           // must be refused.
           ok = file.Open(path) && file.Write(std::string(1000, 'a')) && file.Write(std::string(8192, 'b'));
           // Saved at once, because Commit and the two destructors may change errno before the
           // loop looks at it. Commit must then fail too, having lost part of the data.
           err = errno;
           committed = file.Commit();
         }
         errno = err;
         return ok || committed;
       },
       EFBIG, ERROR_DISK_FULL, false},
      {"a folder stands at the path",
       [](AtomicFileTest& t, const std::string& path) {
         // The loop has put a plain file here. It gives way to a folder holding one file, which
         // the loop checks instead of the path itself.
         fs::remove(path);
         fs::create_directory(path);
         t.Put(path + "/inside", "old");
         return platform::WriteFileAtomically(path, "new");
       },
       EISDIR, ERROR_ACCESS_DENIED, false},
      {"the folder does not exist",
       [](AtomicFileTest& t, const std::string&) {
         return platform::WriteFileAtomically(t.Path("missing/settings.ini"), "new");
       },
       ENOENT, ERROR_FILE_NOT_FOUND, false},
      {"the folder is not writable",
       [](AtomicFileTest& t, const std::string& path) {
         // Without write permission on the folder no temporary file can be created in it. The
         // permission has to come back for the later rows, and errno is kept across that second
         // chmod.
         chmod(t.root_.c_str(), 0555);
         bool ok = platform::WriteFileAtomically(path, "new");
         int err = errno;
         chmod(t.root_.c_str(), 0755);
         errno = err;
         return ok;
       },
       EACCES, ERROR_ACCESS_DENIED, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needsUnprivileged && geteuid() == 0) continue;  // root writes into any folder
    const std::string path = Path("data.ini");
    // remove_all, because the previous row may have left a folder with a file in it.
    fs::remove_all(path);
    Put(path, "old contents");
    // Both error values are cleared after the file has been set up, so what the checks read comes
    // from the row's write and not from an earlier call.
    errno = 0;
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(c.write(*this, path));
    EXPECT_EQ(errno, c.err);
    EXPECT_EQ(GetLastError(), c.win32);
    if (fs::is_directory(path))
      EXPECT_EQ(Read(path + "/inside"), "old");
    else
      EXPECT_EQ(Read(path), "old contents");
    EXPECT_EQ(Names(), std::set<std::string>{"data.ini"});
  }
}

// The first error sticks: Write and Commit fail after a failed Open, and Error still gives the
// original ENOENT.
TEST_F(AtomicFileTest, WritingAfterAFailureKeepsFailing) {
  platform::AtomicFile file;
  EXPECT_FALSE(file.Open(Path("missing/x")));
  EXPECT_FALSE(file.Write("x", 1));
  EXPECT_FALSE(file.Commit());
  EXPECT_EQ(file.Error(), ENOENT);
  EXPECT_FALSE(fs::exists(Path("missing/x")));
}

// A link at the path is replaced by a file: what it pointed to is not written through and
// stays as it was, whether it exists or dangles.
TEST_F(AtomicFileTest, ALinkAtThePathIsReplacedNotFollowed) {
  fs::create_directory(Path("elsewhere"));
  const std::string outside = Path("elsewhere/real.ini");
  Put(outside, "real");
  // 0600 differs from the 0644 expected below, so bits taken from the link's target would be
  // noticed.
  chmod(outside.c_str(), 0600);
  for (const std::string& pointsTo : {outside, Path("elsewhere/missing.ini")}) {
    SCOPED_TRACE(pointsTo);
    const std::string link = Path("linked.ini");
    // Removes the link or, in the second round, the plain file that replaced it.
    fs::remove(link);
    fs::create_symlink(pointsTo, link);
    ASSERT_TRUE(platform::WriteFileAtomically(link, "new"));
    EXPECT_FALSE(fs::is_symlink(link));
    EXPECT_EQ(Read(link), "new");
    EXPECT_EQ(Mode(link), 0644u);  // the link's target does not lend its bits
    EXPECT_EQ(Read(outside), "real");
    EXPECT_FALSE(fs::exists(Path("elsewhere/missing.ini")));
  }
}

TEST_F(AtomicFileTest, PermissionBits) {
  struct Case {
    const char* name;
    int oldMode;  // -1: no old file
    unsigned mode;
    unsigned expected;
  };
  // Expected values follow from the umask: 0666 & ~022 is 0644. Where the old file's bits are kept
  // they win over the ones given, so 0600 stays 0600 although 0644 is passed.
  const Case cases[] = {
      {"a new file: the default through the umask", -1, platform::kDefaultFileMode, 0644},
      {"a new file: owner only", -1, 0600, 0600},
      {"an old file's bits carry over", 0640, platform::kDefaultFileMode, 0640},
      {"an old private file stays private", 0600, platform::kKeepFileMode | 0644, 0600},
      {"bits given without keeping: the old file's do not matter", 0666, 0600, 0600},
      {"the umask still narrows explicit bits", -1, 0666, 0644},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Path("mode.dat");
    // A file left by the previous row would count as an old file in the rows marked -1.
    fs::remove(path);
    if (c.oldMode >= 0) {
      Put(path, "old");
      // chmod is not narrowed by the umask, so an old file can really have 0666.
      chmod(path.c_str(), mode_t(c.oldMode));
    }
    ASSERT_TRUE(platform::WriteFileAtomically(path, "new", c.mode));
    EXPECT_EQ(Mode(path), c.expected);
  }
}

}  // namespace
