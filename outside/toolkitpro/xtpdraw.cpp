// The current edition's drawing helpers and its colour and image managers.
#include "toolkitpro/xtpdraw.h"

#include <algorithm>
#include <cstring>

// ---- Compatible DC -------------------------------------------------------------------------------

CXTPCompatibleDC::CXTPCompatibleDC(CDC* pDC, CBitmap* pBitmap)
    : CXTPCompatibleDC(pDC, pBitmap ? static_cast<HBITMAP>(pBitmap->GetSafeHandle()) : nullptr) {}

// The bitmap is selected but not owned, so it must outlive this DC.
CXTPCompatibleDC::CXTPCompatibleDC(CDC* pDC, HBITMAP hBitmap) : m_hOldBitmap(nullptr) {
  CreateCompatibleDC(pDC);
  if (m_hDC && hBitmap) m_hOldBitmap = ::SelectObject(m_hDC, hBitmap);
}

CXTPCompatibleDC::~CXTPCompatibleDC() {
  // Frees the caller's bitmap for use in another DC; the base class then deletes the DC itself.
  if (m_hDC && m_hOldBitmap) ::SelectObject(m_hDC, m_hOldBitmap);
}

// ---- Buffered DC -----------------------------------------------------------------------------------

CXTPBufferDC::CXTPBufferDC(HDC hDestDC, const CRect& rcPaint) : m_hOldBitmap(nullptr), m_bValid(TRUE) {
  Init(hDestDC, rcPaint);
}

CXTPBufferDC::CXTPBufferDC(CPaintDC& paintDC) : m_hOldBitmap(nullptr), m_bValid(TRUE) {
  Init(paintDC.m_hDC, CRect(paintDC.m_ps.rcPaint));
}

// Sets up a bitmap the size of the paint rectangle, or falls back to drawing on the target. A null
// m_hOldBitmap marks the fallback for the other methods.
void CXTPBufferDC::Init(HDC hDestDC, const CRect& rcPaint) {
  m_destDC.Attach(hDestDC);
  m_rect = rcPaint;
  if (m_rect.IsRectEmpty() || !CreateCompatibleDC(&m_destDC) ||
      !m_bitmap.CreateCompatibleBitmap(&m_destDC, m_rect.Width(), m_rect.Height())) {
    m_bValid = FALSE;
    // The memory DC has to go first, as its handle is overwritten next and would be lost.
    if (m_hDC) DeleteDC();
    // Drawing goes straight to the target.
    m_hDC = m_hAttribDC = hDestDC;
    return;
  }
  m_hOldBitmap = ::SelectObject(m_hDC, m_bitmap.GetSafeHandle());
  // Lets callers draw in the target's coordinates: for a rectangle at (100, 50), that point lands
  // on the bitmap's pixel (0, 0).
  SetWindowOrg(m_rect.left, m_rect.top);
  FillSolidRect(m_rect, ::GetSysColor(COLOR_3DFACE));
}

// Copies the buffer to the target while the bitmap is still selected, then puts the old one back.
// In the fallback the handle is cleared, or the base class would delete the target's DC.
CXTPBufferDC::~CXTPBufferDC() {
  if (m_hOldBitmap) {
    if (m_bValid)
      m_destDC.BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, m_rect.left, m_rect.top,
                      SRCCOPY);
    ::SelectObject(m_hDC, m_hOldBitmap);
  } else {
    m_hDC = m_hAttribDC = nullptr;  // the target's, not ours
  }
  // Without this, m_destDC's destructor would delete a DC that belongs to the caller.
  m_destDC.Detach();
}

// Stops the final copy to the target. In the fallback it changes nothing, since the drawing is
// already there.
void CXTPBufferDC::Discard() { m_bValid = FALSE; }

// Overwrites the whole buffer with what the target shows now, so it belongs before any drawing.
// The fallback needs no copy.
void CXTPBufferDC::TakeSnapshot() {
  if (m_hOldBitmap)
    BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), &m_destDC, m_rect.left, m_rect.top, SRCCOPY);
}

// ---- Colour manager ----------------------------------------------------------------------------------

CXTPColorManager::CXTPColorManager() { RefreshColors(); }

CXTPColorManager& CXTPColorManager::Instance() {
  static CXTPColorManager manager;
  return manager;
}

CXTPColorManager* XTPColorManager() { return &CXTPColorManager::Instance(); }

