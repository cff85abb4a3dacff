#pragma once
// Shared by the COM library's sources: text at the BSTR border, a reference-counting base,
// and the dispatch helper the automation objects are built on.
#include <atomic>
#include <cstdarg>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ole2.h"
#include "platform/oleauto.h"

namespace platform::ole {

// COM may be used on this thread: initialised here, or some thread is in the
// multithreaded apartment.
bool ThreadCanUseCom();
// Sets the thread's error object (for DISP_E_EXCEPTION and _com_error descriptions).
void SetThreadError(const std::u16string& source, const std::u16string& description);

inline std::u16string_view BstrView(BSTR b) {
  return b ? std::u16string_view(b, SysStringLen(b)) : std::u16string_view();
}
inline BSTR MakeBstr(std::u16string_view s) { return SysAllocStringLen(s.data(), static_cast<UINT>(s.size())); }
std::string BstrToUtf8(BSTR b);
std::string BstrToAcp(BSTR b);
BSTR Utf8ToBstr(std::string_view utf8);
BSTR AcpToBstr(std::string_view acp);

// Follows VT_BYREF | VT_VARIANT once; NULL stays NULL.
inline const VARIANT* Deref(const VARIANT* v) {
  while (v && v->vt == (VT_VARIANT | VT_BYREF) && v->pvarVal) v = v->pvarVal;
  return v;
}
// True for an omitted optional argument (absent, VT_EMPTY or VT_ERROR DISP_E_PARAMNOTFOUND).
inline bool IsMissing(const VARIANT* v) {
  v = Deref(v);
  return !v || v->vt == VT_EMPTY || (v->vt == VT_ERROR && v->scode == DISP_E_PARAMNOTFOUND);
}

// Formats a double the way VariantChangeType writes VT_R8 (15 significant digits).
std::u16string FormatDouble(double d, int digits = 15);
// Parses a number as VariantChangeType reads text: blanks around, sign, digits with
// optional group separators, fraction, exponent. False for anything else.
bool ParseNumber(std::u16string_view text, double* out);

// Reference counting for objects that implement one or more interfaces.
class RefCounted {
 public:
  ULONG AddRefImpl() { return ++refs_; }
  ULONG ReleaseImpl() {
    ULONG r = --refs_;
    if (r == 0) delete this;
    return r;
  }

 protected:
  RefCounted() = default;
  virtual ~RefCounted() = default;

 private:
  std::atomic<ULONG> refs_{1};
};

// Arguments of one IDispatch::Invoke call, in natural order, with named arguments moved to
// their positions. A missing optional argument is NULL.
struct DispArgs {
  std::vector<const VARIANT*> positional;
  const VARIANT* value = nullptr;  // the new value of a property put
  WORD flags = 0;
  const VARIANT* Arg(size_t i) const { return i < positional.size() ? Deref(positional[i]) : nullptr; }
  bool Has(size_t i) const { return !IsMissing(Arg(i)); }
};

// A member of an automation object: its name, its dispatch id, and the names of its
// parameters (for named arguments).
struct DispMember {
  const char* name;
  DISPID id;
  std::vector<const char*> params;
};

// IDispatch for a class with a member table. Invoke resolves named arguments and calls
// InvokeMember; DISP_E_EXCEPTION carries the description given to Fail().
class Dispatcher : public IDispatch, public RefCounted {
 public:
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
  STDMETHODIMP_(ULONG) AddRef() override { return AddRefImpl(); }
  STDMETHODIMP_(ULONG) Release() override { return ReleaseImpl(); }
  STDMETHODIMP GetTypeInfoCount(UINT* pctinfo) override;
  STDMETHODIMP GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) override;
  STDMETHODIMP GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid, DISPID* rgDispId) override;
  STDMETHODIMP Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                      VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override;

 protected:
  virtual const std::vector<DispMember>& Members() const = 0;
  // result is VT_EMPTY on entry and may be ignored by the caller.
  virtual HRESULT InvokeMember(DISPID id, DispArgs& args, VARIANT* result) = 0;
  // Object name for error descriptions.
  virtual const char16_t* SourceName() const { return u"Automation"; }
  // Records a description for the current Invoke and returns DISP_E_EXCEPTION.
  HRESULT Fail(const std::u16string& description);

 private:
  std::u16string error_;
};

// Result helpers.
inline HRESULT ReturnDispatch(VARIANT* result, IDispatch* d) {
  if (!d) return E_OUTOFMEMORY;
  result->vt = VT_DISPATCH;
  result->pdispVal = d;  // takes the creation reference
  return S_OK;
}
inline void ReturnBool(VARIANT* result, bool b) {
  result->vt = VT_BOOL;
  result->boolVal = b ? VARIANT_TRUE : VARIANT_FALSE;
}
inline void ReturnI4(VARIANT* result, LONG v) {
  result->vt = VT_I4;
  result->lVal = v;
}
inline void ReturnR8(VARIANT* result, double v) {
  result->vt = VT_R8;
  result->dblVal = v;
}
void ReturnString(VARIANT* result, std::u16string_view s);
// Reads an argument as a type (VariantChangeType); false when it does not convert.
bool ArgToI4(const VARIANT* v, LONG* out);
bool ArgToR8(const VARIANT* v, double* out);
bool ArgToBool(const VARIANT* v, bool* out);
bool ArgToString(const VARIANT* v, std::u16string* out);

// The arguments a VTS_ parameter description and its va_list give, in DISPPARAMS order (last
// first); owned marks those made here (text), the rest are borrowed. False for an unknown
// code.
bool ArgsFromParamInfo(const BYTE* paramInfo, va_list args, std::vector<VARIANT>* out, std::vector<bool>* owned);

// Data transfer helpers: an enumerator over a list of formats, a copy of a global block.
IEnumFORMATETC* NewFormatEnumerator(std::vector<FORMATETC> formats);
HGLOBAL CopyGlobal(HGLOBAL h);

}  // namespace platform::ole
