/*
 * Wraps raw Win32 handles in C++ objects whose inline methods mostly forward one call to the API
 * with the stored handle. GDI creation methods hand the new handle straight to Attach, so the
 * wrapper holds it from then on and its destructor deals with it. CDC carries two handles: drawing
 * goes to m_hDC, while most attribute queries and coordinate conversions read m_hAttribDC.
 * Convenience overloads taking a POINT, SIZE, RECT or CString usually unpack it and call the basic
 * form, which is the virtual one where a class may override it. The static FromHandle methods go
 * the other way, from a raw handle to a wrapper pointer.
 */
#pragma once
// The framework's device-context, GDI-object, image-list and menu wrappers. Each holds
// its handle and finds its wrapper through a per-thread handle map: permanent wrappers
// (Attach) and temporary ones made by FromHandle and deleted at idle time.
#include "platform/afxobj.h"
#include "platform/afxstr.h"
#include "platform/afxtypes.h"
#include "platform/imagelist.h"
#include "platform/wingdi.h"
#include "platform/winres.h"

#ifndef PLATFORM_AFX_API
// Applies only when the build has not already chosen a value, so a definition made before this
// header is included wins.
#define PLATFORM_AFX_API PLATFORM_EXPORT
#endif

// CWnd appears below only as a pointer, so this header needs no window header. The GDI classes are
// named early because methods such as CBrush::CreatePatternBrush take a pointer to a class defined
// further down.
class CWnd;
class CDC;
class CPen;
class CBrush;
class CFont;
class CBitmap;
class CPalette;
class CRgn;

// Common base of the pen, brush, font, bitmap, palette and region wrappers. It holds the single
// untyped handle, and the derived classes add typed creation calls and casts but no data members.
class PLATFORM_AFX_API CGdiObject : public CObject {
  DECLARE_DYNCREATE(CGdiObject)
 public:
  CGdiObject();
  ~CGdiObject() override;  // deletes the object it still holds, as the framework does
  // Null means that no object is held. It is public and untyped, and derived methods cast it to
  // their own handle type without checking its kind.
  HGDIOBJ m_hObject = nullptr;
  operator HGDIOBJ() const { return m_hObject; }
  HGDIOBJ GetSafeHandle() const;  // NULL for a NULL object
  // The creation methods pass the API result in unchecked, so a null from a failed creation
  // arrives here, and the value returned here is the success or failure their callers see.
  BOOL Attach(HGDIOBJ hObject);
  HGDIOBJ Detach();
  BOOL DeleteObject();
  // Returns the number of bytes stored, or zero on failure. With a null buffer GDI returns the
  // size needed, which is how to size a variable-length description such as EXTLOGPEN.
  int GetObject(int nCount, LPVOID lpObject) const { return ::GetObject(m_hObject, nCount, lpObject); }
  UINT GetObjectType() const { return static_cast<UINT>(::GetObjectType(m_hObject)); }
  // Stock objects belong to the system and are shared by handle; GDI treats a DeleteObject call on
  // one as harmless.
  BOOL CreateStockObject(int nIndex) { return Attach(::GetStockObject(nIndex)); }
  // Compares handles, not contents: two pens created with identical settings differ, while two
  // empty wrappers are equal because both hold null.
  BOOL operator==(const CGdiObject& other) const { return other.m_hObject == m_hObject; }
  BOOL operator!=(const CGdiObject& other) const { return other.m_hObject != m_hObject; }
  // The typed FromHandle methods cast this result with no runtime check, so the caller must pass a
  // handle of the matching kind. Do not store the pointer beyond the current message, since a
  // temporary wrapper goes away; store the handle instead.
  static CGdiObject* PASCAL FromHandle(HGDIOBJ hObject);
  static void PASCAL DeleteTempMap();
};

// Pen wrapper with two creation routes, the simple CreatePen and the extended ExtCreatePen, chosen
// by the type of the third argument.
class PLATFORM_AFX_API CPen : public CGdiObject {
  DECLARE_DYNAMIC(CPen)
 public:
  // Default construction followed by CreatePen is the form that reports failure through a BOOL;
  // the constructors that take pen settings have no return value to carry it.
  CPen() = default;
  CPen(int nPenStyle, int nWidth, COLORREF crColor);
  CPen(int nPenStyle, int nWidth, const LOGBRUSH* pLogBrush, int nStyleCount = 0, const DWORD* lpStyle = nullptr);
  operator HPEN() const { return (HPEN)GetSafeHandle(); }
  // A literal 0 as the third argument converts equally well to a colour and to a null LOGBRUSH
  // pointer, so the call would be ambiguous; write RGB(0, 0, 0) for black.
  BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColor) { return Attach(::CreatePen(nPenStyle, nWidth, crColor)); }
  // The style combines a type, line, cap and join flags. A cosmetic pen must have width 1; a
  // geometric one takes its width in logical units. nStyleCount and lpStyle matter only with
  // PS_USERSTYLE, where the array lists dash and gap lengths in turn, and otherwise must stay zero
  // and null.
  BOOL CreatePen(int nPenStyle, int nWidth, const LOGBRUSH* pLogBrush, int nStyleCount = 0,
                 const DWORD* lpStyle = nullptr) {
    return Attach(::ExtCreatePen(static_cast<DWORD>(nPenStyle), static_cast<DWORD>(nWidth), pLogBrush,
                                 static_cast<DWORD>(nStyleCount), lpStyle));
  }
  BOOL CreatePenIndirect(LPLOGPEN lpLogPen) { return Attach(::CreatePenIndirect(lpLogPen)); }
  // Suits pens made from a plain style, width and colour. A pen made through ExtCreatePen is
  // described by an EXTLOGPEN instead, which has to be read through GetObject.
  int GetLogPen(LOGPEN* pLogPen) { return GetObject(sizeof(LOGPEN), pLogPen); }
  static CPen* PASCAL FromHandle(HPEN hPen) { return (CPen*)CGdiObject::FromHandle(hPen); }
};

// Brush wrapper covering solid, hatched, pattern and system-colour brushes.
class PLATFORM_AFX_API CBrush : public CGdiObject {
  DECLARE_DYNAMIC(CBrush)
 public:
  CBrush() = default;
  // Explicit because COLORREF is a plain integer type; otherwise any number passed where a CBrush
  // is expected would silently create a brush.
  explicit CBrush(COLORREF crColor);
  CBrush(int nIndex, COLORREF crColor);
  explicit CBrush(CBitmap* pBitmap);
  operator HBRUSH() const { return (HBRUSH)GetSafeHandle(); }
  BOOL CreateSolidBrush(COLORREF crColor) { return Attach(::CreateSolidBrush(crColor)); }
  BOOL CreateHatchBrush(int nIndex, COLORREF crColor) { return Attach(::CreateHatchBrush(nIndex, crColor)); }
  BOOL CreateBrushIndirect(const LOGBRUSH* lpLogBrush) { return Attach(::CreateBrushIndirect(lpLogBrush)); }
  BOOL CreatePatternBrush(CBitmap* pBitmap);
  // A packed DIB is one memory block with the BITMAPINFO followed directly by the pixels. nUsage
  // says whether its colour table holds RGB values or indexes into the palette of the DC.
  BOOL CreateDIBPatternBrush(const void* lpPackedDIB, UINT nUsage) {
    return Attach(::CreateDIBPatternBrushPt(lpPackedDIB, nUsage));
  }
  // Takes the plain COLOR_ index, not the index plus one that window class backgrounds use. The
  // brush is a shared one kept by the system, not a new one.
  BOOL CreateSysColorBrush(int nIndex) { return Attach(::GetSysColorBrush(nIndex)); }
  int GetLogBrush(LOGBRUSH* pLogBrush) { return GetObject(sizeof(LOGBRUSH), pLogBrush); }
  static CBrush* PASCAL FromHandle(HBRUSH hBrush) { return (CBrush*)CGdiObject::FromHandle(hBrush); }
};

