// The main frame's own commands and messages and its answers to the request message:
// bars shown and hidden, full-screen mode, the screen lock on restore paths, skin
// colours, the settings dialog, copy-data 1100, the strategy charts, request codes.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bars/frame_bars.h"
#include "basekit/kitdata.h"
#include "basekit/screenmsg.h"
#include "core/commands/commands.h"
#include "dock.h"
#include "gateway/commsocket.h"
#include "support/mainframe_fixture.h"
#include "tradewatch/monitors.h"
#include "tradewatch/notices.h"
#include "platform/testing/display.h"
#include "platform/testing/file_size_limit.h"

namespace {

// A frame that keeps the commands and screen openings it is sent, and whose settings
// dialog ends as the test says.
class CommandFrame : public termtest::NoGreeksFrame {
 public:
  using CMainFrame::CollectStationScreens;
  using CMainFrame::IsBarVisible;
  std::vector<std::pair<UINT, WPARAM>> seen;  // WM_COMMAND ids >= 64000 and 1577 openings
  std::vector<LPARAM> openValues;
  int dialogResult = IDCANCEL;
  std::function<void(CommandFrame*, SETUP_INFO&)> duringDialog;
  int dialogPage = -1;
  bool recordBoxes = false;  // message boxes and log lines are kept instead of handled
  std::vector<int> boxKinds;
  std::vector<std::string> logLines;

 protected:
  int RunSettingsDialog(int nPage, SETUP_INFO& result) override {
    dialogPage = nPage;
    if (duringDialog) duringDialog(this, result);
    return dialogResult;
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_COMMAND && LOWORD(wParam) >= 64000) seen.emplace_back(message, LOWORD(wParam));
    if (recordBoxes && message == WM_TIV_SHOW_MESSAGE && wParam != 0) {
      boxKinds.push_back(reinterpret_cast<const SCREEN_MSGBOX_INFO*>(wParam)->nSuppressible);
      return IDOK;
    }
    if (recordBoxes && message == WM_TIV_WRITE_LOG) {
      logLines.emplace_back(reinterpret_cast<LPCSTR>(lParam));
      return 1;
    }
    if (message == WM_TIV_OPEN_SCREEN) {
      seen.emplace_back(message, wParam);
      openValues.push_back(lParam);
      return 7;
    }
    return NoGreeksFrame::WindowProc(message, wParam, lParam);
  }
};

class CmdsFrameTest : public termtest::MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    frame_ = new CommandFrame;
    Load(frame_);
    oldMain_ = AfxGetApp()->m_pMainWnd;
    AfxGetApp()->m_pMainWnd = frame_;
  }
  void TearDown() override {
    AfxGetApp()->m_pMainWnd = oldMain_;
    MainFrameTest::TearDown();
  }
 public:
  LRESULT Command(UINT nID) { return frame_->SendMessage(WM_COMMAND, MAKEWPARAM(nID, 0), 0); }
  LRESULT Request(int nCode, void* pData, HWND hSender = nullptr) {
    MAINFRAME_REQUEST request{nCode, hSender, pData};
    return frame_->SendMessage(WM_TIV_MAINFRAME_REQUEST, 0, (LPARAM)&request);
  }
 protected:
  CXTPCommandBar* Bar(int nIndex) {
    CXTPCommandBars* pBars = frame_->GetCommandBars();
    switch (nIndex) {
      case 0: return pBars->GetMenuBar();
      case 1: return pBars->GetToolBar(kMainToolbarID);
      case 2: return pBars->GetToolBar(kScreenListBarID);
      default: return pBars->GetToolBar(kTickerBarID);
    }
  }

  CommandFrame* frame_ = nullptr;
  CWnd* oldMain_ = nullptr;
};

// Each toggle command shows its bar when hidden and hides it when shown, and its update
// handler checks it exactly while the bar is visible.
TEST_F(CmdsFrameTest, BarToggles) {
  struct Case {
    UINT command;
    int bar;
  } const cases[] = {{8128, 3}, {33037, 2}, {33036, 1}, {33109, 0}};
  for (const Case& c : cases) {
    CXTPCommandBar* pBar = Bar(c.bar);
    ASSERT_NE(pBar, nullptr) << c.command;
    const BOOL bBefore = pBar->IsVisible();
    Command(c.command);
    EXPECT_NE(pBar->IsVisible(), bBefore) << c.command;
    EXPECT_EQ(frame_->IsBarVisible(c.command), pBar->IsVisible()) << c.command;
    Command(c.command);
    EXPECT_EQ(pBar->IsVisible(), bBefore) << c.command;
  }
  // Message 1567 is command 8128.
  const BOOL bTicker = Bar(3)->IsVisible();
  EXPECT_EQ(frame_->SendMessage(WM_TIV_RUN_COMMAND_8128, 0, 0), 0);
  EXPECT_NE(Bar(3)->IsVisible(), bTicker);
}

