// The HTML view: a page drawn into a window, scrolling, link clicks reported to the
// parent, local navigation, and no fetching of web addresses.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/htmlview.h"
#include "platform/testing/display.h"
#include "platform/wingdi.h"

namespace {

// One notification as the parent received it. The address is copied, so the record does not depend
// on how long pszUrl stays valid.
struct Seen {
  UINT code;
  std::string url;
};
// The window procedure has no fixture pointer and reaches the current test's seen_ through this.
// While it is null, during creation and teardown, notifications are dropped.
std::vector<Seen>* gSeen = nullptr;
bool gCancelLinks = false;

LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NOTIFY) {
    auto* nm = reinterpret_cast<NMHTMLVIEW*>(lParam);
    // A notification without an address is stored with an empty string, since a std::string must
    // not be built from a null pointer.
    if (gSeen) gSeen->push_back({nm->hdr.code, nm->pszUrl ? nm->pszUrl : ""});
    // Nonzero answers only a link click while gCancelLinks is set, and tells the view not to
    // follow it. Other notifications get 0.
    return nm->hdr.code == HVN_LINKCLICK && gCancelLinks;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Hosts a view as child 100 of a popup and drives it from outside: messages load and scroll,
// injected clicks follow links, and results are read from pixels, notifications and queries. Pages
// on disk go into a directory made for the one test.
class HtmlViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::test::ConfigureDisplay(platform::test::DisplayLayout{});
    static bool registered = [] {
      WNDCLASS wc{};
      wc.lpfnWndProc = ParentProc;
      wc.lpszClassName = "HtmlViewTestParent";
      return RegisterClass(&wc) != 0;
    }();
    ASSERT_TRUE(registered);
    parent_ = CreateWindowEx(0, "HtmlViewTestParent", "notice", WS_POPUP | WS_VISIBLE, 50, 50, 420, 320, nullptr,
                             nullptr, nullptr, nullptr);
    view_ = CreateWindowEx(0, HTMLVIEW_CLASS, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 10, 10, 400, 300, parent_,
                           reinterpret_cast<HMENU>(100), nullptr, nullptr);
    ASSERT_NE(view_, nullptr);
    gSeen = &seen_;
    gCancelLinks = false;
    char tmpl[] = "/tmp/htmltest-XXXXXX";
    // The call rewrites the trailing X characters in place, so the template has to be a writable
    // array and not a string literal.
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    // Cleared before the windows go, so that nothing sent during destruction is written to seen_.
    // Destroying the parent takes the view with it.
    gSeen = nullptr;
    DestroyWindow(parent_);
    platform::test::PumpMessages();
    std::string cmd = "rm -rf '" + dir_ + "'";
    (void)system(cmd.c_str());
  }
  // The temporary stream is closed at the end of the statement, so the page is complete on disk
  // before a test navigates to it.
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir_ + "/" + name) << text; }
  // Client points of the view whose colour is close to c.
  std::vector<POINT> PixelsLike(COLORREF c) {
    std::vector<POINT> found;
    HDC dc = GetDC(view_);
    RECT rc;
    GetClientRect(view_, &rc);
    for (int y = 0; y < rc.bottom; y += 1)
      for (int x = 0; x < rc.right; x += 1) {
        COLORREF p = GetPixel(dc, x, y);
        // Each channel may be off by up to 39. For the link colour, blue 238 accepts 199 to 255
        // while red and green must stay below 40, so softened glyph edges count and a white
        // background does not.
        if (std::abs(GetRValue(p) - GetRValue(c)) < 40 && std::abs(GetGValue(p) - GetGValue(c)) < 40 &&
            std::abs(GetBValue(p) - GetBValue(c)) < 40)
          found.push_back(POINT{x, y});
      }
    ReleaseDC(view_, dc);
    return found;
  }
  // The view's client area starts at (60, 60) on the screen, so client (5, 5) is clicked at (65,
  // 65).
  void ClickAt(POINT client) {
    POINT screen = client;
    ClientToScreen(view_, &screen);
    platform::test::InjectClick(platform::test::Button::Left, screen.x, screen.y);
    platform::test::PumpMessages();
  }
  bool SawCode(UINT code) const {
    for (const Seen& s : seen_)
      if (s.code == code) return true;
    return false;
  }
  std::string Url() {
    char buf[1024];
    SendMessage(view_, HVM_GETURL, sizeof buf, reinterpret_cast<LPARAM>(buf));
    return buf;
  }

  HWND parent_ = nullptr, view_ = nullptr;
  std::vector<Seen> seen_;
  std::string dir_;
};

