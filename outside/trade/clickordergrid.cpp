// The click-order grid: a symbol's five ask and bid levels, kept by its real-time order
// books, and the price a click takes.
#include "clickordergrid.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "basekit/convert.h"
#include "basekit/kitdata.h"
#include "basekit/rtreceiver.h"
#include "basekit/window_messages.h"
#include "gateway/rtregister.h"
#include "symboltable/optionsise.h"
#include "symboltable/symboltable.h"

namespace {

constexpr UINT kMsgThreadReturn = WM_USER + 0x313;
constexpr int kRows = 2 * CClickOrderGridCtrl::kLevels;
constexpr short kRight = UG_ALIGNRIGHT | UG_ALIGNVCENTER;
constexpr short kCentre = UG_ALIGNCENTER | UG_ALIGNVCENTER;
constexpr COLORREF kAskBack = RGB(232, 246, 236);
constexpr COLORREF kBidBack = RGB(252, 236, 236);
const char* const kAskLabels[] = {"卖一", "卖二", "卖三", "卖四", "卖五"};
const char* const kBidLabels[] = {"买一", "买二", "买三", "买四", "买五"};
const UINT kShares[3] = {2600, 4200, 3200};

const TIV_AFX_DATA& Kit() { return TIV_AFX_DATA::GetData(); }

// A fixed-width text field without its padding.
CString FieldOf(const char* p, size_t n) {
  CString s(p, static_cast<int>(::strnlen(p, n)));
  s.Trim();
  return s;
}

// A record's price: 0 for an empty field or one of 'F' (no price).
double PriceOf(const char* p, size_t n) {
  const CString s = FieldOf(p, n);
  if (s.IsEmpty() || s[0] == 'F') return 0;
  const double v = ConvertStringToDouble(s);
  return std::isfinite(v) && v > 0 ? v : 0;
}

int VolumeOf(const char* p, size_t n) {
  const CString s = FieldOf(p, n);
  if (s.IsEmpty() || s[0] == 'F') return 0;
  const long v = std::strtol(s, nullptr, 10);
  return v > 0 && v < 0x7FFFFFFF ? static_cast<int>(v) : 0;
}

bool SameSymbol(const char* field, const CODE_TABLE* pCode) {
  return pCode != nullptr && FieldOf(field, 31) == FieldOf(pCode->szCode, sizeof pCode->szCode);
}

void CopyPadded(char* out, size_t n, const char* in, size_t inLen, char pad) {
  std::memset(out, pad, n);
  const size_t len = ::strnlen(in, inLen);
  std::memcpy(out, in, len < n ? len : n);
}

}  // namespace

IMPLEMENT_DYNCREATE(CClickOrderGridCtrl, CBasicGridCtrl)

BEGIN_MESSAGE_MAP(CClickOrderGridCtrl, CBasicGridCtrl)
  ON_WM_DESTROY()
  ON_MESSAGE(kMsgThreadReturn, &CClickOrderGridCtrl::OnThreadReturn)
END_MESSAGE_MAP()

CClickOrderGridCtrl::CClickOrderGridCtrl() = default;

CClickOrderGridCtrl::~CClickOrderGridCtrl() {
  if (m_pRcvThread != nullptr) {
    CCurPriceUpdateRcvThread* p = m_pRcvThread;
    m_pRcvThread = nullptr;
    p->StopThread();
  }
}

void CClickOrderGridCtrl::OnSetup() {
  CBasicGridCtrl::OnSetup();
  SetMargin(4);
  SetTH_NumberRows(1);
  SetTH_Height(22);
  SetCurrentCellMode(0);
  SetHighlightRow(0);
  SetVirtualLine(0);
  SetHoriLine(1);
  SetPopMenu(0, 0);
  SetNumberCols(3);
  SetNumberRows(kRows);
  const char* titles[] = {"档位", "价格", "数量"};
  for (int c = 0; c < 3; ++c) {
    QuickSetText(c, -1, titles[c]);
    QuickSetAlignment(c, -1, kCentre);
  }
  for (int level = 0; level < kLevels; ++level) {
    QuickSetText(COL_LABEL, AskRow(level), kAskLabels[level]);
    QuickSetText(COL_LABEL, BidRow(level), kBidLabels[level]);
  }
  for (LONG row = 0; row < kRows; ++row) {
    const COLORREF back = row < kLevels ? kAskBack : kBidBack;
    for (int c = 0; c < 3; ++c) {
      QuickSetBackColor(c, row, back);
      QuickSetAlignment(c, row, c == COL_LABEL ? kCentre : kRight);
      QuickSetTextColor(c, row, Kit().clrTextSteady);
    }
  }
  m_arrColPercent.RemoveAll();
  for (UINT share : kShares) m_arrColPercent.Add(share);
  SetMinWidthHeight(0, 1);  // the rows share the height
  ClearLevels();
}

