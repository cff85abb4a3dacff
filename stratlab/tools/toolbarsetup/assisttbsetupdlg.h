#pragma once
// The drawing-tool bar setup (dialog 789): the user composes the two button sets of the bar
// from the analysis tools and the chart settings, and chooses whether the bar hides itself.
// The dialog edits copies; OK writes them to .\AssistTB.ini, Cancel writes nothing.
#include <vector>

#include "platform/afxgdi.h"
#include "platform/afxwin.h"
#include "stratengine/dialogs.h"
#include "stratlab/shell/listboxes/imagelistbox.h"
#include "stratlab/shell/module.h"

class STRATLAB_API CAssistTBSetupDlg : public CDefDlg {
 public:
  enum : UINT {
    IDD = 789,
    kKindCombo = 10077,
    kAvailableList = 390,
    kSetList = 391,
    kBar1 = 11049,
    kBar2 = 11050,
    kAlwaysShown = 11051,
    kAutoHidden = 11052,
    kAdd = 10146,
    kInsert = 10147,
    kRemove = 10148,
    kRemoveAll = 10152,
    kMoveUp = 10153,
    kMoveDown = 10154,
    kInitialSettings = 10155,
  };

  explicit CAssistTBSetupDlg(CWnd* pParent = nullptr);
  ~CAssistTBSetupDlg() override;

  // The tool bar form: 0 always shown, 1 hidden automatically.
  void SetToolBarForm(int nForm) { m_nToolBarForm = nForm ? 1 : 0; }
  int GetToolBarForm() const { return m_nToolBarForm; }
  // The set being edited: 0 bar 1, 1 bar 2.
  int GetEditedSet() const { return m_nSet; }
  // The commands of the set list, in button order; of the available list.
  std::vector<int> GetSetCommands();
  std::vector<int> GetAvailableCommands();
  // The edits of the set not shown, empty while it has none.
  const std::vector<int>& GetPendingCommands() const { return m_Pending; }
  CImageListBox& GetAvailableList() { return m_AvailableList; }
  CImageListBox& GetSetList() { return m_SetList; }

  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;

  void FillAvailableList();
  void FillSetList();
  // Replaces the set list with the commands.
  void ShowSet(const std::vector<int>& commands);
  bool AddToSet(int nCommand, int nBefore);
  // The first position a command may take or be moved to: after the fixed items.
  int FirstFreePosition() const { return m_nSet == 0 ? 2 : 1; }
  void Refuse(UINT nMessage);

  afx_msg void OnSelChangeKind();
  afx_msg void OnSwitchSet();
  afx_msg void OnAdd();
  afx_msg void OnInsert();
  afx_msg void OnRemove();
  afx_msg void OnRemoveAll();
  afx_msg void OnMoveUp();
  afx_msg void OnMoveDown();
  afx_msg void OnInitialSettings();
  afx_msg LRESULT OnListDoubleClick(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  CComboBox m_KindCombo;
  CImageListBox m_AvailableList;
  CImageListBox m_SetList;
  CImageList m_AvailableImages;
  CImageList m_SetImages;
  int m_nSet = 0;
  int m_nToolBarForm = 0;
  std::vector<int> m_Pending;
  int m_nResetCount = 0;
};
