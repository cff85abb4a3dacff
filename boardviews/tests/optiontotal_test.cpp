// The option total screen, its tab window and its chart tab over the answering main window.
#include <memory>

#include "basekit/cipher.h"
#include "overview_fixture.h"
#include "plotwindows/jusikboardviewschartwnd.h"
#include "trade.h"

namespace resultgridtest {
namespace optiontotaltest {

// A record of the symbol master's size with only the bytes the boards test.
struct FakeCode {
  alignas(8) char bytes[sizeof(CODE_TABLE)];
  FakeCode(char kind, char flag) {
    std::memset(bytes, ' ', sizeof bytes);
    bytes[420] = kind;
    bytes[489] = flag;
  }
  CODE_TABLE* get() { return reinterpret_cast<CODE_TABLE*>(bytes); }
};

// Records the symbols a chart tab hands up.
class CodeRecorder : public CWnd {
 public:
  std::vector<CODE_TABLE*> codes;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_CODE_SELECTED) {
      codes.push_back(reinterpret_cast<CODE_TABLE*>(wParam));
      return 1;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class FailingFills : public CKejaInfoSubChegWnd {
 public:
  BOOL Create(LPCSTR, LPCSTR, DWORD, const RECT&, CWnd*, UINT, CCreateContext*) override { return FALSE; }
};

// A tab window whose visible tabs and trade windows the test chooses.
class TestTabWnd : public COptTotalSubBottomTabWnd {
 public:
  UINT hidden = 0;
  bool failFills = false;
  void InitTab(UINT nMask, int nCount, CString strTitles) override {
    COptTotalSubBottomTabWnd::InitTab(nMask & ~hidden, nCount, strTitles);
  }

 protected:
  CKejaInfoBaseWnd* NewTradeWnd(int nValue) override {
    if (failFills && nValue == OPTTOTAL_TAB_FILLS) return new FailingFills;
    return COptTotalSubBottomTabWnd::NewTradeWnd(nValue);
  }
};

TIV_CLICK_LINK Notice(BYTE what, void* data) {
  TIV_CLICK_LINK n{};
  n.bFlags[0] = 1;
  n.bFlags[1] = what;
  n.bFlags[2] = 1;
  n.pCodeTable = static_cast<CODE_TABLE*>(data);
  return n;
}

#pragma pack(push, 1)
struct InitRequest {
  int nCode;
  TIV_DRAG_RECORD* pInfo;
};
#pragma pack(pop)

void Pump() {
  MSG msg;
  for (int i = 0; i < 200 && ::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
    ::TranslateMessage(&msg);
    ::DispatchMessage(&msg);
  }
}

// The account the board last handed to an embedded user screen: the value "S_KEJA" of the
// newest data ID the window made; empty when its newest carries none.
CString HandedAccount(CScriptTmpWnd& wnd) {
  for (long id = CWrappingScreen::StaticMakeDataID(nullptr) - 1; id >= 0; --id)
    if (CWrappingScreen::StaticGetDataMaker(id) == static_cast<_ISCRIPTDATA*>(&wnd))
      return CWrappingScreen::StaticGetDataValue(id, "S_KEJA", FALSE);
  return CString();
}

// What the embedded screen's script answers when the board asks for its account (the
// screen-link value of its host), as a script that keeps the account it was handed does.
void ScriptAnswersAccount(CScriptTmpWnd& wnd, const char* account) {
  ASSERT_NE(wnd.GetHost(), nullptr);
  CScriptBaseWnd::StaticSetDataValue(wnd.GetHost()->GetScreenLinkDataID(), "SCREENLINK_ACCOUNT", account);
}

class OptionTotalTest : public OverviewTest {
 protected:
  void SetUp() override {
    OverviewTest::SetUp();
    if (HasFatalFailure()) return;
    // The user screens the board embeds: the panel and the time and daily tabs.
    ::CoInitialize(nullptr);
    for (const char* name : {"821010", "840100", "840110"}) {
      std::string text = std::string("<Form FormName=\"") + name +
                         "\"><Rect Left=\"0\" Top=\"0\" Right=\"358\" Bottom=\"576\"/>"
                         "<Property BkDSPKind=\"0\" clrBkgnd=\"16777215\" FixBkgnd=\"0\"/><Controls/>"
                         "<Script Language=\"JavaScript\" EKey=\"000000000000000000\">var n = 0;</Script></Form>";
      CZMCLibrary().Encryption(text.data(), static_cast<int>(text.size()), 1);
      fs::create_directories(temp_ + "/map/Builder");
      std::ofstream(temp_ + "/map/Builder/" + name + ".qsf", std::ios::binary) << text;
    }
  }
  void TearDown() override {
    for (CWnd* w : windows_)
      if (::IsWindow(w->GetSafeHwnd())) w->DestroyWindow();
    for (CWnd* w : windows_) delete w;
    frame_->owner = nullptr;
    OverviewTest::TearDown();
  }

  COptTotalScreen* MakeScreen(int width = 1010, int height = 578) {
    auto* screen = new COptTotalScreen;
    windows_.push_back(screen);
    frame_->owner = screen;
    EXPECT_TRUE(screen->Create(nullptr, "screen", WS_CHILD | WS_VISIBLE, CRect(0, 0, width, height), frame_, 7));
    return screen;
  }

  // A bare screen that owns a tab window of the test's kind.
  TestTabWnd* MakeTabWnd(UINT hidden = 0, bool failFills = false) {
    auto* screen = new CScreenBase;
    windows_.push_back(screen);
    frame_->owner = screen;
    EXPECT_TRUE(screen->Create(nullptr, "screen", WS_CHILD | WS_VISIBLE, CRect(0, 0, 650, 330), frame_, 8));
    auto* tabs = new TestTabWnd;
    windows_.insert(windows_.begin(), tabs);
    tabs->hidden = hidden;
    tabs->failFills = failFills;
    tabs->SetDefaultSize(650, 330);
    EXPECT_TRUE(tabs->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 650, 330), screen, 9));
    return tabs;
  }

