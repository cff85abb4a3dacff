/*
 * Places a strip of canvas buttons between two pairs of scroll buttons and keeps their enabled
 * state in step with the strip. CreateBar makes the parts in the order bar, icons, buttons, strip,
 * and the later methods test for whatever may be absent. Scroll commands and MakeCanvasVisible
 * move the strip's first shown index, then UpdateButtonStates asks the strip what can still be
 * scrolled. The icons live in one process-wide record with a user count, which each bar raises and
 * lowers at most once.
 */
#include "stratlab/shell/toolbars/statusbar.h"

#include <algorithm>

#include "stratlab/canvas/canvas.h"
#include "stratlab/shell/process_state.h"

IMPLEMENT_DYNAMIC(CSystemChartStatusBar, CXTStatusBar)

namespace {

constexpr UINT kScrollBitmap = 9136;
constexpr int kIconWidth = 14;
constexpr int kIconHeight = 11;
constexpr COLORREF kIconMask = RGB(0, 255, 0);
constexpr int kButtonWidth = 18;
// The order is shared by the bitmap's icons, m_Buttons, LayoutStrip and UpdateButtonStates: 0 and
// 1 scroll back, 2 and 3 forward.
constexpr UINT kButtonIds[4] = {ID_STRIP_FIRST, ID_STRIP_PREVIOUS, ID_STRIP_NEXT, ID_STRIP_LAST};

struct SharedIcons {
  HICON icons[4] = {};
  // Counts bars, not buttons.
  int users = 0;
};

SharedIcons& Icons() {
  static SharedIcons shared;
  return shared;
}

// Cuts the four icons from the scroll bitmap; missing ones stay null.
void MakeIcons(SharedIcons& shared) {
  HINSTANCE hInst = AfxFindResourceHandle(MAKEINTRESOURCE(kScrollBitmap), RT_BITMAP);
  HBITMAP hBitmap = ::LoadBitmap(hInst, MAKEINTRESOURCE(kScrollBitmap));
  if (!hBitmap) return;
  CImageList images;
  if (images.Create(kIconWidth, kIconHeight, ILC_COLOR24 | ILC_MASK, 4, 0)) {
    // Add copies the pixels into the list, so the bitmap can be deleted afterwards. Pixels of the
    // mask colour become transparent. A strip 56 pixels wide yields four icons of 14.
    images.Add(CBitmap::FromHandle(hBitmap), kIconMask);
    for (int i = 0; i < 4 && i < images.GetImageCount(); ++i) shared.icons[i] = images.ExtractIcon(i);
  }
  ::DeleteObject(hBitmap);
}

void FreeIcons(SharedIcons& shared) {
  for (HICON& h : shared.icons) {
    if (h) ::DestroyIcon(h);
    // Cleared so that a bar created after the last one went can make the icons again.
    h = nullptr;
  }
}

}  // namespace

BEGIN_MESSAGE_MAP(CSystemChartStatusBar, CXTStatusBar)
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
END_MESSAGE_MAP()

CSystemChartStatusBar::CSystemChartStatusBar()
    : m_pStrip(nullptr), m_bCreated(0), m_bUsesIcons(FALSE), m_bCompact(FALSE) {}

CSystemChartStatusBar::~CSystemChartStatusBar() {
  // The buttons and the strip go before the user count drops, so no button still shows an icon
  // when the last bar frees the set.
  for (CXTExtendBtnEx& button : m_Buttons) {
    button.CleanUp();
    if (button.GetSafeHwnd()) button.DestroyWindow();
  }
  if (m_pStrip) {
    if (m_pStrip->GetSafeHwnd()) m_pStrip->DestroyWindow();
    delete m_pStrip;
  }
  // A bar that never took a share must not lower the count, hence the flag.
  if (m_bUsesIcons && --Icons().users == 0) FreeIcons(Icons());
}

HICON CSystemChartStatusBar::SharedIcon(int nIndex) {
  return nIndex >= 0 && nIndex < 4 ? Icons().icons[nIndex] : nullptr;
}

int CSystemChartStatusBar::SharedIconUsers() { return Icons().users; }

