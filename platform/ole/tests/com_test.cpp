// COM core: GUID text, initialisation, the class table and an in-process server loaded by
// its file name, BSTR, VARIANT conversions, SAFEARRAY, the compiler support classes.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <string>
#include <thread>

#include "platform/afxconv.h"
#include "platform/afxdisp.h"
#include "platform/comdef.h"
#include "platform/objbase.h"
#include "platform/winmodule.h"

namespace {

// {12345678-9ABC-DEF0-1122-334455667788}
constexpr GUID kSample = {0x12345678, 0x9ABC, 0xDEF0, {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88}};
// Has to be the class the server at COMTESTSRV_PATH registers. The same value is spelled out as
// text in the registry path of AMissingServerFileFailsCleanly, so both change together.
constexpr CLSID kAdder = {0x6B3E2A10, 0x4C1D, 0x4E8B, {0x9A, 0x57, 0x1F, 0x2E, 0x3D, 0x4C, 0x5B, 0x6A}};

// Copies by the stored length, so embedded nulls survive. A null BSTR and an empty one both come
// back as an empty string, and the caller still owns b.
std::u16string Text(BSTR b) { return b ? std::u16string(b, SysStringLen(b)) : std::u16string(); }

// Runs each test body between one CoInitialize and its matching CoUninitialize on the test's
// thread. Tests of plain text, BSTR, VARIANT or SAFEARRAY helpers use TEST instead and need no
// such pair.
class ComTest : public ::testing::Test {
 protected:
  // SUCCEEDED also admits S_FALSE, the answer on a thread that is already initialised; that call
  // counts too and still needs its CoUninitialize.
  void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr))); }
  void TearDown() override { CoUninitialize(); }
};

// ---- GUIDs -------------------------------------------------------------------------------

TEST(GuidText, RoundTripsAndKeepsTheByteLayout) {
  // 32 hex digits, four hyphens and two braces make 38 characters, and the terminator makes 39.
  // The returned count includes the terminator, so a buffer of 38 is refused with 0.
  OLECHAR buf[39];
  ASSERT_EQ(StringFromGUID2(kSample, buf, 39), 39);
  EXPECT_EQ(std::u16string(buf), u"{12345678-9ABC-DEF0-1122-334455667788}");
  EXPECT_EQ(StringFromGUID2(kSample, buf, 38), 0);

  CLSID parsed;
  // Lower-case digits must parse to the same value as the upper-case text written above.
  ASSERT_EQ(CLSIDFromString(u"{12345678-9abc-def0-1122-334455667788}", &parsed), S_OK);
  EXPECT_TRUE(IsEqualGUID(parsed, kSample));
  // Data1..3 are little-endian integers, Data4 bytes in order.
  const unsigned char expected[16] = {0x78, 0x56, 0x34, 0x12, 0xBC, 0x9A, 0xF0, 0xDE,
                                      0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};
  // Compares raw memory rather than fields, so a byte-order mistake shows: Data1 0x12345678 has to
  // lie in memory as 78 56 34 12.
  EXPECT_EQ(std::memcmp(&parsed, expected, 16), 0);
}

TEST(GuidText, RejectsMalformedText) {
  // In turn: a last group one digit short, no braces, a G among the digits, a plus sign in place
  // of a hyphen, and a name in braces.
  const char16_t* bad[] = {u"{12345678-9ABC-DEF0-1122-33445566778}", u"12345678-9ABC-DEF0-1122-334455667788",
                           u"{12345678-9ABC-DEF0-1122-33445566778G}", u"{12345678+9ABC-DEF0-1122-334455667788}",
                           u"{No.Such.ProgId}"};
  for (const char16_t* s : bad) {
    CLSID c = kSample;
    EXPECT_EQ(CLSIDFromString(s, &c), CO_E_CLASSSTRING) << std::string(s, s + std::char_traits<char16_t>::length(s));
  }
  IID iid;
  // IIDFromString reports malformed text with a different code than CLSIDFromString does.
  EXPECT_EQ(IIDFromString(u"{bad}", &iid), E_INVALIDARG);
}

TEST(GuidText, CreatedGuidsAreVersionFourAndDiffer) {
  GUID a, b;
  ASSERT_EQ(CoCreateGuid(&a), S_OK);
  ASSERT_EQ(CoCreateGuid(&b), S_OK);
  EXPECT_FALSE(IsEqualGUID(a, b));
  // The top four bits of Data3 carry the version, and the top two bits of Data4[0] carry the
  // variant, which must be binary 10.
  EXPECT_EQ(a.Data3 >> 12, 4);
  EXPECT_EQ(a.Data4[0] & 0xC0, 0x80);
}

