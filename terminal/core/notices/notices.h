#pragma once
// The terminal's notice windows: the notification pop-ups, the tray icons' signal
// display, the emergency notice viewer, the web notice window and the expiry list.
#include "basekit/screenmsg.h"
#include "platform/afxwin.h"
#include "terminal.h"

#include "core/notices/popup_list.h"
#include "core/notices/web_notices.h"
#include "core/notices/expiry_list.h"

namespace notice {

// The lines of a notice text: the pieces between line feeds, empty ones included; a
// trailing line feed gives a final empty line; an empty text gives none.
TERMINAL_API void CutNoticeLines(LPCSTR lpszText, CStringArray& lines);

// One row of the strategy-signal pop-up.
struct SIGNAL_ROW {
  CString strLabel;
  CString strValue;          // empty: no value item
  COLORREF clrValue = RGB(0, 0, 0);
  BOOL bBold = FALSE;
};
// The six rows the pop-up shows for a signal (labels of 62793, values by the record).
TERMINAL_API void BuildSignalRows(const SIGNAL_NOTICE_INFO& info, SIGNAL_ROW rows[6]);
// The tray icon's tool tip of a signal.
TERMINAL_API CString SignalTrayTip(const SIGNAL_NOTICE_INFO& info);

}  // namespace notice
