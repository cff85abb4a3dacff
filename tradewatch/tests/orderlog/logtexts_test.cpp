// The text lines of order-log entries.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tradewatch/orderlog.h"

namespace logtexts_cases {

using namespace orderlog;

// The account gets its six characters without a terminator, over whatever Init left in the field.
// The price is a whole number that counts units of the last decimal place, so 351250 prints as
// 3512.50 with two decimals. The body comes back by value, and each case changes its own copy.
LOG_ORDERSEND Body(int kind) {
  ORDER_COMMONFRAME f;
  f.Init();
  f.nOrderKind = kind;
  std::memcpy(f.szAccountNo, "demo01", 6);
  f.nQty = 10;
  f.nPrice = 351250;
  return BuildOrderSendBody(f, "rb2701");
}

// Takes b by plain reference because pData is not const. The entry only points at b, so b must
// outlive the GetLogMessage call.
std::string Text(LOG_ORDERSEND& b, int decimals = 2) {
  LOG_ORDERINFO e{};
  e.cKind = '0';
  e.nDataLen = 131;
  e.pData = reinterpret_cast<BYTE*>(&b);
  return std::string(GetLogMessage(e, decimals).GetString());
}

TEST(OrderLogText, OrderSentByKindFlagSplitAndClose) {
  struct Case {
    int kind;
    char flag;
    int totalQty, closeToday, priceType, cond;
    const char* text;
  } cases[] = {
      {4, '0', 0, 1, 0, 0, "买入 <demo01> 商品:rb2701 数量:10 价格:3512.50    下单类型 : 限价 下单条件 : 没有条件"},
      {6, '2', 25, 1, 3, 1, "卖出 <demo01> 商品:rb2701 数量:10(25) 价格:3512.50  (自动下单)下单类型 : 市场价 下单条件 : IOC"},
      {5, '1', 10, 0, 0, 2, "*卖出平仓 <demo01> 商品:rb2701 数量:10 价格:3512.50  (警报后下单)下单类型 : 限价 下单条件 : FOK"},
      {7, '0', 0, 1, 0, 0, "买入平仓 <demo01> 商品:rb2701 数量:10 价格:3512.50    下单类型 : 限价 下单条件 : 没有条件"},
      {8, '0', 0, 0, 0, 0, "修改 <demo01> 商品:rb2701 数量:10 价格:3512.50"},
      {9, '2', 0, 1, 0, 0, "取消 <demo01> 商品:rb2701 数量:10 价格:3512.50"},
      {11, '0', 0, 1, 0, 0, "行权 <demo01> 商品:rb2701 数量:10"},
      {12, '0', 0, 1, 0, 0, "取消行权 <demo01> 商品:rb2701 数量:10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    LOG_ORDERSEND b = Body(c.kind);
    // Flag '2' prints the automatic-order tag, '1' the after-alarm tag and '0' only blanks; the
    // cancel case has '2' and still prints no tag.
    b.szFrameFlags[0] = c.flag;
    // A total is shown in brackets only where it adds something: 10 of 25 prints as 10(25), while
    // totals of 0 or 10 print plain 10.
    b.nTotalQty = c.totalQty;
    // Zero puts the star before the closing sale of kind 5, but the change order of kind 8 has
    // zero too and gets none.
    b.nCloseToday = c.closeToday;
    b.nPriceType = c.priceType;
    b.nOrderCond = c.cond;
    EXPECT_EQ(Text(b), c.text);
  }
  LOG_ORDERSEND b = Body(4);
  EXPECT_EQ(Text(b, 0), "买入 <demo01> 商品:rb2701 数量:10 价格:351250    下单类型 : 限价 下单条件 : 没有条件");
}

TEST(OrderLogText, ResultsFillsAndErrors) {
  RCV_CONTRACT c;
  std::memset(&c, 0, sizeof c);
  std::memcpy(c.szAnswerCode, orders::kAnswerAccepted, 2);
  std::memcpy(c.szOrderSysID, "     12345", 10);
  // The line shows rb2701, so the first two characters of this field are not printed.
  std::memcpy(c.szInstrumentID, "AArb2701", 8);
  std::memcpy(c.szInvestorID, "demo01", 6);
  LOG_ORDERINFO e{};
  e.cKind = '1';
  e.nDataLen = 307;
  e.pData = reinterpret_cast<BYTE*>(&c);
  const std::string answer =  // the order number right-aligned in 21
      "订单号 : " + std::string(16, ' ') + "12345 商品代码 : rb2701 账号 : demo01          传送完成.请确认成交明细.";
  EXPECT_EQ(std::string(GetLogMessage(e).GetString()), answer);
  e.cKind = '2';
  EXPECT_EQ(std::string(GetLogMessage(e).GetString()), "[成交通知] " + answer);

  // A refused answer prints the status message alone, with the blanks around it removed and no
  // order number or account.
  std::memcpy(c.szAnswerCode, orders::kAnswerRefused, 2);
  std::memcpy(c.szStatusMsg, "  资金不足  ", std::strlen("  资金不足  "));
  e.cKind = '1';
  EXPECT_EQ(std::string(GetLogMessage(e).GetString()), "资金不足");

  char text[] = "连接已断开";
  e.cKind = '3';
  e.nDataLen = static_cast<int>(std::strlen(text));
  e.pData = reinterpret_cast<BYTE*>(text);
  EXPECT_EQ(std::string(GetLogMessage(e).GetString()), text);
  e.cKind = '1';  // a result of the wrong length
  EXPECT_EQ(std::string(GetLogMessage(e).GetString()), "");
}

}  // namespace logtexts_cases
