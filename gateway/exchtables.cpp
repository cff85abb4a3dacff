// The request-slot table and the sent-order table of the exchange-API connection.
#include <cstring>
#include <new>

#include "gateway/exchapi.h"

// ---- CReqDataMemMan ----

CReqDataMemMan::CReqDataMemMan() {
  ::InitializeCriticalSection(&m_cs);
  m_arSlots.Add(nullptr);  // slot 0 stays empty
}

CReqDataMemMan::~CReqDataMemMan() {
  // RemoveAll enters m_cs, so it has to run before the section is deleted.
  RemoveAll();
  ::DeleteCriticalSection(&m_cs);
}

// Returns the slot number, 1 or higher, or -1 when the length is not positive, the pointer is null
// or memory runs out.
int CReqDataMemMan::Add(int nLength, const void* pData) {
  if (nLength <= 0 || !pData) return -1;
  auto* slot = new (std::nothrow) Slot{nLength, new (std::nothrow) BYTE[static_cast<size_t>(nLength) + 1]};
  if (!slot || !slot->pData) {
    delete slot;
    return -1;
  }
  memcpy(slot->pData, pData, static_cast<size_t>(nLength));
  // The block is one byte longer than nLength and ends in a zero; nLength leaves that byte out, so
  // Get does not copy it.
  slot->pData[nLength] = 0;
  ::EnterCriticalSection(&m_cs);
  // Freed slots are used again: with slots 1 and 3 taken and 2 null the search stops at 2. With no
  // gap it ends at GetSize() and the slot is appended.
  INT_PTR at = 1;
  while (at < m_arSlots.GetSize() && m_arSlots[at]) ++at;
  if (at < m_arSlots.GetSize())
    m_arSlots[at] = slot;
  else
    m_arSlots.Add(slot);
  ::LeaveCriticalSection(&m_cs);
  return static_cast<int>(at);
}

BOOL CReqDataMemMan::Get(int nSlot, CByteArray& rOut) {
  rOut.RemoveAll();
  ::EnterCriticalSection(&m_cs);
  BOOL found = FALSE;
  if (nSlot > 0 && nSlot < m_arSlots.GetSize() && m_arSlots[nSlot]) {
    auto* slot = static_cast<Slot*>(m_arSlots[nSlot]);
    rOut.SetSize(slot->nLength);
    memcpy(rOut.GetData(), slot->pData, static_cast<size_t>(slot->nLength));
    found = TRUE;
  }
  ::LeaveCriticalSection(&m_cs);
  return found;
}

// A thread may re-enter a critical section it holds, so Get and Release can nest here. The outer
// hold makes copy and release one step, and two callers cannot both take the same slot.
BOOL CReqDataMemMan::Take(int nSlot, CByteArray& rOut) {
  ::EnterCriticalSection(&m_cs);
  BOOL found = Get(nSlot, rOut);
  if (found) Release(nSlot);
  ::LeaveCriticalSection(&m_cs);
  return found;
}

void CReqDataMemMan::Release(int nSlot) {
  ::EnterCriticalSection(&m_cs);
  if (nSlot > 0 && nSlot < m_arSlots.GetSize() && m_arSlots[nSlot]) {
    auto* slot = static_cast<Slot*>(m_arSlots[nSlot]);
    delete[] slot->pData;
    delete slot;
    // The entry turns null but stays in the array, so the other slot numbers keep their meaning,
    // and a second Release of this number does nothing.
    m_arSlots[nSlot] = nullptr;
  }
  ::LeaveCriticalSection(&m_cs);
}

void CReqDataMemMan::RemoveAll() {
  ::EnterCriticalSection(&m_cs);
  for (INT_PTR i = 1; i < m_arSlots.GetSize(); ++i) Release(static_cast<int>(i));
  // Size 1, not 0, keeps the empty slot 0 in place.
  m_arSlots.SetSize(1);
  ::LeaveCriticalSection(&m_cs);
}

int CReqDataMemMan::GetUsedCount() {
  ::EnterCriticalSection(&m_cs);
  int n = 0;
  for (INT_PTR i = 1; i < m_arSlots.GetSize(); ++i)
    if (m_arSlots[i]) ++n;
  ::LeaveCriticalSection(&m_cs);
  return n;
}

// ---- COrderActionMemMan ----

COrderActionMemMan::COrderActionMemMan() { ::InitializeCriticalSection(&m_cs); }

COrderActionMemMan::~COrderActionMemMan() {
  RemoveAll();
  ::DeleteCriticalSection(&m_cs);
}

ORDER_REF_KEY COrderActionMemMan::MakeKey(int nFrontID, int nSessionID, const char* pszOrderRef) {
  ORDER_REF_KEY key;
  // Find compares whole keys with memcmp, so padding and the bytes behind a short order reference
  // must be zero as well, or equal keys would differ.
  memset(&key, 0, sizeof key);
  key.nFrontID = nFrontID;
  key.nSessionID = nSessionID;
  if (pszOrderRef) memcpy(key.szOrderRef, pszOrderRef, strnlen(pszOrderRef, 13));
  return key;
}

