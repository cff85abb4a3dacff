#pragma once
// The grid object of a user screen: a fixed table of top header rows, side header columns,
// data rows and data columns, with column widths, merged blocks and the settings from which
// the user-screen runtime builds the live grid. CBaseGridCell is one cell, CColumnInfo one
// column; the grid owns both.
//
// Its element of the user-screen file, read and written whole by the grid:
//
//   <CTRL Type="Grid">
//     <Rect left=".." top=".." right=".." bottom=".." PositionMode=".." AutoSizing=".."/>
//     <Property THCnt=".." SHCnt=".." ColCnt=".." ... VirtualFill=".."/>
//     <CellInfo><Cell clrFace=".." ... ExcelSign=".."/>...</CellInfo>   (row by row)
//     <Merge><MergeItem StartRow=".." StartCol=".." EndRow=".." EndCol=".."/>...</Merge>
//     <HD><HDItem HDWidht=".."/>...</HD>                              (one per column)
//   </CTRL>
//
// Shape. The cell array holds top header count + row count rows, each of side header count
// + column count cells; a cell is a header cell when its row is a top header row or its
// column a side header column. The count setters keep that shape: a negative count, the
// current count, a count above kGridMaxCount or one that would make more than
// kGridMaxCells cells changes nothing. A count setter removes the merged blocks that start
// in header cells (top and side header counts) or in data cells (column and row counts);
// the blocks it keeps move with their cells, and a kept block that no longer lies wholly
// in the grid is removed too.
//
// Errors. Reading raises a _com_error naming the element and attribute (formparts/
// attributes.h); a count above the limits, a merged block outside the grid
// (E_INVALIDARG) and a row that cannot be allocated (E_OUTOFMEMORY) end the reading the
// same way. Outside reading, a merged block or a merge index outside the grid throws the
// framework's invalid-argument exception, and a failed allocation its memory exception,
// with the rows, columns and counts left as they were before the setter.
//
// The grid's parent (SetParent) is its CBaseForm: the cells ask it for account and short
// code texts and for the form mode.
#include <cstddef>
#include <new>
#include <type_traits>

#include "formparts/baseobject.h"
#include "formparts/convert.h"
#include "platform/afxcoll.h"
#include "platform/afxgdi.h"

#ifndef FORMPARTS_API
#define FORMPARTS_API PLATFORM_EXPORT
#endif

namespace formparts {

class CBaseForm;
class CBaseGrid;

// The limits of a grid's shape: each of the four counts, and rows times columns.
inline constexpr LONG kGridMaxCount = 10000;
inline constexpr LONG kGridMaxCells = 1000000;

// One merged block; absolute rows and columns (headers included), both ends inclusive.
struct _MERGECELL {
  LONG nStartCol;
  LONG nEndCol;
  LONG nStartRow;
  LONG nEndRow;
};

// The display kinds of a cell (GetDSPKind).
enum GridDisplayKind : LONG {
  kDisplayText = 1,
  kDisplayCode = 2,
  kDisplayDate = 4,         // YYYY/MM/DD
  kDisplayTime = 8,         // HH:MM
  kDisplayTimeSec = 16,     // HH:MM:SS
  kDisplayNumber = 32,      // scaled, grouped, coloured by sign
  kDisplayAccount = 64,     // through the form's GetTranAccount
  kDisplayShortCode = 128,  // through the form's GetShortCode
  kDisplayMonthDay = 256,   // MM/DD
  kDisplayCodeList = 1024,  // TransData item to DisplayData item
};

// The colours of the cells' up and down marks.
inline constexpr COLORREF kGridUpMark = 0x000200FE;
inline constexpr COLORREF kGridDownMark = 0x00BA3C02;
// The text colour of header cells and of cells in the grid's face colour.
inline constexpr COLORREF kGridHeaderText = 0x00434343;

class FORMPARTS_API CBaseGridCell {
 public:
  CBaseGridCell();
  virtual ~CBaseGridCell();
  CBaseGridCell(const CBaseGridCell&) = delete;
  CBaseGridCell& operator=(const CBaseGridCell&) = delete;

  // ---- Virtual operations ----
  virtual void Select(BOOL bSelect) { m_bSelected = bSelect; }
  // A header cell, or one bound to neither a request nor a reply item, takes the text; a
  // bound data cell gets an empty title until data arrives.
  virtual void SetLoadTitle(CString strText);
  virtual void OnNotifyMsg(LONG, LONG) {}

