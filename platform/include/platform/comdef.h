/*
 * Wraps COM's counted interfaces, strings and variants in C++ objects that let go of what they
 * hold when destroyed. The smart pointer is the part with its code here: it holds at most one
 * reference of its own, gained by a plain AddRef, by taking one over, or by QueryInterface when
 * the source has another type. Creation from a string goes from narrow to wide text, then to a
 * CLSID and on to CoCreateInstance, so COM must be initialised on the thread first. Use of a null
 * pointer and variants of an unsuitable type end in _com_issue_error, while a missing interface
 * just leaves the pointer null.
 */
#pragma once
// Compiler COM support: _com_error, the string and variant holders _bstr_t and _variant_t,
// and the smart interface pointer _com_ptr_t with _COM_SMARTPTR_TYPEDEF. Failures are
// raised as _com_error (thrown by value).
#include <cstddef>

#include "platform/oleauto.h"

extern "C++" {

// Declared ahead because _com_error returns _bstr_t by value and _bstr_t takes a _variant_t, each
// before the other class is defined.
class _bstr_t;
class _variant_t;

// ---- _com_error ----------------------------------------------------------------------------

class PLATFORM_OLE_API _com_error {
 public:
  // Takes over perrinfo's reference unless fAddRef.
  explicit _com_error(HRESULT hr, IErrorInfo* perrinfo = NULL, bool fAddRef = false);
  // Copying needs its own code: exception objects can be copied on throw or catch, and a
  // memberwise copy would leave two objects sharing one reference in m_perrinfo.
  _com_error(const _com_error& that);
  _com_error& operator=(const _com_error& that);
  virtual ~_com_error();

  HRESULT Error() const { return m_hresult; }
  WORD WCode() const;
  // A new reference to the error object, or NULL.
  IErrorInfo* ErrorInfo() const;
  // From the error object; empty when there is none.
  _bstr_t Description() const;
  _bstr_t Source() const;
  _bstr_t HelpFile() const;
  DWORD HelpContext() const;
  ::GUID GUID() const;
  // The system's text for the code (system code page), e.g. "Unspecified error".
  const char* ErrorMessage() const;

  // Codes below 0xFE00 are added to 0x80040200, so 5 gives 0x80040205 and 0xFDFF gives 0x8004FFFF.
  static HRESULT WCodeToHRESULT(WORD wCode) { return wCode >= 0xFE00 ? (HRESULT)0x80040200 + wCode - 0xFE00 : (HRESULT)0x80040200 + wCode; }
  static WORD HRESULTToWCode(HRESULT hr);

 private:
  HRESULT m_hresult;
  // A counted reference, or NULL when the error came without an error object.
  IErrorInfo* m_perrinfo;
  // Mutable so that a const method can fill it in.
  mutable char* m_pszMsg;
};

// The smart pointer depends on [[noreturn]]: its null checks have no else branch, so a return from
// here would lead straight into a null dereference.
[[noreturn]] PLATFORM_OLE_API void _com_issue_error(HRESULT hr);
// Takes the thread's error object when punk says it supports error information for riid.
[[noreturn]] PLATFORM_OLE_API void _com_issue_errorex(HRESULT hr, IUnknown* punk, REFIID riid);
// Replaces the function that _com_issue_error calls (it must not return).
PLATFORM_OLE_API void _set_com_error_handler(void(STDMETHODCALLTYPE* pHandler)(HRESULT hr, IErrorInfo* perrinfo));

// ---- _bstr_t -------------------------------------------------------------------------------
// A shared, reference-counted BSTR. Narrow text is in the system code page.

class PLATFORM_OLE_API _bstr_t {
 public:
  _bstr_t() noexcept;
  _bstr_t(const _bstr_t& s) noexcept;
  _bstr_t(_bstr_t&& s) noexcept;
  _bstr_t(const char* s);
  _bstr_t(const WCHAR* s);
  _bstr_t(const _variant_t& var);
  // fCopy false takes ownership of bstr.
  _bstr_t(BSTR bstr, bool fCopy);
  ~_bstr_t() noexcept;

  _bstr_t& operator=(const _bstr_t& s) noexcept;
  _bstr_t& operator=(_bstr_t&& s) noexcept;
  _bstr_t& operator=(const char* s);
  _bstr_t& operator=(const WCHAR* s);
  _bstr_t& operator=(const _variant_t& var);

  _bstr_t& operator+=(const _bstr_t& s);
  _bstr_t operator+(const _bstr_t& s) const;
  // A raw string on the left cannot be the object of the member operator+, hence these two free
  // functions.
  friend PLATFORM_OLE_API _bstr_t operator+(const char* s1, const _bstr_t& s2);
  friend PLATFORM_OLE_API _bstr_t operator+(const WCHAR* s1, const _bstr_t& s2);

  operator const WCHAR*() const noexcept;
  // Being const, this cannot give the object its own copy of the text first, so a write through
  // the pointer shows in every _bstr_t sharing it. Use GetBSTR for a string that is to be changed.
  operator WCHAR*() const noexcept;
  // Converted on first use and kept with the string.
  operator const char*() const;
  operator char*() const;

  bool operator!() const noexcept;
  bool operator==(const _bstr_t& str) const noexcept;
  bool operator!=(const _bstr_t& str) const noexcept;
  bool operator<(const _bstr_t& str) const noexcept;
  bool operator>(const _bstr_t& str) const noexcept;
  bool operator<=(const _bstr_t& str) const noexcept;
  bool operator>=(const _bstr_t& str) const noexcept;

  // A new BSTR owned by the caller (fCopy) or the held one.
  BSTR copy(bool fCopy = true) const;
  unsigned int length() const noexcept;
  void Assign(BSTR s);
  // The held BSTR, made unshared first; GetAddress frees it so it can be an out argument.
  BSTR& GetBSTR();
  BSTR* GetAddress();
  void Attach(BSTR s);
  BSTR Detach() noexcept;

 private:
  // Left incomplete in this header, so code that includes it can hold the pointer but cannot
  // depend on the layout or the count.
  struct Data_t;
  Data_t* m_Data;
  void Release() noexcept;
  void MakeUnique();
  int Compare(const _bstr_t& str) const noexcept;
};

// ---- _variant_t ----------------------------------------------------------------------------

class PLATFORM_OLE_API _variant_t : public tagVARIANT {
 public:
  _variant_t() noexcept;
  _variant_t(const VARIANT& varSrc);
  _variant_t(const VARIANT* pSrc);
  _variant_t(const _variant_t& varSrc);
  _variant_t(_variant_t&& varSrc) noexcept;
  // fCopy false takes the value over and empties varSrc.
  _variant_t(VARIANT& varSrc, bool fCopy);
  _variant_t(short sSrc, VARTYPE vtSrc = VT_I2);     // VT_I2 or VT_BOOL
  _variant_t(int lSrc, VARTYPE vtSrc = VT_I4);       // VT_I4, VT_ERROR or VT_BOOL (Windows' long)
  _variant_t(long lSrc, VARTYPE vtSrc = VT_I4);      // as int: a Windows long is 32 bits
  _variant_t(float fltSrc) noexcept;
  _variant_t(double dblSrc, VARTYPE vtSrc = VT_R8);  // VT_R8 or VT_DATE
  _variant_t(const CY& cySrc) noexcept;
  _variant_t(const _bstr_t& bstrSrc);
  _variant_t(const WCHAR* pSrc);
  _variant_t(const char* pSrc);
  _variant_t(IDispatch* pSrc, bool fAddRef = true) noexcept;
  _variant_t(bool boolSrc) noexcept;
  // A pointer to an interface derived from IDispatch selects the IDispatch constructor instead,
  // because the nearer base wins overload resolution. Both rank ahead of the conversion to bool.
  _variant_t(IUnknown* pSrc, bool fAddRef = true) noexcept;
  _variant_t(const DECIMAL& decSrc) noexcept;
  _variant_t(BYTE bSrc) noexcept;
  _variant_t(char cSrc) noexcept;
  _variant_t(unsigned short usSrc) noexcept;
  _variant_t(unsigned int uiSrc) noexcept;   // VT_UI4
  _variant_t(unsigned long ulSrc) noexcept;  // VT_UI4
  _variant_t(long long i8Src) noexcept;
  _variant_t(unsigned long long ui8Src) noexcept;
  ~_variant_t();

  // Extractors convert with VariantChangeType and raise _com_error when that fails.
  operator short() const;
  operator int() const;
  operator long() const;
  operator float() const;
  operator double() const;
  operator CY() const;
  operator _bstr_t() const;
  // The caller has to release it. Pass it to a _com_ptr_t with Attach, since the constructor from
  // a plain pointer would add a second reference.
  operator IDispatch*() const;  // a new reference
  operator bool() const;
  operator IUnknown*() const;  // a new reference
  operator DECIMAL() const;
  operator BYTE() const;
  operator char() const;
  operator unsigned short() const;
  operator unsigned int() const;
  operator unsigned long() const;
  operator long long() const;
  operator unsigned long long() const;

  _variant_t& operator=(const VARIANT& varSrc);
  _variant_t& operator=(const VARIANT* pSrc);
  _variant_t& operator=(const _variant_t& varSrc);
  _variant_t& operator=(_variant_t&& varSrc) noexcept;
  _variant_t& operator=(short sSrc);
  _variant_t& operator=(int lSrc);
  _variant_t& operator=(long lSrc);
  _variant_t& operator=(float fltSrc);
  _variant_t& operator=(double dblSrc);
  _variant_t& operator=(const CY& cySrc);
  _variant_t& operator=(const _bstr_t& bstrSrc);
  _variant_t& operator=(const WCHAR* pSrc);
  _variant_t& operator=(const char* pSrc);
  _variant_t& operator=(IDispatch* pSrc);
  _variant_t& operator=(bool boolSrc);
  _variant_t& operator=(IUnknown* pSrc);
  _variant_t& operator=(const DECIMAL& decSrc);
  _variant_t& operator=(BYTE bSrc);
  _variant_t& operator=(char cSrc);
  _variant_t& operator=(unsigned short usSrc);
  _variant_t& operator=(unsigned int uiSrc);
  _variant_t& operator=(unsigned long ulSrc);
  _variant_t& operator=(long long i8Src);
  _variant_t& operator=(unsigned long long ui8Src);

  // Same type and value (strings compared exactly).
  bool operator==(const VARIANT& varSrc) const noexcept;
  bool operator==(const VARIANT* pSrc) const noexcept;
  bool operator!=(const VARIANT& varSrc) const noexcept;
  bool operator!=(const VARIANT* pSrc) const noexcept;

  void Clear();
  // Takes varSrc's value over (varSrc becomes VT_EMPTY).
  void Attach(VARIANT& varSrc);
  // The returned VARIANT is a plain record without a destructor, so the caller becomes responsible
  // for clearing it.
  VARIANT Detach();
  VARIANT& GetVARIANT() noexcept;
  VARIANT* GetAddress();
  // Converts in place, or sets this to pSrc converted; raises _com_error on failure.
  void ChangeType(VARTYPE vartype, const _variant_t* pSrc = NULL);
  void SetString(const char* pSrc);
};

// An omitted optional argument: VT_ERROR holding DISP_E_PARAMNOTFOUND.
extern PLATFORM_OLE_API const _variant_t vtMissing;

// ---- _com_ptr_t --------------------------------------------------------------------------

template <typename _Interface, const IID* _IID>
class _com_IIID {
 public:
  // Ties an interface type to its identifier at compile time for _com_ptr_t. The identifier is a
  // pointer template argument, so it must be an object with static storage duration.
  typedef _Interface Interface;
  static const IID& GetIID() { return *_IID; }
};

// Owns one reference to the interface it points at, or none when null. Each path that overwrites
// m_pInterface must first release or hand on the old reference, or it leaks.
template <typename _IIID>
class _com_ptr_t {
 public:
  typedef _IIID ThisIIID;
  typedef typename _IIID::Interface Interface;
  static const IID& GetIID() { return ThisIIID::GetIID(); }

  _com_ptr_t() noexcept : m_pInterface(NULL) {}
  // Adds its own reference and leaves the caller's alone: a count of 1 becomes 2 here and 1 again
  // after the destructor. For a pointer whose reference should be taken over, pass fAddRef as
  // false.
  _com_ptr_t(Interface* pInterface) noexcept : m_pInterface(pInterface) { _AddRef(); }
  _com_ptr_t(Interface* pInterface, bool fAddRef) noexcept : m_pInterface(pInterface) {
    if (fAddRef) _AddRef();
  }
  _com_ptr_t(const _com_ptr_t& cp) noexcept : m_pInterface(cp.m_pInterface) { _AddRef(); }
  // Moves the reference without touching the count; clearing the source keeps its destructor from
  // releasing it too.
  _com_ptr_t(_com_ptr_t&& cp) noexcept : m_pInterface(cp.m_pInterface) { cp.m_pInterface = NULL; }
  // Another interface: asked for this one (NULL when it has none).
  template <typename _OtherIID>
  _com_ptr_t(const _com_ptr_t<_OtherIID>& p) : m_pInterface(NULL) {
    _QueryFrom(p.GetInterfacePtr());
  }
  // Accepts pointers to other interfaces only. The exact Interface type is excluded so that it
  // takes the plain constructor and needs no query, and a pointer to a derived interface is
  // queried, not just cast.
  template <typename _InterfaceType,
            typename = std::enable_if_t<!std::is_same_v<_InterfaceType, Interface> &&
                                        std::is_base_of_v<IUnknown, _InterfaceType>>>
  _com_ptr_t(_InterfaceType* p) : m_pInterface(NULL) {
    _QueryFrom(p);
  }
  // May raise for an unsuitable type. The destructor does not run then, but m_pInterface is still
  // NULL, so nothing is lost.
  _com_ptr_t(const _variant_t& varSrc) : m_pInterface(NULL) { _QueryFromVariant(varSrc); }
  explicit _com_ptr_t(const CLSID& clsid, IUnknown* pOuter = NULL, DWORD dwClsContext = CLSCTX_ALL)
      : m_pInterface(NULL) {
    HRESULT hr = CreateInstance(clsid, pOuter, dwClsContext);
    // E_NOINTERFACE is let through and leaves a null pointer, so test the object after
    // construction. Other failures, such as an unregistered class, raise.
    if (FAILED(hr) && hr != E_NOINTERFACE) _com_issue_error(hr);
  }
  explicit _com_ptr_t(LPCWSTR str, IUnknown* pOuter = NULL, DWORD dwClsContext = CLSCTX_ALL) : m_pInterface(NULL) {
    // A null string comes back as E_INVALIDARG and therefore raises.
    HRESULT hr = CreateInstance(str, pOuter, dwClsContext);
    if (FAILED(hr) && hr != E_NOINTERFACE) _com_issue_error(hr);
  }
  explicit _com_ptr_t(LPCSTR str, IUnknown* pOuter = NULL, DWORD dwClsContext = CLSCTX_ALL) : m_pInterface(NULL) {
    HRESULT hr = CreateInstance(str, pOuter, dwClsContext);
    if (FAILED(hr) && hr != E_NOINTERFACE) _com_issue_error(hr);
  }
  ~_com_ptr_t() noexcept { _Release(); }

  // Also the assignment of NULL.
  _com_ptr_t& operator=(Interface* pInterface) noexcept {
    // Assigning the pointer already held changes nothing. Otherwise the new pointer is stored and
    // counted before the old one is released, because that release may destroy an object that
    // keeps the new one alive or reaches back into this pointer.
    if (m_pInterface != pInterface) {
      Interface* old = m_pInterface;
      m_pInterface = pInterface;
      _AddRef();
      if (old) old->Release();
    }
    return *this;
  }
  _com_ptr_t& operator=(const _com_ptr_t& cp) noexcept { return operator=(cp.m_pInterface); }
  _com_ptr_t& operator=(_com_ptr_t&& cp) noexcept {
    // A plain &cp would call the overloaded operator& below, which releases the interface about to
    // be moved.
    if (this != __builtin_addressof(cp)) {
      _Release();
      m_pInterface = cp.m_pInterface;
      cp.m_pInterface = NULL;
    }
    return *this;
  }
  template <typename _OtherIID>
  _com_ptr_t& operator=(const _com_ptr_t<_OtherIID>& p) {
    _Release();
    _QueryFrom(p.GetInterfacePtr());
    return *this;
  }
  template <typename _InterfaceType,
            typename = std::enable_if_t<!std::is_same_v<_InterfaceType, Interface> &&
                                        std::is_base_of_v<IUnknown, _InterfaceType>>>
  _com_ptr_t& operator=(_InterfaceType* p) {
    // The old reference is kept until the query is done, as p brings no reference of its own and
    // may point at an object that only this one keeps alive. A null p leaves the pointer null.
    Interface* old = m_pInterface;
    m_pInterface = NULL;
    _QueryFrom(p);
    if (old) old->Release();
    return *this;
  }
  _com_ptr_t& operator=(const _variant_t& varSrc) {
    // Released before the variant is examined, so if the type is unsuitable and the call raises,
    // this pointer is left null.
    _Release();
    _QueryFromVariant(varSrc);
    return *this;
  }

  // Takes over the reference (or adds one with fAddRef).
  void Attach(Interface* pInterface) noexcept {
    // The old reference goes first, so pInterface needs a reference of its own even when it is the
    // pointer already held.
    _Release();
    m_pInterface = pInterface;
  }
  void Attach(Interface* pInterface, bool fAddRef) noexcept {
    _Release();
    m_pInterface = pInterface;
    if (fAddRef) _AddRef();
  }
  // The caller now owns the reference and must release it; the destructor finds NULL and does
  // nothing.
  Interface* Detach() noexcept {
    Interface* p = m_pInterface;
    m_pInterface = NULL;
    return p;
  }
  void AddRef() {
    if (!m_pInterface) _com_issue_error(E_POINTER);
    // This extra reference is not recorded, and the destructor drops just one, so the caller must
    // balance it.
    m_pInterface->AddRef();
  }
  void Release() {
    // Raises on null, unlike the private _Release, which ignores it.
    if (!m_pInterface) _com_issue_error(E_POINTER);
    m_pInterface->Release();
    m_pInterface = NULL;
  }

  Interface* GetInterfacePtr() const noexcept { return m_pInterface; }
  // Gives direct access to the member: writing through it neither releases the old interface nor
  // counts the new one.
  Interface*& GetInterfacePtr() noexcept { return m_pInterface; }
  // Lends the pointer without a reference. Taken from a temporary, it may dangle once the full
  // expression ends.
  operator Interface*() const noexcept { return m_pInterface; }
  Interface& operator*() const {
    if (!m_pInterface) _com_issue_error(E_POINTER);
    return *m_pInterface;
  }
  // For out arguments: the held interface is released first.
  Interface** operator&() noexcept {
    // The callee overwrites the pointer without looking at it, so a reference still held would
    // leak. What it stores must already be counted, since the destructor will release it.
    _Release();
    return &m_pInterface;
  }
  Interface* operator->() const {
    if (!m_pInterface) _com_issue_error(E_POINTER);
    return m_pInterface;
  }
  explicit operator bool() const noexcept { return m_pInterface != NULL; }
  bool operator!() const noexcept { return m_pInterface == NULL; }

  // Also the comparisons with NULL, 0 and nullptr.
  bool operator==(Interface* p) const noexcept { return m_pInterface == p; }
  bool operator!=(Interface* p) const noexcept { return m_pInterface != p; }
  // Compares addresses only. COM promises a single address per object just for IUnknown, so two
  // other interface pointers may differ and yet belong to one object.
  bool operator==(const _com_ptr_t& p) const noexcept { return m_pInterface == p.m_pInterface; }
  bool operator!=(const _com_ptr_t& p) const noexcept { return m_pInterface != p.m_pInterface; }
  bool operator<(const _com_ptr_t& p) const noexcept { return m_pInterface < p.m_pInterface; }

  HRESULT CreateInstance(const CLSID& rclsid, IUnknown* pOuter = NULL, DWORD dwClsContext = CLSCTX_ALL) {
    // Done before creation, so a failure leaves the pointer null, not holding the earlier object.
    _Release();
    if (pOuter) {
      IUnknown* unk = NULL;
      // COM requires IUnknown to be requested when an object is created as part of an outer one;
      // the wanted interface is queried in a second step.
      HRESULT hr = CoCreateInstance(rclsid, pOuter, dwClsContext, IID_IUnknown, reinterpret_cast<void**>(&unk));
      if (FAILED(hr)) return hr;
      hr = unk->QueryInterface(GetIID(), reinterpret_cast<void**>(&m_pInterface));
      unk->Release();
      return hr;
    }
    return CoCreateInstance(rclsid, NULL, dwClsContext, GetIID(), reinterpret_cast<void**>(&m_pInterface));
  }
  // A "{...}" class identifier or a ProgID.
  HRESULT CreateInstance(LPCWSTR clsidString, IUnknown* pOuter = NULL, DWORD dwClsContext = CLSCTX_ALL) {
    if (!clsidString) return E_INVALIDARG;
    CLSID clsid;
    // The first character decides: text starting with a brace is parsed as an identifier, and
    // anything else, such as "Lib.Thing", is looked up as a ProgID.
    HRESULT hr = clsidString[0] == u'{' ? CLSIDFromString(clsidString, &clsid) : CLSIDFromProgID(clsidString, &clsid);
    // A string that cannot be resolved leaves the held interface in place, since only the CLSID
    // overload releases it.
    if (FAILED(hr)) return hr;
    return CreateInstance(clsid, pOuter, dwClsContext);
  }
  HRESULT CreateInstance(LPCSTR clsidStringA, IUnknown* pOuter = NULL, DWORD dwClsContext = CLSCTX_ALL) {
    if (!clsidStringA) return E_INVALIDARG;
    WCHAR wide[256];
    size_t n = 0;
    // Each byte becomes one wide character without regard to the code page, which suits the ASCII
    // of identifiers. The unsigned cast stops sign extension: byte 0xE9 becomes 0x00E9, not
    // 0xFFE9. At most 255 characters are copied, which keeps the last element for the terminator.
    for (; clsidStringA[n] && n + 1 < sizeof(wide) / sizeof(wide[0]); ++n)
      wide[n] = static_cast<WCHAR>(static_cast<unsigned char>(clsidStringA[n]));
    wide[n] = 0;
    return CreateInstance(static_cast<LPCWSTR>(wide), pOuter, dwClsContext);
  }

  template <typename _InterfaceType>
  HRESULT QueryInterface(const IID& iid, _InterfaceType*& p) noexcept {
    // Reports null by return value, as the method is noexcept, and leaves p unchanged. The
    // compiler cannot check that iid matches the type of p; that is up to the caller.
    if (!m_pInterface) return E_POINTER;
    return m_pInterface->QueryInterface(iid, reinterpret_cast<void**>(&p));
  }
  template <typename _InterfaceType>
  HRESULT QueryInterface(const IID& iid, _InterfaceType** p) noexcept {
    return QueryInterface(iid, *p);
  }

 private:
  Interface* m_pInterface;

  void _Release() noexcept {
    if (m_pInterface) {
      Interface* p = m_pInterface;
      // Cleared before the call because Release may run the object's destructor, and code reached
      // from there could come back to this pointer and release it twice.
      m_pInterface = NULL;
      p->Release();
    }
  }
  void _AddRef() noexcept {
    if (m_pInterface) m_pInterface->AddRef();
  }
  void _QueryFrom(IUnknown* p) noexcept {
    // Callers empty m_pInterface beforehand: a null p leaves it as it was, and a successful query
    // overwrites it without a release. Failure is not reported, only visible as a null pointer.
    if (p && FAILED(p->QueryInterface(GetIID(), reinterpret_cast<void**>(&m_pInterface)))) m_pInterface = NULL;
  }
  void _QueryFromVariant(const _variant_t& varSrc) {
    const VARIANT* v = &varSrc;
    // Follows one level of reference to another variant. With a null pvarVal the type stays as it
    // is and ends in the mismatch below.
    if (v->vt == (VT_VARIANT | VT_BYREF) && v->pvarVal) v = v->pvarVal;
    VARTYPE vt = v->vt;
    IUnknown* unk = NULL;
    // Reading punkVal serves VT_DISPATCH too, since the union members share storage and IDispatch
    // derives from IUnknown. By-reference forms are followed once, and empty or null variants give
    // a null pointer; a number such as VT_I4 raises.
    if (vt == VT_UNKNOWN || vt == VT_DISPATCH) unk = v->punkVal;
    else if (vt == (VT_UNKNOWN | VT_BYREF) || vt == (VT_DISPATCH | VT_BYREF)) unk = v->ppunkVal ? *v->ppunkVal : NULL;
    else if (vt == VT_EMPTY || vt == VT_NULL) return;
    else _com_issue_error(DISP_E_TYPEMISMATCH);
    _QueryFrom(unk);
  }
};

#define _COM_SMARTPTR _com_ptr_t
#define _COM_SMARTPTR_LEVEL2 _com_IIID
// Names the type by adding Ptr, so IDispatch yields IDispatchPtr. The address of IID becomes a
// template argument, so the expression must name a static object.
#define _COM_SMARTPTR_TYPEDEF(Interface, IID) typedef _com_ptr_t<_com_IIID<Interface, &(IID)>> Interface##Ptr

_COM_SMARTPTR_TYPEDEF(IUnknown, __uuidof(IUnknown));
_COM_SMARTPTR_TYPEDEF(IDispatch, __uuidof(IDispatch));
_COM_SMARTPTR_TYPEDEF(IErrorInfo, __uuidof(IErrorInfo));
_COM_SMARTPTR_TYPEDEF(ICreateErrorInfo, __uuidof(ICreateErrorInfo));
_COM_SMARTPTR_TYPEDEF(ISupportErrorInfo, __uuidof(ISupportErrorInfo));
_COM_SMARTPTR_TYPEDEF(IEnumVARIANT, __uuidof(IEnumVARIANT));
_COM_SMARTPTR_TYPEDEF(IClassFactory, __uuidof(IClassFactory));

}  // extern "C++"
