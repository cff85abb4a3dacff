// Automation objects from tables: dispatch with declared types, the event connection point
// and class information.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/afxctl.h"
#include "platform/automation.h"

// A namespace of its own: the test sources compile in batches.
namespace automation_tests {

using platform::AutomationClass;
using platform::AutomationEvent;
using platform::AutomationMember;

// These ids differ only in their last byte, so each IsEqualGUID check below passes only when the
// right one of them comes back.
constexpr GUID kClsid = {0x1C0D7E52, 0x2B6A, 0x4F0E, {0x8D, 0x31, 0x5E, 0x7A, 0x90, 0x12, 0x34, 0x01}};
constexpr GUID kDispIid = {0x1C0D7E52, 0x2B6A, 0x4F0E, {0x8D, 0x31, 0x5E, 0x7A, 0x90, 0x12, 0x34, 0x02}};
constexpr GUID kEventIid = {0x1C0D7E52, 0x2B6A, 0x4F0E, {0x8D, 0x31, 0x5E, 0x7A, 0x90, 0x12, 0x34, 0x03}};

// Row order is part of the contract: ids count from 1 down each list, so Add is 1 and Name is 4,
// and separately OnTick is 1 and OnText is 3. A row put in the middle shifts the case labels in
// InvokeMember, the ids given to FireEvent and the function counts checked below.
const AutomationClass kClass{
    "Test", kClsid, kDispIid, kEventIid,
    {{"Add", AutomationMember::kMethod, VT_I4, {VT_I4, VT_I4}},
     {"Flag", AutomationMember::kMethod, VT_I4, {VT_BOOL}},
     {"Value", AutomationMember::kProperty, VT_I4, {}},
     {"Name", AutomationMember::kReadOnlyProperty, VT_BSTR, {}}},
    {{"OnTick", VT_EMPTY, {VT_I4}}, {"OnAsk", VT_I4, {VT_I4}}, {"OnText", VT_BSTR, {}}}};

// Takes the length from the BSTR itself, so embedded zeros survive, and reads a null BSTR as the
// empty string. The caller still has to free b.
std::u16string Text(BSTR b) { return b ? std::u16string(b, SysStringLen(b)) : std::u16string(); }

// Implements the four members of kClass by id. It reads lVal from its arguments without looking at
// vt, so it depends on the base class having checked the argument count and converted to the
// declared types first.
class TestObject final : public platform::AutomationObject {
 public:
  TestObject() : AutomationObject(kClass) {}
  LONG value = 5;
  // Holds copies of what Flag received, after conversion. The copies belong to this object, and
  // the destructor clears them.
  std::vector<VARIANT> seen;
  ~TestObject() override {
    for (VARIANT& v : seen) VariantClear(&v);
  }

