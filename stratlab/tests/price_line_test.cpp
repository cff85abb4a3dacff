// The container's price line: its rounding to the tick, its display modes and markers on a
// pixel canvas, and on a loaded chart made through the chart interface its tip window, the
// drops, clicks and double clicks it offers the container, and how the container answers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "basekit/screenmsg.h"
#include "chart_fixture.h"
#include "pixelcanvas.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "series_fixture.h"
#include "stratlab/canvas/canvas.h"
#include "stratlab/objects/stock.h"
#include "stratlab/series/barchart.h"
#include "stratlab/series/chartobject.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/shell/chartview.h"
#include "stratlab/shell/syntheticchart.h"
#include "stratlab/shell/systemchart.h"
#include "stratlab/tools/lines/price_line.h"

namespace {

namespace fs = std::filesystem;

PriceLineInfo Record(int nId, double dPrice, int nMode, int nMarker, const char* pszName = "Order") {
  PriceLineInfo info;
  info.name = pszName;
  info.id1 = nId;
  info.id2 = 7;
  info.price = dPrice;
  info.displayMode = nMode;
  info.markerKind = nMarker;
  return info;
}

// ---- Rounding -----------------------------------------------------------------------------

TEST(PriceLineRounding, TruncatesToTheTickOfTheBandAndKeepsPricesOnATick) {
  const double flat[][2] = {{1e9, 0.05}};
  const double bands[][2] = {{1000, 0.2}, {5000, 1.0}};
  const double fine[][2] = {{1e9, 0.001}};
  const struct {
    double price;
    const double (*bands)[2];
    int count;
    int decimals;
    double rounded;
    const char* why;
  } cases[] = {
      {100.37, flat, 1, 2, 100.35, "down to the tick"},
      {1.15, flat, 1, 2, 1.15, "1.15 x 100 lies just below 115"},
      {100.35, flat, 1, 2, 100.35, "on a tick"},
      {999.9, bands, 2, 2, 999.8, "the first band"},
      {1234.5, bands, 2, 2, 1234.0, "the second band"},
      {5001.7, bands, 2, 2, 5001.0, "above every band: the last band's tick"},
      {12.3456, nullptr, 0, 2, 12.34, "no bands: the decimals"},
      {12.3456, fine, 1, 2, 12.34, "a tick below one unit of the decimals"},
      {12.7, nullptr, 0, 0, 12.0, "no decimals"},
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(CPriceLine::RoundToTick(c.price, c.bands, c.count, c.decimals), c.rounded) << c.why;
}

TEST(PriceLineRounding, NoPriceOfTwoDecimalsLosesAUnit) {
  const double cent[][2] = {{1e9, 0.01}};
  int lost = 0;
  for (int cents = 1; cents <= 200000; ++cents) {
    const double price = cents / 100.0;
    if (std::llround(CPriceLine::RoundToTick(price, cent, 1, 2) * 100) != cents) ++lost;
  }
  EXPECT_EQ(lost, 0);
}

// ---- Display modes on a pixel canvas --------------------------------------------------------

using namespace seriestests;

class PriceLineDrawTest : public SeriesTest {
 protected:
  void SetUp() override {
    SeriesTest::SetUp();
    pane_ = canvas_.AddSubCanvas();
    pane_->SetPaneRect(0, 0, 300, 160);
    pane_->SetLayoutRects(CRect(0, 0, 300, 160), CRect(), CRect());
    days_ = Days(30);
    std::vector<BarShape> shapes;
    for (int i = 0; i < 30; ++i) shapes.push_back({100.0 + i, 104.0 + i, 98.0 + i, 102.0 + i});
    bars_ = MakeBars(days_, shapes);
    chart_ = Install<CBarChart>(stock_, bars_.get(), days_, 300, 8);
    chart_->SetSubCanvas(pane_);
    chart_->SetScaleMode(0);
    chart_->CalcRange();
  }
  void TearDown() override {
    chart_->SetSubCanvas(nullptr);
    stock_.SetPriceChart(nullptr);
    SeriesTest::TearDown();
  }
  void Place(CPriceLine& line, const PriceLineInfo& info) {
    line.SetOwnerChart(chart_);
    line.SetSubCanvas(pane_);
    line.SetInfo(info);
    line.SetLabelsVisible(1);
  }
  std::string Pixels() const {
    std::string s;
    for (int y = 0; y < picture_.height(); ++y)
      for (int x = 0; x < picture_.width(); ++x) s += std::to_string(picture_.At(x, y)) + ",";
    return s;
  }
  int Colored(const CRect& rect, COLORREF clr) const {
    int n = 0;
    for (int y = std::max(0, static_cast<int>(rect.top)); y < rect.bottom && y < picture_.height(); ++y)
      for (int x = std::max(0, static_cast<int>(rect.left)); x < rect.right && x < picture_.width(); ++x)
        n += picture_.At(x, y) == clr;
    return n;
  }

  CSubCanvas* pane_ = nullptr;
  std::vector<LONGLONG> days_;
  std::unique_ptr<CDataObjectArray> bars_;
  CBarChart* chart_ = nullptr;
  stratlabtest::PixelCanvas picture_{300, 170};
};

TEST_F(PriceLineDrawTest, MarkersEndTheLineAtTheRightEdge) {
  const COLORREF red = RGB(255, 0, 0);
  const struct {
    int kind;
    CRect (*expected)(int y);
  } cases[] = {
      {PRICE_LINE_MARKER_NONE, [](int) { return CRect(); }},
      {PRICE_LINE_MARKER_TRIANGLE_BOX, [](int y) { return CRect(291, y - 5, 301, y + 5); }},
      {PRICE_LINE_MARKER_CIRCLE, [](int y) { return CRect(290, y - 5, 301, y + 5); }},
      {PRICE_LINE_MARKER_DOUBLE_TRIANGLE, [](int y) { return CRect(291, y - 5, 301, y + 5); }},
  };
  for (const auto& c : cases) {
    picture_.Fill(RGB(255, 255, 255));
    CPriceLine line;
    Place(line, Record(1, 110.0, PRICE_LINE_SHOW_LABELS, c.kind));
    line.Draw(&picture_.dc());
    const int y = line.GetLineY();
    EXPECT_EQ(line.GetMarkerRect(), c.expected(y)) << c.kind;
    // The line runs without a gap into the marker (or to the edge).
    EXPECT_EQ(Colored(CRect(0, y, 299, y + 1), red), 299) << c.kind;
    if (c.kind != PRICE_LINE_MARKER_NONE) {
      EXPECT_GT(Colored(line.GetMarkerRect(), red), 20) << "the marker is drawn, kind " << c.kind;
      EXPECT_EQ(Colored(CRect(291, y - 6, 300, y - 5), red), 0) << "nothing above it, kind " << c.kind;
    }
  }
}

TEST_F(PriceLineDrawTest, DisplayModesDrawLabelsLineOrMarkerOnlyAndHitAccordingly) {
  const COLORREF red = RGB(255, 0, 0);
  for (int mode : {PRICE_LINE_SHOW_LABELS, PRICE_LINE_SHOW_TIP, PRICE_LINE_SHOW_MARKER}) {
    picture_.Fill(RGB(255, 255, 255));
    CPriceLine line;
    Place(line, Record(1, 110.0, mode, PRICE_LINE_MARKER_TRIANGLE_BOX, "Long 3"));
    line.Draw(&picture_.dc());
    const int y = line.GetLineY();
    const int nameInk = Colored(CRect(0, y - 14, 60, y), red);
    const int priceInk = Colored(CRect(230, y - 14, 290, y), red);
    const int lineInk = Colored(CRect(0, y, 280, y + 1), red);
    if (mode == PRICE_LINE_SHOW_LABELS) {
      EXPECT_GT(nameInk, 0) << "the name at the left";
      EXPECT_GT(priceInk, 0) << "the price left of the marker";
    } else {
      EXPECT_EQ(nameInk + priceInk, 0) << "no labels in mode " << mode;
    }
    EXPECT_EQ(lineInk, mode == PRICE_LINE_SHOW_MARKER ? 0 : 280) << mode;
    const CPoint onLine(100, y + 2), offLine(100, y + 8), onMarker = line.GetMarkerRect().CenterPoint();
    EXPECT_EQ(line.HitTest(onLine), mode == PRICE_LINE_SHOW_MARKER ? nullptr : &line) << mode;
    EXPECT_EQ(line.HitTest(offLine), nullptr) << mode;
    EXPECT_EQ(line.HitTest(onMarker), &line) << mode;
    // Copy mode: a second draw changes nothing.
    const std::string once = Pixels();
    line.Draw(&picture_.dc());
    EXPECT_EQ(Pixels(), once) << "mode " << mode;
  }
}

TEST_F(PriceLineDrawTest, TheRecordIsKeptWholeAndTheTipTextIsTheMarkerModes) {
  CPriceLine line;
  PriceLineInfo info = Record(4, 105.5, PRICE_LINE_SHOW_MARKER, PRICE_LINE_MARKER_CIRCLE);
  info.secondText = "kept";
  info.tipLines = "2|line 1|line 2";
  info.color = RGB(0, 128, 0);
  info.weight = 2;
  info.penStyle = PS_DASH;
  info.scaleFollow = 1;
  Place(line, info);
  EXPECT_EQ(line.GetObjectKind(), TOOL_KIND_PRICE_LINE);
  EXPECT_EQ(line.GetName(), CString("Order"));
  const PriceLineInfo& kept = line.GetInfo();
  EXPECT_EQ(kept.secondText, CString("kept"));
  EXPECT_EQ(kept.id1, 4);
  EXPECT_EQ(kept.id2, 7);
  EXPECT_EQ(kept.weight, 2);
  EXPECT_EQ(kept.penStyle, PS_DASH);
  EXPECT_EQ(kept.scaleFollow, 1);
  double price = 0;
  line.GetPrice(price);
  EXPECT_EQ(price, 105.5);
  CString text;
  int lines = 0;
  line.GetTipText(&text, &lines);
  EXPECT_EQ(text, CString("line 1\nline 2"));
  EXPECT_EQ(lines, 2);
  info.displayMode = PRICE_LINE_SHOW_LABELS;
  line.SetInfo(info);
  line.GetTipText(&text, &lines);
  EXPECT_TRUE(text.IsEmpty()) << "only the marker mode has tip text";
  const PriceLineInfo fresh;
  EXPECT_EQ(fresh.color, 255);
  EXPECT_EQ(fresh.price, 0);
  EXPECT_EQ(fresh.displayMode + fresh.markerKind + fresh.weight + fresh.id1 + fresh.id2, 0);
}

TEST_F(PriceLineDrawTest, TipLinesGiveTheWindowItsSize) {
  CPriceLineTipWnd tip;
  tip.SetLines("0");
  EXPECT_EQ(tip.GetLines().GetSize(), 0);
  EXPECT_EQ(tip.CalcRect(10, 50), CRect(10, 48, 29, 57)) << "the minimum, 19 x 9";
  tip.SetLines("2|line 1|a longer line 2|ignored");
  ASSERT_EQ(tip.GetLines().GetSize(), 2);
  EXPECT_EQ(tip.GetLines()[1], CString("a longer line 2"));
  const CRect two = tip.CalcRect(10, 50);
  EXPECT_GT(two.Width(), 19);
  EXPECT_GT(two.Height(), 9 + 10);
  EXPECT_EQ(two.top, 50 - (two.Height() - 9 + 4) / 2) << "centred on the anchor";
}

// ---- On a loaded chart, as the container drives it ----------------------------------------

// The order screen's stand-in: takes the chart-order window's request 1040.
class OrderScreen : public CWnd {
 public:
  std::vector<PriceLineInfo> offered;
  std::vector<int> codes;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != WM_TIV_MAINFRAME_REQUEST) return CWnd::WindowProc(message, wParam, lParam);
    auto* request = reinterpret_cast<MAINFRAME_REQUEST*>(lParam);
    codes.push_back(request->nRequestCode);
    auto* record = static_cast<PriceLineInfo*>(request->pData);
    offered.push_back(*record);
    delete record;
    delete request;
    return 0;
  }
};

