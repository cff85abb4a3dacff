#pragma once
// The strategy object of a chart: one strategy formula run by the strategy engine over the
// bars of its series, in full and then bar by bar in real time. A strategy (152) lives on an
// ordinary chart; a strategy simulation (153) lives on a simulation chart or comes from an
// applied simulation or optimisation result, is named with its input values, may own a
// profit chart and writes the simulation result file after each full run. The object keeps
// the run's result (per-bar signal table first), edits its inputs and trade settings, and
// hands the last bar's signals to the canvas.
#include <cstdint>
#include <vector>

#include "platform/afxwin.h"
#include "stratlab/objects/formulachart.h"

enum : int { CHART_OBJECT_STRATEGY = FORMULA_OBJECT_STRATEGY, CHART_OBJECT_SIMULATION = FORMULA_OBJECT_SIMULATION };

class CCanvas;
class CFormulaPropertySheet;
class CProfitChartSettingDlg;
class CSysTradeSettingDlg;
class CTivException;

// The working trade settings: what the profit chart reads and the chart form stores.
#pragma pack(push, 1)
struct STRATEGY_TRADE_SETTINGS {
  TRADE_INFO Trade;
  PROFITCHART_INFO ProfitChart;
};
#pragma pack(pop)
static_assert(sizeof(STRATEGY_TRADE_SETTINGS) == 288, "trade settings then profit chart settings");

// What an applied simulation or optimisation result brings besides its formula and engine.
struct SIMULATION_RECORD {
  int32_t Flags = 0;  // non-zero: the record carries its own trade settings
  TRADE_INFO Trade{};
  LONGLONG Period[2] = {};
  STRATEGY_TRADE_SETTINGS Settings{};
};

// Run codes of ApplySimulationFormula that run the object's own full run; 350 also keeps the
// profit chart away.
enum : int { kApplyRunNoProfitChart = 350, kApplyRunOwn = 351 };

class STRATLAB_API CSystem : public CFormulaChart, public CSystemBase {
 public:
  // The kind follows the chart mode: 153 on a simulation chart, else 152.
  explicit CSystem(CStock* pStock = nullptr);
  CSystem(const _FORMULA_BASICINFO& formula, CStock* pStock);
  // A stored object keeps the kind it was stored with.
  CSystem(int nObjectKind, const _FORMULA_BASICINFO& formula, CStock* pStock = nullptr);
  // The profit chart, the mark rectangles and the letter font go; the strategy state is
  // cleared (accounts wiped) and the host's block freed.
  ~CSystem() override;

  // ---- Chart mode, kind and names ----
  // The frame's chart type while the canvas has a drawable view, else the series' record's;
  // asked afresh every time. 1 is the simulation chart.
  int GetChartMode();
  // 152: the formula name; 153 on a simulation chart: the name with its input values
  // ("S(10.5,3)"); 153 anywhere else, or without inputs block, empty.
  CString GetName() override;
  // String 60368.
  static CString GetColumnTitle();
  // The names of execute modes 0, 1 and 2 (string 61079, split at '|').
  static CString GetExecuteModeName(int nMode);
  int GetEditTag() override { return kDrawObjectEditTag; }
  // The decimals of the series' price notation.
  int GetPriceFormat() override;
  // The first signal mark's colour; 0 without a kind block.
  COLORREF GetColor() override;
  // Gives the colour to the first signal mark (in kind order, no more than the result has
  // entries) whose colour differs; 1 when one changed.
  int SetColor(COLORREF clr, CCanvas* pCanvas) override;
  // The accounts of the trade settings; with mode 1 only while trading automatically.
  CPtrArray* GetAccountList(int nMode);
  // 0 user formula, 3 market formula, other values built-in signals.
  int GetFormulaSourceKind() const { return m_SysTradeInfo.RunState[1]; }
  void SetFormulaSourceKind(int nKind) { m_SysTradeInfo.RunState[1] = nKind; }

