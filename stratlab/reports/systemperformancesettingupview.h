#pragma once
// The back-test settings page of the performance report: under which conditions the
// back-test ran, in five small read-only grids (the data and its period, the costs and the
// trade quantity, pyramiding, the forced exits and the strategy's inputs), as text for the
// report's print command and through a hidden sixth grid to a spreadsheet.
#include "legacytable.h"
#include "stratlab/reports/performancepageview.h"

struct SimBasicData;
struct TRADE_INFO;

// The part of the grids' set-up they share: margin, no scroll bars, 16-pixel rows.
class STRATLAB_API CSystemPerformanceSettingUpGridBase : public legacytable::CTablekitCtrl {
 public:
  CSystemPerformanceSettingUpGridBase();
  ~CSystemPerformanceSettingUpGridBase() override;
  void OnDrawFocusRect(CDC*, RECT*) override {}
  CString Text(int nCol, LONG nRow);

 protected:
  void SetUpCommon(int nRows, int nCols);
  // Text and alignment of one cell.
  void Put(int nCol, LONG nRow, const CString& strText, short nAlign);
  // Rows that share the height above nFixed pixels (nFixed / 16 rows of 16 pixels); true
  // when they fit without a scroll bar.
  bool ShareHeight(int cy, int nFixed, int nRows);
  CString Label(int nPart) const;

  CString m_strLabels;
};

class STRATLAB_API CSystemPerformanceSettingUpBasicGrid : public CSystemPerformanceSettingUpGridBase {
 public:
  CSystemPerformanceSettingUpBasicGrid();
  void OnSetup() override;
  // From the basic data the report tab (the grid's grandparent) holds.
  void FillBasicData();

 protected:
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()
};

class STRATLAB_API CSystemPerformanceSettingUpCostGrid : public CSystemPerformanceSettingUpGridBase {
 public:
  CSystemPerformanceSettingUpCostGrid();
  ~CSystemPerformanceSettingUpCostGrid() override;
  void OnSetup() override;
  void FillCosts(const TRADE_INFO& trade, const SimBasicData& data);

 protected:
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()
  CPen m_penBlack;
};

class STRATLAB_API CSystemPerformanceSettingUpPyramidingGrid : public CSystemPerformanceSettingUpGridBase {
 public:
  CSystemPerformanceSettingUpPyramidingGrid();
  void OnSetup() override;
  void FillPyramiding(const TRADE_INFO& trade);

 protected:
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()
};

class STRATLAB_API CSystemPerformanceSettingUpForcedExitGrid : public CSystemPerformanceSettingUpGridBase {
 public:
  CSystemPerformanceSettingUpForcedExitGrid();
  void OnSetup() override;
  // pSpecial: five flags, set when the formula itself sets that exit.
  void FillForcedExits(const TRADE_INFO& trade, const int* pSpecial, const SimBasicData& data);

 protected:
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()
  static CString s_strFormulaMark;
};

class STRATLAB_API CSystemPerformanceSettingUpSystemGrid : public CSystemPerformanceSettingUpGridBase {
 public:
  CSystemPerformanceSettingUpSystemGrid();
  void OnSetup() override;
  // The strategy's inputs (name and value texts), without those of no name.
  void FillInputs(const CPtrArray* pInputs);
  void SizeColumns();

 protected:
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()
};

// Never shown: the page is copied into it for the spreadsheet export.
class STRATLAB_API CSystemPerformanceSettingUpExcelGrid : public legacytable::CTablekitCtrl {
 public:
  CSystemPerformanceSettingUpExcelGrid();
  void OnSetup() override;
  int SetMakeExcelRange(int& startCol, int& endCol, LONG& startRow, LONG& endRow) override;
};

class STRATLAB_API CSystemPerformanceSettingUpView : public CSystemPerformancePageView {
  DECLARE_DYNCREATE(CSystemPerformanceSettingUpView)
 public:
  CSystemPerformanceSettingUpView();
  ~CSystemPerformanceSettingUpView() override;

  void GetReportText(CString& strText) override;
  void ClearSettings();
  // The spreadsheet grid filled with the page, as the export sends it.
  void FillExcelGrid();

  CSystemPerformanceSettingUpBasicGrid& GetBasicGrid() { return m_basic; }
  CSystemPerformanceSettingUpCostGrid& GetCostGrid() { return m_cost; }
  CSystemPerformanceSettingUpPyramidingGrid& GetPyramidingGrid() { return m_pyramiding; }
  CSystemPerformanceSettingUpForcedExitGrid& GetForcedExitGrid() { return m_forcedExit; }
  CSystemPerformanceSettingUpSystemGrid& GetInputGrid() { return m_inputs; }
  CSystemPerformanceSettingUpExcelGrid& GetExcelGrid() { return m_excel; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnSendExcel();
  afx_msg LRESULT OnPerformanceUpdate(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  CSystemPerformanceSettingUpExcelGrid m_excel;
  CSystemPerformanceSettingUpBasicGrid m_basic;
  CSystemPerformanceSettingUpCostGrid m_cost;
  CSystemPerformanceSettingUpPyramidingGrid m_pyramiding;
  CSystemPerformanceSettingUpForcedExitGrid m_forcedExit;
  CSystemPerformanceSettingUpSystemGrid m_inputs;
};
