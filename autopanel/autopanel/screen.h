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
#include "tablekit/quotegrid.h"
#include "toolkitex/xtsplitter.h"

class CChartShowHideList;
class CXTFlatManyColorTab;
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
class AUTOPANEL_API CSpotMessageGrid : public CBasicGridCtrl {
  DECLARE_DYNAMIC(CSpotMessageGrid)
 public:
  void OnSetup() override;
  int SetMakeExcelRange(int& startCol, int& endCol, LONG& startRow, LONG& endRow) override;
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

  // Applies a strategy file of the Spot folder in test mode with the file's account
  // bindings and runs it; null when the file is not a strategy there or does not load.
  CWrapSpotWnd* ApplyStrategy(const char* pszPath);
  void RunAll();
  void SetScreen(CTivSpotScreen* pScreen);
  void SetOrderListPane(COrderListWnd* pPane) { m_pOrderList = pPane; }
  // A host's latest message, shown in its strategy's row.
  virtual void ShowHostMessage(CWrapSpotWnd* pHost, LPCSTR lpszText);
  // A line on top of the script message list.
  virtual void AddScriptMessage(LPCSTR lpszText);
  virtual void OnHostPaused(CWrapSpotWnd* pHost);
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
  void ShowViewButton(CWrapSpotWnd* pHost, int nCol);
  void SubscribeOrderMessages(int bOn);
  CTradeManger* m_pTradeManager = nullptr;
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
  CSplitterPageWnd* m_pListPane = nullptr;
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
