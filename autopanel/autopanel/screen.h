#pragma once
// The automation screen: CTivSpotScreen (docked, "ID_SCREEN_TIVSPOT") filled by the layout
// frame CSpotBase, whose two splitters hold the strategy list (left), the play window with
// the applied strategies (right, top) and the order list (right, bottom). The frame keeps
// pane sizes, grid columns and the applied strategies in one XML layout text that the
// screen stores with its saved state.
#include <string>
#include <vector>

#include "autopanel/strategyhost.h"
#include "dealpad/orderwindow.h"
#include "dock.h"
#include "tablekit/commongrids.h"
#include "tablekit/editcells.h"
#include "tablekit/messagelines.h"
#include "tablekit/quotegrid.h"
#include "toolkitex/xtlists.h"
#include "toolkitex/xtsplitter.h"

class COptionSiseWnd;
class CSetupSpotdlg;
class CChartShowHideList;
class CXTFlatManyColorTab;
struct _QV_STRATEGY_LIST;
class CTivSpotScreen;
class COrderListWnd;
class CStrategyPlayWnd;
struct TRADE_NOTIFY_HEADER;


namespace autopanel {
constexpr int kStartNoticeCode = 2001;
constexpr int kListNoticeData = 2002;      // WM_COPYDATA dwData of strategy-list notices
constexpr int kOrderMessageRequest = 14;   // WM_TIV_MAINFRAME_REQUEST code of order messages
constexpr int kLinkInfoSize = 159;
constexpr int kDefaultPaneSize = 200;
// The library's start: joins the extension chain with the terminal's language resources.
// FALSE when no language library can be loaded.
AUTOPANEL_API BOOL InitModule();
// A saved strategy name usable as a file name in the Spot folder: no path separator, no
// "..", no drive, no control character, not empty.
AUTOPANEL_API bool IsPlainStrategyName(const CString& strName);
// The program folder's Spot folder, with the trailing separator.
AUTOPANEL_API CString SpotFolder();
// "%s" or "%s 외(%d)" of a list's first entry, cut to 254 bytes.
AUTOPANEL_API CString FirstAndOthers(const CString& strFirst, int nOthers);

// A strategy-list change notice (WM_COPYDATA 2002): the kind at 0 and zero-terminated texts
// in fixed slots, each read within its slot only.
struct LIST_NOTICE {
  int nKind = 0;
  CString strOldName;     // 264 to 783
  CString strGroupName;   // 784 to 1043 (moves)
  CString strNewName;     // 1044 to 1303
  CString strPath;        // 1304 to the block's end
};
enum : size_t { kNoticeOldName = 264, kNoticeGroup = 784, kNoticeNewName = 1044, kNoticePath = 1304 };
// False for a block without its kind, of an unknown kind, or shorter than the offset of the
// last text its kind uses.
AUTOPANEL_API bool ReadListNotice(const void* pData, size_t nSize, LIST_NOTICE& notice);
// The list's name order: the system locale's comparison, ignoring character width.
AUTOPANEL_API int CompareStrategyNames(const CString& a, const CString& b);
// The month of an option goods' month entry: the last four characters before its ';'.
AUTOPANEL_API CString OptionMonthOf(const CString& strEntry);
}  // namespace autopanel

// ---- Panes and grids of the frame ------------------------------------------------------------
class AUTOPANEL_API CSplitterPageWnd : public CWnd {
  DECLARE_DYNCREATE(CSplitterPageWnd)
 public:
  virtual void SavePageSetting(const IXMLDOMDocument2Ptr& document, const IXMLDOMElementPtr& main);
  virtual void LoadPageSetting(const IXMLDOMElementPtr& main);
  // Set for panes the frame's splitters made: they delete themselves when their window goes.
  BOOL m_bDeleteOnDestroy = FALSE;

 protected:
  void PostNcDestroy() override;
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  DECLARE_MESSAGE_MAP()
};

