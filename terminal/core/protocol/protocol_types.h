#pragma once
// Types and forward declarations used by the main frame's protocol members.
#include <cstddef>
#include <cstdint>

#include "gateway/commdef.h"  // RAW_REQUEST_INFO
#include "platform/afxwin.h"

class CScreenBase;
class CDockStation;
class CTransferDlg;
class CTradeManger;
class COptionSiseWnd;
struct MAINFRAME_REQUEST;

#pragma pack(push, 1)
// The record of the symbol-link request: three flag bytes (bit 0 of each set), the
// source screen at byte 3 and the link data right after it.
struct SYMBOL_LINK_RECORD {
  BYTE bFlags[3];
  CScreenBase* pSource;
  void* pLinkData;
};
#pragma pack(pop)
static_assert(offsetof(SYMBOL_LINK_RECORD, pSource) == 3);
static_assert(offsetof(SYMBOL_LINK_RECORD, pLinkData) == 3 + sizeof(void*));

// The registered messages of the main window, registered at program start.
UINT TivHitCapButtonMessage();
UINT TivFakeMaximizeMessage();
extern UINT g_nTivHitCapButtonMsg;
extern UINT g_nTivFakeMaximizeMsg;

// Caption button id of the frame that opens the home page.
#define TIV_CAPBUTTON_HOMEPAGE 1105
