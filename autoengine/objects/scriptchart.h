#pragma once
// The chart objects: Chart follows a strategy chart that the user opened (found by its chart
// ID through the host), ChartEx (scriptchartex.h) a pop-up chart of its own. Both read the
// chart's bars, formula values and strategy through the canvas's IExportChart once the canvas
// gave it, and turn the canvas's IScriptChart calls into queued script events: Chart's own
// (kinds 10, 12, 14), ChartEx's through Main (11, 13, 15).
#include "basekit/scriptchart.h"
#include "objects/scriptobject.h"
#include "objects/scriptsignal.h"

struct SPOT_EVENT_ITEM;
class CScriptChartBase;

// The IScriptChart a canvas keeps. The canvas may outlive the object: the object detaches the
// link when it ends, and a detached link does nothing; the link frees itself when the canvas
// closes, or the object frees it after checking it out.
class CScriptChartLink final : public IScriptChart {
 public:
  explicit CScriptChartLink(CScriptChartBase* pOwner) : m_pOwner(pOwner) {}
  virtual ~CScriptChartLink() = default;
  void OnBarAppended(int nDataNo) override;
  void SetExportChart(int nKind, IExportChart* pChart) override;
  void OnChartClosed() override;
  void OnRiseIncompleteSignal(CPtrArray* pSignals) override;
  void OnRiseSignal(const SPOT_CHART_SIGNAL* pSignal) override;

  CScriptChartBase* m_pOwner;
};

class CScriptChartBase : public CScriptObject {
 public:
  ~CScriptChartBase() override;

  void RemovePendingData(CPtrArray* pPending) override;
  void Dispose() override;

  IScriptChart* GetScriptChart() const { return m_pLink; }
  IExportChart* GetExportChart() const { return m_pExportChart; }
  // Main's events (ChartEx) or the object's own (Chart).
  virtual bool RaisesMainEvents() const = 0;

  // The canvas's calls, in the engine's module state.
  void QueueBarAppended(int nDataNo);
  virtual void TakeExportChart(int nKind, IExportChart* pChart) = 0;
  void ChartClosed();
  void QueueIncompleteSignals(CPtrArray* pSignals);
  void QueueSignal(const SPOT_CHART_SIGNAL* pSignal);

  // GetIncompleteSignal: an Array of new IncompleteSignal objects (the engine keeps them), or
  // bEmptyArray ? [] : null without any.
  void ReturnIncompleteSignals(ScriptCall& call, bool bEmptyArray);

  CScriptIncompleteSignal m_incomplete;
  CScriptSignal m_signal;

 protected:
  CScriptChartBase();
  // Builds the instance from the table (unconditionally), then the embedded signal objects.
  int InitializeChart(CSpotCoreManager* pCore, const SCRIPT_CLASS& cls);
  // The link goes to a canvas: from now on only the canvas may free it.
  void LendLink() { m_bLinkLent = true; }
  // The incomplete signal record as an event item: the symbol is the main series' display code.
  INCOMPLETE_SIGNAL_ITEM MakeItem(const SPOT_INCOMPLETE_SIGNAL& record);
  bool EventWanted(int nOwnEvent, int nMainEvent);

  CScriptChartLink* m_pLink;
  bool m_bLinkLent = false;
  IExportChart* m_pExportChart = nullptr;
};

class CScriptChart : public CScriptChartBase {
 public:
  CScriptChart();

  int Initialize(CSpotCoreManager* pCore) override;
  // Hands the chart ID and the link to the host (every run): its answer.
  int Prepare() override;
  int RcvData(void* pData, int nKind) override;
  void AddPendingData(CPtrArray* pPending) override;
  const SCRIPT_CLASS* GetScriptClass() const override;
  bool RaisesMainEvents() const override { return false; }
  // Kind 1: stored; the first time the engine is told (message WM_TIVSPOT_CHARTREADY).
  void TakeExportChart(int nKind, IExportChart* pChart) override;

  int IsConnected() const { return m_bConnected; }

 private:
  CString m_strChartID;
  int m_bConnected = 0;
};

namespace chart_tables {
extern const SCRIPT_CLASS kChartClass;
extern const SCRIPT_CLASS kChartExClass;
}  // namespace chart_tables

// Delivers a chart event item (kinds 10 to 15) on its core: dropped while paused or without
// the handler.
void DeliverChartEvent(CSpotCoreManager& core, SPOT_EVENT_ITEM& item);
