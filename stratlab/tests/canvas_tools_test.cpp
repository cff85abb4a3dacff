// Drawing-tool housekeeping of a loaded canvas: removing tools by kind, by range and through
// the remove dialog, copying, numbering, finding by command, the tool commands and their
// states; help topics of the selection and the tools' cursors.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "stratlab/canvas/canvas.h"
#include "stratlab/canvas/canvas_view.h"
#include "formula_notices_fixture.h"
#include "loaded_canvas_fixture.h"
#include "stratlab/objects/stock.h"
#include "stratlab/objects/tivsignalhlpdlg.h"
#include "platform/clock.h"
#include "platform/detail/process.h"
#include "stratlab/series/barchart.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/series/xpoint.h"
#include "stratengine/settings.h"
#include "stratlab/tools/lines/line_tools.h"
#include "stratlab/tools/removeassistdlg.h"
#include "stratlab/tools/temp/temp_tools.h"
#include "stratlab/tools/text/text_tool.h"

namespace canvas_tools_test {

using charttests::TestFormula;
using charttests::TestStrategy;

// Answers the next remove-tools dialog once it shows: the rows of the given kinds (-1 every
// row) checked, then the button.
struct RemoveDialogAnswer {
  // A timer callback gets no user data, so the answer reaches Tick through this one static object.
  // It keeps its values until the next AnswerRemoveDialog overwrites them.
  static RemoveDialogAnswer& Next() {
    static RemoveDialogAnswer answer;
    return answer;
  }
  // Runs from the message loop while the dialog is modal. As long as no matching window is found
  // it returns with the timer still running, so it polls until the dialog appears.
  static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD) {
    // The permanent map yields just the objects that own their window, and the cast turns a null
    // result or another class into nullptr. The lookup goes by title, so it depends on the
    // dialog's exact caption.
    auto* dialog = dynamic_cast<CRemoveAssistDlg*>(CWnd::FromHandlePermanent(::FindWindowA(nullptr, "删除辅助工具")));
    if (dialog == nullptr) return;
    ::KillTimer(nullptr, id);
    CAssistObjectGrid& grid = dialog->GetGrid();
    // Rows are checked here but not unchecked, so a row the dialog had checked by itself would
    // stay checked.
    for (LONG row = 0; row < grid.GetNumberRows(); ++row) {
      const int kind = grid.EntryAt(row)->kind;
      for (int chosen : Next().kinds)
        if (chosen == -1 || chosen == kind) grid.SetRowChecked(row, true);
    }
    // Sent last, because the handler must find the rows already checked. The button's id with
    // notification code 0 is what a click would send.
    dialog->SendMessage(WM_COMMAND, static_cast<WPARAM>(Next().result), 0);
  }
  int result = IDCANCEL;
  std::vector<int> kinds;
};

// Call this before the command that opens the dialog: that command does not return until the modal
// dialog closes, so the answer has to be waiting. With a null window the system picks the timer
// id, which Tick receives and uses to stop the timer.
void AnswerRemoveDialog(int nResult, std::vector<int> kinds) {
  RemoveDialogAnswer::Next().result = nResult;
  RemoveDialogAnswer::Next().kinds = std::move(kinds);
  ::SetTimer(nullptr, 0, 10, &RemoveDialogAnswer::Tick);
}

