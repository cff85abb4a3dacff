// The portfolio report's graph page and its three graphs on hand-made entries: the palette
// and the seeded colours, the check boxes' grid, the drawdown series and value ranges, the
// strategies placed on the portfolio's periods, the lists switching graphs, the check boxes'
// click and double click, and pictures of the three graphs.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "portfolio_fixture.h"
#include "stratlab/graphs/systemportfoliographs.h"
#include "stratlab/reports/systemportfoliographview.h"

namespace portfolio_graphs_test {
namespace {

using namespace portfolio_fixture;

// The C runtime's rand after srand(seed), written out here so that the page's own generator
// is checked against it.
struct CRand {
  uint32_t state;
  // The multiplication wraps at 32 bits, which is part of the generator, so the state must stay
  // unsigned. Each number is bits 16 to 30 of the new state, from 0 to 32767.
  int operator()() {
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFF);
  }
};

// Builds a portfolio window from short lists of equities and works the graph page through its real
// controls. Expected series are small enough to add up by hand, and the graph objects are read
// directly rather than through pixels.
class PortfolioGraphsTest : public PortfolioFolderTest {
 protected:
  // Entries with the given result points, named a, b, c, ...
  AnsweredPortfolio* With(const std::vector<std::vector<Point>>& entries) {
    // Fatal assertions cannot be used in a function that returns a value, so failure comes back as
    // null and each caller asserts on it.
    AnsweredPortfolio* window = OpenAnswered();
    if (window == nullptr) return nullptr;
    CPtrArray list;
    char name[2] = {'a', 0};
    for (const auto& points : entries) {
      SavedReport* entry = MakeEntry(points);
      entry->BasicData.ItemName = name;
      entry->BasicData.SystemName = CString("S") + name;
      ++name[0];
      list.Add(entry);
    }
    // The list is local and dies with this function, so the window must have taken the entries
    // over by the time it returns. The entries themselves are on the heap and are not deleted
    // here.
    window->SetReportList(&list);
    window->Recalculate();
    // The page is opened after the recalculation, so there are results to draw, and the pump lets
    // it finish its layout before a test measures it.
    window->GetTab().SetActiveView(CSystemPortfolioReportWnd::kPageGraph);
    platform::test::PumpMessages();
    return window;
  }
  static CSystemPortfolioGraphView* View(CSystemPortfolioReportWnd* window) {
    return static_cast<CSystemPortfolioGraphView*>(window->GetPage(CSystemPortfolioReportWnd::kPageGraph));
  }
  // SetCurSel sends no notification, so the CBN_SELCHANGE that a user's choice would cause is sent
  // by hand. Without it the view would not learn of the new item.
  static void Choose(CSystemPortfolioGraphView* view, CXTFlatComboBox& list, UINT id, int item) {
    list.SetCurSel(item);
    view->SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list.GetSafeHwnd()));
  }
  static void Capture(CWnd* window, const char* lpszName) {
    // A fixed size gives pictures that can be compared from run to run.
    window->SetWindowPos(nullptr, 0, 0, 760, 560, SWP_NOMOVE | SWP_NOZORDER);
    window->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    platform::test::PumpMessages();
    const fs::path dir = fs::path(SCREENSHOT_DIR) / "reports" / "portfolio";
    fs::create_directories(dir);
    EXPECT_TRUE(platform::test::CaptureWindowToPng(window->GetSafeHwnd(), (dir / lpszName).string()));
  }
  static std::vector<double> Ys(const CTiv2DGraph::PointValue* points, int n) {
    std::vector<double> ys;
    for (int i = 0; i < n; ++i) ys.push_back(points[i].y);
    return ys;
  }
  static std::vector<double> Xs(const CTiv2DGraph::PointValue* points, int n) {
    std::vector<double> xs;
    for (int i = 0; i < n; ++i) xs.push_back(points[i].x);
    return xs;
  }
  // A month of daily points with these equities from 2026-01-05 on (weekdays only).
  static std::vector<Point> Days(const std::vector<double>& equities, int firstDay = 5) {
    // The day simply counts up by one for each equity: Days({1, 2, 3}, 7) gives the 7th, 8th and
    // 9th of January 2026. Keep the last day within 31. Equities are running totals, not the
    // result of the day.
    std::vector<Point> points;
    int day = firstDay;
    for (double equity : equities) {
      points.push_back({20260100 + day, 1500, equity});
      ++day;
    }
    return points;
  }
};

