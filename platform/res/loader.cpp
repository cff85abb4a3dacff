// The resource loader: bundles (format in bundle_format.h) mapped read-only and attached to
// modules through the data-module opener, FindResource and friends, string tables, the
// framework's resource handle and chain, and CString's string loader.
#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>

#include "bundle_format.h"
#include "platform/afxstr.h"
#include "platform/detail/modules.h"
#include "platform/detail/resources.h"
#include "platform/detail/gdi.h"
#include "platform/detail/text.h"
#include "platform/winkernel.h"
#include "platform/winmodule.h"
#include "platform/winnls.h"
#include "resources_internal.h"

namespace platform::res {

using resfile::Get16;
using resfile::Get32;

namespace {

// Maps resource bundles, checks their layout once on opening, and answers lookups with pointers
// straight into the mapping. A static object registers the hooks; Opener then finds a module's
// bundle, enters it in LiveBundles and passes ownership to the data module, whose close callback
// takes it out again. Lookups go through ParseKey, BundleOf and Bundle::Find, and the Entry found
// doubles as the resource handle. BundleLock guards the live set and the last error text; the
// module chain has its own lock. Neither mutex is recursive, so a holder must not call a function
// that takes the same one.
std::mutex& BundleLock() {
  static std::mutex m;
  return m;
}
std::set<const Bundle*>& LiveBundles() {
  static std::set<const Bundle*> s;
  return s;
}
std::string& LastError() {
  static std::string e;
  return e;
}

// Bytes above 0x7F pass through unchanged, so multi-byte UTF-8 characters stay intact and the
// locale has no influence.
std::string UpperAscii(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

std::string LowerAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Reads a name field of the directory; false when it points outside the pool.
bool ReadName(uint32_t v, const unsigned char* pool, uint32_t poolSize, Key* out) {
  // Without the flag the field is a numeric id that must fit 16 bits; with it, the remaining bits
  // are a pool offset to a 16-bit length followed by the name's bytes.
  if (!(v & resfile::kNameFlag)) {
    if (v > 0xFFFF) return false;
    out->isId = true;
    out->id = static_cast<WORD>(v);
    return true;
  }
  uint32_t off = v & ~resfile::kNameFlag;
  // Testing off first keeps the subtraction from wrapping. With a pool of 10 bytes and off 9, one
  // byte is left, too few for the length, so the name is rejected.
  if (off > poolSize || poolSize - off < 2) return false;
  uint32_t len = Get16(pool + off);
  if (poolSize - off - 2 < len) return false;
  out->isId = false;
  out->name.assign(reinterpret_cast<const char*>(pool + off + 2), len);
  return true;
}

// Stops at the first bad field and puts the reason in why. Entries point into p instead of copying
// it, so the memory must outlive the bundle.
std::unique_ptr<Bundle> Parse(const unsigned char* p, size_t size, std::string* why) {
  auto fail = [&](const char* what) {
    *why = what;
    return nullptr;
  };
  if (size < resfile::kHeaderSize) return fail("file too short for a bundle header");
  if (std::memcmp(p, resfile::kMagic, 8) != 0) return fail("not a resource bundle");
  if (Get32(p + 8) != resfile::kVersion) return fail("unsupported bundle version");
  uint32_t count = Get32(p + 12), dirOffset = Get32(p + 16), poolOffset = Get32(p + 20), poolSize = Get32(p + 24),
           fileSize = Get32(p + 28);
  if (fileSize != size) return fail("bundle size does not match its header");
  // The product is formed in 64 bits because a large count times the entry size could wrap in 32
  // bits and pass the test. dirOffset is compared with size before being subtracted from it.
  if (dirOffset < resfile::kHeaderSize || dirOffset > size ||
      static_cast<uint64_t>(count) * resfile::kEntrySize > size - dirOffset)
    return fail("directory outside the file");
  if (poolOffset > size || poolSize > size - poolOffset) return fail("name pool outside the file");
  auto b = std::make_unique<Bundle>();
  // Reserved after the directory check, so a damaged count cannot ask for more entries than the
  // file has room for.
  b->entries.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    const unsigned char* e = p + dirOffset + static_cast<size_t>(i) * resfile::kEntrySize;
    Entry en;
    if (!ReadName(Get32(e), p + poolOffset, poolSize, &en.type) ||
        !ReadName(Get32(e + 4), p + poolOffset, poolSize, &en.name))
      return fail("resource name outside the name pool");
    en.lang = Get16(e + 8);
    uint32_t off = Get32(e + 12), len = Get32(e + 16);
    if (off > size || len > size - off) return fail("resource data outside the file");
    // Strings and templates are read in place as 16-bit units.
    if (off % 4 != 0) return fail("resource data not 4-byte aligned");
    en.data = p + off;
    en.size = len;
    // The bundle lives on the heap, so this back pointer stays valid when the unique_ptr is moved
    // or released.
    en.owner = b.get();
    b->entries.push_back(std::move(en));
  }
  return b;
}

}  // namespace

std::unique_ptr<Bundle> OpenBundle(const std::string& path, std::string* why) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *why = "cannot open " + path + ": " + std::strerror(errno);
    return nullptr;
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    *why = path + " is not a regular file";
    return nullptr;
  }
  size_t size = static_cast<size_t>(st.st_size);
  // mmap refuses a length of zero, so an empty file keeps a null pointer; Parse rejects it by size
  // before reading a byte.
  void* map = size ? mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0) : nullptr;
  // The mapping stays valid after its descriptor is closed.
  close(fd);
  if (size && map == MAP_FAILED) {
    *why = "cannot map " + path;
    return nullptr;
  }
  std::string reason;
  auto b = Parse(static_cast<const unsigned char*>(map), size, &reason);
  if (!b) {
    if (map) munmap(map, size);
    *why = "resource bundle " + path + " is damaged: " + reason;
    return nullptr;
  }
  // The bundle takes over the mapping here, after parsing has succeeded; until then the failure
  // branch above has to unmap it.
  b->map = map;
  b->mapSize = size;
  b->path = path;
  return b;
}