// ---- Initialisation and the class table ---------------------------------------------------

class Counter final : public IUnknown {
 public:
  // Number of instances now alive. Tests compare it with 0 to prove that every reference was given
  // back, so a test that leaks a Counter also upsets later ones.
  static inline int live = 0;
  Counter() { ++live; }
  ~Counter() { --live; }
  // Answers for IUnknown alone. Success hands out a new reference; failure nulls the out pointer,
  // so a caller never keeps a stale value.
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (riid == IID_IUnknown) {
      *ppv = this;
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
  STDMETHODIMP_(ULONG) Release() override {
    // The count is kept in a local because refs no longer exists once delete this has run.
    ULONG r = --refs;
    if (!r) delete this;
    return r;
  }
  // Starts at 1: whoever writes new Counter owns that reference and must release it or hand it on.
  ULONG refs = 1;
  // The class table's factory. The creation reference is dropped whether or not the query worked:
  // on success the count goes 1, 2, 1 and the caller holds the last one; on failure it goes 1, 0
  // and the object deletes itself, so no separate cleanup path is needed.
  static HRESULT Create(IUnknown* outer, REFIID riid, void** ppv) {
    if (outer) return CLASS_E_NOAGGREGATION;
    auto* c = new Counter;
    HRESULT hr = c->QueryInterface(riid, ppv);
    c->Release();
    return hr;
  }
};
// {0C0C0C0C-1111-2222-3333-444455556666}
constexpr CLSID kCounter = {0x0C0C0C0C, 0x1111, 0x2222, {0x33, 0x33, 0x44, 0x44, 0x55, 0x55, 0x66, 0x66}};
// Constructed during static initialisation, so the class and both of its ProgIDs are known before
// a test runs.
const platform::ComClassRegistration gCounterClass(kCounter, Counter::Create, {"Test.Counter", "Test.Counter.2"});

TEST(ComInit, CountsPerThreadAndKeepsTheModel) {
  // A fresh thread starts without COM whatever the main thread has done, which is what makes the
  // first CO_E_NOTINITIALIZED predictable.
  std::thread([] {
    IUnknown* u = nullptr;
    EXPECT_EQ(CoCreateInstance(kCounter, nullptr, CLSCTX_ALL, IID_IUnknown, reinterpret_cast<void**>(&u)),
              CO_E_NOTINITIALIZED);
    EXPECT_EQ(CoInitialize(nullptr), S_OK);
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_FALSE);
    // A refused model change does not count. Two calls succeeded, so the thread stays initialised
    // after the first CoUninitialize and is finished after the second.
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
    EXPECT_TRUE(platform::ComInitialized());
    CoUninitialize();
    EXPECT_TRUE(platform::ComInitialized());
    CoUninitialize();
    EXPECT_FALSE(platform::ComInitialized());
  }).join();
}

TEST_F(ComTest, BuiltInClassesAreFoundByClassAndProgId) {
  IUnknown* u = nullptr;
  ASSERT_EQ(CoCreateInstance(kCounter, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, reinterpret_cast<void**>(&u)),
            S_OK);
  EXPECT_EQ(Counter::live, 1);
  IDispatch* d = nullptr;
  EXPECT_EQ(u->QueryInterface(&d), E_NOINTERFACE);
  u->Release();
  EXPECT_EQ(Counter::live, 0);

  CLSID c;
  // ProgIDs are matched without regard to case.
  EXPECT_EQ(CLSIDFromProgID(u"test.COUNTER", &c), S_OK);
  EXPECT_TRUE(IsEqualGUID(c, kCounter));
  EXPECT_EQ(CLSIDFromProgID(u"Test.Nothing", &c), CO_E_CLASSSTRING);

  IUnknownPtr p;
  EXPECT_EQ(p.CreateInstance("Test.Counter.2"), S_OK);
  EXPECT_TRUE(p != NULL);
  // Assigning NULL releases the held reference, which was the last one, so live drops to 0.
  p = NULL;
  EXPECT_EQ(Counter::live, 0);

  GUID unknown = kSample;
  EXPECT_EQ(CoCreateInstance(unknown, nullptr, CLSCTX_ALL, IID_IUnknown, reinterpret_cast<void**>(&u)),
            REGDB_E_CLASSNOTREG);
  // u still held the address of the Counter released earlier, so a null here proves that the
  // failed call wrote the out pointer.
  EXPECT_EQ(u, nullptr);
}

