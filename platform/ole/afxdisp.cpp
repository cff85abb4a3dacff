// The framework's automation classes: COleVariant, COleSafeArray, the OLE exceptions and
// the automation client COleDispatchDriver.
#include "platform/afxdisp.h"

#include <atomic>
#include <cstring>

#include "ole_internal.h"
#include "platform/detail/text.h"
#include "platform/comdef.h"
#include "platform/ole2.h"

using platform::ole::AcpToBstr;
using platform::ole::BstrToAcp;

// ---- Initialisation ------------------------------------------------------------------------

namespace {
// Count of outstanding AfxOleLockApp calls. It is atomic so that objects on different threads can
// lock and unlock without losing a count.
std::atomic<long> gAppLocks{0};
}

BOOL AFXAPI AfxOleInit() {
  // OleInitialize returns S_FALSE when the thread is already initialised. SUCCEEDED accepts that
  // too, and such a call still needs its own OleUninitialize.
  HRESULT hr = OleInitialize(nullptr);
  return SUCCEEDED(hr) ? TRUE : FALSE;
}

// With bJustRevoke set nothing is uninitialised, so the OleInitialize made by AfxOleInit stays in
// force until a later call passes FALSE.
void AFXAPI AfxOleTerm(BOOL bJustRevoke) {
  if (!bJustRevoke) OleUninitialize();
}

void AFXAPI AfxOleLockApp() { ++gAppLocks; }
void AFXAPI AfxOleUnlockApp() { --gAppLocks; }
BOOL AFXAPI AfxOleCanExitApp() { return gAppLocks <= 0; }

// ---- Exceptions ----------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(COleException, CException)
IMPLEMENT_DYNAMIC(COleDispatchException, CException)

COleException::COleException() : m_sc(S_OK) {}
COleException::~COleException() = default;

// Maps a framework exception to one status code, for callers that can return only an SCODE. Null
// and unrecognised exceptions both become E_UNEXPECTED.
SCODE PASCAL COleException::Process(const CException* e) {
  if (!e) return E_UNEXPECTED;
  if (e->IsKindOf(RUNTIME_CLASS(COleException))) return static_cast<const COleException*>(e)->m_sc;
  if (e->IsKindOf(RUNTIME_CLASS(CMemoryException))) return E_OUTOFMEMORY;
  if (e->IsKindOf(RUNTIME_CLASS(CNotSupportedException))) return E_NOTIMPL;
  if (e->IsKindOf(RUNTIME_CLASS(COleDispatchException))) {
    SCODE sc = static_cast<const COleDispatchException*>(e)->m_scError;
    // m_scError stays 0 when the exception carries only a wCode. Returning that 0 would read as
    // success, so DISP_E_EXCEPTION takes its place.
    return sc ? sc : DISP_E_EXCEPTION;
  }
  return E_UNEXPECTED;
}

namespace {
// Copies as much of the text as fits and always terminates it. With max 4, "error" gives n = 3 and
// the buffer holds "err" plus the zero. Truncation still returns TRUE; FALSE means there was no
// room for even the terminator.
BOOL CopyMessage(const char* text, LPSTR out, UINT max) {
  if (!out || max == 0) return FALSE;
  size_t n = std::strlen(text);
  if (n >= max) n = max - 1;
  std::memcpy(out, text, n);
  out[n] = 0;
  return TRUE;
}
}  // namespace

BOOL COleException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const {
  if (pnHelpContext) *pnHelpContext = 0;
  // The exception stores only the code. _com_error looks up the system text for it each time a
  // message is asked for.
  _com_error e(m_sc);
  return CopyMessage(e.ErrorMessage(), lpszError, nMaxError);
}

// A help ID of -1 means no help topic and is stored as context 0. A null description becomes an
// empty string, for which GetErrorMessage returns FALSE.
COleDispatchException::COleDispatchException(LPCSTR lpszDescription, UINT nHelpID, WORD wCode)
    : m_wCode(wCode), m_scError(0), m_dwHelpContext(nHelpID == (UINT)-1 ? 0 : nHelpID),
      m_strDescription(lpszDescription ? lpszDescription : "") {}
COleDispatchException::~COleDispatchException() = default;

BOOL COleDispatchException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const {
  // The help context is written before the description is tested, so the caller gets it even when
  // the result is FALSE.
  if (pnHelpContext) *pnHelpContext = m_dwHelpContext;
  if (m_strDescription.IsEmpty()) return FALSE;
  return CopyMessage(m_strDescription, lpszError, nMaxError);
}

// Exceptions are thrown as heap pointers in the framework's style. The handler that finally
// catches one owns it and disposes of it with Delete().
void AFXAPI AfxThrowOleException(SCODE sc) {
  auto* e = new COleException;
  e->m_sc = sc;
  throw e;
}

void AFXAPI AfxThrowOleDispatchException(WORD wCode, LPCSTR lpszDescription, UINT nHelpID) {
  throw new COleDispatchException(lpszDescription, nHelpID, wCode);
}

