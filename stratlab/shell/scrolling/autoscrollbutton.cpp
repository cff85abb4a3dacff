// The auto-scroll button pair beside the scroll bar.
#include "stratlab/canvas/canvas.h"
#include "stratlab/canvas/canvas_view.h"
#include "legacykit.h"
#include "stratlab/shell/scrolling/scrollbars.h"
#include "toolkitex/xtglobals.h"
#include "widgetlegacy/common.h"

namespace {

constexpr int kHalfWidth = 18;
constexpr int kSpeedSubMenu = 24;
constexpr UINT kFirstSpeedCommand = 33059;

// Two small triangles pointing left or right, centred in the half.
void DrawDoubleTriangle(CDC* pDC, const CRect& rect, bool bLeft, bool bPressed) {
  const CXTAuxData& aux = CXTAuxData::GetData();
  const int cy = rect.top + rect.Height() / 2 + (bPressed ? 1 : 0);
  const int cx = rect.left + rect.Width() / 2 + (bPressed ? 1 : 0);
  for (int t = 0; t < 2; ++t) {
    const int tip = bLeft ? cx - 3 + 3 * t : cx + 2 - 3 * t;
    for (int i = 0; i < 3; ++i) {
      const int x = bLeft ? tip + i : tip - i;
      pDC->FillSolidRect(x, cy - i, 1, 2 * i + 1, aux.clrBtnText);
    }
  }
}

}  // namespace

BEGIN_MESSAGE_MAP(CAutoScrollButton, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

CAutoScrollButton::CAutoScrollButton() : m_rcLeft(0, 0, 0, 0), m_rcRight(0, 0, 0, 0), m_nPressed(0) {}

CAutoScrollButton::~CAutoScrollButton() {
  if (GetSafeHwnd()) DestroyWindow();
}

BOOL CAutoScrollButton::Create(CWnd* pParent, UINT nID) {
  return CWnd::Create(AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW)), "", WS_CHILD | WS_VISIBLE,
                      CRect(0, 0, 0, 0), pParent, nID);
}

void CAutoScrollButton::Layout() {
  CRect client;
  GetClientRect(&client);
  m_rcLeft.SetRect(client.left, client.top, client.left + kHalfWidth, client.bottom);
  m_rcRight.SetRect(m_rcLeft.right, client.top, m_rcLeft.right + kHalfWidth, client.bottom);
}

void CAutoScrollButton::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  Layout();
}

int CAutoScrollButton::HalfAt(CPoint point) const {
  if (m_rcLeft.PtInRect(point)) return 1;
  if (m_rcRight.PtInRect(point)) return 2;
  return 0;
}

CCanvas* CAutoScrollButton::ParentCanvas() const {
  auto* view = dynamic_cast<CCanvasViewWnd*>(GetParent());
  return view ? view->GetCanvas() : nullptr;
}

void CAutoScrollButton::OnPaint() {
  CPaintDC paint(this);
  CRect client;
  GetClientRect(&client);
  CXTMemDC dc(&paint, client, CXTAuxData::GetData().clr3DFace);
  const CXTAuxData& aux = CXTAuxData::GetData();
  // A half looks pressed while it is pressed, or while the canvas's scroll word names it (which
  // only happens at speed 0, the word holding the speed in its high half).
  const CCanvas* canvas = ParentCanvas();
  const DWORD running = canvas ? canvas->GetAutoScroll() : 0;
  for (int half = 1; half <= 2; ++half) {
    const CRect& rect = half == 1 ? m_rcLeft : m_rcRight;
    const bool pressed = m_nPressed == half || running == static_cast<DWORD>(half);
    dc.FillSolidRect(&rect, legacykit::TIV_AFX_DATA::GetData().clrBtnFace);
    dc.Draw3dRect(&rect, pressed ? aux.clr3DShadow : aux.clr3DHilight, pressed ? aux.clr3DHilight : aux.clr3DShadow);
    DrawDoubleTriangle(&dc, rect, half == 1, pressed);
  }
}

BOOL CAutoScrollButton::OnEraseBkgnd(CDC*) { return TRUE; }

void CAutoScrollButton::OnLButtonDown(UINT, CPoint point) {
  m_nPressed = HalfAt(point);
  if (m_nPressed) {
    InvalidateRect(m_nPressed == 1 ? &m_rcLeft : &m_rcRight, FALSE);
    UpdateWindow();
  }
  m_nPressed = 0;
  SetCapture();
}

void CAutoScrollButton::OnLButtonUp(UINT, CPoint point) {
  const int half = HalfAt(point);
  if (GetCapture() == this) {
    ReleaseCapture();
    if (half)
      if (CCanvas* canvas = ParentCanvas()) canvas->ToggleAutoScroll(half);
    Invalidate(FALSE);
    return;
  }
  if (half) InvalidateRect(half == 1 ? &m_rcLeft : &m_rcRight, FALSE);
}

void CAutoScrollButton::OnContextMenu(CWnd*, CPoint point) {
  CCanvas* canvas = ParentCanvas();
  if (canvas == nullptr) return;
  CMenu menu;
  {
    widgetlegacy::CKitResourceSwitch resources;
    if (!menu.LoadMenu("CANVAS_FLOAT_MENU")) return;
  }
  CMenu* speeds = menu.GetSubMenu(kSpeedSubMenu);
  if (speeds == nullptr) return;
  const UINT speed = canvas->GetAutoScroll() >> 16;
  speeds->CheckMenuItem(kFirstSpeedCommand + speed, MF_BYCOMMAND | MF_CHECKED);
  speeds->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, GetParent());
}