// Full screen from a maximised window hides the four bars and the caption; leaving it by
// the pop-up's message 444 or by Escape ends maximised with exactly the bars that were
// visible before.
TEST_F(CmdsFrameTest, FullScreenRoundTrip) {
  for (UINT leave : {(UINT)WM_TIV_FULLSCREEN_OFF, 8195u, 8194u}) {
    frame_->ShowWindow(SW_SHOWMAXIMIZED);
    Bar(2)->SetVisible(FALSE);  // the screen-list bar hidden by the user
    Bar(3)->SetVisible(TRUE);
    ASSERT_TRUE(frame_->IsZoomed());
    Command(8194);
    ASSERT_EQ(frame_->IsFullScreen(), 1) << leave;
    EXPECT_EQ(frame_->GetStyle() & WS_CAPTION, 0u) << leave;
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(Bar(i)->IsVisible()) << leave << " bar " << i;
    CWnd* pPopup = frame_->GetFullScreenOffDlg();
    ASSERT_NE(pPopup, nullptr) << leave;
    ASSERT_TRUE(::IsWindow(pPopup->GetSafeHwnd()));
    CRect rcFrame, rcPopup;
    frame_->GetWindowRect(&rcFrame);
    pPopup->GetWindowRect(&rcPopup);
    EXPECT_EQ(rcPopup.right, rcFrame.right);
    EXPECT_EQ(rcPopup.top, rcFrame.top);

    if (leave == WM_TIV_FULLSCREEN_OFF)
      pPopup->SendMessage(WM_COMMAND, IDOK, 0);  // the pop-up's OK sends 444 and goes
    else
      Command(leave);
    platform::test::PumpMessages();
    EXPECT_EQ(frame_->IsFullScreen(), 0) << leave;
    EXPECT_EQ(frame_->GetFullScreenOffDlg(), nullptr) << leave;
    EXPECT_NE(frame_->GetStyle() & WS_CAPTION, 0u) << leave;
    EXPECT_TRUE(frame_->IsZoomed()) << leave;
    EXPECT_TRUE(Bar(0)->IsVisible() && Bar(1)->IsVisible() && Bar(3)->IsVisible()) << leave;
    EXPECT_FALSE(Bar(2)->IsVisible()) << leave;
    Bar(2)->SetVisible(TRUE);
    frame_->ShowWindow(SW_RESTORE);
  }
}

// Command 11292 and request 19 bring the frame back only while the screen is not locked.
TEST_F(CmdsFrameTest, RestorePathsRespectTheScreenLock) {
  int nData = 1;
  struct Case {
    const char* name;
    std::function<LRESULT(CmdsFrameTest*)> restore;
    LRESULT lockedAnswer;
    LRESULT answer;
  } const cases[] = {
      {"command 11292", [](CmdsFrameTest* t) { return t->Command(11292); }, 0, 0},
      {"request 19", [&nData](CmdsFrameTest* t) { return t->Request(kRequestRestoreFrame, &nData); }, 0, 1},
  };
  for (const Case& c : cases) {
    frame_->ShowWindow(SW_SHOW);
    frame_->ShowWindow(SW_MINIMIZE);
    ASSERT_TRUE(frame_->IsIconic());
    frame_->m_nLocked = 1;
    EXPECT_EQ(c.restore(this), c.lockedAnswer) << c.name;
    EXPECT_TRUE(frame_->IsIconic()) << c.name << " restored a locked frame";
    frame_->m_nLocked = 0;
    EXPECT_EQ(c.restore(this), c.answer) << c.name;
    EXPECT_FALSE(frame_->IsIconic()) << c.name;
  }
  EXPECT_EQ(Request(kRequestRestoreFrame, nullptr), 1) << "without data";
}

TEST_F(CmdsFrameTest, SkinColoursByIndex) {
  struct Case {
    int index;
    int stored;
    COLORREF clr1, clr2, clr3;
  } const cases[] = {
      {0, 0, RGB(205, 204, 204), RGB(139, 139, 139), RGB(230, 232, 238)},
      {1, 1, RGB(165, 192, 217), RGB(83, 110, 136), RGB(234, 243, 252)},
      {2, 2, RGB(199, 190, 170), RGB(212, 207, 201), RGB(255, 251, 239)},
      {3, 3, RGB(178, 178, 178), RGB(123, 123, 123), RGB(232, 232, 232)},
      {7, 0, RGB(205, 204, 204), RGB(139, 139, 139), RGB(230, 232, 238)},
  };
  TIV_AFX_DATA& data = TIV_AFX_DATA::GetData();
  for (const Case& c : cases) {
    frame_->SendMessage(WM_TIV_SET_SETUP_VALUE, (WPARAM)c.index, 0);
    EXPECT_EQ(data.nSkinIndex, c.stored) << c.index;
    EXPECT_EQ(data.clrScreenBack, c.clr1) << c.index;
    EXPECT_EQ(data.clrSubBack, c.clr2) << c.index;
    EXPECT_EQ(data.clrBarBack, c.clr3) << c.index;
    ASSERT_NE(frame_->GetSkinBrush(), nullptr);
    LOGBRUSH lb{};
    ASSERT_NE(::GetObject(frame_->GetSkinBrush(), sizeof(lb), &lb), 0);
    EXPECT_EQ(lb.lbColor, c.clr1) << c.index;
  }
  frame_->ApplySkinColor(0);
}

