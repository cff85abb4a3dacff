// The canvas window's life and messages: creation and destruction, the end of a data
// request, the trade amounts, the commands that delete formula objects by kind, the
// commands passed to the frame, the command states and the response-wait timer.
#include <cstring>

#include "stratlab/canvas/canvas.h"
#include "stratlab/canvas/canvas_view.h"
#include "stratlab/graphs/simoptfileman.h"
#include "stratlab/objects/formulachart.h"
#include "stratlab/objects/stock.h"
#include "stratlab/reports/dataviewwnd.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/shell/chartview.h"
#include "stratengine/ifsystemchart.h"
#include "stratlab/tools/text/text_tool.h"

namespace {

// With this BaseGMT, OnCreate sets up neither the thread nor a time zone.
constexpr LONG kMarketTime = 0x7FFFFFFF;
constexpr int kReportFormulasRemoved = 12;

// The eight characters at the address, trimmed on both sides.
CString AmountKey(WPARAM wParam) {
  // WPARAM carries an address, so it must be readable in this process while the message is
  // handled. Shorter text ends at its terminator, and eight full characters need none. A null
  // address gives an empty key, which the handlers pass on like any other.
  const char* text = reinterpret_cast<const char*>(wParam);
  if (!text) return CString();
  CString key(text, static_cast<int>(strnlen(text, 8)));
  key.Trim();
  return key;
}

}  // namespace

int CCanvas::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CSysTradeMain::OnCreate(lpCreateStruct) == -1) return -1;
  m_pOptimizeWorker = nullptr;
  if (m_CanvasProperty.background.BaseGMT != kMarketTime) {
    SetThreadInit();
    SetComplexTimeZone(1, m_CanvasProperty.background.BaseGMT);
  }
  return 0;
}

void CCanvas::OnDestroy() {
  CTextTool::OnCanvasDestroyed(m_hWnd);
  // A running optimisation reads the canvas: it is stopped and waited for while the window
  // can still take its end message.
  if (HasSimOptCalc()) {
    m_bOptimizeStopRequest = 1;
    StopOptimization();
    WaitForOptimizeWorker();
  }
  // Listeners are told while the canvas still has its objects; FreeCanvasObjects runs further
  // down.
  NotifyListenersDestroyed();
  CSysTradeMain::OnDestroy();
  delete m_pScrollBitmap;
  m_pScrollBitmap = nullptr;
  ResetReponseWaitMode(1);
  RemoveThread();
  FreeCanvasObjects();
  // Both may point at objects just freed, so they are cleared at once; the command-state handlers
  // below test m_pMainStock for null.
  m_pMainStock = nullptr;
  m_pSelectObject = nullptr;
  CDataViewWnd* dataView = CDataViewWnd::GetShared();
  // The data view is shared, so its text is emptied only while it shows this canvas; another
  // canvas's text stays.
  if (m_pFrame && m_pFrame->GetSafeHwnd() && dataView && dataView->GetCanvas() == this)
    dataView->SetDataText(nullptr, CString(), 10);
  // The view gets the canvas's place back, blank.
  if (CCanvasViewWnd* view = GetViewWnd()) {
    CClientDC dc(view);
    CRect rc = m_rcCanvas;
    // FillSolidRect leaves out the right and bottom edges, so the rectangle grows by a pixel each
    // way to cover them too.
    rc.right += 1;
    rc.bottom += 1;
    MapWindowPoints(view, &rc);
    dc.FillSolidRect(&rc, ::GetSysColor(COLOR_WINDOW));
  }
  CSimOptFileMan::DeleteResultFiles(this);
}

void CCanvas::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kCanvasResponseTimer) {
    // The response timer fires once: it is killed before the wait mode is reset, and the base
    // handler doesn't see it. The other ids still reach the base after their own work.
    KillTimer(kCanvasResponseTimer);
    ResetReponseWaitMode(1);
    return;
  }
  if (nIDEvent == kTextToolClickTimer) CTextTool::OnClickTimer(this);
  if (nIDEvent == 355) CheckHoverCrossLine();
  if (nIDEvent == 400) StepAutoScroll();
  CSysTradeMain::OnTimer(nIDEvent);
}

