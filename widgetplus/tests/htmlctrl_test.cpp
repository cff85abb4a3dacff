// The HTML control: form decoding, screens opened only from notice pages and only for
// screens the menu holds, "app:" commands, the placeholder swap and the browser's end.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "mainframe_fixture.h"
#include "dialogbundle.h"
#include "widgetplus/notices.h"

namespace {

using wptest::WpTest;

// Records what the control posts to its parent.
class CNoticeHost : public CWnd {
 public:
  std::vector<WPARAM> screens;
  int postedDestroys = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIV_HTML_OPEN_SCREEN) {
      // wParam carries the screen number; the tests compare it with the number in the link or
      // form.
      screens.push_back(wParam);
      return 0;
    }
    if (message == WM_DESTROY && !::InSendMessage() && wParam == 0 && lParam == 0 && !destroying_) {
      ++postedDestroys;  // the posted notice, not the window's own end
      return 0;
    }
    if (message == WM_NCDESTROY) destroying_ = true;
    return CWnd::WindowProc(message, wParam, lParam);
  }
  bool destroying_ = false;
};

class CRecordingHtml : public CHtmlCtrl {
 public:
  std::vector<CString> commands;
  // Receives what follows the "app:" prefix, with the prefix removed.
  void OnAppCmd(LPCSTR lpszWhere) override { commands.emplace_back(lpszWhere); }
};

// The check is a plain function pointer and cannot carry the fixture, so the set is reached
// through this global. It is valid between SetUp and TearDown; when null, TestScreens refuses each
// number.
const std::set<int>* g_allowed = nullptr;
BOOL TestScreens(int n) { return g_allowed && g_allowed->count(n) ? TRUE : FALSE; }

class HtmlCtrlTest : public WpTest {
 protected:
  void SetUp() override {
    WpTest::SetUp();
    // A writable array and not a literal, because mkdtemp replaces the X characters in place.
    char tmpl[] = "/tmp/wt_html-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    std::filesystem::create_directories(dir_ + "/notice");
    std::filesystem::create_directories(dir_ + "/other");
    g_allowed = &allowed_;
    // Static state of CHtmlCtrl that would outlast the test; TearDown sets it back to null, which
    // means the default check.
    CHtmlCtrl::SetScreenCheck(&TestScreens);
    host_.CreateEx(0, AfxRegisterWndClass(0, nullptr, (HBRUSH)::GetStockObject(WHITE_BRUSH)), "notice",
                   WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 60, 60, 420, 260, nullptr, nullptr);
    ASSERT_TRUE(html_.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 420, 260), &host_, 6543));
    // A folder path without scheme or closing slash; pages are later compared with it as file
    // URLs.
    html_.SetNoticeSource((dir_ + "/notice").c_str());
  }
  void TearDown() override {
    if (::IsWindow(host_.GetSafeHwnd())) host_.DestroyWindow();
    // Lets messages left by the destruction run while the check, the set and the folder still
    // exist.
    Pump();
    CHtmlCtrl::SetScreenCheck(nullptr);
    g_allowed = nullptr;
    std::filesystem::remove_all(dir_);
    WpTest::TearDown();
  }
  // The temporary stream closes at the end of its statement, so the file is complete before the
  // path is used. The folder in name must exist; SetUp makes "notice" and "other".
  std::string Write(const std::string& name, const std::string& text) {
    std::string path = dir_ + "/" + name;
    std::ofstream(path) << text;
    return path;
  }
  // Sends form as post data to a page that no test writes, since the posted text is what matters
  // here. The length leaves out the closing zero. The caller's text must stay valid until Pump
  // returns.
  void Post(const char* form) {
    html_.Navigate((dir_ + "/notice/target.html").c_str(), 0, nullptr, nullptr, (void*)form, (DWORD)strlen(form));
    Pump();
  }
  // Coordinates are relative to the browser window, so they match positions on the page.
  void ClickClient(int x, int y) {
    CPoint pt(x, y);
    html_.m_wndBrowser.ClientToScreen(&pt);
    platform::test::InjectClick(platform::test::Button::Left, pt.x, pt.y);
    Pump();
  }

  std::string dir_;
  // 7110 appears here so that a refused post of it can be blamed on the page or the form text, not
  // on the number. 5 and 9999 are left out on purpose.
  std::set<int> allowed_{7110, 12, 1101};
  CNoticeHost host_;
  CRecordingHtml html_;
};

