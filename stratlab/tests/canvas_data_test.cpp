// The canvas with data: a symbol requested through the engine and the test host becomes the
// main series with its price chart in a pane on the merged time axis, and draws; the
// numbering of same-named price charts and the merge's choice of the finest period.
#include <gtest/gtest.h>

#include "tool_points.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "stratlab/canvas/canvas.h"
#include "stratlab/canvas/chart_request.h"
#include "basekit/scriptchart.h"
#include "stratlab/canvas/canvas_view.h"
#include "chart_fixture.h"
#include "formula_notices_fixture.h"
#include "formulaui/manager.h"
#include "stratlab/objects/indicator.h"
#include "stratlab/objects/stock.h"
#include "platform/testing/capture.h"
#include "stratlab/series/barchart.h"
#include "stratlab/series/pricechart.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/xpoint.h"
#include "stratlab/tools/tool_object.h"

namespace canvas_data_test {

// Fixture for tests that need real data in a canvas. NewCanvas makes the frame and canvas, Load
// adds a symbol, and the host queues each request in host_.pending until a test delivers the
// answer by hand. That gap between sending and answering is what lets tests look at, or push into,
// a request that is still waiting.
class CanvasDataTest : public charttests::ChartTest {
 protected:
  // A canvas in a new real-time frame that records nothing; null when either cannot be made.
  CCanvas* NewCanvas() {
    // The frame is kept in the member before the canvas is created, because tests later reach the
    // window to capture through frame_->GetActiveView().
    frame_ = MakeFrame(CHARTMODE_REALTIME);
    if (!frame_) return nullptr;
    frame_->recording = false;
    return frame_->CreateCanvas(1, 0);
  }
  // Fills the canvas's own request record, then changes the main code, then delivers the answers.
  // The record has to be written first because the request made by ChangeMainCode is built from
  // it. Kind 1 takes its period in seconds, so kind 1 with 300 means five-minute bars, and kind 4
  // with 1 means daily bars. Null means no canvas or a refused code; a non-null canvas does not
  // prove that a series loaded, so callers still check GetMainStock.
  CCanvas* Load(const char* code, int nKind, int nPeriod, int nCount) {
    CCanvas* canvas = NewCanvas();
    if (!canvas) return nullptr;
    CHART_REQUEST_INFO& request = canvas->GetChartPropertyP()->request;
    // With kind 0 the main price chart is a CBarChart. The price-only tests set 1 to 6 here and
    // get a CPriceChart instead.
    request.chartkind = 0;
    request.bongjugi_kind = nKind;
    request.bongjugi = nPeriod;
    request.bongcount = nCount;
    if (!canvas->ChangeMainCode(code)) return nullptr;
    // One answer goes out per pass. Handling an answer may queue another request, so the loop runs
    // until the queue is empty, and the cap of ten passes keeps a request that is repeated for
    // ever from hanging the test.
    for (int i = 0; i < 10 && !host_.pending.empty(); ++i) host_.Deliver();
    return canvas;
  }
  // The last series of the canvas that is not its main series; null when there is none.
  static CStock* LastReference(CCanvas* canvas) {
    // The walk does not stop at the first hit: every later reference overwrites the earlier one,
    // so the last in list order is returned wherever the main series stands.
    CStock* reference = nullptr;
    for (POSITION pos = canvas->GetStockList()->GetHeadPosition(); pos;) {
      auto* stock = static_cast<CStock*>(canvas->GetStockList()->GetNext(pos));
      if (stock != canvas->GetMainStock()) reference = stock;
    }
    return reference;
  }
  charttests::TestFrame* frame_ = nullptr;
};

TEST_F(CanvasDataTest, ALoadedSymbolBecomesTheMainSeriesInAPaneAndDraws) {
  CCanvas* canvas = Load("cu2701", 1, 300, 300);
  ASSERT_NE(canvas, nullptr);
  CStock* main = canvas->GetMainStock();
  ASSERT_NE(main, nullptr);
  ASSERT_EQ(canvas->GetStockCount(), 1);
  const int bars = main->GetMainStockDataCount();
  // More than ten bars also makes the index bars - 1, used for the newest stamp below, a valid
  // one.
  ASSERT_GT(bars, 10);
  auto* chart = dynamic_cast<CBarChart*>(main->GetPriceChart());
  ASSERT_NE(chart, nullptr);
  ASSERT_EQ(canvas->GetSubCanvasCount(), 1);
  EXPECT_EQ(chart->GetSubCanvas(), canvas->GetSubCanvasAt(0));
  // The axis holds the series' stamps, with the series' record.
  CXPoint* x = canvas->GetXPoint();
  EXPECT_EQ(x->GetLastRealDateTime(), CBasicChart::KeyStamp(main->GetStockDynamicList()->GetAt(bars - 1)));
  CHART_PROPERTY axis;
  ASSERT_EQ(x->GetSymbolViewInfo(axis), 1);
  EXPECT_EQ(axis.request.bongjugi_kind, 1);
  EXPECT_EQ(axis.request.bongjugi, 300);
  // The position count and the chart's view range are read after this paint, since both describe
  // what is on the screen.
  canvas->RedrawAll();
  EXPECT_GT(x->GetPositionCount(), 0);
  EXPECT_GT(chart->GetViewHighest(), chart->GetViewLowest()) << "the chart drew bars";
  // The folder must exist before the capture writes into it. The picture is checked for having
  // been written, not compared with a stored one.
  const std::string dir = std::string(SCREENSHOT_DIR) + "/data";
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(frame_->GetActiveView()->GetSafeHwnd(), dir + "/candles_5min.png"));
}

