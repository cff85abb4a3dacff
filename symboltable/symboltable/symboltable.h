#pragma once
// The symbol master: the exchange list, the instrument records of every exchange's master
// file with their sorted views and lookups by code (CCodeTableMan), the watch-list
// groups with their files and short indexes (CInterestCodeMan), and the menu tables with
// their lookups and the user-built screens (CMainMenuMan); the option quote cache
// (COptionSiseWnd) and the option information window (CSpotOptionInfoWnd).
#include <cstddef>
#include <vector>

#include "platform/afxwin.h"

#ifndef SYMBOLTABLE_API
#define SYMBOLTABLE_API PLATFORM_EXPORT
#endif

// ---- Records ------------------------------------------------------------------------------

#pragma pack(push, 1)

// One trading period of an exchange, HHMMSSffff values; 0 when the period is not traded.
struct EXCHANGE_PERIOD {
  UINT nLead;       // start less a lead time (180 minutes for the night period, else 5)
  UINT nStart;
  UINT nEnd;
  UINT nEndLess1s;  // end less one second
  UINT nEndPlus1m;  // end plus one minute
};

// One entry of the exchange list (GetChinaExchangeArray), zero-filled before it is set.
struct EXCHANGE_RECORD {
  char szExchangeCode[9];    // trimmed, NUL-terminated; names the master file
  char szExchangeName[31];   // as in the file, blank-padded
  EXCHANGE_PERIOD stPeriod[3];  // night, morning, afternoon
};

// The instrument record, built from one master-file record. Text fields are fixed-width;
// every byte the loader does not set is a space.
struct CODE_TABLE {
  char szRawCode[31];          // the file's code field as stored
  char szCode[31];             // the code, trailing blanks removed, NUL-padded: the key
  char szExchangeId[9];
  char szName[21];
  char szExchInstCode[31];
  char szProductId[31];
  char cProductClass;          // '1' futures, '2' options, '6' spot options
  int32_t nDeliveryYear;
  int32_t nDeliveryMonth;
  int32_t nMaxMarketOrderVolume;
  int32_t nMinMarketOrderVolume;
  int32_t nMaxLimitOrderVolume;
  int32_t nMinLimitOrderVolume;
  int32_t nMultiplier;
  double dPriceTick;           // cut to 4 decimals
  char szCreateDate[9];        // yyyymmdd
  char szOpenDate[9];
  char szExpireDate[9];
  char szStartDelivDate[9];
  char szEndDelivDate[9];
  char cLifePhase;
  int32_t nIsTrading;
  char cPositionType;
  char cPositionDateType;
  double dLongMarginRatio;     // cut to 4 decimals
  double dShortMarginRatio;
  char szFuKind[4];            // futures kind number, four digits, no terminator
  char szSubName[20];
  char szOptUnderlying[31];    // the key of an option chain
  char szUnderlyingCode[31];
  double dStrikePrice;         // cut to 4 decimals
  char cOptionType;            // '1' call, otherwise put
  char szExtraText[31];
  char szMonth[31];            // contract month yymm (or a longer number), NUL-padded
  char szDaysLeft[4];          // days to expiry as text; four NULs without an expire date
  char cInstKind;              // '4' futures, '6' options
  char cTickDecimals;          // decimals of the price tick, as a digit
  char cExtraFlag;
  char szLinkCode[31];         // link codes: the contract the link stands for
  char cCodeKind;              // '0' ordinary, '1' link (continuous) code, '2' spread
  char szReserved1[34];
  char cTradingFlag;           // '1' trading, '0' not
  char szReserved2[9];
  char cFutureFlag;            // '1' futures, '0' options
  char szReserved3[53];
};

#pragma pack(pop)

static_assert(sizeof(EXCHANGE_PERIOD) == 20);
static_assert(sizeof(EXCHANGE_RECORD) == 100);
static_assert(offsetof(EXCHANGE_RECORD, szExchangeName) == 9);
static_assert(offsetof(EXCHANGE_RECORD, stPeriod) == 40);
static_assert(offsetof(EXCHANGE_RECORD, stPeriod[0].nStart) == 44);
static_assert(offsetof(EXCHANGE_RECORD, stPeriod[0].nEnd) == 48);
static_assert(offsetof(EXCHANGE_RECORD, stPeriod[1].nStart) == 64);
static_assert(offsetof(EXCHANGE_RECORD, stPeriod[1].nEnd) == 68);
static_assert(offsetof(EXCHANGE_RECORD, stPeriod[2].nStart) == 84);
static_assert(offsetof(EXCHANGE_RECORD, stPeriod[2].nEnd) == 88);

