// The screen base: identity, title, status text, the answers to the screen messages that
// controls and grids ask, sizing of the frame around it, and its base record.
#include <cstring>

#include "dock_internal.h"

namespace dock {

// The handle is tested as well as the pointer because the CWnd object can outlive its window
// during shutdown. SendMain turns the null into a result of 0.
CWnd* MainWnd() {
  CWnd* pMain = AfxGetMainWnd();
  return pMain && ::IsWindow(pMain->GetSafeHwnd()) ? pMain : nullptr;
}

LRESULT SendMain(UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* pMain = MainWnd();
  return pMain ? pMain->SendMessage(message, wParam, lParam) : 0;
}

// The class is registered on the first call and its name kept for later ones. It has no background
// brush, so painting the background is left to OnEraseBkgnd.
LPCSTR WindowClass() {
  static LPCSTR name = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW), nullptr, nullptr);
  return name;
}

namespace {

// The library's numbers of the identifiers the terminal opens, used when
// ".\SysFiles\default\ScreenDef.ini" does not name them.
struct ScreenIdEntry {
  const char* name;
  int id;
};
// GetScreenID searches this table from the top and gives 0 for an unknown name, so no entry may
// use the number 0.
const ScreenIdEntry kScreenIds[] = {
    {"ID_SCREEN_SYSTEMCHART", 1001},         {"ID_SCREEN_SYSTEMMONITOR", 1002},
    {"ID_SCREEN_KEJAINFO1", 1003},           {"ID_SCREEN_KEJAINFO2", 1004},
    {"ID_SCREEN_KEJAINFO3", 1005},           {"ID_SCREEN_KEJAINFO4", 1006},
    {"ID_SCREEN_KEJAINFO5", 1007},           {"ID_SCREEN_KEJAINFO6", 1008},
    {"ID_SCREEN_FO_TOTALCLICK", 1009},       {"ID_SCREEN_CONDITIONBUILDER", 1010},
    {"ID_SCREEN_MENU", 1011},                {"ID_SCREEN_SCRIPT", 1012},
    {"ID_SCREEN_INTEREST_VIEWER", 1013},     {"ID_SCREEN_TOTAL_FAVORITES", 1014},
    {"ID_SCREEN_CHECK_INFO", 1015},          {"ID_SCREEN_SETTLEMENT", 1016},
    {"ID_SCREEN_OPTIONREFER", 1017},         {"ID_SCREEN_TIVSPOT", 1018},
    {"ID_SCREEN_OPTPOSBOOK", 1019},          {"ID_SCREEN_CHARTCLICKORDER", 1020},
    {"ID_SCREEN_MULTIKEJAORDER", 1021},      {"ID_SCREEN_STOPORDER", 1022},
    {"ID_SCREEN_OPT_TOTAL", 1023},           {"ID_SCREEN_OPTSTG_ANALYSIS", 1024},
    {"ID_SCREEN_OPTIONRATIO", 1025},         {"ID_SCREEN_OPENINTEREST", 1026},
    {"ID_SCREEN_OPTION_TODAYDUNGRAK", 1027}, {"ID_SCREEN_OPTION_HV", 1028},
    {"ID_SCREEN_OPTION_GRIX", 1029},         {"ID_SCREEN_OPTION_PRICE_COMPOSE", 1030},
    {"ID_SCREEN_OPTION_IV", 1031},           {"ID_SCREEN_OPT_SYNTHETICPROFIT", 1032},
    {"ID_SCREEN_OPTION_SAMETIMEORDER", 1033}, {"ID_SCREEN_OPT_RANK_ANALYSIS", 1034},
    {"ID_SCREEN_OPT_REF_EX", 1035},
};

// The path is relative to the current directory of the process, so a change of directory changes
// which file GetScreenID reads.
constexpr char kScreenDefPath[] = ".\\SysFiles\\default\\ScreenDef.ini";

}  // namespace
}  // namespace dock

using namespace dock;

IMPLEMENT_DYNCREATE(CScreenBase, CWnd)

