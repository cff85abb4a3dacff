// The toolkit's splitter: flat drawing, hidden columns and rows, a lock against dragging.
#include "toolkitex/xtsplitter.h"

IMPLEMENT_DYNAMIC(CXTSplitterWnd, CSplitterWnd)

BEGIN_MESSAGE_MAP(CXTSplitterWnd, CSplitterWnd)
  ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CXTSplitterWnd::CXTSplitterWnd()
    : m_dwxStyle(0), m_nHiddenCol(-1), m_nHiddenRow(-1), m_bFullDrag(FALSE), m_bClipStyles(TRUE) {}

CXTSplitterWnd::~CXTSplitterWnd() = default;

void CXTSplitterWnd::SetSplitterStyle(DWORD dwxStyle) {
  m_dwxStyle = dwxStyle;
  if (::IsWindow(m_hWnd)) RecalcLayout();
}

void CXTSplitterWnd::SetFlatSplitter(BOOL bFlat) {
  SetSplitterStyle(bFlat ? (m_dwxStyle | XT_SPLIT_FLAT) : (m_dwxStyle & ~XT_SPLIT_FLAT));
}

void CXTSplitterWnd::EnableNoSize(BOOL bNoSize) {
  m_dwxStyle = bNoSize ? (m_dwxStyle | XT_SPLIT_NOSIZE) : (m_dwxStyle & ~XT_SPLIT_NOSIZE);
}

BOOL CXTSplitterWnd::HideColumn(int nColHide) {
  if (m_nHiddenCol >= 0 || m_nCols < 2 || nColHide < 0 || nColHide >= m_nCols) return FALSE;
  // The hidden column's panes take the ids of the last column, behind the visible ones.
  for (int row = 0; row < m_nRows; ++row) {
    CWnd* pane = GetPane(row, nColHide);
    if (pane) {
      pane->ShowWindow(SW_HIDE);
      pane->SetDlgCtrlID(AFX_IDW_PANE_SAVE);
    }
    for (int col = nColHide + 1; col < m_nCols; ++col)
      if (CWnd* p = GetPane(row, col)) p->SetDlgCtrlID(IdFromRowCol(row, col - 1));
    if (pane) pane->SetDlgCtrlID(IdFromRowCol(row, m_nCols - 1));
  }
  CRowColInfo saved = m_pColInfo[nColHide];
  for (int col = nColHide; col < m_nCols - 1; ++col) m_pColInfo[col] = m_pColInfo[col + 1];
  m_pColInfo[m_nCols - 1] = saved;
  --m_nCols;
  m_nHiddenCol = nColHide;
  RecalcLayout();
  return TRUE;
}

BOOL CXTSplitterWnd::ShowColumn() {
  if (m_nHiddenCol < 0) return FALSE;
  int hidden = m_nHiddenCol;
  for (int row = 0; row < m_nRows; ++row) {
    CWnd* pane = GetDlgItem(IdFromRowCol(row, m_nCols));
    if (pane) pane->SetDlgCtrlID(AFX_IDW_PANE_SAVE);
    for (int col = m_nCols - 1; col >= hidden; --col)
      if (CWnd* p = GetPane(row, col)) p->SetDlgCtrlID(IdFromRowCol(row, col + 1));
    if (pane) {
      pane->SetDlgCtrlID(IdFromRowCol(row, hidden));
      pane->ShowWindow(SW_SHOWNA);
    }
  }
  ++m_nCols;
  CRowColInfo saved = m_pColInfo[m_nCols - 1];
  for (int col = m_nCols - 1; col > hidden; --col) m_pColInfo[col] = m_pColInfo[col - 1];
  m_pColInfo[hidden] = saved;
  m_nHiddenCol = -1;
  RecalcLayout();
  return TRUE;
}