class PLATFORM_AFX_API CFont : public CGdiObject {
  DECLARE_DYNAMIC(CFont)
 public:
  operator HFONT() const { return (HFONT)GetSafeHandle(); }
  BOOL CreateFontIndirect(const LOGFONT* lpLogFont) { return Attach(::CreateFontIndirect(lpLogFont)); }
  // A negative nHeight asks for that character height, a positive one for the cell height
  // including internal leading, and zero for a default. Angles are in tenths of a degree, so an
  // nEscapement of 900 draws text running straight up.
  BOOL CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                  BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                  BYTE nQuality, BYTE nPitchAndFamily, LPCSTR lpszFacename) {
    return Attach(::CreateFont(nHeight, nWidth, nEscapement, nOrientation, nWeight, bItalic, bUnderline, cStrikeOut,
                               nCharSet, nOutPrecision, nClipPrecision, nQuality, nPitchAndFamily, lpszFacename));
  }
  // nPointSize in tenths of a point, converted through pDC (the screen when NULL).
  BOOL CreatePointFont(int nPointSize, LPCSTR lpszFaceName, CDC* pDC = nullptr);
  BOOL CreatePointFontIndirect(const LOGFONT* lpLogFont, CDC* pDC = nullptr);
  int GetLogFont(LOGFONT* pLogFont) { return GetObject(sizeof(LOGFONT), pLogFont); }
  static CFont* PASCAL FromHandle(HFONT hFont) { return (CFont*)CGdiObject::FromHandle(hFont); }
};

// Wrapper for device-dependent bitmaps. Creation that needs a reference DC is only declared here,
// because CDC is still an incomplete type at this point.
class PLATFORM_AFX_API CBitmap : public CGdiObject {
  DECLARE_DYNAMIC(CBitmap)
 public:
  operator HBITMAP() const { return (HBITMAP)GetSafeHandle(); }
  BOOL LoadBitmap(LPCSTR lpszResourceName);
  // MAKEINTRESOURCE stores the number in the low 16 bits of a pointer value, so one string
  // overload serves both names and numbers. ID 130 travels as the pointer value 0x82, and IDs must
  // fit in 16 bits.
  BOOL LoadBitmap(UINT nIDResource) { return LoadBitmap(MAKEINTRESOURCE(nIDResource)); }
  // The null instance makes the API look among the predefined system bitmaps (the OBM_ constants)
  // rather than in a module's resources.
  BOOL LoadOEMBitmap(UINT nIDBitmap) { return Attach(::LoadBitmap(nullptr, MAKEINTRESOURCE(nIDBitmap))); }
  // Each row of lpBits must be padded to a 16-bit boundary: a monochrome bitmap 10 pixels wide
  // needs 2 bytes per row. Null bits leave the contents undefined.
  BOOL CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits) {
    return Attach(::CreateBitmap(nWidth, nHeight, nPlanes, nBitcount, lpBits));
  }
  BOOL CreateBitmapIndirect(LPBITMAP lpBitmap) { return Attach(::CreateBitmapIndirect(lpBitmap)); }
  BOOL CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight);
  // Yields an ordinary compatible bitmap, so the caller need not handle its contents being
  // discarded.
  BOOL CreateDiscardableBitmap(CDC* pDC, int nWidth, int nHeight) { return CreateCompatibleBitmap(pDC, nWidth, nHeight); }
  int GetBitmap(BITMAP* pBitMap) { return GetObject(sizeof(BITMAP), pBitMap); }
  // dwCount is in bytes, and the return value is the number of bytes copied, zero on failure. The
  // bitmap must already exist, as this only overwrites its pixels.
  DWORD SetBitmapBits(DWORD dwCount, const void* lpBits) {
    return static_cast<DWORD>(::SetBitmapBits((HBITMAP)m_hObject, dwCount, lpBits));
  }
  DWORD GetBitmapBits(DWORD dwCount, LPVOID lpBits) const {
    return static_cast<DWORD>(::GetBitmapBits((HBITMAP)m_hObject, static_cast<LONG>(dwCount), lpBits));
  }
  CSize GetBitmapDimension() const;
  static CBitmap* PASCAL FromHandle(HBITMAP hBitmap) { return (CBitmap*)CGdiObject::FromHandle(hBitmap); }
};

class PLATFORM_AFX_API CPalette : public CGdiObject {
  DECLARE_DYNAMIC(CPalette)
 public:
  operator HPALETTE() const { return (HPALETTE)GetSafeHandle(); }
  BOOL CreatePalette(LPLOGPALETTE lpLogPalette) { return Attach(::CreatePalette(lpLogPalette)); }
  UINT GetPaletteEntries(UINT nStartIndex, UINT nNumEntries, LPPALETTEENTRY lpPaletteColors) const {
    return ::GetPaletteEntries((HPALETTE)m_hObject, nStartIndex, nNumEntries, lpPaletteColors);
  }
  UINT GetNearestPaletteIndex(COLORREF crColor) const { return ::GetNearestPaletteIndex((HPALETTE)m_hObject, crColor); }
  // Asking for zero entries with a null buffer makes GDI return the total number of entries
  // instead of copying any, so a 256-colour palette gives 256.
  int GetEntryCount() { return static_cast<int>(GetPaletteEntries(0, 0, nullptr)); }
  static CPalette* PASCAL FromHandle(HPALETTE hPalette) { return (CPalette*)CGdiObject::FromHandle(hPalette); }
};

