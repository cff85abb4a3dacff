// CPropertySheet and CPropertyPage: a modal sheet switching pages by mouse and keys with
// data exchange on the way, validation that keeps a page, Apply, Cancel, wizards with
// their buttons and results, a sheet whose page array is built by a subclass, a child
// sheet inside a dialog, and the wrappers before and while the sheet exists.
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "afxtest.h"
#include "platform/afxdlgs.h"
#include "platform/commctrl.h"
#include "platform/winmodule.h"

namespace {

constexpr UINT kIddPrice = 300;
constexpr UINT kIddOrder = 301;
constexpr UINT kIddAlert = 302;
constexpr UINT kIddHost = 310;
constexpr int kIdcLimit = 3001;
constexpr int kIdcConfirm = 3002;
constexpr int kIdcAccount = 3011;
constexpr int kIdcLevel = 3021;
constexpr int kIdcHolder = 3100;
constexpr int kIdcHostEdit = 3101;
constexpr UINT kIdsSheet = 320;
constexpr UINT kIdsPrice = 321;
constexpr UINT kStep = WM_APP + 11;
constexpr UINT kTabChanged = 1563;

std::vector<std::string> g_log;
std::vector<std::string> g_boxes;
int RecordBox(HWND, LPCSTR text, LPCSTR, UINT) {
  g_boxes.emplace_back(text);
  return IDOK;
}

// Runs the thread's messages through the framework's pump (PreTranslateMessage first)
// until none is waiting.
void PumpFramework() {
  MSG m;
  for (int guard = 0; guard < 2000 && ::PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE); ++guard) {
    if (m.message == WM_QUIT) break;
    AfxGetThread()->PumpMessage();
  }
}

void Key(UINT vk, bool ctrl = false, bool shift = false) {
  if (ctrl) platform::test::InjectKey(VK_CONTROL, true);
  if (shift) platform::test::InjectKey(VK_SHIFT, true);
  platform::test::InjectKeyPress(vk);
  if (shift) platform::test::InjectKey(VK_SHIFT, false);
  if (ctrl) platform::test::InjectKey(VK_CONTROL, false);
  PumpFramework();
}

void ClickAt(HWND hwnd, const RECT& r) {
  POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  ::ClientToScreen(hwnd, &p);
  platform::test::InjectClick(platform::test::Button::Left, p.x, p.y);
  PumpFramework();
}

void ClickWindow(CWnd* w) {
  ASSERT_NE(w, nullptr);
  RECT r;
  w->GetClientRect(&r);
  ClickAt(w->m_hWnd, r);
}

void ClickTab(CPropertySheet& sheet, int i) {
  CTabCtrl* tab = sheet.GetTabControl();
  ASSERT_NE(tab, nullptr);
  RECT r{};
  ASSERT_TRUE(tab->GetItemRect(i, &r));
  ClickAt(tab->m_hWnd, r);
}

// A page that reports what the sheet asks of it.
class LoggedPage : public CPropertyPage {
 public:
  LoggedPage(UINT id, const char* name, UINT caption = 0, DWORD size = sizeof(PROPSHEETPAGE))
      : CPropertyPage(id, caption, size), name_(name) {}
  std::function<void(LoggedPage&)> onSetActive;
  LRESULT next = 0;
  LRESULT back = 0;
  BOOL finish = TRUE;
  BOOL allowCancel = TRUE;

  BOOL OnInitDialog() override {
    Log("init");
    return CPropertyPage::OnInitDialog();
  }
  BOOL OnSetActive() override {
    Log("setactive");
    if (onSetActive) onSetActive(*this);
    return CPropertyPage::OnSetActive();
  }
  BOOL OnKillActive() override {
    Log("killactive");
    return CPropertyPage::OnKillActive();
  }
  BOOL OnApply() override {
    Log("apply");
    return CPropertyPage::OnApply();
  }
  void OnReset() override { Log("reset"); }
  BOOL OnQueryCancel() override {
    Log("querycancel");
    return allowCancel;
  }
  LRESULT OnWizardNext() override {
    Log("wiznext");
    return next;
  }
  LRESULT OnWizardBack() override {
    Log("wizback");
    return back;
  }
  BOOL OnWizardFinish() override {
    Log("wizfinish");
    return finish;
  }

