#pragma once
// A diagnostic for end-to-end runs. When TERMINAL_WATCH_FILE names a file, the terminal
// appends one line per event to it: the log-in completed with each connection's state,
// the registration of the instrument named by TERMINAL_WATCH_INSTRUMENT ("CODE" or
// "EXCHANGE:CODE"), the first quote that reaches that receiver with its price, and the
// first snapshot and the first real-time quote shown by each watch-list ticker cell, and the
// first real-time quote each board row takes.
// Without TERMINAL_WATCH_FILE nothing happens.
#include <string>

#include "terminal.h"

class CMainFrame;

// Called once the log-in of every connection has completed.
TERMINAL_API void E2EWatchLoginComplete(CMainFrame* pFrame);
// A watch-list ticker cell shows a quote from a reply (bRealtime 0) or from the real-time
// feed (1); only the first of each per cell is written.
TERMINAL_API void E2EWatchTickerQuote(const char* pszCell, int bRealtime, const char* pszCode, double dPrice);

// When TERMINAL_WATCH_ORDERS names orders ("CODE:QTY" buys at the start price,
// "CODE:QTY:+N" or ":-N" N ticks off it; "wait" writes "orders-waiting" and waits, at most
// 60 s, for the file "go" in TERMINAL_WATCH_SHOTS; "reconnect" answers the lost-connection
// dialog with OK, which restarts the terminal; comma separated), types them one after
// another into the order dialog as a screen opens it, confirming each, and writes the
// answers, the notices and the ledger's change notices at the sending window, the
// order-log lines, the pop-ups, the notice list, the connection states, the inquiry
// screen's rows, the re-login monitor after a lost connection and the order-log file's
// lines, the ledger's refresh and funds queries as they fall due and leave, and the
// ledger's books of the account at the end (its working orders, every order of its order
// book with its status, and its positions); "orders-done" ends them.
// Pictures go to TERMINAL_WATCH_SHOTS when set, with the mark "orders-sent" there once an
// order is typed: a terminal started again in that folder sends none of them again.
TERMINAL_API void E2EWatchStartOrders(CMainFrame* pFrame, const std::string& file);
