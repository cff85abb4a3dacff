// COM core: per-thread initialisation, the class table, in-process servers, GUID text,
// ProgIDs, task memory, error objects and the table of active objects.
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "ole_internal.h"
#include "platform/detail/text.h"
#include "platform/winmodule.h"
#include "platform/winreg.h"

namespace platform::ole {

namespace {

// ---- Initialisation state ---------------------------------------------------------------

struct ThreadInit {
  int count = 0;
  DWORD model = 0;  // COINIT_APARTMENTTHREADED or COINIT_MULTITHREADED
  IErrorInfo* error = nullptr;
  ~ThreadInit();
};
thread_local ThreadInit tInit;
std::atomic<int> gMultithreaded{0};  // threads in the multithreaded apartment

// ---- Class table -----------------------------------------------------------------------

struct RegisteredObject {
  DWORD cookie;
  CLSID clsid;
  IUnknown* object;
  DWORD flags;
};

struct Server {
  HMODULE module = nullptr;
  std::string path;
  LPFNGETCLASSOBJECT getClassObject = nullptr;
  LPFNCANUNLOADNOW canUnloadNow = nullptr;
};

struct ActiveObject {
  DWORD cookie;
  CLSID clsid;
  IUnknown* object;
};

struct GuidLess {
  bool operator()(const GUID& a, const GUID& b) const { return std::memcmp(&a, &b, sizeof(GUID)) < 0; }
};

struct ClassTable {
  std::recursive_mutex lock;
  std::map<GUID, ComCreateFunction, GuidLess> builtins;
  std::map<std::string, CLSID> progIds;  // lower-case ASCII
  std::vector<RegisteredObject> objects;
  std::vector<Server> servers;
  std::vector<ActiveObject> active;
  DWORD nextCookie = 1;
};

ClassTable& Table() {
  static auto* t = new ClassTable;  // outlives the libraries that unregister at unload
  return *t;
}

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return s;
}

ThreadInit::~ThreadInit() {
  if (error) error->Release();
  if (count > 0 && model == COINIT_MULTITHREADED) --gMultithreaded;
}

// A class factory over a built-in creation function.
class BuiltinFactory final : public IClassFactory {
 public:
  explicit BuiltinFactory(ComCreateFunction create) : create_(create) {}
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IClassFactory) {
      *ppv = static_cast<IClassFactory*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
  STDMETHODIMP_(ULONG) Release() override {
    ULONG r = --refs_;
    if (r == 0) delete this;
    return r;
  }
  STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    return create_(outer, riid, ppv);
  }
  STDMETHODIMP LockServer(BOOL) override { return S_OK; }

 private:
  ComCreateFunction create_;
  std::atomic<ULONG> refs_{1};
};

std::string GuidText(REFGUID g) {
  OLECHAR buf[40];
  StringFromGUID2(g, buf, 40);
  std::string s;
  for (int i = 0; buf[i]; ++i) s.push_back(static_cast<char>(buf[i]));
  return s;
}

