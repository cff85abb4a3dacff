// The account files: the registration file of further accounts (owners, old records,
// brokers), the broker list, the settlement confirmation file, the statement page, text
// files, and the password-check request.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <ctime>
#include <string>
#include <vector>

#include "support/app_fixture.h"
#include "core/accounts/account_data.h"
#include "gateway/commdef.h"
#include "gateway/exchapi.h"

namespace {

class AcctFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    termtest::EnsureApp();
    folder_ = std::make_unique<termtest::TempProgramFolder>();
    FreeTerminalBrokerList();
    // Two CTP sites and one of another API kind; brokers of both simulation letters.
    folder_->Write("SysFiles/Default/Brokers.ini",
                   "[SITEA]\nApiKind=CTP\n[SITEB]\nApiKind=ctp\n[SITEX]\nApiKind=XAPI\n");
    folder_->Write("SysFiles/Default/BrokerListCha.ini",
                   "[Info]\nCount=5\nBroker001=9999|N|Demo futures|SITEA\nBroker002=8888|N|Other futures|SITEB\n"
                   "Broker003=7777|Y|Simulated|SITEA\nBroker004=6666|N|Foreign api|SITEX\n"
                   "Broker005=5555|NN|Bad letter|SITEA\n");
    owner_.strBroker = "9999";
    owner_.strAccount = "demo01";
    owner_.strSite = "SITEA";
    owner_.cListLetter = 'C';
    owner_.cSimLetter = 'N';
  }
  void TearDown() override {
    FreeTerminalBrokerList();
    folder_.reset();
  }
  // The file's lines deciphered, as a test of another program would read them.
  std::vector<std::string> FileRecords() {
    std::vector<std::string> out;
    CStringArray all;
    ReadRegisteredAccounts(owner_, TRUE, all);
    for (INT_PTR i = 0; i < all.GetSize(); ++i) out.push_back(static_cast<LPCSTR>(all[i]));
    return out;
  }
  void WriteRaw(const std::vector<std::string>& plain) {
    std::string content;
    for (const std::string& p : plain) content += std::string(EncodeKeyedLine(p.c_str(), 0x2D61)) + "\n";
    folder_->Write("SysFiles/User/VodoZadezavu.inf", content);
  }
  std::unique_ptr<termtest::TempProgramFolder> folder_;
  ACCT_OWNER owner_;
};

TEST_F(AcctFilesTest, BrokerListKeepsEntriesOfTheLoginsLetterAndApiKind) {
  LoadTerminalBrokerList(owner_);
  ASSERT_EQ(GetTerminalBrokerCount(), 2);
  EXPECT_STREQ(GetTerminalBroker(0)->szCode, "9999");
  EXPECT_STREQ(GetTerminalBroker(1)->szName, "Other futures");
  EXPECT_EQ(FindBrokerEntry("8888", "SITEB"), GetTerminalBroker(1));
  EXPECT_EQ(FindBrokerEntry("8888", "SITEA"), nullptr);
  EXPECT_EQ(FindBrokerEntry("7777", "SITEA"), nullptr) << "simulation broker of a real log-in";
}

TEST_F(AcctFilesTest, RecordsAreReadForTheOwnerWhoseKeyIsEqualNotAPrefix) {
  WriteRaw({
      "TIV1|9999_demo01_SITEA|9999|acc1|SITEA",    // this owner
      "TIV1|9999_demo01_SITEAB|9999|acc2|SITEA",   // another log-in whose key starts like ours
      "TIV1|9999_demo011_SITEA|8888|acc3|SITEB",   // another account that starts like ours
      "9999_demo01|8888|acc4|SITEB",               // old form of this owner
      "9999_demo0|9999|acc5|SITEA",                // old form, a prefix of ours
      "TIV1|9999_demo01_SITEA|6666|acc6|SITEX",    // ours, but a broker not in the list
  });
  CStringArray mine;
  ASSERT_TRUE(ReadRegisteredAccounts(owner_, FALSE, mine));
  std::vector<std::string> got;
  for (INT_PTR i = 0; i < mine.GetSize(); ++i) got.push_back(static_cast<LPCSTR>(mine[i]));
  EXPECT_EQ(got, (std::vector<std::string>{"TIV1|9999_demo01_SITEA|9999|acc1|SITEA",
                                           "TIV0|9999_demo01|8888|acc4|SITEB|SITEB"}));
  EXPECT_EQ(FileRecords().size(), 6u) << "all owners: every record";
  EXPECT_EQ(FileRecords()[3], "TIV0|9999_demo01|8888|acc4|SITEB");
}

