// The trade window: an account's positions and unfilled orders for an exchange's futures
// and one option month, from the trade manager's answers and its ledger's change notices.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "../datagrid/fields.h"
#include "../datagrid/receivers.h"
#include "ThostFtdcUserApiStruct.h"
#include "basekit/convert.h"
#include "basekit/exchcode.h"
#include "basekit/kitdata.h"
#include "basekit/mainwnd.h"
#include "basekit/rtreceiver.h"
#include "basekit/rtstart.h"
#include "basekit/screenback.h"
#include "gateway/rtregister.h"
#include "symboltable/optionsise.h"
#include "quoteviews/quotewindow.h"
#include "basekit/window_messages.h"
#include "gateway/commdef.h"
#include "gateway/datarequest.h"
#include "gateway/orderrecords.h"
#include "quoteviews/symbollist.h"
#include "quoteviews/tradegrid.h"
#include "symboltable/symboltable.h"

using quoteviews::StrikeText;

namespace {

constexpr int kTrPositions = 52001;
constexpr int kTrOrders = 52002;
constexpr int kTrUpdate = 3000;
constexpr int kPositionBody = 55;
constexpr int kOrderBody = 103;
constexpr WPARAM kLocalLedger = 2000;
constexpr int kMinFuturesHeight = 134;

CString Trimmed(const char* p, size_t n) { return FieldText(p, static_cast<int>(n), FieldTrim::WhiteSpace); }

CString MonthOf(const CODE_TABLE* p) {
  const CString m = Trimmed(p->szMonth, sizeof p->szMonth);
  return m.GetLength() > 4 ? m.Right(4) : m;
}

// The records an answer holds: its count, never past the data.
int RecordCount(const char* pData, int nLength, int nRecord) {
  if (pData == nullptr || nLength < 4) return 0;
  int count = 0;
  std::memcpy(&count, pData, 4);
  return std::max(0, std::min(count, (nLength - 4) / nRecord));
}

const UINT kTradeWndDataLinkRestoredMsg = ::RegisterWindowMessage(TIV_MSGNAME_DATA_LINK_RESTORED);

// The cell of tally nTally in the symbol's row of grid; -1 and -1 without the grid or the row.
void TallyCellOf(CFuoptTradeGrid* grid, CODE_TABLE* pCode, int nTally, int& col, long& row) {
  int r = -1, c = -1;
  if (grid == nullptr || grid->FindSymbolCell(pCode, r, c) == nullptr) {
    col = -1;
    row = -1;
    return;
  }
  int cellCol = c, cellRow = r;
  grid->TallyCell(nTally, c, r, cellCol, cellRow);
  col = cellCol;
  row = cellRow;
}

}  // namespace

BEGIN_MESSAGE_MAP(CFuoptTradeWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_WM_DESTROY()
  ON_MESSAGE(WM_TIV_SKIN_CHANGED, &CFuoptTradeWnd::OnBroadCastChangeColor)
  ON_MESSAGE(WM_TIV_NOTIFY_TRADE, &CFuoptTradeWnd::OnNotifyTrade)
  ON_MESSAGE(WM_QV_GRID_CLICK, &CFuoptTradeWnd::OnOneClickOptionGrid)
  ON_MESSAGE(WM_QV_GRID_DBLCLICK, &CFuoptTradeWnd::OnDBClickOptionGrid)
  ON_MESSAGE(WM_TIV_RCV_DATA, &CFuoptTradeWnd::OnNotifyDataLoad)
  ON_MESSAGE(WM_QV_AUTODATA_NOTIFY, &CFuoptTradeWnd::OnThreadReturn)
  ON_REGISTERED_MESSAGE(kTradeWndDataLinkRestoredMsg, &CFuoptTradeWnd::OnDataLinkRestored)
END_MESSAGE_MAP()

CFuoptTradeWnd::CFuoptTradeWnd() {
  if (CWnd* main = GetLiveMainWnd()) m_nStrikeOrder = main->SendMessage(WM_TIV_GET_FRAME_VALUE_F) != 0 ? 1 : 0;
}

CFuoptTradeWnd::~CFuoptTradeWnd() = default;

int CFuoptTradeWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  const UINT id = static_cast<UINT>(-1);
  for (CFuoptTradeGrid* grid : {&m_futuresGrid, &m_optionGrid}) {
    grid->Create(this, CRect(0, 0, 0, 0), id);
    grid->SetTradeKind(grid == &m_futuresGrid ? TRADE_KIND_FUTURES : TRADE_KIND_OPTIONS);
    grid->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  if (auto* thread = basekit::CreateQuoteReceiver(this, WM_QV_AUTODATA_NOTIFY)) {
    thread->ResumeThread();
    m_pPriceThread = thread;
  }
  Invalidate();
  return 0;
}

void CFuoptTradeWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (cx == 0 || cy == 0) return;
  CWnd* main = GetLiveMainWnd();
  if (main == nullptr) return;
  auto* screen = reinterpret_cast<CWnd*>(main->SendMessage(WM_TIV_GET_OWNER_SCREEN, reinterpret_cast<WPARAM>(this)));
  if (screen != nullptr && screen->SendMessage(WM_TIV_GET_RESIZE_MODE) == 0) MoveControls();
}

