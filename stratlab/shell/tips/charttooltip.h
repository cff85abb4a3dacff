#pragma once
// The canvas view's data tip: a tool tip that lays out and paints its own multi-line text
// beside the cursor, kept inside the monitor and off the cursor.
#include "platform/afxcmn.h"
#include "stratlab/shell/module.h"

class STRATLAB_API CChartToolTip : public CToolTipCtrl {
 public:
  CChartToolTip();
  ~CChartToolTip() override;

  // The window rectangle of a text of nLines lines, the widest nWidth pixels, each
  // nLineHeight high, for the cursor at ptCursor, kept inside rcLimit and off the cursor.
  static CRect PlaceTip(CPoint ptCursor, int nWidth, int nLines, int nLineHeight, const CRect& rcLimit);
  // The text shown, without carriage returns, split at line feeds.
  static void SplitLines(const CString& strText, CStringArray& lines);
  // The font all data tips share (null before the first tip exists).
  static CFont* GetSharedFont();

 protected:
  CString CurrentText();
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg LRESULT OnPrint(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnPrintClient(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};
