// The frame-free pieces of reconnection: the automatic-reconnect check, the journal, the
// reconnect account file and the own-server request bodies.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "basekit/passwordstore.h"
#include "support/app_fixture.h"
#include "core/connection/relogin.h"

namespace {

// Checks the reconnection functions that need no frame or connection, by calling them directly
// with tables of inputs and expected results. The first group decides whether and when to
// reconnect from plain numbers; the second writes and reads the journal and the account file in a
// temporary program folder; the last compares request bodies byte by byte. The account file passes
// from writer to reader under a key made from the stored secret and the first account's number, so
// both sides must derive the same key.
struct WindowCase {
  // Times are HHMMSS integers, so 84959 is 08:49:59 and one second before 85000. nCount is the
  // number of automatic reconnections already made in a row: 9 still allows one more, 10 doesn't.
  int nUse, nStart, nEnd, nNow, nCount;
  bool bExpected;
};

TEST(ReloginCheckTest, WindowSettingAndCount) {
  const WindowCase cases[] = {
      {1, 85000, 153000, 100000, 0, true},
      {1, 85000, 153000, 85000, 0, true},    // both ends included
      {1, 85000, 153000, 153000, 9, true},
      {1, 85000, 153000, 153100, 0, false},  // 15:31 is outside the default window
      {1, 85000, 153000, 84959, 0, false},
      {1, 85000, 153000, 100000, 10, false}, // ten in a row end the automatic mode
      {0, 85000, 153000, 100000, 0, false},
      {2, 85000, 153000, 100000, 0, false},  // the API thread reconnects by itself
      {1, 153000, 85000, 100000, 0, false},  // an end before the start
  };
  for (const WindowCase& c : cases)
    EXPECT_EQ(AutoReconnectAllowed(c.nUse, c.nStart, c.nEnd, c.nNow, c.nCount), c.bExpected)
        << c.nUse << " " << c.nStart << "-" << c.nEnd << " at " << c.nNow << " count " << c.nCount;
}

TEST(ReloginCheckTest, DataLinkBackoffDoublesToItsCapThenGoesOnAtTheSteadyInterval) {
  const UINT expected[] = {1000, 2000, 4000, 8000, 8000, 8000, 8000, 8000, 8000, 8000};
  // A changed limit stops the build here until the table is brought in line.
  static_assert(sizeof expected / sizeof expected[0] == kMaxAutoReconnects);
  UINT total = 0;
  for (int i = 0; i < kMaxAutoReconnects; ++i) {
    EXPECT_EQ(DataLinkBackoffMs(i), expected[i]) << "attempt " << i;
    total += DataLinkBackoffMs(i);
  }
  // 1 + 2 + 4 seconds and seven waits of 8 seconds make 63.
  EXPECT_EQ(total, 63000u) << "the fast attempts are spent about a minute after the loss";
  // The huge attempt numbers make sure that the delay isn't found by doubling without a bound,
  // which would overflow.
  for (int i : {kMaxAutoReconnects, kMaxAutoReconnects + 1, 1000, INT_MAX})
    EXPECT_EQ(DataLinkBackoffMs(i), 30000u) << "attempt " << i << ": tried on, never given up";
  EXPECT_EQ(DataLinkBackoffMs(-1), 0u);
}

// The start is a 14-digit date and time, and the elapsed seconds are added to its time of day.
// 3725 s is 1 h 2 min 5 s, so 10:00:00 becomes 110205; 23:59:59 plus 2 s wraps to 00:00:01, the
// integer 1. Malformed input and a negative elapsed time give -1, which can't be mistaken for
// midnight, 0.
TEST(ReloginCheckTest, SetClockTimeOfDay) {
  struct ClockCase {
    const char* pszStart;
    long long nElapsed;
    int nExpected;
  };
  const ClockCase cases[] = {
      {"20261216100000", 0, 100000},
      {"20261216100000", 3725, 110205},
      {"20261216235959", 2, 1},        // past midnight
      {"20261216100000", -1, -1},
      {"2026121610000", 0, -1},        // 13 digits
      {"20261216246000", 0, -1},       // hour 24
      {"20261216106000", 0, -1},       // minute 60
      {"20261316100000", 0, -1},       // month 13
      {"2026121610000x", 0, -1},
      {"", 0, -1},
      {nullptr, 0, -1},
  };
  for (const ClockCase& c : cases)
    EXPECT_EQ(SetClockHhmmss(c.pszStart, c.nElapsed), c.nExpected)
        << (c.pszStart ? c.pszStart : "(null)") << " +" << c.nElapsed;
}

class ReloginFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder comes first: the relative paths below, and those of the functions under test, are
    // resolved inside it.
    folder_ = std::make_unique<termtest::TempProgramFolder>();
    ::CreateDirectory(".\\SysFiles", nullptr);
    ::CreateDirectory(".\\SysFiles\\User", nullptr);
  }
  void TearDown() override { folder_.reset(); }

  // Copies text without its terminating zero and relies on Init for the rest of each field. The
  // password goes into both the record and the store, so that a record read back can be compared
  // with this one as a whole.
  static ACCOUNT_RECORD Account(const char* pNo, const char* pPassword) {
    ACCOUNT_RECORD r;
    r.Init();
    std::memcpy(r.szAccNo, pNo, std::strlen(pNo));
    std::memcpy(r.szPassword, pPassword, std::strlen(pPassword));
    std::memcpy(r.szBrokerID, "9999", 4);
    // The file takes the password the store keeps, as the terminal's table carries none.
    passwordstore::Set(passwordstore::AccountName(pNo), pPassword, std::strlen(pPassword));
    return r;
  }

  std::unique_ptr<termtest::TempProgramFolder> folder_;
};

