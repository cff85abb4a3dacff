// The canvas's requests for its main symbol: a new symbol, and the main or a reference
// series asked for again after its record changed.
#include <algorithm>
#include <cstring>

#include "stratlab/canvas/canvas.h"
#include "stratlab/canvas/chart_property_sheet.h"
#include "platform/afxwin.h"
#include "platform/ctl_std.h"
#include "platform/mbstring.h"
#include "basekit/tivexcept.h"
#include "legacykit.h"
#include "stratengine/markettime.h"
#include "stratlab/objects/stock.h"
#include "stratlab/series/basicchart.h"
#include "stratlab/series/chartobject.h"
#include "stratlab/series/subcanvas.h"
#include "stratlab/shell/chartview.h"
#include "stratlab/shell/toolbars/toptoolbar.h"

// Entry point for a new main symbol. An empty canvas stores the record and sends a first request;
// a canvas that has series goes through RequestMainAgain. With a main series present and an answer
// still awaited, nothing is sent and the result is 0.
int CCanvas::RequestMainSymbol(const CString& strCode, CHART_PROPERTY* pProperty, int nMain) {
  if (!pProperty) return 0;
  SetThreadInit();
  if (m_pMainStock) {
    if (GetResponseWaitMode()) return 0;
    // The running strategy's message setting is sent while the old symbol is still the main one.
    if (SYSTRADE_INFO* info = m_pMainStock->GetSysTradeInfo()) SendSMSSetting(info, 2);
  }
  ResetChartDataRequestMemory();
  if (!m_StockList.IsEmpty()) return RequestMainAgain(pProperty);  // which raises the recalculation flag
  StoreMainRequest(*pProperty);
  _PROPERTY_DATA data = GetMainPropertyData();
  SetThreadJongMokApply(strCode, static_cast<char>(pProperty->request.bongjugi_kind), nMain, &data);
  m_nMainReqStatus = 0;
  return SendRequestData();
}

// Stores the record, raises the recalculation flag and sends the request. The status is set back
// to 0 before sending, so that a result from the previous request is not taken for this one's.
int CCanvas::RequestMainAgain(CHART_PROPERTY* pProperty) {
  if (!pProperty) return 0;
  // Series that follow the main symbol would be asked for again with a new main code; the
  // series record carries no follow flag, so every other series keeps its own symbol.
  StoreMainRequest(*pProperty);
  SetRecalcFlag(1);
  const CString code = CString(pProperty->code.fullCode, sizeof pProperty->code.fullCode).Trim();
  SetThreadMainChart(code, pProperty->request.bongjugi_kind, nullptr);
  m_nMainReqStatus = 0;
  return SendRequestData();
}

int CCanvas::RequestReferenceAgain(CStock* pSeries, CHART_PROPERTY* pProperty) {
  // The list lookup compares the pointer without reading through it, so a series that has since
  // left the canvas is turned away before it is used.
  if (!pSeries || !pProperty || !m_StockList.Find(pSeries)) return 0;
  CChartObject* chart = pSeries->GetPriceChart();
  // The pane index goes into the request along with the series; -1 stands for a series without a
  // price chart or pane.
  const int pane = chart && chart->GetSubCanvas() ? GetSubCanvasIndex(chart->GetSubCanvas()) : -1;
  const CString code = pSeries->GetFullCode();
  AddReferenceRequest(code, pProperty, pane, pSeries);
  SetThreadRefChart(code);
  return SendRequestData();
}

// The base class enters the wait mode, then the canvas sets its count to one pending request. The
// base class's result is returned unchanged.
int CCanvas::SetReponseWaitMode() {
  const int started = CSysTradeMain::SetReponseWaitMode();
  m_nPendingRequests = 1;
  return started;
}

int CCanvas::ResetReponseWaitMode(int nNotify) {
  m_nPendingRequests = 0;
  return CSysTradeMain::ResetReponseWaitMode(nNotify);
}

void CCanvas::CancelPendingRequests() {
  m_nPendingRequests = 0;
  ResetReponseWaitMode(1);
}

