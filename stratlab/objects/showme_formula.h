#pragma once
// What the ShowMe, the bar-pattern ShowMe and the PaintBar share: their formula block (plot
// properties, inputs, scale setting), loading and reapplying over the price chart, the
// property sheet, the caption and tool-tip texts, and their archive block. Each object hands
// its own formula record, engine and result list to these operations.
#include "stratlab/objects/indicatorbase.h"

class CArchive;
class CCanvas;
class CExecuteLang;
class CSubCanvas;
struct FormulaHeader;
struct SHOWME;

namespace showme_formula {

// The object, its record, engine and results, which these operations change.
struct ObjectRefs {
  CIndicatorBase& object;
  _FORMULA_BASICINFO& record;
  CExecuteLang*& engine;
  CPtrArray*& results;
};

// The ShowMe block of a ShowMe or PaintBar record; null for another kind or without one.
SHOWME* Block(const _FORMULA_BASICINFO& formula);
CPtrArray* PlotProperties(const _FORMULA_BASICINFO& formula);
FormulaScale* Scale(const _FORMULA_BASICINFO& formula);
FormulaHeader* Header(const _FORMULA_BASICINFO& formula);

// Takes the formula (a deep copy; the given block is freed), compiles and runs it, places
// the object in the pane (a new pane without one) and merges it with the series' main price
// chart in scale mode 3; the block keeps merged flag 1 and mode 3. Errors throw CTivException
// with the object left without results.
int Load(const ObjectRefs& parts, CSubCanvas* pPane, _FORMULA_BASICINFO* pFormula);
// A changed record: copied, run, placed and merged as loading does; an error is shown and
// answers 0.
int Reapply(const ObjectRefs& parts, CSubCanvas* pPane, _FORMULA_BASICINFO* pFormula);
// The formula property sheet: 1 when the change was applied and the formula ran again.
int Edit(const ObjectRefs& parts, CCanvas* pCanvas);
// The formula object's block, then the ints 1 and 1 (read and not used on load).
void Serialize(CIndicatorBase& object, CArchive& ar);

// The caption items: symbol (in the price pane), name, inputs, the bar's date and time,
// then each plot's value in its colour.
void Caption(CIndicatorBase& object, const CPtrArray* pInputs, LONGLONG llStamp, int nPosition, CString* pText);
// "\n\n", the label string and "\n", the display name and "\n", then each plot's name and
// value text on lines of their own; the bar index is mapped through the main chart first.
void DataTip(CIndicatorBase& object, UINT nLabel, int nIndex, LONGLONG llStamp, CString* pText);

}  // namespace showme_formula
