/*
 * Ties a view window's life to the splitter tree around it: creation hangs a dock handle with its
 * own drag state on the window, and destruction takes the view out of its node before telling the
 * splitter. Insertions are passed to the owning node. The view's layout record holds just its flag
 * and index; the tree's shape is written by the nodes.
 */
#include "stratlab/canvas/canvas_view_base.h"

#include "platform/afxarch.h"
#include "stratlab/canvas/chart_context.h"
#include "stratlab/canvas/chart_craft.h"
#include "stratlab/canvas/chart_splitter.h"

IMPLEMENT_DYNAMIC(CCanvasViewWndBase, CWnd)

BEGIN_MESSAGE_MAP(CCanvasViewWndBase, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CCanvasViewWndBase::CCanvasViewWndBase(CChartSplitter* pSplitter)
    : m_pOwnerNode(nullptr), m_bMaximized(0), m_nViewIndex(0), m_pSplitter(pSplitter) {}

CCanvasViewWndBase::~CCanvasViewWndBase() = default;

int CCanvasViewWndBase::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  // A handle that can't be created doesn't fail the view: it just gets no drag context.
  if (m_DockHandle.Create(AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW)), "", WS_CHILD | WS_VISIBLE,
                          CRect(0, 0, 0, 0), this, kDockHandleId))
    m_DockHandle.SetContext(new CChartContext(m_pSplitter, this));
  return 0;
}

void CCanvasViewWndBase::OnDestroy() {
  if (m_pSplitter && m_bMaximized) m_pSplitter->MaximizeView(this, 1);
  // The node drops its pointer here, before the window is gone, so the tree keeps no destroyed
  // view.
  if (m_pOwnerNode) m_pOwnerNode->RemoveView(this);
  CWnd::OnDestroy();
  if (m_pSplitter) m_pSplitter->OnViewDestroyed(this);
}

void CCanvasViewWndBase::InsertViewBeside(CCanvasViewWndBase* pView, int nSide) {
  if (m_pOwnerNode && pView) m_pOwnerNode->InsertViewBeside(this, nSide, pView);
}

int CCanvasViewWndBase::IsAtRightEdge() const {
  if (m_bMaximized) return 1;
  if (GetSafeHwnd() == nullptr || m_pSplitter == nullptr || m_pSplitter->GetSafeHwnd() == nullptr) return 0;
  CRect mine, splitter;
  GetWindowRect(&mine);
  m_pSplitter->GetWindowRect(&splitter);
  // With the splitter's right at 800, a view ending at 799 gives 1 and one ending at 798 gives 0.
  return splitter.right - mine.right < 2 ? 1 : 0;
}

void CCanvasViewWndBase::SerializeView(CArchive& ar, CCanvasViewWndBase** ppMaximized) {
  if (ar.IsStoring()) {
    ar << 0 << m_bMaximized << m_nViewIndex;
    return;
  }
  int version = 0;
  ar >> version;
  if (version != 0) return;
  int maximized = 0, index = 0;
  ar >> maximized >> index;
  m_nViewIndex = index;
  // The flag is only reported to the caller; m_bMaximized stays unchanged by loading.
  if (maximized && ppMaximized) *ppMaximized = this;
}