void CCanvas::SetUpdateReload(void* pData) {
  // The pointer arrives as a CStockBase stored in a void pointer, so it has to be cast back to
  // that type before going down to CStock. A direct cast to CStock would give a wrong address if
  // the base does not lie at offset 0.
  auto* series = static_cast<CStock*>(static_cast<CStockBase*>(pData));
  if (!series || !m_StockList.Find(series)) return;
  // Works on a copy of the record, since requesting the main series writes the record back into
  // that same series.
  CHART_PROPERTY property = series->GetChartProperty();
  if (series == m_pMainStock)
    RequestMainAgain(&property);
  else
    RequestReferenceAgain(series, &property);
}

// Keeps the canvas's record and the main series' record equal. Before the first series exists, the
// canvas's record is the one that is kept.
void CCanvas::StoreMainRequest(const CHART_PROPERTY& property) {
  m_ChartProperty = property;
  if (m_pMainStock) m_pMainStock->SetProperty(&m_ChartProperty);
}

// Shows a series' code and request in the frame and its tool bar. The record is the one given or,
// failing that, the main series' own. Returns 0, with nothing shown, when there is no frame, no
// record or no code, or when the canvas is not active and bOnlyIfActive is set.
int CCanvas::PublishSeriesToHost(int bOnlyIfActive, CHART_PROPERTY* pProperty) {
  if (m_pFrame == nullptr) return 0;
  if (bOnlyIfActive && m_pFrame->GetActiveCanvas() != this) return 0;
  if (pProperty == nullptr && m_pMainStock == nullptr) return 0;
  const CHART_PROPERTY record = pProperty ? *pProperty : m_pMainStock->GetChartProperty();
  CString code;
  if (pProperty) {
    const char* text = reinterpret_cast<const char*>(&pProperty->code);
    // The length is capped at 40 bytes and stops at the first zero, so a code that fills its field
    // without a terminator is still read correctly.
    code = CString(text, static_cast<int>(strnlen(text, 40)));
  } else {
    code = GetMainFullCode();
  }
  code.TrimRight();
  if (code.IsEmpty()) return 0;
  m_pFrame->ShowCodeText(code, 0);
  ShowMainRequest(record);
  if (CSystemChartTopToolBar* bar = m_pFrame->GetTopToolBar()) bar->ShowChartProperty(record);
  return 1;
}

// Tells whether the step from llPrevious to llTime crosses the session start and, if so, returns
// the time for the bar there. It returns 0 when there is no crossing, when the times do not
// increase, or when the session hours are missing or not in ascending order.
LONGLONG CCanvas::CheckRearMarket(LONGLONG llPrevious, LONGLONG llTime, int nPeriodKind, int nSeconds,
                                  void* pHours) {
  const auto* hours = static_cast<const _MARKET_SESSION*>(pHours);
  if (llPrevious >= llTime || hours == nullptr || hours->start == -1 || hours->end == -1 || hours->start >= hours->end)
    return 0;
  LONG previousDate = 0, date = 0;
  ULONG previousTime = 0, time = 0;
  legacykit::SeparateDateTime(previousDate, previousTime, llPrevious);
  legacykit::SeparateDateTime(date, time, llTime);
  // Times of day as HHMMSS, the session's form.
  const LONG start = hours->start;
  // The stored times carry four more digits than HHMMSS, hence the division. With start 90000, a
  // step from 08:59:50 to 09:00:10 compares 85950 and 90010 and counts as a crossing; a step from
  // 09:00:10 to 09:00:20 does not.
  if (!(static_cast<LONG>(previousTime / 10000) < start && static_cast<LONG>(time / 10000) >= start)) return 0;
  // For these kinds the time itself is returned, without aligning it to steps of nSeconds.
  if (nPeriodKind == 0 || (nPeriodKind >= 6 && nPeriodKind <= 8)) return llTime;
  // Multiplying by 10000 restores the stored form. It has to be unsigned: 235959 times 10000 is
  // 2359590000, which exceeds a signed 32-bit value but fits an unsigned one.
  const LONGLONG sessionStart = legacykit::MergeDateTime(date, static_cast<ULONG>(start) * 10000u);
  if (nSeconds <= 0) return sessionStart;
  // Rounds down to whole periods counted from the session start. With nSeconds 60 and a start of
  // 09:00:00, 09:02:30 is 150 seconds in, which gives 120 and so 09:02:00. At 09:00:10 the result
  // is 0 and the session start itself is returned.
  const LONGLONG whole = legacykit::GetDiffrentSecFromDateTime(sessionStart, llTime) / nSeconds * nSeconds;
  return whole > 0 ? legacykit::GetNextDtimeBySec(sessionStart, whole) : sessionStart;
}

