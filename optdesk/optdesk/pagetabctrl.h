#pragma once
// The page tab control of the option screens: a tab control on a dialog template that,
// once bound to its dialog control, hides itself and hosts the pages added beforehand in
// a property sheet laid over the control's rectangle. The sheet tells its parent (1563)
// when the user picks another tab and paints its background in the skin colour.
#include "optdesk/api.h"
#include "platform/afxprop.h"
#include "widgetbase/tabbase.h"

class OPTDESK_API CTivNotifySheet : public CPropertySheet {
 public:
  CTivNotifySheet();
  ~CTivNotifySheet() override;

  // The result the sheet ends with when a button ends it.
  void SetResult(int nResult) { m_nModalResult = nResult; }
  // The pages as added, also before the sheet has a window.
  INT_PTR GetAddedCount() const { return m_pages.GetSize(); }
  // Rebuilds m_psh's page block from the pages (public for the control and its tests).
  void BuildPages() { BuildPropPageArray(); }

 protected:
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  // One block of the pages' records back to back, each as long as its own dwSize.
  void BuildPropPageArray() override;
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  DECLARE_MESSAGE_MAP()
};

class OPTDESK_API CTivPageTabCtrl : public CTabBaseCtrl {
  DECLARE_DYNAMIC(CTivPageTabCtrl)
 public:
  CTivPageTabCtrl();
  ~CTivPageTabCtrl() override;

  // Makes the sheet (CPropertySheet::Create with the same arguments).
  BOOL Create(CWnd* pParentWnd, DWORD dwStyle = (DWORD)-1, DWORD dwExStyle = 0);
  CTivNotifySheet* GetSheet() { return &m_sheet; }
  CPropertySheet& Sheet() { return m_sheet; }

  // Before the sheet has a window: pages may be added, queries answer -1, 0 or none and
  // the other page operations do nothing.
  void AddPage(CPropertyPage* pPage);
  void RemovePage(CPropertyPage* pPage);
  void RemovePage(int nPage);
  int GetActiveIndex() const;
  int GetPageIndex(CPropertyPage* pPage);
  int GetPageCount() const;
  // An index outside the pages throws the invalid-argument exception.
  CPropertyPage* GetPage(int nPage) const;
  CPropertyPage* GetActivePage() const;
  BOOL SetActivePage(int nPage);
  BOOL SetActivePage(CPropertyPage* pPage);
  void SetTitle(LPCSTR lpszText, UINT nStyle = 0);
  CTabCtrl* GetTabControl() const;
  BOOL ModifyTabStyle(DWORD dwRemove, DWORD dwAdd);
  void SetFinishText(LPCSTR lpszText);
  void SetWizardButtons(DWORD dwFlags);
  void SetWizardMode();
  BOOL PressButton(int nButton);
  void EndDialog(int nResult);

 protected:
  void PreSubclassWindow() override;
  bool HasSheet() const { return m_sheet.GetSafeHwnd() != nullptr; }
  DECLARE_MESSAGE_MAP()

  mutable CTivNotifySheet m_sheet;
};