BOOL CSystemChartStatusBar::CreateBar(CWnd* pParent, CWnd* pNotify) {
  // FALSE is returned only when the bar itself fails. A missing button or strip still returns
  // TRUE, with m_bCreated left at 0.
  if (!Create(pParent, kStyle, ID_CHART_STATUS_BAR)) return FALSE;
  SharedIcons& shared = Icons();
  if (!m_bUsesIcons) {
    // The increment yields the old value, so just the bar that finds 0 users makes the icons.
    if (shared.users++ == 0) MakeIcons(shared);
    m_bUsesIcons = TRUE;
  }
  const UINT indicator = ID_STRIP_PANE;
  SetIndicators(&indicator, 1);
  SetPaneInfo(0, ID_STRIP_PANE, SBPS_STRETCH | SBPS_NOBORDERS, 4);

  const COLORREF clrBack = stratlab::process::ChartMainBackColor();
  for (int i = 0; i < 4; ++i) {
    CXTExtendBtnEx& button = m_Buttons[i];
    if (!button.Create("", kButtonStyle | BS_OWNERDRAW, CRect(0, 0, 0, 0), this, kButtonIds[i])) return TRUE;
    button.SetSharedIcon(CSize(kIconWidth, kIconHeight), shared.icons[i]);
    button.SetXButtonStyle(BS_XT_XPFLAT, FALSE);
    button.SetColorFace(clrBack);
  }
  auto* pStrip = new CJongMokListWnd;
  pStrip->SetNotify(pNotify, kClickMsg, kTipMsg, kCaptionMsg);
  if (!pStrip->Create(this)) {
    delete pStrip;
    return TRUE;
  }
  // Stored only after its window was created, so a failed strip leaves the member null.
  m_pStrip = pStrip;
  EnableToolTips(TRUE);
  m_bCreated = 1;
  LayoutStrip(m_bCompact);
  UpdateButtonStates();
  return TRUE;
}

void CSystemChartStatusBar::ShowScrollButtons(BOOL bShow) {
  for (CXTExtendBtnEx& button : m_Buttons)
    if (button.GetSafeHwnd()) button.ShowWindow(bShow ? SW_SHOWNA : SW_HIDE);
  // Must follow the show or hide, because LayoutStrip reads the first button's visible style to
  // decide whether to reserve room.
  LayoutStrip(m_bCompact);
}

int CSystemChartStatusBar::GetScrollButtonsWidth() const {
  int width = 0;
  for (const CXTExtendBtnEx& button : m_Buttons) {
    // Hidden buttons count as well, since hiding does not change their size; a button without a
    // window adds nothing.
    if (!button.GetSafeHwnd()) continue;
    CRect rc;
    button.GetClientRect(&rc);
    width += rc.Width();
  }
  return width;
}

void CSystemChartStatusBar::ApplyBackColor() {
  const COLORREF clrBack = stratlab::process::ChartMainBackColor();
  for (CXTExtendBtnEx& button : m_Buttons) {
    button.SetColorFace(clrBack);
    if (button.GetSafeHwnd()) button.Invalidate();
  }
  if (m_pStrip && m_pStrip->GetSafeHwnd()) {
    m_pStrip->RecolourButtons();
    m_pStrip->Invalidate();
  }
}

void CSystemChartStatusBar::MakeCanvasVisible(CCanvas* pCanvas) {
  if (!m_pStrip || !m_pStrip->GetSafeHwnd()) return;
  CRect rc;
  m_pStrip->GetClientRect(&rc);
  // When the whole strip fits, there is nothing to scroll.
  if (rc.Width() >= m_pStrip->GetRequiredWidth()) return;
  const int nIndex = m_pStrip->FindButton(pCanvas);
  if (nIndex < 0) return;
  // Brings the last shown index up to date for the present width before it is compared below.
  m_pStrip->Layout();
  const int nFirst = std::max(m_pStrip->GetFirstShown(), 0);
  const int nLast = m_pStrip->GetLastShown();
  if (nIndex < nFirst) {
    m_pStrip->SetFirstShown(nIndex);
  } else if (nIndex > nLast) {
    // Keeps the number of shown buttons and puts the wanted one last: with 2 to 5 shown and button
    // 8 wanted, the first becomes 8 - 3 = 5.
    m_pStrip->SetFirstShown(std::max(nIndex - (nLast - nFirst), 0));
  } else {
    return;
  }
  m_pStrip->Layout();
  UpdateButtonStates();
}

