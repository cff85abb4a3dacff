#pragma once
// The roads' drivers, a library the terminal loads when a road names it (the terminal's
// core/diagnostics/road_hooks.h). When TERMINAL_WATCH_FILE names a file, the library
// appends one line per event to it: the log-in completed with each connection's state,
// the registration of the instrument named by TERMINAL_WATCH_INSTRUMENT ("CODE" or
// "EXCHANGE:CODE"), the first quote that reaches that receiver with its price, and the
// first snapshot and the first real-time quote shown by each watch-list ticker cell, and the
// first real-time quote each board row takes.
// Without TERMINAL_WATCH_FILE nothing happens.
#include <string>

#include "terminal.h"
#include "core/diagnostics/road_hooks.h"

class CMainFrame;

// Called once the log-in of every connection has completed.
void E2EWatchLoginComplete(CMainFrame* pFrame);
// A watch-list ticker cell shows a quote from a reply (bRealtime 0) or from the real-time
// feed (1); only the first of each per cell is written.
void E2EWatchTickerQuote(const char* pszCell, int bRealtime, const char* pszCode, double dPrice);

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
void E2EWatchStartOrders(CMainFrame* pFrame, const std::string& file);

// When TERMINAL_WATCH_BOOK_ORDER is "CODE:BELOW:LOWER" (TERMINAL_WATCH_SHOTS naming the
// folder of its pictures and marks), opens 2103 and then 2001 from the menu, chooses CODE in
// 2001 and, once its order book shows five levels a side, holds for the mark "book.go"; then
// clicks the best ask, sets the order dialog's price BELOW ticks under it and confirms; once
// both order lists show the order working it holds for "rested.go", pictures the right click's
// menu on 2001's row, double-clicks the row, sets the modify dialog's price LOWER ticks lower
// and confirms; once both lists show the new price it holds for "modified.go", then clicks the
// row and presses F3. The clicks and keys are the platform's synthetic mouse and keys where the
// screen shows the windows (xdotool's on a screen, TERMINAL_WATCH_SCREEN_HOLD set). Every
// confirmation is accepted. "book-road done" ends it.
void E2EWatchStartBookOrder(CMainFrame* pFrame, const std::string& file);

// When TERMINAL_WATCH_UPDATE_SECONDS is a number of seconds (1 to 600), counts from the
// log-in on the updates the real-time drain stores per registered code; once they have
// passed it writes "updates EXCHANGE:CODE count=N" for every code registered on the
// exchange-API connection (a continuous code under its own name) and then
// "updates-done codes=N without-updates=M".
void E2EWatchStartUpdateCount(CMainFrame* pFrame, const std::string& file);

// When TERMINAL_WATCH_DATA_LINK is 1, writes the data server's link each time it changes
// ("data-link state=STATE recovering=0|1 attempts=N") and, each second the screens took
// quotes, the real-time quotes the watch-list tickers, the board rows and the open charts
// have taken since the log-in ("data-link moves ticker=N board=N chart=N").
void E2EWatchStartDataLink(CMainFrame* pFrame, const std::string& file);
// The real-time quotes the ticker cells and the board rows have taken so far.
void E2EWatchQuoteCounts(long* pTicker, long* pBoard);

// When TERMINAL_WATCH_FORM_PRESS is "NUMBER:BUTTON:FILE", presses the button of that control
// name on the open user screen of that menu number once the file FILE appears (and removes
// the file), as a click does ("form-press NUMBER BUTTON"), then accepts the order confirmation
// that follows ("form-confirmation TITLE"); "form-press done" ends it. A confirmation that
// shows while the screen is open before the press is refused ("form-confirmation before the
// press TITLE").
void E2EWatchStartFormPress(CMainFrame* pFrame, const std::string& file);

// When TERMINAL_WATCH_OPTION_LEGS is 1, writes "option-legs waiting" and waits for the file
// "legs-go" in TERMINAL_WATCH_SHOTS (else beside the watch file); then opens the strategy
// analysis (5501) from the menu and adds three legs as a click on its add button (添加品种)
// and a click on the symbol dialog's chain add them: the call and the put of the middle
// strike and the call one strike up ("option-legs leg"). Once the legs are quoted
// ("option-legs quote") and the expiration chart draws them, it writes what the chart's
// control holds ("option-chart", one "option-curve" per curve with its points and range),
// pictures the screen, opens the chart's property dialog from its button, pictures it and
// closes it with its Cancel button; "option-legs done" (or "option-legs done incomplete:
// WHY") ends it.
void E2EWatchStartOptionLegs(CMainFrame* pFrame, const std::string& file);

