// The hook chain and the password edit.
#include <cstring>
#include <string>
#include <vector>

#include "programfolder.h"

namespace {

using namespace wltest;

std::vector<std::string>* g_trace = nullptr;

// A hook that records the messages it sees under a name.
class NamedHook : public CSubclassWnd {
 public:
  explicit NamedHook(const char* name) : name_(name) {}
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == WM_USER + 7 && g_trace) g_trace->push_back(name_);
    return CSubclassWnd::WindowProc(msg, wParam, lParam);
  }

 private:
  std::string name_;
};

LRESULT CALLBACK TargetProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_USER + 7) {
    if (g_trace) g_trace->push_back("window");
    return 42;
  }
  return ::DefWindowProc(hWnd, msg, wParam, lParam);
}

int ConsumeSeven(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_USER + 7 ? 1 : 0; }

class HookChain : public LegacyTest {
 protected:
  void SetUp() override {
    LegacyTest::SetUp();
    WNDCLASSA wc{};
    wc.lpfnWndProc = TargetProc;
    wc.hInstance = AfxGetInstanceHandle();
    wc.lpszClassName = "LgHookTarget";
    AfxRegisterClass(&wc);
    hwnd = ::CreateWindowExA(0, "LgHookTarget", "", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    g_trace = &trace;
  }
  void TearDown() override {
    if (::IsWindow(hwnd)) ::DestroyWindow(hwnd);
    g_trace = nullptr;
    LegacyTest::TearDown();
  }
  HWND hwnd = nullptr;
  std::vector<std::string> trace;
};

TEST_F(HookChain, NewerHookFirstAndRemovalInAnyOrder) {
  NamedHook older("older"), newer("newer");
  older.HookWindow(hwnd);
  newer.HookWindow(hwnd);
  EXPECT_EQ(::SendMessage(hwnd, WM_USER + 7, 0, 0), 42);
  EXPECT_EQ(trace, (std::vector<std::string>{"newer", "older", "window"}));

  trace.clear();
  older.HookWindow((HWND) nullptr);
  EXPECT_FALSE(older.IsHooked());
  EXPECT_EQ(::SendMessage(hwnd, WM_USER + 7, 0, 0), 42);
  EXPECT_EQ(trace, (std::vector<std::string>{"newer", "window"}));

  newer.HookWindow((HWND) nullptr);
  EXPECT_EQ((WNDPROC)::GetWindowLongPtr(hwnd, GWLP_WNDPROC), &TargetProc);
  EXPECT_EQ(CSubclassWndMap::GetHookMap().Lookup(hwnd), nullptr);
}

TEST_F(HookChain, CallbackReturningOneConsumesTheMessage) {
  NamedHook older("older"), newer("newer");
  older.HookWindow(hwnd);
  newer.HookWindow(hwnd);
  newer.SetUserMsgRcvProc(&ConsumeSeven);
  EXPECT_EQ(::SendMessage(hwnd, WM_USER + 7, 0, 0), 1);
  EXPECT_EQ(trace, (std::vector<std::string>{"newer"}));
  // Other messages pass the callback.
  EXPECT_EQ(::SendMessage(hwnd, WM_USER + 8, 0, 0), 0);
}

TEST_F(HookChain, DestroyedWindowUnhooksEverything) {
  auto* a = new NamedHook("a");
  NamedHook b("b");
  a->HookWindow(hwnd);
  b.HookWindow(CWnd::FromHandle(hwnd));
  ::DestroyWindow(hwnd);
  EXPECT_FALSE(a->IsHooked());
  EXPECT_FALSE(b.IsHooked());
  EXPECT_EQ(CSubclassWndMap::GetHookMap().Lookup(hwnd), nullptr);
  delete a;  // no second unhook
}

// ---- Password edit ---------------------------------------------------------------------

struct FakeProtection {
  static inline std::vector<HWND> added;
  static inline std::string secret;
  static void Add(HWND h, HWND) { added.push_back(h); }
  static void Del(HWND) {}
  static int Get(HWND, char* buffer, int size) {
    std::strncpy(buffer, secret.c_str(), (size_t)size);
    return (int)secret.size();
  }
  static void Set(HWND, const char* text, int n) { secret.assign(text, (size_t)n); }
};

class PasswordEdit : public LegacyTest {
 protected:
  void TearDown() override {
    SetKDefenseLauncherForEdit(nullptr);
    LegacyTest::TearDown();
  }
};

TEST_F(PasswordEdit, StringReadReturnsFirst99Characters) {
  const std::string text(150, 'k');
  Host host;
  // Unregistered: through the window.
  CPasswordEdit plain;
  ASSERT_TRUE(plain.CreateEditWnd(0, WS_CHILD | WS_VISIBLE | ES_PASSWORD | ES_AUTOHSCROLL, CRect(5, 5, 200, 25), &host, 100));
  EXPECT_FALSE(plain.IsRegistered());
  plain.SetWindowTextA(text.c_str());
  CString got;
  plain.GetWindowTextA(got);
  EXPECT_EQ(std::string(got), text.substr(0, 99));
  EXPECT_EQ(plain.GetWindowTextLengthA(), 99);
  char one[1] = {'x'};
  EXPECT_EQ(plain.GetWindowTextA(one, 1), 0);
  EXPECT_EQ(one[0], 0);

  // Registered: through the protection library.
  CKDefenseLancher launcher;
  launcher.m_pfnAddEditCtrl = &FakeProtection::Add;
  launcher.m_pfnDelEditCtrl = &FakeProtection::Del;
  launcher.m_pfnGetPassword = &FakeProtection::Get;
  launcher.m_pfnSetPassword = &FakeProtection::Set;
  SetKDefenseLauncherForEdit(&launcher);
  CPasswordEdit guarded;
  ASSERT_TRUE(guarded.CreateEditWnd(0, WS_CHILD | WS_VISIBLE | ES_PASSWORD, CRect(5, 30, 200, 50), &host, 101));
  EXPECT_TRUE(guarded.IsRegistered());
  guarded.SetWindowTextA(text.c_str());
  EXPECT_EQ(FakeProtection::secret, text);
  EXPECT_EQ(TextOf(&guarded), CString(""));  // the window never holds it
  guarded.GetWindowTextA(got);
  EXPECT_EQ(std::string(got), text.substr(0, 99));
}

TEST_F(PasswordEdit, RegistersOnlyPasswordEditsCreatedAfterTheLauncher) {
  Host host;
  CPasswordEdit early;
  ASSERT_TRUE(early.CreateEditWnd(0, WS_CHILD | ES_PASSWORD, CRect(0, 0, 80, 20), &host, 100));
  CKDefenseLancher launcher;
  launcher.m_pfnAddEditCtrl = &FakeProtection::Add;
  SetKDefenseLauncherForEdit(&launcher);
  FakeProtection::added.clear();
  CPasswordEdit plainStyle, late;
  ASSERT_TRUE(plainStyle.CreateEditWnd(0, WS_CHILD, CRect(0, 30, 80, 50), &host, 101));
  ASSERT_TRUE(late.CreateEditWnd(0, WS_CHILD | ES_PASSWORD, CRect(0, 60, 80, 80), &host, 102));
  EXPECT_FALSE(early.IsRegistered());
  EXPECT_FALSE(plainStyle.IsRegistered());
  EXPECT_TRUE(late.IsRegistered());
  EXPECT_EQ(FakeProtection::added, std::vector<HWND>{late.m_hWnd});
}

}  // namespace
