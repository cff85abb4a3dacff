/*
 * Keeps the state of each sheet in a CUGGridInfo record and works on one of them through m_GI,
 * which the inline getters read without a null test. A column's UGCOLINFO entry names the data
 * source and the data column its cells come from; cell types draw the cells and answer input, and
 * report back through OnCellTypeNotify. The Adjust methods turn a relative step into a target and
 * pass it to GotoRow, GotoCol, SetTopRow or SetLeftCol. A layout pass runs from
 * StartComponentLayout, through changes to the sizes, to FinishComponentLayout.
 */
#pragma once
// The grid control: a window that shows a table of cells with headings, a corner button,
// scroll bars and sheet tabs. Cells live in data sources; every displayed cell is
// composed from the column (or heading) default and the stored cell. Everything that
// happens is reported through the control's virtual notifications.
#include "platform/afxcoll.h"
#include "tablekit/ugcell.h"
#include "tablekit/ugcelltype.h"
#include "tablekit/ugdtasrc.h"
#include "tablekit/uggrid.h"
#include "tablekit/ugmultiselect.h"
#include "tablekit/ugparts.h"

// One column of a sheet.
struct UGCOLINFO {
  int width;
  // Several columns can share one source, so dropping a column must not delete it, and a source
  // that goes away must first be taken out of the columns that point to it.
  CUGDataSource* dataSource;  // not owned
  // Each entry has its own cell. When columns are moved or the array grows, carry the pointer over
  // and leave only one entry holding it, or it is deleted twice.
  CUGCell* colDefault;        // owned
  // Lets columns be shown in another order than they are stored: if displayed column 2 has 5 here,
  // its cells are those the source keeps under column 5.
  int colTranslation;         // data column under which the source stores the cells
};

// Everything that describes one table (one sheet).
class TABLEKIT_API CUGGridInfo : public CObject {
  DECLARE_DYNAMIC(CUGGridInfo)
 public:
  CUGGridInfo();
  ~CUGGridInfo() override;

  int m_numberCols = 0;
  // Columns and rows count from 0, so -1 in the position fields stands for no cell. Test for it
  // before using one of them as an index.
  int m_currentCol = -1;
  int m_lastCol = -1;
  int m_leftCol = 0;
  int m_lastLeftCol = 0;
  int m_maxLeftCol = 0;
  int m_defColWidth = 75;
  int m_rightCol = 0;
  // The base that AdjustCurrentCol steps from; m_dragRow is the same for AdjustCurrentRow. Code
  // that moves the current cell has to keep both in step, or the next relative move starts from an
  // old place.
  int m_dragCol = -1;
  // Must hold at least m_numberCols entries, and may be null only while that count is 0, because
  // ColWidth indexes it without a null test. When columns are added, enlarge the array before
  // raising the count.
  UGCOLINFO* m_colInfo = nullptr;

  LONG m_numberRows = 0;
  LONG m_currentRow = -1;
  LONG m_lastRow = -1;
  LONG m_topRow = 0;
  LONG m_lastTopRow = 0;
  LONG m_maxTopRow = 0;
  // Null is allowed and gives every row the default height. Once it is not null and heights are
  // not uniform, it must cover all m_numberRows rows, because RowHeight checks the row against
  // that count and not against m_rowHeightRoom.
  int* m_rowHeights = nullptr;
  LONG m_rowHeightRoom = 0;  // rows m_rowHeights has room for
  int m_defRowHeight = 17;
  // While nonzero, RowHeight passes over the array without changing it, so the single heights
  // apply again when this returns to 0.
  int m_uniformRowHeightFlag = 0;
  LONG m_bottomRow = 0;
  LONG m_dragRow = -1;

