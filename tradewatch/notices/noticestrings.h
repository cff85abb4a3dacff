#pragma once
// String resources of the notices, loaded once per resource bundle.
#include "platform/afxwin.h"

namespace tradenotices {

// The string nId of the current resource bundle, as CString::LoadString gives it (empty
// when there is none); the bundle's strings do not change, so each is loaded once per
// bundle. GUI thread.
CString BundleString(UINT nId);

}  // namespace tradenotices
