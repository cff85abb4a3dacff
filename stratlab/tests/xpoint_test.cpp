// The x mapping on a canvas without a window: layouts, body widths, future positions,
// lookups, scrolling, spacing limits, real-time bars, merged dates, volume-width bars, the
// volume axis and the view block's archive.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "stratlab/canvas/canvas.h"
#include "chart_fixture.h"
#include "legacykit.h"
#include "stratlab/objects/stock.h"
#include "platform/afxarch.h"
#include "platform/afxfile.h"
#include "stratlab/series/xpoint.h"
#include "stratlab/shell/scrolling/scrollbars.h"

namespace xpoint_test {

// Runs f; true when it raised one of the library's exceptions (which is freed).
template <class F>
bool Throws(F f) {
  try {
    f();
  } catch (CException* e) {
    e->Delete();
    return true;
  }
  return false;
}

constexpr LONGLONG kDay = 10000000000LL;
// 2024-03-04 plus hh:mm.
LONGLONG At(int hhmm, int date = 20240304) { return date * kDay + static_cast<LONGLONG>(hhmm) * 1000000; }

// Daily stamps from 2024-01-01 on, one a day (dates only, so the calendar stays valid).
std::vector<LONGLONG> Days(int n) {
  std::vector<LONGLONG> out;
  LONGLONG stamp = 20240101 * kDay;
  for (int i = 0; i < n; ++i, stamp = legacykit::GetNextDtimeBySec(stamp, 86400)) out.push_back(stamp);
  return out;
}

std::vector<LONGLONG> List(const CXPoint& x) {
  int n = 0;
  const LONGLONG* list = x.GetDateTimeList(n);
  return list ? std::vector<LONGLONG>(list, list + n) : std::vector<LONGLONG>();
}

std::vector<int> Columns(const CXPoint& x) {
  int n = 0;
  const XPOINT_POSITION* list = x.GetPositionList(n);
  std::vector<int> out;
  for (int i = 0; i < n; ++i) out.push_back(list[i].x);
  return out;
}

class XPointTest : public ::testing::Test {
 protected:
  void SetUp() override {
    charttests::App();
    savedAxisMode_ = legacykit::TIV_AFX_DATA::GetData().nAxisMode;
    Options().MaginCount = 5;
    Options().UseFixAxis = 0;
    Options().KeepXMargin = 0;
    canvas_.GetCanvasProperty()->info.YAxisMode = 1;
  }
  void TearDown() override { legacykit::TIV_AFX_DATA::GetData().nAxisMode = savedAxisMode_; }

  CANVASPROP_ETC& Options() { return canvas_.GetCanvasProperty()->etc; }
  CXPoint& X() { return *canvas_.GetXPoint(); }
  // A bar-chart list of n daily stamps, laid out at the width and spacing.
  // The view ends at the list's last entry.
  void Lay(int n, int width, double spacing, int style = 0) {
    const std::vector<LONGLONG> days = Days(n);
    X().SetDataEx(days.data(), n, style);
    X().SetViewWidth(width);
    X().SetBarSpacingRaw(spacing);
    X().SetViewIndexRange(-1, 1 << 30);
    X().RecalcPositions();
  }

  CCanvas canvas_;
  int savedAxisMode_ = 17;
};

TEST_F(XPointTest, EmptySeriesShowsOnlyFuturePositionsFrom2001) {
  X().SetDataEx(nullptr, 0, 0);
  EXPECT_EQ(List(X()), (std::vector<LONGLONG>{20010101 * kDay, 20010102 * kDay, 20010103 * kDay, 20010104 * kDay,
                                               20010105 * kDay}));
  X().SetViewWidth(1000);
  X().SetBarSpacingRaw(8);
  X().RecalcPositions();
  EXPECT_EQ(Columns(X()), (std::vector<int>{3, 11, 19, 27, 35}));
  int first = 0, last = 0;
  X().GetViewIndexRange(first, last);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 4);
  EXPECT_EQ(X().GetLastRealDateTime(), 0) << "no real bar";
}

