// Orders whose answer the lost trading session took with it: their unknown state told to
// the trader, and their settlement by the exchange's orders and fills after the
// reconnection.
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

#include "ThostFtdcUserApiStruct.h"
#include "platform/atomicfile.h"
#include "platform/detail/paths.h"
#include "basekit/window_messages.h"
#include "gateway/commdef.h"
#include "tradewatch/notices.h"
#include "tradewatch/tradeconvert.h"
#include "tradewatch/trademanager.h"

namespace {

constexpr int kResultNoRecords = 10001;  // the exchange API's query answer without records

// A trade result head echoing the request as sent, as the connection answers it.
RCV_TRADE EchoOf(const REQ_TRADE& req, int nTrCode) {
  RCV_TRADE r;
  std::memset(&r, 0, sizeof r);
  std::memcpy(&r.nDeviceID, req.szHead0, sizeof r.nDeviceID);
  std::memcpy(r.szReqTag, req.szReqTag, sizeof r.szReqTag);
  r.nReqWnd = req.nReqWnd;
  r.nTrCode = nTrCode;
  std::memcpy(reinterpret_cast<BYTE*>(&r) + offsetof(RCV_TRADE, nValue1),
              reinterpret_cast<const BYTE*>(&req) + offsetof(REQ_TRADE, nValue1),
              offsetof(RCV_TRADE, nBodyLen) - offsetof(RCV_TRADE, nValue1));
  return r;
}

// The order as the trader knows it: account, side, instrument, quantity, price, reference.
CString Describe(const pendingorders::PENDING_ORDER& o) {
  CString text;
  text.Format("[%s %s %s %d手 %.*f 引用%s]", o.investor.c_str(), o.cDirection == THOST_FTDC_D_Sell ? "卖出" : "买入",
              o.instrument.c_str(), o.nVolume, o.dPrice == static_cast<long long>(o.dPrice) ? 0 : 4, o.dPrice,
              o.ref.c_str());
  return text;
}

HWND LiveWindow(int nHandle) {
  const HWND hWnd = nHandle != 0 ? gateway::IntToHandle(nHandle) : nullptr;
  return hWnd != nullptr && ::IsWindow(hWnd) ? hWnd : nullptr;
}

}  // namespace

void CTradeManger::TellUnknownState(const pendingorders::PENDING_ORDER& o, const CString& text) {
  WriteProgramLog(text);
  // The order log keeps the line beside the order sent (an error entry of its screen).
  LOG_ORDERINFO entry{};
  entry.cKind = orders::kLogError;
  entry.nScreenTrNo = o.frame.nScreenTrNo;
  entry.nDataLen = text.GetLength();
  entry.pData = reinterpret_cast<BYTE*>(const_cast<char*>(text.GetString()));
  LogOrderInfo(&entry, orderlog::kMaskTradeManager);
  // The window that sent it and the trader's pop-up.
  const RCV_TRADE echo = EchoOf(o.head, orders::kTrNewOrder);
  TellRequester(LiveWindow(o.frame.nReqWnd), tradeconvert::BuildNoticeHeader(echo, 0), text);
  TRADE_NOTIFY_ITEM item;
  item.nNoticeKind = tradenotices::kKindRefusedOrder;
  item.strAccount = o.investor.c_str();
  item.strMessage = text;
  tradenotices::ShowTradeNotifyPopup(&item);
}

void CTradeManger::SaveUnknownOrders() {
  if (m_bUnknownFileUnread) LoadUnknownOrders();
  if (m_bUnknownFileUnread) return;  // its orders are not in memory: the file stays as it is
  const std::string path = platform::ResolvePath(kUnknownOrdersPath);
  const std::string text = m_pending.SaveUnknown();
  if (text.empty()) {
    std::remove(path.c_str());
    return;
  }
  ::CreateDirectory(".\\SysFiles", nullptr);
  ::CreateDirectory(".\\SysFiles\\User", nullptr);
  if (!platform::WriteFileAtomically(path, text, 0600)) {
    CString line;
    line.Format("未能保存状态未知的订单: %s", kUnknownOrdersPath);
    WriteProgramLog(line);
  }
}

