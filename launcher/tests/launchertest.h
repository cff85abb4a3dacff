#pragma once
// Shared helpers of the launcher's tests: a temporary program folder as the current
// directory with a sibling folder that must stay untouched, files and gzip data.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "launcherimpl.h"

namespace launchertest {

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteFile(const std::string& path, const std::string& data) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << data;
}

inline bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

inline std::string LastPart(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

// Pseudo-random bytes that do not compress much.
inline std::string Noise(size_t n, unsigned seed = 7) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) {
    seed = seed * 1103515245u + 12345u;
    s[i] = char(seed >> 16);
  }
  return s;
}

inline std::string Gzip(const std::string& data) {
  z_stream z{};
  deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&z, uLong(data.size())) + 32, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = uInt(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = uInt(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

inline std::vector<std::string> List(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = ::opendir(dir.c_str())) {
    while (dirent* e = ::readdir(d)) {
      std::string n = e->d_name;
      if (n != "." && n != "..") names.push_back(n);
    }
    ::closedir(d);
  }
  return names;
}

// root/prog is the current directory for the test; root/outside holds one marker file.
class ProgramFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LauncherString(61395);  // the language library is opened from the real program folder
    char tmpl[] = "/tmp/launcher_test.XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    char real[PATH_MAX];
    ASSERT_NE(::realpath(tmpl, real), nullptr);
    root_ = real;
    program_ = root_ + "/prog";
    outside_ = root_ + "/outside";
    ASSERT_EQ(::mkdir(program_.c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(outside_.c_str(), 0755), 0);
    WriteFile(outside_ + "/marker", "marker");
    char cwd[PATH_MAX];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    saved_ = cwd;
    ASSERT_EQ(::chdir(program_.c_str()), 0);
  }
  void TearDown() override {
    if (!saved_.empty()) {
      EXPECT_EQ(::chdir(saved_.c_str()), 0);
    }
    if (!root_.empty()) std::system(("rm -rf '" + root_ + "'").c_str());
  }
  // Nothing but the marker outside the program folder, and nothing beside the two folders.
  void ExpectOutsideUntouched() {
    std::vector<std::string> outside = List(outside_);
    for (const std::string& n : outside) EXPECT_TRUE(n == "marker" || n == "z.exe.dn") << "outside: " << n;
    EXPECT_EQ(ReadFile(outside_ + "/marker"), "marker");
    for (const std::string& n : List(root_)) EXPECT_TRUE(n == "prog" || n == "outside") << "beside: " << n;
  }
  std::string root_, program_, outside_, saved_;
};

}  // namespace launchertest
