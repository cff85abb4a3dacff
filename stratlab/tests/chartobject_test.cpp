// The series base: which range each scale mode draws with, the range setters, merge groups
// and their archive, selection-mark intervals, caption entries and the x margin.
#include <gtest/gtest.h>

#include <vector>

#include "stratlab/canvas/canvas.h"
#include "chart_fixture.h"
#include "stratlab/objects/stock.h"
#include "platform/afxarch.h"
#include "platform/afxfile.h"
#include "stratlab/series/basicchart.h"
#include "stratlab/series/chartobject.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/xpoint.h"

namespace chartobject_test {

// Unmerged, mode 0 draws with the data range, 2 with the view range, and 1, 3, 4 and 5 with the
// scale range. In the merged cases the group's range takes over whatever the mode.
TEST(ChartObject, EachScaleModeDrawsWithItsRange) {
  CChartObject object;
  // Four different pairs, so the result tells which one was used.
  object.SetDataRange(1, 100);
  object.SetScaleRange(10, 90);
  object.SetViewRange(20, 80);
  object.SetMergedRange(0, 200);
  struct {
    int mode;
    int merged;
    double low, high;
  } cases[] = {{0, 0, 1, 100},  {1, 0, 10, 90}, {2, 0, 20, 80}, {3, 0, 10, 90}, {4, 0, 10, 90},
               {5, 0, 10, 90},  {0, 1, 0, 200}, {2, 1, 0, 200}, {3, 1, 0, 200}, {5, 1, 0, 200}};
  for (const auto& c : cases) {
    object.SetScaleMode(c.mode);
    object.SetMerged(c.merged);
    // Set again for each case, or a call that wrote nothing would pass on the values of the case
    // before.
    double low = -1, high = -1;
    object.GetValueRange(&low, &high);
    EXPECT_DOUBLE_EQ(low, c.low) << c.mode << "/" << c.merged;
    EXPECT_DOUBLE_EQ(high, c.high) << c.mode << "/" << c.merged;
  }
  // A mode that is never set leaves the caller's values.
  object.SetMerged(0);
  object.SetScaleMode(9);
  double low = -7, high = -7;
  object.GetValueRange(&low, &high);
  EXPECT_EQ(low, -7);
  EXPECT_EQ(high, -7);

  // SetValueRange writes the pair the mode draws with.
  object.SetScaleMode(2);
  // In mode 2 the pair lands in the view range, which is read back directly to prove it.
  object.SetValueRange(30, 40);
  object.GetViewRange(&low, &high);
  EXPECT_EQ(low, 30);
  EXPECT_EQ(high, 40);
}

// A pair with equal ends counts as unset. The scale and merged getters then answer with the data
// pair 3 to 9, but the view getter returns its 5 and 5 as they are.
TEST(ChartObject, EmptyScalePairsTakeTheDataPair) {
  CChartObject object;
  object.SetDataRange(3, 9);
  object.SetScaleRange(5, 5);
  object.SetMergedRange(7, 7);
  object.SetViewRange(5, 5);
  double low = 0, high = 0;
  object.GetScaleRange(&low, &high);
  EXPECT_EQ(low, 3);
  EXPECT_EQ(high, 9);
  object.GetMergedRange(&low, &high);
  EXPECT_EQ(low, 3);
  EXPECT_EQ(high, 9);
  object.GetViewRange(&low, &high);
  EXPECT_EQ(low, 5);
  EXPECT_EQ(high, 5);
  object.ResetRange();
  object.GetDataRange(&low, &high);
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, 0);
}