BOOL CFuoptTradeWnd::OnEraseBkgnd(CDC* pDC) { return FillClientWithScreenBack(this, pDC); }

void CFuoptTradeWnd::OnDestroy() {
  SiseAutoUpdateOFF(m_pRegistered);
  quoteviews::StopReceiver(m_pPriceThread);
  if (m_futuresGrid.GetSafeHwnd()) m_futuresGrid.ResetGridCell();
  if (m_optionGrid.GetSafeHwnd()) m_optionGrid.ResetGridCell();
  CWnd::OnDestroy();
}

LRESULT CFuoptTradeWnd::OnBroadCastChangeColor(WPARAM, LPARAM) {
  m_futuresGrid.Invalidate();
  m_optionGrid.Invalidate();
  for (LONG r = 0; r < m_optionGrid.GetNumberRows(); r += 2)
    if (r != m_nAtmRow) m_optionGrid.QuickSetBackColor(3, r, TIV_AFX_DATA::GetData().clrGridCellBack);
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  return 1;
}

void CFuoptTradeWnd::MoveControls() {
  if (m_futuresGrid.GetSafeHwnd() == nullptr || m_optionGrid.GetSafeHwnd() == nullptr) return;
  CRect rc;
  GetClientRect(&rc);
  const int W = rc.Width();
  int H = rc.Height();
  const char kind = m_pClickCode != nullptr ? m_pClickCode->cInstKind : '4';
  if (kind == '6') {
    const int need = static_cast<int>(m_optionGrid.GetNumberRows()) * 22 + 115;
    H = std::max(H, 254);
    const int top = std::max(H - need - 1, kMinFuturesHeight);
    m_futuresGrid.MoveWindow(0, 0, W, top);
    m_optionGrid.MoveWindow(0, top + 1, W, std::max(0, H - top - 1));
  } else if (kind == '4') {
    const int top = std::max(H, kMinFuturesHeight);
    m_futuresGrid.MoveWindow(0, 0, W, top);
    m_optionGrid.MoveWindow(0, top, W, 0);
  }
}

bool CFuoptTradeWnd::IsOwnAccount(const char* pBroker, size_t nBroker, const char* pUser, size_t nUser) const {
  if (m_strBrokerID.IsEmpty() || m_strUserID.IsEmpty()) return false;
  return Trimmed(pBroker, nBroker) == CString(m_strBrokerID).Trim() &&
         Trimmed(pUser, nUser) == CString(m_strUserID).Trim();
}

int CFuoptTradeWnd::SetBrokerIDUserID(CString strBroker, CString strUser) {
  if (strBroker.CompareNoCase(m_strBrokerID) == 0 && strUser.CompareNoCase(m_strUserID) == 0) return 0;
  m_strBrokerID = strBroker;
  m_strUserID = strUser;
  RequestData(1);
  return 1;
}

void CFuoptTradeWnd::SendQuery(int nTrCode, int nBodyLength, WPARAM nKind) {
  CWnd* main = GetLiveMainWnd();
  if (main == nullptr) return;
  BYTE body[kOrderBody] = {};
  const CString broker = m_strBrokerID.Left(11), user = m_strUserID.Left(13);
  std::memcpy(body, broker.GetString(), static_cast<size_t>(broker.GetLength()));
  std::memcpy(body + 11, user.GetString(), static_cast<size_t>(user.GetLength()));
  REQ_TRADE req;
  std::memset(&req, ' ', sizeof req);
  auto* raw = reinterpret_cast<BYTE*>(&req);
  std::memset(raw + 29, 0, 20);
  std::memset(raw + 71, 0, sizeof req - 71);
  const int head[2] = {2, 1};
  std::memcpy(raw, head, sizeof head);
  raw[8] = 'N';
  req.nReqWnd = gateway::HandleToInt(m_hWnd);
  req.nTrCode = nTrCode;
  std::memcpy(req.szBrokerID, broker.GetString(), static_cast<size_t>(broker.GetLength()));
  const CString headUser = m_strUserID.Left(16);
  std::memcpy(req.szUserID, headUser.GetString(), static_cast<size_t>(headUser.GetLength()));
  req.nBodyLen = nBodyLength;
  req.pBody = body;
  main->SendMessage(WM_TIV_SEND_ORDER, nKind, reinterpret_cast<LPARAM>(&req));
}

