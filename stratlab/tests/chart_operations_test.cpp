// The chart operations the frame takes part in: formulas and references kept for a host-driven
// chart's first canvas, host data routed to a canvas, the request period and bar states; point
// tracking across frames, the report windows and the formula registry of the process.
#include <gtest/gtest.h>

#include <cstring>

#include "chart_fixture.h"
#include "stratlab/canvas/chart_property_sheet.h"
#include "formulaui/manager.h"
#include "stratlab/graphs/simoptcalcthread.h"
#include "stratlab/reports/systemperformancewnd.h"
#include "stratlab/shell/formularegistry.h"

namespace charttests {
namespace {

// A canvas that records the host data and tracked points it is given.
class OperationCanvas : public RecordingCanvas {
 public:
  std::vector<int> dataKinds;
  struct Point {
    int kind;
    LONGLONG time;
  };
  // Points in order of arrival. The price is dropped, so the tests can check kind and time but not
  // where a point was drawn.
  std::vector<Point> points;
  std::vector<std::pair<UINT, WPARAM>> messages;  // strategy actions and order-right notices
  // Reads the kind and returns 1 without calling the base, so the payload is never interpreted.
  // That lets a test route a 44-byte stub as if it were a full host answer.
  int TakeChartData(void* pData, int) override {
    dataKinds.push_back(static_cast<REQUEST_RECORD*>(pData)->kind);
    return 1;
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // The recorded messages end here with 0, so a strategy action is noted but not carried out.
    // Both ends of 6025 to 6033 are included; any other message takes the normal path.
    if (message == 1533 || (message >= 6025 && message <= 6033)) {
      messages.emplace_back(message, wParam);
      return 0;
    }
    return RecordingCanvas::WindowProc(message, wParam, lParam);
  }
  void ShowTrackedPoint(int nKind, LONGLONG llTime, double dPrice) override {
    points.push_back({nKind, llTime});
    // Calls CCanvas itself after recording, so the canvas still keeps its tracked point. The
    // tracking test needs that state when it reads GetTrackedPointTime after tracking has ended.
    CCanvas::ShowTrackedPoint(nKind, llTime, dPrice);
  }
};

class OperationFrame : public TestFrame {
 public:
  // The cast is unchecked. It holds because NewCanvasObject below makes OperationCanvas objects
  // for this frame; a frame class without that override must not be used through Op.
  OperationCanvas* Op(int i) { return static_cast<OperationCanvas*>(Canvas(i)); }

