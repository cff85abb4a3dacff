// The script host of user screens: CActiveFormrunner, the automation object
// that owns a screen's engine "JavaScript", is its site and site window and names the
// screen's objects to it; formrunner's type library, made in memory from the class tables
// each script object registers; the table of records that scripts hold as numbers; the
// script log; the limits of .\formrunner.ini; and the Base64 codec of the screen state.
// Everything here is used on the GUI thread only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "formrunner/export.h"
#include "platform/activscp.h"
#include "platform/afxcoll.h"
#include "platform/afxctl.h"
#include "platform/automation.h"
#include "platform/scriptruntime.h"

struct CODE_TABLE;  // the symbol master's record (symboltable/symboltable.h)

// ---------------------------------------------------------------------------------------
// Code-information record: the runtime's description of one symbol, byte-packed. Bytes 0 to 92
// keep their fixed layout; the symbol's CODE_TABLE* at 93 is a real pointer (an in-process
// record), so the record is 93 bytes and a pointer long.
#pragma pack(push, 1)
struct CODE_PARAM {
  char szExchCode[9];       // 0: exchange code, space-padded
  char szCode[31];          // 9: symbol code, space-padded
  char cMarketKind;         // 40: market kind of the symbol
  char szName[21];          // 41: symbol name
  char szFiller[11];        // 62: spaces
  int nPriceDecimals;       // 73: decimal digits of the price
  int nPriceExponent;       // 77
  int nVolumeExponent;      // 81
  int nMoneyExponent;       // 85
  int nMoney2Exponent;      // 89
  CODE_TABLE* pCodeTable;   // 93: the symbol's record, or NULL
};
#pragma pack(pop)
static_assert(offsetof(CODE_PARAM, nPriceDecimals) == 73 && offsetof(CODE_PARAM, pCodeTable) == 93,
              "CODE_PARAM keeps its fixed layout");
// The bytes that are text (0 to 72): a new record has spaces there.
constexpr size_t kCodeParamTextBytes = 73;
// A new record: spaces in bytes 0 to 72, zero from 73 on.
FORMRUNNER_API void InitCodeParam(CODE_PARAM* record);
// A new record (as InitCodeParam) with the first nLength bytes of code right-aligned so that
// its last character lands in byte 39; nLength is cut to 40.
FORMRUNNER_API CODE_PARAM* NewCodeParam(const char* code, int nLength);

// ---------------------------------------------------------------------------------------
// Records that scripts hold as numbers. A 32-bit script number never carries an address: the
// process keeps one table of handles, each a non-zero 32-bit number (positive), for symbol
// records (CODE_TABLE*, the symbol master's, never freed), code records (CODE_PARAM) and
// positions inside a live buffer (screen data, an entity's current data) with its length.
// A handle not in the table, of another kind, or whose record or buffer has gone resolves to
// nothing and writes one script-log line naming the member; the member answers its neutral
// result (0, "", no object).
enum class ScriptHandleKind { kNone = 0, kSymbol = 1, kCodeParam = 2, kPosition = 3 };

class FORMRUNNER_API CScriptHandles {
 public:
  // The process's table.
  static CScriptHandles& Instance();

  // A symbol record: the same record always gives the same handle. 0 for NULL.
  LONG AddSymbol(const CODE_TABLE* pRecord);
  // A code record. With bOwned the table deletes it when the handle is released (a record
  // from NewCodeParam); otherwise its owner keeps it and calls Forget before freeing it.
  // A record already in the table gives its handle. 0 for NULL.
  LONG AddCodeParam(CODE_PARAM* pRecord, BOOL bOwned);
  // The handle of a record in the table, or 0.
  LONG HandleOf(const void* pRecord) const;

  // A live buffer: its owner registers it, tells of each change of place or length, and
  // unregisters it before freeing it; positions in it then resolve to nothing.
  DWORD RegisterBuffer(const BYTE* pData, size_t nLength);
  void UpdateBuffer(DWORD dwBuffer, const BYTE* pData, size_t nLength);
  void UnregisterBuffer(DWORD dwBuffer);
  // A position nOffset bytes into a registered buffer (0 when there is no such buffer).
  LONG AddPosition(DWORD dwBuffer, size_t nOffset);