void AFXAPI AfxThrowOleDispatchException(WORD wCode, UINT nDescriptionID, UINT nHelpID) {
  CString text;
  text.LoadString(nDescriptionID);
  throw new COleDispatchException(text, nHelpID, wCode);
}

namespace {
// Turns a failing HRESULT into a thrown COleException. Success codes other than S_OK, such as
// S_FALSE, pass silently. The variant and array wrappers below report errors through it.
void CheckOle(HRESULT hr) {
  if (FAILED(hr)) AfxThrowOleException(hr);
}
}  // namespace

// ---- COleVariant ---------------------------------------------------------------------------

COleVariant::COleVariant() { VariantInit(this); }
COleVariant::COleVariant(const VARIANT& varSrc) {
  // VariantCopy clears its destination first, so the raw memory must be made VT_EMPTY beforehand.
  // Otherwise it would try to free whatever garbage the fields held. The other constructors that
  // assign or copy start the same way.
  VariantInit(this);
  CheckOle(VariantCopy(this, &varSrc));
}
COleVariant::COleVariant(LPCVARIANT pSrc) {
  VariantInit(this);
  // A null pointer is accepted and leaves the variant VT_EMPTY.
  if (pSrc) CheckOle(VariantCopy(this, pSrc));
}
COleVariant::COleVariant(const COleVariant& varSrc) : tagVARIANT() {
  VariantInit(this);
  CheckOle(VariantCopy(this, &varSrc));
}
COleVariant::COleVariant(LPCSTR lpszSrc) {
  VariantInit(this);
  *this = lpszSrc;
}
COleVariant::COleVariant(LPCSTR lpszSrc, VARTYPE vtSrc) {
  VariantInit(this);
  SetString(lpszSrc, vtSrc);
}
COleVariant::COleVariant(const CString& strSrc) {
  VariantInit(this);
  *this = strSrc;
}
COleVariant::COleVariant(BYTE nSrc) {
  VariantInit(this);
  vt = VT_UI1;
  bVal = nSrc;
}
COleVariant::COleVariant(short nSrc, VARTYPE vtSrc) {
  VariantInit(this);
  // VT_BOOL is the only type treated specially; any other vtSrc stores a VT_I2. Automation's true
  // is -1, not 1, so a source of 5 is stored as VARIANT_TRUE.
  if (vtSrc == VT_BOOL) {
    vt = VT_BOOL;
    boolVal = nSrc ? VARIANT_TRUE : VARIANT_FALSE;
  } else {
    vt = VT_I2;
    iVal = nSrc;
  }
}
COleVariant::COleVariant(int lSrc, VARTYPE vtSrc) {
  VariantInit(this);
  // An int can stand for a status code, a boolean or a plain number, and vtSrc picks which.
  // Anything except VT_ERROR and VT_BOOL is stored as VT_I4.
  if (vtSrc == VT_ERROR) {
    vt = VT_ERROR;
    scode = lSrc;
  } else if (vtSrc == VT_BOOL) {
    vt = VT_BOOL;
    boolVal = lSrc ? VARIANT_TRUE : VARIANT_FALSE;
  } else {
    vt = VT_I4;
    lVal = lSrc;
  }
}
// long goes through the int constructor, since VT_I4 holds 32 bits.
COleVariant::COleVariant(long lSrc, VARTYPE vtSrc) : COleVariant(static_cast<int>(lSrc), vtSrc) {}
COleVariant::COleVariant(float fltSrc) {
  VariantInit(this);
  vt = VT_R4;
  fltVal = fltSrc;
}
COleVariant::COleVariant(double dblSrc) {
  VariantInit(this);
  vt = VT_R8;
  dblVal = dblSrc;
}
COleVariant::COleVariant(const COleDateTime& timeSrc) {
  VariantInit(this);
  vt = VT_DATE;
  date = static_cast<DATE>(timeSrc);
}
COleVariant::COleVariant(const CByteArray& arrSrc) {
  VariantInit(this);
  *this = arrSrc;
}
COleVariant::~COleVariant() { VariantClear(this); }

void COleVariant::Clear() { CheckOle(VariantClear(this)); }

// Converts pSrc into this variant, or converts in place when pSrc is null. An in-place request for
// the type already held does nothing. VariantChangeType allows source and destination to be the
// same object.
void COleVariant::ChangeType(VARTYPE vartype, LPVARIANT pSrc) {
  if (!pSrc) pSrc = this;
  if (pSrc != this || vartype != vt) CheckOle(VariantChangeType(this, pSrc, 0, vartype));
}

// Takes over the contents of varSrc without copying strings or arrays. The old value is freed
// first, and varSrc is then reset so that only one of the two variants owns the data.
void COleVariant::Attach(VARIANT& varSrc) {
  Clear();
  std::memcpy(static_cast<VARIANT*>(this), &varSrc, sizeof(VARIANT));
  VariantInit(&varSrc);
}

// Hands the contents to the caller, who must now call VariantClear on them. Resetting this object
// keeps its destructor from freeing the same data.
VARIANT COleVariant::Detach() {
  VARIANT v;
  std::memcpy(&v, static_cast<VARIANT*>(this), sizeof(VARIANT));
  VariantInit(this);
  return v;
}