// The default value of a key below HKEY_CLASSES_ROOT, "" when absent.
std::string ClassesValue(const std::string& subKey) {
  HKEY key;
  if (RegOpenKeyEx(HKEY_CLASSES_ROOT, subKey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return "";
  char buf[1024];
  DWORD size = sizeof buf;
  DWORD type = 0;
  std::string out;
  if (RegQueryValueEx(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(buf), &size) == ERROR_SUCCESS &&
      (type == REG_SZ || type == REG_EXPAND_SZ) && size > 0) {
    out.assign(buf, strnlen(buf, size));
  }
  RegCloseKey(key);
  return out;
}

bool ParseHex(const OLECHAR* p, int digits, unsigned long long* out) {
  unsigned long long v = 0;
  for (int i = 0; i < digits; ++i) {
    OLECHAR c = p[i];
    int d;
    if (c >= u'0' && c <= u'9') d = c - u'0';
    else if (c >= u'a' && c <= u'f') d = c - u'a' + 10;
    else if (c >= u'A' && c <= u'F') d = c - u'A' + 10;
    else return false;
    v = (v << 4) | static_cast<unsigned>(d);
  }
  *out = v;
  return true;
}

// "{8-4-4-4-12}" with the braces.
bool ParseGuid(LPCOLESTR s, GUID* g) {
  if (!s) return false;
  size_t n = 0;
  while (s[n] && n < 40) ++n;
  if (n != 38 || s[0] != u'{' || s[37] != u'}' || s[9] != u'-' || s[14] != u'-' || s[19] != u'-' || s[24] != u'-')
    return false;
  unsigned long long v;
  if (!ParseHex(s + 1, 8, &v)) return false;
  g->Data1 = static_cast<DWORD>(v);
  if (!ParseHex(s + 10, 4, &v)) return false;
  g->Data2 = static_cast<WORD>(v);
  if (!ParseHex(s + 15, 4, &v)) return false;
  g->Data3 = static_cast<WORD>(v);
  const int offsets[8] = {20, 22, 25, 27, 29, 31, 33, 35};
  for (int i = 0; i < 8; ++i) {
    if (!ParseHex(s + offsets[i], 2, &v)) return false;
    g->Data4[i] = static_cast<BYTE>(v);
  }
  return true;
}

std::string NarrowAscii(LPCOLESTR s) {
  std::string out;
  if (!s) return out;
  return Utf16ToAcp(std::u16string_view(s));
}

HRESULT LoadServer(const std::string& path, Server* out) {
  ClassTable& t = Table();
  {
    std::lock_guard<std::recursive_mutex> g(t.lock);
    for (const Server& s : t.servers)
      if (s.path == path) {
        *out = s;
        return S_OK;
      }
  }
  HMODULE m = LoadLibrary(path.c_str());
  if (!m) return CO_E_DLLNOTFOUND;
  Server s;
  s.module = m;
  s.path = path;
  s.getClassObject = reinterpret_cast<LPFNGETCLASSOBJECT>(reinterpret_cast<void*>(GetProcAddress(m, "DllGetClassObject")));
  s.canUnloadNow = reinterpret_cast<LPFNCANUNLOADNOW>(reinterpret_cast<void*>(GetProcAddress(m, "DllCanUnloadNow")));
  if (!s.getClassObject) {
    FreeLibrary(m);
    return CO_E_ERRORINDLL;
  }
  std::lock_guard<std::recursive_mutex> g(t.lock);
  for (const Server& e : t.servers)
    if (e.path == path) {  // another thread loaded it meanwhile
      FreeLibrary(m);
      *out = e;
      return S_OK;
    }
  t.servers.push_back(s);
  *out = s;
  return S_OK;
}

void FreeUnusedServers(bool all) {
  ClassTable& t = Table();
  std::vector<HMODULE> unload;
  {
    std::lock_guard<std::recursive_mutex> g(t.lock);
    for (auto it = t.servers.begin(); it != t.servers.end();) {
      if (all || (it->canUnloadNow && it->canUnloadNow() == S_OK)) {
        unload.push_back(it->module);
        it = t.servers.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (HMODULE m : unload) FreeLibrary(m);
}

// ---- Error objects ----------------------------------------------------------------------

class ErrorObject final : public IErrorInfo, public ICreateErrorInfo {
 public:
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IErrorInfo) {
      *ppv = static_cast<IErrorInfo*>(this);
    } else if (riid == IID_ICreateErrorInfo) {
      *ppv = static_cast<ICreateErrorInfo*>(this);
    } else {
      *ppv = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
  STDMETHODIMP_(ULONG) Release() override {
    ULONG r = --refs_;
    if (r == 0) delete this;
    return r;
  }
  STDMETHODIMP GetGUID(GUID* g) override {
    if (!g) return E_INVALIDARG;
    *g = guid_;
    return S_OK;
  }
  STDMETHODIMP GetSource(BSTR* s) override { return Out(source_, s); }
  STDMETHODIMP GetDescription(BSTR* s) override { return Out(description_, s); }
  STDMETHODIMP GetHelpFile(BSTR* s) override { return Out(helpFile_, s); }
  STDMETHODIMP GetHelpContext(DWORD* c) override {
    if (!c) return E_INVALIDARG;
    *c = helpContext_;
    return S_OK;
  }
  STDMETHODIMP SetGUID(REFGUID g) override {
    guid_ = g;
    return S_OK;
  }
  STDMETHODIMP SetSource(LPOLESTR s) override { return In(s, &source_); }
  STDMETHODIMP SetDescription(LPOLESTR s) override { return In(s, &description_); }
  STDMETHODIMP SetHelpFile(LPOLESTR s) override { return In(s, &helpFile_); }
  STDMETHODIMP SetHelpContext(DWORD c) override {
    helpContext_ = c;
    return S_OK;
  }

 private:
  static HRESULT Out(const std::u16string& v, BSTR* out) {
    if (!out) return E_INVALIDARG;
    *out = SysAllocStringLen(v.data(), static_cast<UINT>(v.size()));
    return S_OK;
  }
  static HRESULT In(LPOLESTR s, std::u16string* v) {
    v->assign(s ? s : u"");
    return S_OK;
  }
  std::atomic<ULONG> refs_{1};
  GUID guid_ = GUID_NULL;
  std::u16string source_, description_, helpFile_;
  DWORD helpContext_ = 0;
};

}  // namespace

bool ThreadCanUseCom() { return tInit.count > 0 || gMultithreaded.load() > 0; }

}  // namespace platform::ole

using namespace platform;
using namespace platform::ole;

// ---- Initialisation ---------------------------------------------------------------------

HRESULT STDAPICALLTYPE CoInitializeEx(LPVOID, DWORD dwCoInit) {
  DWORD model = (dwCoInit & COINIT_APARTMENTTHREADED) ? COINIT_APARTMENTTHREADED : COINIT_MULTITHREADED;
  if (tInit.count > 0) {
    if (tInit.model != model) return RPC_E_CHANGED_MODE;
    ++tInit.count;
    return S_FALSE;
  }
  tInit.count = 1;
  tInit.model = model;
  if (model == COINIT_MULTITHREADED) ++gMultithreaded;
  return S_OK;
}

HRESULT STDAPICALLTYPE CoInitialize(LPVOID reserved) { return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED); }

void STDAPICALLTYPE CoUninitialize() {
  if (tInit.count <= 0) return;
  if (--tInit.count > 0) return;
  if (tInit.model == COINIT_MULTITHREADED) --gMultithreaded;
  if (tInit.error) {
    tInit.error->Release();
    tInit.error = nullptr;
  }
  FreeUnusedServers(false);
}

DWORD STDAPICALLTYPE CoBuildVersion() { return (23u << 16) | 700u; }

bool platform::ComInitialized() { return tInit.count > 0; }

// ---- Class registration -----------------------------------------------------------------

void platform::RegisterComClass(REFCLSID clsid, ComCreateFunction create) {
  ClassTable& t = Table();
  std::lock_guard<std::recursive_mutex> g(t.lock);
  t.builtins[clsid] = create;
}

void platform::UnregisterComClass(REFCLSID clsid) {
  ClassTable& t = Table();
  std::lock_guard<std::recursive_mutex> g(t.lock);
  t.builtins.erase(clsid);
  for (auto it = t.progIds.begin(); it != t.progIds.end();)
    it = it->second == clsid ? t.progIds.erase(it) : std::next(it);
}

void platform::RegisterProgId(const char* progId, REFCLSID clsid) {
  if (!progId || !*progId) return;
  ClassTable& t = Table();
  std::lock_guard<std::recursive_mutex> g(t.lock);
  t.progIds[Lower(progId)] = clsid;
}

HRESULT STDAPICALLTYPE CoRegisterClassObject(REFCLSID rclsid, LPUNKNOWN pUnk, DWORD, DWORD flags,
                                             LPDWORD lpdwRegister) {
  if (!pUnk || !lpdwRegister) return E_INVALIDARG;
  ClassTable& t = Table();
  std::lock_guard<std::recursive_mutex> g(t.lock);
  pUnk->AddRef();
  DWORD cookie = t.nextCookie++;
  t.objects.push_back({cookie, rclsid, pUnk, flags});
  *lpdwRegister = cookie;
  return S_OK;
}

HRESULT STDAPICALLTYPE CoRevokeClassObject(DWORD dwRegister) {
  IUnknown* release = nullptr;
  {
    ClassTable& t = Table();
    std::lock_guard<std::recursive_mutex> g(t.lock);
    for (auto it = t.objects.begin(); it != t.objects.end(); ++it)
      if (it->cookie == dwRegister) {
        release = it->object;
        t.objects.erase(it);
        break;
      }
  }
  if (!release) return CO_E_OBJNOTREG;
  release->Release();
  return S_OK;
}

HRESULT STDAPICALLTYPE CoLockObjectExternal(LPUNKNOWN pUnk, BOOL fLock, BOOL) {
  if (!pUnk) return E_INVALIDARG;
  if (fLock) pUnk->AddRef();
  else pUnk->Release();
  return S_OK;
}

// ---- Creation ---------------------------------------------------------------------------

HRESULT STDAPICALLTYPE CoGetClassObject(REFCLSID rclsid, DWORD dwClsContext, LPVOID, REFIID riid, LPVOID* ppv) {
  if (!ppv) return E_INVALIDARG;
  *ppv = nullptr;
  if (!ThreadCanUseCom()) return CO_E_NOTINITIALIZED;
  ClassTable& t = Table();
  IUnknown* registered = nullptr;
  ComCreateFunction builtin = nullptr;
  {
    std::lock_guard<std::recursive_mutex> g(t.lock);
    for (const RegisteredObject& o : t.objects)
      if (o.clsid == rclsid) {
        registered = o.object;
        registered->AddRef();
        break;
      }
    if (!registered) {
      auto it = t.builtins.find(rclsid);
      if (it != t.builtins.end()) builtin = it->second;
    }
  }
  if (registered) {
    HRESULT hr = registered->QueryInterface(riid, ppv);
    registered->Release();
    return hr;
  }
  if (builtin) {
    auto* f = new BuiltinFactory(builtin);
    HRESULT hr;
    try {
      hr = f->QueryInterface(riid, ppv);
    } catch (...) {
      f->Release();
      throw;
    }
    f->Release();
    return hr;
  }
  if (!(dwClsContext & (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER))) return REGDB_E_CLASSNOTREG;
  std::string path = ClassesValue("CLSID\\" + GuidText(rclsid) + "\\InprocServer32");
  if (path.empty()) return REGDB_E_CLASSNOTREG;
  Server s;
  HRESULT hr = LoadServer(path, &s);
  if (FAILED(hr)) return hr;
  hr = s.getClassObject(rclsid, riid, ppv);
  if (FAILED(hr)) {
    *ppv = nullptr;
    if (hr == E_NOINTERFACE && riid != IID_IClassFactory) return hr;
    return hr == CLASS_E_CLASSNOTAVAILABLE ? REGDB_E_CLASSNOTREG : hr;
  }
  return hr;
}

HRESULT STDAPICALLTYPE CoCreateInstance(REFCLSID rclsid, LPUNKNOWN pUnkOuter, DWORD dwClsContext, REFIID riid,
                                        LPVOID* ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  IClassFactory* factory = nullptr;
  HRESULT hr = CoGetClassObject(rclsid, dwClsContext, nullptr, IID_IClassFactory, reinterpret_cast<void**>(&factory));
  if (FAILED(hr)) return hr;
  try {
    hr = factory->CreateInstance(pUnkOuter, riid, ppv);
  } catch (...) {
    factory->Release();
    throw;
  }
  factory->Release();
  if (FAILED(hr)) *ppv = nullptr;
  return hr;
}

HRESULT STDAPICALLTYPE CoCreateInstanceEx(REFCLSID rclsid, LPUNKNOWN pUnkOuter, DWORD dwClsCtx, COSERVERINFO*,
                                          DWORD dwCount, MULTI_QI* pResults) {
  if (!dwCount || !pResults) return E_INVALIDARG;
  for (DWORD i = 0; i < dwCount; ++i) {
    pResults[i].pItf = nullptr;
    pResults[i].hr = E_NOINTERFACE;
  }
  IUnknown* unk = nullptr;
  HRESULT hr = CoCreateInstance(rclsid, pUnkOuter, dwClsCtx, IID_IUnknown, reinterpret_cast<void**>(&unk));
  if (FAILED(hr)) return hr;
  DWORD got = 0;
  for (DWORD i = 0; i < dwCount; ++i) {
    if (!pResults[i].pIID) continue;
    pResults[i].hr = unk->QueryInterface(*pResults[i].pIID, reinterpret_cast<void**>(&pResults[i].pItf));
    if (SUCCEEDED(pResults[i].hr)) ++got;
  }
  unk->Release();
  if (got == 0) return E_NOINTERFACE;
  return got == dwCount ? S_OK : CO_S_NOTALLINTERFACES;
}

HINSTANCE STDAPICALLTYPE CoLoadLibrary(LPOLESTR lpszLibName, BOOL) {
  if (!lpszLibName) return nullptr;
  return LoadLibrary(NarrowAscii(lpszLibName).c_str());
}

void STDAPICALLTYPE CoFreeLibrary(HINSTANCE hInst) {
  if (hInst) FreeLibrary(hInst);
}

void STDAPICALLTYPE CoFreeAllLibraries() { FreeUnusedServers(true); }
void STDAPICALLTYPE CoFreeUnusedLibraries() { FreeUnusedServers(false); }
void STDAPICALLTYPE CoFreeUnusedLibrariesEx(DWORD, DWORD) { FreeUnusedServers(false); }

// ---- GUID text and ProgIDs ------------------------------------------------------------------

int STDAPICALLTYPE StringFromGUID2(REFGUID g, LPOLESTR lpsz, int cchMax) {
  if (!lpsz || cchMax < 39) return 0;
  char buf[40];
  snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", static_cast<unsigned>(g.Data1),
           g.Data2, g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6],
           g.Data4[7]);
  for (int i = 0; i < 39; ++i) lpsz[i] = static_cast<OLECHAR>(buf[i]);
  return 39;
}

