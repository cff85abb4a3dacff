// The pane: layout by axis mode, display modes, the object list and visibility, captions
// and their data tips, the caption buttons, the price and indicator value tags and the
// pane records of chart forms.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "stratlab/canvas/canvas.h"
#include "chart_fixture.h"
#include "formulacore/syslang.h"
#include "formulaui/manager.h"
#include "stratlab/objects/indicator.h"
#include "stratlab/objects/stock.h"
#include "stratlab/objects/system.h"
#include "pixelcanvas.h"
#include "platform/afxarch.h"
#include "platform/afxfile.h"
#include "platform/testing/capture.h"
#include "stratlab/series/basicchart.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/yaxis.h"
#include "legacykit.h"

namespace subcanvas_test {

constexpr COLORREF kWhite = RGB(255, 255, 255);

// A series whose caption line is one segment of its name.
class NamedSeries : public CChartObject {
 public:
  explicit NamedSeries(const char* pszName, int nKind = 0, CStock* pStock = nullptr)
      : CChartObject(nKind, pStock), name(pszName) {}
  void GetCaptionText(LONGLONG, int, CString* pText) override {
    pText->Empty();
    AddTipItem(RGB(0, 0, 0), RGB(255, 255, 255), name.c_str(), static_cast<int>(name.size()), pText);
  }
  void AppendDataTip(int, LONGLONG, CString* pText) override { *pText += ("Value\n" + name + "\n").c_str(); }
  CDrawObject* HitTestSeries(int, int, int, int) override { return this; }
  std::string name;
};

// A canvas that records the height changes its panes ask for.
class RecordingCanvas : public CCanvas {
 public:
  std::vector<std::string> calls;
  void AdjustSubCanvasHeights(CSubCanvas* pPane) override {
    calls.push_back("adjust " + std::to_string(GetSubCanvasIndex(pPane)));
    CCanvas::AdjustSubCanvasHeights(pPane);
  }
  void HideSubCanvasInto(CSubCanvas* pReceiver, CSubCanvas* pPane) override {
    calls.push_back("hide " + std::to_string(GetSubCanvasIndex(pPane)) + " into " +
                    std::to_string(GetSubCanvasIndex(pReceiver)));
    CCanvas::HideSubCanvasInto(pReceiver, pPane);
  }
};

class PaneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    charttests::App();
    CANVAS_PROPERTY* property = canvas_.GetCanvasProperty();
    property->info.YAxisMode = 1;
    property->info.ShowLimitZone = 0;
    property->info.SubTitleKind = 2;
    property->font.FontSize = 12;
    property->etc.UpMarginY = property->etc.DownMarginY = 0;
    property->etc.SaveInverseY = 0;
    property->info.IsHLPoint = property->info.IsHLPercent = 0;
  }
  CANVAS_PROPERTY* Property() { return canvas_.GetCanvasProperty(); }
  static void Save(stratlabtest::PixelCanvas& picture, const char* file) {
    const std::string dir = std::string(SCREENSHOT_DIR) + "/panes";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(platform::test::SaveBitmapToPng(picture.bitmap(), dir + "/" + file)) << file;
  }

  RecordingCanvas canvas_;
  stratlabtest::PixelCanvas picture_{400, 260};
};