void COleVariant::GetByteArrayFromVariantArray(CByteArray& bytes) {
  bytes.RemoveAll();
  // The output was emptied first, so a rejected type leaves it empty rather than holding old
  // bytes. Only an array of VT_UI1 with a descriptor is accepted.
  if (vt != (VT_ARRAY | VT_UI1) || !parray) AfxThrowInvalidArgException();
  void* data = nullptr;
  // SafeArrayAccessData also locks the array, and the matching SafeArrayUnaccessData is needed
  // before the array can be resized or destroyed.
  CheckOle(SafeArrayAccessData(parray, &data));
  ULONG n = parray->rgsabound[0].cElements;
  bytes.SetSize(n);
  if (n) std::memcpy(bytes.GetData(), data, n);
  SafeArrayUnaccessData(parray);
}

void COleVariant::SetString(LPCSTR lpszSrc, VARTYPE) {
  Clear();
  vt = VT_BSTR;
  // A null source gives a VT_BSTR with a null pointer, which Automation treats as an empty string.
  // The variant is then not VT_EMPTY.
  bstrVal = lpszSrc ? AcpToBstr(lpszSrc) : nullptr;
}

BOOL COleVariant::operator==(const VARIANT& varSrc) const {
  // The comparison is left to _variant_t. The temporary holds its own copy of this value, so
  // neither operand is changed.
  return _variant_t(static_cast<const VARIANT&>(*this)) == varSrc ? TRUE : FALSE;
}
// A null pointer compares unequal to everything, even to a VT_EMPTY variant.
BOOL COleVariant::operator==(LPCVARIANT pSrc) const { return pSrc && *this == *pSrc; }

const COleVariant& COleVariant::operator=(const VARIANT& varSrc) {
  CheckOle(VariantCopy(this, &varSrc));
  return *this;
}
const COleVariant& COleVariant::operator=(LPCVARIANT pSrc) {
  // Assigning a null pointer empties the variant, so no old value survives.
  if (pSrc) CheckOle(VariantCopy(this, pSrc));
  else Clear();
  return *this;
}
const COleVariant& COleVariant::operator=(const COleVariant& varSrc) {
  CheckOle(VariantCopy(this, &varSrc));
  return *this;
}
const COleVariant& COleVariant::operator=(LPCSTR lpszSrc) {
  SetString(lpszSrc, VT_BSTR);
  return *this;
}
const COleVariant& COleVariant::operator=(const CString& strSrc) {
  Clear();
  vt = VT_BSTR;
  // The length is passed explicitly, so zero characters inside the CString are kept. The LPCSTR
  // overload stops at the first zero.
  bstrVal = AcpToBstr(std::string_view(strSrc, static_cast<size_t>(strSrc.GetLength())));
  return *this;
}
const COleVariant& COleVariant::operator=(BYTE nSrc) {
  Clear();
  vt = VT_UI1;
  bVal = nSrc;
  return *this;
}
const COleVariant& COleVariant::operator=(short nSrc) {
  // A variant that is already VT_BOOL keeps that type, so assigning 5 stores VARIANT_TRUE instead
  // of turning it into VT_I2. The result therefore depends on what the variant held before.
  if (vt == VT_BOOL) {
    boolVal = nSrc ? VARIANT_TRUE : VARIANT_FALSE;
    return *this;
  }
  Clear();
  vt = VT_I2;
  iVal = nSrc;
  return *this;
}
const COleVariant& COleVariant::operator=(int lSrc) {
  // As with VT_BOOL below, an existing VT_ERROR keeps its type and only the code changes. Other
  // types are cleared and become VT_I4.
  if (vt == VT_ERROR) {
    scode = lSrc;
    return *this;
  }
  if (vt == VT_BOOL) {
    boolVal = lSrc ? VARIANT_TRUE : VARIANT_FALSE;
    return *this;
  }
  Clear();
  vt = VT_I4;
  lVal = lSrc;
  return *this;
}
const COleVariant& COleVariant::operator=(long lSrc) { return *this = static_cast<int>(lSrc); }
const COleVariant& COleVariant::operator=(float fltSrc) {
  Clear();
  vt = VT_R4;
  fltVal = fltSrc;
  return *this;
}
const COleVariant& COleVariant::operator=(double dblSrc) {
  Clear();
  vt = VT_R8;
  dblVal = dblSrc;
  return *this;
}
const COleVariant& COleVariant::operator=(const COleDateTime& dateSrc) {
  Clear();
  vt = VT_DATE;
  date = static_cast<DATE>(dateSrc);
  return *this;
}
const COleVariant& COleVariant::operator=(const CByteArray& arrSrc) {
  Clear();
  // The variant stays VT_EMPTY until the new array exists, so a failed allocation leaves nothing
  // for the destructor to free. An empty source still yields a valid array with zero elements.
  SAFEARRAY* sa = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(arrSrc.GetSize()));
  if (!sa) AfxThrowMemoryException();
  if (arrSrc.GetSize()) std::memcpy(sa->pvData, arrSrc.GetData(), static_cast<size_t>(arrSrc.GetSize()));
  vt = VT_ARRAY | VT_UI1;
  parray = sa;
  return *this;
}

