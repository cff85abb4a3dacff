/*
 * Draws the launcher's own controls: a roll-over button, framed edits, a masked id edit, a
 * double-buffered progress bar, a coloured static text and a flat combo box. Setters store their
 * state in members and repaint if a window exists, and the paint handlers work from those members.
 * Two controls own a helper window: the centred edit has a border window behind it, the combo box
 * a label over its text. Such a helper is created once the control has its window, follows its
 * size and enabled state, and is destroyed in OnDestroy, with the destructor deleting one that is
 * left. The combo boxes also share a set of pens that lives as long as at least one of them does.
 */
#include "widgets.h"

#include "basekit/drawing.h"

// The launcher's flowing texts use its own font and the wider gap, from the moment its code
// is loaded.
namespace {
// The comma expression runs the call during static initialisation; the constant exists just to
// give it a place.
const bool kLauncherFlowStyle = (CFlowEdit::UseLauncherStyle(), true);
}  // namespace

// =======================================================================================
// CXTRollOverButton

IMPLEMENT_DYNCREATE(CXTRollOverButton, CXTRollOverButton3)

CXTRollOverButton::CXTRollOverButton() = default;
CXTRollOverButton::~CXTRollOverButton() = default;

BOOL CXTRollOverButton::SetBitmapsByCount(UINT nBitmapID, int nCount, COLORREF clrUnused) {
  (void)clrUnused;
  // A count of zero or less is taken as one picture.
  if (nCount <= 0) nCount = 1;
  return LoadStrip(nBitmapID, 0, 0, nCount);
}

// =======================================================================================
// CEditBorderWnd

BEGIN_MESSAGE_MAP(CEditBorderWnd, CStatic)
  ON_WM_NCPAINT()
  ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

CEditBorderWnd::CEditBorderWnd() = default;
CEditBorderWnd::~CEditBorderWnd() = default;

// Created without WS_VISIBLE; CEditVCenter shows it when the edit itself is visible.
BOOL CEditBorderWnd::Create(const RECT& rect, CWnd* pParentWnd, UINT nID, CEdit* pEdit) {
  m_pEdit = pEdit;
  // Clipped by its siblings so that it never paints over the edit in front of it.
  return CreateEx(WS_EX_STATICEDGE, "STATIC", "", WS_CHILD | WS_CLIPSIBLINGS, rect, pParentWnd, nID);
}

void CEditBorderWnd::OnNcPaint() {
  CWindowDC dc(this);
  CRect rc;
  GetWindowRect(&rc);
  // A window DC starts at the window's own corner, so the screen rectangle is moved to 0,0.
  rc.OffsetRect(-rc.left, -rc.top);
  // Fills the whole window, client area included, and the frame goes on top; the other way round
  // the fill would cover it.
  dc.FillSolidRect(&rc, ::GetSysColor(IsWindowEnabled() ? COLOR_WINDOW : COLOR_BTNFACE));
  CBrush frame(FRAME_COLOR);
  dc.FrameRect(&rc, &frame);
}

HBRUSH CEditBorderWnd::CtlColor(CDC* pDC, UINT nCtlColor) {
  (void)pDC;
  (void)nCtlColor;
  // A system colour brush belongs to the system, so nobody has to delete it.
  return ::GetSysColorBrush(IsWindowEnabled() ? COLOR_WINDOW : COLOR_BTNFACE);
}

// =======================================================================================
// CEditVCenter

BEGIN_MESSAGE_MAP(CEditVCenter, CEdit)
  ON_WM_NCPAINT()
  ON_WM_CREATE()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CEditVCenter::CEditVCenter() = default;

// Covers an edit whose OnDestroy never ran; after OnDestroy the pointer is already null.
CEditVCenter::~CEditVCenter() {
  delete m_pBorder;
  m_pBorder = nullptr;
}

// Reached both for an edit created in code and for one attached from a dialog template, so the
// border is made here rather than in OnCreate.
void CEditVCenter::PreSubclassWindow() {
  CEdit::PreSubclassWindow();
  CreateBorder();
}

