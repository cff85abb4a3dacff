// The chart interface's operations as the frame takes part in them: formulas and references
// kept for a host-driven chart's first canvas and the formulas put on it, the routing of host
// data, and the request period and bar states.
#include <algorithm>
#include <cstring>

#include "stratlab/canvas/canvas.h"
#include "stratlab/canvas/chart_property_sheet.h"
#include "stratlab/canvas/canvas_view.h"
#include "stratlab/objects/stock.h"
#include "formulaui/manager.h"
#include "stratlab/shell/pending_items.h"
#include "stratlab/shell/chartview.h"

using stratlab::PendingFormula;
using stratlab::PendingReference;

namespace {

// The host's ability bit that forbids a formula kind; 0 for none.
unsigned ForbiddingBit(int nKind) {
  // Each kind has a bit of its own, so a host can forbid strategies (0x8) and still allow
  // indicators (0x1). An unlisted kind yields 0, and the mask test in AddPendingFormula then lets
  // it pass.
  switch (nKind) {
    case stratlab::kPendingIndicator: return 0x1;
    case stratlab::kPendingShowMe: return 0x2;
    case stratlab::kPendingPaintBar: return 0x4;
    case stratlab::kPendingStrategy: return 0x8;
    default: return 0;
  }
}

}  // namespace

// Queues a formula for the first canvas and returns 0, or returns -1 and leaves the queue and the
// strategy flag as they were. All the tests come before the allocation, so a refusal has nothing
// to undo. ApplyPendingFormulas later empties the queue of everything but strategies.
int CStratlabChart::AddPendingFormula(int nKind, LPCSTR lpszName, int nIndex, int nParam) {
  // Window modes, a chart that has its canvas, and mode 3 (references only) refuse formulas.
  if (IsWindowMode() || m_nChartMode == CHARTMODE_HOST_SIMPLE || GetCanvasCount() > 0) return -1;
  const CString name(lpszName ? lpszName : "");
  unsigned ability = 0;
  // Without a host the mask stays 0 and no kind is forbidden.
  if (m_pHost) m_pHost->TivGetLimitAbility(ability);
  if (ability & ForbiddingBit(nKind)) return -1;
  // One strategy at a time: the flag refuses a second one whatever its name, where the loop below
  // would only catch the same name.
  if (nKind == stratlab::kPendingStrategy && m_nStrategyPending) return -1;
  // Duplicates are judged by kind and name together, ignoring case: with an indicator "Trend"
  // queued, the indicator "TREND" is refused but a show-me called "Trend" is taken.
  for (INT_PTR i = 0; i < m_PendingFormulas.GetSize(); ++i) {
    const auto* pending = static_cast<const PendingFormula*>(m_PendingFormulas[i]);
    if (pending->kind == nKind && pending->name.CompareNoCase(name) == 0) return -1;
  }
  // The array stores bare pointers, so the queue owns this record until ApplyPendingFormulas
  // deletes it.
  auto* pending = new PendingFormula;
  pending->kind = nKind;
  pending->name = name;
  pending->index = nIndex;
  pending->param = nParam;
  m_PendingFormulas.Add(pending);
  if (nKind == stratlab::kPendingStrategy) m_nStrategyPending = 1;
  return 0;
}

