// Property sheets: pages made when first shown and laid out at the size of the largest,
// switching by tab, keys and messages with PSN_KILLACTIVE and PSN_SETACTIVE, Apply, OK and
// Cancel with the pages' answers, the modal loop, wizards, page handles coming and going,
// and page records of different sizes back to back.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "comctl_basic_test.h"
#include "platform/prsht.h"
#include "platform/testing/capture.h"
#include "platform/winmodule.h"

namespace {

using namespace basictest;

// Template numbers in the test library. They are also the ids by which PropSheet_IdToIndex finds a
// page and a wizard page names its successor.
constexpr int kGeneral = 100;
constexpr int kOrders = 101;
constexpr int kRisk = 102;
constexpr int kWizAccount = 110;
constexpr int kWizBroker = 111;
constexpr int kWizDone = 112;
// A string resource, used as the third page's title in place of the one in its template.
constexpr UINT kRiskTitle = 200;
constexpr int kAccountEdit = 1001;
// A private message from the WM_APP range, so it can't be mistaken for one of the system's or a
// dialog's.
constexpr UINT kStep = WM_APP + 7;

// What the pages were told, as "<page>:<what>", and how they answer: (page, code) to the
// answer; codes are PSN_ values, or PSM_QUERYSIBLINGS.
std::vector<std::string> g_log;
// Holds just the answers that differ from 0. A test that sets nothing has pages that agree to
// everything.
std::map<std::pair<int, UINT>, LRESULT> g_answers;
// Runs when a page gets kStep (the modal tests' script).
std::function<void(HWND page)> g_step;

std::string CodeName(UINT code) {
  switch (code) {
    case PSN_SETACTIVE: return "setactive";
    case PSN_KILLACTIVE: return "killactive";
    case PSN_APPLY: return "apply";
    case PSN_RESET: return "reset";
    case PSN_HELP: return "help";
    case PSN_WIZBACK: return "wizback";
    case PSN_WIZNEXT: return "wiznext";
    case PSN_WIZFINISH: return "wizfinish";
    case PSN_QUERYCANCEL: return "querycancel";
    case PSN_QUERYINITIALFOCUS: return "initialfocus";
  }
  // The PSN_ codes are negative numbers kept in a UINT, and the cast makes an unknown one readable
  // in the log.
  return "code" + std::to_string(static_cast<int>(code));
}

LRESULT AnswerOf(int page, UINT code) {
  // Looks up with find, as operator[] would add an entry for every code asked about.
  auto it = g_answers.find({page, code});
  return it == g_answers.end() ? 0 : it->second;
}

// Every page of the tests: its record's lParam names it.
INT_PTR CALLBACK PageProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // This is 0 until WM_INITDIALOG has stored the page's number below, so the id means something
  // only for messages after that.
  int id = static_cast<int>(GetWindowLongPtr(hwnd, DWLP_USER));
  switch (msg) {
    case WM_INITDIALOG: {
      const PROPSHEETPAGE* psp = reinterpret_cast<const PROPSHEETPAGE*>(lParam);
      // The record's lParam is kept with the window, because later messages don't bring the record
      // along.
      SetWindowLongPtr(hwnd, DWLP_USER, psp->lParam);
      g_log.push_back(std::to_string(psp->lParam) + ":init");
      return TRUE;
    }
    case WM_NOTIFY: {
      const PSHNOTIFY* n = reinterpret_cast<const PSHNOTIFY*>(lParam);
      std::string e = std::to_string(id) + ":" + CodeName(n->hdr.code);
      // For these two codes lParam tells how the sheet is ending, such as 1 for OK and 0 for
      // Apply, so it becomes part of the entry.
      if (n->hdr.code == PSN_APPLY || n->hdr.code == PSN_RESET) e += "(" + std::to_string(n->lParam) + ")";
      // Nothing is added when the sender is the sheet itself, so every comparison of the log
      // checks the sender as well.
      if (n->hdr.hwndFrom != GetParent(hwnd)) e += " from a stranger";
      if (n->hdr.code == PSN_QUERYINITIALFOCUS) return FALSE;  // not logged: the first control
      if (n->hdr.code == PSN_TRANSLATEACCELERATOR) {  // not logged: every key
        // A dialog procedure's return value only says that the message was handled. The answer
        // itself has to go through DWLP_MSGRESULT.
        SetWindowLongPtr(hwnd, DWLP_MSGRESULT, AnswerOf(id, n->hdr.code));
        return TRUE;
      }
      g_log.push_back(e);
      SetWindowLongPtr(hwnd, DWLP_MSGRESULT, AnswerOf(id, n->hdr.code));
      return TRUE;
    }
    case PSM_QUERYSIBLINGS:
      g_log.push_back(std::to_string(id) + ":siblings(" + std::to_string(wParam) + ")");
      SetWindowLongPtr(hwnd, DWLP_MSGRESULT, AnswerOf(id, PSM_QUERYSIBLINGS));
      return TRUE;
    case kStep:
      if (g_step) g_step(hwnd);
      return TRUE;
  }
  return FALSE;
}

// Page callbacks seen: (page, PSPCB_ code).
std::vector<std::pair<int, UINT>> g_callbacks;
// Logs the life of a page record. The 1 matters for PSPCB_CREATE, where 0 would keep the page from
// being made.
UINT CALLBACK PageCallback(HWND, UINT msg, PROPSHEETPAGE* psp) {
  g_callbacks.emplace_back(static_cast<int>(psp->lParam), msg);
  return 1;
}

// Fixture for property sheets. A test opens a modeless sheet with Open, drives it with injected
// keys and clicks, each followed by PumpSheet, and compares what the pages logged with Take. The
// answers and the log are globals because the page procedure is a plain function, so SetUp empties
// them for each test.
class PropSheetTest : public BasicCtlTest {
 protected:
  void SetUp() override {
    BasicCtlTest::SetUp();
    // No modifier key left down by an earlier test.
    for (UINT vk : {VK_SHIFT, VK_CONTROL, VK_MENU}) platform::test::InjectKey(vk, false);
    Pump();
    lib_ = LoadLibrary("ctlsheettest.dll");
    // The library holds the page templates and strings. A fatal failure in SetUp keeps the test
    // body from running without them.
    ASSERT_NE(lib_, nullptr);
    g_log.clear();
    g_answers.clear();
    g_callbacks.clear();
    g_step = nullptr;
  }
  void TearDown() override {
    // Some tests have destroyed the sheet already. It has to go before FreeLibrary, while the
    // library its pages come from is still loaded.
    if (IsWindow(sheet_)) DestroyWindow(sheet_);
    // The script may hold references to locals of the finished test.
    g_step = nullptr;
    FreeLibrary(lib_);
    BasicCtlTest::TearDown();
  }

