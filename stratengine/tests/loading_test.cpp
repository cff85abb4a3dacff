// Loading a chart's bars through the test host: the request order, pages to one array,
// reference matching, the daily companion, the progress messages and refused replies.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "charthost.h"
#include "engine_fixture.h"
#include "market.h"

namespace {

using charttest::TestChartHost;
using charttest::TestEngine;
using charttest::SeriesSlot;

std::string Code(const BAR_REQUEST& r) { return std::string(r.code, strnlen(r.code, 40)); }

class LoadingTest : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine_ = std::make_unique<TestEngine>();
    engine_->SetMasterIF(&host_);
  }
  void TearDown() override {
    engine_.reset();
    EngineTest::TearDown();
  }
  // Sends the first request and answers until nothing is pending.
  int Load() {
    const int sent = engine_->SendRequestData();
    engine_->Pump();
    for (int i = 0; i < 20 && !host_.pending.empty(); ++i) {
      host_.Deliver(1);
      engine_->Pump();
    }
    return sent;
  }
  std::vector<std::string> BarRequests() const {
    std::vector<std::string> out;
    for (const auto& r : host_.requests)
      out.push_back(r.kind == REQKIND_BARS ? Code(r.bars) + "/" + std::to_string(r.bars.periodKind) + "/" +
                                                 std::to_string(r.bars.period) + "/" + std::to_string(r.bars.count)
                                           : "kind " + std::to_string(r.kind));
    return out;
  }

  TestChartHost host_;
  std::unique_ptr<TestEngine> engine_;
};

TEST_F(LoadingTest, MainAndTwoReferencesLoadInOrderWithTheirDailyCompanions) {
  engine_->main.Set("cu2701", 1, 300, 50);
  engine_->AddRef("cu2612", 1, 300, 40).dailyStatus = 1;
  engine_->AddRef("IF2701", 1, 60, 30).dailyStatus = 1;
  ASSERT_EQ(Load(), 1);
  EXPECT_EQ(BarRequests(), (std::vector<std::string>{"cu2701/3/5/50", "cu2701/4/0/100", "cu2612/3/5/40",
                                                     "cu2612/4/0/100", "IF2701/3/1/30", "IF2701/4/0/100"}));
  ASSERT_NE(engine_->mainStock, nullptr);
  EXPECT_EQ(engine_->mainStock->GetMainStockDataCount(), 50);
  // Each bar's market time is the session end or the next bar's start; the newest bar's is its
  // own end. They rise, so a time axis keyed by them keeps the bars in order.
  CDataObjectArray& bars = *engine_->mainStock->GetStockDynamicList();
  for (int i = 0; i + 1 < 50; ++i) {
    ASSERT_NE(bars[i].alignKey, 0) << i;
    ASSERT_LE(bars[i].alignKey, bars[i + 1].firstKey) << i;
    ASSERT_LT(bars[i].alignKey, bars[i + 1].alignKey) << i;
  }
  EXPECT_EQ(bars[49].alignKey, bars[49].secondKey);
  EXPECT_GT(bars[49].alignKey, bars[49].firstKey);
  EXPECT_GT(engine_->mainStock->GetRefDailyData2()->GetSize(), 0);
  EXPECT_EQ(engine_->referenced, 2);
  EXPECT_EQ(engine_->refs[1]->bars->GetSize(), 30);
  EXPECT_EQ(engine_->GetResponseWaitMode(), 0);
  EXPECT_EQ(host_.mainFrameRequests, 1);
}

TEST_F(LoadingTest, TheSignalSystemRequestComesLast) {
  engine_->main.Set("cu2701", 4, 0, 60);
  engine_->AddRef("cu2612", 1, 300, 40).dailyStatus = 1;
  engine_->AddRef("IF2701", 4, 0, 30);
  engine_->haveSignal = true;
  engine_->signal.kind = 4;
  engine_->signal.requestOnOpen = 1;
  ASSERT_EQ(Load(), 1);
  EXPECT_EQ(BarRequests(), (std::vector<std::string>{"cu2701/4/0/60", "cu2612/3/5/40", "cu2612/4/0/100",
                                                     "IF2701/4/0/30", "kind 90"}));
  EXPECT_EQ(host_.requests.back().signal.subKind, 3);
  EXPECT_EQ(std::string(host_.requests.back().signal.code), "cu2701");
  EXPECT_EQ(engine_->reqMode, 4);
  EXPECT_EQ(engine_->GetResponseWaitMode(), 101);
}