void CTradeManger::LoadUnknownOrders() {
  using FileRead = pendingorders::CPendingOrders::FileRead;
  int n = 0, nBad = 0;
  const std::string path = platform::ResolvePath(kUnknownOrdersPath);
  const FileRead read = m_pending.LoadUnknownFile(path, n, nBad);
  m_bUnknownFileUnread = read == FileRead::kNoMemory || read == FileRead::kUnreadable;
  CString line;
  if (read == FileRead::kTooLarge) {
    // Never read, so never replaced: kept aside whole, the orders saved from now on start a
    // new file. Where it cannot be moved (or an earlier one is kept there) it stays, and
    // nothing is saved over it.
    const std::string aside = path + ".bad";
    if (::MoveFileEx(path.c_str(), aside.c_str(), 0)) {
      line.Format("状态未知的订单文件过大, 未读取, 已另存为: %s.bad", kUnknownOrdersPath);
    } else {
      m_bUnknownFileUnread = TRUE;
      line.Format("状态未知的订单文件过大, 未读取, 文件保留: %s", kUnknownOrdersPath);
    }
    WriteProgramLog(line);
    return;
  }
  if (read != FileRead::kRead && read != FileRead::kNoFile) {
    line.Format(read == FileRead::kNoMemory ? "内存不足, 状态未知的订单文件未读取, 文件保留: %s"
                                            : "状态未知的订单文件无法读取, 文件保留: %s",
                kUnknownOrdersPath);
    WriteProgramLog(line);
    return;
  }
  if (nBad > 0) {
    line.Format("状态未知的订单文件有%d行无法读取, 已跳过: %s", nBad, kUnknownOrdersPath);
    WriteProgramLog(line);
  }
  if (n > 0) {
    line.Format("上次连接断开时有%d笔订单状态未知, 登录后向交易所查询", n);
    WriteProgramLog(line);
  }
}

void CTradeManger::OnTradeSessionLost() {
  // A settlement under way is asked again after the next reconnection.
  m_settleAccounts.clear();
  m_nSettleStage = 0;
  m_settleOrders.clear();
  for (const pendingorders::PENDING_ORDER& o : m_pending.MarkUnknown()) {
    CString text;
    text.Format(tradewatch::ManagerText(tradewatch::kTextStateUnknown), Describe(o).GetString());
    TellUnknownState(o, text);
  }
  SaveUnknownOrders();
}

void CTradeManger::OnTradeSessionRestored() {
  if (m_nSettleStage != 0) return;  // a settlement is under way
  m_settleAccounts = m_pending.UnknownAccounts();
  if (m_settleAccounts.empty()) return;
  m_nSettleStage = 1;
  SendSettleQuery();
}

void CTradeManger::SendSettleQuery() {
  if (m_settleAccounts.empty()) {
    m_nSettleStage = 0;
    return;
  }
  const std::string& broker = m_settleAccounts.front().first;
  const std::string& investor = m_settleAccounts.front().second;
  REQ_TRADE req;
  InitTradeRequest(req);
  req.nReqWnd = gateway::HandleToInt(m_hWnd);
  req.nValue3 = tradewatch::kSeqSettleQuery;
  std::memcpy(req.szBrokerID, broker.data(), std::min(broker.size(), sizeof req.szBrokerID - 1));
  std::memcpy(req.szUserID, investor.data(), std::min(investor.size(), sizeof req.szUserID - 1));
  CThostFtdcQryOrderField qo{};
  CThostFtdcQryTradeField qt{};
  if (m_nSettleStage == 1) {
    std::strncpy(qo.BrokerID, broker.c_str(), sizeof qo.BrokerID - 1);
    std::strncpy(qo.InvestorID, investor.c_str(), sizeof qo.InvestorID - 1);
    req.nTrCode = orders::kTrQueryOrders;
    req.nBodyLen = static_cast<int>(sizeof qo);
    req.pBody = reinterpret_cast<BYTE*>(&qo);
  } else {
    std::strncpy(qt.BrokerID, broker.c_str(), sizeof qt.BrokerID - 1);
    std::strncpy(qt.InvestorID, investor.c_str(), sizeof qt.InvestorID - 1);
    req.nTrCode = orders::kTrQueryFills;
    req.nBodyLen = static_cast<int>(sizeof qt);
    req.pBody = reinterpret_cast<BYTE*>(&qt);
  }
  if (SendTrader(&req) != 1) {
    // Not queued (the session went again): the orders stay unknown until the next reconnection.
    CString text;
    text.Format(tradewatch::ManagerText(tradewatch::kTextSettleQueryFailed), 0);
    WriteProgramLog(text);
    m_settleAccounts.clear();
    m_nSettleStage = 0;
  }
}

