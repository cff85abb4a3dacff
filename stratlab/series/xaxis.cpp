#include "series/xaxis.h"

#include "platform/afxgdi.h"
#include "series/subcanvas.h"

CXAxis::CXAxis()
    : m_nPenStyle(PS_SOLID),
      m_crGrid(RGB(255, 255, 255)),
      m_bShowGrid(1),
      m_bShowDayChange(1),
      m_pXPoint(nullptr),
      m_pPane(nullptr),
      m_bSeconds(1) {}

CXAxis::~CXAxis() = default;

void CXAxis::SetDrawInfo(int nPenStyle, COLORREF crColor, int bShowGrid, int bShowDayChange) {
  m_nPenStyle = nPenStyle;
  m_crGrid = crColor;
  m_bShowGrid = bShowGrid ? 1 : 0;
  m_bShowDayChange = bShowDayChange;
}

void CXAxis::Attach(CXPoint* pXPoint, CSubCanvas* pPane) {
  m_pXPoint = pXPoint;
  m_pPane = pPane;
}

void CXAxis::Draw(CDC* pDC, int) {
  if (!pDC || !m_pPane) return;
  const CRect plot = m_pPane->GetChartRect();
  CPen pen(PS_SOLID, 1, pDC->GetTextColor());
  CPen* old = pDC->SelectObject(&pen);
  pDC->MoveTo(plot.left - 1, plot.top - 1);
  pDC->LineTo(plot.right + 2, plot.top - 1);
  pDC->SelectObject(old);
}