int CClickOrderGridCtrl::Decimals() const {
  if (m_pBookCode == nullptr) return 0;
  const int d = m_pBookCode->cTickDecimals - '0';
  return d >= 0 && d <= 9 ? d : 0;
}

void CClickOrderGridCtrl::ClearLevels() {
  for (int i = 0; i < kLevels; ++i) m_ask[i] = m_bid[i] = Level{};
  m_bHaveBook = false;
  DrawLevels();
}

void CClickOrderGridCtrl::DrawLevel(LONG row, const Level& level) {
  if (level.price <= 0) {
    QuickSetText(COL_PRICE, row, "");
    QuickSetText(COL_VOLUME, row, "");
    return;
  }
  QuickSetText(COL_PRICE, row, ConvertDoubleToString(level.price, Decimals(), 1));
  COLORREF colour = Kit().clrTextSteady;
  const double half = 0.5 * std::pow(10.0, -Decimals());
  if (m_dReference > 0 && level.price > m_dReference + half) colour = Kit().clrTextUp;
  if (m_dReference > 0 && level.price < m_dReference - half) colour = Kit().clrTextDown;
  QuickSetTextColor(COL_PRICE, row, colour);
  CString volume;
  volume.Format("%d", level.volume);
  QuickSetText(COL_VOLUME, row, volume);
}

void CClickOrderGridCtrl::DrawLevels() {
  if (GetSafeHwnd() == nullptr) return;
  for (int i = 0; i < kLevels; ++i) {
    DrawLevel(AskRow(i), m_ask[i]);
    DrawLevel(BidRow(i), m_bid[i]);
  }
  RedrawAll();
}

// ---- Symbol and registration ----------------------------------------------------------

bool CClickOrderGridCtrl::StartReceiver() {
  if (m_pRcvThread != nullptr) return true;
  if (GetSafeHwnd() == nullptr) return false;
  auto* p = new CCurPriceUpdateRcvThread;
  p->SetThreadProc(&CCurPriceUpdateRcvThread::ThreadFunc);
  p->SetThreadParams(new UpdateRcvThreadParam{nullptr, this, kMsgThreadReturn, 0});
  if (!p->CreateThread(CREATE_SUSPENDED)) {
    p->StopThread();
    return false;
  }
  p->ResumeThread();
  m_pRcvThread = p;
  return true;
}

void CClickOrderGridCtrl::SendRegistration(CODE_TABLE* pCode, int bRegister) {
  CWnd* pMain = AfxGetMainWnd();
  if (pMain == nullptr || pMain->GetSafeHwnd() == nullptr || m_pRcvThread == nullptr) return;
  AUTOUPDATE_SETINFO entry;
  CopyPadded(entry.szCode, sizeof entry.szCode, pCode->szCode, sizeof pCode->szCode, '\0');
  CopyPadded(entry.szExchange, sizeof entry.szExchange, pCode->szExchangeId, sizeof pCode->szExchangeId, ' ');
  entry.cCodeKind = ' ';
  entry.nFieldMask = AUTOUPDATE_BIT_TICK | AUTOUPDATE_BIT_HOKA;
  AUTOUPDATE_REQUEST request{1, 0, 'N', bRegister ? 1 : 0, 1, &entry};
  m_pRcvThread->SendRegistration(pMain->GetSafeHwnd(), WM_TIV_REGISTER_REALTIME, &request);
}

void CClickOrderGridCtrl::SetCode(CODE_TABLE* pCode) {
  if (pCode == m_pCode && (pCode == nullptr || m_pRcvThread != nullptr)) return;
  if (m_pBookCode != nullptr && m_pRcvThread != nullptr) {
    SendRegistration(m_pBookCode, 0);
    m_pRcvThread->SetSuspendMode(0);
    m_pRcvThread->CleanUp();
  }
  m_pCode = pCode;
  m_pBookCode = pCode;
  if (pCode != nullptr) {
    const CString contract = CCodeTableMan::GetLatestCode(FieldOf(pCode->szCode, sizeof pCode->szCode));
    if (!contract.IsEmpty())
      if (CODE_TABLE* p = CCodeTableMan::GetCodeRecord(contract, 1)) m_pBookCode = p;
  }
  m_dReference = 0;
  if (GetSafeHwnd() != nullptr)
    QuickSetText(COL_LABEL, -1, m_pBookCode != nullptr ? FieldOf(m_pBookCode->szCode, sizeof m_pBookCode->szCode)
                                                       : CString("档位"));
  ClearLevels();
  if (m_pBookCode == nullptr || !StartReceiver()) return;
  SendRegistration(m_pBookCode, 1);
  m_bBusy = 0;
  m_pRcvThread->SetSuspendMode(1);
}

