// The counting bar over 60 bars of known prices: the counts and comparisons of its text, the
// count colours by bar style, the date line by period, where the text and the bracket go,
// placing above or below, the projection, hit parts, the tip, a base price of 0, the sheet,
// the factory and the chart-form records.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "modal_script.h"
#include "pixelcanvas.h"
#include "platform/afxarch.h"
#include "series_fixture.h"
#include "stratlab/tests/own_working_folder.h"
#include "stratlab/objects/stock.h"
#include "stratlab/series/barchart.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/tools/counting/counting_bar.h"
#include "stratlab/tools/counting/counting_sheets.h"
#include "platform/testing/raises.h"

namespace countingbartests {

using namespace seriestests;

constexpr COLORREF kBlue = RGB(20, 60, 200);

// The bytes are those in memory, and the type decides how many there are. Callers therefore name
// int32_t or int64_t, or pass a float or double on purpose; T must be a plain value without
// pointers to follow.
template <class T>
std::string Bytes(T value) {
  return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

// Gives the bytes a tool writes of itself, so that records can be compared and cut as strings.
std::string Stored(CObject& tool) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    tool.Serialize(ar);
    // The archive buffers its output, so it has to be closed before the file's length and contents
    // are read.
    ar.Close();
  }
  std::string bytes(static_cast<size_t>(file.GetLength()), '\0');
  // Writing left the position at the end; a read from there would return nothing.
  file.SeekToBegin();
  file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
  return bytes;
}

