// The toolkit's owner-drawn push button.
#include "toolkitex/xtbutton.h"

#include <algorithm>

// Draws a push button entirely in DrawItem, from a style word, optional colours and either an icon
// pair or a bitmap. Subclassing forces the owner-draw type, and WindowProc keeps it while noting
// whether the button is the default one. Mouse messages maintain a hover flag that the flat looks
// use. Each paint fills the face, draws the frame, and then has the icon, bitmap and text steps
// ask LayoutContent for their places, so the three agree without storing a layout. Colours left at
// CLR_DEFAULT are looked up in the shared toolkit data whenever they are needed.
IMPLEMENT_DYNAMIC(CXTButton, CButton)

BEGIN_MESSAGE_MAP(CXTButton, CButton)
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSELEAVE()
  ON_WM_SYSCOLORCHANGE()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CXTButton::CXTButton(CRuntimeClass* pThemeFactoryClass)
    : CXTThemeManagerStyleHost(pThemeFactoryClass),
      m_dwxStyle(0),
      m_clrText(CLR_DEFAULT),
      m_clrFace(CLR_DEFAULT),
      m_clrHilite(CLR_DEFAULT),
      m_clrShadow(CLR_DEFAULT),
      m_clrDkShadow(CLR_DEFAULT),
      m_hIcon(nullptr),
      m_hIconPushed(nullptr),
      m_hBitmap(nullptr),
      m_bOwnIcons(FALSE),
      m_sizeImage(0, 0),
      m_nImageGap(4),
      m_nBorderGap(4),
      m_nTextAlign(DT_CENTER),
      m_bHilite(FALSE),
      m_bTracking(FALSE),
      m_bDefault(FALSE) {}

CXTButton::~CXTButton() { FreeImages(); }

// Icons are destroyed only when the button loaded them itself; handles passed in by a caller stay
// the caller's. The bitmap needs no such flag, as SetBitmap loads it here. Everything is reset
// afterwards, so a second call does nothing.
void CXTButton::FreeImages() {
  if (m_bOwnIcons) {
    if (m_hIcon) ::DestroyIcon(m_hIcon);
    // One handle may serve both states and must not be destroyed twice.
    if (m_hIconPushed && m_hIconPushed != m_hIcon) ::DestroyIcon(m_hIconPushed);
  }
  if (m_hBitmap) ::DeleteObject(m_hBitmap);
  m_hIcon = m_hIconPushed = nullptr;
  m_hBitmap = nullptr;
  m_bOwnIcons = FALSE;
}

// The style is read at paint time, so with bRedraw FALSE the new look appears at the next repaint.
// Returns the previous style, which lets a caller restore it.
DWORD CXTButton::SetXButtonStyle(DWORD dwxStyle, BOOL bRedraw) {
  DWORD old = m_dwxStyle;
  m_dwxStyle = dwxStyle;
  if (bRedraw && ::IsWindow(m_hWnd)) Invalidate();
  return old;
}

namespace {
// Resolving the default at each read, rather than storing the shared colour, lets a button without
// its own colours follow a system colour change.
COLORREF Pick(COLORREF own, COLORREF shared) { return own == CLR_DEFAULT ? shared : own; }
}  // namespace

void CXTButton::SetColorText(COLORREF clr) { m_clrText = clr; }
void CXTButton::SetColorFace(COLORREF clr) { m_clrFace = clr; }
void CXTButton::SetColorHilite(COLORREF clr) { m_clrHilite = clr; }
void CXTButton::SetColorShadow(COLORREF clr) { m_clrShadow = clr; }
void CXTButton::SetColorDkShadow(COLORREF clr) { m_clrDkShadow = clr; }
COLORREF CXTButton::GetColorText() { return Pick(m_clrText, CXTAuxData::GetData().clrBtnText); }
COLORREF CXTButton::GetColorFace() { return Pick(m_clrFace, CXTAuxData::GetData().clr3DFace); }
COLORREF CXTButton::GetColorHilite() { return Pick(m_clrHilite, CXTAuxData::GetData().clr3DHilight); }
COLORREF CXTButton::GetColorShadow() { return Pick(m_clrShadow, CXTAuxData::GetData().clr3DShadow); }
COLORREF CXTButton::GetColorDkShadow() { return Pick(m_clrDkShadow, CXTAuxData::GetData().clr3DDkShadow); }