BEGIN_MESSAGE_MAP(CScreenBase, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_DESTROY()
  ON_WM_TIMER()
  ON_WM_ERASEBKGND()
  ON_WM_MOUSEACTIVATE()
  ON_WM_SETFOCUS()
  ON_MESSAGE(WM_IDLEUPDATECMDUI, &CScreenBase::OnIdleUpdateCmdUI)
  ON_MESSAGE(WM_TIV_MAINFRAME_REQUEST, &CScreenBase::OnBroadCastingMsg)
  ON_MESSAGE(WM_TIV_SKIN_CHANGED, &CScreenBase::OnBroadCastChangeColor)
  ON_MESSAGE(WM_TIV_INIT_SCREEN, &CScreenBase::OnInitScreenMsg)
  ON_MESSAGE(WM_TIV_INTERLOCKING, &CScreenBase::OnInterLockingMsg)
  ON_MESSAGE(WM_TIV_SYMBOL_CLICKED, &CScreenBase::OnSymbolClicked)
  ON_MESSAGE(WM_TIV_WRITE_STATUS_TEXT, &CScreenBase::OnMessageOutString)
  ON_MESSAGE(WM_TIV_GET_SCREEN_NUMBER, &CScreenBase::OnGetScreenNumber)
  ON_MESSAGE(WM_TIV_GET_RESIZE_MODE, &CScreenBase::OnGetResizeMode)
  ON_MESSAGE(WM_TIV_RESIZE_OWN_LAYOUT, &CScreenBase::OnIsOwnResizingWnd)
  ON_MESSAGE(WM_TIV_GET_SCREEN_FONT, &CScreenBase::OnGetScreenFont)
  ON_MESSAGE(WM_TIV_GET_SCREEN_BOLD_FONT, &CScreenBase::OnGetScreenBoldFont)
  ON_MESSAGE(WM_TIV_GET_RESIZE_RATIO, &CScreenBase::OnGetScreenRateCxCy)
  ON_MESSAGE(WM_TIV_IS_RESIZING_NOW, &CScreenBase::OnIsResizingNow)
  ON_MESSAGE(WM_TIV_GET_BASE_RESIZING_MAN, &CScreenBase::OnGetBaseManager)
  ON_MESSAGE(WM_TIV_FIT_FRAME, &CScreenBase::OnFitFrame)
END_MESSAGE_MAP()

CScreenBase::CScreenBase(int nScreenID)
    : m_nScreenID(nScreenID),
      m_nScreenNo(0),
      m_nScreenTR(0),
      m_nWidth(0),
      m_nHeight(0),
      m_nChartKind(0),
      m_nBtnIndex(0),
      m_nSerialIndex(0),
      m_bUseInterLock(FALSE),
      m_bResizingMode(FALSE),
      m_nInterLockMask(0),
      m_bUseDragDrop(FALSE),
      m_bOnInitScreenMsg(FALSE),
      m_bModified(FALSE),
      m_bAutoDelete(FALSE),
      m_pBaseManager(nullptr),
      m_pDockStation(nullptr),
      m_pDockTab(nullptr),
      m_pDropTarget(nullptr) {}

namespace {
// One slot shared by all screens; it does not own the screen. OnDestroy and the destructor both
// empty it if it holds the screen that is going away, so it is not left pointing at a deleted one.
CScreenBase* g_pRotateScreen = nullptr;
}

CScreenBase::~CScreenBase() {
  // Repeats the step in OnDestroy for a screen that never had a window, or that was put into the
  // slot after its window was destroyed.
  if (g_pRotateScreen == this) g_pRotateScreen = nullptr;
  delete m_pDropTarget;
}

int PASCAL CScreenBase::GetScreenID(LPCSTR lpszIdentifier) {
  if (!lpszIdentifier || !*lpszIdentifier) return 0;
  // An out-of-the-way default tells a missing key from a stored number, so a 0 written in the file
  // counts as an answer and the table is not asked.
  const int kMissing = -0x7FFFFFFF;
  int fromFile = (int)::GetPrivateProfileIntA("Screen ID", lpszIdentifier, kMissing, kScreenDefPath);
  if (fromFile != kMissing) return fromFile;
  for (const ScreenIdEntry& e : kScreenIds)
    if (std::strcmp(e.name, lpszIdentifier) == 0) return e.id;
  return 0;
}

// The walk starts at the window itself, so a screen is its own owner. FromHandlePermanent finds
// existing objects without making temporary ones; handles that have no object are passed over and
// the walk goes on to their parent.
CScreenBase* PASCAL CScreenBase::GetParentScreenBaseWnd(CWnd* pWnd) {
  HWND h = pWnd ? pWnd->GetSafeHwnd() : nullptr;
  for (; h; h = ::GetParent(h)) {
    CWnd* p = CWnd::FromHandlePermanent(h);
    if (p && p->IsKindOf(RUNTIME_CLASS(CScreenBase))) return static_cast<CScreenBase*>(p);
  }
  return nullptr;
}

int PASCAL CScreenBase::GetCurrentActiveVirtualScreenNumber() { return CDockStation::GetShownGroup(); }

CScreenBase* PASCAL CScreenBase::GetRotateScreen() { return g_pRotateScreen; }
void PASCAL CScreenBase::SetRotateScreen(CScreenBase* pScreen) { g_pRotateScreen = pScreen; }

BOOL CScreenBase::CreateScreen(CWnd* pParent, const RECT& rect) {
  if (!CreateEx(0, WindowClass(), m_strTitle, WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, rect, pParent, 1))
    return FALSE;
  // Set after creation has succeeded. If CreateEx fails, PostNcDestroy may still run, and with the
  // flag already set it would delete the object under the caller.
  m_bAutoDelete = TRUE;
  return TRUE;
}

int CScreenBase::GetOwnerVirtualScreenNumber() const { return m_pDockStation ? m_pDockStation->GetGroup() : 0; }

BOOL CScreenBase::IsFloating() const { return m_pDockTab && m_pDockTab->GetFloatingMiniFrame() != nullptr; }

// The floating frame is looked for first, then the frame whose view is the tab. A screen docked in
// the station has neither and gives null.
CWnd* CScreenBase::GetScreenFrame() const {
  if (!m_pDockTab) return nullptr;
  if (CDockFloatFrame* f = m_pDockTab->GetFloatingMiniFrame()) return f;
  if (m_pDockTab->IsFrameTab() && m_pDockTab->m_hWnd) return m_pDockTab->GetParentFrame();
  return nullptr;
}

// Returns 0 if there is no window or if IsCloseScreenBase refuses, and 1 once closing has gone
// ahead. Derived screens can veto here through that override.
int CScreenBase::DestroyDockTabScreen() {
  if (!m_hWnd) return 0;
  int nFlag = 0;
  if (!IsCloseScreenBase(nFlag, 0, 1)) return 0;
  // A screen alone in a frame's view goes with its frame.
  if (m_pDockTab && m_pDockTab->IsFrameTab() && m_pDockTab->GetScreenCount() == 1) {
    if (CWnd* pFrame = m_pDockTab->GetParentFrame()) {
      // The handle is copied first because a frame object usually deletes itself with its window,
      // and pFrame must not be read after the close.
      HWND hFrame = pFrame->m_hWnd;
      pFrame->SendMessage(WM_CLOSE);
      if (!::IsWindow(hFrame) || !::IsWindow(m_hWnd)) return 1;
    }
  }
  DestroyWindow();
  return 1;
}

// The text is stored first, so a title set before the window exists is used later by CreateScreen.
// A floating frame takes the title just when this screen is the selected one in its tab; otherwise
// a hidden screen would rename the frame. The main window is told once the screen has a window.
void CScreenBase::SetTitle(LPCSTR lpszTitle) {
  m_strTitle = lpszTitle ? lpszTitle : "";
  if (m_hWnd) SetWindowText(m_strTitle);
  if (m_pDockTab && m_pDockTab->m_hWnd) {
    m_pDockTab->RedrawTitle();
    if (CDockFloatFrame* f = m_pDockTab->GetFloatingMiniFrame())
      if (f->m_hWnd && m_pDockTab->GetCurSelScreenBase() == this) f->SetWindowText(m_strTitle);
  }
  if (m_hWnd) SendMain(WM_TIV_UPDATE_SCREEN_BUTTON, (WPARAM)this, 0);
}

void CScreenBase::SetStatusBarText(const CString& strText) {
  m_strStatusText = strText;
  // A screen behind another tab keeps its text without repainting, since the strip shows the
  // selected screen. With a tab 300 high and a status height of 20, the strip from 280 to 300 is
  // invalidated.
  if (m_pDockTab && m_pDockTab->m_hWnd && m_pDockTab->GetCurSelScreenBase() == this &&
      m_pDockTab->GetStatusHeight() > 0) {
    CRect rc;
    m_pDockTab->GetClientRect(&rc);
    rc.top = rc.bottom - m_pDockTab->GetStatusHeight();
    m_pDockTab->InvalidateRect(&rc, FALSE);
  }
}

void CScreenBase::SetBtnIndex(int nIndex) { m_nBtnIndex = nIndex; }

// Makes the surrounding frame fit a client area of cx by cy. The size is stored even when no frame
// is found, and it becomes the design size that CalcDefaultScreenSize, Serialize and
// OnGetScreenRateCxCy use. Negative sizes become 0.
void CScreenBase::ResizeFrame(int cx, int cy) {
  if (cx < 0) cx = 0;
  if (cy < 0) cy = 0;
  m_nWidth = cx;
  m_nHeight = cy;
  // While the screen is being created it is not in its tab yet, but already inside it.
  CDockTab* tab = m_pDockTab;
  if (!tab && m_hWnd) tab = DYNAMIC_DOWNCAST(CDockTab, GetParent());
  if (!tab || !tab->m_hWnd) return;
  if (CDockFloatFrame* f = tab->GetFloatingMiniFrame()) {
    CRect r;
    f->GetWindowRect(&r);
    // The tab's title and status strips take their height from the same frame, so they are added
    // to the screen's. For cy 140 with strips of 20 and 18, a height of 178 is asked for.
    CRect want = CDockFloatFrame::CalcFrameRect(r.TopLeft(), cx, cy + tab->GetTabHeadHeight() + tab->GetStatusHeight());
    f->SetWindowPos(nullptr, 0, 0, want.Width(), want.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  } else if (tab->IsFrameTab()) {
    if (CWnd* pFrame = tab->GetParentFrame()) {
      // A pointer to this local array can be passed because SendMessage returns after the frame
      // has handled it; a posted message would find the array gone.
      int size[2] = {cx, cy};
      pFrame->SendMessage(WM_TIV_FIT_FRAME, (WPARAM)size, 0);
    }
  }
}

void CScreenBase::StartChainLinkInterlocking(void* pData) {
  if (m_pDockStation) m_pDockStation->StartTabInterlocking(this, pData);
}

void CScreenBase::OnInitialScreenBase(int) {}
void CScreenBase::OnInitialScreenBaseFinished(int) {}
void CScreenBase::OnScreenActivate(int) {}
BOOL CScreenBase::OnDrop(COleDataObject*, DROPEFFECT, CPoint) { return FALSE; }
DROPEFFECT CScreenBase::OnDragEnter(COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
DROPEFFECT CScreenBase::OnDragOver(COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
// The default agrees to every close. An override that returns 0 keeps the screen open in
// DestroyDockTabScreen.
int CScreenBase::IsCloseScreenBase(int&, int, int) { return 1; }
void CScreenBase::FloatingScreen(int) {}
int CScreenBase::GetScreenLinkInfo(void*, HWND) { return 0; }

void CScreenBase::CalcDefaultScreenSize(CRect& rect) {
  // Each side falls back on its own: a stored size of 500 by 0 gives 500 by 300.
  rect.SetRect(0, 0, m_nWidth > 0 ? m_nWidth : 400, m_nHeight > 0 ? m_nHeight : 300);
}

LRESULT CScreenBase::OnInterLocking(WPARAM, LPARAM) { return 0; }

// The base record: version, title, design size, chart kind, extra argument, button index.
void CScreenBase::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // Both branches must keep the same order of fields, and derived records depend on it too:
    // CMenuScreen writes its entries in front of this record and reads them back in that order.
    ar << (int)kRecordVersion;
    ar << m_strTitle;
    ar << m_nWidth << m_nHeight << m_nChartKind;
    ar << m_strExtArgument;
    ar << m_nBtnIndex;
  } else {
    int version = 0;
    ar >> version;
    // A version below 1 ends the reading here, with the title, sizes and other members left as
    // they were.
    if (version < 1) return;
    CString title;
    ar >> title;
    ar >> m_nWidth >> m_nHeight >> m_nChartKind;
    ar >> m_strExtArgument;
    ar >> m_nBtnIndex;
    // Going through SetTitle instead of assigning the member also updates the window, tab and
    // frame if they already exist.
    SetTitle(title);
  }
}

// Runs after the window's last message. Screens made by CreateScreen are deleted here, so they
// must come from new, and pointers to them are invalid once DestroyWindow returns.
void CScreenBase::PostNcDestroy() {
  if (m_bAutoDelete) delete this;
}

int CScreenBase::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  // The handle checks keep fonts that already exist, since CreateFont expects an object without
  // one. The negative height asks for characters 12 units high, not counting internal leading.
  if (!m_fontNormal.GetSafeHandle())
    m_fontNormal.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "宋体");
  if (!m_fontBold.GetSafeHandle())
    m_fontBold.CreateFont(-12, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "宋体");
  // The flag is read just here, so a screen that accepts drops must set it before its window is
  // created. OnDestroy revokes the registration; the target object itself lives until the
  // destructor.
  if (m_bUseDragDrop) {
    if (!m_pDropTarget) m_pDropTarget = new CTivOleDragDropTarget(this);
    m_pDropTarget->Register(this);
  }
  return 0;
}

