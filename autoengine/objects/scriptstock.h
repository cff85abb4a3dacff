#pragma once
// CScriptStock, the script class MarketData: one symbol's quotes. Before a live run it asks the
// host for its initial data (the quote, daily bars and investor data as its data object
// enables them) and waits for their replies; it keeps the last real-time record of each kind.
#include <map>
#include <vector>

#include "objects/scriptobject.h"

class CScriptStock : public CScriptPlainObject {
 public:
  // The quote record a kind-1 reply points to; its first 40 bytes are the key.
  static constexpr int kQuoteBytes = 520;

  CScriptStock() : CScriptPlainObject(autoshared::SPOT_OBJECT_MARKETDATA) {}

  int Prepare() override;
  int RcvData(void* pData, int nKind) override;
  int RcvUpdate(void* pData, int nKind) override;
  void AddPendingData(CPtrArray* pPending) override;
  void RemovePendingData(CPtrArray* pPending) override;
  void ReleaseData() override;

  CString GetItemName() const { return Stock()->GetItemName(); }
  CString GetItemCode() const { return Stock()->GetItemCode(); }
  // The last update of a kind (empty before one came).
  const std::vector<char>& LastUpdate(int nKind) { return m_lastUpdate[nKind]; }

 private:
  autoshared::CBaseStock* Stock() const { return static_cast<autoshared::CBaseStock*>(m_pData); }
  bool KeyIsMine(const char* lpszKey) const;

  std::vector<char> m_quote;
  int m_nDailyCount = 0;
  int m_nInvestorCount = 0;
  std::map<int, std::vector<char>> m_lastUpdate;
};