TEST_F(XPointTest, FewBarsStandLeftAlignedAndManyAreAnchoredAtTheRight) {
  Lay(10, 1000, 8);
  const std::vector<int> left = Columns(X());
  ASSERT_EQ(left.size(), 15u) << "ten bars and five future positions";
  for (int j = 0; j < 15; ++j) EXPECT_EQ(left[j], 3 + 8 * j);
  EXPECT_EQ(X().GetView().lastIndex, 14);

  Lay(200, 1000, 8);
  const std::vector<int> right = Columns(X());
  ASSERT_EQ(right.size(), 124u);
  EXPECT_EQ(right.back(), 993) << "width - 4 - half body";
  for (size_t k = 1; k < right.size(); ++k) EXPECT_EQ(right[k] - right[k - 1], 8);
  EXPECT_EQ(X().GetView().firstIndex, 205 - 124);

  // A left axis column moves the anchor; a fractional spacing truncates each column.
  canvas_.GetCanvasProperty()->info.YAxisMode = 2;
  canvas_.SetLeftAxisWidth(50);
  X().SetViewIndexRange(204, 204);
  X().SetBarSpacingRaw(7.5);
  X().RecalcPositions();
  const std::vector<int> shifted = Columns(X());
  EXPECT_EQ(shifted.back(), 1000 - 2 - 4 + 50);
  EXPECT_EQ(shifted[shifted.size() - 2], static_cast<int>(1044 - 7.5));
  EXPECT_EQ(shifted[shifted.size() - 3], 1044 - 15);
}

TEST_F(XPointTest, HalfBodyWidthsByMapKind) {
  struct {
    int chartKind;  // 0 through SetDataEx; others through SetData
    double spacing;
    int half;
  } cases[] = {{0, 1.5, 1}, {0, 10, 4}, {0, 2, 1}, {0, 8, 3}, {2, 10, 5}, {1, 10, 5}, {2, 1.5, 1}, {7, 10, 4}};
  CDataObjectArray bars;
  for (const auto& c : cases) {
    if (c.chartKind == 0)
      X().SetDataEx(nullptr, 0, 0);
    else
      X().SetData(&bars, c.chartKind, 0);
    X().SetBarSpacingRaw(c.spacing);
    EXPECT_EQ(X().GetBodyWidthAtSpacing(), c.half) << c.chartKind << " at " << c.spacing;
  }
}

TEST_F(XPointTest, ChartKindsChooseTheirPointMaps) {
  CDataObjectArray bars;
  struct {
    int chartKind, style, mapKind;
    const char* className;
  } cases[] = {{1, 0, 1, "CTlbChartPoint"}, {3, 0, 2, "CPFChartPoint"}, {6, 0, 2, "CPFChartPoint"},
               {7, 0, 7, "CVolumeChartPoint"}, {8, 0, 7, "CVolumeChartPoint"}};
  for (const auto& c : cases) {
    X().SetData(&bars, c.chartKind, c.style);
    ASSERT_NE(X().GetPointMap(), nullptr);
    EXPECT_STREQ(X().GetPointMap()->GetRuntimeClass()->m_lpszClassName, c.className);
    EXPECT_EQ(X().GetPointMapKind(), c.mapKind);
  }
  X().SetData(&bars, 0, 0);
  EXPECT_EQ(X().GetPointMap(), nullptr) << "kind 0 waits for the merged list";
  X().SetDataEx(nullptr, 0, 7);
  EXPECT_STREQ(X().GetPointMap()->GetRuntimeClass()->m_lpszClassName, "CVolumeBarPoint");
  // An unknown kind throws and keeps the map there was.
  CChartPoint* kept = X().GetPointMap();
  EXPECT_TRUE(Throws([&] { X().SetData(&bars, 9, 0); }));
  EXPECT_EQ(X().GetPointMap(), kept);
}