  int m_numberTopHdgRows = 1;
  int* m_topHdgHeights = nullptr;
  int m_numberSideHdgCols = 1;
  int* m_sideHdgWidths = nullptr;
  unsigned char m_useSystemColors = 0;
  CUGCell* m_gridDefaults = nullptr;
  CUGCell* m_hdgDefaults = nullptr;
  int m_topHdgHeight = 18;
  int m_sideHdgWidth = 40;
  int m_vScrollWidth = 0;
  int m_hScrollHeight = 0;
  int m_tabWidth = 0;
  int m_gridWidth = 0;
  int m_gridHeight = 0;
  RECT m_gridRect{}, m_topHdgRect{}, m_sideHdgRect{}, m_cnrBtnRect{}, m_tabRect{}, m_vScrollRect{},
      m_hScrollRect{};
  int m_highlightRowFlag = 0;
  int m_multiSelectFlag = 0;
  int m_currentCellMode = 1;
  int m_highlightStartCol = -1;
  int m_highlightEndCol = -1;
  int m_threeDHeight = 1;
  int m_paintMode = 1;
  int m_enablePopupMenu = 0;
  int m_enableHints = 0, m_enableVScrollHints = 0, m_enableHScrollHints = 0;
  int m_userSizingMode = 1;
  int m_userBestSizeFlag = 1;
  int m_enableJoins = 1;
  int m_enableColSwapping = 0;
  int m_enableCellOverLap = 1;
  int m_enableExcelBorders = 1;
  int m_vScrollMode = 0, m_hScrollMode = 0;
  int m_ballisticMode = 0, m_ballisticDelay = 200, m_ballisticKeyMode = 0, m_ballisticKeyDelay = 0;
  int m_numLockCols = 0;
  LONG m_numLockRows = 0;
  // The pixels that the locked columns take from the left of the grid area. AreaWidth subtracts
  // them, so a change in the locked columns or their widths has to be carried over here;
  // m_lockRowHeight is the same for rows.
  int m_lockColWidth = 0;
  int m_lockRowHeight = 0;
  CFont* m_defFont = nullptr;
  int m_defDataSourceIndex = 0;
  CUGDataSource* m_defDataSource = nullptr;
  CUGMem* m_CUGMem = nullptr;
  int m_moveType = 0;
  UINT m_moveFlags = 0;
  CUGMultiSelect* m_multiSelect = nullptr;
  HCURSOR m_arrowCursor = nullptr, m_WEResizeCursor = nullptr, m_NSResizeCursor = nullptr;
  // The editor set for this sheet, which GetEditClass returns. CUGCtrl has a field of the same
  // name that is separate from this one.
  CWnd* m_editCtrl = nullptr;
  CWnd* m_maskedEditCtrl = nullptr;
  int m_margin = 4;
  CPen* m_defBorderPen = nullptr;
  int m_trackingWndMode = 0;
  int m_bCancelMode = 0;
  int m_highlightFullWidth = 1;
  int m_hdgGridLineType = -1;
  unsigned char m_virtualFill = 1;
  unsigned char m_autoDrawLine = 1;

  // Height of a row (the default while heights are uniform or past the array).
  int RowHeight(LONG row) const {
    // A row outside the table gets the default instead of an error, so layout code may ask one row
    // too far. With 10 rows and the default of 17, rows -1 and 10 both give 17.
    if (m_uniformRowHeightFlag || !m_rowHeights || row < 0 || row >= m_numberRows) return m_defRowHeight;
    return m_rowHeights[row];
  }
  int ColWidth(int col) const {
    // The same fallback as for rows: with 3 columns, columns -1 and 3 both give m_defColWidth, 75
    // unless it was changed.
    if (col < 0 || col >= m_numberCols) return m_defColWidth;
    return m_colInfo[col].width;
  }
};

class TABLEKIT_API CUGCtrl : public CWnd {
  // Allows the control to be created from its runtime class, which needs the constructor without
  // arguments to stay.
  DECLARE_DYNCREATE(CUGCtrl)
 public:
  CUGCtrl();
  ~CUGCtrl() override;

