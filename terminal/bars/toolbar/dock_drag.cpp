// The drag context of main-toolbar screen buttons: the tracking loop, the drag rectangle
// on the desktop, the drop zone under the pointer and the screen created at the drop.
#include "bars/toolbar/dock_drag.h"

#include <cstdlib>
#include <cstring>

#include "core/protocol/window_messages.h"
#include "symboltable/symboltable.h"

namespace {

constexpr int kEdgeZone = 10;
constexpr int kDragFrame = 3;
constexpr BYTE kMenuExtArgument = 0x10;
constexpr int kDragSlack = 2;      // moves and releases closer than this to the start count for nothing
constexpr int kCaptionHeight = 24;  // added to a floating frame's height

// Closer than kDragSlack to the start in both directions.
bool NearStart(CPoint pt, CPoint start) {
  return abs(pt.x - start.x) < kDragSlack && abs(pt.y - start.y) < kDragSlack;
}

// The screen point of a mouse message: its client point in the window it went to.
CPoint MessagePoint(const MSG& msg) {
  POINT pt = {GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
  if (msg.hwnd != nullptr) ::ClientToScreen(msg.hwnd, &pt);
  return CPoint(pt);
}

// A blank-padded decimal field of a menu record.
int DecimalField(const char* pField, int nLength) {
  char text[16] = {};
  memcpy(text, pField, (size_t)(nLength < 15 ? nLength : 15));
  return atoi(text);
}

}  // namespace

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

CDockToolbarContext::~CDockToolbarContext() { CancelLoop(); }

void CDockToolbarContext::GetDockStation() {
  CWnd* pMain = AfxGetMainWnd();
  m_pDockStation = pMain && pMain->GetSafeHwnd()
                       ? reinterpret_cast<CDockStation*>(pMain->SendMessage(WM_TIV_GET_DOCK_STATION, 0, 0))
                       : nullptr;
}

void CDockToolbarContext::InitLoop() {
  MSG msg;
  while (::PeekMessage(&msg, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE)) {
    if (!::GetMessage(&msg, nullptr, WM_PAINT, WM_PAINT)) break;
    ::DispatchMessage(&msg);
  }
  CWnd* pDesktop = CWnd::GetDesktopWindow();
  m_bLocked = pDesktop->LockWindowUpdate();
  DWORD dwFlags = DCX_WINDOW | DCX_CACHE | (m_bLocked ? DCX_LOCKWINDOWUPDATE : 0);
  HDC hDC = ::GetDCEx(pDesktop->GetSafeHwnd(), nullptr, dwFlags);
  m_pDC = nullptr;
  if (hDC != nullptr && m_dcDesktop.Attach(hDC)) m_pDC = &m_dcDesktop;
}

void CDockToolbarContext::CancelLoop() {
  if (m_pDC != nullptr) DrawFocusRect(TRUE);
  if (m_pDockStation != nullptr && ::GetCapture() == m_pDockStation->GetSafeHwnd() && ::GetCapture() != nullptr)
    ::ReleaseCapture();
  if (m_bLocked) ::LockWindowUpdate(nullptr);
  m_bLocked = FALSE;
  if (m_pDC != nullptr) ::ReleaseDC(CWnd::GetDesktopWindow()->GetSafeHwnd(), m_dcDesktop.Detach());
  m_pDC = nullptr;
}

int CDockToolbarContext::StartDrag(int px, int py, int nScreenNo) {
  GetDockStation();
  if (m_pDockStation == nullptr) {
    CancelLoop();
    return 0;
  }
  m_ptStart = CPoint(px, py);
  m_nScreenNo = nScreenNo;
  MAINMENU* pMenu = CMainMenuMan::GetMenuRecordbyID((LONG)nScreenNo, 0);
  if (pMenu == nullptr) {
    CancelLoop();
    return 0;
  }
  InitLoop();
  CWnd* pMain = AfxGetMainWnd();
  if (pMain == nullptr || pMain->GetSafeHwnd() == nullptr ||
      pMain->SendMessage(WM_TIV_CAN_OPEN_SCREEN, (WPARAM)m_pDockStation, (LPARAM)pMenu) == 0) {
    CancelLoop();
    return 0;
  }
  const int cx = DecimalField(pMenu->width, 4) + 2 * ::GetSystemMetrics(SM_CXFRAME);
  const int cy = DecimalField(pMenu->height, 4) + 2 * ::GetSystemMetrics(SM_CYFRAME) + kCaptionHeight;
  m_rectFloat = CRect(m_ptStart, CSize(cx, cy));
  m_rectDrag.SetRectEmpty();
  m_dockTest = DOCK_TEST{};
  m_nLastCursor = kDropCursorUnchanged;
  return Track();
}

int CDockToolbarContext::Track() {
  if (m_pDockStation == nullptr || m_pDockStation->GetSafeHwnd() == nullptr) {
    CancelLoop();
    return 0;
  }
  const HWND hStation = m_pDockStation->GetSafeHwnd();
  ::SetCapture(hStation);
  while (::GetCapture() == hStation) {
    MSG msg;
    if (!::GetMessage(&msg, nullptr, 0, 0)) {
      ::PostQuitMessage((int)msg.wParam);
      CancelLoop();
      return 0;
    }
    switch (msg.message) {
      case WM_MOUSEMOVE: {
        const CPoint pt = MessagePoint(msg);
        Move(pt.x, pt.y);
        break;
      }
      case WM_LBUTTONUP: {
        const CPoint pt = MessagePoint(msg);
        return EndDrag(pt.x, pt.y);
      }
      case WM_RBUTTONDOWN:
        CancelLoop();
        return 1;
      case WM_KEYDOWN:
        if (msg.wParam == VK_ESCAPE) {
          CancelLoop();
          return 1;
        }
        break;
      case WM_KEYUP:
        break;
      default:
        ::DispatchMessage(&msg);
        break;
    }
  }
  CancelLoop();
  return 0;
}

int CDockToolbarContext::EndDrag(int px, int py) {
  CancelLoop();
  if (NearStart(CPoint(px, py), m_ptStart)) return 0;
  DockNewScreen(m_nScreenNo);
  return 1;
}

void CDockToolbarContext::ShowCursor(int nCursor) {
  if (nCursor == kDropCursorUnchanged) return;
  HCURSOR hCursor = nCursor == kDropCursorArrow
                        ? ::LoadCursor(nullptr, IDC_ARROW)
                        : ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE((UINT)nCursor));
  if (hCursor != nullptr) ::SetCursor(hCursor);
}

