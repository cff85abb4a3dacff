#pragma once
// What the option total board's windows share: the link records and small helpers.
#include <cstring>

#include "../screeninit.h"
#include "basekit/convert.h"
#include "basekit/kitdata.h"
#include "basekit/mainwnd.h"
#include "basekit/screenback.h"
#include "basekit/window_messages.h"
#include "boardviews/module.h"
#include "boardviews/optiontotal.h"
#include "symboltable/symboltable.h"
#include "tablekit/layer.h"

namespace boardviews::optiontotal {

constexpr BYTE kLinkSymbol = 1;
constexpr BYTE kLinkAccount = 2;

// The link record's default image: zeros but the blanks and digits the screens expect.
inline void InitLinkInfo(TIV_DRAG_RECORD& info) {
  std::memset(&info, 0, sizeof info);
  std::memset(info.szExchange, ' ', sizeof info.szExchange);
  std::memset(info.szSpaces, ' ', sizeof info.szSpaces);
  std::memset(info.szZeros, '0', sizeof info.szZeros);
  reinterpret_cast<char*>(&info)[110] = '2';
}

inline TIV_CLICK_LINK MakeNotice(BYTE what, CWnd* sender, void* data) {
  TIV_CLICK_LINK notice;
  std::memset(&notice, 0, sizeof notice);
  notice.bFlags[0] = 1;
  notice.bFlags[1] = what;
  notice.bFlags[2] = 1;
  notice.pOwnerScreen = sender;
  notice.pCodeTable = static_cast<CODE_TABLE*>(data);
  return notice;
}

inline CScreenBase* FindOwnerScreen(CWnd* wnd) {
  CWnd* main = GetLiveMainWnd();
  if (main == nullptr) return nullptr;
  return reinterpret_cast<CScreenBase*>(main->SendMessage(WM_TIV_GET_OWNER_SCREEN, reinterpret_cast<WPARAM>(wnd), 0));
}

}  // namespace boardviews::optiontotal
