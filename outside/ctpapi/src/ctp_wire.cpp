#include "ctp_wire.h"

#include <cctype>
#include <cstring>

namespace ctpwire {

namespace {

void PutU16(std::string& s, uint16_t v) {
  s.push_back(char(v & 0xff));
  s.push_back(char(v >> 8));
}
void PutU32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(char((v >> (8 * i)) & 0xff));
}
uint16_t GetU16(const char* p) { return uint16_t(uint8_t(p[0]) | (uint8_t(p[1]) << 8)); }
uint32_t GetU32(const char* p) {
  return uint32_t(uint8_t(p[0])) | (uint32_t(uint8_t(p[1])) << 8) | (uint32_t(uint8_t(p[2])) << 16) |
         (uint32_t(uint8_t(p[3])) << 24);
}
void PutText(std::string& s, const char* text, size_t n) {
  size_t len = strnlen(text, n - 1);
  s.append(text, len);
  s.append(n - len, '\0');
}
void GetText(const char* p, char* out, size_t n) {
  std::memcpy(out, p, n);
  out[n - 1] = 0;
}

#define REQ(k, rec, q, o) {k, #k + 1, sizeof(rec), q, o}
#define RSP(k, rec) {uint8_t(k + kRspOffset), #k + 1, sizeof(rec), false, false}
#define RTN(k, rec) {k, #k + 1, sizeof(rec), false, false}

const KindInfo kKinds[] = {
    {kHeartbeat, "Heartbeat", 0, false, false},
    {kHello, "Hello", kHelloSize, false, false},
    {kWelcome, "Welcome", kWelcomeSize, false, false},
    {kAck, "Ack", 0, false, false},
    {kFlowStart, "FlowStart", kFlowStartSize, false, false},
    {kRspError, "RspError", 0, false, false},
    REQ(kReqAuthenticate, CThostFtdcReqAuthenticateField, false, false),
    REQ(kReqUserLogin, CThostFtdcReqUserLoginField, false, false),
    REQ(kReqUserLogout, CThostFtdcUserLogoutField, false, false),
    REQ(kReqUserPasswordUpdate, CThostFtdcUserPasswordUpdateField, false, false),
    REQ(kReqTradingAccountPasswordUpdate, CThostFtdcTradingAccountPasswordUpdateField, false, false),
    REQ(kReqOrderInsert, CThostFtdcInputOrderField, false, true),
    REQ(kReqOrderAction, CThostFtdcInputOrderActionField, false, true),
    REQ(kReqSettlementInfoConfirm, CThostFtdcSettlementInfoConfirmField, false, false),
    REQ(kReqQryOrder, CThostFtdcQryOrderField, true, false),
    REQ(kReqQryTrade, CThostFtdcQryTradeField, true, false),
    REQ(kReqQryInvestorPosition, CThostFtdcQryInvestorPositionField, true, false),
    REQ(kReqQryTradingAccount, CThostFtdcQryTradingAccountField, true, false),
    REQ(kReqQryInvestor, CThostFtdcQryInvestorField, true, false),
    REQ(kReqQryInstrumentMarginRate, CThostFtdcQryInstrumentMarginRateField, true, false),
    REQ(kReqQryInstrumentCommissionRate, CThostFtdcQryInstrumentCommissionRateField, true, false),
    REQ(kReqQryExchange, CThostFtdcQryExchangeField, true, false),
    REQ(kReqQryInstrument, CThostFtdcQryInstrumentField, true, false),
    REQ(kReqQryDepthMarketData, CThostFtdcQryDepthMarketDataField, true, false),
    REQ(kReqQrySettlementInfo, CThostFtdcQrySettlementInfoField, true, false),
    REQ(kReqQryInvestorPositionDetail, CThostFtdcQryInvestorPositionDetailField, true, false),
    REQ(kReqQryCFMMCTradingAccountKey, CThostFtdcQryCFMMCTradingAccountKeyField, true, false),
    REQ(kReqQrySettlementInfoConfirm, CThostFtdcQrySettlementInfoConfirmField, true, false),
    REQ(kReqQryTransferSerial, CThostFtdcQryTransferSerialField, true, false),
    REQ(kReqQryAccountregister, CThostFtdcQryAccountregisterField, true, false),
    REQ(kReqQryContractBank, CThostFtdcQryContractBankField, true, false),
    REQ(kReqQryExecOrder, CThostFtdcQryExecOrderField, true, false),
    REQ(kReqExecOrderInsert, CThostFtdcInputExecOrderField, false, true),
    REQ(kReqExecOrderAction, CThostFtdcInputExecOrderActionField, false, true),
    REQ(kReqFromBankToFutureByFuture, CThostFtdcReqTransferField, false, false),
    REQ(kReqFromFutureToBankByFuture, CThostFtdcReqTransferField, false, false),
    REQ(kReqQueryBankAccountMoneyByFuture, CThostFtdcReqQueryAccountField, false, false),
    {kReqSubscribeMarketData, "ReqSubscribeMarketData", 0, false, false},
    {kReqUnSubscribeMarketData, "ReqUnSubscribeMarketData", 0, false, false},

    RSP(kReqAuthenticate, CThostFtdcRspAuthenticateField),
    RSP(kReqUserLogin, CThostFtdcRspUserLoginField),
    RSP(kReqUserLogout, CThostFtdcUserLogoutField),
    RSP(kReqUserPasswordUpdate, CThostFtdcUserPasswordUpdateField),
    RSP(kReqTradingAccountPasswordUpdate, CThostFtdcTradingAccountPasswordUpdateField),
    RSP(kReqOrderInsert, CThostFtdcInputOrderField),
    RSP(kReqOrderAction, CThostFtdcInputOrderActionField),
    RSP(kReqSettlementInfoConfirm, CThostFtdcSettlementInfoConfirmField),
    RSP(kReqQryOrder, CThostFtdcOrderField),
    RSP(kReqQryTrade, CThostFtdcTradeField),
    RSP(kReqQryInvestorPosition, CThostFtdcInvestorPositionField),
    RSP(kReqQryTradingAccount, CThostFtdcTradingAccountField),
    RSP(kReqQryInvestor, CThostFtdcInvestorField),
    RSP(kReqQryInstrumentMarginRate, CThostFtdcInstrumentMarginRateField),
    RSP(kReqQryInstrumentCommissionRate, CThostFtdcInstrumentCommissionRateField),
    RSP(kReqQryExchange, CThostFtdcExchangeField),
    RSP(kReqQryInstrument, CThostFtdcInstrumentField),
    RSP(kReqQryDepthMarketData, CThostFtdcDepthMarketDataField),
    RSP(kReqQrySettlementInfo, CThostFtdcSettlementInfoField),
    RSP(kReqQryInvestorPositionDetail, CThostFtdcInvestorPositionDetailField),
    RSP(kReqQryCFMMCTradingAccountKey, CThostFtdcCFMMCTradingAccountKeyField),
    RSP(kReqQrySettlementInfoConfirm, CThostFtdcSettlementInfoConfirmField),
    RSP(kReqQryTransferSerial, CThostFtdcTransferSerialField),
    RSP(kReqQryAccountregister, CThostFtdcAccountregisterField),
    RSP(kReqQryContractBank, CThostFtdcContractBankField),
    RSP(kReqQryExecOrder, CThostFtdcExecOrderField),
    RSP(kReqExecOrderInsert, CThostFtdcInputExecOrderField),
    RSP(kReqExecOrderAction, CThostFtdcInputExecOrderActionField),
    RSP(kReqFromBankToFutureByFuture, CThostFtdcReqTransferField),
    RSP(kReqFromFutureToBankByFuture, CThostFtdcReqTransferField),
    RSP(kReqQueryBankAccountMoneyByFuture, CThostFtdcReqQueryAccountField),
    RSP(kReqSubscribeMarketData, CThostFtdcSpecificInstrumentField),
    RSP(kReqUnSubscribeMarketData, CThostFtdcSpecificInstrumentField),

    RTN(kRtnOrder, CThostFtdcOrderField),
    RTN(kRtnTrade, CThostFtdcTradeField),
    RTN(kErrRtnOrderInsert, CThostFtdcInputOrderField),
    RTN(kErrRtnOrderAction, CThostFtdcOrderActionField),
    RTN(kRtnExecOrder, CThostFtdcExecOrderField),
    RTN(kErrRtnExecOrderInsert, CThostFtdcInputExecOrderField),
    RTN(kErrRtnExecOrderAction, CThostFtdcExecOrderActionField),
    RTN(kRtnFromBankToFutureByFuture, CThostFtdcRspTransferField),
    RTN(kRtnFromFutureToBankByFuture, CThostFtdcRspTransferField),
    RTN(kRtnQueryBankBalanceByFuture, CThostFtdcNotifyQueryAccountField),
    RTN(kErrRtnBankToFutureByFuture, CThostFtdcReqTransferField),
    RTN(kErrRtnFutureToBankByFuture, CThostFtdcReqTransferField),
    RTN(kErrRtnQueryBankBalanceByFuture, CThostFtdcReqQueryAccountField),
    RTN(kRtnInstrumentStatus, CThostFtdcInstrumentStatusField),
    RTN(kRtnDepthMarketData, CThostFtdcDepthMarketDataField),
};

#undef REQ
#undef RSP
#undef RTN

struct KindTable {
  const KindInfo* byKind[256] = {};
  KindTable() {
    for (const KindInfo& k : kKinds) byKind[k.kind] = &k;
  }
};

const KindTable& Table() {
  static const KindTable table;
  return table;
}

}  // namespace