// The border window reaches 3 pixels above and 2 below the edit and lies behind it.
void CEditVCenter::CreateBorder() {
  // Makes at most one border, and none without a window or a parent.
  if (m_pBorder || !m_hWnd) return;
  CWnd* pParent = GetParent();
  if (!pParent) return;
  CRect rc;
  GetWindowRect(&rc);
  // An edit 20 pixels high gets a border window of 25: 3 above and 2 below.
  rc.top -= TOP_MARGIN;
  rc.bottom += BOTTOM_MARGIN;
  pParent->ScreenToClient(&rc);
  m_pBorder = new CEditBorderWnd;
  if (!m_pBorder->Create(rc, pParent, BORDER_ID, this)) {
    delete m_pBorder;
    m_pBorder = nullptr;
    return;
  }
  // Inserting after this edit puts the border directly behind it in the z-order, where the edit
  // covers its middle.
  m_pBorder->SetWindowPos(this, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // A visible edit (from its template) gets no show notice: show the frame with it.
  if (GetStyle() & WS_VISIBLE) m_pBorder->ShowWindow(SW_SHOWNA);
  if (!IsWindowEnabled()) m_pBorder->EnableWindow(FALSE);
}

// Passes showing and enabling on to the border, which is a sibling and hears nothing of them by
// itself.
LRESULT CEditVCenter::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_pBorder && m_pBorder->GetSafeHwnd()) {
    if (message == WM_SHOWWINDOW) m_pBorder->ShowWindow(wParam ? SW_SHOWNA : SW_HIDE);
    else if (message == WM_ENABLE) m_pBorder->EnableWindow(BOOL(wParam));
  }
  return CEdit::WindowProc(message, wParam, lParam);
}

// Moves the border along with the edit: at y 50 with height 20 the border goes to y 47 with height
// 25. A zero width or height, as in calls that change only the order or visibility, leaves it in
// place.
BOOL CEditVCenter::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
  if (m_pBorder && m_pBorder->GetSafeHwnd()) {
    if (nFlags & SWP_SHOWWINDOW) m_pBorder->ShowWindow(SW_SHOWNA);
    if (nFlags & SWP_HIDEWINDOW) m_pBorder->ShowWindow(SW_HIDE);
    if (cx != 0 && cy != 0) m_pBorder->MoveWindow(x, y - TOP_MARGIN, cx, cy + TOP_MARGIN + BOTTOM_MARGIN, TRUE);
  }
  return CEdit::SetWindowPos(pWndInsertAfter, x, y, cx, cy, nFlags);
}

// The edit draws no frame of its own, but a border it has must not keep stale pixels: its
// sides continue the border window's frame lines and its top and bottom rows take the
// fill, so the pair stays one flat box.
void CEditVCenter::OnNcPaint() {
  CRect rcWindow, rcClient;
  GetWindowRect(&rcWindow);
  GetClientRect(&rcClient);
  ClientToScreen(&rcClient);
  // Without a non-client area there is nothing to paint.
  if (rcClient == rcWindow) return;
  // The client rectangle is shifted first, because the next line sets rcWindow.left and top to 0
  // and the offset would be lost.
  rcClient.OffsetRect(-rcWindow.left, -rcWindow.top);
  rcWindow.OffsetRect(-rcWindow.left, -rcWindow.top);
  CWindowDC dc(this);
  // Keeps the text area out of the fills below.
  dc.ExcludeClipRect(&rcClient);
  dc.FillSolidRect(&rcWindow, ::GetSysColor(IsWindowEnabled() ? COLOR_WINDOW : COLOR_BTNFACE));
  dc.FillSolidRect(0, 0, rcClient.left, rcWindow.Height(), CEditBorderWnd::FRAME_COLOR);
  dc.FillSolidRect(rcClient.right, 0, rcWindow.Width() - rcClient.right, rcWindow.Height(), CEditBorderWnd::FRAME_COLOR);
}

int CEditVCenter::OnCreate(LPCREATESTRUCT lpCreateStruct) { return CEdit::OnCreate(lpCreateStruct); }

void CEditVCenter::OnDestroy() {
  // The border is a child of the parent, not of the edit, so it does not go away with the edit and
  // is destroyed here.
  CEdit::OnDestroy();
  if (m_pBorder) {
    if (m_pBorder->GetSafeHwnd()) m_pBorder->DestroyWindow();
    delete m_pBorder;
    m_pBorder = nullptr;
  }
}

// =======================================================================================
// CEditUserID

BEGIN_MESSAGE_MAP(CEditUserID, CEditVCenter)
  ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CEditUserID::CEditUserID() = default;
CEditUserID::~CEditUserID() = default;