 protected:
  HRESULT InvokeMember(DISPID id, WORD flags, std::vector<VARIANT>& args, VARIANT* result) override {
    switch (id) {
      case 1:
        result->vt = VT_I4;
        result->lVal = args[0].lVal + args[1].lVal;
        return S_OK;
      case 2: {
        VARIANT copy;
        // VariantCopy clears its destination before writing, so an uninitialised copy could make
        // it free a garbage pointer.
        VariantInit(&copy);
        VariantCopy(&copy, &args[0]);
        seen.push_back(copy);
        result->vt = VT_R8;  // coerced to the declared VT_I4
        result->dblVal = args[0].lVal;
        return S_OK;
      }
      case 3:
        // A put carries the new value as its last argument and leaves result alone, which matters
        // because the caller passes null there. In the get branch the comma keeps both assignments
        // under the else.
        if (flags & DISPATCH_PROPERTYPUT) value = args.back().lVal;
        else result->vt = VT_I4, result->lVal = value;
        return S_OK;
      case 4:
        result->vt = VT_BSTR;
        // The string passes to the caller with the result, who frees it with VariantClear.
        result->bstrVal = SysAllocString(u"test object");
        return S_OK;
    }
    return DISP_E_MEMBERNOTFOUND;
  }
};

VARIANT I4(LONG v) {
  VARIANT r;
  r.vt = VT_I4;
  r.lVal = v;
  return r;
}

// Acts as a late-bound client: looks the name up, then invokes by id. Arguments are given in
// declared order, and those that reach Invoke are cleared afterwards, so a caller must not clear
// them again. A failed lookup returns its own error before Invoke is tried.
HRESULT Call(IDispatch* d, const char16_t* name, WORD flags, std::vector<VARIANT> args, VARIANT* result) {
  DISPID id;
  LPOLESTR names[1] = {const_cast<LPOLESTR>(name)};
  HRESULT hr = d->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
  if (FAILED(hr)) return hr;
  // DISPPARAMS wants the last argument first, so {"12", 30} travels as {30, "12"}. These are
  // shallow copies sharing any BSTR with args, which is why only args is cleared below.
  std::vector<VARIANT> reversed(args.rbegin(), args.rend());
  DISPID put = DISPID_PROPERTYPUT;
  DISPPARAMS p{reversed.empty() ? nullptr : reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
  if (flags & DISPATCH_PROPERTYPUT) {
    // A property put must name its value DISPID_PROPERTYPUT. Named arguments come first in the
    // array, so a count of 1 covers element 0, the new value.
    p.rgdispidNamedArgs = &put;
    p.cNamedArgs = 1;
  }
  hr = d->Invoke(id, IID_NULL, 0, flags, &p, result, nullptr, nullptr);
  for (VARIANT& a : args) VariantClear(&a);
  return hr;
}

TEST(AutomationObject, AnswersFromItsTableWithTheDeclaredTypes) {
  TestObject t;
  IDispatch* d = t.GetIDispatch(false);
  VARIANT r;
  VARIANT text;
  text.vt = VT_BSTR;
  text.bstrVal = SysAllocString(u"12");
  // The lower-case name shows that lookup ignores case, and the string shows conversion: "12"
  // becomes 12 before InvokeMember adds 30.
  ASSERT_EQ(Call(d, u"add", DISPATCH_METHOD, {text, I4(30)}, &r), S_OK);
  EXPECT_EQ(r.vt, VT_I4);
  EXPECT_EQ(r.lVal, 42);
  EXPECT_EQ(Call(d, u"Add", DISPATCH_METHOD, {I4(1)}, &r), DISP_E_BADPARAMCOUNT);
  // The name and the argument count are right here; only the kind of call differs, since Add is
  // declared as a method and not as a property.
  EXPECT_EQ(Call(d, u"Add", DISPATCH_PROPERTYGET, {I4(1), I4(2)}, &r), DISP_E_MEMBERNOTFOUND);
  // A BOOL parameter: true as 1, false as 0, a number keeps its value.
  VARIANT yes, no;
  yes.vt = no.vt = VT_BOOL;
  yes.boolVal = VARIANT_TRUE;
  no.boolVal = VARIANT_FALSE;
  for (VARIANT v : {yes, no, I4(2)}) ASSERT_EQ(Call(d, u"Flag", DISPATCH_METHOD, {v}, &r), S_OK);
  ASSERT_EQ(t.seen.size(), 3u);
  EXPECT_EQ(t.seen[0].vt, VT_I4);
  // VARIANT_TRUE is -1, so an ordinary conversion to VT_I4 would give -1 here. Compare the event
  // answer further down, where -1 is expected.
  EXPECT_EQ(t.seen[0].lVal, 1);
  EXPECT_EQ(t.seen[1].lVal, 0);
  EXPECT_EQ(t.seen[2].lVal, 2);
  EXPECT_EQ(r.vt, VT_I4);  // the member's VT_R8 answer, as declared

  ASSERT_EQ(Call(d, u"Value", DISPATCH_PROPERTYPUT, {I4(9)}, nullptr), S_OK);
  EXPECT_EQ(t.value, 9);
  ASSERT_EQ(Call(d, u"Name", DISPATCH_PROPERTYGET, {}, &r), S_OK);
  EXPECT_EQ(Text(r.bstrVal), u"test object");
  VariantClear(&r);
  EXPECT_EQ(Call(d, u"Name", DISPATCH_PROPERTYPUT, {I4(1)}, nullptr), DISP_E_MEMBERNOTFOUND);
  // This error comes from the name lookup, so Invoke is never reached.
  EXPECT_EQ(Call(d, u"Missing", DISPATCH_METHOD, {}, &r), DISP_E_UNKNOWNNAME);

  // A reference held past the native object fails cleanly.
  d->AddRef();
  // The name and arguments of the next call are valid, so E_UNEXPECTED can only come from the
  // disconnection. The extra reference keeps d usable for that call and is given back after it.
  t.Disconnect();
  EXPECT_EQ(Call(d, u"Add", DISPATCH_METHOD, {I4(1), I4(2)}, &r), E_UNEXPECTED);
  d->Release();
}

// A sink that records what it receives and answers from a list.
class Sink final : public IDispatch {
 public:
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    // The sink also answers to the event interface's own id, because a dispinterface is called
    // through IDispatch and a connection point may ask for it by that id.
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == kEventIid) {
      *ppv = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
  // Never deletes, because the sinks live on the stack. The count starts at 1 for the owner, so a
  // final value of 1 shows that every reference taken was returned.
  STDMETHODIMP_(ULONG) Release() override { return --refs; }
  STDMETHODIMP GetTypeInfoCount(UINT* n) override {
    *n = 0;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* p, VARIANT* result, EXCEPINFO*, UINT*) override {
    // Element 0 is the last argument, which is the only one for the events declared here. An event
    // without arguments is recorded with 0, as in {3, 0}.
    calls.push_back({id, p->cArgs ? p->rgvarg[0].lVal : 0});
    if (result) VariantCopy(result, &answer);
    return S_OK;
  }
  int refs = 1;
  std::vector<std::pair<DISPID, LONG>> calls;
  // Zeroed, so its type is VT_EMPTY and it can be copied before a test sets an answer.
  VARIANT answer{};
};

TEST(AutomationObject, FiresEventsThroughItsConnectionPoint) {
  TestObject t;
  IConnectionPointContainer* container = nullptr;
  ASSERT_EQ(t.GetIDispatch(false)->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container)),
            S_OK);
  IConnectionPoint* point = nullptr;
  // The object's own dispatch interface is one it implements, not one it fires, so it has no
  // connection point.
  EXPECT_EQ(container->FindConnectionPoint(kDispIid, &point), CONNECT_E_NOCONNECTION);
  ASSERT_EQ(container->FindConnectionPoint(kEventIid, &point), S_OK);
  Sink sink;
  DWORD cookie = 0;
  ASSERT_EQ(point->Advise(&sink, &cookie), S_OK);
  IEnumConnections* list = nullptr;
  ASSERT_EQ(point->EnumConnections(&list), S_OK);
  CONNECTDATA cd[2];
  ULONG got = 0;
  // Two entries are asked for and one exists, hence S_FALSE with a count of 1.
  EXPECT_EQ(list->Next(2, cd, &got), S_FALSE);
  ASSERT_EQ(got, 1u);
  EXPECT_EQ(cd[0].dwCookie, cookie);
  // Next hands out a counted pointer. Without this release sink.refs would not return to 1.
  cd[0].pUnk->Release();
  list->Release();

