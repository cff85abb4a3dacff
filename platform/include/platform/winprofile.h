#pragma once
// Settings files in INI form (GetPrivateProfileString and friends).
//
// Files hold system code-page bytes; lines end in "\r\n" when written ("\n" is read too).
// Section and key names match without regard to ASCII letter case; the first of
// duplicate sections or keys wins. Every write replaces the file atomically, so a failed
// write leaves the previous copy untouched. A file name without a folder refers to the
// current directory. The GetProfile*/WriteProfile* forms use a per-user "win.ini" kept
// in the folder of the registry store (see winreg.h).
#include "platform/wintypes.h"

extern "C++" {

// Copies the value of key in section to out (size bytes including the NUL) and returns
// the number of bytes copied without the NUL. A missing key gives def (NULL means "",
// trailing blanks removed). A value that does not fit is cut to size-1 bytes at a
// character boundary and size-1 is returned. With key NULL, out receives the key names
// of the section, with section NULL the section names: each name NUL-terminated, the
// list closed by an extra NUL; a list that does not fit returns size-2.
PLATFORM_BASE_API DWORD WINAPI GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR out,
                                                       DWORD size, LPCSTR fileName);
// The value's leading decimal number (optional sign); def when the key is missing.
PLATFORM_BASE_API UINT WINAPI GetPrivateProfileInt(LPCSTR section, LPCSTR key, INT def, LPCSTR fileName);
// "key=value" lines of the section, each NUL-terminated, closed by an extra NUL.
PLATFORM_BASE_API DWORD WINAPI GetPrivateProfileSection(LPCSTR section, LPSTR out, DWORD size, LPCSTR fileName);
PLATFORM_BASE_API DWORD WINAPI GetPrivateProfileSectionNames(LPSTR out, DWORD size, LPCSTR fileName);
// A NULL value deletes the key, a NULL key deletes the section. A missing file or
// section is created. All three NULL only flushes (nothing is cached for writing).
PLATFORM_BASE_API BOOL WINAPI WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName);
// Replaces the section's contents by the NUL-separated "key=value" lines of data
// (closed by an extra NUL); NULL data deletes the section.
PLATFORM_BASE_API BOOL WINAPI WritePrivateProfileSection(LPCSTR section, LPCSTR data, LPCSTR fileName);
// Binary values: two upper-case hex digits per byte followed by a checksum byte (the
// sum of the bytes modulo 256). Reading fails unless the length and checksum match.
PLATFORM_BASE_API BOOL WINAPI GetPrivateProfileStruct(LPCSTR section, LPCSTR key, LPVOID data, UINT size,
                                                      LPCSTR fileName);
PLATFORM_BASE_API BOOL WINAPI WritePrivateProfileStruct(LPCSTR section, LPCSTR key, LPCVOID data, UINT size,
                                                        LPCSTR fileName);

// The same on the per-user win.ini.
PLATFORM_BASE_API DWORD WINAPI GetProfileString(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR out, DWORD size);
PLATFORM_BASE_API UINT WINAPI GetProfileInt(LPCSTR section, LPCSTR key, INT def);
PLATFORM_BASE_API DWORD WINAPI GetProfileSection(LPCSTR section, LPSTR out, DWORD size);
PLATFORM_BASE_API BOOL WINAPI WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value);
PLATFORM_BASE_API BOOL WINAPI WriteProfileSection(LPCSTR section, LPCSTR data);

#define GetPrivateProfileStringA GetPrivateProfileString
#define GetPrivateProfileIntA GetPrivateProfileInt
#define GetPrivateProfileSectionA GetPrivateProfileSection
#define GetPrivateProfileSectionNamesA GetPrivateProfileSectionNames
#define WritePrivateProfileStringA WritePrivateProfileString
#define WritePrivateProfileSectionA WritePrivateProfileSection
#define GetPrivateProfileStructA GetPrivateProfileStruct
#define WritePrivateProfileStructA WritePrivateProfileStruct
#define GetProfileStringA GetProfileString
#define GetProfileIntA GetProfileInt
#define GetProfileSectionA GetProfileSection
#define WriteProfileStringA WriteProfileString
#define WriteProfileSectionA WriteProfileSection

}  // extern "C++"
