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

struct SYSTRADE_INFO;
struct TRADE_INFO;

// One symbol of the real-time thread: the main symbol (key 0) or a reference entry (key -1
// until the engine gives it its reference number). Queued and packed records are owned here.
struct STRATENGINE_API REALTIME_SYMBOL {
  REALTIME_SYMBOL();
  ~REALTIME_SYMBOL();
  REALTIME_SYMBOL(const REALTIME_SYMBOL&) = delete;
  REALTIME_SYMBOL& operator=(const REALTIME_SYMBOL&) = delete;
  // Frees the queued and packed records and resets the trackers (the code, key, period and
  // market time stay).
  void Reset();
  // Drops the packed entries from the front of the incoming list.
  void Compact();

  char code[41] = {};             // blank-filled to 40
  int key = -1;
  _MARKET_TIME marketTime = {};   // as received
  _MARKET_TIME shiftedTime = {};  // in the time-zone view's zone
  LONG lastDate = 0;              // the loaded data's last date and time
  ULONG lastTime = 0;
  double lastVolume = 0;
  LONG lastTradeDay = 0;
  ULONG prevTime = 0;
  LONGLONG barStart = 0;
  LONGLONG nextBar = 0;
  int pending = 0;
  int tickCount = 0;
  int lastSequence = 1;
  int marketKindValue = 1;
  int sessionShift = 0;           // minutes
  int periodKind = 0;             // compression code: 0 tick, 1 second, 2 minute, 3 day, 4 week, 5 month
  int periodCount = 0;
  int summerState = 0;            // 0 not worked out, 1 standard time, 2 summer time
  char marker = '0';
  double lastPrice = 0;
  double lastHigh;                // the largest double: high/low tracking off
  double lastLow;
  int untracked = 0;              // records were queued while high/low tracking was off
  CPtrArray ownIncoming;
  CPtrArray* incoming;            // UPDATECHART_DATA*; the base's list for the main symbol
  int consumed = 0;               // leading incoming entries already packed (null)
  CPtrArray packed;               // PACKED_UPDATE_DATA*
};

// The real-time thread of one engine window. Records are copies: the thread owns what it
// queues and packs until PopPackedRecord hands a packed record over (the caller deletes it).
// The packing step runs on the thread; every other operation is called from the GUI thread.
class STRATENGINE_API CSysChartAutoSiseRcvThread : public legacykit::CUpdateRcvBaseThread {
 public:
  CSysChartAutoSiseRcvThread();
  ~CSysChartAutoSiseRcvThread() override;

  // Queues one update (header and size 180) for the main symbol and every reference entry
  // of its code; 1 when a symbol took the record.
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
  // On: the execution mode and the cost and forced-exit parts of the settings are kept; off:
  // the settings, the last trade time and the end-of-day stop are cleared.
  void SetTradeSettings(int bOn, const SYSTRADE_INFO* pInfo);
  // The kept settings: their quantity and cost fields and forced exits, the rest 0; 0 (and
  // *pOut all 0) while none are kept.
  int GetTradeSettings(TRADE_INFO* pOut);
  void SetSysTradeLastTime(LONGLONG llTime);
  LONGLONG GetSysTradeLastTime();
  int GetTradeExecuteMode();
  void SetEarlyBirdTime(int nTenths);
  // End-of-day stop, HHMMSS; -1 none.
  void SetStopEndOfDay(LONGLONG llStop);
  LONGLONG GetStopEndOfDay();
  void SetExtendedRecordFlag(int bOn);
  // The library usage type the records are read by (foreign exchange sides, the record just
  // under a second old, counted sides): the engine hands over its process setting, which the
  // thread never reads itself.
  void SetLibraryUsage(int nUsage);
  // Key 0 the main symbol, else the reference entry of that key; only while both bar times
  // are still unknown.
  void SetBarStartTime(int nKey, LONGLONG llStart);
  // Switches the time-zone view: on, records are shown in the zone of the HHMM offset
  // instead of their exchange's; packed records still queued are moved along.
  void SetComplexTimeZone(int bOn, LONG lOffset);
  // Folds the queued main records up to llTime into *pOut by the day rule and makes llTime
  // the last data time; 1 when a record was taken.
  int MergeMainDataBefore(LONGLONG llTime, LONG lTradingDay, PACKED_UPDATE_DATA* pOut);
  // Moves the first packed record of key 0 (the main symbol) or of the entry of that key to
  // pOut.
  void PopPackedRecord(int nKey, CPtrArray* pOut);