const KindInfo* Info(uint8_t kind) { return Table().byKind[kind]; }

bool IsRequest(uint8_t kind) { return kind >= kReqAuthenticate && kind <= kLastRequest; }

bool IsAnswer(uint8_t kind) {
  return kind == kRspError || (kind >= RspOf(kReqAuthenticate) && kind <= RspOf(kLastRequest));
}

bool IsNotice(uint8_t kind) { return kind >= kRtnOrder && kind <= kLastKind; }

bool IsFlowNotice(uint8_t kind) { return kind >= kRtnOrder && kind <= kErrRtnQueryBankBalanceByFuture; }

uint16_t AnswerRecordSize(uint8_t request) {
  const KindInfo* k = IsRequest(request) ? Info(RspOf(request)) : nullptr;
  return k ? k->size : 0;
}

std::string EncodeFrame(uint8_t kind, int32_t requestId, uint32_t serial, std::string_view body) {
  std::string out;
  out.reserve(kHeaderSize + body.size());
  PutU16(out, kMagic);
  out.push_back(char(kVersion));
  out.push_back(char(kind));
  PutU32(out, uint32_t(body.size()));
  PutU32(out, uint32_t(requestId));
  PutU32(out, serial);
  out.append(body);
  return out;
}

std::string EncodeHello(const HelloBody& b) {
  std::string s;
  s.push_back(char(b.side));
  s.push_back(char(b.version));
  s.append(2, '\0');
  return s;
}