class PriceLineChartTest : public charttests::ChartTest {
 protected:
  void SetUp() override {
    ChartTest::SetUp();
    home_ = fs::current_path();
    folder_ = fs::temp_directory_path() / ("pricelines_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    fs::current_path(folder_);
    CSystemChart::SetGetMainFrame(parent_.GetSafeHwnd());
    host_.extActionWidth = 40;
    host_.CopyPriceLinesAs<PriceLineInfo>();
    host_.seePriceLine = [this](unsigned int, const void* p) { seen_.push_back(*static_cast<const PriceLineInfo*>(p)); };
    chart_.SetDLLUsageType(legacykit::TIV_AFX_DATA::GetData().nLibraryUsage);
    chart_.SetAxisMode(0);
    ASSERT_TRUE(chart_.Create(parent_.GetSafeHwnd(), &host_, CRect(0, 0, 1000, 700), CHARTMODE_REALTIME, 0));
    chart_.SetModuleState(nullptr);
    ASSERT_EQ(chart_.SetCodeInfo("cu2701", 0, 0), 1);
    host_.Deliver();
    canvas_ = chart_.GetSyntheticChart()->GetChartView()->GetActiveCanvas();
    ASSERT_NE(canvas_, nullptr);
    ASSERT_NE(canvas_->GetMainStock(), nullptr);
    price_ = canvas_->GetMainStock()->GetPriceChart();
    ASSERT_NE(price_, nullptr);
    pane_ = price_->GetSubCanvas()->GetChartRect();
    screen_.CreateEx(0, AfxRegisterWndClass(0), "order screen", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr);
    host_.orderWindow = screen_.GetSafeHwnd();
    platform::test::PumpMessages();
  }
  void TearDown() override {
    screen_.DestroyWindow();
    ChartTest::TearDown();
    platform::test::PumpMessages();
    fs::current_path(home_);
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  // The price at a share of the pane's height, on the instrument's tick.
  double PriceAt(double dShare) {
    CPriceLine probe(price_);
    probe.SetSubCanvas(price_->GetSubCanvas());
    return probe.RoundToTick(price_->GetValueAtY(pane_.top + static_cast<int>(pane_.Height() * dShare)));
  }
  CPriceLine* Line(int nId) { return canvas_->FindPriceLine(nId, 7, nullptr); }
  void Set(const PriceLineInfo& info) {
    ASSERT_EQ(chart_.SetPriceLine(1, 0, nullptr, const_cast<PriceLineInfo*>(&info)), 1);
    platform::test::PumpMessages();
  }
  void Drag(CPoint from, CPoint to) {
    canvas_->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    canvas_->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(from.x, (from.y + to.y) / 2));
    canvas_->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
    canvas_->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
    platform::test::PumpMessages();
  }
  CRect TipRect(CPriceLine* pLine) {
    CRect rect;
    pLine->GetTipWnd()->GetWindowRect(&rect);
    canvas_->ScreenToClient(&rect);
    return rect;
  }

  fs::path home_, folder_;
  CSystemChart chart_;
  CCanvas* canvas_ = nullptr;
  CChartObject* price_ = nullptr;
  CRect pane_;
  OrderScreen screen_;
  std::vector<PriceLineInfo> seen_;
};

TEST_F(PriceLineChartTest, TheContainerSetsChangesFindsAndRemovesItsLines) {
  const double price = PriceAt(0.5);
  Set(Record(1, price, PRICE_LINE_SHOW_LABELS, PRICE_LINE_MARKER_TRIANGLE_BOX));
  CPriceLine* line = Line(1);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(canvas_->GetMainStock()->GetPriceLineCount(), 1);
  EXPECT_EQ(line->GetSubCanvas(), price_->GetSubCanvas());
  EXPECT_EQ(line->GetLineRect().right, pane_.right + 40) << "the container's width widens the line";
  EXPECT_EQ(line->GetMarkerRect().right, pane_.right + 41) << "the marker sits at the widened edge";
  EXPECT_EQ(line->GetLabelsVisible(), 1);

  PriceLineInfo changed = Record(1, PriceAt(0.3), PRICE_LINE_SHOW_LABELS, PRICE_LINE_MARKER_CIRCLE, "Moved");
  Set(changed);
  EXPECT_EQ(Line(1), line) << "the same ids change the line";
  EXPECT_EQ(line->GetInfo().price, changed.price);
  auto* found = static_cast<PriceLineInfo*>(chart_.GetPriceLine(0, "Moved"));
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->price, changed.price);
  EXPECT_EQ(chart_.GetPriceLine((7LL << 32) | 1, ""), found) << "by the ids in the halves";
  EXPECT_EQ(chart_.GetPriceLine(0, "nobody"), nullptr);

