// The watch line of a strategy monitor notice: the signal's number, type, status and
// quantities, and nothing of the record's account or password.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "autoorders/records.h"
#include "roads/strategy_notice_line.h"

namespace {

TEST(StrategyNoticeLine, ShowsTheSignalAndNoAccountOrPassword) {
  RISE_SIGNAL_INFO record;
  std::memset(&record, 0, sizeof record);
  std::memcpy(record.Detail.Account, "00012345678", 11);
  std::memcpy(record.Detail.Password, "pw-97531", 8);
  record.Detail.SignalSeq = 10001;
  record.Detail.SignalType = 1;
  record.Detail.Status = kSignalPartFilled;
  record.Detail.Quantity = 2;
  record.FilledQuantity = 1;
  const std::string line = StrategyNoticeLine(kNoticeAcceptOrder, &record);
  EXPECT_EQ(line, "strategy-notice 3125 signal=10001 type=1 status=12 filled=1 qty=2");
  EXPECT_EQ(line.find("12345678"), std::string::npos);
  EXPECT_EQ(line.find("pw-97531"), std::string::npos);
  EXPECT_EQ(StrategyNoticeLine(kNoticeOrderMessage, nullptr), "strategy-notice 3129");
}

}  // namespace
