#pragma once
// Shaped dialogs and text widgets shared by the terminal and the launcher: a dialog whose
// outline comes from a region resource, a one-line edit whose text flows right to left,
// statics that draw on the parent's picture, and an owner-drawn picture button with
// hover states. Resources come from the program's own module.
#include "platform/afxwin.h"

#ifndef BASEKIT_API
#define BASEKIT_API PLATFORM_EXPORT
#endif

// ---------------------------------------------------------------------------------------
// A dialog shaped by a region resource (type "RGN" in the program's own module). While
// the left button is held, an inverted outline follows the mouse; the dialog moves on
// release.
class BASEKIT_API CRGNDlg : public CDialog {
 public:
  CRGNDlg(UINT nIDTemplate, CWnd* pParent, LPCSTR lpszRegionName);
  ~CRGNDlg() override;

  // Modeless creation from a template id.
  BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr) override;
  using CDialog::Create;

  // Scale factors of the region transform (1.0 each by default); used at OnInitDialog.
  void SetRegionScale(double dScaleX, double dScaleY);

  // A region from a region data block (32-byte header of type 1, then count rectangles of
  // 16 bytes), scaled and rounded; NULL when the block is malformed (short, wrong header
  // size or type, count or size not matching the data). The caller owns the result.
  static HRGN CreateRegionFromData(const void* pData, DWORD dwSize, double dScaleX = 1.0,
                                   double dScaleY = 1.0);

  LPCSTR GetRegionName() const { return m_strRegionName; }
  // The dialog's copy of its window region (NULL while it has none).
  HRGN GetRegion() const { return static_cast<HRGN>(m_rgn.GetSafeHandle()); }
  BOOL IsDragging() const { return m_bDragging; }

 protected:
  // The region data block of the dialog: the "RGN" resource of the stored name in the
  // program's module. FALSE when there is none.
  virtual BOOL LoadRegionData(const void*& pData, DWORD& dwSize);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;

  // Inverts the region's two-pixel frame at the screen point (drawn twice: removed).
  void DrawDragOutline(CPoint ptScreen);
  void EndDrag(BOOL bMove, CPoint ptScreen);

  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnCaptureChanged(CWnd* pWnd);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

 protected:

  CString m_strRegionName;
  CRgn m_rgn;                   // copy of the window region, for the outline
  HDC m_hScreenDC = nullptr;    // the whole screen while a drag runs
  BOOL m_bDragging = FALSE;
  CPoint m_ptGrab;              // client point where the drag started
  CPoint m_ptLast;              // screen point of the outline drawn last
  double m_dScaleX = 1.0;
  double m_dScaleY = 1.0;
};

// ---------------------------------------------------------------------------------------
// A one-line text that flows from right to left, one character per 200 ms.
class BASEKIT_API CFlowEdit : public CEdit {
 public:
  enum { FLOW_TIMER = 10, FLOW_ELAPSE = 200, FLOW_PADDING = 25 };

  CFlowEdit(COLORREF clrText, COLORREF clrBack);
  ~CFlowEdit() override;

  // Starts or restarts the flow with the text.
  void SetFlowText(LPCSTR lpszText);

  // Program options. The terminal draws with the shared 12-pixel font and keeps a gap of
  // about 100 pixels after a short text; the launcher draws with its own font and 435.
  // An edit starts with the terminal's unless the program chose the launcher's for every
  // edit it makes (UseLauncherStyle, once, before its first edit).
  static void UseLauncherStyle();
  void SetOwnFont(BOOL bOwnFont);
  void SetGapWidth(int nGapWidth) { m_nGapWidth = nGapWidth; }
  BOOL HasOwnFont() const { return m_bOwnFont; }
  int GetGapWidth() const { return m_nGapWidth; }

  const CString& GetFlowText() const { return m_strText; }
  int GetScrollIndex() const { return m_nIndex; }
  const CRect& GetDrawRect() const { return m_rcDraw; }
  // The text as the next step draws it: from the scroll index to the end, then the rest.
  CString GetShownText() const;

 protected:
  CFont* GetDrawFont();

  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
  DECLARE_MESSAGE_MAP()

 protected:

  CString m_strText;
  int m_nIndex = 0;
  COLORREF m_clrText;
  COLORREF m_clrBack;
  CBrush m_brBack;
  CRect m_rcDraw;
  BOOL m_bOwnFont;
  int m_nGapWidth;
  CFont m_fontOwn;
};

