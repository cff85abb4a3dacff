#pragma once
// A diagnostic for end-to-end runs. When TERMINAL_WATCH_FILE names a file, the terminal
// appends one line per event to it: the log-in completed with each connection's state,
// the registration of the instrument named by TERMINAL_WATCH_INSTRUMENT ("CODE" or
// "EXCHANGE:CODE"), and the first quote that reaches that receiver with its price.
// Without TERMINAL_WATCH_FILE nothing happens.
#include "terminal.h"

class CMainFrame;

// Called once the log-in of every connection has completed.
TERMINAL_API void E2EWatchLoginComplete(CMainFrame* pFrame);
