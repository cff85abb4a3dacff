#pragma once
// The records of the order road: the order frame an order window fills, the trade result
// the terminal hands to the trade manager, the order result converted for order windows,
// the head of a trade notice, the change notices of the local ledger and the order-log entry
// with its order-send body; the order kinds and the transaction and result codes of the
// trade manager. The trade request head itself is REQ_TRADE (gateway/commdef.h).
//
// All records are byte-packed. They stay inside the process: window handles sit in their
// 4-byte fields (gateway::HandleToInt), pointers are real pointers, so a record that holds
// one is longer than its 32-bit form from that pointer on. Fields are read by name.
#include <cstddef>
#include <cstring>

#include "gateway/commdef.h"
#include "platform/afxcoll.h"

struct CODE_TABLE;

// Order kind of a frame (ORDER_COMMONFRAME::nOrderKind). Values 0 to 3 belong to order
// windows of other markets; the trade manager refuses them.
enum ORDERFRAME_KIND {
  ORDERKIND_NONE = -1,
  ORDERKIND_BUY_OPEN = 4,
  ORDERKIND_SELL_CLOSE = 5,
  ORDERKIND_SELL_OPEN = 6,
  ORDERKIND_BUY_CLOSE = 7,
  ORDERKIND_MODIFY = 8,          // cancel of the target, replacement after the cancel answer
  ORDERKIND_CANCEL = 9,
  ORDERKIND_CHECK_PASSWORD = 10, // answered locally
  ORDERKIND_EXERCISE = 11,
  ORDERKIND_EXERCISE_CANCEL = 12,
};

namespace orders {

// Transaction codes.
constexpr int kTrQueryPositions = 52001;
constexpr int kTrQueryOrders = 52002;
constexpr int kTrQueryFills = 52003;
constexpr int kTrQueryExercises = 52004;
constexpr int kTrNewOrder = 53000;       // new order and order notices
constexpr int kTrOrderAction = 53001;    // cancel or modify and their answers
constexpr int kTrFillNotice = 53002;
constexpr int kTrExercise = 53100;
constexpr int kTrExerciseCancel = 53101;
constexpr int kTrOrderLogCopy = 6310;    // server copy of an order-log line

// Request-head markers.
constexpr int kSeqLedgerBypass = 3000;   // order sequence number of a query past the ledger
constexpr int kMaxOrderSeq = 9999;       // sequence numbers run 1 to 9999

// Refusal codes.
constexpr int kRefuseErroneousOrder = 1000000;
constexpr int kRefuseModifyPending = 1000004;
constexpr int kRefuseQuoteMode = 1000005;

// Notice kinds of TRADE_NOTIFY_HEADER::nNoticeKind (other results carry their TR code).
constexpr int kNoticeOrderAnswer = 2098;
constexpr int kNoticeFill = 2099;
constexpr int kNoticePasswordCheck = 2702;

// Password-check results of TRADE_NOTIFY_HEADER::nResult.
constexpr int kPasswordCorrect = 0;
constexpr int kPasswordWrong = 2;
// nResult of a notice whose data is a prepared message text for a refused order.
constexpr int kResultMessageText = -1;

// Frame values.
constexpr int kServerKindTrade = 2;
constexpr int kPriceLimit = 0;
constexpr int kPriceMarket = 3;
constexpr int kCondDay = 0;              // good for the day
constexpr int kCondFillAndKill = 1;      // immediate, any volume
constexpr int kCondFillOrKill = 2;       // immediate, whole volume
constexpr int kHedgeSpeculation = 1;
constexpr int kHedgeHedge = 3;

// Request body lengths (REQ_TRADE::nBodyLen) by transaction.
constexpr int kBodyNewOrder = 272;
constexpr int kBodyOrderAction = 208;
constexpr int kBodyExercise = 212;
constexpr int kBodyExerciseCancel = 188;

// RCV_CONTRACT::cRecordKind.
constexpr char kContractFill = '1';
constexpr char kContractOrderAnswer = '2';
constexpr char kContractExerciseAnswer = '9';

// RCV_CONTRACT::szAnswerCode (two characters, no terminator).
constexpr char kAnswerAccepted[] = "01";      // new-order notices 0 and 1, fills
constexpr char kAnswerCancelled[] = "03";     // cancel and modify answers
constexpr char kAnswerExercised[] = "11";     // exercise notice 0
constexpr char kAnswerNoticeThree[] = "12";   // new-order notice kind 3
constexpr char kAnswerRemaining[] = "13";     // notice 2: order with remaining volume
constexpr char kAnswerRefused[] = "14";       // refused by the exchange

// LOG_ORDERINFO::cKind.
constexpr char kLogOrderSent = '0';
constexpr char kLogOrderAnswer = '1';
constexpr char kLogFill = '2';
constexpr char kLogError = '3';

}  // namespace orders