// CLR_DEFAULT in a slot means no colour of its own: the system colour is then asked for on each
// call, so changes to it show at once. An index outside 0 to 30 gives CLR_NONE.
COLORREF CXTPColorManager::GetColor(int nIndex) const {
  if (nIndex < 0 || nIndex > 30) return CLR_NONE;
  return m_clrOwn[nIndex] != CLR_DEFAULT ? m_clrOwn[nIndex] : ::GetSysColor(nIndex);
}

// Passing CLR_DEFAULT removes the override; an index out of range is ignored.
void CXTPColorManager::SetColor(int nIndex, COLORREF clr) {
  if (nIndex >= 0 && nIndex <= 30) m_clrOwn[nIndex] = clr;
}

void CXTPColorManager::RefreshColors() { std::fill(std::begin(m_clrOwn), std::end(m_clrOwn), CLR_DEFAULT); }

// The dark colour is passed first, the reverse of this method's own order. An nDelta of 130 counts
// as 100, and -5 as 0.
COLORREF CXTPColorManager::LightColor(COLORREF clrLight, COLORREF clrDark, int nDelta) const {
  return XTBlendColor(clrDark, clrLight, std::clamp(nDelta, 0, 100));
}


// ---- Image manager --------------------------------------------------------------------------------

CXTPImageManagerIcon::CXTPImageManagerIcon(UINT nID, HICON hIcon, int cx, int cy)
    : m_nID(nID), m_hIcon(hIcon), m_cx(cx), m_cy(cy) {}

// The object owns its icon, so whoever constructs one must hand over a handle that nothing else
// destroys.
CXTPImageManagerIcon::~CXTPImageManagerIcon() {
  if (m_hIcon) ::DestroyIcon(m_hIcon);
}

void CXTPImageManagerIcon::Draw(CDC* pDC, CPoint pt, BOOL bEnabled) const {
  if (!pDC || !m_hIcon) return;
  if (bEnabled)
    ::DrawIconEx(pDC->m_hDC, pt.x, pt.y, m_hIcon, m_cx, m_cy, 0, nullptr, DI_NORMAL);
  else
    ::DrawState(pDC->m_hDC, nullptr, nullptr, reinterpret_cast<LPARAM>(m_hIcon), 0, pt.x, pt.y, m_cx, m_cy,
                DST_ICON | DSS_DISABLED);
}

IMPLEMENT_DYNAMIC(CXTPImageManager, CCmdTarget)

CXTPImageManager::CXTPImageManager() = default;

CXTPImageManager::~CXTPImageManager() { RemoveAll(); }

CXTPImageManager* XTPImageManager() {
  static CXTPImageManager* manager = new CXTPImageManager;  // lives as long as the process
  return manager;
}

void CXTPImageManager::RemoveAll() {
  // The array holds untyped pointers and would not delete the objects itself. Pointers obtained
  // earlier from GetImage are invalid after this.
  for (INT_PTR i = 0; i < m_icons.GetSize(); ++i) delete static_cast<CXTPImageManagerIcon*>(m_icons[i]);
  m_icons.RemoveAll();
}

namespace {
// Replaces the command's image of that width, or adds it.
void Store(CPtrArray& icons, CXTPImageManagerIcon* icon) {
  // Takes ownership of the new icon. Height is not compared, so 16x16 and 16x20 images of one
  // command replace each other, and pointers to the replaced one become invalid.
  for (INT_PTR i = 0; i < icons.GetSize(); ++i) {
    auto* old = static_cast<CXTPImageManagerIcon*>(icons[i]);
    if (old->GetID() == icon->GetID() && old->GetWidth() == icon->GetWidth()) {
      delete old;
      icons[i] = icon;
      return;
    }
  }
  icons.Add(icon);
}
}  // namespace

// Image i of the strip belongs to pCommands[i]; a 0 there skips its image. The shorter side sets
// the limit: five commands with three images store three icons.
BOOL CXTPImageManager::SetIcons(UINT nIDBitmap, const UINT* pCommands, int nCount, CSize size, COLORREF clrMask) {
  CBitmap bmp;
  if (!bmp.LoadBitmap(nIDBitmap)) return FALSE;
  CImageList list;
  if (!list.Create(size.cx, size.cy, ILC_COLOR24 | ILC_MASK, std::max(nCount, 1), 1)) return FALSE;
  list.Add(&bmp, clrMask);
  for (int i = 0; i < nCount && i < list.GetImageCount(); ++i)
    if (pCommands[i] != 0) Store(m_icons, new CXTPImageManagerIcon(pCommands[i], list.ExtractIcon(i), size.cx, size.cy));
  return TRUE;
}

