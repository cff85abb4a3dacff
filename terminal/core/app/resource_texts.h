#pragma once
// The terminal's texts from its string resources.
#include "terminal.h"
#include "platform/afxstr.h"

// The string resource nID; empty when missing.
TERMINAL_API CString ResStringText(UINT nID);
// Field n of a '|'-separated resource string; empty when missing.
TERMINAL_API CString ResStringField(UINT nID, int nField);