  // ---- Blocks: a grid's row is one block of cells ----
  // count cells of class T (CBaseGridCell or a class derived from it alone), each
  // constructed; null when memory is exhausted. FreeBlock destroys every cell, then the
  // block.
  template <class T>
  static CBaseGridCell* NewBlock(LONG nCount) {
    static_assert(std::is_base_of_v<CBaseGridCell, T>, "a block holds grid cells");
    return AllocBlock(nCount, sizeof(T), alignof(T), [](void* p) -> CBaseGridCell* { return new (p) T; });
  }
  static void FreeBlock(CBaseGridCell* pBlock);
  static LONG BlockLength(const CBaseGridCell* pBlock);
  // Cell nIndex of the block, or null outside it.
  static CBaseGridCell* BlockCell(CBaseGridCell* pBlock, LONG nIndex);

  // Every setting back to a new cell's; column, row, last sign and pen stay.
  void Clear();
  // The settings of source (not selection, owner, last sign or pen).
  void Copy(CBaseGridCell* pSource);

  // The text to show for a received value; nSignRemoved becomes 1 when a number lost its
  // minus sign. nArgument is the symbol record for the code kind, the index for the
  // short-code kind.
  CString ConvData(CString strValue, LONG_PTR nArgument, int& nSignRemoved);
  // The cell in the grid preview; lines use the pen selected in pDC.
  void DrawCell(CDC* pDC, CRect rect);

  // A Cell element (name compared without case; any other element leaves the cell as it
  // was); SaveObject appends a new Cell element to pParent.
  void LoadObject(IXMLDOMElementPtr pElement);
  void SaveObject(IXMLDOMElementPtr pParent, IXMLDOMDocument2Ptr pDocument);