// Runs each kind, period and bar spacing in a frame of its own, with the optional marks switched
// on, and saves a picture. Where candles are wide enough the colours on the screen are checked
// too, so this test reads real screen pixels.
TEST_F(CanvasDataTest, CandlePicturesWithEveryDecoration) {
  const std::string dir = std::string(SCREENSHOT_DIR) + "/candles";
  std::filesystem::create_directories(dir);
  struct Case {
    const char* file;
    int kind, period;
    double spacing;
    int profile;
  } cases[] = {{"minute_8.png", 1, 60, 8, 0},  {"minute_1_5.png", 1, 60, 1.5, 0}, {"minute_0_7.png", 1, 60, 0.7, 0},
               {"daily.png", 4, 1, 8, 0},      {"tick.png", 0, 1, 4, 0},          {"volume_profile.png", 1, 60, 8, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    CCanvas* canvas = Load("cu2701", c.kind, c.period, 600);
    ASSERT_NE(canvas, nullptr);
    ASSERT_NE(canvas->GetMainStock(), nullptr);
    CANVAS_PROPERTY* property = canvas->GetCanvasProperty();
    property->info.IsCurrent = property->info.IsDebi = property->info.IsDungrak = 1;
    property->info.IsHLPoint = property->info.IsHLPercent = 1;
    property->info.ShowLimitZone = 1;
    property->background.BackPreCloseLine = 1;
    property->info.SubTitleKind = 2;
    if (c.profile) {
      CHART_PROPERTY* series = static_cast<CHART_PROPERTY*>(canvas->GetMainStock()->GetProperty());
      series->display.bong.memulte = 1;
    }
    CXPoint* x = canvas->GetXPoint();
    // The spacing is set directly, so everything worked out from the old one is reset with it: the
    // position count is cleared, the view is opened to a range wider than the data (up to 1 <<
    // 30), and the change is flagged. All of this comes before the repaint, which lays the bars
    // out anew.
    x->SetBarSpacingRaw(c.spacing);
    x->ClearPositionCount();
    x->SetViewIndexRange(-1, 1 << 30);
    x->SetSpacingChanged(1);
    canvas->RedrawAll();
    CSubCanvas* pane = canvas->GetSubCanvasAt(0);
    ASSERT_NE(pane, nullptr);
    // The caption is refreshed for the newest bar after the first paint, and the second paint
    // brings it into the picture.
    pane->UpdateCaption(x->GetLastRealDateTime(), x->GetLastIndex(), 2);
    canvas->RedrawAll();
    EXPECT_TRUE(platform::test::CaptureWindowToPng(frame_->GetActiveView()->GetSafeHwnd(), dir + "/" + c.file));
    // On the screen, where the bars are candles wide enough for a body: the middle of each filled body,
    // at the bar's column between its open and close on the price scale, in the up colour
    // when it closed higher and the down colour when lower (a few may lie under a mark).
    if (c.spacing >= 4 && c.kind != 0 && !c.profile) {  // the profile's boxes stand over the candles
      auto* main = dynamic_cast<CBasicChart*>(canvas->GetMainStock()->GetPriceChart());
      ASSERT_NE(main, nullptr);
      const CHART_BONG_INFO& bong = static_cast<CHART_PROPERTY*>(canvas->GetMainStock()->GetProperty())->display.bong;
      CDataObjectArray& bars = *canvas->GetMainStock()->GetStockDynamicList();
      int positions = 0;
      // Each entry gives a bar's stamp and its x column on the screen. Entries are matched to bars
      // by stamp, because an index in the visible list is not an index in the series.
      const XPOINT_POSITION* list = x->GetPositionList(positions);
      int bodies = 0, right = 0;
      for (int p = 0; p < positions; ++p)
        for (int i = 0; i < bars.GetSize(); ++i) {
          if (CBasicChart::KeyStamp(bars[i]) != list[p].stamp) continue;
          const double open = bars[i].open, close = bars[i].close;
          // Screen y grows downwards, so the higher of open and close gives the smaller y and is
          // the top of the body.
          const int top = main->GetYPos(std::max(open, close)), bottom = main->GetYPos(std::min(open, close));
          // Bodies under four pixels high are left out, as their middle could fall on an edge, and
          // so are bodies drawn hollow. A bar with equal open and close takes the down branch of
          // the test but has no height, so it is dropped anyway. The break ends the inner search,
          // since the stamp has already been matched.
          if (bottom - top < 4 || !(close > open ? bong.plusbong_fill : bong.minusbong_fill)) break;
          ++bodies;
          // The point is in the canvas's client coordinates, while the pixel is read from the
          // screen, hence the conversion before ReadPixel.
          CPoint at(list[p].x, (top + bottom) / 2);
          canvas->ClientToScreen(&at);
          right += platform::test::ReadPixel(at.x, at.y) ==
                   static_cast<COLORREF>(close > open ? bong.bong_upcolor : bong.bong_downcolor);
          break;
        }
      // Without a minimum number of bodies the share checked next could pass on a handful of bars,
      // or fail to mean anything with none.
      EXPECT_GT(bodies, 10);
      // Integer arithmetic: with 25 bodies the limit is 225 / 10 = 22, so at least 23 must show
      // their colour and two may be hidden by a mark.
      EXPECT_GT(right, bodies * 9 / 10) << right << " of " << bodies << " bodies in their colour";
    }
    // Each case ends with its own window gone, so that it cannot cover the next one's pixels. The
    // pointer is cleared because the frame must not be used after this.
    frame_->DestroyWindow();
    frame_ = nullptr;
  }
}

TEST_F(CanvasDataTest, TextsAndFrameServicesOfALoadedCanvas) {
  CCanvas* canvas = Load("cu2701", 4, 1, 60);
  ASSERT_NE(canvas, nullptr);
  CStock* main = canvas->GetMainStock();
  ASSERT_NE(main, nullptr);
  CString caption;
  canvas->BuildCaptionText(&caption);
  EXPECT_EQ(caption, static_cast<CBasicChart*>(main->GetPriceChart())->GetCaption());
  EXPECT_FALSE(caption.IsEmpty());
  // In simulation mode the caption is a fixed text in place of the chart's own, and a null output
  // pointer is accepted because the text is also returned. Real-time mode is put back before the
  // texts that follow are read.
  frame_->SetChartMode(CHARTMODE_SIMULATION);
  EXPECT_EQ(canvas->BuildCaptionText(nullptr), CString("模拟"));
  frame_->SetChartMode(CHARTMODE_REALTIME);
  // The bar under the cursor: the chart's caption, the item label and name, then the bar.
  const CString info = canvas->BuildSeriesInfoText();
  EXPECT_EQ(info.Find(static_cast<CBasicChart*>(main->GetPriceChart())->GetCaption()), 0) << info.GetString();
  EXPECT_GT(info.Find(CString("商品名称\n") + main->GetStockName() + "\n"), 0) << info.GetString();
  // The call fills the caller's array. Its first entry is the price that the main series holds in
  // its price master.
  double master[4] = {};
  EXPECT_EQ(canvas->GetCanvasMainPriceMaster(master), 1);
  EXPECT_EQ(master[0], main->GetPriceMaster().price);
  // The caller owns the returned list, but its elements are the canvas's own series and not
  // copies. Deleting a CObList leaves the objects it points to alone, so the unique_ptr frees just
  // the list.
  std::unique_ptr<CObList> list(canvas->CloneStockList());
  ASSERT_EQ(list->GetCount(), 1);
  EXPECT_EQ(list->GetHead(), main);
  const CRect canvasRect = canvas->GetCanvasRect();
  // The window is centred in coordinates that start at the canvas's own corner, so the canvas's
  // left and top do not enter. The halves are integers: a height of 25 gives 12, and a canvas 801
  // wide gives left = 400 - 100 = 300.
  const CRect progress = canvas->PlaceProgressWnd(CSize(200, 25));
  EXPECT_EQ(progress.Width(), 200);
  EXPECT_EQ(progress.Height(), 25);
  EXPECT_EQ(progress.left, canvasRect.Width() / 2 - 100);
  EXPECT_EQ(progress.top, canvasRect.Height() / 2 - 12);
}

TEST_F(CanvasDataTest, AReferenceSymbolJoinsInAPaneOfItsOwn) {
  CCanvas* canvas = Load("cu2701", 1, 300, 300);
  ASSERT_NE(canvas, nullptr);
  CStock* main = canvas->GetMainStock();
  ASSERT_NE(main, nullptr);
  // A copy of the main series' record with the request part changed. The code in it is still the
  // main symbol's; the symbol wanted is the string passed beside it.
  CHART_PROPERTY daily = main->GetChartProperty();
  daily.request.bongjugi_kind = 4;
  daily.request.bongjugi = 1;
  daily.request.bongcount = 60;
  // Counted before the two calls that must send nothing, the main symbol's own code and an unknown
  // code, and compared after both.
  const size_t before = host_.requests.size();
  // The main symbol itself is recorded and not sent.
  CHART_REQUEST* self = canvas->AddReferenceRequest("cu2701", &daily, -1, nullptr);
  EXPECT_EQ(self->state, CHART_REQUEST_MAIN_SYMBOL);
  // The entry just recorded is dropped, so that it does not stay in the list for the next
  // requests. The pointer self is not read after this.
  canvas->FreeReferenceRequests();
  EXPECT_EQ(canvas->RequestReference("nosuchcode", daily), 0);
  EXPECT_EQ(host_.requests.size(), before);
  // Another symbol loads into a pane of its own; the axis keeps the finer period.
  EXPECT_EQ(canvas->RequestReference("al2701", daily), 1);
  for (int i = 0; i < 10 && !host_.pending.empty(); ++i) host_.Deliver();
  ASSERT_EQ(canvas->GetStockCount(), 2);
  EXPECT_EQ(canvas->GetMainStock(), main);
  ASSERT_EQ(canvas->GetSubCanvasCount(), 2);
  CStock* reference = LastReference(canvas);
  ASSERT_NE(reference, nullptr);
  EXPECT_EQ(reference->IsReferenceStock(), 1);
  ASSERT_NE(reference->GetPriceChart(), nullptr);
  EXPECT_EQ(reference->GetPriceChart()->GetSubCanvas(), canvas->GetSubCanvasAt(1));
  CHART_PROPERTY axis;
  ASSERT_EQ(canvas->GetXPoint()->GetSymbolViewInfo(axis), 1);
  // The daily series has joined, yet the axis still reports kind 1: minutes are finer than days,
  // and the merge keeps the finest period's record.
  EXPECT_EQ(axis.request.bongjugi_kind, 1);
  EXPECT_EQ(canvas->GetRefCodeInfoArray()->GetSize(), 0) << "the requests went with the load";
  canvas->RedrawAll();
  const std::string dir = std::string(SCREENSHOT_DIR) + "/data";
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(frame_->GetActiveView()->GetSafeHwnd(), dir + "/reference_daily.png"));
}

