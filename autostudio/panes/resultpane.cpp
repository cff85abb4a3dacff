// The result pane.
#include "panes/resultpane.h"

#include <algorithm>

#include "app/settings.h"
#include "frame/mainframe.h"
#include "panes/outputpane.h"
#include "properties/scriptitems.h"
#include "panes/panehost.h"

namespace autostudio {

namespace {

constexpr UINT kToolBar = 162;
constexpr UINT kToolBarID = 0xE800;
constexpr UINT kClearTab = 500;
constexpr UINT kRemoveTab = 501;
constexpr UINT kTabsID = 10000;
// TakeTab adds the current tab count to this for a new grid's window ID.
constexpr UINT kFirstGridID = 10001;
constexpr DWORD kTabsStyle = 0x5000001F;
constexpr DWORD kGridWindowStyle = 0x40000200;
constexpr DWORD kGridStyle = 0x80FDE9;
constexpr UINT kItemListTitles = 60059;
constexpr DWORD kCodeFormat = 0x104444;
constexpr DWORD kNameFormat = 0x104144;
// The limit also keeps the file length within the UINT that CFile::Read takes.
constexpr ULONGLONG kMaxFileBytes = 256ull << 20;

constexpr char kDamagedResult[] = "执行结果文件无法读取: %s (%s)";
constexpr char kDamagedItems[] = "品种列表无法读取 (%s)";
constexpr char kTooLarge[] = "文件过大";
constexpr char kUnreadable[] = "读取失败";

}  // namespace

BEGIN_MESSAGE_MAP(CTabResultPane, CWnd)
  ON_WM_SIZE()
  ON_WM_DESTROY()
  ON_COMMAND(kClearTab, &CTabResultPane::OnClearTab)
  ON_COMMAND(kRemoveTab, &CTabResultPane::OnRemoveTab)
END_MESSAGE_MAP()

CTabResultPane::CTabResultPane() = default;
CTabResultPane::~CTabResultPane() = default;

// The tool bar's result is not a condition: without a bar UpdateButtons returns at once. The
// buttons are set last because their state depends on the tab count, which needs the tab control.
BOOL CTabResultPane::Create(CWnd* pParent, UINT nID) {
  if (!panehost::CreateHost(*this, pParent, nID)) return FALSE;
  panehost::CreateToolBar(m_wndToolBar, *this, panehost::kPlainBarStyle, kToolBarID, kToolBar);
  if (!m_wndTabs.Create(kTabsStyle, CRect(0, 0, 0, 0), this, kTabsID)) return FALSE;
  if (pParent != nullptr && pParent->GetFont() != nullptr) m_wndTabs.SetFont(pParent->GetFont());
  UpdateButtons();
  return TRUE;
}

// Any index outside the vector gives null, including the negative one that stands for no tab, so
// callers pass search and selection results straight in.
CTreeGridCtrl* CTabResultPane::GetGrid(int nTab) const {
  return nTab >= 0 && nTab < static_cast<int>(m_grids.size()) ? m_grids[static_cast<size_t>(nTab)].get() : nullptr;
}

// Both outcomes leave the caller a grid without rows or columns in the selected tab, so the Show
// methods insert their columns first and then their rows. Null means that there is no tab control
// or that the grid window could not be created.
CTreeGridCtrl* CTabResultPane::TakeTab(const CString& strName) {
  if (m_wndTabs.GetSafeHwnd() == nullptr) return nullptr;
  const int found = m_wndTabs.FindItem(strName);
  if (CTreeGridCtrl* pGrid = GetGrid(found)) {
    pGrid->DeleteAllItems();
    while (pGrid->GetColumnCount() > 0) pGrid->DeleteColumn(pGrid->GetColumnCount() - 1);
    m_wndTabs.SetCurSel(found);
    return pGrid;
  }
  // Held by the unique_ptr until it enters m_grids, so the early return below frees it.
  auto grid = std::make_unique<CTreeGridCtrl>();
  const UINT id = kFirstGridID + static_cast<UINT>(m_wndTabs.GetItemCount());
  if (!grid->Create(kGridWindowStyle, CRect(0, 0, 0, 0), &m_wndTabs, id)) return nullptr;
  CWnd* pFrame = GetParent();
  if (pFrame != nullptr && pFrame->GetFont() != nullptr) grid->SetFont(pFrame->GetFont());
  grid->SetMsgSender(this);
  grid->SetStyle(kGridStyle);
  // The grid enters the vector at the index the tab control reports, which keeps m_grids parallel
  // to the tabs; GetGrid and RemoveCurrentTab depend on that.
  const int tab = m_wndTabs.InsertItem(-1, strName, grid.get());
  m_grids.insert(m_grids.begin() + tab, std::move(grid));
  m_wndTabs.SetCurSel(tab);
  UpdateButtons();
  // The local pointer was moved from and is null by now, so the grid is fetched from the vector.
  return GetGrid(tab);
}

// An empty strWhat selects the item list's message, since a list in memory has no path to name.
// Without a main frame or output pane the message is dropped.
void CTabResultPane::Damaged(const CString& strWhat, const CString& strWhy) {
  CMainFrame* pFrame = CMainFrame::Get();
  COutputPane* pOutput = pFrame != nullptr ? pFrame->GetOutputPane() : nullptr;
  if (pOutput == nullptr) return;
  CString line;
  if (strWhat.IsEmpty())
    line.Format(kDamagedItems, static_cast<LPCSTR>(strWhy));
  else
    line.Format(kDamagedResult, static_cast<LPCSTR>(strWhat), static_cast<LPCSTR>(strWhy));
  pOutput->AddLine("", line);
}

BOOL CTabResultPane::ShowResultFile(LPCSTR lpszPath) {
  const CString path = lpszPath != nullptr ? lpszPath : "";
  // Only a file the database object names: another path is neither read nor deleted.
  if (!IsResultFilePath(path, Globals().strProgramFolder)) return FALSE;
  std::string bytes;
  {
    // The inner block closes the file before DeleteFile runs below; Windows would refuse to delete
    // it while this handle, opened without delete sharing, is still open.
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) return FALSE;
    const ULONGLONG length = file.GetLength();
    if (length > kMaxFileBytes) {
      Damaged(path, kTooLarge);
      return FALSE;
    }
    bytes.resize(static_cast<size_t>(length));
    try {
      // Reading fewer bytes than the length reported counts as a failure, so a partial buffer
      // never reaches the parser.
      if (file.Read(bytes.data(), static_cast<UINT>(bytes.size())) != bytes.size()) {
        Damaged(path, kUnreadable);
        return FALSE;
      }
    } catch (CFileException* e) {
      // MFC file exceptions caught by pointer are released with Delete().
      e->Delete();
      Damaged(path, kUnreadable);
      return FALSE;
    }
  }
  CResultTable table;
  CString why;
  if (!ReadResultTable(bytes.data(), bytes.size(), table, why)) {
    Damaged(path, why);
    return FALSE;
  }
  // The tab is taken only after the whole file has been parsed, so a damaged file leaves an
  // earlier table of the same name on screen.
  CTreeGridCtrl* pGrid = TakeTab(table.strName);
  if (pGrid == nullptr) return FALSE;
  for (const CResultColumn& column : table.columns)
    pGrid->InsertColumn(column.strName, ResultColumnFormat(column.nSqlType), 100);
  for (const auto& row : table.rows) {
    // A row's first value becomes the item's own text, in column 0; the others are set by column
    // index from 1.
    CTreeGridItem* item = pGrid->InsertItem(row.empty() ? "" : static_cast<LPCSTR>(row[0]));
    for (size_t c = 1; c < row.size(); ++c) pGrid->SetItemText(item, row[c], static_cast<int>(c));
  }
  // Done after the rows are in, replacing the provisional width of 100.
  for (int c = 0; c < pGrid->GetColumnCount(); ++c) pGrid->SetColumnWidth(c, -2);
  // Read whole: the file has served.
  ::DeleteFile(path);
  return TRUE;
}

