#pragma once
// The formula objects applied on a canvas, until the chart formula objects replace them: an
// object of one kind (151 indicator, 152 strategy, 153 strategy simulation, 155 ShowMe,
// 156 PaintBar) carrying its formula, and the strategy object CSystem, which adds the
// engine's strategy part. They answer what the chart-wide formula operations ask of them:
// kind, name, kind name, formula and the state of its file.
#include <vector>

#include "stratengine/bases.h"
#include "stratengine/strategy.h"
#include "stratlab/module.h"

enum : int { FORMULA_OBJECT_INDICATOR = 151, FORMULA_OBJECT_STRATEGY = 152, FORMULA_OBJECT_SIMULATION = 153,
             FORMULA_OBJECT_SHOWME = 155, FORMULA_OBJECT_PAINTBAR = 156 };

class STRATLAB_API CFormulaChart : public CBaseObject, public CFormulaBase {
 public:
  // The formula's identity is copied (name, kind, path); its kind block is not.
  CFormulaChart(int nObjectKind, const _FORMULA_BASICINFO& formula);
  ~CFormulaChart() override;

  int GetObjectKind() const { return m_nObjectKind; }
  CString GetName() const { return m_SelectFormula.name; }
  // The kind's display name from the resource library (60366, 60368, 62650, 62651); empty
  // for another kind.
  CString GetKindName() const;
  static CString GetKindName(int nObjectKind);
  void* GetFormulaBaseObject() override { return static_cast<CFormulaBase*>(this); }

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
  CObList* GetToolList() { return &m_ToolList; }
  // The tools of the object's profit chart (a strategy simulation's); null without one.
  virtual CObList* GetProfitChartToolList() { return nullptr; }

 private:
  int m_nObjectKind;
  int m_nTrendLineCount = 0;
  int m_nTextCount = 0;
  CObList m_ToolList;
};

class STRATLAB_API CSystem : public CFormulaChart, public CSystemBase {
 public:
  CSystem(int nObjectKind, const _FORMULA_BASICINFO& formula);
  ~CSystem() override;
  void* GetSystemBaseObject() override { return static_cast<CSystemBase*>(this); }
  // The names of the signals the strategy is composed of.
  CStringArray& GetSignalNames() { return m_SignalNames; }
  // The market position at each bar by data index: positive long, negative short, 0 flat.
  // The list may be shorter than the bars.
  std::vector<int>& GetPositionList() { return m_Positions; }
  // 1 with the position of bar i, 0 when the list has no record for it.
  int GetPositionAt(int nIndex, int* pPosition) const;

 private:
  CStringArray m_SignalNames;
  std::vector<int> m_Positions;
};