#pragma pack(push, 1)

// One order request (207 bytes in its 32-bit form). A new frame is Init()'s default.
struct ORDER_COMMONFRAME {
  int nServerKind;              // connection: 2 trade connection; to REQ_TRADE +0
  char szReqTag[20];            // five ints of request header, to REQ_TRADE +9 unchanged
  int nOrderKind;               // ORDERFRAME_KIND
  int nOrderSeqNo;              // set by the trade manager when 0 or less; 1 to 9999
  int nScreenTrNo;              // the requesting screen's transaction number
  int nScreenNo;
  char cConfirmMode;            // '0' none, '1' as the order settings ask, '2' always
  char szAccountNo[15];         // no separators; unterminated at 15 characters
  char szPassword[40];          // unterminated at 40; blanked before the frame is logged
  int nQty;                     // contracts; for a modify the new quantity
  int nPrice;                   // price x 10^d, d the instrument's price decimals
  int nPriceType;               // 0 limit, 3 market
  int nOrderCond;               // 0 day, 1 fill and kill, 2 fill or kill
  char szReserved1[8];
  char szTargetOrderRef[13];    // order to modify or cancel
  char szTargetExecRef[13];     // exercise to cancel
  char szReserved2[8];
  char cExecPosSide;            // '1' short position, else long
  char cAllOrPart;              // modify/cancel: '1' whole remainder, '0' the quantity
  char cReqFlag;                // to REQ_TRADE +49
  char szReserved3[3];
  double dRefPrice;             // current price for the erroneous-order check
  char cErrOrderCheck;          // '1' run the erroneous-order check
  int nRepeatCount;             // below 1 counts as 1
  int nCloseToday;              // closes on exchanges with today's positions: close today
  int nTargetFrontNo;
  int nTargetSessionNo;
  int nHedgeMode;               // set by the trade manager: 1 speculation, 3 hedge
  int nTotalQty;                // set by the trade manager when the order is split
  char cExecAction;             // exercise action type
  char cExecCloseFlag;          // exercise close flag
  int nReplaceKind;             // modify: kind (4 to 7) of the replacement
  int nReqWnd;                  // the window that gets the notices; 0 none
  CODE_TABLE* pCodeTable;       // required for kinds 4 to 9, 11 and 12

  void Init() {
    std::memset(this, 0, sizeof *this);
    nServerKind = orders::kServerKindTrade;
    nOrderKind = ORDERKIND_NONE;
    nOrderSeqNo = -1;
    cConfirmMode = '0';
    std::memset(szReserved1, ' ', sizeof szReserved1);
    cExecPosSide = ' ';
    cAllOrPart = ' ';
    cReqFlag = '0';
    cErrOrderCheck = '0';
    nRepeatCount = 1;
    nCloseToday = 1;
    cExecAction = '1';
    cExecCloseFlag = '1';
  }
};

// One trade result as WM_TIV_RCV_TRADE carries it (134 bytes in its 32-bit form). +52 to
// +125 echo REQ_TRADE +49 to +122 of the request answered (blank for other sessions).
struct RCV_TRADE {
  int nDeviceID;                // connection kind
  int nDeviceNo;                // connection state
  char szReqTag[20];            // echo of REQ_TRADE +9
  int nReqWnd;                  // echo of REQ_TRADE +29
  int nTrCode;
  int nResult;                  // 0 success, else an error or refusal code
  int nValue1;                  // screen transaction number (echo)
  int nValue2;                  // screen number (echo)
  int nValue3;                  // order sequence number (echo; 3000 ledger bypass)
  char cReqFlag;                // 52
  char szAccountNo[15];         // 53
  char szReserved1[5];          // 68
  char cReserved2;              // 73
  int nTargetFrontNo;           // 74
  int nTargetSessionNo;         // 78
  char szTargetOrderRef[13];    // 82
  int nOrderKind;               // 95
  char szBrokerID[11];          // 99
  char szAccountID[16];         // 110: the session's account
  int nBodyLen;                 // 126
  BYTE* pBody;                  // 130: TR-dependent data, or the error text
};

