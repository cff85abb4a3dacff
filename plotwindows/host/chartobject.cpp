// The chart object from the chart control library, and the status check of chart calls.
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

ITivATLChart* CreateStrategyChartObject() {
  ::CoInitialize(nullptr);
  HMODULE module = ::LoadLibrary(".\\labctl.dll");
  if (module == nullptr) return nullptr;
  auto getClassObject = reinterpret_cast<GetClassObjectProc>(::GetProcAddress(module, "DllGetClassObject"));
  if (getClassObject == nullptr) {
    ::FreeLibrary(module);
    return nullptr;
  }
  IClassFactory* factory = nullptr;
  if (SUCCEEDED(getClassObject(CLSID_TivATLChart, IID_IClassFactory, reinterpret_cast<void**>(&factory))) &&
      factory != nullptr) {
    ITivATLChart* chart = nullptr;
    const HRESULT hr = factory->CreateInstance(nullptr, IID_ITivATLChart, reinterpret_cast<void**>(&chart));
    factory->Release();
    if (SUCCEEDED(hr) && chart != nullptr) {
      ::CoUninitialize();
      return chart;
    }
    ::FreeLibrary(module);
    return nullptr;
  }
  ITivATLChart* chart = nullptr;
  const HRESULT hr = getClassObject(CLSID_TivATLChart, IID_ITivATLChart, reinterpret_cast<void**>(&chart));
  if (SUCCEEDED(hr) && chart != nullptr) {
    ::CoUninitialize();
    return chart;
  }
  ::FreeLibrary(module);
  _com_issue_error(FAILED(hr) ? hr : E_NOINTERFACE);
}