// When TERMINAL_WATCH_STRATEGY names a delivered strategy (letters, digits, '_'), writes
// "strategy-waiting" and waits for the file "strategy-go" in TERMINAL_WATCH_SHOTS (else
// beside the watch file), then opens the strategy chart (6001) on TERMINAL_WATCH_INSTRUMENT,
// turns it to one-tick bars from its toolbar, registers a monitor of its own with the
// strategy order manager, applies the delivered MACD from the chart's indicator command and
// the strategy from its strategy command: it chooses each in its chooser ("strategy-chooser"),
// sets the moving-average cross's inputs Fast 1 and Slow 2, one lot, price kind 8, trading
// from the next entry and the order mode in the trade settings ("strategy-sheet"): automatic orders for the signed-in account (the confirmation pressed,
// "strategy-confirm"), or alert orders when TERMINAL_WATCH_STRATEGY_MODE is "alert" (the
// alert window's order button is pressed for each signal; "strategy-alert"), each by the
// messages a click sends; "strategy-applied" says whether the chart then shows the strategy.
// It writes one line per monitor notice ("strategy-notice"), per answer of the manager's
// order frames ("strategy-order 3525") and per trade notice that reaches the manager
// ("strategy-trade 2046"). Once the first two signals' orders have filled (at most 150 s) it
// pictures the chart, opens the monitor screen (6002; "strategy-monitor-screen opened
// CLASS"), writes its signal and order rows without the account and pictures its tabs;
// "strategy-done" (or "strategy-done incomplete") ends it.
// When TERMINAL_WATCH_STRATEGY_MODE is "optimise" it opens the simulation chart (6012) instead,
// applies the strategy from its strategy command with ranges for both inputs in the input
// dialog (its optimisation box ticked; "strategy-sheet optimise") and one lot, notes the
// optimiser's progress window from its creation to its end ("strategy-progress", a picture at
// the run's end), then sorts the grid of the optimisation report that the end opens by a click
// on its net-profit heading and writes its rows and its best row ("strategy-optimise").
// TERMINAL_WATCH_STRATEGY_PERIOD ("minute:N" or "tick:N", default "tick:1"), _INPUTS
// ("NAME=VALUE,...", default "Fast=1,Slow=2") and _PRICE (a price kind, default 8, or
// "delivered": the sheet's kinds left as they are) change what is applied. With
// TERMINAL_WATCH_STRATEGY_MINUTES N the run is timed: the chart's canvas is tagged and the
// watch checks in under the tag ("strategy-bars tag="), writes the day's limits and the bars
// at the apply ("strategy-limits", "strategy-bars at-apply"), each append to the main series
// ("strategy-bar appended="), the chart's own signals ("strategy-chart-signal") and, for each
// signal the manager takes, its time and the chart's current price ("strategy-signal"); once
// the newest bar starts N + 1 minutes after the first one appended it writes the bars gained
// and their times ("strategy-bars at-end", "strategy-bar-time"), closes the chart and opens
// the monitor screen as above.
void E2EWatchStartStrategy(CMainFrame* pFrame, const std::string& file);
// When TERMINAL_WATCH_AUTOMATION names a strategy of the strategy list: once the file
// TERMINAL_WATCH_AUTOMATION_GO exists, opens the automation screen from its menu entry
// ("automation-menu"), double-clicks the strategy in its tree ("automation-tree"), answers
// the setting dialog with automatic orders and the account TERMINAL_WATCH_AUTOMATION_ACCOUNT
// (default demo01) in every row ("automation-setting"), then writes the applied row
// ("automation-applied"), every script message ("automation-script"), every order the play
// window gives the order list ("automation-placed") and every change of an order-list row
// ("automation-order all|filled"), and "automation-done" once the strategy
// printed its fill and an account update after it. Pictures go to
// TERMINAL_WATCH_AUTOMATION_SHOTS.
void E2EWatchStartAutomation(CMainFrame* pFrame, const std::string& file);