// Values can arrive while a request is still waiting and its series does not exist yet. The canvas
// holds them with the matching request and hands them to the series once the data is in. The test
// pushes before delivery, first for the main symbol and then for a reference, and each time also
// pushes values that must not match.
TEST_F(CanvasDataTest, WhatTheFramePushesForAWaitingRequestReachesItsSeries) {
  CCanvas* canvas = NewCanvas();
  ASSERT_NE(canvas, nullptr);
  CHART_REQUEST_INFO& request = canvas->GetChartPropertyP()->request;
  request.bongjugi_kind = 1;
  request.bongjugi = 5;
  request.bongcount = 100;
  ASSERT_TRUE(canvas->ChangeMainCode("cu2701"));
  // Mode 1 is the state while the main request waits, and mode 3, checked further down, the state
  // while a reference waits. Values pushed in the wrong state would test nothing.
  ASSERT_EQ(canvas->GetReqMode(), 1);
  // These live on the stack and the array holds plain pointers to them, so they have to stay in
  // scope while the canvas reads them.
  REQUEST_INPUT first{{1, 2, 3, 4, 5}}, second{{6, 7, 8, 9, 10}};
  CPtrArray inputs;
  inputs.Add(&first);
  inputs.Add(&second);
  REQUEST_SETTINGS settings;
  settings.code = "al2701";  // another symbol: nothing taken
  settings.values[0] = 11;
  settings.inputs = &inputs;
  canvas->UpdateRequestSettings(settings);
  EXPECT_TRUE(canvas->GetMainPushedValues().inputs.empty());
  settings.code = "cu2701";
  canvas->UpdateRequestSettings(settings);
  // There is still no series at this point: the value sits with the waiting main request.
  EXPECT_EQ(canvas->GetMainPushedValues().settings[0], 11);
  for (int i = 0; i < 10 && !host_.pending.empty(); ++i) host_.Deliver();
  CStock* main = canvas->GetMainStock();
  ASSERT_NE(main, nullptr);
  // After delivery both inputs are with the series in the order they were pushed, so entry 1 is
  // the second one and its last value is 10.
  ASSERT_EQ(main->GetOptimizeInputs().size(), 2u);
  EXPECT_EQ(main->GetOptimizeInputs()[1].values[4], 10);

  // A reference request matches by code and period kind; only intraday kinds compare periods.
  CHART_PROPERTY daily = main->GetChartProperty();
  daily.request.bongjugi_kind = 4;
  daily.request.bongjugi = 1;
  daily.request.bongcount = 60;
  ASSERT_EQ(canvas->RequestReference("al2701", daily), 1);
  ASSERT_EQ(canvas->GetReqMode(), 3);
  // The first push has period kind 1 against the request's kind 4 and is ignored, so the count 7
  // never shows. The second has kind 4 and period 3 against a requested period of 1; daily kinds
  // do not compare periods, so it matches and the count 9 arrives.
  REQUEST_TRADING_VALUES values{"al2701", 1, 1, 7, 2.5};
  canvas->UpdateTradingValues(values);  // another period kind
  values.periodKind = 4;
  values.period = 3;
  values.count = 9;
  canvas->UpdateTradingValues(values);
  for (int i = 0; i < 10 && !host_.pending.empty(); ++i) host_.Deliver();
  CStock* reference = LastReference(canvas);
  ASSERT_NE(reference, nullptr);
  EXPECT_EQ(reference->GetTradingCount(), 9);
  EXPECT_EQ(reference->GetTradingValue(), 2.5);
  // The inputs pushed for al2701 at the start came when no request for that code was waiting. They
  // were not kept for a later one.
  EXPECT_TRUE(reference->GetOptimizeInputs().empty());
}

