// The command line the launcher starts the terminal with, and the restart line the
// terminal starts the launcher with.
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/app_fixture.h"
#include "basekit/cipher.h"
#include "platform/clock.h"

namespace {

struct CmdLineCase {
  const char* line;
  TERMINAL_START_KIND kind;
  int version, update, mode, reconnect;
  const char* identity;
};

const CmdLineCase kCmdLines[] = {
    {"ChinaVerLogOnFinished|0100|0|0|-12/33/|0", kStartNormal, 100, 0, 0, 0, "-12/33/"},
    {"ChinaVerLogOnFinished|0100|||-1/|", kStartNormal, 100, 0, 0, 0, "-1/"},
    {"ChinaVerLogOnFinished", kStartNormal, 0, 0, 0, 0, ""},
    {"ChinaVerLogOnFinishedX0100|0|0", kStartNormal, 0, 0, 0, 0, ""},  // the 22nd character is not examined
    {"ChinaVerLogOnFinished|0100|0|0|id|3", kStartNormal, 100, 0, 0, 3, "id"},
    {"ChinaVerLogOnFinished|0100|1|0|id|0", kStartUpdate, 100, 1, 0, 0, "id"},
    {"ChinaVerLogOnFinished|0100|2|0|id|0", kStartUpdate, 100, 2, 0, 0, "id"},
    {"ChinaVerLogOnFinished|0100|0|1|id|0", kStartUpdate, 100, 0, 1, 0, "id"},  // field 3 too
    {"ChinaVerLogOnFinishe|0100|0|0", kStartRefused, 0, 0, 0, 0, ""},
    {"chinaverlogonfinished|0100|0|0", kStartRefused, 0, 0, 0, 0, ""},
    {" ChinaVerLogOnFinished|0100|0|0", kStartRefused, 0, 0, 0, 0, ""},
    {"TivTraderRestartV0001|x|", kStartRefused, 0, 0, 0, 0, ""},
    {"", kStartRefused, 0, 0, 0, 0, ""},
    {nullptr, kStartRefused, 0, 0, 0, 0, ""},
};

TEST(AppCommandLine, OnlyTheLogOnKeywordStartsTheTerminal) {
  for (const CmdLineCase& c : kCmdLines) {
    SCOPED_TRACE(c.line ? c.line : "(null)");
    TERMINAL_CMDLINE info;
    info.nVersion = -7;
    EXPECT_EQ(ParseTerminalCommandLine(c.line, &info), c.kind);
    if (c.kind == kStartRefused) {
      EXPECT_EQ(info.nVersion, -7) << "a refused line fills nothing";
      continue;
    }
    EXPECT_EQ(info.nVersion, c.version);
    EXPECT_EQ(info.nUpdate, c.update);
    EXPECT_EQ(info.nMode, c.mode);
    EXPECT_EQ(info.nReconnect, c.reconnect);
    EXPECT_STREQ((LPCSTR)info.strIdentity, c.identity);
  }
}

int g_boxes = 0;
int CountBox(HWND, LPCSTR, LPCSTR, UINT) { return ++g_boxes, IDOK; }

TEST(AppCommandLine, RefusedStartEndsInitInstanceWithoutAMessage) {
  termtest::TempProgramFolder folder;
  auto* app = dynamic_cast<CTivMain_ChinaApp*>(termtest::EnsureApp());
  if (!app) GTEST_SKIP() << "another application object owns this process";
  AFX_MESSAGEBOX_HOOK old = AfxSetMessageBoxHook(CountBox);
  g_boxes = 0;
  for (const CmdLineCase& c : kCmdLines) {
    if (c.kind != kStartRefused || !c.line) continue;
    SCOPED_TRACE(c.line);
    std::free(app->m_lpCmdLine);
    app->m_lpCmdLine = ::strdup(c.line);
    EXPECT_FALSE(app->InitInstance());
    EXPECT_EQ(app->m_pMainWnd, nullptr);
  }
  std::free(app->m_lpCmdLine);
  app->m_lpCmdLine = nullptr;
  AfxSetMessageBoxHook(old);
  EXPECT_EQ(g_boxes, 0);
}

// The program itself: every other start ends at once, with exit code 0 and no output.
TEST(AppCommandLine, TheProgramExitsSilentlyOnAWrongStart) {
  std::string program = std::filesystem::current_path().string() + "/terminal";
  if (!std::filesystem::exists(program)) GTEST_SKIP() << "the program is not built";
  termtest::TempProgramFolder folder;
  const char* kArgs[] = {"", "ChinaVerLogOnFinishe|0100|0|0", "hello", "TivTraderRestartV0001|a|b"};
  for (const char* arg : kArgs) {
    SCOPED_TRACE(arg);
    std::string cmd = "PLATFORM_DISPLAY=headless '" + program + "' '" + arg + "' >out.txt 2>&1";
    int rc = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(rc));
    EXPECT_EQ(WEXITSTATUS(rc), 0);
    EXPECT_EQ(folder.Read("out.txt"), "");
  }
}