// An order result converted for the order windows (307 bytes in its 32-bit form).
struct RCV_CONTRACT {
  char cRecordKind;             // orders::kContract...
  char szAccountNo[15];         // not filled by the converters
  char szOrderRef[13];          // exercise: the exercise-order reference
  char szParentRef[13];         // "0000000000000"
  char cAnswerType;             // '3'
  char szExchangeID[9];
  char szBrokerID[10];
  char szInvestorID[13];
  char szReserved1[2];
  char szInstrumentID[31];
  char szOrderSysID[21];        // exercise: the exercise-order reference (13)
  int nVolume;
  int nOrderVolume;
  int nTradedVolume;
  double dOrderPrice;
  double dTradePrice;
  char cDirection;              // '0' buy, '1' sell
  char cOffsetFlag;
  char cPriceType;
  char cTimeCondition;
  char cVolumeCondition;
  int nFrontID;
  int nSessionID;
  char cOrderStatus;
  int nReserved2;
  int nFillQty;
  char szReserved3[5];
  char cHedgeFlag;
  char szReserved4[16];
  char szAnswerCode[2];         // orders::kAnswer...
  char szReserved5[4];
  char szStatusMsg[80];
  char szInsertTime[8];         // hh:mm:ss
  char szTradeTime[8];
  CODE_TABLE* pCodeTable;       // valid only while the result is delivered
};

// Head of a trade notice (wParam of WM_TIV_NOTIFY_TRADE), 87 bytes.
struct TRADE_NOTIFY_HEADER {
  int nDeviceID;                // RCV_TRADE +0
  char szReqTag[20];            // RCV_TRADE +8
  int nReqWnd;
  int nScreenTrNo;
  int nScreenNo;
  int nOrderSeqNo;
  int nNoticeKind;              // orders::kNotice..., or the TR code
  int nTrCode;
  int nResult;                  // -1: the data is a message text for a refused order
  int nModifyDone;              // 1: completed a pending modify, replacement being sent
  char szBrokerID[11];          // RCV_TRADE +99
  char szAccountID[16];         // RCV_TRADE +110
  int nDataLen;
};

// The data of an order-sent log entry (131 bytes, no pointers).
struct LOG_ORDERSEND {
  int nOrderKind;
  int nOrderSeqNo;
  int nScreenTrNo;
  int nScreenNo;
  char cReserved1;
  char szAccountNo[15];
  int nQty;
  char szInstrumentID[31];      // kinds 4 to 9: the current contract of a link code
  char szReserved2[9];
  int nPrice;
  int nPriceType;
  int nOrderCond;
  char szTargetOrderRef[13];
  char cAllOrPart;              // frame +155
  char szFrameFlags[4];         // frame +156 to +159
  double dRefPrice;
  char cErrOrderCheck;
  int nRepeatCount;
  int nCloseToday;
  int nHedgeMode;
  int nTotalQty;
};

// One order-log entry in memory (21 bytes in its 32-bit form).
struct LOG_ORDERINFO {
  char cKind;                   // orders::kLog...
  int nScreenTrNo;              // the key by which screens read their own lines
  FILETIME ftWrite;             // UTC, set by the writer
  int nDataLen;
  BYTE* pData;                  // LOG_ORDERSEND, RCV_CONTRACT or the error text
};

#pragma pack(pop)