TEST_F(PaneTest, LayoutFollowsTheAxisModeAndTheBottomGap) {
  CSubCanvas pane(&canvas_);
  const int w = pane.GetAxisWidth(&picture_.dc());
  ASSERT_GT(w, 11);
  struct {
    int mode, last;
    CRect right, left, inner, chart;
  } cases[] = {
      {0, 0, CRect(), CRect(), CRect(0, 0, 400, 100), CRect(0, 0, 400, 97)},
      {1, 0, CRect(400 - w, 0, 400, 100), CRect(), CRect(0, 0, 400 - w - 1, 100), CRect(0, 0, 400 - w - 1, 97)},
      {2, 0, CRect(), CRect(0, 0, w, 100), CRect(w, 0, 400, 100), CRect(w, 0, 400, 97)},
      {3, 1, CRect(400 - w, 0, 400, 100), CRect(0, 0, w, 100), CRect(w, 0, 400 - w - 1, 100),
       CRect(w, 0, 400 - w - 1, 99)},
  };
  for (const auto& c : cases) {
    Property()->info.YAxisMode = c.mode;
    pane.SetPaneRect(0, 0, 400, 100);
    pane.CalcLayout(&picture_.dc(), c.last);
    EXPECT_EQ(pane.GetRightAxisColumnRect(), c.right) << c.mode;
    EXPECT_EQ(pane.GetLeftAxisColumnRect(), c.left) << c.mode;
    EXPECT_EQ(pane.GetAxisInnerRect(), c.inner) << c.mode;
    EXPECT_EQ(pane.GetChartRect(), c.chart) << c.mode;
    // Label rectangles end where the plotting rectangle does.
    if (c.mode & 1) EXPECT_EQ(pane.GetRightAxisRect().bottom, c.chart.bottom) << c.mode;
    if (c.mode & 2) EXPECT_EQ(pane.GetLeftAxisRect().bottom, c.chart.bottom) << c.mode;
  }
  // A pane narrower than the axis puts the column at x 0.
  Property()->info.YAxisMode = 1;
  pane.SetPaneRect(0, 0, w - 5, 50);
  pane.CalcLayout(&picture_.dc(), 0);
  EXPECT_EQ(pane.GetRightAxisColumnRect().left, 0);
  // The first pane of the canvas starts one row lower; the second keeps its top.
  CSubCanvas* first = canvas_.AddSubCanvas();
  CSubCanvas* second = canvas_.AddSubCanvas();
  EXPECT_EQ(first->SetPaneRect(0, 0, 400, 100), 0);
  EXPECT_EQ(first->GetPaneRect().top, 1);
  EXPECT_EQ(second->SetPaneRect(0, 100, 400, 200), 1);
  EXPECT_EQ(second->GetPaneRect().top, 100);
}

TEST_F(PaneTest, TallerThanTenPixelsRestoresTheDisplayMode) {
  CSubCanvas pane(&canvas_);
  pane.SetDisplayMode(1);
  pane.SetHiddenFlag(1);
  pane.SetSavedHeight(80);
  pane.SetPaneRect(0, 0, 100, 10);
  EXPECT_EQ(pane.GetDisplayMode(), 1);
  EXPECT_EQ(pane.GetSavedHeight(), 80);
  pane.SetPaneRect(0, 0, 100, 11);
  EXPECT_EQ(pane.GetDisplayMode(), 0);
  EXPECT_EQ(pane.GetHiddenFlag(), 0);
  EXPECT_EQ(pane.GetSavedHeight(), 0);
}

TEST_F(PaneTest, ObjectListOrderAndMovesToTheHead) {
  CSubCanvas pane(&canvas_);
  NamedSeries a("a"), b("b"), c("c");
  EXPECT_EQ(pane.MoveObjectToHead(nullptr), 0);
  pane.AddObject(&a);
  pane.AddObject(&b);
  EXPECT_EQ(pane.MoveObjectToHead(nullptr), 0);  // two objects: nothing moves
  EXPECT_EQ(pane.GetFirstObject(), &a);
  pane.AddObject(&c);
  EXPECT_EQ(pane.MoveObjectToHead(nullptr), 1);  // three: the first two change places
  EXPECT_EQ(pane.GetObjectAt(0), &b);
  EXPECT_EQ(pane.GetObjectAt(1), &a);
  EXPECT_EQ(pane.MoveObjectToHead(&c), 1);
  EXPECT_EQ(pane.GetFirstObject(), &c);
  NamedSeries absent("x");
  EXPECT_EQ(pane.MoveObjectToHead(&absent), 0);
  EXPECT_EQ(pane.IsFirstOfKind(&c), 1);
  EXPECT_EQ(pane.IsFirstOfKind(&a), 0);
}

