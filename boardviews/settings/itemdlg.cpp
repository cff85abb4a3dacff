// The item setting dialog with its two list grids.
#include "basekit/kitdata.h"
#include "boardviews/settings.h"

namespace {

// Lets the user pick and order entries by moving them from a left grid of all kinds to a right
// grid of chosen ones. A handler that works on a selection reads the selected rows, edits
// m_arrItems through a boardviews function and refills the right grid from the array. The right
// grid only mirrors m_arrItems, whose index 0 holds the undisplayed key 0, so grid row r stands
// for position r + 1. Nothing reaches the settings file until OnOK.
constexpr UINT kIdTotalAdd = 583, kIdAdd = 1017, kIdDel = 584, kIdTotalDel = 585;
constexpr UINT kIdTop = 513, kIdUp = 514, kIdDown = 515, kIdBottom = 516;
constexpr UINT kIdDefault = 578, kIdResultCheck = 10217;
constexpr UINT kIdLeftArea = 10241, kIdRightArea = 10242;

// The layout both lists share.
void ListLayout(CBaseGridCtrl& grid, LONG rows) {
  grid.SetTH_NumberRows(0);
  grid.SetTH_Height(0);
  grid.SetSH_NumberCols(0);
  grid.SetSH_Width(0);
  grid.SetVirtualLine(0);
  grid.SetVirtualFill(0);
  grid.SetHoriLine(0);
  grid.SetDefRowHeight(22);
  grid.SetNumberCols(1);
  grid.SetNumberRows(rows);
  grid.SetCurrentCellMode(2);
  grid.SetHighlightRow(1, 1);
  grid.SetMultiSelectMode(2);
  // The font is set only once its GDI handle exists; otherwise the grid keeps its own default.
  if (CFont* font = &TIV_AFX_DATA::GetData().fontSmall; font->GetSafeHandle()) grid.SetDefFont(font);
}

void SetRow(CBaseGridCtrl& grid, LONG row, UINT key, COLORREF text) {
  grid.QuickSetText(0, row, boardviews::ItemTitle(key));
  grid.QuickSetAlignment(0, row, UG_ALIGNLEFT | UG_ALIGNVCENTER);
  grid.QuickSetTextColor(0, row, text);
}

// Clears the output first, so an empty result means nothing is selected. Rows come out in
// ascending order, whatever order they were clicked in.
void CollectSelected(CUGCtrl& grid, CUIntArray& rows) {
  rows.RemoveAll();
  for (LONG r = 0; r < grid.GetNumberRows(); ++r)
    if (grid.IsSelected(0, r)) rows.Add(static_cast<UINT>(r));
}

}  // namespace

// ---- CTotalLeftGrid ----

CTotalLeftGrid::CTotalLeftGrid() = default;
CTotalLeftGrid::~CTotalLeftGrid() = default;

void CTotalLeftGrid::OnSetup() {
  CBaseGridCtrl::OnSetup();
  ListLayout(*this, boardviews::kItemKinds);
  const TIV_AFX_DATA& data = TIV_AFX_DATA::GetData();
  // Row number and key are the same here, which lets OnAdd use selected left rows directly as
  // keys. Key 0 gets its own colour; AppendItems refuses it, because it is already fixed at index
  // 0.
  for (UINT key = 0; key < static_cast<UINT>(boardviews::kItemKinds); ++key)
    SetRow(*this, static_cast<LONG>(key), key, key == 0 ? data.clrGridInnerBorder : data.clrTextSteady);
}

// Acts as a click on the add button: BN_CLICKED is 0, so a WM_COMMAND with only the ID in wParam
// reaches the ON_BN_CLICKED entry. OnAdd then works from the selection, not from the row passed
// here.
void CTotalLeftGrid::OnDClicked(int col, LONG row, RECT* rect, POINT* point, int processed) {
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_COMMAND, kIdAdd, 0);
  CBaseGridCtrl::OnDClicked(col, row, rect, point, processed);
}

