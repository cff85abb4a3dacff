// The time-and-sales grid (four columns of the tick list) and its host window.
#include "basekit/kitdata.h"
#include "basekit/ownedwindow.h"
#include "basekit/screenback.h"
#include "quoteviews/ticklist.h"

namespace {

const int kTimeKinds[4] = {0, 1, 2, 4};

// The owner screen of a window answers non-zero to 4164 while it must not be laid out.
bool OwnerAllowsLayout(CWnd* pWnd) {
  CWnd* pMain = AfxGetApp() != nullptr ? AfxGetApp()->m_pMainWnd : nullptr;
  if (pMain == nullptr || pMain->GetSafeHwnd() == nullptr) return false;
  auto* pScreen = reinterpret_cast<CWnd*>(pMain->SendMessage(WM_TIV_GET_OWNER_SCREEN, reinterpret_cast<WPARAM>(pWnd)));
  return pScreen != nullptr && pScreen->GetSafeHwnd() != nullptr && pScreen->SendMessage(WM_TIV_GET_RESIZE_MODE) == 0;
}

}  // namespace

IMPLEMENT_DYNCREATE(CFuoptTimeGrid, CSiseReferGrid)

BEGIN_MESSAGE_MAP(CFuoptTimeGrid, CSiseReferGrid)
  ON_WM_SIZE()
END_MESSAGE_MAP()

CFuoptTimeGrid::CFuoptTimeGrid(int bHoldRealtime) {
  InitGridInfo(0, CString(), 4, kTimeKinds, bHoldRealtime, 1);
  SetShowAlwaysScrollBar(1);
}

CFuoptTimeGrid::~CFuoptTimeGrid() = default;

void CFuoptTimeGrid::OnSetup() {
  CSiseReferGrid::OnSetup();
  m_arrColPercent.RemoveAll();
  for (int i = 0; i < 4; ++i) m_arrColPercent.Add(2500);
  ColAutoResize(0);
}

void CFuoptTimeGrid::OnSize(UINT nType, int cx, int cy) {
  CSiseReferGrid::OnSize(nType, cx, cy);
  if (OwnerAllowsLayout(this)) ColResize();
}

// ---- Host -----------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CFuoptTimeGridWnd, CWnd)

BEGIN_MESSAGE_MAP(CFuoptTimeGridWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_WM_DESTROY()
  ON_MESSAGE(WM_TIV_RCV_DATA, &CFuoptTimeGridWnd::OnRcvData)
  ON_COMMAND(ID_TICKLIST_EXCEL, &CFuoptTimeGridWnd::OnExcel)
END_MESSAGE_MAP()

CFuoptTimeGridWnd::CFuoptTimeGridWnd() = default;

CFuoptTimeGridWnd::~CFuoptTimeGridWnd() { delete m_pGrid; }

int CFuoptTimeGridWnd::OnCreate(LPCREATESTRUCT lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  CRect client;
  GetClientRect(&client);
  m_pGrid = new CFuoptTimeGrid(0);
  m_pGrid->CreateEx(this, client, static_cast<UINT>(-1), 1, 1);
  m_pGrid->BringWindowToTop();
  SetCode(m_pCode);
  EnableToolTips(TRUE);
  return 0;
}

void CFuoptTimeGridWnd::SetCode(CODE_TABLE* pCode) {
  if (pCode == nullptr || m_pGrid == nullptr) return;
  static_cast<CIFRequestInfo*>(m_pGrid)->InquiryData(pCode);
  m_pCode = pCode;
}

void CFuoptTimeGridWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (cx > 0 && cy > 0 && m_pGrid != nullptr && m_pGrid->GetSafeHwnd() != nullptr)
    m_pGrid->MoveWindow(1, 0, cx - 1, cy);
}

BOOL CFuoptTimeGridWnd::OnEraseBkgnd(CDC* pDC) { return FillClientWithScreenBack(this, pDC); }

void CFuoptTimeGridWnd::OnDestroy() {
  DestroyOwnedWindow(m_pGrid);
  CWnd::OnDestroy();
}

LRESULT CFuoptTimeGridWnd::OnRcvData(WPARAM wParam, LPARAM lParam) {
  if (m_pGrid != nullptr && m_pGrid->GetSafeHwnd() != nullptr) m_pGrid->SendMessage(WM_TIV_RCV_DATA, wParam, lParam);
  return 0;
}

void CFuoptTimeGridWnd::OnExcel() {
  if (m_pGrid != nullptr) m_pGrid->SendExcelData();
}
