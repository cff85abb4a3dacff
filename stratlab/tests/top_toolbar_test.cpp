// The chart's top tool bar: period buttons and boxes from the series record, the request-
// period control's modes and dates, the short-cut switch by the host's item list, and the
// request period reaching the canvas; pictures of the frame with its bars.
#include <gtest/gtest.h>

#include <filesystem>

#include "chart_fixture.h"
#include "platform/testing/capture.h"
#include "stratlab/shell/toolbars/toptoolbar.h"

namespace charttests {
namespace {

namespace fs = std::filesystem;

// Each case makes its own frame and reads the bar or the period control through it. The cases
// share no bar state, but inside a case the steps build on one another.
class TopToolBarTest : public ChartTest {
 protected:
  // The messages posted while the frame is made are pumped before it is handed out, so a case sees
  // a settled bar. A null frame is passed on, which is why callers start with ASSERT_NE.
  TestFrame* MakeBarFrame(int nMode) {
    TestFrame* frame = MakeFrame(nMode, CRect(0, 0, 1000, 700), nullptr, 1);
    if (frame) platform::test::PumpMessages();
    return frame;
  }
  static void Shoot(CWnd& wnd, const char* name) {
    const fs::path dir = SCREENSHOT_DIR;
    fs::create_directories(dir);
    platform::test::PumpMessages();
    // RDW_UPDATENOW paints the window and its children before the call returns. Without it the
    // capture could catch an area that is only marked as invalid.
    wnd.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    platform::test::PumpMessages();
    EXPECT_TRUE(platform::test::CaptureWindowToPng(wnd.GetSafeHwnd(), (dir / name).string()));
  }
  // Only year, month and day are filled; the time of day and the day of the week stay zero.
  static SYSTEMTIME Date(int y, int m, int d) {
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(y);
    st.wMonth = static_cast<WORD>(m);
    st.wDay = static_cast<WORD>(d);
    return st;
  }
};

// All cases run on one bar, so each also checks that the button pressed before is released: after
// 1/300 the minute button is down, and 4/1 must lift it. Kind 1 presses the minute button at 60
// and 300 but not at 30.
TEST_F(TopToolBarTest, PeriodKindButtonsFollowTheRecordsPeriod) {
  TestFrame* frame = MakeBarFrame(CHARTMODE_REALTIME);
  ASSERT_NE(frame, nullptr);
  CSystemChartTopToolBar* bar = frame->GetTopToolBar();
  ASSERT_NE(bar, nullptr);
  struct Case {
    int kind, period;
    UINT pressed;  // 0: none
  } cases[] = {{1, 30, 0}, {1, 60, ID_TB_MINUTE}, {1, 300, ID_TB_MINUTE}, {4, 1, ID_TB_DAY}, {3, 1, ID_TB_WEEK},
               {2, 1, ID_TB_MONTH}, {0, 1, ID_TB_TICK}, {5, 60, 0}};
  const UINT ids[] = {ID_TB_DAY, ID_TB_WEEK, ID_TB_MONTH, ID_TB_MINUTE, ID_TB_TICK};
  CHART_PROPERTY property{};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << "/" << c.period);
    property.request.bongjugi_kind = c.kind;
    property.request.bongjugi = c.period;
    bar->SetPeriodButtons(property, TRUE);
    // Every button is checked, not just the expected one. With pressed at 0 no id matches, so all
    // five must be up.
    for (UINT id : ids) {
      EXPECT_EQ(bar->IsPeriodPressed(id), id == c.pressed) << id;
      auto* button = static_cast<widgetlegacy::CXTRollOverButton*>(bar->GetControl(id));
      // Each button has two neighbouring bitmaps, base when up and base + 1 when pressed. For 4/1
      // the day button must show 9144 while week, month, minute and tick show 9145, 9147, 9149 and
      // 9151.
      const UINT base = id == ID_TB_DAY ? 9143 : id == ID_TB_WEEK ? 9145 : id == ID_TB_MONTH ? 9147 : id == ID_TB_MINUTE ? 9149 : 9151;
      EXPECT_EQ(button->GetCurrentBitmapID(), id == c.pressed ? base + 1 : base) << id;
    }
  }
  // The period boxes answer their numbers.
  bar->SetMinutePeriod(240);
  EXPECT_EQ(bar->GetMinutePeriod(), 240);
  bar->SetTickPeriod(120);
  // The tick period is set on the bar but read through the frame, so the frame's getter must
  // answer the bar's value.
  EXPECT_EQ(frame->GetToolBarTickPeriod(), 120);
}

