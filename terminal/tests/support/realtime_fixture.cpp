/*
 * Feeds made-up symbols and quotes to the real-time code and records what comes out of it.
 * LoadDemoSymbols fills the symbol master, Registration builds the requests, and Depth with
 * QueueDepth supplies the updates. On the other side the fake thread keeps the subscription
 * packets and RecordingReceiver keeps copies of the deliveries, so a test compares stored records
 * afterwards. The symbol master is reached through static calls and belongs to no fixture object,
 * so a test ends with UnloadSymbols.
 */
#include "support/realtime_fixture.h"

#include <gtest/gtest.h>

#include "codetables.h"
#include "instruments.h"

namespace rttest {

namespace {

instruments::Instrument Future(const std::string& exchange, const std::string& code, int month, double tick,
                               int multiplier) {
  // Sessions are minutes since midnight: 540 to 690 is 9:00 to 11:30, and 810 to 900 is 13:30 to
  // 15:00.
  static const std::vector<instruments::Session> kDay{{9 * 60, 11 * 60 + 30}, {13 * 60 + 30, 15 * 60}};
  instruments::Instrument in;
  in.exchange = exchange;
  in.code = code;
  in.name = code + "name";
  in.kind = instruments::Kind::Future;
  // The product is the text before the first digit: cu2701 gives cu, SR705 gives SR.
  in.product = code.substr(0, code.find_first_of("0123456789"));
  in.productName = in.product;
  in.month = month;
  in.multiplier = multiplier;
  in.tick = tick;
  in.openDate = 20260101;
  // The 15th of the contract month as yyyymmdd: 2701 gives 20000000 + 270100 + 15 = 20270115.
  in.expireDate = 20000000 + month * 100 + 15;
  in.startDelivDate = in.expireDate;
  in.endDelivDate = in.expireDate;
  // The same settlement and limits for each symbol, whatever its tick; Depth uses 100, 110 and 90
  // as well, so change them together.
  in.preSettle = 100;
  in.upperLimit = 110;
  in.lowerLimit = 90;
  in.longMargin = 0.1;
  in.shortMargin = 0.1;
  in.maxLimitVolume = 500;
  in.sessions = kDay;
  in.file = exchange + ".csv";
  return in;
}

}  // namespace

void LoadDemoSymbols(const std::string& programDir) {
  instruments::InstrumentSet set;
  set.exchanges = {{"SHFE", "SHFE"}, {"DCE", "DCE"}, {"CZCE", "CZCE"}, {"CFFEX", "CFFEX"}};
  set.instruments.push_back(Future("SHFE", "cu2701", 2701, 10, 5));
  set.instruments.push_back(Future("SHFE", "cu2702", 2702, 10, 5));
  set.instruments.push_back(Future("SHFE", "au2702", 2702, 0.02, 1000));
  // The continuous code starts as a copy of cu2702's terms and becomes a link by its kind and
  // underlying.
  instruments::Instrument link = Future("SHFE", "cu00", 2702, 10, 5);
  link.kind = instruments::Kind::Link;
  link.underlying = "cu2702";
  set.instruments.push_back(link);
  for (int i = 1; i <= 20; ++i) {
    char code[16];
    std::snprintf(code, sizeof code, "al27%02d", i);
    set.instruments.push_back(Future("SHFE", code, 2700 + i, 5, 5));
  }
  set.instruments.push_back(Future("DCE", "m2705", 2705, 1, 10));
  set.instruments.push_back(Future("CZCE", "SR705", 2705, 1, 5));
  set.instruments.push_back(Future("CFFEX", "IF2703", 2703, 0.2, 300));
  instruments::WriteCodeTables(set, programDir);
  // Tables still in memory from an earlier load are dropped before the files just written are
  // read.
  CCodeTableMan::ResetCodeTableOnMemory();
  ASSERT_EQ(CCodeTableMan::SetCodeTableOnMemory(), 1);
}

void UnloadSymbols() { CCodeTableMan::ResetCodeTableOnMemory(); }

FakeExchangeThread::FakeExchangeThread() : CCommThread(CONN_KIND_CTPAPI, 1) { m_pAutoMan = new CCommAutoDataMan; }

int FakeExchangeThread::SendAutoUpdatePacket(const BYTE* pBlock, int nLen, int) {
  Packet p;
  AUTOUPDATE_FRAMEHEAD head;
  std::memcpy(&head, pBlock, sizeof head);
  p.nMode = head.nMode;
  // The block is a head followed by nCount entries of equal size, and its length must match
  // exactly. EXPECT lets the recording go on after a mismatch.
  EXPECT_EQ(nLen, gateway::kRegFrameHeadSize + head.nCount * gateway::kSendItemSize);
  for (int i = 0; i < head.nCount; ++i) {
    AUTOUPDATE_SENDITEM e;
    // Copied out rather than cast, since an entry inside a byte block need not be aligned for its
    // type.
    std::memcpy(&e, pBlock + gateway::kRegFrameHeadSize + i * gateway::kSendItemSize, sizeof e);
    p.codes.push_back(Trim(e.szCode, sizeof e.szCode));
  }
  packets.push_back(p);
  // The packet is recorded even when the test has set a failing result.
  return nSendResult;
}

void FakeExchangeThread::QueueDepth(const CThostFtdcDepthMarketDataField& quote) {
  COMM_RCVHEADER head;
  std::memset(&head, 0, sizeof head);
  head.nBodyLen = sizeof quote;
  head.nMsgKind = 2;
  head.nTrCode = gateway::kTrRealTick;
  ASSERT_EQ(AddAutoRcvData(&head, reinterpret_cast<const BYTE*>(&quote)), 1);
}

CThostFtdcDepthMarketDataField Depth(const char* code, const char* exchange, const char* time, double last,
                                     int volume) {
  CThostFtdcDepthMarketDataField q;
  // Zeroing also terminates the texts: each strncpy below stops one byte short of its field, so
  // the last byte stays zero.
  std::memset(&q, 0, sizeof q);
  std::strcpy(q.TradingDay, "20270105");
  std::strcpy(q.ActionDay, "20270105");
  std::strncpy(q.InstrumentID, code, sizeof q.InstrumentID - 1);
  std::strncpy(q.ExchangeID, exchange, sizeof q.ExchangeID - 1);
  std::strncpy(q.UpdateTime, time, sizeof q.UpdateTime - 1);
  q.UpdateMillisec = 500;
  q.LastPrice = last;
  q.PreSettlementPrice = 100;
  q.PreClosePrice = 99;
  q.PreOpenInterest = 1000;
  q.OpenPrice = 100;
  q.HighestPrice = 105;
  q.LowestPrice = 95;
  q.Volume = volume;
  // 5 is the multiplier of the copper and aluminium demo contracts: 10 lots at 100 give 5000.
  // Quotes for other symbols use it too.
  q.Turnover = volume * last * 5;
  q.OpenInterest = 1200;
  // DBL_MAX is the exchange API's mark for a price that is not there, used below for the empty
  // book as well.
  q.ClosePrice = DBL_MAX;
  q.SettlementPrice = DBL_MAX;
  q.UpperLimitPrice = 110;
  q.LowerLimitPrice = 90;
  q.PreDelta = DBL_MAX;
  q.CurrDelta = DBL_MAX;
  for (double* p : {&q.BidPrice1, &q.BidPrice2, &q.BidPrice3, &q.BidPrice4, &q.BidPrice5, &q.AskPrice1, &q.AskPrice2,
                    &q.AskPrice3, &q.AskPrice4, &q.AskPrice5})
    *p = DBL_MAX;
  q.AveragePrice = last;
  return q;
}

int RecordingReceiver::RcvAutoUpdateData(LONG nLen, BYTE* pData) {
  const auto* head = reinterpret_cast<const RT_PUSH*>(pData);
  Delivered d;
  d.nKind = head->nKind;
  d.nDeviceID = head->nDeviceID;
  d.nDeviceNo = head->nDeviceNo;
  d.nLen = nLen;
  // nLen counts the push head and the body, but the body lies behind head->pData, not after the
  // head. It is copied, so the record does not depend on the sender's buffer.
  const LONG nBody = nLen - basekit::kRtPushHeadLen;
  if (nBody > 0 && head->pData != nullptr) d.body.assign(head->pData, head->pData + nBody);
  got.push_back(std::move(d));
  return 1;
}

std::vector<int> RecordingReceiver::Kinds() const {
  std::vector<int> kinds;
  for (const Delivered& d : got) kinds.push_back(d.nKind);
  return kinds;
}

Registration& Registration::Add(const char* code, const char* exchange, int mask) {
  AUTOUPDATE_SETINFO e;
  std::memset(&e, 0, sizeof e);
  // The full width may be used, so a text as long as the field has no terminator; such fields must
  // be read with their length, as Trim does.
  std::strncpy(e.szCode, code, sizeof e.szCode);
  std::strncpy(e.szExchange, exchange, sizeof e.szExchange);
  e.cCodeKind = '1';
  e.nFieldMask = mask;
  entries.push_back(e);
  return *this;
}

AUTOUPDATE_REQUEST* Registration::Make(int mode) {
  // The request points into entries. A later Add may move that storage, so call Make again after
  // it, and keep the Registration alive while the request is in use.
  request = AUTOUPDATE_REQUEST{1, 0, 'N', mode, static_cast<int>(entries.size()), entries.data()};
  return &request;
}

std::string Trim(const char* p, size_t n) {
  // Stops at the first zero byte or after n bytes, then drops trailing blanks; a field of blanks
  // gives an empty text.
  size_t len = strnlen(p, n);
  while (len > 0 && p[len - 1] == ' ') --len;
  return std::string(p, len);
}

}  // namespace rttest
