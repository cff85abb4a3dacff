#pragma once
// The request bodies the trade connection hands to the exchange API, built from an order
// frame and its instrument; the process's order-reference counter; the account kind of an
// account missing from the account table in simulation mode.
#include "gateway/orderrecords.h"
#include "platform/afxwin.h"

#ifndef TRADEWATCH_API
#define TRADEWATCH_API PLATFORM_EXPORT
#endif

struct CThostFtdcInputOrderField;
struct CThostFtdcInputOrderActionField;
struct CThostFtdcInputExecOrderField;
struct CThostFtdcInputExecOrderActionField;

namespace orderbody {

// What a builder answers; only kBuilt leaves a body.
enum BodyResult {
  kBuilt = 0,
  kNoInstrument,      // the frame carries no instrument record
  kAccountTooLong,    // empty, or longer than the API's investor field holds
  kBadPriceType,      // a price type other than limit (0) and market (3)
  kBadOrderKind,      // not a kind this body is built for
  kBadDecimals,       // the instrument's price decimals are not a digit
};

// Longest account number the API's investor field takes (12 characters and a terminator).
constexpr int kMaxInvestorChars = 12;

// The next order reference: one counter per process for new and exercise orders, started
// at the tick count of library load cut below 1,000,000,000, incremented before each use.
TRADEWATCH_API int NextOrderRef();

// True when closing on this exchange tells today's positions apart (close today '3').
TRADEWATCH_API BOOL DistinguishesToday(const CODE_TABLE* pCode);

// New order (kinds 4 to 7). pszBrokerID: the 11-byte broker field of the request head.
TRADEWATCH_API BodyResult BuildNewOrder(const ORDER_COMMONFRAME& frame, const char* pszBrokerID, int nOrderRef,
                                        CThostFtdcInputOrderField* pOut);
// Cancel of frame +120, also sent for a modify (kinds 8 and 9).
TRADEWATCH_API BodyResult BuildOrderAction(const ORDER_COMMONFRAME& frame, const char* pszBrokerID,
                                           CThostFtdcInputOrderActionField* pOut);
// Exercise (kind 11) with the exercise-order reference nOrderRef.
TRADEWATCH_API BodyResult BuildExercise(const ORDER_COMMONFRAME& frame, const char* pszBrokerID, int nOrderRef,
                                        CThostFtdcInputExecOrderField* pOut);
// Cancel of the exercise frame +133 (kind 12).
TRADEWATCH_API BodyResult BuildExerciseCancel(const ORDER_COMMONFRAME& frame, const char* pszBrokerID,
                                              CThostFtdcInputExecOrderActionField* pOut);

// The account kind derived from characters 4 and 5 (counted from 1) of a 15-character
// account number: "01" '1', "31" '2', "11" '3', "91" '9', "45" '5', "97" '8'; else '0'.
// pszAccount is read up to its terminator or 15 characters.
TRADEWATCH_API char DerivedAccountKind(const char* pszAccount);

}  // namespace orderbody
