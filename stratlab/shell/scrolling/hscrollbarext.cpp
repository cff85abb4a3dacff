// The canvas view's scroll bar: layout of the bar and its companions, painting of the track,
// the arrows and the translucent thumb, and the mouse (arrows and track by the standard bar,
// thumb and grips by the bar itself).
#include <algorithm>
#include <cmath>

#include "stratlab/canvas/canvas.h"
#include "stratlab/canvas/canvas_view.h"
#include "legacykit.h"
#include "stratlab/series/bartimetext.h"
#include "stratlab/shell/scrolling/scrollbars.h"
#include "stratlab/shell/chartview.h"
#include "toolkitex/xtglobals.h"

namespace {

constexpr UINT kIconBitmap = 9021;
constexpr int kIconCount = 7;
constexpr int kButtonWidth = 18;
constexpr int kAutoScrollWidth = 36;
constexpr int kCountEditWidth = 54;
constexpr int kCompanionsWidth = kAutoScrollWidth + kCountEditWidth + 6 * kButtonWidth;  // 198
constexpr int kMinThumbWidth = 15;
constexpr int kGripWidth = 4;
constexpr UINT kButtonIds[6] = {ID_SCROLL_FEWER_BARS, ID_SCROLL_MORE_BARS, ID_SCROLL_ZOOM,
                                ID_SCROLL_ZOOM_BACK,  ID_SCROLL_VIEW_TOGGLE, ID_SCROLL_APPLY_COUNT};
constexpr int kButtonIcons[6] = {0, 1, 2, 3, 4, 6};

// The icons every bar of the module shows, made by the first bar and destroyed with the last.
HICON g_icons[kIconCount] = {};
int g_liveBars = 0;

void LoadIcons() {
  HBITMAP strip = widgetlegacy::LoadKitBitmap(kIconBitmap);
  if (strip == nullptr) return;
  CImageList list;
  if (list.Create(14, 11, ILC_COLOR24 | ILC_MASK, kIconCount, 0)) {
    CBitmap bitmap;
    bitmap.Attach(strip);
    list.Add(&bitmap, RGB(0, 255, 0));
    for (int i = 0; i < kIconCount && i < list.GetImageCount(); ++i) g_icons[i] = list.ExtractIcon(i);
    return;
  }
  ::DeleteObject(strip);
}

void FreeIcons() {
  for (HICON& icon : g_icons) {
    if (icon) ::DestroyIcon(icon);
    icon = nullptr;
  }
}

COLORREF ModuleFace() { return legacykit::TIV_AFX_DATA::GetData().clrBtnFace; }

CString TipText(UINT nID) {
  CString text = widgetlegacy::LoadKitString(nID);
  const int newline = text.Find('\n');
  return newline >= 0 ? text.Mid(newline + 1) : text;
}

}  // namespace

BEGIN_MESSAGE_MAP(CHScrollBarExt, CScrollBar)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_CAPTURECHANGED()
END_MESSAGE_MAP()

CHScrollBarExt::CHScrollBarExt()
    : m_nToggleState(0),
      m_nPressed(0),
      m_nPressValue(0),
      m_nTrackPos(-1),
      m_pDateTip(nullptr),
      m_hDateTip(nullptr),
      m_nDragPage(0),
      m_bCaptured(FALSE),
      m_bCounted(FALSE) {}

CHScrollBarExt::~CHScrollBarExt() {
  DestroyDateTip();
  if (GetSafeHwnd()) DestroyWindow();
  if (m_bCounted && --g_liveBars == 0) FreeIcons();
}

BOOL CHScrollBarExt::Create(CWnd* pParent) {
  if (pParent == nullptr) return FALSE;
  if (!CScrollBar::Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | SBS_HORZ, CRect(0, 0, 0, 0), pParent, ID_HSCROLLBAR))
    return FALSE;
  if (g_liveBars++ == 0) LoadIcons();
  m_bCounted = TRUE;
  m_AutoScroll.Create(pParent, ID_SCROLL_AUTO);
  m_CountEdit.CreateEx(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_RIGHT, CRect(0, 0, 0, 0), pParent,
                       ID_SCROLL_BAR_COUNT);
  if (m_CountEdit.GetSafeHwnd()) m_CountEdit.SetFont(legacykit::TIV_AFX_DATA::GetData().GetStandardFont());
  if (auto* view = dynamic_cast<CCanvasViewWnd*>(pParent)) m_nToggleState = view->GetScrollViewFlag() ? 1 : 0;
  for (int i = 0; i < 6; ++i) {
    widgetlegacy::CXTTipButton& button = m_Buttons[i];
    if (!button.Create("", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_CENTER | BS_OWNERDRAW, CRect(0, 0, 0, 0),
                       pParent, kButtonIds[i]))
      continue;
    int icon = kButtonIcons[i];
    if (kButtonIds[i] == ID_SCROLL_VIEW_TOGGLE) icon = m_nToggleState ? 5 : 4;
    if (g_icons[icon]) button.SetIcon(CSize(14, 11), g_icons[icon], nullptr, FALSE);
    button.SetXButtonStyle(5, FALSE);
    button.SetEnableToolTip(TRUE, TipText(kButtonIds[i]));
    button.SetColorFace(ModuleFace());
  }
  return TRUE;
}

