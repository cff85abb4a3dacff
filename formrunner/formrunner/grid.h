// The script-visible grid of user screens: a tablekit script grid built from the form's grid
// description (heading rows, side headings, template rows, widths, merged cells, colours and
// cell kinds), with sortable headings, check-box, drop-list, edit and multi-line cells, and a
// member and event table for the screen's script. GUI thread only.
#pragma once
#include <vector>

#include "formrunner/controls.h"
#include "tablekit/editcells.h"
#include "tablekit/export.h"

namespace formparts {
class CBaseGrid;
class CBaseGridCell;
}  // namespace formparts

class FORMRUNNER_API CQVGrid : public CUGScriptGrid, public CIFControlFontBridge, public CScriptControl {
  DECLARE_DYNAMIC(CQVGrid)
 public:
  enum Member {
    memberAddRow = 1, memberInsertRow, memberGetNumberRows, memberGetNumberCols, memberRedrawAll, memberRedrawRow,
    memberSetText, memberGetText, memberSetTextColor, memberSetNextMode, memberFindCode, memberGetCodeParam,
    memberSetTextColorKey, memberSetUPDN, memberSetInitCount, memberEditDSPSetting, memberReleaseCodeParam,
    memberGetOrgCol, memberSetVS_Width, memberSetHS_Height, memberSetTH_NumberRows, memberSetTH_Height,
    memberSetTH_RowHeight, memberSetSH_NumberCols, memberSetSH_Width, memberSetSH_ColWidth, memberSetDefRowHeight,
    memberSetNumberCols, memberSetUserSizingMode, memberSetBackColor, memberSetAlignment, memberSetBorder,
    memberJoinCells, memberGetObject, memberSetInitText, memberShowWindow, memberSetSort, memberSetBorderColor,
    memberGetNextMode, memberSetColWidth, memberGetColWidth, memberRedrawCol, memberGetTextColor, memberGetUPDN,
    memberGotoRow, memberSetTopRow, memberGetCodeInfoParam, memberGetCurrentRow, memberGetLeftCol,
    memberGetRightCol, memberGetTopRow, memberGetBottomRow, memberSetLimitRow, memberGetLimitRow,
    memberSetCodeParam, memberReSizeCol, memberAddComboString, memberGetCheck, memberSetCheck, memberGetCurSel,
    memberSetCurSel, memberSetEditInitNum, memberDeleteRow, memberGetTop, memberGetLeft, memberGetBottom,
    memberGetRight, memberMoveCtrl, memberGetCurrentCol, memberSetStrData, memberGetStrData, memberBestFit,
  };
  enum Event {
    eventRcvLoopData = 1, eventRcvAutoData, eventCheckRcvAutoData, eventAfterSetData, eventRowChange,
    eventCellChange, eventCellClicked, eventColWidthChange, eventScroll, eventComboSelChange, eventCheckClicked,
    eventEditStart, eventGetExcelRange, eventEditEnd,
  };
  // Form cell kinds.
  enum CellKind { kindDropList = 2, kindCheckBox = 4, kindEdit = 8, kindMultiLine = 16 };
  // SetDefRowHeight's answers.
  static constexpr LONG kRowHeightTaken = 0;
  static constexpr LONG kRowHeightRefused = 1;

  CQVGrid();
  ~CQVGrid() override;

  // ---- CIFControl ----
  void CreateControl(CWnd* pParent) override;
  void SetFaceColor(COLORREF clr) override;
  void AfterSetData(int nRow, BOOL bRealTime, int nTRNumber) override;
  void SetSizeMode(int nMode) override;

  formparts::CBaseGrid* GridObject() const;
  BOOL IsCreated() const { return m_bCreated; }
  BOOL IsBound() const;
  BOOL IsFixedRows() const { return !IsBound(); }
  LONG RowsPerRecord() const;

  // The form cell that formats grid row nRow of form body column nCol (null when none), and the
  // grid column it is shown at (-1 when hidden).
  formparts::CBaseGridCell* TemplateCell(LONG nCol, LONG nRow) const;
  int GridColumnOf(LONG nCol, LONG nRow) const;

