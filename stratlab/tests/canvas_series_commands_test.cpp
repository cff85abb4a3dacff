// The canvas's series commands: the main series shown on the frame's tool bar and told to the
// host, the session start bar time, request ranges, chart types, periods and the other-item
// command, and reference series by number.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "modal_answer.h"
#include "script_chart_recorder.h"
#include "basekit/tivexcept.h"
#include "basekit/window_messages.h"
#include "stratlab/objects/system.h"
#include "legacykit.h"
#include "loaded_canvas_fixture.h"
#include "platform/afxstdctl.h"
#include "platform/testing/capture.h"
#include "stratengine/markettime.h"
#include "stratlab/canvas/chart_property_sheet.h"
#include "stratlab/objects/formulachart.h"
#include "stratlab/series/barchart.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/xpoint.h"

namespace canvas_series_commands_test {

using CanvasPublishTest = charttests::LoadedCanvasTest;

// PublishSeriesToHost sends the host eight numbers in a fixed order: kind, period, startdaykind,
// bongcount, StartDate, EndDate, list value and countUnit. A record handed in is published in
// place of the main series's own, so the cases can run without loading anything.
TEST_F(CanvasPublishTest, TheMainPeriodReachesTheHostAsTheToolBarCountsIt) {
  // The record holds minute periods in seconds, and the shown period is derived from them. With
  // kind 1, 300 becomes 300 / 60 = 5, while 30 is below a minute and goes out as 30. The other
  // kinds pass through unchanged.
  struct Case {
    int kind, period, shownKind, shownPeriod;
  } cases[] = {
      {1, 300, 1, 5},   // minutes from 60 seconds on
      {1, 60, 1, 1},
      {1, 30, 1, 30},   // below a minute: the seconds
      {0, 5, 0, 5},     // ticks
      {4, 1, 4, 1},     // days and the other kinds as they are
      {3, 2, 3, 2},
  };
  for (const Case& c : cases) {
    // The trace number joins both inputs: kind 1 with period 300 reads 1300.
    SCOPED_TRACE(c.kind * 1000 + c.period);
    CHART_PROPERTY record = main_stock_->GetChartProperty();
    record.request.bongjugi_kind = c.kind;
    record.request.bongjugi = c.period;
    record.request.startdaykind = 1;
    record.request.bongcount = 77;
    record.request.StartDate = 20260101;
    record.request.EndDate = 20261231;
    record.request.marketKind = 3;
    record.request.countUnit = 2;
    // With the flag at '1' the record's own marketKind, here 3, reaches the host as the seventh
    // number. The check after the loop sets the flag to '0' and gets 1 there instead.
    record.code.marketTime.marketKind = '1';
    // Emptied for each case, so a size of one afterwards proves that a single call sends a single
    // request description.
    host_.requestInfos.clear();
    host_.codeTexts.clear();
    EXPECT_EQ(canvas_->PublishSeriesToHost(0, &record), 1);
    ASSERT_EQ(host_.requestInfos.size(), 1u);
    EXPECT_EQ(host_.requestInfos[0], (std::vector<int>{c.shownKind, c.shownPeriod, 1, 77, 20260101, 20261231, 3, 2}));
  }
  // An item whose list flag is '0' always gives list value 1.
  CHART_PROPERTY record = main_stock_->GetChartProperty();
  // The rest of this record is the main series's own. Just the flag and the list value are set, so
  // the 1 at index 6 can come from nothing but the flag overriding the 3.
  record.code.marketTime.marketKind = '0';
  record.request.marketKind = 3;
  host_.requestInfos.clear();
  canvas_->PublishSeriesToHost(0, &record);
  ASSERT_EQ(host_.requestInfos.size(), 1u);
  EXPECT_EQ(host_.requestInfos[0][6], 1);
}

// A null record makes the canvas fall back on its main series. The return value tells whether
// anything was sent: 1 for a publication, 0 when the canvas is not the frame's active one or has
// no series to show.
TEST_F(CanvasPublishTest, WithoutARecordTheMainSeriesIsShownAndAnInactiveCanvasStaysQuiet) {
  host_.requestInfos.clear();
  EXPECT_EQ(canvas_->PublishSeriesToHost(0, nullptr), 1);
  ASSERT_EQ(host_.requestInfos.size(), 1u);
  const CHART_PROPERTY main = main_stock_->GetChartProperty();
  EXPECT_EQ(host_.requestInfos[0][0], main.request.bongjugi_kind);
  // The view is fetched while its canvas is still active, because the last line needs it to make
  // that canvas active again.
  CCanvasViewWnd* view = canvas_->GetViewWnd();
  ASSERT_NE(view, nullptr);
  frame_->SetActiveCanvas(nullptr, TRUE);
  ASSERT_NE(frame_->GetActiveCanvas(), canvas_);
  host_.requestInfos.clear();
  EXPECT_EQ(canvas_->PublishSeriesToHost(1, nullptr), 0);
  auto* other = frame_->CreateCanvas(1, 0);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->PublishSeriesToHost(0, nullptr), 0);  // no main series, no record
  EXPECT_TRUE(host_.requestInfos.empty());
  // The second canvas is removed before the first view is activated again, so the frame ends with
  // the canvas it started with.
  frame_->RemoveCanvas(other, TRUE);
  frame_->SetActiveCanvas(view, FALSE);
}

// Packs a date and an hhmmss time into one comparable number. The time is scaled by 10000, so
// 90500 becomes 905000000. The cast to ULONG comes before the multiplication because late times
// would overflow a signed 32-bit value: 235959 gives 2359590000.
LONGLONG At(LONG lDate, LONG lHhmmss) { return legacykit::MergeDateTime(lDate, static_cast<ULONG>(lHhmmss) * 10000u); }

// CheckRearMarket answers with the start time of a session's first bar when the step from the
// previous time to the new one crosses the session start, and with 0 otherwise. The start is the
// session start plus the whole periods already passed. At 09:07 with 300 seconds, 420 seconds have
// passed, which holds one whole period, so the bar starts at 09:05. At 09:02 no whole period has
// passed and the answer is 09:00.
TEST_F(CanvasPublishTest, TheFirstBarOfASessionStartsAtTheSessionOnWholePeriods) {
  // Hours are hhmmss numbers: start, then end. A start of -1 stands for a session without a known
  // start, and the night session ends at 02:30, a smaller number than its start. Both are answered
  // with 0.
  _MARKET_SESSION day{90000, 150000, 0}, open{-1, 150000, 0}, night{210000, 23000, 0};
  // The second row takes its previous time from the day before: the crossing is judged on date and
  // time together, not on the time of day alone.
  struct Case {
    LONGLONG previous, time;
    int kind, seconds;
    _MARKET_SESSION* hours;
    LONGLONG answer;
  } cases[] = {
      {At(20261217, 85500), At(20261217, 90700), 1, 300, &day, At(20261217, 90500)},
      {At(20261216, 85900), At(20261217, 91000), 1, 300, &day, At(20261217, 91000)},
      {At(20261217, 85500), At(20261217, 90200), 1, 300, &day, At(20261217, 90000)},  // less than a period
      {At(20261217, 85500), At(20261217, 90700), 4, 0, &day, At(20261217, 90000)},
      {At(20261217, 85500), At(20261217, 90700), 0, 5, &day, At(20261217, 90700)},  // ticks: the time
      {At(20261217, 85500), At(20261217, 90700), 7, 60, &day, At(20261217, 90700)},
      {At(20261217, 90100), At(20261217, 90700), 1, 300, &day, 0},  // already in the session
      {At(20261217, 85500), At(20261217, 85900), 1, 300, &day, 0},  // not yet
      {At(20261217, 90700), At(20261217, 85500), 1, 300, &day, 0},  // backwards
      {At(20261217, 85500), At(20261217, 90700), 1, 300, nullptr, 0},
      {At(20261217, 85500), At(20261217, 90700), 1, 300, &open, 0},
      {At(20261217, 85500), At(20261217, 210700), 1, 300, &night, 0},  // across midnight
  };
  for (const Case& c : cases) {
    // The packed time and the kind name the failing row, as several rows share the same times and
    // differ in kind or session.
    SCOPED_TRACE(std::to_string(c.time) + " " + std::to_string(c.kind));
    EXPECT_EQ(canvas_->CheckRearMarket(c.previous, c.time, c.kind, c.seconds, c.hours), c.answer);
  }
}


