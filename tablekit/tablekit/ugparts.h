#pragma once
// The control's smaller child windows: headings, corner button, scroll bars, sheet tabs,
// hint window, in-place edits and the print object.
#include "platform/afxstdctl.h"
#include "tablekit/ugcell.h"

// Common part of the two headings: the sheet they show and the painting of heading
// cells through their cell types.
class TABLEKIT_API CUGHeadingBase : public CWnd {
  DECLARE_DYNAMIC(CUGHeadingBase)
 public:
  CUGCtrl* m_ctrl = nullptr;
  CUGGridInfo* m_GI = nullptr;
  virtual void Update();
  virtual void Moved();
  // Rectangle of a heading cell in this window's client coordinates; 1 when not shown.
  virtual int GetCellRect(int col, LONG row, RECT* rect) = 0;
  // The heading cell under a client point; 1 (and -1/-1) when none.
  virtual int GetCellFromPoint(CPoint* point, int* col, LONG* row, RECT* rect) = 0;

 protected:
  virtual void PaintCells(CDC* dc) = 0;
  // Draws one heading cell; answers its cell type.
  CUGCellType* DrawOne(CDC* dc, int col, LONG row, RECT* rect, int selected = 0);
  // Applies the sheet's heading grid-line rule to a cell's border flags.
  void ApplyHdgGridLine(CUGCell* cell) const;
  // An XOR tracking line across the grid area (nothing when rect is empty).
  void DrawTrackLine(const RECT& rect);
  void SetTrackLine(const RECT& rect);
  // A right press (bDown 1) or release over a heading cell: the cell type hears it, then the
  // control (notify); after a press the control's menu of the section opens when pop-up
  // menus are on.
  using RightClickNotice = void (CUGCtrl::*)(int col, LONG row, int updn, RECT* rect, POINT* point, int processed);
  void RightClickCell(CPoint point, int bDown, RightClickNotice notify, int nSection);

  CUGCell m_cell;
  int m_isSizing = 0;
  int m_canSize = 0;
  int m_sizingKind = 0;
  int m_sizingIndex = 0;
  int m_sizingStartSize = 0;
  int m_sizingPress = 0;
  int m_sizingStartTotal = 0;
  RECT m_trackRect{-1, -1, -1, -1};

  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  DECLARE_MESSAGE_MAP()
};

class TABLEKIT_API CUGTopHdg : public CUGHeadingBase {
  DECLARE_DYNAMIC(CUGTopHdg)
 public:
  void Update() override;
  void Moved() override;
  int GetCellRect(int col, LONG row, RECT* rect) override;
  // The whole joined region holding the cell; col and row move to its start cell.
  int GetCellRect(int* col, LONG* row, RECT* rect);
  int GetCellFromPoint(CPoint* point, int* col, LONG* row, RECT* rect) override;
  // Start and end of the joined region holding the cell; 1 when joins are off or
  // the cell is not joined (the indices are then left alone).
  int GetJoinRange(int* col, LONG* row, int* endCol, LONG* endRow);
  // Height of a heading row (-1 next to the cells); 0 for other indices.
  int GetTHRowHeight(int row) const;
  // Arms sizing when the point is on a column border or a heading-row border.
  void CheckForUserResize(CPoint* point);

 protected:
  void PaintCells(CDC* dc) override;
  int m_pressX = -1, m_pressY = -1;
  int m_swapCol = -1, m_swapTarget = -1;
  int m_clickInProgress = 0;
  int m_lastLeftCol = -1;

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
  afx_msg void OnRButtonDown(UINT flags, CPoint point);
  afx_msg void OnRButtonUp(UINT flags, CPoint point);
  afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hit, UINT message);
  DECLARE_MESSAGE_MAP()
};

class TABLEKIT_API CUGSideHdg : public CUGHeadingBase {
  DECLARE_DYNAMIC(CUGSideHdg)
 public:
  void Moved() override;
  int GetCellRect(int col, LONG row, RECT* rect) override;
  int GetCellFromPoint(CPoint* point, int* col, LONG* row, RECT* rect) override;
  int GetSHColWidth(int col) const;
  void CheckForUserResize(CPoint* point);

 protected:
  void PaintCells(CDC* dc) override;
  int m_uniformDivisor = 1;
  LONG m_lastTopRow = -1;
  LONG m_lastCurrentRow = -1;

  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
  afx_msg void OnRButtonDown(UINT flags, CPoint point);
  afx_msg void OnRButtonUp(UINT flags, CPoint point);
  afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hit, UINT message);
  DECLARE_MESSAGE_MAP()
};