// The first eleven strategies have fixed colours and the twelfth comes from a generator with a
// fixed seed, so a strategy keeps its colour from one recalculation to the next. The test works
// out the twelfth with CRand instead of asking the page's own generator.
TEST_F(PortfolioGraphsTest, TwelveStrategiesTakeThePaletteThenTheSeededGenerator) {
  std::vector<std::vector<Point>> entries;
  for (int i = 0; i < 12; ++i) entries.push_back(Days({10.0 * i, 20.0 * i}));
  AnsweredPortfolio* window = With(entries);
  ASSERT_NE(window, nullptr);
  CSystemPortfolioGraphView* view = View(window);
  ASSERT_EQ(view->GetCheckBoxCount(), 12);
  for (int i = 0; i < 11; ++i) EXPECT_EQ(view->GetStrategyColor(i), CSystemPortfolioGraphView::kPalette[i]) << i;
  CRand rand{480};
  // The declarators are evaluated from left to right, so r1 is the first number drawn. Swapping
  // them would swap the colour's parts. The remainder by 255 leaves 0 to 254.
  const int r1 = rand() % 255, r2 = rand() % 255, r3 = rand() % 255;
  // r1 lands in the third byte, which is blue in a COLORREF, r2 in green and r3 in red.
  const COLORREF twelfth = static_cast<COLORREF>(r1 * 65536 + r2 * 256 + r3);
  EXPECT_EQ(view->GetStrategyColor(11), twelfth);
  // An index past the last strategy, or a negative one, gives 0 instead of reading outside the
  // colours.
  EXPECT_EQ(view->GetStrategyColor(12), 0u);
  EXPECT_EQ(view->GetStrategyColor(-1), 0u);
  // The same on the next recalculation, and every box ticked in its colour with its tool tip.
  window->Recalculate();
  // Holds because the generator starts over from its seed. If it ran on, the second pass would
  // give other numbers.
  EXPECT_EQ(view->GetStrategyColor(11), twelfth);
  for (int i = 0; i < 12; ++i) {
    EXPECT_TRUE(view->IsStrategyChecked(i));
    ASSERT_NE(view->GetCheckBox(i), nullptr);
    EXPECT_EQ(view->GetCheckBox(i)->GetCheck(), 1);
    EXPECT_EQ(view->GetCheckBox(i)->GetDlgCtrlID(), 10010 + i);
  }
  EXPECT_FALSE(view->IsStrategyChecked(12));
  EXPECT_EQ(view->GetToolTips().GetToolCount(), 12);
  // "None" is item 0, so strategy i stands at item i + 1 and twelve strategies make thirteen
  // items.
  EXPECT_EQ(view->GetStrategyList().GetCount(), 13);
  CString text;
  view->GetStrategyList().GetLBText(1, text);
  EXPECT_EQ(std::string(text), "[a] Sa");
  view->GetStrategyList().GetLBText(0, text);
  EXPECT_EQ(std::string(text), "None");
}

