#pragma once
// A back-test report as read back from its report file, and one line of the list of saved
// reports. In-process records: the loaded report owns what its pointers hold.
#include <cstdint>

#include "platform/afxcoll.h"
#include "platform/afxstr.h"
#include "stratlab/reports/simbasicdata.h"
#include "stratlab/shell/module.h"

class CWnd;
struct STRATEGY_REPORT;
struct TRADE_INFO;
struct DATA_OBJECT;
template <class T>
class CArrayEx;

// One input of the strategy: its name and value text.
struct ReportInput {
  CString Name;
  CString Value;
};

struct STRATLAB_API SavedReport {
  SavedReport() = default;
  SavedReport(const SavedReport&) = delete;
  SavedReport& operator=(const SavedReport&) = delete;
  ~SavedReport();
  // Frees what the record holds and empties it; nUser is kept.
  void Clear();
  // Exchanges the loaded contents (not nUser) with another record.
  void Swap(SavedReport& other);

  int nUser = 0;  // the caller's own; the reader leaves it untouched
  int nMajor = 0;
  int nMinor = 0;
  int nFirstDate = 0;  // yyyymmdd of the basic data's first and last time
  int nLastDate = 0;
  CWnd* pCanvas = nullptr;  // a loaded report has no canvas
  SimBasicData BasicData;
  int StopFlags[5] = {};  // stop-loss, trailing, profit target, inactivity, end of day
  STRATEGY_REPORT* pReport = nullptr;
  TRADE_INFO* pTradeInfo = nullptr;
  CPtrArray* pPositions = nullptr;  // POSITION_INFO, each with its POSITION_CORE trades
  CPtrArray* pResults = nullptr;    // SIGNAL_RESULT, each with its SIGNAL_CORE list or none
  CPtrArray* pInputs = nullptr;     // ReportInput
  CArrayEx<DATA_OBJECT>* pBars = nullptr;
};

// One saved report of the Simulation folder.
struct SavedReportEntry {
  int nSelected = 0;
  CString FileName;
  CString FullPath;
  SimBasicData BasicData;
};
