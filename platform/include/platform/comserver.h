#pragma once
// The kit of an in-process COM server with one class. The server gives its names, its class
// and its method table; the kit does the rest:
// - InprocServer: the library's application object (of the server's own class, derived from
//   InprocServerApp, made and started in the server's own module state, which then uses the
//   language resource library the server's loader gives, or the module's own resources
//   without one), the class object, the unload check and the registration by the library's
//   registry script. PLATFORM_INPROC_SERVER_EXPORTS makes the five entry points from it.
// - DispatchTable: the IDispatch side of the class's dual interface, served from one table of
//   methods, DISPID n at row n; there is no type library, the type information is made from
//   the same rows. TableDispatch gives a class the four IDispatch methods from its table, and
//   DispatchRow makes a row from an interface method: Invoke reads each argument as its
//   parameter's type (a text from VT_BSTR, VT_NULL or VT_EMPTY; LONG*, LONG_PTR* and double*
//   from VT_BYREF with VT_I4, VT_I8 and VT_R8; a number from anything that converts to VT_I8)
//   and answers the method's HRESULT, also as the call's VT_I4 result when it succeeds.
#include <atomic>
#include <deque>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/afxwin.h"
#include "platform/automation.h"

#ifndef PLATFORM_OLE_API
#define PLATFORM_OLE_API PLATFORM_EXPORT
#endif

struct AFX_MODULE_STATE;

namespace platform {

class InprocServerApp;
struct InprocServerClass;

// A new App (an InprocServerApp with its constructor) for the server.
template <class App>
InprocServerApp* NewServerApp(const InprocServerClass& cls, HINSTANCE hInstance, const CString& folder) {
  return new App(cls, hInstance, folder);
}

// What one server is.
struct InprocServerClass {
  const char* appName;  // the application object's name
  const char* exeName;  // its module name, which also names its profile (<exeName>.INI)
  CLSID clsid;
  IID iid;              // the class's dual interface
  UINT registryScript;  // the REGISTRY resource that registration runs
  AFX_MODULE_STATE* (*moduleState)();   // the library's own state, current in every entry point
  std::atomic<long>& (*objectCount)();  // the class's live objects
  HRESULT (*newObject)(REFIID riid, void** ppv);      // a new object, as riid asks: NewServerObject<T>
  HINSTANCE (*loadLanguage)(const CString& folder);  // the language library from folder; null for none
  // The library's application object (its own class, NewServerApp<App>).
  InprocServerApp* (*newApp)(const InprocServerClass& cls, HINSTANCE hInstance, const CString& folder);
};

// The library's application object: the server's names, its module's own profile, and at
// InitInstance the language library from the folder as the module state's resources.
class PLATFORM_OLE_API InprocServerApp : public CWinApp {
 public:
  InprocServerApp(const InprocServerClass& cls, HINSTANCE hInstance, const CString& folder);

  BOOL InitInstance() override;
  int ExitInstance() override;

  HINSTANCE m_hLanguage = nullptr;

 private:
  const InprocServerClass& m_class;
  CString m_folder;
};

// A new T (which starts with one reference) asked for riid.
template <class T>
HRESULT NewServerObject(REFIID riid, void** ppv) {
  auto* object = new T;
  const HRESULT hr = object->QueryInterface(riid, ppv);
  object->Release();
  return hr;
}

class PLATFORM_OLE_API InprocServer {
 public:
  explicit InprocServer(const InprocServerClass& cls) : m_class(cls) {}
  InprocServer(const InprocServer&) = delete;
  InprocServer& operator=(const InprocServer&) = delete;

  // Makes the application object in the library's state (once) and runs its InitInstance:
  // hInstance is the library's module, programFolder the folder (with a trailing '/') its
  // language library is loaded from. FALSE when InitInstance fails; TRUE when it is started.
  BOOL Start(HINSTANCE hInstance, const CString& programFolder);
  // Ends and deletes the application object, freeing its language library.
  void Stop();
  // The language library the start loaded; null when it kept the module's own resources.
  HINSTANCE LanguageHandle() const;

