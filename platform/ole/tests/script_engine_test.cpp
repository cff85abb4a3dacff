// The Active Scripting engine "JavaScript": creation by ProgID, states, named items and their
// members as globals, automation values both ways, the handler syntax, error reports and the
// time limit of an engine.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/activscp.h"
#include "platform/automation.h"
#include "platform/clock.h"
#include "platform/objbase.h"
#include "platform/scriptruntime.h"
#include "platform/winkernel.h"
#include "script/handler_syntax.h"

// A namespace of its own: the test sources compile in batches.
namespace script_engine_tests {

std::u16string Text(BSTR b) { return b ? std::u16string(b, SysStringLen(b)) : std::u16string(); }

bool SameName(const char16_t* a, const char16_t* b) {
  for (; *a && *b; ++a, ++b) {
    char16_t x = *a >= u'A' && *a <= u'Z' ? *a + 32 : *a;
    char16_t y = *b >= u'A' && *b <= u'Z' ? *b + 32 : *b;
    if (x != y) return false;
  }
  return !*a && !*b;
}

// A small automation object: members by name, each a method or a get/put property.
class TestObject : public IDispatch {
 public:
  struct Member {
    const char16_t* name;
    bool method;
    // Arguments in natural order; for a put, the value is the last one.
    std::function<HRESULT(std::vector<VARIANT*>&, WORD flags, VARIANT* result)> body;
  };
  explicit TestObject(std::vector<Member> members) : members_(std::move(members)) {}

  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (riid == IID_IUnknown || riid == IID_IDispatch) {
      *ppv = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
  STDMETHODIMP_(ULONG) Release() override { return --refs; }  // owned by the test
  STDMETHODIMP GetTypeInfoCount(UINT* n) override {
    *n = 0;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return DISP_E_BADINDEX; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* names, UINT, LCID, DISPID* ids) override {
    for (size_t i = 0; i < members_.size(); ++i)
      if (SameName(names[0], members_[i].name)) {
        ids[0] = static_cast<DISPID>(i + 1);
        return S_OK;
      }
    ids[0] = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
  }
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* excep,
                      UINT*) override {
    if (id < 1 || static_cast<size_t>(id) > members_.size()) return DISP_E_MEMBERNOTFOUND;
    Member& m = members_[static_cast<size_t>(id) - 1];
    if (m.method && !(flags & DISPATCH_METHOD)) return DISP_E_MEMBERNOTFOUND;
    std::vector<VARIANT*> args;
    for (UINT i = params->cArgs; i > 0; --i) args.push_back(&params->rgvarg[i - 1]);
    VARIANT scratch;
    VariantInit(&scratch);
    HRESULT hr = m.body(args, flags, result ? result : &scratch);
    VariantClear(&scratch);
    if (hr == DISP_E_EXCEPTION && excep) {
      std::memset(excep, 0, sizeof *excep);
      excep->bstrDescription = SysAllocString(u"the member refused");
    }
    return hr;
  }
  int refs = 1;

