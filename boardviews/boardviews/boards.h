#pragma once
// The watch-list boards. CInterestSplitterBaseWnd is their body: a toolbar row, an optional
// selector bar and a static splitter of up to 4 by 4 favourites panes, one of them active.
// In the viewer mode ("INTEREST_VIEWER") the panes show watch-list groups chosen in the
// group bar or list; in the total mode ("INTEREST_TOTAL") they show exchanges chosen in the
// exchange bar or the nation and exchange combo. CTotalFavoritesLeftWnd adds the
// auto-rotation control (CAutoRotateBtn) and the item settings; CInterestViewerWnd a
// button to the linked quote screen. The two screens hold one of them each.
#include "basekit/window_messages.h"
#include "boardviews/favourites.h"
#include "dock.h"

class CNationExchangeWnd;
class CSplitSetDropDownBtn;

#define WM_BOARD_ROTATE_SETTING 2529    // to the left window: wParam ROTATE_SETTING*
#define WM_BOARD_ROTATE_START 2530
#define WM_BOARD_STOP_AUTO_ROTATE 3541  // to a board screen: stop its rotation

#define IDC_BOARD_ROWCOL 10145
#define IDC_BOARD_BAR_TOGGLE 459
#define IDC_BOARD_CHART 10146
#define IDC_BOARD_EDIT_GROUPS 10147
#define IDC_BOARD_BACKGROUND 571
#define IDC_BOARD_BOLD 10151
#define IDC_BOARD_GROUP_LIST 585
#define IDC_BOARD_SELECTOR 10148
#define IDC_BOARD_EXCHANGE_COMBO 10152  // an id of its own, apart from the background button
#define IDC_BOARD_ROTATE 10149
#define IDC_BOARD_FAVOURITES 10150
#define IDC_BOARD_ITEM_SETTING 435
#define IDC_BOARD_QUOTE_SCREEN 10149
#define IDC_BOARD_VIEWER_WND 10241
#define IDC_ROTATE_SETTING 10145
#define IDC_ROTATE_START_STOP 10146

#define IDS_BOARD_BUTTONS 60500         // "图表|预期价格|商品编辑", "自选品", "行情表" by line
#define IDS_BOARD_TOTAL_TITLE 8295
#define IDS_BOARD_VIEWER_TITLE 8112
#define IDS_BOARD_NO_SYMBOL 62752

namespace boardviews {
constexpr int kBoardRows = 4;
constexpr int kBoardCols = 4;
constexpr int kFirstLookRows = 2;  // shown until the user picks a size
constexpr int kFirstLookCols = 2;
constexpr int kMaxPaneText = 126;  // bytes of a saved group name or exchange code
}  // namespace boardviews

// ---------------------------------------------------------------------------------------
class BOARDVIEWS_API CInterestSplitterBaseWnd : public CWnd {
  DECLARE_DYNAMIC(CInterestSplitterBaseWnd)
 public:
  explicit CInterestSplitterBaseWnd(const char* section);
  ~CInterestSplitterBaseWnd() override;

  // Places the toolbar controls (each derived class has its own row).
  virtual void LayoutToolbar(int cx, int cy);
  // Colours of the panes, bars and buttons by the background type.
  virtual void ApplyBackground();
  void Serialize(CArchive& ar) override;

  // Shows rows by cols panes (each kept within 1..4), clears the panes that leave the
  // area and fills the empty visible ones with what no visible pane shows.
  void ShowRowCol(int rows, int cols);
  void LayoutPanes(BOOL equalise);
  void ToggleSelectorBar();
  void ToggleBold();
  // Makes the pane at (row, col) the active one, as a click would.
  void ActivatePane(int row, int col);

  bool IsViewerMode() const { return m_strSection == "INTEREST_VIEWER"; }
  CString GetSection() const { return m_strSection; }
  CFavoriteBaseWnd* GetPane(int row, int col) const;
  CFavoriteBaseWnd* GetActivePane() const;
  CString PaneText(int row, int col) const;
  int GetShownRows() const;
  int GetShownCols() const;
  BOOL IsPaneShown(int row, int col) const;
  int IsBarVisible() const { return m_bBarVisible; }
  int IsBold() const { return m_bBold; }
  int GetBackType() const { return m_nBackType; }
  int GetActiveRow() const { return m_nActiveRow; }
  int GetActiveCol() const { return m_nActiveCol; }
  CSelectorBar* GetSelectorBar() const { return m_pBar; }
  CInterestListWnd* GetGroupList() const { return m_pGroupList; }
  CNationExchangeWnd* GetExchangeCombo() const { return m_pExchangeCombo; }
  CSplitSetDropDownBtn* GetRowColButton() const { return m_pRowColBtn; }
  CExtSplitter* GetSplitter() const { return m_pSplitter; }
  CSplitterFrameWnd* GetSplitterFrame() const { return m_pFrame; }
  CWnd* GetToolbarControl(UINT id);

