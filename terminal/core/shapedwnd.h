#pragma once
// Shaped dialogs and text widgets shared by the terminal and the launcher.
#include "platform/afxwin.h"
