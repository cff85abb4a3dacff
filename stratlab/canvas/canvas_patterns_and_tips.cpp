// The candle-pattern analysis of the main series (bar-pattern ShowMe objects loaded from the
// pattern formula files), the dialog of a marked bar, and tip notices from the system's
// other windows shown in the shared tip window.
#include <vector>

#include "basekit/tivexcept.h"
#include "stratlab/canvas/barpatterndlg.h"
#include "stratlab/canvas/canvas.h"
#include "formulaui/manager.h"
#include "legacykit.h"
#include "stratlab/objects/showme_barpattern.h"
#include "stratlab/objects/stock.h"
#include "platform/msgsender.h"
#include "platform/winprocess.h"
#include "stratlab/series/basicchart.h"
#include "stratlab/series/chartobject.h"
#include "stratlab/series/xpoint.h"
#include "stratlab/shell/chartview.h"
#include "stratlab/shell/systemchart.h"
#include "widgetlegacy/dialogs.h"

namespace {

constexpr UINT kPatternLabels = 62685;  // "全部分析|转升|续升|转跌|续跌"
const char* const kPatternFiles[] = {"\\Data\\PTN\\ptn_t.qpt", "\\Data\\PTN\\ptn_ru.qpt", "\\Data\\PTN\\ptn_u.qpt",
                                     "\\Data\\PTN\\ptn_rn.qpt", "\\Data\\PTN\\ptn_n.qpt"};
// Longer notices are refused: a tip shows a few short lines.
constexpr DWORD kTipNoticeLimit = 4096;

widgetlegacy::CTivTipWnd* g_pChartTip = nullptr;

void ShowPatternLoadError(CWnd* pOwner, CTivException* e) {
  legacykit::ScreenMsgBox(5, 0, pOwner, MB_OK | MB_ICONERROR, e->GetErrorMessage());
  e->Delete();
}

// Field n of text split at "|"; empty past the last field.
CString TipField(const CString& text, int nField) {
  int start = 0;
  for (int i = 0; i < nField; ++i) {
    const int bar = text.Find('|', start);
    if (bar < 0) return CString();
    start = bar + 1;
  }
  const int end = text.Find('|', start);
  return end < 0 ? text.Mid(start) : text.Mid(start, end - start);
}

}  // namespace

// ---- Candle patterns ----

CString CCanvas::GetPatternFilePath(UINT nCommand) {
  if (nCommand < ID_PATTERN_ALL || nCommand > ID_PATTERN_LAST) return CString();
  return legacykit::GetCurrentDirectoryA() + kPatternFiles[nCommand - ID_PATTERN_ALL];
}

int CCanvas::GetPatternObjectCount() {
  if (m_pMainStock == nullptr) return 0;
  int count = 0;
  CObList* formulas = m_pMainStock->GetFormulaChartObjectList();
  for (POSITION pos = formulas->GetHeadPosition(); pos;)
    if (dynamic_cast<CBPShowMe*>(formulas->GetNext(pos))) ++count;
  return count;
}

int CCanvas::LoadPatternFile(UINT nCommand) {
  if (m_pMainStock == nullptr || nCommand < ID_PATTERN_ALL || nCommand > ID_PATTERN_CLEAR) return 0;
  _FORMULA_BASICINFO formula;
  if (nCommand != ID_PATTERN_CLEAR) {
    formula.kind = 6;
    formula.name = legacykit::ExtractSubString(kPatternLabels, static_cast<int>(nCommand - ID_PATTERN_ALL), '|');
    formula.path = GetPatternFilePath(nCommand);
  }
  // Patterns under another name go; the same pattern shown already stays as it is.
  if (m_pMainStock->RemoveFormulasByCodeExcept(0, formula.name) == 0) return 1;

  if (nCommand != ID_PATTERN_CLEAR) {
    try {
      if (CFormulaBase::LoadFormula(&formula, 0, 1)) {
        CChartObject* priceChart = m_pMainStock->GetPriceChart();
        m_pMainStock->AddBarPatternShowMe(&formula, priceChart ? priceChart->GetSubCanvas() : nullptr);
      }
    } catch (CTivException* e) {
      ShowPatternLoadError(this, e);
    }
    CFormulaManager::DeleteFormulaPointer(&formula, FALSE);
  }
  SetRecalcFlag(1);
  m_pSelectObject = nullptr;
  RedrawAll();
  BuildSeriesInfoText();
  return 1;
}

void CCanvas::OnPatternCommand(UINT nID) {
  if (m_pFrame != nullptr && m_pFrame->GetApplyToAll()) {
    CObList* canvases = m_pFrame->GetCanvasList();
    for (POSITION pos = canvases->GetHeadPosition(); pos;)
      static_cast<CCanvas*>(canvases->GetNext(pos))->LoadPatternFile(nID);
    return;
  }
  LoadPatternFile(nID);
}

