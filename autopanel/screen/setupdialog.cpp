// The strategy setting dialog with its account and input-variable grids.
#include "autoengine/wrapspotcore.h"
#include "autopanel/screen.h"
#include "basekit/convert.h"
#include "basekit/window_messages.h"
#include "screen/spotlayout.h"
#include "tablekit/ugcelltype.h"
#include "widgetplus/accounts.h"

namespace setupdialog {

enum : UINT { kTemplate = 6054, kFirstRadio = 6055, kAccountPlace = 501, kInputPlace = 502 };
enum : UINT { kAccountHeadings = 8060, kNoAccount = 8063, kInputHeadings = 1233, kTypeNames = 1234 };
constexpr int kAlignLeftMiddle = 33;
constexpr int kDropListType = 1;
constexpr int kAccountWidths[3] = {120, 140, 200};
constexpr int kInputWidths[4] = {120, 100, 120, 120};

CString Trimmed(const CString& strText) {
  CString text = strText;
  text.TrimRight(' ');
  return text;
}

CString Dashed(const CString& strNumber) {
  CString text = Trimmed(strNumber);
  InsertDash(text);
  return text;
}

CString Field(const char* p, size_t nWidth) {
  CString text(p, static_cast<int>(::strnlen(p, nWidth)));
  return Trimmed(text);
}

const KEJA_TABLE* AccountTable() {
  CWnd* main = AfxGetMainWnd();
  return main != nullptr ? reinterpret_cast<const KEJA_TABLE*>(main->SendMessage(WM_TIV_GET_ACCOUNT_TABLE)) : nullptr;
}

void Headings(CBaseGridCtrl& grid, UINT nID, const int* pWidths, int nCols) {
  grid.SetNumberCols(nCols, FALSE);
  for (int col = 0; col < nCols; ++col) {
    grid.SetColWidth(col, pWidths[col]);
    grid.QuickSetText(col, -1, spottext::Piece(nID, col));
  }
}

void SetParam(CBaseGridCtrl& grid, int nCol, LONG nRow, LONG_PTR nParam) {
  CUGCell cell;
  grid.GetCell(nCol, nRow, &cell);
  cell.SetParam(nParam);
  grid.SetCell(nCol, nRow, &cell);
}

void SetupGrid(CBaseGridCtrl& grid) {
  grid.SetDefRowHeight(19);
  grid.SetSH_NumberCols(0);
  grid.SetSH_Width(0);
  grid.SetTH_NumberRows(1);
  grid.SetNumberRows(0, FALSE);
}

}  // namespace setupdialog

// ---- Account grid -----------------------------------------------------------------------------

void CAccountGrid::OnSetup() {
  CBaseGridCtrl::OnSetup();
  setupdialog::SetupGrid(*this);
  setupdialog::Headings(*this, setupdialog::kAccountHeadings, setupdialog::kAccountWidths, 3);
}

void CAccountGrid::FillAccounts(CPtrArray* pAccounts) {
  const LONG rows = pAccounts != nullptr ? static_cast<LONG>(pAccounts->GetSize()) : 0;
  SetNumberRows(rows, FALSE);
  const KEJA_TABLE* table = setupdialog::AccountTable();
  CString choices;
  if (table != nullptr)
    for (int i = 0; i < table->nCount && table->pRecords != nullptr; ++i) {
      const KEJA_DETAIL& record = table->pRecords[i];
      CString line;
      line.Format("%s %s\n", setupdialog::Dashed(setupdialog::Field(record.szAccNo, sizeof record.szAccNo)).GetString(),
                  setupdialog::Field(record.szAccName, sizeof record.szAccName).GetString());
      choices += line;
    }
  for (LONG row = 0; row < rows; ++row) {
    auto* item = static_cast<SPOT_ACCOUNT_ITEM*>(pAccounts->GetAt(row));
    QuickSetText(0, row, item->strName);
    QuickSetText(1, row, item->pAccountNumber != nullptr ? setupdialog::Dashed(*item->pAccountNumber) : CString());
    QuickSetText(2, row, item->pAccountName != nullptr ? setupdialog::Trimmed(*item->pAccountName) : CString());
    for (int col = 0; col < 3; ++col) QuickSetAlignment(col, row, setupdialog::kAlignLeftMiddle);
    CUGCell cell;
    GetCell(1, row, &cell);
    cell.SetParam(reinterpret_cast<LONG_PTR>(item));
    if (table != nullptr) {
      cell.SetCellType(setupdialog::kDropListType);
      cell.SetLabelText(choices);
      cell.SetBackColor(row % 2 == 0 ? 0xFFFFFF : m_clrVirtualFill);
    }
    SetCell(1, row, &cell);
  }
  if (GetSafeHwnd() != nullptr) RedrawAll();
}

