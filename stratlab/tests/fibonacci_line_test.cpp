// The Fibonacci time zones: the zone lines 1, 2, 3, 5, 8, ... bars on, starts left of the pane
// and near the last bar, labels at the top and the bottom and none while dragging, handles,
// hit bands, a click that keeps the tool, the tip, the sheet, the factory and the records.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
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
#include "stratlab/tools/fibonacci/fibo_line_sheet.h"
#include "stratlab/tools/counting/fibonacci_line.h"
#include "platform/testing/raises.h"

namespace fibolinetests {

using namespace seriestests;

// Draws the zone tool on a 600 by 300 picture over 120 bars set 10 pixels apart and reads the
// result back from the pixels and from the tool's own list of line positions. The fixture supplies
// the chart, the pane and the picture; each case then takes a tool through drawing, hit testing,
// dragging, its sheet or its record. Drawing toggles pixels, so a second draw of the same tool
// takes the first away, and cases that look at a later picture fill it with the background first.
// Records go through a memory archive and are compared byte for byte with strings put together by
// hand.
constexpr COLORREF kBlue = RGB(20, 60, 200);

// Gives the value's bytes exactly as they lie in memory. The expected records are joined from such
// pieces, so the type named at the call fixes the width: Bytes<int32_t>(3) adds four bytes, a key
// as int64_t eight.
template <class T>
std::string Bytes(T value) {
  return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

// Returns everything the tool's Serialize writes, including what comes ahead of its own fields.
// The archive buffers its output, so it is closed before the file's length is read; after writing
// the file stands at its end, hence the seek back before the read.
std::string Stored(CObject& tool) {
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

// Takes the bytes by value because CMemFile works directly on the buffer it is given and does not
// copy it; the parameter keeps that buffer alive and writable until the archive is done. If the
// bytes run out, the archive's exception passes on to the caller.
void Load(CObject& tool, std::string bytes) {
  CMemFile file(reinterpret_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
  CArchive ar(&file, CArchive::load);
  tool.Serialize(ar);
}

// Sets up one price chart whose bars each lie one higher than the bar before. At 10 pixels a bar
// the 600-pixel pane holds only about half of the 120 bars, so the early ones, such as bar 50,
// fall left of it.
class FibonacciLineTest : public SeriesTest {
  OwnWorkingFolder ownFolder_;  // the defaults file these cases write is their own
 protected:
  static constexpr int kBars = 120;
  void SetUp() override {
    SeriesTest::SetUp();
    pane_ = canvas_.AddSubCanvas();
    pane_->SetPaneRect(0, 0, 600, 300);
    pane_->SetLayoutRects(CRect(0, 0, 600, 300), CRect(), CRect());
    days_ = Days(kBars);
    std::vector<BarShape> shapes;
    for (int i = 0; i < kBars; ++i) shapes.push_back({100.0 + i, 140.0 + i, 60.0 + i, 102.0 + i});
    bars_ = MakeBars(days_, shapes);
    chart_ = Install<CBarChart>(stock_, bars_.get(), days_, 600, 10);
    chart_->SetSubCanvas(pane_);
    chart_->CalcRange();
    picture_.Fill(canvas_.GetBackGroundColor());
  }
  // Takes the chart off the pane and off the stock before the base fixture tears down. The bar
  // data outlives this step, since bars_ goes only when the fixture object itself is destroyed.
  void TearDown() override {
    chart_->SetSubCanvas(nullptr);
    stock_.SetPriceChart(nullptr);
    SeriesTest::TearDown();
  }
  int XOf(int bar) { return X()->GetXOfDateTime(days_[bar]); }
  // Builds a tool that starts at the given bar and may reach over all the data. Its colour is set
  // to kBlue so that pixels can be matched exactly; the other style values stay as the constructor
  // left them, so a case sets those it depends on.
  std::unique_ptr<CFibonacciLine> Make(int bar) {
    auto tool = std::make_unique<CFibonacciLine>(pane_);
    tool->SetOwnerChart(chart_);
    tool->SetDateRange(days_.front(), days_.back(), days_.front(), days_.back());
    tool->SetStartKey(days_[bar]);
    tool->Style().lineColor = static_cast<int32_t>(kBlue);
    return tool;
  }
  std::vector<unsigned> Positions(CFibonacciLine& tool) { return tool.GetPositions(); }
  // Line-colour pixels in the columns x - 20 .. x - 1 between the rows.
  int LabelPixels(int x, int top, int bottom) {
    int n = 0;
    // Stopping one column short of x keeps the zone line itself out of the count. The line at bar
    // 113 has its nearest neighbour at bar 108, 50 pixels to the left, so no other line falls into
    // these 20 columns either.
    for (int px = std::max(0, x - 20); px < x; ++px)
      for (int y = top; y < bottom; ++y) n += picture_.At(px, y) == kBlue;
    return n;
  }

  CSubCanvas* pane_ = nullptr;
  std::vector<LONGLONG> days_;
  std::unique_ptr<CDataObjectArray> bars_;
  CBarChart* chart_ = nullptr;  // owned by the series
  stratlabtest::PixelCanvas picture_{600, 300};
};

// Expects the start line and one line for each count that still lands on a bar. From bar 100 the
// count 13 gives bar 113, 130 pixels on, while 21 would need bar 121 and the data ends at 119.
// Labels are off, so the blue pixels come from lines alone.
TEST_F(FibonacciLineTest, ZoneLinesFollowTheFibonacciCountsUpToTheLastBar) {
  ASSERT_EQ(XOf(101) - XOf(100), 10);
  auto tool = Make(100);
  tool->Style().showLabels = 0;
  tool->Draw(&picture_.dc());
  const unsigned x0 = static_cast<unsigned>(XOf(100));
  // 1, 2, 3, 5, 8, 13 bars on; 21 would pass bar 119.
  EXPECT_EQ(Positions(*tool), (std::vector<unsigned>{x0, x0 + 10, x0 + 20, x0 + 30, x0 + 50, x0 + 80, x0 + 130}));
  EXPECT_EQ(picture_.At(x0 + 50, 150), kBlue);
  // Bar 104 is four bars on, and 4 is not a Fibonacci count, so its column stays free.
  EXPECT_NE(picture_.At(x0 + 40, 150), kBlue);
  // The start line is dotted: not every pixel of it is drawn.
  int dotted = 0;
  for (int y = 0; y < 300; ++y) dotted += picture_.At(x0, y) == kBlue;
  EXPECT_GT(dotted, 50);
  EXPECT_LT(dotted, 300);
  tool->Draw(&picture_.dc());
  EXPECT_NE(picture_.At(x0 + 50, 150), kBlue) << "drawn twice, gone";

  // The range ends before the data does.
  auto shortRange = Make(100);
  // With the range ending at bar 108 the count 8 is still drawn, since the end bar itself belongs
  // to the range; 13 would land on bar 113 and is dropped. The last position is therefore 80
  // pixels from the start.
  shortRange->SetDateRange(days_.front(), days_[108], days_.front(), days_[108]);
  shortRange->Draw(&picture_.dc());
  EXPECT_EQ(Positions(*shortRange).back(), x0 + 80);
}

// From bar 50 the counts 13, 21, 34 and 55 land on bars 63, 71, 84 and 105, while 89 would land on
// bar 139, past the data. The counts 1 to 8 are missing from the list, which holds as long as bar
// 58 also lies left of the pane. Positions are unsigned, so a negative x must never be stored.
TEST_F(FibonacciLineTest, AStartLeftOfThePaneDrawsTheZonesFromX0On) {
  auto tool = Make(50);
  const int x0 = XOf(50);
  ASSERT_LT(x0, 0);
  tool->Style().showLabels = 0;
  tool->Draw(&picture_.dc());
  std::vector<unsigned> expected;
  for (int n : {13, 21, 34, 55, 89})
    if (x0 + 10 * n >= 0 && x0 + 10 * n <= XOf(119)) expected.push_back(static_cast<unsigned>(x0 + 10 * n));
  EXPECT_EQ(Positions(*tool), expected);
  ASSERT_FALSE(expected.empty()) << "no start line, the zones left of the pane skipped";
}

// Looks for label pixels beside the line at bar 113, in the lowest 60 rows and in the topmost 60.
// Each placement is checked in both strips, so a label drawn at both ends would fail too.
TEST_F(FibonacciLineTest, LabelsSitAtTheBottomOrTheTopAndNotWhileDragging) {
  auto tool = Make(100);
  tool->SetLabelsVisible(1);
  tool->Draw(&picture_.dc());
  const int x = XOf(113);
  EXPECT_GT(LabelPixels(x, 240, 300), 0);
  EXPECT_EQ(LabelPixels(x, 0, 60), 0);
  tool->Draw(&picture_.dc());
  picture_.Fill(canvas_.GetBackGroundColor());
  tool->Style().labelsAtTop = 1;
  tool->Draw(&picture_.dc());
  EXPECT_GT(LabelPixels(x, 0, 60), 0);
  EXPECT_EQ(LabelPixels(x, 240, 300), 0);

  picture_.Fill(canvas_.GetBackGroundColor());
  // Both screen points lie in bar 100's column, which keeps the zones where they were, so bar 113
  // must still get its line. labelsAtTop is still 1 here, which is why the top strip is the one
  // that has to be empty.
  tool->SetScreenPoints(XOf(100), 0, XOf(100), 300);
  tool->DrawDragImage(&picture_.dc());
  EXPECT_EQ(tool->GetLabelsVisible(), 0);
  EXPECT_EQ(LabelPixels(x, 0, 60), 0);
  EXPECT_EQ(picture_.At(x, 150), kBlue) << "the lines are there";
}

// The zone under test is bar 105, five bars from the start. Its handle covers the middle row 150
// of the 300-row pane but no longer reaches row 146. The hit band takes in 3 pixels at weight 0
// and 4 at weight 4; at weight 2 a distance of 4 still misses.
TEST_F(FibonacciLineTest, HandlesAtMidHeightAndHitBandsByTheWeight) {
  auto tool = Make(100);
  tool->Style().showLabels = 0;
  tool->Draw(&picture_.dc());
  const int x = XOf(105);
  picture_.Fill(RGB(255, 255, 255));
  tool->DrawTracker(&picture_.dc());
  EXPECT_EQ(picture_.At(x, 150), RGB(0, 0, 0));
  EXPECT_EQ(picture_.At(x, 146), RGB(255, 255, 255));
  const struct {
    int weight, dx;
    bool hit;
  } cases[] = {{0, 3, true}, {0, 4, false}, {2, 4, false}, {4, 4, true}, {4, 5, false}};
  for (const auto& c : cases) {
    tool->Style().lineWeight = c.weight;
    EXPECT_EQ(tool->HitTest(CPoint(x + c.dx, 20)) == tool.get(), c.hit) << c.weight << " " << c.dx;
  }
  // Bar 104 carries no zone line and lies 10 pixels from those at bars 103 and 105, well outside
  // their bands.
  EXPECT_EQ(tool->HitTest(CPoint(XOf(104), 20)), nullptr);
}

// Runs press, drag start and release with no mouse move in between. EndDrag still has to return 1
// and leave the start key and a filled position list, so a plain click is enough to place this
// tool.
TEST_F(FibonacciLineTest, AClickWithoutADragKeepsTheTool) {
  CFibonacciLine tool(pane_);
  tool.SetOwnerChart(chart_);
  tool.SetDateRange(days_.front(), days_.back(), days_.front(), days_.back());
  EXPECT_EQ(tool.BeginPlace(&picture_.dc(), X(), XOf(110) + 600, 100), 0) << "no bar under the press";
  ASSERT_EQ(tool.BeginPlace(&picture_.dc(), X(), XOf(110), 100), 1);
  EXPECT_EQ(tool.GetStartKey(), days_[110]);
  ASSERT_EQ(tool.BeginDrag(&picture_.dc(), X(), XOf(110), 100), 1);
  int count = 0;
  const XPOINT_POSITION* positions = X()->GetPositionList(count);
  ASSERT_GT(count, 0);
  // The drag is confined to the span from the first to the last position of the x axis and to the
  // full height of the pane.
  const CRect clamp = tool.GetClampRect();
  EXPECT_EQ(clamp.left, positions[0].x);
  EXPECT_EQ(clamp.right, positions[count - 1].x);
  EXPECT_EQ(clamp.top, 0);
  EXPECT_EQ(clamp.bottom, 300);
  EXPECT_EQ(tool.EndDrag(&picture_.dc()), 1);
  EXPECT_EQ(tool.GetStartKey(), days_[110]);
  EXPECT_FALSE(tool.GetPositions().empty());

  CString text;
  int lines = 0;
  tool.SetScreenPoints(XOf(110), 0, XOf(110), 300);
  tool.GetTipText(&text, &lines);
  EXPECT_EQ(lines, 2);
  // Days gives consecutive dates, so bar 110 is the 111th day: 31, 29 and 31 days for January to
  // March leave 20 April.
  EXPECT_EQ(text, CString("日期 : 2024/04/20\n时间 :  00:00"));
}

// Each handler is registered before EditProperty, because that call returns only once the sheet
// has ended. Cancel gives 0; IDNO gives 1 although the style stays as it was, so a return of 1
// does not prove that anything changed. Only OK carries the checked box over into labelsAtTop.
TEST_F(FibonacciLineTest, TheSheetEndsWithAnythingButCancel) {
  using W = fibosheettests::FiboSheetWatcher<CFiboLineSheet>;
  auto tool = Make(100);
  W sheets;
  sheets.Expect([](CFiboLineSheet& sheet) {
    W::Click(W::Page(sheet, 0), 388, BST_CHECKED);
    W::Press(&sheet, IDCANCEL);
  });
  EXPECT_EQ(tool->EditProperty(&canvas_), 0);
  EXPECT_EQ(tool->Style().labelsAtTop, 0);
  sheets.Expect([](CFiboLineSheet& sheet) {
    W::Click(W::Page(sheet, 0), 388, BST_CHECKED);
    sheet.EndDialog(IDNO);
  });
  EXPECT_EQ(tool->EditProperty(&canvas_), 1);
  // Confirms that both handlers really ran; otherwise the unchanged style would prove nothing.
  EXPECT_EQ(sheets.seen, 2);
  EXPECT_EQ(tool->Style().labelsAtTop, 0) << "the record changes only at OK";
  sheets.Expect([](CFiboLineSheet& sheet) {
    W::Click(W::Page(sheet, 0), 388, BST_CHECKED);
    W::Press(&sheet, IDOK);
  });
  EXPECT_EQ(tool->EditProperty(&canvas_), 1);
  EXPECT_EQ(tool->Style().labelsAtTop, 1);
}

TEST_F(FibonacciLineTest, RecordsRoundTripAndOlderVersionsLoad) {
  auto tool = Make(100);
  tool->Style().labelsAtTop = 1;
  tool->Style().lineWeight = 2;
  const std::string bytes = Stored(*tool);
  const std::string style(reinterpret_cast<const char*>(&tool->Style()), sizeof(FIBOLINE_STYLE));
  // The tool's own part of the record is version 1, 3, the first and last key of its range, the
  // start key and then the raw style. It is compared from the end, because other data comes ahead
  // of it; that leading part is kept as head and reused for the older records.
  const std::string expected = Bytes<int32_t>(1) + Bytes<int32_t>(3) + Bytes<int64_t>(days_.front()) +
                               Bytes<int64_t>(days_.back()) + Bytes<int64_t>(days_[100]) + style;
  ASSERT_GE(bytes.size(), expected.size());
  EXPECT_EQ(bytes.substr(bytes.size() - expected.size()), expected);
  const std::string head = bytes.substr(0, bytes.size() - expected.size());
  CFibonacciLine loaded;
  Load(loaded, bytes);
  // Storing the loaded tool again compares every stored field at once, including those with no
  // getter.
  EXPECT_EQ(Stored(loaded), bytes);

  auto old = [&](int nMinor) {
    // Versions below 1, 3 hold their keys as doubles. The fraction is cut off before the value is
    // multiplied by 100: 20260101.5 becomes 20260101 and then 2026010100, not 2026010150.
    return head + Bytes<int32_t>(1) + Bytes<int32_t>(nMinor) + Bytes(20260101.5) + Bytes(20261231.0) + Bytes(20260601.75) + style;
  };
  CFibonacciLine second;
  Load(second, old(2));
  LONGLONG from = 0, to = 0;
  second.GetDateRange(&from, &to);
  EXPECT_EQ(from, 2026010100);
  EXPECT_EQ(to, 2026123100);
  EXPECT_EQ(second.GetStartKey(), 2026060100);
  EXPECT_EQ(second.Style().labelsAtTop, 1);
  // Of the oldest style only line style, colour and weight count.
  CFibonacciLine first;
  // The bytes are the same as for minor version 2 apart from the version number, and their style
  // has labelsAtTop set. It must come out as 0 here, so the version decides how much of the style
  // is taken over.
  Load(first, old(1));
  EXPECT_EQ(first.Style().lineWeight, 2);
  EXPECT_EQ(first.Style().lineColor, static_cast<int32_t>(kBlue));
  EXPECT_EQ(first.Style().labelsAtTop, 0);
  EXPECT_TRUE(platform::test::Raises<CArchiveException>([&] { Load(first, bytes.substr(0, bytes.size() - 4)); }));
}

TEST_F(FibonacciLineTest, TheSeriesMakesItAndTheDefaultsComeFromTheSettingsFile) {
  // The caller owns the object returned by NewToolObject, hence the unique_ptr.
  std::unique_ptr<CDrawObject> made(stock_.NewToolObject(TOOL_KIND_FIBO_LINE, pane_, 3));
  auto* tool = dynamic_cast<CFibonacciLine*>(made.get());
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(tool->GetName(), CString("Fibonacci Line"));
  EXPECT_EQ(tool->GetHitPart(), TOOL_HIT_BODY);
  EXPECT_EQ(tool->Style().showLabels, 1);
  const char* file = ".\\AssistToolIniDefine.ini";
  ::WritePrivateProfileString("FIBOLINE_SECTION", "FiboLine_DisplayTop", "1", file);
  ::WritePrivateProfileString("FIBOLINE_SECTION", "fiboline_linecolor", "255", file);
  // The constructor reads the settings, so the tool has to be made after the values are written
  // and before the section and the file are removed. The colour 255 is pure red, as a COLORREF
  // keeps red in its lowest byte.
  CFibonacciLine defaults(pane_);
  ::WritePrivateProfileString("FIBOLINE_SECTION", nullptr, nullptr, file);
  std::remove("AssistToolIniDefine.ini");
  EXPECT_EQ(defaults.Style().labelsAtTop, 1);
  EXPECT_EQ(defaults.Style().lineColor, 255);
}

}  // namespace fibolinetests