 protected:
  // Texts of string 60500: line, then field of a '|' line.
  static CString ButtonText(int line, int field);
  CScreenBase* OwnerScreen();
  void SetStatusText(const CString& text);
  void TellSinglePane();
  void LoadPane(CFavoriteBaseWnd* pane, const CString& text);
  void FillEmptyPanes();
  void MarkSelection(CFavoriteBaseWnd* pane, BOOL notifyList);
  void OpenChartLink();

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnSetRowCol(WPARAM wParam, LPARAM lParam);
  afx_msg void OnBarToggle();
  afx_msg void OnChart();
  afx_msg void OnEditGroups();
  afx_msg void OnSaveRowCol();
  afx_msg void OnBold();
  afx_msg void OnBackground();
  afx_msg LRESULT OnSkinChanged(WPARAM, LPARAM);
  afx_msg LRESULT OnSelectFavorite(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnActivePane(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGroupsChanged(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnExchangeChanged(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 protected:
  // The watch-list manager, one call (a test answers it).
  virtual void RunGroupManager();
  // The look the boards keep after their layout: the bold switch (stored inverted) and the
  // background type (0 to 2, else 2).
  void StoreLook(CArchive& ar) const;
  void LoadLook(CArchive& ar);
  // One control of the toolbar row and its width.
  struct ToolbarSlot {
    UINT nID;
    int nWidth;
  };
  // The toolbar row, 24 high at y 2, its controls 1 pixel apart: the leading ones from x 2,
  // the trailing ones after them, or against the right edge where the width leaves room.
  void PlaceToolbarRow(int cx, const ToolbarSlot* pLead, int nLead, const ToolbarSlot* pTrail, int nTrail);
  template <size_t L, size_t T>
  void PlaceToolbarRow(int cx, const ToolbarSlot (&lead)[L], const ToolbarSlot (&trail)[T]) {
    PlaceToolbarRow(cx, lead, static_cast<int>(L), trail, static_cast<int>(T));
  }

  CSplitterFrameWnd* m_pFrame = nullptr;  // deletes itself with its window
  CExtSplitter* m_pSplitter = nullptr;
  CFavoriteBaseWnd* m_pPanes[boardviews::kBoardRows][boardviews::kBoardCols] = {};
  CSplitSetDropDownBtn* m_pRowColBtn = nullptr;
  CXTRollOverButton m_btnBarToggle, m_btnBackground, m_btnBold;
  CPublicCustomButton m_btnChart, m_btnEditGroups;
  CSelectorBar* m_pBar = nullptr;
  CInterestListWnd* m_pGroupList = nullptr;
  CNationExchangeWnd* m_pExchangeCombo = nullptr;
  int m_bBarVisible = 1;
  int m_nReserved = 0;
  int m_nPaneMode = 0;
  int m_nActiveRow = -1, m_nActiveCol = -1;
  int m_nMaxRows = boardviews::kBoardRows, m_nMaxCols = boardviews::kBoardCols;
  int m_nFrameResize = 0;
  int m_nPaneWidth = 100, m_nPaneHeight = 100;
  int m_bBold = 0;
  int m_nBackType = 2;
  CString m_strSection;
};

// ---------------------------------------------------------------------------------------
// The settings and start/stop buttons of a board's auto-rotation. The rotating board's
// screen is kept in the dock's rotation slot, so that one board rotates at a time.
class BOARDVIEWS_API CAutoRotateBtn : public CWnd {
 public:
  CAutoRotateBtn();
  ~CAutoRotateBtn() override;

  void StartStop();
  // Stops this control's rotation (and frees the slot when it holds this screen).
  void Stop();
  BOOL IsRotating() const { return m_bRotating; }
  void SetColor(COLORREF colour);
  COLORREF GetColor() const { return m_clrBack; }
  CXTRollOverButton& StartStopButton() { return m_btnStartStop; }

 protected:
  CScreenBase* OwnerScreen();
  void ShowStateImage();
  // The rotation dialog, one call (a test answers it); TRUE on OK.
  virtual BOOL RunRotateDialog();

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSettings();
  afx_msg void OnStartStop();
  afx_msg LRESULT OnSkinChanged(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 protected:
  CXTRollOverButton m_btnSettings, m_btnStartStop;
  BOOL m_bRotating = FALSE;
  COLORREF m_clrBack;
  ROTATE_SETTING m_setting;
};

// ---------------------------------------------------------------------------------------
class BOARDVIEWS_API CTotalFavoritesLeftWnd : public CInterestSplitterBaseWnd {
  DECLARE_DYNAMIC(CTotalFavoritesLeftWnd)
 public:
  CTotalFavoritesLeftWnd();
  ~CTotalFavoritesLeftWnd() override;
  void LayoutToolbar(int cx, int cy) override;
  void ApplyBackground() override;
  void Serialize(CArchive& ar) override;

  CAutoRotateBtn& RotateControl() { return m_rotate; }
  void GetFitValues(int& a, int& b) const {
    a = m_nFit1;
    b = m_nFit2;
  }
  // The item dialog; walks the panes and rebuilds their columns on OK.
  void OnItemSetting();

 protected:
  // The item dialog, one call (a test answers it); TRUE on OK.
  virtual BOOL RunItemDialog(CResultBaseGrid* grid);
  void StopRotation();

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnFavourites();
  afx_msg LRESULT OnRotateSetting(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnRotateStart(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnRotateStop(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnRotateStep(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnStopAutoRotate(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTotalActivePane(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 protected:
  CAutoRotateBtn m_rotate;
  CPublicCustomButton m_btnFavourites;
  CXTRollOverButton m_btnItemSetting;
  int m_nFit1 = 1, m_nFit2 = 1;
};

// ---------------------------------------------------------------------------------------
class BOARDVIEWS_API CInterestViewerWnd : public CInterestSplitterBaseWnd {
  DECLARE_DYNAMIC(CInterestViewerWnd)
 public:
  CInterestViewerWnd();
  ~CInterestViewerWnd() override;
  void LayoutToolbar(int cx, int cy) override;
  void Serialize(CArchive& ar) override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnQuoteScreen();
  DECLARE_MESSAGE_MAP()

 protected:
  CPublicCustomButton m_btnQuote;
};

// ---------------------------------------------------------------------------------------
class BOARDVIEWS_API CTotalFavoritesScreen : public CScreenBase {
  DECLARE_DYNCREATE(CTotalFavoritesScreen)
 public:
  CTotalFavoritesScreen();
  ~CTotalFavoritesScreen() override;
  void Serialize(CArchive& ar) override;
  void OnInitialScreenBase(int bRestored) override;
  int GetScreenLinkInfo(void* pLinkInfo, HWND hWnd) override;
  LRESULT OnInterLocking(WPARAM wParam, LPARAM lParam) override;
  CTotalFavoritesLeftWnd* GetLeftWnd() const { return m_pLeft; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg LRESULT OnStopAutoRotate(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnChangeInterestGroup(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnScreenResizeFrame(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnInitScreen(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 protected:
  CTotalFavoritesLeftWnd* m_pLeft = nullptr;
  BOOL m_bFirstSize = TRUE;
};

class BOARDVIEWS_API CInterestViewerScreen : public CScreenBase {
  DECLARE_DYNCREATE(CInterestViewerScreen)
 public:
  CInterestViewerScreen();
  ~CInterestViewerScreen() override;
  void Serialize(CArchive& ar) override;
  void OnInitialScreenBase(int bRestored) override;
  int GetScreenLinkInfo(void* pLinkInfo, HWND hWnd) override;
  LRESULT OnInterLocking(WPARAM wParam, LPARAM lParam) override;
  CInterestViewerWnd* GetViewerWnd() const { return m_pViewer; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg LRESULT OnChangeInterestGroup(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnScreenResizeFrame(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 protected:
  CInterestViewerWnd* m_pViewer = nullptr;
  BOOL m_bFirstSize = TRUE;
};