// Region wrapper. The Create methods make a new region, whereas SetRectRgn, CombineRgn, CopyRgn
// and OffsetRgn change the one already held and need a valid handle first.
class PLATFORM_AFX_API CRgn : public CGdiObject {
  DECLARE_DYNAMIC(CRgn)
 public:
  operator HRGN() const { return (HRGN)GetSafeHandle(); }
  // The right and bottom edges lie outside the region: (0, 0, 10, 10) covers pixels 0 to 9 each
  // way, so PtInRegion(10, 10) is false.
  BOOL CreateRectRgn(int x1, int y1, int x2, int y2) { return Attach(::CreateRectRgn(x1, y1, x2, y2)); }
  BOOL CreateRectRgnIndirect(LPCRECT lpRect) { return Attach(::CreateRectRgnIndirect(lpRect)); }
  BOOL CreateEllipticRgn(int x1, int y1, int x2, int y2) { return Attach(::CreateEllipticRgn(x1, y1, x2, y2)); }
  BOOL CreateEllipticRgnIndirect(LPCRECT lpRect) { return Attach(::CreateEllipticRgnIndirect(lpRect)); }
  BOOL CreatePolygonRgn(const POINT* lpPoints, int nCount, int nMode) {
    return Attach(::CreatePolygonRgn(lpPoints, nCount, nMode));
  }
  // lpPoints holds the polygons one after another and lpPolyCounts gives the length of each.
  // Counts of {3, 4} with nCount 2 use the first 3 points, then the next 4, 7 in all.
  BOOL CreatePolyPolygonRgn(const POINT* lpPoints, const INT* lpPolyCounts, int nCount, int nPolyFillMode) {
    return Attach(::CreatePolyPolygonRgn(lpPoints, lpPolyCounts, nCount, nPolyFillMode));
  }
  BOOL CreateRoundRectRgn(int x1, int y1, int x2, int y2, int x3, int y3) {
    return Attach(::CreateRoundRectRgn(x1, y1, x2, y2, x3, y3));
  }
  BOOL CreateFromPath(CDC* pDC);
  void SetRectRgn(int x1, int y1, int x2, int y2) { ::SetRectRgn((HRGN)m_hObject, x1, y1, x2, y2); }
  void SetRectRgn(LPCRECT lpRect) {
    ::SetRectRgn((HRGN)m_hObject, lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
  }
  // The result replaces this region, which must already exist even as an empty rectangle, because
  // GDI creates no destination. pRgn2 may be null only for RGN_COPY; pRgn1 is dereferenced and
  // must not be. The return value is the region's complexity, with ERROR on failure and NULLREGION
  // for a valid empty result.
  int CombineRgn(const CRgn* pRgn1, const CRgn* pRgn2, int nCombineMode) {
    return ::CombineRgn((HRGN)m_hObject, (HRGN)pRgn1->GetSafeHandle(), pRgn2 ? (HRGN)pRgn2->GetSafeHandle() : nullptr,
                        nCombineMode);
  }
  int CopyRgn(const CRgn* pRgnSrc) {
    return ::CombineRgn((HRGN)m_hObject, (HRGN)pRgnSrc->GetSafeHandle(), nullptr, RGN_COPY);
  }
  BOOL EqualRgn(const CRgn* pRgn) const { return ::EqualRgn((HRGN)m_hObject, (HRGN)pRgn->GetSafeHandle()); }
  int OffsetRgn(int x, int y) { return ::OffsetRgn((HRGN)m_hObject, x, y); }
  int OffsetRgn(POINT point) { return ::OffsetRgn((HRGN)m_hObject, point.x, point.y); }
  int GetRgnBox(LPRECT lpRect) const { return ::GetRgnBox((HRGN)m_hObject, lpRect); }
  BOOL PtInRegion(int x, int y) const { return ::PtInRegion((HRGN)m_hObject, x, y); }
  BOOL PtInRegion(POINT point) const { return ::PtInRegion((HRGN)m_hObject, point.x, point.y); }
  BOOL RectInRegion(LPCRECT lpRect) const { return ::RectInRegion((HRGN)m_hObject, lpRect); }
  // The size and buffer arguments are in the opposite order to the API's. A null buffer returns
  // the number of bytes required, so call once to size the buffer and again to fill it.
  int GetRegionData(LPRGNDATA lpRgnData, int nCount) const {
    return static_cast<int>(::GetRegionData((HRGN)m_hObject, static_cast<DWORD>(nCount), lpRgnData));
  }
  static CRgn* PASCAL FromHandle(HRGN hRgn) { return (CRgn*)CGdiObject::FromHandle(hRgn); }
};

// Device context wrapper that separates where output goes from where attributes are read. With
// both handles equal it behaves like a plain DC; a derived class can point them at different
// devices, for example to draw into a metafile while measuring on a printer.
class PLATFORM_AFX_API CDC : public CObject {
  DECLARE_DYNCREATE(CDC)
 public:
  CDC();
  ~CDC() override;  // deletes a DC it created (CreateCompatibleDC, CreateDC ...)
  // Receives drawing and attribute changes. Also used for queries about the output itself, such as
  // GetPixel, GetClipBox and the currently selected objects.
  HDC m_hDC = nullptr;
  // Source for device capabilities, colours, modes, text metrics and coordinate conversion. While
  // it is null those queries fail even if m_hDC is valid.
  HDC m_hAttribDC = nullptr;
  // A stored flag, not something computed from the handles; IsPrinting simply reports it.
  BOOL m_bPrinting = FALSE;
  HDC GetSafeHdc() const;  // NULL for a NULL object
  operator HDC() const { return m_hDC; }
  BOOL Attach(HDC hDC);
  HDC Detach();
  // This and the next three methods only change a field: no DC is released or deleted, so the
  // handle's lifetime stays with whoever supplied it. They are virtual so that a derived class can
  // react to the switch.
  virtual void SetAttribDC(HDC hDC) { m_hAttribDC = hDC; }
  virtual void SetOutputDC(HDC hDC) { m_hDC = hDC; }
  virtual void ReleaseAttribDC() { m_hAttribDC = nullptr; }
  virtual void ReleaseOutputDC() { m_hDC = nullptr; }
  // A temporary wrapper (deleted at idle time) when hDC has no permanent one.
  static CDC* PASCAL FromHandle(HDC hDC);
  static void PASCAL DeleteTempMap();
  CWnd* GetWindow() const;
  BOOL IsPrinting() const { return m_bPrinting; }

  // Creation.
  BOOL CreateDC(LPCSTR lpszDriverName, LPCSTR lpszDeviceName, LPCSTR lpszOutput, const void* lpInitData);
  // An information context answers queries such as GetDeviceCaps and text metrics without the cost
  // of a full DC, but it cannot be drawn on.
  BOOL CreateIC(LPCSTR lpszDriverName, LPCSTR lpszDeviceName, LPCSTR lpszOutput, const void* lpInitData);
  // A new memory DC starts with a 1 by 1 monochrome bitmap, so select a real bitmap before drawing
  // or the output is lost.
  BOOL CreateCompatibleDC(CDC* pDC);
  BOOL DeleteDC();
  // Returns a level to pass to RestoreDC, or zero on failure. RestoreDC also accepts a relative
  // value, where -1 means the most recent save, and discards any saves made after the one
  // restored.
  virtual int SaveDC() { return ::SaveDC(m_hDC); }
  virtual BOOL RestoreDC(int nSavedDC) { return ::RestoreDC(m_hDC, nSavedDC); }
  int GetDeviceCaps(int nIndex) const { return ::GetDeviceCaps(m_hAttribDC, nIndex); }