 private:
  std::vector<Member> members_;
};

HRESULT ReturnLong(VARIANT* r, LONG v) {
  r->vt = VT_I4;
  r->lVal = v;
  return S_OK;
}
HRESULT ReturnText(VARIANT* r, const char16_t* s) {
  r->vt = VT_BSTR;
  r->bstrVal = SysAllocString(s);
  return S_OK;
}
LONG Long(VARIANT* v) {
  VARIANT c;
  VariantInit(&c);
  VariantChangeType(&c, v, 0, VT_I4);
  return c.lVal;
}

struct Reported {
  std::u16string description, source, lineText;
  WORD code;
  SCODE scode;
  ULONG line;
  LONG column;
};

class TestSite : public IActiveScriptSite {
 public:
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (riid == IID_IUnknown || riid == IID_IActiveScriptSite) {
      *ppv = static_cast<IActiveScriptSite*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
  STDMETHODIMP_(ULONG) Release() override { return --refs; }
  STDMETHODIMP GetLCID(LCID* lcid) override {
    *lcid = 9;
    return S_OK;
  }
  STDMETHODIMP GetItemInfo(LPCOLESTR name, DWORD mask, IUnknown** unknown, ITypeInfo** typeInfo) override {
    if (typeInfo) *typeInfo = nullptr;
    if (!(mask & SCRIPTINFO_IUNKNOWN) || !unknown) return E_INVALIDARG;
    *unknown = nullptr;
    for (auto& [n, object] : items)
      if (SameName(n.c_str(), name)) {
        object->AddRef();
        *unknown = object;
        return S_OK;
      }
    return TYPE_E_ELEMENTNOTFOUND;
  }
  STDMETHODIMP GetDocVersionString(BSTR*) override { return E_NOTIMPL; }
  STDMETHODIMP OnScriptTerminate(const VARIANT*, const EXCEPINFO*) override { return S_OK; }
  STDMETHODIMP OnStateChange(SCRIPTSTATE ss) override {
    states.push_back(ss);
    return S_OK;
  }
  STDMETHODIMP OnScriptError(IActiveScriptError* error) override {
    EXCEPINFO e;
    error->GetExceptionInfo(&e);
    Reported r{Text(e.bstrDescription), Text(e.bstrSource), {}, e.wCode, e.scode, 0, 0};
    SysFreeString(e.bstrDescription);
    SysFreeString(e.bstrSource);
    SysFreeString(e.bstrHelpFile);
    DWORD context;
    error->GetSourcePosition(&context, &r.line, &r.column);
    BSTR line = nullptr;
    error->GetSourceLineText(&line);
    r.lineText = Text(line);
    SysFreeString(line);
    errors.push_back(r);
    return S_OK;
  }
  STDMETHODIMP OnEnterScript() override {
    ++entered;
    return S_OK;
  }
  STDMETHODIMP OnLeaveScript() override {
    ++left;
    return S_OK;
  }

  int refs = 1;
  std::vector<std::pair<std::u16string, IDispatch*>> items;
  std::vector<SCRIPTSTATE> states;
  std::vector<Reported> errors;
  int entered = 0, left = 0;
};

constexpr DWORD kItemFlags = SCRIPTITEM_ISVISIBLE | SCRIPTITEM_ISSOURCE | SCRIPTITEM_GLOBALMEMBERS;

struct Engine {
  IActiveScript* script;
  IActiveScriptParse* parse;
};

// The engines of one case, closed before the site and the objects they use go.
class Engines {
 public:
  ~Engines() {
    for (auto& e : engines_) {
      e.parse->Release();
      e.script->Close();
      e.script->Release();
    }
  }
  Engine Start(TestSite& site) {
    CLSID clsid;
    EXPECT_EQ(CLSIDFromProgID(u"JavaScript", &clsid), S_OK);
    Engine e{};
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IActiveScript, reinterpret_cast<void**>(&e.script)),
              S_OK);
    EXPECT_EQ(e.script->QueryInterface(IID_IActiveScriptParse, reinterpret_cast<void**>(&e.parse)), S_OK);
    EXPECT_EQ(e.script->SetScriptSite(&site), S_OK);
    EXPECT_EQ(e.parse->InitNew(), S_OK);
    for (auto& [name, object] : site.items) EXPECT_EQ(e.script->AddNamedItem(name.c_str(), kItemFlags), S_OK);
    EXPECT_EQ(e.script->SetScriptState(SCRIPTSTATE_STARTED), S_OK);
    engines_.push_back(e);
    return e;
  }

 private:
  std::vector<Engine> engines_;
};

HRESULT Parse(Engine& e, const char16_t* code) {
  return e.parse->ParseScriptText(code, nullptr, nullptr, nullptr, 0, 0, SCRIPTTEXT_ISVISIBLE | SCRIPTTEXT_ISPERSISTENT,
                                  nullptr, nullptr);
}