// Keeps the pane, the bar stamps and the price range of the loaded canvas, and offers helpers that
// put tools where the canvas must look for them: its own list, the main series' list and the list
// of a formula object. A formula's drawn tools sit in the series' list, which is why removal by
// kind and the counts below treat them apart from tools a formula object holds itself.
class CanvasToolsTest : public charttests::LoadedCanvasTest {
 protected:
  void SetUp() override {
    LoadedCanvasTest::SetUp();
    // A failed ASSERT in the base SetUp returns from that function alone, so without this check
    // the lines below would go on with a canvas that did not load.
    if (HasFatalFailure()) return;
    pane_ = price_pane_;
    int n = 0;
    const LONGLONG* stamps = canvas_->GetXPoint()->GetDateTimeList(n);
    stamps_.assign(stamps, stamps + n);
    // The tests index the stamps up to bar 25.
    ASSERT_GT(n, 30);
    chart_->GetDataRange(&low_, &high_);
    // A flat price range would make a value "above the high" equal to the high, and the range
    // purge could not tell the two apart.
    ASSERT_LT(low_, high_);
  }
  void TearDown() override {
    // An opener set by a derived fixture captures that fixture, so it must be gone before the
    // object is destroyed.
    platform::SetDesktopOpener(nullptr);
    LoadedCanvasTest::TearDown();
  }
  // A tool of the kind made by the main series in its pane, with its points.
  CToolObject* Tool(int nKind, std::vector<TOOL_POINT> points) {
    auto* tool = static_cast<CToolObject*>(main_stock_->CreateAndAddObject(nKind, pane_, chart_, 0));
    main_stock_->AddObject(tool);
    // The number of points matters as well as the class: a two-point tool takes both ends in one
    // call, a horizontal line just the value (callers pass 0 as its stamp), and whatever fits
    // neither gets its points one by one by index.
    if (auto* line = dynamic_cast<CTwoPointTool*>(tool); line && points.size() == 2)
      line->SetPoints(points[0].stamp, points[0].value, points[1].stamp, points[1].value);
    else if (auto* horz = dynamic_cast<CHorizontalLine*>(tool); horz && points.size() == 1)
      horz->SetValue(points[0].value);
    else
      for (size_t i = 0; i < points.size(); ++i) tool->SetToolPoint(static_cast<int>(i), points[i].stamp, points[i].value);
    return tool;
  }
  // Bypasses the series altogether: the line is put straight into the canvas's own list.
  CVerticalLine* CanvasLine(LONGLONG llStamp) {
    auto* line = new CVerticalLine(canvas_);
    line->SetDateTime(llStamp);
    canvas_->GetCanvasToolList()->AddTail(line);
    return line;
  }
  // A formula object of the main series whose run drew trend lines and texts on the first
  // bars: they are tools of the series, owned by the formula.
  TestFormula* Formula(int nTrendLines, int nTexts, const char* lpszName) {
    auto* formula = new TestFormula(FORMULA_OBJECT_INDICATOR, lpszName, "C:\\F\\x.qid");
    formula->SetStock(main_stock_);
    main_stock_->AddFormulaList(formula);
    // A deque's emplace_back leaves references to its earlier elements valid, so records and
    // arrays of one formula stay in place when a later call adds more. A vector could move them
    // while tools still point at them.
    CPtrArray& lines = drawnLines_.emplace_back();
    CPtrArray& texts = drawnTexts_.emplace_back();
    for (int i = 0; i < nTrendLines; ++i) {
      TrendLine& line = lineRecords_.emplace_back();
      line = {};
      line.id = i + 1;
      // The middle of the price range on bars 0 and 1 keeps the drawing inside the loaded data.
      line.beginValue = line.endValue = Mid();
      line.beginBar = 0;
      line.endBar = 1;
      lines.Add(&line);
    }
    for (int i = 0; i < nTexts; ++i) {
      Text& text = textRecords_.emplace_back();
      text = {};
      text.id = i + 1;
      text.text = "t";
      text.value = Mid();
      text.barIndex = 0;
      texts.Add(&text);
    }
    DrawingObject output{};
    output.trendLines = &lines;
    output.texts = &texts;
    formula->BuildFormulaTools(&output);
    // Checks that the run really produced its tools, since the counts expected by the tests build
    // on them.
    EXPECT_EQ(formula->GetFormulaTrendLineCount(), nTrendLines);
    EXPECT_EQ(formula->GetFormulaTextCount(), nTexts);
    return formula;
  }
  // Find compares pointer values without touching the object, so a test may ask about a tool that
  // has already been deleted.
  static bool Holds(CObList* pList, CObject* pObject) { return pList->Find(pObject) != nullptr; }
  // Adds up the three places a tool can be: the canvas's list, the main series' list (which
  // includes what formulas drew) and each formula object's own list. Entries that are no
  // CFormulaChart are skipped.
  int ToolCount() {
    int n = canvas_->GetCanvasToolList()->GetCount() + main_stock_->GetToolList()->GetCount();
    CObList* formulas = main_stock_->GetFormulaChartObjectList();
    for (POSITION pos = formulas->GetHeadPosition(); pos;)
      if (auto* formula = dynamic_cast<CFormulaChart*>(formulas->GetNext(pos))) n += formula->GetToolList()->GetCount();
    return n;
  }
  double Mid() const { return (low_ + high_) / 2; }

  CSubCanvas* pane_ = nullptr;
  // The drawing output of the formulas' runs (the tools keep pointers to the records).
  std::deque<TrendLine> lineRecords_;
  std::deque<Text> textRecords_;
  // As members these outlive TearDown, which runs before the fixture is destroyed, so tools
  // removed there can still reach their records.
  std::deque<CPtrArray> drawnLines_, drawnTexts_;
  std::vector<LONGLONG> stamps_;
  double low_ = 0, high_ = 0;
};

