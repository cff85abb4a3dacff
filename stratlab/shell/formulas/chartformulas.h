#pragma once
// Operations on the applied formulas of many canvases at once: over the canvases of a list of
// chart frames (one frame, or every frame of the process). They serve the formula change
// notices, the check of a loaded chart, and the removal of applied formulas.
//
// The check of a loaded chart, for the kinds 151, 152, 153, 155 and 156 in turn: each distinct
// applied formula (by path, without regard to case) is removed from every listed chart when
// the host forbids its kind (ability bits 0x1 indicators, 0x8 strategies, 0x2 ShowMe, 0x4
// PaintBar) or its body cannot be read; otherwise its file's state decides: changed asks
// 42090 (yes re-applies it on every chart, no removes it), deleted 42091 and unreadable
// 42092 tell and remove. Then the trade execution of the strategies is limited by the usage
// type, every canvas recalculates and is sent 4535. What changes a chart marks it modified.
#include "platform/afxcoll.h"
#include "platform/afxwin.h"

class CCanvas;
class CFormulaChart;
class CStratlabChart;

namespace stratlab::formulas {

constexpr UINT kMsgFormulasChecked = 4535;

// The frames of the process (the chart frame list).
CPtrArray& AllFrames();
// The canvases of the frames, in list order.
void ListCanvases(const CPtrArray& frames, CPtrArray& canvases);
// The first applied object of each distinct formula of the kind (0: any kind) on the frames.
void CollectFormulas(const CPtrArray& frames, int nKind, CPtrArray& out);
// 1 when a formula with the path is applied on a canvas of the frames.
int IsFormulaApplied(const CPtrArray& frames, LPCSTR lpszPath);
// Removes the formula from every canvas of the frames; 1 when any changed.
int RemoveEverywhere(const CPtrArray& frames, LPCSTR lpszPath);
// Re-applies the formula on every canvas of the frames; a formula that fails is shown with
// its error and removed from them. 1 when any changed.
int ReapplyEverywhere(const CPtrArray& frames, LPCSTR lpszPath);
// Asks 42090 for the changed formula and re-applies (yes) or removes (no) it everywhere.
int AskChangedFormula(const CPtrArray& frames, CFormulaChart* pFormula);
// The check of loaded charts described above.
void CheckLoadedFormulas(const CPtrArray& frames);
// Lowers the execution modes of the loaded strategies by the usage type and the host's
// stored passwords.
void LimitTradeExecution(const CPtrArray& frames);


}  // namespace stratlab::formulas
