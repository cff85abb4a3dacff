// The sign-in dialog in a temporary program folder: the kept user id record, the checks
// before connecting, the restart credentials and reasons, and real sign-ins against the
// update server (hostsim) with its refusal, the fail-over to the next server and the
// update stopped by Escape.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <set>
#include <string>
#include <vector>

#include "basekit/cipher.h"
#include "basekit/datasecurity.h"
#include "basekit/restartcredentials.h"
#include "launchertest.h"
#include "platform/afxsock.h"
#include "platform/clock.h"
#include "platform/testing/capture.h"
#include "platform/testing/shown.h"
#include "platform/testing/display.h"
#include "signindlg.h"
#ifdef LAUNCHER_HAVE_HOSTSIM
#include "hostsim_fixture.h"
#endif

namespace {

using launchertest::Exists;
using launchertest::ReadFile;
using launchertest::WriteFile;

// The password the sign-in tests type as the right one. SignInServerTest puts its hash in the
// server's user list, and the tests also look for this text in the files the launcher leaves
// behind.
constexpr char kPassword[] = "s3cret-pass";

// ---------------------------------------------------------------------------------------
// Message boxes: recorded and answered with OK, after serving the thread's queue as a
// box's modal loop does; a box whose loop cannot go idle (something re-posting itself
// for as long as the box is up) is recorded as starved.

struct Box {
  std::string text;
  UINT type;
  // True when the thread's queue was still not empty after 5000 messages, so a box with a real
  // modal loop would have kept its thread busy.
  bool starved;
};
// Filled by RecordBox. A test that runs several dialogs in one body clears it before each of them
// where it counts boxes, because SetUp empties it just once per test.
std::vector<Box> g_boxes;

// Returns true at the first moment the queue is empty. Dispatching here can run ScriptTick as
// well, so a test's script may be called while a box is still being answered.
bool ServeQueueUntilIdle() {
  MSG msg;
  // The bound turns an endless stream of messages into a false result. Without it a handler that
  // re-posts its own message would hang the test run.
  for (int i = 0; i < 5000; ++i) {
    if (!::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) return true;
    ::TranslateMessage(&msg);
    ::DispatchMessage(&msg);
  }
  return false;
}

// The box is added after the queue has been served. A script tick that runs in between therefore
// does not see this box in g_boxes yet, and a script that waits for a box acts after the box has
// been answered.
int RecordBox(HWND, LPCSTR text, LPCSTR, UINT type) {
  const bool idle = ServeQueueUntilIdle();
  // A null text is kept as an empty string, since building a std::string from a null pointer is
  // undefined.
  g_boxes.push_back({text ? text : "", type, !idle});
  return IDOK;
}

// Expected texts are taken from the string resources by id, so a change of wording in the
// resources does not break the tests.
std::string Str(UINT id) { return std::string(LPCSTR(LauncherString(id))); }

// ---------------------------------------------------------------------------------------
// The host side of the dialog.

struct TestHost : ISignInHost {
  // A one-time offer: TakeRestartCredentials clears it when it hands the credentials out, so a
  // second call gets FALSE and leaves its arguments alone.
  BOOL bRestart = FALSE;
  CString restartId, restartPassword, reason;
  // The same one-time offer for an unattended sign-in. It hands out restartId and restartPassword
  // too, so a test sets those two for either way.
  BOOL bAuto = FALSE;
  // Counts the calls of ClearReconnectMark, so that a test can tell no call from one call and one
  // from several.
  int cleared = 0;
  std::string block;
  // Starts below the range 0 to 9999 that the hand-over test accepts, so a SetHandOver that was
  // not called shows up as a failure.
  LONG key = -1;
  CString resultId, resultPassword;
  // -1 is neither TRUE nor FALSE. A check for FALSE therefore fails when SetSignInResult was not
  // called, where a FALSE start value would let it pass.
  BOOL updateFlag = -1, languageFlag = -1;

