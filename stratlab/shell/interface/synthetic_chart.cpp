// The chart's top window: its two panes, the short-cut column's visibility and width, its
// archive, and the move that follows the host's layout.
#include "stratlab/shell/syntheticchart.h"

#include "legacykit.h"
#include "platform/afxarch.h"
#include "stratlab/shell/interface/chart_frame.h"
#include "stratlab/shell/process_state.h"
#include "stratlab/shell/sidebar/shortcutbarframe.h"
#include "stratlab/shell/chartview.h"
#include "stratengine/ifsystemchart.h"
#include "stratlab/shell/sidebar.h"

namespace {

constexpr char kShortCutFile[] = ".\\TivChartShortCut.ini";
constexpr int kDefaultWidth = 140;
// Both ends are valid: 0 and 4096 pass CheckedWidth unchanged, while -1 and 4097 become 140.
constexpr int kMaxWidth = 4096;         // a wider column read back from a file is not believed
constexpr unsigned kEmbedded = 0x800000;  // the host embeds the chart without side panels
constexpr UINT kFirstPaneId = 0xE900;

bool IsWindowMode(int nMode) { return nMode == 0 || nMode == 1 || nMode == 4; }

int CheckedWidth(int nWidth) { return nWidth >= 0 && nWidth <= kMaxWidth ? nWidth : kDefaultWidth; }

// The deferred move is for hosts under WOW64 and for Windows 5.0 and 6.0; this process is
// native 64-bit, so only the version decides.
bool NeedsDeferredMove() {
  // When the version cannot be read the answer is false and the window moves at once. Major and
  // minor are tested together: 5.0 and 6.0 defer, 6.1 does not because its minor is 1, and 10.0
  // does not because its major is neither 5 nor 6.
  OSVERSIONINFOA version{};
  version.dwOSVersionInfoSize = sizeof version;
  if (!::GetVersionEx(&version)) return false;
  if (version.dwMajorVersion < 5) return true;
  return version.dwMinorVersion == 0 && (version.dwMajorVersion == 5 || version.dwMajorVersion == 6);
}

}  // namespace

// ---- Splitter -------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CChartSplitterWnd, CXTSplitterWnd)

BEGIN_MESSAGE_MAP(CChartSplitterWnd, CXTSplitterWnd)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CChartSplitterWnd::CChartSplitterWnd() : m_bDragPending(FALSE) {
  // Thin bars with no borders around the panes.
  m_cxSplitter = m_cySplitter = 2;
  // With no border share the gap between the panes equals the bar itself, 2 pixels. A share other
  // than 0 would have to be added to the gap below as well.
  m_cxBorderShare = m_cyBorderShare = 0;
  m_cxSplitterGap = m_cySplitterGap = 2;
  m_cxBorder = m_cyBorder = 0;
}

void CChartSplitterWnd::OnLButtonDown(UINT nFlags, CPoint point) {
  // Set before the base handler, which starts the tracking, so the flag already holds while the
  // drag begins. A click beside the bars clears it.
  m_bDragPending = HitTest(point) != noHit;
  CXTSplitterWnd::OnLButtonDown(nFlags, point);
}

void CChartSplitterWnd::OnLButtonUp(UINT nFlags, CPoint point) {
  m_bDragPending = FALSE;
  CXTSplitterWnd::OnLButtonUp(nFlags, point);
}

// ---- Top window -----------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CSyntheticChart, CFrameWnd)

BEGIN_MESSAGE_MAP(CSyntheticChart, CFrameWnd)
  ON_WM_ERASEBKGND()
  ON_WM_DESTROY()
  ON_MESSAGE(WM_CHART_CREATE_VIEW, &CSyntheticChart::OnCreateView)
  ON_MESSAGE(WM_CHART_DEFERRED_MOVE, &CSyntheticChart::OnDeferredMove)
END_MESSAGE_MAP()

