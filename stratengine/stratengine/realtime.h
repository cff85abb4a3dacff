#pragma once
// Real-time prices: the update records that cross deliverables, and the engine's real-time
// thread, which queues the records of its main symbol, drops those not newer than the loaded
// data, marks the tick direction and packs runs of records that do not change the bar.
#include <cstddef>
#include <cstdint>

#include "legacykit.h"
#include "stratengine/markettime.h"

#ifndef STRATENGINE_API
#define STRATENGINE_API PLATFORM_EXPORT
#endif

#pragma pack(push, 1)
// The update header; its size value counts the two words and the record.
struct UPDATE_DATA_HEADER {
  int32_t kind;
  int32_t flag;  // only 1 is taken
  void* record;
};

struct UPDATECHART_DATA {
  char code[40];
  uint32_t date;       // yyyymmdd
  uint32_t time;       // HHMMSSxxxx
  uint32_t tradeDate;  // trading day
  int32_t barSequence;
  int32_t updateKind;  // 4 and 5 are ignored, 1 to 3 close a bar
  double price;
  double changeSign;
  double change;
  double open;
  double high;
  double low;
  double auxPrice1;
  double auxPrice2;
  int32_t auxValue1;
  int32_t auxValue2;
  double volume;  // accumulated
  double tickVolume;
  double turnover;  // accumulated
  double tickTurnover;
  int32_t openInterest;
  int32_t tradeCount;
};

struct UPDATESIMPLE_DATA {
  char code[40];
  uint32_t date;
  uint32_t time;
  double price;
};

// A packed record of the thread: the record, its counts and the market time it was
// converted with.
struct PACKED_UPDATE_DATA {
  UPDATECHART_DATA data;
  int32_t buyCount;
  int32_t sellCount;
  double buyVolume;
  double sellVolume;
  int32_t totalCount;
  const _MARKET_TIME* marketTime;
};
#pragma pack(pop)

constexpr long kUpdateChartSize = 180;   // 8 header bytes and the record
constexpr long kUpdateSimpleSize = 64;

static_assert(sizeof(UPDATECHART_DATA) == 172, "chart update record");
static_assert(sizeof(UPDATESIMPLE_DATA) == 56, "simple update record");
static_assert(offsetof(UPDATECHART_DATA, date) == 40 && offsetof(UPDATECHART_DATA, time) == 44 &&
                  offsetof(UPDATECHART_DATA, tradeDate) == 48 && offsetof(UPDATECHART_DATA, barSequence) == 52 &&
                  offsetof(UPDATECHART_DATA, updateKind) == 56 && offsetof(UPDATECHART_DATA, price) == 60 &&
                  offsetof(UPDATECHART_DATA, changeSign) == 68 && offsetof(UPDATECHART_DATA, change) == 76 &&
                  offsetof(UPDATECHART_DATA, open) == 84 && offsetof(UPDATECHART_DATA, high) == 92 &&
                  offsetof(UPDATECHART_DATA, low) == 100 && offsetof(UPDATECHART_DATA, auxPrice1) == 108 &&
                  offsetof(UPDATECHART_DATA, auxPrice2) == 116 && offsetof(UPDATECHART_DATA, auxValue1) == 124 &&
                  offsetof(UPDATECHART_DATA, auxValue2) == 128 && offsetof(UPDATECHART_DATA, volume) == 132 &&
                  offsetof(UPDATECHART_DATA, tickVolume) == 140 && offsetof(UPDATECHART_DATA, turnover) == 148 &&
                  offsetof(UPDATECHART_DATA, tickTurnover) == 156 &&
                  offsetof(UPDATECHART_DATA, openInterest) == 164 && offsetof(UPDATECHART_DATA, tradeCount) == 168,
              "chart update fields by offset");
static_assert(offsetof(UPDATESIMPLE_DATA, date) == 40 && offsetof(UPDATESIMPLE_DATA, time) == 44 &&
                  offsetof(UPDATESIMPLE_DATA, price) == 48,
              "simple update fields by offset");

// The real-time thread of one engine window. Records are copies: the thread owns what it
// queues and packs until PopPackedRecord hands a packed record over (the caller deletes it).
// The packing step runs on the thread; every other operation is called from the GUI thread.
class STRATENGINE_API CSysChartAutoSiseRcvThread : public legacykit::CUpdateRcvBaseThread {
 public:
  CSysChartAutoSiseRcvThread();
  ~CSysChartAutoSiseRcvThread() override;

  // Queues one update (header and size 180); 1 when the record was taken.
  int RcvAutoUpdateData(LONG nLen, BYTE* pData) override;
  int RcvAutoUpdateDataEX(LONG nLen, BYTE* pData, int nMode);
  void PackRcvData() override;
  void CleanUp() override;
  LONGLONG GetValidFirstDataTime() override;
  CString GetStringLog() override;