  EXPECT_EQ(t.FireEvent(1, {I4(7)}), S_OK);
  VARIANT r;
  sink.answer.vt = VT_BOOL;
  sink.answer.boolVal = VARIANT_TRUE;
  EXPECT_EQ(t.FireEvent(2, {I4(8)}, &r), S_OK);
  EXPECT_EQ(r.vt, VT_I4);
  // The sink's BOOL answer is converted to OnAsk's declared VT_I4, and VARIANT_TRUE becomes -1.
  EXPECT_EQ(r.lVal, -1);
  // An empty answer is 0 or "".
  sink.answer.vt = VT_EMPTY;
  EXPECT_EQ(t.FireEvent(2, {I4(9)}, &r), S_OK);
  EXPECT_EQ(r.lVal, 0);
  EXPECT_EQ(t.FireEvent(3, {}, &r), S_OK);
  EXPECT_EQ(r.vt, VT_BSTR);
  // Text maps a null BSTR to "" as well, so either form of empty string passes.
  EXPECT_EQ(Text(r.bstrVal), u"");
  VariantClear(&r);
  EXPECT_EQ(sink.calls, (std::vector<std::pair<DISPID, LONG>>{{1, 7}, {2, 8}, {2, 9}, {3, 0}}));

  EXPECT_EQ(point->Unadvise(cookie), S_OK);
  // The first Unadvise used up the cookie, so the second finds no connection.
  EXPECT_EQ(point->Unadvise(cookie), CONNECT_E_NOCONNECTION);
  EXPECT_EQ(sink.refs, 1);
  point->Release();
  container->Release();
}