static_assert(offsetof(ORDER_COMMONFRAME, szReqTag) == 4);
static_assert(offsetof(ORDER_COMMONFRAME, nOrderKind) == 24);
static_assert(offsetof(ORDER_COMMONFRAME, nOrderSeqNo) == 28);
static_assert(offsetof(ORDER_COMMONFRAME, nScreenTrNo) == 32);
static_assert(offsetof(ORDER_COMMONFRAME, nScreenNo) == 36);
static_assert(offsetof(ORDER_COMMONFRAME, cConfirmMode) == 40);
static_assert(offsetof(ORDER_COMMONFRAME, szAccountNo) == 41);
static_assert(offsetof(ORDER_COMMONFRAME, szPassword) == 56);
static_assert(offsetof(ORDER_COMMONFRAME, nQty) == 96);
static_assert(offsetof(ORDER_COMMONFRAME, nPrice) == 100);
static_assert(offsetof(ORDER_COMMONFRAME, nPriceType) == 104);
static_assert(offsetof(ORDER_COMMONFRAME, nOrderCond) == 108);
static_assert(offsetof(ORDER_COMMONFRAME, szReserved1) == 112);
static_assert(offsetof(ORDER_COMMONFRAME, szTargetOrderRef) == 120);
static_assert(offsetof(ORDER_COMMONFRAME, szTargetExecRef) == 133);
static_assert(offsetof(ORDER_COMMONFRAME, szReserved2) == 146);
static_assert(offsetof(ORDER_COMMONFRAME, cExecPosSide) == 154);
static_assert(offsetof(ORDER_COMMONFRAME, cAllOrPart) == 155);
static_assert(offsetof(ORDER_COMMONFRAME, cReqFlag) == 156);
static_assert(offsetof(ORDER_COMMONFRAME, szReserved3) == 157);
static_assert(offsetof(ORDER_COMMONFRAME, dRefPrice) == 160);
static_assert(offsetof(ORDER_COMMONFRAME, cErrOrderCheck) == 168);
static_assert(offsetof(ORDER_COMMONFRAME, nRepeatCount) == 169);
static_assert(offsetof(ORDER_COMMONFRAME, nCloseToday) == 173);
static_assert(offsetof(ORDER_COMMONFRAME, nTargetFrontNo) == 177);
static_assert(offsetof(ORDER_COMMONFRAME, nTargetSessionNo) == 181);
static_assert(offsetof(ORDER_COMMONFRAME, nHedgeMode) == 185);
static_assert(offsetof(ORDER_COMMONFRAME, nTotalQty) == 189);
static_assert(offsetof(ORDER_COMMONFRAME, cExecAction) == 193);
static_assert(offsetof(ORDER_COMMONFRAME, cExecCloseFlag) == 194);
static_assert(offsetof(ORDER_COMMONFRAME, nReplaceKind) == 195);
static_assert(offsetof(ORDER_COMMONFRAME, nReqWnd) == 199);
static_assert(offsetof(ORDER_COMMONFRAME, pCodeTable) == 203);

static_assert(offsetof(RCV_TRADE, szReqTag) == 8);
static_assert(offsetof(RCV_TRADE, nReqWnd) == 28);
static_assert(offsetof(RCV_TRADE, nTrCode) == 32);
static_assert(offsetof(RCV_TRADE, nResult) == 36);
static_assert(offsetof(RCV_TRADE, nValue1) == 40);
static_assert(offsetof(RCV_TRADE, nValue2) == 44);
static_assert(offsetof(RCV_TRADE, nValue3) == 48);
static_assert(offsetof(RCV_TRADE, cReqFlag) == 52);
static_assert(offsetof(RCV_TRADE, szAccountNo) == 53);
static_assert(offsetof(RCV_TRADE, cReserved2) == 73);
static_assert(offsetof(RCV_TRADE, nTargetFrontNo) == 74);
static_assert(offsetof(RCV_TRADE, nTargetSessionNo) == 78);
static_assert(offsetof(RCV_TRADE, szTargetOrderRef) == 82);
static_assert(offsetof(RCV_TRADE, nOrderKind) == 95);
static_assert(offsetof(RCV_TRADE, szBrokerID) == 99);
static_assert(offsetof(RCV_TRADE, szAccountID) == 110);
static_assert(offsetof(RCV_TRADE, nBodyLen) == 126);
static_assert(offsetof(RCV_TRADE, pBody) == 130);

