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

// Stores the item with a copy of its body; false, the item freed, when either fails.
template <class Item>
bool StoreWithBody(CPtrArray& arr, Item* item, const BYTE* pBody, int nLen, void (*pfnFree)(Item*)) {
  if (CopyBody(pBody, nLen, &item->pBody) && Append(arr, item)) return true;
  pfnFree(item);
  return false;
}

// Frees every stored item and empties the store.
template <class Item>
void FreeAll(CPtrArray& arr, void (*pfnFree)(Item*)) {
  for (INT_PTR i = 0; i < arr.GetSize(); ++i) pfnFree(static_cast<Item*>(arr[i]));
  arr.RemoveAll();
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
  if (!StoreWithBody(m_arData, item, pBody, pHead->nBodyLen, FreeDataRcvItem)) return 0;
  if (item->head.nBodyLen < 0) item->head.nBodyLen = 0;
  return 1;
}

void CCommDataDataMan::MoveAll(CPtrArray& rArray) { MoveAllTo(m_arData, rArray); }

void CCommDataDataMan::RemoveAll() { FreeAll(m_arData, FreeDataRcvItem); }

// ---- real-time records ----

CCommAutoDataMan::~CCommAutoDataMan() { RemoveAll(); }

int CCommAutoDataMan::Add(const COMM_RCVHEADER* pHead, const BYTE* pBody) {
  if (!pHead || !pBody || pHead->nBodyLen <= 0) return 0;
  auto* item = new (std::nothrow) AUTO_RCVITEM;
  if (!item) return 0;
  item->head = *pHead;
  return StoreWithBody(m_arData, item, pBody, pHead->nBodyLen, FreeAutoRcvItem) ? 1 : 0;
}

void CCommAutoDataMan::MoveAll(CPtrArray& rArray) { MoveAllTo(m_arData, rArray); }

void CCommAutoDataMan::RemoveAll() { FreeAll(m_arData, FreeAutoRcvItem); }

// ---- trade results ----

CCommTradeDataMan::~CCommTradeDataMan() { RemoveAll(); }

int CCommTradeDataMan::Add(const COMM_RCVHEADER* pHead, const BYTE* pTradeHead, const BYTE* pBody) {
  if (!pHead || !pTradeHead || !pBody || pHead->nBodyLen <= 0) return 0;
  auto* item = new (std::nothrow) TRADE_RCVITEM;
  if (!item) return 0;
  item->head = *pHead;
  memcpy(item->tradeHead, pTradeHead, sizeof item->tradeHead);
  return StoreWithBody(m_arData, item, pBody, pHead->nBodyLen, FreeTradeRcvItem) ? 1 : 0;
}

void CCommTradeDataMan::MoveAll(CPtrArray& rArray) { MoveAllTo(m_arData, rArray); }

void CCommTradeDataMan::RemoveAll() { FreeAll(m_arData, FreeTradeRcvItem); }
