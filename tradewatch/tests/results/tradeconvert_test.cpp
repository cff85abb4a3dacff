// Trade results converted to order-window records.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "ThostFtdcUserApiStruct.h"
#include "codetables.h"
#include "symboltable/symboltable.h"
#include "tradewatch/tradeconvert.h"

namespace tradeconvert_cases {

using namespace tradeconvert;
namespace fs = std::filesystem;

class TradeConvertTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = fs::current_path().string();
    char pattern[] = "/tmp/tradeconvert-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    temp_ = pattern;
    ASSERT_TRUE(::SetCurrentDirectory(temp_.c_str()));
    CCodeTableMan::ResetCodeTableOnMemory();
    instruments::InstrumentSet set;
    set.exchanges = {{"SHFE", reinterpret_cast<const char*>(u8"上期所")}};
    instruments::Instrument in;
    in.exchange = "SHFE";
    in.code = in.name = "cu2702";
    in.product = in.productName = "cu";
    in.month = 2702;
    in.multiplier = 5;
    in.tick = 10;
    in.openDate = 20260101;
    in.expireDate = in.startDelivDate = in.endDelivDate = 20270215;
    in.preSettle = 77000;
    in.upperLimit = 80000;
    in.lowerLimit = 70000;
    in.longMargin = in.shortMargin = 0.1;
    in.maxLimitVolume = 500;
    in.file = "SHFE.csv";
    set.instruments = {in};
    instruments::WriteCodeTables(set, temp_);
    ASSERT_EQ(CCodeTableMan::SetCodeTableOnMemory(), 1) << CCodeTableMan::GetLoadProblems().GetString();
  }
  void TearDown() override {
    CCodeTableMan::ResetCodeTableOnMemory();
    ::SetCurrentDirectory(home_.c_str());
    std::error_code ignored;
    fs::remove_all(temp_, ignored);
  }

  static CThostFtdcOrderField Order(const char* instrument = "cu2702") {
    CThostFtdcOrderField o{};
    std::strcpy(o.BrokerID, "9999");
    std::strcpy(o.InvestorID, "demo01");
    std::strcpy(o.InstrumentID, instrument);
    std::strcpy(o.OrderRef, "         101");
    std::strcpy(o.ExchangeID, "SHFE");
    std::strcpy(o.OrderSysID, "      3301");
    std::strcpy(o.InsertTime, "09:30:05");
    std::strcpy(o.StatusMsg, "insufficient margin");
    o.Direction = '0';
    o.CombOffsetFlag[0] = '0';
    o.CombHedgeFlag[0] = '1';
    o.OrderPriceType = '2';
    o.TimeCondition = '3';
    o.VolumeCondition = '1';
    o.LimitPrice = 77010;
    o.VolumeTotalOriginal = 10;
    o.VolumeTotal = 6;
    o.VolumeTraded = 4;
    o.FrontID = 1;
    o.SessionID = 77;
    o.OrderSubmitStatus = '3';
    o.OrderStatus = '1';
    return o;
  }

  // A result with the leading ints and the API record as its data.
  RCV_TRADE Result(int trCode, std::vector<int> ints, const void* record, size_t size) {
    data_.assign(ints.size() * 4 + size, 0);
    if (!ints.empty()) std::memcpy(data_.data(), ints.data(), ints.size() * 4);
    std::memcpy(data_.data() + ints.size() * 4, record, size);
    RCV_TRADE r;
    std::memset(&r, 0, sizeof r);
    r.nTrCode = trCode;
    r.nBodyLen = static_cast<int>(data_.size());
    r.pBody = data_.data();
    return r;
  }

  static RCV_CONTRACT Zeroed() {
    RCV_CONTRACT c;
    std::memset(&c, 0, sizeof c);
    return c;
  }

  std::string home_, temp_;
  std::vector<BYTE> data_;
};

