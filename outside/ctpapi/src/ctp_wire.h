// The framed protocol between the API library and the simulated exchange's fronts (private
// to the two). Every frame is a 16-byte header and a body:
//
//   offset 0  u16 magic 0x5443 ("CT" as bytes 43 54)   offset 4  u32 body length
//   offset 2  u8  protocol version (1)                  offset 8  i32 request id
//   offset 3  u8  message kind                          offset 12 u32 serial
//
// all little-endian. The serial is the client's request number in requests and in their
// answers (so the client knows which request a terminal frame ends), and the sequence
// number of the message in its flow for flow messages.
//
// Client to front: a request body is the request record (the log-in also carries a
// LoginExt, the subscriptions a count and instrument ids). Front to client: every answer
// and notice body is {u8 flags; u8 reserved[7]}, then the response info (88 bytes) when
// flag kInfo is set, then the record when kRecord is set; kLast marks the last answer of a
// request. Each request gets exactly one terminal frame: an answer with kLast or an Ack.
//
// A frame is refused when the magic, the version or the kind is wrong, when the length is
// over kMaxBody, or when the body does not have the exact size its kind and flags give.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "ThostFtdcUserApiStruct.h"

namespace ctpwire {

inline constexpr uint16_t kMagic = 0x5443;
inline constexpr uint8_t kVersion = 1;
inline constexpr size_t kHeaderSize = 16;
inline constexpr size_t kMaxBody = 65536;
inline constexpr int kMaxSubscribe = 2000;  // instrument ids in one subscription frame

enum Kind : uint8_t {
  kHeartbeat = 1,
  kHello = 2,      // client: HelloBody
  kWelcome = 3,    // front: WelcomeBody
  kAck = 4,        // front: end of a request without answer records
  kFlowStart = 5,  // front: FlowStartBody, after a successful trading log-in
  kRspError = 6,   // front: an answer with only the response info

  kReqAuthenticate = 10,
  kReqUserLogin,
  kReqUserLogout,
  kReqUserPasswordUpdate,
  kReqTradingAccountPasswordUpdate,
  kReqOrderInsert,
  kReqOrderAction,
  kReqSettlementInfoConfirm,
  kReqQryOrder,
  kReqQryTrade,
  kReqQryInvestorPosition,  // 20
  kReqQryTradingAccount,
  kReqQryInvestor,
  kReqQryInstrumentMarginRate,
  kReqQryInstrumentCommissionRate,
  kReqQryExchange,
  kReqQryInstrument,
  kReqQryDepthMarketData,
  kReqQrySettlementInfo,
  kReqQryInvestorPositionDetail,
  kReqQryCFMMCTradingAccountKey,  // 30
  kReqQrySettlementInfoConfirm,
  kReqQryTransferSerial,
  kReqQryAccountregister,
  kReqQryContractBank,
  kReqQryExecOrder,
  kReqExecOrderInsert,
  kReqExecOrderAction,
  kReqFromBankToFutureByFuture,
  kReqFromFutureToBankByFuture,
  kReqQueryBankAccountMoneyByFuture,  // 40
  kReqSubscribeMarketData,
  kReqUnSubscribeMarketData,
  kLastRequest = kReqUnSubscribeMarketData,

  kRspOffset = 64,  // the answer of request kind k is k + kRspOffset

