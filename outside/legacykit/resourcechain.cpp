/*
 * Links a library's module record into the framework's chain; the two functions share the settings
 * block's hResourceDll, which attaching sets and detaching clears.
 */
#include "resourcechain.h"

namespace legacykit {

BOOL AttachToResourceChain(AFX_EXTENSION_MODULE& module) {
  HINSTANCE resources = LoadResourceDll();
  if (resources == nullptr) return FALSE;
  TIV_AFX_DATA::GetData().hResourceDll = resources;
  if (!AfxInitExtensionModule(module, resources)) return FALSE;
  new CDynLinkLibrary(module);  // owned by the chain
  return TRUE;
}

void DetachFromResourceChain(AFX_EXTENSION_MODULE& module) {
  TIV_AFX_DATA::GetData().hResourceDll = nullptr;
  AfxTermExtensionModule(module);
}

}  // namespace legacykit
