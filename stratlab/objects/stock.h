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

// The price figures another library hands a series (the fourth and fifth doubles of its
// PRICE_MASTER). Its one virtual operation is the first of its table: callers in other
// libraries reach it by that place, so nothing virtual goes before it.
class _IFPriceMaster {
 public:
  virtual void SetPriceValues(double, double) {}

 protected:
  ~_IFPriceMaster() = default;
};

// One entry of a fixed value range of the y axis.
struct FIXED_RANGE {
  double low;
  double high;
};
// A list of fixed ranges as the y-axis dialog hands it over.
struct FIXED_RANGE_LIST {
  int count;
  const FIXED_RANGE* entries;
};

// A formula object a canvas restores by name: its object kind, the index of its pane, whether
// the name is looked up in the kind's formula folder, and the formula's name (or path).
struct FORMULA_OBJECT_ENTRY {
  int nKind = 0;
  int nPane = 0;
  int bWithFolder = 0;
  CString strName;
};

// Frees a record made by CStock::MakeLineData that no series took over: its bars, the array
// and the record; null does nothing.
STRATLAB_API void FreeDataString(BONGLISTSTRUCT* pList);

class STRATLAB_API CStock : public CStockBase, public _IFPriceMaster {
  DECLARE_DYNCREATE(CStock)
 public:
  CStock();
  explicit CStock(CWnd* pOwner);
  // Formula objects leave the process's formula registry, tools and the price chart go.
  ~CStock() override;

  // Stores the values and redraws the canvas when either differs from the price master's,
  // in the module state of the chart library.
  void SetPriceValues(double dFirst, double dSecond) override;

  int GetChartPeriodKind() override;
  CODE_INFO* GetChartCodeTable() override;
  int GetDownRevisionPriceFlag() override;
  int GetGabRevisionPriceFlag() override;
  int GetChartKind() override;
  int GetChartPeriod() override;
  // 1 when the code's market kind character is '0', else the record's market kind.
  LONG GetMarketKind() override;
  // 0 and the text left alone for one-tick bars; else the side label (61121 for today-only
  // data, 61119 otherwise) and 1.
  int GetSideText(CString& strText);
  LONG GetShiftMarketTime() override;
  int GetDataReqCnt() override;
  void ReCalcTools() override;
  int GetDataOnlyToday() override;
  CWnd* GetMainWnd() override;
  // The object's hidden flag; 0 for null.
  int IsFormulaHideMode(CObject* pObject) override;
  // Every formula object follows the series' bars; an object that raises is left as it is.
  int UpdateFormulaChart() override;
  // Every formula object whose file exists re-evaluates; those that cannot are removed. 1
  // when none was removed.
  int CalcFormulaDrawResult(int nMode) override;
  // A real-time update of the price chart: 0 when a price-only chart's rebuild failed (its
  // last bar is dropped), else the chart's answer or 1.
  int DrawAutoUpdate() override;
  // The request part as CStockBase makes it; a changed code also renews the market-kind text.
  void MakeSDataInfo(int nPeriods, int nCodeRecord) override;
  // The canvas lets go of bar arrays the series is about to free.
  void CheckRemoveDynamicList(CDataObjectArrayPtr pMain, CDataObjectArrayPtr pDaily) override;
  // The price chart's data range; (0, 0) and nothing without a price chart.
  void GetEntireMinMax(double& dLow, double& dHigh) override;
  void SetEntireMinMax(double dLow, double dHigh) override;
  // Takes a whole CHART_PROPERTY.
  void SetProperty(void* pProperty) override;
  // The series record.
  void* GetProperty() override;