  Set(Record(2, PriceAt(0.6), PRICE_LINE_SHOW_MARKER, PRICE_LINE_MARKER_CIRCLE));
  EXPECT_EQ(chart_.SetPriceLine(2, 0, nullptr, &changed), 1);
  EXPECT_EQ(Line(1), nullptr);
  EXPECT_NE(Line(2), nullptr);
  EXPECT_EQ(chart_.SetPriceLine(2, 0, nullptr, &changed), 0) << "gone already";
  EXPECT_EQ(chart_.SetPriceLine(3, 0, nullptr, nullptr), 1);
  EXPECT_EQ(Line(2), nullptr);
  EXPECT_EQ(canvas_->GetMainStock()->GetPriceLineCount(), 0);
  EXPECT_EQ(chart_.SetPriceLine(1, 0, nullptr, nullptr), 0) << "no record";

  EXPECT_EQ(chart_.SetPriceLine(4, 1, nullptr, nullptr), 1);
  EXPECT_EQ(canvas_->GetPricePickMode(), 1) << "kind 4 is the price-line mode";
  EXPECT_EQ(chart_.SetPriceLine(4, 0, nullptr, nullptr), 1);
  EXPECT_EQ(canvas_->GetPricePickMode(), 0);
}

TEST_F(PriceLineChartTest, DropsAreOfferedRoundedAndTheChartOrderWindowRefusesThem) {
  const double price = PriceAt(0.5);
  Set(Record(1, price, PRICE_LINE_SHOW_LABELS, PRICE_LINE_MARKER_TRIANGLE_BOX));
  CPriceLine* line = Line(1);
  ASSERT_NE(line, nullptr);
  const int y = line->GetLineY();
  const CPoint grab(pane_.right - 15, y + 1);  // right of the last bar: only price lines answer there

  // The plain chart window takes the new price.
  Drag(grab, CPoint(grab.x, y - 40));
  ASSERT_EQ(host_.priceLineActions, std::vector<unsigned>{PRICE_LINE_DROPPED});
  const double dropped = seen_.back().price;
  EXPECT_EQ(dropped, line->RoundToTick(price_->GetValueAtY(y - 41))) << "the grab kept its offset of 1";
  EXPECT_GT(dropped, price);
  EXPECT_EQ(line->GetInfo().price, dropped);
  EXPECT_EQ(seen_.back().id1, 1);
  EXPECT_EQ(seen_.back().name, CString("Order"));

  // The chart-order window refuses: the line returns, the record comes as request 1040.
  host_.priceLineWindow = charttest::TestChartHost::kChartOrderWindow;
  const int y2 = line->GetLineY();
  Drag(CPoint(grab.x, y2), CPoint(grab.x, y2 + 60));
  EXPECT_EQ(line->GetInfo().price, dropped) << "refused";
  EXPECT_EQ(host_.priceLineActions.size(), 2u);
  platform::test::PumpMessages();
  ASSERT_EQ(screen_.codes, std::vector<int>{1040});
  EXPECT_EQ(screen_.offered[0].price, seen_.back().price);
  EXPECT_LT(screen_.offered[0].price, dropped);
  EXPECT_EQ(screen_.offered[0].id2, 7);

  // A double click on the marker offers the stored price; elsewhere it is the properties
  // command, offered too.
  canvas_->SetSelectObject(line);
  const CPoint marker = line->GetMarkerRect().CenterPoint();
  ASSERT_EQ(canvas_->FindObjectAtPoint(marker.x - 2, marker.y, 1), line);
  canvas_->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(marker.x - 2, marker.y));
  platform::test::PumpMessages();
  ASSERT_EQ(host_.priceLineActions.back(), PRICE_LINE_MARKER_DOUBLE_CLICK);
  EXPECT_EQ(seen_.back().price, dropped);
  canvas_->SetSelectObject(line);
  canvas_->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(grab.x, line->GetLineY()));
  platform::test::PumpMessages();
  EXPECT_EQ(host_.priceLineActions.back(), PRICE_LINE_PROPERTIES);
  EXPECT_EQ(screen_.codes.size(), 1u) << "only drops are posted";
}

