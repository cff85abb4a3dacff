#pragma once
// CSpotNotifyWnd: the process's one notification window. Other programs find it by its class
// ([IPC] CoreClass of .\autostudio.ipc) and send it WM_COPYDATA with dwData the import
// identifier ([IPC] ImportSignal) to import a signal into every started strategy.
// The block is autoengine/importsignal.h's.
#include <cstddef>
#include <vector>

#include "autoengine/importsignal.h"
#include "platform/afxwin.h"

class CSpotCoreManager;

namespace autoengine {

// The window of the process, made when the first engine core is made (on its thread).
void EnsureNotifyWindow();
void DestroyNotifyWindow();
HWND NotifyWindowHandle();
// The cores that started, in address order; imported signals go to each.
void AddStartedCore(CSpotCoreManager* pCore);
void RemoveStartedCore(CSpotCoreManager* pCore);
void ClearStartedCores();

}  // namespace autoengine
