// The notice list window: rows of notices, the auto-hide on the manual clock, placement,
// the account column, selections, deleting and its registration with the main frame.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "basekit/kitdata.h"
#include "basekit/kitpath.h"
#include "basekit/profile.h"
#include "basekit/screenmsg.h"
#include "basekit/window_messages.h"
#include "gateway/orderrecords.h"
#include "notices/noticelistgrid.h"
#include "platform/clock.h"
#include "platform/detail/win.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "tradewatch/notices.h"

namespace noticelist_cases {

namespace fs = std::filesystem;
using namespace tradenotices;

class ListApp : public CWinApp {
 public:
  ListApp() : CWinApp("NoticeListTest") {}
};

void EnsureApp() {
  static bool done = [] {
    if (!AfxGetApp()) {
      auto* a = new ListApp;  // lives as long as the process
      AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
      a->InitApplication();
    }
    TIV_AFX_DATA& data = TIV_AFX_DATA::GetData();
    auto make = [](CFont& font, int height, int weight) {
      if (font.GetSafeHandle() == nullptr)
        font.CreateFont(-height, 0, 0, 0, weight, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "宋体");
    };
    make(data.fontNormal, 12, FW_NORMAL);
    make(data.fontBold, 12, FW_BOLD);
    make(data.fontSmallBold, 12, FW_BOLD);
    if (HINSTANCE res = ::LoadLibrary("termres.dll")) AfxSetResourceHandle(res);
    return true;
  }();
  (void)done;
}

// The main frame as the list sees it: pop-up window registrations, message boxes and the
// order settings dialog.
class CListMain : public CWnd {
 public:
  CListMain() {
    EXPECT_TRUE(CreateEx(0, AfxRegisterWndClass(0), "main", WS_POPUP | WS_VISIBLE, 100, 100, 1000, 600, nullptr,
                         nullptr));
  }
  ~CListMain() override {
    if (GetSafeHwnd() != nullptr) DestroyWindow();
  }
  std::vector<int> registrations;  // 1 register, 0 unregister
  int boxes = 0;
  int boxAnswer = IDOK;
  std::function<void()> onSettings;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIV_MAINFRAME_REQUEST) {
      const auto* q = reinterpret_cast<const MAINFRAME_REQUEST*>(lParam);
      if (q->nRequestCode == 6) registrations.push_back(*static_cast<const int*>(q->pData));
      return 1;
    }
    if (message == WM_TIV_SHOW_MESSAGE) {
      ++boxes;
      return boxAnswer;
    }
    if (message == WM_TIV_GET_ACCOUNT_NAME) {
      std::strcpy(reinterpret_cast<char*>(wParam), "张三");
      return 1;
    }
    if (message == 1611) {
      if (onSettings) onSettings();
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

TRADE_NOTIFY_ITEM Item(int kind, const char* orderNo, const char* message = "") {
  TRADE_NOTIFY_ITEM item;
  item.nTime = 93015;
  item.nNoticeKind = kind;
  item.strOrderNo = orderNo;
  std::memcpy(item.szSymbolName, "rb2705   ", 9);
  item.strQty = "3";
  item.strPrice = "3,510.0";
  item.strAccount = "8001234";
  item.strAccountName = "张三";
  item.strKindText = kind >= 200 && kind <= 204 ? "接收错误" : "买入成交";
  item.clrKind = kind >= 200 && kind <= 204 ? 0 : 0x0000FF;
  item.strMessage = message;
  return item;
}

class NoticeList : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApp();
    home_ = fs::current_path().string();
    char pattern[] = "/tmp/noticelistXXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    temp_ = pattern;
    fs::current_path(temp_);
    fs::create_directories(temp_ + "/SysFiles/user");
    main_ = std::make_unique<CListMain>();
    AfxGetApp()->m_pMainWnd = main_.get();
  }
  void TearDown() override {
    if (CTradeNotifyListViewWnd::s_pWnd != nullptr) CTradeNotifyListViewWnd::s_pWnd->DestroyWindow();
    AfxGetApp()->m_pMainWnd = nullptr;
    main_.reset();
    platform::test::PumpMessages();
    fs::current_path(home_);
    fs::remove_all(temp_);
  }
  void Set(const char* key, int value) {
    CProfile(GetCurrentDirectoryA() + "\\SysFiles\\user\\OrderSet.ini", "Order Info").WriteProfileInt(key, value);
  }
  // The list as a notice shows it.
  CTradeNotifyListViewWnd* Notice(const TRADE_NOTIFY_ITEM& item) {
    if (CTradeNotifyListViewWnd::s_pWnd == nullptr) {
      auto* p = new CTradeNotifyListViewWnd;
      CTradeNotifyListViewWnd::s_pWnd = p;
      EXPECT_TRUE(p->Create(nullptr, nullptr));
    }
    TRADE_NOTIFY_ITEM copy = item;
    CTradeNotifyListViewWnd::s_pWnd->Run(&copy, nullptr);
    return CTradeNotifyListViewWnd::s_pWnd;
  }
  static CRect WindowRect(CWnd* p) {
    CRect rc;
    p->GetWindowRect(&rc);
    return rc;
  }
  static void Advance(platform::ManualClock& clock, int seconds) {
    for (int i = 0; i < seconds; ++i) {
      clock.AdvanceMs(1000);
      platform::test::PumpMessages();
    }
  }
  std::string home_, temp_;
  std::unique_ptr<CListMain> main_;
};

