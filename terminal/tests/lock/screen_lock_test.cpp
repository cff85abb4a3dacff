// The screen lock and the accelerator keys: lock and unlock with the log-in password,
// every way of bringing the locked frame back refused, windows and notices held back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "basekit/passwordstore.h"
#include "bars/settings/pages/accel_keys.h"
#include "core/lock/screen_lock.h"
#include "support/mainframe_fixture.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"

namespace {

// A name returned by AccelKeyName means the key may carry an accelerator, and an empty one means
// it is refused. The rule depends on the modifier: F4 and C are refused with Ctrl but allowed with
// Shift, while the numeric keypad is refused with both.
TEST(LockAccelKeys, NamesAndRefusedKeys) {
  struct Case {
    UINT vk;
    // FALSE stands for Shift, not for a key pressed alone.
    BOOL bCtrl;
    const char* name;  // "" = not an accelerator
  } const cases[] = {
      {VK_F1, TRUE, "F1"},   {VK_F12, TRUE, "F12"}, {VK_F4, TRUE, ""},    {VK_F4, FALSE, "F4"},
      {'C', TRUE, ""},       {'C', FALSE, "C"},     {'V', TRUE, ""},      {'L', TRUE, ""},
      {'Q', TRUE, "Q"},      {'0', TRUE, "0"},      {'9', FALSE, "9"},    {VK_NUMPAD1, TRUE, ""},
      {VK_NUMPAD1, FALSE, ""}, {VK_ESCAPE, TRUE, ""}, {VK_RETURN, FALSE, ""},
  };
  for (const Case& c : cases)
    EXPECT_STREQ(lockkeys::AccelKeyName(c.vk, c.bCtrl), c.name) << "key " << c.vk << (c.bCtrl ? " ctrl" : " shift");

  // The two checks take names and compare them exactly, so "f1" and "c" fail for their lower case.
  // The empty name has to fail as well, because that is what AccelKeyName gives for a refused key.
  for (const char* bad : {"f1", "AB", "c", "", "TAB"}) {
    EXPECT_FALSE(IsCtrlAccelKeyAllowed(bad)) << bad;
    EXPECT_FALSE(IsShiftAccelKeyAllowed(bad)) << bad;
  }
  // The screen number is the text between the first two bars, with its spaces trimmed. An empty
  // field and a null line both give an empty text, so the caller gets a usable string either way.
  EXPECT_STREQ(lockkeys::AccelScreenField("x| 1234 |y"), "1234");
  EXPECT_STREQ(lockkeys::AccelScreenField("x||y"), "");
  EXPECT_STREQ(lockkeys::AccelScreenField(nullptr), "");
}

class LockFrame : public termtest::NoGreeksFrame {
 public:
  // Counts arrivals of WM_APP + 77 at the window procedure, so it stays 0 for as long as the
  // notice is held back.
  int nHeld = 0;
  // Empty until a test names a file.
  CString accelFile;
  CString GetAccelFilePath() const override { return accelFile; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Counted before the base class sees the message, which is then passed on unchanged.
    if (message == WM_APP + 77) ++nHeld;
    return NoGreeksFrame::WindowProc(message, wParam, lParam);
  }
};

// Drives the modal unlock dialog from a thread timer: one wrong password (whose box is
// closed), then the right one with spaces around it.
struct UnlockScript {
  // Kept so that the search for message boxes can leave the main frame out.
  HWND hFrame = nullptr;
  // The next move of the script; it advances only on a tick that finds the lock dialog with no box
  // over it.
  int step = 0;
  std::string wrongAfter;  // the edit's text after the wrong try
  bool sawStopBox = false;
};
// A timer procedure gets no pointer of the caller's, so the running script is reached through this
// global. It is null outside the unlock, and UnlockTick checks that before FindOtherDialog reads
// through it.
UnlockScript* g_script = nullptr;

// Found by its title alone, so a change of the dialog's caption must be made here too.
HWND FindLockDialog() { return ::FindWindow(nullptr, "界面锁定中"); }

// Looks for a visible standard dialog (class "#32770") that is neither the lock dialog nor the
// frame. The handle behind lParam must start as null, as it is written only on a match.
BOOL CALLBACK FindOtherDialog(HWND hWnd, LPARAM lParam) {
  auto* pOut = reinterpret_cast<HWND*>(lParam);
  char cls[64] = {};
  ::GetClassName(hWnd, cls, sizeof(cls));
  if (hWnd != FindLockDialog() && hWnd != g_script->hFrame && ::IsWindowVisible(hWnd) && std::strcmp(cls, "#32770") == 0) {
    *pOut = hWnd;
    // FALSE ends the enumeration at the first match.
    return FALSE;
  }
  return TRUE;
}

// Runs inside the modal dialog's own message loop and makes at most one move per tick. Buttons are
// pressed with posted messages, so this procedure returns before a dialog begins to close.
void CALLBACK UnlockTick(HWND, UINT, UINT_PTR, DWORD) {
  HWND hDlg = FindLockDialog();
  // The dialog may not be up yet; the step is left as it is and the next tick tries again.
  if (hDlg == nullptr || g_script == nullptr) return;
  HWND hBox = nullptr;
  ::EnumThreadWindows(::GetCurrentThreadId(), FindOtherDialog, reinterpret_cast<LPARAM>(&hBox));
  // An open box is closed before the script goes on, so the right password is not entered until
  // the box about the wrong one has gone.
  if (hBox != nullptr) {
    g_script->sawStopBox = true;
    ::PostMessage(hBox, WM_COMMAND, IDOK, 0);
    return;
  }
  switch (g_script->step++) {
    case 0:
      ::SetDlgItemText(hDlg, 10313, "wrong");
      // The dialog as people see it, when a picture folder is named.
      if (const char* dir = std::getenv("TERMINAL_SCREENSHOT_DIR")) {
        std::filesystem::create_directories(std::string(dir) + "/lock");
        EXPECT_TRUE(platform::test::CaptureWindowToPng(hDlg, std::string(dir) + "/lock/screen_lock_dialog.png")) << ::IsWindowVisible(hDlg);
      }
      ::PostMessage(hDlg, WM_COMMAND, IDOK, 0);
      break;
    case 1: {
      char text[64] = {};
      ::GetDlgItemText(hDlg, 10313, text, sizeof(text));
      // Read before the right password is set, otherwise it would show that text instead of what
      // the failed try left.
      g_script->wrongAfter = text;
      ::SetDlgItemText(hDlg, 10313, "  s3cret ");
      ::PostMessage(hDlg, WM_COMMAND, IDOK, 0);
      break;
    }
    // Further ticks while the dialog closes enter nothing.
    default:
      break;
  }
}

class LockScreenTest : public termtest::MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    frame_ = new LockFrame;
    Load(frame_);
    std::strcpy(frame_->m_LoginInfo.szLoginID, "trader01");
    // The password that the unlock dialog has to match; 6 is its length without the terminator.
    passwordstore::Set(passwordstore::kLogIn, "s3cret", 6);
    frame_->InstallHooks();
    frame_->ShowWindow(SW_SHOW);
    platform::test::PumpMessages();
  }
  LockFrame* frame_ = nullptr;
};