  // Script-level operations, also used by the member table.
  void AddRowFormatted();
  LONG SetDefaultRowHeight(LONG nHeight);
  void SetCellText(LONG nCol, LONG nRow, const CString& strText, LONG_PTR nParam, BOOL bRedraw, BOOL bFormat);
  CString GetCellText(LONG nCol, LONG nRow);
  void SetSort(LONG nCol, BOOL bState);
  LONG GetCheck(int nCol, LONG nRow);
  void SetCheck(int nCol, LONG nRow, LONG nValue);
  void AddComboString(int nCol, LONG nRow, const CString& strItems);
  LONG GetCurSel(int nCol, LONG nRow);
  void SetCurSel(int nCol, LONG nRow, LONG nIndex);
  // The range "OnGetExcelRange" gives, over the defaults.
  int SetMakeExcelRange(int& startCol, int& endCol, LONG& startRow, LONG& endRow) override;
  // Fits the column widths to the window when the form lets the user not size them.
  void FitColumns();
  // Fixed-rows grids: shares the client height out among the heading and data rows.
  void FitRows();
  // Gives the grid n rows, every one formatted afresh.
  void SetInitCount(LONG nRows);
  // The up/down image of a cell: 1, 2, 4 or 5 show images 0, 1, 3 and 4; others none.
  void SetUpDown(int nGridCol, LONG nRow, LONG nKey);
  LONG GetUpDown(int nGridCol, LONG nRow);
  // Formats every row from its template; bReset also clears content and rejoins merges.
  void FormatAllRows(BOOL bReset);

  int GetSortState(int nCol) const;
  formparts::CBaseGridCell* SortHeadingCell() const { return m_pSortHeading; }
  BOOL IsSortGrid() override { return m_sortState.empty() ? FALSE : TRUE; }

  // ---- tablekit notifications ----
  void OnSetup() override;
  int OnCellTypeNotify(LONG typeId, int col, LONG row, LONG msg, LONG_PTR param) override;
  void OnRowChange(LONG oldRow, LONG newRow) override;
  void OnCellChange(int oldCol, int newCol, LONG oldRow, LONG newRow) override;
  void OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) override;
  void OnRClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) override;
  void OnDClicked(int col, LONG row, RECT* rect, POINT* point, int processed) override;
  int OnEditStart(int col, LONG row, CWnd** edit) override;
  int OnEditFinish(int col, LONG row, CWnd* edit, LPCSTR text, BOOL cancelled) override;
  int OnSortEvaluate(CUGCell* a, CUGCell* b, int flags) override;
  void OnSetNumberRows(LONG count) override;
  void OnSetNumberCols(LONG count) override;
  void OnColSized(int col, int* width) override;
  void AdjustComponentSizes() override;
  void OnDrawFocusRect(CDC*, RECT*) override {}

  CUGNumEdit& NumEdit() { return m_numEdit; }

 protected:
  HRESULT InvokeMember(DISPID id, WORD flags, std::vector<VARIANT>& args, VARIANT* result) override;
  void SetBindingFont(CFont* pFont) override;
  // The string answer of an event; "" when it is not raised or nobody answered.
  CString FireKeyedEventText(DISPID dispid, std::vector<VARIANT> args);

  void BuildColumns(int nCols);
  void FormatCell(int nGridCol, LONG nRow, formparts::CBaseGridCell* pTemplate, BOOL bReset);
  void FormatRow(LONG nRow, BOOL bReset);
  void JoinRecordMerges(LONG nFirstRow);
  void SortByHeading(int nCol, LONG nHeadingRow);
  COLORREF HeadingColor() const { return GetClrGridHeader(); }
  void ApplyHeadingColor();

  afx_msg LRESULT OnSetFontMessage(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetFontMessage(WPARAM wParam, LPARAM lParam);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

  CUGNumEdit m_numEdit;
  BOOL m_bCreated;
  std::vector<int> m_sortState;
  int m_nSortButtonIndex;
  CUGButtonType m_sortButton;
  CUGMultiLineType2 m_multiLine;
  int m_nMultiLineIndex;
  formparts::CBaseGridCell* m_pSortHeading;
  int m_nSortGridCol;
  LONG m_nSortHeadingRow;
  LONG m_nNextMode;
  LONG m_nTotalFormWidth;
  BOOL m_bFitRows;
  CFont* m_pFont;
};

// The grid control of a form object of type "Grid" that is not drawn by the form, or NULL.
FORMRUNNER_API CIFControl* CreateGridControl(const CString& strType, formparts::CBaseObject* pObject, CWnd** ppSelf);
