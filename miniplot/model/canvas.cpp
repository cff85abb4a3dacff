// The canvas: settings, the x axis, panes and contents, the pane layout, the action tree of
// a rendering and the tooltips' value texts; every change goes up to the control.
#include <algorithm>
#include <cstring>

#include "miniplot/control.h"

namespace miniplot {

CBaseEntity::~CBaseEntity() = default;

// Passes the change from parent to parent until an override, such as the canvas's, handles it. An
// entity without a parent drops the change and returns 0.
LONG CBaseEntity::SetChartChange(int nFlag, ULONG ulValue) {
  return m_pParent ? m_pParent->SetChartChange(nFlag, ulValue) : 0;
}

CAction* CBaseEntity::CreateAction(CRect, CGDIpGraph*) { return nullptr; }

CCanvas::CCanvas(CChartControl* pOwner) : m_pOwner(pOwner) {
  std::memset(&m_font, 0, sizeof m_font);
  // A negative height asks for the character height and not the cell height. The fields left at
  // zero by the memset mean default values to GDI.
  m_font.lfHeight = -11;
  m_font.lfWeight = FW_NORMAL;
  std::strcpy(m_font.lfFaceName, "Tahoma");
}

CCanvas::~CCanvas() {
  // The panes go first, then the axis, and the contents last through m_arContents, the list that
  // AddContent fills.
  for (INT_PTR i = 0; i < m_arSubCanvas.GetSize(); ++i) delete m_arSubCanvas[i];
  m_arSubCanvas.RemoveAll();
  delete m_pXAxis;
  m_pXAxis = nullptr;
  for (INT_PTR i = 0; i < m_arContents.GetSize(); ++i) delete m_arContents[i];
  m_arContents.RemoveAll();
}

void CCanvas::SetXAxisType(int nKind, int nDigits, int nSide) {
  // The axis is created only once, because each content is constructed with a pointer to it. A
  // later call keeps the existing kind and digits and changes nothing but the side. It has to come
  // before AddContent, which returns null without an axis.
  if (!m_pXAxis) {
    if (nKind == XAXIS_TIME) m_pXAxis = new CXAxisTime(this, nDigits);
    else m_pXAxis = new CXAxisBase(this, nKind);
  }
  m_nYAxisSide = nSide;
}

void CCanvas::SetXAxisValueInfo(int nDecimals, int nFractionBase, int nFractionDigits) {
  if (!m_pXAxis) return;
  m_pXAxis->m_nDecimals = nDecimals;
  m_pXAxis->m_nFractionBase = nFractionBase;
  m_pXAxis->m_nFractionDigits = nFractionDigits;
}

void CCanvas::SetForceXDSPKind(int nKind) {
  if (m_pXAxis) m_pXAxis->SetForceKind(nKind);
}

void CCanvas::SetViewCount(int nCount) {
  if (!m_pXAxis) return;
  m_nViewCount = nCount;
  SetChartChange(0, 0);
}

// Creates the class that fits the kind, places the content in a pane and records it in
// m_arContents. The canvas keeps ownership of the returned pointer and deletes it in
// RemoveContent, RemoveAllContents or the destructor.
CContent* CCanvas::AddContent(int nKind, const char* lpszCode, const char* lpszName, int nSubCanvas, int nMerge,
                              int nHeightShare) {
  if (!m_pXAxis) {
    SetChartChange(0, 1);
    return nullptr;
  }
  // The cast turns a negative kind into a very large number, so one comparison rejects both ends:
  // -1 becomes 4294967295, which is above CONTENT_PIE (6).
  if (static_cast<unsigned>(nKind) > CONTENT_PIE) {
    SetChartChange(1, MINIPLOT_ERROR_BAD_KIND);
    return nullptr;
  }
  CContent* pContent = nullptr;
  switch (nKind) {
    case CONTENT_CANDLE: pContent = new CContentCandle(m_pXAxis, lpszCode, lpszName); break;
    case CONTENT_UPDOWN:
    case CONTENT_UPDOWN_FILL: pContent = new CContentBaseLine(nKind, m_pXAxis, lpszCode, lpszName); break;
    case CONTENT_PIE: pContent = new CContentPie(m_pXAxis, lpszCode, lpszName); break;
    default: pContent = new CContent(nKind, m_pXAxis, lpszCode, lpszName); break;
  }
  // An index at or beyond the count appends one pane, and so does a negative one.
  CSubCanvas* pSub = nullptr;
  if (nSubCanvas >= 0 && nSubCanvas < m_arSubCanvas.GetSize()) {
    pSub = m_arSubCanvas[nSubCanvas];
  } else {
    pSub = new CSubCanvas(this);
    m_arSubCanvas.Add(pSub);
  }
  pSub->AddContent(pContent, nMerge, nHeightShare);
  m_arContents.Add(pContent);
  return pContent;
}

// Compares codes without regard to case and removes the first match only; a second content with
// the same code stays. No match sends no change.
void CCanvas::RemoveContent(const char* lpszCode) {
  const CString code = lpszCode ? lpszCode : "";
  for (INT_PTR i = 0; i < m_arContents.GetSize(); ++i) {
    CContent* pContent = m_arContents[i];
    if (pContent->m_strCode.CompareNoCase(code) != 0) continue;
    // Counted before Remove, which unlinks the content from its pane and can change the pane list.
    // A different count afterwards selects change 1, which also rebuilds the axis keys, instead of
    // 0.
    const INT_PTR panes = m_arSubCanvas.GetSize();
    pContent->Remove();
    m_arContents.RemoveAt(i);
    delete pContent;
    // Sent only after the content has left m_arContents, since change 1 makes the axis go through
    // that list.
    SetChartChange(0, panes != m_arSubCanvas.GetSize() ? 1 : 0);
    return;
  }
}

void CCanvas::RemoveAllContents() {
  while (m_arContents.GetSize() > 0) {
    CContent* pContent = m_arContents[0];
    pContent->Remove();
    m_arContents.RemoveAt(0);
    delete pContent;
  }
  // One change after the loop, so the keys are rebuilt once and not for every content.
  SetChartChange(0, 1);
}

// Finds a content whose code is the beginning of the text, this time with case significant. Panes
// are searched in order and the first hit wins: with codes "A" and "AB", the text "AB1" returns
// whichever of the two comes first.
CContent* CCanvas::GetContent(const char* lpszText) {
  if (!lpszText) return nullptr;
  const size_t len = std::strlen(lpszText);
  for (INT_PTR s = 0; s < m_arSubCanvas.GetSize(); ++s) {
    CSubCanvas* pSub = m_arSubCanvas[s];
    for (INT_PTR i = 0; i < pSub->m_arContents.GetSize(); ++i) {
      CContent* pContent = pSub->m_arContents[i];
      const int n = pContent->m_strCode.GetLength();
      if (static_cast<size_t>(n) <= len && std::strncmp(lpszText, pContent->m_strCode, static_cast<size_t>(n)) == 0) {
        return pContent;
      }
    }
  }
  return nullptr;
}

// Deletes the pane as well as unlinking it, so the caller's pointer is invalid afterwards. A pane
// that is not in the list is left alone.
void CCanvas::RemoveSubCanvas(CSubCanvas* pSubCanvas) {
  for (INT_PTR i = 0; i < m_arSubCanvas.GetSize(); ++i) {
    if (m_arSubCanvas[i] == pSubCanvas) {
      m_arSubCanvas.RemoveAt(i);
      delete pSubCanvas;
      return;
    }
  }
}

void CCanvas::SetSubCanvasTitle(int nIndex, const char* lpszTitle) {
  if (nIndex < 0 || nIndex >= m_arSubCanvas.GetSize()) return;
  m_arSubCanvas[nIndex]->SetTitle(lpszTitle);
}

void CCanvas::AddSubCanvasTitle(int nIndex, const char* lpszCode, COLORREF clr) {
  if (nIndex < 0 || nIndex >= m_arSubCanvas.GetSize()) return;
  m_arSubCanvas[nIndex]->AddTitle(lpszCode, clr);
}

void CCanvas::DrawSubCanvasTitle(CDC* pDC) {
  if (m_nTitleMode == 1 || !pDC || !pDC->GetSafeHdc()) return;
  CGDIpGraph graph(pDC->GetSafeHdc(), m_clrBack, m_font, m_clrFont, -1, -1, -1);
  // A title is one line at the top of its pane: panes whose line is outside the DC's clip
  // have nothing to draw.
  CRect clip;
  // If the clip box can't be read, no pane is skipped and all titles are drawn.
  const bool bounded = pDC->GetClipBox(&clip) != ERROR;
  for (INT_PTR i = 0; i < m_arSubCanvas.GetSize(); ++i) {
    const CSubCanvas* pSub = m_arSubCanvas[i];
    CRect line = pSub->m_rcPane;
    // Reaches at least 4 pixels plus two character heights below the pane's top, even in a low
    // pane: top 100, bottom 120 and a character height of 13.5 give 131.
    line.bottom = std::max<LONG>(line.bottom, line.top + 4 + static_cast<LONG>(2 * pSub->m_fCharHeight));
    CRect meet;
    if (bounded && !meet.IntersectRect(&clip, &line)) continue;
    m_arSubCanvas[i]->DrawTitle(&graph);
  }
}

void CCanvas::SetBkColor(COLORREF clr) {
  m_clrBack = clr;
  SetChartChange(0, 0);
}

void CCanvas::SetFontColor(COLORREF clr) {
  m_clrFont = clr;
  SetChartChange(0, 0);
}

void CCanvas::SetGridColor(COLORREF clr) {
  m_clrGrid = clr;
  SetChartChange(0, 0);
}

void CCanvas::SetFont(LOGFONTA font) {
  m_font = font;
  SetChartChange(0, 0);
}

void CCanvas::SetGridMode(int nMode, int nType) {
  m_nGridMode = nMode;
  m_nGridType = nType;
  SetChartChange(0, 0);
}

void CCanvas::SetMargin(int nLeft, int nTop, int nRight, int nBottom) {
  m_nMarginLeft = nLeft;
  m_nMarginTop = nTop;
  m_nMarginRight = nRight;
  m_nMarginBottom = nBottom;
  SetChartChange(0, 0);
}

void CCanvas::GetCanvasRect(RECT* pRect) const {
  if (pRect) *pRect = m_rcCanvas;
}

// With a nonzero flag the value is an error code, which is stored without telling the owner.
// Otherwise 0 and 1 are passed to the owner, and the stored error is cleared: a bad kind in
// AddContent is remembered only until the next change, such as SetBkColor.
LONG CCanvas::SetChartChange(int nFlag, ULONG ulValue) {
  if (nFlag) {
    m_ulLastError = ulValue;
    return 0;
  }
  if (ulValue == 0) {
    if (m_pOwner) m_pOwner->ChartChange(0);
  } else if (ulValue == 1) {
    // The keys are rebuilt before the owner hears of the change, so whatever it does in response
    // finds them current.
    if (m_pXAxis) m_pXAxis->RebuildKeys(m_arContents);
    if (m_pOwner) m_pOwner->ChartChange(1);
  }
  m_ulLastError = 0;
  return 0;
}

void CCanvas::CalcSubCanvasRgn(CGDIpGraph* pGraph) {
  CRect rc(0, 0, 0, 0);
  if (m_pOwner) m_pOwner->GetClientRectBase(rc);
  LayoutSubCanvas(rc, pGraph);
}

// Shares are percentages of the height, and panes without one divide the rest. With a height of
// 401 and shares 30, 0 and 0, the first pane gets 120, leaving 281: the others get 141 and 140. If
// every pane has a share, rounding can leave rows unused at the bottom.
void CCanvas::LayoutSubCanvas(CRect rc, CGDIpGraph* pGraph) {
  rc.bottom -= static_cast<int>(pGraph->m_fXAxisHeight) + m_nMarginBottom;
  m_rcCanvas = CRect(rc.left + m_nMarginLeft, rc.top + m_nMarginTop, rc.right - m_nMarginRight, rc.bottom);
  // The panes span the plot's width: each takes the y-axis strips off for its inner
  // rectangle, where the contents draw on the columns of the x axis.
  const CRect work = m_rcCanvas;
  const int h = m_rcCanvas.bottom - m_rcCanvas.top;
  int fixed = 0, flexible = 0;
  for (INT_PTR i = 0; i < m_arSubCanvas.GetSize(); ++i) {
    const int share = m_arSubCanvas[i]->m_nHeightShare;
    if (share > 0) fixed += share * h / 100;
    else ++flexible;
  }
  const int rest = h - fixed;
  int top = m_rcCanvas.top;
  bool firstFlexible = true;
  for (INT_PTR i = 0; i < m_arSubCanvas.GetSize(); ++i) {
    CSubCanvas* pSub = m_arSubCanvas[i];
    int height = 0;
    if (pSub->m_nHeightShare > 0) {
      height = pSub->m_nHeightShare * h / 100;
    } else {
      // No division by zero here: a pane reaches this branch by the same test that counted it in
      // flexible.
      height = rest / flexible;
      if (firstFlexible) height += rest % flexible;
      firstFlexible = false;
    }
    pSub->m_rcPane = CRect(work.left, top, work.right, top + height);
    pSub->m_bIsLast = i == m_arSubCanvas.GetSize() - 1;
    top += height;
  }
}

CAction* CCanvas::CreateAction(CRect rect, CGDIpGraph* pGraph) {
  if (!m_pXAxis) return nullptr;
  auto* pRoot = new CCanvasAction(m_clrBack, rect, m_clrGrid, m_pXAxis->m_nKind != XAXIS_PIE);
  if (CAction* pAxis = m_pXAxis->CreateAction(
          CRect(rect.left + m_nMarginLeft, rect.top, rect.right - m_nMarginRight, rect.bottom), pGraph)) {
    pRoot->AddChild(pAxis);
  }
  // The same margins and truncated axis height as in LayoutSubCanvas; the two calculations must
  // change together, or the actions no longer match the pane rectangles.
  const CRect rcPanes(rect.left + m_nMarginLeft, rect.top + m_nMarginTop, rect.right - m_nMarginRight,
                      rect.bottom - static_cast<int>(pGraph->m_fXAxisHeight) - m_nMarginBottom);
  for (INT_PTR i = 0; i < m_arSubCanvas.GetSize(); ++i) {
    CAction* pPane = m_arSubCanvas[i]->CreateAction(rcPanes, pGraph);
    // Stored even when null, so that the pane doesn't keep a pointer to the action of an earlier
    // rendering.
    m_arSubCanvas[i]->m_pAction = pPane;
    if (pPane) pRoot->AddChild(pPane);
  }
  return pRoot;
}

void CCanvas::AppendIndex(int nFrom) {
  if (m_pXAxis) m_pXAxis->RebuildIndexMaps(m_arContents, nFrom);
}

void CCanvas::SetPos(CPoint pt) {
  if (m_pXAxis) m_pXAxis->SetCursorPos(pt.x, pt.y);
}

CString CCanvas::GetXValue(CPoint pt) {
  CString text;
  if (m_pXAxis) m_pXAxis->GetValueText(text, pt.x, FALSE);
  return text;
}

CString CCanvas::GetYYValue(CPoint pt, int nSecond) {
  for (INT_PTR i = 0; i < m_arSubCanvas.GetSize(); ++i) {
    const CRect& rc = m_arSubCanvas[i]->m_rcPane;
    // The right and bottom edges are excluded, so a row shared by two panes belongs to the lower
    // one: with panes at 0 to 120 and 120 to 261, row 120 reads from the second. A point outside
    // them all gives an empty text.
    if (pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom) {
      return m_arSubCanvas[i]->GetValueText(nSecond, pt.y);
    }
  }
  return CString();
}

}  // namespace miniplot
