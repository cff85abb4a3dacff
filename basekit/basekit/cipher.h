#pragma once
// CZMCLibrary: the keyed, length-preserving byte cipher of stored texts and file bodies,
// and the enciphered-file format built on it. Every byte is rotated (or bit-permuted) and
// complemented under a repeating key; the same key gives the same bytes in every
// deliverable, so files written by one are read by another.
//
// The cipher's two shared constants, the built-in seed of the default key and the bit
// permutation, are not part of the code: they are read once per process from
// "SysFiles\Default\TextCipher.ini" of the program folder (the folder this library was
// loaded from). When that file is missing or invalid, every transform throws a
// CTivException (40102 file not found, 40106 file invalid) rather than leave the data
// in the clear.
#include "platform/afxwin.h"

#ifndef BASEKIT_API
#define BASEKIT_API PLATFORM_EXPORT
#endif

// Bytes of each enciphered block of a file body; each block starts the key anew.
#define ZMC_FILE_BLOCK 10240

class BASEKIT_API CZMCLibrary {
 public:
  // The default key, made from the built-in seed on first use.
  CZMCLibrary();
  // The key of the given seed, as SetEncryptKey makes it; the bit permutation stays the
  // shared one.
  explicit CZMCLibrary(ULONG dwSeed);

  // Key byte i (0-15) is the low 8 bits of (seed & 0xFF) * i; seeds that differ by a
  // multiple of 256 give the same key.
  void SetEncryptKey(LONG lSeed);

  // Transforms nLength bytes in place: nMode 1 enciphers, any other mode deciphers. An
  // odd sum of the signed key bytes selects Encryption1New, an even one Encryption2New.
  // A length of 0 or less (or no data) leaves everything unchanged.
  void Encryption(char* lpData, int nLength, int nMode);
  // Key sequence: the 16 key bytes, period 16.
  void Encryption1New(char* lpData, int nLength, int nMode);
  // Key sequence: the characters of "%d" of the key-byte sum followed by its terminating
  // zero, period strlen + 1.
  void Encryption2New(char* lpData, int nLength, int nMode);

  // The shared constants from a settings file ([TextCipher] Seed, a positive decimal
  // number, and BitPermutation, eight distinct bit positions 0-7 separated by ',' where
  // entry i is the position bit i moves to; the permutation must be its own inverse and
  // no rotation). FALSE when the file or a value is missing or invalid.
  static BOOL ReadKeySettings(LPCSTR lpszPath, LONG& lSeed, BYTE bitPermutation[8]);
  // A seed of the same form (a positive decimal number) under key "Seed" of another section
  // of a settings file, for the libraries that keep a default key of their own beside the
  // shared one. FALSE when the file, the section or the value is missing or invalid.
  static BOOL ReadSeedSetting(LPCSTR lpszPath, LPCSTR lpszSection, LONG& lSeed);

 protected:
  // The key from the built-in seed, when the constructor left it pending.
  void ResolveDefaultKey();

  char m_szKey[17];       // 16 key bytes and a zero
  BOOL m_bDefaultKey;     // the key still awaits the built-in seed
};

// Writes the enciphered file of the whole source to lpszTargetPath: the first
// nHeaderLength bytes (at most ZMC_FILE_BLOCK) unchanged, then the rest enciphered with
// mode 1 under the default key, block by block. The file is written beside the target
// and renamed over it on success, so a failure leaves any previous target as it was.
// Throws CTivException: file errors with their causes, 40115 when the source is shorter
// than the header, 40000 for a header longer than ZMC_FILE_BLOCK.
BASEKIT_API void FileEncode(CFile& source, LPCSTR lpszTargetPath, UINT nHeaderLength);

// Deciphers the whole source into a new private temporary file (in the user's own
// runtime folder) that it opens in target (read and write, others may only read), and
// leaves target positioned at nHeaderLength, the start of the deciphered body. The file
// is removed when target is closed. Throws CTivException as FileEncode does; on failure
// target is closed and nothing is left behind.
BASEKIT_API void FileDecode(CFile& source, CFile& target, UINT nHeaderLength);
