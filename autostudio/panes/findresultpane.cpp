// The find-result panes.
#include "panes/findresultpane.h"

#include "app/settings.h"
#include "app/studioids.h"
#include "document/strategydocument.h"
#include "toolkitpro/xtppropexchange.h"

namespace autostudio {

BEGIN_MESSAGE_MAP(CFindResultPane, CWnd)
  ON_WM_SIZE()
  ON_WM_SETFOCUS()
  ON_NOTIFY(NM_DBLCLK, IDC_FIND_RESULT_GRID, &CFindResultPane::OnDoubleClick)
END_MESSAGE_MAP()

CFindResultPane::~CFindResultPane() = default;

BOOL CFindResultPane::Create(CWnd* pParent, UINT nID) {
  if (!CreateEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), pParent,
                nID))
    return FALSE;
  if (!m_grid.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                     CRect(0, 0, 0, 0), this, IDC_FIND_RESULT_GRID))
    return FALSE;
  m_grid.SetExtendedStyle(LVS_EX_FULLROWSELECT);
  if (pParent != nullptr && pParent->GetFont() != nullptr) m_grid.SetFont(pParent->GetFont());
  CString titles;
  titles.LoadString(IDS_FIND_RESULT_COLUMNS);
  for (int i = 0; i < 3; ++i) {
    CString title;
    AfxExtractSubString(title, titles, i, '|');
    m_grid.InsertColumn(i, title, LVCFMT_LEFT, 100);
  }
  return TRUE;
}

void CFindResultPane::ShowResults(CFindResultList results, BOOL bAppend) {
  if (!bAppend) m_results.clear();
  for (auto& result : results) m_results.push_back(std::move(result));
  Rebuild();
}

void CFindResultPane::Rebuild() {
  m_grid.DeleteAllItems();
  m_rows.clear();
  for (const auto& file : m_results)
    for (const auto& hit : file->hits) m_rows.push_back({file.get(), hit.get()});
  for (size_t i = 0; i < m_rows.size(); ++i) {
    const CRowData& row = m_rows[i];
    const int nRow = static_cast<int>(i);
    const bool first = row.pHit == row.pFile->hits.front().get();
    m_grid.InsertItem(nRow, first ? static_cast<LPCSTR>(row.pFile->strName) : "");
    CString line;
    line.Format("%d", row.pHit->nLine);
    m_grid.SetItemText(nRow, 1, line);
    m_grid.SetItemText(nRow, 2, row.pHit->strText);
    m_grid.SetItemData(nRow, static_cast<DWORD_PTR>(i));
  }
}

void CFindResultPane::ExchangeSettings(CXTPPropExchangeXMLNode* pSection) {
  if (pSection == nullptr) return;
  static const char* const keys[] = {"Col0Width", "Col1Width", "Col2Width"};
  for (int i = 0; i < 3; ++i) {
    int width = m_grid.GetSafeHwnd() != nullptr ? m_grid.GetColumnWidth(i) : 100;
    PX_Int(pSection, keys[i], width, 100);
    if (pSection->IsLoading() && m_grid.GetSafeHwnd() != nullptr) m_grid.SetColumnWidth(i, width);
  }
}

BOOL CFindResultPane::OpenRow(int nRow) {
  if (nRow < 0 || nRow >= m_grid.GetItemCount()) return FALSE;
  const size_t index = static_cast<size_t>(m_grid.GetItemData(nRow));
  if (index >= m_rows.size()) return FALSE;
  const CRowData row = m_rows[index];
  CString path;
  path.Format("%s%s%s.%s", static_cast<LPCSTR>(Globals().strProgramFolder), "Spot\\",
              static_cast<LPCSTR>(row.pFile->strName), "qssx");
  CDocument* pDoc = AfxGetApp() != nullptr ? AfxGetApp()->OpenDocumentFile(path) : nullptr;
  if (pDoc == nullptr) return FALSE;
  POSITION pos = pDoc->GetFirstViewPosition();
  auto* pView = pos != nullptr ? DYNAMIC_DOWNCAST(CAutostudioView, pDoc->GetNextView(pos)) : nullptr;
  if (pView == nullptr) return FALSE;
  pView->GetEditCtrl().GoToLine(row.pHit->nLine);
  return TRUE;
}

void CFindResultPane::OnDoubleClick(NMHDR* pNMHDR, LRESULT* pResult) {
  const auto* pItem = reinterpret_cast<NMITEMACTIVATE*>(pNMHDR);
  int nRow = pItem != nullptr ? pItem->iItem : -1;
  if (nRow < 0) nRow = m_grid.GetNextItem(-1, LVNI_SELECTED);
  OpenRow(nRow);
  *pResult = 1;
}

void CFindResultPane::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (m_grid.GetSafeHwnd() != nullptr) m_grid.MoveWindow(0, 0, cx, cy);
}

void CFindResultPane::OnSetFocus(CWnd* pOldWnd) {
  CWnd::OnSetFocus(pOldWnd);
  if (m_grid.GetSafeHwnd() != nullptr) m_grid.SetFocus();
}

}  // namespace autostudio