CSyntheticChart::CSyntheticChart()
    : m_pChartView(nullptr),
      m_pShortCutBar(nullptr),
      m_hParentWnd(nullptr),
      m_pHost(nullptr),
      m_nLeft(0),
      m_nTop(0),
      m_nRight(0),
      m_nBottom(0),
      m_nChartMode(0),
      m_nToolBar(0),
      m_nWidthPending(1),
      m_uAbility(0),
      m_nShortCutCount1(0),
      m_nShortCutCount2(0),
      m_nUnused1(-1),
      m_nUnused2(-1),
      m_nSerializeMajor(1),
      m_nSerializeMinor(0),
      m_nShortCutWidth(kDefaultWidth),
      m_nModified(0),
      m_ppOwner(nullptr) {}

// Covers an object deleted while its splitter window still exists; after a normal destruction the
// handle is null and nothing happens.
CSyntheticChart::~CSyntheticChart() {
  if (m_Splitter.GetSafeHwnd()) m_Splitter.DestroyWindow();
}

// Fails without side effects when the parent is no window or this object already has one. The
// members are filled before CFrameWnd::Create because that call runs OnCreateClient, which already
// reads the mode, the ability bits and the host.
BOOL CSyntheticChart::Create(HWND hParentWnd, CIFSystemChart* pHost, const CRect& rect, int nMode, int bToolBar) {
  CWnd* parent = hParentWnd && ::IsWindow(hParentWnd) ? CWnd::FromHandle(hParentWnd) : nullptr;
  if (parent == nullptr || GetSafeHwnd()) return FALSE;
  m_hParentWnd = hParentWnd;
  m_pHost = pHost;
  m_nLeft = rect.left;
  m_nTop = rect.top;
  m_nRight = rect.right;
  m_nBottom = rect.bottom;
  m_nChartMode = nMode >= 0 && nMode <= 4 ? nMode : 0;
  m_nToolBar = bToolBar;
  // Cleared first, so a chart without a host has no ability bit set.
  m_uAbility = 0;
  if (m_pHost) m_pHost->TivGetLimitAbility(m_uAbility);
  parent->ModifyStyle(0, WS_CLIPCHILDREN);
  // The first top window of the process hands its host the market formula lists to fill.
  static bool marketListsHanded = false;
  // The flag is set only when there is a host: a first chart without one leaves the hand-over to
  // the next chart that has one.
  if (!marketListsHanded && m_pHost) {
    marketListsHanded = true;
    m_pHost->TivSetSharedBlock(sidebar::SharedMarketFormulaLists(), 30);
  }
  return CFrameWnd::Create(nullptr, "SyntheticChart", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, parent);
}

BOOL CSyntheticChart::PreCreateWindow(CREATESTRUCT& cs) {
  if (!CFrameWnd::PreCreateWindow(cs)) return FALSE;
  // The base class adds the sunken edge, so it is taken off after the base call.
  cs.dwExStyle &= ~static_cast<DWORD>(WS_EX_CLIENTEDGE);
  return TRUE;
}

// Modes 2 and 3 have no section. Callers read null as "no stored side bar state": OnCreateClient
// hides the column and SaveShortCutState writes nothing.
LPCSTR CSyntheticChart::ShortCutSection() const {
  switch (m_nChartMode) {
    case 0: return "RealTime";
    case 1: return "Simulation";
    case 4: return "Synthetic";
    default: return nullptr;
  }
}

BOOL CSyntheticChart::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) {
  // The splitter takes the id of the frame's first pane, the child that CFrameWnd's layout
  // stretches over the client area.
  if (!m_Splitter.CreateStatic(this, 1, 2, WS_CHILD | WS_VISIBLE, kFirstPaneId)) return FALSE;
  // The left pane is made first. Creating the right one makes the chart frame ask for its view,
  // and OnCreateView fills m_pChartView during this call, which the test further down relies on.
  if (!m_Splitter.CreateView(0, 0, RUNTIME_CLASS(CShortCutBarFrame), CSize(kDefaultWidth, 200), pContext) ||
      !m_Splitter.CreateView(0, 1, RUNTIME_CLASS(CStratlabChartFrame), CSize(0, 0), pContext)) {
    m_Splitter.DestroyWindow();
    return FALSE;
  }
  LPCSTR section = ShortCutSection();
  if ((m_uAbility & kEmbedded) || section == nullptr || m_pChartView == nullptr) {
    m_Splitter.HideColumn(0);
    return TRUE;
  }
  legacykit::CProfile profile(kShortCutFile, section);
  const int show = profile.GetProfileIntA("Show", 0);
  // Read before the toggle, since ShowShortCutBar applies this width when the column first
  // appears.
  m_nShortCutWidth = CheckedWidth(profile.GetProfileIntA("Width", kDefaultWidth));
  // The flag is set to the opposite of what is wanted and then toggled: a stored Show of 1 sets 0,
  // and the toggle brings it to 1. Serialize restores the state the same way.
  m_pChartView->SetShortCutBarShown(show ? 0 : 1);
  m_pChartView->ToggleShortCutBar();
  return TRUE;
}

