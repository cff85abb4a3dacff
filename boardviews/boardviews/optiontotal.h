#pragma once
// The option total board. COptTotalScreen follows one option: on the left COptTotalLeftWnd
// holds the option board above the tab window, split by a bar; on the right a user screen
// serves as the order panel. COptTotalSubBottomTabWnd shows one window per tab (two user
// screens, the chart tab COptTotalSubChartWnd, the account's unfilled orders, fills and
// positions) and passes symbols and accounts between its windows and the screen.
#include "basekit/window_messages.h"
#include "dock.h"
#include "formwindow/scripttmpwnd.h"
#include "optdesk/optrefexwnd.h"
#include "quoteviews/screenentry.h"
#include "widgetplus/layout.h"

class CResizingMan;
class CJusikBoardviewsChartWnd;
class CKejaInfoBaseWnd;

#define WM_BOARD_OPEN_SELECT_TAB 8101  // to the tab window: wParam value, lParam no-request flag

#define IDS_OPTTOTAL_TAB_TITLES 60512
#define IDC_OPTTOTAL_TAB 10794

// Tab values, in title order. The time tab shows the user screen "840100", the daily tab
// "840110".
enum {
  OPTTOTAL_TAB_TIME = 1,
  OPTTOTAL_TAB_DAILY = 2,
  OPTTOTAL_TAB_CHART = 4,
  OPTTOTAL_TAB_UNFILLED = 8,
  OPTTOTAL_TAB_FILLS = 16,
  OPTTOTAL_TAB_POSITIONS = 32,
};

// ---------------------------------------------------------------------------------------
class BOARDVIEWS_API COptTotalSubChartWnd : public CWnd, public CIFRequestInfo {
 public:
  COptTotalSubChartWnd();
  ~COptTotalSubChartWnd() override;

  void CreateChartControls();
  // Shows or hides the chart window and this window.
  void ShowChart(int nCmdShow);
  void SetActive(int bActive);
  CJusikBoardviewsChartWnd* GetChartPointer() const { return m_pChart; }
  void SetCodeSelectType(long nType) { m_nCodeSelectType = nType; }
  void SetDefaultCategory(char cCategory, bool bOn) {
    m_cCategory = cCategory;
    m_bCategory = bOn;
  }
  void IsFuopt(int bFuopt) { m_bFuopt = bFuopt; }
  void SetDefaultSize(int cx, int cy) { m_rcDefault.SetRect(0, 0, cx, cy); }

