// The canvas's answers to the engine's overrides of this group, and the chart events the
// frame passes in from the host.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "basekit/convert.h"
#include "basekit/tivexcept.h"
#include "stratlab/canvas/canvas.h"
#include "legacykit.h"
#include "stratlab/objects/formulachart.h"
#include "stratlab/objects/stock.h"
#include "stratlab/series/basicchart.h"
#include "stratlab/series/pricechart.h"
#include "stratlab/series/xpoint.h"
#include "stratlab/shell/chartview.h"
#include "stratlab/tools/tool_object.h"

namespace {

constexpr UINT kNoData = 60106;
constexpr UINT kBadServerIndicator = 62760;
constexpr int kSignalRequestFailed = 3;
// Shifts the date ten digits to the left so that date and time share one sortable number. A ULONG
// time is at most 4294967295, below 10000000000, so it cannot spill into the date.
constexpr LONGLONG kDateScale = 10000000000LL;

}  // namespace

int CCanvas::IsLinkCanvasViewWnd() {
  if (m_pFrame && m_pFrame->GetChartMode() == 1) return GetViewWnd() ? 1 : 0;
  return 1;
}

// Chooses the answer by what the canvas was requesting. A 0 means the failure closed the canvas or
// dropped a server indicator; a 1 means the canvas carries on. RcvNetworkError turns the two round
// for its caller.
int CCanvas::HandleRequestError(const CString& strText) {
  switch (GetReqMode()) {
    case 1:
      if (!strText.IsEmpty()) legacykit::ScreenMsgBox(5, 0, this, MB_ICONERROR, strText);
      ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
      QueryCloseWnd();
      return 0;
    case 3:
      // The waiting reference request failed; the others go on.
      for (INT_PTR i = 0; i < m_RefRequests.GetSize(); ++i) {
        auto* ref = static_cast<CHART_REQUEST*>(m_RefRequests[i]);
        if (ref->state != CHART_REQUEST_SENT) continue;
        ref->state = CHART_REQUEST_FAILED;
        if (GetViewMsg() && !strText.IsEmpty())
          legacykit::ScreenMsgBox(5, 0, this, MB_ICONERROR, ref->code + "\n" + strText);
        // One error answers one request, so the loop stops at the first entry marked as sent;
        // later entries keep their state.
        break;
      }
      if (CheckNextRefBongData() == 0) {
        MergeTimeAxis();
        m_pXPoint->ClearPositionCount();
        RecalcLayout();
      }
      return 1;
    case 4:
      if (GetViewMsg() && !strText.IsEmpty()) legacykit::ScreenMsgBox(5, 0, this, MB_ICONERROR, strText);
      m_SignalRequest.status = kSignalRequestFailed;
      ResetTivSignalSystem();
      CheckNextRefBongData();
      return 1;
    case 6:
      DropServerIndicator(strText);
      return 0;
    default:
      return 1;
  }
}

// ---- Server indicators ----------------------------------------------------------------------

void CCanvas::QueueServerIndicator(CFormulaChart* pIndicator) {
  if (pIndicator == nullptr) return;
  if (m_nMarketIndicatorIndex < 0) {  // idle: a new list, the finished one forgotten
    m_ServerIndicators.RemoveAll();
    m_nMarketIndicatorIndex = 0;
  }
  m_ServerIndicators.Add(pIndicator);
  m_bServerIndicatorsDone = 0;
}

void CCanvas::ForgetFormulaObject(CObject* pObject) {
  if (POSITION at = pObject ? m_FormulaObjects.Find(pObject) : nullptr) m_FormulaObjects.RemoveAt(at);
  // The slot is set to null instead of removed, because m_nMarketIndicatorIndex counts positions
  // in this list and closing the gap would make it skip an indicator. ServerIndicatorAt answers
  // null for such a slot.
  for (INT_PTR i = 0; i < m_ServerIndicators.GetSize(); ++i)
    if (m_ServerIndicators[i] == pObject) m_ServerIndicators[i] = nullptr;
}

// Null also covers an index outside the list and a canvas with no main stock. The list lookup
// compares addresses, so a stored pointer is checked before the object behind it is used.
CFormulaChart* CCanvas::ServerIndicatorAt(int nIndex) {
  if (nIndex < 0 || nIndex >= m_ServerIndicators.GetSize() || m_pMainStock == nullptr) return nullptr;
  auto* indicator = static_cast<CFormulaChart*>(m_ServerIndicators[nIndex]);
  // Gone from the chart while its definition was on its way: null.
  return indicator && m_pMainStock->GetFormulaChartObjectList()->Find(indicator) ? indicator : nullptr;
}

// Moves past the current entry before asking for more; any result but 1 from SendRequestData ends
// the list.
void CCanvas::NextServerIndicator() {
  ++m_nMarketIndicatorIndex;
  if (SendRequestData() != 1) FinishServerIndicators();
}

