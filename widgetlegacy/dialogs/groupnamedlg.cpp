// The group name dialog: asks for a name that must also serve as a file name.
#include <cstring>

#include "widgetlegacy/dialogs.h"

namespace widgetlegacy {

namespace {
CString& SharedName() {
  static CString name;
  return name;
}
}  // namespace

CNewGroupNameDlg::CNewGroupNameDlg(CWnd* pParent) : CDialog(15150, pParent), m_nNumber(-1) { SharedName().Empty(); }

CNewGroupNameDlg::CNewGroupNameDlg(const char* lpszTitle, int nNumber, CWnd* pParent)
    : CDialog(15150, pParent), m_strTitle(lpszTitle ? lpszTitle : ""), m_nNumber(nNumber) {
  SharedName().Empty();
}

CNewGroupNameDlg::~CNewGroupNameDlg() = default;

INT_PTR CNewGroupNameDlg::DoModal(const char* lpszName, const char* lpszCaption) {
  SharedName() = lpszName ? lpszName : "";
  m_strCaption = lpszCaption ? lpszCaption : "";
  return DoModal();
}

INT_PTR CNewGroupNameDlg::DoModal() {
  CKitResourceSwitch kit;
  return CDialog::DoModal();
}

void CNewGroupNameDlg::setValue(const char* lpszName) {
  m_strCaption.Empty();
  SharedName() = lpszName ? lpszName : "";
  if (m_hWnd != nullptr && ::IsWindow(m_hWnd) && !SharedName().IsEmpty()) SetDlgItemText(310, SharedName());
}

CString CNewGroupNameDlg::getValue() { return SharedName(); }

// Walks the name by characters, so a trail byte with the code of a reserved sign is part
// of its character; "." and ".." name folders and are refused.
BOOL CNewGroupNameDlg::IsFilenameAvailable(const char* lpszName) {
  if (lpszName == nullptr) return 1;
  if (std::strcmp(lpszName, ".") == 0 || std::strcmp(lpszName, "..") == 0) return 0;
  for (const char* p = lpszName; *p != 0; p = ::CharNext(p)) {
    if (::IsDBCSLeadByte((BYTE)*p)) continue;
    if (std::strchr("\\/:*?\"<>|", *p) != nullptr) return 0;
  }
  return 1;
}

BOOL CNewGroupNameDlg::IsAvaliableCommName(const char* lpszText) {
  if (lpszText == nullptr || *lpszText == 0) return 0;
  bool first = true;
  for (const char* p = lpszText; *p != 0; p = ::CharNext(p)) {
    unsigned char c = (unsigned char)*p;
    bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    bool ok = letter || ::IsDBCSLeadByte(c) || (!first && ((c >= '0' && c <= '9') || c == '_'));
    if (!ok) return 0;
    first = false;
  }
  return 1;
}

BOOL CNewGroupNameDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (!m_strTitle.IsEmpty()) SetWindowText(m_strTitle);
  CEdit* pEdit = static_cast<CEdit*>(GetDlgItem(310));
  if (pEdit != nullptr) {
    pEdit->SetLimitText(80);
    if (!SharedName().IsEmpty()) {
      pEdit->SetWindowText(SharedName());
      pEdit->SetSel(0, -1, FALSE);
    }
  }
  if (!m_strCaption.IsEmpty()) SetWindowText(m_strCaption);
  return TRUE;
}

void CNewGroupNameDlg::OnOK() {
  CString name;
  GetDlgItemText(310, name);
  name.Trim();
  SharedName() = name;
  CWnd* pEdit = GetDlgItem(310);
  if (!IsFilenameAvailable(name)) {
    legacykit::ScreenMsgBox(4, 60716, this, MB_ICONHAND, nullptr, nullptr);
    if (pEdit) {
      pEdit->SetFocus();
      static_cast<CEdit*>(pEdit)->SetSel(0, -1);
    }
    return;
  }
  if (name.IsEmpty()) {
    if (pEdit) {
      pEdit->SetFocus();
      static_cast<CEdit*>(pEdit)->SetSel(0, -1);
    }
    return;
  }
  EndDialog(IDOK);
}

}  // namespace widgetlegacy