TEST_F(PaneTest, SeriesMoveBetweenPanesAndTheLastOneTakesItsPaneAlong) {
  CSubCanvas* top = canvas_.AddSubCanvas();
  CSubCanvas* bottom = canvas_.AddSubCanvas();
  NamedSeries a("a"), b("b");
  a.SetSubCanvas(top);
  b.SetSubCanvas(top);
  EXPECT_EQ(top->GetFirstObject(), &b);  // a new series heads its pane
  b.SetSubCanvas(top);                   // its own pane again: still listed once
  EXPECT_EQ(top->GetObjectCount(), 2);
  a.SetSubCanvas(bottom);
  EXPECT_EQ(top->GetObjectCount(), 1);
  EXPECT_EQ(bottom->GetFirstObject(), &a);
  a.SetSubCanvas(bottom);  // the only object of its pane stays there
  EXPECT_EQ(canvas_.GetSubCanvasCount(), 2);
  a.SetSubCanvas(nullptr);
  EXPECT_EQ(canvas_.GetSubCanvasCount(), 1);
  EXPECT_EQ(canvas_.GetSubCanvasAt(0), top);
  b.SetSubCanvas(nullptr);
  EXPECT_EQ(canvas_.GetSubCanvasCount(), 0);
}

TEST_F(PaneTest, HidingTheLastVisibleObjectMinimisesThePaneAndShowingItRestoresIt) {
  CSubCanvas* top = canvas_.AddSubCanvas();
  CSubCanvas* bottom = canvas_.AddSubCanvas();
  top->SetPaneRect(0, 0, 400, 100);
  bottom->SetPaneRect(0, 100, 400, 200);
  NamedSeries a("a"), b("b"), c("c");
  a.SetSubCanvas(top);
  b.SetSubCanvas(bottom);
  c.SetSubCanvas(bottom);
  int empty = -1;
  EXPECT_EQ(c.SetHidden(1, &empty), 1);
  EXPECT_EQ(c.SetHidden(1, &empty), 0);  // unchanged
  EXPECT_EQ(bottom->GetFirstObject(), &b);  // the visible object took the head
  EXPECT_TRUE(canvas_.calls.empty());
  EXPECT_EQ(b.SetHidden(1, &empty), 1);
  EXPECT_EQ(empty, 1);
  EXPECT_EQ(bottom->GetHiddenFlag(), 1);
  EXPECT_EQ(bottom->GetDisplayMode(), 1);
  EXPECT_EQ(b.IsHidden(), 1);
  EXPECT_EQ(canvas_.GetVisibleSubCanvasCount(), 1);
  EXPECT_EQ(canvas_.HasHiddenSubCanvas(), 1);
  EXPECT_EQ(canvas_.FindVisibleSubCanvasFrom(1), nullptr);
  EXPECT_EQ(canvas_.calls, (std::vector<std::string>{"adjust 1"}));
  // Hiding the only visible pane's object leaves it as it is.
  EXPECT_EQ(a.SetHidden(1, &empty), 1);
  EXPECT_EQ(empty, 0);
  EXPECT_EQ(top->GetDisplayMode(), 0);
  // With the only visible pane empty, a pane that shows an object again takes its room.
  EXPECT_EQ(b.SetHidden(0, &empty), 1);
  EXPECT_EQ(canvas_.calls.back(), "hide 0 into 1");
  EXPECT_EQ(top->GetHiddenFlag(), 1);
  EXPECT_EQ(top->GetDisplayMode(), 1);
  EXPECT_EQ(bottom->GetDisplayMode(), 0);
  EXPECT_EQ(bottom->GetPaneRect().Height(), 100 + 99);  // its own and the first pane's, one row short
  a.SetSubCanvas(nullptr);
  b.SetSubCanvas(nullptr);
  c.SetSubCanvas(nullptr);
}

TEST(PaneCaption, SegmentsEndAfterTheLastCompleteOne) {
  const CString text("255\b0\bAB\b16\b1\bCD\b7\b8\bEF");
  const std::vector<CAPTION_SEGMENT> segments = CSubCanvasCaption::ParseSegments(text);
  ASSERT_EQ(segments.size(), 2u);
  EXPECT_EQ(segments[0].crText, 255u);
  EXPECT_EQ(segments[0].crBack, 0u);
  EXPECT_EQ(segments[1].strText, CString("CD"));
  EXPECT_EQ(segments[1].crBack, 1u);
  EXPECT_EQ(CSubCanvasCaption::PlainText(text), CString("AB CD "));
  EXPECT_TRUE(CSubCanvasCaption::ParseSegments(CString("1\b2\bno end")).empty());
}

