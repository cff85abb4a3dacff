#pragma once
// The message list of chart loads. While a load runs (SetLoadMsg ... ResetLoadMsg, nested
// loads counted), message boxes that ask nothing are collected by the older base library
// instead of shown (TIV_AFX_DATA::arLoadMessages); when the outermost load ends they are shown
// together in one modeless, top-most dialog, newest on top, every other row banded. At most
// one such dialog exists per process; later loads add to it while it is open, and closing
// it lets the next load open a new one.
#include "stratlab/shell/module.h"

class CLoadMsgDlg;  // messages/loadmsgdlg.h

namespace stratlab {

// A load begins: messages that ask nothing are collected from now on.
STRATLAB_API void SetLoadMsg();
// A load ends. When it was the outermost and messages were collected, they go into the open
// dialog, or into a new one made (owned by TIV_AFX_DATA::hMainFrame), the collected list is
// emptied, and the dialog is shown top-most. When the dialog cannot be created the messages
// stay collected for the next time.
STRATLAB_API void ResetLoadMsg();
// The process's open message list, or null.
STRATLAB_API CLoadMsgDlg* GetLoadMsgDlg();

}  // namespace stratlab