  std::vector<CWnd*> windows_;
};

TEST_F(OptionTotalTest, OnlyTradedOptionsAreCorrectItems) {
  const struct {
    char kind, flag;
    int expected;
  } cases[] = {{'6', '1', 1}, {'6', '0', 0}, {'4', '1', 0}, {'1', '1', 0}, {'L', '1', 0}, {'6', ' ', 0}};
  for (const auto& c : cases) {
    FakeCode code(c.kind, c.flag);
    EXPECT_EQ(COptTotalScreen::IsCorrectItem(code.get()), c.expected) << c.kind << c.flag;
  }
  EXPECT_EQ(COptTotalScreen::IsCorrectItem(nullptr), 0);
  ASSERT_NE(Code("cu2702C76000"), nullptr);
  EXPECT_EQ(COptTotalScreen::IsCorrectItem(Code("cu2702C76000")), 1);
  EXPECT_EQ(COptTotalScreen::IsCorrectItem(Code("cu2702")), 0);
}

TEST_F(OptionTotalTest, OpensOnTheDefaultOptionWithTheChartTabAndKeepsThePanelAtTheRightEdge) {
  COptTotalScreen* screen = MakeScreen();
  CRect size;
  screen->CalcDefaultScreenSize(size);
  EXPECT_EQ(size, CRect(0, 0, 1010, 578));
  screen->OnInitialScreenBase(0);
  Pump();
  CODE_TABLE* option = Code("cu2702C76000");
  EXPECT_EQ(screen->GetCurrentCodeTable(), option);
  COptTotalSubBottomTabWnd& tabs = screen->GetLeftWnd().GetTabWnd();
  EXPECT_EQ(tabs.GetSelectTab(), OPTTOTAL_TAB_CHART);
  EXPECT_EQ(tabs.GetTabCtrl().GetItemCount(), 6);
  EXPECT_EQ(tabs.GetTabWnd(), nullptr);
  EXPECT_EQ(tabs.GetIFCodeSelect(), option);
  EXPECT_EQ(tabs.GetChartTab()->GetIFCodeSelect(), option);
  ASSERT_NE(screen->GetPanel().GetHost(), nullptr);
  EXPECT_EQ(screen->GetPanel().GetHost()->GetFormName(), "821010");
  EXPECT_NE(screen->GetPanel().GetHost()->GetWrappingScreen(), nullptr);

  // Narrower than the panel: the panel still takes the right edge, one pixel beyond it.
  for (int cx : {1010, 300}) {
    screen->MoveWindow(0, 0, cx, 578);
    CRect panel;
    screen->GetPanel().GetWindowRect(&panel);
    screen->ScreenToClient(&panel);
    EXPECT_EQ(panel.left, cx - 359) << cx;
    EXPECT_EQ(panel.right, cx + 1) << cx;
  }
}

TEST_F(OptionTotalTest, LinkingNoticesChangeTheSymbolOrTheAccount) {
  COptTotalScreen* screen = MakeScreen();
  screen->OnInitialScreenBase(0);
  Pump();
  CODE_TABLE* call = Code("cu2702C76000");
  CODE_TABLE* put = Code("cu2702P76000");

  // A symbol notice without a record changes nothing; one with a future is refused.
  TIV_CLICK_LINK none = Notice(1, nullptr);
  EXPECT_EQ(screen->SendMessage(WM_TIV_INTERLOCKING, reinterpret_cast<WPARAM>(&none), 0), 1);
  EXPECT_EQ(screen->GetCurrentCodeTable(), call);
  TIV_CLICK_LINK future = Notice(1, Code("cu2702"));
  EXPECT_EQ(screen->SendMessage(WM_TIV_INTERLOCKING, reinterpret_cast<WPARAM>(&future), 0), 1);
  EXPECT_EQ(screen->GetCurrentCodeTable(), call);
  TIV_CLICK_LINK other = Notice(1, put);
  EXPECT_EQ(screen->SendMessage(WM_TIV_INTERLOCKING, reinterpret_cast<WPARAM>(&other), 0), 1);
  EXPECT_EQ(screen->GetCurrentCodeTable(), put);
  Pump();
  EXPECT_EQ(screen->GetLeftWnd().GetTabWnd().GetChartTab()->GetIFCodeSelect(), put);

  // An account notice sets the panel's account; on the chart tab it goes no further.
  char record[189] = {};
  std::memcpy(record + 1, "8002           ", 15);
  TIV_CLICK_LINK account = Notice(2, record);
  EXPECT_EQ(screen->SendMessage(WM_TIV_INTERLOCKING, reinterpret_cast<WPARAM>(&account), 0), 0);
  EXPECT_EQ(HandedAccount(screen->GetPanel()), "8002");
  COptTotalSubBottomTabWnd& tabs = screen->GetLeftWnd().GetTabWnd();
  EXPECT_EQ(tabs.GetTabWnd(), nullptr);

  // On an order-list tab it reaches the list; a user-screen tab takes nothing.
  tabs.SetSelectTab(OPTTOTAL_TAB_UNFILLED, 1);
  auto* list = dynamic_cast<CKejaInfoSubMiChegWnd*>(tabs.GetTabWnd());
  ASSERT_NE(list, nullptr);
  std::memcpy(record + 1, "8003           ", 15);
  screen->SendMessage(WM_TIV_INTERLOCKING, reinterpret_cast<WPARAM>(&account), 0);
  EXPECT_EQ(list->GetAccount(), "8003");
  tabs.SetSelectTab(OPTTOTAL_TAB_TIME, 1);
  ASSERT_NE(dynamic_cast<CScriptTmpWnd*>(tabs.GetTabWnd()), nullptr);
  std::memcpy(record + 1, "8004           ", 15);
  EXPECT_EQ(tabs.SendMessage(WM_TIV_INTERLOCKING, reinterpret_cast<WPARAM>(&account), 1), 0);
  EXPECT_EQ(HandedAccount(*static_cast<CScriptTmpWnd*>(tabs.GetTabWnd())), "");

  // The account query among the screen's windows answers the panel's account.
  ScriptAnswersAccount(screen->GetPanel(), "8003");
  int reply[5] = {};
  MAINFRAME_REQUEST query{1027, nullptr, reply};
  EXPECT_EQ(screen->SendMessage(WM_TIV_MAINFRAME_REQUEST, 0, reinterpret_cast<LPARAM>(&query)), 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(reply + 1), 4), "8003");
}