// First checks the grid's arithmetic alone with round numbers, then repeats it with the real
// client width and compares every box, the frame and the graph above them.
TEST_F(PortfolioGraphsTest, TheCheckBoxesStandInColumnsUnderTheGraph) {
  int columns = 0, rows = 0;
  CSystemPortfolioGraphView::CheckBoxGrid(300, 80, 7, columns, rows);
  EXPECT_EQ(columns, 3);  // 10 + 3 x 80 = 250 <= 300 < 330
  EXPECT_EQ(rows, 3);     // 48 pixels from 58 above the bottom
  // Not even one column fits, as 10 + 80 = 90 is more than 50, but the count does not fall below
  // one. The rows would otherwise have nothing to divide by.
  CSystemPortfolioGraphView::CheckBoxGrid(50, 80, 7, columns, rows);
  EXPECT_EQ(columns, 1);
  // There is room for 37 columns, but no more are made than there are boxes.
  CSystemPortfolioGraphView::CheckBoxGrid(3000, 80, 7, columns, rows);
  EXPECT_EQ(columns, 7);
  EXPECT_EQ(rows, 1);

  std::vector<std::vector<Point>> entries(7, Days({0, 100, 50}));
  AnsweredPortfolio* window = With(entries);
  ASSERT_NE(window, nullptr);
  CSystemPortfolioGraphView* view = View(window);
  CRect client;
  view->GetClientRect(&client);
  const int width = view->GetCheckBoxWidth();
  CSystemPortfolioGraphView::CheckBoxGrid(client.Width(), width, 7, columns, rows);
  // d is the grid's top, 10 pixels kept free below the last row, and e its left edge, which
  // centres the grid. Three columns of 80 in a width of 300 start at 150 - 120 = 30. Both halves
  // are whole-number divisions, so rewriting the expression can move the result by a pixel.
  const int d = client.bottom - rows * 16 - 10, e = client.Width() / 2 - columns * width / 2;
  for (int k = 0; k < 7; ++k) {
    CRect box;
    view->GetCheckBox(k)->GetWindowRect(&box);
    // GetWindowRect gives screen coordinates, while the expected rectangles are in the view's own.
    view->ScreenToClient(&box);
    // The boxes fill row by row. With three columns, box 4 stands in column 4 % 3 = 1 and row 4 /
    // 3 = 1.
    EXPECT_EQ(box, CRect(e + (k % columns) * width, d + (k / columns) * 16, e + (k % columns + 1) * width,
                         d + (k / columns + 1) * 16))
        << k;
    EXPECT_TRUE(view->GetCheckBox(k)->IsWindowVisible());
  }
  // Three pixels round the grid on each side. The grid ends 10 above the bottom, so the frame ends
  // 7 above it.
  EXPECT_EQ(view->GetCheckBoxFrame(), CRect(e - 3, d - 3, e + columns * width + 3, client.bottom - 7));
  CRect graph;
  view->GetGraph()->GetWindowRect(&graph);
  view->ScreenToClient(&graph);
  // The graph starts 30 pixels down and ends 8 above the grid, which leaves 5 between it and the
  // frame.
  EXPECT_EQ(graph, CRect(0, 30, client.Width(), d - 8));
}

TEST_F(PortfolioGraphsTest, DrawdownsFromTheRunningPeakAndTheirRanges) {
  // The peak starts at zero, not at the first equity, so an opening loss of 500 is already a
  // drawdown of -500. Then 200 is a new peak and gives 0, and -100 lies 300 below it.
  EXPECT_EQ(CSystemPortfolioGraph::DrawDowns({-500, 200, -100}), (std::vector<double>{-500, 0, -300}));
  EXPECT_EQ(CSystemPortfolioGraph::DrawDowns({100, 50, 300, 250}), (std::vector<double>{0, -50, 0, -50}));
  EXPECT_TRUE(CSystemPortfolioGraph::DrawDowns({}).empty());

  // A portfolio that only rises: no drawdown, the range -1 to 1.
  AnsweredPortfolio* window = With({Days({100, 200, 300})});
  ASSERT_NE(window, nullptr);
  CSystemPortfolioGraphView* view = View(window);
  Choose(view, view->GetKindList(), CSystemPortfolioGraphView::kKindId, 2);
  auto* drawdown = dynamic_cast<CSystemPortfolioFundDrawDownGraph*>(view->GetGraph());
  // The cast also proves that the choice made the right kind of graph. It is null for another
  // class.
  ASSERT_NE(drawdown, nullptr);
  EXPECT_EQ(Ys(drawdown->GetValues(), drawdown->GetPointCount()), (std::vector<double>{0, 0, 0}));
  // With every value zero the range would have no height to scale by, so it is opened to one on
  // each side.
  EXPECT_EQ(drawdown->GetValueLow(), -1);
  EXPECT_EQ(drawdown->GetValueHigh(), 1);
}