TEST_F(CanvasToolsTest, RemovingByKindTakesFormulaObjectsThatDrawSuchTools) {
  // Each round starts with eight tools: two lines and one text drawn by formulas, the plain
  // formula's own line, and a trend line, a text, a vertical and a horizontal line. Removing trend
  // lines takes the two drawn ones, the plain formula's and the single one, leaving 4; texts take
  // two, leaving 6; the horizontal line leaves 7.
  const struct {
    int kind;
    bool linesFormulaStays, textsFormulaStays, plainFormulaStays;
    int toolsLeft;
  } cases[] = {
      // The tools a staying formula drew stay with it.
      {TOOL_KIND_TREND_LINE, false, true, true, 4},
      {TOOL_KIND_TEXT, true, false, true, 6},
      {TOOL_KIND_HORZ_LINE, true, true, true, 7},
      {-1, false, false, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    TestFormula* lines = Formula(2, 0, "Lines");
    TestFormula* texts = Formula(0, 1, "Texts");
    TestFormula* plain = Formula(0, 0, "Plain");
    // Put into the formula's list by hand, so the formula did not draw it: the line can be removed
    // while the formula stays.
    auto* own = new CTrendLine(nullptr);
    plain->GetToolList()->AddTail(own);
    Tool(TOOL_KIND_TREND_LINE, {{stamps_[2], Mid()}, {stamps_[9], Mid()}});
    Tool(TOOL_KIND_TEXT, {{stamps_[3], Mid()}});
    CanvasLine(stamps_[4]);
    CToolObject* selected = Tool(TOOL_KIND_HORZ_LINE, {{0, Mid()}});
    // The horizontal line goes in two of the cases, and there the selection must not keep pointing
    // at it.
    canvas_->SetSelectObject(selected);
    EXPECT_EQ(canvas_->RemoveToolsOfKind(c.kind), 1);
    CObList* formulas = main_stock_->GetFormulaChartObjectList();
    EXPECT_EQ(Holds(formulas, lines), c.linesFormulaStays);
    EXPECT_EQ(Holds(formulas, texts), c.textsFormulaStays);
    ASSERT_EQ(Holds(formulas, plain), c.plainFormulaStays);
    EXPECT_EQ(ToolCount(), c.toolsLeft) << "the formula object's own trend line is a tool like any other";
    if (c.kind == TOOL_KIND_HORZ_LINE || c.kind == -1) EXPECT_EQ(canvas_->GetSelectObject(), nullptr);
    // Clean slate for the next case.
    canvas_->SetSelectObject(nullptr);
    // Kind -1 takes the formulas that drew tools but leaves the plain one, so the formula charts
    // need a removal of their own.
    canvas_->RemoveToolsOfKind(-1);
    main_stock_->RemoveAllFormulaCharts();
  }
  EXPECT_EQ(canvas_->RemoveToolsOfKind(-1), 0) << "nothing left";
  EXPECT_EQ(canvas_->HasAnyTool(), 0);
}

TEST_F(CanvasToolsTest, ARangePurgeKeepsWhatLiesOnItsEdges) {
  const LONGLONG start = stamps_[5], end = stamps_[20];
  // One percent of the range over the high: with prices from 100 to 200 this is 201, outside by
  // value but close to the edge.
  const double above = high_ + (high_ - low_) * 0.01;
  CToolObject* atHigh = Tool(TOOL_KIND_HORZ_LINE, {{0, high_}});
  CToolObject* aboveHigh = Tool(TOOL_KIND_HORZ_LINE, {{0, above}});
  CToolObject* textBefore = Tool(TOOL_KIND_TEXT, {{stamps_[4], Mid()}});
  CToolObject* textAfter = Tool(TOOL_KIND_TEXT, {{stamps_[25], Mid()}});
  // Given backwards, from bar 8 to bar 0. Ordered, it spans bars 0 to 8 and meets the range of
  // bars 5 to 20.
  CToolObject* trendAcross = Tool(TOOL_KIND_TREND_LINE, {{stamps_[8], Mid()}, {stamps_[0], Mid()}});
  CToolObject* trendLater = Tool(TOOL_KIND_TREND_LINE, {{stamps_[21], Mid()}, {stamps_[25], Mid()}});
  // Its dates, bars 8 and 9, lie inside the range, so the values alone are the reason for its
  // removal.
  CToolObject* trendAbove = Tool(TOOL_KIND_TREND_LINE, {{stamps_[8], above}, {stamps_[9], above * 1.01}});
  // Has the same value as aboveHigh, which is purged; the hidden flag is the one thing that sets
  // them apart.
  CToolObject* hidden = Tool(TOOL_KIND_HORZ_LINE, {{0, above}});
  hidden->SetHidden(1);
  // Lies before the start and above the high, either of which removes other tools, so its survival
  // shows that kind 701 is not looked at.
  CToolObject* otherKind = Tool(701, {{stamps_[0], above}});
  CVerticalLine* lineBefore = CanvasLine(stamps_[4]);
  // Exactly on the start stamp: the edge belongs to the range.
  CVerticalLine* lineInside = CanvasLine(start);
  // Selects a tool that is about to go, so that the purge has to clear the selection.
  canvas_->SetSelectObject(aboveHigh);

  EXPECT_EQ(canvas_->RemoveToolsOutsideRange(start, end), 1);
  CObList* tools = main_stock_->GetToolList();
  EXPECT_TRUE(Holds(tools, atHigh)) << "a line exactly at the high";
  EXPECT_FALSE(Holds(tools, aboveHigh));
  EXPECT_FALSE(Holds(tools, textBefore));
  EXPECT_TRUE(Holds(tools, textAfter)) << "texts go only by their start";
  EXPECT_TRUE(Holds(tools, trendAcross)) << "its dates, put in order, overlap the range";
  EXPECT_FALSE(Holds(tools, trendLater));
  EXPECT_FALSE(Holds(tools, trendAbove));
  EXPECT_TRUE(Holds(tools, hidden)) << "hidden tools of a price chart are left alone";
  EXPECT_TRUE(Holds(tools, otherKind));
  EXPECT_FALSE(Holds(canvas_->GetCanvasToolList(), lineBefore));
  EXPECT_TRUE(Holds(canvas_->GetCanvasToolList(), lineInside));
  EXPECT_EQ(canvas_->GetSelectObject(), nullptr);
  EXPECT_EQ(canvas_->RemoveToolsOutsideRange(start, end), 0) << "nothing more to purge";
}

TEST_F(CanvasToolsTest, CopiesGoIntoTheirListsWithTheOffsetAsked) {
  // A vertical line of a series (as older chart forms keep them) is copied into the canvas's
  // own list.
  auto* seriesLine = new CVerticalLine(canvas_);
  seriesLine->SetOwnerChart(chart_);
  seriesLine->SetSubCanvas(pane_);
  main_stock_->AddObject(seriesLine);
  seriesLine->SetToolPoint(0, stamps_[6], 0);
  auto* lineCopy = dynamic_cast<CVerticalLine*>(canvas_->CopyTool(seriesLine, 1));
  ASSERT_NE(lineCopy, nullptr);
  EXPECT_TRUE(Holds(canvas_->GetCanvasToolList(), lineCopy));
  EXPECT_FALSE(Holds(main_stock_->GetToolList(), lineCopy));
  EXPECT_EQ(lineCopy->GetDateTime(), stamps_[6]);
  // The copy needs a screen position of its own, worked out from its stamp, besides the date.
  EXPECT_EQ(lineCopy->GetXPos(), canvas_->GetXPoint()->GetXOfDateTime(stamps_[6]));

  double viewLow = 0, viewHigh = 0;
  chart_->GetValueRange(&viewLow, &viewHigh);
  // The copy takes the line's place; with the offset the line itself moves up.
  auto* horz = static_cast<CHorizontalLine*>(Tool(TOOL_KIND_HORZ_LINE, {{0, Mid()}}));
  // The offset is a quarter of a percent of the visible value range, not of the data range: a view
  // from 100 to 200 raises the line by 0.25.
  const double raised = Mid() + (viewHigh - viewLow) * 0.0025f;
  // The first pass copies at Mid() and raises the original. The second, without the offset, copies
  // at the raised value and leaves the original there, so one expected value serves both passes.
  for (int offset : {1, 0}) {
    const double was = horz->GetValue();
    auto* copy = dynamic_cast<CHorizontalLine*>(canvas_->CopyTool(horz, offset));
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(Holds(main_stock_->GetToolList(), copy));
    EXPECT_EQ(copy->GetSubCanvas(), pane_);
    EXPECT_DOUBLE_EQ(copy->GetValue(), was);
    EXPECT_FLOAT_EQ(horz->GetValue(), raised) << "the value is a float";
  }
  // Kinds outside the span that can be copied, with 501 and 564 directly at its borders. The
  // objects live on the stack and are in no list, so a refused copy must leave them alone.
  for (int kind : {501, 564, 603, 701}) {
    CToolObject plain(kind, chart_);
    EXPECT_EQ(canvas_->CopyTool(&plain, 1), nullptr) << kind;
  }

  // Command 33024 copies the selection with the offset; enabled for kinds 502 to 563.
  canvas_->SetSelectObject(horz);
  const int before = main_stock_->GetToolList()->GetCount();
  canvas_->SendMessage(WM_COMMAND, CCanvas::ID_TOOL_COPY, 0);
  EXPECT_EQ(main_stock_->GetToolList()->GetCount(), before + 1);
  charttests::StateProbe probe;
  probe.m_nID = CCanvas::ID_TOOL_COPY;
  canvas_->OnCmdMsg(CCanvas::ID_TOOL_COPY, CN_UPDATE_COMMAND_UI, &probe, nullptr);
  EXPECT_TRUE(probe.enabled);
  // A chart is a valid selection but no tool, so the copy command must turn itself off.
  canvas_->SetSelectObject(chart_);
  canvas_->OnCmdMsg(CCanvas::ID_TOOL_COPY, CN_UPDATE_COMMAND_UI, &probe, nullptr);
  EXPECT_FALSE(probe.enabled);
  canvas_->SetSelectObject(nullptr);
}

TEST_F(CanvasToolsTest, NumbersCountByKeyAndCommandsFindTheirTools) {
  // Each key has its own counter starting at 1: the request for 561 in between does not disturb
  // the sequence of 503.
  EXPECT_EQ(canvas_->NextObjectNumber(503), 1);
  EXPECT_EQ(canvas_->NextObjectNumber(503), 2);
  EXPECT_EQ(canvas_->NextObjectNumber(561), 1);
  EXPECT_EQ(canvas_->NextObjectNumber(503), 3);

  CToolObject* series = Tool(TOOL_KIND_HORZ_LINE, {{0, Mid()}});
  series->SetCommandNumber(28011);
  CVerticalLine* line = CanvasLine(stamps_[3]);
  line->SetCommandNumber(29511);
  TestFormula* formula = Formula(0, 0, "Own");
  auto* formulaTool = new CTrendLine(nullptr);
  formulaTool->SetCommandNumber(28031);
  formula->GetToolList()->AddTail(formulaTool);
  // A tool answers to its own number and to the one 1000 below it: 28011 is also found by 27011,
  // 29511 by 28511. The neighbour 28012 finds nothing, and neither does 30011, which lies above
  // all the numbers. The three tools sit in the series', the canvas's and a formula's list, so
  // each place is searched.
  const struct {
    int command;
    CDrawObject* found;
  } cases[] = {{28011, series}, {27011, series}, {29511, line}, {28511, line}, {28031, formulaTool},
               {27031, formulaTool}, {28012, nullptr}, {30011, nullptr}};
  for (const auto& c : cases) EXPECT_EQ(canvas_->FindToolByCommand(c.command), c.found) << c.command;
  // The canvas's own list is asked first.
  line->SetCommandNumber(28011);
  EXPECT_EQ(canvas_->FindToolByCommand(28011), line);
}

TEST_F(CanvasToolsTest, TheToolCommandsDeleteAndTheirStatesFollowTheTools) {
  // Asks for the state the way a menu does, by routing an update request through the canvas to a
  // fresh probe.
  auto enabled = [this](UINT nID) {
    charttests::StateProbe probe;
    probe.m_nID = nID;
    canvas_->OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &probe, nullptr);
    return probe.enabled != FALSE;
  };
  EXPECT_FALSE(enabled(CCanvas::ID_TOOL_DELETE_ALL)) << "no tool yet";
  EXPECT_FALSE(enabled(CCanvas::ID_TOOL_REMOVE_DIALOG));
  TestFormula* formula = Formula(0, 0, "Own");
  formula->GetToolList()->AddTail(new CTrendLine(nullptr));
  EXPECT_TRUE(enabled(CCanvas::ID_TOOL_DELETE_ALL)) << "a formula object's tool counts";
  EXPECT_TRUE(enabled(CCanvas::ID_TOOL_REMOVE_DIALOG));

  // 26009 on a price line does nothing; on another tool it goes.
  CToolObject* price = Tool(TOOL_KIND_PRICE_LINE, {{0, Mid()}});
  canvas_->SetSelectObject(price);
  canvas_->SendMessage(WM_COMMAND, CCanvas::ID_TOOL_DELETE, 0);
  EXPECT_TRUE(Holds(main_stock_->GetToolList(), price));
  EXPECT_EQ(canvas_->GetSelectObject(), price);
  CToolObject* text = Tool(TOOL_KIND_TEXT, {{stamps_[3], Mid()}});
  canvas_->SetSelectObject(text);
  // A stage other than 0 makes it visible that deleting the selected tool also abandons a drawing
  // step in progress.
  canvas_->SetThirdPointStage(2);
  canvas_->SendMessage(WM_COMMAND, CCanvas::ID_TOOL_DELETE, 0);
  EXPECT_FALSE(Holds(main_stock_->GetToolList(), text));
  EXPECT_EQ(canvas_->GetSelectObject(), nullptr);
  EXPECT_EQ(canvas_->GetThirdPointStage(), 0);

  // The text tool's edit end: a text kept clears the selection; an empty one deletes it.
  CToolObject* kept = Tool(TOOL_KIND_TEXT, {{stamps_[4], Mid()}});
  canvas_->SetSelectObject(kept);
  // The message carries the tool in lParam and whether it has text in wParam. It returns 1 in both
  // cases, so the outcome shows in the selection and the list.
  EXPECT_EQ(canvas_->SendMessage(CCanvas::WM_TEXTTOOL_EDIT_END, 1, reinterpret_cast<LPARAM>(kept)), 1);
  EXPECT_EQ(canvas_->GetSelectObject(), nullptr);
  EXPECT_TRUE(Holds(main_stock_->GetToolList(), kept));
  // The first message cleared the selection, so it is set again to put the empty text in the same
  // situation.
  canvas_->SetSelectObject(kept);
  EXPECT_EQ(canvas_->SendMessage(CCanvas::WM_TEXTTOOL_EDIT_END, 0, reinterpret_cast<LPARAM>(kept)), 1);
  EXPECT_FALSE(Holds(main_stock_->GetToolList(), kept));

  // 30003 deletes every tool and resets the tool kind.
  frame_->SetAssistToolKind(506, 0);
  // The price line that the single delete refused is still in the list here; deleting everything
  // takes it too.
  canvas_->SendMessage(WM_COMMAND, CCanvas::ID_TOOL_DELETE_ALL, 0);
  EXPECT_EQ(canvas_->HasAnyTool(), 0);
  EXPECT_EQ(frame_->GetAssistToolKind(), 0);
  EXPECT_FALSE(enabled(CCanvas::ID_TOOL_DELETE_ALL));
}

