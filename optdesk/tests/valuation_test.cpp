// The valuation chart: its request cycle (the underlying's bars first, then the ticked
// legs'), bars priced into the position's profit per minute, totals of greeks, average
// implied volatility and spread, time keys, live ticks, the series boxes, the condition, the
// bounded reply reader and the archive.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "basekit/rtreceiver.h"
#include "gateway/commdef.h"
#include "gateway/quoterecords.h"
#include "miniplot/miniplot.h"
#include "odtest.h"
#include "optdesk/profitchart.h"
#include "push_feed.h"
#include "symboltable/optionsise.h"

namespace valuationtest {

using odtest::OptdeskTest;

// Cuts text to n characters or fills it with spaces on the right, so the fields joined in a body
// keep their offsets: Pad("540", 16) is 540 and 13 spaces.
std::string Pad(const std::string& text, size_t n) {
  std::string s = text.substr(0, n);
  s.resize(n, ' ');
  return s;
}

// A TR 1123 reply body: the head and one bar per (HHMMSS, price), newest first.
std::string Bars(const char* code, const std::vector<std::pair<int, double>>& bars, int said = -1) {
  // The head is 56 characters: 8 + 31 + 2 + 4 + 7 and a 4-character bar count. A said of 0 or more
  // replaces the true count, so a test can announce more bars than the body holds.
  std::string body = Pad("SHFE", 8) + Pad(code, 31) + "13" + Pad("0001", 4) + std::string(7, ' ') +
                     Pad(std::to_string(said < 0 ? static_cast<int>(bars.size()) : said), 4);
  for (size_t i = 0; i < bars.size(); ++i) {
    std::string row(168, ' ');
    row.replace(8, 8, "20261230");
    // The product needs long long: from 21:47:49 on, HHMMSS times 10000 is past the range of a
    // 32-bit int. 93200 becomes 932000000, nine digits without a leading zero, and one space.
    row.replace(16, 10, Pad(std::to_string(static_cast<long long>(bars[i].first) * 10000), 10));
    row.replace(96, 16, Pad(std::to_string(bars[i].second), 16));
    body += row;
  }
  return body;
}

// Holds a chart with one bought and one sold leg, and plays the server: the frame only records
// what the chart asks, and a test sends each answer itself with Reply. That lets a test look at
// the chart between two replies.
class ValuationChartTest : public OptdeskTest {
 protected:
  void SetUp() override {
    OptdeskTest::SetUp();
    LoadStandard();
    Frame().Answer(WM_TIV_GET_CD_INTEREST, [](WPARAM, LPARAM) -> LRESULT { return 3500000; });
    Frame().Answer(WM_TIV_REQUEST_DATA, [this](WPARAM, LPARAM lParam) -> LRESULT {
      const auto* r = reinterpret_cast<const DATA_REQRECORD*>(lParam);
      // Keeps the first 52 characters, which is the whole text the first test compares: 8 for the
      // exchange, 30 for the code and 14 for the rest. Other TR codes are accepted but not
      // recorded.
      if (r->hdr.nTrCode == 1123) requests_.push_back(std::string(static_cast<const char*>(r->pInData), 52));
      return 1;
    });
    chart_ = new CValuationChartWnd;
    ASSERT_TRUE(chart_->Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 800, 400), &Host(), 1));
    legs_[0].pCode = Code("cu2702C70000");
    legs_[0].nQty = 2;
    legs_[0].dPrice = 500;
    legs_[1].pCode = Code("cu2702P70000");
    legs_[1].nQty = 3;
    legs_[1].bSide = 1;
    legs_[1].dPrice = 300;
    // The legs point at underlying_ and the chart is given pointers to the legs, so these members
    // must outlive the chart; TearDown deletes it while they still exist.
    for (OPT_JONGINFO& leg : legs_) leg.pUnderlying = &underlying_;
    underlying_.dHistoricalVolatility = 25;
  }
  void TearDown() override {
    // GoogleTest runs TearDown even after a fatal failure in SetUp, so the chart may not have been
    // made. A test may also have closed the window already, which leaves only the object to free.
    if (chart_ != nullptr) {
      chart_->DestroyWindow();
      delete chart_;
    }
    OptdeskTest::TearDown();
  }
  // Sends one answer as a header followed by the body; WPARAM counts the body alone. SendMessage
  // returns after the chart has handled it, so the local buffer lives long enough and the test can
  // check the effect on its next line. A negative length stands for the body's true size.
  LRESULT Reply(const std::string& body, int result = 0, long length = -1) {
    std::string buffer(sizeof(DATA_RCVHEADER), '\0');
    auto* head = reinterpret_cast<DATA_RCVHEADER*>(buffer.data());
    head->nResult = result;
    head->nTrCode = 1123;
    std::strcpy(head->szMessage, "no bars");
    buffer += body;
    return chart_->SendMessage(WM_TIV_RCV_DATA, static_cast<WPARAM>(length < 0 ? body.size() : length),
                               reinterpret_cast<LPARAM>(buffer.data()));
  }
  // Both legs on the chart, drawing on: the cycle starts with the underlying.
  void Start() {
    // Drawing is turned on last, when both legs are known, so one cycle covers them; the tests
    // count a single request at this point.
    chart_->SetUnderlying(Code("cu2702"));
    chart_->AddItem(&legs_[0]);
    chart_->AddItem(&legs_[1]);
    chart_->SetDraw(1);
  }
  // Answers a full cycle in the order the chart asks, with the same three minutes for each code so
  // that every minute can be priced. Call it only when a cycle has just begun.
  void Answer() {
    Reply(Bars("cu2702", {{93200, 70100}, {93100, 70050}, {93000, 70000}}));
    Reply(Bars("cu2702C70000", {{93200, 530}, {93100, 520}, {93000, 510}}));
    Reply(Bars("cu2702P70000", {{93200, 280}, {93100, 290}, {93000, 300}}));
  }
  // Finds a series by kind: -1 is the profit, 0 and up are the series with a box. The result is
  // null while the series is not on the canvas.
  miniplot::CContent* Content(int kind) {
    return chart_->GetChartControl()->GetCanvas()->GetContent(CValuationChartWnd::SeriesName(kind));
  }
  // Flips a box as a click would. SetCheck alone sends no notification, so BN_CLICKED follows by
  // hand, after the new state is set. A second call for the same kind puts the box back.
  void Tick(int kind) {
    chart_->GetCheck(kind)->SetCheck(chart_->GetCheck(kind)->GetCheck() ? 0 : 1);
    chart_->SendMessage(WM_COMMAND, MAKEWPARAM(CValuationChartWnd::kCheckId + kind, BN_CLICKED),
                        reinterpret_cast<LPARAM>(chart_->GetCheck(kind)->GetSafeHwnd()));
  }

  CValuationChartWnd* chart_ = nullptr;
  OPT_JONGINFO legs_[2];
  OPT_UNDERLYING_INFO underlying_;
  // Grows through the whole test and is never cleared, so tests compare its size before and after
  // a step.
  std::vector<std::string> requests_;
};