// Unmapping invalidates the data pointer of every entry and any string view or locked resource
// taken from this bundle.
Bundle::~Bundle() {
  if (map) munmap(map, mapSize);
}

bool ParseKey(LPCSTR s, Key* out) {
  if (!s) return false;
  if (IS_INTRESOURCE(s)) {
    out->isId = true;
    out->id = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(s));
    return true;
  }
  // "#123" means the numeric id 123. A bare "#", a non-digit or a value above 65535 is refused;
  // testing the limit after each digit also keeps v from overflowing.
  if (s[0] == '#') {
    unsigned long v = 0;
    const char* q = s + 1;
    if (!*q) return false;
    for (; *q; ++q) {
      if (*q < '0' || *q > '9') return false;
      v = v * 10 + static_cast<unsigned long>(*q - '0');
      if (v > 0xFFFF) return false;
    }
    out->isId = true;
    out->id = static_cast<WORD>(v);
    return true;
  }
  // Names are compared as UTF-8 with ASCII letters in upper case. ReadName does no such folding on
  // the stored names.
  out->isId = false;
  out->name = UpperAscii(AcpToUtf8(s));
  return true;
}

// An exact language match returns at once. Otherwise the first entry with the same primary
// language wins, then the neutral one, then the first of any language. With exactLang there is no
// fallback, and with lang 0 the primary-language step is skipped.
const Entry* Bundle::Find(const Key& type, const Key& name, WORD lang, bool exactLang) const {
  const Entry* neutral = nullptr;
  const Entry* primary = nullptr;
  const Entry* any = nullptr;
  for (const Entry& e : entries) {
    if (!(e.type == type) || !(e.name == name)) continue;
    if (e.lang == lang) return &e;
    if (exactLang) continue;
    if (!primary && lang && PRIMARYLANGID(e.lang) == PRIMARYLANGID(lang)) primary = &e;
    if (!neutral && e.lang == 0) neutral = &e;
    if (!any) any = &e;
  }
  if (exactLang) return nullptr;
  return primary ? primary : neutral ? neutral : any;
}