void CDockToolbarContext::DrawFocusRect(BOOL bRemove) {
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

int CDockToolbarContext::Move(int px, int py) {
  const CPoint ptScreen(px, py);
  if (NearStart(ptScreen, m_ptStart)) return kDropCursorUnchanged;
  if (m_pDockStation == nullptr) return kDropCursorUnchanged;
  DOCK_TEST test{};
  test.nIndex = -1;
  m_dockTest.nKind = m_pDockStation->ScreenDockTest(0, ptScreen, &test);
  m_dockTest.pTarget = test.pTarget;
  m_dockTest.rect = test.rect;
  m_dockTest.nIndex = test.nIndex;
  int nCursor = kDropCursorUnchanged;
  switch (m_dockTest.nKind) {
    case DOCK_TEST_NONE:
      nCursor = (int)kDropCursorNone;
      DrawFocusRect(TRUE);
      break;
    case DOCK_TEST_INSERT_TAB:
    case DOCK_TEST_INTO_CRAFT:
    case DOCK_TEST_APPEND_TAB:
      nCursor = kDropCursorArrow;
      m_rectDrag = m_dockTest.rect;
      DrawFocusRect(FALSE);
      break;
    case DOCK_TEST_SPLIT_TAB:
      nCursor = (int)CalcSplitDropRect(DYNAMIC_DOWNCAST(CWnd, m_dockTest.pTarget), CRect(m_dockTest.rect), ptScreen);
      DrawFocusRect(FALSE);
      break;
    case DOCK_TEST_CRAFT_EDGE: {
      const UINT n = CalcEdgeDropRect(CRect(m_dockTest.rect), ptScreen);
      nCursor = n ? (int)n : kDropCursorUnchanged;
      DrawFocusRect(FALSE);
      break;
    }
    case DOCK_TEST_FLOAT: {
      nCursor = kDropCursorArrow;
      CRect rc = m_rectFloat;
      rc.OffsetRect(ptScreen.x - m_ptStart.x, ptScreen.y - m_ptStart.y);
      m_rectDrag = rc;
      DrawFocusRect(FALSE);
      break;
    }
    default:
      return kDropCursorUnchanged;
  }
  if (nCursor != kDropCursorUnchanged) m_nLastCursor = nCursor;
  ShowCursor(nCursor);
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
  if ((BYTE)pMenu->screenOpt & kMenuExtArgument) {
    m_pDockStation->m_nExtArgumentKind = (BYTE)pMenu->arg;
    CString arg;
    if ((BYTE)pMenu->argExt != 0) arg.Format("%d", (int)(BYTE)pMenu->argExt);
    m_pDockStation->SetScreenExtArgument(arg, arg.GetLength());
  }
  CRuntimeClass* pClass = GetScreenClass(DecimalField(pMenu->screenDefID, 4));
  if (pClass == nullptr) return nullptr;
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
  pScreen->m_nWidth = DecimalField(pMenu->width, 4);
  pScreen->m_nHeight = DecimalField(pMenu->height, 4);
  pScreen->SetTitle(CMainMenuMan::GetMenuTitle(pMenu, 1));
  pScreen->OnInitialScreenBase(0);
  pScreen->OnInitialScreenBaseFinished(0);
  pScreen->ShowWindow(SW_SHOW);
  return pScreen;
}