void CFuoptTradeWnd::RequestData(int bLocal) {
  if (m_strBrokerID.IsEmpty() || m_strUserID.IsEmpty()) return;
  m_futuresGrid.ClearValues(0);
  m_optionGrid.ClearValues(0);
  SendQuery(kTrPositions, kPositionBody, bLocal ? kLocalLedger : 0);
  SendQuery(kTrOrders, kOrderBody, kLocalLedger);
}

CFuoptTradeGrid* CFuoptTradeWnd::GridOf(const CODE_TABLE* pCode) {
  if (pCode == nullptr) return nullptr;
  if (pCode->cInstKind == '4') return &m_futuresGrid;
  if (pCode->cInstKind == '6') return &m_optionGrid;
  return nullptr;
}

LRESULT CFuoptTradeWnd::OnNotifyTrade(WPARAM wParam, LPARAM lParam) {
  const auto* head = reinterpret_cast<const TRADE_NOTIFY_HEADER*>(wParam);
  if (head == nullptr ||
      !IsOwnAccount(head->szBrokerID, sizeof head->szBrokerID, head->szAccountID, sizeof head->szAccountID))
    return 0;
  const int tr = head->nNoticeKind, result = head->nResult, status = head->nOrderSeqNo;
  if (result != 0) {
    if (tr == kTrPositions || tr == kTrOrders) {
      const int positions = tr == kTrPositions ? 1 : 0;
      m_futuresGrid.DrawTotals(positions, 1);
      m_optionGrid.DrawTotals(positions, 1);
    }
    return status == 1 || (status == 0 && result == 2001) ? 1 : 0;
  }
  const char* data = reinterpret_cast<const char*>(lParam);
  if (tr == kTrPositions) {
    SetSunAccountEvalList(data, head->nDataLen);
  } else if (tr == kTrOrders) {
    SetSunMiChegyulList(data, head->nDataLen);
  } else if (tr == kTrUpdate) {
    m_futuresGrid.EnableUpdate(0);
    m_optionGrid.EnableUpdate(0);
    RcvUpdateData(reinterpret_cast<const GW_UPDATEDATA*>(lParam));
    m_futuresGrid.EnableUpdate(1);
    m_optionGrid.EnableUpdate(1);
    m_futuresGrid.Invalidate();
    m_optionGrid.Invalidate();
  }
  return 1;
}

void CFuoptTradeWnd::GetMichegColRow(CODE_TABLE* pCode, char cOffset, char cDirection, int& col, long& row) {
  TallyCellOf(GridOf(pCode), pCode, CFuoptTradeGrid::UnfilledTally(cOffset, cDirection), col, row);
}

void CFuoptTradeWnd::GetJangoColRow(CODE_TABLE* pCode, char cSide, int& col, long& row) {
  TallyCellOf(GridOf(pCode), pCode, CFuoptTradeGrid::PositionTally(cSide), col, row);
}

int CFuoptTradeWnd::SetSunAccountEvalList(const char* pData, int nLength) {
  if (m_pClickCode == nullptr) return 0;
  for (CFuoptTradeGrid* grid : {&m_futuresGrid, &m_optionGrid}) {
    grid->ClearValues(2);
    grid->DrawTotals(1, 1);
  }
  const bool shanghai = IsShanghaiType(Trimmed(m_pClickCode->szExchangeId, sizeof m_pClickCode->szExchangeId)) != FALSE;
  // Older positions of a Shanghai-type exchange are left out of the counts.
  for (CFuoptTradeGrid* grid : {&m_futuresGrid, &m_optionGrid}) grid->SetTodayTotals(shanghai);
  const int count = RecordCount(pData, nLength, sizeof(CThostFtdcInvestorPositionField));
  for (int i = 0; i < count; ++i) {
    CThostFtdcInvestorPositionField rec;
    std::memcpy(&rec, pData + 4 + static_cast<size_t>(i) * sizeof rec, sizeof rec);
    if (rec.Position == 0) continue;
    CODE_TABLE* code = CCodeTableMan::GetCodeRecord(Trimmed(rec.InstrumentID, sizeof rec.InstrumentID), 1);
    CFuoptTradeGrid* grid = GridOf(code);
    if (grid == nullptr) continue;
    int row = -1, col = -1;
    TRADE_ROW_TALLY* tally = grid->FindSymbolCell(code, row, col);
    if (tally == nullptr) continue;
    if (shanghai && rec.YdPosition > 0) continue;
    const int which = CFuoptTradeGrid::PositionTally(rec.PosiDirection);
    if (which < 0) continue;
    tally->nTally[which] += rec.Position;
    grid->WriteTally(tally, which, col, row);
    grid->AddPositionTotal(code, rec.PosiDirection, rec.Position);
  }
  m_futuresGrid.DrawTotals(1, 0);
  m_optionGrid.DrawTotals(1, 0);
  return 1;
}