// ---- Layout -----------------------------------------------------------------------------

int CHScrollBarExt::LayoutCase() {
  CCanvasViewWnd* view = dynamic_cast<CCanvasViewWnd*>(GetParent());
  CStratlabChart* frame = view ? view->GetFrame() : nullptr;
  const int mode = frame ? frame->GetChartMode() : CHARTMODE_REALTIME;
  if (mode == CHARTMODE_HOST || mode == CHARTMODE_HOST_SIMPLE) {
    if (!frame->GetUseScrollExtMode()) return 0;
    if (legacykit::TIV_AFX_DATA::GetData().nLibraryUsage == 2) return 1;
  }
  return 2;
}

int CHScrollBarExt::RecalcLayout() {
  CWnd* parent = GetParent();
  if (GetSafeHwnd() == nullptr || parent == nullptr) return GetBarHeight();
  CRect client;
  parent->GetClientRect(&client);
  const int top = client.bottom - GetBarHeight();
  const int layout = LayoutCase();
  auto place = [&](CWnd& wnd, int left, int width, bool used) {
    if (wnd.GetSafeHwnd() == nullptr) return;
    if (used) wnd.SetWindowPos(nullptr, left, top, width, GetBarHeight(), SWP_NOZORDER | SWP_NOACTIVATE);
    if (IsWindowVisible() || !used) wnd.ShowWindow(used ? SW_SHOWNA : SW_HIDE);
  };
  if (layout == 0) {
    SetWindowPos(nullptr, client.left, top, client.Width(), GetBarHeight(), SWP_NOZORDER | SWP_NOACTIVATE);
    place(m_AutoScroll, 0, 0, false);
    place(m_CountEdit, 0, 0, false);
    for (auto& button : m_Buttons) place(button, 0, 0, false);
    return GetBarHeight();
  }
  if (layout == 1) {
    const int right = client.right - 2 * kButtonWidth;
    SetWindowPos(nullptr, client.left, top, std::max(0, right - client.left), GetBarHeight(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    place(m_AutoScroll, 0, 0, false);
    place(m_CountEdit, 0, 0, false);
    for (int i = 0; i < 6; ++i) {
      const bool zoom = kButtonIds[i] == ID_SCROLL_ZOOM || kButtonIds[i] == ID_SCROLL_ZOOM_BACK;
      const int left = right + (kButtonIds[i] == ID_SCROLL_ZOOM ? 0 : kButtonWidth);
      place(m_Buttons[i], left, kButtonWidth, zoom);
    }
    return GetBarHeight();
  }
  int left = client.left;
  CCanvasViewWnd* view = dynamic_cast<CCanvasViewWnd*>(parent);
  CStratlabChart* frame = view ? view->GetFrame() : nullptr;
  const int mode = frame ? frame->GetChartMode() : CHARTMODE_REALTIME;
  if (mode == CHARTMODE_REALTIME || mode == CHARTMODE_SYNTHETIC) {
    unsigned ability = 0;
    if (frame && frame->GetHost()) frame->GetHost()->TivGetLimitAbility(ability);
    if ((ability & 0x400) == 0) left = 35;
  }
  int x = client.right - kCompanionsWidth;
  SetWindowPos(nullptr, left, top, std::max(0, x - left), GetBarHeight(), SWP_NOZORDER | SWP_NOACTIVATE);
  place(m_AutoScroll, x, kAutoScrollWidth, true);
  x += kAutoScrollWidth;
  place(m_CountEdit, x, kCountEditWidth, true);
  x += kCountEditWidth;
  for (auto& button : m_Buttons) {
    place(button, x, kButtonWidth, true);
    x += kButtonWidth;
  }
  return GetBarHeight();
}

void CHScrollBarExt::ShowBar(int bShow) {
  if (GetSafeHwnd() == nullptr) return;
  const int command = bShow ? SW_SHOWNA : SW_HIDE;
  ShowWindow(command);
  const int layout = LayoutCase();
  auto show = [&](CWnd& wnd, bool used) {
    if (wnd.GetSafeHwnd()) wnd.ShowWindow(used ? command : SW_HIDE);
  };
  show(m_AutoScroll, layout == 2);
  show(m_CountEdit, layout == 2);
  for (int i = 0; i < 6; ++i)
    show(m_Buttons[i], layout == 2 || (layout == 1 && (kButtonIds[i] == ID_SCROLL_ZOOM ||
                                                        kButtonIds[i] == ID_SCROLL_ZOOM_BACK)));
}

void CHScrollBarExt::RedrawAll() {
  if (GetSafeHwnd()) Invalidate(FALSE);
  if (m_AutoScroll.GetSafeHwnd()) m_AutoScroll.Invalidate(FALSE);
  if (m_CountEdit.GetSafeHwnd()) m_CountEdit.Invalidate(FALSE);
  for (auto& button : m_Buttons)
    if (button.GetSafeHwnd()) button.Invalidate(FALSE);
}

CWnd* CHScrollBarExt::GetCompanion(UINT nID) {
  if (nID == ID_SCROLL_AUTO) return &m_AutoScroll;
  if (nID == ID_SCROLL_BAR_COUNT) return &m_CountEdit;
  for (int i = 0; i < 6; ++i)
    if (kButtonIds[i] == nID) return &m_Buttons[i];
  return nullptr;
}

// ---- Bar count, page, toggle ------------------------------------------------------------

int CHScrollBarExt::SetBarCountRange(int nMax, int nCurrent) {
  if (nMax < 1) return nMax;
  m_CountEdit.SetMinMaxRange(1, static_cast<UINT>(nMax));
  SetBarCountText(std::max(0, nCurrent));
  return 0;
}

void CHScrollBarExt::SetBarCountText(int nCount) {
  if (m_CountEdit.GetSafeHwnd() == nullptr) return;
  CString text;
  text.Format("%d", std::min(nCount, GetMaxBarCount()));
  m_CountEdit.SetWindowText(text);
}

int CHScrollBarExt::GetMaxBarCount() {
  int nMax = 0, nMin = 0;
  m_CountEdit.GetRange(nMax, nMin);
  return nMax;
}

int CHScrollBarExt::GetPageSize() {
  if (GetSafeHwnd() == nullptr) return 0;
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_PAGE;
  GetScrollInfo(&info, SIF_PAGE);
  return static_cast<int>(info.nPage);
}

void CHScrollBarExt::SetToggleState(BYTE nState) {
  if (nState != m_nToggleState) {
    widgetlegacy::CXTTipButton& toggle = m_Buttons[4];
    widgetlegacy::CXTTipButton& apply = m_Buttons[5];
    if (toggle.GetSafeHwnd() && g_icons[nState ? 5 : 4]) toggle.SetIcon(CSize(14, 11), g_icons[nState ? 5 : 4]);
    if (apply.GetSafeHwnd() && g_icons[6]) apply.SetIcon(CSize(14, 11), g_icons[6]);
  }
  m_nToggleState = nState;
}

// ---- Thumb ------------------------------------------------------------------------------

CCanvas* CHScrollBarExt::ParentCanvas() const {
  auto* view = dynamic_cast<CCanvasViewWnd*>(GetParent());
  return view ? view->GetCanvas() : nullptr;
}

int CHScrollBarExt::TrackWidth() {
  CRect client;
  GetClientRect(&client);
  return client.Width() - 2 * ::GetSystemMetrics(SM_CXHSCROLL);
}

void CHScrollBarExt::ComputeThumb() {
  CRect client;
  GetClientRect(&client);
  const int w = ::GetSystemMetrics(SM_CXHSCROLL);
  const int trackLeft = client.left + w;
  const int trackRight = client.right - w;
  const int track = trackRight - trackLeft;
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  GetScrollInfo(&info, SIF_ALL);
  int pos = m_nTrackPos >= 0 ? m_nTrackPos : info.nPos;
  int page = (m_nPressed == HT_LEFT_GRIP || m_nPressed == HT_RIGHT_GRIP) ? m_nDragPage : static_cast<int>(info.nPage);
  const int range = info.nMax - info.nMin;
  int width = track;
  int left = trackLeft;
  if (range > 0) {
    if (page > 0) width = static_cast<int>(static_cast<double>(page) / range * track);
    if (pos != 0) left += static_cast<int>(std::lround(static_cast<double>(track) * pos / range));
  }
  width = std::max(width, kMinThumbWidth);
  int right = left + width + 1;
  if (right > trackRight) {
    left -= right - trackRight;
    right = trackRight;
  }
  m_rcThumb.SetRect(left, client.top, right, client.bottom);
  m_rcLeftGrip.SetRect(left, client.top + 1, left + kGripWidth, client.bottom - 1);
  m_rcRightGrip.SetRect(right - kGripWidth, client.top + 1, right, client.bottom - 1);
}

CRect CHScrollBarExt::GetThumbRect() {
  ComputeThumb();
  return m_rcThumb;
}

int CHScrollBarExt::HitTest(CPoint point) {
  CRect client;
  GetClientRect(&client);
  const int w = ::GetSystemMetrics(SM_CXHSCROLL);
  ComputeThumb();
  if (point.x <= client.left + w) return HT_LEFT_ARROW;
  if (point.x >= client.right - w) return HT_RIGHT_ARROW;
  if (m_rcLeftGrip.PtInRect(point)) return HT_LEFT_GRIP;
  if (m_rcRightGrip.PtInRect(point)) return HT_RIGHT_GRIP;
  if (m_rcThumb.PtInRect(point)) return HT_THUMB;
  return HT_TRACK;
}

// ---- Painting ---------------------------------------------------------------------------

void CHScrollBarExt::DrawArrow(CDC* pDC, const CRect& rect, BOOL bLeft, BOOL bPressed) {
  const CXTAuxData& aux = CXTAuxData::GetData();
  pDC->FillSolidRect(&rect, ModuleFace());
  const COLORREF light = bPressed ? aux.clr3DShadow : aux.clr3DHilight;
  const COLORREF dark = bPressed ? aux.clr3DHilight : aux.clr3DShadow;
  pDC->Draw3dRect(&rect, light, dark);
  // A 5-pixel triangle near the centre.
  const int cx = rect.left + rect.Width() / 2 + (bPressed ? 1 : 0);
  const int cy = rect.top + rect.Height() / 2 + (bPressed ? 1 : 0);
  for (int i = 0; i < 3; ++i) {
    const int x = bLeft ? cx - 1 + i : cx + 1 - i;
    pDC->FillSolidRect(x, cy - i, 1, 2 * i + 1, aux.clrBtnText);
  }
}

void CHScrollBarExt::OnPaint() {
  CPaintDC paint(this);
  CRect client;
  GetClientRect(&client);
  CXTMemDC dc(&paint, client, CXTAuxData::GetData().clr3DFace);
  const int w = ::GetSystemMetrics(SM_CXHSCROLL);
  CRect track(client.left + w, client.top, client.right - w, client.bottom);
  CSize imageSize(0, 0);
  CBitmap* image = nullptr;
  if (CCanvas* canvas = ParentCanvas()) image = canvas->GetScrollImage(imageSize);
  CDC source;
  if (image && image->GetSafeHandle() && source.CreateCompatibleDC(&dc)) {
    CBitmap* old = source.SelectObject(image);
    dc.SetStretchBltMode(COLORONCOLOR);
    dc.StretchBlt(track.left, track.top, track.Width(), track.Height(), &source, 0, 0, imageSize.cx, imageSize.cy,
                  SRCCOPY);
    source.SelectObject(old);
  } else {
    dc.FillSolidRect(&track, RGB(192, 192, 192));
  }
  DrawArrow(&dc, CRect(client.left, client.top, client.left + w, client.bottom), TRUE, m_nPressed == HT_LEFT_ARROW);
  DrawArrow(&dc, CRect(client.right - w, client.top, client.right, client.bottom), FALSE,
            m_nPressed == HT_RIGHT_ARROW);

  ComputeThumb();
  // The thumb: a dark band blended over the track, a grip at each end.
  CDC band;
  CBitmap bandBitmap;
  if (m_rcThumb.Width() > 0 && m_rcThumb.Height() > 0 && band.CreateCompatibleDC(&dc) &&
      bandBitmap.CreateCompatibleBitmap(&dc, m_rcThumb.Width(), m_rcThumb.Height())) {
    CBitmap* old = band.SelectObject(&bandBitmap);
    band.FillSolidRect(0, 0, m_rcThumb.Width(), m_rcThumb.Height(), RGB(10, 10, 10));
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 130, 0};
    dc.AlphaBlend(m_rcThumb.left, m_rcThumb.top, m_rcThumb.Width(), m_rcThumb.Height(), &band, 0, 0,
                  m_rcThumb.Width(), m_rcThumb.Height(), blend);
    band.SelectObject(old);
  }
  for (const CRect& grip : {m_rcLeftGrip, m_rcRightGrip}) {
    dc.FillSolidRect(&grip, RGB(30, 30, 30));
    dc.Draw3dRect(&grip, RGB(255, 255, 255), RGB(255, 255, 255));
  }
}

BOOL CHScrollBarExt::OnEraseBkgnd(CDC*) { return TRUE; }

// ---- Scroll information -----------------------------------------------------------------

LRESULT CHScrollBarExt::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case SBM_SETSCROLLINFO: {
      const LRESULT result = CScrollBar::WindowProc(message, FALSE, lParam);
      if (wParam) Invalidate(FALSE);
      return result;
    }
    case SBM_SETPOS: {
      const LRESULT result = CScrollBar::WindowProc(message, wParam, FALSE);
      if (lParam) Invalidate(FALSE);
      return result;
    }
    case SBM_SETRANGEREDRAW: {
      const LRESULT result = CScrollBar::WindowProc(SBM_SETRANGE, wParam, lParam);
      Invalidate(FALSE);
      return result;
    }
    case SBM_GETSCROLLINFO: {
      const LRESULT result = CScrollBar::WindowProc(message, wParam, lParam);
      auto* info = reinterpret_cast<SCROLLINFO*>(lParam);
      if (result && info && (info->fMask & SIF_TRACKPOS) && m_nTrackPos >= 0) info->nTrackPos = m_nTrackPos;
      return result;
    }
    default:
      return CScrollBar::WindowProc(message, wParam, lParam);
  }
}

