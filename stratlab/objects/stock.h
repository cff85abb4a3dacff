#pragma once
// The price series of a canvas: the engine's series base answering its operations from the
// series record (CHART_PROPERTY) and the code record inside it.
#include <vector>

#include "stratlab/canvas/chart_property.h"
#include "stratlab/canvas/chart_request.h"
#include "stratengine/series.h"
#include "stratlab/shell/module.h"

class CBasicChart;
class CCanvas;
class CChartObject;
class CDC;
class CDrawObject;
class CSubCanvas;
class CSystem;
class CFormulaChart;
struct _FORMULA_BASICINFO;
struct SYSTRADE_INFO;
struct OptResultRow;
class CExecuteLang;

// What a plain chart form applied to the current item gives its main series instead of the
// stored ones: the item's record and its bars (copied; the caller keeps its arrays).
struct CHART_FORM_OVERRIDE {
  CHART_PROPERTY property;
  CDataObjectArray* bars = nullptr;
  CDataObjectArray* daily = nullptr;
};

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
  int IsFormulaHideMode(CObject* pObject) override;
  int UpdateFormulaChart() override;
  int DrawAutoUpdate() override;
  // Takes a whole CHART_PROPERTY.
  void SetProperty(void* pProperty) override;
  // The series record.
  void* GetProperty() override;

  CHART_PROPERTY GetChartProperty() const { return m_Property; }
  void SetOwner(CWnd* pOwner) { m_pOwner = pOwner; }
  // The kind of a formula object of the series (151 ..), 0 for anything else.
  int GetFormulaKind(CObject* pObject) override;
  // The applied strategy object, skipping simulations; null when there is none.
  CSystem* GetSystemChart();
  // The canvas that owns the series, or null.
  CCanvas* GetCanvas() const;
  // The chart object that draws the series' bars; owned, null until one is made.
  CChartObject* GetPriceChart() const { return m_pPriceChart; }
  void SetPriceChart(CChartObject* pChart);
  // The price chart as a CBasicChart, or null.
  CBasicChart* GetBasicChart() const;

  // ---- Value ranges of the price chart's bars ----
  // Lowest range-low and highest range-high field (the price chart's) of the bars
  // first..last that carry a value and lie in the visible stamps; remembers the extreme
  // bars and, for an equal pair, the single value. An equal pair widens to (v - 1, v + 1),
  // (-1, 1) for 0, or towards 0 for close points of kind 5. No such bar gives (0, 0).
  // Returns 1 when the ends differ.
  virtual int CalcMinMax(double* pLow, double* pHigh, int nFirst, int nLast);
  // Lowest low and highest high of the bars between the stamps (both included; the series'
  // own bars when pData is null), an equal pair widened as above; 1 when the ends differ.
  int GetRangeBetween(double* pLow, double* pHigh, LONGLONG llFirst, LONGLONG llLast, CDataObjectArray* pData);
  // Widens the pair by the newest bar; 1 when the ends differ.
  int ExtendRangeByLastBar(double* pLow, double* pHigh);
  // Widens the pair by the bars that scrolled into view between the visible positions
  // first..last: the last delta positions for a positive delta, the first -delta for a
  // negative one. 0 when there was nothing to examine.
  int ExtendRangeByScroll(double* pLow, double* pHigh, int nFirstPos, int nLastPos, int nDelta);
  // The data indexes of the bars that held the last minimum and maximum (-1 none), and the
  // single value of the last run (2^64 when the bars had different values).
  int GetMinBarIndex() const { return m_nMinBar; }
  int GetMaxBarIndex() const { return m_nMaxBar; }
  double GetSingleValue() const { return m_dSingleValue; }
  void ForgetExtremes();
  // The value anchors of new tools: the price chart's drawing range.
  void GetAnchorRange(double* pLow, double* pHigh);
  // The key stamps of the first bar and of the x mapping's last real position; zeros
  // without them.
  void GetStampRange(LONGLONG* pFirst, LONGLONG* pLast);

  // ---- Formula objects (owned) ----
  // A new formula object of the kind (151 indicator, 152 and 153 strategies, 155 ShowMe, 156
  // PaintBar) for the series, not listed yet; null for another kind.
  CFormulaChart* NewFormulaChart(int nKind, int nOption);
  // Lists a formula object and places it in the pane: kinds 151, 155 and 156 are made here
  // when pObject is null, any other kind must be given. The object takes the formula (its
  // kind block included), a strategy the trade information when given, and the display
  // option; other kinds compile their formula (an error throws and the object is not
  // kept). Null when no object could be made.
  CFormulaChart* AddFormulaObject(int nKind, CFormulaChart* pObject, CSubCanvas* pPane, _FORMULA_BASICINFO* pFormula,
                                  int nReserved, const SYSTRADE_INFO* pInfo, int nReserved2, char chOption);
  // A strategy simulation (153) built from an optimisation result: a copy of the strategy
  // with the row's input values, in the pane (the price chart's without one); it takes the
  // engine over. The header, reserved and index arguments are not used. 1 when listed.
  int AddSimulationSystem(_FORMULA_BASICINFO* pStrategy, CSubCanvas* pPane, void* pHeader, int nReserved,
                          CExecuteLang* pEngine, OptResultRow* pRow, int nIndex);
  // Takes the object out of the formula list and its pane and deletes it: 1 when it was
  // listed, 0 otherwise.
  int RemoveFormulaObject(CObject* pObject);
  // Deletes every formula object, each leaving its pane first.
  void DeleteFormulaObjects();
  // Every formula object reads its formula again, each failure shown on its own.
  void ReloadAllFormulas();
  // Formula notices: the objects of the kind (-1 any) whose formula path is the path take
  // the file again (an object that cannot is removed, the error shown); the objects of the
  // old path take the new one. 1 when the series used the formula.
  int OnFormulaModified(int nKind, LPCSTR lpszPath);
  int OnFormulaRenamed(LPCSTR lpszOld, LPCSTR lpszNew);

  // ---- Drawing tools (owned) ----
  CObList* GetToolList() { return &m_ToolList; }
  // A new tool of the kind for the pane, owned by the object; not listed yet. Raises the
  // memory exception when it cannot be made.
  virtual CDrawObject* CreateAndAddObject(int nKind, CSubCanvas* pSubCanvas, CChartObject* pOwner, int nCode);
  // Lists the tool and numbers it after the highest number of its kind.
  void AddObject(CDrawObject* pTool);
  // Takes the tool out of the list and deletes it (every tool for null): 1 when removed,
  // 0 when absent.
  int RemoveObject(CDrawObject* pTool);
  // Draws the tools that stand on a pane and are not hidden; those drawn last after the
  // others.
  void DrawDrawingTools(CDC* pDC);
  // Hands the four values and the x mapping's first and last real stamps to every tool.
  void MoveObjects(int a, int b, int c, int d);
  // 1 when the tool is one of the series' drawing tools.
  int HasDrawingTool(CDrawObject* pTool);
  // What claims the point at the bar of the index: the drawing tools (topmost first), the
  // formula objects, then the price chart; the first, or every one into pOut. For the index
  // INT_MIN (no bar under the point) only the price lines answer.
  CDrawObject* HitTestAtBar(int nIndex, int x, int y);
  int CollectHitsAtBar(int nIndex, int x, int y, std::vector<CDrawObject*>* pOut);
  // The record's log-scale flag becomes 1 for a non-zero flag, else 0; returns it.
  int SetLogScale(int bLog);
  // The series' name and its newest bar's price and volume as text; bFirst marks the main
  // series' part.
  void AppendInfoText(CString& strText, int bFirst);
  // A new price chart for the record's chart kind: the bar chart for time bars, the
  // price-only charts (kinds 1 to 6), the count-clock (7) and distribution (8) charts; other
  // kinds draw nothing. The caller gives it to SetPriceChart.
  CBasicChart* NewPriceChart();

  // ---- Chart forms (stock_archive.cpp) ----
  // Stores or loads the series block of a chart form: the code, the role, the record, the
  // price chart, the formula objects, the drawing tools (when the canvas keeps them) and,
  // for chart-data and simulation forms (kinds 2 and 3), the bars. Loading is done on a
  // series just made and listed by its canvas; pOverride (a CHART_FORM_OVERRIDE) gives the
  // main series the current item and bars. A formula object whose formula file cannot be
  // read is left out. Errors throw the library's exception.
  void SerializeStock(CArchive& ar, void* pOverride, int nKind);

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

  // ---- What the request of the series carried ----
  // Appends a copy of each optimisation input, in order.
  void SetOptimizeInputs(const std::vector<REQUEST_INPUT>& inputs);
  const std::vector<REQUEST_INPUT>& GetOptimizeInputs() const { return m_OptimizeInputs; }
  void SetTradingValues(int nCount, double dValue) {
    m_nTradingCount = nCount;
    m_dTradingValue = dValue;
  }
  int GetTradingCount() const { return m_nTradingCount; }
  double GetTradingValue() const { return m_dTradingValue; }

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
  std::vector<REQUEST_INPUT> m_OptimizeInputs;
  int m_nTradingCount = 0;
  double m_dTradingValue = 0;

 private:
  // The price chart's bars, or the series' own before it has any.
  CDataObjectArray* RangeBars() const;
  int m_nMinBar = -1;
  int m_nMaxBar = -1;
  double m_dSingleValue;
};
