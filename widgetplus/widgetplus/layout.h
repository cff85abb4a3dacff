#pragma once
// Windows that hold and arrange other windows: the tab controls of screens and the page
// tab, the form window made of a dialog template, the two-pane splitter window that
// remembers its bar position, the splitter with hideable rows and columns, the group box
// that carries its controls, the colour tool bar that hosts controls and the pop-up frame.
#include "platform/afxbars.h"
#include "platform/afxcmn.h"
#include "platform/afxframe.h"
#include "platform/afxprop.h"
#include "platform/afxsplitter.h"
#include "platform/afxwin.h"
#include "toolkitex/xtsplitter.h"
#include "widgetbase/tabbase.h"
#include "widgetplus/common.h"

// ---- Tab controls -----------------------------------------------------------------------

// The tab control of order screens, coloured after the order section (0 red, 1 blue,
// 2 and 3 green).
class WIDGETPLUS_API CTabCtrlOrder : public CTabBaseCtrl {
  DECLARE_DYNAMIC(CTabCtrlOrder)
 public:
  CTabCtrlOrder();
  ~CTabCtrlOrder() override;

  void SetOutAreaColor(COLORREF clr);
  void SetTabBkColor(COLORREF clr);
  COLORREF GetOutAreaColor() const { return m_clrOutArea; }
  COLORREF GetTabBkColor() const { return m_clrTabBk; }
  // Sections above 3 are ignored.
  void SetJumunSection(UINT nSection, bool bApply);
  UINT GetJumunSection() const { return m_nSection; }

  COLORREF GetSelectColorBkGnd() override;
  COLORREF* GetSelectColorGradient(int& nCount) override;
  CPen* GetSelectPenBorder() override;
  CPen* GetBodyBoxPenBorder() override;
  COLORREF GetBodyBoxColorBkGnd() override;

 protected:
  DECLARE_MESSAGE_MAP()
  CPen m_penBorder;
  UINT m_nSection;
  COLORREF m_clrOutArea;
  COLORREF m_clrTabBk;
  COLORREF m_clrGradient[3];
};

// The flat multi-colour tab control of screens.
class WIDGETPLUS_API CXTFlatManyColorTab : public CTabBaseCtrl {
  DECLARE_DYNAMIC(CXTFlatManyColorTab)
 public:
  CXTFlatManyColorTab();
  ~CXTFlatManyColorTab() override;
  void SetTopTabHeightGap(int nGap) { CTabBaseCtrl::SetTopTabHeightGap(nGap); }
  void SetBoxDrawMode(int nMode) { CTabBaseCtrl::SetBoxDrawMode(nMode); }

 protected:
  DECLARE_MESSAGE_MAP()
};

// A property sheet that tells its parent (1563) when the user changes the tab.
class WIDGETPLUS_API CTabNotifySheet : public CPropertySheet {
  DECLARE_DYNAMIC(CTabNotifySheet)
 public:
  CTabNotifySheet();
  ~CTabNotifySheet() override;
  PROPSHEETHEADER& Header() { return m_psh; }
  CPtrArray& Pages() { return m_pages; }
  void SetModalResult(int nResult) { m_nModalResult = nResult; }

 protected:
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void BuildPropPageArray() override;
};

// A tab control on a dialog template that is replaced, when the dialog subclasses it, by
// a child property sheet at the same place holding the pages added beforehand.
class WIDGETPLUS_API CXTPageTabCtrl : public CTabCtrl {
  DECLARE_DYNAMIC(CXTPageTabCtrl)
 public:
  CXTPageTabCtrl();
  ~CXTPageTabCtrl() override;

  BOOL Create(CWnd* pParentWnd, DWORD dwStyle = (DWORD)-1, DWORD dwExStyle = 0);
  void AddPage(CPropertyPage* pPage);
  void RemovePage(CPropertyPage* pPage);
  void RemovePage(int nPage);
  CTabNotifySheet* GetPropertySheet() { return &m_sheet; }
  int GetActiveIndex() const;
  int GetPageIndex(CPropertyPage* pPage);
  int GetPageCount() const;
  CPropertyPage* GetPage(int nPage) const;
  CPropertyPage* GetActivePage() const;
  BOOL SetActivePage(int nPage);
  BOOL SetActivePage(CPropertyPage* pPage);
  void SetTitle(LPCSTR lpszText, UINT nStyle = 0);
  CTabCtrl* GetTabControl() const;
  void SetFinishText(LPCSTR lpszText);
  void SetWizardButtons(DWORD dwFlags);
  void SetWizardMode();
  BOOL PressButton(int nButton);
  BOOL ModifyTabStyle(DWORD dwRemove, DWORD dwAdd);
  void EndDialog(int nEndID);

