// Caption buttons: drawn into a frame's non-client area, hit-tested against caption mouse
// messages, clicks reported to the frame with a registered message.
#include "core/screens/screens.h"

#include "basekit/kitdata.h"
#include "core/protocol/window_messages.h"
#include "platform/imagelist.h"

namespace {

constexpr int kImageKinds = 9;
constexpr COLORREF kMaskColour = RGB(51, 255, 0);
HIMAGELIST g_imageLists[kImageKinds] = {};

// Bitmaps per kind: default theme, themes 1, 2, 3.
constexpr UINT kBitmaps[kImageKinds][4] = {
    {9502, 9502, 9502, 9502}, {9503, 9503, 9503, 9503}, {9337, 9347, 9357, 9367},
    {9330, 9340, 9350, 9360}, {9329, 9339, 9349, 9359}, {9332, 9342, 9352, 9362},
    {9331, 9341, 9351, 9361}, {9338, 9348, 9358, 9368}, {9336, 9346, 9356, 9366},
};

void LoadImageLists() {
  const int nTheme = TIV_AFX_DATA::GetData().nSkinIndex;
  for (int kind = 0; kind < kImageKinds; ++kind) {
    if (g_imageLists[kind]) ::ImageList_Destroy(g_imageLists[kind]);
    g_imageLists[kind] = ::ImageList_Create(16, 14, ILC_COLORDDB | ILC_MASK, 4, 1);
    HBITMAP hBitmap = ::LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(CCaptionButton::GetBitmapId(kind, nTheme)));
    if (hBitmap) {
      ::ImageList_AddMasked(g_imageLists[kind], hBitmap, kMaskColour);
      ::DeleteObject(hBitmap);
    }
  }
}

}  // namespace

int CCaptionButton::s_nConstructed = 0;

CCaptionButton::CCaptionButton(CWnd* pFrame, UINT nCommand, int nIndex, int nImageKind)
    : m_pFrame(pFrame),
      m_hFrame(pFrame ? pFrame->GetSafeHwnd() : nullptr),
      m_nCommand(nCommand),
      m_nImageKind(nImageKind < 0 || nImageKind >= kImageKinds ? 0 : nImageKind),
      m_nPosition(nIndex + 1),
      m_rect(0, 0, 0, 0) {
  m_track.cbSize = 16;
  m_track.dwFlags = TME_LEAVE | TME_NONCLIENT;
  m_track.hwndTrack = m_hFrame;
  m_track.dwHoverTime = HOVER_DEFAULT;
  if (s_nConstructed++ == 0) LoadImageLists();
}

CCaptionButton::~CCaptionButton() = default;

UINT CCaptionButton::GetBitmapId(int nKind, int nTheme) {
  if (nKind < 0 || nKind >= kImageKinds) nKind = 0;
  return kBitmaps[nKind][nTheme >= 1 && nTheme <= 3 ? nTheme : 0];
}

void CCaptionButton::ReloadImages() { LoadImageLists(); }

HIMAGELIST CCaptionButton::GetImageList(int nKind) {
  return nKind >= 0 && nKind < kImageKinds ? g_imageLists[nKind] : nullptr;
}

UINT CCaptionButton::GetClickMessage() {
  static const UINT nMessage = ::RegisterWindowMessage(TIV_MSGNAME_HITCAPBUTTON);
  return nMessage;
}

void CCaptionButton::SetValue(int nValue) {
  m_nValue = nValue;
  if (::IsWindow(m_hFrame)) ::SendMessage(m_hFrame, WM_NCPAINT, 0, 0);
}

CRect CCaptionButton::CalcRect() {
  if (!::IsWindow(m_hFrame)) return m_rect = CRect(0, 0, 0, 0);
  RECT rcWnd;
  ::GetWindowRect(m_hFrame, &rcWnd);
  POINT br{rcWnd.right, rcWnd.bottom};
  ::ScreenToClient(m_hFrame, &br);
  const int nRight = br.x;
  CRect rc;
  rc.left = nRight - (m_nPosition - 1) * (m_byGap + 16) - m_byMargin - m_byWidth - 54;
  rc.right = rc.left + m_byWidth;
  rc.top = 0;
  rc.bottom = m_byHeight;
  rc.OffsetRect(0, ::IsZoomed(m_hFrame) ? 6 : 5);
  return m_rect = rc;
}

BOOL CCaptionButton::HitTest(CPoint ptScreen) {
  if (!::IsWindow(m_hFrame)) return FALSE;
  POINT pt = ptScreen;
  ::ScreenToClient(m_hFrame, &pt);
  const CRect rc = CalcRect();
  return rc.PtInRect(CPoint(pt.x + 4, 3 - pt.y));
}

