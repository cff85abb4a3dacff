#pragma once
// Drawing helpers of the current edition: a DC compatible with another that holds a
// bitmap, a buffered paint DC, the colour manager (themed system colours) and the image
// manager (command images shared by the controls).
#include "toolkitpro/xtpglobals.h"

// A memory DC compatible with pDC with the bitmap selected; the bitmap is deselected
// when the object goes away.
class TOOLKITPRO_API CXTPCompatibleDC : public CDC {
 public:
  CXTPCompatibleDC(CDC* pDC, CBitmap* pBitmap);
  CXTPCompatibleDC(CDC* pDC, HBITMAP hBitmap);
  ~CXTPCompatibleDC() override;

 protected:
  HGDIOBJ m_hOldBitmap;
};

// Paints into a bitmap of the paint rectangle and copies it to the target at the end.
class TOOLKITPRO_API CXTPBufferDC : public CDC {
 public:
  CXTPBufferDC(HDC hDestDC, const CRect& rcPaint);
  explicit CXTPBufferDC(CPaintDC& paintDC);
  ~CXTPBufferDC() override;
  void Discard();         // nothing is copied
  void TakeSnapshot();    // the target's pixels into the buffer
  CDC* GetDestDC() { return &m_destDC; }

 protected:
  void Init(HDC hDestDC, const CRect& rcPaint);
  CDC m_destDC;
  CBitmap m_bitmap;
  HGDIOBJ m_hOldBitmap;
  CRect m_rect;
  BOOL m_bValid;
};

// The colours the controls of the current edition draw with: the system colours by
// their COLOR_ index, unless the theme or the host set one.
class TOOLKITPRO_API CXTPColorManager {
 public:
  static CXTPColorManager& Instance();
  // The colour of a system index (0 to 30); CLR_NONE for an index outside.
  COLORREF GetColor(int nIndex) const;
  // A colour of its own for an index (CLR_DEFAULT: the system's again).
  void SetColor(int nIndex, COLORREF clr);
  void RefreshColors();  // every own colour dropped
  // A light tint between the face and the window colour, for highlights.
  COLORREF LightColor(COLORREF clrLight, COLORREF clrDark, int nDelta) const;

 private:
  CXTPColorManager();
  COLORREF m_clrOwn[31];
};
TOOLKITPRO_API CXTPColorManager* XTPColorManager();

// A named colour of the theme's image sets (the set "Window" holds "TooltipLight" and
// "TooltipDark", the ends of the tip windows' gradient); clrDefault for one the theme lacks.
TOOLKITPRO_API COLORREF XTPImageColor(LPCSTR lpszImages, LPCSTR lpszName, COLORREF clrDefault = CLR_NONE);

// One command's image.
class TOOLKITPRO_API CXTPImageManagerIcon {
 public:
  CXTPImageManagerIcon(UINT nID, HICON hIcon, int cx, int cy);
  ~CXTPImageManagerIcon();
  UINT GetID() const { return m_nID; }
  HICON GetIcon() const { return m_hIcon; }
  int GetWidth() const { return m_cx; }
  int GetHeight() const { return m_cy; }
  // Draws the image at pt (greyed when disabled).
  void Draw(CDC* pDC, CPoint pt, BOOL bEnabled = TRUE) const;

 private:
  UINT m_nID;
  HICON m_hIcon;
  int m_cx, m_cy;
};

class TOOLKITPRO_API CXTPImageManager : public CCmdTarget {
  DECLARE_DYNAMIC(CXTPImageManager)
 public:
  CXTPImageManager();
  ~CXTPImageManager() override;
  // A bitmap strip of images of size, one per command (0 skips); clrMask is transparent.
  BOOL SetIcons(UINT nIDBitmap, const UINT* pCommands, int nCount, CSize size, COLORREF clrMask = RGB(192, 192, 192));
  // The images of a TOOLBAR resource's commands from the bitmap of the same id, at the
  // resource's size; FALSE when either is missing or damaged.
  BOOL SetIcons(UINT nIDResource, COLORREF clrMask = RGB(192, 192, 192));
  // An icon for a command (the manager keeps a copy).
  BOOL SetIcon(HICON hIcon, UINT nCommand, CSize size = CSize(16, 16));
  // The image of a command of the width (0: any), or nullptr.
  CXTPImageManagerIcon* GetImage(UINT nCommand, int nWidth = 0) const;
  BOOL IsEmpty() const { return m_icons.GetSize() == 0; }
  int GetCount() const { return static_cast<int>(m_icons.GetSize()); }
  void RemoveAll();
  // The colour of a bitmap's pixel (the top-left one by default), the usual mask colour of a
  // strip; CLR_NONE when the bitmap cannot be read.
  static COLORREF GetBitmapMaskColor(CBitmap& bitmap, CPoint pt = CPoint(0, 0));

 protected:
  CPtrArray m_icons;  // CXTPImageManagerIcon*, owned
};
TOOLKITPRO_API CXTPImageManager* XTPImageManager();
