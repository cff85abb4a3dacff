#pragma once
// What a strategy chart canvas and the script objects that follow it share: the interface the
// objects give the canvas (IScriptChart), the canvas's read interface (IExportChart), the
// records of a signal and of an incomplete signal, and the request that builds a whole chart in
// one call. Declarations only: both sides read this header and link nothing for it. Every call
// runs on the GUI thread; records passed by pointer belong to the caller and live for the call.
#include <cstdint>

#include "platform/afxcoll.h"
#include "platform/afxstr.h"
#include "platform/wintypes.h"

class IExportChart;

// One signal of the canvas's strategy.
struct CANVAS_SIGNAL_NOTICE {
  CString code;            // the item code of the signal (at most 40 characters)
  CString name;            // the signal's name
  int32_t apply = 0;       // the order mode of the settings
  int32_t count = -1;      // contracts
  int32_t signalKind = -1; // 1 long entry, 2 long exit, 3 short entry, 4 short exit
  int32_t signalType = -1; // order kind
  double price = 0.0;
  int64_t dateTime = 0;    // date (yyyymmdd) x 10^10 + time
};
using SPOT_CHART_SIGNAL = CANVAS_SIGNAL_NOTICE;

// One order of a bar's order block that the strategy keeps in time sequence (an incomplete
// signal); made by the strategy for the caller, who frees it.
struct SEQUENCE_SIGNAL {
  int32_t OrderKind = 0;   // the signal's type code
  int32_t Side = 0;        // a further code, passed through
  int32_t Type = 0;        // the signal's kind code
  int32_t Contracts = 0;
  uint32_t CodeTable = 0;  // the chart host's code-table reference of the main series
  LONGLONG BarTime = 0;    // date (yyyymmdd) x 10^10 + time
  double Price = 0;
  CString Name;
};
using SPOT_INCOMPLETE_SIGNAL = SEQUENCE_SIGNAL;

// The object that follows a canvas. The canvas keeps the pointer from check-in until it is
// destroyed (OnChartClosed) or the object checks out; slots in this order.
class IScriptChart {
 public:
  // A bar was appended to series dataNo (1 the main series, then the reference series).
  virtual void OnBarAppended(int nDataNo) = 0;
  // nKind 1: the canvas's data are loaded and readable through pChart.
  virtual void SetExportChart(int nKind, IExportChart* pChart) = 0;
  // The canvas goes; its interface must not be used afterwards.
  virtual void OnChartClosed() = 0;
  // SEQUENCE_SIGNAL* of the strategy, at least one.
  virtual void OnRiseIncompleteSignal(CPtrArray* pSignals) = 0;
  virtual void OnRiseSignal(const SPOT_CHART_SIGNAL* pSignal) = 0;

 protected:
  ~IScriptChart() = default;
};

// What a read without a value answers (bits 0x43EE240000000000).
constexpr double kExportNoValue = 1.7374887362395374e19;

// The canvas's read interface: bar values of its series (numbered from 1, the main series
// first, bars counted back from the newest), its formulas' plot values, its strategy's open
// contracts and signal sequence. Reads answer kExportNoValue, -1, 0 or an empty text when there
// is nothing to read; they never change the canvas.
class IExportChart {
 public:
  virtual double GetClose(int nSeries, int nBarsAgo) = 0;
  virtual double GetHigh(int nSeries, int nBarsAgo) = 0;
  virtual double GetIndicatorValue(const char* lpszName, int nPlot, int nBarsAgo) = 0;
  virtual CString GetFullCode(int nSeries) = 0;
  virtual double GetLow(int nSeries, int nBarsAgo) = 0;
  // The bar's doubles at offsets 48 and 56 (the amount and the open interest).
  virtual double GetValue48(int nSeries, int nBarsAgo) = 0;
  virtual double GetOpen(int nSeries, int nBarsAgo) = 0;
  virtual double GetValue56(int nSeries, int nBarsAgo) = 0;
  virtual double GetPaintBarValue(const char* lpszName, int nPlot, int nBarsAgo) = 0;
  // The bar's date-time split at 10^10: the date (yyyymmdd) and the time; -1 without a bar.
  virtual int GetDate(int nSeries, int nBarsAgo) = 0;
  virtual double GetShowMeValue(const char* lpszName, int nPlot, int nBarsAgo) = 0;
  virtual int GetTime(int nSeries, int nBarsAgo) = 0;
  virtual double GetVolume(int nSeries, int nBarsAgo) = 0;
  // Removes the object's first registration; one not registered changes nothing.
  virtual void CheckOut(IScriptChart* pChart) = 0;
  virtual int GetOpenContract() = 0;
  // The main strategy's SEQUENCE_SIGNAL records into the array (the caller's to free);
  // unchanged without a strategy.
  virtual void CopySignalSequence(CPtrArray* pSignals) = 0;

 protected:
  ~IExportChart() = default;
};

// ---- A whole chart in one call ------------------------------------------------------------------
// The caller owns every part.

// One symbol to load; the first becomes the main series.
struct CHART_SET_SERIES {
  CString code;
  int32_t barCount = 0;
  int32_t period = 0;
  int32_t periodKind = 0;     // 0 tick, 1 minute (period in seconds), 2 month, 3 week, 4 day, 5 second
  int32_t countUnit = 0;      // the low byte is taken
  int32_t revisedPrice = 0;
  int32_t tickGap = 0;
  int32_t requestExtra = -1;  // the request's market-kind word
};
using SPOT_CHART_ITEM = CHART_SET_SERIES;

// An indicator to add; inputs hold FormulaInput entries {name, value}.
struct CHART_SET_INDICATOR {
  int32_t exported = 0;  // 1: an exported indicator file
  CString name;
  char reserved = 0;
  CPtrArray* inputs = nullptr;
};
using SPOT_CHART_INDICATOR = CHART_SET_INDICATOR;

// The strategy to apply: kind 1 exported signal, 2 strategy, 3 compound condition, other a
// signal.
struct CHART_SET_STRATEGY {
  int32_t kind = 0;
  CString name;
  char reserved = 0;
  CPtrArray* inputs = nullptr;
  void* tradeInfo = nullptr;  // the trade settings record, copied whole (224 bytes)
};
using SPOT_CHART_SYSTEM = CHART_SET_STRATEGY;

struct CHART_SET_REQUEST {
  const char* title = nullptr;        // the canvas's title; the listener is kept only with one
  IScriptChart* listener = nullptr;
  CHART_SET_STRATEGY* strategy = nullptr;
  CPtrArray* series = nullptr;        // CHART_SET_SERIES*
  CPtrArray* indicators = nullptr;    // CHART_SET_INDICATOR*
};
using SPOT_CHART_REQ = CHART_SET_REQUEST;