  // ---- Accessors ----
  CString GetTitle() const { return m_strTitle; }
  void SetTitle(CString strTitle) { m_strTitle = strTitle; }
  _MERGECELL* GetMerge() const { return m_pMerge; }
  void SetMerge(_MERGECELL* pMerge) { m_pMerge = pMerge; }
  BOOL IsHeader() const { return m_bHeader; }
  // A header cell is centred.
  void SetHeader(BOOL bHeader);
  BOOL IsSelected() const { return m_bSelected; }
  COLORREF GetFaceColor() const { return m_clrFace; }
  void SetFaceColor(COLORREF clr) { m_clrFace = clr; }
  COLORREF GetTextColor() const { return m_clrText; }
  void SetTextColor(COLORREF clr) { m_clrText = clr; }
  CBaseGrid* GetOwner() const { return m_pOwner; }
  void SetOwner(CBaseGrid* pOwner) { m_pOwner = pOwner; }
  BOOL IsUseMyFont() const { return m_bUseMyFont; }
  void SetUseMyFont(BOOL bUse) { m_bUseMyFont = bUse; }
  LOGFONTA GetFont() const { return m_logFont; }
  void SetFont(LOGFONTA font) { m_logFont = font; }
  static LOGFONTA GetDefaultFont();
  BOOL IsSort() const { return m_bSort; }
  void SetSort(BOOL bSort) { m_bSort = bSort; }
  BOOL IsUseUpdn() const { return m_bUseUpdn; }
  void SetUseUpdn(BOOL bUse) { m_bUseUpdn = bUse; }
  BOOL IsUseUPDNSIGN() const { return m_bUseUpdnSign; }
  void SetUseUPDNSIGN(BOOL bUse) { m_bUseUpdnSign = bUse; }
  LONG GetCol() const { return m_nCol; }
  void SetCol(LONG nCol) { m_nCol = nCol; }
  LONG GetRow() const { return m_nRow; }
  void SetRow(LONG nRow) { m_nRow = nRow; }
  // 0 left, 1 centre, 2 right.
  LONG GetAlign() const { return m_nAlign; }
  void SetAlign(LONG nAlign) { m_nAlign = nAlign; }
  LONG GetDSPKind() const { return m_nDSPKind; }
  // Also chooses the conversion routine of the kind (code, dates, times, number).
  void SetDSPKind(LONG nKind);
  ConvertProc GetDSPPF() const { return m_pfConvert; }
  BOOL IsFixCLRText() const { return m_bFixTextColor; }
  void SetFixCLRText(BOOL bFix) { m_bFixTextColor = bFix; }
  LONG GetDSPUnit() const { return m_nDSPUnit; }
  void SetDSPUnit(LONG nUnit) { m_nDSPUnit = nUnit; }
  LONG GetDSPUnitEX() const { return m_nDSPUnitEX; }
  void SetDSPUnitEX(LONG nExponent) { m_nDSPUnitEX = nExponent; }
  // 1 upper limit, 2 up, 3 unchanged, 4 lower limit, 5 down.
  LONG GetUPDNKey() const { return m_nUpdnKey; }
  void SetUPDNKey(LONG nKey) { m_nUpdnKey = nKey; }
  // 0 white, 1 the cell's face colour, 2 the grid's face colour.
  LONG GetBkgDSPKind() const { return m_nBkgDSPKind; }
  void SetBkgDSPKind(LONG nKind) { m_nBkgDSPKind = nKind; }
  BOOL IsUseNumColor() const { return m_bUseNumColor; }
  void SetUserNumColor(BOOL bUse) { m_bUseNumColor = bUse; }
  COLORREF GetPlusColor() const { return m_clrPlus; }
  void SetPlusColor(COLORREF clr) { m_clrPlus = clr; }
  COLORREF GetMinusColor() const { return m_clrMinus; }
  void SetMinusColor(COLORREF clr) { m_clrMinus = clr; }
  COLORREF GetZeroColor() const { return m_clrZero; }
  void SetZeroColor(COLORREF clr) { m_clrZero = clr; }
  // A zero number: 0 as received, 1 empty, 2 "-".
  LONG GetZeroDSPKind() const { return m_nZeroDSPKind; }
  void SetZeroDSPKind(LONG nKind) { m_nZeroDSPKind = nKind; }
  // The sign of the last number converted: 1, -1, 0; -2 before the first.
  LONG GetLastSign() const { return m_nLastSign; }
  CPen* GetBorderPen() { return &m_penBorder; }
  // A solid one-pixel pen of the colour, in place of the one before.
  void SetBorderPen(COLORREF clr);
  LONG GetCellType() const { return m_nCellType; }
  void SetCellType(LONG nType) { m_nCellType = nType; }
  BOOL IsSaveRcvData() const { return m_bSaveRcvData; }
  void SetSaveRcvData(BOOL bSave) { m_bSaveRcvData = bSave; }
  CString GetDisplayData() const { return m_strDisplayData; }
  void SetDiplayData(CString strData) { m_strDisplayData = strData; }
  CString GetTransData() const { return m_strTransData; }
  void SetTransData(CString strData) { m_strTransData = strData; }
  LONG GetREQDID() const { return m_nREQDID; }
  void SetREQDID(LONG nDID) { m_nREQDID = nDID; }
  LONG GetREQDataIndex() const { return m_nREQDataIndex; }
  void SetREQDataIndex(LONG nIndex) { m_nREQDataIndex = nIndex; }
  LONG GetRCVDID() const { return m_nRCVDID; }
  void SetRCVDID(LONG nDID) { m_nRCVDID = nDID; }
  LONG GetRCVDataIndex() const { return m_nRCVDataIndex; }
  void SetRCVDataIndex(LONG nIndex) { m_nRCVDataIndex = nIndex; }
  LONG GetRCVUPDNDID() const { return m_nRCVUpdnDID; }
  void SetRCVUPDNDID(LONG nDID) { m_nRCVUpdnDID = nDID; }
  LONG GetRCVUPDNDataIndex() const { return m_nRCVUpdnDataIndex; }
  void SetRCVUPDNDataIndex(LONG nIndex) { m_nRCVUpdnDataIndex = nIndex; }
  BOOL IsExcelSign() const { return m_bExcelSign; }
  void SetExcelSign(BOOL bSign) { m_bExcelSign = bSign; }

 private:
  static CBaseGridCell* AllocBlock(LONG nCount, size_t nSize, size_t nAlign, CBaseGridCell* (*construct)(void*));
  // The scaled and formatted text of a number (display kind kDisplayNumber).
  CString ConvNumber(const CString& strValue, LONG_PTR nArgument, int& nSignRemoved);
  // The owner grid's form, or null.
  CBaseForm* OwnerForm() const;