// The steps depend on their order: the pickers carry their dates from one SetChartProperty to the
// next, and the expected values count on that.
TEST_F(TopToolBarTest, RequestPeriodModesAndDatesFromTheRecord) {
  TestFrame* frame = MakeBarFrame(CHARTMODE_REALTIME);
  ASSERT_NE(frame, nullptr);
  CChartPeriodControl& period = frame->GetTopToolBar()->GetPeriodControl();
  // Outside simulation mode: count mode, the mode box disabled, counts up to 5000.
  EXPECT_EQ(period.GetMode(), CChartPeriodControl::MODE_COUNT);
  EXPECT_FALSE(period.GetModeBox().IsWindowEnabled());
  CRect rc;
  period.GetWindowRect(&rc);
  EXPECT_EQ(rc.Width(), 120);

  // Known dates go in first, so that a picker keeping its date can be told from one showing some
  // default.
  SYSTEMTIME start = Date(2020, 3, 4), end = Date(2020, 5, 6);
  period.GetStartPicker().SetTime(&start);
  period.GetEndPicker().SetTime(&end);
  CHART_PROPERTY property{};
  property.request.startdaykind = 0;
  property.request.bongcount = 300;
  property.request.StartDate = 0;  // not a date: both pickers keep theirs
  property.request.EndDate = 20211231;
  period.SetChartProperty(property);
  EXPECT_EQ(period.GetMode(), CChartPeriodControl::MODE_DATES);
  period.GetWindowRect(&rc);
  EXPECT_EQ(rc.Width(), 240);
  EXPECT_EQ(period.GetStartDate(), 20200304);
  // The end date 20211231 is valid by itself, yet the picker still shows 20200506: a bad start
  // date holds back the whole pair.
  EXPECT_EQ(period.GetEndDate(), 20200506);
  EXPECT_TRUE(period.GetEndPicker().IsWindowVisible());
  EXPECT_FALSE(period.GetCountEdit().IsWindowVisible());

  // The rows build on each other. The first sets both pickers, and the other two expect those
  // dates to survive a bad end and a bad start; in the last row even the valid 20220101 is not
  // taken.
  struct Case {
    int start, end, shownStart, shownEnd;
  } cases[] = {
      {20210105, 20211231, 20210105, 20211231},
      {20210105, 20211300, 20210105, 20211231},  // month 13: the end picker keeps its date
      {18991231, 20220101, 20210105, 20211231},  // before 1900: both keep theirs
  };
  for (const Case& c : cases) {
    property.request.StartDate = c.start;
    property.request.EndDate = c.end;
    period.SetChartProperty(property);
    EXPECT_EQ(period.GetStartDate(), c.shownStart) << c.start;
    EXPECT_EQ(period.GetEndDate(), c.shownEnd) << c.end;
  }

  // Kind 1 goes back to the count. bongcount is still 300 from above, and that is the text the
  // edit must show.
  property.request.startdaykind = 1;
  period.SetChartProperty(property);
  EXPECT_EQ(period.GetMode(), CChartPeriodControl::MODE_COUNT);
  period.GetWindowRect(&rc);
  EXPECT_EQ(rc.Width(), 120);
  CString count;
  period.GetCountEdit().GetWindowText(count);
  EXPECT_EQ(count, CString("300"));
}

