#pragma once
// Records, message numbers and sizes shared by the gateway's connections: the own-server
// frame header, the data-server request and reply heads, the send-queue entries and the
// receive records handed to the main frame.
#include <cstddef>
#include <cstdint>

#include "basekit/window_messages.h"
#include "platform/afxwin.h"

#ifndef GATEWAY_API
#define GATEWAY_API PLATFORM_EXPORT
#endif

namespace gateway {

constexpr int kDeviceOwnServer = 1;

// Own-server wire.
constexpr int kFrameHeaderSize = 52;        // NetWorkInOutHeader on the wire
constexpr int kMinFrameLength = 56;         // header + trailer, empty body
constexpr int kPollLength = 12;
constexpr int kPollFrameSize = 16;
constexpr int kMaxFrameLength = 614400;     // largest length field accepted
constexpr int kReceiveCacheSize = 50000;
constexpr int kCompressFrom = 5120;         // bodies of this size or more go compressed
constexpr int kFrameKind = 10;
constexpr int kFlagCompressed = 1;
constexpr int kMessageKindData = 1;
// An expanded body may claim at most this: a compressed frame fits the length limit, its
// expansion is bounded here so that a hostile header cannot drive the allocation.
constexpr int kMaxExpandedBody = 16 * 1024 * 1024;

// Frame-size errors reported with the I/O-error message.
constexpr int kIoErrorBadLength = -1;       // length (or expanded length) <= 0
constexpr int kIoErrorTooLarge = 1;         // length (or expanded length) above the maximum
constexpr int kIoErrorBadTrailer = 998;

// Data server.
constexpr int kRequestBufferSize = 102400;
constexpr int kAppHeaderSize = 100;
constexpr int kMaxRequestBody = kRequestBufferSize - kAppHeaderSize;  // 102,300
constexpr int kTrConnectInit = 10;

// Connection status values posted to the notify window.
constexpr int kStatusConnected = 1;
constexpr int kStatusReconnected = 3;
constexpr int kStatusConnectFailed = 0;
constexpr int kStatusLost = -1;
constexpr int kStatusNoRequestBuffer = -10;

// Result of the error record a request gets when it times out in the wait table.
constexpr int kResultRequestTimeout = 11000;

}  // namespace gateway

#pragma pack(push, 1)

// The frame header in host order (thirteen 32-bit values on the wire, big-endian, the tag
// as 20 characters). A new header has every integer 0 and the tag of spaces.
struct GATEWAY_API NetWorkInOutHeader {
  int nFrameKind;
  int nReserved;
  int nOrgBodyLen;  // uncompressed body length of a compressed body, else 0
  int nFlags;       // bit 0: body compressed
  int nRequester;   // the requesting window's handle (32-bit value)
  int nMsgKind;     // 1 = data-server message
  char szReqTag[20];
  int nTrCode;
  int nResult;

  NetWorkInOutHeader();
};
static_assert(sizeof(NetWorkInOutHeader) == 52);
static_assert(offsetof(NetWorkInOutHeader, szReqTag) == 24);
static_assert(offsetof(NetWorkInOutHeader, nTrCode) == 44);

// Head of a data-server request, filled by the requesting screen (40 bytes).
struct GATEWAY_API DATA_REQHEADER {
  int nDeviceID;   // connection: 1 = own data server
  int nOption;     // 0; 3 for TR 1093
  char szFlags[4]; // default "NN0N"; [1],[2] go to the application header, [1] 'Y' marks a
                   // continuation, [3] 'Y' puts the request into the wait table
  int nReserved;
  char szReqTag[20];
  int nTrCode;

  // Device 1, option 0, "NN0N", reserved 0, tag of spaces, TR 0.
  void Init();
};
static_assert(sizeof(DATA_REQHEADER) == 40);
static_assert(offsetof(DATA_REQHEADER, szFlags) == 8);
static_assert(offsetof(DATA_REQHEADER, nReserved) == 12);
static_assert(offsetof(DATA_REQHEADER, szReqTag) == 16);
static_assert(offsetof(DATA_REQHEADER, nTrCode) == 36);

// Application header at the start of every data-server body except TR 10 (100 bytes).
struct SVR_APPHEADER {
  char cStatus;       // request: flags[1]; answer: 'N' last or only answer
  char cSecond;       // request: flags[2]
  char szReserved[18];
  char szMessage[80]; // answer: message text, space-padded
};
static_assert(sizeof(SVR_APPHEADER) == 100);
static_assert(offsetof(SVR_APPHEADER, szMessage) == 20);

// Head of a delivered data-server reply (117 bytes, followed by the converted body).
struct DATA_RCVHEADER {
  int nDeviceID;
  int nDeviceNo;
  char cStatus;
  char szReqTag[20];
  int nResult;        // non-zero: error, no body
  int nTrCode;
  char szMessage[80]; // trimmed of spaces on both sides, NUL-padded
};
static_assert(sizeof(DATA_RCVHEADER) == 117);
static_assert(offsetof(DATA_RCVHEADER, cStatus) == 8);
static_assert(offsetof(DATA_RCVHEADER, szReqTag) == 9);
static_assert(offsetof(DATA_RCVHEADER, nResult) == 29);
static_assert(offsetof(DATA_RCVHEADER, nTrCode) == 33);
static_assert(offsetof(DATA_RCVHEADER, szMessage) == 37);

