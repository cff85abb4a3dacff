#pragma once
// The framework's extensions (control bars, splitters and the like arrive here); the
// extension-library support is part of afxwin.h.
#include "platform/afxwin.h"
#include "platform/afxdlgs.h"
#include "platform/afxsplitter.h"
