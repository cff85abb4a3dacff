#pragma once
// CXTButton: an owner-drawn push button with the toolkit's looks (plain 3-D, semi-flat,
// flat, office flat), an icon or bitmap beside or above its text, colours of its own and
// a hover state. Derived buttons override DrawItem or GetColorFace and keep the rest.
#include "toolkitex/xtglobals.h"

class TOOLKITEX_API CXTButton : public CButton, public CXTThemeManagerStyleHost {
  DECLARE_DYNAMIC(CXTButton)
 public:
  explicit CXTButton(CRuntimeClass* pThemeFactoryClass = nullptr);
  ~CXTButton() override;

  // The toolkit style (BS_XT_*); returns the previous one.
  DWORD SetXButtonStyle(DWORD dwxStyle, BOOL bRedraw = TRUE);
  DWORD GetXButtonStyle() const { return m_dwxStyle; }

  // Colours; CLR_DEFAULT returns to the shared system colour.
  void SetColorText(COLORREF clr);
  void SetColorFace(COLORREF clr);
  void SetColorHilite(COLORREF clr);
  void SetColorShadow(COLORREF clr);
  void SetColorDkShadow(COLORREF clr);
  virtual COLORREF GetColorText();
  virtual COLORREF GetColorFace();
  virtual COLORREF GetColorHilite();
  virtual COLORREF GetColorShadow();
  virtual COLORREF GetColorDkShadow();

  // An icon of the given size (and another one shown while pressed); the button does not
  // own icons given by handle. By resource id the icons are loaded and owned.
  BOOL SetIcon(CSize size, HICON hIcon, HICON hIconPushed = nullptr, BOOL bRedraw = TRUE);
  BOOL SetIcon(CSize size, UINT nID, UINT nPushedID = 0, BOOL bRedraw = TRUE);
  // A bitmap resource; its top-left pixel's colour is transparent.
  BOOL SetBitmap(CSize size, UINT nID, BOOL bRedraw = TRUE);
  using CButton::SetBitmap;
  using CButton::SetIcon;
  HICON GetButtonIcon() const { return m_hIcon; }
  CSize GetImageSize() const { return m_sizeImage; }
  // Gap between image and text, and between the frame and the content.
  int SetImageGap(int nGap);
  int SetBorderGap(int nGap);
  void SetTextAlignment(UINT nDTAlign);  // DT_LEFT, DT_CENTER or DT_RIGHT

  BOOL IsMouseOver() const { return m_bHilite; }
  BOOL IsDefaultButton() const { return m_bDefault; }

  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;

 protected:
  void PreSubclassWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The steps of DrawItem, usable by derived drawing.
  virtual void DrawButtonFrame(CDC* pDC, UINT nState, CRect& rcItem);
  virtual void DrawButtonIcon(CDC* pDC, UINT nState, CRect& rcItem);
  virtual void DrawButtonText(CDC* pDC, UINT nState, CRect& rcItem);
  virtual void DrawButtonBitmap(CDC* pDC, UINT nState, CRect& rcItem);
  // Where image and text go inside rcItem.
  void LayoutContent(CDC* pDC, const CRect& rcItem, CRect& rcImage, CRect& rcText);

  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnMouseLeave();
  afx_msg void OnSysColorChange();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  DECLARE_MESSAGE_MAP()

 protected:
  void FreeImages();
  BOOL HasImage() const { return m_hIcon != nullptr || m_hBitmap != nullptr; }

  DWORD m_dwxStyle;
  COLORREF m_clrText, m_clrFace, m_clrHilite, m_clrShadow, m_clrDkShadow;
  HICON m_hIcon;
  HICON m_hIconPushed;
  HBITMAP m_hBitmap;
  BOOL m_bOwnIcons;
  CSize m_sizeImage;
  int m_nImageGap;
  int m_nBorderGap;
  UINT m_nTextAlign;
  BOOL m_bHilite;     // the mouse is over the button
  BOOL m_bTracking;   // a leave notice was asked for
  BOOL m_bDefault;    // the dialog's default button
};
