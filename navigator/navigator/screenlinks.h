#pragma once
// CUserScreenLinkDlg: the screens linked to one screen, at most 20, picked in a screen
// search on the left and collected in a list on the right. OK writes the list under the
// screen's number to the user file; a screen without a user list starts from the
// default one.
//
//   file                                 section  key   value
//   ./SysFiles/user/UserScreenLink.cfg   "%04d"   LINK  "0123|0456|" (each number and '|')
//   ./SysFiles/user/ScreenLinkDef.cfg    "%04d"   LINK  the default list, read only
//
// Values are read through 260 bytes, so 20 links (100 characters) always fit.
#include "navigator/common.h"
#include "navigator/screensearch.h"

// The link list: a screen list whose double click deletes the clicked link instead of
// asking the dialog's owner to open it.
class NAVIGATOR_API CScreenLinkList : public CScreenListCtrl {
 protected:
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()
};

class NAVIGATOR_API CUserScreenLinkDlg : public CDialog {
  DECLARE_DYNAMIC(CUserScreenLinkDlg)
 public:
  enum { IDD = 913 };
  enum {
    kSearchId = 426, kListId = 583, kAddId = 10151, kDeleteId = 444, kAddAllId = 581,
    kDeleteAllId = 582, kUpId = 514, kDownId = 515,
  };
  enum { kMaxLinks = 20, kTooManyString = 60355, kNotSavedString = 60356 };

  CUserScreenLinkDlg(int nScreen, CWnd* pParent = nullptr);
  ~CUserScreenLinkDlg() override;

  // The LINK value of the screen's section, "" when missing.
  static CString LoadLinkList(int nScreen);
  static CString LoadDefLinkList(int nScreen);
  static CString UserFilePath() { return "./SysFiles/user/UserScreenLink.cfg"; }
  static CString DefaultFilePath() { return "./SysFiles/user/ScreenLinkDef.cfg"; }

  // Fills the list from the user's links, else the default ones; links that name no
  // shown screen entry are dropped, and then the user file is written at once.
  void LoadItem();
  // Writes the list's numbers to the user file; FALSE when the file cannot be replaced.
  BOOL SaveLinkList();
  // Links a screen at a position (the end when negative): an existing link is only
  // selected (1); a full list (message 60355) or an unknown screen gives 0.
  int AddItem(int nScreen, int nPosition);

  int GetScreen() const { return m_nScreen; }
  const CString& GetLinkText() const { return m_strLink; }

  CScreenSearch m_search;
  CScreenLinkList m_list;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  // The selected link, or -1.
  int SelectedLink() const;
  // The number of the tree's selected screen or the selected search result; 0 for none.
  int PickedScreen() const;

  afx_msg void OnAdd();
  afx_msg void OnAddAll();
  afx_msg void OnDelete();
  afx_msg void OnDeleteAll();
  afx_msg void OnUp();
  afx_msg void OnDown();
  afx_msg void OnUpdateAdd(CCmdUI* pCmdUI);
  afx_msg void OnUpdateAddAll(CCmdUI* pCmdUI);
  afx_msg void OnUpdateDel(CCmdUI* pCmdUI);
  afx_msg void OnUpdateDelAll(CCmdUI* pCmdUI);
  afx_msg LRESULT OnKickIdle(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSelectScreenID(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  int m_nScreen;
  CString m_strLink;  // the text LoadItem read last
};