// The request range and host-list value of the main series change its record and request it
// again only when they change something.
TEST_F(CanvasPublishTest, RequestRangesAndTheListValueRequestAgainOnlyOnAChange) {
  // Reads a new copy at each call, so a check sees the record as it stands after the latest
  // command or answer.
  auto record = [this] { return main_stock_->GetChartProperty().request; };
  // Answers queued requests until none are left. An answer may lead to another request, hence the
  // loop, and the bound of ten rounds keeps the test from hanging if requests never run out.
  auto deliver = [this] {
    for (int i = 0; i < 10 && !host_.pending.empty(); ++i) host_.Deliver();
  };
  // The queue is drained first, so that a pending request seen later comes from the call just
  // made.
  deliver();
  // A count range is stored as startdaykind 1 with enddaykind 0. The date range further down swaps
  // the two. Return value and queue go together: 1 with a request pending, 0 with the queue empty.
  EXPECT_EQ(canvas_->RequestMainByCount(120), 1);
  EXPECT_FALSE(host_.pending.empty());
  deliver();
  EXPECT_EQ(record().bongcount, 120);
  EXPECT_EQ(record().startdaykind, 1);
  EXPECT_EQ(record().enddaykind, 0);
  // The same count again finds nothing to change, so the record is left alone and no request is
  // queued.
  EXPECT_EQ(canvas_->RequestMainByCount(120), 0);
  EXPECT_TRUE(host_.pending.empty());

  // Going over to dates leaves bongcount at 120, which the refusal check at the end of this test
  // relies on.
  EXPECT_EQ(canvas_->RequestMainByDate(20260105, 20260630), 1);
  EXPECT_FALSE(host_.pending.empty());
  deliver();
  EXPECT_EQ(record().StartDate, 20260105);
  EXPECT_EQ(record().EndDate, 20260630);
  EXPECT_EQ(record().startdaykind, 0);
  EXPECT_EQ(record().enddaykind, 1);
  EXPECT_EQ(canvas_->RequestMainByDate(20260105, 20260630), 0);
  EXPECT_TRUE(host_.pending.empty());

  // The current value is the starting point, so the test holds whatever list value the loaded
  // series carries: the same value returns 0, the next one up returns 1.
  const int list = record().marketKind;
  EXPECT_EQ(canvas_->ChangeMainMarketKind(list), 0);
  EXPECT_EQ(canvas_->ChangeMainMarketKind(list + 1), 1);
  // Read before the answer is delivered: the new list value is in the record as soon as the call
  // returns.
  EXPECT_EQ(record().marketKind, list + 1);
  deliver();

  // A connected listener makes the change ask first; a refusal changes nothing.
  charttests::ScriptChartRecorder listener;
  canvas_->AddUpdateListener(&listener);
  // The fixture answers message boxes with this value and keeps their texts. One text together
  // with an empty queue shows that the question comes before the change and that the refusal stops
  // both the record change and the request.
  main_.answer = IDNO;
  main_.texts.clear();
  EXPECT_EQ(canvas_->RequestMainByCount(90), 0);
  EXPECT_EQ(record().bongcount, 120);
  EXPECT_EQ(main_.texts.size(), 1u);
  EXPECT_TRUE(host_.pending.empty());
  // The listener is a local object, so it is checked out before it goes out of scope.
  canvas_->CheckOut(&listener);
}


TEST_F(CanvasPublishTest, ChartTypeCommandsChangeTheirFieldAndAnEqualRecordDoesNothing) {
  auto record = [this] { return main_stock_->GetChartProperty(); };
  // UpdateWindow carries out a waiting paint at once, so the counter read afterwards includes it.
  // Two equal readings mean that nothing was drawn in full between them.
  auto paint = [this] {
    canvas_->UpdateWindow();
    return canvas_->drawAll;
  };
  canvas_->OnChartTypeCommand(CCanvas::ID_CHART_LOG_AXIS, 1);
  EXPECT_EQ(record().yaxis.yaxis_away, 1);
  const CHART_PROPERTY before = record();
  // Taken after the first command's paint has run. Otherwise that paint would be counted against
  // the second, equal command.
  const int paints = paint();
  canvas_->OnChartTypeCommand(CCanvas::ID_CHART_LOG_AXIS, 1);  // equal: nothing
  EXPECT_EQ(paint(), paints);
  const CHART_PROPERTY after = record();
  // Compares the whole record byte by byte, so a change in a field other than the axis would show
  // as well.
  EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);

  // Through the frame: each command toggles its field and is checked with it.
  for (UINT id : {33219u, 33220u, 33223u}) {
    SCOPED_TRACE(id);
    // The probe takes the place of a menu item: the frame's update handler writes the enabled and
    // checked states into it.
    charttests::StateProbe probe;
    probe.m_nID = id;
    frame_->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &probe, nullptr);
    EXPECT_TRUE(probe.enabled);
    // The check compares with the state found here, not with a fixed one, because one of the three
    // fields was already switched on earlier in the test.
    const int was = probe.checked;
    frame_->SendMessage(WM_COMMAND, id, 0);
    charttests::StateProbe again;
    again.m_nID = id;
    frame_->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &again, nullptr);
    EXPECT_EQ(again.checked, was ? 0 : 1);
  }
  // The axis field was set to 1 above, so its toggle ends at 0. The other two end switched on.
  EXPECT_NE(record().display.bong.memulte, 0);
  EXPECT_NE(record().request.ShowPosition, 0);
  EXPECT_EQ(record().yaxis.yaxis_away, 0);
}


// ChangeMainPeriodKind takes minutes for kind 1 and stores seconds: 5 becomes 300 and 15 becomes
// 900. Tick counts are stored as given, and for days and weeks the value is ignored and the stored
// length kept. It returns 1 for a change that requests the series again and 0 for no change or a
// refusal.
TEST_F(CanvasPublishTest, PeriodChangesStoreTheirKindAndValueAndAnUnchangedOneShowsTheRequestAgain) {
  auto record = [this] { return main_stock_->GetChartProperty().request; };
  auto deliver = [this] {
    for (int i = 0; i < 10 && !host_.pending.empty(); ++i) host_.Deliver();
  };
  ASSERT_EQ(canvas_->ChangeMainPeriodKind(1, 5), 1);
  deliver();
  EXPECT_EQ(record().bongjugi_kind, 1);
  EXPECT_EQ(record().bongjugi, 300);
  // The minute command on five-minute bars (no tool bar: the current minutes) changes
  // nothing and shows the request again.
  host_.requestInfos.clear();
  frame_->SendMessage(WM_COMMAND, 8228, 0);
  EXPECT_TRUE(host_.pending.empty());
  EXPECT_EQ(record().bongjugi, 300);
  // The description goes out although nothing was requested, and the 300 stored seconds are shown
  // as 5.
  ASSERT_EQ(host_.requestInfos.size(), 1u);
  EXPECT_EQ(host_.requestInfos[0][0], 1);
  EXPECT_EQ(host_.requestInfos[0][1], 5);

  // The next request is made after the earlier answers were delivered; a canvas still waiting for
  // one would refuse the change, as the end of this test shows.
  EXPECT_EQ(canvas_->ChangeMainPeriodKind(1, 15), 1);
  EXPECT_EQ(record().bongjugi, 900);
  deliver();
  EXPECT_EQ(canvas_->ChangeMainPeriodKind(4, 1), 1);  // day: the length stays
  EXPECT_EQ(record().bongjugi_kind, 4);
  EXPECT_EQ(record().bongjugi, 900);
  deliver();
  // For days the kind alone decides whether something changes, so the 7 has no effect and the call
  // returns 0.
  EXPECT_EQ(canvas_->ChangeMainPeriodKind(4, 7), 0);  // the same kind
  frame_->SendMessage(WM_COMMAND, 8215, 0);            // week
  EXPECT_EQ(record().bongjugi_kind, 3);
  EXPECT_EQ(record().bongjugi, 900);
  deliver();
  EXPECT_EQ(canvas_->ChangeMainPeriodKind(0, 5), 1);  // one series: a few ticks are allowed
  EXPECT_EQ(record().bongjugi_kind, 0);
  EXPECT_EQ(record().bongjugi, 5);
  deliver();

  // In wait mode a period change is refused with 0 and the period command is disabled. The mode is
  // reset at the end so that the canvas is left ready for use.
  canvas_->SetReponseWaitMode();
  EXPECT_EQ(canvas_->ChangeMainPeriodKind(1, 30), 0);
  charttests::StateProbe probe;
  probe.m_nID = 8214;
  frame_->OnCmdMsg(8214, CN_UPDATE_COMMAND_UI, &probe, nullptr);
  EXPECT_FALSE(probe.enabled);
  canvas_->ResetReponseWaitMode(1);
}

