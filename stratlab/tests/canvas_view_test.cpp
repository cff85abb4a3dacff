// The canvas view around a loaded canvas: the strategy's caption buttons, the border modes
// with the scroll bar and dock handle, the active border, the input it hands on, the chart
// tip, canvases made for a code (typed, chosen or dropped), zoom, its commands, help, the
// empty view's menu and the view record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "basekit/tivexcept.h"
#include "dragdropblock.h"
#include "legacykit.h"
#include "loaded_canvas_fixture.h"
#include "shown_bars.h"
#include "platform/afxarch.h"
#include "platform/afxfile.h"
#include "platform/afxole.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "platform/testing/shown.h"
#include "stratengine/settings.h"
#include "stratlab/shell/scrolling/scrollbars.h"
#include "stratlab/shell/tips/charttooltip.h"
#include "stratlab/tools/lines/line_tools.h"
#include "widgetlegacy/buttons.h"

namespace canvas_view_test {

using charttests::LoadedCanvasTest;
using charttests::StrategyTestCanvas;
using charttests::StrategyTestFrame;

// A canvas that keeps the mode of every code it is handed (message 1538).
class CodeCanvas : public StrategyTestCanvas {
 public:
  // Holds one entry for each message received, in order. Tests compare the whole vector, so
  // handing the same code over twice would fail just as a wrong mode would.
  std::vector<WPARAM> codeModes;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // The mode is noted before the base class handles the message, so a code that the canvas then
    // refuses is recorded as well.
    if (message == WM_CANVAS_CHANGE_CODE) codeModes.push_back(wParam);
    return StrategyTestCanvas::WindowProc(message, wParam, lParam);
  }
};

// Its frame; a canvas made while `failCanvas` is set throws the engine's exception.
class CodeFrame : public StrategyTestFrame {
 public:
  bool failCanvas = false;

 protected:
  CCanvas* NewCanvasObject() override {
    // The exception leaves before a canvas is allocated, so the caller has nothing to delete and
    // the frame's canvas count can stay at 0.
    if (failCanvas) AfxCheckThrowExceptionCode(0, 0, 42120, "no canvas");
    return new CodeCanvas;
  }
};

// A price line whose hit and tip the test sets.
class TipPriceLine : public CPriceLine {
 public:
  bool hit = false;
  CString tip = "价格线 71230";
  // The point is ignored: `hit` alone decides whether the line lies under the pointer, so a test
  // need not place the line on the chart.
  CDrawObject* HitTest(CPoint) override { return hit ? this : nullptr; }
  void GetTipText(CString* pText, int* pLines) override {
    *pText = tip;
    *pLines = 1;
  }
};

// A trend line that draws its own value tip.
class BufferedTrendLine : public CTrendLine {
 public:
  int HasTipBuffer() const override { return 1; }
};

// The messages a window's procedure sees.
class MessageLog {
 public:
  // Replaces the window's procedure with Proc. s_pLog is set first because Proc reads it as soon
  // as a message arrives. The pointer is static, so one log at a time may be alive: a second one
  // would take over the first one's messages.
  explicit MessageLog(CWnd* pWnd) : m_hWnd(pWnd->GetSafeHwnd()) {
    s_pLog = this;
    m_pOld = reinterpret_cast<WNDPROC>(::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc)));
  }
  ~MessageLog() {
    // The window may already be gone when the log ends, hence the check. The old procedure goes
    // back before s_pLog is cleared, so that Proc is not entered with a null log.
    if (::IsWindow(m_hWnd)) ::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pOld));
    s_pLog = nullptr;
  }
  // Counts exact matches: message, wParam and lParam must all be equal, so a message passed on
  // with changed coordinates is not counted.
  int Count(UINT message, WPARAM wParam, LPARAM lParam) const {
    int n = 0;
    for (const MSG& m : messages) n += m.message == message && m.wParam == wParam && m.lParam == lParam;
    return n;
  }
  // Counts by message number alone, for showing that nothing of that kind arrived whatever its
  // parameters were.
  int Count(UINT message) const {
    int n = 0;
    for (const MSG& m : messages) n += m.message == message;
    return n;
  }
  std::vector<MSG> messages;

 private:
  // Records first and forwards afterwards. Messages that the old procedure sends in turn therefore
  // stand behind the one that caused them, and the window goes on working as before.
  static LRESULT CALLBACK Proc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG m{};
    m.hwnd = h;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    s_pLog->messages.push_back(m);
    return ::CallWindowProc(s_pLog->m_pOld, h, message, wParam, lParam);
  }
  // A window procedure receives no pointer to the object that installed it, so Proc finds the log
  // through this static.
  static inline MessageLog* s_pLog = nullptr;
  HWND m_hWnd;
  WNDPROC m_pOld;
};

