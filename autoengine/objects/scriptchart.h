#pragma once
// CScriptChart, the script class Chart: a chart window of the terminal. A live run asks the
// host to connect the chart of the object's chart identifier; the strategy waits until the
// chart window has connected (message WM_TIVSPOT_CHARTCONNECTED with the object).
#include "basekit/window_messages.h"
#include "engine/core/spotcore.h"
#include "objects/scriptobject.h"

class CScriptChart : public CScriptPlainObject {
 public:
  CScriptChart() : CScriptPlainObject(autoshared::SPOT_OBJECT_CHART) {}

  int Prepare() override {
    if (m_pCore == nullptr || m_pHost == nullptr) return 0;
    if (CScriptObject::Prepare() == 1) return 1;
    m_strChartID = static_cast<autoshared::CBaseChart*>(m_pData)->GetChartID();
    return m_pHost->ConnectChart(reinterpret_cast<WPARAM>(m_strChartID.GetString()), reinterpret_cast<LPARAM>(this)) != 0 ? 1
                                                                                                                         : 0;
  }
  void AddPendingData(CPtrArray* pPending) override {
    if (pPending == nullptr) return;
    auto* entry = new SPOT_PENDING_REQ;
    entry->pObject = this;
    entry->arKinds.Add(SPOT_DATA_CHART);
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
  // The connection's reply is the object itself (compared, never read).
  int RcvData(void* pData, int nKind) override { return nKind == SPOT_DATA_CHART && pData == this ? 1 : 0; }
  // The chart window connected: the core takes it as the object's reply.
  void OnChartConnected() {
    if (m_pCore != nullptr) ::PostMessage(m_pCore->GetSafeHwnd(), WM_TIVSPOT_CHARTCONNECTED, reinterpret_cast<WPARAM>(this), 0);
  }

 private:
  CString m_strChartID;
};
