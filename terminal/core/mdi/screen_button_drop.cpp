// The drag context of main-toolbar screen buttons: the drag rectangle on the desktop, the
// drop zone under the pointer and the screen created at the drop.
#include <cstdlib>
#include <cstring>

#include "core/mdi/mdi_client.h"
#include "core/protocol/window_messages.h"
#include "symboltable.h"

namespace {

// Tracks a toolbar button dragged over the docking layout and turns the drop into a new docked or
// floating screen. GetDockStation and InitLoop must run first, to supply the station to test
// against and the desktop context for the drag rectangle. OnTrackMove stores the hit test, drop
// side and rectangle in members, and DockNewScreen or DockMenuScreen builds the screen from them,
// so the last tracked position decides the result. EndLoop, also run by the destructor, erases the
// rectangle and releases the desktop.
constexpr int kEdgeZone = 10;
constexpr int kDragFrame = 3;
constexpr BYTE kMenuExtArgument = 0x10;

// A blank-padded decimal field of a menu record.
int DecimalField(const char* pField, int nLength) {
  // At most 15 characters are copied, which leaves a terminator for atoi. Leading blanks are
  // skipped and trailing ones end the number: " 12 " gives 12, an all-blank field 0.
  char text[16] = {};
  memcpy(text, pField, (size_t)(nLength < 15 ? nLength : 15));
  return atoi(text);
}

}  // namespace

// A last rectangle of all -1 means that nothing has been drawn yet, so DrawFocusRect passes no
// previous rectangle to erase.
CDockToolbarContext::CDockToolbarContext()
    : m_pDockStation(nullptr),
      m_pDC(nullptr),
      m_ptStart(0, 0),
      m_rectDrag(0, 0, 0, 0),
      m_rectLast(-1, -1, -1, -1),
      m_nLastFrameWidth(0),
      m_nLastFrameHeight(0),
      m_dockTest{},
      m_nDropSide(DOCK_DIRECT_CENTER),
      m_rectFloat(0, 0, 0, 0),
      m_nScreenNo(0) {}

CDockToolbarContext::~CDockToolbarContext() { EndLoop(); }

void CDockToolbarContext::GetDockStation() {
  CWnd* pMain = AfxGetMainWnd();
  m_pDockStation = pMain && pMain->GetSafeHwnd()
                       ? reinterpret_cast<CDockStation*>(pMain->SendMessage(WM_TIV_GET_DOCK_STATION, 0, 0))
                       : nullptr;
}

void CDockToolbarContext::InitLoop() {
  MSG msg;
  // Pending paints are dispatched before the desktop is locked, because windows cannot repaint on
  // screen under the lock. GetMessage returns 0 for WM_QUIT, which ends the loop.
  while (::PeekMessage(&msg, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE)) {
    if (!::GetMessage(&msg, nullptr, WM_PAINT, WM_PAINT)) break;
    ::DispatchMessage(&msg);
  }
  CWnd* pDesktop = CWnd::GetDesktopWindow();
  m_bLocked = pDesktop->LockWindowUpdate();
  // DCX_LOCKWINDOWUPDATE lets this context draw even though the desktop is locked.
  DWORD dwFlags = DCX_WINDOW | DCX_CACHE | (m_bLocked ? DCX_LOCKWINDOWUPDATE : 0);
  HDC hDC = ::GetDCEx(pDesktop->GetSafeHwnd(), nullptr, dwFlags);
  m_pDC = nullptr;
  if (hDC != nullptr && m_dcDesktop.Attach(hDC)) m_pDC = &m_dcDesktop;
}

void CDockToolbarContext::EndLoop() {
  // m_pDC marks an open loop, so a second call, such as the destructor's after an explicit one,
  // does nothing. The rectangle is erased while the context is still attached.
  if (m_pDC == nullptr) return;
  DrawFocusRect(TRUE);
  if (::GetCapture() != nullptr) ::ReleaseCapture();
  if (m_bLocked) ::LockWindowUpdate(nullptr);
  m_bLocked = FALSE;
  ::ReleaseDC(CWnd::GetDesktopWindow()->GetSafeHwnd(), m_dcDesktop.Detach());
  m_pDC = nullptr;
}

void CDockToolbarContext::DrawFocusRect(BOOL bRemove) {
  // DrawDragRect erases the previous frame and draws the new one in one call. A zero-sized frame
  // draws nothing, and storing that size keeps the next call from erasing again.
  CSize size = bRemove ? CSize(0, 0) : CSize(kDragFrame, kDragFrame);
  CSize sizeLast(m_nLastFrameWidth, m_nLastFrameHeight);
  if (m_pDC != nullptr) {
    const BOOL bNoLast = m_rectLast.left == -1 && m_rectLast.top == -1 && m_rectLast.right == -1 &&
                         m_rectLast.bottom == -1;
    m_pDC->DrawDragRect(&m_rectDrag, size, bNoLast ? nullptr : (LPCRECT)&m_rectLast, sizeLast);
  }
  m_rectLast = m_rectDrag;
  m_nLastFrameWidth = size.cx;
  m_nLastFrameHeight = size.cy;
}