// One canvas with a main price chart and three plain series to merge with it or with each other.
class MergeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    charttests::App();
    main_ = new CBasicChart(&canvas_, &stock_);
    stock_.SetPriceChart(main_);
    // This makes main_ the main price chart, which is what the merge code tells groups apart by.
    canvas_.SetMainStockBase(&stock_);
    for (CChartObject& a : averages_) a.SetScaleMode(1);
  }
  // stock_ is destroyed before canvas_, so the canvas must let go of it while it still exists.
  void TearDown() override { canvas_.SetMainStockBase(nullptr); }

  // The order of the members matters: the series and the merge manager take the canvas's address,
  // so it is built first and destroyed last.
  CCanvas canvas_;
  CStock stock_{&canvas_};
  CChartObject* main_ = nullptr;  // owned by the series
  CChartObject averages_[3];
  CMergeMan merges_{&canvas_};
};

// The first argument joins the group of the second and has its scale mode changed: 3 in a group
// with the main price chart, 5 in one without.
TEST_F(MergeTest, GroupsSetAndResetScaleModes) {
  main_->SetScaleMode(1);
  EXPECT_EQ(merges_.AddMerge(&averages_[0], main_), 1);
  EXPECT_EQ(averages_[0].GetScaleMode(), 3) << "with the main price chart";
  EXPECT_EQ(main_->GetScaleMode(), 1) << "the target keeps its mode";
  EXPECT_EQ(merges_.FindMainMember(&averages_[0]), main_);
  EXPECT_EQ(merges_.GetPartner(main_), &averages_[0]);

  EXPECT_EQ(merges_.AddMerge(&averages_[2], &averages_[1]), 1);
  EXPECT_EQ(averages_[2].GetScaleMode(), 5) << "a group without the main chart";
  EXPECT_EQ(merges_.GetGroupCount(), 2);
  EXPECT_EQ(merges_.FindMainMember(&averages_[2]), nullptr);

  // A second add changes nothing.
  EXPECT_EQ(merges_.AddMerge(&averages_[2], &averages_[1]), 1);
  EXPECT_EQ(merges_.GetGroup(1)->GetSize(), 2);

  // Removing one of two members dissolves the group and resets both.
  averages_[1].SetScaleMode(5);
  merges_.RemoveMerge(&averages_[2]);
  EXPECT_EQ(averages_[2].GetScaleMode(), 1);
  EXPECT_EQ(averages_[1].GetScaleMode(), 1);
  EXPECT_EQ(merges_.GetGroupCount(), 1);
  EXPECT_EQ(merges_.FindGroup(&averages_[1]), -1);

  // The first argument takes the place of the second. The next replacement returns 0 because
  // averages_[0] has just left its group.
  EXPECT_EQ(merges_.ReplaceMember(&averages_[1], &averages_[0]), 1);
  EXPECT_EQ(merges_.FindGroup(&averages_[1]), 0);
  EXPECT_EQ(merges_.ReplaceMember(&averages_[2], &averages_[0]), 0);
  EXPECT_EQ(merges_.GetGroup(5), nullptr);
  EXPECT_EQ(merges_.AddToGroup(5, &averages_[2]), 0);
}

// The members are not stored with the groups. Loading creates that many empty groups, and each
// series has to be added again by its group's index.
TEST_F(MergeTest, ArchiveHoldsOnlyTheGroupCount) {
  merges_.AddMerge(&averages_[0], main_);
  merges_.AddMerge(&averages_[2], &averages_[1]);
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    merges_.Serialize(ar);
    // Closing flushes the archive's buffer; before that the file's length need not include the
    // count.
    ar.Close();
  }
  EXPECT_EQ(file.GetLength(), 4u);
  file.SeekToBegin();
  CMergeMan loaded(&canvas_);
  {
    CArchive ar(&file, CArchive::load);
    loaded.Serialize(ar);
  }
  ASSERT_EQ(loaded.GetGroupCount(), 2);
  EXPECT_EQ(loaded.GetGroup(0)->GetSize(), 0) << "members re-enter as they load";
  EXPECT_EQ(loaded.AddToGroup(1, &averages_[1]), 1);
  EXPECT_EQ(loaded.FindGroup(&averages_[1]), 1);
}