TEST_F(AcctFilesTest, WritingReplacesOnlyThisOwnersRecordsAndStoresNoPassword) {
  WriteRaw({
      "TIV1|9999_demo01_SITEAB|9999|other1|SITEA",
      "9999_demo01|8888|old1|SITEB",
      "TIV1|9999_demo01_SITEA|6666|gone|SITEX",
      "9999_demo0|9999|other2|SITEA",
  });
  CStringArray rows;
  rows.Add("9999|newacc|SITEA");
  rows.Add("8888|old1|SITEB");
  ASSERT_TRUE(WriteRegisteredAccounts(owner_, rows));
  EXPECT_EQ(FileRecords(), (std::vector<std::string>{"TIV1|9999_demo01_SITEAB|9999|other1|SITEA",
                                                     "TIV0|9999_demo0|9999|other2|SITEA",
                                                     "TIV1|9999_demo01_SITEA|9999|newacc|SITEA",
                                                     "TIV1|9999_demo01_SITEA|8888|old1|SITEB"}));
  // Lines are lower-case hex of enciphered text: no record text in the clear.
  const std::string raw = folder_->Read("SysFiles/User/VodoZadezavu.inf");
  EXPECT_EQ(raw.find("newacc"), std::string::npos);
  EXPECT_EQ(raw.find_first_not_of("0123456789abcdef\n"), std::string::npos);
  EXPECT_FALSE(folder_->Exists("SysFiles/User/VodoZadezavu.inf.tmp"));
}

TEST_F(AcctFilesTest, BadLinesAndAMissingFileLoseNothing) {
  CStringArray none;
  EXPECT_FALSE(ReadRegisteredAccounts(owner_, FALSE, none)) << "no file";
  std::string good = std::string(EncodeKeyedLine("TIV1|9999_demo01_SITEA|9999|acc1|SITEA", 0x2D61));
  folder_->Write("SysFiles/User/VodoZadezavu.inf", "zz-not-hex\n" + good + "\nabc\n\n");
  CStringArray mine;
  ASSERT_TRUE(ReadRegisteredAccounts(owner_, FALSE, mine));
  ASSERT_EQ(mine.GetSize(), 1);
  EXPECT_EQ(RecordField(mine[0], 3), CString("acc1"));
}

TEST_F(AcctFilesTest, HexAndRecordFields) {
  const unsigned char bytes[] = {0x00, 0x0f, 0xa5, 0xff};
  EXPECT_EQ(AcctHexEncode(bytes, 4), CString("000fa5ff"));
  CString back;
  ASSERT_TRUE(AcctHexDecode("000FA5ff", back));
  ASSERT_EQ(back.GetLength(), 4);
  EXPECT_EQ(std::memcmp(static_cast<LPCSTR>(back), bytes, 4), 0);
  for (const char* bad : {"abc", "0g", "  "}) EXPECT_FALSE(AcctHexDecode(bad, back)) << bad;
  EXPECT_EQ(RecordField("a|b||d", 2), CString(""));
  EXPECT_EQ(RecordField("a|b||d", 3), CString("d"));
  EXPECT_EQ(RecordField("a|b", 5), CString(""));
  ACCT_OWNER o;
  o.strBroker = "9999  ";
  o.strAccount = "demo01   ";
  o.strSite = "SITEA ";
  EXPECT_EQ(o.OwnerKey(), CString("9999_demo01_SITEA"));
  EXPECT_EQ(o.OwnerKey(TRUE), CString("9999_demo01"));
}

// ---------------------------------------------------------------------------------------
// Check requests

TEST_F(AcctFilesTest, CheckRequestsOfBothDialogsFillTheLoginRecord) {
  struct Case {
    char cKind;
    int nRequestNo;
    int nExpectedNo;
    size_t nBrokerChars, nPasswordChars, nSiteChars;
  };
  const Case cases[] = {{'0', 115, 115, 11, 41, 10}, {'\t', 115, -1, 10, 40, 9}};
  ACCT_CHECK_FIELDS f;
  f.strBroker = "BROKER123456";  // longer than every field
  f.strAccount = "ACCOUNT-1234567890";
  f.strProduct = "PRODUCT12345";
  f.strAuthCode = "AUTH567890123456789";
  f.strSite = "SITE567890123";
  const std::string password(50, 'p');
  for (const Case& c : cases) {
    REQ_TRADE req;
    BYTE body[118];
    BuildAccountCheck(req, body, c.cKind, reinterpret_cast<HWND>(0x1a2b), reinterpret_cast<HWND>(0x77), 4, f,
                      password.c_str(), c.nRequestNo);
    CTPApiLoginInfo info;
    std::memcpy(&info, body, sizeof info);
    EXPECT_EQ(req.nTrCode, 52010);
    EXPECT_EQ(req.nBodyLen, 118);
    EXPECT_EQ(req.pBody, body);
    EXPECT_EQ(req.nValue3, 4) << "the row as order sequence number";
    EXPECT_EQ(req.nReqWnd, 0x77);
    EXPECT_EQ(req.szReqTag[0], c.cKind);
    EXPECT_EQ(std::string(req.szReqTag + 1, 8), "00001A2B");
    int kind = 0;
    std::memcpy(&kind, req.szHead0, 4);
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(req.szHead0[8], 'N');
    EXPECT_EQ(info.nSessionType, 3);
    EXPECT_EQ(info.nApiSide, 2);
    int no = 0;
    std::memcpy(&no, info.szZero, 4);
    EXPECT_EQ(no, c.nExpectedNo);
    EXPECT_EQ(strnlen(info.szBrokerID, 11), c.nBrokerChars);
    EXPECT_EQ(strnlen(info.szPassword, 41), c.nPasswordChars);
    EXPECT_EQ(strnlen(info.szAuthCode, 17), 16u);
    EXPECT_EQ(strnlen(info.szSiteID, 10), c.nSiteChars);
    EXPECT_EQ(std::string(req.szBrokerID, 10), "BROKER1234");
  }
}