static_assert(sizeof(CODE_TABLE) == 553);
static_assert(offsetof(CODE_TABLE, szRawCode) == 0);
static_assert(offsetof(CODE_TABLE, szCode) == 31);
static_assert(offsetof(CODE_TABLE, szExchangeId) == 62);
static_assert(offsetof(CODE_TABLE, szName) == 71);
static_assert(offsetof(CODE_TABLE, szExchInstCode) == 92);
static_assert(offsetof(CODE_TABLE, szProductId) == 123);
static_assert(offsetof(CODE_TABLE, cProductClass) == 154);
static_assert(offsetof(CODE_TABLE, nDeliveryYear) == 155);
static_assert(offsetof(CODE_TABLE, nDeliveryMonth) == 159);
static_assert(offsetof(CODE_TABLE, nMaxMarketOrderVolume) == 163);
static_assert(offsetof(CODE_TABLE, nMinMarketOrderVolume) == 167);
static_assert(offsetof(CODE_TABLE, nMaxLimitOrderVolume) == 171);
static_assert(offsetof(CODE_TABLE, nMinLimitOrderVolume) == 175);
static_assert(offsetof(CODE_TABLE, nMultiplier) == 179);
static_assert(offsetof(CODE_TABLE, dPriceTick) == 183);
static_assert(offsetof(CODE_TABLE, szCreateDate) == 191);
static_assert(offsetof(CODE_TABLE, szOpenDate) == 200);
static_assert(offsetof(CODE_TABLE, szExpireDate) == 209);
static_assert(offsetof(CODE_TABLE, szStartDelivDate) == 218);
static_assert(offsetof(CODE_TABLE, szEndDelivDate) == 227);
static_assert(offsetof(CODE_TABLE, cLifePhase) == 236);
static_assert(offsetof(CODE_TABLE, nIsTrading) == 237);
static_assert(offsetof(CODE_TABLE, cPositionType) == 241);
static_assert(offsetof(CODE_TABLE, cPositionDateType) == 242);
static_assert(offsetof(CODE_TABLE, dLongMarginRatio) == 243);
static_assert(offsetof(CODE_TABLE, dShortMarginRatio) == 251);
static_assert(offsetof(CODE_TABLE, szFuKind) == 259);
static_assert(offsetof(CODE_TABLE, szSubName) == 263);
static_assert(offsetof(CODE_TABLE, szOptUnderlying) == 283);
static_assert(offsetof(CODE_TABLE, szUnderlyingCode) == 314);
static_assert(offsetof(CODE_TABLE, dStrikePrice) == 345);
static_assert(offsetof(CODE_TABLE, cOptionType) == 353);
static_assert(offsetof(CODE_TABLE, szExtraText) == 354);
static_assert(offsetof(CODE_TABLE, szMonth) == 385);
static_assert(offsetof(CODE_TABLE, szDaysLeft) == 416);
static_assert(offsetof(CODE_TABLE, cInstKind) == 420);
static_assert(offsetof(CODE_TABLE, cTickDecimals) == 421);
static_assert(offsetof(CODE_TABLE, cExtraFlag) == 422);
static_assert(offsetof(CODE_TABLE, szLinkCode) == 423);
static_assert(offsetof(CODE_TABLE, cCodeKind) == 454);
static_assert(offsetof(CODE_TABLE, szReserved1) == 455);
static_assert(offsetof(CODE_TABLE, cTradingFlag) == 489);
static_assert(offsetof(CODE_TABLE, szReserved2) == 490);
static_assert(offsetof(CODE_TABLE, cFutureFlag) == 499);
static_assert(offsetof(CODE_TABLE, szReserved3) == 500);

// The per-exchange header of other markets: declared, never filled. Its leading fields
// are those of the exchange record.
typedef EXCHANGE_RECORD CODE_TABLE_GTS_HEADER;

// One row of a watch-list group.
struct INTEREST_ITEM {
  double dValue1;   // carried unchanged
  double dValue2;
  CODE_TABLE* pCode;
};