// ---- Mouse ------------------------------------------------------------------------------

void CHScrollBarExt::MakeDateTip() {
  DestroyDateTip();
  CWnd* parent = GetParent();
  if (parent == nullptr) return;
  auto* tip = new CDateTipWnd;
  if (!tip->CreateTip(parent)) {
    delete tip;
    return;
  }
  m_pDateTip = tip;
  m_hDateTip = tip->GetSafeHwnd();
  UpdateDateTip();
}

void CHScrollBarExt::DestroyDateTip() {
  // The tip frees itself with its window, which its parent may have destroyed already.
  CDateTipWnd* tip = m_pDateTip;
  const HWND hTip = m_hDateTip;
  m_pDateTip = nullptr;
  m_hDateTip = nullptr;
  if (tip && ::IsWindow(hTip) && CWnd::FromHandlePermanent(hTip) == tip) tip->DestroyWindow();
}

void CHScrollBarExt::UpdateDateTip() {
  ComputeThumb();
  if (m_pDateTip == nullptr || !::IsWindow(m_hDateTip)) return;
  CRect thumb = m_rcThumb;
  MapWindowPoints(GetParent(), &thumb);
  m_pDateTip->MoveOver(thumb, MakeDateTipText(ParentCanvas()));
}

void CHScrollBarExt::OnLButtonDown(UINT nFlags, CPoint point) {
  const int part = HitTest(point);
  switch (part) {
    case HT_LEFT_ARROW:
    case HT_RIGHT_ARROW:
    case HT_TRACK:
      if (part != HT_TRACK) MakeDateTip();
      m_nPressed = part;
      DefWindowProc(WM_LBUTTONDOWN, nFlags, MAKELPARAM(point.x, point.y));
      Invalidate(FALSE);
      UpdateWindow();
      return;
    default:  // the thumb or a grip: the bar drags it itself
      MakeDateTip();
      SetCapture();
      m_bCaptured = TRUE;
      m_nPressed = part;
      m_ptPress = point;
      if (part == HT_THUMB) {
        m_nPressValue = GetScrollPos();
        m_nTrackPos = m_nPressValue;
      } else {
        m_nPressValue = GetPageSize();
        m_nDragPage = m_nPressValue;
        ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
      }
      return;
  }
}

