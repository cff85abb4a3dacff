// Skinned push buttons.
#include "widgetplus/buttons.h"

#include "basekit/kitdata.h"
#include "basekit/resizing.h"
#include "basekit/screenmsg.h"
#include "basekit/skincolor.h"
#include "buttons/mousetrack.h"

namespace {

// The values are the property numbers passed to GetPublicBtnColor, so their order matters:
// inserting an entry would shift the colours that follow it.
enum { kFrame = 0, kOuterHi, kInnerHi, kOuterSh, kInnerSh, kUpper, kLower };

// These helpers read the shared data at the time of the call. The fonts are borrowed and must not
// be deleted by a button, while the colour is a copy, so a button that stores it has to fetch it
// again when the skin changes.
CFont* CtlFont() { return &TIV_AFX_DATA::GetData().fontNormal; }
CFont* CtlBoldFont() { return &TIV_AFX_DATA::GetData().fontBold; }
COLORREF CtlBack() { return TIV_AFX_DATA::GetData().clrScreenBack; }

// Draws a connected line through the points and leaves out the last one, as LineTo does: {1, 0} to
// {w - 1, 0} paints x from 1 to w - 2. The list must not be empty, because its first point is read
// unconditionally.
void Line(CDC* pDC, COLORREF clr, std::initializer_list<POINT> pts) {
  CPen pen(PS_SOLID, 1, clr);
  CPen* pOld = pDC->SelectObject(&pen);
  auto it = pts.begin();
  pDC->MoveTo(it->x, it->y);
  for (++it; it != pts.end(); ++it) pDC->LineTo(it->x, it->y);
  pDC->SelectObject(pOld);
}

// Sizes the button to its caption (+9) where it stands.
void FitToCaption(CWnd* pWnd, CFont* pFont) {
  CString caption;
  pWnd->GetWindowText(caption);
  CClientDC dc(pWnd);
  // A fresh client device context holds the system font, so the button's own font has to be
  // selected before measuring.
  CFont* pOld = dc.SelectObject(pFont);
  int cx = dc.GetTextExtent(caption).cx;
  dc.SelectObject(pOld);
  CRect rc;
  pWnd->GetWindowRect(rc);
  // GetWindowRect gives screen coordinates, but MoveWindow expects those of the parent's client
  // area for a child window.
  if (CWnd* pParent = pWnd->GetParent()) pParent->ScreenToClient(rc);
  // The comparison also ends the recursion: MoveWindow sends WM_SIZE, whose handler may call this
  // function again, and by then the width matches. A caption 41 wide gives a button 50 wide, and
  // the second call does nothing.
  if (rc.Width() != cx + 9) pWnd->MoveWindow(rc.left, rc.top, cx + 9, rc.Height(), TRUE);
}


// For a child window, hMenu in the creation data carries the control ID. A null lParam gives 0.
UINT CreatedId(LPARAM lParam) {
  auto* cs = reinterpret_cast<LPCREATESTRUCT>(lParam);
  return cs ? (UINT)(UINT_PTR)cs->hMenu : 0;
}

}  // namespace

// The two flags belong to the calling button, one pair per button. A move returns false even when
// it has changed them, so the caller still passes it to its base class; hover and leave end here.
bool mousetrack::Track(CWnd* pWnd, UINT message, int& bTracking, int& bHover, bool bHoverOn, LRESULT hoverAnswer,
           LRESULT& result) {
  switch (message) {
    case WM_MOUSEMOVE:
      if (!bTracking) {
        // The hover time is 1 millisecond, so the hover notice follows almost as soon as the
        // pointer rests. The request delivers one hover and one leave; since bTracking stays set
        // until the leave, it is not renewed while the pointer remains inside.
        TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE | TME_HOVER, pWnd->GetSafeHwnd(), 1};
        // If the request fails, the flag stays 0 and the next move tries again.
        bTracking = ::TrackMouseEvent(&tme) ? 1 : 0;
      }
      // Repaints on the change to hovered, not on further moves over the same button.
      if (bHoverOn && !bHover) {
        bHover = 1;
        pWnd->Invalidate(TRUE);
      }
      return false;
    case WM_MOUSEHOVER:
      // With bHoverOn false the hover look stays off, but the notice is still answered and the
      // button repainted.
      if (bHoverOn) bHover = 1;
      pWnd->Invalidate(TRUE);
      result = hoverAnswer;
      return true;
    case WM_MOUSELEAVE:
      // Windows drops the tracking request once the leave is sent, so the flag must be cleared for
      // the next move to ask again.
      bTracking = 0;
      bHover = 0;
      pWnd->Invalidate(FALSE);
      pWnd->Invalidate(TRUE);
      result = 0;
      return true;
    default:
      return false;
  }
}