  int InquiryData(CODE_TABLE* pCode) override;
  int SetIFCodeSelect(CODE_TABLE* pCode) override;
  CODE_TABLE* GetIFCodeSelect() override;
  void Serialize(CArchive& ar) override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg LRESULT OnChangeMsgJong(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnIsOwnResizingWnd(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnBroadCastChangeColor(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnChartDataNotify(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  CJusikBoardviewsChartWnd* m_pChart = nullptr;  // owned
  CODE_TABLE* m_pCode = nullptr;
  long m_nCodeSelectType = 0;
  int m_bFuopt = 0;
  char m_cCategory = '1';
  bool m_bCategory = false;
  CResizingMan* m_pResize = nullptr;  // owned
  CRect m_rcDefault;
};

// ---------------------------------------------------------------------------------------
class BOARDVIEWS_API COptTotalSubBottomTabWnd : public CWnd, public CIFRequestInfo {
 public:
  COptTotalSubBottomTabWnd();
  ~COptTotalSubBottomTabWnd() override;

  virtual void InitTab(UINT nMask, int nCount, CString strTitles);
  virtual void ChangeTab(int bNoRequest);

  void SetSelectTab(int nValue, int bNoRequest);
  int GetSelectTab() const { return m_nSelectTab; }
  CRect DrawGridPos(int nValue);
  void DestroyTabWnd();
  void SetDefaultSize(int cx, int cy) { m_rcDefault.SetRect(0, 0, cx, cy); }
  int InquiryData(CODE_TABLE* pCode) override;
  int InquiryDataFromParent(CODE_TABLE* pCode, int nFrom);
  int SetIFCodeSelect(CODE_TABLE* pCode) override;
  CODE_TABLE* GetIFCodeSelect() override;
  void ChangeJongmokByBottom(void* pCode);
  int GetScreenLinkInfo(void* pLinkInfo, HWND hWnd);
  void Serialize(CArchive& ar) override;

  // The position of a value among the visible tabs; -1 when it is not shown.
  int TabPosition(int nValue) const;
  CXTFlatManyColorTab& GetTabCtrl() { return m_tab; }
  CWnd* GetTabWnd() const { return m_pTabWnd; }
  COptTotalSubChartWnd* GetChartTab() const { return m_pChartTab; }

 protected:
  // The trade library's list window of tab value 8, 16 or 32, one call (a test answers it).
  virtual CKejaInfoBaseWnd* NewTradeWnd(int nValue);

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg LRESULT OnTabChange(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnCodeChange(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGridClickByChild(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnBroadCastChangeColor(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnOpenSelectTab(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnInitScreenMsg(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnIsOwnResizingWnd(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnInterLocking(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  bool IsTradeTab() const;
  BOOL IsProportional() const;

  CXTFlatManyColorTab m_tab;
  CODE_TABLE* m_pCode = nullptr;
  int m_nSelectTab = OPTTOTAL_TAB_TIME;
  UINT m_nTabMask = 0;
  int m_nTabCount = 0;
  CWnd* m_pTabWnd = nullptr;                  // owned: a CScriptTmpWnd or a CKejaInfoBaseWnd
  COptTotalSubChartWnd* m_pChartTab = nullptr;  // owned
  CScreenBase* m_pScreen = nullptr;
  CResizingMan* m_pResize = nullptr;          // owned
  CRect m_rcDefault;
};

// ---------------------------------------------------------------------------------------
class BOARDVIEWS_API COptTotalLeftWnd : public CWnd {
 public:
  COptTotalLeftWnd();
  ~COptTotalLeftWnd() override;
  void Serialize(CArchive& ar) override;
  // The board's first load, once its window exists.
  void InitBoard();

  COptRefExWnd& GetBoard() { return m_board; }
  COptTotalSubBottomTabWnd& GetTabWnd() { return m_tabWnd; }
  CSplitterStaticWnd& GetSplitter() { return m_splitter; }
  int GetStoredSplitterPos() const { return m_nSplitterPos; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg LRESULT OnSkinChanged(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnCodeChange(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnInitScreenMsg(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnInterLocking(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  COptRefExWnd m_board;
  COptTotalSubBottomTabWnd m_tabWnd;
  CSplitterStaticWnd m_splitter;
  int m_nSplitterPos = 263;
};

// ---------------------------------------------------------------------------------------
class BOARDVIEWS_API COptTotalScreen : public CScreenBase {
  DECLARE_DYNCREATE(COptTotalScreen)
 public:
  COptTotalScreen();
  ~COptTotalScreen() override;

  void Serialize(CArchive& ar) override;
  void OnInitialScreenBase(int bRestored) override;
  int GetScreenLinkInfo(void* pLinkInfo, HWND hWnd) override;
  void CalcDefaultScreenSize(CRect& rect) override;
  LRESULT OnInterLocking(WPARAM wParam, LPARAM lParam) override;

  // Offers a symbol (null: the default option); 1 when it became the screen's.
  int ChangeCodeTable(CODE_TABLE* pCode);
  static int IsCorrectItem(CODE_TABLE* pCode);
  CODE_TABLE* GetCurrentCodeTable() const { return m_pCode; }
  int LoadInitCodeTable(CODE_TABLE* pCode);

  COptTotalLeftWnd& GetLeftWnd() { return m_left; }
  CScriptTmpWnd& GetPanel() { return m_panel; }

 protected:
  void SetCodeTable(CODE_TABLE* pCode) { m_pCode = pCode; }

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg LRESULT OnInitScreenMsg(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnBroadCastingMsg(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnCodeChange(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  COptTotalLeftWnd m_left;
  CScriptTmpWnd m_panel;  // destroyed before the left window
  CODE_TABLE* m_pCode = nullptr;
  int m_bInitBusy = 0;
};
