// Compiler COM support classes: _com_error, _bstr_t, _variant_t.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "ole_internal.h"
#include "platform/afxconv.h"
#include "platform/comdef.h"
#include "platform/detail/text.h"

using platform::ole::BstrView;

// ---- _com_error ------------------------------------------------------------------------------

namespace {

void(STDMETHODCALLTYPE* gErrorHandler)(HRESULT, IErrorInfo*) = nullptr;

const char* KnownMessage(HRESULT hr) {
  switch (hr) {
    case S_OK: return "The operation completed successfully.";
    case E_UNEXPECTED: return "Catastrophic failure";
    case E_NOTIMPL: return "Not implemented";
    case E_OUTOFMEMORY: return "Not enough memory resources are available to complete this operation.";
    case E_INVALIDARG: return "The parameter is incorrect.";
    case E_NOINTERFACE: return "No such interface supported";
    case E_POINTER: return "Invalid pointer";
    case E_HANDLE: return "The handle is invalid.";
    case E_ABORT: return "Operation aborted";
    case E_FAIL: return "Unspecified error";
    case E_ACCESSDENIED: return "Access is denied.";
    case CO_E_NOTINITIALIZED: return "CoInitialize has not been called.";
    case CO_E_CLASSSTRING: return "Invalid class string";
    case CO_E_DLLNOTFOUND: return "DLL for class not found";
    case CO_E_ERRORINDLL: return "Error in the DLL";
    case REGDB_E_CLASSNOTREG: return "Class not registered";
    case CLASS_E_NOAGGREGATION: return "Class does not support aggregation (or class object is remote)";
    case CLASS_E_CLASSNOTAVAILABLE: return "ClassFactory cannot supply requested class";
    case MK_E_UNAVAILABLE: return "Operation unavailable";
    case DISP_E_UNKNOWNINTERFACE: return "Unknown interface.";
    case DISP_E_MEMBERNOTFOUND: return "Member not found.";
    case DISP_E_PARAMNOTFOUND: return "Parameter not found.";
    case DISP_E_TYPEMISMATCH: return "Type mismatch.";
    case DISP_E_UNKNOWNNAME: return "Unknown name.";
    case DISP_E_NONAMEDARGS: return "No named arguments.";
    case DISP_E_BADVARTYPE: return "Bad variable type.";
    case DISP_E_EXCEPTION: return "Exception occurred.";
    case DISP_E_OVERFLOW: return "Out of present range.";
    case DISP_E_BADINDEX: return "Invalid index.";
    case DISP_E_ARRAYISLOCKED: return "Memory is locked.";
    case DISP_E_BADPARAMCOUNT: return "Invalid number of parameters.";
    case DISP_E_PARAMNOTOPTIONAL: return "Parameter not optional.";
    case DISP_E_DIVBYZERO: return "Division by zero.";
  }
  return nullptr;
}

}  // namespace

_com_error::_com_error(HRESULT hr, IErrorInfo* perrinfo, bool fAddRef)
    : m_hresult(hr), m_perrinfo(perrinfo), m_pszMsg(nullptr) {
  if (m_perrinfo && fAddRef) m_perrinfo->AddRef();
}

_com_error::_com_error(const _com_error& that)
    : m_hresult(that.m_hresult), m_perrinfo(that.m_perrinfo), m_pszMsg(nullptr) {
  if (m_perrinfo) m_perrinfo->AddRef();
}

_com_error& _com_error::operator=(const _com_error& that) {
  if (this != &that) {
    if (that.m_perrinfo) that.m_perrinfo->AddRef();
    if (m_perrinfo) m_perrinfo->Release();
    m_hresult = that.m_hresult;
    m_perrinfo = that.m_perrinfo;
    std::free(m_pszMsg);
    m_pszMsg = nullptr;
  }
  return *this;
}

_com_error::~_com_error() {
  if (m_perrinfo) m_perrinfo->Release();
  std::free(m_pszMsg);
}

WORD _com_error::WCode() const { return HRESULTToWCode(m_hresult); }

WORD _com_error::HRESULTToWCode(HRESULT hr) {
  return (hr >= static_cast<HRESULT>(0x80040200) && hr <= static_cast<HRESULT>(0x8004FFFF))
             ? static_cast<WORD>(hr - static_cast<HRESULT>(0x80040200))
             : 0;
}