  CString m_strTitle;
  _MERGECELL* m_pMerge;
  BOOL m_bHeader;
  BOOL m_bSelected;
  COLORREF m_clrFace;
  COLORREF m_clrText;
  CBaseGrid* m_pOwner;
  BOOL m_bUseMyFont;
  LOGFONTA m_logFont;
  BOOL m_bSort;
  BOOL m_bUseUpdn;
  BOOL m_bUseUpdnSign;
  LONG m_nCol;
  LONG m_nRow;
  LONG m_nAlign;
  LONG m_nDSPKind;
  BOOL m_bFixTextColor;
  LONG m_nDSPUnit;
  LONG m_nDSPUnitEX;
  LONG m_nUpdnKey;
  ConvertProc m_pfConvert;
  LONG m_nBkgDSPKind;
  BOOL m_bUseNumColor;
  COLORREF m_clrPlus;
  COLORREF m_clrMinus;
  COLORREF m_clrZero;
  LONG m_nZeroDSPKind;
  LONG m_nLastSign;
  CPen m_penBorder;
  LONG m_nCellType;
  BOOL m_bSaveRcvData;
  CString m_strDisplayData;
  CString m_strTransData;
  LONG m_nREQDID;
  LONG m_nREQDataIndex;
  LONG m_nRCVDID;
  LONG m_nRCVDataIndex;
  LONG m_nRCVUpdnDID;
  LONG m_nRCVUpdnDataIndex;
  BOOL m_bExcelSign;
};

// One column: its left and right edge and its index (0x80000000 until the grid sets it).
class FORMPARTS_API CColumnInfo {
 public:
  CColumnInfo();
  CColumnInfo(const CColumnInfo& other);
  CColumnInfo& operator=(const CColumnInfo& other);
  virtual ~CColumnInfo();

  void SetPos(LONG nLeft, LONG nRight);
  void GetPos(LONG& nLeft, LONG& nRight) const;
  // |right - left|, held to the largest LONG.
  LONG GetWidth() const;
  void SetCol(LONG nCol) { m_nCol = nCol; }
  LONG GetCol() const { return m_nCol; }
  void Copy(CColumnInfo* pSource);

 private:
  LONG m_nLeft;
  LONG m_nRight;
  LONG m_nCol;
};

class FORMPARTS_API CBaseGrid : public CBaseObject {
 public:
  CBaseGrid();
  ~CBaseGrid() override;

  // ---- Overrides of CBaseObject ----
  void Clear() override;
  CBaseObject* CreateObject() override;
  // The settings and shape of another grid, with default cells, no merged blocks and
  // default column widths.
  void Copy(CBaseObject* pSource) override;
  // White fill, the grid, a grey frame; clipped to rect widened by one pixel.
  void DrawObject(CDC* pDC, CRect rect) override;
  // Stores the rect and lays the columns out from its left edge, each keeping its width.
  void SetRect(CRect rect) override;
  void LoadObject(IXMLDOMElementPtr pElement) override;
  void SaveObject(IXMLDOMElementPtr pElement, IXMLDOMDocument2Ptr pDocument) override;

  // ---- Own virtual operations ----
  virtual void DrawGrid(CDC* pDC, CRect rect);
  // A block of count default cells (CBaseGridCell::NewBlock), or null.
  virtual CBaseGridCell* GetNewCellInfo(LONG nCount);
  // Rebuilds the column array and every row for nNewCount columns: nPosition -1 appends
  // or cuts at the end; another position inserts columns there, or removes those just
  // before it. Columns with a source keep its width, new ones get nWidth (0: the object's
  // width shared out).
  virtual void MakeCol(LONG nOldCount, LONG nNewCount, LONG nPosition, LONG nWidth);

  // Stores the scale factors, which stay for later drawing, then draws.
  void DrawObject(CDC* pDC, CRect rect, float fHorizontal, float fVertical);

  // ---- Shape ----
  void SetTHCount(LONG nCount);
  void SetSHCount(LONG nCount);
  void SetCol(LONG nCount);
  void SetRow(LONG nCount);
  // Rows per record; on a grid bound to a transaction also at least that many header rows
  // and exactly that many data rows. Counts below 1 or above kGridMaxCount do nothing.
  void SetSelRowCount(LONG nCount);
  LONG GetTHCount() const { return m_nTHCount; }
  LONG GetSHCount() const { return m_nSHCount; }
  LONG GetCol() const { return m_nColCount; }
  LONG GetRow() const { return m_nRowCount; }
  LONG GetSelRowCount() const { return m_nSelRowCount; }
  LONG GetFullColCount() const { return m_nSHCount + m_nColCount; }
  // Whether a grid of these counts lies within the limits.
  static bool ShapeFits(LONG nTHCount, LONG nSHCount, LONG nColCount, LONG nRowCount);

