// The x axis: label steps, the fixed-minute table, the scheme by period and spacing, value
// steps of the volume axis, the calendar helpers, and what the month and year labels and the
// first label draw.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "stratlab/canvas/canvas.h"
#include "legacykit.h"
#include "pixelcanvas.h"
#include "platform/testing/capture.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/xaxis.h"
#include "stratlab/series/xpoint.h"

namespace xaxis_test {

// A stamp is the date times this scale plus a ten-digit time, two digits each for hour, minute and
// second and then four for fractions. 09:30 on 1 December 2026 is 20261201 * 10000000000 +
// 930000000.
constexpr LONGLONG kDateScale = 10000000000LL;
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kInk = RGB(0, 0, 0);

// The step is how many bars one label stands for, so it grows as bars get closer. The pairs sit on
// or near the cut-offs: at 2 pixels the step is 16, while 1.9 already falls through to 31, which
// still holds at 0.1.
TEST(XAxisTables, LabelStepsBySpacing) {
  const struct {
    double spacing;
    int step;
  } cases[] = {{33, 1}, {20, 2}, {13, 3}, {8, 4}, {7, 5}, {6, 6}, {5, 7}, {4, 8}, {3, 11}, {2, 16}, {1.9, 31}, {0.1, 31}};
  for (const auto& c : cases) EXPECT_EQ(CBaseXAxis::CalcLabelStep(c.spacing), c.step) << c.spacing;
}

// The arguments are the period in minutes and the spacing in pixels. Callers must tell two
// refusals apart: -1 leaves the automatic step in force, while 0 switches it off.
TEST(XAxisTables, FixedMinuteSteps) {
  EXPECT_EQ(CTimeBaseXAxis::FixedMinuteStep(1, 1.5), 60);
  EXPECT_EQ(CTimeBaseXAxis::FixedMinuteStep(1, 1), 180);
  EXPECT_EQ(CTimeBaseXAxis::FixedMinuteStep(5, 8), 12);
  EXPECT_EQ(CTimeBaseXAxis::FixedMinuteStep(20, 2), 48);
  EXPECT_EQ(CTimeBaseXAxis::FixedMinuteStep(20, 2.5), -1);  // no cell: the automatic step stays
  EXPECT_EQ(CTimeBaseXAxis::FixedMinuteStep(1, 203), 0);     // beyond the last column: off
  EXPECT_EQ(CTimeBaseXAxis::FixedMinuteStep(120, 40), 2);
  EXPECT_EQ(CTimeBaseXAxis::FixedMinuteStep(7, 8), -1);      // not a fixed-minute period
}

// MinuteLayout takes its period in seconds, so 60 is a one-minute bar and 14400 four hours. The
// middle argument of KindLayout is the label step for the given spacing: 8 pixels goes with step 4
// and 13 with step 3, as in CalcLabelStep.
TEST(XAxisTables, SchemesByPeriodAndSpacing) {
  using L = CTimeBaseXAxis;
  EXPECT_EQ(L::MinuteLayout(60, 0.7), L::LAYOUT_HOUR);
  EXPECT_EQ(L::MinuteLayout(60, 1.5), L::LAYOUT_TIME);
  EXPECT_EQ(L::MinuteLayout(60, 0.004), L::LAYOUT_YEAR);
  EXPECT_EQ(L::MinuteLayout(120, 0.2), L::LAYOUT_TIME);  // a boundary both rows exclude
  EXPECT_EQ(L::MinuteLayout(600, 6), L::LAYOUT_HOUR);
  EXPECT_EQ(L::MinuteLayout(14400, 30), L::LAYOUT_DAY);  // above three hours: days
  EXPECT_EQ(L::MinuteLayout(7200, 30), L::LAYOUT_TIME);
  EXPECT_EQ(L::KindLayout(2, 4, 8), L::LAYOUT_YEAR);
  EXPECT_EQ(L::KindLayout(2, 3, 13), L::LAYOUT_MONTH);
  EXPECT_EQ(L::KindLayout(4, 8, 4), L::LAYOUT_MONTH);
  EXPECT_EQ(L::KindLayout(4, 4, 8), L::LAYOUT_WEEK);
  EXPECT_EQ(L::KindLayout(4, 31, 0.5), L::LAYOUT_YEAR);
  EXPECT_EQ(L::KindLayout(0, 31, 0.3), L::LAYOUT_HOUR);
  EXPECT_EQ(L::KindLayout(9, 4, 8), L::LAYOUT_NONE);
  EXPECT_EQ(L::KindLayout(-1, 4, 8), L::LAYOUT_NONE);
}

TEST(XAxisTables, VolumeStepsAndCalendar) {
  EXPECT_EQ(CVolumeBaseXAxis::CalcValueStep(0, 1000), 500);
  EXPECT_EQ(CVolumeBaseXAxis::CalcValueStep(0, 100), 50);
  EXPECT_EQ(CVolumeBaseXAxis::CalcValueStep(1000, 1003), 2);
  EXPECT_EQ(CVolumeBaseXAxis::CalcValueStep(0, 100000), 50000);
  EXPECT_EQ(CTimeBaseXAxis::IsMonday(20261214), 1);
  EXPECT_EQ(CTimeBaseXAxis::IsMonday(20261217), 0);
  EXPECT_EQ(CTimeBaseXAxis::WeekOfYear(20260101), 1);  // a Thursday
  EXPECT_EQ(CTimeBaseXAxis::WeekOfYear(20260104), 2);  // the first Sunday starts week 2
  EXPECT_EQ(CTimeBaseXAxis::WeekOfYear(20261231), 53);
  // The level names the largest unit that differs between two stamps: 7 for the year, 6 for the
  // month, 4 for the day, 3 for the hour, and -1 when nothing changed. The week drawing further
  // down branches on 4, 6 and 7.
  EXPECT_EQ(CBaseXAxis::GetDateChangeLevel(20261231 * kDateScale, 20270101 * kDateScale), 7);
  EXPECT_EQ(CBaseXAxis::GetDateChangeLevel(20261130 * kDateScale, 20261201 * kDateScale), 6);
  EXPECT_EQ(CBaseXAxis::GetDateChangeLevel(20261201 * kDateScale, 20261202 * kDateScale), 4);
  EXPECT_EQ(CBaseXAxis::GetDateChangeLevel(20261201 * kDateScale + 930000000LL, 20261201 * kDateScale + 1000000000LL), 3);
  EXPECT_EQ(CBaseXAxis::GetDateChangeLevel(20261201 * kDateScale, 20261201 * kDateScale), -1);
  // One date before 1900, one with month 13 and one with day 0. Each must throw rather than return
  // a week number.
  for (LONG bad : {18991231L, 20261301L, 20261200L}) {
    bool refused = false;
    try {
      CTimeBaseXAxis::WeekOfYear(bad);
    } catch (CInvalidArgException* e) {
      refused = true;
      // The exception arrives as a pointer, as MFC throws them, so the handler that catches it has
      // to free it.
      e->Delete();
    }
    EXPECT_TRUE(refused) << bad;
  }
}

// A canvas's x mapping and an axis strip at rows 180 .. 200 of a 400 x 220 picture.
class XAxisDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CANVAS_PROPERTY* property = canvas_.GetCanvasProperty();
    property->etc.MaginCount = 0;
    property->etc.UseFixAxis = 0;
    property->etc.KeepXMargin = 0;
    // Mode 0 lets period and spacing choose the layout. The tests set 1, 2 or 3 to force days,
    // weeks or months, and a test that goes on to check the automatic choice must put 0 back.
    property->info.XAxisMode = 0;
    pane_.SetLayoutRects(CRect(0, 180, 400, 200), CRect(), CRect());
    axis_.Attach(canvas_.GetXPoint(), &pane_);
    axis_.SetDrawInfo(PS_SOLID, RGB(200, 200, 200), 0, 0);
  }
  CXPoint& X() { return *canvas_.GetXPoint(); }
  // Bars of the period at the stamps, laid out at the spacing; the view from index first.
  void Lay(const std::vector<LONGLONG>& stamps, int nKind, int nPeriod, double spacing, int first = -1) {
    CHART_PROPERTY property{};
    property.request.bongjugi_kind = nKind;
    property.request.bongjugi = nPeriod;
    // The positions are worked out last, from the stamps, width, spacing and view range set before
    // them. XOf reads that list, so any change to these inputs needs another RecalcPositions.
    X().SetOwnProperty(1);
    X().SetSymbolViewInfo(property);
    X().SetDataEx(stamps.data(), static_cast<int>(stamps.size()), 0);
    X().SetViewWidth(400);
    X().SetBarSpacingRaw(spacing);
    // The end index is far beyond any bar, which asks for everything up to the newest one. When
    // the bars don't fit, the range read back differs from the one requested: the month test below
    // asks from -1 and requires a first index above 0.
    X().SetViewIndexRange(first, 1 << 30);
    X().RecalcPositions();
  }
  // Only an exact stamp matches. -1 means the bar has no position in the current list, so a test
  // should check for it before using the result as a column.
  int XOf(LONGLONG stamp) {
    int n = 0;
    const XPOINT_POSITION* positions = X().GetPositionList(n);
    for (int i = 0; i < n; ++i)
      if (positions[i].stamp == stamp) return positions[i].x;
    return -1;
  }
  // The length of the tick at x below the strip's top.
  int TickAt(int x) {
    // Counting starts at row 180, just under the axis line on row 179, and stops at the first
    // pixel that isn't black. The cap of 8 keeps a solid column from running on.
    int n = 0;
    while (n < 8 && picture_.At(x, 180 + n) == kInk) ++n;
    return n;
  }
  // Counts pure black only, so the grey grid lines set up above don't add to it. Columns are
  // clipped to the picture but rows are not, so the rectangle must lie within its height.
  int InkIn(const CRect& rc) {
    int n = 0;
    for (int y = rc.top; y < rc.bottom; ++y)
      for (int x = std::max(0, static_cast<int>(rc.left)); x < rc.right && x < 400; ++x) n += picture_.At(x, y) == kInk;
    return n;
  }
  void Save(const char* file) {
    const std::string dir = std::string(SCREENSHOT_DIR) + "/xaxis";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(platform::test::SaveBitmapToPng(picture_.bitmap(), dir + "/" + file)) << file;
  }
  // The text colour is also the colour of the axis line, so it has to be black before Draw for the
  // ink checks to find anything. The layout is known only after drawing.
  CTimeBaseXAxis::Layout Paint() {
    picture_.Fill(kWhite);
    picture_.dc().SetTextColor(kInk);
    CTimeBaseXAxis painter(&axis_);
    painter.Draw(&picture_.dc());
    return painter.GetLastLayout();
  }

  CCanvas canvas_;
  CSubCanvas pane_{&canvas_};
  CXAxis axis_;
  stratlabtest::PixelCanvas picture_{400, 220};
};

