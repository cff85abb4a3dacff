// The strategy-analysis and synthetic-profit screens: the left pane beside the main window.
#include "basekit/window_messages.h"
#include "optdesk/analysis.h"
#include "optdesk/strategytemplates.h"

namespace {
constexpr UINT kLeftId = 1000;
constexpr UINT kMainId = 2000;
constexpr DWORD kPaneStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
// SWP_NOMOVE makes the position arguments irrelevant, so OnSize changes sizes only.
constexpr UINT kSizeFlags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED;
}  // namespace

// ---- Both screens -------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(COptAnalysisScreen, CScreenBase)

BEGIN_MESSAGE_MAP(COptAnalysisScreen, CScreenBase)
  ON_WM_TIMER()
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_DESTROY()
  ON_MESSAGE(WM_IDLEUPDATECMDUI, &COptAnalysisScreen::OnIdleUpdate)
  ON_MESSAGE(WM_TIV_INIT_SCREEN, &COptAnalysisScreen::OnInitScreenMessage)
END_MESSAGE_MAP()

COptAnalysisScreen::COptAnalysisScreen(LPCSTR lpszIdentifier, int nLeftWidth)
    : CScreenBase(CScreenBase::GetScreenID(lpszIdentifier)), m_dropTarget(this), m_nLeftWidth(nLeftWidth) {
  m_bResizingMode = FALSE;
}

COptAnalysisScreen::~COptAnalysisScreen() { m_dropTarget.Revoke(); }

// Needs m_pMain allocated and its screen mode set, because creating the window runs
// COptionMainWnd::OnCreate, which passes that mode to the chart. The final size comes from OnSize
// or UpdateControlShow.
BOOL COptAnalysisScreen::CreateMainWnd() {
  return m_pMain->Create(nullptr, "", kPaneStyle, CRect(m_nLeftWidth, 0, 0, 0), this, kMainId);
}

int COptAnalysisScreen::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CScreenBase::OnCreate(lpCreateStruct) == -1) return -1;
  m_dropTarget.Register(this);
  // Each derived screen allocates and creates its own pair of panes here.
  CreatePanes();
  return 0;
}

// The main window starts before the left pane, which may ask it for the current underlying or send
// it a restored choice. The visibility is applied last, once both are set up.
void COptAnalysisScreen::OnInitialScreenBase(int bNew) {
  CScreenBase::OnInitialScreenBase(bNew);
  if (m_pMain != nullptr && m_pMain->GetSafeHwnd() != nullptr) {
    m_pMain->InitialScreen(bNew);
    InitialLeftPane(bNew);
  }
  UpdateControlShow();
}

// Shares the width between the panes but leaves their positions to UpdateControlShow. With a left
// pane of 300, a width of 1000 leaves 700 for the main window, or all 1000 while the pane is
// hidden.
void COptAnalysisScreen::OnSize(UINT nType, int cx, int cy) {
  CScreenBase::OnSize(nType, cx, cy);
  if (cx <= 0 && cy <= 0) return;
  CWnd* left = LeftPane();
  const bool shown = left != nullptr && left->GetSafeHwnd() != nullptr && m_bShowLeft;
  if (shown) left->SetWindowPos(nullptr, 0, 0, m_nLeftWidth, cy, kSizeFlags);
  if (m_pMain != nullptr && m_pMain->GetSafeHwnd() != nullptr)
    m_pMain->SetWindowPos(nullptr, 0, 0, m_bShowLeft ? cx - m_nLeftWidth : cx, cy, kSizeFlags);
}