int CFuoptTradeWnd::SetSunMiChegyulList(const char* pData, int nLength) {
  for (CFuoptTradeGrid* grid : {&m_futuresGrid, &m_optionGrid}) {
    grid->ClearValues(1);
    grid->DrawTotals(0, 1);
  }
  const int count = RecordCount(pData, nLength, sizeof(CThostFtdcOrderField));
  for (int i = 0; i < count; ++i) {
    CThostFtdcOrderField rec;
    std::memcpy(&rec, pData + 4 + static_cast<size_t>(i) * sizeof rec, sizeof rec);
    if (rec.OrderStatus != '1' && rec.OrderStatus != '3') continue;
    CODE_TABLE* code = CCodeTableMan::GetCodeRecord(Trimmed(rec.InstrumentID, sizeof rec.InstrumentID), 1);
    const CString exchange = Trimmed(rec.ExchangeID, sizeof rec.ExchangeID);
    if (code != nullptr && !exchange.IsEmpty() && exchange != Trimmed(code->szExchangeId, sizeof code->szExchangeId))
      continue;
    CFuoptTradeGrid* grid = GridOf(code);
    if (grid == nullptr) continue;
    int row = -1, col = -1;
    TRADE_ROW_TALLY* tally = grid->FindSymbolCell(code, row, col);
    const int which = CFuoptTradeGrid::UnfilledTally(rec.CombOffsetFlag[0], rec.Direction);
    if (tally == nullptr || which < 0) continue;
    tally->nTally[which] += rec.VolumeTotal;
    grid->WriteTally(tally, which, col, row);
    grid->AddUnfilledTotal(code, rec.CombOffsetFlag[0], rec.Direction, rec.VolumeTotal);
  }
  m_futuresGrid.DrawTotals(0, 0);
  m_optionGrid.DrawTotals(0, 0);
  return 1;
}

int CFuoptTradeWnd::RcvUpdateData(const GW_UPDATEDATA* pData) {
  if (pData == nullptr ||
      !IsOwnAccount(pData->szBrokerID, sizeof pData->szBrokerID, pData->szAccount, sizeof pData->szAccount))
    return 0;
  bool unfilled[2] = {false, false};
  for (INT_PTR i = 0; i < pData->arrMiche.GetSize(); ++i) {
    const auto* item = static_cast<const GWMICHE_UPDATE*>(pData->arrMiche[i]);
    CFuoptTradeGrid* grid = item != nullptr ? GridOf(item->pCodeTable) : nullptr;
    if (grid == nullptr) continue;
    int row = -1, col = -1;
    TRADE_ROW_TALLY* tally = grid->FindSymbolCell(item->pCodeTable, row, col);
    const int which = CFuoptTradeGrid::UnfilledTally(item->cOffsetFlag, item->cDirection);
    if (tally == nullptr || which < 0) continue;
    int change = 0;
    if (item->nChangeKind == 0)
      change = item->nRemain;
    else if (item->nChangeKind == 1 || item->nChangeKind == 2)
      change = -item->nLastChange;
    else
      continue;
    tally->nTally[which] += change;
    grid->WriteTally(tally, which, col, row);
    grid->AddUnfilledTotal(item->pCodeTable, item->cOffsetFlag, item->cDirection, change);
    unfilled[grid == &m_optionGrid] = true;
  }
  if (unfilled[0]) m_futuresGrid.DrawTotals(0, 0);
  if (unfilled[1]) m_optionGrid.DrawTotals(0, 0);

  bool positions[2] = {false, false};
  for (INT_PTR i = 0; i < pData->arrJango.GetSize(); ++i) {
    const auto* item = static_cast<const GWJANGO_UPDATE*>(pData->arrJango[i]);
    CFuoptTradeGrid* grid = item != nullptr ? GridOf(item->pCodeTable) : nullptr;
    if (grid == nullptr) continue;
    int row = -1, col = -1;
    TRADE_ROW_TALLY* tally = grid->FindSymbolCell(item->pCodeTable, row, col);
    const int which = CFuoptTradeGrid::PositionTally(item->cSide);
    if (tally == nullptr || which < 0) continue;
    int change = 0;
    if (item->nChangeKind == 0) {
      tally->nTally[which] = item->nPosition;
      change = item->nPosition;
    } else if (item->nChangeKind == 1) {
      change = item->nPosition - tally->nTally[which];
      tally->nTally[which] = item->nPosition;
    } else if (item->nChangeKind == 2) {
      const CString exchange = Trimmed(item->pCodeTable->szExchangeId, sizeof item->pCodeTable->szExchangeId);
      if (item->cLastOffsetFlag == '4' && IsShanghaiType(exchange)) continue;
      change = -tally->nTally[which];
      tally->nTally[which] = 0;
    } else {
      continue;
    }
    grid->WriteTally(tally, which, col, row);
    grid->AddPositionTotal(item->pCodeTable, item->cSide, change);
    positions[grid == &m_optionGrid] = true;
  }
  if (positions[0]) m_futuresGrid.DrawTotals(1, 0);
  if (positions[1]) m_optionGrid.DrawTotals(1, 0);
  return 1;
}