  // Resolution for a member (lpszMember names it in the log line): NULL, or false, with one
  // log line when the handle is unknown, of another kind or gone.
  const CODE_TABLE* Symbol(LONG nHandle, const char* lpszMember) const;
  CODE_PARAM* CodeParam(LONG nHandle, const char* lpszMember) const;
  // The byte at the position and the bytes from there to the buffer's end (an offset at or
  // past the buffer's current length has gone).
  bool Position(LONG nHandle, const char* lpszMember, const BYTE** ppAt, size_t* pnRemaining) const;
  ScriptHandleKind KindOf(LONG nHandle) const;

  // Takes a handle back (an owned code record is deleted). False when it was not in the table.
  bool Release(LONG nHandle);
  // A code record that its owner is about to free: its handle resolves to nothing from now on.
  void Forget(const void* pRecord);
  // How many handles are held (for tests).
  size_t Count() const;

  struct Impl;

 private:
  CScriptHandles();
  ~CScriptHandles();
  Impl* m_pImpl;
};

// ---------------------------------------------------------------------------------------
// The script log.
constexpr UINT kScriptLogMessage = 7025;                  // to a registered log window
constexpr char kScreenDesignerClass[] = "TivScreenBuilder";  // the screen designer's window
constexpr UINT kScriptLogSendTimeoutMs = 500;             // bound of one line to the designer

// One line of the script log: to the window registered by SetHWNDToLogMsg (message 7025,
// wParam the text, lParam 0); else WM_COPYDATA (dwData 0, the text with its zero) to the
// top-level window of class "TivScreenBuilder" among the user's processes, sent with
// SendMessageTimeout (500 ms, SMTO_ABORTIFHUNG); without either the line is dropped. A
// designer found is remembered while it lives and answers in time; otherwise it is searched
// for again on the next line.
FORMRUNNER_API void WriteScriptLog(const char* lpszText);
// printf form of WriteScriptLog.
FORMRUNNER_API void WriteScriptLogF(const char* lpszFormat, ...) __attribute__((format(printf, 1, 2)));
// The log window (NULL: none); the facade's SetHWNDToLogMsg calls this.
FORMRUNNER_API void SetScriptLogWindow(HWND hWnd);
FORMRUNNER_API HWND GetScriptLogWindow();

// ---------------------------------------------------------------------------------------
// Limits of user-screen scripts: section [Config] of .\formrunner.ini, read at each use.
constexpr char kFormrunnerIni[] = ".\\formrunner.ini";
constexpr int kScriptTimeLimitMinMs = 100;
constexpr int kScriptTimeLimitMaxMs = 60000;

struct ScriptLimits {
  int nTimeLimitMs = platform::kScriptTimeLimitDefaultMs;  // ScriptTimeLimit, per entry
  int nHeapLimitMb = platform::kScriptHeapLimitDefaultMb;  // ScriptHeapLimit, the isolate's
};
// The limits in the file: a key that is missing or has no leading number gives its default,
// a number outside its range the nearest bound (time 100..60000, heap 64..4096).
FORMRUNNER_API ScriptLimits ReadScriptLimits(const char* lpszIniPath = kFormrunnerIni);
// formrunner's one use of the process's script runtime, taken on the first call (on the GUI
// thread, with the heap limit of .\formrunner.ini) and held until the library is unloaded.
FORMRUNNER_API platform::ScriptRuntimeUse& FormrunnerScriptRuntime();

// ---------------------------------------------------------------------------------------
// formrunner's type library, made in memory from the class tables of its script objects:
// library {E683D4C9-76E7-408B-98FF-A7B39AE14B12}, version 1.0, one coclass, dispatch
// interface and event interface per class. No file is written or read. Each family
// registers its classes' tables (static tables that live as long as the process), for
// example at static start-up:
//   const platform::AutomationClass kScreenClass{...};
//   FORMRUNNER_REGISTER_CLASS(kScreenClass);
// A CActiveFormrunner registers its own class too when it is made.
extern "C++" {
// {E683D4C9-76E7-408B-98FF-A7B39AE14B12}
DEFINE_GUID(LIBID_Formrunner, 0xE683D4C9, 0x76E7, 0x408B, 0xA9, 0x8F, 0xF7, 0xB3, 0x9A, 0xE1, 0x4B, 0x12);
}
constexpr WORD kFormrunnerLibMajor = 1;
constexpr WORD kFormrunnerLibMinor = 0;

