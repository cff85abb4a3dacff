// What the ledger sends out of its books: answers composed from them and the change
// notices of order answers, fills and refreshes.
#include <algorithm>
#include <cstring>

#include "ThostFtdcUserApiStruct.h"
#include "basekit/window_messages.h"
#include "ledger/fixedfields.h"
#include "symboltable/symboltable.h"
#include "tradewatch/ledger.h"

namespace {

using fixedfields::Field;
using fixedfields::Put;

// The account must match, but a broker is compared only when both sides name one. An item with an
// empty broker therefore takes notices of the account from any broker.
bool SameAccount(const char* itemBroker, const char* itemAccount, const char* broker, const char* account) {
  if (Field(itemAccount, 16) != Field(account, 16)) return false;
  const std::string b = Field(broker, 11), ib = Field(itemBroker, 11);
  return b.empty() || ib.empty() || b == ib;
}

// Packs an answer the way the query answers arrive: a 4-byte record count, then the records back
// to back. An empty list still gives 4 bytes with count 0, which RcvFromLib reads as no data.
template <class Record>
std::vector<BYTE> Body(const std::vector<Record>& records) {
  std::vector<BYTE> body(4 + records.size() * sizeof(Record));
  const int count = static_cast<int>(records.size());
  std::memcpy(body.data(), &count, 4);
  if (!records.empty()) std::memcpy(body.data() + 4, records.data(), records.size() * sizeof(Record));
  return body;
}

GWJANGO_UPDATE* JangoUpdate(const GWJANGO_ITEM& row, int nKind) {
  // Value-initialised, so a field not copied below is zero. The caller owns the new record; once
  // it is in a notice, ClearGWUpdateData deletes it.
  auto* u = new GWJANGO_UPDATE();
  u->nChangeKind = nKind;
  std::memcpy(u->szInstrumentID, row.szInstrumentID, 31);
  u->pCodeTable = row.pCodeTable;
  u->nYdPosition = row.nYdPosition;
  u->nPosition = row.nPosition;
  u->nCloseVolume = row.nCloseVolume;
  u->cSide = row.cSide;
  u->cHedgeFlag = row.cHedgeFlag;
  u->dPositionCost = row.dPositionCost;
  u->dOpenCost = row.dOpenCost;
  u->dSettlementPrice = row.dSettlementPrice;
  u->dPreSettlementPrice = row.dPreSettlementPrice;
  u->dUseMargin = row.dUseMargin;
  u->cLastOffsetFlag = row.cLastOffsetFlag;
  return u;
}

GWMICHE_UPDATE* MicheUpdate(const GWMICHE_ITEM& row) {
  auto* u = new GWMICHE_UPDATE();
  // The state digit becomes the change kind, '2' giving 2. FillGWUpdateData lets only '0' to '2'
  // through, so the result stays within 0 to 2.
  u->nChangeKind = row.cState - '0';
  std::memcpy(u->szOrderRef, row.szOrderRef, 13);
  u->nRemain = row.nRemain;
  u->nOriginal = row.nOriginal;
  u->nFilled = row.nFilled;
  u->nLastChange = row.nLastChange;
  u->dPrice = row.dPrice;
  std::memcpy(u->szInstrumentID, row.szInstrumentID, 31);
  u->pCodeTable = row.pCodeTable;
  u->cDirection = row.cDirection;
  u->cOffsetFlag = row.cOffsetFlag;
  u->cPriceType = row.cPriceType;
  u->cTimeCondition = row.cTimeCondition;
  u->cVolumeCondition = row.cVolumeCondition;
  u->cOrderStatus = row.cOrderStatus;
  std::memcpy(u->szBrokerID, row.szBrokerID, 11);
  std::memcpy(u->szBrokerID + 11, row.szAccount, 2);
  std::memcpy(u->szAccount, row.szAccount, 16);
  u->nFrontID = row.nFrontID;
  u->nSessionID = row.nSessionID;
  std::memcpy(u->szInsertTime, row.szInsertTime, 8);
  u->cHedgeFlag = row.cHedgeFlag;
  std::memcpy(u->szOrderSysID, row.szOrderSysID, 21);
  std::memcpy(u->szTail, row.szTail, 4);
  return u;
}

bool KnownState(char c) { return c == '0' || c == '1' || c == '2'; }

}  // namespace

