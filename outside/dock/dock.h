#pragma once
// The docking and screen library: the screen base class, the tabs that hold screens, the
// split layout of a station, floating frames, the six stations' lists, screen linking and
// the work-space records of a station.
//
// A station (CDockStation) is one virtual screen. In tab mode its window fills the MDI
// client and lays its docked tabs out in splits (CDockCraft nodes); floating tabs live in
// small frames of their own. In MDI mode every screen sits in a frame window of the
// terminal; the frame's view holds one CDockTab of the station and the station keeps the
// frames' mix-ins (AddMDIChild) so that it can list, show and save them.
#include "basekit/window_messages.h"
#include "platform/afxwin.h"
#include "platform/afxcmn.h"
#include "platform/afxole.h"

#ifndef DOCK_API
#define DOCK_API PLATFORM_EXPORT
#endif

// The frames' mix-in of the terminal. The library only keeps pointers to it and calls its
// operations by their slots (GetWndPtr, Serialize, GetTab, SetScreenBase, GetScreenBase,
// GetMainView, SetTab).
class CIFTivFrame;
// A 4-byte value handed through the work-space serialisers (the record version, 1).
typedef DWORD SERIALIZE_ARG;

class CScreenBase;
class CTivTab;
class CDockTab;
class CDockCraft;
class CDockStation;
class CDockFloatFrame;

// Work-space groups: station i has the identifier 9733 + i.
#define DOCK_STATION_FIRST_ID 9733
#define DOCK_STATION_COUNT 6

// Sides of a docking operation.
enum DOCK_DIRECT {
  DOCK_DIRECT_TOP = 0,
  DOCK_DIRECT_LEFT = 1,
  DOCK_DIRECT_RIGHT = 2,
  DOCK_DIRECT_BOTTOM = 3,
  DOCK_DIRECT_CENTER = 4,  // as a tab of the target
};

// Kinds of a drop test.
enum {
  DOCK_TEST_NONE = 0,
  DOCK_TEST_INSERT_TAB = 5,   // among the tabs of pTarget (a CDockTab), before nIndex
  DOCK_TEST_SPLIT_TAB = 6,    // beside or into pTarget (a CDockTab)
  DOCK_TEST_INTO_CRAFT = 7,   // into pTarget (an empty CDockCraft)
  DOCK_TEST_CRAFT_EDGE = 8,   // at an edge of pTarget (a CDockCraft)
  DOCK_TEST_APPEND_TAB = 9,   // after the last tab of pTarget (nIndex -1)
  DOCK_TEST_FLOAT = 10,       // outside the station: a floating frame
};

// Where a dragged screen would go.
struct DOCK_TEST {
  int nKind;
  CObject* pTarget;  // CDockTab or CDockCraft
  RECT rect;         // screen coordinates
  int nIndex;
};

// The system's drag record (clipboard format "TIVLIB_DRAGDROP_CLIPFORMAT", 16 bytes).
#define TIV_DRAGDROP_CLIPFORMAT "TIVLIB_DRAGDROP_CLIPFORMAT"

// ---------------------------------------------------------------------------------------
// CScreenBase: the base of every screen. A screen is created by its runtime class, given
// its number (the menu number that opened it) and placed in a tab by the station.

class DOCK_API CScreenBase : public CWnd {
  DECLARE_DYNCREATE(CScreenBase)
 public:
  explicit CScreenBase(int nScreenID = 0);
  ~CScreenBase() override;

  // The number of an identifier text such as "ID_SCREEN_SYSTEMCHART": section "Screen ID"
  // of ".\SysFiles\default\ScreenDef.ini" when it names it, else the library's own table;
  // 0 for an unknown text.
  static int PASCAL GetScreenID(LPCSTR lpszIdentifier);
  // The first screen among the window and its parents, or null.
  static CScreenBase* PASCAL GetParentScreenBaseWnd(CWnd* pWnd);
  // The group (0-5) of the station that is shown.
  static int PASCAL GetCurrentActiveVirtualScreenNumber();
  // The rotation slot the screens share: the screen whose board rotates, or null. A
  // screen leaves the slot when it is destroyed.
  static CScreenBase* PASCAL GetRotateScreen();
  static void PASCAL SetRotateScreen(CScreenBase* pScreen);