// The key is the number YYYYMMDDHHMMSS with one minute added and the seconds kept: 10:15:42 gives
// 10:16:42, and 9:59:30 carries into the hour as 10:00:30. Fourteen digits fit a double exactly.
TEST(ValuationChartKeys, ABarOrTickCountsAtTheEndOfItsMinute) {
  EXPECT_DOUBLE_EQ(optdesk::ValuationTimeKey(20261230, 93000), 20261230093100.0);
  EXPECT_DOUBLE_EQ(optdesk::ValuationTimeKey(20261230, 101542), 20261230101642.0);
  EXPECT_DOUBLE_EQ(optdesk::ValuationTimeKey(20261230, 95930), 20261230100030.0);
}

// The volatility is weighted by quantity: (2 * 20 + 3 * 30) / 5 = 26, whatever the sides. The
// spread is the sold legs' average less the bought legs': 30 - 20 = 10 with only b sold, -26 with
// both bought. Delta takes its sign from the side: 2 * 0.5 - 3 * 0.25 = 0.25. Profit is multiplied
// by the quantity but not signed again, so it stays 10 * 2 = 20.
TEST(ValuationChartTotals, AverageVolatilityAndSpreadByQuantityAndSide) {
  OPT_JONGINFO a, b;
  CODE_TABLE option{};
  option.cInstKind = '6';
  a.pCode = b.pCode = &option;
  a.nQty = 2;
  b.nQty = 3;
  VAL_ITEM first, second;
  first.pItem = &a;
  second.pItem = &b;
  first.current.dIV = 20;
  second.current.dIV = 30;
  first.current.dProfit = 10;
  second.current.dProfit = std::nan("");
  first.current.dDelta = 0.5;
  second.current.dDelta = 0.25;
  struct Case {
    BYTE sideA, sideB;
    double spread, delta;
  };
  for (const Case& c : {Case{0, 0, -26, 1.75}, Case{1, 1, 26, -1.75}, Case{0, 1, 10, 0.25}}) {
    a.bSide = c.sideA;
    b.bSide = c.sideB;
    const VAL_POINT t = optdesk::PositionTotals({&first, &second}, 0);
    EXPECT_DOUBLE_EQ(t.dIV, 26) << int(c.sideA) << int(c.sideB);
    EXPECT_DOUBLE_EQ(t.dSpread, c.spread) << int(c.sideA) << int(c.sideB);
    EXPECT_DOUBLE_EQ(t.dDelta, c.delta);
    EXPECT_DOUBLE_EQ(t.dProfit, 20) << "a NaN profit counts 0";
  }
  // The unticked leg leaves the weights as well as the sum: 2 * 20 / 2 = 20, not 40 / 5.
  b.bCheck = 0;
  EXPECT_DOUBLE_EQ(optdesk::PositionTotals({&first, &second}, 0).dIV, 20) << "an unticked leg counts nothing";
}