// ---------------------------------------------------------------------------------------

std::string CipherNumbers(std::string text) {
  char buffer[40];
  memset(buffer, ' ', sizeof(buffer));
  memcpy(buffer, text.data(), text.size() < 40 ? text.size() : 40);
  CZMCLibrary cipher;
  cipher.Encryption(buffer, 40, 1);
  std::string out;
  for (char c : buffer) out += std::to_string((int)(signed char)(c ^ kCredentialMask)) + "/";
  return out;
}

TEST(AppRestartLine, FieldsFollowTheRequest) {
  termtest::TempProgramFolder folder;  // the cipher reads its settings from the program folder
  struct Case {
    int options;
    int count;
    const char* text;
    const char* optionsPart;
  } const cases[] = {
      {0, 0, "", ""},   {2, 0, "", "/1/"},      {4, 0, "newpass", "/2/"},
      {1, 0, "", "1//"}, {3, 0, "", "1/1/"},    {0, 7, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    RESTART_REQUEST request;
    request.nOptions = c.options;
    request.nReconnect = c.count;
    request.strText = c.text;
    std::string expected = std::string(".\\launcher.exe TivTraderRestartV0001|-3/4/|") + c.optionsPart + "|" +
                           std::to_string(c.count) + "|" + CipherNumbers("") + "|";
    EXPECT_EQ(std::string((LPCSTR)BuildLauncherRestartLine("-3/4/", request)), expected);
  }
}

TEST(AppRestartLine, RequestedTextNeverReachesTheLineWhichStillHasFortyNumbers) {
  termtest::TempProgramFolder folder;
  RESTART_REQUEST secret, empty;
  secret.nOptions = 4;
  empty.nOptions = 4;
  secret.strText = "0123456789012345678901234567890123456789abcdefghij";
  std::string line = (LPCSTR)BuildLauncherRestartLine("u", secret);
  EXPECT_EQ(line, std::string((LPCSTR)BuildLauncherRestartLine("u", empty)));
  std::string numbers = line.substr(line.rfind('|', line.size() - 2) + 1);
  EXPECT_EQ(std::count(numbers.begin(), numbers.end(), '/'), 40);
  EXPECT_EQ(numbers.find("32/"), std::string::npos) << "the blanks are enciphered, not written plain";
}

}  // namespace

namespace {

TEST(AppIdle, IdlePassesRunAtMostEvery370Ms) {
  auto* app = dynamic_cast<CTivMain_ChinaApp*>(termtest::EnsureApp());
  if (!app) GTEST_SKIP() << "another application object owns this process";
  platform::ManualClock clock;
  clock.AdvanceMs(1000);
  EXPECT_TRUE(app->OnIdle(0)) << "the first pass after a pause runs";
  EXPECT_FALSE(app->OnIdle(0)) << "at once again: throttled";
  clock.AdvanceMs(kIdleThrottleMs);
  EXPECT_FALSE(app->OnIdle(0)) << "exactly 370 ms later still throttled";
  clock.AdvanceMs(1);
  EXPECT_TRUE(app->OnIdle(0));
}

}  // namespace
