// The library as a host loads it: by file name, its class object asked for both ways, the
// dispatch side, and its registration.
#include <gtest/gtest.h>

#include <string>

#include "labctl/tivatlchart.h"
#include "platform/winmodule.h"
#include "platform/typeinfo.h"
#include "platform/winreg.h"

namespace {

typedef HRESULT (*GetClassObjectProc)(REFCLSID, REFIID, LPVOID*);
typedef HRESULT (*EntryProc)();

class LabctlServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    module_ = ::LoadLibrary("labctl.dll");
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

}  // namespace

TEST_F(LabctlServerTest, TheClassObjectComesBothWaysAHostAsksForIt) {
  for (const char* name : {"DllCanUnloadNow", "DllRegisterServer", "DllUnregisterServer"})
    EXPECT_NE(Entry(name), nullptr) << name;

  IClassFactory* factory = nullptr;
  ASSERT_EQ(getClassObject_(CLSID_TivATLChart, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
  ITivATLChart* chart = nullptr;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_ITivATLChart, reinterpret_cast<void**>(&chart)), S_OK);
  factory->Release();
  EXPECT_EQ(chart->GetMarketKind(), 1);
  EXPECT_EQ(Entry("DllCanUnloadNow")(), S_FALSE);
  chart->Release();
  EXPECT_EQ(Entry("DllCanUnloadNow")(), S_OK);

  ITivATLChart* direct = nullptr;
  ASSERT_EQ(getClassObject_(CLSID_TivATLChart, IID_ITivATLChart, reinterpret_cast<void**>(&direct)), S_OK);
  EXPECT_EQ(direct->GetSubCanvasIndex(0), -1);
  direct->Release();

  void* none = reinterpret_cast<void*>(1);
  EXPECT_EQ(getClassObject_(IID_ITivATLChart, IID_IClassFactory, &none), CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(none, nullptr);
}

TEST_F(LabctlServerTest, TheDispatchSideServesTheMethodsByName) {
  IDispatch* dispatch = nullptr;
  ASSERT_EQ(getClassObject_(CLSID_TivATLChart, IID_IDispatch, reinterpret_cast<void**>(&dispatch)), S_OK);
  struct Row {
    const char16_t* name;
    DISPID id;
  };
  for (const Row& row : {Row{u"CreateChart", 1}, Row{u"GetMarketKind", 120}, Row{u"SerializeByFIle", 129},
                         Row{u"setbaseshifttime", 135}, Row{u"GetChartWnd", DISPID_UNKNOWN}}) {
    LPOLESTR name = const_cast<LPOLESTR>(row.name);
    DISPID id = 0;
    dispatch->GetIDsOfNames(IID_NULL, &name, 1, 0x409, &id);
    EXPECT_EQ(id, row.id);
  }
  VARIANT result;
  VariantInit(&result);
  DISPPARAMS none = {nullptr, nullptr, 0, 0};
  EXPECT_EQ(dispatch->Invoke(120, IID_NULL, 0x409, DISPATCH_METHOD, &none, &result, nullptr, nullptr), 1);
  EXPECT_EQ(result.vt, VT_I4);
  EXPECT_EQ(result.lVal, 1);
  EXPECT_EQ(dispatch->Invoke(7, IID_NULL, 0x409, DISPATCH_METHOD, &none, &result, nullptr, nullptr),
            DISP_E_BADPARAMCOUNT);
  // The interface's description comes from the same table.
  UINT infos = 0;
  EXPECT_EQ(dispatch->GetTypeInfoCount(&infos), S_OK);
  EXPECT_EQ(infos, 1u);
  ITypeInfo* info = nullptr;
  ASSERT_EQ(dispatch->GetTypeInfo(0, 0x409, &info), S_OK);
  TYPEATTR* attr = nullptr;
  ASSERT_EQ(info->GetTypeAttr(&attr), S_OK);
  EXPECT_TRUE(IsEqualGUID(attr->guid, IID_ITivATLChart));
  EXPECT_EQ(attr->cFuncs, 135);
  info->ReleaseTypeAttr(attr);
  BSTR name = nullptr;
  ASSERT_EQ(info->GetDocumentation(129, &name, nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(std::u16string(name), u"SerializeByFIle");
  SysFreeString(name);
  FUNCDESC* func = nullptr;
  ASSERT_EQ(info->GetFuncDesc(0, &func), S_OK);
  EXPECT_EQ(func->memid, 1);
  EXPECT_EQ(func->cParams, 6);
  info->ReleaseFuncDesc(func);
  info->Release();

  EXPECT_EQ(dispatch->Invoke(136, IID_NULL, 0x409, DISPATCH_METHOD, &none, &result, nullptr, nullptr),
            DISP_E_MEMBERNOTFOUND);
  dispatch->Release();
}

TEST_F(LabctlServerTest, RegistrationWritesTheScriptAndRemovalTakesItAway) {
  const std::string clsid = "CLSID\\{4C2C7C57-7DEF-4032-B5AA-ECAEDEF7AC5E}";
  ASSERT_EQ(Entry("DllRegisterServer")(), S_OK);
  char path[1024] = {};
  ::GetModuleFileName(module_, path, sizeof path);
  EXPECT_EQ(ReadText("labctl.TivATLChart.1"), "TivATLChart Class");
  EXPECT_EQ(ReadText("labctl.TivATLChart.1\\CLSID"), "{4C2C7C57-7DEF-4032-B5AA-ECAEDEF7AC5E}");
  EXPECT_EQ(ReadText("labctl.TivATLChart\\CurVer"), "labctl.TivATLChart.1");
  EXPECT_EQ(ReadText(clsid), "TivATLChart Class");
  EXPECT_EQ(ReadText(clsid + "\\ProgID"), "labctl.TivATLChart.1");
  EXPECT_EQ(ReadText(clsid + "\\VersionIndependentProgID"), "labctl.TivATLChart");
  EXPECT_TRUE(KeyExists(clsid + "\\Programmable"));
  EXPECT_EQ(ReadText(clsid + "\\InprocServer32"), std::string(path));
  EXPECT_EQ(ReadText(clsid + "\\InprocServer32", "ThreadingModel"), "Apartment");
  EXPECT_EQ(ReadText(clsid + "\\TypeLib"), "{0166A44A-8C35-45FD-87D7-91797447399D}");

  ASSERT_EQ(Entry("DllUnregisterServer")(), S_OK);
  for (const std::string& key : {std::string("labctl.TivATLChart.1"), std::string("labctl.TivATLChart"), clsid})
    EXPECT_FALSE(KeyExists(key)) << key;
  EXPECT_TRUE(KeyExists("CLSID"));  // NoRemove
}