void CSystemChartStatusBar::LayoutStrip(BOOL bCompact) {
  m_bCompact = bCompact;
  if (!m_hWnd) return;
  CRect client;
  GetClientRect(&client);
  // First and previous at the left, next and last at the right, the strip between them.
  int left = client.left;
  int right = client.right;
  // The first button stands for all four; ShowScrollButtons switches them together.
  const BOOL bShown = m_Buttons[0].GetSafeHwnd() && (m_Buttons[0].GetStyle() & WS_VISIBLE);
  if (bShown) {
    for (int i = 0; i < 2; ++i) {
      m_Buttons[i].MoveWindow(left, client.top, kButtonWidth, client.Height());
      left += kButtonWidth;
    }
    // Runs from the right edge inwards, so the last button touches the edge. In a bar 400 wide,
    // next lands at 364, last at 382, and the strip gets 36 to 364.
    for (int i = 3; i >= 2; --i) {
      right -= kButtonWidth;
      m_Buttons[i].MoveWindow(right, client.top, kButtonWidth, client.Height());
    }
  }
  if (bCompact) left += 10;
  // One pixel stays free above the strip. The sizes are held at 0 or more for a bar too narrow or
  // too low for its buttons.
  if (m_pStrip && m_pStrip->GetSafeHwnd())
    m_pStrip->MoveWindow(left, client.top + 1, std::max(right - left, 0), std::max(client.Height() - 1, 0));
}

void CSystemChartStatusBar::UpdateButtonStates() {
  const BOOL bBack = m_pStrip && m_pStrip->GetSafeHwnd() && m_pStrip->CanScrollBack();
  const BOOL bForward = m_pStrip && m_pStrip->GetSafeHwnd() && m_pStrip->CanScrollForward();
  const BOOL states[4] = {bBack, bBack, bForward, bForward};
  // EnableWindow is called only on a real change, which spares needless repaints as this runs on
  // every idle update. Comparing with FALSE first makes any two nonzero values count as equal.
  for (int i = 0; i < 4; ++i)
    if (m_Buttons[i].GetSafeHwnd() && (m_Buttons[i].IsWindowEnabled() != FALSE) != (states[i] != FALSE))
      m_Buttons[i].EnableWindow(states[i]);
}

void CSystemChartStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
  if (!m_pStrip) {
    UpdateButtonStates();
    return;
  }
  // With at most one canvas button neither the base class's pane update nor the button states are
  // run.
  if (m_pStrip->GetButtonCount() <= 1) return;
  CXTStatusBar::OnUpdateCmdUI(pTarget, bDisableIfNoHndler);
  UpdateButtonStates();
}

BOOL CSystemChartStatusBar::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT nID = LOWORD(wParam);
  if (m_pStrip && m_pStrip->GetSafeHwnd()) {
    switch (nID) {
      case ID_STRIP_FIRST: m_pStrip->ShowFirst(); break;
      case ID_STRIP_PREVIOUS: m_pStrip->ShowPrevious(); break;
      case ID_STRIP_NEXT: m_pStrip->ShowNext(); break;
      case ID_STRIP_LAST: m_pStrip->ShowLast(); break;
      default: return CXTStatusBar::OnCommand(wParam, lParam);
    }
    // Scrolling may have reached an end, so the states are refreshed at once.
    UpdateButtonStates();
    return TRUE;
  }
  return CXTStatusBar::OnCommand(wParam, lParam);
}

// Reports the background as erased without painting it, which avoids a flash before the bar is
// drawn.
BOOL CSystemChartStatusBar::OnEraseBkgnd(CDC*) { return TRUE; }

void CSystemChartStatusBar::OnSize(UINT nType, int cx, int cy) {
  // The base class sizes its panes first; then the strip takes the new width, and only after that
  // can the scroll limits be judged.
  CXTStatusBar::OnSize(nType, cx, cy);
  LayoutStrip(m_bCompact);
  UpdateButtonStates();
}