TEST_F(XPointTest, MarginCountReservesFuturePositions) {
  Options().MaginCount = 0;
  Lay(20, 1000, 8);
  EXPECT_EQ(X().GetDataCount(), 20);
  EXPECT_EQ(X().GetLastRealDateTime(), Days(20).back());

  // Outside 0..100 the list keeps 10, while the last real bar is counted with the option.
  Options().MaginCount = 150;
  Lay(200, 1000, 8);
  EXPECT_EQ(X().GetDataCount(), 210);
  EXPECT_EQ(X().GetLastRealDateTime(), Days(200)[210 - 150 - 1]);
}

TEST_F(XPointTest, FindIndexByAxisMode) {
  const LONGLONG stamps[] = {At(900), At(1000), At(1100)};
  Options().MaginCount = 0;
  X().SetDataEx(stamps, 3, 0);
  struct {
    int axisMode;
    LONGLONG stamp;
    int index;
  } cases[] = {{17, At(1030), 1}, {19, At(1030), 2}, {17, At(1000), 1}, {19, At(1000), 1}, {17, At(800), 0},
               {19, At(800), 0},  {17, At(1200), 2}, {19, At(1200), 2}, {17, At(930), 0},  {19, At(930), 1}};
  for (const auto& c : cases) {
    legacykit::TIV_AFX_DATA::GetData().nAxisMode = c.axisMode;
    EXPECT_EQ(X().FindIndex(c.stamp), c.index) << c.axisMode << " " << c.stamp;
  }
  int first = 0, last = 0;
  EXPECT_EQ(X().FindIndexRange(At(800), At(1200), first, last), 1);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 2);
}

TEST_F(XPointTest, ColumnsAndBarsBothWays) {
  Lay(200, 1000, 8);
  const int first = X().GetView().firstIndex;  // 81, drawn at x 9
  int barX = -1;
  EXPECT_EQ(X().GetIndexAtX(993, &barX), 204);
  EXPECT_EQ(barX, 993);
  EXPECT_EQ(X().GetIndexAtX(996, &barX), 204) << "within half a spacing";
  EXPECT_EQ(X().GetIndexAtX(998, &barX), -1) << "past the list";
  EXPECT_EQ(X().GetIndexAtX(1, &barX), first - 1) << "left of the first visible bar";
  EXPECT_EQ(barX, 0);
  const std::vector<LONGLONG> days = Days(200);
  EXPECT_EQ(X().GetDateTimeAtX(9 + 8 * 3), days[first + 3]);
  int index = 0;
  EXPECT_EQ(X().GetDateTimeAtXEx(9 - 8 * 200, &index), kXPointNoStamp);
  EXPECT_EQ(index, first - 200) << "the index is written when nothing is found";
  EXPECT_EQ(X().GetXOfDateTime(days[first + 2]), 9 + 16);
  EXPECT_EQ(X().GetXOfDateTime(days[first - 10]), 9 - 80) << "off-screen bars keep the spacing";
  CXPoint bare(nullptr);
  EXPECT_EQ(bare.GetXOfDateTime(days[0]), kXPointNoX);
  EXPECT_EQ(bare.GetIndexAtX(10), -1);
}

TEST_F(XPointTest, ScrollingStaysInsideTheList) {
  Lay(200, 1000, 8);
  EXPECT_EQ(X().ScrollBy(1000), 0) << "already at the end";
  EXPECT_EQ(X().GetLastScrollDelta(), 0);
  EXPECT_EQ(X().ScrollBy(-30), 1);
  EXPECT_EQ(X().GetLastScrollDelta(), -30);
  EXPECT_EQ(X().GetView().lastIndex, 174);
  EXPECT_EQ(LONGLONG{X().GetView().lastStamp}, List(X())[174]);
  EXPECT_EQ(X().ScrollBy(-1000), 1);
  EXPECT_EQ(X().GetLastScrollDelta(), -51) << "held at the first entry";
  EXPECT_EQ(X().GetView().firstIndex, 0);

  X().ScrollToEnd();
  EXPECT_EQ(X().GetView().lastIndex, 204);
  EXPECT_EQ(X().GetView().firstIndex, 204 - 124 + 1);

  // Stamps outside the list snap to its ends; the remembered last bar snaps onto an entry.
  X().SetViewDateRange(19990101 * kDay, 20990101 * kDay);
  X().ClampViewRange();
  EXPECT_EQ(X().GetView().firstIndex, 0);
  EXPECT_EQ(X().GetView().lastIndex, 204);
  X().SetLastDateTime(List(X())[50] + 5);
  EXPECT_EQ(X().SyncLastIndex(), 51);
  EXPECT_EQ(X().GetLastBarIndex(), 50);
  EXPECT_EQ(X().GetLastDateTime(), List(X())[50]);
  X().SetLastDateTime(1);
  EXPECT_EQ(X().SyncLastIndex(), 205);
  EXPECT_EQ(X().GetLastBarIndex(), 204);
}