  char GetLanguageLetter() const override { return 'C'; }
  BOOL TakeRestartCredentials(CString& id, CString& pw) override {
    if (!bRestart) return FALSE;
    bRestart = FALSE;
    id = restartId;
    pw = restartPassword;
    return TRUE;
  }
  CString GetRestartReason() const override { return reason; }
  BOOL TakeAutoSignIn(CString& id, CString& pw) override {
    if (!bAuto) return FALSE;
    bAuto = FALSE;
    id = restartId;
    pw = restartPassword;
    return TRUE;
  }
  void ClearReconnectMark() override { ++cleared; }
  void SetHandOver(const std::string& b, LONG k) override {
    block = b;
    key = k;
  }
  void SetSignInResult(const CString& id, const CString& pw, BOOL u, BOOL l) override {
    resultId = id;
    resultPassword = pw;
    updateFlag = u;
    languageFlag = l;
  }
};

// ---------------------------------------------------------------------------------------
// Running the modal dialog under a script: the script is called every 20 ms of the layer's
// clock with the dialog's window and the layer's milliseconds since the dialog opened; after
// limitMs of real time the dialog is cancelled. The limit is a safety net in real time, so
// that a loaded machine or a fast layer clock never ends a dialog before its script ran.

std::function<void(HWND, ULONGLONG)> g_script;
// Null except while RunDialog is running. A timer callback gets no pointer of the caller's, so the
// dialog, the script and the times are passed to ScriptTick through these globals, and one dialog
// can be scripted at a time.
CTivLoginDlg* g_dlg = nullptr;
// g_start is a reading of the layer's clock and g_limit a length of real time. Under FastClock the
// two scales differ by a factor of about twenty, so they must not be compared with each other.
ULONGLONG g_start = 0, g_limit = 0;
std::chrono::steady_clock::time_point g_realStart;

void CALLBACK ScriptTick(HWND, UINT, UINT_PTR, DWORD) {
  // The timer is started before DoModal creates the window, so a tick can come while there is no
  // window handle yet. It is dropped, and the script's first call finds a window.
  if (!g_dlg || !g_dlg->GetSafeHwnd()) return;
  const auto real = std::chrono::steady_clock::now() - g_realStart;
  if (real > std::chrono::milliseconds(g_limit)) {
    ::PostMessage(g_dlg->GetSafeHwnd(), WM_TIV_LAUNCHER_CANCEL, 0, 0);
    // Once the limit has passed the script is not called again, and each further tick posts the
    // cancel message anew until the dialog has closed.
    return;
  }
  if (g_script) g_script(g_dlg->GetSafeHwnd(), ::GetTickCount64() - g_start);
}

// Blocks until the dialog closes and returns the result of DoModal. Scripts run on this same
// thread from inside the modal loop, so they may capture the caller's locals by reference without
// locking.
INT_PTR RunDialog(CTivLoginDlg& dlg, std::function<void(HWND, ULONGLONG)> script, ULONGLONG limitMs) {
  g_dlg = &dlg;
  g_script = std::move(script);
  g_start = ::GetTickCount64();
  g_realStart = std::chrono::steady_clock::now();
  g_limit = limitMs;
  // A timer without a window gets its id from SetTimer, and that returned id is the one KillTimer
  // needs. Its ticks arrive through whatever loop serves the thread, whether the dialog's own or
  // the one in ServeQueueUntilIdle.
  UINT_PTR timer = ::SetTimer(nullptr, 0, 20, ScriptTick);
  INT_PTR r = dlg.DoModal();
  ::KillTimer(nullptr, timer);
  // The script and the dialog are let go before the queue is drained below. A tick still waiting
  // there then finds g_dlg null and does nothing.
  g_script = nullptr;
  g_dlg = nullptr;
  MSG m;
  // What the dialog left in the queue is served here, so that it does not turn up in the next
  // dialog of the same test. WM_QUIT is taken out and dropped, as it would end that next dialog's
  // loop at once.
  while (::PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
    if (m.message != WM_QUIT) ::DispatchMessage(&m);
  return r;
}

// The layer's clock runs twenty times faster than real time while this lives.
class FastClock {
 public:
  // Each round adds 20 ms to the manual clock and then sleeps about 1 ms. A one-second wait in the
  // dialog is 50 rounds, or roughly 50 ms of real time.
  FastClock()
      : ticker_([this] {
          while (run_) {
            clock_.AdvanceMs(20);
            ::usleep(1000);
          }
        }) {}
  ~FastClock() {
    // The flag has to fall before the join, since the thread's loop ends on nothing else and the
    // join would wait for ever.
    run_ = false;
    ticker_.join();
  }

 private:
  // The order of these members matters. They are initialised from top to bottom and the thread
  // uses clock_ and run_ as soon as it starts, so ticker_ has to stay last.
  platform::ManualClock clock_;
  std::atomic<bool> run_{true};
  std::thread ticker_;
};

// Posted and not sent, so the script returns first and the dialog handles OK from its own loop. A
// sent message would run the whole handler, message boxes included, inside the tick.
void PressOK(HWND h) { ::PostMessage(h, WM_COMMAND, IDOK, 0); }

// Reads at most 255 characters. The buffer starts zeroed, so an empty control gives an empty
// string.
std::string ItemText(HWND h, int id) {
  char buf[256] = {};
  ::GetDlgItemText(h, id, buf, sizeof buf);
  return buf;
}

// The launcher program's own outline, as the program finds it in its bundle.
// The bundle is opened from the program folder (the fixture does it before leaving it).
HMODULE g_launcherBundle = nullptr;

// Each step runs when the one before gave a result, so a bundle that is not loaded or a missing
// resource ends in false with data null. The data stays owned by the module and is not to be
// freed.
bool LauncherRegionData(const void*& data, DWORD& size) {
  HMODULE own = g_launcherBundle;
  HRSRC found = own ? ::FindResource(own, "IDR_RGN1", "RGN") : nullptr;
  HGLOBAL loaded = found ? ::LoadResource(own, found) : nullptr;
  data = loaded ? ::LockResource(loaded) : nullptr;
  size = found ? ::SizeofResource(own, found) : 0;
  return data != nullptr;
}

// The dialog as the launcher shows it: with the program's outline.
class ShapedLoginDlg : public CTivLoginDlg {
 public:
  using CTivLoginDlg::CTivLoginDlg;

 protected:
  BOOL LoadRegionData(const void*& data, DWORD& size) override { return LauncherRegionData(data, size); }
};

// Each test gets its own program folder with one broker, DEMO, and the site set to it. No server
// list is written here: a test that needs one calls Servers or writes hostlist.cfg itself.
class SignInDlgTest : public launchertest::ProgramFolderTest {
 protected:
  void SetUp() override {
    // Loaded once for the whole test program, because the static is initialised on the first call
    // alone. It comes before ProgramFolderTest::SetUp since that changes the folder from which the
    // relative name is found.
    static HMODULE res = ::LoadLibrary("launchres.dll");
    ASSERT_NE(res, nullptr);
    AfxSetResourceHandle(res);
    if (!g_launcherBundle) g_launcherBundle = ::LoadLibrary("launcher.dll");
    ProgramFolderTest::SetUp();
    ASSERT_TRUE(AfxSocketInit());
    // The old hook is kept so that TearDown can put it back. From here on no real box can stop the
    // run to wait for a user.
    old_hook_ = AfxSetMessageBoxHook(RecordBox);
    g_boxes.clear();
    // Relative paths: the base SetUp has already moved into the temporary folder, so these folders
    // are made there.
    ASSERT_EQ(::mkdir("SysFiles", 0755), 0);
    ASSERT_EQ(::mkdir("SysFiles/Default", 0755), 0);
    Brokers("[Info]\r\nCount=1\r\nBroker001=9999|N|演示期货|DEMO|1\r\n[DEMO]\r\nSubZone=主站|0|备站|2\r\n");
    WriteFile("hostset.cfg", "[Config]\r\nSiteID=DEMO\r\n");
  }
  void TearDown() override {
    AfxSetMessageBoxHook(old_hook_);
    ProgramFolderTest::TearDown();
  }
  void Brokers(const std::string& text) { WriteFile("SysFiles/Default/BrokerListCha.ini", text); }
  // Server entries in the order they are to be tried (the list is reversed on a computer
  // whose address ends in an odd number).
  void Servers(std::vector<std::string> entries) {
    // The order is turned round in advance so that the launcher's own reversal undoes it. With an
    // address ending in 7, the entries A, B are written as B, A and tried as A, B; with one ending
    // in 8 they are written as given. A negative octet leaves them alone too.
    if (LocalAddressLastOctet() >= 0 && LocalAddressLastOctet() % 2 == 1)
      std::reverse(entries.begin(), entries.end());
    std::string text = "[DEMO]\r\nTivCnt=" + std::to_string(entries.size()) + "\r\n";
    for (size_t i = 0; i < entries.size(); ++i) {
      char key[16];
      // The keys count from zero with three digits, so two entries become Tiv000 and Tiv001 under
      // TivCnt=2.
      std::snprintf(key, sizeof key, "Tiv%03u", unsigned(i));
      text += std::string(key) + "=" + entries[i] + "\r\n";
    }
    WriteFile("hostlist.cfg", text);
  }
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> t;
    for (const Box& b : g_boxes) t.push_back(b.text);
    return t;
  }
  AFX_MESSAGEBOX_HOOK old_hook_ = nullptr;
};

// ---------------------------------------------------------------------------------------
// The kept user id.

TEST_F(SignInDlgTest, SavedUserIdRecordLayoutAndRoundTrip) {
  // An ordinary id and the two longest that fit: '@' with fifteen characters after it, and fifteen
  // characters without '@'.
  for (const char* id : {"tester", "@abcdefghijklmno", "abcdefghijklmno"}) {
    ASSERT_TRUE(WriteSavedUserID(SAVED_ID_FILE, id)) << id;
    const std::string path = "SysFiles/Default/launcher.cfg";
    std::string raw = ReadFile(path);
    ASSERT_EQ(raw.size(), 100u) << id;
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The file may be read and written by its owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u) << id;
    std::vector<std::string> beside = launchertest::List("SysFiles/Default");
    std::sort(beside.begin(), beside.end());
    // Nothing else may remain in the folder, such as a temporary file used while writing the
    // record.
    EXPECT_EQ(beside, (std::vector<std::string>{"BrokerListCha.ini", "launcher.cfg"})) << id;
    // The first two bytes are markers, 1 and 0, each combined with the mask by exclusive or. They
    // lie outside the enciphered block and can be checked as they stand in the file.
    EXPECT_EQ(BYTE(raw[0]), BYTE(1 ^ kCredentialMask));
    EXPECT_EQ(BYTE(raw[1]), BYTE(0 ^ kCredentialMask));
    // Bytes 2-99 are one enciphered block: '@' or a space at 20, the bare id from 21.
    std::string body = raw.substr(2);
    // With 0 as its last argument the call turns the block back into plain bytes, and with 1 it
    // enciphers. The two marker bytes are put in front again afterwards so that the offsets below
    // are those of the file.
    CZMCLibrary().Encryption(body.data(), int(body.size()), 0);
    std::string plain = raw.substr(0, 2) + body;
    const bool at = id[0] == '@';
    const std::string bare = at ? id + 1 : id;
    EXPECT_EQ(plain[20], at ? '@' : ' ') << id;
    EXPECT_EQ(plain.substr(21, bare.size()), bare) << id;
    // All bytes beside the id must be zero. For "tester" the id fills 21 to 26, so 2 to 19 and 27
    // to 99 are checked.
    for (size_t i = 2; i < 100; ++i) {
      if (i != 20 && (i < 21 || i >= 21 + bare.size())) {
        EXPECT_EQ(plain[i], '\0') << id << " byte " << i;
      }
    }
    EXPECT_EQ(raw.find(bare), std::string::npos) << "the id is kept in the clear";
    CString back;
    ASSERT_TRUE(ReadSavedUserID(SAVED_ID_FILE, back)) << id;
    EXPECT_STREQ(LPCSTR(back), id);
  }
  // Ids that do not fit the record are not written.
  EXPECT_FALSE(WriteSavedUserID(SAVED_ID_FILE, "abcdefghijklmnop"));
  // An empty id is turned away as well, so a record without an id cannot come from this function.
  EXPECT_FALSE(WriteSavedUserID(SAVED_ID_FILE, ""));
}

