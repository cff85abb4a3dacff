// The request-wait table: one request of TR 1001, 1271, 1130 and 1123 in flight at a time.
#include <cstring>
#include <new>

#include "gateway/commthread.h"
#include "gateway/tivsvrport.h"

// Keeps a first-in, first-out list of tracked requests, of which the front one is in flight and
// the rest wait. AddWaitRequest tells the caller whether to send now or hold back,
// FindAnsweredRequest finds the entry a final answer closes, and RemoveRequest or
// PopTimedOutRequest drops an entry and returns the new front. An nSendTime of 0 marks an entry
// not sent yet, and the list owns its entries and their bodies.
CReqWaitMan::CReqWaitMan() = default;

CReqWaitMan::~CReqWaitMan() { RemoveAll(); }

BOOL CReqWaitMan::IsWaitTrCode(int nTrCode) {
  return nTrCode == 1001 || nTrCode == 1271 || nTrCode == 1130 || nTrCode == 1123;
}

void CReqWaitMan::FreeEntry(REQWAIT_ENTRY* pEntry) {
  if (!pEntry) return;
  delete[] pEntry->pBody;
  delete pEntry;
}

void CReqWaitMan::RemoveAll() {
  for (INT_PTR i = 0; i < m_arWait.GetSize(); ++i) FreeEntry(static_cast<REQWAIT_ENTRY*>(m_arWait[i]));
  m_arWait.RemoveAll();
}

REQWAIT_ENTRY* CReqWaitMan::GetAt(int nIndex) const {
  if (nIndex < 0 || nIndex >= m_arWait.GetSize()) return nullptr;
  return static_cast<REQWAIT_ENTRY*>(m_arWait[nIndex]);
}

REQWAIT_ENTRY* CReqWaitMan::GetFirst() const { return GetAt(0); }

// Reads a tag of at most 8 bytes as hexadecimal, so tags that differ in padding or case compare
// equal: "  1a" and "001A" both give 26. Reading stops at the first other character, and no digits
// give 0.
long long CReqWaitMan::TagNumber(const char* pTag) {
  int i = 0;
  while (i < 8 && (pTag[i] == ' ' || pTag[i] == '\t')) ++i;
  bool negative = false;
  if (i < 8 && pTag[i] == '-') {
    negative = true;
    ++i;
  }
  long long v = 0;
  for (; i < 8; ++i) {
    const char c = pTag[i];
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else
      break;
    v = v * 16 + d;
  }
  return negative ? -v : v;
}

int CReqWaitMan::AddWaitRequest(HWND hReqWnd, const DATA_REQHEADER* pHead, const BYTE* pBody, int nLen) {
  // A return of 0 means send at once, 1 means the request was queued behind another one.
  if (!pHead || pHead->szFlags[3] != 'Y' || !IsWaitTrCode(pHead->nTrCode)) return 0;
  const int now = CCommThread::GetCurrentSeconds();
  if (pHead->szFlags[1] == 'Y') {
    // A continuation of the request in flight keeps it alive.
    if (REQWAIT_ENTRY* first = GetFirst()) first->nSendTime = now;
    return 0;
  }
  if (nLen < 0 || (nLen > 0 && !pBody)) nLen = 0;
  auto* e = new (std::nothrow) REQWAIT_ENTRY{};
  if (!e) return 0;  // not tracked: it goes out at once
  e->hReqWnd = hReqWnd;
  e->head = *pHead;
  e->nBodyLen = nLen;
  e->pBody = nullptr;
  if (nLen > 0) {
    e->pBody = new (std::nothrow) BYTE[static_cast<size_t>(nLen)];
    if (!e->pBody) {
      delete e;
      return 0;
    }
    memcpy(e->pBody, pBody, static_cast<size_t>(nLen));
  }
  const bool alone = m_arWait.GetSize() == 0;
  // Only a request that finds the list empty is stamped as sent.
  e->nSendTime = alone ? now : 0;
  try {
    m_arWait.Add(e);
  } catch (...) {
    FreeEntry(e);
    return 0;
  }
  return alone ? 0 : 1;
}

int CReqWaitMan::FindAnsweredRequest(const COMM_RCVHEADER* pHead, const SVR_APPHEADER* pAppHead) {
  if (!pHead || !pAppHead || !IsWaitTrCode(pHead->nTrCode)) return -1;
  const bool byTag = pHead->nTrCode == 1001;
  const long long key = byTag ? TagNumber(pHead->szReqTag) : pHead->nRequester;
  for (int i = 0; i < GetCount(); ++i) {
    REQWAIT_ENTRY* e = GetAt(i);
    // Entries with send time 0 have not gone out, so no answer can belong to them.
    if (e->head.nTrCode != pHead->nTrCode || e->nSendTime <= 0) continue;
    const long long mine = byTag ? TagNumber(e->head.szReqTag) : gateway::HandleToInt(e->hReqWnd);
    if (mine != key) continue;
    // Status 'N' closes the request; another status only restarts its timeout.
    if (pAppHead->cStatus == 'N') return i;
    e->nSendTime = CCommThread::GetCurrentSeconds();  // more answers follow
    return -1;
  }
  return -1;
}

REQWAIT_ENTRY* CReqWaitMan::RemoveRequest(int nIndex) {
  if (nIndex < 0 || nIndex >= GetCount()) return GetFirst();
  FreeEntry(GetAt(nIndex));
  m_arWait.RemoveAt(nIndex);
  return GetFirst();
}

REQWAIT_ENTRY* CReqWaitMan::PopTimedOutRequest(REQWAIT_ENTRY** ppDropped) {
  if (ppDropped) *ppDropped = nullptr;
  REQWAIT_ENTRY* first = GetFirst();
  if (!first) return nullptr;
  const int now = CCommThread::GetCurrentSeconds();
  if (static_cast<long long>(now) - first->nSendTime < kTimeoutSeconds) return nullptr;
  // The next entry moves up with its send time still 0, and FindAnsweredRequest skips it until
  // that is set.
  m_arWait.RemoveAt(0);
  if (ppDropped)
    *ppDropped = first;
  else
    FreeEntry(first);
  return GetFirst();
}