  // Reference entries.
  void AddRefCode(const char* pszCode, const _MARKET_TIME* pMarketTime);
  void ChangeRefCode(const char* pszCode, int nKey, const _MARKET_TIME* pMarketTime);
  // The first entry of the code whose key is nKey or unset (any key for -1); 1 when removed.
  int RemoveRefCode(const char* pszCode, int nKey);
  void RemoveAllRefCodes();
  void ResetRefCodeBuffers();
  // The first entry of the code with that key, or without one yet, takes the key and the
  // period settings.
  void SetRefPeriodProperty(const char* pszCode, int nKey, int nPeriodKind, int nPeriod, double dLastVolume,
                            int nTickCount, int nMarketKindValue, double dLastPrice, char chMarker, double dLastHigh,
                            double dLastLow, int nSessionShift);
  // The entry of a code, null without one; valid until the entry is removed.
  REALTIME_SYMBOL* GetRefCodeThreadInfo(const char* pszCode);
  // Every entry's code, 40 characters each.
  CString GetRefCodeList();
  int GetRefCodeCount();
  // The entry of nKey drops its queued records up to llTime and takes it as its last data.
  void RemoveRefCodeBeforeTimeData(LONGLONG llTime, const char* pszCode, int nKey, ULONG ulTradingDay);

  // Records dropped because their date or time is not a calendar value.
  int GetInvalidRecordCount();
  // Internal kind and count of the main period.
  int GetMainPeriodKind();
  int GetMainTickCount();

 private:
  bool PackSymbol(REALTIME_SYMBOL& s, bool bMain);
  int TakeRecord(REALTIME_SYMBOL& s, const UPDATECHART_DATA& in);
  // A taken record: session and trading-day changes, then the tick direction and, with
  // high/low tracking on, synthetic session ticks; out gets the ticks and the record.
  void QueueTaken(REALTIME_SYMBOL& s, const UPDATECHART_DATA& in, CPtrArray& out);
  // Once high/low tracking is on, the records queued while it was off are taken again from
  // the loaded data's time on.
  void TrackQueued(REALTIME_SYMBOL& s, ULONG ulFromTime);
  REALTIME_SYMBOL* FindRef(int nKey);
  // Seconds from a symbol's exchange time to the view's zone; 0 while the view is off.
  LONGLONG ZoneShiftSeconds(const REALTIME_SYMBOL& s) const;
  void WorkOutSummerTime(REALTIME_SYMBOL& s, LONG lDate);
  void RebuildShiftedTime(REALTIME_SYMBOL& s);
  static void ShiftPacked(REALTIME_SYMBOL& s, LONGLONG llSeconds);

  REALTIME_SYMBOL m_Main;
  CPtrArray m_arSubBuffer;  // REALTIME_SYMBOL* of the reference entries
  int m_bTrade = 0;
  int m_nExecuteMode = 0;
  TRADE_INFO* m_pTradeCopy = nullptr;  // the cost and forced-exit parts
  LONGLONG m_llLastTradeTime = 0;
  LONGLONG m_llStopEndOfDay = -1;
  LONGLONG m_llFirstValidTime = -1;
  int m_bExtended = 0;
  int m_nEarlyBird = 0;
  int m_nLibraryUsage = 0;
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
  // older than the last bar (ignored).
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
  // Sets the end of a new bar from its start: a period later, bounded by its session's end,
  // for minute and second bars; the trading day's end for day, week and month bars.
  static void SetBarEnd(DATA_OBJECT& bar, const REALTIME_BAR_RULE& rule);
  // 1 when a tick is not older than the last bar: not before its start for time-based bars
  // (their end lies ahead), not before its last tick for the others.
  static int IsAfterLastBar(const DATA_OBJECT& last, const DATA_OBJECT& tick, int nPeriodKind);
  // Folds a tick into a bar.
  static void MergeTick(DATA_OBJECT& bar, const DATA_OBJECT& tick);
  // Same month, or same week (at most 6 days apart, weekday not going back).
  static int SameMonth(LONG a, LONG b);
  static int SameWeek(LONG earlier, LONG later);
};
