// Notice pop-ups: the window that slides or fades in at its corner, keeps itself while
// shown or hovered, and goes; its items and paint manager; the drawing helpers.
#include <algorithm>

#include "frame_internal.h"

#if TOOLKITPRO_FRAME_PARTS

using namespace tkframe;

namespace {

// The two timers need different ids, since setting a timer again under the same id replaces it.
constexpr UINT kAnimateTimer = 1;
constexpr UINT kShowTimer = 2;

LPCSTR NoticeClass() {
  static LPCSTR name = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), nullptr, nullptr);
  return name;
}

void Frame(CDC* pDC, const CRect& rc, COLORREF clr) {
  pDC->FillSolidRect(rc.left, rc.top, rc.Width(), 1, clr);
  pDC->FillSolidRect(rc.left, rc.bottom - 1, rc.Width(), 1, clr);
  pDC->FillSolidRect(rc.left, rc.top, 1, rc.Height(), clr);
  pDC->FillSolidRect(rc.right - 1, rc.top, 1, rc.Height(), clr);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Drawing helpers.

void CXTPPaintManagerColorGradient::SetStandardValue(COLORREF clrLightValue, COLORREF clrDarkValue, float fFactor) {
  clrLight = clrLightValue;
  clrDark = clrDarkValue;
  // The factor is only stored here; the GradientFill overload that takes this structure reads just
  // the two colours.
  fGradientFactor = fFactor;
}

CXTPDrawHelpers* XTPDrawHelpers() {
  static CXTPDrawHelpers helpers;
  return &helpers;
}

// Mixes each channel by itself, with fAmountA as the share of crA, and limits that share to 0 to
// 1. Adding 0.5 rounds to the nearest value: 255 over 0 at 0.25 gives 63.75, which becomes 64.
COLORREF PASCAL CXTPDrawHelpers::BlendColors(COLORREF crA, COLORREF crB, double fAmountA) {
  fAmountA = std::clamp(fAmountA, 0.0, 1.0);
  auto mix = [&](int a, int b) { return (int)(a * fAmountA + b * (1 - fAmountA) + 0.5); };
  return RGB(mix(GetRValue(crA), GetRValue(crB)), mix(GetGValue(crA), GetGValue(crB)),
             mix(GetBValue(crA), GetBValue(crB)));
}

void CXTPDrawHelpers::GradientFill(CDC* pDC, LPCRECT lpRect, COLORREF crFrom, COLORREF crTo, BOOL bHorz) {
  if (!pDC || !lpRect || ::IsRectEmpty(lpRect)) return;
  // Equal colours need no gradient, so a plain fill does the work.
  if (crFrom == crTo) {
    pDC->FillSolidRect(lpRect, crFrom);
    return;
  }
  // The two vertices are opposite corners, top-left in crFrom and bottom-right in crTo. Their
  // channels are 16 bits wide, so the 8-bit values move to the high byte and 255 becomes 0xFF00.
  TRIVERTEX v[2];
  v[0].x = lpRect->left;
  v[0].y = lpRect->top;
  v[0].Red = (COLOR16)(GetRValue(crFrom) << 8);
  v[0].Green = (COLOR16)(GetGValue(crFrom) << 8);
  v[0].Blue = (COLOR16)(GetBValue(crFrom) << 8);
  v[0].Alpha = 0;
  v[1].x = lpRect->right;
  v[1].y = lpRect->bottom;
  v[1].Red = (COLOR16)(GetRValue(crTo) << 8);
  v[1].Green = (COLOR16)(GetGValue(crTo) << 8);
  v[1].Blue = (COLOR16)(GetBValue(crTo) << 8);
  v[1].Alpha = 0;
  GRADIENT_RECT r{0, 1};
  ::GradientFill(pDC->m_hDC, v, 2, &r, 1, bHorz ? GRADIENT_FILL_RECT_H : GRADIENT_FILL_RECT_V);
}

// The light colour is at the top, or at the left when bHorz is set.
void CXTPDrawHelpers::GradientFill(CDC* pDC, LPCRECT lpRect, const CXTPPaintManagerColorGradient& grc, BOOL bHorz) {
  GradientFill(pDC, lpRect, grc.clrLight, grc.clrDark, bHorz);
}

// ---------------------------------------------------------------------------------------
// CXTPPopupItem.

IMPLEMENT_DYNAMIC(CXTPPopupItem, CCmdTarget)

CXTPPopupItem::CXTPPopupItem(LPRECT rcItem, LPCSTR lpszCaption, COLORREF clrBackground, COLORREF clrBorder)
    : m_rcItem(rcItem ? CRect(*rcItem) : CRect(0, 0, 0, 0)),
      m_strCaption(lpszCaption ? lpszCaption : ""),
      m_clrBackground(clrBackground),
      m_clrBorder(clrBorder),
      m_clrText(RGB(0, 0, 0)),
      m_pFont(nullptr),
      m_nAlign(DT_LEFT),
      m_bBold(FALSE),
      m_bHyperLink(FALSE),
      m_nID(0),
      m_nIconMask(0),
      m_nIconCount(0),
      m_pControl(nullptr) {}

CXTPPopupItem::~CXTPPopupItem() = default;

void CXTPPopupItem::SetCaption(LPCSTR lpszCaption) {
  m_strCaption = lpszCaption ? lpszCaption : "";
  RedrawControl();
}

// The item keeps only the pointer, so the font must outlive the item or be replaced first. Unlike
// SetCaption, this does not ask for a repaint.
void CXTPPopupItem::SetTextFont(CFont* pFont) {
  m_pFont = pFont;
  m_fontBold.DeleteObject();
}

BOOL CXTPPopupItem::SetIcons(UINT nIDBitmap, COLORREF clrTransparent, int nItemIcons) {
  LPCSTR name = MAKEINTRESOURCE(nIDBitmap);
  HBITMAP h = ::LoadBitmap(AfxFindResourceHandle(name, RT_BITMAP), name);
  if (!h) return FALSE;
  // The image list copies the bitmap's pixels, so the loaded handle can be deleted as soon as the
  // call returns, whether it worked or not.
  BOOL ok = SetIcons(h, clrTransparent, nItemIcons);
  ::DeleteObject(h);
  return ok;
}

// Cuts the bitmap into one image per state bit in nItemIcons. With all three bits set, a bitmap 96
// wide gives three images of 32.
BOOL CXTPPopupItem::SetIcons(HBITMAP hBitmap, COLORREF clrTransparent, int nItemIcons) {
  if (!hBitmap) return FALSE;
  BITMAP bm{};
  if (!::GetObject(hBitmap, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) return FALSE;
  int states = 0;
  for (int bit = 1; bit <= 4; bit <<= 1) states += (nItemIcons & bit) ? 1 : 0;
  if (states == 0) states = 1;
  // A width that does not divide evenly is not cut; the whole bitmap then becomes a single image.
  int cx = bm.bmWidth % states == 0 ? bm.bmWidth / states : bm.bmWidth;
  m_pSharedImages = nullptr;
  m_images.DeleteImageList();
  if (!m_images.Create(cx, bm.bmHeight, ILC_COLOR24 | ILC_MASK, 0, 1)) return FALSE;
  m_images.Add(CBitmap::FromHandle(hBitmap), clrTransparent);
  // A mask of zero is stored as the normal state alone, in line with the single state assumed
  // above.
  m_nIconMask = nItemIcons ? nItemIcons : xtpPopupItemIconNormal;
  m_nIconCount = m_images.GetImageCount();
  RedrawControl();
  return m_nIconCount > 0;
}

// Uses the caller's image list without copying it, so the list must outlive the item. The item's
// own images are dropped, and a null or empty list is refused before anything changes.
BOOL CXTPPopupItem::SetSharedIcons(CImageList* pImages, int nItemIcons) {
  if (pImages == nullptr || pImages->GetSafeHandle() == nullptr || pImages->GetImageCount() <= 0) return FALSE;
  m_images.DeleteImageList();
  m_pSharedImages = pImages;
  m_nIconMask = nItemIcons ? nItemIcons : xtpPopupItemIconNormal;
  m_nIconCount = pImages->GetImageCount();
  RedrawControl();
  return TRUE;
}

// The image of a state (0 normal, 1 selected, 2 pressed) among the states the bitmap has.
int CXTPPopupItem::GetIconIndex(int nState) const {
  // A single image serves every state.
  if (m_nIconCount <= 1) return 0;
  int bit = 1 << nState;
  // A state that has no image of its own shows the first image.
  if (!(m_nIconMask & bit)) return 0;
  int index = 0;
  // Counts the states present below the wanted one. With normal and pressed in the mask (1 + 4),
  // pressed finds one lower bit and gets index 1.
  for (int b = 1; b < bit; b <<= 1) index += (m_nIconMask & b) ? 1 : 0;
  // Keeps the index inside the list when the mask names more states than there are images.
  return std::min(index, m_nIconCount - 1);
}

// The control holds the selection, so an item that has not been added to one is never selected or
// pressed.
BOOL CXTPPopupItem::IsSelected() const { return m_pControl && m_pControl->GetSelectedItem() == this; }
BOOL CXTPPopupItem::IsPressed() const { return m_pControl && m_pControl->GetPressedItem() == this; }

void CXTPPopupItem::RedrawControl() {
  // The setters may run before the item belongs to a control or before the window exists; both
  // cases are passed over, and the first paint shows the new values.
  if (m_pControl && m_pControl->m_hWnd) m_pControl->Invalidate(FALSE);
}

// ---------------------------------------------------------------------------------------
// CXTPPopupPaintManager.

IMPLEMENT_DYNAMIC(CXTPPopupPaintManager, CCmdTarget)

CXTPPopupPaintManager::CXTPPopupPaintManager()
    : m_clrText(RGB(0, 0, 0)),
      m_clrButtonSelected(RGB(255, 238, 194)),
      m_clrButtonPressed(RGB(254, 128, 62)),
      m_clrButtonSelectedBorder(RGB(0, 0, 128)),
      m_clrButtonPressedBorder(RGB(0, 0, 128)) {
  m_fntText.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "宋体");
  // A call made during construction runs this class's version even if a derived class has its own;
  // SetTheme calls it again once the object is complete.
  RefreshMetrics();
}

CXTPPopupPaintManager::~CXTPPopupPaintManager() = default;

void CXTPPopupPaintManager::RefreshMetrics() {
  m_clrBackground.SetStandardValue(RGB(255, 255, 255), RGB(214, 226, 244));
  m_clrFrame.SetStandardValue(RGB(65, 95, 150), RGB(65, 95, 150));
}

void CXTPPopupPaintManager::DrawBackground(CDC* pDC, CXTPPopupControl*, CRect rcClient) {
  XTPDrawHelpers()->GradientFill(pDC, &rcClient, m_clrBackground, FALSE);
  Frame(pDC, rcClient, m_clrFrame.clrLight);
}

// Draws from back to front: background, icon, border, caption. A pressed item looks pressed only
// while it is also the selected one, so dragging off it shows the normal state again.
void CXTPPopupPaintManager::DrawItem(CDC* pDC, CXTPPopupItem* pItem) {
  CRect rc = pItem->GetRect();
  if (rc.IsRectEmpty()) return;
  BOOL pressed = pItem->IsPressed() && pItem->IsSelected();
  BOOL hot = pItem->IsSelected();
  // The colour value -1 means none, for the background here and for the border below.
  if (pItem->GetBackgroundColor() != (COLORREF)-1) pDC->FillSolidRect(&rc, pItem->GetBackgroundColor());
  if (pItem->HasIcons()) {
    int state = pressed ? 2 : hot ? 1 : 0;
    CImageList* images = pItem->GetIcons();
    IMAGEINFO info{};
    images->GetImageInfo(0, &info);
    CSize size(info.rcImage.right - info.rcImage.left, info.rcImage.bottom - info.rcImage.top);
    CPoint at(rc.left + (rc.Width() - size.cx) / 2, rc.top + (rc.Height() - size.cy) / 2);
    images->Draw(pDC, pItem->GetIconIndex(state), at, ILD_TRANSPARENT);
  }
  if (pItem->GetBorderColor() != (COLORREF)-1) Frame(pDC, rc, pItem->GetBorderColor());
  CString caption = pItem->GetCaption();
  if (caption.IsEmpty()) return;
  // An item without its own font uses the manager's. The bold and underlined variants below are
  // built on top of that choice, one after the other, so a bold link gets both.
  CFont* pFont = pItem->GetTextFont() ? pItem->GetTextFont() : &m_fntText;
  CFont bold;
  if (pItem->IsBold()) {
    LOGFONT lf{};
    pFont->GetLogFont(&lf);
    lf.lfWeight = FW_BOLD;
    if (bold.CreateFontIndirect(&lf)) pFont = &bold;
  }
  CFont underline;
  // A link is underlined only while the mouse is over it.
  if (pItem->IsHyperLink() && hot) {
    LOGFONT lf{};
    pFont->GetLogFont(&lf);
    lf.lfUnderline = TRUE;
    if (underline.CreateFontIndirect(&lf)) pFont = &underline;
  }
  CFont* pOld = pDC->SelectObject(pFont);
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(pItem->GetTextColor());
  UINT format = (UINT)pItem->GetTextAlignment();
  // A caption with a line break is wrapped over several lines. Vertical centring works only for
  // single-line text, so such a caption starts at the top.
  if (caption.Find('\n') < 0) format |= DT_SINGLELINE;
  else format |= DT_WORDBREAK;
  pDC->DrawText(caption, &rc, format);
  // Must happen before the local fonts go out of scope, as one of them may still be selected.
  pDC->SelectObject(pOld);
}

// ---------------------------------------------------------------------------------------
// CXTPPopupControl.

IMPLEMENT_DYNAMIC(CXTPPopupControl, CWnd)

BEGIN_MESSAGE_MAP(CXTPPopupControl, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_TIMER()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSELEAVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEACTIVATE()
  ON_WM_CAPTURECHANGED()
END_MESSAGE_MAP()

CXTPPopupControl::CXTPPopupControl()
    : m_pPaintManager(new CXTPPopupPaintManager),
      m_szPopup(170, 130),
      m_ptPopup(0, 0),
      m_animation(xtpPopupAnimationNone),
      m_uShowDelay(5000),
      m_uAnimationDelay(500),
      m_nTransparency(255),
      m_bAllowMove(TRUE),
      m_popupState(xtpPopupStateClosed),
      m_hNotify(nullptr),
      m_pSelected(nullptr),
      m_pPressed(nullptr),
      m_nStep(0),
      m_nSteps(1),
      m_bHover(FALSE),
      m_bMoving(FALSE) {}

CXTPPopupControl::~CXTPPopupControl() {
  // Clearing the receiver first means that no notice goes out from an object that is being
  // destroyed.
  m_hNotify = nullptr;
  if (m_hWnd) DestroyWindow();
  // The window is gone by now, so the repaint request inside does nothing.
  RemoveAllItems();
  delete m_pPaintManager;
}

// The control takes ownership and later deletes the item, so it must come from new and be added
// only once; a second entry would be deleted twice. Later items are painted over earlier ones.
CXTPPopupItem* CXTPPopupControl::AddItem(CXTPPopupItem* pItem) {
  if (!pItem) return nullptr;
  pItem->m_pControl = this;
  m_items.Add(pItem);
  RedrawControl();
  return pItem;
}

CXTPPopupItem* CXTPPopupControl::GetItem(int nIndex) const {
  return nIndex >= 0 && nIndex < m_items.GetSize() ? (CXTPPopupItem*)m_items[nIndex] : nullptr;
}

void CXTPPopupControl::RemoveItem(CXTPPopupItem* pItem) {
  for (INT_PTR i = 0; i < m_items.GetSize(); ++i) {
    if (m_items[i] != pItem) continue;
    m_items.RemoveAt(i);
    // Both pointers are cleared before the item is deleted, since painting and the mouse handlers
    // would otherwise follow them to freed memory.
    if (m_pSelected == pItem) m_pSelected = nullptr;
    if (m_pPressed == pItem) m_pPressed = nullptr;
    delete pItem;
    RedrawControl();
    return;
  }
}

void CXTPPopupControl::RemoveAllItems() {
  for (INT_PTR i = 0; i < m_items.GetSize(); ++i) delete (CXTPPopupItem*)m_items[i];
  m_items.RemoveAll();
  m_pSelected = m_pPressed = nullptr;
  RedrawControl();
}

// The item on top at a point of the pop-up (in its full-size coordinates).
CXTPPopupItem* CXTPPopupControl::HitTest(CPoint point) const {
  // Runs backwards because OnPaint draws forwards, so where items overlap the one seen on top is
  // found first.
  for (INT_PTR i = m_items.GetSize(); i-- > 0;) {
    auto* p = (CXTPPopupItem*)m_items[i];
    if (p->GetRect().PtInRect(point)) return p;
  }
  return nullptr;
}

// Takes ownership and deletes the previous manager. Null is ignored, so there is always a manager
// for OnPaint to use.
void CXTPPopupControl::SetTheme(CXTPPopupPaintManager* pPaintManager) {
  if (!pPaintManager || pPaintManager == m_pPaintManager) return;
  delete m_pPaintManager;
  m_pPaintManager = pPaintManager;
  m_pPaintManager->RefreshMetrics();
  RedrawControl();
}

void CXTPPopupControl::RedrawControl() {
  if (m_hWnd) Invalidate(FALSE);
}

CRect CXTPPopupControl::GetCurrentRect() const {
  // m_ptPopup is the bottom-right corner. With a size of 170 by 130 and the corner at (1000, 700),
  // the full rectangle starts at (830, 570).
  CRect full(m_ptPopup.x - m_szPopup.cx, m_ptPopup.y - m_szPopup.cy, m_ptPopup.x, m_ptPopup.y);
  double f = m_nSteps > 0 ? std::clamp((double)m_nStep / m_nSteps, 0.0, 1.0) : 1.0;
  switch (m_animation) {
    case xtpPopupAnimationSlide: {
      // The bottom edge stays put and the top moves up: halfway through, a height of 130 gives 65.
      // The minimum of 1 keeps the window from becoming empty at step 0.
      int h = std::max(1, (int)(m_szPopup.cy * f + 0.5));
      return CRect(full.left, full.bottom - h, full.right, full.bottom);
    }
    case xtpPopupAnimationUnfold: {
      // Grows in both directions out of the fixed bottom-right corner.
      int w = std::max(1, (int)(m_szPopup.cx * f + 0.5)), h = std::max(1, (int)(m_szPopup.cy * f + 0.5));
      return CRect(full.right - w, full.bottom - h, full.right, full.bottom);
    }
    default:
      return full;
  }
}

BYTE CXTPPopupControl::GetCurrentAlpha() const {
  if (m_animation != xtpPopupAnimationFade) return m_nTransparency;
  double f = m_nSteps > 0 ? std::clamp((double)m_nStep / m_nSteps, 0.0, 1.0) : 1.0;
  // Fading scales the chosen transparency, so a full fade ends at m_nTransparency: with 255,
  // halfway gives 128.
  return (BYTE)(m_nTransparency * f + 0.5);
}

void CXTPPopupControl::Notify(WPARAM code, LPARAM lParam) {
  // SendMessage returns only after the receiver has run, so the pop-up may already have been
  // closed by then.
  if (m_hNotify && ::IsWindow(m_hNotify)) ::SendMessage(m_hNotify, XTPWM_POPUPCONTROL_NOTIFY, code, lParam);
}

void CXTPPopupControl::SetState(XTPPopupState state) {
  // The state is stored before the notice goes out, so a receiver that asks for it gets the new
  // one.
  m_popupState = state;
  Notify(XTP_PCN_STATECHANGED, (LPARAM)this);
}

// The screen behind the pop-up, for a pop-up that is not opaque (or fades).
void CXTPPopupControl::TakeBackdrop() {
  m_backdrop.DeleteObject();
  // An opaque pop-up that does not fade needs no picture of the screen, and OnPaint then copies
  // its content directly.
  if (m_nTransparency == 255 && m_animation != xtpPopupAnimationFade) return;
  HDC screen = ::GetDC(nullptr);
  if (!screen) return;
  CDC* pScreen = CDC::FromHandle(screen);
  CDC mem;
  mem.CreateCompatibleDC(pScreen);
  // Made in the full size, so that OnPaint can cut out the part behind the window.
  m_backdrop.CreateCompatibleBitmap(pScreen, m_szPopup.cx, m_szPopup.cy);
  CBitmap* pOld = mem.SelectObject(&m_backdrop);
  mem.BitBlt(0, 0, m_szPopup.cx, m_szPopup.cy, pScreen, m_ptPopup.x - m_szPopup.cx, m_ptPopup.y - m_szPopup.cy,
             SRCCOPY);
  mem.SelectObject(pOld);
  ::ReleaseDC(nullptr, screen);
}

BOOL CXTPPopupControl::Show(CWnd* pParent) {
  // A pop-up that is already on its way in, shown or on its way out is left alone, as is one
  // without an area.
  if (m_popupState != xtpPopupStateClosed || m_szPopup.cx <= 0 || m_szPopup.cy <= 0) return FALSE;
  m_hNotify = pParent ? pParent->GetSafeHwnd() : nullptr;
  // At least one step, even if the delay is shorter than a tick. Without animation the pop-up
  // starts on its last step and so has its full size at once.
  m_nSteps = m_animation == xtpPopupAnimationNone ? 1 : std::max<int>(1, (int)(m_uAnimationDelay / kTick));
  m_nStep = m_animation == xtpPopupAnimationNone ? m_nSteps : 0;
  m_pSelected = m_pPressed = nullptr;
  m_bHover = FALSE;
  // Has to happen before the window appears, or the picture would contain the pop-up itself.
  TakeBackdrop();
  CRect rc = GetCurrentRect();
  if (!m_hWnd && !CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, NoticeClass(), "", WS_POPUP, rc, pParent, 0)) return FALSE;
  // Shows the window above the others without taking the focus from the one the user works in.
  SetWindowPos(&CWnd::wndTopMost, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOACTIVATE | SWP_SHOWWINDOW);
  Invalidate(FALSE);
  if (m_animation == xtpPopupAnimationNone) {
    SetState(xtpPopupStateShow);
    // The receiver of the state notice may have closed the pop-up, so the handle is tested again.
    // A delay of zero sets no timer, and the pop-up then does not leave by itself.
    if (m_hWnd && m_uShowDelay) SetTimer(kShowTimer, m_uShowDelay, nullptr);
  } else {
    SetState(xtpPopupStateExpanding);
    if (m_hWnd) SetTimer(kAnimateTimer, kTick, nullptr);
  }
  return TRUE;
}

void CXTPPopupControl::ApplyStep() {
  if (!m_hWnd) return;
  CRect rc = GetCurrentRect();
  SetWindowPos(&CWnd::wndTopMost, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOACTIVATE | SWP_SHOWWINDOW);
  Invalidate(FALSE);
}

// Collapsing runs the same steps backwards, from where m_nStep stands down to zero; without
// animation the pop-up goes at once.
void CXTPPopupControl::StartCollapse() {
  if (m_animation == xtpPopupAnimationNone) {
    Finish();
    return;
  }
  SetState(xtpPopupStateCollapsing);
  if (m_hWnd) SetTimer(kAnimateTimer, kTick, nullptr);
}

// The window goes first; the closed notice comes last, because its receiver may delete
// the pop-up.
void CXTPPopupControl::Finish() {
  if (m_hWnd) {
    KillTimer(kAnimateTimer);
    KillTimer(kShowTimer);
    // Releasing the capture while the window still exists lets OnCaptureChanged end a move or a
    // press in the normal way.
    if (GetCapture() == this) ReleaseCapture();
    DestroyWindow();
  }
  m_backdrop.DeleteObject();
  m_pSelected = m_pPressed = nullptr;
  m_bHover = m_bMoving = FALSE;
  // The object itself remains, with its items and settings, so Show can be called again.
  m_nStep = 0;
  SetState(xtpPopupStateClosed);
}

// Goes at once, without the collapse animation. A second call does nothing and sends no further
// notice.
void CXTPPopupControl::Close() {
  if (m_popupState == xtpPopupStateClosed) return;
  Finish();
}

void CXTPPopupControl::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kAnimateTimer) {
    if (m_popupState == xtpPopupStateExpanding) {
      if (++m_nStep >= m_nSteps) {
        m_nStep = m_nSteps;
        KillTimer(kAnimateTimer);
        // The window gets its full size before the receiver hears that the pop-up is shown.
        ApplyStep();
        SetState(xtpPopupStateShow);
        if (m_hWnd && m_uShowDelay) SetTimer(kShowTimer, m_uShowDelay, nullptr);
        return;
      }
      ApplyStep();
    } else if (m_popupState == xtpPopupStateCollapsing) {
      if (--m_nStep <= 0) {
        // The pop-up object may no longer exist after this call, so the handler returns without
        // touching a member.
        Finish();
        return;
      }
      ApplyStep();
    } else {
      // A tick that arrives in any other state has nothing to move, so the timer is stopped.
      KillTimer(kAnimateTimer);
    }
    return;
  }
  if (nIDEvent == kShowTimer) {
    // The timer keeps running and tries again at the next interval. With the default of 5000 ms
    // the pop-up can thus stay up to five seconds after the mouse has left.
    if (m_bHover) return;  // it stays while the mouse is over it
    KillTimer(kShowTimer);
    if (m_popupState == xtpPopupStateShow) StartCollapse();
    return;
  }
  CWnd::OnTimer(nIDEvent);
}