// Binary search over entries kept in raw byte order; the caller holds m_cs. A miss returns the
// index where the key has to be inserted: with three entries, all smaller, lo goes 0, 2, 3 and 3
// is returned.
INT_PTR COrderActionMemMan::Find(const ORDER_REF_KEY& key, BOOL* pFound) {
  INT_PTR lo = 0, hi = m_arEntries.GetSize();
  while (lo < hi) {
    const INT_PTR mid = (lo + hi) / 2;
    const int c = memcmp(&static_cast<Entry*>(m_arEntries[mid])->key, &key, sizeof key);
    if (c == 0) {
      *pFound = TRUE;
      return mid;
    }
    if (c < 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  *pFound = FALSE;
  return lo;
}

int COrderActionMemMan::Add(int nFrontID, int nSessionID, const char* pszOrderRef, int nSlot, int nHeadLength,
                            const void* pHead) {
  if (nHeadLength <= 0 || !pHead) return 0;
  auto* e = new (std::nothrow) Entry;
  if (!e) return 0;
  e->key = MakeKey(nFrontID, nSessionID, pszOrderRef);
  e->nSendTime = static_cast<int>(::GetTickCount());
  e->nReqSlot = nSlot;
  e->nHeadLength = nHeadLength;
  e->pHead = new (std::nothrow) BYTE[static_cast<size_t>(nHeadLength)];
  if (!e->pHead) {
    delete e;
    return 0;
  }
  memcpy(e->pHead, pHead, static_cast<size_t>(nHeadLength));
  ::EnterCriticalSection(&m_cs);
  BOOL found;
  const INT_PTR at = Find(e->key, &found);
  if (!found) m_arEntries.InsertAt(at, e);
  ::LeaveCriticalSection(&m_cs);
  // A key already in the table keeps its first entry; the new one is freed and the caller gets 0.
  if (found) {
    delete[] e->pHead;
    delete e;
    return 0;
  }
  return 1;
}

BOOL COrderActionMemMan::Contains(const ORDER_REF_KEY& key) {
  ::EnterCriticalSection(&m_cs);
  BOOL found;
  Find(key, &found);
  ::LeaveCriticalSection(&m_cs);
  return found;
}

BOOL COrderActionMemMan::GetHead(const ORDER_REF_KEY& key, CByteArray& rHead, int* pSlot) {
  ::EnterCriticalSection(&m_cs);
  BOOL found;
  const INT_PTR at = Find(key, &found);
  if (found) {
    auto* e = static_cast<Entry*>(m_arEntries[at]);
    rHead.SetSize(e->nHeadLength);
    memcpy(rHead.GetData(), e->pHead, static_cast<size_t>(e->nHeadLength));
    if (pSlot) *pSlot = e->nReqSlot;
  }
  ::LeaveCriticalSection(&m_cs);
  return found;
}

BOOL COrderActionMemMan::Take(const ORDER_REF_KEY& key, int* pSlot, CByteArray* pHead) {
  ::EnterCriticalSection(&m_cs);
  BOOL found;
  const INT_PTR at = Find(key, &found);
  Entry* e = nullptr;
  if (found) {
    e = static_cast<Entry*>(m_arEntries[at]);
    // Once removed under the lock the entry belongs to this call alone, so it can be copied and
    // freed after unlocking.
    m_arEntries.RemoveAt(at);
  }
  ::LeaveCriticalSection(&m_cs);
  if (!e) return FALSE;
  if (pSlot) *pSlot = e->nReqSlot;
  if (pHead) {
    pHead->SetSize(e->nHeadLength);
    memcpy(pHead->GetData(), e->pHead, static_cast<size_t>(e->nHeadLength));
  }
  delete[] e->pHead;
  delete e;
  return TRUE;
}

// Lists matching entries without removing them; rKeys and rSlots grow in step, so equal positions
// belong together. nNow must come from GetTickCount, as nSendTime does: sent at 9000 and checked
// at 70000, an entry is 61000 ms old and passes an nAgeMs of 60000.
void COrderActionMemMan::CollectExpired(int nNow, int nAgeMs, int nTrCode, CArray<ORDER_REF_KEY>& rKeys,
                                        CDWordArray& rSlots) {
  ::EnterCriticalSection(&m_cs);
  for (INT_PTR i = 0; i < m_arEntries.GetSize(); ++i) {
    auto* e = static_cast<Entry*>(m_arEntries[i]);
    int tr = 0;
    // The code sits in bytes 33 to 36 of the head, so a head needs 37 bytes to have one; a shorter
    // head counts as code 0.
    if (e->nHeadLength >= 37) memcpy(&tr, e->pHead + 33, 4);
    if (tr != nTrCode) continue;
    if (nNow - e->nSendTime < nAgeMs) continue;
    rKeys.Add(e->key);
    rSlots.Add(static_cast<DWORD>(e->nReqSlot));
  }
  ::LeaveCriticalSection(&m_cs);
}

void COrderActionMemMan::RemoveAll() {
  ::EnterCriticalSection(&m_cs);
  for (INT_PTR i = 0; i < m_arEntries.GetSize(); ++i) {
    auto* e = static_cast<Entry*>(m_arEntries[i]);
    delete[] e->pHead;
    delete e;
  }
  m_arEntries.RemoveAll();
  ::LeaveCriticalSection(&m_cs);
}

int COrderActionMemMan::GetCount() {
  ::EnterCriticalSection(&m_cs);
  int n = static_cast<int>(m_arEntries.GetSize());
  ::LeaveCriticalSection(&m_cs);
  return n;
}