// ---------------------------------------------------------------------------------------
// Settlement statement

std::vector<BYTE> SettlementAnswer(const std::vector<std::string>& parts) {
  std::vector<BYTE> data(4 + parts.size() * kSettlementRecordSize, 0);
  const int n = static_cast<int>(parts.size());
  std::memcpy(data.data(), &n, 4);
  for (size_t i = 0; i < parts.size(); ++i)
    std::memcpy(data.data() + 4 + i * kSettlementRecordSize + kSettlementContentOffset, parts[i].data(),
                parts[i].size());
  return data;
}

TEST_F(AcctFilesTest, StatementTextJoinsTheRecordContents) {
  const std::string full(kSettlementContentSize, 'x');  // no zero byte inside the record
  const auto data = SettlementAnswer({"line one\n", full, "end"});
  const CString text = SettlementText(data.data());
  EXPECT_EQ(std::string(text), "line one\n" + full + "end");
  EXPECT_EQ(SettlementText(nullptr), CString(""));
}

TEST_F(AcctFilesTest, ConfirmationsHoldOneLinePerUserForToday) {
  EXPECT_FALSE(IsSettlementConfirmed("user1"));
  MarkSettlementConfirmed("user1");
  MarkSettlementConfirmed("user2 ");  // trailing blanks are part of a key
  MarkSettlementConfirmed("user1");
  EXPECT_TRUE(IsSettlementConfirmed("user1"));
  EXPECT_TRUE(IsSettlementConfirmed("user2 "));
  EXPECT_FALSE(IsSettlementConfirmed("user2"));
  EXPECT_FALSE(IsSettlementConfirmed("user"));
  const std::string file = folder_->Read("SysFiles/User/SettlementCheck.ini");
  EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 2);
  EXPECT_EQ(file.find("user"), std::string::npos);

  // Written yesterday: the first check of today deletes it.
  const std::string path = folder_->File("SysFiles/User/SettlementCheck.ini");
  struct utimbuf times;
  times.actime = times.modtime = std::time(nullptr) - 26 * 3600;
  ASSERT_EQ(utime(path.c_str(), &times), 0);
  EXPECT_FALSE(IsSettlementConfirmed("user1"));
  EXPECT_FALSE(folder_->Exists("SysFiles/User/SettlementCheck.ini"));
}

TEST_F(AcctFilesTest, StatementPageShowsMarkupAsText) {
  const CString path = BuildSettlementPage("a<b>&c\n");
  EXPECT_EQ(path.Right(30), CString("/SysFiles/user/Settlement.html"));
  const std::string page = folder_->Read("SysFiles/User/Settlement.html");
  EXPECT_NE(page.find("<pre>a&lt;b&gt;&amp;c\n</pre>"), std::string::npos) << page;
  EXPECT_EQ(page.rfind("<!DOCTYPE HTML>", 0), 0u);
  // Building again replaces the page.
  BuildSettlementPage("second");
  EXPECT_EQ(folder_->Read("SysFiles/User/Settlement.html").find("a&lt;b"), std::string::npos);
}

TEST_F(AcctFilesTest, TextFileModes) {
  struct Case {
    const char* name;
    int nMode;
    bool bExisting;
    int nResult;
    const char* content;
  };
  const Case cases[] = {
      {"replace.txt", 1, true, 0, "new"},
      {"new/sub/replace.txt", 1, false, 0, "new"},
      {"append.txt", 4, true, 1, "oldnew"},
      {"made/append.txt", 4, false, 1, "new"},
      {"plain.txt", 3, true, 1, "oldnew"},
      {"plain2.txt", 2, true, 0, "oldnew"},
      {"missing.txt", 2, false, -1, nullptr},
  };
  for (const Case& c : cases) {
    if (c.bExisting) folder_->Write(c.name, "old");
    const std::string path = folder_->File(c.name);
    EXPECT_EQ(WriteTextFile(path.c_str(), "new", c.nMode), c.nResult) << c.name;
    if (c.content != nullptr)
      EXPECT_EQ(folder_->Read(c.name), c.content) << c.name;
    else
      EXPECT_FALSE(folder_->Exists(c.name)) << c.name;
  }
}

}  // namespace
