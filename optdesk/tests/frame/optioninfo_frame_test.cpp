// The option information windows in the connected terminal: a base window of a test kind
// lists a demo series from hostsim's quotes, selects the at-the-money row, and the chosen
// option's daily and minute charts come from hostsim and follow the exchange's ticks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "basekit/convert.h"
#include "basekit/systemaccountinfo.h"
#include "basekit/window_messages.h"
#include "gateway/commdef.h"
#include "gateway/orderrecords.h"
#include "miniplot/miniplot.h"
#include "optdesk/optioninfo.h"
#include "platform/testing/capture.h"
#include "support/connected_frame.h"
#include "support/standins.h"
#include "symboltable/optionsise.h"
#include "symboltable/symboltable.h"
#include "tradewatch/accountinfo.h"

namespace fs = std::filesystem;

namespace optioninfoframe {

using termtest::PumpUntil;

std::string Shot(const char* name) {
  const char* dir = std::getenv("OPTDESK_SCREENSHOT_DIR");
  const std::string folder = dir != nullptr ? dir : OPTDESK_SCREENSHOT_DIR;
  fs::create_directories(folder);
  return folder + "/" + name;
}

// A chart kind: the option's price and IV, and the linked futures.
class CPriceIvPane : public COptionInfoRightWnd {
 public:
  CPriceIvPane() {
    m_nCheckCount = 2;
    m_bComputeOptionValues = 1;
    m_bKeepOneTicked = 1;
  }
  void GetCheckLabels(CString* labels) override { *labels = "I.V|期货"; }
  ChartItem* AddSeriesItem(CODE_TABLE* p, int dataIndex) override {
    auto* item = new ChartItem;
    item->pCode = p;
    std::memcpy(item->szCode, p->szCode, ::strnlen(p->szCode, sizeof p->szCode));
    item->nDataIndex = item->nGroup = dataIndex;
    item->strName.Format("%s%s", p->szCode, dataIndex == 1 ? " I.V" : "");
    item->clr = GetSeriesColor(dataIndex + 1);
    item->nDecimals = 2;
    m_arrItems.Add(item);
    return item;
  }
  void SetPointValue(ChartPoint* point, CODE_TABLE*, int dataIndex) override {
    point->dPlot = dataIndex == 1 ? point->dIV : point->dValue;
  }
};

class CTestBaseWnd : public COptionInfoChartBaseWnd {
 public:
  COptionInfoLeftWnd* CreateLeftWnd() override { return new COptionInfoLeftWnd; }
  COptionInfoRightWnd* CreateRightWnd() override { return new CPriceIvPane; }
};

class OptionInfoFrameTest : public termtest::ConnectedFrameFixture {
 protected:
  bool WithExchange() const override { return true; }

  void TearDown() override {
    if (base_.GetSafeHwnd() != nullptr) base_.DestroyWindow();
    if (popup_.GetSafeHwnd() != nullptr) popup_.DestroyWindow();
    ConnectedFrameFixture::TearDown();
  }
  void Open() {
    ASSERT_TRUE(popup_.CreateEx(0, AfxRegisterWndClass(0), "optinfo", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                                CRect(10, 10, 1210, 650), nullptr, 0));
    ASSERT_TRUE(base_.Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 1200, 640), &popup_, 1));
    base_.MoveWindow(0, 0, 1200, 640);
  }
  COptionInfoRightWnd* Pane() { return base_.GetRightWnd(); }
  COptionInfoJongmokListWnd* List() { return base_.GetLeftWnd()->GetListWnd(); }
  const ChartItem* Series(CODE_TABLE* p, int dataIndex) {
    for (INT_PTR i = 0; i < Pane()->GetItems().GetSize(); ++i) {
      auto* item = static_cast<const ChartItem*>(Pane()->GetItems()[i]);
      if (item->pCode == p && item->nDataIndex == dataIndex && !item->bLinked) return item;
    }
    return nullptr;
  }
  bool Loaded(CODE_TABLE* option) {
    const ChartItem* price = Series(option, 0);
    return Pane()->GetOutstanding() == 0 && price != nullptr && price->points.GetSize() > 0 && price->bShown;
  }
  void Picture(const char* name) {
    PumpUntil([] { return false; }, 200);
    popup_.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_ERASE);
    CRect rc;
    popup_.GetWindowRect(&rc);
    EXPECT_TRUE(platform::test::CaptureScreenToPng(Shot(name), &rc));
  }
  // Ticks of the exchange until an item of the option or its futures has applied one.
  bool FollowTicks(CODE_TABLE* option) {
    for (int i = 0; i < 40; ++i) {
      if (exchange_.Command("tick").rfind("OK", 0) != 0) return false;
      const bool applied = PumpUntil([&] {
        for (INT_PTR k = 0; k < Pane()->GetItems().GetSize(); ++k) {
          auto* item = static_cast<const ChartItem*>(Pane()->GetItems()[k]);
          if ((item->pCode == option || item->bLinked) && item->ullLastTick != 0) return true;
        }
        return false;
      }, 300);
      if (applied) return true;
    }
    return false;
  }

  CWnd popup_;
  CTestBaseWnd base_;
};