// Takes the typed id from the window and returns its first character other than a space, or 0 when
// the text is blank. The stored id keeps its spaces.
BOOL CEditUserID::UpdateFromWindow(char& chFirst) {
  chFirst = 0;
  // SetWindowText raises a change notice; without this test the stars would be stored as the id.
  if (m_bMasking) return FALSE;
  GetWindowText(m_strUserID);
  CString trimmed = m_strUserID;
  trimmed.Trim(' ');
  if (!trimmed.IsEmpty()) chFirst = trimmed[0];
  return TRUE;
}

// Shows the first character followed by stars up to the edit's limit, so the length of the id does
// not show. With limit 12, "abc" appears as "a" and 11 stars. Callers make sure the id is not
// empty.
void CEditUserID::ShowMasked() {
  if (!m_hWnd) return;
  // The edit's limit sets the length; an unlimited edit shows no more than any id can hold.
  int limit = int(GetLimitText());
  if (limit <= 0 || limit > 64) limit = 64;
  CString masked;
  if (!m_strUserID.IsEmpty()) {
    LPCSTR begin = m_strUserID;
    // CharNext steps over a whole double-byte character, so the first one is not cut in half.
    masked = m_strUserID.Left(int(::CharNext(begin) - begin));
  }
  const int stars = limit - masked.GetLength();
  if (stars > 0) masked += CString('*', stars);
  m_bMasking = TRUE;
  SetWindowText(masked);
  m_bMasking = FALSE;
}

// Null counts as an empty id. Before the window exists only the id is stored.
void CEditUserID::SetUserID(LPCSTR lpszUserID) {
  m_strUserID = lpszUserID ? lpszUserID : "";
  if (!m_strUserID.IsEmpty()) {
    ShowMasked();
  } else if (m_hWnd) {
    // No id: the edit shows none either.
    m_bMasking = TRUE;
    SetWindowText("");
    m_bMasking = FALSE;
  }
}

void CEditUserID::OnKillFocus(CWnd* pNewWnd) {
  // The text is not read here: what was typed counts if UpdateFromWindow has taken it in before
  // the focus leaves, otherwise the stars of the stored id replace it.
  if (!m_strUserID.IsEmpty()) ShowMasked();
  CEditVCenter::OnKillFocus(pNewWnd);
}

// =======================================================================================
// CTivProgressCtrl and CMemDC

BEGIN_MESSAGE_MAP(CTivProgressCtrl, CProgressCtrl)
  ON_WM_ERASEBKGND()
  ON_WM_PAINT()
  ON_WM_NCPAINT()
END_MESSAGE_MAP()

CTivProgressCtrl::CTivProgressCtrl()
    : m_clrBar(::GetSysColor(COLOR_HIGHLIGHT)), m_clrBack(::GetSysColor(COLOR_WINDOW)), m_clrStripe(m_clrBar) {}

CTivProgressCtrl::~CTivProgressCtrl() = default;

// The range is kept in members because GetBarRects draws from them, and so that it can be set
// before the window exists.
void CTivProgressCtrl::SetRange(short nLower, short nUpper) {
  m_nLower = nLower;
  m_nUpper = nUpper;
  if (m_hWnd) CProgressCtrl::SetRange(nLower, nUpper);
}

void CTivProgressCtrl::SetRange32(int nLower, int nUpper) {
  m_nLower = nLower;
  m_nUpper = nUpper;
  if (m_hWnd) CProgressCtrl::SetRange32(nLower, nUpper);
}

int CTivProgressCtrl::SetPos(int nPos) {
  const int old = m_nPos;
  // Stored as given, even outside the range; GetBarRects limits it when drawing.
  m_nPos = nPos;
  if (!m_hWnd) return old;
  CProgressCtrl::SetPos(nPos);
  // FALSE leaves out the erase, as OnPaint covers the whole client area.
  Invalidate(FALSE);
  return old;
}

// The stripe does not follow: it starts in the bar's first colour and changes through
// SetStripeColor alone.
COLORREF CTivProgressCtrl::SetBarColor(COLORREF clr) {
  const COLORREF old = m_clrBar;
  m_clrBar = clr;
  if (m_hWnd) Invalidate(FALSE);
  return old;
}

COLORREF CTivProgressCtrl::SetBkColor(COLORREF clr) {
  const COLORREF old = m_clrBack;
  m_clrBack = clr;
  if (m_hWnd) Invalidate(FALSE);
  return old;
}

