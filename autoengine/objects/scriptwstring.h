#pragma once
// CScriptWString: a system-code-page text as a zero-terminated UTF-16 copy, for V8.
#include <string_view>

#include "platform/afx.h"
#include "platform/scriptruntime_v8.h"
#include "platform/winnls.h"

class CScriptWString {
 public:
  explicit CScriptWString(LPCSTR lpsz) {
    const LPCSTR text = lpsz != nullptr ? lpsz : "";
    const int n = ::MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    m_nLength = n > 0 ? n - 1 : 0;
    m_pText = new WCHAR[m_nLength + 1]();
    if (n > 1) ::MultiByteToWideChar(CP_ACP, 0, text, -1, m_pText, n);
  }
  ~CScriptWString() {
    delete[] m_pText;
    m_nLength = 0;
  }
  CScriptWString(const CScriptWString&) = delete;
  CScriptWString& operator=(const CScriptWString&) = delete;

  std::u16string_view View() const { return std::u16string_view(m_pText, static_cast<size_t>(m_nLength)); }
  v8::Local<v8::String> ToV8(v8::Isolate* isolate) const { return platform::script::NewString(isolate, View()); }
  int GetLength() const { return m_nLength; }

 private:
  WCHAR* m_pText = nullptr;
  int m_nLength = 0;
};

namespace autoengine {

// A script value's string form in the system code page; *pLength counts the closing zero.
inline CString DBCSValue(v8::Isolate* isolate, v8::Local<v8::Value> value, int* pLength = nullptr) {
  const std::u16string wide = platform::script::ToU16(isolate, value);
  const int n = ::WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  CString text;
  if (n > 0) {
    char* buffer = text.GetBuffer(n);
    ::WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), buffer, n, nullptr, nullptr);
    text.ReleaseBuffer(n);
  }
  if (pLength != nullptr) *pLength = text.GetLength() + 1;
  return text;
}

// A system-code-page text as a script string. A text of ASCII alone (codes, names) reads the
// same in the code page and needs no conversion.
inline v8::Local<v8::String> ToScript(v8::Isolate* isolate, LPCSTR lpsz) {
  const char* text = lpsz != nullptr ? lpsz : "";
  size_t n = 0;
  while (text[n] != 0 && static_cast<unsigned char>(text[n]) < 0x80) ++n;
  if (text[n] != 0) return CScriptWString(text).ToV8(isolate);
  v8::Local<v8::String> s;
  if (!v8::String::NewFromOneByte(isolate, reinterpret_cast<const uint8_t*>(text), v8::NewStringType::kNormal,
                                  static_cast<int>(n))
           .ToLocal(&s))
    return v8::String::Empty(isolate);
  return s;
}

// Throws a script error of the kind whose text is the system-code-page text.
enum class ScriptErrorKind { kTypeError, kRangeError, kReferenceError, kError };
inline void ThrowScriptError(v8::Isolate* isolate, ScriptErrorKind kind, LPCSTR lpszText) {
  v8::Local<v8::String> text = ToScript(isolate, lpszText);
  v8::Local<v8::Value> error = kind == ScriptErrorKind::kTypeError    ? v8::Exception::TypeError(text)
                               : kind == ScriptErrorKind::kRangeError ? v8::Exception::RangeError(text)
                               : kind == ScriptErrorKind::kReferenceError ? v8::Exception::ReferenceError(text)
                                                                      : v8::Exception::Error(text);
  isolate->ThrowException(error);
}

}  // namespace autoengine