void CHScrollBarExt::OnLButtonDblClk(UINT nFlags, CPoint point) {
  const int part = HitTest(point);
  if (part == HT_THUMB || part == HT_LEFT_GRIP || part == HT_RIGHT_GRIP) {
    OnLButtonDown(nFlags, point);
    return;
  }
  // The standard bar scrolls once more; the release ends it.
  m_nPressed = part;
  DefWindowProc(WM_LBUTTONDBLCLK, nFlags, MAKELPARAM(point.x, point.y));
  Invalidate(FALSE);
  UpdateWindow();
}

void CHScrollBarExt::EndStandardPress() {
  m_nPressed = HT_TRACK;
  Invalidate(FALSE);
  UpdateWindow();
  DestroyDateTip();
}

void CHScrollBarExt::OnLButtonUp(UINT nFlags, CPoint point) {
  if (m_bCaptured) {
    m_bCaptured = FALSE;
    m_nPressed = HT_TRACK;
    m_nTrackPos = -1;
    DestroyDateTip();
    if (GetCapture() == this) ReleaseCapture();
    Invalidate(FALSE);
    return;
  }
  DefWindowProc(WM_LBUTTONUP, nFlags, MAKELPARAM(point.x, point.y));
  EndStandardPress();
}

void CHScrollBarExt::OnCaptureChanged(CWnd* pWnd) {
  if (m_bCaptured && pWnd != this) {
    m_bCaptured = FALSE;
    m_nPressed = HT_TRACK;
    m_nTrackPos = -1;
    DestroyDateTip();
    Invalidate(FALSE);
    return;
  }
  if (!m_bCaptured) DefWindowProc(WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(pWnd ? pWnd->m_hWnd : nullptr));
}

