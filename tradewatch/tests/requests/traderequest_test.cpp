// The head of a trade request built from an order frame.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tradewatch/traderequest.h"

namespace traderequest_cases {

using namespace traderequest;

TEST(TradeHead, FieldsFromTheFrameByOffset) {
  ORDER_COMMONFRAME f;
  f.Init();
  std::memcpy(f.szReqTag, "abcdefghijklmnopqrst", 20);
  f.nOrderKind = ORDERKIND_MODIFY;
  f.nOrderSeqNo = 37;
  f.nScreenTrNo = 6001;
  f.nScreenNo = 12;
  std::memcpy(f.szAccountNo, "123456789012345", 15);
  f.cReqFlag = '2';
  f.nTargetFrontNo = 3;
  f.nTargetSessionNo = -9;
  std::memcpy(f.szTargetOrderRef, "0000000000101", 13);
  REQ_TRADE r;
  BuildTradeHead(f, "88889999000", r);
  const auto* p = reinterpret_cast<const BYTE*>(&r);
  const std::string b(reinterpret_cast<const char*>(p), 123);
  auto intAt = [&](size_t at) {
    int v;
    std::memcpy(&v, p + at, 4);
    return v;
  };
  EXPECT_EQ(intAt(0), 2);
  EXPECT_EQ(intAt(4), 1);
  EXPECT_EQ(b[8], 'N');
  EXPECT_EQ(b.substr(9, 20), "abcdefghijklmnopqrst");
  EXPECT_EQ(intAt(29), -1);  // no requesting window
  EXPECT_EQ(intAt(33), 0);
  EXPECT_EQ(intAt(37), 6001);
  EXPECT_EQ(intAt(41), 12);
  EXPECT_EQ(intAt(45), 37);
  EXPECT_EQ(b[49], '2');
  EXPECT_EQ(b.substr(50, 20), "123456789012345     ");
  EXPECT_EQ(b[70], '0');
  EXPECT_EQ(intAt(71), 3);
  EXPECT_EQ(intAt(75), -9);
  EXPECT_EQ(b.substr(79, 13), "0000000000101");
  EXPECT_EQ(intAt(92), ORDERKIND_MODIFY);
  EXPECT_EQ(b.substr(96, 11), "88889999000");
  EXPECT_EQ(b.substr(107, 15), "123456789012345");
  EXPECT_EQ(b[122], '\0');
  EXPECT_EQ(int{r.nBodyLen}, 0);
  EXPECT_TRUE(r.pBody == nullptr);

  f.nReqWnd = 4321;
  BuildTradeHead(f, "9999", r);
  EXPECT_EQ(int{r.nReqWnd}, 4321);
  EXPECT_EQ(std::string(r.szBrokerID, 11), std::string("9999\0\0\0\0\0\0\0", 11));
}

TEST(TradeHead, RefusalText) {
  EXPECT_EQ(std::string(RefusalText(1000004, "busy").GetString()), "1000004|busy");
}

}  // namespace traderequest_cases