namespace ledger {

// Turns the book's live rows back into the exchange API's position records, so a window can read
// an answer from the books like one from the server. Broker and account come from the request
// item, not from the head.
std::vector<BYTE> MakeFoJango(const LIB_JANGOPACKET& head, const GawonItem& item,
                              const std::map<std::string, double>& prices) {
  std::vector<CThostFtdcInvestorPositionField> out;
  for (int i = 0; i < head.nCount; ++i) {
    const GWJANGO_ITEM& row = head.pItems[i];
    if (!books::IsLive(row)) continue;
    CThostFtdcInvestorPositionField p{};
    Put(p.InstrumentID, sizeof p.InstrumentID, row.szInstrumentID, 31);
    Put(p.BrokerID, sizeof p.BrokerID, item.szBrokerID, 11);
    // The source is cut one byte short of the field, and Put clears the field first, so the ID
    // always ends in a NUL.
    Put(p.InvestorID, sizeof p.InvestorID, item.szAccount, sizeof p.InvestorID - 1);
    p.PosiDirection = row.cSide;
    p.HedgeFlag = row.cHedgeFlag;
    p.YdPosition = row.nYdPosition;
    p.Position = row.nPosition;
    p.CloseVolume = row.nCloseVolume;
    p.PositionCost = row.dPositionCost;
    p.OpenCost = row.dOpenCost;
    p.PreSettlementPrice = row.dPreSettlementPrice;
    p.UseMargin = row.dUseMargin;
    // The settlement price field carries the ledger's remembered price for the symbol, not the
    // row's own settlement price. A symbol without an entry gets 0.
    const auto price = prices.find(Field(row.szInstrumentID, 31));
    p.SettlementPrice = price != prices.end() ? price->second : 0;
    out.push_back(p);
  }
  return Body(out);
}

std::vector<BYTE> MakeFoOcList(const LIB_MICHEPACKET& head, const GawonItem& item) {
  std::vector<CThostFtdcOrderField> out;
  for (int i = 0; i < head.nCount; ++i) {
    const GWMICHE_ITEM& row = head.pItems[i];
    if (!books::IsLive(row)) continue;
    CThostFtdcOrderField o{};
    Put(o.BrokerID, sizeof o.BrokerID, item.szBrokerID, 11);
    Put(o.InvestorID, sizeof o.InvestorID, item.szAccount, sizeof o.InvestorID - 1);
    Put(o.InstrumentID, sizeof o.InstrumentID, row.szInstrumentID, 31);
    Put(o.OrderRef, sizeof o.OrderRef, row.szOrderRef, 13);
    o.OrderPriceType = row.cPriceType;
    o.Direction = row.cDirection;
    o.CombOffsetFlag[0] = row.cOffsetFlag;
    o.CombHedgeFlag[0] = row.cHedgeFlag;
    o.LimitPrice = row.dPrice;
    o.VolumeTotalOriginal = row.nOriginal;
    o.TimeCondition = row.cTimeCondition;
    o.VolumeCondition = row.cVolumeCondition;
    Put(o.OrderSysID, sizeof o.OrderSysID, row.szOrderSysID, 21);
    o.OrderStatus = row.cOrderStatus;
    o.VolumeTraded = row.nFilled;
    o.VolumeTotal = row.nRemain;
    Put(o.InsertTime, sizeof o.InsertTime, row.szInsertTime, 8);
    o.FrontID = row.nFrontID;
    o.SessionID = row.nSessionID;
    out.push_back(o);
  }
  return Body(out);
}

// Copies rows into the notice, so the packets can be freed afterwards. Either packet may be null.
// Position rows need an instrument record, because SendGWUpdateData asks for the display code of
// each one.
void FillGWUpdateData(GW_UPDATEDATA& notice, const LIB_MICHEPACKET* pMiche, const LIB_JANGOPACKET* pJango) {
  for (int i = 0; pMiche != nullptr && i < pMiche->nCount; ++i)
    if (KnownState(pMiche->pItems[i].cState)) notice.arrMiche.Add(MicheUpdate(pMiche->pItems[i]));
  for (int i = 0; pJango != nullptr && i < pJango->nCount; ++i) {
    const GWJANGO_ITEM& row = pJango->pItems[i];
    if (KnownState(row.cState) && row.pCodeTable != nullptr) notice.arrJango.Add(JangoUpdate(row, row.cState - '0'));
  }
}

// Used after a refresh: takes just the rows flagged as changed and reports them all as kind 1. The
// result tells the caller whether there is anything to send.
BOOL FillJangoUpdateData(const TRADE_NOTIFY_HEADER& head, GW_UPDATEDATA& notice) {
  std::memcpy(notice.szBrokerID, head.szBrokerID, 11);
  std::memcpy(notice.szAccount, head.szAccountID, 16);
  LIB_JANGOPACKET* h = LibFindJangoPacket(Field(head.szBrokerID, 11).c_str(), Field(head.szAccountID, 16).c_str());
  for (int i = 0; h != nullptr && i < h->nCount; ++i) {
    GWJANGO_ITEM& row = h->pItems[i];
    if (row.cChanged != '1') continue;
    notice.arrJango.Add(JangoUpdate(row, 1));
    // Clearing the flag as the row is taken keeps the next refresh from reporting the same change
    // again.
    row.cChanged = '0';
  }
  return notice.arrJango.GetSize() > 0;
}

void ClearGWUpdateData(GW_UPDATEDATA& notice) {
  // The lists hold plain pointers, so each is cast back to the type it was created as before it is
  // deleted. RemoveAll alone would drop the pointers and leak the records.
  for (INT_PTR i = 0; i < notice.arrMiche.GetSize(); ++i) delete static_cast<GWMICHE_UPDATE*>(notice.arrMiche[i]);
  for (INT_PTR i = 0; i < notice.arrJango.GetSize(); ++i) delete static_cast<GWJANGO_UPDATE*>(notice.arrJango[i]);
  notice.arrMiche.RemoveAll();
  notice.arrJango.RemoveAll();
}

}  // namespace ledger

