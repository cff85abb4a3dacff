#pragma once
// The dialog that removes drawing tools by kind: one row with a check cell per tool kind
// of the canvas. Until the dialog's own grid is built it shows nothing and answers what
// was chosen for it beforehand (SetChoice), as a user would: OK with the chosen kinds, or
// cancel. Without a choice it cancels.
#include "platform/afxcoll.h"
#include "platform/afxstr.h"
#include "stratlab/shell/module.h"

class CWnd;

// One tool kind of the canvas: the display name of its first tool and the kind.
struct REMOVE_ASSIST_ENTRY {
  CString name;
  int kind = 0;
};

class STRATLAB_API CRemoveAssistDlg {
 public:
  // pEntries: REMOVE_ASSIST_ENTRY records allocated with new, the caller's.
  CRemoveAssistDlg(CPtrArray* pEntries, CWnd* pParent = nullptr);

  // IDOK leaves in the array the entries whose check is set (the others are deleted);
  // IDCANCEL leaves the array as it was.
  virtual int DoModal();
  virtual ~CRemoveAssistDlg() = default;

  // The next dialogs answer nResult (IDOK or IDCANCEL) with the listed kinds checked; a
  // kind -1 in the list checks every row. ClearChoice makes them cancel again.
  static void SetChoice(int nResult, const int* pKinds, int nCount);
  static void ClearChoice();

 private:
  CPtrArray* m_pEntries;
};