TEST_F(CanvasToolsTest, TheRemoveDialogRemovesTheChosenKinds) {
  // Leaves kinds 502, 503, 506 and 561, where 506 is drawn by the formula and 503 lies in the
  // canvas's own list.
  auto populate = [this]() {
    Formula(1, 0, "Lines");
    Tool(TOOL_KIND_HORZ_LINE, {{0, Mid()}});
    Tool(TOOL_KIND_TEXT, {{stamps_[3], Mid()}});
    CanvasLine(stamps_[4]);
  };
  // Sorted, because the order in the two lists depends on where and when each tool was added.
  // Lists held by formula objects are not read.
  auto kinds = [this]() {
    std::vector<int> out;
    for (CObList* list : {canvas_->GetCanvasToolList(), main_stock_->GetToolList()})
      for (POSITION pos = list->GetHeadPosition(); pos;)
        out.push_back(static_cast<CDrawObject*>(list->GetNext(pos))->GetObjectKind());
    std::sort(out.begin(), out.end());
    return out;
  };
  const int textAndLine[] = {561, 503};
  const int all[] = {-1};
  const int horzOnly[] = {502};
  // The cancelled case checks every row as well, so it proves that the checks alone remove nothing
  // and that OK is what applies them.
  const struct {
    int result;
    const int* chosen;
    int count;
    std::vector<int> left;
    bool formulaStays;
  } cases[] = {
      {IDOK, textAndLine, 2, {502, 506}, true},  // 506: the staying formula's own line
      {IDOK, all, 1, {}, false},         // every kind: the path that takes formula-drawn tools too
      {IDOK, horzOnly, 1, {503, 506, 561}, true},
      {IDCANCEL, all, 1, {502, 503, 506, 561}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.left.size());
    populate();
    // The timer has to be set before the command below, which blocks until the answer closes the
    // dialog.
    AnswerRemoveDialog(c.result, std::vector<int>(c.chosen, c.chosen + c.count));
    canvas_->SendMessage(WM_COMMAND, CCanvas::ID_TOOL_REMOVE_DIALOG, 0);
    EXPECT_EQ(kinds(), c.left);
    EXPECT_EQ(main_stock_->GetFormulaChartObjectList()->IsEmpty(), !c.formulaStays);
    canvas_->RemoveToolsOfKind(-1);
    main_stock_->RemoveAllFormulaCharts();
  }
}

