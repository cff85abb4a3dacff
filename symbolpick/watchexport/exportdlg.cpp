// The watch-list export dialog: found codes stored into a new or an existing group.
#include <algorithm>
#include <cstring>

#include "basekit/screenmsg.h"
#include "common/fields.h"
#include "widgetplus/dialogs.h"
#include "symbolpick/watchexport.h"

namespace {

constexpr UINT kDuplicateNew = 60718;
constexpr UINT kLimit = 60504;
constexpr UINT kAdded = 60508;
constexpr int kCodeField = sizeof(CODE_TABLE::szCode);
constexpr char kKindBlanks[] = "         ";  // nine

void AppendCode(CByteArray& list, const CString& code, long lKind) {
  const INT_PTR at = list.GetSize();
  list.SetSize(at + kCodeField + (lKind == 1 ? 9 : 0));
  BYTE* field = list.GetData() + at;
  std::memset(field, 0, kCodeField);
  std::memcpy(field, code.GetString(), std::min<size_t>(code.GetLength(), kCodeField));
  if (lKind == 1) std::memcpy(field + kCodeField, kKindBlanks, 9);
}

}  // namespace

namespace symbolpick {

int ComposeWatchListCodes(const CStringArray& stored, const CString& strCodes, int nCount, long lKind, int nLimit,
                          CByteArray& list, BOOL& bLimited) {
  list.RemoveAll();
  bLimited = FALSE;
  int total = 0;
  for (INT_PTR i = 0; i < stored.GetSize(); ++i, ++total) AppendCode(list, stored[i], lKind);
  for (int n = 0; n < nCount; ++n) {
    CString code = ConvertStringTable(strCodes, n);
    code.Trim();
    BOOL known = FALSE;
    for (INT_PTR i = 0; i < stored.GetSize() && !known; ++i) known = stored[i].CompareNoCase(code) == 0;
    if (known) continue;
    AppendCode(list, code, lKind);
    if (++total >= nLimit) {
      bLimited = TRUE;
      break;
    }
  }
  return total;
}

}  // namespace symbolpick

BEGIN_MESSAGE_MAP(CPowersearchExportDlg, CDialog)
  ON_WM_DESTROY()
  ON_MESSAGE(WM_KICKIDLE, &CPowersearchExportDlg::OnKickIdle)
  ON_BN_CLICKED(IDC_EXPORT_NEW, &CPowersearchExportDlg::OnNewInterest)
  ON_BN_CLICKED(IDC_EXPORT_ADD, &CPowersearchExportDlg::OnAddInterest)
  ON_UPDATE_COMMAND_UI(IDC_EXPORT_ADD, &CPowersearchExportDlg::OnUpdateInterestAddBtn)
  ON_UPDATE_COMMAND_UI(IDOK, &CPowersearchExportDlg::OnUpdateOK)
END_MESSAGE_MAP()

CPowersearchExportDlg::CPowersearchExportDlg(CWnd* pParent, int nCount, CString strCodes, long lKind)
    : CDialog(IDD_WATCHLIST_EXPORT, pParent), m_nCount(nCount), m_strCodes(strCodes), m_lKind(lKind) {}

CPowersearchExportDlg::~CPowersearchExportDlg() {
  ClearItems();
  delete m_pGroupNames;
  for (INT_PTR i = 0; i < m_arrChanges.GetSize(); ++i) delete static_cast<WATCHLIST_CHANGE*>(m_arrChanges.GetAt(i));
}

void CPowersearchExportDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_EXPORT_GROUPS, m_listGroup);
}

BOOL CPowersearchExportDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_pGroupNames == nullptr) m_pGroupNames = new CStringList;
  FillInterestGroupList();
  return TRUE;
}

int CPowersearchExportDlg::FillInterestGroupList() {
  m_pGroupNames->RemoveAll();
  m_listGroup.ResetContent();
  CInterestCodeMan::GetInterestGroupList(*m_pGroupNames, m_lKind, 1);
  for (POSITION pos = m_pGroupNames->GetHeadPosition(); pos != nullptr;)
    m_listGroup.AddString(m_pGroupNames->GetNext(pos));
  if (m_listGroup.GetCount() > 0) m_listGroup.SetCurSel(0);
  return m_listGroup.GetCount();
}

int CPowersearchExportDlg::IsExistGroup(const CString& strName) {
  CString line;
  for (int i = 0; i < m_listGroup.GetCount(); ++i) {
    m_listGroup.GetText(i, line);
    if (line.CompareNoCase(strName) == 0) return i;
  }
  return -1;
}

CString CPowersearchExportDlg::SelectedName() const {
  CString name;
  const int line = m_listGroup.GetCurSel();
  if (line >= 0) m_listGroup.GetText(line, name);
  return name;
}

