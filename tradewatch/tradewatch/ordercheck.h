#pragma once
// Checks an order frame passes before it leaves: the account password, the prices the market
// allows, the price band and the quantity limit of the erroneous-order check.
#include "basekit/window_messages.h"
#include "platform/afxwin.h"

#ifndef TRADEWATCH_API
#define TRADEWATCH_API PLATFORM_EXPORT
#endif

struct CODE_TABLE;
struct ORDER_COMMONFRAME;
struct ORDERSET_FUOPT;  // dealpad/orderset.h

namespace ordercheck {

// Results of the erroneous-order check.
constexpr int kCheckPassed = 3;
constexpr int kCheckPriceBand = 1;
constexpr int kCheckQuantity = 2;

// The quantity limit of the order settings ("Future Limit Vol" and its value).
struct QTY_LIMIT {
  BOOL bOn;
  int nMax;
};

// 1 when the order price lies inside the band of nSteps price steps from the current
// price (above it for the buy kinds 0, 4, 7, below it for the sell kinds 1, 5, 6; other
// kinds pass), else 0. Prices in the instrument's unit, compared at its decimals.
TRADEWATCH_API int IsEnableOrderPrice(CODE_TABLE* pCode, double dCurrent, double dOrder, int nOrderKind, int nSteps);

// 1 when the quantity is allowed on the market kind under the limit, else 0.
TRADEWATCH_API int IsEnableOrderQty(char cMarketKind, int nQty, const QTY_LIMIT& limit);

// True when the account's stored password equals the frame's, both read to their width
// or terminator; an empty password never matches. The comparison time does not depend on
// where the texts differ.
TRADEWATCH_API BOOL PasswordMatches(const char* pStored, int nStoredWidth, const char* pGiven, int nGivenWidth);

// The refusal text of the erroneous-order check (strBase, the language resources' text)
// with the repeat wording in front when the repeat count is 2 or more.
TRADEWATCH_API CString MisOrderRefusalText(int nRepeatCount, const CString& strBase);

// Message to the main frame for the last quote: lParam a buffer of kLastQuoteBuffer zeroed
// bytes with the exchange code at 0 and the symbol code at 9; a non-zero answer leaves the
// price text at 40 (the check reads 16 characters of it).
constexpr int kLastQuoteBuffer = 72;

// The current price scaled by 10^d: the main frame's last quote when it gives one, else the
// reference price.
TRADEWATCH_API long long CurrentPriceScaled(HWND hMain, HWND hSelf, const CODE_TABLE* pCode, double dRefPrice);

// The erroneous-order check of a frame (kinds 4 to 7 with the check flag '1'; any other
// frame passes): kCheckPassed, kCheckPriceBand or kCheckQuantity (the quantity wins).
TRADEWATCH_API int CheckMisOrder(const ORDER_COMMONFRAME& frame, const ORDERSET_FUOPT& settings, HWND hMain,
                                 HWND hSelf);

// The account-password check of a kind-10 frame against the main frame's account table
// (message 1528): the requesting window gets the 2702 notice, result 0 with no data when an
// account with that number holds that password, else result 2 with strWrongText. The
// frame's password is blanked afterwards. Answers 3.
TRADEWATCH_API int CheckAccountPassword(ORDER_COMMONFRAME& frame, HWND hMain, const CString& strWrongText);

// The day's price limits of an instrument, scaled by 10^d; bKnown FALSE when no source
// carries them.
struct DAY_LIMITS {
  BOOL bKnown;
  long long nUpper;
  long long nLower;
};

// Faults of an order price the market does not take.
enum PriceFault {
  kPriceAllowed = 0,
  kPriceNotPositive,   // zero or below
  kPriceAboveUpper,    // above the day's upper limit
  kPriceBelowLower,    // below the day's lower limit
  kPriceOffTick,       // not a whole number of price ticks
};

// The fault of a limit price (scaled by 10^d, d the instrument's decimals) on the
// instrument, checked in that order: sign, the day's limits when known, the tick grid.
TRADEWATCH_API PriceFault CheckOrderPrice(const CODE_TABLE* pCode, long long nPrice, const DAY_LIMITS& limits);

// The price a frame sends when it is a limit order that the price check must see: the new
// order kinds and a modify (its replacement's price); FALSE for market orders and others.
TRADEWATCH_API BOOL HasCheckedPrice(const ORDER_COMMONFRAME& frame);

// The refusal text of a price fault: the price, and the limits or the tick it breaks, in the
// instrument's decimals. Texts from the language resources (ids below), else built in.
TRADEWATCH_API CString PriceRefusalText(PriceFault fault, const CODE_TABLE* pCode, long long nPrice,
                                        const DAY_LIMITS& limits);

// The number of orders a quantity is split into at nMax per order (1 without a maximum).
TRADEWATCH_API long long SplitPieceCount(int nQty, int nMax);
// A split into more pieces than this asks the user once more before anything is sent.
constexpr long long kSplitAskAbove = 100;
// The question of that second confirmation.
TRADEWATCH_API CString LargeSplitQuestion(int nQty, long long nPieces);

// Text ids of the price refusals and the split question in the language resources.
enum PriceTextId : UINT {
  kTextPriceNotPositive = 60383,
  kTextPriceAboveUpper = 60384,  // "%s" price, "%s" upper limit
  kTextPriceBelowLower = 60385,  // "%s" price, "%s" lower limit
  kTextPriceOffTick = 60386,     // "%s" price, "%s" tick
  kTextLargeSplit = 60387,       // "%d" total quantity, "%lld" number of orders
};

// WM_TIV_GET_DAY_LIMITS to the main frame asks the day's limits of the last quote: lParam a
// buffer of kDayLimitsBuffer zeroed bytes with the exchange code at 0 and the symbol code at
// 9; a non-zero answer leaves the upper limit at 40 and the lower at 48 (doubles, the
// instrument's unit).
constexpr int kDayLimitsBuffer = 56;

// The day's limits of the instrument as the main frame's last quote carries them.
TRADEWATCH_API DAY_LIMITS DayLimitsScaled(HWND hMain, HWND hSelf, const CODE_TABLE* pCode);

}  // namespace ordercheck
