// The control's dispatch side: one table of the 135 methods (name, DISPID, help string and
// the call that unpacks the arguments), from which GetIDsOfNames and Invoke serve them.
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "control/chartcontrol.h"
#include "server/methodtable.h"
#include "platform/automation.h"
#include "platform/winnls.h"

namespace {

// Arguments arrive last-first in rgvarg; each one is read as its parameter's type.
struct ArgReader {
  DISPPARAMS* params;
  std::vector<std::string>& texts;  // keeps converted texts alive for the call
  HRESULT status = S_OK;
  UINT failed = 0;

  const VARIANT* At(UINT index) const {
    const VARIANT* v = &params->rgvarg[params->cArgs - 1 - index];
    return (v->vt == (VT_BYREF | VT_VARIANT)) ? v->pvarVal : v;
  }
  void Fail(UINT index, HRESULT hr) {
    if (status == S_OK) {
      status = hr;
      failed = params->cArgs - 1 - index;
    }
  }

  template <class T>
  T Read(UINT index) {
    const VARIANT* v = At(index);
    if constexpr (std::is_same_v<T, LPSTR>) {
      if (v->vt == VT_NULL || v->vt == VT_EMPTY) return nullptr;
      if (v->vt != VT_BSTR) {
        Fail(index, DISP_E_TYPEMISMATCH);
        return nullptr;
      }
      const int length = v->bstrVal != nullptr ? static_cast<int>(SysStringLen(v->bstrVal)) : 0;
      std::string& text = texts.emplace_back(static_cast<size_t>(length) * 4 + 1, '\0');
      const int n = length > 0 ? ::WideCharToMultiByte(CP_ACP, 0, v->bstrVal, length, text.data(),
                                                      static_cast<int>(text.size()) - 1, nullptr, nullptr)
                               : 0;
      text.resize(static_cast<size_t>(n > 0 ? n : 0));
      return text.data();
    } else if constexpr (std::is_same_v<T, LONG*>) {
      if (v->vt == (VT_BYREF | VT_I4)) return v->plVal;
      Fail(index, DISP_E_TYPEMISMATCH);
      return nullptr;
    } else if constexpr (std::is_same_v<T, LONG_PTR*>) {
      if (v->vt == (VT_BYREF | VT_I8)) return reinterpret_cast<LONG_PTR*>(v->pllVal);
      Fail(index, DISP_E_TYPEMISMATCH);
      return nullptr;
    } else if constexpr (std::is_same_v<T, double*>) {
      if (v->vt == (VT_BYREF | VT_R8)) return v->pdblVal;
      Fail(index, DISP_E_TYPEMISMATCH);
      return nullptr;
    } else {
      VARIANT wide;
      VariantInit(&wide);
      if (FAILED(VariantChangeType(&wide, v, 0, VT_I8))) {
        Fail(index, DISP_E_TYPEMISMATCH);
        return T{};
      }
      return static_cast<T>(wide.llVal);
    }
  }
};

template <class... A, size_t... I>
HRESULT CallWith(ITivATLChart* object, HRESULT (STDMETHODCALLTYPE ITivATLChart::*method)(A...), ArgReader& reader,
                 std::index_sequence<I...>) {
  std::tuple<A...> args{reader.template Read<A>(static_cast<UINT>(I))...};
  if (reader.status != S_OK) return reader.status;
  return std::apply([&](A... a) { return (object->*method)(a...); }, args);
}

template <class... A>
HRESULT Call(ITivATLChart* object, HRESULT (STDMETHODCALLTYPE ITivATLChart::*method)(A...), DISPPARAMS* params,
             UINT* argError) {
  if (params->cNamedArgs != 0) return DISP_E_NONAMEDARGS;
  if (params->cArgs != sizeof...(A)) return DISP_E_BADPARAMCOUNT;
  std::vector<std::string> texts;
  texts.reserve(sizeof...(A));
  ArgReader reader{params, texts};
  const HRESULT hr = CallWith(object, method, reader, std::index_sequence_for<A...>{});
  if (reader.status != S_OK && argError != nullptr) *argError = reader.failed;
  return hr;
}

template <class T>
constexpr VARTYPE KindOf() {
  if constexpr (std::is_same_v<T, LPSTR>) return VT_BSTR;
  else if constexpr (std::is_same_v<T, LONG*>) return VT_BYREF | VT_I4;
  else if constexpr (std::is_same_v<T, LONG_PTR*>) return VT_BYREF | VT_I8;
  else if constexpr (std::is_same_v<T, double*>) return VT_BYREF | VT_R8;
  else if constexpr (sizeof(T) == 8) return VT_I8;
  else return VT_I4;
}

struct Kinds {
  VARTYPE types[8];
};

template <class... A>
constexpr Kinds KindsOf(HRESULT (STDMETHODCALLTYPE ITivATLChart::*)(A...)) {
  static_assert(sizeof...(A) <= 8);
  Kinds kinds{};
  VARTYPE list[] = {KindOf<A>()..., VT_EMPTY};
  for (size_t i = 0; i < sizeof...(A); ++i) kinds.types[i] = list[i];
  return kinds;
}

template <class... A>
constexpr int Arity(HRESULT (STDMETHODCALLTYPE ITivATLChart::*)(A...)) {
  return static_cast<int>(sizeof...(A));
}

#define LABCTL_METHOD_ROW(dispid, name, params)                                                   \
  {dispid, #name, "method " #name, Arity(&ITivATLChart::name),                                    \
   {KindsOf(&ITivATLChart::name).types[0], KindsOf(&ITivATLChart::name).types[1],                \
    KindsOf(&ITivATLChart::name).types[2], KindsOf(&ITivATLChart::name).types[3],                \
    KindsOf(&ITivATLChart::name).types[4], KindsOf(&ITivATLChart::name).types[5],                \
    KindsOf(&ITivATLChart::name).types[6], KindsOf(&ITivATLChart::name).types[7]},               \
   [](ITivATLChart* object, DISPPARAMS* p, UINT* argError) {                                      \
     return Call(object, &ITivATLChart::name, p, argError);                                       \
   }},

const LabctlMethod kMethods[] = {LABCTL_TIVATLCHART_METHODS(LABCTL_METHOD_ROW)};
#undef LABCTL_METHOD_ROW

static_assert(sizeof(kMethods) / sizeof(kMethods[0]) == kTivATLChartMethodCount);

bool SameNameNoCase(const char16_t* wide, const char* name) {
  for (; *wide != 0 && *name != 0; ++wide, ++name) {
    char16_t a = *wide, b = static_cast<unsigned char>(*name);
    if (a >= 'A' && a <= 'Z') a = static_cast<char16_t>(a - 'A' + 'a');
    if (b >= 'A' && b <= 'Z') b = static_cast<char16_t>(b - 'A' + 'a');
    if (a != b) return false;
  }
  return *wide == 0 && *name == 0;
}

// The interface described for the platform's type information: the same rows, DISPID n at
// row n.
const platform::AutomationClass& DescribedClass() {
  static const platform::AutomationClass described = [] {
    platform::AutomationClass cls{"TivATLChart", CLSID_TivATLChart, IID_ITivATLChart, IID_NULL, {}, {}};
    for (const LabctlMethod& method : kMethods)
      cls.members.push_back({method.name, platform::AutomationMember::kMethod, VT_I4,
                             std::vector<VARTYPE>(method.argumentTypes, method.argumentTypes + method.argumentCount)});
    return cls;
  }();
  return described;
}

}  // namespace