TEST_F(CanvasDataTest, ClosingAReferencePaneAsksBeforeObjectsGoAndTakesItsSeries) {
  charttests::AnsweringMainWnd answering;
  answering.CreateEx(0, AfxRegisterWndClass(0), "main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
  CWnd* savedMain = charttests::App().m_pMainWnd;
  // Questions to the user go through the application's main window, so a window that answers by
  // itself and records the texts takes its place. The application object outlives this test and
  // the window is a local, so the old pointer is put back at the end.
  charttests::App().m_pMainWnd = &answering;
  CCanvas* canvas = Load("cu2701", 1, 300, 300);
  ASSERT_NE(canvas, nullptr);
  CStock* main = canvas->GetMainStock();
  ASSERT_NE(main, nullptr);
  // The axis length with the main series alone, to compare with once the reference has gone again.
  const int axisCount = canvas->GetXPoint()->GetDataCount();
  CHART_PROPERTY daily = main->GetChartProperty();
  daily.request.bongjugi_kind = 4;
  daily.request.bongjugi = 1;
  daily.request.bongcount = 60;
  // Requests the daily reference, delivers it and returns the new series, which is appended at the
  // tail. Null covers both a refused request and a load that did not bring the count to two. It is
  // used twice, because the test closes the pane once with a formula present and once without.
  auto addReference = [&]() -> CStock* {
    if (canvas->RequestReference("al2701", daily) != 1) return nullptr;
    for (int i = 0; i < 10 && !host_.pending.empty(); ++i) host_.Deliver();
    return canvas->GetStockCount() == 2 ? static_cast<CStock*>(canvas->GetStockList()->GetTail()) : nullptr;
  };
  CStock* reference = addReference();
  ASSERT_NE(reference, nullptr);
  ASSERT_EQ(canvas->GetSubCanvasCount(), 2);
  CSubCanvas* pane = canvas->GetSubCanvasAt(1);
  EXPECT_NE(canvas->GetRefCodeThreadInfo("al2701"), nullptr) << "real-time updates of the reference are asked for";
  // The main series' pane is not closed this way.
  canvas->RemoveRefStocksOfPane(canvas->GetSubCanvasAt(0));
  EXPECT_EQ(canvas->GetStockCount(), 2);
  EXPECT_TRUE(answering.texts.empty());

  // The reference's indicator goes first; the main series' formula makes the chart's
  // removal a question, and "no" keeps the series.
  auto* indicator = new CIndicator(reference);
  reference->AddFormulaList(indicator);
  indicator->SetSubCanvas(pane);
  ASSERT_EQ(pane->GetObjectCount(), 2);
  pane->MoveObjectToHead(reference->GetPriceChart());  // the visit runs from the last object
  int reapplied = 0;
  // The formula belongs to the main series, not to the reference. Its presence is enough to make
  // the removal of the reference a question. It counts through the pointer how often it is applied
  // again.
  auto* formula = new charttests::TestFormula(FORMULA_OBJECT_INDICATOR, "MA", "ma.tiv");
  formula->reapplied = &reapplied;
  main->AddFormulaList(formula);
  answering.answer = IDNO;
  // The pane is emptied object by object, and the question comes only when the price chart is
  // reached. So after "no" the indicator is already gone while the chart and its series remain.
  canvas->RemoveRefStocksOfPane(pane);
  EXPECT_TRUE(reference->GetFormulaChartObjectList()->IsEmpty());
  EXPECT_EQ(pane->GetObjectCount(), 1);
  EXPECT_EQ(canvas->GetStockCount(), 2);
  ASSERT_EQ(answering.texts.size(), 1u);
  EXPECT_NE(answering.texts[0].find("所要删除的辅助图表(" + std::string(reference->GetPriceChart()->GetDisplayName()) +
                                    ")里适用的指标或策略"),
            std::string::npos)
      << answering.texts[0];

  // "Yes": the series and its pane go, the main series reads its formulas again and the
  // axis is the main series' alone.
  answering.answer = IDYES;
  // The second call finds just the price chart in the pane, asks again, and with "yes" goes
  // through to the end.
  canvas->RemoveRefStocksOfPane(pane);
  EXPECT_EQ(canvas->GetStockCount(), 1);
  EXPECT_EQ(canvas->GetSubCanvasCount(), 1);
  EXPECT_EQ(reapplied, 1);
  // The request for real-time updates goes with the series, otherwise updates would go on arriving
  // for a symbol that is no longer on the canvas.
  EXPECT_EQ(canvas->GetRefCodeThreadInfo("al2701"), nullptr);
  EXPECT_EQ(canvas->GetXPoint()->GetDataCount(), axisCount);
  CHART_PROPERTY axis;
  ASSERT_EQ(canvas->GetXPoint()->GetSymbolViewInfo(axis), 1);
  EXPECT_EQ(axis.request.bongjugi, 300);
  CDataObjectArray* bars = main->GetStockDynamicList();
  EXPECT_EQ(canvas->GetXPoint()->GetLastDateTime(), CBasicChart::KeyStamp(bars->GetAt(bars->GetSize() - 1)))
      << "the cursor is on the last bar";

  // Without formula objects anywhere nothing is asked.
  EXPECT_EQ(main->RemoveFormulaChartEx(formula), 1);
  answering.texts.clear();
  ASSERT_NE(addReference(), nullptr);
  canvas->RemoveRefStocksOfPane(canvas->GetSubCanvasAt(1));
  EXPECT_TRUE(answering.texts.empty());
  EXPECT_EQ(canvas->GetStockCount(), 1);
  EXPECT_EQ(canvas->GetSubCanvasCount(), 1);
  // Put back before the window is destroyed, so the application never points to a destroyed
  // window.
  charttests::App().m_pMainWnd = savedMain;
  answering.DestroyWindow();
}

TEST_F(CanvasDataTest, AFailedReferenceIsMarkedAndTheNextOneLoads) {
  CCanvas* canvas = Load("cu2701", 1, 300, 300);
  ASSERT_NE(canvas, nullptr);
  CHART_PROPERTY daily = canvas->GetMainStock()->GetChartProperty();
  daily.request.bongjugi_kind = 4;
  daily.request.bongjugi = 1;
  daily.request.bongcount = 60;
  ASSERT_EQ(canvas->RequestReference("al2701", daily), 1);
  CHART_PROPERTY second = daily;
  // The copied record still carries the main symbol's code, so the code part is filled in anew for
  // the second symbol.
  ASSERT_TRUE(charttest::MakeCodeInfo("IF2701", second.code));
  // This request is added while the first one is in flight. Nothing here sends it; it goes out
  // when the first one fails.
  CHART_REQUEST* queued = canvas->AddReferenceRequest("IF2701", &second, -1, nullptr);
  auto* sent = static_cast<CHART_REQUEST*>(canvas->GetRefCodeInfoArray()->GetAt(0));
  ASSERT_EQ(sent->state, CHART_REQUEST_SENT);
  // The error is charged to the request in flight. The next one is sent from inside this same
  // call, since no answer is delivered between here and the check that it is SENT.
  EXPECT_EQ(canvas->RcvNetworkError("link down"), 0) << "a reference's failure does not end the load";
  EXPECT_EQ(sent->state, CHART_REQUEST_FAILED);
  EXPECT_EQ(queued->state, CHART_REQUEST_SENT);
  const std::vector<std::string> messages = Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "al2701\nlink down");
  // Both requests are in the host's queue, the failed one in front. Taking it out keeps the
  // answers below to the second request.
  host_.pending.pop_front();  // the failed request's answer never comes
  for (int i = 0; i < 10 && !host_.pending.empty(); ++i) host_.Deliver();
  // The count is two, the main series and IF2701. The failed symbol leaves neither a series nor an
  // empty pane behind.
  ASSERT_EQ(canvas->GetStockCount(), 2);
  EXPECT_EQ(static_cast<CStock*>(canvas->GetStockList()->GetTail())->GetFullCode().Trim(), "IF2701");
  EXPECT_EQ(canvas->GetSubCanvasCount(), 2);
}

TEST_F(CanvasDataTest, AReferenceTakesAnotherCodeInItsPane) {
  CCanvas* canvas = Load("cu2701", 1, 300, 300);
  ASSERT_NE(canvas, nullptr);
  // With nothing waiting the name is empty. It is a waiting request, not a loaded series, that
  // gives the canvas a loading name.
  EXPECT_EQ(canvas->GetLoadingName(), "");
  CHART_PROPERTY daily = canvas->GetMainStock()->GetChartProperty();
  daily.request.bongjugi_kind = 4;
  daily.request.bongjugi = 1;
  daily.request.bongcount = 60;
  ASSERT_EQ(canvas->RequestReference("al2701", daily), 1);
  CODE_INFO al{};
  ASSERT_TRUE(charttest::MakeCodeInfo("al2701", al));
  EXPECT_EQ(canvas->GetLoadingName(), CString(al.name).TrimRight()) << "the waiting reference's name";
  for (int i = 0; i < 10 && !host_.pending.empty(); ++i) host_.Deliver();
  ASSERT_EQ(canvas->GetStockCount(), 2);
  auto* reference = static_cast<CStock*>(canvas->GetStockList()->GetTail());
  CString code;
  // The search goes by the reference's number, and the result is the address of the series' own
  // request record, not a copy, so a change made through it would change the series. The number -5
  // belongs to no series and gives null.
  ASSERT_EQ(canvas->FindReferenceByKind(reference->GetReferenceStockNo(), &code),
            &static_cast<CHART_PROPERTY*>(reference->GetProperty())->request);
  EXPECT_EQ(code, reference->GetFullCode());
  EXPECT_EQ(canvas->FindReferenceByKind(-5, &code), nullptr);

  CHART_PROPERTY other = daily;
  ASSERT_TRUE(charttest::MakeCodeInfo("IF2701", other.code));
  // Passing the reference's price chart says which series is to take the new code: the entry
  // remembers its pane, index 1, and the series itself. The entry is just recorded, in state NEW,
  // and nothing is sent until SendRequestData is called. The real-time updates for the new code
  // are asked for already.
  EXPECT_EQ(canvas->AddReferenceFromObject("IF2701", &other, reference->GetPriceChart()), 1);
  auto* ref = static_cast<CHART_REQUEST*>(canvas->GetRefCodeInfoArray()->GetAt(0));
  EXPECT_EQ(ref->pane, 1);
  EXPECT_EQ(ref->series, reference);
  EXPECT_EQ(ref->state, CHART_REQUEST_NEW);
  EXPECT_NE(canvas->GetRefCodeThreadInfo("IF2701"), nullptr);
  canvas->SendRequestData();
  for (int i = 0; i < 10 && !host_.pending.empty(); ++i) host_.Deliver();
  ASSERT_EQ(canvas->GetStockCount(), 2);
  // The same series object now holds the new symbol. Pointers to it stay good, but its code and
  // bars have changed.
  EXPECT_EQ(canvas->GetStockList()->GetTail(), reference);
  EXPECT_EQ(reference->GetFullCode().Trim(), "IF2701");
  EXPECT_EQ(reference->GetPriceChart()->GetSubCanvas(), canvas->GetSubCanvasAt(1));
}