TEST(PaneTip, LabelsAndValuesLineUp) {
  CString out;
  CSubCanvas::FormatTipLines(CString("Open\n1.5\nHigh\n2\n"), &out, 0);
  EXPECT_EQ(out, CString("Open       : 1.5\n High      : 2\n"));
  out.Empty();
  CSubCanvas::FormatTipLines(CString("Open\n1.5\nHigh\n2\n"), &out, 1);
  EXPECT_EQ(out, CString("Open       : 1.5\nHigh       : 2\n"));
  // A value without a label, a label without a value, and a label cut to its buffer.
  out.Empty();
  CSubCanvas::FormatTipLines(CString("\nalone\nlabel only\n"), &out, 0);
  EXPECT_EQ(out, CString("alone\nlabel only : "));
  out.Empty();
  CSubCanvas::FormatTipLines(CString(std::string(400, 'x').c_str()) + "\n1", &out, 0);
  EXPECT_EQ(out.GetLength(), 255 + 2);
}

TEST_F(PaneTest, CaptionLinesTheirTipAndTheirPicture) {
  Property()->info.ShowDataTip = 1;
  CSubCanvas* pane = canvas_.AddSubCanvas();
  pane->SetPaneRect(0, 0, 400, 120);
  pane->CalcLayout(&picture_.dc(), 1);
  CStock reference(&canvas_);
  reference.CreateRefStockBase(new CDataObjectArray);
  ASSERT_EQ(reference.IsReferenceStock(), 1);
  struct RefChart : CBasicChart {
    using CBasicChart::CBasicChart;
    void GetCaptionText(LONGLONG, int, CString* pText) override {
      pText->Empty();
      AddTipItem(RGB(200, 0, 0), RGB(255, 255, 255), "REF 1", 5, pText);
      AddTipItem(RGB(0, 0, 0), RGB(255, 255, 220), "101.5", 5, pText);
    }
  };
  auto* refChart = new RefChart(&canvas_, &reference);
  reference.SetPriceChart(refChart);
  NamedSeries strategy("MA cross", CHART_OBJECT_STRATEGY), average("MA 5");
  CSystem silent(FORMULA_OBJECT_SIMULATION, _FORMULA_BASICINFO());
  silent.m_bNoCaption = 1;
  refChart->SetSubCanvas(pane);
  average.SetSubCanvas(pane);
  silent.SetSubCanvas(pane);
  strategy.SetSubCanvas(pane);  // head: the strategy, then the average, then the reference chart
  pane->UpdateCaption(0, 0, 2);
  ASSERT_EQ(pane->GetCaption()->GetItemCount(), 3);  // the simulation asked to stay out
  EXPECT_EQ(pane->GetCaption()->m_bHasStrategy, 1);
  picture_.Fill(kWhite);
  pane->PaintCaption(&picture_.dc(), 2);
  const SUBCANVAS_CAPTION_ITEM* first = pane->GetCaption()->GetItem(0);
  const SUBCANVAS_CAPTION_ITEM* last = pane->GetCaption()->GetItem(2);
  EXPECT_EQ(first->rect.left, 0);
  EXPECT_EQ(last->rect.left, 10);  // the reference marker
  EXPECT_EQ(picture_.At(1, last->rect.top + 1), RGB(100, 100, 100));
  EXPECT_GT(last->rect.top, first->rect.bottom - 1);
  // The strategy line starts 38 pixels in: nothing is drawn left of it.
  for (int x = 0; x < 38; ++x) EXPECT_EQ(picture_.At(x, first->rect.top + 5), kWhite) << x;
  Save(picture_, "pane_captions.png");

  CString plain;
  pane->GetObjectCaption(&average, &plain);
  EXPECT_EQ(plain, CString("MA 5 "));
  pane->GetObjectCaption(&silent, &plain);
  EXPECT_TRUE(plain.IsEmpty());
  // Over a caption line the tip is that line's coloured text, and no tip is built.
  CString tip;
  EXPECT_EQ(pane->GetDataTipText(50, first->rect.top + 2, &tip), 0);
  EXPECT_EQ(tip, first->strSource);
  // The caption of mode 1 names the first visible object only.
  pane->UpdateCaption(0, 0, 1);
  EXPECT_EQ(pane->GetCaption()->GetItemCount(), 1);
  // A line's object leaving the pane takes its line along.
  pane->UpdateCaption(0, 0, 2);
  average.SetSubCanvas(nullptr);
  EXPECT_EQ(pane->GetCaption()->FindItem(&average), nullptr);
  EXPECT_EQ(pane->GetCaption()->GetItemCount(), 2);

  // Off the caption, a time-axis tip gathers every visible object's values.
  CString values;
  EXPECT_EQ(pane->GetDataTipText(200, 100, &values), 1);
  EXPECT_NE(values.Find("MA cross"), -1);
  EXPECT_NE(values.Right(1), CString("\n"));
  Property()->info.ShowDataTip = 0;
  EXPECT_EQ(pane->GetDataTipText(200, 100, &values), 0);
  strategy.SetSubCanvas(nullptr);
  silent.SetSubCanvas(nullptr);
  refChart->SetSubCanvas(nullptr);
}