  // Objects.
  CPen* SelectObject(CPen* pPen);
  CBrush* SelectObject(CBrush* pBrush);
  virtual CFont* SelectObject(CFont* pFont);
  CBitmap* SelectObject(CBitmap* pBitmap);
  int SelectObject(CRgn* pRgn);
  CGdiObject* SelectObject(CGdiObject* pObject);
  HGDIOBJ SelectObject(HGDIOBJ hObject);
  virtual CGdiObject* SelectStockObject(int nIndex);
  // The object found may have no permanent wrapper, so treat the returned pointer as short-lived.
  CPen* GetCurrentPen() const { return CPen::FromHandle((HPEN)::GetCurrentObject(m_hDC, OBJ_PEN)); }
  CBrush* GetCurrentBrush() const { return CBrush::FromHandle((HBRUSH)::GetCurrentObject(m_hDC, OBJ_BRUSH)); }
  CFont* GetCurrentFont() const { return CFont::FromHandle((HFONT)::GetCurrentObject(m_hDC, OBJ_FONT)); }
  CBitmap* GetCurrentBitmap() const { return CBitmap::FromHandle((HBITMAP)::GetCurrentObject(m_hDC, OBJ_BITMAP)); }
  CPalette* SelectPalette(CPalette* pPalette, BOOL bForceBackground);
  // Maps the selected palette to the system palette, so call it after SelectPalette and before
  // drawing. Returns the number of entries remapped, or GDI_ERROR.
  UINT RealizePalette() { return ::RealizePalette(m_hDC); }
  COLORREF GetNearestColor(COLORREF crColor) const { return ::GetNearestColor(m_hAttribDC, crColor); }

  // Attributes.
  COLORREF GetBkColor() const { return ::GetBkColor(m_hAttribDC); }
  virtual COLORREF SetBkColor(COLORREF crColor);
  int GetBkMode() const { return ::GetBkMode(m_hAttribDC); }
  int SetBkMode(int nBkMode);
  COLORREF GetTextColor() const { return ::GetTextColor(m_hAttribDC); }
  virtual COLORREF SetTextColor(COLORREF crColor);
  int GetROP2() const { return ::GetROP2(m_hAttribDC); }
  int SetROP2(int nDrawMode);
  int GetPolyFillMode() const { return ::GetPolyFillMode(m_hAttribDC); }
  int SetPolyFillMode(int nPolyFillMode);
  int GetStretchBltMode() const { return ::GetStretchBltMode(m_hAttribDC); }
  int SetStretchBltMode(int nStretchMode);
  UINT GetTextAlign() const { return ::GetTextAlign(m_hAttribDC); }
  UINT SetTextAlign(UINT nFlags);
  int GetTextCharacterExtra() const { return ::GetTextCharacterExtra(m_hAttribDC); }
  int SetTextCharacterExtra(int nCharExtra);
  // nBreakExtra is the total space to spread over nBreakCount break characters: 12 units over 4
  // spaces widens each by 3. GDI carries rounding error from one call to the next, so pass (0, 0)
  // before starting a new line.
  BOOL SetTextJustification(int nBreakExtra, int nBreakCount) {
    return ::SetTextJustification(m_hDC, nBreakExtra, nBreakCount);
  }
  int GetArcDirection() const { return ::GetArcDirection(m_hAttribDC); }
  int SetArcDirection(int nArcDirection);
  int GetGraphicsMode() const { return ::GetGraphicsMode(m_hAttribDC); }
  int SetGraphicsMode(int iMode);
  COLORREF GetDCBrushColor() const { return ::GetDCBrushColor(m_hAttribDC); }
  // Has a visible effect only while the stock DC_BRUSH is selected; DC_PEN works the same way with
  // SetDCPenColor.
  COLORREF SetDCBrushColor(COLORREF crColor) { return ::SetDCBrushColor(m_hDC, crColor); }
  COLORREF GetDCPenColor() const { return ::GetDCPenColor(m_hAttribDC); }
  COLORREF SetDCPenColor(COLORREF crColor) { return ::SetDCPenColor(m_hDC, crColor); }
  CPoint GetBrushOrg() const;
  CPoint SetBrushOrg(int x, int y);
  CPoint SetBrushOrg(POINT point) { return SetBrushOrg(point.x, point.y); }

  // Coordinates.
  int GetMapMode() const { return ::GetMapMode(m_hAttribDC); }
  virtual int SetMapMode(int nMapMode);
  CPoint GetViewportOrg() const;
  virtual CPoint SetViewportOrg(int x, int y);
  // Forwards to the virtual form, so a derived class that overrides the two-integer version also
  // catches calls made with a POINT.
  CPoint SetViewportOrg(POINT point) { return SetViewportOrg(point.x, point.y); }
  virtual CPoint OffsetViewportOrg(int nWidth, int nHeight);
  CSize GetViewportExt() const;
  virtual CSize SetViewportExt(int cx, int cy);
  CSize SetViewportExt(SIZE size) { return SetViewportExt(size.cx, size.cy); }
  virtual CSize ScaleViewportExt(int xNum, int xDenom, int yNum, int yDenom);
  CPoint GetWindowOrg() const;
  CPoint SetWindowOrg(int x, int y);
  CPoint SetWindowOrg(POINT point) { return SetWindowOrg(point.x, point.y); }
  CPoint OffsetWindowOrg(int nWidth, int nHeight);
  CSize GetWindowExt() const;
  virtual CSize SetWindowExt(int cx, int cy);
  CSize SetWindowExt(SIZE size) { return SetWindowExt(size.cx, size.cy); }
  virtual CSize ScaleWindowExt(int xNum, int xDenom, int yNum, int yDenom);
  void DPtoLP(LPPOINT lpPoints, int nCount = 1) const { ::DPtoLP(m_hAttribDC, lpPoints, nCount); }
  // Relies on RECT having the same layout as two consecutive POINTs, left/top then right/bottom,
  // hence the count of 2. In a mapping mode whose y axis points up, the converted top is greater
  // than the bottom, so normalise the rectangle before testing against it.
  void DPtoLP(LPRECT lpRect) const { ::DPtoLP(m_hAttribDC, reinterpret_cast<LPPOINT>(lpRect), 2); }
  void DPtoLP(LPSIZE lpSize) const;
  void LPtoDP(LPPOINT lpPoints, int nCount = 1) const { ::LPtoDP(m_hAttribDC, lpPoints, nCount); }
  void LPtoDP(LPRECT lpRect) const { ::LPtoDP(m_hAttribDC, reinterpret_cast<LPPOINT>(lpRect), 2); }
  void LPtoDP(LPSIZE lpSize) const;
  // HIMETRIC (0.01 mm) against logical units of this DC.
  void DPtoHIMETRIC(LPSIZE lpSize) const;
  void HIMETRICtoDP(LPSIZE lpSize) const;
  void LPtoHIMETRIC(LPSIZE lpSize) const;
  void HIMETRICtoLP(LPSIZE lpSize) const;