// A watch-list group in memory; a separator row is a NULL entry of arrItems.
struct INTEREST_GROUP {
  CString strGroupName;
  int32_t nShortIndex = -1;
  CPtrArray arrItems;  // INTEREST_ITEM* in file order
};

// The code and exchange of a separator row in a group file and in a code list.
#define INTEREST_SEPARATOR_CODE "999999999999"
#define INTEREST_SEPARATOR_EXCHANGE "999999999"
// One entry of a code list: the code in 31 bytes, then the exchange in 9, each NUL-padded.
#define INTEREST_CODE_ENTRY_SIZE 40
#define INTEREST_MAX_SHORT_INDEX 100

// ---- The symbol master ------------------------------------------------------------------

// All operations are static. Records and views stay owned by the symbol master and are
// valid from a successful load until the next load or reset; callers never free them.
// Views are CPtrArrays of CODE_TABLE*; the system-wide views are the same objects for the
// life of the process (empty while nothing is loaded), per-exchange views exist only
// while their exchange is loaded. Text arguments are multibyte texts (NULL counts as
// empty); exchange arguments are cut to 9 characters and their trailing blanks removed.
// The exception of a bad trading date is declared in "platform/afxdisp.h".
class SYMBOLTABLE_API CCodeTableMan {
 public:
  virtual ~CCodeTableMan();

  // ---- Loading ----
  // The window that answers WM_TIV_GET_TRADING_DATE. Without one (or when it answers 0)
  // the trading date is computed from the local clock.
  static void SetMainFrameWnd(CWnd* pMainFrame);
  // Loads "./Table/exchange.tbl" and each exchange's "./Table/<code>.mst" and builds
  // every view. A successful load replaces what was loaded before; a failed one (0)
  // leaves the previous tables in place. Throws COleException* (E_FAIL for a trading
  // date out of range, E_INVALIDARG for one that cannot be represented) before reading.
  static int SetCodeTableOnMemory();
  // What the last SetCodeTableOnMemory found wrong, one line a file: "<path>: <reason>",
  // for every bad file (an unreadable, empty or short exchange list; a master file that
  // cannot be opened, holds no whole record or no usable record); empty when all was well.
  // A master file that is missing is skipped, as the load allows, and named here too.
  static CString GetLoadProblems();
  // Rebuilds the system-wide views from the loaded exchanges; 0 when there is no record.
  static int MakeChinaMemory();
  // Releases every record, view and the exchange list.
  static void ResetCodeTableOnMemory();
  // The exchange list in file order (EXCHANGE_RECORD*); never NULL.
  static CPtrArray* GetChinaExchangeArray();

  // ---- Lookups ----
  // Codes compare without regard to letter case. A code held by two exchanges is found
  // in the exchange listed first.
  static CODE_TABLE* GetCodeRecord(LPCSTR lpszCode, LONG lReserved = 0);
  // In that exchange's records; in all when the exchange has no table.
  static CODE_TABLE* GetCodeRecord(LPCSTR lpszCode, const CString& strExchange);
  static CODE_TABLE* GetCodeRecordByShortCode(LPCSTR lpszCode, LONG lReserved = 0);
  static CODE_TABLE* GetCodeRecordByShortCode(LPCSTR lpszCode, const CString& strExchange);
  static CODE_TABLE* GetCodeRecordByString(LPCSTR lpszCode);
  static CODE_TABLE* GetCodeRecordByOrderCode(LPCSTR lpszCode, LPCSTR lpszExchange);
  // The first record in name order whose name starts with the text, upper-cased.
  static CODE_TABLE* GetCodeRecordByName(LPCSTR lpszName, LONG lReserved = 0);

