// The script-visible grid of user screens: a tablekit script grid built from the form's grid
// description (heading rows, side headings, template rows, widths, merged cells, colours and
// cell kinds), with sortable headings, check-box, drop-list, edit and multi-line cells, and a
// member and event table for the screen's script. GUI thread only.
#pragma once
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "formrunner/controls.h"
#include "formwidgets/dspsetting.h"
#include "platform/afxmt.h"
#include "tablekit/editcells.h"
#include "tablekit/export.h"

namespace formparts {
class CBaseGrid;
class CBaseGridCell;
}  // namespace formparts

struct CODE_PARAM;
class CIFGridControl;

// ---- The grid's data binding ------------------------------------------------------------------
//
// A grid binds to a TR through three kinds of binding: IFGridData (the grid as a whole: the
// record count of a reply, its repeated records, continuation and the real-time code lists),
// IFGridCellData (one template body cell: the values of one reply field, record by record) and
// IFGridUpdnData (one up/down cell: rise and fall signs). The grid row of record r of a cell is
// the cell's template row plus r times the rows per record in a bound grid, the template row
// alone otherwise; its grid column is its display column less the side-heading columns.
//
// CIFGridControl makes and owns the bindings and answers for a grid the form draws itself (no
// window): values go to the form's cells and mark the form object changed. CQVGrid, the window
// grid, overrides the data operations.

// A code record the grid owns and the grid row that shows it.
struct GRID_CODE_ENTRY {
  CODE_PARAM* pRecord;
  LONG nRow;
};

class FORMRUNNER_API IFGridData : public _IFData {
 public:
  explicit IFGridData(CIFGridControl* pOwner);

  // The record count of a reply.
  BOOL SetRcvData(CString strValue, int nRow, const CODE_PARAM* pSymbol) override;
  // The grid's row count as "%d"; empty for a drawn grid.
  CString* GetReqData(CString* pOut, int nRecord, int nFieldType, int nFieldSize, BOOL bNext) override;
  // "OnRcvLoopData" (TR, record's first row, index); a positive answer marks the grid changed.
  int OnRcvLoopData(int nTRNumber, int nRow, int nRecord) override;
  int GetRowOffset() override;
  // bKeep FALSE: the codes registered now (the list is emptied); TRUE: the codes to register.
  CString* GetAutoCodes(CString* pOut, BOOL bKeep) override;
  void* GetAutoKeyList() override;
  void SetNextMode(BOOL bNext) override;
  // The grid reset to that many empty records.
  void SetData(CString strValue) override;

  CIFGridControl* GridOwner() const { return m_pGrid; }

 protected:
  CIFGridControl* m_pGrid;
};

class FORMRUNNER_API IFGridCellData : public _IFData {
 public:
  IFGridCellData(CIFGridControl* pOwner, formparts::CBaseGridCell* pCell);

  BOOL SetRcvData(CString strValue, int nRow, const CODE_PARAM* pSymbol) override;
  BOOL SetRealData(CString strValue, int nRow, const CODE_PARAM* pSymbol) override;
  // A code cell's code (display kinds 2 and 128 with a code entry), else the cell's title.
  CString* GetReqData(CString* pOut, int nRecord, int nFieldType, int nFieldSize, BOOL bNext) override;
  LONG GetReqDID() override;
  LONG GetReqDataIndex() override;
  LONG GetRcvDID() override;
  LONG GetRcvDataIndex() override;
  void SetDataColor(COLORREF clr, int nRow) override;
  int GetRowOffset() override;
  void SetRowCodeRecord(const CODE_PARAM* pSymbol, int nRow) override;
  void SetData(CString strValue) override;

  formparts::CBaseGridCell* GetCell() const { return m_pCell; }

 protected:
  CIFGridControl* m_pGrid;
  formparts::CBaseGridCell* m_pCell;
};

class FORMRUNNER_API IFGridUpdnData : public IFGridData {
 public:
  IFGridUpdnData(CIFGridControl* pOwner, formparts::CBaseGridCell* pCell);

