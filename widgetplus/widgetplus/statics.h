#pragma once
// Statics: the coloured, picture and ticker statics, the panel static, the tool-bar
// separator and the blinking coloured static.
#include "basekit/window_messages.h"
#include "platform/afxwin.h"
#include "widgetplus/common.h"

// ---- Coloured static --------------------------------------------------------------------

// A label with its own text colour and background brush. Without a brush of its own it
// paints on the settings block's background brush; the text colour follows the system
// button-text colour until one is set. With drag enabled, a press and a move of more
// than two pixels hands a left-button press to the parent, which starts the drag.
class WIDGETPLUS_API CColorStatic : public CStatic {
  DECLARE_DYNAMIC(CColorStatic)
 public:
  CColorStatic();
  ~CColorStatic() override;

  void SetTextColor(COLORREF clr);
  COLORREF GetTextColor() const { return m_textColor; }
  void SetBkColor(COLORREF clr);
  void CreateBrush(COLORREF clr);
  void SetBrush(HBRUSH hBrush);  // the caller keeps the brush
  void DeleteBrush();
  HBRUSH GetBrush() const;
  void SetUseDragDrop(BOOL bUse) { m_bUseDragDrop = bUse; }
  BOOL IsTextColorSet() const { return m_bTextColorSet; }
  BOOL OwnsBrush() const { return !m_bBrushBorrowed; }

 protected:
  afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
  afx_msg void OnSysColorChange();
  afx_msg LRESULT OnBroadCastChangeColor(WPARAM wParam, LPARAM lParam);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

  COLORREF m_textColor;
  HBRUSH m_backBrush = nullptr;
  BOOL m_bTextColorSet = FALSE;
  BOOL m_bBrushBorrowed = TRUE;
  BOOL m_bUseDragDrop = FALSE;
  int m_nDownX = -1;
  int m_nDownY = -1;
};

// A picture static owning the bitmap it shows.
class WIDGETPLUS_API CImageStatic : public CStatic {
  DECLARE_DYNAMIC(CImageStatic)
 public:
  CImageStatic() = default;
  ~CImageStatic() override;

  void SetImageInfo(UINT nID);                  // bitmap resource, 3-D colours mapped
  void SetImageInfo(UINT nID, COLORREF color);  // same, the colour at (0, 0) replaced
  void SetImageInfo(const char* lpszPath);      // bitmap file
  void DeleteImageInfo();

 protected:
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()
};

// A one-line ticker: a text wider than the control runs left by 10 pixels every half
// second and comes back 100 pixels left of the right edge once it has gone.
class WIDGETPLUS_API CNewsStatic : public CStatic {
  DECLARE_DYNAMIC(CNewsStatic)
 public:
  enum { kTimerId = 100, kPeriodMs = 500 };
  CNewsStatic();
  ~CNewsStatic() override;

  CString m_strText;  // assigned by the owner before the first paint
  CFont m_font;
  int m_nXPos = 5;
  int m_nTextWidth = 0;
  int m_nTextHeight = 0;
  BOOL m_bNeedMeasure = TRUE;
  RECT m_rcClient{};

 protected:
  afx_msg void OnPaint();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  DECLARE_MESSAGE_MAP()
};

// A filled panel whose colour follows the skin's design area; derived panels override
// its virtual handlers.
class WIDGETPLUS_API CStaticControlWnd : public CStatic {
  DECLARE_DYNCREATE(CStaticControlWnd)
 public:
  CStaticControlWnd();
  ~CStaticControlWnd() override;

  virtual void SetDesignArea(int nType);
  virtual void SetBkColor(COLORREF clr);
  virtual void OnAutoUpdate(void* pData, int nLength);
  virtual void OnChangeCode(CString strCode);
  virtual BOOL Create(const RECT& rect, CWnd* pParentWnd, UINT nID);
  virtual int OnCreate(LPCREATESTRUCT lpCreateStruct);
  virtual void OnSize(UINT nType, int cx, int cy);
  virtual BOOL OnEraseBkgnd(CDC* pDC);
  virtual void OnPaint();
  virtual LRESULT OnBroadCastChangeColor(WPARAM wParam, LPARAM lParam);

