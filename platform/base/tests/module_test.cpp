/*
 * Checks how Windows-style module names, handles and reference counts map onto shared libraries,
 * and how the process environment is reported through the matching Windows calls. The module tests
 * load private copies of zlib from a temporary folder under differently spelled names, then ask
 * dlopen itself whether the file is still loaded. One test registers an opener that supplies
 * resource bundles in place of real libraries and follows each bundle from request to close. The
 * environment tests deal mainly with buffer rules: what is returned, written and left alone when a
 * buffer is missing, one byte short or just large enough. Last error, current directory and
 * environment variables are process or thread state, so tests reset or restore what they depend
 * on.
 */
#include <dirent.h>
#include <dlfcn.h>
#include <link.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/detail/modules.h"
#include "platform/detail/paths.h"
#include "platform/winkernel.h"
#include "platform/winmodule.h"
#include "platform/testing/cannot_run.h"

namespace {

// The cast to unsigned char matters because tolower is undefined for negative values, which plain
// char gives for bytes from 0x80 up.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string SelfExe() {
  char buf[4096];
  // readlink adds no NUL, so the string is built from the returned length. A failure gives an
  // empty string.
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf);
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

// The file of a small shared library without side effects, to load private copies of.
std::string ZlibPath() {
  void* h = dlopen("libz.so.1", RTLD_LAZY | RTLD_LOCAL);
  if (!h) return {};
  struct link_map* lm = nullptr;
  std::string path;
  // The name belongs to the loader's link map, so it is copied into path before dlclose may free
  // that map.
  if (dlinfo(h, RTLD_DI_LINKMAP, &lm) == 0 && lm && lm->l_name) path = lm->l_name;
  dlclose(h);
  return path;
}

bool IsLoaded(const std::string& path) {
  // RTLD_NOLOAD loads nothing, but it does take a reference when the library is present. Without
  // the dlclose below, asking would itself keep the library loaded.
  void* h = dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
  if (h) dlclose(h);
  return h != nullptr;
}

// Gives a test its own temporary folder and remembers the current directory, so a test may change
// into the folder freely.
class ModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tmp = getenv("TMPDIR");
    // An empty TMPDIR counts as unset. mkdtemp replaces the X characters in place, so templ holds
    // the real folder name afterwards.
    std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/module_test.XXXXXX";
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    dir_ = templ;
    ASSERT_NE(getcwd(cwd_, sizeof cwd_), nullptr);
  }

  void TearDown() override {
    // Leaves the folder before it is removed, as a test may have made it the current directory,
    // and later tests depend on the old one.
    ASSERT_EQ(chdir(cwd_), 0);
    std::string cmd = "rm -rf '" + dir_ + "'";
    ASSERT_EQ(system(cmd.c_str()), 0);
  }

  // Copies the zlib library to path; skips the test when it is not installed.
  bool CopyZlib(const std::string& path) {
    std::string src = ZlibPath();
    if (src.empty()) return false;
    std::ifstream in(src, std::ios::binary);
    std::ofstream out(path, std::ios::binary);
    // If nothing can be read from the source, this insertion sets the fail bit, so a copy that
    // went wrong also comes back as false.
    out << in.rdbuf();
    return out.good();
  }

  std::string dir_;
  char cwd_[4096];
};

