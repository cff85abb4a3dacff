// The dispatch helper: member tables, named arguments, exceptions through EXCEPINFO.
#include <cstring>

#include "ole_internal.h"

namespace platform::ole {

namespace {

// Serves late-bound calls from a table of members: names become ids, and a call by id becomes an
// InvokeMember call with its arguments sorted into parameter order. GetIDsOfNames and Invoke share
// one numbering, in which a named argument's id is its index in the member's params. A member that
// fails leaves its text in error_ through Fail, and Invoke copies that text into EXCEPINFO and the
// thread error. The ArgTo helpers convert single arguments and return false for a null one.
bool SameName(const OLECHAR* a, const char* b) {
  if (!a || !b) return false;
  size_t i = 0;
  for (; a[i] && b[i]; ++i) {
    char16_t x = a[i];
    char y = b[i];
    // Only A to Z are folded, so any other letter must match exactly.
    if (x >= u'A' && x <= u'Z') x = static_cast<char16_t>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
    if (x != static_cast<char16_t>(static_cast<unsigned char>(y))) return false;
  }
  return !a[i] && !b[i];
}

}  // namespace

STDMETHODIMP Dispatcher::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (riid == IID_IUnknown || riid == IID_IDispatch) {
    *ppv = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP Dispatcher::GetTypeInfoCount(UINT* pctinfo) {
  if (!pctinfo) return E_INVALIDARG;
  *pctinfo = 0;
  return S_OK;
}

STDMETHODIMP Dispatcher::GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo) {
  if (ppTInfo) *ppTInfo = nullptr;
  return DISP_E_BADINDEX;
}

STDMETHODIMP Dispatcher::GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID, DISPID* rgDispId) {
  if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
  if (!rgszNames || !rgDispId || cNames == 0) return E_INVALIDARG;
  // Every slot starts as unknown, so the caller never reads a stale id after a failure.
  for (UINT i = 0; i < cNames; ++i) rgDispId[i] = DISPID_UNKNOWN;
  const DispMember* found = nullptr;
  for (const DispMember& m : Members())
    if (SameName(rgszNames[0], m.name)) {
      found = &m;
      break;
    }
  if (!found) return DISP_E_UNKNOWNNAME;
  rgDispId[0] = found->id;
  HRESULT hr = S_OK;
  for (UINT i = 1; i < cNames; ++i) {
    for (size_t p = 0; p < found->params.size(); ++p)
      if (SameName(rgszNames[i], found->params[p])) rgDispId[i] = static_cast<DISPID>(p);
    // The loop goes on after an unknown parameter name, so the remaining names still get their
    // ids.
    if (rgDispId[i] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
  }
  return hr;
}

STDMETHODIMP Dispatcher::Invoke(DISPID id, REFIID riid, LCID, WORD wFlags, DISPPARAMS* params, VARIANT* result,
                                EXCEPINFO* excep, UINT* argErr) {
  if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  if (!params) params = &none;
  if (params->cNamedArgs > params->cArgs || (params->cArgs && !params->rgvarg) ||
      (params->cNamedArgs && !params->rgdispidNamedArgs))
    return E_INVALIDARG;
  const DispMember* member = nullptr;
  for (const DispMember& m : Members())
    if (m.id == id) {
      member = &m;
      break;
    }
  if (!member) return DISP_E_MEMBERNOTFOUND;

  DispArgs args;
  args.flags = wFlags;
  UINT positional = params->cArgs - params->cNamedArgs;
  args.positional.resize(positional);
  // Callers pass arguments last first, with the named ones at the front. With cArgs 3 and
  // cNamedArgs 1, positional[0] is rgvarg[2], positional[1] is rgvarg[1], and rgvarg[0] is the
  // named one.
  for (UINT i = 0; i < positional; ++i) args.positional[i] = &params->rgvarg[params->cArgs - 1 - i];
  for (UINT k = 0; k < params->cNamedArgs; ++k) {
    DISPID named = params->rgdispidNamedArgs[k];
    if (named == DISPID_PROPERTYPUT) {
      args.value = &params->rgvarg[k];
      continue;
    }
    if (named < 0 || static_cast<size_t>(named) >= member->params.size()) {
      if (argErr) *argErr = k;
      return DISP_E_PARAMNOTFOUND;
    }
    // Skipped parameters stay null: one positional argument plus named id 2 gives three slots,
    // with slot 1 null.
    if (args.positional.size() <= static_cast<size_t>(named)) args.positional.resize(static_cast<size_t>(named) + 1);
    if (args.positional[static_cast<size_t>(named)]) {
      if (argErr) *argErr = k;
      return DISP_E_PARAMNOTFOUND;
    }
    args.positional[static_cast<size_t>(named)] = &params->rgvarg[k];
  }
  // A property put may arrive without DISPID_PROPERTYPUT. The last positional argument is then the
  // new value, and those before it remain as indexes.
  if ((wFlags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) && !args.value && !args.positional.empty()) {
    args.value = args.positional.back();
    args.positional.pop_back();
  }
  if (args.value) args.value = Deref(args.value);

  // Members can write a result even when the caller wants none; clearing scratch afterwards frees
  // it.
  VARIANT scratch;
  VariantInit(&scratch);
  VARIANT* out = result ? result : &scratch;
  if (result) VariantInit(result);
  // Text left by an earlier call must not show up in this one's exception.
  error_.clear();
  HRESULT hr = InvokeMember(id, args, out);
  VariantClear(&scratch);
  if (hr == DISP_E_EXCEPTION) {
    if (result) VariantClear(result);
    if (excep) {
      std::memset(excep, 0, sizeof(EXCEPINFO));
      excep->bstrSource = SysAllocString(SourceName());
      excep->bstrDescription = MakeBstr(error_);
      excep->scode = E_FAIL;
    }
    SetThreadError(SourceName(), error_);
  } else if (FAILED(hr) && result) {
    VariantClear(result);
  }
  return hr;
}

// A member ends with the return value of this call, because DISP_E_EXCEPTION is what makes Invoke
// report error_.
HRESULT Dispatcher::Fail(const std::u16string& description) {
  error_ = description;
  return DISP_E_EXCEPTION;
}

// Overwrites result without clearing it, so it must not own anything yet; Invoke initialises it
// beforehand.
void ReturnString(VARIANT* result, std::u16string_view s) {
  result->vt = VT_BSTR;
  result->bstrVal = MakeBstr(s);
}

namespace {
bool As(const VARIANT* v, VARTYPE vt, VARIANT* out) {
  VariantInit(out);
  if (!v) return false;
  return SUCCEEDED(VariantChangeType(out, v, 0, vt));
}
}  // namespace

bool ArgToI4(const VARIANT* v, LONG* out) {
  VARIANT t;
  if (!As(v, VT_I4, &t)) return false;
  *out = t.lVal;
  return true;
}

bool ArgToR8(const VARIANT* v, double* out) {
  VARIANT t;
  if (!As(v, VT_R8, &t)) return false;
  *out = t.dblVal;
  return true;
}

bool ArgToBool(const VARIANT* v, bool* out) {
  VARIANT t;
  if (!As(v, VT_BOOL, &t)) return false;
  *out = t.boolVal != VARIANT_FALSE;
  return true;
}

bool ArgToString(const VARIANT* v, std::u16string* out) {
  VARIANT t;
  if (!As(v, VT_BSTR, &t)) return false;
  out->assign(BstrView(t.bstrVal));
  // Unlike the numeric conversions, this one allocated a string that t owns.
  VariantClear(&t);
  return true;
}

}  // namespace platform::ole
