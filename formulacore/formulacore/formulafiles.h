#pragma once
// Formula files: the formula-file cipher (CZMC), the sealed items every formula file is made
// of with the reader and writer of its common part and of the user-function part, and the
// reader of user-function files in the registered folders.
//
// The cipher's default key pattern, initial vector, default seed and bit permutation are
// read once from section [FormulaCipher] of "SysFiles/Default/TextCipher.ini" in this
// library's folder. When that section is missing or invalid every key setting throws a
// CFileException naming the file (fileNotFound or invalidFile); the values are never logged.
#include <cstdint>
#include <new>
#include <vector>

#include "formulacore/functionsource.h"
#include "platform/afxobj.h"
#include "platform/afxstr.h"
#include "platform/wintypes.h"

class CArchive;
class CException;

// The cipher's settings ([FormulaCipher] DefaultKey and InitialVector: 32 hex digits each;
// Seed: 0 to 255; BitPermutation: eight positions 0-7, entry i the place bit i moves to,
// its own inverse).
struct FormulaCipherSettings {
  BYTE defaultKey[16];
  BYTE initialVector[16];
  BYTE seed;
  BYTE permutation[8];
};

class FORMULACORE_API CZMC : public CObject {
 public:
  enum { kEncipher = 1234, kDecipher = 9876 };
  enum { kModeECB = 1, kModeCBC = 2, kModeOFB = 3, kModeCFB = 4 };
  enum { kPaddingNone = 1, kPaddingPKCS5 = 2 };
  // Block-cipher layer results.
  enum {
    kWrongMode = 4097,      // unknown mode, or input and output the same buffer
    kBadPadding = 4099,
    kNotPadded = 4100,      // ECB or CBC without padding, data not whole blocks
    kNotWholeBlocks = 4101  // cipher data not a multiple of 16
  };

  CZMC();
  ~CZMC() override;  // wipes the keys
  CZMC(const CZMC&) = delete;
  CZMC& operator=(const CZMC&) = delete;

  // Sets the block-cipher key, initial vector, CBC with PKCS#5 and the scrambler key from
  // the key text; the default key with bUseDefault set or nLength below 1. Returns 1.
  int SetKey(const BYTE* lpKey, int bUseDefault, int nLength);
  // 1234 enciphers, 9876 deciphers; a new buffer of nLength + 32 bytes (free it with
  // delete[]) with nOutLength valid bytes, or null on any failure.
  BYTE* Crypt(const BYTE* lpInput, int nLength, int& nOutLength, int nMode);
  // In place: nDirection 1 encodes, 0 decodes.
  void Scramble(BYTE* lpBuffer, int nLength, int nDirection);

  // The block-cipher layer. Init starts a chain from the initial vector; Update takes any
  // number of bytes and writes whole blocks (out must hold nInLength + 16 bytes); Final
  // writes the padded or partial last block (out must hold 16 bytes). 0 or a code above.
  void SetMode(int nMode, int nPadding);
  void CipherInit();
  int EncryptUpdate(const BYTE* in, int nInLength, BYTE* out, int& nOutLength);
  int EncryptFinal(BYTE* out, int& nOutLength);
  int DecryptUpdate(const BYTE* in, int nInLength, BYTE* out, int& nOutLength);
  int DecryptFinal(BYTE* out, int& nOutLength);
  // One 16-byte block under the current round keys.
  void EncryptBlock(const BYTE in[16], BYTE out[16]) const;
  void DecryptBlock(const BYTE in[16], BYTE out[16]) const;
  // The key schedule of a 16-byte key into the round keys.
  void ScheduleKey(const BYTE key[16]);

  // Parses [FormulaCipher] of a settings file; FALSE when a value is missing or invalid.
  static BOOL ReadSettings(LPCSTR lpszPath, FormulaCipherSettings& settings);

 private:
  char m_szKey[17];
  struct Context {
    int32_t nMode;
    int32_t nPadding;
    BYTE iv[16];
    BYTE chain[16];
    BYTE pending[16];
    int32_t nPending;
    uint32_t roundKeys[32];
  } m_ctx;
};