class AUTOPANEL_API CSpotBaseGrid : public CTablekitCtrl2 {
  DECLARE_DYNAMIC(CSpotBaseGrid)
 public:
  virtual BOOL CreateGrid(CWnd* pParent, RECT rect, UINT nID, const char* pszName);
  // One element named m_strName with a Columns element per column (ColName, ColWidth).
  virtual void SaveColumnSetting(const IXMLDOMDocument2Ptr& document, const IXMLDOMElementPtr& parent);
  // Widths by heading text; unknown headings are ignored.
  virtual void LoadColumnSetting(const IXMLDOMElementPtr& parent);
  void OnSetup() override;
  void OnDrawFocusRect(CDC*, RECT*) override {}
  CString HeadingText(int nCol);

  CString m_strName;
};

// A one-column list of message lines, newest on top.
class AUTOPANEL_API CSpotMessageGrid : public CMessageLineGrid {
  DECLARE_DYNAMIC(CSpotMessageGrid)
 public:
  // A line on top, CR and LF removed.
  void AddTopLine(CString strText);
  CString LineAt(LONG nRow);
};
class AUTOPANEL_API COrderMessageGrid : public CSpotMessageGrid {};
class AUTOPANEL_API CScriptMessageGrid : public CSpotMessageGrid {};

// The pop-up that shows a strategy's description lines; it goes when it loses the focus.
class AUTOPANEL_API CScriptionView : public CStatic {
 public:
  CScriptionView();
  ~CScriptionView() override;
  // A top-most pop-up at (left, top); *ppSlot is cleared when the window is gone. 1 made.
  int Create(int nLeft, int nTop, CScriptionView** ppSlot);
  void SetFont(CFont* pFont);
  // Sizes the window to the lines (widest + 5, lines x tallest + 5) and shows the text.
  void SetText(const CString& strText);

 protected:
  void PostNcDestroy() override;
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
  DECLARE_MESSAGE_MAP()
  CBrush m_brush;
  CFont* m_pFont = nullptr;
  int m_nLeft = 0, m_nTop = 0;
  CScriptionView** m_ppSlot = nullptr;
};

// ---- Order list --------------------------------------------------------------------------------
struct ORDER_LIST_ROW {
  CString strTime;
  CString strStrategyName;
  CString strAccount;
  int nApplyMode = 0;
  int nOrderClass = -1;
  int nQuantity = 0;
  double dPrice = 0.0;
  CODE_TABLE* pCode = nullptr;
  BYTE bPending = 1;
  int nStatus = 0;  // 0 no answer, 1 answered, 2 filled, -1 above the symbol's limit
  int nNumber = -99999;
  char cAnswerMark = 0;
  double dFillPrice = 0.0;
  int nFillCount = 0;
  int nUnfilled = 0;
  char szPriceType[2] = {};
  CString strStatusText;
  char szOrderNumber[22] = {};     // answer +108, 21 characters
  char szOriginalNumber[14] = {};  // answer +29, 13 characters
  char szAnswerCopy[161] = {};     // the other answer fields the order dialog starts from
  char szOrderRef[14] = {};        // answer +16
  char szBrokerID[11] = {};        // answer +52
  char cDirection = 0, cOffset = 0;  // answer +157, +158
  int nFrontID = 0, nSessionID = 0;  // answer +162, +166
};

class AUTOPANEL_API COrderListGrid : public CSpotBaseGrid {
  DECLARE_DYNAMIC(COrderListGrid)
 public:
  void OnSetup() override;
  int SetMakeExcelRange(int& startCol, int& endCol, LONG& startRow, LONG& endRow) override;
  void FillRow(LONG nRow, ORDER_LIST_ROW* pRow);
  ORDER_LIST_ROW* RowAt(LONG nRow);
  // Refills the row of that object, or inserts it on top when absent and it has a symbol.
  void ShowRow(ORDER_LIST_ROW* pRow);
  // Column 0 of an open row: the order dialog to modify or cancel it.
  void OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) override;
  // The order dialog's start record of a row and its replacement kind.
  static ORDERDLG_INFO DialogInfo(const ORDER_LIST_ROW& row);

  CScreenBase* m_pScreen = nullptr;
  CUGButtonType m_button;
  int m_nButtonIndex = -1;

 private:
  void FitColumns();
};