bool Bundle::HasType(const Key& type) const {
  for (const Entry& e : entries)
    if (e.type == type) return true;
  return false;
}

HMODULE ModuleOrProgram(HMODULE module) { return module ? module : GetModuleHandle(nullptr); }

// The module's pointer is looked up in the live set before being handed out, so a bundle that has
// been closed gives nullptr.
const Bundle* BundleOf(HMODULE module) {
  auto* b = static_cast<const Bundle*>(GetModuleBundle(ModuleOrProgram(module)));
  if (!b) return nullptr;
  std::lock_guard<std::mutex> g(BundleLock());
  return LiveBundles().count(b) ? b : nullptr;
}

const Entry* FindEntry(HMODULE module, LPCSTR name, LPCSTR type, WORD lang, bool exactLang) {
  Key t, n;
  // Each way to fail sets its own error code: a malformed key, a module without a bundle, an
  // absent type, and an absent name or language.
  if (!ParseKey(type, &t) || !ParseKey(name, &n)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const Bundle* b = BundleOf(module);
  if (!b) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return nullptr;
  }
  if (!b->HasType(t)) {
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return nullptr;
  }
  // Without a language the user's is preferred, then neutral, then any.
  const Entry* e = b->Find(t, n, lang ? lang : GetUserDefaultUILanguage(), exactLang);
  // The second, lenient lookup separates a name that exists in another language from one that does
  // not exist.
  if (!e) SetLastError(exactLang && b->Find(t, n, lang, false) ? ERROR_RESOURCE_LANG_NOT_FOUND
                                                               : ERROR_RESOURCE_NAME_NOT_FOUND);
  return e;
}

// The handle is compared with the address range of each live bundle's entries and is not
// dereferenced, so a stale handle can be tested. This relies on entries not being resized after
// Parse.
bool EntryIsLive(const Entry* e) {
  if (!e) return false;
  std::lock_guard<std::mutex> g(BundleLock());
  for (const Bundle* b : LiveBundles())
    if (!b->entries.empty() && e >= b->entries.data() && e < b->entries.data() + b->entries.size()) return true;
  return false;
}

// Gives the bytes from p to the end of the resource holding it: 30 for a pointer 10 bytes into a
// 40-byte resource. The start of an empty resource gives 0, which differs from kNotInResource.
size_t BytesInResource(const void* p) {
  auto* c = static_cast<const unsigned char*>(p);
  std::lock_guard<std::mutex> g(BundleLock());
  for (const Bundle* b : LiveBundles())
    for (const Entry& e : b->entries)
      if (c == e.data || (c > e.data && c < e.data + e.size)) return static_cast<size_t>(e.data + e.size - c);
  return kNotInResource;
}

bool ResourceBytes(HMODULE module, LPCSTR name, LPCSTR type, const unsigned char** data, size_t* size) {
  const Entry* e = FindEntry(module, name, type, 0, false);
  if (!e) return false;
  *data = e->data;
  *size = e->size;
  return true;
}

// The UTF-16 string id of a module; false when missing.
bool FindString(HMODULE module, UINT id, std::u16string_view* out) {
  const unsigned char* p;
  size_t size;
  DWORD err = GetLastError();
  // Strings are stored in blocks of 16, numbered from 1. Id 100 is in block (100 >> 4) + 1 = 7, at
  // slot 100 & 15 = 4.
  if (!ResourceBytes(module, MAKEINTRESOURCE((id >> 4) + 1), RT_STRING, &p, &size)) return false;
  // Once the block is found the caller's last error is put back, so an empty slot returns false
  // without changing it.
  SetLastError(err);
  size_t pos = 0;
  for (UINT k = 0; k < 16; ++k) {
    if (size - pos < 2) return false;
    size_t len = Get16(p + pos);
    pos += 2;
    // Compares in 16-bit units: with 7 bytes left at most 3 units fit, and a length of 4 is
    // refused.
    if ((size - pos) / 2 < len) return false;
    if (k == (id & 15)) {
      // Unused slots in a block have length 0, so an empty string cannot be told from a missing
      // one.
      if (len == 0) return false;
      // The block's bytes are 2-byte aligned inside a 4-byte aligned block.
      *out = std::u16string_view(reinterpret_cast<const char16_t*>(p + pos), len);
      return true;
    }
    pos += len * 2;
  }
  return false;
}