IErrorInfo* _com_error::ErrorInfo() const {
  if (m_perrinfo) m_perrinfo->AddRef();
  return m_perrinfo;
}

_bstr_t _com_error::Description() const {
  BSTR b = nullptr;
  if (m_perrinfo) m_perrinfo->GetDescription(&b);
  return _bstr_t(b, false);
}

_bstr_t _com_error::Source() const {
  BSTR b = nullptr;
  if (m_perrinfo) m_perrinfo->GetSource(&b);
  return _bstr_t(b, false);
}

_bstr_t _com_error::HelpFile() const {
  BSTR b = nullptr;
  if (m_perrinfo) m_perrinfo->GetHelpFile(&b);
  return _bstr_t(b, false);
}

DWORD _com_error::HelpContext() const {
  DWORD c = 0;
  if (m_perrinfo) m_perrinfo->GetHelpContext(&c);
  return c;
}

::GUID _com_error::GUID() const {
  ::GUID g = GUID_NULL;
  if (m_perrinfo) m_perrinfo->GetGUID(&g);
  return g;
}

const char* _com_error::ErrorMessage() const {
  if (!m_pszMsg) {
    const char* known = KnownMessage(m_hresult);
    char buf[64];
    if (!known) {
      WORD w = WCode();
      if (w) snprintf(buf, sizeof buf, "IDispatch error #%d", w);
      else snprintf(buf, sizeof buf, "Unknown error 0x%08X", static_cast<unsigned>(m_hresult));
      known = buf;
    }
    m_pszMsg = strdup(known);
  }
  return m_pszMsg;
}

void _set_com_error_handler(void(STDMETHODCALLTYPE* pHandler)(HRESULT hr, IErrorInfo* perrinfo)) {
  gErrorHandler = pHandler;
}

namespace {
[[noreturn]] void Raise(HRESULT hr, IErrorInfo* info) {
  if (gErrorHandler) {
    gErrorHandler(hr, info);
    std::abort();  // the handler must not return
  }
  throw _com_error(hr, info);
}
}  // namespace

void _com_issue_error(HRESULT hr) { Raise(hr, nullptr); }

void _com_issue_errorex(HRESULT hr, IUnknown* punk, REFIID riid) {
  IErrorInfo* info = nullptr;
  if (punk) {
    ISupportErrorInfo* support = nullptr;
    if (SUCCEEDED(punk->QueryInterface(IID_ISupportErrorInfo, reinterpret_cast<void**>(&support)))) {
      if (support->InterfaceSupportsErrorInfo(riid) == S_OK && GetErrorInfo(0, &info) != S_OK) info = nullptr;
      support->Release();
    }
  }
  Raise(hr, info);
}

// ---- _bstr_t -------------------------------------------------------------------------------

struct _bstr_t::Data_t {
  BSTR wide = nullptr;
  char* narrow = nullptr;
  std::atomic<long> refs{1};
  ~Data_t() {
    SysFreeString(wide);
    std::free(narrow);
  }
};

namespace {
BSTR CopyBstr(BSTR b) {
  return b ? SysAllocStringByteLen(reinterpret_cast<LPCSTR>(b), SysStringByteLen(b)) : nullptr;
}
}  // namespace

_bstr_t::_bstr_t() noexcept : m_Data(nullptr) {}

_bstr_t::_bstr_t(const _bstr_t& s) noexcept : m_Data(s.m_Data) {
  if (m_Data) ++m_Data->refs;
}

_bstr_t::_bstr_t(_bstr_t&& s) noexcept : m_Data(s.m_Data) { s.m_Data = nullptr; }

_bstr_t::_bstr_t(const char* s) : m_Data(nullptr) {
  std::unique_ptr<Data_t> data(new Data_t);  // freed when the conversion runs out of memory
  if (s) {
    data->wide = platform::ole::AcpToBstr(s);
    if (!data->wide) _com_issue_error(E_OUTOFMEMORY);
  }
  m_Data = data.release();
}

_bstr_t::_bstr_t(const WCHAR* s) : m_Data(nullptr) {
  std::unique_ptr<Data_t> data(new Data_t);
  if (s) {
    data->wide = SysAllocString(s);
    if (!data->wide) _com_issue_error(E_OUTOFMEMORY);
  }
  m_Data = data.release();
}