void* CAccountGrid::GetAccountObject(LONG nRow) {
  if (nRow < 0 || nRow >= GetNumberRows()) return nullptr;
  CUGCell cell;
  GetCell(1, nRow, &cell);
  return reinterpret_cast<void*>(cell.GetParam());
}

CString CAccountGrid::GetAccountNumber(LONG nRow) {
  if (nRow < 0 || nRow >= GetNumberRows()) return CString();
  CString number;
  QuickGetText(1, nRow, &number);
  CWnd* main = AfxGetMainWnd();
  if (number.IsEmpty() || main == nullptr ||
      main->SendMessage(WM_TIV_CHECK_ACCOUNT, reinterpret_cast<WPARAM>(number.GetString())) == 0)
    return CString();
  return number;
}

int CAccountGrid::OnCellTypeNotify(LONG typeId, int col, LONG row, LONG msg, LONG_PTR param) {
  if (col == 1 && row >= 0 && msg == UGCT_DROPLISTSELECTED) {
    const KEJA_TABLE* table = setupdialog::AccountTable();
    if (table != nullptr && table->pRecords != nullptr && param >= 0 && param < table->nCount) {
      const KEJA_DETAIL& record = table->pRecords[param];
      QuickSetText(1, row, setupdialog::Dashed(setupdialog::Field(record.szAccNo, sizeof record.szAccNo)));
      QuickSetText(2, row, setupdialog::Field(record.szAccName, sizeof record.szAccName));
      if (GetSafeHwnd() != nullptr) RedrawRow(row);
    }
    return 1;
  }
  if (col == 1 && row >= 0 && msg == UGCT_DROPLISTSELECT) {
    // The list's line is "number name": the cell keeps the number.
    if (auto* text = reinterpret_cast<CString*>(param)) {
      const int blank = text->Find(' ');
      if (blank >= 0) *text = text->Left(blank);
    }
    return 1;
  }
  return CBaseGridCtrl::OnCellTypeNotify(typeId, col, row, msg, param);
}

// ---- Input-variable grid ----------------------------------------------------------------------

CString CInputVarGrid::TypeName(int nType) {
  CString names = spottext::Resource(setupdialog::kTypeNames);
  const int line = names.Find('\n');
  if (line >= 0) names = names.Left(line);
  CString name;
  if (nType >= 0) AfxExtractSubString(name, names, nType, '|');
  return name;
}

void CInputVarGrid::OnSetup() {
  CBaseGridCtrl::OnSetup();
  setupdialog::SetupGrid(*this);
  setupdialog::Headings(*this, setupdialog::kInputHeadings, setupdialog::kInputWidths, 4);
}

void CInputVarGrid::FillInputVars(CPtrArray* pVars) {
  const LONG rows = pVars != nullptr ? static_cast<LONG>(pVars->GetSize()) : 0;
  SetNumberRows(rows, FALSE);
  for (LONG row = 0; row < rows; ++row) {
    const auto* var = static_cast<const SPOT_INPUTVAR_ITEM*>(pVars->GetAt(row));
    QuickSetText(0, row, var->Name);
    QuickSetText(1, row, TypeName(var->DataType));
    setupdialog::SetParam(*this, 1, row, var->DataType);
    QuickSetText(2, row, var->InitValue);
    QuickSetText(3, row, var->Explane);
    for (int col = 0; col < 4; ++col) QuickSetAlignment(col, row, setupdialog::kAlignLeftMiddle);
  }
  if (GetSafeHwnd() != nullptr) RedrawAll();
}

