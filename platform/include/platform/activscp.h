/*
 * Declares the binary contract between a script host and a script engine, with no implementation.
 * The host hands its site to the engine through IActiveScript, names the objects scripts may use,
 * and passes source text through IActiveScriptParse. The engine calls back on the site to resolve
 * those names and to report state changes, results and errors. All the interfaces derive directly
 * from IUnknown, so one is reached from another on the same object by QueryInterface. Method
 * order, parameter types and constant values must stay as they are, because separately built
 * callers depend on them.
 */
#pragma once
// Active Scripting: the engine's IActiveScript and IActiveScriptParse, and the host's
// IActiveScriptSite, IActiveScriptSiteWindow and the error it is given. The layer's engine
// "JavaScript" (CLSID_JavaScriptEngine, found by CLSIDFromProgID) runs on the process's
// script runtime (platform/scriptruntime.h).
#include "platform/ole2.h"
#include "platform/oleauto.h"

extern "C++" {

// {BB1A2AE1-A4F9-11CF-8F20-00805F2CD064}
DEFINE_GUID(IID_IActiveScript, 0xBB1A2AE1, 0xA4F9, 0x11CF, 0x8F, 0x20, 0x00, 0x80, 0x5F, 0x2C, 0xD0, 0x64);
// {C7EF7658-E1EE-480E-97EA-D52CB4D76D17}: the form with pointer-sized source cookies.
DEFINE_GUID(IID_IActiveScriptParse, 0xC7EF7658, 0xE1EE, 0x480E, 0x97, 0xEA, 0xD5, 0x2C, 0xB4, 0xD7, 0x6D, 0x17);
// {DB01A1E3-A42B-11CF-8F20-00805F2CD064}
DEFINE_GUID(IID_IActiveScriptSite, 0xDB01A1E3, 0xA42B, 0x11CF, 0x8F, 0x20, 0x00, 0x80, 0x5F, 0x2C, 0xD0, 0x64);
// {D10F6761-83E9-11CF-8F20-00805F2CD064}
DEFINE_GUID(IID_IActiveScriptSiteWindow, 0xD10F6761, 0x83E9, 0x11CF, 0x8F, 0x20, 0x00, 0x80, 0x5F, 0x2C, 0xD0,
            0x64);
// {EAE1BA61-A4ED-11CF-8F20-00805F2CD064}
DEFINE_GUID(IID_IActiveScriptError, 0xEAE1BA61, 0xA4ED, 0x11CF, 0x8F, 0x20, 0x00, 0x80, 0x5F, 0x2C, 0xD0, 0x64);
// The layer's engine "JavaScript". {5D3A8B0E-2C47-4F61-9E8A-6B1F0C2D7E94}
DEFINE_GUID(CLSID_JavaScriptEngine, 0x5D3A8B0E, 0x2C47, 0x4F61, 0x9E, 0x8A, 0x6B, 0x1F, 0x0C, 0x2D, 0x7E, 0x94);

// The numbers do not follow the life cycle: INITIALIZED is 5, above CLOSED at 4. Compare states
// for equality, not with less-than or greater-than.
typedef enum tagSCRIPTSTATE {
  SCRIPTSTATE_UNINITIALIZED = 0,
  SCRIPTSTATE_STARTED = 1,
  SCRIPTSTATE_CONNECTED = 2,
  SCRIPTSTATE_DISCONNECTED = 3,
  SCRIPTSTATE_CLOSED = 4,
  SCRIPTSTATE_INITIALIZED = 5,
} SCRIPTSTATE;

typedef enum tagSCRIPTTHREADSTATE {
  SCRIPTTHREADSTATE_NOTINSCRIPT = 0,
  SCRIPTTHREADSTATE_RUNNING = 1,
} SCRIPTTHREADSTATE;

typedef DWORD SCRIPTTHREADID;
// The special ids are the top values of an unsigned 32-bit DWORD: 0xFFFFFFFF here, then 0xFFFFFFFE
// and 0xFFFFFFFD. A real thread id must not take one of them.
#define SCRIPTTHREADID_CURRENT ((SCRIPTTHREADID)-1)
#define SCRIPTTHREADID_BASE ((SCRIPTTHREADID)-2)
#define SCRIPTTHREADID_ALL ((SCRIPTTHREADID)-3)

// AddNamedItem flags.
#define SCRIPTITEM_ISVISIBLE 0x00000002
// Each flag is a separate bit, so they combine with OR; a visible item with global members is
// 0x0000000A.
#define SCRIPTITEM_ISSOURCE 0x00000004
#define SCRIPTITEM_GLOBALMEMBERS 0x00000008
#define SCRIPTITEM_ISPERSISTENT 0x00000040
#define SCRIPTITEM_CODEONLY 0x00000200
#define SCRIPTITEM_NOCODE 0x00000400

// GetItemInfo masks.
#define SCRIPTINFO_IUNKNOWN 0x00000001
// A caller wanting both the object and its type information passes 0x00000003. The mask tells
// GetItemInfo which of its two output pointers to fill.
#define SCRIPTINFO_ITYPEINFO 0x00000002

// ParseScriptText flags.
#define SCRIPTTEXT_DELAYEXECUTION 0x00000001
// The flag families overlap in value: 0x00000002 also stands for SCRIPTITEM_ISVISIBLE and
// SCRIPTINFO_ITYPEINFO. The compiler cannot catch a flag passed to the wrong method, since they
// are all plain numbers.
#define SCRIPTTEXT_ISVISIBLE 0x00000002
#define SCRIPTTEXT_ISEXPRESSION 0x00000020
#define SCRIPTTEXT_ISPERSISTENT 0x00000040
#define SCRIPTTEXT_HOSTMANAGESSOURCE 0x00000080

// An error that the engine reported to the site's OnScriptError.
#define SCRIPT_E_REPORTED ((HRESULT)0x80020101L)

// Passed to the site's OnScriptError. The source context is a DWORD here but pointer-sized in
// IActiveScriptParse, so a host that identifies sources by cookie should keep its cookies within
// 32 bits.
interface IActiveScriptError : public IUnknown {
  STDMETHOD(GetExceptionInfo)(EXCEPINFO* pexcepinfo) PURE;
  STDMETHOD(GetSourcePosition)(DWORD* pdwSourceContext, ULONG* pulLineNumber, LONG* plCharacterPosition) PURE;
  STDMETHOD(GetSourceLineText)(BSTR* pbstrSourceLine) PURE;
};
PLATFORM_ASSOCIATE_IID(IActiveScriptError, IID_IActiveScriptError);

// Implemented by the host. By COM's rules, interface pointers and strings returned through its
// output parameters belong to the engine, which releases or frees them.
interface IActiveScriptSite : public IUnknown {
  STDMETHOD(GetLCID)(LCID* plcid) PURE;
  STDMETHOD(GetItemInfo)(LPCOLESTR pstrName, DWORD dwReturnMask, IUnknown** ppiunkItem, ITypeInfo** ppti) PURE;
  STDMETHOD(GetDocVersionString)(BSTR* pbstrVersion) PURE;
  STDMETHOD(OnScriptTerminate)(const VARIANT* pvarResult, const EXCEPINFO* pexcepinfo) PURE;
  STDMETHOD(OnStateChange)(SCRIPTSTATE ssScriptState) PURE;
  STDMETHOD(OnScriptError)(IActiveScriptError* pscripterror) PURE;
  STDMETHOD(OnEnterScript)() PURE;
  STDMETHOD(OnLeaveScript)() PURE;
};
PLATFORM_ASSOCIATE_IID(IActiveScriptSite, IID_IActiveScriptSite);

// Separate from IActiveScriptSite, so a host without a window can leave it out and an engine has
// to query the site for it.
interface IActiveScriptSiteWindow : public IUnknown {
  STDMETHOD(GetWindow)(HWND* phwnd) PURE;
  STDMETHOD(EnableModeless)(BOOL fEnable) PURE;
};
PLATFORM_ASSOCIATE_IID(IActiveScriptSiteWindow, IID_IActiveScriptSiteWindow);

// Implemented by the engine. Site and engine can hold references to each other, so the host calls
// Close to end the engine's use of the site instead of relying on the last Release.
interface IActiveScript : public IUnknown {
  STDMETHOD(SetScriptSite)(IActiveScriptSite* pass) PURE;
  STDMETHOD(GetScriptSite)(REFIID riid, void** ppvObject) PURE;
  STDMETHOD(SetScriptState)(SCRIPTSTATE ss) PURE;
  STDMETHOD(GetScriptState)(SCRIPTSTATE* pssState) PURE;
  STDMETHOD(Close)() PURE;
  STDMETHOD(AddNamedItem)(LPCOLESTR pstrName, DWORD dwFlags) PURE;
  STDMETHOD(AddTypeLib)(REFGUID rguidTypeLib, DWORD dwMajor, DWORD dwMinor, DWORD dwFlags) PURE;
  STDMETHOD(GetScriptDispatch)(LPCOLESTR pstrItemName, IDispatch** ppdisp) PURE;
  STDMETHOD(GetCurrentScriptThreadID)(SCRIPTTHREADID* pstidThread) PURE;
  STDMETHOD(GetScriptThreadID)(DWORD dwWin32ThreadId, SCRIPTTHREADID* pstidThread) PURE;
  STDMETHOD(GetScriptThreadState)(SCRIPTTHREADID stidThread, SCRIPTTHREADSTATE* pstsState) PURE;
  STDMETHOD(InterruptScriptThread)(SCRIPTTHREADID stidThread, const EXCEPINFO* pexcepinfo, DWORD dwFlags) PURE;
  STDMETHOD(Clone)(IActiveScript** ppscript) PURE;
};
PLATFORM_ASSOCIATE_IID(IActiveScript, IID_IActiveScript);

// Obtained from the engine object by QueryInterface. The cookie and starting line number travel
// with the source text so that later errors can be traced to the host's own document.
interface IActiveScriptParse : public IUnknown {
  STDMETHOD(InitNew)() PURE;
  STDMETHOD(AddScriptlet)(LPCOLESTR pstrDefaultName, LPCOLESTR pstrCode, LPCOLESTR pstrItemName,
                          LPCOLESTR pstrSubItemName, LPCOLESTR pstrEventName, LPCOLESTR pstrDelimiter,
                          DWORD_PTR dwSourceContextCookie, ULONG ulStartingLineNumber, DWORD dwFlags,
                          BSTR* pbstrName, EXCEPINFO* pexcepinfo) PURE;
  STDMETHOD(ParseScriptText)(LPCOLESTR pstrCode, LPCOLESTR pstrItemName, IUnknown* punkContext,
                             LPCOLESTR pstrDelimiter, DWORD_PTR dwSourceContextCookie, ULONG ulStartingLineNumber,
                             DWORD dwFlags, VARIANT* pvarResult, EXCEPINFO* pexcepinfo) PURE;
};
PLATFORM_ASSOCIATE_IID(IActiveScriptParse, IID_IActiveScriptParse);

}  // extern "C++"