// A main price chart in the top pane and an indicator pane below it, laid out on a canvas
// window so that button presses post their message.
class PaneButtonsTest : public PaneTest {
 protected:
  void SetUp() override {
    PaneTest::SetUp();
    parent_.CreateEx(0, AfxRegisterWndClass(0), "pane parent", WS_POPUP, 0, 0, 400, 260, nullptr, nullptr);
    ASSERT_TRUE(canvas_.CreateWnd(&parent_, nullptr, nullptr));
    chart_ = new CBasicChart(&canvas_, &stock_);
    stock_.SetPriceChart(chart_);
    canvas_.SetMainStockBase(&stock_);
    main_ = canvas_.AddSubCanvas();
    other_ = canvas_.AddSubCanvas();
    chart_->SetSubCanvas(main_);
    indicator_.SetSubCanvas(other_);
    Property()->info.SubTitleKind = 0;
    main_->SetPaneRect(0, 0, 400, 150);
    other_->SetPaneRect(0, 150, 400, 240);
    main_->CalcLayout(&picture_.dc(), 0);
    other_->CalcLayout(&picture_.dc(), 1);
  }
  void TearDown() override {
    indicator_.SetSubCanvas(nullptr);
    chart_->SetSubCanvas(nullptr);
    canvas_.SetMainStockBase(nullptr);
    canvas_.DestroyWindow();
    parent_.DestroyWindow();
  }
  // The 4566 messages waiting for the canvas: (pane, button) each.
  std::vector<std::pair<WPARAM, LPARAM>> TakeClicks() {
    std::vector<std::pair<WPARAM, LPARAM>> clicks;
    MSG msg;
    while (::PeekMessage(&msg, canvas_.GetSafeHwnd(), WM_SUBCANVAS_CAPTION_CLICK, WM_SUBCANVAS_CAPTION_CLICK,
                         PM_REMOVE))
      clicks.emplace_back(msg.wParam, msg.lParam);
    return clicks;
  }

  CWnd parent_;
  CStock stock_{&canvas_};
  CBasicChart* chart_ = nullptr;  // owned by the series
  CIndicator indicator_;
  CSubCanvas* main_ = nullptr;
  CSubCanvas* other_ = nullptr;
};

