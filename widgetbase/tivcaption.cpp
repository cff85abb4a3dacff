// The skinned caption bar.
#include "widgetbase/tivcaption.h"

#include <cstdio>
#include <cstring>

#include "basekit/kitdata.h"
#include "platform/imagelist.h"
#include "platform/winres.h"

// Draws and runs a custom title bar on a window it hooks, in place of the system's. Install
// changes the window styles, loads the images and hooks the window; from then on WindowProc sizes
// the non-client area, does hit tests in window coordinates and paints. Painting and mouse
// handling each work out the box positions, so their numbers must stay in step. Images and the
// clock's time are static and shared by the captions; a reference count frees the images with the
// last counted caption. A press on a box is kept in m_nPressedBox and carried out on release.
IMPLEMENT_DYNAMIC(CTivCaption, CSubclassWnd2)

namespace {

// Registered messages get their number at run time, so this can't be a case label. Code that
// registers the same string receives the same number, and GetFakeMaximizeMessage hands it out.
const UINT kFakeMaximizeMsg = ::RegisterWindowMessage(TIV_MSGNAME_FAKEMAXIMIZE);
constexpr UINT_PTR kSysMenuTimer = 200;
constexpr int kBorder = 4;
constexpr COLORREF kCaptionMask = RGB(51, 255, 0);
constexpr COLORREF kClockMask = RGB(255, 0, 0);

// The inactive text contrasts with the inactive bar: dark grey on the light bars of skin 0,
// light grey on the dark bars of the others.
struct SkinColors {
  COLORREF outer, middle, inner, barBottom, activeText, inactiveText;
};
constexpr SkinColors kSkins[4] = {
    {RGB(33, 34, 36), RGB(120, 122, 125), RGB(255, 255, 255), RGB(140, 140, 140), RGB(0, 0, 0), RGB(72, 72, 72)},
    {RGB(12, 35, 69), RGB(68, 100, 149), RGB(255, 255, 255), RGB(90, 106, 131), RGB(255, 255, 255),
     RGB(212, 208, 200)},
    {RGB(33, 34, 36), RGB(121, 122, 126), RGB(255, 255, 255), RGB(140, 140, 140), RGB(255, 255, 255),
     RGB(212, 208, 200)},
    {RGB(33, 34, 36), RGB(120, 122, 125), RGB(255, 255, 255), RGB(108, 108, 113), RGB(255, 255, 255),
     RGB(212, 208, 200)},
};

int SkinIndex() {
  // The remainder keeps the sign in C++, so -1 % 4 is -1 and the next line turns it into 3; 5
  // becomes 1.
  int n = TIV_AFX_DATA::GetData().nSkinIndex % 4;
  return n < 0 ? n + 4 : n;
}

HBITMAP LoadBitmapRes(UINT nID) {
  HINSTANCE hInst = AfxFindResourceHandle(MAKEINTRESOURCE(nID), RT_BITMAP);
  HBITMAP hBmp = ::LoadBitmap(hInst, MAKEINTRESOURCE(nID));
  if (hBmp == nullptr && hInst != AfxGetResourceHandle())
    hBmp = ::LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(nID));
  return hBmp;
}

// A missing bitmap leaves an empty list rather than a null one, and DrawImage then draws nothing
// because the index is past the count. ImageList_AddMasked copies the pixels, so the bitmap can be
// deleted at once.
HIMAGELIST LoadList(UINT nID, int cx, int cy, int nInitial, COLORREF clrMask) {
  HIMAGELIST hList = ImageList_Create(cx, cy, ILC_COLORDDB | ILC_MASK, nInitial, 1);
  if (hList == nullptr) return nullptr;
  HBITMAP hBmp = LoadBitmapRes(nID);
  if (hBmp != nullptr) {
    ImageList_AddMasked(hList, hBmp, clrMask);
    ::DeleteObject(hBmp);
  }
  return hList;
}

void FreeList(HIMAGELIST& hList) {
  if (hList != nullptr) ImageList_Destroy(hList);
  hList = nullptr;
}

void FreeBitmap(HBITMAP& hBmp) {
  if (hBmp != nullptr) ::DeleteObject(hBmp);
  hBmp = nullptr;
}

void DrawImage(HIMAGELIST hList, int nImage, CDC* pDC, int x, int y) {
  if (hList == nullptr || nImage < 0 || nImage >= ImageList_GetImageCount(hList)) return;
  ImageList_Draw(hList, nImage, pDC->GetSafeHdc(), x, y, ILD_TRANSPARENT);
}

// Stretches the first pixel column (rows nFromY..nFromY+nRows) of a bitmap over rcDest.
void StretchFirstColumn(CDC* pDC, HBITMAP hBmp, int nFromY, int nRows, const CRect& rcDest) {
  if (hBmp == nullptr || rcDest.IsRectEmpty() || nRows <= 0) return;
  CDC memDC;
  memDC.CreateCompatibleDC(pDC);
  HGDIOBJ hOld = ::SelectObject(memDC.GetSafeHdc(), hBmp);
  ::StretchBlt(pDC->GetSafeHdc(), rcDest.left, rcDest.top, rcDest.Width(), rcDest.Height(), memDC.GetSafeHdc(), 0,
               nFromY, 1, nRows, SRCCOPY);
  ::SelectObject(memDC.GetSafeHdc(), hOld);
}

}  // namespace

HBITMAP CTivCaption::m_BmpActive = nullptr;
HBITMAP CTivCaption::m_BmpDeActive = nullptr;
HBITMAP CTivCaption::m_BmpSmallActive = nullptr;
HBITMAP CTivCaption::m_BmpSmallDeActive = nullptr;
HIMAGELIST CTivCaption::m_hImgList_Close = nullptr;
HIMAGELIST CTivCaption::m_hImgList_Max = nullptr;
HIMAGELIST CTivCaption::m_hImgList_Restore = nullptr;
HIMAGELIST CTivCaption::m_hImgList_Min = nullptr;
HIMAGELIST CTivCaption::m_hImgList_Logo = nullptr;
HIMAGELIST CTivCaption::m_hImgSmall_Close = nullptr;
HIMAGELIST CTivCaption::m_hImgSmall_Max = nullptr;
HIMAGELIST CTivCaption::m_hImgSmall_Restore = nullptr;
HIMAGELIST CTivCaption::m_hImgSmall_Min = nullptr;
HIMAGELIST CTivCaption::m_hImgSmall_Logo = nullptr;
HIMAGELIST CTivCaption::m_hImgClockNum = nullptr;
HIMAGELIST CTivCaption::m_hImgClockSep = nullptr;
HIMAGELIST CTivCaption::m_hImgClockAmPm = nullptr;
bool CTivCaption::m_bShowClock = false;
int CTivCaption::m_nClockAmPmWidth = 45;
int CTivCaption::m_nRefCount = 0;
struct tm CTivCaption::m_timeinfo = {};

// ---------------------------------------------------------------------------------------