TEST_F(CanvasDataTest, SeriesAreAskedForAgainInTheirPlaces) {
  CCanvas* canvas = Load("cu2701", 1, 300, 300);
  ASSERT_NE(canvas, nullptr);
  CStock* main = canvas->GetMainStock();
  ASSERT_NE(main, nullptr);
  CHART_PROPERTY daily = main->GetChartProperty();
  daily.request.bongjugi_kind = 4;
  daily.request.bongjugi = 1;
  daily.request.bongcount = 60;
  ASSERT_EQ(canvas->RequestReference("al2701", daily), 1);
  for (int i = 0; i < 10 && !host_.pending.empty(); ++i) host_.Deliver();
  ASSERT_EQ(canvas->GetStockCount(), 2);
  auto* reference = static_cast<CStock*>(canvas->GetStockList()->GetTail());
  // Kept so that the reload can be seen to replace the bars: were the answer added to the old
  // ones, the count would grow.
  const int referenceBars = reference->GetMainStockDataCount();
  ASSERT_GT(referenceBars, 0);

  // The engine's reload of a reference keeps the series in its pane.
  size_t before = host_.requests.size();
  canvas->SetUpdateReload(static_cast<CStockBase*>(reference));
  EXPECT_GT(host_.requests.size(), before);
  for (int i = 0; i < 10 && !host_.pending.empty(); ++i) host_.Deliver();
  ASSERT_EQ(canvas->GetStockCount(), 2);
  EXPECT_EQ(canvas->GetStockList()->GetTail(), reference);
  EXPECT_EQ(canvas->GetSubCanvasCount(), 2);
  EXPECT_EQ(reference->GetPriceChart()->GetSubCanvas(), canvas->GetSubCanvasAt(1));
  EXPECT_EQ(reference->GetMainStockDataCount(), referenceBars);

  // A new period of the main symbol re-requests the main series, which stays the main one.
  CHART_PROPERTY minute = main->GetChartProperty();
  minute.request.bongjugi = 60;
  EXPECT_GE(canvas->RequestMainSymbol("cu2701", &minute, 1), 0);
  for (int i = 0; i < 10 && !host_.pending.empty(); ++i) host_.Deliver();
  // The same object as before the request. A new period refills the main series and does not
  // replace it, so the reference keeps its main series too.
  EXPECT_EQ(canvas->GetMainStock(), main);
  EXPECT_EQ(main->GetChartPeriod(), 60);
  CHART_PROPERTY axis;
  ASSERT_EQ(canvas->GetXPoint()->GetSymbolViewInfo(axis), 1);
  EXPECT_EQ(axis.request.bongjugi, 60);

  // While the engine waits for an answer nothing is asked.
  canvas->SetReponseWaitMode();
  before = host_.requests.size();
  EXPECT_EQ(canvas->RequestMainSymbol("cu2701", &daily, 1), 0);
  EXPECT_EQ(host_.requests.size(), before);
  canvas->ResetReponseWaitMode(0);
}

TEST_F(CanvasDataTest, OneRequestBuildsTheWholeChart) {
  CCanvas* canvas = NewCanvas();
  ASSERT_NE(canvas, nullptr);
  // The first three numbers after the code are the bar count, the period and the period kind, so
  // the daily entry asks for 60 bars of one day each and the minute entry for 300 bars of 300
  // seconds.
  CHART_SET_SERIES minute{"cu2701", 300, 300, 1, 0, 0, 0, -1};
  CHART_SET_SERIES daily{"al2701", 60, 1, 4, 0, 0, 0, -1};
  CHART_SET_SERIES unknown{"nosuchcode", 60, 1, 4, 0, 0, 0, -1};
  // The arrays hold pointers, and the request points to the array. Replacing entry 1 later
  // therefore changes the request without building it again.
  CPtrArray items;
  CHART_SET_REQUEST request;
  request.series = &items;
  request.title = "popup";

  // An unknown second code keeps the first series and asks for nothing.
  items.Add(&minute);
  items.Add(&unknown);
  size_t before = host_.requests.size();
  // The return of 0 does not mean that nothing changed: the first series has been made and stays
  // on the canvas. What is withheld is the data request, even for the code that is known.
  EXPECT_EQ(canvas->SetChart(&request, 1, nullptr, nullptr, '0'), 0);
  EXPECT_EQ(canvas->GetStockCount(), 1);
  EXPECT_EQ(host_.requests.size(), before);

  // An unknown code still ends the call before any indicator is applied.
  CPtrArray indicators;
  CHART_SET_INDICATOR ma;
  ma.name = "MA";
  indicators.Add(&ma);
  request.indicators = &indicators;
  // The count stays at one after this second call, so a repeated call does not put another cu2701
  // series beside the first.
  EXPECT_EQ(canvas->SetChart(&request, 1, nullptr, nullptr, '0'), 0);
  EXPECT_EQ(canvas->GetStockCount(), 1);
  request.indicators = nullptr;

  items[1] = &daily;
  // Both series and their panes exist as soon as the call returns, before any answer is delivered.
  // The order in the request decides the roles: the first entry becomes the main series at the
  // head and the second a reference at the tail.
  ASSERT_EQ(canvas->SetChart(&request, 1, nullptr, nullptr, '0'), 1);
  EXPECT_EQ(canvas->GetTitleText(), "popup");
  ASSERT_EQ(canvas->GetStockCount(), 2);
  auto* main = static_cast<CStock*>(canvas->GetStockList()->GetHead());
  auto* reference = static_cast<CStock*>(canvas->GetStockList()->GetTail());
  EXPECT_EQ(canvas->GetMainStock(), main);
  EXPECT_EQ(reference->IsReferenceStock(), 1);
  EXPECT_EQ(canvas->GetSubCanvasCount(), 2);
  EXPECT_EQ(main->GetChartProperty().display.bong.bong_upcolor, 0x0202DF);
  EXPECT_GT(host_.requests.size(), before);
  for (int i = 0; i < 10 && !host_.pending.empty(); ++i) host_.Deliver();
  ASSERT_EQ(canvas->GetStockCount(), 2);
  // The data went into the series made by the call; no new objects were made on arrival.
  EXPECT_EQ(canvas->GetMainStock(), main);
  EXPECT_GT(main->GetMainStockDataCount(), 50);
  EXPECT_GT(reference->GetMainStockDataCount(), 10);
  EXPECT_EQ(reference->GetPriceChart()->GetSubCanvas(), canvas->GetSubCanvasAt(1));
  CHART_PROPERTY axis;
  ASSERT_EQ(canvas->GetXPoint()->GetSymbolViewInfo(axis), 1);
  EXPECT_EQ(axis.request.bongjugi_kind, 1);
  EXPECT_EQ(axis.request.bongjugi, 300);
}