  // The height of the first nCount rows (header height for header rows).
  LONG GetRowHeight(LONG nCount) const;
  // The column entry and its width; null and 0 outside the column array.
  CColumnInfo* GetColumnInfo(int nColumn);
  LONG GetCellWidth(LONG nColumn);
  // Data coordinates: from the first data column and row (negative ones reach the headers).
  CBaseGridCell* GetCell(LONG nColumn, LONG nRow);
  // Absolute coordinates.
  CBaseGridCell* GetCellBase(LONG nColumn, LONG nRow);
  // The rows: each entry a block of GetFullColCount() cells.
  CPtrArray* GetCellArray() { return &m_arCells; }
  LONG GetColumnInfoCount() const { return m_nColumnInfoCount; }
  BOOL HasColumnInfo() const { return m_pColumnInfo != nullptr; }

  void MakeRow(LONG nOldTotal, LONG nNewTotal, LONG nPosition);
  // A new row of nNewCount cells from oldRow, by the mapping of MakeCol; null when memory
  // is exhausted.
  CBaseGridCell* MakeCellInfo(CBaseGridCell* pOldRow, LONG nRowIndex, LONG nOldCount, LONG nNewCount, LONG nPosition);
  void RemoveCellInfo();
  void RemoveColumnInfo();

  // ---- Merged blocks ----
  // Marks the block's cells; the caller appends the record to the merge array.
  void SetMergeInfo(_MERGECELL* pBlock);
  void RemoveMerge(int nIndex);
  void RemoveMergeInfo(_MERGECELL* pBlock);
  // Removes the blocks whose top-left cell's header flag equals bHeader.
  void RemoveMergeInfo(int bHeader);
  void RemoveMergeArray();
  _MERGECELL* GetMergeInfo(int nIndex);
  // The records themselves, each a _MERGECELL the grid owns.
  CPtrArray* GetMergeArray() { return &m_arMerge; }
  // Whether the block lies wholly inside the grid with its ends in order.
  bool IsInside(const _MERGECELL& block) const;

  // ---- Up/down marks ----
  void SetUseUpdn(CBaseGridCell* pCell) { m_arUseUpdn.Add(pCell); }
  BOOL IsUseUpdn() const { return m_arUseUpdn.GetSize() > 0; }
  CPtrArray* GetUseUpdnArray() { return &m_arUseUpdn; }