void WpDrawPublicFace(CWnd* pButton, LPDRAWITEMSTRUCT lpDIS, int s, const WpFaceStyle& style) {
  CDC* pDC = CDC::FromHandle(lpDIS->hDC);
  CONTROL_SKIN_COLOR* pSkin = CONTROL_SKIN_COLOR::GetInstance();
  auto skin = [&](int prop) { return pSkin->GetPublicBtnColor(prop, s); };
  CRect rc(lpDIS->rcItem);
  int w = rc.Width(), h = rc.Height();

  // The four frame lines stop short of the corners, which are then set to style.clrCorner, so the
  // button seems rounded against its background.
  Line(pDC, skin(kFrame), {{1, 0}, {w - 1, 0}});
  Line(pDC, skin(kFrame), {{0, 1}, {0, h - 1}});
  Line(pDC, skin(kFrame), {{w - 1, 1}, {w - 1, h - 1}});
  Line(pDC, skin(kFrame), {{1, h - 1}, {w - 1, h - 1}});
  pDC->SetPixel(0, 0, style.clrCorner);
  pDC->SetPixel(0, h - 1, style.clrCorner);
  pDC->SetPixel(w - 1, 0, style.clrCorner);
  pDC->SetPixel(w - 1, h - 1, style.clrCorner);

  // Splits the face into two bands: with h = 23, m is 11, the upper band covers rows 1 to 10 and
  // the lower one rows 11 to 21. A null fill pointer in the style means the skin's own colour.
  int m = 1 + (h - 3) / 2;
  pDC->FillSolidRect(CRect(1, 1, w - 2, m), style.pFillUpper ? *style.pFillUpper : skin(kUpper));
  pDC->FillSolidRect(CRect(1, m, w - 2, h - 1), style.pFillLower ? *style.pFillLower : skin(kLower));

  // The edges must come after the fills, which cover the same pixels along the left, top and
  // bottom. The shadows come last, so they take the shared bottom-left pixel of each ring.
  Line(pDC, skin(kOuterHi), {{1, h - 2}, {1, 1}, {w - 2, 1}});
  Line(pDC, skin(kInnerHi), {{2, h - 3}, {2, 2}, {w - 3, 2}});
  Line(pDC, skin(kOuterSh), {{1, h - 2}, {w - 2, h - 2}, {w - 2, 0}});
  Line(pDC, skin(kInnerSh), {{2, h - 3}, {w - 3, h - 3}, {w - 3, 1}});

  CString caption;
  pButton->GetWindowText(caption);
  if (!caption.IsEmpty()) {
    CSize size = pDC->GetTextExtent(caption);
    // Centres the text by its measured size; while the button is pressed it moves one pixel right
    // and down.
    int x = (rc.left + rc.right) / 2 - size.cx / 2, y = (rc.top + rc.bottom) / 2 - size.cy / 2;
    if (lpDIS->itemState & ODS_SELECTED) {
      ++x;
      ++y;
    }
    int oldMode = pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(style.clrText[s]);
    if (lpDIS->itemState & ODS_DISABLED)
      pDC->DrawState(CPoint(x, y), size, caption, DSS_DISABLED | DST_PREFIXTEXT, TRUE, 0, (HBRUSH) nullptr);
    else
      pDC->TextOut(x, y, caption);
    pDC->SetBkMode(oldMode);
  }
  // Asks Windows for the focus instead of reading itemState. The face has just been repainted, so
  // the inverting rectangle starts from fresh pixels.
  if (style.bFocusRect && ::GetFocus() == pButton->GetSafeHwnd()) {
    CRect rf = rc;
    rf.DeflateRect(2, 2);
    pDC->DrawFocusRect(rf);
  }
}