  static CPtrArray* GetCodeArrayByAll();      // code order
  static CPtrArray* GetCodeTableArray();      // the same
  static CPtrArray* GetCodeArrayByFuture();
  static CPtrArray* GetCodeArrayByOption();
  static CPtrArray* GetCodeArrayByExchangeCode(LPCSTR lpszExchange);    // NULL without a table
  static CPtrArray* GetFuCodeArrayByExchangeCode(LPCSTR lpszExchange);  // NULL without a table
  // Link codes: all of them for an empty exchange, else the exchange's (NULL without a table).
  static CPtrArray* GetContinuousArray(LPCSTR lpszExchange);
  static CPtrArray* GetfuKindArray();         // one record per futures kind number
  // Option chains: one representative option per chain key, in code order.
  static CPtrArray* GetoptUnderlyingArray();
  static CPtrArray* GetoptUnderlyingArrayByExchangeCode(LPCSTR lpszExchange);
  // The options, or the futures linked to the chain, of the first chain whose key starts
  // with the underlying (a link code stands for its current contract); NULL when none.
  static CPtrArray* GetOptCodeArrayByUnderlying(LPCSTR lpszUnderlying, LPCSTR lpszExchange);
  static CPtrArray* GetFuCodeArrayByUnderlying(LPCSTR lpszUnderlying, LPCSTR lpszExchange);
  // The record's multiplier over that of the first option of its chain; 1.0 without one.
  static double GetMultipleByUnderlying(CODE_TABLE* pCode);

  static BOOL IsSpread(CODE_TABLE* pCode);
  static BOOL IsLinkFutureCode(CODE_TABLE* pCode);
  // A link code's current contract (NULL when it is not loaded); other records unchanged.
  static CODE_TABLE* GetFutureRecentFromLinkCode(CODE_TABLE* pCode);
  // The link code that stands for the contract, or NULL.
  static CODE_TABLE* GetContinuousCode(LPCSTR lpszCode);
  // The contract a link code stands for; "" when the code is not a link code.
  static CString GetLatestCode(LPCSTR lpszCode);
  // The name, followed by "[" + the current contract's name + "]" for a link code.
  static CString GetContMergeName(CODE_TABLE* pCode);
  static CString GetExchangeName(LPCSTR lpszExchange);

  static CString GetDisplayShortCode(CODE_TABLE* pCode);
  static CString GetDisplayShorCodeString(CODE_TABLE* pCode);
  static CString GetDisplayShorCodeString(LPCSTR lpszCode);
  static CString GetDisplayKoscomShortCode(CODE_TABLE* pCode);
  // 40 characters: the exchange in columns 0-8, the code from column 9, blanks elsewhere.
  static CString GetExtFullCode(const char* pszExchange, int nExchangeLength, const char* pszCode, int nCodeLength);
  // "yyyy.mm" of the contract month (flag 0) or the month number as it is (flag 1).
  static CString GetDisplayOptionMonth(CODE_TABLE* pCode, int nFlag);

  // Operations of markets this system does not serve: fixed answers.
  static CString GetOrderCodeByFullCode(LPCSTR lpszCode, LPCSTR lpszOther);  // the code
  static CString GetAssetJongmok(CODE_TABLE& code);                          // ""
  static CString GetCurrencyCode(CODE_TABLE* pCode);                         // ""
  static CString GetNationName(LPCSTR lpszText);                             // ""
  static CString GetNationCode(LPCSTR lpszText);                             // ""
  static CString GetNationCodeByOrderNationCode(LPCSTR lpszText);            // ""
  static CString GetExchangeCodeByOrderExchangeCode(LPCSTR lpszText);        // ""
  static CODE_TABLE_GTS_HEADER* GetGtsHeaderInfoByExchange(LPCSTR lpszExchange);  // NULL
  static CODE_TABLE* GetStockFutureInfo(LPCSTR lpszText1, LPCSTR lpszText2);       // NULL
  static CODE_TABLE* GetCodeRecordByJumunShortCode(LPCSTR lpszText);              // NULL
  static CODE_TABLE* GetCodeRecordByExchangeFullCode(LPCSTR lpszText);            // NULL
  static CODE_TABLE* GetCodeRecordByForeignFullCode(LPCSTR lpszText1, LPCSTR lpszText2);   // NULL
  static CODE_TABLE* GetCodeRecordByForeignShortCode(LPCSTR lpszText1, LPCSTR lpszText2);  // NULL
  static CODE_TABLE* GetLatestFuture(char chKind);                                // NULL
  static CPtrArray* GetBasicAssetArray();                                         // NULL
  static double GetMultiplePrice(CODE_TABLE* pCode);                              // 1.0
  static double GetLowPriceFromStockFuSpreadMonthly(CODE_TABLE* pCode);           // 0.0
};

// ---- Watch-list groups --------------------------------------------------------------------

