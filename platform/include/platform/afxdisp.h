#pragma once
// The framework's automation classes: COleVariant, COleSafeArray, COleException and
// COleDispatchException, the automation client COleDispatchDriver, and AfxOleInit.
// Narrow strings are in the system code page; they cross to automation as UTF-16 BSTRs.
#include <cstdarg>

#include "platform/afx.h"
#include "platform/oleauto.h"

#ifndef PLATFORM_OLE_API
#define PLATFORM_OLE_API PLATFORM_EXPORT
#endif

extern "C++" {

// Initialises OLE on the calling thread (the main thread in InitInstance, or a worker);
// FALSE when it fails. AfxOleTerm undoes it.
PLATFORM_OLE_API BOOL AFXAPI AfxOleInit();
PLATFORM_OLE_API void AFXAPI AfxOleTerm(BOOL bJustRevoke = FALSE);
PLATFORM_OLE_API void AFXAPI AfxOleLockApp();
PLATFORM_OLE_API void AFXAPI AfxOleUnlockApp();
PLATFORM_OLE_API BOOL AFXAPI AfxOleCanExitApp();

// ---- Exceptions --------------------------------------------------------------------------

class PLATFORM_OLE_API COleException : public CException {
  DECLARE_DYNAMIC(COleException)
 public:
  COleException();
  ~COleException() override;
  // The status code of any framework exception (E_OUTOFMEMORY for CMemoryException ...).
  static SCODE PASCAL Process(const CException* pAnyException);
  BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL) const override;

  SCODE m_sc;
};

class PLATFORM_OLE_API COleDispatchException : public CException {
  DECLARE_DYNAMIC(COleDispatchException)
 public:
  COleDispatchException(LPCSTR lpszDescription, UINT nHelpID, WORD wCode);
  ~COleDispatchException() override;
  BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL) const override;

  WORD m_wCode;
  SCODE m_scError;
  DWORD m_dwHelpContext;
  CString m_strHelpFile;
  CString m_strDescription;
  CString m_strSource;
};

[[noreturn]] PLATFORM_OLE_API void AFXAPI AfxThrowOleException(SCODE sc);
[[noreturn]] PLATFORM_OLE_API void AFXAPI AfxThrowOleDispatchException(WORD wCode, LPCSTR lpszDescription,
                                                                        UINT nHelpID = 0);
[[noreturn]] PLATFORM_OLE_API void AFXAPI AfxThrowOleDispatchException(WORD wCode, UINT nDescriptionID,
                                                                        UINT nHelpID = (UINT)-1);

// ---- COleVariant -------------------------------------------------------------------------

class PLATFORM_OLE_API COleVariant : public tagVARIANT {
 public:
  COleVariant();
  COleVariant(const VARIANT& varSrc);
  COleVariant(LPCVARIANT pSrc);
  COleVariant(const COleVariant& varSrc);
  COleVariant(LPCSTR lpszSrc);
  // vtSrc VT_BSTR (or VT_BSTRT): a BSTR of the text.
  COleVariant(LPCSTR lpszSrc, VARTYPE vtSrc);
  COleVariant(const CString& strSrc);
  COleVariant(BYTE nSrc);
  COleVariant(short nSrc, VARTYPE vtSrc = VT_I2);  // VT_I2 or VT_BOOL
  COleVariant(int lSrc, VARTYPE vtSrc = VT_I4);    // VT_I4, VT_ERROR or VT_BOOL (Windows' long)
  COleVariant(long lSrc, VARTYPE vtSrc = VT_I4);
  COleVariant(float fltSrc);
  COleVariant(double dblSrc);
  COleVariant(const COleDateTime& timeSrc);
  COleVariant(const CByteArray& arrSrc);  // a VT_ARRAY | VT_UI1 vector
  ~COleVariant();

  void Clear();
  // Raises COleException when the value does not convert.
  void ChangeType(VARTYPE vartype, LPVARIANT pSrc = NULL);
  void Attach(VARIANT& varSrc);
  VARIANT Detach();
  void GetByteArrayFromVariantArray(CByteArray& bytes);
  void SetString(LPCSTR lpszSrc, VARTYPE vtSrc);

  BOOL operator==(const VARIANT& varSrc) const;
  BOOL operator==(LPCVARIANT pSrc) const;

  const COleVariant& operator=(const VARIANT& varSrc);
  const COleVariant& operator=(LPCVARIANT pSrc);
  const COleVariant& operator=(const COleVariant& varSrc);
  const COleVariant& operator=(LPCSTR lpszSrc);
  const COleVariant& operator=(const CString& strSrc);
  const COleVariant& operator=(BYTE nSrc);
  const COleVariant& operator=(short nSrc);
  const COleVariant& operator=(int lSrc);
  const COleVariant& operator=(long lSrc);
  const COleVariant& operator=(float fltSrc);
  const COleVariant& operator=(double dblSrc);
  const COleVariant& operator=(const COleDateTime& dateSrc);
  const COleVariant& operator=(const CByteArray& arrSrc);

  operator LPVARIANT() { return this; }
  operator LPCVARIANT() const { return this; }
};
#define VT_BSTRT VT_BSTR

// ---- COleSafeArray -----------------------------------------------------------------------
// A variant holding a SAFEARRAY (VT_ARRAY | element type). Indices are given left-most
// dimension first; failures raise COleException.

typedef const SAFEARRAY* LPCSAFEARRAY;