std::vector<LONGLONG> Minutes(int n) {
  std::vector<LONGLONG> out;
  LONGLONG stamp = 20261201 * kDateScale + 900000000LL;  // 09:00
  // The next minute comes from the calendar helper because a stamp holds decimal fields: adding a
  // plain minute to 09:59 would give 09:60 instead of 10:00.
  for (int i = 0; i < n; ++i, stamp = legacykit::GetNextDtimeBySec(stamp, 60)) out.push_back(stamp);
  return out;
}

std::vector<LONGLONG> Months(int n) {
  std::vector<LONGLONG> out;
  // Each stamp is the first of a month from January 2000. For i = 14, 14 / 12 adds one year and 14
  // % 12 adds two months, giving 20010301.
  for (int i = 0; i < n; ++i) out.push_back((20000101 + (i / 12) * 10000 + (i % 12) * 100) * kDateScale);
  return out;
}

TEST_F(XAxisDrawTest, TheSchemeFollowsPeriodAndSpacing) {
  Lay(Minutes(600), 1, 60, 0.7);
  EXPECT_EQ(Paint(), CTimeBaseXAxis::LAYOUT_HOUR);
  Lay(Minutes(300), 1, 60, 1.5);
  // The painter is built by hand here because Paint discards its own, and the label step and
  // fixed-minute flag have to be read after drawing.
  CTimeBaseXAxis painter(&axis_);
  picture_.Fill(kWhite);
  picture_.dc().SetTextColor(kInk);
  painter.Draw(&picture_.dc());
  EXPECT_EQ(painter.GetLastLayout(), CTimeBaseXAxis::LAYOUT_TIME);
  // 60 is the table's cell for one-minute bars at 1.5 pixels, replacing the automatic step.
  EXPECT_EQ(painter.GetLabelStep(), 60);
  EXPECT_EQ(painter.GetFixedMinuteFlag(), 1);
  Save("minutes_1_5.png");
  Lay(Months(120), 2, 1, 8);
  EXPECT_EQ(Paint(), CTimeBaseXAxis::LAYOUT_YEAR);
  Lay(Months(120), 2, 1, 13);
  EXPECT_EQ(Paint(), CTimeBaseXAxis::LAYOUT_MONTH);
  Save("months_13.png");
  // The canvas's fixed layouts win.
  canvas_.GetCanvasProperty()->info.XAxisMode = 2;
  EXPECT_EQ(Paint(), CTimeBaseXAxis::LAYOUT_WEEK);
  canvas_.GetCanvasProperty()->info.XAxisMode = 0;
  // A period kind above 8 draws only the top line.
  Lay(Months(120), 9, 1, 13);
  EXPECT_EQ(Paint(), CTimeBaseXAxis::LAYOUT_NONE);
  // The strip starts at row 180, so the line lies one row above it. The next check shows that the
  // strip itself stays empty.
  EXPECT_EQ(picture_.At(200, 179), kInk);
  EXPECT_EQ(InkIn(CRect(0, 180, 400, 200)), 0);
}