TEST_F(NoticeList, HidesThirtySecondsAfterTheLastNoticeButNotWhenOpenedByTheUser) {
  platform::ManualClock clock;
  CTradeNotifyListViewWnd* list = Notice(Item(300, "1"));
  EXPECT_TRUE(list->IsWindowVisible());
  EXPECT_NE(CWnd::GetActiveWindow(), list);  // shown without taking the focus
  EXPECT_NE(0u, list->GetHideTimer());
  Advance(clock, 10);
  Notice(Item(301, "2"));  // the full delay again
  Advance(clock, 25);
  EXPECT_TRUE(list->IsWindowVisible());
  Advance(clock, 6);
  EXPECT_FALSE(list->IsWindowVisible());
  EXPECT_EQ(0u, list->GetHideTimer());
  EXPECT_EQ(2, list->GetGrid()->GetNumberRows());  // hiding keeps the rows

  // Message 4156's way: both arguments null.
  EXPECT_EQ(1, CTradeNotifyListViewWnd::CreateTradeNotifyViewWnd(nullptr, nullptr));
  EXPECT_TRUE(list->IsWindowVisible());
  EXPECT_EQ(0, list->IsShownByNotice());
  Advance(clock, 60);
  EXPECT_TRUE(list->IsWindowVisible());

  Set("ViewWndDelayTime", -5);  // no auto-hide
  Notice(Item(300, "3"));
  EXPECT_EQ(0u, list->GetHideTimer());
}

TEST_F(NoticeList, PlacementFollowsTheCodeOnlyWhenItChanges) {
  CTradeNotifyListViewWnd* list = Notice(Item(300, "1"));
  CRect client;
  main_->GetClientRect(&client);
  main_->ClientToScreen(&client);
  CRect rc = WindowRect(list);
  EXPECT_EQ(client.right, rc.right);  // code 3 by default: bottom right
  EXPECT_EQ(client.bottom, rc.bottom);

  list->ShowWindow(SW_HIDE);
  Set("ViewWndPos", 0);
  Notice(Item(300, "2"));
  rc = WindowRect(list);
  EXPECT_EQ(client.TopLeft(), rc.TopLeft());

  list->SetWindowPos(nullptr, 300, 250, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);  // the user's place
  list->ShowWindow(SW_HIDE);
  Notice(Item(300, "3"));
  EXPECT_EQ(CPoint(300, 250), WindowRect(list).TopLeft());
}

TEST_F(NoticeList, NearASecondaryMonitorsCornerTheWindowOpensAboveAndLeftOfTheCursor) {
  const platform::ScreenLayout before = platform::CurrentScreenLayout();
  platform::ScreenLayout layout;
  layout.monitors = {RECT{0, 0, 1280, 1024}, RECT{1280, 0, 2560, 900}};
  layout.work = {RECT{0, 0, 1280, 984}, RECT{1280, 0, 2560, 900}};
  platform::SetScreenLayout(layout);
  Set("ViewWndPos", 5);
  ::SetCursorPos(2550, 890);
  CTradeNotifyListViewWnd* list = Notice(Item(300, "1"));
  const CRect rc = WindowRect(list);
  EXPECT_EQ(2550, rc.right);
  EXPECT_EQ(890, rc.bottom);
  EXPECT_EQ(3, list->IsScreenValidZone(CPoint(2550, 890)));
  EXPECT_EQ(0, list->IsScreenValidZone(CPoint(100, 100)));
  EXPECT_EQ(-1, list->IsScreenValidZone(CPoint(3000, 100)));
  platform::SetScreenLayout(before);
}