class AUTOPANEL_API COrderListWnd : public CSplitterPageWnd {
  DECLARE_DYNCREATE(COrderListWnd)
 public:
  ~COrderListWnd() override;
  void SetScreen(CScreenBase* pScreen);
  int AddOrder(const SPOT_ORDER_NOTE* pNote);
  // A trade notice of the screen: 1 when a row took it as a full answer or fill.
  LRESULT NotifyTrade(const TRADE_NOTIFY_HEADER* pHead, const char* pData);
  void SavePageSetting(const IXMLDOMDocument2Ptr& document, const IXMLDOMElementPtr& main) override;
  void LoadPageSetting(const IXMLDOMElementPtr& main) override;

  CXTFlatManyColorTab* m_pTabs = nullptr;
  COrderListGrid m_allGrid, m_filledGrid, m_unfilledGrid;
  CScreenBase* m_pScreen = nullptr;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnNotifyTradeMsg(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
  ORDER_LIST_ROW* FindAnswerRow(const TRADE_NOTIFY_HEADER* pHead, const char* pData, bool bNumberOnly);
  ORDER_LIST_ROW* FindFillRow(const char* pData);
};

// ---- Play window -------------------------------------------------------------------------------
class AUTOPANEL_API CStrategyPlayGrid : public CSpotBaseGrid {
  DECLARE_DYNAMIC(CStrategyPlayGrid)
 public:
  ~CStrategyPlayGrid() override;
  void OnSetup() override;
  void OnColSizing(int col, int* width) override;
  void OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) override;
  int OnCellTypeNotify(LONG typeId, int col, LONG row, LONG msg, LONG_PTR param) override;
  // Columns 4 and 5: the menu of the row's chart or grid windows under the cell.
  void ShowPopupMenu(int nCol, LONG nRow);
  void FillRow(LONG nRow, CWrapSpotWnd* pHost);
  CWrapSpotWnd* HostAt(LONG nRow);
  // The column-0 text and colour of an apply mode.
  static CString ModeText(int nMode);
  static COLORREF ModeColor(int nMode);
  static CString RunCaption(int nPaused);

  // The description pop-up of a cell's lines (columns 6 to 8); none for an empty text.
  void ShowDescription(int nCol, LONG nRow, const CString& strText);

  CScreenBase* m_pScreen = nullptr;
  CUGButtonType m_button;
  int m_nButtonIndex = -1;
  CScriptionView* m_pDescription = nullptr;
  CChartShowHideList* m_pChartMenu = nullptr;  // owned, made on first use
  CChartShowHideList* m_pGridMenu = nullptr;
};

class AUTOPANEL_API CStrategyStatusGrid : public CSpotBaseGrid {
  DECLARE_DYNAMIC(CStrategyStatusGrid)
 public:
  void OnSetup() override;
};

class AUTOPANEL_API CStrategyPlayWnd : public CSplitterPageWnd {
  DECLARE_DYNCREATE(CStrategyPlayWnd)
 public:
  ~CStrategyPlayWnd() override;