TEST_F(CanvasToolsTest, RemovingOneToolAsksItsList) {
  CVerticalLine* own = CanvasLine(stamps_[2]);
  EXPECT_EQ(canvas_->RemoveTool(own), 1);
  CToolObject* series = Tool(TOOL_KIND_TREND_LINE, {{stamps_[2], Mid()}, {stamps_[4], Mid()}});
  EXPECT_EQ(canvas_->RemoveTool(series), 1) << "the owner's removal";
  TestFormula* formula = Formula(0, 0, "Own");
  auto* formulaTool = new CTrendLine(nullptr);
  formula->GetToolList()->AddTail(formulaTool);
  EXPECT_EQ(canvas_->RemoveTool(formulaTool), 1);
  EXPECT_TRUE(formula->GetToolList()->IsEmpty());
  // Has an owner but is in no list, so the removal finds nothing and returns 0. It lives on the
  // stack and must not be deleted.
  CTrendLine stray;
  stray.SetOwnerChart(chart_);
  EXPECT_EQ(canvas_->RemoveTool(&stray), 0);
  EXPECT_EQ(canvas_->RemoveTool(nullptr), 0);
}

TEST_F(CanvasToolsTest, TheTextClickTimerRunsOnTheCanvasWindowBetweenTheReleases) {
  platform::ManualClock clock;
  // Moves the clock by 10 ms and takes the timer messages out of the canvas window's queue without
  // dispatching them, so no handler runs. Other timers of that window are removed too but not
  // counted.
  auto timerTicks = [this, &clock]() {
    clock.AdvanceMs(10);
    int ticks = 0;
    MSG msg;
    while (::PeekMessage(&msg, canvas_->GetSafeHwnd(), WM_TIMER, WM_TIMER, PM_REMOVE))
      ticks += msg.wParam == kTextToolClickTimer ? 1 : 0;
    return ticks;
  };
  auto* text = static_cast<CTextTool*>(Tool(TOOL_KIND_TEXT, {{stamps_[3], Mid()}}));
  // The click state belongs to the class, not to the tool. The first release after a recorded
  // click returns 0 and starts the timer; the second returns 1 and ends it.
  CTextTool::RecordFirstClick(text, pane_, canvas_, CPoint(50, 50));
  EXPECT_EQ(CTextTool::OnClickRelease(canvas_), 0);
  EXPECT_EQ(timerTicks(), 1);
  EXPECT_EQ(CTextTool::OnClickRelease(canvas_), 1);
  EXPECT_EQ(timerTicks(), 0) << "the second release kills the timer";
  CTextTool::RecordFirstClick(text, pane_, canvas_, CPoint(50, 50));
  CTextTool::OnClickRelease(canvas_);
  // Ends the click sequence after its first release, and leaves no click state behind for later
  // tests.
  CTextTool::ResetClickState();
  EXPECT_EQ(timerTicks(), 0) << "so does a reset";
}