// Defines both LinkScreen overloads and Redraw for a class, which must have an m_nCtrlID member
// and derive from a window class. The shorter overload passes the button's own ID as the control;
// the longer one lets the caller name another.
#define WP_LINK_SCREEN(Class)                                                                 \
  void Class::LinkScreen(UINT nScreen, void* pData, CWnd* pWnd) {                             \
    OpenScreenWindow(nScreen, m_nCtrlID, pData, pWnd);                                        \
  }                                                                                           \
  void Class::LinkScreen(UINT nScreen, UINT nControl, void* pData, CWnd* pWnd) {              \
    OpenScreenWindow(nScreen, nControl, pData, pWnd);                                         \
  }                                                                                           \
  void Class::Redraw() {                                                                      \
    if (m_hWnd) Invalidate(TRUE);                                                             \
  }

// ---- CPublicButton ----------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CPublicButton, CButton)
BEGIN_MESSAGE_MAP(CPublicButton, CButton)
END_MESSAGE_MAP()

CPublicButton::CPublicButton() : m_nCtrlID(0), m_bDynamic(0), m_clrBack(0xFFFFFF) {}
CPublicButton::~CPublicButton() = default;
WP_LINK_SCREEN(CPublicButton)

void CPublicButton::PreSubclassWindow() {
  CButton::PreSubclassWindow();
  ModifyStyle(0, BS_OWNERDRAW);
}

// Fits the button at once if its window exists; otherwise the setting takes effect with a later
// WM_SIZE. Pass exactly 1 for lasting fitting, because the size handler tests for that value.
// Switching it off keeps the current width.
void CPublicButton::OnSizeDynamic(int bOn) {
  m_bDynamic = bOn;
  if (bOn && m_hWnd) FitToCaption(this, CtlFont());
}

// Runs again for the resize that FitToCaption itself makes, and ends there because the width then
// fits.
void CPublicButton::OnSize(UINT, int, int) {
  if (m_bDynamic == 1) FitToCaption(this, CtlFont());
}

LRESULT CPublicButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      LRESULT lr = CButton::WindowProc(message, wParam, lParam);
      SendMessage(WM_SETFONT, (WPARAM)CtlFont()->GetSafeHandle(), TRUE);
      // The ID comes from the creation data, so this branch serves buttons made with Create. A
      // button attached to an existing window gets no WM_CREATE and so neither the font nor the ID
      // set here.
      m_nCtrlID = CreatedId(lParam);
      return lr;
    }
    case WM_SIZE: {
      // The base class sees the new size first; the button may then be resized again before this
      // call returns.
      LRESULT lr = CButton::WindowProc(message, wParam, lParam);
      OnSize((UINT)wParam, LOWORD(lParam), HIWORD(lParam));
      return lr;
    }
    case WM_ERASEBKGND:
      return 1;
    default:
      return CButton::WindowProc(message, wParam, lParam);
  }
}

// ---- CPublicCustomButton ----------------------------------------------------------------

IMPLEMENT_DYNCREATE(CPublicCustomButton, CTPBaseButton)
BEGIN_MESSAGE_MAP(CPublicCustomButton, CTPBaseButton)
END_MESSAGE_MAP()

CPublicCustomButton::CPublicCustomButton() : m_nCtrlID(0) {}
CPublicCustomButton::~CPublicCustomButton() = default;
WP_LINK_SCREEN(CPublicCustomButton)

LRESULT CPublicCustomButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    LRESULT lr = CTPBaseButton::WindowProc(message, wParam, lParam);
    // A refused creation is passed on at once, before the font and ID are set.
    if (lr == -1) return -1;
    SendMessage(WM_SETFONT, (WPARAM)CtlFont()->GetSafeHandle(), TRUE);
    m_nCtrlID = CreatedId(lParam);
    return lr;
  }
  return CTPBaseButton::WindowProc(message, wParam, lParam);
}

// ---- CPublicCustomButtonEx --------------------------------------------------------------

IMPLEMENT_DYNCREATE(CPublicCustomButtonEx, CButton)
BEGIN_MESSAGE_MAP(CPublicCustomButtonEx, CButton)
END_MESSAGE_MAP()

CPublicCustomButtonEx::CPublicCustomButtonEx()
    : m_bTracking(0), m_bHoverTracking(1), m_bHover(0), m_clrCorner(CtlBack()), m_nDesignArea(3), m_nCtrlID(0),
      m_bDynamic(0) {}
CPublicCustomButtonEx::~CPublicCustomButtonEx() = default;
WP_LINK_SCREEN(CPublicCustomButtonEx)

void CPublicCustomButtonEx::PreSubclassWindow() {
  CButton::PreSubclassWindow();
  ModifyStyle(0, BS_OWNERDRAW);
}