// Takes the handles without taking ownership: the caller must keep them alive while the button
// shows them. Any earlier image goes first, so an icon and a bitmap are not held together.
BOOL CXTButton::SetIcon(CSize size, HICON hIcon, HICON hIconPushed, BOOL bRedraw) {
  FreeImages();
  m_hIcon = hIcon;
  m_hIconPushed = hIconPushed;
  m_bOwnIcons = FALSE;
  m_sizeImage = size;
  if (bRedraw && ::IsWindow(m_hWnd)) Invalidate();
  return hIcon != nullptr;
}

BOOL CXTButton::SetIcon(CSize size, UINT nID, UINT nPushedID, BOOL bRedraw) {
  HINSTANCE inst = AfxFindResourceHandle(MAKEINTRESOURCE(nID), RT_GROUP_ICON);
  HICON icon = static_cast<HICON>(::LoadImage(inst, MAKEINTRESOURCE(nID), IMAGE_ICON, size.cx, size.cy, 0));
  HICON pushed = nullptr;
  if (nPushedID) {
    HINSTANCE pinst = AfxFindResourceHandle(MAKEINTRESOURCE(nPushedID), RT_GROUP_ICON);
    pushed = static_cast<HICON>(::LoadImage(pinst, MAKEINTRESOURCE(nPushedID), IMAGE_ICON, size.cx, size.cy, 0));
  }
  SetIcon(size, icon, pushed, bRedraw);
  // Must follow the call above, which clears the flag. Set earlier, it would be lost and the
  // loaded icons would leak.
  m_bOwnIcons = TRUE;
  // Reports on the normal icon only; if the pushed one fails to load, DrawButtonIcon uses the
  // normal one for both states.
  return icon != nullptr;
}

BOOL CXTButton::SetBitmap(CSize size, UINT nID, BOOL bRedraw) {
  FreeImages();
  HINSTANCE inst = AfxFindResourceHandle(MAKEINTRESOURCE(nID), RT_BITMAP);
  // The bitmap is loaded at its own size; the size argument says how much of it is drawn.
  m_hBitmap = ::LoadBitmap(inst, MAKEINTRESOURCE(nID));
  m_sizeImage = size;
  if (bRedraw && ::IsWindow(m_hWnd)) Invalidate();
  return m_hBitmap != nullptr;
}

int CXTButton::SetImageGap(int nGap) {
  int old = m_nImageGap;
  m_nImageGap = nGap;
  return old;
}

int CXTButton::SetBorderGap(int nGap) {
  int old = m_nBorderGap;
  m_nBorderGap = nGap;
  return old;
}

// Keeps only the horizontal flags, because DrawButtonText adds the vertical and single-line ones.
// DT_LEFT is zero, so a value with neither of the other two means left.
void CXTButton::SetTextAlignment(UINT nDTAlign) { m_nTextAlign = nDTAlign & (DT_LEFT | DT_CENTER | DT_RIGHT); }

void CXTButton::PreSubclassWindow() {
  CButton::PreSubclassWindow();
  DWORD style = GetStyle();
  // The default mark has to be read before the type is replaced below, since both live in the same
  // style bits.
  m_bDefault = (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
  if ((style & BS_TYPEMASK) != BS_OWNERDRAW) ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
}

LRESULT CXTButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == BM_SETSTYLE) {
    // The dialog manager moves the default mark: the button stays owner-drawn and
    // remembers whether it is the default.
    BOOL wasDefault = m_bDefault;
    // For example, a wParam of BS_DEFPUSHBUTTON sets the flag, while the base class receives
    // BS_OWNERDRAW in its place. Passed on unchanged, it would turn the button into a system-drawn
    // one and DrawItem would no longer be called.
    m_bDefault = (wParam & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    LRESULT r = CButton::WindowProc(message, (wParam & ~static_cast<WPARAM>(BS_TYPEMASK)) | BS_OWNERDRAW, lParam);
    if (wasDefault != m_bDefault && lParam) Invalidate();
    return r;
  }
  return CButton::WindowProc(message, wParam, lParam);
}