TEST_F(OptionInfoFrameTest, AChosenOptionIsChartedFromHostsimAndFollowsTicks) {
  ASSERT_EQ(exchange_.Command("sessions open"), "OK");
  Open();
  ASSERT_NE(List(), nullptr);
  List()->SelChangeMonthCombo("SHFE", "au2702", "au2702", "2702");
  EXPECT_EQ(Pane()->GetLinkedFutures(), CCodeTableMan::GetCodeRecord("au2702", 1));
  ASSERT_GT(Pane()->GetSessions().nCount, 0) << "the linked futures' sessions";
  // The list fills from hostsim's quotes and selects the at-the-money row on both sides.
  ASSERT_TRUE(PumpUntil([&] { return Pane()->GetSymbols().GetSize() == 2; }, 15000))
      << "the at-the-money call and put reach the pane";
  const int atm = List()->GetGrid().GetAtmRow();
  ASSERT_GE(atm, 2);
  EXPECT_EQ(List()->GetGrid().SelectedRows(1).GetSize(), 1);
  EXPECT_FALSE(List()->GetUnderlyingPrice().IsEmpty());
  EXPECT_GT(List()->GetRegisteredCodes().GetSize(), 2) << "the listed options registered";
  EXPECT_STRNE(List()->GetGrid().QuickGetText(1, atm), "") << "the call's snapshot price";
  CODE_TABLE* option = static_cast<CODE_TABLE*>(Pane()->GetSymbols()[0]);
  ASSERT_EQ(option->cOptionType, '1');
  // Daily bars first: the day button reloads the chosen symbols by day.
  auto press = [&](UINT id) {
    CWnd* button = Pane()->GetControl(id);
    ASSERT_NE(button, nullptr);
    Pane()->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button->GetSafeHwnd()));
  };
  PumpUntil([&] { return Pane()->GetOutstanding() == 0; }, 10000);
  press(IDC_OPTINFO_DAY);
  EXPECT_EQ(Pane()->GetPeriodKind(), 4);
  ASSERT_TRUE(PumpUntil([&] { return Loaded(option); }, 15000)) << "daily bars from hostsim";
  EXPECT_GT(Pane()->GetHvRecords().GetSize(), 1) << "the underlying's daily history";
  EXPECT_GT(Pane()->GetReferenceItem().points.GetSize(), 0) << "the reference futures' bars";
  const ChartItem* price = Series(option, 0);
  ASSERT_GT(price->points.GetSize(), 1);
  EXPECT_GT(static_cast<const ChartPoint*>(price->points[0])->dDate, static_cast<const ChartPoint*>(price->points[1])->dDate)
      << "one point a day, newest first";
  const ChartItem* iv = Series(option, 1);
  ASSERT_NE(iv, nullptr);
  EXPECT_TRUE(iv->bShown) << "the first box was ticked for the first option";
  int priced = 0;
  for (INT_PTR i = 0; i < iv->points.GetSize(); ++i) priced += static_cast<ChartPoint*>(iv->points[i])->dIV > 0 ? 1 : 0;
  EXPECT_GT(priced, 1) << "days priced against their own closes";
  EXPECT_NE(Pane()->GetChart()->GetCanvas()->GetContent("au2702C900_01_00"), nullptr);
  EXPECT_TRUE(FollowTicks(option)) << "the exchange's ticks reach the daily chart";
  Picture("optinfo-daily-chart.png");

  // The minute button reloads everything by minute. Hostsim's minutes end at the exchange's
  // clock, so outside the day's sessions the ticks give the items their first bars.
  press(IDC_OPTINFO_MINUTE);
  EXPECT_EQ(Pane()->GetPeriodKind(), 3);
  ASSERT_TRUE(PumpUntil([&] { return Pane()->GetOutstanding() == 0 && Pane()->GetItems().GetSize() >= 2; }, 15000));
  EXPECT_EQ(Pane()->GetSymbols().GetSize(), 2) << "the call and put again";
  EXPECT_TRUE(FollowTicks(option)) << "the exchange's ticks reach the minute chart";
  const ChartItem* ticked = nullptr;
  for (INT_PTR k = 0; k < Pane()->GetItems().GetSize() && ticked == nullptr; ++k) {
    auto* item = static_cast<const ChartItem*>(Pane()->GetItems()[k]);
    if (item->ullLastTick != 0 && item->points.GetSize() > 0) ticked = item;
  }
  ASSERT_NE(ticked, nullptr);
  const auto* bar = static_cast<const ChartPoint*>(ticked->points[0]);
  EXPECT_EQ(static_cast<int>(bar->dTime) % 100, 0) << "a minute bar starts on its minute";
  EXPECT_GT(bar->dPrice, 0);
  Picture("optinfo-minute-chart.png");
}