UINT CDockToolbarContext::CalcSplitDropRect(int nHeadHeight, const CRect& rcTarget, CPoint pt) {
  CRect rc = rcTarget;
  UINT nCursor;
  // The order matters: corners go to the top or bottom before the sides. For a target from (0, 0)
  // to (400, 300) with a 20-pixel head, y below 30 gives the upper half, y above 290 the lower
  // half, then x below 10 or above 390 the left or right half. Elsewhere the whole target is kept.
  if (pt.y < rcTarget.top + nHeadHeight + kEdgeZone) {
    m_nDropSide = DOCK_DIRECT_TOP;
    rc.bottom = rcTarget.top + (rcTarget.bottom - rcTarget.top) / 2;
    nCursor = kDropCursorTop;
  } else if (pt.y > rcTarget.bottom - kEdgeZone) {
    m_nDropSide = DOCK_DIRECT_BOTTOM;
    rc.top = rcTarget.top + (rcTarget.bottom - rcTarget.top) / 2;
    nCursor = kDropCursorBottom;
  } else if (pt.x < rcTarget.left + kEdgeZone) {
    m_nDropSide = DOCK_DIRECT_LEFT;
    rc.right = rcTarget.left + (rcTarget.right - rcTarget.left) / 2;
    nCursor = kDropCursorLeft;
  } else if (pt.x > rcTarget.right - kEdgeZone) {
    m_nDropSide = DOCK_DIRECT_RIGHT;
    rc.left = rcTarget.left + (rcTarget.right - rcTarget.left) / 2;
    nCursor = kDropCursorRight;
  } else {
    m_nDropSide = DOCK_DIRECT_CENTER;
    nCursor = kDropCursorCenter;
  }
  m_rectDrag = rc;
  return nCursor;
}

UINT CDockToolbarContext::CalcSplitDropRect(CWnd* pTarget, const CRect& rcTarget, CPoint pt) {
  auto* pTab = pTarget ? DYNAMIC_DOWNCAST(CTivTab, pTarget) : nullptr;
  return CalcSplitDropRect(pTab ? pTab->GetTabHeadHeight() : 0, rcTarget, pt);
}

UINT CDockToolbarContext::CalcEdgeDropRect(const CRect& rcTarget, CPoint pt) {
  CRect rc = rcTarget;
  const int w = rcTarget.right - rcTarget.left, h = rcTarget.bottom - rcTarget.top;
  UINT nCursor = 0;
  // Here the pointer must be on or beyond the border, and the drop takes a third of the target:
  // with a height of 300, a top drop ends 100 below the upper edge and a bottom drop starts at
  // 200. A point inside leaves the side unchanged and returns 0.
  if (rcTarget.top >= pt.y) {
    m_nDropSide = DOCK_DIRECT_TOP;
    rc.bottom = rcTarget.top + h / 3;
    nCursor = kDropCursorBottom;
  } else if (pt.y >= rcTarget.bottom) {
    m_nDropSide = DOCK_DIRECT_BOTTOM;
    rc.top = rcTarget.top + h * 2 / 3;
    nCursor = kDropCursorTop;
  } else if (pt.x <= rcTarget.left) {
    m_nDropSide = DOCK_DIRECT_LEFT;
    rc.right = rcTarget.left + w / 3;
    nCursor = kDropCursorRight;
  } else if (pt.x >= rcTarget.right) {
    m_nDropSide = DOCK_DIRECT_RIGHT;
    rc.left = rcTarget.left + w * 2 / 3;
    nCursor = kDropCursorLeft;
  }
  m_rectDrag = rc;
  return nCursor;
}

