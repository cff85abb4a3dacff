#pragma once
// The formula record steps the plot objects share: taking a copy of a chosen formula,
// compiling a record into an engine, and the canvas's wait cursor while a formula loads.
#include "formulaui/execution.h"
#include "formulaui/manager.h"

class CCanvas;

namespace formularecord {

// to holds a copy of from (to's old block freed); the out-of-memory exception when the copy
// cannot be made. Nothing for the record itself.
void CopyRecord(_FORMULA_BASICINFO& to, const _FORMULA_BASICINFO& from);

// to takes from's name, kind, path, security flags and block (from keeps no block); to's old
// block is the caller's to free.
void MoveRecord(_FORMULA_BASICINFO& to, _FORMULA_BASICINFO& from);

// The record compiled into a new engine (its messages over the canvas); the compiler's error,
// or the formula's compile error when it names none, is thrown.
CExecuteLang* Compile(_FORMULA_BASICINFO& record, CCanvas* pCanvas);

// The canvas's wait cursor for as long as this lives (none without a canvas window).
class CanvasWaitCursor {
 public:
  explicit CanvasWaitCursor(CCanvas* pCanvas);
  ~CanvasWaitCursor();
  CanvasWaitCursor(const CanvasWaitCursor&) = delete;
  CanvasWaitCursor& operator=(const CanvasWaitCursor&) = delete;

 private:
  CCanvas* m_pCanvas;
};

}  // namespace formularecord
