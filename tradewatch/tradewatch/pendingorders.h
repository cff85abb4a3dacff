#pragma once
// The new orders the trade manager has sent and not yet heard of. When the trading session
// is lost they become of unknown state; after the reconnection the exchange's orders and
// fills of the account settle each of them once: found (its record and fills) or not found.
#include <cstring>
#include <string>
#include <vector>

#include "ThostFtdcUserApiStruct.h"
#include "gateway/orderrecords.h"
#include "platform/afxwin.h"

#ifndef TRADEWATCH_API
#define TRADEWATCH_API PLATFORM_EXPORT
#endif

namespace pendingorders {

struct PENDING_ORDER {
  REQ_TRADE head;           // as sent, without its body
  ORDER_COMMONFRAME frame;  // as sent, without its password
  std::string investor, ref, instrument;
  int nVolume = 0;
  double dPrice = 0.0;
  char cDirection = 0;
  BOOL bUnknown = FALSE;
};

// How one order of unknown state was settled.
struct SETTLED_ORDER {
  PENDING_ORDER order;
  BOOL bFound = FALSE;
  CThostFtdcOrderField record{};             // the exchange's record when found
  std::vector<CThostFtdcTradeField> fills;  // its fills, in the exchange's order
};

class TRADEWATCH_API CPendingOrders {
 public:
  // A new order the main frame took (its head as sent, its exchange body, its frame).
  void Sent(const REQ_TRADE& head, const CThostFtdcInputOrderField& body, const ORDER_COMMONFRAME& frame);
  // An order record of the exchange (an order notice of any session): the order it names is
  // heard of. TRUE when it was one of unknown state.
  BOOL OnOrderRecord(const CThostFtdcOrderField& record);
  // An error answer echoing a request (sequence number and requesting window): the order it
  // names is heard of. TRUE when it was one of unknown state.
  BOOL OnErrorAnswer(int nSeqNo, int nReqWnd);

  // The session was lost: every order not heard of becomes of unknown state; those that
  // just became so are answered (each once).
  std::vector<PENDING_ORDER> MarkUnknown();
  BOOL HasUnknown() const;
  // The accounts ("broker|investor") that hold orders of unknown state, each once.
  std::vector<std::pair<std::string, std::string>> UnknownAccounts() const;

  // Settles the orders of unknown state of one account by the exchange's orders and fills
  // of it: each is removed and answered once, found or not.
  std::vector<SETTLED_ORDER> Settle(const std::string& investor, const std::vector<CThostFtdcOrderField>& orders,
                                    const std::vector<CThostFtdcTradeField>& fills);

  // The orders of unknown state as text, one line each, and read back (a terminal that
  // restarts after the loss settles them after its log-in): the orders read are added as
  // of unknown state; lines that do not read are counted in nBad and skipped.
  std::string SaveUnknown() const;
  int LoadUnknown(const std::string& text, int& nBad);

  // How a read of the file SaveUnknown's text is kept in ended.
  enum class FileRead { kRead, kNoFile, kTooLarge, kUnreadable, kNoMemory };
  static constexpr long kMaxFileBytes = 1 << 20;  // far beyond a day's orders
  // Reads the file and adds its orders as LoadUnknown does (nRead of them, nBad lines
  // skipped). A file past kMaxFileBytes, one that cannot be read whole, or memory running
  // out at any step adds none.
  FileRead LoadUnknownFile(const std::string& path, int& nRead, int& nBad);

  int Count() const { return static_cast<int>(m_orders.size()); }
  const std::vector<PENDING_ORDER>& Orders() const { return m_orders; }
  void Clear() { m_orders.clear(); }

 private:
  std::vector<PENDING_ORDER> m_orders;
};

// Records of a query answer body: a leading count and that many records (the count is
// bounded by what the body holds).
template <class T>
std::vector<T> AnswerRecords(const BYTE* pBody, int nLen) {
  std::vector<T> out;
  if (pBody == nullptr || nLen < 4) return out;
  int n = 0;
  std::memcpy(&n, pBody, 4);
  const int fit = (nLen - 4) / static_cast<int>(sizeof(T));
  if (n < 0) n = 0;
  if (n > fit) n = fit;
  out.resize(static_cast<size_t>(n));
  if (n > 0) std::memcpy(out.data(), pBody + 4, static_cast<size_t>(n) * sizeof(T));
  return out;
}

}  // namespace pendingorders