  kRtnOrder = 110,
  kRtnTrade,
  kErrRtnOrderInsert,
  kErrRtnOrderAction,
  kRtnExecOrder,
  kErrRtnExecOrderInsert,
  kErrRtnExecOrderAction,
  kRtnFromBankToFutureByFuture,
  kRtnFromFutureToBankByFuture,
  kRtnQueryBankBalanceByFuture,
  kErrRtnBankToFutureByFuture,  // 120
  kErrRtnFutureToBankByFuture,
  kErrRtnQueryBankBalanceByFuture,
  kRtnInstrumentStatus,  // public flow
  kRtnDepthMarketData,
  kLastKind = kRtnDepthMarketData,
};

constexpr uint8_t RspOf(uint8_t request) { return uint8_t(request + kRspOffset); }

enum Side : uint8_t { kSideMarketData = 1, kSideTrader = 2 };

// Answer flags.
enum : uint8_t { kLast = 1, kInfo = 2, kRecord = 4 };

struct HelloBody {
  uint8_t side = 0;
  uint8_t version = kVersion;
};
inline constexpr size_t kHelloSize = 4;

struct WelcomeBody {
  char tradingDay[9] = {};
  uint8_t side = 0;
  uint32_t heartbeatMs = 0;     // the client sends a heartbeat when it sent nothing this long
  uint32_t timeoutMs = 0;       // the connection is dropped when nothing came this long
  uint32_t queryRate = 0;       // queries a second
  uint32_t queryInFlight = 0;   // unanswered queries
  uint32_t orderRate = 0;       // order requests a second
  uint32_t orderInFlight = 0;   // unacknowledged order requests
};
inline constexpr size_t kWelcomeSize = 36;

// Flow positions of a log-in: modes are THOST_TE_RESUME_TYPE values; when kKnownPrivate
// (kKnownPublic) is set in known, the client has received the private (public) flow of
// day seqDay up to privateSeq (publicSeq).
enum : uint8_t { kKnownPrivate = 1, kKnownPublic = 2 };
struct LoginExt {
  uint8_t privateMode = 0;
  uint8_t publicMode = 0;
  uint8_t known = 0;
  uint32_t privateSeq = 0;
  uint32_t publicSeq = 0;
  char seqDay[9] = {};
};
inline constexpr size_t kLoginExtSize = 24;

// The messages that follow a log-in start after these sequence numbers.
struct FlowStartBody {
  uint32_t privateSeq = 0;
  uint32_t publicSeq = 0;
  char tradingDay[9] = {};
};
inline constexpr size_t kFlowStartSize = 20;

inline constexpr size_t kAnswerHeadSize = 8;

struct Header {
  uint8_t kind = 0;
  uint32_t length = 0;
  int32_t requestId = 0;
  uint32_t serial = 0;
};

struct Frame {
  Header header;
  std::string body;
};

// What a kind carries: the request record of a request kind (0 for the variable
// subscription body), the answer or notice record of an answer or notice kind.
struct KindInfo {
  uint8_t kind;
  const char* name;
  uint16_t size;   // request: request record; answer/notice: record
  bool query;      // counts against the query limits
  bool order;      // counts against the order limits
};
// nullptr for a kind that does not exist.
const KindInfo* Info(uint8_t kind);
bool IsRequest(uint8_t kind);
bool IsAnswer(uint8_t kind);  // an answer kind (request + kRspOffset) or kRspError
bool IsNotice(uint8_t kind);
bool IsFlowNotice(uint8_t kind);  // a notice of the private flow
// The record size of the answer to request kind.
uint16_t AnswerRecordSize(uint8_t request);

// Encoding.
std::string EncodeFrame(uint8_t kind, int32_t requestId, uint32_t serial, std::string_view body);
std::string EncodeHello(const HelloBody& b);
std::string EncodeWelcome(const WelcomeBody& b);
std::string EncodeLoginExt(const LoginExt& b);
std::string EncodeFlowStart(const FlowStartBody& b);
// An answer or notice body; info and record may be null.
std::string EncodeAnswer(uint8_t flags, const CThostFtdcRspInfoField* info, const void* record, size_t recordSize);

bool DecodeHello(std::string_view body, HelloBody* out);
bool DecodeWelcome(std::string_view body, WelcomeBody* out);
bool DecodeLoginExt(std::string_view body, LoginExt* out);
bool DecodeFlowStart(std::string_view body, FlowStartBody* out);

// An answer or notice body taken apart; pointers into the body, null when absent.
struct Answer {
  uint8_t flags = 0;
  const CThostFtdcRspInfoField* info = nullptr;
  const char* record = nullptr;
};
// The body is copied into aligned storage by the caller; false for a malformed body.
bool DecodeAnswer(uint8_t kind, std::string_view body, Answer* out);

// Checks a body against its kind; an empty string when it is good, else the reason.
// fromClient: the frame came from a client (only requests, hello and heartbeat are good).
std::string CheckBody(const Header& h, std::string_view body, bool fromClient);

// Collects bytes and cuts frames, checking each header and body.
class FrameReader {
 public:
  explicit FrameReader(bool fromClient) : fromClient_(fromClient) {}
  enum Result { kNeedMore, kFrame, kError };
  void Append(const char* data, size_t n) { buffer_.append(data, n); }
  // kFrame with *out filled, kNeedMore, or kError with the reason in error() (the reader
  // is then unusable: the connection must be closed).
  Result Next(Frame* out);
  const std::string& error() const { return error_; }
  size_t buffered() const { return buffer_.size() - offset_; }

 private:
  bool fromClient_;
  std::string buffer_;
  size_t offset_ = 0;
  std::string error_;
};

// Parses "tcp://host:port"; false for anything else.
bool ParseFrontAddress(std::string_view text, std::string* host, int* port);

// Copies text into a fixed field, always terminated.
template <size_t N>
void SetField(char (&field)[N], std::string_view text) {
  size_t n = text.size() < N - 1 ? text.size() : N - 1;
  for (size_t i = 0; i < n; ++i) field[i] = text[i];
  for (size_t i = n; i < N; ++i) field[i] = 0;
}
// The text of a fixed field, up to its first NUL.
template <size_t N>
std::string_view FieldText(const char (&field)[N]) {
  size_t n = 0;
  while (n < N && field[n]) ++n;
  return std::string_view(field, n);
}

}  // namespace ctpwire