// demo01 holds a long gold call and a short gold put at the exchange.
class OptionFiguresFrameTest : public OptionInfoFrameTest {
 protected:
  void ConfigureExchange(ctpsim::ExchangeOptions& o) override {
    o.accountsText += "position=au2702C900:long:2:12\nposition=au2702P880:short:3:10\n";
  }
  // Asks the exchange connection for demo01's positions, as a screen asks.
  void AskPositions() {
    if (books_.GetSafeHwnd() == nullptr)
      books_.CreateEx(0, AfxRegisterWndClass(0), "books", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
    CThostFtdcQryInvestorPositionField q{};
    std::strcpy(q.BrokerID, "9999");
    std::strcpy(q.InvestorID, "demo01");
    REQ_TRADE r;
    InitTradeRequest(r);
    std::memcpy(r.szReqTag, "BOOKS", 5);
    r.nReqWnd = gateway::HandleToInt(books_.GetSafeHwnd());
    r.nTrCode = orders::kTrQueryPositions;
    r.nBodyLen = sizeof q;
    r.pBody = reinterpret_cast<BYTE*>(&q);
    frame_->SendMessage(WM_TIV_SEND_ORDER, 0, reinterpret_cast<LPARAM>(&r));
  }
  // The list's record of an option.
  OptionDataRecord* ListRecord(const CODE_TABLE* code) {
    for (int row = 0; row < 200; ++row) {
      OptionDataRecord* d = List()->GetData(code->cOptionType == '1' ? 1 : 0, row);
      if (d == nullptr) return nullptr;
      if (d->pCode == code) return d;
    }
    return nullptr;
  }
  void TearDown() override {
    if (books_.GetSafeHwnd() != nullptr) books_.DestroyWindow();
    OptionInfoFrameTest::TearDown();
  }
  CWnd books_;
};

// With the list open on the gold series and the main frame's option quote window filled
// for it, the ledger's option figures 3 to 6 (delta, gamma, theta and vega of the positions)
// are the window's values times each position with its sign, and the window's delta and
// implied volatility of each held option are the list's to the shown decimals.
TEST_F(OptionFiguresFrameTest, OptionFiguresAreTheQuoteWindowsValuesOfThePositionsAndAgreeWithTheList) {
  ASSERT_EQ(exchange_.Command("sessions open"), "OK");
  ASSERT_TRUE(termtest::SetDemoAccount(frame_));
  Open();
  List()->SelChangeMonthCombo("SHFE", "au2702", "au2702", "2702");
  CODE_TABLE* call = CCodeTableMan::GetCodeRecord("au2702C900", 1);
  CODE_TABLE* put = CCodeTableMan::GetCodeRecord("au2702P880", 1);
  ASSERT_NE(call, nullptr);
  ASSERT_NE(put, nullptr);
  auto* window = reinterpret_cast<COptionSiseWnd*>(frame_->SendMessage(WM_TIV_GET_OPTION_SISE_WND));
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return window->GetRcvStatus(call, "2702") == 1; }, 30000))
      << "the window's quotes, books and greeks of the series";
  auto* system = reinterpret_cast<CIFSystemAccountInfo*>(frame_->SendMessage(WM_TIV_GET_SYSTEM_ACCOUNT_INFO));
  auto* accounts = dynamic_cast<CTradeAccountInfo*>(system);
  ASSERT_NE(accounts, nullptr);
  AskPositions();
  ASSERT_TRUE(PumpUntil([&] { return accounts->OnGetTheNumberOfBalances("demo01") == 2; }, 20000))
      << "demo01's two option positions in the ledger";
  // The window's and the list's greeks of both options, once the list has its pushes.
  auto windowValue = [&](CODE_TABLE* code, int item) {
    return window->GetOptionData(CCodeTableMan::GetDisplayShortCode(code), item, 0);
  };
  auto agree = [&] {
    for (CODE_TABLE* code : {call, put}) {
      const OptionDataRecord* d = ListRecord(code);
      if (d == nullptr || d->dIV == 0) return false;  // no greeks yet
      if (std::fabs(d->dDelta - windowValue(code, 0)) > 0.00005 || std::fabs(d->dIV - windowValue(code, 4)) > 0.005)
        return false;
    }
    return true;
  };
  auto describe = [&](CODE_TABLE* code) {
    const OptionDataRecord* d = ListRecord(code);
    std::string text = std::string(code->szCode) + ": ";
    if (d == nullptr) return text + "not listed";
    return text + "delta " + std::to_string(d->dDelta) + " / " +
           std::to_string(windowValue(code, 0)) + ", IV " + std::to_string(d->dIV) + " / " +
           std::to_string(windowValue(code, 4));
  };
  ASSERT_TRUE(PumpUntil(agree, 20000)) << describe(call) << "; " << describe(put);
  EXPECT_GT(windowValue(call, 0), 0);
  EXPECT_LT(windowValue(put, 0), 0);
  // Figures 3 to 6 against the window's delta, gamma, theta and vega (items 0, 3, 7, 10),
  // each position's product to the ledger's 3 decimals.
  const int items[] = {0, 3, 7, 10};
  for (int figure = 3; figure <= 6; ++figure) {
    SCOPED_TRACE(figure);
    const int item = items[figure - 3];
    const double longCall = CalcDoubleValidNumber(windowValue(call, item) * 2);
    const double shortPut = CalcDoubleValidNumber(windowValue(put, item) * 3 * -1);
    ASSERT_FALSE(std::isnan(longCall + shortPut));
    EXPECT_NEAR(accounts->OnGetTotalBalanceData("demo01", 1, 0, figure), longCall + shortPut, 1e-9);
    EXPECT_NEAR(accounts->OnGetTotalBalanceData("demo01", 1, 1, figure), shortPut, 1e-9) << "the short position";
    EXPECT_NEAR(accounts->OnGetTotalBalanceData("demo01", 1, 2, figure), longCall, 1e-9) << "the long position";
  }
  EXPECT_NE(accounts->OnGetTotalBalanceData("demo01", 1, 0, 3), 0);
}

}  // namespace optioninfoframe