TEST_F(XAxisDrawTest, AMonthNameTooCloseGetsATickAndAYearAlwaysShows) {
  const int monthWidth = picture_.dc().GetTextExtent("Sep", 3).cx;
  ASSERT_GT(monthWidth, 10);
  // Weekly bars 8 pixels apart (step 4 keeps whole month names); the months change every
  // `per` bars, closer than a name is wide. A year of bars before keeps the first bar out
  // of the view.
  const int per = std::max(1, (monthWidth - 2) / 8);
  std::vector<LONGLONG> stamps;
  // These hundred days end in April 2025, so the first August bar is a change of year and not just
  // of month.
  for (int d = 0; d < 100; ++d) stamps.push_back(legacykit::GetNextDtimeBySec(20250101 * kDateScale, d * 86400LL));
  for (LONG month : {20260801L, 20260901L, 20261001L, 20261101L, 20261201L, 20270101L})
    for (int d = 0; d < per; ++d) stamps.push_back((month + d) * kDateScale);
  canvas_.GetCanvasProperty()->info.XAxisMode = 3;  // month labels
  Lay(stamps, 3, 1, 8.0);
  EXPECT_EQ(Paint(), CTimeBaseXAxis::LAYOUT_MONTH);
  // August starts 2026: a year label, which September is too close to.
  const int aug = XOf(20260801 * kDateScale), sep = XOf(20260901 * kDateScale), oct = XOf(20261001 * kDateScale);
  const int nov = XOf(20261101 * kDateScale), dec = XOf(20261201 * kDateScale), jan = XOf(20270101 * kDateScale);
  ASSERT_GE(aug, 0);
  ASSERT_GE(jan, 0);
  // A tick of 4 marks a change that was given a label and 3 one whose label had no room. December
  // keeps its 4 even though January's year then takes the place of its name.
  EXPECT_EQ(TickAt(aug), 4);
  EXPECT_EQ(TickAt(sep), 3);
  EXPECT_EQ(TickAt(oct), 4);  // labelled
  EXPECT_EQ(TickAt(nov), 3);  // its name would overlap October's
  EXPECT_EQ(TickAt(dec), 4);
  EXPECT_EQ(TickAt(jan), 4);  // a year displaces the month before it
  // Ticks end well above row 187, so ink from there down can only be label text.
  EXPECT_GT(InkIn(CRect(jan - 3, 187, jan + 3, 200)), 0);
  int first = 0, last = 0;
  X().GetViewIndexRange(first, last);
  // The check that follows means something only if the first bar really is scrolled out of view.
  ASSERT_GT(first, 0);
  // No year is forced at the left while the first bar is out of view...
  EXPECT_EQ(InkIn(CRect(0, 187, 10, 200)), 0);
  // ...and it is while the view starts at the first bar.
  Lay(std::vector<LONGLONG>(stamps.begin() + 100, stamps.end()), 3, 1, 8.0);
  Paint();
  EXPECT_GT(InkIn(CRect(0, 187, 10, 200)), 0);
}

