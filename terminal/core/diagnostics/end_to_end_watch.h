#pragma once
// A diagnostic for end-to-end runs. When TERMINAL_WATCH_FILE names a file, the terminal
// appends one line per event to it: the log-in completed with each connection's state,
// the registration of the instrument named by TERMINAL_WATCH_INSTRUMENT ("CODE" or
// "EXCHANGE:CODE"), the first quote that reaches that receiver with its price, and the
// first snapshot and the first real-time quote shown by each watch-list ticker cell, and the
// first real-time quote each board row takes.
// Without TERMINAL_WATCH_FILE nothing happens.
#include "terminal.h"

class CMainFrame;

// Called once the log-in of every connection has completed.
TERMINAL_API void E2EWatchLoginComplete(CMainFrame* pFrame);
// A watch-list ticker cell shows a quote from a reply (bRealtime 0) or from the real-time
// feed (1); only the first of each per cell is written.
TERMINAL_API void E2EWatchTickerQuote(const char* pszCell, int bRealtime, const char* pszCode, double dPrice);
