#pragma once
// CDialogHeader: a band across the top of a dialog with an icon or a bitmap, a bold
// title and a description below it. The dialog creates it while initialising: Init makes
// the dialog taller by the band's height and MoveCtrls moves the dialog's controls down.
#include "platform/afxwin.h"

#ifndef BASEKIT_API
#define BASEKIT_API PLATFORM_EXPORT
#endif

#define DIALOG_HEADER_ALIGN_LEFT 0
#define DIALOG_HEADER_ALIGN_CENTER 1
#define DIALOG_HEADER_ALIGN_RIGHT 2

class BASEKIT_API CDialogHeader : public CWnd {
 public:
  CDialogHeader();
  ~CDialogHeader() override;

  // Raises the header height to its minimum, makes the dialog taller by it and creates
  // the band at (-1, -1) across the dialog's width.
  BOOL Init(CWnd* pDialog);
  // Moves every child of the dialog but the band down by the header height.
  void MoveCtrls(CWnd* pDialog);

  // Each setter repaints the band.
  void SetTitleText(const char* lpszTitle);
  void SetDescText(const char* lpszDesc);
  void SetIconHandle(HICON hIcon);
  void SetHeaderData(HICON hIcon, const char* lpszTitle, const char* lpszDesc);
  void SetBackgroundColor(COLORREF clrBack);
  void SetBlankIcon(int bBlank);
  void SetDescOffset(int nOffset);
  void SetIconOffset(int nOffset);   // at least 2
  void SetTitleOffset(int nOffset);  // at least 2
  void SetTextAlign(UINT nAlign);    // DIALOG_HEADER_ALIGN_*; anything else counts as left
  void SetFontSizes(int nTitleSize, int nDescSize);  // each at least 10
  // At least margin + 2 x icon offset + the larger of the icon height and the two font
  // sizes + 2.
  void SetHeaderHeight(int nHeight);
  // An image of cx x cy from a bitmap resource of the resource chain, clrMask
  // transparent, shown in place of an icon. FALSE when the bitmap cannot be loaded.
  BOOL SetBitmap(UINT nBitmapId, int cx, int cy, COLORREF clrMask);

  COLORREF GetBackgroundColor() const { return m_clrBack; }
  CString GetTitleStr() const { return m_strTitle; }
  CString GetDescStr() const { return m_strDesc; }
  int GetTitleFontSize() const { return m_nTitleSize; }
  int GetDescFontSize() const { return m_nDescSize; }
  int GetHeaderHeight() const { return m_nHeaderHeight; }
  HICON GetIconHandle() const { return m_hIcon; }
  int GetIconOffset() const { return m_nIconOffset; }
  int GetTitleOffset() const { return m_nTitleOffset; }
  int GetDescOffset() const { return m_nDescOffset; }
  UINT GetAlign() const { return m_nAlign; }
  int GetBlankIcon() const { return m_bBlankIcon; }

  // Where the title and the description are drawn, in client coordinates.
  CRect GetTitleRect() const;
  CRect GetDescRect() const;

  void RepaintHeader();
  // The font re-made as "Tahoma" of that height and weight.
  static void UpdateFont(CFont& font, LONG lWeight, int nHeight);

 protected:
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

 protected:
  int m_nTitleSize;
  int m_nDescSize;
  int m_nHeaderHeight;
  int m_nIconWidth;
  int m_nIconHeight;
  int m_nBottomEdge;
  int m_nMargin;
  int m_nIconOffset;
  int m_nTitleOffset;
  int m_nDescOffset;
  UINT m_nAlign;
  int m_bFontsMade;
  int m_bBlankIcon;
  HICON m_hIcon;
  CFont m_fontTitle;
  CFont m_fontDesc;
  CString m_strTitle;
  CString m_strDesc;
  COLORREF m_clrBack;
  CImageList m_imageList;
  CBitmap m_bitmap;
  int m_nImageWidth;
  int m_nImageHeight;
  int m_bBitmapSet;
};
