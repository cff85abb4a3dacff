// The chart object from the chart control library, and the status check of chart calls.
#include "host/controlobject.h"
#include "labctl/tivatlchart.h"
#include "platform/comdef.h"
#include "platform/objbase.h"
#include "platform/winmodule.h"
#include "plotwindows/charthost.h"

namespace {

typedef HRESULT (*GetClassObjectProc)(REFCLSID, REFIID, LPVOID*);

}  // namespace

HRESULT ChartCall(HRESULT hr) {
  if (FAILED(hr)) _com_issue_error(hr);
  return hr;
}

void TraceChartError(const char* pszWho, const char* pszWhere, const _com_error& e) {
  TRACE("%s: %s failed with 0x%08X\n", pszWho, pszWhere, static_cast<unsigned>(e.Error()));
}

void* CreateControlObject(HMODULE module, REFCLSID clsid, REFIID iid) {
  auto getClassObject = reinterpret_cast<GetClassObjectProc>(::GetProcAddress(module, "DllGetClassObject"));
  if (getClassObject == nullptr) {
    ::FreeLibrary(module);
    return nullptr;
  }
  IClassFactory* factory = nullptr;
  if (SUCCEEDED(getClassObject(clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory))) && factory != nullptr) {
    void* object = nullptr;
    const HRESULT hr = factory->CreateInstance(nullptr, iid, &object);
    factory->Release();
    if (SUCCEEDED(hr) && object != nullptr) return object;
    ::FreeLibrary(module);
    return nullptr;
  }
  void* object = nullptr;
  const HRESULT hr = getClassObject(clsid, iid, &object);
  if (SUCCEEDED(hr) && object != nullptr) return object;
  ::FreeLibrary(module);
  _com_issue_error(FAILED(hr) ? hr : E_NOINTERFACE);
}

ITivATLChart* CreateStrategyChartObject() {
  ::CoInitialize(nullptr);
  HMODULE module = ::LoadLibrary(".\\labctl.dll");
  if (module == nullptr) return nullptr;
  auto* chart = static_cast<ITivATLChart*>(CreateControlObject(module, CLSID_TivATLChart, IID_ITivATLChart));
  if (chart != nullptr) ::CoUninitialize();
  return chart;
}