  // The up/down sign as a number: 1, 2, 4 and 5 show images 0, 1, 3 and 4, others none.
  BOOL SetRcvData(CString strValue, int nRow, const CODE_PARAM* pSymbol) override;
  BOOL SetRealData(CString strValue, int nRow, const CODE_PARAM* pSymbol) override;
  LONG GetRcvDID() override;
  LONG GetRcvDataIndex() override;
  void SetDataColor(COLORREF, int) override {}
  void SetRowCodeRecord(const CODE_PARAM*, int) override {}
  BOOL IsUpDnMode() override { return TRUE; }
  void SetData(CString strValue) override;

 protected:
  formparts::CBaseGridCell* m_pCell;
};

class FORMRUNNER_API CIFGridControl : public CIFControlFontBridge {
 public:
  CIFGridControl();
  ~CIFGridControl() override;

  _IFData* CreateIFData() override;
  // Cell bindings in row-major order of the template body cells, made on first asking.
  _IFData* GetSubIFData(int nIndex) override;
  _IFData* GetUpdnIFData(int nIndex) override;
  void SetFaceColor(COLORREF clr) override;
  // A drawn grid takes every push at record 0.
  BOOL OnRealData(CString strValue, CString strCode, const CODE_PARAM* pSymbol, int nTRNumber) override;
  int GetUpdateCol() override;

  formparts::CBaseGrid* GridObject() const;
  BOOL IsBound() const;
  LONG RowsPerRecord() const;
  // The grid row of record r of a template cell.
  LONG RowOfRecord(formparts::CBaseGridCell* pCell, LONG nRecord) const;
  // A value as the cell shows it, with the symbol's record: a code cell names the symbol's
  // master record, a short-code cell asks the host with the record.
  CString FormatCellValue(formparts::CBaseGridCell* pCell, const CString& strValue, const CODE_PARAM* pSymbol,
                          int& nSign) const;

  // ---- Data operations of the bindings; the base ones are a drawn grid's ----
  // A reply's record count (bReply), or IFGridData::SetData's reset (no limit, no continuation).
  virtual void BindRecordCount(LONG nRecords, BOOL bReply);
  virtual CString BindRowCountText();
  virtual int BindLoopRecord(int nTRNumber, int nRecord, int nIndex);
  virtual int BindRowOffset();
  virtual CString* BindAutoCodes(CString* pOut, BOOL bKeep);
  virtual void* BindAutoKeyList();
  virtual void BindNextMode(BOOL bNext) { m_bNextMode = bNext; }
  virtual void BindCellValue(formparts::CBaseGridCell* pCell, LONG nRecord, const CString& strValue,
                             const CODE_PARAM* pSymbol);
  virtual CString BindCellRequest(formparts::CBaseGridCell* pCell, LONG nRecord);
  virtual void BindCellColor(formparts::CBaseGridCell* pCell, LONG nRecord, COLORREF clr);
  virtual void BindRowCode(formparts::CBaseGridCell* pCell, LONG nRecord, const CODE_PARAM* pSymbol);
  virtual void BindCellInitText(formparts::CBaseGridCell* pCell, const CString& strValue);
  virtual void BindUpDown(formparts::CBaseGridCell* pCell, LONG nRecord, LONG nKey);
  void MarkDataChanged() { m_bDataChanged = TRUE; }

  BOOL IsDataChanged() const { return m_bDataChanged; }
  LONG GetChangedRow() const { return m_nChangedRow; }
  BOOL GetNextModeFlag() const { return m_bNextMode; }

 protected:
  std::vector<IFGridCellData*> m_cellBindings;
  std::vector<IFGridUpdnData*> m_updnBindings;
  BOOL m_bNextMode;
  BOOL m_bDataChanged;
  LONG m_nChangedRow;
};

class FORMRUNNER_API CQVGrid : public CUGScriptGrid, public CIFGridControl, public CScriptControl {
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
  // The wait before the visible codes are registered again.
  static constexpr UINT kVisibleCodesTimer = 1080;
  static constexpr UINT kVisibleCodesWaitMs = 500;
  static constexpr UINT kHighlightMs = 1000;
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

  BOOL OnRealData(CString strValue, CString strCode, const CODE_PARAM* pSymbol, int nTRNumber) override;

  using CIFGridControl::GridObject;
  using CIFGridControl::IsBound;
  using CIFGridControl::RowsPerRecord;
  BOOL IsCreated() const { return m_bCreated; }
  BOOL IsFixedRows() const { return !IsBound(); }

