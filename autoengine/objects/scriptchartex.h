#pragma once
// CScriptChartEx, the script class ChartEx: a pop-up strategy chart the strategy opens from its
// settings (symbol and period, reference series, indicators, a system with its trade settings).
// It reads the chart as Chart does; its bars and signals reach the script through Main's
// events, with the ChartEx first.
#include "objects/scriptchart.h"

class CScriptChartEx : public CScriptChartBase {
 public:
  CScriptChartEx();

  int Initialize(CSpotCoreManager* pCore) override;
  // The settings' check (its own message box), then the host's chart window: 1 when made.
  int Prepare() override;
  int RcvData(void* pData, int nKind) override { return nKind == SPOT_DATA_CHARTEX && pData == this ? 1 : 0; }
  void AddPendingData(CPtrArray* pPending) override;
  const SCRIPT_CLASS* GetScriptClass() const override;
  bool RaisesMainEvents() const override { return true; }
  // Kind 1 while unconnected: stored and reported to the engine at once; kept only when a
  // pending entry took the report.
  void TakeExportChart(int nKind, IExportChart* pChart) override;

  autoshared::CBaseChartEx* Chart() const { return static_cast<autoshared::CBaseChartEx*>(m_pData); }
  // The window key: "#" and the object's address in upper-case hexadecimal.
  CString WindowKey() const;
};

// The chart period code a pop-up chart takes for the engine's code, and the period it takes
// (minutes in seconds).
int ChartPeriodKind(int nKind);
int ChartPeriod(int nKind, int nPeriod);
