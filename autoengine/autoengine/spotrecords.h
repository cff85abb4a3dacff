#pragma once
// The records that pass between an engine and its host, declared once for both: requests of a
// strategy's script objects to the host, and the host's answers, updates and notices. They stay
// in the process: real pointers and CString members, read by name.
#include "platform/afx.h"
#include "platform/afxcoll.h"

#ifndef AUTOENGINE_API
#define AUTOENGINE_API PLATFORM_EXPORT
#endif

struct CODE_TABLE;        // the symbol master's instrument record
class IScriptChart;       // a chart object's link to its chart window
struct SPOT_CHART_SYSTEM;  // a ChartEx's trading-system block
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
struct SPOT_ORDER_REQ {
  CString strAccount;   // the Account object's account number
  CString strCode;      // the symbol as the script gave it (empty for OrderExit)
  int nOrderType;       // SpotOrderType
  CString strOrderNo;   // the unfilled order a replace or cancel refers to
  int nQty;
  int nPriceType;       // ATMARKET 2, ATLIMIT 3, ATSTOP 4, or 6 with nFxExtra
  double dPrice;
  CString strBrokerID;
  double dStopPrice;    // stop orders' second price
  int nBalanceKind;     // the position day an exit of one side may name (1 at first)
  int nLoanDate;
  int nLoanKind;
  CString strExitCode;  // OrderExit's symbol
  int nFxExtra;
};

// Constructs a record in raw storage: empty strings, numbers 0, nBalanceKind 1.
AUTOENGINE_API void InitSpotOrderReq(SPOT_ORDER_REQ* pReq);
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

// A ChartEx's chart request.
struct SPOT_CHART_REQ {
  char* pszWindowKey;     // "#%X" with the object's address
  IScriptChart* pChart;
  SPOT_CHART_SYSTEM* pSystem;  // null without a system
  CPtrArray* pItems;      // SPOT_CHART_ITEM*, the main item first
  CPtrArray* pIndicators;
};

// ISpotCoreManager::CreateChartWnd's request.
struct CREATE_WND_REQ {
  const char* pszName;  // the object's name
  SPOT_CHART_REQ* pRequest;
};

// ISpotCoreManager::CreateGridWnd's request.
struct SPOT_GRID_REQ {
  CString strName;  // the Grid object's name
  int nCols;
  int nRows;
  int nTopHeaders;
  int nDefHeight;
};