namespace {
// The main record changed by the edit, confirmed and requested again; 0 when nothing changed.
template <typename Edit>
int ChangeMainRequest(CCanvas& canvas, CStock* pMain, Edit edit) {
  if (pMain == nullptr) return 0;
  // The edit works on a copy, so a refusal leaves the series' record unchanged. An edit that
  // returns false ends the call before the user is asked anything.
  CHART_PROPERTY record = pMain->GetChartProperty();
  if (!edit(record.request)) return 0;
  if (!canvas.CheckTradeModeChange(canvas.GetMainFullCode(), -1)) return 0;
  canvas.RequestMainAgain(&record);
  // The 1 says that a changed record was requested, whatever RequestMainAgain returned.
  return 1;
}
}  // namespace

// Asks for a number of bars. Start kind 1 with end kind 0 marks this form; RequestMainByDate uses
// 0 and 1. The kinds are compared as well, so asking for 500 bars on a chart loaded by dates sends
// a request even if bongcount is already 500.
int CCanvas::RequestMainByCount(int nCount) {
  return ChangeMainRequest(*this, m_pMainStock, [nCount](CHART_REQUEST_INFO& request) {
    if (request.bongcount == nCount && request.startdaykind == 1 && request.enddaykind == 0) return false;
    request.bongcount = nCount;
    request.startdaykind = 1;
    request.enddaykind = 0;
    return true;
  });
}

// The dates are compared together with the two kinds, so a chart loaded by count is asked for
// again even when the stored dates are the same.
int CCanvas::RequestMainByDate(int nStart, int nEnd) {
  return ChangeMainRequest(*this, m_pMainStock, [nStart, nEnd](CHART_REQUEST_INFO& request) {
    if (request.StartDate == nStart && request.EndDate == nEnd && request.startdaykind == 0 && request.enddaykind == 1)
      return false;
    request.StartDate = nStart;
    request.EndDate = nEnd;
    request.startdaykind = 0;
    request.enddaykind = 1;
    return true;
  });
}

int CCanvas::ChangeMainMarketKind(int nValue) {
  return ChangeMainRequest(*this, m_pMainStock, [nValue](CHART_REQUEST_INFO& request) {
    if (request.marketKind == nValue) return false;
    request.marketKind = nValue;
    return true;
  });
}

namespace {
// The command's field of the record; null for other commands.
int32_t* ChartTypeField(CHART_PROPERTY& record, UINT nID, uint8_t** ppByte) {
  *ppByte = nullptr;
  // Fields of two widths are served here: 32-bit ones through the return value, the one-byte field
  // through ppByte. At most one of the two is non-null, and both null means the command is not
  // known.
  switch (nID) {
    case CCanvas::ID_CHART_VOLUME_BY_PRICE:
      return &record.display.bong.memulte;
    case CCanvas::ID_CHART_LOG_AXIS:
      return &record.yaxis.yaxis_away;
    case CCanvas::ID_CHART_POSITION:
      *ppByte = &record.request.ShowPosition;
      return nullptr;
    default:
      return nullptr;
  }
}

int ChartTypeValue(CHART_PROPERTY& record, UINT nID, bool* pKnown) {
  uint8_t* byte = nullptr;
  int32_t* field = ChartTypeField(record, nID, &byte);
  *pKnown = field || byte;
  if (byte) return static_cast<int8_t>(*byte);
  return field ? *field : 0;
}
}  // namespace