TEST_F(OptionTotalTest, StartRecordGivesTheAccountAndTheSymbolToEveryPart) {
  COptTotalScreen* screen = MakeScreen();
  TIV_DRAG_RECORD info{};
  info.nKind = 2;
  info.nContents = 3;
  std::memcpy(info.szAccount, "  8001         ", 15);
  Put(info.szCode, 31, "cu2702P76000");
  InitRequest request{2001, &info};
  EXPECT_EQ(screen->SendMessage(WM_TIV_INIT_SCREEN, reinterpret_cast<WPARAM>(&request), 0), 0);
  Pump();
  CODE_TABLE* put = Code("cu2702P76000");
  EXPECT_EQ(screen->GetCurrentCodeTable(), put);
  EXPECT_EQ(HandedAccount(screen->GetPanel()), "8001");
  EXPECT_EQ(screen->GetLeftWnd().GetTabWnd().GetIFCodeSelect(), put);

  // The screen describes itself to linked screens with both.
  ScriptAnswersAccount(screen->GetPanel(), "8001");
  TIV_DRAG_RECORD out{};
  EXPECT_EQ(screen->GetScreenLinkInfo(&out, screen->GetSafeHwnd()), 1);
  EXPECT_EQ(out.nContents, 3);
  EXPECT_EQ(std::string(out.szAccount, 4), "8001");
  EXPECT_EQ(std::string(out.szCode, 12), "cu2702P76000");

  // An order-list tab made now takes the account the main window knows.
  COptTotalSubBottomTabWnd& tabs = screen->GetLeftWnd().GetTabWnd();
  ScriptAnswersAccount(screen->GetPanel(), "8001");
  tabs.SetSelectTab(OPTTOTAL_TAB_POSITIONS, 1);
  auto* list = dynamic_cast<CKejaInfoSubJangoWnd*>(tabs.GetTabWnd());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetAccount(), "8001");
}