TEST_F(ComTest, RunningClassObjectsAndActiveObjects) {
  IUnknown* u = nullptr;
  EXPECT_EQ(GetActiveObject(kCounter, nullptr, &u), MK_E_UNAVAILABLE);
  auto* running = new Counter;
  DWORD cookie = 0;
  ASSERT_EQ(RegisterActiveObject(running, kCounter, ACTIVEOBJECT_STRONG, &cookie), S_OK);
  ASSERT_EQ(GetActiveObject(kCounter, nullptr, &u), S_OK);
  EXPECT_EQ(u, running);
  u->Release();
  EXPECT_EQ(RevokeActiveObject(cookie, nullptr), S_OK);
  // With u released and the registration revoked, the creation reference alone must be left, which
  // shows that the active object table gave back what it took.
  EXPECT_EQ(running->refs, 1u);
  running->Release();
}

// ---- The in-process server -----------------------------------------------------------------

class ServerTest : public ComTest {
 protected:
  // Points PLATFORM_REGISTRY at a file in a fresh temporary directory before COM starts, so
  // registrations made by these tests stay out of the user's registry.
  void SetUp() override {
    // A writable array, because mkdtemp replaces the X characters in place.
    char tmpl[] = "/tmp/oletest-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    const char* old = getenv("PLATFORM_REGISTRY");
    // Copied at once, since the pointer from getenv may not outlive the setenv below.
    if (old) oldRegistry_ = old;
    setenv("PLATFORM_REGISTRY", (dir_ + "/registry.ini").c_str(), 1);
    ComTest::SetUp();
  }
  void TearDown() override {
    // COM shuts down while the private registry is still in place; the variable and the directory
    // go afterwards.
    ComTest::TearDown();
    if (oldRegistry_.empty()) unsetenv("PLATFORM_REGISTRY");
    else setenv("PLATFORM_REGISTRY", oldRegistry_.c_str(), 1);
    std::string cmd = "rm -rf '" + dir_ + "'";
    (void)system(cmd.c_str());
  }
  // Loads the server just long enough to run its DllRegisterServer. Call it from the test body,
  // after SetUp has redirected the registry.
  void Register() {
    HMODULE m = LoadLibrary(COMTESTSRV_PATH);
    ASSERT_NE(m, nullptr);
    auto reg = reinterpret_cast<HRESULT (*)()>(reinterpret_cast<void*>(GetProcAddress(m, "DllRegisterServer")));
    ASSERT_NE(reg, nullptr);
    ASSERT_EQ(reg(), S_OK);
    // Unloads the library again so that a later load can be credited to CoCreateInstance.
    FreeLibrary(m);
  }
  std::string dir_, oldRegistry_;
};

TEST_F(ServerTest, CreatesTheClassOfALibraryNamedInTheRegistry) {
  Register();
  ASSERT_EQ(GetModuleHandle(COMTESTSRV_PATH), nullptr);

  IDispatch* d = nullptr;
  ASSERT_EQ(CoCreateInstance(kAdder, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void**>(&d)),
            S_OK);
  EXPECT_NE(GetModuleHandle(COMTESTSRV_PATH), nullptr);

  // The driver takes over the reference in d, so d is not released separately; ReleaseDispatch
  // below ends it.
  COleDispatchDriver adder(d);
  double sum = 0;
  // VTS_I4 VTS_BSTR describes the variadic arguments and must match them in number and type. The
  // text "2.5" travels as a string and is added as a number: 40 + 2.5 = 42.5.
  adder.InvokeHelper(1, DISPATCH_METHOD, VT_R8, &sum, reinterpret_cast<const BYTE*>(VTS_I4 VTS_BSTR), 40, "2.5");
  EXPECT_EQ(sum, 42.5);
  double total = 0;
  adder.GetProperty(2, VT_R8, &total);
  EXPECT_EQ(total, 42.5);

  // The version-independent ProgID leads through CurVer to the class.
  CLSID c;
  ASSERT_EQ(CLSIDFromProgID(u"ComTest.Adder", &c), S_OK);
  EXPECT_TRUE(IsEqualGUID(c, kAdder));
  LPOLESTR progId = nullptr;
  ASSERT_EQ(ProgIDFromCLSID(kAdder, &progId), S_OK);
  EXPECT_EQ(std::u16string(progId), u"ComTest.Adder.1");
  // ProgIDFromCLSID allocates the text with the task allocator, and the caller frees it.
  CoTaskMemFree(progId);

  // While an object lives the server stays; afterwards it is unloaded.
  CoFreeUnusedLibraries();
  EXPECT_NE(GetModuleHandle(COMTESTSRV_PATH), nullptr);
  adder.ReleaseDispatch();
  CoFreeUnusedLibraries();
  EXPECT_EQ(GetModuleHandle(COMTESTSRV_PATH), nullptr);
}

