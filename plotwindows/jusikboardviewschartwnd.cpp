#include "plotwindows/jusikboardviewschartwnd.h"

CChartOrderChartWnd::CChartOrderChartWnd() = default;
CChartOrderChartWnd::~CChartOrderChartWnd() = default;

void CChartOrderChartWnd::SetActiveATLChart2(int bActive) { m_bActiveChart = bActive; }

BEGIN_MESSAGE_MAP(CJusikBoardviewsChartWnd, CWnd)
  ON_WM_ERASEBKGND()
  ON_MESSAGE(WM_TIV_CHART_CHANGE_CODE, &CJusikBoardviewsChartWnd::OnChangeCode)
END_MESSAGE_MAP()

CJusikBoardviewsChartWnd::CJusikBoardviewsChartWnd() = default;
CJusikBoardviewsChartWnd::~CJusikBoardviewsChartWnd() = default;

void CJusikBoardviewsChartWnd::SetScreenBase(CWnd* pScreen) { m_pScreen = pScreen; }
void CJusikBoardviewsChartWnd::SetCodeSelectType(long nType) { m_nCodeSelectType = nType; }

// No chart, so no default symbol either.
void CJusikBoardviewsChartWnd::OnDefaultJongmok() { m_pCode = nullptr; }

// Nothing of its own is kept yet.
void CJusikBoardviewsChartWnd::Serialize(CArchive&) {}

BOOL CJusikBoardviewsChartWnd::OnEraseBkgnd(CDC* pDC) {
  CRect client;
  GetClientRect(&client);
  pDC->FillSolidRect(&client, RGB(255, 255, 255));
  return TRUE;
}

LRESULT CJusikBoardviewsChartWnd::OnChangeCode(WPARAM wParam, LPARAM) {
  m_pCode = reinterpret_cast<CODE_TABLE*>(wParam);
  return m_pCode != nullptr ? 1 : 0;
}