TEST_F(OptionTotalTest, RestoreKeepsTheSymbolAndAnUnknownVersionEndsOnTheDefaultAndFails) {
  std::vector<BYTE> saved;
  {
    COptTotalScreen* screen = MakeScreen();
    screen->OnInitialScreenBase(0);
    TIV_CLICK_LINK put = Notice(1, Code("cu2702P76000"));
    screen->SendMessage(WM_TIV_INTERLOCKING, reinterpret_cast<WPARAM>(&put), 0);
    screen->GetLeftWnd().GetTabWnd().SetSelectTab(OPTTOTAL_TAB_FILLS, 1);
    CMemFile file;
    {
      CArchive ar(&file, CArchive::store);
      screen->Serialize(ar);
    }
    saved.resize(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    file.Read(saved.data(), static_cast<UINT>(saved.size()));
  }
  {
    COptTotalScreen* screen = MakeScreen();
    CMemFile file(saved.data(), static_cast<UINT>(saved.size()));
    CArchive ar(&file, CArchive::load);
    screen->Serialize(ar);
    EXPECT_EQ(screen->GetCurrentCodeTable(), Code("cu2702P76000"));
    EXPECT_EQ(screen->GetLeftWnd().GetTabWnd().GetSelectTab(), OPTTOTAL_TAB_FILLS);
    EXPECT_NE(dynamic_cast<CKejaInfoSubChegWnd*>(screen->GetLeftWnd().GetTabWnd().GetTabWnd()), nullptr);
  }
  {
    COptTotalScreen* screen = MakeScreen();
    std::vector<BYTE> other = saved;
    other[0] = 1;  // version 1
    CMemFile file(other.data(), static_cast<UINT>(other.size()));
    CArchive ar(&file, CArchive::load);
    bool failed = false;
    try {
      screen->Serialize(ar);
    } catch (CArchiveException* e) {
      failed = true;
      e->Delete();
    }
    EXPECT_TRUE(failed);
    EXPECT_EQ(screen->GetCurrentCodeTable(), Code("cu2702C76000"));
  }
}

TEST_F(OptionTotalTest, TabsCreateTheirWindowsAndTheSelectedTabAnswersNothing) {
  TestTabWnd* tabs = MakeTabWnd(OPTTOTAL_TAB_DAILY, true);
  EXPECT_EQ(tabs->GetSelectTab(), OPTTOTAL_TAB_CHART);
  EXPECT_EQ(tabs->GetTabCtrl().GetItemCount(), 5);
  EXPECT_EQ(tabs->SendMessage(WM_TIV_TAB_SELCHANGED, IDC_OPTTOTAL_TAB, 0), 0);
  EXPECT_TRUE(tabs->GetChartTab()->GetStyle() & WS_VISIBLE);

  // The control's third position is the unfilled orders while the daily tab is hidden.
  tabs->GetTabCtrl().SetCurSel(2);
  EXPECT_EQ(tabs->SendMessage(WM_TIV_TAB_SELCHANGED, IDC_OPTTOTAL_TAB, 0), 1);
  EXPECT_EQ(tabs->GetSelectTab(), OPTTOTAL_TAB_UNFILLED);
  EXPECT_NE(dynamic_cast<CKejaInfoSubMiChegWnd*>(tabs->GetTabWnd()), nullptr);
  EXPECT_FALSE(tabs->GetChartTab()->GetStyle() & WS_VISIBLE);

  // A fills window that cannot be made leaves the tab empty.
  tabs->SetSelectTab(OPTTOTAL_TAB_FILLS, 0);
  EXPECT_EQ(tabs->GetTabWnd(), nullptr);
  EXPECT_FALSE(tabs->GetChartTab()->GetStyle() & WS_VISIBLE);

  // A saved value that is not shown still gets its window; the control's selection stays.
  const int shown = tabs->GetTabCtrl().GetCurSel();
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    char code[31];
    std::memset(code, ' ', sizeof code);
    ar << 0 << static_cast<int>(OPTTOTAL_TAB_DAILY);
    ar.Write(code, sizeof code);
    ar << 0 << 1;  // no tab window state; the chart tab's version
    tabs->GetChartTab()->GetChartPointer()->Serialize(ar);  // the chart window's own state
  }
  file.SeekToBegin();
  {
    CArchive ar(&file, CArchive::load);
    tabs->Serialize(ar);
  }
  EXPECT_EQ(tabs->GetSelectTab(), OPTTOTAL_TAB_DAILY);
  EXPECT_EQ(tabs->GetTabCtrl().GetCurSel(), shown);
  ASSERT_NE(tabs->GetTabWnd(), nullptr);
  auto* panel = dynamic_cast<CScriptTmpWnd*>(tabs->GetTabWnd());
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(panel->GetHost(), nullptr);
  EXPECT_EQ(panel->GetHost()->GetFormName(), "840110");

  // Another version of the tab window's state is refused.
  CMemFile other;
  {
    CArchive ar(&other, CArchive::store);
    ar << 1 << 0;
  }
  other.SeekToBegin();
  CArchive ar(&other, CArchive::load);
  EXPECT_THROW(
      {
        try {
          tabs->Serialize(ar);
        } catch (CArchiveException* e) {
          e->Delete();
          throw std::runtime_error("refused");
        }
      },
      std::runtime_error);
}