COLORREF CTivProgressCtrl::SetStripeColor(COLORREF clr) {
  const COLORREF old = m_clrStripe;
  m_clrStripe = clr;
  if (m_hWnd) Invalidate(FALSE);
  return old;
}

// Works out bar and stripe; an empty rectangle means nothing to draw. Client 104 by 20, range 0 to
// 100, position 50: the insets leave 2,2 to 103,18, the bar's right edge is 2 + 0.5 * 100 = 52,
// and the stripe runs from 3,3 to 51,10, in the upper half.
void CTivProgressCtrl::GetBarRects(const CRect& rcClient, CRect& rcBar, CRect& rcStripe) const {
  rcBar.SetRectEmpty();
  rcStripe.SetRectEmpty();
  // An empty or reversed range draws no bar and would otherwise divide by zero below.
  if (m_nLower >= m_nUpper) return;
  CRect rc = rcClient;
  rc.DeflateRect(1, 1);
  rc.DeflateRect(1, 1, 0, 1);
  // A position outside the range draws as its nearer bound.
  int pos = m_nPos;
  if (pos < m_nLower) pos = m_nLower;
  if (pos > m_nUpper) pos = m_nUpper;
  const double share = double(pos - m_nLower) / double(m_nUpper - m_nLower);
  rc.right = rc.left + int(share * double(rc.right - 1 - rc.left));
  if (rc.right <= rc.left || rc.bottom <= rc.top) return;
  rcBar = rc;
  CRect stripe(rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom - (rc.bottom - rc.top) / 2);
  // A bar up to 2 pixels wide has no room for a stripe inside it.
  if (!stripe.IsRectEmpty()) rcStripe = stripe;
}

BOOL CTivProgressCtrl::OnEraseBkgnd(CDC* pDC) {
  (void)pDC;
  // Claims the background as erased, which avoids a flash before OnPaint copies the finished
  // picture.
  return TRUE;
}

void CTivProgressCtrl::OnPaint() {
  CPaintDC paint(this);
  // Declared after paint, so it is destroyed first, and its destructor copies the picture while
  // the paint DC still exists.
  CMemDC dc(&paint);
  CRect rc;
  GetClientRect(&rc);
  CBrush frame(FRAME_COLOR);
  dc.FrameRect(&rc, &frame);
  CRect inner = rc;
  inner.DeflateRect(1, 1);
  dc.FillSolidRect(&inner, m_clrBack);
  CRect bar, stripe;
  GetBarRects(rc, bar, stripe);
  if (!bar.IsRectEmpty()) dc.FillSolidRect(&bar, m_clrBar);
  if (!stripe.IsRectEmpty()) dc.FillSolidRect(&stripe, m_clrStripe);
}

void CTivProgressCtrl::OnNcPaint() {}

// The bitmap is only as large as the clip box, and the window origin is shifted so that callers
// keep drawing in client coordinates. For a clip box from 10,5 to 60,25 it is 50 by 20, and point
// 10,5 falls on its first pixel.
CMemDC::CMemDC(CDC* pDC) : m_pDC(pDC) {
  pDC->GetClipBox(&m_rect);
  CreateCompatibleDC(pDC);
  // With nothing to paint, or when the bitmap cannot be made, no bitmap is selected, and the
  // destructor copies nothing.
  if (m_rect.IsRectEmpty()) return;
  if (m_bitmap.CreateCompatibleBitmap(pDC, m_rect.Width(), m_rect.Height())) {
    m_pOldBitmap = SelectObject(&m_bitmap);
    SetWindowOrg(m_rect.left, m_rect.top);
  }
}

CMemDC::~CMemDC() {
  if (m_pOldBitmap) {
    m_pDC->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, m_rect.left, m_rect.top, SRCCOPY);
    // A bitmap cannot be deleted while selected into a DC, so the old one goes back first.
    SelectObject(m_pOldBitmap);
  }
  m_bitmap.DeleteObject();
  DeleteDC();
}

// =======================================================================================
// CTPStatic

namespace {
constexpr COLORREF kGreyBack = RGB(222, 222, 222);
constexpr COLORREF kGreyText = RGB(149, 149, 149);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
// RDW_UPDATENOW makes the control paint before the call returns.
constexpr UINT kRedrawNow = RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW;
}  // namespace

BEGIN_MESSAGE_MAP(CTPStatic, CStatic)
  ON_WM_CREATE()
  ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