// DrawItem fills the whole rectangle itself, so erasing first would only cause flicker.
BOOL CXTButton::OnEraseBkgnd(CDC*) { return TRUE; }

void CXTButton::OnSysColorChange() {
  CButton::OnSysColorChange();
  // The shared colours are refreshed before the repaint, which reads them.
  CXTAuxData::GetData().UpdateSysColors();
  Invalidate();
}

void CXTButton::OnMouseMove(UINT nFlags, CPoint point) {
  CRect rc;
  GetClientRect(&rc);
  // While the button is held down it has the mouse capture, so moves can arrive from outside the
  // client area; the hover state then goes off.
  BOOL over = rc.PtInRect(point);
  if (over && !m_bTracking) {
    TRACKMOUSEEVENT tme{sizeof tme, TME_LEAVE, m_hWnd, 0};
    // A leave request is used up once WM_MOUSELEAVE arrives, so the flag prevents repeated
    // requests and OnMouseLeave clears it for the next entry. If the request fails, the next move
    // tries again.
    m_bTracking = ::TrackMouseEvent(&tme);
  }
  if (over != m_bHilite) {
    m_bHilite = over;
    if (m_dwxStyle & (BS_XT_FLAT | BS_XT_SEMIFLAT | BS_XT_XPFLAT)) Invalidate(FALSE);
  }
  CButton::OnMouseMove(nFlags, point);
}

void CXTButton::OnMouseLeave() {
  m_bTracking = FALSE;
  if (m_bHilite) {
    m_bHilite = FALSE;
    if (m_dwxStyle & (BS_XT_FLAT | BS_XT_SEMIFLAT | BS_XT_XPFLAT)) Invalidate(FALSE);
  }
  CButton::OnMouseLeave();
}

// Draws the edge and shrinks rc to what is left for content. XPFLAT is tested before FLAT, and
// FLAT before SEMIFLAT, so the first one set decides. Those looks take one pixel per side whether
// or not a line is drawn, which keeps the content still on hover. The plain look takes two, or one
// when pressed, plus one for the default outline.
void CXTButton::DrawButtonFrame(CDC* pDC, UINT nState, CRect& rc) {
  BOOL pressed = (nState & ODS_SELECTED) != 0;
  BOOL enabled = (nState & ODS_DISABLED) == 0;
  COLORREF hi = GetColorHilite(), sh = GetColorShadow(), dk = GetColorDkShadow();
  if (m_dwxStyle & BS_XT_XPFLAT) {
    if (enabled && (m_bHilite || pressed)) {
      const CXTAuxData& aux = CXTAuxData::GetData();
      pDC->FillSolidRect(rc, pressed ? aux.clrXPHighlightPushed : aux.clrXPHighlight);
      pDC->Draw3dRect(rc, aux.clrXPHighlightBorder, aux.clrXPHighlightBorder);
    }
    rc.DeflateRect(1, 1);
    return;
  }
  if (m_dwxStyle & BS_XT_FLAT) {
    if (pressed)
      pDC->Draw3dRect(rc, sh, hi);
    else if (m_bHilite && enabled)
      pDC->Draw3dRect(rc, hi, sh);
    rc.DeflateRect(1, 1);
    return;
  }
  if (m_dwxStyle & BS_XT_SEMIFLAT) {
    pDC->Draw3dRect(rc, pressed ? sh : hi, pressed ? hi : sh);
    rc.DeflateRect(1, 1);
    return;
  }
  // The plain 3-D look; the default button gets a black outline.
  if (m_bDefault || (nState & ODS_FOCUS)) {
    if (m_bDefault) {
      pDC->Draw3dRect(rc, RGB(0, 0, 0), RGB(0, 0, 0));
      rc.DeflateRect(1, 1);
    }
  }
  if (pressed) {
    pDC->Draw3dRect(rc, sh, sh);
    rc.DeflateRect(1, 1);
  } else {
    pDC->Draw3dRect(rc, hi, dk);
    rc.DeflateRect(1, 1);
    pDC->Draw3dRect(rc, GetColorFace(), sh);
    rc.DeflateRect(1, 1);
  }
}