TEST_F(OptionTotalTest, TabWindowPassesOptionClicksUpAndAccountsOnlyToOrderLists) {
  COptTotalScreen* screen = MakeScreen();
  screen->OnInitialScreenBase(0);
  Pump();
  COptTotalSubBottomTabWnd& tabs = screen->GetLeftWnd().GetTabWnd();
  // A click on a future goes nowhere; one on an option becomes the screen's symbol.
  EXPECT_EQ(tabs.SendMessage(WM_BOARD_CHILD_CODE_CLICK, 0, reinterpret_cast<LPARAM>(Code("cu2702"))), 1);
  EXPECT_EQ(screen->GetCurrentCodeTable(), Code("cu2702C76000"));
  EXPECT_EQ(tabs.SendMessage(WM_BOARD_CHILD_CODE_CLICK, 0, reinterpret_cast<LPARAM>(Code("cu2702P76000"))), 1);
  EXPECT_EQ(screen->GetCurrentCodeTable(), Code("cu2702P76000"));

  // A child grid's option reaches the tabs but does not become the screen's symbol.
  EXPECT_EQ(screen->SendMessage(WM_BOARD_CHILD_CODE_CLICK, reinterpret_cast<WPARAM>(Code("cu2702C76000")), 0), 1);
  Pump();
  EXPECT_EQ(tabs.GetIFCodeSelect(), Code("cu2702C76000"));
  EXPECT_EQ(screen->GetCurrentCodeTable(), Code("cu2702P76000"));

  // An account notice from a tab window (lParam 0) goes up to the screen's panel.
  char record[189] = {};
  std::memcpy(record + 1, "8009", 4);
  TIV_CLICK_LINK account = Notice(2, record);
  EXPECT_EQ(tabs.SendMessage(WM_TIV_INTERLOCKING, reinterpret_cast<WPARAM>(&account), 0), 0);
  EXPECT_EQ(HandedAccount(screen->GetPanel()), "8009");
  TIV_CLICK_LINK symbolOnly = Notice(1, record);
  EXPECT_EQ(tabs.SendMessage(WM_TIV_INTERLOCKING, reinterpret_cast<WPARAM>(&symbolOnly), 0), 0);
  EXPECT_EQ(tabs.SendMessage(WM_TIV_INTERLOCKING, 0, 0), 1);
}