BOOL CXTSplitterWnd::HideRow(int nRowHide) {
  if (m_nHiddenRow >= 0 || m_nRows < 2 || nRowHide < 0 || nRowHide >= m_nRows) return FALSE;
  for (int col = 0; col < m_nCols; ++col) {
    CWnd* pane = GetPane(nRowHide, col);
    if (pane) {
      pane->ShowWindow(SW_HIDE);
      pane->SetDlgCtrlID(AFX_IDW_PANE_SAVE);
    }
    for (int row = nRowHide + 1; row < m_nRows; ++row)
      if (CWnd* p = GetPane(row, col)) p->SetDlgCtrlID(IdFromRowCol(row - 1, col));
    if (pane) pane->SetDlgCtrlID(IdFromRowCol(m_nRows - 1, col));
  }
  CRowColInfo saved = m_pRowInfo[nRowHide];
  for (int row = nRowHide; row < m_nRows - 1; ++row) m_pRowInfo[row] = m_pRowInfo[row + 1];
  m_pRowInfo[m_nRows - 1] = saved;
  --m_nRows;
  m_nHiddenRow = nRowHide;
  RecalcLayout();
  return TRUE;
}

BOOL CXTSplitterWnd::ShowRow() {
  if (m_nHiddenRow < 0) return FALSE;
  int hidden = m_nHiddenRow;
  for (int col = 0; col < m_nCols; ++col) {
    CWnd* pane = GetDlgItem(IdFromRowCol(m_nRows, col));
    if (pane) pane->SetDlgCtrlID(AFX_IDW_PANE_SAVE);
    for (int row = m_nRows - 1; row >= hidden; --row)
      if (CWnd* p = GetPane(row, col)) p->SetDlgCtrlID(IdFromRowCol(row + 1, col));
    if (pane) {
      pane->SetDlgCtrlID(IdFromRowCol(hidden, col));
      pane->ShowWindow(SW_SHOWNA);
    }
  }
  ++m_nRows;
  CRowColInfo saved = m_pRowInfo[m_nRows - 1];
  for (int row = m_nRows - 1; row > hidden; --row) m_pRowInfo[row] = m_pRowInfo[row - 1];
  m_pRowInfo[hidden] = saved;
  m_nHiddenRow = -1;
  RecalcLayout();
  return TRUE;
}

void CXTSplitterWnd::OnDrawSplitter(CDC* pDC, ESplitType nType, const CRect& rect) {
  if (!(m_dwxStyle & (XT_SPLIT_FLAT | XT_SPLIT_NOBORDER)) || pDC == nullptr) {
    CSplitterWnd::OnDrawSplitter(pDC, nType, rect);
    return;
  }
  const CXTAuxData& aux = CXTAuxData::GetData();
  CRect rc = rect;
  switch (nType) {
    case splitBorder:
      if (m_dwxStyle & XT_SPLIT_NOBORDER) {
        pDC->Draw3dRect(rc, aux.clr3DFace, aux.clr3DFace);
        rc.DeflateRect(1, 1);
        pDC->Draw3dRect(rc, aux.clr3DFace, aux.clr3DFace);
      } else {
        pDC->Draw3dRect(rc, aux.clr3DShadow, aux.clr3DHilight);
        rc.DeflateRect(1, 1);
        pDC->Draw3dRect(rc, aux.clr3DFace, aux.clr3DFace);
      }
      break;
    case splitBox:
      pDC->Draw3dRect(rc, aux.clr3DFace, aux.clr3DShadow);
      rc.DeflateRect(1, 1);
      pDC->FillSolidRect(rc, aux.clr3DFace);
      break;
    default:
      pDC->FillSolidRect(rc, aux.clr3DFace);
      break;
  }
}

void CXTSplitterWnd::OnInvertTracker(const CRect& rect) { CSplitterWnd::OnInvertTracker(rect); }

int CXTSplitterWnd::HitTest(CPoint pt) const {
  if (m_dwxStyle & XT_SPLIT_NOSIZE) return noHit;
  return CSplitterWnd::HitTest(pt);
}

void CXTSplitterWnd::OnLButtonUp(UINT nFlags, CPoint point) { CSplitterWnd::OnLButtonUp(nFlags, point); }
