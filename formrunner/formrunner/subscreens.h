// Screens inside screens. A form whose split mode is not 1 shows two screens in the panes of
// a static splitter (CScreenSplitterWnd, one CScreenSplitterView per pane); the sub-screen
// control (CQVScreenCtrl, form type "ScreenCtrl") embeds one screen that its script switches
// by name; the script tab (CQVScriptTab, form type "Tab") shows one screen per tab, and its
// runtime form object (CBaseTabEX) answers the tab drawing hooks from the live control.
//
// Every embedded screen is a full screen: a sub-screen facade whose manager is a
// CSubScreenManager, hosted by the containing screen's host. Its requests carry its own
// manager window, so the host hands the replies straight to it; notices and symbol changes
// reach it through the containing manager.
//
// Sizes: a split pane keeps the first pane's share of the width (side by side) or height
// while the split screen zooms (size mode 4), never less than 10 pixels; once the bar is
// dragged the panes keep their pixel sizes (size mode 2). Saved state: each pane writes into
// its own "Pane" element (attribute "Index" 0 or 1) under "SplitterWnd"; a "SplitterWnd"
// without such children is read by both panes as it stands.
//
// Tab indexes that name no item raise CInvalidArgException out of the operation; a script
// member turns it into a script error, a window message stops there with one log line.
// GUI thread only.
#pragma once
#include <vector>

#include "formparts/containers.h"
#include "formrunner/controls.h"
#include "formrunner/export.h"
#include "platform/afxsplitter.h"
#include "widgetbase/tabbase.h"

class CWrappingScreen;
class CScreenManager;
struct _IFBaseForm;

namespace formrunner {

// Posted to a split screen's splitter: move to (0, 0, wParam, lParam).
constexpr UINT WM_FORMRUNNER_MOVE_SPLITTER = 40000;
// The page of tab item n of a script tab has the child id kTabPageFirstID + n.
constexpr UINT kTabPageFirstID = 3000;
// The least size of a split screen's first pane while it zooms.
constexpr int kMinFirstPane = 10;

}  // namespace formrunner

// A control that holds screens of its own, as its containing manager reaches them.
class FORMRUNNER_API CEmbeddingControl {
 public:
  virtual ~CEmbeddingControl() = default;
  // The embedded screens that are loaded (none, one, or every loaded tab page).
  virtual std::vector<CWrappingScreen*> EmbeddedScreens() = 0;
};

// ---- Split screens ------------------------------------------------------------------------------

// One pane of a split screen: it owns the pane's facade.
class FORMRUNNER_API CScreenSplitterView : public CWnd {
  DECLARE_DYNCREATE(CScreenSplitterView)

 public:
  CScreenSplitterView();
  ~CScreenSplitterView() override;

  // Loads the named screen into the pane, hosted by pHost; FALSE leaves the pane empty.
  BOOL LoadPaneScreen(const CString& strName, _IFBaseForm* pHost);
  CWrappingScreen* GetScreen() const { return m_pScreen; }
  // The pane screen's manager, or NULL.
  CScreenManager* GetPaneManager() const;
  void SetSizeMode(int nMode) { m_nSizeMode = nMode; }
  int GetSizeMode() const { return m_nSizeMode; }
  void SetViewFont(HFONT hFont) { m_hFont = hFont; }
  void SetViewBoldFont(CFont* pFont) { m_pBoldFont = pFont; }
  void SetZoomRatio(float fRatioX, float fRatioY);

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()
  void PostNcDestroy() override;

  int m_nSizeMode;
  CWrappingScreen* m_pScreen;  // owned
  HFONT m_hFont;               // not owned
  CFont* m_pBoldFont;          // not owned
  float m_fRatioX;
  float m_fRatioY;
};

// The splitter of a split screen, a child of its manager.
class FORMRUNNER_API CScreenSplitterWnd : public CSplitterWnd {
  DECLARE_DYNAMIC(CScreenSplitterWnd)

 public:
  CScreenSplitterWnd();
  ~CScreenSplitterWnd() override;

  // Builds the splitter and both panes in the manager and loads the form's two screens.
  // FALSE when the splitter or a pane cannot be made or a screen name is empty (the panes
  // then stay empty).
  BOOL Build(CScreenManager* pManager);

  CScreenSplitterView* GetFirstPane() const { return m_pFirstPane; }
  CScreenSplitterView* GetLastPane() const { return m_pLastPane; }
  BOOL HasBothPanes() const { return m_pFirstPane != nullptr && m_pLastPane != nullptr; }
  // A pane view that goes is no longer reached.
  void ForgetPane(CScreenSplitterView* pView);
  // The loaded pane screens' managers, first pane first.
  std::vector<CScreenManager*> PaneManagers() const;
  CString GetFirstScreenName() const { return m_strFirstScreen; }
  CString GetSecondScreenName() const { return m_strSecondScreen; }
  float GetFirstRatioX() const { return m_fFirstRatioX; }
  float GetFirstRatioY() const { return m_fFirstRatioY; }

