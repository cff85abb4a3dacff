#pragma once
// The y-axis display dialog: on which side a chart object's value axis is shown (right,
// left or both), or which other chart object of the pane it shares its axis with.
#include "platform/afxwin.h"
#include "stratengine/dialogs.h"
#include "stratlab/shell/module.h"

class CChartObject;
class CSubCanvas;

class STRATLAB_API CDSPYAxisDlg : public CDefDlg {
 public:
  enum : int { kRight = 0, kLeft = 1, kBoth = 2, kMerge = 3 };
  enum : UINT { IDD = 834, kFirstChoice = 11049, kLastChoice = 11052, kList = 390, kNoSelection = 40811 };

  explicit CDSPYAxisDlg(CWnd* pParent);
  ~CDSPYAxisDlg() override;

  // The pane whose chart objects are offered for sharing; set before DoModal.
  void SetPaneObject(CSubCanvas* pPane) { m_pPane = pPane; }
  CSubCanvas* GetPaneObject() const { return m_pPane; }
  // After OK: 0 right, 1 left, 2 both sides, 3 shared with GetSharedObject.
  int GetChoice() const { return m_nChoice; }
  void SetChoice(int nChoice) { m_nChoice = nChoice; }
  CChartObject* GetSharedObject() const { return m_pShared; }
  void SetSharedObject(CChartObject* pShared) { m_pShared = pShared; }

  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  afx_msg void OnChoiceClicked(UINT nID);
  DECLARE_MESSAGE_MAP()

  int m_nChoice = kRight;
  CSubCanvas* m_pPane = nullptr;
  CChartObject* m_pShared = nullptr;
  int m_nShownChoice = -1;  // the choice the list was last set up for
};