// The interval is in bars and grows as they get narrower: at 8 pixels a bar, a mark every 10 bars
// is 80 pixels apart. The close pairs fix the borders: 0.1 and 0.01 both belong to 2900, just
// above 0.1 gives 290 and just below 0.01 gives 29000.
TEST(ChartObject, MarkIntervals) {
  struct {
    double spacing;
    int interval;
  } cases[] = {{8, 10},        {1, 24},           {0.5, 260},     {0.05, 2900}, {0.1, 2900},
               {0.1000001, 290}, {0.0099999, 29000}, {0.01, 2900}, {200, 1}};
  for (const auto& c : cases) EXPECT_EQ(CChartObject::CalcMarkInterval(c.spacing), c.interval) << c.spacing;
}

// An entry is two numbers and a name, each ended by a backspace character. It is added only if the
// present length, the name's length and a fixed 20 stay within 2047.
TEST(ChartObject, CaptionEntriesFitTheLimit) {
  CString text;
  EXPECT_EQ(CChartObject::AddTipItem(255, 16777215, "MA5", 3, &text), 1);
  EXPECT_EQ(text, CString("255\b16777215\bMA5\b"));
  CString full('x', 2000);
  const CString thirty('y', 30);
  // 2000 + 30 + 20 is 2050, so the entry is refused as a whole and the text keeps its length.
  EXPECT_EQ(CChartObject::AddTipItem(1, 2, thirty, 30, &full), 0);
  EXPECT_EQ(full.GetLength(), 2000);
  CString room('x', 1997);
  EXPECT_EQ(CChartObject::AddTipItem(1, 2, thirty, 30, &room), 1) << "1997 + 30 + 20 is the limit";
}

TEST_F(MergeTest, MarginBarsAreLeftOutWhileTheCanvasKeepsThem) {
  CChartObject object(151, &stock_);
  canvas_.GetCanvasProperty()->etc.MaginCount = 5;
  canvas_.GetCanvasProperty()->etc.KeepXMargin = 1;
  // 3 less a margin of 5 stops at 0 and does not go negative.
  EXPECT_EQ(object.ExcludeMarginBars(3), 0);
  EXPECT_EQ(object.ExcludeMarginBars(100), 95);
  EXPECT_EQ(object.IsBeforeMargin(1), 0) << "no x mapping";
  canvas_.GetCanvasProperty()->etc.KeepXMargin = 0;
  EXPECT_EQ(object.ExcludeMarginBars(3), 3);
  // With the margin not kept the answer is 1 even without an x mapping.
  EXPECT_EQ(object.IsBeforeMargin(1), 1);
  EXPECT_EQ(object.HasAttachedObjects(), 0);
}

// Records the bars its selection marks are drawn at.
class MarkedSeries : public CChartObject {
 public:
  using CChartObject::CChartObject;
  // Null until a test sets it, which lets DrawTracker be tried without an x mapping.
  CXPoint* GetXPoint() override { return xpoint; }
  // Nothing is drawn, so the tests can pass a null device context.
  void DrawTrackerMark(CDC*, int x, LONGLONG llStamp, int nIndex) override { marks.push_back({x, llStamp, nIndex}); }
  struct Mark {
    int x;
    LONGLONG stamp;
    int index;
  };
  CXPoint* xpoint = nullptr;
  std::vector<Mark> marks;
};