TEST_F(XPointTest, SpacingLimits) {
  Lay(200, 1000, 8);
  X().SetBarSpacing(5000);
  EXPECT_DOUBLE_EQ(X().GetBarSpacing(), 996) << "one bar fills the width";
  EXPECT_EQ(X().GetSpacingChanged(), 1);
  EXPECT_DOUBLE_EQ(canvas_.GetViewBarSpacing(), 996);
  canvas_.SetFixedBarCount(100);
  X().SetBarSpacing(3);
  EXPECT_DOUBLE_EQ(X().GetBarSpacing(), 9.96);
  canvas_.SetFixedBarCount(0);
  X().SetViewWidth(-1);
  X().SetBarSpacing(5000);
  EXPECT_DOUBLE_EQ(X().GetBarSpacing(), 5000) << "not laid out: no limits";
  EXPECT_EQ(X().SetViewWidth(0), 1);
  EXPECT_EQ(X().SetViewWidth(-1), -1);
  EXPECT_DOUBLE_EQ(CXPoint::CalcBarSpacing(1000, 0), 1.0);
}

TEST_F(XPointTest, FitBarsToWidthKeepsTheBarCount) {
  Lay(200, 1000, 8);
  ASSERT_EQ(X().GetLaidOutCount(), 124);
  EXPECT_EQ(X().FitBarsToWidth(500), 1);
  EXPECT_DOUBLE_EQ(X().GetBarSpacing(), 496.0 / 124);
  X().RecalcPositions();
  EXPECT_EQ(X().GetPositionCount(), 124);
  X().SetAutoFit(0);
  X().SetSpacingChanged(0);
  EXPECT_EQ(X().FitBarsToWidth(800), 0);
  EXPECT_DOUBLE_EQ(X().GetBarSpacing(), 496.0 / 124);
  EXPECT_EQ(X().GetSpacingChanged(), 1);
  EXPECT_EQ(X().GetViewWidth(), 800);
}

TEST_F(XPointTest, RealTimeBarsOnTheAxis) {
  const LONGLONG stamps[] = {At(900), At(901), At(902)};
  Options().MaginCount = 2;
  X().SetDataEx(stamps, 3, 0);
  const std::vector<LONGLONG> before = List(X());
  X().AddRealTimeBar(At(902), 60);
  EXPECT_EQ(List(X()), before) << "an equal stamp adds nothing";

  // The fixed axis fills the grid up to the new stamp.
  Options().UseFixAxis = 1;
  X().AddRealTimeBar(At(905) + 30 * 10000, 60);
  std::vector<LONGLONG> list = List(X());
  ASSERT_EQ(list.size(), 8u);
  EXPECT_EQ(std::vector<LONGLONG>(list.begin() + 3, list.begin() + 6), (std::vector<LONGLONG>{At(903), At(904), At(905)}));
  EXPECT_EQ(list[6], 20240305 * kDay);
  X().AddRealTimeBar(At(905) + 30 * 10000, 60);
  EXPECT_EQ(List(X()).size(), 8u) << "less than a period after the last bar";

  // Without it: a stamp a day later stands as it is; on the same day whole periods count.
  Options().UseFixAxis = 0;
  X().AddRealTimeBar(At(907) + 50 * 10000, 60);
  EXPECT_EQ(List(X())[6], At(907));
  X().AddRealTimeBar(At(930, 20240305), 60);
  EXPECT_EQ(List(X())[7], At(930, 20240305));

  // The session rule: a last bar before the session start puts the next on the session grid.
  const LONGLONG night[] = {At(1500)};
  X().SetDataEx(night, 1, 0);
  CHART_PROPERTY stand{};
  std::memset(stand.reserved, 0, sizeof stand.reserved);
  stand.reserved[2] = 2100000000;  // 21:00
  stand.reserved[3] = static_cast<int32_t>(2300000000u);  // times pass 2^31 after 21:47
  X().SetSymbolViewInfo(stand);
  X().AddRealTimeBar(At(2107), 300);
  EXPECT_EQ(List(X())[1], At(2105));
}

