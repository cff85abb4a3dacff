#pragma once
// The process's one store of passwords. A password is held once, in memory of
// the store's own that is locked (never swapped out), left out of core files
// and wiped when no name refers to it any more. Names refer to the passwords:
// the log-in, the server information part of the log-in, each account, each
// exchange session; names whose passwords are equal share the one copy. Users
// compare against a password or borrow it for the call that needs it; a copy
// they take out they wipe. Passwords are never logged. Safe from any thread;
// the callbacks run with the store held and must not call it.
//
// A password is the text of a fixed-width field: up to its first zero byte or
// the width, at most kMaxChars characters (a longer text is cut), kept as it
// stands (blanks included).
#include <cstddef>
#include <string_view>

#include "platform/afxwin.h"

#ifndef BASEKIT_API
#define BASEKIT_API PLATFORM_EXPORT
#endif

namespace passwordstore {

inline constexpr size_t kMaxChars = 40;

// The log-in's password (the log-in block's first password field).
inline constexpr const char* kLogIn = "log-in";
// The password of the log-in's server information part (its second password
// field).
inline constexpr const char* kUser = "user";
// The name of an account's password: the account number up to its first zero
// byte or 15 characters, blanks trimmed on both sides; empty for an empty
// number.
BASEKIT_API CString AccountName(const char* pNumber, int nWidth = 15);

// Gives name the text of the field (nWidth bytes at most); an empty text
// removes the name.
BASEKIT_API void Set(LPCSTR lpszName, const char* pText, size_t nWidth);
// Gives name the password other has, without copying it out; removes name when
// other has none.
BASEKIT_API void Share(LPCSTR lpszName, LPCSTR lpszOther);
BASEKIT_API void Remove(LPCSTR lpszName);
// Removes every name that begins with the prefix.
BASEKIT_API void RemoveNamesStartingWith(LPCSTR lpszPrefix);

// True when the name has a password that is not only blanks.
BASEKIT_API bool Has(LPCSTR lpszName);
// The password's first byte; 0 when the name has none.
BASEKIT_API char FirstChar(LPCSTR lpszName);
// True when the name's password equals the field's text; with bTrim blanks
// (spaces, tabs, line ends) around either are left out first. An empty text or
// a name without a password never matches. The time taken does not depend on
// where the texts differ.
BASEKIT_API bool Matches(LPCSTR lpszName, const char* pText, size_t nWidth, bool bTrim = false);
// True when both names have a password and it is the same.
BASEKIT_API bool Same(LPCSTR lpszName, LPCSTR lpszOther);
// Copies the password into pOut as a zero-terminated text (at most nSize - 1
// characters) and answers its length; 0 with pOut emptied when the name has
// none, pOut untouched when nSize is 0. The caller wipes the copy.
BASEKIT_API size_t CopyTo(LPCSTR lpszName, char* pOut, size_t nSize);

// Calls fn with the name's password (zero-terminated, kMaxChars + 1 bytes
// readable) and its length. False, fn not called, when the name has none.
using ReadFn = void (*)(const char* pText, size_t nLength, void* pContext);
BASEKIT_API bool Read(LPCSTR lpszName, ReadFn fn, void* pContext);
template <class F>
bool With(LPCSTR lpszName, F&& f) {
  return Read(
      lpszName, [](const char* p, size_t n, void* c) { (*static_cast<F*>(c))(p, n); }, &f);
}
// Calls fn once with every password held (each once, whatever names it), as views into the
// store that are valid during the call only.
using ReadAllFn = void (*)(const std::string_view* pTexts, size_t nCount, void* pContext);
BASEKIT_API void ReadAll(ReadAllFn fn, void* pContext);
template <class F>
void WithAll(F&& f) {
  ReadAll([](const std::string_view* p, size_t n, void* c) { (*static_cast<F*>(c))(p, n); }, &f);
}

// The address of the kMaxChars + 1 bytes that hold the name's password, for
// callers that read it in place; null when the name has none. The memory stays
// readable for the life of the process; it follows the store (a changed
// password is written there when no other name shares it, a password no name
// refers to any more is wiped).
BASEKIT_API const char* Address(LPCSTR lpszName);

// How many passwords are held (each counted once).
BASEKIT_API int Count();
// Removes every name (for tests and program end).
BASEKIT_API void Clear();

}  // namespace passwordstore