// Both graphs keep some room on the far side of zero, a tenth of the largest value. Drawdowns down
// to -500 get a high of 50, and bars up to 200 get a low of -20.
TEST_F(PortfolioGraphsTest, TheLossThenGainThenFallPortfolioAndItsProfitBars) {
  AnsweredPortfolio* window = With({Days({-500, 200, -100})});
  ASSERT_NE(window, nullptr);
  CSystemPortfolioGraphView* view = View(window);
  Choose(view, view->GetKindList(), CSystemPortfolioGraphView::kKindId, 2);
  auto* drawdown = dynamic_cast<CSystemPortfolioFundDrawDownGraph*>(view->GetGraph());
  ASSERT_NE(drawdown, nullptr);
  EXPECT_EQ(Ys(drawdown->GetValues(), drawdown->GetPointCount()), (std::vector<double>{-500, 0, -300}));
  EXPECT_EQ(drawdown->GetValueLow(), -500);
  EXPECT_EQ(drawdown->GetValueHigh(), 50);

  // Every period profitable: the bars' low is a tenth of the high below zero.
  AnsweredPortfolio* rising = With({Days({100, 300, 400})});
  ASSERT_NE(rising, nullptr);
  CSystemPortfolioGraphView* risingView = View(rising);
  Choose(risingView, risingView->GetKindList(), CSystemPortfolioGraphView::kKindId, 1);
  auto* bars = dynamic_cast<CSystemPortfolioProfitLossGraph*>(risingView->GetGraph());
  ASSERT_NE(bars, nullptr);
  // The bars are differences of the running totals 100, 300 and 400, the first one counted from
  // zero.
  EXPECT_EQ(Ys(bars->GetValues(), bars->GetPointCount()), (std::vector<double>{100, 200, 100}));
  EXPECT_EQ(bars->GetValueHigh(), 200);
  EXPECT_EQ(bars->GetValueLow(), -20);
}

// A strategy's points take their x from the portfolio's list of periods, found by date, not from
// their own position. This is what lets a strategy that starts later stand under the right day.
TEST_F(PortfolioGraphsTest, AStrategysPeriodsLandOnThePortfoliosByDate) {
  // a trades from the 5th to the 9th, b from the 7th to the 9th.
  AnsweredPortfolio* window = With({Days({10, 20, 30, 40, 50}), Days({1, 2, 3}, 7)});
  ASSERT_NE(window, nullptr);
  CSystemPortfolioGraphView* view = View(window);
  auto* accum = dynamic_cast<CSystemPortfolioAccumProfitGraph*>(view->GetGraph());
  ASSERT_NE(accum, nullptr);
  EXPECT_EQ(typeid(*view->GetGraph()), typeid(CSystemPortfolioAccumProfitGraph));
  EXPECT_EQ(accum->GetXAxisKind(), 5);
  ASSERT_EQ(accum->GetStrategyCount(), 2);
  // The portfolio's days 5 to 9 have the indexes 0 to 4, so b's first point, on the 7th, gets x =
  // 2.
  EXPECT_EQ(Xs(accum->GetStrategyPoints(1), accum->GetStrategyPointCount(1)), (std::vector<double>{2, 3, 4}));
  EXPECT_EQ(Ys(accum->GetStrategyPoints(1), accum->GetStrategyPointCount(1)), (std::vector<double>{1, 2, 3}));
  // b adds nothing before it starts: 10 and 20 stay as they are, then 30 + 1, 40 + 2 and 50 + 3.
  EXPECT_EQ(Ys(accum->GetValues(), accum->GetPointCount()), (std::vector<double>{10, 20, 31, 42, 53}));
  EXPECT_EQ(accum->GetStrategyDecimals(), (std::vector<int>{0, 0}));

  // The point text: the date, the total in red, each ticked strategy with a point there.
  auto texts = accum->PointInfoTexts(3);
  // Index 3 is the 8th: the date, the total, a's 40 and b's 2. Fatal, because the texts are
  // indexed below.
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[1].colour, RGB(223, 2, 2));
  EXPECT_EQ(std::string(texts[2].text), "40");
  EXPECT_EQ(texts[2].colour, view->GetStrategyColor(0));
  EXPECT_EQ(std::string(texts[3].text), "2");
  EXPECT_EQ(accum->PointInfoTexts(0).size(), 3u) << "b has no point on the 5th";

  // A click in b's box takes its line and its text away without a rebuild.
  widgetlegacy::CColorCheckBox* box = view->GetCheckBox(1);
  // A point inside the box itself. Both the press and the release are needed to make a click.
  box->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  box->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_FALSE(view->IsStrategyChecked(1));
  // The same object as before the click, so pointers into the graph held by this test stay good.
  EXPECT_EQ(view->GetGraph(), accum);
  EXPECT_EQ(accum->PointInfoTexts(3).size(), 3u);
  EXPECT_TRUE(window->shownReports.empty()) << "a click in the box opens no report";
  // A double click on a's caption opens a's report.
  view->GetCheckBox(0)->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(40, 8));
  ASSERT_EQ(window->shownReports.size(), 1u);
  EXPECT_EQ(window->shownReports[0], window->GetEntry(0));
  EXPECT_TRUE(view->IsStrategyChecked(0));

  // By week and month the x-axis kind follows.
  Choose(view, view->GetPeriodList(), CSystemPortfolioGraphView::kPeriodId, 2);
  EXPECT_EQ(view->GetPeriodKind(), 2);
  ASSERT_NE(view->GetGraph(), nullptr);
  EXPECT_EQ(view->GetGraph()->GetXAxisKind(), 7);
  // The 5th to the 9th lie in one week and one month, so the five days join into one point.
  EXPECT_EQ(view->GetGraph()->GetPointCount(), 1);
}