void CCanvas::DropServerIndicator(const CString& strText) {
  if (GetViewMsg() && !strText.IsEmpty()) legacykit::ScreenMsgBox(5, 0, this, MB_ICONERROR, strText);
  if (CFormulaChart* indicator = ServerIndicatorAt(m_nMarketIndicatorIndex)) RemoveFormulaObject(indicator);
  NextServerIndicator();
}

void CCanvas::FinishServerIndicators() {
  m_bServerIndicatorsDone = 1;
  if (m_nMainReqStatus == CHART_REQUEST_RECEIVED) {
    OnLoadProgress(0, 0);
    MainStockApply();
  }
  // With -1 the list counts as idle, so the next QueueServerIndicator empties it and starts again
  // at 0.
  m_nMarketIndicatorIndex = -1;
}

// Takes the definition for the indicator at the current index: checks the head and its length
// field, reads the record, hands it to the indicator and compiles it there. A failure on the way
// goes through DropServerIndicator, which also moves the list on, so one bad definition does not
// hold up the rest.
int CCanvas::RcvPurIndicInfo(void* pFrame, int nLength) {
  if (m_ServerIndicators.IsEmpty() || m_nMarketIndicatorIndex < 0 ||
      m_nMarketIndicatorIndex >= m_ServerIndicators.GetSize())
    return 0;
  CFormulaChart* indicator = ServerIndicatorAt(m_nMarketIndicatorIndex);
  if (indicator == nullptr) {
    // Taken off the chart while its definition was on its way: nothing to give it.
    NextServerIndicator();
    return 0;
  }
  const auto* bytes = static_cast<const BYTE*>(pFrame);
  constexpr int kHead = static_cast<int>(sizeof(SERVER_INDICATOR_HEAD));
  // The record's length is trusted only when it is a plain number that the frame holds.
  long length = -1;
  if (bytes != nullptr && nLength >= kHead) {
    const auto* head = reinterpret_cast<const SERVER_INDICATOR_HEAD*>(bytes);
    const CString digits = FieldText(head->dataLength, sizeof head->dataLength, FieldTrim::WhiteSpace);
    const LPCSTR text = digits;
    if (!digits.IsEmpty() && std::all_of(text, text + digits.GetLength(), [](char c) { return c >= '0' && c <= '9'; }))
      length = std::atol(text);  // at most eight digits
    // With 500 bytes after the head, a field of 00000600 is refused and 00000500 passes. Zero gets
    // through here but fails the length test below, as -1 does.
    if (length > nLength - kHead) length = -1;
  }
  _FORMULA_BASICINFO formula;
  CFormulaManager manager;
  bool taken = false;
  // This general text serves each refusal, unless the compile step fails and puts its own message
  // in its place.
  CString error = legacykit::LoadResString(kBadServerIndicator);
  if (length > 0) {
    const auto* head = reinterpret_cast<const SERVER_INDICATOR_HEAD*>(bytes);
    formula.kind = KIND_INDICATOR;  // the record is read as this kind
    if (manager.GetFrameInfo(&formula, bytes + kHead, static_cast<int>(length)) == kFormulaFileOk && formula.data) {
      formula.name = FieldText(head->name, sizeof head->name, FieldTrim::WhiteSpace);
      formula.path.Empty();
      indicator->TakeFormula(formula);
      try {
        indicator->CompileFormula(GetSafeHwnd());
        taken = true;
      } catch (CTivException* e) {
        error = e->GetErrorMessage();
        // The exception is caught by pointer in the MFC manner, so the catcher has to free it with
        // Delete.
        e->Delete();
      }
    }
  }
  // Reached on success and on refusal alike, so the record is released on either path.
  CFormulaManager::DeleteFormulaPointer(&formula, FALSE);
  if (!taken) {
    // A frame that cannot be taken would stop the list: the indicator goes, the next is asked.
    DropServerIndicator(error);
    return 0;
  }
  ++m_nMarketIndicatorIndex;
  const int sent = SendRequestData();
  if (sent == -1) return 0;
  if (sent != 1) FinishServerIndicators();
  return 1;
}

int CCanvas::RcvNetworkError(LPCSTR lpszText) { return HandleRequestError(lpszText ? lpszText : "") == 0 ? 1 : 0; }

// A set nQuiet bypasses the request mode: the canvas goes to QueryCloseWnd whatever it was waiting
// for, and the text appears only if GetViewMsg allows it.
void CCanvas::RcvDataError(int nQuiet) {
  const CString text = legacykit::LoadResString(kNoData);
  if (nQuiet) {
    if (GetViewMsg()) legacykit::ScreenMsgBox(5, 0, this, MB_ICONERROR, text);
    QueryCloseWnd();
    return;
  }
  HandleRequestError(text);
}