TEST_F(ReloginFileTest, JournalLinesAreAppended) {
  ASSERT_TRUE(AppendReconnectJournal(RECONNECT_JOURNAL_FILE, 93005, "Logout", '0'));
  ASSERT_TRUE(AppendReconnectJournal(RECONNECT_JOURNAL_FILE, 93107, "Login", '1'));
  // The time is padded to six digits, 93005 to 093005, and the second call keeps the first line.
  EXPECT_EQ(folder_->Read("SysFiles/User/AutoReconnect.log"), "093005|Logout|0|\n093107|Login|1|\n");
}

// The first account isn't written, its number goes into the key instead: three accounts give two
// records, and those come back as records 1 and 2.
TEST_F(ReloginFileTest, AccountsRoundTripPrivatelyAndOnce) {
  std::vector<ACCOUNT_RECORD> records = {Account("100001", "p0"), Account("100002", "secret2"), Account("100003", "secret3")};
  ACCOUNT_TABLE table{3, records.data()};
  // TRUE lets the secret be created when there is none; the call with FALSE then has to find the
  // same one.
  CString secret = GetReconnectSecret(RECONNECT_SECRET_SETTINGS, TRUE);
  ASSERT_GE(secret.GetLength(), 16);
  EXPECT_EQ(GetReconnectSecret(RECONNECT_SECRET_SETTINGS, FALSE), secret) << "the secret is kept";
  const LONG key = ReconnectFileKey(secret, records[0].szAccNo);
  ASSERT_EQ(WriteReconnectAccounts(RECONNECT_USER_FILE, table, key), 1);

  struct stat st {};
  ASSERT_EQ(::stat(folder_->File("SysFiles/User/ReconnUserInfo.tmp").c_str(), &st), 0);
  // Read and write for the owner alone, as the file carries account passwords.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // A 4-byte marker and 189 bytes for each of the two records, 382 in all.
  EXPECT_EQ(st.st_size, 4 + 2 * 189);
  EXPECT_FALSE(folder_->Exists("SysFiles/User/ReconnUserInfo.tmp.new"));
  const std::string raw = folder_->Read("SysFiles/User/ReconnUserInfo.tmp");
  EXPECT_EQ(raw.find("secret2"), std::string::npos) << "passwords are scrambled";

  std::vector<ACCOUNT_RECORD> back;
  ASSERT_EQ(ReadReconnectAccounts(RECONNECT_USER_FILE, key, back), 2);
  EXPECT_EQ(std::memcmp(&back[0], &records[1], sizeof(ACCOUNT_RECORD)), 0);
  EXPECT_EQ(std::memcmp(&back[1], &records[2], sizeof(ACCOUNT_RECORD)), 0);
  EXPECT_FALSE(folder_->Exists("SysFiles/User/ReconnUserInfo.tmp")) << "deleted after reading";
  // The vector still holds two records from the first read; a failed read has to empty it, or a
  // caller could take old accounts for new ones.
  EXPECT_EQ(ReadReconnectAccounts(RECONNECT_USER_FILE, key, back), -1);
  EXPECT_TRUE(back.empty());
}

TEST_F(ReloginFileTest, KeyDependsOnInstallationAndAccount) {
  EXPECT_NE(ReconnectFileKey("aaaaaaaaaaaaaaaa", "100001"), ReconnectFileKey("bbbbbbbbbbbbbbbb", "100001"));
  EXPECT_NE(ReconnectFileKey("aaaaaaaaaaaaaaaa", "100001"), ReconnectFileKey("aaaaaaaaaaaaaaaa", "100002"));
  // Blanks on either side of the account number don't count, so a padded record field and a
  // trimmed number give the same key.
  EXPECT_EQ(ReconnectFileKey("aaaaaaaaaaaaaaaa", "100001  "), ReconnectFileKey("aaaaaaaaaaaaaaaa", " 100001"));
  EXPECT_GT(ReconnectFileKey("", ""), 0);
}

