// The option position book opened from its menu entry in the connected terminal: the
// factory's screen with its splitter, the grid pane beside the chart pane at its least width
// in the recorded 1240, pictured.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <filesystem>
#include <fstream>
#include <string>

#include "autopanel/positionbook.h"
#include "dealpad/basket.h"
#include "gateway/orderrecords.h"
#include "basekit/kitdata.h"
#include "basekit/window_messages.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "miniplot/miniplot.h"
#include "positionbook/chartpropertydlg.h"
#include "positionbook/expirationchart.h"
#include "positionbook/gridwnd.h"
#include "positionbook/positiongrid.h"
#include "support/blackscholes.h"
#include "support/connected_frame.h"
#include "symboltable/symboltable.h"

namespace positionbook_frame_tests {

namespace fs = std::filesystem;

std::string Shot(const char* name) {
  const char* dir = std::getenv("POSITIONBOOK_SCREENSHOT_DIR");
  const std::string folder = dir != nullptr ? dir : POSITIONBOOK_SCREENSHOT_DIR;
  fs::create_directories(folder);
  return folder + "/" + name;
}

class PositionBookFrameTest : public termtest::ConnectedFrameFixture {
 protected:
  static inline std::string s_dist;
  static void SetUpTestSuite() { s_dist = fs::current_path().string(); }
  // The delivered menu, as the program folder holds it; screens open docked.
  void SetUp() override {
    ConnectedFrameFixture::SetUp();
    if (HasFatalFailure()) return;
    LoadDeliveredMenu(s_dist);
    if (HasFatalFailure()) return;
    frame_->SetWindowPos(nullptr, 0, 0, 1300, 800, SWP_NOZORDER | SWP_SHOWWINDOW);
    frame_->RecalcLayout();
    termtest::PumpUntil([] { return false; }, 50);
  }
  void TearDown() override {
    if (frame_ != nullptr) frame_->GetMDIClient()->TerminateAllScreens();
    termtest::PumpUntil([] { return false; }, 20);
    ConnectedFrameFixture::TearDown();
    ForgetMenu();
  }
  CScreenBase* OpenFromMenu(int number) { return OpenMenuEntry(number); }
};

TEST_F(PositionBookFrameTest, TheMenuEntryOpensTheBookWithItsSplitter) {
  MAINMENU* menu = CMainMenuMan::GetMenuRecordbyID(5503, 0);
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(CMainMenuMan::IsExecuteMenu(menu), 1);
  CScreenBase* opened = OpenFromMenu(5503);
  auto* book = dynamic_cast<autopanel::COptPosBook*>(opened);
  ASSERT_NE(book, nullptr) << (opened != nullptr ? opened->GetRuntimeClass()->m_lpszClassName : "nothing");
  EXPECT_STREQ(book->GetRuntimeClass()->m_lpszClassName, "COptPosBook");
  EXPECT_EQ(book->m_nScreenID, CScreenBase::GetScreenID("ID_SCREEN_OPTPOSBOOK"));
  EXPECT_EQ(book->GetScreenNo(), 5503);
  EXPECT_NE(book->GetDockStation(), nullptr);
  EXPECT_EQ(book->m_nWidth, 1240);
  EXPECT_EQ(book->m_nHeight, 640);

  autopanel::COPBMainWnd* main = book->GetMainWnd();
  ASSERT_NE(main, nullptr);
  ASSERT_NE(main->GetSafeHwnd(), nullptr);
  ASSERT_NE(main->GetGridWnd(), nullptr);
  ASSERT_NE(main->GetRightWnd(), nullptr);
  ASSERT_NE(main->GetRightWnd()->GetChart(), nullptr);
  EXPECT_NE(main->GetRightWnd()->GetChart()->GetSafeHwnd(), nullptr);
  EXPECT_EQ(main->GetGridWnd()->GetMainWnd(), main);
  termtest::PumpUntil([] { return false; }, 100);
  int left = 0, right = 0, min = 0;
  main->GetSplitter().GetColumnInfo(0, left, min);
  main->GetSplitter().GetColumnInfo(1, right, min);
  CRect client;
  main->GetClientRect(&client);
  EXPECT_EQ(client.Width(), 1240);
  EXPECT_EQ(right, autopanel::kMinChartPaneWidth);
  EXPECT_EQ(left, client.Width() - autopanel::kMinChartPaneWidth - 4);
  EXPECT_EQ(OpenFromMenu(5503), book) << "the open book comes forward";

  termtest::PumpUntil([] { return false; }, 200);
  frame_->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_ERASE);
  CRect rc;
  frame_->GetWindowRect(&rc);
  EXPECT_TRUE(platform::test::CaptureScreenToPng(Shot("positionbook-empty.png"), &rc));
}

// demo01's positions carried from the previous day, as the delivered demo file gives them.
std::string DeliveredDemoPositions() {
  std::ifstream in(std::string(AUTOPANEL_DIST_DIR) + "/demo/ctpapi/accounts.ini");
  std::string line, section, out;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == '[')
      section = line;
    else if (section == "[user 9999 demo01]" && line.rfind("position=", 0) == 0)
      out += line + "\n";
  }
  return out;
}

