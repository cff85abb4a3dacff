// The terminal's notice pop-up types.
#include "core/notices/popup_list.h"

CTivCommStatusNotifyPopupControl::~CTivCommStatusNotifyPopupControl() = default;
CTivGlobalNotifyPopupControl::~CTivGlobalNotifyPopupControl() = default;
CLoginDupCheckInfoPopupControl::~CLoginDupCheckInfoPopupControl() = default;
CNetWorkStatusPopupControl::~CNetWorkStatusPopupControl() = default;
CSysSignalNotifyPopupControl::~CSysSignalNotifyPopupControl() = default;
