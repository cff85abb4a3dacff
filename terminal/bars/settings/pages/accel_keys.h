#pragma once
// Which key names may carry a screen shortcut, for the accelerator page and for the main
// frame's key handling alike. A key name is a key button's caption or the name of a
// pressed key: "F1" to "F12", a capital letter or a digit.
#include "platform/afxwin.h"

// 0 for an empty name, for a name of two or more characters that does not begin with "F"
// or "f", and for the keys that keep their meaning under Ctrl (C V X Z N S A O P F L in
// either case, and F4); otherwise 1 when the name sorts (case-sensitively) between "A"
// and "Z" or between "0" and "9", both ends included.
BOOL IsCtrlAccelKeyAllowed(LPCSTR lpszKey);
// The same test without the reserved keys: every digit, letter and function key.
BOOL IsShiftAccelKeyAllowed(LPCSTR lpszKey);