void CFuoptTradeWnd::ClickGrid(int nLayout, int col, int row, int nClickKind) {
  const bool options = nLayout == TRADE_KIND_OPTIONS;
  CFuoptTradeGrid& grid = options ? m_optionGrid : m_futuresGrid;
  if (options && col == 3) return;
  TRADE_ROW_TALLY* tally = options ? grid.Record(col < 3 ? 0 : 4, row & ~1) : grid.Record(0, row);
  if (tally == nullptr || m_pMessageParent == nullptr) return;
  int which = -1;
  if (options) {
    const bool lower = (row & 1) != 0;
    static const int kUpper[3] = {TALLY_LONG, TALLY_OPEN_BUY, TALLY_CLOSE_SELL};
    static const int kLower[3] = {TALLY_SHORT, TALLY_OPEN_SELL, TALLY_CLOSE_BUY};
    which = (lower ? kLower : kUpper)[col % 4];
  } else if (col >= 1 && col <= 6) {
    static const int kFutures[6] = {TALLY_SHORT, TALLY_OPEN_SELL, TALLY_CLOSE_BUY, TALLY_LONG, TALLY_OPEN_BUY,
                                    TALLY_CLOSE_SELL};
    which = kFutures[col - 1];
  }
  const int quantity = which >= 0 ? tally->nTally[which] : 0;
  if (quantity > 0)
    m_pMessageParent->SendMessage(WM_QV_QUANTITY_CLICK, static_cast<WPARAM>(quantity), static_cast<LPARAM>(nClickKind));
  m_pMessageParent->SendMessage(WM_QV_SYMBOL_CHOSEN, reinterpret_cast<WPARAM>(tally->pCode), 0);
  DisplayCode();
}

LRESULT CFuoptTradeWnd::OnOneClickOptionGrid(WPARAM wParam, LPARAM lParam) {
  ClickGrid(static_cast<int>(wParam), LOWORD(lParam), HIWORD(lParam), 1);
  return 1;
}

LRESULT CFuoptTradeWnd::OnDBClickOptionGrid(WPARAM wParam, LPARAM lParam) {
  ClickGrid(static_cast<int>(wParam), LOWORD(lParam), HIWORD(lParam), 2);
  return 1;
}

void CFuoptTradeWnd::SetClickCode(void* pCode) {
  auto* code = static_cast<CODE_TABLE*>(pCode);
  if (code == nullptr) return;
  if (code->cInstKind == '4') {
    if (m_futuresGrid.GetSafeHwnd()) m_futuresGrid.m_pSelCode = code;
  } else if (code->cInstKind == '6') {
    if (m_optionGrid.GetSafeHwnd()) m_optionGrid.m_pSelCode = code;
  } else {
    return;
  }
  m_pClickCode = code;
}

void CFuoptTradeWnd::DisplayCode() {
  for (CFuoptTradeGrid* grid : {&m_futuresGrid, &m_optionGrid}) {
    if (grid->GetSafeHwnd() == nullptr) return;
    grid->ClearSelections();
    grid->Invalidate();
  }
  if (m_pClickCode == nullptr) return;
  const bool option = m_pClickCode->cInstKind == '6';
  CFuoptTradeGrid& grid = option ? m_optionGrid : m_futuresGrid;
  int row = -1, col = -1;
  if (grid.FindSymbolCell(m_pClickCode, row, col) == nullptr) return;
  if (!option) {
    grid.GotoCell(0, row);
    grid.SelectRange(0, row, 6, row);
  } else if (col == 4) {
    grid.GotoCell(3, row);
    grid.SelectRange(4, row, 6, row + 1);
  } else {
    grid.GotoCell(0, row);
    grid.SelectRange(0, row, 2, row + 1);
  }
}