TEST_F(SignInDlgTest, DamagedSavedRecordsAreIgnored) {
  ASSERT_TRUE(WriteSavedUserID(SAVED_ID_FILE, "tester"));
  const std::string path = "SysFiles/Default/launcher.cfg";
  const std::string good = ReadFile(path);
  // Opens the good record, lets the caller change plain bytes and enciphers it again. The result
  // differs from a good record in the edited bytes alone, so the reader has to reject it for its
  // content and not for a failed decipherment.
  auto reenciphered = [&](const std::function<void(std::string&)>& edit) {
    std::string body = good.substr(2);
    CZMCLibrary().Encryption(body.data(), int(body.size()), 0);
    std::string plain = good.substr(0, 2) + body;
    edit(plain);
    body = plain.substr(2);
    CZMCLibrary().Encryption(body.data(), int(body.size()), 1);
    return plain.substr(0, 2) + body;
  };
  // Each row damages one thing. The markers are changed in the raw file, the rest inside the
  // block. "tester" lies at 21 to 26, so byte 23 falls inside the id and byte 30 after its end,
  // while zeroing 15 bytes from 21 wipes the id field completely.
  struct {
    const char* what;
    std::string data;
  } cases[] = {
      {"short", good.substr(0, 99)},
      {"long", good + "x"},
      {"empty", ""},
      {"first marker", std::string(1, char(good[0] ^ 1)) + good.substr(1)},
      {"second marker", good.substr(0, 1) + std::string(1, char(good[1] ^ 1)) + good.substr(2)},
      {"at-sign byte", reenciphered([](std::string& p) { p[20] = 'x'; })},
      {"control byte in the id", reenciphered([](std::string& p) { p[23] = '\x01'; })},
      {"bytes after the id", reenciphered([](std::string& p) { p[30] = 'z'; })},
      {"no id", reenciphered([](std::string& p) { std::memset(&p[21], 0, 15); })},
  };
  for (const auto& c : cases) {
    WriteFile(path, c.data);
    // The old value shows that a failed read also empties the caller's string and does not leave
    // it as it was.
    CString id = "stale";
    EXPECT_FALSE(ReadSavedUserID(SAVED_ID_FILE, id)) << c.what;
    EXPECT_TRUE(id.IsEmpty()) << c.what;
  }
  ::unlink(path.c_str());
  CString id;
  // A file that does not exist gives the same answer as a damaged one.
  EXPECT_FALSE(ReadSavedUserID(SAVED_ID_FILE, id));
}

TEST_F(SignInDlgTest, AKeptIdComesBackMaskedWithItsLimit) {
  WriteFile("hostset.cfg", "[HOSTSET]\r\nIdSave=1\r\n[Config]\r\nSiteID=DEMO\r\n");
  // A kept id always opens with the longer limit.
  struct {
    const char* id;
    int limit;
  } cases[] = {{"@abcdefghijklmno", 16}, {"abc", 16}};
  for (const auto& c : cases) {
    ASSERT_TRUE(WriteSavedUserID(SAVED_ID_FILE, c.id));
    TestHost host;
    CTivLoginDlg dlg(nullptr, &host);
    std::string shown, focusId;
    int limit = 0;
    HWND focus = nullptr, password = nullptr;
    RunDialog(
        dlg,
        [&](HWND h, ULONGLONG) {
          shown = ItemText(h, 1001);
          limit = int(::SendDlgItemMessage(h, 1001, EM_GETLIMITTEXT, 0, 0));
          focus = ::GetFocus();
          password = ::GetDlgItem(h, 1002);
          ::PostMessage(h, WM_TIV_LAUNCHER_CANCEL, 0, 0);
        },
        3000);
    // The first character and asterisks; the password waits for the user.
    std::string expected = std::string(1, c.id[0]) + std::string(size_t(c.limit - 1), '*');
    // For "abc" the edit shows "a" and fifteen asterisks, just as many characters as for the
    // sixteen-character id. The length on screen tells nothing about the real length.
    EXPECT_EQ(shown, expected) << c.id;
    EXPECT_EQ(limit, c.limit) << c.id;
    // With the id already filled in, the password is the next thing to type, so the focus has to
    // be there from the start.
    EXPECT_EQ(focus, password) << c.id;
  }
}

// ---------------------------------------------------------------------------------------
// Checks before connecting.

