#pragma once
// The program layer over the grid control (CUGGridSubBase) and the data grid base
// (CBaseGridCtrl) from which the screens' grids derive: band colours, virtual lines below
// the last row, hover and click-linking on the code column, symbol drag, ratio scaling,
// the right-click menu, export, printing and remembered column widths.
#include <cstdint>
#include <cstring>
#include <functional>

#include "platform/afxcoll.h"
#include "platform/ole2.h"
#include "tablekit/ugctrl.h"
#include "widgetbase/ifbasecontrol.h"

class COleSafeArray;
class COleDataObject;
class CDC;
struct CODE_TABLE;

// Timers of the layer.
#define TIV_TIMER_LIST_UPDATE 1000
#define TIV_TIMER_HOVER_LEAVE 1001
#define TIV_TIMER_CLICK_LINK 1002

// Menu resource and commands of the data grids.
#define TIV_IDR_GRID_MENU 6011
#define TIV_ID_GRID_SEND_EXCEL 8152
#define TIV_IDS_GRID_EXCEL_MENU 60408
#define TIV_IDS_EXCEL_FAILED 60351

// Clipboard format of the symbol drag.
#ifndef TIV_DRAGDROP_CLIPFORMAT
#define TIV_DRAGDROP_CLIPFORMAT "TIVLIB_DRAGDROP_CLIPFORMAT"
#endif

#pragma pack(push, 1)
// Sent with WM_TIV_START_SYMBOL_LINK after a delayed click on the code column. The record stays
// in the process, so the two pointers are full-width.
struct TIV_CLICK_LINK {
  BYTE bFlags[3];           // each 1
  CWnd* pOwnerScreen;
  CODE_TABLE* pCodeTable;
  BYTE reserved[4];
};
static_assert(offsetof(TIV_CLICK_LINK, pOwnerScreen) == 3);
static_assert(offsetof(TIV_CLICK_LINK, pCodeTable) == 3 + sizeof(void*));

// The link record of pCode from pOwnerScreen: every flag set, the rest zero.
inline TIV_CLICK_LINK MakeClickLink(CWnd* pOwnerScreen, CODE_TABLE* pCode) {
  TIV_CLICK_LINK link;
  std::memset(&link, 0, sizeof link);
  link.bFlags[0] = link.bFlags[1] = link.bFlags[2] = 1;
  link.pOwnerScreen = pOwnerScreen;
  link.pCodeTable = pCode;
  return link;
}

// The symbol drag record; lives only for the drag. Fields before the pointers keep their
// byte offsets; the two pointers at the end are full-width.
struct TIV_DRAG_RECORD {
  int32_t nKind;            // 2
  int32_t nContents;        // 2: account given, +1: code record given
  BYTE reserved1[4];
  char szAccount[15];       // not terminated when 15 long
  BYTE reserved2[40];
  char szExchange[9];       // bytes 62-70 of the code record, or spaces
  char szCode[31];          // the code field of the code record
  BYTE reserved3[3];
  int16_t nValue50;         // 50
  int32_t nReserved4;
  int32_t nReserved5;
  char szSpaces[13];
  char szZeros[14];
  int32_t nReserved6;
  CODE_TABLE* pCodeTable;
  void* pOwned;             // owned by the record; freed with operator delete
};
static_assert(offsetof(TIV_DRAG_RECORD, szAccount) == 12);
static_assert(offsetof(TIV_DRAG_RECORD, szExchange) == 67);
static_assert(offsetof(TIV_DRAG_RECORD, szCode) == 76);
static_assert(offsetof(TIV_DRAG_RECORD, nValue50) == 110);
static_assert(offsetof(TIV_DRAG_RECORD, szSpaces) == 120);
static_assert(offsetof(TIV_DRAG_RECORD, szZeros) == 133);
static_assert(offsetof(TIV_DRAG_RECORD, pCodeTable) == 151);

// The global memory block cached under TIV_DRAGDROP_CLIPFORMAT. The handles are 32-bit
// values; the last field is an in-process pointer, so drop targets accept the block only
// when hMainWnd belongs to their own process (TivReadDragRecord).
struct TIV_DRAG_BLOCK {
  DWORD hMainWnd;
  DWORD hGridWnd;
  DWORD nValue;             // 7
  TIV_DRAG_RECORD** ppRecord;  // null when no code record was given
};
static_assert(offsetof(TIV_DRAG_BLOCK, ppRecord) == 12);
#pragma pack(pop)

