// Modules: LoadLibrary and friends on dlopen, with a table of small module handles.
#include "platform/winmodule.h"

#include <dirent.h>
#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/detail/modules.h"
#include "platform/detail/paths.h"
#include "platform/detail/text.h"
#include "platform/winkernel.h"

namespace {

constexpr uintptr_t kProgramHandle = 0x00400000;
constexpr uintptr_t kFirstHandle = 0x10000000;
constexpr uintptr_t kHandleStep = 0x10000;
constexpr uintptr_t kLastHandle = 0x7fff0000;

typedef BOOL(WINAPI* DllMainProc)(HINSTANCE, DWORD, LPVOID);

struct Module {
  uintptr_t handle = 0;
  std::string path;      // Linux path (library, bundle or program)
  std::string realPath;  // identity for sharing one entry between names
  std::string stem;      // lower-case name without "lib", ".so", ".dll"
  void* dl = nullptr;
  void* bundle = nullptr;
  std::function<void(void*)> closeBundle;
  DllMainProc dllMain = nullptr;  // called on attach and detach
  int refs = 1;
  bool pinned = false;  // the program, or a library the program was linked with
  bool dataFile = false;
  bool program = false;
};

struct Table {
  std::recursive_mutex lock;
  std::map<uintptr_t, std::shared_ptr<Module>> modules;
  uintptr_t next = kFirstHandle;
  std::vector<std::pair<int, platform::DataModuleOpener>> openers;
  int nextOpener = 1;
};

Table& TheTable() {
  static auto* t = new Table;
  return *t;
}

std::string LowerAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return s;
}

