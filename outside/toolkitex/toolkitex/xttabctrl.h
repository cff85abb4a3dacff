#pragma once
// Tab controls that manage one view per tab: CXTTabViewList keeps the views (windows
// shown in the page area of the tab, one at a time); CXTTabCtrlBase is the toolkit's
// tab base with the view operations and the drawing steps; CXTTabCtrl is the older
// edition's tab control, a CTabCtrl that draws its own flat tabs.
#include "toolkitex/xtglobals.h"

class CDocument;
struct CCreateContext;

// The views of one tab control: each tab's window, shown over the page area while its
// tab is the active one. Views made by the list (from a run-time class) are destroyed
// with it; windows handed to it are only hidden.
class TOOLKITEX_API CXTTabViewList {
 public:
  CXTTabViewList();
  ~CXTTabViewList();

  void Attach(CTabCtrl* pTabCtrl) { m_pTabCtrl = pTabCtrl; }
  // A new tab at iIndex (-1: at the end) with a window made from the class as a child of
  // the tab control, or with the given window (made a child of the tab control).
  BOOL AddView(LPCSTR lpszLabel, CRuntimeClass* pViewClass, CCreateContext* pContext, int iIndex, int iIconIndex);
  BOOL AddView(LPCSTR lpszLabel, CWnd* pView, int iIndex, int iIconIndex);
  void DeleteView(int nView, BOOL bDestroyWnd);
  void DeleteAllViews(BOOL bDestroyWnd);
  int GetCount() const { return static_cast<int>(m_views.GetSize()); }
  CWnd* GetView(int nView) const;
  int FindView(const CWnd* pView) const;
  // Shows the view of nView over the page area and hides the others; the active index.
  void ShowView(int nView);
  int GetActive() const { return m_nActive; }
  CWnd* GetActiveView() const { return GetView(m_nActive); }
  // The page area in the tab control's client coordinates.
  CRect GetPageRect() const;
  // Places the active view over the page area again.
  void RecalcLayout();

 private:
  struct View {
    CWnd* pWnd;
    BOOL bOwned;
  };
  CTabCtrl* m_pTabCtrl;
  CArray<View, const View&> m_views;
  int m_nActive;
};

// The tab base of the older edition: view operations and the drawing steps of its
// controls. The control class hands itself to AttachTabCtrl.
class TOOLKITEX_API CXTTabCtrlBase {
 public:
  CXTTabCtrlBase();
  virtual ~CXTTabCtrlBase();

  virtual BOOL AddView(LPCSTR lpszLabel, CRuntimeClass* pViewClass, CDocument* pDoc = nullptr,
                       CCreateContext* pContext = nullptr, int iIndex = -1, int iIconIndex = -1);
  virtual BOOL AddView(LPCSTR lpszLabel, CWnd* pView, int iIndex = -1, int iIconIndex = -1);
  BOOL AddControl(LPCSTR lpszLabel, CWnd* pControl, int iIndex = -1, int iIconIndex = -1) {
    return AddView(lpszLabel, pControl, iIndex, iIconIndex);
  }
  virtual void DeleteView(int nView, BOOL bDestroyWnd = TRUE);
  void DeleteAllViews(BOOL bDestroyWnd = TRUE);
  int GetViewCount() const { return m_views.GetCount(); }
  CWnd* GetView(int nView) const { return m_views.GetView(nView); }
  CWnd* GetActiveView() const { return m_views.GetActiveView(); }
  int GetActiveIndex() const { return m_views.GetActive(); }
  // Selects the tab and shows its view (with OnSelChange).
  virtual void SetActiveView(int nView);
  void SetActiveView(CWnd* pView);
  // Shows the view of its tab without changing the selection.
  void ActivateView(CWnd* pView);
  // The page area: the tab control's display area in its client coordinates.
  void GetChildRect(CRect& rcChild) const;

  // The window told about selection changes (the parent when none is set).
  void SetNotifyWnd(CWnd* pWnd) { m_pNotifyWnd = pWnd; }
  CWnd* GetNotifyWnd() const;

  // Drawing settings.
  void SetBoldFont(BOOL bBold) { m_bBoldFont = bBold; }
  BOOL IsBoldFont() const { return m_bBoldFont; }
  void SetXPBorder(BOOL bBorder) { m_bXPBorder = bBorder; }
  BOOL IsXPBorder() const { return m_bXPBorder; }
  int GetTabSpacing() const { return m_nTabSpacing; }

  // The tab control's drawing steps for each tab side; rcSel is the selected tab.
  virtual void OnDrawTop(CDC* pDC, CRect rcClient, CRect rcSel);
  virtual void OnDrawBottom(CDC* pDC, CRect rcClient, CRect rcSel);
  virtual void OnDrawLeft(CDC* pDC, CRect rcClient, CRect rcSel);
  virtual void OnDrawRight(CDC* pDC, CRect rcClient, CRect rcSel);
  // A new tab was chosen: the old view hides, the new one shows.
  virtual void OnSelChange();
  virtual void OnSelChanging() {}

 protected:
  void AttachTabCtrl(CTabCtrl* pTabCtrl);
  // One tab's face and text (shared by the four sides).
  void DrawTabItem(CDC* pDC, int nItem, CRect rcItem, BOOL bSelected);
  void DrawTabText(CDC* pDC, int nItem, CRect rcItem, BOOL bSelected);
  // The whole control: background, tabs of the style's side, page frame.
  void PaintTabs(CDC* pDC);

  CTabCtrl* m_pTabCtrl;
  CXTTabViewList m_views;
  CWnd* m_pNotifyWnd;
  BOOL m_bBoldFont;    // the selected tab's text in bold
  BOOL m_bXPBorder;    // a frame around the page area
  int m_nTabSpacing;   // gap between a tab's edge and its image and text
  CPen m_penOutline;   // the tabs' outline (3-D dark shadow)
  CPen m_penLight;     // the inner light line of the selected tab
  CPen m_penShadow;    // the shadow side of unselected tabs
};

class TOOLKITEX_API CXTTabCtrl : public CTabCtrl, public CXTTabCtrlBase {
  DECLARE_DYNAMIC(CXTTabCtrl)
 public:
  CXTTabCtrl();
  ~CXTTabCtrl() override;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()
};
