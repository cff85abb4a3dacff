#pragma once
// CCheckListBox: an owner-drawn list box (fixed height, with strings) whose items carry a
// check box. A click on an item's box, or the space bar on the selected item, toggles it and
// tells the parent with WM_COMMAND and CLBN_CHKCHANGE.
#include "platform/afxcoll.h"
#include "platform/afxstdctl.h"

constexpr UINT CLBN_CHKCHANGE = 40;

class PLATFORM_AFX_API CCheckListBox : public CListBox {
  DECLARE_DYNAMIC(CCheckListBox)

 public:
  CCheckListBox();
  ~CCheckListBox() override;

  // The owner-draw and string styles are added to the given style.
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) override;
  // BS_CHECKBOX, BS_AUTOCHECKBOX, BS_3STATE or BS_AUTO3STATE; a manual style toggles nothing
  // by itself but still notifies.
  void SetCheckStyle(UINT nStyle);
  UINT GetCheckStyle() const { return m_nStyle; }
  // 0 unchecked, 1 checked, 2 indeterminate (three-state styles only).
  void SetCheck(int nIndex, int nCheck);
  int GetCheck(int nIndex) const;
  void Enable(int nIndex, BOOL bEnabled = TRUE);
  BOOL IsEnabled(int nIndex) const;
  // The box's rectangle inside an item's rectangle.
  CRect OnGetCheckPosition(const CRect& rectItem) const;

  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
  void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;

 protected:
  // A dialog's list measured its items before it was subclassed: the height is set here.
  void PreSubclassWindow() override;
  // Keeps the check states beside the items as strings are added, inserted and removed, and
  // handles the clicks and the space bar.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  int ItemHeight() const;
  void Toggle(int nIndex);
  CDWordArray m_states;  // low byte the check, bit 8 disabled
  UINT m_nStyle = BS_AUTOCHECKBOX;
};