// A second series limits the choice of periods. The cases run from the short tick count, through a
// limit flag that rules out ticks altogether, to the fixed axis that holds the present period.
// Each refusal has its own message and leaves the request as it was.
TEST_F(CanvasPublishTest, WithAReferenceSeriesTicksAreRefusedOrDisabledAndTheFixedAxisKeepsThePeriod) {
  // The reference is requested with a copy of the main series's record, so both have the same
  // period.
  CHART_PROPERTY daily = main_stock_->GetChartProperty();
  ASSERT_EQ(canvas_->RequestReference("al2701", daily), 1);
  for (int i = 0; i < 10 && !host_.pending.empty(); ++i) host_.Deliver();
  ASSERT_EQ(canvas_->GetStockCount(), 2);
  IExportChart* data = canvas_;
  EXPECT_NE(data->GetClose(2, 0), kExportNoValue);  // series 2 is the reference
  // Searching backwards from position 0 makes rfind a starts-with test, so characters after the
  // six of the code do not matter.
  EXPECT_EQ(std::string(data->GetFullCode(2).GetString()).rfind("al2701", 0), 0u);

  // Stop messages are collected by the fixture.
  CStringArray& shown = legacykit::TIV_AFX_DATA::GetData().arLoadMessages;
  shown.RemoveAll();
  // Five ticks were accepted with a single series in the period test above. With the reference
  // loaded the same call is refused with a message and requests nothing.
  EXPECT_EQ(canvas_->ChangeMainPeriodKind(0, 5), 0);
  ASSERT_EQ(shown.GetSize(), 1);
  EXPECT_EQ(shown[0], CTivException::LoadErrorMessage(42143));
  EXPECT_TRUE(host_.pending.empty());

  canvas_->SetLimitAbility(0x200000);
  shown.RemoveAll();
  // Twenty ticks are asked for here, not five, and the message is a different one: with this flag
  // set the refusal comes from the flag and not from the tick count being small.
  EXPECT_EQ(canvas_->ChangeMainPeriodKind(0, 20), 0);
  ASSERT_EQ(shown.GetSize(), 1);
  EXPECT_EQ(shown[0], CTivException::LoadErrorMessage(41067));
  for (UINT id : {8229u, 8110u, 8214u}) {
    charttests::StateProbe probe;
    probe.m_nID = id;
    frame_->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &probe, nullptr);
    // Of the three commands just 8214 stays enabled under the flag; the other two must be greyed.
    EXPECT_EQ(probe.enabled != FALSE, id == 8214u) << id;
  }
  canvas_->SetLimitAbility(0);

  // The pointer leads to the canvas's own property record, so the switch takes effect at once and
  // has to be turned back at the end.
  canvas_->GetCanvasPropertyP()->etc.UseFixAxis = 1;
  shown.RemoveAll();
  EXPECT_EQ(canvas_->ChangeMainPeriodKind(3, 1), 0);
  ASSERT_EQ(shown.GetSize(), 1);
  EXPECT_EQ(shown[0], legacykit::LoadResString(62697));
  EXPECT_EQ(main_stock_->GetChartProperty().request.bongjugi_kind, 4);
  // The test for an unchanged period comes before the fixed-axis check. Asking for the present
  // kind therefore stays silent, and the message count remains at one.
  EXPECT_EQ(canvas_->ChangeMainPeriodKind(4, 1), 0);  // unchanged: nothing, no message
  EXPECT_EQ(shown.GetSize(), 1);
  canvas_->GetCanvasPropertyP()->etc.UseFixAxis = 0;
}


TEST_F(CanvasPublishTest, TheOtherItemCommandTakesTheHostsSelectionOnCandleChartsOnly) {
  // Asks the frame for the command's state as a menu would, without running the command.
  auto enabled = [this] {
    charttests::StateProbe probe;
    probe.m_nID = 8113;
    frame_->OnCmdMsg(8113, CN_UPDATE_COMMAND_UI, &probe, nullptr);
    return probe.enabled != FALSE;
  };
  EXPECT_TRUE(enabled());
  // The command takes its item from the host's selection at the time it runs, so this has to be
  // set before the command is sent.
  host_.selectedCode = "al2701";
  {
    // SendMessage does not return while the modal sheet is open, so the object that answers it
    // must exist beforehand. The block ends its life before the later commands run.
    charttests::ModalAnswer ok(IDOK);
    frame_->SendMessage(WM_COMMAND, 8113, 0);
    EXPECT_GE(ok.Answered(), 1) << "the sheet was answered";  // a busy machine may idle a second window of its run
  }
  for (int i = 0; i < 10 && !host_.pending.empty(); ++i) host_.Deliver();
  ASSERT_NE(canvas_->GetMainStock(), nullptr);
  EXPECT_EQ(std::string(canvas_->GetMainFullCode().GetString()).rfind("al2701", 0), 0u);
  // The new item may have come with another series object, so the fixture's pointer is taken again
  // from the canvas before anything else uses it.
  main_stock_ = canvas_->GetMainStock();

  // Ticks below 10 disable the command without a message.
  ASSERT_EQ(canvas_->ChangeMainPeriodKind(0, 5), 1);
  for (int i = 0; i < 10 && !host_.pending.empty(); ++i) host_.Deliver();
  // Both collections are emptied because the update handler applies a period rule that shows a
  // message elsewhere. Here it must reach the same answer silently, or a message would appear
  // whenever a menu is updated.
  main_.texts.clear();
  legacykit::TIV_AFX_DATA::GetData().arLoadMessages.RemoveAll();
  EXPECT_FALSE(enabled());
  EXPECT_TRUE(main_.texts.empty());
  EXPECT_EQ(legacykit::TIV_AFX_DATA::GetData().arLoadMessages.GetSize(), 0);

  // Another chart kind refuses with 50001.
  SetMainChartKind(1);
  main_stock_ = canvas_->GetMainStock();
  EXPECT_FALSE(enabled());
  main_.texts.clear();
  // An item other than the one on the chart, so that a command wrongly carried out would leave a
  // request in the queue.
  host_.selectedCode = "cu2701";
  // Sent straight to the canvas. The command checks the chart kind itself and gives its message
  // even though its update handler already reports it as disabled.
  canvas_->SendMessage(WM_COMMAND, 8113, 0);
  ASSERT_EQ(main_.texts.size(), 1u);
  EXPECT_EQ(main_.texts[0], std::string(legacykit::LoadResString(50001).GetString()));
  EXPECT_TRUE(host_.pending.empty());
}