  // ---- The data binding (window grid) ----
  void BindRecordCount(LONG nRecords, BOOL bReply) override;
  CString BindRowCountText() override;
  int BindLoopRecord(int nTRNumber, int nRecord, int nIndex) override;
  int BindRowOffset() override;
  CString* BindAutoCodes(CString* pOut, BOOL bKeep) override;
  void* BindAutoKeyList() override { return &m_registered; }
  void BindCellValue(formparts::CBaseGridCell* pCell, LONG nRecord, const CString& strValue,
                     const CODE_PARAM* pSymbol) override;
  CString BindCellRequest(formparts::CBaseGridCell* pCell, LONG nRecord) override;
  void BindCellColor(formparts::CBaseGridCell* pCell, LONG nRecord, COLORREF clr) override;
  void BindRowCode(formparts::CBaseGridCell* pCell, LONG nRecord, const CODE_PARAM* pSymbol) override;
  void BindCellInitText(formparts::CBaseGridCell* pCell, const CString& strValue) override;
  void BindUpDown(formparts::CBaseGridCell* pCell, LONG nRecord, LONG nKey) override;

  // ---- Code entries ----
  // The entry of a code text (by the symbol key rule of the code records; at most 40 characters), or NULL.
  GRID_CODE_ENTRY* FindCodeEntry(const char* lpszCode, int nLength) const;
  // The entry a grid cell carries, or NULL.
  GRID_CODE_ENTRY* EntryAt(int nGridCol, LONG nRow);
  // A new entry of a record the grid takes over, carried by grid cell (col, row); the record
  // is freed when the cell is outside the grid.
  GRID_CODE_ENTRY* AttachCodeRecord(CODE_PARAM* pRecord, int nGridCol, LONG nRow);
  size_t GetCodeCount() const { return m_codeTable.size(); }
  const std::vector<GRID_CODE_ENTRY*>& GetCodeTable() const { return m_codeTable; }
  const std::vector<CString>& GetRegisteredCodes() const { return m_registered; }
  formparts::CBaseGridCell* GetCompareCell() const { return m_pCompareCell; }
  LONG GetCodeRow() const { return m_nCodeRow; }
  // Frees the code entries and their records, the highlights and the timer of highlights.
  void ClearData();
  // After data: painting on again and the changed rows (all when the changed row is negative)
  // repainted when data changed.
  void RedrawAfterData();
  // The rows highlighted by real-time updates, in order.
  std::vector<LONG> GetHighlightedRows();
  // Restarts the 500 ms wait before the visible codes are registered again (update code mode 1
  // with a real-time TR on the screen).
  void RestartVisibleCodesTimer();
  // The last row the grid's window shows from row nTop on.
  LONG LastVisibleRow(LONG nTop, LONG nRows);
  UINT_PTR GetVisibleCodesTimer() const { return m_nVisibleTimer; }
  // What the timer does: the visible codes registered in place of those registered before.
  void RegisterVisibleCodes();

  void ResetAutoSelectBar() override;
  CODE_TABLE* GetFullCode(int col, LONG row, CString& code) override;
  void OnSetSortRowInfo(UGMemRITag* rowRecord, LONG newRow) override;
  void OnTopRowChange(LONG oldRow, LONG newRow) override;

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
  // A form whose scroll position is 1 has its vertical bar at the left edge.
  void OnAdjustComponentSizes(RECT* grid, RECT* topHdg, RECT* sideHdg, RECT* corner, RECT* vScroll, RECT* hScroll,
                              RECT* tabs) override;
  void OnDrawFocusRect(CDC*, RECT*) override {}

  CUGNumEdit& NumEdit() { return m_numEdit; }

 protected:
  HRESULT InvokeMember(DISPID id, WORD flags, std::vector<VARIANT>& args, VARIANT* result) override;
  void SetBindingFont(CFont* pFont) override;
  // The string answer of an event; "" when it is not raised or nobody answered.
  CString FireKeyedEventText(DISPID dispid, std::vector<VARIANT> args);

  void BuildColumns(int nCols);
  // The stored cell (col, row), or an empty one not stored yet; false outside the grid.
  bool CellAt(int nGridCol, LONG nRow, CUGCell* pCell);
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

