#pragma once
// Outside programs and web links, and the copy-data requests other programs of the
// system send to the main frame: request and reply layouts, and the checks every
// request passes before it is acted on.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/afxwin.h"
#include "terminal.h"
#include "widgetplus/accounts.h"

// Copy-data request codes of the main frame.
enum : ULONG_PTR {
  COPYDATA_NOTHING = 100,
  COPYDATA_ORDER_DATA = 1000,
  COPYDATA_FIND_WINDOW = 1100,
  COPYDATA_SELECT_SYMBOL = 2000,
  COPYDATA_ACCOUNT_LIST = 2001,
  COPYDATA_AUTOMATION_SCREEN = 2002,
  COPYDATA_FORMULA_PROPERTY = 2005,
};

inline constexpr size_t kCopyDataBlock = 1024;  // reply 2000, and each account of reply 2001

#pragma pack(push, 1)
// The fixed head of request 2005; a zero-terminated text follows at byte 268.
struct FORMULA_PROPERTY_HEAD {
  int32_t nValue[3];   // 0, 4, 8
  char szCode[31];     // 12
  char szExchange[9];  // 43
  char reserved[216];  // 52
};
#pragma pack(pop)
static_assert(sizeof(FORMULA_PROPERTY_HEAD) == 268);
static_assert(offsetof(FORMULA_PROPERTY_HEAD, szCode) == 12);
static_assert(offsetof(FORMULA_PROPERTY_HEAD, szExchange) == 43);

// Request 2005 read out of a copy-data block.
struct FORMULA_PROPERTY_REQUEST {
  int nValue[3];
  CString strCode;      // blanks trimmed
  CString strExchange;  // blanks trimmed
  CString strText;
};

// Reads request 2005. FALSE (and nothing read) unless the block holds the whole head and
// a text that ends with a zero byte inside the block.
TERMINAL_API BOOL ParseFormulaPropertyRequest(const COPYDATASTRUCT* pData, FORMULA_PROPERTY_REQUEST* pOut);

// Reply 2001: "%04d" account count, one 1024-byte block per account (holder name at 0,
// account number at 256, dashed number at 512, broker id at 768), then one zero byte.
TERMINAL_API std::vector<char> BuildAccountListReply(const KEJA_TABLE& table);

// Reply 2000: the symbol's name (trailing blanks removed) at 0; its code and exchange
// copied as text into 40 blanks from 256 (the code's 31 bytes, then the exchange's 9); the
// display short code at 512; the exchange again at 768; every other byte zero.
struct CODE_TABLE;
TERMINAL_API std::vector<char> BuildSymbolReply(const CODE_TABLE& code, const CString& strShortCode);

// Web links from settings values. Only an "http://" or "https://" address (blanks around
// it trimmed, no blank or control character inside) is openable; "0" and empty are not.
TERMINAL_API bool IsOpenableWebAddress(LPCSTR pszAddress);
// Hands an openable address to the desktop as one argument, without a shell; anything
// else does nothing. TRUE when it was handed on.
TERMINAL_API BOOL OpenWebAddress(LPCSTR pszAddress, HWND hOwner = nullptr);
#include "core/outside/printing.h"
