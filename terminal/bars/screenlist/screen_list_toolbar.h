#pragma once
// The screen-list toolbar, bar 1004: one flat button per open screen of the shown group
// (newest on the right), and at the right end the setup, list and close-all buttons. The
// bar hosts the window CScreenListToolBarWnd as its custom control 7000; the pop-up list
// of screens and the setup dialog of the listing filter are its companions.
//
// The filter setting is key "IsFloating" of section "SCREENLISTTB_SETTING" in the user's
// SetupScreenMode.ini: 1 lists only floating screens, 0 (or missing) all of them.
#include <vector>

#include "terminal.h"
#include "bars/hosted_window_bar.h"
#include "bars/toolbar/toolbar_buttons.h"
#include "tablekit/quotegrid.h"

class CShortScreenName;
class CScreenListToolBarWnd;
class CScreenListWnd;

inline constexpr UINT kScreenListWndID = 7000;
inline constexpr UINT kScreenButtonWndID = 9995;
inline constexpr UINT kScreenListSetupCmd = 9989;
inline constexpr UINT kScreenListHiddenCmd = 9991;
inline constexpr UINT kScreenListMinRestoreCmd = 9992;
inline constexpr UINT kScreenListCloseAllCmd = 9993;
inline constexpr UINT kScreenListPopupCmd = 9994;
inline constexpr UINT kScreenButtonCloseCmd = 32996;
inline constexpr UINT kScreenButtonRestoreCmd = 32997;
inline constexpr UINT kScreenButtonMinimizeCmd = 32998;
inline constexpr UINT kScreenButtonCloseAllCmd = 32999;
// What 32999 posts to the main window.
inline constexpr UINT kScreenListPlacementCmd = 2002;
inline constexpr UINT kScreenListTipsString = 63005;
inline constexpr UINT kScreenListSetupDialog = 990;
inline constexpr UINT kScreenListGridID = 5949;
inline constexpr int kScreenButtonWidth = 95;
inline constexpr int kScreenButtonHeight = 19;
inline constexpr int kScreenButtonCloseStrip = 15;
inline constexpr int kScreenListWndHeight = 24;

// Where the window's layout puts everything, in client coordinates.
struct SCREEN_LIST_LAYOUT {
  int nX0 = 0;       // left edge of the setup button
  int nLimit = 0;    // no button may end right of it
  int nOverflow = 0;  // how many of the oldest buttons give way
  CRect rcSetup, rcList, rcCloseAll;
  std::vector<CRect> rcButtons;  // by index of the listed buttons (0 the newest)
  std::vector<BOOL> bShown;
};

// The layout of a client rectangle with nListed listed buttons.
TERMINAL_API void CalcScreenListLayout(const CRect& rcClient, int nListed, SCREEN_LIST_LAYOUT* pOut);
// A window text less its first 7 bytes, then at most 8 bytes; whole characters only.
TERMINAL_API CString WindowTextCaption(LPCSTR lpszText);
// The caption of a screen's button: its window text by WindowTextCaption when option 64
// of its menu record is set, else its short name cut to 8 bytes.
TERMINAL_API CString ScreenButtonCaption(CWnd* pScreen, int nScreen, CShortScreenName& names);

// The listing filter setting of SetupScreenMode.ini.
TERMINAL_API CString ScreenListSettingPath();
TERMINAL_API int ReadScreenListFloating();
// Writes the version key 0 and "IsFloating"; FALSE when the file could not be replaced.
TERMINAL_API BOOL WriteScreenListFloating(int bFloating);

// One screen's button: a click brings the screen forward (frame mode: minimises or
// restores its frame); a release on the right-most 15 pixels closes it.
class TERMINAL_API CScreenListFlatBtn : public CXTButton {
 public:
  CScreenListFlatBtn();
  ~CScreenListFlatBtn() override;

  BOOL Create(CWnd* pParent);
  CWnd* GetScreen() const { return m_pScreen; }
  void SetScreen(CWnd* pScreen) { m_pScreen = pScreen; }
  CRect GetCloseRect() const { return m_rcClose; }
  BOOL IsHot() const { return m_bHot; }
  // What a click on the body does.
  void ClickAction();
  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;

  // The images every button shares, by the skin of TIV_AFX_DATA.
  static void ReloadSharedImages();
  static int GetSharedCount() { return s_nShared; }
  static UINT FaceBitmapID(int nSkin);

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg LRESULT OnMouseHoverMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnMouseLeaveMsg(WPARAM, LPARAM);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

  CWnd* m_pScreen = nullptr;
  int m_bCreated = 0;
  int m_bTracking = 0;
  int m_bHover = 0;
  int m_bHot = 0;
  int m_bCounted = 0;
  CRect m_rcClose;

  static int s_nShared;
};

// The window inside the bar.
class TERMINAL_API CScreenListToolBarWnd : public CWnd {
 public:
  CScreenListToolBarWnd();
  ~CScreenListToolBarWnd() override;

  BOOL Create(CWnd* pParent, const CRect& rect);

  // 1 when a button was added for the screen.
  int AddScreenButton(CWnd* pScreen, int nScreen, int bFrameCaption);
  int RemoveScreenButton(CWnd* pScreen);
  void RemoveAllButtons();
  void CloseScreen(CWnd* pScreen);
  void UpdateScreenTitle(CWnd* pScreen);
  void RefreshShortNames();
  void SetShowButtons(int bShow);
  int IsShowButtons() const { return m_bAutoLayout; }
  void SetDisplayValue(int nValue) { m_bListAll = nValue; }
  int GetDisplayValue() const { return m_bListAll; }
  void SetFloatingOnly(int bOn) { m_bFloatingOnly = bOn; }
  int GetFloatingOnly() const { return m_bFloatingOnly; }
  void RecalcButtons();
  void LayoutButtons();
  BOOL IsButtonListed(CScreenListFlatBtn* pButton) const;
  // Close all (9993): 1 when the core closed the screens.
  int CloseAllScreens();
  // Every listed screen's placement to normal.
  void RestoreScreenPlacement();

