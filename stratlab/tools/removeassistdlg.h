#pragma once
// The dialog that removes drawing tools by kind (dialog 693): one row a tool kind of the
// canvas with a check box, in the grid CAssistObjectGrid that takes the place of the
// dialog's frame 10241. OK keeps the checked kinds' entries in the caller's array and
// deletes the others; Cancel leaves the array as it was.
#include "legacytable.h"
#include "platform/afxcoll.h"
#include "platform/afxstr.h"
#include "stratengine/dialogs.h"
#include "stratlab/shell/module.h"

// One tool kind of the canvas: the display name of its first tool and the kind.
struct REMOVE_ASSIST_ENTRY {
  CString name;
  int kind = 0;
};

// Two columns under one joined heading "删除目录": a check box and the kind's name, whose
// cell carries the entry.
class STRATLAB_API CAssistObjectGrid : public legacytable::CTablekitCtrl {
 public:
  CAssistObjectGrid();
  ~CAssistObjectGrid() override;

  void SetEntries(CPtrArray* pEntries) { m_pEntries = pEntries; }
  void OnSetup() override;

  // Whether row r's box is checked, and checks or clears it.
  bool IsRowChecked(LONG nRow);
  void SetRowChecked(LONG nRow, bool bChecked);
  REMOVE_ASSIST_ENTRY* EntryAt(LONG nRow);

 private:
  CPtrArray* m_pEntries = nullptr;  // the caller's
};

class STRATLAB_API CRemoveAssistDlg : public CDefDlg {
 public:
  enum : UINT { IDD = 693, kGridFrame = 10241 };

  // pEntries: REMOVE_ASSIST_ENTRY records allocated with new, the caller's.
  explicit CRemoveAssistDlg(CPtrArray* pEntries, CWnd* pParent = nullptr);
  ~CRemoveAssistDlg() override;

  CAssistObjectGrid& GetGrid() { return m_Grid; }
  BOOL OnInitDialog() override;

 protected:
  void OnOK() override;

  CAssistObjectGrid m_Grid;
  CPtrArray* m_pEntries;
};