TEST_F(TradeConvertTest, OrderNoticesByKindAndRefusal) {
  struct {
    int notice;
    char submit;
    const char* answer;
    int volume;
  } cases[] = {{0, '3', "01", 10}, {1, '0', "01", 10}, {2, '3', "13", 6}, {3, '3', "12", 10}, {0, '4', "14", 10},
               {1, '6', "14", 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.notice);
    CThostFtdcOrderField o = Order();
    o.OrderSubmitStatus = c.submit;
    RCV_TRADE r = Result(orders::kTrNewOrder, {c.notice, 1}, &o, sizeof o);
    RCV_CONTRACT k = Zeroed();
    ASSERT_EQ(ConvertResult(r, k, nullptr), 1);
    EXPECT_EQ(std::string(k.szAnswerCode, 2), c.answer);
    EXPECT_EQ(k.cRecordKind, '2');
    EXPECT_EQ(int{k.nVolume}, c.volume);
    EXPECT_EQ(int{k.nTradedVolume}, 0);
    EXPECT_EQ(std::string(k.szStatusMsg), c.submit == '3' || c.submit == '0' ? "" : "insufficient margin");
    EXPECT_EQ(std::string(k.szOrderRef, 13), std::string("         101\0", 13));
    EXPECT_EQ(std::string(k.szParentRef, 13), std::string(13, '0'));
    EXPECT_EQ(k.cAnswerType, '3');
    EXPECT_STREQ(k.szInstrumentID, "cu2702");
    EXPECT_EQ(int{k.nSessionID}, 77);
    EXPECT_EQ(double{k.dOrderPrice}, 77010);
    EXPECT_EQ(std::string(k.szInsertTime, 8), "09:30:05");
    ASSERT_TRUE(k.pCodeTable != nullptr);
  }
}

TEST_F(TradeConvertTest, CancelFillAndExerciseRecords) {
  CThostFtdcOrderField o = Order();
  o.OrderStatus = '5';
  RCV_TRADE r = Result(orders::kTrOrderAction, {0}, &o, sizeof o);
  RCV_CONTRACT k = Zeroed();
  ASSERT_EQ(ConvertResult(r, k, nullptr), 1);
  EXPECT_EQ(std::string(k.szAnswerCode, 2), "03");
  EXPECT_EQ(int{k.nVolume}, 6);
  EXPECT_EQ(int{k.nTradedVolume}, 4);
  EXPECT_EQ(k.cOrderStatus, '5');

  CThostFtdcTradeField t{};
  std::strcpy(t.InstrumentID, "cu2702");
  std::strcpy(t.ExchangeID, "SHFE");
  std::strcpy(t.BrokerID, "99999999999");  // the record keeps the first 10
  std::strcpy(t.TradeTime, "10:01:02");
  t.Volume = 3;
  t.Price = 77020;
  t.Direction = '1';
  r = Result(orders::kTrFillNotice, {1}, &t, sizeof t);
  k = Zeroed();
  ASSERT_EQ(ConvertResult(r, k, nullptr), 1);
  EXPECT_EQ(k.cRecordKind, '1');
  EXPECT_EQ(std::string(k.szAnswerCode, 2), "01");
  EXPECT_EQ(int{k.nFillQty}, 3);
  EXPECT_EQ(double{k.dTradePrice}, 77020);
  EXPECT_EQ(std::string(k.szBrokerID, 10), "9999999999");
  EXPECT_EQ(k.szReserved1[0], 0);
  EXPECT_EQ(std::string(k.szTradeTime, 8), "10:01:02");

  CThostFtdcExecOrderField x{};
  std::strcpy(x.InstrumentID, "cu2702");
  std::strcpy(x.ExecOrderRef, "55");
  std::strcpy(x.StatusMsg, "not supported");
  x.Volume = 2;
  for (int notice : {0, 2, 10, 12}) {
    SCOPED_TRACE(notice);
    r = Result(orders::kTrExercise, {notice, 1}, &x, sizeof x);
    k = Zeroed();
    ASSERT_EQ(ConvertResult(r, k, nullptr), 1);
    EXPECT_EQ(k.cRecordKind, '9');
    EXPECT_EQ(std::string(k.szAnswerCode, 2), notice == 0 ? "11" : notice == 2 ? "13" : "14");
    EXPECT_STREQ(k.szOrderSysID, "55");
    EXPECT_STREQ(k.szStatusMsg, notice >= 10 ? "not supported" : "");
  }
}