void CTotalLeftGrid::GetSelectedRows(CUIntArray& rows) { CollectSelected(*this, rows); }

// ---- CTotalRightGrid ----

CTotalRightGrid::CTotalRightGrid() = default;
CTotalRightGrid::~CTotalRightGrid() = default;

void CTotalRightGrid::OnSetup() {
  CBaseGridCtrl::OnSetup();
  ListLayout(*this, 0);
}

void CTotalRightGrid::OnDClicked(int col, LONG row, RECT* rect, POINT* point, int processed) {
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_COMMAND, kIdDel, 0);
  CBaseGridCtrl::OnDClicked(col, row, rect, point, processed);
}

// Shows the list without its index 0: {0, 5, 7} gives two rows, for keys 5 and 7. A list with one
// entry or none gives zero rows. Old selections are dropped, so a caller that wants them back must
// use SelectRows afterwards.
void CTotalRightGrid::Fill(const CUIntArray& items) {
  const LONG rows = items.GetSize() > 1 ? static_cast<LONG>(items.GetSize() - 1) : 0;
  ClearSelections();
  SetNumberRows(rows, 0);
  const COLORREF text = TIV_AFX_DATA::GetData().clrTextSteady;
  for (LONG r = 0; r < rows; ++r) {
    SetRow(*this, r, items[r + 1], text);
    QuickSetHTextColor(0, r, RGB(255, 255, 255));
  }
  RedrawAll();
}

void CTotalRightGrid::GetSelectedRows(CUIntArray& rows) { CollectSelected(*this, rows); }

// Replaces the selection. Rows at or past the current row count are skipped, so the grid has to be
// filled before this is called.
void CTotalRightGrid::SelectRows(const CUIntArray& rows) {
  ClearSelections();
  for (INT_PTR i = 0; i < rows.GetSize(); ++i)
    if (static_cast<LONG>(rows[i]) < GetNumberRows()) Select(0, static_cast<LONG>(rows[i]));
  RedrawAll();
}

// ---- CTotalGridSettingDlg ----

BEGIN_MESSAGE_MAP(CTotalGridSettingDlg, CDialog)
  ON_BN_CLICKED(kIdTotalAdd, &CTotalGridSettingDlg::OnTotalAdd)
  ON_BN_CLICKED(kIdAdd, &CTotalGridSettingDlg::OnAdd)
  ON_BN_CLICKED(kIdDel, &CTotalGridSettingDlg::OnDel)
  ON_BN_CLICKED(kIdTotalDel, &CTotalGridSettingDlg::OnTotalDel)
  ON_BN_CLICKED(kIdTop, &CTotalGridSettingDlg::OnTop)
  ON_BN_CLICKED(kIdUp, &CTotalGridSettingDlg::OnUp)
  ON_BN_CLICKED(kIdDown, &CTotalGridSettingDlg::OnDown)
  ON_BN_CLICKED(kIdBottom, &CTotalGridSettingDlg::OnBottom)
  ON_BN_CLICKED(kIdDefault, &CTotalGridSettingDlg::OnDefault)
  ON_BN_CLICKED(kIdResultCheck, &CTotalGridSettingDlg::OnCheckResult)
  ON_MESSAGE(WM_KICKIDLE, &CTotalGridSettingDlg::OnKickIdle)
  ON_UPDATE_COMMAND_UI(kIdAdd, &CTotalGridSettingDlg::OnUpdateLeft)
  ON_UPDATE_COMMAND_UI(kIdDel, &CTotalGridSettingDlg::OnUpdateRight)
  ON_UPDATE_COMMAND_UI(kIdTop, &CTotalGridSettingDlg::OnUpdateRight)
  ON_UPDATE_COMMAND_UI(kIdUp, &CTotalGridSettingDlg::OnUpdateRight)
  ON_UPDATE_COMMAND_UI(kIdDown, &CTotalGridSettingDlg::OnUpdateRight)
  ON_UPDATE_COMMAND_UI(kIdBottom, &CTotalGridSettingDlg::OnUpdateRight)
