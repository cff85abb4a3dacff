#pragma once
// The quotation objects MarketData and MarketDataFX: before a live run each asks the host for
// its initial data (the quote, daily bars and, for MarketData, investor data, as its data
// object enables them) and waits for their replies; it keeps the last real-time record of
// each kind and reports an update that changes it.
#include <cstring>
#include <map>
#include <vector>

#include "objects/scriptobject.h"

namespace autoengine {
int UpdateDetailBytes(int nKind);
}

template <class TData, int kKind, int kQuoteBytes, bool kInvestor>
class CScriptQuoteObject : public CScriptPlainObject {
 public:
  CScriptQuoteObject() : CScriptPlainObject(kKind) {}

  int Prepare() override {
    if (m_pCore == nullptr || m_pHost == nullptr) return 0;
    if (CScriptObject::Prepare() == 1) return 1;  // a verification asks the host nothing
    CString code = GetItemCode();
    SPOT_DATA_REQ quote{SPOT_DATA_QUOTE, &code};
    int answer = m_pHost->RequestData(&quote);
    if (answer != 1) return answer;
    if (Data()->IsPrevDay()) {
      SPOT_DAILY_REQ daily{this, code, Data()->GetPrevDayCount() + 1, 4, 0};
      SPOT_DATA_REQ request{SPOT_DATA_DAILY, &daily};
      answer = m_pHost->RequestData(&request);
      if (answer != 1) return answer;
    }
    if constexpr (kInvestor) {
      if (Data()->IsInvestorDay()) {
        SPOT_INVESTOR_REQ investor{code, Data()->GetInvestorDayCount()};
        SPOT_DATA_REQ request{SPOT_DATA_INVESTOR, &investor};
        answer = m_pHost->RequestData(&request);
      }
    }
    return answer;
  }

  void AddPendingData(CPtrArray* pPending) override {
    if (pPending == nullptr || GetItemCode().IsEmpty()) return;
    auto* entry = new SPOT_PENDING_REQ;
    entry->pObject = this;
    entry->arKinds.Add(SPOT_DATA_QUOTE);
    if (Data()->IsPrevDay()) entry->arKinds.Add(SPOT_DATA_DAILY);
    if constexpr (kInvestor) {
      if (Data()->IsInvestorDay()) entry->arKinds.Add(SPOT_DATA_INVESTOR);
    }
    pPending->Add(entry);
  }

  void RemovePendingData(CPtrArray* pPending) override {
    if (pPending == nullptr) return;
    for (INT_PTR i = 0; i < pPending->GetSize(); ++i) {
      auto* entry = static_cast<SPOT_PENDING_REQ*>(pPending->GetAt(i));
      if (entry->pObject != this) continue;
      pPending->RemoveAt(i);
      delete entry;
      return;
    }
  }

  int RcvData(void* pData, int nKind) override {
    if (pData == nullptr) return 0;
    if (nKind == SPOT_DATA_QUOTE) {
      const auto* record = static_cast<const char*>(pData);
      if (!KeyIsMine(record)) return 0;
      m_quote.assign(record, record + kQuoteBytes);
      return 1;
    }
    if (nKind == SPOT_DATA_DAILY) {
      const auto* reply = static_cast<const SPOT_DAILY_REPLY*>(pData);
      if (reply->pOwner != this) return 0;
      m_nDailyCount = reply->nCount;
      return 1;
    }
    if constexpr (kInvestor) {
      if (nKind == SPOT_DATA_INVESTOR) {
        const auto* reply = static_cast<const SPOT_INVESTOR_REPLY*>(pData);
        if (!KeyIsMine(reply->pszCode)) return 0;
        m_nInvestorCount = reply->nCount;
        return 1;
      }
    }
    return 0;
  }

  int RcvUpdate(void* pData, int nKind) override {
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

  void ReleaseData() override {
    if (m_pHost != nullptr && !GetItemCode().IsEmpty()) m_pHost->RemoveRealData(GetItemCode());
  }

  CString GetItemName() const { return Data()->GetItemName(); }
  CString GetItemCode() const { return Data()->GetItemCode(); }

 private:
  TData* Data() const { return static_cast<TData*>(m_pData); }
  bool KeyIsMine(const char* lpszKey) const {
    CString code = GetItemCode();
    code.TrimRight();
    if (lpszKey == nullptr || code.IsEmpty()) return false;
    CString key(lpszKey, static_cast<int>(::strnlen(lpszKey, 40)));
    key.TrimRight();
    return key == code;
  }

  std::vector<char> m_quote;
  int m_nDailyCount = 0;
  int m_nInvestorCount = 0;
  std::map<int, std::vector<char>> m_lastUpdate;
};