TEST_F(XAxisDrawTest, TheNewestBarBoxStandsInTheAxisColumn) {
  // The third rectangle is the axis column, at 340 to 400 beside the strip. The search spot must
  // fill it exactly, and the tag spot must be 15 pixels wide and end 3 pixels to its left.
  pane_.SetLayoutRects(CRect(0, 180, 340, 200), CRect(), CRect(340, 180, 400, 200));
  Lay(Minutes(50), 1, 60, 6);
  picture_.Fill(kWhite);
  axis_.Draw(&picture_.dc(), 0);
  EXPECT_EQ(canvas_.GetDateSearchSpot(), CRect(340, 180, 400, 200));
  EXPECT_EQ(canvas_.GetTagEditSpot(), CRect(322, 180, 337, 200));
  EXPECT_GT(InkIn(CRect(356, 185, 400, 200)), 0);  // the newest bar's time
  // Not for price-only chart kinds: both spots empty, nothing drawn there.
  picture_.Fill(kWhite);
  // The canvas still holds the spots from the previous draw, so this also proves that drawing kind
  // 2 clears them.
  axis_.Draw(&picture_.dc(), 2);
  EXPECT_TRUE(canvas_.GetDateSearchSpot().IsRectEmpty());
  EXPECT_TRUE(canvas_.GetTagEditSpot().IsRectEmpty());
}