// ---- COleSafeArray -------------------------------------------------------------------------

COleSafeArray::COleSafeArray() { VariantInit(this); }
// Makes a deep copy of the array. The caller names the element type, because vt is built from
// vtSrc and not read from the array; vtSrc must match what the array really holds.
COleSafeArray::COleSafeArray(const SAFEARRAY& saSrc, VARTYPE vtSrc) {
  VariantInit(this);
  SAFEARRAY* copy = nullptr;
  CheckOle(SafeArrayCopy(const_cast<SAFEARRAY*>(&saSrc), &copy));
  vt = static_cast<VARTYPE>(vtSrc | VT_ARRAY);
  parray = copy;
}
COleSafeArray::COleSafeArray(LPCSAFEARRAY pSrc, VARTYPE vtSrc) {
  VariantInit(this);
  // A null source gives an empty object, not an error. The LPCVARIANT constructor, by contrast,
  // throws for null.
  if (!pSrc) return;
  SAFEARRAY* copy = nullptr;
  CheckOle(SafeArrayCopy(const_cast<SAFEARRAY*>(pSrc), &copy));
  vt = static_cast<VARTYPE>(vtSrc | VT_ARRAY);
  parray = copy;
}
COleSafeArray::COleSafeArray(const COleSafeArray& saSrc) : tagVARIANT() {
  VariantInit(this);
  CheckOle(VariantCopy(this, &saSrc));
}
COleSafeArray::COleSafeArray(const VARIANT& varSrc) {
  VariantInit(this);
  // The methods below use parray directly, so a variant that is not an array is refused before
  // anything is copied.
  if (!(varSrc.vt & VT_ARRAY)) AfxThrowInvalidArgException();
  CheckOle(VariantCopy(this, &varSrc));
}
COleSafeArray::COleSafeArray(LPCVARIANT pSrc) {
  VariantInit(this);
  if (!pSrc || !(pSrc->vt & VT_ARRAY)) AfxThrowInvalidArgException();
  CheckOle(VariantCopy(this, pSrc));
}
COleSafeArray::~COleSafeArray() { VariantClear(this); }

void COleSafeArray::Clear() { CheckOle(VariantClear(this)); }
void COleSafeArray::Attach(VARIANT& varSrc) {
  // Checked before Clear, so a refused source leaves the present array untouched.
  if (!(varSrc.vt & VT_ARRAY)) AfxThrowInvalidArgException();
  Clear();
  std::memcpy(static_cast<VARIANT*>(this), &varSrc, sizeof(VARIANT));
  VariantInit(&varSrc);
}
VARIANT COleSafeArray::Detach() {
  VARIANT v;
  std::memcpy(&v, static_cast<VARIANT*>(this), sizeof(VARIANT));
  VariantInit(this);
  return v;
}
const COleSafeArray& COleSafeArray::operator=(const COleSafeArray& saSrc) {
  CheckOle(VariantCopy(this, &saSrc));
  return *this;
}
const COleSafeArray& COleSafeArray::operator=(const VARIANT& varSrc) {
  if (!(varSrc.vt & VT_ARRAY)) AfxThrowInvalidArgException();
  CheckOle(VariantCopy(this, &varSrc));
  return *this;
}

