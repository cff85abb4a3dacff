#pragma once
// The studio's own open and save dialog: the strategy files of the program folder's Spot
// folder by name; the chosen or typed name gives the full path.
#include "platform/afxcmn.h"
#include "platform/afxdlg.h"
#include "platform/imagelist.h"

namespace autostudio {

class COpenStrategyDlg : public CDialog {
 public:
  // nMode: ID_STRATEGY_OPEN or ID_STRATEGY_SAVE. The folder holds Spot\ (the program
  // folder, by default the studio's).
  COpenStrategyDlg(UINT nMode, CWnd* pParent = nullptr, LPCSTR lpszProgramFolder = nullptr);

  // The strategy file's full path, after the dialog ended with OK.
  const CString& GetPath() const { return m_strPath; }
  UINT GetMode() const { return m_nMode; }
  // The name the dialog opens with (save mode: the strategy's own).
  void SetInitialName(LPCSTR lpszName) { m_strInitialName = lpszName != nullptr ? lpszName : ""; }

  BOOL OnInitDialog() override;
  void OnOK() override;

 protected:
  afx_msg void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnListDoubleClick(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  UINT m_nMode;
  CString m_strFolder;
  CString m_strPath;
  CString m_strInitialName;
  CListCtrl m_list;
  CImageList m_images;
};

}  // namespace autostudio