  // DllMain: the attach starts the server from the library's own folder, the detach stops it.
  BOOL Main(HINSTANCE hInstance, DWORD reason);
  // DllGetClassObject: asked for the class's interface or IDispatch, a new object (hosts ask
  // either way); for anything else, the class factory asked for riid.
  HRESULT GetClassObject(REFCLSID rclsid, REFIID riid, void** ppv);
  // DllCanUnloadNow: S_OK once no object, class factory or lock is left.
  HRESULT CanUnloadNow() const;
  // DllRegisterServer (true) and DllUnregisterServer (false): the registry script, in the
  // library's state; SELFREG_E_CLASS when it is missing or does not run.
  HRESULT Register(bool bRegister) const;

 private:
  // The library's folder, with a trailing '/'; empty when unknown.
  CString ModuleFolder() const;

  InprocServerClass m_class;
  HINSTANCE m_hModule = nullptr;
  std::atomic<long> m_locks{0};
  InprocServerApp* m_pApp = nullptr;
};

// One row of a dispatch table.
struct DispatchMethod {
  DISPID dispid;
  const char* name;
  const char* help;
  int argumentCount;
  VARTYPE argumentTypes[8];  // as Invoke reads them; VT_EMPTY past the count
  // Reads the arguments and calls the method on object, an object of the table's interface.
  HRESULT (*invoke)(IDispatch* object, DISPPARAMS* params, UINT* argError);
};

class PLATFORM_OLE_API DispatchTable {
 public:
  // rows[n - 1] is DISPID n; the rows must outlive the table. className names the class in
  // the type information.
  DispatchTable(const char* className, REFCLSID clsid, REFIID iid, const DispatchMethod* rows, int count);

  const DispatchMethod* Rows(int* count) const;
  // The row of a DISPID; null for none.
  const DispatchMethod* Find(DISPID id) const;

  HRESULT GetTypeInfoCount(UINT* pctinfo) const;
  HRESULT GetTypeInfo(UINT iTInfo, ITypeInfo** ppTInfo) const;
  // The first name by its row's name, in any case; the methods take no named arguments.
  HRESULT GetIDsOfNames(LPOLESTR* rgszNames, UINT cNames, DISPID* rgDispId) const;
  HRESULT Invoke(IDispatch* object, DISPID dispIdMember, WORD wFlags, DISPPARAMS* pDispParams, VARIANT* pVarResult,
                 UINT* puArgErr) const;

 private:
  const DispatchMethod* m_rows;
  int m_count;
  AutomationClass m_described;
};

// The dual interface I of a class, its IDispatch side served from the table table() answers.
template <class I, const DispatchTable& (*table)()>
class TableDispatch : public I {
 public:
  STDMETHODIMP GetTypeInfoCount(UINT* pctinfo) override { return table().GetTypeInfoCount(pctinfo); }
  STDMETHODIMP GetTypeInfo(UINT iTInfo, LCID, ITypeInfo** ppTInfo) override {
    return table().GetTypeInfo(iTInfo, ppTInfo);
  }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* rgszNames, UINT cNames, LCID, DISPID* rgDispId) override {
    return table().GetIDsOfNames(rgszNames, cNames, rgDispId);
  }
  STDMETHODIMP Invoke(DISPID dispIdMember, REFIID, LCID, WORD wFlags, DISPPARAMS* pDispParams, VARIANT* pVarResult,
                      EXCEPINFO*, UINT* puArgErr) override {
    return table().Invoke(this, dispIdMember, wFlags, pDispParams, pVarResult, puArgErr);
  }
};

namespace dispatch_detail {

// The arguments of one call, which arrive last-first in rgvarg, read by their index from the
// first; the first failure is kept with its place in rgvarg.
class PLATFORM_OLE_API ArgumentReader {
 public:
  explicit ArgumentReader(DISPPARAMS* params) : m_params(params) {}