// A new main item goes through the property sheet and the period checks; whatever is refused
// requests nothing.
TEST_F(CanvasPublishTest, ANewMainItemPassesTheSheetAndThePeriodChecks) {
  auto deliver = [this] {
    for (int i = 0; i < 10 && !host_.pending.empty(); ++i) host_.Deliver();
  };
  // Cut to six characters, the length of the item codes used here, so that anything following in
  // the full code does not disturb the comparison.
  auto mainCode = [this] { return std::string(canvas_->GetMainFullCode().GetString()).substr(0, 6); };
  CStringArray& shown = legacykit::TIV_AFX_DATA::GetData().arLoadMessages;
  deliver();
  shown.RemoveAll();

  // An unknown code is turned down before the sheet opens, and the host is not told of an error
  // either. This differs from a cancelled sheet, which is reported.
  EXPECT_FALSE(canvas_->ChangeMainCode("nosuchcode"));
  EXPECT_TRUE(host_.pending.empty());
  EXPECT_TRUE(host_.codeErrors.empty());

  // The sheet is cancelled: the host hears of the code and nothing is requested.
  {
    // One answering object serves both calls in this block. Its count keeps growing, so the second
    // opening is proved by a count above the one saved after the first call.
    charttests::ModalAnswer cancel(IDCANCEL);
    EXPECT_FALSE(canvas_->ChangeMainCode("al2701"));
    const int first = cancel.Answered();  // a busy machine may idle a second window of the run
    EXPECT_GE(first, 1);
    EXPECT_EQ(host_.codeErrors, (std::vector<std::string>{"al2701"}));
    EXPECT_TRUE(host_.pending.empty());

    // Without the sheet (host flag 0x400) an item of kind 1 still opens it.
    canvas_->SetLimitAbility(0x400);
    // The flag alone would skip the sheet. The host's wish for settings outweighs it, so the sheet
    // opens, is cancelled, and the code is reported a second time.
    host_.asksSettings = 1;
    EXPECT_FALSE(canvas_->ChangeMainCode("al2701"));
    EXPECT_GT(cancel.Answered(), first) << "the sheet opened again";
    EXPECT_EQ(host_.codeErrors.size(), 2u);
  }
  // The flag is still set and the host no longer asks for settings, so the item is accepted
  // without a sheet; no answering object is alive at this point.
  host_.asksSettings = 0;
  EXPECT_TRUE(canvas_->ChangeMainCode("al2701"));
  EXPECT_FALSE(host_.pending.empty());
  deliver();
  EXPECT_EQ(mainCode(), "al2701");
  EXPECT_EQ(canvas_->GetMainStock()->GetChartProperty().yaxis.yaxis_format, 1);
  // Cleared so that the next item goes through the sheet again and is confirmed there.
  canvas_->SetLimitAbility(0);

  // Confirmed by the sheet.
  charttests::ModalAnswer ok(IDOK);
  EXPECT_TRUE(canvas_->ChangeMainCode("cu2701"));
  deliver();
  EXPECT_EQ(mainCode(), "cu2701");

  // A tick item in single-series mode is refused and told to the host; short ticks are
  // refused with their own message.
  ASSERT_EQ(canvas_->ChangeMainPeriodKind(0, 5), 1);
  deliver();
  shown.RemoveAll();
  // The main series is on five ticks now. The first refusal is the one for short ticks; the same
  // call with the flag set gives the other message, so the flag is looked at before the tick
  // count.
  EXPECT_FALSE(canvas_->ChangeMainCode("al2701"));
  ASSERT_EQ(shown.GetSize(), 1);
  EXPECT_EQ(shown[0], CTivException::LoadErrorMessage(42143));
  canvas_->SetLimitAbility(0x200000);
  // Emptied between the two refusals, so the single entry checked below belongs to the second one.
  host_.codeErrors.clear();
  EXPECT_FALSE(canvas_->ChangeMainCode("al2701"));
  // The list was not cleared in between, so the second message stands at index 1.
  ASSERT_EQ(shown.GetSize(), 2);
  EXPECT_EQ(shown[1], CTivException::LoadErrorMessage(41067));
  EXPECT_EQ(host_.codeErrors, (std::vector<std::string>{"al2701"}));
  EXPECT_TRUE(host_.pending.empty());
  EXPECT_EQ(mainCode(), "cu2701");
  canvas_->SetLimitAbility(0);
}

// Spreads one item change over three canvases: the first makes the change, the second has a series
// and a period and must follow, and the third has no period and must stay empty.
TEST_F(CanvasPublishTest, ApplyToAllHandsANewItemToEveryCandleCanvasWithAPeriod) {
  auto deliver = [this] {
    for (int i = 0; i < 10 && !host_.pending.empty(); ++i) host_.Deliver();
  };
  deliver();
  frame_->SendMessage(WM_COMMAND, 8076, 0);  // two more views with their canvases
  frame_->SendMessage(WM_COMMAND, 8076, 0);
  ASSERT_EQ(frame_->GetCanvasCount(), 3);
  // GetNext returns the entry at the position and then moves on. The first result is dropped
  // because that entry is the canvas the fixture already holds; the next two are the new ones.
  POSITION pos = frame_->GetCanvasList()->GetHeadPosition();
  frame_->GetCanvasList()->GetNext(pos);
  auto* other = static_cast<CCanvas*>(frame_->GetCanvasList()->GetNext(pos));
  auto* empty = static_cast<CCanvas*>(frame_->GetCanvasList()->GetNext(pos));
  // Gives the second canvas a period by copying the request settings. The third gets none, which
  // is what keeps it out of the spread.
  other->GetChartPropertyP()->request = canvas_->GetChartPropertyP()->request;
  ASSERT_TRUE(other->ChangeMainCode("cu2701"));
  deliver();
  ASSERT_NE(other->GetMainStock(), nullptr);
  // Switched on after the second canvas has loaded its own item, so that the change below is the
  // one made under this mode.
  frame_->SetApplyToAll(1);
  ASSERT_EQ(frame_->GetApplyToAll(), 1);
  // No sheet is asked: the cancelling stand-in would refuse the item otherwise.
  EXPECT_TRUE(canvas_->ChangeMainCode("al2701"));
  deliver();
  frame_->SetApplyToAll(0);
  for (CCanvas* canvas : {static_cast<CCanvas*>(canvas_), other})
    EXPECT_EQ(std::string(canvas->GetMainFullCode().GetString()).rfind("al2701", 0), 0u);
  // Still without a main series: the spread neither loads an item here nor reports an error for
  // it.
  EXPECT_EQ(empty->GetMainStock(), nullptr);
  EXPECT_TRUE(host_.codeErrors.empty());
}

TEST_F(CanvasPublishTest, AnEnabledPeriodCommandHandsTheFocusToTheRecordedWindow) {
  for (int i = 0; i < 10 && !host_.pending.empty(); ++i) host_.Deliver();
  // The focus is handed over as a side effect of this update handler, so asking for the command's
  // state is what drives the whole test.
  auto update = [this] {
    charttests::StateProbe probe;
    probe.m_nID = 8214;
    frame_->OnCmdMsg(8214, CN_UPDATE_COMMAND_UI, &probe, nullptr);
    return probe.enabled != FALSE;
  };
  CEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 80, 20), frame_, 4711));
  // Eight characters, so a full selection runs from 0 to 8 in the check below.
  edit.SetWindowText("20261218");
  // A disabled window stays recorded.
  edit.EnableWindow(FALSE);
  // The canvas records a window handle, not an object. It can therefore outlive its window, which
  // the last part of the test covers.
  canvas_->SetPendingFocusWnd(edit.GetSafeHwnd());
  ASSERT_TRUE(update());
  EXPECT_EQ(canvas_->GetPendingFocusWnd(), edit.GetSafeHwnd());
  // Enabled: it gets the focus with its whole text selected, and the record goes.
  edit.EnableWindow(TRUE);
  ASSERT_TRUE(update());
  EXPECT_EQ(canvas_->GetPendingFocusWnd(), nullptr);
  EXPECT_EQ(::GetFocus(), edit.GetSafeHwnd());
  // Both start at -1, a value no selection check here accepts, so GetSel has to fill them in.
  int start = -1, end = -1;
  edit.GetSel(start, end);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 8);
  // A window that is gone is forgotten.
  canvas_->SetPendingFocusWnd(edit.GetSafeHwnd());
  // The handle was recorded while the window still existed. After the destruction the next update
  // finds no window behind it and drops the record without moving the focus to it.
  edit.DestroyWindow();
  update();
  EXPECT_EQ(canvas_->GetPendingFocusWnd(), nullptr);
}