// Accumulated profit compares the strategies by check boxes, while the other two graphs show one
// strategy chosen from a list. The page therefore shows either the boxes or the list, and the
// texts of the period list change with the kind of graph.
TEST_F(PortfolioGraphsTest, TheListsSwitchGraphsStrategyListAndCheckBoxes) {
  AnsweredPortfolio* window = With({Days({10, -20, 30, 40}), Days({5, 15, -5, 25})});
  ASSERT_NE(window, nullptr);
  CSystemPortfolioGraphView* view = View(window);
  EXPECT_FALSE(window->GetSaveButton().IsWindowEnabled()) << "no export from the graph page";
  CString text;
  view->GetPeriodList().GetLBText(0, text);
  EXPECT_EQ(std::string(text), "每日 累积盈亏");
  EXPECT_FALSE(view->GetStrategyList().IsWindowVisible());

  Choose(view, view->GetKindList(), CSystemPortfolioGraphView::kKindId, 2);
  EXPECT_TRUE(view->GetStrategyList().IsWindowVisible());
  for (int i = 0; i < 2; ++i) EXPECT_FALSE(view->GetCheckBox(i)->IsWindowVisible());
  view->GetPeriodList().GetLBText(1, text);
  EXPECT_EQ(std::string(text), "每周 Run-Down");
  // Item 2 is the second strategy, index 1, because "None" takes item 0.
  Choose(view, view->GetStrategyList(), CSystemPortfolioGraphView::kStrategyId, 2);
  auto* drawdown = dynamic_cast<CSystemPortfolioGraph*>(view->GetGraph());
  ASSERT_NE(drawdown, nullptr);
  EXPECT_EQ(drawdown->GetStrategyIndex(), 1);
  Capture(window, "graph_drawdown.png");

  Choose(view, view->GetKindList(), CSystemPortfolioGraphView::kKindId, 0);
  EXPECT_FALSE(view->GetStrategyList().IsWindowVisible());
  for (int i = 0; i < 2; ++i) EXPECT_TRUE(view->GetCheckBox(i)->IsWindowVisible());
  Capture(window, "graph_accumulated.png");

  // Back to a strategy graph: the earlier choice is applied to the new graph.
  Choose(view, view->GetKindList(), CSystemPortfolioGraphView::kKindId, 1);
  auto* bars = dynamic_cast<CSystemPortfolioProfitLossGraph*>(view->GetGraph());
  ASSERT_NE(bars, nullptr);
  // The graph is a new object, so the choice has to be kept by the view and handed over. The
  // accumulated graph in between did not clear it.
  EXPECT_EQ(bars->GetStrategyIndex(), 1);
  EXPECT_EQ(view->GetStrategyChoice(), 2);
  Capture(window, "graph_profit_loss.png");

  // A recalculation forgets the choice.
  window->Recalculate();
  // After a recalculation the old item could stand for another strategy, so the choice returns to
  // "None", which the graph sees as index -1.
  EXPECT_EQ(view->GetStrategyChoice(), 0);
  EXPECT_EQ(static_cast<CSystemPortfolioGraph*>(view->GetGraph())->GetStrategyIndex(), -1);

  // Leaving the graph page gives the save button back.
  window->GetTab().SetActiveView(CSystemPortfolioReportWnd::kPageReport);
  platform::test::PumpMessages();
  // The button was disabled while the graph page was in front, so it has to be enabled again on
  // the way out.
  EXPECT_TRUE(window->GetSaveButton().IsWindowEnabled());
}

