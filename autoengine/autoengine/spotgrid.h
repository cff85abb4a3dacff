#pragma once
// ISpotGrid: a pop-up grid window of the host, which a strategy's Grid object fills. The host
// makes it on ISpotCoreManager::CreateGridWnd (SPOT_GRID_REQ) and keeps it; the engine never
// frees it. Cells are (column, row) from 0 for the first data column and row; a cell outside the
// grid is skipped. Every operation does nothing (the getters answer 0) while the window has no
// grid control. The 13 slots are in their binding order.
#include "autoengine/spotrecords.h"
#include "platform/afxcoll.h"
#include "platform/wintypes.h"

// SetAlign's flags, any combination.
enum SpotGridAlign {
  SPOT_GRID_ALIGN_LEFT = 0x001,
  SPOT_GRID_ALIGN_CENTER = 0x002,
  SPOT_GRID_ALIGN_RIGHT = 0x004,
  SPOT_GRID_ALIGN_TOP = 0x100,
  SPOT_GRID_ALIGN_VCENTER = 0x200,
  SPOT_GRID_ALIGN_BOTTOM = 0x400,
};

class ISpotGrid {
 public:
  // 0: the strings from (col, row) along the row (horizontal non-zero) or down the column;
  // each written cell is vertically centred when it was not.
  virtual void SetValue(int nCol, int nRow, CStringArray* pValues, int bHorizontal) = 0;
  // 1: appends the texts of count cells from (col, row); nothing when the start lies outside.
  virtual void GetValue(int nCol, int nRow, CStringArray* pValues, int nCount, int bHorizontal) = 0;
  virtual void SetColWidth(int nCol, int nWidth) = 0;             // 2: in pixels
  virtual void SetColorText(int nCol, int nRow, COLORREF clr) = 0;  // 3
  // 4: the back colour and the highlighted back colour alike.
  virtual void SetColorBack(int nCol, int nRow, COLORREF clr) = 0;
  // 5: the cell's alignment becomes the translation of the flags (SpotGridAlignment).
  virtual void SetAlign(int nCol, int nRow, int nAlign) = 0;
  virtual void SetCols(int nCount) = 0;  // 6
  virtual int GetCols() = 0;             // 7
  virtual void SetRows(int nCount) = 0;  // 8
  virtual int GetRows() = 0;             // 9
  // 10: count rows more, all rows styled again.
  virtual void AddRows(int nCount) = 0;
  // 11: count rows before row (a row outside the grid inserts nothing).
  virtual void InsertRows(int nRow, int nCount) = 0;
  // 12: the listed rows, deleted one at a time in the array's order (callers list them in
  // descending order without repeats); rows outside the grid are skipped.
  virtual void DeleteRows(CDWordArray* pRows) = 0;

 protected:
  ~ISpotGrid() = default;
};

// The grid library's alignment bits for SetAlign's flags.
inline short SpotGridAlignment(int nAlign) {
  short align = 0;
  if (nAlign & SPOT_GRID_ALIGN_LEFT) align |= 1;
  if (nAlign & SPOT_GRID_ALIGN_CENTER) align |= 4;
  if (nAlign & SPOT_GRID_ALIGN_RIGHT) align |= 2;
  if (nAlign & SPOT_GRID_ALIGN_TOP) align |= 8;
  if (nAlign & SPOT_GRID_ALIGN_VCENTER) align |= 32;
  if (nAlign & SPOT_GRID_ALIGN_BOTTOM) align |= 16;
  return align;
}
