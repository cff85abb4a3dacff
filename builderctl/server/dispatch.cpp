// The control's dispatch side: one table of the four methods (name, DISPID, help string and
// the call that unpacks the arguments), from which GetIDsOfNames and Invoke serve them.
#include <tuple>
#include <utility>

#include "control/conditioncontrol.h"
#include "server/methodtable.h"
#include "platform/automation.h"

namespace {

using Method = ITivATLConditionbuilder;

// Arguments arrive last-first in rgvarg; every one is a number, read at its parameter's width.
template <class T>
T ReadNumber(DISPPARAMS* params, UINT index, HRESULT& status, UINT& failed) {
  const VARIANT* v = &params->rgvarg[params->cArgs - 1 - index];
  if (v->vt == (VT_BYREF | VT_VARIANT)) v = v->pvarVal;
  VARIANT wide;
  VariantInit(&wide);
  if (FAILED(VariantChangeType(&wide, v, 0, VT_I8))) {
    if (status == S_OK) {
      status = DISP_E_TYPEMISMATCH;
      failed = params->cArgs - 1 - index;
    }
    return T{};
  }
  return static_cast<T>(wide.llVal);
}

template <class... A, size_t... I>
HRESULT CallWith(Method* object, HRESULT (STDMETHODCALLTYPE Method::*method)(A...), DISPPARAMS* params,
                 UINT* argError, std::index_sequence<I...>) {
  HRESULT status = S_OK;
  UINT failed = 0;
  std::tuple<A...> args{ReadNumber<A>(params, static_cast<UINT>(I), status, failed)...};
  if (status != S_OK) {
    if (argError != nullptr) *argError = failed;
    return status;
  }
  return std::apply([&](A... a) { return (object->*method)(a...); }, args);
}

template <class... A>
HRESULT Call(Method* object, HRESULT (STDMETHODCALLTYPE Method::*method)(A...), DISPPARAMS* params, UINT* argError) {
  if (params->cNamedArgs != 0) return DISP_E_NONAMEDARGS;
  if (params->cArgs != sizeof...(A)) return DISP_E_BADPARAMCOUNT;
  return CallWith(object, method, params, argError, std::index_sequence_for<A...>{});
}

template <class... A>
constexpr int Arity(HRESULT (STDMETHODCALLTYPE Method::*)(A...)) {
  return static_cast<int>(sizeof...(A));
}

template <class... A>
constexpr VARTYPE KindAt(HRESULT (STDMETHODCALLTYPE Method::*)(A...), size_t at) {
  const VARTYPE kinds[] = {(sizeof(A) == 8 ? VARTYPE(VT_I8) : VARTYPE(VT_I4))..., VT_EMPTY};
  return at < sizeof...(A) ? kinds[at] : VARTYPE(VT_EMPTY);
}

#define BUILDERCTL_METHOD_ROW(dispid, name, help, params)                                              \
  {dispid, #name, help, Arity(&Method::name),                                                          \
   {KindAt(&Method::name, 0), KindAt(&Method::name, 1), KindAt(&Method::name, 2), KindAt(&Method::name, 3)}, \
   [](Method* object, DISPPARAMS* p, UINT* argError) { return Call(object, &Method::name, p, argError); }},

const BuilderctlMethod kMethods[] = {BUILDERCTL_METHODS(BUILDERCTL_METHOD_ROW)};
#undef BUILDERCTL_METHOD_ROW

static_assert(sizeof(kMethods) / sizeof(kMethods[0]) == kTivATLConditionbuilderMethodCount);

bool SameNameNoCase(const char16_t* wide, const char* name) {
  for (; *wide != 0 && *name != 0; ++wide, ++name) {
    char16_t a = *wide, b = static_cast<unsigned char>(*name);
    if (a >= 'A' && a <= 'Z') a = static_cast<char16_t>(a - 'A' + 'a');
    if (b >= 'A' && b <= 'Z') b = static_cast<char16_t>(b - 'A' + 'a');
    if (a != b) return false;
  }
  return *wide == 0 && *name == 0;
}

// The interface described for the platform's type information, DISPID n at row n.
const platform::AutomationClass& DescribedClass() {
  static const platform::AutomationClass described = [] {
    platform::AutomationClass cls{"TivATLConditionbuilder", CLSID_TivATLConditionbuilder,
                                  IID_ITivATLConditionbuilder, IID_NULL, {}, {}};
    for (const BuilderctlMethod& method : kMethods)
      cls.members.push_back({method.name, platform::AutomationMember::kMethod, VT_I4,
                             std::vector<VARTYPE>(method.argumentTypes, method.argumentTypes + method.argumentCount)});
    return cls;
  }();
  return described;
}

}  // namespace