void CHScrollBarExt::OnMouseMove(UINT nFlags, CPoint point) {
  if (!m_bCaptured) {
    if (nFlags == 0) {
      const int part = HitTest(point);
      if (part == HT_LEFT_GRIP || part == HT_RIGHT_GRIP) ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
    }
    DefWindowProc(WM_MOUSEMOVE, nFlags, MAKELPARAM(point.x, point.y));
    if (m_nPressed != HT_TRACK) {
      Invalidate(FALSE);
      UpdateWindow();
    }
    return;
  }
  if ((nFlags & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) != MK_LBUTTON) return;
  int nMin = 0, nMax = 0;
  GetScrollRange(&nMin, &nMax);
  const int range = nMax - nMin;
  const int track = std::max(1, TrackWidth());
  const int d = static_cast<int>(static_cast<LONGLONG>(range) * (point.x - m_ptPress.x) / track);
  if (m_nPressed == HT_THUMB) {
    const int pos = std::clamp(m_nPressValue + d, nMin, nMax);
    if (pos == m_nTrackPos) return;  // each position is reported once
    m_nTrackPos = pos;
    CWnd* parent = GetParent();
    if (parent) parent->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, pos & 0xFFFF), reinterpret_cast<LPARAM>(m_hWnd));
    if (!::IsWindow(m_hWnd)) return;
    UpdateDateTip();
    Invalidate(FALSE);
    return;
  }
  if (m_nPressed == HT_LEFT_GRIP || m_nPressed == HT_RIGHT_GRIP) {
    int page = m_nPressed == HT_LEFT_GRIP ? m_nPressValue - d : m_nPressValue + d;
    page = std::clamp(page, 1, std::max(1, range));
    if (page != m_nDragPage) {  // each page is reported once, a return to the start page too
      m_nDragPage = page;
      if (CWnd* parent = GetParent())
        parent->SendMessage(WM_SCROLLBAR_SETPAGE, m_nPressed == HT_LEFT_GRIP ? 0 : 1, page);
      if (!::IsWindow(m_hWnd)) return;
    }
    UpdateDateTip();
    Invalidate(FALSE);
  }
}

// ---- Date tip text ------------------------------------------------------------------------

CString MakeDateTipText(CCanvas* pCanvas) {
  if (pCanvas == nullptr) return "";
  LONGLONG first = 0, last = 0;
  if (!pCanvas->GetViewDateRange(first, last)) return "";
  CStockBase* stock = pCanvas->GetMainStockObject();
  const int kind = stock ? stock->GetChartPeriodKind() : 4;
  const int period = stock ? stock->GetChartPeriod() : 1;
  CString text;
  text.Format("%s ~ %s", static_cast<LPCSTR>(FormatBarDateTime(first, kind, period, 1, 1)),
              static_cast<LPCSTR>(FormatBarDateTime(last, kind, period, 1, 1)));
  return text;
}