// Without margin and with three blocks of 40 pixels each, the links lie at y 0, 40 and 80. Clicks
// at y 20, 60 and 100 hit them in the middle, so a change to these heights must be carried over to
// the clicks.
const char kPage[] =
    "<html><head><meta charset=\"utf-8\"><title>notice</title></head>"
    "<body style=\"margin:0;font-family:sans-serif\">"
    "<a href=\"open.html?nScreenNumber=1101\" style=\"display:block;height:40px;background:#3060c0;color:#fff\">"
    "Watch list viewer (1101)</a>"
    "<a href=\"open.html?nScreenNumber=9999\" style=\"display:block;height:40px;background:#c03030;color:#fff\">"
    "Not a screen (9999)</a>"
    "<a href=\"app:refresh\" style=\"display:block;height:40px;background:#30a040;color:#fff\">Refresh</a>"
    "<p>Notices from the broker.</p></body></html>";

// Text is decoded in one pass: "%2B" becomes a plus that is not turned into a space afterwards,
// while a literal plus is. An incomplete or invalid escape stays as it is and costs no characters.
TEST(HtmlCtrlDecode, FormText) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"a%20b+c", "a b c"},
      {"%41%62", "Ab"},
      {"nScreenNumber%3D7110", "nScreenNumber=7110"},
      {"100%", "100%"},      // nothing after '%'
      {"%4", "%4"},          // one character only
      {"%zz1", "%zz1"},      // not hex
      {"%4g", "%4g"},        // second not hex
      {"%%41", "%A"},        // the first '%' stays, the second decodes
      {"+%2B+", " + "},
  };
  for (const Case& c : cases) EXPECT_STREQ((LPCSTR)CHtmlCtrl::DeCodeStr(c.in), c.out) << c.in;
}

TEST_F(HtmlCtrlTest, NoticePagePostsOpenScreenForMenuScreens) {
  html_.Navigate(Write("notice/index.html", kPage).c_str());
  Pump();
  // A number is posted when the first field is nScreenNumber in any letter case, its value
  // consists of digits alone, and the screen check accepts it. "7110x" is not cut down to 7110,
  // and "-12" is refused although 12 is allowed.
  struct Case {
    const char* form;
    std::vector<WPARAM> posted;
  } cases[] = {
      {"nScreenNumber=7110&x=1", {7110}},
      {"NSCREENNUMBER=12", {12}},
      {"nScreenNumber%3D1101", {1101}},  // decoded before it is split
      {"x=1&nScreenNumber=5", {}},       // another first field
      {"nScreenNumber=9999", {}},        // not a screen of the menu
      {"nScreenNumber=abc", {}},
      {"nScreenNumber=7110x", {}},
      {"nScreenNumber=-12", {}},
      {"=7110", {}},
      {"nScreenNumber", {}},
  };
  for (const Case& c : cases) {
    // Removes the previous case's posts, so the comparison sees this case alone.
    host_.screens.clear();
    // Each post starts from the notice page.
    html_.Navigate((dir_ + "/notice/index.html").c_str());
    Pump();
    Post(c.form);
    EXPECT_EQ(host_.screens, c.posted) << c.form;
  }
}

// The page that is showing when the form is sent decides whether a screen may open, so the same
// form that works from the notice folder must do nothing from elsewhere.
TEST_F(HtmlCtrlTest, PagesOutsideTheNoticeSourceOpenNothing) {
  Write("notice/index.html", kPage);
  // A page elsewhere, and one that climbs out of the notice folder by dot segments.
  html_.Navigate(Write("other/page.html", kPage).c_str());
  Pump();
  Post("nScreenNumber=7110");
  EXPECT_TRUE(host_.screens.empty());
  // Dot segments are resolved before the comparison; as plain text this address does begin with
  // the notice folder.
  EXPECT_FALSE(html_.IsNoticePage(("file://" + dir_ + "/notice/../other/page.html").c_str()));
  EXPECT_TRUE(html_.IsNoticePage(("file://" + dir_ + "/notice/index.html").c_str()));
  // Beginning with the same letters is not enough: the folder name has to end where the source
  // ends, so "notice2" is outside.
  EXPECT_FALSE(html_.IsNoticePage(("file://" + dir_ + "/notice2/index.html").c_str()));
  EXPECT_FALSE(html_.IsNoticePage("https://example.invalid/notice/index.html"));

  // No source configured: no page is trusted.
  CHtmlCtrl plain;
  EXPECT_FALSE(plain.IsNoticePage(("file://" + dir_ + "/notice/index.html").c_str()));

  // An address prefix as the source.
  plain.SetNoticeSource("https://Notice.Example.invalid/board/");
  // The host is compared without regard to letter case, and a query after the page name does no
  // harm.
  EXPECT_TRUE(plain.IsNoticePage("https://notice.example.invalid/board/today.html?x=1"));
  EXPECT_FALSE(plain.IsNoticePage("https://notice.example.invalid/board/../admin.html"));
  // The percent-encoded dots count as a dot segment too, so encoding does not get round the
  // resolving.
  EXPECT_FALSE(plain.IsNoticePage("https://notice.example.invalid/board/%2E%2E/admin.html"));
  EXPECT_FALSE(plain.IsNoticePage("https://notice.example.invalid/boardroom.html"));
  // Setting an address as the source does not let local files in.
  EXPECT_FALSE(plain.IsNoticePage(("file://" + dir_ + "/notice/index.html").c_str()));
}

