// The message list of chart loads: the load counter, the dialog and its grid.
#include "stratlab/shell/messagelist.h"

#include "basekit/kitdata.h"
#include "legacykit.h"
#include "stratlab/shell/messages/loadmsgdlg.h"

namespace {

// Counts nested chart loads and, when the outermost one ends, moves the collected messages into a
// modeless dialog. ResetLoadMsg drives this: it reuses or creates the dialog, adds the messages
// between BeginAdd and EndAdd, empties the list and shows the window. g_pOpenDialog links the two
// halves, set after a successful Create and cleared by the dialog's own PostNcDestroy.
constexpr UINT kTemplate = 15006;
constexpr UINT kGridFrame = 10276;   // the template's text area, which the grid takes over
constexpr UINT kHiddenCheck = 9600;  // the template's do-not-show-again box, unused here
constexpr int kRowHeight = 16;

CLoadMsgDlg* g_pOpenDialog = nullptr;

// The text without carriage returns and line feeds.
CString OneLine(LPCSTR lpszText) {
  // A null text becomes an empty one. Breaks are dropped without a space in their place, so
  // "a\r\nb" becomes "ab".
  CString text(lpszText != nullptr ? lpszText : "");
  text.Remove('\r');
  text.Remove('\n');
  return text;
}

}  // namespace

// ---- The grid --------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CMsgGrid, legacytable::CTablekitCtrl)
  ON_WM_SIZE()
END_MESSAGE_MAP()

CMsgGrid::CMsgGrid() : legacytable::CTablekitCtrl(0), m_arColWidths{1000} {}
CMsgGrid::~CMsgGrid() = default;

void CMsgGrid::OnSetup() {
  SetMargin(2);
  SetSH_Width(0);
  SetVS_Width(10);
  SetHS_Height(0);
  if (m_hGridFont != nullptr) SetDefFont(m_hGridFont);
  SetTH_Height(0);
  SetUserSizingMode(0);
  // The grid starts without rows; AddMessageRow relies on this to tell the first message from
  // later ones.
  SetNumberRows(0, FALSE);
  SetNumberCols(1);
  SetDefRowHeight(kRowHeight);
  SetCurrentCellMode(2);
  SetHighlightRow(TRUE);
  ResizeColumn(1, m_arColWidths, 0, -1);
}

void CMsgGrid::OnSize(UINT nType, int cx, int cy) {
  SetHS_Height(cx < 0 ? 10 : 0);
  ResizeColumn(1, m_arColWidths, 0, -1);
  legacytable::CTablekitCtrl::OnSize(nType, cx, cy);
}

void CMsgGrid::AddMessageRow(const CString& strText, BOOL bBand, COLORREF clrBand) {
  // Later messages push the existing rows down; the first one has no row to insert before and sets
  // up the grid instead.
  if (GetNumberRows() > 0)
    InsertRow(0);
  else
    InitialGrid(1, -10);
  if (bBand) QuickSetBackColor(0, 0, clrBand);
  QuickSetText(0, 0, OneLine(strText));
}

CString CMsgGrid::GetRowText(LONG nRow) {
  CString text;
  // The column comes first in these calls, then the row. A row outside the grid leaves the text
  // empty.
  if (nRow >= 0 && nRow < GetNumberRows()) QuickGetText(0, nRow, &text);
  return text;
}

// ---- The dialog ------------------------------------------------------------------------------

CLoadMsgDlg::CLoadMsgDlg()
    : CDefDlg(kTemplate, nullptr), m_ppOwnerPointer(nullptr), m_bSelfDelete(FALSE), m_clrBand(TIV_AFX_DATA::GetData().clrGridCellBackAlt) {}

CLoadMsgDlg::~CLoadMsgDlg() = default;