const LabctlMethod* LabctlMethods(int* count) {
  if (count != nullptr) *count = kTivATLChartMethodCount;
  return kMethods;
}

const LabctlMethod* FindLabctlMethod(DISPID id) {
  return id >= 1 && id <= kTivATLChartMethodCount ? &kMethods[id - 1] : nullptr;
}

STDMETHODIMP CTivATLChart::GetTypeInfoCount(UINT* pctinfo) {
  if (pctinfo == nullptr) return E_POINTER;
  *pctinfo = 1;
  return S_OK;
}

// No type library: the interface's description is made from the method table.
STDMETHODIMP CTivATLChart::GetTypeInfo(UINT iTInfo, LCID, ITypeInfo** ppTInfo) {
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

STDMETHODIMP CTivATLChart::GetIDsOfNames(REFIID, LPOLESTR* rgszNames, UINT cNames, LCID, DISPID* rgDispId) {
  if (rgszNames == nullptr || rgDispId == nullptr || cNames == 0) return E_POINTER;
  HRESULT hr = S_OK;
  rgDispId[0] = DISPID_UNKNOWN;
  for (const LabctlMethod& method : kMethods)
    if (rgszNames[0] != nullptr && SameNameNoCase(rgszNames[0], method.name)) rgDispId[0] = method.dispid;
  if (rgDispId[0] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
  // The methods take no named arguments.
  for (UINT i = 1; i < cNames; ++i) {
    rgDispId[i] = DISPID_UNKNOWN;
    hr = DISP_E_UNKNOWNNAME;
  }
  return hr;
}

STDMETHODIMP CTivATLChart::Invoke(DISPID dispIdMember, REFIID, LCID, WORD wFlags, DISPPARAMS* pDispParams,
                                  VARIANT* pVarResult, EXCEPINFO*, UINT* puArgErr) {
  const LabctlMethod* method = FindLabctlMethod(dispIdMember);
  if (method == nullptr || (wFlags & DISPATCH_METHOD) == 0) return DISP_E_MEMBERNOTFOUND;
  DISPPARAMS none = {nullptr, nullptr, 0, 0};
  const HRESULT hr = method->invoke(this, pDispParams != nullptr ? pDispParams : &none, puArgErr);
  // A method's status is its answer: negative ones fail the call as they would in the table.
  if (pVarResult != nullptr && SUCCEEDED(hr)) {
    VariantInit(pVarResult);
    pVarResult->vt = VT_I4;
    pVarResult->lVal = hr;
  }
  return hr;
}
