#pragma once
// The data of the performance report and the messages between the report window, its tab
// and the tab's pages. The window owns what the record points to and keeps it alive until
// its next refresh; the tab keeps a copy of the record and answers the pages' queries from it.
#include <cstdint>

struct SimBasicData;
struct STRATEGY_REPORT;
struct TRADE_INFO;
class CPtrArray;

// Ten pointer-size fields; any may be null.
struct PERFORMANCE_DATA {
  void* pReserved1;
  void* pReserved2;
  SimBasicData* pBasicData;
  STRATEGY_REPORT* pReport;
  int* pSpecialFuncs;     // five flags: the formula sets its stop loss, trailing stop, profit
                          // target, minimum-move exit and same-day exit
  TRADE_INFO* pTradeInfo;
  CPtrArray* pPositions;  // POSITION_INFO, in time order
  CPtrArray* pResults;    // the per-bar results of the first result set
  CPtrArray* pInputs;     // the input records of the strategy formula
  void* pBars;            // the main series' bar array (CDataObjectArray)
};
static_assert(sizeof(PERFORMANCE_DATA) == 10 * sizeof(void*), "ten pointer-size fields");

// To the performance window, from pages and dialogs that need the chart behind the report:
// the canvas, and the formula engine of its strategy (0 when a link is missing).
#define WM_TIV_RPT_GETSYSTEM 4725
#define WM_TIV_RPT_GETENGINE 4726
// To the tab and on to the page shown: wParam PERFORMANCE_DATA*, lParam the flags below.
#define WM_TIV_PERFORMANCE_UPDATE 4562
// Queries of the pages to the tab (wParam and lParam 0); each answers a field of the copy.
#define WM_TIV_RPT_GETDATA 4727
#define WM_TIV_RPT_GETBASICDATA 4728
#define WM_TIV_RPT_GETREPORT 4729
#define WM_TIV_RPT_GETPOSITIONS 4730
#define WM_TIV_RPT_GETRESULT 4731
#define WM_TIV_RPT_GETSPECIAL 4732
#define WM_TIV_RPT_GETINPUTS 4733
#define WM_TIV_RPT_GETTRADEINFO 4734
#define WM_TIV_RPT_GETBARS 4735
// wParam the pip-view flag; the tab keeps it and hands it to the page shown.
#define WM_TIV_RPT_SETPIPVIEW 4736
#define WM_TIV_RPT_GETPIPVIEW 4737
// From the trade list to the report window: wParam the bar index of a trade's signal (-1:
// the exit of an open trade); the chart shows that bar in the middle.
#define WM_TIV_RPT_GOTOSIGNAL 4774
// Prints the page shown: wParam CString* document title, lParam CString* header text.
#define WM_TIV_RPT_PRINT 4775

// Flags of WM_TIV_PERFORMANCE_UPDATE.
enum : int {
  kReportFresh = 0x1,        // a new back-test
  kReportNoResults = 0x4,    // the strategy has nothing to show
  kReportCleared = 15,       // the window was emptied; every field null
  kReportLiveLast = 0x10,    // recalculated on real-time data
  kReportLiveNew = 0x20,
  kReportPageShown = 0x200,  // the page became the selected one
  kReportPageFirst = 0x201,  // ... for the first time since the data changed
};

// The pages of the report tab, in tab order.
enum : int {
  kPageSummary = 0,
  kPageTrades = 1,
  kPagePeriods = 2,
  kPageStrategy = 3,
  kPageProfitLoss = 4,
  kPageGraphs = 5,
  kPageSettings = 6,
  kPageCount = 7,
};
