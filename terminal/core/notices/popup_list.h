#pragma once
// The terminal's notice pop-ups: one type per kind of notice, on the shared pop-up list and
// paint managers of the trade notices.
#include "platform/afxwin.h"
#include "terminal.h"
#include "tradewatch/notices.h"

#define TIV_DECLARE_NOTICE_POPUP(name)                                                   \
  class TERMINAL_API name : public CTivPopupControl {                                    \
   public:                                                                               \
    name(int nKind, int nWidth, int nHeight, int nPlacement)                             \
        : CTivPopupControl(nKind, CSize(nWidth, nHeight), nPlacement) {}                 \
    ~name() override;                                                                    \
  };
TIV_DECLARE_NOTICE_POPUP(CTivCommStatusNotifyPopupControl)
TIV_DECLARE_NOTICE_POPUP(CTivGlobalNotifyPopupControl)
TIV_DECLARE_NOTICE_POPUP(CLoginDupCheckInfoPopupControl)
TIV_DECLARE_NOTICE_POPUP(CNetWorkStatusPopupControl)
TIV_DECLARE_NOTICE_POPUP(CSysSignalNotifyPopupControl)
#undef TIV_DECLARE_NOTICE_POPUP
