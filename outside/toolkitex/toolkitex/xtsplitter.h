#pragma once
// CXTSplitterWnd: the framework's splitter with the toolkit's additions: a flat look,
// columns and rows that can be hidden and shown, no full-window drag, a dotted tracker
// and a splitter that cannot be dragged.
#include "platform/afxsplitter.h"
#include "toolkitex/xtglobals.h"

// Splitter styles (SetSplitterStyle).
#define XT_SPLIT_FLAT 0x0001        // flat bars and borders
#define XT_SPLIT_NOSIZE 0x0002      // the bars cannot be dragged
#define XT_SPLIT_DOTTRACKER 0x0004  // a dotted tracker
#define XT_SPLIT_NOBORDER 0x0008    // no border around the panes

class TOOLKITEX_API CXTSplitterWnd : public CSplitterWnd {
  DECLARE_DYNAMIC(CXTSplitterWnd)
 public:
  CXTSplitterWnd();
  ~CXTSplitterWnd() override;

  void SetSplitterStyle(DWORD dwxStyle);
  DWORD GetSplitterStyle() const { return m_dwxStyle; }
  void SetFlatSplitter(BOOL bFlat);
  void EnableNoSize(BOOL bNoSize);

  // Hides a column (row) of a static splitter; its panes stay and come back with Show.
  BOOL HideColumn(int nColHide);
  BOOL ShowColumn();
  BOOL HideRow(int nRowHide);
  BOOL ShowRow();
  int GetHiddenColumn() const { return m_nHiddenCol; }
  int GetHiddenRow() const { return m_nHiddenRow; }

  void OnDrawSplitter(CDC* pDC, ESplitType nType, const CRect& rect) override;
  void OnInvertTracker(const CRect& rect) override;
  int HitTest(CPoint pt) const override;

  DWORD m_dwxStyle;
  int m_nHiddenCol;   // -1 none
  int m_nHiddenRow;   // -1 none
  BOOL m_bFullDrag;   // panes follow while dragging (kept off)
  BOOL m_bClipStyles;

 protected:
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()
};
