// The order-send data of a frame and the server copy of order-log entries.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tradewatch/orderlog.h"

namespace servercopy_cases {

using namespace orderlog;

const char kUser[16] = "trader01       ";
// Parts of one, two and three digits, to show the padding: 010.000.012.201.
const BYTE kIp[4] = {10, 0, 12, 201};

// Fills the frame with values that mostly differ from field to field, so a field copied to the
// wrong place shows up in the checks.
ORDER_COMMONFRAME Frame() {
  ORDER_COMMONFRAME f;
  f.Init();
  f.nOrderKind = 5;
  f.nOrderSeqNo = 37;
  f.nScreenTrNo = 6001;
  f.nScreenNo = 12;
  // Takes up all 15 bytes of the account, so code that looks for a terminator would run on into
  // the next field.
  std::memcpy(f.szAccountNo, "123456789012345", 15);  // unterminated
  std::memcpy(f.szPassword, "secret", 6);
  f.nQty = 10;
  f.nPrice = 351250;  // 3512.50 at 2 decimals
  f.nPriceType = 0;
  f.nOrderCond = 1;
  std::memcpy(f.szTargetOrderRef, "000000001234", 12);
  f.cAllOrPart = '1';
  f.cReqFlag = '2';
  f.dRefPrice = 3511.0;
  f.cErrOrderCheck = '1';
  f.nRepeatCount = 3;
  f.nCloseToday = 0;
  f.nHedgeMode = 1;
  f.nTotalQty = 25;
  return f;
}

// Keeps the length as given and does not check it against data, which lets a test pass a wrong
// one. The data is borrowed and must outlive the entry.
LOG_ORDERINFO Entry(char kind, void* data, int len, int trNo = 6001) {
  LOG_ORDERINFO e{};
  e.cKind = kind;
  e.nScreenTrNo = trNo;
  e.nDataLen = len;
  e.pData = static_cast<BYTE*>(data);
  return e;
}

TEST(OrderSendBody, CarriesTheFrameWithoutItsSecrets) {
  const ORDER_COMMONFRAME f = Frame();
  const LOG_ORDERSEND b = BuildOrderSendBody(f, "rb2701");
  const BYTE* raw = reinterpret_cast<const BYTE*>(&b);
  EXPECT_EQ(int{b.nOrderKind}, 5);
  EXPECT_EQ(int{b.nOrderSeqNo}, 37);
  EXPECT_EQ(raw[16], 0);
  // Compared by length, since a full account has no terminator; the instrument below does have
  // one.
  EXPECT_EQ(std::string(b.szAccountNo, 15), "123456789012345");
  EXPECT_STREQ(b.szInstrumentID, "rb2701");
  EXPECT_EQ(std::string(b.szReserved2, 9), std::string(9, '\0'));
  EXPECT_EQ(int{b.nPrice}, 351250);
  EXPECT_EQ(b.cAllOrPart, '1');
  // The request flag '2' comes first and the other three bytes are zero, to be filled in later by
  // whoever knows them.
  EXPECT_EQ(std::string(b.szFrameFlags, 4), std::string("2\0\0\0", 4));  // +156 to +159
  EXPECT_EQ(int{b.nTotalQty}, 25);
  // The string is built with its size, so the search covers the zero bytes and what follows them.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b), sizeof b).find("secret"), std::string::npos);
}

TEST(ServerCopy, OrderSentText) {
  LOG_ORDERSEND b = BuildOrderSendBody(Frame(), "rb2701");
  const std::string t = ServerCopyText(Entry('0', &b, 131), 2);
  // The fields below join without gaps and end at 139 + 1 = 140. Numbers are filled with zeros on
  // the left, texts with blanks on the right.
  ASSERT_EQ(t.size(), 140u);
  struct {
    size_t at, width;
    const char* text;
  } fields[] = {
      {0, 1, "5"},           {1, 10, "0000000037"}, {11, 4, "6001"},  {15, 4, "0012"},
      {19, 1, "0"},          {20, 15, "123456789012345"}, {35, 10, "0000000010"},
      {45, 31, "rb2701                         "}, {76, 9, "         "},
      {85, 16, "0000000003512.50"}, {101, 3, "000"}, {104, 1, "1"},
      {105, 13, "000000001234 "}, {118, 1, "1"}, {119, 1, "2"},
      {120, 16, "0000000003511.00"}, {136, 1, "1"}, {137, 1, "3"}, {138, 1, "0"}, {139, 1, "1"},
  };
  // The price 351250 becomes 3512.50 by moving the point two places, while the reference price is
  // already a double; both end up 16 characters wide.
  for (const auto& f : fields) {
    SCOPED_TRACE(f.at);
    EXPECT_EQ(t.substr(f.at, f.width), f.text);
  }
}

TEST(ServerCopy, ResultTextAndRecordHead) {
  RCV_CONTRACT c;
  std::memset(&c, 0, sizeof c);
  c.cRecordKind = orders::kContractFill;
  std::memcpy(c.szOrderRef, "123456789", 9);
  std::memcpy(c.szExchangeID, "SHFE", 4);
  std::memcpy(c.szInvestorID, "demo01", 6);
  std::memcpy(c.szInstrumentID, "rb2701", 6);
  c.nVolume = 4;
  c.dTradePrice = 3512.5;
  c.cDirection = '1';
  c.nFrontID = 3;
  c.nSessionID = -77;
  std::memcpy(c.szAnswerCode, "01", 2);
  std::memcpy(c.szStatusMsg, "filled", 6);
  LOG_ORDERINFO e = Entry('2', &c, 307, 42);

  const std::string t = ServerCopyText(e, 1);
  ASSERT_EQ(t.size(), 275u);
  EXPECT_EQ(t.substr(0, 14), "1123456789    ");
  EXPECT_EQ(t.substr(14, 4), "SHFE");
  EXPECT_EQ(t.substr(79, 10), "0000000004");
  // With one decimal the width remains 16, and the place saved goes to another leading zero.
  EXPECT_EQ(t.substr(125, 16), "00000000003512.5");
  EXPECT_EQ(t[141], '1');
  EXPECT_EQ(t.substr(146, 10), "0000000003");
  // The minus sign takes one of the ten places, which leaves nine for the digits.
  EXPECT_EQ(t.substr(156, 10), "-000000077");
  EXPECT_EQ(t.substr(189, 2), "01");
  EXPECT_EQ(t.substr(195, 6), "filled");
  EXPECT_EQ(t[201], '\0');  // after the first 140 bytes, unwritten bytes are zero

  const std::string r = BuildServerCopy(kUser, e, 1, 20261216, 93005, kIp);
  // A head of 56 bytes (user 15, kind 1, number 6, date and time 14, address 15, size 5) and a
  // text area of 300.
  ASSERT_EQ(r.size(), 356u);
  EXPECT_EQ(r.substr(0, 15), std::string(kUser, 15));
  EXPECT_EQ(r[15], '2');
  EXPECT_EQ(r.substr(16, 6), "    42");
  EXPECT_EQ(r.substr(22, 14), "20261216093005");
  EXPECT_EQ(r.substr(36, 15), "010.000.012.201");
  // The size is that of the text area, not of the text, which has 275 bytes here.
  EXPECT_EQ(r.substr(51, 5), "00300");
  EXPECT_EQ(r.substr(56, 275), t);
  // What the text does not use is blank: 56 + 275 = 331, and 25 bytes remain up to 356.
  EXPECT_EQ(r.substr(331), std::string(25, ' '));
}

TEST(ServerCopy, ErrorTextIsCutAt300Bytes) {
  std::string text(350, 'x');
  // A different last byte inside the limit, so that a cut one byte too early would be noticed.
  text[299] = 'y';
  LOG_ORDERINFO e = Entry('3', text.data(), 350);
  const std::string r = BuildServerCopy(kUser, e, 0, 20261216, 0, kIp);
  ASSERT_EQ(r.size(), 356u);
  EXPECT_EQ(r.substr(56), text.substr(0, 300));

  char shortText[] = "no such account";
  e = Entry('3', shortText, 15);
  // The sixteenth character is a blank, so the terminator of the short text is not copied.
  EXPECT_EQ(BuildServerCopy(kUser, e, 0, 20261216, 0, kIp).substr(56, 16), "no such account ");
  // A result of the wrong length gives no text rather than reading past it.
  e = Entry('1', shortText, 15);
  EXPECT_EQ(ServerCopyText(e, 0), "");
}

}  // namespace servercopy_cases
