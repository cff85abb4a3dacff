// The ShowMe and the bar-pattern ShowMe over a loaded canvas: pattern marks by number and
// bar space (golden pixels), the ShowMe's styles, hit tests, loading over the price chart,
// captions and tips with pattern names, the archive block, and real formulas run by the
// engine with the pattern dialog opened from a marked bar.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "formulaui/dialogs.h"
#include "legacykit.h"
#include "platform/afxarch.h"
#include "platform/afxdisp.h"
#include "platform/afxfile.h"
#include "platform/testing/capture.h"
#include "showme_fixture.h"
#include "stratlab/objects/paintbar.h"
#include "stratlab/objects/showme_barpattern.h"
#include "stratlab/series/bartimetext.h"

namespace showme_test {

namespace fs = std::filesystem;
using namespace showmetests;

// Outline and fill colours of the marks. Pixels are matched exactly, so a mark drawn in another
// shade would count as absent.
constexpr COLORREF kMarkPen = RGB(225, 22, 15);
constexpr COLORREF kMarkBrush = RGB(255, 103, 48);

// Gives each test a working folder of its own, into which it writes formula files and pattern
// definitions, and adds helpers that save formulas, load bars and place a single pattern point.
class ShowMeTest : public ShowMeFixture {
 protected:
  void SetUp() override {
    ShowMeFixture::SetUp();
    ASSERT_TRUE(AfxOleInit());  // the pattern definitions are read through the XML engine
    saved_ = fs::current_path();
    // The process id keeps test processes that run at the same time out of each other's folder.
    folder_ = fs::temp_directory_path() / ("showme_" + std::to_string(::getpid()));
    fs::create_directories(folder_ / "DATA" / "PTN");
    // The cipher reads its tables from the program's folder once.
    CString text = "Plot1(Close);";
    CFormulaManager::SecurityTempSet(text, 1);
    // Must follow the cipher call, which needs the old folder. From here on a relative DATA/PTN
    // path leads into the temporary folder.
    fs::current_path(folder_);
  }
  void TearDown() override {
    // This also removes objects that came through AddFormulaChart, which made_ does not list.
    // made_ has to be emptied next, or the base TearDown would use pointers to objects already
    // removed. The stock is null if the set-up failed early.
    if (main_stock_) main_stock_->RemoveAllFormulaCharts();
    made_.clear();
    ShowMeFixture::TearDown();
    std::error_code ignored;
    // Step out of the temporary folder before deleting it. The error_code overloads keep a failed
    // clean-up from throwing out of TearDown.
    fs::current_path(saved_, ignored);
    fs::remove_all(folder_, ignored);
  }
  void WritePatterns(const std::string& body) {
    // Binary mode keeps the line ends as written. The header declares GB18030, so a body with
    // characters beyond ASCII has to be in that encoding.
    std::ofstream(folder_ / "DATA" / "PTN" / "BarPattern.xml", std::ios::binary)
        << "<?xml version=\"1.0\" encoding=\"GB18030\"?>\n<Patterns>" << body << "</Patterns>\n";
  }
  // A formula file of the kind with the text, read back by the formula manager (owned by the
  // caller).
  _FORMULA_BASICINFO Write(const char* lpszName, int nKind, const char* lpszText, const char* lpszExtension,
                           const CString& strPath = CString()) {
    _FORMULA_BASICINFO f;
    f.kind = nKind;
    CFormulaManager manager;
    manager.LoadNewFormula(&f);
    // Set on both sides of LoadNewFormula: the kind goes in with the record, and whatever the call
    // leaves there, the requested kind is the one saved.
    f.kind = nKind;
    f.name = lpszName;
    f.path = strPath.IsEmpty() ? CString((folder_ / (std::string(lpszName) + lpszExtension)).string().c_str()) : strPath;
    CString text = lpszText;
    // The body takes the text as SecurityTempSet leaves it, not the plain source, so this has to
    // come before the assignment below.
    CFormulaManager::SecurityTempSet(text, 1);
    CFormulaManager::GetFormulaBody(&f)->text = text;
    CFormulaManager::GetFormulaHeader(&f)->verified = 1;
    // A property for each of the first two plots, as the editor saves them.
    auto* block = static_cast<SHOWME*>(f.data);
    if (block->plots == nullptr) block->plots = new CPtrArray;
    // Tops the list up to two and keeps properties that are already there. The current size is the
    // index of the new plot, so an empty list gets plots 0 and 1.
    while (block->plots->GetSize() < 2) {
      auto* plot = new FormulaPlotProperty;
      CFormulaManager::InitFormulaPropertys(plot, nKind, static_cast<int>(block->plots->GetSize()));
      block->plots->Add(plot);
    }
    // The two calls report success differently: SaveFormula answers 0 and LoadFormula, further
    // down, answers 1.
    EXPECT_EQ(manager.SaveFormula(&f), 0);
    _FORMULA_BASICINFO read;
    read.name = f.name;
    read.kind = f.kind;
    read.path = f.path;
    // Only name, kind and path were carried over to the second record, so everything else the
    // caller sees has really been through the file.
    CFormulaManager::DeleteFormulaPointer(&f, FALSE);
    EXPECT_EQ(CFormulaBase::LoadFormula(&read, 0, 1), 1);
    return read;
  }
  void LoadBars(int nCount) {
    canvas_->GetChartPropertyP()->request.bongcount = nCount;
    canvas_->RequestChartData("cu2701", nullptr);  // reloads with the canvas record
    // Runs until no request is pending, as answering one can lead to another. The limit of ten
    // rounds keeps a test from hanging if requests never run out.
    for (int i = 0; i < 10 && !host_.pending.empty(); ++i) host_.Deliver();
    // Stock, chart and pane are fetched again after the reload, so that later steps do not work on
    // earlier ones. Call LoadBars before making objects or taking bar indices.
    main_stock_ = canvas_->GetMainStock();
    chart_ = main_stock_->GetPriceChart();
    price_pane_ = chart_->GetSubCanvas();
    canvas_->RedrawAll();
  }
  // One pattern point at the bar with the code.
  CBPShowMe* OnePattern(int nBar, double dValue, int nCode) {
    std::vector<double> values(BarCount(), kMissing);
    std::vector<int> codes(BarCount(), -1);
    values[nBar] = dValue;
    codes[nBar] = nCode;
    // Blue and width 2 are given on purpose: the pattern object is expected to replace both, which
    // the mark test checks after drawing.
    return Make<CBPShowMe>(0, {{values, 1, kBlue, 2, codes}});
  }