void CScreenBase::OnSize(UINT nType, int cx, int cy) { CWnd::OnSize(nType, cx, cy); }

void CScreenBase::OnDestroy() {
  if (g_pRotateScreen == this) g_pRotateScreen = nullptr;
  if (m_pDropTarget) m_pDropTarget->Revoke();
  // The tab and the station drop their references while the object is still alive, because
  // PostNcDestroy may delete it soon after this handler. The tab pointer is cleared so that later
  // calls such as SetTitle do not reach the tab.
  if (m_pDockTab) m_pDockTab->RemoveScreen(this);
  if (m_pDockStation) m_pDockStation->OnScreenGone(this);
  m_pDockTab = nullptr;
  CWnd::OnDestroy();
}

void CScreenBase::OnTimer(UINT_PTR nIDEvent) { CWnd::OnTimer(nIDEvent); }

BOOL CScreenBase::OnEraseBkgnd(CDC* pDC) {
  CRect rc;
  GetClientRect(&rc);
  pDC->FillSolidRect(&rc, kScreenBack);
  // TRUE tells Windows that the background is done, so no default erasing follows.
  return TRUE;
}

int CScreenBase::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) {
  int result = CWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
  // By default a child window passes this message up to its parent, so a click on a control inside
  // the screen can activate the screen too. The comparison avoids activating the one that is
  // already active.
  if (m_pDockStation && m_pDockStation->m_pActiveScreen != this) m_pDockStation->SetActiveScreenBase(this);
  return result;
}