HRESULT STDAPICALLTYPE StringFromCLSID(REFCLSID rclsid, LPOLESTR* lplpsz) {
  if (!lplpsz) return E_INVALIDARG;
  *lplpsz = static_cast<LPOLESTR>(CoTaskMemAlloc(39 * sizeof(OLECHAR)));
  if (!*lplpsz) return E_OUTOFMEMORY;
  StringFromGUID2(rclsid, *lplpsz, 39);
  return S_OK;
}

HRESULT STDAPICALLTYPE StringFromIID(REFIID riid, LPOLESTR* lplpsz) { return StringFromCLSID(riid, lplpsz); }

HRESULT STDAPICALLTYPE IIDFromString(LPCOLESTR lpsz, LPIID lpiid) {
  if (!lpiid) return E_INVALIDARG;
  if (!lpsz) {
    *lpiid = GUID_NULL;
    return S_OK;
  }
  return ParseGuid(lpsz, lpiid) ? S_OK : E_INVALIDARG;
}

HRESULT STDAPICALLTYPE CLSIDFromProgID(LPCOLESTR lpszProgID, LPCLSID lpclsid) {
  if (!lpszProgID || !lpclsid) return E_INVALIDARG;
  std::string name = NarrowAscii(lpszProgID);
  if (name.empty()) return CO_E_CLASSSTRING;
  {
    ClassTable& t = Table();
    std::lock_guard<std::recursive_mutex> g(t.lock);
    auto it = t.progIds.find(Lower(name));
    if (it != t.progIds.end()) {
      *lpclsid = it->second;
      return S_OK;
    }
  }
  // The registry: <ProgID>\CLSID, or <ProgID>\CurVer naming the versioned ProgID.
  for (int hop = 0; hop < 4 && !name.empty(); ++hop) {
    std::string clsid = ClassesValue(name + "\\CLSID");
    if (!clsid.empty()) {
      std::u16string w(clsid.begin(), clsid.end());
      if (ParseGuid(w.c_str(), lpclsid)) return S_OK;
      return CO_E_CLASSSTRING;
    }
    name = ClassesValue(name + "\\CurVer");
  }
  *lpclsid = GUID_NULL;
  return CO_E_CLASSSTRING;
}

