#include "basekit/shapedwnd.h"

#include <cstring>

#include "basekit/kitdata.h"
#include "basekit/mousetracking.h"

namespace {

// The region data block as the region functions write it.
#pragma pack(push, 1)
struct RegionBlockHeader {
  DWORD dwSize;     // 32
  DWORD iType;      // 1: rectangles
  DWORD nCount;     // rectangles that follow
  DWORD nRgnSize;   // 16 * nCount
  LONG bound[4];    // left, top, right, bottom
};
struct RegionBlockRect {
  LONG left, top, right, bottom;
};
#pragma pack(pop)
static_assert(sizeof(RegionBlockHeader) == 32, "region block header is 32 bytes");
static_assert(sizeof(RegionBlockRect) == 16, "region rectangle is 16 bytes");

}  // namespace

// =======================================================================================
// CRGNDlg

BEGIN_MESSAGE_MAP(CRGNDlg, CDialog)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_CAPTURECHANGED()
  ON_WM_ERASEBKGND()
  ON_WM_PAINT()
END_MESSAGE_MAP()

CRGNDlg::CRGNDlg(UINT nIDTemplate, CWnd* pParent, LPCSTR lpszRegionName)
    : CDialog(nIDTemplate, pParent), m_strRegionName(lpszRegionName ? lpszRegionName : "") {}

CRGNDlg::~CRGNDlg() {
  if (m_hScreenDC) ::ReleaseDC(nullptr, m_hScreenDC);
  m_hScreenDC = nullptr;
}

BOOL CRGNDlg::Create(UINT nIDTemplate, CWnd* pParentWnd) { return CDialog::Create(nIDTemplate, pParentWnd); }

void CRGNDlg::SetRegionScale(double dScaleX, double dScaleY) {
  m_dScaleX = dScaleX;
  m_dScaleY = dScaleY;
}

HRGN CRGNDlg::CreateRegionFromData(const void* pData, DWORD dwSize, double dScaleX, double dScaleY) {
  if (!pData || dwSize < sizeof(RegionBlockHeader)) return nullptr;
  RegionBlockHeader head;
  std::memcpy(&head, pData, sizeof(head));
  if (head.dwSize != sizeof(RegionBlockHeader) || head.iType != 1) return nullptr;
  const DWORD maxCount = (dwSize - sizeof(RegionBlockHeader)) / sizeof(RegionBlockRect);
  if (head.nCount == 0 || head.nCount > maxCount) return nullptr;
  if (head.nRgnSize != head.nCount * sizeof(RegionBlockRect)) return nullptr;
  if (!(dScaleX > 0.0) || !(dScaleY > 0.0)) return nullptr;

  const BYTE* pRects = static_cast<const BYTE*>(pData) + sizeof(RegionBlockHeader);
  for (DWORD i = 0; i < head.nCount; ++i) {
    RegionBlockRect r;
    std::memcpy(&r, pRects + i * sizeof(RegionBlockRect), sizeof(r));
    if (r.right < r.left || r.bottom < r.top) return nullptr;
  }
  const XFORM scale{FLOAT(dScaleX), 0, 0, FLOAT(dScaleY), 0, 0};
  return ::ExtCreateRegion(&scale, DWORD(sizeof(RegionBlockHeader) + head.nRgnSize), static_cast<const RGNDATA*>(pData));
}

BOOL CRGNDlg::LoadRegionData(const void*& pData, DWORD& dwSize) {
  pData = nullptr;
  dwSize = 0;
  if (m_strRegionName.IsEmpty()) return FALSE;
  HMODULE hModule = AfxGetInstanceHandle();
  HRSRC hRes = ::FindResource(hModule, m_strRegionName, "RGN");
  if (!hRes) return FALSE;
  HGLOBAL hData = ::LoadResource(hModule, hRes);
  if (!hData) return FALSE;
  pData = ::LockResource(hData);
  dwSize = ::SizeofResource(hModule, hRes);
  return pData != nullptr;
}

