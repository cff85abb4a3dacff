// The platform's fault hooks: which allocations and file calls a test can fail, what the
// failure looks like to the caller, and the helpers that fail each one of an operation.
#include "platform/faults.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/afxarch.h"
#include "platform/afxcoll.h"
#include "platform/afxfile.h"
#include "platform/atomicfile.h"
#include "platform/testing/faults.h"
#include "platform/winfile.h"
#include "platform/winprofile.h"

namespace {

namespace fs = std::filesystem;

// Fails every allocation the hook is asked about while it lives.
class NoMemory {
 public:
  NoMemory() { platform::SetAllocationFaultHook([](size_t) { return true; }); }
  ~NoMemory() { platform::SetAllocationFaultHook(nullptr); }
};

template <class F>
bool ThrowsMemory(F f) {
  try {
    f();
  } catch (CMemoryException* e) {
    e->Delete();
    return true;
  }
  return false;
}

TEST(AllocationFaults, TheStringsCollectionsAndFileBuffersFailAsAnAllocationDoes) {
  const CString longText('x', 200);
  const struct {
    const char* what;
    std::function<void()> grow;
  } cases[] = {
      {"a string from text", [&] { CString s(longText.GetString()); }},
      {"a string appended to", [&] { CString s("a"); s += longText; }},
      {"a string formatted", [&] { CString s; s.Format("%s", longText.GetString()); }},
      {"a string's buffer", [] { CString s; s.GetBuffer(500); }},
      {"an array's storage", [] { CStringArray a; a.SetSize(10); }},
      {"a pointer array added to", [] { CPtrArray a; a.Add(nullptr); }},
      {"a memory file written", [] { CMemFile f; f.Write("abc", 3); }},
      {"an archive's buffer", [] { CMemFile f; CArchive ar(&f, CArchive::store); }},
  };
  for (const auto& c : cases) {
    NoMemory none;
    EXPECT_TRUE(ThrowsMemory(c.grow)) << c.what;
  }
  // Without the hook nothing fails; text that fits the string's own room asks for nothing.
  for (const auto& c : cases) EXPECT_FALSE(ThrowsMemory(c.grow)) << c.what;
  NoMemory none;
  EXPECT_FALSE(ThrowsMemory([] { CString s("short"); }));
}

TEST(AllocationFaults, EachAllocationOfAnOperationIsFailedOnceThenItSucceeds) {
  std::vector<long> failedRuns;
  CStringArray* kept = nullptr;
  const long runs = platform::test::ForEachAllocationFailure(
      [&] {
        auto* a = new CStringArray;
        try {
          for (int i = 0; i < 3; ++i) a->Add(CString(static_cast<char>('a' + i), 40));
        } catch (...) {
          delete a;
          throw;
        }
        kept = a;
        return true;
      },
      [&](long n, bool result) {
        EXPECT_FALSE(result) << n;
        failedRuns.push_back(n);
      },
      [&](bool result) { EXPECT_TRUE(result); });
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->GetSize(), 3);
  delete kept;
  EXPECT_GE(runs, 3) << "each Add's string and the array's storage at least";
  EXPECT_EQ(static_cast<long>(failedRuns.size()), runs);
}

class FileFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tmp = std::getenv("TMPDIR");
    std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/faults_test_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    root_ = tmpl;
  }
  void TearDown() override {
    platform::SetFileFaultHook(nullptr);
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  std::string Path(const std::string& name) const { return root_ + "/" + name; }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string root_;
};

TEST_F(FileFaults, EachKindOfCallFailsWithTheErrorGiven) {
  const std::string path = Path("data.bin");
  std::ofstream(path) << "old";
  using platform::FileCall;
  static FileCall failing;
  static int error;
  platform::SetFileFaultHook([](FileCall call) { return call == failing ? error : 0; });

  failing = FileCall::kWrite, error = ENOSPC;
  HANDLE h = CreateFile(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  DWORD done = 7;
  EXPECT_FALSE(WriteFile(h, "new", 3, &done, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
  EXPECT_EQ(done, 0u);
  failing = FileCall::kRead, error = EIO;
  char buffer[8] = {};
  EXPECT_FALSE(ReadFile(h, buffer, sizeof buffer, &done, nullptr));
  failing = FileCall::kFlush;
  EXPECT_FALSE(FlushFileBuffers(h));
  CloseHandle(h);
  EXPECT_EQ(Read(path), "old");

  failing = FileCall::kRename;
  EXPECT_FALSE(MoveFileEx(path.c_str(), Path("moved.bin").c_str(), 0));
  EXPECT_TRUE(fs::exists(path));
  for (FileCall call : {FileCall::kWrite, FileCall::kSync, FileCall::kRename}) {
    failing = call;
    EXPECT_FALSE(platform::WriteFileAtomically(path, "replacement"));
    EXPECT_EQ(errno, EIO);
    EXPECT_EQ(Read(path), "old") << "the old file stays whole";
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator{}), 1) << "no temporary left";
  platform::SetFileFaultHook(nullptr);
  EXPECT_TRUE(platform::WriteFileAtomically(path, "replacement"));
  EXPECT_EQ(Read(path), "replacement");
}

TEST_F(FileFaults, AReplacementFailedAtEachCallLeavesTheOldFileOrTheNewOne) {
  const std::string path = Path("settings.ini");
  std::ofstream(path) << "old";
  const long runs = platform::test::ForEachFileFailure(
      platform::test::kEveryFileCall, ENOSPC, [&] { return platform::WriteFileAtomically(path, "new contents"); },
      [&](long n, bool result) {
        EXPECT_FALSE(result) << n;
        EXPECT_EQ(Read(path), "old") << n;
      },
      [&](bool result) {
        EXPECT_TRUE(result);
        EXPECT_EQ(Read(path), "new contents");
      });
  EXPECT_EQ(runs, 3) << "one write, the sync and the rename";
}

}  // namespace

namespace {

TEST_F(FileFaults, ASettingsWriteFailedAtEachCallLeavesTheOldFileWhole) {
  const std::string path = Path("TivSysTrade.ini");
  std::ofstream(path) << "[SYSSETTING_OTHER]\nCost=0.5\nSlippage=1\n";
  const std::string old = Read(path);
  for (int error : {EIO, ENOSPC}) {
    const long runs = platform::test::ForEachFileFailure(
        platform::test::kEveryFileCall, error,
        [&] { return WritePrivateProfileString("SYSSETTING_OTHER", "Cost", "0.75", path.c_str()) != FALSE; },
        [&](long n, bool result) {
          EXPECT_FALSE(result) << n;
          EXPECT_EQ(Read(path), old) << "error " << error << " at call " << n;
        },
        [&](bool result) {
          EXPECT_TRUE(result);
          char value[16] = {};
          GetPrivateProfileString("SYSSETTING_OTHER", "Cost", "", value, sizeof value, path.c_str());
          EXPECT_STREQ(value, "0.75");
          GetPrivateProfileString("SYSSETTING_OTHER", "Slippage", "", value, sizeof value, path.c_str());
          EXPECT_STREQ(value, "1") << "the other keys stay";
        });
    EXPECT_GE(runs, 3);
    std::ofstream(path, std::ios::trunc) << old;
  }
}

}  // namespace