 private:
  void Log(const char* what) { g_log.push_back(name_ + ":" + what); }
  std::string name_;
};

class PricePage : public LoggedPage {
 public:
  explicit PricePage(UINT caption = 0, DWORD size = sizeof(PROPSHEETPAGE))
      : LoggedPage(kIddPrice, "price", caption, size) {}
  int limit = 100;
  int confirm = 1;
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Text(pDX, kIdcLimit, limit);
    DDV_MinMaxInt(pDX, limit, 1, 1000);
    DDX_Check(pDX, kIdcConfirm, confirm);
  }
};

class OrderPage : public LoggedPage {
 public:
  OrderPage() : LoggedPage(kIddOrder, "order") {}
  CString account = "8001";
  void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, kIdcAccount, account); }
};

class AlertPage : public LoggedPage {
 public:
  AlertPage() : LoggedPage(kIddAlert, "alert") {}
  int level = 3;
  void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, kIdcLevel, level); }
};

// A sheet that runs its test script one step per message once its modal loop shows it.
// The script must close the sheet; running out of steps ends it with -99.
class ScriptSheet : public CPropertySheet {
 public:
  explicit ScriptSheet(LPCSTR caption = "交易参数") : CPropertySheet(caption) {}
  std::vector<std::function<void(ScriptSheet&)>> steps;
  bool Visible(int id) { return ::IsWindowVisible(::GetDlgItem(m_hWnd, id)) != FALSE; }
  bool Enabled(int id) { return ::IsWindowEnabled(::GetDlgItem(m_hWnd, id)) != FALSE; }

 protected:
  // The loop is idle once the sheet shows: the script starts.
  afx_msg LRESULT OnKickIdle(WPARAM, LPARAM) {
    if (!started_) {
      started_ = true;
      PostMessage(kStep);
    }
    return 0;
  }
  afx_msg LRESULT OnStep(WPARAM, LPARAM) {
    size_t i = next_++;
    if (i >= steps.size()) {
      EndDialog(-99);
      return 0;
    }
    steps[i](*this);
    if (::IsWindow(m_hWnd)) PostMessage(kStep);
    return 0;
  }
  DECLARE_MESSAGE_MAP()

 private:
  size_t next_ = 0;
  bool started_ = false;
};

BEGIN_MESSAGE_MAP(ScriptSheet, CPropertySheet)
  ON_MESSAGE(WM_KICKIDLE, &ScriptSheet::OnKickIdle)
  ON_MESSAGE(kStep, &ScriptSheet::OnStep)
END_MESSAGE_MAP()

class PropSheetTest : public afxtest::AfxTest {
 protected:
  void SetUp() override {
    AfxTest::SetUp();
    ::InitCommonControls();
    // No modifier key left down by an earlier test.
    for (UINT vk : {VK_SHIFT, VK_CONTROL, VK_MENU}) platform::test::InjectKey(vk, false);
    afxtest::Drain();
    g_log.clear();
    g_boxes.clear();
    oldBox_ = AfxSetMessageBoxHook(RecordBox);
    lib_ = ::LoadLibrary("afxsheettest.dll");
    ASSERT_TRUE(lib_);
    oldHandle_ = AfxGetResourceHandle();
    AfxSetResourceHandle(lib_);
  }
  void TearDown() override {
    AfxSetResourceHandle(oldHandle_);
    ::FreeLibrary(lib_);
    AfxSetMessageBoxHook(oldBox_);
    AfxTest::TearDown();
  }
  using Log = std::vector<std::string>;
  static Log Take() {
    Log out;
    out.swap(g_log);
    return out;
  }
  AFX_MESSAGEBOX_HOOK oldBox_ = nullptr;
  HINSTANCE lib_ = nullptr;
  HINSTANCE oldHandle_ = nullptr;
};