HRESULT STDAPICALLTYPE CLSIDFromProgIDEx(LPCOLESTR lpszProgID, LPCLSID lpclsid) {
  return CLSIDFromProgID(lpszProgID, lpclsid);
}

HRESULT STDAPICALLTYPE CLSIDFromString(LPCOLESTR lpsz, LPCLSID pclsid) {
  if (!pclsid) return E_INVALIDARG;
  if (!lpsz || !*lpsz) {
    *pclsid = GUID_NULL;
    return S_OK;
  }
  if (lpsz[0] == u'{') {
    if (ParseGuid(lpsz, pclsid)) return S_OK;
    *pclsid = GUID_NULL;
    return CO_E_CLASSSTRING;
  }
  HRESULT hr = CLSIDFromProgID(lpsz, pclsid);
  return SUCCEEDED(hr) ? hr : CO_E_CLASSSTRING;
}

HRESULT STDAPICALLTYPE ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* lplpszProgID) {
  if (!lplpszProgID) return E_INVALIDARG;
  *lplpszProgID = nullptr;
  std::string found = ClassesValue("CLSID\\" + GuidText(clsid) + "\\ProgID");
  if (found.empty()) {
    ClassTable& t = Table();
    std::lock_guard<std::recursive_mutex> g(t.lock);
    for (const auto& [name, id] : t.progIds)
      if (id == clsid && (found.empty() || name.size() > found.size())) found = name;  // the versioned one
  }
  if (found.empty()) return REGDB_E_CLASSNOTREG;
  std::u16string w = AcpToUtf16(found);
  *lplpszProgID = static_cast<LPOLESTR>(CoTaskMemAlloc((w.size() + 1) * sizeof(OLECHAR)));
  if (!*lplpszProgID) return E_OUTOFMEMORY;
  std::memcpy(*lplpszProgID, w.c_str(), (w.size() + 1) * sizeof(OLECHAR));
  return S_OK;
}