// Changes a display setting on the loaded chart without requesting data. An unknown command, a
// price chart that is not a CBasicChart, or a value that is already set ends the call without a
// redraw.
void CCanvas::OnChartTypeCommand(UINT nID, int nValue) {
  if (m_pMainStock == nullptr) return;
  auto* chart = dynamic_cast<CBasicChart*>(m_pMainStock->GetPriceChart());
  const CHART_PROPERTY current = m_pMainStock->GetChartProperty();
  CHART_PROPERTY next = current;
  uint8_t* byte = nullptr;
  int32_t* field = ChartTypeField(next, nID, &byte);
  if (field) *field = nValue;
  else if (byte) *byte = static_cast<uint8_t>(nValue);
  else return;
  if (chart == nullptr || std::memcmp(&next, &current, sizeof next) == 0) return;
  CHART_PROPERTY applied = next;
  if (chart->ApplyChartProperty(next, &applied)) RedrawAll();
}

void CCanvas::OnToggleChartType(UINT nID) {
  if (m_pMainStock == nullptr) return;
  CHART_PROPERTY record = m_pMainStock->GetChartProperty();
  bool known = false;
  const int value = ChartTypeValue(record, nID, &known);
  // Any value other than 0 counts as on, so a stored 3 is switched to 0 and the next toggle gives
  // 1.
  if (known) OnChartTypeCommand(nID, value ? 0 : 1);
}

// The item is enabled just for commands ChartTypeField knows, so a new command has to be added
// there before its menu item can be used.
void CCanvas::OnUpdateChartTypeCmd(CCmdUI* pCmdUI) {
  if (m_pMainStock == nullptr) {
    pCmdUI->Enable(FALSE);
    return;
  }
  CHART_PROPERTY record = m_pMainStock->GetChartProperty();
  bool known = false;
  const int value = ChartTypeValue(record, pCmdUI->m_nID, &known);
  pCmdUI->Enable(known);
  if (known) pCmdUI->SetCheck(value ? 1 : 0);
}

void CCanvas::ShowMainRequest(const CHART_PROPERTY& record) {
  if (m_pFrame == nullptr) return;
  // The period as the tool bar counts it: minutes from 60 seconds on, else the record's.
  const CHART_REQUEST_INFO& request = record.request;
  int kind = request.bongjugi_kind, period = request.bongjugi;
  // The record holds minute periods in seconds: 300 is shown as 5, while 30 is passed on as 30.
  if (kind == 1 && period >= 60) period /= 60;
  // The comparison is with the character '0', not the number. Codes marked with it are reported to
  // the host as list 1, the others with the market kind of the request.
  const int hostList = record.code.marketTime.marketKind == '0' ? 1 : request.marketKind;
  m_pFrame->NotifyRequestChange(kind, period, request.startdaykind, request.bongcount, request.StartDate,
                                request.EndDate, hostList, request.countUnit);
}

namespace {
// These two are bits of GetLimitAbility. The first keeps tick periods away from canvases with more
// than one series, the second disables the tick command in chart mode 1.
constexpr unsigned kHostTickSingleSymbol = 0x200000;
constexpr unsigned kHostNoTickInMode1 = 0x400000;
constexpr UINT kTickWithOneSymbolOnly = 41067;
constexpr UINT kTicksFromTen = 42143;
constexpr UINT kPeriodWithFixedAxis = 62697;

// The period kind of a period command; -1 for another id.
int PeriodKindOf(UINT nID) {
  // Minute and tick periods have two command ids each. Kind 1 takes its value from the tool bar's
  // minute field and kind 0 from its tick field.
  switch (nID) {
    case 8214: return 4;
    case 8215: return 3;
    case 8227: return 2;
    case 8228: case 8109: return 1;
    case 8229: case 8110: return 0;
    default: return -1;
  }
}

void ShowRefusal(CWnd* pOwner, const CString& strText) {
  legacykit::ScreenMsgBox(5, 0, pOwner, MB_ICONSTOP, strText, nullptr);
}
}  // namespace

