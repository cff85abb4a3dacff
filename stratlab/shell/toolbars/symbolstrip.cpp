/*
 * Keeps a row of owner-drawn buttons, one per added canvas, and shows the run of them that fits
 * from m_nFirstShown on. The scroll methods change that index and Layout does the rest: it clamps
 * the index, places or hides the buttons and records the last one shown. Captions and tips are
 * fetched by messages to the canvas, while clicks are sent to the notify window. The strip owns
 * the button objects but not the canvases they point to.
 */
#include "stratlab/shell/toolbars/symbolstrip.h"

#include <algorithm>
#include <cmath>

#include "stratlab/canvas/canvas.h"
#include "stratlab/canvas/canvas_view.h"
#include "legacykit.h"
#include "platform/afxcmn.h"
#include "stratlab/shell/process_state.h"
#include "toolkitex/xtglobals.h"

IMPLEMENT_DYNCREATE(CJongMokNameButton, CXTButton)

namespace {

constexpr char kClassName[] = "SBJongMokListWnd";

BOOL RegisterStripClass() {
  WNDCLASS wc{};
  // The class may already be registered by another strip, and registering the same name twice
  // would fail.
  if (::GetClassInfo(AfxGetInstanceHandle(), kClassName, &wc)) return TRUE;
  wc.lpfnWndProc = AfxWndProc;
  wc.hInstance = AfxGetInstanceHandle();
  wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = kClassName;
  return AfxRegisterClass(&wc);
}

// c moved the share num / 255 of the way to 255, rounded to the nearest integer.
int Lighten(int c, int num) { return c + static_cast<int>(std::lround((255 - c) * num / 255.0)); }

}  // namespace

BEGIN_MESSAGE_MAP(CJongMokListWnd, CWnd)
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, &CJongMokListWnd::OnToolTipText)
END_MESSAGE_MAP()

CJongMokListWnd::CJongMokListWnd()
    : m_nFirstShown(-1), m_nLastShown(-1), m_pNotify(nullptr), m_nClickMsg(0), m_nTipMsg(0), m_nCaptionMsg(0) {}

CJongMokListWnd::~CJongMokListWnd() {
  // The buttons go while the strip's window still exists, so each is destroyed through its own
  // object before that object is deleted.
  RemoveAll();
  if (m_hWnd) DestroyWindow();
  ::UnregisterClass(kClassName, AfxGetInstanceHandle());
}

BOOL CJongMokListWnd::Create(CWnd* pParent) {
  if (!pParent || !pParent->GetSafeHwnd() || !RegisterStripClass()) return FALSE;
  if (!CWnd::Create(kClassName, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0), pParent, 0))
    return FALSE;
  EnableToolTips(TRUE);
  return TRUE;
}

// The click message goes to pNotify, but the caption and tip messages go to the canvas of the
// button concerned. A caption or tip message of 0 switches that query off.
void CJongMokListWnd::SetNotify(CWnd* pNotify, UINT nClickMsg, UINT nTipMsg, UINT nCaptionMsg) {
  m_pNotify = pNotify;
  m_nClickMsg = nClickMsg;
  m_nTipMsg = nTipMsg;
  m_nCaptionMsg = nCaptionMsg;
}

CJongMokNameButton* CJongMokListWnd::GetButton(int nIndex) const {
  if (nIndex < 0 || nIndex >= GetButtonCount()) return nullptr;
  return static_cast<CJongMokNameButton*>(m_Buttons[nIndex]);
}

COLORREF CJongMokListWnd::InactiveFace(COLORREF clrBack) {
  // Blue is lightened less than red and green. Grey 192 becomes 229, 229, 217: 63 * 150 / 255
  // rounds to 37, and 63 * 100 / 255 to 25.
  return RGB(Lighten(GetRValue(clrBack), 150), Lighten(GetGValue(clrBack), 150), Lighten(GetBValue(clrBack), 100));
}

void CJongMokListWnd::ColourButton(CJongMokNameButton* pButton) {
  const COLORREF clrBack = stratlab::process::ChartMainBackColor();
  CCanvas* pCanvas = pButton->GetCanvas();
  CCanvasViewWnd* pView = pCanvas ? pCanvas->GetViewWnd() : nullptr;
  // A button without a canvas or a view counts as inactive.
  const BOOL bActive = pView && pView->GetActiveState();
  pButton->SetColorFace(bActive ? clrBack : InactiveFace(clrBack));
  if (pButton->GetSafeHwnd()) pButton->Invalidate();
}

CString CJongMokListWnd::CaptionOf(CCanvas* pCanvas) const {
  // Zeroed first, so a canvas that does not answer gives an empty caption; the last byte is
  // cleared again afterwards, so a full buffer still ends.
  char caption[kCaptionBytes] = {};
  if (pCanvas && pCanvas->GetSafeHwnd() && m_nCaptionMsg)
    pCanvas->SendMessage(m_nCaptionMsg, reinterpret_cast<WPARAM>(caption), kCaptionBytes);
  caption[kCaptionBytes - 1] = '\0';
  return legacykit::GetShortString(caption, kMaxCaptionChars, 0);
}