// The settings dialog: OK keeps the dialog's record; any other end puts back the record
// of before, also when the dialog applied a change live through message 1597.
TEST_F(CmdsFrameTest, SettingsDialogOkAndCancel) {
  struct Case {
    UINT command;
    int page;
    int result;
    int expectAnswer;
    int expectSkin;
  } const cases[] = {
      {33030, 0, IDOK, 1, 2},
      {8207, 5, IDOK, 1, 2},
      {33031, 9, IDCANCEL, 0, 1},
      {8204, 4, IDABORT, 0, 1},
  };
  for (const Case& c : cases) {
    frame_->ApplySkinColor(1);
    frame_->m_SetupInfo.ScreenColorSel = 1;
    frame_->m_SetupInfo.ShowErrorMsg = 1;
    frame_->dialogResult = c.result;
    frame_->duringDialog = [](CommandFrame* f, SETUP_INFO& result) {
      result.ScreenColorSel = 2;
      result.ShowErrorMsg = 0;
      SETUP_INFO live;
      InitSetupInfo(live);
      CopySetupInfo(live, f->m_SetupInfo);
      live.ShowErrorMsg = 0;
      live.ScreenColorSel = 3;
      f->SendMessage(WM_TIV_APPLY_SETTINGS, (WPARAM)&live, 0);  // applied live
      FreeSetupInfo(live);
    };
    Command(c.command);
    EXPECT_EQ(frame_->dialogPage, c.page) << c.command;
    EXPECT_EQ(frame_->m_SetupInfo.ScreenColorSel, c.expectSkin) << c.command;
    EXPECT_EQ(TIV_AFX_DATA::GetData().nSkinIndex, c.expectSkin) << c.command;
    EXPECT_EQ(frame_->m_SetupInfo.ShowErrorMsg, c.expectAnswer ? 0 : 1) << c.command;
  }
  frame_->dialogResult = IDOK;
  frame_->duringDialog = nullptr;
  EXPECT_EQ(frame_->SendMessage(WM_TIV_OPEN_SETTINGS_PAGE5, 0, 0), 1) << "1598 answers 1 for OK";
  frame_->dialogResult = IDCANCEL;
  EXPECT_EQ(frame_->SendMessage(WM_TIV_OPEN_SETTINGS_PAGE5, 0, 0), 0);
  frame_->ApplySkinColor(0);
}