CPoint CCaptionButton::GetMenuAnchor() {
  const CRect rc = CalcRect();
  POINT pt{rc.left - 4, rc.bottom - 20};
  if (::IsWindow(m_hFrame)) ::ClientToScreen(m_hFrame, &pt);
  return CPoint(pt);
}

int CCaptionButton::GetImageIndex() const {
  const BOOL bPressed = m_bToggle ? m_bChecked : (m_bDown && m_bTracking);
  if (m_nImageKind == 2) {
    const int v = m_nValue < 0 ? 0 : (m_nValue > 6 ? 6 : m_nValue);
    if (!m_bEnabled) return v + 21;
    if (bPressed) return v + 14;
    if (m_bHover) return v + 7;
    return v;
  }
  if (!m_bEnabled) return 3;
  if (bPressed) return 2;
  if (m_bHover) return 1;
  return 0;
}

void CCaptionButton::Paint(CDC* pDC) {
  if (!pDC) return;
  const CRect rc = CalcRect();
  HIMAGELIST hList = GetImageList(m_nImageKind);
  if (!hList) return;
  const int x = rc.left + (rc.Width() - 16) / 2;
  const int y = rc.top + (rc.Height() - 14) / 2;
  ::ImageList_Draw(hList, GetImageIndex(), pDC->GetSafeHdc(), x, y, ILD_TRANSPARENT);
}

void CCaptionButton::PaintSelf() {
  if (!::IsWindow(m_hFrame) || !::IsWindowVisible(m_hFrame) || ::IsIconic(m_hFrame)) return;
  if (m_bTracking && (::GetAsyncKeyState(VK_LBUTTON) & 0x8000) == 0) m_bTracking = FALSE;
  HDC hdc = ::GetWindowDC(m_hFrame);
  if (!hdc) return;
  CDC* pDC = CDC::FromHandle(hdc);
  Paint(pDC);
  ::ReleaseDC(m_hFrame, hdc);
}

void CCaptionButton::RearmLeaveTracking() {
  if (!::IsWindow(m_hFrame)) return;
  m_track.hwndTrack = m_hFrame;
  ::TrackMouseEvent(&m_track);
}

int CCaptionButton::OnPointerEvent(CPoint ptScreen, BOOL bMove) {
  if (m_bTracking && (::GetAsyncKeyState(VK_LBUTTON) & 0x8000) == 0) {
    m_bTracking = FALSE;
    m_bHover = FALSE;
    return 0;
  }
  const BOOL bHit = HitTest(ptScreen);
  if (!m_bEnabled) {
    m_bHover = FALSE;
    return bHit;
  }
  if (!bHit) {
    const BOOL bWasHover = m_bHover, bWasDown = m_bDown;
    m_bHover = FALSE;
    m_bDown = FALSE;
    if (bWasHover) {
      if (::IsWindow(m_hFrame)) ::SendMessage(m_hFrame, WM_NCPAINT, 0, 0);
    } else if (bWasDown) {
      PaintSelf();
    }
    return 0;
  }
  if (bMove) {
    if (m_bToggle) {
      m_bHover = TRUE;
      m_bDown = FALSE;
      if (!m_bChecked) m_bChecked = m_bTracking;
    } else {
      m_bHover = TRUE;
      m_bDown = m_bTracking;
    }
    PaintSelf();
    return 1;
  }
  m_bHover = FALSE;
  m_bDown = TRUE;
  m_bChecked = !m_bChecked;
  if (m_bToggle) {
    Fire();
    return 1;
  }
  m_bTracking = TRUE;
  PaintSelf();
  return 1;
}

void CCaptionButton::OnButtonUp(CPoint ptScreen) {
  if (m_bToggle) return;
  if (m_bEnabled && HitTest(ptScreen) && m_bDown && m_bTracking) {
    const HWND hFrame = m_hFrame;
    Fire();
    // The command may have closed the frame, and this button with it.
    if (!::IsWindow(hFrame)) return;
  }
  m_bTracking = FALSE;
  m_bHover = FALSE;
  PaintSelf();
}

void CCaptionButton::Fire() {
  m_bDown = !m_bDown;
  m_bHover = FALSE;
  const HWND hFrame = m_hFrame;
  if (!::IsWindow(hFrame)) return;
  ::SendMessage(hFrame, GetClickMessage(), m_nCommand, m_bToggle ? m_bChecked : 1);
  if (::IsWindow(hFrame)) ::SendMessage(hFrame, WM_NCPAINT, 0, 0);
}
