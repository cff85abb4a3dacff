// The option information windows in the connected terminal: a base window of a test kind
// lists a demo series from hostsim's quotes, selects the at-the-money row, and the chosen
// option's daily and minute charts come from hostsim and follow the exchange's ticks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "miniplot/miniplot.h"
#include "optdesk/optioninfo.h"
#include "platform/testing/capture.h"
#include "support/connected_frame.h"
#include "symboltable/symboltable.h"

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

}  // namespace optioninfoframe