// The corner where the headings meet: shows the corner cell and sizes both headings.
class TABLEKIT_API CUGCnrBtn : public CUGHeadingBase {
  DECLARE_DYNAMIC(CUGCnrBtn)
 public:
  void Update() override;
  void Moved() override {}
  int GetCellRect(int col, LONG row, RECT* rect) override;
  int GetCellFromPoint(CPoint* point, int* col, LONG* row, RECT* rect) override;

 protected:
  void PaintCells(CDC* dc) override;
  int m_captured = 0;
  int m_sizeTop = 0;
  int m_sizeSide = 0;

  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
  afx_msg void OnRButtonDown(UINT flags, CPoint point);
  afx_msg void OnRButtonUp(UINT flags, CPoint point);
  afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hit, UINT message);
  DECLARE_MESSAGE_MAP()
};

class TABLEKIT_API CUGVScroll : public CScrollBar {
  DECLARE_DYNAMIC(CUGVScroll)
 public:
  CUGCtrl* m_ctrl = nullptr;
  CUGGridInfo* m_GI = nullptr;
  double m_multiRange = 1.0;  // position to row
  double m_multiPos = 1.0;    // row to position
  int m_lastMaxTopRow = -2;
  int m_lastScrollMode = -2;
  int m_lastNumLockRow = -2;
  LONG m_trackRowPos = 0;

  virtual void Update();
  virtual void Moved();
  virtual void VScroll(UINT code, UINT pos);
  // Brings range and position up to the grid's rows; redraw says whether a change is drawn
  // at once. True when anything changed.
  bool Sync(BOOL redraw);

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnRButtonDown(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()
};

class TABLEKIT_API CUGHScroll : public CScrollBar {
  DECLARE_DYNAMIC(CUGHScroll)
 public:
  CUGCtrl* m_ctrl = nullptr;
  CUGGridInfo* m_GI = nullptr;
  int m_lastMaxLeftCol = -1;
  int m_lastNumLockCols = -1;
  int m_trackColPos = 0;

  virtual void Update();
  virtual void Moved();
  virtual void HScroll(UINT code, UINT pos);
  // Brings range and position up to the grid's columns; redraw says whether a change is
  // drawn at once. True when anything changed.
  bool Sync(BOOL redraw);
  virtual void OnReMoveWindow(int x, int y, int cx, int cy, BOOL repaint);
  virtual BOOL IsAlwaysShowBar() { return FALSE; }
  void MoveWindow(int x, int y, int cx, int cy, BOOL repaint = TRUE) { OnReMoveWindow(x, y, cx, cy, repaint); }
  void MoveWindow(LPCRECT rect, BOOL repaint = TRUE) {
    OnReMoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
  }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnRButtonDown(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()
};

// The horizontal bar with windows of the owner's placed to its left.
class TABLEKIT_API CUGHScrollOMSBar : public CUGHScroll {
  DECLARE_DYNAMIC(CUGHScrollOMSBar)
 public:
  int AddWindow(CWnd* wnd);
  void OnReMoveWindow(int x, int y, int cx, int cy, BOOL repaint) override;
  BOOL IsAlwaysShowBar() override { return TRUE; }

 protected:
  CPtrArray m_windows;
};

// One sheet tab.
struct UGTabInfo {
  CString label;
  int width;
  LONG id;
  COLORREF textColor;
  COLORREF backColor;
  COLORREF hTextColor;
  COLORREF hBackColor;
};

class TABLEKIT_API CUGTab : public CWnd {
  DECLARE_DYNAMIC(CUGTab)
 public:
  CUGTab();
  ~CUGTab() override;

  CUGCtrl* m_ctrl = nullptr;
  CUGGridInfo* m_GI = nullptr;

  int AddTab(LPCSTR label, LONG id);
  int InsertTab(int index, LPCSTR label, LONG id);
  int DeleteTab(LONG id);
  int DeleteTabInfo();
  int SetTabLabel(LONG id, LPCSTR label);
  int GetTabLabel(LONG id, CString& label) const;
  CString GetTabLabel(int index) const;
  LONG GetTabID(int index) const;
  int GetTabIndex(LONG id) const;
  int GetTabCount() const { return static_cast<int>(m_tabs.GetSize()); }
  int SetCurrentTab(LONG id);
  int GetCurrentTab() const { return m_currentTab; }
  int SetTabBackColor(LONG id, COLORREF color);
  int SetTabTextColor(LONG id, COLORREF color);
  int SetTabHBackColor(LONG id, COLORREF color);
  int SetTabHTextColor(LONG id, COLORREF color);
  int SetTabFont(CFont* font);
  int GetTabItemWidth(LPCSTR label);
  int AdjustScrollBars();
  virtual void OnTabSizing(int width);
  virtual void Update();
  void OnLeft();
  void OnRight();
  void ShowScrollbars(bool show) {
    if (m_scroll.m_hWnd) m_scroll.ShowWindow(show ? SW_SHOW : SW_HIDE);
  }
  int GetScrollOffset() const { return m_scrollOffset; }
  // Left edge of a tab in client coordinates.
  int TabLeft(int index) const;