  fs::path saved_, folder_;
};

// ---- Pattern marks -------------------------------------------------------------------------

// Up arrows below the value for 1 to 27, up triangles for 28 to 37, down arrows above it for
// 38 to 60, down triangles for the rest; the first two-digit group is the number. The marks
// are half the bar space plus 1 wide, at least 5.
TEST_F(ShowMeTest, PatternMarksTakeTheirShapeFromTheFirstPatternNumber) {
  const int bar = 50;
  CBPShowMe* object = OnePattern(bar, 50, 27);
  const CRect all = CanvasRect();
  stratlabtest::PixelCanvas pic(all.Width(), all.Height());
  // Half the space plus 1, cut to a whole number: 8 gives 5, and 20.9 gives 11.45 and so 11. A
  // space of 2 would give 2 and is raised to 5.
  EXPECT_EQ(CBPShowMe::MarkSize(8), 5);
  EXPECT_EQ(CBPShowMe::MarkSize(20.9), 11);
  EXPECT_EQ(CBPShowMe::MarkSize(2), 5);
  enum Shape { kUpArrow, kUpTriangle, kDownArrow, kDownTriangle };
  // Codes sit on both sides of each limit: 27 and 28, 37 and 38, 60 and 61. 312 reads as 03 and
  // 12, so pattern 3 decides and an up arrow is due; reading it as 31 would give a triangle. -1, a
  // point without a code, falls to the last shape.
  const struct {
    int code;
    Shape shape;
  } cases[] = {{1, kUpArrow},    {27, kUpArrow},      {312, kUpArrow},   {28, kUpTriangle}, {37, kUpTriangle},
               {38, kDownArrow}, {60, kDownArrow},    {61, kDownTriangle}, {-1, kDownTriangle}};
  for (double space : {8.0, 20.0}) {
    Show(space);
    const int s = space == 8 ? 5 : 11;
    const int x = XOf(bar);
    ASSERT_NE(x, kXPointNoX);
    for (const auto& c : cases) {
      Points(object, 0)[bar].color = c.code;
      Render(object, pic);
      // Read after Render, because Render calls CalcRange and the height has to come from the same
      // range as the drawing.
      const int y = object->GetYPos(50);
      CRect expected;
      // An arrow is twice as tall as a triangle, and up marks start 1 pixel below the value while
      // down marks end 2 above it. With s = 5 the up arrow covers y + 1 to y + 11 and the up
      // triangle y + 1 to y + 6; the down arrow covers y - 12 to y - 2 and the down triangle y - 7
      // to y - 2.
      switch (c.shape) {
        case kUpArrow: expected = CRect(x - s, y + 1, x + s, y + 2 * s + 1); break;
        case kUpTriangle: expected = CRect(x - s, y + 1, x + s, y + s + 1); break;
        case kDownArrow: expected = CRect(x - s, y - 2 - 2 * s, x + s, y - 2); break;
        case kDownTriangle: expected = CRect(x - s, y - 2 - s, x + s, y - 2); break;
      }
      SCOPED_TRACE("code " + std::to_string(c.code) + " bar space " + std::to_string(space));
      EXPECT_EQ(Text(BoxOf(pic, {kMarkPen, kMarkBrush})), Text(expected));
      EXPECT_GT(Count(pic, kMarkPen), 0);
      EXPECT_GT(Count(pic, kMarkBrush), 0);
      // If the three colours add up to the whole canvas, no pixel has a fourth one, such as the
      // blue given to the plot.
      EXPECT_EQ(Count(pic, kWhite) + Count(pic, kMarkPen) + Count(pic, kMarkBrush), all.Width() * all.Height())
          << "nothing but the mark";
    }
  }
  // The plot is drawn in red, without width or displacement.
  EXPECT_EQ(Property(object, 0)->color, kRed);
  // The fixture set width 2, so this 0 shows that the object changes the plot property itself and
  // not just the pen it draws with.
  EXPECT_EQ(Property(object, 0)->style, 0);
}

TEST_F(ShowMeTest, APatternShowMeOnAPointAndFigureChartDrawsNothing) {
  CBPShowMe* object = OnePattern(50, 50, 27);
  Show(8);
  const CRect all = CanvasRect();
  stratlabtest::PixelCanvas pic(all.Width(), all.Height());
  Render(object, pic);
  // Shows first that the mark is in view on an ordinary chart. Otherwise the blank canvas below
  // could simply mean that the bar lies outside it.
  ASSERT_GT(Count(pic, kMarkBrush), 0);
  SetMainChartKind(2);  // point and figure
  Render(object, pic);
  EXPECT_EQ(Count(pic, kWhite), all.Width() * all.Height());
  SetMainChartKind(0);
}

// The hit box lies below the value for up marks and above it for down marks: R = max(10,
// bar space) square, lower edge y + 5 or y - 2, inflated by R / 2.
TEST_F(ShowMeTest, PatternHitBoxesLieOnTheSideOfTheirMark) {
  const int bar = 40;
  CBPShowMe* object = OnePattern(bar, 50, 27);
  Show(8);
  object->CalcRange();
  const int x = XOf(bar), y = object->GetYPos(50), position = PositionOf(bar);
  ASSERT_GE(position, 0);
  // At bar space 8, R is 10. For an up mark the square spans y - 5 to y + 5 and grows by 5 to y -
  // 10 to y + 10; for a down mark y - 12 to y - 2 grows to y - 17 to y + 3. Sideways both reach 10
  // from the column. The rows test the last pixel inside and the first outside. 3801 hits at -17
  // only because its first pattern, 38, is a down mark.
  const struct {
    int code, dx, dy;
    bool hit;
  } cases[] = {{27, 0, 10, true},   {27, 0, 11, false}, {27, 0, -10, true}, {27, 0, -11, false}, {27, 10, 0, true},
               {27, 11, 0, false},  {61, 0, 3, true},   {61, 0, 4, false},  {61, 0, -17, true},  {61, 0, -18, false},
               {312, 0, 10, true},  {3801, 0, -17, true}};
  for (const auto& c : cases) {
    Points(object, 0)[bar].color = c.code;
    // A hit answers the object itself and a miss null, so comparing with the object turns the
    // answer into the expected flag.
    EXPECT_EQ(object->HitTestSeries(x + c.dx, y + c.dy, position, x) == object, c.hit)
        << "code " << c.code << " at " << c.dx << "," << c.dy;
  }
  Show(20);
  object->CalcRange();
  Points(object, 0)[bar].color = 27;
  const int x20 = XOf(bar), y20 = object->GetYPos(50), p20 = PositionOf(bar);
  // The square from y - 15 to y + 5 grows by 10 to y - 25 to y + 15, so 24 above the value hits
  // and 26 misses.
  EXPECT_EQ(object->HitTestSeries(x20, y20 - 24, p20, x20), object) << "R = 20: y + 5 - 30 is the top";
  EXPECT_EQ(object->HitTestSeries(x20, y20 - 26, p20, x20), nullptr);
}

// ---- The ShowMe's styles -------------------------------------------------------------------

TEST_F(ShowMeTest, AShowMeDrawsEachOfItsStyles) {
  const int bar = 50;
  std::vector<double> values(BarCount(), kMissing);
  values[bar] = 60;
  CShowMe* object = Make<CShowMe>(FORMULA_OBJECT_SHOWME, {{values, 2, kBlue}});
  // The cast in Make would also accept the bar-pattern class, which derives from CShowMe, so the
  // exact type is checked.
  ASSERT_EQ(typeid(*object), typeid(CShowMe));
  Show(8);
  const CRect all = CanvasRect();
  stratlabtest::PixelCanvas pic(all.Width(), all.Height());
  Render(object, pic);
  const int x = XOf(bar), y = object->GetYPos(60), y0 = object->GetYPos(0);
  // Half widths of the marks at bar space 8. Styles 3 and 8 are 7 pixels wide (3 + 1 + 3) and
  // styles 4 to 7 are 11. Style 2 is a single pixel, and style 1 runs from the value down to the
  // height of 0, which is why y0 is needed.
  const int b = 3, s = 5;
  const struct {
    int style;
    CRect box;
  } cases[] = {{1, CRect(x, y - 1, x, y0)},         {2, CRect(x, y, x, y)},
               {3, CRect(x - b, y - b, x + b, y + b)}, {4, CRect(x - s, y - s, x + s, y + s)},
               {5, CRect(x - s, y - s, x + s, y + s)}, {6, CRect(x - s, y - s, x + s, y + s)},
               {7, CRect(x - s, y - s, x + s, y + s)}, {8, CRect(x - b, y, x + b, y)}};
  for (const auto& c : cases) {
    Property(object, 0)->value2 = c.style;
    Render(object, pic);
    EXPECT_EQ(Text(BoxOf(pic, {kBlue})), Text(c.box)) << "style " << c.style;
  }
  EXPECT_EQ(Property(object, 0)->color, kBlue) << "a ShowMe keeps its colour";
  // A line joins two points; a hidden plot draws nothing.
  Points(object, 0)[bar + 1].value = 60;
  Property(object, 0)->value2 = 0;
  Render(object, pic);
  // The line stops one pixel short of the second point, as a GDI line leaves out its end point,
  // hence the - 1 on the right side.
  EXPECT_EQ(Text(BoxOf(pic, {kBlue})), Text(CRect(x, y, XOf(bar + 1) - 1, y))) << "its end open";
  Property(object, 0)->value7 = 0;
  Render(object, pic);
  EXPECT_EQ(Count(pic, kBlue), 0);
}

// ---- Loading over the price chart ------------------------------------------------------------

TEST_F(ShowMeTest, LoadingMergesWithThePriceChartInModeThree) {
  _FORMULA_BASICINFO formula = Write("Lows", KIND_SHOWME, "Plot1(Low, \"L\");", ".qsm");
  auto* block = static_cast<SHOWME*>(formula.data);
  // The block starts out in mode 1 and unmerged, so the mode 3 and merged flag found after loading
  // can only have been set by the load.
  block->scale.scaleMode = 1;
  block->scale.option2 = 0;
  auto* object = dynamic_cast<CShowMe*>(
      main_stock_->AddFormulaChart(FORMULA_OBJECT_SHOWME, nullptr, price_pane_, &formula, nullptr, nullptr, 0, '0'));
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->GetObjectKind(), 155);
  EXPECT_EQ(object->GetScaleMode(), 3);
  EXPECT_EQ(object->GetScaleSetting()->scaleMode, 3);
  EXPECT_EQ(object->GetScaleSetting()->option2, 1);
  CMergeMan* merges = price_pane_->GetMergeMan();
  // A negative group means not merged. This is asserted first because two objects without a group
  // could answer the same negative number and pass the comparison below.
  ASSERT_GE(merges->FindGroup(object), 0);
  EXPECT_EQ(merges->FindGroup(object), merges->FindGroup(chart_));
  ASSERT_NE(object->GetFormResult(), nullptr);
  const CArrayEx<PLOT_RESULT>& points = *object->GetPlotPoints(0);
  ASSERT_EQ(points.GetSize(), BarCount());
  // Low is plotted unchanged, so the value must equal the bar's low exactly, with no tolerance.
  EXPECT_EQ(points[10].value, Bars()[10].low);