void CTradeManger::OnSettleAnswer(const RCV_TRADE& r) {
  if (m_nSettleStage == 0 || m_settleAccounts.empty()) return;  // late: the session went meanwhile
  const bool orderAnswer = r.nTrCode == orders::kTrQueryOrders;
  if ((m_nSettleStage == 1) != orderAnswer) return;
  if (r.nResult != 0 && r.nResult != kResultNoRecords) {
    CString text;
    text.Format(tradewatch::ManagerText(tradewatch::kTextSettleQueryFailed), r.nResult);
    WriteProgramLog(text);
    m_settleAccounts.clear();
    m_nSettleStage = 0;
    m_settleOrders.clear();
    return;
  }
  const BYTE* body = r.nResult == 0 ? r.pBody : nullptr;
  if (orderAnswer) {
    m_settleOrders = pendingorders::AnswerRecords<CThostFtdcOrderField>(body, r.nBodyLen);
    m_nSettleStage = 2;
    SendSettleQuery();
    return;
  }
  const std::vector<CThostFtdcTradeField> fills = pendingorders::AnswerRecords<CThostFtdcTradeField>(body, r.nBodyLen);
  const std::string investor = m_settleAccounts.front().second;
  const std::vector<pendingorders::SETTLED_ORDER> settled = m_pending.Settle(investor, m_settleOrders, fills);
  m_settleOrders.clear();
  m_settleAccounts.erase(m_settleAccounts.begin());
  m_nSettleStage = m_settleAccounts.empty() ? 0 : 1;
  for (const pendingorders::SETTLED_ORDER& s : settled) ApplySettled(s);
  SaveUnknownOrders();
  if (m_nSettleStage == 1) SendSettleQuery();
}

void CTradeManger::ApplySettled(const pendingorders::SETTLED_ORDER& s) {
  CString text;
  if (!s.bFound) {
    // Never reached the exchange: an error answer of the order, as the connection gives one.
    text.Format(tradewatch::ManagerText(tradewatch::kTextNotAtExchange), Describe(s.order).GetString());
    RCV_TRADE r = EchoOf(s.order.head, orders::kTrNewOrder);
    r.nResult = tradewatch::kRefuseNotAtExchange;
    r.nBodyLen = text.GetLength();
    r.pBody = reinterpret_cast<BYTE*>(const_cast<char*>(text.GetString()));
    OnNotifyRcvMainTrade(reinterpret_cast<WPARAM>(&r), 0);
    return;
  }
  text.Format(tradewatch::ManagerText(tradewatch::kTextFoundAtExchange), Describe(s.order).GetString());
  WriteProgramLog(text);
  // Its latest record as an order notice, then each fill; the ledger knows a fill it has
  // already taken by its trade number.
  std::vector<BYTE> body(8 + sizeof s.record);
  const int notice = 0, one = 1;
  std::memcpy(body.data(), &notice, 4);
  std::memcpy(body.data() + 4, &one, 4);
  std::memcpy(body.data() + 8, &s.record, sizeof s.record);
  RCV_TRADE r = EchoOf(s.order.head, orders::kTrNewOrder);
  r.nBodyLen = static_cast<int>(body.size());
  r.pBody = body.data();
  OnNotifyRcvMainTrade(reinterpret_cast<WPARAM>(&r), 0);
  for (const CThostFtdcTradeField& t : s.fills) {
    std::vector<BYTE> fill(4 + sizeof t);
    std::memcpy(fill.data(), &one, 4);
    std::memcpy(fill.data() + 4, &t, sizeof t);
    RCV_TRADE f = EchoOf(s.order.head, orders::kTrFillNotice);
    f.nBodyLen = static_cast<int>(fill.size());
    f.pBody = fill.data();
    OnNotifyRcvMainTrade(reinterpret_cast<WPARAM>(&f), 0);
  }
}