TEST_F(ValuationChartTest, TheUnderlyingsBarsComeFirstThenTheLegsAndTheProfitIsDrawnPerMinute) {
  Start();
  ASSERT_EQ(requests_.size(), 1u);
  // The code is 30 wide in a request but 31 in a reply's head. Character 38, just after it, is 1
  // for the underlying and 0 for a leg.
  EXPECT_EQ(requests_[0], Pad("SHFE", 8) + Pad("cu2702", 30) + "1 1000" + "3   0001");
  EXPECT_EQ(chart_->GetOutstanding(), 1);
  Reply(Bars("cu2702", {{93200, 70100}, {93100, 70050}, {93000, 70000}}));
  ASSERT_EQ(requests_.size(), 3u) << "the legs' bars after the underlying's";
  EXPECT_EQ(requests_[1].substr(8, 30), Pad("cu2702C70000", 30));
  EXPECT_EQ(requests_[1][38], '0');
  Reply(Bars("cu2702C70000", {{93200, 530}, {93100, 520}, {93000, 510}}));
  EXPECT_EQ(Content(-1), nullptr) << "not before the last reply";
  Reply(Bars("cu2702P70000", {{93200, 280}, {93100, 290}, {93000, 300}}));
  miniplot::CContent* profit = Content(-1);
  ASSERT_NE(profit, nullptr);
  ASSERT_EQ(profit->GetPointCount(), 3);
  // Multiplier 5, no decimals: the call bought at 500 twice, the put sold at 300 three times.
  const double expected[3] = {(510 - 500) * 5 * 2 + (300 - 300) * 5 * 3, (520 - 500) * 5 * 2 + (300 - 290) * 5 * 3,
                              (530 - 500) * 5 * 2 + (300 - 280) * 5 * 3};
  // The sums are 100, 350 and 600. Bars arrive newest first but the points run oldest first, so
  // point 0 is the 9:30 bar, keyed 09:31:00; adding 100 to a key is one minute.
  for (int i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(profit->GetPoint(i)->m_dY, expected[i]) << i;
    EXPECT_DOUBLE_EQ(profit->GetPoint(i)->m_dX, 20261230093100.0 + 100 * i);
  }
  EXPECT_EQ(chart_->GetPricedCount(), 0) << "no series ticked: nothing priced";
  // A tick of the call at 10:15:42 moves the last point to the minute after it.
  RT_TICK tick;
  // Text fields are blank-filled and carry no terminator. The code is zeroed afterwards so that it
  // ends in a null, and the table pointer is set after the fill, which would otherwise leave it as
  // blanks.
  std::memset(&tick, ' ', sizeof tick);
  std::memcpy(tick.szDate, "20261230", 8);
  std::memcpy(tick.szTime, "1015420000", 10);
  std::memset(tick.szCode, 0, sizeof tick.szCode);
  std::memcpy(tick.szCode, "cu2702C70000", 12);
  std::memcpy(tick.szPrice, Pad("540", 16).data(), 16);
  tick.pCodeTable = Code("cu2702C70000");
  chart_->ApplyTick(reinterpret_cast<const char*>(&tick));
  EXPECT_DOUBLE_EQ(chart_->GetTotals().dTime, 20261230101642.0);
  // The put has had no tick, so it still counts at its last bar, 280: 400 + 300 = 700.
  EXPECT_DOUBLE_EQ(chart_->GetTotals().dProfit, (540 - 500) * 5 * 2 + (300 - 280) * 5 * 3);
  // Counted afresh, since the tick can add a point. The totals keep the tick's seconds, while the
  // plotted point lies on the full minute.
  const int n = profit->GetPointCount();
  // The chart control files the point under its one-minute period.
  EXPECT_DOUBLE_EQ(profit->GetPoint(n - 1)->m_dX, 20261230101600.0);
  EXPECT_DOUBLE_EQ(profit->GetPoint(n - 1)->m_dY, chart_->GetTotals().dProfit);
}