  // Clipping.
  virtual int GetClipBox(LPRECT lpRect) const { return ::GetClipBox(m_hDC, lpRect); }
  virtual BOOL PtVisible(int x, int y) const { return ::PtVisible(m_hDC, x, y); }
  BOOL PtVisible(POINT point) const { return PtVisible(point.x, point.y); }
  virtual BOOL RectVisible(LPCRECT lpRect) const { return ::RectVisible(m_hDC, lpRect); }
  int SelectClipRgn(CRgn* pRgn);
  int SelectClipRgn(CRgn* pRgn, int nMode);
  int ExcludeClipRect(int x1, int y1, int x2, int y2);
  int ExcludeClipRect(LPCRECT lpRect) { return ExcludeClipRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
  int ExcludeUpdateRgn(CWnd* pWnd);
  int IntersectClipRect(int x1, int y1, int x2, int y2);
  int IntersectClipRect(LPCRECT lpRect) {
    return IntersectClipRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
  }
  int OffsetClipRgn(int x, int y);
  int OffsetClipRgn(SIZE size) { return OffsetClipRgn(size.cx, size.cy); }
  // Needs a path already closed with EndPath, and uses that path up.
  BOOL SelectClipPath(int nMode) { return ::SelectClipPath(m_hDC, nMode); }

  // Lines and figures.
  CPoint GetCurrentPosition() const;
  CPoint MoveTo(int x, int y);
  CPoint MoveTo(POINT point) { return MoveTo(point.x, point.y); }
  BOOL LineTo(int x, int y);
  BOOL LineTo(POINT point) { return LineTo(point.x, point.y); }
  // The first four values bound the full ellipse. The last two points need not lie on it: the arc
  // starts and ends where the lines from the centre through them cross the curve.
  BOOL Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    return ::Arc(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4);
  }
  BOOL Arc(LPCRECT lpRect, POINT ptStart, POINT ptEnd) {
    return ::Arc(m_hDC, lpRect->left, lpRect->top, lpRect->right, lpRect->bottom, ptStart.x, ptStart.y, ptEnd.x,
                 ptEnd.y);
  }
  // Unlike Arc, first draws a line from the current position to the start of the arc and then
  // moves the current position to its end.
  BOOL ArcTo(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    return ::ArcTo(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4);
  }
  BOOL Polyline(const POINT* lpPoints, int nCount) { return ::Polyline(m_hDC, lpPoints, nCount); }
  BOOL PolylineTo(const POINT* lpPoints, int nCount) { return ::PolylineTo(m_hDC, lpPoints, static_cast<DWORD>(nCount)); }
  BOOL PolyPolyline(const POINT* lpPoints, const DWORD* lpPolyPoints, int nCount) {
    return ::PolyPolyline(m_hDC, lpPoints, lpPolyPoints, static_cast<DWORD>(nCount));
  }
  // The first curve takes 4 points and each further one takes 3, starting where the last ended, so
  // nCount must be 4, 7, 10 and so on. PolyBezierTo starts from the current position and needs a
  // multiple of 3.
  BOOL PolyBezier(const POINT* lpPoints, int nCount) { return ::PolyBezier(m_hDC, lpPoints, static_cast<DWORD>(nCount)); }
  BOOL PolyBezierTo(const POINT* lpPoints, int nCount) {
    return ::PolyBezierTo(m_hDC, lpPoints, static_cast<DWORD>(nCount));
  }
  void FillRect(LPCRECT lpRect, CBrush* pBrush);
  void FrameRect(LPCRECT lpRect, CBrush* pBrush);
  void InvertRect(LPCRECT lpRect) { ::InvertRect(m_hDC, lpRect); }
  void FillSolidRect(LPCRECT lpRect, COLORREF clr);
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF clr);
  void Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight);
  void Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight);
  // Drawn by XOR, so a second call with the same rectangle erases it. Erase with the same
  // coordinates before moving or scrolling the content.
  void DrawFocusRect(LPCRECT lpRect) { ::DrawFocusRect(m_hDC, lpRect); }
  void DrawDragRect(LPCRECT lpRect, SIZE size, LPCRECT lpRectLast, SIZE sizeLast, CBrush* pBrush = nullptr,
                    CBrush* pBrushLast = nullptr);
  // The rectangle is not const because BF_ADJUST shrinks it to the area inside the edge; pass a
  // copy if the original is still needed.
  BOOL DrawEdge(LPRECT lpRect, UINT nEdge, UINT nFlags) { return ::DrawEdge(m_hDC, lpRect, nEdge, nFlags); }
  BOOL DrawFrameControl(LPRECT lpRect, UINT nType, UINT nState) {
    return ::DrawFrameControl(m_hDC, lpRect, nType, nState);
  }
  BOOL DrawIcon(int x, int y, HICON hIcon) { return ::DrawIcon(m_hDC, x, y, hIcon); }
  BOOL DrawIcon(POINT point, HICON hIcon) { return ::DrawIcon(m_hDC, point.x, point.y, hIcon); }
  BOOL DrawState(CPoint pt, CSize size, HBITMAP hBitmap, UINT nFlags, HBRUSH hBrush = nullptr);
  BOOL DrawState(CPoint pt, CSize size, HICON hIcon, UINT nFlags, HBRUSH hBrush = nullptr);
  BOOL DrawState(CPoint pt, CSize size, LPCSTR lpszText, UINT nFlags, BOOL bPrefixText = TRUE, int nTextLen = 0,
                 HBRUSH hBrush = nullptr);
  BOOL Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    return ::Chord(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4);
  }
  BOOL Ellipse(int x1, int y1, int x2, int y2) { return ::Ellipse(m_hDC, x1, y1, x2, y2); }
  BOOL Ellipse(LPCRECT lpRect) { return ::Ellipse(m_hDC, lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
  BOOL Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    return ::Pie(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4);
  }
  BOOL Polygon(const POINT* lpPoints, int nCount) { return ::Polygon(m_hDC, lpPoints, nCount); }
  BOOL PolyPolygon(const POINT* lpPoints, const INT* lpPolyCounts, int nCount) {
    return ::PolyPolygon(m_hDC, lpPoints, lpPolyCounts, nCount);
  }
  BOOL Rectangle(int x1, int y1, int x2, int y2) { return ::Rectangle(m_hDC, x1, y1, x2, y2); }
  BOOL Rectangle(LPCRECT lpRect) {
    return ::Rectangle(m_hDC, lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
  }
  // x3 and y3 are the full width and height of the corner ellipse, not radii: corners of radius 5
  // need 10 and 10.
  BOOL RoundRect(int x1, int y1, int x2, int y2, int x3, int y3) { return ::RoundRect(m_hDC, x1, y1, x2, y2, x3, y3); }
  BOOL RoundRect(LPCRECT lpRect, POINT point) {
    return ::RoundRect(m_hDC, lpRect->left, lpRect->top, lpRect->right, lpRect->bottom, point.x, point.y);
  }
  BOOL FillRgn(CRgn* pRgn, CBrush* pBrush);
  BOOL FrameRgn(CRgn* pRgn, CBrush* pBrush, int nWidth, int nHeight);
  BOOL InvertRgn(CRgn* pRgn);
  BOOL PaintRgn(CRgn* pRgn);

  // Pixels and blocks.
  COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
  COLORREF GetPixel(POINT point) const { return ::GetPixel(m_hDC, point.x, point.y); }
  COLORREF SetPixel(int x, int y, COLORREF crColor) { return ::SetPixel(m_hDC, x, y, crColor); }
  COLORREF SetPixel(POINT point, COLORREF crColor) { return ::SetPixel(m_hDC, point.x, point.y, crColor); }
  // Reports only success, not the colour actually set, which spares GDI from working it out.
  BOOL SetPixelV(int x, int y, COLORREF crColor) { return ::SetPixelV(m_hDC, x, y, crColor); }
  BOOL SetPixelV(POINT point, COLORREF crColor) { return ::SetPixelV(m_hDC, point.x, point.y, crColor); }
  // Has no source DC, so only raster operations without a source term work, such as PATCOPY,
  // PATINVERT, DSTINVERT, BLACKNESS and WHITENESS.
  BOOL PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop) {
    return ::PatBlt(m_hDC, x, y, nWidth, nHeight, dwRop);
  }
  BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop);
  BOOL StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                  int nSrcHeight, DWORD dwRop);
  BOOL MaskBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, CBitmap& maskBitmap, int xMask,
               int yMask, DWORD dwRop);
  BOOL TransparentBlt(int xDest, int yDest, int nDestWidth, int nDestHeight, CDC* pSrcDC, int xSrc, int ySrc,
                      int nSrcWidth, int nSrcHeight, UINT clrTransparent);
  // If the blend uses AC_SRC_ALPHA, the source's colour channels must already be multiplied by
  // their alpha: full red at alpha 128 is stored as 128, not 255.
  BOOL AlphaBlend(int xDest, int yDest, int nDestWidth, int nDestHeight, CDC* pSrcDC, int xSrc, int ySrc,
                  int nSrcWidth, int nSrcHeight, BLENDFUNCTION blend);
  // dwMode decides how pMesh is read, as GRADIENT_RECT or GRADIENT_TRIANGLE elements that index
  // pVertices. Vertex colour channels are 16 bits wide, so full intensity is 0xFF00 rather than
  // 0xFF.
  BOOL GradientFill(TRIVERTEX* pVertices, ULONG nVertices, void* pMesh, ULONG nMeshElements, DWORD dwMode) {
    return ::GradientFill(m_hDC, pVertices, nVertices, pMesh, nMeshElements, dwMode);
  }
  BOOL ScrollDC(int dx, int dy, LPCRECT lpRectScroll, LPCRECT lpRectClip, CRgn* pRgnUpdate, LPRECT lpRectUpdate);

  // Text.
  virtual BOOL TextOut(int x, int y, LPCSTR lpszString, int nCount);
  // Goes through the virtual overload, so a derived DC that redirects text output also sees
  // CString calls. The CString forms of ExtTextOut, TabbedTextOut and DrawText work the same way.
  BOOL TextOut(int x, int y, const CString& str) { return TextOut(x, y, (LPCSTR)str, str.GetLength()); }
  virtual BOOL ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCSTR lpszString, UINT nCount,
                          LPINT lpDxWidths);
  BOOL ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, const CString& str, LPINT lpDxWidths) {
    return ExtTextOut(x, y, nOptions, lpRect, (LPCSTR)str, static_cast<UINT>(str.GetLength()), lpDxWidths);
  }
  virtual CSize TabbedTextOut(int x, int y, LPCSTR lpszString, int nCount, int nTabPositions,
                              LPINT lpnTabStopPositions, int nTabOrigin);
  CSize TabbedTextOut(int x, int y, const CString& str, int nTabPositions, LPINT lpnTabStopPositions,
                      int nTabOrigin) {
    return TabbedTextOut(x, y, (LPCSTR)str, str.GetLength(), nTabPositions, lpnTabStopPositions, nTabOrigin);
  }
  virtual int DrawText(LPCSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat);
  int DrawText(const CString& str, LPRECT lpRect, UINT nFormat) {
    return DrawText((LPCSTR)str, str.GetLength(), lpRect, nFormat);
  }
  // The text is a writable buffer because DT_MODIFYSTRING, combined with an ellipsis flag, writes
  // the shortened text back and may add up to four characters, so leave that much room.
  virtual int DrawTextEx(LPSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat, LPDRAWTEXTPARAMS lpDTParams);
  int DrawTextEx(const CString& str, LPRECT lpRect, UINT nFormat, LPDRAWTEXTPARAMS lpDTParams);
  // The text (lpfnOutput null: lpData is the text) or what lpfnOutput draws, in the brush
  // (the gray-text colour when null).
  virtual BOOL GrayString(CBrush* pBrush, BOOL(CALLBACK* lpfnOutput)(HDC, LPARAM, int), LPARAM lpData, int nCount,
                          int x, int y, int nWidth, int nHeight);
  CSize GetTextExtent(LPCSTR lpszString, int nCount) const;
  CSize GetTextExtent(const CString& str) const { return GetTextExtent((LPCSTR)str, str.GetLength()); }
  CSize GetOutputTextExtent(LPCSTR lpszString, int nCount) const;
  CSize GetOutputTextExtent(const CString& str) const { return GetOutputTextExtent((LPCSTR)str, str.GetLength()); }
  CSize GetTabbedTextExtent(LPCSTR lpszString, int nCount, int nTabPositions, LPINT lpnTabStopPositions) const;
  CSize GetTabbedTextExtent(const CString& str, int nTabPositions, LPINT lpnTabStopPositions) const {
    return GetTabbedTextExtent((LPCSTR)str, str.GetLength(), nTabPositions, lpnTabStopPositions);
  }
  // lpnFit receives how many characters fit within nMaxExtent, and alpDx the running width after
  // each one. Either may be null; with a null lpnFit the limit is ignored and the whole string is
  // measured.
  BOOL GetTextExtentExPoint(LPCSTR lpszString, int nCount, int nMaxExtent, LPINT lpnFit, LPINT alpDx,
                            LPSIZE lpSize) const {
    return ::GetTextExtentExPoint(m_hAttribDC, lpszString, nCount, nMaxExtent, lpnFit, alpDx, lpSize);
  }
  BOOL GetTextMetrics(LPTEXTMETRIC lpMetrics) const { return ::GetTextMetrics(m_hAttribDC, lpMetrics); }
  // Measures on the output device, while GetTextMetrics uses the attribute device. The two can
  // differ when the handles do, so take layout values from one of them consistently.
  BOOL GetOutputTextMetrics(LPTEXTMETRIC lpMetrics) const { return ::GetTextMetrics(m_hDC, lpMetrics); }
  int GetTextFace(int nCount, LPSTR lpszFacename) const { return ::GetTextFace(m_hAttribDC, nCount, lpszFacename); }
  int GetTextFace(CString& rString) const;
  // The range includes both ends, so the buffer needs nLastChar - nFirstChar + 1 entries: 'A' to
  // 'Z' takes 26.
  BOOL GetCharWidth(UINT nFirstChar, UINT nLastChar, LPINT lpBuffer) const {
    return ::GetCharWidth32(m_hAttribDC, nFirstChar, nLastChar, lpBuffer);
  }
  BOOL GetCharABCWidths(UINT nFirstChar, UINT nLastChar, LPABC lpabc) const {
    return ::GetCharABCWidths(m_hAttribDC, nFirstChar, nLastChar, lpabc);
  }

  // Paths.
  BOOL BeginPath() { return ::BeginPath(m_hDC); }
  BOOL EndPath() { return ::EndPath(m_hDC); }
  BOOL AbortPath() { return ::AbortPath(m_hDC); }
  BOOL CloseFigure() { return ::CloseFigure(m_hDC); }
  BOOL FillPath() { return ::FillPath(m_hDC); }
  BOOL StrokePath() { return ::StrokePath(m_hDC); }
  BOOL StrokeAndFillPath() { return ::StrokeAndFillPath(m_hDC); }

  // Printing.
  int StartDoc(LPDOCINFO lpDocInfo) { return ::StartDoc(m_hDC, lpDocInfo); }
  int StartDoc(LPCSTR lpszDocName);
  int StartPage() { return ::StartPage(m_hDC); }
  int EndPage() { return ::EndPage(m_hDC); }
  int EndDoc() { return ::EndDoc(m_hDC); }
  int AbortDoc() { return ::AbortDoc(m_hDC); }
  // Install the callback before StartDoc. GDI calls it while printing, and a FALSE return cancels
  // the job.
  int SetAbortProc(BOOL(CALLBACK* lpfn)(HDC, int)) { return ::SetAbortProc(m_hDC, lpfn); }
  // A printer escape of the older interface (::Escape).
  virtual int Escape(int nEscape, int nCount, LPCSTR lpszInData, LPVOID lpOutData);

 private:
  // Private, so the window DC classes below cannot set it themselves. It starts FALSE, leaving a
  // wrapper without ownership until something sets it.
  BOOL m_bOwned = FALSE;  // made by CreateDC/CreateIC/CreateCompatibleDC: DeleteDC frees it
};

