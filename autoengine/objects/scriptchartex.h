#pragma once
// CScriptChartEx, the script class ChartEx: a strategy chart the strategy opens. A live run
// asks the host for its chart window and waits for the window's answer (kind 16 with the
// object).
#include "objects/scriptobject.h"

class CScriptChartEx : public CScriptPlainObject {
 public:
  CScriptChartEx() : CScriptPlainObject(autoshared::SPOT_OBJECT_CHARTEX) {}

  int Prepare() override {
    if (m_pCore == nullptr || m_pHost == nullptr) return 0;
    if (CScriptObject::Prepare() == 1) return 1;
    const CString name = GetName();
    SPOT_CHART_REQ chart{const_cast<char*>(name.GetString()), nullptr, nullptr, nullptr, nullptr};
    CREATE_WND_REQ request{name.GetString(), &chart};
    return m_pHost->CreateChartWnd(&request) != 0 ? 1 : 0;
  }
  void AddPendingData(CPtrArray* pPending) override {
    if (pPending == nullptr) return;
    auto* entry = new SPOT_PENDING_REQ;
    entry->pObject = this;
    entry->arKinds.Add(SPOT_DATA_CHARTEX);
    pPending->Add(entry);
  }
  void RemovePendingData(CPtrArray* pPending) override {
    for (INT_PTR i = 0; pPending != nullptr && i < pPending->GetSize(); ++i) {
      auto* entry = static_cast<SPOT_PENDING_REQ*>(pPending->GetAt(i));
      if (entry->pObject != this) continue;
      pPending->RemoveAt(i);
      delete entry;
      return;
    }
  }
  // The chart window's answer is the object itself (compared, never read).
  int RcvData(void* pData, int nKind) override { return nKind == SPOT_DATA_CHARTEX && pData == this ? 1 : 0; }
};