void COleSafeArray::Create(VARTYPE vtSrc, DWORD dwDims, DWORD* rgElements) {
  if (!rgElements || !dwDims) AfxThrowInvalidArgException();
  std::vector<SAFEARRAYBOUND> b(dwDims);
  // Element counts alone are given here, so every dimension gets a lower bound of 0. Counts {3, 4}
  // become bounds 0..2 and 0..3.
  for (DWORD i = 0; i < dwDims; ++i) b[i] = {rgElements[i], 0};
  Create(vtSrc, dwDims, b.data());
}
void COleSafeArray::Create(VARTYPE vtSrc, DWORD dwDims, SAFEARRAYBOUND* rgsabounds) {
  // The old array goes first. If the new one can't be created, the object is left empty and the
  // call throws.
  Clear();
  SAFEARRAY* sa = SafeArrayCreate(vtSrc, dwDims, rgsabounds);
  if (!sa) AfxThrowOleException(E_OUTOFMEMORY);
  vt = static_cast<VARTYPE>(vtSrc | VT_ARRAY);
  parray = sa;
}
void COleSafeArray::CreateOneDim(VARTYPE vtSrc, DWORD dwElements, const void* pvSrcData, LONG nLBound) {
  SAFEARRAYBOUND b{dwElements, nLBound};
  Create(vtSrc, 1, &b);
  // Without source data the elements keep the zero values that SafeArrayCreate gave them.
  if (pvSrcData && dwElements) {
    void* data = nullptr;
    AccessData(&data);
    // The size comes from the element width in the descriptor: three VT_I4 elements copy 3 * 4 =
    // 12 bytes. pvSrcData must hold at least that much, packed in the same layout.
    std::memcpy(data, pvSrcData, static_cast<size_t>(dwElements) * parray->cbElements);
    UnaccessData();
  }
}
DWORD COleSafeArray::GetOneDimSize() {
  LONG lo, hi;
  GetLBound(1, &lo);
  GetUBound(1, &hi);
  // Both bounds are inclusive: 5..9 gives 9 - 5 + 1 = 5 elements. An array with no elements has an
  // upper bound one below the lower one, which gives 0.
  return static_cast<DWORD>(hi - lo + 1);
}
void COleSafeArray::ResizeOneDim(DWORD dwElements) {
  // SafeArrayGetDim gives 0 for a null descriptor, so this test also stops an empty object before
  // parray is read on the next line.
  if (GetDim() != 1) AfxThrowInvalidArgException();
  // The lower bound is kept, so elements that survive the resize keep their indices.
  SAFEARRAYBOUND b{dwElements, parray->rgsabound[0].lLbound};
  Redim(&b);
}
void COleSafeArray::Redim(SAFEARRAYBOUND* psaboundNew) { CheckOle(SafeArrayRedim(parray, psaboundNew)); }
// Locks the array as well as returning its data pointer. Pair each call with UnaccessData, and
// don't use the pointer afterwards.
void COleSafeArray::AccessData(void** ppvData) { CheckOle(SafeArrayAccessData(parray, ppvData)); }
void COleSafeArray::UnaccessData() { CheckOle(SafeArrayUnaccessData(parray)); }
void COleSafeArray::AllocData() { CheckOle(SafeArrayAllocData(parray)); }
// First half of building an array by hand: it makes a descriptor but no storage, and vt carries no
// element type. AllocData adds the storage once the descriptor's fields are filled in.
void COleSafeArray::AllocDescriptor(DWORD dwDims) {
  Clear();
  CheckOle(SafeArrayAllocDescriptor(dwDims, &parray));
  vt = VT_ARRAY;
}
void COleSafeArray::Copy(LPSAFEARRAY* ppsa) { CheckOle(SafeArrayCopy(parray, ppsa)); }
void COleSafeArray::GetLBound(DWORD dwDim, LONG* pLBound) { CheckOle(SafeArrayGetLBound(parray, dwDim, pLBound)); }
void COleSafeArray::GetUBound(DWORD dwDim, LONG* pUBound) { CheckOle(SafeArrayGetUBound(parray, dwDim, pUBound)); }
void COleSafeArray::GetElement(LONG* rgIndices, void* pvData) { CheckOle(SafeArrayGetElement(parray, rgIndices, pvData)); }
void COleSafeArray::PtrOfIndex(LONG* rgIndices, void** ppvData) {
  CheckOle(SafeArrayPtrOfIndex(parray, rgIndices, ppvData));
}
void COleSafeArray::PutElement(LONG* rgIndices, void* pvData) { CheckOle(SafeArrayPutElement(parray, rgIndices, pvData)); }
void COleSafeArray::Lock() { CheckOle(SafeArrayLock(parray)); }
void COleSafeArray::Unlock() { CheckOle(SafeArrayUnlock(parray)); }
DWORD COleSafeArray::GetDim() { return SafeArrayGetDim(parray); }
DWORD COleSafeArray::GetElemSize() { return SafeArrayGetElemsize(parray); }
void COleSafeArray::Destroy() {
  // Destroying a locked array fails, and the throw then leaves parray and vt as they were. After
  // success both are reset, so the destructor won't free the array again.
  CheckOle(SafeArrayDestroy(parray));
  parray = nullptr;
  VariantInit(this);
}
void COleSafeArray::DestroyData() { CheckOle(SafeArrayDestroyData(parray)); }
void COleSafeArray::DestroyDescriptor() {
  // Frees the descriptor alone. Element storage is released separately through DestroyData, which
  // has to come first because it needs the descriptor.
  CheckOle(SafeArrayDestroyDescriptor(parray));
  parray = nullptr;
  VariantInit(this);
}

// ---- COleDispatchDriver --------------------------------------------------------------------

COleDispatchDriver::COleDispatchDriver() : m_lpDispatch(nullptr), m_bAutoRelease(TRUE) {}

// Takes over the caller's reference without an AddRef. With bAutoRelease FALSE the pointer is only
// borrowed, and the caller must keep the object alive.
COleDispatchDriver::COleDispatchDriver(LPDISPATCH lpDispatch, BOOL bAutoRelease)
    : m_lpDispatch(lpDispatch), m_bAutoRelease(bAutoRelease) {}

// The copy adds its own reference, so it must release it even when the source was only borrowing
// the pointer. That is why the flag is TRUE and not copied.
COleDispatchDriver::COleDispatchDriver(const COleDispatchDriver& src)
    : m_lpDispatch(src.m_lpDispatch), m_bAutoRelease(TRUE) {
  if (m_lpDispatch) m_lpDispatch->AddRef();
}

COleDispatchDriver::~COleDispatchDriver() { ReleaseDispatch(); }