// Measures the text with the font selected in pDC, so DrawItem must select it first. A missing
// image or an empty text counts as size zero and drops the gap between them.
void CXTButton::LayoutContent(CDC* pDC, const CRect& rcItem, CRect& rcImage, CRect& rcText) {
  CString text;
  GetWindowText(text);
  CSize img = HasImage() ? m_sizeImage : CSize(0, 0);
  CSize ext(0, 0);
  if (!text.IsEmpty()) {
    CRect calc(0, 0, rcItem.Width(), rcItem.Height());
    pDC->DrawText(text, &calc, DT_CALCRECT | DT_SINGLELINE);
    ext = calc.Size();
  }
  if (m_dwxStyle & BS_XT_TWOROWS) {
    // Image above text, centred as one block. In an item 60 high, a 32-pixel image, a gap of 4 and
    // text 13 high total 49, so the image spans 5 to 37 and the text 41 to 54.
    int total = img.cy + (img.cy && ext.cy ? m_nImageGap : 0) + ext.cy;
    int top = rcItem.top + (rcItem.Height() - total) / 2;
    rcImage.SetRect(rcItem.left + (rcItem.Width() - img.cx) / 2, top, 0, 0);
    rcImage.right = rcImage.left + img.cx;
    rcImage.bottom = top + img.cy;
    rcText.SetRect(rcItem.left, rcImage.bottom + (img.cy ? m_nImageGap : 0), rcItem.right,
                   rcImage.bottom + (img.cy ? m_nImageGap : 0) + ext.cy);
    return;
  }
  // Image left of text. In an item 100 wide, an image of 16, a gap of 4 and text 40 wide total 60,
  // so centring puts the image at 20 to 36 and the text at 40 to 81, one spare pixel included.
  // Content that is too wide when centred starts at the left edge.
  int total = img.cx + (img.cx && ext.cx ? m_nImageGap : 0) + ext.cx;
  int left = rcItem.left;
  if (m_nTextAlign == DT_CENTER || img.cx == 0)
    left = rcItem.left + std::max(0, (rcItem.Width() - total) / 2);
  else if (m_nTextAlign == DT_RIGHT)
    left = rcItem.right - total;
  if (img.cx == 0 && m_nTextAlign != DT_CENTER) left = m_nTextAlign == DT_RIGHT ? rcItem.right - ext.cx : rcItem.left;
  rcImage.SetRect(left, rcItem.top + (rcItem.Height() - img.cy) / 2, left + img.cx,
                  rcItem.top + (rcItem.Height() - img.cy) / 2 + img.cy);
  int textLeft = left + img.cx + (img.cx && ext.cx ? m_nImageGap : 0);
  rcText.SetRect(textLeft, rcItem.top, std::min<int>(rcItem.right, textLeft + ext.cx + 1), rcItem.bottom);
}

void CXTButton::DrawButtonIcon(CDC* pDC, UINT nState, CRect& rcItem) {
  // Without a pushed icon the normal one is used in both states.
  HICON icon = (nState & ODS_SELECTED) && m_hIconPushed ? m_hIconPushed : m_hIcon;
  if (!icon) return;
  CRect rcImage, rcText;
  LayoutContent(pDC, rcItem, rcImage, rcText);
  if (nState & ODS_DISABLED)
    ::DrawState(pDC->m_hDC, nullptr, nullptr, reinterpret_cast<LPARAM>(icon), 0, rcImage.left, rcImage.top,
                m_sizeImage.cx, m_sizeImage.cy, DST_ICON | DSS_DISABLED);
  else
    ::DrawIconEx(pDC->m_hDC, rcImage.left, rcImage.top, icon, m_sizeImage.cx, m_sizeImage.cy, 0, nullptr, DI_NORMAL);
}