// The exchange with demo01's delivered positions, signed in as demo01.
class PositionBookAccountFrameTest : public PositionBookFrameTest {
 protected:
  bool WithExchange() const override { return true; }
  void ConfigureExchange(ctpsim::ExchangeOptions& x) override { x.accountsText += DeliveredDemoPositions(); }
  void SetUp() override {
    PositionBookFrameTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(termtest::SetDemoAccount(frame_));
  }
};

// demo01 holds a future and two options of cu2702, another copper future and sugar (the
// delivered demo file's positions); the book of cu2702 (its section of launcher.ini, as a
// trader left it) asks the trade manager with the password the main frame holds and shows
// the four copper positions (the futures of the underlying's product count) with their
// greeks, the chart drawing the checked legs.
class PositionBookTradeFrameTest : public PositionBookAccountFrameTest {
 protected:
  void SetUp() override {
    PositionBookAccountFrameTest::SetUp();
    if (HasFatalFailure()) return;
    folder_->Write("SysFiles/User/launcher.ini", "[5503]\nUnderlying=cu2702\nExchangeCode=SHFE\nSiseAlarm=0\n");
  }
  static std::string RowText(autopanel::COPBBaseGrid* grid, LONG row) {
    std::string out;
    for (int col : {0, 1, 4}) {
      CString text;
      grid->QuickGetText(col, row, &text);
      if (col == 0 && text.IsEmpty()) {
        const autopanel::OPB_ROW_DATA* data = grid->GetRowData(row);
        if (data != nullptr && data->pItem != nullptr) text = data->pItem->pCode->szCode;
      }
      out += std::string(text.GetString()) + "|";
    }
    return out;
  }
  // The trader drags the bar to see the chart beside the grid; the frame is pictured then.
  void ShowChartBesideGridAndPicture(autopanel::COptPosBook* book, const char* picture) {
    book->GetMainWnd()->GetSplitter().SetColumnInfo(0, 560, 0);
    book->GetMainWnd()->GetSplitter().RecalcLayout();
    termtest::PumpUntil([] { return false; }, 300);
    frame_->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_ERASE);
    CRect rc;
    frame_->GetWindowRect(&rc);
    EXPECT_TRUE(platform::test::CaptureScreenToPng(Shot(picture), &rc));
  }
};