  using CStatic::Create;
  COLORREF GetBkColor() const { return m_backColor; }
  int GetDesignArea() const { return m_nDesignArea; }
  const CString& GetCode() const { return m_strCode; }

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  void TakeAreaColour();
  DECLARE_MESSAGE_MAP()

  CString m_strCode;
  COLORREF m_backColor;
  int m_nDesignArea = 2;
};

// The etched two-pixel separator of tool bars.
class WIDGETPLUS_API CToolBarGroupBar : public CStatic {
  DECLARE_DYNAMIC(CToolBarGroupBar)
 public:
  CToolBarGroupBar() = default;
  ~CToolBarGroupBar() override;

 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};

// ---- Blinking coloured static -----------------------------------------------------------

// A static painting its own text in steady colours, with an indent on both sides and
// flicker-free text changes. Text blinking and background blinking alternate two phase
// colours on one shared timer (period 0, 1, 2 = 2000, 1000, 500 ms, else milliseconds);
// the phases are what the control paints while they run. A notify window gets the
// notify message (posted, wParam the control's id) on every lit phase.
class WIDGETPLUS_API CClrStatic : public CColorStatic {
  DECLARE_DYNAMIC(CClrStatic)
 public:
  enum { kBlinkTimer = 1 };
  CClrStatic();
  ~CClrStatic() override;

  void SetTextColor(COLORREF clr);  // -1 = system button text
  void SetBkColor(COLORREF clr);    // -1 = system button face
  COLORREF GetTextColor() const { return m_clrText; }
  COLORREF GetBkColor() const { return m_clrBk; }
  void SetBlinkTextColors(COLORREF clr1, COLORREF clr2);
  void SetBlinkBkColors(COLORREF clr1, COLORREF clr2);
  void StartTextBlink(BOOL bStart, UINT nPeriod);
  void StartBkBlink(BOOL bStart, UINT nPeriod);
  void EnableNotify(CWnd* pWnd, UINT nMessage);
  void SetIndentPixel(int nIndent) { m_nIndent = nIndent; }
  // Sets the text; a visible control is redrawn at once, a hidden one only keeps it.
  virtual void SetWindowText(LPCSTR lpszText);

  static UINT BlinkPeriodMs(UINT nPeriod);
  BOOL IsTextBlinking() const { return m_bTextBlink; }
  BOOL IsBkBlinking() const { return m_bBkBlink; }
  int GetTextPhase() const { return m_nTextPhase; }
  int GetBkPhase() const { return m_nBkPhase; }
  UINT GetTimerId() const { return m_nTimer; }
  UINT GetTimerPeriod() const { return m_nPeriod; }
  // The colours painted now (the phase colour while blinking, else the steady one).
  COLORREF PaintTextColor() const;
  COLORREF PaintBkColor() const;
  // DrawText flags from the static's styles.
  static UINT TextFormat(DWORD dwStyle);

 protected:
  afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  DECLARE_MESSAGE_MAP()

  void StartBlink(BOOL bStart, UINT nPeriod, int& flag, int& phase);
  void Redraw();
  static COLORREF TextOrSystem(COLORREF clr);
  static COLORREF FaceOrSystem(COLORREF clr);

  COLORREF m_clrText;
  COLORREF m_clrBk;
  COLORREF m_clrBlinkText[2];
  COLORREF m_clrBlinkBk[2];
  UINT m_nTimer = 0;
  UINT m_nPeriod = 0;
  int m_bTextBlink = 0, m_nTextPhase = 0;
  int m_bBkBlink = 0, m_nBkPhase = 0;
  int m_nIndent = 0;
  CBrush m_brBk;
  CBrush m_brBlinkBk[2];
  CWnd* m_pNotifyWnd = nullptr;
  UINT m_nNotifyMsg = WM_USER;
};