  CHART_PROPERTY GetChartProperty() const { return m_Property; }
  CHART_PROPERTY* GetChartProperty(CHART_PROPERTY* pOut) const {
    if (pOut) *pOut = m_Property;
    return pOut;
  }
  // Stores the record; a changed chart kind, period or host list value, or a changed item
  // code, renews the series' request (MakeSDataInfo with what changed).
  void SetChartProperty(CHART_PROPERTY property);
  // The fixed ranges become a copy of the list, the record's y-axis format 2 (user range)
  // from the first entry's low to the last entry's high; nothing for null. An empty list
  // clears the old one and raises the invalid-argument exception.
  void SetFixedRangeList(const FIXED_RANGE_LIST* pList);
  void ClearFixedRangeList() { m_FixedRanges.clear(); }
  const std::vector<FIXED_RANGE>& GetFixedRangeList() const { return m_FixedRanges; }
  // The market-kind text of the base from the host's list entries (action 100) of the
  // record's host list value; "0" when none answers.
  void UpdateMarketKindText();
  // A reference series takes the lowest number of 1 to 99 no other reference series of the
  // canvas holds; with all taken it raises the engine's too-many-references error and keeps
  // no number. Answers the number.
  int AssignReferenceNumber();
  // A new reference series of the item in the pane: the host's code record, a price chart
  // in the pane, an empty bar list when it has none and a reference number. 0 (nothing
  // made) without a pane or when the host does not know the code; a refused number raises
  // before anything is made.
  int InitRefStock(CSubCanvas* pPane, LPCSTR lpszCode);
  // The same in the canvas's pane of the index; mode 1 keeps the number the series had,
  // another mode than 0 also gives it an empty daily bar list.
  int InitRefStockEx(int nMode, LPCSTR lpszCode, int nPane);
  // For a series without a price chart yet.
  // The main series from its bars: a price chart for the record's chart kind, the base's bars
  // (revised), the chart loaded with them in the x mapping and placed in the pane, then the
  // merge state renewed. A CTivException deletes the new chart (the series keeps none) and
  // passes on; the base has freed the arrays then.
  void CreateMainStock(int nMode, CDataObjectArray* pMain, CDataObjectArray* pDaily, CHART_PROPERTY property,
                       CSubCanvas* pPane = nullptr);
  // A reference series from its bars and record, as CreateMainStock; a CTivException also
  // frees the base's arrays and the temporary bars.
  void CreateRefStock(int nMode, CDataObjectArray* pBars, CHART_PROPERTY property, CSubCanvas* pPane = nullptr);
  // The price chart joins the merge group of the pane's merged price chart (taking the
  // series' log scale to the group), or leaves any merge group of its pane.
  void RenewMergeState();
  // Revised prices by the base; in mode 1 a price-only chart reloads its bars and the x
  // mapping recalculates. The base's answer.
  int SetRevisionPriceData(int nMode, int nUpdateMode, int nQuick) override;
  // Frees the bars read from a form and not yet converted, and the optimisation inputs.
  void RemoveTmpDynamicData() override;
  CDataObjectArray* GetTmpDynamicData() const { return m_pTmpData; }
  void SetTmpDynamicData(CDataObjectArray* pBars) { m_pTmpData = pBars; }
  void SetOwner(CWnd* pOwner) { m_pOwner = pOwner; }
  // The kind of a formula object of the series (151 ..), 0 for anything else.
  int GetFormulaKind(CObject* pObject) override;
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
  virtual int CalcViewMinMax(double* pLow, double* pHigh, int nFirst, int nLast);
  // Lowest low and highest high of the bars between the stamps (both included; the series'
  // own bars when pData is null), an equal pair widened as above; 1 when the ends differ.
  int GetPriceRangeBetween(double* pLow, double* pHigh, LONGLONG llFirst, LONGLONG llLast, CDataObjectArray* pData);
  // Widens the pair by the newest bar; 1 when the ends differ.
  int ExtendMinMaxWithLast(double* pLow, double* pHigh);
  // Widens the pair by the values that price lines dragged with scale follow reach.
  void ExtendRangeWithFollowingLines(double* pLow, double* pHigh);
  // Widens the pair by the bars that scrolled into view between the visible positions
  // first..last: the last delta positions for a positive delta, the first -delta for a
  // negative one. 0 when there was nothing to examine.
  int UpdateViewMinMax(double* pLow, double* pHigh, int nFirstPos, int nLastPos, int nDelta);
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
  void GetDateTimeRange(LONGLONG* pFirst, LONGLONG* pLast);