void CClickOrderGridCtrl::OnDestroy() {
  if (m_pRcvThread != nullptr) {
    if (m_pBookCode != nullptr) SendRegistration(m_pBookCode, 0);
    CCurPriceUpdateRcvThread* p = m_pRcvThread;
    m_pRcvThread = nullptr;
    p->StopThread();
  }
  m_pCode = m_pBookCode = nullptr;
  CBasicGridCtrl::OnDestroy();
}

// ---- Real time ------------------------------------------------------------------------

LRESULT CClickOrderGridCtrl::OnThreadReturn(WPARAM, LPARAM) {
  ::ReplyMessage(1);
  if (m_bBusy || m_pRcvThread == nullptr || m_pBookCode == nullptr) return 0;
  m_bBusy = 1;
  CPtrArray items;
  m_pRcvThread->GetAutoUpdateRcvBuffer(&items);
  bool changed = false;
  for (INT_PTR k = 0; k < items.GetSize(); ++k) {
    const auto* push = static_cast<const RT_PUSH*>(items[k]);
    if (push == nullptr || push->pData == nullptr || push->nReserved != 0) continue;
    if (const auto* book = basekit::PushRecord<const RT_HOKA>(push); book != nullptr && push->nKind == TIV_PUSH_HOKA)
      changed |= DrawBook(*book);
    else if (const auto* tick = basekit::PushRecord<const RT_TICK>(push);
             tick != nullptr && (push->nKind == TIV_PUSH_TICK || push->nKind == TIV_PUSH_FIRST_TICK))
      changed |= DrawQuote(*tick);
  }
  CCurPriceUpdateRcvThread::DeleteRcvBuffer(&items);
  m_bBusy = 0;
  return changed ? 1 : 0;
}

bool CClickOrderGridCtrl::DrawBook(const RT_HOKA& book) {
  if (!SameSymbol(book.szCode, m_pBookCode)) return false;
  for (int i = 0; i < kLevels; ++i) {
    const RT_HOKA_LEVEL& l = book.level[i];
    m_bid[i] = Level{PriceOf(l.szBid, sizeof l.szBid), VolumeOf(l.szBidVol, sizeof l.szBidVol)};
    m_ask[i] = Level{PriceOf(l.szAsk, sizeof l.szAsk), VolumeOf(l.szAskVol, sizeof l.szAskVol)};
    if (m_bid[i].price <= 0) m_bid[i] = Level{};
    if (m_ask[i].price <= 0) m_ask[i] = Level{};
  }
  m_bHaveBook = true;
  DrawLevels();
  return true;
}

bool CClickOrderGridCtrl::DrawQuote(const RT_TICK& tick) {
  if (!SameSymbol(tick.szCode, m_pBookCode)) return false;
  const double reference = PriceOf(tick.szPrevSettle, sizeof tick.szPrevSettle);
  const bool recolour = reference != m_dReference;
  m_dReference = reference;
  if (!m_bHaveBook) {
    m_bid[0] = Level{PriceOf(tick.szBid1, sizeof tick.szBid1), VolumeOf(tick.szBidVol1, sizeof tick.szBidVol1)};
    m_ask[0] = Level{PriceOf(tick.szAsk1, sizeof tick.szAsk1), VolumeOf(tick.szAskVol1, sizeof tick.szAskVol1)};
    if (m_bid[0].price <= 0) m_bid[0] = Level{};
    if (m_ask[0].price <= 0) m_ask[0] = Level{};
  } else if (!recolour) {
    return true;
  }
  DrawLevels();
  return true;
}

// ---- Clicks ---------------------------------------------------------------------------

bool CClickOrderGridCtrl::ClickRow(LONG row) {
  if (row < 0 || row >= kRows) return false;
  const bool ask = row < kLevels;
  const int level = ask ? kLevels - 1 - static_cast<int>(row) : static_cast<int>(row) - kLevels;
  const double price = ask ? m_ask[level].price : m_bid[level].price;
  if (price <= 0 || m_pBookCode == nullptr) return false;
  m_dClickedPrice = price;
  m_nClickedSide = ask ? 0 : 1;  // an ask is taken by a buy, a bid by a sell
  if (CWnd* parent = GetParent()) parent->PostMessage(WM_CLICKORDER_PRICE, static_cast<WPARAM>(m_nClickedSide), 0);
  return true;
}

void CClickOrderGridCtrl::OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) {
  CBasicGridCtrl::OnLClicked(col, row, updn, rect, point, processed);
  if (updn && col == COL_PRICE) ClickRow(row);
}
