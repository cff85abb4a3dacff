#pragma once
// CTivATLChart: the control object behind the coclass. It owns at most one chart (the
// in-process CSystemChart) and passes nearly every method on to it; the process-wide
// settings a host may give before a chart exists are kept in LabctlSettings.
#include <atomic>

#include "labctl/tivatlchart.h"
#include "platform/comserver.h"

class _IFChart;
class CSystemChart;
struct AFX_MODULE_STATE;

// One copy per process, shared by every control object; -1 (null) is "not set".
struct LabctlSettings {
  int firstChart = -1;
  int usageType = -1;
  long axisMode = -1;
  int baseShiftTime = -1;
  LONG_PTR accInterface = 0;
};
LabctlSettings& ProcessSettings();

// The library's module state, current inside every method.
AFX_MODULE_STATE* LabctlModuleState();

// Live objects, for DllCanUnloadNow.
std::atomic<long>& LabctlObjectCount();

// The 135 methods in DISPID order, which the dispatch side serves.
const platform::DispatchTable& LabctlMethodTable();

#define LABCTL_DECLARE_METHOD(dispid, name, params) STDMETHOD(name) params override;

class CTivATLChart final : public platform::TableDispatch<ITivATLChart, &LabctlMethodTable> {
 public:
  CTivATLChart();
  ~CTivATLChart();
  CTivATLChart(const CTivATLChart&) = delete;
  CTivATLChart& operator=(const CTivATLChart&) = delete;

  STDMETHOD(QueryInterface)(REFIID riid, void** ppv) override;
  STDMETHOD_(ULONG, AddRef)() override;
  STDMETHOD_(ULONG, Release)() override;

  LABCTL_TIVATLCHART_METHODS(LABCTL_DECLARE_METHOD)

  // Test seam: drives pChart in place of a chart of its own; the control never deletes it.
  void SetChartForTesting(_IFChart* pChart);
  _IFChart* Chart() const { return m_pChart; }

 private:
  void DeleteChart();

  std::atomic<ULONG> m_refs{1};
  _IFChart* m_pChart = nullptr;
  CSystemChart* m_pOwnChart = nullptr;  // m_pChart when the control made it
};

#undef LABCTL_DECLARE_METHOD