// The 2000 pixel block makes the page far taller than the 300 pixel view. Heading, link and block
// use colours far enough apart for PixelsLike to separate them, and the link keeps the view's
// default colour.
const char kPage[] =
    u8"<html><head><title>公告</title></head><body style=\"margin:10px\">"
    u8"<h1 style=\"color:#C00000\">交易公告</h1><p>请注意 <a href=\"app:open?screen=7110\">打开画面</a></p>"
    u8"<div style=\"height:2000px;background-color:#00C000\"></div></body></html>";

TEST_F(HtmlViewTest, DrawsAPageAndReportsTheClickedLink) {
  ASSERT_TRUE(SendMessage(view_, HVM_LOADHTMLUTF8, 0, reinterpret_cast<LPARAM>(kPage)));
  // Paints the loaded page; the pixel checks below read the window and would find nothing without
  // it.
  platform::test::PumpMessages();
  char title[64];
  SendMessage(view_, HVM_GETTITLE, sizeof title, reinterpret_cast<LPARAM>(title));
  EXPECT_STREQ(title, "公告");
  EXPECT_TRUE(SawCode(HVN_TITLECHANGE));

  // The heading in its colour, the link in the link colour, the block's background.
  EXPECT_GT(PixelsLike(RGB(0xC0, 0, 0)).size(), 30u);
  EXPECT_FALSE(PixelsLike(RGB(0, 0xC0, 0)).empty());
  std::vector<POINT> link = PixelsLike(RGB(0, 0, 0xEE));
  ASSERT_GT(link.size(), 10u);

  char under[MAX_PATH * 2];
  // Matches are in row order, so the middle one lies on a stroke well inside the link text, away
  // from its top and bottom edges.
  POINT at = link[link.size() / 2];
  ASSERT_GT(SendMessage(view_, HVM_LINKATPOINT, MAKEWPARAM(at.x, at.y), reinterpret_cast<LPARAM>(under)), 0);
  EXPECT_STREQ(under, "app:open?screen=7110");
  // Loading already produced a title change. Clearing makes seen_[0] the first notification caused
  // by the click.
  seen_.clear();
  ClickAt(at);
  ASSERT_FALSE(seen_.empty());
  EXPECT_EQ(seen_[0].code, HVN_LINKCLICK);
  EXPECT_EQ(seen_[0].url, "app:open?screen=7110");
  EXPECT_FALSE(SawCode(HVN_BEFORENAVIGATE));  // not a page the view would load
}

TEST_F(HtmlViewTest, ScrollsALongPage) {
  SendMessage(view_, HVM_LOADHTMLUTF8, 0, reinterpret_cast<LPARAM>(kPage));
  SIZE size{};
  SendMessage(view_, HVM_GETDOCSIZE, 0, reinterpret_cast<LPARAM>(&size));
  EXPECT_GT(size.cy, 2000);
  EXPECT_EQ(SendMessage(view_, HVM_GETSCROLLPOS, 0, 0), 0);
  SendMessage(view_, WM_VSCROLL, SB_PAGEDOWN, 0);
  LRESULT afterPage = SendMessage(view_, HVM_GETSCROLLPOS, 0, 0);
  EXPECT_GT(afterPage, 200);
  // The size field must be filled in before GetScrollInfo is called. The bar's position is
  // compared with the view's own, as the two are kept separately.
  SCROLLINFO si{sizeof si, SIF_POS};
  GetScrollInfo(view_, SB_VERT, &si);
  EXPECT_EQ(si.nPos, afterPage);
  SendMessage(view_, WM_VSCROLL, SB_BOTTOM, 0);
  RECT rc;
  GetClientRect(view_, &rc);
  // The last scroll position puts the page's end on the window's lower edge: a page 2150 high in a
  // client area 300 high would stop at 1850.
  EXPECT_EQ(SendMessage(view_, HVM_GETSCROLLPOS, 0, 0), size.cy - rc.bottom);
  platform::test::PumpMessages();
  // The bottom of the page is the green block: the view shows it after scrolling.
  EXPECT_GT(PixelsLike(RGB(0, 0xC0, 0)).size(), 1000u);
  SendMessage(view_, WM_KEYDOWN, VK_HOME, 0);
  EXPECT_EQ(SendMessage(view_, HVM_GETSCROLLPOS, 0, 0), 0);
}