// Puts the queued formulas on the chart's first canvas. It does nothing until that canvas has its
// main stock, and nothing for a canvas that is not the head of the list. In both cases the queue
// stays whole for a later call.
void CStratlabChart::ApplyPendingFormulas(CCanvas* pCanvas) {
  if (pCanvas == nullptr || pCanvas->GetMainStock() == nullptr || m_PendingFormulas.GetSize() == 0) return;
  if (m_CanvasList.IsEmpty() || m_CanvasList.GetHead() != pCanvas) return;
  CPtrArray kept, applied;
  // Strategies are set apart and stay queued; the other kinds are inserted below in the order they
  // were added.
  for (INT_PTR i = 0; i < m_PendingFormulas.GetSize(); ++i) {
    auto* pending = static_cast<PendingFormula*>(m_PendingFormulas[i]);
    (pending->kind == stratlab::kPendingStrategy ? kept : applied).Add(pending);
  }
  // The queue is cut down to the strategies before the first insert, so code that looks at it
  // during InsertFormulaObject no longer finds records that are being applied and deleted. Copy
  // duplicates the pointers only; the kept records themselves live on.
  m_PendingFormulas.Copy(kept);
  const CString root = CFormulaManager::GetExcuteDirectory();
  for (INT_PTR i = 0; i < applied.GetSize(); ++i) {
    auto* pending = static_cast<PendingFormula*>(applied[i]);
    // The queue's kind numbers are translated to the formula manager's. The last branch takes
    // every other kind as an indicator; strategies cannot reach it, because they were kept back
    // above.
    const int kind = pending->kind == stratlab::kPendingShowMe    ? KIND_SHOWME
                     : pending->kind == stratlab::kPendingPaintBar ? KIND_PAINTBAR
                                                                   : KIND_INDICATOR;
    _FORMULA_BASICINFO formula;
    formula.name = pending->name;
    formula.kind = kind;
    formula.path = root + CFormulaManager::GetFormulaPath(kind) + pending->name +
                   CFormulaManager::GetFormulaDotExtension(kind);
    // The name has already been copied into the formula, so the record can go before the insert.
    delete pending;
    pCanvas->InsertFormulaObject(formula, 0, '0');
  }
}

int CStratlabChart::SetIndicator(LPCSTR lpszName, int nIndex, int nParam) {
  return AddPendingFormula(stratlab::kPendingIndicator, lpszName, nIndex, nParam);
}
int CStratlabChart::SetSystem(LPCSTR lpszName, int nIndex, int nParam) {
  return AddPendingFormula(stratlab::kPendingStrategy, lpszName, nIndex, nParam);
}
int CStratlabChart::SetShowMe(LPCSTR lpszName, int nIndex, int nParam) {
  return AddPendingFormula(stratlab::kPendingShowMe, lpszName, nIndex, nParam);
}
int CStratlabChart::SetPaintBar(LPCSTR lpszName, int nIndex, int nParam) {
  return AddPendingFormula(stratlab::kPendingPaintBar, lpszName, nIndex, nParam);
}

// Adds a reference series. With an active canvas the canvas's own result is returned. Before the
// first canvas the code is queued and the new queue length is returned, so the first gives 1 and
// the second 2. These are the indexes SeriesRecordToSet expects, where 0 is the main series and n
// is queue slot n - 1.
int CStratlabChart::SetRefCode(LPCSTR lpszCode, int nIndex, int bMergeYAxis) {
  if (IsWindowMode()) return -1;
  const CString code(lpszCode ? lpszCode : "");
  if (CCanvas* canvas = GetActiveCanvas()) return canvas->AddRefSeries(code, nIndex, bMergeYAxis);
  // The queue is only for the time before the first canvas. If canvases exist but none is active,
  // the code is refused.
  if (GetCanvasCount() > 0) return -1;
  auto* pending = new PendingReference;
  pending->code = code;
  pending->index = nIndex;
  const int type = m_nChartMode == CHARTMODE_HOST_SIMPLE ? m_nChartMode : -1;
  CChartPropertySheet::ReadProperty(pending->property, type);
  // This has to follow ReadProperty, which would otherwise overwrite the merged format with the
  // one from the settings.
  if (bMergeYAxis) pending->property.yaxis.yaxis_format = 3;
  m_PendingRefCodes.Add(pending);
  return static_cast<int>(m_PendingRefCodes.GetSize());
}

