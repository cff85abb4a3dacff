// The group name dialog of the watch-list manager: a name and a shortcut number.
#include "basekit/screenmsg.h"
#include "common/fields.h"
#include "symbolpick/watchlist.h"

namespace {

constexpr UINT kCaptions = 60501;
constexpr UINT kBadCharacters = 60716;
constexpr DWORD kComboStyle = 0x50A00003;  // visible child, border, vertical scroll, drop-down list
constexpr int kComboDrop = 300;

}  // namespace

CInterestGroupDlg::CInterestGroupDlg(CWnd* pParent, int nMode) : CDialog(IDD_INTEREST_GROUP, pParent), m_nMode(nMode) {}

CInterestGroupDlg::~CInterestGroupDlg() = default;

INT_PTR CInterestGroupDlg::DoModal(const CString& strName, long lKind) {
  m_strName = strName;
  m_lKind = lKind;
  return CDialog::DoModal();
}

BOOL CInterestGroupDlg::IsUsableName(const CString& strName) {
  if (strName == "." || strName == "..") return FALSE;
  static const char kRefused[] = "\\/:*?\"<>|";
  for (int i = 0; i < strName.GetLength(); ++i) {
    const auto c = static_cast<unsigned char>(strName[i]);
    if (c < 0x20 || c == 0x7F) return FALSE;
    if (c >= 0x80) {  // a double-byte character: its trail byte is no sign
      ++i;
      continue;
    }
    for (const char* r = kRefused; *r; ++r)
      if (c == static_cast<unsigned char>(*r)) return FALSE;
  }
  return TRUE;
}

BOOL CInterestGroupDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_nMode == 2) SetWindowText(symbolpick::ResField(kCaptions, 0));
  if (m_nMode == 3) SetWindowText(symbolpick::ResField(kCaptions, 1));
  CEdit* edit = static_cast<CEdit*>(GetDlgItem(IDC_INTEREST_GROUP_NAME));
  if (edit && !m_strName.IsEmpty()) {
    edit->SetWindowText(m_strName);
    edit->SetSel(0, -1);
  }
  CRect rc;
  if (CWnd* place = GetDlgItem(IDC_INTEREST_GROUP_NUMBER_PLACE)) {
    place->GetWindowRect(&rc);
    ScreenToClient(&rc);
  }
  rc.bottom += kComboDrop;
  m_combo.Create(kComboStyle, rc, this, IDC_INTEREST_GROUP_NUMBER);
  m_combo.SetFont(symbolpick::SharedFont());
  for (int i = 0; i < INTEREST_MAX_SHORT_INDEX; ++i) {
    CString line;
    line.Format("%02d ", i);
    m_combo.AddString(line + CInterestCodeMan::GetGroupNameByShortIndex(i, m_lKind));
  }
  if (m_nMode == 3) {
    m_combo.SetCurSel(CInterestCodeMan::GetShortIndexByGroupName(m_strName, m_lKind));
    m_combo.EnableWindow(FALSE);
  } else {
    m_combo.SetCurSel(CInterestCodeMan::GetBlankShortIndex(m_lKind));
  }
  if (edit) {
    edit->SetFocus();
    return FALSE;
  }
  return TRUE;
}

void CInterestGroupDlg::OnOK() {
  CString name;
  if (CWnd* edit = GetDlgItem(IDC_INTEREST_GROUP_NAME)) edit->GetWindowText(name);
  name.Trim();
  if (!IsUsableName(name)) {
    ScreenMsgBox(0, kBadCharacters, this, MB_ICONSTOP | MB_TOPMOST);
    return;
  }
  if (name.IsEmpty()) return;
  m_strName = name;
  m_nShortIndex = m_combo.GetCurSel();
  EndDialog(IDOK);
}
