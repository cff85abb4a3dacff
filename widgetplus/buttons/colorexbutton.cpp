// CColorExButton: an owner-drawn button with an image strip, a caption and border lines.
#include <initializer_list>

#include "widgetplus/buttons.h"

BEGIN_MESSAGE_MAP(CColorExButton, CButton)
  ON_WM_CREATE()
  ON_WM_MOUSEMOVE()
  ON_MESSAGE(WM_MOUSELEAVE, &CColorExButton::OnMouseLeave)
  ON_MESSAGE(WM_MOUSEHOVER, &CColorExButton::OnMouseHover)
  ON_WM_SIZE()
END_MESSAGE_MAP()

CColorExButton::CColorExButton() = default;

CColorExButton::~CColorExButton() { DropImage(); }

void CColorExButton::DropImage() {
  if (m_images.GetSafeHandle()) m_images.DeleteImageList();
  if (!m_bExternal && m_bitmap.GetSafeHandle()) m_bitmap.DeleteObject();
  m_pBitmap = nullptr;
  m_bLoaded = FALSE;
}

int CColorExButton::SetButtonImage(UINT nBitmapID, int nCount, COLORREF clrMask) {
  if (nCount <= 0) return 0;
  m_nCount = nCount;
  DropImage();
  m_bExternal = FALSE;
  HINSTANCE hInst = AfxFindResourceHandle(MAKEINTRESOURCE(nBitmapID), RT_BITMAP);
  HBITMAP bmp = ::LoadBitmap(hInst, MAKEINTRESOURCE(nBitmapID));
  if (!bmp) return 0;
  m_bitmap.Attach(bmp);
  m_pBitmap = &m_bitmap;
  return SettingOkImage(clrMask);
}

int CColorExButton::SetButtonImageEx(CBitmap* pBitmap, int nCount, COLORREF clrMask) {
  if (!pBitmap || nCount <= 0) return 0;
  m_nCount = nCount;
  DropImage();
  m_bExternal = TRUE;
  m_pBitmap = pBitmap;
  return SettingOkImage(clrMask);
}

int CColorExButton::SettingOkImage(COLORREF clrMask) {
  if (m_nCount <= 0 || !m_pBitmap || !m_pBitmap->GetSafeHandle()) return 0;
  BITMAP bm{};
  m_pBitmap->GetBitmap(&bm);
  if (bm.bmWidth == 0 || bm.bmHeight == 0) return 0;
  m_cxStrip = bm.bmWidth;
  m_cyStrip = bm.bmHeight;
  const int cell = m_cxStrip / m_nCount;
  if (cell <= 0 || !m_images.Create(cell, m_cyStrip, 0xFF, m_nCount, 1)) {
    if (!m_bExternal && m_bitmap.GetSafeHandle()) m_bitmap.DeleteObject();
    m_pBitmap = nullptr;
    return 0;
  }
  m_images.Add(m_pBitmap, clrMask);
  m_clrMask = clrMask;
  m_bLoaded = TRUE;
  ReCalculateSettings();
  if (m_hWnd) Invalidate(TRUE);
  return 1;
}

void CColorExButton::GetImagePosition(int& nNormal, int& nHover, int& nPressed, int& nDisabled) const {
  switch (m_nCount) {
    case 1:
      nNormal = nHover = nPressed = 0;
      break;
    case 2:
      nNormal = nHover = nPressed = 0;
      nDisabled = 1;
      break;
    case 3:
      nNormal = 0, nHover = 1, nPressed = 2, nDisabled = 0;
      break;
    case 4:
      nNormal = 0, nHover = 1, nPressed = 2, nDisabled = 3;
      break;
    default:
      break;
  }
}

int CColorExButton::ImageForState(BOOL bDisabled, BOOL bHover, BOOL bPressed) const {
  int normal = -1, hover = -1, pressed = -1, disabled = -1;
  GetImagePosition(normal, hover, pressed, disabled);
  if (bDisabled) return m_nCount > 1 ? disabled : -1;
  if (bHover) return hover;
  if (bPressed) return pressed;
  return normal;
}

void CColorExButton::ReCalculateSettings() {
  if (m_nCount <= 0) return;
  CRect client(0, 0, 0, 0);
  if (m_hWnd) GetClientRect(&client);
  const int cell = m_cxStrip / m_nCount;
  const int cw = client.Width(), ch = client.Height();
  int left = 0, top = m_nGapTop;
  if ((m_dwAlign & 0x20) && ch > m_cyStrip) top = (ch - m_cyStrip) / 2;
  if (cw > cell) {
    if (m_dwAlign & 0x04)
      left = cw - cell + m_nGapH;
    else if (m_dwAlign & 0x10)
      left = (cw - cell) / 2;
    else if (m_dwAlign & 0x08)
      left = cw - cell - m_nGapH;
  }
  if ((m_dwAlign & 0x02) && !(m_dwAlign & 0x01)) top = ch - m_nGapTop - m_cyStrip;
  m_rcImage.SetRect(left, top, left + cell, top + m_cyStrip);
}

void CColorExButton::GetFontSize(CDC* pDC) {
  CString text;
  GetWindowText(text);
  const CSize size = pDC->GetTextExtent(text.IsEmpty() ? CString(" ") : text);
  m_cxText = text.IsEmpty() ? 0 : size.cx;
  m_cyText = size.cy;
}