// The value of an expression, as text.
std::u16string Eval(Engine& e, const char16_t* code) {
  VARIANT r;
  HRESULT hr = e.parse->ParseScriptText(code, nullptr, nullptr, nullptr, 0, 0, SCRIPTTEXT_ISEXPRESSION, &r, nullptr);
  if (FAILED(hr)) return u"failed";
  if (r.vt == VT_EMPTY) return u"<empty>";
  VARIANT t;
  VariantInit(&t);
  VariantChangeType(&t, &r, 0, VT_BSTR);
  std::u16string s = Text(t.bstrVal);
  VariantClear(&t);
  VariantClear(&r);
  return s;
}

class ScriptEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static auto* keep = new platform::ScriptRuntimeUse(64);  // V8 lives for the whole program
    ASSERT_TRUE(keep->Ok());
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
  }
  void TearDown() override { CoUninitialize(); }
};

// The object of most cases: two methods, a get/put property, a member named like a built-in.
struct Screen {
  LONG value = 10;
  std::vector<VARIANT> received;
  TestObject object{{
      {u"Add", true, [](auto& a, WORD, VARIANT* r) {
         if (a.size() != 2) return DISP_E_BADPARAMCOUNT;
         return ReturnLong(r, Long(a[0]) + Long(a[1]));
       }},
      {u"Take", true, [this](auto& a, WORD, VARIANT* r) {
         for (VARIANT* v : a) {
           VARIANT copy;
           VariantInit(&copy);
           VariantCopy(&copy, v);
           received.push_back(copy);
         }
         return ReturnLong(r, static_cast<LONG>(a.size()));
       }},
      {u"Value", false, [this](auto& a, WORD flags, VARIANT* r) {
         if (flags & DISPATCH_PROPERTYPUT) {
           value = Long(a.back());
           return S_OK;
         }
         return ReturnLong(r, value);
       }},
      {u"String", false, [](auto&, WORD, VARIANT* r) { return ReturnText(r, u"the screen's string"); }},
      {u"Refuse", true, [](auto&, WORD, VARIANT*) { return DISP_E_EXCEPTION; }},
      {u"Explode", true, [](auto&, WORD, VARIANT*) -> HRESULT { throw std::runtime_error("member exploded"); }},
  }};
  ~Screen() {
    for (VARIANT& v : received) VariantClear(&v);
  }
};

TEST_F(ScriptEngineTest, IsCreatedByItsProgIdAndMovesThroughItsStates) {
  TestSite site;
  Engines engines;
  Engine e = engines.Start(site);
  SCRIPTSTATE ss;
  EXPECT_EQ(e.script->GetScriptState(&ss), S_OK);
  EXPECT_EQ(ss, SCRIPTSTATE_STARTED);
  EXPECT_EQ(e.script->SetScriptState(SCRIPTSTATE_CONNECTED), S_OK);
  EXPECT_EQ(e.script->AddTypeLib(GUID_NULL, 1, 0, 0), S_OK);
  IDispatch* d = reinterpret_cast<IDispatch*>(1);
  EXPECT_EQ(e.script->GetScriptDispatch(nullptr, &d), E_NOTIMPL);
  EXPECT_EQ(d, nullptr);
  EXPECT_EQ(site.states, (std::vector<SCRIPTSTATE>{SCRIPTSTATE_INITIALIZED, SCRIPTSTATE_STARTED, SCRIPTSTATE_CONNECTED}));
  EXPECT_EQ(Parse(e, u"var x = 1;"), S_OK);
  EXPECT_EQ(site.entered, 1);
  EXPECT_EQ(site.left, 1);
  EXPECT_EQ(e.script->Close(), S_OK);
  EXPECT_EQ(site.states.back(), SCRIPTSTATE_CLOSED);
  EXPECT_EQ(site.refs, 1);
  EXPECT_EQ(Parse(e, u"var y = 2;"), E_UNEXPECTED);
}

