#pragma once
// Ready-made grids for screens that do not need the quote features: the plain common grid
// (CTablekitCtrl), the list grid on it (CCommonListGrid), the data grid whose columns come
// from the registry (CTablekitCtrl2) or from a settings file (CBaseDynamicGridCtrl); the row
// and column chooser with its split-set button; the sheet-tab scroll button.
#include "widgetplus/dialogs.h"
#include "platform/afxcoll.h"
#include "tablekit/layer.h"

#define TIV_ID_GRID_DISPLAY_SETTING 8129
#define TIV_IDS_GRID_FONT_FACE 60229
#define TIV_IDS_GRID2_MENU 60409
#define TIV_ROWCOL_MSG_NAME "WMU_SETCOLROWMSG--{13CB2AA1-AC28-37ab-B2DC-B2D1D8D13921}"
// The registered number of TIV_ROWCOL_MSG_NAME: wParam rows, lParam columns (1-based).
TABLEKIT_API UINT TivRowColMessage();

// ---------------------------------------------------------------------------------------
// The plain common grid. It carries the operations of the data grid base and differs in
// colours, creation, menu routing and the code click (see commongrids.cpp).
class TABLEKIT_API CTablekitCtrl : public CBaseGridCtrl {
  DECLARE_DYNCREATE(CTablekitCtrl)
 public:
  explicit CTablekitCtrl(int value = 0);
  ~CTablekitCtrl() override;

  void AppendMainMenu(int position) override {}
  void AddRow(int count) override;
  // As the data grid's, but every cell gives its text (check boxes too, not their label).
  void MakeExcel_Data(int startCol, int endCol, LONG startRow, LONG endRow, COleSafeArray& array) override;
  void OnColSized(int col, int* width) override;
  void OnRClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) override;

  BOOL Create(CWnd* parent, RECT rect, UINT id);
  void SetMainMenu(int suppress) { m_nMenuSuppressed = suppress; }
  void ReFillRowColor();
  void InitialGridRange(LONG fromCol, LONG, int);
  void FillCell(int col, int row, CString text, int align, int colourKind);
  void SetHokaJan2(DWORD colour, int digits, LONG quantity, DWORD count, int col, LONG row);
  int AddHeaderMaskBitmap(UINT resourceID, int keyX, int keyY);

  static CFont* m_hGridFont;
  static int m_nGridCount;

 protected:
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()
};

// ---------------------------------------------------------------------------------------
class TABLEKIT_API CCommonListGrid : public CTablekitCtrl {
  DECLARE_DYNCREATE(CCommonListGrid)
 public:
  CCommonListGrid();
  ~CCommonListGrid() override;

  virtual void DrawVirtualGridLine(int, LONG, CDC*) {}
  using CUGGridSubBase::DrawVirtualGridLine;

  void OnSetup() override;
  void OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) override;
  void OnDClicked(int col, LONG row, RECT* rect, POINT* point, int processed) override;
  void OnDrawFocusRect(CDC*, RECT*) override {}
  CPen* GetHideNullPen() override;
  CPen* GetHideHighlightPen() override;

  BOOL CreateListGrid(CWnd* parent, RECT rect, UINT id, int listMode);
  int GetSelectedCount();
  void ResizeCol(int count, LONG* percents, int lastCol) { ResizeColumn(count, percents, lastCol, -1); }
  LONG GetItemData(int col, LONG row);
  void ClearSel();
  int SelectState(int col, LONG row) { return IsSelected(col, row); }
  void IsDbClick(int enabled) { m_nDbClick = enabled; }
  int GetListMode() const { return m_nListMode; }

  int m_nListMode = 1;
  int m_nDbClick = 1;
  static CPen* m_NullPen;
  static CPen* m_HighlightPen;
  static int m_nCnt;

 private:
  CWnd* NotifyTarget();
};

// ---------------------------------------------------------------------------------------
// Column record of the display-setting dialog: item id and width (-1: the item's default).
// The dialog of the extended control library creates and deletes these records itself.
using TIV_GRID_COLUMN = GRID_DSP_COLUMN;

// The function that runs the display-setting dialog: it edits the records in place and
// answers IDOK or IDCANCEL. By default the extended control library's CGridDSPSettingDlg.
struct TIV_DSP_SETTING_REQUEST {
  CWnd* parent;
  CString itemNames;
  int itemCount;
  CPtrArray* columns;   // TIV_GRID_COLUMN*, owned by the grid
  int lastLeadingFixed;
  int trailingFixed;
};
using TivDspSettingFn = INT_PTR (*)(TIV_DSP_SETTING_REQUEST& request);