TEST_F(MergeTest, SelectionMarksCountBackFromTheLastEntry) {
  MarkedSeries series(100, &stock_);
  series.DrawTracker(nullptr);
  EXPECT_TRUE(series.marks.empty()) << "no x mapping";
  CXPoint& x = *canvas_.GetXPoint();
  series.xpoint = &x;
  series.DrawTracker(nullptr);
  EXPECT_TRUE(series.marks.empty()) << "no positions";

  std::vector<LONGLONG> stamps;
  // One bar a minute, with the date, hour and minute as decimal digits of one number: bar 61 is
  // 01:01 on 2 January 2024.
  for (int i = 0; i < 200; ++i) stamps.push_back(20240102LL * 10000000000LL + (i / 60) * 100000000LL + (i % 60) * 1000000LL);
  // The 5 margin bars follow the 200 stamps, which makes 205 entries with 204 as the last index.
  canvas_.GetCanvasProperty()->etc.MaginCount = 5;
  x.SetDataEx(stamps.data(), 200, 0);
  x.SetViewWidth(1000);
  x.SetBarSpacingRaw(8);  // a mark every 10 bars
  x.SetViewIndexRange(-1, 1 << 30);
  x.RecalcPositions();  // bars 81 .. 204 of 205 entries
  series.DrawTracker(nullptr);
  // Counting back from 204 in steps of 10 gives 194, 184 and so on to 84. The next, 74, lies left
  // of the first visible bar, 81.
  ASSERT_EQ(series.marks.size(), 13u);
  EXPECT_EQ(series.marks.back().index, 204);
  EXPECT_EQ(series.marks.back().x, 993);
  EXPECT_EQ(series.marks.front().index, 84);
  // 120 bars lie between the first and the last mark, each 8 pixels wide.
  EXPECT_EQ(series.marks.front().x, 993 - 120 * 8);
  int count = 0;
  EXPECT_EQ(series.marks.front().stamp, x.GetDateTimeList(count)[84]);
}

TEST(ChartObject, ValueNamesAndAxisSideRecord) {
  CChartObject object;
  // The caller owns the list and its entries; deleting the list alone would leak the entries.
  CObList* names = object.GetValueNames();
  ASSERT_NE(names, nullptr);
  ASSERT_EQ(names->GetCount(), 4);
  const char* expected[] = {"Open", "High", "Low", "Close"};
  int field = 0;
  for (POSITION pos = names->GetHeadPosition(); pos; ++field) {
    auto* entry = static_cast<CChartValueName*>(names->GetNext(pos));
    EXPECT_EQ(entry->m_strName, CString(expected[field]));
    EXPECT_EQ(entry->m_nField, field);
    delete entry;
  }
  delete names;
  EXPECT_EQ(object.GetPrice(0, 0, 3), kChartNoValue);

  object.SetAxisSide(2);
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    object.SerializeAxisSide(ar);
    ar.Close();
  }
  EXPECT_EQ(file.GetLength(), 12u);
  file.SeekToBegin();
  CChartObject loaded;
  CArchive ar(&file, CArchive::load);
  loaded.SerializeAxisSide(ar);
  EXPECT_EQ(loaded.GetAxisSide(), 2);
}

// A main price chart and two averages in one pane of the canvas.
class PaneSeriesTest : public MergeTest {
 protected:
  void SetUp() override {
    MergeTest::SetUp();
    pane_ = canvas_.AddSubCanvas();
    main_->SetSubCanvas(pane_);
    for (CChartObject& a : averages_) a.SetSubCanvas(pane_);
    main_->SetSubCanvas(pane_);  // heads the pane
  }
  // The pane keeps pointers to its series, and the averages are destroyed before the canvas, so
  // they are taken out first.
  void TearDown() override {
    for (CChartObject& a : averages_) a.SetSubCanvas(nullptr);
    main_->SetSubCanvas(nullptr);
    MergeTest::TearDown();
  }
  CSubCanvas* pane_ = nullptr;
};