TEST_F(ScriptEngineTest, NamedItemsAndTheirMembersAreGlobalNames) {
  Screen screen;
  TestObject other{{
      {u"Value", false, [](auto&, WORD, VARIANT* r) { return ReturnLong(r, 99); }},
      {u"OtherOnly", true, [](auto&, WORD, VARIANT* r) { return ReturnText(r, u"other"); }},
      {u"Me", true, [&](auto&, WORD, VARIANT* r) {
         screen.object.AddRef();
         r->vt = VT_DISPATCH;
         r->pdispVal = &screen.object;
         return S_OK;
       }},
  }};
  TestSite site;
  site.items = {{u"Screen", &screen.object}, {u"Other", &other}};
  Engines engines;
  Engine e = engines.Start(site);
  EXPECT_EQ(Eval(e, u"Add(2, 3)"), u"5");
  EXPECT_EQ(Eval(e, u"Screen.Add(4, 5) + screen_free_check()"), u"<empty>");  // no such global
  EXPECT_EQ(Eval(e, u"Screen.add(4, 5)"), u"9");
  EXPECT_EQ(Eval(e, u"Screen.String"), u"the screen's string");
  EXPECT_EQ(Eval(e, u"String(12) + typeof String"), u"12function");
  // A name two items know answers from the first added.
  EXPECT_EQ(Eval(e, u"Value"), u"10");
  EXPECT_EQ(Eval(e, u"Other.Value"), u"99");
  EXPECT_EQ(Eval(e, u"OtherOnly()"), u"other");
  EXPECT_EQ(Parse(e, u"Value = 7; Screen.Value = Screen.Value + 1;"), S_OK);
  EXPECT_EQ(screen.value, 8);
  // The script's own globals come before the items' members.
  EXPECT_EQ(Parse(e, u"function Add(a, b) { return 'own'; }"), S_OK);
  EXPECT_EQ(Eval(e, u"Add(1, 1) + Screen.Add(1, 1)"), u"own2");
  EXPECT_EQ(Parse(e, u"function Value() { return 'own'; }"), S_OK);
  EXPECT_EQ(Eval(e, u"Value() + Screen.Value"), u"own8");
  EXPECT_EQ(screen.value, 8);
  // One script object per native object.
  EXPECT_EQ(Eval(e, u"String(Other.Me() === Screen)"), u"true");
  EXPECT_TRUE(site.errors.size() == 1);  // the failed Eval above
}

TEST_F(ScriptEngineTest, ArgumentsGoToMembersAsVariants) {
  Screen screen;
  TestSite site;
  site.items = {{u"Screen", &screen.object}};
  Engines engines;
  Engine e = engines.Start(site);
  ASSERT_EQ(Eval(e, u"Take(2, true, '12', 3.5, Screen, undefined, null, 2147483648)"), u"8");
  ASSERT_EQ(screen.received.size(), 8u);
  struct Expect {
    VARTYPE vt;
    const char16_t* text;
  } expect[] = {{VT_I4, u"2"},     {VT_BOOL, u"-1"}, {VT_BSTR, u"12"},    {VT_R8, u"3.5"},
                {VT_DISPATCH, u""}, {VT_EMPTY, u""},   {VT_NULL, u""},      {VT_R8, u"2147483648"}};
  for (size_t i = 0; i < 8; ++i) {
    VARIANT& v = screen.received[i];
    EXPECT_EQ(v.vt, expect[i].vt) << i;
    if (*expect[i].text) {
      VARIANT t;
      VariantInit(&t);
      VariantChangeType(&t, &v, 0, VT_BSTR);
      EXPECT_EQ(Text(t.bstrVal), expect[i].text) << i;
      VariantClear(&t);
    }
  }
  EXPECT_EQ(screen.received[4].pdispVal, &screen.object);
}

TEST_F(ScriptEngineTest, MemberFailuresAreScriptErrors) {
  Screen screen;
  TestSite site;
  site.items = {{u"Screen", &screen.object}};
  Engines engines;
  Engine e = engines.Start(site);
  EXPECT_EQ(Eval(e, u"try { Add(1); } catch (x) { x.message }"),
            u"Wrong number of arguments or invalid property assignment: Add");
  EXPECT_EQ(Eval(e, u"try { Screen.Refuse(); } catch (x) { x.message }"), u"the member refused");
  EXPECT_EQ(Eval(e, u"try { Explode(); } catch (x) { (x instanceof Error) + ' ' + x.message }"),
            u"true member exploded");
  EXPECT_TRUE(site.errors.empty());
}