 protected:
  UGTabInfo* Tab(int index) const { return static_cast<UGTabInfo*>(m_tabs[index]); }
  int TabFromPoint(int x) const;

  CScrollBar m_scroll;
  CFont* m_font = nullptr;
  CPtrArray m_tabs;
  int m_scrollOffset = 0;
  int m_maxScrollOffset = 0;
  int m_currentTab = 0;
  int m_scrollWidth = 0;
  int m_resizeReserve = 150;
  int m_canSize = 0;
  int m_isSizing = 0;

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hit, UINT message);
  afx_msg void OnRButtonDown(UINT flags, CPoint point);
  afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()
};

// A one-line pop-up that shows scroll positions and cell hints.
class TABLEKIT_API CUGHint : public CWnd {
  DECLARE_DYNAMIC(CUGHint)
 public:
  CUGCtrl* m_ctrl = nullptr;

  // Placement flags.
  enum { HINT_ENDX = 2, HINT_CENTERX = 4, HINT_ENDY = 0x10, HINT_CENTERY = 0x20 };

  int Create(CWnd* owner, HBRUSH brush = nullptr);
  int SetFont(CFont* font);
  int SetPlacement(int flags) {
    m_placement = flags;
    return 0;
  }
  int SetStyle(int style) {
    m_style = style;
    return 0;
  }
  int SetTextColor(COLORREF color) {
    m_textColor = color;
    return 0;
  }
  int SetBackColor(COLORREF color) {
    m_backColor = color;
    return 0;
  }
  int SetText(LPCSTR text, int redraw);
  const CString& GetText() const { return m_text; }
  int Hide();
  int Show();
  // x, y in the owner's client coordinates.
  int MoveHintWindow(int x, int y, int width);

 protected:
  CWnd* m_owner = nullptr;
  CString m_text;
  COLORREF m_textColor = 0;
  COLORREF m_backColor = 0xE0FFFF;
  int m_placement = 1;
  int m_style = 1;
  CFont* m_font = nullptr;
  int m_lineHeight = 0;

  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  DECLARE_MESSAGE_MAP()
};

// The in-place edit: Enter accepts, Escape cancels, Tab and arrows at the ends accept and
// continue to the neighbour.
class TABLEKIT_API CUGEdit : public CEdit {
  DECLARE_DYNAMIC(CUGEdit)
 public:
  CUGCtrl* m_ctrl = nullptr;
  // Growing over the empty cells right of and below the edit while typing; answers the
  // previous setting.
  int SetAutoSize(int flag) {
    const int old = m_autoSize;
    m_autoSize = flag != 0;
    return old;
  }

 protected:
  void Grow();
  int m_autoSize = 1;
  int m_growNow = 0;
  int m_initialHeight = 0;
  int m_currentHeight = 0;

  afx_msg void OnSetFocus(CWnd* old);
  afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hit, UINT message);
  afx_msg void OnUpdate();
  afx_msg void OnKeyDown(UINT ch, UINT rep, UINT flags);
  afx_msg void OnChar(UINT ch, UINT rep, UINT flags);
  afx_msg void OnKillFocus(CWnd* next);
  afx_msg UINT OnGetDlgCode();
  void Finish(BOOL cancelled, BOOL continueEdit, int dCol, LONG dRow);
  BOOL m_finishing = FALSE;
  DECLARE_MESSAGE_MAP()
};

// The in-place edit of cells with an input mask: 0 digit, 9 digit or space, # digit,
// space, + or -, L letter, ? letter or space, A letter or digit, a letter, digit or space,
// & and C any printable character; other characters (and those after a backslash) are
// literals that the edit types by itself.
class TABLEKIT_API CUGMaskedEdit : public CUGEdit {
  DECLARE_DYNAMIC(CUGMaskedEdit)
 public:
  // An empty or null mask switches masking off.
  int SetMask(LPCSTR mask);
  // Whether a character may stand at a position of the given mask character.
  static int MaskAccepts(char maskChar, UINT ch);
  virtual int GetWindowTextLength() { return CWnd::GetWindowTextLength(); }
  virtual int GetWindowText(char* text, int max) { return CWnd::GetWindowText(text, max); }
  virtual void GetWindowText(CString& text) { CWnd::GetWindowText(text); }

