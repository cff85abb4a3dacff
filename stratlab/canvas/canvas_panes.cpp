// The canvas's pane list: adding and deleting panes, the pane queries, hiding a pane into
// another, the pane-share flag, the background and the host's margin.
#include <algorithm>
#include <new>

#include "stratlab/canvas/canvas.h"
#include "legacykit.h"
#include "stratlab/objects/stock.h"
#include "stratlab/series/chartobject.h"
#include "stratlab/series/subcanvas.h"
#include "stratengine/ifsystemchart.h"

// Keeps the ordered list of panes and answers questions about it, with hidden panes remaining in
// the list and counting in every index. Adding or deleting a pane shares the height out anew
// through ResetPaneShares, while hiding one gives its height to a receiver and leaves the others
// alone. m_bPaneShare is a stored result that CheckPaneShare works out again, as DeleteSubCanvas
// does after a removal.
CSubCanvas* CCanvas::AddSubCanvas() {
  CSubCanvas* pane = nullptr;
  try {
    pane = new CSubCanvas(this);
    m_SubCanvasList.AddTail(pane);
  } catch (const std::bad_alloc&) {
    delete pane;
    legacykit::AfxThrowMemoryTivException();
  }
  ResetPaneShares(0, 0);
  return pane;
}

int CCanvas::GetSubCanvasIndex(const CSubCanvas* pPane) const {
  int index = 0;
  for (POSITION pos = m_SubCanvasList.GetHeadPosition(); pos; ++index)
    if (m_SubCanvasList.GetNext(pos) == pPane) return index;
  return -1;
}

CSubCanvas* CCanvas::GetSubCanvasAt(int nIndex) const {
  if (nIndex < 0 || nIndex >= GetSubCanvasCount()) return nullptr;
  // The range test above matters because FindIndex gives a null position past the end, which GetAt
  // must not be given.
  return static_cast<CSubCanvas*>(m_SubCanvasList.GetAt(m_SubCanvasList.FindIndex(nIndex)));
}

CSubCanvas* CCanvas::FindVisibleSubCanvasFrom(int nIndex) const {
  // The pane at nIndex itself is a candidate: with pane 1 hidden, a search from 1 finds pane 2,
  // and one from 0 finds pane 0.
  for (int i = nIndex < 0 ? 0 : nIndex; i < GetSubCanvasCount(); ++i) {
    CSubCanvas* pane = GetSubCanvasAt(i);
    if (!pane->GetHiddenFlag()) return pane;
  }
  return nullptr;
}

int CCanvas::HasHiddenSubCanvas() const {
  for (POSITION pos = m_SubCanvasList.GetHeadPosition(); pos;)
    if (static_cast<CSubCanvas*>(m_SubCanvasList.GetNext(pos))->GetHiddenFlag()) return 1;
  return 0;
}

int CCanvas::GetVisibleSubCanvasCount() const {
  int visible = 0;
  for (POSITION pos = m_SubCanvasList.GetHeadPosition(); pos;)
    visible += static_cast<CSubCanvas*>(m_SubCanvasList.GetNext(pos))->GetHiddenFlag() ? 0 : 1;
  return visible;
}

int CCanvas::IsLastSubCanvas(const CSubCanvas* pPane) const {
  // GetTail must not be called on an empty list, hence the test before it.
  return !m_SubCanvasList.IsEmpty() && m_SubCanvasList.GetTail() == pPane ? 1 : 0;
}

CDrawObject* CCanvas::GetSubCanvasMainObject(int nIndex) const {
  CSubCanvas* pane = GetSubCanvasAt(nIndex);
  return pane ? pane->GetFirstObject() : nullptr;
}

void CCanvas::DeleteSubCanvas(CSubCanvas* pPane) {
  POSITION pos = m_SubCanvasList.Find(pPane);
  if (!pos) return;
  m_SubCanvasList.RemoveAt(pos);
  // Done while the pane still exists, so that the selection does not go on referring to a deleted
  // pane.
  if (m_pSelectObject && m_pSelectObject->GetSubCanvas() == pPane) m_pSelectObject = nullptr;
  delete pPane;
  ResetPaneShares(0, 0);
  CheckPaneShare();
}

void CCanvas::HideSubCanvasInto(CSubCanvas* pReceiver, CSubCanvas* pPane) {
  if (!pReceiver || !pPane || pReceiver == pPane) return;
  // Both this rectangle and the total area are read before anything is resized. With panes at
  // 0-300 and 300-400, hiding the second first would shrink the area to 300 and make the
  // receiver's ratio 133 instead of 100.
  const CRect given = pPane->GetPaneRect();
  CRect area;
  if (!m_SubCanvasList.IsEmpty()) {
    area.top = static_cast<CSubCanvas*>(m_SubCanvasList.GetHead())->GetPaneRect().top;
    area.bottom = static_cast<CSubCanvas*>(m_SubCanvasList.GetTail())->GetPaneRect().bottom;
  }
  pPane->SetSavedHeight(pReceiver->GetSavedHeight());
  pPane->SetPaneRect(given.left, given.top, given.right, given.top);
  pPane->SetPaneRatio(0.0);
  pPane->SetDisplayMode(1);
  pPane->SetHiddenFlag(1);
  CRect grown = pReceiver->GetPaneRect();
  // The receiver grows only at its bottom edge, so the panes stay joined without a gap or overlap
  // only when pPane lies directly below it.
  grown.bottom += given.Height();
  pReceiver->SetPaneRect(grown.left, grown.top, grown.right, grown.bottom);
  pReceiver->SetPaneRatio(area.Height() > 0 ? grown.Height() * 100.0 / area.Height() : 100.0);
  pReceiver->SetDisplayMode(0);
}

int CCanvas::CheckPaneShare() {
  m_bPaneShare = 0;
  CChartObject* chart = m_pMainStock ? m_pMainStock->GetPriceChart() : nullptr;
  CSubCanvas* mainPane = chart ? chart->GetSubCanvas() : nullptr;
  if (m_pMainStock) {
    CDrawObject* head = mainPane ? mainPane->GetFirstObject() : nullptr;
    // Holds until a visible pane begins with another object than the main pane does; without a
    // main stock the flag stays 0.
    m_bPaneShare = 1;
    for (POSITION pos = m_SubCanvasList.GetHeadPosition(); pos;) {
      CSubCanvas* pane = static_cast<CSubCanvas*>(m_SubCanvasList.GetNext(pos));
      if (!pane->GetHiddenFlag() && pane->GetFirstObject() != head) m_bPaneShare = 0;
    }
  }
  return m_bPaneShare;
}

COLORREF CCanvas::GetBackGroundColor() {
  const bool strategy = GetSysTradeInfo() != nullptr && GetChartType() != 1;
  return static_cast<COLORREF>(strategy ? m_CanvasProperty.background.BackGroundColorSystem
                                        : m_CanvasProperty.background.BackGroundColor);
}

int CCanvas::GetHostExtActionMode() {
  // A negative value means the host has not been asked. A missing host gives 0 without storing it,
  // so a later call asks again; a negative answer is stored as 0 and ends the asking.
  if (m_nHostExtActionMode < 0) {
    CIFSystemChart* host = GetHost();
    if (!host) return 0;
    m_nHostExtActionMode = std::max(0, static_cast<int>(host->TivSetEXTAction(2, nullptr)));
  }
  return m_nHostExtActionMode;
}