TEST_F(OptionTotalTest, ChartTabTakesOnlyItsKindsOfSymbols) {
  auto* parent = new CodeRecorder;
  windows_.push_back(parent);
  ASSERT_TRUE(parent->Create(nullptr, "parent", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), frame_, 11));
  auto* chart = new COptTotalSubChartWnd;
  windows_.insert(windows_.begin(), chart);
  chart->SetDefaultSize(300, 200);
  ASSERT_TRUE(chart->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), parent, 12));
  ASSERT_NE(chart->GetChartPointer(), nullptr);

  const struct {
    int fuopt;
    char category;
    bool on;
    char kind, flag;
    bool taken;
  } cases[] = {
      {1, '1', false, '4', '1', true},  {1, '1', false, '6', '1', true},  {1, '1', false, '1', '1', false},
      {1, '1', false, '6', '0', false}, {1, 'L', true, 'L', '1', false},  {0, '1', false, '1', '1', true},
      {0, '1', false, '9', '1', true},  {0, '1', false, '6', '1', false}, {0, 'L', true, 'L', '1', true},
      {0, 'L', true, '1', '1', false},  {0, 'L', false, 'L', '1', false}, {0, 'L', false, '2', '1', true},
  };
  for (const auto& c : cases) {
    chart->IsFuopt(c.fuopt);
    chart->SetDefaultCategory(c.category, c.on);
    FakeCode code(c.kind, c.flag);
    parent->codes.clear();
    EXPECT_EQ(chart->SendMessage(WM_CODE_SELECTED, reinterpret_cast<WPARAM>(code.get()), 0), c.taken ? 1 : 0)
        << c.fuopt << c.category << c.on << c.kind << c.flag;
    EXPECT_EQ(parent->codes.size(), c.taken ? 1u : 0u);
    if (c.taken) {
      // The same record again is already the chart's.
      EXPECT_EQ(chart->SendMessage(WM_CODE_SELECTED, reinterpret_cast<WPARAM>(code.get()), 0), 0);
      EXPECT_EQ(chart->GetIFCodeSelect(), code.get());
      chart->SetIFCodeSelect(nullptr);
    }
  }
  EXPECT_EQ(chart->SendMessage(WM_CODE_SELECTED, 0, 0), 0);
  // A request for nothing asks the chart for its default; a new symbol is taken once.
  EXPECT_EQ(chart->InquiryData(nullptr), 0);
  EXPECT_EQ(chart->InquiryData(Code("cu2702")), 1);
  EXPECT_EQ(chart->InquiryData(Code("cu2702")), 0);
}

}  // namespace optiontotaltest
}  // namespace resultgridtest
