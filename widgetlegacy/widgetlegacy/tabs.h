#pragma once
// The page tab control (property pages inside a dialog's placeholder) and the coloured
// tab control of the older control library.
#include "basekit/window_messages.h"
#include "platform/afxcmn.h"
#include "platform/afxprop.h"
#include "toolkitex/xttabctrl.h"
#include "widgetlegacy/common.h"

namespace widgetlegacy {
#define WM_TIVCOLORTAB_SELCHANGE 35288

// A child property sheet that tells its parent when the page changes.
class WIDGETLEGACY_API CTabNotifySheet : public CPropertySheet {
 public:
  CTabNotifySheet() = default;

 protected:
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

// A tab-control placeholder replaced at subclassing by a sheet of the added pages.
class WIDGETLEGACY_API CXTPageTabCtrl : public CTabCtrl {
 public:
  CXTPageTabCtrl() = default;
  ~CXTPageTabCtrl() override;

  int GetActiveIndex() const { return m_sheet.GetActiveIndex(); }
  int GetPageIndex(CPropertyPage* pPage) { return m_sheet.GetPageIndex(pPage); }
  int GetPageCount() const { return m_sheet.GetPageCount(); }
  CPropertyPage* GetActivePage() const { return m_sheet.GetActivePage(); }
  BOOL SetActivePage(int nPage) { return m_sheet.SetActivePage(nPage); }
  BOOL SetActivePage(CPropertyPage* pPage) { return m_sheet.SetActivePage(pPage); }
  void SetTitle(const char* lpszText, UINT nStyle = 0) { m_sheet.SetTitle(lpszText, nStyle); }
  BOOL Create(CWnd* pParent, DWORD dwStyle, DWORD dwExStyle) { return m_sheet.Create(pParent, dwStyle, dwExStyle); }
  void AddPage(CPropertyPage* pPage) { m_sheet.AddPage(pPage); }
  void RemovePage(CPropertyPage* pPage) { m_sheet.RemovePage(pPage); }
  void RemovePage(int nPage) { m_sheet.RemovePage(nPage); }
  void EndDialog(int nResult) { m_sheet.EndDialog(nResult); }
  CPropertySheet* GetPropertySheet() { return &m_sheet; }
  CPropertyPage* GetPage(int nPage) const { return m_sheet.GetPage(nPage); }
  CTabCtrl* GetTabControl() const { return m_sheet.GetTabControl(); }
  void SetFinishText(const char* lpszText) { m_sheet.SetFinishText(lpszText); }
  void SetWizardButtons(DWORD dwFlags) { m_sheet.SetWizardButtons(dwFlags); }
  void SetWizardMode() { m_sheet.SetWizardMode(); }
  BOOL PressButton(int nButton);
  BOOL ModifyTabStyle(DWORD dwRemove, DWORD dwAdd);

  CTabNotifySheet m_sheet;

 protected:
  void PreSubclassWindow() override;
};

// A toolkit tab control that paints its tabs in its own colours with cut corners.
class WIDGETLEGACY_API CXTTivColorTab : public CXTTabCtrl {
 public:
  CXTTivColorTab();
  ~CXTTivColorTab() override;

  void SetTabBodyColor(COLORREF clr);
  void SetTabHeadColor(COLORREF clrFill, COLORREF clrText);
  void SetTabSelHeadColor(COLORREF clrFill, COLORREF clrText);
  void ResetTabColor();
  void SetTopTabHeightGap(int nGap) { m_nTopTabHeightGap = nGap; }
  void SetBoxingMode(WORD nMode) { m_nBoxingMode = nMode; }
  BOOL IsBoxingMode() const { return (m_nBoxingMode & 1) == 0; }

  void OnDrawTop(CDC* pDC, CRect rcClient, CRect rcSel) override;
  void OnDrawBottom(CDC* pDC, CRect rcClient, CRect rcSel) override;
  void OnSelChange() override;

  int m_nTopTabHeightGap;
  COLORREF m_crBody;
  COLORREF m_crHead, m_crHeadText;
  COLORREF m_crSelHead, m_crSelHeadText;
  WORD m_nBoxingMode;

 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  void DrawTabs(CDC* pDC, CRect rcClient, CRect rcSel, bool bTop);
};

}  // namespace widgetlegacy