// Adds the view to the loaded-canvas fixture. A test that deletes the fixture's canvas with
// message 4534 must also set canvas_ and main_stock_ to null, since TearDown uses main_stock_ when
// it is set.
class CanvasViewTest : public LoadedCanvasTest {
 protected:
  void SetUp() override {
    LoadedCanvasTest::SetUp();
    // A failed ASSERT in the base SetUp returns from that function alone. Without this check the
    // next line could use a canvas that was never made.
    if (HasFatalFailure()) return;
    view_ = canvas_->GetViewWnd();
    ASSERT_NE(view_, nullptr);
  }
  void TearDown() override {
    // Strategies a test left behind go while the stock still exists, before the base class takes
    // the canvas down.
    if (main_stock_) main_stock_->RemoveAllFormulaCharts();
    LoadedCanvasTest::TearDown();
    platform::test::PumpMessages();
  }
  // Adds a strategy to the fixture's stock in its price pane. nMode goes into Setup.Excute, and it
  // is the number GetStrategyState later reports: 0, 1 or 2.
  CSystem* AddStrategy(int nMode) {
    _FORMULA_BASICINFO formula;
    formula.name = "Cross";
    formula.kind = 5;
    formula.path = "C:\\F\\Cross.qst";
    SYSTRADE_INFO info;
    info.Name = "Cross";
    info.Setup.Excute = nMode;
    return static_cast<CSystem*>(main_stock_->AddFormulaChart(
        FORMULA_OBJECT_STRATEGY, new CSystem(FORMULA_OBJECT_STRATEGY, formula), price_pane_, &formula, 0, &info, 0,
        '0'));
  }
  // A frame of the mode made with the host's flags, with its first canvas loaded.
  template <class Frame = StrategyTestFrame>
  Frame* LoadedFrame(int nMode, unsigned nFlags, StrategyTestCanvas** ppCanvas) {
    // The host carries the flags just while the frame is being made. Tests then expect their
    // effect although the host is back at 0, so what counts is the value the frame met at its
    // creation. Resetting it also keeps the flags from frames made later.
    host_.limitAbility = nFlags;
    Frame* frame = MakeFrame<Frame>(nMode);
    host_.limitAbility = 0;
    if (frame == nullptr) return nullptr;
    frame->recording = false;
    auto* canvas = static_cast<StrategyTestCanvas*>(frame->CreateCanvas(1, 0));
    if (canvas == nullptr) return nullptr;
    // The request fields are filled in before ChangeMainCode, so that the load it starts finds
    // them set.
    CHART_REQUEST_INFO& request = canvas->GetChartPropertyP()->request;
    request.chartkind = 0;
    request.bongjugi_kind = 4;
    request.bongjugi = 1;
    request.bongcount = 60;
    canvas->ChangeMainCode("cu2701");
    // Delivering one answer may queue another request, so the loop runs until nothing is pending.
    // The limit of 10 rounds ends it even if every answer brought a new request.
    for (int i = 0; i < 10 && !host_.pending.empty(); ++i) host_.Deliver();
    canvas->RedrawAll();
    *ppCanvas = canvas;
    return frame;
  }
  // A second view of the frame made active with its empty canvas; the first turns inactive.
  CCanvasViewWnd* AddView(CStratlabChart* frame) {
    // If the command added nothing, the old active view would come back. That is why tests compare
    // the result with view_ before relying on it.
    frame->SendMessage(WM_COMMAND, 8076, 0);
    platform::test::PumpMessages();
    return frame->GetActiveView();
  }
  // The view's frame pixel at the top-left corner of its window, after it was painted.
  static COLORREF BorderPixel(CCanvasViewWnd* view) {
    // The border belongs to the non-client area, so RDW_FRAME is needed; invalidating the client
    // area alone would leave the old border colour on the screen.
    view->RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    platform::test::PumpMessages();
    // A window DC starts at the window's corner, not the client area's, so pixel (0, 0) is part of
    // the border.
    CWindowDC dc(view);
    return dc.GetPixel(0, 0);
  }
  // Reads the window's own WS_VISIBLE bit. Unlike IsWindowVisible it does not depend on the
  // parents, so it tells what the view decided for this child. A null pointer or a window not yet
  // created counts as not visible.
  static bool Visible(CWnd* pWnd) { return pWnd && pWnd->GetSafeHwnd() && (pWnd->GetStyle() & WS_VISIBLE); }
  // Searches for a point where the canvas's own hit test returns the object. It starts at the
  // middle of the chart and goes right in steps of 3, trying every row of each column: in a chart
  // from 0 to 600 it tries x = 300, 303, 306 and so on. It gives (-1, -1) when nothing is hit, so
  // callers check x against -1 before using the point.
  static CPoint PointOn(CCanvas* canvas, CDrawObject* pObject) {
    const CRect rc = pObject->GetSubCanvas()->GetChartRect();
    for (int x = rc.CenterPoint().x; x < rc.right; x += 3)
      for (int y = rc.top; y < rc.bottom; ++y)
        if (canvas->FindObjectAtPoint(x, y, 0) == pObject) return CPoint(x, y);
    return CPoint(-1, -1);
  }
  // The tip the timer shows for the view point.
  void TipAt(CPoint point) {
    // The point comes in view coordinates and is turned into screen coordinates for the cursor.
    // The cursor must be in place before the timer message, because WM_TIMER carries no position.
    view_->ClientToScreen(&point);
    ::SetCursorPos(point.x, point.y);
    // SendMessage returns after the timer has been handled, so the tip's text can be read right
    // after this call.
    view_->SendMessage(WM_TIMER, CCanvasViewWnd::kTipTimer, 0);
  }

  // Taken from the canvas but not tied to its life: the view stays when message 4534 deletes its
  // canvas, and several tests go on with the empty view.
  CCanvasViewWnd* view_ = nullptr;
};

// ---- Caption buttons ----------------------------------------------------------------------

TEST_F(CanvasViewTest, TheStateButtonShowsTheStrategysTradeStateUntilTheStrategyGoes) {
  EXPECT_EQ(view_->UpdateCaption(), 0);
  EXPECT_EQ(view_->GetStrategyState(), -1);
  EXPECT_FALSE(Visible(view_->GetStateButton()));
  const struct {
    int mode;
    UINT bitmap;
  } cases[] = {{0, 9137}, {1, 9133}, {2, 9134}};
  // Each round adds one strategy with a different mode and expects that mode back as the state,
  // with its own bitmap; the delete button keeps 9135 throughout.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    ASSERT_NE(AddStrategy(c.mode), nullptr);
    canvas_->GetCanvasPropertyP()->info.SubTitleKind = 2;  // every object's entry
    // The caption entries are rebuilt after SubTitleKind was changed and before UpdateCaption, so
    // that the text read below can contain the strategy's name.
    canvas_->UpdateCursorCaptions();
    EXPECT_EQ(view_->UpdateCaption(), 1);
    EXPECT_EQ(view_->GetStrategyState(), c.mode);
    EXPECT_EQ(view_->GetCaptionPane(), price_pane_);
    EXPECT_EQ(view_->GetStateButton()->GetCurrentBitmapID(), c.bitmap);
    EXPECT_EQ(view_->GetDeleteButton()->GetCurrentBitmapID(), 9135u);
    EXPECT_TRUE(Visible(view_->GetStateButton()));
    EXPECT_TRUE(Visible(view_->GetDeleteButton()));
    EXPECT_NE(view_->GetCaptionText().Find("Cross"), -1) << view_->GetCaptionText().GetString();
    // The strategy is removed in each round, so the next one sees the state of its own strategy
    // and not of one left over.
    main_stock_->RemoveAllFormulaCharts();
  }
  EXPECT_EQ(view_->UpdateCaption(), 0);
  EXPECT_EQ(view_->GetStrategyState(), -1);
  EXPECT_EQ(view_->GetCaptionPane(), nullptr);
  EXPECT_FALSE(Visible(view_->GetStateButton()));
  EXPECT_FALSE(Visible(view_->GetDeleteButton()));
  // In MFC prompt strings the part after the line feed is the tool tip. Here the part before it,
  // the status bar text, is empty.
  EXPECT_EQ(std::string(legacykit::LoadResString(8236).GetString()), "\n删除策略");
}

TEST_F(CanvasViewTest, TheButtonsSitAfterTheLeftAxisAndStopAtTheRightAxis) {
  // The left axis ends at x = 60, where the state button begins. It is 21 wide and the delete
  // button next to it 11, and both run from 19, one above the pane's top, to 33.
  const CRect pane(0, 20, 800, 300), left(0, 20, 60, 300);
  // Without a right axis both have full width: 60 to 81 and 81 to 92. A right axis at 86 cuts the
  // delete button to 81 to 86. One at 75 cuts the state button to 60 to 75 and leaves the delete
  // button empty at 75 to 75. An empty axis rectangle sets no limit, although its left edge is 0.
  const struct {
    CRect right;
    CRect state, remove;
  } cases[] = {
      {CRect(0, 0, 0, 0), CRect(60, 19, 81, 33), CRect(81, 19, 92, 33)},
      {CRect(86, 20, 800, 300), CRect(60, 19, 81, 33), CRect(81, 19, 86, 33)},
      {CRect(75, 20, 800, 300), CRect(60, 19, 75, 33), CRect(75, 19, 75, 33)},
  };
  for (const auto& c : cases) {
    CRect state, remove;
    CCanvasViewWnd::CalcCaptionButtonRects(pane, left, c.right, &state, &remove);
    EXPECT_EQ(state, c.state) << c.right.left;
    EXPECT_EQ(remove, c.remove) << c.right.left;
  }
  // A low pane cuts them at its bottom.
  CRect state;
  // The pane ends at 30, above the usual bottom of 33, so 30 is expected. Passing null for the
  // second rectangle is allowed when one is enough.
  CCanvasViewWnd::CalcCaptionButtonRects(CRect(0, 20, 800, 30), left, CRect(), &state, nullptr);
  EXPECT_EQ(state.bottom, 30);

  // On the canvas the buttons take the strategy pane's place.
  ASSERT_NE(AddStrategy(0), nullptr);
  view_->UpdateCaption();
  CRect want;
  // The expected place comes from the same function, fed with the live pane's rectangles. This
  // part therefore checks that the view passes the right pane and moves the button, while the
  // arithmetic is covered by the table.
  CCanvasViewWnd::CalcCaptionButtonRects(price_pane_->GetPaneRect(), price_pane_->GetLeftAxisRect(),
                                         price_pane_->GetRightAxisRect(), &want, nullptr);
  CRect placed;
  view_->GetStateButton()->GetWindowRect(&placed);
  // GetWindowRect answers in screen coordinates, whereas the calculated rectangle is in the
  // view's.
  view_->ScreenToClient(&placed);
  EXPECT_EQ(placed, want);
}

