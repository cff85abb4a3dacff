#pragma once
// The registry: a per-user store of keys and typed values.
//
// The store is one INI-form file: the path in the environment variable PLATFORM_REGISTRY
// when set, else $XDG_CONFIG_HOME/tradeterm/registry.ini (~/.config/tradeterm/registry.ini).
// Each key is a section named by its full path ("HKEY_CURRENT_USER\Software\X"); each
// value an entry ("@" for the default value) with a typed encoding such as
// "dword:0000000c", "sz:text", "hex:0a,0b". Key names match without regard to ASCII
// letter case. Every change is written at once, atomically; changes made by other
// processes are seen on the next call.
#include "platform/wintypes.h"

extern "C++" {

typedef DWORD REGSAM;
typedef DWORD* LPREGSAM;

#define HKEY_CLASSES_ROOT ((HKEY)(ULONG_PTR)((LONG)0x80000000))
#define HKEY_CURRENT_USER ((HKEY)(ULONG_PTR)((LONG)0x80000001))
#define HKEY_LOCAL_MACHINE ((HKEY)(ULONG_PTR)((LONG)0x80000002))
#define HKEY_USERS ((HKEY)(ULONG_PTR)((LONG)0x80000003))
#define HKEY_PERFORMANCE_DATA ((HKEY)(ULONG_PTR)((LONG)0x80000004))
#define HKEY_CURRENT_CONFIG ((HKEY)(ULONG_PTR)((LONG)0x80000005))

// Access rights (the generic ones may come from another header too).
#ifndef DELETE
#define DELETE 0x00010000L
#endif
#ifndef READ_CONTROL
#define READ_CONTROL 0x00020000L
#define WRITE_DAC 0x00040000L
#define WRITE_OWNER 0x00080000L
#endif
#ifndef STANDARD_RIGHTS_REQUIRED
#define STANDARD_RIGHTS_READ READ_CONTROL
#define STANDARD_RIGHTS_WRITE READ_CONTROL
#define STANDARD_RIGHTS_EXECUTE READ_CONTROL
#define STANDARD_RIGHTS_REQUIRED 0x000F0000L
#define STANDARD_RIGHTS_ALL 0x001F0000L
#endif
#ifndef MAXIMUM_ALLOWED
#define MAXIMUM_ALLOWED 0x02000000L
#endif
#define KEY_QUERY_VALUE 0x0001
#define KEY_SET_VALUE 0x0002
#define KEY_CREATE_SUB_KEY 0x0004
#define KEY_ENUMERATE_SUB_KEYS 0x0008
#define KEY_NOTIFY 0x0010
#define KEY_CREATE_LINK 0x0020
#define KEY_WOW64_32KEY 0x0200
#define KEY_WOW64_64KEY 0x0100
#define KEY_WOW64_RES 0x0300
#define KEY_READ 0x20019
#define KEY_WRITE 0x20006
#define KEY_EXECUTE 0x20019
#define KEY_ALL_ACCESS 0xF003F

// Options and dispositions of RegCreateKeyEx.
#define REG_OPTION_RESERVED 0x00000000L
#define REG_OPTION_NON_VOLATILE 0x00000000L
#define REG_OPTION_VOLATILE 0x00000001L
#define REG_OPTION_CREATE_LINK 0x00000002L
#define REG_OPTION_BACKUP_RESTORE 0x00000004L
#define REG_OPTION_OPEN_LINK 0x00000008L
#define REG_CREATED_NEW_KEY 0x00000001L
#define REG_OPENED_EXISTING_KEY 0x00000002L

// Value types.
#define REG_NONE 0
#define REG_SZ 1
#define REG_EXPAND_SZ 2
#define REG_BINARY 3
#define REG_DWORD 4
#define REG_DWORD_LITTLE_ENDIAN 4
#define REG_DWORD_BIG_ENDIAN 5
#define REG_LINK 6
#define REG_MULTI_SZ 7
#define REG_RESOURCE_LIST 8
#define REG_QWORD 11
#define REG_QWORD_LITTLE_ENDIAN 11

PLATFORM_BASE_API LONG WINAPI RegOpenKeyEx(HKEY key, LPCSTR subKey, DWORD options, REGSAM access, PHKEY result);
PLATFORM_BASE_API LONG WINAPI RegCreateKeyEx(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR className,
                                             DWORD options, REGSAM access, LPSECURITY_ATTRIBUTES security,
                                             PHKEY result, LPDWORD disposition);
PLATFORM_BASE_API LONG WINAPI RegOpenKey(HKEY key, LPCSTR subKey, PHKEY result);
PLATFORM_BASE_API LONG WINAPI RegCreateKey(HKEY key, LPCSTR subKey, PHKEY result);
PLATFORM_BASE_API LONG WINAPI RegCloseKey(HKEY key);
PLATFORM_BASE_API LONG WINAPI RegFlushKey(HKEY key);

// A NULL or empty name means the key's default value. With data NULL only the size is
// returned; a buffer too small gives ERROR_MORE_DATA and the size needed in *dataSize.
PLATFORM_BASE_API LONG WINAPI RegQueryValueEx(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type,
                                              LPBYTE data, LPDWORD dataSize);
PLATFORM_BASE_API LONG WINAPI RegSetValueEx(HKEY key, LPCSTR valueName, DWORD reserved, DWORD type,
                                            const BYTE* data, DWORD dataSize);
// The default value (REG_SZ) of a subkey; RegSetValue creates the subkey.
PLATFORM_BASE_API LONG WINAPI RegQueryValue(HKEY key, LPCSTR subKey, LPSTR data, PLONG dataSize);
PLATFORM_BASE_API LONG WINAPI RegSetValue(HKEY key, LPCSTR subKey, DWORD type, LPCSTR data, DWORD dataSize);
PLATFORM_BASE_API LONG WINAPI RegDeleteValue(HKEY key, LPCSTR valueName);
// Fails with ERROR_ACCESS_DENIED while the key has subkeys.
PLATFORM_BASE_API LONG WINAPI RegDeleteKey(HKEY key, LPCSTR subKey);
// Deletes the subkey (or, with subKey NULL, the contents of key) with everything below it.
PLATFORM_BASE_API LONG WINAPI RegDeleteTree(HKEY key, LPCSTR subKey);

// Subkeys come in alphabetical order, values in the order they were created. Sizes are
// in characters; *nameSize includes the NUL on input and excludes it on success.
PLATFORM_BASE_API LONG WINAPI RegEnumKeyEx(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD reserved,
                                           LPSTR className, LPDWORD classSize, PFILETIME lastWriteTime);
PLATFORM_BASE_API LONG WINAPI RegEnumKey(HKEY key, DWORD index, LPSTR name, DWORD nameSize);
PLATFORM_BASE_API LONG WINAPI RegEnumValue(HKEY key, DWORD index, LPSTR valueName, LPDWORD valueNameSize,
                                           LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD dataSize);
PLATFORM_BASE_API LONG WINAPI RegQueryInfoKey(HKEY key, LPSTR className, LPDWORD classSize, LPDWORD reserved,
                                              LPDWORD subKeys, LPDWORD maxSubKeyLen, LPDWORD maxClassLen,
                                              LPDWORD values, LPDWORD maxValueNameLen, LPDWORD maxValueLen,
                                              LPDWORD securityDescriptor, PFILETIME lastWriteTime);

#define RegOpenKeyExA RegOpenKeyEx
#define RegCreateKeyExA RegCreateKeyEx
#define RegOpenKeyA RegOpenKey
#define RegCreateKeyA RegCreateKey
#define RegQueryValueExA RegQueryValueEx
#define RegSetValueExA RegSetValueEx
#define RegQueryValueA RegQueryValue
#define RegSetValueA RegSetValue
#define RegDeleteValueA RegDeleteValue
#define RegDeleteKeyA RegDeleteKey
#define RegDeleteTreeA RegDeleteTree
#define RegEnumKeyExA RegEnumKeyEx
#define RegEnumKeyA RegEnumKey
#define RegEnumValueA RegEnumValue
#define RegQueryInfoKeyA RegQueryInfoKey

}  // extern "C++"