TEST_F(PositionBookTradeFrameTest, TheBookShowsTheAccountsPositionsOfTheUnderlyingWithTheirGreeks) {
  auto* book = dynamic_cast<autopanel::COptPosBook*>(OpenFromMenu(5503));
  ASSERT_NE(book, nullptr);
  autopanel::COPBGridWnd* wnd = book->GetMainWnd()->GetGridWnd();
  autopanel::COPBBaseGrid* grid = wnd->GetPositionGrid();
  ASSERT_NE(grid, nullptr);
  ASSERT_NE(grid->GetSafeHwnd(), nullptr);
  ASSERT_NE(wnd->GetUnderlyingCode(), nullptr);
  EXPECT_STREQ(wnd->GetUnderlyingCode()->szCode, "cu2702");
  EXPECT_TRUE(wnd->GetAccountWnd().IsConfirmPassword()) << "the frame's password";
  ASSERT_TRUE(termtest::PumpUntil([&] { return grid->GetNumberRows() == 4; }, 15000))
      << "rows " << grid->GetNumberRows() << ", items " << book->GetMainWnd()->GetOPBItemArray().GetSize();
  std::vector<std::string> codes;
  for (LONG row = 0; row < 4; ++row) {
    const autopanel::OPB_ROW_DATA* data = grid->GetRowData(row);
    ASSERT_NE(data, nullptr);
    ASSERT_NE(data->pItem, nullptr);
    codes.push_back(std::string(data->pItem->pCode->szCode) + ":" + std::to_string(data->pItem->bDirection) + ":" +
                    std::to_string(data->pItem->nQty));
    EXPECT_EQ(data->pItem->bChecked, 1);
  }
  std::sort(codes.begin(), codes.end());
  EXPECT_EQ(codes, (std::vector<std::string>{"cu2701:0:2", "cu2702:0:1", "cu2702C78000:0:2", "cu2702P76000:1:3"}));
  EXPECT_EQ(wnd->IsBatchCloseEnabled(), 1);

  // Live greeks of the options, the futures' delta from the quantity; the chart's legs.
  auto greeks = [&] {
    for (LONG row = 0; row < 4; ++row) {
      const autopanel::OPB_ROW_DATA* data = grid->GetRowData(row);
      if (data->pItem->pCode->cInstKind == '6' && (data->dDelta == 0 || data->dVega == 0)) return false;
    }
    return true;
  };
  for (int i = 0; i < 40 && !greeks(); ++i) {
    exchange_.Command("tick");
    termtest::PumpUntil(greeks, 250);
  }
  EXPECT_TRUE(greeks()) << RowText(grid, 0) << RowText(grid, 1) << RowText(grid, 2) << RowText(grid, 3);
  for (LONG row = 0; row < 4; ++row) {
    const autopanel::OPB_ROW_DATA* data = grid->GetRowData(row);
    if (data->pItem->pCode->cInstKind != '6') EXPECT_GT(data->dDelta, 0) << "long futures";
  }
  // The exchange moves cu2702 to 3 % above the put's strike: each option's row shows its new
  // price, and its IV and position delta are the test's Black-Scholes of that price against
  // the new underlying, times the signed quantity.
  const double rate = static_cast<double>(frame_->SendMessage(WM_TIV_GET_CD_INTEREST)) / 1000.0 / 100000.0;
  auto text = [&](int col, LONG row) {
    CString t;
    grid->QuickGetText(col, row, &t);
    std::string out(t.GetString());
    out.erase(std::remove(out.begin(), out.end(), ','), out.end());
    return out;
  };
  constexpr int kPriceCol = 7, kIVCol = 9, kDeltaCol = 10;  // the grid's columns
  std::vector<std::string> before;
  for (LONG row = 0; row < 4; ++row) before.push_back(text(kPriceCol, row));
  const std::string answer = exchange_.Command("price cu2702 " + std::to_string(76000 * 1.03));
  ASSERT_EQ(answer.rfind("OK ", 0), 0u) << answer;
  const double underlying = std::strtod(answer.c_str() + 3, nullptr);
  auto agrees = [&](std::string* why) {
    std::string out;
    for (LONG row = 0; row < 4; ++row) {
      const autopanel::OPB_ITEM* item = grid->GetRowData(row)->pItem;
      const CODE_TABLE* code = item->pCode;
      if (code->cInstKind != '6') continue;
      const std::string price = text(kPriceCol, row);
      const termtest::bs::Terms terms{underlying, code->dStrikePrice,
                                      std::atoi(std::string(code->szDaysLeft, sizeof code->szDaysLeft).c_str()), rate,
                                      code->cOptionType == '1'};
      const double iv = termtest::bs::ImpliedVolatility(terms, std::atof(price.c_str()));
      const double delta = termtest::bs::Delta(terms, iv) * item->nQty * (item->bDirection == 1 ? -1 : 1);
      const double shownIV = std::atof(text(kIVCol, row).c_str()), shownDelta = std::atof(text(kDeltaCol, row).c_str());
      if (price == before[static_cast<size_t>(row)] || !(std::fabs(shownIV - iv) <= 0.005 + 1e-9) ||
          !(std::fabs(shownDelta - delta) <= 0.00005 + 1e-9))
        out += std::string(code->szCode) + ": price " + price + " (before " + before[static_cast<size_t>(row)] + "), IV " +
               text(kIVCol, row) + " for " + std::to_string(iv) + ", delta " + text(kDeltaCol, row) + " for " +
               std::to_string(delta) + "; ";
    }
    if (why != nullptr) *why = out;
    return out.empty();
  };
  termtest::PumpUntil([&] { return agrees(nullptr); }, 15000);
  std::string why;
  EXPECT_TRUE(agrees(&why)) << why;
  autopanel::COPBExpirationPnLChart* chart = book->GetMainWnd()->GetRightWnd()->GetChart();
  EXPECT_TRUE(termtest::PumpUntil([&] { return chart->GetLegCount() == 4; }, 5000)) << chart->GetLegCount();

  ShowChartBesideGridAndPicture(book, "positionbook-grids.png");
}

TEST(PositionBookDemoFile, Demo01HoldsTheCu2702FutureAndTwoOfItsOptions) {
  EXPECT_EQ(DeliveredDemoPositions(),
            "position=cu2701:long:2:77900\nposition=SR703:short:5:5600\nposition=cu2702:long:1:77000\n"
            "position=cu2702C78000:long:2:1800\nposition=cu2702P76000:short:3:1000\n");
}

// Inside the property dialog's modal loop: once it is up, pictured and cancelled by a click
// on its Cancel button as the mouse sends it.
struct PropertySteps {
  static inline bool seen = false;
  static inline std::string caption;
  static BOOL CALLBACK Find(HWND hwnd, LPARAM lParam) {
    if (::IsWindowVisible(hwnd) &&
        dynamic_cast<autopanel::COPBProfitChartPropertyDlg*>(CWnd::FromHandlePermanent(hwnd))) {
      *reinterpret_cast<HWND*>(lParam) = hwnd;
      return FALSE;
    }
    return TRUE;
  }
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    HWND found = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), Find, reinterpret_cast<LPARAM>(&found));
    if (found == nullptr || seen) return;
    seen = true;
    char text[128] = {};
    ::GetWindowText(found, text, sizeof text);
    caption = text;
    ::UpdateWindow(found);
    CRect rc;
    ::GetWindowRect(found, &rc);
    platform::test::CaptureScreenToPng(Shot("positionbook-property-frame.png"), &rc);
    HWND cancel = ::GetDlgItem(found, IDCANCEL);
    if (cancel == nullptr) {
      ::PostMessage(found, WM_COMMAND, IDCANCEL, 0);
      return;
    }
    RECT button;
    ::GetClientRect(cancel, &button);
    const LPARAM at = MAKELPARAM(button.right / 2, button.bottom / 2);
    ::PostMessage(cancel, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::PostMessage(cancel, WM_LBUTTONUP, 0, at);
  }
};