TEST_F(LockScreenTest, LockHoldsUntilThePasswordAndRefusesEveryBypass) {
  // Stands for any other window of the process: it has no owner and starts visible, so that its
  // hiding can be observed.
  CWnd popup;
  ASSERT_TRUE(popup.CreateEx(0, AfxRegisterWndClass(0), "notice", WS_POPUP | WS_VISIBLE, CRect(10, 10, 110, 60), nullptr, 0));

  frame_->SendMessage(WM_COMMAND, lockkeys::kCmdLockScreen, 0);
  platform::test::PumpMessages();
  // Asserted, because the attempts below prove nothing on a frame that was not locked.
  ASSERT_TRUE(frame_->IsIconic());
  ASSERT_TRUE(frame_->IsScreenLocked());
  EXPECT_FALSE(popup.IsWindowVisible()) << "a window of the process stayed up under the lock";

  struct Bypass {
    const char* name;
    std::function<void()> run;
  } const bypasses[] = {
      {"command 11292", [&] { frame_->SendMessage(WM_COMMAND, 11292, 0); }},
      {"restore as after a lost connection", [&] { frame_->ShowWindow(SW_RESTORE); }},
      {"maximise", [&] { frame_->ShowWindow(SW_MAXIMIZE); }},
      {"normal show", [&] { frame_->ShowWindow(SW_SHOWNORMAL); }},
      {"pop-up shown while locked", [&] { popup.ShowWindow(SW_SHOW); }},
  };
  // The frame is not locked again between attempts, so each one starts from the state the one
  // before left.
  for (const Bypass& b : bypasses) {
    b.run();
    platform::test::PumpMessages();
    EXPECT_TRUE(frame_->IsIconic()) << b.name;
    EXPECT_TRUE(frame_->IsScreenLocked()) << b.name;
    EXPECT_FALSE(popup.IsWindowVisible()) << b.name;
  }
  // TRUE means the frame has taken the message over; the pump below shows that it does not slip
  // through early.
  EXPECT_TRUE(frame_->QueueWhileLocked(WM_APP + 77, 0, 0)) << "a notice while locked is held";
  int nShown = 0;
  EXPECT_TRUE(frame_->DeferWhileLocked([&nShown] { ++nShown; })) << "a pop-up while locked waits";
  platform::test::PumpMessages();
  EXPECT_EQ(frame_->nHeld, 0);
  EXPECT_EQ(nShown, 0);

  UnlockScript script;
  script.hFrame = frame_->GetSafeHwnd();
  g_script = &script;
  // The timer must be set first, as the SendMessage below does not return until the modal dialog
  // has ended. Without a window the id passed in is ignored, so the returned one is needed to stop
  // it.
  UINT_PTR timer = ::SetTimer(nullptr, 0, 30, UnlockTick);
  frame_->SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
  ::KillTimer(nullptr, timer);
  // A tick already queued can still arrive after KillTimer; it finds null here and not a script
  // that has gone out of scope.
  g_script = nullptr;
  platform::test::PumpMessages();

  EXPECT_TRUE(script.sawStopBox) << "a wrong password is told";
  EXPECT_EQ(script.wrongAfter, "") << "the wrong password is emptied";
  EXPECT_FALSE(frame_->IsScreenLocked());
  EXPECT_FALSE(frame_->IsIconic());
  EXPECT_TRUE(popup.IsWindowVisible()) << "hidden windows come back at unlock";
  EXPECT_EQ(frame_->nHeld, 1) << "the held notice is delivered once at unlock";
  EXPECT_EQ(nShown, 1) << "the waiting pop-up shows once at unlock";
  // FALSE leaves the work to the caller: the function is not run either, so nShown stays at 1.
  EXPECT_FALSE(frame_->QueueWhileLocked(WM_APP + 77, 0, 0));
  EXPECT_FALSE(frame_->DeferWhileLocked([&nShown] { ++nShown; }));
  EXPECT_EQ(nShown, 1) << "unlocked, the caller shows it itself";
  popup.DestroyWindow();
}