BOOL CRGNDlg::OnInitDialog() {
  const void* pData = nullptr;
  DWORD dwSize = 0;
  if (LoadRegionData(pData, dwSize)) {
    HRGN hRgn = CreateRegionFromData(pData, dwSize, m_dScaleX, m_dScaleY);
    if (hRgn) {
      m_rgn.DeleteObject();
      m_rgn.Attach(hRgn);
      HRGN hWindowRgn = ::CreateRectRgn(0, 0, 0, 0);
      if (hWindowRgn) {
        ::CombineRgn(hWindowRgn, hRgn, nullptr, RGN_COPY);
        if (!SetWindowRgn(hWindowRgn, TRUE)) ::DeleteObject(hWindowRgn);
      }
    }
  }
  CDialog::OnInitDialog();
  return TRUE;
}

void CRGNDlg::DoDataExchange(CDataExchange* pDX) { CDialog::DoDataExchange(pDX); }

void CRGNDlg::DrawDragOutline(CPoint ptScreen) {
  if (!m_hScreenDC || !m_rgn.GetSafeHandle()) return;
  HRGN hCopy = ::CreateRectRgn(0, 0, 0, 0);
  if (!hCopy) return;
  ::CombineRgn(hCopy, static_cast<HRGN>(m_rgn.GetSafeHandle()), nullptr, RGN_COPY);
  ::OffsetRgn(hCopy, ptScreen.x - m_ptGrab.x, ptScreen.y - m_ptGrab.y);
  // The two-pixel frame of the region, inverted (the layer's FrameRgn ignores the mix
  // mode): what lies within 2 pixels of the outline.
  HRGN hInner = ::CreateRectRgn(0, 0, 0, 0);
  HRGN hMoved = ::CreateRectRgn(0, 0, 0, 0);
  if (hInner && hMoved) {
    ::CombineRgn(hInner, hCopy, nullptr, RGN_COPY);
    const POINT shifts[4] = {{2, 0}, {-2, 0}, {0, 2}, {0, -2}};
    for (const POINT& d : shifts) {
      ::CombineRgn(hMoved, hCopy, nullptr, RGN_COPY);
      ::OffsetRgn(hMoved, d.x, d.y);
      ::CombineRgn(hInner, hInner, hMoved, RGN_AND);
    }
    ::CombineRgn(hCopy, hCopy, hInner, RGN_DIFF);
    const int oldRop = ::SetROP2(m_hScreenDC, R2_NOT);
    ::InvertRgn(m_hScreenDC, hCopy);
    ::SetROP2(m_hScreenDC, oldRop);
  }
  if (hMoved) ::DeleteObject(hMoved);
  if (hInner) ::DeleteObject(hInner);
  ::DeleteObject(hCopy);
}

void CRGNDlg::OnLButtonDown(UINT nFlags, CPoint point) {
  if (m_bDragging) EndDrag(FALSE, m_ptLast);
  m_hScreenDC = ::GetDC(nullptr);
  m_bDragging = TRUE;
  m_ptGrab = point;
  SetCapture();
  CPoint pt = point;
  ClientToScreen(&pt);
  DrawDragOutline(pt);
  m_ptLast = pt;
  (void)nFlags;
}

void CRGNDlg::OnMouseMove(UINT nFlags, CPoint point) {
  if (!m_bDragging) {
    CDialog::OnMouseMove(nFlags, point);
    return;
  }
  CPoint pt = point;
  ClientToScreen(&pt);
  DrawDragOutline(m_ptLast);
  DrawDragOutline(pt);
  m_ptLast = pt;
}

void CRGNDlg::OnLButtonUp(UINT nFlags, CPoint point) {
  if (!m_bDragging) {
    CDialog::OnLButtonUp(nFlags, point);
    return;
  }
  CPoint pt = point;
  ClientToScreen(&pt);
  EndDrag(TRUE, pt);
}