int CDockToolbarContext::OnTrackMove(CPoint ptScreen) {
  // Moves of less than 2 pixels on both axes count as no drag, and the stored test stays as it
  // was.
  if (abs(ptScreen.x - m_ptStart.x) < 2 && abs(ptScreen.y - m_ptStart.y) < 2) return -1;
  if (m_pDockStation == nullptr) return -1;
  DOCK_TEST test{};
  test.nIndex = -1;
  m_dockTest.nKind = m_pDockStation->ScreenDockTest(0, ptScreen, &test);
  m_dockTest.pTarget = test.pTarget;
  m_dockTest.rect = test.rect;
  m_dockTest.nIndex = test.nIndex;
  int nCursor = -1;
  switch (m_dockTest.nKind) {
    case DOCK_TEST_NONE:
      nCursor = (int)kDropCursorNone;
      DrawFocusRect(TRUE);
      return nCursor;
    case DOCK_TEST_INSERT_TAB:
    case DOCK_TEST_INTO_CRAFT:
    case DOCK_TEST_APPEND_TAB:
      nCursor = 0;
      m_rectDrag = m_dockTest.rect;
      break;
    case DOCK_TEST_SPLIT_TAB:
      nCursor = (int)CalcSplitDropRect(DYNAMIC_DOWNCAST(CWnd, m_dockTest.pTarget), CRect(m_dockTest.rect), ptScreen);
      break;
    case DOCK_TEST_CRAFT_EDGE: {
      UINT n = CalcEdgeDropRect(CRect(m_dockTest.rect), ptScreen);
      nCursor = n ? (int)n : -1;
      break;
    }
    case DOCK_TEST_FLOAT: {
      nCursor = 0;
      CRect rc = m_rectFloat;
      rc.OffsetRect(ptScreen.x - m_ptStart.x, ptScreen.y - m_ptStart.y);
      m_rectDrag = rc;
      break;
    }
    default: return -1;
  }
  DrawFocusRect(FALSE);
  return nCursor;
}

CRuntimeClass* CDockToolbarContext::GetScreenClass(int nScreenID) {
  CWnd* pMain = AfxGetMainWnd();
  if (pMain == nullptr || pMain->GetSafeHwnd() == nullptr) return nullptr;
  return reinterpret_cast<CRuntimeClass*>(pMain->SendMessage(WM_TIV_GET_SCREEN_CLASS, (WPARAM)nScreenID, 0));
}

CScreenBase* CDockToolbarContext::DockNewScreen(int nScreenNo) {
  return DockMenuScreen(CMainMenuMan::GetMenuRecordbyID((LONG)nScreenNo, 0), nScreenNo);
}

CScreenBase* CDockToolbarContext::DockMenuScreen(MAINMENU* pMenu, int nScreenNo) {
  if (pMenu == nullptr || m_pDockStation == nullptr) return nullptr;
  // The extra argument is put on the station before the screen is created. An argExt of 0 becomes
  // an empty string, 7 becomes "7".
  if ((BYTE)pMenu->screenOpt & kMenuExtArgument) {
    m_pDockStation->m_nExtArgumentKind = (BYTE)pMenu->arg;
    CString arg;
    if ((BYTE)pMenu->argExt != 0) arg.Format("%d", (int)(BYTE)pMenu->argExt);
    m_pDockStation->SetScreenExtArgument(arg, arg.GetLength());
  }
  CRuntimeClass* pClass = GetScreenClass(DecimalField(pMenu->screenDefID, 4));
  CScreenBase* pScreen = nullptr;
  switch (m_dockTest.nKind) {
    case DOCK_TEST_SPLIT_TAB:
      if ((pScreen = m_pDockStation->CreateScreen(pClass, nScreenNo)) != nullptr)
        if (auto* pTab = DYNAMIC_DOWNCAST(CDockTab, m_dockTest.pTarget)) pTab->DockScreen(pScreen, m_nDropSide, -1);
      break;
    case DOCK_TEST_INTO_CRAFT:
    case DOCK_TEST_CRAFT_EDGE:
      if ((pScreen = m_pDockStation->CreateScreen(pClass, nScreenNo)) != nullptr)
        if (auto* pCraft = DYNAMIC_DOWNCAST(CDockCraft, m_dockTest.pTarget))
          pCraft->DockScreen(pScreen, m_dockTest.nKind == DOCK_TEST_INTO_CRAFT ? 0 : m_nDropSide);
      break;
    case DOCK_TEST_FLOAT:
      pScreen = m_pDockStation->AddNewFloat(pClass, nScreenNo, m_rectDrag, 0);
      break;
    case DOCK_TEST_INSERT_TAB:
    case DOCK_TEST_APPEND_TAB:
      if ((pScreen = m_pDockStation->CreateScreen(pClass, nScreenNo)) != nullptr)
        if (auto* pTab = DYNAMIC_DOWNCAST(CDockTab, m_dockTest.pTarget)) pTab->InsertScreen(pScreen, m_dockTest.nIndex);
      break;
    default: return nullptr;
  }
  if (pScreen == nullptr) return nullptr;
  // Size and title are set before the two initialising calls, and the window is shown last, once
  // it is prepared.
  pScreen->m_nWidth = DecimalField(pMenu->width, 4);
  pScreen->m_nHeight = DecimalField(pMenu->height, 4);
  pScreen->SetTitle(CMainMenuMan::GetMenuTitle(pMenu, 1));
  pScreen->OnInitialScreenBase(0);
  pScreen->OnInitialScreenBaseFinished(0);
  pScreen->ShowWindow(SW_SHOW);
  return pScreen;
}