// Adds a class (once; the same table again is ignored). A class whose CLSID, dispatch IID or
// event IID is already another registered class's is refused (false, one log line).
FORMRUNNER_API bool RegisterFormrunnerClass(const platform::AutomationClass& cls);
// The registered class with that CLSID, dispatch IID or event IID, or NULL.
FORMRUNNER_API const platform::AutomationClass* FindFormrunnerClass(REFGUID guid);
// The library with every class registered so far, with a reference (a class registered later
// makes a new library; one handed out before keeps its classes).
FORMRUNNER_API HRESULT GetFormrunnerTypeLib(ITypeLib** ppLib);
// The type-library loader of one object's cache: with no library cached,
// takes formrunner's (above); when the dispatch type info is not cached, takes the one of
// dispIid; when ppEventInfo is given and not cached, takes the one of eventIid (for an
// interface, the dispatch side of a dual interface instead). Cached pointers hold references.
FORMRUNNER_API HRESULT LoadFormrunnerTypeInfo(ITypeLib** ppLib, REFIID dispIid, REFIID eventIid,
                                              ITypeInfo** ppDispInfo, ITypeInfo** ppEventInfo);

struct FORMRUNNER_API CFormrunnerClassRegistration {
  explicit CFormrunnerClassRegistration(const platform::AutomationClass& cls) { RegisterFormrunnerClass(cls); }
};
#define FORMRUNNER_REGISTER_CLASS_CAT2(a, b) a##b
#define FORMRUNNER_REGISTER_CLASS_CAT(a, b) FORMRUNNER_REGISTER_CLASS_CAT2(a, b)
#define FORMRUNNER_REGISTER_CLASS(table)                                                 \
  static const ::CFormrunnerClassRegistration FORMRUNNER_REGISTER_CLASS_CAT(             \
      g_formrunnerClassRegistration_, __LINE__)(table)

// ---------------------------------------------------------------------------------------
// The event key of a form object: event DISPID n is raised only when the key has at least
// n characters and character n (counted from 1) is '1'.
FORMRUNNER_API BOOL EventKeyAllows(const char* lpszEventKey, DISPID dispid);

// ---------------------------------------------------------------------------------------
// Base64 of the "DLL_FORM" screen state, through basekit's CBase64: standard alphabet,
// '=' filler, CR LF after every 76 characters.
// Characters needed to encode nBytes, the zero included.
FORMRUNNER_API UINT FormrunnerBase64EncodedSize(UINT nBytes);
// Encodes into lpOut (FormrunnerBase64EncodedSize(nBytes) bytes).
FORMRUNNER_API void FormrunnerBase64Encode(const BYTE* lpIn, UINT nBytes, char* lpOut);
// Decodes the text into a new zero-filled buffer (the caller frees it with free()) sized from
// the text's Base64 characters (three bytes per four, less one or two for trailing '=');
// returns that size (0 and a NULL buffer on failure).
FORMRUNNER_API UINT FormrunnerBase64Decode(const char* lpszText, BYTE** ppOut);

// ---------------------------------------------------------------------------------------
// CActiveFormrunner: the script host (base of the Screen object, CScreen, and of the MainAPI
// object, CMainAPI). An automation object (COleControl, built from its class's tables) whose
// interface parts are the engine's site (IActiveScriptSite), its site window
// (IActiveScriptSiteWindow) and its class information (IProvideMultipleClassInfo with
// IProvideClassInfo2 and IProvideClassInfo, answered from formrunner's type library).
class FORMRUNNER_API CActiveFormrunner : public COleControl {
  DECLARE_DYNAMIC(CActiveFormrunner)
 public:
  // Registers the class's tables with formrunner's type library.
  explicit CActiveFormrunner(const platform::AutomationClass& cls);
  // Releases the engine (parser released, engine closed and released) and frees the map.
  ~CActiveFormrunner() override;

