// The server kit's dispatch side: rows made from interface methods, the arguments read as
// their parameters' types, and the failures a host is told about.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/comserver.h"

// A namespace of its own: the test sources compile in batches.
namespace comserver_tests {

constexpr GUID kClsid = {0x5E0B6F31, 0x7C2A, 0x4D19, {0xA4, 0x0E, 0x3B, 0x51, 0x6C, 0x72, 0x80, 0x01}};
constexpr GUID kIid = {0x5E0B6F31, 0x7C2A, 0x4D19, {0xA4, 0x0E, 0x3B, 0x51, 0x6C, 0x72, 0x80, 0x02}};

interface ISample : public IDispatch {
  STDMETHOD(Join)(LPSTR first, LPSTR second, LONG* length) PURE;
  STDMETHOD(Mix)(int count, LONG_PTR address, double* value) PURE;
};

const platform::DispatchTable& SampleTable();

class Sample final : public platform::TableDispatch<ISample, &SampleTable> {
 public:
  STDMETHODIMP QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  STDMETHODIMP_(ULONG) AddRef() override { return 1; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  // Both texts as they are when the method runs; null stays null.
  STDMETHODIMP Join(LPSTR first, LPSTR second, LONG* length) override {
    texts = {first != nullptr ? first : "(null)", second != nullptr ? second : "(null)"};
    *length = static_cast<LONG>(texts[0].size() + texts[1].size());
    return S_FALSE;
  }
  STDMETHODIMP Mix(int count, LONG_PTR address, double* value) override {
    ++mixed;
    *value = count + static_cast<double>(address);
    return S_OK;
  }

  std::vector<std::string> texts;
  int mixed = 0;
};

constexpr platform::DispatchMethod kRows[] = {
    platform::DispatchRow<&ISample::Join>(1, "Join", "method Join"),
    platform::DispatchRow<&ISample::Mix>(2, "Mix", "method Mix"),
};

const platform::DispatchTable& SampleTable() {
  static const platform::DispatchTable table("Sample", kClsid, kIid, kRows, 2);
  return table;
}

VARIANT Text(const char16_t* text) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR;
  v.bstrVal = SysAllocString(text);
  return v;
}

VARIANT Number(VARTYPE vt, LONGLONG value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = vt;
  if (vt == VT_I8) v.llVal = value;
  else v.lVal = static_cast<LONG>(value);
  return v;
}

template <class T>
VARIANT ByRef(VARTYPE vt, T* target) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BYREF | vt;
  v.byref = target;
  return v;
}