bool DecodeHello(std::string_view body, HelloBody* out) {
  if (body.size() != kHelloSize) return false;
  out->side = uint8_t(body[0]);
  out->version = uint8_t(body[1]);
  return out->side == kSideMarketData || out->side == kSideTrader;
}

std::string EncodeWelcome(const WelcomeBody& b) {
  std::string s;
  PutText(s, b.tradingDay, sizeof b.tradingDay);
  s.push_back(char(b.side));
  s.append(2, '\0');
  PutU32(s, b.heartbeatMs);
  PutU32(s, b.timeoutMs);
  PutU32(s, b.queryRate);
  PutU32(s, b.queryInFlight);
  PutU32(s, b.orderRate);
  PutU32(s, b.orderInFlight);
  return s;
}

bool DecodeWelcome(std::string_view body, WelcomeBody* out) {
  if (body.size() != kWelcomeSize) return false;
  const char* p = body.data();
  GetText(p, out->tradingDay, sizeof out->tradingDay);
  out->side = uint8_t(p[9]);
  out->heartbeatMs = GetU32(p + 12);
  out->timeoutMs = GetU32(p + 16);
  out->queryRate = GetU32(p + 20);
  out->queryInFlight = GetU32(p + 24);
  out->orderRate = GetU32(p + 28);
  out->orderInFlight = GetU32(p + 32);
  return true;
}