// Ends a drag: removes the outline, lets the screen go and, when asked, moves the dialog
// so that the grab point lies under the screen point.
void CRGNDlg::EndDrag(BOOL bMove, CPoint ptScreen) {
  m_bDragging = FALSE;
  if (::GetCapture() == m_hWnd) ReleaseCapture();
  DrawDragOutline(m_ptLast);
  if (m_hScreenDC) ::ReleaseDC(nullptr, m_hScreenDC);
  m_hScreenDC = nullptr;
  if (!bMove) return;
  SetWindowPos(nullptr, ptScreen.x - m_ptGrab.x, ptScreen.y - m_ptGrab.y, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(SW_SHOW);
}

// Capture taken away mid-drag (another window, a message box): the outline goes and the
// dialog stays where it is.
void CRGNDlg::OnCaptureChanged(CWnd* pWnd) {
  if (m_bDragging && (!pWnd || pWnd->GetSafeHwnd() != m_hWnd)) EndDrag(FALSE, m_ptLast);
  CDialog::OnCaptureChanged(pWnd);
}

BOOL CRGNDlg::OnEraseBkgnd(CDC* pDC) {
  (void)pDC;
  return TRUE;
}

void CRGNDlg::OnPaint() { ValidateRect(nullptr); }

// =======================================================================================
// CFlowEdit

BEGIN_MESSAGE_MAP(CFlowEdit, CEdit)
  ON_WM_TIMER()
  ON_WM_DESTROY()
  ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

namespace {
bool g_launcherStyle = false;
}  // namespace

void CFlowEdit::UseLauncherStyle() { g_launcherStyle = true; }

CFlowEdit::CFlowEdit(COLORREF clrText, COLORREF clrBack) : m_clrText(clrText), m_clrBack(clrBack) {
  m_brBack.CreateSolidBrush(clrBack);
  m_bOwnFont = g_launcherStyle ? TRUE : FALSE;
  m_nGapWidth = g_launcherStyle ? 435 : 100;
}

CFlowEdit::~CFlowEdit() = default;

void CFlowEdit::SetOwnFont(BOOL bOwnFont) { m_bOwnFont = bOwnFont; }

CFont* CFlowEdit::GetDrawFont() {
  if (!m_bOwnFont) {
    CFont& shared = TIV_AFX_DATA::GetData().fontSmall;
    return shared.GetSafeHandle() ? &shared : nullptr;
  }
  if (!m_fontOwn.GetSafeHandle()) {
    // Face: the Korean "Dotum" in the system code page.
    m_fontOwn.CreateFont(12, 0, 0, 0, FW_MEDIUM, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, "\x82\x39\x9b\x30\x83\x33\x88\x33");
  }
  return m_fontOwn.GetSafeHandle() ? &m_fontOwn : nullptr;
}

void CFlowEdit::SetFlowText(LPCSTR lpszText) {
  m_strText = lpszText ? lpszText : "";
  // Start at the last character (whole, never its trail byte); -1 for an empty text.
  if (m_strText.IsEmpty()) {
    m_nIndex = -1;
  } else {
    LPCSTR begin = m_strText;
    m_nIndex = int(::CharPrev(begin, begin + m_strText.GetLength()) - begin);
  }
  m_strText += CString(' ', FLOW_PADDING);
  if (!m_hWnd) return;

  CRect rcClient;
  GetClientRect(&rcClient);
  CClientDC dc(this);
  dc.FillSolidRect(&rcClient, m_clrBack);
  m_rcDraw = rcClient;
  if (m_rcDraw.Height() < 20) m_rcDraw.bottom = m_rcDraw.top + 20;

  // A text narrower than the control gets a wider gap before it comes round again;
  // measured in the font it is drawn with.
  CFont* pFont = GetDrawFont();
  CFont* pOld = pFont ? dc.SelectObject(pFont) : nullptr;
  const CSize textSize = dc.GetTextExtent(m_strText);
  const int spaceWidth = dc.GetTextExtent(" ", 1).cx;
  if (pOld) dc.SelectObject(pOld);
  if (textSize.cx < rcClient.Width() && spaceWidth > 0) m_strText += CString(' ', m_nGapWidth / spaceWidth);

  KillTimer(FLOW_TIMER);
  SetTimer(FLOW_TIMER, FLOW_ELAPSE, nullptr);
}

CString CFlowEdit::GetShownText() const {
  if (m_nIndex <= 0) return m_strText;
  return m_strText.Mid(m_nIndex) + m_strText.Left(m_nIndex);
}

void CFlowEdit::OnTimer(UINT_PTR nIDEvent) {
  if (!m_strText.IsEmpty()) {
    CRect rcClient;
    GetClientRect(&rcClient);
    CClientDC dc(this);
    dc.FillSolidRect(&rcClient, m_clrBack);
    CFont* pFont = GetDrawFont();
    CFont* pOld = pFont ? dc.SelectObject(pFont) : nullptr;
    const CString shown = GetShownText();
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(m_clrText);
    CRect rc = m_rcDraw;
    dc.DrawText(shown, &rc, DT_RIGHT);
    dc.SetBkMode(oldMode);
    if (pOld) dc.SelectObject(pOld);

    // One whole character further; round again at the end.
    const int len = m_strText.GetLength();
    if (m_nIndex < 0) {
      m_nIndex = 0;
    } else {
      LPCSTR begin = m_strText;
      m_nIndex = int(::CharNext(begin + m_nIndex) - begin);
      if (m_nIndex >= len) m_nIndex = 0;
    }
  }
  CEdit::OnTimer(nIDEvent);
}

void CFlowEdit::OnDestroy() {
  KillTimer(FLOW_TIMER);
  CEdit::OnDestroy();
}

HBRUSH CFlowEdit::CtlColor(CDC* pDC, UINT nCtlColor) {
  (void)nCtlColor;
  pDC->SetTextColor(m_clrText);
  pDC->SetBkColor(m_clrBack);
  return static_cast<HBRUSH>(m_brBack.GetSafeHandle());
}

// =======================================================================================
// CTransparentStatic and CGradientTransparentStatic

BEGIN_MESSAGE_MAP(CTransparentStatic, CStatic)
  ON_WM_DESTROY()
  ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

CTransparentStatic::CTransparentStatic(COLORREF clrText, COLORREF clrBack) : m_clrText(clrText), m_clrBack(clrBack) {
  m_brBack.CreateSolidBrush(clrBack);
}

CTransparentStatic::~CTransparentStatic() = default;

void CTransparentStatic::OnDestroy() {
  m_brBack.DeleteObject();
  CStatic::OnDestroy();
}

HBRUSH CTransparentStatic::CtlColor(CDC* pDC, UINT nCtlColor) {
  (void)nCtlColor;
  pDC->SetBkColor(m_clrBack);
  pDC->SetTextColor(m_clrText);
  return static_cast<HBRUSH>(m_brBack.GetSafeHandle());
}

// Chains to the plain window's map: the base's colour and destroy handlers do not apply.
BEGIN_MESSAGE_MAP(CGradientTransparentStatic, CWnd)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CGradientTransparentStatic::CGradientTransparentStatic(COLORREF clrText, UINT nFormat)
    : CTransparentStatic(clrText, clrText), m_nFormat(nFormat) {}

void CGradientTransparentStatic::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  HFONT hFont = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT, 0, 0));
  HGDIOBJ hOldFont = hFont ? ::SelectObject(dc.GetSafeHdc(), hFont) : nullptr;
  const int oldMode = dc.SetBkMode(TRANSPARENT);
  const COLORREF oldColor = dc.SetTextColor(m_clrText);
  dc.DrawText(m_strCaption, &rc, m_nFormat);
  dc.SetTextColor(oldColor);
  dc.SetBkMode(oldMode);
  if (hOldFont) ::SelectObject(dc.GetSafeHdc(), hOldFont);
}