void CCanvas::QueryCloseWnd() {
  // Posted, not sent, so the caller finishes its own handler before the frame reacts.
  if (m_pFrame && m_pFrame->GetSafeHwnd())
    m_pFrame->PostMessage(WM_CANVAS_FRAME_NOTIFY, 0, reinterpret_cast<LPARAM>(this));
}

void CCanvas::SetSystemReport(CWnd*, int nFlags) { CStratlabChart::NotifyReportWindows(this, nFlags); }

void CCanvas::LinkReportWindows(int nFlags) {
  // The text is rebuilt first, so that report windows reading it on the notice find the new one.
  BuildSeriesInfoText();
  CStratlabChart::NotifyReportWindows(this, nFlags);
}

LRESULT CCanvas::OnNcHitTest(CPoint point) {
  // Directly inside its view the canvas lets the mouse through, so the hit goes on to the windows
  // beneath it, the view among them.
  if (m_pViewWnd && GetParent() == m_pViewWnd) return HTTRANSPARENT;
  return CSysTradeMain::OnNcHitTest(point);
}

void CCanvas::SetRcvDataMinMax(double dLow, double dHigh) {
  m_dScrollLow = dLow;
  m_dScrollHigh = dHigh;
}

LRESULT CCanvas::OnEndRequest(WPARAM wParam, LPARAM) {
  CIFSystemChart* host = GetHost();
  // A wParam of 1 counts only while the main request's status is 1 and is otherwise dropped; other
  // values end the request without that test.
  if (wParam == 1) {
    if (GetMainReqStatus() != 1) return 0;
  }
  if (host) host->TivEndDataRequest();
  QueryCloseWnd();
  return 0;
}

LRESULT CCanvas::OnChartMessage2024(WPARAM wParam, LPARAM lParam) { return OnEndRequest(wParam, lParam); }

LRESULT CCanvas::OnRemainAmount(WPARAM wParam, LPARAM) {
  return static_cast<LRESULT>(GetRemainTradeAmount(AmountKey(wParam)));
}

LRESULT CCanvas::OnMaxAmount(WPARAM wParam, LPARAM) { return static_cast<LRESULT>(GetMaxTradeAmount(AmountKey(wParam))); }

LRESULT CCanvas::OnDelAmount(WPARAM wParam, LPARAM lParam) {
  DelTradeAmount(AmountKey(wParam), static_cast<unsigned>(lParam));
  return 0;
}

LRESULT CCanvas::OnSetAmount(WPARAM wParam, LPARAM lParam) {
  SetCurrentTradeAmount(AmountKey(wParam), static_cast<unsigned>(lParam));
  return 0;
}

LRESULT CCanvas::OnThreadInit(WPARAM, LPARAM) {
  SetDataThreadInit();
  return 0;
}

LRESULT CCanvas::OnTextToolClick(WPARAM, LPARAM lParam) {
  // The text tool opens its editor once the canvas shows its latest state.
  const auto* click = reinterpret_cast<const TEXT_CLICK_STATE*>(lParam);
  // The click state is read through the address in lParam, so it must outlive the handling of the
  // message. A null address does nothing, while a null pTool still gets the redraw.
  if (!click) return 0;
  RedrawAll();
  if (click->pTool) click->pTool->EditSelectedText(click->x, click->y, this);
  return 0;
}