TEST_F(ScriptEngineTest, ErrorsAreReportedWithTheirCodesAndPositions) {
  TestSite site;
  Engines engines;
  Engine e = engines.Start(site);
  // A syntax error: the script does not run, and the site hears of it once.
  EXPECT_EQ(Parse(e, u"var a = 1;\nvar b = 2;\nvar c = ;\n"), S_OK);
  ASSERT_EQ(site.errors.size(), 1u);
  Reported s = site.errors[0];
  EXPECT_EQ(s.source, u"JavaScript compilation error");
  EXPECT_EQ(s.code, 1002);
  EXPECT_EQ(s.scode, static_cast<SCODE>(0x800A03EA));
  EXPECT_EQ(s.line, 2u);
  EXPECT_EQ(s.column, 8);
  EXPECT_EQ(s.lineText, u"var c = ;");
  EXPECT_FALSE(s.description.empty());
  EXPECT_EQ(Eval(e, u"typeof a"), u"undefined");

  // A run-time error after handlers in the engine's syntax keeps its line and column.
  EXPECT_EQ(Parse(e, u"function Screen::OnTick(n) { return n; }\nfunction  screen :: ontick2 (n) {}\n  missing();\n"),
            S_OK);
  ASSERT_EQ(site.errors.size(), 2u);
  Reported r = site.errors[1];
  EXPECT_EQ(r.source, u"JavaScript runtime error");
  EXPECT_EQ(r.code, 5022);
  EXPECT_EQ(r.scode, static_cast<SCODE>(0x800A139E));
  EXPECT_EQ(r.description, u"missing is not defined");
  EXPECT_EQ(r.line, 2u);
  EXPECT_EQ(r.column, 2);
  EXPECT_EQ(r.lineText, u"  missing();");
  EXPECT_EQ(Eval(e, u"typeof Screen$$OnTick + typeof screen$$ontick2"), u"functionfunction");
}

TEST_F(ScriptEngineTest, AStoppedEntryDisconnectsItsEngineOnly) {
  platform::ManualClock clock;
  HANDLE started = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  TestObject probe{{{u"Started", true, [&](auto&, WORD, VARIANT*) {
    SetEvent(started);
    return S_OK;
  }}}};
  TestSite site, otherSite;
  site.items = {{u"Probe", &probe}};
  Engines engines;
  Engine e = engines.Start(site);
  Engine other = engines.Start(otherSite);
  ASSERT_EQ(platform::SetScriptEngineTimeLimit(e.script, 200), S_OK);
  EXPECT_EQ(platform::SetScriptEngineTimeLimit(&probe, 200), E_NOINTERFACE);
  EXPECT_EQ(e.script->SetScriptState(SCRIPTSTATE_CONNECTED), S_OK);
  std::thread advance([&] {
    WaitForSingleObject(started, INFINITE);
    clock.AdvanceMs(250);
  });
  EXPECT_EQ(Parse(e, u"var n = 0;\nStarted();\nwhile (true) { n++; }\n"), S_OK);
  advance.join();
  CloseHandle(started);
  ASSERT_EQ(site.errors.size(), 1u);
  EXPECT_EQ(site.errors[0].code, 0);
  EXPECT_EQ(site.errors[0].scode, E_ABORT);
  EXPECT_EQ(site.errors[0].line, 2u);
  EXPECT_EQ(site.errors[0].lineText, u"while (true) { n++; }");
  SCRIPTSTATE ss;
  e.script->GetScriptState(&ss);
  EXPECT_EQ(ss, SCRIPTSTATE_DISCONNECTED);
  EXPECT_EQ(e.script->SetScriptState(SCRIPTSTATE_CONNECTED), S_FALSE);
  e.script->GetScriptState(&ss);
  EXPECT_EQ(ss, SCRIPTSTATE_DISCONNECTED);
  // Another engine of the process goes on.
  EXPECT_EQ(Eval(other, u"6 * 7"), u"42");
}


// ---- Events of automation objects ----------------------------------------------------------