// The payoff at expiry of a leg at underlying price x, exiting at p (chart leg types: 0/1
// futures long/short, 2/3 calls, 4/5 puts), worked out by hand.
double HandPayoff(int type, double x, double strike, double p, int qty, double multiplier) {
  const double intrinsic = type < 2 ? x : type < 4 ? std::max(x - strike, 0.0) : std::max(strike - x, 0.0);
  const double perLot = type % 2 == 0 ? intrinsic - p : p - intrinsic;
  return perLot * qty * multiplier;
}

// The chart control's line of that code (the canvas's own look-up takes the first whose code
// begins the text).
miniplot::CContent* ContentOf(miniplot::CCanvas* canvas, const CString& code) {
  for (int s = 0; s < canvas->GetSubCanvasCount(); ++s) {
    const auto& contents = canvas->GetSubCanvas(s)->m_arContents;
    for (INT_PTR i = 0; i < contents.GetSize(); ++i)
      if (contents[i]->GetCode() == code) return contents[i];
  }
  return nullptr;
}

// The chart draws the expiry curve of demo01's four copper legs at their live prices (the
// book's conditions exit at the current price, each leg drawn too): the lines the chart
// control holds are the legs' payoffs and their sum, which is no flat line; the property
// command opens the dialog, whose modal loop is answered by a click on Cancel.
TEST_F(PositionBookTradeFrameTest, TheChartDrawsTheLegsExpiryCurveFromLiveQuotesAndOpensItsPropertyDialog) {
  folder_->Write("SysFiles/User/OPBConfig.cfg", "[ConditionSetting]\nExpire=1\n[ChartSettings]\nIndividualDraw=1\n");
  auto* book = dynamic_cast<autopanel::COptPosBook*>(OpenFromMenu(5503));
  ASSERT_NE(book, nullptr);
  ASSERT_EQ(book->GetMainWnd()->GetConditionProperty()->Expire, 1);
  autopanel::COPBBaseGrid* grid = book->GetMainWnd()->GetGridWnd()->GetPositionGrid();
  autopanel::COPBExpirationPnLChart* chart = book->GetMainWnd()->GetRightWnd()->GetChart();
  ASSERT_TRUE(termtest::PumpUntil([&] { return grid->GetNumberRows() == 4 && chart->GetLegCount() == 4; }, 15000))
      << grid->GetNumberRows() << " rows, " << chart->GetLegCount() << " legs";
  // Each leg's live price, and the chart's first calculation (after the daily closes).
  auto priced = [&] {
    for (int l = 0; l < chart->GetLegCount(); ++l)
      if (!(chart->GetLeg(l)->dPrice > 0)) return false;
    return chart->GetCalculations() > 0;
  };
  for (int i = 0; i < 40 && !priced(); ++i) {
    exchange_.Command("tick");
    termtest::PumpUntil(priced, 250);
  }
  ASSERT_TRUE(priced()) << chart->GetCalculations() << " calculations";

  // The refresh button recalculates at the prices the legs hold now.
  const int calculations = chart->GetCalculations();
  chart->SendMessage(WM_COMMAND, MAKEWPARAM(autopanel::COPBExpirationPnLChart::kRefreshId, BN_CLICKED),
                     reinterpret_cast<LPARAM>(chart->RefreshButton().GetSafeHwnd()));
  ASSERT_EQ(chart->GetCalculations(), calculations + 1);
  miniplot::CCanvas* canvas = chart->GetChartControl()->GetCanvas();
  ASSERT_NE(canvas, nullptr);
  miniplot::CContent* expiry = canvas->GetContent("到期盈亏:");
  ASSERT_NE(expiry, nullptr);
  ASSERT_GT(chart->GetPointCount(), 2);
  ASSERT_EQ(expiry->GetPointCount(), chart->GetPointCount());
  const double underlying = chart->GetUnderlying()->dLastPrice;
  EXPECT_GT(underlying, 0);
  EXPECT_LT(chart->GetRangeStart(), underlying);
  EXPECT_GT(chart->GetRangeEnd(), underlying) << "the range about the live price";
  std::vector<miniplot::CContent*> lines;
  std::vector<int> types;
  for (int l = 0; l < chart->GetLegCount(); ++l) {
    const CODE_TABLE* code = chart->GetLeg(l)->pItem->pCode;
    CString name(code->szName, static_cast<int>(::strnlen(code->szName, sizeof code->szName)));
    name.Trim();
    lines.push_back(ContentOf(canvas, name));
    ASSERT_NE(lines.back(), nullptr) << "the line of " << code->szCode;
    ASSERT_EQ(lines.back()->GetPointCount(), chart->GetPointCount());
    types.push_back(chart->GetLeg(l)->nType);
    EXPECT_EQ(chart->GetLeg(l)->bEarliestMonth, std::string(code->szCode) == "cu2701" ? 1 : 0) << code->szCode;
    EXPECT_EQ(code->nMultiplier, 5) << "copper's 5 tonnes a lot";
  }
  std::sort(types.begin(), types.end());
  EXPECT_EQ(types, (std::vector<int>{0, 0, 2, 5})) << "two long futures, a long call, a short put";
  double low = 0, high = 0;
  for (int i = 0; i < expiry->GetPointCount(); ++i) {
    const double x = chart->XAt(i);
    double sum = 0;
    for (int l = 0; l < chart->GetLegCount(); ++l) {
      const autopanel::OPB_CHART_LEG* leg = chart->GetLeg(l);
      const CODE_TABLE* code = leg->pItem->pCode;
      const double payoff = HandPayoff(leg->nType, x, code->dStrikePrice, leg->dPrice, leg->pItem->nQty, 5);
      EXPECT_NEAR(lines[l]->GetPoint(i)->m_dY, payoff, 1e-6 * std::max(1.0, std::abs(payoff)))
          << code->szCode << " at " << x;
      // With two contract months the sum takes the earliest month's legs (here cu2701, a
      // future) at their theoretical value from the entry price.
      sum += leg->bEarliestMonth == 1
                 ? HandPayoff(leg->nType, x, code->dStrikePrice, leg->dEntry, leg->pItem->nQty, 5)
                 : payoff;
    }
    const miniplot::CPointBase* point = expiry->GetPoint(i);
    EXPECT_DOUBLE_EQ(point->m_dX, x) << i;
    EXPECT_NEAR(point->m_dY, sum, 1e-6 * std::max(1.0, std::abs(sum))) << "point " << i << " at " << x;
    low = i == 0 ? point->m_dY : std::min(low, point->m_dY);
    high = i == 0 ? point->m_dY : std::max(high, point->m_dY);
  }
  EXPECT_GT(high - low, 1000.0) << "a curve, not a flat line";

  ShowChartBesideGridAndPicture(book, "positionbook.png");

  // The chart's property command; the dialog's modal loop answered from its own timer.
  const autopanel::OPB_CHART_PROPERTY before = chart->Display();
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 100, PropertySteps::Tick);
  chart->SendMessage(WM_COMMAND, MAKEWPARAM(autopanel::COPBExpirationPnLChart::kPropertiesId, BN_CLICKED),
                     reinterpret_cast<LPARAM>(chart->PropertiesButton().GetSafeHwnd()));
  ::KillTimer(nullptr, timer);
  EXPECT_TRUE(PropertySteps::seen) << "the property dialog opened from the chart's command";
  EXPECT_FALSE(PropertySteps::caption.empty());
  EXPECT_EQ(std::memcmp(&before, &chart->Display(), sizeof before), 0) << "Cancel kept the chart's look";
  EXPECT_EQ(expiry, canvas->GetContent("到期盈亏:")) << "and its curves";
}