  // ---- The engine's questions during a run ----
  void* GetSystemBaseObject() override { return static_cast<CSystemBase*>(this); }
  CObject* GetStockObject() override;
  CWnd* GetMainWnd() override;
  // Asked by the engine during a run, compiles the formula on first use; a failed compile
  // throws and the engine stays attached until the next full run compiles afresh. Other
  // readers get the engine as it is (null before the first run).
  CExecuteLang* GetExecuteLang() override;
  int GetInputMode() override;
  void SetMakeSimulationFile() override;
  void SetExecuteLang(CExecuteLang* pExecuteLang, _FORMULA_BASICINFO* pFormula) override;
  void BaseBeforeGetResult() override;
  void BaseAfterGetResult() override;
  void BaseAfterGetResultUpdate() override;

  // ---- Runs ----
  // The full run with a fresh compile; 0 for a market formula without its block or when no
  // result came. Errors throw CTivException.
  int ModifyCheckFormula() override;
  // The full run; a failure is shown when asked. 0 when it failed.
  int NotifyStockDynamicListChange(int bShowErrors) override;
  // An update run of kind 1 (last bar changed) or 2 (bar appended) merged into the result;
  // a full run without a result. A failure keeps the previous result: the first of a series
  // of failures is shown, the next are logged and counted until an update works.
  int UpdateStockDynamicList(int nKind, int nFirst, int nSecond) override;
  int GetUpdateFailureCount() const { return m_nUpdateFailures; }
  // The formula's file changed: reloads it and runs in full. Errors throw.
  void ModifyChartInfo(const char* lpszPath) override;
  void SetDefaultInfo() override {}
  // The full run, then the move to the pane (the main chart's without one). Errors clear the
  // result and throw.
  int LoadFormula(CSubCanvas* pPane, _FORMULA_BASICINFO* pFormula) override;
  // The formula copied in, run and moved; an error clears the result, is shown and answers 0.
  int ReapplyFormula(CSubCanvas* pPane, _FORMULA_BASICINFO* pFormula) override;
  // As ReapplyFormula, running only with bRun 1.
  int ApplyFormulaEx(CSubCanvas* pPane, _FORMULA_BASICINFO* pFormula, int bRun);
  // An optimiser's or simulation's result put on the chart as kind 153: the engine given (run
  // already) or a new one, the record's trade settings, the result, the pane and the profit
  // chart. Errors clear the result and throw. 1 on success.
  int ApplySimulationFormula(CSubCanvas* pPane, _FORMULA_BASICINFO* pFormula, CExecuteLang* pEngine,
                             const SIMULATION_RECORD* pRecord, int nRunCode);

  // ---- The result ----
  CPtrArray* GetResultList() const { return m_pResultList; }
  // 1 with the position after bar i (the first element of the result), 0 without one.
  int GetPositionAt(int nIndex, int* pPosition) const;
  // The names of the signals the strategy is composed of.
  CStringArray& GetSignalNames() { return m_SignalNames; }

  // ---- Settings commands ----
  // The formula property command by source kind; 1 when the sheet ended with OK and any
  // needed re-run worked.
  int EditProperty(CCanvas* pCanvas) override;
  // The trade settings command; 1 after OK (and a working re-run), 0 on Cancel.
  int ShowTradeSettings();
  // The profit chart's settings; 1 after OK.
  int ShowProfitChartSettings();
  STRATEGY_TRADE_SETTINGS* GetWorkTradeSettings() { return &m_WorkSettings; }
  const CString& GetAppliedSeriesName() const { return m_strSeriesName; }
  const int32_t* GetAppliedDataRange() const { return m_AppliedRange; }
  const LONGLONG* GetSimulationPeriod() const { return m_SimulationPeriod; }

  // ---- Profit chart ----
  CFormulaChart* GetProfitChart() const { return m_pProfitChart; }
  void SetProfitChart(CFormulaChart* pChart) { m_pProfitChart = pChart; }
  CObList* GetProfitChartToolList() override { return m_pProfitChart ? m_pProfitChart->GetToolList() : nullptr; }
  // The formula object's range, then the profit chart's.
  void CalcRange() override;
  // A simulation with a profit chart answers with the profit chart's stack and pop.
  CPtrList* GetScaleStack() override;
  int PopScale() override;
  // Forwarded to the profit chart; nothing without one.
  void AppendDataTip(int nIndex, LONGLONG llStamp, CString* pText) override;
  // Makes the profit chart (in the pane, else the main chart's) or removes it.
  // Shows or removes the profit chart. A new one goes into the pane, else into a new pane at
  // the top when bNewPane is set (the canvas lays its panes out again), else into the main
  // chart's pane.
  void ShowProfitChart(int bShow, CSubCanvas* pPane = nullptr, int bNewPane = 0);