TEST_F(PropSheetTest, ModalSheetSwitchesPagesAndExchangesTheirData) {
  PricePage price(kIdsPrice);
  OrderPage order;
  AlertPage alert;
  ScriptSheet sheet;
  sheet.AddPage(&price);
  sheet.AddPage(&order);
  sheet.AddPage(&alert);
  CString limitShown;
  sheet.steps = {
      [&](ScriptSheet& s) {
        EXPECT_EQ(Take(), (Log{"price:init", "price:setactive"}));
        EXPECT_EQ(s.GetActivePage(), &price);
        EXPECT_EQ(s.GetActiveIndex(), 0);
        EXPECT_EQ(s.GetPageCount(), 3);
        EXPECT_EQ(price.GetParentSheet(), &s);
        EXPECT_EQ(order.m_hWnd, nullptr) << "made when first shown";
        CString caption;
        s.GetWindowText(caption);
        EXPECT_EQ(caption, CString("交易参数"));
        char text[32] = {};
        TCITEM item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        s.GetTabControl()->GetItem(0, &item);
        EXPECT_STREQ(text, "价格设置") << "the caption id overrides the template's";
        EXPECT_EQ(CString(price.m_psp.pszTitle), CString("价格设置"));
        EXPECT_EQ(price.GetDlgItemInt(kIdcLimit), 100u);
        // The user types a limit and picks the second tab with the mouse.
        price.SetDlgItemText(kIdcLimit, "250");
        ClickTab(s, 1);
        EXPECT_EQ(Take(), (Log{"price:killactive", "order:init", "order:setactive"}));
        EXPECT_EQ(price.limit, 250) << "stored on leaving the page";
        EXPECT_EQ(s.GetActivePage(), &order);
        EXPECT_EQ(s.GetTabControl()->GetCurSel(), 1);
        EXPECT_FALSE(price.IsWindowVisible());
      },
      [&](ScriptSheet& s) {
        order.SetDlgItemText(kIdcAccount, "8002");
        order.GetDlgItem(kIdcAccount)->SetFocus();
        // Ctrl+Tab from the page's edit goes through the page to the sheet.
        Key(VK_TAB, true);
        EXPECT_EQ(s.GetActiveIndex(), 2);
        EXPECT_EQ(order.account, CString("8002"));
        EXPECT_EQ(CWnd::GetFocus(), s.GetTabControl()) << "the focus left the hidden page";
        // Back on the first page its controls show the members again.
        price.limit = 300;
        Key(VK_PRIOR, true);
        Key(VK_PRIOR, true);
        EXPECT_EQ(s.GetActivePage(), &price);
        price.GetDlgItemText(kIdcLimit, limitShown);
        Take();
        Key(VK_RETURN);  // the sheet's default button
      },
  };
  EXPECT_EQ(sheet.DoModal(), IDOK);
  EXPECT_EQ(sheet.m_hWnd, nullptr);
  EXPECT_EQ(price.m_hWnd, nullptr);
  EXPECT_EQ(limitShown, CString("300"));
  EXPECT_EQ(Take(), (Log{"price:killactive", "price:apply", "order:apply", "alert:apply"}));
  EXPECT_EQ(price.limit, 300);
  EXPECT_EQ(order.account, CString("8002"));
}

TEST_F(PropSheetTest, APageThatFailsValidationKeepsTheSheetOnIt) {
  PricePage price;
  OrderPage order;
  ScriptSheet sheet;
  sheet.AddPage(&price);
  sheet.AddPage(&order);
  sheet.steps = {
      [&](ScriptSheet& s) {
        Take();
        price.SetDlgItemText(kIdcLimit, "0");
        ClickTab(s, 1);
        EXPECT_EQ(s.GetActivePage(), &price);
        EXPECT_EQ(s.GetTabControl()->GetCurSel(), 0);
        ASSERT_EQ(g_boxes.size(), 1u);
        EXPECT_EQ(g_boxes[0], "Please enter an integer between 1 and 1000.");
        EXPECT_EQ(CWnd::GetFocus(), price.GetDlgItem(kIdcLimit));
        // OK is refused the same way.
        s.SendMessage(WM_COMMAND, IDOK, reinterpret_cast<LPARAM>(::GetDlgItem(s.m_hWnd, IDOK)));
        EXPECT_NE(s.GetActivePage(), nullptr);
        EXPECT_EQ(g_boxes.size(), 2u);
        Take();
        price.allowCancel = FALSE;
        Key(VK_ESCAPE);
        EXPECT_EQ(Take(), (Log{"price:querycancel"}));
        price.allowCancel = TRUE;
        Key(VK_ESCAPE);
      },
  };
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  EXPECT_EQ(Take(), (Log{"price:querycancel", "price:reset"})) << "the order page was never made";
}