  // The window, created by the station inside a tab.
  virtual BOOL CreateScreen(CWnd* pParent, const RECT& rect);

  UINT GetScreenTR() const { return m_nScreenTR; }
  int GetScreenNo() const { return m_nScreenNo; }
  int GetOwnerVirtualScreenNumber() const;
  CString GetExtArgument() const { return m_strExtArgument; }
  BOOL IsFloating() const;
  CDockStation* GetDockStation() const { return m_pDockStation; }
  CDockTab* GetDockTab() const { return m_pDockTab; }
  // The frame of the screen: floating frame, the terminal's frame around the view, or none.
  CWnd* GetScreenFrame() const;

  // Closes the screen when it agrees (IsCloseScreenBase with asking); 1 when closed.
  int DestroyDockTabScreen();
  void SetTitle(LPCSTR lpszTitle);
  CString GetTitle() const { return m_strTitle; }
  void SetStatusBarText(const CString& strText);
  CString GetStatusBarText() const { return m_strStatusText; }
  void SetModifyState(int bModified) { m_bModified = bModified != 0; }
  int GetModifyState() const { return m_bModified; }
  void SetBtnIndex(int nIndex);
  int GetBtnIndex() const { return m_nBtnIndex; }
  // Resizes the frame that holds the screen so that the screen window gets cx by cy.
  void ResizeFrame(int cx, int cy);
  // Passes link data to the linked screens of the station (tab mode).
  void StartChainLinkInterlocking(void* pData);

  // Overridables, in slot order.
  virtual void OnInitialScreenBase(int bRestored);
  virtual void OnInitialScreenBaseFinished(int bRestored);
  virtual void OnScreenActivate(int bActive);
  virtual BOOL OnDrop(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point);
  virtual DROPEFFECT OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
  virtual DROPEFFECT OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
  // 1 when the screen may close; bAsk 0 answers 0 instead of asking the user.
  virtual int IsCloseScreenBase(int& nFlag, int nReserved, int bAsk);
  virtual void FloatingScreen(int bFloating);
  virtual int GetScreenLinkInfo(void* pLinkInfo, HWND hWnd);
  virtual void CalcDefaultScreenSize(CRect& rect);
  virtual LRESULT OnInterLocking(WPARAM wParam, LPARAM lParam);

  void Serialize(CArchive& ar) override;
  void PostNcDestroy() override;

  // Identity and placement.
  int m_nScreenID;             // the class's number (GetScreenID of its identifier)
  int m_nScreenNo;             // the number it was opened with
  UINT m_nScreenTR;            // the transaction number (the same menu number)
  int m_nWidth, m_nHeight;     // the size recorded for the screen (its design size)
  int m_nChartKind;            // the station's extra-argument kind at creation
  CString m_strExtArgument;    // the station's extra argument at creation
  int m_nBtnIndex;             // 1, 2, ... in the screen-button order; 0 none
  int m_nSerialIndex;          // the number given before a work space is written
  // Settings a screen sets in its constructor.
  BOOL m_bUseInterLock;        // takes part in screen linking
  BOOL m_bResizingMode;        // scales its children with its size (message 4164)
  UINT m_nInterLockMask;       // link kinds the screen takes
  CString m_strInterLockCode;  // nine characters: the exchange filter of its links
  BOOL m_bUseDragDrop;         // registers a drop target when created
  BOOL m_bOnInitScreenMsg;     // set by screens while they handle WM_TIV_INIT_SCREEN
  BOOL m_bModified;
  BOOL m_bAutoDelete;          // deleted after its window is gone (set once created)

  // Fonts of messages 4168 and 4169 (controls may re-create them).
  CFont m_fontNormal;
  CFont m_fontBold;
  void* m_pBaseManager;        // message 4175