BOOL CTabResultPane::ShowItemList(const void* pData, size_t nSize) {
  CItemList list;
  CString why;
  if (pData == nullptr || !ReadItemList(pData, nSize, list, why)) {
    // For null data the reader never ran and why is still empty, so the general reason is used
    // instead.
    Damaged("", why.IsEmpty() ? CString(kUnreadable) : why);
    return FALSE;
  }
  CString name;
  // The name is also the key for the tab: a list with the same two texts replaces the table shown
  // before.
  name.Format("%s - %s", static_cast<LPCSTR>(list.strFirst), static_cast<LPCSTR>(list.strSecond));
  CTreeGridCtrl* pGrid = TakeTab(name);
  if (pGrid == nullptr) return FALSE;
  const CString titles = StudioString(kItemListTitles);
  pGrid->InsertColumn(StudioField(titles, 0), kCodeFormat, 100);
  pGrid->InsertColumn(StudioField(titles, 1), kNameFormat, 100);
  for (const auto& [code, itemName] : list.items) {
    CTreeGridItem* item = pGrid->InsertItem(code);
    pGrid->SetItemText(item, itemName, 1);
  }
  return TRUE;
}

// Only the rows go; the tab and its columns stay. With no current tab nothing happens.
void CTabResultPane::ClearCurrentTab() {
  if (CTreeGridCtrl* pGrid = GetGrid(m_wndTabs.GetCurSel())) pGrid->DeleteAllItems();
}

void CTabResultPane::RemoveCurrentTab() {
  const int tab = m_wndTabs.GetCurSel();
  CTreeGridCtrl* pGrid = GetGrid(tab);
  if (pGrid == nullptr) return;
  // The tab goes first, then the grid's window, and last the erase that frees the grid object;
  // pGrid must not be used after the erase. Both index and pointer are taken beforehand because
  // deleting the tab changes the selection.
  m_wndTabs.DeleteItem(tab);
  pGrid->DestroyWindow();
  m_grids.erase(m_grids.begin() + tab);
  // With no tab left the selection is negative and nothing is selected.
  if (m_wndTabs.GetCurSel() >= 0) m_wndTabs.SetCurSel(m_wndTabs.GetCurSel());
  UpdateButtons();
}

// Clear and remove make sense only while a tab exists, so whatever changes the number of tabs
// calls this afterwards.
void CTabResultPane::UpdateButtons() {
  if (m_wndToolBar.GetSafeHwnd() == nullptr) return;
  const BOOL any = m_wndTabs.GetItemCount() > 0;
  m_wndToolBar.GetToolBarCtrl().EnableButton(kClearTab, any);
  m_wndToolBar.GetToolBarCtrl().EnableButton(kRemoveTab, any);
}

void CTabResultPane::OnClearTab() { ClearCurrentTab(); }
void CTabResultPane::OnRemoveTab() { RemoveCurrentTab(); }

void CTabResultPane::OnDestroy() {
  // Only the windows are destroyed here; the grid objects stay in m_grids until the pane object
  // itself is destroyed.
  for (auto& grid : m_grids)
    if (grid->GetSafeHwnd() != nullptr) grid->DestroyWindow();
  CWnd::OnDestroy();
}

void CTabResultPane::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  LayoutBelowToolBar(m_wndToolBar, m_wndTabs, cx, cy);
}

}  // namespace autostudio