TEST_F(ServerTest, AMissingServerFileFailsCleanly) {
  Register();
  HKEY key;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CLASSES_ROOT, "CLSID\\{6B3E2A10-4C1D-4E8B-9A57-1F2E3D4C5B6A}\\InprocServer32", 0,
                         KEY_WRITE, &key),
            ERROR_SUCCESS);
  const char missing[] = "nosuchserver.dll";
  // A null value name addresses the key's default value, which holds the server's file name.
  // sizeof counts the terminator, as REG_SZ data should.
  RegSetValueEx(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(missing), sizeof missing);
  RegCloseKey(key);
  // Starts as a non-null dummy so that the null check proves the call cleared it; it is never
  // dereferenced.
  IUnknown* u = reinterpret_cast<IUnknown*>(1);
  EXPECT_EQ(CoCreateInstance(kAdder, nullptr, CLSCTX_ALL, IID_IUnknown, reinterpret_cast<void**>(&u)),
            CO_E_DLLNOTFOUND);
  EXPECT_EQ(u, nullptr);
  COleDispatchDriver driver;
  COleException e;
  // The ProgID entries are intact, so the lookup succeeds and the failure comes from loading the
  // file. It is returned as false with the code in e, not thrown.
  EXPECT_FALSE(driver.CreateDispatch("ComTest.Adder", &e));
  EXPECT_EQ(e.m_sc, CO_E_DLLNOTFOUND);
}

// ---- BSTR ---------------------------------------------------------------------------------

TEST(Bstr, IsLengthPrefixedUtf16) {
  // The embedded null shows that length comes from the prefix and not from a search for a
  // terminator.
  const OLECHAR text[] = {u'a', 0, u'b'};
  BSTR b = SysAllocStringLen(text, 3);
  ASSERT_NE(b, nullptr);
  uint32_t prefix;
  // The prefix sits in the four bytes before the text and counts bytes without the terminator: 3
  // characters of 2 bytes give 6.
  std::memcpy(&prefix, reinterpret_cast<char*>(b) - 4, 4);
  EXPECT_EQ(prefix, 6u);
  EXPECT_EQ(SysStringLen(b), 3u);
  EXPECT_EQ(SysStringByteLen(b), 6u);
  EXPECT_EQ(b[3], 0);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(b) % 8, 0u);
  // Replaces the string b points to, so any earlier copy of the pointer is invalid afterwards.
  EXPECT_TRUE(SysReAllocString(&b, u"longer text"));
  EXPECT_EQ(Text(b), u"longer text");
  SysFreeString(b);

  EXPECT_EQ(SysAllocString(nullptr), nullptr);
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  BSTR odd = SysAllocStringByteLen("abc", 3);
  EXPECT_EQ(SysStringByteLen(odd), 3u);
  // Three bytes hold one whole character, as 3 / 2 rounds down to 1. The four-byte comparison
  // below also checks the null after "abc".
  EXPECT_EQ(SysStringLen(odd), 1u);
  EXPECT_EQ(std::memcmp(odd, "abc", 4), 0);
  SysFreeString(odd);
}

// ---- VARIANT -------------------------------------------------------------------------------

VARIANT FromText(const char16_t* s) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR;
  v.bstrVal = SysAllocString(s);
  return v;
}
VARIANT FromR8(double d) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_R8;
  v.dblVal = d;
  return v;
}
VARIANT FromI4(LONG l) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = l;
  return v;
}
VARIANT FromBool(bool b) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BOOL;
  // VARIANT_TRUE is -1, not 1, which is why a true value converts to the text "-1" unless
  // VARIANT_ALPHABOOL is given.
  v.boolVal = b ? VARIANT_TRUE : VARIANT_FALSE;
  return v;
}

// Holds a plain bitwise copy of the VARIANT. That works because the inputs used are numbers, dates
// and empties that own no memory, so nothing has to be cleared.
struct ToTextCase {
  VARIANT in;
  USHORT flags;
  const char16_t* out;
};