void CXTPPopupControl::OnMouseMove(UINT nFlags, CPoint point) {
  // Windows reports a mouse leave once per request, so tracking is asked for again on the first
  // move after each leave.
  if (!m_bHover) {
    m_bHover = TRUE;
    TRACKMOUSEEVENT tme{sizeof tme, TME_LEAVE, m_hWnd, 0};
    ::TrackMouseEvent(&tme);
  }
  if (m_popupState == xtpPopupStateCollapsing) {
    // The mouse brings a leaving pop-up back.
    m_popupState = xtpPopupStateExpanding;
    Notify(XTP_PCN_STATECHANGED, (LPARAM)this);
    // m_nStep is kept, so the pop-up grows again from the size it had reached.
    SetTimer(kAnimateTimer, kTick, nullptr);
  }
  if (m_bMoving) {
    // The window moves along with the mouse, so client coordinates would shift under it. Screen
    // points give the true distance since the last move, which is then added to the corner.
    CPoint pt = point;
    ClientToScreen(&pt);
    CPoint delta = pt - m_ptMoveStart;
    m_ptMoveStart = pt;
    m_ptPopup += delta;
    ApplyStep();
    return;
  }
  // Items are placed in the full pop-up; the window shows its top-left part.
  CXTPPopupItem* hit = HitTest(point);
  if (hit != m_pSelected) {
    m_pSelected = hit;
    Invalidate(FALSE);
  }
  CWnd::OnMouseMove(nFlags, point);
}

