#pragma once
// The open-file dialog of a sound setting: one wave file, opened in a given folder.
#include "platform/afxcdlg.h"
#include "platform/afxwin.h"

// Shows the dialog over pParent with strInitial as the file name and strFolder as the first
// folder; the chosen path in strChosen, FALSE (strChosen untouched) when the user cancels.
inline BOOL AskWaveFile(CWnd* pParent, const CString& strInitial, const CString& strFolder, CString& strChosen) {
  CFileDialog dlg(TRUE, "wav", strInitial, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "Wave File(*.wav)|*.wav||", pParent);
  dlg.m_ofn.lpstrInitialDir = strFolder;
  if (dlg.DoModal() != IDOK) return FALSE;
  strChosen = dlg.GetPathName();
  return TRUE;
}
