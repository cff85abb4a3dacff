#pragma once
// The data view pop-up: the name and value pairs of the bar under the mouse, one block per
// price series, in a two-column list that is sized at its first fill.
#include "platform/afxcmn.h"
#include "stratlab/reports/popupviewwnd.h"

class STRATLAB_API CDataViewWnd : public CPopUpViewWnd {
 public:
  CDataViewWnd();

  // The pop-up owned by the main frame; *ppSelf is cleared when it is destroyed.
  BOOL CreatePopUpWnd(CDataViewWnd** ppSelf);
  BOOL CreateChildControls() override;
  CString GetIniSection() const override { return "DataView"; }
  CString GetOwnTitle() const override;

  // Shows the pairs of a text whose fields are split by cSeparator: names at the even
  // fields, their values after them. A text from another source empties the list first;
  // rows are overwritten in place and the surplus removed from the end; a name without a
  // value is skipped. A null text empties the list.
  void SetDataText(CCanvas* pSource, LPCSTR lpszText, int cSeparator);
  CCanvas* GetCanvas() const { return m_pSource; }
  CListCtrl& GetList() { return m_list; }
  // The list height fitted at the first fill.
  int GetListHeight() const { return m_nListHeight; }
  // The process's data window (kind 0 of the report windows), or null.
  static CDataViewWnd* GetShared();

 protected:
  afx_msg void OnSize(UINT nType, int cx, int cy);
  // The list over the client area, its columns 18/43 and 25/43 of its width.
  void FitList();

  CListCtrl m_list;
  int m_bFirstFill;
  int m_nListHeight;

  DECLARE_MESSAGE_MAP()
};
