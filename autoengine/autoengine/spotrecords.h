#pragma once
// The records that pass between an engine and its host, declared once for both: requests of a
// strategy's script objects to the host, and the host's answers, updates and notices. They stay
// in the process: real pointers and CString members, read by name.
#include "basekit/scriptchart.h"
#include "platform/afx.h"
#include "platform/afxcoll.h"

#include <cstddef>

#ifndef AUTOENGINE_API
#define AUTOENGINE_API PLATFORM_EXPORT
#endif

struct CODE_TABLE;        // the symbol master's instrument record
class ISpotGrid;          // a pop-up grid window

// ---- Orders ------------------------------------------------------------------------------------

// Order types (bits; OrderExit combines both exits).
enum SpotOrderType {
  SPOT_ORDER_BUY = 1,
  SPOT_ORDER_SELL = 2,
  SPOT_ORDER_REPLACE_PRICE = 8,
  SPOT_ORDER_REPLACE = 12,
  SPOT_ORDER_CANCEL = 16,
  SPOT_ORDER_EXIT_LONG = 32,
  SPOT_ORDER_EXIT_SHORT = 64,
  SPOT_ORDER_EXIT = 96,
  SPOT_ORDER_STOP_BUY = 128,
  SPOT_ORDER_STOP_SELL = 256,
};

// One order request of a strategy, filled on the caller's stack for ISpotCoreManager::SendOrder.
// A default-constructed record has the initial values: empty texts, numbers 0, positionDay 1.
struct SPOT_ORDER_REQ {
  CString account;      // the Account object's account number
  CString code;         // the symbol as the script gave it (empty for OrderExit)
  int orderType = 0;    // SpotOrderType
  CString orderNumber;  // the unfilled order a replace or cancel refers to
  int quantity = 0;
  int priceKind = 0;    // ATMARKET 2, ATLIMIT 3, ATSTOP 4, or 6 with fxExtra
  double price = 0.0;   // the new price of a replace
  CString brokerID;
  double stopPrice = 0.0;  // stop orders' second price, OrderReplacePrice's third argument
  int positionDay = 1;     // the position an exit of one side may name with PrevBalance
  int loanDate = 0;
  int loanKind = 0;
  CString exitCode;  // OrderExit's symbol
  int fxExtra = 0;   // what goes with price kind 6
};

// Constructs a record with its initial values in raw storage and returns it.
AUTOENGINE_API SPOT_ORDER_REQ* InitSpotOrderReq(SPOT_ORDER_REQ* pReq);
// Destroys the record's strings (the storage stays the caller's).
AUTOENGINE_API void FreeSpotOrderReq(SPOT_ORDER_REQ* pReq);

// ---- Data requests and answers -----------------------------------------------------------------

enum SpotDataKind {
  SPOT_DATA_QUOTE = 1,     // detail: CString* of the symbol's 40-character key
  SPOT_DATA_DAILY = 2,     // detail: SPOT_DAILY_REQ*
  SPOT_DATA_INVESTOR = 4,  // detail: SPOT_INVESTOR_REQ*
  SPOT_DATA_CHART = 8,     // a Chart object's connection (no request)
  SPOT_DATA_CHARTEX = 16,  // a ChartEx object's window (no request)
};

struct SPOT_DATA_REQ {
  int nKind;      // SpotDataKind
  void* pDetail;  // valid during the RequestData call only
};

struct SPOT_DAILY_REQ {
  void* pOwner;     // the requesting script object; names the answer
  CString strCode;  // the 40-character key
  int nCount;       // previous days + 1
  int nPeriod;      // 4
  int nReserved;
};

struct SPOT_INVESTOR_REQ {
  CString strCode;
  int nCount;
};

// The envelope of an answer handed to CWrapSpotCore::RcvData.
struct SPOT_DATA_RCV {
  int nKind;
  void* pData;  // the host's, valid during the call
};

struct SPOT_DAILY_REPLY {
  void* pOwner;
  int nCount;
  void* pRecords;
};

struct SPOT_INVESTOR_REPLY {
  const char* pszCode;
  int nCount;
  void* pRecords;
};

