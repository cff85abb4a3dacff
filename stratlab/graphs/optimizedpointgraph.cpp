// The optimisation report's two-dimensional graph stand-in.
#include "stratlab/graphs/optimizedpointgraph.h"

void COptimizedPointGraph::SetData(CPtrArray* pXValues, CPtrArray* pResults, CPtrArray* pZValues, int nLineMode) {
  m_pXValues = pXValues;
  m_pResults = pResults;
  m_pZValues = pZValues;
  m_nLineMode = nLineMode;
}

void COptimizedPointGraph::InitGraph() {
  ++m_nInits;
  m_nPointCount = m_pXValues ? static_cast<int>(m_pXValues->GetSize()) : 0;
  PaintFrame();
}

void COptimizedPointGraph::Redraw(int) { PaintFrame(); }

void COptimizedPointGraph::PaintFrame() {
  if (GetSafeHwnd() == nullptr || !m_bmpBack.GetSafeHandle()) return;
  CDC dc;
  PrepareMemDC(dc);
  dc.SetViewportOrg(0, 0);
  CRect frame = m_rcClient;
  frame.DeflateRect(4, 4);
  dc.Draw3dRect(frame, RGB(0, 0, 0), RGB(0, 0, 0));
  CString count;
  count.Format("%d", m_pResults ? static_cast<int>(m_pResults->GetSize()) : 0);
  dc.DrawText(count, frame, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  ReleaseMemDC(dc);
  Invalidate(FALSE);
}
