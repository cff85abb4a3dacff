#pragma once
// The order vocabulary: the kind lists that fill the order-type, condition, quantity-kind
// and price-preset combos, the texts of order-kind, condition and order-pattern codes, the
// text of a rejected order, the account-number functions and the order-type table
// CTradeKind.
//
// A kind list is one text of lines "text|code\n": the combo shows the text and keeps the
// decimal code (possibly negative; -1 means no value) as item data. A list is read line by
// line until a line is empty or has no '|' after its first character. Codes are found by
// the text "|" followed by their digits, which need not end the line, so each list has a
// code before any longer code that begins with the same digits (0 before 61, 6 before 61).
// The lists hold their Korean texts as the system stores them; the exchange list and the
// other string-table texts come from the language resources.
#include "gateway/orderrecords.h"
#include "platform/afxwin.h"

#ifndef DEALPAD_API
#define DEALPAD_API PLATFORM_EXPORT
#endif

// Deal-kind codes, carried as the price type of order frames.
enum HOKATYPE_KIND {
  HOKATYPE_LIMIT = 0,
  HOKATYPE_MARKET = 3,
  HOKATYPE_CONDITIONAL = 5,       // limit that becomes market at the close
  HOKATYPE_BEST = 6,              // limit at the best opposite price
  HOKATYPE_TOP_PRIORITY = 7,      // limit at the best same-side price
  HOKATYPE_LIMIT_IOC = 10,        // futures coding
  HOKATYPE_MARKET_IOC = 13,
  HOKATYPE_BEST_IOC = 16,
  HOKATYPE_LIMIT_FOK = 20,
  HOKATYPE_MARKET_FOK = 23,
  HOKATYPE_BEST_FOK = 26,
  HOKATYPE_PREOPEN_CLOSE = 61,    // pre-open off-hours trade at the previous close
  HOKATYPE_AFTER_CLOSE = 81,      // after-hours trade at the close
  HOKATYPE_AFTER_SINGLE = 82,     // after-hours single-price limit
  HOKATYPE_STOCK_LIMIT_IOC = 100, // stock coding
  HOKATYPE_STOCK_MARKET_IOC = 103,
  HOKATYPE_STOCK_BEST_IOC = 106,
  HOKATYPE_STOCK_LIMIT_FOK = 200,
  HOKATYPE_STOCK_MARKET_FOK = 203,
  HOKATYPE_STOCK_BEST_FOK = 206,
};

// Account kinds; GetPBKind gives their characters '1', '2', '3'.
enum PB_GUBUN { PB_GUBUN_0 = 0, PB_GUBUN_1 = 1, PB_GUBUN_2 = 2 };

// ---- The kind lists, as stored ----------------------------------------------------------
namespace dealpad {
DEALPAD_API extern const char kStockDealKinds[];       // market kinds '1', '8'
DEALPAD_API extern const char kFuturesDealKinds[];     // basket mode without a symbol
DEALPAD_API extern const char kClass0DealKinds[];      // '2', '9' by order class
DEALPAD_API extern const char kClass2DealKinds[];
DEALPAD_API extern const char kClass3DealKinds[];
DEALPAD_API extern const char kAfterHoursDealKinds[];
DEALPAD_API extern const char kCreditSellDealKinds[];
DEALPAD_API extern const char kLimitOnlyDealKinds[];   // market kind 'L'
DEALPAD_API extern const char kFuturesNameList[];      // the names of GetMemeGubunStr (futures)
DEALPAD_API extern const char kQuantityKinds[];        // whole quantity 2, part of it 1
DEALPAD_API extern const char kPricePresets[];
DEALPAD_API extern const char kPricePresetsNoLimits[];
DEALPAD_API extern const char kNoPresetLine[];         // in front of the presets in basket mode

// The exchange list: string 63473 of the language resources ("限价|0\n市场价|3\n").
DEALPAD_API CString ExchangeDealKinds();
// The text of the first line whose code begins with the code's digits; " " when none.
DEALPAD_API CString FindKindText(const char* lpszList, int nCode);
// The deal-kind list an order-type combo shows for a symbol, decided in this order:
// without a symbol the futures list in basket mode, else none; a credit sell (trade kind
// 1) the credit-sell list; '1', '8' the after-hours or the stock list; '2', '9' the
// after-hours list or the list of the order class ('0', '1' stock, '2', '3'; others none);
// '4', '6', 'E', 'S' the exchange list, only its first line on exchanges with Shanghai
// rules; 'L' limit only; any other market none (an empty text).
DEALPAD_API CString DealKindList(const CODE_TABLE* pCode, bool bBasket, bool bCredit, int nTradeKind, bool bOverTime);
}  // namespace dealpad

// ---- Code-to-text functions (every result a new string) --------------------------------