class TABLEKIT_API CTablekitCtrl2 : public CBaseGridCtrl {
  DECLARE_DYNCREATE(CTablekitCtrl2)
 public:
  CTablekitCtrl2();
  ~CTablekitCtrl2() override;

  virtual int OnInitGridCtrl2(CString registryName, UINT itemNamesID, UINT itemCount);
  virtual void DefaultHeaderSize(unsigned) {}
  virtual void HeaderSetting();
  virtual void RegistryHeader();
  virtual void UpdateHeaderData() {}

  void OnSetup() override { HeaderSetting(); }
  void OnColSized(int col, int* width) override;
  void OnRClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) override;
  void AppendMainMenu(int position) override;

  void SetFixHeaderCount(int count) { m_nFixHeaderCount = count; }
  void DisplaySetting();
  void ModifyHeaderSetting();
  void FreeColumns();

  static void SetDisplaySettingDialog(TivDspSettingFn fn);

  CString m_strRegistryName;
  CString m_strItemNames;
  int m_nItemCount = 0;
  CPtrArray m_arrColumns;                     // TIV_GRID_COLUMN*, owned
  TIV_GRID_COLUMN* m_pDefaultColumns = nullptr;  // new[]-allocated by DefaultHeaderSize, owned
  int m_nFixHeaderCount = -1;
  int m_nTrailingFixCount = 0;

 protected:
  int DefaultWidth(int item) const;
  void ApplyHeaders(bool borderPen);
};

// ---------------------------------------------------------------------------------------
struct TIV_DYNAMIC_ITEM {
  int nItemId;
  int nWidth;
  CString strName;
};

class TABLEKIT_API CBaseDynamicGridCtrl : public CBaseGridCtrl {
  DECLARE_DYNCREATE(CBaseDynamicGridCtrl)
 public:
  CBaseDynamicGridCtrl();
  ~CBaseDynamicGridCtrl() override;

  virtual void SetDesignArea(int area);
  virtual void DisplaySetting();
  virtual void SetFixHeaderCount(int count) { m_nFixHeaderCount = count; }
  virtual void DynamicResizeColumn(int count, LONG* values, int total, int minWidth);
  virtual void ReadGridBasicInfo();
  virtual int OnInit(CString title, CString settingsFile);
  virtual void DefaultHeaderSize(unsigned) {}
  virtual void HeaderSetting();
  virtual void RegistryHeader();
  virtual void UpdateHeaderData() {}
  virtual void OnSysColorChange();
  virtual LRESULT OnBroadCastChangeColor(WPARAM wParam, LPARAM lParam);

  void OnSetup() override { HeaderSetting(); }
  void OnColSized(int col, int* width) override;
  void OnRClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) override;
  DWORD GetBitmapDrawROPMode() override { return SRCCOPY; }

  void FreeItems();

  CString m_strTitle;
  CString m_strTitle2;
  int m_nItemCount = 0;
  CPtrArray m_arrItems;                         // TIV_DYNAMIC_ITEM*, owned
  TIV_DYNAMIC_ITEM* m_pDefaultItems = nullptr;  // new[]-allocated by DefaultHeaderSize, owned
  int m_nFixHeaderCount = -1;
  CString m_strSettingsFile;
  CString m_strReserved;
  int m_nReserved = 0;
  int m_nDesignArea = 2;
  COLORREF m_clrHeader;
  COLORREF m_clrExtra1;
  COLORREF m_clrExtra2;

 protected:
  afx_msg void OnSysColorChangeMsg() { OnSysColorChange(); }
  afx_msg LRESULT OnDynamicColor(WPARAM wParam, LPARAM lParam) { return OnBroadCastChangeColor(wParam, lParam); }
  DECLARE_MESSAGE_MAP()
};

// ---------------------------------------------------------------------------------------
// The chooser's grid of squares: a block of rows x columns is highlighted under the mouse.
class TABLEKIT_API CRowColSelGrid : public CBasicGridCtrl {
 public:
  CRowColSelGrid() = default;
  BOOL Create(CWnd* parent, int cols, int rows, UINT id, int cellSize);
  void Select(int row, int col);

  void OnSetup() override;
  void OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) override;
  void OnMouseMove(int col, LONG row, POINT* point, UINT flags, int processed) override;

  int GetSelCol() const { return m_nSelCol; }
  int GetSelRow() const { return m_nSelRow; }
  CString GetLabel();

  int m_nSelCol = -1;
  int m_nSelRow = -1;
  int m_nNumCols = 0;
  int m_nNumRows = 0;
  int m_nCellSize = 30;

 protected:
  void Paint();
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg LRESULT OnMouseLeave(WPARAM, LPARAM);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()
};