 protected:
  CCanvas* NewCanvasObject() override { return new OperationCanvas; }
};

class ChartOperationTest : public ChartTest {
 protected:
  OperationFrame* Make(int nMode) { return MakeFrame<OperationFrame>(nMode, CRect(0, 0, 900, 600)); }
};

TEST_F(ChartOperationTest, HostDrivenChartsKeepFormulasForTheirFirstCanvasAndRefuseTheRest) {
  OperationFrame* window = Make(CHARTMODE_REALTIME);
  OperationFrame* host = Make(CHARTMODE_HOST);
  OperationFrame* simple = Make(CHARTMODE_HOST_SIMPLE);
  ASSERT_TRUE(window && host && simple);

  // One row per call, run from top to bottom on shared frames, so the order matters: "ma" is
  // refused only because the row above stored "MA", and "Channel" only because "Breakout" is
  // already there. The member pointer works for all five setters because they share one signature.
  struct Step {
    const char* what;
    OperationFrame* frame;
    int (CStratlabChart::*op)(LPCSTR, int, int);
    const char* name;
    // Host restriction in force during the step. In these rows 0x4 refuses the PaintBar and 0x1
    // refuses the indicator, while the same PaintBar passes under 0x1.
    unsigned ability;
    // -1 is a refusal. A stored formula gives 0, while a stored reference gives the number of
    // references held so far: 1 for IF2701, then 2 for IF2702.
    int result;
  } steps[] = {
      {"indicator in mode 0", window, &CStratlabChart::SetIndicator, "MA", 0, -1},
      {"reference in mode 0", window, &CStratlabChart::SetRefCode, "IF2701", 0, -1},
      {"indicator", host, &CStratlabChart::SetIndicator, "MA", 0, 0},
      {"same indicator in another case", host, &CStratlabChart::SetIndicator, "ma", 0, -1},
      {"same name as ShowMe", host, &CStratlabChart::SetShowMe, "MA", 0, 0},
      {"strategy", host, &CStratlabChart::SetSystem, "Breakout", 0, 0},
      {"second strategy", host, &CStratlabChart::SetSystem, "Channel", 0, -1},
      {"PaintBar forbidden by the host", host, &CStratlabChart::SetPaintBar, "Colour", 0x4, -1},
      {"PaintBar", host, &CStratlabChart::SetPaintBar, "Colour", 0x1, 0},
      {"indicator forbidden by the host", host, &CStratlabChart::SetIndicator, "RSI", 0x1, -1},
      {"first reference", host, &CStratlabChart::SetRefCode, "IF2701", 0, 1},
      {"second reference", host, &CStratlabChart::SetRefCode, "IF2702", 0, 2},
      {"indicator in mode 3", simple, &CStratlabChart::SetIndicator, "MA", 0, -1},
      {"strategy in mode 3", simple, &CStratlabChart::SetSystem, "Breakout", 0, -1},
      {"reference in mode 3", simple, &CStratlabChart::SetRefCode, "IF2701", 0, 1},
  };
  for (const Step& s : steps) {
    // Set anew for each step, so a restriction from one row cannot leak into the next. The last
    // row uses 0, which leaves the calls after the loop unrestricted.
    host_.limitAbility = s.ability;
    EXPECT_EQ((s.frame->*s.op)(s.name, 0, 0), s.result) << s.what;
  }
  EXPECT_EQ(window->GetPendingFormulaCount() + window->GetPendingRefCount(), 0) << "refusals store nothing";
  // The four are the MA indicator, the MA ShowMe, the Breakout strategy and the Colour PaintBar. A
  // name is therefore compared within its formula kind, not across kinds.
  EXPECT_EQ(host->GetPendingFormulaCount(), 4);
  EXPECT_EQ(host->GetPendingRefCount(), 2);
  EXPECT_EQ(simple->GetPendingFormulaCount(), 0);

  // A reference on a merged value axis takes format 3; one beyond the list has no record.
  EXPECT_EQ(host->SetRefCode("IF2703", 1, 1), 3);
  // Pending references are indexed from 0, so the third one, IF2703, is record 2 and index 3 is
  // already past the end. The assertion stops the test before a null record is dereferenced below.
  ASSERT_NE(host->GetPendingRefProperty(2), nullptr);
  EXPECT_EQ(host->GetPendingRefProperty(2)->yaxis.yaxis_format, 3);
  EXPECT_EQ(host->GetPendingRefProperty(3), nullptr);

  // Once a canvas exists formulas are refused, and references go to the canvas.
  host->CreateCanvas(1, 0);
  EXPECT_EQ(host->SetIndicator("KDJ", 0, 0), -1);
  EXPECT_EQ(host->SetRefCode("IF2704", 0, 0), -1) << "the canvas adds no reference series yet";
  // Still the three stored before the canvas existed: the refused IF2704 was not put back on the
  // pending list.
  EXPECT_EQ(host->GetPendingRefCount(), 3);
}

TEST_F(ChartOperationTest, RequestRecordsOfAHostDrivenChartWaitForItsFirstCanvas) {
  OperationFrame* window = Make(CHARTMODE_REALTIME);
  OperationFrame* frame = Make(CHARTMODE_HOST);
  ASSERT_TRUE(window && frame);
  CHART_INFO info{};
  // The values lie outside what the chart keeps, so reading them back shows each adjustment: 9000
  // bars become 5000, kind 4 becomes 4 % 3 = 1, and 30000 minutes become 24000.
  info.barCount = 9000;
  info.chartKind = 4;   // stored modulo 3
  info.periodKind = 1;
  info.period = 30000;  // beyond the minute limit
  info.startDate = 20260101;
  EXPECT_EQ(window->SetDataInfo(0, info), 0) << "window modes take no records";

  ASSERT_EQ(frame->SetDataInfo(0, info), 1);
  CHART_INFO back{};
  frame->GetDataInfo(0, back);
  EXPECT_EQ(back.barCount, 5000);
  EXPECT_EQ(back.chartKind, 1);
  EXPECT_EQ(back.period, 24000);
  EXPECT_EQ(back.startDayKind, 1);
  EXPECT_EQ(back.startDate, 0) << "host charts request by count";

  // Index n is the n-th pending reference; one beyond the list takes nothing.
  frame->SetRefCode("IF2701", 0, 0);
  frame->SetRefCode("IF2702", 0, 0);
  info.barCount = 120;
  // The two indexes differ by one. For SetDataInfo 0 is the main series and 2 the second
  // reference, which GetPendingRefProperty numbers 1. The check on reference 0 catches an
  // off-by-one that would write to its neighbour.
  EXPECT_EQ(frame->SetDataInfo(2, info), 1);
  EXPECT_EQ(frame->GetPendingRefProperty(1)->request.bongcount, 120);
  EXPECT_NE(frame->GetPendingRefProperty(0)->request.bongcount, 120);
  EXPECT_EQ(frame->SetDataInfo(3, info), 0);

  // With a canvas the main series takes it.
  CCanvas* canvas = frame->CreateCanvas(1, 0);
  // A different count from the 120 used above, so a value left over from the pending records
  // cannot satisfy the checks on the canvas.
  info.barCount = 250;
  EXPECT_EQ(frame->SetDataInfo(0, info), 1);
  EXPECT_EQ(canvas->GetChartPropertyP()->request.bongcount, 250);
  frame->GetDataInfo(5, back);
  EXPECT_EQ(back.barCount, 250) << "an index without a series reads the main one";
}

TEST_F(ChartOperationTest, ACodeGoesToTheActiveViewOrToEveryViewWithApplyToAll) {
  OperationFrame* frame = Make(CHARTMODE_REALTIME);
  ASSERT_NE(frame, nullptr);
  // An unknown code is refused at once with 0 and leaves the view empty. A known one returns 1,
  // and its canvas is checked only after the host has delivered.
  EXPECT_EQ(frame->SetCodeInfo("nosuchcode", 0, 1), 0) << "the host has no record of it";
  EXPECT_EQ(frame->GetCanvasCount(), 0);
  ASSERT_EQ(frame->SetCodeInfo("cu2701", 0, 1), 1);
  EXPECT_EQ(frame->GetNoRequest(), 1);
  host_.Deliver();
  ASSERT_EQ(frame->GetCanvasCount(), 1) << "the empty view gets a canvas";
  EXPECT_EQ(frame->Canvas(0)->GetMainFullCode(), "cu2701");

  // With apply-to-all both views take it: the first view's new canvas and the second's own.
  OperationFrame* pair = Make(CHARTMODE_REALTIME);
  pair->AddCanvasView();
  // The added view brings its own canvas while the frame's first view is still empty, so one
  // canvas is expected for two views. The code sent next has to fill the first view and replace
  // the content of the second.
  ASSERT_EQ(pair->GetCanvasCount(), 1);
  ASSERT_TRUE(Command(pair, 33040));
  ASSERT_EQ(pair->SetCodeInfo("IF2701", 0, 0), 1);
  // Delivering one answer can lead to another request, so the loop runs until nothing is pending.
  // The limit of five rounds turns an endless chain into a failed assertion instead of a hang.
  for (int i = 0; i < 5 && !host_.pending.empty(); ++i) host_.Deliver();
  ASSERT_EQ(pair->GetCanvasCount(), 2);
  EXPECT_EQ(pair->Canvas(0)->GetMainFullCode(), "IF2701");
  EXPECT_EQ(pair->Canvas(1)->GetMainFullCode(), "IF2701");
}

TEST_F(ChartOperationTest, LinkedCanvasesFollowAMainCodeAndTheHostSplitsCodesOverTheViews) {
  OperationFrame* frame = Make(CHARTMODE_REALTIME);
  frame->AddCanvasView();
  frame->AddCanvasView();
  ASSERT_EQ(frame->SetCodeInfo("cu2701", 0, 0), 1);
  // Command 33040 is a toggle. This first use switches the mode on, so the second SetCodeInfo
  // reaches all three views; the same command further down switches it off again.
  ASSERT_TRUE(Command(frame, 33040));
  ASSERT_EQ(frame->SetCodeInfo("cu2701", 0, 0), 1);
  for (int i = 0; i < 10 && !host_.pending.empty(); ++i) host_.Deliver();
  ASSERT_EQ(frame->GetCanvasCount(), 3);

  // Only canvases of chart kind 0 with a period follow; the source is left alone.
  frame->Canvas(1)->GetChartPropertyP()->request.chartkind = 3;
  // Canvas 2 gets a period and keeps its chart kind, so it qualifies to follow. Canvas 1 was given
  // kind 3 above and must not, which puts one canvas on each side of the rule.
  frame->Canvas(2)->GetChartPropertyP()->request.bongjugi = 60;
  frame->Canvas(0)->GetChartPropertyP()->request.bongjugi = 60;
  CODE_INFO code{};
  ASSERT_EQ(host_.TivGetCodeInfo("IF2701", &code), 1);
  // The change is announced directly, without setting the new code on canvas 0. That canvas
  // keeping cu2701 therefore shows that the announcement skips its own source.
  frame->OnMainCodeChanged(frame->Canvas(0), code);
  EXPECT_EQ(frame->Canvas(0)->GetMainFullCode(), "cu2701");
  EXPECT_EQ(frame->Canvas(1)->GetMainFullCode(), "cu2701") << "not a candle chart";
  EXPECT_EQ(frame->Canvas(2)->GetMainFullCode(), "IF2701");
  ASSERT_TRUE(Command(frame, 33040));  // link mode off: nothing follows
  ASSERT_EQ(host_.TivGetCodeInfo("m2705", &code), 1);
  frame->OnMainCodeChanged(frame->Canvas(0), code);
  EXPECT_EQ(frame->Canvas(2)->GetMainFullCode(), "IF2701");

  // Split codes: a reply shorter than one code changes nothing; otherwise the views in order.
  host_.screenText = "m2705";
  // The reply holds 5 characters and one code takes a field of 40, so nothing can be split off.
  // The host was still asked, with the frame's 3 views as the pane count.
  EXPECT_EQ(frame->ApplySplitCodes("cu2701"), 0);
  EXPECT_EQ(host_.screenPanes, 3);
  // Pads a code with blanks to its 40-character field. Two such fields make an 80-character reply:
  // enough for the first two views, with nothing left for the third.
  auto padded = [](const char* c) { return (std::string(c) + std::string(40, ' ')).substr(0, 40); };
  host_.screenText = padded("m2705") + padded("IF2703");
  EXPECT_EQ(frame->ApplySplitCodes("cu2701"), 1);
  for (int i = 0; i < 10 && !host_.pending.empty(); ++i) host_.Deliver();
  CPtrList views;
  frame->GetSplitter()->CollectViews(views);
  std::vector<CString> codes;
  for (POSITION pos = views.GetHeadPosition(); pos;) {
    CCanvas* canvas = static_cast<CCanvasViewWnd*>(views.GetNext(pos))->GetCanvas();
    // A view without a canvas adds an empty code instead of being skipped, so position n in the
    // list stays the n-th view.
    codes.push_back(canvas ? canvas->GetMainFullCode() : CString());
  }
  ASSERT_EQ(codes.size(), 3u);
  EXPECT_EQ(codes[0], "m2705");
  EXPECT_EQ(codes[1], "IF2703");
  EXPECT_NE(codes[2], "m2705") << "the third view had no code in the reply";
}

TEST_F(ChartOperationTest, HostDataGoesToTheCanvasWhoseSignalRequestMatches) {
  OperationFrame* frame = Make(CHARTMODE_HOST);
  ASSERT_NE(frame, nullptr);
  frame->AddCanvasView();
  frame->AddCanvasView();
  ASSERT_EQ(frame->GetCanvasCount(), 2);
  OperationCanvas* first = frame->Op(0);
  OperationCanvas* second = frame->Op(1);
  // The active canvas has to be the one that does not match the first answer. If it were the first
  // canvas, routing by code and falling back to the active canvas would look the same.
  ASSERT_EQ(frame->GetActiveCanvas(), second);

  // Both ask for signal systems, the first of another code, the second not yet requested.
  for (auto [canvas, code, requested] : {std::tuple{first, "cu2701", 1}, std::tuple{second, "IF2701", 0}}) {
    // The pointer leads to the canvas's own request, so these assignments change what the frame
    // compares with the answer.
    TIV_SIGNAL_REQINFO* request = canvas->GetTivSignalReqInfo();
    request->kind = 4;
    request->requested = requested;
    std::strncpy(request->code, code, sizeof request->code - 1);
  }
  // Laid out as a 4-byte number followed by a 40-byte code field. The buffer starts zeroed, so the
  // six characters copied to offset 4 are terminated.
  char answer[44] = {};
  const int32_t codeGiven = 3;
  std::memcpy(answer, &codeGiven, 4);
  std::memcpy(answer + 4, "cu2701", 6);
  // No target window is named, which leaves the code in the answer as the only hint. The record
  // points at the buffer, so overwriting the code below changes what the second SetData call sees.
  REQUEST_RECORD record{nullptr, REQKIND_SIGNAL_SYSTEM, answer};
  frame->SetData(&record, sizeof record);
  EXPECT_EQ(first->dataKinds, std::vector<int>({90})) << "the matching request, not the active canvas";

  std::memcpy(answer + 4, "IF2701", 6);  // matches the second, which did not request it
  frame->SetData(&record, sizeof record);
  EXPECT_EQ(second->dataKinds, std::vector<int>({90})) << "no match: the active canvas";

  // The answer still carries IF2701, yet the first canvas receives it: bars go by window handle
  // and the code is not consulted.
  REQUEST_RECORD bars{first->GetSafeHwnd(), REQKIND_BARS, answer};
  frame->SetData(&bars, sizeof bars);
  EXPECT_EQ(first->dataKinds, std::vector<int>({90, 9})) << "other kinds: the target canvas";
}

TEST_F(ChartOperationTest, RequestPeriodAndToggleStates) {
  OperationFrame* frame = Make(CHARTMODE_REALTIME);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetToggleItemState(0), 0) << "the short-cut bar is shown after creation";
  EXPECT_EQ(frame->GetToggleItemState(1), 0);
  EXPECT_EQ(frame->GetToggleItemState(2), 0);
  frame->SendMessage(WM_COMMAND, 8258, 0);
  // 1 stands for hidden, since the bar was visible at 0 and command 8258 toggled it.
  EXPECT_EQ(frame->GetToggleItemState(0), 1);