TEST_F(ValuationChartTest, SeriesBoxesAddPanesByRequestingAgainAndRemoveThemAtOnce) {
  Start();
  Answer();
  Tick(0);  // Delta
  // Only one request is added at first, 3 + 1, because the legs wait for the underlying's reply
  // again. The new series therefore needs a full Answer before it can be checked.
  EXPECT_EQ(requests_.size(), 4u) << "ticking a box requests everything again";
  Answer();
  EXPECT_GT(chart_->GetPricedCount(), 0);
  ASSERT_NE(Content(0), nullptr);
  EXPECT_EQ(Content(0)->GetPointCount(), 3);
  Tick(5);  // I.V.
  Answer();
  ASSERT_NE(Content(5), nullptr);
  // One pane for the profit and one for each of the two ticked boxes.
  EXPECT_EQ(chart_->GetChartControl()->GetCanvas()->GetSubCanvasCount(), 3);
  // MFC sends this message from its idle loop; here it is sent by hand before the picture is
  // taken.
  chart_->SendMessage(WM_IDLEUPDATECMDUI);
  Shot(chart_, "valuation-chart");
  const size_t asked = requests_.size();
  Tick(0);
  EXPECT_EQ(Content(0), nullptr) << "unticking removes the series at once";
  EXPECT_NE(Content(5), nullptr);
  EXPECT_EQ(requests_.size(), asked) << "and asks nothing";
  // Refresh and Expire alone do not count as a change; the volatility source does.
  OPT_PROPERTY condition;
  condition.Refresh = 2;
  condition.Expire = 1;
  chart_->OnUpdateCondition(&condition);
  EXPECT_EQ(requests_.size(), asked);
  // Refresh and Expire stay as they were, so ConChange is the only difference from the condition
  // given before.
  condition.ConChange = 2;
  chart_->OnUpdateCondition(&condition);
  EXPECT_EQ(requests_.size(), asked + 1);
}