// Groups are the files ".\Data\InterestGroup\<name>.gup"; "./Data/ShortIndex.Idx" gives
// each a short index 0-99 (section [HTS], key = index, value = name). All operations are
// static; group names compare without regard to letter case. A name must be usable as
// a file title: not empty, no " * / : < > ? \ | or control character, no leading or
// trailing blank, not "." or ".."; operations refuse other names (0, NULL or "").
// The trailing LONG arguments are accepted and ignored.
class SYMBOLTABLE_API CInterestCodeMan {
 public:
  virtual ~CInterestCodeMan();

  // Rescans the folder: every "*.gup" file is a group; a group without a short index
  // gets the lowest free one. 1, or 0 when the folder could not be read.
  static int GetInterestFileList();
  static BOOL IsExistGroup(LPCSTR lpszName, LONG lReserved = 0);
  // Rescans and appends every group name (sorted when bSort is non-zero); the scan result.
  static int GetInterestGroupList(CStringList& names, LONG lReserved = 0, int bSort = 0);
  // Group names with their short indexes, in index order; stale and repeated entries of
  // the index file are cleared. Returns the number appended.
  static int GetInterestGroupIdxList(CStringList& names, CUIntArray& indexes, LONG lReserved = 0);
  static int GetShortIndexByGroupName(LPCSTR lpszName, LONG lReserved = 0);  // -1 when none
  static int IsExistShortIndex(LPCSTR lpszName, LONG lReserved = 0);         // the same
  // The group at an index; "" (and the index cleared) when it names no group.
  static CString GetGroupNameByShortIndex(int nIndex, LONG lReserved = 0);
  static int GetBlankShortIndex(LONG lReserved = 0);  // -1 when all are taken
  // Writes a name ("" frees the index); 0 for an index outside 0-99 or a bad name.
  static int SetShortIdx(LPCSTR lpszName, int nIndex, LONG lReserved = 0);
  static int FindDeviceCodeByGroupName(LPCSTR lpszName);  // always 1

  // A code list is nCount entries of INTEREST_CODE_ENTRY_SIZE bytes; codes the symbol
  // master does not hold are left out. Add fails (0) when the group exists, Modify when
  // it does not; a write that failed for want of memory leaves the last error
  // ERROR_NOT_ENOUGH_MEMORY.
  static int AddNewGroupByCode(LPCSTR lpszName, LPCSTR lpszCodeList, int nCount, LONG lReserved = 0);
  static int ModifyGroupByCode(LPCSTR lpszName, LPCSTR lpszCodeList, int nCount, LONG lReserved = 0);
  // Rows are INTEREST_ITEM* (NULL or an item without record: a separator row); with
  // bDelete non-zero the items are freed and the array emptied once they are written.
  static int AddNewGroup(LPCSTR lpszName, CPtrArray* pRows, int bDelete, LONG lReserved = 0);
  static int ModifyGroup(LPCSTR lpszName, CPtrArray* pRows, int bDelete, LONG lReserved = 0);
  // Write the group file (replaced whole) without the existence checks; 1 or 0.
  static int MakeGroupHTSByCode(LPCSTR lpszName, LPCSTR lpszCodeList, int nCount, LONG lReserved = 0);
  static int MakeGroupHTS(LPCSTR lpszName, CPtrArray* pRows, int bDelete, LONG lReserved = 0);
  // 0 when the old name is no group or the new one already is, or the file cannot be
  // renamed; the short index moves with the group.
  static int RenameGroup(LPCSTR lpszOldName, LPCSTR lpszNewName, LONG lReserved = 0);
  // Deletes the group file and frees its short index; 1 when the file is gone.
  static int RemoveGroup(LPCSTR lpszName, LONG lReserved = 0);

