#pragma once
// CScriptFX, the script class MarketDataFX: one foreign-exchange symbol's two-sided quote, kept
// current by FX updates, and on request its previous days with two price sets each. It works as
// MarketData with a smaller record set: no book, no investor days.
#include "objects/marketrequests.h"

class CScriptFX : public CScriptQuoteSeries<SPOT_FX_QUOTE_REC, SPOT_FX_DAILY_REC> {
 public:
  CScriptFX();
  ~CScriptFX() override;

  // Kinds 1 and 2 (previous days); the first failure ends it.
  int Prepare() override;
  // Applies 20004 updates of its symbol (0 for another symbol); other kinds: 1, unchanged.
  int RcvUpdate(void* pData, int nKind) override;
  void AddPendingData(CPtrArray* pPending) override;
  const SCRIPT_CLASS* GetScriptClass() const override;

  autoshared::CBaseFX* FX() const { return static_cast<autoshared::CBaseFX*>(m_pData); }
};