// Applies m_bShowLeft: shows or hides the left pane and moves the main window's left edge to the
// pane's width or to 0. Code that changes the flag must call this to make it visible.
void COptAnalysisScreen::UpdateControlShow() {
  CRect rc;
  GetWindowRect(&rc);
  const int left = m_bShowLeft ? m_nLeftWidth : 0;
  CWnd* pane = LeftPane();
  if (pane != nullptr && pane->GetSafeHwnd() != nullptr) {
    pane->ShowWindow(m_bShowLeft ? SW_SHOW : SW_HIDE);
    pane->SetWindowPos(nullptr, 0, 0, left, rc.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (m_pMain != nullptr && m_pMain->GetSafeHwnd() != nullptr)
    m_pMain->SetWindowPos(nullptr, left, 0, rc.Width() - left, rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

// Adds or removes the pane's width on the frame, so the main window keeps its own. Hiding a 300
// wide pane in a 1000 wide screen asks for a frame of 700.
int COptAnalysisScreen::ChangeMode() {
  CRect rc;
  // Measured before the flag changes, so the new width is derived from the old layout.
  GetWindowRect(&rc);
  m_bShowLeft = !m_bShowLeft;
  UpdateControlShow();
  ResizeFrame(rc.Width() + (m_bShowLeft ? m_nLeftWidth : -m_nLeftWidth), rc.Height());
  return m_bShowLeft;
}

// Answers DROPEFFECT_NONE for any data, and OnDragOver repeats that answer, so the screen offers
// no drop.
DROPEFFECT COptAnalysisScreen::OnDragEnter(COleDataObject* pDataObject, DWORD, CPoint) {
  int info[4] = {};
  CTivOleDragDropTarget::ReadTivDragDropInfo(pDataObject, info);
  return DROPEFFECT_NONE;
}

DROPEFFECT COptAnalysisScreen::OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) {
  return OnDragEnter(pDataObject, dwKeyState, point);
}

BOOL COptAnalysisScreen::OnDrop(COleDataObject*, DROPEFFECT, CPoint) { return FALSE; }

LRESULT COptAnalysisScreen::OnIdleUpdate(WPARAM wParam, LPARAM lParam) {
  if (m_pMain != nullptr && m_pMain->GetSafeHwnd() != nullptr) m_pMain->SendMessage(WM_IDLEUPDATECMDUI, wParam, lParam);
  // The left pane enables its buttons on the same idle pass.
  if (CWnd* left = LeftPane(); left != nullptr && left->GetSafeHwnd() != nullptr)
    left->SendMessage(WM_IDLEUPDATECMDUI, wParam, lParam);
  return 0;
}

LRESULT COptAnalysisScreen::OnInitScreenMessage(WPARAM wParam, LPARAM) {
  // Guards against re-entry: if handling the message causes it to be sent again, the inner call
  // returns at once.
  if (m_bOnInitScreenMsg) return 0;
  m_bOnInitScreenMsg = TRUE;
  if (m_pMain != nullptr && m_pMain->GetSafeHwnd() != nullptr) m_pMain->InitScreenMsg(reinterpret_cast<void*>(wParam));
  m_bOnInitScreenMsg = FALSE;
  return 0;
}

// The left pane holds a pointer to the main window, so it goes first and can still reach it while
// closing.
void COptAnalysisScreen::OnDestroy() {
  DeleteLeftPane();
  DeletePane(m_pMain);
  CScreenBase::OnDestroy();
}

// Writes the part common to both screens: version, left pane flag, main window. The derived class
// appends its left pane's data afterwards, and LoadHead reads in the same order.
void COptAnalysisScreen::StoreHead(CArchive& ar, int nVersion) {
  ar << nVersion << m_bShowLeft;
  if (m_pMain != nullptr) m_pMain->Serialize(ar);
}

int COptAnalysisScreen::LoadHead(CArchive& ar) {
  int version = 0;
  ar >> version;
  // In version 0 nothing follows the number, so the flag and the main window keep their present
  // state. The returned version lets the caller decide whether left pane data follows.
  if (version >= 1) {
    ar >> m_bShowLeft;
    if (m_pMain != nullptr) m_pMain->Serialize(ar);
  }
  return version;
}

// ---- Strategy analysis --------------------------------------------------------------------

IMPLEMENT_DYNCREATE(COptStgAnalysisScreen, COptAnalysisScreen)

COptStgAnalysisScreen::COptStgAnalysisScreen() : COptAnalysisScreen("ID_SCREEN_OPTSTG_ANALYSIS", kLeftWidth) {}

COptStgAnalysisScreen::~COptStgAnalysisScreen() = default;

// The main window object must exist, with its mode set, before the left pane is created, because
// Create takes it as an argument. Its window may follow later.
void COptStgAnalysisScreen::CreatePanes() {
  m_pLeft = new CStrategyFormWnd;
  m_pMain = new COptionMainWnd;
  m_pMain->SetOptScreenMode(OPT_MODE_STRATEGY);
  m_pLeft->Create(this, kLeftId, m_pMain);
  CreateMainWnd();
}

// The saved settings are restored before the selection window is made from the main window's
// current underlying, which is why the main window has to be initialised by then.
void COptStgAnalysisScreen::InitialLeftPane(int bNew) {
  if (m_pLeft == nullptr) return;
  if (!bNew) m_pLeft->LoadLastSetting();
  m_pLeft->CreateOptSelWnd(m_pMain->GetUICodeInfo());
}

CWnd* COptStgAnalysisScreen::LeftPane() const { return m_pLeft; }

void COptStgAnalysisScreen::DeleteLeftPane() { DeletePane(m_pLeft); }

void COptStgAnalysisScreen::ChangeUnderlyingCode(CODE_TABLE* pCode) {
  if (m_pLeft != nullptr && m_pLeft->GetSafeHwnd() != nullptr) m_pLeft->ChangeUnderlyingCode(pCode);
}

// Left pane data exists only from version 2 on; a version 1 archive goes straight from the main
// window to the base class data, which comes last in both directions.
void COptStgAnalysisScreen::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    StoreHead(ar, 2);
    if (m_pLeft != nullptr) m_pLeft->Serialize(ar);
  } else if (LoadHead(ar) >= 2 && m_pLeft != nullptr) {
    m_pLeft->Serialize(ar);
  }
  CScreenBase::Serialize(ar);
}

// ---- Synthetic profit ---------------------------------------------------------------------

IMPLEMENT_DYNCREATE(COptSyntheticProfitScreen, COptAnalysisScreen)

COptSyntheticProfitScreen::COptSyntheticProfitScreen()
    : COptAnalysisScreen("ID_SCREEN_OPT_SYNTHETICPROFIT", kLeftWidth) {}

COptSyntheticProfitScreen::~COptSyntheticProfitScreen() = default;

// Here the main window is created first, and the left pane learns of it before its own Create,
// because its OnCreate reads that pointer when it connects the list.
void COptSyntheticProfitScreen::CreatePanes() {
  m_pLeft = new COptionSelectLeftWnd;
  m_pMain = new COptionMainWnd;
  m_pMain->SetOptScreenMode(OPT_MODE_SYNTHETIC);
  CreateMainWnd();
  m_pLeft->SetMainWnd(m_pMain);
  m_pLeft->Create(CRect(0, 0, 0, 0), this, kLeftId);
}

// Only an existing screen has a saved choice to restore; for a new one the pane keeps its
// defaults.
void COptSyntheticProfitScreen::InitialLeftPane(int bNew) {
  if (!bNew && m_pLeft != nullptr && m_pLeft->GetSafeHwnd() != nullptr) m_pLeft->InitialScreen(0);
}

void COptSyntheticProfitScreen::DeleteLeftPane() { DeletePane(m_pLeft); }

void COptSyntheticProfitScreen::ChangeUnderlyingCode(CODE_TABLE* pCode) {
  if (m_pLeft != nullptr) m_pLeft->ChangeUnderlyingCode(pCode);
}

// Here the left pane's data is present from version 1 on, unlike in the strategy screen, so the
// two version numbers must not be treated as one.
void COptSyntheticProfitScreen::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    StoreHead(ar, 1);
    if (m_pLeft != nullptr) m_pLeft->Serialize(ar);
  } else if (LoadHead(ar) >= 1 && m_pLeft != nullptr) {
    m_pLeft->Serialize(ar);
  }
  CScreenBase::Serialize(ar);
}