TEST_F(SignInDlgTest, ChecksBeforeConnectingShowTheirMessages) {
  // Port 1 is just a well-formed entry here: the first four cases are stopped by an earlier check
  // and do not get as far as connecting.
  Servers({"127.0.0.1|1|0|plain"});
  struct {
    const char* what;
    std::string brokers;  // empty: the default list
    std::string hosts;    // empty: one server
    const char* id;
    const char* password;
    UINT message;
    // The control that should hold the focus after the box, or 0 where the focus is not checked.
    int focus;
  } cases[] = {
      {"no broker", "[Info]\r\nCount=0\r\n", "", "tester", "pw", 57346, 5625},
      {"no user id", "", "", "", "pw", 57350, 1001},
      {"space in the user id", "", "", "te ster", "pw", 57350, 1001},
      {"no password", "", "", "tester", "", 57351, 1002},
      {"no server", "", "[DEMO]\r\nTivCnt=1\r\nTiv000=1.2.3|1|0\r\n", "tester", "pw", 57352, 0},
  };
  for (const auto& c : cases) {
    // The broker list is written anew for each case, so the empty list of the first one does not
    // reach the others.
    Brokers(c.brokers.empty() ? "[Info]\r\nCount=1\r\nBroker001=9999|N|演示期货|DEMO|1\r\n" : c.brokers);
    // A server list from a case is not put back afterwards. The row that brings its own has to
    // stay last, or the rows after it would run without a usable server.
    if (!c.hosts.empty()) WriteFile("hostlist.cfg", c.hosts);
    g_boxes.clear();
    TestHost host;
    CTivLoginDlg dlg(nullptr, &host);
    int step = 0;
    HWND focused = nullptr, expectedFocus = nullptr;
    BOOL idle = FALSE;
    INT_PTR r = RunDialog(
        dlg,
        [&](HWND h, ULONGLONG) {
          if (step == 0) {
            ::SetDlgItemText(h, 1001, c.id);
            ::SetDlgItemText(h, 1002, c.password);
            PressOK(h);
          } else if (step == 3) {
            // Read three ticks after OK was pressed, which leaves time for the box to be answered
            // and for the dialog to move the focus.
            focused = ::GetFocus();
            expectedFocus = c.focus ? ::GetDlgItem(h, c.focus) : nullptr;
            idle = dlg.IsIdle();
            ::PostMessage(h, WM_COMMAND, IDCANCEL, 0);
          }
          ++step;
        },
        3000);
    EXPECT_EQ(r, IDCANCEL) << c.what;
    // Exactly one box: the first check that fails ends the attempt, and the checks after it stay
    // silent.
    ASSERT_EQ(g_boxes.size(), 1u) << c.what;
    EXPECT_EQ(g_boxes[0].text, Str(c.message)) << c.what;
    EXPECT_EQ(g_boxes[0].type & MB_ICONMASK, UINT(MB_ICONERROR)) << c.what;
    EXPECT_TRUE(idle) << c.what;
    if (c.focus) {
      EXPECT_EQ(focused, expectedFocus) << c.what;
    }
  }
}

// ---------------------------------------------------------------------------------------
// Restart credentials.

TEST_F(SignInDlgTest, RestartCredentialsAndReasons) {
  // No server is set, so a sign-in that starts by itself ends with 57352.
  WriteFile("hostlist.cfg", "[DEMO]\r\nTivCnt=0\r\n");
  // The reason is made of fields closed by a slash. A 1 in the first gives 1 and sends the focus
  // to the user id; in the second, 1 gives 2 and 2 gives 4, both with the focus on the password,
  // and the 2 also drops the password. "1/2/" shows that the first field wins: the result is 1 and
  // the password stays.
  struct {
    const char* reason;
    const char* password;
    bool signsIn;   // OK is pressed without a key
    int expected;   // restart reason
    int focus;
    bool passwordKept;
  } cases[] = {
      {"", kPassword, true, 0, 1001, true},
      {"1/", kPassword, false, 1, 1001, true},
      {"/1/", kPassword, false, 2, 1002, true},
      {"/2/", kPassword, false, 4, 1002, false},
      {"1/2/", kPassword, false, 1, 1001, true},
      // Without a password nothing starts by itself.
      {"", "", false, 0, 1001, false},
  };
  FastClock fast;
  for (const auto& c : cases) {
    g_boxes.clear();
    TestHost host;
    host.bRestart = TRUE;
    host.restartId = "@trader01";
    // The same id goes with each row; the password and the reason alone decide whether the sign-in
    // starts by itself.
    host.restartPassword = c.password;
    host.reason = c.reason;
    CTivLoginDlg dlg(nullptr, &host);
    HWND focused = nullptr, expectedFocus = nullptr;
    std::string password, limit;
    int reason = -1;
    RunDialog(
        dlg,
        [&](HWND h, ULONGLONG t) {
          // Taken on the first tick, before a sign-in could start by itself. expectedFocus doubles
          // as the mark that this has been done.
          if (!expectedFocus) {
            focused = ::GetFocus();
            expectedFocus = ::GetDlgItem(h, c.focus);
            password = ItemText(h, 1002);
            limit = std::to_string(::SendDlgItemMessage(h, 1001, EM_GETLIMITTEXT, 0, 0));
            reason = dlg.GetRestartReason();
          }
          // A sign-in by itself shows its box once the one-second wait is over; the others
          // are given time to show one they should not.
          if (c.signsIn ? !g_boxes.empty() : t > 1600) ::PostMessage(h, WM_COMMAND, IDCANCEL, 0);
        },
        10000);
    EXPECT_EQ(reason, c.expected) << "reason '" << c.reason << "'";
    EXPECT_EQ(focused, expectedFocus) << "reason '" << c.reason << "'";
    EXPECT_EQ(password, c.passwordKept ? std::string(c.password) : std::string()) << "reason '" << c.reason << "'";
    EXPECT_EQ(limit, "16") << "an id with '@' may have 16 characters";
    // The box with 57352 proves that a sign-in really started, since an empty server list is found
    // after the id and the password have passed. The other rows must show no box at all.
    EXPECT_EQ(BoxTexts(), c.signsIn ? std::vector<std::string>{Str(57352)} : std::vector<std::string>{})
        << "reason '" << c.reason << "'";
    EXPECT_EQ(host.cleared, 0) << "a first OK leaves the reconnect mark";
  }
}

// Two servers that accept the connection but never greet: each costs the connect time.
TEST_F(SignInDlgTest, ASilentServerCostsTheConnectTimeBeforeTheNext) {
  // Nothing accepts on these sockets. The system completes connections to a listening socket by
  // itself, so the dialog connects and then waits for a greeting that does not come.
  CAsyncSocket first, second;
  ASSERT_TRUE(first.Create(0, SOCK_STREAM, FD_ACCEPT, "127.0.0.1"));
  // A second loopback address, so that GetCurrentHost tells the two servers apart by address.
  ASSERT_TRUE(second.Create(0, SOCK_STREAM, FD_ACCEPT, "127.0.0.2"));
  ASSERT_TRUE(first.Listen());
  ASSERT_TRUE(second.Listen());
  CString address;
  UINT port1 = 0, port2 = 0;
  // The sockets were created with port 0, which lets the system choose a free one. The real number
  // has to be asked for before it can go into the server list.
  first.GetSockName(address, port1);
  second.GetSockName(address, port2);
  Servers({"127.0.0.1|" + std::to_string(port1) + "|0|plain", "127.0.0.2|" + std::to_string(port2) + "|0|plain"});

  FastClock fast;
  TestHost host;
  CTivLoginDlg dlg(nullptr, &host);
  ULONGLONG pressedAt = 0, secondAt = 0, idleAt = 0;
  std::string status;
  RunDialog(
      dlg,
      [&](HWND h, ULONGLONG t) {
        if (!pressedAt) {
          ::SetDlgItemText(h, 1001, "tester");
          ::SetDlgItemText(h, 1002, kPassword);
          PressOK(h);
          pressedAt = t;
        } else if (!secondAt && dlg.GetCurrentHost() == "127.0.0.2") {
          secondAt = t;
        } else if (secondAt && !idleAt && dlg.IsIdle()) {
          // Idle counts once the second server has been reached, so a dialog that gave up after
          // the first would fail the checks below.
          idleAt = t;
          status = LPCSTR(dlg.GetStatusText());
          ::PostMessage(h, WM_COMMAND, IDCANCEL, 0);
        }
      },
      60000);
  ASSERT_NE(secondAt, 0u) << "the second server was never tried";
  EXPECT_GE(secondAt - pressedAt, ULONGLONG(CTivLoginDlg::kWaitMs));
  ASSERT_NE(idleAt, 0u);
  // The moment the second attempt began is seen only at the next tick: measure both waits
  // from the press.
  EXPECT_GE(idleAt - pressedAt, 2 * ULONGLONG(CTivLoginDlg::kWaitMs));
  // Running out of servers is told in the status line and not in a box.
  EXPECT_EQ(status, Str(57354));
  EXPECT_TRUE(g_boxes.empty());
}