 protected:
  void PreSubclassWindow() override;
  DECLARE_MESSAGE_MAP()
  bool SheetMade() const { return m_sheet.m_hWnd != nullptr; }
  mutable CTabNotifySheet m_sheet;
};

// ---- Form window ------------------------------------------------------------------------

// A child window made of a dialog template, like a form view without a document.
class WIDGETPLUS_API CFormWnd : public CWnd {
  DECLARE_DYNAMIC(CFormWnd)
 public:
  explicit CFormWnd(LPCSTR lpszTemplateName);
  explicit CFormWnd(UINT nIDTemplate);
  ~CFormWnd() override;

  BOOL PreTranslateMessage(MSG* pMsg) override;
  virtual BOOL SetOccDialogInfo(void* pOccDialogInfo);
  virtual void OnInitialUpdate();
  virtual BOOL Create(const RECT& rect, CWnd* pParentWnd, UINT nID);

  void SetDialogColor() { m_bDialogColor = TRUE; }
  BOOL SaveFocusControl();
  HWND GetFocusControl() const { return m_hWndFocus; }

 protected:
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg LRESULT OnSkinChanged(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnInitialUpdateMsg(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  LPCSTR m_lpszTemplateName;
  CCreateContext* m_pCreateContext;
  HWND m_hWndFocus;
  BOOL m_bDialogColor;
  void* m_pOccDialogInfo;
};

// ---- Two-pane splitter window -----------------------------------------------------------

// A light splitter of two existing windows, side by side (vertical) or one above the
// other (horizontal); the bar is dragged with an inverted band and its position is kept
// in the application's profile under the control identifier.
class WIDGETPLUS_API CSplitterStaticWnd : public CWnd {
 public:
  CSplitterStaticWnd();
  ~CSplitterStaticWnd() override;

  static BOOL ResisterClass();
  BOOL Create(DWORD dwStyle, CWnd* pParentWnd, CWnd* pFirst, CWnd* pSecond, UINT nID, const RECT& rect,
              UINT nFirstMin, UINT nSecondMin);
  void InitVertSplitter(CWnd* pOwner, CWnd* pLeft, CWnd* pRight, UINT nMinLeft, UINT nMinRight);
  void InitHorizSplitter(CWnd* pOwner, CWnd* pTop, CWnd* pBottom, UINT nMinTop, UINT nMinBottom);

  UINT GetSplitterStyle() const;
  int GetSplitterPos() const;
  void SetSplitterPos(int nPos);
  void MakeVertSplitter();
  void MakeHorizSplitter();

  void HideLeftPane();
  void HideRightPane();
  void HideTopPane();
  void HideBottomPane();
  void ShowLeftPane();
  void ShowRightPane();
  void ShowTopPane();
  void ShowBottomPane();
  BOOL IsHiddenLeftPane() const { return m_bLeftHidden; }
  BOOL IsHiddenRightPane() const { return m_bRightHidden; }
  BOOL IsHiddenTopPane() const { return m_bTopHidden; }
  BOOL IsHiddenBottomPane() const { return m_bBottomHidden; }
  BOOL IsDragging() const { return m_bVertDragging || m_bHorizDragging; }

  void SetGabWidth(int nGap) { m_nGap = nGap; }
  void SetDesignArea(int nArea);
  COLORREF GetColor() const { return m_clr; }
  virtual LRESULT OnBroadCastChangeColor(WPARAM wParam, LPARAM lParam);

  void MoveVertPanes(CPoint pt);
  void MoveHorizPanes(CPoint pt);
  void SetVertConstraint(CPoint& pt);
  void SetHorizConstraint(CPoint& pt);
  static CPoint MakePtVert(CPoint pt) { return CPoint(pt.x, 0); }
  static CPoint MakePtHoriz(CPoint pt) { return CPoint(0, pt.y); }
  void CancelVertDrag();
  void CancelHorizDrag();

  CRect GetLeftRect() const { return m_rcLeft; }
  CRect GetRightRect() const { return m_rcRight; }
  CRect GetTopRect() const { return m_rcTop; }
  CRect GetBottomRect() const { return m_rcBottom; }
  CRect GetVertBarRect() const { return m_rcVertBar; }
  CRect GetHorizBarRect() const { return m_rcHorizBar; }

  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  void DrawVertBar();
  void DrawHorizBar();
  virtual void OnDrawVertBar(CDC* pDC, CRect rect);
  virtual void OnDrawHorizBar(CDC* pDC, CRect rect);
  void FillWith(CWnd* pShown, CWnd* pHidden);
  CString SectionName(LPCSTR lpszBase) const;

  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnDestroy();
  afx_msg void OnPaint();
  afx_msg LRESULT OnSkinChanged(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  CWnd* m_pOwner = nullptr;
  CWnd* m_pLeft = nullptr;
  CWnd* m_pRight = nullptr;
  CWnd* m_pTop = nullptr;
  CWnd* m_pBottom = nullptr;
  UINT m_nMinLeft = 0, m_nMinRight = 0, m_nMinTop = 0, m_nMinBottom = 0;
  int m_nGap = 2;
  UINT m_nID = 0;
  int m_nLeftWidth = 0;
  int m_nBottomHeight = 0;
  CRect m_rcLeft, m_rcRight, m_rcTop, m_rcBottom;
  CRect m_rcVertBar, m_rcVertDrag;
  CRect m_rcHorizBar, m_rcHorizDrag;
  BOOL m_bHoriz = 0, m_bVert = 0;
  BOOL m_bVertArmed = 0, m_bVertDragging = 0, m_bRightHidden = 0;
  BOOL m_bHorizArmed = 0, m_bHorizDragging = 0, m_bBottomHidden = 0;
  BOOL m_bLeftHidden = 0, m_bTopHidden = 0;
  CPoint m_ptVertStart, m_ptVertLast, m_ptHorizStart, m_ptHorizLast;
  HWND m_hFocusVert = nullptr, m_hFocusHoriz = nullptr;
  COLORREF m_clr;
  int m_nDesignArea = 2;
};

// ---- Splitter with hideable rows and columns --------------------------------------------

// The pane window of every absolute (row, column).
class WIDGETPLUS_API C2DArray {
 public:
  C2DArray() = default;
  virtual ~C2DArray();
  void SetSize(int nRows, int nCols);
  CWnd* Get(int row, int col) const;
  void Set(int row, int col, CWnd* pWnd);
  int Rows() const { return m_nRows; }
  int Cols() const { return m_nCols; }

 private:
  CWnd** m_pCells = nullptr;
  int m_nRows = 0;
  int m_nCols = 0;
};

class CExtSplitter;

// The frame that holds a splitter of pane windows and keeps its active pane window.
class WIDGETPLUS_API CSplitterFrameWnd : public CFrameWnd {
 public:
  void SetSplitter(CExtSplitter* pSplitter) { m_pSplitter = pSplitter; }
  CWnd* GetActiveWnd() const { return m_pActiveWnd; }
  void SetActiveWnd(CWnd* pWnd, BOOL bNotify = TRUE);
  void InitActiveWnd();
  void RefreshSplitter();

 protected:
  DECLARE_MESSAGE_MAP()
  CExtSplitter* m_pSplitter = nullptr;
  CWnd* m_pActiveWnd = nullptr;
};

// A plain pane window of the splitter, made by run-time class like a view.
class WIDGETPLUS_API CExtSplitterBaseWnd : public CWnd {
  DECLARE_DYNCREATE(CExtSplitterBaseWnd)
 public:
  CExtSplitterBaseWnd();
  ~CExtSplitterBaseWnd() override;
  virtual void OnActivateWnd(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactiveWnd);
  void SetColRowInfo(int nCol, int nRow) {
    m_nCol = nCol;
    m_nRow = nRow;
  }
  void GetColRowInfo(int& nCol, int& nRow) const {
    nCol = m_nCol;
    nRow = m_nRow;
  }
  bool IsActive() const { return m_bActive; }

 protected:
  CSplitterFrameWnd* Frame() const;
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  DECLARE_MESSAGE_MAP()

  int m_nRow = 0;
  int m_nCol = 0;
  bool m_bActive = false;
};

// A static splitter whose rows and columns can be hidden and shown again without
// destroying their panes, with a flat look, a drag lock and a limit on the bars that move.
class WIDGETPLUS_API CExtSplitter : public CSplitterWnd {
  DECLARE_DYNAMIC(CExtSplitter)
 public:
  CExtSplitter();
  ~CExtSplitter() override;

  // nSplitKind: 0 both bars, 1 only the bars between columns, 2 only those between rows.
  BOOL CreateStatic(CWnd* pParentWnd, int nRows, int nCols, long nSplitKind,
                    DWORD dwStyle = WS_CHILD | WS_VISIBLE, UINT nID = AFX_IDW_PANE_FIRST);
  virtual BOOL CreateView(bool bWindowPanes, int row, int col, CRuntimeClass* pViewClass, SIZE sizeInit,
                          CCreateContext* pContext);

  // Absolute indexes; out-of-range ones are ignored, and the last visible row or column
  // is never hidden.
  void HideColumn(int nCol);
  void HideRow(int nRow);
  void ShowColumn(int nCol);
  void ShowRow(int nRow);
  void GetShowColRow(int& nCols, int& nRows) const;
  CWnd* GetRenumeratePane(int row, int col) const;
  BOOL IsPaneVisible(int row, int col) const;
  const CArray<int, int>& VisibleCols() const { return m_visibleCols; }
  const CArray<int, int>& HiddenCols() const { return m_hiddenCols; }
  const CArray<int, int>& VisibleRows() const { return m_visibleRows; }
  const CArray<int, int>& HiddenRows() const { return m_hiddenRows; }

  void EnableFlatLook(BOOL bFlat);
  void LockSplitter(BOOL bLock) { m_bLocked = bLock != FALSE; }
  BOOL IsLocked() const { return m_bLocked; }
  void RefreshSplitterBars();

  CWnd* GetActivePane(int* pRow = nullptr, int* pCol = nullptr) override;
  void SetActivePane(int row, int col, CWnd* pWnd = nullptr) override;
  CWnd* GetActiveWndPane(int* pRow = nullptr, int* pCol = nullptr);
  int HitTest(CPoint pt) const override;
  void OnDrawSplitter(CDC* pDC, ESplitType nType, const CRect& rect) override;
  void OnInvertTracker(const CRect& rect) override;

  static int AbsToRelPosition(const CArray<int, int>& list, int nAbs);
  static int RelToAbsPosition(const CArray<int, int>& visible, const CArray<int, int>& hidden, int nPos);

 protected:
  DECLARE_MESSAGE_MAP()
  void RenumeratePanes();
  CWnd* ActivePaneFrom(CWnd* pActive, int* pRow, int* pCol);
  void HideOne(bool bCol, int nAbs);
  void ShowOne(bool bCol, int nAbs);

  bool m_bLocked = false;
  bool m_bFlatLook = true;
  bool m_bWindowPanes = false;
  int m_nSplitKind = 0;
  CArray<int, int> m_visibleCols;
  CArray<int, int> m_hiddenCols;
  CArray<int, int> m_visibleRows;
  CArray<int, int> m_hiddenRows;
  C2DArray m_panes;
  CRowColInfo* m_pSavedColInfo = nullptr;
  CRowColInfo* m_pSavedRowInfo = nullptr;
};

// A splitter of 4-pixel bars with a 3-D outer border and no background erase, whose tracked
// bars follow the mouse within the point a subclass allows (LimitTrackPoint).
class WIDGETPLUS_API CBarSplitterWnd : public CXTSplitterWnd {
  DECLARE_DYNAMIC(CBarSplitterWnd)
 public:
  CBarSplitterWnd();
  ~CBarSplitterWnd() override;
  void OnDrawSplitter(CDC* pDC, ESplitType nType, const CRect& rect) override;
  // Where a tracked bar goes for a mouse point: the point less the grip offset, held within
  // the subclass's limits.
  virtual CPoint LimitTrackPoint(CPoint pt) const = 0;

 protected:
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnMouseMove(UINT nFlags, CPoint pt);
  DECLARE_MESSAGE_MAP()
};

// ---- Group control ----------------------------------------------------------------------

// A group box that carries the controls lying inside it along when it is moved, enabled,
// disabled, shown or hidden.
class WIDGETPLUS_API CGroupControl : public CButton {
 public:
  CGroupControl();
  ~CGroupControl() override;
  BOOL Create(LPCSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  void SetAllowOverlap(BOOL bAllow) { m_bAllowOverlap = bAllow; }
  BOOL GetAllowOverlap() const { return m_bAllowOverlap; }
  void SetUseTabOrder(BOOL bUse) { m_bUseTabOrder = bUse; }
  BOOL GetUseTabOrder() const { return m_bUseTabOrder; }
  void IgnoreControls(BOOL bIgnore) { m_bIgnoreControls = bIgnore; }
  BOOL ControlsIgnored() const { return m_bIgnoreControls; }
  // 1 when the control lies in the group (bPartial set when only one corner does).
  int IsInGroup(CWnd* pCtrl, int& bPartial);
  int DoGroupControlAction(int (*pAction)(CWnd*, long), long lParam);

 protected:
  void PreSubclassWindow() override;
  afx_msg void OnEnable(BOOL bEnable);
  afx_msg void OnWindowPosChanging(WINDOWPOS* lpwndpos);
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  DECLARE_MESSAGE_MAP()

  BOOL m_bAllowOverlap = FALSE;
  BOOL m_bUseTabOrder = FALSE;
  BOOL m_bIgnoreControls = FALSE;
};

// ---- Colour tool bar --------------------------------------------------------------------

// A tool bar used as a strip of controls on the screen's background colour; it passes
// skin changes on to every control it holds.
class WIDGETPLUS_API CColorToolBar : public CToolBar {
  DECLARE_DYNAMIC(CColorToolBar)
 public:
  CColorToolBar();
  ~CColorToolBar() override;

  virtual void SetDesignArea(int nArea);
  int GetDesignArea() const { return m_nDesignArea; }
  // Turns the button of the command into a separator nWidth + 1 pixels wide and answers
  // where the caller places its control (top 2, nHeight high). An empty rectangle when the
  // bar holds no such command.
  virtual CRect InsertControl(int nWidth, int nHeight, UINT nID);
  // Stores the area and sends 1581 (wParam the area) to every descendant.
  virtual void OnSubControlChangeColor(int nArea);

 protected:
  virtual LRESULT OnBroadCastChangeColor(WPARAM wParam, LPARAM lParam);
  virtual LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
  virtual void OnPaint();
  virtual void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);

  DECLARE_MESSAGE_MAP()

  int m_nDesignArea;
};

// ---- Pop-up frame -----------------------------------------------------------------------

// Base of small top-most tool-window frames; derived classes make their content in
// OnInitFrameWnd. The object deletes itself with its window.
class WIDGETPLUS_API CPopUpFrameWnd : public CFrameWnd {
  DECLARE_DYNAMIC(CPopUpFrameWnd)
 public:
  CPopUpFrameWnd();
  ~CPopUpFrameWnd() override;

  using CFrameWnd::Create;
  // Title from string nIDTitle; with no parent the application's main window owns it.
  virtual BOOL Create(UINT nIDTitle, const RECT& rect, CWnd* pParentWnd = NULL);
  // FALSE here: a plain pop-up frame is never created.
  virtual BOOL OnInitFrameWnd();

  void SetDesignArea(int nArea);
  int GetDesignArea() const { return m_nDesignArea; }
  COLORREF GetBackColor() const { return m_clrBack; }
  CWnd* GetRefrenceWindow() const { return m_pRefWnd; }

 protected:
  void PostNcDestroy() override;
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg LRESULT OnSkinChanged(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 protected:
  CWnd* m_pRefWnd;
  COLORREF m_clrBack;
  int m_nDesignArea;
};