TEST_F(TradeConvertTest, WrongLengthsUnknownInstrumentsAndRepeatedAnswersGiveNothing) {
  CThostFtdcOrderField o = Order();
  RCV_TRADE r = Result(orders::kTrNewOrder, {0, 1}, &o, sizeof o);
  RCV_CONTRACT k = Zeroed();
  r.nBodyLen -= 1;
  EXPECT_EQ(ConvertResult(r, k, nullptr), 0);
  r.nBodyLen += 2;
  EXPECT_EQ(ConvertResult(r, k, nullptr), 0);
  r = Result(orders::kTrOrderAction, {0, 1}, &o, sizeof o);  // 53001 carries one int
  EXPECT_EQ(ConvertResult(r, k, nullptr), 0);
  const char text[] = "CTP: refused";
  r = Result(orders::kTrNewOrder, {}, text, sizeof text);  // an error text is no order record
  EXPECT_EQ(ConvertResult(r, k, nullptr), 0);
  o = Order("zz9999");
  r = Result(orders::kTrNewOrder, {0, 1}, &o, sizeof o);
  EXPECT_EQ(ConvertResult(r, k, nullptr), 0);
  r = Result(52001, {0, 1}, &o, sizeof o);
  EXPECT_EQ(ConvertResult(r, k, nullptr), 0);

  struct Holding : CLedgerLookup {
    BOOL IsExistMicheg(const char*, const char*, const char*, const char*) const override { return TRUE; }
  } ledger;
  o = Order();
  r = Result(orders::kTrNewOrder, {1, 1}, &o, sizeof o);
  EXPECT_EQ(ConvertResult(r, k, &ledger), 0);  // a repeated answer is dropped
  r = Result(orders::kTrNewOrder, {2, 1}, &o, sizeof o);
  EXPECT_EQ(ConvertResult(r, k, &ledger), 1);
}

TEST(NoticeHeader, CopiesTheResultsEchoes) {
  RCV_TRADE r;
  std::memset(&r, 0x11, sizeof r);
  r.nDeviceID = 2;
  std::memcpy(r.szReqTag, "ABCDEFGHIJKLMNOPQRST", 20);
  r.nReqWnd = 4321;
  r.nTrCode = orders::kTrFillNotice;
  r.nResult = 0;
  r.nValue1 = 6001;
  r.nValue2 = 12;
  r.nValue3 = 3000;
  std::memcpy(r.szBrokerID, "9999\0\0\0\0\0\0\0", 11);
  std::memcpy(r.szAccountID, "demo01\0\0\0\0\0\0\0\0\0\0", 16);
  const TRADE_NOTIFY_HEADER h = BuildNoticeHeader(r, 307);
  EXPECT_EQ(int{h.nDeviceID}, 2);
  EXPECT_EQ(std::string(h.szReqTag, 20), "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(int{h.nReqWnd}, 4321);
  EXPECT_EQ(int{h.nScreenTrNo}, 6001);
  EXPECT_EQ(int{h.nScreenNo}, 12);
  EXPECT_EQ(int{h.nOrderSeqNo}, 3000);
  EXPECT_EQ(int{h.nNoticeKind}, orders::kTrFillNotice);
  EXPECT_EQ(int{h.nTrCode}, orders::kTrFillNotice);
  EXPECT_EQ(int{h.nResult}, 0);
  EXPECT_EQ(int{h.nModifyDone}, 0);
  EXPECT_STREQ(h.szBrokerID, "9999");
  EXPECT_STREQ(h.szAccountID, "demo01");
  EXPECT_EQ(int{h.nDataLen}, 307);
}

}  // namespace tradeconvert_cases