// ---- The framework's resource handle and chain -----------------------------------------

namespace {

// lock guards all the other fields. The hooks are copied out under it and called after it is
// released, so they may call back into functions that take it.
struct ChainState {
  std::mutex lock;
  HINSTANCE handle = nullptr;  // nullptr: the program
  ResourceHandleGetter get = nullptr;
  ResourceHandleSetter set = nullptr;
  std::vector<HINSTANCE> chain;
};
ChainState& Chain() {
  static ChainState s;
  return s;
}

// The first module in search order with a non-empty string wins; out is left alone when none has
// it.
BOOL StringLoaderHook(UINT id, CString& out) {
  for (HINSTANCE m : ResourceSearchOrder()) {
    std::u16string_view s;
    if (FindString(m, id, &s)) {
      out = Utf16ToAcp(s).c_str();
      return TRUE;
    }
  }
  return FALSE;
}

// Opens "<stem>.res" (letter case ignored) in the request's folders.
std::string FindBundleFile(const std::string& folder, const std::string& stem) {
  std::string want = LowerAscii(stem + ".res");
  DIR* d = opendir(folder.empty() ? "." : folder.c_str());
  if (!d) return "";
  std::string found;
  while (dirent* e = readdir(d)) {
    // An inexact match is kept while the scan goes on, since an exact one may follow. With several
    // inexact matches the last one read is used.
    if (LowerAscii(e->d_name) == want) {
      found = (folder.empty() ? std::string(".") : folder) + "/" + e->d_name;
      if (e->d_name == stem + ".res") break;  // exact case wins
    }
  }
  closedir(d);
  return found;
}

// The library's own folder is searched before the request's folders. Returning false without an
// error code set here means no bundle was found.
bool Opener(const DataModuleRequest& req, DataModule* out) {
  std::vector<std::string> folders;
  if (!req.libraryPath.empty()) {
    size_t cut = req.libraryPath.rfind('/');
    folders.push_back(cut == std::string::npos ? std::string(".") : req.libraryPath.substr(0, cut));
  }
  for (const std::string& f : req.folders) folders.push_back(f);
  std::string stem = req.stem;
  if (req.program) {
    // When the path has no slash, rfind gives npos and adding 1 wraps to 0, so the whole path is
    // taken.
    stem = req.libraryPath.substr(req.libraryPath.rfind('/') + 1);
  } else {
    // A library file "libfoo.so" has the bundle "foo.res".
    std::string lower = LowerAscii(stem);
    if (lower.size() > 3 && lower.ends_with(".so")) stem.resize(stem.size() - 3);
    if (LowerAscii(stem).starts_with("lib") && !req.libraryPath.empty()) stem = stem.substr(3);
    size_t slash = stem.rfind('/');
    if (slash != std::string::npos) stem = stem.substr(slash + 1);
  }
  for (const std::string& f : folders) {
    std::string path = FindBundleFile(f, stem);
    if (path.empty()) continue;
    std::string why;
    std::unique_ptr<Bundle> b = OpenBundle(path, &why);
    // A damaged bundle ends the search instead of falling through to a later folder, and the
    // reason is kept for LastBundleError.
    if (!b) {
      {
        std::lock_guard<std::mutex> g(BundleLock());
        LastError() = why;
      }
      std::fprintf(stderr, "%s\n", why.c_str());
      SetLastError(ERROR_BAD_FORMAT);
      return false;
    }
    {
      std::lock_guard<std::mutex> g(BundleLock());
      // BundleOf refuses bundles outside this set, so the bundle is entered before its pointer is
      // handed over.
      LiveBundles().insert(b.get());
    }
    out->bundle = b.release();
    out->path = path;
    // Leaves the live set before being deleted, so that lookups walking the set under the lock do
    // not meet a freed bundle.
    out->close = [](void* p) {
      auto* bundle = static_cast<Bundle*>(p);
      {
        std::lock_guard<std::mutex> g(BundleLock());
        LiveBundles().erase(bundle);
      }
      delete bundle;
    };
    return true;
  }
  return false;
}

// Writes the low 16 bits, low byte first, as the icon file layout requires on any host.
void Put16(std::vector<uint8_t>* out, uint32_t v) {
  out->push_back(static_cast<uint8_t>(v));
  out->push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>* out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// Rebuilds an .ico or .cur file from an icon or cursor group and its images.
bool AssembleIconFile(HMODULE module, const uint8_t* group, size_t size, bool cursor, std::vector<uint8_t>* out) {
  constexpr size_t kEntry = 14;
  if (size < 6 || Get16(group + 2) != (cursor ? 2 : 1)) return false;
  size_t count = Get16(group + 4);
  if (count == 0 || size < 6 + count * kEntry) return false;
  struct Part {
    const uint8_t* entry;
    const uint8_t* data;
    size_t size;
  };
  // All images are found before out is touched, so a missing one leaves the caller's buffer as it
  // was.
  std::vector<Part> parts;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* e = group + 6 + i * kEntry;
    const void* data = nullptr;
    size_t dataSize = 0;
    LPCSTR image = MAKEINTRESOURCE(Get16(e + 12));
    if (!FindResourceData(module, image, MAKEINTRESOURCE(cursor ? 1 : 3), &data, &dataSize)) return false;
    if (cursor && dataSize < 4) return false;
    parts.push_back({e, static_cast<const uint8_t*>(data), dataSize});
  }
  out->clear();
  Put16(out, 0);
  Put16(out, cursor ? 2 : 1);
  Put16(out, static_cast<uint32_t>(count));
  // Image data follows the 6-byte header and one 16-byte record per image. With two images of 744
  // and 1000 bytes, the offsets are 6 + 32 = 38 and 38 + 744 = 782.
  size_t offset = 6 + count * 16;
  for (const Part& part : parts) {
    const uint8_t* e = part.entry;
    size_t imageSize = cursor ? part.size - 4 : part.size;
    if (cursor) {
      // Cursor groups hold 16-bit sizes (height doubled); the image starts with the hot spot.
      out->push_back(static_cast<uint8_t>(Get16(e)));
      // A stored height of 64 becomes 32. A size of 256 is cut to 0, which is how icon files write
      // 256.
      out->push_back(static_cast<uint8_t>(Get16(e + 2) / 2));
      out->push_back(0);
      out->push_back(0);
      Put16(out, Get16(part.data));
      Put16(out, Get16(part.data + 2));
    } else {
      out->insert(out->end(), e, e + 4);
      Put16(out, Get16(e + 4));
      Put16(out, Get16(e + 6));
    }
    Put32(out, static_cast<uint32_t>(imageSize));
    Put32(out, static_cast<uint32_t>(offset));
    offset += imageSize;
  }
  for (const Part& part : parts) {
    // The cursor's 4 hot spot bytes have already gone into its record, so they are skipped here,
    // matching imageSize.
    const uint8_t* begin = cursor ? part.data + 4 : part.data;
    out->insert(out->end(), begin, part.data + part.size);
  }
  return true;
}

// Hands the drawing library the bytes of image resources (LoadBitmap, LoadImage,
// LoadIcon, LoadCursor): bitmaps as stored, icon and cursor groups as .ico/.cur files.
bool ImageSourceHook(HINSTANCE module, LPCSTR name, LPCSTR type, std::vector<uint8_t>* data) {
  const void* bytes = nullptr;
  size_t size = 0;
  if (!FindResourceData(module, name, type, &bytes, &size)) return false;
  const auto* p = static_cast<const uint8_t*>(bytes);
  if (IS_INTRESOURCE(type)) {
    uintptr_t id = reinterpret_cast<uintptr_t>(type);
    if (id == 14 || id == 12) return AssembleIconFile(module, p, size, id == 12, data);
  }
  data->assign(p, p + size);
  return true;
}

// Constructing the one static instance installs the hooks during static initialisation. The shared
// state sits in function-local statics, so it exists whenever a hook first needs it.
struct Registration {
  Registration() {
    CString::SetStringLoader(&StringLoaderHook);
    RegisterDataModuleOpener(&Opener);
    SetResourceImageSource(&ImageSourceHook);
  }
};
Registration g_registration;

}  // namespace

}  // namespace platform::res