TEST_F(PropSheetTest, ApplyFollowsTheModifiedPages) {
  PricePage price;
  OrderPage order;
  ScriptSheet sheet;
  sheet.AddPage(&price);
  sheet.AddPage(&order);
  sheet.steps = {
      [&](ScriptSheet& s) {
        EXPECT_FALSE(s.Enabled(ID_APPLY_NOW));
        price.SetModified();
        EXPECT_TRUE(s.Enabled(ID_APPLY_NOW));
        price.SetModified(FALSE);
        EXPECT_FALSE(s.Enabled(ID_APPLY_NOW));
        price.SetModified();
        price.SetDlgItemText(kIdcLimit, "42");
        Take();
        ClickWindow(s.GetDlgItem(ID_APPLY_NOW));
        EXPECT_EQ(Take(), (Log{"price:killactive", "price:apply", "price:setactive"}));
        EXPECT_EQ(price.limit, 42);
        EXPECT_FALSE(s.Enabled(ID_APPLY_NOW));
        EXPECT_EQ(s.GetActivePage(), &price) << "Apply keeps the sheet open";
        price.CancelToClose();
        EXPECT_FALSE(s.Enabled(IDCANCEL));
        CString ok;
        s.GetDlgItem(IDOK)->GetWindowText(ok);
        EXPECT_EQ(ok, CString("关闭"));
        s.SendMessage(WM_CLOSE);
      },
  };
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
}

TEST_F(PropSheetTest, WizardStepsThroughItsPagesAndFinishes) {
  PricePage price;
  OrderPage order;
  AlertPage alert;
  price.onSetActive = [](LoggedPage& p) { p.GetParentSheet()->SetWizardButtons(PSWIZB_NEXT); };
  order.onSetActive = [](LoggedPage& p) { p.GetParentSheet()->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT); };
  alert.onSetActive = [](LoggedPage& p) { p.GetParentSheet()->SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH); };
  ScriptSheet sheet;
  sheet.AddPage(&price);
  sheet.AddPage(&order);
  sheet.AddPage(&alert);
  sheet.SetWizardMode();
  EXPECT_TRUE(sheet.IsWizard());
  sheet.steps = {
      [&](ScriptSheet& s) {
        EXPECT_FALSE(s.Enabled(ID_WIZBACK));
        EXPECT_TRUE(s.Visible(ID_WIZNEXT) && s.Enabled(ID_WIZNEXT));
        EXPECT_FALSE(s.Visible(ID_WIZFINISH));
        EXPECT_FALSE(s.GetTabControl()->IsWindowVisible());
        EXPECT_EQ(CWnd::GetFocus(), price.GetDlgItem(kIdcLimit));
        price.SetDlgItemText(kIdcLimit, "77");
        Take();
        Key(VK_RETURN);  // Next is the default button
        EXPECT_EQ(Take(), (Log{"price:wiznext", "price:killactive", "order:init", "order:setactive"}));
        EXPECT_EQ(price.limit, 77);
        EXPECT_TRUE(s.Enabled(ID_WIZBACK));
        ClickWindow(s.GetDlgItem(ID_WIZNEXT));
        EXPECT_EQ(s.GetActivePage(), &alert);
        EXPECT_TRUE(s.Visible(ID_WIZFINISH) && s.Enabled(ID_WIZFINISH));
        EXPECT_FALSE(s.Visible(ID_WIZNEXT));
        alert.finish = FALSE;
        Take();
        ClickWindow(s.GetDlgItem(ID_WIZFINISH));
        EXPECT_EQ(Take(), (Log{"alert:killactive", "alert:wizfinish"}));
        EXPECT_EQ(s.GetActivePage(), &alert) << "the page kept the wizard open";
        alert.finish = TRUE;
        ClickWindow(s.GetDlgItem(ID_WIZFINISH));
      },
  };
  EXPECT_EQ(sheet.DoModal(), ID_WIZFINISH);
  EXPECT_EQ(Take(), (Log{"alert:killactive", "alert:wizfinish"}));
}