TEST_F(HtmlViewTest, FollowsLocalLinksAndNeverFetchesWebAddresses) {
  Write("one.html", "<html><body><a href=\"two.html\">next</a></body></html>");
  // The title is written as raw GB2312 bytes, so it reads correctly only if the view honours the
  // charset in the page's head. The web link names the local machine.
  Write("two.html",
        "<html><head><meta charset=\"gb2312\"><title>\xB5\xDA\xB6\xFE</title></head><body>"
        "<a href=\"http://127.0.0.1:9/remote.html\">web</a></body></html>");
  std::string one = dir_ + "/one.html";
  ASSERT_TRUE(SendMessage(view_, HVM_NAVIGATE, 0, reinterpret_cast<LPARAM>(one.c_str())));
  EXPECT_EQ(Url(), "file://" + one);
  platform::test::PumpMessages();

  std::vector<POINT> link = PixelsLike(RGB(0, 0, 0xEE));
  ASSERT_FALSE(link.empty());
  seen_.clear();
  ClickAt(link[link.size() / 2]);
  // Link click, before-navigate and navigate-complete are the least a followed link reports. The
  // click comes first, because the parent's answer to it decides whether the rest happens.
  ASSERT_GE(seen_.size(), 3u);
  EXPECT_EQ(seen_[0].code, HVN_LINKCLICK);
  // The relative link has been resolved against the directory of the page that holds it.
  EXPECT_EQ(seen_[0].url, "file://" + dir_ + "/two.html");
  EXPECT_TRUE(SawCode(HVN_BEFORENAVIGATE));
  EXPECT_TRUE(SawCode(HVN_NAVIGATECOMPLETE));
  char title[64];
  SendMessage(view_, HVM_GETTITLE, sizeof title, reinterpret_cast<LPARAM>(title));
  EXPECT_STREQ(title, "第二");  // the page's GB2312 text, back in the system code page

  // A web link is reported and nothing is loaded.
  platform::test::PumpMessages();
  link = PixelsLike(RGB(0, 0, 0xEE));
  ASSERT_FALSE(link.empty());
  seen_.clear();
  ClickAt(link[link.size() / 2]);
  // Exactly one entry: the click is reported, with no before-navigate or completion behind it.
  ASSERT_EQ(seen_.size(), 1u);
  EXPECT_EQ(seen_[0].url, "http://127.0.0.1:9/remote.html");
  EXPECT_EQ(Url(), "file://" + dir_ + "/two.html");
  // Asking for the address directly fails too, so the refusal does not depend on the link-click
  // path.
  EXPECT_FALSE(SendMessage(view_, HVM_NAVIGATE, 0, reinterpret_cast<LPARAM>("http://127.0.0.1:9/remote.html")));

  // A parent that cancels keeps the view where it is.
  gCancelLinks = true;
  // The cancel flag applies to link clicks, so this direct navigation still loads the first page.
  SendMessage(view_, HVM_NAVIGATE, 0, reinterpret_cast<LPARAM>(one.c_str()));
  platform::test::PumpMessages();
  link = PixelsLike(RGB(0, 0, 0xEE));
  ASSERT_FALSE(link.empty());
  ClickAt(link[link.size() / 2]);
  EXPECT_EQ(Url(), "file://" + one);
}

}  // namespace

// ---- The framework's view -----------------------------------------------------------------

#include "platform/afxhtml.h"

