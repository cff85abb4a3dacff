#pragma once
// The older grid library: the grid core CUGCtrl with its cells CUGCell, the common grid
// CTablekitCtrl and the password cell editor CUGPassWordEdit, as the grid library (tablekit)
// offers them, under the older library's names in a namespace of its own. The keyboard
// protection of its password editors is the older control library's launcher.
#include "tablekit/tablekit.h"

#ifndef LEGACYTABLE_API
#define LEGACYTABLE_API PLATFORM_EXPORT
#endif

namespace widgetlegacy {
class CKDefenseLancher;
}

namespace legacytable {

using ::CUGCell;
using ::CUGCtrl;
// The check box drawn without a frame of its own (cell type AddCellType returns an id for).
using ::CUGNullCheckBoxType;

// Cell alignments (combined), the thin bottom border, the check-box cell type of
// QuickSetCellType, its change notification (the new state as parameter) and the context
// menu's command that sends the grid's range to the spreadsheet.
constexpr short kAlignLeft = 1;
constexpr short kAlignRight = 2;
constexpr short kAlignCenter = 4;
constexpr short kAlignVCenter = 32;
constexpr short kBorderThinBottom = 8;
constexpr LONG kCheckBoxCellType = 2;
constexpr int kCheckBoxChanged = 53;
constexpr UINT kSendExcelCommand = 8152;

// The drop-down list cell type of QuickSetCellType: its items are the cell's label, one per
// "\n"-separated line (AddGridCtrlComboBox splits such a text into a list).
constexpr LONG kDropListCellType = 1;

// The common grid: InitialGrid, ResizeColumn, SetSelectionColor, GetParamPoint,
// AddGridCtrlComboBox, RedrawRange2, PreTranslateMessage and the shared grid font are the
// grid library's.
class LEGACYTABLE_API CTablekitCtrl : public ::CTablekitCtrl {
 public:
  explicit CTablekitCtrl(int nFlag = 0);
  ~CTablekitCtrl() override;
  // Band shading of the data rows: on or off, the rows of one band and the second band's
  // colour (the first is the grid's cell back colour).
  void SetBandShading(int nFlag, LONG nRowsPerBand, COLORREF clrBand);
};

// The password-style edit of a password column: the cell shows one '*' per character and
// the typed text stays with the editor (GetCellPassword).
class LEGACYTABLE_API CUGPassWordEdit : public ::CUGPassWordEdit {
 public:
  CUGPassWordEdit();
  ~CUGPassWordEdit() override;
  // Creates the editor as a hidden child of the grid's cell area, editing for the grid.
  BOOL CreateForGrid(CUGCtrl* pGrid, UINT nID);
};

// Hands the older control library's keyboard-protection launcher to the grids (null: plain
// mode). That launcher never finds the outside protection library, so the grids' password
// editors stay in plain mode.
LEGACYTABLE_API void SetKDefenseLauncherForGrid(widgetlegacy::CKDefenseLancher* pLauncher);
LEGACYTABLE_API widgetlegacy::CKDefenseLancher* GetKDefenseLauncherForGrid();

}  // namespace legacytable
