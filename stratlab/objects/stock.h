#pragma once
// The price series of a canvas: the engine's series base answering its operations from the
// series record (CHART_PROPERTY) and the code record inside it.
#include "canvas/chart_property.h"
#include "stratengine/series.h"
#include "stratlab/module.h"

class CSystemBase;

class STRATLAB_API CStock : public CStockBase {
  DECLARE_DYNCREATE(CStock)
 public:
  CStock();
  explicit CStock(CWnd* pOwner);
  ~CStock() override;

  int GetChartPeriodKind() override;
  CODE_INFO* GetChartCodeTable() override;
  int GetDownRevisionPriceFlag() override;
  int GetGabRevisionPriceFlag() override;
  int GetChartKind() override;
  int GetChartPeriod() override;
  // 1 when the code's market kind character is '0', else the record's market kind.
  LONG GetMarketKind() override;
  LONG GetShiftMarketTime() override;
  int GetDataReqCnt() override;
  void ReCalcTools() override;
  int GetDataOnlyToday() override;
  CWnd* GetMainWnd() override;
  int GetFormulaKind(CObject* pObject) override;
  int IsFormulaHideMode(CObject* pObject) override;
  int UpdateFormulaChart() override;
  int DrawAutoUpdate() override;
  // Takes a whole CHART_PROPERTY.
  void SetProperty(void* pProperty) override;
  // The series record.
  void* GetProperty() override;

  CHART_PROPERTY GetChartProperty() const { return m_Property; }
  void SetOwner(CWnd* pOwner) { m_pOwner = pOwner; }
  // The strategy object of the series; none until strategy objects exist.
  CSystemBase* GetSystemChart();

 protected:
  CWnd* m_pOwner;
  CHART_PROPERTY m_Property;
};