void CScreenBase::OnSetFocus(CWnd* pOldWnd) {
  CWnd::OnSetFocus(pOldWnd);
  // Covers focus that arrives without a click, for example from the keyboard or from code.
  if (m_pDockStation && m_pDockStation->m_pActiveScreen != this) m_pDockStation->SetActiveScreenBase(this);
}

LRESULT CScreenBase::OnIdleUpdateCmdUI(WPARAM, LPARAM) { return 0; }
// Requests to the main frame that pass through a screen: {int code, HWND, void*}. Code 1030
// asks for the screen's number; the rest are not the screen's to answer.
LRESULT CScreenBase::OnBroadCastingMsg(WPARAM, LPARAM lParam) {
  constexpr int kScreenNumberRequest = 1030;
  if (lParam != 0 && *reinterpret_cast<const int*>(lParam) == kScreenNumberRequest) return m_nScreenNo;
  return 0;
}

LRESULT CScreenBase::OnBroadCastChangeColor(WPARAM, LPARAM) {
  Invalidate();
  return 1;
}

LRESULT CScreenBase::OnInitScreenMsg(WPARAM, LPARAM) { return 0; }
LRESULT CScreenBase::OnInterLockingMsg(WPARAM wParam, LPARAM lParam) { return OnInterLocking(wParam, lParam); }