  // -7 is a value the call would not produce here. Four of them sum to -28, so the single check
  // below notices if any one was written.
  int kind = -7, count = -7, start = -7, end = -7;
  frame->GetRequestPeriod(&kind, &count, &start, &end);
  EXPECT_EQ(kind + count + start + end, -28) << "without a canvas nothing is written";

  CCanvas* canvas = frame->CreateCanvas(1, 0);
  frame->recording = false;
  CHART_PROPERTY property;
  ResetChartProperty(property);
  // The defaults are filled in before the test's own values. In the other order the reset would
  // wipe the count and the two dates.
  CChartPropertySheet::ReadProperty(property, -1);
  // Kind 1 asks by bar count. The dates are set as well, so the later checks show that the half
  // not selected is reported as 0 and not as stored.
  property.request.startdaykind = 1;
  property.request.bongcount = 120;
  property.request.StartDate = 20260101;
  property.request.EndDate = 20261231;
  ASSERT_TRUE(canvas->RequestChartData("cu2701", &property));
  host_.Deliver();
  ASSERT_NE(canvas->GetMainStockObject(), nullptr);
  frame->GetRequestPeriod(&kind, &count, &start, &end);
  EXPECT_EQ(kind, 1);
  EXPECT_EQ(count, 120);
  int periodKind = -7, period = -7;
  frame->GetCurrentPeriod(periodKind, period);
  EXPECT_EQ(periodKind, property.request.bongjugi_kind);
  EXPECT_EQ(period, property.request.bongjugi);
  EXPECT_EQ(frame->GetStockCnt(), 1);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 0);

