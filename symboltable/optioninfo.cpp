// The option information window of the automation line: answers a strategy's option
// questions for one product from the option quote cache.
#include "basekit/basekit.h"
#include "symboltable/symboltable.h"

IMPLEMENT_DYNAMIC(CSpotOptionInfoWnd, CWnd)

BEGIN_MESSAGE_MAP(CSpotOptionInfoWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CSpotOptionInfoWnd::CSpotOptionInfoWnd(void* pProduct) : m_pProduct(static_cast<SPOT_OPTION_PRODUCT*>(pProduct)) {}

CSpotOptionInfoWnd::~CSpotOptionInfoWnd() = default;

int CSpotOptionInfoWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  m_arMonths.RemoveAll();
  if (m_pProduct) m_arMonths.Append(m_pProduct->arMonths);
  m_nMonthCount = static_cast<int>(m_arMonths.GetSize() < 2 ? m_arMonths.GetSize() : 2);
  RegOptionSiseWndAutoUpdate(1);
  if (CWnd* main = AfxGetMainWnd(); main && ::IsWindow(main->GetSafeHwnd()))
    m_pSiseWnd = reinterpret_cast<COptionSiseWnd*>(main->SendMessage(WM_TIV_GET_OPTION_SISE_WND));
  if (m_pProduct) m_pCodeTable = CCodeTableMan::GetCodeRecord(m_pProduct->strCode);
  if (m_pCodeTable) {
    m_strCode = FieldText(m_pCodeTable->szCode, sizeof m_pCodeTable->szCode, FieldTrim::TrailingSpaces);
    m_strExchange = FieldText(m_pCodeTable->szExchangeId, sizeof m_pCodeTable->szExchangeId, FieldTrim::TrailingSpaces);
  }
  return 0;
}

void CSpotOptionInfoWnd::OnDestroy() {
  RegOptionSiseWndAutoUpdate(0);
  CWnd::OnDestroy();
}

void CSpotOptionInfoWnd::RegOptionSiseWndAutoUpdate(int bRegister) {
  CWnd* main = AfxGetMainWnd();
  if (!main || !::IsWindow(main->GetSafeHwnd())) return;
  int flag = bRegister ? 1 : 0;
  MAINFRAME_REQUEST request{TIV_REQUEST_OPTION_RCV_WND, GetSafeHwnd(), &flag};
  main->SendMessage(WM_TIV_MAINFRAME_REQUEST, 0, reinterpret_cast<LPARAM>(&request));
}

CString CSpotOptionInfoWnd::GetMonthStr(int nIndex) {
  if (nIndex < 0 || nIndex >= m_arMonths.GetSize()) return CString();
  CString entry = m_arMonths[nIndex];
  const int semi = entry.Find(';');
  if (semi >= 0) entry = entry.Left(semi);
  return entry.GetLength() > 4 ? entry.Right(4) : entry;
}

int CSpotOptionInfoWnd::GetRcvStatus() {
  if (!m_pSiseWnd || !m_pCodeTable) return 0;
  CString month = FieldText(m_pCodeTable->szMonth, sizeof m_pCodeTable->szMonth, FieldTrim::TrailingSpaces);
  if (month.GetLength() > 4) month = month.Right(4);
  return m_pSiseWnd->GetRcvStatus(m_pCodeTable, month);
}

CString CSpotOptionInfoWnd::OnSpotOI_GetATMCallCode(int nMonth, int nOffset) {
  if (!m_pSiseWnd || nMonth < 0 || nMonth >= m_nMonthCount) return CString();
  return m_pSiseWnd->GetATMFullCode(m_strCode, m_strExchange, 1, GetMonthStr(nMonth), nOffset);
}

CString CSpotOptionInfoWnd::OnSpotOI_GetATMPutCode(int nMonth, int nOffset) {
  if (!m_pSiseWnd || nMonth < 0 || nMonth >= m_nMonthCount) return CString();
  return m_pSiseWnd->GetATMFullCode(m_strCode, m_strExchange, 0, GetMonthStr(nMonth), nOffset);
}

int CSpotOptionInfoWnd::OnSpotOI_GetATMCount(int nSide, int nMonth) {
  if (!m_pSiseWnd || nMonth < 0 || nMonth >= m_nMonthCount) return -1;
  return m_pSiseWnd->GetATMCount(m_strCode, m_strExchange, nSide, GetMonthStr(nMonth));
}

CString CSpotOptionInfoWnd::OnSpotOI_GetCodeByExercisePrice(int nCallPut, double dStrike) {
  if (!m_pSiseWnd || m_nMonthCount < 1) return CString();
  return m_pSiseWnd->GetCodeByExercisePrice(m_strCode, m_strExchange, dStrike, nCallPut, GetMonthStr(0));
}

double CSpotOptionInfoWnd::OnSpotOI_GetItemValue(int nSelect, int nOffset, int nItem, int nLevel) {
  const int month = nSelect >= 2 ? 1 : 0;
  if (!m_pSiseWnd || nSelect < 0 || month >= m_nMonthCount) return 0;
  return m_pSiseWnd->GetOptionData(m_strCode, m_strExchange, nSelect, GetMonthStr(month), nOffset, nItem, nLevel);
}

double CSpotOptionInfoWnd::OnSpotOI_GetItemValue(const char* pszCode, int nItem, int nLevel) {
  if (!m_pSiseWnd || !pszCode) return 0;
  return m_pSiseWnd->GetOptionData(CString(pszCode), nItem, nLevel);
}

double CSpotOptionInfoWnd::OnSpotOI_GetRiskFreeRate() { return m_pSiseWnd ? m_pSiseWnd->GetOptionRiskFreeRate() : 0; }

double CSpotOptionInfoWnd::OnSpotOI_GetVolatility() { return m_pSiseWnd ? m_pSiseWnd->GetOptionVolatility() : 0; }