BOOL CLoadMsgDlg::Create(CLoadMsgDlg** ppOwnerPointer, CWnd* pParent) {
  if (!CDefDlg::Create(kTemplate, pParent)) return FALSE;
  // Only a dialog that came up clears the owner's pointer and deletes itself when it goes.
  m_ppOwnerPointer = ppOwnerPointer;
  m_bSelfDelete = TRUE;
  return TRUE;
}

BOOL CLoadMsgDlg::OnInitDialog() {
  CDefDlg::OnInitDialog();
  SetWindowText("메시지 확인");
  if (CWnd* frame = GetDlgItem(kGridFrame)) frame->ShowWindow(SW_SHOWNA);
  if (CWnd* check = GetDlgItem(kHiddenCheck)) check->ShowWindow(SW_HIDE);
  m_Grid.AttachGrid(this, kGridFrame);
  CenterWindow(GetParent());
  return TRUE;
}

// Updating stays off while a batch is added, so EndAdd repaints once for all its rows.
void CLoadMsgDlg::BeginAdd() { m_Grid.EnableUpdate(FALSE); }

void CLoadMsgDlg::EndAdd() {
  m_Grid.EnableUpdate(TRUE);
  m_Grid.RedrawAll();
}

void CLoadMsgDlg::AddMessage(LPCSTR lpszText) {
  // Counted before the insertion: 0 rows gives a banded row, 1 a plain one, 2 a banded one. Older
  // rows move down together, so the bands keep alternating.
  const BOOL bBand = m_Grid.GetNumberRows() % 2 == 0;
  m_Grid.AddMessageRow(lpszText != nullptr ? lpszText : "", bBand, m_clrBand);
}

void CLoadMsgDlg::OnOK() {
  CDefDlg::OnOK();
  // Leads to PostNcDestroy, which deletes this object, so nothing may touch a member afterwards.
  DestroyWindow();
}

void CLoadMsgDlg::PostNcDestroy() {
  // After a failed Create the flag is still FALSE and the caller deletes the object; deleting it
  // here too would free it twice.
  if (!m_bSelfDelete) return;
  // Cleared only if it still points to this dialog, so a pointer to another one survives.
  if (m_ppOwnerPointer != nullptr && *m_ppOwnerPointer == this) *m_ppOwnerPointer = nullptr;
  delete this;
}

// ---- Loads -----------------------------------------------------------------------------------

namespace stratlab {

void SetLoadMsg() { ++legacykit::TIV_AFX_DATA::GetData().nLoadCount; }

void ResetLoadMsg() {
  legacykit::TIV_AFX_DATA& data = legacykit::TIV_AFX_DATA::GetData();
  // The counter stops at 0, so a surplus call cannot unbalance the next load. With two nested
  // loads the first call leaves 1 and returns below; the second reaches 0 and shows the messages.
  if (data.nLoadCount > 0) --data.nLoadCount;
  if (data.nLoadCount > 0 || data.arLoadMessages.GetSize() == 0) return;
  if (g_pOpenDialog == nullptr || g_pOpenDialog->GetSafeHwnd() == nullptr) {
    auto* dialog = new CLoadMsgDlg;
    // Passes the address of g_pOpenDialog, not its value, so that the dialog can clear it when it
    // closes.
    if (!dialog->Create(&g_pOpenDialog, CWnd::FromHandle(data.hMainFrame))) {
      delete dialog;
      return;
    }
    g_pOpenDialog = dialog;
  }
  g_pOpenDialog->BeginAdd();
  // Added in the order collected, each on top, so the last message collected ends up in row 0.
  for (INT_PTR i = 0; i < data.arLoadMessages.GetSize(); ++i) g_pOpenDialog->AddMessage(data.arLoadMessages[i]);
  g_pOpenDialog->EndAdd();
  data.arLoadMessages.RemoveAll();
  g_pOpenDialog->SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  g_pOpenDialog->ShowWindow(SW_SHOW);
}

CLoadMsgDlg* GetLoadMsgDlg() { return g_pOpenDialog; }

}  // namespace stratlab