// DC for handling WM_PAINT.
class PLATFORM_AFX_API CPaintDC : public CDC {
  DECLARE_DYNAMIC(CPaintDC)
 public:
  explicit CPaintDC(CWnd* pWnd);
  ~CPaintDC() override;
  // The structure that BeginPaint fills and EndPaint expects back. Painting code can read rcPaint
  // to limit its work but should not alter the contents.
  PAINTSTRUCT m_ps;

 protected:
  HWND m_hWnd;
};

// DC for the client area of a window, usually outside WM_PAINT.
class PLATFORM_AFX_API CClientDC : public CDC {
  DECLARE_DYNAMIC(CClientDC)
 public:
  explicit CClientDC(CWnd* pWnd);
  ~CClientDC() override;

 protected:
  // A DC obtained from a window goes back through ReleaseDC, which takes the window as well as the
  // DC. Storing the handle avoids depending on the CWnd wrapper later.
  HWND m_hWnd;
};

// DC for the whole window, including its frame and caption, with the origin at the window's
// top-left corner.
class PLATFORM_AFX_API CWindowDC : public CDC {
  DECLARE_DYNAMIC(CWindowDC)
 public:
  explicit CWindowDC(CWnd* pWnd);
  ~CWindowDC() override;

 protected:
  HWND m_hWnd;
};

