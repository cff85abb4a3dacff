// The launcher's start: command lines, the one-time credential file, the language
// library, the start checks and the hidden frame from the sign-in to the hand-over.
#include "launchapp.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <climits>
#include <functional>
#include <cstring>
#include <string>
#include <vector>

#include "basekit/cipher.h"
#include "basekit/datasecurity.h"
#include "basekit/programwindows.h"
#include "basekit/restartcredentials.h"
#include "launcher.h"
#include "launchertest.h"
#include "platform/testing/file_size_limit.h"
#include "signindlg.h"

namespace {

using launchertest::Exists;
using launchertest::ReadFile;
using launchertest::WriteFile;

// Windows are found by class across the processes of one runtime folder: this process
// (and the programs it starts) get one of their own before the first window exists.
struct IsolatedRuntime {
  std::string dir;
  // Runs while globals are constructed, so the variable is set before any test creates a window.
  // If the folder cannot be made, dir stays empty, the environment is left as it was and the
  // destructor removes nothing.
  IsolatedRuntime() {
    char tmpl[] = "/tmp/launcher_tests_rt_XXXXXX";
    if (::mkdtemp(tmpl)) {
      dir = tmpl;
      ::setenv("XDG_RUNTIME_DIR", tmpl, 1);
    }
  }
  ~IsolatedRuntime() {
    if (!dir.empty()) std::system(("rm -rf '" + dir + "'").c_str());
  }
} g_runtime;

// The static initialiser runs once, so later calls get the same object. An application that
// already exists is reused without being initialised again;
// UnattendedRunPrintsBoxesAndEndsWithItsCode casts it to CTivLoginApp, so it must be of that type.
CWinApp* EnsureApp() {
  static CWinApp* app = [] {
    CWinApp* a = AfxGetApp();
    if (!a) {
      a = new CTivLoginApp;  // lives as long as the process
      AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
      a->InitApplication();
    }
    return a;
  }();
  return app;
}

// Drives the posted messages and timers of the windows until done() holds or boundMs has passed.
// It doesn't tell the caller which of the two ended the wait, so the caller has to check the state
// afterwards.
void Pump(const std::function<bool()>& done, int boundMs = 5000) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
  while (!done() && std::chrono::steady_clock::now() < until) {
    MSG m;
    while (::PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
      // A quit message is taken off the queue and dropped. Ending the loop on it would let one
      // closed main window cut short the waits that follow.
      if (m.message == WM_QUIT) continue;
      ::TranslateMessage(&m);
      ::DispatchMessage(&m);
    }
    ::Sleep(5);
  }
}

std::vector<std::string> g_boxes;
// Answers IDOK at once, so code that shows a box goes on without a user. The text is kept in
// g_boxes for the test to compare; a null text is kept as an empty string.
int CaptureBox(HWND, LPCSTR text, LPCSTR, UINT) {
  g_boxes.push_back(text ? text : "");
  return IDOK;
}

std::vector<std::string> g_started;
BOOL g_startResult = TRUE;
// Takes the place of the process start: no program runs, the command line is recorded, and
// g_startResult decides whether the launcher believes the start worked. The line is recorded even
// when the answer is FALSE.
BOOL RecordStart(LPCSTR line) {
  g_started.push_back(line);
  return g_startResult;
}

// The terminal's side of the hand-over: reads and deletes formula.org on 2114.
struct HandOverSeen {
  int count = 0;
  LONG key = 0;
  std::string data;
  mode_t mode = 0;
  // The terminal's reply to the hand-over message: 1 means the file was taken, and TerminalProc
  // then deletes it. With another value the file is left lying for the launcher to remove.
  LRESULT answer = 1;
} g_seen;

LRESULT CALLBACK TerminalProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_TIV_START_SESSION) {
    ++g_seen.count;
    g_seen.key = LONG(l);
    struct stat st;
    // lstat looks at the name itself and does not follow a link, so a link left at this name would
    // show its own mode instead of that of the file behind it. The mode and content are noted here
    // because the file is gone once the hand-over is over.
    if (::lstat("formula.org", &st) == 0) g_seen.mode = st.st_mode & 07777;
    g_seen.data = ReadFile("formula.org");
    if (g_seen.answer == 1) ::unlink("formula.org");
    return g_seen.answer;
  }
  return ::DefWindowProc(h, msg, w, l);
}