using namespace platform::res;

namespace platform {

void SetResourceHandleHooks(ResourceHandleGetter get, ResourceHandleSetter set) {
  ChainState& c = Chain();
  std::lock_guard<std::mutex> g(c.lock);
  c.get = get;
  c.set = set;
}

// A module already in the chain is moved, not duplicated, so adding it again changes its priority.
// Null is ignored.
void AddResourceModule(HINSTANCE module, bool front) {
  if (!module) return;
  ChainState& c = Chain();
  std::lock_guard<std::mutex> g(c.lock);
  c.chain.erase(std::remove(c.chain.begin(), c.chain.end(), module), c.chain.end());
  if (front) c.chain.insert(c.chain.begin(), module);
  else c.chain.push_back(module);
}

void RemoveResourceModule(HINSTANCE module) {
  ChainState& c = Chain();
  std::lock_guard<std::mutex> g(c.lock);
  c.chain.erase(std::remove(c.chain.begin(), c.chain.end(), module), c.chain.end());
}

std::vector<HINSTANCE> ResourceSearchOrder() {
  // GetResourceHandle takes the chain lock itself, so it has to run before the lock is taken
  // below.
  std::vector<HINSTANCE> order{GetResourceHandle()};
  {
    ChainState& c = Chain();
    std::lock_guard<std::mutex> g(c.lock);
    for (HINSTANCE m : c.chain)
      if (std::find(order.begin(), order.end(), m) == order.end()) order.push_back(m);
  }
  HINSTANCE program = GetModuleHandle(nullptr);
  // The program comes last as the fallback, unless it is already listed as the current handle or
  // in the chain.
  if (std::find(order.begin(), order.end(), program) == order.end()) order.push_back(program);
  return order;
}

bool FindResourceData(HMODULE module, LPCSTR name, LPCSTR type, const void** data, size_t* size) {
  const unsigned char* p;
  size_t n;
  if (!ResourceBytes(module, name, type, &p, &n)) return false;
  *data = p;
  *size = n;
  return true;
}

std::string LastBundleError() {
  std::lock_guard<std::mutex> g(BundleLock());
  return LastError();
}

// An empty result means the file is well formed. The temporary bundle is unmapped on return and
// does not enter the live set.
std::string CheckBundleFile(const std::string& path) {
  std::string why;
  return OpenBundle(path, &why) ? std::string() : why;
}

}  // namespace platform