// Drawing starts from a strategy's point on the first visible index, or one point earlier where
// there is one, so that the line or bars run in from the edge. If the strategy has no point on
// exactly that index, the answer is -1 and it is left out.
TEST_F(PortfolioGraphsTest, AStrategyLeftOfTheVisibleRangeWithoutItsFirstIndexIsNotDrawn) {
  // The portfolio's days 5..12; b has the 5th and the 12th only.
  AnsweredPortfolio* window = With({Days({1, 2, 3, 4, 5, 6, 7, 8}), {{20260105, 1500, 1}, {20260112, 1500, 2}}});
  ASSERT_NE(window, nullptr);
  CSystemPortfolioGraphView* view = View(window);
  Choose(view, view->GetKindList(), CSystemPortfolioGraphView::kKindId, 1);
  Choose(view, view->GetStrategyList(), CSystemPortfolioGraphView::kStrategyId, 2);
  auto* bars = dynamic_cast<CSystemPortfolioProfitLossGraph*>(view->GetGraph());
  ASSERT_NE(bars, nullptr);
  // By date the 5th is the portfolio's index 0 and the 12th its index 7. There is nothing of b
  // between them.
  EXPECT_EQ(Xs(bars->GetStrategyPoints(1), 2), (std::vector<double>{0, 7}));
  EXPECT_EQ(bars->FindStrategyStart(1), 0) << "the first visible index 0 is b's first point";
  EXPECT_EQ(bars->FindStrategyStart(0), 0);
  // There is no strategy 5, and the answer is the same -1 as for one that is not to be drawn.
  EXPECT_EQ(bars->FindStrategyStart(5), -1);

  // Scrolled to index 3: b's points do not include it.
  struct Scroll : CSystemPortfolioProfitLossGraph {
    static void To(CTiv2DGraph* graph, int first) { static_cast<Scroll*>(graph)->m_nFirst = first; }
  };
  Scroll::To(bars, 3);
  // b has the indexes 0 and 7 and so none equal to 3, although its second point lies further
  // right.
  EXPECT_EQ(bars->FindStrategyStart(1), -1);
  EXPECT_EQ(bars->FindStrategyStart(0), 2) << "a's point on index 3 less one";
}

// No report list is set here, so the page must cope with having no graph: printing and choosing
// from a list still have to return quietly.
TEST_F(PortfolioGraphsTest, AnEmptyPortfolioHasNoGraphNoBoxesAndDisabledLists) {
  AnsweredPortfolio* window = OpenAnswered();
  ASSERT_NE(window, nullptr);
  window->GetTab().SetActiveView(CSystemPortfolioReportWnd::kPageGraph);
  platform::test::PumpMessages();
  CSystemPortfolioGraphView* view = View(window);
  EXPECT_EQ(view->GetGraph(), nullptr);
  EXPECT_EQ(view->GetCheckBoxCount(), 0);
  // The lists are enabled or disabled by the idle update, which the test sends itself instead of
  // waiting for the message loop to fall idle.
  view->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
  EXPECT_FALSE(view->GetKindList().IsWindowEnabled());
  EXPECT_FALSE(view->GetPeriodList().IsWindowEnabled());
  view->PrintPage();  // nothing to print
  // The selection notice arrives with nothing to select from, and it must not create a graph.
  Choose(view, view->GetStrategyList(), CSystemPortfolioGraphView::kStrategyId, 0);
  EXPECT_EQ(view->GetGraph(), nullptr);
}

}  // namespace
}  // namespace portfolio_graphs_test