// Series are addressed by number: 0 is the main series and a reference has a number of its own.
// Unknown numbers are harmless: lookups give null or -1, setters return 0 and output values are
// left alone.
TEST_F(CanvasPublishTest, AReferenceSeriesIsFoundHiddenAndRemovedByItsNumber) {
  CHART_PROPERTY daily = main_stock_->GetChartProperty();
  ASSERT_EQ(canvas_->RequestReference("al2701", daily), 1);
  for (int i = 0; i < 10 && !host_.pending.empty(); ++i) host_.Deliver();
  ASSERT_EQ(canvas_->GetStockCount(), 2);
  CStock* reference = nullptr;
  // The loop ends when GetNext has moved the position past the last entry and left it null.
  for (POSITION pos = canvas_->GetStockList()->GetHeadPosition(); pos;) {
    auto* stock = static_cast<CStock*>(canvas_->GetStockList()->GetNext(pos));
    if (stock->IsReferenceStock()) reference = stock;
  }
  ASSERT_NE(reference, nullptr);
  const int ref = reference->GetReferenceStockNo();
  EXPECT_EQ(canvas_->FindRefStock(ref), reference);
  EXPECT_EQ(canvas_->FindRefStock(0), main_stock_);
  // The answer is a pane index: 0 for the main series, 1 for the reference in its own pane, and -1
  // for a negative or unknown number.
  EXPECT_EQ(canvas_->GetSubCanvasIndexOfRef(0), 0);
  EXPECT_EQ(canvas_->GetSubCanvasIndexOfRef(ref), 1);
  EXPECT_EQ(canvas_->GetSubCanvasIndexOfRef(-1), -1);
  EXPECT_EQ(canvas_->GetSubCanvasIndexOfRef(99), -1);

  EXPECT_EQ(canvas_->SetHideBasicChart(ref, 1), 1);
  EXPECT_EQ(canvas_->GetHideBasicChart(ref), 1);
  EXPECT_EQ(canvas_->SetHideBasicChart(ref, 0), 1);
  EXPECT_EQ(canvas_->GetHideBasicChart(ref), 0);
  EXPECT_EQ(canvas_->SetHideBasicChart(99, 1), 0);

  // A value the function would not write itself, so that an untouched variable can be told from
  // one set to 0 or 1.
  int merged = 7;
  canvas_->GetRefMerge(99, &merged);
  EXPECT_EQ(merged, 7);  // no such series: unchanged
  canvas_->GetRefMerge(ref, &merged);
  EXPECT_EQ(merged, 0);  // a pane of its own

  // Number 0 is ignored here, so the main series cannot be removed through the call meant for
  // references.
  canvas_->RemoveRefChart(0);  // the main series stays
  EXPECT_EQ(canvas_->GetStockCount(), 2);
  canvas_->RemoveRefChart(ref);
  EXPECT_EQ(canvas_->GetStockCount(), 1);
  EXPECT_EQ(canvas_->FindRefStock(ref), nullptr);
  EXPECT_EQ(canvas_->GetMainStock(), main_stock_);
}

TEST_F(CanvasPublishTest, IndicatorsAreHiddenByNameWithoutRegardToCase) {
  _FORMULA_BASICINFO ma;
  ma.name = "MA";
  ma.kind = 1;
  ma.path = "C:\\F\\MA.qid";
  // The indicator is attached to the main series in the price pane. The canvas finds it there by
  // the name the object itself reports.
  CFormulaChart* indicator =
      main_stock_->AddFormulaChart(FORMULA_OBJECT_INDICATOR, nullptr, price_pane_, &ma, 0, nullptr, 0, '1');
  ASSERT_NE(indicator, nullptr);
  // A lowered copy of the reported name. Hiding through it and then reading the flag through the
  // original spelling proves that both lead to the same object.
  CString lower = indicator->GetName();
  lower.MakeLower();
  EXPECT_EQ(canvas_->GetHideIndicator(lower), 0);
  EXPECT_EQ(canvas_->SetHideIndicator(lower, 1), 1);
  EXPECT_EQ(indicator->GetHiddenFlag(), 1);
  EXPECT_EQ(canvas_->GetHideIndicator(indicator->GetName()), 1);
  EXPECT_EQ(canvas_->SetHideIndicator("NoSuch", 1), 0);
  EXPECT_EQ(canvas_->SetHideIndicator(lower, 0), 1);
  EXPECT_EQ(canvas_->GetHideIndicator(lower), 0);
  main_stock_->RemoveAllFormulaCharts();
}


TEST_F(CanvasPublishTest, AReferenceInTheMainPaneMergesAndUnmerges) {
  CHART_PROPERTY daily = main_stock_->GetChartProperty();
  // Saved before the copy is altered for the reference, and compared at the end to show that a
  // merge call for number 0 leaves the main series's axis as it was.
  const int mainFormat = daily.yaxis.yaxis_format;
  daily.yaxis.yaxis_format = 1;
  // The third argument names the pane. Pane 0 is the main one; without the argument the reference
  // gets a pane of its own, as in the tests above.
  ASSERT_EQ(canvas_->RequestReference("al2701", daily, 0), 1);
  for (int i = 0; i < 10 && !host_.pending.empty(); ++i) host_.Deliver();
  ASSERT_EQ(canvas_->GetStockCount(), 2);
  CStock* reference = nullptr;
  for (POSITION pos = canvas_->GetStockList()->GetHeadPosition(); pos;) {
    auto* stock = static_cast<CStock*>(canvas_->GetStockList()->GetNext(pos));
    if (stock->IsReferenceStock()) reference = stock;
  }
  ASSERT_NE(reference, nullptr);
  const int ref = reference->GetReferenceStockNo();
  ASSERT_EQ(canvas_->GetSubCanvasIndexOfRef(ref), 0);
  int merged = -1;
  canvas_->SetRefMerge(ref, 1);
  // The low four bits hold the scale form: 3 while merged, 1 on a scale of its own. The mask
  // leaves out higher bits that may be set as well.
  EXPECT_EQ(reference->GetChartProperty().yaxis.yaxis_format & 0x0F, 3);
  canvas_->GetRefMerge(ref, &merged);
  EXPECT_EQ(merged, 1);
  canvas_->SetRefMerge(ref, 0);
  EXPECT_EQ(reference->GetChartProperty().yaxis.yaxis_format & 0x0F, 1);
  canvas_->GetRefMerge(ref, &merged);
  EXPECT_EQ(merged, 0);
  canvas_->SetRefMerge(0, 1);  // not for the main series
  EXPECT_EQ(main_stock_->GetChartProperty().yaxis.yaxis_format, mainFormat);
  // Merging changes how loaded data is shown, so neither direction asks the host for anything.
  EXPECT_TRUE(host_.pending.empty());
}