namespace {

// Like a dialog's HTML control: a child view that stays with its owner.
class NoticeView : public CHtmlView {
 public:
  std::vector<std::string> before, complete;
  std::string posted;
  // The base class deletes the view when its window is destroyed. The test keeps the view on the
  // stack, so that must not happen here.
  void PostNcDestroy() override {}
  void OnBeforeNavigate2(LPCSTR url, DWORD, LPCSTR, CByteArray& data, LPCSTR, BOOL* cancel) override {
    before.push_back(url);
    // Post data carries no terminator, so its length comes from GetSize. Each navigation
    // overwrites the previous data.
    posted.assign(reinterpret_cast<const char*>(data.GetData()), static_cast<size_t>(data.GetSize()));
    if (std::string(url).compare(0, 4, "app:") == 0) *cancel = TRUE;
  }
  void OnNavigateComplete2(LPCSTR url) override { complete.push_back(url); }
};

TEST_F(HtmlViewTest, TheFrameworkViewAnnouncesNavigations) {
  Write("a.html", "<html><head><title>A</title></head><body><a href=\"app:refresh\">refresh</a></body></html>");
  Write("b.html", "<html><head><title>B</title></head><body>b</body></html>");
  NoticeView view;
  ASSERT_TRUE(view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), CWnd::FromHandle(parent_),
                          6543));
  ASSERT_NE(view.m_pBrowserApp, nullptr);
  std::string a = dir_ + "/a.html", b = dir_ + "/b.html";
  const char form[] = "nScreenNumber=7110&x=1";
  // The length leaves out the literal's terminator: 22 bytes are posted from a 23 byte array. The
  // cast is needed because the parameter is not const.
  view.Navigate(a.c_str(), 0, nullptr, nullptr, const_cast<char*>(form), sizeof form - 1);
  ASSERT_EQ(view.before.size(), 1u);
  // The hook before a navigation sees the address as the caller gave it, here a bare path; the
  // completion hook gets the file URL made from it.
  EXPECT_EQ(view.before[0], a);
  EXPECT_EQ(view.posted, form);
  ASSERT_EQ(view.complete.size(), 1u);
  EXPECT_EQ(view.complete[0], "file://" + a);
  EXPECT_STREQ(static_cast<const char*>(view.GetLocationName()), "A");

  // A click on an application link reaches the hook even though the view loads nothing.
  platform::test::PumpMessages();
  // The page is drawn by a window inside the view, so pixels are read and clicks converted in that
  // window's coordinates.
  HWND inner = view.m_wndBrowser.GetSafeHwnd();
  std::vector<POINT> link;
  {
    HDC dc = GetDC(inner);
    // Stops after the first row that holds a link pixel, which makes link[0] the leftmost match of
    // the topmost row.
    for (int y = 0; y < 60 && link.empty(); ++y)
      for (int x = 0; x < 200; ++x) {
        COLORREF p = GetPixel(dc, x, y);
        if (GetBValue(p) > 200 && GetRValue(p) < 60 && GetGValue(p) < 60) link.push_back(POINT{x, y});
      }
    ReleaseDC(inner, dc);
  }
  ASSERT_FALSE(link.empty());
  POINT screen = link[0];
  ClientToScreen(inner, &screen);
  platform::test::InjectClick(platform::test::Button::Left, screen.x, screen.y);
  platform::test::PumpMessages();
  ASSERT_EQ(view.before.size(), 2u);
  EXPECT_EQ(view.before[1], "app:refresh");
  EXPECT_EQ(std::string(view.GetLocationURL()), "file://" + a);

  view.Navigate(b.c_str());
  EXPECT_STREQ(static_cast<const char*>(view.GetLocationName()), "B");
  // Going back from the second page lands on the first, so the cancelled application link left no
  // entry between them.
  view.GoBack();
  EXPECT_STREQ(static_cast<const char*>(view.GetLocationName()), "A");

  BSTR location = nullptr;
  ASSERT_EQ(view.m_pBrowserApp->get_LocationURL(&location), S_OK);
  // The path is plain ASCII, so widening it one char at a time gives the same UTF-16 text. The
  // string returned by the getter is the caller's to free.
  EXPECT_EQ(std::u16string(location), std::u16string(u"file://") + std::u16string(a.begin(), a.end()));
  SysFreeString(location);
  IOleInPlaceActiveObject* active = nullptr;
  ASSERT_EQ(view.m_pBrowserApp->QueryInterface(IID_IOleInPlaceActiveObject, reinterpret_cast<void**>(&active)), S_OK);
  MSG msg{};
  // S_FALSE means the message was not used as an accelerator and the caller should go on to
  // dispatch it.
  EXPECT_EQ(active->TranslateAccelerator(&msg), S_FALSE);
  active->Release();
  view.DestroyWindow();
  EXPECT_EQ(view.m_pBrowserApp, nullptr);
}

}  // namespace