// Dragged below the pane's values, a line with scale follow widens the range and is offered a
// lower price than where the line stops without it.
TEST_F(PriceLineChartTest, ScaleFollowWidensTheRangeWhileTheLineIsDraggedPastIt) {
  CRect client;
  canvas_->GetClientRect(&client);
  const int below = (pane_.bottom + client.bottom) / 2;
  ASSERT_GT(below, pane_.bottom + 2) << "room below the pane's values";
  double stopped = 0;
  for (int follow = 0; follow < 2; ++follow) {
    SCOPED_TRACE(follow);
    double low = 0, high = 0;
    price_->GetViewRange(&low, &high);
    PriceLineInfo info = Record(1, PriceAt(0.8), PRICE_LINE_SHOW_LABELS, PRICE_LINE_MARKER_NONE);
    info.scaleFollow = follow;
    Set(info);
    CPriceLine* line = Line(1);
    ASSERT_NE(line, nullptr);
    const CPoint grab(pane_.right - 15, line->GetLineY());
    const size_t offers = seen_.size();
    canvas_->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(grab.x, grab.y));
    canvas_->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(grab.x, pane_.bottom - 5));
    canvas_->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(grab.x, below));
    double dragLow = 0, dragHigh = 0;
    price_->GetViewRange(&dragLow, &dragHigh);
    canvas_->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(grab.x, below));
    platform::test::PumpMessages();
    ASSERT_EQ(seen_.size(), offers + 1) << "the drop was offered";
    if (follow) {
      EXPECT_LT(dragLow, low) << "the range took the dragged value in";
      EXPECT_LT(seen_.back().price, stopped) << "past where the line stops without it";
    } else {
      EXPECT_EQ(dragLow, low);
      stopped = seen_.back().price;
    }
    ASSERT_EQ(chart_.SetPriceLine(3, 0, nullptr, nullptr), 1);
    platform::test::PumpMessages();
  }
}