// The string is taken by value because the file works directly on its buffer, which has to last as
// long as the archive. Exceptions from Serialize reach the caller, which the case with a cut
// record needs.
void Load(CObject& tool, std::string bytes) {
  CMemFile file(reinterpret_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
  CArchive ar(&file, CArchive::load);
  tool.Serialize(ar);
}

// Bar i around p = 100 + i (before bar 40) or 180 - i: 0..21 rising, 22..31 falling, 32..34
// unchanged, from 35 on rising, falling and unchanged by i % 3. Rising bars open at p - 1 and
// close at p + 1, falling ones the other way; highs p + 3, lows p - 3; volume 100 + i.
BarShape ShapeOf(int i) {
  // For example bar 10 has p = 110 and rises from 109 to 111 with high 113 and low 107, while bar
  // 50 has p = 130 and opens and closes at 130, since 50 % 3 is 2.
  const double p = i < 40 ? 100 + i : 180 - i;
  const int kind = i < 22 ? 0 : i < 32 ? 1 : i < 35 ? 2 : i % 3;
  const double open = kind == 0 ? p - 1 : kind == 1 ? p + 1 : p;
  const double close = kind == 0 ? p + 1 : kind == 1 ? p - 1 : p;
  return {open, p + 3, p - 3, close};
}

// Sets up one bar chart on a 600 x 400 pane that matches the picture, so pane coordinates are also
// pixel positions. Tools are made over it with Make, then either asked for their text by bar index
// or drawn and probed by colour.
class CountingBarTest : public SeriesTest {
  OwnWorkingFolder ownFolder_;  // the defaults file these cases write is their own
 protected:
  static constexpr int kBars = 60;
  void SetUp() override {
    SeriesTest::SetUp();
    pane_ = NewPane();
    days_ = Days(kBars);
    bars_ = std::make_unique<CDataObjectArray>();
    bars_->SetSize(kBars);
    for (int i = 0; i < kBars; ++i) (*bars_)[i] = MakeBar(days_[i], ShapeOf(i), 100 + i);
    chart_ = Install<CBarChart>(stock_, bars_.get(), days_, 600, 8);
    chart_->SetSubCanvas(pane_);
    chart_->SetScaleMode(0);
    // The price scale has to be worked out once the bars and the pane are set, since the cases
    // turn pixels into prices and back with GetValueAtY and GetYPos.
    chart_->CalcRange();
    picture_.Fill(canvas_.GetBackGroundColor());
  }
  void TearDown() override {
    // The chart leaves its pane and then the series before the base fixture is taken down; chart_
    // must not be used after that.
    chart_->SetSubCanvas(nullptr);
    stock_.SetPriceChart(nullptr);
    SeriesTest::TearDown();
  }
  CSubCanvas* NewPane() {
    CSubCanvas* pane = canvas_.AddSubCanvas();
    pane->SetPaneRect(0, 0, 600, 400);
    pane->SetLayoutRects(CRect(0, 0, 600, 400), CRect(), CRect());
    return pane;
  }
  int XOf(int bar) { return X()->GetXOfDateTime(days_[bar]); }
  std::unique_ptr<CCountingBar> Make(int bar1, double price1, int bar2, double price2) {
    // The points are given as bar index and price and may run right to left. The line colour is
    // set to kBlue so that Blue can tell the tool's pixels from the rest of the picture.
    auto tool = std::make_unique<CCountingBar>(pane_);
    tool->SetOwnerChart(chart_);
    tool->SetDateRange(days_.front(), days_.back(), days_.front(), days_.back());
    tool->SetPoints(days_[bar1], price1, days_[bar2], price2);
    tool->Style().lineColor = static_cast<int32_t>(kBlue);
    return tool;
  }
  // Takes bar indexes directly, so the text can be checked without drawing and without the tool's
  // own points.
  COUNTING_TEXT TextOf(CCountingBar& tool, int i1, int i2) { return tool.Text(tool.Span(i1, i2)); }
  bool Blue(int x, int y) { return picture_.At(x, y) == kBlue; }

  CSubCanvas* pane_ = nullptr;
  std::vector<LONGLONG> days_;
  std::unique_ptr<CDataObjectArray> bars_;
  CBarChart* chart_ = nullptr;  // owned by the series
  stratlabtest::PixelCanvas picture_{600, 400};
};

TEST_F(CountingBarTest, TheTextCountsTheSpanAndComparesItsEnds) {
  auto tool = Make(10, 110, 34, 120);
  tool->Style().showRange = 1;
  const COUNTING_TEXT rising = TextOf(*tool, 10, 34);
  // The three counts are separate pieces of the text, since each has its own colour. Bars 10 to 21
  // rise, 22 to 31 fall and 32 to 34 are unchanged: 12 + 10 + 3 = 25. The volume 3,050 is the sum
  // of 110 to 134.
  EXPECT_EQ(rising.head + rising.rising + "," + rising.falling + "," + rising.unchanged + ")", CString("25BAR(12,10,3)"));
  // close 111 -> 134; high 137 against the first low 107; the range 137 - 107.
  EXPECT_EQ(rising.tail, CString(")/对比收盘价 23.00(20.72%)/对比最高最低价 30.00(28.04%)/对比期间内最高最低价 30.00(28.04%)/(3,050)"));

  // A falling span: close 139 -> 130, the last low 127 against the first high 141.
  const COUNTING_TEXT falling = TextOf(*tool, 42, 50);
  // The percentages are -9 / 139 and -14 / 141, each on the first bar's value. The range stays
  // positive when prices fall: 141 - 127 = 14, taken on the low as 14 / 127.
  EXPECT_EQ(falling.Line(), CString("9BAR(3,3,3)/对比收盘价 -9.00(-6.47%)/对比最高最低价 -14.00(-9.93%)/"
                                    "对比期间内最高最低价 14.00(11.02%)/(1,314)"));

  // One bar: the close comparison of a bar with itself.
  const COUNTING_TEXT one = TextOf(*tool, 12, 12);
  // Bar 12 has high 115 and low 109, so both high-low parts are 6 / 109 = 5.50%. A difference of 0
  // is written without decimals.
  EXPECT_EQ(one.Line(), CString("1BAR(1,0,0)/对比收盘价 0(0%)/对比最高最低价 6.00(5.50%)/对比期间内最高最低价 6.00(5.50%)/(112)"));

  // A fresh style also switches the range part off again, so with the three flags below cleared
  // only the counts are left.
  tool->Style() = COUNTINGBAR_STYLE();
  tool->Style().showClose = tool->Style().showHighLow = tool->Style().showVolume = 0;
  EXPECT_EQ(TextOf(*tool, 36, 38).Line(), CString("3BAR(1,1,1)"));
  // Text and Span do not swap the indexes; the tool's own keys are put in order when it is drawn.
  EXPECT_EQ(TextOf(*tool, 38, 36).Line(), CString("0BAR(0,0,0)")) << "a reversed span counts nothing";
}

// The difference is still shown when its base is 0, and only the percentage gives way to N/A. The
// volume 206 is bar 6's 106 and 100 for the replaced bar.
TEST_F(CountingBarTest, ABasePriceOf0ShowsNoPercentage) {
  (*bars_)[5] = MakeBar(days_[5], {0, 0, 0, 0});
  auto tool = Make(5, 100, 6, 100);
  tool->Style().showRange = 1;
  // close 0 -> 107: no percentage of 0; high 109 against the low 0; the lowest low 0.
  EXPECT_EQ(TextOf(*tool, 5, 6).tail, CString(")/对比收盘价 107.00(N/A)/对比最高最低价 109.00(N/A)/对比期间内最高最低价 109.00(N/A)/(206)"));
}

TEST_F(CountingBarTest, TheDateLineFollowsThePeriodKind) {
  auto tool = Make(10, 110, 12, 110);
  const struct {
    int period;
    const char* dates;
  } cases[] = {
      {4, "2024/01/11 ~ 2024/01/13"}, {3, "2024/01/11 ~ 2024/01/13"}, {2, "2024/01 ~ 2024/01"},
      {1, "2024/01/11 00:00 ~ 2024/01/13 00:00"}, {0, "2024/01/11 00:00:00 ~ 2024/01/13 00:00:00"},
  };
  for (const auto& c : cases) {
    // The kind is read from the series when the text is made, so one tool follows each change.
    // Kinds 3 and 4 show days, 2 months, 1 minutes and 0 seconds; both ends are written even when
    // they look the same.
    stock_.Record().request.bongjugi_kind = c.period;
    EXPECT_EQ(TextOf(*tool, 10, 12).dates, CString(c.dates)) << c.period;
  }
}

TEST_F(CountingBarTest, TheCountsTakeTheColoursOfTheBarStyle) {
  CHART_BONG_INFO& b = stock_.Record().display.bong;
  // Each field gets a value of its own, so a colour taken from the wrong field or with up and down
  // exchanged shows in the comparison.
  b.bong_upcolor = 0x01, b.bong_downcolor = 0x02;
  b.usbong_upcolor = 0x03, b.usbong_downcolor = 0x04;
  b.usplusjong_upcolor = 0x05, b.usplusjong_downcolor = 0x06;
  b.jongga_upcolor = 0x07, b.jonnga_downcolor = 0x08;
  b.ClosePoint_Up = 0x09, b.ClosePoint_Dn = 0x0A;
  b.CT_Up = 0x0B, b.CT_Dn = 0x0C, b.CT_SM = 0x0D;
  b.Flow_UpColor = 0x0E, b.Flow_DnColor = 0x0F;
  // Only style 5 has a third colour. Style 20 has fixed colours that do not come from the record,
  // and styles 6 and 7 give 0 for all three.
  const struct {
    int style;
    COLORREF rising, falling, third;
  } cases[] = {
      {0, 0x01, 0x02, 0}, {1, 0x03, 0x04, 0}, {2, 0x05, 0x06, 0},       {3, 0x07, 0x08, 0},
      {4, 0x09, 0x0A, 0}, {5, 0x0B, 0x0C, 0x0D}, {8, 0x0E, 0x0F, 0}, {20, 0x0202DF, 0xCE0000, 0},
      {6, 0, 0, 0},       {7, 0, 0, 0},
  };
  auto tool = Make(10, 110, 34, 110);
  for (const auto& c : cases) {
    b.bongkind = c.style;
    // Starting from 1 makes sure that an expected 0 was really written by the call.
    COLORREF rising = 1, falling = 1, third = 1;
    tool->CountColors(&rising, &falling, &third);
    EXPECT_EQ(rising, c.rising) << c.style;
    EXPECT_EQ(falling, c.falling) << c.style;
    EXPECT_EQ(third, c.third) << c.style;
  }
}

TEST_F(CountingBarTest, DrawingSnapsAndOrdersTheKeysAndPutsTheBracketAboveOrBelow) {
  // Placed right to left, from a price below to one above.
  auto tool = Make(30, chart_->GetValueAtY(300), 20, chart_->GetValueAtY(250));
  // Without the labels the only blue pixels are those of the bracket.
  tool->SetLabelsVisible(0);
  tool->Draw(&picture_.dc());
  // Drawing writes the ordered keys back to the tool: bar 20 is now the start although it was
  // placed second.
  EXPECT_EQ(tool->GetStartKey(), days_[20]);
  EXPECT_EQ(tool->GetEndKey(), days_[30]);
  const int left = XOf(20), right = XOf(30);
  // Above: 10 pixels over the higher point; the legs go down to each point's row.
  EXPECT_TRUE(Blue((left + right) / 2, 240));
  EXPECT_TRUE(Blue(left, 245));
  EXPECT_TRUE(Blue(right, 295));
  EXPECT_FALSE(Blue(right, 320));
  // A second identical drawing takes the first one away, so whether the tool is visible depends on
  // how often it was drawn.
  tool->Draw(&picture_.dc());
  EXPECT_FALSE(Blue((left + right) / 2, 240)) << "drawn twice, gone";

  // Below, the bracket lies 10 pixels under the lower point: 300 + 10 = 310.
  tool->SetAbove(0);
  tool->Draw(&picture_.dc());
  // The prices kept their order: the left bar now carries the first price placed.
  EXPECT_TRUE(Blue((left + right) / 2, 310));
}

// Whatever numbers the defaults file holds, the bar is made and drawn: a pen weight the pen
// page does not offer is the first one.
TEST_F(CountingBarTest, DamagedDefaultsStillDraw) {
  const char* file = ".\\AssistToolIniDefine.ini";
  // A weight of 5 is kept. Numbers outside the offered ones, such as 8 and -1, numbers too large
  // for 32 bits, words and an empty value all end as 0.
  const struct {
    const char* value;
    int32_t weight;
  } cases[] = {{"5", 5},           {"2147483647", 0}, {"-2147483648", 0}, {"99999999999", 0},
               {"-1", 0},          {"8", 0},          {"abc", 0},         {"", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    // The same value goes into the switches as well as the pen's keys, so the drawing below has to
    // cope with all of them at once.
    for (const char* key : {"CountingBar_Line_Style", "CountingBar_Line_Width", "CountingBar_DisplayDouble",
                            "CountingBar_DisplayRight", "CountingBar_DisplayDate"})
      ::WritePrivateProfileString("CountingBar", key, c.value, file);
    // The defaults are read when the tool is made, so the tool has to come after the writing.
    CCountingBar tool(pane_);
    tool.SetOwnerChart(chart_);
    tool.SetDateRange(days_.front(), days_.back(), days_.front(), days_.back());
    tool.SetPoints(days_[20], chart_->GetValueAtY(300), days_[30], chart_->GetValueAtY(250));
    EXPECT_EQ(tool.Style().lineWidth, c.weight);
    tool.Draw(&picture_.dc());
    // The second drawing clears the canvas again for the next value.
    tool.Draw(&picture_.dc());
  }
  std::remove("AssistToolIniDefine.ini");
}

TEST_F(CountingBarTest, PlacingAboveOrBelowByThePriceAtThePress) {
  const int x = XOf(15);
  const DATA_OBJECT& bar = (*bars_)[15];
  for (bool above : {true, false}) {
    CCountingBar tool(pane_);
    tool.SetOwnerChart(chart_);
    tool.SetDateRange(days_.front(), days_.back(), days_.front(), days_.back());
    // Bar 15 closes at 116, so the presses are at 118 and 114. The side is decided by the press
    // against the close, and the key is the day of the bar under the press.
    const int y = chart_->GetYPos(above ? bar.close + 2 : bar.close - 2);
    ASSERT_EQ(tool.BeginPlace(&picture_.dc(), X(), x, y), 1);
    EXPECT_EQ(tool.GetAbove(), above ? 1 : 0);
    EXPECT_EQ(tool.GetStartKey(), days_[15]);
    EXPECT_EQ(tool.GetPriceChart(), chart_);
  }
  CCountingBar outside(pane_);
  outside.SetOwnerChart(chart_);
  outside.SetDateRange(days_.front(), days_.back(), days_.front(), days_.back());
  EXPECT_EQ(outside.BeginPlace(&picture_.dc(), X(), XOf(59) + 80, 200), 0) << "no bar under the press";

  // A pane without a bar chart on a canvas whose main chart is none: refused.
  CSubCanvas* other = canvas_.AddSubCanvas();
  other->SetPaneRect(0, 0, 600, 400);
  other->SetLayoutRects(CRect(0, 0, 600, 400), CRect(), CRect());
  CCountingBar lone(other);
  lone.SetDateRange(days_.front(), days_.back(), days_.front(), days_.back());
  // The owner chart is a valid bar chart and x lies on a bar, so it is the pane alone that makes
  // the placing fail.
  lone.SetOwnerChart(chart_);
  EXPECT_EQ(lone.BeginPlace(&picture_.dc(), X(), x, 200), 0);
}

TEST_F(CountingBarTest, AReplacedPriceChartIsNotCountedFrom) {
  CCountingBar tool(pane_);
  tool.SetOwnerChart(chart_);
  tool.SetDateRange(days_.front(), days_.back(), days_.front(), days_.back());
  ASSERT_EQ(tool.BeginPlace(&picture_.dc(), X(), XOf(15), 200), 1);
  ASSERT_EQ(tool.GetPriceChart(), chart_);
  // The series replaces its chart (a change of chart kind deletes the old one). The pane, left
  // empty, goes with the old chart; the new chart lies on a new pane.
  chart_->SetSubCanvas(nullptr);
  pane_ = NewPane();
  tool.SetSubCanvas(pane_);
  // Installing deletes the chart that chart_ pointed to, so the pointer is replaced in the same
  // statement.
  chart_ = Install<CBarChart>(stock_, bars_.get(), days_, 600, 8);
  chart_->SetSubCanvas(pane_);
  chart_->CalcRange();
  // Setting the owner again makes the tool look up its price chart anew. The chart it found at the
  // press no longer exists, and Span would otherwise read bars through it.
  tool.SetOwnerChart(chart_);
  EXPECT_EQ(tool.GetPriceChart(), chart_);
  // The same span as before gives 34 - 10 + 1 = 25 bars, now read through the new chart.
  EXPECT_EQ(tool.Span(10, 34).bars, 25);
}

TEST_F(CountingBarTest, TheTextStartsAtTheLeftPointOrEndsAtTheRightOne) {
  // Both points lie on row 300, which puts the bracket on row 290 and the text above it.
  auto tool = Make(10, chart_->GetValueAtY(300), 20, chart_->GetValueAtY(300));
  tool->SetLabelsVisible(1);
  tool->Style().showDate = 0;
  // Finds the outermost blue column from one side, or -1 when there is none. The rows end at 288,
  // so the bracket itself on row 290 is not taken for text.
  auto firstBlue = [&](bool bFromLeft) {
    for (int i = 0; i < 600; ++i) {
      const int x = bFromLeft ? i : 599 - i;
      for (int y = 250; y < 289; ++y)
        if (Blue(x, y)) return x;
    }
    return -1;
  };
  tool->Draw(&picture_.dc());
  const int left = XOf(10), right = XOf(20);
  EXPECT_GE(firstBlue(true), left);
  EXPECT_LE(firstBlue(true), left + 2);
  EXPECT_GT(firstBlue(false), right) << "a long text runs on past the right point";
  // The picture is cleared first, because drawing over the old bracket would take it away instead
  // of showing the new state.
  picture_.Fill(canvas_.GetBackGroundColor());
  tool->Style().textAtRight = 1;
  tool->Draw(&picture_.dc());
  EXPECT_LE(firstBlue(false), right);
  EXPECT_GE(firstBlue(false), right - 3);
  // The end of the text is now fixed at the right point, so the long line runs out past the left
  // one.
  EXPECT_LT(firstBlue(true), left);
}

TEST_F(CountingBarTest, TheProjectionRunsAsManyBarsOnOrToThePanesEdge) {
  auto tool = Make(10, chart_->GetValueAtY(300), 20, chart_->GetValueAtY(300));
  tool->SetLabelsVisible(0);
  tool->Style().showProjection = 1;
  tool->Draw(&picture_.dc());
  EXPECT_TRUE(Blue(XOf(30), 295)) << "the leg at bar 2 * 20 - 10";
  EXPECT_TRUE(Blue((XOf(20) + XOf(30)) / 2, 290));
  // The next bar's column is still empty, so the leg stands at bar 30 exactly.
  EXPECT_FALSE(Blue(XOf(31), 295));
  // Hit on the projection's leg, and on the bracket.
  tool->SetHitPart(0);
  // Two pixels beside the line still count as a hit. HitTest returns the tool itself, or null for
  // a miss, and leaves the part it found in the tool.
  EXPECT_EQ(tool->HitTest(CPoint(XOf(30) + 2, 295)), tool.get());
  EXPECT_EQ(tool->GetHitPart(), TOOL_HIT_BODY);
  EXPECT_EQ(tool->HitTest(CPoint(XOf(15), 291)), tool.get());
  EXPECT_EQ(tool->HitTest(CPoint(XOf(15), 270)), nullptr);
  tool->Style().showProjection = 0;
  // The same point misses once the projection is off: parts that are not shown cannot be hit.
  EXPECT_EQ(tool->HitTest(CPoint(XOf(30) + 2, 295)), nullptr);

  // Near the end of the data no bar lies at 2 * 50 - 30: the leg ends at the pane's edge + 1.
  picture_.Fill(canvas_.GetBackGroundColor());
  // 2 * 50 - 30 = 70 is past the last bar, 59, so there is no date whose column the leg could
  // take.
  auto late = Make(30, chart_->GetValueAtY(300), 50, chart_->GetValueAtY(300));
  late->SetLabelsVisible(0);
  late->Style().showProjection = 1;
  late->Draw(&picture_.dc());
  EXPECT_TRUE(Blue(599, 290));
  EXPECT_EQ(late->HitTest(CPoint(599, 290)), late.get());
}

TEST_F(CountingBarTest, HitPartsAtThePoints) {
  // The higher point is on row 260, so the bracket's line is on row 250 and the left leg runs from
  // there to row 300.
  auto tool = Make(10, chart_->GetValueAtY(300), 20, chart_->GetValueAtY(260));
  const struct {
    CPoint at;
    int part;
  } cases[] = {
      {CPoint(XOf(10) + 2, 302), TOOL_HIT_FIRST}, {CPoint(XOf(20) - 2, 259), TOOL_HIT_SECOND},
      {CPoint(XOf(15), 251), TOOL_HIT_BODY},      {CPoint(XOf(10), 280), TOOL_HIT_BODY},
  };
  for (const auto& c : cases) {
    // The part is reset before each test, so the value checked was set by this HitTest and not by
    // the one before.
    tool->SetHitPart(0);
    EXPECT_EQ(tool->HitTest(c.at), tool.get()) << c.at.x << "," << c.at.y;
    EXPECT_EQ(tool->GetHitPart(), c.part);
  }
  // The space between the legs is not part of the tool, even though it lies inside the bracket's
  // outline.
  EXPECT_EQ(tool->HitTest(CPoint(XOf(15), 280)), nullptr);
  EXPECT_EQ(tool->HitTest(CPoint(700, 250)), nullptr) << "outside the pane";
}

TEST_F(CountingBarTest, TheTipHasSixLines) {
  auto tool = Make(10, 110, 34, 110);
  // The screen points are given right to left, yet the tip reads from bar 10 to bar 34. It also
  // has the range line although the style leaves showRange off.
  tool->SetScreenPoints(XOf(34), 100, XOf(10), 100);
  CString text;
  int lines = 0;
  tool->GetTipText(&text, &lines);
  EXPECT_EQ(lines, 6);
  EXPECT_EQ(text, CString("BAR : 25个(阳线:12，阴线:10，十字BAR:3)\n期间 : 2024/01/11 ~ 2024/02/04\n对比收盘价 : 23.00(20.72%)\n"
                          "对比最高最低价 : 30.00(28.04%)\n对比期间内最高最低价 : 30.00(28.04%)\n成交量 : 3,050"));
}

TEST_F(CountingBarTest, TheSheetEditsACopyOfTheStyle) {
  auto tool = Make(10, 110, 34, 110);
  // Makes a script that ticks control 389 on the style page and closes the sheet with the given
  // button. The button is captured by value because the script runs later, when the sheet is open.
  auto tickDouble = [](int button) {
    return [button](CDialog& dialog) {
      auto& sheet = dynamic_cast<CCountingBarSheet&>(dialog);
      charttests::ModalScript::Check(&sheet.GetStylePage(), 389, BST_CHECKED);
      charttests::ModalScript::Press(sheet, button);
    };
  };
  {
    // The block ends this script before the next one is made, so each sheet meets just one of
    // them.
    charttests::ModalScript cancel(tickDouble(IDCANCEL));
    EXPECT_EQ(tool->EditProperty(&canvas_), 0);
  }
  // The tick was made in the sheet's copy and went with it when the sheet was cancelled.
  EXPECT_EQ(tool->Style().showProjection, 0);
  charttests::ModalScript ok(tickDouble(IDOK));
  EXPECT_EQ(tool->EditProperty(&canvas_), 1);
  EXPECT_EQ(tool->Style().showProjection, 1);
}

TEST_F(CountingBarTest, RecordsRoundTripAndTheOldVersionLoads) {
  auto tool = Make(10, 110.5, 34, 120.25);
  tool->Style().showRange = 1;
  tool->SetAbove(0);
  const std::string bytes = Stored(*tool);
  const std::string style(reinterpret_cast<const char*>(&tool->Style()), sizeof(COUNTINGBAR_STYLE));
  // After two numbers come the keys, start first, as 64-bit integers, then the prices, end first,
  // as floats, the style as it lies in memory and last the side. Both prices are exact in a float,
  // so the bytes can be compared.
  const std::string expected = Bytes<int32_t>(1) + Bytes<int32_t>(2) + Bytes<int64_t>(days_[10]) + Bytes<int64_t>(days_[34]) +
                               Bytes(120.25f) + Bytes(110.5f) + style + Bytes<int32_t>(0);
  ASSERT_GE(bytes.size(), expected.size());
  // Only the tail is written out here. The part before it comes from the tool's other data and is
  // kept in head for building the older record.
  EXPECT_EQ(bytes.substr(bytes.size() - expected.size()), expected);
  const std::string head = bytes.substr(0, bytes.size() - expected.size());
  CCountingBar loaded;
  loaded.SetOwnerChart(chart_);
  Load(loaded, bytes);
  EXPECT_EQ(Stored(loaded), bytes);
  EXPECT_EQ(loaded.GetPriceChart(), chart_);

  // The older record has 1 as its second number and its keys as doubles. On loading, the fraction
  // is dropped and two digits are added: 20261217.75 becomes 2026121700.
  const std::string old = head + Bytes<int32_t>(1) + Bytes<int32_t>(1) + Bytes(20261217.75) + Bytes(20261218.25) + Bytes(99.5f) +
                          Bytes(98.5f) + style + Bytes<int32_t>(1);
  Load(loaded, old);
  EXPECT_EQ(loaded.GetStartKey(), 2026121700);
  EXPECT_EQ(loaded.GetEndKey(), 2026121800);
  EXPECT_EQ(loaded.GetEndPrice(), 99.5f);
  EXPECT_EQ(loaded.GetStartPrice(), 98.5f);
  EXPECT_EQ(loaded.GetAbove(), 1);
  // Two bytes short, the last number is incomplete, and loading raises an exception instead of
  // making up the rest.
  EXPECT_TRUE(platform::test::Raises<CArchiveException>([&] { Load(loaded, bytes.substr(0, bytes.size() - 2)); }));
}

TEST_F(CountingBarTest, TheSeriesMakesItAndTheDefaultsComeFromTheSettingsFile) {
  // The series returns a new object that the caller owns, so it goes straight into a unique_ptr.
  std::unique_ptr<CDrawObject> made(stock_.NewToolObject(TOOL_KIND_COUNTING_BAR, pane_, 3));
  auto* tool = dynamic_cast<CCountingBar*>(made.get());
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(tool->GetName(), CString("BAR数目计数"));
  EXPECT_EQ(tool->GetEditTag(), 424080);
  EXPECT_EQ(tool->GetAbove(), 1);
  EXPECT_EQ(tool->Style().showClose, 1);
  EXPECT_EQ(tool->Style().showRange, 0);

  const char* file = ".\\AssistToolIniDefine.ini";
  ::WritePrivateProfileString("CountingBar", "CountingBar_DisplayDouble", "1", file);
  ::WritePrivateProfileString("CountingBar", "CountingBar_Line_Color", "255", file);
  // The tool copies the settings while it is made: the section is deleted right after, and the
  // values checked below are still there.
  CCountingBar defaults(pane_);
  ::WritePrivateProfileString("CountingBar", nullptr, nullptr, file);
  std::remove("AssistToolIniDefine.ini");
  EXPECT_EQ(defaults.Style().showProjection, 1);
  EXPECT_EQ(defaults.Style().lineColor, 255);
}

}  // namespace countingbartests
