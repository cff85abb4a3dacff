#pragma once
// The portfolio list dialog: one ticked row per strategy of the open charts (their
// back-tests copied) and per saved report of the Simulation folder. OK builds an entry per
// ticked row and hands them to the portfolio report window, which recalculates.
#include "legacytable.h"
#include "platform/afxwin.h"
#include "stratengine/dialogs.h"
#include "stratlab/shell/module.h"

struct SavedReport;

// Fills an entry from its chart canvas (pCanvas, set by the caller): the basic data of the
// canvas's bars and copies of its strategy's back-test, so that the entry outlives the chart.
// 1 built; 0 without bars, with a bar date outside the calendar or without a strategy.
STRATLAB_API int BuildSimBasicData(SavedReport* pEntry);
// Copies a built entry whole into an empty one.
STRATLAB_API void CopySavedReport(const SavedReport& from, SavedReport& to);

class STRATLAB_API CSysPortListGrid : public legacytable::CTablekitCtrl {
 public:
  enum : LONG { kChartRow = 4096, kFileRow = 2101248 };
  enum : int { kCols = 6 };

  CSysPortListGrid();
  ~CSysPortListGrid() override;
  void OnSetup() override;
  int OnCellTypeNotify(LONG nTypeId, int nCol, LONG nRow, LONG nMsg, LONG_PTR nParam) override;

  int GetTickedCount() const { return m_nTicked; }
  int m_nWidths[kCols] = {20, 100, 100, 68, 95, 95};

 private:
  // The ticked flag is the first int32 of a row's record.
  void SetRowState(LONG nRow, int nState);
  CUGNullCheckBoxType m_nullCheck;
  int m_nTicked = 0;
};

class STRATLAB_API CSystemPortfolioListDlg : public CDefDlg {
 public:
  enum { IDD = 565 };
  enum : UINT { kGridId = 10594 };

  explicit CSystemPortfolioListDlg(CWnd* pParent);
  ~CSystemPortfolioListDlg() override;

  BOOL OnInitDialog() override;
  CSysPortListGrid& GetGrid() { return m_grid; }
  CButton& GetOkButton() { return m_btnOk; }

  CPtrArray m_arrCanvases;                 // canvases of the open charts, filled by the caller
  CPtrArray* m_pSavedReports = nullptr;    // SavedReportEntry, the caller's

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnCancel() override { CDefDlg::OnCancel(); }
  // The loader's failure for one file.
  virtual void ShowLoadError(const CString& strText);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

  CButton m_btnOk;
  CSysPortListGrid m_grid;
};