TEST(VariantChangeType, WritesTextAsWindowsDoes) {
  VARIANT empty;
  VariantInit(&empty);
  VARIANT date;
  VariantInit(&date);
  date.vt = VT_DATE;
  date.date = COleDateTime(2024, 9, 5, 13, 4, 5);
  VARIANT dateOnly = date;
  dateOnly.date = COleDateTime(2024, 9, 5, 0, 0, 0);
  VARIANT cy;
  VariantInit(&cy);
  cy.vt = VT_CY;
  // A currency value is an integer scaled by 10,000: -123450 stands for -12.345, and the text
  // drops the trailing zero.
  cy.cyVal.int64 = -123450;
  const ToTextCase cases[] = {
      {FromR8(1e20), 0, u"1E+20"},          {FromR8(0.1), 0, u"0.1"},
      {FromR8(-2.5e-7), 0, u"-2.5E-07"},    {FromR8(1.0 / 3), 0, u"0.333333333333333"},
      {FromR8(123456789012345.0), 0, u"123456789012345"}, {FromI4(-42), 0, u"-42"},
      {FromBool(true), 0, u"-1"},           {FromBool(true), VARIANT_ALPHABOOL, u"True"},
      {FromBool(false), VARIANT_ALPHABOOL, u"False"}, {empty, 0, u""},
      {date, 0, u"2024-09-05 13:04:05"},    {dateOnly, 0, u"2024-09-05"},
      {cy, 0, u"-12.345"},
  };
  for (const ToTextCase& c : cases) {
    VARIANT out;
    VariantInit(&out);
    // Doubles are written with at most 15 significant digits, so 1/3 ends after fifteen threes,
    // and exponents have at least two digits. A date at midnight loses its time part.
    ASSERT_EQ(VariantChangeType(&out, &c.in, c.flags, VT_BSTR), S_OK);
    EXPECT_EQ(Text(out.bstrVal), c.out);
    VariantClear(&out);
  }
}

// value is compared only when hr is a success code; for VT_BOOL it is -1 for true.
struct ToNumberCase {
  const char16_t* text;
  VARTYPE vt;
  HRESULT hr;
  double value;
};

// Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
TEST(VariantChangeType, ReadsTextAsNumbersRoundingHalfToEven) {
  const ToNumberCase cases[] = {
      {u"123", VT_I4, S_OK, 123},          {u" 1,234.5 ", VT_R8, S_OK, 1234.5},
      {u"-7e2", VT_I4, S_OK, -700},        {u"2.5", VT_I4, S_OK, 2},
      {u"3.5", VT_I4, S_OK, 4},            {u"-2.5", VT_I2, S_OK, -2},
      {u"&H1F", VT_I4, S_OK, 31},          {u"abc", VT_I4, DISP_E_TYPEMISMATCH, 0},
      {u"", VT_R8, DISP_E_TYPEMISMATCH, 0}, {u"12abc", VT_I4, DISP_E_TYPEMISMATCH, 0},
      {u"70000", VT_I2, DISP_E_OVERFLOW, 0}, {u"-1", VT_UI4, DISP_E_OVERFLOW, 0},
      {u"4294967295", VT_UI4, S_OK, 4294967295.0}, {u"255", VT_UI1, S_OK, 255},
      {u"256", VT_UI1, DISP_E_OVERFLOW, 0}, {u"True", VT_BOOL, S_OK, -1},
      {u"false", VT_BOOL, S_OK, 0},        {u"0", VT_BOOL, S_OK, 0},
      {u"7", VT_BOOL, S_OK, -1},
  };
  for (const ToNumberCase& c : cases) {
    VARIANT in = FromText(c.text);
    // Preloaded with 99 so that a failed conversion can be seen to have changed neither type nor
    // value.
    VARIANT out = FromI4(99);
    HRESULT hr = VariantChangeType(&out, &in, 0, c.vt);
    EXPECT_EQ(hr, c.hr) << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
    if (SUCCEEDED(hr)) {
      EXPECT_EQ(out.vt, c.vt);
      VARIANT r;
      VariantInit(&r);
      // Reading each result back as a double lets one comparison serve every target type.
      ASSERT_EQ(VariantChangeType(&r, &out, 0, VT_R8), S_OK);
      EXPECT_EQ(r.dblVal, c.value);
    } else {
      EXPECT_EQ(out.vt, VT_I4);  // a failed conversion leaves the destination alone
      EXPECT_EQ(out.lVal, 99);
    }
    VariantClear(&in);
    VariantClear(&out);
  }
}

