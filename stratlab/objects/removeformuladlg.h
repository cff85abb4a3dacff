#pragma once
// The dialog that removes applied formulas from a chart: one check-box row per formula and
// window ("name" of the entries handed in); OK marks the ticked entries for removal. With
// apply-to-all ticked (the default) a marked formula leaves every canvas of the chart,
// otherwise only the canvas of its entry.
#include "platform/afxchecklist.h"
#include "stratengine/dialogs.h"
#include "stratlab/shell/module.h"

// One applied formula of one canvas window.
struct REMOVE_FORMULA_ITEM {
  HWND hWnd = nullptr;
  CString name;
  CString path;
  int remove = 0;  // set by OK for a ticked row
};

class STRATLAB_API CRemoveFormulaDlg : public CDefDlg {
 public:
  // pItems: REMOVE_FORMULA_ITEM entries, the caller's.
  CRemoveFormulaDlg(CPtrArray* pItems, CWnd* pParent);
  ~CRemoveFormulaDlg() override;

  int GetApplyAll() const { return m_bApplyAll; }
  void SetApplyAll(int bAll) { m_bApplyAll = bAll ? 1 : 0; }
  CCheckListBox& GetList() { return m_List; }
  BOOL OnInitDialog() override;

 protected:
  void OnOK() override;

  CPtrArray* m_pItems;
  CCheckListBox m_List;
  int m_bApplyAll;
};