// A symbol clicked in one of the screen's lists goes to the screens linked with it.
LRESULT CScreenBase::OnSymbolClicked(WPARAM wParam, LPARAM) {
  // wParam carries a pointer to the symbol data. It is handed on unchanged, and nothing is sent
  // when it is null or the screen has no station.
  if (wParam != 0) StartChainLinkInterlocking(reinterpret_cast<void*>(wParam));
  return 0;
}

LRESULT CScreenBase::OnMessageOutString(WPARAM, LPARAM lParam) {
  // lParam is a narrow string that is copied, so the sender's buffer need last just for the call.
  // A null pointer clears the status text.
  SetStatusBarText(lParam ? CString(reinterpret_cast<LPCSTR>(lParam)) : CString());
  return 1;
}

LRESULT CScreenBase::OnGetScreenNumber(WPARAM, LPARAM) { return m_nScreenNo; }
LRESULT CScreenBase::OnGetResizeMode(WPARAM, LPARAM) { return m_bResizingMode ? 1 : 0; }
LRESULT CScreenBase::OnIsOwnResizingWnd(WPARAM, LPARAM) { return 0; }

// The answer is a pointer to the CFont object, not a font handle. The screen keeps ownership, so
// the pointer is good as long as the screen lives; before OnCreate has made the font the answer is
// 0.
LRESULT CScreenBase::OnGetScreenFont(WPARAM, LPARAM) {
  return m_fontNormal.GetSafeHandle() ? reinterpret_cast<LRESULT>(&m_fontNormal) : 0;
}

