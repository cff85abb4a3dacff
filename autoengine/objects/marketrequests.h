#pragma once
// What MarketData and MarketDataFX share on the data road: the 40-character key rule, the
// requests of their Prepare and their entry in the engine's list of awaited data; and their
// script object bases.
#include <algorithm>
#include <cstring>
#include <memory>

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

// The script classes MarketData and MarketDataFX: a data object of the kind, the members of
// the class's table and the requests of its symbol.
class CScriptMarketData : public CScriptObject {
 public:
  explicit CScriptMarketData(int nKind) { m_pData = autoshared::CBaseObject::CreateObject(nKind); }
  // 0 and no instance without the class's catalogue entry.
  int Initialize(CSpotCoreManager* pCore) override;
  void RemovePendingData(CPtrArray* pPending) override;

  autoshared::CBaseMarketData* Market() const { return static_cast<autoshared::CBaseMarketData*>(m_pData); }
  CString GetItemName() const { return Market()->GetItemName(); }
  CString GetItemCode() const { return Market()->GetItemCode(); }

 protected:
  // Kinds 1 and 2 (previous days), and 4 (investor days) when bInvestor; the first failure ends
  // it. A verification asks nothing.
  int PrepareRequests(bool bInvestor, int nInvestorDays);
  void AddPending(CPtrArray* pPending, bool bInvestor);
  // A quote answer of the object's symbol copied into q; 0 for another symbol's.
  template <class Quote>
  int TakeQuote(const void* pData, Quote& q) {
    if (!market_requests::KeyMatches(static_cast<const char*>(pData), GetItemCode())) return 0;
    std::memcpy(&q, pData, sizeof q);
    return 1;
  }
  // The object's daily answer: at most the previous days asked for and today's, held until
  // ReleaseData (an empty answer too); 0 for another object's.
  template <class Rec>
  int TakeDaily(const void* pData, std::unique_ptr<Rec[]>& days, int& nCount, bool& bAnswered) {
    const auto* reply = static_cast<const SPOT_DAILY_REPLY*>(pData);
    if (reply->pOwner != this) return 0;
    nCount = std::max(0, std::min(reply->nCount, Market()->GetPrevDayCount() + 1));
    days.reset(market_requests::CopyRecords<Rec>(reply->pRecords, nCount));
    bAnswered = true;
    return 1;
  }
  // Ends the real-time registration and empties the symbol and the requests.
  void ReleaseRequests();
};

// MarketData and MarketDataFX over their quote record and their daily series: the answers of
// kinds 1 and 2, the series' lookup, the members both read the same way and the release.
template <class Quote, class Daily>
class CScriptQuoteSeries : public CScriptMarketData {
 public:
  using CScriptMarketData::CScriptMarketData;

  // Kinds 1 and 2; other kinds: 1, unchanged.
  int RcvData(void* pData, int nKind) override {
    if (pData == nullptr) return 0;
    if (nKind == SPOT_DATA_QUOTE) return TakeQuote(pData, m_quote);
    if (nKind == SPOT_DATA_DAILY) return TakeDaily(pData, m_pDaily, m_nDailyCount, m_bDailyAnswered);
    return 1;
  }
  // Ends the real-time registration and empties the symbol and the series; the quote stays.
  void ReleaseData() override {
    ReleaseRequests();
    m_pDaily.reset();
    m_nDailyCount = 0;
    m_bDailyAnswered = false;
  }

  // Record n of the daily series, 1 to count - 1 (the answer's first record is never read);
  // null after ReferenceError 12 (no answer yet) or 16 (out of range).
  const Daily* Day(ScriptCall& call, int n) const {
    if (!m_bDailyAnswered) {
      call.ThrowText(autoengine::ScriptErrorKind::kReferenceError, autoshared::GetSpotMsg(12));
      return nullptr;
    }
    if (n > 0 && n < m_nDailyCount) return &m_pDaily[n];
    call.Throw(autoengine::ScriptErrorKind::kReferenceError, 16, call.GetName(), 1, m_nDailyCount - 1);
    return nullptr;
  }

  // Member bodies of both classes: the item name, the previous days' count and the host's tick
  // value of the quote's symbol record.
  static void NameMember(CScriptObject& object, ScriptCall& call) { call.ReturnText(Of(object).GetItemName()); }
  static void PrevCountMember(CScriptObject& object, ScriptCall& call) { call.ReturnInt(Of(object).m_nDailyCount - 1); }
  static void TickValueMember(CScriptObject& object, ScriptCall& call) {
    ISpotCoreManager* host = object.GetHost();
    call.ReturnNumber(host != nullptr ? host->GetTickValue(Of(object).m_quote.codeTable) : 0.0);
  }

  Quote m_quote{};
  // The series, held from its answer (an empty answer too) until ReleaseData.
  int m_nDailyCount = 0;
  std::unique_ptr<Daily[]> m_pDaily;
  bool m_bDailyAnswered = false;

 private:
  static CScriptQuoteSeries& Of(CScriptObject& object) { return static_cast<CScriptQuoteSeries&>(object); }
};