void CPowersearchExportDlg::ClearItems() {
  for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i) delete static_cast<ITEM_STRUCT*>(m_arrItems.GetAt(i));
  m_arrItems.RemoveAll();
}

int CPowersearchExportDlg::LoadInterestGroupItem(const CString& strName, CPtrArray& items) {
  INTEREST_GROUP* group = CInterestCodeMan::GetGroupInfo(strName, m_lKind);
  if (group == nullptr) return 0;
  for (INT_PTR i = 0; i < items.GetSize(); ++i) delete static_cast<ITEM_STRUCT*>(items.GetAt(i));
  items.RemoveAll();
  for (INT_PTR i = 0; i < group->arrItems.GetSize(); ++i) {
    const auto* stored = static_cast<INTEREST_ITEM*>(group->arrItems.GetAt(i));
    if (stored == nullptr || stored->pCode == nullptr) continue;
    const CODE_TABLE* code = stored->pCode;
    auto* item = new ITEM_STRUCT;
    item->cKind = code->cInstKind;
    item->cUnused = 0;
    item->strCode = SP_FIELD(code, szCode);
    item->strName = SP_FIELD(code, szName);
    item->strFullCode = SP_FIELD(code, szCode);
    items.Add(item);
  }
  return 1;
}

int CPowersearchExportDlg::SaveInterestGroupItem(const CString& strName) {
  CStringArray stored;
  for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i) stored.Add(static_cast<ITEM_STRUCT*>(m_arrItems[i])->strFullCode);
  CByteArray list;
  BOOL bLimited = FALSE;
  const int total =
      symbolpick::ComposeWatchListCodes(stored, m_strCodes, m_nCount, m_lKind, WATCHLIST_MAX_ITEMS, list, bLimited);
  if (bLimited) {
    CString text;
    text.Format(symbolpick::ResString(kLimit), WATCHLIST_MAX_ITEMS);
    ScreenMsgBox(0, 0, this, MB_ICONSTOP, text);
  }
  ClearItems();
  const char* codes = reinterpret_cast<const char*>(list.GetData());
  CString name = strName;
  if (name.IsEmpty()) {
    name = SelectedName();
    if (name.IsEmpty() || CInterestCodeMan::GetGroupInfo(name, m_lKind) == nullptr) return 0;
    if (!CInterestCodeMan::ModifyGroupByCode(name, codes, total, m_lKind)) return 0;
  } else if (!CInterestCodeMan::AddNewGroupByCode(name, codes, total, m_lKind)) {
    return 0;
  }
  m_arrChanges.Add(symbolpick::NewWatchListChange(1, name));
  if (strName.IsEmpty()) ScreenMsgBox(0, kAdded, this, MB_ICONINFORMATION);
  return 1;
}

void CPowersearchExportDlg::OnNewInterest() {
  CNewGroupNameDlg dlg(this);
  if (dlg.DoModal(CString()) != IDOK) return;
  ClearItems();
  const CString name = dlg.getValue();
  const int line = IsExistGroup(name);
  if (line >= 0) {
    ScreenMsgBox(0, kDuplicateNew, this, MB_ICONSTOP | MB_TOPMOST);
    m_listGroup.SetCurSel(line);
    return;
  }
  if (!SaveInterestGroupItem(name)) return;
  m_listGroup.SetCurSel(m_listGroup.AddString(name));
}

int CPowersearchExportDlg::RequestGroupList(const CString& strName) {
  ClearItems();
  if (!CInterestCodeMan::IsExistGroup(strName, m_lKind)) return 0;
  if (!LoadInterestGroupItem(strName, m_arrItems)) return 0;
  const int line = IsExistGroup(strName);
  if (line < 0) return 0;
  m_listGroup.SetCurSel(line);
  return SaveInterestGroupItem(CString());
}

void CPowersearchExportDlg::OnAddInterest() {
  const CString name = SelectedName();
  if (name.IsEmpty()) return;
  RequestGroupList(name);
}

void CPowersearchExportDlg::OnOK() {
  symbolpick::BroadcastWatchListChanges(m_arrChanges, m_lKind);
  ClearItems();
  EndDialog(IDOK);
}

LRESULT CPowersearchExportDlg::OnKickIdle(WPARAM, LPARAM) {
  UpdateDialogControls(this, FALSE);
  return 0;
}

void CPowersearchExportDlg::OnUpdateInterestAddBtn(CCmdUI* pCmdUI) { pCmdUI->Enable(m_listGroup.GetCurSel() >= 0); }
void CPowersearchExportDlg::OnUpdateOK(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }

void CPowersearchExportDlg::OnDestroy() {
  delete m_pGroupNames;
  m_pGroupNames = nullptr;
  ClearItems();
  if (m_listGroup.GetSafeHwnd()) m_listGroup.ResetContent();
  CDialog::OnDestroy();
}