  // Reapplying keeps the merge and the mode; a broken formula shows its error and answers 0.
  EXPECT_EQ(object->ReapplyFormula(price_pane_, nullptr), 1);
  EXPECT_EQ(object->GetScaleMode(), 3);
  _FORMULA_BASICINFO broken = Write("Broken", KIND_SHOWME, "Plot1(Low;", ".qsm");
  // Counted beforehand, so messages from earlier steps do not matter and the broken formula has to
  // add exactly one.
  const size_t before = Messages().size();
  auto* failing = main_stock_->NewFormulaChart(FORMULA_OBJECT_SHOWME, 0);
  EXPECT_EQ(failing->ReapplyFormula(price_pane_, &broken), 0);
  EXPECT_EQ(Messages().size(), before + 1);
  main_stock_->RemoveFormulaChart(failing);
  CFormulaManager::DeleteFormulaPointer(&broken, FALSE);

  // The property sheet: the new merged flag alone decides the merge.
  canvas_->editSheet = [](CFormulaPropertySheet& sheet) {
    // The callback plays the user in the property sheet, and sheetAnswer closes it with OK. It
    // edits the formula block of the sheet, from which EditProperty then takes the new settings.
    static_cast<SHOWME*>(sheet.GetFormulaInfo()->data)->scale.option2 = 0;
    static_cast<SHOWME*>(sheet.GetFormulaInfo()->data)->scale.scaleMode = 1;
  };
  canvas_->sheetAnswer = IDOK;
  EXPECT_EQ(object->EditProperty(canvas_), 1);
  // Merged flag 0 takes the object out of its group, and the mode chosen in the sheet now stands
  // instead of being forced to 3 as on loading.
  EXPECT_LT(merges->FindGroup(object), 0);
  EXPECT_EQ(object->GetScaleMode(), 1);
  ASSERT_NE(object->GetFormResult(), nullptr) << "rerun";
  canvas_->editSheet = [](CFormulaPropertySheet& sheet) {
    static_cast<SHOWME*>(sheet.GetFormulaInfo()->data)->scale.option2 = 1;
    static_cast<SHOWME*>(sheet.GetFormulaInfo()->data)->scale.scaleMode = 3;
  };
  EXPECT_EQ(object->EditProperty(canvas_), 1);
  canvas_->editSheet = nullptr;
  EXPECT_EQ(merges->FindGroup(object), merges->FindGroup(chart_));
  EXPECT_EQ(object->GetScaleMode(), 3);
}