// Inside the basket dialog's modal loop: once its quotes came, it is pictured, its pending
// orders read and OK pressed (a dialog left open is cancelled); then the boxes are answered.
struct BatchCloseSteps {
  static inline int ticks = 0;
  static inline bool seen = false, pressed = false;
  static inline std::vector<std::string> pending;
  static BOOL CALLBACK Find(HWND hwnd, LPARAM lParam) {
    if (::IsWindowVisible(hwnd) && dynamic_cast<CPackageJumunsDlg*>(CWnd::FromHandlePermanent(hwnd))) {
      *reinterpret_cast<HWND*>(lParam) = hwnd;
      return FALSE;
    }
    return TRUE;
  }
  static BOOL CALLBACK AnswerBox(HWND hwnd, LPARAM) {
    char name[16] = {};
    ::GetClassName(hwnd, name, sizeof name);
    if (::IsWindowVisible(hwnd) && std::strcmp(name, "#32770") == 0 && CWnd::FromHandlePermanent(hwnd) == nullptr)
      ::PostMessage(hwnd, WM_COMMAND, IDOK, 0);
    return TRUE;
  }
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    HWND found = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), Find, reinterpret_cast<LPARAM>(&found));
    if (pressed) ::EnumThreadWindows(::GetCurrentThreadId(), AnswerBox, 0);
    if (found == nullptr || pressed) return;
    seen = true;
    if (++ticks < 30) return;
    auto* dlg = dynamic_cast<CPackageJumunsDlg*>(CWnd::FromHandlePermanent(found));
    CRect rc;
    ::GetWindowRect(found, &rc);
    platform::test::CaptureScreenToPng(Shot("positionbook-batchclose.png"), &rc);
    for (INT_PTR i = 0; i < dlg->Pending().GetSize(); ++i) {
      const auto* f = static_cast<const ORDER_COMMONFRAME*>(dlg->Pending()[i]);
      pending.push_back(std::string(f->pCodeTable->szCode) + ":" + std::to_string(f->nOrderKind) + ":" +
                        std::to_string(f->nQty));
    }
    pressed = true;
    dlg->SendMessage(WM_COMMAND, IDOK, 0);
    if (::IsWindowVisible(found)) ::PostMessage(found, WM_COMMAND, IDCANCEL, 0);
  }
};

