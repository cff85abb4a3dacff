// The runtime's own window messages.
#pragma once
#include "platform/afxwin.h"

namespace formrunner {

// Posted to a screen manager whose facade let it go while one of its entries ran; the
// window is destroyed once no entry runs any more.
constexpr UINT WM_FORMRUNNER_RELEASE_SCREEN = WM_APP + 0x3A1;

}  // namespace formrunner