// Changes the main series' period and requests it again. nValue counts minutes for kind 1 and is
// stored as given for kinds 0 and 6 to 8; other kinds ignore it. Returns 1 if a request was made,
// 0 if the period is the same, is refused, or the canvas is empty or busy.
int CCanvas::ChangeMainPeriodKind(int nKind, int nValue) {
  const int series = GetStockCount();
  if (series == 0 || m_pMainStock == nullptr || GetResponseWaitMode() != 0 || HasSimOptCalc()) return 0;
  // Extra rules for ticks beside other series: the host can forbid them altogether, and otherwise
  // at least 10 ticks per bar are needed. A single series may use fewer.
  if (nKind == 0 && series > 1) {
    if (GetLimitAbility() & kHostTickSingleSymbol) {
      ShowRefusal(this, CTivException::LoadErrorMessage(kTickWithOneSymbolOnly));
      return 0;
    }
    if (nValue < 10) {
      ShowRefusal(this, CTivException::LoadErrorMessage(kTicksFromTen));
      return 0;
    }
  }
  CHART_PROPERTY record = m_pMainStock->GetChartProperty();
  CHART_REQUEST_INFO& request = record.request;
  if (m_CanvasProperty.etc.UseFixAxis && series > 1) {
    // Converted to seconds first, as the record stores minutes that way: 5 minutes are compared as
    // 300.
    const int seconds = nKind == 1 ? nValue * 60 : nValue;
    if (nKind != request.bongjugi_kind || seconds != request.bongjugi) {
      ShowRefusal(this, legacykit::LoadResString(kPeriodWithFixedAxis));
      return 0;
    }
    // With a fixed axis and several series the period cannot change. Asking for the current period
    // ends here without a message.
    return 0;
  }
  if (nKind == 1) {
    if (request.bongjugi_kind == 1 && request.bongjugi == nValue * 60) return 0;
    request.bongjugi_kind = 1;
    request.bongjugi = nValue * 60;
  } else if (nKind == 0 || (nKind >= 6 && nKind <= 8)) {
    if (request.bongjugi_kind == nKind && request.bongjugi == nValue) return 0;
    request.bongjugi_kind = nKind;
    request.bongjugi = nValue;
  } else {
    // These kinds are told apart by the kind alone; the stored bongjugi stays as it was.
    if (request.bongjugi_kind == nKind) return 0;
    request.bongjugi_kind = nKind;
  }
  // Asked after the comparisons above, so choosing the current period does not bring up a
  // question.
  if (!CheckTradeModeChange(GetMainFullCode(), -1)) return 0;
  RequestMainAgain(&record);
  return 1;
}

// Takes the period value from the tool bar, then applies it to this canvas or to all canvases of
// the frame. The command counts as handled even if each change was refused.
BOOL CCanvas::OnCommandPeriodKind(UINT nID) {
  const int kind = PeriodKindOf(nID);
  if (kind < 0 || m_pFrame == nullptr || m_pMainStock == nullptr) return FALSE;
  int value = m_pMainStock->GetChartProperty().request.bongjugi;
  // Without the tool bar's value the current one stays.
  if (kind == 1)
    value = m_pFrame->GetToolBarMinutePeriod() > 0 ? m_pFrame->GetToolBarMinutePeriod() : std::max(1, value / 60);
  if (kind == 0 && m_pFrame->GetToolBarTickPeriod() > 0) value = m_pFrame->GetToolBarTickPeriod();
  int changed = 0;
  // Each canvas runs its own checks, so some may change while others refuse. One change is enough
  // to count as changed.
  if (m_pFrame->GetApplyToAll()) {
    CObList* canvases = m_pFrame->GetCanvasList();
    for (POSITION pos = canvases->GetHeadPosition(); pos;)
      if (static_cast<CCanvas*>(canvases->GetNext(pos))->ChangeMainPeriodKind(kind, value)) changed = 1;
  } else {
    changed = ChangeMainPeriodKind(kind, value);
  }
  // Nothing changed: the tool bar and the host show the unchanged request again.
  if (!changed && m_pMainStock) ShowMainRequest(m_pMainStock->GetChartProperty());
  return TRUE;
}

