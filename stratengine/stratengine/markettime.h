#pragma once
// Market time: the session table of a code record, the static time functions of the engine
// window (period kinds, session ends and bar starts, daylight-saving dates, exchange-time
// conversion, bar end times) and the engine window's time-zone switch between every series in
// its own exchange time and all series in one common zone.
//
// Dates are yyyymmdd, times of day HHMMSSxxxx (the four trailing digits pass unchanged),
// session times HHMMSS, GMT offsets signed HHMM. Date-times are legacykit's 64-bit form.
#include <cstddef>
#include <cstdint>

#include "platform/afxcoll.h"
#include "platform/afxwin.h"

#ifndef STRATENGINE_API
#define STRATENGINE_API PLATFORM_EXPORT
#endif

struct CODE_INFO;
struct DATA_OBJECT;
class CStockBase;

// A GMT offset that is not set.
constexpr LONG kGmtNotSet = 2147483647;

#pragma pack(push, 1)
struct _MARKET_SESSION {
  int32_t start;  // HHMMSS
  int32_t end;    // HHMMSS; not after start: the session crosses midnight
  int32_t flags;  // bits matched against a lookup's flags
};

// The session part of a code record (83 bytes).
struct _MARKET_TIME {
  char marketKind;         // '9': every session applies to every lookup
  double exchangeRate;     // other market data, carried
  int16_t reserved;
  int16_t dstStartMonth;   // 0: no daylight saving
  int16_t dstStartWeek;    // 1-5, 9 the last
  int16_t dstEndMonth;
  int16_t dstEndWeek;
  int16_t gmtOffset;       // HHMM of the exchange
  int16_t sessionCount;    // at most 5
  _MARKET_SESSION sessions[5];
};
#pragma pack(pop)
static_assert(sizeof(_MARKET_SESSION) == 12, "session entry");
static_assert(sizeof(_MARKET_TIME) == 83, "market time travels inside the code record");
static_assert(offsetof(_MARKET_TIME, dstStartMonth) == 11 && offsetof(_MARKET_TIME, dstStartWeek) == 13 &&
                  offsetof(_MARKET_TIME, dstEndMonth) == 15 && offsetof(_MARKET_TIME, dstEndWeek) == 17 &&
                  offsetof(_MARKET_TIME, gmtOffset) == 19 && offsetof(_MARKET_TIME, sessionCount) == 21 &&
                  offsetof(_MARKET_TIME, sessions) == 23,
              "market time fields by offset");

// The static time functions of the engine window.
class STRATENGINE_API CMarketTime {
 public:
  // External period kind to the series' kind (-1 for an unknown one); minutes become seconds.
  static int ConvertPeriodKind(LONG lKind, LONG& lPeriod);
  // 1 when a is earlier than b.
  static int CheckPackTime(LONGLONG a, LONGLONG b);
  // t minus the shift time.
  static LONGLONG GetNewTime(LONGLONG t);
  // The week-th weekday (1 Sunday) of the month in the year of lDate; week 9, and a fifth
  // weekday the month does not have, give the month's last one. 0 for a year before 1900 or
  // a month outside 1-12.
  static LONG CalcSMTime(LONG lDate, short nMonth, short nWeek, int nWeekday);
  // The code's GMT offset on lDate, 100 more inside daylight saving; the year's switch dates
  // are cached in the three references.
  static LONG GetDiffGMTTime(LONG lDate, LONG& lCachedYear, LONG& lDstStart, LONG& lDstEnd, const CODE_INFO* pCode);
  // Shifts a date and time by an HHMM offset: subtracted with nFlag nonzero, added with 0.
  static void ConvExchangeTime(LONG lGmtOffset, ULONG& ulDate, ULONG& ulTime, int nFlag);
  // The end of the session holding the date-time; the date-time itself without one.
  static LONGLONG GetMarketTime(const _MARKET_TIME* pTable, LONGLONG llDateTime, ULONG ulFlags, LONG lShiftMinutes);
  // The start of the bar of kind and period that holds the date-time.
  static LONGLONG AdjustMarketTime(const _MARKET_TIME* pTable, LONGLONG llDateTime, int nKind, int nPeriod,
                                   ULONG ulFlags, LONG lShiftMinutes);
  // Sets the end time of a new bar from its start; 1.
  static int ConvertBaseTime(DATA_OBJECT* pBar, int nKind, int nPeriod, const _MARKET_TIME* pTable, ULONG ulFlags,
                             LONG lShiftMinutes, int nReserved, LONG lGmtOffset);
};

// The engine window as its series see it: the stock list (the main series and the reference
// series), the base GMT offset of the chart and the time-zone switch. The engine window class
// derives from CWnd and from this.
class STRATENGINE_API CSeriesHost : public CMarketTime {
 public:
  CSeriesHost();
  virtual ~CSeriesHost();

  CObList* GetStockList() { return &m_StockList; }
  int GetStockCount() const { return static_cast<int>(m_StockList.GetCount()); }
  int GetComplexTimeZone() const { return m_nComplexTimeZone; }
  LONG GetTimeZoneValue() const { return m_lTimeZone; }
  int GetTimeZoneApplied() const { return m_nTimeZoneApplied; }
  void SetDestoryMode(int nMode) { m_nDestroyMode = nMode; }
  int GetDestoryMode() const { return m_nDestroyMode; }

  // The chart's common GMT offset; kGmtNotSet when there is none.
  virtual LONG GetBaseGMTTime();
  virtual void SetBaseGMTTime(LONG lOffset);
  // The main series, or null.
  virtual CStockBase* GetMainStockObject();
  // A series with this reference number got new bars.
  virtual void OnAppendStockData(LONG lReferenceNo);
  // Redraws the formula results after bar times moved.
  virtual int CalcFormulaDrawResult(int nMode);
  // Hands the real-time thread the zone mode and offset.
  virtual void SetThreadTimeZone(int nMode, LONG lOffset);

  void SetComplexTimeZone(int nMode, LONG lOffset);
  // A series changes to pCode (pStock given), a series with pCode is added (pStock null) or one
  // went (pCode null): the zone mode follows whether the series' offsets differ.
  virtual void CheckTimeZone(const CODE_INFO* pCode, int nMode, CStockBase* pStock);

 protected:
  CObList m_StockList;
  int m_nComplexTimeZone;
  LONG m_lTimeZone;
  int m_nTimeZoneApplied;
  int m_nDestroyMode;
  LONG m_lBaseGMTTime;
};
