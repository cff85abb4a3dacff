// The program log: the switch file, the daily file name, the clean-up of old logs, the
// line format and the blanking of passwords and authentication codes.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "basekit/passwordstore.h"
#include "core/mainframe/frame_data.h"
#include "core/diagnostics/program_log.h"
#include "platform/clock.h"

namespace {

namespace fs = std::filesystem;

// 2026-01-05 01:05:03 UTC: 09:05:03 in China Standard Time.
constexpr int64_t kMorningNanos = (1767574800LL + 5 * 60 + 3) * 1000000000LL;

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A temporary program folder as the current directory, local time in China Standard
// Time and the clock standing at 09:05:03 on 2026-01-05.
class ProgramLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    start_ = fs::current_path();
    char tmpl[] = "/tmp/proglog_test_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    fs::current_path(dir_);
    const char* tz = getenv("TZ");
    hadTz_ = tz != nullptr;
    if (tz) oldTz_ = tz;
    setenv("TZ", "CST-8", 1);
    tzset();
    clock_ = std::make_unique<platform::ManualClock>(kMorningNanos);
  }
  void TearDown() override {
    clock_.reset();
    if (hadTz_) setenv("TZ", oldTz_.c_str(), 1);
    else unsetenv("TZ");
    tzset();
    fs::current_path(start_);
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  void Switch(const std::string& body) { std::ofstream(dir_ / "LogingMessage.ini") << body; }
  void Touch(const std::string& name, const std::string& body = "old\r\n") { std::ofstream(dir_ / name) << body; }

  fs::path start_, dir_;
  bool hadTz_ = false;
  std::string oldTz_;
  std::unique_ptr<platform::ManualClock> clock_;
};