static_assert(offsetof(RCV_CONTRACT, szAccountNo) == 1);
static_assert(offsetof(RCV_CONTRACT, szOrderRef) == 16);
static_assert(offsetof(RCV_CONTRACT, szParentRef) == 29);
static_assert(offsetof(RCV_CONTRACT, cAnswerType) == 42);
static_assert(offsetof(RCV_CONTRACT, szExchangeID) == 43);
static_assert(offsetof(RCV_CONTRACT, szBrokerID) == 52);
static_assert(offsetof(RCV_CONTRACT, szInvestorID) == 62);
static_assert(offsetof(RCV_CONTRACT, szInstrumentID) == 77);
static_assert(offsetof(RCV_CONTRACT, szOrderSysID) == 108);
static_assert(offsetof(RCV_CONTRACT, nVolume) == 129);
static_assert(offsetof(RCV_CONTRACT, nOrderVolume) == 133);
static_assert(offsetof(RCV_CONTRACT, nTradedVolume) == 137);
static_assert(offsetof(RCV_CONTRACT, dOrderPrice) == 141);
static_assert(offsetof(RCV_CONTRACT, dTradePrice) == 149);
static_assert(offsetof(RCV_CONTRACT, cDirection) == 157);
static_assert(offsetof(RCV_CONTRACT, cOffsetFlag) == 158);
static_assert(offsetof(RCV_CONTRACT, cPriceType) == 159);
static_assert(offsetof(RCV_CONTRACT, cTimeCondition) == 160);
static_assert(offsetof(RCV_CONTRACT, cVolumeCondition) == 161);
static_assert(offsetof(RCV_CONTRACT, nFrontID) == 162);
static_assert(offsetof(RCV_CONTRACT, nSessionID) == 166);
static_assert(offsetof(RCV_CONTRACT, cOrderStatus) == 170);
static_assert(offsetof(RCV_CONTRACT, nReserved2) == 171);
static_assert(offsetof(RCV_CONTRACT, nFillQty) == 175);
static_assert(offsetof(RCV_CONTRACT, cHedgeFlag) == 184);
static_assert(offsetof(RCV_CONTRACT, szAnswerCode) == 201);
static_assert(offsetof(RCV_CONTRACT, szStatusMsg) == 207);
static_assert(offsetof(RCV_CONTRACT, szInsertTime) == 287);
static_assert(offsetof(RCV_CONTRACT, szTradeTime) == 295);
static_assert(offsetof(RCV_CONTRACT, pCodeTable) == 303);

static_assert(sizeof(TRADE_NOTIFY_HEADER) == 87);
static_assert(offsetof(TRADE_NOTIFY_HEADER, szReqTag) == 4);
static_assert(offsetof(TRADE_NOTIFY_HEADER, nReqWnd) == 24);
static_assert(offsetof(TRADE_NOTIFY_HEADER, nScreenTrNo) == 28);
static_assert(offsetof(TRADE_NOTIFY_HEADER, nScreenNo) == 32);
static_assert(offsetof(TRADE_NOTIFY_HEADER, nOrderSeqNo) == 36);
static_assert(offsetof(TRADE_NOTIFY_HEADER, nNoticeKind) == 40);
static_assert(offsetof(TRADE_NOTIFY_HEADER, nTrCode) == 44);
static_assert(offsetof(TRADE_NOTIFY_HEADER, nResult) == 48);
static_assert(offsetof(TRADE_NOTIFY_HEADER, nModifyDone) == 52);
static_assert(offsetof(TRADE_NOTIFY_HEADER, szBrokerID) == 56);
static_assert(offsetof(TRADE_NOTIFY_HEADER, szAccountID) == 67);
static_assert(offsetof(TRADE_NOTIFY_HEADER, nDataLen) == 83);

static_assert(sizeof(LOG_ORDERSEND) == 131);
static_assert(offsetof(LOG_ORDERSEND, szAccountNo) == 17);
static_assert(offsetof(LOG_ORDERSEND, nQty) == 32);
static_assert(offsetof(LOG_ORDERSEND, szInstrumentID) == 36);
static_assert(offsetof(LOG_ORDERSEND, nPrice) == 76);
static_assert(offsetof(LOG_ORDERSEND, nPriceType) == 80);
static_assert(offsetof(LOG_ORDERSEND, nOrderCond) == 84);
static_assert(offsetof(LOG_ORDERSEND, szTargetOrderRef) == 88);
static_assert(offsetof(LOG_ORDERSEND, cAllOrPart) == 101);
static_assert(offsetof(LOG_ORDERSEND, szFrameFlags) == 102);
static_assert(offsetof(LOG_ORDERSEND, dRefPrice) == 106);
static_assert(offsetof(LOG_ORDERSEND, cErrOrderCheck) == 114);
static_assert(offsetof(LOG_ORDERSEND, nRepeatCount) == 115);
static_assert(offsetof(LOG_ORDERSEND, nCloseToday) == 119);
static_assert(offsetof(LOG_ORDERSEND, nHedgeMode) == 123);
static_assert(offsetof(LOG_ORDERSEND, nTotalQty) == 127);

