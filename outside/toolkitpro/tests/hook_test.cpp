// The hook manager: the newest hook sees a message first, a hook can take it or let the
// window answer first, removing hooks in any order restores the window, and a destroyed
// window or hook object leaves no entry behind.
#include <string>

#include "protest.h"

namespace {

using namespace protest;

constexpr UINT kProbe = WM_APP + 40;

class Window : public CWnd {
 public:
  Window() { CreateEx(0, AfxRegisterWndClass(0), "w", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr); }
  ~Window() override {
    if (::IsWindow(m_hWnd)) DestroyWindow();
  }
  std::string log;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kProbe) {
      log += "window;";
      return 10;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class Hook : public CXTPHookManagerHookAble {
 public:
  Hook(std::string* log, const char* name, bool take, bool addToDefault = false)
      : log_(log), name_(name), take_(take), addToDefault_(addToDefault) {}
  int OnHookMessage(HWND, UINT nMessage, WPARAM&, LPARAM&, LRESULT& lResult) override {
    if (nMessage == WM_NCDESTROY) ++ncdestroys;
    if (nMessage != kProbe) return FALSE;
    *log_ += name_ + ";";
    if (addToDefault_) {
      lResult = XTPHookManager()->Default() + 1;
      return TRUE;
    }
    if (take_) lResult = 99;
    return take_;
  }
  int ncdestroys = 0;

 private:
  std::string* log_;
  std::string name_;
  bool take_;
  bool addToDefault_;
};

class HookTest : public ProTest {};

TEST_F(HookTest, NewestFirstAndTakenMessagesStop) {
  Window w;
  WNDPROC own = reinterpret_cast<WNDPROC>(::GetWindowLongPtr(w.GetSafeHwnd(), GWLP_WNDPROC));
  Hook older(&w.log, "older", false), newer(&w.log, "newer", false);
  XTPHookManager()->SetHook(w.GetSafeHwnd(), &older);
  XTPHookManager()->SetHook(w.GetSafeHwnd(), &newer);
  EXPECT_EQ(XTPHookManager()->GetHookCount(w.GetSafeHwnd()), 2);
  EXPECT_EQ(w.SendMessage(kProbe), 10);
  EXPECT_EQ(w.log, "newer;older;window;");

  Hook taker(&w.log, "taker", true);
  XTPHookManager()->SetHook(w.GetSafeHwnd(), &taker);
  w.log.clear();
  EXPECT_EQ(w.SendMessage(kProbe), 99);
  EXPECT_EQ(w.log, "taker;");
  XTPHookManager()->RemoveHook(w.GetSafeHwnd(), &taker);

  // Removing the older one keeps the newer working; removing both restores the window.
  XTPHookManager()->RemoveHook(w.GetSafeHwnd(), &older);
  w.log.clear();
  w.SendMessage(kProbe);
  EXPECT_EQ(w.log, "newer;window;");
  XTPHookManager()->RemoveHook(w.GetSafeHwnd(), &newer);
  EXPECT_EQ(reinterpret_cast<WNDPROC>(::GetWindowLongPtr(w.GetSafeHwnd(), GWLP_WNDPROC)), own);
  EXPECT_EQ(XTPHookManager()->GetHookCount(w.GetSafeHwnd()), 0);
}

TEST_F(HookTest, DefaultGivesTheWindowsAnswerFirst) {
  Window w;
  Hook adder(&w.log, "adder", false, true);
  XTPHookManager()->SetHook(w.GetSafeHwnd(), &adder);
  EXPECT_EQ(w.SendMessage(kProbe), 11);
  EXPECT_EQ(w.log, "adder;window;");
  XTPHookManager()->RemoveAll(&adder);
}

TEST_F(HookTest, DestroyedWindowsAndHooksLeaveNoEntry) {
  std::string log;
  Hook watcher(&log, "watcher", false);
  HWND h;
  {
    Window w;
    h = w.GetSafeHwnd();
    XTPHookManager()->SetHook(h, &watcher);
  }
  EXPECT_EQ(watcher.ncdestroys, 1) << "the hook sees the window's last message";
  EXPECT_EQ(XTPHookManager()->GetHookCount(h), 0);
  Window w2;
  {
    Hook gone(&w2.log, "gone", true);
    XTPHookManager()->SetHook(w2.GetSafeHwnd(), &gone);
  }
  EXPECT_EQ(w2.SendMessage(kProbe), 10) << "a deleted hook unhooked itself";
}

}  // namespace