TEST(AutomationObject, DescribesItselfByClassInformation) {
  TestObject t;
  IProvideClassInfo2* info = nullptr;
  ASSERT_EQ(t.GetIDispatch(false)->QueryInterface(IID_IProvideClassInfo2, reinterpret_cast<void**>(&info)), S_OK);
  GUID g;
  ASSERT_EQ(info->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &g), S_OK);
  EXPECT_TRUE(IsEqualGUID(g, kEventIid));
  EXPECT_EQ(info->GetGUID(2, &g), E_INVALIDARG);
  // g still held kEventIid from the call before, so this shows that the failing call cleared it.
  EXPECT_TRUE(IsEqualGUID(g, GUID_NULL));
  IProvideMultipleClassInfo* multi = nullptr;
  ASSERT_EQ(info->QueryInterface(IID_IProvideMultipleClassInfo, reinterpret_cast<void**>(&multi)), S_OK);
  ULONG count = 0;
  EXPECT_EQ(multi->GetMultiTypeInfoCount(&count), S_OK);
  EXPECT_EQ(count, 1u);
  IID primary = GUID_NULL, source = GUID_NULL;
  // Only the two ids are requested by the flags, so the outputs for the other items may be null.
  EXPECT_EQ(multi->GetInfoOfIndex(0, MULTICLASSINFO_GETIIDPRIMARY | MULTICLASSINFO_GETIIDSOURCE, nullptr, nullptr,
                                  nullptr, &primary, &source),
            S_OK);
  EXPECT_TRUE(IsEqualGUID(primary, kDispIid));
  EXPECT_TRUE(IsEqualGUID(source, kEventIid));
  // With a count of 1, index 0 is the only valid one.
  EXPECT_EQ(multi->GetInfoOfIndex(1, MULTICLASSINFO_GETIIDPRIMARY, nullptr, nullptr, nullptr, &primary, nullptr),
            E_INVALIDARG);
  multi->Release();
  ITypeInfo* coclass = nullptr;
  ASSERT_EQ(info->GetClassInfo(&coclass), S_OK);
  TYPEATTR* a = nullptr;
  ASSERT_EQ(coclass->GetTypeAttr(&a), S_OK);
  EXPECT_EQ(a->typekind, TKIND_COCLASS);
  EXPECT_TRUE(IsEqualGUID(a->guid, kClsid));
  // The coclass lists its dispatch interface and its event interface. Index 1 is the event one,
  // marked as default source below.
  ASSERT_EQ(a->cImplTypes, 2);
  coclass->ReleaseTypeAttr(a);
  INT flags = 0;
  HREFTYPE ref = 0;
  ASSERT_EQ(coclass->GetImplTypeFlags(1, &flags), S_OK);
  EXPECT_EQ(flags, IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE);
  // The reference is a handle that only has meaning to the type information that gave it, so it is
  // resolved through coclass.
  ASSERT_EQ(coclass->GetRefTypeOfImplType(1, &ref), S_OK);
  ITypeInfo* events = nullptr;
  ASSERT_EQ(coclass->GetRefTypeInfo(ref, &events), S_OK);
  ASSERT_EQ(events->GetTypeAttr(&a), S_OK);
  EXPECT_TRUE(IsEqualGUID(a->guid, kEventIid));
  EXPECT_EQ(a->cFuncs, 3);
  events->ReleaseTypeAttr(a);
  FUNCDESC* f = nullptr;
  // Functions are indexed from 0 while member ids start at 1, so index 1 is OnAsk with id 2.
  // GetNames below takes the member id, not the index.
  ASSERT_EQ(events->GetFuncDesc(1, &f), S_OK);
  EXPECT_EQ(f->memid, 2);
  EXPECT_EQ(f->cParams, 1);
  EXPECT_EQ(f->elemdescFunc.tdesc.vt, VT_I4);
  events->ReleaseFuncDesc(f);
  BSTR name = nullptr;
  UINT n = 0;
  ASSERT_EQ(events->GetNames(2, &name, 1, &n), S_OK);
  EXPECT_EQ(Text(name), u"OnAsk");
  SysFreeString(name);
  // The dispatch side: a get/put property is two functions.
  ITypeInfo* dispatch = nullptr;
  ASSERT_EQ(t.GetIDispatch(false)->GetTypeInfo(0, 0, &dispatch), S_OK);
  ASSERT_EQ(dispatch->GetTypeAttr(&a), S_OK);
  // Add, Flag and Name give one function each and Value gives two, which makes 5 from four rows.
  EXPECT_EQ(a->cFuncs, 5);
  dispatch->ReleaseTypeAttr(a);
  dispatch->Release();
  events->Release();
  coclass->Release();
  info->Release();
}