void CGradientTransparentStatic::SetCaption(LPCSTR lpszText) {
  m_strCaption = lpszText ? lpszText : "";
  if (!m_hWnd) return;
  if (CWnd* pParent = GetParent()) {
    CRect rc;
    GetWindowRect(&rc);
    pParent->ScreenToClient(&rc);
    pParent->InvalidateRect(&rc, TRUE);
    pParent->UpdateWindow();
  }
  Invalidate();
  UpdateWindow();
}

// =======================================================================================
// CXTRollOverButton3

IMPLEMENT_DYNCREATE(CXTRollOverButton3, CButton)

BEGIN_MESSAGE_MAP(CXTRollOverButton3, CButton)
  ON_WM_MOUSEMOVE()
  ON_MESSAGE(WM_MOUSEHOVER, &CXTRollOverButton3::OnMouseHover)
  ON_MESSAGE(WM_MOUSELEAVE, &CXTRollOverButton3::OnMouseLeave)
END_MESSAGE_MAP()

CXTRollOverButton3::CXTRollOverButton3() : m_clrBack(::GetSysColor(COLOR_BTNFACE)) {}

CXTRollOverButton3::~CXTRollOverButton3() = default;

void CXTRollOverButton3::PreSubclassWindow() {
  // A template style with the value-2 bit (owner-drawn, check box ...) makes it flat.
  if (GetStyle() & 0x2) m_bFlat = TRUE;
  ModifyStyle(0, BS_OWNERDRAW);
  CButton::PreSubclassWindow();
}

