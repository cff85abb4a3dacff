// The sealed items of formula files, the key text of a save, and the common and
// user-function parts of a record.
#include <cstring>
#include <memory>
#include <new>

#include "formulacore/formulafiles.h"
#include "platform/afxarch.h"
#include "platform/afxfile.h"
#include "platform/wintime.h"
#include "securewipe.h"

namespace {

constexpr int kMaxFieldCipherLength = 1024;

// Bytes the archive can still give (its buffer and the rest of the file), -1 when unknown.
struct ArchiveBytesLeft : CArchive {
  static LONGLONG Of(const CArchive& ar) { return (ar.*&ArchiveBytesLeft::RemainingBytes)(); }
};

FormulaKeyClock g_keyClock = nullptr;

void WipeText(CString& text) {
  const int n = text.GetLength();
  if (n > 0) {
    SecureWipe(text.GetBuffer(), static_cast<size_t>(n));
    text.ReleaseBuffer(0);
  }
  text.Empty();
}

void StoreLE(int32_t value, BYTE out[4]) {
  const uint32_t v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) out[i] = static_cast<BYTE>(v >> (8 * i));
}

}  // namespace

int FormulaFileExceptionCode(const CException* e) {
  if (const auto* file = dynamic_cast<const CFileException*>(e)) {
    if (file->m_cause == CFileException::fileNotFound) return kFormulaFileNotFound;
    if (file->m_cause == CFileException::badPath) return kFormulaFileBadPath;
    return kFormulaFileOtherError;
  }
  if (dynamic_cast<const CArchiveException*>(e) != nullptr) return kFormulaFileArchiveError;
  if (dynamic_cast<const CMemoryException*>(e) != nullptr) return kFormulaFileNoMemory;
  return kFormulaFileOtherError;
}

void ScrambleWithBuiltInKey(CString& text, int nDirection) {
  const int n = text.GetLength();
  if (n <= 0) return;
  CZMC builtIn;
  builtIn.SetKey(nullptr, 1, 0);
  builtIn.Scramble(reinterpret_cast<BYTE*>(text.GetBuffer()), n, nDirection);
  text.ReleaseBuffer(n);
}

void SetFormulaKeyClock(FormulaKeyClock clock) { g_keyClock = clock; }

CString BuildFormulaKeyText(const SYSTEMTIME& t) {
  const int year = t.wYear, month = t.wMonth, day = t.wDay;
  const int hour = t.wHour, minute = t.wMinute, second = t.wSecond;
  const int orders[5][6] = {
      {year, month, day, hour, minute, second}, {second, minute, hour, day, month, year},
      {day, month, year, hour, minute, second}, {hour, minute, second, year, month, day},
      {minute, second, day, hour, year, month}};
  const int* order = orders[(hour * 10000 + minute * 100 + second) % 5];
  CString text;
  text.Format("%d%d%d%d%d%d", order[0], order[1], order[2], order[3], order[4], order[5]);
  return text;
}

// ---- SealedItems ----------------------------------------------------------------------------

SealedItems::SealedItems(CArchive& ar) : m_ar(ar) { m_cipher.SetKey(nullptr, 1, 0); }

SealedItems::~SealedItems() = default;

void SealedItems::UseDefaultKey() { m_cipher.SetKey(nullptr, 1, 0); }

void SealedItems::UseKeyText(const CString& keyText) {
  m_cipher.SetKey(reinterpret_cast<const BYTE*>(keyText.GetString()), 0, keyText.GetLength());
}

void SealedItems::WriteRaw(BYTE value) { m_ar.Write(&value, 1); }

BYTE SealedItems::ReadRaw() {
  BYTE value = 0;
  m_ar.EnsureRead(&value, 1);
  return value;
}

void SealedItems::Fold(const BYTE* plain, int nLength) {
  BYTE length[4];
  StoreLE(nLength, length);
  for (BYTE b : length) m_check ^= b;
  for (int i = 0; i < nLength; ++i) m_check ^= plain[i];
}

int SealedItems::WriteValue(const void* plain, int nLength) {
  if (nLength < 0) return kFormulaFileBadValue;
  BYTE word[4];
  if (nLength == 0) {
    StoreLE(0, word);
    m_cipher.Scramble(word, 4, 1);
    m_ar.Write(word, 4);
    return 0;
  }
  int cipherLength = 0;
  std::unique_ptr<BYTE[]> sealed(
      m_cipher.Crypt(static_cast<const BYTE*>(plain), nLength, cipherLength, CZMC::kEncipher));
  if (!sealed) return kFormulaFileNoMemory;
  StoreLE(cipherLength, word);
  m_cipher.Scramble(word, 4, 1);
  m_ar.Write(word, 4);
  m_ar.Write(sealed.get(), static_cast<UINT>(cipherLength));
  Fold(static_cast<const BYTE*>(plain), nLength);
  return 0;
}