SuppressStyle::SuppressStyle(HWND hWnd, DWORD dwBits) : m_hWnd(hWnd), m_dwBits(dwBits), m_dwSaved(0), m_bHad(FALSE) {
  if (!::IsWindow(hWnd)) return;
  // The given style bits are cleared until the object goes out of scope. With WS_VISIBLE off,
  // default processing updates the window's state without drawing the system caption over this
  // one. If none of the bits was set, m_bHad stays FALSE and the destructor leaves the style
  // alone.
  m_dwSaved = (DWORD)::GetWindowLong(hWnd, GWL_STYLE);
  if (m_dwSaved & dwBits) {
    m_bHad = TRUE;
    ::SetWindowLong(hWnd, GWL_STYLE, (LONG)(m_dwSaved & ~dwBits));
  }
}

SuppressStyle::SuppressStyle(const SuppressStyle& other) = default;
SuppressStyle& SuppressStyle::operator=(const SuppressStyle& other) = default;

SuppressStyle::~SuppressStyle() {
  // Writes back the whole saved style, not just the cleared bits, so a style change made meanwhile
  // is lost. The window may have been destroyed in between, hence the check.
  if (m_bHad && ::IsWindow(m_hWnd)) ::SetWindowLong(m_hWnd, GWL_STYLE, (LONG)m_dwSaved);
}

// ---------------------------------------------------------------------------------------

CTivCaption::CTivCaption()
    : m_nCaptionType((CAPTION_TYPE)-1),
      m_pIFFrame(nullptr),
      m_bFakeMaximize(false),
      m_bySpare(0),
      m_bSizable(false),
      m_bActive(false),
      m_nPressedBox(0),
      m_bCounted(false),
      m_hSysMenu(nullptr) {
  m_nClockAmPmWidth = IsKoreanVersion() == 'C' ? 60 : 45;
}

CTivCaption::~CTivCaption() {
  if (m_bCounted) {
    m_bCounted = false;
    // A caption that was not counted gives up no share. DeleteBitmaps leaves the clock lists out
    // because a skin change keeps them, so the last caption frees them here.
    if (--m_nRefCount <= 0) {
      m_nRefCount = 0;
      DeleteBitmaps();
      FreeList(m_hImgClockNum);
      FreeList(m_hImgClockSep);
      FreeList(m_hImgClockAmPm);
    }
  }
}

UINT CTivCaption::GetFakeMaximizeMessage() { return kFakeMaximizeMsg; }

// Takes this object's share in the static images once, however often Install is called, to balance
// the single decrement in the destructor. The first share loads the images; later ones find them
// loaded.
void CTivCaption::RiseRefCount() {
  if (m_bCounted) return;
  if (m_nRefCount == 0) {
    ReloadBitmaps();
    if (m_hImgClockNum == nullptr) {
      m_hImgClockNum = ImageList_Create(7, 14, ILC_COLORDDB | ILC_MASK, 10, 1);
      // The ten digit bitmaps go in by rising id, so that a digit is its own image index: 3 comes
      // from id 712. DrawTimeInfo relies on that order.
      for (UINT id = 709; id <= 718; ++id) {
        HBITMAP hBmp = LoadBitmapRes(id);
        if (hBmp) {
          ImageList_AddMasked(m_hImgClockNum, hBmp, kClockMask);
          ::DeleteObject(hBmp);
        }
      }
      m_hImgClockSep = LoadList(720, 3, 14, 1, kClockMask);
      m_hImgClockAmPm = ImageList_Create(m_nClockAmPmWidth, 14, ILC_COLORDDB | ILC_MASK, 2, 1);
      for (UINT id : {667u, 668u}) {
        HBITMAP hBmp = LoadBitmapRes(id);
        if (hBmp) {
          ImageList_AddMasked(m_hImgClockAmPm, hBmp, kClockMask);
          ::DeleteObject(hBmp);
        }
      }
    }
  }
  ++m_nRefCount;
  m_bCounted = true;
}

void CTivCaption::DeleteBitmaps() {
  FreeBitmap(m_BmpActive);
  FreeBitmap(m_BmpDeActive);
  FreeBitmap(m_BmpSmallActive);
  FreeBitmap(m_BmpSmallDeActive);
  for (HIMAGELIST* p : {&m_hImgList_Close, &m_hImgList_Max, &m_hImgList_Restore, &m_hImgList_Min, &m_hImgList_Logo,
                        &m_hImgSmall_Close, &m_hImgSmall_Max, &m_hImgSmall_Restore, &m_hImgSmall_Min,
                        &m_hImgSmall_Logo})
    FreeList(*p);
}

void CTivCaption::ReloadBitmaps() {
  // Freeing first keeps the handles of the old skin from leaking when WM_TIV_SKIN_CHANGED calls
  // this again. The images are static, so a reload serves the other captions too.
  DeleteBitmaps();
  // A skin has a block of 14 ids: skin 0 uses 9272 to 9285, skin 1 starts at 9286 and skin 3 ends
  // at 9327. The offsets below are fixed positions within the block.
  const UINT b = 9272 + 14 * SkinIndex();
  m_hImgList_Close = LoadList(b, 16, 14, 4, kCaptionMask);
  m_hImgList_Max = LoadList(b + 1, 16, 14, 4, kCaptionMask);
  m_hImgList_Min = LoadList(b + 2, 16, 14, 4, kCaptionMask);
  m_hImgList_Restore = LoadList(b + 3, 16, 14, 4, kCaptionMask);
  m_BmpDeActive = LoadBitmapRes(b + 4);
  m_BmpActive = LoadBitmapRes(b + 5);
  m_hImgList_Logo = LoadList(b + 6, 150, 21, 2, kCaptionMask);
  m_BmpSmallActive = LoadBitmapRes(b + 7);
  m_BmpSmallDeActive = LoadBitmapRes(b + 8);
  m_hImgSmall_Logo = LoadList(b + 9, 19, 18, 2, kCaptionMask);
  m_hImgSmall_Close = LoadList(b + 10, 16, 14, 4, kCaptionMask);
  m_hImgSmall_Max = LoadList(b + 11, 16, 14, 4, kCaptionMask);
  m_hImgSmall_Min = LoadList(b + 12, 16, 14, 4, kCaptionMask);
  m_hImgSmall_Restore = LoadList(b + 13, 16, 14, 4, kCaptionMask);
}

