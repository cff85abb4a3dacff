#pragma once
// The reconnect account file: the accounts signed in besides the first, kept
// across the terminal's restart for a reconnection, scrambled under a key from
// the installation's secret and the first account, owner-only and deleted once
// read.
#include <vector>

#include "core/mainframe/frame_data.h"
#include "terminal.h"

#define RECONNECT_USER_FILE ".\\SysFiles\\User\\ReconnUserInfo.tmp"

// The per-installation secret of the reconnect file: key InstallSecret of section
// [Reconnect] in lpszSettings; a random one is made and stored when missing (bCreate).
// Empty when there is none and none could be made.
TERMINAL_API CString GetReconnectSecret(LPCSTR lpszSettings, BOOL bCreate);
#define RECONNECT_SECRET_SETTINGS ".\\SysFiles\\User\\launcher.ini"

// The scrambling key of the reconnect file, from the installation secret and the log-in
// account's number (trimmed). Always 1..0x7fffffff.
TERMINAL_API LONG ReconnectFileKey(LPCSTR lpszSecret, LPCSTR lpszAccountNo);

// Writes records 1..count-1 of the table (int 1, then 189-byte scrambled records) and
// replaces lpszPath atomically with an owner-only file. 1 written, 0 when
// the table has fewer than two records, -1 on a file or scrambler error (the old file then
// stays as it was).
TERMINAL_API int WriteReconnectAccounts(LPCSTR lpszPath, const ACCOUNT_TABLE& table, LONG lKey);

// Reads the file back (and deletes it): the restored records in rOut. The number read, or -1
// when the file is missing, cannot be read, does not start with 1 or its size is not a whole
// number of records (rOut is then empty).
TERMINAL_API int ReadReconnectAccounts(LPCSTR lpszPath, LONG lKey, std::vector<ACCOUNT_RECORD>& rOut);