// Descriptor parts a formula file stores (the formula manager's kind blocks begin with them).
struct FormulaHeader {
  BYTE mark = 0;          // 200; 100 in files of the older format
  BYTE version = 0;       // 0 to 8
  BYTE countedLists = 0;  // 0 or 1
  BYTE verified = 0;
  int32_t readOnly = 0;
  int32_t typeCode = 0;   // 4: user function
  char dialect = 0;       // 'Q': the first dialect
  char returnType = 0;    // 'N', 'B', 'S', 'V'
  CString text1;
  CString text2;
  CString description;
};

struct FormulaSecurity {
  int32_t flags = 0;  // bit 1: text under the password; bit 2: stored as code
  CString text1;
  CString password;
  CString text3;
  CString text4;
  CString text5;      // not stored
};

struct FormulaBody {
  CString text;
  BYTE* code = nullptr;  // owned by the block, a zero byte after its end
  int32_t codeLength = 0;
};

// The user-function kind block.
struct FUNCTION {
  FormulaHeader header;
  FormulaSecurity security;
  CString text1;
  int32_t numbers[9] = {};
  CString text2;
  FormulaBody body;
};

// Return codes of formula-file reads and writes.
enum {
  kFormulaFileOk = 0,
  kFormulaFileOtherError = -1,
  kFormulaFileBadHeader = -2,
  kFormulaFileNotFound = -3,
  kFormulaFileBadPath = -4,
  kFormulaFileArchiveError = -5,
  kFormulaFileNoMemory = -8,
  kFormulaFileBadValue = -9,
  kFormulaFileCheckMismatch = -10,
  kFormulaFileBadKind = -11
};
// The code of an exception raised inside a read or write (the caller deletes it).
FORMULACORE_API int FormulaFileExceptionCode(const CException* e);

// step's code, or the code of the exception or allocation failure it raised (deleted here).
template <class Step>
int GuardedFormulaFileStep(Step step) {
  try {
    return step();
  } catch (CException* e) {
    const int code = FormulaFileExceptionCode(e);
    e->Delete();
    return code;
  } catch (const std::bad_alloc&) {
    return kFormulaFileNoMemory;
  }
}

// The descriptor texts' scrambler under the built-in key, in place: 1 encodes, 0 decodes.
FORMULACORE_API void ScrambleWithBuiltInKey(CString& text, int nDirection);

// Where the key text of a save takes its local time; null restores the system clock.
typedef void (*FormulaKeyClock)(SYSTEMTIME* local);
FORMULACORE_API void SetFormulaKeyClock(FormulaKeyClock clock);
// The key text of a save at that local time: year, month, day, hour, minute and second in
// decimal without leading zeros, joined in the order that (hour * 10000 + minute * 100 +
// second) % 5 selects:
//   0: year month day hour minute second      1: second minute hour day month year
//   2: day month year hour minute second      3: hour minute second year month day
//   4: minute second day hour year month
FORMULACORE_API CString BuildFormulaKeyText(const SYSTEMTIME& local);

// The sealed items of one record over an archive: every value framed by its scrambled cipher
// length and enciphered under the current key, and the running check byte. Archive and file
// exceptions pass through; reads check every length against the bytes left before
// allocating and return 0, kFormulaFileBadValue or kFormulaFileNoMemory.
class FORMULACORE_API SealedItems {
 public:
  explicit SealedItems(CArchive& ar);  // check 0, default key
  ~SealedItems();
  SealedItems(const SealedItems&) = delete;
  SealedItems& operator=(const SealedItems&) = delete;

  CArchive& Archive() { return m_ar; }
  CZMC& Cipher() { return m_cipher; }
  BYTE Check() const { return m_check; }

  void UseDefaultKey();
  // The key derived from a key text; an empty text gives the default key.
  void UseKeyText(const CString& keyText);

