#pragma once
// CScriptStock, the script class MarketData: one symbol's quote snapshot with its ten-level
// book, kept current by the real-time updates the engine routes to it, and on request its
// previous days and its investor (supply and demand) days. Its data comes only through the
// engine: answers to its requests through RcvData, updates through RcvUpdate. A quote answer
// and a book update are single block copies; updates allocate nothing.
#include <memory>

#include "objects/marketrequests.h"

class CScriptStock : public CScriptQuoteSeries<SPOT_QUOTE_REC, SPOT_DAILY_REC> {
 public:
  CScriptStock();
  ~CScriptStock() override;

  // Kinds 1, 2 (previous days) and 4 (investor days) in that order; the first failure ends it.
  int Prepare() override;
  // 1 when the answer was this object's (other kinds: 1, unchanged).
  int RcvData(void* pData, int nKind) override;
  // 0 when the update names another symbol; else 1, applied when its kind is one the object keeps.
  int RcvUpdate(void* pData, int nKind) override;
  void AddPendingData(CPtrArray* pPending) override;
  // The investor days too.
  void ReleaseData() override;
  const SCRIPT_CLASS* GetScriptClass() const override;

  autoshared::CBaseStock* Stock() const { return static_cast<autoshared::CBaseStock*>(m_pData); }

  // The investor days, held from their answer (an empty answer too) until ReleaseData.
  int m_nInvestorCount = 0;
  std::unique_ptr<SPOT_INVESTOR_REC[]> m_pInvestors;
  bool m_bInvestorAnswered = false;
};
