// The rotation setting dialog and the stored rotation setting.
#include <algorithm>

#include "basekit/kitpath.h"
#include "basekit/profile.h"
#include "basekit/wavefiledialog.h"
#include "boardviews/settings.h"

namespace {

// Edits the rotation interval, type and sound file of one mode and keeps them in the item list's
// settings file. OnInitDialog loads m_setting, the type and sound handlers change it in memory,
// and OnOK adds the time from the edit box and saves it all. Leaving the dialog any other way
// stores nothing.
constexpr UINT kIdTime = 10023, kIdPath = 579, kIdFind = 580;
constexpr UINT kIdTypeFirst = 11035, kIdTypeLast = 11037;
constexpr int kMinTime = 2, kMaxTime = 60;

CString SectionOf(int nMode) { return nMode == 0 ? "STAutoRotate" : ""; }

}  // namespace

BEGIN_MESSAGE_MAP(CTotalRotateSettingDlg, CDialog)
  ON_COMMAND_RANGE(kIdTypeFirst, kIdTypeLast, &CTotalRotateSettingDlg::OnTypeChosen)
  ON_BN_CLICKED(kIdFind, &CTotalRotateSettingDlg::OnFindSound)
END_MESSAGE_MAP()

CTotalRotateSettingDlg::CTotalRotateSettingDlg(int nMode, CWnd* pParent)
    : CDialog(IDD_TOTAL_ROTATE_SETTING, pParent), m_nMode(nMode) {}

CTotalRotateSettingDlg::~CTotalRotateSettingDlg() = default;

ROTATE_SETTING CTotalRotateSettingDlg::LoadRotateSetting(int nMode) {
  CProfile profile(boardviews::SearchSettingsPath(), SectionOf(nMode));
  ROTATE_SETTING setting;
  // The interval drives a timer: the file may not set it outside the dialog's range.
  setting.Time = std::clamp(profile.GetProfileIntA("Time", 5), kMinTime, kMaxTime);
  setting.Type = profile.GetProfileIntA("Type", 0);
  setting.Path = profile.GetProfileStringA("Path", GetCurrentDirectoryA() + "/Data/Alert.wav");
  return setting;
}

void CTotalRotateSettingDlg::SaveRotateSetting(const ROTATE_SETTING& setting) {
  // Creates the folder first, since the profile file cannot be written into a missing one.
  boardviews::PrepareSettingsFolder();
  CProfile profile(boardviews::SearchSettingsPath(), SectionOf(m_nMode));
  profile.WriteProfileInt("Time", setting.Time);
  profile.WriteProfileInt("Type", setting.Type);
  profile.WriteProfileStringA("Path", setting.Path);
}

void CTotalRotateSettingDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kIdTime, m_editTime);
}

BOOL CTotalRotateSettingDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_setting = LoadRotateSetting(m_nMode);
  // Keeps the ID inside the radio group: the offset is 0 to 2, so a stored 7 checks button 11037.
  const int type = std::clamp(m_setting.Type, 0, static_cast<int>(kIdTypeLast - kIdTypeFirst));
  CheckRadioButton(kIdTypeFirst, kIdTypeLast, kIdTypeFirst + type);
  m_editTime.SetRange(kMaxTime, kMinTime);
  m_editTime.Verbose(1);
  CString text;
  text.Format("%d", m_setting.Time);
  m_editTime.SetDefaultText(text);
  m_editTime.SetWindowText(text);
  ShowPath();
  return TRUE;
}

void CTotalRotateSettingDlg::ShowPath() {
  // Converts a copy, so the path that will be saved keeps its own slashes. Only the file name is
  // shown.
  CString path = m_setting.Path;
  ConvertSlashToBackSlash(path);
  SetDlgItemText(kIdPath, "...\\" + GetFileNameFromPath(path));
}

// Button IDs 11035 to 11037 map to types 0 to 2, so the IDs must stay consecutive.
void CTotalRotateSettingDlg::OnTypeChosen(UINT nID) { m_setting.Type = static_cast<int>(nID - kIdTypeFirst); }

BOOL CTotalRotateSettingDlg::RunFileDialog(const CString& strInitial, const CString& strFolder, CString& strChosen) {
  return AskWaveFile(this, strInitial, strFolder, strChosen);
}

void CTotalRotateSettingDlg::OnFindSound() {
  // A file dialog can change the current directory, on cancel as well. It is put back on both
  // paths because the settings path and folder are resolved against it.
  char szCurrent[MAX_PATH] = {};
  ::GetCurrentDirectory(MAX_PATH, szCurrent);
  CString strChosen;
  if (RunFileDialog(m_setting.Path, szCurrent, strChosen)) {
    m_setting.Path = strChosen;
    ShowPath();
  }
  ::SetCurrentDirectory(szCurrent);
}

void CTotalRotateSettingDlg::OnOK() {
  CString text;
  m_editTime.GetWindowText(text);
  // An invalid time leaves the dialog open with nothing saved.
  if (m_editTime.IsValid(text) != 0) return;
  m_setting.Time = atoi(text);
  SaveRotateSetting(m_setting);
  EndDialog(IDOK);
}
