// The position book's chart as a plain window: it takes the operations and draws nothing.
#include "positionbook/expirationchart.h"

#include "basekit/kitdata.h"

namespace autopanel {

IMPLEMENT_DYNAMIC(COPBExpirationPnLChart, CWnd)

BEGIN_MESSAGE_MAP(COPBExpirationPnLChart, CWnd)
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

COPBExpirationPnLChart::COPBExpirationPnLChart() = default;
COPBExpirationPnLChart::~COPBExpirationPnLChart() = default;

int COPBExpirationPnLChart::SetItems(CPtrArray*) { return 1; }
int COPBExpirationPnLChart::AddItem(OPB_ITEM*, double) { return 1; }
int COPBExpirationPnLChart::RemoveItem(OPB_ITEM*) { return 0; }
int COPBExpirationPnLChart::ModifyItem(OPB_ITEM*, double) { return 0; }
int COPBExpirationPnLChart::ClearItems() { return 1; }
void COPBExpirationPnLChart::CheckUnderlying(OPB_ITEM*, int) {}
int COPBExpirationPnLChart::SetFocusedItem(OPB_ITEM*) { return 1; }
void COPBExpirationPnLChart::ApplyQuotes(CPtrArray*, int) {}
void COPBExpirationPnLChart::SetActive(int bActive) { m_bActive = bActive; }
void COPBExpirationPnLChart::UpdateVolatilityValue() {}

BOOL COPBExpirationPnLChart::OnEraseBkgnd(CDC* pDC) {
  CRect rc;
  GetClientRect(&rc);
  pDC->FillSolidRect(&rc, TIV_AFX_DATA::GetData().clrScreenBack);
  return TRUE;
}

}  // namespace autopanel