// The registered clipboard format of the symbol drag.
TABLEKIT_API CLIPFORMAT TivDragClipFormat();
// Reads the drag block of a data object. FALSE when the format is absent, the block is too
// short, its value is not 7 or its main window is not a window of this process. On success
// *block is filled and *record (may be null) points to the drag record, valid during the
// drop handling only.
TABLEKIT_API BOOL TivReadDragRecord(COleDataObject* data, TIV_DRAG_BLOCK* block, const TIV_DRAG_RECORD** record);
// Fills the fixed tail of a drag record: the value 50, the runs of spaces and zeros, and the
// code record (may be null).
TABLEKIT_API void TivFillDragRecordTail(TIV_DRAG_RECORD& record, CODE_TABLE* table);
// A drag block (value 7) in movable global memory naming the main window and the window the
// drag starts from, pointing to ppRecord (may be null); null when no memory could be had.
TABLEKIT_API HGLOBAL TivMakeDragBlock(HWND hSource, TIV_DRAG_RECORD** ppRecord);

// ---------------------------------------------------------------------------------------
class TABLEKIT_API CUGGridSubBase : public CUGCtrl, public CIFBaseControl {
  DECLARE_DYNCREATE(CUGGridSubBase)
 public:
  CUGGridSubBase();
  ~CUGGridSubBase() override;

  // ---- Mix-in overrides ----
  void SetTextColor(COLORREF clrText) override;
  void SetBackColor(COLORREF clrBack) override;

  // ---- Layer slots ----
  virtual BOOL CreateStyle(CWnd* parent, RECT rect, UINT id, DWORD style);
  virtual int IsDrawBottomBlankGrid(int);
  virtual void ResetGridCell();
  virtual void ResetOverSelect();
  virtual void ResetAutoSelectBar();
  virtual CODE_TABLE* GetFullCode(int col, LONG row, CString& code);
  virtual void GetKejaInfo(int col, LONG row, CString& account);
  virtual CODE_TABLE* GetSelectCodeTable();
  virtual int IsLClickEvent(int col, LONG row);
  virtual CString GetSignalSendExcelByColor(int col, LONG row);

