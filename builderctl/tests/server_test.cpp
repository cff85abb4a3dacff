// The library as a host loads it: by file name, its class object asked for both ways, the
// interface's slots, error information, the dispatch table and the registration.
#include <gtest/gtest.h>

#include <string>

#include "builderctl/tivatlconditionbuilder.h"
#include "control/conditioncontrol.h"
#include "platform/winmodule.h"
#include "platform/typeinfo.h"
#include "platform/winreg.h"

namespace {

typedef HRESULT (*GetClassObjectProc)(REFCLSID, REFIID, LPVOID*);
typedef HRESULT (*EntryProc)();

class BuilderctlServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    module_ = ::LoadLibrary("builderctl.dll");
    ASSERT_NE(module_, nullptr);
    getClassObject_ = reinterpret_cast<GetClassObjectProc>(::GetProcAddress(module_, "DllGetClassObject"));
    ASSERT_NE(getClassObject_, nullptr);
  }
  void TearDown() override {
    if (module_ != nullptr) ::FreeLibrary(module_);
  }
  EntryProc Entry(const char* name) { return reinterpret_cast<EntryProc>(::GetProcAddress(module_, name)); }

  HMODULE module_ = nullptr;
  GetClassObjectProc getClassObject_ = nullptr;
};

std::string ReadText(const std::string& key, const char* value = nullptr) {
  HKEY h = nullptr;
  if (::RegOpenKeyEx(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return "<no key>";
  char data[1024] = {};
  DWORD size = sizeof data, type = 0;
  const LONG r = ::RegQueryValueEx(h, value, nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
  ::RegCloseKey(h);
  return r == ERROR_SUCCESS ? std::string(data) : "<no value>";
}

bool KeyExists(const std::string& key) {
  HKEY h = nullptr;
  if (::RegOpenKeyEx(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return false;
  ::RegCloseKey(h);
  return true;
}

// A method called through its slot of the interface's table, as a host compiled against the
// interface calls it.
template <class... A>
HRESULT CallSlot(ITivATLConditionbuilder* control, int slot, A... args) {
  using Fn = HRESULT (*)(ITivATLConditionbuilder*, A...);
  return reinterpret_cast<Fn>((*reinterpret_cast<void***>(control))[slot])(control, args...);
}

}  // namespace

TEST_F(BuilderctlServerTest, TheClassObjectMakesControlsThatTouchNoWizardBeforeCreate) {
  for (const char* name : {"DllCanUnloadNow", "DllRegisterServer", "DllUnregisterServer"})
    EXPECT_NE(Entry(name), nullptr) << name;

  IClassFactory* factory = nullptr;
  ASSERT_EQ(getClassObject_(CLSID_TivATLConditionbuilder, IID_IClassFactory, reinterpret_cast<void**>(&factory)),
            S_OK);
  ITivATLConditionbuilder* control = nullptr;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_ITivATLConditionbuilder, reinterpret_cast<void**>(&control)), S_OK);
  factory->Release();
  EXPECT_EQ(Entry("DllCanUnloadNow")(), S_FALSE);

  // Slots 7 to 10 in declaration order; without a wizard: S_OK, S_OK, 1 (may close), S_OK.
  EXPECT_EQ(CallSlot(control, 8, 0, 0, 100, 100), S_OK);
  EXPECT_EQ(CallSlot(control, 9), 1);
  EXPECT_EQ(CallSlot(control, 10, LONGLONG{0}), S_OK);
  EXPECT_EQ(control->CheckOperation(), 1);

  ISupportErrorInfo* errors = nullptr;
  ASSERT_EQ(control->QueryInterface(IID_ISupportErrorInfo, reinterpret_cast<void**>(&errors)), S_OK);
  EXPECT_EQ(errors->InterfaceSupportsErrorInfo(IID_ITivATLConditionbuilder), S_OK);
  EXPECT_EQ(errors->InterfaceSupportsErrorInfo(IID_IDispatch), S_FALSE);
  errors->Release();
  control->Release();
  EXPECT_EQ(Entry("DllCanUnloadNow")(), S_OK);

  ITivATLConditionbuilder* direct = nullptr;
  ASSERT_EQ(getClassObject_(CLSID_TivATLConditionbuilder, IID_ITivATLConditionbuilder,
                            reinterpret_cast<void**>(&direct)),
            S_OK);
  EXPECT_EQ(direct->CheckOperation(), 1);
  direct->Release();

  void* none = reinterpret_cast<void*>(1);
  EXPECT_EQ(getClassObject_(IID_ITivATLConditionbuilder, IID_IClassFactory, &none), CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(none, nullptr);
}

TEST_F(BuilderctlServerTest, TheDispatchSideServesTheFourMethodsFromItsTable) {
  int count = 0;
  const platform::DispatchMethod* rows = BuilderctlMethodTable().Rows(&count);
  ASSERT_EQ(count, 4);
  const char* names[] = {"Create", "MoveWindow", "CheckOperation", "ChangeColor"};
  const char* helps[] = {"method HRESULT", "method MoveWindow", "method CheckOperation", "method ChangeColor"};
  const int arities[] = {4, 4, 0, 1};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(rows[i].dispid, i + 1);
    EXPECT_STREQ(rows[i].name, names[i]);
    EXPECT_STREQ(rows[i].help, helps[i]);
    EXPECT_EQ(rows[i].argumentCount, arities[i]);
  }
  EXPECT_EQ(rows[0].argumentTypes[0], VT_I8);  // pointers are pointer-sized
  EXPECT_EQ(rows[1].argumentTypes[0], VT_I4);
  EXPECT_EQ(rows[3].argumentTypes[0], VT_I8);

  IDispatch* dispatch = nullptr;
  ASSERT_EQ(getClassObject_(CLSID_TivATLConditionbuilder, IID_IDispatch, reinterpret_cast<void**>(&dispatch)), S_OK);
  LPOLESTR name = const_cast<LPOLESTR>(u"checkoperation");
  DISPID id = 0;
  EXPECT_EQ(dispatch->GetIDsOfNames(IID_NULL, &name, 1, 0x409, &id), S_OK);
  EXPECT_EQ(id, 3);
  VARIANT result;
  VariantInit(&result);
  DISPPARAMS none = {nullptr, nullptr, 0, 0};
  EXPECT_EQ(dispatch->Invoke(3, IID_NULL, 0x409, DISPATCH_METHOD, &none, &result, nullptr, nullptr), 1);
  EXPECT_EQ(result.vt, VT_I4);
  EXPECT_EQ(result.lVal, 1);
  EXPECT_EQ(dispatch->Invoke(2, IID_NULL, 0x409, DISPATCH_METHOD, &none, &result, nullptr, nullptr),
            DISP_E_BADPARAMCOUNT);
  EXPECT_EQ(dispatch->Invoke(5, IID_NULL, 0x409, DISPATCH_METHOD, &none, &result, nullptr, nullptr),
            DISP_E_MEMBERNOTFOUND);
  ITypeInfo* info = nullptr;
  ASSERT_EQ(dispatch->GetTypeInfo(0, 0x409, &info), S_OK);
  TYPEATTR* attr = nullptr;
  ASSERT_EQ(info->GetTypeAttr(&attr), S_OK);
  EXPECT_TRUE(IsEqualGUID(attr->guid, IID_ITivATLConditionbuilder));
  EXPECT_EQ(attr->cFuncs, 4);
  info->ReleaseTypeAttr(attr);
  info->Release();
  dispatch->Release();
}

TEST_F(BuilderctlServerTest, RegistrationWritesTheScriptAndRemovalTakesItAway) {
  const std::string clsid = "CLSID\\{08641176-F3BC-4B4B-9D7A-FB8716597AC4}";
  ASSERT_EQ(Entry("DllRegisterServer")(), S_OK);
  char path[1024] = {};
  ::GetModuleFileName(module_, path, sizeof path);
  EXPECT_EQ(ReadText("builderctl.TivATLConditionbuilder.1"), "TivATLConditionbuilder Class");
  EXPECT_EQ(ReadText("builderctl.TivATLConditionbuilder.1\\CLSID"), "{08641176-F3BC-4B4B-9D7A-FB8716597AC4}");
  EXPECT_EQ(ReadText("builderctl.TivATLConditionbuilder"), "TivATLConditionbuilder Class");
  EXPECT_EQ(ReadText("builderctl.TivATLConditionbuilder\\CLSID"), "{08641176-F3BC-4B4B-9D7A-FB8716597AC4}");
  EXPECT_FALSE(KeyExists("builderctl.TivATLConditionbuilder\\CurVer"));
  EXPECT_EQ(ReadText(clsid), "TivATLConditionbuilder Class");
  EXPECT_EQ(ReadText(clsid + "\\ProgID"), "builderctl.TivATLConditionbuilder.1");
  EXPECT_EQ(ReadText(clsid + "\\VersionIndependentProgID"), "builderctl.TivATLConditionbuilder");
  EXPECT_EQ(ReadText(clsid + "\\InprocServer32"), std::string(path));
  EXPECT_EQ(ReadText(clsid + "\\InprocServer32", "ThreadingModel"), "both");
  EXPECT_FALSE(KeyExists(clsid + "\\Programmable"));
  EXPECT_FALSE(KeyExists(clsid + "\\TypeLib"));

  ASSERT_EQ(Entry("DllUnregisterServer")(), S_OK);
  for (const std::string& key : {std::string("builderctl.TivATLConditionbuilder.1"),
                                 std::string("builderctl.TivATLConditionbuilder"), clsid})
    EXPECT_FALSE(KeyExists(key)) << key;
  EXPECT_TRUE(KeyExists("CLSID"));  // NoRemove
}