// Week numbers by the calendar's arithmetic: the reference painter's, for the million bars
// that the C library's calendar would take minutes over.
int CivilDays(int y, int m, int d) {
  // January and February count as the end of the year before, which puts the leap day last and
  // lets the month formula ignore it.
  y -= m <= 2;
  // Division truncates toward zero, so negative years are shifted first to round down to their
  // 400-year era.
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  return era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy - 719468;
}

int ArithmeticWeek(LONG lDate) {
  const int y = lDate / 10000, m = lDate / 100 % 100, d = lDate % 100;
  const int days = CivilDays(y, m, d), jan1 = CivilDays(y, 1, 1);
  // Weekdays run from Sunday as 0. The second remainder brings years before 1970, whose day counts
  // are negative, back into 0 to 6.
  const int jan1Weekday = ((jan1 + 4) % 7 + 7) % 7;  // 1 January 1970 was a Thursday
  // Weeks turn on Sunday and restart each 1 January. For 4 January 2026 this is (4 + 3) / 7 + 1 =
  // 2; 31 December 2026 gives (4 + 364) / 7 + 1 = 53, and the next day is week 1 again.
  return (jan1Weekday + days - jan1) / 7 + 1;
}

// The painter as the week layout was first written: the week numbers of both bars of
// every pair compared afresh.
class ReferencePainter : public CTimeBaseXAxis {
 public:
  using CTimeBaseXAxis::CTimeBaseXAxis;
  // Only the week layout has drawing of its own here; days, months and years go through the
  // inherited methods. The axis line and period setup are repeated because this override replaces
  // the whole of Draw.
  void Draw(CDC* pDC) override {
    CXPoint* xpoint = GetXPoint();
    // Grid and Tick are called without a device context, so the member has to be set before any of
    // them.
    m_pDC = pDC;
    const CRect plot = m_pOwner->GetPane()->GetChartRect();
    CPen line(PS_SOLID, 1, pDC->GetTextColor());
    CPen* old = pDC->SelectObject(&line);
    pDC->MoveTo(plot.left - 1, plot.top - 1);
    pDC->LineTo(plot.right + 2, plot.top - 1);
    // The old pen goes back before the early return below and before `line` is destroyed, since a
    // pen must not be deleted while selected.
    pDC->SelectObject(old);
    CHART_PROPERTY property;
    if (xpoint->GetPointMapKind() != 0 || !xpoint->GetSymbolViewInfo(property)) return;
    SetPeriod(property.request.bongjugi_kind, property.request.bongjugi);
    m_bFixedMinute = 0;
    // The flag depends on the period, so it follows SetPeriod. The period is in seconds: 300 / 60
    // = 5 is in the list and sets it.
    for (int m : {1, 2, 3, 5, 6, 10, 15, 20, 30, 60, 120})
      if (m_nPeriodKind == 1 && m_nPeriod / 60 == m) m_bFixedMinute = 1;
    switch (SelectLayout()) {
      case LAYOUT_DAY: DrawDayLabels(); break;
      case LAYOUT_WEEK: DrawWeeks(); break;
      case LAYOUT_MONTH: DrawMonthLabels(); break;
      case LAYOUT_YEAR: DrawYearLabels(); break;
      // A layout without a case here fails the test outright instead of comparing against a
      // picture that has only the axis line.
      default: ADD_FAILURE() << "a layout the reference does not draw"; break;
    }
  }

