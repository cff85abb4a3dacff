#pragma once
// What both registration tables share: records sorted by instrument code, reference-
// counted window entries per TR, the registration frames.
#include <cstring>
#include <new>

#include "gateway/gateway.h"
#include "platform/winglobal.h"

namespace gateway::detail {

// One kind of a table: its bit, its TR and whether it is counted only locally (never
// sent to the server).
struct KindRow {
  int nBit;
  int nTrCode;
  int bLocalOnly;
};

// A fixed text field as a key: the bytes up to the first NUL (at most n), trailing
// blanks removed, NUL-padded to n. A key that fills its field has no terminator: read it
// with KeyText, never as a C string.
void MakeKey(const char* pszText, size_t nText, char* pKey, size_t n);
// The text of a key of n bytes.
CString KeyText(const char* pKey, size_t n);
// The exchange filter of the list operations: NULL or blank matches every record.
bool ExchangeMatches(const char* pRecordExchange, LPCSTR lpszFilter);

// A zero-filled record of a table for an entry: its exchange and code keys and the entry's
// kind; null when memory runs out.
template <class Info, class Entry>
Info* NewRecord(const Entry& e, const char* exchange, const char* code) {
  auto* p = new (std::nothrow) Info;
  if (!p) return nullptr;
  std::memset(p, 0, sizeof(*p));
  std::memcpy(p->szExchange, exchange, sizeof(p->szExchange));
  std::memcpy(p->szCode, code, sizeof(p->szCode));
  p->cCodeKind = e.cCodeKind;
  return p;
}

// A registration frame in a zero-filled movable global block, sized for its most entries.
class FrameBuilder {
 public:
  FrameBuilder(INT_PTR nMaxEntries, bool bBigEndianMask);
  ~FrameBuilder();
  FrameBuilder(const FrameBuilder&) = delete;
  FrameBuilder& operator=(const FrameBuilder&) = delete;

  bool Ok() const { return m_pData != nullptr; }
  int Count() const { return m_nCount; }
  // The index of the entry with that exchange and code (9 and 31 key bytes), or -1.
  int Find(const char* pExchange, const char* pCode) const;
  // false when the frame is full.
  bool Append(const char* pExchange, const char* pCode, int nMask, char cKind);
  void OrMask(int nIndex, int nMask);
  // Writes the head (when an entry exists) and hands the block over; size 0 when empty.
  HGLOBAL Finish(int nMode, int* pnSize);

 private:
  HGLOBAL m_hFrame = nullptr;
  BYTE* m_pData = nullptr;
  INT_PTR m_nMax = 0;
  int m_nCount = 0;
  bool m_bBigEndian;
};

// Window entries of a record.
int FindWnd(int nWndCount, const SCREEN_INFO* pWndInfo, HWND hWnd);
bool HoldsTr(const SCREEN_INFO& info, int nTrCode);
// One more reference of each TR for the window (a new entry for a new window). false
// when memory ran out; nothing is changed then.
bool AddWndInfo(int& nWndCount, SCREEN_INFO*& pWndInfo, HWND hWnd, const int* pTrs, int nTrs);
// One reference less of each TR; a TR at 0 goes, a window without TR goes.
void DelWndInfo(int& nWndCount, SCREEN_INFO*& pWndInfo, HWND hWnd, const int* pTrs, int nTrs);
void RemoveWndAt(int& nWndCount, SCREEN_INFO*& pWndInfo, int nIndex);

// The table operations over a record type. Traits gives:
//   Info; kRows[]; kRowCount; kBigEndianMask;
//   static int& Count(Info&, int row);
//   static Info* Create(const AUTOUPDATE_SETINFO&, const char* exchangeKey, const char* codeKey,
//                       const CPtrArray& table);   // NULL when memory runs out
//   static void Free(Info*);
template <class Traits>
struct RegTable {
  using Info = typename Traits::Info;

  static Info* At(const CPtrArray& a, INT_PTR i) { return static_cast<Info*>(a.GetAt(i)); }

  // The index of the code, or the place it would be inserted at (*pbFound false).
  static INT_PTR Search(const CPtrArray& a, const char* pCodeKey, bool* pbFound) {
    INT_PTR lo = 0, hi = a.GetSize();
    while (lo < hi) {
      const INT_PTR mid = lo + (hi - lo) / 2;
      if (std::memcmp(At(a, mid)->szCode, pCodeKey, sizeof(Info::szCode)) < 0)
        lo = mid + 1;
      else
        hi = mid;
    }
    *pbFound = lo < a.GetSize() && std::memcmp(At(a, lo)->szCode, pCodeKey, sizeof(Info::szCode)) == 0;
    return lo;
  }

  static Info* Lookup(const CPtrArray& a, LPCSTR lpszCode, int* pnIndex) {
    if (pnIndex) *pnIndex = -1;
    if (!lpszCode) return nullptr;
    char key[sizeof(Info::szCode)];
    MakeKey(lpszCode, sizeof(key), key, sizeof(key));
    bool found;
    const INT_PTR at = Search(a, key, &found);
    if (!found) return nullptr;
    if (pnIndex) *pnIndex = static_cast<int>(at);
    return At(a, at);
  }

