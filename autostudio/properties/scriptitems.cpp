// The studio's property-grid items.
#include "properties/scriptitems.h"

#include <cstdlib>

#include "app/settings.h"
#include "app/terminallink.h"
#include "autoengine/config.h"
#include "document/strategydocument.h"
#include "frame/mainframe.h"
#include "platform/afxcdlg.h"
#include "tables/referencetables.h"

namespace autostudio {

namespace {

constexpr UINT kNameInUse = 60002;
constexpr UINT kOutOfRange = 60007;
constexpr UINT kValueInUse = 60055;

CString Trimmed(CString text) {
  text.TrimRight();
  return text;
}

CString FirstField(const CString& text) {
  CString copy = text;
  copy.TrimLeft();
  const int blank = copy.Find(' ');
  return blank >= 0 ? copy.Left(blank) : copy;
}

CString AccountChoice(const CAccountList& accounts, int i) {
  CString text;
  if (CSpotConfigInfo::GetUseBrokerID())
    text.Format("%s %s %s", static_cast<LPCSTR>(Trimmed(accounts.GetDisplayAccountNumber(i))),
                static_cast<LPCSTR>(Trimmed(accounts.GetAccountName(i))), static_cast<LPCSTR>(Trimmed(accounts.GetBrokerID(i))));
  else
    text.Format("%s %s", static_cast<LPCSTR>(Trimmed(accounts.GetDisplayAccountNumber(i))),
                static_cast<LPCSTR>(Trimmed(accounts.GetAccountName(i))));
  return text;
}

CString Backslashed(CString path) {
  path.Replace('/', '\\');
  return path;
}

}  // namespace

PropertyTables& PropertyTablesOverride() {
  static PropertyTables tables;
  return tables;
}

const CAccountList* PropertyAccounts() {
  if (PropertyTablesOverride().pAccounts != nullptr) return PropertyTablesOverride().pAccounts;
  CMainFrame* frame = CMainFrame::Get();
  return frame != nullptr ? &frame->GetAccountList() : nullptr;
}

const COptionTable* PropertyOptions() {
  if (PropertyTablesOverride().pOptions != nullptr) return PropertyTablesOverride().pOptions;
  CMainFrame* frame = CMainFrame::Get();
  return frame != nullptr ? &frame->GetOptionTable() : nullptr;
}

CString StudioString(UINT nID) {
  CString text;
  if (!text.LoadString(nID)) text.Empty();
  return text;
}

CString StudioField(const CString& text, int nIndex) {
  int start = 0;
  for (int i = 0; i < nIndex; ++i) {
    const int bar = text.Find('|', start);
    if (bar < 0) return CString();
    start = bar + 1;
  }
  const int end = text.Find('|', start);
  return end >= 0 ? text.Mid(start, end - start) : text.Mid(start);
}

CString MonthWithSlash(const CString& month) {
  return month.GetLength() > 4 ? month.Left(4) + "/" + month.Mid(4) : month;
}

CString MonthWithoutSlash(const CString& shown) {
  CString month = shown;
  month.Remove('/');
  return month;
}

// ---- Name ----------------------------------------------------------------------------------

void CCheckScriptNameItem::SetValue(CString strValue) {
  if (m_pOwner == nullptr) {
    CXTPPropertyGridItem::SetValue(strValue);
    return;
  }
  CString value = strValue;
  if (m_pOwner->IsObjectNameInUse(strValue)) {
    AfxMessageBox(StudioString(kNameInUse), MB_OK | MB_ICONWARNING);
    value = GetValue();
  }
  CXTPPropertyGridItem::SetValue(value);
  for (const auto& object : m_pOwner->GetObjects())
    if (object->GetName().CompareNoCase(value) == 0) {
      m_pOwner->GetObjectPane().SetObjectText(object.get(), value);
      break;
    }
}

// ---- Account -------------------------------------------------------------------------------

CCheckScriptAccountNumberItem::CCheckScriptAccountNumberItem(UINT nID, autoshared::CBaseAccount* pAccount,
                                                             CChildFrame* pOwner)
    : CXTPPropertyGridItem(nID), m_pAccount(pAccount), m_pOwner(pOwner) {
  CString shown;
  if (pAccount != nullptr)
    shown.Format("%s %s", static_cast<LPCSTR>(Trimmed(pAccount->GetDisplayAccountNumber())),
                 static_cast<LPCSTR>(Trimmed(pAccount->GetAccountName())));
  shown.TrimRight();
  m_strValue = shown;
  m_strDefaultValue = shown;
  if (const CAccountList* accounts = PropertyAccounts())
    for (int i = 0; i < accounts->GetCount(); ++i) GetConstraints()->AddConstraint(AccountChoice(*accounts, i), static_cast<DWORD_PTR>(i));
  GetConstraints()->SetCurrent(GetConstraints()->FindConstraint(static_cast<LPCSTR>(shown)));
  SetFlags(xtpGridItemHasComboButton);
}

void CCheckScriptAccountNumberItem::SetValue(CString strValue) {
  if (m_pOwner == nullptr) {
    CXTPPropertyGridItem::SetValue(strValue);
    return;
  }
  const CAccountList* accounts = PropertyAccounts();
  const CString wanted = FirstField(strValue);
  for (int i = 0; accounts != nullptr && i < GetConstraints()->GetCount() && i < accounts->GetCount(); ++i) {
    if (FirstField(GetConstraints()->GetAt(i)) != wanted) continue;
    if (m_pAccount != nullptr) {
      m_pAccount->SetAccountName(accounts->GetAccountName(i));
      m_pAccount->SetAccountNumber(accounts->GetAccountNumber(i));
      m_pAccount->SetDisplayAccountNumber(accounts->GetDisplayAccountNumber(i));
      m_pAccount->SetBrokerID(accounts->GetBrokerID(i));
    }
    CXTPPropertyGridItem::SetValue(strValue);
    return;
  }
}

// ---- Option product and months --------------------------------------------------------------

CGridScriptOptionGoodsItem::CGridScriptOptionGoodsItem(UINT nID, autoshared::CBaseOptionData* pData, CChildFrame* pOwner)
    : CXTPPropertyGridItem(nID), m_pData(pData), m_pOwner(pOwner) {
  m_strValue = pData != nullptr ? pData->GetName() : CString();
  m_strDefaultValue = m_strValue;
  if (const COptionTable* options = PropertyOptions())
    for (int i = 0; i < options->GetCount(); ++i) GetConstraints()->AddConstraint(options->GetEntry(i).strName, static_cast<DWORD_PTR>(i));
  const int current = CurrentEntry();
  GetConstraints()->SetCurrent(current >= 0 ? current : 0);
  SetFlags(xtpGridItemHasComboButton);
}

int CGridScriptOptionGoodsItem::CurrentEntry() const {
  const COptionTable* options = PropertyOptions();
  if (options == nullptr || m_pData == nullptr) return -1;
  for (int i = 0; i < options->GetCount(); ++i)
    if (options->GetEntry(i).strCode == m_pData->GetCode()) return i;
  return -1;
}

void CGridScriptOptionGoodsItem::SetValue(CString strValue) {
  if (m_pOwner == nullptr) {
    CXTPPropertyGridItem::SetValue(strValue);
    return;
  }
  const COptionTable* options = PropertyOptions();
  const int i = GetConstraints()->FindConstraint(static_cast<LPCSTR>(strValue));
  if (options == nullptr || i < 0 || i >= options->GetCount()) return;
  if (m_pData != nullptr) {
    m_pData->SetCode(options->GetEntry(i).strCode);
    m_pData->SetName(options->GetEntry(i).strName);
    m_pData->SetGoods(options->GetEntry(i).strGoods);
  }
  CXTPPropertyGridItem::SetValue(strValue);
}

CGridScriptOptionMonthlyItem::CGridScriptOptionMonthlyItem(UINT nID, int nIndex, CChildFrame* pOwner)
    : CXTPPropertyGridItem(nID), m_nIndex(nIndex), m_pOwner(pOwner) {
  SetFlags(xtpGridItemHasComboButton);
}

void CGridScriptOptionMonthlyItem::SetMonths(const std::vector<CString>& months, const CString& current) {
  m_months = months;
  GetConstraints()->RemoveAll();
  for (size_t i = 0; i < months.size(); ++i) GetConstraints()->AddConstraint(MonthWithSlash(months[i]), i);
  m_strValue.Empty();
  for (size_t i = 0; i < months.size(); ++i)
    if (!current.IsEmpty() && months[i] == current) {
      m_strValue = MonthWithSlash(months[i]);
      GetConstraints()->SetCurrent(static_cast<int>(i));
    }
}

// ---- Symbol --------------------------------------------------------------------------------

CCheckScriptStockItem::CCheckScriptStockItem(UINT nID, LPCSTR lpszValue, CChildFrame* pOwner)
    : CXTPPropertyGridItem(nID, lpszValue), m_pOwner(pOwner) {
  SetFlags(xtpGridItemHasExpandButton);
}

void CCheckScriptStockItem::OnInplaceButtonDown() {
  if (Notify(XTP_PGN_INPLACEBUTTONDOWN) == 1 || !OnRequestEdit()) return;
  if (SendToParent(m_strRequest) == 0 && GetGrid() != nullptr) GetGrid()->CancelEdit();
}

// ---- Extended chart ------------------------------------------------------------------------

CCheckScriptChartPropItem::CCheckScriptChartPropItem(UINT nID, LPCSTR lpszValue, CSpotChartEx* pChart, CChildFrame* pOwner)
    : CXTPPropertyGridItem(nID, lpszValue), m_pChart(pChart), m_pOwner(pOwner) {
  SetFlags(xtpGridItemHasExpandButton);
}

void CCheckScriptChartPropItem::OnInplaceButtonDown() {
  if (Notify(XTP_PGN_INPLACEBUTTONDOWN) == 1 || !OnRequestEdit()) return;
  if (m_pChart == nullptr) {
    if (GetGrid() != nullptr) GetGrid()->CancelEdit();
    return;
  }
  // The request may fill the grid anew, deleting this item: nothing of it is used after.
  CChildFrame* owner = m_pOwner;
  if (m_pChart->RequestChartItem(this) != 0 && owner != nullptr)
    if (CDocument* doc = owner->GetActiveDocument()) doc->SetModifiedFlag(TRUE);
}

void CXTPPropertyGridItemNotifyBool::SetBool(BOOL bValue) {
  CXTPPropertyGridItemBool::SetBool(bValue);
  if (m_pListener != nullptr) m_pListener->OnSlotSwitched(m_nGroup, m_nIndex, GetBool());
}

// ---- File ----------------------------------------------------------------------------------

CScriptFileDlgGridItem::CScriptFileDlgGridItem(UINT nID, LPCSTR lpszValue, CChildFrame* pOwner, int nKind,
                                               LPCSTR lpszDefExt, LPCSTR lpszFilter)
    : CXTPPropertyGridItem(nID, lpszValue), m_pOwner(pOwner), m_nKind(nKind), m_strDefExt(lpszDefExt),
      m_strFilter(lpszFilter) {
  SetFlags(nID == 2801 ? xtpGridItemHasEdit : xtpGridItemHasExpandButton);
}

CString CScriptFileDlgGridItem::ImportFolder() { return Globals().strProgramFolder + "Spot\\Import\\"; }

CString CScriptFileDlgGridItem::DrawnText(const CString& value) {
  const int slash = Backslashed(value).ReverseFind('\\');
  return slash >= 0 ? value.Mid(slash + 1) : value;
}

void CScriptFileDlgGridItem::SetValue(CString strValue) {
  if (m_pOwner != nullptr) {
    for (CSpotObject* object : m_pOwner->ObjectsOfKind(m_nKind)) {
      CString used;
      if (auto* library = dynamic_cast<autoshared::CBaseLibrary*>(object->GetData())) used = library->GetFilePath();
      if (auto* excel = dynamic_cast<autoshared::CBaseExcel*>(object->GetData())) used = excel->GetFilePath();
      if (auto* database = dynamic_cast<autoshared::CBaseDataBase*>(object->GetData())) used = database->GetDSN();
      if (!used.IsEmpty() && used.CompareNoCase(strValue) == 0) {
        AfxMessageBox(StudioString(kValueInUse), MB_OK | MB_ICONWARNING);
        return;
      }
    }
  }
  CXTPPropertyGridItem::SetValue(strValue);
}

void CScriptFileDlgGridItem::TakeChosenFile(const CString& path) {
  const CString normal = Backslashed(path);
  const int slash = normal.ReverseFind('\\');
  const CString folder = slash >= 0 ? normal.Left(slash + 1) : CString();
  const CString value = folder.CompareNoCase(Backslashed(ImportFolder())) == 0 ? normal.Mid(slash + 1) : path;
  if (value.CompareNoCase(GetValue()) != 0 && OnRequestEdit()) OnValueChanged(value);
}

void CScriptFileDlgGridItem::OnInplaceButtonDown() {
  if (Notify(XTP_PGN_INPLACEBUTTONDOWN) == 1 || !OnRequestEdit()) return;
  CString filter = m_strFilter;
  CFileDialog dialog(TRUE, m_strDefExt, DrawnText(GetValue()), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter,
                     GetGrid());
  const CString folder = ImportFolder();
  dialog.m_ofn.lpstrInitialDir = folder;
  if (dialog.DoModal() == IDOK) TakeChosenFile(dialog.GetPathName());
  else if (GetGrid() != nullptr) GetGrid()->CancelEdit();
}

BOOL CScriptFileDlgGridItem::OnDrawItemValue(CDC& dc, CRect rcValue) {
  dc.DrawText(DrawnText(GetValue()), &rcValue, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
  return TRUE;
}

// ---- Combo ---------------------------------------------------------------------------------

CXTPPropertyGridComboItem::CXTPPropertyGridComboItem(UINT nID, int* pBindIndex)
    : CXTPPropertyGridItem(nID), m_pBindIndex(pBindIndex) {
  SetFlags(xtpGridItemHasComboButton);
}

void CXTPPropertyGridComboItem::SetValue(CString strValue) {
  const int i = GetConstraints()->FindConstraint(static_cast<LPCSTR>(strValue));
  if (i >= 0) SetIndexValue(static_cast<int>(GetConstraints()->GetDataAt(i)));
}

void CXTPPropertyGridComboItem::SetIndexValue(int nValue) {
  m_nIndex = nValue;
  if (m_pBindIndex != nullptr) *m_pBindIndex = nValue;
  const int i = GetConstraints()->FindConstraint(static_cast<DWORD_PTR>(nValue));
  if (i >= 0) GetConstraints()->SetCurrent(i);
  m_strValue = i >= 0 ? GetConstraints()->GetAt(i) : CString();
  ValueTaken();
}

void CXTPPropertyGridComboItem::BindToIndex(int* pBindIndex) {
  m_pBindIndex = pBindIndex;
  if (m_pBindIndex != nullptr) *m_pBindIndex = m_nIndex;
}

void CXTPPropertyGridComboItem::OnBeforeInsert() {
  if (m_pBindIndex != nullptr && *m_pBindIndex != m_nIndex) SetIndexValue(*m_pBindIndex);
}

void FillComboFromString(CXTPPropertyGridComboItem* pItem, UINT nStringID, int nCurrent, std::initializer_list<int> values) {
  if (pItem == nullptr) return;
  const CString text = StudioString(nStringID);
  int i = 0;
  for (int value : values) {
    const CString choice = StudioField(text, i++);
    pItem->GetConstraints()->AddConstraint(choice, static_cast<DWORD_PTR>(value));
    if (value == nCurrent) pItem->SetDefaultValue(choice);
  }
  pItem->SetIndexValue(nCurrent);
  pItem->SetFlags(xtpGridItemHasComboButton);
}

// ---- Number --------------------------------------------------------------------------------

void CXTPPropertyGridNumberItem::SetValue(CString strValue) {
  const long number = std::strtol(strValue, nullptr, 10);
  if (number < m_nMin || number > m_nMax) {
    CString notice;
    notice.Format(StudioString(kOutOfRange), m_nMin, m_nMax);
    AfxMessageBox(notice, MB_OK | MB_ICONWARNING);
    return;
  }
  SetNumber(number);
}

}  // namespace autostudio
