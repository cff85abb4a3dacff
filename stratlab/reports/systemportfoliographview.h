#pragma once
// The graph page of the portfolio: one of three graphs (accumulated profit, net profit per
// period, run-down) by day, week or month. The accumulated-profit graph has a colour check
// box per strategy that shows or hides its line (a double click on the caption opens the
// strategy's own report); the other two draw one strategy chosen in a third list beside the
// portfolio.
#include <memory>
#include <vector>

#include "platform/afxcmn.h"
#include "stratlab/reports/systemportfoliopageview.h"
#include "toolkitex/xtflatcombo.h"
#include "widgetlegacy/colors.h"

class CTiv2DGraph;

class STRATLAB_API CSystemPortfolioGraphView : public CSystemPortfolioPageView {
  DECLARE_DYNCREATE(CSystemPortfolioGraphView)
 public:
  enum : UINT { kKindId = 10001, kPeriodId = 10002, kStrategyId = 10003, kGraphId = 10000, kCheckBoxId = 10010 };
  enum : int { kPaletteSize = 11, kCheckBoxHeight = 16, kBandHeight = 30 };
  static const COLORREF kPalette[kPaletteSize];

  CSystemPortfolioGraphView();
  ~CSystemPortfolioGraphView() override;

  void OnInitialUpdate() override;
  // After a recalculation: no strategy chosen, new strategy controls, a new graph.
  void RefreshView() override;
  // The graph page has no text form.
  void GetReportText(CString&) override {}
  // Prints the graph shown.
  virtual void PrintPage();

  BOOL IsStrategyChecked(int i) const;
  COLORREF GetStrategyColor(int i) const;
  // Appends every entry's period rows of the period kind; TRUE when any list is there.
  BOOL GetReportList(CPtrArray* pOut);
  int GetPeriodKind() const { return m_nPeriodKind; }
  // The decimals of an entry's values: 2 with the pip unit, else its instrument's.
  int GetStrategyDecimals(int i) const;

  int GetGraphKind() const { return m_nGraphKind; }
  int GetStrategyChoice() const { return m_nStrategyChoice; }
  CTiv2DGraph* GetGraph() const { return m_pGraph; }
  int GetCheckBoxCount() const { return static_cast<int>(m_checkBoxes.size()); }
  int GetCheckBoxWidth() const { return m_nCheckBoxWidth; }
  widgetlegacy::CColorCheckBox* GetCheckBox(int i) const;
  const CRect& GetCheckBoxFrame() const { return m_rectFrame; }
  CXTFlatComboBox& GetKindList() { return m_cmbKind; }
  CXTFlatComboBox& GetPeriodList() { return m_cmbPeriod; }
  CXTFlatComboBox& GetStrategyList() { return m_cmbStrategy; }
  CToolTipCtrl& GetToolTips() { return m_toolTips; }

  // The list changes as the lists send them.
  void OnKindChange();
  void OnPeriodChange();
  void OnStrategyChange();
  // Rebuilds the check boxes, colours and strategy list; the graph.
  void RebuildStrategyControls();
  void RebuildGraph();
  void LayoutControls();
  // The check boxes' grid: the most columns with 10 + columns x width within the client
  // width (1 to count), and the rows they need.
  static void CheckBoxGrid(int nClientWidth, int nWidth, int nCount, int& nColumns, int& nRows);

 protected:
  void OnDraw(CDC* pDC) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void FillPeriodList();

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  // The tab shows its page by a window position change with SWP_SHOWWINDOW, which sends no
  // WM_SHOWWINDOW; the save button follows that too.
  afx_msg void OnWindowPosChanged(WINDOWPOS* lpwndpos);
  void FollowShown(BOOL bShown);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg LRESULT OnCheckBoxClicked(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnCheckBoxDblClicked(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  int m_nGraphKind = 0;
  int m_nPeriodKind = 0;
  int m_nStrategyChoice = 0;
  CTiv2DGraph* m_pGraph = nullptr;
  std::vector<std::unique_ptr<widgetlegacy::CColorCheckBox>> m_checkBoxes;
  int m_nCheckBoxWidth = 0;
  std::vector<int> m_ticked;
  CUIntArray m_colors;
  CXTFlatComboBox m_cmbKind;
  CXTFlatComboBox m_cmbPeriod;
  CXTFlatComboBox m_cmbStrategy;
  CBrush m_brushFace;
  CToolTipCtrl m_toolTips;
  CRect m_rectClient;
  CRect m_rectGraph;
  CRect m_rectFrame;
  CString m_strKinds;
  CString m_strPeriods;
};
