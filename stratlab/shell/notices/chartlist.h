#pragma once
// The chart window list .\SystemChart.dat: the notice windows of every process with strategy
// charts, in INI form ([p_list] count=n, keys "0" .. "n-1" each a window handle in decimal),
// through which the formula manager and other tools reach them. The processes share it under
// one session-wide name claim, taken by register and unregister alike; unregister writes the
// remaining entries to .\TSystemChart.dat and renames that over the list in one step, so a
// reader always sees a whole list.
#include "platform/export.h"
#include "platform/wintypes.h"

#ifndef STRATLAB_API
#define STRATLAB_API PLATFORM_EXPORT
#endif

namespace stratlab::notices {

// Appends the window as key "count" and counts it; a missing or non-positive count starts
// at key "0". FALSE when the list could not be written.
BOOL RegisterChartWindow(HWND hWnd);
// Takes the window out: the last entry deletes the list, others are renumbered from "0" in
// their order. Nothing when the list is missing. FALSE when the rewrite failed (the list is
// then left as it was).
BOOL UnregisterChartWindow(HWND hWnd);

// Takes out the entries whose window no longer exists (their process ended) and keeps the
// others; nothing when the list is missing or every entry is alive. FALSE when the rewrite
// failed (the list is then left as it was).
STRATLAB_API BOOL PruneChartWindows();

// The list's file name, as the system writes it.
extern const char kChartListFile[];

}  // namespace stratlab::notices
