// Colour check button, colour check box and colour static.
#include "legacykit.h"
#include "widgetlegacy/colors.h"

namespace widgetlegacy {

namespace {

// The button becomes owner-drawn (the low five style bits are its type).
void MakeOwnerDrawn(CWnd* pWnd) {
  DWORD style = pWnd->GetStyle();
  // A button that is owner-drawn already needs no style write or frame update.
  if ((style & 0x1F) == BS_OWNERDRAW) return;
  ::SetWindowLong(pWnd->GetSafeHwnd(), GWL_STYLE, static_cast<LONG>((style & ~0x1Fu) | BS_OWNERDRAW));
  // SWP_FRAMECHANGED makes Windows take up the style written directly above; the other flags make
  // it ignore the zero position and size.
  pWnd->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

}  // namespace

// ---- CColorMarkButton -------------------------------------------------------------------------

CColorMarkButton::CColorMarkButton(COLORREF clrBack)
    : m_nCheck(0), m_clrText(0), m_clrSpare(0), m_clrBack(clrBack), m_rcMark(1, 2, 14, 15) {}

CColorMarkButton::~CColorMarkButton() = default;

void CColorMarkButton::PreSubclassWindow() {
  // DrawItem is called only for an owner-drawn button, so the type is switched as soon as the
  // window is attached.
  MakeOwnerDrawn(this);
  CButton::PreSubclassWindow();
}

// Sends to the parent and waits; wParam is the CWnd pointer of the button, not a handle or an id.
// The handler must leave the button alive, because the click handlers go on to the base class
// afterwards.
void CColorMarkButton::NotifyParent(UINT nMsg, LPARAM lParam) {
  if (CWnd* parent = GetParent()) parent->SendMessage(nMsg, reinterpret_cast<WPARAM>(this), lParam);
}

// Paints the background, the caption and last the mark for both button classes; they differ only
// in the font and the DrawFrameControl state they pass.
void CColorMarkButton::DrawFace(LPDRAWITEMSTRUCT lpDIS, HFONT hFont, UINT nMarkState) {
  CDC* pDC = CDC::FromHandle(lpDIS->hDC);
  CRect rc(lpDIS->rcItem);
  CPen pen(PS_SOLID, 1, m_clrBack);
  CBrush brush(m_clrBack);
  CPen* oldPen = pDC->SelectObject(&pen);
  CBrush* oldBrush = pDC->SelectObject(&brush);
  // Without a font the one already in the device context is used, and oldFont stays null so that
  // nothing is restored below.
  HGDIOBJ oldFont = hFont ? ::SelectObject(pDC->GetSafeHdc(), hFont) : nullptr;
  int oldMode = pDC->SetBkMode(TRANSPARENT);
  COLORREF oldBk = pDC->SetBkColor(m_clrBack);
  COLORREF oldText = pDC->SetTextColor(m_clrText);
  // Pen and brush have the same colour, so this fills the item without a visible border.
  pDC->Rectangle(&rc);
  CString text;
  GetWindowText(text);
  // The caption starts at 17, three pixels right of the mark, which ends at 14. If m_rcMark moves,
  // this has to move with it.
  CRect rcText(17, 2, rc.Width(), 13);
  pDC->DrawText(text, &rcText, DT_SINGLELINE | DT_VCENTER);
  pDC->SetTextColor(oldText);
  pDC->SetBkColor(oldBk);
  pDC->SetBkMode(oldMode);
  if (oldFont) ::SelectObject(pDC->GetSafeHdc(), oldFont);
  // The old objects go back before pen and brush are destroyed at the end of the method, since a
  // GDI object must not be deleted while selected.
  pDC->SelectObject(oldBrush);
  pDC->SelectObject(oldPen);
  // The same rectangle serves as the hit area in the mouse handlers, so what is drawn and what can
  // be clicked stay in step.
  CRect mark(m_rcMark);
  pDC->DrawFrameControl(&mark, DFC_BUTTON, nMarkState);
}

// ---- CColorButton -----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CColorButton, CButton)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

CColorButton::CColorButton()
    : CColorMarkButton(legacykit::TIV_AFX_DATA::GetData().clrCheckBack),
      m_pFont(nullptr),
      m_nClickMode(0),
      m_nButtonMode(0) {}

CColorButton::~CColorButton() = default;

// Sets the state and repaints at once, without telling the parent. Any non-zero value is drawn as
// checked.
void CColorButton::SetCheck(int nCheck) {
  m_nCheck = nCheck;
  if (::IsWindow(m_hWnd)) {
    Invalidate();
    UpdateWindow();
  }
}

void CColorButton::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  UINT state = (m_nButtonMode == 1 ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK) | (m_nCheck ? DFCS_CHECKED : 0);
  DrawFace(lpDIS, m_pFont ? static_cast<HFONT>(m_pFont->GetSafeHandle()) : nullptr, state);
}

void CColorButton::OnLButtonDown(UINT nFlags, CPoint point) {
  // In click mode 1 only the mark reacts. A click elsewhere does not even reach the base class, so
  // the button is not pressed.
  if (m_nClickMode == 1 && !m_rcMark.PtInRect(point)) return;
  // In button mode 1 a click can only set the mark, never clear it, and other buttons are not
  // touched; clearing this one takes SetCheck(0).
  m_nCheck = m_nButtonMode == 1 ? 1 : !m_nCheck;
  NotifyParent(WM_COLOR_COLORBUTTON_CLICKED, m_nCheck);
  CButton::OnLButtonDown(nFlags, point);
}

// Reports a double-click without changing m_nCheck. Here lParam is the control id, while for a
// single click it is the new state. In click mode 1 a double-click on the mark is dropped.
void CColorButton::OnLButtonDblClk(UINT nFlags, CPoint point) {
  if (m_nClickMode == 1 && m_rcMark.PtInRect(point)) return;
  NotifyParent(WM_COLOR_COLORBUTTON_DBLCLICKED, GetDlgCtrlID());
  CButton::OnLButtonDblClk(nFlags, point);
}

// ---- CColorCheckBox ----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CColorCheckBox, CButton)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

CColorCheckBox::CColorCheckBox() : CColorMarkButton(RGB(255, 255, 255)), m_hFont(nullptr) {}

CColorCheckBox::~CColorCheckBox() = default;

void CColorCheckBox::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  DrawFace(lpDIS, m_hFont, DFCS_BUTTONCHECK | (m_nCheck ? DFCS_CHECKED : 0));
}

