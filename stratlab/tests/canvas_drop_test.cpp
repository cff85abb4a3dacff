// Drag and drop on the canvas through the platform's drag manager: objects between two
// canvases of a frame and between panes of one canvas, a quote grid's symbol, and blocks
// that are not this process's.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "stratlab/canvas/canvas_view.h"
#include "stratlab/objects/system.h"
#include "dragdropblock.h"
#include "droptarget.h"
#include "loaded_canvas_fixture.h"
#include "stratlab/objects/formulachart.h"
#include "platform/afxole.h"
#include "platform/testing/display.h"
#include "platform/winglobal.h"
#include "stratlab/series/xpoint.h"
#include "stratlab/shell/shortcuttree.h"
#include "stratlab/graphs/simoptcalcthread.h"
#include "symboltable/symboltable.h"
#include "tablekit/layer.h"

namespace {

using platform::test::Button;
using platform::test::InjectMouseButton;
using platform::test::InjectMouseMove;

// A window outside the chart whose press runs the drag the test gives it.
class DropTestSource : public CWnd {
 public:
  // Runs inside the button-down handler. Drag injects the whole gesture before it pumps messages,
  // so a modal drag loop started here finds the moves and the release still to come.
  std::function<DWORD()> start;
  // 0xFFFF means that no drag has run. A refused drop gives DROPEFFECT_NONE, which is 0, so a
  // press that never arrived can't pass for a refusal.
  DWORD effect = 0xFFFF;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_LBUTTONDOWN && start) {
      effect = start();
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// A quote grid whose rows carry code records.
class DropTestQuoteGrid : public CBaseGridCtrl {
 public:
  // GetFullCode hands out pointers into this vector, so it gets its size once and is not resized.
  // A row passed to SetCode has to lie in 0 to 3.
  std::vector<CODE_TABLE> records = std::vector<CODE_TABLE>(4);
  void OnSetup() override {
    SetDefRowHeight(20);
    SetDefColWidth(80);
    SetNumberCols(1);
  }
  void SetCode(LONG row, const char* code) {
    QuickSetText(0, row, code);
    CODE_TABLE& t = records[row];
    // Each byte of the record becomes a space first. The code field is then zeroed, so the copy of
    // at most its size less one leaves a terminating zero.
    std::memset(&t, ' ', sizeof t);
    std::memset(t.szCode, 0, sizeof t.szCode);
    std::strncpy(t.szCode, code, sizeof t.szCode - 1);
  }
  // Gives null for a row outside the grid or an empty cell. Otherwise the result points into
  // records and stays the grid's own. The column argument is ignored, and code receives the cell's
  // text even when that is empty.
  CODE_TABLE* GetFullCode(int, LONG row, CString& code) override {
    if (row < 0 || row >= GetNumberRows()) return nullptr;
    code = QuickGetText(0, row);
    return code.IsEmpty() ? nullptr : &records[row];
  }
};

// Holds the loaded canvas_ and a second canvas, other_, which starts without a main series. The
// tests either press on a real window or let source_ start a chosen drag, then compare the effect,
// the panes and what the host was asked.
class CanvasDropTest : public charttests::LoadedCanvasTest {
 protected:
  void SetUp() override {
    // Registering a drop target and running a drag both need OLE on this thread, so it starts
    // before the base set-up that provides the frame.
    ASSERT_TRUE(AfxOleInit());
    LoadedCanvasTest::SetUp();
    // A fatal assertion in the base set-up leaves just that function. Without this check the next
    // line would use a frame that may not exist.
    if (HasFatalFailure()) return;
    // The command opens a second view and makes it the active one. The comparison with canvas_
    // below fails if the active view did not change.
    frame_->SendMessage(WM_COMMAND, 8076, 0);
    other_ = static_cast<charttests::StrategyTestCanvas*>(frame_->GetActiveView()->GetCanvas());
    ASSERT_NE(other_, nullptr);
    ASSERT_NE(other_, canvas_);
    canvas_->RedrawAll();
    other_->RedrawAll();
    ASSERT_TRUE(source_.CreateEx(0, AfxRegisterWndClass(0), "drag source", WS_POPUP | WS_VISIBLE, 1200, 100, 80, 80,
                                 nullptr, nullptr));
    platform::test::PumpMessages();
  }
  void TearDown() override {
    source_.DestroyWindow();
    LoadedCanvasTest::TearDown();
    platform::test::PumpMessages();
    // MFC drops its temporary window wrappers in idle processing, which a test does not reach by
    // itself. It comes last, so wrappers made by the messages just pumped go too.
    CWnd::DeleteTempMap();
  }

  static CPoint Screen(CWnd* pWnd, CPoint point) {
    pWnd->ClientToScreen(&point);
    return point;
  }
  // Press at the screen point, move to the target point, release.
  static void Drag(CPoint from, CPoint to) {
    InjectMouseButton(Button::Left, true, from.x, from.y);
    // The first step of 6 by 2 pixels passes the usual drag threshold of 4. From (1240,140) to
    // (400,300) the moves are (1246,142), (820,220), (400,300) and (401,300). The last pixel gives
    // the target one more move before the release, so the drop lands one pixel right of the given
    // point.
    InjectMouseMove(from.x + 6, from.y + 2);
    InjectMouseMove((from.x + to.x) / 2, (from.y + to.y) / 2);
    InjectMouseMove(to.x, to.y);
    InjectMouseMove(to.x + 1, to.y);
    InjectMouseButton(Button::Left, false, to.x + 1, to.y);
    platform::test::PumpMessages();
  }
  // The drag the source window starts, dropped at the canvas point; its effect.
  DWORD DragFromSource(const std::function<DWORD()>& start, CCanvas* pTarget, CPoint point) {
    // The function is set just for this gesture, so later presses on the window reach CWnd.
    // Resetting the effect keeps the result of an earlier drag from being returned.
    source_.start = start;
    source_.effect = 0xFFFF;
    Drag(Screen(&source_, CPoint(40, 40)), Screen(pTarget, point));
    source_.start = nullptr;
    return source_.effect;
  }
  // A drag of the canvas's object as the canvas starts it.
  DWORD DragObject(CCanvas* pSource, int nKind, CDrawObject* pObject, CCanvas* pTarget, CPoint point) {
    // The press lands on source_, yet the canvas builds the drag. Kind and object are thus given
    // directly, and no hit test has to find the object first.
    return DragFromSource([=] { return pSource->StartObjectDrag(0, nKind, pObject); }, pTarget, point);
  }
  static CPoint InPane(CSubCanvas* pPane) { return pPane->GetChartRect().CenterPoint(); }
  // A point where the canvas finds the object.
  static CPoint PointOn(CCanvas* canvas, CDrawObject* pObject) {
    const CRect rc = pObject->GetSubCanvas()->GetChartRect();
    // Searches from the middle of the pane to its right edge, every third column and each row in
    // it. An object lying wholly in the left half gives (-1,-1), which the caller has to check.
    for (int x = rc.CenterPoint().x; x < rc.right; x += 3)
      for (int y = rc.top; y < rc.bottom; ++y)
        if (canvas->FindObjectAtPoint(x, y, 0) == pObject) return CPoint(x, y);
    return CPoint(-1, -1);
  }
  // A formula object of the canvas's main series in the pane (a new one at the bottom for null).
  static CFormulaChart* AddFormula(CCanvas* canvas, int nKind, const char* lpszName, CSubCanvas* pPane) {
    _FORMULA_BASICINFO formula;
    formula.name = lpszName;
    // Maps the object kind to the formula kind: 152 gives 5, 155 gives 6 and others, such as 151,
    // give 1. For 152 the object is made here; the others pass null and use what AddFormulaChart
    // returns.
    formula.kind = nKind == 152 ? 5 : nKind == 155 ? 6 : 1;
    formula.path = CString("C:\\F\\") + lpszName;
    CFormulaChart* given = nKind == 152 ? new CSystem(152, formula) : nullptr;
    return canvas->GetMainStock()->AddFormulaChart(nKind, given, pPane ? pPane : canvas->AddSubCanvas(), &formula, 0,
                                                   nullptr, 0, '0');
  }
  void Deliver() {
    // Repeats because a delivery may leave new entries pending. The limit of ten ends the test
    // even if the queue never empties.
    for (int i = 0; i < 10 && !host_.pending.empty(); ++i) host_.Deliver();
  }

  charttests::StrategyTestCanvas* other_ = nullptr;
  DropTestSource source_;
};

TEST_F(CanvasDropTest, FeedbackDecidesWhatEachCanvasTakes) {
  // A press on the main price chart starts its drag; on the empty canvas it is taken only
  // outside the panes, as a copy that makes the code the main one.
  const CPoint onChart = PointOn(canvas_, chart_);
  ASSERT_NE(onChart.x, -1);
  // With nothing selected beforehand, the drag can't depend on an earlier selection.
  canvas_->SetSelectObject(nullptr);
  ASSERT_EQ(other_->GetMainStock(), nullptr);
  Drag(Screen(canvas_, onChart), Screen(other_, CPoint(other_->GetCanvasRect().CenterPoint().x, 30)));
  EXPECT_EQ(other_->GetDropCursor(), CCanvas::DROP_CURSOR_NEW_PANE);
  Deliver();
  ASSERT_NE(other_->GetMainStock(), nullptr) << "the dropped series' code became the main code";
  EXPECT_EQ(other_->GetMainFullCode().Trim(), "cu2701");
  EXPECT_EQ(canvas_->GetMainStock()->GetPriceChart(), chart_) << "the source keeps its series";
  other_->RedrawAll();

  CSubCanvas* otherPrice = other_->GetMainStock()->GetPriceChart()->GetSubCanvas();
  // The indicator gets a pane of its own, while the strategy and the ShowMe share the main price
  // pane. The cases below need both kinds of starting pane.
  CFormulaChart* indicator = AddFormula(canvas_, 151, "MA", nullptr);
  CFormulaChart* strategy = AddFormula(canvas_, 152, "Cross", price_pane_);
  CFormulaChart* showMe = AddFormula(canvas_, 155, "Gap", price_pane_);
  CFormulaChart* otherIndicator = AddFormula(other_, 151, "RSI", nullptr);
  ASSERT_TRUE(indicator && strategy && showMe && otherIndicator);
  canvas_->RedrawAll();
  other_->RedrawAll();
  CSubCanvas* indicatorPane = indicator->GetSubCanvas();
  CSubCanvas* otherIndicatorPane = otherIndicator->GetSubCanvas();
  // Has to outlive the cases between the one that attaches it and the last one, which detaches it
  // again.
  CSimOptCalcThread idleWorker;  // attached during the run cases, never started

  // The cases run in order and share the state of other_: a limit or a worker set by one before
  // function holds until a later one changes it. A null before therefore means the state of the
  // previous case, so the order of the rows matters.
  struct Case {
    const char* what;
    std::function<void()> before;
    CDrawObject* object;
    CCanvas* target;
    CSubCanvas* pane;
    DWORD effect;
    UINT cursor;
  } cases[] = {
      {"an indicator where the host forbids indicators", [&] { other_->SetLimitAbility(0x1); }, indicator, other_,
       otherPrice, DROPEFFECT_NONE, 0},
      {"an indicator into another canvas's pane", [&] { other_->SetLimitAbility(0); }, indicator, other_, otherPrice,
       DROPEFFECT_COPY, CCanvas::DROP_CURSOR_IN_PANE},
      {"a strategy within its own canvas", nullptr, strategy, canvas_, indicatorPane, DROPEFFECT_NONE, 0},
      {"a ShowMe leaving the main pane", nullptr, showMe, other_, otherIndicatorPane, DROPEFFECT_NONE, 0},
      {"a ShowMe into the main pane", nullptr, showMe, other_, otherPrice, DROPEFFECT_COPY,
       CCanvas::DROP_CURSOR_IN_PANE},
      {"a strategy during an optimisation run", [&] { other_->SetOptimizeWorker(&idleWorker); }, strategy, other_, otherPrice,
       DROPEFFECT_NONE, 0},
      {"an indicator during an optimisation run", nullptr, indicator, other_, otherPrice, DROPEFFECT_COPY,
       CCanvas::DROP_CURSOR_IN_PANE},
      {"a strategy after the run", [&] { other_->SetOptimizeWorker(nullptr); }, strategy, other_, otherPrice, DROPEFFECT_COPY,
       CCanvas::DROP_CURSOR_IN_PANE},
  };
  for (const Case& c : cases) {
    if (c.before) c.before();
    // These gestures press on source_ and not on a canvas, so any start point kept from the
    // earlier press on canvas_ is cleared before the drop is judged.
    static_cast<CCanvas*>(c.target)->SetDragStartPoint(CPoint(-1, -1));
    const DWORD effect = DragObject(canvas_, 150, c.object, c.target, InPane(c.pane));
    EXPECT_EQ(effect, c.effect) << c.what;
    // A cursor of 0 in the table means that it is not compared, as in the refused cases.
    if (c.cursor) EXPECT_EQ(c.target->GetDropCursor(), c.cursor) << c.what;
  }
  // What the copies did not change on the source.
  EXPECT_EQ(indicator->GetSubCanvas(), indicatorPane);
  // This also covers the refused drag of the strategy to another pane of its own canvas.
  EXPECT_EQ(strategy->GetSubCanvas(), price_pane_);
}

// Goes through three drops in one canvas: onto the object's own pane, into the price pane with the
// left axis chosen, and into the price pane with the question cancelled. Within a canvas the
// effect is a move, where between canvases it was a copy.
TEST_F(CanvasDropTest, MovingIntoAnotherPaneWithTheLeftAxisAsksForBothAxes) {
  CFormulaChart* indicator = AddFormula(canvas_, 151, "MA", nullptr);
  ASSERT_NE(indicator, nullptr);
  canvas_->RedrawAll();
  CSubCanvas* own = indicator->GetSubCanvas();
  const int panes = canvas_->GetSubCanvasCount();
  ASSERT_EQ(panes, 2);

  // Its only object onto its own pane: nothing changes and nothing is asked.
  EXPECT_EQ(DragObject(canvas_, 150, indicator, canvas_, InPane(own)), static_cast<DWORD>(DROPEFFECT_MOVE));
  // The effect is a move even though nothing moved, so the pane, the pane count and the question
  // count carry the proof.
  EXPECT_EQ(indicator->GetSubCanvas(), own);
  EXPECT_EQ(canvas_->GetSubCanvasCount(), panes);
  EXPECT_EQ(canvas_->axisQuestions, 0);

  // Changes a copy and sets it as a whole, so the other properties keep their values. The mode
  // starts at 1 here and has to be 3 after the drop.
  CANVAS_PROPERTY property = *canvas_->GetCanvasPropertyP();
  property.info.YAxisMode = 1;
  canvas_->SetCanvasProperty(property);
  canvas_->RedrawAll();
  // The test canvas answers the axis question with this value and counts it in axisQuestions.
  canvas_->axisChoice = CDSPYAxisDlg::kLeft;
  EXPECT_EQ(DragObject(canvas_, 150, indicator, canvas_, InPane(price_pane_)), static_cast<DWORD>(DROPEFFECT_MOVE));
  EXPECT_EQ(canvas_->axisQuestions, 1);
  EXPECT_EQ(indicator->GetSubCanvas(), price_pane_);
  EXPECT_EQ(indicator->GetAxisSide(), 2) << "its own scale on the left";
  EXPECT_EQ(int32_t{canvas_->GetCanvasPropertyP()->info.YAxisMode}, 3);
  EXPECT_EQ(canvas_->GetSubCanvasCount(), 1) << "the emptied pane went";

  // Cancelling the question leaves the object where it was.
  CFormulaChart* second = AddFormula(canvas_, 151, "RSI", nullptr);
  canvas_->RedrawAll();
  CSubCanvas* secondPane = second->GetSubCanvas();
  // -1 answers the question with a cancel. The effect is not compared here; the unchanged pane
  // shows that no move took place.
  canvas_->axisChoice = -1;
  DragObject(canvas_, 150, second, canvas_, InPane(price_pane_));
  EXPECT_EQ(second->GetSubCanvas(), secondPane);
}

TEST_F(CanvasDropTest, AGridSymbolBecomesTheMainCodeWhenTheHostAcceptsIt) {
  CWnd gridHost;
  ASSERT_TRUE(gridHost.CreateEx(0, AfxRegisterWndClass(0), "quotes", WS_POPUP | WS_VISIBLE, 1200, 300, 300, 200,
                                nullptr, nullptr));
  DropTestQuoteGrid grid;
  ASSERT_TRUE(grid.Create(&gridHost, CRect(0, 0, 300, 200), 501));
  grid.InitialGrid(2, -10);
  grid.SetCode(0, "cu2701");
  // Both rows hold the same code, so the second drag differs from the first just in its row and in
  // the host's answer.
  grid.SetCode(1, "cu2701");
  platform::test::PumpMessages();
  // The cell rectangle is relative to the inner grid window, so that window converts it to the
  // screen. In a cell of 80 by 20 the point lies 40 right of and 10 below the corner.
  auto cellPoint = [&](LONG row) {
    RECT cell;
    grid.GetCellRect(0, row, &cell);
    return Screen(grid.m_CUGGrid, CPoint((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2));
  };
  const CPoint to = Screen(other_, CPoint(other_->GetCanvasRect().CenterPoint().x, 30));

  host_.dropAnswer = 0;
  Drag(cellPoint(0), to);
  Deliver();
  EXPECT_EQ(other_->GetMainStock(), nullptr) << "refused by the host";
  // The recorded check shows that the host was asked, so the missing series comes from its refusal
  // and not from a drag that never started.
  ASSERT_FALSE(host_.dropChecks.empty());
  EXPECT_EQ(host_.dropChecks.back(), std::make_pair(0, std::string("cu2701")));

  host_.dropAnswer = 1;
  // Emptied so that the entries read below belong to the second drag.
  host_.dropChecks.clear();
  host_.codeTexts.clear();
  Drag(cellPoint(1), to);
  Deliver();
  ASSERT_NE(other_->GetMainStock(), nullptr);
  EXPECT_EQ(other_->GetMainFullCode().Trim(), "cu2701");
  EXPECT_EQ(host_.dropChecks.back(), std::make_pair(1, std::string("cu2701")));
  EXPECT_NE(std::find(host_.codeTexts.begin(), host_.codeTexts.end(), "cu2701"), host_.codeTexts.end());
  // The child window goes before its parent, and both go before their local objects leave scope.
  grid.DestroyWindow();
  gridHost.DestroyWindow();
}

// The descriptors point to live objects of this process, so following them would work. The main
// window handle in the block is what has to cause the refusal, and the last drag shows the same
// chart being taken from a block with the right one.
TEST_F(CanvasDropTest, ABlockOfAnotherProcessIsRefused) {
  CFormulaChart* indicator = AddFormula(canvas_, 151, "MA", nullptr);
  canvas_->RedrawAll();
  CSubCanvas* own = indicator->GetSubCanvas();
  const int panes = canvas_->GetSubCanvasCount();
  // The descriptor address is real here; the block names a main window of no process of ours.
  DragObjectInfo info;
  info.nPaneIndex = 1;
  info.nObjectKind = 150;
  info.pObject = indicator;
  DragObjectInfo series;
  series.nObjectKind = 100;
  series.pObject = chart_;
  series.strCode = series.strTrimmedCode = "cu2701";
  // Builds a start function for DragFromSource. It keeps the pointer and not a copy, so the
  // descriptor has to live until the drag ends.
  auto foreign = [this](DragObjectInfo* pInfo) {
    return [this, pInfo]() -> DWORD {
      HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DragDropBlock));
      auto* block = static_cast<DragDropBlock*>(::GlobalLock(h));
      block->hMainWnd = 0x7777u;
      // Window handles fit in 32 bits on 64-bit Windows too, so the cast loses nothing.
      block->hSourceWnd = static_cast<DWORD>(reinterpret_cast<UINT_PTR>(canvas_->GetSafeHwnd()));
      block->nKind = 2;
      block->pContent = pInfo;
      ::GlobalUnlock(h);
      COleDataSource data;
      // The data source takes over the memory handle, so it is not freed here.
      data.CacheGlobalData(static_cast<CLIPFORMAT>(legacykit::CTivOleDragDropTargetBase::GetClipFormat()), h);
      CTivOleDragDropSource dropSource;
      // Returns when the drag is over, so the data and the drop source can live on the stack.
      return data.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE, nullptr, &dropSource);
    };
  };
  EXPECT_EQ(DragFromSource(foreign(&info), canvas_, InPane(price_pane_)), static_cast<DWORD>(DROPEFFECT_NONE));
  EXPECT_EQ(indicator->GetSubCanvas(), own);
  EXPECT_EQ(canvas_->GetSubCanvasCount(), panes);
  EXPECT_EQ(canvas_->axisQuestions, 0);
  EXPECT_EQ(DragFromSource(foreign(&series), other_, CPoint(other_->GetCanvasRect().CenterPoint().x, 30)),
            static_cast<DWORD>(DROPEFFECT_NONE));
  // Run before the check, so a load that the drop might have asked for would show up as a main
  // series.
  Deliver();
  EXPECT_EQ(other_->GetMainStock(), nullptr);

  // The same descriptor in a block of this process is taken.
  EXPECT_EQ(DragObject(canvas_, 100, chart_, other_, CPoint(other_->GetCanvasRect().CenterPoint().x, 30)),
            static_cast<DWORD>(DROPEFFECT_COPY));
}

}  // namespace