TEST_F(LoadingTest, TheSignalSystemAnswerReachesTheEngineWithoutItsHead) {
  engine_->main.Set("cu2701", 4, 0, 60);
  engine_->haveSignal = true;
  engine_->signal.kind = 4;
  engine_->signal.requestOnOpen = 1;
  host_.signalSystemAnswer.assign(52 + 10, 'x');
  ASSERT_EQ(Load(), 1);
  EXPECT_EQ(BarRequests(), (std::vector<std::string>{"cu2701/4/0/60", "kind 90"}));
  EXPECT_EQ(engine_->signalLength, 10);
  EXPECT_EQ(engine_->GetResponseWaitMode(), 0);
}

TEST_F(LoadingTest, DailyCompanionCountsTheCalendarDaysBetweenFirstAndLastBar) {
  _PROPERTY_DATA p;
  p.periodKind = 1;
  p.period = 300;
  p.countUnit = 3;
  p.count = 7;
  CDataObjectArray bars;
  bars.SetSize(2);
  bars[0].businessDate = 20261101;
  bars[1].businessDate = 20261216;
  _BONG_DETAIL_DATA bong;
  bong.bars = &bars;
  CSysTradeDataLoad::MakeDailyRangeRequest(p, bong);
  EXPECT_EQ(p.periodKind, 4);
  EXPECT_EQ(p.period, 0);
  EXPECT_EQ(p.countUnit, 0);
  EXPECT_EQ(p.count, 145);
  bars[1].businessDate = 20261332;
  EXPECT_THROW(
      {
        try {
          CSysTradeDataLoad::MakeDailyRangeRequest(p, bong);
        } catch (CTivException* e) {
          e->Delete();
          throw 1;
        }
      },
      int);
}

TEST_F(LoadingTest, PagesNewestFirstMakeOneArrayOldestFirst) {
  host_.pageSize = 100;
  engine_->main.Set("cu2701", 4, 0, 250);
  ASSERT_EQ(Load(), 1);
  int pages = 0;
  for (const auto& m : engine_->progress)
    if (m.wParam == 1 && m.lParam != 0) ++pages;
  EXPECT_EQ(pages, 3);
  ASSERT_NE(engine_->mainStock, nullptr);
  CDataObjectArray& bars = *engine_->mainStock->GetStockDynamicList();
  ASSERT_EQ(bars.GetSize(), 250);
  const auto& market = charttest::Market();
  std::vector<hostsim::Bar> daily = market.DailyBars(*market.Find("cu2701"), 250);  // newest first
  for (int i = 0; i < 250; ++i) {
    ASSERT_EQ(bars[i].owner, i);
    ASSERT_EQ(bars[i].businessDate, daily[249 - i].date) << i;
    ASSERT_DOUBLE_EQ(bars[i].close, daily[249 - i].close) << i;
  }
  EXPECT_EQ(bars[249].businessDate, charttest::kTradingDate);
  EXPECT_EQ(engine_->main.pages.GetSize(), 0);
}

TEST_F(LoadingTest, ScalesDivideByTenToTheDecimals) {
  BAR_RECORD r{};
  r.date1 = r.date2 = 20261216;
  r.time1 = 93000;
  r.time2 = 93500;
  r.tradingDate = 20261216;
  r.open = 12345;
  r.close = 12300;
  r.basePrice = 12000;
  r.volume = 7;
  r.q3 = 3;
  r.q2 = 2;
  DATA_OBJECT bar{};
  CSysTradeDataLoad::ConvertBarRecord(CSysTradeDataLoad::PowerScale(2), CSysTradeDataLoad::PowerScale(0),
                                      CSysTradeDataLoad::PowerScale(-1), r, bar);
  EXPECT_DOUBLE_EQ(bar.open, 123.45);
  EXPECT_DOUBLE_EQ(bar.close, 123.0);
  EXPECT_DOUBLE_EQ(bar.basePrice, 120.0);
  EXPECT_DOUBLE_EQ(bar.volume, 7);
  EXPECT_DOUBLE_EQ(bar.upVolume, 3);
  EXPECT_DOUBLE_EQ(bar.amount, 0.2);
  EXPECT_EQ(bar.firstKey, legacykit::MergeDateTime(20261216, 930000000u));  // HHMMSS x 10000
  EXPECT_EQ(bar.secondKey, legacykit::MergeDateTime(20261216, 935000000u));
  EXPECT_DOUBLE_EQ(CSysTradeDataLoad::PowerScale(-2), 0.01);
  // A reply's place count is any int: the extremes scale by the largest power a double holds.
  EXPECT_DOUBLE_EQ(CSysTradeDataLoad::PowerScale(INT_MAX), 1e308);
  EXPECT_DOUBLE_EQ(CSysTradeDataLoad::PowerScale(INT_MIN), 1e-308);

  const PRICE_MASTER m = CSysTradeDataLoad::MakePriceMaster(2, 12345, 12000, 0, 0, 0, 0);
  EXPECT_DOUBLE_EQ(m.price, 123.45);
  EXPECT_DOUBLE_EQ(m.basePrice, 120.0);
  EXPECT_NEAR(m.change, 3.45, 1e-9);
}