// Calls DISPID id with the arguments in their declared order (rgvarg holds them last-first).
HRESULT Call(Sample& sample, DISPID id, std::vector<VARIANT> args, VARIANT* result = nullptr,
             UINT* argError = nullptr) {
  std::vector<VARIANT> reversed(args.rbegin(), args.rend());
  DISPPARAMS params = {reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
  const HRESULT hr = sample.Invoke(id, IID_NULL, 0x409, DISPATCH_METHOD, &params, result, nullptr, argError);
  for (VARIANT& v : args) VariantClear(&v);
  return hr;
}

TEST(ComServerDispatch, RowsDescribeTheParametersAsInvokeReadsThem) {
  int count = 0;
  const platform::DispatchMethod* rows = SampleTable().Rows(&count);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(rows[0].argumentCount, 3);
  EXPECT_EQ(rows[0].argumentTypes[0], VT_BSTR);
  EXPECT_EQ(rows[0].argumentTypes[2], VT_BYREF | VT_I4);
  EXPECT_EQ(rows[0].argumentTypes[3], VT_EMPTY);
  EXPECT_EQ(rows[1].argumentTypes[0], VT_I4);
  EXPECT_EQ(rows[1].argumentTypes[1], VT_I8);
  EXPECT_EQ(rows[1].argumentTypes[2], VT_BYREF | VT_R8);
  EXPECT_EQ(SampleTable().Find(2), &rows[1]);
  EXPECT_EQ(SampleTable().Find(0), nullptr);
  EXPECT_EQ(SampleTable().Find(3), nullptr);
}

// Short texts all stay readable for the call (each is its own converted copy), Chinese text
// arrives in the system code page, and a null text is a null pointer.
TEST(ComServerDispatch, TextsArriveInTheCodePageAndStayAliveForTheCall) {
  Sample sample;
  LONG length = -1;
  VARIANT result;
  VariantInit(&result);
  EXPECT_EQ(Call(sample, 1, {Text(u"ab"), Text(u"中文"), ByRef(VT_I4, &length)}, &result), S_FALSE);
  EXPECT_EQ(sample.texts, (std::vector<std::string>{"ab", "中文"}));
  EXPECT_EQ(length, 6);
  EXPECT_EQ(result.vt, VT_I4);
  EXPECT_EQ(result.lVal, S_FALSE);

  VARIANT none;
  VariantInit(&none);
  none.vt = VT_NULL;
  EXPECT_EQ(Call(sample, 1, {none, Text(u""), ByRef(VT_I4, &length)}), S_FALSE);
  EXPECT_EQ(sample.texts, (std::vector<std::string>{"(null)", ""}));
}

// A wrong argument fails the call before the method runs and is named by its place in rgvarg;
// named arguments, a wrong count and a property call are refused.
TEST(ComServerDispatch, BadArgumentsAreRefusedWithoutCallingTheMethod) {
  Sample sample;
  double value = 0;
  VARIANT inner = Number(VT_I4, 7);
  VARIANT wrapped = ByRef(VT_VARIANT, &inner);
  EXPECT_EQ(Call(sample, 2, {wrapped, Number(VT_I8, 5), ByRef(VT_R8, &value)}), S_OK);
  EXPECT_EQ(value, 12.0);
  EXPECT_EQ(sample.mixed, 1);

  struct Case {
    const char* what;
    std::vector<VARIANT> args;
    UINT place;
  };
  LONG wrongKind = 0;
  const Case cases[] = {
      {"a text for a number", {Number(VT_I4, 1), Text(u"x"), ByRef(VT_R8, &value)}, 1},
      {"a LONG* for a double*", {Number(VT_I4, 1), Number(VT_I8, 2), ByRef(VT_I4, &wrongKind)}, 0},
      {"the first of two", {Text(u"y"), Text(u"z"), ByRef(VT_R8, &value)}, 2},
  };
  for (const Case& c : cases) {
    UINT place = 99;
    EXPECT_EQ(Call(sample, 2, c.args, nullptr, &place), DISP_E_TYPEMISMATCH) << c.what;
    EXPECT_EQ(place, c.place) << c.what;
  }
  EXPECT_EQ(sample.mixed, 1);

  EXPECT_EQ(Call(sample, 2, {Number(VT_I4, 1)}), DISP_E_BADPARAMCOUNT);
  VARIANT arg = Number(VT_I4, 1);
  DISPID named = 0;
  DISPPARAMS withNames = {&arg, &named, 1, 1};
  EXPECT_EQ(sample.Invoke(2, IID_NULL, 0x409, DISPATCH_METHOD, &withNames, nullptr, nullptr, nullptr),
            DISP_E_NONAMEDARGS);
  DISPPARAMS none = {nullptr, nullptr, 0, 0};
  EXPECT_EQ(sample.Invoke(1, IID_NULL, 0x409, DISPATCH_PROPERTYGET, &none, nullptr, nullptr, nullptr),
            DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(sample.mixed, 1);

  LPOLESTR names[] = {const_cast<LPOLESTR>(u"mIX"), const_cast<LPOLESTR>(u"count")};
  DISPID ids[2] = {};
  EXPECT_EQ(sample.GetIDsOfNames(IID_NULL, names, 2, 0x409, ids), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(ids[0], 2);
  EXPECT_EQ(ids[1], DISPID_UNKNOWN);
}

}  // namespace comserver_tests
