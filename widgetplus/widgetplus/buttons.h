#pragma once
// The common push buttons of screens. Most paint the shared public-button face in the
// process-wide skin colours; all can open a linked screen and most can size themselves
// to their caption.
#include "platform/afxwin.h"
#include "widgetbase/tpbutton.h"
#include "widgetplus/common.h"

// Paints the public-button face. nState: 0 normal, 1 hover, 2 pressed, 3 disabled.
struct WpFaceStyle {
  COLORREF clrCorner;
  COLORREF clrText[4];
  const COLORREF* pFillUpper;  // null: the skin's fills
  const COLORREF* pFillLower;
  BOOL bFocusRect;
};
WIDGETPLUS_API void WpDrawPublicFace(CWnd* pButton, LPDRAWITEMSTRUCT lpDIS, int nState, const WpFaceStyle& style);

class WIDGETPLUS_API CPublicButton : public CButton {
  DECLARE_DYNAMIC(CPublicButton)
 public:
  CPublicButton();
  ~CPublicButton() override;
  void SetBackColor(COLORREF clr) { m_clrBack = clr; }
  COLORREF GetBackColor() const { return m_clrBack; }
  void LinkScreen(UINT nScreen, void* pData, CWnd* pWnd);
  void LinkScreen(UINT nScreen, UINT nControl, void* pData, CWnd* pWnd);
  void Redraw();
  void OnSizeDynamic(int bOn);
  void DrawItem(LPDRAWITEMSTRUCT) override {}
  virtual void OnSize(UINT nType, int cx, int cy);

 protected:
  void PreSubclassWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

 protected:
  UINT m_nCtrlID;
  int m_bDynamic;
  COLORREF m_clrBack;
};

class WIDGETPLUS_API CPublicCustomButton : public CTPBaseButton {
  DECLARE_DYNCREATE(CPublicCustomButton)
 public:
  CPublicCustomButton();
  ~CPublicCustomButton() override;
  void SetBackColor(COLORREF clr) override { CTPBaseButton::SetBackColor(clr); }
  void SetDesignArea(int) {}
  void LinkScreen(UINT nScreen, void* pData, CWnd* pWnd);
  void LinkScreen(UINT nScreen, UINT nControl, void* pData, CWnd* pWnd);
  void Redraw();

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

 protected:
  UINT m_nCtrlID;
};

class WIDGETPLUS_API CPublicCustomButtonEx : public CButton {
  DECLARE_DYNCREATE(CPublicCustomButtonEx)
 public:
  CPublicCustomButtonEx();
  ~CPublicCustomButtonEx() override;
  void SetBackColor(COLORREF clr) { m_clrCorner = clr; }
  void SetDesignArea(int nArea) { m_nDesignArea = nArea; }
  COLORREF GetCornerColor() const { return m_clrCorner; }
  void LinkScreen(UINT nScreen, void* pData, CWnd* pWnd);
  void LinkScreen(UINT nScreen, UINT nControl, void* pData, CWnd* pWnd);
  void Redraw();
  void OnSizeDynamic(int bOn);
  int GetDrawState(UINT nItemState) const;
  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;

 protected:
  virtual WpFaceStyle FaceStyle(int nState);
  void PreSubclassWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

 protected:
  int m_bTracking;
  int m_bHoverTracking;
  int m_bHover;
  COLORREF m_clrCorner;
  int m_nDesignArea;
  UINT m_nCtrlID;
  int m_bDynamic;
};

class WIDGETPLUS_API CUserSetTextColorButton : public CPublicCustomButtonEx {
  DECLARE_DYNCREATE(CUserSetTextColorButton)
 public:
  CUserSetTextColorButton();
  ~CUserSetTextColorButton() override;
  void SetUserTextColor(int bUse, COLORREF clr);

 protected:
  WpFaceStyle FaceStyle(int nState) override;
  int m_bUseUserText;
  COLORREF m_clrUserText;
};

class WIDGETPLUS_API CPublicToggleButton : public CButton {
  DECLARE_DYNCREATE(CPublicToggleButton)
 public:
  CPublicToggleButton();
  ~CPublicToggleButton() override;
  void SetBackColor(COLORREF clr) { m_clrCorner = clr; }
  void SetSelectTextColor(int bUse, COLORREF clr) {
    m_bUseSelText = bUse;
    m_clrSelText = clr;
  }
  int SelectButton(int bSelected);
  int IsSelected() const { return m_bSelected; }
  void LinkScreen(UINT nScreen, void* pData, CWnd* pWnd);
  void LinkScreen(UINT nScreen, UINT nControl, void* pData, CWnd* pWnd);
  void Redraw();
  void OnSizeDynamic(int bOn);
  int GetDrawState(UINT nItemState) const;
  // The font a state draws its caption in.
  CFont* StateFont(int nState);
  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;

 protected:
  void PreSubclassWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

 protected:
  int m_bTracking;
  int m_bHoverTracking;
  int m_bHover;
  int m_bUseSelText;
  COLORREF m_clrSelText;
  COLORREF m_clrCorner;
  UINT m_nCtrlID;
  int m_bDynamic;
  CFont* m_pFont;
  int m_bSelected;
  CWnd* m_pOwnerScreen;
  int m_nResizeMode;
};

class WIDGETPLUS_API CPushButton : public CButton {
  DECLARE_DYNAMIC(CPushButton)
 public:
  CPushButton();
  ~CPushButton() override;
  void SetClickBackColor(COLORREF clrUpper, COLORREF clrLower) {
    m_clrLatchUpper = clrUpper;
    m_clrLatchLower = clrLower;
  }
  int GetClickMode() const { return m_bLatched; }
  void OnChangeClick();
  void LinkScreen(UINT nScreen, void* pData, CWnd* pWnd);
  void LinkScreen(UINT nScreen, UINT nControl, void* pData, CWnd* pWnd);
  void Redraw();
  void OnSizeDynamic(int bOn);
  int GetDrawState(UINT nItemState) const;
  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
  virtual void OnSize(UINT nType, int cx, int cy);

 protected:
  void PreSubclassWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

 protected:
  COLORREF m_clrLatchUpper;
  COLORREF m_clrLatchLower;
  int m_bTracking;
  int m_bDynamic;
  int m_bHover;
  int m_bLatched;
};
