// The alarm sounds dialog: one row per signal kind with its switch, its file, a browse and a
// play button; rows without a file get the default sound.
#include "legacykit.h"
#include "platform/mmsystem.h"
#include "stratengine/tradepage.h"

namespace {

// A control's number is the first number of its group plus the row, so 10361 - 10359 gives row 2
// in OnBrowse. The message map ranges and each loop over the rows rely on the four numbers of a
// group being consecutive.
constexpr UINT kCheckFirst = 9600;
constexpr UINT kFileFirst = 10665;
constexpr UINT kBrowseFirst = 10359;
constexpr UINT kPlayFirst = 10389;
constexpr int kRows = 4;

// Rows 2 and 3 are the short side.
bool IsShortRow(int row) { return row >= 2; }

// Gives the executable's folder with forward slashes and a closing slash, so "C:\App\run.exe"
// becomes "C:/App/". A path that fills the whole buffer may be cut off, so it counts as empty and
// the result is an empty string.
CString ProgramFolder() {
  char path[MAX_PATH] = {};
  const DWORD n = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
  CString folder(path, n < MAX_PATH ? static_cast<int>(n) : 0);
  legacykit::ConvertBackSlashToSlash(folder);
  const int slash = folder.ReverseFind('/');
  return slash >= 0 ? folder.Left(slash + 1) : CString();
}

}  // namespace

BEGIN_MESSAGE_MAP(CAlarmSettingDlg, CDefDlg)
  ON_COMMAND_RANGE(kBrowseFirst, kBrowseFirst + kRows - 1, &CAlarmSettingDlg::OnBrowse)
  ON_COMMAND_RANGE(kPlayFirst, kPlayFirst + kRows - 1, &CAlarmSettingDlg::OnPlay)
  ON_COMMAND_RANGE(kCheckFirst, kCheckFirst + kRows - 1, &CAlarmSettingDlg::OnCheck)
END_MESSAGE_MAP()

CAlarmSettingDlg::CAlarmSettingDlg(SYSTRADE_SETUP setup, int nShortTrading, CWnd* pParent)
    : CDefDlg(IDD, pParent), m_SysTradeSetup(setup), m_bCheck{}, m_nShortTrading(nShortTrading) {}

CAlarmSettingDlg::~CAlarmSettingDlg() = default;

// Usage type 1 looks beside the executable; the other types build the path from the current
// directory, so their result depends on where the process stands at the time of the call.
CString CAlarmSettingDlg::GetDefaultAlarmPath() {
  if (legacykit::TIV_AFX_DATA::GetData().nLibraryUsage == 1)
    return ProgramFolder() + "Theme/Sound/acoustic_inst/alert.wav";
  CString folder = legacykit::GetCurrentDirectoryA();
  legacykit::ConvertBackSlashToSlash(folder);
  // A drive root comes with its own slash: "C:/" is cut to "C:" so that the result reads
  // "C:/Data/Alert.wav" without a doubled slash.
  if (!folder.IsEmpty() && folder[folder.GetLength() - 1] == '/') folder.Delete(folder.GetLength() - 1);
  return folder + "/Data/Alert.wav";
}

// Works on its own copy, so the caller's path keeps its slashes. "C:/Data/Alert.wav" becomes
// "...\Alert.wav"; a bare file name just gets the prefix.
CString CAlarmSettingDlg::ShortFileText(CString strPath) {
  legacykit::ConvertSlashToBackSlash(strPath);
  const int slash = strPath.ReverseFind('\\');
  return "...\\" + (slash >= 0 ? strPath.Mid(slash + 1) : strPath);
}

BOOL CAlarmSettingDlg::OnInitDialog() {
  CDefDlg::OnInitDialog();
  const CString fallback = GetDefaultAlarmPath();
  for (int row = 0; row < kRows; ++row) {
    SYSTRADE_ALERTSOUND& sound = m_SysTradeSetup.AlertSounds[row];
    m_bCheck[row] = sound.OnOff ? 1 : 0;
    CheckDlgButton(static_cast<int>(kCheckFirst + row), m_bCheck[row] ? BST_CHECKED : BST_UNCHECKED);
    // The default goes into the dialog's setup, not just onto the screen, so a row left untouched
    // hands it back to the page on OK.
    if (sound.File.IsEmpty()) sound.File = fallback;
    SetDlgItemText(static_cast<int>(kFileFirst + row), ShortFileText(sound.File));
  }
  EnableRows();
  return TRUE;
}

void CAlarmSettingDlg::ReadChecks() {
  for (int row = 0; row < kRows; ++row) {
    // A disabled short row keeps what was stored.
    if (IsShortRow(row) && m_nShortTrading == 0) continue;
    m_bCheck[row] = IsDlgButtonChecked(static_cast<int>(kCheckFirst + row)) == BST_CHECKED ? 1 : 0;
    m_SysTradeSetup.AlertSounds[row].OnOff = m_bCheck[row];
  }
}

// Works from m_bCheck, not from the boxes, so ReadChecks has to run first after a click. A locked
// short row has even its check box disabled; a usable row that is switched off keeps just the
// check box.
void CAlarmSettingDlg::EnableRows() {
  for (int row = 0; row < kRows; ++row) {
    const bool usable = !(IsShortRow(row) && m_nShortTrading == 0);
    const BOOL on = usable && m_bCheck[row];
    if (CWnd* check = GetDlgItem(static_cast<int>(kCheckFirst + row))) check->EnableWindow(usable);
    for (UINT first : {kFileFirst, kBrowseFirst, kPlayFirst})
      if (CWnd* control = GetDlgItem(static_cast<int>(first + row))) control->EnableWindow(on);
  }
}

void CAlarmSettingDlg::OnCheck(UINT) {
  ReadChecks();
  EnableRows();
}

INT_PTR CAlarmSettingDlg::RunBrowseDialog(CFileDialog& dialog) { return dialog.DoModal(); }

void CAlarmSettingDlg::OnBrowse(UINT nID) {
  const int row = static_cast<int>(nID - kBrowseFirst);
  if (row < 0 || row >= kRows) return;
  SYSTRADE_ALERTSOUND& sound = m_SysTradeSetup.AlertSounds[row];
  // Remembered before the chooser opens; an empty buffer means the folder could not be read, and
  // then nothing is restored.
  char folder[MAX_PATH] = {};
  ::GetCurrentDirectoryA(MAX_PATH, folder);
  CFileDialog dialog(TRUE, "wav", sound.File, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "Wave File(*.wav)|*.wav||",
                     this);
  const INT_PTR answer = RunBrowseDialog(dialog);
  // The chooser may have moved the process's folder; relative paths elsewhere rely on it.
  if (folder[0] != '\0') ::SetCurrentDirectoryA(folder);
  if (answer != IDOK) return;
  const CString chosen = dialog.GetPathName();
  if (chosen.IsEmpty()) return;
  sound.File = chosen;
  SetDlgItemText(static_cast<int>(kFileFirst + row), ShortFileText(chosen));
}

// Plays the row's stored file without waiting for it to end, so the dialog stays responsive.
void CAlarmSettingDlg::OnPlay(UINT nID) {
  const int row = static_cast<int>(nID - kPlayFirst);
  if (row < 0 || row >= kRows) return;
  const CString& file = m_SysTradeSetup.AlertSounds[row].File;
  if (!file.IsEmpty()) ::PlaySound(file, nullptr, SND_ASYNC | SND_FILENAME);
}

// The files were stored as they were chosen; the switches are read once more here before the
// dialog closes.
void CAlarmSettingDlg::OnOK() {
  ReadChecks();
  CDefDlg::OnOK();
}
