#pragma once
// The log-in hand-over file the launcher leaves for the terminal: a scrambled image of
// the user's log-in profile that fills the log-in block, the server block, the product
// table and the account table. The file holds passwords: it is written for its owner
// only, read once and deleted, and every buffer that held it is wiped.
#include "core/mainframe/frame_data.h"
#include "terminal.h"

inline constexpr char kHandoverFileName[] = ".\\formula.org";
inline constexpr int kHandoverMaxBytes = 1 << 20;  // a larger file is not a hand-over
inline constexpr char kDefaultProductID[] = "brevanto";

// Offsets of the image.
inline constexpr int kHandoverHeadSize = 104;     // fixed head; the user part follows
inline constexpr int kHandoverUserSizeAt = 98;    // 6 digits
inline constexpr int kHandoverProductsAt = 188;   // first product entry
inline constexpr int kHandoverProductSize = 47;

// What the reading found besides the blocks it filled.
struct HANDOVER_RESULT {
  char cMedia = 0;          // exchange-API letter of the chosen site
  char cProgram = 0;        // program kind
  int nUserSize = 0;        // size of the user part, 0 when none
  int nProducts = 0;        // product entries stored
  BOOL bTail = FALSE;       // the '|'-separated tail was there
  int nSubConnect = 0;      // field 4 of the tail, 0 when negative or absent
};

// Fills the blocks of data from a descrambled image of nLength bytes (fields the image
// does not reach stay as they were). The log lines (never a password or an
// authentication code) are appended to pLog when given.
TERMINAL_API void ParseHandoverImage(const char* pImage, int nLength, CMainFrameData& data, HANDOVER_RESULT& result,
                                     CStringArray* pLog);

// Reads the file (a regular file, no link, at most kHandoverMaxBytes), deletes it,
// descrambles it under the key and parses it; the buffer is wiped afterwards. FALSE,
// with nothing filled, when there is no readable file.
TERMINAL_API BOOL LoadHandoverFile(LPCSTR lpszPath, LONG nKey, CMainFrameData& data, HANDOVER_RESULT& result,
                                   CStringArray* pLog);

// Writes an image as the launcher hands it over: any old file (or link) of that name is
// removed, the new one is created exclusively for the owner only, and the image is
// scrambled under the key (the caller's buffer is not changed). FALSE on any failure
// (the partial file is removed).
TERMINAL_API BOOL WriteHandoverFile(LPCSTR lpszPath, const char* pImage, int nLength, LONG nKey);

// A fresh key from the cryptographic random source (1 to 2147483647); 0 when the source
// fails.
TERMINAL_API LONG NewHandoverKey();

// The product id and authentication code (each trimmed) of the first product entry whose
// site name equals lpszSite (ignoring case, both trimmed) and whose simulation flag is
// cSimulation; kDefaultProductID and "" without a match, kDefaultProductID for an entry
// with an empty product id.
TERMINAL_API void LookupProductEntry(const SESSION_BLOCK& session, LPCSTR lpszSite, char cSimulation,
                                     CString& strProductID, CString& strAuthCode);

// A further account as the registered-account list names it (broker, number, site).
struct REGISTERED_ACCOUNT {
  CString strBrokerID;
  CString strAccount;
  CString strSite;
};
// Splits a registered-account record text at '|': field 2 broker, 3 number, 4 site.
// FALSE when a field is missing or the number is empty.
TERMINAL_API BOOL ParseRegisteredAccount(LPCSTR lpszRecord, REGISTERED_ACCOUNT& account);

// Builds the account table: record 0 the log-in user's own account, then either the
// saved records (pSaved, copied whole) or the registered accounts. Replaces the table.
TERMINAL_API void BuildAccountRecords(CMainFrameData& data, const ACCOUNT_RECORD* pSaved, int nSaved,
                                      const REGISTERED_ACCOUNT* pRegistered, int nRegistered, CStringArray* pLog);

// Copies a text into a fixed-width field: zero-filled, at most nWidth bytes (no
// terminating zero when full).
TERMINAL_API void PutField(char* pField, int nWidth, LPCSTR lpszText);

// Overwrites memory so that the compiler cannot drop the stores.
TERMINAL_API void WipeMemory(void* p, size_t n);