int SealedItems::WriteText(const CString& text) { return WriteValue(text.GetString(), text.GetLength()); }

void SealedItems::WriteCheckByte() { WriteRaw(m_check); }

int SealedItems::VerifyCheckByte() {
  return ReadRaw() == m_check ? 0 : kFormulaFileCheckMismatch;
}

int SealedItems::ReadLengthWord(int32_t& nCipherLength) {
  BYTE word[4];
  m_ar.EnsureRead(word, 4);
  m_cipher.Scramble(word, 4, 0);
  nCipherLength = static_cast<int32_t>(uint32_t(word[0]) | uint32_t(word[1]) << 8 |
                                       uint32_t(word[2]) << 16 | uint32_t(word[3]) << 24);
  return 0;
}

// Reads and deciphers nCipherLength bytes into a new buffer (wipe and delete[] it).
int SealedItems::ReadPlain(int32_t nCipherLength, BYTE*& plain, int& nPlainLength) {
  plain = nullptr;
  nPlainLength = 0;
  if (nCipherLength <= 0 || nCipherLength % 16 != 0) return kFormulaFileBadValue;
  const LONGLONG left = ArchiveBytesLeft::Of(m_ar);
  if (left >= 0 && nCipherLength > left) return kFormulaFileBadValue;
  std::unique_ptr<BYTE[]> sealed(new (std::nothrow) BYTE[static_cast<size_t>(nCipherLength)]);
  if (!sealed) return kFormulaFileNoMemory;
  m_ar.EnsureRead(sealed.get(), static_cast<UINT>(nCipherLength));
  plain = m_cipher.Crypt(sealed.get(), nCipherLength, nPlainLength, CZMC::kDecipher);
  return plain != nullptr ? 0 : kFormulaFileBadValue;
}

namespace {

// Wipes and frees a deciphered value.
struct PlainBuffer {
  BYTE* data = nullptr;
  int length = 0;
  ~PlainBuffer() {
    if (data != nullptr) SecureWipe(data, static_cast<size_t>(length) + 32);
    delete[] data;
  }
};

}  // namespace

int SealedItems::ReadValue(void* field, int nWidth) {
  int32_t n = 0;
  ReadLengthWord(n);
  if (n < 1 || n > kMaxFieldCipherLength) return 0;
  PlainBuffer plain;
  const int result = ReadPlain(n, plain.data, plain.length);
  if (result != 0) return result;
  if (plain.length != nWidth) return kFormulaFileBadValue;
  std::memcpy(field, plain.data, static_cast<size_t>(nWidth));
  Fold(plain.data, plain.length);
  return 0;
}

int SealedItems::ReadText(CString& text) {
  int32_t n = 0;
  ReadLengthWord(n);
  if (n < 0) return kFormulaFileBadValue;
  if (n == 0) {
    text.Empty();
    return 0;
  }
  PlainBuffer plain;
  const int result = ReadPlain(n, plain.data, plain.length);
  if (result != 0) return result;
  Fold(plain.data, plain.length);
  const void* zero = std::memchr(plain.data, 0, static_cast<size_t>(plain.length));
  const int textLength = zero ? static_cast<int>(static_cast<const BYTE*>(zero) - plain.data)
                              : plain.length;
  text = CString(reinterpret_cast<const char*>(plain.data), textLength);
  return 0;
}

int SealedItems::ReadCode(BYTE*& code, int32_t& nLength) {
  code = nullptr;
  nLength = 0;
  int32_t n = 0;
  ReadLengthWord(n);
  if (n <= 0) return 0;
  PlainBuffer plain;
  const int result = ReadPlain(n, plain.data, plain.length);
  if (result != 0) return result;
  BYTE* copy = new (std::nothrow) BYTE[static_cast<size_t>(plain.length) + 1];
  if (copy == nullptr) return kFormulaFileNoMemory;
  std::memcpy(copy, plain.data, static_cast<size_t>(plain.length));
  copy[plain.length] = 0;
  Fold(plain.data, plain.length);
  code = copy;
  nLength = plain.length;
  return 0;
}

// ---- Common part and user-function part -----------------------------------------------------

#define FC_TRY(expression)              \
  do {                                  \
    const int fcResult = (expression);  \
    if (fcResult != 0) return fcResult; \
  } while (0)