std::string EncodeLoginExt(const LoginExt& b) {
  std::string s;
  s.push_back(char(b.privateMode));
  s.push_back(char(b.publicMode));
  s.push_back(char(b.known));
  s.push_back('\0');
  PutU32(s, b.privateSeq);
  PutU32(s, b.publicSeq);
  PutText(s, b.seqDay, sizeof b.seqDay);
  s.append(3, '\0');
  return s;
}

bool DecodeLoginExt(std::string_view body, LoginExt* out) {
  if (body.size() != kLoginExtSize) return false;
  const char* p = body.data();
  out->privateMode = uint8_t(p[0]);
  out->publicMode = uint8_t(p[1]);
  out->known = uint8_t(p[2]);
  out->privateSeq = GetU32(p + 4);
  out->publicSeq = GetU32(p + 8);
  GetText(p + 12, out->seqDay, sizeof out->seqDay);
  return out->privateMode <= THOST_TERT_QUICK && out->publicMode <= THOST_TERT_QUICK &&
         (out->known & ~uint8_t(kKnownPrivate | kKnownPublic)) == 0;
}

std::string EncodeFlowStart(const FlowStartBody& b) {
  std::string s;
  PutU32(s, b.privateSeq);
  PutU32(s, b.publicSeq);
  PutText(s, b.tradingDay, sizeof b.tradingDay);
  s.append(3, '\0');
  return s;
}

bool DecodeFlowStart(std::string_view body, FlowStartBody* out) {
  if (body.size() != kFlowStartSize) return false;
  out->privateSeq = GetU32(body.data());
  out->publicSeq = GetU32(body.data() + 4);
  GetText(body.data() + 8, out->tradingDay, sizeof out->tradingDay);
  return true;
}

std::string EncodeAnswer(uint8_t flags, const CThostFtdcRspInfoField* info, const void* record, size_t recordSize) {
  flags &= uint8_t(kLast);
  if (info) flags |= kInfo;
  if (record) flags |= kRecord;
  std::string s;
  s.reserve(kAnswerHeadSize + (info ? sizeof *info : 0) + (record ? recordSize : 0));
  s.push_back(char(flags));
  s.append(kAnswerHeadSize - 1, '\0');
  if (info) {
    CThostFtdcRspInfoField copy = *info;
    copy.ErrorMsg[sizeof copy.ErrorMsg - 1] = 0;
    s.append(reinterpret_cast<const char*>(&copy), sizeof copy);
  }
  if (record) s.append(static_cast<const char*>(record), recordSize);
  return s;
}

bool DecodeAnswer(uint8_t kind, std::string_view body, Answer* out) {
  const KindInfo* k = Info(kind);
  if (!k || (!IsAnswer(kind) && !IsNotice(kind)) || body.size() < kAnswerHeadSize) return false;
  uint8_t flags = uint8_t(body[0]);
  if (flags & ~uint8_t(kLast | kInfo | kRecord)) return false;
  if (kind == kRspError && (flags & kRecord)) return false;
  size_t want = kAnswerHeadSize + ((flags & kInfo) ? sizeof(CThostFtdcRspInfoField) : 0) +
                ((flags & kRecord) ? k->size : 0);
  if (body.size() != want) return false;
  out->flags = flags;
  size_t at = kAnswerHeadSize;
  out->info = nullptr;
  out->record = nullptr;
  if (flags & kInfo) {
    out->info = reinterpret_cast<const CThostFtdcRspInfoField*>(body.data() + at);
    at += sizeof(CThostFtdcRspInfoField);
  }
  if (flags & kRecord) out->record = body.data() + at;
  return true;
}

