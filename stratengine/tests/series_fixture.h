/*
 * Drives a CStockBase from a test without a real chart: TestStock answers the engine's virtual
 * queries from plain fields, so assigning to prop, code or host changes what the engine sees at
 * its next query. What the engine does in return is read back from the counters and lists in
 * TestHost and TestStock. Code and Bar start from zeroed records and fill in the fields the tests
 * depend on, and Bars collects such bars into the lists that the create, append and update calls
 * take.
 */
#pragma once
// A price series answering its virtual operations from a property record, an engine window
// holding the series, and builders of code records, session tables and bars.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine_fixture.h"
#include "legacykit.h"
#include "platform/afxwin.h"
#include "stratengine/series.h"

namespace seriestest {

// The defaults describe a five-minute series with both revisions off; a minute period is held in
// seconds, so 300 means 5 minutes.
struct SeriesProperty {
  int periodKind = 1;  // minute
  int period = 300;
  int down = 0;
  int gap = 0;
  int chartKind = 0;
  LONG marketKind = 1;
  LONG shiftMinutes = 0;
};

class TestHost : public CWnd, public CSeriesHost {
 public:
  std::vector<LONG> appended;
  std::vector<std::pair<int, LONG>> threadZones;
  int redraws = 0;
  void OnAppendStockData(LONG no) override { appended.push_back(no); }
  int CalcFormulaDrawResult(int) override { return ++redraws; }
  void SetThreadTimeZone(int mode, LONG offset) override { threadZones.emplace_back(mode, offset); }
};

class TestStock : public CStockBase {
 public:
  CODE_INFO code{};
  SeriesProperty prop;
  // Borrowed, and may stay null for a series that is tested without a window.
  CWnd* host = nullptr;
  double low = 0, high = 0;
  int recalcs = 0;

  int GetChartPeriodKind() override { return prop.periodKind; }
  int GetChartPeriod() override { return prop.period; }
  CODE_INFO* GetChartCodeTable() override { return &code; }
  int GetDownRevisionPriceFlag() override { return prop.down; }
  int GetGabRevisionPriceFlag() override { return prop.gap; }
  int GetChartKind() override { return prop.chartKind; }
  LONG GetMarketKind() override { return prop.marketKind; }
  LONG GetShiftMarketTime() override { return prop.shiftMinutes; }
  CWnd* GetMainWnd() override { return host; }
  void SetProperty(void* p) override {
    // Null leaves the record as it is; any other pointer must point to a SeriesProperty, because
    // the cast cannot check it.
    if (p) prop = *static_cast<SeriesProperty*>(p);
  }
  void* GetProperty() override { return &prop; }
  // The range is stored, not computed from the bars, so a test sets a starting range itself.
  void GetEntireMinMax(double& l, double& h) override { l = low, h = high; }
  void SetEntireMinMax(double l, double h) override { low = l, high = h; }
  void ReCalcTools() override { ++recalcs; }
  void SetReferenceNo(int n) { m_nReferenceNo = n; }
};

inline int Hms(int minutes) { return minutes / 60 * 10000 + minutes % 60 * 100; }

// Sessions as HHMMSS pairs, every one with flag 1.
inline _MARKET_TIME Sessions(std::initializer_list<std::pair<int, int>> list) {
  _MARKET_TIME t{};
  t.marketKind = '0';
  t.exchangeRate = 1.0;
  for (auto [start, end] : list) {
    _MARKET_SESSION& s = t.sessions[t.sessionCount++];
    s.start = start;
    s.end = end;
    s.flags = 1;
  }
  return t;
}

inline CODE_INFO Code(const char* full, int decimals, uint8_t method, int gmt = 800) {
  CODE_INFO c{};
  // The code fields are padded with blanks and carry no terminator, so full must fit the smaller
  // of the two.
  memset(c.shortCode, ' ', sizeof c.shortCode);
  memset(c.fullCode, ' ', sizeof c.fullCode);
  memcpy(c.fullCode, full, strlen(full));
  memcpy(c.shortCode, full, strlen(full));
  snprintf(c.name, sizeof c.name, "%s", full);
  c.priceDecimals = decimals;
  c.revisionMethod = method;
  c.gapRevision = 1;
  c.notationBase = 1;
  c.tradingDirection = -1;
  c.hostValue8 = 1.0;
  c.basePriceUnit = 1.0;
  c.marketTime = Sessions({{90000, 150000}});
  // Set after the assignment above, which replaces the whole record and leaves the offset 0.
  c.marketTime.gmtOffset = static_cast<int16_t>(gmt);
  return c;
}

// The time gets four digits below the seconds: 231500 becomes 2315000000, which fits unsigned 32
// bits but not signed ones.
inline LONGLONG At(LONG date, int hhmmss) { return legacykit::MergeDateTime(date, static_cast<ULONG>(hhmmss) * 10000u); }

// A bar of date and time with one price for open, high, low and close.
inline DATA_OBJECT Bar(LONG date, int hhmmss, double price, double base = 0, double volume = 10) {
  DATA_OBJECT b{};
  b.open = b.high = b.low = b.close = price;
  b.basePrice = base;
  b.volume = volume;
  b.businessDate = date;
  b.firstKey = b.secondKey = b.alignKey = At(date, hhmmss);
  return b;
}

// Allocated with new: the tests hand the list bare to the create calls and keep it in a unique_ptr
// for AppendStockData and UpdateStockData.
inline CDataObjectArray* Bars(std::initializer_list<DATA_OBJECT> list) {
  auto* a = new CDataObjectArray;
  for (const DATA_OBJECT& b : list) a->Add(b);
  return a;
}

inline std::string Str(const CString& s) { return s.GetString(); }

// Tests that read the resource library and the error tables run in the started application.
class SeriesTestBase : public ::testing::Test {
 protected:
  void SetUp() override { enginetest::App(); }
};


}  // namespace seriestest