LRESULT CScreenBase::OnGetScreenBoldFont(WPARAM, LPARAM) {
  return m_fontBold.GetSafeHandle() ? reinterpret_cast<LRESULT>(&m_fontBold) : 0;
}

// The ratios of the current size to the design size, while the screen scales.
LRESULT CScreenBase::OnGetScreenRateCxCy(WPARAM wParam, LPARAM lParam) {
  double* px = reinterpret_cast<double*>(wParam);
  double* py = reinterpret_cast<double*>(lParam);
  // The size checks prevent a division by zero. On a 0 answer neither output is written, so
  // callers keep the values they started with. With a design width of 400 and a client width of
  // 600, the x ratio is 1.5.
  if (!px || !py || !m_bResizingMode || m_nWidth <= 0 || m_nHeight <= 0 || !m_hWnd) return 0;
  CRect rc;
  GetClientRect(&rc);
  *px = (double)rc.Width() / m_nWidth;
  *py = (double)rc.Height() / m_nHeight;
  return 1;
}

LRESULT CScreenBase::OnIsResizingNow(WPARAM, LPARAM) { return m_bResizingMode ? 1 : 0; }
LRESULT CScreenBase::OnGetBaseManager(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(m_pBaseManager); }

LRESULT CScreenBase::OnFitFrame(WPARAM wParam, LPARAM) {
  const int* size = reinterpret_cast<const int*>(wParam);
  // wParam points to two ints, width then height, the same form that ResizeFrame sends to a frame.
  if (size) ResizeFrame(size[0], size[1]);
  return 0;
}