TEST_F(ValuationChartTest, RepliesAreReadWithinTheirLengthAndAnErrorLeavesTheCanvasEmpty) {
  Start();
  Reply(Bars("cu2702", {{93100, 70050}, {93000, 70000}}));
  // The call's reply says five bars but holds two; the put has none.
  Reply(Bars("cu2702C70000", {{93100, 520}, {93000, 510}}, 5));
  Reply(Bars("cu2702P70000", {}));
  ASSERT_NE(Content(-1), nullptr);
  // The reader stops at the end of the body, not at the announced five bars, and the put's empty
  // reply does not keep the call's two minutes from being drawn.
  EXPECT_EQ(Content(-1)->GetPointCount(), 2);
  chart_->ResetAndRequest();
  Reply(Bars("cu2702", {{93000, 70000}}));
  Reply(Bars("cu2702C70000", {{93000, 510}}));
  // The error is the last reply of this cycle. It still counts as an answer, so nothing stays
  // outstanding, but the bars already received for the underlying and the call are not drawn.
  EXPECT_EQ(Reply("", 1), 0);
  EXPECT_EQ(chart_->GetOutstanding(), 0);
  EXPECT_EQ(chart_->GetChartControl()->GetCanvas()->GetContentCount(), 0);
  // Without an underlying nothing is asked.
  chart_->RemoveAll();
  chart_->SetUnderlying(nullptr);
  chart_->AddItem(&legs_[0]);
  const size_t asked = requests_.size();
  chart_->ResetAndRequest();
  EXPECT_EQ(requests_.size(), asked);
}

TEST_F(ValuationChartTest, TheArchiveKeepsTheSeriesInTheirOrder) {
  // Ticked as 3 then 1, so a selection stored by number instead of by order of ticking would show.
  Tick(3);
  Tick(1);
  CMemFile memory;
  {
    // The block matters: closing the archive flushes its buffer into the memory file, so the
    // length is read only after the archive is gone.
    CArchive ar(&memory, CArchive::store);
    chart_->Serialize(ar);
  }
  EXPECT_EQ(memory.GetLength(), 16u);
  // Both boxes are cleared first, so what is found after loading can only come from the archive.
  Tick(3);
  Tick(1);
  memory.SeekToBegin();
  {
    CArchive ar(&memory, CArchive::load);
    chart_->Serialize(ar);
  }
  CUIntArray selection;
  chart_->GetSelection(selection);
  ASSERT_EQ(selection.GetSize(), 2);
  EXPECT_EQ(selection[0], 3u);
  EXPECT_EQ(selection[1], 1u);
  EXPECT_EQ(chart_->GetCheck(3)->GetCheck(), 1);
  CMemFile later;
  {
    CArchive ar(&later, CArchive::store);
    // A stream that starts with 1 and 0 must be refused with an exception, not read as an empty
    // selection.
    ar << static_cast<int32_t>(1) << static_cast<int32_t>(0);
  }
  later.SeekToBegin();
  CArchive ar(&later, CArchive::load);
  bool refused = false;
  try {
    chart_->Serialize(ar);
  } catch (CArchiveException* e) {
    refused = true;
    // MFC exceptions are caught by pointer and freed through their own Delete.
    e->Delete();
  }
  EXPECT_TRUE(refused);
}

class ValuationThreadTest : public ValuationChartTest {
 protected:
  // Ticks of the call from 10:15:00, a second and a point apart from 540.
  std::vector<testframe::PushRecord> Ticks(int first, int count) {
    std::vector<testframe::PushRecord> records;
    for (int i = first; i < first + count; ++i) {
      RT_TICK tick;
      std::memset(&tick, ' ', sizeof tick);
      std::memcpy(tick.szDate, "20261230", 8);
      char time[24];
      // Ten characters, HHMMSS and four zeros. Tick 199 is 10:18:19 at 739, since 15 + 199 / 60 =
      // 18 and 199 % 60 = 19; the minutes stay below 60 for i under 2700.
      std::snprintf(time, sizeof time, "10%02d%02d0000", 15 + i / 60, i % 60);
      std::memcpy(tick.szTime, time, 10);
      std::memset(tick.szCode, 0, sizeof tick.szCode);
      std::memcpy(tick.szCode, "cu2702C70000", 12);
      std::memcpy(tick.szPrice, Pad(std::to_string(540 + i), 16).data(), 16);
      tick.pCodeTable = Code("cu2702C70000");
      // The record is a byte copy of the struct, the table pointer included, so the code table
      // must outlive the records.
      records.push_back({TIV_PUSH_TICK, std::string(reinterpret_cast<const char*>(&tick), sizeof tick)});
    }
    return records;
  }
};