int CFuoptTradeWnd::SetJongmokByParent(void* pCode, CString strFilter, int nDisplay) {
  if (pCode != nullptr) SetGridAfterRcvJongmok(pCode, strFilter, nDisplay);
  return 1;
}

int CFuoptTradeWnd::SetGridAfterRcvJongmok(void* pCode, CString strFilter, int nDisplay) {
  auto* code = static_cast<CODE_TABLE*>(pCode);
  if (code == nullptr) return 1;
  if (CCodeTableMan::IsLinkFutureCode(code)) {
    if (CODE_TABLE* linked = CCodeTableMan::GetCodeRecord(Trimmed(code->szLinkCode, sizeof code->szLinkCode), 1))
      code = linked;
  }
  SetClickCode(code);
  const CString exchange = Trimmed(code->szExchangeId, sizeof code->szExchangeId);
  CString underlying, original, month;
  const bool option = code->cInstKind == '6';
  if (option) {
    underlying = Trimmed(code->szOptUnderlying, sizeof code->szOptUnderlying);
    original = Trimmed(code->szUnderlyingCode, sizeof code->szUnderlyingCode);
    month = MonthOf(code);
  }
  const bool force = !option && !strFilter.IsEmpty() && strFilter != m_strFilter;
  if (force || exchange != m_strExchange || underlying != m_strUnderlying || original != m_strOriUnderlying ||
      month != m_strMonth) {
    m_futuresGrid.ClearSelections();
    m_optionGrid.ClearSelections();
    m_strFilter = strFilter;
    ChangeCode(exchange, underlying, original, month);
    m_strExchange = exchange;
    m_strUnderlying = underlying;
    m_strOriUnderlying = original;
    m_strMonth = month;
  }
  if (nDisplay == 1) DisplayCode();
  return 1;
}

void CFuoptTradeWnd::SetExePriceArray(CStringArray* pStrikes, CODE_TABLE* pOption) {
  const CString text = StrikeText(pOption);
  const double value = pOption->dStrikePrice;
  for (INT_PTR i = 0; i < pStrikes->GetSize(); ++i) {
    const CString entry = pStrikes->GetAt(i);
    if (entry == text) return;
    const double v = std::atof(entry);
    if (m_nStrikeOrder == 0 ? v > value : v < value) {
      pStrikes->InsertAt(i, text);
      return;
    }
  }
  pStrikes->Add(text);
}