TEST_F(HtmlCtrlTest, LocalLinksOpenAllowedScreensAndAppLinksReachOnAppCmd) {
  html_.Navigate(Write("notice/index.html", kPage).c_str());
  Pump();
  // Asserted, because the clicks below mean nothing unless the page has loaded at this address.
  ASSERT_EQ(html_.GetLocationURL(), CString(("file://" + dir_ + "/notice/index.html").c_str()));
  Shot(&host_, "wt_html_notice");

  ClickClient(20, 20);  // 1101: a screen of the menu
  EXPECT_EQ(host_.screens, std::vector<WPARAM>{1101});
  // The link named no page that exists: the notice stays.
  html_.Navigate((dir_ + "/notice/index.html").c_str());
  Pump();
  // Drops the 1101 from the first click, so an empty list proves that 9999 posted nothing.
  host_.screens.clear();
  ClickClient(20, 60);  // 9999: ignored
  EXPECT_TRUE(host_.screens.empty());

  html_.Navigate((dir_ + "/notice/index.html").c_str());
  Pump();
  ClickClient(20, 100);  // app:refresh
  ASSERT_EQ(html_.commands.size(), 1u);
  EXPECT_STREQ((LPCSTR)html_.commands[0], "refresh");
  // The command link was cancelled as a navigation; the notice is still the current page.
  EXPECT_EQ(html_.GetLocationURL(), CString(("file://" + dir_ + "/notice/index.html").c_str()));

  // The same page from elsewhere: the app: link is cancelled and not handed on.
  html_.commands.clear();
  html_.Navigate(Write("other/index.html", kPage).c_str());
  Pump();
  ClickClient(20, 100);
  EXPECT_TRUE(html_.commands.empty());
  ClickClient(20, 20);
  EXPECT_TRUE(host_.screens.empty());
}

// The prefix is recognised in capitals, but the rest is handed on with its case and its question
// mark: "APP:Reload?all" gives "Reload?all".
TEST_F(HtmlCtrlTest, AppPrefixIsCaseBlindAndCancelsTheNavigation) {
  html_.Navigate(Write("notice/index.html", kPage).c_str());
  Pump();
  // Asked for by the program instead of a click, while a notice page is showing; it takes the same
  // way to OnAppCmd.
  html_.Navigate("APP:Reload?all");
  Pump();
  ASSERT_EQ(html_.commands.size(), 1u);
  EXPECT_STREQ((LPCSTR)html_.commands[0], "Reload?all");
  EXPECT_EQ(html_.GetLocationURL(), CString(("file://" + dir_ + "/notice/index.html").c_str()));
}

TEST_F(HtmlCtrlTest, BrowserWindowEndPostsDestroyToTheParent) {
  ASSERT_TRUE(::IsWindow(html_.m_wndBrowser.GetSafeHwnd()));
  // Ends the inner browser window alone. The parent is told once by a posted WM_DESTROY, which the
  // host counts and swallows, so host and control both remain.
  html_.m_wndBrowser.DestroyWindow();
  Pump();
  EXPECT_EQ(host_.postedDestroys, 1);
  EXPECT_TRUE(::IsWindow(host_.GetSafeHwnd()));
  EXPECT_TRUE(::IsWindow(html_.GetSafeHwnd()));
}

TEST_F(HtmlCtrlTest, DestroyingTheControlKeepsTheObject) {
  // The counterpart: ending the control itself posts nothing to the parent. The C++ object is a
  // member of the fixture, so it must survive its window, with its browser pointer cleared.
  html_.DestroyWindow();
  Pump();
  EXPECT_EQ(html_.GetSafeHwnd(), nullptr);
  EXPECT_EQ(html_.m_pBrowserApp, nullptr);
  EXPECT_EQ(host_.postedDestroys, 0);
}