_bstr_t::_bstr_t(const _variant_t& var) : m_Data(nullptr) {
  if (var.vt == VT_BSTR) {
    *this = _bstr_t(var.bstrVal, true);
    return;
  }
  _variant_t t;
  t.ChangeType(VT_BSTR, &var);
  *this = _bstr_t(t.bstrVal, true);
}

_bstr_t::_bstr_t(BSTR bstr, bool fCopy) : m_Data(new Data_t) {
  if (fCopy && bstr) {
    m_Data->wide = CopyBstr(bstr);
    if (!m_Data->wide) {
      delete m_Data;
      m_Data = nullptr;
      _com_issue_error(E_OUTOFMEMORY);
    }
  } else {
    m_Data->wide = bstr;
  }
}

_bstr_t::~_bstr_t() noexcept { Release(); }

void _bstr_t::Release() noexcept {
  if (m_Data && --m_Data->refs == 0) delete m_Data;
  m_Data = nullptr;
}

_bstr_t& _bstr_t::operator=(const _bstr_t& s) noexcept {
  if (m_Data != s.m_Data) {
    if (s.m_Data) ++s.m_Data->refs;
    Release();
    m_Data = s.m_Data;
  }
  return *this;
}

_bstr_t& _bstr_t::operator=(_bstr_t&& s) noexcept {
  if (this != &s) {
    Release();
    m_Data = s.m_Data;
    s.m_Data = nullptr;
  }
  return *this;
}

_bstr_t& _bstr_t::operator=(const char* s) { return *this = _bstr_t(s); }
_bstr_t& _bstr_t::operator=(const WCHAR* s) { return *this = _bstr_t(s); }
_bstr_t& _bstr_t::operator=(const _variant_t& var) { return *this = _bstr_t(var); }

_bstr_t& _bstr_t::operator+=(const _bstr_t& s) { return *this = *this + s; }

_bstr_t _bstr_t::operator+(const _bstr_t& s) const {
  BSTR r = nullptr;
  HRESULT hr = VarBstrCat(m_Data ? m_Data->wide : nullptr, s.m_Data ? s.m_Data->wide : nullptr, &r);
  if (FAILED(hr)) _com_issue_error(hr);
  return _bstr_t(r, false);
}

_bstr_t operator+(const char* s1, const _bstr_t& s2) { return _bstr_t(s1) + s2; }
_bstr_t operator+(const WCHAR* s1, const _bstr_t& s2) { return _bstr_t(s1) + s2; }

_bstr_t::operator const WCHAR*() const noexcept { return m_Data ? m_Data->wide : nullptr; }
_bstr_t::operator WCHAR*() const noexcept { return m_Data ? m_Data->wide : nullptr; }

_bstr_t::operator const char*() const {
  if (!m_Data) return nullptr;
  if (!m_Data->narrow) {
    std::string s = platform::ole::BstrToAcp(m_Data->wide);
    m_Data->narrow = static_cast<char*>(std::malloc(s.size() + 1));
    if (!m_Data->narrow) _com_issue_error(E_OUTOFMEMORY);
    std::memcpy(m_Data->narrow, s.c_str(), s.size() + 1);
  }
  return m_Data->narrow;
}

_bstr_t::operator char*() const { return const_cast<char*>(static_cast<const char*>(*this)); }

bool _bstr_t::operator!() const noexcept { return !m_Data || !m_Data->wide; }