TEST(ModuleMapping, SystemNameFindsTheLibraryOfTheProgramFolder) {
  // Tests run in the program folder (dist/); the test program itself lives elsewhere.
  HMODULE h = LoadLibrary("PLATFORM_BASE.DLL");
  ASSERT_NE(h, nullptr) << GetLastError();
  // Handles must fit in 32 bits even where pointers have 64.
  EXPECT_LE(reinterpret_cast<uintptr_t>(h), 0xffffffffu);
  // Case and extension do not matter: this names the same module and adds a second reference to
  // it.
  HMODULE again = LoadLibrary("platform_base");
  EXPECT_EQ(again, h);
  EXPECT_EQ(GetModuleHandle("Platform_Base.dll"), h);

  char path[4096];
  DWORD n = GetModuleFileName(h, path, sizeof path);
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  // realpath allocates the result because its second argument is null, so it has to be freed
  // below.
  char* real = realpath((std::string(cwd) + "/libplatform_base.so").c_str(), nullptr);
  ASSERT_NE(real, nullptr);
  EXPECT_EQ(std::string(path, n), platform::ToSystemPath(real));
  free(real);

  // An exported name of the library, called through the pointer.
  auto getLastError = reinterpret_cast<DWORD (*)()>(reinterpret_cast<void (*)()>(GetProcAddress(h, "_Z12GetLastErrorv")));
  ASSERT_NE(getLastError, nullptr);
  // Set directly and read back through the looked-up pointer: equal values show that the pointer
  // leads into the library instance the program itself uses.
  SetLastError(4321);
  EXPECT_EQ(getLastError(), 4321u);

  // MAKEINTRESOURCE(1) is the number 1 dressed as a pointer, so the lookup must recognise an
  // ordinal before it reads the name as text.
  struct Miss {
    LPCSTR name;
  } misses[] = {{"NoSuchSymbol"}, {"malloc"} /* defined by what it links, not by it */, {MAKEINTRESOURCE(1)}};
  for (const Miss& m : misses) {
    SetLastError(0);
    EXPECT_EQ(GetProcAddress(h, m.name), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  }

  // Two frees match the two LoadLibrary calls. GetModuleHandle took no reference.
  EXPECT_TRUE(FreeLibrary(again));
  EXPECT_TRUE(FreeLibrary(h));
  // It is linked with the program, so it stays and is still found.
  EXPECT_NE(GetModuleHandle("platform_base.dll"), nullptr);
}

// Two loads under different spellings give one module with a count of two. The library stays after
// the first free and goes with the second, and the old handle is then refused.
TEST_F(ModuleTest, ReferenceCountsDecideWhenALibraryIsUnloaded) {
  ASSERT_EQ(mkdir((dir_ + "/Sub").c_str(), 0755), 0);
  std::string file = dir_ + "/Sub/libGateway.so";
  if (!CopyZlib(file)) return platform::test::CannotRunHere("zlib is not installed");

  // The name asked for differs from the file in the case of the folder, the case of the file, the
  // lib prefix and the extension, yet it must find Sub/libGateway.so.
  HMODULE first = LoadLibrary((dir_ + "/sub/GATEWAY.DLL").c_str());
  ASSERT_NE(first, nullptr) << GetLastError();
  HMODULE second = LoadLibrary((dir_ + "\\SUB\\gateway.dll").c_str());
  EXPECT_EQ(second, first);
  EXPECT_TRUE(IsLoaded(file));

  // The cast goes by way of void (*)(), which GCC's function-cast check accepts as a match for any
  // function type.
  auto version = reinterpret_cast<const char* (*)()>(reinterpret_cast<void (*)()>(GetProcAddress(first, "zlibVersion")));
  ASSERT_NE(version, nullptr);
  EXPECT_EQ(std::string(version()).substr(0, 2), "1.");

  EXPECT_TRUE(FreeLibrary(first));
  EXPECT_TRUE(IsLoaded(file));
  // Looking the module up adds no reference, otherwise the next FreeLibrary would not unload it.
  EXPECT_NE(GetModuleHandle((dir_ + "/sub/gateway.dll").c_str()), nullptr);
  EXPECT_TRUE(FreeLibrary(second));
  EXPECT_FALSE(IsLoaded(file));
  SetLastError(0);
  EXPECT_FALSE(FreeLibrary(first));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(GetModuleHandle((dir_ + "/sub/gateway.dll").c_str()), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

TEST_F(ModuleTest, NamesWithAndWithoutFolders) {
  ASSERT_EQ(mkdir((dir_ + "/x").c_str(), 0755), 0);
  if (!CopyZlib(dir_ + "/x/libfoo.so") || !CopyZlib(dir_ + "/Labctl.so"))
    return platform::test::CannotRunHere("zlib is not installed");
  // The relative names below are resolved against this folder, which holds Labctl.so, while
  // libfoo.so lies one level down in x.
  ASSERT_EQ(chdir(dir_.c_str()), 0);

  struct Case {
    const char* name;
    bool found;
  } cases[] = {
      {".\\x\\foo.dll", true},  // the folder given, relative to the current directory
      {"x/FOO", true},
      {"foo.dll", false},  // not beside the program, not in the current directory
      {"labctl", true},    // "<name>.so" in the current directory
      {"LABCTL.DLL", true},
      {"missing.dll", false},
      {".\\x\\libfoo.so", true},  // already a library file
  };
  std::vector<HMODULE> loaded;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared on each turn, so an error left by an earlier case cannot satisfy the check below.
    SetLastError(0);
    HMODULE h = LoadLibrary(c.name);
    EXPECT_EQ(h != nullptr, c.found);
    if (h) {
      loaded.push_back(h);
      EXPECT_NE(GetProcAddress(h, "zlibVersion"), nullptr);
    } else {
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    }
  }
  // Five of the seven names are found. Entries 0, 1 and 4 are spellings of x/libfoo.so, and
  // entries 2 and 3 are spellings of Labctl.so.
  ASSERT_EQ(loaded.size(), 5u);
  EXPECT_EQ(loaded[0], loaded[1]);
  EXPECT_EQ(loaded[2], loaded[3]);
  EXPECT_EQ(loaded[4], loaded[0]);
  EXPECT_NE(loaded[0], loaded[2]);
  // The same handle appears several times on purpose: every successful load needs its own
  // FreeLibrary before the file can go.
  for (HMODULE h : loaded) EXPECT_TRUE(FreeLibrary(h));
  EXPECT_FALSE(IsLoaded(dir_ + "/x/libfoo.so"));

  // Asked for the program folder alone, a bare name is not taken from the current directory.
  SetLastError(0);
  EXPECT_EQ(LoadLibraryEx("labctl.dll", nullptr, LOAD_LIBRARY_SEARCH_APPLICATION_DIR), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  EXPECT_EQ(LoadLibraryEx("Labctl.so", nullptr, LOAD_LIBRARY_SEARCH_APPLICATION_DIR), nullptr);
  // The refusal must come before any loading: the file may not have been opened in passing.
  EXPECT_FALSE(IsLoaded(dir_ + "/Labctl.so"));

  // A file that is no library fails cleanly and says why.
  std::ofstream(dir_ + "/libjunk.so") << "not an ELF file";
  EXPECT_EQ(LoadLibrary("junk.dll"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  // The error code is the same as for a missing file. The difference shows in LastModuleError,
  // which names the file that was found but could not be loaded.
  EXPECT_NE(platform::LastModuleError().find("libjunk.so"), std::string::npos) << platform::LastModuleError();
  EXPECT_FALSE(IsLoaded(dir_ + "/Labctl.so"));
}

TEST(ModuleMapping, MissingLibraryFails) {
  // A request for code and a request for data only must fail in the same way and leave the name in
  // the error text.
  for (DWORD flags : {0u, static_cast<DWORD>(LOAD_LIBRARY_AS_DATAFILE)}) {
    SetLastError(0);
    EXPECT_EQ(LoadLibraryEx("NoSuchLibrary.dll", nullptr, flags), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    EXPECT_NE(platform::LastModuleError().find("NoSuchLibrary"), std::string::npos);
  }
  EXPECT_EQ(GetModuleHandle("NoSuchLibrary.dll"), nullptr);
  EXPECT_EQ(LoadLibrary(""), nullptr);
}

TEST(ModuleMapping, ProgramModuleAndItsFileName) {
  HMODULE program = GetModuleHandle(nullptr);
  ASSERT_NE(program, nullptr);
  EXPECT_LE(reinterpret_cast<uintptr_t>(program), 0xffffffffu);
  std::string exe = SelfExe();
  std::string exeName = exe.substr(exe.rfind('/') + 1);
  // The program answers to its own file name with an .exe ending in either case, although the file
  // on disk need not have one.
  EXPECT_EQ(GetModuleHandle((exeName + ".EXE").c_str()), program);
  EXPECT_EQ(LoadLibrary((exeName + ".exe").c_str()), program);
  EXPECT_TRUE(FreeLibrary(program));

  const std::string full = platform::ToSystemPath(exe);
  const DWORD len = static_cast<DWORD>(full.size());
  // The rule for a path of length len: len + 1 bytes are enough and return len. With fewer, size -
  // 1 characters and a NUL are written and size itself is returned. Size 5 therefore gives 4
  // characters and returns 5, and size 1 gives an empty string and returns 1.
  struct Case {
    DWORD size;
    DWORD ret;
    size_t copied;
    bool truncated;
  } cases[] = {
      {len + 10, len, len, false}, {len + 1, len, len, false}, {len, len, len - 1, true},
      {5, 5, 4, true},             {1, 1, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    // The largest size tried is len + 10, so with len + 16 bytes the one just past the stated size
    // can always be inspected.
    std::vector<char> buf(len + 16, '\x7f');
    SetLastError(0);
    EXPECT_EQ(GetModuleFileName(nullptr, buf.data(), c.size), c.ret);
    EXPECT_EQ(std::string(buf.data()), full.substr(0, c.copied));
    EXPECT_EQ(buf[c.size], '\x7f') << "wrote past the buffer";
    EXPECT_EQ(GetLastError(), c.truncated ? static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER) : 0u);
  }
  char buf[8];
  // A number that belongs to no loaded module. It must be looked up and refused, not followed as a
  // pointer.
  EXPECT_EQ(GetModuleFileName(reinterpret_cast<HMODULE>(static_cast<uintptr_t>(0x7654321)), buf, sizeof buf), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

// Exists for its address, which lies inside the test program rather than in a library.
void LocalFunction() {}

TEST(ModuleMapping, ModuleOfAnAddress) {
  // Searches the global scope, where the function is visible because its library is linked with
  // the program.
  void* inLibrary = dlsym(RTLD_DEFAULT, "_Z12GetLastErrorv");
  ASSERT_NE(inLibrary, nullptr);
  HMODULE lib = nullptr;
  // With the FROM_ADDRESS flag the name argument carries an address. UNCHANGED_REFCOUNT means no
  // FreeLibrary is owed for the result.
  ASSERT_TRUE(GetModuleHandleEx(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                static_cast<LPCSTR>(inLibrary), &lib));
  EXPECT_EQ(lib, GetModuleHandle("platform_base.dll"));
  HMODULE program = nullptr;
  ASSERT_TRUE(GetModuleHandleEx(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                reinterpret_cast<LPCSTR>(&LocalFunction), &program));
  EXPECT_EQ(program, GetModuleHandle(nullptr));
  // Starts as a value other than null, so the check below proves that a failed call clears it.
  HMODULE none = reinterpret_cast<HMODULE>(1);
  EXPECT_FALSE(GetModuleHandleEx(0, "NoSuchLibrary.dll", &none));
  EXPECT_EQ(none, nullptr);
}

// Follows bundles supplied by an opener through loading, lookup, counting and closing, then shows
// that real libraries are offered to it as well and that it is no longer asked once unregistered.
TEST_F(ModuleTest, DataModuleOpenerSuppliesResourceBundles) {
  // These serve as tokens: only their addresses are handed out and compared.
  static int termBundle, kitBundle;
  int opened = 0, closed = 0;
  std::vector<platform::DataModuleRequest> requests;
  std::string dir = dir_;
  // Records each request, then either declines with false or fills in the bundle, a path to report
  // and the function that closes it.
  int id = platform::RegisterDataModuleOpener([&](const platform::DataModuleRequest& req, platform::DataModule* out) {
    requests.push_back(req);
    // Lower case makes the comparison below independent of spelling, as the test asks for both
    // TermRes.dll and KITRES.DLL.
    std::string stem = Lower(req.stem);
    if (req.program || (stem != "termres" && stem != "kitres")) return false;
    out->bundle = stem == "termres" ? static_cast<void*>(&termBundle) : static_cast<void*>(&kitBundle);
    out->path = dir + "/" + stem + ".res";
    // Receives the bundle back when its module goes. Counting the calls lets the test compare
    // openings with closings at the end.
    out->close = [&](void* b) {
      EXPECT_TRUE(b == &termBundle || b == &kitBundle);
      ++closed;
    };
    ++opened;
    return true;
  });
  // A failed ASSERT returns early, and the opener refers to locals of this test. This guard is
  // declared after them and so is destroyed first, which removes the opener while they still
  // exist.
  struct Unregister {
    int id;
    ~Unregister() { platform::UnregisterDataModuleOpener(id); }
  } unregister{id};
  ASSERT_FALSE(requests.empty());
  EXPECT_TRUE(requests.back().program) << "the program's own resources are asked for at registration";

  HMODULE term = LoadLibraryEx("TermRes.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(term, nullptr);
  // The handle itself bears the mark: the macro tests a low bit of its value.
  EXPECT_TRUE(LDR_IS_DATAFILE(term));
  EXPECT_TRUE(requests.back().dataOnly);
  EXPECT_EQ(requests.back().name, "TermRes.dll");
  EXPECT_EQ(platform::GetModuleBundle(term), &termBundle);
  // No shared library stands behind this module, so it has no loader handle and GetProcAddress
  // finds nothing in it.
  EXPECT_EQ(platform::GetModuleDlHandle(term), nullptr);
  char path[4096];
  DWORD n = GetModuleFileName(term, path, sizeof path);
  EXPECT_EQ(std::string(path, n), platform::ToSystemPath(dir_ + "/termres.res"));
  EXPECT_EQ(GetProcAddress(term, "anything"), nullptr);
  EXPECT_TRUE(FreeLibrary(term));
  // There was one reference, so the first free closes the bundle at once.
  EXPECT_EQ(closed, 1);

  // A resource-only library loads with LoadLibrary too.
  HMODULE kit = LoadLibrary("KITRES.DLL");
  ASSERT_NE(kit, nullptr);
  // Loaded without a data flag, so its handle carries no resource mark.
  EXPECT_FALSE(LDR_IS_RESOURCE(kit));
  // Adds a reference to the module already there instead of opening the bundle again.
  EXPECT_EQ(LoadLibrary("kitres"), kit);
  EXPECT_EQ(GetModuleHandle("kitres.dll"), kit);
  EXPECT_EQ(platform::GetModuleBundle(kit), &kitBundle);
  EXPECT_TRUE(FreeLibrary(kit));
  // One reference is left, so the bundle is still attached. It goes with the second free.
  EXPECT_EQ(platform::GetModuleBundle(kit), &kitBundle);
  EXPECT_TRUE(FreeLibrary(kit));
  EXPECT_EQ(platform::GetModuleBundle(kit), nullptr);
  // Both are 2 here: one bundle for termres and one for kitres, each closed once.
  EXPECT_EQ(opened, closed);

  // A real library is offered to the openers with its file.
  if (CopyZlib(dir_ + "/libNet.so")) {
    HMODULE net = LoadLibrary((dir_ + "/net.dll").c_str());
    ASSERT_NE(net, nullptr);
    // The request names the file as it is on disk, libNet.so, although net.dll was asked for. The
    // stem has neither the lib prefix nor the extension.
    EXPECT_EQ(requests.back().libraryPath, dir_ + "/libNet.so");
    EXPECT_EQ(requests.back().stem, "net");
    EXPECT_FALSE(requests.back().dataOnly);
    // The opener declined this stem. That does not stop a real library from loading; it merely has
    // no bundle.
    EXPECT_EQ(platform::GetModuleBundle(net), nullptr);
    EXPECT_TRUE(FreeLibrary(net));
  }

  platform::UnregisterDataModuleOpener(id);
  // Keeps the guard from passing the same id a second time when it is destroyed.
  unregister.id = -1;
  size_t asked = requests.size();
  EXPECT_EQ(LoadLibrary("kitres.dll"), nullptr);
  // An unchanged count shows that the load failed without the opener being asked.
  EXPECT_EQ(requests.size(), asked);
}

// --- The process environment ---------------------------------------------------------------

TEST(Environment, ComputerNameBufferRules) {
  DWORD size = 0;
  SetLastError(0);
  EXPECT_FALSE(GetComputerName(nullptr, &size));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BUFFER_OVERFLOW));
  // The reported size includes the NUL, so 2 is the least for a name that is not empty.
  ASSERT_GE(size, 2u);
  ASSERT_LE(size, static_cast<DWORD>(MAX_COMPUTERNAME_LENGTH + 1));
  const DWORD needed = size;

  std::string buf(needed, '\x7f');
  // One byte short must fail and report the full size again, so that a caller can retry with it.
  size = needed - 1;
  EXPECT_FALSE(GetComputerName(buf.data(), &size));
  EXPECT_EQ(size, needed);
  size = needed;
  ASSERT_TRUE(GetComputerName(buf.data(), &size));
  // On success the size leaves out the NUL, unlike on failure. GetUserName, tested next, counts it
  // in both cases.
  EXPECT_EQ(size, needed - 1);
  std::string name(buf.c_str());
  EXPECT_EQ(name.size(), size);
  // The name is reported without lower-case letters and without a dot, so no domain part may
  // remain in it.
  for (char c : name) {
    EXPECT_FALSE(c >= 'a' && c <= 'z') << name;
    EXPECT_NE(c, '.') << name;
  }
}

TEST(Environment, UserNameBufferRules) {
  struct passwd* pw = getpwuid(geteuid());
  ASSERT_NE(pw, nullptr);
  const std::string expected = pw->pw_name;
  DWORD size = 0;
  SetLastError(0);
  EXPECT_FALSE(GetUserName(nullptr, &size));
  // The error for a short buffer differs from the one GetComputerName gives,
  // ERROR_BUFFER_OVERFLOW.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(size, expected.size() + 1);
  std::string buf(expected.size() + 8, '\x7f');
  // Room for the name but not for its NUL. The failed call stores the needed size in size, which
  // is what lets the next call succeed unchanged.
  size = static_cast<DWORD>(expected.size());
  EXPECT_FALSE(GetUserName(buf.data(), &size));
  EXPECT_EQ(size, expected.size() + 1);
  ASSERT_TRUE(GetUserName(buf.data(), &size));
  EXPECT_EQ(std::string(buf.c_str()), expected);
  EXPECT_EQ(size, expected.size() + 1);  // counts the NUL
}

TEST(Environment, Variables) {
  const char* name = "SETTINGS_TEST_VARIABLE";
  ASSERT_TRUE(SetEnvironmentVariable(name, "中文 value"));
  EXPECT_STREQ(getenv(name), reinterpret_cast<const char*>(u8"中文 value"));  // UTF-8 underneath
  const std::string value = "中文 value";
  // A count of bytes, not of characters, as the sizes taken and returned by the calls below are.
  const DWORD len = static_cast<DWORD>(value.size());

  char buf[64];
  memset(buf, 'x', sizeof buf);
  EXPECT_EQ(GetEnvironmentVariable(name, buf, len), len + 1);  // too small: the size needed
  EXPECT_EQ(buf[0], 'x');
  EXPECT_EQ(GetEnvironmentVariable(name, buf, len + 1), len);
  EXPECT_EQ(std::string(buf), value);
  // Names are matched without regard to case, although getenv underneath tells them apart.
  EXPECT_EQ(GetEnvironmentVariable("settings_test_variable", buf, sizeof buf), len);
  EXPECT_EQ(GetEnvironmentVariable(name, nullptr, 0), len + 1);

  // An equals sign separates name from value in the environment, so a name may not contain one.
  EXPECT_FALSE(SetEnvironmentVariable("BAD=NAME", "x"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  // A null value removes the variable, which is not the same as setting it to an empty one.
  ASSERT_TRUE(SetEnvironmentVariable(name, nullptr));
  EXPECT_EQ(getenv(name), nullptr);
  SetLastError(0);
  EXPECT_EQ(GetEnvironmentVariable(name, buf, sizeof buf), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ENVVAR_NOT_FOUND));
}

TEST(Environment, ExpandEnvironmentStrings) {
  setenv("SETTINGS_A", "alpha", 1);
  unsetenv("SETTINGS_NOPE");
  // A name that is not set stays in the text with its percent signs. Its closing sign can still
  // open the next name: in %SETTINGS_NOPE%SETTINGS_A% the first part is copied as %SETTINGS_NOPE,
  // then %SETTINGS_A% is expanded, giving %SETTINGS_NOPEalpha.
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"%SETTINGS_A%\\x", "alpha\\x"},
      {"%settings_a%", "alpha"},
      {"[%SETTINGS_NOPE%] %SETTINGS_A%", "[%SETTINGS_NOPE%] alpha"},
      {"100%", "100%"},
      {"%%", "%%"},
      {"50% %SETTINGS_A%", "50% alpha"},
      {"%SETTINGS_NOPE%SETTINGS_A%", "%SETTINGS_NOPEalpha"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    char buf[64];
    // The result is the size needed with the NUL, whether the text fitted or not, so a caller
    // detects failure by comparing it with the buffer size.
    DWORD need = static_cast<DWORD>(strlen(c.out) + 1);
    EXPECT_EQ(ExpandEnvironmentStrings(c.in, buf, sizeof buf), need);
    EXPECT_STREQ(buf, c.out);
    memset(buf, 'x', sizeof buf);
    // One byte short writes nothing. For the empty text this is a size of 0.
    EXPECT_EQ(ExpandEnvironmentStrings(c.in, buf, need - 1), need);
    EXPECT_EQ(buf[0], 'x');
  }
  unsetenv("SETTINGS_A");
}

TEST(Environment, CommandLineFollowsWindowsQuoting) {
  const std::vector<std::string>& args = platform::CommandLineArguments();
  ASSERT_FALSE(args.empty());
  std::ifstream f("/proc/self/cmdline", std::ios::binary);
  std::string first;
  // The kernel separates the arguments in this file with NUL bytes, so reading up to the first one
  // gives the program name as it was started.
  std::getline(f, first, '\0');
  EXPECT_EQ(args[0], first);
  // The command line is one string, so its quoting has to be exact for splitting to give back the
  // same arguments.
  EXPECT_EQ(platform::SplitCommandLine(GetCommandLine()), args);

  // Quotes group without ending an argument, so x"y z"w is one. Inside quotes a doubled quote
  // stands for a single one. An empty pair of quotes is an empty argument, while an empty line has
  // none.
  struct Case {
    const char* line;
    std::vector<std::string> args;
  } cases[] = {
      {"a b", {"a", "b"}},
      {"  lead\t trail  ", {"lead", "trail"}},
      {"\"a b\" c", {"a b", "c"}},
      {"a\\\\\"b c\"", {"a\\b c"}},  // 2 backslashes + quote: one backslash, quote opens
      {"a\\\\\\\"b", {"a\\\"b"}},    // 3 backslashes + quote: one backslash and a quote
      {"a\\\\b", {"a\\\\b"}},        // backslashes without a quote stay
      {"\"\"", {""}},
      {"\"a\"\"b\"", {"a\"b"}},
      {"x\"y z\"w", {"xy zw"}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(platform::SplitCommandLine(c.line), c.args);
  }
  for (const std::string& arg :
       {std::string("plain"), std::string("with space"), std::string(), std::string("quote\"inside"),
        std::string("trail\\"), std::string("tab\there"), std::string("dir\\ name\\"), std::string("\\\\\"")}) {
    // Quoting followed by splitting must return each argument unchanged. The hard ones are the
    // empty string, which would vanish without quotes, and a trailing backslash, which must be
    // doubled before a closing quote or it would escape that quote.
    SCOPED_TRACE(arg);
    EXPECT_EQ(platform::SplitCommandLine(platform::QuoteCommandLineArgument(arg).c_str()),
              std::vector<std::string>{arg});
  }
}

TEST(Environment, VersionAndSystemInformation) {
  OSVERSIONINFOEX ex = {};
  // The size tells the call which of the two structures it was given, so it has to be set first. A
  // size of 0 is refused further down.
  ex.dwOSVersionInfoSize = sizeof ex;
  ASSERT_TRUE(GetVersionEx(reinterpret_cast<LPOSVERSIONINFO>(&ex)));
  EXPECT_EQ(ex.dwMajorVersion, 6u);
  EXPECT_EQ(ex.dwMinorVersion, 1u);
  EXPECT_EQ(ex.dwBuildNumber, 7601u);
  EXPECT_EQ(ex.dwPlatformId, static_cast<DWORD>(VER_PLATFORM_WIN32_NT));
  EXPECT_EQ(ex.wServicePackMajor, 1);
  EXPECT_EQ(ex.wProductType, VER_NT_WORKSTATION);
  OSVERSIONINFO plain = {};
  plain.dwOSVersionInfoSize = sizeof plain;
  EXPECT_TRUE(GetVersionEx(&plain));
  EXPECT_STREQ(plain.szCSDVersion, "Service Pack 1");
  plain.dwOSVersionInfoSize = 0;
  EXPECT_FALSE(GetVersionEx(&plain));
  DWORD v = GetVersion();
  // All three numbers are packed into one value: major in the lowest byte, minor in the next,
  // build in the high word. Version 6.1.7601 is 0x1DB10106.
  EXPECT_EQ(LOBYTE(LOWORD(v)), 6);
  EXPECT_EQ(HIBYTE(LOWORD(v)), 1);
  EXPECT_EQ(HIWORD(v), 7601);

  SYSTEM_INFO si;
  GetSystemInfo(&si);
  EXPECT_EQ(si.dwNumberOfProcessors, static_cast<DWORD>(sysconf(_SC_NPROCESSORS_ONLN)));
  EXPECT_EQ(si.dwPageSize, static_cast<DWORD>(sysconf(_SC_PAGESIZE)));
  // A fixed 64 KB, independent of the page size checked above.
  EXPECT_EQ(si.dwAllocationGranularity, 65536u);
  EXPECT_EQ(si.wProcessorArchitecture, PROCESSOR_ARCHITECTURE_AMD64);

  MEMORYSTATUSEX ms = {};
  // Refused because dwLength is still zero. The same call succeeds once it is filled in.
  EXPECT_FALSE(GlobalMemoryStatusEx(&ms));
  ms.dwLength = sizeof ms;
  ASSERT_TRUE(GlobalMemoryStatusEx(&ms));
  EXPECT_GT(ms.ullTotalPhys, 0u);
  EXPECT_LE(ms.ullAvailPhys, ms.ullTotalPhys);
  EXPECT_LE(ms.dwMemoryLoad, 100u);
  EXPECT_LE(ms.ullAvailVirtual, ms.ullTotalVirtual);

  // The Windows folder and the system folder are both reported as the folder of the program.
  const std::string folder = platform::ToSystemPath(platform::ProgramFolder());
  char buf[4096];
  EXPECT_EQ(GetWindowsDirectory(nullptr, 0), folder.size() + 1);
  // A buffer as long as the path has no room for the NUL, so the size needed comes back. Success
  // returns the length without it.
  EXPECT_EQ(GetWindowsDirectory(buf, static_cast<UINT>(folder.size())), folder.size() + 1);
  EXPECT_EQ(GetWindowsDirectory(buf, sizeof buf), folder.size());
  EXPECT_EQ(std::string(buf), folder);
  EXPECT_EQ(GetSystemDirectory(buf, sizeof buf), folder.size());
}

}  // namespace