LRESULT CGawonManager::OnReqGawonjang(WPARAM wParam, LPARAM) {
  // The pointer was posted and may be stale by now, so HasItem compares addresses without reading
  // through it.
  auto* item = reinterpret_cast<GawonItem*>(wParam);
  if (HasItem(item)) RcvFromLib(*item);  // an item cleared since the post is not answered
  return 0;
}

// Answers one waiting window from the books; TransData posts one message for each such window.
// Position answers also take the remembered prices.
void CGawonManager::RcvFromLib(GawonItem& item) {
  void* head = LibGetPacket(Field(item.szBrokerID, 11).c_str(), Field(item.szAccount, 16).c_str(), item.nTrCode);
  std::vector<BYTE> body;
  if (head != nullptr && item.nTrCode == orders::kTrQueryPositions)
    body = ledger::MakeFoJango(*static_cast<LIB_JANGOPACKET*>(head), item, m_prices);
  else if (head != nullptr && item.nTrCode == orders::kTrQueryOrders)
    body = ledger::MakeFoOcList(*static_cast<LIB_MICHEPACKET*>(head), item);
  // The count is read back from the composed body, so a missing book and a book without live rows
  // end alike, in an error notice without data.
  int count = 0;
  if (body.size() >= 4) std::memcpy(&count, body.data(), 4);
  if (count > 0)
    SendToScreen(body.data(), item, static_cast<int>(body.size()), false, true, nullptr);
  else
    SendToScreen(nullptr, item, 0, true, true, nullptr);
}

void CGawonManager::ApplyOrderNotice(TRADE_NOTIFY_HEADER* pHead, RCV_CONTRACT* pResult, const char* pszTradeID) {
  // A notice with a failure result or without a record leaves the books as they are.
  if (pHead->nResult != 0 || pResult == nullptr) return;
  LIB_MICHEPACKET* miche = nullptr;
  LIB_JANGOPACKET* jango = nullptr;
  BOOL changed = FALSE;
  LibApplyNotice(pHead, pResult, &miche, &jango, &changed, pszTradeID);
  // No packets means the books have nothing to report. Exercise requests and their cancellations
  // still lead to a funds query, which WaitReqDeposit schedules.
  if (miche == nullptr && jango == nullptr) {
    if (pHead->nTrCode == orders::kTrExercise || pHead->nTrCode == orders::kTrExerciseCancel) WaitReqDeposit(*pHead);
    return;
  }
  GW_UPDATEDATA notice;
  // At least one packet is present after the return above, so the position head can be used when
  // the order head is null.
  const char* broker = miche != nullptr ? miche->szBrokerID : jango->szBrokerID;
  const char* account = miche != nullptr ? miche->szAccount : jango->szAccount;
  std::memcpy(notice.szBrokerID, broker, 11);
  std::memcpy(notice.szAccount, account, 16);
  ledger::FillGWUpdateData(notice, miche, jango);
  // The notice has its own copies of names and rows by now, so both packets can go before the
  // windows are told.
  LibFreePacket(miche);
  LibFreePacket(jango);
  SendGWUpdateData(notice, changed != FALSE, pHead->nNoticeKind == orders::kNoticeFill);
  // The windows get the notice through SendMessage, which returns after they have handled it, so
  // the rows can be deleted here. A window must copy what it wants to keep.
  ledger::ClearGWUpdateData(notice);
}