  // Only the kind changes, and the same stored request now answers the other way round: the count
  // reads 0 and both dates appear.
  canvas->GetChartPropertyP()->request.startdaykind = 0;
  frame->GetRequestPeriod(&kind, &count, &start, &end);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(start, 20260101);
  EXPECT_EQ(end, 20261231);
}

TEST_F(ChartOperationTest, WaitStatesStrategyActionsAndTheOrderRightReachTheCanvases) {
  OperationFrame* frame = Make(CHARTMODE_REALTIME);
  OperationFrame* other = Make(CHARTMODE_SYNTHETIC);
  ASSERT_TRUE(frame && other);
  EXPECT_EQ(frame->GetResponseWaitMode(), 0);
  EXPECT_EQ(frame->GetMarketKind(), 1) << "without a canvas";
  OperationCanvas* canvas = static_cast<OperationCanvas*>(frame->CreateCanvas(1, 0));
  OperationCanvas* elsewhere = static_cast<OperationCanvas*>(other->CreateCanvas(1, 0));
  ASSERT_TRUE(canvas && elsewhere);
  // A local object, so the canvas must let go of it before the test returns.
  // SetOptimizeWorker(nullptr) below does that; without it the canvas would keep a dangling
  // pointer into the fixture's clean-up.
  CSimOptCalcThread idleWorker;  // attached, never started
  canvas->SetOptimizeWorker(&idleWorker);
  EXPECT_EQ(frame->GetResponseWaitMode(), 2);
  canvas->SetPendingRequests(1);
  EXPECT_EQ(frame->GetResponseWaitMode(), 1) << "waiting for data comes first";
  canvas->SetOptimizeWorker(nullptr);

  // Kinds 0 to 3 map to 6025, 6026, 6032 and 6033. Kind 4 adds no message, so the list of four
  // also covers a kind out of range.
  for (int kind : {0, 1, 2, 3, 4}) frame->SetSystemAction(kind, canvas->GetSafeHwnd());
  EXPECT_EQ(canvas->messages, (std::vector<std::pair<UINT, WPARAM>>{{6025, 0}, {6026, 0}, {6032, 0}, {6033, 0}}));
  canvas->messages.clear();
  host_.limitAbility = 0x800000;
  frame->SetSystemAction(0, canvas->GetSafeHwnd());
  EXPECT_TRUE(canvas->messages.empty()) << "an embedded chart has no system actions";

  // Only a change of the order-right byte between '1' and another value is told, to every frame.
  TIV_USERINFO user{};
  // Starts from a known right of '0', because the user record belongs to the process and an
  // earlier test may have left another value. Whatever this first call announces is cleared before
  // the counted changes.
  std::memcpy(user.flags, "0000", 4);
  user.flags[4] = '0';
  CStratlabChart::SetModifyUserInfo(user);
  canvas->messages.clear();
  elsewhere->messages.clear();
  user.flags[4] = '1';
  CStratlabChart::SetModifyUserInfo(user);
  // The right stays '1' here and only another field changes, so no message is expected. The record
  // is stored all the same, as the read-back at the end shows.
  user.serverDate = 20261216;
  CStratlabChart::SetModifyUserInfo(user);
  user.flags[4] = '2';
  CStratlabChart::SetModifyUserInfo(user);
  // Three calls give two notices: '0' to '1' tells 1, the unchanged right tells nothing, and '1'
  // to '2' tells 0 because any value but '1' counts as no right.
  const std::vector<std::pair<UINT, WPARAM>> told{{1533, 1}, {1533, 0}};
  EXPECT_EQ(canvas->messages, told);
  EXPECT_EQ(elsewhere->messages, told);
  TIV_USERINFO back{};
  CStratlabChart::GetTivUserInfo(back);
  EXPECT_EQ(back.serverDate, 20261216);
}