TEST_F(PriceLineChartTest, TheTipWindowFollowsItsLineUnlessMovedAndClosesThroughTheContainer) {
  PriceLineInfo info = Record(1, PriceAt(0.5), PRICE_LINE_SHOW_TIP, PRICE_LINE_MARKER_DOUBLE_TRIANGLE);
  info.tipLines = "2|line 1|line 2";
  Set(info);
  CPriceLine* line = Line(1);
  ASSERT_NE(line, nullptr);
  ASSERT_NE(line->GetTipWnd(), nullptr);
  CPriceLineTipWnd* tip = line->GetTipWnd();
  EXPECT_EQ(tip->GetLines().GetSize(), 2);
  EXPECT_TRUE(tip->IsWindowVisible());
  const CRect R = line->GetLineRect();
  CRect rect = TipRect(line);
  EXPECT_EQ(rect.left, R.left);
  EXPECT_GE(rect.top, R.top);
  EXPECT_LT(rect.bottom, R.bottom);

  // Following the line as the container moves it.
  const int before = line->GetLineY();
  info.price = PriceAt(0.3);
  Set(info);
  const int dy = line->GetLineY() - before;
  EXPECT_EQ(TipRect(line).top, rect.top + dy);

  // Near the pane's top it is clamped inside; scrolled out it hides, back it shows.
  info.price = price_->GetValueAtY(R.top + 2);
  Set(info);
  EXPECT_EQ(TipRect(line).top, R.top + 1);
  info.price = price_->GetValueAtY(R.top) + 100 * (price_->GetValueAtY(R.top) - price_->GetValueAtY(R.bottom));
  Set(info);
  EXPECT_FALSE(tip->IsWindowVisible()) << "the price is out of the pane";
  info.price = PriceAt(0.5);
  Set(info);
  EXPECT_TRUE(tip->IsWindowVisible()) << "back in the pane";

  // Dragged by its face (the caption), not by its close box.
  rect = TipRect(line);
  CRect close = tip->GetCloseRect();
  ASSERT_FALSE(close.IsRectEmpty()) << "painted";
  CPoint face(3, rect.Height() - 2), box = close.CenterPoint();
  tip->ClientToScreen(&face);
  tip->ClientToScreen(&box);
  EXPECT_EQ(tip->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(face.x, face.y)), HTCAPTION);
  EXPECT_NE(tip->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(box.x, box.y)), HTCAPTION);

  // Moved by hand it keeps its value while the line moves.
  const int down = pane_.top + pane_.Height() * 3 / 4 - rect.top;
  platform::test::InjectMouseButton(platform::test::Button::Left, true, face.x, face.y);
  platform::test::InjectMouseMove(face.x + 15, face.y + down / 2);
  platform::test::InjectMouseButton(platform::test::Button::Left, false, face.x + 30, face.y + down);
  platform::test::PumpMessages();
  EXPECT_EQ(tip->IsMoving(), 0);
  const CRect placed = TipRect(line);
  EXPECT_EQ(placed.TopLeft(), rect.TopLeft() + CPoint(30, down)) << "the window went with the mouse";
  EXPECT_DOUBLE_EQ(line->GetTipValue(), price_->GetValueAtY(placed.top));
  info.price = PriceAt(0.4);
  Set(info);
  EXPECT_EQ(TipRect(line).top, price_->GetYPos(line->GetTipValue())) << "stays at its value";
  EXPECT_EQ(TipRect(line).left, placed.left);

  // The close box is the container's.
  const std::vector<unsigned> earlier = host_.priceLineActions;
  const CPoint inBox = close.CenterPoint();
  tip->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(inBox.x, inBox.y));
  tip->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(inBox.x, inBox.y));
  ASSERT_EQ(host_.priceLineActions.size(), earlier.size() + 1);
  EXPECT_EQ(host_.priceLineActions.back(), PRICE_LINE_TIP_CLOSED);
  EXPECT_EQ(seen_.back().price, info.price);

  // A container that removes the line while it is told takes the tip window with it.
  host_.seePriceLine = [this](unsigned int uKind, const void* p) {
    if (uKind == PRICE_LINE_TIP_CLOSED) chart_.SetPriceLine(2, 0, nullptr, const_cast<void*>(p));
  };
  const HWND window = tip->GetSafeHwnd();
  tip->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(inBox.x, inBox.y));
  platform::test::PumpMessages();
  EXPECT_EQ(Line(1), nullptr);
  EXPECT_FALSE(::IsWindow(window));
}