void CPublicCustomButtonEx::OnSizeDynamic(int bOn) {
  m_bDynamic = bOn;
  if (bOn && m_hWnd) FitToCaption(this, CtlFont());
}

// Gives 0 for normal, 1 for hovered, 2 for pressed and 3 for disabled. The number selects both the
// skin colours and the text colour, so the order must match those tables.
int CPublicCustomButtonEx::GetDrawState(UINT nItemState) const {
  if (nItemState & ODS_SELECTED) return 2;
  if (nItemState & ODS_DISABLED) return 3;
  return m_bHover ? 1 : 0;
}

// The null pointers leave both fills to the skin. CUserSetTextColorButton supplies its own version
// of this method to change the text colours.
WpFaceStyle CPublicCustomButtonEx::FaceStyle(int) {
  return WpFaceStyle{m_clrCorner, {0x000000, 0x000000, 0x000000, 0xDDDDDD}, nullptr, nullptr, TRUE};
}

// The state is worked out once and given to both calls, so the style and the skin colours agree.
void CPublicCustomButtonEx::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  int s = GetDrawState(lpDIS->itemState);
  WpDrawPublicFace(this, lpDIS, s, FaceStyle(s));
}

LRESULT CPublicCustomButtonEx::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  switch (message) {
    case WM_CREATE: {
      LRESULT lr = CButton::WindowProc(message, wParam, lParam);
      SendMessage(WM_SETFONT, (WPARAM)CtlFont()->GetSafeHandle(), TRUE);
      m_nCtrlID = CreatedId(lParam);
      return lr;
    }
    case WM_SIZE: {
      LRESULT lr = CButton::WindowProc(message, wParam, lParam);
      if (m_bDynamic == 1) FitToCaption(this, CtlFont());
      return lr;
    }
    case WM_ERASEBKGND:
      // Reports the background as erased, since WpDrawPublicFace covers the face, frame and
      // corners itself.
      return 1;
    case WM_TIV_SKIN_CHANGED:
      // Area 3 stores the screen background as its corner colour and must fetch it again. Area 0
      // and values below -1 or above 4 just repaint, while -1, 1, 2 and 4 ignore the notice.
      if (m_nDesignArea == 3) {
        m_clrCorner = CtlBack();
        Invalidate();
      } else if (m_nDesignArea == 0 || m_nDesignArea < -1 || m_nDesignArea > 4) {
        Invalidate();
      }
      return 0;
    default:
      // m_bHoverTracking at 0 switches off the hover look, but the leave and hover notices are
      // still requested and answered.
      if (mousetrack::Track(this, message, m_bTracking, m_bHover, m_bHoverTracking != 0, 0, result)) return result;
      return CButton::WindowProc(message, wParam, lParam);
  }
}

// ---- CUserSetTextColorButton ------------------------------------------------------------

IMPLEMENT_DYNCREATE(CUserSetTextColorButton, CPublicCustomButtonEx)

CUserSetTextColorButton::CUserSetTextColorButton() : m_bUseUserText(0), m_clrUserText(0) {}
CUserSetTextColorButton::~CUserSetTextColorButton() = default;

// The colour is taken over only when bUse is 1; with another value the old one is kept but not
// used. There is no repaint, so follow with Redraw on a visible button.
void CUserSetTextColorButton::SetUserTextColor(int bUse, COLORREF clr) {
  m_bUseUserText = bUse;
  if (bUse == 1) m_clrUserText = clr;
}

WpFaceStyle CUserSetTextColorButton::FaceStyle(int) {
  // The user colour covers the normal, hovered and pressed states. Disabled text stays at
  // 0xDDDDDD, and without a user colour the other three are black.
  COLORREF t = m_bUseUserText == 1 ? m_clrUserText : 0x000000;
  return WpFaceStyle{m_clrCorner, {t, t, t, 0xDDDDDD}, nullptr, nullptr, TRUE};
}

// ---- CPublicToggleButton ----------------------------------------------------------------

IMPLEMENT_DYNCREATE(CPublicToggleButton, CButton)
BEGIN_MESSAGE_MAP(CPublicToggleButton, CButton)
END_MESSAGE_MAP()

CPublicToggleButton::CPublicToggleButton()
    : m_bTracking(0), m_bHoverTracking(1), m_bHover(0), m_bUseSelText(0), m_clrSelText(0x0000FF),
      m_clrCorner(CtlBack()), m_nCtrlID(0), m_bDynamic(0), m_pFont(CtlFont()), m_bSelected(0),
      m_pOwnerScreen(nullptr), m_nResizeMode(0) {}
