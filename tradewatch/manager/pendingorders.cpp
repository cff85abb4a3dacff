// The orders sent and not yet heard of, their unknown state after a lost session and their
// settlement by the exchange's orders and fills.
#include "tradewatch/pendingorders.h"

#include <algorithm>

namespace pendingorders {

namespace {

// A field's text up to its terminator, without blanks at either end.
std::string Trimmed(const char* p, size_t n) {
  size_t len = strnlen(p, n), first = 0;
  while (first < len && p[first] == ' ') ++first;
  while (len > first && p[len - 1] == ' ') --len;
  return std::string(p + first, len - first);
}

template <size_t N>
std::string Trimmed(const char (&field)[N]) {
  return Trimmed(field, N);
}

}  // namespace

void CPendingOrders::Sent(const REQ_TRADE& head, const CThostFtdcInputOrderField& body,
                          const ORDER_COMMONFRAME& frame) {
  PENDING_ORDER o;
  o.head = head;
  o.head.pBody = nullptr;
  o.head.nBodyLen = 0;
  o.frame = frame;
  std::memset(o.frame.szPassword, ' ', sizeof o.frame.szPassword);
  o.investor = Trimmed(body.InvestorID);
  o.ref = Trimmed(body.OrderRef);
  o.instrument = Trimmed(body.InstrumentID);
  o.nVolume = body.VolumeTotalOriginal;
  o.dPrice = body.LimitPrice;
  o.cDirection = body.Direction;
  m_orders.push_back(o);
}

BOOL CPendingOrders::OnOrderRecord(const CThostFtdcOrderField& record) {
  const std::string investor = Trimmed(record.InvestorID), ref = Trimmed(record.OrderRef),
                    instrument = Trimmed(record.InstrumentID);
  for (auto it = m_orders.begin(); it != m_orders.end(); ++it) {
    if (it->ref != ref || it->investor != investor || it->instrument != instrument) continue;
    const BOOL unknown = it->bUnknown;
    m_orders.erase(it);
    return unknown;
  }
  return FALSE;
}

BOOL CPendingOrders::OnErrorAnswer(int nSeqNo, int nReqWnd) {
  if (nSeqNo <= 0) return FALSE;
  for (auto it = m_orders.begin(); it != m_orders.end(); ++it) {
    if (it->head.nValue3 != nSeqNo || it->head.nReqWnd != nReqWnd) continue;
    const BOOL unknown = it->bUnknown;
    m_orders.erase(it);
    return unknown;
  }
  return FALSE;
}

std::vector<PENDING_ORDER> CPendingOrders::MarkUnknown() {
  std::vector<PENDING_ORDER> now;
  for (PENDING_ORDER& o : m_orders) {
    if (o.bUnknown) continue;
    o.bUnknown = TRUE;
    now.push_back(o);
  }
  return now;
}

BOOL CPendingOrders::HasUnknown() const {
  return std::any_of(m_orders.begin(), m_orders.end(), [](const PENDING_ORDER& o) { return o.bUnknown; }) ? TRUE
                                                                                                          : FALSE;
}

std::vector<std::pair<std::string, std::string>> CPendingOrders::UnknownAccounts() const {
  std::vector<std::pair<std::string, std::string>> out;
  for (const PENDING_ORDER& o : m_orders) {
    if (!o.bUnknown) continue;
    const std::pair<std::string, std::string> key(Trimmed(o.head.szBrokerID), o.investor);
    if (std::find(out.begin(), out.end(), key) == out.end()) out.push_back(key);
  }
  return out;
}

std::vector<SETTLED_ORDER> CPendingOrders::Settle(const std::string& investor,
                                                  const std::vector<CThostFtdcOrderField>& orders,
                                                  const std::vector<CThostFtdcTradeField>& fills) {
  std::vector<SETTLED_ORDER> out;
  for (auto it = m_orders.begin(); it != m_orders.end();) {
    if (!it->bUnknown || it->investor != investor) {
      ++it;
      continue;
    }
    SETTLED_ORDER s;
    s.order = *it;
    // The last record of the reference is the order's latest state.
    for (const CThostFtdcOrderField& r : orders) {
      if (Trimmed(r.OrderRef) != it->ref || Trimmed(r.InvestorID) != investor || Trimmed(r.InstrumentID) != it->instrument)
        continue;
      s.bFound = TRUE;
      s.record = r;
    }
    if (s.bFound) {
      const std::string sysId = Trimmed(s.record.OrderSysID), exchange = Trimmed(s.record.ExchangeID);
      for (const CThostFtdcTradeField& t : fills) {
        if (Trimmed(t.InvestorID) != investor) continue;
        const bool byRef = Trimmed(t.OrderRef) == it->ref && Trimmed(t.InstrumentID) == it->instrument;
        const bool bySys = !sysId.empty() && Trimmed(t.OrderSysID) == sysId && Trimmed(t.ExchangeID) == exchange;
        if (sysId.empty() ? byRef : bySys) s.fills.push_back(t);
      }
    }
    out.push_back(s);
    it = m_orders.erase(it);
  }
  return out;
}

}  // namespace pendingorders
