#pragma once
// The sheet-tab control: tabs along its bottom edge, each with a window of the owner's that
// fills the control above the tabs while its tab is selected. A click on a tab selects it and
// tells the parent (WM_NOTIFY, TCN_SELCHANGE); arrows at the left scroll tabs that do not
// fit.
#include <vector>

#include "platform/afxwin.h"
#include "toolkitpro/xtpglobals.h"

class TOOLKITPRO_API CXTExcelTabCtrl : public CWnd {
  DECLARE_DYNAMIC(CXTExcelTabCtrl)
 public:
  CXTExcelTabCtrl();
  ~CXTExcelTabCtrl() override;

  // The low byte of the style is kept as the control's flags.
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  // The tab's index; at the end for -1 or past the last. The window stays its owner's; it
  // becomes a child of this control where it is not already.
  int InsertItem(int nItem, LPCSTR lpszLabel, CWnd* pWndItem);
  // The window of a removed tab is hidden, not destroyed.
  BOOL DeleteItem(int nItem);
  void DeleteAllItems();
  int GetItemCount() const { return static_cast<int>(m_items.size()); }
  // -1 for none.
  int GetCurSel() const { return m_nSel; }
  // Shows the tab's window and hides the others; the previous selection.
  int SetCurSel(int nItem);
  CWnd* GetItemWnd(int nItem) const;
  CString GetItemText(int nItem) const;
  BOOL SetItemText(int nItem, LPCSTR lpszLabel);
  // The first tab of the label (letter case ignored unless bMatchCase); -1 for none.
  int FindItem(LPCSTR lpszLabel, BOOL bMatchCase = FALSE) const;
  // A tab's rectangle in the control's client coordinates (empty when scrolled away).
  CRect GetItemRect(int nItem) const;
  // The area the windows fill, in client coordinates.
  CRect GetPageRect() const;
  DWORD GetTabFlags() const { return m_dwFlags; }
  int GetTabHeight() const;

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnWindowPosChanged(WINDOWPOS* lpwndpos);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetFont(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  struct Item {
    CString label;
    CWnd* pWnd;
  };
  void Layout();
  int TabWidth(int nItem) const;
  int ArrowsWidth() const;

  std::vector<Item> m_items;
  int m_nSel = -1;
  int m_nFirstShown = 0;
  DWORD m_dwFlags = 0;
  HFONT m_hFont = nullptr;
};