void CCanvas::OnUpdatePeriodKind(CCmdUI* pCmdUI) {
  const int kind = PeriodKindOf(pCmdUI->m_nID);
  BOOL enable = kind >= 0 && m_pMainStock != nullptr && GetResponseWaitMode() == 0 && !HasSimOptCalc();
  if (enable && kind == 0) {
    const unsigned limits = GetLimitAbility();
    if ((limits & kHostNoTickInMode1) && m_pFrame && m_pFrame->GetChartMode() == 1) enable = FALSE;
    if ((limits & kHostTickSingleSymbol) && GetStockCount() > 1) enable = FALSE;
  }
  pCmdUI->Enable(enable);
  // An enabled item means that no answer is awaited any more, which makes this the moment to give
  // the focus back to the recorded window.
  if (enable) TakePendingFocus();
}

// Returns the focus to the window recorded in m_hPendingFocus. A window that no longer exists is
// forgotten, while a disabled one is tried again at a later update.
void CCanvas::TakePendingFocus() {
  const HWND wnd = m_hPendingFocus;
  if (wnd == nullptr) return;
  if (!::IsWindow(wnd)) {
    m_hPendingFocus = nullptr;
    return;
  }
  if (!::IsWindowEnabled(wnd)) return;  // stays recorded until it is enabled
  // Cleared before SetFocus, which sends messages while it runs; a handler that came back here
  // would otherwise take the same window again.
  m_hPendingFocus = nullptr;
  ::SetFocus(wnd);
  // An edit field gets its whole text selected, so typing replaces it. Other window classes
  // receive the focus alone.
  char name[16] = {};
  if (::GetClassName(wnd, name, sizeof name) > 0 && _stricmp(name, "Edit") == 0) {
    ::SendMessage(wnd, EM_SETSEL, 0, -1);
    ::SendMessage(wnd, EM_SCROLLCARET, 0, 0);
  }
}

namespace {
constexpr UINT kReferenceNotForKind = 50001;
constexpr int kMaxSeries = 100;
}  // namespace

// Lets the user pick a symbol in the host's selection and makes it the main one. Charts of another
// kind, or with bar styles 6 to 8, are refused before the selection opens. An empty code changes
// nothing.
void CCanvas::OnCommandOtherItem() {
  if (GetViewWnd() == nullptr || m_pMainStock == nullptr) return;
  const CHART_PROPERTY record = m_pMainStock->GetChartProperty();
  const int style = record.display.bong.bongkind;
  if (record.request.chartkind != 0 || (style >= 6 && style <= 8)) {
    legacykit::ScreenMsgBox(4, kReferenceNotForKind, this, MB_ICONSTOP);
    return;
  }
  CIFSystemChart* host = GetHost();
  if (host == nullptr) return;
  CString code;
  host->TivGetCodeSelect(code, 0);
  code.Trim();
  if (!code.IsEmpty()) ChangeMainCode(code);
}

void CCanvas::OnUpdateOtherItem(CCmdUI* pCmdUI) {
  if (m_pMainStock == nullptr || GetStockCount() >= kMaxSeries) {
    pCmdUI->Enable(FALSE);
    return;
  }
  const CHART_REQUEST_INFO request = m_pMainStock->GetChartProperty().request;
  const bool busy = HasSimOptCalc() && GetResponseWaitMode() != 0;
  BOOL enable = request.chartkind == 0 && !busy;
  // Where the host limits ticks to one symbol, a tick chart disables the command whatever its
  // count. Elsewhere ticks are accepted from 10 on.
  if (GetLimitAbility() & kHostTickSingleSymbol)
    enable = enable && request.bongjugi_kind != 0;
  else if (request.bongjugi_kind == 0 && request.bongjugi < 10)
    enable = FALSE;  // disabled only: update handlers show no message
  pCmdUI->Enable(enable);
}