// The trade request frame the main frame hands to a connection thread: a 127-byte head,
// then the body pointer (in-process record).
struct REQ_TRADE {
  char szHead0[9];
  char szReqTag[20];       // 9
  int nReqWnd;             // 29
  int nTrCode;             // 33
  int nValue1;             // 37: 37 to 95 are copied into the trade result head
  int nValue2;             // 41
  int nValue3;             // 45
  char cFlag1;             // 49
  char szText1[20];        // 50
  char cFlag2;             // 70
  char szText2[20];        // 71
  char cFlag3;             // 91
  int nValue4;             // 92
  char szBrokerID[11];     // 96
  char szUserID[16];       // 107
  int nBodyLen;            // 123
  BYTE* pBody;             // 127
};
static_assert(offsetof(REQ_TRADE, szReqTag) == 9);
static_assert(offsetof(REQ_TRADE, nReqWnd) == 29);
static_assert(offsetof(REQ_TRADE, nTrCode) == 33);
static_assert(offsetof(REQ_TRADE, cFlag1) == 49);
static_assert(offsetof(REQ_TRADE, nValue4) == 92);
static_assert(offsetof(REQ_TRADE, szBrokerID) == 96);
static_assert(offsetof(REQ_TRADE, szUserID) == 107);
static_assert(offsetof(REQ_TRADE, nBodyLen) == 123);
static_assert(offsetof(REQ_TRADE, pBody) == 127);

#pragma pack(pop)

namespace gateway {
constexpr int kTradeHeadSize = 127;       // REQ_TRADE up to the body pointer
constexpr int kTradeResultHeadSize = 123; // head of a trade result (exchange-API thread)
}  // namespace gateway

// A data request as screens hand it over: the head, then a pointer to the TR's input
// record (byte-packed in the layout of the request body; a pointer after the fixed bytes
// for the TRs with rows).
struct DATA_REQRECORD {
  DATA_REQHEADER hdr;
  void* pInData;
};

// The record of WM_TIV_REQUEST_DATA_RAW's wParam: the window the reply goes to, the length
// of the data behind the request record, and 1 when the request is for an exchange
// connection (the main frame picks the connection by the record's server kind).
struct RAW_REQUEST_INFO {
  CWnd* pWnd;
  int nLength;
  int nExchange;
};

// Head of every received record.
struct COMM_RCVHEADER {
  int nBodyLen;
  int nFlags;
  int nRequester;   // the window the request came from (32-bit handle value), 0 when none
  int nMsgKind;     // 1 data-server message; 2 market data, 3 trade answer (exchange API)
  char szReqTag[20];
  int nTrCode;
  int nResult;      // 0 = success
};
static_assert(sizeof(COMM_RCVHEADER) == 44);

// Receive records; each owns its body (allocated with new BYTE[]).
struct DATA_RCVITEM {
  COMM_RCVHEADER head;
  SVR_APPHEADER appHead;
  BYTE* pBody;  // null when the body length is 0
};
struct AUTO_RCVITEM {
  COMM_RCVHEADER head;
  BYTE* pBody;
};
struct TRADE_RCVITEM {
  COMM_RCVHEADER head;
  BYTE tradeHead[gateway::kTradeResultHeadSize];
  BYTE* pBody;
};

// Frees a record and its body (for the records drained from the stores).
GATEWAY_API void FreeDataRcvItem(DATA_RCVITEM* pItem);
GATEWAY_API void FreeAutoRcvItem(AUTO_RCVITEM* pItem);
GATEWAY_API void FreeTradeRcvItem(TRADE_RCVITEM* pItem);

// Send-queue entry. The data block (new BYTE[]) by kind:
//   0 data request: 4-byte requesting window, DATA_REQHEADER (40), int body length, body
//   1 trade frame:  the 127-byte REQ_TRADE head, body
//   2 real-time registration: int block length, block
struct SEND_PACKET_ENTRY {
  int nKind;
  BYTE* pData;
};
namespace gateway {
enum SendKind { kSendData = 0, kSendTrade = 1, kSendAutoUpdate = 2 };
constexpr int kDataBlockHeadSize = 4 + 40 + 4;
}  // namespace gateway
GATEWAY_API void FreeSendPacketEntry(SEND_PACKET_ENTRY* pEntry);

namespace gateway {
// A window handle as the 32-bit value records carry, and back.
inline int HandleToInt(HWND hWnd) { return static_cast<int>(reinterpret_cast<uintptr_t>(hWnd)); }
inline HWND IntToHandle(int nValue) {
  return reinterpret_cast<HWND>(static_cast<uintptr_t>(static_cast<uint32_t>(nValue)));
}
}  // namespace gateway