void CColorExButton::SetTextPosition(CDC* pDC, unsigned nOffset, int nState) {
  CString text;
  GetWindowText(text);
  if (text.IsEmpty()) return;
  CRect client;
  GetClientRect(&client);
  const int left = m_nGapH + static_cast<int>(nOffset);
  const int diff = client.Height() - m_cyText;
  const int top = (diff > 0 ? diff / 2 : diff) + static_cast<int>(nOffset);
  const COLORREF old = pDC->SetTextColor(m_clrText);
  pDC->DrawState(CPoint(left, top), CSize(m_cxText, m_cyText), text, DST_PREFIXTEXT | static_cast<UINT>(nState),
                 TRUE, 0, static_cast<HBRUSH>(nullptr));
  pDC->SetTextColor(old);
}

void CColorExButton::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  CDC* pDC = CDC::FromHandle(lpDIS->hDC);
  const CRect rc = lpDIS->rcItem;
  const BOOL pressed = (lpDIS->itemState & ODS_SELECTED) != 0;
  const BOOL disabled = (lpDIS->itemState & ODS_DISABLED) != 0;
  const bool skipFace = lpDIS->itemAction == ODA_FOCUS || (m_dwAlign & 0x100);

  if (!skipFace) {
    COLORREF face;
    if (m_bUseUser == 1 && m_bDefaultFace != 1)
      face = (m_bHover && !pressed) ? m_clrUserHover : m_clrUserNormal;
    else
      face = (m_bHover && !pressed) ? 0xF7EBE9 : 0xFFFFFF;
    pDC->FillSolidRect(&rc, face);

    if (m_bBackLine == 1) {
      auto line = [&](COLORREF clr, std::initializer_list<CPoint> pts) {
        CPen pen(PS_SOLID, 1, clr);
        CPen* old = pDC->SelectObject(&pen);
        auto it = pts.begin();
        pDC->MoveTo(*it);
        for (++it; it != pts.end(); ++it) pDC->LineTo(*it);
        pDC->SelectObject(old);
      };
      const int l = rc.left, t = rc.top, r = rc.right, b = rc.bottom;
      line(disabled ? 0xB7B7B7 : 0x707070, {CPoint(l, b), CPoint(l, t), CPoint(r, t)});
      line(disabled ? 0xA6A6A6 : 0x4D4D4D, {CPoint(l, b - 1), CPoint(r - 1, b - 1), CPoint(r - 1, t)});
      if (pressed) {
        line(0xAFAFB2, {CPoint(l + 1, b - 2), CPoint(l + 1, t + 1), CPoint(r - 1, t + 1)});
        line(0xDEDEDF, {CPoint(l + 2, b - 2), CPoint(l + 2, t + 2), CPoint(r - 1, t + 2)});
      } else {
        line(disabled ? 0xEAEAEA : (m_bHover ? 0xFFFFFF : 0xD5D5D5),
             {CPoint(l + 1, b - 2), CPoint(r - 2, b - 2), CPoint(r - 2, t)});
      }
    }
  }
  m_nLastAction = lpDIS->itemAction;
  m_nLastState = lpDIS->itemState;

  if (m_bLoaded) {
    ReCalculateSettings();
    const int image = ImageForState(disabled, m_bHover, pressed);
    if (image >= 0)
      m_images.Draw(pDC, image, m_rcImage.TopLeft(), disabled ? ILD_NORMAL : ILD_TRANSPARENT);
  }

  GetFontSize(pDC);
  const int oldMode = pDC->SetBkMode(TRANSPARENT);
  if (m_dwAlign & 0x40) SetTextPosition(pDC, pressed ? 1 : 0, disabled ? DSS_DISABLED : 0);
  pDC->SetBkMode(oldMode);
}

void CColorExButton::OnSize(UINT nType, int cx, int cy) {
  CButton::OnSize(nType, cx, cy);
  if (m_bDynamicSize && m_nCount > 0) {
    // Fit the content: one image cell and the caption side by side, the gaps around.
    CClientDC dc(this);
    GetFontSize(&dc);
    const int width = m_nGapH * 2 + m_cxStrip / m_nCount + m_cxText + 1;
    const int height = m_nGapTop + m_nGapBottom + (m_cyStrip > m_cyText ? m_cyStrip : m_cyText);
    if (cx != width || cy != height) {
      SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      return;
    }
  }
  ReCalculateSettings();
}

void CColorExButton::OnSizeDynamic(int bOn) {
  m_bDynamicSize = bOn;
  if (!m_hWnd) return;
  CRect rc;
  GetWindowRect(&rc);
  SetWindowPos(nullptr, 0, 0, 0, rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

void CColorExButton::Redraw() {
  if (m_hWnd) Invalidate(TRUE);
}

void CColorExButton::PreSubclassWindow() {
  CButton::PreSubclassWindow();
  ModifyStyle(0, BS_OWNERDRAW);
}

int CColorExButton::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CButton::OnCreate(lpCreateStruct) == -1) return -1;
  SendMessage(WM_SETFONT, 0, 0);
  Invalidate();
  return 0;
}

void CColorExButton::OnMouseMove(UINT nFlags, CPoint point) {
  if (!m_bTracking) {
    TRACKMOUSEEVENT tme{sizeof(TRACKMOUSEEVENT), TME_LEAVE | TME_HOVER, m_hWnd, 1};
    m_bTracking = ::TrackMouseEvent(&tme);
  }
  CButton::OnMouseMove(nFlags, point);
}

LRESULT CColorExButton::OnMouseHover(WPARAM, LPARAM) {
  m_bHover = TRUE;
  Invalidate();
  return 1;
}

LRESULT CColorExButton::OnMouseLeave(WPARAM, LPARAM) {
  m_bTracking = FALSE;
  m_bHover = FALSE;
  Invalidate();
  Invalidate();
  return 0;
}