// Takes a zero-based queue slot and gives null outside the queue. The record stays the queue's:
// callers may change it in place but must not delete it.
CHART_PROPERTY* CStratlabChart::GetPendingRefProperty(int nIndex) {
  if (nIndex < 0 || nIndex >= m_PendingRefCodes.GetSize()) return nullptr;
  return &static_cast<PendingReference*>(m_PendingRefCodes[nIndex])->property;
}

// Hands host data to one canvas, found in three steps: the canvas waiting for this signal answer,
// then the canvas whose window the record names, then the active one. If none is found the data is
// dropped.
void CStratlabChart::SetData(void* pData, int nSize) {
  // Cleared before the null test, so even a call without data ends the state SetCodeInfo set with
  // bNotReq.
  m_nNoRequest = 0;
  auto* record = static_cast<REQUEST_RECORD*>(pData);
  if (record == nullptr) return;
  CCanvas* chosen = nullptr;
  if (record->kind == REQKIND_SIGNAL_SYSTEM && record->data) {
    // The answer's first int 3 says a code of 40 bytes follows.
    const auto* answer = static_cast<const char*>(record->data);
    // The answer is a plain run of bytes, so its leading int is copied out rather than read
    // through a cast pointer.
    int32_t codeGiven = 0;
    std::memcpy(&codeGiven, answer, 4);
    for (POSITION pos = m_CanvasList.GetHeadPosition(); pos && chosen == nullptr;) {
      auto* canvas = static_cast<CCanvas*>(m_CanvasList.GetNext(pos));
      const TIV_SIGNAL_REQINFO* request = canvas->GetTivSignalReqInfo();
      if (request == nullptr || request->kind != 4 || request->requested != 1) continue;
      // The code starts right after the 4-byte int. If the int is not 3, no canvas matches here
      // and the window handle below decides.
      if (codeGiven == 3 && std::strncmp(request->code, answer + 4, 40) == 0) chosen = canvas;
    }
  }
  if (chosen == nullptr && record->hWnd) {
    for (POSITION pos = m_CanvasList.GetHeadPosition(); pos && chosen == nullptr;) {
      auto* canvas = static_cast<CCanvas*>(m_CanvasList.GetNext(pos));
      if (canvas->GetSafeHwnd() == record->hWnd) chosen = canvas;
    }
  }
  if (chosen == nullptr) chosen = GetActiveCanvas();
  if (chosen) chosen->TakeChartData(pData, nSize);
}

// Item 0 is answered inverted: 0 while the short-cut bar is shown and 1 while it is hidden. Item 1
// gives the apply-to-all value as it is.
int CStratlabChart::GetToggleItemState(int nItem) const {
  if (nItem == 0) return m_nShortCutBarShown ? 0 : 1;
  if (nItem == 1) return m_nApplyToAll;
  return 0;
}

// Reports a request either by count or by dates, with zeros for the other form: a nonzero
// startdaykind with a bongcount of 500 gives count 500 and both dates 0. Any pointer may be null.
// Without a main chart property nothing is written, so callers should preset their variables.
void CStratlabChart::GetRequestPeriod(int* pKind, int* pCount, int* pStartDate, int* pEndDate) {
  const CHART_PROPERTY* property = GetMainChartProperty();
  if (property == nullptr) return;
  const CHART_REQUEST_INFO& request = property->request;
  if (pKind) *pKind = request.startdaykind;
  const bool byCount = request.startdaykind != 0;
  if (pCount) *pCount = byCount ? request.bongcount : 0;
  if (pStartDate) *pStartDate = byCount ? 0 : request.StartDate;
  if (pEndDate) *pEndDate = byCount ? 0 : request.EndDate;
}

int CStratlabChart::GetResponseWaitMode() const {
  CCanvas* canvas = GetActiveCanvas();
  if (canvas == nullptr) return 0;
  // Pending requests win: a canvas that has both requests and a calculation answers 1, not 2.
  if (canvas->HasPendingRequests()) return 1;
  return canvas->HasSimOptCalc() ? 2 : 0;
}