  // Appends the rows of a group file (a path) to pRows: new INTEREST_ITEM*s owned by the
  // caller, NULL for separator rows; unknown and repeated codes are left out. 0 when the
  // file cannot be read whole (the rows read until then stay appended).
  static int HTSLoadGroup(const char* pszPath, CPtrArray* pRows, LONG lReserved = 0);
  static int LoadGroup(const char* pszPath, CPtrArray* pRows, LONG lReserved = 0);
  static int LoadInterestItem(const char* pszPath, INTEREST_GROUP* pGroup, LONG lReserved1 = 0, LONG lReserved2 = 0);
  // A group's items (separator rows left out), owned by the caller; the load result.
  static int LoadGroupJongmok(LPCSTR lpszName, CPtrArray* pItems, LONG lReserved1 = 0, LONG lReserved2 = 0);
  // A group's records (CODE_TABLE*); the load result.
  static int LoadGroupJongmokOnlyTable(LPCSTR lpszName, CPtrArray* pCodes, LONG lReserved1 = 0,
                                       LONG lReserved2 = 0);
  static int GetGroupInfoOnlyCodetable(CPtrArray* pCodes, LPCSTR lpszName, LONG lReserved = 0);
  // Loads the group into the current group and returns it; NULL when it cannot be loaded.
  // The current group and its items stay owned here until the next call or
  // RemoveSearchGroup.
  static INTEREST_GROUP* GetGroupInfo(LPCSTR lpszName, LONG lReserved = 0);
  static void RemoveSearchGroup();
  // Frees the INTEREST_ITEM*s of an array and empties it.
  static void DeleteItems(CPtrArray* pRows);
};

// ---- Menu tables ----------------------------------------------------------------------------

#pragma pack(push, 1)

// One menu entry, 92 bytes of text used unchanged in files and in memory. Text fields are
// in the system code page, blank-padded on the right and not terminated.
struct MAINMENU {
  char kind;           // 'P' opens a (sub)menu, 'X' closes it, 'E' heading, 'S' separator,
                       // 'N' and 'W' screen entries
  char division;       // 'U' user-made, 'S' server menu, 'D' dialog, 'B' user-built screen
  char screenNo[6];    // a 4-digit screen number; dialog entries add a 2-digit dialog number
  char title[40];
  char viewMode;       // '0' to '4' (CMainMenuMan::IsViewMenu); others: the reserved account
  char level[3];       // user-level mask, hexadecimal ("%3x")
  char orderScreen;    // '1' order screen
  char basicScreen;    // '1' basic screen
  char optionScreen;   // '1' option screen
  char futureScreen;   // '1' futures screen
  char groupNo;        // screen group key
  char groupMode;      // screen mode key within the group
  char scriptTab[8];
  char width[4];       // decimal text
  char height[4];      // decimal text
  char screenOpt;      // option bits, tested with a mask
  char screenDefID[4]; // screen definition (screen id) number, decimal text
  char arg;            // argument byte; a blank when none
  char argExt;
  char newMark;        // 'N' new, 'R' recommended (total menu)
  char image;          // image number; 0 for none
  char reserveArea[9];
};

#pragma pack(pop)

static_assert(sizeof(MAINMENU) == 92);
static_assert(offsetof(MAINMENU, division) == 1);
static_assert(offsetof(MAINMENU, screenNo) == 2);
static_assert(offsetof(MAINMENU, title) == 8);
static_assert(offsetof(MAINMENU, viewMode) == 48);
static_assert(offsetof(MAINMENU, level) == 49);
static_assert(offsetof(MAINMENU, orderScreen) == 52);
static_assert(offsetof(MAINMENU, optionScreen) == 54);
static_assert(offsetof(MAINMENU, futureScreen) == 55);
static_assert(offsetof(MAINMENU, groupNo) == 56);
static_assert(offsetof(MAINMENU, groupMode) == 57);
static_assert(offsetof(MAINMENU, scriptTab) == 58);
static_assert(offsetof(MAINMENU, width) == 66);
static_assert(offsetof(MAINMENU, height) == 70);
static_assert(offsetof(MAINMENU, screenOpt) == 74);
static_assert(offsetof(MAINMENU, screenDefID) == 75);
static_assert(offsetof(MAINMENU, arg) == 79);
static_assert(offsetof(MAINMENU, argExt) == 80);
static_assert(offsetof(MAINMENU, newMark) == 81);
static_assert(offsetof(MAINMENU, image) == 82);
static_assert(offsetof(MAINMENU, reserveArea) == 83);

// Menu table files: a 4-byte header (int32, written as 1, ignored when read), then the
// records as one block scrambled with DataSecurity under the menu file key of the scrambler
// settings (DATASECURITY_MENU_FILE_KEY). N is the file length / 92 (integer division).

