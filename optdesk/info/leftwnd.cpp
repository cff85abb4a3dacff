// The left window of an option information screen; in the symbol-list mode it holds the
// option symbol list, whose notices go to the chart pane.
#include "basekit/kitdata.h"
#include "optdesk/optioninfo.h"

namespace {
constexpr UINT kListId = 1011;
}  // namespace

IMPLEMENT_DYNAMIC(COptionInfoLeftWnd, CWnd)

BEGIN_MESSAGE_MAP(COptionInfoLeftWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_MESSAGE(WM_OPTINFO_GET_SYMBOL_COLOR, &COptionInfoLeftWnd::OnGetSymbolColor)
END_MESSAGE_MAP()

COptionInfoLeftWnd::COptionInfoLeftWnd() = default;
COptionInfoLeftWnd::~COptionInfoLeftWnd() = default;

void COptionInfoLeftWnd::SetRightWnd(COptionInfoRightWnd* pRight) {
  m_pRight = pRight;
  m_list.SetNotifyTarget(pRight);
}

int COptionInfoLeftWnd::OnCreate(LPCREATESTRUCT lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  if (m_nMode == 0) m_list.Create(this, kListId);
  return 0;
}

void COptionInfoLeftWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (m_list.GetSafeHwnd() != nullptr && (cx > 0 || cy > 0)) m_list.MoveWindow(0, 0, cx, cy);
}

// The linking code list and the saved selection come with the screen kinds.
void COptionInfoLeftWnd::RestoreSelection(int) {}

void COptionInfoLeftWnd::Serialize(CArchive&) {}

LRESULT COptionInfoLeftWnd::OnGetSymbolColor(WPARAM wParam, LPARAM) {
  if (m_list.GetSafeHwnd() == nullptr) return 0;
  return static_cast<LRESULT>(m_list.GetSymbolRowColor(reinterpret_cast<CODE_TABLE*>(wParam)));
}