INT_PTR CCanvas::RunBarPatternDialog(CBarPatternDlg& dialog) { return dialog.DoModal(); }

int CCanvas::ShowBarPatternDialog(int x) {
  auto* pattern = dynamic_cast<CBPShowMe*>(m_pSelectObject);
  if (pattern == nullptr || m_pMainStock == nullptr || m_pXPoint == nullptr) return -1;
  const LONGLONG stamp = m_pXPoint->GetDateTimeAtX(x);
  const int position = m_pXPoint->GetIndexAtX(x);
  const int code = pattern->GetPatternCodeAt(stamp);
  if (code < 0) return code;
  // The marked bar in the price chart's bars; -1 (an empty picture) when it is not there.
  auto* chart = dynamic_cast<CBasicChart*>(m_pMainStock->GetPriceChart());
  CDataObjectArray* bars = chart ? chart->GetData() : nullptr;
  const DATA_OBJECT* marked = chart ? chart->FindBar(stamp, position) : nullptr;
  const int bar = marked ? static_cast<int>(marked - bars->GetData()) : -1;
  CBarPatternDlg dialog(this);
  dialog.SetBars(bars, bar, 5);
  const CHART_PROPERTY property = m_pMainStock->GetChartProperty();
  if (property.request.chartkind == 0 && property.display.bong.bongkind == 0) {
    const CHART_BONG_INFO& bong = property.display.bong;
    dialog.SetBarColors(bong.bong_upcolor, bong.bong_downcolor, bong.bong_upcolor, bong.bong_downcolor,
                        bong.plusbong_fill, bong.minusbong_fill);
  }
  dialog.SetPatternCode(code);
  RunBarPatternDialog(dialog);
  return 0;
}

// ---- Tip notices ----

CString CCanvas::GetChartTipName() {
  if (m_pMainStock == nullptr) return CString();
  return m_pMainStock->GetStockName() + m_pMainStock->GetPeriodString();
}

HWND CCanvas::GetTipReceiver() {
  HWND receiver = CSystemChart::GetAlertWnd();
  if (receiver == nullptr || !::IsWindow(receiver)) return nullptr;
  // The notice passes string addresses: only a window of this process can take them.
  DWORD owner = 0;
  ::GetWindowThreadProcessId(receiver, &owner);
  return owner == ::GetCurrentProcessId() ? receiver : nullptr;
}

widgetlegacy::CTivTipWnd* CCanvas::GetChartTipWnd() { return g_pChartTip; }

void CCanvas::DestroyChartTipWnd() {
  delete g_pChartTip;
  g_pChartTip = nullptr;
}

LRESULT CCanvas::OnCopyData(CWnd*, COPYDATASTRUCT* pData) {
  if (pData == nullptr || pData->dwData != TIP_NOTICE_CODE) return 0;
  if (pData->cbData > kTipNoticeLimit || (pData->cbData > 0 && pData->lpData == nullptr)) return 0;
  // 0: sent from this thread, so from this process.
  const DWORD sender = ::GetMessageSenderProcessId();
  if (sender != 0 && !::IsSystemProcess(sender)) return 0;
  // Exactly cbData bytes: the text carries no terminator.
  const CString text(static_cast<const char*>(pData->lpData), static_cast<int>(pData->cbData));
  const CString name = GetChartTipName();
  if (HWND receiver = GetTipReceiver())
    return ::SendMessage(receiver, WM_CHART_TIP_NOTICE, reinterpret_cast<WPARAM>(&text),
                         reinterpret_cast<LPARAM>(&name));
  const CString title = TipField(text, 0);
  const CString body = name + "\n" + TipField(text, 1);
  if (g_pChartTip != nullptr && g_pChartTip->GetSafeHwnd() != nullptr) {
    CString shownTitle, shownBody;
    g_pChartTip->GetTexts(shownTitle, shownBody);
    if (shownTitle.CompareNoCase(title) == 0 && shownBody.CompareNoCase(body) == 0) return 0;
    g_pChartTip->DestroyWindow();
  }
  if (g_pChartTip == nullptr) {
    g_pChartTip = new widgetlegacy::CTivTipWnd;
    g_pChartTip->SetMargins(CSize(10, 5));  // as the terminal's own notices
  }
  g_pChartTip->SetTipText(title, body);
  g_pChartTip->ShowTipWindow(CPoint(0, 0), CWnd::GetDesktopWindow(), 1, 0, false);
  return 0;
}
