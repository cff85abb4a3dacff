#pragma once
// The sign-in credentials that travel between the terminal and the launcher it starts
// again: the two enciphered fields (user id 16 bytes, password 40, blank-filled, through
// CZMCLibrary) written as 56 numbers "%d/" of their bytes combined with kCredentialMask,
// and the one-time file that carries them instead of a command line any local user can
// read: .\SysFiles\User\<handle>.sgn, 32 lower-case hex digits from the kernel's random
// source, created exclusively for its owner only (mode 0600, never through a link), read
// once and deleted, refused when old, not a plain file, not the user's or not 0600.
#include "platform/afxwin.h"

#ifndef BASEKIT_API
#define BASEKIT_API PLATFORM_EXPORT
#endif

// Overwrites a secret in memory with zeros (the compiler may not drop the writes); the
// text form then empties the string.
BASEKIT_API void WipeSecretBytes(void* p, size_t n);
BASEKIT_API void WipeSecretText(CString& s);

// The one-byte exclusive-or mask of the credential texts in the launcher's command lines.
inline constexpr unsigned char kCredentialMask = 0x5A;
// A one-time credential file older than this is refused.
inline constexpr long kRestartFileMaxAgeSeconds = 600;

// 56 numbers "%d/" of the enciphered user-id (16) and password (40) fields, each byte
// first combined with the credential mask.
BASEKIT_API CString FormatLogonCredentials(const char szUserID[16], const char szPassword[40]);
// The reverse: FALSE unless the text holds 56 numbers from -128 to 127. The deciphered
// texts have their trailing spaces removed.
BASEKIT_API BOOL ParseLogonCredentials(LPCSTR lpszText, CString& rUserID, CString& rPassword);
// Fills the fields with spaces, copies the texts (at most 16 and 40 bytes) and
// enciphers them in place.
BASEKIT_API void EncipherCredentialFields(LPCSTR lpszUserID, LPCSTR lpszPassword, char szUserID[16],
                                          char szPassword[40]);

// TRUE for a well-formed handle (32 lower-case hex digits).
BASEKIT_API BOOL IsRestartCredentialHandle(LPCSTR lpszHandle);
// Creates the one-time file of the enciphered fields. Returns the handle, empty when the
// file could not be made (nothing is left behind then).
BASEKIT_API CString WriteRestartCredentials(const char szUserID[16], const char szPassword[40]);
// Reads the file of a handle once and deletes it. FALSE (the file deleted all the same)
// when the handle is malformed or the file is missing, not a plain file, not the user's,
// not mode 0600, or older than kRestartFileMaxAgeSeconds.
BASEKIT_API BOOL TakeRestartCredentialFile(LPCSTR lpszHandle, CString& rUserID, CString& rPassword);
// Deletes the file of a handle (nothing for a malformed handle).
BASEKIT_API void DeleteRestartCredentialFile(LPCSTR lpszHandle);
