/*
 * Turns the control's class id into a CLSID and asks COM for its class object, which is released
 * at once because only the result code matters.
 */
#include "axapi.h"

namespace axapi {

CLSID ControlClassId() {
  CLSID clsid{};
  CLSIDFromString(kControlClassIdW, &clsid);
  return clsid;
}

HRESULT ProbeControl() {
  const CLSID clsid = ControlClassId();
  HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  IClassFactory* factory = nullptr;
  HRESULT hr = CoGetClassObject(clsid, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                                reinterpret_cast<void**>(&factory));
  if (SUCCEEDED(hr) && factory) factory->Release();
  // S_FALSE needs its matching call too; a failed CoInitializeEx must have none.
  if (SUCCEEDED(init)) CoUninitialize();
  return hr;
}

bool IsControlAvailable() { return SUCCEEDED(ProbeControl()); }

}  // namespace axapi