  int GetButtonCount() const { return (int)m_buttons.size(); }
  CScreenListFlatBtn* GetButton(int i) const { return m_buttons[i]; }
  CScreenListFlatBtn* FindButton(CWnd* pScreen) const;
  int GetListedCount() const { return (int)m_listed.size(); }
  CScreenListFlatBtn* GetListed(int i) const { return m_listed[i]; }
  CScreenListFlatBtn* FindListedButton(CWnd* pScreen) const;
  CScreenListWnd* GetPopup() const { return m_pPopup; }
  CXTRollOverMainButton& SetupButton() { return m_btnSetup; }
  CXTRollOverMainButton& ListButton() { return m_btnList; }
  CXTRollOverMainButton& CloseAllButton() { return m_btnCloseAll; }
  CString GetTipText(CWnd* pButton);

  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  // The setup dialog's run; the answer of DoModal.
  virtual INT_PTR RunSetupDialog();
  void TogglePopup(BOOL bListed);
  void MinimizeOrRestoreAll();
  void LoadBackground();
  CString CaptionOf(CScreenListFlatBtn* pButton, int nScreen);

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  int OnCreate(LPCREATESTRUCT lpCreateStruct);
  void OnDestroy();
  void OnPaint();
  void OnSkinChanged();
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  CXTRollOverMainButton m_btnSetup, m_btnList, m_btnCloseAll;
  CToolTipCtrl m_tips;
  int m_bAutoLayout = 1;
  CScreenListWnd* m_pPopup = nullptr;
  std::vector<CScreenListFlatBtn*> m_buttons;  // newest first
  CPtrArray m_scratch;
  std::vector<CScreenListFlatBtn*> m_listed;
  int m_bListAll = 0;
  int m_bFloatingOnly = 0;
  CBitmap m_bmpBack;
  CSize m_sizeBack{1, 25};
  CShortScreenName* m_pNames = nullptr;
};

class TERMINAL_API CSCreenListToolBar : public CHostedWindowBar {
  DECLARE_DYNCREATE(CSCreenListToolBar)
 public:
  CSCreenListToolBar();
  ~CSCreenListToolBar() override;

  CScreenListToolBarWnd* GetScreenListWnd() const;

  void CreateScreenListWnd(CWnd* pParent, int left, int top, int right, int bottom);
  void MoveScreenListWnd(int left, int top, int right, int bottom);
  void NotifySkinChanged();
  int AddScreenButton(CWnd* pScreen, int nScreen, int bFrameCaption);
  int RemoveScreenButton(CWnd* pScreen);
  void RemoveAllButtons();
  void CloseScreen(CWnd* pScreen, LPCSTR lpszText = nullptr);
  void UpdateScreenTitle(CWnd* pScreen, int nValue = 0);
  void CloseAllScreens();
  void SetShowButtons(int bShow);
  int IsShowButtons() const;
  void RefreshShortNames();
  void CancelMode();
  void SetDisplayValue(int nValue);
  int GetDisplayValue() const;
  void RecalcButtons();
  void RestoreScreenPlacement();
  int GetButtonCount() const;
  CWnd* GetButtonScreen(int nIndex) const;

 protected:
  afx_msg void OnDestroy();
  CWnd* FitFrame() override;
  void FitHostedWindow(const CRect& rcClient) override;
  DECLARE_MESSAGE_MAP()
};

// The pop-up's one-column grid.
class TERMINAL_API CScreenListGrid : public CBasicGridCtrl {
 public:
  void OnSetup() override;
  void OnLClicked(int col, LONG row, int updn, RECT* rect, POINT* point, int processed) override;
};

// The pop-up list of screens; frees itself once its window is gone and clears the
// owner's pointer to it.
class TERMINAL_API CScreenListWnd : public CWnd {
 public:
  CScreenListWnd(CScreenListWnd** ppOwnerRef, CScreenListToolBarWnd* pOwner);
  ~CScreenListWnd() override;

  // A pop-up tool window over rect (screen coordinates).
  BOOL Create(CWnd* pParent, const RECT& rect);
  void Fill(const CPtrArray& screens);
  CScreenListGrid& Grid() { return m_grid; }
  int GetScreenCount() const { return (int)m_screens.GetSize(); }
  CWnd* GetScreen(int i) const { return (CWnd*)m_screens[i]; }
  CScreenListToolBarWnd* GetOwnerWnd() const { return m_pOwner; }
  // The click on a row: the owner's button of that screen does its click.
  void ChooseRow(LONG row);
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
  afx_msg void OnDestroy();
  void PostNcDestroy() override;
  DECLARE_MESSAGE_MAP()

  CScreenListGrid m_grid;
  CPtrArray m_screens;
  CScreenListToolBarWnd* m_pOwner;
  CScreenListWnd** m_ppOwnerRef;
};

// The setup of the listing filter (dialog 990).
class TERMINAL_API CScreenListTBSetupDlg : public CDialog {
 public:
  enum { IDD = 990, kFloatingOnlyID = 11032, kShowAllID = 11033 };
  explicit CScreenListTBSetupDlg(CWnd* pParent = nullptr);
  ~CScreenListTBSetupDlg() override;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
};