TEST_F(PositionBookTradeFrameTest, TheBatchCloseSendsTheCheckedPositionsToTheExchangeInOneBasket) {
  folder_->Write("SysFiles/User/OrderSet.ini", "[Order Info]\nEnterWnd=0\n");
  auto* book = dynamic_cast<autopanel::COptPosBook*>(OpenFromMenu(5503));
  ASSERT_NE(book, nullptr);
  autopanel::COPBGridWnd* wnd = book->GetMainWnd()->GetGridWnd();
  autopanel::COPBBaseGrid* grid = wnd->GetPositionGrid();
  ASSERT_TRUE(termtest::PumpUntil(
      [&] {
        if (grid->GetNumberRows() != 4) return false;
        for (LONG row = 0; row < 4; ++row)
          if (!(grid->GetRowData(row)->dPrice > 0)) return false;
        return true;
      },
      15000))
      << "the rows and their prices";
  // cu2701 is left unchecked: three positions close.
  for (LONG row = 0; row < 4; ++row) {
    const autopanel::OPB_ROW_DATA* data = grid->GetRowData(row);
    if (std::string(data->pItem->pCode->szCode) == "cu2701") grid->OnCellTypeNotify(0, 0, row, UGCT_CHECKBOXSET, 0);
  }
  const std::string before = exchange_.Command("books 9999/demo01");
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, BatchCloseSteps::Tick);
  wnd->SendMessage(WM_COMMAND, MAKEWPARAM(autopanel::COPBGridWnd::kBatchCloseId, BN_CLICKED), 0);
  EXPECT_TRUE(BatchCloseSteps::seen) << "the basket dialog opened from the button";
  ASSERT_TRUE(BatchCloseSteps::pressed);
  std::sort(BatchCloseSteps::pending.begin(), BatchCloseSteps::pending.end());
  EXPECT_EQ(BatchCloseSteps::pending,
            (std::vector<std::string>{"cu2702:5:1", "cu2702C78000:5:2", "cu2702P76000:7:3"}));
  // One order each reaches the exchange: resting there or filled.
  auto reached = [&] {
    const std::string books = exchange_.Command("books 9999/demo01");
    int resting = 0;
    std::sscanf(books.c_str(), "OK resting %d", &resting);
    int closed = 0;
    for (const char* held : {"cu2702:long:1", "cu2702C78000:long:2", "cu2702P76000:short:3"})
      closed += books.find(held) == std::string::npos;
    return resting + closed;
  };
  EXPECT_TRUE(termtest::PumpUntil([&] { return reached() == 3; }, 15000))
      << before << " / " << exchange_.Command("books 9999/demo01");
  termtest::PumpUntil([] { return false; }, 300);
  EXPECT_EQ(reached(), 3) << exchange_.Command("books 9999/demo01");
  ::KillTimer(nullptr, timer);
  // The fills at the exchange reach the rows through the ledger's change notices: a closed
  // position leaves the grid.
  auto closed = [&] {
    const std::string books = exchange_.Command("books 9999/demo01");
    int n = 0;
    for (const char* held : {"cu2702:long:1", "cu2702C78000:long:2", "cu2702P76000:short:3"})
      n += books.find(held) == std::string::npos;
    return n;
  };
  for (int i = 0; i < 40 && closed() < 3; ++i) {
    exchange_.Command("tick");
    termtest::PumpUntil([] { return false; }, 100);
  }
  ASSERT_GT(closed(), 0) << exchange_.Command("books 9999/demo01");
  EXPECT_TRUE(termtest::PumpUntil([&] { return grid->GetNumberRows() == 4 - closed(); }, 10000))
      << grid->GetNumberRows() << " rows; " << exchange_.Command("books 9999/demo01");
}

// ---- The trader's product and month; the panes after a drag of the bar --------------------------