  PROPSHEETPAGE Page(int tmpl, int id) const {
    PROPSHEETPAGE p{};
    p.dwSize = sizeof p;
    p.hInstance = lib_;
    p.pszTemplate = MAKEINTRESOURCE(tmpl);
    p.pfnDlgProc = &PageProc;
    p.lParam = id;
    return p;
  }
  std::vector<PROPSHEETPAGE> ThreePages() const {
    std::vector<PROPSHEETPAGE> pages{Page(kGeneral, 0), Page(kOrders, 1), Page(kRisk, 2)};
    // Only this page overrides the title of its template, so a test can tell the two sources
    // apart: 风险控制 from the string, 风控 from the template.
    pages[2].dwFlags |= PSP_USETITLE;
    pages[2].pszTitle = MAKEINTRESOURCE(kRiskTitle);
    return pages;
  }
  std::vector<PROPSHEETPAGE> WizardPages() const {
    return {Page(kWizAccount, 0), Page(kWizBroker, 1), Page(kWizDone, 2)};
  }
  // The header points into the caller's vector, which is taken by reference for that reason. It
  // must stay alive and keep its size until PropertySheet has been called.
  PROPSHEETHEADER Header(std::vector<PROPSHEETPAGE>& pages, DWORD flags) const {
    PROPSHEETHEADER h{};
    h.dwSize = sizeof h;
    h.dwFlags = flags | PSH_PROPSHEETPAGE;
    h.hwndParent = parent_;
    h.hInstance = lib_;
    h.pszCaption = "设置";
    h.nPages = static_cast<UINT>(pages.size());
    h.ppsp = pages.data();
    return h;
  }
  // A modeless sheet over the fixture's window.
  HWND Open(std::vector<PROPSHEETPAGE> pages, DWORD flags = 0, UINT start = 0) {
    PROPSHEETHEADER h = Header(pages, flags | PSH_MODELESS);
    h.nStartPage = start;
    // For a modeless sheet the returned number is the window handle.
    sheet_ = reinterpret_cast<HWND>(PropertySheet(&h));
    PumpSheet();
    return sheet_;
  }
  // The owner's loop of a modeless sheet.
  void PumpSheet() {
    MSG msg;
    // The count bounds the loop, so messages that keep producing new ones can't hang the test.
    for (int guard = 0; guard < 10000 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++guard) {
      // The sheet sees each message first, and what it handles must not be dispatched a second
      // time. The window is checked every time round because a message may have destroyed it.
      if (!IsWindow(sheet_) || !PropSheet_IsDialogMessage(sheet_, &msg)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
      }
    }
  }
  // Modifiers go down before the key and come up after it in reverse order, and messages are
  // pumped only when all of it has been injected.
  void SheetKey(UINT vk, bool ctrl = false, bool shift = false) {
    if (ctrl) platform::test::InjectKey(VK_CONTROL, true);
    if (shift) platform::test::InjectKey(VK_SHIFT, true);
    platform::test::InjectKeyPress(vk);
    if (shift) platform::test::InjectKey(VK_SHIFT, false);
    if (ctrl) platform::test::InjectKey(VK_CONTROL, false);
    PumpSheet();
  }
  void ClickControl(HWND hwnd) {
    RECT r;
    GetClientRect(hwnd, &r);
    POINT p = At(hwnd, r.right / 2, r.bottom / 2);
    platform::test::InjectClick(platform::test::Button::Left, p.x, p.y);
    PumpSheet();
  }
  void ClickButton(int id) { ClickControl(GetDlgItem(sheet_, id)); }
  void ClickTab(int i) {
    HWND tab = PropSheet_GetTabControl(sheet_);
    RECT r{};
    // An ASSERT in a helper leaves only the helper: the test is marked failed, but goes on without
    // the click.
    ASSERT_TRUE(TabCtrl_GetItemRect(tab, i, &r));
    POINT p = At(tab, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    platform::test::InjectClick(platform::test::Button::Left, p.x, p.y);
    PumpSheet();
  }
  HWND Current() const { return PropSheet_GetCurrentPageHwnd(sheet_); }
  int CurrentIndex() const { return PropSheet_HwndToIndex(sheet_, Current()); }
  HWND PageWindow(int i) const { return PropSheet_IndexToHwnd(sheet_, i); }
  bool Visible(int id) const { return IsWindowVisible(GetDlgItem(sheet_, id)) != FALSE; }
  bool Enabled(int id) const { return IsWindowEnabled(GetDlgItem(sheet_, id)) != FALSE; }
  // A window's frame in the client coordinates of its parent, so that windows with the same parent
  // can be compared. The rectangle is mapped as two points, from the screen (null) to the parent.
  static RECT InParent(HWND hwnd) {
    RECT r;
    GetWindowRect(hwnd, &r);
    MapWindowPoints(nullptr, GetParent(hwnd), reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
  std::vector<std::string> TabTexts() const {
    HWND tab = PropSheet_GetTabControl(sheet_);
    std::vector<std::string> out;
    for (int i = 0; i < TabCtrl_GetItemCount(tab); ++i) {
      char buf[64] = {};
      TCITEM it{};
      it.mask = TCIF_TEXT;
      it.pszText = buf;
      it.cchTextMax = sizeof buf;
      TabCtrl_GetItem(tab, i, &it);
      out.emplace_back(buf);
    }
    return out;
  }
  using Log = std::vector<std::string>;
  // Returns the log and leaves it empty, so each comparison covers just what happened since the
  // one before.
  static Log Take() {
    Log out;
    out.swap(g_log);
    return out;
  }

  HINSTANCE lib_ = nullptr;
  HWND sheet_ = nullptr;
};

TEST_F(PropSheetTest, PagesAreMadeWhenFirstShownAndAllTakeTheSizeOfTheLargest) {
  ASSERT_TRUE(Open(ThreePages()));
  EXPECT_EQ(Take(), (Log{"0:init", "0:setactive"}));
  EXPECT_EQ(TabTexts(), (std::vector<std::string>{"常规", "下单", "风险控制"}));
  EXPECT_EQ(TextOf(sheet_), "设置");
  // Asking for the window of a page doesn't make it: the answer is null until the page has been
  // shown.
  EXPECT_EQ(PageWindow(1), nullptr) << "not shown yet";
  EXPECT_EQ(PageWindow(2), nullptr);
  HWND general = PageWindow(0);
  ASSERT_EQ(Current(), general);
  EXPECT_EQ(GetParent(general), sheet_);
  // Inside the sheet a page is a child window without a caption of its own.
  EXPECT_TRUE(GetWindowLong(general, GWL_STYLE) & WS_CHILD);
  EXPECT_FALSE(GetWindowLong(general, GWL_STYLE) & WS_CAPTION);

  // The orders page (220 x 140 dialog units) is the largest: every page gets its size,
  // and it fills the tab control's display area.
  RECT largest{0, 0, 220, 140};
  // Turns dialog units into pixels by the page's own font, so the expected size isn't tied to one
  // font.
  MapDialogRect(general, &largest);
  RECT client;
  GetClientRect(general, &client);
  EXPECT_EQ(client.right, largest.right);
  EXPECT_EQ(client.bottom, largest.bottom);
  HWND tab = PropSheet_GetTabControl(sheet_);
  RECT display;
  GetClientRect(tab, &display);
  // FALSE goes from the whole tab control to the area left for the page, and the next line brings
  // that into the sheet's coordinates.
  TabCtrl_AdjustRect(tab, FALSE, &display);
  MapWindowPoints(tab, sheet_, reinterpret_cast<POINT*>(&display), 2);
  RECT page = InParent(general);
  EXPECT_TRUE(EqualRect(&page, &display));

  ClickTab(1);
  // A page made later, at the first click on its tab, has to land on exactly the same place.
  RECT orders = InParent(PageWindow(1));
  EXPECT_TRUE(EqualRect(&page, &orders));
  // The buttons sit below the tab control, OK first; Apply waits for a change.
  RECT tabRect = InParent(tab), okRect = InParent(GetDlgItem(sheet_, IDOK));
  RECT cancelRect = InParent(GetDlgItem(sheet_, IDCANCEL)), applyRect = InParent(GetDlgItem(sheet_, ID_APPLY_NOW));
  EXPECT_GT(okRect.top, tabRect.bottom);
  EXPECT_LT(okRect.right, cancelRect.left);
  EXPECT_LT(cancelRect.right, applyRect.left);
  EXPECT_FALSE(Enabled(ID_APPLY_NOW));
  EXPECT_EQ(GetDlgItem(sheet_, IDHELP), nullptr);
}

TEST_F(PropSheetTest, HeaderFlagsChooseTheButtons) {
  // Each row gives the header flags, whether page 1 declares help, and which of the two optional
  // buttons should exist. The last row has no header flag, so its Help button can come only from
  // the page.
  struct Case {
    DWORD flags;
    bool helpOnPage1;
    bool apply, help;
  } cases[] = {
      {0, false, true, false},
      {PSH_NOAPPLYNOW, false, false, false},
      {PSH_HASHELP, false, true, true},
      {0, true, true, true},  // a page with help gives the sheet its button
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    auto pages = ThreePages();
    if (c.helpOnPage1) pages[1].dwFlags |= PSP_HASHELP;
    ASSERT_TRUE(Open(pages, c.flags));
    EXPECT_EQ(GetDlgItem(sheet_, ID_APPLY_NOW) != nullptr, c.apply);
    EXPECT_EQ(GetDlgItem(sheet_, IDHELP) != nullptr, c.help);
    if (c.helpOnPage1) {
      EXPECT_FALSE(Enabled(IDHELP)) << "page 0 has no help";
      ClickTab(1);
      ASSERT_TRUE(Enabled(IDHELP));
      // Throws away the entries of the tab change, so the log holds the help request alone.
      Take();
      ClickButton(IDHELP);
      EXPECT_EQ(Take(), (Log{"1:help"}));
    }
    DestroyWindow(sheet_);
  }
}

TEST_F(PropSheetTest, ClickingATabAsksTheActivePageFirst) {
  ASSERT_TRUE(Open(ThreePages()));
  Take();
  ClickTab(2);
  // The page being left is asked before the new one is even made, so a refusal costs nothing.
  EXPECT_EQ(Take(), (Log{"0:killactive", "2:init", "2:setactive"}));
  EXPECT_EQ(CurrentIndex(), 2);
  EXPECT_FALSE(IsWindowVisible(PageWindow(0)));
  EXPECT_TRUE(IsWindowVisible(PageWindow(2)));

  // A page that will not be left keeps its tab.
  g_answers[{2, PSN_KILLACTIVE}] = TRUE;
  ClickTab(0);
  EXPECT_EQ(Take(), (Log{"2:killactive"}));
  EXPECT_EQ(CurrentIndex(), 2);
  // The click has reached the tab control, yet its selection must still agree with the page on
  // view.
  EXPECT_EQ(TabCtrl_GetCurSel(PropSheet_GetTabControl(sheet_)), 2);
  EXPECT_TRUE(IsWindowVisible(PageWindow(2)));
}

TEST_F(PropSheetTest, APageThatRefusesActivationLeavesTheOldOneActive) {
  ASSERT_TRUE(Open(ThreePages()));
  Take();
  g_answers[{1, PSN_SETACTIVE}] = -1;
  ClickTab(1);
  // Page 0 had already agreed to be left when page 1 refused, so it is told again that it is
  // active.
  EXPECT_EQ(Take(), (Log{"0:killactive", "1:init", "1:setactive", "0:setactive"}));
  EXPECT_EQ(CurrentIndex(), 0);
  EXPECT_EQ(TabCtrl_GetCurSel(PropSheet_GetTabControl(sheet_)), 0);
  EXPECT_TRUE(IsWindowVisible(PageWindow(0)));
  EXPECT_FALSE(IsWindowVisible(PageWindow(1)));

  // A page whose template is missing cannot be shown either.
  auto pages = ThreePages();
  pages[1].pszTemplate = MAKEINTRESOURCE(999);
  DestroyWindow(sheet_);
  ASSERT_TRUE(Open(pages));
  // Template 999 doesn't exist, so making the page fails. The sheet stays on page 0, and page 1
  // still has no window.
  ClickTab(1);
  EXPECT_EQ(CurrentIndex(), 0);
  EXPECT_EQ(PageWindow(1), nullptr);
}

TEST_F(PropSheetTest, ControlKeysMoveBetweenPagesAndWrap) {
  // All four keys are pressed with Ctrl from page 0. Going back from there wraps round to the last
  // page, 2.
  struct Case {
    UINT vk;
    bool shift;
    int expected;
  } cases[] = {{VK_TAB, false, 1}, {VK_NEXT, false, 1}, {VK_TAB, true, 2}, {VK_PRIOR, false, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.vk) + (c.shift ? " shift" : ""));
    ASSERT_TRUE(Open(ThreePages()));
    EXPECT_EQ(GetFocus(), PropSheet_GetTabControl(sheet_)) << "a sheet opens with the focus on its tabs";
    // Puts the focus inside the page first, so the check below sees it leave a page that is about
    // to be hidden.
    SetFocus(GetDlgItem(PageWindow(0), kAccountEdit));
    Take();
    SheetKey(c.vk, true, c.shift);
    EXPECT_EQ(CurrentIndex(), c.expected);
    EXPECT_EQ(GetFocus(), PropSheet_GetTabControl(sheet_)) << "the focus left the hidden page";
    EXPECT_EQ(Take(), (Log{"0:killactive", std::to_string(c.expected) + ":init",
                           std::to_string(c.expected) + ":setactive"}));
    DestroyWindow(sheet_);
  }
  ASSERT_TRUE(Open(ThreePages()));
  // 0 to 1, 1 to 2, and 2 back to 0.
  for (int i = 0; i < 3; ++i) SheetKey(VK_TAB, true);
  EXPECT_EQ(CurrentIndex(), 0) << "round the three pages";
  // The active page sees the keys first and may keep them.
  g_answers[{0, PSN_TRANSLATEACCELERATOR}] = PSNRET_MESSAGEHANDLED;
  // The page answers that it has handled the key, so this time Ctrl+Tab changes nothing.
  SheetKey(VK_TAB, true);
  EXPECT_EQ(CurrentIndex(), 0);
}

TEST_F(PropSheetTest, ApplyTellsEveryMadePageAndDisablesTheButtonAgain) {
  ASSERT_TRUE(Open(ThreePages()));
  // Shows page 1 once and comes back, so pages 0 and 1 exist and page 2 does not.
  ClickTab(1);
  ClickTab(0);
  Take();
  // Changes are noted page by page. The button stays enabled until the last page with a change has
  // taken it back.
  PropSheet_Changed(sheet_, PageWindow(1));
  EXPECT_TRUE(Enabled(ID_APPLY_NOW));
  PropSheet_Changed(sheet_, PageWindow(0));
  PropSheet_UnChanged(sheet_, PageWindow(1));
  EXPECT_TRUE(Enabled(ID_APPLY_NOW)) << "page 0 still has a change";
  PropSheet_UnChanged(sheet_, PageWindow(0));
  EXPECT_FALSE(Enabled(ID_APPLY_NOW));

  PropSheet_Changed(sheet_, PageWindow(0));
  ClickButton(ID_APPLY_NOW);
  // Page 2 was never made and is not told.
  EXPECT_EQ(Take(), (Log{"0:killactive", "0:apply(0)", "1:apply(0)", "0:setactive"}));
  EXPECT_FALSE(Enabled(ID_APPLY_NOW));
  EXPECT_EQ(Current(), PageWindow(0)) << "Apply keeps the sheet open";
  // -1 while the sheet is still open, since it has no final result yet.
  EXPECT_EQ(PropSheet_GetResult(sheet_), -1);

  // PSM_APPLY does the same and says whether it went through.
  g_answers[{1, PSN_APPLY}] = PSNRET_INVALID_NOCHANGEPAGE;
  // One page's refusal is enough to make the whole Apply answer FALSE.
  EXPECT_FALSE(PropSheet_Apply(sheet_));
  g_answers.clear();
  EXPECT_TRUE(PropSheet_Apply(sheet_));
}

TEST_F(PropSheetTest, OkStopsAtAPageThatRefusesItsChanges) {
  // Both answers stop the closing. PSNRET_INVALID also brings the refusing page to the front, so
  // the sheet ends on page 1; with the other it stays on page 0.
  struct Case {
    LRESULT answer;
    int stays;
  } cases[] = {{PSNRET_INVALID, 1}, {PSNRET_INVALID_NOCHANGEPAGE, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    g_answers.clear();
    ASSERT_TRUE(Open(ThreePages()));
    ClickTab(1);
    ClickTab(0);
    Take();
    g_answers[{1, PSN_APPLY}] = c.answer;
    ClickButton(IDOK);
    // Pages are told in order, so page 0 has already applied its changes when page 1 refuses.
    Log expected{"0:killactive", "0:apply(1)", "1:apply(1)"};
    if (c.stays == 1) expected.push_back("1:setactive");
    EXPECT_EQ(Take(), expected);
    EXPECT_EQ(CurrentIndex(), c.stays);
    EXPECT_TRUE(IsWindowVisible(PageWindow(c.stays)));

    g_answers.clear();
    // Leaves a request behind that replaces the usual result of 1 when OK closes the sheet.
    PropSheet_RebootSystem(sheet_);
    ClickButton(IDOK);
    EXPECT_EQ(Current(), nullptr) << "closed; the owner destroys it";
    EXPECT_TRUE(IsWindow(sheet_));
    EXPECT_EQ(PropSheet_GetResult(sheet_), ID_PSREBOOTSYSTEM);
    DestroyWindow(sheet_);
  }
}

TEST_F(PropSheetTest, CancelAsksTheActivePageThenResetsEveryMadePage) {
  // The result is 0 for a plain cancel and 1 if changes were applied before, because then
  // something has changed in spite of Cancel.
  struct Case {
    const char* how;
    bool applyFirst;
    INT_PTR result;
  } cases[] = {{"button", false, 0}, {"close box", false, 0}, {"escape", false, 0}, {"button", true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.how) + (c.applyFirst ? " after apply" : ""));
    g_answers.clear();
    ASSERT_TRUE(Open(ThreePages()));
    ClickTab(1);
    if (c.applyFirst) PropSheet_Apply(sheet_);
    Take();
    // The button and key helpers pump messages themselves, while the close box is a bare
    // WM_SYSCOMMAND and needs its own PumpSheet.
    auto cancel = [&] {
      if (std::string(c.how) == "button") ClickButton(IDCANCEL);
      else if (std::string(c.how) == "escape") SheetKey(VK_ESCAPE);
      else SendMessage(sheet_, WM_SYSCOMMAND, SC_CLOSE, 0), PumpSheet();
    };
    // TRUE means "don't cancel". Only the active page is asked, and no page is reset after a
    // refusal.
    g_answers[{1, PSN_QUERYCANCEL}] = TRUE;
    cancel();
    EXPECT_EQ(Take(), (Log{"1:querycancel"}));
    ASSERT_NE(Current(), nullptr);
    g_answers.clear();
    cancel();
    // The pages can tell the ways apart: the reset carries 1 for the close box and 0 for the
    // button and Escape.
    std::string flag = std::string(c.how) == "close box" ? "(1)" : "(0)";
    EXPECT_EQ(Take(), (Log{"1:querycancel", "0:reset" + flag, "1:reset" + flag}));
    EXPECT_EQ(Current(), nullptr);
    EXPECT_EQ(PropSheet_GetResult(sheet_), c.result);
    DestroyWindow(sheet_);
  }
}

TEST_F(PropSheetTest, EnterInAPagePressesTheSheetsDefaultButton) {
  ASSERT_TRUE(Open(ThreePages()));
  // Kept in a variable, since there is no current page to ask once the sheet has closed.
  HWND edit = GetDlgItem(PageWindow(0), kAccountEdit);
  SetFocus(edit);
  Type("8001");
  Take();
  SheetKey(VK_RETURN);
  EXPECT_EQ(Take(), (Log{"0:killactive", "0:apply(1)"}));
  EXPECT_EQ(Current(), nullptr);
  // A closed modeless sheet is still a window until its owner destroys it, so the text can be read
  // after OK.
  EXPECT_EQ(TextOf(edit), "8001");
}

TEST_F(PropSheetTest, TabMovesFromThePageToTheSheetsControls) {
  ASSERT_TRUE(Open(ThreePages()));
  HWND page = PageWindow(0);
  // The page's last stop for the Tab key, so the next Tab leaves the page. The round then goes
  // over the tabs, OK and Cancel back to the page's first control.
  HWND check = GetDlgItem(page, 1002);
  SetFocus(check);
  SheetKey(VK_TAB);
  EXPECT_EQ(GetFocus(), PropSheet_GetTabControl(sheet_));
  SheetKey(VK_TAB);
  EXPECT_EQ(GetFocus(), GetDlgItem(sheet_, IDOK));
  SheetKey(VK_TAB);
  EXPECT_EQ(GetFocus(), GetDlgItem(sheet_, IDCANCEL));
  SheetKey(VK_TAB);
  EXPECT_EQ(GetFocus(), GetDlgItem(page, kAccountEdit)) << "Apply is disabled and passed over";
}

TEST_F(PropSheetTest, ModalSheetRunsItsOwnLoopWithTheOwnerDisabled) {
  struct Case {
    UINT key;
    INT_PTR result;
  } cases[] = {{VK_RETURN, 1}, {VK_ESCAPE, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    auto pages = ThreePages();
    PROPSHEETHEADER h = Header(pages, 0);
    bool ownerEnabled = true;
    HWND seen = nullptr;
    // The script captures locals by reference, which is sound because PropertySheet doesn't return
    // before the sheet has closed.
    g_step = [&](HWND page) {
      ownerEnabled = IsWindowEnabled(parent_) != FALSE;
      seen = GetParent(page);
      // Ends the modal loop. Without this key the call to PropertySheet below would wait for ever.
      platform::test::InjectKeyPress(c.key);
    };
    g_log.clear();
    // The first page starts the script once the loop runs.
    struct Poster {
      static INT_PTR CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        // Posted and not sent, so the script runs from the sheet's own loop once the sheet is up,
        // and not in the middle of making the page.
        if (msg == WM_INITDIALOG) PostMessage(hwnd, kStep, 0, 0);
        return PageProc(hwnd, msg, wParam, lParam);
      }
    };
    pages[0].pfnDlgProc = &Poster::Proc;
    // A modal sheet returns the result itself instead of a window handle: 1 for OK and 0 for
    // Cancel.
    EXPECT_EQ(PropertySheet(&h), c.result);
    EXPECT_FALSE(ownerEnabled);
    // The owner was disabled during the loop and has to be usable again afterwards.
    EXPECT_TRUE(IsWindowEnabled(parent_));
    ASSERT_NE(seen, nullptr);
    EXPECT_FALSE(IsWindow(seen)) << "the loop destroys its sheet";
  }
}

TEST_F(PropSheetTest, WizardStepsWithBackNextAndFinish) {
  ASSERT_TRUE(Open(WizardPages(), PSH_WIZARD));
  EXPECT_EQ(Take(), (Log{"0:init", "0:setactive"}));
  EXPECT_FALSE(IsWindowVisible(PropSheet_GetTabControl(sheet_))) << "a wizard shows no tabs";
  EXPECT_TRUE(Visible(ID_WIZBACK) && Visible(ID_WIZNEXT) && Visible(IDCANCEL));
  EXPECT_FALSE(Visible(ID_WIZFINISH));
  EXPECT_EQ(GetDlgItem(sheet_, IDOK), nullptr);
  // Unlike a sheet with tabs, which opens with the focus on the tab control, a wizard starts in
  // the page.
  EXPECT_EQ(GetFocus(), GetDlgItem(PageWindow(0), 1101)) << "the first control of the page";
  // The etched line runs between the page and the buttons.
  HWND line = GetDlgItem(sheet_, AFX_IDC_WIZ_SEPARATOR);
  ASSERT_NE(line, nullptr);
  // The low bits of the style hold the kind of static control, so the mask is needed before
  // comparing.
  EXPECT_EQ(GetWindowLong(line, GWL_STYLE) & SS_TYPEMASK, SS_ETCHEDHORZ);
  RECT lineRect = InParent(line), pageRect = InParent(PageWindow(0)), nextRect = InParent(GetDlgItem(sheet_, ID_WIZNEXT));
  RECT backRect = InParent(GetDlgItem(sheet_, ID_WIZBACK));
  EXPECT_GE(lineRect.top, pageRect.bottom);
  EXPECT_LE(lineRect.bottom, nextRect.top);
  EXPECT_EQ(backRect.right, nextRect.left) << "Back and Next touch";

  ClickButton(ID_WIZNEXT);
  // The page is first asked where Next should lead, then whether it may be left, and only then is
  // the next page made.
  EXPECT_EQ(Take(), (Log{"0:wiznext", "0:killactive", "1:init", "1:setactive"}));
  EXPECT_EQ(CurrentIndex(), 1);
  EXPECT_FALSE(IsWindowVisible(PageWindow(0)));

  // The page asks for Finish: it takes Next's place and becomes the default.
  PropSheet_SetWizButtons(sheet_, PSWIZB_BACK | PSWIZB_FINISH);
  EXPECT_FALSE(Visible(ID_WIZFINISH)) << "posted, as the page's own loop runs it";
  // The change of buttons waits in the queue, and the old ones are still there until it is pumped.
  PumpSheet();
  EXPECT_TRUE(Visible(ID_WIZFINISH));
  EXPECT_FALSE(Visible(ID_WIZNEXT));
  RECT finishRect = InParent(GetDlgItem(sheet_, ID_WIZFINISH));
  EXPECT_TRUE(EqualRect(&finishRect, &nextRect));
  // The id is in the low word; the high word holds a flag that there is a default button.
  EXPECT_EQ(LOWORD(SendMessage(sheet_, DM_GETDEFID, 0, 0)), ID_WIZFINISH);
  PropSheet_SetWizButtons(sheet_, PSWIZB_NEXT);
  PumpSheet();
  EXPECT_TRUE(Visible(ID_WIZNEXT) && Enabled(ID_WIZNEXT));
  // A button that isn't asked for is disabled when it is Back, but Next and Finish replace each
  // other.
  EXPECT_FALSE(Enabled(ID_WIZBACK));
  EXPECT_EQ(LOWORD(SendMessage(sheet_, DM_GETDEFID, 0, 0)), ID_WIZNEXT);
  // Back has to be enabled again before it can be clicked below.
  PropSheet_SetWizButtons(sheet_, PSWIZB_BACK | PSWIZB_NEXT);
  PumpSheet();

  ClickButton(ID_WIZBACK);
  // Page 0 was made earlier and kept, so it is activated without a second init.
  EXPECT_EQ(Take(), (Log{"1:wizback", "1:killactive", "0:setactive"}));
  EXPECT_EQ(CurrentIndex(), 0);

  // Finish text: Finish alone, with the text given.
  PropSheet_SetFinishText(sheet_, "开户");
  // No PumpSheet is needed before this check: the finish text takes effect during the call.
  EXPECT_FALSE(Visible(ID_WIZBACK) || Visible(ID_WIZNEXT));
  EXPECT_TRUE(Visible(ID_WIZFINISH) && Enabled(ID_WIZFINISH));
  EXPECT_EQ(TextOf(GetDlgItem(sheet_, ID_WIZFINISH)), "开户");
}

TEST_F(PropSheetTest, WizardPagesChooseWhereNextAndBackGo) {
  ASSERT_TRUE(Open(WizardPages(), PSH_WIZARD));
  Take();
  // The answer is the template id of the page to go to. 0 would mean the next in order, and -1
  // would mean staying.
  g_answers[{0, PSN_WIZNEXT}] = kWizDone;  // straight to the last page
  ClickButton(ID_WIZNEXT);
  EXPECT_EQ(Take(), (Log{"0:wiznext", "0:killactive", "2:init", "2:setactive"}));
  EXPECT_EQ(CurrentIndex(), 2);
  EXPECT_EQ(PageWindow(1), nullptr);

  g_answers[{2, PSN_WIZBACK}] = -1;  // stays
  ClickButton(ID_WIZBACK);
  // The page is not asked whether it may be left, since it has already said that it stays.
  EXPECT_EQ(Take(), (Log{"2:wizback"}));
  EXPECT_EQ(CurrentIndex(), 2);

  // Going back, a page that refuses activation is passed over.
  g_answers.clear();
  g_answers[{1, PSN_SETACTIVE}] = -1;
  ClickButton(ID_WIZBACK);
  // Where a sheet with tabs returns to the old page, the wizard goes on in the same direction:
  // page 1 is made, refuses, and page 0 follows.
  EXPECT_EQ(Take(), (Log{"2:wizback", "2:killactive", "1:init", "1:setactive", "0:setactive"}));
  EXPECT_EQ(CurrentIndex(), 0);
}

TEST_F(PropSheetTest, FinishAsksTheActivePageAndEndsTheWizard) {
  ASSERT_TRUE(Open(WizardPages(), PSH_WIZARD | PSH_WIZARDHASFINISH));
  EXPECT_TRUE(Visible(ID_WIZFINISH) && Visible(ID_WIZNEXT)) << "a wizard with Finish always shows both";
  EXPECT_FALSE(Enabled(ID_WIZFINISH));
  Take();
  // A true answer keeps the wizard open. The sheet then stays on the page without activating it
  // again.
  g_answers[{0, PSN_WIZFINISH}] = TRUE;
  // Pressing by message reaches the page although the Finish button was just found disabled.
  PropSheet_PressButton(sheet_, PSBTN_FINISH);
  PumpSheet();
  EXPECT_EQ(Take(), (Log{"0:killactive", "0:wizfinish"}));
  EXPECT_NE(Current(), nullptr);
  g_answers.clear();
  PropSheet_PressButton(sheet_, PSBTN_FINISH);
  PumpSheet();
  EXPECT_EQ(Take(), (Log{"0:killactive", "0:wizfinish"}));
  EXPECT_EQ(Current(), nullptr);
  // Finish counts as a confirmed end, with the same result as OK.
  EXPECT_EQ(PropSheet_GetResult(sheet_), 1);
}

TEST_F(PropSheetTest, PagesComeAndGoWhileTheSheetIsOpen) {
  auto pages = ThreePages();
  for (auto& p : pages) {
    p.dwFlags |= PSP_USECALLBACK;
    p.pfnCallback = &PageCallback;
  }
  pages[2].dwFlags |= PSP_PREMATURE;
  ASSERT_TRUE(Open(pages));
  EXPECT_NE(PageWindow(2), nullptr) << "made with the sheet";
  EXPECT_EQ(PageWindow(1), nullptr);
  using CB = std::vector<std::pair<int, UINT>>;
  // All three records are taken over first, in order. Page 2 is then made ahead of page 0, since
  // it wants its window before any page is shown.
  EXPECT_EQ(g_callbacks, (CB{{0, PSPCB_ADDREF}, {1, PSPCB_ADDREF}, {2, PSPCB_ADDREF}, {2, PSPCB_CREATE},
                             {0, PSPCB_CREATE}}));
  g_callbacks.clear();

  // Uses the same template as page 1 but the number 7, so the log and the callbacks can tell the
  // two apart.
  PROPSHEETPAGE extra = Page(kOrders, 7);
  extra.dwFlags |= PSP_USETITLE | PSP_USECALLBACK;
  extra.pszTitle = "持仓";
  extra.pfnCallback = &PageCallback;
  HPROPSHEETPAGE added = CreatePropertySheetPage(&extra);
  ASSERT_NE(added, nullptr);
  extra.pszTitle = "changed after";  // the handle kept its own copy
  ASSERT_TRUE(PropSheet_InsertPage(sheet_, 1, added));
  EXPECT_EQ(TabTexts(), (std::vector<std::string>{"常规", "持仓", "下单", "风险控制"}));
  EXPECT_EQ(PropSheet_PageToIndex(sheet_, added), 1);
  EXPECT_EQ(PropSheet_IndexToPage(sheet_, 1), added);
  // The pages at 1 and 2 now share this template, and the lower index wins.
  EXPECT_EQ(PropSheet_IdToIndex(sheet_, kOrders), 1) << "the first page of that template";
  EXPECT_EQ(PropSheet_IndexToId(sheet_, 3), kRisk);
  ASSERT_TRUE(PropSheet_SetCurSel(sheet_, added, 0));
  EXPECT_EQ(CurrentIndex(), 1);
  Take();

  // Removing the active page activates the one after it, without asking the one going.
  PropSheet_RemovePage(sheet_, 1, nullptr);
  EXPECT_EQ(Take(), (Log{"1:init", "1:setactive"}));
  EXPECT_EQ(TabTexts(), (std::vector<std::string>{"常规", "下单", "风险控制"}));
  EXPECT_EQ(CurrentIndex(), 1);
  // The page that followed has moved up to index 1, and the handle of the removed one is no longer
  // found.
  EXPECT_EQ(PropSheet_PageToIndex(sheet_, added), -1);
  // The neighbour is made before the removed page is released, so the sheet has its next page
  // ready first.
  EXPECT_EQ(g_callbacks, (CB{{7, PSPCB_ADDREF}, {7, PSPCB_CREATE}, {1, PSPCB_CREATE}, {7, PSPCB_RELEASE}}));
  EXPECT_FALSE(DestroyPropertySheetPage(added)) << "the sheet destroyed it";
  g_callbacks.clear();

  // The sheet takes over the handle when it accepts the page, so the test need not keep it. The
  // title is the one set in the record since the first copy.
  ASSERT_TRUE(PropSheet_AddPage(sheet_, CreatePropertySheetPage(&extra)));
  EXPECT_EQ(TabTexts().back(), "changed after");
  g_callbacks.clear();
  DestroyWindow(sheet_);
  // Destroying the sheet releases each page once, in tab order, including those that were never
  // shown.
  EXPECT_EQ(g_callbacks, (CB{{0, PSPCB_RELEASE}, {1, PSPCB_RELEASE}, {2, PSPCB_RELEASE}, {7, PSPCB_RELEASE}}));
}

TEST_F(PropSheetTest, RecordsOfDifferentSizesLieBackToBack) {
  // A short first-version record, a full one with the program's own data after it, and
  // a full one, one after the other in one block.
  struct WithData {
    // Has to be the first member, so that a pointer to the record is also a pointer to the whole
    // structure.
    PROPSHEETPAGE psp;
    char tag[16];
  };
  PROPSHEETPAGE a = Page(kGeneral, 0), c = Page(kRisk, 2);
  WithData b{Page(kOrders, 1), "private data"};
  // The step from one record to the next is that record's own dwSize: b begins at a.dwSize and c
  // at a.dwSize + sizeof(WithData). Stepping by sizeof(PROPSHEETPAGE) would land in the wrong
  // place.
  a.dwSize = PROPSHEETPAGE_V1_SIZE;
  b.psp.dwSize = sizeof b;
  std::vector<unsigned char> block(a.dwSize + b.psp.dwSize + c.dwSize);
  std::memcpy(block.data(), &a, a.dwSize);
  std::memcpy(block.data() + a.dwSize, &b, b.psp.dwSize);
  std::memcpy(block.data() + a.dwSize + b.psp.dwSize, &c, c.dwSize);
  // Static, because the callback inside the local structure can't reach ordinary locals of the
  // test. It is cleared in case the test runs more than once.
  static std::string tagSeen;
  tagSeen.clear();
  struct Reader {
    static INT_PTR CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
      if (msg == WM_INITDIALOG) {
        const PROPSHEETPAGE* psp = reinterpret_cast<const PROPSHEETPAGE*>(lParam);
        // The size shows that the program's data follows. It is checked before the cast, as a
        // plain record would have no tag to read.
        if (psp->dwSize == sizeof(WithData)) tagSeen = reinterpret_cast<const WithData*>(psp)->tag;
      }
      return PageProc(hwnd, msg, wParam, lParam);
    }
  };
  // Set in the block after copying, so just the middle record gets this procedure, which passes
  // everything on to PageProc.
  reinterpret_cast<WithData*>(block.data() + a.dwSize)->psp.pfnDlgProc = &Reader::Proc;

  PROPSHEETHEADER h{};
  h.dwSize = sizeof h;
  h.dwFlags = PSH_PROPSHEETPAGE | PSH_MODELESS;
  h.hwndParent = parent_;
  h.nPages = 3;
  h.ppsp = reinterpret_cast<LPCPROPSHEETPAGE>(block.data());
  sheet_ = reinterpret_cast<HWND>(PropertySheet(&h));
  ASSERT_NE(sheet_, nullptr);
  PumpSheet();
  // The third title differs from the one in ThreePages, as this record doesn't set its own and
  // takes the template's.
  EXPECT_EQ(TabTexts(), (std::vector<std::string>{"常规", "下单", "风控"}));
  ClickTab(1);
  ClickTab(2);
  EXPECT_EQ(Take(), (Log{"0:init", "0:setactive", "0:killactive", "1:init", "1:setactive", "1:killactive", "2:init",
                         "2:setactive"}));
  EXPECT_EQ(tagSeen, "private data") << "the page's copy holds all it declared";
}

TEST_F(PropSheetTest, QuerySiblingsStopsAtTheFirstPageThatAnswers) {
  ASSERT_TRUE(Open(ThreePages(), 0));
  ClickTab(1);
  ClickTab(2);
  Take();
  g_answers[{1, PSM_QUERYSIBLINGS}] = 42;
  // Page 0 answers 0, which passes the question on. Page 1 answers 42, so page 2 is never asked
  // although it exists.
  EXPECT_EQ(PropSheet_QuerySiblings(sheet_, 5, 0), 42);
  EXPECT_EQ(Take(), (Log{"0:siblings(5)", "1:siblings(5)"}));
}

TEST_F(PropSheetTest, CancelToCloseAndTitles) {
  ASSERT_TRUE(Open(ThreePages()));
  PropSheet_CancelToClose(sheet_);
  // PropSheet_CancelToClose only posts its request, so the buttons change when the queue is
  // pumped.
  PumpSheet();
  EXPECT_FALSE(Enabled(IDCANCEL));
  EXPECT_EQ(TextOf(GetDlgItem(sheet_, IDOK)), "关闭");
  // With PSH_PROPTITLE the sheet adds its own word for "properties" to the name. Without the flag,
  // the text below is used as it is, here from a string resource.
  PropSheet_SetTitle(sheet_, PSH_PROPTITLE, "rb2705");
  EXPECT_EQ(TextOf(sheet_), "rb2705 属性");
  PropSheet_SetTitle(sheet_, 0, MAKEINTRESOURCE(201));
  EXPECT_EQ(TextOf(sheet_), "交易设置");
}

TEST_F(PropSheetTest, BadHeadersAndRecordsAreRefused) {
  PROPSHEETPAGE good = Page(kGeneral, 0);
  PROPSHEETPAGE tiny = good;
  // Too short for even the first version of the record, so it is refused by its size.
  tiny.dwSize = 8;
  EXPECT_EQ(CreatePropertySheetPage(nullptr), nullptr);
  EXPECT_EQ(CreatePropertySheetPage(&tiny), nullptr);
  // A number that was never handed out as a page handle is answered with FALSE.
  EXPECT_FALSE(DestroyPropertySheetPage(reinterpret_cast<HPROPSHEETPAGE>(static_cast<UINT_PTR>(0x7777))));

  EXPECT_EQ(PropertySheet(nullptr), -1);
  std::vector<PROPSHEETPAGE> pages{good, good};
  PROPSHEETHEADER h = Header(pages, PSH_MODELESS);
  h.dwSize = 12;
  EXPECT_EQ(PropertySheet(&h), -1);
  h = Header(pages, PSH_MODELESS);
  // One more than allowed. The block holds just two records, so the count must be refused before
  // the records are read.
  h.nPages = MAXPROPPAGES + 1;
  EXPECT_EQ(PropertySheet(&h), -1);
  // A broken record in the block: nothing is made, and the good one before it is released.
  pages[0].dwFlags |= PSP_USECALLBACK;
  pages[0].pfnCallback = &PageCallback;
  pages[1].dwSize = 8;
  h = Header(pages, PSH_MODELESS);
  EXPECT_EQ(PropertySheet(&h), -1);
  // The reference taken for the good record is given back, so a failed call leaves nothing held.
  EXPECT_EQ(g_callbacks, (std::vector<std::pair<int, UINT>>{{0, PSPCB_ADDREF}, {0, PSPCB_RELEASE}}));
  EXPECT_TRUE(g_log.empty());
  // A handle that does not exist.
  HPROPSHEETPAGE bogus = reinterpret_cast<HPROPSHEETPAGE>(static_cast<UINT_PTR>(0x7777));
  h = PROPSHEETHEADER{};
  h.dwSize = sizeof h;
  h.dwFlags = PSH_MODELESS;
  h.nPages = 1;
  // Without PSH_PROPSHEETPAGE the header is read as a list of page handles and not as a block of
  // records.
  h.phpage = &bogus;
  EXPECT_EQ(PropertySheet(&h), -1);
}

// Pictures of a sheet and a wizard for people to look at, compared with nothing:
// scripts/pictures writes them.
TEST_F(PropSheetTest, DISABLED_PicturesOfASheetAndAWizard) {
  const std::string dir = "screenshots/controls";
  // The path is relative to the working directory. A folder that is already there is no error.
  std::filesystem::create_directories(dir);
  ASSERT_TRUE(Open(ThreePages()));
  ClickTab(1);
  // Marks a change, so the picture shows the Apply button enabled.
  PropSheet_Changed(sheet_, PageWindow(1));
  EXPECT_TRUE(platform::test::CaptureWindowToPng(sheet_, dir + "/propsheet.png"));
  DestroyWindow(sheet_);
  ASSERT_TRUE(Open(WizardPages(), PSH_WIZARD));
  // Goes to the second page, which has a page before it and one after it.
  ClickButton(ID_WIZNEXT);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(sheet_, dir + "/propsheet_wizard.png"));
}

}  // namespace