BOOL CXTPImageManager::SetIcons(UINT nIDResource, COLORREF clrMask) {
  LPCSTR name = MAKEINTRESOURCE(nIDResource);
  HINSTANCE hInst = AfxFindResourceHandle(name, RT_TOOLBAR);
  HRSRC hRes = ::FindResource(hInst, name, RT_TOOLBAR);
  if (!hRes) return FALSE;
  // The size is tested before the fields it covers are read: the header takes 8 bytes, and three
  // commands bring the least to 14.
  const DWORD size = ::SizeofResource(hInst, hRes);
  HGLOBAL hData = ::LoadResource(hInst, hRes);
  const WORD* p = hData ? static_cast<const WORD*>(::LockResource(hData)) : nullptr;
  // Version 1, the image size, the count, then the commands (0 for a separator: no image).
  if (!p || size < 8 || p[0] != 1 || p[1] == 0 || p[2] == 0 || size < 8u + 2u * p[3]) return FALSE;
  // Separators are left out because the bitmap has no image for them: commands 100, 0, 101 take
  // images 0 and 1.
  CArray<UINT, UINT> commands;
  for (int i = 0; i < p[3]; ++i)
    if (p[4 + i]) commands.Add(p[4 + i]);
  return SetIcons(nIDResource, commands.GetData(), static_cast<int>(commands.GetSize()), CSize(p[1], p[2]), clrMask);
}

// Reads one pixel through a temporary DC, so the bitmap must not be selected into another DC at
// the time.
COLORREF CXTPImageManager::GetBitmapMaskColor(CBitmap& bitmap, CPoint pt) {
  if (bitmap.GetSafeHandle() == nullptr) return CLR_NONE;
  CDC dc;
  if (!dc.CreateCompatibleDC(nullptr)) return CLR_NONE;
  CBitmap* old = dc.SelectObject(&bitmap);
  const COLORREF color = dc.GetPixel(pt);
  if (old != nullptr) dc.SelectObject(old);
  return color;
}

// Stores a copy, so the caller still owns and destroys hIcon. The size given is used for drawing
// and lookup; it is not checked against the icon.
BOOL CXTPImageManager::SetIcon(HICON hIcon, UINT nCommand, CSize size) {
  if (!hIcon) return FALSE;
  HICON copy = ::CopyIcon(hIcon);
  if (!copy) return FALSE;
  Store(m_icons, new CXTPImageManagerIcon(nCommand, copy, size.cx, size.cy));
  return TRUE;
}

// Prefers the exact width, else falls back to the first image stored for the command: with 16 then
// 32 stored, asking for 24 returns the 16. Width 0 takes the first; null means the command has
// none. The manager keeps ownership.
CXTPImageManagerIcon* CXTPImageManager::GetImage(UINT nCommand, int nWidth) const {
  CXTPImageManagerIcon* any = nullptr;
  for (INT_PTR i = 0; i < m_icons.GetSize(); ++i) {
    auto* icon = static_cast<CXTPImageManagerIcon*>(m_icons[i]);
    if (icon->GetID() != nCommand) continue;
    if (nWidth == 0 || icon->GetWidth() == nWidth) return icon;
    if (!any) any = icon;
  }
  return any;
}

// Both names must match exactly, including case; a null name or an unlisted pair returns
// clrDefault.
COLORREF XTPImageColor(LPCSTR lpszImages, LPCSTR lpszName, COLORREF clrDefault) {
  static const struct {
    const char* images;
    const char* name;
    COLORREF color;
  } kColors[] = {
      {"Window", "TooltipLight", RGB(255, 255, 255)},
      {"Window", "TooltipDark", RGB(228, 229, 240)},
      {"Window", "TooltipBorder", RGB(118, 118, 118)},
  };
  if (lpszImages == nullptr || lpszName == nullptr) return clrDefault;
  for (const auto& c : kColors)
    if (std::strcmp(c.images, lpszImages) == 0 && std::strcmp(c.name, lpszName) == 0) return c.color;
  return clrDefault;
}