// A picture: the main series with a merged reference in its pane and a reference in a pane
// of its own.
TEST_F(CanvasPublishTest, PictureOfAMergedReferenceAndOneInItsOwnPane) {
  // The first reference goes into pane 0 and is merged there, the second gets pane 1. Each answer
  // is delivered before the next request, so the panes come about in a known order.
  CHART_PROPERTY daily = main_stock_->GetChartProperty();
  daily.yaxis.yaxis_format = 1;
  ASSERT_EQ(canvas_->RequestReference("al2701", daily, 0), 1);
  for (int i = 0; i < 10 && !host_.pending.empty(); ++i) host_.Deliver();
  ASSERT_EQ(canvas_->RequestReference("rb2701", daily), 1);
  for (int i = 0; i < 10 && !host_.pending.empty(); ++i) host_.Deliver();
  ASSERT_EQ(canvas_->GetStockCount(), 3);
  for (POSITION pos = canvas_->GetStockList()->GetHeadPosition(); pos;) {
    auto* stock = static_cast<CStock*>(canvas_->GetStockList()->GetNext(pos));
    // Pane 0 also holds the main series, so the reference test comes first; the reference in pane
    // 1 keeps its own scale.
    if (stock->IsReferenceStock() && canvas_->GetSubCanvasIndexOfRef(stock->GetReferenceStockNo()) == 0)
      canvas_->SetRefMerge(stock->GetReferenceStockNo(), 1);
  }
  ASSERT_EQ(canvas_->GetSubCanvasCount(), 2);
  // Redrawn after the merge, so the capture and the pixel checks below see the final layout.
  canvas_->RedrawAll();
  const std::string dir = std::string(SCREENSHOT_DIR) + "/series";
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(frame_->GetActiveView()->GetSafeHwnd(),
                                                 dir + "/reference_merged_and_own_pane.png"));
  // On the screen the reference in its own pane shows each bar's body at its column on its own
  // scale, in the up colour where it closed above its open and the down colour below.
  CStock* own = nullptr;
  for (POSITION pos = canvas_->GetStockList()->GetHeadPosition(); pos;) {
    auto* stock = static_cast<CStock*>(canvas_->GetStockList()->GetNext(pos));
    if (stock->IsReferenceStock() && canvas_->GetSubCanvasIndexOfRef(stock->GetReferenceStockNo()) == 1) own = stock;
  }
  ASSERT_NE(own, nullptr);
  CChartObject* chart = own->GetPriceChart();
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(chart->GetSubCanvas(), canvas_->GetSubCanvasAt(1));
  const CHART_BONG_INFO& bong = own->GetChartProperty().display.bong;
  CDataObjectArray& bars = *own->GetStockDynamicList();
  int positions = 0;
  // The call returns the columns and writes their number into the argument.
  const XPOINT_POSITION* list = canvas_->GetXPoint()->GetPositionList(positions);
  int bodies = 0, right = 0;
  for (int p = 0; p < positions; ++p)
    for (int i = 0; i < bars.GetSize(); ++i) {
      // Bars and columns are matched by stamp, not by index, because a reference may lack bars
      // that the shared time axis has, or have extra ones.
      if (CBasicChart::KeyStamp(bars[i]) != list[p].stamp) continue;
      const double open = bars[i].open, close = bars[i].close;
      // Screen coordinates grow downwards, so the higher of open and close gives the smaller y and
      // is the top of the body.
      const int top = chart->GetYPos(std::max(open, close)), bottom = chart->GetYPos(std::min(open, close));
      // Bodies less than four pixels high are left out, as their middle may fall on an edge. This
      // also drops bars with equal open and close, which have neither an up nor a down body.
      if (bottom - top < 4) break;
      ++bodies;
      // The sample point is the middle of the body: a top of 100 and a bottom of 110 give 105. It
      // is then turned into screen coordinates, which the pixel reader takes.
      CPoint at(list[p].x, (top + bottom) / 2);
      canvas_->ClientToScreen(&at);
      // The comparison counts as 0 or 1, so this sums the bodies found in the expected colour.
      right += platform::test::ReadPixel(at.x, at.y) ==
               static_cast<COLORREF>(close > open ? bong.bong_upcolor : bong.bong_downcolor);
      break;
    }
  // Without a minimum, a chart with no visible bodies would pass the share check for want of
  // samples. With 50 bodies, 50 * 9 / 10 is 45, so at least 46 must match; the rest may be covered
  // by something drawn over them.
  EXPECT_GT(bodies, 10);
  EXPECT_GT(right, bodies * 9 / 10) << right << " of " << bodies << " bodies in their colour";
}


// AddRefSeries returns the new reference's number, or -1 when it refuses. The three refusals, for
// an unknown code, another chart kind and a tick period, come first and must leave the queue
// empty.
TEST_F(CanvasPublishTest, AReferenceIsAddedOnlyToACandleMainChartThatIsNotATickChart) {
  for (int i = 0; i < 10 && !host_.pending.empty(); ++i) host_.Deliver();
  EXPECT_EQ(canvas_->AddRefSeries("nosuchcode", -1, 0), -1);
  SetMainChartKind(1);
  EXPECT_EQ(canvas_->AddRefSeries("al2701", -1, 0), -1);
  SetMainChartKind(0);
  CHART_PROPERTY ticks = main_stock_->GetChartProperty();
  ticks.request.bongjugi_kind = 0;
  ticks.request.bongjugi = 10;
  // The record is put into the series directly, without a request, so the empty queue checked
  // below speaks for AddRefSeries alone. The same way leads back to the daily period.
  main_stock_->SetProperty(&ticks);
  EXPECT_EQ(canvas_->AddRefSeries("al2701", -1, 0), -1);
  EXPECT_TRUE(host_.pending.empty());
  ticks.request.bongjugi_kind = 4;
  ticks.request.bongjugi = 1;
  main_stock_->SetProperty(&ticks);

  // The -1 asks for a new pane and the last argument for the shared scale form. The result is a
  // reference in pane 1 whose low axis bits are 3.
  const int ref = canvas_->AddRefSeries("al2701", -1, 1);
  EXPECT_GT(ref, 0);
  EXPECT_FALSE(host_.pending.empty());
  for (int i = 0; i < 10 && !host_.pending.empty(); ++i) host_.Deliver();
  CStock* reference = canvas_->FindRefStock(ref);
  ASSERT_NE(reference, nullptr);
  EXPECT_EQ(reference->GetChartProperty().yaxis.yaxis_format & 0x0F, 3);
  EXPECT_EQ(canvas_->GetSubCanvasIndexOfRef(ref), 1);
}


// Adds a helper for tests that need two loaded references. A fatal check inside the helper ends
// the helper, not the test that called it.
class CanvasReferencesTest : public charttests::LoadedCanvasTest {
 protected:
  // Two references in panes of their own, loaded.
  void AddTwoReferences() {
    CHART_PROPERTY daily = main_stock_->GetChartProperty();
    ASSERT_EQ(canvas_->RequestReference("al2701", daily), 1);
    for (int i = 0; i < 10 && !host_.pending.empty(); ++i) host_.Deliver();
    ASSERT_EQ(canvas_->RequestReference("rb2701", daily), 1);
    for (int i = 0; i < 10 && !host_.pending.empty(); ++i) host_.Deliver();
    ASSERT_EQ(canvas_->GetStockCount(), 3);
  }
};

TEST_F(CanvasReferencesTest, AnInsertedReferenceTakesANewPaneAtItsPosition) {
  auto deliver = [this] {
    for (int i = 0; i < 10 && !host_.pending.empty(); ++i) host_.Deliver();
  };
  deliver();
  // Pane counts below are relative to this one. The refused calls must leave it unchanged, which
  // shows that no pane is made before the checks have passed.
  const int panes = canvas_->GetSubCanvasCount();
  EXPECT_EQ(canvas_->InsertRefSeriesPane("nosuchcode", 0), -1);
  SetMainChartKind(1);
  EXPECT_EQ(canvas_->InsertRefSeriesPane("al2701", 0), -1);
  SetMainChartKind(0);
  EXPECT_EQ(canvas_->GetSubCanvasCount(), panes);
  EXPECT_TRUE(host_.pending.empty());

  const int top = canvas_->InsertRefCode("al2701", 0);  // the host's call
  ASSERT_GT(top, 0);
  deliver();
  // A position beyond the end is taken as the end. Starting from one pane there are now three, and
  // the new reference sits at index 2, which is panes + 1.
  const int last = canvas_->InsertRefSeriesPane("rb2701", 99);
  ASSERT_GT(last, top);
  deliver();
  EXPECT_EQ(canvas_->GetSubCanvasCount(), panes + 2);
  EXPECT_EQ(canvas_->GetSubCanvasIndexOfRef(top), 0);
  EXPECT_EQ(canvas_->GetSubCanvasIndexOfRef(0), 1) << "the main chart moved down one pane";
  EXPECT_EQ(canvas_->GetSubCanvasIndexOfRef(last), panes + 1);
}

TEST_F(CanvasReferencesTest, MovingTheMainChartCarriesItsStrategiesShowMeAndPaintBarButNotItsIndicators) {
  // Attaches a formula object to the main series in the price pane. A strategy is handed in ready
  // made as a CSystem; for the other kinds null is passed and the series returns the object it
  // made.
  auto add = [this](int nKind, const char* lpszName) {
    _FORMULA_BASICINFO f;
    f.name = lpszName;
    f.kind = 1;
    f.path = CString("C:\\F\\") + lpszName;
    CFormulaChart* object = nullptr;
    if (nKind == FORMULA_OBJECT_STRATEGY) object = new CSystem(nKind, f, main_stock_);
    return main_stock_->AddFormulaChart(nKind, object, price_pane_, &f, 0, nullptr, 0, '0');
  };
  CFormulaChart* strategy = add(FORMULA_OBJECT_STRATEGY, "Signal");
  CFormulaChart* showMe = add(FORMULA_OBJECT_SHOWME, "Cross");
  CFormulaChart* paintBar = add(FORMULA_OBJECT_PAINTBAR, "Up");
  CFormulaChart* indicator = add(FORMULA_OBJECT_INDICATOR, "MA");
  for (CFormulaChart* object : {strategy, showMe, paintBar, indicator}) ASSERT_NE(object, nullptr);
  const int panes = canvas_->GetSubCanvasCount();
  // A pane index of -1 makes a new pane, and the last argument gives its place, here the top. The
  // main chart goes there along with the objects drawn on its bars, while the indicator stays in
  // the old pane.
  canvas_->SetSubCanvasIndexOfRef(0, -1, 0);
  ASSERT_EQ(canvas_->GetSubCanvasCount(), panes + 1);
  CSubCanvas* top = canvas_->GetSubCanvasAt(0);
  EXPECT_EQ(chart_->GetSubCanvas(), top);
  for (CFormulaChart* object : {strategy, showMe, paintBar}) EXPECT_EQ(object->GetSubCanvas(), top);
  EXPECT_EQ(indicator->GetSubCanvas(), price_pane_);
  // Already there: nothing; an unknown number: nothing.
  canvas_->SetSubCanvasIndexOfRef(0, 0, 0);
  canvas_->SetSubCanvasIndexOfRef(42, 0, 1);
  EXPECT_EQ(canvas_->GetSubCanvasCount(), panes + 1);
}