// Registers the class only if it is not there yet, so a test can make several terminal windows one
// after the other. TearDown unregisters it, and the next test that needs it registers it again.
HWND MakeTerminalWindow() {
  WNDCLASS wc{};
  if (!::GetClassInfo(nullptr, kTerminalWndClass, &wc)) {
    wc.lpfnWndProc = TerminalProc;
    wc.lpszClassName = kTerminalWndClass;
    ::RegisterClass(&wc);
  }
  return ::CreateWindowEx(0, kTerminalWndClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
}

// The frame with the dialog replaced by a fixed outcome.
class TestFrame : public CMainFrame {
 public:
  INT_PTR result = IDOK;
  CString user = "ab", password = "secret-pw";
  BOOL update = FALSE, language = FALSE;
  std::string block = "scrambled hand-over";
  LONG key = 4321;
  int dialogs = 0;
  // A window standing in for the dialog, and a message box it shows while it runs.
  CWnd* dialog = nullptr;
  // Shown only when dialog is set as well; without a dialog the text is ignored.
  const char* box = nullptr;

 protected:
  INT_PTR RunSignInDialog() override {
    ++dialogs;
    if (dialog != nullptr) {
      m_pSignInDlg = dialog;
      if (box != nullptr) AfxMessageBox(box, MB_OK | MB_ICONERROR);
      m_pSignInDlg = nullptr;
    }
    // Only an accepted sign-in leaves a result and a hand-over block in the frame; a cancelled one
    // returns with neither set.
    if (result == IDOK) {
      SetSignInResult(user, password, update, language);
      SetHandOver(block, key);
    }
    return result;
  }
};

class LaunchAppTest : public launchertest::ProgramFolderTest {
 protected:
  // The base class goes first because it makes the temporary program folder current; the SysFiles
  // folders below are relative and must land inside it. The recording globals outlive a test, so
  // they are reset here.
  void SetUp() override {
    ProgramFolderTest::SetUp();
    EnsureApp();
    AfxSocketInit();
    RegisterLauncherWindowClass();
    oldBox_ = AfxSetMessageBoxHook(CaptureBox);
    oldStart_ = SetTerminalStartHook(RecordStart);
    g_boxes.clear();
    g_started.clear();
    g_startResult = TRUE;
    g_seen = HandOverSeen{};
    ::mkdir("SysFiles", 0755);
    ::mkdir("SysFiles/User", 0755);
    ::mkdir("SysFiles/Default", 0755);
  }
  // Windows go before their class, since a class cannot be unregistered while one of its windows
  // exists. Many frames have already closed themselves during the test, hence the IsWindow check.
  // The base class comes last, as it leaves and deletes the program folder.
  void TearDown() override {
    for (HWND h : windows_)
      if (::IsWindow(h)) ::DestroyWindow(h);
    ::UnregisterClass(kTerminalWndClass, nullptr);
    Pump([] { return true; }, 0);
    AfxSetMessageBoxHook(oldBox_);
    SetTerminalStartHook(oldStart_);
    ProgramFolderTest::TearDown();
  }
  // Creates the frame with a command line; it posts the sign-in step to itself.
  HWND Create(TestFrame* f, const char* cmdLine, UINT waitMs = 5000) {
    // The command line and the wait are set before LoadFrame, because creating the window already
    // queues the sign-in step that depends on them.
    f->SetCommandLine(cmdLine);
    f->SetTerminalWait(waitMs);
    EXPECT_TRUE(f->LoadFrame(IDR_LAUNCHER_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
    HWND h = f->GetSafeHwnd();
    windows_.push_back(h);
    return h;
  }
  // Runs the posted sign-in step: the frame has started the terminal or is gone.
  void RunSignIn(HWND h) {
    // A start recorded earlier would end this wait at once, so a test that runs several frames
    // clears g_started before each one.
    Pump([&] { return !::IsWindow(h) || !g_started.empty(); });
  }
  std::vector<HWND> windows_;
  AFX_MESSAGEBOX_HOOK oldBox_ = nullptr;
  LAUNCHER_START_PROCESS oldStart_ = nullptr;
};

// The end of the text counts as a last separator, so n separators give n + 1 fields and empty ones
// are kept: "a||b" gives "a", "" and "b", and an empty text gives one empty field.
std::vector<std::string> Fields(const std::string& s, char sep) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t i = 0; i <= s.size(); ++i)
    if (i == s.size() || s[i] == sep) {
      out.push_back(s.substr(start, i - start));
      start = i + 1;
    }
  return out;
}

// A handle is exactly 32 lower-case hex digits. isxdigit also accepts A to F, so upper case is
// turned down separately; the casts keep negative char values out of the ctype calls.
bool IsHandle(const std::string& s) {
  if (s.size() != 32) return false;
  for (char c : s)
    if (!std::isxdigit(static_cast<unsigned char>(c)) || std::isupper(static_cast<unsigned char>(c))) return false;
  return true;
}

// ---------------------------------------------------------------------------------------

TEST(LogonLine, CharacterForCharacter) {
  // Split at the bars, a line has seven fields: the program with its marker, 0100, the update
  // flag, the language flag, the credential handle, the reconnect mark and an empty last one. A
  // flag that is off leaves its field empty rather than writing 0.
  struct {
    BOOL update, language;
    const char* credential;
    const char* reconnect;
    const char* line;
  } cases[] = {
      {FALSE, FALSE, "", "", "terminal.exe ChinaVerLogOnFinished|0100|||||"},
      {TRUE, FALSE, "0123456789abcdef0123456789abcdef", "",
       "terminal.exe ChinaVerLogOnFinished|0100|1||0123456789abcdef0123456789abcdef||"},
      {FALSE, TRUE, "", "3", "terminal.exe ChinaVerLogOnFinished|0100||1||3|"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(std::string(BuildLogonCommandLine(c.update, c.language, c.credential, c.reconnect)), c.line);
}

TEST(LogonCredentials, FiftySixNumbersThatComeBackWhole) {
  struct {
    const char* user;
    const char* password;
  } cases[] = {
      {"ab", "x"},
      {"@123456789012345", "0123456789012345678901234567890123456789"},  // 16 and 40: the limits
      {"user", ""},
  };
  for (const auto& c : cases) {
    char u[16], p[40];
    EncipherCredentialFields(c.user, c.password, u, p);
    // The user-id field is the text padded with spaces before enciphering.
    char plain[16];
    std::memset(plain, ' ', sizeof plain);
    std::memcpy(plain, c.user, std::strlen(c.user));
    CZMCLibrary cipher;
    cipher.Encryption(plain, 16, 1);
    // Compared as 16 raw bytes, because enciphered data may contain a zero byte that would end a
    // string comparison early.
    EXPECT_EQ(std::memcmp(plain, u, 16), 0) << c.user;

    std::string text(FormatLogonCredentials(u, p));
    EXPECT_EQ(text.back(), '/');
    // The numbers travel as one field of a command line whose fields are split at bars, so neither
    // a space nor a bar may occur in them.
    EXPECT_EQ(text.find(' '), std::string::npos);
    EXPECT_EQ(text.find('|'), std::string::npos);
    // The closing slash is cut off first; otherwise Fields would report a 57th, empty number.
    std::vector<std::string> numbers = Fields(text.substr(0, text.size() - 1), '/');
    ASSERT_EQ(numbers.size(), 56u) << text;
    for (size_t i = 0; i < numbers.size(); ++i) {
      // Numbers 0 to 15 are the user id field and 16 to 55 the password field, so number 16 is
      // p[0]. Each is the masked byte read as signed: a result of 0xFF is written as -1 and 0x80
      // as -128.
      unsigned char b = static_cast<unsigned char>(i < 16 ? u[i] : p[i - 16]);
      EXPECT_EQ(numbers[i], std::to_string(int(static_cast<signed char>(b ^ kCredentialMask))));
    }
    CString user, password;
    ASSERT_TRUE(ParseLogonCredentials(text.c_str(), user, password));
    EXPECT_EQ(std::string(user), c.user);
    EXPECT_EQ(std::string(password), c.password);
  }
  // Anything short of 56 numbers in range is refused.
  char u[16], p[40];
  EncipherCredentialFields("ab", "pw", u, p);
  std::string good(FormatLogonCredentials(u, p));
  // In order: the last number removed, which leaves 55; a first number of 128, one above the
  // largest signed byte; the closing slash missing; a letter in front of the first number; and an
  // empty text. For "1/2/3/" the first cut would leave "1/2/".
  std::string bad[] = {good.substr(0, good.rfind('/', good.size() - 2) + 1), "128/" + good.substr(good.find('/') + 1),
                       good.substr(0, good.size() - 1), "x" + good, ""};
  for (const std::string& b : bad) {
    CString user, password;
    EXPECT_FALSE(ParseLogonCredentials(b.c_str(), user, password)) << b;
  }
}

TEST(RestartLine, FieldsAndTheUnreadPasswordField) {
  char u[16], p[40];
  EncipherCredentialFields("trader", "pw", u, p);
  const std::string numbers(FormatLogonCredentials(u, p));
  const std::string handle = "00112233445566778899aabbccddeeff";
  // Split at the bars, field 0 ends with the marker, field 1 is the handle, field 2 the reason and
  // field 3 the reconnect mark. The marker may follow another argument, as in the third case. In
  // the last case it is one digit short, so the line is no restart and all the results stay empty.
  struct {
    std::string line;
    bool restart;
    std::string handle, reason, reconnect;
  } cases[] = {
      {"", false, "", "", ""},
      {"TivTraderRestartV0001|" + handle + "||0|" + numbers + "|", true, handle, "", "0"},
      {"--auto-signin TivTraderRestartV0001||1/1/|7|" + numbers + "|", true, "", "1/1/", "7"},
      // An old-style field 1 (the numbers themselves) is not a handle and is never read.
      {"TivTraderRestartV0001|" + numbers + "|/2/|0|" + numbers + "|", true, "", "/2/", "0"},
      {"TivTraderRestartV000|" + handle + "||0||", false, "", "", ""},
  };
  for (const auto& c : cases) {
    LAUNCHER_RESTART_LINE r = ApplyRestartLine(c.line.c_str());
    EXPECT_EQ(bool(r.bRestart), c.restart) << c.line;
    EXPECT_EQ(std::string(r.strHandle), c.handle) << c.line;
    EXPECT_EQ(std::string(r.strReason), c.reason) << c.line;
    EXPECT_EQ(std::string(r.strReconnect), c.reconnect) << c.line;
  }
}

TEST(LanguageLibrary, LetterAndFileTable) {
  // Case does not matter in the setting, and a value that is not recognised, the empty one
  // included, falls back to J. The library path is absolute and starts at the current directory.
  struct {
    const char* value;
    char letter;
    const char* file;
  } cases[] = {
      {"KOREAN", 'K', "/launchreskor.dll"}, {"english", 'E', "/launchreseng.dll"},
      {"china", 'C', "/launchres.dll"},     {"CHINA", 'C', "/launchres.dll"},
      {"French", 'J', "/launchresjap.dll"}, {"", 'J', "/launchresjap.dll"},
  };
  char cwd[PATH_MAX];
  ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
  for (const auto& c : cases) {
    EXPECT_EQ(LanguageLetterOf(c.value), c.letter) << c.value;
    EXPECT_EQ(std::string(LanguageLibraryPath(c.letter)), std::string(cwd) + c.file) << c.value;
  }
}

TEST_F(LaunchAppTest, LanguageLetterComesFromLauncherIni) {
  EXPECT_EQ(GetLanguageLetter(), 'K');  // no file: "KOREAN"
  WriteFile("SysFiles/User/launcher.ini", "[CUSTOM]\r\nLANGUAGE=china\r\n");
  // The file has changed since the first call and the letter changes with it, so the setting has
  // to be read on each call and not remembered.
  EXPECT_EQ(GetLanguageLetter(), 'C');
  WriteFile("SysFiles/User/launcher.ini", "[CUSTOM]\r\nLANGUAGE=Klingon\r\n");
  EXPECT_EQ(GetLanguageLetter(), 'J');
}

// ---------------------------------------------------------------------------------------
// The one-time credential file.

TEST_F(LaunchAppTest, OneTimeFileIsPrivateReadOnceAndDeleted) {
  char u[16], p[40];
  EncipherCredentialFields("@trader", "0123456789012345678901234567890123456789", u, p);
  std::string handle(WriteRestartCredentials(u, p));
  ASSERT_TRUE(IsHandle(handle)) << handle;
  const std::string path = "SysFiles/User/" + handle + ".sgn";
  struct stat st;
  ASSERT_EQ(::lstat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  std::string content = ReadFile(path);
  // Neither the user id nor a run of the password digits may be readable in the file.
  EXPECT_EQ(content.find("trader"), std::string::npos);
  EXPECT_EQ(content.find("0123456789"), std::string::npos);

  CString user, password;
  ASSERT_TRUE(TakeRestartCredentialFile(handle.c_str(), user, password));
  EXPECT_EQ(std::string(user), "@trader");
  EXPECT_EQ(std::string(password), "0123456789012345678901234567890123456789");
  // Taking the credentials uses the file up: it is deleted on success, so the second take with the
  // same handle below has to fail.
  EXPECT_FALSE(Exists(path));
  EXPECT_FALSE(TakeRestartCredentialFile(handle.c_str(), user, password));

  // Two files never share a handle.
  std::string a(WriteRestartCredentials(u, p)), b(WriteRestartCredentials(u, p));
  EXPECT_NE(a, b);
  DeleteRestartCredentialFile(a.c_str());
  DeleteRestartCredentialFile(b.c_str());
  EXPECT_FALSE(Exists("SysFiles/User/" + a + ".sgn"));
}

TEST_F(LaunchAppTest, OneTimeFileRefusedWhenStaleOpenOrALink) {
  char u[16], p[40];
  EncipherCredentialFields("trader", "pw", u, p);
  // Each spoil function changes one thing about a freshly written, valid file, so a refusal can
  // only come from that change.
  struct {
    const char* what;
    std::function<void(const std::string& path)> spoil;
  } cases[] = {
      {"older than 10 minutes",
       [](const std::string& path) {
         struct utimbuf t;
         // Eleven minutes back is one minute past the limit of ten.
         t.actime = t.modtime = ::time(nullptr) - 11 * 60;
         ::utime(path.c_str(), &t);
       }},
      {"readable by others", [](const std::string& path) { ::chmod(path.c_str(), 0644); }},
      {"a link to the user's file",
       [this](const std::string& path) {
         // The genuine file is moved out and linked to, so its content is still good and only the
         // link can be the reason for refusing it. The copy is unlinked before
         // ExpectOutsideUntouched, which would report it as a stray file.
         std::string target = outside_ + "/copy.sgn";
         ::rename(path.c_str(), target.c_str());
         ::symlink(target.c_str(), path.c_str());
       }},
  };
  // Another user's file can be made only with the rights to give it away.
  const bool canChown = ::geteuid() == 0;
  auto foreign = [](const std::string& path) { EXPECT_EQ(::chown(path.c_str(), 65534, 65534), 0); };
  for (const auto& c : cases) {
    std::string handle(WriteRestartCredentials(u, p));
    ASSERT_TRUE(IsHandle(handle));
    const std::string path = "SysFiles/User/" + handle + ".sgn";
    c.spoil(path);
    CString user, password;
    EXPECT_FALSE(TakeRestartCredentialFile(handle.c_str(), user, password)) << c.what;
    // A refused file leaves both results empty and is deleted as well. Exists does not follow
    // links, so for the link case this shows that the link itself is gone.
    EXPECT_TRUE(user.IsEmpty() && password.IsEmpty()) << c.what;
    EXPECT_FALSE(Exists(path)) << c.what;
  }
  if (canChown) {
    std::string handle(WriteRestartCredentials(u, p));
    foreign("SysFiles/User/" + handle + ".sgn");
    CString user, password;
    EXPECT_FALSE(TakeRestartCredentialFile(handle.c_str(), user, password)) << "another user's file";
    EXPECT_FALSE(Exists("SysFiles/User/" + handle + ".sgn"));
  }
  ::unlink((outside_ + "/copy.sgn").c_str());
  // A name that is no handle never reaches the file system.
  WriteFile("SysFiles/User/x.sgn", "1/");
  CString user, password;
  // A name that is too short, a path that climbs out of the folder, upper-case hex digits and an
  // empty name. For "x" a file of that name does exist, and its survival below shows that the name
  // alone was refused.
  for (const char* h : {"x", "../../outside/marker", "00112233445566778899AABBCCDDEEFF", ""})
    EXPECT_FALSE(TakeRestartCredentialFile(h, user, password)) << h;
  EXPECT_TRUE(Exists("SysFiles/User/x.sgn"));
  ::unlink("SysFiles/User/x.sgn");
  ExpectOutsideUntouched();
}

// ---------------------------------------------------------------------------------------
// Start checks.

TEST_F(LaunchAppTest, SingleCopyAndTheRestartMarker) {
  const char* restart = "TivTraderRestartV0001||1/1/|0||";
  // Without Check=1 any running launcher or terminal stops a plain start, while a restart line
  // excuses only the launcher. With Check=1 neither window matters.
  struct {
    bool launcher, terminal, multi;
    const char* cmd;
    bool runs;
  } cases[] = {
      {false, false, false, "", true},
      {true, false, false, "", false},
      {false, true, false, "", false},
      {true, false, false, restart, true},  // a launcher still closing is tolerated
      {false, true, false, restart, false},  // a terminal never is
      {true, true, true, "", true},
      {false, true, true, restart, true},
  };
  for (const auto& c : cases) {
    WriteFile("SysFiles/Default/MultiRunMode.ini", c.multi ? "[MultiRun]\r\nCheck=1\r\n" : "[MultiRun]\r\nCheck=2\r\n");
    CWnd launcher;
    HWND terminal = nullptr;
    if (c.launcher) {
      ASSERT_TRUE(launcher.CreateEx(0, kLauncherWndClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr));
    }
    if (c.terminal) terminal = MakeTerminalWindow();
    EXPECT_EQ(bool(LauncherStartChecks(c.cmd)), c.runs)
        << "launcher " << c.launcher << " terminal " << c.terminal << " multi " << c.multi << " cmd " << c.cmd;
    if (launcher.GetSafeHwnd()) launcher.DestroyWindow();
    if (terminal) ::DestroyWindow(terminal);
  }
}

TEST_F(LaunchAppTest, OutsideProgramsMoveOnlyWithoutArguments) {
  ::mkdir("tools", 0755);
  WriteFile("SysFiles/Default/OutProgram.ini",
            "[PROGRAM_COUNT]\r\nCOUNT=2\r\n[PROGRAM_LIST]\r\n1=tools\\notes.txt.dn\r\n2=tools\\missing.txt.dn\r\n");
  // The switch --auto-signin does not count as an argument here; any other text on the command
  // line, a restart line included, leaves the files where they are. The start goes ahead in all
  // four cases.
  struct {
    const char* cmd;
    bool moved;
  } cases[] = {
      {"TivTraderRestartV0001||1/1/|0||", false},
      {"anything", false},
      {"--auto-signin", true},
      {"", true},
  };
  for (const auto& c : cases) {
    // Both files are written anew each round, because a round that moves them replaces the old
    // file and uses up the .dn file. The second list entry has no .dn file and must not produce a
    // target.
    WriteFile("tools/notes.txt", "old");
    WriteFile("tools/notes.txt.dn", "new");
    ASSERT_TRUE(LauncherStartChecks(c.cmd));
    EXPECT_EQ(ReadFile("tools/notes.txt"), c.moved ? "new" : "old") << c.cmd;
    EXPECT_EQ(Exists("tools/notes.txt.dn"), !c.moved) << c.cmd;
    EXPECT_FALSE(Exists("tools/missing.txt")) << c.cmd;
  }
}

// ---------------------------------------------------------------------------------------
// The frame.

TEST_F(LaunchAppTest, NormalStartKeepsCredentialsOffTheCommandLine) {
  // The frame is not deleted by the test: an MFC frame window deletes its object when the window
  // is destroyed, so f must not be used after that.
  auto* f = new TestFrame;
  f->user = "ab";
  f->password = "secret-pw";
  HWND h = Create(f, "");
  // The hidden frame: found by its class, of no size, titled by string 128.
  EXPECT_EQ(::FindWindow(kLauncherWndClass, nullptr), h);
  CRect rc;
  ::GetWindowRect(h, &rc);
  EXPECT_TRUE(rc.IsRectEmpty());
  char title[256] = {0};
  ::GetWindowText(h, title, sizeof title);
  EXPECT_EQ(std::string(title), std::string(LauncherString(IDR_LAUNCHER_MAINFRAME)));
  RunSignIn(h);
  ASSERT_EQ(g_started.size(), 1u);
  EXPECT_EQ(g_started[0], "terminal.exe ChinaVerLogOnFinished|0100|||||");
  // With the terminal started, the frame stays alive and the timer bounds how long it waits for
  // the terminal's report.
  EXPECT_EQ(f->GetTimerID(), kTerminalWaitTimer);
  // Without an update no launcher restart will need the credentials, so no one-time file is
  // written.
  EXPECT_TRUE(launchertest::List("SysFiles/User").empty());
  ::DestroyWindow(h);
}

TEST_F(LaunchAppTest, UpdateStartNamesAOneTimeFileTheRestartedLauncherTakes) {
  auto* f = new TestFrame;
  f->user = "@0123456789abcde";
  f->password = "0123456789012345678901234567890123456789";
  f->update = TRUE;
  HWND h = Create(f, "TivTraderRestartV0001||1/1/|5||");
  RunSignIn(h);
  ASSERT_EQ(g_started.size(), 1u);
  std::vector<std::string> fields = Fields(g_started[0], '|');
  ASSERT_EQ(fields.size(), 7u) << g_started[0];
  EXPECT_EQ(fields[0], "terminal.exe ChinaVerLogOnFinished");
  EXPECT_EQ(fields[2], "1");
  ASSERT_TRUE(IsHandle(fields[4])) << g_started[0];
  EXPECT_EQ(fields[5], "5");  // the reconnect mark passed on
  EXPECT_EQ(g_started[0].find("0123456789abcde"), std::string::npos);
  ::DestroyWindow(h);
  Pump([] { return true; }, 0);

  // The terminal restarts the launcher with field 4 of its line in field 1; field 4 of the
  // restart line (a password field) holds numbers that must not be read.
  char u[16], p[40];
  EncipherCredentialFields("intruder", "other", u, p);
  std::string line = "TivTraderRestartV0001|" + fields[4] + "||0|" + std::string(FormatLogonCredentials(u, p)) + "|";
  auto* g = new TestFrame;
  // Cancelling keeps this second frame from starting a terminal should its sign-in step run.
  g->result = IDCANCEL;
  HWND h2 = Create(g, line.c_str());
  CString user, password;
  // Nothing has pumped the queue since Create, so the posted sign-in step has not run and the
  // credentials are still there to take. They must be those of the first frame, not the "intruder"
  // ones in field 4.
  ASSERT_TRUE(g->TakeRestartCredentials(user, password));
  EXPECT_EQ(std::string(user), "@0123456789abcde");
  EXPECT_EQ(std::string(password), "0123456789012345678901234567890123456789");
  EXPECT_FALSE(Exists("SysFiles/User/" + fields[4] + ".sgn"));
  EXPECT_FALSE(g->TakeRestartCredentials(user, password));
  EXPECT_TRUE(g->GetRestartReason().IsEmpty());
  ::DestroyWindow(h2);

  // A restart line without a handle gives no credentials, whatever field 4 holds.
  auto* k = new TestFrame;
  k->result = IDCANCEL;
  // Cuts the 32 characters of the handle out of field 1 and leaves the bars, so the line begins
  // TivTraderRestartV0001|||0| and the numbers stay in field 4.
  HWND h3 = Create(k, line.replace(line.find(fields[4]), 32, "").c_str());
  EXPECT_FALSE(k->TakeRestartCredentials(user, password));
  ::DestroyWindow(h3);
}

TEST_F(LaunchAppTest, HandOverWritesAPrivateFileAndSendsTheKey) {
  HWND terminal = MakeTerminalWindow();
  windows_.push_back(terminal);
  // Whatever held the name before (here a link to a file outside) is replaced.
  ASSERT_EQ(::symlink((outside_ + "/marker").c_str(), "formula.org"), 0);
  auto* f = new TestFrame;
  // The length is given because the block holds a zero byte: 2 control bytes, 9 letters of
  // "hand-over", the zero and 4 of "tail" make 16. Without it the string would end before the
  // zero.
  f->block = std::string("\x01\x02hand-over\x00tail", 16);
  f->key = 777;
  HWND h = Create(f, "");
  RunSignIn(h);
  ASSERT_EQ(g_started.size(), 1u);
  ::SendMessage(h, WM_TIV_TERMINAL_READY, 0, 0);
  EXPECT_FALSE(::IsWindow(h));  // the launcher ends
  EXPECT_EQ(g_seen.count, 1);
  EXPECT_EQ(g_seen.key, 777);
  EXPECT_EQ(g_seen.data, std::string("\x01\x02hand-over\x00tail", 16));
  EXPECT_EQ(g_seen.mode, 0600u);
  EXPECT_FALSE(Exists("formula.org"));
  // SysFiles is all that may remain in the program folder, so a temporary file left by the writer
  // would be noticed as well.
  for (const std::string& n : launchertest::List(".")) EXPECT_EQ(n, "SysFiles");
  ExpectOutsideUntouched();
}

TEST_F(LaunchAppTest, HandOverNotTakenLeavesNoFile) {
  // In the first case there is no terminal window to send to; in the second the terminal gets the
  // message but answers 0 and leaves the file. Either way the launcher has to end and remove the
  // file itself.
  struct {
    bool terminal;
    LRESULT answer;
  } cases[] = {{false, 1}, {true, 0}};
  for (const auto& c : cases) {
    g_seen = HandOverSeen{};
    g_seen.answer = c.answer;
    g_started.clear();
    HWND terminal = nullptr;
    auto* f = new TestFrame;
    HWND h = Create(f, "");
    RunSignIn(h);
    if (c.terminal) terminal = MakeTerminalWindow();
    ::SendMessage(h, WM_TIV_TERMINAL_READY, 0, 0);
    EXPECT_FALSE(::IsWindow(h));
    EXPECT_EQ(g_seen.count, c.terminal ? 1 : 0);
    EXPECT_FALSE(Exists("formula.org")) << c.terminal;
    if (terminal) ::DestroyWindow(terminal);
  }
}

TEST_F(LaunchAppTest, NoReportOrNoStartEndsWithTheMessage) {
  // The scrambled hand-over block of a real sign-in is never written without a report.
  struct {
    // A start that works but brings no report ends with message 57360, a start that fails with
    // 57361; the update flag changes only what is cleaned up.
    BOOL started;
    BOOL update;
    UINT message;
  } cases[] = {{TRUE, FALSE, 57360}, {TRUE, TRUE, 57360}, {FALSE, FALSE, 57361}, {FALSE, TRUE, 57361}};
  for (const auto& c : cases) {
    g_boxes.clear();
    g_started.clear();
    g_startResult = c.started;
    WriteFile("launcher.exe.cp", "copy");
    auto* f = new TestFrame;
    f->update = c.update;
    // A wait of 50 ms lets the timer expire quickly in the cases where the terminal starts but
    // does not report.
    HWND h = Create(f, "", 50);
    // Waits for the window to go and not for a recorded start, since RecordStart notes the line
    // even when the start fails and the message would still be to come.
    Pump([&] { return !::IsWindow(h); });
    EXPECT_FALSE(::IsWindow(h)) << c.message;
    ASSERT_EQ(g_boxes.size(), 1u) << c.message;
    EXPECT_EQ(g_boxes[0], std::string(LauncherString(c.message)));
    EXPECT_FALSE(g_boxes[0].empty());
    // Failing after an update drops the launcher's downloaded copy and the one-time
    // file.
    EXPECT_EQ(Exists("launcher.exe.cp"), !c.update) << c.message;
    EXPECT_TRUE(launchertest::List("SysFiles/User").empty()) << c.message;
    EXPECT_FALSE(Exists("formula.org"));
  }
  ::unlink("launcher.exe.cp");
}

TEST_F(LaunchAppTest, CancelledSignInClearsTheReconnectMark) {
  // The log goes only when the cancelled sign-in belonged to a restart; after a plain start it
  // stays.
  struct {
    const char* cmd;
    bool deleted;
  } cases[] = {{"TivTraderRestartV0001||1/1/|3||", true}, {"", false}};
  for (const auto& c : cases) {
    WriteFile("SysFiles/User/AutoReconnect.log", "log");
    auto* f = new TestFrame;
    f->result = IDCANCEL;
    HWND h = Create(f, c.cmd);
    Pump([&] { return !::IsWindow(h); });
    EXPECT_FALSE(::IsWindow(h));
    EXPECT_TRUE(g_started.empty());
    EXPECT_EQ(!Exists("SysFiles/User/AutoReconnect.log"), c.deleted) << c.cmd;
  }
}

int g_cancels = 0;
LRESULT CALLBACK DialogProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_TIV_LAUNCHER_CANCEL) ++g_cancels;
  return ::DefWindowProc(h, msg, w, l);
}

TEST_F(LaunchAppTest, UnattendedRunPrintsBoxesAndEndsWithItsCode) {
  auto* app = static_cast<CTivLoginApp*>(AfxGetApp());
  WNDCLASS wc{};
  wc.lpfnWndProc = DialogProc;
  wc.lpszClassName = "LaunchAppTestDialog";
  ::RegisterClass(&wc);
  HWND hDialog = ::CreateWindowEx(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  windows_.push_back(hDialog);
  CWnd dialog;
  dialog.Attach(hDialog);
  // Swaps the recording hook for the launcher's own unattended one, so g_boxes stays empty here
  // and the text is looked for on stderr. TearDown puts back the hook that was there before SetUp.
  AfxSetMessageBoxHook(LauncherAutoMessageBox);
  struct {
    const char* what;
    INT_PTR result;
    const char* box;
    BOOL started;
    bool ready;
    int code;
  } cases[] = {
      {"refused", IDCANCEL, "密码错误", TRUE, false, LAUNCHER_EXIT_SIGNIN_FAILED},
      {"no terminal", IDOK, nullptr, FALSE, false, LAUNCHER_EXIT_TERMINAL_FAILED},
      {"handed over", IDOK, nullptr, TRUE, true, LAUNCHER_EXIT_OK},
  };
  for (const auto& c : cases) {
    // A value none of the cases expects, so a code left from the round before cannot pass for this
    // one's.
    app->SetExitCode(-1);
    g_cancels = 0;
    g_startResult = c.started;
    g_seen = HandOverSeen{};
    HWND terminal = c.ready ? MakeTerminalWindow() : nullptr;
    auto* f = new TestFrame;
    f->result = c.result;
    f->dialog = &dialog;
    f->box = c.box;
    f->SetAutoSignIn("trader", "pw");
    CString user, password;
    // The credentials can be taken once. Taking them here does not end the unattended mode, which
    // the box and exit code checks below still rely on.
    ASSERT_TRUE(f->TakeAutoSignIn(user, password));
    EXPECT_EQ(std::string(user), "trader");
    EXPECT_FALSE(f->TakeAutoSignIn(user, password)) << "handed out once";
    testing::internal::CaptureStderr();
    HWND h = Create(f, "");
    Pump([&] { return !::IsWindow(h) || !g_started.empty(); });
    if (c.ready && ::IsWindow(h)) ::SendMessage(h, WM_TIV_TERMINAL_READY, 0, 0);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(::IsWindow(h)) << c.what;
    EXPECT_EQ(app->GetExitCode(), c.code) << c.what;
    if (c.box != nullptr) {
      EXPECT_NE(err.find(std::string("launcher: ") + c.box + "\n"), std::string::npos) << err;
      // The cancel may still be waiting in the dialog's queue after the frame has gone, so it is
      // pumped for up to a second before the count is compared.
      Pump([] { return g_cancels > 0; }, 1000);
      EXPECT_EQ(g_cancels, 1) << c.what;
    }
    if (!c.started) {
      EXPECT_NE(err.find("launcher: " + std::string(LauncherString(57361))), std::string::npos) << err;
    }
    EXPECT_EQ(g_seen.count, c.ready ? 1 : 0) << c.what;
    if (terminal) ::DestroyWindow(terminal);
    g_started.clear();
  }
  // Detached so that the CWnd does not destroy a window it doesn't own when it goes out of scope;
  // TearDown destroys it through windows_. The application object is shared by all tests, so its
  // exit code is put back too.
  dialog.Detach();
  app->SetExitCode(LAUNCHER_EXIT_OK);
}

// The launcher's two private files when the disk fills up part-way: the old file stays,
// nothing is left beside it and the writer reports the full disk.
TEST_F(LaunchAppTest, AFailedPrivateFileWriteKeepsTheOldFileAndLeavesNoTemporary) {
  const std::string block = launchertest::Noise(10000);
  struct Case {
    const char* what;
    const char* file;
    // The size limit in bytes during the failing write. The 10000-byte block passes 4096, so that
    // write breaks off after part of the data has gone out.
    rlim_t room;
    std::function<BOOL()> write;
  };
  const Case cases[] = {
      {"the kept user id", "SysFiles/Default/launcher.cfg", 40,
       [] { return WriteSavedUserID(SAVED_ID_FILE, "tester"); }},
      {"the hand-over file", "formula.org", 4096, [&] { return WriteHandoverFile(LAUNCHER_HANDOVER_FILE, block); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string folder = c.file == std::string("formula.org") ? "." : "SysFiles/Default";
    // Directory order is not fixed, so the names are sorted before two listings are compared.
    auto names = [&] {
      std::vector<std::string> all = launchertest::List(folder);
      std::sort(all.begin(), all.end());
      return all;
    };
    WriteFile(c.file, "previous");
    const std::vector<std::string> before = names();
    BOOL written;
    DWORD error;
    {
      // The limit covers only the write, and the error is read before another call can change it.
      // Once the block ends the limit is lifted, so the checks and the second write run without
      // it.
      platform::test::FileSizeLimit limit(c.room);
      written = c.write();
      error = ::GetLastError();
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(error, DWORD(ERROR_DISK_FULL));
    EXPECT_EQ(ReadFile(c.file), "previous");
    EXPECT_EQ(names(), before);
    // With room the same call goes through.
    EXPECT_TRUE(c.write());
    EXPECT_NE(ReadFile(c.file), "previous");
    EXPECT_EQ(names(), before);
    ::unlink(c.file);
  }
}

TEST(HandOverBlock, KeyFromTheRandomSourceRestoresTheBlock) {
  std::vector<LONG> keys;
  for (int i = 0; i < 20; ++i) {
    std::string block = "0123456789 the sign-in answer " + std::to_string(i);
    std::string scrambled = block;
    LONG key = ScrambleHandOverBlock(scrambled);
    EXPECT_GE(key, 1);
    EXPECT_LE(key, 9999);
    // With the same key and 0 as the last argument this undoes the scrambling in place, so the key
    // and the length are enough to restore the block.
    DataSecurity(reinterpret_cast<unsigned char*>(scrambled.data()), int(scrambled.size()), key, 0);
    EXPECT_EQ(scrambled, block);
    keys.push_back(key);
  }
  std::sort(keys.begin(), keys.end());
  // unique only drops neighbours that are equal, hence the sort: keys 5, 9, 5 become 5, 5, 9 and
  // count as 2. Twenty draws from 9999 values may repeat, so the test asks only for more than one
  // distinct key.
  EXPECT_GT(std::unique(keys.begin(), keys.end()) - keys.begin(), 1);
}

}  // namespace