TEST_F(PropSheetTest, WizardPagesJumpAndResultsComeFromTheCloser) {
  struct Case {
    const char* what;
    INT_PTR result;
  } cases[] = {{"press finish", ID_WIZFINISH}, {"end dialog", 1234}, {"cancel", IDCANCEL}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PricePage price;
    OrderPage order;
    AlertPage alert;
    price.next = kIddAlert;  // straight to the last page
    ScriptSheet sheet;
    sheet.AddPage(&price);
    sheet.AddPage(&order);
    sheet.AddPage(&alert);
    sheet.SetWizardMode();
    std::string what = c.what;
    sheet.steps = {
        [&](ScriptSheet& s) {
          s.PressButton(PSBTN_NEXT);
          EXPECT_EQ(s.GetActivePage(), &alert);
          EXPECT_EQ(order.m_hWnd, nullptr);
          if (what == "press finish") {
            // As the system's page tab control does: the result first, then the press.
            s.m_nModalResult = ID_WIZFINISH;
            s.PressButton(PSBTN_FINISH);
          } else if (what == "end dialog") {
            s.EndDialog(1234);
          } else {
            ClickWindow(s.GetDlgItem(IDCANCEL));
          }
        },
    };
    EXPECT_EQ(sheet.DoModal(), c.result);
  }
}

// A sheet that lays out its page array itself, as the system's notifying sheets do:
// each page's record with its own size, one after the other, templates untouched.
class BlockSheet : public CPropertySheet {
 public:
  BlockSheet() : CPropertySheet("块") {}
  std::vector<size_t> offsets;
  const PROPSHEETHEADER& Header() const { return m_psh; }

 protected:
  void BuildPropPageArray() override {
    std::free(const_cast<PROPSHEETPAGE*>(m_psh.ppsp));
    m_psh.ppsp = nullptr;
    size_t total = 0;
    for (int i = 0; i < m_pages.GetSize(); ++i) total += GetPage(i)->m_psp.dwSize;
    unsigned char* block = static_cast<unsigned char*>(std::malloc(total));
    if (!block) AfxThrowMemoryException();
    unsigned char* at = block;
    offsets.clear();
    for (int i = 0; i < m_pages.GetSize(); ++i) {
      CPropertyPage* page = GetPage(i);
      std::memcpy(at, &page->m_psp, page->m_psp.dwSize);
      offsets.push_back(static_cast<size_t>(at - block));
      at += page->m_psp.dwSize;
    }
    m_psh.ppsp = reinterpret_cast<LPCPROPSHEETPAGE>(block);
    m_psh.nPages = static_cast<UINT>(m_pages.GetSize());
  }
};

TEST_F(PropSheetTest, ASubclassBuildsThePageArrayFromRecordsOfDifferentSizes) {
  PricePage price(0, PROPSHEETPAGE_V1_SIZE);
  OrderPage order;
  AlertPage alert;
  BlockSheet sheet;
  sheet.AddPage(&price);
  sheet.AddPage(&order);
  sheet.AddPage(&alert);
  ASSERT_TRUE(sheet.Create());
  Track(sheet.m_hWnd);
  PumpFramework();
  EXPECT_EQ(sheet.offsets,
            (std::vector<size_t>{0, PROPSHEETPAGE_V1_SIZE, PROPSHEETPAGE_V1_SIZE + sizeof(PROPSHEETPAGE)}));
  EXPECT_EQ(sheet.Header().nPages, 3u);
  EXPECT_EQ(sheet.GetActivePage(), &price);
  EXPECT_TRUE(sheet.SetActivePage(&alert));
  EXPECT_EQ(sheet.GetActivePage(), &alert);
  EXPECT_TRUE(sheet.SetActivePage(1));
  EXPECT_EQ(sheet.GetActivePage(), &order);
  EXPECT_EQ(Take(), (Log{"price:init", "price:setactive", "price:killactive", "alert:init", "alert:setactive",
                         "alert:killactive", "order:init", "order:setactive"}));
  // A modeless sheet shows no standard buttons and ends above where they were.
  CWnd* ok = sheet.GetDlgItem(IDOK);
  ASSERT_NE(ok, nullptr);
  EXPECT_FALSE(ok->IsWindowVisible());
  EXPECT_FALSE(ok->IsWindowEnabled());
  CRect okRect, client;
  ok->GetWindowRect(&okRect);
  sheet.ScreenToClient(&okRect);
  sheet.GetClientRect(&client);
  EXPECT_LE(client.bottom, okRect.top);

  for (int bad : {-1, 3}) {
    bool thrown = false;
    try {
      sheet.GetPage(bad);
    } catch (CInvalidArgException* e) {
      e->Delete();
      thrown = true;
    }
    EXPECT_TRUE(thrown) << bad;
  }
  sheet.DestroyWindow();
}