void CXTButton::DrawButtonBitmap(CDC* pDC, UINT nState, CRect& rcItem) {
  if (!m_hBitmap) return;
  CRect rcImage, rcText;
  LayoutContent(pDC, rcItem, rcImage, rcText);
  CDC mem;
  if (!mem.CreateCompatibleDC(pDC)) return;
  HGDIOBJ old = ::SelectObject(mem.m_hDC, m_hBitmap);
  // The top-left pixel gives the transparent colour, so a bitmap needs its background there.
  COLORREF key = mem.GetPixel(0, 0);
  if (nState & ODS_DISABLED) {
    ::DrawState(pDC->m_hDC, nullptr, nullptr, reinterpret_cast<LPARAM>(m_hBitmap), 0, rcImage.left, rcImage.top,
                m_sizeImage.cx, m_sizeImage.cy, DST_BITMAP | DSS_DISABLED);
  } else {
    ::TransparentBlt(pDC->m_hDC, rcImage.left, rcImage.top, m_sizeImage.cx, m_sizeImage.cy, mem.m_hDC, 0, 0,
                     m_sizeImage.cx, m_sizeImage.cy, key);
  }
  ::SelectObject(mem.m_hDC, old);
}

void CXTButton::DrawButtonText(CDC* pDC, UINT nState, CRect& rcItem) {
  CString text;
  GetWindowText(text);
  if (text.IsEmpty()) return;
  CRect rcImage, rcText;
  LayoutContent(pDC, rcItem, rcImage, rcText);
  UINT fmt = DT_SINGLELINE | DT_VCENTER | DT_CENTER;
  // Text alone on one row gets the whole content area and the chosen alignment; beside or under an
  // image it is centred in the rectangle LayoutContent worked out.
  if ((m_dwxStyle & BS_XT_TWOROWS) == 0 && !HasImage()) {
    rcText = rcItem;
    fmt = DT_SINGLELINE | DT_VCENTER | m_nTextAlign;
  }
  pDC->SetBkMode(TRANSPARENT);
  if (nState & ODS_DISABLED) {
    // Embossed: a light copy one pixel down and right under the grey text.
    CRect shifted = rcText;
    shifted.OffsetRect(1, 1);
    pDC->SetTextColor(GetColorHilite());
    pDC->DrawText(text, &shifted, fmt);
    pDC->SetTextColor(CXTAuxData::GetData().clrGrayText);
  } else {
    pDC->SetTextColor(GetColorText());
  }
  pDC->DrawText(text, &rcText, fmt);
}

void CXTButton::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  CDC* pDC = CDC::FromHandle(lpDIS->hDC);
  // The saved state brings back the caller's font, colours and background mode after the steps
  // below change them.
  int saved = pDC->SaveDC();
  CRect rc = lpDIS->rcItem;
  UINT state = lpDIS->itemState;
  pDC->FillSolidRect(rc, (m_dwxStyle & BS_XT_HILITEPRESSED) && (state & ODS_SELECTED)
                             ? XTBlendColor(GetColorFace(), GetColorHilite(), 50)
                             : GetColorFace());
  // A control that was never given a font reports none, and the shared toolkit font stands in. The
  // choice must come before the drawing steps, whose layout depends on it.
  CFont* font = GetFont();
  pDC->SelectObject(font ? font : &CXTAuxData::GetData().font);
  CRect frame = rc;
  DrawButtonFrame(pDC, state, frame);
  CRect content = frame;
  // Two pixels of the border gap are taken as already used by the frame: the initial gap of 4
  // insets the content by 2 on the left and right, and gaps of 2 or less add nothing.
  content.DeflateRect(std::max(0, m_nBorderGap - 2), 0);
  // Moving the content one pixel down and right makes it appear to sink with the button; the XP
  // look shows a press by its fill colour instead.
  if ((state & ODS_SELECTED) && (m_dwxStyle & BS_XT_XPFLAT) == 0) content.OffsetRect(1, 1);
  DrawButtonIcon(pDC, state, content);
  DrawButtonBitmap(pDC, state, content);
  DrawButtonText(pDC, state, content);
  // Drawn last, so that the content cannot cover it, and placed from the full item rectangle, so
  // it stays put whatever the frame or press offset.
  if ((m_dwxStyle & BS_XT_SHOWFOCUS) && (state & ODS_FOCUS)) {
    CRect focus = rc;
    focus.DeflateRect(3, 3);
    pDC->DrawFocusRect(&focus);
  }
  pDC->RestoreDC(saved);
}