  void SetMainCode(const char* pszCode, const _MARKET_TIME* pMarketTime);
  CString GetMainCode();
  // Chart period kind and period, and the trackers seeded from the loaded bars; a last high of
  // the largest double leaves high/low tracking off.
  void SetMainPeriodProperty(int nPeriodKind, int nPeriod, double dLastVolume, int nTickCount, int nMarketKindValue,
                             double dLastPrice, char chMarker, double dLastHigh, double dLastLow, int nSessionShift);
  void SetEarlyBirdTime(int nTenths);
  // End-of-day stop, HHMMSS; -1 none.
  void SetStopEndOfDay(LONGLONG llStop);
  void SetExtendedRecordFlag(int bOn);
  void SetBarStartTime(int nKey, LONGLONG llStart);
  // Switches the time-zone view: on, records are shown in the zone of the HHMM offset
  // instead of their exchange's; packed records still queued are moved along.
  void SetComplexTimeZone(int bOn, LONG lOffset);
  // Folds the queued main records up to llTime into *pOut by the day rule and makes llTime
  // the last data time; 1 when a record was taken.
  int MergeMainDataBefore(LONGLONG llTime, LONG lTradingDay, PACKED_UPDATE_DATA* pOut);
  // Moves the first packed record of key 0 (the main symbol) to pOut.
  void PopPackedRecord(int nKey, CPtrArray* pOut);
  // Records dropped because their date or time is not a calendar value.
  int GetInvalidRecordCount();
  // Internal kind and count of the main period.
  int GetMainPeriodKind();
  int GetMainTickCount();

 private:
  bool PackMain();
  void QueueCopy(const UPDATECHART_DATA& rec);
  int SessionOf(ULONG ulTime) const;
  // Seconds from exchange time to the view's zone; 0 while the view is off.
  LONGLONG ZoneShiftSeconds() const;
  void ShiftPacked(LONGLONG llSeconds);

  char m_szMainCode[41] = {};
  _MARKET_TIME m_MainMarketTime = {};
  LONG m_lLastDate = 0;
  ULONG m_ulLastTime = 0;
  double m_dLastVolume = 0;
  LONG m_lLastTradeDay = 0;
  ULONG m_ulPrevTime = 0;
  LONGLONG m_llBarStart = 0;
  LONGLONG m_llNextBar = 0;
  int m_bPending = 0;
  int m_nTickCount = 0;
  int m_nLastSequence = 1;
  int m_nMarketKindValue = 1;
  int m_nSessionShift = 0;
  char m_chMarker = '0';
  double m_dLastPrice = 0;
  double m_dLastHigh;
  double m_dLastLow;
  CPtrArray m_arMainBuffer;  // PACKED_UPDATE_DATA*
  LONGLONG m_llStopEndOfDay = -1;
  LONGLONG m_llFirstValidTime = -1;
  int m_bExtended = 0;
  int m_nEarlyBird = 0;
  int m_nInvalidCount = 0;
  int m_bTimeZone = 0;
  LONG m_lTimeZoneOffset = 0;
};

// ---- Bars from packed records (GUI thread) ---------------------------------------------------

template <class T>
class CArrayEx;
using CDataObjectArray = CArrayEx<DATA_OBJECT>;

// What the bar rules need of a series. Sessions are not looked at here: a series with
// sessions runs the session test before it calls ApplyTickToBars.
struct REALTIME_BAR_RULE {
  int periodKind;  // 0 tick, 1 minute (period in seconds), 2 month, 3 week, 4 day, 5 second, 7 volume
  int period;
  int fillGaps;  // flat bars in minute and second gaps
  const double* priceScale = nullptr;  // kind 6: pairs (bound, step) in band order
  int priceScaleCount = 0;              // pairs
  const _MARKET_TIME* sessions = nullptr;  // minute and second bars: the code's sessions
  ULONG sessionFlags = 1;                  // the series' market kind
  LONG shiftMinutes = 0;
  int* changeCounter = nullptr;  // kind 8: the series' price-change counter
};

class STRATENGINE_API CRealtimeBars {
 public:
  // The bar of a packed record, with the price, volume and turnover exponents of its code.
  static void MakeBar(const PACKED_UPDATE_DATA& rec, int nPriceExp, int nVolumeExp, int nTurnoverExp, DATA_OBJECT* pBar);
  // Applies one tick bar (its base price the record's, kept on a new trading day): 0 nothing, 1 merged into the last bar, 2 bars appended, 4 a tick
  // not after the last bar (ignored).
  static int ApplyTickToBars(CDataObjectArray& bars, const DATA_OBJECT& tick, int nUpdateKind,
                             const REALTIME_BAR_RULE& rule);
  // A whole-tick record: trade count -1 replaces the last bar (1), 1 appends the bar (2),
  // any other value changes nothing (0).
  static int ApplyWholeTick(CDataObjectArray& bars, const DATA_OBJECT& tick, int nTradeCount);
  // A price moved up or down by n steps of the price-scale pairs.
  static double MovePriceUp(double dPrice, int n, const double* pScale, int nPairs);
  static double MovePriceDown(double dPrice, int n, const double* pScale, int nPairs);
  // The session test of a last bar start and a tick: 0 same session (or at most one
  // session), -3 neither in one, -1 the tick after the last bar's session, else the start of
  // the tick's period in its new session.
  static LONGLONG SessionTest(LONGLONG llLast, LONGLONG llTick, const REALTIME_BAR_RULE& rule, LONGLONG llPeriod);
  // Folds a tick into a bar.
  static void MergeTick(DATA_OBJECT& bar, const DATA_OBJECT& tick);
  // Same month, or same week (at most 6 days apart, weekday not going back).
  static int SameMonth(LONG a, LONG b);
  static int SameWeek(LONG earlier, LONG later);
};
