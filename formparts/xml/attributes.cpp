#include "formparts/attributes.h"

#include <charconv>
#include <climits>
#include <cstring>
#include <string>

namespace formparts {
namespace {

// Texts longer than this are cut in an error message.
constexpr int kQuotedText = 40;

// The range of VT_UI4.
constexpr long long kULongMax = 0xFFFFFFFFll;

CString WhatTypeIs(VARTYPE vt) {
  switch (vt) {
    case VT_I4:
      return "a 32-bit number";
    case VT_UI4:
      return "an unsigned 32-bit number";
    case VT_UI1:
      return "a number from 0 to 255";
    default:
      return "a text";
  }
}

_variant_t RawAttribute(IXMLDOMElementPtr pElement, LPCTSTR lpszName) {
  if (pElement == nullptr) _com_issue_error(E_POINTER);
  return pElement->getAttribute(lpszName);
}

bool IsMissing(const _variant_t& value) { return value.vt == VT_NULL || value.vt == VT_EMPTY; }

[[noreturn]] void ThrowMissing(IXMLDOMElementPtr pElement, LPCTSTR lpszName) {
  CString why;
  why.Format("attribute %s is missing", lpszName);
  ThrowFormError(DISP_E_TYPEMISMATCH, pElement, why);
}

// The value converted to vt, or the load error of the attribute.
_variant_t Converted(IXMLDOMElementPtr pElement, LPCTSTR lpszName, const _variant_t& value, VARTYPE vt) {
  _variant_t out;
  const HRESULT hr = ::VariantChangeType(&out, &value, 0, vt);
  if (SUCCEEDED(hr)) return out;
  CString text;
  if (value.vt == VT_BSTR) text = static_cast<const char*>(_bstr_t(value.bstrVal));
  if (text.GetLength() > kQuotedText) text = text.Left(kQuotedText) + "...";
  CString why;
  why.Format("attribute %s \"%s\" is not %s", lpszName, text.GetString(), WhatTypeIs(vt).GetString());
  ThrowFormError(hr, pElement, why);
}

_variant_t Required(IXMLDOMElementPtr pElement, LPCTSTR lpszName, VARTYPE vt) {
  const _variant_t value = RawAttribute(pElement, lpszName);
  if (IsMissing(value)) ThrowMissing(pElement, lpszName);
  return Converted(pElement, lpszName, value, vt);
}

bool IsAscii(const char* s) {
  for (; *s != '\0'; ++s)
    if (static_cast<unsigned char>(*s) >= 0x80) return false;
  return true;
}

// The platform's direct reading of an attribute's UTF-8 text, where its outcome is the
// interface's: a name in ASCII (UTF-8 as it stands). kOther sends the caller the long way.
enum class Direct { kFound, kMissing, kOther };

Direct DirectText(const IXMLDOMElementPtr& pElement, LPCTSTR lpszName, std::string* value) {
  if (pElement == nullptr) _com_issue_error(E_POINTER);
  if (lpszName == nullptr || !IsAscii(lpszName)) return Direct::kOther;
  const HRESULT hr = platform::xml::GetAttributeText(pElement, lpszName, value);
  return hr == S_OK ? Direct::kFound : hr == S_FALSE ? Direct::kMissing : Direct::kOther;
}

// Plain decimal digits with an optional minus, as VariantChangeType reads them into the
// range [lo, hi]; anything else (blanks, signs, separators, fractions, too many digits, out
// of range) is left to VariantChangeType and its error.
bool PlainNumber(const std::string& text, long long lo, long long hi, long long* out) {
  const char* p = text.c_str();
  const bool negative = *p == '-';
  if (negative) ++p;
  long long n = 0;
  int digits = 0;
  for (; *p >= '0' && *p <= '9'; ++p, ++digits) {
    if (digits == 10) return false;
    n = n * 10 + (*p - '0');
  }
  if (*p != '\0' || digits == 0 || static_cast<size_t>(p - text.c_str()) != text.size()) return false;
  if (negative) n = -n;
  if (n < lo || n > hi) return false;
  *out = n;
  return true;
}

// The attribute as a number in [lo, hi] by the direct path: true with *out (or the default
// when missing and not required), false when the long way must decide.
bool DirectNumber(const IXMLDOMElementPtr& pElement, LPCTSTR lpszName, long long lo, long long hi, const long long* pDefault,
                  long long* out) {
  std::string text;
  switch (DirectText(pElement, lpszName, &text)) {
    case Direct::kFound: return PlainNumber(text, lo, hi, out);
    case Direct::kMissing:
      if (pDefault == nullptr) return false;
      *out = *pDefault;
      return true;
    case Direct::kOther: return false;
  }
  return false;
}

// The position of pNode among its parent's element children of the same name (1 on),
// or 0 when it has no such sibling.
int SiblingIndex(IXMLDOMNodePtr pNode, const _bstr_t& name) {
  int index = 0;
  int count = 0;
  IXMLDOMNodePtr parent = pNode->GetparentNode();
  if (parent == nullptr) return 0;
  for (IXMLDOMNodePtr child = parent->GetfirstChild(); child != nullptr; child = child->GetnextSibling()) {
    if (child->GetnodeType() != NODE_ELEMENT || child->GetnodeName() != name) continue;
    ++count;
    if (child == pNode) index = count;
  }
  return count > 1 ? index : 0;
}

}  // namespace

LONG ReadLong(const IXMLDOMElementPtr& pElement, LPCTSTR lpszName, LONG nDefault) {
  const long long fallback = nDefault;
  long long n = 0;
  if (DirectNumber(pElement, lpszName, INT_MIN, INT_MAX, &fallback, &n)) return static_cast<LONG>(n);
  const _variant_t value = RawAttribute(pElement, lpszName);
  return IsMissing(value) ? nDefault : Converted(pElement, lpszName, value, VT_I4).lVal;
}

LONG ReadRequiredLong(const IXMLDOMElementPtr& pElement, LPCTSTR lpszName) {
  long long n = 0;
  if (DirectNumber(pElement, lpszName, INT_MIN, INT_MAX, nullptr, &n)) return static_cast<LONG>(n);
  return Required(pElement, lpszName, VT_I4).lVal;
}

ULONG ReadULong(const IXMLDOMElementPtr& pElement, LPCTSTR lpszName, ULONG nDefault) {
  const long long fallback = nDefault;
  long long n = 0;
  if (DirectNumber(pElement, lpszName, 0, kULongMax, &fallback, &n)) return static_cast<ULONG>(n);
  const _variant_t value = RawAttribute(pElement, lpszName);
  return IsMissing(value) ? nDefault : Converted(pElement, lpszName, value, VT_UI4).ulVal;
}

ULONG ReadRequiredULong(const IXMLDOMElementPtr& pElement, LPCTSTR lpszName) {
  long long n = 0;
  if (DirectNumber(pElement, lpszName, 0, kULongMax, nullptr, &n)) return static_cast<ULONG>(n);
  return Required(pElement, lpszName, VT_UI4).ulVal;
}

BYTE ReadRequiredByte(const IXMLDOMElementPtr& pElement, LPCTSTR lpszName) {
  long long n = 0;
  if (DirectNumber(pElement, lpszName, 0, 255, nullptr, &n)) return static_cast<BYTE>(n);
  return Required(pElement, lpszName, VT_UI1).bVal;
}

CString ReadText(const IXMLDOMElementPtr& pElement, LPCTSTR lpszName, LPCTSTR lpszDefault) {
  std::string text;
  switch (DirectText(pElement, lpszName, &text)) {
    case Direct::kFound:
      if (IsAscii(text.c_str())) return CString(text.c_str());
      break;
    case Direct::kMissing: return CString(lpszDefault);
    case Direct::kOther: break;
  }
  const _variant_t value = RawAttribute(pElement, lpszName);
  if (IsMissing(value)) return CString(lpszDefault);
  return CString(static_cast<const char*>(_bstr_t(Converted(pElement, lpszName, value, VT_BSTR).bstrVal)));
}

CString ReadRequiredText(const IXMLDOMElementPtr& pElement, LPCTSTR lpszName) {
  std::string text;
  if (DirectText(pElement, lpszName, &text) == Direct::kFound && IsAscii(text.c_str())) return CString(text.c_str());
  return CString(static_cast<const char*>(_bstr_t(Required(pElement, lpszName, VT_BSTR).bstrVal)));
}

void WriteLong(const IXMLDOMElementPtr& pElement, LPCTSTR lpszName, LONG nValue) {
  char text[16];
  *std::to_chars(text, text + sizeof text - 1, static_cast<long>(nValue)).ptr = '\0';
  WriteText(pElement, lpszName, text);
}

void WriteULong(const IXMLDOMElementPtr& pElement, LPCTSTR lpszName, ULONG nValue) {
  char text[16];
  *std::to_chars(text, text + sizeof text - 1, static_cast<unsigned long>(nValue)).ptr = '\0';
  WriteText(pElement, lpszName, text);
}

void WriteText(const IXMLDOMElementPtr& pElement, LPCTSTR lpszName, LPCTSTR lpszValue) {
  if (pElement == nullptr) _com_issue_error(E_POINTER);
  // ASCII is UTF-8 as it stands: the platform sets it directly. A failure is raised the long
  // way, which fails alike having changed nothing.
  const char* value = lpszValue != nullptr ? lpszValue : "";
  if (lpszName != nullptr && IsAscii(lpszName) && IsAscii(value) &&
      SUCCEEDED(platform::xml::SetAttributeText(pElement, lpszName, value)))
    return;
  pElement->setAttribute(_bstr_t(lpszName), _variant_t(lpszValue != nullptr ? lpszValue : ""));
}

void ReadFontAttributes(IXMLDOMElementPtr pElement, LOGFONTA& font) {
  const CString face = ReadRequiredText(pElement, "F_FaceName");
  std::memset(font.lfFaceName, 0, sizeof(font.lfFaceName));
  std::strncpy(font.lfFaceName, face.GetString(), sizeof(font.lfFaceName) - 1);
  font.lfHeight = ReadRequiredLong(pElement, "F_Height");
  font.lfWeight = ReadRequiredLong(pElement, "F_Weight");
  font.lfItalic = ReadRequiredByte(pElement, "F_Italic");
  font.lfQuality = ReadRequiredByte(pElement, "F_Quality");
  font.lfUnderline = ReadRequiredByte(pElement, "F_ULine");
  font.lfStrikeOut = ReadRequiredByte(pElement, "F_StrikeOut");
}

void WriteFontAttributes(IXMLDOMElementPtr pElement, const LOGFONTA& font) {
  char face[sizeof(font.lfFaceName) + 1] = {};
  std::memcpy(face, font.lfFaceName, sizeof(font.lfFaceName));
  WriteText(pElement, "F_FaceName", face);
  WriteLong(pElement, "F_Height", font.lfHeight);
  WriteLong(pElement, "F_Weight", font.lfWeight);
  WriteULong(pElement, "F_Italic", font.lfItalic);
  WriteULong(pElement, "F_Quality", font.lfQuality);
  WriteULong(pElement, "F_ULine", font.lfUnderline);
  WriteULong(pElement, "F_StrikeOut", font.lfStrikeOut);
}

bool IsElementNamed(IXMLDOMElementPtr pElement, LPCTSTR lpszName) {
  if (pElement == nullptr) return false;
  const _bstr_t name = pElement->GetbaseName();
  const char* text = static_cast<const char*>(name);
  return text != nullptr && ::_stricmp(text, lpszName) == 0;
}

IXMLDOMElementPtr FindChildElement(IXMLDOMNodePtr pParent, LPCTSTR lpszName) {
  if (pParent == nullptr) return nullptr;
  const _bstr_t name(lpszName);
  for (IXMLDOMNodePtr child = pParent->GetfirstChild(); child != nullptr; child = child->GetnextSibling())
    if (child->GetnodeType() == NODE_ELEMENT && child->GetnodeName() == name) return IXMLDOMElementPtr(child);
  return nullptr;
}

CString ElementPath(IXMLDOMNodePtr pNode) {
  CString path;
  for (IXMLDOMNodePtr node = pNode; node != nullptr && node->GetnodeType() == NODE_ELEMENT;
       node = node->GetparentNode()) {
    const _bstr_t name = node->GetnodeName();
    CString step(static_cast<const char*>(name));
    if (const int index = SiblingIndex(node, name)) step.AppendFormat("[%d]", index);
    path = path.IsEmpty() ? step : step + "/" + path;
  }
  return path;
}

void ThrowFormError(HRESULT hr, IXMLDOMNodePtr pNode, LPCTSTR lpszWhy) {
  CString description = ElementPath(pNode);
  if (!description.IsEmpty()) description += ": ";
  description += lpszWhy;
  ICreateErrorInfo* create = nullptr;
  IErrorInfo* info = nullptr;
  if (SUCCEEDED(::CreateErrorInfo(&create)) && create != nullptr) {
    const _bstr_t text(description.GetString());
    create->SetDescription(static_cast<OLECHAR*>(text));
    create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info));
    create->Release();
  }
  throw _com_error(hr, info);
}

}  // namespace formparts