CPublicToggleButton::~CPublicToggleButton() = default;
WP_LINK_SCREEN(CPublicToggleButton)

void CPublicToggleButton::PreSubclassWindow() {
  CButton::PreSubclassWindow();
  ModifyStyle(0, BS_OWNERDRAW);
}

void CPublicToggleButton::OnSizeDynamic(int bOn) {
  m_bDynamic = bOn;
  if (bOn && m_hWnd) FitToCaption(this, m_pFont);
}

// Returns 1 when the state changed and 0 when it was already so, in which case nothing is
// repainted. It works before the window exists. The values are compared as integers, so going from
// 1 to 2 counts as a change.
int CPublicToggleButton::SelectButton(int bSelected) {
  if (m_bSelected == bSelected) return 0;
  m_bSelected = bSelected;
  if (m_hWnd) Invalidate(TRUE);
  return 1;
}

// A selected button borrows the pressed look, state 2, and keeps it under the pointer. Disabled is
// tested first, so a selected but disabled button shows state 3.
int CPublicToggleButton::GetDrawState(UINT nItemState) const {
  if (nItemState & ODS_SELECTED) return 2;
  if (nItemState & ODS_DISABLED) return 3;
  if (m_bSelected) return 2;
  return m_bHover ? 1 : 0;
}

// State 2 gets the bold font. In resize mode 1 the owner screen is asked for its own font, and the
// message result is a CFont pointer that stays the screen's property. Without a screen, or when
// the answer is null or has no handle, the shared font is used, so the result is not null.
CFont* CPublicToggleButton::StateFont(int nState) {
  bool bold = nState == 2;
  CFont* pFont = nullptr;
  if (m_nResizeMode == 1 && m_pOwnerScreen && m_pOwnerScreen->GetSafeHwnd())
    pFont = reinterpret_cast<CFont*>(
        m_pOwnerScreen->SendMessage(bold ? WM_TIV_GET_SCREEN_BOLD_FONT : WM_TIV_GET_SCREEN_FONT, 0, 0));
  if (!pFont || !pFont->GetSafeHandle()) pFont = bold ? CtlBoldFont() : CtlFont();
  return pFont;
}

void CPublicToggleButton::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  int s = GetDrawState(lpDIS->itemState);
  // State 2 covers both a mouse press and the lasting selection: an unselected button being
  // pressed has black text, a selected one its chosen colour, or 0x0000FF (red in a COLORREF) by
  // default.
  COLORREF pressedText = m_bSelected ? (m_bUseSelText ? m_clrSelText : 0x0000FF) : 0x000000;
  WpFaceStyle style{m_clrCorner, {0x000000, 0x000000, pressedText, 0xDDDDDD}, nullptr, nullptr, TRUE};
  CDC* pDC = CDC::FromHandle(lpDIS->hDC);
  // Kept in the member because FitToCaption measures with it: a selected button is fitted to its
  // bold caption.
  m_pFont = StateFont(s);
  // Must precede the drawing call, which measures and writes the caption with the selected font.
  CFont* pOld = pDC->SelectObject(m_pFont);
  WpDrawPublicFace(this, lpDIS, s, style);
  pDC->SelectObject(pOld);
}

LRESULT CPublicToggleButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  switch (message) {
    case WM_CREATE: {
      LRESULT lr = CButton::WindowProc(message, wParam, lParam);
      m_nCtrlID = CreatedId(lParam);
      // The order matters: StateFont reads both the owner screen and the resize mode, so they have
      // to be known before it is called. With no screen the mode stays 0 and the shared font is
      // chosen.
      m_pOwnerScreen = CIFBaseControl::QueryOwnerScreen(this);
      if (m_pOwnerScreen && m_pOwnerScreen->GetSafeHwnd())
        m_nResizeMode = (int)m_pOwnerScreen->SendMessage(WM_TIV_GET_RESIZE_MODE, 0, 0);
      m_pFont = StateFont(0);
      SendMessage(WM_SETFONT, (WPARAM)m_pFont->GetSafeHandle(), TRUE);
      return lr;
    }
    case WM_SIZE: {
      LRESULT lr = CButton::WindowProc(message, wParam, lParam);
      if (m_bDynamic == 1) FitToCaption(this, m_pFont);
      return lr;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_TIV_SKIN_CHANGED:
      // The corner colour is a stored copy and would otherwise keep the old skin's background.
      m_clrCorner = CtlBack();
      Invalidate(TRUE);
      return 0;
    default:
      if (mousetrack::Track(this, message, m_bTracking, m_bHover, m_bHoverTracking != 0, 0, result)) return result;
      return CButton::WindowProc(message, wParam, lParam);
  }
}

