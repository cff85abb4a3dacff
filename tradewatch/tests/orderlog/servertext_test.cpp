// The lines of uploaded order-log entries read back from their server-copy texts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tradewatch/orderlog.h"

namespace servertext_cases {

using namespace orderlog;

LOG_ORDERINFO Entry(char kind, void* data, int len) {
  LOG_ORDERINFO e{};
  e.cKind = kind;
  e.nDataLen = len;
  e.pData = static_cast<BYTE*>(data);
  return e;
}

std::string Line(char kind, const std::string& text) {
  return std::string(ServerTextMessage(kind, text.data(), static_cast<int>(text.size())).GetString());
}

TEST(ServerTextMessage, OrderSentReadsTheTextsFieldsAsTheFileLineDoes) {
  struct Case {
    int kind;
    char flag;
    int closeToday, priceType, cond, decimals;
  } const cases[] = {
      {4, '0', 1, 0, 0, 2}, {6, '2', 1, 3, 1, 1}, {5, '1', 0, 0, 2, 0}, {7, '0', 1, 0, 0, 2}, {8, '0', 0, 0, 0, 2},
      {9, '2', 1, 0, 0, 2}, {11, '0', 1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ORDER_COMMONFRAME f;
    f.Init();
    f.nOrderKind = c.kind;
    std::memcpy(f.szAccountNo, "demo01", 6);
    f.nQty = 10;
    f.nPrice = 351250;
    LOG_ORDERSEND b = BuildOrderSendBody(f, "rb2701");
    b.szFrameFlags[0] = c.flag;
    b.nCloseToday = c.closeToday;
    b.nPriceType = c.priceType;
    b.nOrderCond = c.cond;
    const LOG_ORDERINFO e = Entry('0', &b, orders::kOrderSendSize);
    const std::string expected = GetLogMessage(e, c.decimals).GetString();
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(Line('0', ServerCopyText(e, c.decimals)), expected);
  }
}

TEST(ServerTextMessage, ResultsFillsRefusalsAndOtherKinds) {
  RCV_CONTRACT c;
  std::memset(&c, 0, sizeof c);
  c.cRecordKind = '1';
  std::memcpy(c.szOrderRef, "000000000042", 12);
  std::memcpy(c.szOrderSysID, "000000000042", 12);  // the upload carries the reference only
  std::memcpy(c.szAnswerCode, orders::kAnswerAccepted, 2);
  std::memcpy(c.szInstrumentID, "rb2701", 6);
  std::memcpy(c.szInvestorID, "demo01", 6);
  c.nOrderVolume = 3;
  c.dOrderPrice = 3512.5;
  for (char kind : {'1', '2'}) {
    const LOG_ORDERINFO e = Entry(kind, &c, orders::kContractSize);
    const std::string expected = GetLogMessage(e).GetString();
    EXPECT_EQ(Line(kind, ServerCopyText(e, 1)), expected) << kind;
  }
  EXPECT_EQ(Line('2', ServerCopyText(Entry('2', &c, orders::kContractSize), 1)).rfind("[成交通知] ", 0), 0u);

  // A refusal shows its status message, or the reference and instrument without one.
  std::memcpy(c.szAnswerCode, orders::kAnswerRefused, 2);
  for (const char* message : {"资金不足", ""}) {
    std::memset(c.szStatusMsg, 0, sizeof c.szStatusMsg);
    std::memcpy(c.szStatusMsg, message, std::strlen(message));
    const LOG_ORDERINFO e = Entry('1', &c, orders::kContractSize);
    const std::string line = Line('1', ServerCopyText(e, 1));
    EXPECT_EQ(line, std::string(GetLogMessage(e).GetString())) << message;
    EXPECT_NE(line.find(*message ? "资金不足" : "000000000042"), std::string::npos) << line;
  }

  // Kind '3' and others: the first 300 characters of the text.
  const std::string longText = std::string(290, 'e') + "0123456789tail";
  EXPECT_EQ(Line('3', longText), longText.substr(0, 300));
  EXPECT_EQ(Line('3', std::string("short\0\0\0", 8)), "short");
  EXPECT_EQ(Line('0', ""), "");
}

}  // namespace servertext_cases