  // Applies a strategy file of the Spot folder: waits for its option data, runs its setting
  // dialog and, on OK, adds its row and runs it. Null when the file is not a strategy there,
  // does not load or the dialog was cancelled.
  CWrapSpotWnd* ApplyStrategy(const char* pszPath);
  // The setting dialog of row r (its column-0 button); the row is refilled after OK.
  void ChangeSettings(LONG nRow);
  // The setting dialog open now, or null.
  CSetupSpotdlg* SettingDialog() const { return m_pSettingDialog; }
  void RunAll();
  void SetScreen(CTivSpotScreen* pScreen);
  void SetOrderListPane(COrderListWnd* pPane) { m_pOrderList = pPane; }
  // A host's latest message, shown in its strategy's row.
  virtual void ShowHostMessage(CWrapSpotWnd* pHost, LPCSTR lpszText);
  // A line on top of the script message list.
  virtual void AddScriptMessage(LPCSTR lpszText);
  virtual void OnHostPaused(CWrapSpotWnd* pHost);
  // The host's row tells its run state: the run button's caption by it, and its word with
  // the stop's or error's line and text, or the latest message, in column 9.
  void ShowRunState(CWrapSpotWnd* pHost);
  // An order a host handled, for the order list.
  virtual void ForwardOrder(const SPOT_ORDER_NOTE& note);
  void ShowChartButton(CWrapSpotWnd* pHost) { ShowViewButton(pHost, 4); }
  void ShowGridButton(CWrapSpotWnd* pHost) { ShowViewButton(pHost, 5); }
  // Row r: toggles run and pause (column 1), removes the strategy (column 2).
  void ToggleRun(LONG nRow);
  void RemoveStrategy(LONG nRow);
  void SavePageSetting(const IXMLDOMDocument2Ptr& document, const IXMLDOMElementPtr& main) override;
  void LoadPageSetting(const IXMLDOMElementPtr& main) override;

  CArray<CWrapSpotWnd*, CWrapSpotWnd*> hosts;  // owned; index i is row i of the play grid
  CXTFlatManyColorTab* m_pTabs = nullptr;
  CStrategyPlayGrid m_playGrid;
  CStrategyStatusGrid m_statusGrid;
  COrderMessageGrid m_orderMessages;
  CScriptMessageGrid m_scriptMessages;
  CTivSpotScreen* m_pScreen = nullptr;
  COrderListWnd* m_pOrderList = nullptr;