  static int RowOfTr(int nTrCode) {
    for (int r = 0; r < Traits::kRowCount; ++r)
      if (Traits::kRows[r].nTrCode == nTrCode) return r;
    return -1;
  }

  static int SentBits(int nMask) {
    int bits = 0;
    for (int r = 0; r < Traits::kRowCount; ++r)
      if ((nMask & Traits::kRows[r].nBit) && !Traits::kRows[r].bLocalOnly) bits |= Traits::kRows[r].nBit;
    return bits;
  }

  // The rows named by a mask: their TR codes into pTrs; the count.
  static int RowsOf(int nMask, int* pRows, int* pTrs) {
    int n = 0;
    for (int r = 0; r < Traits::kRowCount; ++r)
      if (nMask & Traits::kRows[r].nBit) {
        pRows[n] = r;
        pTrs[n] = Traits::kRows[r].nTrCode;
        ++n;
      }
    return n;
  }

  static void Remove(CPtrArray& a, INT_PTR at) {
    Traits::Free(At(a, at));
    a.RemoveAt(at);
  }

  static HGLOBAL Register(CPtrArray& a, HWND hWnd, int nMode, int nCount, const AUTOUPDATE_SETINFO* pEntries,
                         int* pnSize) {
    if (pnSize) *pnSize = 0;
    if (nCount < 1 || nCount > kMaxRegEntries || !pEntries) return nullptr;
    FrameBuilder frame(nCount, Traits::kBigEndianMask);
    if (!frame.Ok()) return nullptr;
    const bool bRegister = nMode == kRegisterMode;
    for (int i = 0; i < nCount; ++i) {
      const AUTOUPDATE_SETINFO& e = pEntries[i];
      char code[sizeof(Info::szCode)];
      char exchange[sizeof(Info::szExchange)];
      MakeKey(e.szCode, sizeof(e.szCode), code, sizeof(code));
      MakeKey(e.szExchange, sizeof(e.szExchange), exchange, sizeof(exchange));
      if (code[0] == '\0') continue;
      int rows[Traits::kRowCount];
      int trs[Traits::kRowCount];
      bool found;
      const INT_PTR at = Search(a, code, &found);
      if (bRegister) {
        const int n = RowsOf(e.nFieldMask, rows, trs);
        if (n == 0) continue;
        if (found) {
          Info* p = At(a, at);
          if (!AddWndInfo(p->nWndCount, p->pWndInfo, hWnd, trs, n)) continue;
          int newBits = 0;
          for (int k = 0; k < n; ++k)
            if (Traits::Count(*p, rows[k])++ == 0) newBits |= Traits::kRows[rows[k]].nBit;
          if (SentBits(newBits)) p->nSetMask |= newBits;
          // An instrument already subscribed is not sent again, even for new bits.
        } else {
          Info* p = Traits::Create(e, exchange, code, a);
          if (!p) continue;
          if (!AddWndInfo(p->nWndCount, p->pWndInfo, hWnd, trs, n)) {
            Traits::Free(p);
            continue;
          }
          int bits = 0;
          for (int k = 0; k < n; ++k) {
            Traits::Count(*p, rows[k]) = 1;
            bits |= Traits::kRows[rows[k]].nBit;
          }
          try {
            a.InsertAt(at, p);
          } catch (CException* ex) {
            ex->Delete();
            Traits::Free(p);
            continue;
          }
          if (SentBits(bits)) {
            p->nSetMask = bits;
            frame.Append(p->szExchange, p->szCode, SentBits(bits), p->cCodeKind);
          }
        }
      } else if (found) {
        Info* p = At(a, at);
        const int w = FindWnd(p->nWndCount, p->pWndInfo, hWnd);
        if (w < 0) continue;
        const int n = RowsOf(e.nFieldMask, rows, trs);
        int held = 0;
        int heldTrs[Traits::kRowCount];
        int goneBits = 0;
        for (int k = 0; k < n; ++k) {
          if (!HoldsTr(p->pWndInfo[w], trs[k])) continue;
          heldTrs[held++] = trs[k];
          int& count = Traits::Count(*p, rows[k]);
          if (count > 0 && --count == 0) goneBits |= Traits::kRows[rows[k]].nBit;
        }
        p->nSetMask &= ~goneBits;
        DelWndInfo(p->nWndCount, p->pWndInfo, hWnd, heldTrs, held);
        if (p->nWndCount == 0) {
          frame.Append(p->szExchange, p->szCode, SentBits(p->nSetMask), p->cCodeKind);
          Remove(a, at);
        }
      }
    }
    return frame.Finish(nMode, pnSize);
  }