TEST_F(PriceLineChartTest, PictureOfThreeLinesOnePerDisplayMode) {
  PriceLineInfo labelled = Record(1, PriceAt(0.25), PRICE_LINE_SHOW_LABELS, PRICE_LINE_MARKER_TRIANGLE_BOX, "Buy 2");
  labelled.color = RGB(220, 0, 0);
  PriceLineInfo tipped = Record(2, PriceAt(0.5), PRICE_LINE_SHOW_TIP, PRICE_LINE_MARKER_CIRCLE, "Position");
  tipped.color = RGB(0, 90, 200);
  tipped.weight = 1;
  tipped.tipLines = "3|Long 2 @ average|Open profit 1200|Close box: tell the screen";
  PriceLineInfo marked = Record(3, PriceAt(0.75), PRICE_LINE_SHOW_MARKER, PRICE_LINE_MARKER_DOUBLE_TRIANGLE, "Stop");
  marked.color = RGB(0, 150, 0);
  marked.tipLines = "1|Stop order";
  for (const PriceLineInfo* info : {&labelled, &tipped, &marked}) Set(*info);
  ASSERT_NE(Line(2), nullptr);
  ASSERT_NE(Line(2)->GetTipWnd(), nullptr);
  parent_.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  platform::test::PumpMessages();
  const fs::path dir = fs::path(SCREENSHOT_DIR) / "tools" / "price-line";
  fs::create_directories(dir);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(parent_.GetSafeHwnd(), (dir / "three-display-modes.png").string()));
  // On the screen, on the row of each line's price: the labelled and the tipped line run across
  // the pane in their colour, the marked one shows only its marker at the right end; the label's
  // price and name stand in its colour just above it at the right and at the left.
  auto at = [&](int x, int y) {
    CPoint p(x, y);
    canvas_->ClientToScreen(&p);
    return platform::test::ReadPixel(p.x, p.y);
  };
  const CRect tip = TipRect(Line(2));
  auto share = [&](int y, int left, int right, COLORREF colour) {
    int n = 0, seen = 0;
    for (int x = left; x < right; ++x)
      if (!tip.PtInRect(CPoint(x, y))) ++seen, n += at(x, y) == colour;
    return static_cast<double>(n) / std::max(seen, 1);
  };
  auto inked = [&](int top, int bottom, int left, int right, COLORREF colour) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) n += at(x, y) == colour;
    return n;
  };
  for (const PriceLineInfo* info : {&labelled, &tipped, &marked}) {
    SCOPED_TRACE(info->name.GetString());
    CPriceLine* line = Line(info->id1);
    ASSERT_NE(line, nullptr);
    const int y = price_->GetYPos(info->price);
    EXPECT_EQ(line->GetLineY(), y);
    const CRect rect = line->GetLineRect();
    const auto colour = static_cast<COLORREF>(info->color);
    // The middle of the row, clear of the labels and the tip window at its ends.
    const double across = share(y, rect.left + 120, rect.right - 120, colour);
    if (info == &marked)
      EXPECT_EQ(across, 0.0) << "a marker-only line draws no line";
    else
      EXPECT_GT(across, 0.95) << "the line across the pane at its price";
    EXPECT_GT(inked(y - 5, y + 6, rect.right - 12, rect.right + 1, colour), 10) << "its marker at the right end";
  }
  const int y = price_->GetYPos(labelled.price);
  const CRect rect = Line(1)->GetLineRect();
  const auto red = static_cast<COLORREF>(labelled.color);
  EXPECT_GT(inked(y - 16, y, rect.right - 80, rect.right - 10, red), 6) << "the price over the right end";
  EXPECT_GT(inked(y - 16, y, rect.left, rect.left + 60, red), 6) << "the name over the left end";
  const int tipY = price_->GetYPos(tipped.price);
  EXPECT_EQ(inked(tipY - 16, tipY - 2, rect.right - 80, rect.right - 12, static_cast<COLORREF>(tipped.color)), 0)
      << "no price label";
  EXPECT_TRUE(Line(2)->GetTipWnd()->IsWindowVisible()) << "the tip mode's window";
}

}  // namespace