TEST_F(PaneButtonsTest, ButtonsOfTheMainPaneAndOfOtherPanes) {
  picture_.Fill(kWhite);
  main_->DrawYAxisArea(&picture_.dc(), 1);
  other_->DrawYAxisArea(&picture_.dc(), 1);
  const CRect p = main_->GetChartRect(), q = other_->GetChartRect();
  EXPECT_EQ(main_->GetOtherPanesButtonRect(), CRect(p.right - 10, p.top, p.right - 1, p.top + 9));
  EXPECT_TRUE(main_->GetHiddenMenuButtonRect().IsRectEmpty());
  EXPECT_TRUE(main_->GetCloseButtonRect().IsRectEmpty());
  EXPECT_EQ(main_->GetCaptionHeight(), 12);
  EXPECT_EQ(other_->GetCloseButtonRect(), CRect(q.right - 10, q.top, q.right - 1, q.top + 9));
  EXPECT_EQ(other_->GetMinimizeButtonRect(), CRect(q.right - 20, q.top, q.right - 11, q.top + 9));
  // The button pictures are there; the boundary under the main pane is drawn.
  EXPECT_NE(picture_.At(q.right - 6, q.top + 4), kWhite);
  EXPECT_NE(picture_.At(p.right - 6, p.top + 4), kWhite);
  const int y = main_->GetAxisInnerRect().bottom - 2;
  EXPECT_EQ(picture_.At(100, y + 1), static_cast<COLORREF>(Property()->font.FontColor));
  Save(picture_, "pane_buttons.png");

  // A press on a button posts the pane and the button to the canvas.
  EXPECT_EQ(other_->HitCaptionButton(q.right - 5, q.top + 3, WM_LBUTTONDOWN), 2);
  EXPECT_EQ(other_->HitCaptionButton(q.right - 15, q.top + 3, WM_LBUTTONDOWN), 1);
  EXPECT_EQ(main_->HitCaptionButton(p.right - 5, p.top + 3, WM_LBUTTONDOWN), 1);
  EXPECT_EQ(other_->HitCaptionButton(q.right - 5, q.top + 3, WM_MOUSEMOVE), 2);  // not a press
  const auto clicks = TakeClicks();
  ASSERT_EQ(clicks.size(), 3u);
  EXPECT_EQ(clicks[0], std::make_pair(reinterpret_cast<WPARAM>(other_), static_cast<LPARAM>(2)));
  EXPECT_EQ(clicks[1], std::make_pair(reinterpret_cast<WPARAM>(other_), static_cast<LPARAM>(1)));
  EXPECT_EQ(clicks[2], std::make_pair(reinterpret_cast<WPARAM>(main_), static_cast<LPARAM>(3)));
  // A plain test sees no buttons.
  EXPECT_EQ(other_->HitCaptionButton(q.right - 5, q.top + 3, 0), 0);

  // A hidden pane adds the menu button left of which the other-panes button moves.
  other_->SetHiddenFlag(1);
  main_->DrawYAxisArea(&picture_.dc(), 1);
  EXPECT_EQ(main_->GetHiddenMenuButtonRect(), CRect(p.right - 10, p.top, p.right - 1, p.top + 9));
  EXPECT_EQ(main_->GetOtherPanesButtonRect(), CRect(p.right - 18, p.top, p.right - 9, p.top + 9));
  EXPECT_EQ(main_->HitCaptionButton(p.right - 5, p.top + 3, WM_LBUTTONDOWN), 1);
  EXPECT_EQ(TakeClicks().at(0).second, 4);
  // A minimised pane draws nothing.
  other_->SetDisplayMode(1);
  other_->DrawYAxisArea(&picture_.dc(), 1);
  EXPECT_TRUE(other_->GetCloseButtonRect().IsRectEmpty());
}

// The main chart on 100 .. 200 in a 200-row pane with its axis on the right.
class PriceTagTest : public PaneButtonsTest {
 protected:
  void SetUp() override {
    PaneButtonsTest::SetUp();
    Property()->info.IsCurrent = Property()->info.IsDebi = Property()->info.IsDungrak = 1;
    Property()->info.CloseOpt = 0;
    Property()->info.InfoReserved = 0;
    main_->SetPaneRect(0, 0, 400, 200);
    main_->CalcLayout(&picture_.dc(), 0);
    chart_->SetScaleMode(0);
    chart_->SetDataRange(100, 200);
  }
  // Draws the axis area with the series at that price and change.
  CRect Tag(double price, double change, double upper = 0, double lower = 0) {
    PRICE_MASTER master{};
    master.price = price;
    master.change = change;
    master.upperLimit = upper;
    master.lowerLimit = lower;
    stock_.SetPriceMaster(master);
    picture_.Fill(kWhite);
    main_->DrawYAxisArea(&picture_.dc(), 0);
    return stock_.GetPriceTagRect(0);
  }
  int Painted(const CRect& rc, COLORREF c) const {
    int n = 0;
    for (int y = std::max(0, rc.top); y < rc.bottom; ++y)
      for (int x = std::max(0, rc.left); x < rc.right; ++x) n += picture_.At(x, y) == c;
    return n;
  }
};

