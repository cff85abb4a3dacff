// The terminal's writers of whole files when the disk fills up part-way: each keeps the old
// file, leaves no temporary file beside it and reports the failure as it documents.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/accounts/account_data.h"
#include "core/connection/relogin.h"
#include "core/outside/printing.h"
#include "platform/testing/file_size_limit.h"
#include "support/app_fixture.h"

namespace {

// Each case plants a file holding "previous", runs one writer under a file size cap, then checks
// the reported result, the file's content and the folder's list of names.
TEST(ReplacedFilesTest, AWriteThatFailsPartWayKeepsTheOldFileAndLeavesNoTemporary) {
  termtest::EnsureApp();
  auto folder = std::make_unique<termtest::TempProgramFolder>();
  folder->Write("SysFiles/Default/Brokers.ini", "[SITEA]\nApiKind=CTP\n");
  folder->Write("SysFiles/Default/BrokerListCha.ini", "[Info]\nCount=1\nBroker001=9999|N|Demo futures|SITEA\n");

  std::vector<ACCOUNT_RECORD> accounts(40);
  for (ACCOUNT_RECORD& r : accounts) r.Init();
  ACCT_OWNER owner;
  owner.strBroker = "9999";
  owner.strAccount = "demo01";
  owner.strSite = "SITEA";
  LoadTerminalBrokerList(owner);
  CStringArray rows;
  for (int i = 0; i < 100; ++i) rows.Add("9999|account" + CString(std::to_string(i).c_str()) + "|SITEA");
  const std::vector<char> dib(8000, 40);

  // The writers capture the test's locals by reference, so they can only run while those locals
  // are alive, as in the loop below.
  struct Case {
    const char* what;
    const char* file;  // under SysFiles/User
    std::function<bool()> write;  // true when the writer reported success
  };
  const Case cases[] = {
      {"a captured screen picture", "shot.bmp",
       [&] {
         return CScreenPrint::WriteBitmapFile(".\\SysFiles\\User\\shot.bmp", dib.data(), (DWORD)dib.size()) != FALSE;
       }},
      {"the registration file of further accounts", "VodoZadezavu.inf",
       [&] { return WriteRegisteredAccounts(owner, rows) != FALSE; }},
      {"the reconnect account file", "ReconnUserInfo.tmp",
       [&] {
         ACCOUNT_TABLE table{(int)accounts.size(), accounts.data()};
         const int result = WriteReconnectAccounts(RECONNECT_USER_FILE, table, 12345);
         // The exact failure code is checked here, because the loop sees only true or false.
         EXPECT_EQ(result, -1);
         return result != -1;
       }},
      {"a saved statement text", "Settlement_20261215.txt",
       [&] {
         const CString text(std::string(10000, 'x').c_str());
         const int result = WriteTextFile(folder->File("SysFiles/User/Settlement_20261215.txt").c_str(), text, 1);
         EXPECT_EQ(result, -1);
         return result != -1;
       }},
  };
  // A sorted set makes two listings comparable whatever order the directory is read in.
  auto names = [&] {
    std::set<std::string> all;
    for (const auto& e : std::filesystem::directory_iterator(folder->File("SysFiles/User")))
      all.insert(e.path().filename());
    return all;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = std::string("SysFiles/User/") + c.file;
    folder->Write(name, "previous");
    // Taken after the old file is planted, so that file is in both listings and a leftover
    // temporary would show up as an extra name.
    const std::set<std::string> before = names();
    bool written;
    {
      // The cap lasts only for this block, so the checks and the next case's planting run without
      // it. The 10000 characters of statement text, for example, cannot fit in 4096 bytes.
      platform::test::FileSizeLimit limit(4096);
      written = c.write();
    }
    // These are EXPECTs, not ASSERTs, so one failing writer still lets the other cases and the
    // broker list's release run.
    EXPECT_FALSE(written);
    EXPECT_EQ(folder->Read(name), "previous");
    EXPECT_EQ(names(), before);
    std::filesystem::remove(folder->File(name));
  }
  FreeTerminalBrokerList();
}

}  // namespace