// The pop-up holding the chooser grid; deletes itself after its window is destroyed.
class TABLEKIT_API CRowColSelectWnd : public CWnd {
 public:
  CRowColSelectWnd(CWnd* owner, CWnd* receiver, int rows, int cols);
  ~CRowColSelectWnd() override;
  BOOL Create(POINT topLeft);
  void Show(int row, int col);
  BOOL PreTranslateMessage(MSG* msg) override;
  CRowColSelGrid& Grid() { return m_grid; }
  void ForgetOwner() { m_pOwner = nullptr; }

  int m_nRows;
  int m_nCols;
  CRowColSelGrid m_grid;
  CWnd* m_pOwner;
  CWnd* m_pReceiver;

 protected:
  void PostNcDestroy() override;
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnActivate(UINT state, CWnd* other, BOOL minimized);
  afx_msg LRESULT OnNcHitTest(CPoint point);
  afx_msg UINT OnGetDlgCode() { return DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTCHARS; }
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg LRESULT OnMouseHover(WPARAM, LPARAM) { return 1; }
  afx_msg LRESULT OnMouseLeave(WPARAM, LPARAM);
  afx_msg LRESULT OnCellClicked(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
  void TellOwnerClosing();
};

// The split-set button: a main button opening the chooser and a narrow arrow button.
class TABLEKIT_API CSplitSetDropDownBtn : public CWnd {
  DECLARE_DYNCREATE(CSplitSetDropDownBtn)
 public:
  CSplitSetDropDownBtn();
  ~CSplitSetDropDownBtn() override;

  BOOL Create(DWORD buttonStyle, int maxCols, LONG maxRows, CWnd* parent, UINT id, int directCommand);
  void SetMainBitmap(UINT id, int width, int height, COLORREF mask);
  void SetBitmapArrow(UINT id, int width, int height, COLORREF mask);
  void SetSubMenu(UINT menuId, int subIndex) {
    m_nSubMenuId = menuId;
    m_nSubMenuIndex = subIndex;
  }
  void SetMsgReciver(CWnd* receiver) { m_pMsgReceiver = receiver; }
  void SetCurRowCol(int row, int col) {
    m_nCurRow = row;
    m_nCurCol = col;
  }
  void GetSelectedRowCol(LONG& row, int& col) const {
    row = m_nCurRow;
    col = m_nCurCol;
  }
  void SetBackColor(COLORREF color);
  BOOL EnableWindow(BOOL enable = TRUE);
  void SaveRowCol(CString section, int row, int col);
  void LoadRowCol(CString section, int& row, int& col);
  void SetVirtualClickRect(CRect rect, int row, int col);
  INT_PTR OnToolHitTest(CPoint point, tagTOOLINFOA* ti) const override;

  CRowColSelectWnd* GetChooser() const { return m_pChooser; }
  CButton& MainButton() { return m_mainButton; }
  CButton& ArrowButton() { return m_arrowButton; }
  // Path of the settings file of SaveRowCol/LoadRowCol.
  static CString SettingsFile();
  static void SetSettingsFile(const CString& path);

  int m_bDirectCommand = 0;
  CRowColSelectWnd* m_pChooser = nullptr;
  CButton m_mainButton;
  CButton m_arrowButton;
  CWnd* m_pParentWnd = nullptr;
  CWnd* m_pMsgReceiver = nullptr;
  UINT m_nSubMenuId = 906;
  int m_nSubMenuIndex = 0;
  int m_nMaxCols = 0;
  int m_nMaxRows = 0;
  int m_nCurRow = 0;
  int m_nCurCol = 0;
  COLORREF m_clrBack;

 protected:
  // Tracks the command menu and returns the chosen command (0 when dismissed).
  virtual UINT TrackArrowMenu(CMenu* popup, POINT screenPoint);
  void OpenChooser(POINT topLeft, int row, int col);
  void SetButtonBitmap(CButton& button, UINT id, int width, int height, COLORREF mask);

  afx_msg void OnMain();
  afx_msg void OnArrow();
  afx_msg void OnPaint();
  afx_msg void OnDestroy();
  afx_msg LRESULT ResetMichgListWndToNULL(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()
};

// The owner-drawn scroll button at the ends of the sheet-tab strip.
class TABLEKIT_API CUGTabBtn : public CButton {
 public:
  CUGTabBtn() = default;
  void SetAutoSize(int mode);
  void SetDirection(int d) { m_nDirection = d; }
  int GetDirection() const { return m_nDirection; }
  void DrawItem(LPDRAWITEMSTRUCT dis) override;

  int m_nAutoSize = 0;
  int m_nDirection = 1;

 protected:
  void PreSubclassWindow() override;
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  DECLARE_MESSAGE_MAP()
};
