// The new group name dialog: the name also becomes a file name.
#include <cstring>
#include <vector>

#include "basekit/screenmsg.h"
#include "platform/winnls.h"
#include "widgetplus/dialogs.h"

#include "templatescope.h"

namespace {

// The old library's template of the group name dialog holds its edit under this id.
constexpr int kOlderNameEditId = 310;

}  // namespace

BEGIN_MESSAGE_MAP(CNewGroupNameDlg, CDialog)
  ON_WM_CANCELMODE()
END_MESSAGE_MAP()

CNewGroupNameDlg::CNewGroupNameDlg(CWnd* pParent) : CDialog(IDD_NEW_GROUP_NAME, pParent), m_nNameKind(-1) {}

CNewGroupNameDlg::CNewGroupNameDlg(CString strTitle, int nNameKind, CWnd* pParent)
    : CDialog(IDD_NEW_GROUP_NAME, pParent), m_strTitle(strTitle), m_nNameKind(nNameKind) {}

CNewGroupNameDlg::~CNewGroupNameDlg() = default;

INT_PTR CNewGroupNameDlg::DoModal(CString strInitialName) {
  // The initial name travels through m_strGroupName, the same member that carries the result back:
  // OnInitDialog shows it and OnOK overwrites it.
  m_strGroupName = strInitialName;
  return DoModal();
}

INT_PTR CNewGroupNameDlg::DoModal() {
  TemplateScope scope(IDD_NEW_GROUP_NAME, KitResourceLibrary);
  return CDialog::DoModal();
}

// Refuses the names "." and ".." and the characters Windows forbids in file names. An empty name
// passes; OnOK turns it away separately.
BOOL CNewGroupNameDlg::IsFilenameAvailable(CString& strName) {
  LPCSTR name = strName;
  if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return FALSE;
  for (LPCSTR p = name; *p != 0; p = ::CharNext(p)) {
    // In some multi-byte code pages a second byte can equal 0x5C, the backslash. CharNext steps
    // over the pair, so such a byte is not mistaken for a separator.
    if (::IsDBCSLeadByte((BYTE)*p)) continue;  // a whole multi-byte character
    if (std::strchr("\"*/:<>?\\|", *p) != nullptr) return FALSE;
  }
  return TRUE;
}

// Measures the name as UTF-8 and leaves 4 bytes for an extension, so 251 bytes are the most that
// fit. 83 Hangul syllables take 249 bytes and pass; 84 take 252 and fail. Text that cannot be
// converted is refused, while an empty name passes.
BOOL CNewGroupNameDlg::IsFilenameLengthAvailable(const CString& strName) {
  constexpr int kFileNameBytes = 255, kExtensionBytes = 4;
  const int length = strName.GetLength();
  if (length == 0) return TRUE;
  // The file system's names are UTF-8.
  const int wide = ::MultiByteToWideChar(CP_ACP, 0, strName, length, nullptr, 0);
  if (wide <= 0) return FALSE;
  std::vector<WCHAR> text(static_cast<size_t>(wide));
  ::MultiByteToWideChar(CP_ACP, 0, strName, length, text.data(), wide);
  const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), wide, nullptr, 0, nullptr, nullptr);
  return bytes > 0 && bytes + kExtensionBytes <= kFileNameBytes;
}

// Accepts a letter or a multi-byte character anywhere, but a digit or underscore only after the
// first character: "A1_" passes, "1A" does not.
BOOL CNewGroupNameDlg::IsAvaliableCommName(LPCSTR lpszName) {
  if (lpszName == nullptr || *lpszName == 0) return FALSE;
  bool first = true;
  for (LPCSTR p = lpszName; *p != 0; p = ::CharNext(p)) {
    BYTE c = (BYTE)*p;
    bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    bool later = !first && ((c >= '0' && c <= '9') || c == '_');
    if (!letter && !later && !::IsDBCSLeadByte(c)) return FALSE;
    first = false;
  }
  return TRUE;
}

// Tries the current control id, then the older template's. The result can be null, so callers test
// it.
CEdit* CNewGroupNameDlg::NameEdit() {
  CWnd* pEdit = GetDlgItem(IDC_NEW_GROUP_NAME);
  if (pEdit == nullptr) pEdit = GetDlgItem(kOlderNameEditId);
  return static_cast<CEdit*>(pEdit);
}

BOOL CNewGroupNameDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (!m_strTitle.IsEmpty()) SetWindowText(m_strTitle);
  if (CEdit* pEdit = NameEdit()) {
    if (m_nNameKind == kShortNameKind) pEdit->SendMessage(EM_LIMITTEXT, kShortNameChars, 0);
    if (!m_strGroupName.IsEmpty()) {
      pEdit->SetWindowText(m_strGroupName);
      // Selects the whole initial name, so that typing replaces it.
      pEdit->SendMessage(EM_SETSEL, 0, m_strGroupName.GetLength());
      pEdit->SendMessage(EM_SCROLLCARET, 0, 0);
    }
  }
  UpdateData(FALSE);
  return TRUE;
}

void CNewGroupNameDlg::OnOK() {
  CString name;
  if (CEdit* pEdit = NameEdit()) pEdit->GetWindowText(name);
  name.Trim();
  // Stored before the checks, so after a refusal the member holds the rejected text, not the
  // initial name.
  m_strGroupName = name;
  if (!IsFilenameAvailable(name)) {
    ScreenMsgBox(4, IDS_GROUP_NAME_CHARS, this, MB_ICONERROR | MB_TOPMOST);
    return;
  }
  if (!IsFilenameLengthAvailable(name)) {
    ScreenMsgBox(4, IDS_GROUP_NAME_LENGTH, this, MB_ICONERROR | MB_TOPMOST);
    return;
  }
  // An empty name keeps the dialog open without a message.
  if (name.IsEmpty()) return;
  EndDialog(IDOK);
}

void CNewGroupNameDlg::OnCancelMode() { CDialog::OnCancelMode(); }