  static HGLOBAL RemoveWindow(CPtrArray& a, HWND hWnd, int* pnSize) {
    if (pnSize) *pnSize = 0;
    FrameBuilder frame(a.GetSize(), Traits::kBigEndianMask);
    if (!frame.Ok()) return nullptr;
    for (INT_PTR at = 0; at < a.GetSize();) {
      Info* p = At(a, at);
      const int w = FindWnd(p->nWndCount, p->pWndInfo, hWnd);
      if (w < 0) {
        ++at;
        continue;
      }
      int goneBits = 0;
      const SCREEN_INFO& info = p->pWndInfo[w];
      for (int t = 0; t < info.nTrCount; ++t) {
        const int r = RowOfTr(info.stTr[t].nTrCode);
        if (r < 0) continue;
        int& count = Traits::Count(*p, r);
        count -= info.stTr[t].nRefCount;
        if (count <= 0) {
          count = 0;
          goneBits |= Traits::kRows[r].nBit;
        }
      }
      p->nSetMask &= ~goneBits;
      RemoveWndAt(p->nWndCount, p->pWndInfo, w);
      if (p->nWndCount == 0) {
        frame.Append(p->szExchange, p->szCode, SentBits(p->nSetMask), p->cCodeKind);
        Remove(a, at);
      } else {
        ++at;
      }
    }
    return frame.Finish(kUnregisterMode, pnSize);
  }

  static HGLOBAL WindowSetList(const CPtrArray& a, HWND hWnd, int* pnCount) {
    if (pnCount) *pnCount = 0;
    long long total = 0;
    for (INT_PTR at = 0; at < a.GetSize(); ++at) {
      const Info* p = At(a, at);
      const int w = FindWnd(p->nWndCount, p->pWndInfo, hWnd);
      if (w < 0) continue;
      for (int t = 0; t < p->pWndInfo[w].nTrCount; ++t) total += p->pWndInfo[w].stTr[t].nRefCount;
    }
    if (total > kMaxRegEntries) return nullptr;
    const size_t bytes = static_cast<size_t>(total > 0 ? total : 1) * sizeof(AUTOUPDATE_SETINFO);
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    if (!h) return nullptr;
    auto* out = static_cast<AUTOUPDATE_SETINFO*>(::GlobalLock(h));
    if (!out) {
      ::GlobalFree(h);
      return nullptr;
    }
    int n = 0;
    for (INT_PTR at = 0; at < a.GetSize(); ++at) {
      const Info* p = At(a, at);
      const int w = FindWnd(p->nWndCount, p->pWndInfo, hWnd);
      if (w < 0) continue;
      for (int t = 0; t < p->pWndInfo[w].nTrCount; ++t) {
        const int r = RowOfTr(p->pWndInfo[w].stTr[t].nTrCode);
        if (r < 0) continue;
        for (int k = 0; k < p->pWndInfo[w].stTr[t].nRefCount; ++k) {
          AUTOUPDATE_SETINFO& e = out[n++];
          std::memcpy(e.szCode, p->szCode, sizeof(e.szCode));
          std::memcpy(e.szExchange, p->szExchange, sizeof(e.szExchange));
          e.cCodeKind = p->cCodeKind;
          e.nFieldMask = Traits::kRows[r].nBit;
        }
      }
    }
    ::GlobalUnlock(h);
    if (pnCount) *pnCount = n;
    return h;
  }

  // Link codes are sent as their current contract when bResolveLinks.
  static HGLOBAL ExchangeSetList(const CPtrArray& a, LPCSTR lpszExchange, int* pnSize, int nMode) {
    if (pnSize) *pnSize = 0;
    FrameBuilder frame(a.GetSize(), Traits::kBigEndianMask);
    if (!frame.Ok()) return nullptr;
    for (INT_PTR at = 0; at < a.GetSize(); ++at) {
      const Info* p = At(a, at);
      if (!ExchangeMatches(p->szExchange, lpszExchange)) continue;
      const int bits = SentBits(p->nSetMask);
      if (!bits) continue;
      char exchange[sizeof(Info::szExchange)];
      char code[sizeof(Info::szCode)];
      std::memcpy(exchange, p->szExchange, sizeof(exchange));
      std::memcpy(code, p->szCode, sizeof(code));
      if (nMode == kRegisterMode) ResolveLink(p, exchange, code);
      const int known = frame.Find(exchange, code);
      if (known >= 0)
        frame.OrMask(known, bits);
      else
        frame.Append(exchange, code, bits, p->cCodeKind);
    }
    return frame.Finish(nMode, pnSize);
  }

  // A link code ('1' code kind) becomes the contract it stands for, where that is loaded.
  static void ResolveLink(const Info* p, char* pExchange, char* pCode) {
    const char kind = p->pCodeTable ? p->pCodeTable->cCodeKind : p->cCodeKind;
    if (kind != '1') return;
    const CString latest = CCodeTableMan::GetLatestCode(KeyText(p->szCode, sizeof(p->szCode)));
    if (latest.IsEmpty()) return;
    MakeKey(latest, static_cast<size_t>(latest.GetLength()), pCode, sizeof(Info::szCode));
    if (const CODE_TABLE* ct = CCodeTableMan::GetCodeRecord(latest, 1))
      MakeKey(ct->szExchangeId, sizeof(ct->szExchangeId), pExchange, sizeof(Info::szExchange));
  }

  static void FreeAll(CPtrArray& a) {
    for (INT_PTR at = a.GetSize() - 1; at >= 0; --at) Traits::Free(At(a, at));
    a.RemoveAll();
  }
};

}  // namespace gateway::detail