TEST_F(LockScreenTest, IdleRuleAndDeferredLock) {
  // Any delay other than 0 would do here; 0 is tried separately below.
  frame_->m_SetupInfo.SecTime = 1;
  struct Case {
    UINT msg;
    int running;  // expected flag after the message, starting from a running timer
  } const cases[] = {
      {WM_MOUSEMOVE, 1}, {WM_KEYDOWN, 0}, {WM_KEYUP, 0}, {WM_LBUTTONDOWN, 0},
      {WM_RBUTTONDBLCLK, 0}, {WM_MBUTTONDOWN, 1}, {WM_PAINT, 1},
  };
  for (const Case& c : cases) {
    // A message that is no input starts the wait, so each case begins with the flag at 1 whatever
    // the case before did.
    MSG start{frame_->GetSafeHwnd(), WM_NULL, 0, 0};
    frame_->PreTranslateMessage(&start);
    ASSERT_EQ(frame_->m_bIdleTimerRunning, 1);
    MSG m{frame_->GetSafeHwnd(), c.msg, 0, 0};
    frame_->PreTranslateMessage(&m);
    EXPECT_EQ(frame_->m_bIdleTimerRunning, c.running) << "message " << c.msg;
  }
  frame_->m_SetupInfo.SecTime = 0;
  // The last case left the flag at 1. The key press brings it to 0, and the neutral message that
  // started the wait before must now leave it there.
  MSG key{frame_->GetSafeHwnd(), WM_KEYDOWN, 'Q', 0};
  frame_->PreTranslateMessage(&key);
  MSG other{frame_->GetSafeHwnd(), WM_NULL, 0, 0};
  frame_->PreTranslateMessage(&other);
  EXPECT_EQ(frame_->m_bIdleTimerRunning, 0) << "a delay of 0 never starts the wait";

  // A lock due during a modal state is kept and runs at the first message afterwards.
  frame_->m_nDeferredLock = 1;
  frame_->PreTranslateMessage(&other);
  platform::test::PumpMessages();
  EXPECT_TRUE(frame_->IsScreenLocked());
  EXPECT_TRUE(frame_->IsIconic());
  // Cleared once used, so that the same request does not lock the frame again after an unlock.
  EXPECT_EQ(frame_->m_nDeferredLock, 0);
}

