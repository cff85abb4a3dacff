// Shared pieces of the registration-table tests: registration requests, frames read back
// byte by byte, depth records, and a fixture with a small instrument set loaded.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gwtest.h"
#include "instruments.h"

namespace rttest {

struct SentItem {
  std::string exchange;
  std::string code;
  uint32_t mask;       // in host order, read as the frame's order says
  char kind;
  std::string raw;     // the entry's 48 bytes
};

struct Frame {
  bool null = true;    // no block was returned
  int size = 0;
  int mode = 0;
  std::vector<SentItem> items;
  std::string bytes;   // the first size bytes of the block
};

// Reads the block of a registration frame (masks big-endian or host order) and frees it.
Frame TakeFrame(HGLOBAL hFrame, int nSize, bool bBigEndianMask);

AUTOUPDATE_SETINFO SetInfo(const std::string& code, const std::string& exchange, int mask, char kind = '0');

// A request over the entries (which must outlive it).
AUTOUPDATE_REQUEST Request(int mode, std::vector<AUTOUPDATE_SETINFO>& entries);

// Registers (mode 1) or unregisters (mode 0) entries for a window; the frame.
Frame Apply(CAutoUpdateCodeMemInfoMan& table, HWND hWnd, int mode, std::vector<AUTOUPDATE_SETINFO> entries);

HWND Window(int n);  // a distinct window key for the tables

// A depth record: no levels, prices as given (DBL_MAX is the exchange's "no value").
CThostFtdcDepthMarketDataField Quote(const char* tradingDay, const char* time, int ms, double last, double preSettle,
                                     int volume, double turnover, double openInterest, double upper, double lower);

// An exchange record with night, morning and afternoon periods (HHMMSS; 0 = none); leads
// as the symbol master makes them (180 minutes before the night, 5 before the others).
EXCHANGE_RECORD ExchangeRecord(const char* code, UINT night, UINT nightEnd, UINT morning, UINT afternoon);

// Runs in a temporary program folder with the code tables of a small set loaded:
// SHFE cu2901 (tick 10), cu2902, au2902 (tick 0.02), link cu00 -> cu2902; CZCE SR905.
class CodeTableTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::string temp_;
  std::string dist_;

 private:
  std::string savedZone_;
  bool hadZone_ = false;
};

}  // namespace rttest