  // ---- Core overrides ----
  void AdjustComponentSizes() override;
  void OnInitFinished() override;
  void OnColSizing(int col, int* width) override;
  void OnColSized(int col, int* width) override;
  int OnCanSizeRow(LONG) override { return 0; }
  int OnCanSizeTopHdg() override { return 0; }
  int OnCanSizeSideHdg() override { return 0; }
  void OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) override;
  void OnMouseMove(int col, LONG row, POINT* point, UINT flags, int processed) override;
  COLORREF OnGetDefBackColor(int section) override;
  void OnDrawFocusRect(CDC*, RECT*) override {}
  void StartTivDragDrop(int col, LONG row) override;
  int QuickSetTextColor(int col, LONG row, COLORREF color) override;
  int InsertRow(LONG row) override;
  int AppendRow() override;
  int GotoRow(LONG row) override;
  int GotoCol(int col) override;
  DWORD GetBitmapDrawROPMode() override { return 0x008800C6; }
  int DrawVirtualGridLine(int left, int top, LONG row, CDC* dc) override;

  // ---- Rows and colours ----
  void InitialGrid(LONG rows, int noBitmapCol);
  void GridRowAppend(LONG rows, int recolor);
  int GridInsertRow(LONG row, int recolor);
  int UpdateInsertRow();
  // Back colour of data row r by the band rule (inserted rows excluded).
  COLORREF BandColor(LONG row) const;

  int InsertCol(int col);
  int AppendCol();
  int DeleteCol(int col);

  void SetUseSystemColor(bool on);
  BOOL IsUseSystemColor() const { return m_GI->m_useSystemColors != 0; }
  void SetDrawGridLine(int type);
  void SetHeaderDrawGridLine(int type);
  void SetVirtualFill(int flag);
  int GetVirtualFill() const { return m_nVirtualFill; }
  void SetAutoDrawLine(int flag);
  void SetHoriLine(int setting) { m_bottomLineSetting = setting; }
  void SetParentFrame(CWnd* frame) { m_pParentFrame = frame; }
  // The change-size mode answered to message 1636.
  void SetAutoChangeSizeMode(unsigned char mode) { SetChangeSizeMode(mode); }
  CWnd* GetParentFrame() const { return m_pParentFrame; }
  void SetFillLineCount(LONG count) { m_nFillLineCount = count > 0 ? count : 1; }
  LONG GetFillLineCount() const { return m_nFillLineCount; }
  void SetVirtualLine(int flag) { m_nVirtualLine = flag; }
  int GetVirtualLine() const { return m_nVirtualLine; }
  void SetSelectionColor(COLORREF color) { m_clrSelection = color; }
  void SetShowAlwaysScrollBar(int flag) { m_nShowAlwaysScrollBar = flag; }
  void SetSendExcelSignalColbyColor(int col) { m_arrExcelSignalCols.Add(static_cast<UINT>(col)); }
  void SetVirtualFillColor(COLORREF color) { m_clrVirtualFill = color; }
  COLORREF GetVirtualFillColor() const { return m_clrVirtualFill; }
  void SetShowSelectColor(int flag) { m_nShowSelectColor = flag; }
  void SetJongSelectCol(int col) { m_nJongSelectCol = col; }
  int GetJongSelectCol() const { return m_nJongSelectCol; }
  LONG GetInsertedRowCount() const { return m_nInsertedRows; }
  int GetHoverCol() const { return m_nHoverCol; }
  LONG GetHoverRow() const { return m_nHoverRow; }
  CWnd* GetOwnerScreen() const { return m_pOwnerScreen; }

  // ---- Bitmaps and cells ----
  int AddBitmap(UINT resourceID, LONG param);
  LONG GetBitmapParam(int index) const;
  int GetBitmapParam(void* bitmap) const;
  LONG_PTR GetParamPoint(int col, LONG row);
  int GetVisibleRowCell(LONG& top, LONG& bottom);
  int GetVisibleColCell(int& left, int& right);
  void ResizeColumn(int count, LONG* percents, int lastCol, int minWidth);
  void RedrawRange2(int startCol, LONG startRow, int endCol, LONG endRow);

  // ---- Column widths and scaling ----
  int GetCalcColWidth(int col, int scaled);
  void CalcUserSizingColWidth(int);
  void MakeDefaultColWidth(int force);
  void SetDefaultSize(int width, int height);
  const CUIntArray& GetUserColWidths() const { return m_arrUserColWidths; }

  // ---- Helpers ----
  void SetListUpdateTimer(UINT elapse);
  int GetSelectRow();
  static void AddGridCtrlComboBox(CStringList* list, const char* items);
  static int GetFilterAutoSiseJongmokList(const char* registered, const char* codes, CString& remaining,
                                          CString& added);

  // ---- Members (in declaration order) ----
  CWnd* m_pParentFrame = nullptr;
  int m_nRowsPerItem = 1;
  LONG m_nFillLineCount = 2;
  int m_nVirtualLine = 1;
  int m_nVirtualFill = 1;
  COLORREF m_clrSelection = RGB(221, 248, 177);
  int m_nHoverCol = -1;
  LONG m_nHoverRow = -1;
  COLORREF m_clrSavedBack = RGB(255, 255, 255);
  UINT_PTR m_nListUpdateTimer = 0;
  UINT_PTR m_nClickTimer = 0;
  COLORREF m_clrText;
  COLORREF m_clrFirstBand;
  COLORREF m_clrHover;
  int m_nMenuCommandsToSelf = 1;
  int m_nShowAlwaysScrollBar = 0;
  LONG m_nInsertedRows = 0;
  CUIntArray m_arrExcelSignalCols;
  CWnd* m_pOwnerScreen = nullptr;
  int m_nResizeMode = 0;
  RECT m_rcDefaultSize{};
  int m_nBaseRowHeight = 0;
  int m_nBaseDataHeight = 0;
  int m_nWidthBeforeSizing = -1;
  CUIntArray m_arrUserColWidths;
  COLORREF m_clrVirtualFill;
  int m_nShowSelectColor = 1;
  CMenu* m_pMainMenu = nullptr;
  int m_nJongSelectCol = -1;
  CString m_strAutoUpdateCodes;

  static CPen* m_penTitleBorder;
  static CPen* m_hOutBorderPen;
  static CPen* m_hInBorderPen;
  static int m_nReferenceCnt;

 protected:
  // Colours one cell as new and reset rows are coloured (band colour when band is set).
  void ColorCell(int col, LONG row, bool band, bool textColour = true);
  void ColorNewRow(LONG row);
  void SetRowBack(LONG row, COLORREF color);
  // The main frame's hover and click-linking switch (0 without a main window).
  LRESULT AskFrameSwitch();
  void LearnOwnerScreen();
  void ScaleRowHeight(bool sizeRows);
  // The layout with reservedHeight pixels of the client height taken by windows placed under
  // the rows: they do not count as room for rows when the vertical bar is decided.
  void LayOutComponents(int reservedHeight);
  // Puts bitmap (the grid owns it from now on) with param in the bitmap list's first free
  // slot, else at its end; its index.
  int StoreBitmap(CBitmap* bitmap, LONG param);
  // Bitmap resourceID with the colour at (keyX, keyY) turned to back, stored with no param;
  // -1 when it cannot be loaded.
  int AddRecolouredBitmap(UINT resourceID, int keyX, int keyY, COLORREF back);
  // A new bitmap object that owns the handle; null (the handle deleted) when there is none or
  // it cannot be attached.
  static CBitmap* AdoptBitmap(HBITMAP handle);
  // The menu's first pop-up with its send-to-Excel item enabled while there are rows, the
  // cursor's place and the window the chosen command goes to; null (the menu destroyed) when
  // the menu has no pop-up.
  CMenu* PrepareGridPopup(CMenu& menu, POINT& cursor, CWnd*& owner);
  // Ends the delayed-click timer; the record of the code-column click it waited for, with its
  // full code in code; null when that click does not link.
  CODE_TABLE* TakeDelayedClickCode(CString& code);

  CArray<LONG, LONG> m_bitmapParams;
  CUGCell m_scratch;

  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnNcPaint();
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg LRESULT OnMouseLeave(WPARAM, LPARAM);
  afx_msg LRESULT OnSetFont(WPARAM, LPARAM);
  afx_msg LRESULT OnSkinChanged(WPARAM, LPARAM);
  afx_msg LRESULT OnIsGrid(WPARAM, LPARAM);
  afx_msg LRESULT OnOwnResizing(WPARAM, LPARAM);
  afx_msg LRESULT OnSetDefaultSizeMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnGetChangeSizeMode(WPARAM, LPARAM);
  afx_msg LRESULT OnGetSelectCode(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()
};