HRESULT STDAPICALLTYPE CoCreateGuid(GUID* pguid) {
  if (!pguid) return E_INVALIDARG;
  BYTE b[16];
  bool ok = false;
  int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    ok = ::read(fd, b, sizeof b) == static_cast<ssize_t>(sizeof b);
    ::close(fd);
  }
  if (!ok) {
    std::random_device rd;
    for (BYTE& x : b) x = static_cast<BYTE>(rd());
  }
  b[7] = static_cast<BYTE>((b[7] & 0x0F) | 0x40);  // version 4 (the high nibble of Data3)
  b[8] = static_cast<BYTE>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
  std::memcpy(pguid, b, sizeof b);
  return S_OK;
}

// ---- Task memory -----------------------------------------------------------------------

LPVOID STDAPICALLTYPE CoTaskMemAlloc(SIZE_T cb) { return std::malloc(cb ? cb : 1); }
LPVOID STDAPICALLTYPE CoTaskMemRealloc(LPVOID pv, SIZE_T cb) {
  if (pv && cb == 0) {
    std::free(pv);
    return nullptr;
  }
  return std::realloc(pv, cb ? cb : 1);
}
void STDAPICALLTYPE CoTaskMemFree(LPVOID pv) { std::free(pv); }

namespace {
class TaskMalloc final : public IMalloc {
 public:
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IMalloc) {
      *ppv = static_cast<IMalloc*>(this);
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP_(void*) Alloc(SIZE_T cb) override { return CoTaskMemAlloc(cb); }
  STDMETHODIMP_(void*) Realloc(void* pv, SIZE_T cb) override { return CoTaskMemRealloc(pv, cb); }
  STDMETHODIMP_(void) Free(void* pv) override { CoTaskMemFree(pv); }
  STDMETHODIMP_(SIZE_T) GetSize(void*) override { return static_cast<SIZE_T>(-1); }
  STDMETHODIMP_(int) DidAlloc(void*) override { return -1; }
  STDMETHODIMP_(void) HeapMinimize() override {}
};
}  // namespace