TEST_F(CanvasReferencesTest, AReferenceMovedIntoTheMainPaneSharesItsScale) {
  CHART_PROPERTY shared = main_stock_->GetChartProperty();
  // Form 3 is the shared scale, but the reference is requested into a pane of its own. It counts
  // as merged once it is moved next to the main chart, without a call to SetRefMerge.
  shared.yaxis.yaxis_format = 3;
  ASSERT_EQ(canvas_->RequestReference("al2701", shared), 1);
  for (int i = 0; i < 10 && !host_.pending.empty(); ++i) host_.Deliver();
  CStock* reference = canvas_->FindRefStock(1);
  ASSERT_NE(reference, nullptr);
  // Makes sure the move has something to do; a reference already in the price pane would pass the
  // last check without it.
  ASSERT_NE(reference->GetPriceChart()->GetSubCanvas(), price_pane_);
  canvas_->SetSubCanvasIndexOfRef(1, canvas_->GetSubCanvasIndex(price_pane_), 0);
  EXPECT_EQ(reference->GetPriceChart()->GetSubCanvas(), price_pane_);
  int merged = -1;
  canvas_->GetRefMerge(1, &merged);
  EXPECT_EQ(merged, 1);
}

TEST_F(CanvasReferencesTest, InFrameModesTwoAndThreeAReferenceTakesTheAreaOfAnEmptyFirstPane) {
  for (int i = 0; i < 10 && !host_.pending.empty(); ++i) host_.Deliver();
  // The mode belongs to the frame, so it is kept here and put back at the end.
  const int mode = frame_->GetChartMode();
  // A shown main chart keeps its pane.
  frame_->SetChartMode(2);
  const int shown = canvas_->AddRefSeries("al2701", -1, 0);
  ASSERT_GT(shown, 0);
  for (int i = 0; i < 10 && !host_.pending.empty(); ++i) host_.Deliver();
  EXPECT_EQ(price_pane_->GetDisplayMode(), 0);
  canvas_->RemoveRefChart(shown);
  // Removing the reference leaves its pane behind, so the pane is removed as well. The second half
  // then starts from a single pane, like the first.
  canvas_->RemoveSubCanvas(canvas_->GetSubCanvasAt(1));
  ASSERT_EQ(canvas_->GetSubCanvasCount(), 1);
  // A hidden one: the first pane shrinks to nothing once the new pane is there.
  int paneEmpty = 0;
  chart_->SetHidden(1, &paneEmpty);
  ASSERT_GT(canvas_->AddRefSeries("al2701", -1, 0), 0);
  // The sizes are checked after delivery, because the first pane gives up its area when the
  // reference's pane is in place.
  for (int i = 0; i < 10 && !host_.pending.empty(); ++i) host_.Deliver();
  ASSERT_EQ(canvas_->GetSubCanvasCount(), 2);
  EXPECT_EQ(price_pane_->GetDisplayMode(), 1);
  EXPECT_NE(price_pane_->GetHiddenFlag(), 0);
  EXPECT_EQ(price_pane_->GetPaneRatio(), 0.0);
  EXPECT_LE(price_pane_->GetPaneRect().Height(), 0);
  // The first pane has no height left, so the new one must have received a real area and not just
  // an entry in the pane list.
  EXPECT_GT(canvas_->GetSubCanvasAt(1)->GetPaneRect().Height(), 100);
  frame_->SetChartMode(mode);
}

// The canvas compares the new record with the series's present one and does what the difference
// calls for: a display change is stored and marked for recalculation, a request change asks the
// host again.
TEST_F(CanvasReferencesTest, AnAppliedRecordIsFollowedByWhatItsChangeNeeds) {
  auto deliver = [this] {
    for (int i = 0; i < 10 && !host_.pending.empty(); ++i) host_.Deliver();
  };
  deliver();
  CHART_PROPERTY record = main_stock_->GetChartProperty();
  EXPECT_EQ(canvas_->ApplySeriesPropertyChange(7, main_stock_, record, 0, 0), 0) << "an unknown kind";
  EXPECT_EQ(canvas_->ApplySeriesPropertyChange(1, nullptr, record, 0, 0), 0);
  EXPECT_TRUE(host_.pending.empty());

  // Display only: no request.
  record.display.bong.bongkind = 3;
  EXPECT_EQ(canvas_->ApplySeriesProperty(record, main_stock_), 1);
  EXPECT_TRUE(host_.pending.empty());
  EXPECT_EQ(main_stock_->GetChartProperty().display.bong.bongkind, 3);
  EXPECT_EQ(canvas_->GetRecalcFlag(), 1);

  // A new request: the main series is asked for again with the record.
  record = main_stock_->GetChartProperty();
  record.request.bongcount = 33;
  EXPECT_EQ(canvas_->ApplySeriesProperty(record, main_stock_), 1);
  EXPECT_FALSE(host_.pending.empty());
  deliver();
  // Taken again from the canvas after the reload, so the steps below do not rest on a pointer from
  // before it.
  main_stock_ = canvas_->GetMainStock();
  EXPECT_EQ(main_stock_->GetChartProperty().request.bongcount, 33);

  // And a reference with its own record.
  CHART_PROPERTY daily = main_stock_->GetChartProperty();
  ASSERT_EQ(canvas_->RequestReference("al2701", daily), 1);
  deliver();
  CStock* reference = canvas_->FindRefStock(1);
  ASSERT_NE(reference, nullptr);
  record = reference->GetChartProperty();
  record.request.bongcount = 20;
  EXPECT_GT(canvas_->ApplySeriesProperty(record, reference), 0);
  EXPECT_FALSE(host_.pending.empty());
  deliver();
  // Looked up by number again, since the reload may have touched the object; the number still
  // leads to the reference.
  EXPECT_EQ(canvas_->FindRefStock(1)->GetChartProperty().request.bongcount, 20);
}

TEST_F(CanvasReferencesTest, DeletingAllReferencesAsksForEachOneHoldingDataOrOnceForFormulas) {
  AddTwoReferences();
  const std::string tools = legacykit::LoadResString(36004).GetString();
  // The first refusal ends the command: one question is shown for two references, and all three
  // series remain.
  main_.answer = IDNO;
  canvas_->SendMessage(WM_COMMAND, 26023, 0);
  EXPECT_EQ(main_.texts, std::vector<std::string>{tools});
  EXPECT_EQ(canvas_->GetStockCount(), 3);

  main_.answer = IDYES;
  main_.texts.clear();
  canvas_->SendMessage(WM_COMMAND, 26023, 0);
  // With both questions answered yes there is one text per reference, so two equal ones.
  EXPECT_EQ(main_.texts, (std::vector<std::string>{tools, tools}));
  EXPECT_EQ(canvas_->GetStockCount(), 1);
  EXPECT_EQ(canvas_->GetMainStock(), main_stock_);

  AddTwoReferences();
  _FORMULA_BASICINFO ma;
  ma.name = "MA";
  ma.kind = 1;
  ma.path = "C:\\F\\MA.qid";
  // A formula on the main series changes the way of asking: a single question with another text
  // now covers both references.
  ASSERT_NE(main_stock_->AddFormulaChart(FORMULA_OBJECT_INDICATOR, nullptr, price_pane_, &ma, 0, nullptr, 0, '1'),
            nullptr);
  main_.texts.clear();
  canvas_->SendMessage(WM_COMMAND, 26023, 0);
  EXPECT_EQ(main_.texts, std::vector<std::string>{std::string(legacykit::LoadResString(36005).GetString())});
  EXPECT_EQ(canvas_->GetStockCount(), 1);
  main_stock_->RemoveAllFormulaCharts();
}

