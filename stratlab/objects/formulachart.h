#pragma once
// The formula objects applied on a canvas, until the chart formula objects replace them: a
// chart object of one kind (151 indicator, 152 strategy, 153 strategy simulation, 154 profit
// chart, 155 ShowMe, 156 PaintBar) carrying its formula, and the strategy object CSystem,
// which adds the engine's strategy part. They stand in their pane like any series, draw only
// their caption entry (so that a click on it selects them) and answer what the canvas and
// the chart-wide formula operations ask of them: kind, name, kind name, display option,
// formula and the state of its file.
#include <vector>

#include "stratlab/series/chartobject.h"
#include "stratengine/bases.h"
#include "stratengine/strategy.h"
#include "stratlab/shell/module.h"

enum : int { FORMULA_OBJECT_INDICATOR = 151, FORMULA_OBJECT_STRATEGY = 152, FORMULA_OBJECT_SIMULATION = 153,
             FORMULA_OBJECT_PROFITCHART = 154, FORMULA_OBJECT_SHOWME = 155, FORMULA_OBJECT_PAINTBAR = 156 };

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
  // The smallest and largest plotted value: 0, the stand-in has no plots.
  int GetPlotMinMax(double* pLow, double* pHigh);

  // Whether the formula's body is there, or could be read back from its file.
  virtual BOOL HasFormulaBody();
  // The state of the formula's file for a loaded chart (0 nothing, 1 changed, 2 deleted,
  // 3 unreadable).
  virtual int GetChartInfoState() { return CheckFormulaChartInfoState(); }
  // Takes the file's present form again; a failure throws the engine's CTivException.
  virtual void Reapply() { ReloadChartInfo(m_SelectFormula.path); }

  // ---- The drawing tools the formula draws ----
  // How many trend lines and texts the formula's drawing functions make (from its
  // information when loaded); the canvas removes the object with its tools of that kind.
  int GetTrendLineCount() const { return m_nTrendLineCount; }
  int GetTextCount() const { return m_nTextCount; }
  void SetDrawnToolCounts(int nTrendLines, int nTexts) {
    m_nTrendLineCount = nTrendLines;
    m_nTextCount = nTexts;
  }
  // The tools the object made (CToolObject, owned).
  CObList* GetToolList() override { return &m_ToolList; }
  // The tools of the object's profit chart (a strategy simulation's); null without one.
  virtual CObList* GetProfitChartToolList() { return nullptr; }

 private:
  char m_chDisplayOption = '0';
  COLORREF m_crCaption = 0x000000;
  int m_nTrendLineCount = 0;
  int m_nTextCount = 0;
  CObList m_ToolList;
};

// A strategy (152) or a strategy simulation (153) with its trade settings (the engine's
// SYSTRADE_INFO of CSystemBase) and its market position per bar.
class STRATLAB_API CSystem : public CFormulaChart, public CSystemBase {
 public:
  CSystem(int nObjectKind, const _FORMULA_BASICINFO& formula, CStock* pStock = nullptr);
  // Frees the account list of its trade settings (passwords wiped) and the host's block.
  ~CSystem() override;
  // Strategies keep the engine they were given and compile nothing here.
  int LoadFormula(CSubCanvas* pPane, _FORMULA_BASICINFO* pFormula) override;
  void* GetSystemBaseObject() override { return static_cast<CSystemBase*>(this); }
  CObject* GetStockObject() override;
  CWnd* GetMainWnd() override;
  // The compiled formula: the object owns the engine from now on.
  void SetExecuteLang(CExecuteLang* pExecuteLang, _FORMULA_BASICINFO* pFormula) override;
  CExecuteLang* GetExecuteLang() override { return m_pExecuteLang; }
  // The names of the signals the strategy is composed of.
  CStringArray& GetSignalNames() { return m_SignalNames; }
  // The market position at each bar by data index: positive long, negative short, 0 flat.
  // The list may be shorter than the bars.
  std::vector<int>& GetPositionList() { return m_Positions; }
  // 1 with the position of bar i, 0 when the list has no record for it.
  int GetPositionAt(int nIndex, int* pPosition) const;
  // A simulation's flag that keeps it out of the pane caption.
  int m_bNoCaption = 0;
  void GetCaptionText(LONGLONG llStamp, int nPosition, CString* pText) override;
  // The profit chart shown for the simulation (owned by it), or null.
  CFormulaChart* GetProfitChart() const { return m_pProfitChart; }
  void SetProfitChart(CFormulaChart* pChart) { m_pProfitChart = pChart; }
  CObList* GetProfitChartToolList() override { return m_pProfitChart ? m_pProfitChart->GetToolList() : nullptr; }

 private:
  CStringArray m_SignalNames;
  std::vector<int> m_Positions;
  CFormulaChart* m_pProfitChart = nullptr;
};