// Most records a menu table file may hold.
constexpr ULONGLONG kMaxMenuTableRecords = 100000;

// Reads and unscrambles the records of a file. FALSE, with records empty, when the file
// cannot be opened, holds no record or more than the bound, comes short, or the key is
// missing. Never throws.
SYMBOLTABLE_API BOOL ReadMenuTableFile(LPCSTR lpszPath, std::vector<MAINMENU>& records);

// The installation's base menu table: "Table\menu_china.tbl" when IsKoreanVersion
// answers 'C', else "Table\menu.tbl".
SYMBOLTABLE_API CString MenuTableFilePath();

// One menu in memory: six tables, each a count and a contiguous array of records (NULL
// while empty). The arrays belong to the menu manager and stay valid until the table is
// released.
struct MAINMENU_INFO {
  int32_t nMainCount;          // the menu table file
  int32_t nUserCount;          // "Table\usermenu.tbl"
  int32_t nMakeUserCount;      // "Table\makeusermenu.tbl"
  int32_t nServerCount;        // "Table\servermenu.ini"
  int32_t nScriptCount;        // the user-built screens of ".\map\Builder"
  int32_t nNewRecommendCount;  // "SysFiles\default\NewRecommendScreen.ini"
  MAINMENU* pMainMenu;
  MAINMENU* pUserMenu;
  MAINMENU* pMakeUserMenu;
  MAINMENU* pServerMenu;
  MAINMENU* pScriptMenu;
  MAINMENU* pNewRecommendMenu;
};

// User-level bits of the level mask (CMainMenuMan::ConvUserLevel).
#define MENU_LEVEL_S1 0x001
#define MENU_LEVEL_C1 0x020
#define MENU_LEVEL_D1 0x800

// Screen option bits (MAINMENU::screenOpt, CMainMenuMan::GetScreenOpt).
#define MENU_OPT_FIXED_FONT_RESIZE 0x01
#define MENU_OPT_SYMBOL_LINK 0x02
#define MENU_OPT_REPEAT 0x04
#define MENU_OPT_RESIZING 0x08
#define MENU_OPT_ARGUMENT 0x10
#define MENU_OPT_NO_STATUS_BAR 0x20
#define MENU_OPT_TITLE 0x40
#define MENU_OPT_SEND 0x80

struct IXMLDOMDocument2;

// The menus of the logged-in user. All operations are static and run on the main thread.
// The terminal sets the user's level (and the reserved account id from its log-in or
// server data) and then loads the main menu; lookups load it on first use. Records
// handed out point into the tables and stay valid until their table is released.
// Menu table files are scrambled with DataSecurity under the settings' menu file key.
class SYMBOLTABLE_API CMainMenuMan {
 public:
  // Clears the use-total-menu flag and releases the total menu.
  virtual ~CMainMenuMan();

  // ---- The user ----
  // A level code (S1-S5, C1-C6, D1) selects one bit of the user-level mask (another code:
  // mask 0); the text after it, up to 15 characters, trailing blanks removed, becomes the
  // user id. The last call wins.
  static void ConvUserLevel(LPCSTR lpszLevel);
  static void ConvUseOption(char chOption);
  // The account for which entries of reserved view classes are shown, as the log-in or
  // server data name it; NULL restores the default "BREVANTO", "" reserves for nobody.
  static void SetReservedUserId(LPCSTR lpszUserId);
  static int GetUserLevel();
  static CString GetUserId();
  static CString GetReservedUserId();

  // ---- Visibility ----
  // Whether the user's level may use the entry.
  static int CheckUserLevel(MAINMENU* pMenu);
  // '0' shown, '1' hidden (also for NULL), '2' shown greyed.
  static char IsViewMenu(MAINMENU* pMenu);
  // Whether the entry opens something: a shown screen entry, or a server menu entry that
  // names no screen the user's level hides.
  static int IsExecuteMenu(MAINMENU* pMenu);

  // ---- The main menu ----
  // Loads "Table\menu.tbl" ("Table\menu_china.tbl" in the Chinese installation), hides
  // the sub-menus the user may not see, then loads the other tables; 1, or 0 with an
  // empty main table.
  static int SetMainMenuOnMemory();
  static void ResetMainMenuOnMemory();
  static MAINMENU_INFO* GetMainMenuInfo();  // never NULL
  static int LoadUserMenu();
  static int LoadMakeUserMenu();
  static int LoadServerMenu();
  static int LoadNewRecommendMenu();
  static void ResetUserMenu();
  static void ResetMakeUserMenu();
  static void ResetServerMenu();
  static void ReSetNewRecommendMenu();