  // ---- Settings ----
  LONG GetLockCol() const { return m_nLockCol; }
  void SetLockCol(LONG n) { m_nLockCol = n; }
  BOOL IsFixSize() const { return m_bFixSize; }
  void SetFixSize(BOOL b) { m_bFixSize = b; }
  LONG GetHeaderHeight() const { return m_nHeaderHeight; }
  void SetHeaderHeight(LONG n) { m_nHeaderHeight = n; }
  LONG GetDefaultRowHeight() const { return m_nDefaultRowHeight; }
  void SetDefaultRowHeight(LONG n) { m_nDefaultRowHeight = n; }
  COLORREF GetSelectionColor() const { return m_clrSelection; }
  void SetSelectionColor(COLORREF clr) { m_clrSelection = clr; }
  LONG GetUseColSize() const { return m_nUseColSize; }
  void SetUseColSize(LONG n) { m_nUseColSize = n; }
  BOOL IsUseExportExcel() const { return m_bUseExportExcel; }
  void SetUseExportExcel(BOOL b) { m_bUseExportExcel = b; }
  COLORREF GetAutoUpdateColor() const { return m_clrAutoUpdate; }
  void SetAutoUpdateColor(COLORREF clr) { m_clrAutoUpdate = clr; }
  LONG GetLimitRow() const { return m_nLimitRow; }
  void SetLimitRow(LONG n) { m_nLimitRow = n; }
  BOOL IsDrawObject() const { return m_bDrawObject; }
  void SetDrawObject(BOOL b) { m_bDrawObject = b; }
  LONG GetScrollBarHeight() const { return m_nScrollBarHeight; }
  void SetScrollBarHeight(LONG n) { m_nScrollBarHeight = n; }
  BOOL IsAlwaysScrollBar() const { return m_bAlwaysScrollBar; }
  void SetAlwaysScrollBar(BOOL b) { m_bAlwaysScrollBar = b; }
  LONG GetSelectMode() const { return m_nSelectMode; }
  void SetSelectMode(LONG n) { m_nSelectMode = n; }
  COLORREF GetLineColor() const { return m_clrLine; }
  void SetLineColor(COLORREF clr) { m_clrLine = clr; }
  LONG GetUpdateType() const { return m_nUpdateType; }
  void SetUpdateType(LONG n) { m_nUpdateType = n; }
  LONG GetUpdateData() const { return m_nUpdateData; }
  void SetUpdateData(LONG n) { m_nUpdateData = n; }
  LONG GetUpdateCol() const { return m_nUpdateCol; }
  void SetUpdateCol(LONG n) { m_nUpdateCol = n; }
  BOOL IsUseClrAuto() const { return m_bUseClrAuto; }
  void SetUseClrAuto(BOOL b) { m_bUseClrAuto = b; }
  LONG GetUpdateCodeMode() const { return m_nUpdateCodeMode; }
  void SetUpdateCodeMode(LONG n) { m_nUpdateCodeMode = n; }
  BOOL IsEditCell() const { return m_bEditCell; }
  void SetEditCell(BOOL b) { m_bEditCell = b; }
  LONG GetScrollPos() const { return m_nScrollPos; }
  void SetScrollPos(LONG n) { m_nScrollPos = n; }
  LONG GetUpdateTR() const { return m_nUpdateTR; }
  void SetUpdateTR(LONG n) { m_nUpdateTR = n; }
  BOOL IsVirtualLine() const { return m_bVirtualLine; }
  void SetVirtualLine(BOOL b) { m_bVirtualLine = b; }
  BOOL IsDrawHori() const { return m_bDrawHori; }
  void SetDrawHori(BOOL b) { m_bDrawHori = b; }
  BOOL IsVirtualFill() const { return m_bVirtualFill; }
  void SetVirtualFill(BOOL b) { m_bVirtualFill = b; }
  float GetHorizontalScale() const { return m_fHorizontalScale; }
  float GetVerticalScale() const { return m_fVerticalScale; }

 protected:
  CColumnInfo* m_pColumnInfo;
  LONG m_nColumnInfoCount;
  CPtrArray m_arCells;
  CPtrArray m_arMerge;
  LONG m_nTHCount;
  LONG m_nSHCount;
  LONG m_nColCount;
  LONG m_nLockCol;
  LONG m_nRowCount;
  LONG m_nSelRowCount;
  BOOL m_bFixSize;
  LONG m_nHeaderHeight;
  LONG m_nDefaultRowHeight;
  COLORREF m_clrSelection;
  LONG m_nUseColSize;
  BOOL m_bUseExportExcel;
  COLORREF m_clrAutoUpdate;
  LONG m_nLimitRow;
  BOOL m_bDrawObject;
  LONG m_nScrollBarHeight;
  BOOL m_bAlwaysScrollBar;
  LONG m_nSelectMode;
  COLORREF m_clrLine;
  LONG m_nUpdateType;
  LONG m_nUpdateData;
  LONG m_nUpdateCol;
  BOOL m_bUseClrAuto;
  CPtrArray m_arUseUpdn;
  LONG m_nUpdateCodeMode;
  BOOL m_bEditCell;
  LONG m_nScrollPos;
  float m_fHorizontalScale;
  float m_fVerticalScale;
  LONG m_nUpdateTR;
  BOOL m_bVirtualLine;
  BOOL m_bDrawHori;
  BOOL m_bVirtualFill;

 private:
  // Points the up/down list at the cells that took the old cells' places (null: gone).
  template <class Map>
  void RelinkUpdn(const Map& moved);
  // Moves the kept merged blocks by rows or columns at and after a boundary, and removes
  // the kept blocks that left the grid.
  void ShiftMerges(bool bRows, LONG nFrom, LONG nBy);
  void DropMergesOutside();
  void LoadRect(IXMLDOMElementPtr pRect);
  void LoadProperty(IXMLDOMElementPtr pProperty);
  void LoadCells(IXMLDOMElementPtr pCellInfo);
  void LoadMerges(IXMLDOMElementPtr pMerge);
  void LoadWidths(IXMLDOMElementPtr pHD);
  // The left edge of column j from the edges of the columns before it.
  void LayOutColumns(LONG nLeft);
};

}  // namespace formparts
