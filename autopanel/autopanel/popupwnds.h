#pragma once
// The strategies' pop-up windows: the program-wide list of the chart windows
// (CTivSpotStratlabChart of the chart windows) and grid windows (CSpotGridWnd) the hosts asked
// for, the pop-up grid window with the strategy's ISpotGrid, and the small drop-down menu of
// the play grid's view buttons that shows and hides them (CChartShowHideList).
#include "autoengine/spotgrid.h"
#include "autopanel/strategyhost.h"
#include "platform/afxcoll.h"
#include "platform/afxwin.h"
#include "tablekit/commongrids.h"
#include "tablekit/editcells.h"
#include "tablekit/quotegrid.h"

#ifndef AUTOPANEL_API
#define AUTOPANEL_API PLATFORM_EXPORT
#endif

// ---- Pop-up list -------------------------------------------------------------------------------

// One window of the list; the entry owns the window object.
struct SPOT_POPUP_ENTRY {
  int nKind = 0;                  // 0 chart, 1 grid
  CWrapSpotWnd* pHost = nullptr;
  CString strName;                // the object's name: the title after "] - "
  int nId = 0;
  CWnd* pWnd = nullptr;
};

namespace autopanel {
constexpr int kPopupWidth = 500, kPopupHeight = 300;
// Registers the pop-up windows' class (the chart windows' TIV_SPOT_POPUP_CLASS); again is
// harmless.
AUTOPANEL_API void RegisterPopupClass();
// Creates the window the request asks for under parent and appends it: 1 done, 0 failed (a
// window whose set-up answers 0 is destroyed and leaves no entry).
AUTOPANEL_API int OpenPopupWnd(CWnd* pParent, POPUP_WND_REQ* pReq);
// Closes and frees every entry of the request's host; 0.
AUTOPANEL_API int ClosePopupWnds(POPUP_WND_REQ* pReq);
AUTOPANEL_API void CloseAllPopupWnds();
// Sent to every entry's living window, last to first: 1 when the list holds entries.
AUTOPANEL_API int SendToPopupWnds(UINT message, WPARAM wParam, LPARAM lParam);
// The host's entries (SPOT_POPUP_ENTRY*), newest first; kind 0 or 1 selects, any other all.
AUTOPANEL_API void GetPopupWnds(CPtrArray& arEntries, CWrapSpotWnd* pHost, int nKind);
// The show command for the host's windows of the kind, in list order; SW_SHOWNOACTIVATE first
// brings each to the top. The list's entry count.
AUTOPANEL_API int ShowPopupWnds(CWrapSpotWnd* pHost, int nKind, int nCmdShow);
// The list in creation order (read only).
AUTOPANEL_API const CPtrArray& PopupEntries();
}  // namespace autopanel

// ---- Pop-up grid window ------------------------------------------------------------------------

class AUTOPANEL_API CSpotBasicGrid : public CBasicGridCtrl {
  DECLARE_DYNAMIC(CSpotBasicGrid)
};

class AUTOPANEL_API CSpotGridWnd : public CWnd, public ISpotGrid {
  DECLARE_DYNAMIC(CSpotGridWnd)
 public:
  static constexpr int kStripHeight = 18;
  static constexpr UINT kGridId = 536;
  static constexpr int kMinWidth = 200, kMinHeight = 140;

  CSpotGridWnd();
  ~CSpotGridWnd() override;

  // The grid below the strip, its heading rows, columns and rows from the request: 1, or 0
  // when the grid control cannot be made (the window then keeps no grid).
  int BuildGrid(const SPOT_GRID_REQ* pReq);
  // The window text, or "[TivSpot Grid] " without one; changed only when it differs.
  void SetTitle(const char* pszTitle);
  CRect GetCloseRect() const;
  CSpotBasicGrid* GetGrid() const { return m_pGrid; }
  int GetCloseState() const { return m_nCloseState; }

  // ---- ISpotGrid ----
  void SetValue(int nCol, int nRow, CStringArray* pValues, int bHorizontal) override;
  void GetValue(int nCol, int nRow, CStringArray* pValues, int nCount, int bHorizontal) override;
  void SetColWidth(int nCol, int nWidth) override;
  void SetColorText(int nCol, int nRow, COLORREF clr) override;
  void SetColorBack(int nCol, int nRow, COLORREF clr) override;
  void SetAlign(int nCol, int nRow, int nAlign) override;
  void SetCols(int nCount) override;
  int GetCols() override;
  void SetRows(int nCount) override;
  int GetRows() override;
  void AddRows(int nCount) override;
  void InsertRows(int nRow, int nCount) override;
  void DeleteRows(CDWordArray* pRows) override;