  // ---- Chart form ----
  // The formula object's part, then the trade settings (account numbers and quantities, no
  // other account text), the working settings, the hide flag, the profit chart and the
  // host's part. Loading checks what was stored against the current user, host, accounts
  // and order kinds and lowers the execute mode where they no longer allow it. Errors are
  // raised as CTivException; a short record raises the archive cause end of file.
  void Serialize(CArchive& ar) override;

  // ---- Signal display ----
  // The marks over the bars; kind 152 without a result draws nothing, a hidden strategy
  // clears its trade signals instead.
  void Draw(CDC* pDC) override;
  // A handle at the centre of every mark of the last paint.
  void DrawTracker(CDC* pDC) override;
  // Within 3 pixels of a mark of the last paint; else the profit chart's test.
  CDrawObject* HitTestSeries(int x, int y, int nPosition, int nExtra) override;
  // Appends a rectangle to a paint's block (a movable global block of four 32-bit values a
  // rectangle); a repeat of the last one is not added. 0 when the block cannot grow.
  static int AppendSignalRect(HGLOBAL* pBlock, int nLeft, int nTop, int nRight, int nBottom, int* pCount);
  // The rectangles of the stored blocks; their number.
  int GetMarkRects(std::vector<CRect>* pRects) const;

  // A simulation's flag that keeps it out of the pane caption.
  int m_bNoCaption = 0;
  void GetCaptionText(LONGLONG llStamp, int nPosition, CString* pText) override;
  // The letter font of forced-exit marks.
  CFont* GetLetterFont() { return &m_LetterFont; }

 protected:
  // The modal runs of the dialogs (tests answer them).
  virtual INT_PTR RunMarketHelpDialog(CWnd* pParent);
  virtual INT_PTR RunSignalHelpDialog(CWnd* pParent);
  virtual INT_PTR RunProfitChartSettingDialog(CProfitChartSettingDlg& dialog);

 private:
  void Construct();
  void StoreSystemBlock(CArchive& ar);
  void LoadSystemBlock(CArchive& ar);
  // The strategy engine's full run into the result; 1 with a result.
  int RunFull();
  // The own full run of an applied result (run codes 350 and 351).
  void RunOwnFull();
  void AppliedResultStep();
  void SetResult(CPtrArray* pResult);
  // Runs step(); a failure clears the result and leaves as a CTivException.
  template <class Step>
  auto ClearResultOnFailure(Step step) -> decltype(step());
  void ShowRunError(CTivException* e);
  // Loads the optimiser's stored values into the formula on a simulation chart.
  void TakeOptimizeValues();
  void FreeMarkRects();
  void PaintMarks(CDC* pDC, HGLOBAL* pBlock, int* pCount);
  // One mark of a core at the bar's x; its rectangle and the side it went to. 0 when the
  // kind is not drawn.
  int DrawSignalMark(CDC* pDC, const SIGNAL_CORE& core, const DATA_OBJECT& bar, int x, int bFilled, CRect* pRect,
                     char* pSide);
  // A label box centred on x at the mark's edge, on the side.
  CRect DrawSignalLabel(CDC* pDC, const char* lpszText, int x, int nEdge, char chSide);

  CStringArray m_SignalNames;
  CFormulaChart* m_pProfitChart = nullptr;
  CFont m_LetterFont;
  CPtrArray m_MarkRects;  // HGLOBAL blocks of packed rectangles, one per paint
  std::vector<int> m_MarkCounts;  // the rectangles of each block
  int m_bInverseY = 0;
  RECT m_LastMarkAbove{};
  RECT m_LastMarkBelow{};
  STRATEGY_TRADE_SETTINGS m_WorkSettings{};
  CString m_strSeriesName;
  int32_t m_AppliedRange[5] = {};
  LONGLONG m_SimulationPeriod[2] = {};
  int m_nUpdateFailures = 0;
  int m_nRunDepth = 0;  // inside the engine's run
};