void CStratlabChart::StopAllOptimization() {
  for (POSITION pos = m_CanvasList.GetHeadPosition(); pos;) {
    auto* canvas = static_cast<CCanvas*>(m_CanvasList.GetNext(pos));
    if (!canvas->HasSimOptCalc()) continue;
    // The stop request is set before the stop call, and the wait comes last, so the loop turns to
    // the next canvas only when the wait for this one has returned.
    canvas->SetOptimizeStopRequest(1);
    canvas->StopOptimization();
    canvas->WaitForOptimizeWorker();
  }
}

int CStratlabChart::GetMarketKind() {
  const CHART_PROPERTY* property = GetMainChartProperty();
  // A stored market kind of -1 is answered as 1, the same as when there is no main property.
  if (property == nullptr || property->request.marketKind == -1) return 1;
  return property->request.marketKind;
}

void CStratlabChart::SetSystemAction(int nKind, HWND hWnd) {
  static const UINT kActions[] = {6025, 6026, 6032, 6033};
  unsigned ability = 0;
  if (m_pHost) m_pHost->TivGetLimitAbility(ability);
  // The range test guards the table lookup below, where kind 2 sends 6032. Bit 0x800000 is the one
  // that also keeps CreateAssistBar from making its bar.
  if ((ability & 0x800000) || nKind < 0 || nKind > 3 || hWnd == nullptr || !::IsWindow(hWnd)) return;
  ::SendMessage(hWnd, kActions[nKind], 0, 0);
}

void CStratlabChart::SetDefReportInfo(int nKind) {
  if (nKind != 0 && nKind != 1) return;
  if (CCanvasViewWnd* view = GetActiveView()) {
    view->LinkReportWnd();
    view->LinkListReportWnd();
  }
}

void CStratlabChart::AllResetUpdateCode() {
  for (POSITION pos = m_CanvasList.GetHeadPosition(); pos;)
    static_cast<CCanvas*>(m_CanvasList.GetNext(pos))->RemoveThread();
}

// Replaces the user record shared by all frames and tells the canvases only when the fifth flag
// flips. '0' to '1' sends them 1; '1' to '1' still stores the new record but sends nothing.
void CStratlabChart::SetModifyUserInfo(const TIV_USERINFO& info) {
  TIV_USERINFO& shared = *CSysTradeMain::GetTivUserInfo();
  // Read before the assignment, because shared refers to the very record that is about to be
  // overwritten.
  const bool wasOn = shared.flags[4] == '1';
  shared = info;
  const bool isOn = shared.flags[4] == '1';
  if (wasOn == isOn) return;
  // Every frame is visited, not just this one, since they all read the same record.
  CPtrArray& frames = GetFrameList();
  for (INT_PTR i = 0; i < frames.GetSize(); ++i) {
    CObList& list = static_cast<CStratlabChart*>(frames[i])->m_CanvasList;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
      auto* canvas = static_cast<CCanvas*>(list.GetNext(pos));
      if (canvas->GetSafeHwnd()) canvas->SendMessage(1533, isOn ? 1 : 0, 0);
    }
  }
}

void CStratlabChart::GetTivUserInfo(TIV_USERINFO& out) { out = *CSysTradeMain::GetTivUserInfo(); }

int CStratlabChart::SetDataInfo(int nIndex, const CHART_INFO& info) {
  CCanvas* canvas = nullptr;
  CHART_PROPERTY* target = SeriesRecordToSet(nIndex, canvas);
  if (target == nullptr) return 0;
  // The change is made on a copy, so a canvas's live record is still the old one when
  // ApplySeriesProperty receives the new values.
  CHART_PROPERTY property = *target;
  ApplyChartInfo(property, info);
  if (canvas) canvas->ApplySeriesProperty(property);
  else *target = property;
  return 1;
}

