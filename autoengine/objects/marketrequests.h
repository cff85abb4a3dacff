#pragma once
// What MarketData and MarketDataFX share on the data road: the 40-character key rule, the
// requests of their Prepare and their entry in the engine's list of awaited data.
#include <cstring>

#include "objects/scriptobject.h"

namespace market_requests {

// The first 40 bytes of a record as a key equal the item code, trailing blanks removed on
// both sides (case counts).
bool KeyMatches(const char* pKey, const CString& strItemCode);

// The bytes of a text before its trailing spaces, or with bAnyWhiteSpace before its trailing
// white space (tabs and line ends too): no byte of a double-byte character is either.
inline size_t TrimmedLength(const char* p, size_t n, bool bAnyWhiteSpace = false) {
  while (n > 0 && (p[n - 1] == ' ' || (bAnyWhiteSpace && p[n - 1] >= '\t' && p[n - 1] <= '\r'))) --n;
  return n;
}

// Kind 1, then kind 2 with nDays previous days when bDaily, then kind 4 with nInvestorDays when
// bInvestor; the first answer other than 1 ends the sequence and is returned.
int SendRequests(CScriptObject* pOwner, ISpotCoreManager* pHost, const CString& strItemCode, bool bDaily, int nDays,
                 bool bInvestor, int nInvestorDays);

// One entry {object, kinds 1 [, 2] [, 4]}; nothing for an empty item code.
void AddPending(CPtrArray* pPending, CScriptObject* pObject, const CString& strItemCode, bool bDaily, bool bInvestor);
// Removes and frees the object's entry.
void RemovePending(CPtrArray* pPending, CScriptObject* pObject);

// A copy of count records of a size into storage of its own, zeroed first; null for none.
template <class T>
T* CopyRecords(const void* pRecords, int nCount) {
  if (nCount <= 0) return nullptr;
  T* copy = new T[static_cast<size_t>(nCount)]();
  if (pRecords != nullptr) std::memcpy(static_cast<void*>(copy), pRecords, sizeof(T) * static_cast<size_t>(nCount));
  return copy;
}

}  // namespace market_requests