void CJongMokListWnd::RefreshCaptions() {
  for (int i = 0; i < GetButtonCount(); ++i) {
    CJongMokNameButton* pButton = GetButton(i);
    const CString caption = CaptionOf(pButton->GetCanvas());
    CString now;
    pButton->GetWindowText(now);
    // Written only when it differs, so unchanged buttons do not repaint.
    if (now != caption) pButton->SetWindowText(caption);
  }
}

// The button starts with an empty rectangle, so it becomes visible only at the next Layout, which
// the caller has to run.
int CJongMokListWnd::AddButton(CCanvas* pCanvas) {
  if (!m_hWnd) return 0;
  const CString strCaption = CaptionOf(pCanvas);

  const int n = GetButtonCount();
  // One more than the last button's id, not the count plus one: after 1, 2, 3 lose 2, the next
  // gets 4. Ids stay unique, which OnCommand needs to find the button.
  const UINT nID = n > 0 ? static_cast<UINT>(GetButton(n - 1)->GetDlgCtrlID()) + 1 : 1;
  auto* pButton = new CJongMokNameButton;
  if (!pButton->Create(strCaption, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_PUSHBUTTON | BS_OWNERDRAW,
                       CRect(0, 0, 0, 0), this, nID)) {
    if (pButton->GetSafeHwnd()) pButton->DestroyWindow();
    delete pButton;
    return 0;
  }
  pButton->SetCanvas(pCanvas);
  pButton->SetFont(&XT_AUX_DATA::GetData().font, FALSE);
  pButton->SetXButtonStyle(BS_XT_FLAT, FALSE);
  ColourButton(pButton);
  m_Buttons.Add(pButton);
  return 1;
}

int CJongMokListWnd::RemoveButton(CCanvas* pCanvas, BOOL bRelayout) {
  for (int i = GetButtonCount() - 1; i >= 0; --i) {
    CJongMokNameButton* pButton = GetButton(i);
    if (pButton->GetCanvas() != pCanvas) continue;
    pButton->DestroyWindow();
    delete pButton;
    m_Buttons.RemoveAt(i);
    // Without a relayout the gap stays until Layout runs next, which lets a caller remove several
    // buttons and lay out once.
    if (bRelayout) Layout();
    return 1;
  }
  return 0;
}

int CJongMokListWnd::FindButton(const CCanvas* pCanvas) const {
  for (int i = 0; i < GetButtonCount(); ++i)
    if (GetButton(i)->GetCanvas() == pCanvas) return i;
  return -1;
}

void CJongMokListWnd::RemoveAll() {
  for (int i = 0; i < GetButtonCount(); ++i) {
    CJongMokNameButton* pButton = GetButton(i);
    if (pButton->GetSafeHwnd()) pButton->DestroyWindow();
    delete pButton;
  }
  m_Buttons.RemoveAll();
  m_nFirstShown = 0;
  m_nLastShown = 0;
}

void CJongMokListWnd::SetFirstShown(int nIndex) {
  // An index out of range changes nothing. A valid one takes effect at the next Layout.
  if (nIndex < 0 || nIndex >= GetButtonCount()) return;
  m_nFirstShown = nIndex;
}

int CJongMokListWnd::GetRequiredWidth() const {
  const int n = GetButtonCount();
  return n > 0 ? kButtonWidth * n + 1 : 0;
}

void CJongMokListWnd::VisibleSlots(int& nSlots, int& nRest) const {
  CRect client(0, 0, 0, 0);
  if (m_hWnd) GetClientRect(&client);
  nSlots = client.Width() / kSlotWidth;
  nRest = client.Width() % kSlotWidth;
}

void CJongMokListWnd::ShowFirst() {
  m_nFirstShown = 0;
  Layout();
}

void CJongMokListWnd::ShowPrevious() {
  // May reach -1; Layout brings it back to 0.
  m_nFirstShown = m_nFirstShown - 1;
  Layout();
}

void CJongMokListWnd::ShowNext() {
  // Never past the last button.
  m_nFirstShown = std::min(std::max(m_nFirstShown, 0) + 1, std::max(GetButtonCount() - 1, 0));
  Layout();
}

void CJongMokListWnd::ShowLast() {
  // Keeps the number of buttons now shown: with 2 to 5 shown of 10, four are visible and the first
  // becomes 6. Without a usable range it counts as one, so the last button alone is aimed at.
  const int nVisible = m_nLastShown >= m_nFirstShown && m_nFirstShown >= 0 ? m_nLastShown - m_nFirstShown + 1 : 0;
  m_nFirstShown = std::max(GetButtonCount() - std::max(nVisible, 1), 0);
  Layout();
}

BOOL CJongMokListWnd::CanScrollBack() const { return GetButtonCount() > 0 && m_nFirstShown > 0; }