int _bstr_t::Compare(const _bstr_t& str) const noexcept {
  std::u16string_view a = BstrView(m_Data ? m_Data->wide : nullptr);
  std::u16string_view b = BstrView(str.m_Data ? str.m_Data->wide : nullptr);
  int c = a.compare(b);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

bool _bstr_t::operator==(const _bstr_t& str) const noexcept { return Compare(str) == 0; }
bool _bstr_t::operator!=(const _bstr_t& str) const noexcept { return Compare(str) != 0; }
bool _bstr_t::operator<(const _bstr_t& str) const noexcept { return Compare(str) < 0; }
bool _bstr_t::operator>(const _bstr_t& str) const noexcept { return Compare(str) > 0; }
bool _bstr_t::operator<=(const _bstr_t& str) const noexcept { return Compare(str) <= 0; }
bool _bstr_t::operator>=(const _bstr_t& str) const noexcept { return Compare(str) >= 0; }

BSTR _bstr_t::copy(bool fCopy) const {
  if (!m_Data) return nullptr;
  if (!fCopy) return m_Data->wide;
  BSTR c = CopyBstr(m_Data->wide);
  if (m_Data->wide && !c) _com_issue_error(E_OUTOFMEMORY);
  return c;
}

unsigned int _bstr_t::length() const noexcept { return m_Data ? SysStringLen(m_Data->wide) : 0; }

void _bstr_t::Assign(BSTR s) {
  if (m_Data && m_Data->refs == 1) {
    if (m_Data->wide == s) return;
    SysFreeString(m_Data->wide);
    std::free(m_Data->narrow);
    m_Data->narrow = nullptr;
    m_Data->wide = CopyBstr(s);
    return;
  }
  *this = _bstr_t(s, true);
}

void _bstr_t::MakeUnique() {
  if (!m_Data) {
    m_Data = new Data_t;
    return;
  }
  if (m_Data->refs > 1) {
    auto* d = new Data_t;
    d->wide = CopyBstr(m_Data->wide);
    Release();
    m_Data = d;
  }
  std::free(m_Data->narrow);
  m_Data->narrow = nullptr;
}

BSTR& _bstr_t::GetBSTR() {
  MakeUnique();
  return m_Data->wide;
}

BSTR* _bstr_t::GetAddress() {
  Release();
  m_Data = new Data_t;
  return &m_Data->wide;
}

void _bstr_t::Attach(BSTR s) {
  Release();
  m_Data = new Data_t;
  m_Data->wide = s;
}

BSTR _bstr_t::Detach() noexcept {
  if (!m_Data) return nullptr;
  BSTR out;
  if (m_Data->refs == 1) {
    out = m_Data->wide;
    m_Data->wide = nullptr;
  } else {
    out = CopyBstr(m_Data->wide);
  }
  Release();
  return out;
}

// ---- _variant_t ----------------------------------------------------------------------------

namespace {
void Check(HRESULT hr) {
  if (FAILED(hr)) _com_issue_error(hr);
}
}  // namespace

_variant_t::_variant_t() noexcept { VariantInit(this); }

_variant_t::_variant_t(const VARIANT& varSrc) {
  VariantInit(this);
  Check(VariantCopy(this, &varSrc));
}

_variant_t::_variant_t(const VARIANT* pSrc) {
  VariantInit(this);
  if (!pSrc) _com_issue_error(E_POINTER);
  Check(VariantCopy(this, pSrc));
}

_variant_t::_variant_t(const _variant_t& varSrc) : tagVARIANT() {
  VariantInit(this);
  Check(VariantCopy(this, &varSrc));
}

_variant_t::_variant_t(_variant_t&& varSrc) noexcept : tagVARIANT() {
  std::memcpy(static_cast<VARIANT*>(this), static_cast<VARIANT*>(&varSrc), sizeof(VARIANT));
  VariantInit(&varSrc);
}

_variant_t::_variant_t(VARIANT& varSrc, bool fCopy) {
  VariantInit(this);
  if (fCopy) {
    Check(VariantCopy(this, &varSrc));
  } else {
    std::memcpy(static_cast<VARIANT*>(this), &varSrc, sizeof(VARIANT));
    VariantInit(&varSrc);
  }
}

_variant_t::_variant_t(short sSrc, VARTYPE vtSrc) {
  VariantInit(this);
  if (vtSrc != VT_I2 && vtSrc != VT_BOOL) _com_issue_error(E_INVALIDARG);
  vt = vtSrc;
  if (vtSrc == VT_BOOL) boolVal = sSrc ? VARIANT_TRUE : VARIANT_FALSE;
  else iVal = sSrc;
}

_variant_t::_variant_t(int lSrc, VARTYPE vtSrc) {
  VariantInit(this);
  if (vtSrc != VT_I4 && vtSrc != VT_ERROR && vtSrc != VT_BOOL && vtSrc != VT_INT) _com_issue_error(E_INVALIDARG);
  vt = vtSrc;
  if (vtSrc == VT_ERROR) scode = lSrc;
  else if (vtSrc == VT_BOOL) boolVal = lSrc ? VARIANT_TRUE : VARIANT_FALSE;
  else lVal = lSrc;
}

_variant_t::_variant_t(long lSrc, VARTYPE vtSrc) : _variant_t(static_cast<int>(lSrc), vtSrc) {}

_variant_t::_variant_t(float fltSrc) noexcept {
  VariantInit(this);
  vt = VT_R4;
  fltVal = fltSrc;
}

_variant_t::_variant_t(double dblSrc, VARTYPE vtSrc) {
  VariantInit(this);
  if (vtSrc != VT_R8 && vtSrc != VT_DATE) _com_issue_error(E_INVALIDARG);
  vt = vtSrc;
  if (vtSrc == VT_DATE) date = dblSrc;
  else dblVal = dblSrc;
}

_variant_t::_variant_t(const CY& cySrc) noexcept {
  VariantInit(this);
  vt = VT_CY;
  cyVal = cySrc;
}

_variant_t::_variant_t(const _bstr_t& bstrSrc) {
  VariantInit(this);
  vt = VT_BSTR;
  bstrVal = bstrSrc.copy(true);
}

_variant_t::_variant_t(const WCHAR* pSrc) {
  VariantInit(this);
  vt = VT_BSTR;
  bstrVal = pSrc ? SysAllocString(pSrc) : nullptr;
  if (pSrc && !bstrVal) _com_issue_error(E_OUTOFMEMORY);
}

_variant_t::_variant_t(const char* pSrc) {
  VariantInit(this);
  vt = VT_BSTR;
  bstrVal = pSrc ? platform::ole::AcpToBstr(pSrc) : nullptr;
  if (pSrc && !bstrVal) _com_issue_error(E_OUTOFMEMORY);
}

_variant_t::_variant_t(IDispatch* pSrc, bool fAddRef) noexcept {
  VariantInit(this);
  vt = VT_DISPATCH;
  pdispVal = pSrc;
  if (pSrc && fAddRef) pSrc->AddRef();
}

_variant_t::_variant_t(bool boolSrc) noexcept {
  VariantInit(this);
  vt = VT_BOOL;
  boolVal = boolSrc ? VARIANT_TRUE : VARIANT_FALSE;
}

_variant_t::_variant_t(IUnknown* pSrc, bool fAddRef) noexcept {
  VariantInit(this);
  vt = VT_UNKNOWN;
  punkVal = pSrc;
  if (pSrc && fAddRef) pSrc->AddRef();
}

_variant_t::_variant_t(const DECIMAL& decSrc) noexcept {
  VariantInit(this);
  decVal = decSrc;
  vt = VT_DECIMAL;
}

_variant_t::_variant_t(BYTE bSrc) noexcept {
  VariantInit(this);
  vt = VT_UI1;
  bVal = bSrc;
}

_variant_t::_variant_t(char cSrc) noexcept {
  VariantInit(this);
  vt = VT_I1;
  cVal = cSrc;
}

_variant_t::_variant_t(unsigned short usSrc) noexcept {
  VariantInit(this);
  vt = VT_UI2;
  uiVal = usSrc;
}

_variant_t::_variant_t(unsigned int uiSrc) noexcept {
  VariantInit(this);
  vt = VT_UI4;
  ulVal = uiSrc;
}

_variant_t::_variant_t(unsigned long ulSrc) noexcept {
  VariantInit(this);
  vt = VT_UI4;
  ulVal = static_cast<ULONG>(ulSrc);
}

_variant_t::_variant_t(long long i8Src) noexcept {
  VariantInit(this);
  vt = VT_I8;
  llVal = i8Src;
}

_variant_t::_variant_t(unsigned long long ui8Src) noexcept {
  VariantInit(this);
  vt = VT_UI8;
  ullVal = ui8Src;
}

_variant_t::~_variant_t() { VariantClear(this); }

namespace {
template <class T>
T Extract(const _variant_t& v, VARTYPE type, T VARIANT::*field) {
  if (v.vt == type) return v.*field;
  _variant_t t;
  t.ChangeType(type, &v);
  return t.*field;
}
}  // namespace

_variant_t::operator short() const { return Extract<SHORT>(*this, VT_I2, &VARIANT::iVal); }
_variant_t::operator int() const { return Extract<LONG>(*this, VT_I4, &VARIANT::lVal); }
_variant_t::operator long() const { return Extract<LONG>(*this, VT_I4, &VARIANT::lVal); }
_variant_t::operator float() const { return Extract<FLOAT>(*this, VT_R4, &VARIANT::fltVal); }
_variant_t::operator double() const { return Extract<DOUBLE>(*this, VT_R8, &VARIANT::dblVal); }
_variant_t::operator CY() const { return Extract<CY>(*this, VT_CY, &VARIANT::cyVal); }
_variant_t::operator bool() const { return Extract<VARIANT_BOOL>(*this, VT_BOOL, &VARIANT::boolVal) != VARIANT_FALSE; }
_variant_t::operator BYTE() const { return Extract<BYTE>(*this, VT_UI1, &VARIANT::bVal); }
_variant_t::operator char() const { return Extract<CHAR>(*this, VT_I1, &VARIANT::cVal); }
_variant_t::operator unsigned short() const { return Extract<USHORT>(*this, VT_UI2, &VARIANT::uiVal); }
_variant_t::operator unsigned int() const { return Extract<ULONG>(*this, VT_UI4, &VARIANT::ulVal); }
_variant_t::operator unsigned long() const { return Extract<ULONG>(*this, VT_UI4, &VARIANT::ulVal); }
_variant_t::operator long long() const { return Extract<LONGLONG>(*this, VT_I8, &VARIANT::llVal); }
_variant_t::operator unsigned long long() const { return Extract<ULONGLONG>(*this, VT_UI8, &VARIANT::ullVal); }

_variant_t::operator DECIMAL() const {
  if (vt == VT_DECIMAL) return decVal;
  _variant_t t;
  t.ChangeType(VT_DECIMAL, this);
  return t.decVal;
}

_variant_t::operator _bstr_t() const {
  if (vt == VT_BSTR) return _bstr_t(bstrVal, true);
  _variant_t t;
  t.ChangeType(VT_BSTR, this);
  return _bstr_t(t.bstrVal, true);
}

_variant_t::operator IDispatch*() const {
  if (vt == VT_DISPATCH) {
    if (pdispVal) pdispVal->AddRef();
    return pdispVal;
  }
  _variant_t t;
  t.ChangeType(VT_DISPATCH, this);
  if (t.pdispVal) t.pdispVal->AddRef();
  return t.pdispVal;
}

_variant_t::operator IUnknown*() const {
  if (vt == VT_UNKNOWN || vt == VT_DISPATCH) {
    if (punkVal) punkVal->AddRef();
    return punkVal;
  }
  _variant_t t;
  t.ChangeType(VT_UNKNOWN, this);
  if (t.punkVal) t.punkVal->AddRef();
  return t.punkVal;
}

_variant_t& _variant_t::operator=(const VARIANT& varSrc) {
  Check(VariantCopy(this, &varSrc));
  return *this;
}

_variant_t& _variant_t::operator=(const VARIANT* pSrc) {
  if (!pSrc) _com_issue_error(E_POINTER);
  Check(VariantCopy(this, pSrc));
  return *this;
}

_variant_t& _variant_t::operator=(const _variant_t& varSrc) {
  Check(VariantCopy(this, &varSrc));
  return *this;
}

_variant_t& _variant_t::operator=(_variant_t&& varSrc) noexcept {
  if (this != &varSrc) {
    VariantClear(this);
    std::memcpy(static_cast<VARIANT*>(this), static_cast<VARIANT*>(&varSrc), sizeof(VARIANT));
    VariantInit(&varSrc);
  }
  return *this;
}

#define PLATFORM_VARIANT_ASSIGN(type)                    \
  _variant_t& _variant_t::operator=(type value) {        \
    *this = _variant_t(value);                           \
    return *this;                                        \
  }
PLATFORM_VARIANT_ASSIGN(short)
PLATFORM_VARIANT_ASSIGN(int)
PLATFORM_VARIANT_ASSIGN(long)
PLATFORM_VARIANT_ASSIGN(float)
PLATFORM_VARIANT_ASSIGN(double)
PLATFORM_VARIANT_ASSIGN(const CY&)
PLATFORM_VARIANT_ASSIGN(const _bstr_t&)
PLATFORM_VARIANT_ASSIGN(const WCHAR*)
PLATFORM_VARIANT_ASSIGN(const char*)
PLATFORM_VARIANT_ASSIGN(IDispatch*)
PLATFORM_VARIANT_ASSIGN(bool)
PLATFORM_VARIANT_ASSIGN(IUnknown*)
PLATFORM_VARIANT_ASSIGN(const DECIMAL&)
PLATFORM_VARIANT_ASSIGN(BYTE)
PLATFORM_VARIANT_ASSIGN(char)
PLATFORM_VARIANT_ASSIGN(unsigned short)
PLATFORM_VARIANT_ASSIGN(unsigned int)
PLATFORM_VARIANT_ASSIGN(unsigned long)
PLATFORM_VARIANT_ASSIGN(long long)
PLATFORM_VARIANT_ASSIGN(unsigned long long)
#undef PLATFORM_VARIANT_ASSIGN

bool _variant_t::operator==(const VARIANT& v) const noexcept {
  const VARIANT& a = *this;
  if (&a == &v) return true;
  if (a.vt != v.vt) return false;
  switch (a.vt) {
    case VT_EMPTY: case VT_NULL: return true;
    case VT_BSTR: return BstrView(a.bstrVal) == BstrView(v.bstrVal);
    case VT_DECIMAL: return std::memcmp(&a.decVal, &v.decVal, sizeof(DECIMAL)) == 0;
    case VT_R4: return a.fltVal == v.fltVal;
    case VT_R8: return a.dblVal == v.dblVal;
    case VT_DATE: return a.date == v.date;
    case VT_I1: case VT_UI1: return a.bVal == v.bVal;
    case VT_I2: case VT_UI2: case VT_BOOL: return a.iVal == v.iVal;
    case VT_I4: case VT_UI4: case VT_INT: case VT_UINT: case VT_ERROR: return a.lVal == v.lVal;
    default: return a.llVal == v.llVal;  // 64-bit values, interfaces, arrays and references by address
  }
}

bool _variant_t::operator==(const VARIANT* pSrc) const noexcept { return pSrc && *this == *pSrc; }
bool _variant_t::operator!=(const VARIANT& varSrc) const noexcept { return !(*this == varSrc); }
bool _variant_t::operator!=(const VARIANT* pSrc) const noexcept { return !(*this == pSrc); }

void _variant_t::Clear() { Check(VariantClear(this)); }

void _variant_t::Attach(VARIANT& varSrc) {
  Clear();
  std::memcpy(static_cast<VARIANT*>(this), &varSrc, sizeof(VARIANT));
  VariantInit(&varSrc);
}

VARIANT _variant_t::Detach() {
  VARIANT v;
  std::memcpy(&v, static_cast<VARIANT*>(this), sizeof(VARIANT));
  VariantInit(this);
  return v;
}

VARIANT& _variant_t::GetVARIANT() noexcept { return *this; }

VARIANT* _variant_t::GetAddress() {
  Clear();
  return this;
}

void _variant_t::ChangeType(VARTYPE vartype, const _variant_t* pSrc) {
  if (!pSrc) pSrc = this;
  if (pSrc != this || vt != vartype) Check(VariantChangeType(this, pSrc, 0, vartype));
}

void _variant_t::SetString(const char* pSrc) { *this = pSrc; }

const _variant_t vtMissing(static_cast<int>(DISP_E_PARAMNOTFOUND), VT_ERROR);

// ---- Conversion macros ------------------------------------------------------------------

namespace {
constexpr size_t kTempSlots = 64;
struct TempTexts {
  std::u16string wide[kTempSlots];
  std::string narrow[kTempSlots];
  size_t nextWide = 0, nextNarrow = 0;
};
thread_local TempTexts tTemp;
}  // namespace

std::u16string platform::ConvertAcpToWide(const char* acp) { return acp ? platform::AcpToUtf16(acp) : std::u16string(); }

std::string platform::ConvertWideToAcp(const WCHAR* wide) {
  return wide ? platform::Utf16ToAcp(std::u16string_view(wide)) : std::string();
}

const WCHAR* platform::ConvertAcpToWideTemp(const char* acp) {
  if (!acp) return nullptr;
  std::u16string& slot = tTemp.wide[tTemp.nextWide++ % kTempSlots];
  slot = platform::AcpToUtf16(acp);
  return slot.c_str();
}

const char* platform::ConvertWideToAcpTemp(const WCHAR* wide) {
  if (!wide) return nullptr;
  std::string& slot = tTemp.narrow[tTemp.nextNarrow++ % kTempSlots];
  slot = platform::Utf16ToAcp(std::u16string_view(wide));
  return slot.c_str();
}