HRESULT STDAPICALLTYPE CoGetMalloc(DWORD, LPMALLOC* ppMalloc) {
  if (!ppMalloc) return E_INVALIDARG;
  static TaskMalloc m;
  *ppMalloc = &m;
  return S_OK;
}

// ---- Error objects ----------------------------------------------------------------------

HRESULT STDAPICALLTYPE SetErrorInfo(ULONG, IErrorInfo* perrinfo) {
  if (perrinfo) perrinfo->AddRef();
  if (tInit.error) tInit.error->Release();
  tInit.error = perrinfo;
  return S_OK;
}

HRESULT STDAPICALLTYPE GetErrorInfo(ULONG, IErrorInfo** pperrinfo) {
  if (!pperrinfo) return E_INVALIDARG;
  *pperrinfo = tInit.error;
  tInit.error = nullptr;
  return *pperrinfo ? S_OK : S_FALSE;
}

HRESULT STDAPICALLTYPE CreateErrorInfo(ICreateErrorInfo** pperrinfo) {
  if (!pperrinfo) return E_INVALIDARG;
  auto* e = new ErrorObject;
  *pperrinfo = static_cast<ICreateErrorInfo*>(e);
  return S_OK;
}

void platform::ole::SetThreadError(const std::u16string& source, const std::u16string& description) {
  ICreateErrorInfo* create = nullptr;
  if (FAILED(CreateErrorInfo(&create))) return;
  create->SetSource(const_cast<LPOLESTR>(source.c_str()));
  create->SetDescription(const_cast<LPOLESTR>(description.c_str()));
  IErrorInfo* info = nullptr;
  if (SUCCEEDED(create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info)))) {
    SetErrorInfo(0, info);
    info->Release();
  }
  create->Release();
}