TEST_F(XPointTest, AlignToSessionRules) {
  const XPOINT_SESSION session{20240304, 0, 0, 900000000, 1500000000};
  const XPOINT_SESSION broken{20240304, 0, 0, 1500000000, 900000000};
  struct {
    LONGLONG last, stamp;
    int kind;
    const XPOINT_SESSION* record;
    LONGLONG result;
  } cases[] = {
      {At(800), At(947), 1, &session, At(945)},  {At(800), At(947), 0, &session, At(947)},
      {At(800), At(901), 1, &session, At(900)},  {At(800), At(947), 1, nullptr, 0},
      {At(930), At(947), 1, &session, 0},        {At(800), At(850), 1, &session, 0},
      {At(947), At(947), 1, &session, 0},        {At(800), At(947), 1, &broken, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(canvas_.AlignToSession(c.last, c.stamp, c.kind, 300, c.record), c.result);
}

TEST_F(XPointTest, InsertDatesMergesNewStamps) {
  const LONGLONG stamps[] = {At(900), At(905), At(910)};
  Options().MaginCount = 1;
  X().SetDataEx(stamps, 3, 0);
  const LONGLONG added[] = {At(903), At(905), At(912)};
  X().InsertDates(added, 3);
  EXPECT_EQ(List(X()), (std::vector<LONGLONG>{At(900), At(903), At(905), At(910), At(912), 20240305 * kDay}));
  EXPECT_EQ(X().TakeMergeCursor(), 1);
  EXPECT_EQ(X().TakeMergeCursor(), -1);

  // Before every entry the merge starts at the list's head.
  const LONGLONG early[] = {At(800), At(900)};
  X().InsertDates(early, 2);
  EXPECT_EQ(List(X()),
            (std::vector<LONGLONG>{At(800), At(900), At(903), At(905), At(910), At(912), 20240305 * kDay}));
  EXPECT_EQ(X().TakeMergeCursor(), 0);

  // Known stamps only: nothing changes; an empty list takes the new ones.
  X().InsertDates(early, 2);
  EXPECT_EQ(X().TakeMergeCursor(), -1);
  X().SetDataEx(nullptr, 0, 0);
  X().InsertDates(added, 3);
  EXPECT_EQ(List(X()), (std::vector<LONGLONG>{At(903), At(905), At(912), 20240305 * kDay}));
  EXPECT_EQ(X().TakeMergeCursor(), 0);

  X().RemoveBars(3);
  EXPECT_EQ(List(X()), (std::vector<LONGLONG>{At(903), 20240305 * kDay}));
}

TEST_F(XPointTest, VolumeWidthBars) {
  // Volumes 100, 300, 200: average 200, shares 0.5, 1.5 and 1 of the spacing.
  auto* main = new CDataObjectArray;
  const LONGLONG stamps[] = {At(900), At(901), At(902)};
  const double volumes[] = {100, 300, 200};
  for (int i = 0; i < 3; ++i) {
    DATA_OBJECT bar{};
    bar.firstKey = bar.secondKey = bar.alignKey = stamps[i];
    bar.open = bar.high = bar.low = bar.close = 10;
    bar.volume = volumes[i];
    main->Add(bar);
  }
  CStock stock(&canvas_);
  stock.CreateStockBase(main, new CDataObjectArray, canvas_.GetChartPropertyP());
  canvas_.SetMainStockBase(&stock);
  Options().MaginCount = 0;
  X().SetDataEx(stamps, 3, 6);
  X().SetViewWidth(1000);
  X().SetBarSpacingRaw(20);
  X().RecalcPositions();
  EXPECT_DOUBLE_EQ(X().GetPointMap()->GetAverageVolume(), 200);
  int xs[3] = {};
  for (int p = 0; p < 3; ++p) X().CalcVolumeBarX(&xs[p], p);
  EXPECT_EQ(xs[0], 2 + 5);
  EXPECT_EQ(xs[1], 2 + 10 + 15);
  EXPECT_EQ(xs[2], 2 + 40 + 10);
  const int* widths = X().GetExtraState();
  ASSERT_NE(widths, nullptr);
  EXPECT_EQ(widths[0], 4);   // (10 - 2) / 2
  EXPECT_EQ(widths[1], 14);  // (30 - 2) / 2
  EXPECT_EQ(widths[2], 9);
  EXPECT_EQ(X().GetBodyWidth(1), 14);
  EXPECT_DOUBLE_EQ(X().GetPointMap()->GetAverageVolume(), 0) << "measured once per layout";

  // Lookups by widths over the stored columns 9, 29, 49.
  int barX = 0;
  struct {
    int x, index, barX;
  } cases[] = {{0, 0, 9}, {9, 0, 9}, {13, 0, 9}, {14, 1, 29}, {30, 1, 29}, {43, 1, 29}, {44, 2, 49}, {60, 2, 49}};
  for (const auto& c : cases) {
    EXPECT_EQ(X().GetIndexAtX(c.x, &barX), c.index) << c.x;
    EXPECT_EQ(barX, c.barX) << c.x;
  }
  int index = 0;
  EXPECT_EQ(X().GetDateTimeAtXEx(49 + 18, &index), kXPointNoStamp);
  EXPECT_EQ(index, 3) << "one bar of 2 x 9 pixels past the last";
  EXPECT_EQ(X().GetDateTimeAtX(30), At(901));
  canvas_.SetMainStockBase(nullptr);
}

TEST_F(XPointTest, VolumeAxisIsLinearBetweenItsTwoValues) {
  CDataObjectArray bars;
  DATA_OBJECT low{}, high{};
  low.volume = 1000.7;
  high.volume = 3000;
  bars.Add(low);
  bars.Add(high);
  X().SetData(&bars, 7, 0);
  X().SetViewWidth(1000);
  X().SetBarSpacingRaw(8);
  X().RecalcPositions();
  EXPECT_EQ(List(X()), (std::vector<LONGLONG>{1000, 3000}));
  EXPECT_EQ(Columns(X()), (std::vector<int>{2, 1000 - 3 - 4 - 2}));
  EXPECT_EQ(X().GetXOfDateTime(1000), 2);
  EXPECT_EQ(X().GetXOfDateTime(2000), 2 + (991 - 2) / 2);
  EXPECT_EQ(X().GetDateTimeAtX(991), 3000);
  EXPECT_EQ(X().GetIndexAtX(500), 0);
  EXPECT_EQ(X().GetDateTimeAtXEx(500, nullptr), -1);
  EXPECT_EQ(X().IsTimeAxis(), 0);

  bars[1].volume = 1000;
  X().SetData(&bars, 8, 0);
  X().RecalcPositions();
  for (LONGLONG v : {0LL, 1000LL, 5000LL}) EXPECT_EQ(X().GetXOfDateTime(v), 2) << "one distinct value";
}

TEST_F(XPointTest, ViewBlockRoundTripsByteForByte) {
  XPOINT_VIEW_BLOCK& block = *X().GetWindowFieldAddress();
  block = XPOINT_VIEW_BLOCK{1, 812, 6.25, 17, At(901), 140, At(1130), 139, At(1129)};
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    X().Serialize(ar);
  }
  ASSERT_EQ(file.GetLength(), 52u);
  std::vector<unsigned char> bytes(52);
  file.SeekToBegin();
  file.Read(bytes.data(), 52);
  auto int32At = [&](int offset) {
    int32_t v;
    std::memcpy(&v, &bytes[offset], 4);
    return v;
  };
  auto int64At = [&](int offset) {
    int64_t v;
    std::memcpy(&v, &bytes[offset], 8);
    return v;
  };
  double spacing;
  std::memcpy(&spacing, &bytes[8], 8);
  EXPECT_EQ(int32At(0), 1);
  EXPECT_EQ(int32At(4), 812);
  EXPECT_DOUBLE_EQ(spacing, 6.25);
  EXPECT_EQ(int32At(16), 17);
  EXPECT_EQ(int64At(20), At(901));
  EXPECT_EQ(int32At(28), 140);
  EXPECT_EQ(int64At(32), At(1130));
  EXPECT_EQ(int32At(40), 139);
  EXPECT_EQ(int64At(44), At(1129));

  CXPoint loaded(&canvas_);
  file.SeekToBegin();
  {
    CArchive ar(&file, CArchive::load);
    loaded.Serialize(ar);
  }
  EXPECT_EQ(std::memcmp(loaded.GetWindowFieldAddress(), &block, sizeof block), 0);

  // A short block is a file error and leaves the view as it was.
  CMemFile shortFile;
  shortFile.Write(bytes.data(), 30);
  shortFile.SeekToBegin();
  CXPoint untouched(&canvas_);
  CArchive ar(&shortFile, CArchive::load);
  EXPECT_TRUE(Throws([&] { untouched.Serialize(ar); }));
  EXPECT_EQ(untouched.GetView().width, 1);
  EXPECT_EQ(untouched.GetView().firstIndex, -1);
}

}  // namespace xpoint_test