// ---- CPushButton ------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CPushButton, CButton)
BEGIN_MESSAGE_MAP(CPushButton, CButton)
END_MESSAGE_MAP()

CPushButton::CPushButton()
    : m_clrLatchUpper(0xC4C4C6), m_clrLatchLower(0xB7B7B8), m_bTracking(0), m_bDynamic(0), m_bHover(0),
      m_bLatched(0) {}
CPushButton::~CPushButton() = default;

void CPushButton::LinkScreen(UINT nScreen, void* pData, CWnd* pWnd) {
  // Asks the window for its ID at each call instead of keeping a copy from creation, so the window
  // must exist.
  OpenScreenWindow(nScreen, (UINT)GetDlgCtrlID(), pData, pWnd);
}
void CPushButton::LinkScreen(UINT nScreen, UINT nControl, void* pData, CWnd* pWnd) {
  OpenScreenWindow(nScreen, nControl, pData, pWnd);
}
void CPushButton::Redraw() {
  if (m_hWnd) Invalidate(TRUE);
}

void CPushButton::PreSubclassWindow() {
  CButton::PreSubclassWindow();
  ModifyStyle(0, BS_OWNERDRAW);
}

// Flips the latch from code, with the same effect on the fills as a mouse click, and without
// sending a click notice.
void CPushButton::OnChangeClick() {
  m_bLatched = !m_bLatched;
  if (m_hWnd) Invalidate(TRUE);
}

void CPushButton::OnSizeDynamic(int bOn) {
  m_bDynamic = bOn;
  if (bOn && m_hWnd) FitToCaption(this, CtlFont());
}

void CPushButton::OnSize(UINT, int, int) {
  if (m_bDynamic == 1) FitToCaption(this, CtlFont());
}

int CPushButton::GetDrawState(UINT nItemState) const {
  if (nItemState & ODS_SELECTED) return 2;
  if (nItemState & ODS_DISABLED) return 3;
  return m_bHover ? 1 : 0;
}

void CPushButton::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  int s = GetDrawState(lpDIS->itemState);
  // The corner colour is read at each draw, so no stored copy can go stale after a skin change.
  // The last value turns off the focus rectangle.
  WpFaceStyle style{CtlBack(), {0x000000, 0x000000, 0x000000, 0xDDDDDD}, nullptr, nullptr, FALSE};
  // A latched button keeps these two fills in all four states; frame, edges and text still follow
  // the state. The style points at the members, which outlive the drawing call.
  if (m_bLatched) {
    style.pFillUpper = &m_clrLatchUpper;
    style.pFillLower = &m_clrLatchLower;
  }
  WpDrawPublicFace(this, lpDIS, s, style);
}

LRESULT CPushButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  switch (message) {
    case WM_CREATE: {
      LRESULT lr = CButton::WindowProc(message, wParam, lParam);
      SendMessage(WM_SETFONT, (WPARAM)CtlFont()->GetSafeHandle(), TRUE);
      return lr;
    }
    case WM_SIZE: {
      LRESULT lr = CButton::WindowProc(message, wParam, lParam);
      OnSize((UINT)wParam, LOWORD(lParam), HIWORD(lParam));
      return lr;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_LBUTTONUP: {
      // The base class sends the click notice from inside this call, so a handler in the parent
      // still finds the latch as it was before the click.
      LRESULT lr = CButton::WindowProc(message, wParam, lParam);
      CRect rc;
      GetClientRect(rc);
      // Releasing the button outside cancels the flip. The mouse is captured during a press, so
      // coordinates can be negative; GET_X_LPARAM keeps the sign, where LOWORD would turn -1 into
      // 65535.
      if (rc.PtInRect(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)))) m_bLatched = !m_bLatched;
      Invalidate(TRUE);
      return lr;
    }
    default:
      if (mousetrack::Track(this, message, m_bTracking, m_bHover, true, 1, result)) return result;
      return CButton::WindowProc(message, wParam, lParam);
  }
}