void CSyntheticChart::PostNcDestroy() {
  // Must come before the base call, which deletes this object. The comparison leaves an owner
  // alone that has meanwhile taken another window.
  if (m_ppOwner && *m_ppOwner == this) *m_ppOwner = nullptr;
  CFrameWnd::PostNcDestroy();
}

LRESULT CSyntheticChart::OnCreateView(WPARAM wParam, LPARAM) {
  auto* frame = reinterpret_cast<CStratlabChartFrame*>(wParam);
  if (frame == nullptr) return 0;
  // A repeated request makes no second view and still answers 1; 0 means that there is no view.
  if (m_pChartView == nullptr) {
    m_pChartView = frame->CreateChartView(m_pHost, m_nChartMode, m_nToolBar);
    if (m_pChartView == nullptr) return 0;
    if (m_pShortCutBar) m_pShortCutBar->OnChartViewCreated(m_pChartView);
  }
  return 1;
}

void CSyntheticChart::ShowShortCutBar(BOOL bShow) {
  if (m_Splitter.GetSafeHwnd() == nullptr) return;
  const bool show = bShow && m_pShortCutBar && m_pShortCutBar->IsReady() && IsWindowMode(m_nChartMode) &&
                    !(m_uAbility & kEmbedded);
  if (!show) {
    // A negative hidden column means that none is hidden. The test keeps the column from being
    // hidden twice.
    if (m_Splitter.GetHiddenColumn() < 0) m_Splitter.HideColumn(0);
    return;
  }
  if (m_Splitter.GetHiddenColumn() >= 0) m_Splitter.ShowColumn();
  // The stored width is applied once, at the first showing after construction or a load. Later
  // showings keep the width the user has dragged.
  if (m_nWidthPending) {
    m_Splitter.SetColumnInfo(0, m_nShortCutWidth, 0);
    m_Splitter.RecalcLayout();
    m_nWidthPending = 0;
  }
}

BOOL CSyntheticChart::IsShortCutBarVisible() const {
  return m_Splitter.GetSafeHwnd() && m_Splitter.GetHiddenColumn() < 0;
}

int CSyntheticChart::GetShortCutBarWidth() const {
  // While the width is pending the column has not received it yet, so saving a chart whose side
  // bar was never shown keeps the stored width.
  if (m_nWidthPending || m_Splitter.GetSafeHwnd() == nullptr) return m_nShortCutWidth;
  // The column's width, not its pane window's, which the splitter's borders make narrower:
  // a width saved and read back stays the same. A hidden column keeps its size behind the
  // visible ones.
  if (m_Splitter.GetHiddenColumn() == 0) return m_Splitter.m_pColInfo[m_Splitter.GetColumnCount()].nCurSize;
  int current = 0, minimum = 0;
  m_Splitter.GetColumnInfo(0, current, minimum);
  return current;
}

void CSyntheticChart::SaveShortCutState() {
  LPCSTR section = ShortCutSection();
  if (m_pChartView == nullptr || section == nullptr) return;
  legacykit::CProfile profile(kShortCutFile, section);
  profile.WriteProfileInt("Show", m_pChartView->IsShortCutBarShown());
  profile.WriteProfileInt("Width", GetShortCutBarWidth());
}

// Claims the erase as done, so no background is painted beneath the panes to flicker through.
BOOL CSyntheticChart::OnEraseBkgnd(CDC*) { return TRUE; }

void CSyntheticChart::OnDestroy() {
  // Saved before the base call, while the splitter and the view, both child windows, still exist
  // to be asked.
  SaveShortCutState();
  CFrameWnd::OnDestroy();
}