TEST_F(ShowMeTest, APaintBarAppliedToAnotherPaneIsStillMergedWithThePrice) {
  _FORMULA_BASICINFO formula = Write("Range", KIND_PAINTBAR, "PlotPaintBar(High, Low);", ".qpb");
  CSubCanvas* other = canvas_->AddSubCanvas();
  auto* object = dynamic_cast<CPaintBar*>(
      main_stock_->AddFormulaChart(FORMULA_OBJECT_PAINTBAR, nullptr, other, &formula, nullptr, nullptr, 0, '0'));

  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->GetSubCanvas(), other);
  // The group is looked up in the pane the PaintBar was added to, although its partner, the price
  // chart, lives in the price pane.
  CMergeMan* merges = other->GetMergeMan();
  ASSERT_GE(merges->FindGroup(object), 0);
  EXPECT_EQ(merges->GetPartner(object), chart_);
  EXPECT_EQ(object->GetScaleMode(), 3);
  EXPECT_EQ(object->GetScaleSetting()->option2, 1);
}

// ---- Texts -----------------------------------------------------------------------------------

TEST_F(ShowMeTest, CaptionsAndTipsNameThePatternsOfTheBar) {
  WritePatterns("<Pattern Index=\"12\" Name=\"Twelve\">t</Pattern><Pattern Index=\"3\" Name=\"Three\">d</Pattern>");
  const int bar = 30, plain = 31;
  std::vector<double> values(BarCount(), kMissing);
  std::vector<int> codes(BarCount(), -1);
  values[bar] = values[plain] = 50;
  // The code is read in groups of two digits, so 1203 means patterns 12 and 3. Their names come
  // back in that order, each followed by a bar sign: Twelve|Three|.
  codes[bar] = 1203;
  codes[plain] = 77;  // no pattern 77 in the file
  CBPShowMe* object = Make<CBPShowMe>(0, {{values, 1, kBlue, 0, codes}}, nullptr, "PTN");
  Show(8);
  object->CalcRange();
  EXPECT_EQ(object->GetPatternCodeAt(Key(bar)), 1203);
  EXPECT_EQ(object->GetPatternCodeAt(Key(bar + 5)), -1) << "no point there";
  // The stamp has to match a bar exactly; one unit more is not rounded to the nearest bar.
  EXPECT_EQ(object->GetPatternCodeAt(Key(bar) + 1), -1) << "not a bar";
  EXPECT_EQ(std::string(object->GetPatternNamesAt(Key(bar)).GetString()), "Twelve|Three|");
  EXPECT_EQ(std::string(object->GetPatternNamesAt(Key(plain)).GetString()), "");

  // The expected date and time go through the same formatter with the chart's own period settings,
  // so the test does not depend on the dates of the demo bars.
  const CHART_PROPERTY property = main_stock_->GetChartProperty();
  auto when = [&](int nBar) {
    return std::string(FormatBarDateTime(Key(nBar), property.request.bongjugi_kind, property.request.bongjugi, 0, 0)
                           .GetString());
  };
  const std::string label = legacykit::LoadResString(62684).GetString();
  const std::string head = std::string(main_stock_->GetStockName().GetString()) + " " + label + "(PTN) ";
  auto textOf = [](const CString& caption) {
    // The item's text after its colour header.
    return std::string(caption.GetString());
  };
  CString caption;
  object->GetCaptionText(Key(bar), 0, &caption);
  EXPECT_NE(textOf(caption).find(head + when(bar) + " Twelve Three "), std::string::npos) << caption.GetString();
  object->GetCaptionText(Key(plain), 0, &caption);
  const std::string plainText = textOf(caption);
  EXPECT_NE(plainText.find(head + when(plain) + " "), std::string::npos);
  EXPECT_EQ(plainText.find("Twelve"), std::string::npos) << "a code without names shows the date and time only";
  object->GetCaptionText(0, 0, &caption);
  EXPECT_NE(textOf(caption).find(head), std::string::npos);

  // Starting from a non-empty tip shows that the text is appended and that what was there before
  // stays in front.
  CString tip = "T";
  object->AppendDataTip(bar, Key(bar), &tip);
  EXPECT_EQ(std::string(tip.GetString()), "T\n\n" + label + "\nPTN\n\nTwelve\n\nThree\n");
  tip = "T";
  object->AppendDataTip(plain, Key(plain), &tip);
  EXPECT_EQ(std::string(tip.GetString()), "T\n\n" + label + "\nPTN\n");

  // The ShowMe and the PaintBar: name, inputs, values; their tips list each plot.
  std::vector<double> all(BarCount(), 50);
  CShowMe* showMe = Make<CShowMe>(FORMULA_OBJECT_SHOWME, {{all, 2, kBlue, 0, {}, "Mark"}}, nullptr, "SM");
  CPaintBar* paintBar =
      Make<CPaintBar>(FORMULA_OBJECT_PAINTBAR, {{all, 1, kBlue, 0, {}, "Top"}, {all, 1, kBlue, 0, {}, "Bottom"}},
                      nullptr, "PB");
  showMe->GetShowMeBlock()->inputs->Add(new FormulaInput{"Length", "5.0"});
  showMe->CalcRange();
  paintBar->CalcRange();
  showMe->GetCaptionText(Key(bar), bar, &caption);
  EXPECT_NE(caption.Find(main_stock_->GetStockName() + " SM "), -1) << caption.GetString();
  // The input was stored as 5.0 but appears as 5, so trailing zeros are dropped from input values.
  EXPECT_NE(caption.Find("(5)"), -1);
  // Plot values show two decimals, in line with the pointPlace of 2 that Make puts in the scale.
  EXPECT_NE(caption.Find("50.00"), -1);
  struct {
    CIndicatorBase* object;
    UINT label;
    const char* expected;
  } tips[] = {{showMe, 62652, "\nSM\nMark\n50.00\n"}, {paintBar, 62653, "\nPB\nTop\n50.00\nBottom\n50.00\n"}};
  for (const auto& t : tips) {
    const CString name = legacykit::LoadResString(t.label);
    // Checked on its own, because a missing string resource would leave the label empty in the
    // expected text and in the tip alike, and the comparison would still pass.
    EXPECT_FALSE(name.IsEmpty()) << t.label;
    tip.Empty();
    t.object->AppendDataTip(PositionOf(bar), Key(bar), &tip);
    EXPECT_EQ(std::string(tip.GetString()), "\n\n" + std::string(name.GetString()) + t.expected);
  }
  EXPECT_EQ(std::string(showMe->GetColumnTitle().GetString()), legacykit::LoadResString(62650).GetString());
  EXPECT_EQ(std::string(paintBar->GetColumnTitle().GetString()), legacykit::LoadResString(62651).GetString());
}