TEST_F(ProgramLogTest, SwitchedOffWritesNothingAndKeepsOldLogs) {
  struct Case {
    const char* what;
    const char* ini;  // null: no switch file
  } cases[] = {
      {"no switch file", nullptr},
      {"OK 0", "[Flag]\r\nOK=0\r\n"},
      {"OK negative", "[Flag]\r\nOK=-3\r\n"},
      {"OK in another section", "[Other]\r\nOK=1\r\n"},
      {"not a number", "[Flag]\r\nOK=yes\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(dir_ / "LogingMessage.ini");
    if (c.ini) Switch(c.ini);
    Touch("20251231.tmp");
    CProgramLog log;
    EXPECT_FALSE(log.Open());
    EXPECT_FALSE(log.IsOn());
    EXPECT_TRUE(log.GetFileName().IsEmpty());
    EXPECT_FALSE(log.Write("connected"));
    EXPECT_TRUE(fs::exists(dir_ / "20251231.tmp"));
    EXPECT_FALSE(fs::exists(dir_ / "20260105.tmp"));
  }
}

TEST_F(ProgramLogTest, OpenNamesTodaysFileAndRemovesOnlyOtherDaysLogs) {
  Switch("[Flag]\r\nOK=1\r\n");
  Touch("20251231.tmp");
  Touch("20200101.TMP");
  Touch("20260105.tmp", "[08:00:00] => earlier run\r\n");
  Touch("ReconnUserInfo.tmp");  // not a log: another module's file stays
  Touch("notes.txt");
  fs::create_directory(dir_ / "20251230.tmp");

  CProgramLog log;
  ASSERT_TRUE(log.Open());
  CString expected = CProgramLog::MakeFileName(2026, 1, 5);
  EXPECT_EQ(log.GetFileName(), expected);
  EXPECT_EQ(expected.Right(13), CString("\\20260105.tmp"));
  EXPECT_EQ(expected.Find('/', 1), -1) << "forward slashes become backslashes";

  EXPECT_FALSE(fs::exists(dir_ / "20251231.tmp"));
  EXPECT_FALSE(fs::exists(dir_ / "20200101.TMP"));
  EXPECT_TRUE(fs::exists(dir_ / "ReconnUserInfo.tmp"));
  EXPECT_TRUE(fs::exists(dir_ / "notes.txt"));
  EXPECT_TRUE(fs::is_directory(dir_ / "20251230.tmp"));

  // Today's file stays and is appended to.
  ASSERT_TRUE(log.Write("second run"));
  EXPECT_EQ(ReadAll(dir_ / "20260105.tmp"), "[08:00:00] => earlier run\r\n[09:05:03] => second run\r\n");
}

TEST_F(ProgramLogTest, LinesCarryTheLocalTimeAndStayOnTheStartDay) {
  Switch("[Flag]\r\nOK=2\r\n");
  CProgramLog log;
  ASSERT_TRUE(log.Open());
  EXPECT_TRUE(log.Write("SetOn Count:1"));
  clock_->AdvanceMs((15 * 3600LL) * 1000);  // 00:05:03 of the next day
  EXPECT_TRUE(log.Write(""));
  EXPECT_EQ(ReadAll(dir_ / "20260105.tmp"), "[09:05:03] => SetOn Count:1\r\n[00:05:03] => \r\n");
  EXPECT_FALSE(fs::exists(dir_ / "20260106.tmp"));
  EXPECT_FALSE(log.Write(nullptr));
}

TEST_F(ProgramLogTest, AFileThatCannotBeOpenedFailsTheWriteQuietly) {
  Switch("[Flag]\r\nOK=1\r\n");
  CProgramLog log;
  ASSERT_TRUE(log.Open());
  fs::create_directory(dir_ / "20260105.tmp");  // the name is taken by a folder
  EXPECT_FALSE(log.Write("lost"));
}

// The kept handle: lines written from outside in between stay, a deleted or replaced file is made
// again under its name, secrets are blanked as in Write, a folder in the way fails quietly.
TEST_F(ProgramLogTest, AppendKeepsItsFileAndFollowsTheName) {
  Switch("[Flag]\r\nOK=1\r\n");
  CProgramLog log;
  ASSERT_TRUE(log.Open());
  const fs::path file = dir_ / "20260105.tmp";
  ASSERT_TRUE(log.Append("first"));
  std::ofstream(file, std::ios::app) << "from elsewhere\r\n";
  ASSERT_TRUE(log.Append("second"));
  EXPECT_EQ(ReadAll(file), "[09:05:03] => first\r\nfrom elsewhere\r\n[09:05:03] => second\r\n");

  fs::remove(file);
  ASSERT_TRUE(log.Append("after delete"));
  EXPECT_EQ(ReadAll(file), "[09:05:03] => after delete\r\n");

  Touch("replacement.tmp", "new\r\n");
  fs::rename(dir_ / "replacement.tmp", file);
  CStringArray secrets;
  secrets.Add("s3cret");
  ASSERT_TRUE(log.Append("login s3cret", &secrets));
  EXPECT_EQ(ReadAll(file), "new\r\n[09:05:03] => login ******\r\n");

  fs::remove(file);
  fs::create_directory(file);
  EXPECT_FALSE(log.Append("lost"));
  log.Close();
  EXPECT_FALSE(log.Append("off"));
}

TEST_F(ProgramLogTest, NoPasswordOrAuthCodeReachesTheFile) {
  Switch("[Flag]\r\nOK=1\r\n");
  CMainFrameData data;
  // The passwords in the password store, the auth code in its record.
  passwordstore::Set(passwordstore::kLogIn, "Lg!pass77                               ", 40);  // blank padded
  passwordstore::Set(passwordstore::kUser, "srvSecret9", 10);
  passwordstore::Set(passwordstore::AccountName("8800123"), "acct#4455", 9);
  ACCOUNT_RECORD accounts[2];
  accounts[0].Init();
  accounts[1].Init();
  memcpy(accounts[0].szAccNo, "8800123", 7);
  memcpy(accounts[1].szAuthCode, "AUTH0000XYZ12345", 16);  // full width, not terminated
  data.m_AccTable = {2, accounts};
  CStringArray secrets;
  CollectLogSecrets(data, secrets);
  data.m_AccTable = {0, nullptr};  // the records are the test's

  CProgramLog log;
  ASSERT_TRUE(log.Open());
  const char* lines[] = {
      "login id=trader1 password=Lg!pass77 broker=9999",
      "server block: 8800123 srvSecret9 AUTH0000XYZ12345",
      "account 8800123 pwd:acct#4455, ok",
      "AuthCode[ZZZ-UNKNOWN-1] PassWord = \"quoted value\"",
      "密码：另一个秘密 done",
  };
  for (const char* line : lines) ASSERT_TRUE(log.Write(line, &secrets));
  const std::string file = ReadAll(dir_ / "20260105.tmp");
  for (const char* secret : {"Lg!pass77", "srvSecret9", "acct#4455", "AUTH0000XYZ12345", "ZZZ-UNKNOWN-1",
                             "quoted value", "另一个秘密"})
    EXPECT_EQ(file.find(secret), std::string::npos) << secret;
  EXPECT_NE(file.find("login id=trader1 password=****** broker=9999"), std::string::npos) << file;
  EXPECT_NE(file.find("account 8800123 pwd:******, ok"), std::string::npos) << file;
  passwordstore::Clear();
}

TEST(MaskLogSecrets, BlanksKeyedValuesAndLeavesOtherTextAlone) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"password=abc123", "password=******"},
      {"Password = abc123 next", "Password = ****** next"},
      {"PWD:abc;user=x", "PWD:******;user=x"},
      {"UserPassword2=zz&id=7", "UserPassword2=******&id=7"},
      {"passwd[abc def]", "passwd[******]"},
      {"AuthCode(0123456789ABCDEF) site", "AuthCode(******) site"},
      {"auth_code='q w e'", "auth_code='******'"},
      {"secret: <x>", "secret: <******>"},
      {"密码=abc", "密码=******"},
      {"认证码：XYZ 完成", "认证码：****** 完成"},
      // Nothing to blank.
      {"password changed", "password changed"},
      {"password=", "password="},
      {"password[]", "password[]"},
      {"Login Date : [20260105] Time[09:00:00]", "Login Date : [20260105] Time[09:00:00]"},
      {"Reconnect Count => [2]", "Reconnect Count => [2]"},
      {"ID_RCV_GET_SERVER_TIME : [20260105] Time[90000]", "ID_RCV_GET_SERVER_TIME : [20260105] Time[90000]"},
      {"密码错误", "密码错误"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(MaskLogSecrets(c.in, nullptr), CString(c.out)) << c.in;
  EXPECT_EQ(MaskLogSecrets(nullptr, nullptr), CString());
}