constexpr GUID kTestClsid = {0x2A4E6F81, 0x3C5B, 0x4D7E, {0x9F, 0x10, 0x21, 0x32, 0x43, 0x54, 0x65, 0x01}};
constexpr GUID kTestDispIid = {0x2A4E6F81, 0x3C5B, 0x4D7E, {0x9F, 0x10, 0x21, 0x32, 0x43, 0x54, 0x65, 0x02}};
constexpr GUID kTestEventIid = {0x2A4E6F81, 0x3C5B, 0x4D7E, {0x9F, 0x10, 0x21, 0x32, 0x43, 0x54, 0x65, 0x03}};

// Methods, a get/put property and three events (one returning a long, one a text); Raise
// fires OnAsk from inside a call.
const platform::AutomationClass kTestClass{
    "Test", kTestClsid, kTestDispIid, kTestEventIid,
    {{"Twice", platform::AutomationMember::kMethod, VT_I4, {VT_I4}},
     {"Check", platform::AutomationMember::kMethod, VT_I4, {VT_BOOL}},
     {"Value", platform::AutomationMember::kProperty, VT_I4, {}},
     {"Raise", platform::AutomationMember::kMethod, VT_I4, {VT_I4}}},
    {{"OnTick", VT_EMPTY, {VT_I4}}, {"OnAsk", VT_I4, {VT_I4}}, {"OnText", VT_BSTR, {VT_BSTR}}}};

class EventObject final : public platform::AutomationObject {
 public:
  EventObject() : AutomationObject(kTestClass) {}
  LONG value = 0;
  std::vector<LONG> checked;
  HRESULT Fire(DISPID id, VARIANT arg, VARIANT* result = nullptr) { return FireEvent(id, {arg}, result); }

 protected:
  HRESULT InvokeMember(DISPID id, WORD flags, std::vector<VARIANT>& args, VARIANT* result) override {
    switch (id) {
      case 1:
        return ReturnLong(result, args[0].lVal * 2);
      case 2:
        checked.push_back(args[0].lVal);
        return ReturnLong(result, args[0].lVal);
      case 3:
        if (flags & DISPATCH_PROPERTYPUT) {
          value = args.back().lVal;
          return S_OK;
        }
        return ReturnLong(result, value);
      case 4: {
        VARIANT arg;
        arg.vt = VT_I4;
        arg.lVal = args[0].lVal;
        return FireEvent(2, {arg}, result);
      }
    }
    return DISP_E_MEMBERNOTFOUND;
  }
};

VARIANT LongArg(LONG v) {
  VARIANT r;
  r.vt = VT_I4;
  r.lVal = v;
  return r;
}

TEST_F(ScriptEngineTest, HandlersInTheEngineSyntaxReceiveTheItemsEvents) {
  EventObject test;
  TestSite site, second;
  site.items = {{u"Test", test.GetIDispatch(false)}};
  second.items = {{u"test", test.GetIDispatch(false)}};
  Engines engines;
  Engine e = engines.Start(site);
  Engine other = engines.Start(second);
  ASSERT_EQ(Parse(e, u"var ticks = [];\n"
                     u"function Test::OnTick(n) { ticks.push(n); Value = n; }\n"
                     u"function Test::OnAsk(n) { return n > 1; }\n"
                     u"function Test :: OnText(s) { return s + '!' + Twice(Check(2) + Check(true)); }\n"
                     u"function Test_OnTick(n) { ticks.push('wrong ' + n); }\n"),
            S_OK);
  ASSERT_EQ(e.script->SetScriptState(SCRIPTSTATE_CONNECTED), S_OK);
  ASSERT_EQ(Parse(other, u"var seen = 0;\nfunction test::ontick(n) { seen += n; }\n"), S_OK);
  ASSERT_EQ(other.script->SetScriptState(SCRIPTSTATE_CONNECTED), S_OK);

  EXPECT_EQ(test.Fire(1, LongArg(3)), S_OK);
  EXPECT_EQ(Eval(e, u"ticks.join()"), u"3");
  EXPECT_EQ(test.value, 3);
  EXPECT_EQ(Eval(other, u"seen"), u"3");
  VARIANT r;
  ASSERT_EQ(test.Fire(2, LongArg(2), &r), S_OK);
  EXPECT_EQ(r.vt, VT_I4);
  EXPECT_EQ(r.lVal, 1);  // true as 1
  ASSERT_EQ(test.Fire(2, LongArg(0), &r), S_OK);
  EXPECT_EQ(r.lVal, 0);
  VARIANT text;
  text.vt = VT_BSTR;
  text.bstrVal = SysAllocString(u"hi");
  ASSERT_EQ(test.Fire(3, text, &r), S_OK);
  EXPECT_EQ(Text(r.bstrVal), u"hi!6");  // Check(2) keeps 2, Check(true) gives 1
  VariantClear(&r);
  EXPECT_EQ(test.checked, (std::vector<LONG>{2, 1}));
  EXPECT_TRUE(site.errors.empty());
}

