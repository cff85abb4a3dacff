// The sound dialog of the settings: the "On" and "Path" keys of the five notice sounds.
#include "dealpad/orderset.h"

#include "basekit/kitpath.h"
#include "basekit/profile.h"
#include "basekit/wavefiledialog.h"
#include "orderset/sectionnames.h"
#include "platform/mmsystem.h"

using dealpad::kSoundRowCount;
using dealpad::SoundRows;

COrderSetupSoundDlg::COrderSetupSoundDlg(CWnd* pParent) : CDialog(IDD_ORDER_SETUP_SOUND, pParent) {}
COrderSetupSoundDlg::~COrderSetupSoundDlg() = default;

BOOL COrderSetupSoundDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CProfile profile(dealpad::OrderSetUserPath(), dealpad::setfile::kOrderInfo);
  for (int i = 0; i < kSoundRowCount; ++i) {
    const dealpad::SoundRow& row = SoundRows()[i];
    CheckDlgButton(row.nCheck, profile.GetProfileIntA(row.pszOnKey, 1) ? BST_CHECKED : BST_UNCHECKED);
    CString strPath = profile.GetProfileStringA(row.pszPathKey, row.pszDefaultPath);
    if (strPath.IsEmpty()) strPath = row.pszDefaultPath;
    ConvertSlashToBackSlash(strPath);
    m_strPath[i] = strPath;
    ShowPath(i);
  }
  return TRUE;
}

void COrderSetupSoundDlg::ShowPath(int nRow) {
  SetDlgItemText(SoundRows()[nRow].nEdit, "...\\" + GetFileNameFromPath(m_strPath[nRow]));
}

BOOL COrderSetupSoundDlg::RunFileDialog(const CString& strInitial, const CString& strFolder, CString& strChosen) {
  return AskWaveFile(this, strInitial, strFolder, strChosen);
}

void COrderSetupSoundDlg::Browse(int nRow) {
  m_strPath[nRow] = dealpad::MakeSoundFullPath(m_strPath[nRow]);
  char szCurrent[MAX_PATH] = {};
  ::GetCurrentDirectory(MAX_PATH, szCurrent);
  CString strChosen;
  if (RunFileDialog(m_strPath[nRow], szCurrent, strChosen)) {
    m_strPath[nRow] = strChosen;
    ShowPath(nRow);
  }
  ::SetCurrentDirectory(szCurrent);
}

void COrderSetupSoundDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  const CString strFile = dealpad::OrderSetUserPath();
  dealpad::PrepareSettingsFolder(strFile);
  CProfile profile(strFile, dealpad::setfile::kOrderInfo);
  // The file's order: buy, sell, sell-to-close, buy-to-close, acceptance.
  static const int kWriteOrder[kSoundRowCount] = {0, 1, 3, 4, 2};
  for (int i : kWriteOrder)
    profile.WriteProfileInt(SoundRows()[i].pszOnKey, IsDlgButtonChecked(SoundRows()[i].nCheck) == BST_CHECKED ? 1 : 0);
  for (int i : kWriteOrder) profile.WriteProfileStringA(SoundRows()[i].pszPathKey, m_strPath[i]);
  EndDialog(IDOK);
}

BOOL COrderSetupSoundDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED) {
    for (int i = 0; i < kSoundRowCount; ++i) {
      if (LOWORD(wParam) == SoundRows()[i].nBrowse) {
        Browse(i);
        return TRUE;
      }
      if (LOWORD(wParam) == SoundRows()[i].nPlay) {
        ::PlaySound(m_strPath[i], nullptr, SND_FILENAME | SND_ASYNC);
        return TRUE;
      }
    }
  }
  return CDialog::OnCommand(wParam, lParam);
}
