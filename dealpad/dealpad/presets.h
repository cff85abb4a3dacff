#pragma once
// The quantity pop-up: CNumSelectDlg shows a 4 x 3 table of preset quantities, closes
// with IDOK on a click into a cell (GetSelectedNum gives its number) and lets the user
// edit and save the presets. The presets live in Jumuncount.ini in the program folder,
// one section per table, key "r_c" for the cell of row r and column c:
//   kind 0 "count"    10 20 30 40 / 50 60 70 80 / 90 100 200 300
//   kind 1 "count_F"  1 2 3 4 / 5 6 7 8 / 9 10 20 30
//   kind 2 the caller's section, multiples 1 to 12 of the caller's step (100 below 1)
// A cell holds at most nine digits, so every preset is a positive int.
#include "basekit/window_messages.h"
#include "platform/afxwin.h"
#include "tablekit/commongrids.h"
#include "widgetplus/buttons.h"

#ifndef DEALPAD_API
#define DEALPAD_API PLATFORM_EXPORT
#endif

#define IDD_NUM_SELECT 15154
#define IDC_NUM_SELECT_GRID 4534
#define IDC_NUM_SELECT_EDIT 10595
#define IDC_NUM_SELECT_SAVE 11117

// The quantity grid and the price pop-up's grid post WM_TIV_NUMBER_PICKED to their parent:
// wParam the picked number, lParam 0.

namespace dealpad {

constexpr int kPresetRows = 3;
constexpr int kPresetCols = 4;
constexpr int kNoNumberPicked = -32768;

// The presets file, inside the program folder ('/' separators). The script controls
// that share the presets name the file through this function.
DEALPAD_API CString JumunCountIniPath();
// The section of a table kind (kind 2: the caller's).
DEALPAD_API CString PresetSection(int nKind, const CString& strCallerSection);
// The built-in text of a cell.
DEALPAD_API CString PresetDefault(int nKind, int nStep, int nRow, int nCol);
// An edited cell text the table takes: empty, or one to nine of the digits 0 to 9.
DEALPAD_API bool IsPresetText(LPCSTR lpszText);
// Where the pop-up opens for a wanted top-left corner, its size and the work area of
// the monitor under the mouse: left of the point (20 pixels further than its width) when
// it would pass the right edge, raised to end at the bottom edge when it would pass that.
DEALPAD_API CPoint PlacePresetDialog(CPoint ptWanted, CSize size, const CRect& rcWork);

}  // namespace dealpad

class DEALPAD_API CNumSelectGrid : public CTablekitCtrl {
 public:
  CNumSelectGrid();
  ~CNumSelectGrid() override;

  int m_bEdit = 0;  // 1 while the presets are edited: a click edits instead of picking

  void OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) override;
  int OnEditFinish(int col, LONG row, CWnd* edit, LPCSTR text, BOOL cancelled) override;
  virtual void OnNumberGridReserved() {}
};

class DEALPAD_API CNumSelectDlg : public CDialog {
 public:
  // The stock table (kind 0) at the point.
  CNumSelectDlg(POINT pt, CWnd* pParent = nullptr);
  // Table kind 0, 1 or 2; step and section are kind 2's.
  CNumSelectDlg(POINT pt, int nKind, int nStep, LPCSTR lpszSection, CWnd* pParent = nullptr);
  ~CNumSelectDlg() override;

  int GetSelectedNum() const { return m_nSelected; }
  void SetGridBackColor(COLORREF clr);
  CNumSelectGrid& Grid() { return m_grid; }

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void LayoutGrid();
  void LoadCells();
  void Place();
  afx_msg void OnEditButtonClick();
  afx_msg void OnCancelButtonClick();
  afx_msg void OnSaveButtonClick();
  afx_msg LRESULT OnDbClickGrid(WPARAM wParam, LPARAM lParam);
  afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
  DECLARE_MESSAGE_MAP()

  CNumSelectGrid m_grid;
  CPublicCustomButton m_btnEdit, m_btnCancel, m_btnSave;
  int m_nKind = 0;
  CString m_strSection;
  int m_nStep = 0;
  CPoint m_ptOpen;
  int m_nSelected = dealpad::kNoNumberPicked;
};