 private:
  void DrawWeeks() {
    const bool minutes = m_nPeriodKind == 1 || m_nPeriodKind == 5;
    const int x0 = PositionX(0);
    // The first position has no bar before it to compare weeks with, so being a Monday is what
    // marks it as a week start.
    if (IsReal(PositionStamp(0)) && IsMonday(DateOf(PositionStamp(0)))) {
      Grid(x0, 0);
      Tick(x0, 3);
    }
    // An accepted label waits in `pending` and is drawn only when a later one is accepted, so a
    // month or year can still contend with it. `bounded` is true while the label at the left edge
    // is the one to keep clear of.
    Label pending, first;
    bool bounded = FirstLabel(nullptr, &first);
    const int g = minutes ? 10 : 0;
    for (int i = 1; i < m_nPositions; ++i) {
      const int x = PositionX(i);
      const LONGLONG stamp = PositionStamp(i);
      if (!IsReal(stamp)) continue;
      const int level = Level(i);
      // Comparing week numbers rather than looking for Mondays also catches a week whose first bar
      // falls on another day. From Friday 18 to Monday 21 December 2026 the number goes from 51 to
      // 52.
      const bool weekChanged = ArithmeticWeek(DateOf(PositionStamp(i - 1))) != ArithmeticWeek(DateOf(stamp));
      Label candidate;
      // Months and years go to Offer without a gap test here, while a plain week start must first
      // pass GapAllows.
      if (level == 6 || level == 7) {
        candidate.text = level == 6 ? FormatMonthLabel(DateOf(stamp)) : legacykit::__strYY(DateOf(stamp));
        if (level == 7 || minutes) Grid(x, 1);
        if (level == 6 && weekChanged) Grid(x, 0);
        Tick(x, 6);
        candidate.centre = x;
        candidate.width = Width(candidate.text);
        candidate.bold = true;
        Offer(pending, candidate);
        bounded = false;
      } else if (level == 4 && weekChanged) {
        candidate.text = legacykit::__strDD(DateOf(stamp));
        candidate.centre = x;
        candidate.width = Width(candidate.text);
        Grid(x, 0);
        // The right edge to clear is the waiting label's, or else that of the left-edge label, or
        // else -1 when there is neither.
        const int lastRight = pending.set ? pending.Right() : (bounded ? first.Right() : -1);
        if (GapAllows(x, candidate.width, lastRight, g)) {
          Tick(x, 4);
          if (pending.set) DrawLabel(pending);
          pending = candidate;
          pending.set = true;
          bounded = false;
        } else {
          Tick(x, 3);
        }
      }
    }
    // The last accepted label has no successor to trigger its drawing, so it is finished here.
    FinishPending(pending);
  }
};

TEST(XAxisTables, ArithmeticWeeksAreTheCalendarsOverTheBenchmarkYears) {
  LONGLONG stamp = 20261201 * kDateScale;
  // The million-bar case covers 1000000 / 240, about 4167 days, from 16 December 2026. 4500 days
  // from the 1st reach past its end, so the arithmetic is checked for every date the reference
  // uses.
  for (int d = 0; d < 4500; ++d, stamp = legacykit::GetNextDtimeBySec(stamp, 86400)) {
    const LONG date = static_cast<LONG>(stamp / kDateScale);
    ASSERT_EQ(ArithmeticWeek(date), CTimeBaseXAxis::WeekOfYear(date)) << date;
  }
}