TEST_F(CanvasViewTest, TheButtonsRunTheStrategySettingsAndItsRemovalUnlessTheHostForbids) {
  CSystem* strategy = AddStrategy(0);
  ASSERT_NE(strategy, nullptr);
  view_->UpdateCaption();
  // This is the WM_COMMAND that a click on the button would send to its parent, so the view's
  // handler runs without any mouse input.
  view_->SendMessage(WM_COMMAND, MAKEWPARAM(CCanvasViewWnd::ID_STRATEGY_STATE, BN_CLICKED), 0);
  EXPECT_EQ(canvas_->GetSelectObject(), strategy) << "the settings are the selected strategy's";
  // With the selection cleared, the removal below shows that the delete button needs no selected
  // strategy.
  canvas_->SetSelectObject(nullptr);
  view_->SendMessage(WM_COMMAND, MAKEWPARAM(CCanvasViewWnd::ID_STRATEGY_DELETE, BN_CLICKED), 0);
  EXPECT_EQ(main_stock_->GetSystemChart(), nullptr) << "a test strategy goes without a question";
  EXPECT_EQ(view_->GetStrategyState(), -1);

  // In a frame made with the flag 0x800000 both buttons must do nothing: the strategy stays and it
  // does not become the selection.
  StrategyTestCanvas* guarded = nullptr;
  StrategyTestFrame* frame = LoadedFrame(CHARTMODE_REALTIME, 0x800000, &guarded);
  ASSERT_NE(frame, nullptr);
  _FORMULA_BASICINFO formula;
  formula.name = "Cross";
  formula.kind = 5;
  SYSTRADE_INFO info;
  // AddStrategy works on the fixture's stock, so the strategy for this second canvas is added by
  // hand.
  CStock* stock = guarded->GetMainStock();
  ASSERT_NE(stock->AddFormulaChart(FORMULA_OBJECT_STRATEGY, new CSystem(FORMULA_OBJECT_STRATEGY, formula),
                                   stock->GetPriceChart()->GetSubCanvas(), &formula, 0, &info, 0, '0'),
            nullptr);
  CCanvasViewWnd* view = guarded->GetViewWnd();
  view->UpdateCaption();
  view->SendMessage(WM_COMMAND, MAKEWPARAM(CCanvasViewWnd::ID_STRATEGY_DELETE, BN_CLICKED), 0);
  view->SendMessage(WM_COMMAND, MAKEWPARAM(CCanvasViewWnd::ID_STRATEGY_STATE, BN_CLICKED), 0);
  EXPECT_NE(stock->GetSystemChart(), nullptr);
  EXPECT_EQ(guarded->GetSelectObject(), nullptr);
  // TearDown clears the fixture's stock alone, so this one is cleared here.
  stock->RemoveAllFormulaCharts();
}

// ---- Border modes and the active view ------------------------------------------------------

TEST_F(CanvasViewTest, BorderModesShowTheBarsAndTheRedFrameMarksOnlyTheActiveUnmaximisedView) {
  CHScrollBarExt* bar = view_->GetScrollBar();
  CWnd* dock = &view_->GetDockHandle();
  // For the active view, mode 0 gives the bars without a border, mode 1 the border without bars
  // and mode 2 both.
  const struct {
    int mode;
    bool border, bars;
  } active[] = {{0, false, true}, {1, true, false}, {2, true, true}};
  for (const auto& c : active) {
    SCOPED_TRACE(c.mode);
    view_->SetBorderMode(c.mode);
    EXPECT_EQ((view_->GetStyle() & WS_BORDER) != 0, c.border);
    EXPECT_EQ(Visible(bar), c.bars);
    EXPECT_EQ(Visible(dock), c.bars);
    // The canvas gives the bar its strip.
    CRect canvas;
    // The canvas's real window is compared with the rectangle the view reserves for it. Doing this
    // in every mode catches a canvas that was not moved when the bars came or went.
    canvas_->GetWindowRect(&canvas);
    view_->ScreenToClient(&canvas);
    EXPECT_EQ(canvas, view_->GetCanvasRect());
  }
  // Another view becomes active: mode 0 hides the bars of this one, mode 2 keeps them.
  CCanvasViewWnd* other = AddView(frame_);
  ASSERT_NE(other, view_);
  EXPECT_EQ(view_->GetActiveState(), 0);
  // The same mode 0 showed the bars above while this view was active; now that it is inactive they
  // must be hidden.
  view_->SetBorderMode(0);
  EXPECT_FALSE(Visible(bar));
  EXPECT_FALSE(Visible(dock));
  view_->SetBorderMode(2);
  EXPECT_TRUE(Visible(bar));
  EXPECT_TRUE(Visible(dock));

  other->SetBorderMode(2);
  const COLORREF inactive = legacykit::TIV_AFX_DATA::GetData().clrInactiveBorder;
  // If the two colours were equal, the pixel comparisons below would pass whichever view was
  // active.
  ASSERT_NE(inactive, CCanvasViewWnd::kActiveBorderColor);
  EXPECT_EQ(BorderPixel(other), CCanvasViewWnd::kActiveBorderColor);
  EXPECT_EQ(BorderPixel(view_), inactive);
  // Activating the first view must repaint both borders, since the colours change places.
  frame_->SetActiveCanvas(view_, TRUE);
  EXPECT_EQ(BorderPixel(view_), CCanvasViewWnd::kActiveBorderColor);
  EXPECT_EQ(BorderPixel(other), inactive);
  // The view stays the active one when it is maximised, so the inactive colour below comes from
  // the maximised state.
  view_->SendMessage(WM_COMMAND, CCanvasViewWnd::ID_VIEW_ZOOM, 0);
  ASSERT_TRUE(view_->IsMaximized());
  EXPECT_EQ(BorderPixel(view_), inactive) << "maximised";

  // The canvas's scroll-bar mode reaches the view.
  CANVAS_PROPERTY property = *canvas_->GetCanvasPropertyP();
  // The border mode is 2 at this point. The change is made in a copy and handed over through
  // SetCanvasProperty, because it is that call which must carry the mode on to the view.
  property.etc.HScrollViewMode = 1;
  canvas_->SetCanvasProperty(property);
  EXPECT_EQ(view_->GetBorderMode(), 1);
  EXPECT_FALSE(Visible(bar));
}

