#pragma once
// Owner-drawn order buttons: the coloured order button of order dialogs, whose colours
// follow the order kind, and the bevelled single-colour button of chart tool bars.
#include "platform/afxwin.h"
#include "widgetplus/common.h"

class WIDGETPLUS_API COrderButton : public CButton {
  DECLARE_DYNAMIC(COrderButton)
 public:
  COrderButton();
  ~COrderButton() override;

  void SetColorFace(COLORREF clrFace);
  COLORREF GetFaceColor() const { return m_clrFace; }
  COLORREF GetHoverColor() const { return m_clrHover; }
  void Redraw();
  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;

 protected:
  void PreSubclassWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

 protected:
  COLORREF m_clrFace;
  COLORREF m_clrHover;
  COLORREF m_clrText;
  UINT m_nLastState;
  int m_bHover;
  int m_bTracking;
};

class WIDGETPLUS_API COrderCustomButton : public CButton {
  DECLARE_DYNAMIC(COrderCustomButton)
 public:
  enum ORDER_BTN_KIND { ORDER_BTN_BUY = 0, ORDER_BTN_SELL, ORDER_BTN_MODIFY, ORDER_BTN_CANCEL, ORDER_BTN_NORMAL };
  // Groups of the colour table, each with one colour per state (normal, hover,
  // pressed, disabled).
  enum { CLR_FRAME = 0, CLR_UPPER, CLR_LOWER, CLR_TEXT };

  COrderCustomButton();
  ~COrderCustomButton() override;

  void SetColorFace(COLORREF clrBack) { m_clrBack = clrBack; }
  void SetColor(int nKind);
  COLORREF GetTableColor(int nGroup, int nState) const { return m_clrTable[nGroup][nState]; }
  // The state column a draw request with these item-state bits uses.
  int StateIndex(UINT nItemState) const;
  void Redraw();
  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;

 protected:
  void PreSubclassWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

 protected:
  COLORREF m_clrBack;
  int m_bHover;
  int m_bTracking;
  COLORREF m_clrTable[4][4];
};

// The rectangle the caption block takes, centred in rcClient (both buttons).
WIDGETPLUS_API CRect WpOrderCaptionRect(CDC* pDC, const CString& strCaption, const CRect& rcClient);