// The strip of a 1920-pixel canvas with every bar of 240 one-minute bars a day in view.
class WideAxisTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CANVAS_PROPERTY* property = canvas_.GetCanvasProperty();
    property->etc.MaginCount = 0;
    property->etc.UseFixAxis = 0;
    property->etc.KeepXMargin = 0;
    property->info.XAxisMode = 0;
    pane_.SetLayoutRects(CRect(0, 40, kWidth, 60), CRect(), CRect());
    axis_.Attach(canvas_.GetXPoint(), &pane_);
    axis_.SetDrawInfo(PS_SOLID, RGB(200, 200, 200), 1, 1);
  }
  void Lay(int n) {
    stamps_.clear();
    LONGLONG day = 20261216 * kDateScale;
    for (int i = 0; i < n; ++i) {
      // Bar 240 opens the next calendar day at 09:00, weekends included.
      if (i > 0 && i % 240 == 0) day = legacykit::GetNextDtimeBySec(day, 86400);
      const int minute = 9 * 60 + i % 240;
      // Hours and minutes are put together as decimal digits: bar 125 of a day is minute 665,
      // which gives 1105, or 11:05.
      stamps_.push_back(day + (minute / 60 * 100 + minute % 60) * 1000000LL);
    }
    CHART_PROPERTY property{};
    property.request.bongjugi_kind = 1;
    property.request.bongjugi = 60;
    CXPoint& x = *canvas_.GetXPoint();
    x.SetOwnProperty(1);
    x.SetSymbolViewInfo(property);
    x.SetDataEx(stamps_.data(), n, 0);
    x.SetViewWidth(kWidth);
    // Spreads all bars plus room for ten more over the width. 10000 bars get 1916 / 10010, about
    // 0.19 pixels each, so many bars share one column.
    x.SetBarSpacingRaw((kWidth - 4) / static_cast<double>(n + 10));
    x.SetViewIndexRange(-1, 1 << 30);
    x.RecalcPositions();
  }
  // Both painters run through the same steps on the same axis, so a difference between the
  // pictures comes from the painter alone.
  template <class Painter>
  CTimeBaseXAxis::Layout Paint(stratlabtest::PixelCanvas& picture) {
    picture.Fill(kWhite);
    picture.dc().SetTextColor(kInk);
    Painter painter(&axis_);
    painter.Draw(&picture.dc());
    return painter.GetLastLayout();
  }

  static constexpr int kWidth = 1920;
  CCanvas canvas_;
  CSubCanvas pane_{&canvas_};
  CXAxis axis_;
  std::vector<LONGLONG> stamps_;
};

TEST_F(WideAxisTest, TheLabelLayoutsDrawAsTheReferenceAtTenThousandToAMillionBars) {
  struct {
    int bars, mode;
    CTimeBaseXAxis::Layout layout;
  } cases[] = {
      {10000, 0, CTimeBaseXAxis::LAYOUT_DAY},      {100000, 0, CTimeBaseXAxis::LAYOUT_WEEK},
      {1000000, 0, CTimeBaseXAxis::LAYOUT_YEAR},   {10000, 2, CTimeBaseXAxis::LAYOUT_WEEK},
      {1000000, 2, CTimeBaseXAxis::LAYOUT_WEEK},   {10000, 3, CTimeBaseXAxis::LAYOUT_MONTH},
      {100000, 3, CTimeBaseXAxis::LAYOUT_MONTH},   {1000000, 1, CTimeBaseXAxis::LAYOUT_DAY},
  };
  stratlabtest::PixelCanvas drawn(kWidth, 60), reference(kWidth, 60);
  int laid = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bars << " bars, mode " << c.mode);
    // The bars are laid out again only when their number differs from the previous case; a change
    // of mode needs just a repaint.
    if (c.bars != laid) Lay(laid = c.bars);
    canvas_.GetCanvasProperty()->info.XAxisMode = c.mode;
    EXPECT_EQ(Paint<CTimeBaseXAxis>(drawn), c.layout);
    Paint<ReferencePainter>(reference);
    int ink = 0, differ = 0;
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < kWidth; ++x) {
        // Anything not white counts, grey grid lines included, unlike InkIn. The minimum below
        // keeps two blank pictures from passing as equal.
        ink += drawn.At(x, y) != kWhite;
        differ += drawn.At(x, y) != reference.At(x, y);
      }
    EXPECT_GT(ink, 500);
    EXPECT_EQ(differ, 0);
  }
}

}  // namespace xaxis_test