TEST_F(PriceTagTest, TagsAboveAndBelowTheRangeStayInsideWithTheirMarks) {
  const CRect area = main_->GetRightAxisRect();
  const COLORREF up = Property()->background.UpColor, down = Property()->background.DNColor;
  CRect tag = Tag(250, 5);
  EXPECT_EQ(tag.top, area.top + 5);
  EXPECT_EQ(tag.left, area.left + 5);
  const int centre = (tag.left + tag.right) / 2;
  EXPECT_EQ(picture_.At(centre, area.top), up);  // the tip of the up triangle
  Save(picture_, "price_tag_above.png");

  tag = Tag(50, -5);
  EXPECT_EQ(tag.bottom, area.bottom - 5 + 2);
  EXPECT_EQ(picture_.At((tag.left + tag.right) / 2, area.bottom), down);
  // Inside the range the box is centred on the price's row; three lines high.
  tag = Tag(150, 0);
  const int h = tag.Height() - 2;
  EXPECT_EQ(h % 3, 0);
  EXPECT_EQ(tag.top, chart_->GetYPos(150) - h / 2 - 1);
  EXPECT_GT(Painted(tag, Property()->background.NNColor), 0);
  // At the upper limit the change line carries the filled arrow; the rate line shows the
  // percentage.
  tag = Tag(160, 10, 160, 0);
  EXPECT_GT(Painted(tag, up), 0);
  Save(picture_, "price_tag_three_lines.png");
  EXPECT_TRUE(stock_.GetPriceTagRect(1).IsRectEmpty());
  // No tag for a series whose code record asks for none.
  int32_t none = 1;
  std::memcpy(reinterpret_cast<char*>(&static_cast<CHART_PROPERTY*>(stock_.GetProperty())->code) + 182, &none, 4);
  EXPECT_TRUE(Tag(150, 1).IsRectEmpty());
}

TEST_F(PriceTagTest, OneTickForeignExchangeSeriesGetASecondTag) {
  CHART_PROPERTY* property = static_cast<CHART_PROPERTY*>(stock_.GetProperty());
  property->request.bongjugi_kind = 0;
  property->request.bongjugi = 1;
  property->code.marketTime.marketKind = '9';
  Tag(150, 1);
  EXPECT_FALSE(stock_.GetPriceTagRect(0).IsRectEmpty());
  EXPECT_FALSE(stock_.GetPriceTagRect(1).IsRectEmpty());
  property->request.bongjugi = 5;
  Tag(150, 1);
  EXPECT_TRUE(stock_.GetPriceTagRect(1).IsRectEmpty());
}

TEST_F(PriceTagTest, IndicatorValuesOtherThanTheNoValueMarksAreTagged) {
  Property()->info.IsCurrent = Property()->info.IsDebi = Property()->info.IsDungrak = 0;
  const COLORREF plot = RGB(0, 120, 200);
  indicator_.SetSubCanvas(main_);  // the lower pane goes with its only object
  other_ = nullptr;
  ASSERT_EQ(canvas_.GetSubCanvasCount(), 1);
  // One plot of three points over the price chart's three bars, shown and tagged.
  CDataObjectArray bars;
  bars.SetSize(3);
  chart_->SetData(&bars);
  indicator_.SetStock(&stock_);
  _FORMULA_BASICINFO formula;
  formula.name = "T";
  formula.kind = KIND_INDICATOR;
  auto* block = new INDICATOR;
  block->plots = new CPtrArray;
  auto* settings = new FormulaPlotProperty;
  settings->color = plot;
  settings->value7 = 1;
  settings->value8 = 1;
  block->plots->Add(settings);
  formula.data = block;
  indicator_.TakeFormula(formula);
  CArrayEx<PLOT_RESULT> points;
  points.SetSize(3);
  SysLangPlotResults line{1, "T", 0, &points};
  CPtrArray results;
  results.Add(&line);
  indicator_.SetFormResult(&results);
  indicator_.SetScaleMode(0);
  indicator_.SetDataRange(0, 10);
  for (int i = 0; i < 3; ++i) points[i].value = i + 1.0;
  const CRect area = main_->GetRightAxisRect();
  for (double value : {kChartNoValue, kFormulaNoValue, 5.0, 1e30}) {
    points[2].value = value;
    picture_.Fill(kWhite);
    main_->DrawYAxisArea(&picture_.dc(), 0);
    const bool tagged = value == 5.0 || value == 1e30;
    EXPECT_EQ(Painted(area, plot) > 0, tagged) << value;
  }
  // A plot not shown on the axis has no tag.
  settings->value8 = 0;
  picture_.Fill(kWhite);
  main_->DrawYAxisArea(&picture_.dc(), 0);
  EXPECT_EQ(Painted(area, plot), 0);
  indicator_.SetFormResult(nullptr);
  indicator_.SetStock(nullptr);
  chart_->SetData(nullptr);
}

