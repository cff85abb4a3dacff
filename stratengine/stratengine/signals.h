#pragma once
// What the engine window hands the chart's host about a strategy's signals: the signal record
// with its settings snapshot, and the record of the host's strategy monitor. They stay in the
// process: fields are read by name, the pointers are real.
#include <cstdint>

#include "platform/afxcoll.h"
#include "platform/afxstr.h"
#include "platform/afxwin.h"
#include "stratengine/series.h"

// A new signal of a strategy; built for one host call and freed after it.
struct EXPORT_SIGNAL_INFO {
  CODE_INFO CodeInfo = {};       // the main series' code record
  int32_t Excute = 0;
  int32_t EnterPrice = 0;
  int32_t ExitPrice = 0;
  int32_t GroupIndex = 0;
  int32_t Mail = 0;
  int32_t MultiAccount = 0;
  CPtrArray Accounts;            // M_ACCOUNT_INFO entries of the settings, not copies
  CString StrategyName;
  CString PeriodText;
  void* ExtInfo = nullptr;       // the settings' block of the host
  int32_t Incomplete = 0;        // 1: an exit before the strategy's first order
  int32_t Contracts = 0;
  int32_t Type = 0;              // 1 long entry, 2 long exit, 3 short entry, 4 short exit
  int32_t OrderKind = 0;
  int32_t BarSequence = 1;       // of the last real-time record applied to the main series
  HWND Window = nullptr;         // the engine window
  LONGLONG Time = 0;
  double Price = 0;
  double PriceField1 = 0;        // the current price
  double PriceField2 = 0;        // the last bar's second and third integer fields
  double PriceField3 = 0;
  double PriceField4 = 0;        // the fourth and fifth price figures
  double PriceField5 = 0;
  CString SignalName;
  CString SignalKey;             // exits only
};

// The strategy's settings at a signal.
struct TIVLOG_INFO {
  char Code[40] = {};
  int32_t RequestCount = 0;      // the eleventh field of the main series' request
  int32_t ChartKind = 0;
  int32_t PeriodKind = 0;        // the request's five leading fields
  int32_t Period = 0;
  int32_t Adjusted = 0;
  int32_t TickGap = 0;
  int32_t TodayTickGap = 0;
  CString Name;
  CString FilePath;
  int32_t Start = 0;
  int32_t Reserved[4] = {};
  int32_t TradeStartFlag = 0;
  int32_t RunState3 = 0;
  float EnterCost2 = 0;
  float ExitCost2 = 0;
  float EnterSlippage2 = 0;
  float ExitSlippage2 = 0;
  int32_t CostMethod = 0;
  int32_t SlippageMethod = 0;
  int32_t ForceExit = 0;
  int32_t MaxPosition = 0;
  int32_t MaxMethod = 0;
  float MaxLoss = 0;
  int32_t TrailingPosition = 0;
  int32_t TrailingMethod = 0;
  int32_t TrailingPerMethod = 0;
  float TrailingProfit = 0;
  float TrailingFloor = 0;
  int32_t ProfitPosition = 0;
  int32_t ProfitMethod = 0;
  float ProfitTarget = 0;
  int32_t InaPosition = 0;
  int32_t InaMethod = 0;
  float InaMinChage = 0;
  int32_t InaPeriod = 0;
  int32_t EndPosition = 0;
  int32_t EndTime = 0;
  int32_t PyramidKind = 0;
  float PyramidCount = 0;
  float PyramidAmount = 0;
};

// A strategy as the host's strategy monitor keeps it.
struct SYSTEM_MONITOR_INFO {
  int32_t Excute = 0;
  int32_t MultiAccount = 0;
  int32_t OpenContracts = 0;
  int32_t Start = 0;
  int32_t EnterPrice = 0;
  int32_t ExitPrice = 0;
  void* Host = nullptr;
  void* ExtInfo = nullptr;
  HWND Window = nullptr;
  char Code[40] = {};
  CString SymbolName;
  CString PeriodText;
  CString StrategyName;
  CString AccountNumber;         // the first account's, in single-account mode
  CString AccountName;
  CString SignalKey;
  CPtrArray* Sequences = nullptr;  // SEQUENCE_SIGNAL copies, freed by the engine after the call
};

// Monitor notices.
enum : int { kMonitorSystemPosition = 6029 };
// Report codes of SetSystemReport after a real-time check.
enum : int { kReportSignalsExamined = 33, kReportNoSignal = 17, kReportTickBar = 8192 };