BOOL CJongMokListWnd::CanScrollForward() const {
  const int n = GetButtonCount();
  if (n == 0) return FALSE;
  int nSlots = 0, nRest = 0;
  VisibleSlots(nSlots, nRest);
  const int nFirst = std::max(m_nFirstShown, 0);
  // True while a button lies beyond the slots. With 10 buttons and 4 slots, first 5 gives 9 >= 9
  // and can scroll, first 6 gives 9 >= 10 and cannot. A remainder wide enough for a button counts
  // as one more slot. The last test stops scrolling once the last button is first, however narrow
  // the strip.
  return n - 1 >= nSlots + (nRest >= kButtonWidth ? 1 : 0) + nFirst && nFirst != n - 1;
}

void CJongMokListWnd::RecolourButtons() {
  for (int i = 0; i < GetButtonCount(); ++i) ColourButton(GetButton(i));
}

void CJongMokListWnd::Layout() {
  if (!m_hWnd) return;
  if (m_nFirstShown < 0) m_nFirstShown = 0;
  CRect client;
  GetClientRect(&client);
  const int n = GetButtonCount();
  for (int i = 0; i < std::min(m_nFirstShown, n); ++i) GetButton(i)->ShowWindow(SW_HIDE);
  int x = 0;
  int i = m_nFirstShown;
  // A button is placed as long as its left edge is inside, so the last one may be cut off at the
  // right and still counts as shown. With no width the loop does not run and m_nLastShown keeps
  // its old value.
  for (; i < n && x < client.Width(); ++i, x += kSlotWidth) {
    CJongMokNameButton* pButton = GetButton(i);
    pButton->SetWindowPos(nullptr, x, 0, kButtonWidth, client.Height(), SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    m_nLastShown = i;
  }
  for (; i < n; ++i) GetButton(i)->ShowWindow(SW_HIDE);
}

void CJongMokListWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  const int n = GetButtonCount();
  // A strip of no size would spoil the indices, so they are kept until it has an area again.
  if (cx <= 0 || cy <= 0 || n == 0) return;
  const int nSlots = cx / kSlotWidth;
  // When the rest of the buttons fits, the first index moves back to fill the new room: with 6 to
  // 9 shown of 10 and space for 6, it becomes 9 - 6 + 1 = 4.
  if (std::max(m_nFirstShown, 0) + nSlots >= n) m_nFirstShown = std::max(m_nLastShown - nSlots + 1, 0);
  Layout();
}

BOOL CJongMokListWnd::OnEraseBkgnd(CDC* pDC) {
  CRect clip;
  pDC->GetClipBox(&clip);
  pDC->FillSolidRect(&clip, stratlab::process::ChartMainBackColor());
  return TRUE;
}

BOOL CJongMokListWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT nID = LOWORD(wParam);
  for (int i = 0; i < GetButtonCount(); ++i) {
    CJongMokNameButton* pButton = GetButton(i);
    if (static_cast<UINT>(pButton->GetDlgCtrlID()) != nID) continue;
    // A nonzero answer means the click was accepted; the active view may then have changed, so all
    // faces are coloured again.
    if (m_pNotify && m_pNotify->GetSafeHwnd() &&
        m_pNotify->SendMessage(m_nClickMsg, 0, reinterpret_cast<LPARAM>(pButton->GetCanvas()))) {
      RecolourButtons();
      Layout();
    }
    break;
  }
  return CWnd::OnCommand(wParam, lParam);
}

BOOL CJongMokListWnd::OnToolTipText(UINT, NMHDR* pNMHDR, LRESULT* pResult) {
  auto* pTTT = reinterpret_cast<NMTTDISPINFOA*>(pNMHDR);
  // The tool tip names its tool either by window handle or by control id, depending on the flag;
  // both are brought to a handle here.
  HWND hButton = (pTTT->uFlags & TTF_IDISHWND) ? reinterpret_cast<HWND>(pNMHDR->idFrom) : nullptr;
  if (!hButton && pNMHDR->idFrom) hButton = ::GetDlgItem(m_hWnd, static_cast<int>(pNMHDR->idFrom));
  for (int i = 0; i < GetButtonCount(); ++i) {
    CJongMokNameButton* pButton = GetButton(i);
    if (pButton->GetSafeHwnd() != hButton) continue;
    CCanvas* pCanvas = pButton->GetCanvas();
    if (!pCanvas || !pCanvas->GetSafeHwnd() || !m_nTipMsg) return FALSE;
    char text[kTipBytes] = {};
    // A zero answer from the canvas means it has no tip, and FALSE leaves the notification
    // unhandled.
    if (!pCanvas->SendMessage(m_nTipMsg, reinterpret_cast<WPARAM>(text), kTipBytes)) return FALSE;
    text[kTipBytes - 1] = '\0';
    if (!text[0]) return FALSE;
    // The tip control reads the text through the pointer after this method has returned, so it
    // must live in a member and not in the local buffer.
    m_strTip = text;
    pTTT->lpszText = const_cast<LPSTR>(static_cast<LPCSTR>(m_strTip));
    if (pResult) *pResult = 0;
    return TRUE;
  }
  return FALSE;
}