TEST_F(ChartOperationTest, PointTrackingReachesOtherFramesByModeAndEndsWithAnyDrawingTool) {
  OperationFrame* a = Make(CHARTMODE_REALTIME);
  OperationFrame* b = Make(CHARTMODE_SYNTHETIC);
  OperationFrame* simulation = Make(CHARTMODE_SIMULATION);
  ASSERT_TRUE(a && b && simulation);
  for (OperationFrame* f : {a, b, simulation}) {
    f->AddCanvasView();
    f->AddCanvasView();
  }
  OperationCanvas* source = a->Op(0);
  // Called after each mode command and before SetTrackingInfo, so points shown by the switch
  // itself do not enter the counts.
  auto clear = [&] {
    for (OperationFrame* f : {a, b, simulation})
      for (int i = 0; i < 2; ++i) f->Op(i)->points.clear();
  };
  // The value needs more than 32 bits, so any step that passed it through an int would fail the
  // equality checks.
  const LONGLONG when = 202612161030LL;

  // Mode 2: only the source's own frame shows the point.
  ASSERT_TRUE(Command(a, 33078));
  EXPECT_EQ(a->GetAssistToolKind(), kTrackingToolKind);
  clear();
  a->SetTrackingInfo(1, when, 4100.0, source);
  EXPECT_TRUE(source->points.empty()) << "the source draws its own";
  ASSERT_EQ(a->Op(1)->points.size(), 1u);
  EXPECT_EQ(a->Op(1)->points[0].time, when);
  EXPECT_TRUE(b->Op(0)->points.empty());
  EXPECT_EQ(a->GetTrackedTimeForCanvas(), when);
  // In this mode a frame without its own time answers 0. In mode 3 below it borrows the time of
  // another frame.
  EXPECT_EQ(b->GetTrackedTimeForCanvas(), 0);

  // Mode 3: every window-mode frame; a frame without a time of its own reports another's.
  ASSERT_TRUE(Command(a, 33079));
  clear();
  a->SetTrackingInfo(1, when, 4100.0, source);
  EXPECT_EQ(b->Op(0)->points.size(), 1u);
  EXPECT_EQ(b->Op(1)->points.back().time, when);
  EXPECT_TRUE(simulation->Op(0)->points.empty()) << "simulation charts are not listed";
  EXPECT_EQ(simulation->GetTrackedTimeForCanvas(), when) << "from the first listed frame with a time";

  // Mode 1: the other canvases are only ever reset.
  ASSERT_TRUE(Command(b, 33077));
  // The mode belongs to the process, not to a frame: the command went to b, yet the next call on a
  // follows it.
  clear();
  a->SetTrackingInfo(1, when, 4100.0, source);
  ASSERT_EQ(b->Op(0)->points.size(), 1u);
  // Kind 3 with time 0 is the reset of a shown point. The time passed in must not reach the other
  // canvases in this mode.
  EXPECT_EQ(b->Op(0)->points[0].kind, 3);
  EXPECT_EQ(b->Op(0)->points[0].time, 0);
  EXPECT_EQ(a->Op(1)->points.back().kind, 3);

  // Any drawing tool ends tracking everywhere.
  ASSERT_TRUE(Command(a, 33079));
  a->SetTrackingInfo(1, when, 4100.0, source);
  // The drawing tool is chosen in b while a holds the tracked time, so the checks on a show that
  // the end of tracking crosses frames.
  ASSERT_TRUE(Command(b, 30004));
  EXPECT_EQ(CStratlabChart::GetTrackingMode(), 0);
  EXPECT_NE(a->GetAssistToolKind(), kTrackingToolKind);
  EXPECT_EQ(a->GetTrackedTime(), 0);
  EXPECT_EQ(a->GetTrackedTimeForCanvas(), 0);
  EXPECT_EQ(a->Op(1)->GetTrackedPointTime(), 0) << "the shown points are cleared";
}

