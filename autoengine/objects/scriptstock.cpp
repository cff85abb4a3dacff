// MarketData's initial requests, their replies, and its real-time updates.
#include "objects/scriptstock.h"

#include <cstring>

#include "engine/core/eventqueue.h"
#include "engine/core/spotcore.h"

namespace {

CString Trimmed(const char* text, size_t n) {
  CString s(text, static_cast<int>(::strnlen(text, n)));
  s.TrimRight();
  return s;
}

}  // namespace

bool CScriptStock::KeyIsMine(const char* lpszKey) const {
  CString code = GetItemCode();
  code.TrimRight();
  return lpszKey != nullptr && !code.IsEmpty() && Trimmed(lpszKey, 40) == code;
}

int CScriptStock::Prepare() {
  if (m_pCore == nullptr || m_pHost == nullptr) return 0;
  if (m_pCore->GetRunMode() == 1) return 1;  // a verification asks the host nothing
  CString code = GetItemCode();
  SPOT_DATA_REQ quote{SPOT_DATA_QUOTE, &code};
  int answer = m_pHost->RequestData(&quote);
  if (answer != 1) return answer;
  if (Stock()->IsPrevDay()) {
    SPOT_DAILY_REQ daily{this, code, Stock()->GetPrevDayCount() + 1, 4, 0};
    SPOT_DATA_REQ request{SPOT_DATA_DAILY, &daily};
    answer = m_pHost->RequestData(&request);
    if (answer != 1) return answer;
  }
  if (Stock()->IsInvestorDay()) {
    SPOT_INVESTOR_REQ investor{code, Stock()->GetInvestorDayCount()};
    SPOT_DATA_REQ request{SPOT_DATA_INVESTOR, &investor};
    answer = m_pHost->RequestData(&request);
  }
  return answer;
}

void CScriptStock::AddPendingData(CPtrArray* pPending) {
  if (pPending == nullptr || GetItemCode().IsEmpty()) return;
  auto* entry = new SPOT_PENDING_REQ;
  entry->pObject = this;
  entry->arKinds.Add(SPOT_DATA_QUOTE);
  if (Stock()->IsPrevDay()) entry->arKinds.Add(SPOT_DATA_DAILY);
  if (Stock()->IsInvestorDay()) entry->arKinds.Add(SPOT_DATA_INVESTOR);
  pPending->Add(entry);
}

void CScriptStock::RemovePendingData(CPtrArray* pPending) {
  if (pPending == nullptr) return;
  for (INT_PTR i = 0; i < pPending->GetSize(); ++i) {
    auto* entry = static_cast<SPOT_PENDING_REQ*>(pPending->GetAt(i));
    if (entry->pObject != this) continue;
    pPending->RemoveAt(i);
    delete entry;
    return;
  }
}

int CScriptStock::RcvData(void* pData, int nKind) {
  if (pData == nullptr) return 0;
  switch (nKind) {
    case SPOT_DATA_QUOTE: {
      const auto* record = static_cast<const char*>(pData);
      if (!KeyIsMine(record)) return 0;
      m_quote.assign(record, record + kQuoteBytes);
      return 1;
    }
    case SPOT_DATA_DAILY: {
      const auto* reply = static_cast<const SPOT_DAILY_REPLY*>(pData);
      if (reply->pOwner != this) return 0;
      m_nDailyCount = reply->nCount;
      return 1;
    }
    case SPOT_DATA_INVESTOR: {
      const auto* reply = static_cast<const SPOT_INVESTOR_REPLY*>(pData);
      if (!KeyIsMine(reply->pszCode)) return 0;
      m_nInvestorCount = reply->nCount;
      return 1;
    }
    default:
      return 0;
  }
}

int CScriptStock::RcvUpdate(void* pData, int nKind) {
  const auto* update = static_cast<const SPOT_UPDATE_REC*>(pData);
  const int bytes = autoengine::UpdateDetailBytes(nKind);
  if (update == nullptr || bytes == 0) return 0;
  // The key, the 8 bytes after it and the detail: a change when any of them differs.
  const auto* head = reinterpret_cast<const char*>(update);
  std::vector<char> now(head, head + 48);
  if (update->pPayload != nullptr) {
    const auto* detail = static_cast<const char*>(update->pPayload);
    now.insert(now.end(), detail, detail + bytes);
  }
  std::vector<char>& last = m_lastUpdate[nKind];
  if (now == last) return 0;
  last.swap(now);
  return 1;
}

void CScriptStock::ReleaseData() {
  if (m_pHost != nullptr && !GetItemCode().IsEmpty()) m_pHost->RemoveRealData(GetItemCode());
}