TEST_F(PaneTest, PaneRecordsRoundTripInEveryForm) {
  CSubCanvas pane(&canvas_);
  pane.SetPaneRect(1, 2, 300, 120);
  pane.CalcLayout(&picture_.dc(), 0);
  pane.SetPaneRatio(37.5);
  pane.SetHiddenFlag(1);
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    pane.Serialize(ar);
  }
  EXPECT_EQ(file.GetLength(), 4u + 4 + 4 + 8 + 5 * 16 + 4 + 4);  // the record and the merge count
  file.SeekToBegin();
  CSubCanvas loaded(&canvas_);
  {
    CArchive ar(&file, CArchive::load);
    loaded.Serialize(ar);
  }
  EXPECT_EQ(loaded.GetPaneRect(), pane.GetPaneRect());
  EXPECT_EQ(loaded.GetChartRect(), pane.GetChartRect());
  EXPECT_EQ(loaded.GetAxisInnerRect(), pane.GetAxisInnerRect());
  EXPECT_EQ(loaded.GetRightAxisColumnRect(), pane.GetRightAxisColumnRect());
  EXPECT_DOUBLE_EQ(loaded.GetPaneRatio(), 37.5);
  EXPECT_EQ(loaded.GetHiddenFlag(), 1);

  // Version 1 has no hidden flag; display mode 1 always loads hidden with no share.
  auto record = [](int32_t version, int32_t mode) {
    CMemFile* memory = new CMemFile;
    CArchive ar(memory, CArchive::store);
    ar << int32_t{1} << version << mode << 40.0;
    for (int i = 0; i < 20; ++i) ar << int32_t{i};
    if (version > 1) ar << int32_t{0};
    ar << int32_t{0};
    ar.Close();
    memory->SeekToBegin();
    return memory;
  };
  for (int32_t version : {1, 2}) {
    for (int32_t mode : {0, 1}) {
      CMemFile* memory = record(version, mode);
      CSubCanvas old(&canvas_);
      old.SetHiddenFlag(1);
      CArchive ar(memory, CArchive::load);
      old.Serialize(ar);
      EXPECT_EQ(old.GetDisplayMode(), mode);
      EXPECT_EQ(old.GetHiddenFlag(), mode == 1 ? 1 : 0) << version;
      EXPECT_DOUBLE_EQ(old.GetPaneRatio(), mode == 1 ? 0.0 : 40.0);
      EXPECT_EQ(old.GetPaneRect(), CRect(0, 1, 2, 3));
      ar.Close();
      delete memory;
    }
  }

  // The oldest form: share and rectangles only; a low pane loads minimised.
  for (int bottom : {10, 11}) {
    CMemFile memory;
    {
      CArchive ar(&memory, CArchive::store);
      ar << 25.0 << int32_t{0} << int32_t{0} << int32_t{100} << int32_t{bottom};
      for (int i = 0; i < 16; ++i) ar << int32_t{0};
      ar << int32_t{0};
    }
    memory.SeekToBegin();
    CSubCanvas old(&canvas_);
    CArchive ar(&memory, CArchive::load);
    old.LoadOldFormat(ar);
    EXPECT_EQ(old.GetDisplayMode(), bottom <= 10 ? 1 : 0);
    EXPECT_EQ(old.GetHiddenFlag(), 0);
    EXPECT_DOUBLE_EQ(old.GetPaneRatio(), 25.0);
  }

  // A short record is refused and leaves the pane as it was.
  CMemFile shortFile;
  {
    CArchive ar(&shortFile, CArchive::store);
    ar << int32_t{1} << int32_t{2} << int32_t{0} << 99.0 << int32_t{5};
  }
  shortFile.SeekToBegin();
  CArchive ar(&shortFile, CArchive::load);
  bool refused = false;
  try {
    loaded.Serialize(ar);
  } catch (CTivException* e) {
    refused = true;
    e->Delete();
  }
  EXPECT_TRUE(refused);
  EXPECT_DOUBLE_EQ(loaded.GetPaneRatio(), 37.5);
  EXPECT_EQ(loaded.GetPaneRect(), pane.GetPaneRect());
}

}  // namespace subcanvas_test