  // ---- Window and creation ----
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  // CWnd's own scroll functions, such as SetScrollPos, ask this for a scroll bar control and fall
  // back to the window's built-in bars when it returns null.
  CScrollBar* GetScrollBarCtrl(int bar) const override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL CreateGrid(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  BOOL AttachGrid(CWnd* dialog, UINT id);
  int CreateChildWindows();

  // ---- Notifications (defaults make the plain control work) ----
  virtual void OnSetFocus(int section);
  // param is pointer-sized because some messages pass an address in it. For the drop list, message
  // 100 brings a CStringList* and message 102 a CString*, while 101 brings a plain index. Check
  // both the cell type and msg before casting, and mind the return value: 0 keeps the list closed
  // on 100 and the cell unchanged on 102.
  virtual int OnCellTypeNotify(LONG typeId, int col, LONG row, LONG msg, LONG_PTR param);
  virtual void AdjustComponentSizes();
  // Takes the side heading's width before the top heading's height, while ComponentLayout lists TH
  // before SH. All are plain ints, so the compiler does not notice a swap; pass the fields by name
  // and not in the order of the struct.
  void PlaceComponents(int W, int H, int SH, int TH, int VS, int HS, int T);
  // The sizes a layout pass works with: the client's width and height, the top heading's height,
  // the side heading's width, and the bars' and tabs' widths (set; a pass may zero them).
  struct ComponentLayout {
    // The fields have no initial values. Use them only after StartComponentLayout returned true;
    // after false there is nothing to lay out and the pass should end.
    int W, H, TH, SH, VS, HS, T;
  };
  // False while the grid's windows are not made; else l holds the sizes as they stand, the
  // tabs' width cut to leave 20 pixels beside the side heading.
  bool StartComponentLayout(ComponentLayout& l);
  // Places the components by l, keeps the bars' and tabs' widths as set and notes the
  // scroll position laid out.
  void FinishComponentLayout(const ComponentLayout& l);
  virtual void OnSetup();
  virtual void OnSheetSetup(int sheet);
  virtual void OnInitFinished();
  virtual int OnCanMove(int oldCol, LONG oldRow, int newCol, LONG newRow);
  virtual int OnCanViewMove(int oldCol, LONG oldRow, int newCol, LONG newRow);
  virtual void OnHitBottom(LONG numRows, LONG rowsPast, LONG rowsFound);
  virtual void OnHitTop(LONG numRows, LONG rowsPast);
  virtual int OnCanSizeCol(int col);
  // The width comes by pointer, here and in the other sizing notifications, so an override can
  // write a different size as well as read the proposed one.
  virtual void OnColSizing(int col, int* width);
  virtual void OnColSized(int col, int* width);
  virtual int OnCanSizeRow(LONG row);
  virtual void OnRowSizing(LONG row, int* height);
  virtual void OnRowSized(LONG row, int* height);
  virtual int OnCanSizeTopHdg();
  virtual int OnCanSizeSideHdg();
  virtual int OnTopHdgSizing(int* height);
  virtual int OnSideHdgSizing(int* width);
  virtual int OnTopHdgSized(int* height);
  virtual int OnSideHdgSized(int* width);
  virtual void OnColChange(int oldCol, int newCol);
  virtual void OnRowChange(LONG oldRow, LONG newRow);
  virtual void OnCellChange(int oldCol, int newCol, LONG oldRow, LONG newRow);
  virtual void OnLeftColChange(int oldCol, int newCol);
  virtual void OnTopRowChange(LONG oldRow, LONG newRow);
  virtual void OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed);
  virtual void OnRClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed);
  virtual void OnDClicked(int col, LONG row, RECT* rect, POINT* point, int processed);
  virtual void OnMouseMove(int col, LONG row, POINT* point, UINT flags, int processed);
  virtual void OnTH_LClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed);
  virtual void OnTH_RClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed);
  virtual void OnTH_DClicked(int col, LONG row, RECT* rect, POINT* point, int processed);
  virtual void OnSH_LClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed);
  virtual void OnSH_RClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed);
  virtual void OnSH_DClicked(int col, LONG row, RECT* rect, POINT* point, int processed);
  virtual void OnCB_LClicked(int updn, RECT* rect, POINT* point, int processed);
  virtual void OnCB_RClicked(int updn, RECT* rect, POINT* point, int processed);
  virtual void OnCB_DClicked(RECT* rect, POINT* point, int processed);
  virtual void OnKeyDown(UINT* key, int processed);
  virtual void OnKeyUp(UINT* key, int processed);
  virtual void OnCharDown(UINT* key, int processed);
  virtual void OnGetCell(int col, LONG row, CUGCell* cell);
  virtual void OnSetCell(int col, LONG row, CUGCell* cell);
  virtual void OnDataSourceNotify(int sourceId, LONG msg, LONG_PTR param);
  // Gets the address of the edit window's pointer, so an override can put another window in its
  // place for this one edit.
  virtual int OnEditStart(int col, LONG row, CWnd** edit);
  virtual int OnEditVerify(int col, LONG row, CWnd* edit, UINT* key);
  virtual int OnEditFinish(int col, LONG row, CWnd* edit, LPCSTR text, BOOL cancelled);
  virtual int OnEditContinue(int oldCol, LONG oldRow, int* newCol, LONG* newRow);
  virtual int OnEditKeyDown(int col, LONG row, CWnd* edit, UINT* key);
  virtual int OnEditKeyUp(int col, LONG row, CWnd* edit, UINT* key);
  virtual void OnMenuCommand(int col, LONG row, int section, int item);
  virtual int OnMenuStart(int col, LONG row, int section);
  virtual DWORD OnGetContextHelpID(int col, LONG row, int section);
  virtual int OnHint(int col, LONG row, int section, CString* text);
  virtual int OnVScrollHint(LONG row, CString* text);
  virtual int OnHScrollHint(int col, CString* text);
  virtual DWORD OnDragEnter(void* dataObject);
  virtual DWORD OnDragOver(void* dataObject, int col, LONG row);
  virtual DWORD OnDragDrop(void* dataObject, int col, LONG row);
  // An override replaces the rule for this control; it can call DefaultSortEvaluate for the
  // columns it does not treat specially.
  virtual int OnSortEvaluate(CUGCell* a, CUGCell* b, int flags);
  virtual void OnSetSortRowInfo(UGMemRITag* rowRecord, LONG newRow);
  virtual void OnScreenDCSetup(CDC* screen, CDC* memory, int section);
  virtual void OnAdjustComponentSizes(RECT* grid, RECT* topHdg, RECT* sideHdg, RECT* corner, RECT* vScroll,
                                      RECT* hScroll, RECT* tabs);
  virtual void OnTabSelected(int tabId);
  virtual COLORREF OnGetDefBackColor(int section);
  virtual void OnDrawFocusRect(CDC* dc, RECT* rect);
  virtual void OnKillFocus(int section);
  virtual void StartTivDragDrop(int col, LONG row);
  virtual int QuickSetTextColor(int col, LONG row, COLORREF color);
  virtual int InsertRow(LONG row);
  virtual int AppendRow();
  // The default for redraw is taken from the type the call is made through, not from the override
  // that runs. An override should therefore declare the same default, 1, or calls through CUGCtrl
  // and through the derived class will differ.
  virtual int SetNumberRows(LONG rows, int redraw = 1);
  // GotoRow and GotoCol are virtual, but GotoCell is not. An override also receives the moves made
  // with AdjustCurrentRow, which ends in this call.
  virtual int GotoRow(LONG row);
  virtual int GotoCol(int col);
  virtual void OnSetMemInfo(int col, LONG row, UGMemRITag* rowRecord, UGMemCITag* colRecord, int action);
  virtual void OnSetNumberRows(LONG count);
  virtual void OnSetNumberCols(LONG count);
  virtual int OnColSwapStart(int col);
  virtual int OnCanColSwap(int fromCol, int toCol);
  virtual void OnColSwapped(int fromCol, int toCol);
  virtual void OnTrackingWindowMoved(RECT* oldRect, RECT* newRect);
  virtual DWORD GetBitmapDrawROPMode();
  virtual int DrawVirtualGridLine(int xPos, int yPos, LONG row, CDC* dc);
  virtual int GetExtGridHeight();
  virtual CPen* GetHideNullPen();
  virtual CPen* GetHideHighlightPen();

  // The comparison of the default OnSortEvaluate, for sorts without a control.
  static int DefaultSortEvaluate(CUGCell* a, CUGCell* b, int flags);

  // ---- Sheets ----
  int SetNumberSheets(int count);
  int GetNumberSheets() const { return m_numberSheets; }
  int SetSheetNumber(int index, int redraw = 1);
  // The index of the sheet that the other getters describe. It starts at 0 even while the number
  // of sheets is still 0, so by itself it does not prove that a record exists.
  int GetSheetNumber() const { return m_currentSheet; }

  // ---- Cell access ----
  int GetCell(int col, LONG row, CUGCell* cell);
  int GetCellIndirect(int col, LONG row, CUGCell* cell);
  int SetCell(int col, LONG row, CUGCell* cell);
  int DeleteCell(int col, LONG row);
  int DuplicateCell(int destCol, LONG destRow, int srcCol, LONG srcRow);
  int SetColDefault(int col, CUGCell* cell);
  int GetColDefault(int col, CUGCell* cell);
  int SetGridDefault(CUGCell* cell);
  int GetGridDefault(CUGCell* cell);
  int SetHeadingDefault(CUGCell* cell);
  int GetHeadingDefault(CUGCell* cell);
  LPCSTR QuickGetText(int col, LONG row);
  int QuickGetText(int col, LONG row, CString* text);
  int QuickSetRange(int startCol, LONG startRow, int endCol, LONG endRow, CUGCell* cell);
  int QuickSetText(int col, LONG row, LPCSTR text);
  int QuickSetNumber(int col, LONG row, double number);
  int QuickSetMask(int col, LONG row, LPCSTR mask);
  int QuickSetLabelText(int col, LONG row, LPCSTR label);
  int QuickSetHTextColor(int col, LONG row, COLORREF color);
  int QuickSetBackColor(int col, LONG row, COLORREF color);
  int QuickSetHBackColor(int col, LONG row, COLORREF color);
  int QuickSetBitmap(int col, LONG row, CBitmap* bitmap);
  int QuickSetFont(int col, LONG row, CFont* font);
  int QuickSetAlignment(int col, LONG row, short align);
  int QuickSetBorder(int col, LONG row, short border);
  int QuickSetBorderColor(int col, LONG row, CPen* pen);
  int QuickSetCellType(int col, LONG row, LONG type);
  int QuickSetCellTypeEx(int col, LONG row, LONG style);
  int QuickSetFrameFill(int col, LONG row, COLORREF fill, int keepFrame, COLORREF frame);
  int QuickSetPercentBar(int col, LONG row, COLORREF color, int percent, int mode, bool gap);
  int QuickSetDrawBottomLine(int col, LONG row, int flag);

  // ---- Redraw ----
  int EnableUpdate(int state);
  int Update();
  int RedrawAll();
  int RedrawCell(int col, LONG row);
  int RedrawRow(LONG row);
  int RedrawCol(int col);
  int RedrawRange(int startCol, LONG startRow, int endCol, LONG endRow);
  // After rows were inserted, deleted or changed with updates off: marks for the next paint
  // what rows show (the cells, the side heading when it has width, a scroll bar whose range
  // or position moved) and leaves the headings, corner button and tabs, which do not depend
  // on the rows, as they are.
  int InvalidateRows();
  int SetPaintMode(int mode);
  // Like the other getters that go through m_GI, this answers for the current sheet only, so a
  // value kept from before a change of sheet may not fit the new one.
  int GetPaintMode() const { return m_GI->m_paintMode; }
  int SetDoubleBufferMode(int mode);
  void CalcTopRow();
  void CalcLeftCol();

  // ---- Data sources, registries, settings ----
  int AddDataSource(CUGDataSource* source);
  CUGDataSource* GetDataSource(int index);
  int RemoveDataSource(int index);
  int SetDefDataSource(int index);
  int GetDefDataSource() const { return m_GI->m_defDataSourceIndex; }
  int SetColDataSource(int col, CUGDataSource* source);
  // A literal 0 as the second argument selects this overload and means index 0. To pass no source,
  // write nullptr, which selects the pointer overload.
  int SetColDataSource(int col, int index);
  int AddCellType(CUGCellType* type);
  int RemoveCellType(int id);
  // Three different lookups share this name: from an id to a type, from a type to its id, and from
  // a cell's position to its type. A literal 0 is taken as an id, not as a null type.
  CUGCellType* GetCellType(int id);
  int GetCellType(CUGCellType* type);
  CUGCellType* GetCellType(int col, LONG row);
  int AddFont(LPCSTR face, int height, int weight);
  int RemoveFont(int index);
  CFont* GetFont(int index);
  int SetDefFont(CFont* font);
  // SetDefFont(0) means the font at index 0; a null font has to be written as nullptr.
  int SetDefFont(int index);
  int SetCurrentCellMode(int mode);
  int SetHighlightRow(int flag, int fullWidth = 1);
  int SetMultiSelectMode(int mode);
  int SetBallisticKeyMode(int mode);
  int SetBallisticKeyDelay(int delay);
  int SetUserSizingMode(int mode);
  int EnableCellOverLap(int state);
  int EnableExcelBorders(int state);
  int EnableJoins(int state);
  int EnableMenu(int state);
  int UseHints(int state);
  int SetMargin(int margin);
  int SetNewEditClass(CWnd* edit);
  int SetNewMaskedEditClass(CWnd* edit);
  CWnd* GetEditClass() const { return m_GI->m_editCtrl; }
  CWnd* GetMaskedEditClass() const { return m_GI->m_maskedEditCtrl; }
  // Returns the control's own menu, not a copy, so changes to it last. The pointer starts as null,
  // so test it before use.
  CMenu* GetPopupMenu() { return m_menu; }
  int AddMenuItem(int id, LPCSTR text);
  int EmptyMenu();
  int StartMenu(int col, LONG row, POINT* screenPoint, int section);

  // ---- Table shape ----
  int SetNumberCols(int cols, int redraw = 1);
  int GetNumberCols() const { return m_GI->m_numberCols; }
  LONG GetNumberRows() const { return m_GI->m_numberRows; }
  int AppendCol();
  int InsertCol(int col);
  int DeleteCol(int col);
  int DeleteRow(LONG row);
  int MoveColPosition(int fromCol, int toCol, int insertBefore);
  int SetColTranslation(int col, int dataCol);
  int GetColTranslation(int col) const;
  int SetDefColWidth(int width);
  int SetDefRowHeight(int height);
  int SetColWidth(int col, int width);
  int GetColWidth(int col) const;
  int GetColWidth(int col, int* width) const;
  int SetRowHeight(LONG row, int height);
  int GetRowHeight(LONG row) const;
  int GetRowHeight(LONG row, int* height) const;
  int SetUniformRowHeight(int flag);
  int BestFit(int startCol, int endCol, int maxRows, int flags);
  int FitToWindow(int startCol, int endCol);
  int SetTH_Height(int height);
  int GetTH_Height() const { return m_GI->m_topHdgHeight; }
  int SetSH_Width(int width);
  int GetSH_Width() const { return m_GI->m_sideHdgWidth; }
  int SetVS_Width(int width);
  int GetVS_Width() const { return m_GI->m_vScrollWidth; }
  int SetHS_Height(int height);
  int GetHS_Height() const { return m_GI->m_hScrollHeight; }
  int SetTH_NumberRows(int count);
  int GetTH_NumberRows() const { return m_GI->m_numberTopHdgRows; }
  int SetSH_NumberCols(int count);
  int GetSH_NumberCols() const { return m_GI->m_numberSideHdgCols; }
  int SetTH_RowHeight(int row, int height);
  int GetTH_RowHeight(int row) const;
  int SetSH_ColWidth(int col, int width);
  int GetSH_ColWidth(int col) const;
  int Set3DHeight(int height);
  int LockColumns(int count);
  int LockRows(LONG count);
  int SetLockColWidth();
  int SetLockRowHeight();
  int JoinCells(int startCol, LONG startRow, int endCol, LONG endRow);
  int UnJoinCells(int col, LONG row);
  int GetJoinStartCell(int* col, LONG* row);
  int GetJoinStartCell(int* col, LONG* row, CUGCell* cell);
  int GetJoinRange(int* col, LONG* row, int* endCol, LONG* endRow);

  // ---- Current cell, movement, selection, editing ----
  int GetCurrentCol() const { return m_GI->m_currentCol; }
  LONG GetCurrentRow() const { return m_GI->m_currentRow; }
  int GetLeftCol() const { return m_GI->m_leftCol; }
  int GetRightCol() const { return m_GI->m_rightCol; }
  LONG GetTopRow() const { return m_GI->m_topRow; }
  LONG GetBottomRow() const { return m_GI->m_bottomRow; }
  int GotoCell(int col, LONG row);
  int SetTopRow(LONG row);
  int SetLeftCol(int col);
  // Steps from m_dragRow, not from the current row: with m_dragRow 9, m_currentRow 5 and delta 1
  // it asks for row 10, not 6. From the initial -1 a delta of 1 asks for row 0. The sum is not
  // limited here, so GotoRow can receive a row outside the table.
  int AdjustCurrentRow(LONG delta) { return GotoRow(m_GI->m_dragRow + delta); }
  int AdjustCurrentCol(int delta) { return GotoCol(m_GI->m_dragCol + delta); }
  // Relative to the first visible row: from 20, a delta of -3 calls SetTopRow(17). From 2 the same
  // delta passes -1, so the range is left to SetTopRow. The overload without arguments is a
  // separate operation, and leaving out the delta by mistake still compiles.
  int AdjustTopRow(LONG delta) { return SetTopRow(m_GI->m_topRow + delta); }
  int AdjustLeftCol(int delta) { return SetLeftCol(m_GI->m_leftCol + delta); }
  void AdjustTopRow();
  void AdjustLeftCol();
  int MoveCurrentRow(int code);
  int MoveCurrentCol(int code);
  int MoveTopRow(int code);
  int MoveLeftCol(int code);
  int VerifyCurrentRow(LONG* row);
  int VerifyCurrentCol(int* col);
  int VerifyTopRow(LONG* row);
  int VerifyLeftCol(int* col);
  void Moved();
  int GetCellFromPoint(int x, int y, int* col, LONG* row);
  int GetCellFromPoint(int x, int y, int* col, LONG* row, RECT* rect);
  int GetAbsoluteCellFromPoint(int x, int y, int* col, LONG* row);
  int GetCellRect(int col, LONG row, RECT* rect);
  // Takes the position by pointer, so it can hand back another cell than the one asked for. Pass
  // copies if the original column and row are still needed; the overload above cannot change the
  // caller's values.
  int GetCellRect(int* col, LONG* row, RECT* rect);
  int GetRangeRect(int startCol, LONG startRow, int endCol, LONG endRow, RECT* rect);
  int ClearSelections();
  int Select(int col, LONG row);
  int SelectRange(int startCol, LONG startRow, int endCol, LONG endRow);
  // block is optional, so the body has to accept null and still give its answer.
  int IsSelected(int col, LONG row, int* block = nullptr);
  int ToggleCell(int col, LONG row);
  int EnumFirstSelected(int* col, LONG* row);
  int EnumNextSelected(int* col, LONG* row);
  int EnumFirstBlock(int* startCol, LONG* startRow, int* endCol, LONG* endRow);
  int EnumNextBlock(int* startCol, LONG* startRow, int* endCol, LONG* endRow);
  int StartEdit();
  int StartEdit(int key);
  int StartEdit(int col, LONG row, int key);
  int EditCtrlFinished(LPCSTR text, BOOL cancelled, BOOL continueEdit, int nextCol, LONG nextRow);
  int EditCancel();
  int ContinueEdit(int, LONG) { return UG_SUCCESS; }
  // Returns the raw flag, so treat it as zero or nonzero.
  int IsEditing() const { return m_editInProgress; }
  void DrawExcelFocusRect(CDC* dc, RECT* rect);
  int SetTrackingWindow(CWnd* wnd);
  int SetTrackingWindowMode(int mode);
  void MoveTrackingWindow();

  // ---- Clipboard, drag and drop, find and replace, sorting ----
  // The selected cells as text: tab between cells of a row, newline between rows. With
  // clear, every cell read (but read-only ones) is cleared.
  int CreateSelectedString(CString& text, int clear);
  int CopyToClipBoard(CString* text);
  int CopyFromClipBoard(CString* text);
  int CopySelected();
  int CopySelected(int cut);
  int CutSelected();
  int Paste();
  // Writes tab and line separated fields from the current cell on; read-only cells and
  // fields past the table are skipped.
  int Paste(CString& text);
  int StartDragDrop();
  int DragDropTarget(int enable);
  int FindDialog();
  int ReplaceDialog();
  LRESULT ProcessFindDialog(WPARAM wParam, LPARAM lParam);
  // Static because Windows calls it as a plain function with no object; anything it needs from the
  // grid has to come in through lParam.
  static BOOL CALLBACK ModifyDlgItemText(HWND hwnd, LPARAM lParam);
  int FindInAllCols(int state);
  int FindFirst(CString* text, int* col, LONG* row, LONG flags);
  int FindNext(CString* text, int* col, LONG* row, int flags);
  int SortBy(int* cols, int count, int flags);
  int SortBy(int col, int flags);
  // Whether a cell text matches a search text under the search flags.
  static int MatchesFind(LPCSTR cellText, LPCSTR search, int flags);
  // Told when a search of the find dialog found nothing (default: a message box).
  virtual void OnFindNotFound(CWnd* dialog);

  // ---- Bitmaps ----
  int AddBitmap(UINT resourceId, LPCSTR resourceName = nullptr);
  // A Windows bitmap file; -1 when it cannot be opened or is not a valid bitmap.
  int AddBitmap(LPCSTR fileName);
  int RemoveBitmap(int index);
  int ClearAllBitmaps();
  CBitmap* GetBitmap(int index);

  // ---- Scroll bars, hints, sheet tabs, printing ----
  int SetVScrollMode(int mode);
  int SetHScrollMode(int mode);
  int UseVScrollHints(int state);
  int UseHScrollHints(int state);
  int SetUserHorzScrollBarMode();
  int AddUserHorzScrollBarButton(CWnd* wnd);
  int AddTab(LPCSTR label, LONG id);
  // position says where the tab goes and id is what names it afterwards: DeleteTab, the colour
  // setters and SetCurrentTab take the id, which does not shift when tabs are added before it.
  // Passing a position to those calls can hit the wrong tab.
  int InsertTab(int position, LPCSTR label, LONG id);
  int DeleteTab(LONG id);
  int SetTabBackColor(LONG id, COLORREF color);
  int SetTabTextColor(LONG id, COLORREF color);
  int GetCurrentTab();
  int SetTabWidth(int width);
  int SetCurrentTab(LONG id);
  // Null until the print object has been made.
  CUGPrint* GetUGPrint() { return m_CUGPrint; }
  int PrintInit(CDC* dc, CPrintDialog* dialog, int startCol, LONG startRow, int endCol, LONG endRow);
  int PrintPage(CDC* dc, int page);
  int PrintSetMargin(int which, int value);
  int PrintSetScale(int percent);
  int PrintSetOption(int option, LONG value);
  int PrintGetOption(int option, LONG* value);

  // ---- Members ----
  CUGGridInfo* m_GI = nullptr;
  // This pointer and those of the other child windows start as null, so code that can run before
  // the windows are created must test them.
  CUGGrid* m_CUGGrid = nullptr;
  CUGTopHdg* m_CUGTopHdg = nullptr;
  CUGSideHdg* m_CUGSideHdg = nullptr;
  CUGCnrBtn* m_CUGCnrBtn = nullptr;
  CUGVScroll* m_CUGVScroll = nullptr;
  CUGHScroll* m_CUGHScroll = nullptr;
  CUGHint* m_CUGHint = nullptr;
  CUGTab* m_CUGTab = nullptr;
  CUGPrint* m_CUGPrint = nullptr;
  int m_tabSizing = 0;
  int m_bottomLineSetting = 0;
  CWnd* m_trackingWnd = nullptr;
  // Both editors are members and not heap objects. They last exactly as long as the control and
  // must never be deleted through the CWnd pointers that refer to them.
  CUGEdit m_CUGEdit;
  CUGMaskedEdit m_CUGMaskedEdit;
  int m_editInProgress = 0;
  LONG m_editRow = -1;
  int m_editCol = -1;
  // Belongs to the control and goes with m_editInProgress, m_editCol and m_editRow; it is not the
  // per-sheet editor that GetEditClass returns.
  CWnd* m_editCtrl = nullptr;
  CWnd* m_editParent = nullptr;
  CUGCell m_editCell;
  CUGDropTarget* m_dropTarget = nullptr;
  CFindReplaceDialog* m_findDialog = nullptr;
  int m_findDialogStarted = 0;
  int m_findInAllCols = 0;
  // Holds untyped pointers, as do m_cellTypeList and m_fontList. CPtrArray does not delete what it
  // points to, so removing an entry does not release the object; for anything the control owns
  // that is a separate step.
  CPtrArray m_bitmapList;

  // Static, so all grids share one pair of pens. A single grid must not delete or replace them
  // while others are still drawing with them.
  static CPen* m_threeDLightPen;
  static CPen* m_threeDDarkPen;
  static int m_nCtrlCount;

 protected:
  // Sheet record set-up shared by the constructor and SetNumberSheets.
  CUGGridInfo* NewSheet();
  void GiveSheetToChildren();
  CUGDataSource* SourceOfColumn(int col) const;
  int DataColumn(int col) const;
  int CheckQuickCell(int col, LONG row) const;
  // The bounding rectangle (grid-area coordinates) of a joined region's start cell.
  int JoinRegion(int col, LONG row, int* startCol, LONG* startRow, int* endCol, LONG* endRow);
  // The width left for the scrolling columns: a grid 500 wide with 120 locked leaves 380. It goes
  // negative when the locked columns are wider than the grid, 100 less 120 being -20, so callers
  // that need a size must allow for that. AreaHeight does the same with rows.
  int AreaWidth() const { return m_GI->m_gridWidth - m_GI->m_lockColWidth; }
  int AreaHeight() const { return m_GI->m_gridHeight - m_GI->m_lockRowHeight; }

  CUGDataSource** m_dataSrcList = nullptr;
  int m_dataSrcListLength = 0;
  int m_dataSrcListMaxLength = 0;
  CPtrArray m_cellTypeList;
  struct FontEntry {
    // One entry of m_fontList, which stores it as an untyped pointer; cast it back to FontEntry
    // and not to CFont.
    CFont* font;
    LOGFONT logFont;
    int uses;
  };
  CPtrArray m_fontList;
  // The built-in types live inside the control, so unlike types added from outside they must never
  // be deleted. They are declared after m_cellTypeList and are therefore destroyed before it, so
  // nothing may follow the list's pointers to them once the members are being destroyed.
  CUGCellType m_normalCellType;
  CUGDropListType m_dropListType;
  CUGCheckBoxType m_checkBoxType;
  CUGArrowType m_arrowType;
  CMenu* m_menu = nullptr;
  int m_menuCol = 0;
  LONG m_menuRow = 0;
  int m_menuSection = 0;
  CUGCell m_cell;
  // One pointer per sheet. If the list is reallocated, m_GI stays good as long as the records
  // themselves are not moved or deleted.
  CUGGridInfo** m_GIList = nullptr;
  int m_currentSheet = 0;
  int m_numberSheets = 0;
  // Starts as 1, so a new grid has updates on without a call to EnableUpdate.
  int m_enableUpdate = 1;
  int m_findDialogRunning = 0;

  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnPaint();
  // The window message handler, with the same name as the virtual OnSetFocus(int section). A
  // derived class that declares only one of them hides the other for calls made through that
  // class.
  afx_msg void OnSetFocus(CWnd* old);
  afx_msg void OnSysColorChange();
  afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg UINT OnGetDlgCode();
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg LRESULT OnCellTypeMessage(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnFindReplaceMessage(WPARAM wParam, LPARAM lParam);
  // A handler declared above runs only if the message map in the implementation has an entry for
  // it; a new declaration on its own compiles but is never called.
  DECLARE_MESSAGE_MAP()

  friend class CUGGrid;
};