TEST_F(TopToolBarTest, EnterInTheEndPickerAndTheCountReachTheCanvas) {
  TestFrame* frame = MakeBarFrame(CHARTMODE_SIMULATION);
  ASSERT_NE(frame, nullptr);
  frame->recording = false;
  CCanvas* canvas = frame->CreateCanvas(1, 0);
  ASSERT_NE(canvas, nullptr);
  ASSERT_TRUE(canvas->RequestChartData("cu2701", nullptr));
  host_.Deliver();
  ASSERT_NE(canvas->GetMainStockObject(), nullptr);

  CChartPeriodControl& period = frame->GetTopToolBar()->GetPeriodControl();
  EXPECT_EQ(period.GetMode(), CChartPeriodControl::MODE_DATES) << "simulation starts with dates";
  EXPECT_TRUE(period.GetModeBox().IsWindowEnabled());
  SYSTEMTIME start = Date(2019, 1, 2), end = Date(2019, 12, 30);
  period.GetStartPicker().SetTime(&start);
  period.GetEndPicker().SetTime(&end);
  // SendMessage runs the picker's handler before it returns, so the request can be read at once
  // without pumping.
  period.GetEndPicker().SendMessage(WM_KEYDOWN, VK_RETURN, 0);
  // A reference into the canvas's property, not a copy: the checks after the count edit read the
  // new values through it.
  const CHART_REQUEST_INFO& request = canvas->GetChartPropertyP()->request;
  EXPECT_EQ(request.startdaykind, 0);
  EXPECT_EQ(request.StartDate, 20190102);
  EXPECT_EQ(request.EndDate, 20191230);

  // The mode box switches to count; Enter in the count edit sends the count.
  period.GetModeBox().SetCurSel(1);
  // SetCurSel does not notify the parent by itself, so the CBN_SELCHANGE a user's choice would
  // cause is sent by hand, with the id in the low word and the code in the high word.
  period.SendMessage(WM_COMMAND, MAKEWPARAM(CChartPeriodControl::ID_MODE, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(period.GetModeBox().GetSafeHwnd()));
  EXPECT_EQ(period.GetMode(), CChartPeriodControl::MODE_COUNT);
  period.GetCountEdit().SetWindowText("750");
  period.GetCountEdit().SendMessage(WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(request.startdaykind, 1);
  EXPECT_EQ(request.bongcount, 750);
}

// The host's flag is set before each frame is made, and each value gets a new frame. Nothing here
// covers a flag that changes under a living frame.
TEST_F(TopToolBarTest, TheShortCutSwitchNeedsTheHostsItemList) {
  host_.kindListPresent = 0;
  TestFrame* without = MakeBarFrame(CHARTMODE_REALTIME);
  ASSERT_NE(without, nullptr);
  EXPECT_TRUE(without->GetTopToolBar()->IsShortCutSwitchHidden());
  EXPECT_FALSE(without->GetTopToolBar()->GetControl(ID_TB_SHORTCUT)->IsWindowVisible());

  host_.kindListPresent = 1;
  TestFrame* with = MakeBarFrame(CHARTMODE_REALTIME);
  ASSERT_NE(with, nullptr);
  CSystemChartTopToolBar* bar = with->GetTopToolBar();
  EXPECT_FALSE(bar->IsShortCutSwitchHidden());
  auto* toggle = static_cast<widgetlegacy::CXTRollOverButton*>(bar->GetControl(ID_TB_SHORTCUT));
  EXPECT_EQ(toggle->GetCurrentBitmapID(), 9193u) << "the short-cut bar starts shown";
  // The bar-data drop-down is a simulation command; the split-form button has a place.
  EXPECT_TRUE(bar->IsWindowVisible());
  // A child of a hidden window counts as not visible too, so this check means something only
  // because the bar itself was found visible just before.
  EXPECT_FALSE(bar->GetControl(ID_TB_BARDATA)->IsWindowVisible());
  CRect button;
  EXPECT_TRUE(bar->GetCommandRect(ID_TB_SPLITFORM, button));
  // An id without a button must be refused, not answered with a rectangle.
  EXPECT_FALSE(bar->GetCommandRect(12345, button));
}

// For people to look at, compared with nothing: scripts/pictures writes it.
TEST_F(TopToolBarTest, DISABLED_PicturesOfTheFrameWithItsBars) {
  // The DISABLED_ prefix makes GoogleTest skip the case unless disabled tests are asked for.
  host_.kindListPresent = 1;
  TestFrame* counting = MakeBarFrame(CHARTMODE_REALTIME);
  ASSERT_NE(counting, nullptr);
  CCanvas* canvas = counting->CreateCanvas(1, 0);
  ASSERT_TRUE(canvas->RequestChartData("cu2701", nullptr));
  host_.Deliver();
  Shoot(parent_, "chartframe_toolbar_count.png");
  // Both pictures are taken of parent_, so the first frame goes away before the second is made.
  counting->DestroyWindow();

  TestFrame* dating = MakeBarFrame(CHARTMODE_SIMULATION);
  ASSERT_NE(dating, nullptr);
  Shoot(parent_, "chartframe_toolbar_dates.png");
}

}  // namespace
}  // namespace charttests
