#pragma once
// The chart kinds the chart-type tree offers: the parts of string 62672 in index order, each
// with the series record's chart kind and, for the bar kinds, the bar style it draws with.
// Choosing an entry re-draws the active canvas's main series in that kind; in the synthetic
// chart the last kind and code are kept in .\TivCanvas.ini [Synthetic_Section] and the chart
// is restored from them when the window opens.
#include <vector>

#include "stratlab/canvas/chart_property.h"
#include "platform/afxstr.h"
#include "stratlab/shell/module.h"

class CStratlabChart;

namespace chartkinds {

constexpr int kEntryCount = 18;
constexpr UINT kNamesString = 62672;
constexpr UINT kRefusedWithReferences = 50001;

// The entries of the tree in the chart mode: all 18, or in simulation mode (1) 0-6, 13-15.
STRATLAB_API std::vector<int> Entries(int nChartMode);
STRATLAB_API CString EntryText(int nIndex);
// Kinds 7 to 15 cannot be drawn with reference series.
STRATLAB_API BOOL RefusesReferences(int nIndex);
// Sets the record's chart kind and style by the entry; other indices change nothing. The
// bar kinds take the bar-style part of the settings file first.
STRATLAB_API void ApplyChartKind(int nIndex, CHART_PROPERTY& property);

// Re-draws the active canvas's main series in the entry's kind; nLastKind takes the index
// even when the kind is refused (message 50001 with reference series). 1 when the canvas
// got the record.
STRATLAB_API int ChooseChartKind(CStratlabChart* pChart, int nIndex, int& nLastKind);

// The last kind (default 0) and full code (default empty) of the synthetic chart.
STRATLAB_API void ReadLastChart(int& nKind, CString& strCode);
// With an active canvas: the code becomes its main code (empty without a main series) and
// both are written; without one nothing is written. 1 when written.
STRATLAB_API int WriteLastChart(CStratlabChart* pChart, int nKind, CString& strCode);
// Opens the last chart again: nothing without a code; otherwise the active canvas (or a
// default canvas with a record the host fills for the code) requests the code in the kind.
STRATLAB_API int RestoreLastChart(CStratlabChart* pChart, int nKind, const CString& strCode);

}  // namespace chartkinds