class PLATFORM_OLE_API COleSafeArray : public tagVARIANT {
 public:
  COleSafeArray();
  COleSafeArray(const SAFEARRAY& saSrc, VARTYPE vtSrc);
  COleSafeArray(LPCSAFEARRAY pSrc, VARTYPE vtSrc);
  COleSafeArray(const COleSafeArray& saSrc);
  COleSafeArray(const VARIANT& varSrc);
  COleSafeArray(LPCVARIANT pSrc);
  ~COleSafeArray();

  void Clear();
  void Attach(VARIANT& varSrc);
  VARIANT Detach();
  const COleSafeArray& operator=(const COleSafeArray& saSrc);
  const COleSafeArray& operator=(const VARIANT& varSrc);
  operator LPVARIANT() { return this; }
  operator LPCVARIANT() const { return this; }

  void Create(VARTYPE vtSrc, DWORD dwDims, DWORD* rgElements);
  void Create(VARTYPE vtSrc, DWORD dwDims, SAFEARRAYBOUND* rgsabounds);
  void CreateOneDim(VARTYPE vtSrc, DWORD dwElements, const void* pvSrcData = NULL, LONG nLBound = 0);
  DWORD GetOneDimSize();
  void ResizeOneDim(DWORD dwElements);
  void Redim(SAFEARRAYBOUND* psaboundNew);
  void AccessData(void** ppvData);
  void UnaccessData();
  void AllocData();
  void AllocDescriptor(DWORD dwDims);
  void Copy(LPSAFEARRAY* ppsa);
  void GetLBound(DWORD dwDim, LONG* pLBound);
  void GetUBound(DWORD dwDim, LONG* pUBound);
  void GetElement(LONG* rgIndices, void* pvData);
  void PtrOfIndex(LONG* rgIndices, void** ppvData);
  void PutElement(LONG* rgIndices, void* pvData);
  void Lock();
  void Unlock();
  DWORD GetDim();
  DWORD GetElemSize();
  void Destroy();
  void DestroyData();
  void DestroyDescriptor();
};

// ---- COleDispatchDriver --------------------------------------------------------------------

// Parameter descriptions for InvokeHelper: one byte per argument, concatenated.
// VTS_BSTR passes an LPCSTR in the system code page, VTS_WBSTR an LPCOLESTR; VTS_VARIANT
// passes a const VARIANT*; VTS_CY a CY*; the VTS_P... forms pass pointers (by reference).
#define VT_MFCBYREF 0x40
#define VT_BSTRA 0x0E
#define VTS_NONE ""
#define VTS_I2 "\x02"
#define VTS_I4 "\x03"
#define VTS_R4 "\x04"
#define VTS_R8 "\x05"
#define VTS_CY "\x06"
#define VTS_DATE "\x07"
#define VTS_WBSTR "\x08"
#define VTS_DISPATCH "\x09"
#define VTS_SCODE "\x0A"
#define VTS_BOOL "\x0B"
#define VTS_VARIANT "\x0C"
#define VTS_UNKNOWN "\x0D"
#define VTS_BSTR "\x0E"
#define VTS_I1 "\x10"
#define VTS_UI1 "\x11"
#define VTS_UI2 "\x12"
#define VTS_UI4 "\x13"
#define VTS_I8 "\x14"
#define VTS_UI8 "\x15"
#define VTS_PI2 "\x42"
#define VTS_PI4 "\x43"
#define VTS_PR4 "\x44"
#define VTS_PR8 "\x45"
#define VTS_PCY "\x46"
#define VTS_PDATE "\x47"
#define VTS_PBSTR "\x48"
#define VTS_PDISPATCH "\x49"
#define VTS_PSCODE "\x4A"
#define VTS_PBOOL "\x4B"
#define VTS_PVARIANT "\x4C"
#define VTS_PUNKNOWN "\x4D"
#define VTS_PUI1 "\x51"
#define VTS_COLOR VTS_I4
#define VTS_XPOS_PIXELS VTS_I4
#define VTS_YPOS_PIXELS VTS_I4

class PLATFORM_OLE_API COleDispatchDriver {
 public:
  COleDispatchDriver();
  COleDispatchDriver(LPDISPATCH lpDispatch, BOOL bAutoRelease = TRUE);
  COleDispatchDriver(const COleDispatchDriver& dispatchSrc);
  virtual ~COleDispatchDriver();

  LPDISPATCH m_lpDispatch;
  BOOL m_bAutoRelease;

  // A new instance of the class (a ProgID, or "{...}"); FALSE with pError->m_sc set on failure.
  BOOL CreateDispatch(REFCLSID clsid, COleException* pError = NULL);
  BOOL CreateDispatch(LPCSTR lpszProgID, COleException* pError = NULL);
  void AttachDispatch(LPDISPATCH lpDispatch, BOOL bAutoRelease = TRUE);
  LPDISPATCH DetachDispatch();
  void ReleaseDispatch();

  // Calls the member with the arguments described by pbParamInfo (VTS_...); the result is
  // converted to vtRet and stored at pvRet (VT_BSTR into a CString, VT_DISPATCH into an
  // LPDISPATCH holding a new reference, VT_VARIANT into a VARIANT, VT_I4 into a LONG ...).
  // Failures raise COleDispatchException (the object's exception) or COleException.
  void AFX_CDECL InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet, const BYTE* pbParamInfo, ...);
  void InvokeHelperV(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet, const BYTE* pbParamInfo,
                     va_list argList);
  // VT_BSTR passes an LPCSTR.
  void AFX_CDECL SetProperty(DISPID dwDispID, VARTYPE vtProp, ...);
  void GetProperty(DISPID dwDispID, VARTYPE vtProp, void* pvProp) const;

  const COleDispatchDriver& operator=(const COleDispatchDriver& dispatchSrc);
  operator LPDISPATCH() { return m_lpDispatch; }
};

}  // extern "C++"