  // ---- Formula objects (owned) ----
  // A new formula object of the kind (0 bar-pattern ShowMe, 151 indicator, 152 and 153
  // strategies, 155 ShowMe, 156 PaintBar) for the series, appended to its list; null for
  // another kind. The mode matters for indicators that plot ahead of the bars, which the
  // indicators here do not.
  CFormulaChart* NewFormulaChart(int nKind, int nMode);
  // Applies the formula to an object of the series: kinds 151, 155 and 156 are made here,
  // other kinds take pObject. The object registers its formula, takes the test mode, the
  // trade record when given and loads the formula into the pane. Null (the object removed)
  // when the load answers 0; a CTivException removes the object and passes on.
  CFormulaChart* AddFormulaChart(int nKind, CFormulaChart* pObject, CSubCanvas* pPane, _FORMULA_BASICINFO* pFormula,
                                 void* pReapply, const SYSTRADE_INFO* pInfo, int nReserved, char chTestMode);
  // A bar-pattern ShowMe of the pattern formula in the pane; null (nothing kept) when the
  // formula cannot be loaded into it.
  CFormulaChart* AddBarPatternShowMe(_FORMULA_BASICINFO* pFormula, CSubCanvas* pPane);
  // A strategy (152) applied in the pane with the trade record when given; null (the object
  // removed) when the strategy cannot be applied; a CTivException removes it and passes on.
  CSystem* AddStrategy(CSubCanvas* pPane, _FORMULA_BASICINFO* pFormula, const SYSTRADE_INFO* pInfo, int bRun);
  // A formula object named by an entry of a restored list, in the canvas's pane of the
  // entry's index, its formula file set but not loaded; null for a kind the series does not
  // make.
  CFormulaChart* AddFormulaFromEntry(const FORMULA_OBJECT_ENTRY* pEntry);
  // A strategy simulation (153) built from an optimisation result: a copy of the strategy
  // with the row's input values in the pane (the price chart's without one), with the trade
  // settings of the series' strategy (its account list copied) and the series' code. It
  // takes the engine over, also when it fails. The header, reserved and index arguments are
  // not used. 1 when listed.
  int AddStrategySimulation(_FORMULA_BASICINFO* pStrategy, CSubCanvas* pPane, void* pHeader, int nReserved,
                            CExecuteLang* pEngine, OptResultRow* pRow, int nIndex);
  // Takes a listed object out of its pane and the list and deletes it, releasing its
  // formula; a simulation with a profit chart stays, hidden in the price pane; a profit
  // chart is deleted from its pane. 0 for anything else.
  int RemoveFormulaChart(CObject* pObject);
  // The same, a simulation's profit chart first, each clearing the canvas's selection of it.
  int RemoveFormulaChartEx(CObject* pObject);
  // Deletes every formula object, each leaving its pane first.
  void RemoveAllFormulaCharts();
  // Every formula object with a body reads its formula again; an object that raises goes
  // (a simulation with its profit chart). 1.
  int ReloadAllFormulas();
  // 1 when a formula object's folder code (-1, 0 for the bar-pattern ShowMe) is the code.
  int HasFormulaByCode(int nCode);
  // Removes the objects of the folder code whose display name is not the name: 1 when one
  // went or none had the code, 0 when all bore the name.
  int RemoveFormulasByCodeExcept(int nCode, LPCSTR lpszName);
  // Formula notices: the objects of the kind (-1 any) whose formula path is the path go, and
  // for a changed combined-strategy component (.qsg) the combined strategies using it, the
  // user told; 1 when the object count changed. A renamed file: the objects of the old path
  // take the new one, combined strategies their component's new name (written back and
  // reloaded); 1 when something used the old path.
  int OnFormulaChanged(int nKind, LPCSTR lpszPath);
  int RenameFormulaPath(LPCSTR lpszOld, LPCSTR lpszNew);
  // The strategy object of the series: the first strategy or simulation not hidden, a
  // hidden one when it is the last object; null without.
  CSystem* GetSystemChart();

