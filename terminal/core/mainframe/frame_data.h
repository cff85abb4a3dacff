#pragma once
// The data blocks the main frame shares with every screen and library: the log-in
// information, the session block with the server address entries and the product
// table, the account table with its lookups, the server-time values and the settings
// record. Other modules receive the addresses of these records by message and read or
// write them in place, so the layouts are byte-exact.
#include <cstddef>
#include <cstdint>

#include "platform/afxwin.h"
#include "widgetplus/accounts.h"

// One trading account (189 bytes) and the table of them (count, then the records). The
// records' password fields stay empty: the password store keeps each account's password
// under passwordstore::AccountName of its number.
using ACCOUNT_RECORD = KEJA_DETAIL;
using ACCOUNT_TABLE = KEJA_TABLE;

// Kind flags of the account filters (messages 3527 and 3533).
enum : unsigned {
  ACC_KIND_FLAG_1 = KEJA_KIND_1,  // 0x80000
  ACC_KIND_FLAG_2 = KEJA_KIND_2,  // 0x40000
  ACC_KIND_FLAG_3 = KEJA_KIND_3,  // 0x20000
  ACC_KIND_FLAG_5 = KEJA_KIND_5,  // 0x10000
  ACC_KIND_FLAG_6 = KEJA_KIND_6,  // 0x100000
};

#pragma pack(push, 1)

// The log-in information (231 bytes). Bytes 0-126 are the log-in part, from 127 on the
// server information part. Text fields are fixed-width, blank- or zero-padded.
struct LOGIN_INFO_BLOCK {
  char szLoginID[15];      // 0
  char szLoginPwd[40];     // 15 empty: the password store keeps it (passwordstore::kLogIn)
  char szBrokerID[10];     // 55
  char szName[50];         // 65  display name of the log-in's server
  char szSiteID[10];       // 115
  char cChannel;           // 125
  char cServerKind;        // 126 'S' simulation server, 'C' otherwise
  // Server information part.
  char szID[15];           // 127
  char szPassword[40];     // 142 empty: the password store keeps it (passwordstore::kUser)
  char szLevel[4];         // 182 level letter, market-data, trade, order-log flags
  char szShared1[20];      // 186 never written by the terminal
  char szShared2[13];      // 206 never written by the terminal
  char reserved[2];        // 219
  char cQuoteOnly;         // 221 'Y' quote-only log-in, 'N' trading
  char cSysEdu;            // 222 '1' training done, '0' not
  char cReg;               // 223 'Y' registered
  char cOption;            // 224 never written by the terminal
  char cMode;              // 225 simulation mode 'Y'/'N'
  char cMultiMode;         // 226 'Y' several accounts allowed
  int32_t nMultiCount;     // 227 further accounts allowed

  // Zeros, then the default characters of a fresh main frame.
  void Init();
  char* ServerPart() { return reinterpret_cast<char*>(this) + 127; }
};

// One server address entry of the session block (42 bytes).
struct SERVER_ADDR_ENTRY {
  char szAddress[20];
  char szPort[5];
  char cEnable;            // '0' = use this connection
  char szSiteName[12];
  int32_t nValue;          // entry 1: the sub-connection count (SubConnect)
};

// One product entry (47 bytes), stored as the hand-over file gives it.
struct PRODUCT_ENTRY {
  char szBrokerID[10];     // 0
  char cSimulation;        // 10 'Y' or 'N'
  char szProductID[10];    // 11
  char szAuthCode[16];     // 21
  char szSiteName[10];     // 37
};

// The session block, one per main frame, in this order.
struct SESSION_BLOCK {
  SERVER_ADDR_ENTRY servers[2];  // 0 own data server, 1 exchange-API connection
  LOGIN_INFO_BLOCK login;
  char userArea[78];             // shared user area, never read or written here
  int32_t nOrderSetting;         // kept by the order settings dialog
  int32_t nProductCount;         // ProductIDCount
  PRODUCT_ENTRY* pProducts;      // owned by the main frame (new[])
};

#pragma pack(pop)