// An object with one interface part of its own, delegating to the object.
constexpr GUID kPartIid = {0x1C0D7E52, 0x2B6A, 0x4F0E, {0x8D, 0x31, 0x5E, 0x7A, 0x90, 0x12, 0x34, 0x09}};
interface IPart : public IUnknown {
  STDMETHOD_(LONG, Answer)() PURE;
};

// Adds an interface kept in a member object while the whole remains one COM object with one
// identity and one reference count.
class WithPart final : public platform::AutomationObject {
 public:
  WithPart() : AutomationObject(kClass) { part_.outer = this; }

 protected:
  HRESULT InvokeMember(DISPID, WORD, std::vector<VARIANT>&, VARIANT*) override { return DISP_E_MEMBERNOTFOUND; }
  // Returns the part without adding a reference. The base class counts it when it answers the
  // query, as the release counts in the test below show.
  IUnknown* GetInterfacePart(REFIID iid) override { return iid == kPartIid ? &part_ : nullptr; }

 private:
  // Forwards all three IUnknown methods to the outer object. A count or a QueryInterface of its
  // own would make the part a separate COM object. outer must be set before any of them is called,
  // which the WithPart constructor does.
  struct Part : public IPart {
    WithPart* outer = nullptr;
    STDMETHODIMP QueryInterface(REFIID iid, void** ppv) override { return outer->ExternalQueryInterface(iid, ppv); }
    STDMETHODIMP_(ULONG) AddRef() override { return outer->ExternalAddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return outer->ExternalRelease(); }
    STDMETHODIMP_(LONG) Answer() override { return 42; }
  } part_;
};

TEST(AutomationObject, AnswersItsInterfacePartsWithOneIdentity) {
  WithPart w;
  IDispatch* d = w.GetIDispatch(false);
  IPart* part = nullptr;
  ASSERT_EQ(d->QueryInterface(kPartIid, reinterpret_cast<void**>(&part)), S_OK);
  EXPECT_EQ(part->Answer(), 42);
  IUnknown* a = nullptr;
  IUnknown* b = nullptr;
  ASSERT_EQ(part->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&a)), S_OK);
  ASSERT_EQ(d->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&b)), S_OK);
  // COM compares identity by the IUnknown pointer, so asking through the part and through the
  // dispatch interface must give the same one.
  EXPECT_EQ(a, b);
  // One count for every interface.
  EXPECT_EQ(a->Release(), 3u);
  // The object's own reference plus part, a and b make 4, and the releases count down through 3, 2
  // and 1 whichever pointer is used.
  EXPECT_EQ(b->Release(), 2u);
  EXPECT_EQ(part->Release(), 1u);  // the C++ object's own reference remains
  IUnknown* none = nullptr;
  // The event interface is one the object calls on its sinks and does not implement itself.
  EXPECT_EQ(d->QueryInterface(kEventIid, reinterpret_cast<void**>(&none)), E_NOINTERFACE);
}