  // Starts the engine "JavaScript": the engine by
  // CLSIDFromProgID and CoCreateInstance (CLSCTX_ALL), its parser, this object's site,
  // InitNew, the time limit of .\formrunner.ini, "Screen" entered in the map, the type
  // library added and the named item "Screen" (flags 14), state STARTED. 1 on success; 0 on
  // failure ("### Script Error: %X ###" unless the engine class is unknown).
  BOOL InitFormrunner();
  // Enters the object under the name and adds it as a named item (flags 14); the JavaScript
  // engine is then CONNECTED at once, so the item's events are sunk from now on. 0 without
  // engine or object, or on failure ("### Script Error: %x ###").
  BOOL AddNamedItem(LPCOLESTR lpszName, LPDISPATCH pDispatch);
  // Parses and runs the form's script (flags 0x42), then state CONNECTED. 0 without parser
  // or on failure ("### Script Error: %x ###").
  BOOL RunScriptText(LPCOLESTR lpszScript);
  // Releases the parser, closes and releases the engine. The named-item map is emptied.
  void ReleaseScriptEngine();

  IActiveScript* GetScriptEngine() const { return m_pScriptEngine; }
  IActiveScriptParse* GetScriptParser() const { return m_pScriptParse; }
  // The object entered under the name (multibyte), or NULL; the map holds no reference.
  LPDISPATCH LookupNamedItem(const char* lpszName) const;

  // The event key of the object's form (attribute "EKey"); see EventKeyAllows.
  void SetEventKey(const char* lpszEventKey) { m_strEventKey = lpszEventKey ? lpszEventKey : ""; }
  const CString& GetEventKey() const { return m_strEventKey; }
  BOOL IsEventAllowed(DISPID dispid) const { return EventKeyAllows(m_strEventKey, dispid); }
  // Fires the event when the key allows it (S_OK), else fires nothing and answers S_FALSE; a
  // value-returning event not fired gives its neutral result (0 or "") in result.
  HRESULT FireKeyedEvent(DISPID dispid, std::vector<VARIANT> args, VARIANT* result = nullptr);

  // Site operations, called by the interface parts (a derived class may answer otherwise).
 protected:
  virtual HRESULT OnSiteGetLCID(LCID* plcid);
  virtual HRESULT OnSiteGetItemInfo(LPCOLESTR pstrName, DWORD dwReturnMask, IUnknown** ppiunkItem, ITypeInfo** ppti);
  virtual HRESULT OnSiteScriptError(IActiveScriptError* pError);
  virtual HRESULT OnSiteGetWindow(HWND* phwnd);
  // Class information.
  virtual HRESULT OnGetClassInfo(ITypeInfo** ppTI);
  virtual HRESULT OnGetGUID(DWORD dwGuidKind, GUID* pGUID);
  virtual HRESULT OnGetInfoOfIndex(ULONG iti, DWORD dwFlags, ITypeInfo** pptiCoClass, DWORD* pdwTIFlags,
                                   ULONG* pcdispidReserved, IID* piidPrimary, IID* piidSource);

  IUnknown* GetInterfacePart(REFIID iid) override;

  // Type-library cache of this object (LoadFormrunnerTypeInfo).
  HRESULT LoadTypeInfo(BOOL bEventInfo);
  ITypeLib* m_pTypeLib = nullptr;
  ITypeInfo* m_pDispTypeInfo = nullptr;
  ITypeInfo* m_pEventTypeInfo = nullptr;

  // The host's fields, in order.
  CMapStringToPtr m_mapNamedItems;              // item name -> IDispatch*, no reference
  IActiveScriptParse* m_pScriptParse = nullptr;  // owned reference
  IActiveScript* m_pScriptEngine = nullptr;      // owned reference
  LPCOLESTR m_lpszEngineName = u"JavaScript";
  CString m_strEventKey;

 public:
  struct InterfaceParts;

 private:
  InterfaceParts* m_pParts;  // the three interface parts
};
