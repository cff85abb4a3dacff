#pragma once
// The current edition's tab control: a CTabCtrl with a view per tab (CXTTabExBase) and a
// notification window; the control keeps the common control's own drawing, which derived
// controls replace.
#include "toolkitex/xttabctrl.h"
#include "toolkitpro/xtpglobals.h"

namespace toolkitpro {

// The view-list side of the tab control.
class TOOLKITPRO_API CXTTabExBase {
 public:
  CXTTabExBase();
  virtual ~CXTTabExBase();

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
  // Shows the view of its tab (the tab's window comes to the front, the others hide).
  void ActivateView(CWnd* pView);
  void GetChildRect(CRect& rcChild) const { rcChild = m_views.GetPageRect(); }

  // The window told about selection changes and handed the views' commands; the
  // tab control's parent when none is set.
  void SetNotifyWnd(CWnd* pWnd) { m_pNotifyWnd = pWnd; }
  CWnd* GetNotifyWnd() const;

  // The tab control reported a new selection.
  virtual void OnSelChange();
  virtual void OnSelChanging() {}

 protected:
  void AttachTabCtrl(CTabCtrl* pTabCtrl);
  CTabCtrl* m_pTabCtrl;
  CXTTabViewList m_views;
  CWnd* m_pNotifyWnd;
};

class TOOLKITPRO_API CXTTabCtrl : public CTabCtrl, public CXTTabExBase {
  DECLARE_DYNAMIC(CXTTabCtrl)
 public:
  CXTTabCtrl();
  ~CXTTabCtrl() override;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()
};

}  // namespace toolkitpro

// The view-list base has no namesake in the older edition.
using toolkitpro::CXTTabExBase;
