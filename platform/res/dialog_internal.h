#pragma once
// Dialog internals shared by the dialog and dialog-manager sources.
#include <memory>

#include "platform/winres.h"

namespace platform::res {

struct DialogInfo {
  HFONT font = nullptr;
  bool ownsFont = false;
  int baseX = 8;  // base units of the dialog's font
  int baseY = 16;
  UINT defId = 0;
  HWND focusSave = nullptr;
  bool modal = false;
  bool ended = false;
  INT_PTR result = 0;
  HWND ownerDisabled = nullptr;  // owner a modal loop disabled
};

// The dialog's state; null for a window that is not a dialog.
std::shared_ptr<DialogInfo> DialogOf(HWND hwnd);
// Moves the focus to a control, keeping the default push button right (WM_NEXTDLGCTL).
void DialogSetFocus(HWND dialog, HWND control);
// Base units of a font (the system font for NULL), as Windows computes them.
void FontBaseUnits(HFONT font, int* cx, int* cy);
// The dialog's WM_GETDLGCODE answer of a control.
UINT DlgCode(HWND control, const MSG* msg = nullptr);

}  // namespace platform::res