TEST_F(CanvasViewTest, EmbeddedFramesKeepTheirViewsPlain) {
  // OLE must be initialised before a window can be registered as a drop target. The view of the
  // ordinary frame is checked first, so the null targets below cannot be put down to missing OLE.
  ASSERT_TRUE(AfxOleInit());
  EXPECT_NE(AddView(frame_)->GetDropTarget(), nullptr);
  for (int mode : {CHARTMODE_HOST, CHARTMODE_HOST_SIMPLE}) {
    SCOPED_TRACE(mode);
    StrategyTestCanvas* canvas = nullptr;
    StrategyTestFrame* frame = LoadedFrame(mode, 0, &canvas);
    ASSERT_NE(frame, nullptr);
    CCanvasViewWnd* view = canvas->GetViewWnd();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetDropTarget(), nullptr);
    // In an ordinary frame mode 2 shows border, bar and dock handle. Here the same call must leave
    // the view without border and handle.
    view->SetBorderMode(2);
    EXPECT_EQ(view->GetStyle() & WS_BORDER, 0u);
    EXPECT_FALSE(Visible(&view->GetDockHandle()));
    EXPECT_EQ(view->LinkDataViewWnd(), 0);
    // No menu on an empty view.
    frame->SendMessage(4534, 0, reinterpret_cast<LPARAM>(canvas));  // the canvas is deleted
    // The local pointer is dropped along with the deleted canvas; from here on the test uses the
    // view, which remains.
    canvas = nullptr;
    ASSERT_EQ(view->GetCanvas(), nullptr);
    view->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(view->GetSafeHwnd()), MAKELPARAM(100, 100));
    EXPECT_EQ(view->GetSafeHwnd() != nullptr, true);
  }
}

// ---- Input ---------------------------------------------------------------------------------