  // The grid column of the compare cell, -1 without one.
  int CompareColumn() const;
  // A record of rows per record rows for a push that makes one: at the bottom (update type 2,
  // scrolled to the top) or at the top; the first record goes when the grid is full. Its row.
  LONG AddPushedRecord(LONG nUpdateType, BOOL bFull);
  // The placement's end: the record index, "OnRcvAutoData" with the record's first row.
  BOOL AcceptPush(LONG nRow, int nTRNumber);
  void HighlightRecord(LONG nFirstRow, COLORREF clr);
  // Formats k rows appended at the end (reset) and joins their records' merges.
  void AppendRecordRows(LONG nRows);
  // Code entries follow rows inserted (delta > 0) or deleted (delta < 0) at nRow.
  void ShiftCodeRows(LONG nRow, LONG nDelta);
  void FreeEntry(GRID_CODE_ENTRY* pEntry);
  CODE_PARAM* TakeScriptRecord(LONG nHandle);
  CScreenManager* Manager() const { return OwningManager(); }
  afx_msg void OnTimer(UINT_PTR nIDEvent);

  // Column layouts kept in the layout file per screen and grid; an empty key keeps none.
  CString LayoutKey() const;
  // The form body column shown at a grid column, -1 for none.
  LONG BodyColumnOf(int nGridCol) const;
  // Every form cell of a body column (all rows, or the heading and template row 0) to a display column.
  void ShowBodyColumn(LONG nBodyCol, LONG nDisplayCol, bool bAllRows);
  // The saved layout applied to the form cells and widths; the number of grid columns.
  int LoadColumnLayout();
  void SaveColumnWidths();
  // The body columns chosen, in display order, saved with their widths; FALSE when no XML document is had.
  // A layout file that cannot be written is told in a box and stays as it was.
  BOOL SaveColumnChoice(const std::vector<LONG>& columns);
  // The display-settings dialog for a grid of one heading row bound to a reply; the grid is
  // rebuilt from the choice and its transaction asked again.
  void EditDSPSetting();

  CUGNumEdit m_numEdit;
  formparts::CBaseGridCell* m_pCompareCell;
  LONG m_nRowsBeforeNext;
  std::vector<GRID_CODE_ENTRY*> m_codeTable;                       // by the 40-character key
  std::vector<std::pair<std::string, GRID_CODE_ENTRY*>> m_codeIndex;  // by the symbol code
  std::unordered_set<const GRID_CODE_ENTRY*> m_entries;
  std::vector<CString> m_registered;
  UINT_PTR m_nVisibleTimer;
  std::vector<LONG> m_changedRows;
  CCriticalSection m_changedLock;
  LONG m_nCodeRow;
  BOOL m_bCreated;
  std::vector<int> m_sortState;
  int m_nSortButtonIndex;
  CUGButtonType m_sortButton;
  CUGMultiLineType2 m_multiLine;
  int m_nMultiLineIndex;
  formparts::CBaseGridCell* m_pSortHeading;
  int m_nSortGridCol;
  LONG m_nSortHeadingRow;
  LONG m_nTotalFormWidth;
  BOOL m_bFitRows;
  CFont* m_pFont;
  std::vector<LONG> m_columnMap;
  CString m_strLayoutKey;  // taken at set-up: the screen manager may be gone when the grid closes
  BOOL m_bColumnMapInUse;
  BOOL m_bWidthsChanged;
};

// The display-settings dialog filled from a grid's form: the body columns from the locked ones on
// are offered by heading title, the shown ones listed in display order. On OK the result holds the
// locked columns and then the shown ones, as form body columns; the comparison column (a body
// column, 0x80000000 for none) must be among them and one shown item at least.
class FORMRUNNER_API CScriptGridDSPSettingDlgEX : public CScriptGridDSPSettingDlg {
 public:
  explicit CScriptGridDSPSettingDlgEX(CWnd* pParent = nullptr) : CScriptGridDSPSettingDlg(pParent) {}

  formparts::CBaseGrid* m_pGrid = nullptr;
  CUIntArray m_arResult;
  CString m_strCompareTitle;
  int m_nCompareCol = static_cast<int>(0x80000000);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
};

// The grid control of a form object of type "Grid" that is not drawn by the form, or NULL.
FORMRUNNER_API CIFControl* CreateGridControl(const CString& strType, formparts::CBaseObject* pObject, CWnd** ppSelf);