const COleDispatchDriver& COleDispatchDriver::operator=(const COleDispatchDriver& src) {
  if (this != &src) {
    LPDISPATCH d = src.m_lpDispatch;
    // The new reference is taken before the old one is dropped. If both drivers hold the same
    // object, its count can't reach zero in between.
    if (d) d->AddRef();
    ReleaseDispatch();
    m_lpDispatch = d;
    m_bAutoRelease = TRUE;
  }
  return *this;
}

// Creates the object and keeps its IDispatch. The driver's former object is released first, so
// after a failure the driver is empty. Failures return FALSE, with the code in pError if one was
// given, and are not thrown.
BOOL COleDispatchDriver::CreateDispatch(REFCLSID clsid, COleException* pError) {
  ReleaseDispatch();
  IUnknown* unk = nullptr;
  HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IUnknown, reinterpret_cast<void**>(&unk));
  if (SUCCEEDED(hr)) {
    // OleRun brings an embeddable object into the running state before its IDispatch is requested.
    hr = OleRun(unk);
    if (SUCCEEDED(hr)) hr = unk->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&m_lpDispatch));
    // The IUnknown was needed only for the query. m_lpDispatch holds a reference of its own when
    // that succeeded.
    unk->Release();
  }
  if (FAILED(hr)) {
    m_lpDispatch = nullptr;
    if (pError) pError->m_sc = hr;
    return FALSE;
  }
  m_bAutoRelease = TRUE;
  return TRUE;
}

BOOL COleDispatchDriver::CreateDispatch(LPCSTR lpszProgID, COleException* pError) {
  if (!lpszProgID) {
    if (pError) pError->m_sc = E_INVALIDARG;
    return FALSE;
  }
  std::u16string wide = platform::AcpToUtf16(lpszProgID);
  CLSID clsid;
  HRESULT hr = CLSIDFromString(wide.c_str(), &clsid);
  // A name that can't be resolved returns here, before the other overload runs, so the driver
  // keeps the object it already had.
  if (FAILED(hr)) {
    if (pError) pError->m_sc = hr;
    return FALSE;
  }
  return CreateDispatch(clsid, pError);
}

void COleDispatchDriver::AttachDispatch(LPDISPATCH lpDispatch, BOOL bAutoRelease) {
  ReleaseDispatch();
  m_lpDispatch = lpDispatch;
  m_bAutoRelease = bAutoRelease;
}

// The reference passes to the caller, so nothing is released here, whatever m_bAutoRelease says.
LPDISPATCH COleDispatchDriver::DetachDispatch() {
  LPDISPATCH d = m_lpDispatch;
  m_lpDispatch = nullptr;
  return d;
}

// Safe to repeat: the pointer is nulled, so a second call, or the destructor, does nothing. A
// borrowed pointer is forgotten without a Release.
void COleDispatchDriver::ReleaseDispatch() {
  if (m_lpDispatch) {
    if (m_bAutoRelease) m_lpDispatch->Release();
    m_lpDispatch = nullptr;
  }
}

