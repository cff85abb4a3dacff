// The resource compiler and the loader: bundles built by rescomp at build time, string
// tables in the system code page, raw data, images, accelerators, corrupt bundles.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "../bundle_format.h"
#include "platform/afxstr.h"
#include "platform/detail/modules.h"
#include "platform/detail/resources.h"
#include "platform/wingdi.h"
#include "testctl.h"

namespace {

using restest::Bundle;

// These must match the string ids in the test bundle's script.
constexpr UINT kFields = 1000, kHello = 1001, kLast = 1015, kOtherBlock = 1016;

// mkdtemp fills in the X characters in place, so the template has to be a writable array. An empty
// string means failure.
std::string TempDir() {
  char tmpl[] = "/tmp/restestXXXXXX";
  const char* d = mkdtemp(tmpl);
  return d ? d : "";
}

// Binary mode writes the bytes unchanged, and the stream closes on return, so the file is complete
// before rescomp or the loader opens it.
void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary);
  f << bytes;
}

// A file that cannot be opened gives an empty string, not an error, so callers notice it by the
// size.
std::string ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// Runs rescomp; returns its exit status and what it printed.
int RunRescomp(const std::string& args, std::string* output) {
  // Error output is merged into the pipe because the tests search the diagnostics as well as the
  // exit status.
  std::string cmd = std::string(RESCOMP_PATH) + " " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return -1;
  char buf[512];
  output->clear();
  while (fgets(buf, sizeof buf, p)) *output += buf;
  // pclose returns a wait status that has to be unpacked. A run ended by a signal gives -1, which
  // also counts as a failure.
  int st = pclose(p);
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

TEST(ResourceLoader, LoadLibraryOpensTheBundleByModuleName) {
  HMODULE m = Bundle();
  ASSERT_NE(m, nullptr) << platform::LastModuleError() << " " << platform::LastBundleError();
  // The second load returns the same handle and adds a reference, which the FreeLibrary below
  // gives back.
  EXPECT_EQ(LoadLibrary("RESTEST.DLL"), m);  // same module, letter case ignored
  FreeLibrary(m);
  HMODULE data = LoadLibraryEx("restest.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(data, nullptr);
  EXPECT_NE(FindResource(data, MAKEINTRESOURCE(1), RT_RCDATA), nullptr);
  FreeLibrary(data);
}

TEST(ResourceLoader, BitmapResourcesLoadThroughTheDrawingLibrary) {
  HBITMAP bmp = LoadBitmap(Bundle(), MAKEINTRESOURCE(400));  // IDB_GRID, 4x3
  ASSERT_NE(bmp, nullptr);
  BITMAP info{};
  ASSERT_NE(GetObject(bmp, sizeof info, &info), 0);
  EXPECT_EQ(info.bmWidth, 4);
  EXPECT_EQ(info.bmHeight, 3);
  DeleteObject(bmp);
  // An id the bundle does not hold gives null rather than an empty bitmap.
  EXPECT_EQ(LoadBitmap(Bundle(), MAKEINTRESOURCE(499)), nullptr);

  // The icon group is rebuilt into an icon file the drawing library decodes.
  HICON icon = LoadIcon(Bundle(), MAKEINTRESOURCE(402));  // IDI_DOT
  ASSERT_NE(icon, nullptr);
  DestroyIcon(icon);
  EXPECT_EQ(LoadIcon(Bundle(), MAKEINTRESOURCE(498)), nullptr);
}

TEST(ResourceLoader, StringTableEntryWithFieldsLoadsInTheSystemCodePage) {
  char buf[256];
  int n = LoadString(Bundle(), kFields, buf, sizeof buf);
  const char* want = "显示项设置窗口|无法设置显示项.\n请选择需要的项目后，按确认键.";
  // The result counts bytes in the system code page without the terminating NUL, as strlen does,
  // so a Chinese character counts as two.
  EXPECT_EQ(n, static_cast<int>(std::strlen(want)));
  EXPECT_STREQ(buf, want);
  std::string s(buf);
  EXPECT_EQ(s.substr(0, s.find('|')), "显示项设置窗口");
  EXPECT_EQ(LoadString(Bundle(), kHello, buf, sizeof buf), 14);
  EXPECT_STREQ(buf, "Hello, \"world\"");
  EXPECT_GT(LoadString(Bundle(), kLast, buf, sizeof buf), 0);  // last of its block of 16
  EXPECT_STREQ(buf, "last of the block");
  EXPECT_GT(LoadString(Bundle(), kOtherBlock, buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "next block");
}

TEST(ResourceLoader, MissingResourcesAnswerZeroAsOnWindows) {
  // The buffer starts out non-empty, so the check for an empty string below proves that a failed
  // load still writes the terminator.
  char buf[16] = "x";
  EXPECT_EQ(LoadString(Bundle(), 1002, buf, sizeof buf), 0);  // in an existing block
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(LoadString(Bundle(), 40000, buf, sizeof buf), 0);  // no such block
  // Cleared first, so the code read below must come from this lookup and not from an earlier call.
  SetLastError(0);
  EXPECT_EQ(FindResource(Bundle(), MAKEINTRESOURCE(999), RT_DIALOG), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
  // Here the type itself is absent, while above dialogs exist and just the id is missing. The two
  // cases must give different error codes.
  EXPECT_EQ(FindResource(Bundle(), MAKEINTRESOURCE(1), RT_VERSION), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_TYPE_NOT_FOUND));
  EXPECT_EQ(LoadMenu(Bundle(), MAKEINTRESOURCE(999)), nullptr);
  EXPECT_EQ(LoadAccelerators(Bundle(), MAKEINTRESOURCE(999)), nullptr);
  EXPECT_EQ(CreateDialogParam(Bundle(), MAKEINTRESOURCE(999), nullptr, nullptr, 0), nullptr);
  // Failure is -1 here and not null, because 0 can be a genuine result passed to EndDialog.
  EXPECT_EQ(DialogBoxParam(Bundle(), MAKEINTRESOURCE(999), nullptr, nullptr, 0), -1);
}

TEST(ResourceLoader, TruncatedStringsNeverSplitADoubleByteCharacter) {
  char buf[6];
  // "显示" is four bytes; five bytes of room hold two characters, not two and a half.
  int n = LoadString(Bundle(), kFields, buf, sizeof buf);
  EXPECT_EQ(n, 4);
  EXPECT_STREQ(buf, "显示");
  // With no room at all, not even a NUL can be written, so the answer is 0.
  EXPECT_EQ(LoadString(Bundle(), kFields, buf, 0), 0);
  const WCHAR* direct = nullptr;
  // A size of 0 means something else in the wide version: it stores a pointer to the text inside
  // the resource and returns the length. That text need not end in a NUL, so the string below is
  // built with its length.
  int len = LoadStringW(Bundle(), kHello, reinterpret_cast<LPWSTR>(&direct), 0);
  ASSERT_EQ(len, 14);
  EXPECT_EQ(std::u16string(direct, 14), u"Hello, \"world\"");
}

TEST(ResourceLoader, LanguagesChooseTheMatchingStringBlock) {
  // Strings are stored in blocks of 16 numbered from 1, so id 1001 lies in block 1001 / 16 + 1 =
  // 63.
  HRSRC zh = FindResourceEx(Bundle(), RT_STRING, MAKEINTRESOURCE(kHello / 16 + 1),
                            MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED));
  HRSRC en = FindResourceEx(Bundle(), RT_STRING, MAKEINTRESOURCE(kHello / 16 + 1),
                            MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
  ASSERT_NE(zh, nullptr);
  ASSERT_NE(en, nullptr);
  EXPECT_NE(zh, en);
  SetLastError(0);
  // The type and the block exist, just not in Korean. The lookup must fail with the language error
  // and not fall back to one of the languages found above.
  EXPECT_EQ(FindResourceEx(Bundle(), RT_STRING, MAKEINTRESOURCE(kHello / 16 + 1), MAKELANGID(LANG_KOREAN, 1)),
            nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_LANG_NOT_FOUND));
}

TEST(ResourceLoader, RawDataKeepsNumbersAndStringsAsTheScriptGivesThem) {
  HRSRC r = FindResource(Bundle(), MAKEINTRESOURCE(1), RT_RCDATA);
  ASSERT_NE(r, nullptr);
  const auto* p = static_cast<const unsigned char*>(LockResource(LoadResource(Bundle(), r)));
  ASSERT_NE(p, nullptr);
  // 1 (WORD), 2L (DWORD), "ab" (code page, no NUL), L"中" (UTF-16), 0x1234 (WORD).
  const unsigned char want[] = {1, 0, 2, 0, 0, 0, 'a', 'b', 0x2D, 0x4E, 0x34, 0x12};
  // The items lie end to end without padding: 2 + 4 + 2 + 2 + 2 = 12 bytes. The size is asserted
  // first so that the comparison below stays within the resource.
  ASSERT_EQ(SizeofResource(Bundle(), r), sizeof want);
  EXPECT_EQ(std::memcmp(p, want, sizeof want), 0);
  // A string-named resource of a string-named type is found without regard to case.
  HRSRC named = FindResource(Bundle(), "layout", RT_RCDATA);
  ASSERT_NE(named, nullptr);
  // A name made of # and digits means the numeric id, so this must give the same handle as
  // MAKEINTRESOURCE(1).
  EXPECT_EQ(FindResource(Bundle(), "#1", RT_RCDATA), r);
  // As raw data the file is kept whole, including the file header that a bitmap resource drops.
  EXPECT_EQ(SizeofResource(Bundle(), named), ReadAll(std::string(TEST_SOURCE_DIR) + "/tests/data/grid.bmp").size());
}

TEST(ResourceLoader, BitmapsAreStoredAsDibs) {
  const void* data;
  size_t size;
  ASSERT_TRUE(platform::FindResourceData(Bundle(), MAKEINTRESOURCE(400), RT_BITMAP, &data, &size));
  std::string bmp = ReadAll(std::string(TEST_SOURCE_DIR) + "/tests/data/grid.bmp");
  ASSERT_EQ(size, bmp.size() - 14);  // the file without its BITMAPFILEHEADER
  EXPECT_EQ(std::memcmp(data, bmp.data() + 14, size), 0);

  ASSERT_TRUE(platform::FindResourceData(Bundle(), MAKEINTRESOURCE(401), RT_BITMAP, &data, &size));
  BITMAPINFOHEADER bi;
  // Two rows of two pixels at four bytes each are the 16 bytes compared below.
  ASSERT_GE(size, sizeof bi + 16);
  // Copied out because the resource bytes need not be aligned for the structure.
  std::memcpy(&bi, data, sizeof bi);
  EXPECT_EQ(bi.biWidth, 2);
  EXPECT_EQ(bi.biHeight, 2);  // bottom-up
  EXPECT_EQ(bi.biBitCount, 32);
  const auto* px = static_cast<const unsigned char*>(data) + sizeof bi;
  // Bottom row first: blue, transparent; then red, half-transparent green (BGRA).
  const unsigned char want[] = {255, 0, 0, 255, 0, 0, 0, 0, 0, 0, 255, 255, 0, 255, 0, 128};
  EXPECT_EQ(std::memcmp(px, want, sizeof want), 0);

  // The icon: a group naming one RT_ICON image.
  ASSERT_TRUE(platform::FindResourceData(Bundle(), MAKEINTRESOURCE(402), RT_GROUP_ICON, &data, &size));
  // A 6-byte header and one 14-byte entry for the single image.
  ASSERT_EQ(size, 6u + 14u);
  const auto* g = static_cast<const unsigned char*>(data);
  EXPECT_EQ(g[2] | (g[3] << 8), 1);  // icons
  EXPECT_EQ(g[4] | (g[5] << 8), 1);  // one image
  // The last WORD of the entry is the id of the image resource, at bytes 18 and 19 of the group.
  int imageId = g[6 + 12] | (g[6 + 13] << 8);
  EXPECT_TRUE(platform::FindResourceData(Bundle(), MAKEINTRESOURCE(imageId), RT_ICON, &data, &size));
}

TEST(ResourceLoader, AcceleratorTablesCopyTheScriptsEntries) {
  HACCEL a = LoadAccelerators(Bundle(), MAKEINTRESOURCE(300));
  ASSERT_NE(a, nullptr);
  // A null destination asks for the number of entries, which shows that the array of four below is
  // large enough.
  ASSERT_EQ(CopyAcceleratorTable(a, nullptr, 0), 4);
  ACCEL e[4];
  ASSERT_EQ(CopyAcceleratorTable(a, e, 4), 4);
  // A control character is stored as its code without FVIRTKEY: C is 0x43, less 0x40 gives 3. The
  // other entries hold virtual keys along with their modifier flags.
  struct {
    BYTE virt;
    WORD key;
    WORD cmd;
  } want[] = {{FVIRTKEY | FCONTROL | FNOINVERT, 'O', 2000},
              {0, 3, 2010},  // "^C": the control character
              {FVIRTKEY, VK_F5, 2020},
              {FVIRTKEY | FSHIFT | FALT, 'S', 2001}};  // virtual keys are upper case
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(e[i].fVirt, want[i].virt) << i;
    EXPECT_EQ(e[i].key, want[i].key) << i;
    EXPECT_EQ(e[i].cmd, want[i].cmd) << i;
  }
  EXPECT_TRUE(DestroyAcceleratorTable(a));
  // After destruction the handle no longer names a table, so the count is 0.
  EXPECT_EQ(CopyAcceleratorTable(a, nullptr, 0), 0);
}

TEST(ResourceLoader, TheResourceChainFindsStringsForCString) {
  // The resource handle belongs to the whole process, so it is put back below, both for later
  // tests and so that the failing lookup shows the bundle is not reachable by itself.
  HINSTANCE saved = platform::GetResourceHandle();
  CString s;
  platform::SetResourceHandle(Bundle());
  EXPECT_TRUE(s.LoadString(kHello));
  EXPECT_EQ(std::string(s), "Hello, \"world\"");
  EXPECT_EQ(platform::FindResourceHandle(MAKEINTRESOURCE(100), RT_DIALOG), Bundle());
  platform::SetResourceHandle(saved);
  // Not in the program's resources: found through the chain only.
  EXPECT_FALSE(s.LoadString(kHello));
  platform::AddResourceModule(Bundle());
  EXPECT_TRUE(s.LoadString(kHello));
  EXPECT_EQ(platform::FindResourceHandle(MAKEINTRESOURCE(100), RT_DIALOG), Bundle());
  // Undoes the registration; the failing load after it proves that the chain was what found the
  // string.
  platform::RemoveResourceModule(Bundle());
  EXPECT_FALSE(s.LoadString(kHello));
}

// A sound bundle with one byte changed at a time is refused with a reason, never read past.
TEST(ResourceLoader, DamagedBundlesAreRefusedWithAReason) {
  std::string good = ReadAll("restest.res");
  // The patches below reach up to byte 52, so a missing or very short file must stop the test
  // here.
  ASSERT_GT(good.size(), 64u);
  std::string dir = TempDir();
  ASSERT_FALSE(dir.empty());
  // Each case overwrites four bytes at the given offset. Offsets below 32 lie in the header; 32 is
  // where the first directory entry starts, with its name at 4, data offset at 12 and data size at
  // 16 within the entry.
  struct Case {
    const char* what;
    size_t at;
    uint32_t value;
  } cases[] = {
      {"magic", 0, 0x58585858},
      {"count", 12, 0x00FFFFFF},
      {"directory offset", 16, 0xFFFFFFF0},
      {"pool size", 24, 0x7FFFFFFF},
      {"file size", 28, 12},
      {"first data offset", 32 + 12, 0xFFFFFF00},
      {"first data size", 32 + 16, 0x7FFFFFFF},
      {"first name", 32 + 4, 0x80FFFFFF},
  };
  for (const Case& c : cases) {
    std::string bad = good;
    std::memcpy(bad.data() + c.at, &c.value, 4);
    std::string path = dir + "/broken.res";
    WriteFile(path, bad);
    // The check returns the reason as text, and an empty string means that the bundle was
    // accepted.
    EXPECT_NE(platform::CheckBundleFile(path), "") << c.what;
    std::string lib = dir + "/broken.dll";
    // Only broken.res exists: the loader is given the module name and finds the bundle beside it,
    // so this takes the same path as a normal load.
    EXPECT_EQ(LoadLibrary(lib.c_str()), nullptr) << c.what;
    unlink(path.c_str());
  }
  {
    // Data one byte off its 4-byte alignment, inside the file.
    std::string bad = good;
    // One is added to the first entry's data offset and nothing else changes, so it is the
    // alignment check that must refuse it.
    uint32_t offset;
    std::memcpy(&offset, bad.data() + 32 + 12, 4);
    ++offset;
    std::memcpy(bad.data() + 32 + 12, &offset, 4);
    WriteFile(dir + "/unaligned.res", bad);
    EXPECT_NE(platform::CheckBundleFile(dir + "/unaligned.res"), "");
    unlink((dir + "/unaligned.res").c_str());
  }
  // Twenty bytes end inside the 32-byte header, so the later header fields cannot be read at all.
  WriteFile(dir + "/short.res", good.substr(0, 20));
  EXPECT_NE(platform::CheckBundleFile(dir + "/short.res"), "");
  // The untouched bundle must pass, which ties the refusals above to the changed bytes.
  EXPECT_EQ(platform::CheckBundleFile("restest.res"), "");
  unlink((dir + "/short.res").c_str());
  rmdir(dir.c_str());
}

TEST(ResourceCompiler, SyntaxErrorsNameTheFileAndLineAndWriteNoBundle) {
  std::string dir = TempDir();
  // The expected line is where the error is noticed, with two cases worth knowing: a missing END
  // is reported on the last line of the script, an unclosed #if on the line that opened it. For a
  // duplicate string id it is the second use that counts.
  struct Case {
    const char* script;
    int line;
    const char* says;
  } cases[] = {
      {"STRINGTABLE\nBEGIN\n  1 \"a\"\n  2 unquoted\nEND\n", 4, "expected a string"},
      {"#include \"nothere.h\"\n", 1, "cannot find #include"},
      {"1 DIALOGEX 0, 0, 10, 10\nBEGIN\n  PUSHBUTTON \"x\", UNDEFINED_ID, 1, 2, 3, 4\nEND\n", 3, "undefined symbol"},
      {"1 MENU\nBEGIN\n  POPUP \"a\"\n  BEGIN\n    MENUITEM \"b\", 1\n", 5, "missing END"},
      {"#if 1\n1 RCDATA { 1 }\n", 1, "#if without #endif"},
      {"STRINGTABLE\nBEGIN\n 5 \"a\"\n 5 \"b\"\nEND\n", 4, "duplicate string id"},
  };
  for (const Case& c : cases) {
    WriteFile(dir + "/bad.rc", c.script);
    std::string out;
    int rc = RunRescomp("-o " + dir + "/bad.res " + dir + "/bad.rc", &out);
    EXPECT_NE(rc, 0) << c.script;
    std::string where = dir + "/bad.rc:" + std::to_string(c.line) + ": error:";
    EXPECT_NE(out.find(where), std::string::npos) << out;
    EXPECT_NE(out.find(c.says), std::string::npos) << out;
    // A failed run must not leave an output file behind, not even a partial one.
    EXPECT_NE(access((dir + "/bad.res").c_str(), F_OK), 0);
  }
  unlink((dir + "/bad.rc").c_str());
  rmdir(dir.c_str());
}

TEST(ResourceCompiler, HeadersDefinesAndConditionsGiveTheIds) {
  std::string dir = TempDir();
  // Covers what an ordinary C header brings along: an include guard, an id computed from another
  // define, (500 + 1) = 501, and a declaration that the compiler has to skip.
  WriteFile(dir + "/ids.h", "#ifndef IDS_H\n#define IDS_H\n#define BASE 500\n#define IDS_A (BASE + 1)\n"
                            "int ignored_declaration;\n#endif\n");
  // Including the header twice relies on its guard. FLAVOUR comes from the command line, so the
  // first branch is taken and the string is "with", four characters long.
  WriteFile(dir + "/s.rc", "#include \"ids.h\"\n#include \"ids.h\"\n#ifdef FLAVOUR\n#define TEXT_A \"with\"\n#else\n"
                           "#define TEXT_A \"without\"\n#endif\nSTRINGTABLE { IDS_A, TEXT_A }\n");
  std::string out;
  ASSERT_EQ(RunRescomp("-D FLAVOUR -o " + dir + "/s.res " + dir + "/s.rc", &out), 0) << out;
  std::string lib = dir + "/s.dll";
  HMODULE m = LoadLibrary(lib.c_str());
  ASSERT_NE(m, nullptr);
  char buf[32];
  EXPECT_EQ(LoadString(m, 501, buf, sizeof buf), 4);
  EXPECT_STREQ(buf, "with");
  // The module is released before its bundle file is deleted.
  FreeLibrary(m);
  for (const char* f : {"/ids.h", "/s.rc", "/s.res"}) unlink((dir + f).c_str());
  rmdir(dir.c_str());
}

}  // namespace