  // ---- Drawing tools (owned) ----
  CObList* GetToolList() { return &m_ToolList; }
  // A new tool of the kind for the pane with the creation mode, not listed; null for a kind
  // the series does not make (the vertical line is the canvas's). A price line counts at once.
  virtual CDrawObject* NewToolObject(int nKind, CSubCanvas* pSubCanvas, int nCode);
  // NewToolObject owned by the chart object; the caller lists it. Raises the memory
  // exception for a kind the series does not make.
  virtual CDrawObject* CreateAndAddObject(int nKind, CSubCanvas* pSubCanvas, CChartObject* pOwner, int nCode);
  // Lists the tool and numbers it after the highest number of its kind.
  void AddObject(CDrawObject* pTool);
  // Takes the tool (the first for null) out of the list and deletes it: 1 when removed, 0
  // when absent.
  int RemoveToolObject(CDrawObject* pTool);
  void RemoveAllToolObjects();
  // Deletes the tool and clears the pointer; a price line lowers the count (never below 0).
  void DeleteToolObject(CDrawObject** ppTool);
  // 0 when another automatic tool of the kind in the list has the same settings, else 1.
  int IsToolUnique(CDrawObject* pTool);
  int GetPriceLineCount() const { return m_nPriceLineCount; }
  // Every tool of the list moves to the pane with the price chart.
  void SetToolsPane(CSubCanvas* pPane);
  // Draws the tools that stand on a pane, are not hidden and are not being placed; those
  // drawn last after the others.
  void DrawDrawingTools(CDC* pDC);
  // Hands a date-time key range and the x mapping's first and last real stamps to every
  // tool.
  void MoveObjects(LONGLONG llFirst, LONGLONG llLast);
  // 1 when the tool is one of the series' drawing tools.
  int HasDrawingTool(CDrawObject* pTool);
  // What claims the point at the bar of the index: the series' tools in list order, the
  // price chart, then per formula object its tools, a simulation's profit-chart tools and
  // the object itself. For the index INT_MIN (no bar under the point) only the price lines
  // answer.
  CDrawObject* HitTest(int nIndex, int x, int y);
  // Every object at the point into pOut (the count answered): the price chart first, the
  // series' tools, then per formula object the object, its tools and a simulation's
  // profit-chart tools; only price lines for the index INT_MIN.
  int CollectObjectsAt(int nIndex, int x, int y, std::vector<CDrawObject*>* pOut);
  // A previous day's close for the price chart's percentages: the bar's (appended), or a
  // value kept only when key and value are above 0, divided by 10 to the decimals (first).
  // Nothing without a price chart.
  void AddPreClose(STOCKDYNAMIC* pBar) override;
  void InsertPreClose(int nKey, double dValue, int nDecimals);
  // The record's log-scale flag becomes 1 for a non-zero flag, else 0; returns it.
  int SetLogScale(int bLog);
  // The data of the bar at the x mapping's last date-time: with bHeader the price chart's
  // caption and the bar's time, then the item label and name, the price chart's lines and
  // every formula object's. Nothing without a price chart or when that bar is not mapped.
  void AppendInfoText(CString& strText, int bHeader);
  // A new price chart for the record's chart kind: the bar chart for time bars, the
  // price-only charts (kinds 1 to 6), the count-clock (7) and distribution (8) charts; other
  // kinds draw nothing. The caller gives it to SetPriceChart.
  CBasicChart* NewPriceChart();
  // Replaces the price chart by a new one, then runs build() (which makes the series' data)
  // and attaches the chart to that data in the pane; when either throws, the new chart is
  // freed and undo() runs before the exception goes on.
  template <class Build, class Undo>
  void MakePriceChart(CSubCanvas* pPane, Build build, Undo undo);