int CFuoptTradeWnd::ChangeCode(CString strExchange, CString strUnderlying, CString strOriUnderlying,
                               CString strMonth) {
  ++m_nRebuilds;
  m_futuresGrid.ResetGridCell();
  m_optionGrid.ResetGridCell();
  m_nAtmRow = -1;
  CODE_TABLE* underlying = strOriUnderlying.IsEmpty() ? nullptr : CCodeTableMan::GetCodeRecord(strOriUnderlying, 1);
  if (underlying != nullptr && underlying != m_pUnderlying) {
    SiseAutoUpdateOFF(m_pUnderlying);
    m_pUnderlying = nullptr;
  }
  CPtrArray* futures = CCodeTableMan::GetFuCodeArrayByExchangeCode(strExchange);

  CPtrArray calls, puts;
  CStringArray strikes;
  if (!strExchange.IsEmpty() && !strUnderlying.IsEmpty()) {
    if (CPtrArray* options = CCodeTableMan::GetOptCodeArrayByUnderlying(strUnderlying, strExchange)) {
      for (INT_PTR i = 0; i < options->GetSize(); ++i) {
        auto* p = static_cast<CODE_TABLE*>(options->GetAt(i));
        if (p == nullptr || MonthOf(p) != strMonth) continue;
        if (p->cOptionType == '1')
          calls.Add(p);
        else if (p->cOptionType == '2')
          puts.Add(p);
        else
          continue;
        SetExePriceArray(&strikes, p);
      }
    }
    if (strikes.GetSize() == 0) return 0;
  }

  m_futuresGrid.EnableUpdate(0);
  m_optionGrid.EnableUpdate(0);
  const LONG pairs = static_cast<LONG>(strikes.GetSize());
  m_optionGrid.SetNumberRows(pairs * 2, 0);
  for (LONG k = 0; k < pairs; ++k) {
    m_optionGrid.QuickSetText(3, 2 * k, strikes[k]);
    m_optionGrid.JoinCells(3, 2 * k, 3, 2 * k + 1);
    m_optionGrid.QuickSetAlignment(3, 2 * k, UG_ALIGNCENTER | UG_ALIGNVCENTER);
    m_optionGrid.QuickSetCellType(3, 2 * k, m_optionGrid.GetNoneSelectCellType());
    m_optionGrid.QuickSetBackColor(3, 2 * k, TIV_AFX_DATA::GetData().clrGridCellBack);
  }
  for (CPtrArray* list : {&calls, &puts}) {
    for (INT_PTR i = 0; i < list->GetSize(); ++i) {
      auto* p = static_cast<CODE_TABLE*>(list->GetAt(i));
      const CString text = StrikeText(p);
      for (LONG k = 0; k < pairs; ++k) {
        if (strikes[k] == text) {
          m_optionGrid.AddSymbolRow(p, 2 * k, TRADE_KIND_OPTIONS, 3);
          break;
        }
        const double v = std::atof(strikes[k]);
        if (m_nStrikeOrder == 0 ? v > p->dStrikePrice : v < p->dStrikePrice) break;
      }
    }
  }
  m_optionGrid.ClearSelections();

  if (futures == nullptr) {
    m_futuresGrid.EnableUpdate(1);
    m_optionGrid.EnableUpdate(1);
    m_futuresGrid.RedrawAll();
    return 0;
  }
  CODE_TABLE* product = underlying;
  if (product == nullptr && !strUnderlying.IsEmpty()) product = CCodeTableMan::GetCodeRecord(strUnderlying, 1);
  m_futuresGrid.SetNumberRows(static_cast<LONG>(futures->GetSize()), 0);
  int next = 0;
  for (INT_PTR i = 0; i < futures->GetSize(); ++i) {
    auto* f = static_cast<CODE_TABLE*>(futures->GetAt(i));
    if (f == nullptr || f->cCodeKind == '1' || f->cCodeKind == '2') continue;
    const CString productId = Trimmed(f->szProductId, sizeof f->szProductId);
    bool keep = true;
    if (m_strFilter.IsEmpty())
      keep = product == nullptr || productId == Trimmed(product->szProductId, sizeof product->szProductId);
    else if (m_strFilter != "A" && m_strFilter != "C")
      keep = productId == m_strFilter;
    if (keep) m_futuresGrid.AddSymbolRow(f, next++, TRADE_KIND_FUTURES, 0);
  }
  m_futuresGrid.SetNumberRows(next, 0);
  m_futuresGrid.EnableUpdate(1);
  m_optionGrid.EnableUpdate(1);
  m_futuresGrid.ColAutoResize(6);
  m_optionGrid.ColAutoResize(6);
  m_futuresGrid.RedrawAll();
  m_optionGrid.RedrawAll();
  RequestData(1);
  MoveControls();
  if (underlying != nullptr) {
    if (underlying == m_pUnderlying)
      CheckATM();
    else
      ReqATMInquiryData(underlying);
  }
  return 1;
}

void CFuoptTradeWnd::ReqATMInquiryData(CODE_TABLE* pUnderlying) {
  m_pUnderlying = pUnderlying;
  CWnd* main = GetLiveMainWnd();
  if (pUnderlying == nullptr || main == nullptr) return;
  char key[40];
  std::memset(key, ' ', 9);
  std::memcpy(key, pUnderlying->szExchangeId, ::strnlen(pUnderlying->szExchangeId, 9));
  std::memset(key + 9, 0, 31);
  std::memcpy(key + 9, pUnderlying->szCode, ::strnlen(pUnderlying->szCode, 31));
  gateway::SendDataRequest(main->GetSafeHwnd(), GetSafeHwnd(), 1100, key);
}

LRESULT CFuoptTradeWnd::OnDataLinkRestored(WPARAM, LPARAM) {
  if (m_pUnderlying == nullptr) return 0;
  ReqATMInquiryData(m_pUnderlying);
  return 1;
}

LRESULT CFuoptTradeWnd::OnNotifyDataLoad(WPARAM wParam, LPARAM lParam) {
  const auto* head = reinterpret_cast<const DATA_RCVHEADER*>(lParam);
  if (head == nullptr || head->nResult != 0 || head->nTrCode != 1100) return 0;
  const char* body = reinterpret_cast<const char*>(head) + sizeof(DATA_RCVHEADER);
  if (static_cast<size_t>(wParam) < sizeof(TR1100_REPLY)) return 0;
  static const char kZero[4] = {};
  if (std::memcmp(body, kZero, 4) == 0) return 0;
  const auto* reply = reinterpret_cast<const TR1100_REPLY*>(body);
  m_dUnderlyingPrice = std::atof(Trimmed(reply->szPrice, sizeof reply->szPrice));
  CheckATM();
  SiseAutoUpdateON(m_pUnderlying);
  return 0;
}

