// The order-send data of a frame and the text record that carries an entry to the data
// server.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "basekit/convert.h"
#include "ledger/fixedfields.h"
#include "tradewatch/orderlog.h"

namespace orderlog {

namespace {

using fixedfields::Field;

// Writes text at offset at of out, at most width bytes.
void Put(std::string& out, size_t at, const std::string& text, size_t width) {
  out.replace(at, std::min(width, text.size()), text, 0, std::min(width, text.size()));
}

void PutText(std::string& out, size_t at, const CString& text, size_t width) {
  Put(out, at, std::string(text.GetString(), static_cast<size_t>(text.GetLength())), width);
}

// A number right-aligned in width through the basekit formatters.
void PutLong(std::string& out, size_t at, long value, size_t width) {
  PutText(out, at, GetLongSignString(value, static_cast<UINT>(width), 0), width);
}

void PutPrice(std::string& out, size_t at, double value, int nDecimals, size_t width) {
  const int decimals = nDecimals > 0 ? nDecimals : 0;
  int intWidth = static_cast<int>(width) - (decimals > 0 ? decimals + 1 : 0) - (value < 0 ? 1 : 0);
  if (intWidth < 1) intWidth = 1;
  PutText(out, at, GetSignString(value, static_cast<UINT>(intWidth), static_cast<UINT>(decimals), 0), width);
}

void PutChar(std::string& out, size_t at, long value) { out[at] = GetLongChar(value); }

std::string OrderSendText(const LOG_ORDERSEND& b, int nDecimals) {
  std::string t(140, ' ');
  PutChar(t, 0, b.nOrderKind);
  PutLong(t, 1, b.nOrderSeqNo, 10);
  PutLong(t, 11, b.nScreenTrNo, 4);
  PutLong(t, 15, b.nScreenNo, 4);
  t[19] = '0';
  Put(t, 20, Field(b.szAccountNo, sizeof b.szAccountNo), 15);
  PutLong(t, 35, b.nQty, 10);
  Put(t, 45, Field(b.szInstrumentID, sizeof b.szInstrumentID), 31);
  PutPrice(t, 85, b.nPrice / std::pow(10.0, nDecimals), nDecimals, 16);
  PutLong(t, 101, b.nPriceType, 3);
  PutChar(t, 104, b.nOrderCond);
  Put(t, 105, Field(b.szTargetOrderRef, sizeof b.szTargetOrderRef), 13);
  t[118] = b.cAllOrPart;
  t[119] = b.szFrameFlags[0];  // the request flag
  PutPrice(t, 120, b.dRefPrice, nDecimals, 16);
  t[136] = b.cErrOrderCheck;
  PutChar(t, 137, b.nRepeatCount);
  PutChar(t, 138, b.nCloseToday);
  PutChar(t, 139, b.nHedgeMode);
  return t;
}

std::string ResultText(const RCV_CONTRACT& c, int nDecimals) {
  std::string t(140, ' ');
  t.append(135, '\0');
  t[0] = c.cRecordKind;
  Put(t, 1, Field(c.szOrderRef, sizeof c.szOrderRef), 13);
  Put(t, 14, Field(c.szExchangeID, sizeof c.szExchangeID), 9);
  Put(t, 23, Field(c.szBrokerID, sizeof c.szBrokerID), 10);
  Put(t, 33, Field(c.szInvestorID, sizeof c.szInvestorID), 15);
  Put(t, 48, Field(c.szInstrumentID, sizeof c.szInstrumentID), 31);
  PutLong(t, 79, c.nVolume, 10);
  PutLong(t, 89, c.nOrderVolume, 10);
  PutLong(t, 99, c.nTradedVolume, 10);
  PutPrice(t, 109, c.dOrderPrice, nDecimals, 16);
  PutPrice(t, 125, c.dTradePrice, nDecimals, 16);
  t[141] = c.cDirection;
  t[142] = c.cOffsetFlag;
  t[143] = c.cPriceType;
  t[144] = c.cTimeCondition;
  t[145] = c.cVolumeCondition;
  PutLong(t, 146, c.nFrontID, 10);
  PutLong(t, 156, c.nSessionID, 10);
  t[166] = c.cOrderStatus;
  PutLong(t, 167, c.nReserved2, 10);
  PutLong(t, 177, c.nFillQty, 10);
  t[187] = c.szReserved3[0];
  t[188] = c.cHedgeFlag;
  Put(t, 189, std::string(c.szAnswerCode, 2), 2);
  Put(t, 191, std::string(c.szReserved5, 4), 4);
  Put(t, 195, Field(c.szStatusMsg, sizeof c.szStatusMsg), 80);
  return t;
}

}  // namespace

LOG_ORDERSEND BuildOrderSendBody(const ORDER_COMMONFRAME& f, const char* pszInstrumentId) {
  LOG_ORDERSEND b;
  std::memset(&b, 0, sizeof b);
  b.nOrderKind = f.nOrderKind;
  b.nOrderSeqNo = f.nOrderSeqNo;
  b.nScreenTrNo = f.nScreenTrNo;
  b.nScreenNo = f.nScreenNo;
  std::memcpy(b.szAccountNo, f.szAccountNo, sizeof b.szAccountNo);
  b.nQty = f.nQty;
  if (pszInstrumentId != nullptr)
    std::memcpy(b.szInstrumentID, pszInstrumentId, std::min(std::strlen(pszInstrumentId), sizeof b.szInstrumentID));
  b.nPrice = f.nPrice;
  b.nPriceType = f.nPriceType;
  b.nOrderCond = f.nOrderCond;
  std::memcpy(b.szTargetOrderRef, f.szTargetOrderRef, sizeof b.szTargetOrderRef);
  b.cAllOrPart = f.cAllOrPart;
  std::memcpy(b.szFrameFlags, &f.cReqFlag, sizeof b.szFrameFlags);
  b.dRefPrice = f.dRefPrice;
  b.cErrOrderCheck = f.cErrOrderCheck;
  b.nRepeatCount = f.nRepeatCount;
  b.nCloseToday = f.nCloseToday;
  b.nHedgeMode = f.nHedgeMode;
  b.nTotalQty = f.nTotalQty;
  return b;
}

std::string ServerCopyText(const LOG_ORDERINFO& e, int nDecimals) {
  if (e.pData == nullptr || e.nDataLen < 0) return {};
  switch (e.cKind) {
    case orders::kLogOrderSent:
      if (e.nDataLen != orders::kOrderSendSize) return {};
      return OrderSendText(*reinterpret_cast<const LOG_ORDERSEND*>(e.pData), nDecimals);
    case orders::kLogOrderAnswer:
    case orders::kLogFill:
      if (e.nDataLen != orders::kContractSize) return {};
      return ResultText(*reinterpret_cast<const RCV_CONTRACT*>(e.pData), nDecimals);
    case orders::kLogError:
      return std::string(reinterpret_cast<const char*>(e.pData), static_cast<size_t>(e.nDataLen));
    default:
      return {};
  }
}

std::string BuildServerCopy(const char* pUserId, const LOG_ORDERINFO& e, int nDecimals, int nDate, int nTime,
                            const BYTE ip[4]) {
  std::string r(kServerCopySize, ' ');
  Put(r, 0, std::string(pUserId, kUserIdSize), kUserIdSize);
  r[15] = e.cKind;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%6d", e.nScreenTrNo);
  Put(r, 16, buf, 6);
  std::snprintf(buf, sizeof buf, "%08d%06d", nDate, nTime);
  Put(r, 22, buf, 14);
  std::snprintf(buf, sizeof buf, "%03d.%03d.%03d.%03d", ip[0], ip[1], ip[2], ip[3]);
  Put(r, 36, buf, 15);
  std::snprintf(buf, sizeof buf, "%05d", kServerTextMax);
  Put(r, 51, buf, 5);
  Put(r, 56, ServerCopyText(e, nDecimals), kServerTextMax);
  return r;
}

}  // namespace orderlog