TEST_F(LoadingTest, InstrumentDecimalsScaleTheHostsPrices) {
  engine_->main.Set("IF2701", 4, 0, 20);
  ASSERT_EQ(engine_->main.codeInfo.priceDecimals, 1);
  Load();
  ASSERT_NE(engine_->mainStock, nullptr);
  const auto& market = charttest::Market();
  const hostsim::Quote& q = *market.Find("IF2701");
  EXPECT_NEAR(engine_->mainStock->GetTailStockData()->close, market.DailyBars(q, 1)[0].close, 1e-9);
  EXPECT_NEAR(engine_->mainStock->GetPriceMaster().price, q.last, 1e-9);
}

TEST_F(LoadingTest, ReferenceRepliesMatchByKindPeriodAndTheFirstWaitingReference) {
  engine_->main.code.Empty();
  SeriesSlot& first = engine_->AddRef("cu2612", 1, 300, 10);
  SeriesSlot& second = engine_->AddRef("cu2612", 1, 300, 10);
  first.reqStatus = second.reqStatus = 1;
  engine_->reqMode = 3;
  engine_->SetReponseWaitMode();
  BAR_REQUEST req = engine_->GetDataLoader()->MakeBarRequest("cu2612", first.property);
  EXPECT_EQ(req.periodKind, 3);
  EXPECT_EQ(req.period, 5);
  host_.requests.clear();
  host_.pending.push_back({REQKIND_BARS, req, {}, {}, engine_->GetSafeHwnd()});
  host_.Deliver();
  EXPECT_EQ(first.reqStatus, 2);
  EXPECT_EQ(first.bars->GetSize(), 10);
  EXPECT_EQ(second.reqStatus, 1);

  // A reply of another period matches nobody: the load ends with 0/99.
  second.reqStatus = 1;
  engine_->reqMode = 3;
  engine_->SetReponseWaitMode();
  req.period = 15;
  engine_->progress.clear();
  host_.pending.push_back({REQKIND_BARS, req, {}, {}, engine_->GetSafeHwnd()});
  host_.Deliver();
  EXPECT_EQ(second.reqStatus, 1);
  EXPECT_EQ(engine_->dataErrors, 1);
  ASSERT_FALSE(engine_->progress.empty());
  EXPECT_EQ(engine_->progress.back().wParam, 0u);
  EXPECT_EQ(engine_->progress.back().lParam, 99);
}

TEST_F(LoadingTest, TickBarsOfMarketNineAskForNoDailyCompanion) {
  for (char market : {'9', '0'}) {
    SCOPED_TRACE(market);
    host_.requests.clear();
    engine_ = std::make_unique<TestEngine>();
    engine_->SetMasterIF(&host_);
    engine_->main.Set("cu2701", 0, 1, 30);
    engine_->main.codeInfo.marketTime.marketKind = market;
    Load();
    EXPECT_EQ(host_.requests.size(), market == '9' ? 1u : 2u);
    EXPECT_NE(engine_->mainStock, nullptr);
  }
}

TEST_F(LoadingTest, NotRequestModeSendsNothingAndWaits) {
  engine_->main.Set("cu2701", 4, 0, 30);
  engine_->notReqMode = 1;
  EXPECT_EQ(engine_->SendRequestData(), 1);
  EXPECT_TRUE(host_.requests.empty());
  EXPECT_EQ(engine_->reqMode, 1);
  EXPECT_EQ(engine_->GetResponseWaitMode(), 101);
}

TEST_F(LoadingTest, ProgressIsPostedAfterARequestSentForEachPageAndClosedAtTheEnd) {
  host_.pageSize = 20;
  engine_->main.Set("cu2701", 4, 0, 50);
  Load();
  ASSERT_EQ(engine_->progress.size(), 5u);
  EXPECT_FALSE(engine_->progress[0].sent);
  EXPECT_EQ(engine_->progress[0].wParam, 1u);
  EXPECT_EQ(engine_->progress[0].lParam, 0);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_TRUE(engine_->progress[i].sent);
    EXPECT_EQ(engine_->progress[i].wParam, 1u);
    EXPECT_NE(engine_->progress[i].lParam, 0);
  }
  EXPECT_TRUE(engine_->progress[4].sent);
  EXPECT_EQ(engine_->progress[4].wParam, 0u);
  EXPECT_EQ(engine_->progress[4].lParam, 0);
}

