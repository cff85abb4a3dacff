// Files for their owner only, names that are links, and random bytes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/ownerfiles.h"
#include "platform/winkernel.h"
#include "platform/winrandom.h"

namespace {

// Each test gets a scratch folder of its own, deleted with its contents afterwards, so tests that
// reuse names such as "link" and "target" do not meet.
class OwnerFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/ownerfiles_XXXXXX";
    // mkdtemp writes the final name into the array, so the template has to be writable and dir_ is
    // copied only after the call.
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Path(const char* name) const { return dir_ + "/" + name; }
  std::string dir_;
};

TEST_F(OwnerFiles, CreatedForTheOwnerOnlyWhateverTheUmask) {
  // With the mask at zero, no permission bit is removed behind the test's back; a mask such as 077
  // would make even the plain file private. The old mask returns before the first assertion that
  // could leave the test.
  const mode_t old = ::umask(0);
  HANDLE h = ::CreateFile(Path("secret").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                          FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OWNER_ONLY, nullptr);
  HANDLE plain = ::CreateFile(Path("plain").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
  ::umask(old);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  ASSERT_NE(plain, INVALID_HANDLE_VALUE);
  ::CloseHandle(h);
  ::CloseHandle(plain);
  struct stat st {};
  ASSERT_EQ(::stat(Path("secret").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat(Path("plain").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0666u) << "the flag alone narrows the mode";
}

TEST_F(OwnerFiles, AnExclusiveCreateNeverWritesThroughALink) {
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // link is made.
  std::ofstream(Path("target")) << "keep";
  ASSERT_EQ(::symlink(Path("target").c_str(), Path("link").c_str()), 0);
  HANDLE h = ::CreateFile(Path("link").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                          FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OWNER_ONLY, nullptr);
  // The link itself occupies the name, so CREATE_NEW has to fail instead of following it to the
  // target.
  EXPECT_EQ(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
}

TEST_F(OwnerFiles, OpeningWithReparsePointFollowsNoFinalLink) {
  std::ofstream(Path("target")) << "data";
  ASSERT_EQ(::symlink(Path("target").c_str(), Path("link").c_str()), 0);
  HANDLE h = ::CreateFile(Path("link").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                          FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  EXPECT_EQ(h, INVALID_HANDLE_VALUE);
  h = ::CreateFile(Path("target").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                   FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE) << "a plain file opens";
  ::CloseHandle(h);
}

TEST(RandomBytes, FillTheBuffer) {
  unsigned char a[64] = {}, b[64] = {};
  ASSERT_TRUE(::RtlGenRandom(a, sizeof a));
  ASSERT_TRUE(::RtlGenRandom(b, sizeof b));
  // Both buffers start zeroed, so a call that reports success without writing leaves them equal
  // and fails here.
  EXPECT_NE(std::memcmp(a, b, sizeof a), 0);
  EXPECT_TRUE(::RtlGenRandom(nullptr, 0));
  EXPECT_FALSE(::RtlGenRandom(nullptr, 4));
}

}  // namespace