// The exchange list's text of the code (empty when the code is missing), then "(ROD)",
// "(IOC)" or "(FOK)" for conditions '0', '1', '2', except for codes 10 and 20.
DEALPAD_API CString GetHogaTypeOrderConditionString(int nCode, char cCondition);
// The price type's text: from the exchange list for order kinds 4 to 9, else from the
// stock list with the after-hours single price; " " for an unknown type.
DEALPAD_API CString GetHogaTypeStrByHogaType(ORDERFRAME_KIND nOrderKind, HOKATYPE_KIND nPriceType);
// The code's text in the stock list (bStock) or the futures name list; " " when unknown.
DEALPAD_API CString GetMemeGubunStr(int nCode, bool bStock);
// The code itself for 3, 5, 6, 61, 81 and 82; HOKATYPE_LIMIT otherwise.
DEALPAD_API HOKATYPE_KIND GetTradeHogaType(int nCode);
// Line L 0, M 1, C 2, B 3, I 4, F 5 of string 60776; empty for other letters.
DEALPAD_API CString GetFuoptOrderPriceGubun(char cLetter);
// '1' "部分", '2' "全部" (string 60782); empty otherwise.
DEALPAD_API CString GetJJCHGubun(char c);
// '1' string 60014, '2' string 60015; empty otherwise.
DEALPAD_API CString GetDeyoungAssignString(char c);
// Writes the two characters "01" (text of string 60925) or "02" (string 60682) into out,
// without terminator, and answers 1; 0 and nothing written for another text.
DEALPAD_API int GetKqMemeGubun(CString strText, char* lpszOut);
// The order-pattern code's text (the first two characters of the pattern as a decimal
// number); code 3 gets "(대출일:yyyy/mm/dd)" from an 8-character loan date.
DEALPAD_API CString GetStringByOrdPtnCode(char* lpszPattern, char* lpszLoanDate);
// The exchange's status message of a refused order, trimmed; when it is blank the
// exchange-failure text of string 63074 with the order reference and instrument code.
DEALPAD_API CString GetRejectCodeMsg(RCV_CONTRACT* pContract);
// Status 0: nothing, 0. Otherwise the text (nLength bytes, trailing blanks removed) as an
// error box owned by the window (none without one) and 1.
DEALPAD_API int RecvFrameStatus(CWnd* pOwner, int nStatus, const char* lpszText, int nLength);
DEALPAD_API void SendObstacleMessage(CWnd* pWnd, char c);
// Fills a dialog's combo with strings 60559, 60558, 60557 and selects the first.
DEALPAD_API void SetJusikCondition_Combo(HWND hDialog, UINT nComboID);

// ---- Account functions --------------------------------------------------------------------

DEALPAD_API PB_GUBUN GetKejaKind(char* lpszAccount);   // PB_GUBUN_2 for every account
DEALPAD_API void GetPBKind(char& cOut, PB_GUBUN nKind);
// The kind character of the account's record (main window, 1531); '0' when unknown.
DEALPAD_API char GetAccNumKind(char* lpszAccount);
// 1 when the first 15 characters equal (without case) an account of the main window's
// table (1528), else 0.
DEALPAD_API int IsAccNumberInHTS(char* lpszAccount);
// The holder's name from the main window (3528, an 81-byte buffer), trailing blanks
// removed; empty without a main window.
DEALPAD_API CString GetUserNameFromKeja(char* lpszAccount);
// The account number as shown: the text unchanged.
DEALPAD_API CString CreateDisplayKeja(CString strAccount);

// ---- The order-type table -------------------------------------------------------------

// Eleven line-feed separated texts of the language resources. Line n of a member counts
// from 0; a missing line is empty. Markets are the symbol's market-kind characters.
class DEALPAD_API CTradeKind {
 public:
  CTradeKind();

  CString GetOrderPrice(int n);
  CString GetTradeKindString(char cMarket, char cCondition, int n);
  CString GetTradeKind(char cMarket, char cCondition, CString strCode);
  // 1 limit, + 2 market when the symbol allows market orders (conditional 4 and best 8
  // never apply here); -1 for an unknown symbol.
  int GetFutureMemeGubun(const char* lpszCode);
  // Lines 0 to 3 of the list whose bits 1, 2, 4, 8 are set, each with its line feed.
  CString GetFutureMemeGubunStringList(int nFlags, const char* lpszList);
  CString GetCheGyulKind(char cMarket, char cCondition, char cVariant);
  CString GetCheGyulString(char cMarket, char cCondition, int nType, int n);

  CString m_strFutures;        // 60776 futures order types
  CString m_strStock;          // 60775 stock order types ('1', '8')
  CString m_strPrice;          // 60789 price presets
  CString m_strLimitMarket;    // 60773
  CString m_strStock2;         // 60772 ('2', '9')
  CString m_strPrice2;         // 60788
  CString m_strConditions;     // 60792 day, fill or kill, fill and kill
  CString m_strConditions2;    // 60793 without day
  CString m_strEcn;            // 60787 limit and ECN block trade
  CString m_strStockConds;     // 60784 conditions of '1', '2', '8', '9'
  CString m_strPrice3;         // 60400

  static CString Line(const CString& strText, int n);
};