TEST(CanvasToolFamilies, FamiliesAreToldByClass) {
  CHorizontalLine horz;
  CTextTool text;
  CCrossLine cross;
  CZoomRect zoom;
  CToolObject plain(701);
  CChartObject chart;
  // The class decides, not the kind number: a plain CToolObject of kind 701 has no family, and
  // neither has a chart object or a null pointer. The cross line and the zoom rectangle share
  // family 600.
  const struct {
    CObject* object;
    int family;
  } cases[] = {{&horz, 501}, {&text, 550}, {&cross, 600}, {&zoom, 600}, {&plain, 0}, {&chart, 0}, {nullptr, 0}};
  for (const auto& c : cases) EXPECT_EQ(CCanvas::GetToolFamily(c.object), c.family);
}

// ---- Help topics and cursors ----

class CanvasHelpTest : public CanvasToolsTest {
 protected:
  void SetUp() override {
    CanvasToolsTest::SetUp();
    // Records the target and reports success, so a test can read what would have been opened and
    // nothing starts on the desktop.
    platform::SetDesktopOpener([this](const std::string& target) {
      opened_.push_back(target);
      return true;
    });
    ::WritePrivateProfileString("SystemChart", "System", "http://help.invalid/system.html", kHelpFile);
    ::WritePrivateProfileString("SystemChart", "OverlapObject", "https://help.invalid/overlap.html", kHelpFile);
    ::WritePrivateProfileString("SystemChart", "TrendLine", "notepad", kHelpFile);
  }
  void TearDown() override {
    ::WritePrivateProfileString("SystemChart", nullptr, nullptr, kHelpFile);
    std::error_code ignored;
    // The error code overload does not throw when the file was not written.
    std::filesystem::remove("HelpLink.ini", ignored);
    // The process mode and the simulator's page are process-wide. Left set, they would redirect
    // the help topics of later tests.
    legacykit::TIV_AFX_DATA::GetData().nProcessMode = 0;
    CCanvasViewWnd::SetOptionSimulatorHelpPage("");
    // The selection must let go of strategyObject_ before it is deleted below. The null checks
    // cover a SetUp that failed before the canvas existed.
    if (canvas_) canvas_->SetSelectObject(nullptr);
    if (main_stock_) main_stock_->RemoveAllFormulaCharts();
    delete strategyObject_;
    CanvasToolsTest::TearDown();
  }
  // The selection becomes a strategy object of the signal kind.
  void SelectStrategy(int nSignalKind) {
    // Call this once per test: the strategy goes to the main series, but the fixture keeps a
    // single pointer to the selected object and deletes just that one.
    auto* strategy = new TestStrategy("Cross", "C:\\F\\Cross.qst");
    SYSTRADE_INFO info;
    info.Name = "Cross";
    // Index 1 of the run state carries the signal kind, which decides between the web topic (3)
    // and the signal help dialog (5).
    info.RunState[1] = nSignalKind;
    strategy->SetSysTradeInfo(info);
    main_stock_->AddFormulaList(strategy);
    strategyObject_ = new CChartObject(FORMULA_OBJECT_STRATEGY, main_stock_);
    canvas_->SetSelectObject(strategyObject_);
  }
  // The leading ".\\" keeps the file in the working directory; the profile functions look for a
  // bare name in the Windows directory.
  static constexpr char kHelpFile[] = ".\\HelpLink.ini";
  std::vector<std::string> opened_;
  CChartObject* strategyObject_ = nullptr;
};