LRESULT CSyntheticChart::SendCommand(UINT nID) {
  if (m_pChartView == nullptr || m_pChartView->GetSafeHwnd() == nullptr) return 0;
  return m_pChartView->SendMessage(WM_COMMAND, nID, 0);
}

// The chart view takes no formulas from the side bar yet: the trees' picks end here.
void CSyntheticChart::ShortCutAddFormula(_FORMULA_BASICINFO*) {}
void CSyntheticChart::ShortCutAddMarketFormula(MarketFormulaRequest*, int, int, int) {}

COLORREF CSyntheticChart::ShortCutBackColor() { return stratlab::process::ChartMainBackColor(); }

void CSyntheticChart::OpenReportWindow(int nKind) {
  static const UINT kReportCommands[] = {8108, 8252, 8253};
  if (nKind >= 0 && nKind <= 2) SendCommand(kReportCommands[nKind]);
}

void CSyntheticChart::SetChartPosition(const CRect& rect) {
  if (GetSafeHwnd() == nullptr) return;
  // The rectangle is stored before posting because OnDeferredMove reads it from the members: of
  // several pending moves, each ends at the latest rectangle.
  m_nLeft = rect.left;
  m_nTop = rect.top;
  m_nRight = rect.right;
  m_nBottom = rect.bottom;
  if (NeedsDeferredMove()) {
    while (!PostMessage(WM_CHART_DEFERRED_MOVE, 0, 0)) ::Sleep(1);
    return;
  }
  MoveWindow(m_nLeft, m_nTop, m_nRight - m_nLeft, m_nBottom - m_nTop, TRUE);
}

LRESULT CSyntheticChart::OnDeferredMove(WPARAM, LPARAM) {
  MoveWindow(m_nLeft, m_nTop, m_nRight - m_nLeft, m_nBottom - m_nTop, TRUE);
  return 0;
}

void CSyntheticChart::Serialize(CArchive& ar) {
  if (m_pChartView == nullptr) return;
  // A version part of -1 selects the plain layout, which holds the view's data alone, with no side
  // bar state or link flag.
  const bool versioned = m_nSerializeMajor != -1 && m_nSerializeMinor != -1;
  int link = -1;  // the view takes link mode once its panes are back
  if (ar.IsStoring()) {
    if (versioned) {
      // The load below reads in this same order: two counts, shown flag, width, side bar, link
      // flag, then the view. The counts 2 and 2 tell the loader that a link flag follows; with 1
      // and 1 it would not read one.
      ar << 2 << 2 << m_pChartView->IsShortCutBarShown() << GetShortCutBarWidth();
      if (m_pShortCutBar) m_pShortCutBar->Serialize(ar);
      ar << m_pChartView->GetApplyToAll();
    }
  } else {
    m_nWidthPending = 1;
    if (!versioned) {
      m_nShortCutWidth = kDefaultWidth;
      // Plain layout: shown is set to 1 and toggled to 0, so the column starts hidden with the
      // default width.
      m_pChartView->SetShortCutBarShown(1);
      m_pChartView->ToggleShortCutBar();
    } else {
      int shown = 0, width = kDefaultWidth;
      ar >> m_nShortCutCount1 >> m_nShortCutCount2 >> shown >> width;
      m_nShortCutWidth = CheckedWidth(width);
      m_pChartView->SetShortCutBarShown(shown ? 0 : 1);
      m_pChartView->ToggleShortCutBar();
      if (m_pShortCutBar) m_pShortCutBar->Serialize(ar);
      if (m_nShortCutCount1 >= 1 && m_nShortCutCount2 > 1) ar >> link;
    }
  }
  m_pChartView->Serialize(ar);
  if (link >= 0) m_pChartView->SetApplyToAll(link);
  m_nModified = 0;
}

CSyntheticChart* CSyntheticChart::FromView(CWnd* pView) {
  // The search starts at the parent, so passing the top window itself does not find it.
  for (CWnd* wnd = pView ? pView->GetParent() : nullptr; wnd; wnd = wnd->GetParent())
    if (auto* top = dynamic_cast<CSyntheticChart*>(wnd)) return top;
  return nullptr;
}
