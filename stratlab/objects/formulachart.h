#pragma once
// The formula objects applied on a canvas: CFormulaChart, the base of every chart object of
// one kind (151 indicator, 152 strategy, 153 strategy simulation, 154 profit chart, 155
// ShowMe, 156 PaintBar) that carries a formula (the strategy object CSystem is in system.h). The base keeps the tools drawn on the object as its children
// (moved, hit-tested, drawn, stored and deleted with it), scans its plot results for the y
// range, finds bars by date-time key, names its formula files by kind and folder, and
// stores its formula block in the series' archive. Until the plot classes land, objects
// draw only their caption entry and answer the canvas's questions: kind, name, kind name,
// display option, formula and the state of its file.
#include <climits>
#include <unordered_map>
#include <vector>

#include "stratlab/series/chartobject.h"
#include "formulacore/engine.h"
#include "stratengine/bases.h"
#include "stratengine/strategy.h"
#include "stratlab/shell/module.h"

enum : int { FORMULA_OBJECT_INDICATOR = 151, FORMULA_OBJECT_STRATEGY = 152, FORMULA_OBJECT_SIMULATION = 153,
             FORMULA_OBJECT_PROFITCHART = 154, FORMULA_OBJECT_SHOWME = 155, FORMULA_OBJECT_PAINTBAR = 156 };

class CTextTool;
class CToolObject;
class CTrendLine;

class STRATLAB_API CFormulaChart : public CChartObject, public CFormulaBase {
 public:
  // The formula's identity is copied (name, kind, path); its kind block is not.
  CFormulaChart(int nObjectKind, const _FORMULA_BASICINFO& formula, CStock* pStock = nullptr);
  ~CFormulaChart() override;

  CString GetName() const { return m_SelectFormula.name; }
  // The kind of the formula file the object runs (the formula manager's kinds).
  int GetFormulaFileKind() const { return m_SelectFormula.kind; }
  CString GetName() override { return m_SelectFormula.name; }
  // The kind's display name from the resource library (60366, 60368, 62650, 62651); empty
  // for another kind.
  CString GetKindName() const;
  static CString GetKindName(int nObjectKind);
  void* GetFormulaBaseObject() override { return static_cast<CFormulaBase*>(this); }
  // The place of formula objects among a pane's objects: after price charts (100), before
  // drawing tools (500).
  static constexpr int kOrderWeight = 150;
  int GetOrderWeight() const { return kOrderWeight; }
  // The display option the object was inserted with ('0' the default).
  char GetDisplayOption() const { return m_chDisplayOption; }
  void SetDisplayOption(char chOption) { m_chDisplayOption = chOption; }
  // The formula the object runs: takes the record whole, kind block included (the object
  // owns it from now on).
  void TakeFormula(_FORMULA_BASICINFO& formula);
  // Takes the formula's name, kind and path only.
  void SetFormulaIdentity(const _FORMULA_BASICINFO& formula);
  // Applies the formula to the object in the pane: takes the record whole and compiles its
  // data (strategies keep their engine); a compile error throws the engine's CTivException.
  // 1 when the object can be shown.
  virtual int LoadFormula(CSubCanvas* pPane, _FORMULA_BASICINFO* pFormula);
  // Applies a changed formula record; here only moves the object to the pane (1 with one).
  virtual int ReapplyFormula(CSubCanvas* pPane, _FORMULA_BASICINFO* pFormula);
  // The largest positive displacement of the object's plots (0 here); unless bNoMargin the
  // canvas keeps that many empty bars at the right.
  virtual int GetMaxDisplacement(int) { return 0; }
  // Reads the formula's file again and compiles it; a failure throws the engine's
  // CTivException and leaves the object as it was. 0 for an object without a formula body.
  int ModifyCheckFormula() override;
  // The object after a change of its series' bars: 0 when its formula cannot be compiled.
  int NotifyStockDynamicListChange(int nMode) override;
  // Compiles the formula's data once (the object keeps the engine); a compile error throws
  // the engine's CTivException. Nothing without data.
  void CompileFormula(HWND hOwner);
  // The plot position the formula's data give (3: over the price chart); 0 without data.
  static int GetPlotPosition(const _FORMULA_BASICINFO& formula);

  // ---- Pane caption ----
  // One entry: the name in the caption colour on the canvas background.
  void GetCaptionText(LONGLONG llStamp, int nPosition, CString* pText) override;
  COLORREF GetColor() override { return m_crCaption; }
  int SetColor(COLORREF clr, CCanvas* pCanvas) override;
  // The smallest and largest plotted value: 0, the formula base plots nothing itself (the plot
  // objects' ranges are CIndicatorBase's).
  int GetPlotMinMax(double* pLow, double* pHigh);

