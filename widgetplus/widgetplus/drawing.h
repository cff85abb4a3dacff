#pragma once
// Drawing helpers: the off-screen device context, the device-independent bitmap and the
// flat arrow button.
#include "platform/afxwin.h"
#include "widgetplus/common.h"

// ---- Off-screen device context ----------------------------------------------------------

// Draws into a bitmap and copies it to the target when it goes out of scope. The full
// form copies the target's mapping and fills the rectangle with its background colour;
// the simple form covers the clip box and does neither. A printing target is drawn on
// directly.
class WIDGETPLUS_API CMemDC : public CDC {
 public:
  CMemDC(CDC* pDC, const CRect* pRect);  // full form; pRect null = the clip box
  explicit CMemDC(CDC* pDC);             // simple form
  ~CMemDC() override;
  CMemDC(const CMemDC&) = delete;
  CMemDC& operator=(const CMemDC&) = delete;

  CMemDC* operator->() { return this; }
  operator CMemDC*() { return this; }
  BOOL IsMemDC() const { return m_bMemDC; }

 private:
  void Begin(CDC* pDC, const CRect* pRect, bool full);

  CBitmap m_bitmap;
  CBitmap* m_pOldBitmap = nullptr;
  CDC* m_pDC = nullptr;
  CRect m_rect;
  BOOL m_bMemDC = FALSE;
};

// ---- Device-independent bitmap ----------------------------------------------------------

// A bitmap in memory read from and written to Windows bitmap files. The information block
// always holds a 40-byte BITMAPINFOHEADER followed by the colour table.
class WIDGETPLUS_API CDib : public CObject {
 public:
  CDib();
  ~CDib() override;

  // Bytes read, 0 when the file is refused (GetLastError tells why; the object is empty).
  DWORD Read(CFile& file);
  // Bytes written, 0 without a bitmap.
  DWORD Save(CFile& file);
  // A bitmap file image in global memory; the handle stays the caller's.
  DWORD ReadFromHandle(HGLOBAL hGlobal);
  // The bitmap file image in new movable memory; NULL when it cannot be written.
  HGLOBAL CopyToHandle();

  BOOL Paint(HDC hDC, LPRECT lpDCRect, LPRECT lpDIBRect) const;
  BOOL CreatePalette();

  DWORD Width() const;
  DWORD Height() const;
  WORD NumColors() const;
  WORD PaletteSize() const;
  BOOL IsValid() const { return m_hBitmapInfo != NULL; }
  void Free();
  void Invalidate() { Free(); }

  CPalette* GetPalette() const { return m_pPalette; }
  WORD BitCount() const;
  DWORD Compression() const;
  // The pixel rows (bottom row first); NULL without a bitmap. Unlock after use.
  const BYTE* LockBits() const;
  void UnlockBits() const;
  // The reason the last Read refused its file; empty after a good read.
  const CString& GetReadError() const { return m_strError; }

 protected:
  DWORD Refuse(LPCSTR lpszWhy);

  CPalette* m_pPalette;
  HGLOBAL m_hBits;
  HGLOBAL m_hBitmapInfo;
  CString m_strError;
};

// ---- Arrow button -----------------------------------------------------------------------

// A small flat arrow button (nDirection 1 up, otherwise down).
WIDGETPLUS_API void DrawArrowButton(CDC* pDC, const CRect& rect, int nDirection, BOOL bEnabled, BOOL bPressed,
                                    BOOL bHot);
