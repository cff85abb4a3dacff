// The base window of an option information screen: the left window beside the chart pane.
#include "basekit/kitdata.h"
#include "basekit/screenback.h"
#include "optdesk/optioninfo.h"

namespace {
constexpr UINT kLeftId = 3002;
constexpr UINT kRightId = 3003;
constexpr int kLeftWidth = 400;
constexpr DWORD kChildStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
}  // namespace

IMPLEMENT_DYNAMIC(COptionInfoChartBaseWnd, CWnd)

BEGIN_MESSAGE_MAP(COptionInfoChartBaseWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_WM_DESTROY()
  ON_MESSAGE(WM_OPTINFO_TOGGLE_LIST, &COptionInfoChartBaseWnd::OnToggleList)
END_MESSAGE_MAP()

COptionInfoChartBaseWnd::COptionInfoChartBaseWnd() = default;

// After OnDestroy both pointers are null and nothing is deleted here; this frees panes whose
// parent window never got that far.
COptionInfoChartBaseWnd::~COptionInfoChartBaseWnd() {
  delete m_pLeft;
  delete m_pRight;
}

int COptionInfoChartBaseWnd::OnCreate(LPCREATESTRUCT lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  CWinApp* app = AfxGetApp();
  if (app != nullptr && app->m_pMainWnd != nullptr && app->m_pMainWnd->GetSafeHwnd() != nullptr)
    m_pScreen = reinterpret_cast<CScreenBase*>(
        app->m_pMainWnd->SendMessage(WM_TIV_GET_OWNER_SCREEN, reinterpret_cast<WPARAM>(this)));
  m_pLeft = CreateLeftWnd();
  m_pRight = CreateRightWnd();
  // Returning 0 keeps the window alive without its panes, which is why the other methods test each
  // pane before using it.
  if (m_pLeft == nullptr || m_pRight == nullptr) return 0;
  // The panes are linked before either window is created, so their creation handlers can already
  // reach each other.
  m_pRight->SetLeftWnd(m_pLeft);
  m_pLeft->SetMode(GetLeftWndMode());
  m_pLeft->SetRightWnd(m_pRight);
  // When the right pane fails, the left one gets no window either, though both objects remain.
  if (!m_pRight->Create(nullptr, "", kChildStyle, CRect(0, 0, 0, 0), this, kRightId)) return 0;
  m_pRight->BringWindowToTop();
  if (m_pLeft->Create(nullptr, "", kChildStyle, CRect(0, 0, 0, 0), this, kLeftId)) m_pLeft->BringWindowToTop();
  return 0;
}

void COptionInfoChartBaseWnd::Layout() {
  CRect client;
  GetClientRect(&client);
  // In a client 1000 wide the right pane starts at 400 and is 600 wide; with the list hidden it
  // takes all 1000. The hidden left pane keeps its window at zero width, and so its state.
  const int left = m_bLeftHidden ? 0 : kLeftWidth;
  if (m_pLeft != nullptr && m_pLeft->GetSafeHwnd() != nullptr) m_pLeft->MoveWindow(0, 0, left, client.Height());
  if (m_pRight != nullptr && m_pRight->GetSafeHwnd() != nullptr)
    m_pRight->MoveWindow(left, 0, client.Width() - left, client.Height());
}

void COptionInfoChartBaseWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  // A size of 0 by 0, as on minimising, leaves the panes as they were.
  if (cx > 0 || cy > 0) Layout();
}

BOOL COptionInfoChartBaseWnd::OnEraseBkgnd(CDC* pDC) { return FillClientWithScreenBack(this, pDC); }

void COptionInfoChartBaseWnd::OnDestroy() {
  for (CWnd** child : {reinterpret_cast<CWnd**>(&m_pLeft), reinterpret_cast<CWnd**>(&m_pRight)}) {
    if (*child == nullptr) continue;
    // The window is destroyed while its object is still whole, so the pane's own handlers run
    // before the delete.
    if ((*child)->GetSafeHwnd() != nullptr) (*child)->DestroyWindow();
    delete *child;
    *child = nullptr;
  }
  CWnd::OnDestroy();
}

LRESULT COptionInfoChartBaseWnd::OnToggleList(WPARAM wParam, LPARAM) {
  m_bLeftHidden = static_cast<int>(wParam);
  Layout();
  return 1;
}

// A four-byte number leads the record, written as zero and ignored on reading. It must stay, and
// the left pane must come before the right, or saved layouts would be read out of step.
void COptionInfoChartBaseWnd::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    const int32_t zero = 0;
    ar.Write(&zero, sizeof zero);
  } else {
    int32_t skipped = 0;
    ar.EnsureRead(&skipped, sizeof skipped);
  }
  if (m_pLeft != nullptr) m_pLeft->Serialize(ar);
  if (m_pRight != nullptr) m_pRight->Serialize(ar);
}

void COptionInfoChartBaseWnd::OnInitialScreenBaseFinished(int fromLayout) {
  if (m_pLeft != nullptr && m_pLeft->GetSafeHwnd() != nullptr) m_pLeft->RestoreSelection(fromLayout);
}