END_MESSAGE_MAP()

CTotalGridSettingDlg::CTotalGridSettingDlg(CUIntArray* pItems, int nResultCheck, CWnd* pParent)
    : CDialog(IDD_TOTAL_GRID_SETTING, pParent), m_nResultCheck(nResultCheck) {
  // The dialog edits its own copy, so cancelling leaves the caller's array as it was. A null or
  // empty array starts from the default list with the result check on.
  if (pItems != nullptr) m_arrItems.Copy(*pItems);
  if (m_arrItems.GetSize() == 0) {
    boardviews::DefaultItemList(m_arrItems);
    m_nResultCheck = 1;
  }
  // Holds the rule that index 0 is key 0. The index exists, because an empty array was filled just
  // above.
  m_arrItems[0] = 0;
}

CTotalGridSettingDlg::~CTotalGridSettingDlg() = default;

void CTotalGridSettingDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Check(pDX, kIdResultCheck, m_nResultCheck);
}

// The base call comes first because it runs DoDataExchange, which sets the check box from
// m_nResultCheck. The grids must be attached before Refill puts rows in the right one.
BOOL CTotalGridSettingDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_gridLeft.AttachGrid(this, kIdLeftArea);
  m_gridRight.AttachGrid(this, kIdRightArea);
  CRect client;
  m_gridLeft.GetClientRect(&client);
  m_gridLeft.SetColWidth(0, client.Width());
  m_gridRight.SetColWidth(0, client.Width());
  Refill();
  return TRUE;
}

// Turns right grid rows into m_arrItems positions: rows 0 and 2 become positions 1 and 3.
void CTotalGridSettingDlg::SelectedPositions(CUIntArray& positions) {
  m_gridRight.GetSelectedRows(positions);
  for (INT_PTR i = 0; i < positions.GetSize(); ++i) positions[i] += 1;
}

void CTotalGridSettingDlg::Refill() { m_gridRight.Fill(m_arrItems); }

// Refills and then selects the given positions again, since Fill clears the selection. This lets
// the user press a move button repeatedly on the same entries. Position 0 has no row and is left
// out.
void CTotalGridSettingDlg::Refill(const CUIntArray& positions) {
  m_gridRight.Fill(m_arrItems);
  CUIntArray rows;
  for (INT_PTR i = 0; i < positions.GetSize(); ++i)
    if (positions[i] >= 1) rows.Add(positions[i] - 1);
  m_gridRight.SelectRows(rows);
}

void CTotalGridSettingDlg::OnTotalAdd() {
  boardviews::AppendAllItems(m_arrItems);
  Refill();
}

void CTotalGridSettingDlg::OnAdd() {
  CUIntArray keys;
  m_gridLeft.GetSelectedRows(keys);
  boardviews::AppendItems(m_arrItems, keys);
  m_gridRight.GotoRow(-1);
  // The chosen keys, new or already listed, are shown selected on the right.
  CUIntArray positions;
  // The search runs over the list after the append, so keys that were listed before are found too.
  // It starts at 1 because index 0 is not shown.
  for (INT_PTR i = 1; i < m_arrItems.GetSize(); ++i)
    for (INT_PTR k = 0; k < keys.GetSize(); ++k)
      if (m_arrItems[i] == keys[k]) positions.Add(static_cast<UINT>(i));
  Refill(positions);
}

void CTotalGridSettingDlg::OnDel() {
  CUIntArray positions;
  SelectedPositions(positions);
  boardviews::RemoveItems(m_arrItems, positions);
  Refill();
  m_gridRight.GotoRow(-1);
}

// Empties the list down to the fixed key 0, not to nothing, so that index 0 stays valid for the
// other handlers.
void CTotalGridSettingDlg::OnTotalDel() {
  m_arrItems.RemoveAll();
  m_arrItems.Add(0);
  Refill();
}