TEST_F(CanvasDataTest, GivenInputsMatchFormulaInputsByName) {
  FormulaInput length{"Length", "10"}, price{"Price", "Close"}, unnamed{"", "1"};
  CPtrArray formula;
  formula.Add(&length);
  formula.Add(&price);
  formula.Add(&unnamed);
  // Names are compared without regard to case, in the order given. Length is first matched by
  // LENGTH with 20 and then by length with 30, and a match takes over the spelling as well as the
  // value. Other has no counterpart, and an empty name matches nothing, not even the formula's own
  // unnamed input.
  FormulaInput first{"LENGTH", "20"}, second{"length", "30"}, stray{"Other", "5"}, empty{"", "9"};
  CPtrArray given;
  given.Add(&first);
  given.Add(&second);
  given.Add(&stray);
  given.Add(&empty);
  CCanvas::MergeFormulaInputs(&formula, &given);
  EXPECT_EQ(length.name, "length");
  EXPECT_EQ(length.value, "30") << "the last match wins";
  EXPECT_EQ(price.value, "Close");
  EXPECT_EQ(unnamed.value, "1");
  // A null list on either side leaves the formula's inputs as they are.
  CCanvas::MergeFormulaInputs(&formula, nullptr);
  CCanvas::MergeFormulaInputs(nullptr, &given);
  EXPECT_EQ(length.value, "30");
}

// The six price-only kinds build their own bars from the minute bars, so what is drawn has fewer
// rules in common with time: the number of derived bars depends on the price moves, not on the 600
// bars requested. Each kind is loaded in a new frame.
TEST_F(CanvasDataTest, PriceOnlyKindsLoadAndDrawTheirDerivedBars) {
  struct {
    int kind;
    const char* picture;
  } cases[] = {{1, "three_line_break.png"}, {2, "point_and_figure.png"}, {3, "swing.png"}, {4, "kagi.png"},
               {5, "renko.png"}, {6, "turn_line.png"}};
  for (const auto& c : cases) {
    frame_ = MakeFrame(CHARTMODE_REALTIME);
    ASSERT_NE(frame_, nullptr);
    frame_->recording = false;
    CCanvas* canvas = frame_->CreateCanvas(1, 0);
    ASSERT_NE(canvas, nullptr);
    // The kind, the period and the line settings are all written before the code is changed,
    // because the series is built from this record.
    CHART_PROPERTY* property = canvas->GetChartPropertyP();
    property->request.chartkind = c.kind;
    property->request.bongjugi_kind = 1;
    property->request.bongjugi = 60;
    property->request.bongcount = 600;
    property->display.line.lineweight = 0;
    property->display.line.upcolor = 0x0202DF;
    property->display.line.downcolor = 0xCE0000;
    ASSERT_TRUE(canvas->ChangeMainCode("cu2701"));
    for (int i = 0; i < 10 && !host_.pending.empty(); ++i) host_.Deliver();
    CStock* main = canvas->GetMainStock();
    ASSERT_NE(main, nullptr) << c.kind;
    // The cast tells the two families of charts apart: a candle chart would give null here.
    auto* chart = dynamic_cast<CPriceChart*>(main->GetPriceChart());
    ASSERT_NE(chart, nullptr) << c.kind;
    // The engine sizes the box to the price range (a nice step of it).
    EXPECT_GT(double{main->GetChartProperty().display.line.value}, 0);
    EXPECT_GE(chart->GetRecordCount(), 3) << c.kind;
    EXPECT_GE(canvas->GetXPoint()->GetDataCount(), chart->GetRecordCount()) << "the axis holds the derived bars";
    canvas->RedrawAll();
    const std::string dir = std::string(SCREENSHOT_DIR) + "/price-only";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(platform::test::CaptureWindowToPng(frame_->GetActiveView()->GetSafeHwnd(), dir + "/" + c.picture));
  }
}

// A price-only main chart on the canvas: a tool pressed onto a derived bar takes that bar,
// and bars that arrive reach the derived chart and the canvas's axis.
TEST_F(CanvasDataTest, PriceOnlyChartsTakeToolsAndArrivingBars) {
  CCanvas* canvas = NewCanvas();
  ASSERT_NE(canvas, nullptr);
  CHART_PROPERTY* property = canvas->GetChartPropertyP();
  property->request.chartkind = 5;
  property->request.bongjugi_kind = 1;
  property->request.bongjugi = 60;
  property->request.bongcount = 600;
  ASSERT_TRUE(canvas->ChangeMainCode("cu2701"));
  for (int i = 0; i < 10 && !host_.pending.empty(); ++i) host_.Deliver();
  CStock* main = canvas->GetMainStock();
  ASSERT_NE(main, nullptr);
  auto* chart = dynamic_cast<CPriceChart*>(main->GetPriceChart());
  ASSERT_NE(chart, nullptr);
  canvas->RedrawAll();
  // Saved before the new bar arrives; both the last brick's price and the expected growth are
  // measured from it.
  const int records = chart->GetRecordCount();
  ASSERT_GE(records, 3);
  CXPoint* x = canvas->GetXPoint();
  int positions = 0;
  const XPOINT_POSITION* list = x->GetPositionList(positions);
  ASSERT_GE(positions, 2);
  EXPECT_EQ(list[0].stamp, chart->GetRecord(0)->stamp) << "the view shows every derived bar";

  canvas->SetToolKind(TOOL_KIND_TREND_LINE);
  CSubCanvas* pane = canvas->GetSubCanvasAt(0);
  const CRect rc = pane->GetChartRect();
  // The search starts at the second position and stops at the last one at the latest, so the index
  // stays inside the list even when the stamp is not found. The earlier check for two positions
  // makes the start valid.
  int at = 1;
  while (at < positions - 1 && list[at].stamp != chart->GetRecord(1)->stamp) ++at;
  // The press is given in pane coordinates, at the column of the second derived bar and half way
  // up the chart. The column decides which stamp the tool takes, and that stamp must be the
  // derived bar's own.
  auto* tool = dynamic_cast<CToolObject*>(canvas->PlaceToolAtPoint(0, list[at].x, rc.CenterPoint().y, nullptr));
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(main->HasDrawingTool(tool), 1);
  TOOL_POINT points[3];
  ASSERT_GE(tooltests::EndPointsOf(tool, points), 1);
  EXPECT_EQ(points[0].stamp, chart->GetRecord(1)->stamp);
  canvas->SetToolKind(0);

  // A bar far above the last brick: new bricks, and the axis holds them.
  CDataObjectArray* bars = main->GetStockDynamicList();
  // The new bar starts as a copy of the last one, and its keys then move on by 60 seconds, one bar
  // of this period. The right side is worked out first, from the old firstKey, and all three keys
  // get the same new stamp.
  DATA_OBJECT next = bars->GetAt(bars->GetSize() - 1);
  const double brick = main->GetChartProperty().display.line.value;
  next.firstKey = next.secondKey = next.alignKey = legacykit::GetNextDtimeBySec(next.firstKey, 60);
  // Three and a half bricks above the top of the last one. With bricks of 10 and a top at 1000 the
  // close is 1035, which completes 1010, 1020 and 1030. The spare half keeps rounding from costing
  // the third brick.
  next.close = next.high = chart->GetRecord(records - 1)->high + 3.5 * brick;
  CDataObjectArray added;
  added.Add(next);
  // Two steps are needed: the first adds the bar to the series, the second carries it on to the
  // derived chart and the axis.
  ASSERT_EQ(main->AppendStockData(&added, 0), 1);
  int appended = 0, removed = 0;
  main->SetUpdateNoFormulaData(appended, removed);
  EXPECT_GE(chart->GetRecordCount(), records + 3);
  EXPECT_EQ(chart->GetBarCount(), chart->GetRecordCount());
  EXPECT_EQ(x->FindIndex(chart->GetRecord(chart->GetRecordCount() - 1)->stamp), x->FindIndex(x->GetLastRealDateTime()));
  canvas->RedrawAll();
}

