#pragma once
// The formula record steps the plot objects share: taking a copy of a chosen formula and
// compiling a record into an engine.
#include "formulaui/execution.h"
#include "formulaui/manager.h"

class CCanvas;

namespace formularecord {

// to holds a copy of from (to's old block freed); the out-of-memory exception when the copy
// cannot be made. Nothing for the record itself.
void CopyRecord(_FORMULA_BASICINFO& to, const _FORMULA_BASICINFO& from);

// The record compiled into a new engine (its messages over the canvas); the compiler's error,
// or the formula's compile error when it names none, is thrown.
CExecuteLang* Compile(_FORMULA_BASICINFO& record, CCanvas* pCanvas);

}  // namespace formularecord