TEST_F(ChartOperationTest, EachReportWindowOpensOnceAndForgetsItselfWhenClosed) {
  OperationFrame* frame = Make(CHARTMODE_SIMULATION);
  ASSERT_NE(frame, nullptr);
  frame->CreateCanvas(1, 0);
  host_.reportTitle = "模拟 - ";
  // Report windows are held per process. One left open by another test would make the command
  // below reuse it, so the test stops here in that case.
  ASSERT_EQ(CStratlabChart::GetReportWindow(1), nullptr);

  frame->SendMessage(WM_COMMAND, 8251, 0);
  CWnd* report = CStratlabChart::GetReportWindow(1);
  ASSERT_NE(report, nullptr);
  // The handle is kept because the CWnd pointer may no longer be valid once the window is
  // destroyed, while IsWindow can still be asked about the handle.
  HWND window = report->GetSafeHwnd();
  CRect rect;
  report->GetWindowRect(&rect);
  EXPECT_EQ(rect.Size(), CSize(600, 400));
  EXPECT_TRUE(report->GetExStyle() & WS_EX_TOOLWINDOW);
  CString title;
  report->GetWindowText(title);
  EXPECT_EQ(title, "模拟 - 策略性能报告");
  EXPECT_EQ(static_cast<CSystemPerformanceWnd*>(report)->GetSystemCanvas(), frame->GetActiveCanvas());

  frame->SendMessage(WM_COMMAND, 8108, 0);  // the other performance command: the same window
  EXPECT_EQ(CStratlabChart::GetReportWindow(1), report);
  // 0 means that nothing was opened because the window already exists; 1 means a new one was made.
  // The title "x" offered here is therefore not used.
  EXPECT_EQ(CStratlabChart::OpenReportWindow(1, frame, "x"), 0);
  EXPECT_EQ(CStratlabChart::OpenReportWindow(3, nullptr, "组合 "), 1);
  CWnd* portfolio = CStratlabChart::GetReportWindow(3);
  ASSERT_NE(portfolio, nullptr);
  portfolio->GetWindowText(title);
  EXPECT_EQ(title, "组合 策略组合分析");

  // The change notice reaches the performance window and, with 0x40, opens the optimisation one.
  CStratlabChart::NotifyReportWindows(nullptr, 3);
  // The notice handed over a null canvas, and the report now holds none. Its value 3 lacks 0x40,
  // so the optimisation window stays closed until the next notice.
  EXPECT_EQ(static_cast<CSystemPerformanceWnd*>(report)->GetSystemCanvas(), nullptr);
  EXPECT_EQ(CStratlabChart::GetReportWindow(2), nullptr);
  CStratlabChart::NotifyReportWindows(frame->GetActiveCanvas(), 0x40);
  ASSERT_NE(CStratlabChart::GetReportWindow(2), nullptr);

  for (int kind : {1, 2, 3}) ::DestroyWindow(CStratlabChart::GetReportWindow(kind)->GetSafeHwnd());
  EXPECT_FALSE(::IsWindow(window));
  for (int kind : {1, 2, 3}) EXPECT_EQ(CStratlabChart::GetReportWindow(kind), nullptr) << kind;
  EXPECT_EQ(CStratlabChart::OpenReportWindow(1, frame, nullptr), 1) << "it can be opened again";
  ::DestroyWindow(CStratlabChart::GetReportWindow(1)->GetSafeHwnd());
}