TEST_F(CanvasDataTest, SameNamedPriceChartsAreNumberedApart) {
  // The result is the lowest number from 1 up that is not in the list. Zero means unnumbered and
  // does not count: for 0, 2, 0 the answer is 1, and for 1, 2, 0 it is 3.
  EXPECT_EQ(CCanvas::NextFreeNumber({}), 1);
  EXPECT_EQ(CCanvas::NextFreeNumber({0, 2, 0}), 1);
  EXPECT_EQ(CCanvas::NextFreeNumber({1, 2, 0}), 3);
  CCanvas* canvas = Load("cu2701", 4, 1, 60);
  ASSERT_NE(canvas, nullptr);
  CStock* main = canvas->GetMainStock();
  ASSERT_NE(main, nullptr);
  // A second series of the same symbol.
  CHART_PROPERTY property = main->GetChartProperty();
  // The second series gets an array of its own, copied from the main one, so the two do not share
  // bars.
  auto* bars = new CDataObjectArray;
  bars->Copy(*main->GetStockDynamicList());
  CStock* second = canvas->AddStock(bars, nullptr, nullptr, property);
  ASSERT_NE(second, nullptr);
  second->SetPriceChart(second->NewPriceChart());
  canvas->RenumberPriceChartsByName(main->GetPriceChart()->GetName());
  EXPECT_EQ(main->GetPriceChart()->GetObjectNumber(), 1);
  EXPECT_EQ(second->GetPriceChart()->GetObjectNumber(), 2);

  // Formula objects of one name and kind are numbered apart over every series; another kind
  // of the same name is not counted, and a lone one carries no number.
  auto* first = new charttests::TestFormula(FORMULA_OBJECT_INDICATOR, "MA", "ma.qid");
  auto* again = new charttests::TestFormula(FORMULA_OBJECT_INDICATOR, "ma", "ma.qid");
  auto* elsewhere = new charttests::TestFormula(FORMULA_OBJECT_INDICATOR, "MA", "ma.qid");
  auto* showMe = new charttests::TestFormula(FORMULA_OBJECT_SHOWME, "MA", "ma.qsm");
  main->AddFormulaList(first);
  main->AddFormulaList(again);
  second->AddFormulaList(elsewhere);
  main->AddFormulaList(showMe);
  // The number 2 is set beforehand to show that numbers already given survive. The first object
  // then takes 1 and the one in the second series 3. The name "ma" counts as "MA", so case does
  // not separate them.
  again->SetObjectNumber(2);
  canvas->UpdateSystemObjectsByName("MA", FORMULA_OBJECT_INDICATOR);
  EXPECT_EQ(first->GetObjectNumber(), 1);
  EXPECT_EQ(again->GetObjectNumber(), 2) << "a number is kept";
  EXPECT_EQ(elsewhere->GetObjectNumber(), 3);
  canvas->UpdateSystemObjectsByName("MA", FORMULA_OBJECT_SHOWME);
  EXPECT_EQ(showMe->GetObjectNumber(), 0);

  // Removing the second series leaves one chart of that name, which then loses its number. The
  // second call passes a pointer that is no longer in the list, and is answered with 0.
  EXPECT_EQ(canvas->RemoveStock(second), 1);
  EXPECT_EQ(main->GetPriceChart()->GetObjectNumber(), 0);
  EXPECT_EQ(canvas->RemoveStock(second), 0);
}

// A canvas whose settings dialogs answer as the test says.
class SettingsCanvas : public CCanvas {
 public:
  // The counters show which of the two dialogs was asked for. An answer of 1 stands for confirming
  // the settings and 0 for cancelling them.
  int settingsAsked = 0, newChartAsked = 0, answer = 1;
  int RunChartSettingsForCode(const CString&, CHART_PROPERTY*) override {
    ++settingsAsked;
    return answer;
  }
  int RunNewChartSettings(const CString&, CHART_PROPERTY*) override {
    ++newChartAsked;
    return answer;
  }
};

// The frame makes its canvases through this hook, so CreateCanvas returns the test's own class.
// The static_cast in the test depends on it.
class SettingsFrame : public charttests::TestFrame {
 protected:
  CCanvas* NewCanvasObject() override { return new SettingsCanvas; }
};

TEST_F(CanvasDataTest, ApplyingACodeChecksItFirst) {
  auto* frame = MakeFrame<SettingsFrame>(CHARTMODE_REALTIME);
  ASSERT_NE(frame, nullptr);
  auto* canvas = static_cast<SettingsCanvas*>(frame->CreateCanvas(1, 0));
  ASSERT_NE(canvas, nullptr);
  // Until the settings are confirmed no request may go out, so this count is compared again after
  // the refusals and the cancel.
  const size_t requests = host_.requests.size();
  // A code the host does not know: nothing, and nothing said.
  EXPECT_EQ(canvas->ApplyMainCode(0, "nosuchcode"), 0);
  EXPECT_TRUE(Messages().empty());
  EXPECT_TRUE(host_.codeErrors.empty());
  // A code that cannot be a main chart.
  host_.notMainChart = 1;
  EXPECT_EQ(canvas->ApplyMainCode(0, "cu2701"), 0);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], "相关商品无法以主图表来使用.");
  EXPECT_EQ(host_.codeErrors, (std::vector<std::string>{"cu2701"}));
  host_.notMainChart = 0;
  // A code that asks for the settings first; cancelling them ends with the host told.
  host_.asksSettings = 1;
  canvas->answer = 0;
  EXPECT_EQ(canvas->ApplyMainCode(0, "cu2701"), 0);
  EXPECT_EQ(canvas->settingsAsked, 1);
  EXPECT_EQ(canvas->newChartAsked, 0);
  // Cancelling reports the code to the host just as the refusal before it did, which makes two
  // entries. The unknown code at the start added none.
  EXPECT_EQ(host_.codeErrors.size(), 2u);
  EXPECT_EQ(host_.requests.size(), requests);
  host_.asksSettings = 0;
  // The new chart's settings, confirmed: the request goes out.
  canvas->answer = 1;
  // SendMessage returns after the handler has run, so the pointer to the text in the last
  // parameter is good for the whole call and the result is the handler's own. This way in shows
  // the dialog for a new chart, not the one for a code.
  EXPECT_EQ(canvas->SendMessage(WM_CANVAS_CHANGE_CODE, 0, reinterpret_cast<LPARAM>("cu2701")), 1);
  EXPECT_EQ(canvas->newChartAsked, 1);
  for (int i = 0; i < 10 && !host_.pending.empty(); ++i) host_.Deliver();
  ASSERT_NE(canvas->GetMainStock(), nullptr);
  // The main series' own code again changes nothing.
  const size_t loaded = host_.requests.size();
  EXPECT_EQ(canvas->SendMessage(WM_CANVAS_CHANGE_CODE, 0, reinterpret_cast<LPARAM>("cu2701")), 0);
  EXPECT_EQ(host_.requests.size(), loaded);
}

// A canvas that counts its full paints.
class CountingCanvas : public CCanvas {
 public:
  int paints = 0;
  // Counts and then paints as usual. A repaint of the axes alone does not come through here, which
  // is how the test tells the two apart.
  int DrawAll(CDC* pDC) override {
    ++paints;
    return CCanvas::DrawAll(pDC);
  }
};