CTPStatic::CTPStatic() = default;
CTPStatic::~CTPStatic() = default;

// Sets the text and repaints at once. UpdateLabel calls the CStatic version directly to put off
// that repaint.
void CTPStatic::SetWindowText(LPCSTR lpszText) {
  CStatic::SetWindowText(lpszText);
  if (m_hWnd) RedrawWindow(nullptr, nullptr, kRedrawNow);
}

void CTPStatic::SetTextColor(COLORREF clr) {
  m_clrText = clr;
  if (m_hWnd) RedrawWindow(nullptr, nullptr, kRedrawNow);
}

void CTPStatic::SetBackColor(COLORREF clr) {
  m_clrBack = clr;
  // From here on the control paints its own background; CtlColor goes by this mode.
  m_nMode = MODE_OPAQUE;
  // The old brush must be gone before CreateSolidBrush attaches a new one to the same object.
  m_brBack.DeleteObject();
  if (m_hWnd) ModifyStyleEx(WS_EX_TRANSPARENT, 0);
  m_brBack.CreateSolidBrush(clr);
  if (m_hWnd) RedrawWindow(nullptr, nullptr, kRedrawNow);
}

COLORREF CTPStatic::GetDrawTextColor() const {
  // Without a window the control counts as enabled. A disabled one is drawn grey even when a text
  // colour is set.
  const BOOL enabled = !m_hWnd || IsWindowEnabled();
  if (enabled && m_clrText != CLR_NONE_SET) return m_clrText;
  return enabled ? kBlack : kGreyText;
}

// Applies colours chosen before the window existed again, since the style change and the repaint
// need a window.
void CTPStatic::ApplyOverrides() {
  if (m_clrText != CLR_NONE_SET) SetTextColor(m_clrText);
  if (m_clrBack != CLR_NONE_SET) SetBackColor(m_clrBack);
  // Posted rather than sent, so the border is drawn after the current set-up is through; 1 stands
  // for the whole frame.
  if (GetStyle() & WS_BORDER) PostMessage(WM_NCPAINT, 1, 0);
}

void CTPStatic::PreSubclassWindow() {
  CStatic::PreSubclassWindow();
  // A control attached to an existing window gets no WM_CREATE, so its colours are applied here;
  // OnCreate does it for one created in code.
  if (GetDlgCtrlID() > 0) ApplyOverrides();
}

int CTPStatic::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CStatic::OnCreate(lpCreateStruct) == -1) return -1;
  ApplyOverrides();
  return 0;
}

HBRUSH CTPStatic::CtlColor(CDC* pDC, UINT nCtlColor) {
  (void)nCtlColor;
  const COLORREF clr = GetDrawTextColor();
  if (m_nMode == MODE_TRANSPARENT) {
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(clr);
    // The hollow brush leaves what lies behind the text as it is. As a stock object it is not
    // deleted.
    return static_cast<HBRUSH>(::GetStockObject(HOLLOW_BRUSH));
  }
  pDC->SetTextColor(clr);
  // No brush means no colour of its own, and the parent decides the background.
  if (!m_brBack.GetSafeHandle()) return nullptr;
  pDC->SetBkColor(m_clrBack);
  return static_cast<HBRUSH>(m_brBack.GetSafeHandle());
}

// =======================================================================================
// CColorBaseComboBox

namespace {
// Shared by every combo box while one lives: [0] disabled, [1] enabled.
int g_nComboLive = 0;
CPen* g_pFramePen[2] = {nullptr, nullptr};
CPen* g_pArrowPen[2] = {nullptr, nullptr};
constexpr COLORREF kComboBack[2] = {kGreyBack, kWhite};
constexpr COLORREF kComboLabelText[2] = {kGreyText, kBlack};
constexpr COLORREF kComboFrame = RGB(53, 92, 137);
constexpr COLORREF kComboArrow[2] = {RGB(150, 155, 166), RGB(37, 37, 38)};
}  // namespace

BEGIN_MESSAGE_MAP(CColorBaseComboBox, CComboBox)
  ON_WM_PAINT()
  ON_WM_NCPAINT()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_ERASEBKGND()
  ON_WM_ENABLE()
  ON_WM_SIZE()
  ON_WM_CREATE()
  ON_WM_TIMER()
  ON_WM_MOUSEMOVE()
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
  ON_WM_DESTROY()
  ON_MESSAGE(WM_MOUSELEAVE, &CColorBaseComboBox::OnMouseLeave)
  ON_MESSAGE(WM_MOUSEHOVER, &CColorBaseComboBox::OnMouseHover)
  ON_STN_CLICKED(LABEL_ID, &CColorBaseComboBox::OnLabelClicked)