TEST_F(ReloginFileTest, BadFilesAreIgnoredAndRemoved) {
  std::vector<ACCOUNT_RECORD> back;
  // Long enough for one whole record, so the marker 2 is the reason for the refusal.
  std::string wrongMarker(4 + 189, '\0');
  wrongMarker[0] = 2;
  folder_->Write("SysFiles/User/ReconnUserInfo.tmp", wrongMarker);
  EXPECT_EQ(ReadReconnectAccounts(RECONNECT_USER_FILE, 7, back), -1);
  EXPECT_FALSE(folder_->Exists("SysFiles/User/ReconnUserInfo.tmp"));

  // Here the marker is the accepted 1, but 100 bytes are less than one record of 189.
  std::string torn(4 + 100, '\0');
  torn[0] = 1;
  folder_->Write("SysFiles/User/ReconnUserInfo.tmp", torn);
  EXPECT_EQ(ReadReconnectAccounts(RECONNECT_USER_FILE, 7, back), -1);
  EXPECT_TRUE(back.empty());
}

// With a single account nothing remains after the first, so the writer returns 0 and doesn't touch
// the file, not even to clear it.
TEST_F(ReloginFileTest, OneAccountWritesNothingAndKeepsAnOldFile) {
  folder_->Write("SysFiles/User/ReconnUserInfo.tmp", "old");
  ACCOUNT_RECORD only = Account("100001", "p0");
  ACCOUNT_TABLE table{1, &only};
  EXPECT_EQ(WriteReconnectAccounts(RECONNECT_USER_FILE, table, 5), 0);
  EXPECT_EQ(folder_->Read("SysFiles/User/ReconnUserInfo.tmp"), "old");
}

TEST(ReloginBodyTest, OwnLoginAndLogoutBodies) {
  char body[kOwnLogoutBodyLen + 1];
  // The fill shows a write past the end: after the log-in body the next byte must still be x.
  std::memset(body, 'x', sizeof(body));
  char broker[10] = {'8', '0', '8', '0', ' ', ' ', ' ', ' ', ' ', ' '};
  // This field is padded with zeros and the broker with blanks; the body must have blanks for
  // both.
  char login[15] = "user01";
  BuildOwnLoginBody(body, FALSE, broker, login, "127.000.000.001", 'C');
  EXPECT_EQ(std::string(body, kOwnLoginBodyLen), std::string("8080      user01         127.000.000.001     C"));
  EXPECT_EQ(body[kOwnLoginBodyLen], 'x') << "the log-in body is 46 bytes";
  BuildOwnLoginBody(body, TRUE, broker, login, "127.000.000.001", 'C');
  // The log-out body is the log-in body with one more character, the final 0, 47 bytes in all.
  EXPECT_EQ(std::string(body, kOwnLogoutBodyLen), std::string("8080      user01         127.000.000.001     C0"));
  // The address is in network byte order as read on a little-endian machine, so the lowest byte,
  // 0x7f, is the leading 127.
  EXPECT_EQ(FormatLocalAddress(0x0100007f), CString("127.000.000.001"));
}

TEST(ReloginBodyTest, RegistrationCheckBody) {
  char body[kRegCheckBodyLen];
  BuildRegCheckBody(body, "8080      ", "user01         ", "100001         ");
  EXPECT_EQ(std::string(body, 4), "8080");
  // Unlike the log-in body, this one ends its fields with zeros: the blanks after the broker are
  // not copied.
  EXPECT_EQ(body[4], '\0');
  EXPECT_EQ(std::string(body + 10, 6), "user01");
  EXPECT_EQ(std::string(body + 25, 6), "100001");
  EXPECT_EQ(body[105], 'N');
  EXPECT_EQ(body[110], 'N');
  BuildRegCheckBody(body, "8080", "user01", nullptr);
  EXPECT_EQ(body[25], '\0') << "no account table: no number";
}

TEST(ReloginBodyTest, PendingLogoutsAreCountedPerThread) {
  CPendingLogoutList list;
  // The list uses the pointers for comparison, so made-up addresses will do as long as nothing
  // dereferences them.
  auto* a = reinterpret_cast<CCommThread*>(0x1000);
  auto* b = reinterpret_cast<CCommThread*>(0x2000);
  list.Add(a);
  list.Add(b);
  // A thread that was never added is refused and must not use up another thread's pending log-out.
  EXPECT_FALSE(list.MarkAnswered(reinterpret_cast<CCommThread*>(0x3000)));
  EXPECT_TRUE(list.MarkAnswered(a));
  EXPECT_EQ(list.GetCount(), 1);
  EXPECT_TRUE(list.MarkAnswered(b));
  EXPECT_TRUE(list.IsEmpty());
}

}  // namespace