 protected:
  // Makes the grid control's window; FALSE when it cannot.
  virtual BOOL CreateGridControl(CSpotBasicGrid* pGrid, const CRect& rect);
  bool Inside(int nCol, LONG nRow) const;
  void Reband();
  void DrawCloseButton(CDC* pDC);
  void RedrawCloseButton();

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnWindowPosChanged(WINDOWPOS* lpwndpos);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
  afx_msg void OnPaint();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg LRESULT OnNcHitTest(CPoint point);
  afx_msg LRESULT OnSkinChanged(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  CSpotBasicGrid* m_pGrid = nullptr;  // owned
  int m_nCloseState = 0;              // 1 pressed on the close button, -1 released on it
  bool m_bCloseHot = false;
  CUGCell m_cell;
};

// ---- Chart object menu -------------------------------------------------------------------------

class CChartShowHideList;

class AUTOPANEL_API CChartSelectMenuGrid : public CBaseGridCtrl {
  DECLARE_DYNAMIC(CChartSelectMenuGrid)
 public:
  static constexpr int kRowHeight = 22;
  // One row: with an entry its name and show and hide buttons; without one, row 0 or 1 as the
  // show-all or hide-all row.
  void SetChartInfo(void* pEntry, int nRow);
  void SetObjectMode(int nMode) { m_nObjectMode = nMode; }
  int GetObjectMode() const { return m_nObjectMode; }
  // Fits the parent's client area, columns 60 : 20 : 20.
  void SetCodeListSize();
  SPOT_POPUP_ENTRY* EntryAt(LONG nRow);
  // What a choice in a row does: column 0 (and Enter), 1 show, 2 hide.
  void Choose(int nCol, LONG nRow);

  void OnSetup() override;
  void ResetGridCell() override;
  void OnMouseMove(int col, LONG row, POINT* point, UINT flags, int processed) override;
  void OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) override;
  int OnCellTypeNotify(LONG typeId, int col, LONG row, LONG msg, LONG_PTR param) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  int DrawVirtualGridLine(int, int, LONG, CDC*) override { return 0; }
  void OnDrawFocusRect(CDC*, RECT*) override {}

  CChartShowHideList* m_pMenu = nullptr;

 protected:
  CUGButtonType m_button;
  int m_nButtonIndex = -1;
  int m_nObjectMode = 0;
};

class AUTOPANEL_API CChartShowHideList : public CWnd {
  DECLARE_DYNAMIC(CChartShowHideList)
 public:
  static constexpr UINT kGridId = 1200, kTimerId = 102;
  static constexpr int kWidth = 220;

  CChartShowHideList();
  ~CChartShowHideList() override;

  static BOOL ResisterClass();
  BOOL Create(CWnd* pParent, RECT rect, UINT nID);
  void SetMainWnd(CWnd* pWnd);
  CWnd* GetMainWnd() const { return m_pMainWnd; }
  void SetObjectMode(int nMode);
  int GetObjectMode() const { return m_nObjectMode; }
  // Fills the menu with the entries (newest first) and shows it at the screen point.
  void ShowChartListMenu(CPtrArray* pEntries, CPoint point);
  void HideList();
  void SetControlPos();
  void SetMouseEvent();
  // The menu shown last, while it is open.
  static CChartShowHideList* GetActiveMenu();

  CChartSelectMenuGrid m_menuGrid;

 protected:
  static LRESULT CALLBACK HookProc(int nCode, WPARAM wParam, LPARAM lParam);
  // A button press at a screen point: outside the menu it closes and the focus goes back.
  void OnOutsidePress(CPoint screenPoint);
  void CloseAndReturnFocus();

  afx_msg void OnDestroy();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnNcLButtonDown(UINT nHitTest, CPoint point);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  DECLARE_MESSAGE_MAP()

  CWnd* m_pMainWnd = nullptr;
  int m_nObjectMode = 0;
};
