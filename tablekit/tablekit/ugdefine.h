#pragma once
// Shared definitions of the grid library: the export macro, result codes, section codes,
// property bits of cells and the messages the grid exchanges with its owner.
#include "basekit/window_messages.h"
#include "platform/afxwin.h"

#ifndef TABLEKIT_API
#define TABLEKIT_API PLATFORM_EXPORT
#endif

class CUGCtrl;
class CUGCell;
class CUGCellType;
class CUGCellFormat;
class CUGDataSource;
class CUGMem;
class CUGGridInfo;
class CUGMultiSelect;
class CUGGrid;
class CUGTopHdg;
class CUGSideHdg;
class CUGCnrBtn;
class CUGVScroll;
class CUGHScroll;
class CUGTab;
class CUGHint;
class CUGEdit;
class CUGMaskedEdit;
class CUGPrint;
class CUGDropTarget;
class CFindReplaceDialog;
struct UGMemRITag;
struct UGMemCITag;

// Results of grid operations.
#define UG_SUCCESS 0
#define UG_ERROR 1
#define UG_NA -1

// Section codes.
#define UG_GRID 1
#define UG_TOPHEADING 2
#define UG_SIDEHEADING 3
#define UG_CORNERBUTTON 4
#define UG_HSCROLL 5
#define UG_VSCROLL 6
#define UG_TAB 7

// Cell property bits.
#define UGCELL_TEXT_SET 0x00000001
#define UGCELL_MASK_SET 0x00000002
#define UGCELL_LABEL_SET 0x00000004
#define UGCELL_DATATYPE_SET 0x00000008
#define UGCELL_PARAM_SET 0x00000010
#define UGCELL_CELLTYPE_SET 0x00000020
#define UGCELL_CELLTYPEEX_SET 0x00000040
#define UGCELL_TEXTCOLOR_SET 0x00000080
#define UGCELL_BACKCOLOR_SET 0x00000100
#define UGCELL_HTEXTCOLOR_SET 0x00000200
#define UGCELL_HBACKCOLOR_SET 0x00000400
#define UGCELL_BORDERSTYLE_SET 0x00000800
#define UGCELL_BORDER_SET 0x00001000
#define UGCELL_FONT_SET 0x00002000
#define UGCELL_BITMAP_SET 0x00004000
#define UGCELL_ALIGNMENT_SET 0x00008000
#define UGCELL_EXTRAMEMORY_SET 0x00010000
#define UGCELL_JOIN_SET 0x00020000
#define UGCELL_FORMAT_SET 0x00200000
#define UGCELL_STYLE_SET 0x00800000
#define UGCELL_READONLY_SET 0x01000000
#define UGCELL_NUMBERDEC_SET 0x02000000
#define UGCELL_FRAMEFILL_SET 0x04000000
#define UGCELL_PERCENTBAR_SET 0x08000000

// Data types of a cell.
#define UGCELLDATA_STRING 1
#define UGCELLDATA_NUMBER 2
#define UGCELLDATA_BOOL 3
#define UGCELLDATA_TIME 4
#define UGCELLDATA_CURRENCY 5

// Alignment bits.
#define UG_ALIGNLEFT 1
#define UG_ALIGNRIGHT 2
#define UG_ALIGNCENTER 4
#define UG_ALIGNTOP 8
#define UG_ALIGNBOTTOM 16
#define UG_ALIGNVCENTER 32

// Border style bits.
#define UG_BDR_LTHIN 0x0001
#define UG_BDR_TTHIN 0x0002
#define UG_BDR_RTHIN 0x0004
#define UG_BDR_BTHIN 0x0008
#define UG_BDR_LMEDIUM 0x0010
#define UG_BDR_TMEDIUM 0x0020
#define UG_BDR_RMEDIUM 0x0040
#define UG_BDR_BMEDIUM 0x0080
#define UG_BDR_LTHICK 0x0100
#define UG_BDR_TTHICK 0x0200
#define UG_BDR_RTHICK 0x0400
#define UG_BDR_BTHICK 0x0800
#define UG_BDR_RECESSED 0x1000
#define UG_BDR_RAISED 0x2000

// Extended style bits the base cell type reads.
#define UGCT_NORMALMULTILINE 2
#define UGCT_NORMALELLIPSIS 4
#define UGCT_NORMALLABELTEXT 8

// Movement codes.
#define UG_LINEUP 0
#define UG_LINEDOWN 1
#define UG_PAGEUP 2
#define UG_PAGEDOWN 3
#define UG_TOP 4
#define UG_BOTTOM 5

// Selection list modes.
#define UG_MULTISELECT_OFF 0
#define UG_MULTISELECT_CELL 1
#define UG_MULTISELECT_ROW 2
#define UG_MULTISELECT_FIRSTWINS 0x10

// Find flags of the data sources.
#define UG_FIND_PARTIAL 1
#define UG_FIND_CASEINSENSITIVE 2
#define UG_FIND_UP 4
#define UG_FIND_ALLCOLUMNS 8

// Sort flags.
#define UG_SORT_ASCENDING 1
#define UG_SORT_DESCENDING 2

// WM_UG_CELLTYPE_NOTIFY to the control: wParam a cell-type ID, lParam a value for its OnNotify.

// Child window ids.
#define UG_GRID_ID 1
#define UG_TOPHDG_ID 2
#define UG_SIDEHDG_ID 3
#define UG_CNRBTN_ID 4
#define UG_TAB_ID 5
#define UG_VSCROLL_ID 6
#define UG_HSCROLL_ID 7
#define UG_EDIT_ID 123
#define UG_MASKEDIT_ID 124

// Above this many rows the heights are uniform and no per-row array is kept.
#define UG_MAX_PERROW_HEIGHTS 64000L

// The 16-byte identifier record of a cell type.
struct UGID {
  uint32_t Data1;
  uint16_t Data2;
  uint16_t Data3;
  uint8_t Data4[8];
};
static_assert(sizeof(UGID) == 16);