const BuilderctlMethod* BuilderctlMethods(int* count) {
  if (count != nullptr) *count = kTivATLConditionbuilderMethodCount;
  return kMethods;
}

const BuilderctlMethod* FindBuilderctlMethod(DISPID id) {
  return id >= 1 && id <= kTivATLConditionbuilderMethodCount ? &kMethods[id - 1] : nullptr;
}

STDMETHODIMP CTivATLConditionbuilder::GetTypeInfoCount(UINT* pctinfo) {
  if (pctinfo == nullptr) return E_POINTER;
  *pctinfo = 1;
  return S_OK;
}

// No type library: the interface's description is made from the method table.
STDMETHODIMP CTivATLConditionbuilder::GetTypeInfo(UINT iTInfo, LCID, ITypeInfo** ppTInfo) {
  if (ppTInfo == nullptr) return E_POINTER;
  *ppTInfo = nullptr;
  if (iTInfo != 0) return DISP_E_BADINDEX;
  ITypeInfo* coclass = nullptr;
  HRESULT hr = platform::CreateClassTypeInfo(DescribedClass(), &coclass);
  if (FAILED(hr)) return hr;
  HREFTYPE ref = 0;
  hr = coclass->GetRefTypeOfImplType(0, &ref);
  if (SUCCEEDED(hr)) hr = coclass->GetRefTypeInfo(ref, ppTInfo);
  coclass->Release();
  return hr;
}

STDMETHODIMP CTivATLConditionbuilder::GetIDsOfNames(REFIID, LPOLESTR* rgszNames, UINT cNames, LCID,
                                                    DISPID* rgDispId) {
  if (rgszNames == nullptr || rgDispId == nullptr || cNames == 0) return E_POINTER;
  HRESULT hr = S_OK;
  rgDispId[0] = DISPID_UNKNOWN;
  for (const BuilderctlMethod& method : kMethods)
    if (rgszNames[0] != nullptr && SameNameNoCase(rgszNames[0], method.name)) rgDispId[0] = method.dispid;
  if (rgDispId[0] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
  for (UINT i = 1; i < cNames; ++i) {  // no named arguments
    rgDispId[i] = DISPID_UNKNOWN;
    hr = DISP_E_UNKNOWNNAME;
  }
  return hr;
}

STDMETHODIMP CTivATLConditionbuilder::Invoke(DISPID dispIdMember, REFIID, LCID, WORD wFlags, DISPPARAMS* pDispParams,
                                             VARIANT* pVarResult, EXCEPINFO*, UINT* puArgErr) {
  const BuilderctlMethod* method = FindBuilderctlMethod(dispIdMember);
  if (method == nullptr || (wFlags & DISPATCH_METHOD) == 0) return DISP_E_MEMBERNOTFOUND;
  DISPPARAMS none = {nullptr, nullptr, 0, 0};
  const HRESULT hr = method->invoke(this, pDispParams != nullptr ? pDispParams : &none, puArgErr);
  if (pVarResult != nullptr && SUCCEEDED(hr)) {
    VariantInit(pVarResult);
    pVarResult->vt = VT_I4;
    pVarResult->lVal = hr;
  }
  return hr;
}