int CStratlabChart::GetDataInfo(int nIndex, CHART_INFO& out) {
  // Declared here because the reference below may point into it: SeriesRecordToGet fills it when
  // no other record exists.
  CHART_PROPERTY defaults;
  const CHART_REQUEST_INFO& r = SeriesRecordToGet(nIndex, defaults)->request;
  out.barCount = r.bongcount;
  out.chartKind = r.chartkind;
  out.periodKind = r.bongjugi_kind;
  out.period = r.bongjugi;
  out.revisedPrice = r.sujungjuga;
  out.tickGap = r.buntickgap;
  out.tickGapToday = r.buntickgap_today;
  out.startDate = r.StartDate;
  out.endDate = r.EndDate;
  out.startDayKind = r.startdaykind;
  out.endDayKind = r.enddaykind;
  out.marketKind = r.marketKind;
  return 1;
}

// Lays a code out as 40 blank-padded characters and a terminator: a 6-character code is followed
// by 34 blanks, and a longer one is cut at 40. For a null or empty code it returns false, with the
// text all blanks.
bool CStratlabChart::PadFullCode(LPCSTR lpszFullCode, char (&text)[41]) {
  std::memset(text, ' ', 40);
  text[40] = '\0';
  const size_t length = lpszFullCode ? std::min<size_t>(std::strlen(lpszFullCode), 40) : 0;
  if (length == 0) return false;
  std::memcpy(text, lpszFullCode, length);
  return true;
}

// Changes the main code of the active view, or of every view with apply-to-all. The host must know
// the code, or no view is touched. nMode counts only for the single view; with apply-to-all each
// view gets mode 1 and the result is 1 whatever the canvases answer.
int CStratlabChart::SetCodeInfo(LPCSTR lpszFullCode, int nMode, int bNotReq) {
  if (m_pActiveView == nullptr || m_pActiveView->GetSafeHwnd() == nullptr) return 0;
  m_nNoRequest = bNotReq;
  char text[41];
  if (!PadFullCode(lpszFullCode, text)) return 0;
  CODE_INFO info{};
  if (m_pHost == nullptr || !m_pHost->TivGetCodeInfo(text, &info)) return 0;
  // A view without a canvas gets one first. The message carries a pointer to the local text, which
  // holds good because SendMessage returns only after the canvas has handled it; a posted message
  // would outlive the buffer.
  auto give = [&](CCanvasViewWnd* view, int mode) -> LRESULT {
    CCanvas* canvas = view->GetCanvas();
    if (canvas == nullptr) canvas = CreateCanvasInView(view, 0, view->GetViewIndex());
    return canvas && canvas->GetSafeHwnd() ? canvas->SendMessage(WM_CANVAS_CHANGE_CODE, mode, reinterpret_cast<LPARAM>(text)) : 0;
  };
  if (m_nApplyToAll) {
    CPtrList views;
    m_Splitter.CollectViews(views);
    for (POSITION pos = views.GetHeadPosition(); pos;) give(static_cast<CCanvasViewWnd*>(views.GetNext(pos)), 1);
    return 1;
  }
  return give(m_pActiveView, nMode) ? 1 : 0;
}

void CStratlabChart::OnMainCodeChanged(CCanvas* pSource, const CODE_INFO& code) {
  if (!m_nApplyToAll) return;
  for (POSITION pos = m_CanvasList.GetHeadPosition(); pos;) {
    auto* canvas = static_cast<CCanvas*>(m_CanvasList.GetNext(pos));
    if (canvas == pSource) continue;
    const CHART_REQUEST_INFO& request = canvas->GetChartPropertyP()->request;
    // Only canvases of chart kind 0 with a nonzero period follow the new code; the others keep
    // theirs.
    if (request.chartkind == 0 && request.bongjugi != 0) canvas->ApplyCodeRecord(code);
  }
}