HINSTANCE platform::GetResourceHandle() {
  ChainState& c = Chain();
  ResourceHandleGetter get;
  HINSTANCE h;
  {
    std::lock_guard<std::mutex> g(c.lock);
    get = c.get;
    h = c.handle;
  }
  // An installed getter overrides the stored handle; a null result from either stands for the
  // program.
  if (get) h = get();
  return h ? h : GetModuleHandle(nullptr);
}

void platform::SetResourceHandle(HINSTANCE instance) {
  ChainState& c = Chain();
  ResourceHandleSetter set;
  {
    std::lock_guard<std::mutex> g(c.lock);
    set = c.set;
    // With a setter installed the stored handle stays as it was, and keeping the new value is up
    // to the hook.
    if (!set) c.handle = instance;
  }
  if (set) set(instance);
}

HINSTANCE platform::FindResourceHandle(LPCSTR name, LPCSTR type) {
  DWORD err = GetLastError();
  for (HINSTANCE m : platform::ResourceSearchOrder()) {
    if (FindEntry(m, name, type, 0, false)) {
      SetLastError(err);
      return m;
    }
  }
  // Failed probes set the last error, so it is restored. The current handle is returned even
  // though nothing was found, so the result does not prove that the resource exists.
  SetLastError(err);
  return platform::GetResourceHandle();
}