TEST_F(CanvasHelpTest, AStrategyOfTheMarketKindOpensItsTopicWhenTheHostAllowsNoDialog) {
  // A precondition of the test: with this ability bit set, the path taken by the command could
  // differ.
  ASSERT_EQ(canvas_->GetLimitAbility() & 0x400, 0u);
  SelectStrategy(3);
  canvas_->SendMessage(WM_COMMAND, 26003, 0);
  EXPECT_EQ(opened_, std::vector<std::string>{"http://help.invalid/system.html"});
}

TEST_F(CanvasHelpTest, ABuiltInSignalStrategyOpensTheSignalHelpInstead) {
  SelectStrategy(5);
  // The modal help is closed as soon as it shows.
  static int shown;
  // The counter is static because the callback cannot capture, so it keeps its value if the test
  // is repeated in the same process.
  shown = 0;
  struct Close {
    static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD) {
      HWND dialog = ::FindWindowA(nullptr, "TIV买卖信号帮助");
      if (dialog == nullptr) return;
      ::KillTimer(nullptr, id);
      // Counted after the timer is stopped, so one dialog gives exactly 1.
      ++shown;
      ::SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    }
  };
  ::SetTimer(nullptr, 0, 20, &Close::Tick);
  canvas_->SendMessage(WM_COMMAND, 32997, 0);
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(opened_.empty());
}

TEST_F(CanvasHelpTest, TopicsWithoutASafeAddressShowTheNoHelpBox) {
  main_.answer = IDOK;
  const std::string noHelp = legacykit::LoadResString(CCanvas::kNoHelpTopicString).GetString();
  // An empty expected text could match a box that shows nothing, so the resource must really be
  // loaded.
  ASSERT_FALSE(noHelp.empty());
  // Three ways to end without a page: the kind has no topic, the stored entry is "notepad" and not
  // a web address, or the topic has no entry at all.
  const struct {
    int kind;
    const char* why;
  } cases[] = {{TOOL_KIND_PRICE_LINE, "no topic of its own"}, {TOOL_KIND_TREND_LINE, "a program is no help page"},
               {TOOL_KIND_TEXT, "no address stored"}};
  for (const auto& c : cases) {
    CToolObject* tool = Tool(c.kind, {{stamps_[2], Mid()}, {stamps_[4], Mid()}});
    canvas_->SetSelectObject(tool);
    // Cleared for each kind, because the comparison demands exactly one box with exactly this
    // text.
    main_.texts.clear();
    canvas_->SendMessage(WM_COMMAND, 26010, 0);
    EXPECT_EQ(main_.texts, std::vector<std::string>{noHelp}) << c.why;
  }
  canvas_->SetSelectObject(nullptr);
  EXPECT_TRUE(opened_.empty());
  main_.texts.clear();
  canvas_->SendMessage(WM_COMMAND, 26016, 0);
  EXPECT_TRUE(main_.texts.empty()) << "without a selection nothing happens";
}