  // ---- Bars for a series without data, and bar lookups (stock_data.cpp) ----
  // A new record holding the name and new straight-line bars: count bars (one per source bar
  // with a source) whose prices are base + i x step x unit; without a source their keys start
  // at 200007010901010000, two minutes apart, else they take the source bar's date and keys.
  static BONGLISTSTRUCT* MakeLineData(double dBase, int nCount, LPCSTR lpszName, CDataObjectArray* pSource,
                                      double dStep, int nUnit);
  // Two bars, at base and four times base; the caller owns the array.
  static CDataObjectArray* MakePlaceholderData(double dBase);
  // Where the bar of the main-array index stands in the canvas's x mapping; -1 without one.
  int GetSignalIndex(int nIndex);
  // One step of the canvas's merge of its series' time axes: -1 past the last bar; the index
  // advances when the bar has the key (0); an earlier bar gives its key (1); a later one 0.
  int NextDateTime(int nUnused1, int nUnused2, LONGLONG* pKey, int* pIndex);

  // ---- Chart forms (stock_archive.cpp) ----
  // Stores or loads the series block of a chart form: the code, the role, the record, the
  // price chart, the formula objects, the drawing tools (when the canvas keeps them) and,
  // for chart-data and simulation forms (kinds 2 and 3), the bars. Loading is done on a
  // series just made and listed by its canvas; pOverride (a CHART_FORM_OVERRIDE) gives the
  // main series the current item and bars. A formula object whose formula file cannot be
  // read is left out. Errors throw the library's exception.
  void SerializeStock(CArchive& ar, void* pOverride, int nKind);

  // ---- The canvas's paint, layer by layer ----
  // The price chart in a pane of display mode 0, after the formula objects' fills; with the
  // canvas's draw order on, a price chart heading its pane waits for the canvas's pass over
  // the pane heads.
  virtual void DrawPriceLayer(CDC* pDC);
  // The formula objects in panes of display mode 0, the heads of panes left for the
  // canvas's pass under the draw order; then a ShowMe or PaintBar waits as a bar mark of a
  // price chart heading its pane.
  virtual void DrawFormulaLayer(CDC* pDC);
  // Every formula object's fills.
  void DrawFormulaFills(CDC* pDC);
  // The bar marks left by DrawFormulaLayer, drawn after the price chart that heads its pane.
  void DrawBarMarks(CDC* pDC);
  // The bar marks are forgotten; the price chart's tools, then every formula object's.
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
  CDataObjectArray* m_pTmpData = nullptr;  // bars read from a form, until converted
  CObList m_ToolList;
  CPtrArray m_BarMarks;  // formula objects the price chart draws after itself in this paint
  CRect m_rcPriceTags[2];
  std::vector<double> m_LevelList;
  std::vector<REQUEST_INPUT> m_OptimizeInputs;
  std::vector<FIXED_RANGE> m_FixedRanges;
  int m_nPriceLineCount = 0;
  int m_nTradingCount = 0;
  double m_dTradingValue = 0;

 private:
  // The objects at the point: every one when collecting, else the first.
  int FindObjectsAt(int nIndex, int x, int y, bool bCollect, std::vector<CDrawObject*>* pOut);
  // The price chart's bars, or the series' own before it has any.
  CDataObjectArray* RangeBars() const;
  // Takes the object out of its pane and the list, clears the canvas's selection of it or
  // of its tools, and deletes it releasing its formula.
  void DeleteFormulaChart(CObject* pObject);
  // The canvas's selection goes when it is the object or one of its tools.
  void ForgetSelection(CObject* pObject);
  // Refuses to remove anything else than a listed object; for a simulation with its profit
  // chart first.
  int RemoveWithProfitChart(CObject* pObject);
  // A formula object just read from a form: the text of its formula from the formula's file
  // (the form keeps the other parts), the trade mode a data record allows, then the series
  // applies it in its pane. An object whose file cannot be read, that has no pane or whose
  // formula fails is left out.
  void RestoreFormObject(CFormulaChart* pObject, const CString& strUser, bool bDataRecord);
  // The canvas's x mapping takes its data range again.
  void RefreshXRange();
  int m_nMinBar = -1;
  int m_nMaxBar = -1;
  double m_dSingleValue;
};