void CCanvas::SetOtherChartPoint(double dValue) {
  m_dOtherChartPoint = dValue;
  // InitMainStockApply reads this second copy for chart kinds 2 to 5.
  m_ChartProperty.request.pnfchartcan = dValue;
}

double CCanvas::GetOtherChartPoint(int nDecimals, double dHigh, double dLow) {
  return CalcNiceStep(nDecimals, dHigh, dLow);
}

void CCanvas::InitMainStockApply() {
  CHART_PROPERTY& property = m_ChartProperty;
  const int kind = property.request.chartkind;
  if (kind != 0) FormulaChartAllDelete(FORMULA_OBJECT_STRATEGY, 1);
  if (kind == 6) {
    const double low = m_dLowest, high = m_dHighest;
    // A quarter of the price range as a percentage of the low, capped at 5 on the next line. Low
    // 100 and high 112 give 3; high 140 gives 10, cut to 5. A low of 0 would divide by zero and
    // yields 0 instead.
    const double value = low != 0 ? (high - low) * 0.25 / low * 100 : 0.0;
    property.display.line.value = std::min(value, 5.0);
  } else if (kind >= 2 && kind <= 5) {
    property.display.line.value = property.request.pnfchartcan;
  }
  delete m_pScrollBitmap;
  m_pScrollBitmap = nullptr;
  const int mode = m_pFrame ? m_pFrame->GetChartMode() : 0;
  int32_t& scale = property.yaxis.yaxis_format;
  // Changes the format 2 to 1 and keeps bits 4 to 7, so 0x32 becomes 0x31. Chart modes other than
  // 0 and 1 keep the value.
  if ((scale & ~0xF0) == 2 && (mode == 0 || mode == 1)) scale = (scale & 0xF0) | 1;
}

LONGLONG CCanvas::GetXAxisLastTime(int& nPeriod) {
  nPeriod = 0;
  CHART_PROPERTY axis;
  if (!m_pMainStock || !m_pXPoint->GetSymbolViewInfo(axis) || axis.request.chartkind != 0) return 0;
  int count = 0;
  const LONGLONG* list = m_pXPoint->GetDateTimeList(count);
  int margin = m_CanvasProperty.etc.MaginCount;
  if (margin < 0 || margin > 100) margin = 10;
  // Steps back over the margin at the end of the time list: 300 entries and a margin of 10 give
  // index 289. A list no longer than its margin gives a negative index, and the caller gets 0 with
  // nPeriod still 0.
  const int index = count - margin - 1;
  if (!list || index < 0) return 0;
  nPeriod = axis.request.bongjugi;
  return list[index];
}

int CCanvas::SetPricePickMode(int bOn) {
  const int flag = bOn ? 1 : 0;
  // Comparing the normalised flag means that a repeated switch, even with another non-zero value,
  // changes nothing and returns 0.
  if (flag == m_bPricePickMode) return 0;
  m_bPricePickMode = flag;
  CANVAS_PROPERTY property = m_CanvasProperty;
  property.etc.AlwaysCrossLine = flag;
  SetCanvasProperty(property);
  return 1;
}

int CCanvas::OnStockDataEvent(const STOCK_DATA_EVENT& event) {
  if (!m_pMainStock) return 0;
  switch (event.kind) {
    case 4:
      SetPricePickMode(event.values[0]);
      return 1;
    case 3:
      // Every price line of the main series goes.
      if (RemovePriceLines()) {
        SetRecalcFlag(1);
        RedrawAll();
      }
      return 1;
    default:
      return 0;
  }
}

int CCanvas::ScrollToTime(LONG lDate, ULONG ulTime) {
  // The cast comes first because the product does not fit a 32-bit LONG. Date 20240102 and time
  // 93000 give 202401020000093000.
  const LONGLONG stamp = static_cast<LONGLONG>(lDate) * kDateScale + ulTime;
  int index = m_pXPoint->FindIndex(stamp);
  if (index < 0) return 0;
  int count = 0;
  const LONGLONG* list = m_pXPoint->GetDateTimeList(count);
  // A stamp between two bars belongs to the earlier one.
  if (list && index + 1 < count && list[index + 1] >= stamp && list[index] > stamp && index > 0) --index;
  int first = 0, last = 0;
  m_pXPoint->GetViewIndexRange(first, last);
  if (first == index) return 0;
  // Keeps the number of visible bars: a view of 100 to 180 moved to index 40 becomes 40 to 120.
  m_pXPoint->SetViewIndexRange(index, index + (last - first));
  m_pXPoint->SetSpacingChanged(1);
  RedrawAll();
  return 1;
}

void CCanvas::RefreshAllStocks() {
  for (POSITION pos = m_StockList.GetHeadPosition(); pos;) {
    auto* stock = dynamic_cast<CStock*>(static_cast<CObject*>(m_StockList.GetNext(pos)));
    if (stock && stock->GetPriceChart()) stock->GetPriceChart()->CalcRange();
  }
}