TEST_F(NoticeList, RowsNewestFirstWithTheRefusalsTextOverTheLastColumns) {
  CTradeNotifyListViewWnd* list = Notice(Item(300, "000123"));
  Notice(Item(202, "000124", "X"));
  CTradeNotifyListViewGrid* grid = list->GetGrid();
  ASSERT_EQ(2, grid->GetNumberRows());
  ASSERT_EQ(7, grid->GetNumberCols());  // "ViewKejaInfo" 1 by default
  EXPECT_STREQ("09:30:15", grid->QuickGetText(0, 1));
  EXPECT_STREQ("rb2705", grid->QuickGetText(2, 1));
  EXPECT_STREQ("8001234 张三", grid->QuickGetText(6, 1));
  EXPECT_STREQ("8001234 张三", grid->QuickGetText(-1, 1));
  CUGCell cell;
  grid->GetCell(3, 1, &cell);
  EXPECT_EQ(0x0000FFu, cell.GetTextColor());

  EXPECT_STREQ("(X)", grid->QuickGetText(4, 0));
  grid->GetCell(4, 0, &cell);
  EXPECT_EQ(0u, cell.GetTextColor());
  EXPECT_EQ(UG_ALIGNLEFT | UG_ALIGNVCENTER, cell.GetAlignment());
  int col = 5;
  LONG row = 0;
  int endCol = 0;
  LONG endRow = 0;
  ASSERT_EQ(UG_SUCCESS, grid->GetJoinRange(&col, &row, &endCol, &endRow));
  EXPECT_EQ(4, col);
  EXPECT_EQ(6, endCol);
  ASSERT_NE(nullptr, grid->RowRecord(0));
  EXPECT_EQ(202, grid->RowRecord(0)->nKind);
  EXPECT_EQ(124, grid->RowRecord(0)->nOrderNo);

  int sc = 0, ec = 0;
  LONG sr = 0, er = 0;
  ASSERT_TRUE(grid->SetMakeExcelRange(sc, ec, sr, er));
  EXPECT_EQ(-1, sr);  // the headings go to the sheet too
  EXPECT_EQ(2, er);
  EXPECT_EQ(7, ec);

  fs::create_directories(TRADEWATCH_SCREENSHOT_DIR);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(list->GetSafeHwnd(), std::string(TRADEWATCH_SCREENSHOT_DIR) +
                                                                          "/noticelist_rows.png"));
}

TEST_F(NoticeList, TheSettingsDialogTakesTheAccountColumnAway) {
  CTradeNotifyListViewWnd* list = Notice(Item(300, "1"));
  Notice(Item(200, "2", "资金不足"));
  ASSERT_EQ(1, list->GetKejaMode());
  const CRect before = WindowRect(list);
  main_->onSettings = [this] { Set("ViewKejaInfo", 0); };
  list->SendMessage(WM_COMMAND, MAKEWPARAM(10149, BN_CLICKED), 0);
  EXPECT_EQ(0, list->GetKejaMode());
  EXPECT_EQ(before.Width() - 135, WindowRect(list).Width());
  CTradeNotifyListViewGrid* grid = list->GetGrid();
  EXPECT_EQ(6, grid->GetNumberCols());
  int col = 4;
  LONG row = 0;
  int endCol = 0;
  LONG endRow = 0;
  ASSERT_EQ(UG_SUCCESS, grid->GetJoinRange(&col, &row, &endCol, &endRow));
  EXPECT_EQ(5, endCol);
  EXPECT_STREQ("(资金不足)", grid->QuickGetText(4, 0));

  // Back on from the order settings of the main frame: the account texts return.
  Set("ViewKejaInfo", 1);
  CTradeNotifyListViewWnd::ModifyTradeNotifyViewWndOption();
  EXPECT_EQ(7, grid->GetNumberCols());
  EXPECT_EQ(before.Width(), WindowRect(list).Width());
  EXPECT_STREQ("8001234 张三", grid->QuickGetText(6, 1));
}