// ---- Real-time updates -------------------------------------------------------------------------

// Update kinds, the script's UID_ constants.
enum SpotUpdateKind {
  SPOT_UPDATE_QUOTATION = 20001,
  SPOT_UPDATE_ASKSBIDS = 20002,
  SPOT_UPDATE_EXPECTPRICE = 20003,
  SPOT_UPDATE_FX = 20004,
  SPOT_UPDATE_LIMITUPDN = 20005,
};

struct SPOT_UPDATE_REC {
  char szKey[40];  // the symbol's key, blank-padded
  int nDate;
  UINT nTime;
  void* pPayload;  // the kind's detail record
};

// The envelope of an update handed to CWrapSpotCore::RcvUpdate.
struct SPOT_UPDATE_RCV {
  int nType;  // SpotUpdateKind
  SPOT_UPDATE_REC* pRec;
};

// ---- Market-data records -----------------------------------------------------------------------
// Filled by the host and copied whole by the objects: packed, little-endian, the fields in
// their order. A pointer field is a real pointer, so a record with one is longer than its 32-bit
// layout by the pointer's growth; the offsets before the first pointer hold.
#pragma pack(push, 1)

// One level of the order book.
struct SPOT_DEPTH_LEVEL {
  double bid;
  double ask;
  int bidAmount;
  int askAmount;
  int bidCount;
  int askCount;
};

// The ten-level order book: a quote's part and the payload of a 20002 update.
struct SPOT_DEPTH_REC {
  SPOT_DEPTH_LEVEL levels[10];
  int bidTotalAmount;
  int askTotalAmount;
  int bidTotalCount;
  int askTotalCount;
  double expectedPrice;
};

// A MarketData quote, the answer of data kind 1.
struct SPOT_QUOTE_REC {
  char key[40];  // the symbol's key, blank-padded
  int date;
  UINT time;
  int category;
  int categoryEx;
  int tradeUnit;
  int expirationDate;
  int settlementDate;
  int remainDay;
  double settlementPrice;
  CODE_TABLE* codeTable;  // the host's record, handed back to it unread
  double current;
  int flagChar;
  double contrast;
  double open;
  double high;
  double low;
  int volume;
  int volumeTotal;
  int openInterest;
  double limitUp;
  double limitDn;
  double prevClose;
  int businessDate;
  SPOT_DEPTH_REC depth;
  double creditRatio;
};

// One day of a daily answer (data kind 2) of MarketData.
struct SPOT_DAILY_REC {
  int hostValue;
  int date;
  double open;
  double high;
  double low;
  double close;
  UINT volume;
  UINT openInterest;
  unsigned long long money;
  UINT upVol;
  UINT dnVol;
  UINT upTicks;
  UINT dnTicks;
  int asks;
  int bids;
};

// One day of an investor answer (data kind 4): twelve categories of two halves of two items.
struct SPOT_INVESTOR_REC {
  int date;
  double values[12][2][2];
};

// The payload of a 20001 update.
struct SPOT_TICK_UPDATE {
  double current;
  int flagChar;
  double contrast;
  double open;
  double high;
  double low;
  int volume;
  int volumeTotal;
  int openInterest;
  int businessDate;
};

// The payload of a 20005 update.
struct SPOT_LIMIT_UPDATE {
  double limitUp;
  double limitDn;
};

// A MarketDataFX quote, the answer of data kind 1.
struct SPOT_FX_QUOTE_REC {
  char key[40];
  int date;  // set by FX updates
  UINT time;
  char unread1[4];
  int category;
  int categoryEx;
  CODE_TABLE* codeTable;
  char unread2[10];
  int businessDate;
  double buy;
  double sell;
  double low;
  double high;
  double spread;
  double pipcost;
  double interestbuy;
  double interestsell;
};

// One day of a MarketDataFX daily answer: two price sets.
struct SPOT_FX_DAILY_REC {
  int hostValue;
  int date;
  int hostValue2;
  double open1;
  double high1;
  double low1;
  double close1;
  double open2;
  double high2;
  double low2;
  double close2;
};