// demo01's positions and a book without settings: the selector worked by the mouse.
class PositionBookSelectorFrameTest : public PositionBookAccountFrameTest {
 protected:
  static void Click(POINT at) {
    platform::test::InjectClick(platform::test::Button::Left, at.x, at.y);
    platform::test::PumpMessages();
  }
  // A click on the list's button drops it, a click on the entry picks it.
  static void Pick(CComboBox& combo, const char* text) {
    const int index = combo.FindStringExact(-1, text);
    ASSERT_GE(index, 0) << text;
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(::GetComboBoxInfo(combo.GetSafeHwnd(), &info));
    ASSERT_GT(info.rcButton.right - info.rcButton.left, 0) << text << ": the list is shown";
    POINT button{(info.rcButton.left + info.rcButton.right) / 2, (info.rcButton.top + info.rcButton.bottom) / 2};
    ::ClientToScreen(combo.GetSafeHwnd(), &button);
    Click(button);
    ASSERT_TRUE(termtest::PumpUntil([&] { return ::IsWindowVisible(info.hwndList) != FALSE; }, 5000))
        << text << ": the list drops";
    // The pointer rests on the entry until the list's tracking marks it (the list may still
    // scroll after it drops), then presses it.
    POINT at{};
    ASSERT_TRUE(termtest::PumpUntil(
        [&] {
          RECT item{};
          ::SendMessage(info.hwndList, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
          at = POINT{item.left + 10, (item.top + item.bottom) / 2};
          ::ClientToScreen(info.hwndList, &at);
          platform::test::InjectMouseMove(at.x, at.y);
          platform::test::PumpMessages();
          return ::SendMessage(info.hwndList, LB_GETCURSEL, 0, 0) == index;
        },
        5000))
        << text << ": the pointer marks the entry in the dropped list";
    Click(at);
    ASSERT_EQ(combo.GetCurSel(), index) << text;
  }
  // The rows' positions as code:direction:quantity, sorted.
  static std::vector<std::string> Rows(autopanel::COPBBaseGrid* grid) {
    std::vector<std::string> rows;
    for (LONG row = 0; row < grid->GetNumberRows(); ++row) {
      const autopanel::OPB_ROW_DATA* data = grid->GetRowData(row);
      if (data == nullptr || data->pItem == nullptr) continue;
      rows.push_back(std::string(data->pItem->pCode->szCode) + ":" + std::to_string(data->pItem->bDirection) + ":" +
                     std::to_string(data->pItem->nQty));
    }
    std::sort(rows.begin(), rows.end());
    return rows;
  }
  // The book on that underlying, its month settled (the positions' answer taken), with rows.
  static bool Settled(autopanel::COPBGridWnd* wnd, const char* underlying, const std::vector<std::string>& rows) {
    return wnd->GetUnderlyingCode() != nullptr && std::string(wnd->GetUnderlyingCode()->szCode) == underlying &&
           wnd->GetMonthChoice() == autopanel::COPBGridWnd::kKeepMonth && Rows(wnd->GetPositionGrid()) == rows;
  }
  static std::string Shown(autopanel::COPBGridWnd* wnd) {
    std::string out = wnd->GetUnderlyingCode() != nullptr ? wnd->GetUnderlyingCode()->szCode : "no underlying";
    out += " choice " + std::to_string(wnd->GetMonthChoice()) + ":";
    for (const std::string& row : Rows(wnd->GetPositionGrid())) out += " " + row;
    return out;
  }
};

// The book opens on the month of the account's options; a product picked in the list goes to
// the month in which the account holds its options (corn, held in none, to its main contract
// c2703, whose month copper's list would keep), and a month picked stays.
TEST_F(PositionBookSelectorFrameTest, APickedProductShowsTheMonthOfTheAccountsOptions) {
  auto* book = dynamic_cast<autopanel::COptPosBook*>(OpenFromMenu(5503));
  ASSERT_NE(book, nullptr);
  autopanel::COPBGridWnd* wnd = book->GetMainWnd()->GetGridWnd();
  COptionSelectWnd& selector = wnd->GetOptionSelect();
  const std::vector<std::string> copper = {"cu2701:0:2", "cu2702:0:1", "cu2702C78000:0:2", "cu2702P76000:1:3"};
  EXPECT_TRUE(termtest::PumpUntil([&] { return Settled(wnd, "cu2702", copper); }, 15000)) << Shown(wnd);
  CString text;
  selector.UnderlyingCombo().GetLBText(selector.UnderlyingCombo().GetCurSel(), text);
  EXPECT_STREQ(text, "铜期权");
  // The strip holds the month list, and every control of it is whole within the pane.
  CRect month, alert, batch, pane;
  selector.MonthCombo().GetWindowRect(&month);
  wnd->GetQuoteAlertCheck().GetWindowRect(&alert);
  wnd->GetDlgItem(autopanel::COPBGridWnd::kBatchCloseId)->GetWindowRect(&batch);
  wnd->GetWindowRect(&pane);
  EXPECT_GE(month.Width(), 70);
  EXPECT_LE(month.right, alert.left);
  EXPECT_LE(batch.right, pane.right);

  struct Step {
    const char* product;  // picked in the product list, else the month
    const char* month;
    const char* underlying;
    std::vector<std::string> rows;
  };
  const Step steps[] = {
      {"玉米期权", nullptr, "c2703", {}},
      {"铜期权", nullptr, "cu2702", copper},
      {nullptr, "2027.03", "cu2703", {"cu2701:0:2", "cu2702:0:1"}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.product != nullptr ? step.product : step.month);
    if (step.product != nullptr)
      Pick(selector.UnderlyingCombo(), step.product);
    else
      Pick(selector.MonthCombo(), step.month);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(termtest::PumpUntil([&] { return Settled(wnd, step.underlying, step.rows); }, 15000)) << Shown(wnd);
  }
  CRect rc;
  frame_->GetWindowRect(&rc);
  EXPECT_TRUE(platform::test::CaptureScreenToPng(Shot("positionbook-picked.png"), &rc));
}

// The month the trader left the book on stays, though the account holds options of another.
TEST_F(PositionBookSelectorFrameTest, ASavedMonthStays) {
  folder_->Write("SysFiles/User/launcher.ini", "[5503]\nUnderlying=cu2703\nExchangeCode=SHFE\nSiseAlarm=0\n");
  auto* book = dynamic_cast<autopanel::COptPosBook*>(OpenFromMenu(5503));
  ASSERT_NE(book, nullptr);
  autopanel::COPBGridWnd* wnd = book->GetMainWnd()->GetGridWnd();
  EXPECT_TRUE(termtest::PumpUntil([&] { return Settled(wnd, "cu2703", {"cu2701:0:2", "cu2702:0:1"}); }, 15000))
      << Shown(wnd);
  platform::test::PumpMessages();
  EXPECT_STREQ(wnd->GetUnderlyingCode()->szCode, "cu2703");
}

// The chart pane keeps its least width in the default screen and paints whole after the bar
// is dragged either way by the mouse; so does the grid pane.
TEST_F(PositionBookSelectorFrameTest, BothPanesPaintWholeAfterTheBarIsDragged) {
  auto* book = dynamic_cast<autopanel::COptPosBook*>(OpenFromMenu(5503));
  ASSERT_NE(book, nullptr);
  autopanel::COPBMainWnd* main = book->GetMainWnd();
  autopanel::COPBGridWnd* wnd = main->GetGridWnd();
  autopanel::COPBExpirationPnLChart* chart = main->GetRightWnd()->GetChart();
  ASSERT_TRUE(termtest::PumpUntil([&] { return chart->GetLegCount() == 4; }, 15000)) << chart->GetLegCount();
  platform::test::PumpMessages();
  const COLORREF face = TIV_AFX_DATA::GetData().clrScreenBack;
  // Pixels of one row of a window's client area, from x0 to x1 (client co-ordinates).
  auto row = [](CWnd* w, int y, int x0, int x1) {
    std::vector<COLORREF> out;
    for (int x = x0; x < x1; ++x) {
      POINT p{x, y};
      ::ClientToScreen(w->GetSafeHwnd(), &p);
      out.push_back(platform::test::ReadPixel(p.x, p.y));
    }
    return out;
  };
  auto count = [](const std::vector<COLORREF>& pixels, COLORREF colour) {
    return static_cast<int>(std::count(pixels.begin(), pixels.end(), colour));
  };
  auto dark = [](const std::vector<COLORREF>& pixels) {
    return static_cast<int>(std::count_if(pixels.begin(), pixels.end(), [](COLORREF c) {
      return GetRValue(c) < 0x80 && GetGValue(c) < 0x80 && GetBValue(c) < 0x80;
    }));
  };
  // The chart's dark plot spans the pane.
  auto chartWide = [&] {
    CRect client;
    chart->GetClientRect(&client);
    return dark(row(chart, 200, 0, client.right)) > client.Width() - 60;
  };
  // What a pane's top (its strip of controls, the grid's headers) shows is what painting it
  // all afresh shows.
  auto paintedWhole = [&](CWnd* pane, int height) {
    CRect client;
    pane->GetClientRect(&client);
    std::vector<COLORREF> shown;
    for (int y = 0; y < std::min<int>(height, client.bottom); ++y) {
      const std::vector<COLORREF> line = row(pane, y, 0, client.right);
      shown.insert(shown.end(), line.begin(), line.end());
    }
    pane->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    std::vector<COLORREF> fresh;
    for (int y = 0; y < std::min<int>(height, client.bottom); ++y) {
      const std::vector<COLORREF> line = row(pane, y, 0, client.right);
      fresh.insert(fresh.end(), line.begin(), line.end());
    }
    int differ = 0;
    for (size_t i = 0; i < shown.size() && i < fresh.size(); ++i) differ += shown[i] != fresh[i] ? 1 : 0;
    return differ;
  };
  int left = 0, right = 0, least = 0;
  main->GetSplitter().GetColumnInfo(0, left, least);
  main->GetSplitter().GetColumnInfo(1, right, least);
  EXPECT_EQ(left, 1240 - 4 - autopanel::kMinChartPaneWidth);
  EXPECT_EQ(right, autopanel::kMinChartPaneWidth);
  EXPECT_TRUE(chartWide()) << "the default chart pane";

  auto drag = [&](int by) {
    int from = 0, unused = 0;
    main->GetSplitter().GetColumnInfo(0, from, unused);
    POINT bar{from + 2, 300};
    ::ClientToScreen(main->GetSplitter().GetSafeHwnd(), &bar);
    platform::test::InjectMouseMove(bar.x, bar.y);
    platform::test::InjectMouseButton(platform::test::Button::Left, true, bar.x, bar.y);
    // The bar tracks the mouse once the press has taken the capture.
    termtest::PumpUntil([] { return ::GetCapture() != nullptr; }, 5000);
    platform::test::InjectMouseMove(bar.x + by / 2, bar.y);
    platform::test::InjectMouseMove(bar.x + by, bar.y);
    platform::test::InjectMouseButton(platform::test::Button::Left, false, bar.x + by, bar.y);
    termtest::PumpUntil([] { return ::GetCapture() == nullptr; }, 5000);
    platform::test::PumpMessages();
    main->GetSplitter().GetColumnInfo(0, left, unused);
    return left - from;
  };
  CRect rc;
  frame_->GetWindowRect(&rc);
  const int top = autopanel::COPBGridWnd::kTopHeight + 24;
  for (int by : {-300, 300, -450}) {
    SCOPED_TRACE(by);
    ASSERT_EQ(drag(by), by);
    const std::string picture = "positionbook-dragged" + std::to_string(by) + ".png";
    EXPECT_TRUE(platform::test::CaptureScreenToPng(Shot(picture.c_str()), &rc));
    EXPECT_EQ(paintedWhole(chart, autopanel::COPBExpirationPnLChart::kStripHeight), 0) << "the chart's strip";
    EXPECT_EQ(paintedWhole(wnd, top), 0) << "the grid's strip and headers";
    EXPECT_TRUE(chartWide());
  }
}

}  // namespace positionbook_frame_tests
