// The symbol auto-rotation interval dialog and the new group name dialog.
#include <cstdlib>
#include <cstring>

#include "basekit/profile.h"
#include "basekit/screenmsg.h"
#include "widgetplus/dialogs.h"

namespace {

// The old library's template of the group name dialog holds its edit under this id.
constexpr int kOlderNameEditId = 310;

// While it lives, makes the common libraries' resource bundle the resource handle when
// the resource chain lacks the dialog template.
class TemplateScope {
 public:
  explicit TemplateScope(UINT nTemplate) {
    LPCSTR name = MAKEINTRESOURCE(nTemplate);
    HINSTANCE hChain = AfxFindResourceHandle(name, RT_DIALOG);
    if (hChain && ::FindResource(hChain, name, RT_DIALOG)) return;
    static HINSTANCE hKit = ::LoadLibrary("kitres.dll");
    if (hKit == nullptr || ::FindResource(hKit, name, RT_DIALOG) == nullptr) return;
    m_hOld = AfxGetResourceHandle();
    AfxSetResourceHandle(hKit);
    m_bSwitched = true;
  }
  ~TemplateScope() {
    if (m_bSwitched) AfxSetResourceHandle(m_hOld);
  }
  TemplateScope(const TemplateScope&) = delete;
  TemplateScope& operator=(const TemplateScope&) = delete;

 private:
  HINSTANCE m_hOld = nullptr;
  bool m_bSwitched = false;
};

}  // namespace

// ---- CJongmokAutoRotateSettingDlg --------------------------------------------------------

CJongmokAutoRotateSettingDlg::CJongmokAutoRotateSettingDlg(CWnd* pParent, int nStoreKind)
    : CDialog(IDD_AUTOROTATE_SETTING, pParent), m_nStoreKind(nStoreKind) {}

CJongmokAutoRotateSettingDlg::~CJongmokAutoRotateSettingDlg() = default;

INT_PTR CJongmokAutoRotateSettingDlg::DoModal() {
  TemplateScope scope(IDD_AUTOROTATE_SETTING);
  return CDialog::DoModal();
}

bool CJongmokAutoRotateSettingDlg::StorePlace(CString& strFile, CString& strSection) const {
  switch (m_nStoreKind) {
    case 0:
      strFile = "./SysFiles/User/JongmokSearch.cfg";
      strSection = "AutoRotate";
      return true;
    case 1:
      strFile = ".\\SysFiles\\User\\launcher.ini";
      strSection = "5200";
      return true;
    default:
      strFile.Empty();
      strSection.Empty();
      return false;
  }
}

int CJongmokAutoRotateSettingDlg::GetAutoRotateTime() {
  CString file, section;
  if (!StorePlace(file, section)) return kDefaultSeconds;
  CProfile profile(file, section);
  return (int)profile.GetProfileLong("Time", kDefaultSeconds);
}

void CJongmokAutoRotateSettingDlg::SetAutoRotateTime(int nSeconds) {
  CString file, section;
  if (!StorePlace(file, section)) return;  // a store kind without a file keeps nothing
  CProfile profile(file, section);
  profile.WriteProfileLong("Time", nSeconds);
}

void CJongmokAutoRotateSettingDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDOK, m_btnOK);
  DDX_Control(pDX, IDCANCEL, m_btnCancel);
  DDX_Control(pDX, IDC_AUTOROTATE_TIME, m_edtTime);
}

BOOL CJongmokAutoRotateSettingDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CString text;
  text.Format("%d", GetAutoRotateTime());
  m_edtTime.SetRange(kMaxSeconds, kMinSeconds);
  m_edtTime.Verbose(TRUE);
  m_edtTime.SetDefaultText(text);
  return UpdateData(FALSE);
}

void CJongmokAutoRotateSettingDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  CString text;
  m_edtTime.GetWindowText(text);
  if (m_edtTime.IsValid(text) != WPNUM_VALID) return;  // stays open, nothing stored
  SetAutoRotateTime(std::atoi(text));
  EndDialog(IDOK);
}

// ---- CNewGroupNameDlg --------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CNewGroupNameDlg, CDialog)
  ON_WM_CANCELMODE()
END_MESSAGE_MAP()

CNewGroupNameDlg::CNewGroupNameDlg(CWnd* pParent) : CDialog(IDD_NEW_GROUP_NAME, pParent), m_nNameKind(-1) {}

CNewGroupNameDlg::CNewGroupNameDlg(CString strTitle, int nNameKind, CWnd* pParent)
    : CDialog(IDD_NEW_GROUP_NAME, pParent), m_strTitle(strTitle), m_nNameKind(nNameKind) {}

CNewGroupNameDlg::~CNewGroupNameDlg() = default;

INT_PTR CNewGroupNameDlg::DoModal(CString strInitialName) {
  m_strGroupName = strInitialName;
  return DoModal();
}

INT_PTR CNewGroupNameDlg::DoModal() {
  TemplateScope scope(IDD_NEW_GROUP_NAME);
  return CDialog::DoModal();
}

BOOL CNewGroupNameDlg::IsFilenameAvailable(CString& strName) {
  LPCSTR name = strName;
  if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return FALSE;
  for (LPCSTR p = name; *p != 0; p = ::CharNext(p)) {
    if (::IsDBCSLeadByte((BYTE)*p)) continue;  // a whole multi-byte character
    if (std::strchr("\"*/:<>?\\|", *p) != nullptr) return FALSE;
  }
  return TRUE;
}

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
  m_strGroupName = name;
  if (!IsFilenameAvailable(name)) {
    ScreenMsgBox(4, IDS_GROUP_NAME_CHARS, this, MB_ICONERROR | MB_TOPMOST);
    return;
  }
  if (name.IsEmpty()) return;
  EndDialog(IDOK);
}

void CNewGroupNameDlg::OnCancelMode() { CDialog::OnCancelMode(); }
