#pragma once
// The order memories that outlive one request: orders split into pieces of the
// instrument's maximum per order, and modifies waiting for the cancel of their target.
// One of each per process, GUI thread only.
#include <vector>

#include "gateway/orderrecords.h"
#include "platform/afxwin.h"

#ifndef TRADEWATCH_API
#define TRADEWATCH_API PLATFORM_EXPORT
#endif

namespace ordermemory {

// The pieces still to send of split orders, sorted by sequence number, one entry each.
class TRADEWATCH_API CSplitOrderMemMan {
 public:
  struct Entry {
    int nSeqNo;
    int nRemain;
    ORDER_COMMONFRAME frame;
  };
  enum Outcome {
    kNotSplit,    // no entry for the sequence number
    kNextPiece,   // next holds the piece to send
    kDone,        // nothing left; the entry is removed
    kStopped,     // refused or failed with lots left: removed, nUnsent of them never sent
  };

  // FALSE for a sequence number already stored (the stored entry stays as it is).
  BOOL Add(int nSeqNo, int nRemain, const ORDER_COMMONFRAME& frame);
  // The position of the entry, or -1.
  int Find(int nSeqNo) const;
  BOOL Contains(int nSeqNo) const { return Find(nSeqNo) >= 0; }
  BOOL Remove(int nPos);
  const Entry* At(int nPos) const;
  int Count() const { return static_cast<int>(m_entries.size()); }
  void RemoveAll() { m_entries.clear(); }

  // After a result of a piece: the next piece, its quantity the smaller of nMaxPerOrder
  // and the rest, confirmation '0'. A maximum of 0 or less sends the whole rest.
  Outcome CheckSplitOrder(int nSeqNo, BOOL bRefused, int nResultCode, int nMaxPerOrder, ORDER_COMMONFRAME& next,
                          int& nUnsent);

 private:
  std::vector<Entry> m_entries;
};

// Order sequence numbers: 1 to 9999, then 1 again, never one the split memory holds.
class TRADEWATCH_API CSequenceCounter {
 public:
  // The next free number, or -1 when the split memory holds every number.
  int Next(const CSplitOrderMemMan& splits);
  int Last() const { return m_nLast; }

 private:
  int m_nLast = 0;
};

constexpr int kMaxSequenceNo = 9999;

// What StartOrder decided for a new frame.
enum StartResult {
  kSendWhole,     // the frame goes out as it is
  kSendFirstPiece,// the frame carries the first piece; the rest is stored under its number
  kNumberTaken,   // the frame's own number names a stored split: refuse it
  kNoNumber,      // no free number
};

// Gives a frame its sequence number when it has none (0 or less) and splits it when its
// quantity exceeds nMaxPerOrder (0 or less: no split): the total quantity is kept in the
// frame, the rest and a copy stored, the frame's quantity becomes the maximum. A
// continuation piece (bContinuation) keeps its number and is not split again.
TRADEWATCH_API StartResult StartOrder(ORDER_COMMONFRAME& frame, int nMaxPerOrder, BOOL bContinuation,
                                      CSplitOrderMemMan& splits, CSequenceCounter& counter);

// Modifies sent as a cancel of their target, keyed by the target's front number, session
// number and order reference (compared as unsigned bytes), one entry per target.
class TRADEWATCH_API CModifyOrderMemMan {
 public:
  struct Entry {
    unsigned char key[21];
    int nSent;
    ORDER_COMMONFRAME frame;
  };
  enum Outcome {
    kNotFound,
    kWaiting,      // a result of the target that decides nothing yet
    kReplace,      // replacement holds the new order; the entry stays, marked sent
    kEnded,        // the modify ended without a replacement; the entry is removed
    kDone,         // the target finished after its replacement went; the entry is removed
  };

  BOOL Add(int nFront, int nSession, const char* pszOrderRef, const ORDER_COMMONFRAME& frame);
  int Find(int nFront, int nSession, const char* pszOrderRef) const;
  BOOL Remove(int nPos);
  const Entry* At(int nPos) const;
  int Count() const { return static_cast<int>(m_entries.size()); }
  void RemoveAll() { m_entries.clear(); }

  // An order record of the target. Cancelled (submit status '3', status '5') before the
  // replacement went: the replacement of the modify's replacement kind, confirmation '0',
  // taking at most the cancelled order's remaining volume (all of it for all-or-part '1').
  // Cancelled again after that: removed. Finished otherwise (all traded, not queueing, or
  // cancelled with nothing left): ended. Still working: waiting.
  Outcome OnOrderRecord(int nFront, int nSession, const char* pszOrderRef, char cSubmitStatus, char cOrderStatus,
                        int nVolumeTotal, ORDER_COMMONFRAME& replacement);
  // The answer to the cancel: a refusal ends the modify; an acceptance waits for the record.
  Outcome OnCancelAnswer(int nFront, int nSession, const char* pszOrderRef, BOOL bRefused);

 private:
  std::vector<Entry> m_entries;
};

}  // namespace ordermemory
