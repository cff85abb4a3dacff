// The text lines of the order-log entries the data server sends back: the server-copy
// texts read into the records the file holds, then worded as the file's lines.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tradewatch/orderlog.h"

namespace orderlog {

namespace {

// The field at [at, at + n) of the text, trailing blanks and NULs removed; empty past the end.
std::string Field(const std::string& t, size_t at, size_t n) {
  if (at >= t.size()) return {};
  std::string f = t.substr(at, n);
  const size_t end = f.find_last_not_of(std::string(" \0", 2));
  return end == std::string::npos ? std::string() : f.substr(0, end + 1);
}

long Number(const std::string& t, size_t at, size_t n) { return std::strtol(Field(t, at, n).c_str(), nullptr, 10); }

double Decimal(const std::string& t, size_t at, size_t n) { return std::strtod(Field(t, at, n).c_str(), nullptr); }

// The digits after the point of a price field.
int DecimalsOf(const std::string& t, size_t at, size_t n) {
  const std::string f = Field(t, at, n);
  const size_t dot = f.find('.');
  return dot == std::string::npos ? 0 : static_cast<int>(f.size() - dot - 1);
}

int Digit(const std::string& t, size_t at) {
  return at < t.size() && t[at] >= '0' && t[at] <= '9' ? t[at] - '0' : 0;
}

char Char(const std::string& t, size_t at) { return at < t.size() ? t[at] : ' '; }

template <size_t N>
void Put(char (&dst)[N], const std::string& text) {
  std::memset(dst, 0, N);
  std::memcpy(dst, text.data(), std::min(text.size(), N));
}

CString OrderSendMessage(const std::string& t) {
  LOG_ORDERSEND b;
  std::memset(&b, 0, sizeof b);
  // The kind is its first digit: 10 to 12 all read '1', taken as an exercise (10 is never
  // logged).
  const int nKind = Digit(t, 0);
  b.nOrderKind = nKind == 1 ? 11 : nKind;
  b.nOrderSeqNo = static_cast<int>(Number(t, 1, 10));
  b.nScreenTrNo = static_cast<int>(Number(t, 11, 4));
  b.nScreenNo = static_cast<int>(Number(t, 15, 4));
  Put(b.szAccountNo, Field(t, 20, 15));
  b.nQty = static_cast<int>(Number(t, 35, 10));
  Put(b.szInstrumentID, Field(t, 45, 31));
  const int nDecimals = DecimalsOf(t, 85, 16);
  b.nPrice = static_cast<int>(std::llround(Decimal(t, 85, 16) * std::pow(10.0, nDecimals)));
  b.nPriceType = static_cast<int>(Number(t, 101, 3));
  b.nOrderCond = Digit(t, 104);
  Put(b.szTargetOrderRef, Field(t, 105, 13));
  b.cAllOrPart = Char(t, 118);
  b.szFrameFlags[0] = Char(t, 119);
  b.dRefPrice = Decimal(t, 120, 16);
  b.cErrOrderCheck = Char(t, 136);
  b.nRepeatCount = Digit(t, 137);
  b.nCloseToday = Digit(t, 138);
  b.nHedgeMode = Digit(t, 139);
  LOG_ORDERINFO e{};
  e.cKind = orders::kLogOrderSent;
  e.nDataLen = orders::kOrderSendSize;
  e.pData = reinterpret_cast<BYTE*>(&b);
  return GetLogMessage(e, nDecimals);
}

CString ResultMessage(char cKind, const std::string& t) {
  RCV_CONTRACT c;
  std::memset(&c, 0, sizeof c);
  c.cRecordKind = Char(t, 0);
  Put(c.szOrderRef, Field(t, 1, 13));
  Put(c.szOrderSysID, Field(t, 1, 13));
  Put(c.szExchangeID, Field(t, 14, 9));
  Put(c.szBrokerID, Field(t, 23, 10));
  Put(c.szInvestorID, Field(t, 33, 15));
  Put(c.szInstrumentID, Field(t, 48, 31));
  c.nVolume = static_cast<int>(Number(t, 79, 10));
  c.nOrderVolume = static_cast<int>(Number(t, 89, 10));
  c.nTradedVolume = static_cast<int>(Number(t, 99, 10));
  c.dOrderPrice = Decimal(t, 109, 16);
  c.dTradePrice = Decimal(t, 125, 16);
  c.cDirection = Char(t, 141);
  c.cOffsetFlag = Char(t, 142);
  c.cPriceType = Char(t, 143);
  c.cTimeCondition = Char(t, 144);
  c.cVolumeCondition = Char(t, 145);
  c.nFrontID = static_cast<int>(Number(t, 146, 10));
  c.nSessionID = static_cast<int>(Number(t, 156, 10));
  c.cOrderStatus = Char(t, 166);
  c.nFillQty = static_cast<int>(Number(t, 177, 10));
  c.cHedgeFlag = Char(t, 188);
  c.szAnswerCode[0] = Char(t, 189);
  c.szAnswerCode[1] = Char(t, 190);
  Put(c.szStatusMsg, Field(t, 195, 80));
  LOG_ORDERINFO e{};
  e.cKind = cKind;
  e.nDataLen = orders::kContractSize;
  e.pData = reinterpret_cast<BYTE*>(&c);
  return GetLogMessage(e);
}

}  // namespace

CString ServerTextMessage(char cKind, const char* pText, int nLen) {
  if (pText == nullptr || nLen <= 0) return CString();
  const std::string t(pText, static_cast<size_t>(std::min(nLen, kServerTextMax)));
  switch (cKind) {
    case orders::kLogOrderSent:
      return OrderSendMessage(t);
    case orders::kLogOrderAnswer:
    case orders::kLogFill:
      return ResultMessage(cKind, t);
    default: {
      CString text(t.c_str(), static_cast<int>(std::min(t.find('\0'), t.size())));
      text.TrimRight(' ');
      return text;
    }
  }
}

}  // namespace orderlog