namespace xpoint_view_test {

// A canvas in a frame: its view's bar-count control follows the list and limits the spacing.
class XPointViewTest : public charttests::ChartTest {};

TEST_F(XPointViewTest, BarCountControlFollowsTheListAndLimitsTheSpacing) {
  charttests::TestFrame* frame = MakeFrame(CHARTMODE_REALTIME);
  ASSERT_NE(frame, nullptr);
  CCanvas* canvas = frame->CreateCanvas(1, 0);
  ASSERT_NE(canvas, nullptr);
  CHScrollBarExt* bar = frame->GetActiveView()->GetScrollBar();
  ASSERT_NE(bar, nullptr);
  CXPoint& x = *canvas->GetXPoint();
  EXPECT_GT(x.GetViewWidth(), 0) << "laid out to its x-axis strip when the view sized the canvas";
  canvas->GetCanvasProperty()->etc.MaginCount = 5;

  x.SetViewWidth(1000);
  const std::vector<LONGLONG> days = xpoint_test::Days(200);
  x.SetDataEx(days.data(), 200, 0);
  EXPECT_EQ(bar->GetMaxBarCount(), 205);

  x.SetBarSpacing(2);  // 498 bars would show; the control allows 205
  EXPECT_DOUBLE_EQ(x.GetBarSpacing(), 996.0 / 205);
  x.SetBarSpacing(8);
  EXPECT_DOUBLE_EQ(x.GetBarSpacing(), 8);

  // The date tip's range is the mapping's visible range.
  x.SetViewIndexRange(-1, 1 << 30);
  x.RecalcPositions();
  LONGLONG first = 0, last = 0;
  ASSERT_TRUE(canvas->GetViewDateRange(first, last));
  EXPECT_EQ(first, x.GetView().firstStamp);
  EXPECT_EQ(last, 20240723LL * 10000000000LL) << "the last future position";
}

}  // namespace xpoint_view_test
