#pragma once
// CXTTipWindow: a small pop-up notice with a bold title and one or more lines of text,
// shown without taking the activation; it can cast a shadow, close after a time and
// closes when it loses the focus or is clicked.
#include "toolkitex/xtglobals.h"

// Tip styles.
#define TWS_XT_THICKBORDER 0x0001  // a thick black border
#define TWS_XT_DROPSHADOW 0x0002   // a shadow to the right and below
#define TWS_XT_ALPHASHADOW 0x0004  // the same (kept for older callers)

class TOOLKITEX_API CXTTipWindow : public CWnd {
  DECLARE_DYNAMIC(CXTTipWindow)
 public:
  CXTTipWindow();
  ~CXTTipWindow() override;

  // The texts; a line feed in the text starts a new line.
  void SetTipText(LPCSTR lpszTitle, LPCSTR lpszText, BOOL bRedraw = FALSE);
  CString GetTitle() const { return m_strTitle; }
  CString GetTipText() const { return m_strTipText; }
  void SetMargins(CSize size) { m_sizeMargin = size; }
  CSize GetMargins() const { return m_sizeMargin; }
  void SetLineSpace(int nLineSpace) { m_nLineSpace = nLineSpace; }
  int GetLineSpace() const { return m_nLineSpace; }
  void SetTipColors(COLORREF clrBack, COLORREF clrText);

  // Shows the notice with its top-left corner at point (screen coordinates; centred on
  // it horizontally with bCenter), owned by pParentWnd; with nDelay the notice closes
  // after that many milliseconds. FALSE when the window cannot be made.
  virtual BOOL ShowTipWindow(const CPoint& point, CWnd* pParentWnd, DWORD dwTipStyle = TWS_XT_DROPSHADOW,
                             UINT nDelay = 0, bool bCenter = false);
  void HideTipWindow();
  BOOL IsTipVisible() const { return ::IsWindow(m_hWnd) && IsWindowVisible(); }

  // The window size the texts need (margins, title row, lines, shadow).
  CSize CalcTipSize(CDC* pDC);

 protected:
  // Splits the text into m_arStrings at its line feeds (none without a line feed).
  void SplitLines();
  // The shadow in rect: the screen under the window, darkened.
  void DrawShadowRect(CDC* pDC, const CRect& rect);
  // Takes the screen pixels under the window before it shows, for the shadow.
  void SnapBackground();
  virtual void DrawTip(CDC* pDC);
  void PostNcDestroy() override;

  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
  afx_msg void OnDestroy();
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  DECLARE_MESSAGE_MAP()

 public:
  CString m_strTitle;
  CString m_strTipText;
  CStringArray m_arStrings;   // the lines when the text has line feeds
  CSize m_sizeMargin;         // horizontal and vertical margin
  int m_nLineSpace;           // gap between the title and the text
  COLORREF m_crBackColor;
  COLORREF m_crTextColor;
  DWORD m_dwTipStyle;
  UINT m_nDelay;              // time-out in milliseconds, 0 none
  UINT_PTR m_nEventID;        // the time-out timer
  CRect m_rcWindow;           // the notice (screen coordinates until shown, then client)
  CRect m_rcShadow;           // the shadow's rectangle (client coordinates)
  CWnd* m_pParentWnd;
  CBitmap m_bmpBack;          // the screen under the window when it showed
};