END_MESSAGE_MAP()

CColorBaseComboBox::CColorBaseComboBox() {
  // The first combo box makes the shared pens and the last one to go deletes them, so the count
  // must rise and fall once per object.
  if (g_nComboLive++ == 0) {
    for (int i = 0; i < 2; ++i) {
      g_pFramePen[i] = new CPen(PS_SOLID, 1, kComboFrame);
      g_pArrowPen[i] = new CPen(PS_SOLID, 1, kComboArrow[i]);
    }
  }
}

CColorBaseComboBox::~CColorBaseComboBox() {
  // Still set only if OnDestroy did not run.
  delete m_pLabel;
  m_pLabel = nullptr;
  if (--g_nComboLive == 0) {
    for (int i = 0; i < 2; ++i) {
      delete g_pFramePen[i];
      delete g_pArrowPen[i];
      g_pFramePen[i] = g_pArrowPen[i] = nullptr;
    }
  }
}

// Nonzero values all count as enabled, so a BOOL can be passed straight in.
COLORREF CColorBaseComboBox::BackColor(int nEnabled) { return kComboBack[nEnabled ? 1 : 0]; }
COLORREF CColorBaseComboBox::LabelTextColor(int nEnabled) { return kComboLabelText[nEnabled ? 1 : 0]; }
int CColorBaseComboBox::LiveCount() { return g_nComboLive; }

// Places the arrow button at the right edge. For a client area of 100 by 22 it is 84,3 to 97,19.
// At a height of 6 or less nothing is left and an empty rectangle comes back.
CRect CColorBaseComboBox::DropRect(const CRect& rcClient) {
  CRect rc(rcClient.right - 16, rcClient.top + 3, rcClient.right - 3, rcClient.bottom - 3);
  if (rc.right <= rc.left || rc.bottom <= rc.top) return CRect(0, 0, 0, 0);
  return rc;
}

// The two drop-down styles (CBS_DROPDOWN, CBS_DROPDOWNLIST) have the value-2 bit; the
// simple style has not and gets no label.
BOOL CColorBaseComboBox::HasDropDownStyle() const { return (GetStyle() & CBS_DROPDOWN) != 0; }

// Leaves 4 pixels on each side and before the button: 4,4 to 80,18 for 100 by 22. It reads
// m_rcClient, so callers refresh that first.
CRect CColorBaseComboBox::LabelRect() const {
  const CRect drop = DropRect(m_rcClient);
  const int right = drop.IsRectEmpty() ? m_rcClient.right - 4 : drop.left - 4;
  return CRect(4, 4, right, m_rcClient.bottom - 4);
}