 protected:
  static constexpr char kLiteral = 8;
  void Reformat();
  int m_guard = 0;
  int m_maskOn = 0;
  CString m_maskChars = "09#L?Aa&C";
  CString m_mask;
  CString m_positionMask;
  CString m_literalMask;

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  afx_msg void OnSetFocus(CWnd* old);
  afx_msg void OnKillFocus(CWnd* next);
  afx_msg void OnChar(UINT ch, UINT rep, UINT flags);
  DECLARE_MESSAGE_MAP()
};

// Lays a range of cells out on printer pages and prints one page at a time.
class TABLEKIT_API CUGPrint : public CObject {
  DECLARE_DYNAMIC(CUGPrint)
 public:
  CUGPrint();
  ~CUGPrint() override;

  CUGCtrl* m_ctrl = nullptr;
  CUGGridInfo* m_GI = nullptr;

  // The number of pages.
  int PrintInit(CDC* dc, CPrintDialog* dialog, int startCol, LONG startRow, int endCol, LONG endRow);
  int PrintPage(CDC* dc, int page);
  int PrintSetMargin(int which, int value) { return PrintSetOption(which, value); }
  int PrintSetScale(int percent);
  int PrintSetOption(int option, LONG value);
  int PrintGetOption(int option, LONG* value);
  // The cell range of a page; 1 when there is no such page.
  int GetPageRange(int page, int* startCol, LONG* startRow, int* endCol, LONG* endRow) const;

 protected:
  struct Page {
    int page;
    int startCol, endCol;
    LONG startRow, endRow;
    Page* next;
  };
  void ClearPages();
  void PrintCell(CDC* dc, RECT* rect, int col, LONG row);
  int HdgColWidth(int col) const;
  int HdgRowHeight(LONG row) const;

  Page* m_pages = nullptr;
  float m_vScale = 1.0f, m_hScale = 1.0f;
  int m_leftOffset = 0, m_topOffset = 0, m_rightLimit = 0, m_bottomLimit = 0;
  int m_printWidth = 0, m_printHeight = 0;
  int m_divisor = 7;
  int m_scaledAlready = 0;
  int m_scale = 100;
  int m_marginLeft = 25, m_marginTop = 25, m_marginRight = 25, m_marginBottom = 25;
  int m_frame = 1;
  int m_topHeading = 0;
  int m_sideHeading = 0;
  CUGCell m_cell;
};

// Pointers the program's grid classes share (bitmaps), with a parameter and a rectangle.
class TABLEKIT_API CUGPtrList : public CObject {
  DECLARE_DYNAMIC(CUGPtrList)
 public:
  CUGPtrList() = default;
  ~CUGPtrList() override;
  int AddPointer(void* pointer, unsigned long param = 0, const RECT* extra = nullptr);
  void* GetPointer(int index) const;
  unsigned long GetParam(int index) const;
  int UpdateParam(int index, unsigned long param);
  int GetPointerIndex(const void* pointer) const;
  int DeletePointer(int index);
  int EmptyList();
  int GetCount() const;
  int GetMaxCount() const { return m_maxCount; }

 protected:
  struct Entry {
    int used;
    void* pointer;
    unsigned long param;
    RECT extra;
  };
  Entry* m_entries = nullptr;
  int m_maxCount = 0;
};

// The list window of a drop-list cell, a child of the grid area.
class TABLEKIT_API CUGLstBox : public CListBox {
  DECLARE_DYNAMIC(CUGLstBox)
 public:
  CUGCtrl* m_ctrl = nullptr;
  int m_hasFocus = 0;
  int* m_col = nullptr;
  LONG* m_row = nullptr;
  int m_selected = 0;
  int m_cellTypeId = 0;

 protected:
  void Select();
  void PostNcDestroy() override;
  afx_msg void OnSetFocus(CWnd* old);
  afx_msg void OnKillFocus(CWnd* next);
  afx_msg int OnMouseActivate(CWnd* top, UINT hit, UINT message);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg void OnKeyDown(UINT ch, UINT rep, UINT flags);
  afx_msg UINT OnGetDlgCode();
  DECLARE_MESSAGE_MAP()
};