void CXTPPopupControl::OnMouseLeave() {
  // From here on the show timer may start the collapse, and the next mouse move asks for tracking
  // again.
  m_bHover = FALSE;
  if (m_pSelected) {
    m_pSelected = nullptr;
    Invalidate(FALSE);
  }
  CWnd::OnMouseLeave();
}

// An item takes the press before the background does, so the pop-up can be dragged only by the
// parts without items.
void CXTPPopupControl::OnLButtonDown(UINT nFlags, CPoint point) {
  CXTPPopupItem* hit = HitTest(point);
  if (hit) {
    m_pPressed = hit;
    m_pSelected = hit;
    // With the capture held, the release arrives here even if the mouse has left the window.
    SetCapture();
    Invalidate(FALSE);
    return;
  }
  if (m_bAllowMove) {
    m_bMoving = TRUE;
    m_ptMoveStart = point;
    ClientToScreen(&m_ptMoveStart);
    SetCapture();
    return;
  }
  CWnd::OnLButtonDown(nFlags, point);
}

// A click is a press and a release over the same item; the notice goes last, because
// its receiver may close and delete the pop-up.
void CXTPPopupControl::OnLButtonUp(UINT nFlags, CPoint point) {
  if (m_bMoving) {
    // Cleared before ReleaseCapture, which calls OnCaptureChanged before it returns.
    m_bMoving = FALSE;
    if (GetCapture() == this) ReleaseCapture();
    Notify(XTP_PCN_POSCHANGED, (LPARAM)this);
    return;
  }
  // A local copy is needed, as m_pPressed is cleared before the capture goes and the click is
  // decided after that.
  CXTPPopupItem* pressed = m_pPressed;
  if (!pressed) {
    CWnd::OnLButtonUp(nFlags, point);
    return;
  }
  m_pPressed = nullptr;
  if (GetCapture() == this) ReleaseCapture();
  Invalidate(FALSE);
  if (HitTest(point) == pressed) Notify(XTP_PCN_ITEMCLICK, (LPARAM)pressed);
}