// ---------------------------------------------------------------------------------------
// A static with its own text and background colours.
class BASEKIT_API CTransparentStatic : public CStatic {
 public:
  CTransparentStatic(COLORREF clrText, COLORREF clrBack);
  ~CTransparentStatic() override;

  COLORREF GetTextColor() const { return m_clrText; }
  COLORREF GetBackColor() const { return m_clrBack; }

 protected:
  afx_msg void OnDestroy();
  afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
  DECLARE_MESSAGE_MAP()

 protected:

  COLORREF m_clrText;
  COLORREF m_clrBack;
  CBrush m_brBack;
};

// A caption drawn straight on the parent's picture with DrawText flags.
class BASEKIT_API CGradientTransparentStatic : public CTransparentStatic {
 public:
  CGradientTransparentStatic(COLORREF clrText, UINT nFormat);

  void SetCaption(LPCSTR lpszText);
  const CString& GetCaption() const { return m_strCaption; }
  UINT GetFormat() const { return m_nFormat; }

 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

 protected:

  CString m_strCaption;
  UINT m_nFormat;
};

// ---------------------------------------------------------------------------------------
// An owner-drawn button with a strip of three images (pressed, hover, normal) and hover
// tracking.
class BASEKIT_API CXTRollOverButton3 : public CButton {
  DECLARE_DYNCREATE(CXTRollOverButton3)

 public:
  enum { IMAGE_PRESSED = 0, IMAGE_HOVER = 1, IMAGE_NORMAL = 2 };
  static constexpr COLORREF MASK_COLOR = RGB(212, 208, 200);

  CXTRollOverButton3();
  ~CXTRollOverButton3() override;

  // Loads the strip from the resource chain; cells of the given size.
  BOOL SetBitmaps(UINT nBitmapID, int nCellWidth, int nCellHeight);
  // Automatic layout on; the old value.
  int SetImageOffset(int nOffset);
  int SetTextOffset(int nOffset);
  // Automatic layout off (-1 in a coordinate centres); the old position.
  CPoint SetImagePos(CPoint pt);
  CPoint SetTextPos(CPoint pt);
  void SetDesignArea(COLORREF clr);
  void SetBackColor(COLORREF clr);

  UINT GetCurrentBitmapID() const { return m_nBitmapID; }
  BOOL HasImage() const { return m_bHasImage; }
  BOOL IsFlat() const { return m_bFlat; }
  BOOL IsHover() const { return m_bHover; }
  CSize GetCellSize() const { return CSize(m_nCellWidth, m_nCellHeight); }
  void Redraw();

  // -1 coordinates become centred in the client area for a thing of that size.
  void CheckPointForCentering(CPoint& pt, int nWidth, int nHeight);
  // The strip image the state draws (IMAGE_*), for the hover flag.
  static int ImageIndexForState(UINT nItemState, BOOL bHover);

  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;

 protected:
  void PreSubclassWindow() override;
  // Loads the strip: cells of nCellWidth x nCellHeight, or, with nCount > 0, of the
  // bitmap's width / nCount x its height.
  BOOL LoadStrip(UINT nBitmapID, int nCellWidth, int nCellHeight, int nCount);
  void FreeStrip();
  // The frame colours: highlight and shadow.
  virtual COLORREF GetFrameLightColor() const;
  virtual COLORREF GetFrameDarkColor() const;

  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg LRESULT OnMouseHover(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 protected:

  COLORREF m_clrBack;
  UINT m_nBitmapID = UINT(-1);
  BOOL m_bAutoLayout = TRUE;
  CPoint m_ptImage;
  CPoint m_ptText;
  int m_nImageOffset = 4;
  int m_nTextOffset = 8;
  CBitmap m_bitmap;
  CImageList m_imageList;
  int m_nCellWidth = 0;
  int m_nCellHeight = 0;
  BOOL m_bDesignArea = FALSE;
  COLORREF m_clrDesign = 0;
  BOOL m_bFlat = FALSE;
  BOOL m_bHover = FALSE;
  BOOL m_bTracking = FALSE;
  BOOL m_bHasImage = FALSE;
  UINT m_nLastItemState = 0;
  UINT m_nLastItemAction = 0;
};