  // Handlers (screens chain to them).
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnBroadCastingMsg(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnBroadCastChangeColor(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnInitScreenMsg(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnInterLockingMsg(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSymbolClicked(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnMessageOutString(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetScreenNumber(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetResizeMode(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnIsOwnResizingWnd(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetScreenFont(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetScreenBoldFont(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetScreenRateCxCy(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnIsResizingNow(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetBaseManager(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnFitFrame(WPARAM wParam, LPARAM lParam);

 protected:
  CString m_strTitle;
  CString m_strStatusText;
  CDockStation* m_pDockStation;
  CDockTab* m_pDockTab;
  COleDropTarget* m_pDropTarget;
  friend class CTivTab;
  friend class CDockTab;
  friend class CDockStation;
  DECLARE_MESSAGE_MAP()
};

// ---------------------------------------------------------------------------------------
// CTivTab: a strip of tab heads over the screen shown, and a status line under it.

class DOCK_API CTivTab : public CWnd {
  DECLARE_DYNAMIC(CTivTab)
 public:
  CTivTab();
  ~CTivTab() override;

  // A child window of pParent (a station, a view or a floating frame).
  virtual BOOL Create(const RECT& rect, CWnd* pParent, UINT nID = 0);

  int GetScreenCount() const { return (int)m_screens.GetSize(); }
  CScreenBase* GetScreenAt(int nIndex) const;
  int GetScreenIndex(const CWnd* pScreen) const;  // -1 when not here
  int GetCurSel() const { return m_nCurSel; }
  CScreenBase* GetCurSelScreenBase() const { return GetScreenAt(m_nCurSel); }
  void SetCurSel(int nIndex);
  // Takes the screen out without destroying it; -1 when not here.
  int RemoveScreen(CScreenBase* pScreen);
  // Destroys the screen of a page.
  BOOL RemovePage(int nIndex);
  void RedrawTitle();
  // Heads and status line.
  void SetHeadVisible(BOOL bVisible);
  BOOL IsHeadVisible() const { return m_bHeadVisible; }
  int GetTabHeadHeight() const { return m_bHeadVisible ? kHeadHeight : 0; }
  int GetStatusHeight() const { return m_bStatusVisible ? kStatusHeight : 0; }
  void SetStatusVisible(BOOL bVisible);
  // The page area in client coordinates, and the head rectangle of page i.
  CRect GetPageRect() const;
  CRect GetHeadRect(int nIndex) const;
  int HitTestHead(CPoint ptClient) const;  // page index, -1 none
  CRect GetCloseButtonRect() const;

  static const int kHeadHeight = 22;
  static const int kStatusHeight = 18;

 protected:
  void LayoutPages();
  virtual void OnScreenInserted(CScreenBase* pScreen) {}
  virtual void OnLastScreenRemoved() {}
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSize(UINT nType, int cx, int cy);

  CPtrArray m_screens;  // CScreenBase*
  int m_nCurSel;
  BOOL m_bHeadVisible;
  BOOL m_bStatusVisible;
  DECLARE_MESSAGE_MAP()
};

// ---------------------------------------------------------------------------------------
// CDockTab: a tab of a station, docked in its layout, floating, or inside a frame's view.

class DOCK_API CDockTab : public CTivTab {
  DECLARE_DYNAMIC(CDockTab)
 public:
  // pStation may be null (the tab then takes the screens' station); bFrameTab marks the
  // tab of a frame's view (one screen, no head).
  CDockTab(CDockStation* pStation = nullptr, CWnd* pView = nullptr, int bFrameTab = 0);
  ~CDockTab() override;

  // Puts the screen in at nPos (-1 the end) and selects it; it leaves its old tab.
  BOOL InsertScreen(CScreenBase* pScreen, int nPos = -1);
  // Side 4 joins as a tab at nIndex; sides 0-3 split this tab's place.
  BOOL DockScreen(CScreenBase* pScreen, int nDirect, int nIndex = -1);
  CDockStation* GetStation() const { return m_pStation; }
  void SetStation(CDockStation* pStation);
  CWnd* GetView() const { return m_pView; }
  void SetView(CWnd* pView) { m_pView = pView; }
  BOOL IsFrameTab() const { return m_bFrameTab; }
  CDockFloatFrame* GetFloatingMiniFrame() const { return m_pFloatFrame; }
  CDockCraft* GetCraft() const { return m_pCraft; }
  // The record of the tab and its screens: the head into arLayout, each screen's own data
  // into arData.
  void Serialize(CArchive& arLayout, CArchive& arData, SERIALIZE_ARG arg);

 protected:
  void OnScreenInserted(CScreenBase* pScreen) override;
  void OnLastScreenRemoved() override;
  void PostNcDestroy() override;
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnCaptureChanged(CWnd* pWnd);
  afx_msg LRESULT OnShowFloatingTab(WPARAM wParam, LPARAM lParam);

  CDockStation* m_pStation;
  CWnd* m_pView;
  BOOL m_bFrameTab;
  CDockCraft* m_pCraft;            // the layout leaf of a docked tab
  CDockFloatFrame* m_pFloatFrame;  // the frame of a floating tab
  // A head pressed and possibly dragged.
  int m_nPressed;
  CPoint m_ptPress;
  BOOL m_bDragging;
  BOOL m_bClosePressed;
  friend class CDockCraft;
  friend class CDockStation;
  friend class CDockFloatFrame;
  DECLARE_MESSAGE_MAP()
};

// ---------------------------------------------------------------------------------------
// CDockCraft: a node of a station's layout: empty, one tab, or a split of nodes side by
// side (horizontal) or one above the other (vertical).

class DOCK_API CDockCraft : public CObject {
  DECLARE_DYNAMIC(CDockCraft)
 public:
  enum Kind { kEmpty = 0, kTab = 1, kSplitHorz = 2, kSplitVert = 3 };
  explicit CDockCraft(CDockStation* pStation, CDockCraft* pParent = nullptr);
  ~CDockCraft() override;

  // Docks the screen at a side of this node (a new tab); into an empty node it fills it.
  BOOL DockScreen(CScreenBase* pScreen, int nDirect);

  int GetKind() const { return m_nKind; }
  CDockTab* GetTab() const { return m_pTab; }
  int GetChildCount() const { return (int)m_children.GetSize(); }
  CDockCraft* GetChild(int i) const { return (CDockCraft*)m_children[i]; }
  int GetWeight(int i) const { return m_weights[i]; }
  CDockCraft* GetParentCraft() const { return m_pParent; }
  CRect GetRect() const { return m_rect; }
  CDockStation* GetStation() const { return m_pStation; }

  // Lays the node out over rect (station client coordinates).
  void RecalcLayout(const CRect& rect);
  // The leaf under a point, or null.
  CDockCraft* LeafFromPoint(CPoint pt);
  // The splitter gap under a point: the split node and the child before the gap.
  CDockCraft* GapFromPoint(CPoint pt, int& nChild);
  // Moves the gap after child nChild to position nPos (client coordinates).
  void MoveGap(int nChild, int nPos);

  static const int kGap = 4;

 protected:
  CDockCraft* FindChildLeaf(CDockTab* pTab);
  void RemoveLeaf(CDockCraft* pLeaf);
  void Normalize();
  void SplitWith(CDockTab* pNewTab, int nDirect, int nWeightNew);
  void SerializeNode(CArchive& arLayout, CArchive& arData, SERIALIZE_ARG arg, int nDepth = 0);

  CDockStation* m_pStation;
  CDockCraft* m_pParent;
  int m_nKind;
  CDockTab* m_pTab;
  CPtrArray m_children;  // CDockCraft*
  CArray<int, int> m_weights;
  CRect m_rect;
  friend class CDockStation;
  friend class CDockTab;
};

// ---------------------------------------------------------------------------------------
// CDockFloatFrame: the small frame of a floating tab, owned by the main window.

class DOCK_API CDockFloatFrame : public CMiniFrameWnd {
  DECLARE_DYNAMIC(CDockFloatFrame)
 public:
  CDockFloatFrame(CDockStation* pStation);
  ~CDockFloatFrame() override;
  // The frame with its tab; rect is the frame's screen rectangle.
  BOOL CreateFloat(const RECT& rect, BOOL bVisible);
  CDockTab* GetTab() const { return m_pTab; }
  CDockStation* GetStation() const { return m_pStation; }
  BOOL m_bWantVisible;  // shown when its station is shown
  // The frame rectangle that gives a screen of cx by cy.
  static CRect CalcFrameRect(CPoint ptTopLeft, int cx, int cy);

 protected:
  void PostNcDestroy() override;
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnClose();
  afx_msg void OnDestroy();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);

  CDockStation* m_pStation;
  CDockTab* m_pTab;
  friend class CDockTab;
  friend class CDockStation;
  DECLARE_MESSAGE_MAP()
};

// ---------------------------------------------------------------------------------------
// CDockStation: one virtual screen.

class DOCK_API CDockStation : public CWnd {
  DECLARE_DYNAMIC(CDockStation)
 public:
  CDockStation();
  ~CDockStation() override;

  virtual BOOL Create(const RECT& rect, CWnd* pParentWnd, UINT nID);

  // Modes and display.
  void SetMDIModeFlag(int bMDIMode);
  int GetMDIModeFlag() const { return m_bMDIMode; }
  int GetGroup() const;  // 0-5 from the identifier
  void ShowDockStation(int nCmdShow);
  void ShowDockStation2(int nCmdShow, CScreenBase* pScreen);
  void OnRecalcLayout(int cx = 0, int cy = 0);
  void SetNonTitlePane(int bNonTitle);
  int GetNonTitlePane() const { return m_bNonTitlePane; }
  int OnEscape();
  static void PASCAL ReloadTabThemeBitmap();
  void SendMsgToScreenBaseNDescendants(UINT message, WPARAM wParam, LPARAM lParam);

  // Screens.
  CScreenBase* CreateScreen(CRuntimeClass* pClass, int nScreenNo);
  CScreenBase* AddNewFloat(CRuntimeClass* pClass, int nScreenNo, int cx, int cy, int nFlag = 0);
  CScreenBase* AddNewFloat(CRuntimeClass* pClass, int nScreenNo, const RECT& rectFrame, int nFlag = 0);
  void SetActiveScreenBase(CScreenBase* pScreen);
  CScreenBase* GetActiveScreenBase() const { return m_pActiveScreen; }
  void SetScreenExtArgument(LPCSTR lpszArgument, int nLength);
  // Where a screen dragged to the screen point would go (kind answered, and in pTest).
  int ScreenDockTest(int nFlags, CPoint ptScreen, DOCK_TEST* pTest, CScreenBase* pDragged = nullptr);
  // Carries out a drop test for an existing screen (the user's tab drag).
  BOOL ApplyDockTest(CScreenBase* pScreen, const DOCK_TEST& test, CPoint ptScreen);
  // Takes a screen out of its tab into a floating frame of its size.
  BOOL FloatScreen(CScreenBase* pScreen, CPoint ptTopLeft);

  // Lists.
  int GetScreenList(CPtrList& list, int nFlag = 0);
  int GetScreenList(CPtrArray& list, int nFlag = 0);
  CPtrArray* GetBtnScreenList();
  // The tabs of the station (docked, floating and those in frames' views).
  CPtrList* GetTabList() { return &m_tabs; }
  void TerminateAllScreen();
  int CheckCloseWorkSpace(int nFlag1 = 0, int nFlag2 = 0, int nFlag3 = 0);
  void SetModifyAllFALSE();
  BOOL HoldsScreen(const CScreenBase* pScreen) const;

  // Frames of MDI mode.
  void AddMDIChild(CIFTivFrame* pFrame);
  void RemoveMDIChild(CIFTivFrame* pFrame);
  int GetMDIChildCount() const { return (int)m_mdiChildren.GetCount(); }

  // Work-space records.
  void MDIScreenSerilize(CArchive& arLayout, CArchive& arData);
  void DockTabSerialize(CArchive& arLayout, CArchive& arData);
  void FloatTabSerialize(CArchive& arLayout, CArchive& arData);

  // Linking.
  int GetScreenInterlockingGroupValue(CScreenBase* pScreen, int& nValue);
  void StartMDIInterlocking(CScreenBase* pScreen, void* pData, int nGroupValue);
  void StartTabInterlocking(CScreenBase* pScreen, void* pData);

  CDockCraft* GetRootCraft() const { return m_pRoot; }

  // Read and written by the terminal.
  CScreenBase* m_pActiveScreen;
  int m_bChanged;          // the change flag of the work space
  int m_nBtnCount;         // the last screen-button index given
  int m_nExtArgumentKind;  // the extra-argument kind for the next screen
  CString m_strExtArgument;

  // Internal, used by tabs, frames and screens.
  void RegisterTab(CDockTab* pTab);
  void UnregisterTab(CDockTab* pTab);
  void OnScreenAdded(CScreenBase* pScreen);
  void OnScreenGone(CScreenBase* pScreen);
  void OnTabEmptied(CDockTab* pTab);
  CDockTab* NewDockedTab();
  CDockFloatFrame* NewFloatFrame(const RECT& rectFrame, BOOL bVisible);
  void BeginUserDrag(CScreenBase* pScreen);
  void TrackUserDrag(CPoint ptScreen);
  void EndUserDrag(CPoint ptScreen, BOOL bDrop);
  static int PASCAL GetShownGroup() { return s_nShownGroup; }

 protected:
  CScreenBase* MakeScreen(CRuntimeClass* pClass, int nScreenNo, CWnd* pParent, const CRect& rect);
  void DrawDragFrame(const CRect& rect, BOOL bErase);
  void SerializeTabs(CArchive& arLayout, CArchive& arData, BOOL bFloating);

  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg void OnCaptureChanged(CWnd* pWnd);
  afx_msg LRESULT OnDeferredCleanup(WPARAM wParam, LPARAM lParam);
  void CleanupEmptyTabs();

  int m_bMDIMode;
  int m_bNonTitlePane;
  CDockCraft* m_pRoot;
  CPtrList m_tabs;         // CDockTab*
  CPtrList m_floatFrames;  // CDockFloatFrame*
  CPtrList m_mdiChildren;  // CIFTivFrame*
  CPtrArray m_btnScreens;  // rebuilt by GetBtnScreenList
  // A splitter gap being dragged.
  CDockCraft* m_pGapCraft;
  int m_nGapChild;
  // A screen being dragged by its tab head.
  CScreenBase* m_pDragScreen;
  DOCK_TEST m_dragTest;
  CRect m_rectDragLast;
  BOOL m_bCleanupPosted;
  static int s_nShownGroup;
  friend class CScreenBase;
  friend class CDockTab;
  friend class CDockCraft;
  friend class CDockFloatFrame;
  DECLARE_MESSAGE_MAP()
};

// ---------------------------------------------------------------------------------------
// CMenuScreen: a screen that lists screens to open; a double click (or Enter) sends
// WM_TIV_OPEN_SCREEN with the entry's number to the main window.

class DOCK_API CMenuScreen : public CScreenBase {
  DECLARE_DYNCREATE(CMenuScreen)
 public:
  CMenuScreen();
  ~CMenuScreen() override;
  int AddMenuEntry(int nScreenNumber, LPCSTR lpszTitle);
  void RemoveAllEntries();
  int GetEntryCount() const;
  // Opens the entry: 1 when a number was sent.
  int OpenEntry(int nIndex);
  CListBox& GetList() { return m_list; }

  void Serialize(CArchive& ar) override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnListDblClk();
  CListBox m_list;
  CArray<int, int> m_numbers;
  CStringArray m_titles;
  DECLARE_MESSAGE_MAP()
};

// ---------------------------------------------------------------------------------------
// CTivOleDragDropTarget: the drop target of a screen; it hands the drag to the screen's
// overridables.

class DOCK_API CTivOleDragDropTarget : public COleDropTarget {
 public:
  explicit CTivOleDragDropTarget(CScreenBase* pScreen = nullptr);
  ~CTivOleDragDropTarget() override;
  void SetScreen(CScreenBase* pScreen) { m_pScreen = pScreen; }

  DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
  DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
  BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) override;

  // The four ints of the system's drag record; non-zero when the data carries one.
  static BOOL PASCAL ReadTivDragDropInfo(COleDataObject* pDataObject, int* pInfo);
  static CLIPFORMAT PASCAL GetClipFormat();
  // The dragged symbol of a drag block made in this process: its full code and the text to
  // show for it (the code). FALSE when the data carries no symbol.
  static BOOL PASCAL GetTivDragDropJongMokFullCode(CWnd* pWnd, COleDataObject* pDataObject, CString& strCode,
                                                   CString& strText);
  // A one-image list showing the text in a small framed box, for dragging; the caller owns
  // it. NULL for an empty text.
  CImageList* CreateDragImageEx(CWnd* pWnd, const CString& strText, CPoint point);

 protected:
  CScreenBase* m_pScreen;
};