  // What the hosts told the window last, kept beside the grids.
  struct HostMessage {
    CWrapSpotWnd* pHost;
    CString strText;
  };
  std::vector<HostMessage> hostMessages;
  CStringArray scriptMessages;  // newest first
  std::vector<CWrapSpotWnd*> pausedHosts;
  std::vector<SPOT_ORDER_NOTE> orders;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  afx_msg BOOL OnCopyData(CWnd* pWnd, COPYDATASTRUCT* pData);
  afx_msg LRESULT OnMainframeRequest(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnAccountUpdate(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
  CWrapSpotWnd* CreateHost(const CString& strPath);
  void AppendHost(CWrapSpotWnd* pHost);
  // The modal wait for the host's option data.
  void WaitForOptionData(CWrapSpotWnd* pHost);
  // The setting dialog of a host: 1 after OK (the apply mode set) and for a cancelled
  // existing row; 0 when refused while another is open, and for a cancelled new strategy,
  // whose host is then destroyed.
  int RunSettingDialog(CWrapSpotWnd* pHost, bool bNew);
  bool m_bSettingBusy = false;
  CSetupSpotdlg* m_pSettingDialog = nullptr;
  void ShowViewButton(CWrapSpotWnd* pHost, int nCol);
  void SubscribeOrderMessages(int bOn);
  CTradeManger* m_pTradeManager = nullptr;
};

// ---- Strategy list ------------------------------------------------------------------------------
// The left pane: the engine's strategy list as a tree of groups (image 1) and strategies
// (image 3), kept in step with the editor's change notices; a double-click applies a
// strategy in the play window; the button above starts the strategy editor. The list file
// is only read.
class AUTOPANEL_API CStrategyListWnd : public CSplitterPageWnd {
  DECLARE_DYNCREATE(CStrategyListWnd)
 public:
  CStrategyListWnd();
  ~CStrategyListWnd() override;
  void SetPlayWindow(CStrategyPlayWnd* pPlay) { m_pPlayWnd = pPlay; }
  void SetScreen(CTivSpotScreen* pScreen) { m_pScreen = pScreen; }

  // A change notice: TRUE when its kind is one of the list's (known names or not).
  BOOL TakeNotice(const autopanel::LIST_NOTICE& notice);
  // The double-click on an item: a strategy is applied, a group does nothing.
  void ApplyItem(HTREEITEM hItem);
  // Starts the strategy editor program.
  virtual void StartEditor();

  // Look-ups as the notices use them: a group by name (top level first, then inside each
  // group), a strategy by name (inside the groups first, then the top level).
  static _QV_STRATEGY_LIST* FindGroup(_QV_STRATEGY_LIST* pNode, const CString& strName);
  static _QV_STRATEGY_LIST* FindStrategy(_QV_STRATEGY_LIST* pNode, const CString& strName);
  _QV_STRATEGY_LIST* Root() { return m_pRoot; }
  _QV_STRATEGY_LIST* NodeOf(HTREEITEM hItem);

  CXTTreeCtrl m_tree;
  CButton m_editorButton;
  CImageList m_images;
  CStrategyPlayWnd* m_pPlayWnd = nullptr;
  CTivSpotScreen* m_pScreen = nullptr;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnCopyData(CWnd* pWnd, COPYDATASTRUCT* pData);
  afx_msg void OnEditorButton();
  afx_msg void OnTreeDblClick(NMHDR* pNotify, LRESULT* pResult);
  afx_msg void OnItemExpanded(NMHDR* pNotify, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()
  // Inserts the node's groups (with their subtrees) and strategies under its item.
  void BuildTree(_QV_STRATEGY_LIST* pNode);
  // Inserts one child at its sorted place among its parent's children, with its item.
  HTREEITEM InsertSorted(_QV_STRATEGY_LIST* pParent, _QV_STRATEGY_LIST* pChild);
  // Takes a child out of its parent's list and the tree (the node stays).
  void Detach(_QV_STRATEGY_LIST* pChild);
  HTREEITEM ItemOf(_QV_STRATEGY_LIST* pNode) const;

  _QV_STRATEGY_LIST* m_pRoot = nullptr;
};

// ---- Setting dialogs -----------------------------------------------------------------------------
// The account bindings of a strategy: object name, dashed account number (a drop list of
// the terminal's accounts) and account name.
class AUTOPANEL_API CAccountGrid : public CBaseGridCtrl {
 public:
  void OnSetup() override;
  int OnCellTypeNotify(LONG typeId, int col, LONG row, LONG msg, LONG_PTR param) override;
  // One row per SPOT_ACCOUNT_ITEM of the array.
  void FillAccounts(CPtrArray* pAccounts);
  // The row's binding (the column-1 cell's parameter).
  void* GetAccountObject(LONG nRow);
  // Column 1 when the terminal knows that account, else empty.
  CString GetAccountNumber(LONG nRow);
};

// The input variables: name, type name, value and description; values and descriptions
// are edited in place.
class AUTOPANEL_API CInputVarGrid : public CBaseGridCtrl {
 public:
  void OnSetup() override;
  int OnCellTypeNotify(LONG typeId, int col, LONG row, LONG msg, LONG_PTR param) override;
  void OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) override;
  void OnDClicked(int col, LONG row, RECT* rect, POINT* point, int processed) override;
  int OnEditFinish(int col, LONG row, CWnd* edit, LPCSTR text, BOOL cancelled) override;
  // An edit ends where it began.
  int OnEditContinue(int, LONG, int*, LONG*) override { return 0; }
  // One row per SPOT_INPUTVAR_ITEM of the array.
  void FillInputVars(CPtrArray* pVars);
  int GetVarType(LONG nRow);
  static CString TypeName(int nType);
};

// The setting dialog of a strategy (template 6054): apply mode, account bindings and input
// variables, changed in place on OK.
class AUTOPANEL_API CSetupSpotdlg : public CDialog {
 public:
  CSetupSpotdlg(int nApplyMode, CWnd* pParent, CPtrArray* pInputVars, CPtrArray* pAccounts);
  int m_nApplyMode;
  CPtrArray* m_pInputVars;
  CPtrArray* m_pAccounts;
  CInputVarGrid m_inputGrid;
  CAccountGrid m_accountGrid;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
};

// The invisible wait for a strategy's option data (template 1108): asks the option quote
// cache for the first two months of each option goods and ends when they are all received
// or after 20 seconds.
class AUTOPANEL_API CCheckOptLoadDlg : public CDialog {
 public:
  CCheckOptLoadDlg(CWrapSpotWnd* pHost, CWnd* pParent);
  ~CCheckOptLoadDlg() override;
  enum : UINT_PTR { kPollTimer = 3000, kTimeoutTimer = 3001 };
  enum : UINT { kPollMs = 500, kTimeoutMs = 20000 };

  // The awaited pairs of the goods (SPOT_OPTIONGOODS*), each asked once.
  void CollectPairs(const CPtrArray& goods);
  // The first pair not received yet, or -1.
  int FirstPending();

  CWrapSpotWnd* m_pHost;
  CWnd* m_pPlay;  // the play window asking; the dialog's own parent is the top-level window
  CScreenBase* m_pScreen = nullptr;
  COptionSiseWnd* m_pOptionCache = nullptr;
  UINT_PTR m_nPollTimer = 0, m_nTimeoutTimer = 0;
  CPtrArray m_arSymbols;  // CODE_TABLE*
  CStringArray m_arMonths;

 protected:
  // The cache's reception state of a pair (1 received).
  virtual int ReceiveStatus(CODE_TABLE* pOption, const CString& strMonth);
  BOOL OnInitDialog() override;
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnWindowPosChanging(WINDOWPOS* pPos);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()
};

// ---- Frame and screen --------------------------------------------------------------------------
class AUTOPANEL_API CSpotBase : public CFrameWnd {
  DECLARE_DYNAMIC(CSpotBase)
 public:
  void SetScreen(CTivSpotScreen* pScreen);
  virtual CString SaveLayout();
  virtual void LoadLayout(CString strLayout);
  LRESULT NotifyTrade(const TRADE_NOTIFY_HEADER* pHead, const char* pData);
  void RunAll();

  CXTSplitterWnd m_outer, m_inner;
  CStrategyListWnd* m_pListPane = nullptr;
  CStrategyPlayWnd* m_pPlayPane = nullptr;
  COrderListWnd* m_pOrderPane = nullptr;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg BOOL OnCopyData(CWnd* pWnd, COPYDATASTRUCT* pData);
  void PostNcDestroy() override {}
  DECLARE_MESSAGE_MAP()
};

class AUTOPANEL_API CTivSpotScreen : public CScreenBase {
  DECLARE_DYNCREATE(CTivSpotScreen)
 public:
  CTivSpotScreen();
  ~CTivSpotScreen() override;

  struct Notice {
    std::string head;  // the 87-byte header as passed
    std::string data;
  };
  // A trade notice a host accepted (its header carries this screen's window as requester):
  // order answers of another screen are dropped, the rest go to the order list.
  virtual LRESULT NotifyTrade(const TRADE_NOTIFY_HEADER* pHead, const char* pData, int nLength);
  void Serialize(CArchive& ar) override;
  void OnInitialScreenBaseFinished(int bRestored) override;
  int IsCloseScreenBase(int& nFlag, int nFlag1, int nFlag2) override;
  CSpotBase* GetFrame() const { return m_pFrame; }

  std::vector<Notice> notices;
  int nPopupRequests = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnInitScreenNotice(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSkinChanged(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
  int IsTerminateWindowOK(int& nFlag, int nFlag1, int nFlag2);

  CSpotBase* m_pFrame = nullptr;
  struct {
    int nCode;
    void* pLinkInfo;
  } m_startNotice = {0, nullptr};
  BYTE m_linkInfo[autopanel::kLinkInfoSize] = {};
};