// Settings whose files cannot be written stay in force for the run; each save that fails
// is logged and shown once.
TEST_F(CmdsFrameTest, SettingsThatCannotBeSavedStayInForceAndSaySo) {
  frame_->recordBoxes = true;
  struct Case {
    const char* what;
    std::function<void()> save;
    int expectSkin;
  } const cases[] = {
      {"a colour style from the colour page", [&] { frame_->SendMessage(WM_TIV_SET_SETUP_VALUE, 2, 0); }, 2},
      {"the settings dialog closed with OK",
       [&] {
         frame_->dialogResult = IDOK;
         frame_->duringDialog = [](CommandFrame*, SETUP_INFO& result) { result.ScreenColorSel = 3; };
         Command(33030);
       },
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    frame_->m_SetupInfo.ScreenColorSel = 1;
    frame_->boxKinds.clear();
    frame_->logLines.clear();
    {
      platform::test::FileSizeLimit full(16);
      c.save();
    }
    EXPECT_EQ(frame_->m_SetupInfo.ScreenColorSel, c.expectSkin);
    EXPECT_EQ(frame_->boxKinds, std::vector<int>{4});
    ASSERT_EQ(frame_->logLines.size(), 1u);
    EXPECT_NE(frame_->logLines[0].find("SetBaseFile.ini"), std::string::npos) << frame_->logLines[0];
  }
  frame_->boxKinds.clear();
  frame_->SendMessage(WM_TIV_SET_SETUP_VALUE, 0, 0);
  EXPECT_TRUE(frame_->boxKinds.empty()) << "a save that succeeds says nothing";
  frame_->duringDialog = nullptr;
  frame_->ApplySkinColor(0);
}

// Message 1571 with records that show nothing; copy-data 1100; shared cursors.
TEST_F(CmdsFrameTest, SmallMessages) {
  frame_->m_SetupInfo.ShowErrorMsg = 0;
  SCREEN_MSGBOX_INFO quiet{1, nullptr, "text", nullptr, 0, MB_OK};
  EXPECT_EQ(frame_->SendMessage(WM_TIV_SHOW_MESSAGE, (WPARAM)&quiet, 0), 0) << "kind 1 while messages are off";
  EXPECT_EQ(frame_->SendMessage(WM_TIV_SHOW_MESSAGE, 0, 0), 0) << "no record";
  EXPECT_EQ(frame_->SendMessage(WM_TIV_GET_SHARED_CURSOR, 0, 12345), 0) << "an id outside the table";

  CWnd target;
  ASSERT_TRUE(target.CreateEx(0, AfxRegisterWndClass(0), "copydata target", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  char szClass[256] = {0};
  ::GetClassName(target.GetSafeHwnd(), szClass, sizeof(szClass));
  auto record = [&](const char* head, const char* cls, const char* name, size_t size) {
    std::string data(size, ' ');
    std::memcpy(&data[0], head, 4);
    std::memcpy(&data[4], cls, std::strlen(cls));
    std::memcpy(&data[260], name, std::strlen(name));
    return data;
  };
  struct Case {
    const char* name;
    std::string data;
    HWND sender;
    HWND expected;
  } const cases[] = {
      {"class and name found", record("1060", szClass, "copydata target", 520), frame_->GetSafeHwnd(), target.GetSafeHwnd()},
      {"516 bytes are enough", record("1060", szClass, "copydata target", 516), frame_->GetSafeHwnd(), target.GetSafeHwnd()},
      {"515 bytes are too few", record("1060", szClass, "copydata target", 515), frame_->GetSafeHwnd(), nullptr},
      {"another head", record("1061", szClass, "copydata target", 520), frame_->GetSafeHwnd(), nullptr},
      {"no sender", record("1060", szClass, "copydata target", 520), nullptr, nullptr},
      {"unknown window", record("1060", szClass, "nobody", 520), frame_->GetSafeHwnd(), nullptr},
  };
  for (const Case& c : cases) {
    COPYDATASTRUCT cds{1100, (DWORD)c.data.size(), (void*)c.data.data()};
    EXPECT_EQ((HWND)frame_->SendMessage(WM_COPYDATA, (WPARAM)c.sender, (LPARAM)&cds), c.expected) << c.name;
  }
  target.DestroyWindow();

  // The option quote window: made on the first 5024, the same one after, gone with 5026.
  const LRESULT first = frame_->SendMessage(WM_TIV_GET_OPTION_SISE_WND, 0, 0);
  ASSERT_NE(first, 0);
  EXPECT_TRUE(::IsWindow(reinterpret_cast<CWnd*>(first)->GetSafeHwnd()));
  EXPECT_EQ(frame_->SendMessage(WM_TIV_GET_OPTION_SISE_WND, 0, 0), first);
  EXPECT_EQ(frame_->SendMessage(WM_TIV_DESTROY_OPTION_SISE_WND, 0, 0), 1);
  EXPECT_EQ(frame_->SendMessage(WM_TIV_DESTROY_OPTION_SISE_WND, 0, 0), 1) << "twice is harmless";
  EXPECT_NE(frame_->SendMessage(WM_TIV_GET_OPTION_SISE_WND, 0, 0), 0) << "made again; the frame's end destroys it";
}

// A screen of the strategy chart's class with a chart kind.
class ChartScreen : public CScreenBase {
  DECLARE_DYNCREATE(ChartScreen)
 public:
  ChartScreen() : CScreenBase(CScreenBase::GetScreenID("ID_SCREEN_SYSTEMCHART")) {}
  int got = 0;
  int closingNotices = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIV_FORWARD_TO_STRATEGY_CHARTS) return ++got, 40 + m_nChartKind;
    if (message == WM_TIV_BROADCAST_2524) ++got;
    if (message == WM_TIV_MAINFRAME_REQUEST && lParam != 0 &&
        reinterpret_cast<MAINFRAME_REQUEST*>(lParam)->nRequestCode == kRequestNotifyClosing)
      ++closingNotices;
    return CScreenBase::WindowProc(message, wParam, lParam);
  }
};
IMPLEMENT_DYNCREATE(ChartScreen, CScreenBase)

// Message 4571 reaches only the first strategy chart whose kind is not 2 or 16; 2524
// with wParam 0 reaches nobody.
TEST_F(CmdsFrameTest, StrategyChartsAndBroadcast) {
  EXPECT_EQ(frame_->SendMessage(WM_TIV_FORWARD_TO_STRATEGY_CHARTS, 1, 2), 0) << "no chart open";
  CDockStation* pStation = frame_->GetMDIClient()->GetStation(0);
  ASSERT_NE(pStation, nullptr);
  std::vector<ChartScreen*> charts;
  for (int kind : {2, 16, 5, 7}) {
    auto* pScreen = static_cast<ChartScreen*>(pStation->CreateScreen(RUNTIME_CLASS(ChartScreen), 6001));
    ASSERT_NE(pScreen, nullptr);
    pStation->GetRootCraft()->DockScreen(pScreen, DOCK_DIRECT_RIGHT);
    pScreen->m_nChartKind = kind;
    charts.push_back(pScreen);
  }
  CPtrArray collected;
  frame_->CollectStationScreens(collected);
  ASSERT_EQ(collected.GetSize(), 4);
  const auto* pFirstAllowed = [&]() -> ChartScreen* {
    for (INT_PTR i = 0; i < collected.GetSize(); ++i) {
      auto* p = static_cast<ChartScreen*>(collected[i]);
      if (p->m_nChartKind != 2 && p->m_nChartKind != 16) return p;
    }
    return nullptr;
  }();
  ASSERT_NE(pFirstAllowed, nullptr);
  EXPECT_EQ(frame_->SendMessage(WM_TIV_FORWARD_TO_STRATEGY_CHARTS, 1, 2), 40 + pFirstAllowed->m_nChartKind);
  for (ChartScreen* p : charts) EXPECT_EQ(p->got, p == pFirstAllowed ? 1 : 0) << p->m_nChartKind;

  for (ChartScreen* p : charts) p->got = 0;
  EXPECT_EQ(frame_->SendMessage(WM_TIV_BROADCAST_2524, 0, 9), 0);
  for (ChartScreen* p : charts) EXPECT_EQ(p->got, 0);
  frame_->SendMessage(WM_TIV_BROADCAST_2524, 1, 9);
  for (ChartScreen* p : charts) EXPECT_EQ(p->got, 1);
  EXPECT_EQ(frame_->FindScreenByIdName("ID_SCREEN_SYSTEMCHART"), collected[0]);
  frame_->NotifyScreensClosing();
  for (ChartScreen* p : charts) EXPECT_EQ(p->closingNotices, 1);
  EXPECT_EQ(frame_->FindScreenByIdName("ID_SCREEN_NOSUCH"), nullptr);
}

// Message 1630: an open screen of the entry's screen id is made active (answer 0) unless
// the entry always opens a new screen or no open screen matches (answer 1).
TEST_F(CmdsFrameTest, ActivateOpenScreenForAMenuEntry) {
  CDockStation* pStation = frame_->GetMDIClient()->GetStation(0);
  ASSERT_NE(pStation, nullptr);
  auto dock = [&](int nNo, int nKind, const char* arg) {
    pStation->SetScreenExtArgument(arg, (int)std::strlen(arg));
    auto* p = static_cast<ChartScreen*>(pStation->CreateScreen(RUNTIME_CLASS(ChartScreen), nNo));
    if (p == nullptr) return p;
    p->m_nChartKind = nKind;
    pStation->GetRootCraft()->DockScreen(p, DOCK_DIRECT_RIGHT);
    return p;
  };
  ChartScreen* pFirst = dock(6001, 'A', "1x");
  ChartScreen* pSecond = dock(6002, 'B', "");
  ASSERT_TRUE(pFirst && pSecond);
  const int nChartID = CScreenBase::GetScreenID("ID_SCREEN_SYSTEMCHART");
  auto entry = [&](const char* number, int nID, int nOpt, char cArg, char cExt) {
    MAINMENU m;
    std::memset(&m, ' ', sizeof(m));
    m.kind = 'N';
    std::memcpy(m.screenNo, number, std::strlen(number));
    CString id;
    id.Format("%4d", nID);
    std::memcpy(m.screenDefID, (LPCSTR)id, 4);
    m.screenOpt = (char)nOpt;
    m.arg = cArg;
    m.argExt = cExt;
    return m;
  };
  struct Case {
    const char* name;
    MAINMENU record;
    LRESULT answer;
    CScreenBase* active;
  } cases[] = {
      {"the open screen of the number", entry("6002", nChartID, 0, ' ', ' '), 0, pSecond},
      {"another number of the same id", entry("6003", nChartID, 0, ' ', ' '), 1, nullptr},
      {"always a new screen", entry("6001", nChartID, MENU_OPT_REPEAT, ' ', ' '), 1, nullptr},
      {"no screen of the id", entry("6001", nChartID + 1, 0, ' ', ' '), 1, nullptr},
      {"argument: kind and first character match", entry("6001", nChartID, MENU_OPT_ARGUMENT, 'A', '1'), 0, pFirst},
      {"argument: no argument counts as a blank", entry("6002", nChartID, MENU_OPT_ARGUMENT, 'B', ' '), 0, pSecond},
      {"argument: the match has another number: nothing new opens", entry("6009", nChartID, MENU_OPT_ARGUMENT, 'A', '1'), 0,
       nullptr},
      {"argument: no match", entry("6001", nChartID, MENU_OPT_ARGUMENT, 'A', '2'), 1, nullptr},
  };
  for (Case& c : cases) {
    pStation->SetActiveScreenBase(c.active == pFirst ? pSecond : pFirst);
    EXPECT_EQ(frame_->SendMessage(WM_TIV_CAN_OPEN_SCREEN, (WPARAM)pStation, (LPARAM)&c.record), c.answer) << c.name;
    if (c.active != nullptr) {
      EXPECT_EQ(pStation->GetActiveScreenBase(), c.active) << c.name;
    }
  }
  EXPECT_EQ(frame_->SendMessage(WM_TIV_CAN_OPEN_SCREEN, 0, (LPARAM)&cases[0].record), 0) << "no station";
}

// A screen opened from its menu entry floats, titled with the entry's name when it names
// itself not; opening the entry again brings it forward, also when its class does not name
// its screen id.
TEST_F(CmdsFrameTest, AnOpenFloatingScreenComesForwardInsteadOfASecondOne) {
  CDockStation* pStation = frame_->GetMDIClient()->GetStation(0);
  ASSERT_NE(pStation, nullptr);
  const int nMenuID = CScreenBase::GetScreenID("ID_SCREEN_MENU");
  MAINMENU m;
  std::memset(&m, ' ', sizeof(m));
  m.kind = 'N';
  std::memcpy(m.screenNo, "0106", 4);
  std::memcpy(m.width, "260", 3);
  std::memcpy(m.height, "200", 3);
  std::memcpy(m.title, "持仓明细", std::strlen("持仓明细"));
  CString id;
  id.Format("%4d", nMenuID);
  std::memcpy(m.screenDefID, (LPCSTR)id, 4);
  m.screenOpt = 0;
  CScreenBase* pFirst = frame_->OpenMenuScreen(pStation, &m, 0, 0);
  ASSERT_NE(pFirst, nullptr);
  EXPECT_EQ(pFirst->m_nScreenID, nMenuID);
  EXPECT_STREQ(pFirst->GetTitle(), "持仓明细");
  CString caption;
  pFirst->GetWindowText(caption);
  EXPECT_STREQ(caption, "持仓明细");
  CScreenBase* pOther = pStation->AddNewFloat(RUNTIME_CLASS(CMenuScreen), 107, 260, 200, 0);
  ASSERT_NE(pOther, nullptr);
  pStation->SetActiveScreenBase(pOther);
  pFirst->m_nScreenID = 0;  // as a class that leaves its id to the factory
  EXPECT_EQ(frame_->OpenMenuScreen(pStation, &m, 0, 0), nullptr);
  EXPECT_EQ(pStation->GetActiveScreenBase(), pFirst);
  CPtrArray floats;
  pStation->GetScreenList(floats, 2);
  EXPECT_EQ(floats.GetSize(), 2);
  m.screenOpt = (char)MENU_OPT_REPEAT;
  EXPECT_NE(frame_->OpenMenuScreen(pStation, &m, 0, 0), nullptr) << "the repeat option opens another";
}

// An entry that gives its screen an extra argument finds the screen it opened when it is
// opened again (the screen-number box opens at the fourth digit and again on Enter).
TEST_F(CmdsFrameTest, AnEntryWithAnArgumentFindsItsOwnScreenAgain) {
  CDockStation* pStation = frame_->GetMDIClient()->GetStation(0);
  ASSERT_NE(pStation, nullptr);
  const int nMenuID = CScreenBase::GetScreenID("ID_SCREEN_MENU");
  struct Case {
    const char* name;
    const char* number;
    char cArg, cExt;
  } const cases[] = {
      {"argument byte 0 (no argument), as the option chain's entry", "5202", 1, 0},
      {"argument byte '1' (the argument \"49\")", "5203", 2, '1'},
  };
  for (const Case& c : cases) {
    MAINMENU m;
    std::memset(&m, ' ', sizeof(m));
    m.kind = 'N';
    std::memcpy(m.screenNo, c.number, 4);
    std::memcpy(m.width, "300", 3);
    std::memcpy(m.height, "200", 3);
    CString id;
    id.Format("%4d", nMenuID);
    std::memcpy(m.screenDefID, (LPCSTR)id, 4);
    m.screenOpt = (char)MENU_OPT_ARGUMENT;
    m.arg = c.cArg;
    m.argExt = c.cExt;
    CPtrArray before;
    pStation->GetScreenList(before, 2);
    CScreenBase* pFirst = frame_->OpenMenuScreen(pStation, &m, 0, 0);
    ASSERT_NE(pFirst, nullptr) << c.name;
    EXPECT_EQ(frame_->OpenMenuScreen(pStation, &m, 0, 0), nullptr) << c.name;
    EXPECT_EQ(pStation->GetActiveScreenBase(), pFirst) << c.name;
    CPtrArray after;
    pStation->GetScreenList(after, 2);
    EXPECT_EQ(after.GetSize(), before.GetSize() + 1) << c.name << ": one screen for the two openings";
  }
}

// Message 4177 with lParam 0 makes a pop-up frame, shown unless its reference window is
// hidden, and answers the frame's CIFTivFrame.
TEST_F(CmdsFrameTest, PopupFramesAskedForFromOutside) {
  CWnd hidden;
  ASSERT_TRUE(hidden.CreateEx(0, AfxRegisterWndClass(0), "reference", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  struct Case {
    CWnd* ref;
    bool visible;
  } const cases[] = {{nullptr, true}, {&hidden, false}};
  for (const Case& c : cases) {
    auto* pFrame = reinterpret_cast<CIFTivFrame*>(frame_->SendMessage(WM_TIV_GET_SCREEN_PLACEMENT, (WPARAM)c.ref, 0));
    ASSERT_NE(pFrame, nullptr);
    CWnd* pWnd = pFrame->GetWndPtr();
    ASSERT_NE(pWnd, nullptr);
    EXPECT_TRUE(pWnd->IsKindOf(RUNTIME_CLASS(CPopupParentFrame)));
    EXPECT_EQ(pWnd->IsWindowVisible() != FALSE, c.visible);
    pWnd->DestroyWindow();
    platform::test::PumpMessages();
  }
  hidden.DestroyWindow();
}

// The request codes of message 1614, each with its answer and what it must (not) do.
TEST_F(CmdsFrameTest, RequestCodes) {
  int data[4] = {0, 0, 0, 0};
  BYTE raw[128] = {0};
  TRADE_NOTIFY_ITEM notice;
  OPEN_SCREEN_INFO open{0, nullptr, nullptr};
  int linkDetail = 55;
  struct Case {
    const char* name;
    int code;
    std::function<void*()> prepare;
    LRESULT answer;
    std::vector<std::pair<UINT, WPARAM>> seen;
  } const cases[] = {
      {"unknown code", 777, [] { return nullptr; }, 1, {}},
      {"1038 ignores 911", kRequestOpen, [&] { open.nScreenNo = 911; return (void*)&open; }, 1, {}},
      {"1038 ignores 257", kRequestOpen, [&] { open.nScreenNo = 257; return (void*)&open; }, 1, {}},
      {"1038 runs command 64005", kRequestOpen, [&] { open.nScreenNo = 64005; return (void*)&open; }, 1,
       {{WM_COMMAND, 64005}}},
      {"1038 opens screen 1101", kRequestOpen, [&] { open.nScreenNo = 1101; open.pArgData = &linkDetail; return (void*)&open; }, 7,
       {{WM_TIV_OPEN_SCREEN, 1101}}},
      {"1038 without data", kRequestOpen, [] { return nullptr; }, 1, {}},
      {"20 other data", kRequestScreenComboList, [&] { data[0] = 2; return (void*)data; }, 0, {}},
      {"20 without data", kRequestScreenComboList, [] { return nullptr; }, 0, {}},
      {"1033 with a pointer that is no screen", kRequestAutoTradeRegister,
       [&] {
         void* p = data;
         std::memcpy(raw + 1, &p, sizeof(p));
         return (void*)raw;
       },
       0, {}},
      {"1033 without data", kRequestAutoTradeRegister, [] { return nullptr; }, 0, {}},
      {"1034 another kind", kRequestMonitor, [&] { raw[0] = 1; raw[1] = 5; return (void*)raw; }, 1, {}},
      {"10001 reaches no window", kRequestForwardWindow, [] { return nullptr; }, 0, {}},
      {"1045 without data", kRequestActivateScreen, [] { return nullptr; }, 0, {}},
      {"22 without an option window", kRequestOptionRcvWnd, [&] { data[0] = 1; return (void*)data; }, 1, {}},
      {"5 with notice 202", kRequestTickerNotice, [&] { notice.nNoticeKind = 202; return (void*)&notice; }, 1, {}},
  };
  for (const Case& c : cases) {
    frame_->seen.clear();
    frame_->openValues.clear();
    EXPECT_EQ(Request(c.code, c.prepare()), c.answer) << c.name;
    EXPECT_EQ(frame_->seen, c.seen) << c.name;
  }
  EXPECT_EQ(frame_->SendMessage(WM_TIV_MAINFRAME_REQUEST, 0, 0), 0) << "no record";

  // 1038 hands the link detail, pointer-sized after the number, to the screen opening.
  open.nScreenNo = 1101;
  open.pArgData = &linkDetail;
  frame_->openValues.clear();
  Request(kRequestOpen, &open);
  EXPECT_EQ(frame_->openValues, std::vector<LPARAM>{reinterpret_cast<LPARAM>(&linkDetail)});

  // 1000 converts the four bytes as the gateway does.
  const BYTE bytes[4] = {0x01, 0x02, 0x03, 0x04};
  EXPECT_EQ(Request(kRequestConvLong, (void*)bytes), (LRESULT)CCommClientSocket::ConvLong(bytes));
}

// Request 1033 fills the frame's fields for an open screen.
TEST_F(CmdsFrameTest, AutoTradeRegistrationFillsTheRecord) {
  CDockStation* pStation = frame_->GetMDIClient()->GetStation(0);
  ASSERT_NE(pStation, nullptr);
  CScreenBase* pScreen = pStation->CreateScreen(RUNTIME_CLASS(ChartScreen), 6001);
  ASSERT_NE(pScreen, nullptr);
  pStation->GetRootCraft()->DockScreen(pScreen, DOCK_DIRECT_RIGHT);
  pScreen->SetWindowText("[6001] 策略图表");
  BYTE raw[128];
  std::memset(raw, 0, sizeof(raw));
  raw[0] = 1;
  std::memcpy(raw + kAutoTradeScreenOffset, &pScreen, sizeof(pScreen));
  Request(kRequestAutoTradeRegister, raw);
  int32_t nGroup = -1, nTr = -1;
  std::memcpy(&nGroup, raw + kAutoTradeGroupOffset, 4);
  std::memcpy(&nTr, raw + kAutoTradeTrOffset, 4);
  EXPECT_EQ(nGroup, pScreen->GetOwnerVirtualScreenNumber());
  EXPECT_EQ(nTr, (int32_t)pScreen->GetScreenTR());
  const std::string name(reinterpret_cast<const char*>(raw + kAutoTradeNameOffset), kAutoTradeNameLength);
  EXPECT_EQ(name.substr(0, 8), "策略图表") << "the window text after \"] \"";
  EXPECT_EQ(name.find_first_not_of(' ', 8), std::string::npos);

  // The completed record reaches the auto-trade monitor, which lists the trader until its
  // removal, also once the screen has gone.
  ASSERT_EQ(CAutoTradeMonitorWnd::GetAutoTraderCount(), 1);
  EXPECT_STREQ(CAutoTradeMonitorWnd::s_pWnd->Grid().QuickGetText(1, 0), "6001");
  EXPECT_STREQ(CAutoTradeMonitorWnd::s_pWnd->Grid().QuickGetText(2, 0), "策略图表");
  pScreen->DestroyWindow();
  raw[0] = 0;
  Request(kRequestAutoTradeRegister, raw);
  EXPECT_EQ(CAutoTradeMonitorWnd::GetAutoTraderCount(), 0);
  CAutoTradeMonitorWnd::s_pWnd->DestroyWindow();
}

// Request 1034 opens the re-login monitor on the frame's reconnection journal, or the
// auto-trade monitor, which the monitor menu command toggles.
TEST_F(CmdsFrameTest, ReLoginMonitorOpensOnTheReconnectionJournal) {
  folder_->Write("SysFiles/User/AutoReconnect.log", "093015|Login|1|\r\n101500|Logout|0|\r\n101502|Login|1|\r\n");
  BYTE detail[5] = {1, 1, 0, 0, 0};
  EXPECT_EQ(Request(kRequestMonitor, detail), 1);
  ASSERT_NE(CReLoginMonitorWnd::s_pWnd, nullptr);
  EXPECT_EQ(CReLoginMonitorWnd::IsShowingNow(), 1);
  ASSERT_EQ(CReLoginMonitorWnd::GetReLoginCount(), 3);
  EXPECT_STREQ(CReLoginMonitorWnd::s_pWnd->Grid().QuickGetText(1, 0), "[10:15:02] 连接");
  CReLoginMonitorWnd::s_pWnd->DestroyWindow();

  // The auto-trade monitor: request 1034 with kind 0 shows it, its menu command hides it.
  detail[1] = 0;
  EXPECT_EQ(Request(kRequestMonitor, detail), 1);
  EXPECT_EQ(CAutoTradeMonitorWnd::IsShowingNow(), 1);
  Command(34008);
  EXPECT_EQ(CAutoTradeMonitorWnd::IsShowingNow(), 0);
  CAutoTradeMonitorWnd::s_pWnd->DestroyWindow();
}

}  // namespace
