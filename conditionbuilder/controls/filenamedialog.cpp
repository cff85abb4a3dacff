// CSaveFileNameDlg: the name under which a compound or a formula is saved.
#include "conditionbuilder/filenamedialog.h"
#include <cstring>

#include "legacykit.h"
#include "platform/winnls.h"

namespace {

constexpr UINT IDS_BAD_FILE_NAME = 62713;
constexpr UINT IDS_ENTER_FILE_NAME = 62743;
constexpr int kMaxNameLength = 255;

CString g_strFileName;

}  // namespace

BEGIN_MESSAGE_MAP(CSaveFileNameDlg, CDialog)
END_MESSAGE_MAP()

CSaveFileNameDlg::CSaveFileNameDlg(CWnd* pParent) : CDialog(IDD, pParent) { g_strFileName.Empty(); }

CString CSaveFileNameDlg::GetFileName() { return g_strFileName; }

INT_PTR CSaveFileNameDlg::AskFileName(LPCSTR lpszName, LPCSTR lpszCaption) {
  g_strFileName = lpszName ? lpszName : "";
  m_strCaption = lpszCaption ? lpszCaption : "";
  return DoModal();
}

bool CSaveFileNameDlg::HasForbiddenCharacter(const CString& strName) {
  static const char kForbidden[] = "\\/:*?\"<>|";
  const int length = strName.GetLength();
  for (int i = 0; i < length; ++i) {
    const unsigned char byte = static_cast<unsigned char>(strName[i]);
    // The bytes after a lead byte belong to its character.
    if (::IsDBCSLeadByte(byte)) {
      ++i;
      continue;
    }
    if (byte != 0 && std::strchr(kForbidden, byte) != nullptr) return true;
  }
  return false;
}

BOOL CSaveFileNameDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (!m_strSecondCaption.IsEmpty()) SetWindowText(m_strSecondCaption);
  CEdit* edit = static_cast<CEdit*>(GetDlgItem(IDC_FILE_NAME));
  if (edit != nullptr) {
    edit->SendMessage(EM_LIMITTEXT, kMaxNameLength);
    if (!g_strFileName.IsEmpty()) {
      edit->SetWindowText(g_strFileName);
      SelectAllText();
    }
  }
  if (!m_strCaption.IsEmpty()) SetWindowText(m_strCaption);
  UpdateData(FALSE);
  return TRUE;
}

void CSaveFileNameDlg::SelectAllText() {
  CWnd* edit = GetDlgItem(IDC_FILE_NAME);
  if (edit == nullptr) return;
  edit->SendMessage(EM_SETSEL, 0, edit->GetWindowTextLength());
  edit->SendMessage(EM_SCROLLCARET);
}

void CSaveFileNameDlg::OnOK() {
  CString name;
  if (CWnd* edit = GetDlgItem(IDC_FILE_NAME)) edit->GetWindowText(name);
  name.Trim();
  g_strFileName = name;
  UINT refusal = 0;
  if (HasForbiddenCharacter(name))
    refusal = IDS_BAD_FILE_NAME;
  else if (name.IsEmpty())
    refusal = IDS_ENTER_FILE_NAME;
  if (refusal == 0) {
    EndDialog(IDOK);
    return;
  }
  AfxMessageBox(legacykit::LoadResString(refusal), MB_OK);
  if (CWnd* edit = GetDlgItem(IDC_FILE_NAME)) {
    edit->SetFocus();
    SelectAllText();
  }
}
