// The find-result panes.
#include "panes/findresultpane.h"

#include "app/settings.h"
#include "app/studioids.h"
#include "document/strategydocument.h"
#include "toolkitpro/xtppropexchange.h"

namespace autostudio {

namespace {

// Shows find results as a tree grid and opens the strategy behind a double-clicked row.
// ShowResults takes over the results and has Rebuild create the rows anew; each row stores plain
// pointers to a file result and a hit held by m_results. OpenRow reads those pointers back, so a
// change to m_results has to be followed by Rebuild before a row is used again.
constexpr DWORD kGridWindowStyle = 0x50000200;
constexpr DWORD kGridStyle = 0x3E4FDE9;
constexpr DWORD kColumnFormat = 0x104144;

}  // namespace

BEGIN_MESSAGE_MAP(CFindResultPane, CWnd)
  ON_WM_SIZE()
  ON_WM_SETFOCUS()
  ON_NOTIFY(TGN_DBLCLK, IDC_FIND_RESULT_GRID, &CFindResultPane::OnGridNotify)
END_MESSAGE_MAP()

CFindResultPane::~CFindResultPane() = default;

BOOL CFindResultPane::Create(CWnd* pParent, UINT nID) {
  if (!CreateEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), pParent,
                nID))
    return FALSE;
  if (!m_grid.Create(kGridWindowStyle, CRect(0, 0, 0, 0), this, IDC_FIND_RESULT_GRID)) return FALSE;
  if (pParent != nullptr && pParent->GetFont() != nullptr) m_grid.SetFont(pParent->GetFont());
  m_grid.SetMsgSender(this);
  m_grid.SetStyle(kGridStyle);
  CString titles;
  titles.LoadString(IDS_FIND_RESULT_COLUMNS);
  for (int i = 0; i < 3; ++i) {
    CString title;
    // The column titles come as one string with '|' between them; index i picks the i-th piece,
    // counted from 0.
    AfxExtractSubString(title, titles, i, '|');
    m_grid.InsertColumn(title, kColumnFormat, 100);
  }
  return TRUE;
}

// The list is taken by value and its entries are moved over. Appended results keep the order of
// the finds, and a strategy found twice gets a top-level row for each find.
void CFindResultPane::ShowResults(CFindResultList results, BOOL bAppend) {
  if (!bAppend) m_results.clear();
  for (auto& result : results) m_results.push_back(std::move(result));
  Rebuild();
}

// Each hit's row carries the file result as its name cell's data and the hit as its line
// cell's.
void CFindResultPane::Rebuild() {
  m_grid.DeleteAllItems();
  for (const auto& file : m_results) {
    CTreeGridItem* top = nullptr;
    for (const auto& hit : file->hits) {
      // The first hit creates the top-level row with the strategy's name, later ones go below it
      // with an empty name. Three hits give one top row with two children; a file result without
      // hits gives no row.
      CTreeGridItem* row = top == nullptr ? m_grid.InsertItem(file->strName) : m_grid.InsertItem("", top);
      if (row == nullptr) break;
      if (top == nullptr) top = row;
      CString line;
      line.Format("%d", hit->nLine);
      m_grid.SetItemText(row, line, 1);
      m_grid.SetItemText(row, hit->strText, 2);
      m_grid.SetItemData(row, 0, reinterpret_cast<DWORD_PTR>(file.get()));
      m_grid.SetItemData(row, 1, reinterpret_cast<DWORD_PTR>(hit.get()));
    }
    // Expanded only after the loop, when the child rows exist.
    if (top != nullptr) m_grid.Expand(top, TVE_EXPAND);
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

BOOL CFindResultPane::OpenRow(CTreeGridItem* pRow) {
  // Checked before the row's data is read, since the caller may pass null or a row that is gone
  // after a rebuild.
  if (!m_grid.IsItem(pRow)) return FALSE;
  const auto* pFile = reinterpret_cast<const CFindFileResult*>(m_grid.GetItemData(pRow, 0));
  const auto* pHit = reinterpret_cast<const CFindHit*>(m_grid.GetItemData(pRow, 1));
  if (pFile == nullptr || pHit == nullptr) return FALSE;
  CString path;
  // A result named abc gives Spot\abc.qssx below the program folder, so strName must carry neither
  // folder nor extension.
  path.Format("%s%s%s.%s", static_cast<LPCSTR>(Globals().strProgramFolder), "Spot\\",
              static_cast<LPCSTR>(pFile->strName), "qssx");
  // The line is copied before the document opens, so pHit is not needed after a call that runs
  // other code.
  const int nLine = pHit->nLine;
  CDocument* pDoc = AfxGetApp() != nullptr ? AfxGetApp()->OpenDocumentFile(path) : nullptr;
  if (pDoc == nullptr) return FALSE;
  POSITION pos = pDoc->GetFirstViewPosition();
  // The cast gives null when the document's first view is of another class, and the row then
  // counts as not opened.
  auto* pView = pos != nullptr ? DYNAMIC_DOWNCAST(CAutostudioView, pDoc->GetNextView(pos)) : nullptr;
  if (pView == nullptr) return FALSE;
  pView->GetEditCtrl().GoToLine(nLine);
  return TRUE;
}

void CFindResultPane::OnGridNotify(NMHDR* pNMHDR, LRESULT* pResult) {
  const auto* pNotice = reinterpret_cast<const NMTREEGRID*>(pNMHDR);
  OpenRow(pNotice != nullptr ? pNotice->pItem : nullptr);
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
