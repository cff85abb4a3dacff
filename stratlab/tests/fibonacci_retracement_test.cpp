// The Fibonacci retracement: where its levels lie, what its lines cover, hit parts, labels,
// colour changes, the value tip's text, the property sheet, copies and the chart-form record
// in its newest and older versions.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "fibo_sheet_watcher.h"
#include "pixelcanvas.h"
#include "platform/afxarch.h"
#include "series_fixture.h"
#include "stratlab/tests/own_working_folder.h"
#include "stratlab/objects/stock.h"
#include "stratlab/series/barchart.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/tools/fibonacci/fibo_retracement_sheet.h"
#include "stratlab/tools/fibonacci/fibonacci_retracement.h"
#include "platform/testing/raises.h"

namespace {

using namespace seriestests;

// Places a retracement by pixel rows on a 300 by 400 pane and checks where its lines, labels and
// hit areas end up. Most cases run from row 300 up to row 100, so a level lies at 100 plus its
// share of 200 rows. The Tool helper turns rows into prices through the chart and resets style and
// levels, which keeps the cases independent of stored defaults. Drawing toggles pixels, so the
// shared picture is filled with the background between draws unless erasing is the point. The last
// cases cover the sheet, copying, the stored record and the settings file.
constexpr COLORREF kBlue = RGB(20, 60, 200);

// Closes the archive before asking for the file's length, since buffered bytes would otherwise be
// missing from it. The seek is needed because writing leaves the file position at the end.
std::string Stored(CFibonacciRetracement& tool) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    tool.Serialize(ar);
    ar.Close();
  }
  std::string bytes(static_cast<size_t>(file.GetLength()), '\0');
  file.SeekToBegin();
  file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
  return bytes;
}

