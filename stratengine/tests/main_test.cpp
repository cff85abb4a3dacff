// The engine window: applying the main series, the user information of the process and the
// series-wide answers.
#include <gtest/gtest.h>

#include <memory>

#include "charthost.h"
#include "engine_fixture.h"

namespace {

using charttest::TestChartHost;
using charttest::TestEngine;

class MainTest : public enginetest::EngineTest {
 protected:
  void Load(TestEngine& engine, TestChartHost& host) {
    engine.SendRequestData();
    engine.Pump();
    for (int i = 0; i < 10 && !host.pending.empty(); ++i) {
      host.Deliver(1);
      engine.Pump();
    }
  }
};

TEST_F(MainTest, MainStockApplyCreatesThenReplacesTheMainSeriesAndSeedsTheThreadLink) {
  TestChartHost host;
  TestEngine engine;
  engine.SetMasterIF(&host);
  engine.main.Set("cu2701", 4, 0, 30);
  Load(engine, host);
  ASSERT_NE(engine.mainStock, nullptr);
  CStockBase* created = engine.mainStock;
  EXPECT_EQ(engine.GetStockCount(), 1);
  EXPECT_EQ(created->GetMainStockDataCount(), 30);
  const DATA_OBJECT last = *created->GetTailStockData();
  const CSysTradeThreadLink& link = *engine.GetThreadLink();
  EXPECT_EQ(link.seedDate, charttest::kTradingDate);
  EXPECT_DOUBLE_EQ(link.seedClose, last.close);
  EXPECT_EQ(link.seedValue, static_cast<int>(last.ticks));
  // The newest record's own date and time (the host's day bars end at 15:00), not its period's end.
  EXPECT_EQ(link.seedTime, legacykit::MergeDateTime(static_cast<LONG>(last.businessDate), 1500000000));
  EXPECT_EQ(link.marketKindValue, 1);  // market character '0'
  EXPECT_EQ(link.dataLoadComplete, 1);

  // A second load of more bars replaces the bars of the same series.
  engine.main.reqStatus = 0;
  engine.main.property.count = 45;
  Load(engine, host);
  EXPECT_EQ(engine.mainStock, created);
  EXPECT_EQ(engine.GetStockCount(), 1);
  EXPECT_EQ(created->GetMainStockDataCount(), 45);
  EXPECT_EQ(host.mainFrameRequests, 2);
}

TEST_F(MainTest, AFailingReplacementKeepsTheOldBarsAndShowsTheErrorOnlyWhenAsked) {
  for (int viewMsg : {0, 1}) {
    SCOPED_TRACE(viewMsg);
    TestChartHost host;
    TestEngine engine;
    engine.SetMasterIF(&host);
    engine.main.Set("cu2701", 4, 0, 30);
    Load(engine, host);
    ASSERT_NE(engine.mainStock, nullptr);
    frame_->texts.clear();
    engine.mainStock->failRevision = 1;
    engine.viewMsg = viewMsg;
    engine.main.reqStatus = 0;
    engine.main.property.count = 40;
    Load(engine, host);
    EXPECT_EQ(engine.mainStock->GetMainStockDataCount(), 30);
    EXPECT_EQ(frame_->texts.size(), viewMsg ? 1u : 0u);
    EXPECT_EQ(host.mainFrameRequests, 1);
    EXPECT_EQ(engine.GetThreadLink()->dataLoadComplete, 1);
  }
}

TEST_F(MainTest, MainStockApplyWithEmptyBarsStillCreatesTheSeries) {
  TestEngine engine;
  engine.main.Set("cu2701", 4, 0, 30);
  EXPECT_EQ(engine.MainStockApply(), 1);
  ASSERT_NE(engine.mainStock, nullptr);
  EXPECT_EQ(engine.GetThreadLink()->seedDate, 0);
  EXPECT_DOUBLE_EQ(engine.GetThreadLink()->seedClose, 0);
}

TEST_F(MainTest, SetMasterIFAsksForTheUserInformationOncePerProcess) {
  CSysTradeMain::m_bSetUserInfo = 0;
  CFormulaManager::SetServerCurrentDate(0);
  TestChartHost refusing, answering;
  refusing.userInfoAnswer = 0;
  strcpy(answering.user.userId, "trader01");
  answering.user.serverDate = 20261216;
  {
    TestEngine a, b, c;
    a.SetMasterIF(&refusing);
    EXPECT_EQ(CSysTradeMain::m_bSetUserInfo, 0);
    b.SetMasterIF(&answering);
    c.SetMasterIF(&answering);
    EXPECT_EQ(refusing.userInfoCalls, 1);
    EXPECT_EQ(answering.userInfoCalls, 1);
    EXPECT_STREQ(CSysTradeMain::GetTivUserInfo()->userId, "trader01");
    EXPECT_EQ(CSysTradeMain::GetTivUserInfo()->serverDate, 20261216);
    EXPECT_EQ(CFormulaManager::GetServerCurrentDate(), 20261216);
    EXPECT_EQ(CSysTradeMain::m_SysTradeCnt, 3);
  }
  EXPECT_EQ(CSysTradeMain::m_SysTradeCnt, 0);
}

TEST_F(MainTest, AllStockDataExistNeedsBarsInEverySeries) {
  TestEngine engine;
  EXPECT_EQ(engine.GetAllStockDataExist(), 1);
  engine.main.Set("cu2701", 4, 0, 30);
  ASSERT_EQ(engine.MainStockApply(), 1);
  EXPECT_EQ(engine.GetAllStockDataExist(), 0);
}

TEST_F(MainTest, WaitModeIsSetOnceAndResetOnce) {
  TestEngine engine;
  EXPECT_EQ(engine.SetReponseWaitMode(), 1);
  EXPECT_EQ(engine.SetReponseWaitMode(), 0);
  EXPECT_EQ(engine.GetResponseWaitMode(), 101);
  EXPECT_EQ(engine.ResetReponseWaitMode(0), 1);
  EXPECT_EQ(engine.ResetReponseWaitMode(0), 0);
}

TEST_F(MainTest, TradedAmountsMatchByTrimmedTextAndGoWithTheirEngine) {
  auto engine = std::make_unique<TestEngine>();
  engine->RegisterTradeAmount("Acct01", 10);
  EXPECT_EQ(CSysTradeMain::GetMaxTradeAmount(" acct01 "), 10u);
  CSysTradeMain::SetCurrentTradeAmount("ACCT01", 4);
  EXPECT_EQ(CSysTradeMain::GetRemainTradeAmount("acct01"), 6u);
  CSysTradeMain::DelTradeAmount("acct01", 9);
  EXPECT_EQ(CSysTradeMain::GetRemainTradeAmount("acct01"), 10u);
  CSysTradeMain::SetCurrentTradeAmount("acct01", 12);
  EXPECT_EQ(CSysTradeMain::GetRemainTradeAmount("acct01"), 0u);
  CSysTradeMain::SetCurrentTradeAmount("other", 3);
  EXPECT_EQ(CSysTradeMain::GetMaxTradeAmount("other"), 0u);
  engine->DeleteTradeAmount();
  EXPECT_EQ(CSysTradeMain::GetMaxTradeAmount("acct01"), 0u);
}

}  // namespace