  LPSTR Text(UINT index);  // null for VT_NULL and VT_EMPTY; kept alive by the reader
  LONG* LongRef(UINT index);
  LONG_PTR* PointerRef(UINT index);
  double* DoubleRef(UINT index);
  LONGLONG Number(UINT index);

  HRESULT Status() const { return m_status; }
  UINT Failed() const { return m_failed; }

 private:
  const VARIANT* At(UINT index) const;
  void Fail(UINT index);

  DISPPARAMS* m_params;
  std::deque<std::string> m_texts;  // a deque: the texts handed out stay where they are
  HRESULT m_status = S_OK;
  UINT m_failed = 0;
};

template <class T>
T Read(ArgumentReader& reader, UINT index) {
  if constexpr (std::is_same_v<T, LPSTR>) return reader.Text(index);
  else if constexpr (std::is_same_v<T, LONG*>) return reader.LongRef(index);
  else if constexpr (std::is_same_v<T, LONG_PTR*>) return reader.PointerRef(index);
  else if constexpr (std::is_same_v<T, double*>) return reader.DoubleRef(index);
  else return static_cast<T>(reader.Number(index));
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

template <class M>
struct Method;

template <class I, class... A>
struct Method<HRESULT (STDMETHODCALLTYPE I::*)(A...)> {
  static_assert(sizeof...(A) <= 8);
  using Interface = I;
  static constexpr int kArity = static_cast<int>(sizeof...(A));
  static constexpr VARTYPE kKinds[] = {KindOf<A>()..., VT_EMPTY};

  template <HRESULT (STDMETHODCALLTYPE I::*method)(A...), size_t... Index>
  static HRESULT Call(I* object, ArgumentReader& reader, std::index_sequence<Index...>) {
    // Braces read the arguments in order, so the first failure is the first argument's.
    std::tuple<A...> args{Read<A>(reader, static_cast<UINT>(Index))...};
    if (reader.Status() != S_OK) return reader.Status();
    return std::apply([&](A... a) { return (object->*method)(a...); }, args);
  }
};

template <auto method>
HRESULT InvokeRow(IDispatch* object, DISPPARAMS* params, UINT* argError) {
  using M = Method<decltype(method)>;
  if (params->cNamedArgs != 0) return DISP_E_NONAMEDARGS;
  if (params->cArgs != static_cast<UINT>(M::kArity)) return DISP_E_BADPARAMCOUNT;
  ArgumentReader reader(params);
  const HRESULT hr = M::template Call<method>(static_cast<typename M::Interface*>(object), reader,
                                              std::make_index_sequence<M::kArity>{});
  if (reader.Status() != S_OK && argError != nullptr) *argError = reader.Failed();
  return hr;
}

}  // namespace dispatch_detail

// The row of the interface method `method` (a pointer to a member of the table's interface).
template <auto method>
constexpr DispatchMethod DispatchRow(DISPID dispid, const char* name, const char* help) {
  using M = dispatch_detail::Method<decltype(method)>;
  DispatchMethod row{dispid, name, help, M::kArity, {}, &dispatch_detail::InvokeRow<method>};
  for (int i = 0; i < M::kArity; ++i) row.argumentTypes[i] = M::kKinds[i];
  return row;
}

}  // namespace platform

// The five entry points of the in-process server that `server` (an InprocServer) is.
#define PLATFORM_INPROC_SERVER_EXPORTS(server)                                                                   \
  extern "C" PLATFORM_EXPORT BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD reason, LPVOID) {                   \
    return (server).Main(hInstance, reason);                                                                     \
  }                                                                                                              \
  STDAPI DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {                                          \
    return (server).GetClassObject(rclsid, riid, ppv);                                                           \
  }                                                                                                              \
  STDAPI DllCanUnloadNow() { return (server).CanUnloadNow(); }                                                   \
  STDAPI DllRegisterServer() { return (server).Register(true); }                                                 \
  STDAPI DllUnregisterServer() { return (server).Register(false); }
