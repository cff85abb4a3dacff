#include "dealpad/pricesteps.h"

#include "basekit/kitdata.h"
#include "basekit/window_messages.h"
#include "common/symbolfields.h"
#include "dealpad/orderset.h"
#include "dock.h"

IMPLEMENT_DYNAMIC(CBaseWnd, CWnd)

CBaseWnd::CBaseWnd() = default;
CBaseWnd::~CBaseWnd() = default;

void CBaseWnd::SetCodeTable(CODE_TABLE* pCode) {
  m_pCodeTable = pCode;
  m_nDecimal = DecimalUnit();
}

CODE_TABLE* CBaseWnd::GetCodeTable() { return m_pCodeTable; }

int CBaseWnd::DecimalUnit() { return dealpad::PriceDecimals(m_pCodeTable); }

ORDERSET_STRUCT CBaseWnd::GetOrderSettingInfo() {
  ORDERSET_STRUCT set{};
  COrderSetupDlg::LoadParam(set);
  return set;
}

CScreenBase* CBaseWnd::GetScreenBaseWnd() {
  CWnd* pMain = AfxGetMainWnd();
  if (pMain == nullptr || pMain->GetSafeHwnd() == nullptr) return nullptr;
  return reinterpret_cast<CScreenBase*>(pMain->SendMessage(WM_TIV_GET_OWNER_SCREEN, reinterpret_cast<WPARAM>(this)));
}

void CBaseWnd::SetStatusBarText(CString strText) {
  CScreenBase* pScreen = GetScreenBaseWnd();
  if (pScreen != nullptr && pScreen->GetSafeHwnd() != nullptr) pScreen->SetStatusBarText(strText);
}

void CBaseWnd::SetStatusBarText(UINT nStringID, int nPiece) {
  CString text;
  text.LoadString(nStringID);
  if (nPiece >= 0) text = ConvertStringTable(text, nPiece);
  SetStatusBarText(text);
}