// Asks the host for the codes behind lpszCode and deals them out to the views in CollectViews
// order, 40 characters each.
int CStratlabChart::ApplySplitCodes(LPCSTR lpszCode) {
  if (m_pHost == nullptr || lpszCode == nullptr) return 0;
  CPtrList views;
  m_Splitter.CollectViews(views);
  CString out;
  CString reply = m_pHost->TivGetScreenText(out, lpszCode, static_cast<int>(views.GetCount()));
  // The host's text may come as the return value or through the out argument; the returned one is
  // preferred.
  if (reply.IsEmpty()) reply = out;
  if (reply.GetLength() < 40) return 0;
  int offset = 0;
  // Whole 40-character pieces only: a reply of 100 characters serves two views, at offsets 0 and
  // 40, and any further views keep what they show. The offset moves on even when a view gets no
  // canvas, so codes and views stay paired.
  for (POSITION pos = views.GetHeadPosition(); pos && offset + 40 <= reply.GetLength(); offset += 40) {
    auto* view = static_cast<CCanvasViewWnd*>(views.GetNext(pos));
    // One byte more than the code and zeroed, so the 40 copied characters end in a terminator.
    char code[41] = {};
    std::memcpy(code, static_cast<LPCSTR>(reply) + offset, 40);
    CCanvas* canvas = view->GetCanvas();
    if (canvas == nullptr) canvas = CreateCanvasInView(view, 0, view->GetViewIndex());
    if (canvas && canvas->GetSafeHwnd()) canvas->SendMessage(WM_CANVAS_CHANGE_CODE, 1, reinterpret_cast<LPARAM>(code));
  }
  return 1;
}

int CStratlabChart::InsertRefCode(LPCSTR lpszFullCode, int nIndex) {
  CCanvas* canvas = GetActiveCanvas();
  if (canvas == nullptr) return -1;
  const CString code(lpszFullCode ? lpszFullCode : "");
  // In window modes only index -1 inserts anything, and the answer is -1 either way, so callers
  // cannot read success from it.
  if (IsWindowMode()) {
    if (nIndex == -1) canvas->InsertRefCode(code, nIndex);
    return -1;
  }
  return canvas->InsertRefCode(code, nIndex);
}

// Asks the active canvas, or every canvas with apply-to-all, to change period, and returns nonzero
// if one did. If none did, the active canvas may be given its present request again, as tested
// below.
int CStratlabChart::DirectChangePeriod(int nKind, int nPeriod) {
  CCanvas* active = GetActiveCanvas();
  if (active == nullptr) return 0;
  int changed = 0;
  if (GetApplyToAll()) {
    for (POSITION pos = GetCanvasList()->GetHeadPosition(); pos;)
      if (static_cast<CCanvas*>(GetCanvasList()->GetNext(pos))->ChangeMainPeriodKind(nKind, nPeriod)) changed = 1;
  } else {
    changed = active->ChangeMainPeriodKind(nKind, nPeriod);
  }
  CStock* main = active->GetMainStock();
  if (changed || main == nullptr) return changed;
  const CHART_PROPERTY current = main->GetChartProperty();
  const int kind = current.request.bongjugi_kind, period = current.request.bongjugi;
  // For kind 1 the stored period is 60 times the one passed in, so 5 is compared with 300. Without
  // the factor an equal period would look different.
  const int asked = nKind == 1 ? nPeriod * 60 : nPeriod;
  // Runs only when the change was not taken and the main series, of kind 0 or 1, differs from what
  // was asked. Asking for the period already in use does nothing.
  if ((kind == 0 || kind == 1) && (kind != nKind || period != asked)) active->ShowMainRequest(current);
  return 0;
}

// Leaves both arguments untouched when there is no main chart property.
void CStratlabChart::GetCurrentPeriod(int& nKind, int& nPeriod) {
  if (const CHART_PROPERTY* property = GetMainChartProperty()) {
    nKind = property->request.bongjugi_kind;
    nPeriod = property->request.bongjugi;
  }
}

int CStratlabChart::GetStockCnt() const {
  CCanvas* canvas = GetActiveCanvas();
  return canvas ? canvas->GetStockCount() : 0;
}
