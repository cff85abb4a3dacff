// The combo's drop button: white, with the image of its state centred (normal, hot,
// pressed, disabled); hover and leave are tracked with a 10 ms hover time.
#include "navigator/screencombo.h"

namespace {

constexpr UINT kDropBitmap = 870;
constexpr int kImageWidth = 13;
constexpr int kImageHeight = 14;
constexpr COLORREF kMask = RGB(51, 255, 0);

}  // namespace

IMPLEMENT_DYNAMIC(CScreenDropBtn, CXTButton)

BEGIN_MESSAGE_MAP(CScreenDropBtn, CXTButton)
  ON_WM_MOUSEMOVE()
  ON_MESSAGE(WM_MOUSEHOVER, &CScreenDropBtn::OnMouseHover)
  ON_MESSAGE(WM_MOUSELEAVE, &CScreenDropBtn::OnMouseLeave)
END_MESSAGE_MAP()

CScreenDropBtn::CScreenDropBtn() = default;

CScreenDropBtn::~CScreenDropBtn() = default;

void CScreenDropBtn::PreSubclassWindow() {
  CXTButton::PreSubclassWindow();
  ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
  if (m_images.GetSafeHandle() == nullptr) m_images.Create(kDropBitmap, kImageWidth, 1, kMask);
}

void CScreenDropBtn::OnMouseMove(UINT nFlags, CPoint point) {
  TRACKMOUSEEVENT tme{};
  tme.cbSize = sizeof(tme);
  tme.dwFlags = TME_HOVER | TME_LEAVE;
  tme.hwndTrack = m_hWnd;
  tme.dwHoverTime = 10;
  ::TrackMouseEvent(&tme);
  CXTButton::OnMouseMove(nFlags, point);
}

LRESULT CScreenDropBtn::OnMouseHover(WPARAM, LPARAM) {
  if (!m_bHot) {
    m_bHot = TRUE;
    Invalidate(FALSE);
  }
  return 0;
}

LRESULT CScreenDropBtn::OnMouseLeave(WPARAM, LPARAM) {
  m_bHot = FALSE;
  CXTButton::OnMouseLeave();
  Invalidate(FALSE);
  return 0;
}

void CScreenDropBtn::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  if (lpDIS == nullptr || lpDIS->itemAction == ODA_FOCUS) return;
  CDC* pDC = CDC::FromHandle(lpDIS->hDC);
  CRect rc(lpDIS->rcItem);
  pDC->FillSolidRect(&rc, RGB(255, 255, 255));
  int nImage = 0;
  if (lpDIS->itemState & ODS_DISABLED)
    nImage = 3;
  else if (lpDIS->itemState & ODS_SELECTED)
    nImage = 2;
  else if (m_bHot)
    nImage = 1;
  if (m_images.GetSafeHandle() != nullptr) {
    const CPoint pt(rc.left + (rc.Width() - kImageWidth) / 2, rc.top + (rc.Height() - kImageHeight) / 2);
    m_images.Draw(pDC, nImage, pt, ILD_TRANSPARENT);
  }
}