// ---- A new main item ----------------------------------------------------------------------------

namespace {
constexpr unsigned kHostNoPropertySheet = 0x400;
constexpr size_t kCodeItemKind = 174;

// Copies the four bytes out because offset 174 is not a multiple of four, and reading through an
// int32_t pointer there could be a misaligned access.
int32_t ItemKind(const CODE_INFO& info) {
  int32_t kind = 0;
  std::memcpy(&kind, reinterpret_cast<const char*>(&info) + kCodeItemKind, sizeof kind);
  return kind;
}

// Reads at most 40 bytes up to the first zero, so the code field needs no terminator, then trims
// blanks at both ends.
CString RecordCode(const CHART_PROPERTY& record) {
  const char* text = reinterpret_cast<const char*>(&record.code);
  return CString(text, static_cast<int>(strnlen(text, 40))).Trim();
}
}  // namespace

// Compares the kind and the count of each series with those of the main one. A canvas without a
// main series counts as uniform.
int CCanvas::IsAllSamePeriod() const {
  if (m_pMainStock == nullptr) return 1;
  const CHART_REQUEST_INFO main = m_pMainStock->GetChartProperty().request;
  for (POSITION pos = m_StockList.GetHeadPosition(); pos;) {
    auto* stock = dynamic_cast<CStock*>(static_cast<CObject*>(m_StockList.GetNext(pos)));
    if (stock == nullptr) continue;
    const CHART_REQUEST_INFO request = stock->GetChartProperty().request;
    if (request.bongjugi_kind != main.bongjugi_kind || request.bongjugi != main.bongjugi) return 0;
  }
  return 1;
}

// True if the series agree with one another and the given period is the one they share. nValue is
// in the record's unit, so 5 minutes are passed as 300.
int CCanvas::IsSamePeriodForAll(int nKind, int nValue) const {
  if (!IsAllSamePeriod()) return 0;
  if (m_pMainStock == nullptr) return 1;
  const CHART_REQUEST_INFO main = m_pMainStock->GetChartProperty().request;
  return nKind == main.bongjugi_kind && nValue == main.bongjugi ? 1 : 0;
}

// Opens the property sheet on the record. *pRecord changes on OK alone; a cancel, or an exception
// from the sheet, returns 0 and leaves it as it was. The exception is released without a message.
int CCanvas::EditMainPropertyForCode(const CString& strCode, CHART_PROPERTY* pRecord, int bNewItem) {
  if (pRecord == nullptr) return 0;
  try {
    CChartPropertySheet sheet(strCode, *pRecord, this);
    sheet.SetNewItem(bNewItem);
    sheet.LimitUserInterface(GetLimitAbility());
    if (sheet.DoModal() != IDOK) return 0;
    *pRecord = sheet.GetChartProperty();
  } catch (CTivException* e) {
    e->Delete();
    return 0;
  }
  if (CWnd* main = AfxGetMainWnd(); main && main->GetSafeHwnd()) main->UpdateWindow();
  return 1;
}

// Settles the record for a symbol with or without the sheet. If the sheet is switched off by the
// host or the user's setting, the record is used as it is or filled from the stored defaults, and
// the result is 1. Otherwise the sheet decides, and a cancel returns 0.
int CCanvas::EditNewSeriesProperty(const CString& strCode, CHART_PROPERTY* pRecord, int bUseRecord, int bNewItem) {
  if (pRecord == nullptr) return 0;
  const int mode = m_pFrame && m_pFrame->GetChartMode() == 1 ? 1 : -1;
  const bool shown = !(GetLimitAbility() & kHostNoPropertySheet) && CChartPropertySheet::IsDlgAlwaysVisible() == 1;
  if (!shown) {
    if (!bUseRecord) {
      // ReadProperty fills the whole record, so the symbol's code is set aside and put back
      // afterwards.
      const CODE_INFO code = pRecord->code;
      CChartPropertySheet::ReadProperty(*pRecord, mode);
      pRecord->code = code;
    }
    return 1;
  }
  // The sheet edits a local copy, so the stored defaults read into it do not reach the caller if
  // the user cancels.
  CHART_PROPERTY start = *pRecord;
  if (!bUseRecord) {
    CChartPropertySheet::ReadProperty(start, mode);
    start.code = pRecord->code;
  }
  if (!EditMainPropertyForCode(strCode, &start, bNewItem)) return 0;
  *pRecord = start;
  return 1;
}

