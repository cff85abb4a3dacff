#pragma once
// The work-group list of the main toolbar: the names of the saved work groups (the
// "*.qwf" files of "\Data\WorkGroup\" under the current directory) in a drop-down list
// that draws itself; picking one asks the main window to open it (WM_TIV_OPEN_WORKGROUP).
#include "terminal.h"
#include "widgetplus/combos.h"

class TERMINAL_API CWorkGroupCombo : public CCustomComboBox {
 public:
  CWorkGroupCombo();
  ~CWorkGroupCombo() override;

  // Refills the list from the names and selects the one equal to lpszSelect (case
  // ignored); nothing selected when none is.
  void FillWorkGroups(LPCSTR lpszSelect);
  // Reads the names from the folder again (the list keeps its entries until filled).
  void ScanWorkGroups();
  const CStringArray& GetNames() const { return m_names; }
  // The folder searched, with its trailing separator.
  static CString WorkGroupFolder();
  // The text the closed control shows: its window text cut to 8 bytes.
  CString GetShownText() const;

 protected:
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnPaint() override;
  afx_msg BOOL OnDropDown();
  afx_msg BOOL OnSelEndOk();
  DECLARE_MESSAGE_MAP()

  CStringArray m_names;
};