  // The splitter, both views and both pane managers take the size mode.
  void SetSizeMode(int nMode);
  int GetSizeMode() const { return m_nSizeMode; }
  void SetPaneZoomRatio(float fRatioX, float fRatioY);
  void SetPaneFont(CFont* pFont);
  void SetPaneBoldFont(CFont* pFont);
  void SetPaneBackground(COLORREF clr);
  // The Screen object of the pane whose screen name is strName in any letter case (a
  // reference added), or NULL.
  IDispatch* PaneScreenObject(const CString& strName) const;
  // Appends "SplitterWnd" with one "Pane" element per pane screen.
  void SaveState(IXMLDOMDocument2Ptr pDocument, IXMLDOMElementPtr pElement);
  void LoadState(IXMLDOMElementPtr pElement);

 protected:
  void OnDrawSplitter(CDC* pDC, ESplitType nType, const CRect& rect) override;
  void StopTracking(BOOL bAccept) override;

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg LRESULT OnMoveSplitter(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  CScreenSplitterView* m_pFirstPane;
  CScreenSplitterView* m_pLastPane;
  int m_nSizeMode;
  CString m_strFirstScreen;
  CString m_strSecondScreen;
  float m_fFirstRatioX;
  float m_fFirstRatioY;
};

// ---- The sub-screen control -------------------------------------------------------------------

// One embedded screen, named by the form object's title (a screen number).
class FORMRUNNER_API CQVScreenCtrl : public CWnd, public CIFControl, public CScriptControl, public CEmbeddingControl {
  DECLARE_DYNAMIC(CQVScreenCtrl)

 public:
  enum Member {
    memberGetScreenObject = 1, memberSwitchScreen, memberShowWindow, memberSetFocus, memberGetScreenNum,
    memberEnableWindow, memberChangeCode, memberGetTop, memberGetLeft, memberGetBottom, memberGetRight,
    memberMoveCtrl,
  };

  CQVScreenCtrl();
  ~CQVScreenCtrl() override;

  // ---- CIFControl ----
  void CreateControl(CWnd* pParent) override;
  void SetFaceColor(COLORREF clr) override;
  // 0: loads the screen without starting it; 1: starts it with the parameter.
  void OnNotifyMsg(int nCode, int nParam) override;
  void SetControlFont(CFont* pFont) override;
  CFont* GetControlFont() override;
  void SetSizeMode(int nMode) override;
  void SetDefaultFont(CFont* pFont) override;
  void Zoom(float fRatioX, float fRatioY) override;
  void SaveValue(IXMLDOMDocumentPtr pDocument, IXMLDOMElementPtr pParent) override;
  void LoadValue(IXMLDOMElementPtr pParent) override;

  std::vector<CWrappingScreen*> EmbeddedScreens() override;
  CWrappingScreen* GetScreen() const { return m_pScreen; }
  // Loads the screen the title names (kept when it is shown already); TRUE when one is shown.
  BOOL LoadSubScreen(BOOL bSkipStart);
  // The title becomes the name and the screen is loaded and started.
  void SwitchScreen(const CString& strName);
  // The embedded screen's name: its path without the screen folder and ".qsf"; "" for none.
  CString GetScreenNum() const;
  void MoveCtrl(int nLeft, int nTop, int nRight, int nBottom);
  CSize GetGrowSize() const { return CSize(m_nGrowWidth, m_nGrowHeight); }

 protected:
  HRESULT InvokeMember(DISPID id, WORD flags, std::vector<VARIANT>& args, VARIANT* result) override;
  CScreenManager* EmbeddedManager() const;
  void DropScreen();

  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

  int m_nSizeMode;
  CWrappingScreen* m_pScreen;  // owned
  HFONT m_hControlFont;        // not owned
  CFont* m_pDefaultFont;       // not owned
  int m_nGrowWidth;
  int m_nGrowHeight;
};

// ---- The script tab -----------------------------------------------------------------------------

class CQVScriptTab;

// The runtime form object of a tab: the drawing hooks answer from the live tab control.
class FORMRUNNER_API CBaseTabEX : public formparts::CBaseTab {
 public:
  CBaseTabEX();
  ~CBaseTabEX() override;
  CBaseObject* CreateObject() override;