int CInputVarGrid::GetVarType(LONG nRow) {
  if (nRow < 0 || nRow >= GetNumberRows()) return 0;
  CUGCell cell;
  GetCell(1, nRow, &cell);
  return static_cast<int>(cell.GetParam());
}

void CInputVarGrid::OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) {
  CBaseGridCtrl::OnLClicked(col, row, updn, rect, point, processed);
  if (updn == 0 && row >= 0 && (col == 2 || col == 3)) StartEdit(col, row, 0);
}

void CInputVarGrid::OnDClicked(int col, LONG row, RECT* rect, POINT* point, int processed) {
  if (row >= 0 && (col == 2 || col == 3)) {
    StartEdit(col, row, 0);
    return;
  }
  CBaseGridCtrl::OnDClicked(col, row, rect, point, processed);
}

int CInputVarGrid::OnEditFinish(int col, LONG row, CWnd*, LPCSTR text, BOOL cancelled) {
  if (!cancelled && row >= 0 && col >= 0) QuickSetText(col, row, text != nullptr ? text : "");
  return TRUE;
}

int CInputVarGrid::OnCellTypeNotify(LONG typeId, int col, LONG row, LONG msg, LONG_PTR param) {
  if (msg == UGCT_DROPLISTSELECTED && row >= 0) {
    setupdialog::SetParam(*this, col, row, param);
    return 1;
  }
  return CBaseGridCtrl::OnCellTypeNotify(typeId, col, row, msg, param);
}

// ---- Dialog -----------------------------------------------------------------------------------

CSetupSpotdlg::CSetupSpotdlg(int nApplyMode, CWnd* pParent, CPtrArray* pInputVars, CPtrArray* pAccounts)
    : CDialog(setupdialog::kTemplate, pParent), m_nApplyMode(nApplyMode), m_pInputVars(pInputVars),
      m_pAccounts(pAccounts) {}

void CSetupSpotdlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Radio(pDX, setupdialog::kFirstRadio, m_nApplyMode);
}

BOOL CSetupSpotdlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_accountGrid.AttachGrid(this, setupdialog::kAccountPlace);
  m_inputGrid.AttachGrid(this, setupdialog::kInputPlace);
  UpdateData(FALSE);
  m_inputGrid.FillInputVars(m_pInputVars);
  m_accountGrid.FillAccounts(m_pAccounts);
  UpdateData(FALSE);
  return TRUE;
}

void CSetupSpotdlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  if (m_pInputVars != nullptr)
    for (INT_PTR i = 0; i < m_pInputVars->GetSize() && i < m_inputGrid.GetNumberRows(); ++i) {
      auto* var = static_cast<SPOT_INPUTVAR_ITEM*>(m_pInputVars->GetAt(i));
      const LONG row = static_cast<LONG>(i);
      m_inputGrid.QuickGetText(2, row, &var->InitValue);
      var->DataType = m_inputGrid.GetVarType(row);
      m_inputGrid.QuickGetText(3, row, &var->Explane);
    }
  for (LONG row = 0; row < m_accountGrid.GetNumberRows(); ++row) {
    const CString number = m_accountGrid.GetAccountNumber(row);
    if (number.IsEmpty()) {
      CString name, text;
      m_accountGrid.QuickGetText(0, row, &name);
      text.Format("%s : %s", name.GetString(), spottext::Resource(setupdialog::kNoAccount).GetString());
      AfxMessageBox(text, MB_OK);
      return;
    }
    auto* item = static_cast<SPOT_ACCOUNT_ITEM*>(m_accountGrid.GetAccountObject(row));
    if (item == nullptr) continue;
    CString name;
    m_accountGrid.QuickGetText(2, row, &name);
    if (item->pAccountNumber != nullptr) *item->pAccountNumber = number;
    if (item->pDisplayAccountNumber != nullptr) *item->pDisplayAccountNumber = number;
    if (item->pAccountName != nullptr) *item->pAccountName = name;
  }
  EndDialog(IDOK);
}