namespace platform::ole {

// Builds the argument array for an Invoke from type bytes and a va_list. A zero byte ends the
// list, and a null list means no arguments. ownedOut marks the entries allocated here, which the
// caller must clear or pass on; the others still belong to whoever supplied them.
bool ArgsFromParamInfo(const BYTE* pbParamInfo, va_list argList, std::vector<VARIANT>* out,
                       std::vector<bool>* ownedOut) {
  size_t count = pbParamInfo ? std::strlen(reinterpret_cast<const char*>(pbParamInfo)) : 0;
  std::vector<VARIANT>& args = *out;
  std::vector<bool>& owned = *ownedOut;
  args.assign(count, VARIANT{});
  owned.assign(count, false);
  // rgvarg holds the arguments in reverse order.
  for (size_t i = 0; i < count; ++i) {
    // For two arguments, an integer and then a string, the integer lands in args[1] and the string
    // in args[0].
    VARIANT& a = args[count - 1 - i];
    VariantInit(&a);
    BYTE info = pbParamInfo[i];
    // By-reference arguments are tested first because the flag is combined with the type byte and
    // would match no case below. The variant only points at the caller's variable, so it is not
    // owned.
    if (info & VT_MFCBYREF) {
      VARTYPE base = static_cast<VARTYPE>(info & ~VT_MFCBYREF);
      if (base == VT_BSTRA) base = VT_BSTR;
      a.vt = static_cast<VARTYPE>(base | VT_BYREF);
      a.byref = va_arg(argList, void*);
      continue;
    }
    switch (info) {
      // Variadic calls promote short and char types to int, and float to double. va_arg must name
      // the promoted type, and the value is narrowed afterwards.
      case VT_I2: a.vt = VT_I2; a.iVal = static_cast<SHORT>(va_arg(argList, int)); break;
      case VT_I4: a.vt = VT_I4; a.lVal = static_cast<LONG>(va_arg(argList, int)); break;
      case VT_R4: a.vt = VT_R4; a.fltVal = static_cast<FLOAT>(va_arg(argList, double)); break;
      case VT_R8: a.vt = VT_R8; a.dblVal = va_arg(argList, double); break;
      case VT_DATE: a.vt = VT_DATE; a.date = va_arg(argList, double); break;
      // A currency value arrives as a pointer and is read at once, so the pointer must not be
      // null.
      case VT_CY: a.vt = VT_CY; a.cyVal = *va_arg(argList, CY*); break;
      case VT_BSTR: {
        auto* s = va_arg(argList, const OLECHAR*);
        a.vt = VT_BSTR;
        a.bstrVal = s ? SysAllocString(s) : nullptr;
        owned[count - 1 - i] = true;
        break;
      }
      // A narrow string is converted from the ANSI code page to a BSTR. The receiver sees plain
      // VT_BSTR, because VT_BSTRA has meaning only in the type bytes.
      case VT_BSTRA: {
        auto* s = va_arg(argList, const char*);
        a.vt = VT_BSTR;
        a.bstrVal = s ? AcpToBstr(s) : nullptr;
        owned[count - 1 - i] = true;
        break;
      }
      case VT_DISPATCH: a.vt = VT_DISPATCH; a.pdispVal = va_arg(argList, LPDISPATCH); break;
      case VT_UNKNOWN: a.vt = VT_UNKNOWN; a.punkVal = va_arg(argList, LPUNKNOWN); break;
      case VT_ERROR: a.vt = VT_ERROR; a.scode = va_arg(argList, int); break;
      case VT_BOOL: a.vt = VT_BOOL; a.boolVal = va_arg(argList, int) ? VARIANT_TRUE : VARIANT_FALSE; break;
      case VT_VARIANT: {
        const VARIANT* v = va_arg(argList, const VARIANT*);
        // A null pointer leaves the argument VT_EMPTY.
        if (v) std::memcpy(&a, v, sizeof(VARIANT));  // borrowed, as the caller keeps it
        break;
      }
      case VT_I1: a.vt = VT_I1; a.cVal = static_cast<CHAR>(va_arg(argList, int)); break;
      case VT_UI1: a.vt = VT_UI1; a.bVal = static_cast<BYTE>(va_arg(argList, int)); break;
      case VT_UI2: a.vt = VT_UI2; a.uiVal = static_cast<USHORT>(va_arg(argList, int)); break;
      case VT_UI4: a.vt = VT_UI4; a.ulVal = va_arg(argList, unsigned); break;
      case VT_I8: a.vt = VT_I8; a.llVal = va_arg(argList, long long); break;
      case VT_UI8: a.vt = VT_UI8; a.ullVal = va_arg(argList, unsigned long long); break;
      default:
        // The size of an unknown type can't be known, so no later argument could be read
        // correctly. Strings made so far are freed and both vectors emptied, leaving the caller
        // nothing to clean up.
        for (size_t k = 0; k < count; ++k)
          if (owned[k]) VariantClear(&args[k]);
        args.clear();
        owned.clear();
        return false;
    }
  }
  return true;
}

}  // namespace platform::ole

void COleDispatchDriver::InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet,
                                      const BYTE* pbParamInfo, ...) {
  va_list args;
  va_start(args, pbParamInfo);
  // InvokeHelperV reports errors by throwing, so the handler makes sure va_end runs on that path
  // too.
  try {
    InvokeHelperV(dwDispID, wFlags, vtRet, pvRet, pbParamInfo, args);
  } catch (...) {
    va_end(args);
    throw;
  }
  va_end(args);
}