TEST_F(CanvasViewTest, InputReachesTheCanvasUnchanged) {
  // The log listens on the canvas while the messages are sent to the view, so an entry proves that
  // the view passed the message on.
  MessageLog log(canvas_);
  const CPoint inside = price_pane_->GetChartRect().CenterPoint();
  // The same lParam is expected at the canvas, which means that the view hands positions on
  // without converting them.
  const LPARAM at = MAKELPARAM(inside.x, inside.y);
  const struct {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  } cases[] = {
      {WM_MOUSEMOVE, 0, at},
      {WM_LBUTTONDOWN, MK_LBUTTON, at},
      {WM_LBUTTONUP, 0, at},
      {WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(-5, -5)},  // off the canvas: no dialog opens
      {WM_LBUTTONUP, 0, at},
      {WM_KEYDOWN, VK_LEFT, 1},
      {WM_KEYUP, VK_LEFT, 1},
      {WM_MOUSEWHEEL, MAKEWPARAM(0, 120), at},
      {WM_HSCROLL, SB_LINELEFT, 0},
      {WM_SCROLLBAR_SETPAGE, 1, 40},
      {WM_CONTEXTMENU, reinterpret_cast<WPARAM>(view_->GetSafeHwnd()), MAKELPARAM(200, 200)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    // WM_LBUTTONUP stands in the table twice with equal parameters, so the log already holds one
    // when the second is sent. Comparing with the count before each step keeps the check at
    // exactly one new message.
    const int before = log.Count(c.message, c.wParam, c.lParam);
    EXPECT_EQ(view_->SendMessage(c.message, c.wParam, c.lParam), 1);
    EXPECT_EQ(log.Count(c.message, c.wParam, c.lParam), before + 1);
  }
  EXPECT_EQ(canvas_->tracked.size(), 1u) << "the canvas's own menu";
}

TEST_F(CanvasViewTest, DeleteOnTheMainPriceChartBecomes8074OnlyWithTheHostFlagInAnOrdinaryFrame) {
  const struct {
    int mode;
    unsigned flags;
    int command;
  } cases[] = {
      {CHARTMODE_REALTIME, 0, 0},
      {CHARTMODE_REALTIME, 0x800000, 1},
      {CHARTMODE_SYNTHETIC, 0x800000, 1},
      {CHARTMODE_HOST, 0x800000, 0},
  };
  for (const auto& c : cases) {
    // The trace number joins both inputs: the mode times 100, plus 1 when a flag is set.
    SCOPED_TRACE(c.mode * 100 + (c.flags ? 1 : 0));
    StrategyTestCanvas* canvas = nullptr;
    StrategyTestFrame* frame = LoadedFrame(c.mode, c.flags, &canvas);
    ASSERT_NE(frame, nullptr);
    canvas->SetSelectObject(canvas->GetMainStock()->GetPriceChart());
    ASSERT_TRUE(canvas->IsMainChartSelected());
    // Made anew for each canvas and gone at the end of the round, which keeps to the rule of one
    // live log.
    MessageLog log(canvas);
    canvas->GetViewWnd()->SendMessage(WM_KEYDOWN, VK_DELETE, 1);
    // The key itself must not arrive in any of the cases, including those that send no command.
    // Otherwise the canvas could act on Delete by itself.
    EXPECT_EQ(log.Count(WM_KEYDOWN), 0);
    EXPECT_EQ(log.Count(WM_COMMAND, CCanvasViewWnd::ID_VIEW_DELETE_MAIN_CHART, 0), c.command);
    EXPECT_NE(canvas->GetMainStock(), nullptr);
    canvas->SetSelectObject(nullptr);
  }
  // Another selection lets Delete through.
  MessageLog log(canvas_);
  // This log is created after the loop, when the others have ended. The main price chart is not
  // selected here, so the key goes to the canvas unchanged.
  view_->SendMessage(WM_KEYDOWN, VK_DELETE, 1);
  EXPECT_EQ(log.Count(WM_KEYDOWN, VK_DELETE, 1), 1);
}

TEST_F(CanvasViewTest, EscapeResetsTheFramesToolAndAClickFocusesTheView) {
  frame_->SetAssistToolKind(510, 1);
  frame_->SetCurrentToolKind(510);
  ASSERT_EQ(frame_->GetAssistToolKind(), 510);
  // Escape acts when the key is released, and it must clear the tool and the keep option together.
  view_->SendMessage(WM_KEYUP, VK_ESCAPE, 1);
  EXPECT_EQ(frame_->GetAssistToolKind(), 0);
  EXPECT_EQ(frame_->GetKeepToolOption(), 0);

  // The pointer over the canvas reaches the view; keys then go through the view.
  CPoint point = price_pane_->GetChartRect().CenterPoint();
  view_->ClientToScreen(&point);
  // The canvas covers this point, yet the system's hit test answers with the view, which is why
  // mouse input arrives there first.
  EXPECT_EQ(::WindowFromPoint(point), view_->GetSafeHwnd());
  // The click is sent straight to the canvas, and still the focus must end at the view, as keys
  // are handled there before the canvas gets them.
  canvas_->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  canvas_->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(::GetFocus(), view_->GetSafeHwnd());
}

// ---- Tool tip ------------------------------------------------------------------------------

TEST_F(CanvasViewTest, LongTipsAreCutAtAWholeCharacter) {
  // Lengths are in bytes. 1023 pass unchanged; 1024 become the first 1000 and four dots, 1004 in
  // all. After 999 letters the double-byte character would fill bytes 1000 and 1001, so it is
  // dropped whole. After 998 letters it fills bytes 999 and 1000 and just fits.
  const struct {
    std::string text, shown;
  } cases[] = {
      {std::string(1023, 'a'), std::string(1023, 'a')},
      {std::string(1024, 'a'), std::string(1000, 'a') + "...."},
      // A double-byte character across byte 1000 stays whole or goes whole.
      {std::string(999, 'a') + "中" + std::string(100, 'b'), std::string(999, 'a') + "...."},
      {std::string(998, 'a') + "中" + std::string(100, 'b'), std::string(998, 'a') + "中...."},
  };
  for (const auto& c : cases) {
    const CString shown = CCanvasViewWnd::MakeTipText(c.text.c_str());
    EXPECT_EQ(std::string(shown.GetString()), c.shown) << c.text.size();
  }
}

TEST_F(CanvasViewTest, TheTipShowsThePriceLineOrTheCanvasTextAndNothingBesideALinesOwnTip) {
  CChartToolTip* tip = view_->GetDataTip();
  ASSERT_NE(tip, nullptr);
  auto* line = new TipPriceLine;
  // The line is put among the canvas's tools, where the tip's search can meet it; its `hit` flag
  // then switches it on and off.
  canvas_->GetCanvasToolList()->AddTail(line);
  const CPoint inside = price_pane_->GetChartRect().CenterPoint();

  line->hit = true;
  TipAt(inside);
  EXPECT_EQ(std::string(view_->GetTipText().GetString()), "价格线 71230");
  // The price line's tip sets a width of 400. The canvas text further down puts it back to -1, the
  // tool tip control's value for no limit, so the one must not leave its width to the other.
  EXPECT_EQ(tip->GetMaxTipWidth(), 400);

  // With the line no longer hit, the tip must come from the canvas, and that needs ShowDataTip
  // switched on.
  line->hit = false;
  canvas_->GetCanvasPropertyP()->info.ShowDataTip = 1;
  // The canvas has a text to show where the pointer meets an object, so a point on the price chart
  // is looked up and not assumed.
  const CPoint onChart = PointOn(canvas_, chart_);
  ASSERT_NE(onChart.x, -1);
  TipAt(onChart);
  EXPECT_FALSE(view_->GetTipText().IsEmpty());
  EXPECT_EQ(tip->GetMaxTipWidth(), -1);

  // A selected line that keeps its own value tip: no tip, nothing changes.
  view_->HideTip();
  // The text was emptied by HideTip just before. If it is still empty after the timer, nothing was
  // set, although the same point gave a text above.
  auto* trend = new BufferedTrendLine;
  canvas_->GetCanvasToolList()->AddTail(trend);
  canvas_->SetSelectObject(trend);
  TipAt(onChart);
  EXPECT_TRUE(view_->GetTipText().IsEmpty());
  canvas_->SetSelectObject(nullptr);

  // Texts of 1024 characters or more are cut when shown.
  view_->UpdateDataTip(CString('x', 1500), 0);
  // The cut applies here as well: 1000 of the 1500 characters plus four dots give 1004.
  EXPECT_EQ(view_->GetTipText().GetLength(), 1004);
  view_->UpdateDataTip("", 0);
  EXPECT_TRUE(view_->GetTipText().IsEmpty());
}

// ---- Creating a canvas for a code -----------------------------------------------------------

TEST_F(CanvasViewTest, NewCanvasTakesTheHostsCodeAndDropsARefusedCanvas) {
  StrategyTestCanvas* first = nullptr;
  CodeFrame* frame = LoadedFrame<CodeFrame>(CHARTMODE_REALTIME, 0, &first);
  ASSERT_NE(frame, nullptr);
  CCanvasViewWnd* view = first->GetViewWnd();
  // The shown canvas takes the code with the mode.
  host_.selectedCode = "al2701";
  // A null code stands for the one selected in the host. The view already has a canvas, so that
  // canvas takes the code and is itself returned; no second one is made.
  EXPECT_EQ(view->NewCanvas(1, 0, nullptr), first);
  // The vector must hold exactly this one entry, so the earlier loading through ChangeMainCode did
  // not go through the message.
  EXPECT_EQ(static_cast<CodeCanvas*>(first)->codeModes, std::vector<WPARAM>{1});

  // An empty view makes a canvas for the host's code, and shows the code.
  frame->SendMessage(4534, 0, reinterpret_cast<LPARAM>(first));
  ASSERT_EQ(view->GetCanvas(), nullptr);
  host_.selectedCode = "";
  EXPECT_EQ(view->NewCanvas(1, 0, nullptr), nullptr);
  EXPECT_EQ(frame->GetCanvasCount(), 0);
  host_.selectedCode = "cu2701";
  // Cleared so that a match below can come from this call alone and not from an earlier load.
  host_.codeTexts.clear();
  auto* made = static_cast<CodeCanvas*>(view->NewCanvas(1, 0, nullptr));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(view->GetCanvas(), made);
  EXPECT_EQ(made->codeModes, std::vector<WPARAM>{1});
  // The code is looked for at any position, because other texts may be reported around it.
  EXPECT_NE(std::find(host_.codeTexts.begin(), host_.codeTexts.end(), "cu2701"), host_.codeTexts.end());

  // A code the canvas refuses (message 1538 answers 0) takes the new canvas away again.
  frame->SendMessage(4534, 0, reinterpret_cast<LPARAM>(made));
  ASSERT_EQ(frame->GetCanvasCount(), 0);
  // The host's selected code is still cu2701. The refusal therefore shows that a code given as an
  // argument is used in its place.
  EXPECT_EQ(view->NewCanvas(1, 0, "zz9999"), nullptr);
  EXPECT_EQ(frame->GetCanvasCount(), 0);
  EXPECT_EQ(view->GetCanvas(), nullptr);

  // An engine exception is shown and gives null.
  frame->failCanvas = true;
  legacykit::TIV_AFX_DATA::GetData().arLoadMessages.RemoveAll();
  EXPECT_EQ(view->NewCanvas(1, 0, "cu2701"), nullptr);
  EXPECT_EQ(Messages().size(), 1u);
  // The default canvas is a second way to the same frame hook, so the exception must be caught
  // there too and add one more message.
  EXPECT_EQ(view->CreateDefaultCanvas(), nullptr);
  EXPECT_EQ(Messages().size(), 2u);
  EXPECT_EQ(frame->GetCanvasCount(), 0);
  frame->failCanvas = false;
}

// A popup whose press runs the drag the test gives it.
class DragSource : public CWnd {
 public:
  // Left empty, the window treats a press like any other. The result is ignored, as the test
  // judges the drag by what the target did.
  std::function<DWORD()> start;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // The drag is started from inside the press handler, while the button is down, and the handler
    // returns when the drag is over.
    if (message == WM_LBUTTONDOWN && start) {
      start();
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

TEST_F(CanvasViewTest, AnEmptyViewMakesACanvasForADroppedCodeOnlyWhenTheHostAgrees) {
  ASSERT_TRUE(AfxOleInit());
  CodeFrame* target = MakeFrame<CodeFrame>(CHARTMODE_REALTIME, CRect(0, 0, 600, 400));
  ASSERT_NE(target, nullptr);
  // The fixture's frame is hidden so that it cannot lie over the target and receive the drop.
  frame_->ShowWindow(SW_HIDE);
  CCanvasViewWnd* empty = target->GetActiveView();
  ASSERT_NE(empty, nullptr);
  ASSERT_EQ(empty->GetCanvas(), nullptr);
  DragSource source;
  ASSERT_TRUE(source.CreateEx(0, AfxRegisterWndClass(0), "source", WS_POPUP | WS_VISIBLE, 1200, 100, 80, 80, nullptr,
                              nullptr));
  // The dragged object is the chart of the fixture's canvas, so the code expected at the target is
  // that canvas's, cu2701.
  source.start = [this] { return canvas_->StartObjectDrag(0, 100, chart_); };
  // Plays one whole gesture. It begins at (1240, 140), the middle of the 80 by 80 source window at
  // (1200, 100) and outside the 600 by 400 target frame, passes a halfway point and ends at (300,
  // 200) of the empty view. The button is released exactly where the last move ended.
  auto drop = [&] {
    using platform::test::Button;
    CPoint from(1240, 140), to(300, 200);
    empty->ClientToScreen(&to);
    platform::test::InjectMouseButton(Button::Left, true, from.x, from.y);
    platform::test::InjectMouseMove(from.x + 6, from.y + 2);
    platform::test::InjectMouseMove((from.x + to.x) / 2, (from.y + to.y) / 2);
    platform::test::InjectMouseMove(to.x, to.y);
    platform::test::InjectMouseMove(to.x + 1, to.y);
    platform::test::InjectMouseButton(Button::Left, false, to.x + 1, to.y);
    platform::test::PumpMessages();
  };
  // The host refuses the first time. The view must stay empty, and the recorded check shows that
  // the host was really asked, so the missing canvas is not simply a drag that never arrived.
  host_.dropAnswer = 0;
  host_.dropChecks.clear();
  drop();
  EXPECT_EQ(empty->GetCanvas(), nullptr);
  ASSERT_FALSE(host_.dropChecks.empty());
  EXPECT_EQ(host_.dropChecks.back(), std::make_pair(0, std::string("cu2701")));

  host_.dropAnswer = 1;
  drop();
  auto* made = static_cast<CodeCanvas*>(empty->GetCanvas());
  ASSERT_NE(made, nullptr);
  // A dropped code is handed over with mode 0, unlike the 1 that the test passes to NewCanvas.
  EXPECT_EQ(made->codeModes, std::vector<WPARAM>{0});
  EXPECT_EQ(made->GetMainFullCode().Trim(), "cu2701");
  // The source lives on the stack, so its window is destroyed before the object goes out of scope.
  source.DestroyWindow();
}

// ---- Commands ------------------------------------------------------------------------------

TEST_F(CanvasViewTest, CommandStatesFollowTheCanvasAndTheHost) {
  // Asks for a command's state as MFC does before it shows a menu or toolbar: the update
  // notification goes through OnCmdMsg, and the probe keeps what the handler set.
  auto enabled = [&](UINT id) {
    charttests::StateProbe probe;
    probe.m_nID = id;
    view_->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &probe, nullptr);
    return probe.enabled != FALSE;
  };
  EXPECT_TRUE(enabled(8112));
  EXPECT_TRUE(enabled(8111));
  EXPECT_TRUE(enabled(26008));
  EXPECT_TRUE(enabled(26001));
  EXPECT_FALSE(enabled(8101)) << "one view";
  // Starts from no pending requests, so that the refusals below come from the wait mode.
  canvas_->SetPendingRequests(0);
  // While the canvas waits for a response.
  canvas_->SetReponseWaitMode();
  for (UINT id : {8112u, 8111u, 26008u, 26001u}) EXPECT_FALSE(enabled(id)) << id;
  // The wait mode ends first; otherwise 26008 would be disabled by it and the check of
  // nLibraryUsage would prove nothing.
  canvas_->ResetReponseWaitMode(0);
  legacykit::TIV_AFX_DATA::GetData().nLibraryUsage = 1;
  EXPECT_FALSE(enabled(26008));
  // This is program-wide data, so it goes back to 0 before the next frame is made and before other
  // tests run.
  legacykit::TIV_AFX_DATA::GetData().nLibraryUsage = 0;

  StrategyTestCanvas* guarded = nullptr;
  ASSERT_NE(LoadedFrame(CHARTMODE_REALTIME, 0x800000, &guarded), nullptr);
  charttests::StateProbe probe;
  probe.m_nID = 8112;
  guarded->GetViewWnd()->OnCmdMsg(8112, CN_UPDATE_COMMAND_UI, &probe, nullptr);
  EXPECT_FALSE(probe.enabled);

  // 8115 takes the number typed into the bar's count edit and selects it.
  CWnd* edit = view_->GetScrollBar()->GetCompanion(ID_SCROLL_BAR_COUNT);
  ASSERT_NE(edit, nullptr);
  // The text is set without any notice to the bar; the number takes effect when the command below
  // reads it.
  edit->SetWindowText("30");
  view_->SendMessage(WM_COMMAND, CCanvasViewWnd::ID_VIEW_BAR_COUNT, 0);
  EXPECT_EQ(view_->GetScrollBar()->GetPageSize(), 30);
  // EM_GETSEL packs the start of the selection into the low word and its end into the high word.
  // An end of 2 is the length of "30".
  const DWORD selection = static_cast<DWORD>(edit->SendMessage(EM_GETSEL));
  EXPECT_EQ(HIWORD(selection), 2);
}

TEST_F(CanvasViewTest, ZoomTwiceRestoresTheLayoutAndTheProgressWindowsComeBack) {
  CCanvasViewWnd* other = AddView(frame_);
  ASSERT_NE(other, view_);
  // Collects the window rectangles of both views in a fixed order, so two snapshots can be
  // compared as a whole.
  auto places = [&] {
    std::vector<CRect> rects;
    for (CCanvasViewWnd* v : {view_, other}) {
      CRect rect;
      v->GetWindowRect(&rect);
      rects.push_back(rect);
    }
    return rects;
  };
  const std::vector<CRect> before = places();
  view_->SendMessage(WM_COMMAND, CCanvasViewWnd::ID_VIEW_ZOOM, 0);
  EXPECT_TRUE(view_->IsMaximized());
  EXPECT_FALSE(other->IsWindowVisible());
  // The bar's toggle button must follow the maximised state, 1 now and 0 after the second command.
  EXPECT_EQ(view_->GetScrollBar()->GetToggleState(), 1);
  // The same command leads back. Both views must return to their exact rectangles, not merely
  // become visible.
  view_->SendMessage(WM_COMMAND, CCanvasViewWnd::ID_VIEW_ZOOM, 0);
  EXPECT_FALSE(view_->IsMaximized());
  EXPECT_TRUE(other->IsWindowVisible());
  EXPECT_EQ(view_->GetScrollBar()->GetToggleState(), 0);
  EXPECT_EQ(places(), before);
}

TEST_F(CanvasViewTest, AnEmptyHelpLinkShowsTheNoHelpBox) {
  const std::filesystem::path file = std::filesystem::current_path() / "HelpLink.ini";
  // An existing file is neither overwritten nor deleted: the test writes one when there is none,
  // and removes it again in that case alone.
  const bool existed = std::filesystem::exists(file);
  if (!existed) {
    FILE* out = std::fopen(file.string().c_str(), "w");
    ASSERT_NE(out, nullptr);
    std::fputs("[SystemChart]\nCanvas=\n", out);
    std::fclose(out);
  }
  // Earlier boxes are forgotten, so the count of 2 below means one box for each way to help, the
  // command and WM_COMMANDHELP.
  main_.texts.clear();
  view_->SendMessage(WM_COMMAND, CCanvasViewWnd::ID_VIEW_HELP, 0);
  view_->SendMessage(WM_COMMANDHELP, 0, 0);
  ASSERT_EQ(main_.texts.size(), 2u);
  EXPECT_EQ(main_.texts[0], std::string(legacykit::LoadResString(60431).GetString()));
  if (!existed) std::filesystem::remove(file);
}

TEST_F(CanvasViewTest, TheEmptyViewsMenuOffersTheItemWithoutHelp) {
  // The view must be empty for this menu. Both fixture pointers are cleared with the canvas so
  // that TearDown does not touch the deleted stock.
  frame_->SendMessage(4534, 0, reinterpret_cast<LPARAM>(canvas_));
  canvas_ = nullptr;
  main_stock_ = nullptr;
  ASSERT_EQ(view_->GetCanvas(), nullptr);
  // The menu is tracked through the view's hook; the test reads it at the point of tracking.
  class ProbeView : public CCanvasViewWnd {
   public:
    std::vector<std::string> items;
    // Notes the menu in place of showing it, which would wait for the user. Each entry becomes its
    // ID, with "~" behind it when greyed, so one comparison covers number, order and state of the
    // items.
    UINT TrackViewMenu(CMenu* pPopup, CPoint) override {
      for (UINT i = 0; i < pPopup->GetMenuItemCount(); ++i) {
        std::string item = std::to_string(pPopup->GetMenuItemID(static_cast<int>(i)));
        // MF_BYPOSITION is needed because i is a position; without it the number would be taken
        // for a command ID.
        if (pPopup->GetMenuState(i, MF_BYPOSITION) & MF_GRAYED) item += "~";
        items.push_back(item);
      }
      // Returning 0 means that nothing was chosen, so no command runs after the menu.
      return 0;
    }
  };
  ProbeView probe;
  // The view is told its splitter before its window is created as the splitter's child.
  probe.SetSplitter(frame_->GetSplitter());
  ASSERT_TRUE(probe.CreateView(frame_->GetSplitter(), 0));
  probe.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(probe.GetSafeHwnd()), MAKELPARAM(10, 10));
  EXPECT_EQ(probe.items, std::vector<std::string>{"26008"});
  probe.items.clear();
  // With nLibraryUsage set the item is still listed but greyed. The value is reset before the
  // result is checked, so it does not outlast the test.
  legacykit::TIV_AFX_DATA::GetData().nLibraryUsage = 1;
  probe.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(probe.GetSafeHwnd()), MAKELPARAM(10, 10));
  legacykit::TIV_AFX_DATA::GetData().nLibraryUsage = 0;
  EXPECT_EQ(probe.items, std::vector<std::string>{"26008~"});
  // The window is destroyed while the probe on the stack and the splitter that is its parent both
  // still exist.
  probe.DestroyWindow();
}

