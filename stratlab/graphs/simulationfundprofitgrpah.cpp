#include "stratlab/graphs/simulationfundprofitgrpah.h"

#include <algorithm>
#include <cmath>

#include "legacykit.h"
#include "widgetlegacy/common.h"
#include "stratlab/graphs/simulationgraphrecords.h"

namespace {
constexpr UINT kLabels = 62480;  // "profit or loss : |largest unrealised loss : |... profit : "
}  // namespace

CSimulationFundProfitGrpah::~CSimulationFundProfitGrpah() { delete[] m_pSecond; }

void CSimulationFundProfitGrpah::BuildPoints() {
  AllocPositions();
  RenewPointValues(m_pValues);
  RenewPointValues(m_pSecond);
  for (int i = 0; i < m_nPointCount; ++i) {
    const auto* item = static_cast<const GRAPH_TRADE_EXCURSION*>(m_pDataSource->GetAt(i));
    const double second = m_nDrawMode == 5 ? item->RunUp : item->RunDown;
    m_pValues[i] = {item->Number, item->Result};
    m_pSecond[i] = {item->Number, second};
    m_pPositions[i].key = static_cast<LONGLONG>(item->Number);
    m_pPositions[i].x = BuiltPointX(i);
    m_dRange[1][0] = std::min({m_dRange[1][0], item->Result, second});
    m_dRange[1][1] = std::max({m_dRange[1][1], item->Result, second});
  }
  WidenEqualRange();
}

void CSimulationFundProfitGrpah::DrawGraph(CDC* pDC) {
  const int saved = pDC->SaveDC();
  DrawTradeFrame(pDC, 2);
  if (m_nDrawMode == 1 || m_nDrawMode == 5) DrawRangeBars(pDC, m_pSecond, kRise, kFall);
  pDC->RestoreDC(saved);
}

void CSimulationFundProfitGrpah::DrawRangeBars(CDC* pDC, const PointValue* pSecond, COLORREF clrUp, COLORREF clrDown) {
  if (!pSecond || !m_pValues || !m_pPositions) return;
  const CRect& r = m_rcRightAxis;
  const double low = m_dRange[1][0], high = m_dRange[1][1];
  auto y = [&](double v) { return ValueToY(v, low, high, r.left, r.top, r.right, r.bottom); };
  CPen black(PS_SOLID, 1, RGB(0, 0, 0)), up(PS_SOLID, 1, clrUp), down(PS_SOLID, 1, clrDown);
  CBrush upBrush(clrUp), downBrush(clrDown);
  const int w = std::max(1, static_cast<int>(std::min(m_dBarWidth, 1e9)));
  const int half = static_cast<int>(w * 0.5);
  CPen* oldPen = pDC->SelectObject(&black);
  CBrush* oldBrush = pDC->SelectObject(&upBrush);
  const int zero = y(0);
  pDC->MoveTo(m_rcPlot.left + 1, zero);
  pDC->LineTo(m_rcPlot.right + 1, zero);
  for (int i = m_nFirst; i <= m_nLast && i < m_nPointCount; ++i) {
    const int x = m_pPositions[i].x;
    int top = y(m_pValues[i].y), bottom = y(pSecond[i].y);
    const int left = x - half;
    int right = x + half;
    if (right == left) right = left + 1;
    if (bottom == top) bottom = top + 1;
    const bool profit = m_pValues[i].y > 0;
    pDC->SelectObject(profit ? &up : &down);
    pDC->SelectObject(profit ? &upBrush : &downBrush);
    pDC->Rectangle(left, top, right, bottom);
  }
  pDC->SelectObject(oldBrush);
  pDC->SelectObject(oldPen);
}

void CSimulationFundProfitGrpah::ShowPointInfo(int nIndex, BOOL bErase) {
  if (!CanShowPoint(nIndex) || !m_pSecond) return;
  const auto* item = static_cast<const GRAPH_TRADE_EXCURSION*>(m_pDataSource->GetAt(nIndex));
  const CString labels = widgetlegacy::LoadKitString(kLabels);
  const double profit = m_pValues[nIndex].y;
  PointText text(*this, bErase, m_rcPlot.left + 3, m_rcPlot.top + 3);
  text.Date(item->ExitStamp);
  text.Plain(legacykit::ConvertStringTable(labels, 0), FALSE);
  text.Money(profit);
  text.Plain(legacykit::ConvertStringTable(labels, m_nDrawMode == 5 ? 2 : 1), FALSE);
  text.Value(m_pSecond[nIndex].y, profit > 0 ? kRise : kFall);
  NotePointShown(nIndex, bErase);
}
