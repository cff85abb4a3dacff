// The three receive stores of a connection.
#include <cstring>
#include <new>

#include "gateway/commthread.h"

namespace {

// A copy of n body bytes (new BYTE[]); null for an empty body.
bool CopyBody(const BYTE* pBody, int nLen, BYTE** ppOut) {
  *ppOut = nullptr;
  if (nLen <= 0) return true;
  if (!pBody) return false;
  BYTE* p = new (std::nothrow) BYTE[static_cast<size_t>(nLen)];
  if (!p) return false;
  memcpy(p, pBody, static_cast<size_t>(nLen));
  *ppOut = p;
  return true;
}

// Appends p to the array; false when the array could not grow.
bool Append(CPtrArray& arr, void* p) {
  try {
    arr.Add(p);
    return true;
  } catch (...) {
    return false;
  }
}

void MoveAllTo(CPtrArray& from, CPtrArray& to) {
  for (INT_PTR i = 0; i < from.GetSize(); ++i) to.Add(from[i]);
  from.RemoveAll();
}

}  // namespace

// ---- data-server replies ----

CCommDataDataMan::~CCommDataDataMan() { RemoveAll(); }

int CCommDataDataMan::Add(const COMM_RCVHEADER* pHead, const SVR_APPHEADER* pAppHead, const BYTE* pBody) {
  if (!pHead || !pAppHead) return 0;
  auto* item = new (std::nothrow) DATA_RCVITEM;
  if (!item) return 0;
  item->head = *pHead;
  item->appHead = *pAppHead;
  if (!CopyBody(pBody, pHead->nBodyLen, &item->pBody) || !Append(m_arData, item)) {
    FreeDataRcvItem(item);
    return 0;
  }
  if (item->head.nBodyLen < 0) item->head.nBodyLen = 0;
  return 1;
}

void CCommDataDataMan::MoveAll(CPtrArray& rArray) { MoveAllTo(m_arData, rArray); }

void CCommDataDataMan::RemoveAll() {
  for (INT_PTR i = 0; i < m_arData.GetSize(); ++i) FreeDataRcvItem(static_cast<DATA_RCVITEM*>(m_arData[i]));
  m_arData.RemoveAll();
}

// ---- real-time records ----

CCommAutoDataMan::~CCommAutoDataMan() { RemoveAll(); }

int CCommAutoDataMan::Add(const COMM_RCVHEADER* pHead, const BYTE* pBody) {
  if (!pHead || !pBody || pHead->nBodyLen <= 0) return 0;
  auto* item = new (std::nothrow) AUTO_RCVITEM;
  if (!item) return 0;
  item->head = *pHead;
  if (!CopyBody(pBody, pHead->nBodyLen, &item->pBody) || !Append(m_arData, item)) {
    FreeAutoRcvItem(item);
    return 0;
  }
  return 1;
}

void CCommAutoDataMan::MoveAll(CPtrArray& rArray) { MoveAllTo(m_arData, rArray); }

void CCommAutoDataMan::RemoveAll() {
  for (INT_PTR i = 0; i < m_arData.GetSize(); ++i) FreeAutoRcvItem(static_cast<AUTO_RCVITEM*>(m_arData[i]));
  m_arData.RemoveAll();
}

// ---- trade results ----

CCommTradeDataMan::~CCommTradeDataMan() { RemoveAll(); }

int CCommTradeDataMan::Add(const COMM_RCVHEADER* pHead, const BYTE* pTradeHead, const BYTE* pBody) {
  if (!pHead || !pTradeHead || !pBody || pHead->nBodyLen <= 0) return 0;
  auto* item = new (std::nothrow) TRADE_RCVITEM;
  if (!item) return 0;
  item->head = *pHead;
  memcpy(item->tradeHead, pTradeHead, sizeof item->tradeHead);
  if (!CopyBody(pBody, pHead->nBodyLen, &item->pBody) || !Append(m_arData, item)) {
    FreeTradeRcvItem(item);
    return 0;
  }
  return 1;
}

void CCommTradeDataMan::MoveAll(CPtrArray& rArray) { MoveAllTo(m_arData, rArray); }

void CCommTradeDataMan::RemoveAll() {
  for (INT_PTR i = 0; i < m_arData.GetSize(); ++i) FreeTradeRcvItem(static_cast<TRADE_RCVITEM*>(m_arData[i]));
  m_arData.RemoveAll();
}