// ---- The view record -----------------------------------------------------------------------

TEST_F(CanvasViewTest, TheViewRecordRoundTripsByteForByte) {
  // Returns the bytes a view writes. The inner block matters: the archive buffers its output, and
  // leaving the block destroys it and flushes the rest into the file. Read any earlier, the length
  // could be too small.
  auto store = [](CCanvasViewWnd* view) {
    CMemFile file;
    {
      CArchive ar(&file, CArchive::store);
      view->SerializeView(ar, nullptr);
    }
    std::string bytes(static_cast<size_t>(file.GetLength()), '\0');
    // Writing left the position at the end, so reading has to start over from the beginning.
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
  };
  // The counterpart of store. The file is declared before the archive and so outlives it, as the
  // archive uses it until it is closed.
  auto load = [](CCanvasViewWnd* view, const std::string& bytes) {
    CMemFile file;
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    view->SerializeView(ar, nullptr);
  };
  // With a canvas and its series: 1, the canvas's block, then the view's 12 bytes.
  const std::string full = store(view_);
  // A record without a canvas has 16 bytes, 4 for the flag and 12 for the view, so anything longer
  // contains the canvas's block.
  ASSERT_GT(full.size(), 16u);
  // The flag is a 4-byte 1 with the lowest byte first. The length is passed explicitly because the
  // text contains zero bytes, at which a plain literal would end.
  EXPECT_EQ(full.substr(0, 4), std::string("\x01\0\0\0", 4));
  // The view's part is read from the end, since the canvas's block before it has no fixed length.
  // Its last 4 bytes are not compared here.
  const std::string base = full.substr(full.size() - 12);
  EXPECT_EQ(base.substr(0, 8), std::string(8, '\0')) << "version 0, not maximised";

  // What a view reads it stores again unchanged.
  auto reload = [&](const std::string& bytes) {
    // The old canvas is removed first, so what is stored afterwards comes from the record that was
    // read and not from what the view showed before.
    CCanvas* shown = view_->GetCanvas();
    if (shown) frame_->SendMessage(4534, 0, reinterpret_cast<LPARAM>(shown));
    EXPECT_EQ(view_->GetCanvas(), nullptr);
    load(view_, bytes);
    return store(view_);
  };
  // The first reload deletes the fixture's canvas, so its pointers are cleared before that.
  canvas_ = nullptr;
  main_stock_ = nullptr;
  const std::string first = reload(full);
  ASSERT_NE(view_->GetCanvas(), nullptr);
  EXPECT_EQ(view_->GetCanvas()->GetViewWnd(), view_);
  ASSERT_NE(view_->GetCanvas()->GetMainStock(), nullptr);
  EXPECT_EQ(view_->GetCanvas()->GetMainStock()->GetFullCode().Trim(), "cu2701");
  // The comparison is between two records that were both written after a reload: `first` is read,
  // stored again and must come out the same.
  EXPECT_EQ(reload(first), first);

  // Without a series: 0 and the view's part, and no canvas when read.
  CCanvasViewWnd* other = AddView(frame_);
  ASSERT_NE(other->GetCanvas(), nullptr);
  // The second view has a canvas but no series, so the flag is 0 and the size is 4 + 12 = 16.
  const std::string empty = store(other);
  EXPECT_EQ(empty.size(), 16u);
  EXPECT_EQ(empty.substr(0, 4), std::string(4, '\0'));
  // The canvas is deleted before loading, so the null below means that reading the record made no
  // new one.
  frame_->SendMessage(4534, 0, reinterpret_cast<LPARAM>(other->GetCanvas()));
  load(other, empty);
  EXPECT_EQ(other->GetCanvas(), nullptr);
  EXPECT_EQ(store(other), empty);
}