void CXTRollOverButton3::FreeStrip() {
  if (m_bitmap.GetSafeHandle()) m_bitmap.DeleteObject();
  if (m_imageList.GetSafeHandle()) m_imageList.DeleteImageList();
  m_bHasImage = FALSE;
}

BOOL CXTRollOverButton3::LoadStrip(UINT nBitmapID, int nCellWidth, int nCellHeight, int nCount) {
  FreeStrip();
  m_nBitmapID = nBitmapID;
  if (m_bitmap.LoadBitmap(nBitmapID)) {
    if (nCount > 0) {
      BITMAP bm{};
      m_bitmap.GetBitmap(&bm);
      nCellWidth = bm.bmWidth / nCount;
      nCellHeight = bm.bmHeight;
    }
    if (nCellWidth > 0 && nCellHeight > 0 &&
        m_imageList.Create(nCellWidth, nCellHeight, ILC_COLORDDB | ILC_MASK, 3, 1)) {
      m_imageList.Add(&m_bitmap, MASK_COLOR);
      m_nCellWidth = nCellWidth;
      m_nCellHeight = nCellHeight;
      m_bHasImage = TRUE;
    }
  }
  Redraw();
  return TRUE;
}

BOOL CXTRollOverButton3::SetBitmaps(UINT nBitmapID, int nCellWidth, int nCellHeight) {
  return LoadStrip(nBitmapID, nCellWidth, nCellHeight, 0);
}

namespace {

// A placement of the image or the text: the value set, the layout it belongs to chosen
// (offsets laid out automatically, or fixed points) and the button redrawn; the old value.
template <class T>
T Place(CXTRollOverButton3& button, T& field, T value, BOOL& bAutoLayout, BOOL bAuto) {
  const T old = field;
  field = value;
  bAutoLayout = bAuto;
  button.Redraw();
  return old;
}

}  // namespace

int CXTRollOverButton3::SetImageOffset(int n) { return Place(*this, m_nImageOffset, n, m_bAutoLayout, TRUE); }
int CXTRollOverButton3::SetTextOffset(int n) { return Place(*this, m_nTextOffset, n, m_bAutoLayout, TRUE); }
CPoint CXTRollOverButton3::SetImagePos(CPoint pt) { return Place(*this, m_ptImage, pt, m_bAutoLayout, FALSE); }
CPoint CXTRollOverButton3::SetTextPos(CPoint pt) { return Place(*this, m_ptText, pt, m_bAutoLayout, FALSE); }

void CXTRollOverButton3::SetDesignArea(COLORREF clr) {
  m_clrDesign = clr;
  m_bDesignArea = TRUE;
  Redraw();
}

void CXTRollOverButton3::SetBackColor(COLORREF clr) {
  m_clrBack = clr;
  Redraw();
}

void CXTRollOverButton3::Redraw() {
  if (m_hWnd) Invalidate();
}

void CXTRollOverButton3::CheckPointForCentering(CPoint& pt, int nWidth, int nHeight) {
  CRect rc;
  if (m_hWnd) GetClientRect(&rc);
  if (pt.x == -1) pt.x = (rc.Width() - nWidth) / 2;
  if (pt.y == -1) pt.y = (rc.Height() - nHeight) / 2;
}

int CXTRollOverButton3::ImageIndexForState(UINT nItemState, BOOL bHover) {
  int index = (nItemState & ODS_DISABLED) ? IMAGE_NORMAL : (bHover ? IMAGE_HOVER : IMAGE_NORMAL);
  if (nItemState & ODS_SELECTED) index = IMAGE_PRESSED;
  return index;
}

COLORREF CXTRollOverButton3::GetFrameLightColor() const { return ::GetSysColor(COLOR_BTNHIGHLIGHT); }
COLORREF CXTRollOverButton3::GetFrameDarkColor() const { return ::GetSysColor(COLOR_BTNSHADOW); }