// ---- Active objects ---------------------------------------------------------------------

HRESULT STDAPICALLTYPE RegisterActiveObject(IUnknown* punk, REFCLSID rclsid, DWORD, DWORD* pdwRegister) {
  if (!punk || !pdwRegister) return E_INVALIDARG;
  ClassTable& t = Table();
  std::lock_guard<std::recursive_mutex> g(t.lock);
  punk->AddRef();
  DWORD cookie = t.nextCookie++;
  t.active.push_back({cookie, rclsid, punk});
  *pdwRegister = cookie;
  return S_OK;
}

HRESULT STDAPICALLTYPE RevokeActiveObject(DWORD dwRegister, void*) {
  IUnknown* release = nullptr;
  {
    ClassTable& t = Table();
    std::lock_guard<std::recursive_mutex> g(t.lock);
    for (auto it = t.active.begin(); it != t.active.end(); ++it)
      if (it->cookie == dwRegister) {
        release = it->object;
        t.active.erase(it);
        break;
      }
  }
  if (!release) return E_INVALIDARG;
  release->Release();
  return S_OK;
}

HRESULT STDAPICALLTYPE GetActiveObject(REFCLSID rclsid, void*, IUnknown** ppunk) {
  if (!ppunk) return E_INVALIDARG;
  *ppunk = nullptr;
  ClassTable& t = Table();
  std::lock_guard<std::recursive_mutex> g(t.lock);
  for (const ActiveObject& a : t.active)
    if (a.clsid == rclsid) {
      a.object->AddRef();
      *ppunk = a.object;
      return S_OK;
    }
  return MK_E_UNAVAILABLE;
}