TEST_F(HtmlCtrlTest, CreateFromStaticTakesThePlaceholdersPlace) {
  wqtest::BundleScope bundle;
  ASSERT_TRUE(bundle.ok());
  CDialog dlg;
  ASSERT_TRUE(dlg.Create(7301, nullptr));
  CWnd* holder = dlg.GetDlgItem(7302);
  ASSERT_NE(holder, nullptr);
  CRect want;
  // Measured before the swap, since the placeholder's window gives way to the control; then
  // converted to the dialog's client coordinates, as is the result below.
  holder->GetWindowRect(&want);
  dlg.ScreenToClient(&want);

  CHtmlCtrl ctrl;
  // No control has this id, so the call fails and leaves ctrl fit for the next attempt.
  EXPECT_FALSE(ctrl.CreateFromStatic(7399, &dlg));
  ASSERT_TRUE(ctrl.CreateFromStatic(7302, &dlg));
  // Looked up again by the same id, which must now lead to the HTML control, so dialog code using
  // the id keeps working.
  CWnd* now = dlg.GetDlgItem(7302);
  ASSERT_NE(now, nullptr);
  EXPECT_EQ(now->GetSafeHwnd(), ctrl.GetSafeHwnd());
  CRect got;
  ctrl.GetWindowRect(&got);
  dlg.ScreenToClient(&got);
  EXPECT_EQ(got, want);
  EXPECT_TRUE(ctrl.GetStyle() & WS_VISIBLE);
  EXPECT_TRUE(ctrl.IsKindOf(RUNTIME_CLASS(CHtmlCtrl)));
  dlg.DestroyWindow();
}

// Keys go to the frames around the control first; the browser takes none of them here.
class CKeyFrame : public CFrameWnd {
 public:
  int taken = 0;
  // Takes F5 and refuses the rest without asking the base class, so the F6 result below does not
  // depend on default frame handling.
  BOOL PreTranslateMessage(MSG* pMsg) override {
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_F5) {
      ++taken;
      return TRUE;
    }
    return FALSE;
  }
};

class HtmlKeysTest : public WpTest {};

TEST_F(HtmlKeysTest, FramesTranslateFirst) {
  auto* frame = new CKeyFrame;  // deletes itself with its window
  ASSERT_TRUE(frame->Create(nullptr, "frame", WS_OVERLAPPEDWINDOW, CRect(20, 20, 320, 220)));
  CHtmlCtrl ctrl;
  ASSERT_TRUE(ctrl.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), frame, 100));
  // Both messages are addressed to the browser window inside the control, where keys arrive while
  // a page has the focus.
  MSG f5{ctrl.m_wndBrowser.GetSafeHwnd(), WM_KEYDOWN, VK_F5, 0, 0, {0, 0}};
  MSG f6{ctrl.m_wndBrowser.GetSafeHwnd(), WM_KEYDOWN, VK_F6, 0, 0, {0, 0}};
  EXPECT_TRUE(ctrl.PreTranslateMessage(&f5));
  EXPECT_EQ(frame->taken, 1);
  EXPECT_FALSE(ctrl.PreTranslateMessage(&f6));
  // ctrl is a local object, so its window is ended before that of the frame, which deletes itself.
  ctrl.DestroyWindow();
  frame->DestroyWindow();
  Pump();
}

// The default check asks the menu table of the symbol master.
TEST(HtmlCtrlMenu, ScreensOfTheMenuTableOnly) {
  // The menu shows level-gated screens only to a logged-in level, as the terminal sets it.
  HMODULE symbols = ::LoadLibrary("symboltable.dll");
  // The table paths are relative to the working directory, and either table will do; without them
  // the test is skipped, not failed.
  if (!symbols || !(std::filesystem::exists("Table/menu_china.tbl") || std::filesystem::exists("Table/menu.tbl")))
    GTEST_SKIP() << "the symbol master or its menu tables are not built";
  // Found by its exported symbol name, so renaming the function or changing its parameters in the
  // library makes this null and fails the test.
  FARPROC level = ::GetProcAddress(symbols, "_ZN12CMainMenuMan13ConvUserLevelEPKc");
  ASSERT_NE(level, nullptr);
  // No compiler check covers this cast: the final type has to match the library's function.
  reinterpret_cast<void (*)(LPCSTR)>(reinterpret_cast<void (*)()>(level))("C3");
  // Restores the default check, whatever an earlier test installed.
  CHtmlCtrl::SetScreenCheck(nullptr);
  EXPECT_TRUE(CHtmlCtrl::IsMenuScreen(1101));
  EXPECT_TRUE(CHtmlCtrl::IsOpenableScreen(2001));
  EXPECT_FALSE(CHtmlCtrl::IsMenuScreen(9999));
  EXPECT_FALSE(CHtmlCtrl::IsMenuScreen(0));
  // The sign is not dropped: 1101 is on the menu, -1101 is not.
  EXPECT_FALSE(CHtmlCtrl::IsMenuScreen(-1101));
  EXPECT_FALSE(CHtmlCtrl::IsMenuScreen(64001));  // a dialog, not a screen
}

}  // namespace
