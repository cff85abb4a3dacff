// The symbol auto-rotation interval dialog.
#include <cstdlib>

#include "basekit/profile.h"
#include "widgetplus/dialogs.h"

#include "templatescope.h"

// ---- CJongmokAutoRotateSettingDlg --------------------------------------------------------

CJongmokAutoRotateSettingDlg::CJongmokAutoRotateSettingDlg(CWnd* pParent, int nStoreKind)
    : CDialog(IDD_AUTOROTATE_SETTING, pParent), m_nStoreKind(nStoreKind) {}

CJongmokAutoRotateSettingDlg::~CJongmokAutoRotateSettingDlg() = default;

INT_PTR CJongmokAutoRotateSettingDlg::DoModal() {
  // The scope object lives until CDialog::DoModal has returned, so it covers the whole time the
  // dialog is open.
  TemplateScope scope(IDD_AUTOROTATE_SETTING, KitResourceLibrary);
  return CDialog::DoModal();
}

// Single source of the file and section for both reading and writing, so the two can't drift
// apart. The paths are relative to the current directory.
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

// The default serves twice: for a store kind without a file and for a missing "Time" entry.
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
  // The base call runs DoDataExchange, which attaches m_edtTime. The edit control can't be set up
  // before that.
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
  // Checking comes before atoi, which would turn unreadable text into 0 without complaint.
  if (m_edtTime.IsValid(text) != WPNUM_VALID) return;  // stays open, nothing stored
  SetAutoRotateTime(std::atoi(text));
  // Closes the dialog directly, because the base OnOK would only repeat the data exchange.
  EndDialog(IDOK);
}