// Packs the arguments, calls Invoke, turns failures into exceptions and stores the result in
// *pvRet as vtRet. pvRet must point to the C++ type that the switch at the end uses for vtRet.
void COleDispatchDriver::InvokeHelperV(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet,
                                       const BYTE* pbParamInfo, va_list argList) {
  if (!m_lpDispatch) AfxThrowOleException(E_POINTER);
  size_t count = pbParamInfo ? std::strlen(reinterpret_cast<const char*>(pbParamInfo)) : 0;
  std::vector<VARIANT> args;
  std::vector<bool> owned;
  if (!platform::ole::ArgsFromParamInfo(pbParamInfo, argList, &args, &owned)) AfxThrowInvalidArgException();
  DISPID named = DISPID_PROPERTYPUT;
  DISPPARAMS params{args.empty() ? nullptr : args.data(), nullptr, static_cast<UINT>(count), 0};
  // A property put must name its new value DISPID_PROPERTYPUT. Named arguments come first in
  // rgvarg, and the reversed order puts the last argument there: for (index, value), args[0] is
  // the value and args[1] the index.
  if ((wFlags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) && count > 0) {
    params.cNamedArgs = 1;
    params.rgdispidNamedArgs = &named;
  }
  VARIANT result;
  VariantInit(&result);
  EXCEPINFO excep;
  std::memset(&excep, 0, sizeof excep);
  UINT argErr = 0;
  // With VT_EMPTY no result slot is passed, which tells the object that the caller wants no return
  // value.
  HRESULT hr = m_lpDispatch->Invoke(dwDispID, IID_NULL, 0, wFlags, &params, vtRet == VT_EMPTY ? nullptr : &result,
                                    &excep, &argErr);
  // The strings made for this call are freed before hr is examined, so the error paths below need
  // not deal with them.
  for (size_t k = 0; k < count; ++k)
    if (owned[k]) VariantClear(&args[k]);
  if (FAILED(hr)) {
    VariantClear(&result);
    if (hr == DISP_E_EXCEPTION) {
      // An object may postpone filling in the exception details. The callback must run before the
      // strings are read.
      if (excep.pfnDeferredFillIn) excep.pfnDeferredFillIn(&excep);
      auto* e = new COleDispatchException(BstrToAcp(excep.bstrDescription).c_str(), excep.dwHelpContext, excep.wCode);
      e->m_scError = excep.scode;
      e->m_strSource = BstrToAcp(excep.bstrSource).c_str();
      e->m_strHelpFile = BstrToAcp(excep.bstrHelpFile).c_str();
      // The strings in EXCEPINFO belong to the caller of Invoke. The exception has its own
      // converted copies by now, so they are freed before the throw.
      SysFreeString(excep.bstrSource);
      SysFreeString(excep.bstrDescription);
      SysFreeString(excep.bstrHelpFile);
      throw e;
    }
    AfxThrowOleException(hr);
  }
  if (vtRet == VT_EMPTY) return;
  // The object may return another type than the one asked for, such as VT_I2 where VT_I4 is
  // wanted, so it is converted first. VT_VARIANT accepts whatever came back.
  if (vtRet != VT_VARIANT && result.vt != vtRet) {
    hr = VariantChangeType(&result, &result, 0, vtRet);
    if (FAILED(hr)) {
      VariantClear(&result);
      AfxThrowOleException(hr);
    }
  }
  if (!pvRet) {
    VariantClear(&result);
    return;
  }
  switch (vtRet) {
    case VT_I2: *static_cast<SHORT*>(pvRet) = result.iVal; break;
    case VT_I4: *static_cast<LONG*>(pvRet) = result.lVal; break;
    case VT_R4: *static_cast<FLOAT*>(pvRet) = result.fltVal; break;
    case VT_R8: *static_cast<DOUBLE*>(pvRet) = result.dblVal; break;
    case VT_DATE: *static_cast<DATE*>(pvRet) = result.date; break;
    case VT_CY: *static_cast<CY*>(pvRet) = result.cyVal; break;
    // The caller's CString gets a converted copy; the BSTR itself is freed by the VariantClear at
    // the end.
    case VT_BSTR: *static_cast<CString*>(pvRet) = BstrToAcp(result.bstrVal).c_str(); break;
    // The reference moves to the caller, who must release it. Setting vt to VT_EMPTY stops the
    // final VariantClear from releasing it here.
    case VT_DISPATCH: *static_cast<LPDISPATCH*>(pvRet) = result.pdispVal; result.vt = VT_EMPTY; break;
    case VT_UNKNOWN: *static_cast<LPUNKNOWN*>(pvRet) = result.punkVal; result.vt = VT_EMPTY; break;
    case VT_ERROR: *static_cast<SCODE*>(pvRet) = result.scode; break;
    // Automation's true is -1; the comparison gives the caller an ordinary BOOL of 1 or 0.
    case VT_BOOL: *static_cast<BOOL*>(pvRet) = result.boolVal != VARIANT_FALSE; break;
    case VT_VARIANT:
      // A bitwise move: the caller now owns the contents. The target's former value is overwritten
      // without being cleared, so pass an empty variant.
      std::memcpy(pvRet, &result, sizeof(VARIANT));
      result.vt = VT_EMPTY;
      break;
    case VT_I1: case VT_UI1: *static_cast<BYTE*>(pvRet) = result.bVal; break;
    case VT_UI2: *static_cast<USHORT*>(pvRet) = result.uiVal; break;
    case VT_UI4: *static_cast<ULONG*>(pvRet) = result.ulVal; break;
    case VT_I8: case VT_UI8: *static_cast<LONGLONG*>(pvRet) = result.llVal; break;
    default: break;
  }
  VariantClear(&result);
}

void COleDispatchDriver::SetProperty(DISPID dwDispID, VARTYPE vtProp, ...) {
  va_list args;
  va_start(args, vtProp);
  // Builds a one-argument type list with its terminating zero. Callers pass VT_BSTR with a narrow
  // string, so it is switched to VT_BSTRA to get the conversion.
  BYTE info[2] = {static_cast<BYTE>(vtProp == VT_BSTR ? VT_BSTRA : vtProp), 0};
  // An object is assigned by reference; other types are assigned by value.
  WORD flags = vtProp == VT_DISPATCH ? DISPATCH_PROPERTYPUTREF : DISPATCH_PROPERTYPUT;
  try {
    InvokeHelperV(dwDispID, flags, VT_EMPTY, nullptr, info, args);
  } catch (...) {
    va_end(args);
    throw;
  }
  va_end(args);
}

void COleDispatchDriver::GetProperty(DISPID dwDispID, VARTYPE vtProp, void* pvProp) const {
  // The cast is needed because InvokeHelper isn't const. Reading a property changes none of the
  // driver's own members.
  const_cast<COleDispatchDriver*>(this)->InvokeHelper(dwDispID, DISPATCH_PROPERTYGET, vtProp, pvProp, nullptr);
}