void CColorBaseComboBox::CreateLabel() {
  // Called from both PreSubclassWindow and OnCreate; the first test keeps it to one label.
  if (m_pLabel || !m_hWnd || !HasDropDownStyle()) return;
  GetClientRect(&m_rcClient);
  m_pLabel = new CTPStatic;
  // SS_NOTIFY is what makes the static report clicks, which reach OnLabelClicked.
  if (!m_pLabel->Create("", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | SS_NOTIFY | SS_LEFTNOWORDWRAP, LabelRect(), this,
                        LABEL_ID)) {
    delete m_pLabel;
    m_pLabel = nullptr;
    return;
  }
  m_pLabel->SetFont(GetFont());
  // On top of the other children, so that the label covers the box's own text field.
  m_pLabel->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void CColorBaseComboBox::DrawFrame(CDC* pDC) {
  const int e = IsWindowEnabled() ? 1 : 0;
  CRect rc;
  GetClientRect(&rc);
  CPen* pOldPen = pDC->SelectObject(g_pFramePen[e]);
  // With the empty brush Rectangle draws the outline alone and leaves the background filled by
  // OnPaint.
  CGdiObject* pOldBrush = pDC->SelectStockObject(NULL_BRUSH);
  pDC->Rectangle(&rc);
  pDC->SelectObject(pOldPen);
  if (pOldBrush) pDC->SelectObject(pOldBrush);
}

// Brings text and colours of the label into line with the box; called from OnPaint, so each
// repaint refreshes them.
void CColorBaseComboBox::UpdateLabel() {
  if (!m_pLabel || !m_pLabel->GetSafeHwnd()) return;
  const BOOL enabled = IsWindowEnabled();
  CString text;
  GetWindowText(text);
  // A static text takes a single "&" as a shortcut mark; "A&B" is set as "A&&B" and shows as
  // "A&B".
  text.Replace("&", "&&");
  // A disabled box with no text leaves the label's last text standing.
  if (!text.IsEmpty() || enabled) {
    CString old;
    m_pLabel->GetWindowText(old);
    if (old != text) m_pLabel->CStatic::SetWindowText(text);
  }
  m_pLabel->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

  COLORREF back, fore;
  BOOL focusRect = FALSE;
  if (!enabled) {
    back = kGreyBack;
    fore = kGreyText;
  } else if (::GetFocus() == m_hWnd && !GetDroppedState()) {
    back = ::GetSysColor(COLOR_HIGHLIGHT);
    fore = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    focusRect = TRUE;
  } else {
    back = kWhite;
    fore = m_clrText != CLR_NONE_SET ? m_clrText : kBlack;
  }
  // Colours change quietly; the label is redrawn once below.
  if (m_pLabel->GetBackColorOverride() != back || m_pLabel->GetMode() != CTPStatic::MODE_OPAQUE) {
    m_pLabel->SetRedraw(FALSE);
    m_pLabel->SetBackColor(back);
    m_pLabel->SetRedraw(TRUE);
  }
  if (m_pLabel->GetTextColorOverride() != fore) {
    m_pLabel->SetRedraw(FALSE);
    m_pLabel->SetTextColor(fore);
    m_pLabel->SetRedraw(TRUE);
  }
  if (focusRect) {
    CRect rc;
    m_pLabel->GetWindowRect(&rc);
    ScreenToClient(&rc);
    // One pixel outside the label, so the label's redraw does not wipe it out. DrawFocusRect
    // inverts pixels and would vanish if drawn twice; OnPaint fills the background before it calls
    // this.
    rc.InflateRect(1, 1);
    CClientDC dc(this);
    dc.DrawFocusRect(&rc);
  }
  m_pLabel->RedrawWindow(nullptr, nullptr, kRedrawNow);
}

void CColorBaseComboBox::PreSubclassWindow() {
  CComboBox::PreSubclassWindow();
  if (GetDlgCtrlID() > 0) CreateLabel();
}

int CColorBaseComboBox::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CComboBox::OnCreate(lpCreateStruct) == -1) return -1;
  CreateLabel();
  return 0;
}