int CFuoptTradeWnd::SiseAutoUpdateON(void* pCode) {
  auto* code = static_cast<CODE_TABLE*>(pCode);
  if (code == nullptr || code == m_pRegistered) return 0;
  CWnd* main = GetLiveMainWnd();
  if (main == nullptr) return 0;
  AUTOUPDATE_SETINFO entry = quoteviews::RegistrationEntry(code, AUTOUPDATE_BIT_TICK);
  AUTOUPDATE_REQUEST request{1, 0, 'N', 1, 1, &entry};
  if (m_pPriceThread != nullptr)
    m_pPriceThread->SendRegistration(main->GetSafeHwnd(), WM_TIV_REGISTER_REALTIME, &request);
  m_bQuoteBusy = 0;
  if (m_pPriceThread != nullptr) m_pPriceThread->SetSuspendMode(1);
  m_pRegistered = code;
  return 1;
}

void CFuoptTradeWnd::SiseAutoUpdateOFF(void* pCode) {
  auto* code = static_cast<CODE_TABLE*>(pCode);
  if (code == nullptr || code != m_pRegistered) return;
  m_pRegistered = nullptr;
  CWnd* main = GetLiveMainWnd();
  if (main == nullptr || m_pPriceThread == nullptr) return;
  AUTOUPDATE_SETINFO entry = quoteviews::RegistrationEntry(code, AUTOUPDATE_BIT_TICK);
  AUTOUPDATE_REQUEST request{1, 0, 'N', 0, 1, &entry};
  m_pPriceThread->SendRegistration(main->GetSafeHwnd(), WM_TIV_REGISTER_REALTIME, &request);
}

LRESULT CFuoptTradeWnd::OnThreadReturn(WPARAM, LPARAM) {
  ::ReplyMessage(1);
  if (m_bQuoteBusy || m_pPriceThread == nullptr) return 0;
  m_bQuoteBusy = 1;
  CPtrArray items;
  m_pPriceThread->GetAutoUpdateRcvBuffer(&items);
  for (INT_PTR k = 0; k < items.GetSize(); ++k) {
    const auto* item = static_cast<const RT_PUSH*>(items[k]);
    const auto* tick = basekit::PushRecord<const RT_TICK>(item);
    if (tick == nullptr || (item->nKind != 50000 && item->nKind != 50002)) continue;
    if (m_pUnderlying == nullptr || tick->pCodeTable != m_pUnderlying) continue;
    const double price = std::atof(Trimmed(tick->szPrice, sizeof tick->szPrice));
    if (price != m_dUnderlyingPrice) {
      m_dUnderlyingPrice = price;
      CheckATM();
    }
  }
  CCurPriceUpdateRcvThread::DeleteRcvBuffer(&items);
  m_bQuoteBusy = 0;
  return 0;
}

void CFuoptTradeWnd::CheckATM() {
  if (m_optionGrid.GetSafeHwnd() == nullptr) return;
  LONG best = 0;
  double bestDistance = HUGE_VAL;
  for (LONG r = 0; r < m_optionGrid.GetNumberRows(); r += 2) {
    const TRADE_ROW_TALLY* call = m_optionGrid.Record(0, r);
    if (call == nullptr || call->pCode == nullptr) continue;
    const double distance = std::fabs(std::atof(m_optionGrid.QuickGetText(3, r)) - m_dUnderlyingPrice);
    if (!(distance < bestDistance)) break;
    bestDistance = distance;
    best = r;
  }
  if (best == m_nAtmRow || best >= m_optionGrid.GetNumberRows()) return;
  if (m_nAtmRow >= 0 && m_nAtmRow < m_optionGrid.GetNumberRows()) {
    m_optionGrid.QuickSetTextColor(3, m_nAtmRow, RGB(67, 67, 67));
    m_optionGrid.QuickSetBackColor(3, m_nAtmRow, TIV_AFX_DATA::GetData().clrGridCellBack);
    m_optionGrid.RedrawCell(3, m_nAtmRow);
  }
  m_optionGrid.QuickSetTextColor(3, best, RGB(223, 2, 2));
  m_optionGrid.QuickSetBackColor(3, best, RGB(255, 233, 208));
  m_optionGrid.RedrawCell(3, best);
  m_nAtmRow = static_cast<int>(best);
}