TEST_F(NoticeList, SelectedRowsStaySelectedBelowANewRow) {
  CTradeNotifyListViewWnd* list = Notice(Item(300, "1"));
  Notice(Item(300, "2"));
  Notice(Item(300, "3"));
  CTradeNotifyListViewGrid* grid = list->GetGrid();
  grid->SelectRange(0, 0, 6, 0);
  grid->SelectRange(0, 2, 6, 2);
  ASSERT_EQ((std::vector<LONG>{0, 2}), grid->SelectedRows());
  Notice(Item(300, "4"));
  EXPECT_EQ((std::vector<LONG>{1, 3}), grid->SelectedRows());

  list->SendMessage(WM_COMMAND, MAKEWPARAM(11346, BN_CLICKED), 0);  // delete selected
  ASSERT_EQ(2, grid->GetNumberRows());
  EXPECT_STREQ("4", grid->QuickGetText(1, 0));
  EXPECT_STREQ("2", grid->QuickGetText(1, 1));
}

TEST_F(NoticeList, DeleteAllAsksOnlyForMoreThanOneRow) {
  CTradeNotifyListViewWnd* list = Notice(Item(300, "1"));
  Notice(Item(300, "2"));
  main_->boxAnswer = IDCANCEL;
  list->SendMessage(WM_COMMAND, MAKEWPARAM(11345, BN_CLICKED), 0);
  EXPECT_EQ(1, main_->boxes);
  EXPECT_EQ(2, list->GetGrid()->GetNumberRows());
  EXPECT_NE(0u, list->GetHideTimer());  // restarted after the question
  main_->boxAnswer = IDOK;
  list->SendMessage(WM_COMMAND, MAKEWPARAM(11345, BN_CLICKED), 0);
  EXPECT_EQ(2, main_->boxes);
  EXPECT_EQ(0, list->GetGrid()->GetNumberRows());

  Notice(Item(300, "3"));
  list->SendMessage(WM_COMMAND, MAKEWPARAM(11345, BN_CLICKED), 0);
  EXPECT_EQ(2, main_->boxes);  // one row: no question
  EXPECT_EQ(0, list->GetGrid()->GetNumberRows());
}

TEST_F(NoticeList, RegistersWithTheMainFrameAndKeepsItsTopMostChoice) {
  Set("ViewWndTopMost", 0);
  CTradeNotifyListViewWnd* list = Notice(Item(300, "1"));
  EXPECT_EQ(0, list->IsTopMost());
  EXPECT_EQ((std::vector<int>{1}), main_->registrations);
  static_cast<CButton*>(list->GetDlgItem(10217))->SetCheck(BST_CHECKED);
  list->SendMessage(WM_COMMAND, MAKEWPARAM(10217, BN_CLICKED), 0);
  list->DestroyWindow();
  EXPECT_EQ(nullptr, CTradeNotifyListViewWnd::s_pWnd);
  EXPECT_EQ((std::vector<int>{1, 0}), main_->registrations);
  EXPECT_EQ(1, CProfile(GetCurrentDirectoryA() + "\\SysFiles\\user\\OrderSet.ini", "Order Info")
                   .GetProfileIntA("ViewWndTopMost", -1));
}

// Place of a top-level window from the front (-1 when not among them).
int FrontPlace(HWND hWnd) {
  int n = 0;
  for (HWND h = ::GetWindow(hWnd, GW_HWNDFIRST); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT), ++n)
    if (h == hWnd) return n;
  return -1;
}

