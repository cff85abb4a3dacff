// Reading a script member's arguments (already coerced to the member's declared types, in
// call order) and answering its result, for the Screen and MainAPI objects.
#pragma once
#include <vector>

#include "platform/comdef.h"
#include "platform/oleauto.h"

namespace formrunner {

class CScriptArgs {
 public:
  explicit CScriptArgs(const std::vector<VARIANT>& args) : m_args(args) {}

  // A missing or empty argument is 0 or "".
  long Long(size_t nIndex) const {
    const VARIANT* v = At(nIndex);
    if (v == nullptr) return 0;
    if (v->vt == VT_I4) return v->lVal;
    if (v->vt == VT_UI4) return static_cast<long>(v->ulVal);
    if (v->vt == VT_UI1) return v->bVal;
    _variant_t number;
    return SUCCEEDED(::VariantChangeType(&number, const_cast<VARIANT*>(v), 0, VT_I4)) ? number.lVal : 0;
  }
  ULONG Unsigned(size_t nIndex) const { return static_cast<ULONG>(Long(nIndex)); }
  // The text in the ANSI code page.
  CString Text(size_t nIndex) const {
    const VARIANT* v = At(nIndex);
    return v != nullptr && v->vt == VT_BSTR && v->bstrVal != nullptr ? CString(v->bstrVal) : CString();
  }
  // Whether the text holds a zero character.
  bool HasNul(size_t nIndex) const {
    const VARIANT* v = At(nIndex);
    if (v == nullptr || v->vt != VT_BSTR || v->bstrVal == nullptr) return false;
    const UINT n = ::SysStringLen(v->bstrVal);
    for (UINT i = 0; i < n; ++i)
      if (v->bstrVal[i] == 0) return true;
    return false;
  }

  static void SetLong(VARIANT* pResult, long nValue) {
    if (pResult == nullptr) return;
    pResult->vt = VT_I4;
    pResult->lVal = nValue;
  }
  static void SetUnsigned(VARIANT* pResult, ULONG nValue) {
    if (pResult == nullptr) return;
    pResult->vt = VT_UI4;
    pResult->ulVal = nValue;
  }
  static void SetText(VARIANT* pResult, const CString& strText) {
    if (pResult == nullptr) return;
    pResult->vt = VT_BSTR;
    pResult->bstrVal = _bstr_t(strText.GetString()).Detach();
  }
  // The object with its reference (given up when there is no result), or none.
  static void SetObject(VARIANT* pResult, IDispatch* pDispatch) {
    if (pResult == nullptr) {
      if (pDispatch != nullptr) pDispatch->Release();
      return;
    }
    pResult->vt = VT_DISPATCH;
    pResult->pdispVal = pDispatch;
  }

 private:
  const VARIANT* At(size_t nIndex) const {
    if (nIndex >= m_args.size()) return nullptr;
    const VARIANT* v = &m_args[nIndex];
    return v->vt == VT_EMPTY || v->vt == VT_NULL ? nullptr : v;
  }
  const std::vector<VARIANT>& m_args;
};

}  // namespace formrunner