void CColorCheckBox::OnLButtonDown(UINT nFlags, CPoint point) {
  // Only the mark reacts, whereas CColorButton does this in click mode 1 alone.
  if (!m_rcMark.PtInRect(point)) return;
  m_nCheck = !m_nCheck;
  NotifyParent(WM_COLOR_CHECKBOX_CLICKED, m_nCheck);
  CButton::OnLButtonDown(nFlags, point);
}

void CColorCheckBox::OnLButtonDblClk(UINT nFlags, CPoint point) {
  // The reverse of the single click: only double-clicks outside the mark are reported.
  if (m_rcMark.PtInRect(point)) return;
  NotifyParent(WM_COLOR_CHECKBOX_DBLCLICKED, GetDlgCtrlID());
  CButton::OnLButtonDblClk(nFlags, point);
}

// ---- CColorStatic ------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CColorStatic, CStatic)
  ON_WM_CTLCOLOR_REFLECT()
  ON_WM_TIMER()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CColorStatic::CColorStatic()
    : m_nTimer(0),
      m_clrText(::GetSysColor(COLOR_BTNTEXT)),
      m_bTextBlink(0),
      m_nTextPhase(0),
      m_clrBack(::GetSysColor(COLOR_BTNFACE)),
      m_bBkBlink(0),
      m_nBkPhase(0),
      m_pNotifyWnd(nullptr),
      m_nNotifyMsg(WM_USER),
      m_nElapse(0) {
  // Both blink colours start equal to the steady ones, so blinking shows no change until they are
  // set.
  m_clrBlinkText[0] = m_clrBlinkText[1] = m_clrText;
  m_clrBlinkBack[0] = m_clrBlinkBack[1] = m_clrBack;
  m_brBack.CreateSolidBrush(m_clrBack);
  m_brBlink[0].CreateSolidBrush(m_clrBlinkBack[0]);
  m_brBlink[1].CreateSolidBrush(m_clrBlinkBack[1]);
}

CColorStatic::~CColorStatic() = default;

void CColorStatic::SetTextColor(COLORREF clr) {
  // A value of -1 stands for the system colour, which is looked up once here and then kept.
  m_clrText = clr == static_cast<COLORREF>(-1) ? ::GetSysColor(COLOR_BTNTEXT) : clr;
  if (::IsWindow(m_hWnd)) Invalidate();
}

void CColorStatic::SetBkColor(COLORREF clr) {
  m_clrBack = clr == static_cast<COLORREF>(-1) ? ::GetSysColor(COLOR_BTNFACE) : clr;
  // The old brush must go first, because CreateSolidBrush needs an object with no handle attached.
  m_brBack.DeleteObject();
  m_brBack.CreateSolidBrush(m_clrBack);
  if (::IsWindow(m_hWnd)) Invalidate();
}

