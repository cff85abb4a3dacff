#pragma once
// The editor's WM_COPYDATA requests: the caller code and, where the code carries one, the
// 521-byte editor record, read only when it is whole and its texts end inside their fields.
#include "formulaui/manager.h"
#include "platform/afxstr.h"
#include "platform/winuser.h"

namespace formulapad {

enum RequestCode {
  kRequestOpenFile = 6,        // open the formula file at the path
  kRequestUserId = 7,          // the terminal's user id in the path field
  kRequestNewIndicator = 8,
  kRequestNewShowMe = 9,
  kRequestNewPaintBar = 10,
  kRequestNewSignal = 11,
  kRequestNewFunction = 13,
  kRequestFormulaInUse = 14,   // kind, in-use flag, name, path
  kRequestWizardFormula = 15,  // the condition wizard wrote a new signal formula
};

struct EditorRequest {
  int code = 0;
  int kind = KIND_NONE;  // of the record, or of the formula a new-formula code makes
  int parameter = 0;
  CString name;
  CString path;
};

// The formula kind a new-formula code makes; KIND_NONE for other codes.
int KindOfNewRequest(int nCode);

// FALSE for a code the editor does not know or a record that is missing, short or has a
// text without its terminating zero.
BOOL ParseEditorRequest(const COPYDATASTRUCT* pData, EditorRequest* pRequest);

}  // namespace formulapad