TEST_F(CanvasHelpTest, TheFixedTopicsAndTheOptionSimulatorsPage) {
  canvas_->SendMessage(WM_COMMAND, CCanvas::ID_HELP_OVERLAP_OBJECT, 0);
  EXPECT_EQ(opened_, std::vector<std::string>{"https://help.invalid/overlap.html"});
  legacykit::TIV_AFX_DATA::GetData().nProcessMode = 5;
  CCanvasViewWnd::SetOptionSimulatorHelpPage("https://help.invalid/options.html");
  canvas_->SendMessage(WM_COMMAND, CCanvas::ID_HELP_ASSIST_CHART, 0);
  EXPECT_EQ(opened_.back(), "https://help.invalid/options.html");
  // "System" has an address of its own in the help file, yet the simulator's page takes
  // precedence.
  EXPECT_EQ(canvas_->GetViewWnd()->OpenHelpTopic("System"), 1) << "every topic opens the host's page";
  EXPECT_EQ(opened_.back(), "https://help.invalid/options.html");
}

TEST(CanvasHelpTopics, KindsNameTheirTopics) {
  // An empty string, not a null pointer, means that a kind has no topic, so the result can be
  // compared directly.
  const struct {
    int kind;
    const char* topic;
  } cases[] = {{101, "BarChart"}, {152, "System"},  {520, "Andrew'sPitchFork"}, {561, "Text"}, {701, "AutoTrendLine"},
               {517, ""},         {522, ""},        {605, ""},                  {702, ""},     {0, ""}};
  for (const auto& c : cases) EXPECT_STREQ(CCanvas::GetHelpTopic(c.kind), c.topic) << c.kind;
}

TEST(CanvasToolCursors, KindsChooseTheirCursorsAndTheThirdPointStage) {
  const struct {
    unsigned kind;
    UINT cursor;
    int stage;
  } cases[] = {{605, 10810, 0}, {503, 10810, 0}, {520, 10812, 1}, {523, 11351, 1}, {524, 11351, 1},
               {1, 10780, 0},   {602, 10144, 0}, {604, 10811, 0}, {0, 0, 0},       {9999, 0, 0}};
  CCanvas canvas;  // no view
  for (const auto& c : cases) {
    EXPECT_EQ(CCanvas::GetToolCursorId(c.kind), c.cursor) << c.kind;
    // Set to 3, a value no case expects, so that a stage left untouched is noticed. The stage
    // changes even though no cursor can be made without a view.
    canvas.SetThirdPointStage(3);
    EXPECT_EQ(canvas.SetToolCursor(c.kind), nullptr) << "no view, no cursor";
    EXPECT_EQ(canvas.GetThirdPointStage(), c.stage) << c.kind;
  }
}

TEST_F(CanvasToolsTest, EveryCursorOfTheTableIsInTheResourceLibrary) {
  // The cursors come from this library; without it each kind below would fail for the same reason.
  ASSERT_NE(legacykit::TIV_AFX_DATA::GetData().hResourceDll, nullptr);
  for (unsigned kind : {1u, 502u, 503u, 504u, 505u, 506u, 507u, 508u, 509u, 510u, 511u, 512u, 513u, 514u, 515u, 516u,
                        520u, 521u, 523u, 551u, 552u, 553u, 554u, 555u, 556u, 557u, 558u, 559u, 560u, 561u, 562u, 563u,
                        602u, 603u, 604u, 605u, 701u}) {
    EXPECT_NE(canvas_->SetToolCursor(kind), nullptr) << kind;
  }
  // Kind 0 has no cursor id in the table, but with a view it still gives a usable cursor.
  EXPECT_NE(canvas_->SetToolCursor(0), nullptr) << "the arrow";
  // The pointer moves set the cursor again and again: the library's cursor is made once,
  // and destroying the shared handle leaves it usable.
  HCURSOR line = canvas_->SetToolCursor(506);
  EXPECT_EQ(canvas_->SetToolCursor(506), line);
  ::DestroyCursor(line);
  // GetIconInfo fails on a destroyed handle, so its success shows that the cursor survived. It
  // also creates bitmaps that the caller must delete.
  ICONINFO info{};
  EXPECT_TRUE(::GetIconInfo(line, &info));
  if (info.hbmColor) ::DeleteObject(info.hbmColor);
  if (info.hbmMask) ::DeleteObject(info.hbmMask);
  EXPECT_EQ(canvas_->SetToolCursor(506), line);
}

}  // namespace canvas_tools_test