static_assert(offsetof(LOG_ORDERINFO, nScreenTrNo) == 1);
static_assert(offsetof(LOG_ORDERINFO, ftWrite) == 5);
static_assert(offsetof(LOG_ORDERINFO, nDataLen) == 13);
static_assert(offsetof(LOG_ORDERINFO, pData) == 17);

// A new trade request head: 131 blanks, the window, codes and numbers at +29 to +48 and
// everything from +71 on zero (the body pointer too), server kind 2, marker 1, type 'N'.
inline void InitTradeRequest(REQ_TRADE& r) {
  std::memset(&r, ' ', sizeof r);
  std::memset(reinterpret_cast<BYTE*>(&r) + 29, 0, 20);
  std::memset(reinterpret_cast<BYTE*>(&r) + 71, 0, sizeof r - 71);
  const int kind = orders::kServerKindTrade, marker = 1;
  std::memcpy(r.szHead0, &kind, 4);
  std::memcpy(r.szHead0 + 4, &marker, 4);
  r.szHead0[8] = 'N';
}

// Data lengths as the notices and the order log count them: an order result in its 32-bit
// form (its pointer is not valid outside the delivery) and an order-send body.
namespace orders {
constexpr int kContractSize = 307;
constexpr int kOrderSendSize = 131;
}  // namespace orders
static_assert(offsetof(RCV_CONTRACT, pCodeTable) + 4 == orders::kContractSize);

// ---- Change notices of the local ledger ---------------------------------------------------
// The trade manager's ledger tells the windows of an account of each change of its positions
// and unfilled orders through WM_TIV_NOTIFY_TRADE with notice kind 3000 and these records.

#pragma pack(push, 1)

// One unfilled-order row of a change notice (153 bytes in its 32-bit form).
struct GWMICHE_UPDATE {
  int nChangeKind;             // 0 added, 1 partly filled, 2 gone
  char szOrderRef[13];
  int nRemain;
  int nOriginal;
  int nFilled;
  int nLastChange;
  double dPrice;
  char szInstrumentID[31];
  CODE_TABLE* pCodeTable;
  char cDirection;
  char cOffsetFlag;
  char cPriceType;
  char cTimeCondition;
  char cVolumeCondition;
  char cOrderStatus;
  char szBrokerID[13];         // the row's broker (11) and the first two bytes of its account
  char szAccount[16];
  int nFrontID;
  int nSessionID;
  char szInsertTime[8];
  char cHedgeFlag;
  char szOrderSysID[21];
  char szTail[4];
};

// One position row of a change notice (94 bytes in its 32-bit form).
struct GWJANGO_UPDATE {
  int nChangeKind;             // 0 added, 1 changed, 2 closed; refresh notices always 1
  char szInstrumentID[31];
  CODE_TABLE* pCodeTable;
  int nYdPosition;
  int nPosition;
  int nCloseVolume;
  char cSide;
  char cHedgeFlag;
  double dPositionCost;
  double dOpenCost;
  double dSettlementPrice;
  double dPreSettlementPrice;
  double dUseMargin;
  char cLastOffsetFlag;
};

#pragma pack(pop)

static_assert(offsetof(GWMICHE_UPDATE, pCodeTable) == 72);
static_assert(offsetof(GWJANGO_UPDATE, pCodeTable) == 35);

// A change notice (lParam of WM_TIV_NOTIFY_TRADE with notice kind 3000); the ledger's,
// valid during the call. Not packed: it holds collection objects.
struct GW_UPDATEDATA {
  char szBrokerID[11] = {};
  char szAccount[16] = {};
  CPtrArray arrMiche;          // GWMICHE_UPDATE*
  CPtrArray arrJango;          // GWJANGO_UPDATE*
};