// The memory file reads straight from the parameter's buffer, so the copy taken here must live
// until Serialize returns. A record that is too short raises the archive's exception in the
// caller.
void Load(CFibonacciRetracement& tool, std::string bytes) {
  CMemFile file(reinterpret_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
  CArchive ar(&file, CArchive::load);
  tool.Serialize(ar);
}

template <class T>
std::string Bytes(T value) {
  return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

// Holds 30 bars at 8 pixels each, all inside the pane, so both end points of a tool can be seen
// and hit.
class FiboRetracementTest : public SeriesTest {
  OwnWorkingFolder ownFolder_;  // the defaults file these cases write is their own
 protected:
  void SetUp() override {
    SeriesTest::SetUp();
    pane_ = canvas_.AddSubCanvas();
    pane_->SetPaneRect(0, 0, 300, 400);
    pane_->SetLayoutRects(CRect(0, 0, 300, 400), CRect(), CRect());
    days_ = Days(30);
    std::vector<BarShape> shapes;
    for (int i = 0; i < 30; ++i) shapes.push_back({100.0 + i, 140.0 + i, 60.0 + i, 102.0 + i});
    bars_ = MakeBars(days_, shapes);
    chart_ = Install<CBarChart>(stock_, bars_.get(), days_, 300, 8);
    chart_->SetSubCanvas(pane_);
    // The cases expect each level at a plain share of the distance in rows, which needs price and
    // row to be proportional. The mode is set before the range is calculated from the bars.
    chart_->SetScaleMode(0);
    chart_->CalcRange();
    picture_.Fill(canvas_.GetBackGroundColor());
  }
  // The chart leaves the pane and the stock while its bar data still exists; bars_ is destroyed
  // later, together with the fixture.
  void TearDown() override {
    chart_->SetSubCanvas(nullptr);
    stock_.SetPriceChart(nullptr);
    SeriesTest::TearDown();
  }
  int XOf(int bar) { return X()->GetXOfDateTime(days_[bar]); }
  // A retracement from (bar1, row y1) to (bar2, row y2) in blue, labels as given.
  std::unique_ptr<CFibonacciRetracement> Tool(int bar1, int y1, int bar2, int y2, int bShowLabels = 0) {
    // The constructor takes its defaults from the settings file, so style and levels are replaced
    // here with the plain style and the built-in set of 23.6, 38.2, 50 and 61.8 percent. Labels
    // need two switches, showLabels in the style and SetLabelsVisible on the tool; the second is
    // on here, so bShowLabels decides.
    auto tool = std::make_unique<CFibonacciRetracement>(pane_);
    tool->SetOwnerChart(chart_);
    tool->SetDateRange(days_.front(), days_.back(), days_.front(), days_.back());
    tool->SetPoints(days_[bar1], chart_->GetValueAtY(y1), days_[bar2], chart_->GetValueAtY(y2));
    tool->Style() = FIBORETRACEMENT_STYLE();
    tool->Style().lineColor = static_cast<int32_t>(kBlue);
    tool->Style().showLabels = bShowLabels;
    tool->Levels() = FiboRetracementLevels();
    tool->SetLabelsVisible(1);
    return tool;
  }
  // The rows of column x in the colour.
  std::set<int> RowsAt(int x, COLORREF color) {
    std::set<int> rows;
    for (int y = 0; y < picture_.height(); ++y)
      if (picture_.At(x, y) == color) rows.insert(y);
    return rows;
  }
  // Right and bottom are exclusive, as usual for a CRect, so a box ending at row 148 leaves out a
  // line drawn on that row.
  int Painted(const CRect& area, COLORREF color) {
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x)
        if (picture_.At(x, y) == color) ++n;
    return n;
  }

  CSubCanvas* pane_ = nullptr;
  std::vector<LONGLONG> days_;
  std::unique_ptr<CDataObjectArray> bars_;
  CBarChart* chart_ = nullptr;  // owned by the series
  stratlabtest::PixelCanvas picture_{300, 400};
};

// The tool runs from bar 5 at row 300 to bar 20 at row 100, and levels are measured from the end
// price: 38.2 percent is 100 + 76.4 rows, drawn at 177, and 61.8 percent is 100 + 123.6, drawn at
// 224.
TEST_F(FiboRetracementTest, TheLevelsLieBetweenTheTwoPricesAndDrawingTwiceErases) {
  auto tool = Tool(5, 300, 20, 100);
  // Prices are stored as floats, so it is first checked that they lead back to the rows they came
  // from; every row expected below rests on that.
  ASSERT_EQ(tool->ValueToY(tool->GetStartPrice()), 300);
  ASSERT_EQ(tool->ValueToY(tool->GetEndPrice()), 100);
  const std::string before = picture_.Art({{canvas_.GetBackGroundColor(), '.'}});
  tool->Draw(&picture_.dc());
  const int mid = XOf(12);
  EXPECT_EQ(RowsAt(mid, kBlue).count(148), 1u);
  std::set<int> horizontals;
  // At bar 6 the diagonal has climbed only about 13 rows from row 300, so it cannot be taken for
  // one of the level lines.
  for (int y : RowsAt(XOf(6), kBlue)) horizontals.insert(y);
  for (int y : {100, 148, 177, 200, 224, 300}) EXPECT_EQ(horizontals.count(y), 1u) << y;
  EXPECT_EQ(picture_.At(XOf(5) - 2, 148), canvas_.GetBackGroundColor()) << "not extended";
  tool->Draw(&picture_.dc());
  EXPECT_EQ(picture_.Art({{canvas_.GetBackGroundColor(), '.'}}), before);

  // No level shown: the two horizontals and the diagonal; a level of 0 or below never, one
  // above 100 beyond the start price.
  const struct {
    float percent[3];
    int show[3];
    std::set<int> rows;  // at x of bar 6 besides the diagonal
  } cases[] = {
      {{23.6f, 38.2f, 50}, {0, 0, 0}, {100, 300}},
      {{0, -10, 50}, {1, 1, 1}, {100, 200, 300}},
      {{120, 0, 0}, {1, 0, 0}, {100, 300, 340}},
  };
  for (const auto& c : cases) {
    picture_.Fill(canvas_.GetBackGroundColor());
    FIBO_LEVELS levels;
    for (int i = 0; i < 3; ++i) {
      levels.percent[i] = c.percent[i];
      levels.show[i] = c.show[i];
    }
    // The count is kept beside the flags and does not follow them by itself, so it is worked out
    // again after the set is changed by hand.
    levels.count = CountFiboLevels(levels);
    tool->Levels() = levels;
    tool->Draw(&picture_.dc());
    // One column right of bar 6 the diagonal is near row 285, away from every expected row. It
    // climbs 200 rows in 120 columns, under two rows per column, which the allowance of three
    // extra rows below covers. A level of 120 percent lies at 100 + 240, row 340, below the start.
    std::set<int> rows = RowsAt(XOf(6) + 1, kBlue);
    // The diagonal crosses this column too: leave out its rows.
    std::set<int> found;
    for (int y : rows)
      if (c.rows.count(y)) found.insert(y);
    EXPECT_EQ(found, c.rows) << c.percent[0];
    EXPECT_LE(rows.size(), c.rows.size() + 3) << "nothing else but the diagonal";
    // The tip is read during a drag, and the null device context keeps the picture out of it. Its
    // text has one line for each of the two prices and one for each shown level, so switching
    // levels off shortens it.
    tool->BeginDrag(nullptr, X(), XOf(5), 300);
    CString tip;
    int lines = 0;
    tool->GetTipText(&tip, &lines);
    EXPECT_EQ(lines, 2 + ShownFiboLevels(levels));
    tool->EndDrag(nullptr);
  }
}

// Columns 2 and 297 lie outside the span from bar 10 to bar 20, so the level lines reach them only
// when both sides are extended. The hit test has to follow the drawing: the same tool must not be
// hit there while its lines stop at its own bars.
TEST_F(FiboRetracementTest, ExtendedSidesSpanThePaneInDrawingAndHitTests) {
  for (int extend : {0, 1}) {
    picture_.Fill(canvas_.GetBackGroundColor());
    auto tool = Tool(10, 300, 20, 100);
    tool->Style().extendLeft = extend;
    tool->Style().extendRight = extend;
    tool->Draw(&picture_.dc());
    EXPECT_EQ(picture_.At(2, 177) == kBlue, extend == 1);
    EXPECT_EQ(picture_.At(297, 177) == kBlue, extend == 1);
    EXPECT_EQ(tool->HitTest(CPoint(4, 177)) != nullptr, extend == 1);
    EXPECT_EQ(tool->HitTest(CPoint(296, 224)) != nullptr, extend == 1);
  }
}

// The start point also lies on the horizontal at row 300, and the end point on the one at row 100,
// so these cases show that a point wins over the line through it. Weight widens both areas: 5
// pixels off misses the start at weight 0 and hits at weight 6.
TEST_F(FiboRetracementTest, HitPartsAtThePointsAndOnTheLines) {
  const struct {
    int weight;
    CPoint offset;  // from the point tested
    int at;         // 0 start, 1 end, 2 a level line
    int part;       // 0: no hit
  } cases[] = {
      {0, {2, 2}, 0, TOOL_HIT_FIRST}, {0, {-2, 0}, 1, TOOL_HIT_SECOND}, {0, {0, 2}, 2, TOOL_HIT_BODY},
      {0, {0, 9}, 2, 0},              {0, {0, 5}, 0, 0},                 {6, {0, 5}, 0, TOOL_HIT_FIRST},
      {6, {0, 5}, 2, TOOL_HIT_BODY},
  };
  for (const auto& c : cases) {
    auto tool = Tool(10, 300, 20, 100);
    tool->Style().lineWeight = c.weight;
    // The third point is on the 38.2 percent line at bar 15, where the diagonal passes at row 200,
    // 23 rows away. A hit there can only come from the level line.
    const CPoint points[3] = {CPoint(XOf(10), 300), CPoint(XOf(20), 100), CPoint(XOf(15), 177)};
    // Cleared first, so that the part read afterwards was set by this hit test and not left over
    // from before.
    tool->SetHitPart(TOOL_HIT_NONE);
    CDrawObject* hit = tool->HitTest(points[c.at] + c.offset);
    EXPECT_EQ(hit != nullptr, c.part != 0) << c.weight << " " << c.at;
    if (hit) EXPECT_EQ(tool->GetHitPart(), c.part) << c.weight << " " << c.at;
  }
  auto tool = Tool(10, 300, 20, 100);
  EXPECT_EQ(tool->HitTest(CPoint(XOf(15), 500)), nullptr) << "outside the pane";
  // The range now ends at bar 15 while the tool ends at bar 20. One key outside is enough to
  // refuse the hit, even though the start point under the mouse is inside.
  tool->SetDateRange(days_.front(), days_[15], days_.front(), days_.back());
  EXPECT_EQ(tool->HitTest(CPoint(XOf(10), 300)), nullptr) << "the end key outside the range";
}

// Checks the label text first and then where it is painted. With both parts wanted the price
// stands in brackets behind the ratio; with neither the text is empty.
TEST_F(FiboRetracementTest, LabelsCarryTheRatioThePriceOrBoth) {
  auto tool = Tool(10, 300, 20, 100, 1);
  const CString price = FiboPriceText(tool.get(), tool->YToValue(148), 0);
  EXPECT_EQ(FiboLevelText(tool.get(), 23.6, 148, 1, 0), CString("23.60%"));
  EXPECT_EQ(FiboLevelText(tool.get(), 23.6, 148, 0, 1), price);
  EXPECT_EQ(FiboLevelText(tool.get(), 23.6, 148, 1, 1), CString("23.60%(") + price + ")");
  EXPECT_EQ(FiboLevelText(tool.get(), 23.6, 148, 0, 0), CString(""));
  // The point stands three characters before the end, which leaves exactly two digits after it, as
  // in 98.40 with its point at index 2.
  EXPECT_EQ(price.Find('.'), price.GetLength() - 3) << "the chart's two decimals";

  // The boxes are as high as the text and end just above row 148, so the level line itself is not
  // counted. Between bars 10 and 20 the diagonal falls 2.5 rows per column, so within the last 12
  // columns it stays between rows 100 and 130.
  const int height = picture_.dc().GetTextExtent("23.60%").cy;
  // Beside the ends of the 23.6 % line, clear of the diagonal.
  const CRect leftOf148(XOf(10), 148 - height, XOf(10) + 12, 148), rightOf148(XOf(20) - 12, 148 - height, XOf(20), 148);
  const struct {
    int atRight, visible;
    bool left, right;
  } cases[] = {{0, 1, true, false}, {1, 1, false, true}, {0, 0, false, false}};
  for (const auto& c : cases) {
    picture_.Fill(canvas_.GetBackGroundColor());
    tool->Style().labelsAtRight = c.atRight;
    tool->Style().showPrice = 0;
    tool->SetLabelsVisible(c.visible);
    tool->Draw(&picture_.dc());
    EXPECT_EQ(Painted(leftOf148, kBlue) > 0, c.left) << c.atRight << c.visible;
    EXPECT_EQ(Painted(rightOf148, kBlue) > 0, c.right) << c.atRight << c.visible;
  }
  // The drag image has no label and turns the labels off.
  picture_.Fill(canvas_.GetBackGroundColor());
  // Switched on again after the last case turned them off, so that the 0 read after the drag image
  // is the work of the drag.
  tool->SetLabelsVisible(1);
  tool->Style().labelsAtRight = 0;
  tool->BeginDrag(nullptr, X(), XOf(10), 300);
  tool->DrawDragImage(&picture_.dc());
  EXPECT_EQ(tool->GetLabelsVisible(), 0);
  EXPECT_EQ(Painted(leftOf148, kBlue), 0);
}

// Six lines are two prices and the four built-in levels. Only the first three are compared as
// text, the third being the 23.6 percent level with the price found at row 148.
TEST_F(FiboRetracementTest, TheTipShowsBothPricesAndEachLevel) {
  auto tool = Tool(10, 300, 20, 100);
  tool->BeginDrag(nullptr, X(), XOf(10), 300);
  CString tip;
  int lines = 0;
  tool->GetTipText(&tip, &lines);
  EXPECT_EQ(lines, 6);
  CString expected;
  expected.Format("开始 : %s\n完 : %s\n", FiboPriceText(tool.get(), tool->YToValue(300), 1).GetString(),
                  FiboPriceText(tool.get(), tool->YToValue(100), 1).GetString());
  CString level;
  level.Format("%.2f %% : %.2f\n", 23.6f, tool->YToValue(148));
  EXPECT_EQ(tip.Left(expected.GetLength() + level.GetLength()), expected + level);
}

TEST_F(FiboRetracementTest, ANewColourRedrawsAndTheSameIsRefused) {
  auto tool = Tool(10, 300, 20, 100);
  // Asking for the colour the tool already has returns 0, so a caller can tell that nothing
  // changed.
  EXPECT_EQ(tool->SetColor(kBlue, &canvas_), 0);
  EXPECT_EQ(tool->SetColor(RGB(200, 0, 0), &canvas_), 1);
  EXPECT_EQ(tool->Style().lineColor, static_cast<int32_t>(RGB(200, 0, 0)));
}

TEST_F(FiboRetracementTest, ThePropertySheetGivesBackPricesAndLevels) {
  using W = fibosheettests::FiboSheetWatcher<CFiboRetracementSheet>;
  auto tool = Tool(10, 300, 20, 100);
  // A press and release at the start point moves nothing: after it and the cancelled sheet the
  // keys are still those of bars 10 and 20.
  tool->BeginDrag(&picture_.dc(), X(), XOf(10), 300);
  tool->EndDrag(&picture_.dc());
  W sheets;
  sheets.Expect([](CFiboRetracementSheet& sheet) { W::Press(&sheet, IDCANCEL); });
  EXPECT_EQ(tool->EditProperty(nullptr), 0);
  // The braces make a temporary copy of the key, so the macro binds to that and not to the field
  // inside the record.
  EXPECT_EQ(int64_t{tool->Values().startKey}, days_[10]);
  EXPECT_EQ(int64_t{tool->Values().endKey}, days_[20]);

  // Changes one thing on each page: the left extension, the two prices, and a fifth level with its
  // check box. OK brings them all back at once, and the level count goes from 4 to 5. The start
  // key stays at bar 10, since only prices were entered.
  sheets.Expect([](CFiboRetracementSheet& sheet) {
    W::Click(W::Page(sheet, 0), 9600, BST_CHECKED);
    CWnd* values = W::Page(sheet, 1);
    values->SetDlgItemText(10022, "90.5");
    values->SetDlgItemText(10023, "130.25");
    CWnd* ratios = W::Page(sheet, 2);
    ratios->SetDlgItemText(10026, "78.6");
    W::Click(ratios, 9604, BST_CHECKED);
    W::Press(&sheet, IDOK);
  });
  EXPECT_EQ(tool->EditProperty(nullptr), 1);
  EXPECT_EQ(tool->Style().extendLeft, 1);
  EXPECT_FLOAT_EQ(tool->GetStartPrice(), 90.5f);
  EXPECT_FLOAT_EQ(tool->GetEndPrice(), 130.25f);
  EXPECT_EQ(tool->GetStartKey(), days_[10]);
  EXPECT_EQ(tool->Levels().count, 5);
  EXPECT_EQ(tool->GetTipSize(), CSize(0, 0)) << "measured again for the new level count";
}

// CopyFrom changes its source: the copy takes over the old prices and the source moves by the
// offset that GetValueOffset gives for the factor. Keys and style are taken over as they are.
TEST_F(FiboRetracementTest, ACopyStaysWhereTheSourceWasAndTheSourceMovesUp) {
  auto source = Tool(10, 300, 20, 100);
  const float start = source->GetStartPrice(), end = source->GetEndPrice();
  const double offset = source->GetValueOffset(0.0025f);
  // An offset of zero would let the checks on the moved source pass without any move.
  ASSERT_NE(offset, 0.0);
  // The copy must be on the heap and must not be deleted here, because CopyFrom enters it in the
  // stock's tool list.
  auto* copy = new CFibonacciRetracement(pane_);  // the series owns it once copied
  copy->CopyFrom(source.get(), 0.0025f);
  ASSERT_EQ(stock_.HasDrawingTool(copy), 1);
  EXPECT_EQ(copy->GetStartPrice(), start);
  EXPECT_EQ(copy->GetEndPrice(), end);
  EXPECT_EQ(copy->GetStartKey(), days_[10]);
  EXPECT_EQ(copy->Style().lineColor, static_cast<int32_t>(kBlue));
  EXPECT_FLOAT_EQ(source->GetStartPrice(), static_cast<float>(start + offset));
  EXPECT_FLOAT_EQ(source->GetEndPrice(), static_cast<float>(end + offset));
  auto* plain = new CFibonacciRetracement(pane_);
  plain->CopyFrom(source.get(), 0);
  // The copy holds the price from before any move, so equal prices now mean that the source stayed
  // where it was.
  EXPECT_EQ(plain->GetStartPrice(), source->GetStartPrice()) << "no factor, no move";
}

TEST_F(FiboRetracementTest, TheRecordRoundTripsAndOlderVersionsLoadWithDefaults) {
  auto tool = Tool(10, 300, 20, 100);
  tool->SetObjectNumber(7);
  tool->Style().extendRight = 1;
  // Slot 5 lies beyond the four built-in levels and count is left at 4, so this also shows that
  // the whole set is stored and not only the counted part.
  tool->Levels().percent[5] = 88.0f;
  tool->Levels().show[5] = 1;
  const std::string bytes = Stored(*tool);
  // After version 1, 5 come the start key and the end key, but the prices follow the other way
  // round, end before start. Style and levels close the record as raw structures, so a change to
  // their layout changes the format.
  std::string expected = Bytes<int32_t>(1) + Bytes<int32_t>(5) + Bytes<int64_t>(days_[10]) + Bytes<int64_t>(days_[20]) +
                         Bytes(tool->GetEndPrice()) + Bytes(tool->GetStartPrice()) + Bytes(tool->Style()) +
                         Bytes(tool->Levels());
  ASSERT_GE(bytes.size(), expected.size());
  EXPECT_EQ(bytes.substr(bytes.size() - expected.size()), expected);
  const std::string head = bytes.substr(0, bytes.size() - expected.size());

  CFibonacciRetracement loaded;
  Load(loaded, bytes);
  // The object number is not in the part compared above, so it must come from the data ahead of
  // it.
  EXPECT_EQ(loaded.GetObjectNumber(), 7);
  EXPECT_EQ(loaded.GetLabelsVisible(), 1);
  EXPECT_EQ(Stored(loaded), bytes);

  // Older versions: keys as doubles (truncated, times 100) before (1, 4); 12 or 20 bytes of
  // style in (1, 1) and (1, 2); no level set before (1, 5).
  const int32_t style[9] = {2, static_cast<int32_t>(RGB(1, 2, 3)), 4, 1, 1, 0, 1, 0, 0};
  const struct {
    int minor;
    int styleBytes;
    bool int64Keys;
  } cases[] = {{1, 12, false}, {2, 20, false}, {3, 36, false}, {4, 36, true}};
  for (const auto& c : cases) {
    std::string old = head + Bytes<int32_t>(1) + Bytes<int32_t>(c.minor);
    old += c.int64Keys ? Bytes<int64_t>(2026121700) + Bytes<int64_t>(2026121800)
                       : Bytes(20261217.75) + Bytes(20261218.25);
    old += Bytes(120.5f) + Bytes(99.25f) + std::string(reinterpret_cast<const char*>(style), c.styleBytes);
    CFibonacciRetracement older;
    // Set to 1 beforehand because the full style carries a 0 for it: the value has to survive a
    // short style and be overwritten by a full one. The level count is set to 0 likewise, so the 4
    // found afterwards must come from loading.
    older.Style().showLabels = 1;
    older.Style().showRatio = 1;
    older.Levels().count = 0;
    Load(older, old);
    EXPECT_EQ(older.GetStartKey(), 2026121700) << c.minor;
    EXPECT_EQ(older.GetEndKey(), 2026121800) << c.minor;
    // The first price in the record is the end price, so 120.5 belongs to the end and 99.25 to the
    // start.
    EXPECT_EQ(older.GetEndPrice(), 120.5f);
    EXPECT_EQ(older.GetStartPrice(), 99.25f);
    EXPECT_EQ(older.Style().lineStyle, 2);
    EXPECT_EQ(older.Style().lineWeight, 4);
    EXPECT_EQ(older.Style().extendLeft, c.styleBytes == 36 ? 1 : 0) << c.minor;
    EXPECT_EQ(older.Style().showLabels, c.styleBytes == 36 ? 0 : 1) << c.minor;
    EXPECT_EQ(older.Levels().count, 4) << c.minor;
    EXPECT_EQ(older.Levels().percent[1], 38.2f);
  }
  // A short record is an archive error.
  CFibonacciRetracement broken;
  // Ten bytes less cuts into the level set at the end, after keys, prices and style have been
  // read.
  EXPECT_TRUE(platform::test::Raises<CArchiveException>([&] { Load(broken, bytes.substr(0, bytes.size() - 10)); }));
}

TEST_F(FiboRetracementTest, TheSeriesMakesARetracementForItsKind) {
  std::unique_ptr<CDrawObject> made(stock_.NewToolObject(TOOL_KIND_FIBO_RETRACEMENT, pane_, 49));
  auto* tool = dynamic_cast<CFibonacciRetracement*>(made.get());
  ASSERT_NE(tool, nullptr);
  // A new retracement starts with its end point as the part held.
  EXPECT_EQ(tool->GetHitPart(), TOOL_HIT_SECOND);
  EXPECT_EQ(tool->IsValueTipEnabled(), 1);
  EXPECT_EQ(tool->GetName(), CString("Fibonacci Retracement"));
  EXPECT_EQ(tool->GetSubCanvas(), pane_);
}

TEST_F(FiboRetracementTest, TheDefaultsComeFromTheToolsSettingsFile) {
  const char* file = ".\\AssistToolIniDefine.ini";
  const char* section = "FIBORETRACEMENT_SECTION";
  ::WritePrivateProfileString(section, nullptr, nullptr, file);
  FIBORETRACEMENT_STYLE style;
  FIBO_LEVELS levels;
  // The section has just been removed, so these are the values used when the file says nothing.
  LoadFiboRetracementDefaults(&style, &levels);
  EXPECT_EQ(style.showLabels, 1);
  EXPECT_EQ(style.showPrice, 1);
  EXPECT_EQ(style.extendLeft, 0);
  EXPECT_EQ(levels.count, 4) << "no level value: the built-in set";
  EXPECT_EQ(levels.percent[3], 61.8f);

  ::WritePrivateProfileString(section, "fiboretracement_linecolor", "255", file);
  ::WritePrivateProfileString(section, "fiboretracement_line_rightext", "1", file);
  ::WritePrivateProfileString(section, "FiboRetracement_DisplayPrice", "0", file);
  ::WritePrivateProfileString(section, "FIBORET_PROPERTY_VAL_0", "38.2", file);
  ::WritePrivateProfileString(section, "FIBORET_PROPERTY_CHK_0", "1", file);
  ::WritePrivateProfileString(section, "FIBORET_PROPERTY_VAL_2", "78.6", file);
  ::WritePrivateProfileString(section, "FIBORET_PROPERTY_CHK_2", "0", file);
  ::WritePrivateProfileString(section, "FIBORET_PROPERTY_VAL_3", "0", file);
  ::WritePrivateProfileString(section, "FIBORET_PROPERTY_CHK_3", "1", file);
  // The constructor reads the settings, so this line must stand between writing the values and
  // removing them.
  CFibonacciRetracement tool(pane_);
  ::WritePrivateProfileString(section, nullptr, nullptr, file);
  std::remove("AssistToolIniDefine.ini");
  EXPECT_EQ(tool.Style().lineColor, 255);
  EXPECT_EQ(tool.Style().extendRight, 1);
  EXPECT_EQ(tool.Style().showPrice, 0);
  // No value was written for the ratio, so it keeps its default while the price beside it is
  // switched off.
  EXPECT_EQ(tool.Style().showRatio, 1);
  const FIBO_LEVELS& loaded = tool.Levels();
  // Slot 0 counts; slot 2 has a value but is not checked, and slot 3 is checked but its value is
  // 0.
  EXPECT_EQ(loaded.count, 1) << "checked and not 0";
  EXPECT_EQ(loaded.show[0], 1);
  EXPECT_FLOAT_EQ(loaded.percent[0], 38.2f);
  EXPECT_EQ(loaded.show[2], 0);
  EXPECT_FLOAT_EQ(loaded.percent[2], 78.6f);
  // One level value in the file is enough to replace the built-in set as a whole: slot 1 is 0 here
  // and not the built-in 38.2.
  EXPECT_EQ(loaded.percent[1], 0.0f) << "a level without a value";
  EXPECT_EQ(ShownFiboLevels(loaded), 1);
}

}  // namespace