TEST_F(LoadingTest, ARefusedRequestDoesNotLeaveTheChartWaiting) {
  for (int mode : {0, 3}) {
    legacykit::TIV_AFX_DATA::GetData().nProcessMode = mode;
    engine_->main.reqStatus = 0;
    engine_->main.Set("cu2701", 4, 0, 30);
    host_.acceptRequests = 0;
    EXPECT_EQ(engine_->SendRequestData(), -1) << mode;
    EXPECT_EQ(engine_->GetResponseWaitMode(), 0);
  }
  legacykit::TIV_AFX_DATA::GetData().nProcessMode = 0;
}

TEST_F(LoadingTest, ASignalAnswerShorterThanItsHeadIsRefused) {
  engine_->reqMode = 4;
  char body[60] = {};
  REQUEST_RECORD rec{engine_->GetSafeHwnd(), REQKIND_SIGNAL_SYSTEM, body};
  engine_->SetReponseWaitMode();
  EXPECT_EQ(engine_->SetChartData(&rec, 51), 0);
  EXPECT_EQ(engine_->signalLength, -1);
  engine_->SetReponseWaitMode();
  EXPECT_EQ(engine_->SetChartData(&rec, 60), 1);
  EXPECT_EQ(engine_->signalLength, 8);
}

// A page the loader cannot take ends the load: nothing applied, pages freed, 0/99.
TEST_F(LoadingTest, RefusedPagesLeaveNoHalfAppliedSeries) {
  struct Case {
    const char* name;
    int count;
    bool nullRecords;
    int badDate;
  } cases[] = {{"negative count", -1, false, 0},
               {"records announced without records", 5, true, 0},
               {"a bar date that is no calendar date", 5, false, 20261399}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine_ = std::make_unique<TestEngine>();
    engine_->SetMasterIF(&host_);
    frame_->texts.clear();
    engine_->main.Set("cu2701", 4, 0, 5);
    host_.pending.clear();
    ASSERT_EQ(engine_->SendRequestData(), 1);
    engine_->Pump();
    std::vector<BAR_RECORD> records = host_.Pages(host_.pending.front().bars)[0];
    host_.pending.clear();
    // A first page that is fine, then the faulty last page.
    BAR_REPLY_HEADER first{};
    first.request = host_.requests.back().bars;
    first.morePages = '1';
    first.count = static_cast<int32_t>(records.size());
    first.records = records.data();
    REQUEST_RECORD rec{engine_->GetSafeHwnd(), REQKIND_BARS, &first};
    ASSERT_EQ(engine_->SetChartData(&rec, 0), 1);
    BAR_REPLY_HEADER last = first;
    last.morePages = '0';
    last.count = c.count;
    last.records = c.nullRecords ? nullptr : records.data();
    if (c.badDate) records[2].date1 = c.badDate;
    rec.data = &last;
    engine_->progress.clear();
    EXPECT_EQ(engine_->SetChartData(&rec, 0), 0);
    EXPECT_EQ(engine_->mainStock, nullptr);
    EXPECT_EQ(engine_->main.pages.GetSize(), 0);
    EXPECT_EQ(engine_->main.bars->GetSize(), 0);
    EXPECT_NE(engine_->main.reqStatus, 2);
    if (c.badDate) {
      ASSERT_EQ(frame_->texts.size(), 1u);
      EXPECT_NE(frame_->texts[0].find("20261399"), std::string::npos);
      EXPECT_EQ(engine_->closeQueries, 1);
    } else {
      ASSERT_FALSE(engine_->progress.empty());
      EXPECT_EQ(engine_->progress.back().lParam, 99);
    }
  }
}

TEST_F(LoadingTest, PriceMasterAnswerFillsTheSeriesOfTheCode) {
  engine_->main.Set("cu2701", 4, 0, 5);
  Load();
  ASSERT_NE(engine_->mainStock, nullptr);
  engine_->mainStock->InitPriceMaster();
  char code[40] = "cu2701";
  engine_->ReqCodePriceMaster(code);
  host_.Deliver();
  const hostsim::Quote& q = *charttest::Market().Find("cu2701");
  EXPECT_DOUBLE_EQ(engine_->mainStock->GetPriceMaster().price, q.last);
  EXPECT_DOUBLE_EQ(engine_->mainStock->GetPriceMaster().basePrice, q.last - q.change);
  EXPECT_DOUBLE_EQ(engine_->mainStock->GetPriceMaster().upperLimit, q.upper);
  EXPECT_DOUBLE_EQ(engine_->mainStock->GetPriceMaster().lowerLimit, q.lower);
}

}  // namespace