// Image list wrapper with its own handle type and map, so it derives from CObject rather than
// CGdiObject. Methods take zero-based image indexes.
class PLATFORM_AFX_API CImageList : public CObject {
  DECLARE_DYNCREATE(CImageList)
 public:
  CImageList();
  ~CImageList() override;  // destroys the list it still holds
  HIMAGELIST m_hImageList = nullptr;
  operator HIMAGELIST() const { return m_hImageList; }
  HIMAGELIST GetSafeHandle() const;  // NULL for a NULL object
  BOOL Attach(HIMAGELIST hImageList);
  HIMAGELIST Detach();
  static CImageList* PASCAL FromHandle(HIMAGELIST hImageList);
  static void PASCAL DeleteTempMap();

  BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);
  BOOL Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask);
  BOOL Create(LPCSTR lpszBitmapID, int cx, int nGrow, COLORREF crMask);
  // Makes an independent copy, so each wrapper has its own list to destroy and later changes to
  // one do not affect the other. pImageList must not be null, because its field is read directly.
  BOOL Create(CImageList* pImageList) { return Attach(ImageList_Duplicate(pImageList->m_hImageList)); }
  BOOL DeleteImageList();
  int GetImageCount() const { return ImageList_GetImageCount(m_hImageList); }
  // Growing the list this way adds slots with undefined images, so fill them with Replace before
  // drawing.
  BOOL SetImageCount(UINT uNewCount) { return ImageList_SetImageCount(m_hImageList, uNewCount); }
  COLORREF SetBkColor(COLORREF cr) { return ImageList_SetBkColor(m_hImageList, cr); }
  COLORREF GetBkColor() const { return ImageList_GetBkColor(m_hImageList); }
  // The bitmap handles returned in the structure still belong to the image list; do not delete
  // them or change their contents.
  BOOL GetImageInfo(int nImage, IMAGEINFO* pImageInfo) const {
    return ImageList_GetImageInfo(m_hImageList, nImage, pImageInfo);
  }
  BOOL GetIconSize(int* cx, int* cy) const { return ImageList_GetIconSize(m_hImageList, cx, cy); }
  int Add(CBitmap* pbmImage, CBitmap* pbmMask);
  int Add(CBitmap* pbmImage, COLORREF crMask);
  // Copies the icon's image, so the caller still owns hIcon. Returns the new index, or -1 on
  // failure.
  int Add(HICON hIcon) { return ImageList_AddIcon(m_hImageList, hIcon); }
  // Later images move down by one: after removing index 2, the former 3 becomes 2, so adjust
  // stored indexes. Passing -1 empties the list.
  BOOL Remove(int nImage) { return ImageList_Remove(m_hImageList, nImage); }
  BOOL Replace(int nImage, CBitmap* pbmImage, CBitmap* pbmMask);
  // Returns the index used, or -1 on failure, not a BOOL; index 0 is a success. Passing -1 as
  // nImage appends the icon.
  int Replace(int nImage, HICON hIcon) { return ImageList_ReplaceIcon(m_hImageList, nImage, hIcon); }
  // Creates a new icon on each call, which the caller must free with DestroyIcon.
  HICON ExtractIcon(int nImage) { return ImageList_GetIcon(m_hImageList, nImage, ILD_NORMAL); }
  BOOL Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle);
  BOOL DrawEx(CDC* pDC, int nImage, POINT pt, SIZE sz, COLORREF clrBk, COLORREF clrFg, UINT nStyle);
  // nOverlay is a one-based slot, not an image index. Drawing selects the slot through
  // INDEXTOOVERLAYMASK in the style flags.
  BOOL SetOverlayImage(int nImage, int nOverlay) { return ImageList_SetOverlayImage(m_hImageList, nImage, nOverlay); }
};

