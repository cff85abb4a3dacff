// The display-settings dialog of user-screen grids (template 15089): the items a grid shows,
// in display order (list 10824), and the items it may show (list 10825), with the buttons that
// add, insert and delete items and move the current shown item. The runtime derives from it to
// fill the lists from a grid's form and to read the choice. GUI thread only; modal.
#pragma once
#include "formwidgets/export.h"
#include "platform/afxdlg.h"
#include "platform/afxstdctl.h"
#include "platform/afxwin.h"

class FORMWIDGETS_API CScriptGridDSPSettingDlg : public CDialog {
 public:
  enum {
    IDD = 15089,
    kShownList = 10824,
    kOfferedList = 10825,
    kAdd = 10826,
    kInsert = 10827,
    kDelete = 10821,
    kDeleteAll = 10822,
    kTop = 513,
    kUp = 514,
    kDown = 515,
    kBottom = 516
  };

  explicit CScriptGridDSPSettingDlg(CWnd* pParent = nullptr);
  BOOL Create(UINT nIDTemplate, CWnd* pParent = nullptr) override;

  // The offered items selected and not shown yet: appended, or inserted before the current
  // shown item (the top without one).
  virtual void ItemAdd();
  virtual void ItemInsert();
  virtual void ItemDeleteAll();
  virtual void ItemDelete();
  // The current shown item moved to the top, one up, one down or to the bottom, and selected.
  virtual void ItemTop();
  virtual void ItemUp();
  virtual void ItemDown();
  virtual void ItemBottom();
  // TRUE when the shown (1) or offered (2) list has a selected item.
  virtual BOOL UpdateList1Button();
  virtual BOOL UpdateList2Button();

  CListBox& ShownList() { return m_lstShown; }
  CListBox& OfferedList() { return m_lstOffered; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  // The offered items to add: selected, in list order, with a text not shown yet.
  void NewItems(CStringArray& items);
  // The current shown item moved to a position, selected.
  void MoveCurrent(int nTo);

  afx_msg void OnItemAdd() { ItemAdd(); }
  afx_msg void OnItemInsert() { ItemInsert(); }
  afx_msg void OnItemDeleteAll() { ItemDeleteAll(); }
  afx_msg void OnItemDelete() { ItemDelete(); }
  afx_msg void OnItemTop() { ItemTop(); }
  afx_msg void OnItemUp() { ItemUp(); }
  afx_msg void OnItemDown() { ItemDown(); }
  afx_msg void OnItemBottom() { ItemBottom(); }
  afx_msg void OnUpdateBtn(CCmdUI* pCmdUI);
  afx_msg void OnUpdateOriListBtn(CCmdUI* pCmdUI);
  afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);

  CListBox m_lstShown;
  CListBox m_lstOffered;

  DECLARE_MESSAGE_MAP()
};