TEST_F(ScriptEngineTest, AHandlersRuntimeErrorIsReportedAndTheNextEventDelivered) {
  EventObject test;
  TestSite site;
  site.items = {{u"Test", test.GetIDispatch(false)}};
  Engines engines;
  Engine e = engines.Start(site);
  ASSERT_EQ(Parse(e, u"var n = 0;\nfunction Test::OnTick(v) {\n  n++;\n  if (v == 1) nothing.here = 1;\n}\n"), S_OK);
  ASSERT_EQ(e.script->SetScriptState(SCRIPTSTATE_CONNECTED), S_OK);
  test.Fire(1, LongArg(1));
  ASSERT_EQ(site.errors.size(), 1u);
  EXPECT_EQ(site.errors[0].code, 5022);
  EXPECT_EQ(site.errors[0].line, 3u);
  EXPECT_EQ(site.errors[0].lineText, u"  if (v == 1) nothing.here = 1;");
  test.Fire(1, LongArg(2));
  EXPECT_EQ(Eval(e, u"n"), u"2");
  // A value-returning event whose handler failed answers 0.
  VARIANT r;
  ASSERT_EQ(test.Fire(2, LongArg(1), &r), S_OK);
  EXPECT_EQ(r.lVal, 0);
}

TEST_F(ScriptEngineTest, AHandlerPastTheLimitIsStoppedAndItsEngineGetsNoMoreEvents) {
  platform::ManualClock clock;
  HANDLE started = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  TestObject probe{{{u"Started", true, [&](auto&, WORD, VARIANT*) {
    SetEvent(started);
    return S_OK;
  }}}};
  EventObject test;
  TestSite site, second;
  site.items = {{u"Test", test.GetIDispatch(false)}, {u"Probe", &probe}};
  second.items = {{u"Test", test.GetIDispatch(false)}};
  Engines engines;
  Engine e = engines.Start(site);
  Engine other = engines.Start(second);
  ASSERT_EQ(platform::SetScriptEngineTimeLimit(e.script, 200), S_OK);
  ASSERT_EQ(Parse(e, u"var n = 0;\nfunction Test::OnTick(v) {\n  n++;\n  if (v == 1) { Started(); for (;;) {} }\n}\n"
                     u"function Test::OnAsk(v) { return 5; }\n"),
            S_OK);
  ASSERT_EQ(Parse(other, u"var n = 0;\nfunction Test::OnTick(v) { n += v; }\n"), S_OK);
  e.script->SetScriptState(SCRIPTSTATE_CONNECTED);
  other.script->SetScriptState(SCRIPTSTATE_CONNECTED);
  std::thread advance([&] {
    WaitForSingleObject(started, INFINITE);
    clock.AdvanceMs(250);
  });
  test.Fire(1, LongArg(1));
  advance.join();
  CloseHandle(started);
  ASSERT_EQ(site.errors.size(), 1u);
  EXPECT_EQ(site.errors[0].scode, E_ABORT);
  EXPECT_EQ(site.errors[0].line, 3u);
  test.Fire(1, LongArg(2));
  VARIANT r;
  ASSERT_EQ(test.Fire(2, LongArg(0), &r), S_OK);
  EXPECT_EQ(r.lVal, 0);  // the stopped engine answers nothing
  EXPECT_EQ(Eval(other, u"n"), u"3");
  SCRIPTSTATE ss;
  e.script->GetScriptState(&ss);
  EXPECT_EQ(ss, SCRIPTSTATE_DISCONNECTED);
}