// A menu handle with its wrapper and the menu functions.
class PLATFORM_AFX_API CMenu : public CObject {
  DECLARE_DYNCREATE(CMenu)
 public:
  CMenu();
  ~CMenu() override;  // destroys the menu it still holds
  HMENU m_hMenu = nullptr;
  operator HMENU() const { return GetSafeHmenu(); }
  HMENU GetSafeHmenu() const;  // NULL for a NULL object
  BOOL Attach(HMENU hMenu);
  HMENU Detach();
  static CMenu* PASCAL FromHandle(HMENU hMenu);
  static void PASCAL DeleteTempMap();
  BOOL operator==(const CMenu& menu) const { return menu.m_hMenu == m_hMenu; }
  BOOL operator!=(const CMenu& menu) const { return menu.m_hMenu != m_hMenu; }

  // Creates a menu bar; submenus and shortcut menus need CreatePopupMenu instead.
  BOOL CreateMenu() { return Attach(::CreateMenu()); }
  BOOL CreatePopupMenu() { return Attach(::CreatePopupMenu()); }
  BOOL LoadMenu(LPCSTR lpszResourceName);
  BOOL LoadMenu(UINT nIDResource) { return LoadMenu(MAKEINTRESOURCE(nIDResource)); }
  BOOL LoadMenuIndirect(const void* lpMenuTemplate) {
    return Attach(::LoadMenuIndirect(static_cast<const MENUTEMPLATE*>(lpMenuTemplate)));
  }
  BOOL DestroyMenu();
  // Also destroys any submenu the item opens, leaving handles to it invalid. RemoveMenu detaches
  // the submenu without destroying it, and the caller must then reuse or destroy it.
  BOOL DeleteMenu(UINT nPosition, UINT nFlags) { return ::DeleteMenu(m_hMenu, nPosition, nFlags); }
  BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect = nullptr);
  BOOL TrackPopupMenuEx(UINT fuFlags, int x, int y, CWnd* pWnd, LPTPMPARAMS lptpm);
  // The defaults let a separator be added with just AppendMenu(MF_SEPARATOR). With MF_POPUP,
  // nIDNewItem carries the submenu's handle instead of a command ID.
  BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCSTR lpszNewItem = nullptr) {
    return ::AppendMenu(m_hMenu, nFlags, nIDNewItem, lpszNewItem);
  }
  // MF_BITMAP tells the API that the string argument is really a bitmap handle. The menu does not
  // take ownership, so the bitmap must outlive the item.
  BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, const CBitmap* pBmp) {
    return ::AppendMenu(m_hMenu, nFlags | MF_BITMAP, nIDNewItem, (LPCSTR)pBmp->GetSafeHandle());
  }
  // Returns the previous state, or -1 if the item does not exist, which appears as 0xFFFFFFFF
  // after the cast. EnableMenuItem reports a missing item the same way.
  UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck) {
    return static_cast<UINT>(::CheckMenuItem(m_hMenu, nIDCheckItem, nCheck));
  }
  UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable) {
    return static_cast<UINT>(::EnableMenuItem(m_hMenu, nIDEnableItem, nEnable));
  }
  BOOL CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags) {
    return ::CheckMenuRadioItem(m_hMenu, nIDFirst, nIDLast, nIDItem, nFlags);
  }
  BOOL SetDefaultItem(UINT uItem, BOOL fByPos = FALSE) { return ::SetMenuDefaultItem(m_hMenu, uItem, fByPos); }
  // The arguments are in a different order from the API's. Both are integer types, so the compiler
  // would not notice a swap.
  UINT GetDefaultItem(UINT gmdiFlags, BOOL fByPos = FALSE) {
    return ::GetMenuDefaultItem(m_hMenu, fByPos, gmdiFlags);
  }
  // The API's failure value of -1 becomes 0xFFFFFFFF here, so check for it before using the count
  // as a loop bound.
  UINT GetMenuItemCount() const { return static_cast<UINT>(::GetMenuItemCount(m_hMenu)); }
  // Returns 0xFFFFFFFF for an item that opens a submenu, since such an item has no command ID.
  UINT GetMenuItemID(int nPos) const { return ::GetMenuItemID(m_hMenu, nPos); }
  // For an item with a submenu the low byte holds the flags and the high byte the submenu's item
  // count: a plain popup (MF_POPUP, 0x10) with 5 items gives 0x0510. A missing item gives
  // 0xFFFFFFFF.
  UINT GetMenuState(UINT nID, UINT nFlags) const { return ::GetMenuState(m_hMenu, nID, nFlags); }
  // nMaxCount includes the terminating null, and longer text is cut. A null buffer returns the
  // text length, so allocate one more than that.
  int GetMenuString(UINT nIDItem, LPSTR lpString, int nMaxCount, UINT nFlags) const {
    return ::GetMenuString(m_hMenu, nIDItem, lpString, nMaxCount, nFlags);
  }
  int GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const;
  // Set cbSize and fMask first: the API rejects a wrong size and fills only the fields the mask
  // names. uItem is a command ID unless fByPos is TRUE.
  BOOL GetMenuItemInfo(UINT uItem, LPMENUITEMINFO lpMenuItemInfo, BOOL fByPos = FALSE) {
    return ::GetMenuItemInfo(m_hMenu, uItem, fByPos, lpMenuItemInfo);
  }
  BOOL SetMenuItemInfo(UINT uItem, LPMENUITEMINFO lpMenuItemInfo, BOOL fByPos = FALSE) {
    return ::SetMenuItemInfo(m_hMenu, uItem, fByPos, lpMenuItemInfo);
  }
  BOOL InsertMenuItem(UINT uItem, LPMENUITEMINFO lpMenuItemInfo, BOOL fByPos = FALSE) {
    return ::InsertMenuItem(m_hMenu, uItem, fByPos, lpMenuItemInfo);
  }
  // The submenu still belongs to this menu, so do not destroy it through the returned wrapper. An
  // item without a submenu makes the API return null, which is passed on to FromHandle.
  CMenu* GetSubMenu(int nPos) const { return CMenu::FromHandle(::GetSubMenu(m_hMenu, nPos)); }
  BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCSTR lpszNewItem = nullptr) {
    return ::InsertMenu(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
  }
  // Replaces the whole item, and if the old one opened a submenu, that submenu is destroyed.
  BOOL ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCSTR lpszNewItem = nullptr) {
    return ::ModifyMenu(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
  }
  BOOL RemoveMenu(UINT nPosition, UINT nFlags) { return ::RemoveMenu(m_hMenu, nPosition, nFlags); }

  // Owner-drawn menu items.
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
  // Windows asks for the size before it first shows an owner-drawn item, then asks for drawing
  // whenever the item's appearance changes, so the size cannot depend on anything DrawItem works
  // out.
  virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
};