int ReadFormulaCommonPart(SealedItems& items, FormulaHeader& header, FormulaSecurity& security,
                          int nLastItem) {
  BYTE raw[4];
  for (BYTE& b : raw) b = items.ReadRaw();
  header.mark = raw[0];
  header.version = raw[1];
  header.countedLists = raw[2];
  header.verified = raw[3];
  FC_TRY(items.ReadValue(raw, 4));  // the sealed copy decides
  header.mark = raw[0];
  header.version = raw[1];
  header.countedLists = raw[2];
  header.verified = raw[3];
  if ((header.mark != 200 && header.mark != 100) || header.version > 8 || header.countedLists > 1)
    return kFormulaFileBadHeader;
  if (header.mark == 200) {
    CString keyText;
    const int result = items.ReadText(keyText);
    if (result == 0) items.UseKeyText(keyText);
    WipeText(keyText);
    FC_TRY(result);
  }
  FC_TRY(items.ReadNumber(header.readOnly));
  FC_TRY(items.ReadNumber(header.typeCode));
  if (header.version >= 4) {
    FC_TRY(items.ReadLetter(header.dialect));
    FC_TRY(items.ReadLetter(header.returnType));
    FC_TRY(items.ReadText(header.description));
  } else {
    header.dialect = 'Q';
    header.returnType = header.typeCode == 4 ? 'N' : 'V';
    header.description.Empty();
  }
  FC_TRY(items.ReadText(header.text1));
  FC_TRY(items.ReadText(header.text2));
  FC_TRY(items.ReadNumber(security.flags));
  if (nLastItem <= 14) return 0;
  FC_TRY(items.ReadText(security.text1));
  FC_TRY(items.ReadText(security.password));
  FC_TRY(items.ReadText(security.text3));
  FC_TRY(items.ReadText(security.text4));
  security.text5.Empty();
  if (header.mark == 100) items.UseKeyText(security.password);  // as the file holds it
  ScrambleWithBuiltInKey(security.password, 1);
  return 0;
}

int WriteFormulaCommonPart(SealedItems& items, FormulaHeader& header, const FormulaSecurity& security) {
  header.mark = 200;
  header.version = 8;
  header.countedLists = 1;
  const BYTE raw[4] = {header.mark, header.version, header.countedLists, header.verified};
  for (BYTE b : raw) items.WriteRaw(b);
  FC_TRY(items.WriteValue(raw, 4));
  SYSTEMTIME now{};
  if (g_keyClock != nullptr) g_keyClock(&now);
  else ::GetLocalTime(&now);
  CString keyText = BuildFormulaKeyText(now);
  const int result = items.WriteText(keyText);
  if (result == 0) items.UseKeyText(keyText);
  WipeText(keyText);
  FC_TRY(result);
  FC_TRY(items.WriteNumber(header.readOnly));
  FC_TRY(items.WriteNumber(header.typeCode));
  FC_TRY(items.WriteLetter(header.dialect));
  FC_TRY(items.WriteLetter(header.returnType));
  FC_TRY(items.WriteText(header.description));
  FC_TRY(items.WriteText(header.text1));
  FC_TRY(items.WriteText(header.text2));
  FC_TRY(items.WriteNumber(security.flags));
  FC_TRY(items.WriteText(security.text1));
  CString stored = security.password;
  ScrambleWithBuiltInKey(stored, 0);
  const int password = items.WriteText(stored);
  WipeText(stored);
  FC_TRY(password);
  FC_TRY(items.WriteText(security.text3));
  FC_TRY(items.WriteText(security.text4));
  return 0;
}

int ReadFunctionPart(SealedItems& items, FUNCTION& function) {
  FC_TRY(items.ReadText(function.text1));
  for (int32_t& number : function.numbers) FC_TRY(items.ReadNumber(number));
  FC_TRY(items.ReadText(function.text2));
  return items.ReadText(function.body.text);
}

int WriteFunctionPart(SealedItems& items, const FUNCTION& function) {
  FC_TRY(items.WriteText(function.text1));
  for (int32_t number : function.numbers) FC_TRY(items.WriteNumber(number));
  FC_TRY(items.WriteText(function.text2));
  return items.WriteText(function.body.text);
}

int ReadUserFunctionRecord(CArchive& ar, FUNCTION& function, BOOL bReadCheck) {
  return GuardedFormulaFileStep([&] {
    SealedItems items(ar);
    FC_TRY(ReadFormulaCommonPart(items, function.header, function.security));
    FC_TRY(ReadFunctionPart(items, function));
    if (bReadCheck && function.header.mark == 200) return items.VerifyCheckByte();
    return 0;
  });
}

int WriteUserFunctionRecord(CArchive& ar, FUNCTION& function) {
  return GuardedFormulaFileStep([&] {
    SealedItems items(ar);
    FC_TRY(WriteFormulaCommonPart(items, function.header, function.security));
    FC_TRY(WriteFunctionPart(items, function));
    items.WriteCheckByte();
    return 0;
  });
}