TEST_F(SignInDlgTest, KeysMoveThroughTheFieldsAndEnterInThePasswordSignsIn) {
  // With no server in the list, an empty user id that slipped through would end in the box 57352
  // and not in the expected 57350.
  WriteFile("hostlist.cfg", "[DEMO]\r\nTivCnt=0\r\n");
  TestHost host;
  CTivLoginDlg dlg(nullptr, &host);
  std::vector<int> visited;
  int step = 0;
  // Gives the id of the field that has the focus, or 0 if none of the four has it. A field also
  // counts when the focus is in a child window of it, as with the edit inside a combo box.
  auto focusId = [](HWND h) {
    for (int id : {5625, 5627, 1001, 1002}) {
      HWND c = ::GetDlgItem(h, id);
      if (c && (::GetFocus() == c || ::IsChild(c, ::GetFocus()))) return id;
    }
    return 0;
  };
  RunDialog(
      dlg,
      [&](HWND h, ULONGLONG) {
        using platform::test::InjectKey;
        using platform::test::InjectKeyPress;
        // One step per tick, with the focus noted before each key. The effect of a key is thus
        // read on the next tick, after the dialog has handled it.
        switch (step++) {
          case 0:
            ::SetFocus(::GetDlgItem(h, 5625));
            break;
          case 1:
          case 2:
            visited.push_back(focusId(h));
            InjectKeyPress(VK_RETURN);
            break;
          case 3:
          case 4:
            visited.push_back(focusId(h));
            InjectKeyPress(VK_TAB);
            break;
          case 5:
            visited.push_back(focusId(h));
            // Shift is pressed and let go around the Tab, so it does not stay down for the Enter
            // that follows.
            InjectKey(VK_SHIFT, true);
            InjectKeyPress(VK_TAB);
            InjectKey(VK_SHIFT, false);
            break;
          case 6:
            // Enter in the password edit presses OK: the empty user id is refused.
            visited.push_back(focusId(h));
            InjectKeyPress(VK_RETURN);
            break;
          case 8:
            ::PostMessage(h, WM_COMMAND, IDCANCEL, 0);
            break;
          default:
            break;
        }
      },
      5000);
  // Enter goes from 5625 to 5627 and on to 1001, and Tab from there to 1002. The next Tab wraps
  // round to 5625, and Shift+Tab wraps back to 1002.
  EXPECT_EQ(visited, (std::vector<int>{5625, 5627, 1001, 1002, 5625, 1002}));
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{Str(57350)});
}

// A typed id and no password: the password is asked for, whichever way the focus left the id.
TEST_F(SignInDlgTest, ATypedIdWithoutPasswordAsksForThePassword) {
  WriteFile("hostlist.cfg", "[DEMO]\r\nTivCnt=0\r\n");
  // Tab and Enter first move to the password field, where a second key, Enter, presses OK. The
  // mouse goes straight from the id to the button, so the password field does not get the focus on
  // the way.
  for (UINT leave : {UINT(VK_TAB), UINT(VK_RETURN), UINT(VK_LBUTTON)}) {
    g_boxes.clear();
    TestHost host;
    CTivLoginDlg dlg(nullptr, &host);
    int step = 0;
    RunDialog(
        dlg,
        [&](HWND h, ULONGLONG) {
          switch (step++) {
            case 0:
              ::SetFocus(::GetDlgItem(h, 1001));
              break;
            case 1:
              // The text goes to whatever has the focus, so the id field was given it one tick
              // earlier.
              platform::test::InjectText("demo01");
              break;
            case 2:
              if (leave != VK_LBUTTON) platform::test::InjectKeyPress(leave);
              break;
            case 3:
              if (leave == VK_LBUTTON) {  // a click on 确认
                CRect ok;
                ::GetWindowRect(::GetDlgItem(h, IDOK), &ok);
                // The rectangle and the injected click are both in screen coordinates, so the
                // centre needs no conversion.
                platform::test::InjectClick(platform::test::Button::Left, ok.CenterPoint().x, ok.CenterPoint().y);
              } else {
                platform::test::InjectKeyPress(VK_RETURN);
              }
              break;
            case 5:
              ::PostMessage(h, WM_COMMAND, IDCANCEL, 0);
              break;
            default:
              break;
          }
        },
        5000);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{Str(57351)}) << leave;
  }
  // A restart that names no id keeps the id the dialog shows.
  {
    WriteFile("hostset.cfg", "[HOSTSET]\r\nIdSave=1\r\n[Config]\r\nSiteID=DEMO\r\n");
    ASSERT_TRUE(WriteSavedUserID(SAVED_ID_FILE, "demo01"));
    g_boxes.clear();
    TestHost host;
    // The restart is offered with an empty id and an empty password, since neither is set on this
    // host.
    host.bRestart = TRUE;
    CTivLoginDlg dlg(nullptr, &host);
    std::string shown;
    int step = 0;
    RunDialog(
        dlg,
        [&](HWND h, ULONGLONG) {
          if (step++ == 0) {
            shown = ItemText(h, 1001);
            // OK is pressed without touching the fields, so the check works on the id the dialog
            // filled in by itself.
            PressOK(h);
          } else if (!g_boxes.empty() || step > 20) {
            ::PostMessage(h, WM_COMMAND, IDCANCEL, 0);
          }
        },
        5000);
    EXPECT_EQ(shown.substr(0, 1), "d");
    // The box asks for the password and not for the user id, which shows that the kept id survived
    // the empty one from the restart.
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{Str(57351)}) << shown;
  }
  // An unattended run given the id alone.
  g_boxes.clear();
  FastClock fast;
  TestHost host;
  // Unlike the dialogs above, this one presses OK by itself. The script just waits for the box and
  // then closes the dialog.
  host.bAuto = TRUE;
  host.restartId = "demo01";
  CTivLoginDlg dlg(nullptr, &host);
  RunDialog(
      dlg, [&](HWND h, ULONGLONG) {
        if (!g_boxes.empty()) ::PostMessage(h, WM_COMMAND, IDCANCEL, 0);
      },
      20000);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{Str(57351)});
}

TEST_F(SignInDlgTest, AnUnattendedSignInThatCannotConnectEndsByItself) {
  // Nothing is expected to listen on these two ports, so both attempts are refused at once and do
  // not run into the connect time.
  Servers({"127.0.0.1|1|0|plain", "127.0.0.1|2|0|plain"});
  FastClock fast;
  TestHost host;
  host.bAuto = TRUE;
  host.restartId = "tester";
  host.restartPassword = kPassword;
  CTivLoginDlg dlg(nullptr, &host);
  bool ended = false;
  // The script does nothing: the dialog signs in after a second and gives up by itself.
  INT_PTR r = RunDialog(dlg, [](HWND, ULONGLONG) {}, 60000);
  // Measured on the layer's clock, where sixty seconds last about three real ones here. The limit
  // given to RunDialog is sixty real seconds, so a dialog closed by that safety net would be far
  // over this mark.
  ended = ::GetTickCount64() - g_start < 60000;
  EXPECT_EQ(r, IDCANCEL);
  EXPECT_TRUE(ended);
  EXPECT_EQ(std::string(LPCSTR(dlg.GetStatusText())), Str(57354));
  // Nobody is there to answer a box in an unattended run, so the failure may appear in the status
  // line alone.
  EXPECT_TRUE(g_boxes.empty());
}