TEST_F(PropSheetTest, WrappersBeforeTheSheetExists) {
  PricePage price;
  OrderPage order;
  CPropertySheet sheet(kIdsSheet, nullptr, 1);
  EXPECT_EQ(CString(sheet.m_psh.pszCaption), CString("交易参数"));
  sheet.AddPage(&price);
  sheet.AddPage(&order);
  EXPECT_EQ(sheet.GetPageCount(), 2);
  EXPECT_EQ(sheet.GetActiveIndex(), 1) << "the page to start on";
  EXPECT_EQ(sheet.GetActivePage(), &order);
  EXPECT_EQ(sheet.GetTabControl(), nullptr);
  EXPECT_TRUE(sheet.SetActivePage(0));
  EXPECT_EQ(sheet.m_psh.nStartPage, 0u);
  EXPECT_EQ(sheet.GetPageIndex(&order), 1);
  sheet.SetTitle("rb2705", PSH_PROPTITLE);
  EXPECT_TRUE(sheet.m_psh.dwFlags & PSH_PROPTITLE);
  sheet.RemovePage(&price);
  EXPECT_EQ(sheet.GetPageCount(), 1);
  EXPECT_EQ(sheet.GetPage(0), &order);
  EXPECT_FALSE(sheet.IsWizard());

  // The title with its style reaches the window.
  ASSERT_TRUE(sheet.Create());
  Track(sheet.m_hWnd);
  CString title;
  sheet.GetWindowText(title);
  EXPECT_EQ(title, CString("rb2705 属性"));
  sheet.DestroyWindow();
}

TEST_F(PropSheetTest, PagesComeAndGoWhileTheSheetIsOpen) {
  PricePage price;
  OrderPage order;
  AlertPage alert;
  CPropertySheet sheet("设置");
  sheet.AddPage(&price);
  sheet.AddPage(&order);
  ASSERT_TRUE(sheet.Create());
  Track(sheet.m_hWnd);
  sheet.AddPage(&alert);
  EXPECT_EQ(sheet.GetPageCount(), 3);
  EXPECT_TRUE(sheet.SetActivePage(2));
  EXPECT_EQ(sheet.GetActivePage(), &alert);
  EXPECT_NE(alert.m_hWnd, nullptr);

  sheet.RemovePage(&alert);
  EXPECT_EQ(sheet.GetPageCount(), 2);
  EXPECT_EQ(alert.m_hWnd, nullptr) << "its window went with it";
  EXPECT_EQ(sheet.GetActivePage(), &order) << "the neighbour took its place";
  sheet.RemovePage(0);
  EXPECT_EQ(sheet.GetPageIndex(&order), 0);
  EXPECT_EQ(sheet.GetActivePage(), &order);
  EXPECT_EQ(price.m_hWnd, nullptr);
  sheet.DestroyWindow();
  EXPECT_EQ(order.m_hWnd, nullptr);
}

