#pragma once
// The terminal's texts from its string resources (a whole string: basekit::ResourceString).
#include "basekit/resourcestring.h"
#include "terminal.h"
#include "platform/afxstr.h"

// Field n of a '|'-separated resource string; empty when missing.
TERMINAL_API CString ResStringField(UINT nID, int nField);
