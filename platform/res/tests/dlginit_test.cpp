// Dialog initialisation data: rescomp keeps it as resource type 240, checks its records
// and closes them; the loader finds it under the dialog's name.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/winmodule.h"
#include "platform/winres.h"

namespace {

class DlgInitCompile : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/dlginitXXXXXX";
    const char* d = mkdtemp(tmpl);
    ASSERT_NE(d, nullptr);
    dir_ = d;
  }
  void TearDown() override {
    for (const char* f : {"/f.rc", "/f.res"}) unlink((dir_ + f).c_str());
    rmdir(dir_.c_str());
  }

  // Compiles the script; returns rescomp's exit status, its output in *out.
  int Compile(const std::string& script, std::string* out) {
    {
      std::ofstream f(dir_ + "/f.rc", std::ios::binary);
      f << script;
    }
    std::string cmd = std::string(RESCOMP_PATH) + " -o " + dir_ + "/f.res " + dir_ + "/f.rc 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    char buf[512];
    out->clear();
    while (fgets(buf, sizeof buf, p)) *out += buf;
    int st = pclose(p);
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  }

  // The bytes of the DLGINIT resource of the id in the compiled bundle.
  std::string Data(UINT id) {
    std::string lib = dir_ + "/f.dll";
    HMODULE m = LoadLibrary(lib.c_str());
    if (!m) return "<no bundle>";
    std::string bytes = "<none>";
    if (HRSRC r = FindResource(m, MAKEINTRESOURCE(id), MAKEINTRESOURCE(240))) {
      const char* p = static_cast<const char*>(LockResource(LoadResource(m, r)));
      bytes.assign(p, SizeofResource(m, r));
    }
    FreeLibrary(m);
    return bytes;
  }

  std::string dir_;
};

// Records as the dialog editor writes them (words of packed text) and with quoted text
// in the script's encoding, which goes in as the system code page.
TEST_F(DlgInitCompile, RecordsKeepTheirBytesAndTheTerminator) {
  std::string out;
  ASSERT_EQ(Compile("#define IDD_FORM 100\n#define IDC_LIST 1002\n"
                    "IDD_FORM DLGINIT\nBEGIN\n"
                    "  1001, 0x403, 4, 0\n0x6e4f, 0x0065,\n"
                    "  IDC_LIST, 0x401, 4, 0\n" u8"\"中\", 0x0000,\n"
                    "  0\nEND\n",
                    &out),
            0)
      << out;
  const std::string want("\xE9\x03\x03\x04\x04\x00\x00\x00One\0"
                         "\xEA\x03\x01\x04\x04\x00\x00\x00\xD6\xD0\x00\x00"
                         "\x00\x00",
                         26);
  EXPECT_EQ(Data(100), want);
  EXPECT_EQ(Data(101), "<none>");
}

TEST_F(DlgInitCompile, MissingTerminatorIsAdded) {
  std::string out;
  ASSERT_EQ(Compile("7 DLGINIT { 5, 0x403, 2, 0, 0x0041 }\n", &out), 0) << out;
  EXPECT_EQ(Data(7), std::string("\x05\x00\x03\x04\x02\x00\x00\x00\x41\x00\x00\x00", 12));
}

TEST_F(DlgInitCompile, MalformedRecordsAreRefusedWithTheLine) {
  struct Case {
    const char* what;
    const char* body;
  } cases[] = {
      {"length past the end", "5, 0x403, 9, 0, 0x0041"},
      {"cut header", "5, 0x403, 2"},
      {"data after the terminator", "5, 0x403, 2, 0, 0x0041, 0, 7"},
      {"odd byte after a record", "5, 0x403, 1, 0, \"AB\""},
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_NE(Compile(std::string("\n\n9 DLGINIT\nBEGIN\n") + c.body + "\nEND\n", &out), 0) << c.what;
    EXPECT_NE(out.find("f.rc:3: error:"), std::string::npos) << c.what << ": " << out;
    EXPECT_NE(out.find("DLGINIT"), std::string::npos) << c.what << ": " << out;
    EXPECT_NE(access((dir_ + "/f.res").c_str(), F_OK), 0) << c.what;
  }
}

}  // namespace