// The framework's face: events fired with VTS_ descriptions.
class TestControl final : public COleControl {
 public:
  TestControl() : COleControl(kClass) {}

 protected:
  HRESULT InvokeMember(DISPID, WORD, std::vector<VARIANT>&, VARIANT*) override { return DISP_E_MEMBERNOTFOUND; }
};

TEST(OleControl, FiresEventsDescribedByParameterCodes) {
  TestControl control;
  EXPECT_TRUE(control.IsKindOf(RUNTIME_CLASS(COleControl)));
  EXPECT_TRUE(IsEqualGUID(control.GetEventIID(), kEventIid));
  IConnectionPointContainer* container = nullptr;
  ASSERT_EQ(control.GetIDispatch(FALSE)->QueryInterface(IID_IConnectionPointContainer,
                                                       reinterpret_cast<void**>(&container)),
            S_OK);
  IConnectionPoint* point = nullptr;
  ASSERT_EQ(container->FindConnectionPoint(kEventIid, &point), S_OK);
  Sink sink;
  DWORD cookie;
  ASSERT_EQ(point->Advise(&sink, &cookie), S_OK);
  // The VTS_ string tells FireEvent how to read the variable arguments that follow. The compiler
  // does not check them against it, so codes and arguments have to agree in number and type.
  control.FireEvent(1, reinterpret_cast<const BYTE*>(VTS_I4), 12);
  sink.answer.vt = VT_I4;
  sink.answer.lVal = 77;
  VARIANT r;
  control.FireEventWithResult(2, &r, reinterpret_cast<const BYTE*>(VTS_I4), 5);
  EXPECT_EQ(r.lVal, 77);
  EXPECT_EQ(sink.calls, (std::vector<std::pair<DISPID, LONG>>{{1, 12}, {2, 5}}));
  // The connection holds a pointer to the stack-based sink, so it is ended before sink goes out of
  // scope.
  point->Unadvise(cookie);
  point->Release();
  container->Release();
}

TEST(AutomationTypeLib, FindsEachClassesDescriptionsByGuid) {
  constexpr GUID kLib = {0x1C0D7E52, 0x2B6A, 0x4F0E, {0x8D, 0x31, 0x5E, 0x7A, 0x90, 0x12, 0x34, 0x00}};
  ITypeLib* lib = nullptr;
  ASSERT_EQ(platform::CreateAutomationTypeLib(kLib, 1, 0, "TestLib", {&kClass}, &lib), S_OK);
  // One class contributes three descriptions: the coclass, its dispatch interface and its event
  // interface.
  EXPECT_EQ(lib->GetTypeInfoCount(), 3u);
  TLIBATTR* attr = nullptr;
  ASSERT_EQ(lib->GetLibAttr(&attr), S_OK);
  EXPECT_TRUE(IsEqualGUID(attr->guid, kLib));
  EXPECT_EQ(attr->wMajorVerNum, 1);
  lib->ReleaseTLibAttr(attr);
  struct Case {
    GUID guid;
    TYPEKIND kind;
    WORD funcs;
  } cases[] = {{kClsid, TKIND_COCLASS, 0}, {kDispIid, TKIND_DISPATCH, 5}, {kEventIid, TKIND_DISPATCH, 3}};
  for (const Case& c : cases) {
    ITypeInfo* info = nullptr;
    ASSERT_EQ(lib->GetTypeInfoOfGuid(c.guid, &info), S_OK);
    TYPEATTR* a = nullptr;
    ASSERT_EQ(info->GetTypeAttr(&a), S_OK);
    EXPECT_TRUE(IsEqualGUID(a->guid, c.guid));
    EXPECT_EQ(a->typekind, c.kind);
    EXPECT_EQ(a->cFuncs, c.funcs);
    info->ReleaseTypeAttr(a);
    info->Release();
  }
  ITypeInfo* none = nullptr;
  // kLib identifies the library and not a type within it, so the lookup fails and leaves the
  // output null.
  EXPECT_EQ(lib->GetTypeInfoOfGuid(kLib, &none), TYPE_E_ELEMENTNOTFOUND);
  EXPECT_EQ(none, nullptr);
  lib->Release();
}

}  // namespace automation_tests