TEST_F(SignInDlgTest, CheckBoxAndRadioButtonsWriteTheirSettings) {
  TestHost host;
  CTivLoginDlg dlg(nullptr, &host);
  int step = 0;
  std::vector<std::string> keep, provider;
  // The default of -1 makes a key that was not written differ from both 0 and 1.
  auto read = [](const char* key) { return std::to_string(::GetPrivateProfileInt("HOSTSET", key, -1, HOSTSET_FILE)); };
  RunDialog(
      dlg,
      [&](HWND h, ULONGLONG) {
        switch (step++) {
          case 0:
            ::SendDlgItemMessage(h, 5596, BM_CLICK, 0, 0);  // on: the warning, then IdSave 1
            // The clicks are sent and not posted, so the handler has finished and the setting is
            // in the file when it is read here.
            keep.push_back(read("IdSave"));
            ::SendDlgItemMessage(h, 5596, BM_CLICK, 0, 0);  // off: IdSave 0
            keep.push_back(read("IdSave"));
            ::SendDlgItemMessage(h, 5624, BM_CLICK, 0, 0);
            provider.push_back(read("NetworkProvide"));
            ::SendDlgItemMessage(h, 5623, BM_CLICK, 0, 0);
            provider.push_back(read("NetworkProvide"));
            break;
          default:
            ::PostMessage(h, WM_COMMAND, IDCANCEL, 0);
            break;
        }
      },
      3000);
  EXPECT_EQ(keep, (std::vector<std::string>{"1", "0"}));
  EXPECT_EQ(provider, (std::vector<std::string>{"1", "0"}));
  // Two clicks on the check box and one box: the warning comes when it is switched on and not when
  // it is switched off.
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(g_boxes[0].text, Str(61408));
  EXPECT_EQ(g_boxes[0].type & MB_ICONMASK, UINT(MB_ICONINFORMATION));
}

TEST_F(SignInDlgTest, LinksOpenOnlyWebAddresses) {
  // Refused are other schemes, plain paths, empty or blank values, an address with nothing after
  // the scheme, and one with a space or a quotation mark in it. The scheme alone is therefore not
  // enough to pass.
  for (const char* value : {"0", "", "   ", "ftp://example.com/", "file:///etc/passwd", "http://", "https://",
                            "http://a b", "http://a\"b", "javascript:alert(1)", "/usr/bin/xterm"})
    EXPECT_FALSE(OpenLinkAddress(value, nullptr)) << value;
}

TEST_F(SignInDlgTest, TheOutlineFitsThePicture) {
  const void* data = nullptr;
  DWORD size = 0;
  ASSERT_TRUE(LauncherRegionData(data, size));
  // A region header of 32 bytes and eight rectangles of 16 bytes each, 160 in all.
  EXPECT_EQ(size, 32u + 8u * 16u);
  HRGN rgn = CRGNDlg::CreateRegionFromData(data, size);
  ASSERT_NE(rgn, nullptr);
  RECT box{};
  ::GetRgnBox(rgn, &box);
  // The picture comes from the resource module set in SetUp, the outline from the launcher's own
  // bundle. The two are separate files and can drift apart, which is what this test would notice.
  HBITMAP back = ::LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(160));
  ASSERT_NE(back, nullptr);
  BITMAP bm{};
  ::GetObject(back, sizeof bm, &bm);
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.top, 0);
  // The right and bottom edges of a region's box lie one past the last pixel, so they equal the
  // width and height of the picture.
  EXPECT_EQ(box.right, bm.bmWidth);
  EXPECT_EQ(box.bottom, bm.bmHeight);
  // Rounded corners: the corner pixels lie outside, the middle of each edge inside.
  EXPECT_FALSE(::PtInRegion(rgn, 0, 0));
  EXPECT_FALSE(::PtInRegion(rgn, bm.bmWidth - 1, bm.bmHeight - 1));
  EXPECT_TRUE(::PtInRegion(rgn, 0, bm.bmHeight / 2));
  EXPECT_TRUE(::PtInRegion(rgn, bm.bmWidth / 2, bm.bmHeight - 1));
  ::DeleteObject(rgn);
  ::DeleteObject(back);
}

// The visible controls of the shaped dialog, each of which must lie whole inside the client
// area and the dialog's outline; the failures named.
struct ShownControls {
  std::set<int> ids;
  std::vector<std::string> outside;
};
// Looks at the window as it is at this moment, so it is called from a script while the dialog is
// up. Faults are collected as texts and not asserted here, so one run can name all of them.
ShownControls ControlsShown(HWND h) {
  ShownControls out;
  RECT window{};
  ::GetWindowRect(h, &window);
  // GetWindowRgn copies into a region that must already exist, hence the empty one. It is a copy
  // owned by this function and is deleted at the end.
  HRGN outline = ::CreateRectRgn(0, 0, 0, 0);
  const bool shaped = ::GetWindowRgn(h, outline) != ERROR;
  for (const std::string& s : platform::test::ChildrenOutOfPlace(h, false)) out.outside.push_back(s);
  for (HWND c = ::GetWindow(h, GW_CHILD); c != nullptr; c = ::GetWindow(c, GW_HWNDNEXT)) {
    // Hidden controls are left out of both lists. That is how the test sees which view is showing,
    // and why a hidden control may lie anywhere.
    if (!::IsWindowVisible(c)) continue;
    const int id = ::GetDlgCtrlID(c);
    out.ids.insert(id);
    RECT r{};
    ::GetWindowRect(c, &r);
    ::OffsetRect(&r, -window.left, -window.top);
    // A window's outline is measured from the window's own corner, so the control's rectangle was
    // moved there first. Just the four corner pixels are tested; right and bottom are one past the
    // end, so a control from 10 to 110 is tested at 10 and 109.
    if (shaped && !(::PtInRegion(outline, r.left, r.top) && ::PtInRegion(outline, r.right - 1, r.top) &&
                    ::PtInRegion(outline, r.left, r.bottom - 1) && ::PtInRegion(outline, r.right - 1, r.bottom - 1)))
      out.outside.push_back("control " + std::to_string(id) + " leaves the outline");
  }
  // Reported as a fault of its own, because without an outline the corner test is skipped and
  // would otherwise pass in silence.
  if (!shaped) out.outside.push_back("the dialog has no outline");
  ::DeleteObject(outline);
  return out;
}