// Ctrl and Shift keys open the screens of the accelerator file, refused keys never do.
TEST_F(LockScreenTest, AcceleratorKeysFromTheSettingsFile) {
  // Ctrl+C and Ctrl+F4 stand in the file on purpose: they must stay unhandled although a screen is
  // named for them. W has a line without a screen number, and E has no line at all.
  folder_->Write("AccelFile.ini",
                 "[Accel_Ctrl]\nC=copy|1001|\nQ=quote|1002|\nW=empty||\nF4=close|1003|\n"
                 "[Accel_Shift]\nC=chart|1004|\nF4=list|1005|\n");
  frame_->accelFile = folder_->File("AccelFile.ini").c_str();
  frame_->m_SetupInfo.Check_Accel = 1;
  struct Case {
    bool ctrl, shift;
    UINT vk;
    // The value of Check_Accel for the case; with 0 even the valid Ctrl+Q is left alone.
    int check;
    // What PreTranslateMessage answers: TRUE when the key was used up as an accelerator. Ctrl and
    // Shift together give FALSE, although Shift+C alone is handled.
    BOOL handled;
  } const cases[] = {
      {true, false, 'Q', 1, TRUE},     {true, false, 'C', 1, FALSE},  {false, true, 'C', 1, TRUE},
      {true, false, 'W', 1, FALSE},    {true, false, VK_F4, 1, FALSE}, {false, true, VK_F4, 1, TRUE},
      {true, true, 'C', 1, FALSE},     {true, false, 'Q', 0, FALSE},  {false, false, 'Q', 1, FALSE},
      {true, false, 'E', 1, FALSE},
  };
  for (const Case& c : cases) {
    frame_->m_SetupInfo.Check_Accel = c.check;
    // A key message does not say which modifiers are down, so they are put into the keyboard
    // state. They are released after the check, or the next case would run with them still held.
    if (c.ctrl) platform::test::InjectKey(VK_CONTROL, true);
    if (c.shift) platform::test::InjectKey(VK_SHIFT, true);
    MSG m{frame_->GetSafeHwnd(), WM_KEYDOWN, c.vk, 0};
    EXPECT_EQ(frame_->PreTranslateMessage(&m), c.handled) << (c.ctrl ? "ctrl " : "") << (c.shift ? "shift " : "") << c.vk;
    if (c.ctrl) platform::test::InjectKey(VK_CONTROL, false);
    if (c.shift) platform::test::InjectKey(VK_SHIFT, false);
    platform::test::PumpMessages();
  }
}

}  // namespace
