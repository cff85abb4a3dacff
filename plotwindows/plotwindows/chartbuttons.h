#pragma once
// CClickCommandButton: a rollover button of the chart toolbars that reports a left press to
// its parent as WM_TIV_CHART_CLICK_COMMAND (wParam its id, lParam its window) instead of
// pressing.
#include "widgetplus/buttons.h"

#ifndef PLOTWINDOWS_API
#define PLOTWINDOWS_API PLATFORM_EXPORT
#endif

class PLOTWINDOWS_API CClickCommandButton : public CXTRollOverButton {
 public:
  CClickCommandButton();
  ~CClickCommandButton() override;

 protected:
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()
};