// The sign-in view and the update view as they show: each view's own controls visible, the
// other's hidden, every one whole inside the dialog's outline. The pictures are written when
// LAUNCHER_SCREENSHOT_DIR names a folder.
TEST_F(SignInDlgTest, EachViewShowsItsOwnControlsInsideTheOutline) {
  const char* dir = std::getenv("LAUNCHER_SCREENSHOT_DIR");
  if (dir) std::filesystem::create_directories(std::string(dir) + "/launcher");
  TestHost host;
  // The plain dialog class does not bring the program's outline, so the shaped one is needed for
  // the check to mean anything.
  ShapedLoginDlg dlg(nullptr, &host);
  int step = 0;
  ShownControls views[2];
  RunDialog(
      dlg,
      [&](HWND h, ULONGLONG t) {
        if (step == 0) {
          ::SetDlgItemText(h, 1001, "tester");
          ::SetDlgItemText(h, 1002, kPassword);
          dlg.SetStatusText("请输入用户名和密码");
          step = 1;
        } else if (step == 1 && t > 1500) {
          // Taken 1.5 seconds after opening, so the window has had time to settle and paint. The
          // update view below gets another 0.3 seconds.
          views[0] = ControlsShown(h);
          if (dir) EXPECT_TRUE(platform::test::CaptureWindowToPng(h, std::string(dir) + "/launcher/signin.png"));
          // The same dialog during an update.
          dlg.ShowProgressView();
          // The progress is set by hand, so the update view can be checked without a server.
          dlg.SetFilesProgress("0/3", 0);
          dlg.SetFilesProgress("1/3", 33);
          dlg.SetBlockProgress(60);
          dlg.SetFileInfo("launcher.exe", "1048576 Bytes");
          step = 2;
        } else if (step == 2 && t > 1800) {
          views[1] = ControlsShown(h);
          if (dir)
            EXPECT_TRUE(platform::test::CaptureWindowToPng(h, std::string(dir) + "/launcher/signin_progress.png"));
          ::PostMessage(h, WM_TIV_LAUNCHER_CANCEL, 0, 0);
          step = 3;
        }
      },
      5000);
  // Without this check a dialog that closed early would leave empty views, and the lists of hidden
  // controls would pass on them.
  ASSERT_EQ(step, 3);
  const struct {
    const char* view;
    std::vector<int> shown, hidden;
  } cases[] = {{"sign-in", {1001, 1002, IDOK, IDCANCEL}, {5604}}, {"update", {5604}, {1001, 1002, IDOK}}};
  for (int v = 0; v < 2; ++v) {
    SCOPED_TRACE(cases[v].view);
    // The message after the check is built just when the check fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(views[v].outside.empty()) << views[v].outside.size() << ", first: " << views[v].outside.front();
    for (int id : cases[v].shown) EXPECT_EQ(views[v].ids.count(id), 1u) << id << " shown";
    for (int id : cases[v].hidden) EXPECT_EQ(views[v].ids.count(id), 0u) << id << " hidden";
  }
}

#ifdef LAUNCHER_HAVE_HOSTSIM

// ---------------------------------------------------------------------------------------
// Against the update server.

class SignInServerTest : public SignInDlgTest {
 protected:
  // The server's files live in a folder of their own, apart from the program folder, so that a
  // downloaded file cannot be mistaken for its source.
  void SetUp() override {
    SignInDlgTest::SetUp();
    char tmpl[] = "/tmp/signin_server.XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    server_ = tmpl;
    ASSERT_EQ(::mkdir((server_ + "/files").c_str(), 0755), 0);
    alpha_ = launchertest::Noise(3000, 11);
    WriteFile(server_ + "/files/a.txt", alpha_);
    // The prefix selects SHA-512 for crypt. The result lies in storage that the next call
    // overwrites, so it is copied into the file text right away.
    const char* hash = ::crypt(kPassword, "$6$launchertest$");
    ASSERT_NE(hash, nullptr);
    WriteFile(server_ + "/users.ini", std::string("[tester]\nbroker=\nname=Tester\npassword=") + hash +
                                          "\nregistered=1\nenabled=1\naccounts=80090001:Test\n");
  }
  void TearDown() override {
    // The server is stopped before its folder is removed, so it does not lose its files while
    // running.
    host_.Stop();
    SignInDlgTest::TearDown();
    // Skipped when the folder was not made, since SetUp may have stopped before server_ was set.
    if (!server_.empty()) std::system(("rm -rf '" + server_ + "'").c_str());
  }
  // Not part of SetUp, so that a test can change the files offered before the server starts.
  void StartServer() {
    hostsim::HostSimOptions o;
    o.args = {"--users", server_ + "/users.ini", "--update-block", "256"};
    o.updateFiles = server_ + "/files";
    ASSERT_TRUE(host_.Start(o)) << host_.error();
  }
  // A server entry with the address, the update port, the data port and the kind of connection.
  // The ports are known once the server runs, so StartServer has to come first.
  std::string Plain() const { return "127.0.0.1|" + std::to_string(host_.updatePort()) + "|" + std::to_string(host_.dataPort()) + "|plain"; }

  hostsim::HostSimProcess host_;
  std::string server_, alpha_;
};

TEST_F(SignInServerTest, AWrongPasswordShowsTheServersTextAndTheRightOneHandsOver) {
  StartServer();
  Servers({Plain()});
  WriteFile("hostset.cfg", "[HOSTSET]\r\nIdSave=1\r\n[Config]\r\nSiteID=DEMO\r\nSubConnectKind=2\r\n");
  TestHost host;
  CTivLoginDlg dlg(nullptr, &host);
  int step = 0;
  bool idleAfterRefusal = false, signInViewAfterRefusal = false;
  INT_PTR r = RunDialog(
      dlg,
      [&](HWND h, ULONGLONG) {
        if (step == 0) {
          ::SetDlgItemText(h, 1001, "tester");
          ::SetDlgItemText(h, 1002, "wrong");
          PressOK(h);
          step = 1;
        } else if (step == 1 && !g_boxes.empty() && dlg.IsIdle()) {
          // Reached when the box has been answered and the dialog is ready again. Pressing OK
          // earlier would fall into the attempt that is still ending.
          idleAfterRefusal = true;
          signInViewAfterRefusal = !dlg.IsProgressView();
          ::SetDlgItemText(h, 1002, kPassword);
          PressOK(h);
          step = 2;
        }
      },
      20000);
  ASSERT_EQ(r, IDOK) << dlg.GetStatusText().GetString();
  // The refusal: the server's own text in an error box, the dialog back to idle.
  ASSERT_EQ(g_boxes.size(), 1u);
  // The wording belongs to the server, so the test asks just for some text and not for a certain
  // one.
  EXPECT_FALSE(g_boxes[0].text.empty());
  EXPECT_EQ(g_boxes[0].type & MB_ICONMASK, UINT(MB_ICONERROR));
  EXPECT_FALSE(g_boxes[0].starved) << "the box's loop never went idle";
  EXPECT_TRUE(idleAfterRefusal);
  EXPECT_TRUE(signInViewAfterRefusal);
  EXPECT_EQ(host.cleared, 1) << "the second OK clears the reconnect mark";

  // The hand-over block under its key, then the outcome.
  ASSERT_GE(host.key, 0);
  ASSERT_LT(host.key, 10000);
  std::string block = host.block;
  // Works on a copy of the block and turns it back with the key handed over beside it.
  DataSecurity(reinterpret_cast<unsigned char*>(block.data()), int(block.size()), host.key, 0);
  EXPECT_EQ(block.substr(0, 6), "tester");
  // The hand-over names the data port and not the update port, as the next program connects there.
  // The 2 at the end is the SubConnectKind written to hostset.cfg above.
  const std::string tail = "127.0.0.1|" + std::to_string(host_.dataPort()) + "|N|" + std::string(LPCSTR(CString("演示期货"))) + "|2";
  ASSERT_GT(block.size(), tail.size());
  EXPECT_EQ(block.substr(block.size() - tail.size()), tail);
  EXPECT_STREQ(LPCSTR(host.resultId), "tester");
  EXPECT_STREQ(LPCSTR(host.resultPassword), kPassword);
  // FALSE although a file was fetched. The start value of -1 in TestHost shows that the flag was
  // really set.
  EXPECT_EQ(host.updateFlag, FALSE);
  EXPECT_EQ(host.languageFlag, FALSE);
  // The whole update ran before the hand-over: the file in the program folder equals the server's.
  EXPECT_EQ(ReadFile("a.txt"), alpha_);

  // The id is kept (IdSave 1), never the password.
  CString kept;
  EXPECT_TRUE(ReadSavedUserID(SAVED_ID_FILE, kept));
  EXPECT_STREQ(LPCSTR(kept), "tester");
  for (const char* file : {"SysFiles/Default/launcher.cfg", "hostset.cfg", "launcher.ver"})
    EXPECT_EQ(ReadFile(file).find(kPassword), std::string::npos) << file;
  EXPECT_EQ(std::string(ReadConnectConfig().strName), "DEMO");
  ExpectOutsideUntouched();
}

