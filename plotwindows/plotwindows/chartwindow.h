#pragma once
// The chart windows' shared services that the terminal's main frame and the strategy order
// manager use: the one strategy order manager of the process, the one signal alert window
// and the user price settings of a strategy.
#include "platform/afxwin.h"

#ifndef PLOTWINDOWS_API
#define PLOTWINDOWS_API PLATFORM_EXPORT
#endif

class PLOTWINDOWS_API CTivChartWindow {
 public:
  // The strategy order manager window, or null when none exists.
  static CWnd* GetSystemOrderMan();

  // The signal alert window of the process (a CSysAlertDlg): created under the application's
  // main window the first time, restored and brought to the top later; the parent is shown
  // and focused too. Null when the window cannot be created.
  static CWnd* CreateSysAlertWnd();
  // The same under the main frame the chart window knows.
  CWnd* CreateSystemAlertWnd();

  // What TivSetUserPriceSetup does: edits the entry half (nEntry non-zero) or the exit half of
  // the strategy's order extension block pRecord (a TRADE_EXTEND_INFO) in the user price
  // dialog, modal under the active window; bBothDirections: the strategy trades long and short.
  // The block changes only when the user confirms.
  static void EditUserPriceSetup(void* pRecord, int nEntry, int bBothDirections);
};
