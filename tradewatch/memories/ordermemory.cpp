// The split-order and pending-modify memories.
#include <algorithm>
#include <cstring>

#include "tradewatch/ordermemory.h"

namespace ordermemory {

namespace {

// Packs front, session and order reference into 4 + 4 + 13 bytes. The zero fill comes first, so a
// reference shorter than 13 characters leaves equal bytes behind it and memcmp over all 21 bytes
// is a true comparison. A reference without a terminator counts with its full 13 characters; a
// null one stays all zero.
void MakeKey(int nFront, int nSession, const char* pszOrderRef, unsigned char key[21]) {
  std::memset(key, 0, 21);
  std::memcpy(key, &nFront, 4);
  std::memcpy(key + 4, &nSession, 4);
  if (pszOrderRef != nullptr) {
    const void* nul = std::memchr(pszOrderRef, 0, 13);
    const size_t n = nul ? static_cast<size_t>(static_cast<const char*>(nul) - pszOrderRef) : 13;
    std::memcpy(key + 8, pszOrderRef, n);
  }
}

}  // namespace

// Keeps the entries sorted by nSeqNo, which the binary searches here and in Find rely on. A number
// already held is refused and its entry left as it was. An insert shifts the entries behind it, so
// a position from Find doesn't outlive an Add or Remove.
BOOL CSplitOrderMemMan::Add(int nSeqNo, int nRemain, const ORDER_COMMONFRAME& frame) {
  auto it = std::lower_bound(m_entries.begin(), m_entries.end(), nSeqNo,
                             [](const Entry& e, int seq) { return e.nSeqNo < seq; });
  if (it != m_entries.end() && it->nSeqNo == nSeqNo) return FALSE;
  m_entries.insert(it, Entry{nSeqNo, nRemain, frame});
  return TRUE;
}

int CSplitOrderMemMan::Find(int nSeqNo) const {
  auto it = std::lower_bound(m_entries.begin(), m_entries.end(), nSeqNo,
                             [](const Entry& e, int seq) { return e.nSeqNo < seq; });
  return it != m_entries.end() && it->nSeqNo == nSeqNo ? static_cast<int>(it - m_entries.begin()) : -1;
}

BOOL CSplitOrderMemMan::Remove(int nPos) {
  if (nPos < 0 || nPos >= Count()) return FALSE;
  m_entries.erase(m_entries.begin() + nPos);
  return TRUE;
}

const CSplitOrderMemMan::Entry* CSplitOrderMemMan::At(int nPos) const {
  return nPos >= 0 && nPos < Count() ? &m_entries[static_cast<size_t>(nPos)] : nullptr;
}

// Called with the answer to a piece. With 25 lots and a limit of 10, StartOrder sends 10 and
// stores 15; the next two good answers give pieces of 10 and 5, and the third finds nothing left
// and returns kDone. next is filled only for kNextPiece.
CSplitOrderMemMan::Outcome CSplitOrderMemMan::CheckSplitOrder(int nSeqNo, BOOL bRefused, int nResultCode,
                                                              int nMaxPerOrder, ORDER_COMMONFRAME& next,
                                                              int& nUnsent) {
  nUnsent = 0;
  const int pos = Find(nSeqNo);
  if (pos < 0) return kNotSplit;
  Entry& e = m_entries[static_cast<size_t>(pos)];
  // Tested before the refusal: once the last piece is out nothing remains unsent, so its answer
  // ends the entry whatever the result.
  if (e.nRemain <= 0) {
    Remove(pos);
    return kDone;
  }
  if (bRefused || nResultCode != 0) {
    nUnsent = e.nRemain;
    Remove(pos);
    return kStopped;
  }
  // A limit of zero or less means no limit: the whole rest goes as one piece.
  const int piece = nMaxPerOrder > 0 ? std::min(nMaxPerOrder, e.nRemain) : e.nRemain;
  next = e.frame;
  next.nQty = piece;
  next.cConfirmMode = '0';
  e.nRemain -= piece;
  return kNextPiece;
}

// Numbers run from 1 to kMaxSequenceNo and then start at 1 again, passing over those a split order
// still holds. The loop tries each number once at most, so a full memory gives -1 rather than an
// endless search.
int CSequenceCounter::Next(const CSplitOrderMemMan& splits) {
  for (int tries = 0; tries < kMaxSequenceNo; ++tries) {
    m_nLast = m_nLast >= kMaxSequenceNo || m_nLast < 0 ? 1 : m_nLast + 1;
    if (!splits.Contains(m_nLast)) return m_nLast;
  }
  return -1;
}

StartResult StartOrder(ORDER_COMMONFRAME& frame, int nMaxPerOrder, BOOL bContinuation, CSplitOrderMemMan& splits,
                       CSequenceCounter& counter) {
  // A later piece carries the number its own split entry holds, so the check below would turn it
  // away as taken.
  if (bContinuation) return kSendWhole;
  if (frame.nOrderSeqNo > 0) {
    if (splits.Contains(frame.nOrderSeqNo)) return kNumberTaken;
  } else {
    const int seq = counter.Next(splits);
    if (seq < 0) return kNoNumber;
    frame.nOrderSeqNo = seq;
  }
  if (nMaxPerOrder <= 0 || frame.nQty <= nMaxPerOrder) return kSendWhole;
  // The total is noted before nQty is cut and the frame stored after both, so later pieces carry
  // the total too. For 25 lots and a limit of 10: nTotalQty 25, nQty 10, rest 15.
  frame.nTotalQty = frame.nQty;
  const int rest = frame.nQty - nMaxPerOrder;
  frame.nQty = nMaxPerOrder;
  splits.Add(frame.nOrderSeqNo, rest, frame);
  return kSendFirstPiece;
}

// Sorted by the bytes of the key, in the same memcmp order Find searches by. A second modify for
// the same order is refused and the first frame stays.
BOOL CModifyOrderMemMan::Add(int nFront, int nSession, const char* pszOrderRef, const ORDER_COMMONFRAME& frame) {
  Entry entry{};
  MakeKey(nFront, nSession, pszOrderRef, entry.key);
  entry.frame = frame;
  auto it = std::lower_bound(m_entries.begin(), m_entries.end(), entry,
                             [](const Entry& a, const Entry& b) { return std::memcmp(a.key, b.key, 21) < 0; });
  if (it != m_entries.end() && std::memcmp(it->key, entry.key, 21) == 0) return FALSE;
  m_entries.insert(it, entry);
  return TRUE;
}

int CModifyOrderMemMan::Find(int nFront, int nSession, const char* pszOrderRef) const {
  unsigned char key[21];
  MakeKey(nFront, nSession, pszOrderRef, key);
  auto it = std::lower_bound(m_entries.begin(), m_entries.end(), key,
                             [](const Entry& e, const unsigned char* k) { return std::memcmp(e.key, k, 21) < 0; });
  return it != m_entries.end() && std::memcmp(it->key, key, 21) == 0 ? static_cast<int>(it - m_entries.begin()) : -1;
}

BOOL CModifyOrderMemMan::Remove(int nPos) {
  if (nPos < 0 || nPos >= Count()) return FALSE;
  m_entries.erase(m_entries.begin() + nPos);
  return TRUE;
}

const CModifyOrderMemMan::Entry* CModifyOrderMemMan::At(int nPos) const {
  return nPos >= 0 && nPos < Count() ? &m_entries[static_cast<size_t>(nPos)] : nullptr;
}

// Waits for the old order to be cancelled, then hands out its replacement once. The entry outlives
// kReplace with nSent set, so a repeated cancel record gives kDone and not a second order. An
// order that finishes with no replacement handed out gives kEnded.
CModifyOrderMemMan::Outcome CModifyOrderMemMan::OnOrderRecord(int nFront, int nSession, const char* pszOrderRef,
                                                              char cSubmitStatus, char cOrderStatus,
                                                              int nVolumeTotal, ORDER_COMMONFRAME& replacement) {
  const int pos = Find(nFront, nSession, pszOrderRef);
  if (pos < 0) return kNotFound;
  Entry& e = m_entries[static_cast<size_t>(pos)];
  const bool cancelled = cOrderStatus == '5';
  if (cancelled && e.nSent == 0 && cSubmitStatus == '3' && nVolumeTotal > 0) {
    e.nSent = 1;
    replacement = e.frame;
    replacement.nOrderKind = e.frame.nReplaceKind;
    replacement.cConfirmMode = '0';
    // Never more than the old order left open: with 5 open, a request for 8 becomes 5 and one for
    // 3 stays 3, while cAllOrPart '1' takes all 5.
    replacement.nQty = e.frame.cAllOrPart == '1' ? nVolumeTotal : std::min(int{e.frame.nQty}, nVolumeTotal);
    return kReplace;
  }
  const bool finished = cancelled || cOrderStatus == '0' || cOrderStatus == '2' || cOrderStatus == '4';
  if (!finished) return kWaiting;
  // Read before Remove, which destroys the entry e refers to.
  const bool sent = e.nSent != 0;
  Remove(pos);
  return sent ? kDone : kEnded;
}

// An accepted cancel only waits, since the replacement depends on the order record that follows. A
// refused one drops the entry, so a later cancellation of that order can't send a replacement.
CModifyOrderMemMan::Outcome CModifyOrderMemMan::OnCancelAnswer(int nFront, int nSession, const char* pszOrderRef,
                                                               BOOL bRefused) {
  const int pos = Find(nFront, nSession, pszOrderRef);
  if (pos < 0) return kNotFound;
  if (!bRefused) return kWaiting;
  Remove(pos);
  return kEnded;
}

}  // namespace ordermemory