HRSRC WINAPI FindResource(HMODULE module, LPCSTR name, LPCSTR type) {
  return reinterpret_cast<HRSRC>(const_cast<Entry*>(FindEntry(module, name, type, 0, false)));
}

// type comes before name here, the reverse of FindResource. A nonzero language must match exactly,
// while 0 allows the usual fallbacks.
HRSRC WINAPI FindResourceEx(HMODULE module, LPCSTR type, LPCSTR name, WORD language) {
  return reinterpret_cast<HRSRC>(const_cast<Entry*>(FindEntry(module, name, type, language, language != 0)));
}

HGLOBAL WINAPI LoadResource(HMODULE module, HRSRC resource) {
  auto* e = reinterpret_cast<const Entry*>(resource);
  if (!EntryIsLive(e)) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return nullptr;
  }
  // An empty resource still gets a handle that locks to a valid pointer.
  static const unsigned char kEmpty[4] = {};
  return const_cast<unsigned char*>(e->size ? e->data : kEmpty);
}

// The handle from LoadResource is already the address of the bytes, so there is nothing to
// convert.
LPVOID WINAPI LockResource(HGLOBAL data) { return data; }

DWORD WINAPI SizeofResource(HMODULE module, HRSRC resource) {
  auto* e = reinterpret_cast<const Entry*>(resource);
  if (!EntryIsLive(e)) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return 0;
  }
  return e->size;
}

// There is nothing to release, as the bytes belong to the mapping until the bundle closes. FALSE
// is this call's success value.
BOOL WINAPI FreeResource(HGLOBAL) { return FALSE; }

int WINAPI LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size) {
  if (!buffer || size <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Leaves an empty string behind when the id is not found.
  buffer[0] = 0;
  std::u16string_view s;
  if (!FindString(instance, id, &s)) return 0;
  std::string acp = platform::Utf16ToAcp(s);
  size_t n = std::min(acp.size(), static_cast<size_t>(size - 1));
  size_t cut = 0;
  // Advances by whole characters so that truncation does not split one. With size 4 and two-byte
  // characters, n is 3 and cut stops at 2.
  while (cut < n) {
    int len = platform::AcpCharLength(acp.data() + cut, acp.data() + acp.size());
    if (len <= 0 || cut + static_cast<size_t>(len) > n) break;
    cut += static_cast<size_t>(len);
  }
  std::memcpy(buffer, acp.data(), cut);
  buffer[cut] = 0;
  return static_cast<int>(cut);
}

int WINAPI LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int size) {
  if (!buffer || size < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::u16string_view s;
  bool found = FindString(instance, id, &s);
  // A size of 0 asks for the string in place: buffer receives a pointer into the bundle. That text
  // has no terminator, so the caller must use the returned length.
  if (size == 0) {
    *reinterpret_cast<const WCHAR**>(buffer) = found ? s.data() : nullptr;
    return found ? static_cast<int>(s.size()) : 0;
  }
  buffer[0] = 0;
  if (!found) return 0;
  // One unit is kept for the terminator, so a size of 1 stores an empty string and returns 0.
  size_t n = std::min(s.size(), static_cast<size_t>(size - 1));
  std::memcpy(buffer, s.data(), n * sizeof(WCHAR));
  buffer[n] = 0;
  return static_cast<int>(n);
}