class CountingFrame : public charttests::TestFrame {
 protected:
  CCanvas* NewCanvasObject() override { return new CountingCanvas; }
};

TEST_F(CanvasDataTest, UpdatesOfTheNewestBarAtSmallSpacingsRepaintOnlyTheAxesNineTimesInTen) {
  auto* frame = MakeFrame<CountingFrame>(CHARTMODE_REALTIME);
  ASSERT_NE(frame, nullptr);
  auto* canvas = static_cast<CountingCanvas*>(frame->CreateCanvas(1, 0));
  ASSERT_NE(canvas, nullptr);
  canvas->GetChartPropertyP()->request.bongjugi_kind = 1;
  canvas->GetChartPropertyP()->request.bongjugi = 60;
  ASSERT_TRUE(canvas->ChangeMainCode("cu2701"));
  for (int i = 0; i < 10 && !host_.pending.empty(); ++i) host_.Deliver();
  ASSERT_NE(canvas->GetMainStock(), nullptr);
  canvas->GetCanvasProperty()->info.IsCurrent = 1;
  canvas->GetCanvasProperty()->info.CloseOpt = 0;
  // A spacing of 2.0 counts as small. The settings are made before the repaint, and the count is
  // taken after it, so that this paint is not included.
  canvas->GetCanvasProperty()->etc.BarSpace = 2.0;
  canvas->RedrawAll();
  const int before = canvas->paints;
  // The first argument is 1 for a change to the newest bar and 2 when bars were added; the second
  // forces a paint. Nine forced updates in a row leave the full count unchanged, and the tenth
  // paints everything.
  for (int i = 0; i < 9; ++i) canvas->SettingUpdateXPoint(1, 1);
  EXPECT_EQ(canvas->paints, before);
  canvas->SettingUpdateXPoint(1, 1);
  EXPECT_EQ(canvas->paints, before + 1);
  // Without the force flag nothing is painted at all.
  canvas->SettingUpdateXPoint(1, 0);
  EXPECT_EQ(canvas->paints, before + 1);
  // New bars always repaint.
  canvas->SettingUpdateXPoint(2, 0);
  EXPECT_EQ(canvas->paints, before + 2);
}

TEST_F(CanvasDataTest, EngineOverridesAndChartEvents) {
  // This canvas has no frame or window. The calls below work on its records alone.
  CCanvas canvas;
  // The main request's price range, where the engine writes it.
  auto range = [&canvas](double low, double high) {
    // The structure comes back by value but holds pointers, so writing through them reaches the
    // canvas's own range.
    const _BONG_DETAIL_DATA bong = canvas.GetMainBongData();
    *bong.lowest = low;
    *bong.highest = high;
  };
  // The box size goes with the main request's record.
  canvas.SetOtherChartPoint(2.5);
  EXPECT_DOUBLE_EQ(canvas.GetChartPropertyP()->request.pnfchartcan, 2.5);
  // A turn-line chart takes its ratio from the price range, at most 5.
  canvas.GetChartPropertyP()->request.chartkind = 6;
  range(100, 200);
  canvas.InitMainStockApply();
  // From 100 to 200 the ratio is held at the limit of 5. From 100 to 110 it comes to 2.5, below
  // the limit, and is taken as it is.
  EXPECT_DOUBLE_EQ(canvas.GetChartPropertyP()->display.line.value, 5.0);
  range(100, 110);
  canvas.InitMainStockApply();
  EXPECT_DOUBLE_EQ(canvas.GetChartPropertyP()->display.line.value, 2.5);
  // The other price-only kinds take the box size; a fixed scale becomes the view's.
  canvas.GetChartPropertyP()->request.chartkind = 2;
  canvas.GetChartPropertyP()->yaxis.yaxis_format = 0x12;
  canvas.InitMainStockApply();
  EXPECT_DOUBLE_EQ(canvas.GetChartPropertyP()->display.line.value, 2.5);
  // The low digit goes from 2 to 1, while the upper digit keeps its 1. Code that changes the scale
  // kind must leave the rest of the value alone.
  EXPECT_EQ(canvas.GetChartPropertyP()->yaxis.yaxis_format, 0x11);
  EXPECT_EQ(canvas.IsFixedAxis(), int32_t{canvas.GetCanvasProperty()->etc.UseFixAxis});
}

TEST_F(CanvasDataTest, PricePickModeAndTheDataErrors) {
  CCanvas* canvas = Load("cu2701", 4, 1, 60);
  ASSERT_NE(canvas, nullptr);
  // Returns 1 when the flag changes and 0 when it was already so. The mode switches the permanent
  // cross line on, and the event of kind 4 below switches it off again.
  EXPECT_EQ(canvas->SetPricePickMode(1), 1);
  EXPECT_EQ(int32_t{canvas->GetCanvasProperty()->etc.AlwaysCrossLine}, 1);
  EXPECT_EQ(canvas->SetPricePickMode(1), 0) << "the same flag again changes nothing";
  CCanvas::STOCK_DATA_EVENT off{4, {0, 0, 0}, nullptr};
  EXPECT_EQ(canvas->OnStockDataEvent(off), 1);
  EXPECT_EQ(int32_t{canvas->GetCanvasProperty()->etc.AlwaysCrossLine}, 0);
  // No data: the message, and the frame is told.
  MSG msg;
  // Earlier notifications may still be in the queue from the load. They are removed first, so that
  // the one found after the error can only come from it.
  while (::PeekMessage(&msg, frame_->GetSafeHwnd(), WM_CANVAS_FRAME_NOTIFY, WM_CANVAS_FRAME_NOTIFY, PM_REMOVE)) {
  }
  canvas->RcvDataError(1);
  EXPECT_EQ(Messages().back(), "没有相关数据.");
  EXPECT_TRUE(::PeekMessage(&msg, frame_->GetSafeHwnd(), WM_CANVAS_FRAME_NOTIFY, WM_CANVAS_FRAME_NOTIFY, PM_REMOVE));
  // The newest real stamp of the axis, with its period.
  int period = -1;
  EXPECT_EQ(canvas->GetXAxisLastTime(period), canvas->GetXPoint()->GetLastRealDateTime());
  EXPECT_EQ(period, 1);
}

// The kind numbers are not in order of fineness: seconds are 5 and minutes 1, yet seconds are the
// finer, and weeks, 3, are finer than months, 2. The period is compared when both kinds are
// intraday and equal, as 60 against 300.
TEST(CanvasMerge, TheFinestPeriodWins) {
  // Everything except kind and period is zero, so the outcome rests on these two.
  auto record = [](int kind, int period) {
    CHART_PROPERTY p{};
    p.request.bongjugi_kind = kind;
    p.request.bongjugi = period;
    return p;
  };
  EXPECT_TRUE(CCanvas::IsFinerPeriod(record(1, 300), record(4, 1)));   // 5 minutes over days
  EXPECT_FALSE(CCanvas::IsFinerPeriod(record(4, 1), record(1, 300)));
  EXPECT_TRUE(CCanvas::IsFinerPeriod(record(1, 60), record(1, 300)));   // 1 minute over 5
  EXPECT_FALSE(CCanvas::IsFinerPeriod(record(4, 1), record(4, 2)));     // equal date kinds keep the first
  EXPECT_TRUE(CCanvas::IsFinerPeriod(record(0, 1), record(5, 1)));      // ticks over seconds
  EXPECT_TRUE(CCanvas::IsFinerPeriod(record(5, 10), record(1, 60)));
  EXPECT_TRUE(CCanvas::IsFinerPeriod(record(3, 1), record(2, 1)));      // weeks over months
}

}  // namespace canvas_data_test