TEST_F(PaneSeriesTest, LinkedChartsAndTheLogScaleOfAMergeGroup) {
  // The pane has a merge manager of its own; merges_ of the base fixture plays no part here.
  CMergeMan* merges = pane_->GetMergeMan();
  EXPECT_EQ(averages_[0].GetLinkedChart(0), nullptr);
  EXPECT_EQ(averages_[0].GetLinkedChart(1), nullptr);  // its series' chart is not on the pane
  merges->AddMerge(&averages_[0], main_);
  EXPECT_EQ(averages_[0].GetLinkedChart(0), main_);
  EXPECT_EQ(main_->GetLinkedChart(0), &averages_[0]);
  // A second price chart merged with the main one is the main chart's linked chart.
  CStock second(&canvas_);
  // SetPriceChart hands the chart to second, so the test does not delete it.
  auto* other = new CBasicChart(&canvas_, &second);
  second.SetPriceChart(other);
  other->SetSubCanvas(pane_);
  merges->AddMerge(other, main_);
  EXPECT_EQ(other->GetScaleMode(), 3);
  EXPECT_EQ(main_->GetLinkedChart(1), other);
  // Inside the group every other price chart takes the log scale.
  int log = 1;
  // Without another object the call spreads the value: the flag arrives in the property of the
  // second series.
  main_->SyncLogScale(nullptr, &log);
  EXPECT_EQ(second.GetChartProperty().yaxis.yaxis_away, 1);
  // Outside any group an object reads it from the group of the other object.
  log = 0;
  EXPECT_EQ(averages_[1].SyncLogScale(&averages_[0], &log), 1);
  EXPECT_EQ(log, 1);
  // second and its chart end with this test body, before TearDown runs, so the chart has to leave
  // the pane here.
  other->SetSubCanvas(nullptr);
}

// Each series stores 12 bytes and the price chart 4 more, 28 in all. Loading must go in the order
// of storing, since the records are read one after the other.
TEST_F(PaneSeriesTest, ASeriesKeepsItsPlaceAndSelectionInTheArchive) {
  canvas_.SetSelectObject(&averages_[1]);
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    main_->Serialize(ar);
    averages_[1].Serialize(ar);
  }
  EXPECT_EQ(file.GetLength(), 2u * (4 + 4 + 4) + 4);  // the price chart adds its merge group
  // Cleared so that the selection found after loading can come only from the archive.
  canvas_.SetSelectObject(nullptr);
  file.SeekToBegin();
  CArchive ar(&file, CArchive::load);
  main_->Serialize(ar);
  averages_[1].Serialize(ar);
  EXPECT_EQ(pane_->GetFirstObject(), main_);
  EXPECT_EQ(pane_->GetObjectAt(pane_->GetObjectCount() - 1), &averages_[1]);  // stored as not first
  EXPECT_EQ(pane_->GetObjectCount(), 4);  // each listed once
  EXPECT_EQ(canvas_.GetSelectObject(), &averages_[1]);
  // Without a pane nothing is stored.
  CChartObject loose;
  CMemFile empty;
  CArchive store(&empty, CArchive::store);
  loose.Serialize(store);
  store.Close();
  EXPECT_EQ(empty.GetLength(), 0u);
}

TEST_F(PaneSeriesTest, BarRowsInOneCallAndTheMinimisedPaneHidesItsSeries) {
  pane_->SetLayoutRects(CRect(0, 8, 300, 210), CRect(), CRect());
  main_->SetScaleMode(0);
  main_->SetDataRange(0, 100);
  DATA_OBJECT bar{};
  bar.open = 10;
  bar.high = 100;
  bar.low = 0;
  bar.close = 50;
  int open, high, low, close;
  // The combined call has to agree with GetYPos for each price, or bars would be drawn off the
  // axis.
  main_->GetBarYPositions(bar, &open, &high, &low, &close);
  EXPECT_EQ(high, main_->GetYPos(100));
  EXPECT_EQ(low, main_->GetYPos(0));
  EXPECT_EQ(open, main_->GetYPos(10));
  EXPECT_EQ(close, main_->GetYPos(50));
  EXPECT_EQ(averages_[0].IsHidden(), 0);
  pane_->SetDisplayMode(1);
  EXPECT_EQ(averages_[0].IsHidden(), 1);
  pane_->SetDisplayMode(0);
  EXPECT_EQ(averages_[0].RemoveFromPane(), 1);
  // -1 means the pane no longer lists the series.
  EXPECT_EQ(pane_->FindObject(&averages_[0]), -1);
}

}  // namespace chartobject_test