bool EndsWith(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string CurrentDirectory() {
  char buf[4096];
  return getcwd(buf, sizeof buf) ? std::string(buf) : std::string(".");
}

std::string RealPath(const std::string& path) {
  char* r = realpath(path.c_str(), nullptr);
  if (!r) return path;
  std::string out = r;
  free(r);
  return out;
}

bool IsRegularFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The entry of folder whose name equals one of the wanted names, ignoring ASCII case.
std::string FindInFolder(const std::string& folder, const std::vector<std::string>& wanted) {
  for (const std::string& w : wanted) {
    std::string exact = folder + "/" + w;
    if (IsRegularFile(exact)) return exact;
  }
  DIR* dir = opendir(folder.c_str());
  if (!dir) return {};
  std::vector<std::string> lower;
  for (const std::string& w : wanted) lower.push_back(LowerAscii(w));
  std::string found;
  size_t bestRank = lower.size();
  while (dirent* e = readdir(dir)) {
    std::string name = LowerAscii(e->d_name);
    for (size_t i = 0; i < lower.size() && i < bestRank; ++i) {
      if (name == lower[i] && IsRegularFile(folder + "/" + e->d_name)) {
        found = folder + "/" + e->d_name;
        bestRank = i;
      }
    }
  }
  closedir(dir);
  return found;
}

// How a module name maps onto files.
struct Mapping {
  std::string stem;                  // UTF-8, letter case as written
  std::vector<std::string> folders;  // where to look
  std::string library;               // the shared library found, "" if none
  bool programName = false;          // names the program itself
};

std::string StemOfLibrary(std::string file) {
  size_t so = LowerAscii(file).find(".so");
  if (so != std::string::npos) file.resize(so);
  if (LowerAscii(file).rfind("lib", 0) == 0 && file.size() > 3) file.erase(0, 3);
  return file;
}

// With programFolderOnly a bare name is looked for in the program folder alone, never in the
// current folder or on the dynamic linker's search path (LOAD_LIBRARY_SEARCH_APPLICATION_DIR).
Mapping MapName(const char* name, bool programFolderOnly = false) {
  Mapping m;
  std::string sys = name;
  // The folder part ends at the last single-byte separator.
  size_t cut = std::string::npos;
  const char* begin = sys.c_str();
  const char* end = begin + sys.size();
  for (size_t i = 0; i < sys.size();) {
    int len = platform::AcpCharLength(begin + i, end);
    if (len <= 1) {
      if (sys[i] == '\\' || sys[i] == '/') cut = i;
      len = 1;
    }
    i += static_cast<size_t>(len);
  }
  std::string file = platform::AcpToUtf8(cut == std::string::npos ? sys : sys.substr(cut + 1));
  if (cut != std::string::npos) {
    std::string folder = cut == 0 ? sys.substr(0, 1) : sys.substr(0, cut);
    std::string resolved = platform::ResolvePath(folder.c_str());
    m.folders.push_back(resolved.empty() ? CurrentDirectory() : resolved);
  } else {
    m.folders.push_back(platform::ProgramFolder());
    std::string cwd = CurrentDirectory();
    if (!programFolderOnly && RealPath(cwd) != RealPath(m.folders.front())) m.folders.push_back(cwd);
  }
  std::string lower = LowerAscii(file);
  if (EndsWith(lower, ".so") || lower.find(".so.") != std::string::npos) {
    m.stem = StemOfLibrary(file);
    if (cut != std::string::npos) {
      std::string resolved = platform::ResolvePath(name);
      if (IsRegularFile(resolved)) m.library = resolved;
    } else {
      for (const std::string& f : m.folders) {
        m.library = FindInFolder(f, {file});
        if (!m.library.empty()) break;
      }
      if (m.library.empty() && !programFolderOnly) m.library = file;  // left to the dynamic linker's search
    }
    return m;
  }
  for (const char* ext : {".dll", ".exe", ".ocx"}) {
    if (EndsWith(lower, ext)) {
      file.resize(file.size() - 4);
      break;
    }
  }
  m.stem = file;
  if (file.empty()) return m;
  for (const std::string& f : m.folders) {
    m.library = FindInFolder(f, {"lib" + file + ".so", file + ".so"});
    if (!m.library.empty()) break;
  }
  std::string program = platform::ProgramPath();
  std::string programFile = program.substr(program.rfind('/') + 1);
  if (m.library.empty() && LowerAscii(programFile) == LowerAscii(file) &&
      (cut == std::string::npos || RealPath(m.folders.front()) == RealPath(platform::ProgramFolder())))
    m.programName = true;
  return m;
}

// The link map of the object a dlopen handle stands for.
struct link_map* LinkMapOf(void* dl) {
  struct link_map* lm = nullptr;
  if (!dl || dlinfo(dl, RTLD_DI_LINKMAP, &lm) != 0) return nullptr;
  return lm;
}

// Looks a symbol up in the object itself, not in what it depends on.
void* OwnSymbol(void* dl, const char* name) {
  dlerror();
  void* sym = dlsym(dl, name);
  if (!sym) return nullptr;
  Dl_info info;
  struct link_map* where = nullptr;
  if (!dladdr1(sym, &info, reinterpret_cast<void**>(&where), RTLD_DL_LINKMAP) || !where) return nullptr;
  return where == LinkMapOf(dl) ? sym : nullptr;
}

HMODULE ToHandle(uintptr_t h) { return reinterpret_cast<HMODULE>(h); }

std::string& LastError() {
  thread_local std::string message;
  return message;
}

std::shared_ptr<Module> ProgramModule();

// Adds a module to the table; call with the table locked.
uintptr_t Insert(const std::shared_ptr<Module>& m, uintptr_t flagBits) {
  Table& t = TheTable();
  for (;;) {
    uintptr_t h = t.next | flagBits;
    t.next += kHandleStep;
    if (t.next >= kLastHandle) t.next = kFirstHandle;
    if (!t.modules.count(h)) {
      m->handle = h;
      t.modules[h] = m;
      return h;
    }
  }
}

std::shared_ptr<Module> Lookup(HMODULE module) {
  uintptr_t h = reinterpret_cast<uintptr_t>(module);
  if (!module || h == kProgramHandle) return ProgramModule();
  Table& t = TheTable();
  std::lock_guard<std::recursive_mutex> guard(t.lock);
  auto it = t.modules.find(h);
  return it == t.modules.end() ? nullptr : it->second;
}

bool AskOpeners(const platform::DataModuleRequest& request, platform::DataModule* out) {
  std::vector<platform::DataModuleOpener> openers;
  {
    Table& t = TheTable();
    std::lock_guard<std::recursive_mutex> guard(t.lock);
    for (auto& [id, opener] : t.openers) openers.push_back(opener);
  }
  for (auto& opener : openers) {
    platform::DataModule dm;
    if (opener(request, &dm) && dm.bundle) {
      *out = std::move(dm);
      return true;
    }
  }
  return false;
}

std::shared_ptr<Module> ProgramModule() {
  static std::shared_ptr<Module> program = [] {
    auto m = std::make_shared<Module>();
    m->handle = kProgramHandle;
    m->path = platform::ProgramPath();
    m->realPath = RealPath(m->path);
    m->stem = LowerAscii(m->path.substr(m->path.rfind('/') + 1));
    m->dl = dlopen(nullptr, RTLD_NOW);
    m->pinned = true;
    m->program = true;
    return m;
  }();
  return program;
}

// Finds a module of the table by its file or its name; call with the table locked.
std::shared_ptr<Module> FindLoaded(const std::string& realPath, const std::string& stem, bool dataFile) {
  for (auto& [h, m] : TheTable().modules) {
    if (m->dataFile != dataFile) continue;
    if (!realPath.empty() ? m->realPath == realPath : m->stem == LowerAscii(stem)) return m;
  }
  return nullptr;
}

void CloseModule(const std::shared_ptr<Module>& m, bool detach) {
  if (detach && m->dllMain) m->dllMain(ToHandle(m->handle), DLL_PROCESS_DETACH, nullptr);
  if (m->bundle && m->closeBundle) m->closeBundle(m->bundle);
  m->bundle = nullptr;
  if (m->dl) dlclose(m->dl);
  m->dl = nullptr;
}

HMODULE Load(LPCSTR fileName, DWORD flags) {
  if (!fileName || !*fileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  Mapping map = MapName(fileName, (flags & LOAD_LIBRARY_SEARCH_APPLICATION_DIR) != 0);
  bool dataOnly = flags & (LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_DATAFILE_EXCLUSIVE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (map.programName && !dataOnly) return ToHandle(ProgramModule()->handle);
  bool libraryFile = !map.library.empty() && map.library.find('/') != std::string::npos;
  std::string real = libraryFile ? RealPath(map.library) : map.library;
  Table& t = TheTable();
  {
    std::lock_guard<std::recursive_mutex> guard(t.lock);
    if (!real.empty()) {
      if (auto m = FindLoaded(real, map.stem, dataOnly)) {
        if (!m->pinned) ++m->refs;
        return ToHandle(m->handle);
      }
    }
    if (!dataOnly && !real.empty() && ProgramModule()->realPath == real) return ToHandle(kProgramHandle);
  }

  auto m = std::make_shared<Module>();
  m->dataFile = dataOnly;
  m->stem = LowerAscii(map.stem);
  bool alreadyLoaded = false;
  if (!dataOnly && !map.library.empty()) {
    int mode = (flags & DONT_RESOLVE_DLL_REFERENCES) ? RTLD_LAZY : RTLD_NOW;
    void* existing = dlopen(map.library.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (existing) {
      alreadyLoaded = true;
      m->dl = existing;
    } else {
      m->dl = dlopen(map.library.c_str(), mode | RTLD_LOCAL);
    }
    if (!m->dl) {
      const char* why = dlerror();
      LastError() = why ? why : "";
      SetLastError(ERROR_MOD_NOT_FOUND);
      return nullptr;
    }
    struct link_map* lm = LinkMapOf(m->dl);
    m->path = lm && lm->l_name && lm->l_name[0] ? lm->l_name : map.library;
    m->realPath = RealPath(m->path);
  } else if (dataOnly && libraryFile) {
    m->path = map.library;
    m->realPath = real;
  } else if (dataOnly && map.programName) {
    m->path = ProgramModule()->path;
    m->realPath = ProgramModule()->realPath;
  }

  platform::DataModuleRequest req;
  req.name = fileName;
  req.stem = map.stem;
  req.folders = map.folders;
  req.libraryPath = m->path;
  req.dataOnly = dataOnly;
  platform::DataModule dm;
  if (AskOpeners(req, &dm)) {
    m->bundle = dm.bundle;
    m->closeBundle = std::move(dm.close);
    if (m->path.empty()) {
      m->path = dm.path;
      m->realPath = RealPath(dm.path);
    }
  }
  if (!m->dl && !m->bundle && m->path.empty()) {
    LastError() = "no library or resource bundle found for " + map.stem;
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }

  uintptr_t handle = 0;
  {
    std::lock_guard<std::recursive_mutex> guard(t.lock);
    // The same module under another name, or loaded by another thread meanwhile.
    if (auto other = FindLoaded(m->realPath, m->stem, dataOnly)) {
      if (!other->pinned) ++other->refs;
      handle = other->handle;
    } else {
      uintptr_t bits = !dataOnly ? 0 : (flags & LOAD_LIBRARY_AS_IMAGE_RESOURCE) ? 2 : 1;
      Insert(m, bits);
    }
  }
  if (handle) {
    CloseModule(m, false);
    return ToHandle(handle);
  }
  handle = m->handle;
  if (m->dl && !alreadyLoaded && !(flags & DONT_RESOLVE_DLL_REFERENCES)) {
    m->dllMain = reinterpret_cast<DllMainProc>(OwnSymbol(m->dl, "DllMain"));
    if (m->dllMain && !m->dllMain(ToHandle(handle), DLL_PROCESS_ATTACH, nullptr)) {
      {
        std::lock_guard<std::recursive_mutex> guard(t.lock);
        t.modules.erase(handle);
      }
      CloseModule(m, true);
      SetLastError(ERROR_DLL_INIT_FAILED);
      return nullptr;
    }
  }
  return ToHandle(handle);
}

// Registers a library the process has loaded by other means (linked with the program);
// such a module is never unloaded by FreeLibrary.
std::shared_ptr<Module> AdoptLoaded(const std::string& name) {
  void* dl = dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD);
  if (!dl) return nullptr;
  struct link_map* lm = LinkMapOf(dl);
  std::string path = lm && lm->l_name && lm->l_name[0] ? lm->l_name : name;
  if (path.find('/') == std::string::npos) {
    dlclose(dl);  // the program itself
    return nullptr;
  }
  std::string real = RealPath(path);
  Table& t = TheTable();
  std::lock_guard<std::recursive_mutex> guard(t.lock);
  if (auto m = FindLoaded(real, {}, false)) {
    dlclose(dl);
    return m;
  }
  auto m = std::make_shared<Module>();
  m->dl = dl;
  m->path = path;
  m->realPath = real;
  m->stem = LowerAscii(StemOfLibrary(path.substr(path.rfind('/') + 1)));
  m->pinned = true;
  Insert(m, 0);
  return m;
}

void CopyPath(const std::string& sys, LPSTR out, DWORD size, DWORD* result) {
  if (sys.size() < size) {
    memcpy(out, sys.data(), sys.size());
    out[sys.size()] = '\0';
    *result = static_cast<DWORD>(sys.size());
    return;
  }
  // Windows' rule: size-1 characters and a NUL, the return value is size.
  size_t n = 0;
  const char* begin = sys.c_str();
  const char* end = begin + sys.size();
  while (n < size - 1) {
    int len = platform::AcpCharLength(begin + n, end);
    if (len <= 0) len = 1;
    if (n + static_cast<size_t>(len) > size - 1) break;
    n += static_cast<size_t>(len);
  }
  memcpy(out, begin, n);
  memset(out + n, 0, size - n);
  *result = size;
  SetLastError(ERROR_INSUFFICIENT_BUFFER);
}

}  // namespace

namespace platform {

std::string ProgramPath() {
  static const std::string path = [] {
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
  }();
  return path;
}

std::string ProgramFolder() {
  std::string p = ProgramPath();
  size_t slash = p.rfind('/');
  if (slash == std::string::npos) return CurrentDirectory();
  return slash == 0 ? "/" : p.substr(0, slash);
}

std::string LastModuleError() { return LastError(); }

std::string FindModuleFile(const char* name) {
  if (!name || !*name) return {};
  Mapping m = MapName(name);
  return m.library.find('/') != std::string::npos ? m.library : std::string();
}

int RegisterDataModuleOpener(DataModuleOpener opener) {
  Table& t = TheTable();
  int id;
  {
    std::lock_guard<std::recursive_mutex> guard(t.lock);
    id = t.nextOpener++;
    t.openers.emplace_back(id, opener);
  }
  // The program is loaded already: let the new opener attach its resources.
  auto program = ProgramModule();
  if (GetModuleBundle(ToHandle(kProgramHandle))) return id;
  DataModuleRequest req;
  req.name = ToSystemPath(program->path);
  req.stem = program->path.substr(program->path.rfind('/') + 1);
  req.folders.push_back(ProgramFolder());
  req.libraryPath = program->path;
  req.program = true;
  DataModule dm;
  if (opener(req, &dm) && dm.bundle && !AttachModuleBundle(ToHandle(kProgramHandle), dm.bundle, dm.close) && dm.close)
    dm.close(dm.bundle);
  return id;
}

void UnregisterDataModuleOpener(int id) {
  Table& t = TheTable();
  std::lock_guard<std::recursive_mutex> guard(t.lock);
  for (auto it = t.openers.begin(); it != t.openers.end(); ++it) {
    if (it->first == id) {
      t.openers.erase(it);
      return;
    }
  }
}

bool GetModuleInfo(HMODULE module, ModuleInfo* info) {
  auto m = Lookup(module);
  if (!m || !info) return false;
  std::lock_guard<std::recursive_mutex> guard(TheTable().lock);
  info->path = m->path;
  info->dl = m->dl;
  info->bundle = m->bundle;
  info->dataFile = m->dataFile;
  info->program = m->program;
  return true;
}

std::string GetModulePath(HMODULE module) {
  ModuleInfo info;
  return GetModuleInfo(module, &info) ? info.path : std::string();
}

void* GetModuleDlHandle(HMODULE module) {
  ModuleInfo info;
  return GetModuleInfo(module, &info) ? info.dl : nullptr;
}

void* GetModuleBundle(HMODULE module) {
  ModuleInfo info;
  return GetModuleInfo(module, &info) ? info.bundle : nullptr;
}

bool AttachModuleBundle(HMODULE module, void* bundle, std::function<void(void*)> close) {
  auto m = Lookup(module);
  if (!m || !bundle) return false;
  std::lock_guard<std::recursive_mutex> guard(TheTable().lock);
  if (m->bundle) return false;
  m->bundle = bundle;
  m->closeBundle = std::move(close);
  return true;
}

std::vector<HMODULE> LoadedModules() {
  std::vector<HMODULE> out{ToHandle(ProgramModule()->handle)};
  Table& t = TheTable();
  std::lock_guard<std::recursive_mutex> guard(t.lock);
  for (auto& [h, m] : t.modules) out.push_back(ToHandle(h));
  return out;
}

}  // namespace platform

HMODULE WINAPI LoadLibrary(LPCSTR fileName) { return Load(fileName, 0); }

HMODULE WINAPI LoadLibraryEx(LPCSTR fileName, HANDLE reserved, DWORD flags) { return Load(fileName, flags); }

BOOL WINAPI FreeLibrary(HMODULE module) {
  uintptr_t h = reinterpret_cast<uintptr_t>(module);
  if (h == kProgramHandle) return TRUE;
  std::shared_ptr<Module> m;
  {
    Table& t = TheTable();
    std::lock_guard<std::recursive_mutex> guard(t.lock);
    auto it = t.modules.find(h);
    if (!module || it == t.modules.end()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    if (it->second->pinned) return TRUE;
    if (--it->second->refs > 0) return TRUE;
    m = it->second;
    t.modules.erase(it);
  }
  CloseModule(m, true);
  return TRUE;
}

FARPROC WINAPI GetProcAddress(HMODULE module, LPCSTR procName) {
  if (!procName || IS_INTRESOURCE(procName)) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  auto m = Lookup(module);
  if (!m) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  void* sym = m->dl ? OwnSymbol(m->dl, procName) : nullptr;
  if (!sym) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<FARPROC>(sym);
}

HMODULE WINAPI GetModuleHandle(LPCSTR moduleName) {
  if (!moduleName) return ToHandle(ProgramModule()->handle);
  Mapping map = MapName(moduleName);
  if (map.programName) return ToHandle(kProgramHandle);
  bool libraryFile = map.library.find('/') != std::string::npos;
  std::string real = libraryFile ? RealPath(map.library) : std::string();
  {
    Table& t = TheTable();
    std::lock_guard<std::recursive_mutex> guard(t.lock);
    if (auto m = FindLoaded(real, map.stem, false)) return ToHandle(m->handle);
    if (!real.empty() && real == ProgramModule()->realPath) return ToHandle(kProgramHandle);
  }
  if (!map.library.empty()) {
    if (auto m = AdoptLoaded(map.library)) return ToHandle(m->handle);
  }
  SetLastError(ERROR_MOD_NOT_FOUND);
  return nullptr;
}

BOOL WINAPI GetModuleHandleEx(DWORD flags, LPCSTR moduleName, HMODULE* module) {
  if (!module) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *module = nullptr;
  if ((flags & GET_MODULE_HANDLE_EX_FLAG_PIN) && (flags & GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  HMODULE h = nullptr;
  if (flags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS) {
    Dl_info info;
    struct link_map* lm = nullptr;
    if (!moduleName || !dladdr1(moduleName, &info, reinterpret_cast<void**>(&lm), RTLD_DL_LINKMAP) || !lm) {
      SetLastError(ERROR_MOD_NOT_FOUND);
      return FALSE;
    }
    if (!lm->l_name || !lm->l_name[0] || lm == LinkMapOf(ProgramModule()->dl)) {
      h = ToHandle(kProgramHandle);
    } else if (auto m = AdoptLoaded(lm->l_name)) {
      h = ToHandle(m->handle);
    }
  } else {
    h = GetModuleHandle(moduleName);
  }
  if (!h) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return FALSE;
  }
  if (!(flags & GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT)) {
    Table& t = TheTable();
    std::lock_guard<std::recursive_mutex> guard(t.lock);
    auto it = t.modules.find(reinterpret_cast<uintptr_t>(h));
    if (it != t.modules.end()) {
      if (flags & GET_MODULE_HANDLE_EX_FLAG_PIN) it->second->pinned = true;
      else if (!it->second->pinned) ++it->second->refs;
    }
  }
  *module = h;
  return TRUE;
}

DWORD WINAPI GetModuleFileName(HMODULE module, LPSTR fileName, DWORD size) {
  auto m = Lookup(module);
  if (!m) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return 0;
  }
  if (!fileName || size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::string path;
  {
    std::lock_guard<std::recursive_mutex> guard(TheTable().lock);
    path = m->path;
  }
  DWORD result;
  CopyPath(platform::ToSystemPath(path), fileName, size, &result);
  return result;
}

BOOL WINAPI DisableThreadLibraryCalls(HMODULE module) { return TRUE; }