static_assert(sizeof(LOGIN_INFO_BLOCK) == 231);
static_assert(offsetof(LOGIN_INFO_BLOCK, szBrokerID) == 55);
static_assert(offsetof(LOGIN_INFO_BLOCK, szName) == 65);
static_assert(offsetof(LOGIN_INFO_BLOCK, szSiteID) == 115);
static_assert(offsetof(LOGIN_INFO_BLOCK, cChannel) == 125);
static_assert(offsetof(LOGIN_INFO_BLOCK, cServerKind) == 126);
static_assert(offsetof(LOGIN_INFO_BLOCK, szID) == 127);
static_assert(offsetof(LOGIN_INFO_BLOCK, szPassword) == 142);
static_assert(offsetof(LOGIN_INFO_BLOCK, szLevel) == 182);
static_assert(offsetof(LOGIN_INFO_BLOCK, szShared1) == 186);
static_assert(offsetof(LOGIN_INFO_BLOCK, szShared2) == 206);
static_assert(offsetof(LOGIN_INFO_BLOCK, cQuoteOnly) == 221);
static_assert(offsetof(LOGIN_INFO_BLOCK, cSysEdu) == 222);
static_assert(offsetof(LOGIN_INFO_BLOCK, cReg) == 223);
static_assert(offsetof(LOGIN_INFO_BLOCK, cOption) == 224);
static_assert(offsetof(LOGIN_INFO_BLOCK, cMode) == 225);
static_assert(offsetof(LOGIN_INFO_BLOCK, cMultiMode) == 226);
static_assert(offsetof(LOGIN_INFO_BLOCK, nMultiCount) == 227);
static_assert(sizeof(SERVER_ADDR_ENTRY) == 42);
static_assert(offsetof(SERVER_ADDR_ENTRY, cEnable) == 25);
static_assert(offsetof(SERVER_ADDR_ENTRY, szSiteName) == 26);
static_assert(offsetof(SERVER_ADDR_ENTRY, nValue) == 38);
static_assert(sizeof(PRODUCT_ENTRY) == 47);
static_assert(offsetof(PRODUCT_ENTRY, szProductID) == 11);
static_assert(offsetof(PRODUCT_ENTRY, szAuthCode) == 21);
static_assert(offsetof(PRODUCT_ENTRY, szSiteName) == 37);
static_assert(offsetof(SESSION_BLOCK, login) == 84);
static_assert(offsetof(SESSION_BLOCK, userArea) == 84 + 231);
static_assert(offsetof(SESSION_BLOCK, nOrderSetting) == 84 + 231 + 78);

class CServerTimeThread;
class CFileException;

// The server-time values, in this order.
struct SERVER_TIME_VALUES {
  int nStrikePriceSort = 0;              // copy of SETUP_INFO::StrikePriceSort
  CServerTimeThread* pThread = nullptr;  // none until the first request
  UINT_PTR nTimerId = 0;                 // request timer 206
  int nServerTime = 0;                   // hhmmss
  int nServerDate = 0;                   // yyyymmdd
  int nTradeDate = 0;                    // yyyymmdd, 0 = not yet known
};

// The terminal's settings record. Ints unless marked; the two texts are owned by the
// record (InitSetupInfo/CopySetupInfo allocate them, FreeSetupInfo releases them).
struct SETUP_INFO {
  // SetBaseFile.ini [Global_Setting]
  int SecTime;                 // 0
  int ShowLastScreen;          // 4
  int AlwaysScreen;            // 8
  int ShowUserScreen;          // 12
  int UseSeriesfeed;           // 16
  int UseOneClickCode;         // 20
  int ScreenLink;              // 24 symbol links between screens (no key)
  int ShowTrayICon;
  int ShowTraySignal;
  int TopmostAlertNotice;
  int ShowErrorMsg;
  int UseServerTime;
  int TopmostNetErrorMsg;
  int UseNetErrorSnd;
  int UserDefineScreen;
  int FirstTickDelay;
  int UseChartDataEndTime;
  char* NetErrorSndPath;       // text
  int nSerVersion;
  int UseAllGawonjang;
  int UseReLogin;
  int ReLoginStartTime_Number;
  int ReLoginEndTime_Number;
  int StrikePriceSort;
  // SetBackFile.ini [BackColor_Setting]
  COLORREF BackColor;
  int CheckPicture;
  char* PicturePath;           // text
  // SetScreenFile.ini [ScreenColor_Setting]
  int ScreenColorSel;
  // SetInfo.ini [InfoManager_Setting]
  int AllCheck;
  int ScreenCheck;
  int ToolbarCheck;
  int TickerCheck;
  int AccelCheck;
  int BackCheck;
  int BaseCheck;
  int MenuCheck;
  // AccelFile.ini [Accel_Setting]
  int Check_Accel;
  int Check_Ctrl;
  int Check_Shift;
  int Check_AccelEscKeyUse;
  int Check_AccelHomeKeyUse;
  // SetMainTB.ini [MainTB_Setting]: the main toolbar's layout block, sixteen ints copied
  // whole (MainTB_Version up to the spare)
  int MainTB_Version;
  int MainTB_DoubleLine;
  int TotalCount;
  int Index[6];
  int Show[6];
  int MainTB_Spare;            // no key; carried with the block
  // SetupScreenMode.ini [MainTB_Setting]
  int SelectScreenMode;
  int NewScreenCouple;
  int VirtualScreenCouple;
  int ScreenModeSpare1;        // no key: the screen-mode page's own flag
  int ScreenModeSpare2;        // no key, unused
  // SetupSpot.ini [Spot_Setting]: the option quote window's settings
  int UseMode;
  int ConChange;
  int ConDay;
  double ConPer;
};
static_assert(offsetof(SETUP_INFO, UseOneClickCode) == 20);
static_assert(offsetof(SETUP_INFO, SelectScreenMode) - offsetof(SETUP_INFO, MainTB_Version) == 16 * sizeof(int));

