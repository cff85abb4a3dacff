// The chart pane of an option information screen: it keeps the symbols the list passes on.
#include "basekit/kitdata.h"
#include "optdesk/optioninfo.h"

IMPLEMENT_DYNAMIC(COptionInfoRightWnd, CWnd)

BEGIN_MESSAGE_MAP(COptionInfoRightWnd, CWnd)
  ON_WM_ERASEBKGND()
  ON_MESSAGE(WM_OPTINFO_ADD_SYMBOL, &COptionInfoRightWnd::OnAddSymbol)
  ON_MESSAGE(WM_OPTINFO_REMOVE_SYMBOL, &COptionInfoRightWnd::OnRemoveSymbol)
  ON_MESSAGE(WM_OPTINFO_SET_LINKED_FUTURES, &COptionInfoRightWnd::OnSetLinkedFutures)
  ON_MESSAGE(WM_OPTINFO_CLEAR, &COptionInfoRightWnd::OnClear)
END_MESSAGE_MAP()

COptionInfoRightWnd::COptionInfoRightWnd() = default;
COptionInfoRightWnd::~COptionInfoRightWnd() = default;

BOOL COptionInfoRightWnd::OnEraseBkgnd(CDC* pDC) {
  CRect rc;
  GetClientRect(&rc);
  pDC->FillSolidRect(&rc, RGB(255, 255, 255));
  return TRUE;
}

LRESULT COptionInfoRightWnd::OnAddSymbol(WPARAM wParam, LPARAM) {
  auto* p = reinterpret_cast<CODE_TABLE*>(wParam);
  if (p == nullptr) return 0;
  for (INT_PTR i = 0; i < m_arrSymbols.GetSize(); ++i)
    if (m_arrSymbols[i] == p) return 0;
  m_arrSymbols.Add(p);
  return 1;
}

LRESULT COptionInfoRightWnd::OnRemoveSymbol(WPARAM wParam, LPARAM) {
  for (INT_PTR i = 0; i < m_arrSymbols.GetSize(); ++i)
    if (m_arrSymbols[i] == reinterpret_cast<void*>(wParam)) {
      m_arrSymbols.RemoveAt(i);
      return 1;
    }
  return 0;
}

LRESULT COptionInfoRightWnd::OnSetLinkedFutures(WPARAM, LPARAM) { return 1; }

LRESULT COptionInfoRightWnd::OnClear(WPARAM, LPARAM) {
  m_arrSymbols.RemoveAll();
  return 1;
}

void COptionInfoRightWnd::Serialize(CArchive&) {}
