#pragma once
// The main toolbar, bar 1005: one hosted window with the screen combo, the search button,
// the work-group list, the put-current-screen button, the user's screen buttons and
// folders of Toolbar.ini, and at the right the overflow button, the collapse toggle, six
// optional function buttons and six group tabs.
//
// Layout block: sixteen ints, as section "MainTB_Setting" of SetMainTB.ini keeps them:
//   0 version, 1 two rows (non-zero), 2 count of optional buttons (6), 3-8 button id at
//   order positions 0-5, 9-14 shown flags of those positions, 15 spare.
#include <vector>

#include "terminal.h"
#include "toolkitpro_frame.h"
#include "bars/toolbar/toolbar_buttons.h"

struct MAINMENU;
class CScreenComboWnd;
class CScreenSearchDlg;
class CScreenColorGridWnd;
class CWorkGroupCombo;
class CTBOleDragDropTarget;

inline constexpr int kLayoutBlockInts = 16;
inline constexpr int kOptionalButtons = 6;
inline constexpr int kGroupTabs = 6;
inline constexpr UINT kToolbarWndID = 2000;
inline constexpr UINT kScreenComboID = 6541;
inline constexpr UINT kWorkGroupHostID = 6542;
inline constexpr UINT kWorkGroupComboID = 3006;
inline constexpr UINT kSearchButtonCmd = 32979;
inline constexpr UINT kPutCurrentCmd = 33105;
inline constexpr UINT kOverflowCmd = 7100;
inline constexpr UINT kCollapseCmd = 32989;
inline constexpr UINT kGroupTabFirstCmd = 4000;
inline constexpr UINT kScreenButtonID = 6000;
inline constexpr UINT kOverflowFirstCmd = 8001;
inline constexpr UINT kOverflowLastCmd = 9001;
inline constexpr UINT kColorPopupCmd = 7200;

// The toolbars' background bitmaps by theme and column: 0 the main toolbar in one row,
// 1 in two rows, 2 the screen-list toolbar. The ids are the command-bar theme's.
class TERMINAL_API CChangeMainImage {
 public:
  static UINT GetImageID(int nColumn, int nTheme);
  static int GetImageHeight(int nColumn);
  // The id for the theme of TIV_AFX_DATA.
  static UINT GetCurrentImageID(int nColumn);
};

// Where the layout puts everything, in client coordinates.
struct MAIN_TB_LAYOUT {
  int nLeft = 225;      // L
  int nX0 = 0;          // left edge of the overflow button
  int nLastRight = 0;   // right edge of the last shown screen button
  CRect rcCombo, rcSearch, rcWorkGroup, rcSep1, rcPutCurrent;
  CRect rcOverflow, rcSep2, rcToggle, rcSep3;
  BOOL bSep2Shown = FALSE, bToggleShown = FALSE, bSep3Shown = FALSE, bOverflowShown = FALSE;
  UINT nToggleStrip = 703;
  CRect rcOptional[kOptionalButtons];  // by button id
  BOOL bOptionalShown[kOptionalButtons] = {};
  CRect rcTabs[kGroupTabs];
  BOOL bTabsShown = FALSE;
  std::vector<CRect> rcButtons;
  std::vector<BOOL> bButtonShown;
};

// The layout of a client area cx x cy with nButtons screen buttons.
TERMINAL_API void CalcMainToolbarLayout(const int* pBlock, BOOL bCollapsed, int cx, int cy, int nButtons,
                                        MAIN_TB_LAYOUT* pOut);
// The default block: one row, order 0-5, all shown.
TERMINAL_API void DefaultLayoutBlock(int* pBlock);

class TERMINAL_API CWorkGroupComboWnd : public CWnd {
 public:
  CWorkGroupComboWnd();
  ~CWorkGroupComboWnd() override;
  BOOL Create(CWnd* pParent, int left, int top, int right, int bottom, UINT nID);
  CWorkGroupCombo* GetCombo() const { return m_pCombo; }

 protected:
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg LRESULT OnRedraw(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()
  CWorkGroupCombo* m_pCombo = nullptr;
};

class TERMINAL_API CMainToolbarWnd : public CMainToolbarWndBase {
 public:
  CMainToolbarWnd();
  ~CMainToolbarWnd() override;

  BOOL Create(CWnd* pParent, const CRect& rect);

  // Takes a block (null keeps its own), the row mode and the skin.
  void SetLayoutInfo(const int* pBlock);
  const int* GetLayoutInfo() const { return m_block; }
  int GetRowMode() const { return m_nRows; }
  // Rebuilds the screen buttons from the current list of Toolbar.ini and lays out.
  void BuildButtons();
  void Layout();
  void ToggleCollapsed();
  BOOL IsCollapsed() const { return m_bCollapsed; }
  void ApplySkin();

  // Puts the entry's screen at the front of the current list.
  void AddMenuToToolbar(MAINMENU* pMenu);
  // Group tabs: press (as command 4000 + n), select, refresh.
  void PressGroupTab(int n);
  void SelectGroupTab(int n);
  void UpdateGroupTab(int n);
  int GetSelectedTab() const;

  // The overflow menu's items: text and command, in order.
  void GetOverflowItems(CStringArray& texts, CUIntArray& commands) const;
  void OnOverflowPick(UINT nID);
  // The windows' titles joined with "\n", stopping before 1023 characters are passed.
  static CString TabTipOf(CPtrArray& screens);

