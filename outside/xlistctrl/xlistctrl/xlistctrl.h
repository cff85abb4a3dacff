#pragma once
// CXListCtrl: a report-style list control whose sub-items can show check boxes. A check-box
// cell keeps its state as its text ("1" ticked, "0" not), so it moves with the row wherever
// the row's texts move (inserting, deleting, sorting by text); the control paints such a
// cell as a box. The boxes show values only: clicking them changes nothing.
#include "platform/afxcmn.h"

#ifndef XLISTCTRL_API
#define XLISTCTRL_API PLATFORM_EXPORT
#endif

class XLISTCTRL_API CXListCtrl : public CListCtrl {
  DECLARE_DYNAMIC(CXListCtrl)

 public:
  CXListCtrl();
  ~CXListCtrl() override;

  // nCheckedState 1 ticks the cell's box, 0 shows it empty, -1 takes the box away (the cell
  // is then empty). FALSE for a row or column that does not exist.
  BOOL SetCheckbox(int nItem, int nSubItem, int nCheckedState);
  // 1, 0, or -1 for a cell without a box.
  int GetCheckbox(int nItem, int nSubItem) const;

  // The box of a cell, centred in it (a square of the row's height less four pixels, at most
  // 13 pixels).
  static CRect BoxRect(const CRect& cell);

 protected:
  afx_msg void OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  bool IsBoxColumn(int nSubItem) const;
  unsigned boxColumns_ = 0;  // bit n: column n has had a box
};