// The payload of a 20004 update.
struct SPOT_FX_UPDATE {
  double buy;
  double sell;
  double high;
  double low;
  double pipcost;
  double spread;
  int businessDate;
};

#pragma pack(pop)

static_assert(sizeof(SPOT_DEPTH_LEVEL) == 32 && sizeof(SPOT_DEPTH_REC) == 344, "order book layout");
static_assert(offsetof(SPOT_QUOTE_REC, codeTable) == 80 && offsetof(SPOT_QUOTE_REC, current) == 80 + sizeof(void*) &&
                  sizeof(SPOT_QUOTE_REC) == 516 + sizeof(void*),
              "quote layout");
static_assert(offsetof(SPOT_QUOTE_REC, depth) == 164 + sizeof(void*), "quote book offset");
static_assert(sizeof(SPOT_DAILY_REC) == 80 && offsetof(SPOT_DAILY_REC, money) == 48, "daily layout");
static_assert(sizeof(SPOT_INVESTOR_REC) == 388, "investor layout");
static_assert(sizeof(SPOT_TICK_UPDATE) == 60 && offsetof(SPOT_TICK_UPDATE, businessDate) == 56, "tick layout");
static_assert(sizeof(SPOT_LIMIT_UPDATE) == 16, "limit layout");
static_assert(offsetof(SPOT_FX_QUOTE_REC, codeTable) == 60 && sizeof(SPOT_FX_QUOTE_REC) == 138 + sizeof(void*),
              "FX quote layout");
static_assert(sizeof(SPOT_FX_DAILY_REC) == 76 && sizeof(SPOT_FX_UPDATE) == 52, "FX daily and update layouts");
static_assert(offsetof(SPOT_UPDATE_REC, pPayload) == 48, "update offsets");

// ---- Order answers and fills -------------------------------------------------------------------

constexpr int SPOT_NOTIFY_ORDER_RESPONSE = 30000;
constexpr int SPOT_NOTIFY_FILL = 30001;

// The envelope of a notice handed to CWrapSpotCore::Notify.
struct SPOT_NOTIFY {
  int nKind;      // SPOT_NOTIFY_ORDER_RESPONSE or SPOT_NOTIFY_FILL
  void* pRecord;  // SPOT_ORDER_RESPONSE or SPOT_FILL_NOTICE, the caller's
};

struct SPOT_ORDER_RESPONSE {
  int nResult;  // 1 accepted
  CString strAccountNum;
  CString strCode;
  CString strOrderNum;
  CString strOrgOrderNum;
  int nOrderCount;
  double dOrderPrice;
  int nOrderKind;
  int nOrderCondition;
  int nPriceKind;
  int nOrderID;
  CString strError;
  CString strBrokerID;
  double dStopPrice;
  int nLoanDate;
  int nLoanKind;
};

struct SPOT_FILL_NOTICE {
  int nResult;
  CString strAccountNum;
  int nAccountKind;
  CString strCode;
  CString strOrderNum;
  CString strOrgOrderNum;
  int nOrderCount;
  double dOrderPrice;
  int nOrderKind;
  int nOrderCondition;
  int nReserved;
  int nPriceKind;
  int nStatus;
  int nFillCount;
  double dFillPrice;
  CString strError;
  CString strBrokerID;
  double dStopPrice;
  int nLoanDate;
  int nLoanKind;
  CString strPositionNum;
};

// ---- Windows a strategy asks for ---------------------------------------------------------------

// ISpotCoreManager::CreateChartWnd's request: a ChartEx's name and its chart request
// (SPOT_CHART_REQ, basekit/scriptchart.h), which the pop-up chart hands its canvas unchanged.
struct CREATE_WND_REQ {
  const char* pszName;
  SPOT_CHART_REQ* pRequest;
};
using SPOT_CHARTWND_REQ = CREATE_WND_REQ;

// ISpotCoreManager::CreateGridWnd's request.
struct SPOT_GRID_REQ {
  CString strName;  // the Grid object's name
  int nCols;
  int nRows;
  int nTopHeaders;
  int nDefHeight;
};