// With the in-front choice the list follows the terminal's screens as they come forward and
// goes behind a dialog or message box; it is never one of the always-on-top windows.
// Without it a screen that comes forward covers it.
TEST_F(NoticeList, InFrontOfTheScreensAndBehindTheDialogs) {
  auto make = [&](const char* cls, const char* title, int x) {
    HWND h = ::CreateWindowEx(0, cls, title, WS_POPUP | WS_CAPTION, x, 150, 300, 200, main_->GetSafeHwnd(), nullptr,
                              nullptr, nullptr);
    EXPECT_NE(h, nullptr) << title;
    return h;
  };
  HWND hScreen = make(AfxRegisterWndClass(0), "screen frame", 120);
  // A dialog from an in-memory template: no controls, no menu, the dialog class, no title.
  std::vector<WORD> tmpl(sizeof(DLGTEMPLATE) / 2 + 3, 0);
  auto* pTemplate = reinterpret_cast<DLGTEMPLATE*>(tmpl.data());
  pTemplate->style = WS_POPUP | WS_CAPTION;
  pTemplate->cx = 150;
  pTemplate->cy = 100;
  HWND hDialog = ::CreateDialogIndirect(nullptr, pTemplate, main_->GetSafeHwnd(), nullptr);
  ASSERT_NE(hDialog, nullptr);
  for (int choice : {1, 0}) {
    SCOPED_TRACE(choice);
    Set("ViewWndTopMost", choice);
    CTradeNotifyListViewWnd* list = Notice(Item(300, "1"));
    const HWND hList = list->GetSafeHwnd();
    EXPECT_EQ(0, list->GetExStyle() & WS_EX_TOPMOST);
    ::ShowWindow(hScreen, SW_SHOWNORMAL);  // comes forward and takes the focus
    platform::test::PumpMessages();
    EXPECT_EQ(choice == 1, FrontPlace(hList) < FrontPlace(hScreen));
    if (choice == 1) {
      ::SetWindowPos(hScreen, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      platform::test::PumpMessages();
      EXPECT_LT(FrontPlace(hList), FrontPlace(hScreen)) << "raised without activation";
      ::ShowWindow(hDialog, SW_SHOWNORMAL);
      platform::test::PumpMessages();
      EXPECT_LT(FrontPlace(hDialog), FrontPlace(hList));
      EXPECT_LT(FrontPlace(hList), FrontPlace(hScreen));
      Notice(Item(301, "2"));  // a new row keeps it behind the dialog
      EXPECT_LT(FrontPlace(hDialog), FrontPlace(hList));
      EXPECT_EQ(0, list->GetExStyle() & WS_EX_TOPMOST);
      ::ShowWindow(hDialog, SW_HIDE);
    }
    list->DestroyWindow();
    platform::test::PumpMessages();
  }
  ::DestroyWindow(hDialog);
  ::DestroyWindow(hScreen);
}

TEST_F(NoticeList, WhileTheTerminalIsLockedTheRowWaitsForTheUnlocking) {
  std::vector<std::function<void()>> held;
  SetPopupDeferral([&](std::function<void()> fn) {
    held.push_back(std::move(fn));
    return true;
  });
  TRADE_NOTIFY_HEADER head;
  RCV_CONTRACT record;
  std::memset(&head, 0, sizeof head);
  std::memset(&record, 0, sizeof record);
  head.nNoticeKind = orders::kNoticeFill;
  head.nTrCode = orders::kTrFillNotice;
  head.nDataLen = orders::kContractSize;
  std::memcpy(record.szInvestorID, "8001234", 7);
  std::memcpy(record.szInstrumentID, "rb2705", 6);
  std::memcpy(record.szOrderSysID, "000123", 6);
  record.nTradedVolume = 3;
  record.cDirection = '0';
  record.cOffsetFlag = '0';
  Set("MesuSound On", 0);
  EXPECT_EQ(1, CTradeNotifyListViewWnd::CreateTradeNotifyViewWnd(&head, &record));
  SetPopupDeferral({});
  EXPECT_EQ(nullptr, CTradeNotifyListViewWnd::s_pWnd);  // nothing on screen
  ASSERT_EQ(2u, held.size());  // the list's row and the pop-up
  for (auto& fn : held) fn();
  ASSERT_NE(nullptr, CTradeNotifyListViewWnd::s_pWnd);
  EXPECT_TRUE(CTradeNotifyListViewWnd::s_pWnd->IsWindowVisible());
  ASSERT_EQ(1, CTradeNotifyListViewWnd::s_pWnd->GetGrid()->GetNumberRows());
  EXPECT_STREQ("rb2705", CTradeNotifyListViewWnd::s_pWnd->GetGrid()->QuickGetText(2, 0));
  CTivPopupControl::DelAllPopupControl();
}

}  // namespace noticelist_cases
