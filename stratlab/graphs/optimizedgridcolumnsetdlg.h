#pragma once
// The column dialog of the optimisation grid: the measures shown (left) and all 23 measures
// (right), both sorted by text. Add copies the chosen measures to the shown list, remove
// drops them, and save (enabled while something is shown) writes OptGridSetup.dat in the
// shown list's order.
#include "platform/afxstdctl.h"
#include "stratengine/dialogs.h"
#include "stratlab/shell/module.h"

class STRATLAB_API COptimizedGridColumnSetDlg : public CDefDlg {
 public:
  enum { IDD = 564 };
  enum : UINT { kShownList = 417, kAvailableList = 416, kAddButton = 418, kRemoveButton = 419 };

  explicit COptimizedGridColumnSetDlg(CWnd* pParent = nullptr);
  ~COptimizedGridColumnSetDlg() override;

  BOOL OnInitDialog() override;
  CListBox& GetShownList() { return m_ShownList; }
  CListBox& GetAvailableList() { return m_AvailableList; }
  CButton& GetSaveButton() { return m_SaveButton; }
  const CString& GetMeasureName(int nIndex) const { return m_Names[nIndex]; }

  afx_msg void OnAddItems();
  afx_msg void OnRemoveItems();
  afx_msg LRESULT OnKickIdle(WPARAM wParam, LPARAM lParam);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;

  CListBox m_ShownList;
  CListBox m_AvailableList;
  CButton m_SaveButton;
  CString m_Names[23];

  DECLARE_MESSAGE_MAP()
};