// Does not repaint; the new colours appear with the next paint, at the latest with the next tick
// if the text is blinking.
void CColorStatic::SetBlinkTextColors(COLORREF clr1, COLORREF clr2) {
  m_clrBlinkText[0] = clr1;
  m_clrBlinkText[1] = clr2;
}

void CColorStatic::SetBlinkBkColors(COLORREF clr1, COLORREF clr2) {
  m_clrBlinkBack[0] = clr1;
  m_clrBlinkBack[1] = clr2;
  for (int i = 0; i < 2; ++i) {
    m_brBlink[i].DeleteObject();
    m_brBlink[i].CreateSolidBrush(m_clrBlinkBack[i]);
  }
  if (::IsWindow(m_hWnd)) Invalidate();
}

// Speeds 0, 1 and 2 mean 2000, 1000 and 500 ms; any larger value is taken as milliseconds, so 250
// ticks every 250 ms. No timer is set before the window exists, so blinking has to be started
// after creation.
void CColorStatic::StartBlinkTimer(int bStart, UINT nSpeed) {
  if (bStart != 1) return;
  m_nElapse = nSpeed == 0 ? 2000 : nSpeed == 1 ? 1000 : nSpeed == 2 ? 500 : nSpeed;
  if (::IsWindow(m_hWnd)) m_nTimer = static_cast<UINT>(SetTimer(1, m_nElapse, nullptr));
}

void CColorStatic::StartTextBlink(int bStart, UINT nSpeed) {
  // Text and background share one timer, so the speed given last holds for both: starting text at
  // speed 0 and then the background at speed 2 blinks both every 500 ms.
  if (m_nTimer && ::IsWindow(m_hWnd)) KillTimer(m_nTimer);
  m_nTimer = 0;
  m_bTextBlink = bStart;
  m_nTextPhase = 0;
  StartBlinkTimer(bStart, nSpeed);
}

void CColorStatic::StartBkBlink(int bStart, UINT nSpeed) {
  if (m_nTimer && ::IsWindow(m_hWnd)) KillTimer(m_nTimer);
  m_nTimer = 0;
  m_bBkBlink = bStart;
  m_nBkPhase = 0;
  StartBlinkTimer(bStart, nSpeed);
}

// The pointer is only stored, so the window must outlive its use here; null turns the notices off.
void CColorStatic::EnableNotify(CWnd* pWnd, UINT nMessage) {
  m_pNotifyWnd = pWnd;
  m_nNotifyMsg = nMessage;
}

// Answers the reflected colour request. The text background colour and the returned brush must
// match, or the text would sit on patches of another colour. The brushes stay owned by this
// object.
HBRUSH CColorStatic::CtlColor(CDC* pDC, UINT) {
  pDC->SetTextColor(m_bTextBlink ? m_clrBlinkText[m_nTextPhase] : m_clrText);
  if (m_bBkBlink) {
    pDC->SetBkColor(m_clrBlinkBack[m_nBkPhase]);
    return static_cast<HBRUSH>(m_brBlink[m_nBkPhase].GetSafeHandle());
  }
  pDC->SetBkColor(m_clrBack);
  return static_cast<HBRUSH>(m_brBack.GetSafeHandle());
}

void CColorStatic::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != 1) {
    CStatic::OnTimer(nIDEvent);
    return;
  }
  if (m_bTextBlink) m_nTextPhase = !m_nTextPhase;
  if (m_bBkBlink) m_nBkPhase = !m_nBkPhase;
  if (!m_bTextBlink && !m_bBkBlink) return;
  Invalidate();
  // Posts when a phase is 1. With one part blinking that is every second tick, so every 2000 ms at
  // speed 1; with both blinking out of step it is every tick.
  if (m_pNotifyWnd && (m_nTextPhase == 1 || m_nBkPhase == 1))
    m_pNotifyWnd->PostMessage(m_nNotifyMsg, static_cast<WPARAM>(GetDlgCtrlID()), 0);
}

void CColorStatic::OnDestroy() {
  // The timer is stopped while the window still exists, before the base handler runs.
  if (m_nTimer) KillTimer(m_nTimer);
  m_nTimer = 0;
  m_brBack.DeleteObject();
  m_brBlink[0].DeleteObject();
  m_brBlink[1].DeleteObject();
  CStatic::OnDestroy();
}

}  // namespace widgetlegacy