  // ---- The total menu (the whole menu file, unfiltered) ----
  static int SetTotMenuOnMemory();
  // Releases it unless the use-total-menu flag keeps it.
  static void ReSetTotMenuOnMemory();
  static MAINMENU_INFO* GetTotMainMenuInfo();  // never NULL
  static void SetUseTotalMenu(int bUse);
  static int CheckTotNewRecommendMenu();
  // Main-table screen entries take their total-menu records (keeping their titles); those
  // the total menu does not show are hidden.
  static int CompareMenu();

  // ---- Lookups ----
  // By screen number text: the first record, in the order main, user, user-made, server,
  // user-built, whose first 4 identifier characters (trailing blanks removed) equal the
  // text, letter case ignored; hidden records are skipped. NULL for an empty text.
  static MAINMENU* GetMenuRecordbyID(LPCSTR lpszScreenNo);
  // By number: below 10000 "%04d"; to 63999 the first 4 of "%06d"; six digits from 64000
  // the first 4 of "%d"; other numbers from 64000 name dialog n - 64000. bTotal searches
  // the total menu.
  static MAINMENU* GetMenuRecordbyID(LONG lScreenNo, int bTotal);
  // Over the total menu and its user-built screens; hidden records only with bAll.
  static MAINMENU* GetTotMenuRecordbyID(LPCSTR lpszScreenNo, int bAll);
  // The first executable (or, for the View variant, not hidden) record with that title,
  // trailing blanks removed, letter case ignored. NULL for an empty text.
  static MAINMENU* GetMenuRecordbyName(LPCSTR lpszTitle);
  static MAINMENU* GetViewMenuRecordbyName(LPCSTR lpszTitle);
  // The screen number of the first dialog entry whose identifier ends with the 2-digit
  // dialog number; "" when none.
  static CString GetDialogID(LPCSTR lpszDialogNo);
  // The same for a dialog resource number (64000 + n); 0 when none.
  static int GetDialogRealID(LONG lResourceNo);
  // The first executable main-table entry of a screen group and mode: its 92 bytes are
  // copied to menu and the identifier (trailing blanks removed) + "|" + the 40-character
  // title is returned; "" (menu unchanged) when none. A group is named by its key or by
  // its name in [Screen Group Index] of ".\SysFiles\default\ScreenDef.ini".
  static CString GetScreenIDNamebyGroupMode(char chGroup, char chMode, MAINMENU& menu);
  static CString GetScreenIDNamebyGroupMode(LPCSTR lpszGroup, char chMode, MAINMENU& menu);
  // The title, trailing blanks removed; with bWithNumber the 4-character screen number and
  // "|" before it. "" for NULL.
  static CString GetMenuTitle(MAINMENU* pMenu, int bWithNumber);
  // Width and height as numbers; 1, or 0 for NULL (outputs untouched).
  static int GetScreenSize(MAINMENU* pMenu, int& nWidth, int& nHeight);
  static int GetScreenOpt(MAINMENU* pMenu, int nMask);
  static int GetScreenDefID(MAINMENU* pMenu);
  // The names (no extension) of the "*.tbl" files of ".\sysfiles\User\menu\"; 0 for NULL.
  static int GetMenuGroupList(CStringArray* pNames);

  // ---- User-built screens (".\map\Builder\NNNN.qsf") ----
  // Builds the list of the main (0) or total (non-zero) menu; 1.
  static int LoadScriptList(int bTotal);
  static void ResetScriptList(int bTotal);
  // The "FormName" of the definition file of a 4-digit screen number, or "". COM must be
  // initialised on the calling thread.
  static CString GetScriptFormName(LPCSTR lpszScreenNo);
  // Reads and deciphers a definition file into the document; 1 when the text parsed, 0
  // when the file cannot be read or the text is no XML document.
  static int ReadDecryptXML(IXMLDOMDocument2* pDocument, LPCSTR lpszPath);
};

// ---- Option quotes ----------------------------------------------------------------------

#include "symboltable/optionsise.h"
