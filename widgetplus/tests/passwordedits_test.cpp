// Password edits with and without a keyboard-protection launcher.
#include <cstring>
#include <string>

#include "mainframe_fixture.h"

namespace {

// A stand-in protection library: keeps one protected text.
std::string g_protected;
int g_checkAnswer = 0, g_modeOnCalls = 0;
HWND g_registered = nullptr;
int FakeAutoStart(int, int, int flags) { return flags == 0x10001; }
int FakeCheck() { return g_checkAnswer; }
int FakeModeOn() { return ++g_modeOnCalls; }
int FakeAdd(HWND edit, HWND) { return (g_registered = edit) != nullptr; }
int FakeGet(HWND, char* buf, int size) {
  std::strncpy(buf, g_protected.c_str(), (size_t)size);
  return 1;
}
int FakeSet(HWND, const char* text, int len) {
  g_protected.assign(text, (size_t)len);
  return 1;
}

class PasswordTest : public wptest::WpTest {
 protected:
  void TearDown() override {
    SetKDefenseLauncherForEdit(nullptr);
    WpTest::TearDown();
  }
};

TEST_F(PasswordTest, WithoutLibraryEditsUseTheirWindowText) {
  CKDefenseLancher launcher;  // the library is not in the program folder
  EXPECT_EQ(launcher.m_hModule, nullptr);
  EXPECT_FALSE(launcher.Init(false));
  EXPECT_FALSE(launcher.kdfAutoStart());
  EXPECT_TRUE(CKDefenseLancher::LibraryPath().Right(12) == "\\kdfapi2.dll" ||
              CKDefenseLancher::LibraryPath().Right(12) == "/kdfapi2.dll");

  CPassWordEditExt e;
  ASSERT_TRUE(e.CreateEditWnd(0, WS_CHILD | WS_VISIBLE | ES_PASSWORD, CRect(10, 10, 150, 30), Host(), 5, nullptr));
  e.SetWindowText("abcdefghijkl");
  char buf[16];
  std::memset(buf, 'x', sizeof(buf));
  EXPECT_EQ(e.GetWindowText(buf, 8), 7);
  EXPECT_EQ(std::string(buf), "abcdefg");
  EXPECT_EQ(buf[7], 0);
  CString s;
  e.GetWindowText(s);
  EXPECT_EQ(s, "abcdefghijkl");
}

TEST_F(PasswordTest, LauncherTakesOverTextAndStartsProtection) {
  CKDefenseLancher launcher;
  launcher.m_pfnAutoStart = FakeAutoStart;
  launcher.m_pfnProtectModeCheck = FakeCheck;
  launcher.m_pfnProtectModeOn = FakeModeOn;
  launcher.m_pfnAddEditCtrl = FakeAdd;
  launcher.m_pfnGetPassword = FakeGet;
  launcher.m_pfnSetPassword = FakeSet;

  g_checkAnswer = 1;
  g_modeOnCalls = 0;
  EXPECT_TRUE(launcher.kdfAutoStart());
  EXPECT_EQ(g_modeOnCalls, 0);
  g_checkAnswer = 0;
  EXPECT_TRUE(launcher.kdfAutoStart());
  EXPECT_EQ(g_modeOnCalls, 1);

  SetKDefenseLauncherForEdit(&launcher);
  CPassWordEditExt e;
  ASSERT_TRUE(e.CreateEditWnd(0, WS_CHILD | WS_VISIBLE | ES_PASSWORD, CRect(10, 10, 150, 30), Host(), 5, nullptr));
  EXPECT_EQ(g_registered, e.GetSafeHwnd());
  e.SetWindowText("secret12");
  EXPECT_EQ(g_protected, "secret12");
  EXPECT_EQ(::GetWindowTextLength(e.GetSafeHwnd()), 0) << "the window never holds the text";
  CString s;
  e.GetWindowText(s);
  EXPECT_EQ(s, "secret12");
  EXPECT_EQ(e.GetWindowTextLength(), 8);
  launcher.m_hModule = nullptr;
}

TEST_F(PasswordTest, SerialEditTypesUpperCase) {
  CVCOTPSerialEdit e;
  ASSERT_TRUE(e.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 40, 150, 62), Host(), 6));
  Type(&e, "ab1");
  CString s;
  e.GetWindowText(s);
  EXPECT_EQ(s, "AB1");
}

}  // namespace