  // Whether the formula's body is there, or could be read back from its file.
  virtual BOOL HasFormulaBody();
  // The state of the formula's file for a loaded chart (0 nothing, 1 changed, 2 deleted,
  // 3 unreadable).
  virtual int GetChartInfoState() { return CheckFormulaChartInfoState(); }
  // Takes the file's present form again; a failure throws the engine's CTivException.
  virtual void Reapply() { ReloadChartInfo(m_SelectFormula.path); }

  // ---- Children ----
  // The tools drawn on the object (CToolObject, owned).
  CObList* GetToolList() override { return &m_ToolList; }
  // The tools of the object's profit chart (a strategy simulation's); null without one.
  virtual CObList* GetProfitChartToolList() { return nullptr; }

  // ---- The tools made from the engine's drawing output ----
  // After a full run: the tools made before go, then every text and trend line of the
  // output becomes a tool in the series' tool list on the main chart's pane, owned by the
  // main chart and marked as this object's, with the built-in style and the run's bar count.
  // Nothing more without output or a main chart.
  void BuildFormulaTools(DrawingObject* pOutput);
  // The same with the engine's output (nothing without an engine).
  void BuildFormulaTools();
  // After an update run: a record with a tool hands it the bar count and, when marked
  // changed, itself again (the mark cleared); a record without one gets a new tool. Tools
  // whose record left the output go; null output clears them all.
  void UpdateFormulaTools(DrawingObject* pOutput);
  void UpdateFormulaTools();
  // Before a full run: the formula's tools go; with an engine the account text and the
  // records of the series' tools no formula made (trend lines and texts) go to it.
  void PrepareEngineDrawing(const CString& strAccount);
  // The records of the series' trend lines and texts no formula made, kept by the object
  // for the engine (the records are the tools'); null arrays when there are none.
  DrawingObject* CollectEngineDrawingInput();
  // Every tool made from the drawing output leaves the series' list and is deleted (the
  // canvas's selection cleared first when it is one).
  void ClearFormulaTools();
  // Removes and deletes one of those tools: 1 when it was one.
  int DetachFormulaTool(CToolObject* pTool);
  int GetFormulaTrendLineCount() const { return static_cast<int>(m_FormulaTrendLines.size()); }
  int GetFormulaTextCount() const { return static_cast<int>(m_FormulaTexts.size()); }

  // ---- Plot ranges and bars ----
  // One plot's share of a range scan over the points [nFirst, nLast] (a negative first from
  // point 0, a negative last to the last point, both cut to the last point), each value moved
  // by fShift percent; missing values never count. Lowers *pMin and raises *pMax, keeping the
  // index of each new extreme (ties keep the earlier one). 1 when a value counted; without
  // points both become 0 and the answer is 0.
  int ScanPlotRange(int nFirst, int nLast, double* pMin, double* pMax, const CArrayEx<PLOT_RESULT>* pPoints,
                    float fShift);
  // The y range over every drawn plot of the results (null: the object's own); -100..100
  // when nothing usable is there. 1 when minimum and maximum had to be exchanged.
  int CalcPlotRange(int nFirst, int nLast, double* pMin, double* pMax, CPtrArray* pResults = nullptr);
  int GetLowValueIndex() const { return m_nLowIndex; }
  int GetHighValueIndex() const { return m_nHighIndex; }
  // The plot properties (FormulaPlotProperty, one per result); none here.
  virtual CPtrArray* GetPlotProperties() { return nullptr; }
  // Told the value of a range whose plots are flat; nothing here.
  virtual void SetFlatValue(double) {}
  // The index of a bar by date-time key: indicators, ShowMe and PaintBar search their first
  // result (a miss answers the last probed index), others the series' bars (-1 on a miss).
  int FindIndexOfDateTime(LONGLONG llStamp) override;

