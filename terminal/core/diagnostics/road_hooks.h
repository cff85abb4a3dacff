#pragma once
// The points where a road library sees the terminal. A road (an end-to-end test) names a
// library in TERMINAL_ROAD_LIBRARY; the terminal loads it at its start and asks it, through
// its export TerminalRoadHooks, for the object below, which it then tells of each point.
// Without the variable no library is loaded and every point is a no-op.
#include "platform/export.h"
#include "terminal.h"

class CMainFrame;

class CTerminalRoadHooks {
 public:
  // The log-in of every connection has completed.
  virtual void LoginComplete(CMainFrame* pFrame) = 0;
  // A watch-list ticker cell shows a quote from a reply (bRealtime 0) or from the feed (1).
  virtual void TickerQuote(const char* pszCell, int bRealtime, const char* pszCode, double dPrice) = 0;

 protected:
  ~CTerminalRoadHooks() = default;
};

// What the library exports under the name TerminalRoadHooks.
using TerminalRoadHooksEntry = CTerminalRoadHooks* (*)();

// Loads the road library of the path (TERMINAL_ROAD_LIBRARY at the start) and takes its hooks
// in place of any before. A library that cannot be loaded or lacks the export is reported on
// standard error and the terminal goes on with the hooks it had: FALSE.
BOOL LoadRoadLibrary(LPCSTR lpszPath);
// The library the environment names, if any: what the start calls.
void LoadNamedRoadLibrary();
// The points, passed on to the library's hooks when one is loaded.
void RoadLoginComplete(CMainFrame* pFrame);
void RoadTickerQuote(const char* pszCell, int bRealtime, const char* pszCode, double dPrice);