TEST_F(CanvasReferencesTest, TheSelectedReferenceTakesTheHostsSelectedItem) {
  CHART_PROPERTY daily = main_stock_->GetChartProperty();
  ASSERT_EQ(canvas_->RequestReference("al2701", daily), 1);
  for (int i = 0; i < 10 && !host_.pending.empty(); ++i) host_.Deliver();
  ASSERT_EQ(canvas_->GetStockCount(), 2);
  // References are added behind the main series, so the last entry is the one just loaded.
  auto* reference = static_cast<CStock*>(canvas_->GetStockList()->GetTail());
  ASSERT_TRUE(reference->IsReferenceStock());
  host_.selectedCode = "rb2701";
  // The command works on the selected chart. With the main chart selected it does nothing, so the
  // selection decides and not the mere presence of a reference.
  canvas_->SetSelectObject(main_stock_->GetPriceChart());
  canvas_->SendMessage(WM_COMMAND, 26024, 0);  // the main chart: nothing
  EXPECT_TRUE(host_.pending.empty());
  canvas_->SetSelectObject(reference->GetPriceChart());
  canvas_->SendMessage(WM_COMMAND, 26024, 0);
  for (int i = 0; i < 10 && !host_.pending.empty(); ++i) host_.Deliver();
  EXPECT_EQ(canvas_->GetStockCount(), 2);
  // The old pointer now reports the new code: the reference was reloaded in place and not replaced
  // by another object. The code is trimmed because it may carry padding.
  EXPECT_EQ(std::string(reference->GetFullCode().Trim().GetString()), "rb2701");
  // The selection is cleared so that the canvas does not keep pointing at the chart after the
  // test.
  canvas_->SetSelectObject(nullptr);
}


TEST_F(CanvasReferencesTest, EverySeriesIsAskedForAgainInItsPlace) {
  CHART_PROPERTY daily = main_stock_->GetChartProperty();
  ASSERT_EQ(canvas_->RequestReference("al2701", daily), 1);
  for (int i = 0; i < 10 && !host_.pending.empty(); ++i) host_.Deliver();
  ASSERT_EQ(canvas_->GetStockCount(), 2);
  auto* reference = static_cast<CStock*>(canvas_->GetStockList()->GetTail());
  EXPECT_EQ(canvas_->RerequestAllSeries(0), -1);  // days: only when forced
  EXPECT_TRUE(host_.pending.empty());
  // The number of requests so far. Comparing with it shows what the forced call adds, apart from
  // the loading requests made earlier.
  const size_t before = host_.requests.size();
  EXPECT_GE(canvas_->RerequestAllSeries(1), 0);
  // At least one request goes out at once. The count of two is checked after delivery, since the
  // reference's request may follow later.
  EXPECT_GT(host_.requests.size(), before);
  for (int i = 0; i < 10 && !host_.pending.empty(); ++i) host_.Deliver();
  EXPECT_GE(host_.requests.size(), before + 2);  // the main series and the reference
  EXPECT_EQ(canvas_->GetStockCount(), 2);
  EXPECT_EQ(canvas_->GetMainStock(), main_stock_);
  // The same object as before, in the same pane: the answer fills the existing series and does not
  // add one.
  EXPECT_EQ(canvas_->GetStockList()->GetTail(), reference);
  EXPECT_EQ(reference->GetPriceChart()->GetSubCanvas(), canvas_->GetSubCanvasAt(1));
}

TEST_F(CanvasReferencesTest, TheDataServersNewLogInAsksForEverySeriesAgain) {
  // Registering the same name yields the same message number, so the test obtains the one the
  // canvas listens for without sharing a constant.
  const UINT restored = ::RegisterWindowMessage(TIV_MSGNAME_DATA_LINK_RESTORED);
  CHART_PROPERTY daily = main_stock_->GetChartProperty();
  ASSERT_EQ(canvas_->RequestReference("al2701", daily), 1);
  for (int i = 0; i < 10 && !host_.pending.empty(); ++i) host_.Deliver();
  ASSERT_EQ(canvas_->GetStockCount(), 2);
  const size_t before = host_.requests.size();
  // Days too: the answer reaches the server's newest bar, so the live bars leave no gap.
  EXPECT_GE(canvas_->SendMessage(restored, 0, 0), 0);
  for (int i = 0; i < 10 && !host_.pending.empty(); ++i) host_.Deliver();
  EXPECT_GE(host_.requests.size(), before + 2);  // the main series and the reference
  EXPECT_EQ(canvas_->GetStockCount(), 2);
  EXPECT_EQ(canvas_->GetMainStock(), main_stock_);

  // While a request is out, its answer brings the newest bars: nothing more is asked.
  ASSERT_GE(canvas_->RerequestAllSeries(1), 0);
  // Requires a request to be out before the message is sent again. The message then returns -1 and
  // the request count stays where it was.
  ASSERT_TRUE(canvas_->HasPendingRequests());
  const size_t waiting = host_.requests.size();
  EXPECT_EQ(canvas_->SendMessage(restored, 0, 0), -1);
  EXPECT_EQ(host_.requests.size(), waiting);
  // Takes in the answers still waiting, so the test does not end with a request open.
  for (int i = 0; i < 10 && !host_.pending.empty(); ++i) host_.Deliver();
}

TEST_F(CanvasReferencesTest, AStrategyChartIsReloadedKeepingItsTradeState) {
  const UINT restored = ::RegisterWindowMessage(TIV_MSGNAME_DATA_LINK_RESTORED);
  _FORMULA_BASICINFO formula;
  formula.name = "Cross";
  formula.kind = 5;
  formula.path = "C:\\F\\Cross.qst";
  // Handed over when the strategy is attached; its trade state is then reached through
  // GetSysTradeInfo.
  SYSTRADE_INFO info;
  info.Name = "Cross";
  info.Setup.Excute = 2;
  auto* strategy = static_cast<CSystem*>(main_stock_->AddFormulaChart(
      FORMULA_OBJECT_STRATEGY, new CSystem(FORMULA_OBJECT_STRATEGY, formula), price_pane_, &formula, 0, &info, 0, '0'));
  ASSERT_EQ(main_stock_->GetSystemChart(), strategy);
  // Set by hand as a mark. After the log-in message it must still be 1, and after the plain reload
  // at the end it must be 0.
  strategy->GetSysTradeInfo()->RunState[0] = 1;  // an entry was traded
  const size_t before = host_.requests.size();
  EXPECT_GE(canvas_->SendMessage(restored, 0, 0), 0);
  // The canvas remembers to keep the state from the moment it asks until the answers are in. The
  // flag must be gone after delivery, or a later plain reload would keep the state too.
  EXPECT_TRUE(canvas_->IsStrategyStateKept());
  for (int i = 0; i < 10 && !host_.pending.empty(); ++i) host_.Deliver();
  EXPECT_GT(host_.requests.size(), before) << "the strategy chart asks for its bars too";
  EXPECT_EQ(canvas_->GetMainStock(), main_stock_);
  ASSERT_EQ(main_stock_->GetSystemChart(), strategy) << "the strategy stays on the chart";
  EXPECT_FALSE(canvas_->IsStrategyStateKept());
  EXPECT_EQ(strategy->GetSysTradeInfo()->RunState[0], 1);

  // A plain new answer (another load of the series) starts the strategy over, as before.
  ASSERT_GE(canvas_->RerequestAllSeries(1), 0);
  for (int i = 0; i < 10 && !host_.pending.empty(); ++i) host_.Deliver();
  EXPECT_EQ(strategy->GetSysTradeInfo()->RunState[0], 0);
  main_stock_->RemoveAllFormulaCharts();
}

}  // namespace canvas_series_commands_test