void CXTRollOverButton3::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  if (!lpDIS) return;
  if (lpDIS->itemAction == ODA_FOCUS) return;
  CDC* pDC = CDC::FromHandle(lpDIS->hDC);
  const UINT state = lpDIS->itemState;
  const BOOL bPressed = (state & ODS_SELECTED) != 0;
  const BOOL bDisabled = (state & ODS_DISABLED) != 0;
  const int index = ImageIndexForState(state, m_bHover);
  const int shift = bPressed ? 1 : 0;
  const CRect rcItem = lpDIS->rcItem;
  CRect rcClient;
  GetClientRect(&rcClient);
  CString text;
  GetWindowText(text);

  pDC->FillSolidRect(&rcItem, m_clrBack);
  if (m_bHasImage) {
    CPoint pt;
    if (m_bAutoLayout)
      pt = text.IsEmpty() ? CPoint(-1, -1) : CPoint(rcItem.left + m_nImageOffset, -1);
    else
      pt = m_ptImage;
    CheckPointForCentering(pt, m_nCellWidth, m_nCellHeight);
    if (!m_bFlat && bPressed) pt.Offset(1, 1);
    m_imageList.Draw(pDC, index, pt, ILD_NORMAL);
  }

  // The corner triangle sits on top of the picture.
  if (m_bDesignArea) {
    CPen pen(PS_SOLID, 1, m_clrDesign);
    CPen* pOldPen = pDC->SelectObject(&pen);
    for (int i = 0; i < 8; ++i) {
      const int x = rcItem.left + 1 + shift;
      const int y = rcItem.top + 1 + shift + i;
      pDC->MoveTo(x, y);
      pDC->LineTo(x + 7 - i, y);
    }
    pDC->SelectObject(pOldPen);
  }

  if (!text.IsEmpty()) {
    const CSize size = pDC->GetTextExtent(text);
    CPoint pt;
    if (m_bAutoLayout) {
      if (m_bHasImage) {
        int spare = rcClient.Width() - size.cx - m_nTextOffset - m_nCellWidth - m_nImageOffset;
        if (spare < 0) spare = 0;
        pt = CPoint(m_nImageOffset + m_nCellWidth + m_nTextOffset + spare / 2, -1);
      } else {
        pt = CPoint(-1, -1);
      }
    } else {
      pt = m_ptText;
    }
    const BOOL bVCentred = pt.y == -1;
    CheckPointForCentering(pt, size.cx, size.cy);
    if (bVCentred) pt.y -= 1;
    if (bPressed) pt.Offset(1, 1);
    pDC->DrawState(pt, size, (LPCSTR)text, bDisabled ? DSS_DISABLED : DSS_NORMAL, TRUE, 0, (HBRUSH) nullptr);
  }

  if (!m_bFlat && m_bHover) {
    const COLORREF light = GetFrameLightColor();
    const COLORREF dark = GetFrameDarkColor();
    pDC->Draw3dRect(&rcItem, bPressed ? dark : light, bPressed ? light : dark);
  }
  m_nLastItemState = state;
  m_nLastItemAction = lpDIS->itemAction;
}

void CXTRollOverButton3::OnMouseMove(UINT nFlags, CPoint point) {
  if (!m_bTracking) m_bTracking = TrackMouseLeaveHover(m_hWnd);
  if (!m_bHover) {
    m_bHover = TRUE;
    Invalidate();
  }
  HCURSOR hCursor = ::LoadCursor(AfxFindResourceHandle("HAND", RT_GROUP_CURSOR), "HAND");
  if (hCursor) ::SetClassLongPtr(m_hWnd, GCL_HCURSOR, reinterpret_cast<LONG_PTR>(hCursor));
  CButton::OnMouseMove(nFlags, point);
}

LRESULT CXTRollOverButton3::OnMouseHover(WPARAM, LPARAM) {
  m_bHover = TRUE;
  Invalidate();
  return 1;
}

LRESULT CXTRollOverButton3::OnMouseLeave(WPARAM, LPARAM) {
  m_bTracking = FALSE;
  m_bHover = FALSE;
  Invalidate(FALSE);
  Invalidate(TRUE);
  return 0;
}
