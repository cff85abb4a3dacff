#pragma once
// Converters of trade results: the exchange API's order, fill and exercise records in a
// result's data become the RCV_CONTRACT the order windows read.
#include <vector>

#include "gateway/orderrecords.h"
#include "platform/afxwin.h"

#ifndef TRADEWATCH_API
#define TRADEWATCH_API PLATFORM_EXPORT
#endif

namespace tradeconvert {

// The local ledger's view the converters ask (its own books answer; without one: none).
class TRADEWATCH_API CLedgerLookup {
 public:
  virtual ~CLedgerLookup();
  // True when the ledger already holds this unfilled order (a repeated answer).
  virtual BOOL IsExistMicheg(const char* pszOrderRef, const char* pszOrderSysID, const char* pszBrokerID,
                             const char* pszInvestorID) const;
  // The unfilled order of an exchange order number: its quantity, price, price type and
  // conditions; FALSE when there is none.
  virtual BOOL GetUncontractItemOfOrderNumber(const char* pszOrderSysID, int& nOrderVolume, double& dOrderPrice,
                                              char& cPriceType, char& cTimeCondition, char& cVolumeCondition) const;
};

// The data length a successful result of the transaction carries (the leading ints and the
// API record), or -1 for a transaction without a fixed one.
TRADEWATCH_API int ExpectedDataLength(int nTrCode);

// Each answers 1 with the record filled (onto what it holds: zeros or blanks), or 0 when
// the data is not of its transaction's length or the instrument is not known. The record's
// instrument pointer is the instrument found.
TRADEWATCH_API int RcvFuOptOrder(const RCV_TRADE& result, RCV_CONTRACT& record, const CLedgerLookup* pLedger);
TRADEWATCH_API int RcvFuOptOrderCancel(const RCV_TRADE& result, RCV_CONTRACT& record);
TRADEWATCH_API int RcvContract(const RCV_TRADE& result, RCV_CONTRACT& record, const CLedgerLookup* pLedger);
TRADEWATCH_API int RcvExecOrder(const RCV_TRADE& result, RCV_CONTRACT& record);

// The converter of the result's transaction (53000, 53001, 53002, 53100, 53101); 0 for others.
TRADEWATCH_API int ConvertResult(const RCV_TRADE& result, RCV_CONTRACT& record, const CLedgerLookup* pLedger);

// The notice head of a result: zero-filled, then device, tag, requesting window, screen
// numbers, sequence number, the transaction code as notice kind and code, the result
// code, broker and account of the result, and the data length given.
TRADEWATCH_API TRADE_NOTIFY_HEADER BuildNoticeHeader(const RCV_TRADE& result, int nDataLen);

// Sends a notice (2046) to the account listeners in registration order and to the
// requesting window (head +24) once: listeners that have gone are skipped, and so is
// hSelf when the requesting window exists and the result code is 1. For a refused order the
// requesting window gets the prepared message (result -1, the text as data) in place of
// the notice; every other listener still gets the notice. Answers how many were sent.
TRADEWATCH_API int DeliverNotice(const std::vector<HWND>& listeners, HWND hSelf, const TRADE_NOTIFY_HEADER& head,
                                 const void* pData, BOOL bRefused, const CString& strPrepared);

}  // namespace tradeconvert