struct Notices {
  std::vector<std::pair<std::string, int>> seen;
  // Static, so it can be passed as a plain callback; the context pointer brings back the object
  // that collects the notices. It must be unregistered before that object goes out of scope.
  static void Hear(void* pContext, LPCSTR lpszName, int, LPCSTR, int bInUse) {
    static_cast<Notices*>(pContext)->seen.emplace_back(lpszName, bInUse);
  }
};

TEST_F(ChartOperationTest, TheRegistryCountsUsesAndAnnouncesTheFirstAndLast) {
  namespace reg = stratlab::registry;
  // The registry outlives a test, so entries left by earlier ones would spoil the counts and key
  // positions below.
  reg::Clear();
  Notices notices;
  reg::SetUseNotice(&Notices::Hear, &notices);
  _FORMULA_BASICINFO average;
  average.name = "Average";
  average.kind = 1;
  average.path = ".\\TivLang\\Indicator\\Average.qin";
  _FORMULA_BASICINFO wide = average;
  wide.name = "Ａverage";  // a full-width letter: the same key for the registry
  _FORMULA_BASICINFO exported = average;
  exported.path = ".\\TivLang\\Indicator\\Average.qein";

  reg::RegisterFormula(average, 1);  // one canvas
  reg::RegisterFormula(wide, 1);     // another
  reg::RegisterFormula(exported, 1);
  // The full-width name was counted on the same entry, giving 2. The .qein path has an entry of
  // its own, because the extension is part of the key along with the four-digit kind and the name.
  EXPECT_EQ(reg::GetUseCount(average), 2);
  EXPECT_EQ(reg::GetEntryCount(), 2);
  EXPECT_EQ(reg::GetKeyAt(0), "0001_Average_qein");
  EXPECT_EQ(reg::GetKeyAt(1), "0001_Average_qin");
  // Three registrations give two notices, one for the first use of each entry. The second use of
  // the .qin entry raised its count from 1 to 2 silently.
  EXPECT_EQ(notices.seen, (std::vector<std::pair<std::string, int>>{{"Average", 1}, {"Average", 1}}));

  notices.seen.clear();
  reg::RegisterFormula(average, 0);
  EXPECT_EQ(reg::GetUseCount(average), 1);
  EXPECT_TRUE(notices.seen.empty()) << "still in use on the other canvas";
  reg::RegisterFormula(average, 0);
  EXPECT_EQ(reg::GetUseCount(average), 0);
  EXPECT_EQ(notices.seen, (std::vector<std::pair<std::string, int>>{{"Average", 0}}));
  reg::RegisterFormula(average, 0);  // unknown now: nothing
  EXPECT_EQ(reg::GetEntryCount(), 1);

  // The registry is emptied with the last frame.
  reg::SetUseNotice(nullptr, nullptr);
  // With no other frame alive, the one made next is also the last. The exported formula is still
  // registered at this point, so the later count of 0 comes from the frame's destruction.
  ASSERT_EQ(CStratlabChart::GetFrameCount(), 0);
  OperationFrame* frame = Make(CHARTMODE_REALTIME);
  ASSERT_NE(frame, nullptr);
  frame->DestroyWindow();
  EXPECT_EQ(reg::GetEntryCount(), 0);
  reg::Clear();
}

}  // namespace
}  // namespace charttests