std::string CheckBody(const Header& h, std::string_view body, bool fromClient) {
  const KindInfo* k = Info(h.kind);
  if (!k) return "unknown kind " + std::to_string(h.kind);
  const std::string name = k->name;
  if (fromClient) {
    if (h.kind == kHeartbeat) return body.empty() ? "" : "heartbeat with a body";
    if (h.kind == kHello) {
      HelloBody hello;
      return DecodeHello(body, &hello) ? "" : "bad hello";
    }
    if (!IsRequest(h.kind)) return name + " is not a request";
    if (h.kind == kReqSubscribeMarketData || h.kind == kReqUnSubscribeMarketData) {
      if (body.size() < 4) return name + " without a count";
      uint32_t count = GetU32(body.data());
      if (count == 0 || count > uint32_t(kMaxSubscribe)) return name + " with a bad count";
      if (body.size() != 4 + size_t(count) * sizeof(TThostFtdcInstrumentIDType)) return name + " of a bad length";
      return "";
    }
    size_t want = k->size + (h.kind == kReqUserLogin ? kLoginExtSize : 0);
    if (body.size() != want) return name + " of " + std::to_string(body.size()) + " bytes, not " + std::to_string(want);
    if (h.kind == kReqUserLogin) {
      LoginExt ext;
      if (!DecodeLoginExt(body.substr(k->size), &ext)) return "bad log-in flow positions";
    }
    return "";
  }
  switch (h.kind) {
    case kHeartbeat:
    case kAck:
      return body.empty() ? "" : name + " with a body";
    case kWelcome: {
      WelcomeBody w;
      return DecodeWelcome(body, &w) ? "" : "bad welcome";
    }
    case kFlowStart: {
      FlowStartBody f;
      return DecodeFlowStart(body, &f) ? "" : "bad flow start";
    }
    default:
      break;
  }
  if (!IsAnswer(h.kind) && !IsNotice(h.kind)) return name + " does not come from a front";
  Answer a;
  return DecodeAnswer(h.kind, body, &a) ? "" : "bad " + name + " body";
}

FrameReader::Result FrameReader::Next(Frame* out) {
  if (!error_.empty()) return kError;
  if (buffer_.size() - offset_ < kHeaderSize) {
    if (offset_ > 0 && offset_ == buffer_.size()) {
      buffer_.clear();
      offset_ = 0;
    }
    return kNeedMore;
  }
  const char* p = buffer_.data() + offset_;
  if (GetU16(p) != kMagic) {
    error_ = "bad magic";
    return kError;
  }
  if (uint8_t(p[2]) != kVersion) {
    error_ = "protocol version " + std::to_string(uint8_t(p[2]));
    return kError;
  }
  Header h;
  h.kind = uint8_t(p[3]);
  h.length = GetU32(p + 4);
  h.requestId = int32_t(GetU32(p + 8));
  h.serial = GetU32(p + 12);
  if (!Info(h.kind)) {
    error_ = "unknown kind " + std::to_string(h.kind);
    return kError;
  }
  if (h.length > kMaxBody) {
    error_ = "body of " + std::to_string(h.length) + " bytes";
    return kError;
  }
  if (buffer_.size() - offset_ < kHeaderSize + h.length) return kNeedMore;
  std::string_view body(p + kHeaderSize, h.length);
  std::string why = CheckBody(h, body, fromClient_);
  if (!why.empty()) {
    error_ = why;
    return kError;
  }
  out->header = h;
  out->body.assign(body.data(), body.size());
  offset_ += kHeaderSize + h.length;
  if (offset_ > 65536 && offset_ * 2 > buffer_.size()) {
    buffer_.erase(0, offset_);
    offset_ = 0;
  }
  return kFrame;
}

bool ParseFrontAddress(std::string_view text, std::string* host, int* port) {
  constexpr std::string_view kScheme = "tcp://";
  if (text.substr(0, kScheme.size()) != kScheme) return false;
  text.remove_prefix(kScheme.size());
  while (!text.empty() && (text.back() == '/' || text.back() == ' ')) text.remove_suffix(1);
  size_t colon = text.rfind(':');
  if (colon == std::string_view::npos || colon == 0 || colon + 1 >= text.size()) return false;
  std::string_view digits = text.substr(colon + 1);
  if (digits.size() > 5) return false;
  int value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value <= 0 || value > 65535) return false;
  std::string_view name = text.substr(0, colon);
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_')) return false;
  host->assign(name);
  *port = value;
  return true;
}

}  // namespace ctpwire