TEST(VariantChangeType, ExactTypesAndSpecialSources) {
  // The largest VT_I8 value has more digits than a double can hold, so this passes only if the
  // text is not converted by way of a double.
  VARIANT in = FromText(u"9223372036854775807");
  VARIANT out;
  VariantInit(&out);
  ASSERT_EQ(VariantChangeType(&out, &in, 0, VT_I8), S_OK);
  EXPECT_EQ(out.llVal, 9223372036854775807LL);
  VariantClear(&in);

  in = FromText(u"-123.4567890123456789");
  // Nineteen digits are also beyond a double; they must survive the trip to DECIMAL and back to
  // text.
  ASSERT_EQ(VariantChangeType(&out, &in, 0, VT_DECIMAL), S_OK);
  EXPECT_EQ(out.vt, VT_DECIMAL);
  VARIANT back;
  VariantInit(&back);
  ASSERT_EQ(VariantChangeType(&back, &out, 0, VT_BSTR), S_OK);
  EXPECT_EQ(Text(back.bstrVal), u"-123.4567890123456789");
  VariantClear(&back);
  ASSERT_EQ(VariantChangeType(&out, &in, 0, VT_CY), S_OK);
  // Currency keeps four decimals: 123.45678... scaled by 10,000 is 1234567.89..., which rounds to
  // 1234568.
  EXPECT_EQ(out.cyVal.int64, -1234568);
  VariantClear(&in);

  in = FromText(u"2024/9/5 13:04");
  ASSERT_EQ(VariantChangeType(&out, &in, 0, VT_DATE), S_OK);
  EXPECT_DOUBLE_EQ(out.date, static_cast<DATE>(COleDateTime(2024, 9, 5, 13, 4, 0)));
  VariantClear(&in);

  VARIANT null;
  VariantInit(&null);
  null.vt = VT_NULL;
  // VT_NULL does not convert to a number, whereas VT_EMPTY below counts as 0.
  EXPECT_EQ(VariantChangeType(&out, &null, 0, VT_I4), DISP_E_TYPEMISMATCH);
  VARIANT empty;
  VariantInit(&empty);
  ASSERT_EQ(VariantChangeType(&out, &empty, 0, VT_I4), S_OK);
  EXPECT_EQ(out.lVal, 0);

  // In place, through a reference.
  VARIANT target = FromText(u"12");
  VARIANT ref;
  VariantInit(&ref);
  ref.vt = VT_VARIANT | VT_BYREF;
  ref.pvarVal = &target;
  ASSERT_EQ(VariantChangeType(&out, &ref, 0, VT_I2), S_OK);
  EXPECT_EQ(out.iVal, 12);
  // Source and destination are the same VARIANT, so the text must be read before it is freed.
  // Afterwards target holds a double and owns nothing.
  ASSERT_EQ(VariantChangeType(&target, &target, 0, VT_R8), S_OK);
  EXPECT_EQ(target.vt, VT_R8);
  EXPECT_EQ(target.dblVal, 12.0);
}

TEST(Variant, CopiesDeeplyAndClearsWhatItOwns) {
  auto* c = new Counter;
  VARIANT a;
  VariantInit(&a);
  a.vt = VT_UNKNOWN;
  a.punkVal = c;  // takes the creation reference
  VARIANT b;
  VariantInit(&b);
  ASSERT_EQ(VariantCopy(&b, &a), S_OK);
  // Copying an interface pointer adds a reference to the same object, while copying a BSTR further
  // down allocates a second string.
  EXPECT_EQ(c->refs, 2u);
  VariantClear(&a);
  VariantClear(&b);
  EXPECT_EQ(Counter::live, 0);

  VARIANT s = FromText(u"text");
  VARIANT t;
  VariantInit(&t);
  ASSERT_EQ(VariantCopy(&t, &s), S_OK);
  EXPECT_NE(t.bstrVal, s.bstrVal);
  EXPECT_EQ(Text(t.bstrVal), u"text");
  VariantClear(&s);
  VariantClear(&t);

  VARIANT bad;
  VariantInit(&bad);
  bad.vt = 0x7F;
  EXPECT_EQ(VariantClear(&bad), DISP_E_BADVARTYPE);
}

// ---- SAFEARRAY -----------------------------------------------------------------------------