TEST_F(ScriptEngineTest, AnEventRaisedInsideAHandlerIsANestedEntryAndItsStopIsReportedOnce) {
  platform::ManualClock clock;
  HANDLE started = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  TestObject probe{{{u"Started", true, [&](auto&, WORD, VARIANT*) {
    SetEvent(started);
    return S_OK;
  }}}};
  EventObject test;
  TestSite site;
  site.items = {{u"Test", test.GetIDispatch(false)}, {u"Probe", &probe}};
  Engines engines;
  Engine e = engines.Start(site);
  ASSERT_EQ(platform::SetScriptEngineTimeLimit(e.script, 200), S_OK);
  ASSERT_EQ(Parse(e, u"var asked = [];\nfunction Test::OnTick(v) { asked.push(Raise(v)); }\n"
                     u"function Test::OnAsk(v) {\n  if (v == 1) { Started(); for (;;) {} }\n  return v * 10;\n}\n"),
            S_OK);
  e.script->SetScriptState(SCRIPTSTATE_CONNECTED);
  test.Fire(1, LongArg(4));
  EXPECT_EQ(Eval(e, u"asked.join()"), u"40");
  std::thread advance([&] {
    WaitForSingleObject(started, INFINITE);
    clock.AdvanceMs(250);
  });
  test.Fire(1, LongArg(1));
  advance.join();
  CloseHandle(started);
  ASSERT_EQ(site.errors.size(), 1u);
  EXPECT_EQ(site.errors[0].scode, E_ABORT);
  EXPECT_EQ(site.errors[0].line, 3u);
}

TEST_F(ScriptEngineTest, AnItemWhoseNativeSideIsGoneGivesScriptErrors) {
  TestSite site;
  auto test = std::make_unique<EventObject>();
  IDispatch* d = test->GetIDispatch(true);
  site.items = {{u"Test", d}};
  {
    Engines engines;
    Engine e = engines.Start(site);
    EXPECT_EQ(Eval(e, u"Twice(21)"), u"42");
    test.reset();
    EXPECT_EQ(Eval(e, u"try { Test.Twice(1); 'called' } catch (x) { 'error' }"), u"error");
  }
  d->Release();
}

// ---- The handler syntax ------------------------------------------------------------------

TEST(HandlerSyntax, RewritesHandlerNamesOnlyInCode) {
  struct Case {
    const char16_t* in;
    const char16_t* out;
  } cases[] = {
      {u"function Screen::OnCreate() {}", u"function Screen$$OnCreate() {}"},
      {u"function  grid1 :: OnClick (r, c) {}", u"function  grid1$$OnClick   (r, c) {}"},
      {u"// function A::B\nfunction A::B(){}", u"// function A::B\nfunction A$$B(){}"},
      {u"/* function A::B */ 'function A::B' \"function A::B\"", u"/* function A::B */ 'function A::B' \"function A::B\""},
      {u"`function A::B ${ function A::B(){} } function A::B`", u"`function A::B ${ function A$$B(){} } function A::B`"},
      {u"x = /function A::B/g; y = a / 2; function A::B(){}", u"x = /function A::B/g; y = a / 2; function A$$B(){}"},
      {u"x = a / b; function C::D(){} /[/]function A::B/", u"x = a / b; function C$$D(){} /[/]function A::B/"},
      {u"o.function A::B; function A::\nB(){}", u"o.function A::B; function A::\nB(){}"},
      {u"functionA::B(){}", u"functionA::B(){}"},
  };
  for (const Case& c : cases) {
    std::u16string text = c.in;
    platform::script::RewriteHandlerNames(text);
    EXPECT_EQ(text, c.out) << std::string(text.begin(), text.end());
  }
}

}  // namespace script_engine_tests
