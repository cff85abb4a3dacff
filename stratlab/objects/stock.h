#pragma once
// The price series of a canvas: the engine's series base answering its operations from the
// series record (CHART_PROPERTY) and the code record inside it.
#include <vector>

#include "canvas/chart_property.h"
#include "stratengine/series.h"
#include "stratlab/module.h"

class CCanvas;
class CChartObject;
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
  // The canvas that owns the series, or null.
  CCanvas* GetCanvas() const;
  // The chart object that draws the series' bars; owned, null until one is made.
  CChartObject* GetPriceChart() const { return m_pPriceChart; }
  void SetPriceChart(CChartObject* pChart);
  // The drawing tools and price lines of the series.
  CObList* GetToolList() { return &m_ToolList; }
  // The record's log-scale flag becomes 1 for a non-zero flag, else 0; returns it.
  int SetLogScale(int bLog);
  // ---- The canvas's paint, layer by layer ----
  // The price chart, the formula objects and the drawing tools of the series that stand on
  // a pane.
  virtual void DrawPriceLayer(CDC* pDC);
  virtual void DrawFormulaLayer(CDC* pDC);
  virtual void DrawToolLayer(CDC* pDC);
  // The price chart with its indicators, ShowMe and PaintBar objects, and the other formula
  // objects, before a paint.
  virtual void RecalcIndicators();
  virtual void RecalcOverlayObjects();

  // The value levels (pairs) the value axis labels in place of its steps; empty for none.
  std::vector<double>& GetLevelList() { return m_LevelList; }
  // A step of about n divisions of low .. high: the range over n without a price-level
  // table, else a multiple of the table's tick size near low; 0 for n <= 0.
  double GetAverageStep(double dLow, double dHigh, int nCount);
  // Where the pane last drew the series' price tags (0 the price, 1 the second price of a
  // tick-by-tick FX series); empty when none.
  CRect GetPriceTagRect(int nIndex) const { return m_rcPriceTags[nIndex == 1 ? 1 : 0]; }
  void SetPriceTagRect(int nIndex, const CRect& rc) { m_rcPriceTags[nIndex == 1 ? 1 : 0] = rc; }

 protected:
  CWnd* m_pOwner;
  CHART_PROPERTY m_Property;
  CChartObject* m_pPriceChart = nullptr;
  CObList m_ToolList;
  CRect m_rcPriceTags[2];
  std::vector<double> m_LevelList;
};