// Losing the capture to another window cancels a move or a press: neither a position notice nor a
// click follows.
void CXTPPopupControl::OnCaptureChanged(CWnd* pWnd) {
  if (pWnd != this) {
    m_bMoving = FALSE;
    if (m_pPressed) {
      m_pPressed = nullptr;
      Invalidate(FALSE);
    }
  }
  CWnd::OnCaptureChanged(pWnd);
}

// The click is still delivered, but the pop-up does not become the active window.
int CXTPPopupControl::OnMouseActivate(CWnd*, UINT, UINT) { return MA_NOACTIVATE; }

// Reports the background as done, because OnPaint covers the whole client area; erasing first
// would flicker.
BOOL CXTPPopupControl::OnEraseBkgnd(CDC*) { return TRUE; }

// The whole pop-up is drawn into a bitmap of its full size; the window shows the part
// its animation step uncovers, blended over the screen behind it when not opaque.
void CXTPPopupControl::OnPaint() {
  // Must be made before any return, since it marks the window as painted; otherwise WM_PAINT would
  // keep coming.
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  int cx = m_szPopup.cx, cy = m_szPopup.cy;
  if (cx <= 0 || cy <= 0) return;
  CDC mem;
  mem.CreateCompatibleDC(&dc);
  CBitmap content;
  content.CreateCompatibleBitmap(&dc, cx, cy);
  CBitmap* pOld = mem.SelectObject(&content);
  CRect full(0, 0, cx, cy);
  m_pPaintManager->DrawBackground(&mem, this, full);
  for (INT_PTR i = 0; i < m_items.GetSize(); ++i) m_pPaintManager->DrawItem(&mem, (CXTPPopupItem*)m_items[i]);
  BYTE alpha = GetCurrentAlpha();
  if (alpha < 255 && m_backdrop.GetSafeHandle()) {
    // Rows of the screen behind this window: the bottom part of the full rectangle.
    int srcTop = cy - client.Height();
    CDC back;
    back.CreateCompatibleDC(&dc);
    CBitmap mixed;
    mixed.CreateCompatibleBitmap(&dc, client.Width(), client.Height());
    CBitmap* pOldBack = back.SelectObject(&mixed);
    CDC shot;
    shot.CreateCompatibleDC(&dc);
    CBitmap* pOldShot = shot.SelectObject(&m_backdrop);
    // The window sits at the bottom right of the full rectangle, so the picture is read from
    // there: with 40 of 130 rows showing, from row 90 on. The pop-up's content is always taken
    // from its top-left corner.
    back.BitBlt(0, 0, client.Width(), client.Height(), &shot, cx - client.Width(), srcTop, SRCCOPY);
    shot.SelectObject(pOldShot);
    // One alpha for the whole area and no per-pixel alpha: at 128, about half of each pixel comes
    // from the pop-up and half from the screen behind.
    BLENDFUNCTION bf{AC_SRC_OVER, 0, alpha, 0};
    ::AlphaBlend(back.m_hDC, 0, 0, client.Width(), client.Height(), mem.m_hDC, 0, 0, client.Width(), client.Height(),
                 bf);
    // Mixing in a bitmap and copying it in one go keeps the bare backdrop from showing for a
    // moment.
    dc.BitBlt(0, 0, client.Width(), client.Height(), &back, 0, 0, SRCCOPY);
    back.SelectObject(pOldBack);
  } else {
    dc.BitBlt(0, 0, client.Width(), client.Height(), &mem, 0, 0, SRCCOPY);
  }
  // Takes the content bitmap out of the memory DC before both are destroyed.
  mem.SelectObject(pOld);
}

#endif  // TOOLKITPRO_FRAME_PARTS