// Returns 0 and changes nothing if there is no window, otherwise the result of HookWindow. The
// type and images are set before the hook goes on, because WindowProc can be called from that
// moment.
int CTivCaption::Install(CFrameWnd* pFrame, CIFTivFrame* pIFFrame, CAPTION_TYPE nType) {
  if (pFrame == nullptr || pFrame->GetSafeHwnd() == nullptr) return 0;
  HWND hWnd = pFrame->GetSafeHwnd();
  m_nCaptionType = nType;
  RiseRefCount();
  // Fetched while the style is unchanged: the ModifyStyle call below takes WS_SYSMENU off, and
  // TrackPopupSysMenu needs this handle later.
  m_hSysMenu = ::GetSystemMenu(hWnd, FALSE);
  m_bSizable = true;
  // WS_OVERLAPPEDWINDOW is removed and three of its styles are added back, so what goes is
  // WS_SYSMENU and WS_THICKFRAME. Resizing then rests on the border codes from HitTestWindowPoint,
  // which m_bSizable turns on.
  pFrame->ModifyStyle(WS_OVERLAPPEDWINDOW, WS_CAPTION | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
  if (nType == CAPTION_TYPE_MAIN || nType == CAPTION_TYPE_CHILD || nType == CAPTION_TYPE_POPUP)
    pFrame->ModifyStyleEx(WS_EX_CLIENTEDGE, 0);
  m_pIFFrame = pIFFrame;
  return HookWindow(pFrame);
}

int CTivCaption::Install(CWnd* pWnd, CAPTION_TYPE nType) {
  if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr) return 0;
  HWND hWnd = pWnd->GetSafeHwnd();
  m_nCaptionType = nType;
  RiseRefCount();
  m_hSysMenu = ::GetSystemMenu(hWnd, FALSE);
  m_bSizable = (nType != CAPTION_TYPE_DIALOG);
  pWnd->ModifyStyle(WS_THICKFRAME | 0x1 | WS_SYSMENU, 0);
  pWnd->ModifyStyleEx(WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE | WS_EX_TOOLWINDOW, 0);
  int nResult = HookWindow(pWnd);
  if (nType == CAPTION_TYPE_DIALOG) {
    CRect rc;
    pWnd->GetWindowRect(&rc);
    // Done after the hook is on, so that the WM_NCCALCSIZE caused by SWP_FRAMECHANGED passes
    // through OnNcCalcSize. With a dialog frame of 3, a window of 200 by 100 becomes 197 by 97.
    int d = ::GetSystemMetrics(SM_CXDLGFRAME);
    pWnd->SetWindowPos(nullptr, 0, 0, rc.Width() - d, rc.Height() - d,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  }
  return nResult;
}

void CTivCaption::UnInstall() {
  // Takes off the other hooks on this window too, not just the caption. The window styles changed
  // by Install stay as they are, and the images stay counted until the destructor runs.
  if (m_hWndHooked != nullptr) RemoveAllHooks(m_hWndHooked);
}

bool CTivCaption::HasStyle(DWORD dw) const {
  return m_hWndHooked != nullptr && (::GetWindowLong(m_hWndHooked, GWL_STYLE) & dw) != 0;
}
bool CTivCaption::IsMaximized() const { return m_hWndHooked != nullptr && ::IsZoomed(m_hWndHooked); }
bool CTivCaption::IsMinimized() const { return m_hWndHooked != nullptr && ::IsIconic(m_hWndHooked); }

// ---------------------------------------------------------------------------------------
// Geometry.

CRect CTivCaption::GetCaptionRect() const {
  CRect rc(0, 0, 0, 0);
  if (m_hWndHooked == nullptr) return rc;
  ::GetWindowRect(m_hWndHooked, &rc);
  rc.OffsetRect(-rc.left, -rc.top);
  rc.bottom = HasStyle(WS_CAPTION) ? rc.top + 21 : rc.top;
  return rc;
}

CRect CTivCaption::GetClientRect() const {
  CRect rc(0, 0, 0, 0);
  if (m_hWndHooked == nullptr) return rc;
  ::GetWindowRect(m_hWndHooked, &rc);
  rc.OffsetRect(-rc.left, -rc.top);
  rc.top = GetCaptionRect().bottom;
  return rc;
}

CRect CTivCaption::GetTitleBarRect() const {
  CRect rc = GetCaptionRect();
  CSize sz = GetFrameSize();
  rc.DeflateRect(sz.cx, sz.cy);
  return rc;
}

// Height of the painted bar, which differs from the 21 of GetCaptionRect for main and child
// windows: they use 22, or 1 without WS_CAPTION. A thin caption has no bar, so PaintCaption goes
// straight on to the border.
int CTivCaption::GetTitleBarHeight() const {
  switch (m_nCaptionType) {
    case CAPTION_TYPE_MAIN:
    case CAPTION_TYPE_CHILD:
      return HasStyle(WS_CAPTION) ? 22 : 1;
    case CAPTION_TYPE_THIN:
      return 0;
    default:
      return 21;
  }
}

// Must match what PaintButtons returns. The width cancels out: 20 + 34 + 2 gives 56 with a
// minimise box and 20 + 17 + 2 gives 39 without; a maximised window adds 1.
int CTivCaption::GetButtonsWidth() const {
  CRect rc = GetTitleBarRect();
  int x = rc.Width() - (IsMaximized() ? 21 : 20);
  int left = x;
  left = x - 17;  // the maximise/restore box is always drawn
  if (HasStyle(WS_MINIMIZEBOX)) left = x - 34;
  return rc.Width() - left + 2;
}

CRect CTivCaption::GetTextRect() const {
  CRect rc = GetTitleBarRect();
  rc.left += 27;
  rc.right -= GetButtonsWidth() + 7;
  rc.top += IsKoreanVersion() == 'C' ? 3 : 5;
  if (m_nCaptionType == CAPTION_TYPE_MAIN) rc.OffsetRect(123, 2);
  return rc;
}

void CTivCaption::GetChildOffset(int& nX, int& nY) const {
  nX = nY = 0;
  if (m_hWndHooked == nullptr) return;
  CRect rc;
  ::GetWindowRect(m_hWndHooked, &rc);
  POINT origin{0, 0};
  HWND hParent = ::GetParent(m_hWndHooked);
  if (hParent != nullptr) ::ClientToScreen(hParent, &origin);
  nX = rc.left - origin.x;
  nY = rc.top - origin.y;
}

// ---------------------------------------------------------------------------------------
// Hit testing.

int CTivCaption::GetButtonHitTest(CPoint pt) const {
  if (m_hWndHooked == nullptr) return 0;
  CRect rcWnd;
  ::GetWindowRect(m_hWndHooked, &rcWnd);
  int w = rcWnd.Width();
  // pt is in window coordinates. For a window 200 wide the boxes cover x 181 to 196, 164 to 179
  // and 147 to 162, at y 4 to 17, since PtInRect leaves out the right and bottom edges. The styles
  // aren't looked at here, so a caller may get the code of a box that is disabled.
  CRect rcClose(w - 19, 4, w - 3, 18);
  if (rcClose.PtInRect(pt)) return HTCLOSE;
  CRect rcMax = rcClose;
  rcMax.OffsetRect(-17, 0);
  if (rcMax.PtInRect(pt)) return HTMAXBUTTON;
  CRect rcMin = rcMax;
  rcMin.OffsetRect(-17, 0);
  if (rcMin.PtInRect(pt)) return HTMINBUTTON;
  return 0;
}

// The corners come before the edges, so a window too small for separate zones reports a corner.
// For 200 by 100, (2, 2) is HTTOPLEFT, (2, 50) is HTLEFT and (100, 98) is HTBOTTOM.
LRESULT CTivCaption::GetBorderNCHitTest(CPoint pt, int w, int h) const {
  const struct {
    RECT rc;
    LRESULT code;
  } zones[] = {
      {{0, 0, kBorder, kBorder}, HTTOPLEFT},
      {{w - kBorder, 0, w, kBorder}, HTTOPRIGHT},
      {{0, h - kBorder, kBorder, h}, HTBOTTOMLEFT},
      {{w - kBorder, h - kBorder, w, h}, HTBOTTOMRIGHT},
      {{0, kBorder, kBorder, h - kBorder}, HTLEFT},
      {{w - kBorder, kBorder, w, h - kBorder}, HTRIGHT},
      {{kBorder, h - kBorder, w - kBorder, h}, HTBOTTOM},
      {{kBorder, 0, w - kBorder, kBorder}, HTTOP},
  };
  for (const auto& z : zones)
    if (::PtInRect(&z.rc, pt)) return z.code;
  return HTNOWHERE;
}

LRESULT CTivCaption::HitTestWindowPoint(CPoint pt) const {
  if (m_hWndHooked == nullptr) return HTNOWHERE;
  CRect rcWnd;
  ::GetWindowRect(m_hWndHooked, &rcWnd);
  int w = rcWnd.Width(), h = rcWnd.Height();
  // Logo and boxes are tested before the border: at (2, 2) a bar with a logo gives HTSYSMENU, and
  // just the outermost pixel row and column there still resize. A thin caption skips this step.
  if (m_nCaptionType != CAPTION_TYPE_THIN) {
    CRect rcLogo = m_nCaptionType == CAPTION_TYPE_MAIN ? CRect(1, 1, 153, 21) : CRect(1, 1, 22, 21);
    if (rcLogo.PtInRect(pt)) return HTSYSMENU;
    int nBox = GetButtonHitTest(pt);
    if (nBox != 0) return nBox;
  }
  if (m_bSizable && (m_nCaptionType == CAPTION_TYPE_THIN || !IsMaximized())) {
    LRESULT code = GetBorderNCHitTest(pt, w, h);
    if (code != HTNOWHERE) return code;
  }
  if (m_nCaptionType == CAPTION_TYPE_THIN) return HTCLIENT;
  CRect rcBar(0, 0, w, HasStyle(WS_CAPTION) ? 21 : 0);
  return rcBar.PtInRect(pt) ? HTCAPTION : HTCLIENT;
}

LRESULT CTivCaption::OnNCHitTest(CPoint ptScreen) {
  CRect rcWnd;
  ::GetWindowRect(m_hWndHooked, &rcWnd);
  return HitTestWindowPoint(CPoint(ptScreen.x - rcWnd.left, ptScreen.y - rcWnd.top));
}

// ---------------------------------------------------------------------------------------
// Non-client size.

LRESULT CTivCaption::OnNcCalcSize(WPARAM wp, LPARAM lp) {
  if (wp && lp) {
    NCCALCSIZE_PARAMS* p = reinterpret_cast<NCCALCSIZE_PARAMS*>(lp);
    // rgrc[0] is the proposed window rectangle, from which default processing then cuts frame and
    // caption, so the changes must come before Default(). Raising the top by SM_CYCAPTION minus 19
    // leaves 19 for the caption: with a system value of 23 the top moves up 4.
    RECT& r = p->rgrc[0];
    bool bCaption = HasStyle(WS_CAPTION);
    switch (m_nCaptionType) {
      case CAPTION_TYPE_MAIN:
        if (bCaption) r.top -= ::GetSystemMetrics(SM_CYCAPTION) - 19;
        break;
      case CAPTION_TYPE_DIALOG:
        if (bCaption) r.top -= ::GetSystemMetrics(SM_CYCAPTION) - 19;
        r.left -= 2;
        r.right += 2;
        r.bottom += 2;
        break;
      case CAPTION_TYPE_CHILD:
      case CAPTION_TYPE_POPUP:
        r.top -= ::GetSystemMetrics(SM_CYCAPTION) - 18;
        break;
      case CAPTION_TYPE_THIN:
        r.left += 3;
        r.right -= 3;
        r.bottom -= 3;
        r.top += 3;
        break;
    }
    if (IsMaximized()) {
      r.left -= 2;
      r.right += 2;
      r.bottom += 2;
    }
    p->rgrc[1] = p->rgrc[0];
  }
  return Default();
}

// ---------------------------------------------------------------------------------------
// Painting.

void CTivCaption::OnNcPaint(HRGN hRgn) {
  if (m_hWndHooked == nullptr) return;
  CDC* pDC = CWnd::FromHandle(m_hWndHooked)->GetWindowDC();
  if (pDC == nullptr) return;
  bool bWholeBar = true;
  // A region handle of 1 stands for the whole window, as a null one does, and isn't a real region
  // to test against.
  if (hRgn != nullptr && (UINT_PTR)hRgn > 1) {
    CRect rcTitle = GetTitleBarRect();
    CRect rcWnd;
    ::GetWindowRect(m_hWndHooked, &rcWnd);
    // The update region is in screen coordinates, so the title rectangle has to be moved there
    // before the test.
    rcTitle.OffsetRect(rcWnd.left, rcWnd.top);
    rcTitle.bottom = rcTitle.top + GetTitleBarHeight() + 1;
    if (!::RectInRegion(hRgn, &rcTitle)) bWholeBar = false;
  }
  CWnd::FromHandle(m_hWndHooked)->ReleaseDC(pDC);
  // PaintCaption ends by painting the border itself, so the border is drawn alone only when the
  // update region misses the bar.
  if (bWholeBar) {
    PaintCaption();
  } else {
    CDC* pBorderDC = CWnd::FromHandle(m_hWndHooked)->GetWindowDC();
    if (pBorderDC) {
      PaintBorder(pBorderDC);
      CWnd::FromHandle(m_hWndHooked)->ReleaseDC(pBorderDC);
    }
  }
}

void CTivCaption::PaintCaption() {
  if (m_hWndHooked == nullptr) return;
  CWnd* pWnd = CWnd::FromHandle(m_hWndHooked);
  CDC* pWinDC = pWnd->GetWindowDC();
  if (pWinDC == nullptr) return;
  CRect rcTitle = GetTitleBarRect();
  rcTitle.bottom = rcTitle.top + GetTitleBarHeight();
  if (rcTitle.Width() > 0 && rcTitle.Height() > 0) {
    // The bar is put together in a memory bitmap and copied once, which avoids flicker. rcLocal
    // starts at (0, 0), unlike rcTitle, which is in window coordinates.
    CDC memDC;
    memDC.CreateCompatibleDC(pWinDC);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(pWinDC, rcTitle.Width(), rcTitle.Height());
    CBitmap* pOldBmp = memDC.SelectObject(&bmp);
    CRect rcLocal(0, 0, rcTitle.Width(), rcTitle.Height());
    memDC.FillSolidRect(rcLocal, TIV_AFX_DATA::GetData().clrScreenBack);
    if (m_nCaptionType != CAPTION_TYPE_THIN) PaintBackground(&memDC, rcLocal);
    if (m_nCaptionType != CAPTION_TYPE_THIN) PaintLogo(&memDC);
    PaintButtons(&memDC, rcLocal);
    if (m_nCaptionType != CAPTION_TYPE_THIN) PaintText(&memDC, rcLocal);
    CPen pen(PS_SOLID, 1, kSkins[SkinIndex()].barBottom);
    CPen* pOldPen = memDC.SelectObject(&pen);
    memDC.MoveTo(rcLocal.left + 3, rcLocal.bottom - 1);
    memDC.LineTo(rcLocal.right - 3, rcLocal.bottom - 1);
    memDC.SelectObject(pOldPen);
    // Copied one pixel lower than rcTitle; UpdateTimeInfo moves its origin down by the same pixel
    // when it draws the clock straight to the window.
    pWinDC->BitBlt(rcTitle.left, rcTitle.top + 1, rcTitle.Width(), rcTitle.Height(), &memDC, 0, 0, SRCCOPY);
    // bmp is destroyed before memDC, being declared later, so it has to be deselected first.
    memDC.SelectObject(pOldBmp);
  }
  PaintBorder(pWinDC);
  // The window is asked to add its own buttons while pWinDC is still held. SendMessage returns
  // before ReleaseDC, so the receiver may use the pointer during the call but must not keep it.
  if ((m_nCaptionType == CAPTION_TYPE_MAIN || m_nCaptionType == CAPTION_TYPE_CHILD ||
       m_nCaptionType == CAPTION_TYPE_POPUP) &&
      ::IsWindowVisible(m_hWndHooked) && !IsMinimized())
    ::SendMessage(m_hWndHooked, WM_TIV_PAINT_CAPTION_BUTTONS, (WPARAM)pWinDC, 0);
  pWnd->ReleaseDC(pWinDC);
}

void CTivCaption::PaintBackground(CDC* pDC, const CRect& rcTitle) {
  bool bLarge = m_nCaptionType == CAPTION_TYPE_MAIN;
  HBITMAP hBmp = bLarge ? (m_bActive ? m_BmpActive : m_BmpDeActive)
                        : (m_bActive ? m_BmpSmallActive : m_BmpSmallDeActive);
  int h = GetTitleBarHeight();
  StretchFirstColumn(pDC, hBmp, 0, h, CRect(rcTitle.left, rcTitle.top + 1, rcTitle.right, rcTitle.top + 1 + h + 1));
  if (bLarge) DrawTimeInfo(FALSE, pDC);
}

void CTivCaption::PaintLogo(CDC* pDC) {
  int nImage = m_bActive ? 0 : 1;
  if (m_nCaptionType == CAPTION_TYPE_MAIN)
    DrawImage(m_hImgList_Logo, nImage, pDC, 1, 1);
  else
    DrawImage(m_hImgSmall_Logo, nImage, pDC, 2, 2);
}

int CTivCaption::PaintButtons(CDC* pDC, const CRect& rcTitle) {
  bool bLarge = m_nCaptionType == CAPTION_TYPE_MAIN;
  bool bMax = IsMaximized(), bMin = IsMinimized();
  int x = rcTitle.Width() - (bMax ? 21 : 20);
  int y = bMax ? 5 : 4;
  DrawImage(bLarge ? m_hImgList_Close : m_hImgSmall_Close, m_nPressedBox == HTCLOSE ? 2 : 0, pDC, x, y);
  int left = x - 17;
  HIMAGELIST hMaxList = bMax ? (bLarge ? m_hImgList_Restore : m_hImgSmall_Restore)
                             : (bLarge ? m_hImgList_Max : m_hImgSmall_Max);
  // Image 0 is the normal box, 2 the pressed one and 3 the one shown when the window can't be
  // maximised. A fake-maximising frame lacks WS_MAXIMIZEBOX but keeps a working box.
  int nMaxImage = 3;
  if (HasStyle(WS_MAXIMIZEBOX) || m_bFakeMaximize) nMaxImage = m_nPressedBox == HTMAXBUTTON ? 2 : 0;
  DrawImage(hMaxList, nMaxImage, pDC, left, y);
  if (HasStyle(WS_MINIMIZEBOX)) {
    left -= 17;
    HIMAGELIST hMinList = bMin ? (bLarge ? m_hImgList_Restore : m_hImgSmall_Restore)
                               : (bLarge ? m_hImgList_Min : m_hImgSmall_Min);
    DrawImage(hMinList, m_nPressedBox == HTMINBUTTON ? 2 : 0, pDC, left, y);
  }
  return rcTitle.Width() - left + 2;
}

CString CTivCaption::GetShownText() const {
  CString strText;
  if (m_hWndHooked == nullptr) return strText;
  CWnd::FromHandle(m_hWndHooked)->GetWindowText(strText);
  strText.TrimRight(' ');
  if (m_nCaptionType == CAPTION_TYPE_MAIN) {
    int n = strText.Find('[');
    // The main window shows just the part from the first bracket on: "Terminal [1234]" gives
    // "[1234]", and a title without a bracket gives nothing.
    strText = n < 0 ? CString() : strText.Mid(n);
  } else if (strText.IsEmpty()) {
    char buf[80];
    // Zeroed so that an unanswered message leaves an empty title; the last byte is forced to 0
    // below in case the receiver fills the whole buffer.
    std::memset(buf, 0, sizeof(buf));
    ::SendMessage(m_hWndHooked, WM_TIV_GET_SCREEN_TITLE, (WPARAM)buf, 1);
    buf[sizeof(buf) - 1] = 0;
    strText = buf;
  }
  return strText;
}

void CTivCaption::PaintText(CDC* pDC, const CRect&) {
  CString strText = GetShownText();
  if (strText.IsEmpty()) return;
  CRect rcText = GetTextRect();
  CFont* pOldFont = pDC->SelectObject(CIFBaseControl::UsableFont(&TIV_AFX_DATA::GetData().fontSmallBoldAlt));
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(m_bActive ? kSkins[SkinIndex()].activeText : kSkins[SkinIndex()].inactiveText);
  pDC->DrawText(strText, rcText, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
  pDC->SelectObject(pOldFont);
}

void CTivCaption::DrawBorder(CDC* pDC, const CRect& rc, COLORREF clr, int nWidth) {
  CPen pen(PS_SOLID, 1, clr);
  CPen* pOld = pDC->SelectObject(&pen);
  for (int i = 0; i < nWidth; ++i) {
    CRect r = rc;
    r.DeflateRect(i, i);
    if (r.Width() <= 0 || r.Height() <= 0) break;
    // LineTo leaves out its end point, which the next line then draws as its start; right - 1 and
    // bottom - 1 keep the frame inside r.
    pDC->MoveTo(r.left, r.top);
    pDC->LineTo(r.right - 1, r.top);
    pDC->LineTo(r.right - 1, r.bottom - 1);
    pDC->LineTo(r.left, r.bottom - 1);
    pDC->LineTo(r.left, r.top);
  }
  pDC->SelectObject(pOld);
}

void CTivCaption::DrawBorderQT(CDC* pDC, const CRect& rc) {
  const SkinColors& s = kSkins[SkinIndex()];
  CRect r = rc;
  DrawBorder(pDC, r, s.outer, 1);
  r.DeflateRect(1, 1);
  DrawBorder(pDC, r, s.middle, 1);
  r.DeflateRect(1, 1);
  DrawBorder(pDC, r, s.inner, 1);
}

void CTivCaption::PaintBorder(CDC* pDC) {
  if (m_hWndHooked == nullptr) return;
  CRect rc;
  ::GetWindowRect(m_hWndHooked, &rc);
  rc.OffsetRect(-rc.left, -rc.top);
  DrawBorderQT(pDC, rc);
  if (m_pIFFrame != nullptr) {
    COLORREF clrBack = TIV_AFX_DATA::GetData().clrScreenBack;
    if (IsMinimized()) {
      CRect r(rc.left + 1, 20, rc.right - 1, rc.bottom - 1);
      if (r.Height() > 0) pDC->FillSolidRect(r, clrBack);
    }
    if (m_nCaptionType == CAPTION_TYPE_CHILD || m_nCaptionType == CAPTION_TYPE_POPUP) {
      int nBar = HasStyle(WS_CAPTION) ? 21 : 0;
      if (nBar > 0) DrawBorder(pDC, CRect(rc.left, rc.top, rc.right, rc.top + nBar), clrBack, 1);
      DrawBorder(pDC, CRect(rc.left, rc.top + nBar, rc.right, rc.bottom), clrBack, 2);
    }
    // Drawn again because the clrBack frames above may have painted over the three-colour edge.
    DrawBorderQT(pDC, rc);
  }
}

// ---------------------------------------------------------------------------------------
// Clock.

CString CTivCaption::GetClockText() {
  const struct tm& t = m_timeinfo;
  if (t.tm_hour < 0 || t.tm_min < 0 || t.tm_sec < 0) return CString();
  int nHour = t.tm_hour > 12 ? t.tm_hour - 12 : t.tm_hour;
  char buf[32];
  std::snprintf(buf, sizeof(buf), "%s %02d:%02d:%02d", t.tm_hour > 12 ? "PM" : "AM", nHour % 100, t.tm_min % 100,
                t.tm_sec % 100);
  return CString(buf);
}

CRect CTivCaption::GetClockRect(int nTitleRight, int nTitleHeight) {
  // The span is the AM/PM width plus 48, the width of six digits and two separators. With a title
  // ending at 500 and an AM/PM width of 45 it runs from 319 to 412.
  return CRect(nTitleRight - m_nClockAmPmWidth - 136, 0, nTitleRight - 88, nTitleHeight);
}

void CTivCaption::UpdateTimeInfo(long long tTime) {
  time_t t = (time_t)tTime;
  struct tm out;
  if (localtime_r(&t, &out) == nullptr) {
    // Filling with 0xFF makes the int fields -1, the mark for no valid time in GetClockText and
    // DrawTimeInfo.
    std::memset(&m_timeinfo, 0xFF, sizeof(m_timeinfo));
    return;
  }
  m_timeinfo = out;
  if (m_hWndHooked == nullptr) return;
  CWnd* pWnd = CWnd::FromHandle(m_hWndHooked);
  CDC* pDC = pWnd->GetWindowDC();
  if (pDC == nullptr) return;
  // The clock sits in the title bar, which is drawn one pixel below the window's top.
  pDC->SetViewportOrg(0, 1);
  DrawTimeInfo(TRUE, pDC);
  pDC->SetViewportOrg(0, 0);
  pWnd->ReleaseDC(pDC);
}

void CTivCaption::DrawTimeInfo(BOOL bWithBack, CDC* pDC) {
  if (m_hWndHooked == nullptr || !::IsWindow(m_hWndHooked) || !HasStyle(WS_CAPTION) || !m_bShowClock) return;
  CRect rcTitle = GetTitleBarRect();
  int nTitleH = GetTitleBarHeight();
  CRect rcClock = GetClockRect(rcTitle.right, nTitleH);
  // Keep clear of the title text.
  CString strText = GetShownText();
  if (!strText.IsEmpty()) {
    CFont* pOld = pDC->SelectObject(CIFBaseControl::UsableFont(&TIV_AFX_DATA::GetData().fontSmallBoldAlt));
    CSize sz = pDC->GetTextExtent(strText);
    pDC->SelectObject(pOld);
    if (rcClock.left < GetTextRect().left + sz.cx + 50) return;
  }
  const struct tm& t = m_timeinfo;
  if (t.tm_hour < 0 || t.tm_min < 0 || t.tm_sec < 0) return;
  if (bWithBack) {
    HBITMAP hBmp = m_bActive ? m_BmpActive : m_BmpDeActive;
    StretchFirstColumn(pDC, hBmp, 2, 18, CRect(rcClock.left, 3, rcClock.right, nTitleH));
  }
  // The images are 14 high, so a bar of 22 gives 4 + 1, and 1 more when the window isn't
  // maximised: 6.
  int y = (nTitleH - 14) / 2 + 1 + (IsMaximized() ? 0 : 1);
  int nHour = t.tm_hour > 12 ? t.tm_hour - 12 : t.tm_hour;
  int x0 = rcClock.left + m_nClockAmPmWidth;
  DrawImage(m_hImgClockAmPm, t.tm_hour > 12 ? 1 : 0, pDC, rcClock.left, y);
  const int digits[6] = {nHour / 10 % 10, nHour % 10, t.tm_min / 10 % 10, t.tm_min % 10, t.tm_sec / 10 % 10,
                         t.tm_sec % 10};
  // Digits are 7 wide and separators 3: the pairs start at 0, 17 and 34, with separators at 14 and
  // 31. At 15:04:09 the digits are 0, 3, 0, 4, 0, 9.
  const int offsets[6] = {0, 7, 17, 24, 34, 41};
  for (int i = 0; i < 6; ++i) DrawImage(m_hImgClockNum, digits[i], pDC, x0 + offsets[i], y);
  DrawImage(m_hImgClockSep, 0, pDC, x0 + 14, y);
  DrawImage(m_hImgClockSep, 0, pDC, x0 + 31, y);
}

// ---------------------------------------------------------------------------------------
// Activation, menus, fake maximise, sizes.

BOOL CTivCaption::OnNcActivate(BOOL bActive) {
  bool bShow = bActive != FALSE;
  CWnd* pPerm = CWnd::FromHandlePermanent(m_hWndHooked);
  if (pPerm != nullptr && (pPerm->m_nFlags & WF_STAYACTIVE)) bShow = true;
  if (!::IsWindowEnabled(m_hWndHooked)) bShow = false;
  if (bShow == m_bActive) return TRUE;
  if (m_nCaptionType == CAPTION_TYPE_MAIN || m_nCaptionType == CAPTION_TYPE_CHILD ||
      m_nCaptionType == CAPTION_TYPE_POPUP) {
    CFrameWnd* pFrame = pPerm ? DYNAMIC_DOWNCAST(CFrameWnd, pPerm) : nullptr;
    CFrameWnd* pActive = pFrame ? pFrame->GetActiveFrame() : nullptr;
    // When the frame has another frame active inside it, that one is sent the same state and
    // repainted along with it. The pActive != pFrame test keeps the message from coming back to
    // this window without end.
    if (pActive != nullptr && pActive != pFrame && ::IsWindow(pActive->GetSafeHwnd())) {
      pActive->SendMessage(WM_NCACTIVATE, bShow, 0);
      pActive->SendMessage(WM_NCPAINT, 0, 0);
    }
  }
  {
    SuppressStyle suppress(m_hWndHooked, WS_VISIBLE);
    CSubclassWnd2::WindowProc(WM_NCACTIVATE, bShow, 0);
  }
  // Set before WM_NCPAINT is sent, because painting picks its bitmaps and text colour by this
  // flag.
  m_bActive = bShow;
  if (m_nCaptionType != CAPTION_TYPE_THIN) ::SendMessage(m_hWndHooked, WM_NCPAINT, 0, 0);
  return TRUE;
}

void CTivCaption::TrackPopupSysMenu(CPoint pt, LPARAM lp) {
  if (m_hSysMenu == nullptr || !::IsMenu(m_hSysMenu)) return;
  if (m_bFakeMaximize && m_pIFFrame != nullptr) {
    // The system doesn't know about a fake-maximised state, so size, move and maximise are greyed
    // by hand and enabled again once the frame is restored.
    UINT nEnable = m_pIFFrame->IsMaximizedMode() ? (MF_BYCOMMAND | MF_GRAYED) : (MF_BYCOMMAND | MF_ENABLED);
    ::EnableMenuItem(m_hSysMenu, SC_SIZE, nEnable);
    ::EnableMenuItem(m_hSysMenu, SC_MOVE, nEnable);
    ::EnableMenuItem(m_hSysMenu, SC_MAXIMIZE, nEnable);
  }
  // TPM_RETURNCMD with TPM_NONOTIFY makes the choice come back as the return value instead of a
  // message, so the code below has to send it on. 0 means the menu was closed without a choice.
  UINT nCmd = (UINT)::TrackPopupMenu(m_hSysMenu, TPM_RETURNCMD | TPM_NONOTIFY, pt.x, pt.y, 0, m_hWndHooked, nullptr);
  if (nCmd == 0) return;
  // Closing is posted rather than sent, so the window goes away after this function has returned.
  if (nCmd == SC_CLOSE) {
    ::PostMessage(m_hWndHooked, WM_SYSCOMMAND, SC_CLOSE, lp);
  } else if (nCmd == SC_MAXIMIZE) {
    if (m_bFakeMaximize)
      FakeMaximizeFrame();
    else
      ::SendMessage(m_hWndHooked, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  } else {
    ::SendMessage(m_hWndHooked, WM_SYSCOMMAND, nCmd, lp);
  }
}

void CTivCaption::FakeMaximizeFrame() {
  if (!m_bFakeMaximize || m_pIFFrame == nullptr || m_hWndHooked == nullptr) return;
  // Toggles the mode, so the same call maximises and restores. The mode is changed before the main
  // window is told, and lParam carries the new one: 1 for maximised, 0 for restored.
  bool bNew = !m_pIFFrame->IsMaximizedMode();
  m_pIFFrame->SetMaximizeMode(bNew);
  CWnd* pMain = AfxGetMainWnd();
  if (pMain != nullptr && ::IsWindow(pMain->GetSafeHwnd()))
    pMain->SendMessage(kFakeMaximizeMsg, (WPARAM)CWnd::FromHandle(m_hWndHooked), bNew ? 1 : 0);
}

void CTivCaption::UpdateFakeMaximizeStatus() {
  if (m_nCaptionType != CAPTION_TYPE_CHILD || m_hWndHooked == nullptr) return;
  ::SetWindowLong(m_hWndHooked, GWL_STYLE, ::GetWindowLong(m_hWndHooked, GWL_STYLE) & ~WS_MAXIMIZEBOX);
  CWnd* pPerm = CWnd::FromHandlePermanent(m_hWndHooked);
  // A temporary CWnd would lack the real class, so the check needs the permanent object; without
  // one, fake maximising is off.
  CFakeChildFrame* pFrame = pPerm ? DYNAMIC_DOWNCAST(CFakeChildFrame, pPerm) : nullptr;
  m_bFakeMaximize = pFrame != nullptr && pFrame->IsMaximizable();
}

void CTivCaption::OnGetMinMaxInfo(MINMAXINFO* pMMI) {
  HMONITOR hMon = ::MonitorFromWindow(m_hWndHooked, MONITOR_DEFAULTTONEAREST);
  MONITORINFO mi;
  mi.cbSize = sizeof(mi);
  if (hMon != nullptr && ::GetMonitorInfo(hMon, &mi)) {
    int cx = mi.rcWork.right - mi.rcWork.left;
    int cy = mi.rcWork.bottom - mi.rcWork.top;
    HWND hTray = ::FindWindow("Shell_TrayWnd", nullptr);
    if (hTray != nullptr) {
      APPBARDATA abd;
      std::memset(&abd, 0, sizeof(abd));
      abd.cbSize = sizeof(abd);
      abd.hWnd = hTray;
      if (::SHAppBarMessage(ABM_GETSTATE, &abd) & ABS_AUTOHIDE) {
        // An auto-hide taskbar leaves the work area at full height. Giving up one row, 1080 to
        // 1079, keeps a strip that the maximised window doesn't cover, so the bar can still be
        // brought out.
        if (::SHAppBarMessage(ABM_GETTASKBARPOS, &abd) && (abd.uEdge == ABE_TOP || abd.uEdge == ABE_BOTTOM)) cy -= 1;
      }
    }
    pMMI->ptMaxSize.x = cx;
    pMMI->ptMaxSize.y = cy;
    pMMI->ptMaxPosition.x = 0;
    pMMI->ptMaxPosition.y = 0;
  }
  // Replaces the height that Default() filled in: 22 + 18 = 40 for a main window with a caption,
  // 39 for a dialog or popup.
  pMMI->ptMinTrackSize.y = GetTitleBarHeight() + 18;
}

void CTivCaption::Repaint() {
  if (m_hWndHooked == nullptr || !::IsWindow(m_hWndHooked)) return;
  ::SetWindowPos(m_hWndHooked, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void CTivCaption::AdjustHeight() {
  if (m_hWndHooked == nullptr || !::IsWindow(m_hWndHooked)) return;
  CRect rc;
  ::GetWindowRect(m_hWndHooked, &rc);
  int nMin = GetTitleBarHeight() + GetFrameSize().cy;
  // This can run inside WM_SIZE, and its own resize brings that message again; the nested pass
  // finds the height no longer below nMin and stops.
  if (rc.Height() < nMin)
    ::SetWindowPos(m_hWndHooked, nullptr, 0, 0, rc.Width(), nMin,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void CTivCaption::Refresh() {
  if (m_hWndHooked == nullptr || !::IsWindow(m_hWndHooked)) return;
  AdjustHeight();
  Repaint();
  ::InvalidateRect(m_hWndHooked, nullptr, TRUE);
  ::UpdateWindow(m_hWndHooked);
}

LRESULT CTivCaption::OnLButtonUp(WPARAM, LPARAM lp) {
  if (::GetCapture() == m_hWndHooked) ::ReleaseCapture();
  // lParam is in client coordinates here, as capture turned the release into WM_LBUTTONUP.
  // GetButtonHitTest wants window coordinates, so the point goes through the screen.
  POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
  ::ClientToScreen(m_hWndHooked, &pt);
  CRect rcWnd;
  ::GetWindowRect(m_hWndHooked, &rcWnd);
  int nHit = GetButtonHitTest(CPoint(pt.x - rcWnd.left, pt.y - rcWnd.top));
  int nPressed = m_nPressedBox;
  // Cleared before the messages below, so the repaint shows the box released and a nested message
  // doesn't see the old press.
  m_nPressedBox = 0;
  if (nPressed != 0) ::SendMessage(m_hWndHooked, WM_NCPAINT, 0, 0);
  if (nPressed != 0 && nHit == nPressed) {
    bool bMin = IsMinimized();
    switch (nPressed) {
      case HTCLOSE:
        ::SendMessage(m_hWndHooked, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
      case HTMAXBUTTON:
        if (bMin)
          ::SendMessage(m_hWndHooked, WM_SYSCOMMAND, SC_RESTORE, 0);
        else if (m_bFakeMaximize)
          FakeMaximizeFrame();
        else if (HasStyle(WS_MAXIMIZEBOX))
          ::SendMessage(m_hWndHooked, WM_SYSCOMMAND, HasStyle(WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE, 0);
        break;
      case HTMINBUTTON:
        ::SendMessage(m_hWndHooked, WM_SYSCOMMAND, bMin ? SC_RESTORE : SC_MINIMIZE, 0);
        break;
    }
    if (!::IsWindow(m_hWndHooked)) return 0;
  }
  return Default();
}

// ---------------------------------------------------------------------------------------

LRESULT CTivCaption::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  if (m_hWndHooked == nullptr) return 0;
  if (msg == WM_TIV_NCPAINT_REGION) {
    OnNcPaint((HRGN)wp);
    return 0;
  }
  switch (msg) {
    case WM_SIZE:
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE:
    case WM_EXITSIZEMOVE:
      Default();
      Refresh();
      return 0;
    case WM_SETTEXT: {
      LRESULT lr;
      {
        // The inner block ends before Repaint, because WS_VISIBLE has to be back for the frame to
        // be drawn.
        SuppressStyle suppress(m_hWndHooked, WS_VISIBLE);
        lr = Default();
      }
      Repaint();
      return lr;
    }
    case WM_GETMINMAXINFO:
      Default();
      OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lp));
      return 0;
    case WM_NCCALCSIZE:
      return OnNcCalcSize(wp, lp);
    case WM_NCHITTEST:
      return OnNCHitTest(CPoint(GET_X_LPARAM(lp), GET_Y_LPARAM(lp)));
    case WM_NCPAINT:
      OnNcPaint((HRGN)wp);
      return 0;
    case WM_NCACTIVATE:
      return OnNcActivate((BOOL)wp);
    case WM_NCLBUTTONDOWN:
      // The menu waits 300 ms so that a double-click on the logo can close the window instead;
      // WM_NCLBUTTONDBLCLK stops the timer, and otherwise WM_TIMER opens the menu.
      if (wp == HTSYSMENU) {
        ::KillTimer(m_hWndHooked, kSysMenuTimer);
        ::SetTimer(m_hWndHooked, kSysMenuTimer, 300, nullptr);
        return 0;
      }
      if (wp == HTCLOSE || wp == HTMAXBUTTON || wp == HTMINBUTTON) {
        CRect rcWnd;
        ::GetWindowRect(m_hWndHooked, &rcWnd);
        m_nPressedBox = GetButtonHitTest(CPoint(GET_X_LPARAM(lp) - rcWnd.left, GET_Y_LPARAM(lp) - rcWnd.top));
        // Capture brings the release to this window even when the mouse has left it, so
        // OnLButtonUp gets to clear m_nPressedBox.
        if (m_nPressedBox != 0) ::SetCapture(m_hWndHooked);
        ::SendMessage(m_hWndHooked, WM_NCPAINT, 0, 0);
        return 0;
      }
      return Default();
    case WM_NCLBUTTONDBLCLK:
      if (wp == HTSYSMENU) {
        ::KillTimer(m_hWndHooked, kSysMenuTimer);
        ::PostMessage(m_hWndHooked, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
      }
      if (m_bFakeMaximize) {
        if (IsMinimized())
          ::SendMessage(m_hWndHooked, WM_SYSCOMMAND, SC_RESTORE, 0);
        else
          FakeMaximizeFrame();
        return 0;
      }
      return Default();
    case WM_NCRBUTTONUP:
      if (wp == HTCAPTION || wp == HTSYSMENU) {
        TrackPopupSysMenu(CPoint(GET_X_LPARAM(lp), GET_Y_LPARAM(lp)), lp);
        return 0;
      }
      return Default();
    case 0x0313:
      TrackPopupSysMenu(CPoint(GET_X_LPARAM(lp), GET_Y_LPARAM(lp)), lp);
      return 0;
    case WM_TIMER:
      if (wp == kSysMenuTimer) {
        ::KillTimer(m_hWndHooked, kSysMenuTimer);
        CRect rcWnd;
        ::GetWindowRect(m_hWndHooked, &rcWnd);
        CPoint pt(rcWnd.left + (IsMaximized() ? 4 : 2), rcWnd.top + GetTitleBarHeight() + 1);
        TrackPopupSysMenu(pt, MAKELPARAM(pt.x, pt.y));
        return 0;
      }
      return Default();
    case WM_LBUTTONUP:
      return OnLButtonUp(wp, lp);
    case WM_MDIACTIVATE:
      AdjustHeight();
      Default();
      Repaint();
      return 0;
    case WM_TIV_SKIN_CHANGED:
      // Must come before Repaint, which draws from the reloaded images.
      ReloadBitmaps();
      Repaint();
      return Default();
    default:
      return Default();
  }
}
