#pragma once
// CString: a multibyte string in the system code page with MFC's interface.
// Searching, trimming and tokenizing walk whole characters, so a trail byte of a
// double-byte character never matches a single-byte character such as '|' or '\'.
#include <cstdarg>
#include <string>

#include "platform/wintypes.h"

class PLATFORM_BASE_API CString {
 public:
  CString() = default;
  CString(const CString& other) = default;
  CString(CString&& other) noexcept = default;
  CString(LPCSTR text);                       // NULL or a resource id (MAKEINTRESOURCE) allowed
  CString(LPCSTR text, int length);
  CString(const unsigned char* text);
  CString(char ch, int repeat = 1);
  CString(LPCWSTR text);                      // converted from UTF-16
  CString(LPCWSTR text, int length);
  explicit CString(const std::string& text) : s_(text) {}
  ~CString() = default;

  CString& operator=(const CString& other) = default;
  CString& operator=(CString&& other) noexcept = default;
  CString& operator=(LPCSTR text);
  CString& operator=(const unsigned char* text);
  CString& operator=(char ch);
  CString& operator=(LPCWSTR text);

  CString& operator+=(const CString& text);
  CString& operator+=(LPCSTR text);
  CString& operator+=(char ch);
  CString& operator+=(LPCWSTR text);

  // Size and access.
  int GetLength() const { return static_cast<int>(s_.size()); }
  int GetAllocLength() const { return static_cast<int>(s_.capacity()); }
  bool IsEmpty() const { return s_.empty(); }
  void Empty() { s_.clear(); }
  char GetAt(int index) const;
  void SetAt(int index, char ch);
  char operator[](int index) const { return GetAt(index); }
  operator LPCSTR() const { return s_.c_str(); }
  LPCSTR GetString() const { return s_.c_str(); }
  const std::string& str() const { return s_; }

  // Comparison. Compare is by bytes; CompareNoCase folds ASCII letters; Collate uses
  // the layer's collation (CompareString).
  int Compare(LPCSTR text) const;
  int CompareNoCase(LPCSTR text) const;
  int Collate(LPCSTR text) const;
  int CollateNoCase(LPCSTR text) const;

  // Extraction (byte positions, clamped to the string).
  CString Mid(int first) const;
  CString Mid(int first, int count) const;
  CString Left(int count) const;
  CString Right(int count) const;
  CString SpanIncluding(LPCSTR charSet) const;
  CString SpanExcluding(LPCSTR charSet) const;
  CString Tokenize(LPCSTR tokens, int& start) const;

  // Changes in place; each returns *this.
  CString& MakeUpper();
  CString& MakeLower();
  CString& MakeReverse();
  CString& Trim();
  CString& Trim(char target);
  CString& Trim(LPCSTR targets);
  CString& TrimLeft();
  CString& TrimLeft(char target);
  CString& TrimLeft(LPCSTR targets);
  CString& TrimRight();
  CString& TrimRight(char target);
  CString& TrimRight(LPCSTR targets);

  int Replace(char oldCh, char newCh);
  int Replace(LPCSTR oldText, LPCSTR newText);
  int Remove(char ch);
  int Insert(int index, char ch);
  int Insert(int index, LPCSTR text);
  int Delete(int index, int count = 1);

  void Append(LPCSTR text);
  void Append(LPCSTR text, int length);
  void Append(const CString& text);
  void AppendChar(char ch);

  // Searching (byte positions; -1 when absent).
  int Find(char ch, int start = 0) const;
  int Find(LPCSTR sub, int start = 0) const;
  int ReverseFind(char ch) const;
  int FindOneOf(LPCSTR charSet) const;

