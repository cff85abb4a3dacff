#pragma once
// The colour controls: CXTColorSelectorCtrl, a grid of colour cells with buttons that
// tracks the mouse and the keyboard and tells its listeners what was chosen;
// CXTColorPopup, the same as a pop-up under a picker; CXTColorPicker, the button that
// shows the current colour and opens the popup. The process keeps one list of custom
// colours that every popup with custom colours shows.
#include "toolkitex/xtglobals.h"

class CXTWndShadow;

// One cell of a selector: a colour, the top button or the more-colours button.
struct XT_COLOR_CELL {
  CRect rect;          // client coordinates
  UINT toolTipID;      // string resource of its tool tip (0: the text below)
  int nIndex;          // 0 is the top button
  BYTE bSelected;      // drawn as chosen
  DWORD dwStyle;       // the popup style for the top button, CPS_XT_COLORCELL, CPS_XT_MORECELL
  char szText[256];    // button text; empty for colour cells
  COLORREF clr;
};

class TOOLKITEX_API CXTColorSelectorCtrl : public CWnd {
  DECLARE_DYNAMIC(CXTColorSelectorCtrl)
 public:
  CXTColorSelectorCtrl();
  ~CXTColorSelectorCtrl() override;

  // The process-wide custom colours, oldest first.
  static CUIntArray m_arUserDefColors;
  static void ResetUserColors();

  // A selector as a child control with the standard cells for the style.
  virtual BOOL Create(const CRect& rect, CWnd* pParentWnd, DWORD dwPopup, COLORREF clrColor,
                      COLORREF clrDefault = CLR_DEFAULT, UINT nID = 0);

  // Windows told about the end of a choice (the owner first).
  void AddListener(HWND hwndListener);
  void RemoveListener(HWND hwndListener);
  int GetListenerCount() const { return static_cast<int>(m_arListeners.GetSize()); }

  COLORREF GetColor() const { return m_clrColor; }
  void SetColor(COLORREF clr);
  COLORREF GetDefaultColor() const { return m_clrDefault; }
  int GetCellCount() const { return static_cast<int>(m_arCells.GetSize()); }
  int GetCurSel() const { return m_nCurSel; }
  int GetColumns() const { return m_nCols; }
  int GetRows() const { return m_nRows; }

  virtual void SetCurSel(int nIndex);
  virtual void SelectColorCell(XT_COLOR_CELL* pCell);
  virtual XT_COLOR_CELL* GetCellFromIndex(int nIndex);
  // The end of a choice: the chosen cell's index, or -1 for none (Esc, a click
  // elsewhere, the focus lost).
  virtual void FinishSelection(int nCurSel);
  virtual void DrawColorSelector(CDC* pDC);

  // The cell under a client point, or nullptr.
  XT_COLOR_CELL* HitTest(CPoint point);

 protected:
  // The standard cells for the style (top button, palette, custom row, more button).
  void BuildStandardCells(int nTop);
  XT_COLOR_CELL* AddCell(const CRect& rect, int nIndex, DWORD dwStyle, COLORREF clr, UINT nTipID, LPCSTR lpszText);
  void RemoveAllCells();
  // A cell of the keyboard's next position in the direction (-1 left/up, +1 right/down).
  int NextIndex(int nIndex, int dx, int dy);
  virtual void DrawColorCell(CDC* pDC, XT_COLOR_CELL* pCell);
  virtual BOOL IsPopup() const { return FALSE; }
  // The colour chosen with the more-colours button; FALSE when the user cancelled.
  virtual BOOL ChooseMoreColor(COLORREF& clr);
  // Sends msg with wParam to every listener of the list that is still a window.
  void NotifyListeners(const CArray<HWND, HWND>& listeners, UINT msg, WPARAM wParam, LPARAM lParam);
  void ApplyChoice(int nIndex, BOOL bClose);

  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  // The tool-tip text of a cell: its string resource, its button text or its colour's name.
  virtual CString GetCellTipText(XT_COLOR_CELL* pCell);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg UINT OnGetDlgCode();
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 public:
  CWnd* m_pParentWnd;         // the owner (also the first listener)
  DWORD m_dwPopup;            // popup style
  COLORREF m_clrColor;        // the current colour (CLR_NONE: no fill)
  COLORREF m_clrDefault;      // the colour of the top button
  LPARAM m_lCallerParam;      // lParam of the notifications
  CArray<HWND, HWND> m_arListeners;
  CPtrArray m_arCells;        // XT_COLOR_CELL*, owned
  int m_cxCell;               // 18
  int m_cyCell;               // 18
  int m_nCols;                // 8
  int m_nRows;
  int m_nMoreColorsIndex;     // index of the more-colours button
  int m_nCurSel;              // the cell with the keyboard (-1 none)
  int m_nHotCell;             // the cell under the mouse (-1 none)
  BOOL m_bShowTopMargin;      // 10 pixels above the top button
  BOOL m_bDisplayShadow;      // popups cast a shadow when the shared switch allows it
  BOOL m_bColorDlg;           // the colour dialog is open
  BOOL m_bFinished;           // FinishSelection ran
  CToolTipCtrl m_tooltip;
};