TEST(SafeArray, TwoDimensionsWithTheLeftIndexVaryingFastest) {
  SAFEARRAYBOUND b[2] = {{3, 0}, {2, 1}};  // 3 rows from 0, 2 columns from 1
  SAFEARRAY* sa = SafeArrayCreate(VT_VARIANT, 2, b);
  ASSERT_NE(sa, nullptr);
  EXPECT_EQ(SafeArrayGetDim(sa), 2u);
  LONG lo, hi;
  // Dimensions are numbered from 1. The upper bound is inclusive, lower bound + count - 1: 0 + 3 -
  // 1 = 2 here and 1 + 2 - 1 = 2 for the columns.
  SafeArrayGetLBound(sa, 1, &lo);
  SafeArrayGetUBound(sa, 1, &hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 2);
  SafeArrayGetLBound(sa, 2, &lo);
  SafeArrayGetUBound(sa, 2, &hi);
  EXPECT_EQ(lo, 1);
  EXPECT_EQ(hi, 2);
  EXPECT_EQ(SafeArrayGetUBound(sa, 3, &hi), DISP_E_BADINDEX);
  VARTYPE vt;
  ASSERT_EQ(SafeArrayGetVartype(sa, &vt), S_OK);
  EXPECT_EQ(vt, VT_VARIANT);

  for (LONG r = 0; r < 3; ++r)
    for (LONG c = 1; c <= 2; ++c) {
      LONG idx[2] = {r, c};
      VARIANT v = FromI4(r * 10 + c);
      ASSERT_EQ(SafeArrayPutElement(sa, idx, &v), S_OK);
    }
  LONG outside[2] = {3, 1};
  VARIANT v = FromText(u"x");
  // Row 3 is one past the last row. The refused call leaves v with its text, and v is used again
  // for a valid element.
  EXPECT_EQ(SafeArrayPutElement(sa, outside, &v), DISP_E_BADINDEX);
  LONG first[2] = {0, 1};
  ASSERT_EQ(SafeArrayPutElement(sa, first, &v), S_OK);
  VariantClear(&v);  // the array keeps its own copy

  VARIANT* data;
  // Gives direct access to the elements and locks the array until SafeArrayUnaccessData;
  // destroying it in between is refused. Element (r, c) lies at r + 3 * (c - 1), so (1, 1) is at 1
  // and (0, 2) at 3.
  ASSERT_EQ(SafeArrayAccessData(sa, reinterpret_cast<void**>(&data)), S_OK);
  EXPECT_EQ(Text(data[0].bstrVal), u"x");
  EXPECT_EQ(data[1].lVal, 11);  // (1, 1): the row index moves first
  EXPECT_EQ(data[3].lVal, 2);   // (0, 2)
  EXPECT_EQ(SafeArrayDestroy(sa), DISP_E_ARRAYISLOCKED);
  SafeArrayUnaccessData(sa);

  SAFEARRAY* copy = nullptr;
  ASSERT_EQ(SafeArrayCopy(sa, &copy), S_OK);
  VARIANT got;
  VariantInit(&got);
  // Read from the copy, and yields a VARIANT of the caller's own, cleared separately from both
  // arrays.
  ASSERT_EQ(SafeArrayGetElement(copy, first, &got), S_OK);
  EXPECT_EQ(Text(got.bstrVal), u"x");
  VariantClear(&got);
  EXPECT_EQ(SafeArrayDestroy(sa), S_OK);
  EXPECT_EQ(SafeArrayDestroy(copy), S_OK);
}

TEST(SafeArray, RedimKeepsElementsAndReleasesDroppedOnes) {
  SAFEARRAY* sa = SafeArrayCreateVector(VT_BSTR, 1, 3);
  ASSERT_NE(sa, nullptr);
  for (LONG i = 1; i <= 3; ++i) {
    BSTR s = SysAllocString(i == 1 ? u"one" : i == 2 ? u"two" : u"three");
    // For VT_BSTR the string itself is passed, not its address. The array stores a copy, so s is
    // freed right after; SafeArrayGetElement likewise returns a copy to free.
    ASSERT_EQ(SafeArrayPutElement(sa, &i, s), S_OK);
    SysFreeString(s);
  }
  // Two elements from index 1, so indexes 1 and 2 stay and 3 is dropped.
  SAFEARRAYBOUND smaller{2, 1};
  ASSERT_EQ(SafeArrayRedim(sa, &smaller), S_OK);
  LONG two = 2, three = 3;
  BSTR got = nullptr;
  ASSERT_EQ(SafeArrayGetElement(sa, &two, &got), S_OK);
  EXPECT_EQ(Text(got), u"two");
  SysFreeString(got);
  EXPECT_EQ(SafeArrayGetElement(sa, &three, &got), DISP_E_BADINDEX);
  SafeArrayDestroy(sa);
}

