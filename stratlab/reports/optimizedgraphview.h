#pragma once
// The graph page of the optimisation report. Over a strip of five boxes (graph type, X
// parameter, Y measure, Z parameter, statistic) it groups the loaded result rows by the
// distinct values of the X parameter (and of the Z parameter when two or more parameters
// were optimised), reduces the chosen measure of each group to its highest, lowest or
// average value, and hands the points to a 2D point or line graph or to a 3D surface, point
// or line graph below the strip. A group without a row holds the no-value marker for the
// highest and lowest values and 0 for the average. It refreshes only on the report window's
// messages.
#include <vector>

#include "platform/afxcoll.h"
#include "platform/afxwin.h"
#include "stratlab/shell/module.h"
#include "toolkitex/xtflatcombo.h"

class CCanvas;
class COptimizedSimulationReport;

enum : int { kOptimizeHighest = 0, kOptimizeLowest = 1, kOptimizeAverage = 2 };

// The distinct values of each of nParams parameters over every row, in order of first
// appearance: value j of a row goes to the list of the parameter position stored beside
// it; positions outside 0..nParams-1 are ignored.
STRATLAB_API std::vector<std::vector<double>> CollectOptimizeParameterValues(const CPtrArray& rows, int nParams);

// How the rows become points.
struct OptimizeReduction {
  int nParams = 0;    // parameters with a name
  int nXParam = 0;    // value position and list of the X parameter
  int nZParam = 0;    // ... of the Z parameter, used with two or more parameters
  int nMode = 0;      // 1 rows of batch kind 1, 2 of kind 2, every row otherwise
  int nMeasure = -1;  // 0..22; another index gives the no-value marker everywhere
  int nStat = kOptimizeHighest;
  double dDayCount = 1;  // for the annual profit
};
// One value per point: the X values in list order, and inside each the Z values with two
// or more parameters. Empty without parameters or with a position beyond the lists.
STRATLAB_API std::vector<double> ReduceOptimizeResults(const CPtrArray& rows,
                                                       const std::vector<std::vector<double>>& values,
                                                       const OptimizeReduction& how);

class STRATLAB_API COptimizedGraphView : public CView {
  DECLARE_DYNCREATE(COptimizedGraphView)
 public:
  enum : UINT {
    kGraphId = 10000,
    kTypeId = 10001,
    kXParamId = 10002,
    kYDataId = 10003,
    kZParamId = 10004,
    kStatId = 10005,
    kFirstLabelId = 10006
  };
  // Graph types, as indexes of the type box.
  enum : int { kTypePoints = 0, kTypeLines = 1, kTypeSurface = 2, kType3DPoints = 3, kType3DLines = 4 };

  COptimizedGraphView();
  ~COptimizedGraphView() override;

  COptimizedSimulationReport* GetReportWindow() const;
  // Frees everything and builds the value lists and points again from the report window's
  // results (lFlags: 0x80 all results, 0x100 the batch rows).
  void Reload(CCanvas* pCanvas, LPARAM lFlags);
  // Rebuilds the points from the value lists, then the graph.
  void BuildPoints();
  // Replaces the graph window by one of the current type and fills it.
  void CreateGraph();
  // The Y box from OptGridSetup.dat (the default six measures without one).
  void LoadMeasureList();
  void FreeGraph();

  // The graph window (a COptimizedPointGraph or a CTiv3DGraph), null when none.
  CWnd* GetGraph() const { return m_pGraph; }
  int GetType() const { return m_nType; }
  int GetXParam() const { return m_nXParam; }
  int GetYData() const { return m_nYData; }
  int GetZParam() const { return m_nZParam; }
  int GetStat() const { return m_nStat; }
  int GetMode() const { return m_nMode; }
  int GetPip() const { return m_bPip; }
  int GetParamCount() const { return m_nParamCount; }
  const CPtrArray& GetPoints() const { return m_arrY; }
  // The values of parameter list nParam, null without one.
  const CPtrArray* GetParamValues(int nParam) const;

  void OnInitialUpdate() override { CView::OnInitialUpdate(); }

 protected:
  void OnDraw(CDC* pDC) override;
  // Value lists for at least nAtLeast parameters, with the X (and Z) choice among them.
  bool ParametersChosen(int nAtLeast) const;
  void Feed2D();
  void Feed3D();
  void FillTypeBox(int nHeaderKind);
  void FreeValueLists();
  void FreePoints();
  void LayoutControls(int cx, int cy);
  CString SelectedText(const CComboBox& box) const;
  // A selection of the X, Y, Z or statistic box: the points are rebuilt unless X and Z are
  // the same parameter.
  void OnChoice(int& nField, CComboBox& box);

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  // The report window's save and print buttons are disabled while the page shows.
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg void OnWindowPosChanged(WINDOWPOS* lpwndpos);
  void EnableReportButtons(BOOL bEnable);
  afx_msg void OnDestroy();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg int OnMouseActivate(CWnd*, UINT, UINT) { return MA_ACTIVATE; }
  afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnOptimizeUpdate(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnColumnsChanged(WPARAM, LPARAM);
  afx_msg LRESULT OnPip(WPARAM wParam, LPARAM);
  afx_msg void OnTypeChanged();
  afx_msg void OnXParamChanged() { OnChoice(m_nXParam, m_cboXParam); }
  afx_msg void OnYDataChanged() { OnChoice(m_nYData, m_cboYData); }
  afx_msg void OnZParamChanged() { OnChoice(m_nZParam, m_cboZParam); }
  afx_msg void OnStatChanged() { OnChoice(m_nStat, m_cboStat); }
  DECLARE_MESSAGE_MAP()

  CWnd* m_pGraph = nullptr;
  CRect m_rectClient;
  CRect m_rectGraph;
  CXTFlatComboBox m_cboType;
  CXTFlatComboBox m_cboXParam;
  CXTFlatComboBox m_cboYData;
  CXTFlatComboBox m_cboZParam;
  CXTFlatComboBox m_cboStat;
  CStatic m_lbl[5];
  int m_nMode = 0;
  CBrush m_brushBack;
  int m_nType = 0;
  int m_nXParam = 0;
  int m_nYData = 0;
  int m_nZParam = 0;
  int m_nStat = kOptimizeHighest;
  int m_bPip = 0;
  CPtrArray m_arrY;                     // heap doubles, one per point
  CPtrArray* m_pParamValues = nullptr;  // m_nParamCount lists of heap doubles
  int m_nParamCount = 0;
  CStringArray m_arrMeasureNames;
  std::vector<int> m_Selected;  // the measures of the Y box, in measure order
  int m_nHeaderKind = -1;
};