void CColorBaseComboBox::OnSize(UINT nType, int cx, int cy) {
  CComboBox::OnSize(nType, cx, cy);
  // Skipped only when both sizes are zero or less.
  if (cx <= 0 && cy <= 0) return;
  GetClientRect(&m_rcClient);
  if (HasDropDownStyle() && m_pLabel && m_pLabel->GetSafeHwnd()) {
    m_pLabel->MoveWindow(LabelRect(), TRUE);
    m_pLabel->SetFont(GetFont());
    m_pLabel->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  Invalidate(FALSE);
}

void CColorBaseComboBox::OnPaint() {
  CPaintDC dc(this);
  const int e = IsWindowEnabled() ? 1 : 0;
  // Saves the DC so that whatever the drawing steps select or change is undone at the end.
  const int saved = dc.SaveDC();
  CRect rc;
  GetClientRect(&rc);
  dc.FillSolidRect(&rc, kComboBack[e]);
  // The order counts: the background is filled, the label brought up to date, then frame and
  // button are drawn over the fill.
  if (HasDropDownStyle()) UpdateLabel();
  DrawFrame(&dc);
  ENUM_STATUS_CTRL state = STATUS_CTRL_NORMAL;
  // Disabled comes before pressed and pressed before hover, so a box disabled under the mouse
  // still looks disabled.
  if (!e) state = STATUS_CTRL_DISABLE;
  else if (m_bPressed) state = STATUS_CTRL_PRESSED;
  else if (m_bHover) state = STATUS_CTRL_OVER;
  const CRect drop = DropRect(rc);
  if (!drop.IsRectEmpty()) DrawDropRect(&dc, drop, state, e, g_pFramePen[e], g_pArrowPen[e]);
  dc.RestoreDC(saved);
}

void CColorBaseComboBox::OnNcPaint() {}

BOOL CColorBaseComboBox::OnEraseBkgnd(CDC* pDC) {
  (void)pDC;
  // The background is filled in OnPaint, so nothing is drawn here.
  return FALSE;
}

void CColorBaseComboBox::OnLButtonDown(UINT nFlags, CPoint point) {
  m_bPressed = TRUE;
  // The pressed look is painted before the base class handles the click.
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  CComboBox::OnLButtonDown(nFlags, point);
}

void CColorBaseComboBox::OnLButtonUp(UINT nFlags, CPoint point) {
  m_bPressed = FALSE;
  Invalidate(FALSE);
  CComboBox::OnLButtonUp(nFlags, point);
}

void CColorBaseComboBox::OnMouseMove(UINT nFlags, CPoint point) {
  // Windows ends tracking once it has reported the leave, so it is asked for again after
  // OnMouseLeave has cleared the flag.
  if (!m_bTracking) {
    TRACKMOUSEEVENT tme{};
    tme.cbSize = sizeof(tme);
    tme.dwFlags = TME_LEAVE | TME_HOVER;
    tme.hwndTrack = m_hWnd;
    tme.dwHoverTime = 1;
    m_bTracking = ::TrackMouseEvent(&tme);
  }
  // Repaints only when the hover state changes, not at each mouse move.
  if (m_rcClient.PtInRect(point) && !m_bHover) {
    m_bHover = TRUE;
    InvalidateRect(&m_rcClient, FALSE);
  }
  CComboBox::OnMouseMove(nFlags, point);
}

LRESULT CColorBaseComboBox::OnMouseHover(WPARAM, LPARAM lParam) {
  // The casts to short keep the sign of coordinates left of or above the client area.
  const CPoint pt(short(LOWORD(lParam)), short(HIWORD(lParam)));
  if (m_rcClient.PtInRect(pt) && !m_bHover) {
    m_bHover = TRUE;
    InvalidateRect(&m_rcClient, FALSE);
  }
  return 0;
}

LRESULT CColorBaseComboBox::OnMouseLeave(WPARAM, LPARAM) {
  m_bTracking = FALSE;
  m_bHover = FALSE;
  Invalidate(FALSE);
  return 0;
}

// The label covers the text part: a click on it drops the list as a click on the box does.
void CColorBaseComboBox::OnLabelClicked() {
  if (IsWindowEnabled()) {
    SetFocus();
    // A click with the list open closes it again.
    ShowDropDown(!GetDroppedState());
  }
}

BOOL CColorBaseComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // A new selection stops painting until the timer fires 5 ms later, so the steps in between do
  // not show. OnTimer turns painting back on; without it the box would stay frozen.
  if (message == WM_COMMAND && HIWORD(wParam) == CBN_SELCHANGE) {
    SetRedraw(FALSE);
    SetFocus();
    SetTimer(SELCHANGE_TIMER, 5, nullptr);
  }
  return CComboBox::OnChildNotify(message, wParam, lParam, pResult);
}

void CColorBaseComboBox::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != SELCHANGE_TIMER) {
    CComboBox::OnTimer(nIDEvent);
    return;
  }
  // Stopped at once, so the timer fires a single time per selection.
  KillTimer(SELCHANGE_TIMER);
  SetRedraw(TRUE);
  // RDW_ALLCHILDREN takes the label along.
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void CColorBaseComboBox::OnEnable(BOOL bEnable) {
  CComboBox::OnEnable(bEnable);
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void CColorBaseComboBox::OnSetFocus(CWnd* pOldWnd) {
  CComboBox::OnSetFocus(pOldWnd);
  // After the base class, so that the repaint finds the new focus and UpdateLabel can choose the
  // highlight.
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void CColorBaseComboBox::OnKillFocus(CWnd* pNewWnd) {
  CComboBox::OnKillFocus(pNewWnd);
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void CColorBaseComboBox::OnDestroy() {
  KillTimer(SELCHANGE_TIMER);
  CComboBox::OnDestroy();
  if (m_pLabel) {
    // Child windows still exist when their parent gets WM_DESTROY, so the label's window is closed
    // before its object is deleted. The null pointer keeps the destructor from deleting it again.
    if (m_pLabel->GetSafeHwnd()) m_pLabel->DestroyWindow();
    delete m_pLabel;
    m_pLabel = nullptr;
  }
}
