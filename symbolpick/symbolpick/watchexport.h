#pragma once
// The watch-list export dialog: stores a list of instrument codes that a screen found
// into a watch-list group of the symbol master, a new one or an existing one extended,
// and at close tells the main window (2524) which groups changed.
#include "symbolpick/watchlist.h"

#define IDD_WATCHLIST_EXPORT 15245
#define IDC_EXPORT_GROUPS 425
#define IDC_EXPORT_NEW 11336
#define IDC_EXPORT_ADD 11337

// One stored item of the group being extended.
struct ITEM_STRUCT {
  char cKind;  // the record's kind byte: '4' futures, '6' options
  char cUnused;
  CString strCode;      // the record's code field
  CString strName;      // 21 characters
  CString strFullCode;  // 31 characters
  CString strExtra1;
  CString strExtra2;
  CString strExtra3;
};

namespace symbolpick {

// The code list handed to the master: the full codes of the stored items, then each of
// the first nCount '|'-separated fields of the code text that no stored item has
// (compared without case); every code fills a 31-byte field (NUL-padded) and, for kind 1, nine blanks
// follow it. Taking stops once the total reaches nLimit (that code still taken); bLimited
// tells. Answers the number of codes.
SYMBOLPICK_API int ComposeWatchListCodes(const CStringArray& stored, const CString& strCodes, int nCount, long lKind,
                                         int nLimit, CByteArray& list, BOOL& bLimited);

}  // namespace symbolpick

class SYMBOLPICK_API CPowersearchExportDlg : public CDialog {
 public:
  CPowersearchExportDlg(CWnd* pParent, int nCount, CString strCodes, long lKind);
  ~CPowersearchExportDlg() override;

  void OnNewInterest();
  void OnAddInterest();
  void OnOK() override;
  int FillInterestGroupList();
  // The list position of a name (without case), or -1.
  int IsExistGroup(const CString& strName);
  int LoadInterestGroupItem(const CString& strName, CPtrArray& items);
  // Stores into a new group of that name, or into the selected group for an empty name.
  int SaveInterestGroupItem(const CString& strName);
  // Loads the named group and appends the codes to it.
  int RequestGroupList(const CString& strName);

  CSmartListBox& GroupList() { return m_listGroup; }
  const CPtrArray& Changes() const { return m_arrChanges; }

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnCancel() override { OnOK(); }
  afx_msg void OnDestroy();
  afx_msg LRESULT OnKickIdle(WPARAM wParam, LPARAM lParam);
  afx_msg void OnUpdateInterestAddBtn(CCmdUI* pCmdUI);
  afx_msg void OnUpdateOK(CCmdUI* pCmdUI);
  DECLARE_MESSAGE_MAP()

  void ClearItems();
  CString SelectedName() const;

  int m_nCount;
  CString m_strCodes;
  long m_lKind;
  CStringList* m_pGroupNames = nullptr;
  CPtrArray m_arrItems;    // ITEM_STRUCT*, owned
  CPtrArray m_arrChanges;  // WATCHLIST_CHANGE*, owned
  CSmartListBox m_listGroup;
};