// Ticks that wait in the receiver's buffer come as one batch: the chart ends on the newest.
TEST_F(ValuationThreadTest, ABatchOfTicksEndsOnItsNewest) {
  Start();
  Answer();
  CCurPriceUpdateRcvThread* receiver = chart_->GetThread();
  ASSERT_NE(receiver, nullptr);
  receiver->SetSuspendMode(0);  // held: the ticks gather
  for (testframe::PushRecord& r : Ticks(0, 3)) {
    RT_PUSH head{1, 0, 0, r.kind, reinterpret_cast<BYTE*>(r.body.data()), 0};
    // The length covers head and body together, although the body lies in its own buffer and the
    // head only points to it.
    ASSERT_EQ(receiver->RcvAutoUpdateData(basekit::kRtPushHeadLen + static_cast<LONG>(r.body.size()),
                                          reinterpret_cast<BYTE*>(&head)),
              1);
  }
  // Sent by hand, this one notice has to take in all three ticks. The newest is 542 at 10:15:02, a
  // profit of 420 + 300 = 720.
  EXPECT_EQ(chart_->SendMessage(WM_OPT_VALUATION_PRICE_NOTICE), 1);
  EXPECT_DOUBLE_EQ(chart_->GetTotals().dTime, 20261230101602.0) << "the minute after 10:15:02";
  EXPECT_DOUBLE_EQ(chart_->GetTotals().dProfit, (542 - 500) * 5 * 2 + (300 - 280) * 5 * 3);
}

// The call's ticks pushed from another thread while the chart paints and is read, then
// while it closes: the last tick's profit and minute stand, and the closed chart leaves
// the pusher no receiver.
TEST_F(ValuationThreadTest, TicksFromAnotherThreadWhileTheChartPaintsAndCloses) {
  testframe::CPushFeed feed(testframe::CPushFeed::Head::Realtime, Frame(), WM_TIV_REGISTER_REALTIME);
  Start();
  Answer();
  ASSERT_EQ(feed.Receivers(), 1);
  feed.Start(Ticks(0, 200));
  // The last tick at 10:18:19 (540 + 199): the call bought twice, the put sold three times.
  const double profit = (739 - 500) * 5 * 2 + (300 - 280) * 5 * 3;
  // Repaints between the pushes. The end of the feed alone is not enough to stop on, because the
  // chart may not have applied the last tick yet; the wait also needs the profit of 2390 + 300 =
  // 2690.
  EXPECT_TRUE(feed.ServeUntil([&] { chart_->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN); },
                              [&] { return feed.Ended() && chart_->GetTotals().dProfit == profit; }))
      << chart_->GetTotals().dProfit;
  EXPECT_DOUBLE_EQ(chart_->GetTotals().dTime, 20261230101919.0);
  EXPECT_EQ(feed.Refused(), 0);

  feed.Start(Ticks(200, 400));
  // Waits for a good part of the run to be queued, so that the window closes with pushes under
  // way.
  ASSERT_TRUE(feed.ServeUntil([] {}, [&] { return feed.Queued() >= 300; }));
  chart_->DestroyWindow();
  EXPECT_EQ(feed.Receivers(), 0) << "the stopped receiver is out of the table";
  // Read after the window is closed: if the count then stays the same until the feed ends, no
  // later push found the receiver.
  const int queued = feed.Queued();
  EXPECT_TRUE(feed.ServeUntil([] {}, [&] { return feed.Ended(); }));
  EXPECT_EQ(feed.Queued(), queued) << "nothing reached the closed chart's receiver";
}

}  // namespace valuationtest