class TOOLKITEX_API CXTColorPopup : public CXTColorSelectorCtrl {
  DECLARE_DYNAMIC(CXTColorPopup)
 public:
  explicit CXTColorPopup(BOOL bAutoDelete = FALSE, LPARAM callerParam = 0);
  ~CXTColorPopup() override;

  // Opens under rcPicker (screen coordinates) owned by pParentWnd, with the standard
  // cells; FALSE when the window cannot be made.
  virtual BOOL CreatePopup(const CRect& rcPicker, CWnd* pParentWnd, DWORD dwPopup, COLORREF clrColor,
                           COLORREF clrDefault = CLR_DEFAULT);
  void DisplayShadow(BOOL bDisplay) { m_bDisplayShadow = bDisplay; }
  void ShowTopMargin(BOOL bShow) { m_bShowTopMargin = bShow; }
  BOOL IsAutoDelete() const { return m_bAutoDelete; }

  // Attaches the shared shadow to the popup (when the switches allow it).
  void AttachShadow();
  CXTWndShadow* GetShadow() const { return m_pShadow; }

  BOOL m_bAutoDelete;

 protected:
  BOOL IsPopup() const override { return TRUE; }
  void PostNcDestroy() override;
  afx_msg void OnDestroy();
  afx_msg void OnClose();
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnCaptureChanged(CWnd* pWnd);
  afx_msg void OnActivateApp(BOOL bActive, DWORD dwThreadID);
  DECLARE_MESSAGE_MAP()

 protected:
  CXTWndShadow* m_pShadow;
};

class TOOLKITEX_API CXTColorPicker : public CButton, public CXTThemeManagerStyleHost {
  DECLARE_DYNAMIC(CXTColorPicker)
 public:
  CXTColorPicker();
  ~CXTColorPicker() override;

  virtual void SetColor(COLORREF clr, BOOL bRedraw = TRUE);
  virtual COLORREF GetColor() const;
  virtual void ShowText(BOOL bShow);
  virtual BOOL IsTextShown() const;
  virtual void ShowTextInColor(BOOL bShow);
  virtual BOOL IsTextInColor() const;
  virtual void SetDefaultColor(COLORREF clr);
  virtual COLORREF GetDefaultColor() const;
  virtual void ModifyCPStyle(DWORD dwRemove, DWORD dwAdd);
  virtual void ShowPopupWindow();
  virtual COLORREF GetContrastColor() const;

  DWORD GetCPStyle() const { return m_dwPopup; }
  BOOL IsPopupActive() const { return m_bPopupActive; }

  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;

 protected:
  void PreSubclassWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  afx_msg LRESULT OnShowPopup(WPARAM wParam, LPARAM lParam);
  afx_msg UINT OnGetDlgCode();
  DECLARE_MESSAGE_MAP()

 protected:
  // A popup notification: the state follows it and the owner is told.
  LRESULT OnPopupNotify(UINT message, WPARAM wParam, LPARAM lParam);

 public:
  BOOL m_bPopupActive;   // the popup is open
  DWORD m_dwPopup;       // popup style
  COLORREF m_clrColor;   // current colour (CLR_NONE: no fill)
  COLORREF m_clrDefault;
  BOOL m_bShowText;
  BOOL m_bColorText;
};

class CDataExchange;
// Exchanges the colour of the picker that is the dialog's control nIDC (the picker must be
// attached, e.g. by DDX_Control): saving reads its colour, loading sets it.
TOOLKITEX_API void AFXAPI DDX_XTColorPicker(CDataExchange* pDX, int nIDC, COLORREF& value);
