// Where a trade notice goes: the order settings' choices, its sound and the notice button;
// and the entry the trade manager calls for every result.
#include "basekit/kitpath.h"
#include "basekit/profile.h"
#include "basekit/screenmsg.h"
#include "basekit/window_messages.h"
#include "platform/mmsystem.h"
#include "tradewatch/notices.h"

namespace tradenotices {

namespace {

// The bit of the "...NoticeKind" settings for a class: 1 accepts, 2 fills.
int ClassBit(NoticeClass c) {
  switch (c) {
    case kClassAccept: return 1;
    case kClassBuyFill: case kClassSellFill: return 2;
    default: return 0;
  }
}

}  // namespace

NoticeRoute ReadNoticeRoute(int nKind) {
  NoticeRoute route;
  const NoticeClass c = ClassOf(nKind);
  const int bit = ClassBit(c);
  if (bit == 0) return route;
  CProfile profile(GetCurrentDirectoryA() + "\\SysFiles\\user\\OrderSet.ini", "Order Info");
  route.bList = profile.GetProfileIntA("OrderNoticeViewWnd", 1) != 0 &&
                (profile.GetProfileIntA("ViewWndNoticeKind", 3) & bit) != 0;
  route.bPopup = profile.GetProfileIntA("OrderNoticeMesseger", 1) != 0 &&
                 (profile.GetProfileIntA("MessengerNoticeKind", 3) & bit) != 0;
  route.bBlink = profile.GetProfileIntA("OrderNoticeBtnBlink", 1) != 0 &&
                 (profile.GetProfileIntA("BTNBlinkNoticeKind", 3) & bit) != 0;
  const char* name = c == kClassAccept ? "AcceptSound" : c == kClassBuyFill ? "MesuSound" : "MedoSound";
  const char* file = c == kClassAccept ? ".\\data\\Sound\\accept.wav"
                     : c == kClassBuyFill ? ".\\data\\Sound\\mesu.wav" : ".\\data\\Sound\\medo.wav";
  if (profile.GetProfileIntA(CString(name) + " On", 1) != 0)
    route.strSound = profile.GetProfileStringA(CString(name) + " Path", file);
  return route;
}

void SoundAndBlink(TRADE_NOTIFY_ITEM* pItem, const NoticeRoute& route, HWND hMain) {
  if (!route.strSound.IsEmpty()) ::PlaySound(route.strSound, nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT);
  if (!route.bBlink || pItem == nullptr) return;
  if (hMain == nullptr && AfxGetMainWnd() != nullptr) hMain = AfxGetMainWnd()->GetSafeHwnd();
  if (hMain == nullptr) return;
  MAINFRAME_REQUEST request{kRequestNoticeButton, nullptr, pItem};
  ::SendMessage(hMain, WM_TIV_MAINFRAME_REQUEST, 0, reinterpret_cast<LPARAM>(&request));
}

}  // namespace tradenotices

int CTradeNotifyListViewWnd::CreateTradeNotifyViewWnd(void* pHead, void* pData) {
  using namespace tradenotices;
  if ((pHead == nullptr) != (pData == nullptr)) return 1;
  const HWND hFocus = ::GetFocus();
  TRADE_NOTIFY_ITEM item;
  NoticeRoute route;
  const bool bOpen = pHead == nullptr;
  if (!bOpen) {
    ConvTradeRcvData(pHead, pData, &item);
    route = ReadNoticeRoute(item.nNoticeKind);
    SoundAndBlink(&item, route);
  }
  if (route.bList || bOpen) {
    if (s_pWnd == nullptr) {
      auto* pWnd = new CTradeNotifyListViewWnd;
      s_pWnd = pWnd;
      if (!pWnd->Create(nullptr, nullptr)) {
        // A window that was made and destroyed again has deleted itself and cleared the
        // pointer.
        if (s_pWnd == pWnd) {
          s_pWnd = nullptr;
          delete pWnd;
        }
        if (route.bPopup) ShowTradeNotifyPopup(&item);
        return 0;
      }
    }
    s_pWnd->Run(route.bList ? &item : nullptr, route.bList ? pHead : nullptr);
    if (bOpen) {
      s_pWnd->SetActiveWindow();
    } else if (hFocus != nullptr && ::IsWindow(hFocus) && ::GetFocus() != hFocus) {
      ::SetFocus(hFocus);
    }
  }
  if (route.bPopup) ShowTradeNotifyPopup(&item);
  return 1;
}