  // Reordering by a drag: the answer of the drop (TRUE also when it changes nothing).
  BOOL OnTBDrop(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) override;
  DROPEFFECT OnTBDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
  // The drop of a button identified by strID (a menu entry's screen, else a folder number)
  // at a client point; the answer as OnTBDrop's.
  BOOL DropButtonAt(const CString& strID, BOOL bButton, CPoint point);
  BOOL IsInDropArea(CPoint point) const;

  int GetButtonCount() const { return (int)m_buttons.GetSize(); }
  CMainToolBarCustomButton* GetButton(int i) const { return m_buttons[i]; }
  const MAIN_TB_LAYOUT& GetLayout() const { return m_layout; }
  CScreenComboWnd* GetScreenCombo() const { return m_pCombo; }
  CWorkGroupComboWnd* GetWorkGroupHost() const { return m_pWorkGroup; }
  CXTRollOverMainButton* GetOptionalButton(int nID) { return &m_optional[nID]; }
  CXTRollOverMainButton* GetGroupTab(int n) { return &m_tabs[n]; }
  CXTRollOverMainButton* GetOverflowButton() { return &m_btnOverflow; }
  CXTRollOverMainButton* GetToggleButton() { return &m_btnToggle; }
  CToolTipCtrl& GetToolTip() { return m_tips; }
  CString GetTabTip(int n) const { return m_tabTips[n]; }
  BOOL IsDroppedOutside() const { return m_bDroppedOutside; }
  CScreenSearchDlg* GetSearchDialog() const { return m_pSearchDlg; }
  CScreenColorGridWnd* GetColorPopup() const { return m_pColorPopup; }

 protected:
  CMainToolBarCustomButton* NewButton(const CRect& rc, LPCSTR lpszCaption, BOOL bFolder, int nFolder);
  void DestroyButtons();
  // The shown screen the 8001 + j walk names, as its line; empty for none.
  CString OverflowLine(int j) const;
  void OpenSearchDialog();
  void ToggleColorPopup();

  int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnPaint();
  afx_msg void OnSearch();
  afx_msg void OnPutCurrent();
  afx_msg void OnOptional(UINT nID);
  afx_msg void OnCollapse();
  afx_msg void OnOverflow();
  afx_msg void OnOverflowItem(UINT nID);
  afx_msg void OnGroupTab(UINT nID);
  afx_msg LRESULT OnRename(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnDelete(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnPopupClosed(WPARAM, LPARAM);
  afx_msg LRESULT OnSkinChanged(WPARAM, LPARAM);
  afx_msg LRESULT OnDragOutside(WPARAM wParam, LPARAM);
  afx_msg LRESULT OnDragDone(WPARAM wParam, LPARAM lParam);
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  DECLARE_MESSAGE_MAP()

  int m_block[kLayoutBlockInts];
  int m_nRows = 1;
  int m_nButtonHeight = 20;
  BOOL m_bCollapsed = TRUE;
  BOOL m_bDroppedOutside = FALSE;
  MAIN_TB_LAYOUT m_layout;
  CScreenComboWnd* m_pCombo = nullptr;
  CXTRollOverMainButton m_btnSearch, m_btnPutCurrent, m_btnOverflow, m_btnToggle;
  CXTRollOverMainButton m_optional[kOptionalButtons];
  CXTRollOverMainButton m_tabs[kGroupTabs];
  CString m_tabTips[kGroupTabs];
  CStatic m_sep1, m_sep2, m_sep3;
  CWorkGroupComboWnd* m_pWorkGroup = nullptr;
  CArray<CMainToolBarCustomButton*, CMainToolBarCustomButton*> m_buttons;
  CToolTipCtrl m_tips;
  CBitmap m_bmpBack;
  CSize m_sizeBack;
  CScreenSearchDlg* m_pSearchDlg = nullptr;
  CScreenColorGridWnd* m_pColorPopup = nullptr;
  CTBOleDragDropTarget* m_pDropTarget = nullptr;
};

class TERMINAL_API CMainToolbar : public CXTPToolBar {
  DECLARE_DYNCREATE(CMainToolbar)
 public:
  CMainToolbar();
  ~CMainToolbar() override;

  CMainToolbarWnd* GetToolbarWnd() const;
  void CreateToolbarWnd(CWnd* pFrame, int left, int top, int right, int bottom);
  void MoveToolbarWnd(int left, int top, int right, int bottom);
  void NotifySkinChanged();
  void SetWorkGroupName(const char* lpszName);
  void AddScreenListByMain(CString strScreenNumber);
  void CancelMode();
  void AddMenuToToolbar(MAINMENU* pMenu);
  void SelectGroupTab(int nGroup);
  int GetSelectedGroupTab() const { return m_nSelectedGroup; }
  void UpdateGroupTab(int nGroup);
  void SetFocusToWnd();
  void SetLayoutInfo(const int* pBlock);
  void ApplyLayoutInfo(const int* pBlock);
  BOOL SetVisible(BOOL bVisible) override;
  void Copy(CXTPCommandBar* pCommandBar, BOOL bRecursive = FALSE) override;

  void SetReady(BOOL bReady) { m_bReady = bReady; }
  BOOL IsReady() const { return m_bReady; }
  int GetBarHeight() const { return m_nBarHeight; }
  int GetRowMode() const { return m_nRows; }
  const int* GetLayoutInfo() const { return m_block; }

 protected:
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

  BOOL m_bReady = FALSE;
  int m_nSelectedGroup = 0;
  int m_nBarHeight = 30;
  int m_nRows = 1;
  int m_block[kLayoutBlockInts];
  CMainToolbarWnd* m_pWnd = nullptr;
};