// ---------------------------------------------------------------------------------------
class TABLEKIT_API CBaseGridCtrl : public CUGGridSubBase {
  DECLARE_DYNCREATE(CBaseGridCtrl)
 public:
  explicit CBaseGridCtrl(int value = 0);
  ~CBaseGridCtrl() override;

  // ---- Data grid slots ----
  virtual void AppendMainMenu(int position);
  virtual void SendExcelData();
  virtual int SetMakeExcelRange(int& startCol, int& endCol, LONG& startRow, LONG& endRow);
  virtual void MakeExcel_Data(int startCol, int endCol, LONG startRow, LONG endRow, COleSafeArray& array);
  virtual int ReqData(CWnd* requester);
  virtual int RcvData(int length, char* data);
  virtual int RcvAutoData(void* record);
  virtual int ReqAutoData(CString codes, int reg);
  virtual int RcvHokaData(void* record);
  virtual CString GetAutoUpdateJongmokList();
  using CUGGridSubBase::GetKejaInfo;
  virtual void* GetKejaInfo(int col, LONG row);
  virtual void AddRow(int count);

  // ---- Overrides ----
  BOOL PreTranslateMessage(MSG* msg) override;
  int OnCellTypeNotify(LONG typeId, int col, LONG row, LONG msg, LONG_PTR param) override;
  void OnColSized(int col, int* width) override;
  void OnRClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) override;
  void OnDClicked(int col, LONG row, RECT* rect, POINT* point, int processed) override;

  // ---- Operations ----
  BOOL Create(CWnd* parent, RECT rect, UINT id, bool useSystemColor = false);
  void SetMainMenu(int suppress, int commandsToSelf);
  void SetCurrentRow(LONG row) { GotoCell(0, row); }
  void ResizeRow(int, LONG*, LONG) {}
  static int GetDigitPlace(char kind) { return (kind == '4' || kind == '5' || kind == '6') ? 2 : 0; }
  void SetRange(int startCol, int endCol, int startRow, int endRow);
  void ReFillRowColor();
  void InitialGridRange(LONG fromCol, LONG, int);
  void FillCell(int col, int row, CString text, int align, int colourKind);
  // A column's heading cell: the heading cell type, centred, the text, and the border pen when one is given.
  void SetHeadingCell(int col, const CString& text, CPen* pBorder);
  // The text of one exported cell, from the cell and its mark (-1 where the grid has no marks).
  using ExportText = CString (*)(const CUGCell& cell, int mark);
  // Each cell of the range, read through the data source, into the export array by text.
  void FillExportArray(int startCol, int endCol, LONG startRow, LONG endRow, COleSafeArray& array, ExportText text);
  void DungrakMarkSetting(int col, int row, int kind);
  static CString DebiPercent(LONG base, LONG, LONG change, int hundredths);
  static int DebiFlag(int sign, int current, int previous);
  void SetHokaJan2(DWORD colour, int digits, LONG quantity, DWORD count, int col, LONG row);
  void UpdateAllSelectCheckBoxState(bool someUnchecked);
  int AddHeaderMaskBitmap(UINT resourceID, int keyX, int keyY);
  int SetGridName(CString name);
  void SaveHeaderSize();
  int GetSavedHeaderSize(int col) const;
  void GetColMaxWidthStringArray(CStringArray& out);
  CString GetAllDataString(const char* title);
  int PrintRangeEx(int startCol, LONG startRow, int endCol, LONG endRow);
  void PrintHeader(CDC* dc, int vertical, int horizontal, int page, CString text);
  void SetHighlightColnRow(int start, int end) {
    m_GI->m_highlightStartCol = start;
    m_GI->m_highlightEndCol = end;
  }
  void SetRecoveryColorCol(int colour) { m_clrSavedBack = static_cast<COLORREF>(colour); }
  void SetEnableDbClick(bool on) { m_bEnableDbClick = on ? 1 : 0; }
  void SetVirtualInit(int flag) { m_nVirtualInit = flag; }
  CString GetGridName() const { return m_strGridName; }
  int IsMenuSuppressed() const { return m_nMenuSuppressed; }
  BOOL IsPrinting() const { return m_bPrinting != 0; }

  // The registry section of the remembered widths for a grid name.
  static CString HeaderSection(const CString& name);

  // ---- Members ----
  int m_nMenuSuppressed = 1;
  int m_nVirtualInit = 1;
  int m_nReserved1 = 0;
  int m_nConstructValue = 0;
  int m_nReserved2 = 0;
  BYTE m_bPrinting = 0;
  CString m_strGridName;
  CUIntArray m_arrSavedHeaderSizes;
  BYTE m_bEnableDbClick = 0;
  CUIntArray m_arrHeaderMaskBitmaps;

 protected:
  // Loads menu resource 6011 from the resource chain; FALSE when it is missing.
  virtual BOOL LoadGridMenu(CMenu& menu);
  // Tracks the menu and returns the chosen command (0 for none).
  virtual UINT TrackGridMenu(CMenu* popup, POINT screenPoint, CWnd* owner);
  // Runs the chosen menu command as the menu would.
  void DispatchGridMenuCommand(UINT id);
  // The grid menu's second pop-up at the cursor, owned by the parent, and its command run
  // (with bToParent, the commands outside the forwarded ranges go to the parent meanwhile).
  void TrackParentGridMenu(bool bToParent);
  // A sized column's width kept under the grid's name, cut to the grid's width (the registry
  // width only: the layer's user-width bookkeeping is not run).
  void SaveColWidth(int col, int* width);

  // Layouts the screens' grids share. A grid with a heading row of 22 pixels, scroll bars of
  // 16, no side heading, margin 2 and the small font:
  void SetupHeadedLayout();
  // Rows attached under another grid: no headings or scroll bars, margin 2, the small font
  // and rows nRowHeight high.
  void SetupAttachedLayout(int nRowHeight);
  // The export range of the whole grid: every column, the heading row (-1) and every row; 1.
  int WholeExcelRange(int& startCol, int& endCol, LONG& startRow, LONG& endRow);
  // Element [r - startRow][c - startCol] of the export array is text(c, r), for the columns
  // startCol <= c < endCol and the rows startRow <= r < endRow.
  void FillExcelArray(int startCol, int endCol, LONG startRow, LONG endRow, COleSafeArray& array,
                      const std::function<CString(int, LONG)>& text);

  afx_msg void OnDestroy();
  afx_msg void OnSysColorChange() {}
  afx_msg void OnSendExcel();
  afx_msg LRESULT OnBroadCastChangeColor(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()
};

#if __has_include("tablekit/quotegrid.h")
#include "tablekit/quotegrid.h"
#endif