  void WriteRaw(BYTE value);
  BYTE ReadRaw();

  int WriteValue(const void* plain, int nLength);
  int WriteNumber(int32_t value) { return WriteValue(&value, 4); }
  int WriteReal(double value) { return WriteValue(&value, 8); }
  int WriteLetter(char value) { return WriteValue(&value, 1); }
  int WriteText(const CString& text);
  void WriteCheckByte();

  // A number, real, letter or group of nWidth bytes: a length of 0 (an empty value) or
  // above 1024 leaves the field unchanged; a plain length other than nWidth fails.
  int ReadValue(void* field, int nWidth);
  int ReadNumber(int32_t& value) { return ReadValue(&value, 4); }
  int ReadReal(double& value) { return ReadValue(&value, 8); }
  int ReadLetter(char& value) { return ReadValue(&value, 1); }
  int ReadText(CString& text);
  // Compiled code: a new buffer (delete[]) with a zero byte after it; null for length 0.
  int ReadCode(BYTE*& code, int32_t& nLength);
  // Reads the check byte: 0, or kFormulaFileCheckMismatch.
  int VerifyCheckByte();

 private:
  int ReadLengthWord(int32_t& nCipherLength);
  int ReadPlain(int32_t nCipherLength, BYTE*& plain, int& nPlainLength);
  void Fold(const BYTE* plain, int nLength);

  CArchive& m_ar;
  CZMC m_cipher;
  BYTE m_check = 0;
};

// Items 1 to 18 of a record (with nLastItem 14, items 1 to 14). Reading returns 0,
// kFormulaFileBadHeader for a mark other than 200 and 100, a version above 8 or counted
// lists above 1, or a code of the item reads; afterwards the current key is the record's.
FORMULACORE_API int ReadFormulaCommonPart(SealedItems& items, FormulaHeader& header,
                                          FormulaSecurity& security, int nLastItem = 18);
// Sets the header to mark 200, version 8, counted lists 1 and writes items 1 to 18 with a
// new key text from the key clock; afterwards the current key is the key text's.
FORMULACORE_API int WriteFormulaCommonPart(SealedItems& items, FormulaHeader& header,
                                           const FormulaSecurity& security);
// The user-function part: text1, nine numbers, text2 and the formula text.
FORMULACORE_API int ReadFunctionPart(SealedItems& items, FUNCTION& function);
FORMULACORE_API int WriteFunctionPart(SealedItems& items, const FUNCTION& function);

// A whole user-function record: the common part, the function part and (written always,
// read when bReadCheck is set and the mark is 200) the check byte. Exceptions are caught
// and returned as codes.
FORMULACORE_API int ReadUserFunctionRecord(CArchive& ar, FUNCTION& function, BOOL bReadCheck);
FORMULACORE_API int WriteUserFunctionRecord(CArchive& ar, FUNCTION& function);

// A function name that can name a file of its own: not empty, at most 255 bytes, no
// control character, no '\' or '/' outside a double-byte character, no "..".
FORMULACORE_API BOOL IsUserFunctionFileName(LPCSTR lpszName);
// Looks for "<folder>\<name>.qfu" in each folder in order and returns the formula text of
// the first file that opens (empty when the read fails or the file is not verified), with
// the header's dialect and return-type letters. Letters stay unchanged when no folder holds
// the file or a read ends in an exception.
FORMULACORE_API CString ReadUserFunctionBody(LPCSTR lpszName, const CString* folders, int nFolders,
                                             char& dialect, char& returnType);

// The user-function folders of a process, in the order they were added, each once.
class FORMULACORE_API UserFunctionFolders : public UserFunctionSource {
 public:
  ~UserFunctionFolders() override;
  void Add(const CString& folder);
  void Reset();
  int GetCount() const { return static_cast<int>(m_folders.size()); }
  std::string GetUserFunctionBody(const char* name, char* selector,
                                  char* returnType) const override;

 private:
  std::vector<CString> m_folders;
};