TEST(MaskLogSecrets, KnownSecretsGoWhereverTheyStand) {
  CStringArray secrets;
  secrets.Add("  s3cr  ");   // trimmed
  secrets.Add("s3cret99");   // longer secret containing the shorter one
  secrets.Add("");           // ignored
  EXPECT_EQ(MaskLogSecrets("a s3cret99 b s3cr c", &secrets), CString("a ****** b ****** c"));
  EXPECT_EQ(MaskLogSecrets("nothing here", &secrets), CString("nothing here"));
}

TEST(MaskLogSecrets, MultibyteTextIsWalkedByCharacter) {
  // "\x81\x70" is one double-byte character whose trail byte is 'p': with the 'w' after
  // it a byte scan would see "pw=" and cut the character.
  const char text[] = "\x81\x70w=keep \xB0\x5B\xB0\x5D";
  EXPECT_EQ(MaskLogSecrets(text, nullptr), CString(text));
  // A secret's bytes inside a character are not a secret.
  CStringArray secrets;
  secrets.Add("p");
  EXPECT_EQ(MaskLogSecrets("\x81\x70", &secrets), CString("\x81\x70"));
  // A value running into double-byte text ends at a whole character.
  EXPECT_EQ(MaskLogSecrets("pwd=\xB0\x5D\xB0\x5B end", nullptr), CString("pwd=****** end"));
}

}  // namespace
