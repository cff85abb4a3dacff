// The data road's requests, key rule and awaited-data entries.
#include "objects/marketrequests.h"

#include <cstring>

namespace market_requests {

// Matches records to a symbol, sends a market object's data requests to the host and keeps its
// entry in the list of awaited data. PrepareRequests runs the base preparation and then
// SendRequests, while AddPending lists the matching kinds for the same object. Both read the
// previous-day setting from the market data, so the kinds asked for and awaited agree while it is
// unchanged.
bool KeyMatches(const char* pKey, const CString& strItemCode) {
  if (pKey == nullptr) return false;
  // The scan stops at 40 bytes, as the key may fill its field without a terminator.
  const size_t key = TrimmedLength(pKey, ::strnlen(pKey, 40));
  const size_t code = TrimmedLength(strItemCode.GetString(), static_cast<size_t>(strItemCode.GetLength()));
  // Equal lengths are required first, so "AB" does not match "ABC", while "AB" followed by blanks
  // does match "AB".
  return key == code && std::memcmp(pKey, strItemCode.GetString(), key) == 0;
}

int SendRequests(CScriptObject* pOwner, ISpotCoreManager* pHost, const CString& strItemCode, bool bDaily, int nDays,
                 bool bInvestor, int nInvestorDays) {
  if (pHost == nullptr) return 0;
  CString code = strItemCode;
  // The request points at a local copy, which exists only until this function returns; the same
  // holds for the requests below.
  SPOT_DATA_REQ quote{SPOT_DATA_QUOTE, &code};
  int answer = pHost->RequestData(&quote);
  if (answer != 1) return answer;
  if (bDaily) {
    // One day more than the previous days, for today's record: 5 previous days ask for 6, the most
    // that TakeDaily keeps.
    SPOT_DAILY_REQ daily{pOwner, strItemCode, nDays + 1, 4, 0};
    SPOT_DATA_REQ request{SPOT_DATA_DAILY, &daily};
    answer = pHost->RequestData(&request);
    if (answer != 1) return answer;
  }
  if (bInvestor) {
    SPOT_INVESTOR_REQ investor{strItemCode, nInvestorDays};
    SPOT_DATA_REQ request{SPOT_DATA_INVESTOR, &investor};
    answer = pHost->RequestData(&request);
  }
  return answer;
}

void AddPending(CPtrArray* pPending, CScriptObject* pObject, const CString& strItemCode, bool bDaily, bool bInvestor) {
  if (pPending == nullptr || strItemCode.IsEmpty()) return;
  auto* entry = new SPOT_PENDING_REQ;
  entry->pObject = pObject;
  entry->arKinds.Add(SPOT_DATA_QUOTE);
  if (bDaily) entry->arKinds.Add(SPOT_DATA_DAILY);
  if (bInvestor) entry->arKinds.Add(SPOT_DATA_INVESTOR);
  pPending->Add(entry);
}

void RemovePending(CPtrArray* pPending, CScriptObject* pObject) {
  if (pPending == nullptr) return;
  for (INT_PTR i = 0; i < pPending->GetSize(); ++i) {
    auto* entry = static_cast<SPOT_PENDING_REQ*>(pPending->GetAt(i));
    if (entry->pObject != pObject) continue;
    pPending->RemoveAt(i);
    delete entry;
    // Stops at the first match; the loop does not go on after RemoveAt has shifted the later
    // entries.
    return;
  }
}

}  // namespace market_requests

int CScriptMarketData::Initialize(CSpotCoreManager* pCore) { return InitializeFromTable(pCore); }

int CScriptMarketData::PrepareRequests(bool bInvestor, int nInvestorDays) {
  if (m_pCore == nullptr || m_pHost == nullptr) return 0;
  // A base answer of 1 settles the call, and nothing is requested from the host.
  if (CScriptObject::Prepare() == 1) return 1;
  return market_requests::SendRequests(this, m_pHost, GetItemCode(), Market()->IsPrevDay() != 0,
                                       Market()->GetPrevDayCount(), bInvestor, nInvestorDays);
}

void CScriptMarketData::AddPending(CPtrArray* pPending, bool bInvestor) {
  market_requests::AddPending(pPending, this, GetItemCode(), Market()->IsPrevDay() != 0, bInvestor);
}

void CScriptMarketData::RemovePendingData(CPtrArray* pPending) { market_requests::RemovePending(pPending, this); }

void CScriptMarketData::ReleaseRequests() {
  // The registration is ended first, because ClearRequests empties the symbol that GetItemCode
  // reads.
  if (m_pHost != nullptr) m_pHost->RemoveRealData(GetItemCode());
  Market()->ClearRequests();
}