TEST_F(PropSheetTest, APageWithoutItsTemplateIsNeverShown) {
  PricePage price;
  LoggedPage missing(999, "missing");
  CPropertySheet sheet("设置");
  sheet.AddPage(&price);
  sheet.AddPage(&missing);
  ASSERT_TRUE(sheet.Create());
  Track(sheet.m_hWnd);
  Take();
  EXPECT_FALSE(sheet.SetActivePage(1));
  EXPECT_EQ(Take(), (Log{"price:killactive", "price:setactive"})) << "the page that was active stays";
  EXPECT_EQ(sheet.GetActivePage(), &price);
  EXPECT_EQ(missing.m_hWnd, nullptr);
  // Nothing is left waiting to attach the next window to the page.
  CWnd other;
  ASSERT_TRUE(other.CreateEx(0, nullptr, "other", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  EXPECT_EQ(missing.m_hWnd, nullptr);
  other.DestroyWindow();
  sheet.DestroyWindow();
}

// The system's page tab control: a sheet inside a dialog, over a tab control of the
// template, that tells its parent when the user changed tabs.
class NotifySheet : public CPropertySheet {
 public:
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
    if (reinterpret_cast<NMHDR*>(lParam)->code == static_cast<UINT>(TCN_SELCHANGE))
      GetParent()->SendMessage(kTabChanged);
    return CPropertySheet::OnNotify(wParam, lParam, pResult);
  }
};

class HostDialog : public CDialog {
 public:
  HostDialog() : CDialog(kIddHost) {}
  NotifySheet sheet;
  PricePage price;
  OrderPage order;
  int changes = 0;
  int oks = 0;
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    sheet.AddPage(&price);
    sheet.AddPage(&order);
    CWnd* holder = GetDlgItem(kIdcHolder);
    CRect r;
    holder->GetWindowRect(&r);
    ScreenToClient(&r);
    holder->ShowWindow(SW_HIDE);
    holder->EnableWindow(FALSE);
    if (!sheet.Create(this, WS_CHILD | WS_VISIBLE, 0)) return TRUE;
    sheet.ModifyStyleEx(0, WS_EX_CONTROLPARENT);
    sheet.ModifyStyle(0, WS_TABSTOP);
    sheet.SetWindowPos(nullptr, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    sheet.GetTabControl()->MoveWindow(0, 0, r.Width(), r.Height());
    sheet.SetActivePage(0);
    return TRUE;
  }
  void OnOK() override { ++oks; }

 protected:
  afx_msg LRESULT OnTabChanged(WPARAM, LPARAM) {
    ++changes;
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(HostDialog, CDialog)
  ON_MESSAGE(kTabChanged, &HostDialog::OnTabChanged)
END_MESSAGE_MAP()

TEST_F(PropSheetTest, AChildSheetInsideADialogTakesItsTabControlsPlace) {
  HostDialog host;
  ASSERT_TRUE(host.Create(kIddHost));
  Track(host.m_hWnd);
  host.ShowWindow(SW_SHOW);
  PumpFramework();
  NotifySheet& sheet = host.sheet;
  ASSERT_NE(sheet.m_hWnd, nullptr);
  EXPECT_EQ(sheet.GetParent(), &host);
  CRect holder, placed;
  host.GetDlgItem(kIdcHolder)->GetWindowRect(&holder);
  sheet.GetWindowRect(&placed);
  EXPECT_EQ(placed, holder);
  EXPECT_FALSE(sheet.GetDlgItem(IDOK)->IsWindowVisible());
  EXPECT_EQ(sheet.GetActivePage(), &host.price);

  ClickTab(sheet, 1);
  EXPECT_EQ(host.changes, 1);
  EXPECT_EQ(sheet.GetActivePage(), &host.order);

  // The dialog's Tab order runs through the sheet's page.
  host.GetDlgItem(IDCANCEL)->SetFocus();
  Key(VK_TAB);
  EXPECT_EQ(CWnd::GetFocus(), host.order.GetDlgItem(kIdcAccount));
  // Enter there is the dialog's, not the sheet's.
  Key(VK_RETURN);
  EXPECT_EQ(host.oks, 1);
  EXPECT_EQ(sheet.GetActivePage(), &host.order);
  // Ctrl+Tab in the page still turns the sheet's pages.
  Key(VK_TAB, true);
  EXPECT_EQ(sheet.GetActivePage(), &host.price);
  EXPECT_EQ(host.changes, 1) << "only the user's choice of tab is told";
  host.DestroyWindow();
  EXPECT_EQ(sheet.m_hWnd, nullptr);
  EXPECT_EQ(host.price.m_hWnd, nullptr);
}

}  // namespace
