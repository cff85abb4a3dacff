// Trade results at the trade manager: converted, logged, told to the ledger, the requesting
// window and the account listeners; pending modifies and split orders continued.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

#include "ThostFtdcUserApiStruct.h"
#include "basekit/window_messages.h"
#include "gateway/commdef.h"
#include "symboltable/symboltable.h"
#include "tradewatch/notices.h"
#include "tradewatch/trademanager.h"

namespace {

bool IsOrderTransaction(int tr) {
  return tr == orders::kTrNewOrder || tr == orders::kTrOrderAction || tr == orders::kTrFillNotice ||
         tr == orders::kTrExercise || tr == orders::kTrExerciseCancel;
}

bool IsQuery(int tr) { return tr >= orders::kTrQueryPositions && tr <= orders::kTrQueryExercises; }

// An order reference as the modify memory keys it: up to its terminator, no trailing blanks.
std::string RefKey(const char* p, size_t n) {
  const void* nul = std::memchr(p, 0, n);
  size_t len = nul ? static_cast<size_t>(static_cast<const char*>(nul) - p) : n;
  while (len > 0 && p[len - 1] == ' ') --len;
  return std::string(p, len);
}

// A server's general answer (transaction 0): its text as a refused-order pop-up, without
// list, sound or settings.
void ShowGeneralAnswer(const RCV_TRADE& r) {
  if (r.nTrCode != 0) return;
  TRADE_NOTIFY_ITEM item;
  item.nNoticeKind = tradenotices::kKindRefusedOrder;
  if (r.pBody != nullptr && r.nBodyLen > 0) {
    const char* p = reinterpret_cast<const char*>(r.pBody);
    item.strMessage = CString(p, static_cast<int>(strnlen(p, static_cast<size_t>(r.nBodyLen))));
    item.strMessage.Trim();
  }
  tradenotices::ShowTradeNotifyPopup(&item);
}

HWND LiveWindow(int nHandle) {
  const HWND hWnd = nHandle != 0 ? gateway::IntToHandle(nHandle) : nullptr;
  return hWnd != nullptr && ::IsWindow(hWnd) ? hWnd : nullptr;
}

}  // namespace

void CTradeManger::TellRequester(HWND hWnd, const TRADE_NOTIFY_HEADER& base, const CString& text) {
  if (hWnd == nullptr || !::IsWindow(hWnd)) return;
  TRADE_NOTIFY_HEADER head = base;
  head.nReqWnd = gateway::HandleToInt(hWnd);
  head.nResult = orders::kResultMessageText;
  head.nDataLen = text.GetLength();
  ::SendMessage(hWnd, WM_TIV_NOTIFY_TRADE, reinterpret_cast<WPARAM>(&head), reinterpret_cast<LPARAM>(text.GetString()));
}