int CCanvas::RequestMainCode(CHART_PROPERTY* pRecord) {
  if (pRecord == nullptr) return 0;
  return RequestMainSymbol(RecordCode(*pRecord), pRecord, 1);
}

// Replaces the main symbol. With a main series present, the host must know the code first. The
// record then takes the new code, is confirmed or edited, adjusted and checked, and is requested
// last, so a refusal on the way leaves the chart with its old symbol.
BOOL CCanvas::ChangeMainCode(const CString& strCode) {
  if (m_pMainStock == nullptr) return RequestChartData(strCode, nullptr);
  CIFSystemChart* host = GetHost();
  CODE_INFO info{};
  if (host == nullptr || host->TivGetCodeInfo(strCode, &info) == 0) return FALSE;
  // In this mode no sheet is shown: each canvas keeps its own settings and receives the new code
  // alone. Canvases without a main series, with another chart kind or with period 0 are passed
  // over, and the result is TRUE even if all of them were.
  if (m_pFrame && m_pFrame->GetApplyToAll()) {
    CObList* canvases = m_pFrame->GetCanvasList();
    for (POSITION pos = canvases->GetHeadPosition(); pos;) {
      auto* canvas = static_cast<CCanvas*>(canvases->GetNext(pos));
      CStock* main = canvas->GetMainStock();
      if (main == nullptr) continue;
      CHART_PROPERTY record = main->GetChartProperty();
      if (record.request.chartkind != 0 || record.request.bongjugi == 0) continue;
      record.code = info;
      canvas->RequestMainCode(&record);
    }
    return TRUE;
  }
  CHART_PROPERTY record = m_pMainStock->GetChartProperty();
  record.yaxis.yaxis_format = 1;
  record.code = info;
  // Items of kind 1 open the sheet in any case. For the others EditNewSeriesProperty decides, and
  // with bUseRecord 1 the present settings are kept when no sheet is shown.
  const int edited = ItemKind(info) == 1 ? EditMainPropertyForCode(strCode, &record, 0)
                                         : EditNewSeriesProperty(strCode, &record, 1, 0);
  if (!edited) {
    host->TivNotifyCodeError(strCode);
    return FALSE;
  }
  // Runs before the period checks below, which read the adjusted record through a reference.
  CChartPropertySheet::AdjustChartProperty(record);
  CheckTimeZone(&info, 1, nullptr);
  const CHART_REQUEST_INFO& request = record.request;
  if (m_CanvasProperty.etc.UseFixAxis && !IsSamePeriodForAll(request.bongjugi_kind, request.bongjugi)) {
    ShowRefusal(this, legacykit::LoadResString(kPeriodWithFixedAxis));
    return FALSE;
  }
  if (request.bongjugi_kind == 0) {
    if (GetLimitAbility() & kHostTickSingleSymbol) {
      ShowRefusal(this, CTivException::LoadErrorMessage(kTickWithOneSymbolOnly));
      host->TivNotifyCodeError(strCode);
      return FALSE;
    }
    if (request.bongjugi < 10) {
      ShowRefusal(this, CTivException::LoadErrorMessage(kTicksFromTen));
      return FALSE;
    }
  }
  // A negative result is the failure case; 0 still counts as success here.
  return RequestMainCode(&record) >= 0;
}
