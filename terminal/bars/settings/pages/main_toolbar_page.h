#pragma once
// The settings page of the main toolbar's layout: one or two rows of screen buttons, and
// the order and visibility of the six optional function buttons (0 password management,
// 1 screen lock, 2 screen theme, 3 screen capture, 4 screen print, 5 settings).
//
// The page edits the layout block of the setting record: sixteen ints from
// SETUP_INFO::MainTB_Version (0 version, 1 two rows, 2 count, 3-8 the button id of each
// order position, 9-14 the shown flag of each position, 15 spare).
#include "tablekit/quotegrid.h"
#include "widgetplus/layout.h"

inline constexpr UINT kSetupMainTBForm = 999;
inline constexpr UINT kSetupMainTBDoubleLine = 10217;
inline constexpr UINT kSetupMainTBMoveUp = 10145;
inline constexpr UINT kSetupMainTBMoveDown = 10146;
inline constexpr UINT kSetupMainTBHeadings = 63461;  // "名称|内容"
inline constexpr UINT kSetupMainTBButtons = 63469;   // name|description of each id
inline constexpr int kSetupMainTBRows = 6;

// The grid: a check box, the name and the description of one optional button per row;
// the button id is the parameter of the row's heading cell.
class CSetupMainTBGrid : public CBasicGridCtrl {
 public:
  CSetupMainTBGrid();
  ~CSetupMainTBGrid() override;

  void OnSetup() override;
  int DrawVirtualGridLine(int left, int top, LONG row, CDC* dc) override;

  // Row nRow shows button nId (its check box nShown).
  void FillRow(LONG nRow, int nId, int nShown);
  int GetRowId(LONG nRow);
  int GetRowShown(LONG nRow);

  int m_nRowHeight = 22;
};

class CSetupMainTB : public CFormWnd {
 public:
  CSetupMainTB();
  ~CSetupMainTB() override;

  void OnInitialUpdate() override;

  // Shows the block: the two-row box, then TotalCount rows (at most six) in order.
  void ApplyRecord(const int* pBlock);
  // Writes the page into the block: version 0, the two-row box, count 6, and the id and
  // shown flag of each of the six rows.
  void StoreSettings(int* pBlock);
  // Shows the defaults: one row, the order 5, 0, 1, 2, 3, 4, all shown.
  void ResetToDefault();

  CSetupMainTBGrid& Grid() { return m_grid; }
  afx_msg void OnMoveUp();
  afx_msg void OnMoveDown();

 protected:
  // Moves the current row to nTo (counted after the row was taken out).
  void MoveCurrentRow(int nDirection);
  void ShowRows(const int* pIds, const int* pShown, int nRows);

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSysColorChange();
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  DECLARE_MESSAGE_MAP()

  CSetupMainTBGrid m_grid;
};