// ---- Compiler support classes -----------------------------------------------------------------

TEST(ComSupport, BstrHolderConvertsTheSystemCodePage) {
  _bstr_t b("中文");
  EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(b)), u"\u4E2D\u6587");
  EXPECT_EQ(b.length(), 2u);
  EXPECT_STREQ(static_cast<const char*>(b), "中文");
  _bstr_t shared = b;
  // Copying a _bstr_t shares one buffer, so the two pointers are equal.
  EXPECT_EQ(static_cast<const WCHAR*>(shared), static_cast<const WCHAR*>(b));
  _bstr_t joined = b + _bstr_t(u"!");
  EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(joined)), u"\u4E2D\u6587!");
  EXPECT_TRUE(_bstr_t() == _bstr_t(""));
  // Detaches shared from the common buffer and exposes its empty slot; the BSTR stored there then
  // belongs to shared.
  BSTR* out = shared.GetAddress();
  *out = SysAllocString(u"new");
  EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(b)), u"\u4E2D\u6587");  // b is untouched
  EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(shared)), u"new");
}

TEST(ComSupport, ConversionMacrosKeepTheirResultsForLaterUse) {
  // Declares the locals that the A2CW, W2CA and A2W macros work with, so it must come before them
  // in the same function.
  USES_CONVERSION;
  LPCWSTR first = A2CW("行情");
  LPCWSTR second = A2CW("second");
  // first is checked only after the second conversion, which would expose a buffer reused between
  // calls.
  EXPECT_EQ(std::u16string(first), u"\u884C\u60C5");
  EXPECT_EQ(std::u16string(second), u"second");
  EXPECT_STREQ(W2CA(u"\u884C\u60C5"), "行情");
  EXPECT_EQ(A2W(nullptr), nullptr);
  // The converted text lives inside narrow and is valid only as long as that object.
  CW2A narrow(u"\u4E2D");
  EXPECT_STREQ(static_cast<LPSTR>(narrow), "中");
  BSTR b = A2BSTR("x");
  EXPECT_EQ(SysStringLen(b), 1u);
  SysFreeString(b);
}

TEST(ComSupport, VariantHolderExtractsAndRaisesComErrors) {
  _variant_t n(u"42");
  EXPECT_EQ(static_cast<LONG>(n), 42);
  EXPECT_EQ(static_cast<double>(_variant_t(7)), 7.0);
  EXPECT_EQ(_bstr_t(_variant_t(2.5)), _bstr_t(u"2.5"));
  try {
    // The conversion to LONG is expected to throw, so the next line is reached only when it did
    // not.
    LONG x = _variant_t(u"not a number");
    ADD_FAILURE() << x;
  } catch (const _com_error& e) {
    EXPECT_EQ(e.Error(), DISP_E_TYPEMISMATCH);
    EXPECT_STREQ(e.ErrorMessage(), "Type mismatch.");
  }
  // vtMissing is what stands in for an omitted optional argument: an error VARIANT carrying
  // DISP_E_PARAMNOTFOUND.
  EXPECT_EQ(vtMissing.vt, VT_ERROR);
  EXPECT_EQ(vtMissing.scode, DISP_E_PARAMNOTFOUND);
  _variant_t a(u"x"), b(u"x"), c(1);
  EXPECT_TRUE(a == b);
  EXPECT_TRUE(a != c);
}

TEST_F(ComTest, SmartPointersQueryOnAssignment) {
  IUnknownPtr unk;
  ASSERT_EQ(unk.CreateInstance(kCounter), S_OK);
  // Assigning between different interface types runs QueryInterface; a missing interface leaves
  // the pointer null and does not throw.
  IDispatchPtr disp = unk;  // the counter has no IDispatch
  EXPECT_TRUE(disp == nullptr);
  EXPECT_FALSE(disp);
  IUnknownPtr again(unk);
  EXPECT_TRUE(again == unk);
  try {
    // The arrow operator on a null smart pointer throws E_POINTER before any method is called.
    disp->GetTypeInfoCount(nullptr);
    ADD_FAILURE();
  } catch (const _com_error& e) {
    EXPECT_EQ(e.Error(), E_POINTER);
  }
}

}  // namespace