  // Formatting with the printf rules of the Windows C runtime: 'l' means 32 bits (LONG,
  // DWORD), I64/I32/I give the size, %S, %ls and %C take UTF-16 text (WCHAR), %hs and
  // %hc narrow text, %p prints the pointer as 16 hex digits. Any length.
  void Format(LPCSTR format, ...) __attribute__((format(printf, 2, 3)));
  void FormatV(LPCSTR format, va_list args);
  void AppendFormat(LPCSTR format, ...) __attribute__((format(printf, 2, 3)));
  void AppendFormatV(LPCSTR format, va_list args);
  // The format loaded from the string table (empty when the id is missing).
  void Format(UINT formatId, ...);
  // Message-style formatting: %1 .. %99 replaced by the arguments (LPCSTR each, or as
  // given by a %1!d! style printf spec); %n is a line break, %% a percent sign.
  void FormatMessage(LPCSTR format, ...);
  void FormatMessage(UINT formatId, ...);
  void FormatMessageV(LPCSTR format, va_list* args);

  // Loads a string resource through the loader hook (see SetStringLoader).
  BOOL LoadString(UINT id);

  // Direct buffer access.
  LPSTR GetBuffer();
  LPSTR GetBuffer(int minLength);
  LPSTR GetBufferSetLength(int length);
  void ReleaseBuffer(int newLength = -1);
  void ReleaseBufferSetLength(int newLength);
  LPSTR LockBuffer() { return GetBuffer(); }
  void UnlockBuffer() {}
  void FreeExtra() { s_.shrink_to_fit(); }
  void Preallocate(int length) { s_.reserve(length > 0 ? static_cast<size_t>(length) : 0); }
  void Truncate(int length);
  void SetString(LPCSTR text);
  void SetString(LPCSTR text, int length);

  // UTF-16 form for COM and the other UTF-16 borders.
  std::u16string ToUtf16() const;

  // The hook LoadString and CString(MAKEINTRESOURCE(id)) use; the resource layer sets it.
  typedef BOOL (*StringLoader)(UINT id, CString& out);
  static void SetStringLoader(StringLoader loader);

  friend CString operator+(const CString& a, const CString& b);
  friend CString operator+(const CString& a, LPCSTR b);
  friend CString operator+(LPCSTR a, const CString& b);
  friend CString operator+(const CString& a, char b);
  friend CString operator+(char a, const CString& b);

 private:
  std::string s_;
};

PLATFORM_BASE_API CString operator+(const CString& a, const CString& b);
PLATFORM_BASE_API CString operator+(const CString& a, LPCSTR b);
PLATFORM_BASE_API CString operator+(LPCSTR a, const CString& b);
PLATFORM_BASE_API CString operator+(const CString& a, char b);
PLATFORM_BASE_API CString operator+(char a, const CString& b);

inline bool operator==(const CString& a, const CString& b) { return a.str() == b.str(); }
inline bool operator==(const CString& a, LPCSTR b) { return a.Compare(b) == 0; }
inline bool operator==(LPCSTR a, const CString& b) { return b.Compare(a) == 0; }
inline bool operator!=(const CString& a, const CString& b) { return !(a == b); }
inline bool operator!=(const CString& a, LPCSTR b) { return !(a == b); }
inline bool operator!=(LPCSTR a, const CString& b) { return !(a == b); }
inline bool operator<(const CString& a, const CString& b) { return a.Compare(b) < 0; }
inline bool operator<(const CString& a, LPCSTR b) { return a.Compare(b) < 0; }
inline bool operator<(LPCSTR a, const CString& b) { return b.Compare(a) > 0; }
inline bool operator>(const CString& a, const CString& b) { return a.Compare(b) > 0; }
inline bool operator>(const CString& a, LPCSTR b) { return a.Compare(b) > 0; }
inline bool operator>(LPCSTR a, const CString& b) { return b.Compare(a) < 0; }
inline bool operator<=(const CString& a, const CString& b) { return a.Compare(b) <= 0; }
inline bool operator<=(const CString& a, LPCSTR b) { return a.Compare(b) <= 0; }
inline bool operator>=(const CString& a, const CString& b) { return a.Compare(b) >= 0; }
inline bool operator>=(const CString& a, LPCSTR b) { return a.Compare(b) >= 0; }

typedef CString CStringA;

// The n-th field of text split at sep (MFC's AfxExtractSubString).
PLATFORM_BASE_API BOOL AfxExtractSubString(CString& out, LPCSTR fullString, int subString, char sep = '\n');