// The initial values of a fresh record (with its own texts).
void InitSetupInfo(SETUP_INFO& info);
// Releases the two texts and leaves null pointers.
void FreeSetupInfo(SETUP_INFO& info);
// Replaces dst by a copy of src (texts duplicated; dst's old texts released).
void CopySetupInfo(SETUP_INFO& dst, const SETUP_INFO& src);
// Replaces one of the record's texts by a copy of text (null gives an empty text).
void SetSetupText(char*& field, LPCSTR text);

// The site kind of a site name: "tiv" 0, "dtiv" 1, "ttiv" 2, anything else -1.
int SiteKindOfName(const char* pSiteName, int nWidth);
// The kind flag of an account number from its characters 4 and 5 (counted from 1).
unsigned AccountNumberKindFlag(const char* pNumber, int nWidth);

// Results of LoadAccManagerFile.
enum ACCMANAGER_LOAD_RESULT {
  ACCMANAGER_LOADED = 1,       // the table now holds the saved accounts
  ACCMANAGER_NO_FILE = 0,      // no saved list
  ACCMANAGER_OPEN_FAILED = -2, // the file exists but cannot be read (a file error to report)
  ACCMANAGER_BAD = -1,         // wrong owner or bad records; table unchanged
};

// The account table, the added-account list, the session block and the records around
// them. The main frame owns one; the operations are the answers of its messages.
class CMainFrameData {
 public:
  CMainFrameData();
  ~CMainFrameData();
  CMainFrameData(const CMainFrameData&) = delete;
  CMainFrameData& operator=(const CMainFrameData&) = delete;

  // Replaces the account table (1627): nFlag 1 takes holder name and password of
  // known accounts from the input. 0, or -1 when pRecords is null.
  int SetAccountList(const ACCOUNT_RECORD* pRecords, int nCount, int nFlag);
  // The record whose number equals the text (both trimmed); on a simulation server also
  // the added-account list (1531). Null when none.
  ACCOUNT_RECORD* CheckAccount(const char* pszNumber);
  // Appends a copy unless an entry with the same number is there (1532).
  void AddAccountDetail(const ACCOUNT_RECORD* pRecord);
  // Copies the password (41-byte buffer) or holder name (81-byte buffer) of the record
  // whose number equals the text; answers the field's first byte, 0 when there is none.
  int GetAccountPassword(char* pOut, const char* pszNumber);
  int GetAccountName(char* pOut, const char* pszNumber);
  // 1 when the account's fourth status character is 'Y' (1555).
  int IsAccountMarked(const char* pNumber);
  // Empties the array; with bFill, adds every kind-'3' record with a password (1529).
  void GetAccountsWithPassword(int bFill, CPtrArray* pArray);
  // Copies the 15-byte number of the first record of an allowed kind (3527).
  void GetAccountString(unsigned nFlags, char* pOut);
  // Keeps the given number when usable, else puts the last usable one there (3533).
  void GetAccountInfo(unsigned nFlags, char* pInOut);
  // 10840: 0 gives the log-in block's broker field, else the broker field of the record
  // whose number equals the text, or null.
  char* GetAccountBroker(const char* pszNumber);
  // 1543/1544: the product-id or auth-code field of the first product of a site.
  char* FindProductField(const char* pszSite, bool bAuthCode);
  // 10837.
  int GetSiteKind() const;
  // Steps 1-5 of the account manager: reads ".\SysFiles\user\AccManager.dat" into the
  // empty table. The key number comes from the data-security settings.
  // A file that cannot be opened answers ACCMANAGER_OPEN_FAILED with the cause in pError.
  // pKey null: the key ACCMANAGER_FILE_KEY of the data-security settings.
  ACCMANAGER_LOAD_RESULT LoadAccManagerFile(LPCSTR lpszPath = nullptr, CFileException* pError = nullptr,
                                            const LONG* pKey = nullptr);

  // Replaces the product table by a copy of nCount entries.
  void SetProducts(const PRODUCT_ENTRY* pEntries, int nCount);
  // Frees the account array, the added-account copies and the product table.
  void FreeAll();

  ACCOUNT_TABLE m_AccTable{0, nullptr};   // record 0 the log-in account
  CPtrArray m_AddedAccounts;              // ACCOUNT_RECORD* copies (new)
  SESSION_BLOCK m_Session;
  SERVER_TIME_VALUES m_ServerTime;
  SETUP_INFO m_SetupInfo;

 private:
  int FindRecord(const char* pszNumber) const;
};

// Name of the key (in the data-security settings) under which AccManager.dat is
// scrambled.
#define ACCMANAGER_FILE_KEY "AccManagerFileKey"
#define ACCMANAGER_FILE_PATH ".\\SysFiles\\user\\AccManager.dat"
