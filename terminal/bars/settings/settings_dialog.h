#pragma once
// The environment settings dialog: the tree of setting groups on the left, one page at a
// time on the right, and the buttons that reset pages, apply the edited record at once
// or close. The dialog edits its own record; the main frame copies its record in before
// the run and takes it over (OK) or restores its backup (any other end) afterwards.
#include <memory>

#include "terminal.h"
#include "core/mainframe/frame_data.h"

class CFormWnd;
class CSetupGroupTree;
class CSetupBase;
class CSetupMenuList;
class CSetupMenuToolbar;
class CSetupMainTB;
class CSetupTicker;
class CSetupScreenColor;
class CSetupScreenMode;
class CSetupAccel;

inline constexpr UINT kSettingsDialog = 635;

enum : UINT {
  kSettingsTreeArea = 462,
  kSettingsPageArea = 457,
  kSettingsResetAll = 458,
  kSettingsApply = 459,
  kSettingsCancel = 460,
  kSettingsOK = 461,
  kSettingsResetPage = 6061,
};

// Page indexes: the entries of the group tree; 1 and 8 are groups without a page.
enum SETTINGS_PAGE : int {
  kPageBase = 0,
  kPageMenuList = 2,
  kPageMenuToolbar = 3,
  kPageMainToolbar = 4,
  kPageTicker = 5,
  kPageScreenColor = 6,
  kPageScreenMode = 7,
  kPageAccel = 9,
  kSettingsPageSlots = 10,
};

class TERMINAL_API CQNSettingDlg : public CDialog {
 public:
  CQNSettingDlg(CWnd* pMainFrame, int nPage);
  ~CQNSettingDlg() override;

  // The edited record; the opener copies its own into it before the run.
  SETUP_INFO& Record() { return m_info; }
  // The ticker cell (line x 10 + position) the ticker page selects when it opens; 0 none.
  void SetTickerCell(int nCell) { m_nTickerCell = nCell; }

  int GetCurrentPage() const { return m_nPage; }
  // The page of an index; null for a group entry or a page the dialog does not hold.
  CFormWnd* GetPage(int nIndex) const;
  CSetupGroupTree* GetTree() const { return m_pTree.get(); }
  CSetupBase* GetBasePage() const { return m_pBase.get(); }
  CSetupTicker* GetTickerPage() const { return m_pTicker.get(); }

  // The pages' own files that OK could not write (one a line), for the opener to tell with
  // the record's files; empty when all were written.
  const CString& UnsavedFiles() const { return m_strUnsaved; }

  BOOL PreTranslateMessage(MSG* pMsg) override;

  void ShowPage();
  // Each page's data exchange and store step; answers the files the pages could not write
  // (one a line).
  CString CollectPages();
  void ApplyNow();
  void ResetAllPages();
  void ResetCurrentPage();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  afx_msg void OnResetAll();
  afx_msg void OnResetPage();
  afx_msg void OnApply();
  afx_msg void OnOKButton();
  afx_msg void OnCancelButton();
  afx_msg LRESULT OnGroupClicked(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  SETUP_INFO m_info;
  CWnd* m_pMainFrame;
  int m_nPage;
  int m_nTickerCell = 0;
  CString m_strUnsaved;
  std::unique_ptr<CSetupGroupTree> m_pTree;
  CButton m_btnResetAll;
  CButton m_btnOK;
  CButton m_btnCancel;
  CButton m_btnApply;
  std::unique_ptr<CSetupBase> m_pBase;
  std::unique_ptr<CSetupMenuList> m_pMenuList;
  std::unique_ptr<CSetupMenuToolbar> m_pMenuToolbar;
  std::unique_ptr<CSetupMainTB> m_pMainTB;
  std::unique_ptr<CSetupTicker> m_pTicker;
  std::unique_ptr<CSetupScreenColor> m_pScreenColor;
  std::unique_ptr<CSetupScreenMode> m_pScreenMode;
  std::unique_ptr<CSetupAccel> m_pAccel;
};