int CTradeManger::OnNotifyRcvMainTrade(WPARAM wParam, LPARAM) {
  RCV_TRADE* r = reinterpret_cast<RCV_TRADE*>(wParam);
  if (r == nullptr) return 0;
  const int tr = r->nTrCode;
  const bool ok = r->nResult == 0;

  if (ok && IsOrderTransaction(tr) && (r->pBody == nullptr || r->nBodyLen != tradeconvert::ExpectedDataLength(tr))) {
    CString line;
    line.Format("交易结果长度不符, 已丢弃: 交易代码 %d, 长度 %d, 应为 %d", tr, r->nBodyLen,
                tradeconvert::ExpectedDataLength(tr));
    WriteProgramLog(line);
    return 0;
  }

  // The answers of the settlement after a reconnection stay here.
  if (IsQuery(tr) && r->nValue3 == tradewatch::kSeqSettleQuery) {
    OnSettleAnswer(*r);
    return 1;
  }
  // A new order heard of: its record (of this session or, after a reconnection, of an
  // earlier one) or an error answer of its request.
  if (tr == orders::kTrNewOrder) {
    if (ok) {
      CThostFtdcOrderField o;
      std::memcpy(&o, r->pBody + 8, sizeof o);
      if (m_pending.OnOrderRecord(o)) {
        CString line;
        line.Format("订单状态已由交易所回报确定: 引用 %s", RefKey(o.OrderRef, sizeof o.OrderRef).c_str());
        WriteProgramLog(line);
        SaveUnknownOrders();
      }
    } else if (m_pending.OnErrorAnswer(r->nValue3, r->nReqWnd)) {
      SaveUnknownOrders();
    }
  }

  // Pending modify: an order record of its target, or a refused cancel of it.
  ordermemory::CModifyOrderMemMan& modifies = ModifyMemory();
  ORDER_COMMONFRAME replacement{};
  bool haveReplacement = false;
  int nModifyEndedWnd = 0;
  if (tr == orders::kTrNewOrder && ok) {
    CThostFtdcOrderField o;
    std::memcpy(&o, r->pBody + 8, sizeof o);
    const std::string ref = RefKey(o.OrderRef, sizeof o.OrderRef);
    const int pos = modifies.Find(o.FrontID, o.SessionID, ref.c_str());
    if (pos >= 0) {
      const int nReqWnd = modifies.At(pos)->frame.nReqWnd;
      switch (modifies.OnOrderRecord(o.FrontID, o.SessionID, ref.c_str(), o.OrderSubmitStatus, o.OrderStatus,
                                     o.VolumeTotal, replacement)) {
        case ordermemory::CModifyOrderMemMan::kReplace:
          haveReplacement = true;
          break;
        case ordermemory::CModifyOrderMemMan::kEnded:
          nModifyEndedWnd = nReqWnd;
          break;
        default:
          break;
      }
    }
  } else if (tr == orders::kTrOrderAction && !ok) {
    const std::string ref = RefKey(r->szTargetOrderRef, sizeof r->szTargetOrderRef);
    const int pos = modifies.Find(r->nTargetFrontNo, r->nTargetSessionNo, ref.c_str());
    if (pos >= 0) {
      const int nReqWnd = modifies.At(pos)->frame.nReqWnd;
      if (modifies.OnCancelAnswer(r->nTargetFrontNo, r->nTargetSessionNo, ref.c_str(), TRUE) ==
          ordermemory::CModifyOrderMemMan::kEnded)
        nModifyEndedWnd = nReqWnd;
    }
  }

  TRADE_NOTIFY_HEADER head = tradeconvert::BuildNoticeHeader(*r, r->nBodyLen);
  if (haveReplacement) head.nModifyDone = 1;
  void* pData = r->pBody;
  const HWND hReq = LiveWindow(r->nReqWnd);

  if (IsQuery(tr) && r->nValue3 != orders::kSeqLedgerBypass) {
    if (m_pLedger) m_pLedger->OnNotifyTrade(&head, pData, FALSE);
    return 1;
  }
  if (IsQuery(tr) && ok) {  // past the ledger: the head alone
    head.nDataLen = 0;
    pData = nullptr;
  }

  RCV_CONTRACT record;
  std::memset(&record, 0, sizeof record);
  bool converted = false, refused = false;
  LOG_ORDERINFO entry{};
  entry.nScreenTrNo = r->nValue1;

  if (ok) {
    CString line;
    line.Format("@@nTrID = %d", tr);
    WriteProgramLog(line);
    if (!IsOrderTransaction(tr)) {
      ShowGeneralAnswer(*r);
      if (hReq != nullptr)
        ::SendMessage(hReq, WM_TIV_NOTIFY_TRADE, reinterpret_cast<WPARAM>(&head), reinterpret_cast<LPARAM>(pData));
      return 0;
    }
    head.nNoticeKind = tr == orders::kTrFillNotice ? orders::kNoticeFill : orders::kNoticeOrderAnswer;
    converted = tradeconvert::ConvertResult(*r, record, m_pLedger.get()) == 1;
    if (converted) {
      refused = std::memcmp(record.szAnswerCode, orders::kAnswerRefused, 2) == 0;
      entry.cKind = tr == orders::kTrFillNotice ? orders::kLogFill : orders::kLogOrderAnswer;
      entry.nDataLen = orders::kContractSize;
      entry.pData = reinterpret_cast<BYTE*>(&record);
      LogOrderInfo(&entry, orderlog::kMaskTradeManager);
      pData = &record;
      head.nDataLen = orders::kContractSize;
    } else {
      line.Format("交易结果未转换, 不发通知: 交易代码 %d (合约未找到或为已有未成交单的重复回报)", tr);
      WriteProgramLog(line);
    }
  } else {
    const bool orderAnswer = tr == orders::kTrNewOrder || tr == orders::kTrOrderAction ||
                             tr == orders::kTrExercise || tr == orders::kTrExerciseCancel;
    if (!orderAnswer) {
      ShowGeneralAnswer(*r);
      if (hReq != nullptr)
        ::SendMessage(hReq, WM_TIV_NOTIFY_TRADE, reinterpret_cast<WPARAM>(&head), reinterpret_cast<LPARAM>(pData));
      return 0;
    }
    std::memset(&record, ' ', offsetof(RCV_CONTRACT, pCodeTable));
    head.nNoticeKind = orders::kNoticeOrderAnswer;
    if (tradeconvert::ConvertResult(*r, record, m_pLedger.get()) == 1 &&
        (tr == orders::kTrNewOrder || tr == orders::kTrOrderAction) && m_pLedger)
      m_pLedger->OnNotifyWaitTrade(static_cast<UINT>(r->nResult), reinterpret_cast<LPARAM>(&record));
    entry.cKind = orders::kLogError;
    entry.nDataLen = r->pBody != nullptr && r->nBodyLen > 0 ? r->nBodyLen : 0;
    entry.pData = entry.nDataLen > 0 ? r->pBody : reinterpret_cast<BYTE*>(const_cast<char*>(""));
    LogOrderInfo(&entry, orderlog::kMaskTradeManager);
    converted = true;  // the error's own text is the notice
  }

  // A refused piece of a split ends the split: its one notice also tells how many lots were
  // never sent.
  const bool splitPiece = tr == orders::kTrNewOrder && r->nValue3 > 0 && r->nOrderKind >= ORDERKIND_BUY_OPEN &&
                          r->nOrderKind <= ORDERKIND_BUY_CLOSE;
  bool splitSettled = false;
  CString stoppedText;
  std::string refusalText;
  if (splitPiece && converted && (refused || !ok)) {
    ordermemory::CSplitOrderMemMan& splits = SplitMemory();
    const int pos = splits.Find(r->nValue3);
    if (pos >= 0) {
      const int nMax = splits.At(pos)->frame.pCodeTable != nullptr ? splits.At(pos)->frame.pCodeTable->nMaxLimitOrderVolume : 0;
      ORDER_COMMONFRAME next{};
      int nUnsent = 0;
      splits.CheckSplitOrder(r->nValue3, TRUE, r->nResult, nMax, next, nUnsent);
      splitSettled = true;
      if (nUnsent > 0) stoppedText.Format(tradewatch::ManagerText(tradewatch::kTextSplitStopped), nUnsent);
    }
    if (!stoppedText.IsEmpty() && !ok) {
      const char* text = static_cast<const char*>(pData);
      refusalText.assign(text != nullptr ? text : "", text != nullptr ? static_cast<size_t>(std::max(0, int{head.nDataLen})) : 0);
      refusalText.erase(refusalText.find_last_not_of(' ') + 1);
      refusalText += refusalText.empty() ? "" : " ";
      refusalText += stoppedText.GetString();
      pData = refusalText.data();
      head.nDataLen = static_cast<int>(refusalText.size());
      stoppedText.Empty();  // said by the refusal's notice
    }
  }

  if (converted) {
    if (m_pLedger && ok && tr == orders::kTrFillNotice && r->pBody != nullptr &&
        r->nBodyLen >= static_cast<int>(4 + sizeof(CThostFtdcTradeField))) {
      // The trade number tells a fill delivered again (a resumed private flow) from a new one;
      // the fill's record follows its leading count.
      char tradeId[sizeof(CThostFtdcTradeField::TradeID) + 1] = {};
      std::memcpy(tradeId, r->pBody + 4 + offsetof(CThostFtdcTradeField, TradeID), sizeof(CThostFtdcTradeField::TradeID));
      m_pLedger->OnNotifyFill(&head, pData, tradeId);
    } else if (m_pLedger) {
      m_pLedger->OnNotifyTrade(&head, pData, FALSE);
    }
    // The windows waiting for the result hear of it first; the trade notice (list, pop-up,
    // sound, button) follows from what they were given, as it was before they saw it.
    TRADE_NOTIFY_HEADER noticeHead = head;
    RCV_CONTRACT noticeRecord = record;
    void* pNoticeData = pData == &record ? &noticeRecord : pData;
    if (tr == orders::kTrFillNotice || tr == orders::kTrExercise || tr == orders::kTrExerciseCancel) {
      if (m_hMain != nullptr)
        ::SendMessage(m_hMain, WM_TIV_RELAY_TRADE_NOTICE, reinterpret_cast<WPARAM>(&head), reinterpret_cast<LPARAM>(pData));
    } else {
      const CString prepared = refused ? orderlog::RcvJumunLogString(&record) : CString();
      tradeconvert::DeliverNotice(m_listeners, m_hWnd, head, pData, refused ? TRUE : FALSE, prepared);
    }
    // A refusal without text still gets one.
    CTradeNotifyListViewWnd::CreateTradeNotifyViewWnd(&noticeHead, pNoticeData != nullptr ? pNoticeData
                                                                                        : const_cast<char*>(""));
    if (!stoppedText.IsEmpty()) {
      // A refusal in the exchange's record: the stop is a notice of the list of its own.
      TRADE_NOTIFY_HEADER stop = head;
      stop.nResult = orders::kResultMessageText;
      stop.nDataLen = stoppedText.GetLength();
      CTradeNotifyListViewWnd::CreateTradeNotifyViewWnd(&stop, const_cast<char*>(stoppedText.GetString()));
    }
  }

  if (nModifyEndedWnd != 0)
    TellRequester(LiveWindow(nModifyEndedWnd), head, tradewatch::ManagerText(tradewatch::kTextModifyEnded));

  if (haveReplacement) SendFrame(replacement, FALSE);

  // Split orders: the first result of a piece releases the next one.
  if (splitPiece && !splitSettled) {
    ordermemory::CSplitOrderMemMan& splits = SplitMemory();
    const int pos = splits.Find(r->nValue3);
    if (pos >= 0) {
      const ORDER_COMMONFRAME stored = splits.At(pos)->frame;
      ORDER_COMMONFRAME next{};
      int nUnsent = 0;
      const int nMax = stored.pCodeTable != nullptr ? stored.pCodeTable->nMaxLimitOrderVolume : 0;
      const auto outcome = splits.CheckSplitOrder(r->nValue3, refused ? TRUE : FALSE, r->nResult, nMax, next, nUnsent);
      if (outcome == ordermemory::CSplitOrderMemMan::kNextPiece) {
        const int nPiece = next.nQty;
        if (SendFrame(next, TRUE) != 3) {
          const int at = splits.Find(r->nValue3);
          nUnsent = nPiece + (at >= 0 ? splits.At(at)->nRemain : 0);
          if (at >= 0) splits.Remove(at);
        }
      }
      if (nUnsent > 0) {
        CString text;
        text.Format(tradewatch::ManagerText(tradewatch::kTextSplitStopped), nUnsent);
        TellRequester(LiveWindow(stored.nReqWnd), head, text);
        TRADE_NOTIFY_HEADER stop = head;
        stop.nNoticeKind = orders::kNoticeOrderAnswer;
        stop.nResult = orders::kResultMessageText;
        stop.nDataLen = text.GetLength();
        CTradeNotifyListViewWnd::CreateTradeNotifyViewWnd(&stop, const_cast<char*>(text.GetString()));
      }
    }
  }
  return 0;
}