TEST_F(SignInServerTest, RefusedServersAreTriedInTurn) {
  StartServer();
  struct {
    const char* what;
    std::vector<std::string> servers;
    INT_PTR result;
  } cases[] = {
      {"the third server answers", {"127.0.0.1|1|0|plain", "127.0.0.1|2|0|plain", Plain()}, IDOK},
      {"three servers refuse", {"127.0.0.1|1|0|plain", "127.0.0.1|2|0|plain", "127.0.0.1|3|0|plain"}, IDCANCEL},
  };
  for (const auto& c : cases) {
    Servers(c.servers);
    // Put there for each case, so that its absence after a successful sign-in shows a removal and
    // not a record that was missing from the start.
    ASSERT_TRUE(WriteSavedUserID(SAVED_ID_FILE, "someone"));
    TestHost host;
    CTivLoginDlg dlg(nullptr, &host);
    bool pressed = false;
    std::string status;
    INT_PTR r = RunDialog(
        dlg,
        [&](HWND h, ULONGLONG) {
          if (!pressed) {
            ::SetDlgItemText(h, 1001, "tester");
            ::SetDlgItemText(h, 1002, kPassword);
            PressOK(h);
            // Timer messages come after posted ones, so OK has been handled before the next tick.
            // An idle dialog seen there has ended its attempt and has not merely failed to start
            // it.
            pressed = true;
          } else if (dlg.IsIdle()) {
            status = LPCSTR(dlg.GetStatusText());
            ::PostMessage(h, WM_COMMAND, IDCANCEL, 0);
          }
        },
        20000);
    EXPECT_EQ(r, c.result) << c.what << ": " << status;
    if (c.result == IDCANCEL) {
      EXPECT_EQ(status, Str(57354)) << c.what;
      // Without a sign-in nothing may be handed over, not even a partly built block.
      EXPECT_TRUE(host.block.empty()) << c.what;
    } else {
      EXPECT_FALSE(host.block.empty()) << c.what;
      // IdSave 0: the record goes with the sign-in answer.
      EXPECT_FALSE(Exists("SysFiles/Default/launcher.cfg")) << c.what;
    }
    // Refused connections are passed over without a box, whether a later server answers or not.
    EXPECT_TRUE(g_boxes.empty()) << c.what;
  }
}

TEST_F(SignInServerTest, AnUpdateThatDoesNotFinishEndsInTheStatusLine) {
  StartServer();
  Servers({Plain()});
  struct {
    const char* fault;
    std::string status;
  } cases[] = {
      // The finish answer is too short and dropped: the finish timer ends the wait.
      {"upd-short-finish", Str(57381)},
      // The control line is UTF-8; the server sends its text in the system code page.
      {u8"upd-done-error 更新失败", "更新失败"},
  };
  // The first case waits for a timer to run out, which the fast clock shortens about twentyfold.
  FastClock fast;
  for (const auto& c : cases) {
    // One server serves both cases, so the fault of the case before is removed before the next one
    // is set.
    ASSERT_EQ(host_.Control("clear").substr(0, 2), "OK");
    ASSERT_EQ(host_.Control(c.fault).substr(0, 2), "OK") << c.fault;
    ::unlink("launcher.ver");
    TestHost host;
    CTivLoginDlg dlg(nullptr, &host);
    bool pressed = false, signInView = false;
    std::string status;
    INT_PTR r = RunDialog(
        dlg,
        [&](HWND h, ULONGLONG) {
          if (!pressed) {
            ::SetDlgItemText(h, 1001, "tester");
            ::SetDlgItemText(h, 1002, kPassword);
            PressOK(h);
            pressed = true;
          } else if (dlg.IsIdle()) {
            status = LPCSTR(dlg.GetStatusText());
            signInView = !dlg.IsProgressView();
            ::PostMessage(h, WM_COMMAND, IDCANCEL, 0);
          }
        },
        120000);
    EXPECT_EQ(r, IDCANCEL) << c.fault;
    EXPECT_EQ(status, c.status) << c.fault;
    // After the failure the user has to be able to try again, so the dialog must have gone back
    // from the progress view to the fields.
    EXPECT_TRUE(signInView) << c.fault;
    EXPECT_TRUE(host.resultId.IsEmpty()) << c.fault;
    EXPECT_TRUE(g_boxes.empty()) << c.fault;
  }
}

// Stops the update from the keyboard as soon as the progress shows.
class EscapeOnProgressDlg : public CTivLoginDlg {
 public:
  using CTivLoginDlg::CTivLoginDlg;
  // Makes Escape go out once, however often the progress view is shown, and tells the test
  // afterwards that the update was reached at all.
  bool shown = false;
  void ShowProgressView() override {
    CTivLoginDlg::ShowProgressView();
    // Posted after the base class has switched the view, so the key is handled from the dialog's
    // loop with the update already under way.
    if (!shown) ::PostMessage(GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0);
    shown = true;
  }
};

TEST_F(SignInServerTest, EscapeDuringTheUpdateStopsItAndRemovesThePartialFile) {
  // Large enough that the transfer is still running when Escape arrives. It replaces the small
  // file from SetUp before the server starts.
  WriteFile(server_ + "/files/a.txt", launchertest::Noise(400000, 5));
  StartServer();
  Servers({Plain()});
  // An earlier version of the file, which has to survive the stopped update.
  WriteFile("a.txt", "old");
  TestHost host;
  EscapeOnProgressDlg dlg(nullptr, &host);
  bool pressed = false;
  INT_PTR r = RunDialog(
      dlg,
      [&](HWND h, ULONGLONG) {
        // After OK the script does nothing more, so the end of the dialog comes from the Escape
        // key.
        if (pressed) return;
        ::SetDlgItemText(h, 1001, "tester");
        ::SetDlgItemText(h, 1002, kPassword);
        PressOK(h);
        pressed = true;
      },
      20000);
  EXPECT_TRUE(dlg.shown);
  EXPECT_EQ(r, IDCANCEL);
  // The new content may not touch the old file until the transfer is complete.
  EXPECT_EQ(ReadFile("a.txt"), "old");
  // The stopped transfer must not leave its working files behind, which would carry one of these
  // two endings in their names.
  for (const std::string& n : launchertest::List(program_)) {
    EXPECT_EQ(n.find(".dn"), std::string::npos) << n;
    EXPECT_EQ(n.find(".part"), std::string::npos) << n;
  }
  EXPECT_TRUE(host.resultId.IsEmpty());
  ExpectOutsideUntouched();
}

#endif  // LAUNCHER_HAVE_HOSTSIM

}  // namespace