  void GetDefSelectColor(COLORREF& clrHLight, COLORREF& clrFill1, COLORREF& clrFill2) override;
  int GetCurSel() override;
  void GetItemRectHorz(int nIndex, CRect& rect, int nLength) override;
  void GetItemRectVert(int nIndex, CRect& rect, int nLength) override;

  void SetTabCtrl(CQVScriptTab* pTab) { m_pTabCtrl = pTab; }
  CQVScriptTab* GetTabCtrl() const { return m_pTabCtrl; }

 private:
  CQVScriptTab* m_pTabCtrl;
};

// A tab control whose tabs each stand for a screen. Per-tab mode keeps one page per tab,
// loaded when its tab is first selected and hidden afterwards; with the form object's
// ItemDestroy set one page is rebuilt at every switch.
class FORMRUNNER_API CQVScriptTab : public CTabBaseCtrl,
                                    public CIFControlFontBridge,
                                    public CScriptControl,
                                    public CEmbeddingControl {
  DECLARE_DYNAMIC(CQVScriptTab)

 public:
  enum Member {
    memberGetCurSel = 1, memberSetCurSel, memberSetScreen, memberGetScreenObject, memberShowWindow, memberSetFocus,
    memberChangeCode, memberSetTile,
  };
  enum Event { eventSelChange = 1 };

  CQVScriptTab();
  ~CQVScriptTab() override;

  // ---- CIFControl ----
  void CreateControl(CWnd* pParent) override;
  void SetFaceColor(COLORREF clr) override;
  void OnNotifyMsg(int nCode, int nParam) override;
  CFont* GetControlFont() override;
  void SetSizeMode(int nMode) override;
  void SetDefaultFont(CFont* pFont) override;
  void Zoom(float fRatioX, float fRatioY) override;
  void MoveControl(int nLeft, int nTop, int nRight, int nBottom) override;
  void SaveValue(IXMLDOMDocumentPtr pDocument, IXMLDOMElementPtr pParent) override;
  void LoadValue(IXMLDOMElementPtr pParent) override;

  std::vector<CWrappingScreen*> EmbeddedScreens() override;
  formparts::CBaseTab* TabObject() const;
  BOOL IsSingleSlot() const;
  // The facade in the page slot of tab item n (slot 0 in single-slot mode), or NULL.
  CWrappingScreen* GetPage(int nItem) const;
  CWrappingScreen* GetCurrentPage() const { return m_pCurrentPage; }
  int GetCurrentIndex() const { return m_nCurrentIndex; }
  // Selects the tab as the user does: page switch with start-up and "OnEventSelChange".
  void SelectTab(int nItem);
  void SetScreen(int nItem, const CString& strName);
  IDispatch* GetScreenObject(int nItem);
  void SetTile(int nItem, const CString& strText);
  // The area pages take inside the rectangle (the form rectangle at (0, 0), or the client).
  CRect PageArea(CRect rect) const;

  void OnSelChange() override;

 protected:
  void SetBindingFont(CFont* pFont) override;
  HRESULT InvokeMember(DISPID id, WORD flags, std::vector<VARIANT>& args, VARIANT* result) override;
  void DrawStyleLeft(CDC* pDC, CRect rc) override;
  void DrawStyleRight(CDC* pDC, CRect rc) override;
  void DrawVertical(CDC* pDC, CRect rc, bool bRight);

  // Raises CInvalidArgException for an index that is no tab item.
  void CheckItem(int nItem) const;
  // Raises CInvalidArgException for an index that is no page slot.
  void CheckSlot(int nSlot) const;
  void SwitchPage(int nOld, int nNew, BOOL bSkipStart);
  BOOL LoadPage(CWrappingScreen* pScreen, int nItem, BOOL bSkipStart);
  void ClearSlot(int nSlot);
  void DestroyPages();
  CScreenManager* ContainingManager() const { return OwningManager(); }

  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

  std::vector<CWrappingScreen*> m_pages;  // owned; a slot is NULL until its page loads
  int m_nCurrentIndex;
  HFONT m_hTabFont;  // not owned
  int m_nSizeMode;
  CFont* m_pDefaultFont;  // not owned
  CWrappingScreen* m_pCurrentPage;
  int m_nFullWidth;
  int m_nSelChanging;
};

// The control of a "ScreenCtrl" or "Tab" form object and its window object, or NULL for any
// other object. A tab's form object (a CBaseTabEX) is told its control.
FORMRUNNER_API CIFControl* CreateEmbeddingControl(const CString& strType, formparts::CBaseObject* pObject,
                                                  CWnd** ppSelf);
// The embedding part of a control, or NULL.
FORMRUNNER_API CEmbeddingControl* EmbeddingControlOf(CIFControl* pControl);