// ---- The archive block -----------------------------------------------------------------------

TEST_F(ShowMeTest, TheArchiveBlockRoundTripsByteForByte) {
  const struct {
    int kind;
    const char* path;
    bool kept;  // the path loads as stored
  } cases[] = {{FORMULA_OBJECT_SHOWME, "/SM.qsm", false},
               {0, "C:\\Patterns\\ptn_t.qpt", true},
               {FORMULA_OBJECT_PAINTBAR, "/PB.qpb", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const std::vector<PlotData> plots = {{{1, 2}}};
    // Both branches need one common type, hence the cast to the base. Kind 0 makes a bar-pattern
    // object, held here through its base CShowMe.
    CIndicatorBase* object = c.kind == FORMULA_OBJECT_PAINTBAR ? static_cast<CIndicatorBase*>(Make<CPaintBar>(c.kind, plots))
                                                               : Make<CShowMe>(c.kind, plots);
    CString path = c.path;
    if (!c.kept) CFormulaChart::GetFormulaFolder(object->GetSelectFormula()->kind, &path);
    object->GetSelectFormula()->path = path;
    CMemFile file;
    {
      // The inner block matters: the archive flushes its buffer to the file when it is destroyed,
      // so the length read afterwards covers everything stored.
      CArchive ar(&file, CArchive::store);
      object->Serialize(ar);
    }
    std::vector<BYTE> stored(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    file.Read(stored.data(), static_cast<UINT>(stored.size()));
    // Two 32-bit integers of value 1, low byte first. The size is asserted before the comparison,
    // which starts 8 bytes from the end.
    const BYTE tail[8] = {1, 0, 0, 0, 1, 0, 0, 0};
    ASSERT_GE(stored.size(), 8u);
    EXPECT_EQ(std::memcmp(stored.data() + stored.size() - 8, tail, 8), 0) << "1, 1 behind the base block";

    // Made without plots, so whatever it stores again below must have come out of the archive and
    // not from its own set-up.
    CIndicatorBase* loaded = c.kind == FORMULA_OBJECT_PAINTBAR ? static_cast<CIndicatorBase*>(Make<CPaintBar>(c.kind, {}))
                                                               : Make<CShowMe>(c.kind, {});
    file.SeekToBegin();
    {
      CArchive ar(&file, CArchive::load);
      loaded->Serialize(ar);
    }
    EXPECT_EQ(std::string(loaded->GetSelectFormula()->path.GetString()), std::string(path.GetString()));
    CMemFile again;
    {
      CArchive ar(&again, CArchive::store);
      loaded->Serialize(ar);
    }
    std::vector<BYTE> restored(static_cast<size_t>(again.GetLength()));
    again.SeekToBegin();
    again.Read(restored.data(), static_cast<UINT>(restored.size()));
    EXPECT_EQ(restored, stored);
    // A block cut short is an archive error.
    CMemFile cut(stored.data(), static_cast<UINT>(stored.size() - 4));
    // Four bytes less removes just the second of the two closing integers. The base block is still
    // complete, so the error has to come from reading the object's own tail.
    CArchive ar(&cut, CArchive::load);
    bool thrown = false;
    try {
      loaded->Serialize(ar);
    } catch (CTivException* e) {
      thrown = true;
      // MFC-style exceptions are thrown as pointers and released through their own Delete.
      e->Delete();
    }
    EXPECT_TRUE(thrown);
  }
}

// ---- Real formulas ---------------------------------------------------------------------------

// A search formula and a pattern formula whose point colours carry pattern codes run over
// the demo bars; a press on a marked bar opens the pattern dialog with its code.
TEST_F(ShowMeTest, RealFormulasRunAndAMarkedBarOpensTheDialog) {
  LoadBars(120);
  ASSERT_GE(BarCount(), 100);
  _FORMULA_BASICINFO search = Write("Highs", KIND_SHOWME, "If Close > Open Then Plot1(High, \"H\");", ".qsm");
  auto* showMe = dynamic_cast<CShowMe*>(
      main_stock_->AddFormulaChart(FORMULA_OBJECT_SHOWME, nullptr, price_pane_, &search, nullptr, nullptr, 0, '0'));
  ASSERT_NE(showMe, nullptr);
  ASSERT_NE(showMe->GetFormResult(), nullptr);
  int up = 0;
  for (int i = 0; i < BarCount(); ++i) {
    // The formula plots only under its condition, so a point must exist exactly where the bar
    // rises. A bar that closes at its open is not rising and stays missing.
    const bool rising = Bars()[i].close > Bars()[i].open;
    up += rising ? 1 : 0;
    EXPECT_EQ(!IsPlotMissing((*showMe->GetPlotPoints(0))[i].value), rising) << i;
  }
  ASSERT_GT(up, 5);

  // The pattern file of the all-patterns command, and the shipped definitions.
  _FORMULA_BASICINFO pattern = Write("ptn_t", KIND_SHOWME, "If Close < Open Then Plot1(Low, \"Pattern\", 1203);",
                                     ".qpt", CCanvas::GetPatternFilePath(CCanvas::ID_PATTERN_ALL));
  // Only the file on disk is needed, since the menu command below loads the formula from that path
  // itself.
  CFormulaManager::DeleteFormulaPointer(&pattern, FALSE);
  // The working folder is the temporary one, so the shipped definitions have to be copied there
  // for the names to be found.
  fs::copy_file(fs::path(TEST_SOURCE_DIR) / ".." / "install" / "Data" / "PTN" / "BarPattern.xml",
                folder_ / "DATA" / "PTN" / "BarPattern.xml", fs::copy_options::overwrite_existing);
  canvas_->OnPatternCommand(CCanvas::ID_PATTERN_ALL);
  CBPShowMe* marks = nullptr;
  CObList* formulas = main_stock_->GetFormulaChartObjectList();
  // The command does not hand back its object, so it is looked up by class in the stock's list;
  // the last match wins.
  for (POSITION pos = formulas->GetHeadPosition(); pos;)
    if (auto* found = dynamic_cast<CBPShowMe*>(formulas->GetNext(pos))) marks = found;
  ASSERT_NE(marks, nullptr);
  EXPECT_EQ(marks->GetSubCanvas(), price_pane_);
  // The plain ShowMe answers the same kind number, so only the class tells the two apart.
  EXPECT_EQ(marks->GetObjectKind(), 155);
  Show(8);
  // A falling bar in view, not the last (the engine keys its last point later), with room
  // under its low.
  marks->CalcRange();
  const CRect chartRect = price_pane_->GetChartRect();
  int marked = -1;
  // Searches backwards from the third bar from the end, so that the next bar, read below, is not
  // the last one either: of 120 bars it starts at 117 and reads 118 at most. The 12 pixels under
  // the low leave room for the press at 8.
  for (int i = BarCount() - 3; i > 0 && marked < 0; --i)
    if (Bars()[i].close < Bars()[i].open && XOf(i) != kXPointNoX && marks->GetYPos(Bars()[i].low) + 12 < chartRect.bottom)
      marked = i;
  ASSERT_GE(marked, 0);
  EXPECT_EQ(marks->GetPatternCodeAt(Key(marked)), 1203);
  // The neighbour may be a falling bar as well, in which case it carries the code too; otherwise
  // it has no point and answers -1.
  EXPECT_EQ(marks->GetPatternCodeAt(Key(marked + 1)), Bars()[marked + 1].close < Bars()[marked + 1].open ? 1203 : -1);
  // 8 pixels under the low lies within the hit box of an up mark, which reaches 10 below the value
  // at this bar space, but is clear of the bar itself.
  const CPoint at(XOf(marked), marks->GetYPos(Bars()[marked].low) + 8);
  canvas_->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  canvas_->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
  EXPECT_EQ(canvas_->GetSelectObject(), marks);
  ASSERT_EQ(canvas_->patternDialogs.size(), 1u);
  EXPECT_EQ(canvas_->patternDialogs[0].code, 1203);
  EXPECT_EQ(canvas_->patternDialogs[0].lastBar, marked);
  // Its caption names the pattern of the shipped definitions.
  const CString names = marks->GetPatternNamesAt(Key(marked));
  ASSERT_FALSE(names.IsEmpty());
  EXPECT_EQ(names, CBarPatternDlg::GetPatternNames(1203));
  CString caption;
  marks->GetCaptionText(Key(marked), PositionOf(marked), &caption);
  CString spaced = names;
  spaced.Replace('|', ' ');
  EXPECT_NE(caption.Find(spaced), -1) << caption.GetString();
  // Each name ends with a bar sign, so two of them mean that both groups of 1203 were found in the
  // shipped file.
  EXPECT_EQ(std::count(names.GetString(), names.GetString() + names.GetLength(), '|'), 2) << "patterns 12 and 3";
}

// ---- Pictures --------------------------------------------------------------------------------

// For people to look at, compared with nothing: scripts/pictures writes it.
TEST_F(ShowMeTest, DISABLED_Pictures) {
  // The DISABLED_ prefix makes gtest skip this test unless disabled tests are asked for.
  const std::string dir = std::string(SCREENSHOT_DIR) + "/showme";
  fs::create_directories(dir);
  LoadBars(90);
  canvas_->GetCanvasPropertyP()->info.SubTitleKind = 2;
  auto capture = [&](const char* file) {
    canvas_->RedrawAll();
    EXPECT_TRUE(platform::test::CaptureWindowToPng(frame_->GetActiveView()->GetSafeHwnd(), dir + "/" + file));
  };
  // The values in these pictures are prices, so the fixed 0 to 100 scale from Make would not fit.
  // Merging with the price chart in mode 3 puts the marks at their bars.
  auto overPrice = [&](CIndicatorBase* object) {
    price_pane_->GetMergeMan()->AddMerge(object, chart_);
    object->SetScaleMode(3);
  };
  // Every shape of mark: up arrows under lows, up triangles, down arrows over highs, down
  // triangles, by turns every fourth bar.
  std::vector<double> values(BarCount(), kMissing);
  std::vector<int> codes(BarCount(), -1);
  const int shapes[4] = {12, 3001, 45, 7};
  for (int i = 2; i < BarCount(); i += 4) {
    // i runs 2, 6, 10, 14, so k goes 0, 1, 2, 3 and starts over. Patterns 12 and 30 give an up
    // arrow and an up triangle, placed at lows; 45 gives a down arrow at a high. For k = 3, i = 14
    // gives 6104, whose first pattern 61 is a down triangle.
    const int k = (i / 4) % 4;
    codes[i] = k == 3 ? 6100 + i % 10 : shapes[k];
    values[i] = k < 2 ? Bars()[i].low : Bars()[i].high;
  }
  CBPShowMe* marks = Make<CBPShowMe>(0, {{values, 1, kBlue, 0, codes}}, nullptr, "全部分析");
  overPrice(marks);
  Show(12);
  capture("pattern_marks.png");
  Show(20);
  capture("pattern_marks_wide.png");
  // Takes the object off before the next picture. made_ is emptied as well, so that no pointer to
  // the removed object remains in it.
  marks->SetFormResult(nullptr);
  main_stock_->RemoveFormulaChart(marks);
  made_.clear();

  // A ShowMe: circles over the highs of rising bars.
  std::vector<double> highs(BarCount(), kMissing), lows(BarCount(), kMissing), opens(BarCount(), kMissing),
      closes(BarCount(), kMissing);
  for (int i = 0; i < BarCount(); ++i) {
    if (Bars()[i].close > Bars()[i].open) highs[i] = Bars()[i].high;
    // Bars closing above their previous close are painted.
    if (i > 0 && Bars()[i].close > Bars()[i - 1].close) {
      lows[i] = Bars()[i].low;
      opens[i] = Bars()[i].open;
      closes[i] = Bars()[i].close;
    }
  }
  CShowMe* showMe = Make<CShowMe>(FORMULA_OBJECT_SHOWME, {{highs, 7, RGB(0, 90, 220), 1, {}, "H"}}, nullptr, "上涨");
  overPrice(showMe);
  Show(10);
  capture("showme.png");
  showMe->SetFormResult(nullptr);
  main_stock_->RemoveFormulaChart(showMe);
  made_.clear();

  std::vector<double> tops(BarCount(), kMissing);
  // Takes the high on exactly the bars where lows has a value, so all four PaintBar plots cover
  // the same bars. highs would not do, as it was filled under another condition.
  for (int i = 0; i < BarCount(); ++i)
    if (!IsPlotMissing(lows[i])) tops[i] = Bars()[i].high;
  CPaintBar* paint =
      Make<CPaintBar>(FORMULA_OBJECT_PAINTBAR,
                      {{tops, 1, RGB(230, 140, 0), 1, {}, "High"}, {lows, 1, RGB(230, 140, 0), 1, {}, "Low"},
                       {opens, 1, RGB(0, 150, 60), 0, {}, "Open"}, {closes, 1, RGB(160, 0, 160), 0, {}, "Close"}},
                      nullptr, "强调");
  overPrice(paint);
  Show(10);
  capture("paintbar.png");
  Show(24);
  capture("paintbar_wide.png");
}

}  // namespace showme_test