// Deletes the formula objects of one kind in two passes: first those in the canvas's own list that
// no series lists, then those of each series, which the series removes itself. The result is 1
// when anything matched, not a count. With bRedraw 0 the recalculation, redraw and report notice
// are left to the caller.
int CCanvas::FormulaChartAllDelete(int nKind, int bRedraw) {
  int matched = 0;
  for (POSITION pos = m_FormulaObjects.GetHeadPosition(); pos;) {
    // GetNext moves pos on, so the object's own position is kept for RemoveAt; pos already stands
    // on the next entry when this one goes.
    const POSITION at = pos;
    auto* object = dynamic_cast<CFormulaChart*>(m_FormulaObjects.GetNext(pos));
    if (!object || object->GetObjectKind() != nKind) continue;
    // The objects of a series go with the series' lists below.
    if (CStock* stock = object->GetStock(); stock && stock->GetFormulaChartObjectList()->Find(object)) continue;
    m_FormulaObjects.RemoveAt(at);
    delete object;
    matched = 1;
  }
  for (POSITION pos = m_StockList.GetHeadPosition(); pos;) {
    auto* stock = static_cast<CStock*>(m_StockList.GetNext(pos));
    CObList* formulas = stock->GetFormulaChartObjectList();
    for (POSITION at = formulas->GetHeadPosition(); at;) {
      auto* object = dynamic_cast<CFormulaChart*>(formulas->GetNext(at));
      if (!object || object->GetObjectKind() != nKind) continue;
      // The selection is dropped before the series removes the object it points to.
      if (m_pSelectObject == object) m_pSelectObject = nullptr;
      stock->RemoveFormulaChartEx(object);
      matched = 1;
    }
  }
  // Done once after both passes, so many deletions cost a single recalculation and redraw.
  if (matched && bRedraw) {
    SetRecalcFlag(1);
    RedrawAll();
    SetSystemReport(this, kReportFormulasRemoved);
  }
  return matched;
}

void CCanvas::OnDeleteFormulaKind(UINT nID) {
  static const int kinds[] = {FORMULA_OBJECT_INDICATOR, FORMULA_OBJECT_SHOWME, FORMULA_OBJECT_PAINTBAR};
  // The command id is the table index, so the ids must run on from ID_CANVAS_DELETE_INDICATORS in
  // the table's order: that id plus 2 picks FORMULA_OBJECT_PAINTBAR. A new command in the range
  // needs an entry here.
  FormulaChartAllDelete(kinds[nID - ID_CANVAS_DELETE_INDICATORS], 1);
}

void CCanvas::OnDeleteStrategies() {
  // The trade amounts go in every chart mode, even in one where no formula kind is deleted below.
  DeleteTradeAmount();
  // Without a frame the mode counts as 0, so strategies are deleted. Modes other than 0, 1 and 4
  // delete no formulas.
  const int mode = m_pFrame ? m_pFrame->GetChartMode() : 0;
  if (mode == 0 || mode == 4)
    FormulaChartAllDelete(FORMULA_OBJECT_STRATEGY, 1);
  else if (mode == 1)
    FormulaChartAllDelete(FORMULA_OBJECT_SIMULATION, 1);
}

void CCanvas::OnFrameCommand(UINT nID) {
  // Sent, so the frame has finished the command when this returns.
  if (m_pFrame && m_pFrame->GetSafeHwnd()) m_pFrame->SendMessage(WM_COMMAND, nID, 0);
}

void CCanvas::OnUpdateNeedsMainSeries(CCmdUI* pCmdUI) { pCmdUI->Enable(m_pMainStock != nullptr); }

void CCanvas::OnUpdateStrategyCommand(CCmdUI* pCmdUI) {
  pCmdUI->Enable(m_pMainStock != nullptr && GetSystemObject() != nullptr);
}

void CCanvas::OnUpdateSimulationCommand(CCmdUI* pCmdUI) {
  // A missing frame disables the command here, unlike in OnDeleteStrategies, where it counts as
  // mode 0.
  pCmdUI->Enable(m_pMainStock != nullptr && m_pFrame && m_pFrame->GetChartMode() == 1);
}

// Only this one bit decides: an ability of 0x400 disables the command, 0x3FF leaves it enabled.
void CCanvas::OnUpdateSignalHelp(CCmdUI* pCmdUI) { pCmdUI->Enable((GetLimitAbility() & 0x400) == 0); }

void CCanvas::OnUpdateChartForm(CCmdUI* pCmdUI) { pCmdUI->Enable(m_pMainStock != nullptr); }
