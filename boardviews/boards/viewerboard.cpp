// The watch-list viewer: the splitter in the group mode with a button to the linked quote
// screen, and its screen.
#include "basekit/screenmsg.h"
#include "basekit/window_messages.h"
#include "boards_internal.h"
#include "symbolpick/watchlist.h"

namespace {
constexpr int kQuoteLink = 3;
}

// ---- The viewer window -----------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CInterestViewerWnd, CInterestSplitterBaseWnd)

BEGIN_MESSAGE_MAP(CInterestViewerWnd, CInterestSplitterBaseWnd)
  ON_WM_CREATE()
  ON_COMMAND(IDC_BOARD_QUOTE_SCREEN, &CInterestViewerWnd::OnQuoteScreen)
END_MESSAGE_MAP()

CInterestViewerWnd::CInterestViewerWnd() : CInterestSplitterBaseWnd("INTEREST_VIEWER") { m_nPaneMode = 1; }
CInterestViewerWnd::~CInterestViewerWnd() = default;

int CInterestViewerWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CInterestSplitterBaseWnd::OnCreate(lpCreateStruct) == -1) return -1;
  m_btnQuote.Create(ButtonText(2, -1), WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), this,
                    IDC_BOARD_QUOTE_SCREEN);
  m_btnQuote.BringWindowToTop();
  ApplyBackground();
  return 0;
}

void CInterestViewerWnd::LayoutToolbar(int cx, int) {
  static const ToolbarSlot kLead[] = {{IDC_BOARD_ROWCOL, 33}, {IDC_BOARD_BAR_TOGGLE, 24}, {IDC_BOARD_GROUP_LIST, 170}};
  static const ToolbarSlot kTrail[] = {{IDC_BOARD_QUOTE_SCREEN, 54},
                                       {IDC_BOARD_CHART, 38},
                                       {IDC_BOARD_BACKGROUND, 24},
                                       {IDC_BOARD_BOLD, 24},
                                       {IDC_BOARD_EDIT_GROUPS, 70}};
  PlaceToolbarRow(cx, kLead, kTrail);
  // The viewer's selector bar moves only while it shows.
  if (m_bBarVisible && m_pBar->GetSafeHwnd() != nullptr) m_pBar->MoveWindow(1, 28, cx - 2, 24);
}

void CInterestViewerWnd::OnQuoteScreen() {
  const int screen = CScreenBase::GetScreenID("ID_SCREEN_INTEREST_VIEWER");
  OpenScreenWindow(static_cast<UINT>(screen), kQuoteLink, nullptr, nullptr);
}

void CInterestViewerWnd::Serialize(CArchive& ar) {
  CInterestSplitterBaseWnd::Serialize(ar);
  if (ar.IsStoring()) {
    ar << 0;
    StoreLook(ar);
    return;
  }
  int version = 0;
  ar >> version;
  if (version != 0) AfxThrowArchiveException(CArchiveException::badSchema);
  LoadLook(ar);
  ToggleBold();
  ApplyBackground();
}

// ---- The screen -------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CInterestViewerScreen, CScreenBase)

BEGIN_MESSAGE_MAP(CInterestViewerScreen, CScreenBase)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_MESSAGE(WM_TIV_BROADCAST_2524, &CInterestViewerScreen::OnChangeInterestGroup)
  ON_MESSAGE(WM_TIV_FIT_FRAME, &CInterestViewerScreen::OnScreenResizeFrame)
END_MESSAGE_MAP()

CInterestViewerScreen::CInterestViewerScreen() { m_bUseInterLock = TRUE; }
CInterestViewerScreen::~CInterestViewerScreen() { delete m_pViewer; }

int CInterestViewerScreen::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CScreenBase::OnCreate(lpCreateStruct) == -1) return -1;
  m_pViewer = static_cast<CInterestViewerWnd*>(
      boardviews::CreateBoardWindow(this, IDS_BOARD_VIEWER_TITLE, new CInterestViewerWnd, IDC_BOARD_VIEWER_WND));
  return m_pViewer != nullptr ? 0 : -1;
}

void CInterestViewerScreen::OnSize(UINT nType, int cx, int cy) {
  CScreenBase::OnSize(nType, cx, cy);
  boardviews::SizeBoardWindow(m_pViewer, cx, cy, m_bFirstSize);
}

void CInterestViewerScreen::OnInitialScreenBase(int bRestored) { CScreenBase::OnInitialScreenBase(bRestored); }

LRESULT CInterestViewerScreen::OnChangeInterestGroup(WPARAM wParam, LPARAM) {
  if (m_pViewer != nullptr && m_pViewer->GetSafeHwnd() != nullptr)
    m_pViewer->SendMessage(WM_TIV_BROADCAST_2524, wParam, 0);
  return 0;
}

LRESULT CInterestViewerScreen::OnScreenResizeFrame(WPARAM, LPARAM) { return 0; }

LRESULT CInterestViewerScreen::OnInterLocking(WPARAM wParam, LPARAM) {
  if (wParam != 0 && m_pViewer != nullptr && m_pViewer->GetSafeHwnd() != nullptr)
    return m_pViewer->SendMessage(WM_TIV_SCRIPT_CODE_CHANGE, wParam, 0);
  return 1;
}

int CInterestViewerScreen::GetScreenLinkInfo(void* pLinkInfo, HWND) {
  return boardviews::FillBoardLinkInfo(m_pViewer, pLinkInfo);
}

void CInterestViewerScreen::Serialize(CArchive& ar) {
  boardviews::SerializeBoardWindow(ar, m_pViewer);
  CScreenBase::Serialize(ar);
}