void CGawonManager::SendGWUpdateData(GW_UPDATEDATA& notice, bool bPositionsChanged, bool bFill) {
  TRADE_NOTIFY_HEADER head{};
  head.nNoticeKind = ledger::kNoticeChange;
  head.nResult = 0;
  std::memcpy(head.szBrokerID, notice.szBrokerID, 11);
  std::memcpy(head.szAccountID, notice.szAccount, 16);
  // The length is that of the notice structure itself; the rows hang on its two lists and are not
  // counted.
  head.nDataLen = static_cast<int>(sizeof(GW_UPDATEDATA));
  bool scheduled = false;
  const DWORD now = ::GetTickCount();
  for (size_t i = 0; i < m_items.size(); ++i) {
    GawonItem& item = *m_items[i];
    if (item.serverWaiters.empty() || !SameAccount(item.szBrokerID, item.szAccount, notice.szBrokerID, notice.szAccount))
      continue;
    // Only the first positions item that matches and has waiting windows gets a follow-up query,
    // so one notice does not start several.
    if (!scheduled && item.nTrCode == orders::kTrQueryPositions) {
      scheduled = true;
      // Changed positions call for a refresh of the book, and its answer brings a funds query
      // along. Without them, a fill or an order row calls for funds only: a new order that moves
      // no position does just that.
      if (bPositionsChanged) {
        if (notice.arrJango.GetSize() > 0) {
          item.bRefreshPending = 1;
          // OnTimer reads a time of 0 as nothing scheduled. The tick count passes through 0 when
          // it wraps, so 1 is stored in that case.
          item.dwRefreshAt = now != 0 ? now : 1;
        }
      } else if (bFill || notice.arrMiche.GetSize() > 0) {
        item.bFundsPending = 1;
        item.dwFundsAt = now != 0 ? now : 1;
      }
    }
    if (item.nTrCode == orders::kTrQueryExercises) continue;
    // A copy, because a window may leave or join the list while it handles the notice.
    const std::vector<HWND> windows = item.serverWaiters;
    for (HWND w : windows) {
      // A window waiting on both positions and orders appears under two items. Marking it before
      // the send gives it the notice once.
      if (std::find(m_served.begin(), m_served.end(), w) != m_served.end() || !::IsWindow(w)) continue;
      m_served.push_back(w);
      head.nReqWnd = gateway::HandleToInt(w);
      ::SendMessage(w, WM_TIV_NOTIFY_TRADE, reinterpret_cast<WPARAM>(&head), reinterpret_cast<LPARAM>(&notice));
    }
  }
  for (INT_PTR i = notice.arrJango.GetSize(); i-- > 0;) {
    const auto* row = static_cast<const GWJANGO_UPDATE*>(notice.arrJango[i]);
    // Kind 0 is an added position and 2 a closed one. Everything else counts as changed, including
    // the rows of a refresh, which all carry 1.
    const int kind = row->nChangeKind == 0 ? ledger::kSpotAdded
                     : row->nChangeKind == 2 ? ledger::kSpotClosed
                                             : ledger::kSpotChanged;
    SendSpotUpdate(notice.szBrokerID, notice.szAccount, CCodeTableMan::GetDisplayShortCode(row->pCodeTable), kind);
  }
  m_served.clear();
}

void CGawonManager::SendSpotUpdate(const char* pszBroker, const char* pszAccount, const CString& strSymbol, int nKind) {
  if (m_pSpotScreen == nullptr || !::IsWindow(m_pSpotScreen->GetSafeHwnd())) return;
  // The update lives on the stack for the length of the send, so the receiver may not keep its
  // address.
  SPOT_ACCOUNT_UPDATE u;
  std::memcpy(u.szBrokerID, pszBroker, 11);
  std::memcpy(u.szAccount, pszAccount, 16);
  u.strSymbol = strSymbol;
  u.nKind = nKind;
  m_pSpotScreen->SendMessage(WM_TIV_SPOT_ACCOUNT_UPDATE, reinterpret_cast<WPARAM>(&u), 0);
}
