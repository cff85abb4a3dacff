#pragma once
// DataSecurity: the scrambler of private files (the terminal's private settings, the
// order log, the menu tables). It is symmetric and keeps the length: restoring with the
// key that scrambled gives the bytes back. It hides text from a casual look; it is no
// cipher.
//
// Its three shared constants (a modulus M, a stride S and the minimum length N of the
// rotation step) and the keys of the files it scrambles are not part of the code: they
// are read once per process from "SysFiles\Default\TextCipher.ini" of the program folder
// (the folder this library was loaded from), section [DataSecurity]. When the constants
// are missing or invalid, DataSecurity throws a CTivException (40102 file not found,
// 40106 file invalid) and leaves the data as it was.
#include "platform/afxwin.h"

#ifndef BASEKIT_API
#define BASEKIT_API PLATFORM_EXPORT
#endif

// The scrambler's constants as the settings file gives them.
struct DATASECURITY_CONSTANTS {
  int nModulus;          // M, 2-251: the key selects a rotation of key mod M bytes
  int nStride;           // S, 2-251: every S-th byte from the rotation is inverted back
  int nMinRotateLength;  // N, M-1 to 65536: buffers of N bytes or fewer are not rotated
};

// The key of the menu table files (menu.tbl, menu_china.tbl, makeusermenu.tbl).
#define DATASECURITY_MENU_FILE_KEY "MenuFileKey"

// Scrambles (nDirection 1) or restores (any other value) nLength bytes in place under a
// key (a negative key counts as its value modulo M taken positive). Scrambling inverts
// every byte, rotates the buffer right by r = key mod M bytes when it is longer than N
// and r is not 0, then inverts again the bytes at r, r + S, r + 2S ...; restoring undoes
// the three steps in reverse order. A length of 0 or less (or no data) changes nothing.
BASEKIT_API void DataSecurity(unsigned char* lpData, int nLength, LONG lKey, int nDirection);
inline void DataSecurity(char* lpData, int nLength, LONG lKey, int nDirection) {
  DataSecurity(reinterpret_cast<unsigned char*>(lpData), nLength, lKey, nDirection);
}

// The key of one kind of file, from [DataSecurity] of the program folder's settings file
// (a decimal number 0-2147483647). FALSE, with lKey unchanged, when the file or the key
// is missing or invalid. Keys are never written to a log.
BASEKIT_API BOOL GetDataSecurityKey(LPCSTR lpszName, LONG& lKey);

// The constants ([DataSecurity] Modulus, Stride, MinRotateLength) and the keys of a
// settings file. FALSE when the file or a value is missing or out of range.
BASEKIT_API BOOL ReadDataSecuritySettings(LPCSTR lpszPath, DATASECURITY_CONSTANTS& constants);
BASEKIT_API BOOL ReadDataSecurityKey(LPCSTR lpszPath, LPCSTR lpszName, LONG& lKey);