// The move functions rewrite positions to where the entries now stand, so Refill selects the same
// entries and not the same rows. The other three move handlers rely on this too.
void CTotalGridSettingDlg::OnTop() {
  CUIntArray positions;
  SelectedPositions(positions);
  boardviews::MoveItemsTop(m_arrItems, positions);
  Refill(positions);
}

void CTotalGridSettingDlg::OnBottom() {
  CUIntArray positions;
  SelectedPositions(positions);
  boardviews::MoveItemsBottom(m_arrItems, positions);
  Refill(positions);
}

void CTotalGridSettingDlg::OnUp() {
  CUIntArray positions;
  SelectedPositions(positions);
  boardviews::MoveItemsUp(m_arrItems, positions);
  Refill(positions);
}

void CTotalGridSettingDlg::OnDown() {
  CUIntArray positions;
  SelectedPositions(positions);
  boardviews::MoveItemsDown(m_arrItems, positions);
  Refill(positions);
}

void CTotalGridSettingDlg::OnDefault() {
  boardviews::DefaultItemList(m_arrItems);
  // Member and button are both set by hand: CheckDlgButton sends no BN_CLICKED, so OnCheckResult
  // does not run and flip the value again.
  m_nResultCheck = 1;
  CheckDlgButton(kIdResultCheck, BST_CHECKED);
  Refill();
}

// Keeps the member in step with the box at each click. OnOK saves this member without reading the
// control.
void CTotalGridSettingDlg::OnCheckResult() { m_nResultCheck = m_nResultCheck ? 0 : 1; }

// MFC's modal loop sends WM_KICKIDLE when the queue is empty. Passing it to UpdateDialogControls
// is what makes the ON_UPDATE_COMMAND_UI handlers run in a dialog; returning 0 ends the idle
// round.
LRESULT CTotalGridSettingDlg::OnKickIdle(WPARAM, LPARAM) {
  UpdateDialogControls(this, FALSE);
  return 0;
}

void CTotalGridSettingDlg::OnUpdateLeft(CCmdUI* pCmdUI) {
  CUIntArray rows;
  m_gridLeft.GetSelectedRows(rows);
  pCmdUI->Enable(rows.GetSize() > 0);
}

void CTotalGridSettingDlg::OnUpdateRight(CCmdUI* pCmdUI) {
  CUIntArray rows;
  m_gridRight.GetSelectedRows(rows);
  pCmdUI->Enable(rows.GetSize() > 0);
}

void CTotalGridSettingDlg::OnOK() {
  const CString file = boardviews::SearchSettingsPath();
  // The folder must exist before the first write, because WritePrivateProfileString creates a file
  // but no directories.
  boardviews::PrepareSettingsFolder();
  auto writeInt = [&file](const char* section, const CString& key, int value) {
    CString text;
    text.Format("%d", value);
    ::WritePrivateProfileString(section, key, text, file);
  };
  // The count includes the fixed entry: {0, 5, 7} is stored as 3, with Item0=0, Item1=5 and
  // Item2=7. The null key in the next call deletes the whole section, so a shorter list leaves no
  // old ItemN keys behind.
  writeInt("Total_ItemCount", "Total_Count", static_cast<int>(m_arrItems.GetSize()));
  ::WritePrivateProfileString("Total_Items", nullptr, nullptr, file);
  for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i) {
    CString key;
    key.Format("Item%d", static_cast<int>(i));
    writeInt("Total_Items", key, static_cast<int>(m_arrItems[i]));
  }
  // Must equal kCurrentVersion in itemlist.cpp. With 3 here, LoadItem would append keys 23 and 24
  // at the next load, even if the user had removed them.
  writeInt("Total_Setting_Version", "Total_Version", 4);
  // Lives in the same section as the items, so it has to be written after that section is deleted.
  writeInt("Total_Items", "Total_Result_Check", m_nResultCheck);
  EndDialog(IDOK);
}