// ---- Pictures ------------------------------------------------------------------------------

// The screen's pixels of a window, row by row.
std::vector<COLORREF> PixelsOf(CWnd* pWnd) {
  // Reads the screen, not the window's own drawing, so the window must be visible, painted and
  // uncovered when this is called. The result has width times height entries.
  CRect rc;
  pWnd->GetWindowRect(&rc);
  std::vector<COLORREF> pixels;
  for (int y = rc.top; y < rc.bottom; ++y)
    for (int x = rc.left; x < rc.right; ++x) pixels.push_back(platform::test::ReadPixel(x, y));
  return pixels;
}

// The pictures, each against what the screen must show: the active view framed in the active
// colour beside the inactive one in the inactive colour, each canvas with its bars' bodies in
// the up and down colours at the rows of its scale; the state button in the caption row of the price pane, beside the delete
// button, its picture different for each trade state; the data tip over the chart with its text.
TEST_F(CanvasViewTest, Screenshots) {
  const std::filesystem::path dir = std::filesystem::path(SCREENSHOT_DIR) / "view";
  std::filesystem::create_directories(dir);
  // The buttons' pictures come from the older control library's resources.
  const std::filesystem::path here = std::filesystem::current_path();
  // The library is initialised with the program's folder as the current directory, and the old
  // directory is restored right after, so the rest of the test keeps its relative paths.
  std::filesystem::current_path(std::filesystem::path(TIVCHART_PROGRAM).parent_path());
  widgetlegacy::InitWidgetLegacy();
  std::filesystem::current_path(here);
  canvas_->GetCanvasPropertyP()->info.SubTitleKind = 2;
  view_->SetBorderMode(2);
  CCanvasViewWnd* other = AddView(frame_);
  other->SetBorderMode(2);
  // The second view's canvas is still without a series. It gets the same request settings as in
  // LoadedFrame but another code, so that both views show bars.
  StrategyTestCanvas* second = static_cast<StrategyTestCanvas*>(other->GetCanvas());
  CHART_REQUEST_INFO& request = second->GetChartPropertyP()->request;
  request.chartkind = 0;
  request.bongjugi_kind = 4;
  request.bongjugi = 1;
  request.bongcount = 60;
  second->ChangeMainCode("al2701");
  for (int i = 0; i < 10 && !host_.pending.empty(); ++i) host_.Deliver();
  // Adding the second view made it the active one; the picture needs the first active again.
  frame_->SetActiveCanvas(view_, TRUE);
  canvas_->RedrawAll();
  second->RedrawAll();
  frame_->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  platform::test::PumpMessages();
  EXPECT_TRUE(platform::test::CaptureWindowToPng(frame_->GetSafeHwnd(), (dir / "active-left-inactive-right.png").string()));
  CRect left, right;
  view_->GetWindowRect(&left);
  other->GetWindowRect(&right);
  EXPECT_LE(left.right, right.left) << "the active view on the left";
  EXPECT_EQ(platform::test::ReadPixel(left.left, left.CenterPoint().y), CCanvasViewWnd::kActiveBorderColor);
  // A rectangle's right edge lies just outside the window, so the last border column is at right -
  // 1.
  EXPECT_EQ(platform::test::ReadPixel(right.right - 1, right.CenterPoint().y),
            legacykit::TIV_AFX_DATA::GetData().clrInactiveBorder);
  // Both are cast to CCanvas because a list written in braces needs a single element type.
  for (CCanvas* canvas : {static_cast<CCanvas*>(canvas_), static_cast<CCanvas*>(second)}) {
    const stratlabtest::ShownBars bars =
        stratlabtest::BarsOnScreen(canvas, canvas->GetMainStock(), canvas->GetMainStock()->GetPriceChart());
    EXPECT_GT(bars.bodies, 10);
    // At least about nine in ten bodies must show their colour at their place, which leaves room
    // for some that are covered by other drawing. The division is in whole numbers: of 55 bodies
    // the limit is 49, so 50 are needed.
    EXPECT_GT(bars.inPlace, bars.bodies * 9 / 10) << bars.inPlace << " of " << bars.bodies << " bodies in their colour";
  }
  std::vector<std::vector<COLORREF>> statePictures;
  for (int mode : {0, 1, 2}) {
    main_stock_->RemoveAllFormulaCharts();
    ASSERT_NE(AddStrategy(mode), nullptr);
    canvas_->RedrawAll();
    second->RedrawAll();
    frame_->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    platform::test::PumpMessages();
    EXPECT_EQ(view_->GetStrategyState(), mode);
    // The order matches the modes, as the mode is the index: 0 test, 1 alert, 2 auto.
    const char* names[] = {"caption-buttons-test", "caption-buttons-alert", "caption-buttons-auto"};
    EXPECT_TRUE(platform::test::CaptureWindowToPng(frame_->GetSafeHwnd(), (dir / (std::string(names[mode]) + ".png")).string()));
    SCOPED_TRACE(names[mode]);
    CWnd* state = view_->GetStateButton();
    CWnd* remove = view_->GetDeleteButton();
    ASSERT_TRUE(Visible(state) && Visible(remove));
    CRect button, cross, pane = price_pane_->GetPaneRect();
    state->GetWindowRect(&button);
    remove->GetWindowRect(&cross);
    canvas_->ClientToScreen(&pane);
    // The button must overlap the pane and begin less than 20 below its top. Overlap is asked for
    // and not containment, because the button starts one row above the pane.
    EXPECT_TRUE(CRect().IntersectRect(&button, &pane) && button.top < pane.top + 20) << "in the pane's caption row";
    EXPECT_FALSE(CRect().IntersectRect(&button, &cross)) << "beside the delete button";
    // The corner pixel serves as the background colour. A right edge other than 0 means that some
    // pixel differs from it, so the button is not blank.
    EXPECT_NE(platform::test::InkBox(button, platform::test::ReadPixel(button.left, button.top)).right, 0)
        << "its picture";
    statePictures.push_back(PixelsOf(state));
  }
  ASSERT_EQ(statePictures.size(), 3u);
  // All three pairs are compared, since two differing neighbours would still allow the first and
  // last picture to be equal.
  EXPECT_NE(statePictures[0], statePictures[1]);
  EXPECT_NE(statePictures[1], statePictures[2]);
  EXPECT_NE(statePictures[0], statePictures[2]);
  main_stock_->RemoveAllFormulaCharts();
  canvas_->RedrawAll();
  platform::test::PumpMessages();

  canvas_->GetCanvasPropertyP()->info.ShowDataTip = 1;
  const CPoint onChart = PointOn(canvas_, chart_);
  ASSERT_NE(onChart.x, -1);
  CPoint screen = onChart;
  view_->ClientToScreen(&screen);
  // The pointer is moved by real input as well, so that the system and the tip agree on where it
  // is before the tip opens.
  platform::test::InjectMouseMove(screen.x, screen.y);
  platform::test::PumpMessages();
  TipAt(onChart);
  MSG relay{};
  relay.hwnd = view_->GetSafeHwnd();
  relay.message = WM_MOUSEMOVE;
  relay.lParam = MAKELPARAM(onChart.x, onChart.y);
  // A tool tip learns of mouse movement through relayed messages. Popup then shows it at once,
  // without the usual delay.
  view_->GetDataTip()->RelayEvent(&relay);
  view_->GetDataTip()->Popup();
  platform::test::PumpMessages();
  CRect area;
  frame_->GetWindowRect(&area);
  // The tip is a window of its own above the frame, so the frame's area of the screen is captured
  // and not the frame window.
  EXPECT_TRUE(platform::test::CaptureScreenToPng((dir / "tool-tip.png").string(), &area));
  CWnd* tip = view_->GetDataTip();
  ASSERT_TRUE(Visible(tip));
  CRect shownTip, canvasArea;
  tip->GetWindowRect(&shownTip);
  canvas_->GetWindowRect(&canvasArea);
  EXPECT_TRUE(CRect().IntersectRect(&shownTip, &canvasArea)) << "over the chart";
  CRect inside = shownTip;
  // Two pixels are taken off each side so that the tip's border does not count as text.
  inside.DeflateRect(2, 2);
  EXPECT_NE(platform::test::InkBox(inside, platform::test::ReadPixel(inside.left, inside.top)).right, 0)
      << "the tip's text";
}

}  // namespace canvas_view_test