  // ---- The chart object's slots ----
  // Moves the object, then every child, to the pane.
  void SetSubCanvas(CSubCanvas* pSubCanvas) override;
  // The children first (each one's own hit test), then nothing of the object itself.
  CDrawObject* HitTestSeries(int x, int y, int nPosition, int nExtra) override;
  CXPoint* GetXPoint() override;
  // The fills between plots, drawn before the price chart; nothing here.
  virtual void DrawFillsXor(CDC*) {}
  // Every child that is not hidden; a simulation's profit chart draws its own after them.
  void DrawToolObjects(CDC* pDC) override;
  // The y range taken from the main price chart: its merged range inside its merge group,
  // else by its scale mode (0 data, 1/4/5 scale, 2 view).
  void CalcRange() override;
  COLORREF GetBackColor() override;
  // Makes a tool of the kind as a child in the object's pane and starts placing it at (x, y)
  // with the main chart's anchors; null when the series cannot make the kind or placing
  // fails (the tool is gone again). A CTivException on the way deletes the tool.
  CDrawObject* CreateToolObject(CSubCanvas* pSubCanvas, int nKind, int x, int y) override;
  // Removes the child and deletes it: 1 when it was one.
  int RemoveToolObject(CDrawObject* pTool) override;
  // Forwarded to the series' main price chart (0, 2^64 and 0 without one).
  int GetRangeBetween(LONGLONG llFirst, LONGLONG llLast, double* pLow, double* pHigh, int nFlag) override;
  double GetPrice(int nIndex, LONGLONG llStamp, int nField) override;
  int PushScale(int nDepth, double dSpacing, int bAutoFit, int nScaleMode, double dViewLow, double dViewHigh,
                double dNewLow, double dNewHigh) override;
  // Hands the key range, with the series' view keys, to every child.
  void ShiftAnchors(LONGLONG llFirst, LONGLONG llLast) override;
  // The series' y axis is logarithmic.
  int IsLogScale() override;
  CPtrList* GetScaleStack() override { return &m_ScaleStack; }
  // 1 when a merge group of the object's pane holds the series' main price chart.
  int IsInMainMergeGroup();
  // Moves the other object's children here (this pane, this owner); the other list is
  // emptied whatever happens. A failure to add one is shown and ends the move.
  void TakeChildrenFrom(CFormulaChart* pOther);
  // The size of a strategy signal mark by size class (doubled when printing); the point moves
  // 2 pixels down for 'U', else up.
  static CSize GetSignalMarkSize(CDC* pDC, char chDirection, CPoint* pPoint, int nSizeClass);

  // ---- Children and the archive ----
  // Appends a tool to the children with the canvas's next object number of its kind.
  void AddChildObject(CDrawObject* pTool);
  // The formula block (version 1.5; 1.4 and older have no test-mode byte), the children
  // when the canvas saves drawing tools, then the chart object's block. A child of a kind
  // the series cannot make fails the load; archive and file errors become CTivException.
  void Serialize(CArchive& ar) override;
  int GetArchiveMajor() const { return m_nArchiveMajor; }
  int GetArchiveMinor() const { return m_nArchiveMinor; }
  // Whether a loaded path is moved to the kind's formula folder.
  virtual int UsesFormulaFolder() { return 1; }

  // ---- Formula files ----
  // Rewrites the path to the formula kind's folder under the current directory with the
  // path's file name.
  static void GetFormulaFolder(int nFormulaKind, CString* pPath);
  // Names the object's formula from a series archive: kind and extension by object kind, no
  // kind block. With the folder flag the name is the formula name and the file lies in its
  // kind's folder; without it the text is the path and its file title the name.
  void SetFormulaFile(const char* lpszName, int nObjectKind, int bWithFolder);

 protected:
  // After a full run the extreme indices start again (INT_MAX and 0).
  void ResetExtremeIndices() {
    m_nLowIndex = INT_MAX;
    m_nHighIndex = 0;
  }

 private:
  void StoreFormulaBlock(CArchive& ar);
  // Deletes a child through the series.
  void DeleteChild(CDrawObject* pTool);
  void LoadFormulaBlock(CArchive& ar);
  // A tool of the kind for the main chart's pane, listed by the series and marked as this
  // object's; null without a main chart.
  CToolObject* NewFormulaTool(int nKind);
  // The bar count of the main chart's bars.
  int GetRunBarCount();
  void DeleteFormulaTool(CToolObject* pTool);

  char m_chDisplayOption = '0';
  COLORREF m_crCaption = 0x000000;
  CObList m_ToolList;
  // The engine's records (not owned) and the tools they made (in the series' list).
  std::unordered_map<const TrendLine*, CTrendLine*> m_FormulaTrendLines;
  std::unordered_map<const Text*, CTextTool*> m_FormulaTexts;
  // What the engine is handed: the user's drawings' records, and the account.
  CPtrArray m_EngineTexts;
  CPtrArray m_EngineTrendLines;
  DrawingObject m_EngineDrawing{};
  AccountInfo m_AccountInfo{};
  CPtrList m_ScaleStack;  // records of nine ints, owned
  int m_nArchiveMajor = 0;
  int m_nArchiveMinor = 0;
  int m_nLowIndex = INT_MAX;
  int m_nHighIndex = 0;
};
