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

namespace {

// The notice list, created when missing, with the notice as its new row (none: opened by the
// user and activated). 0 when the window cannot be created.
int ShowInList(const TRADE_NOTIFY_ITEM* pItem, HWND hFocus) {
  CTradeNotifyListViewWnd*& pList = CTradeNotifyListViewWnd::s_pWnd;
  if (pList == nullptr) {
    auto* pWnd = new CTradeNotifyListViewWnd;
    pList = pWnd;
    if (!pWnd->Create(nullptr, nullptr)) {
      // A window that was made and destroyed again has deleted itself and cleared the
      // pointer.
      if (pList == pWnd) {
        pList = nullptr;
        delete pWnd;
      }
      return 0;
    }
  }
  TRADE_NOTIFY_ITEM copy;
  if (pItem != nullptr) copy = *pItem;
  pList->Run(pItem != nullptr ? &copy : nullptr, nullptr);
  if (pItem == nullptr) {
    pList->SetActiveWindow();
  } else if (hFocus != nullptr && ::IsWindow(hFocus) && ::GetFocus() != hFocus) {
    ::SetFocus(hFocus);
  }
  return 1;
}

}  // namespace

int CTradeNotifyListViewWnd::CreateTradeNotifyViewWnd(void* pHead, void* pData) {
  using namespace tradenotices;
  if ((pHead == nullptr) != (pData == nullptr)) return 1;
  const HWND hFocus = ::GetFocus();
  if (pHead == nullptr) return ShowInList(nullptr, hFocus);
  TRADE_NOTIFY_ITEM item;
  ConvTradeRcvData(pHead, pData, &item);
  const NoticeRoute route = ReadNoticeRoute(item.nNoticeKind);
  SoundAndBlink(&item, route);
  int nResult = 1;
  // While the terminal is locked the row waits with the pop-ups and comes after unlocking.
  if (route.bList && !HoldWhileLocked([copy = item] { ShowInList(&copy, nullptr); }))
    nResult = ShowInList(&item, hFocus);
  if (route.bPopup) ShowTradeNotifyPopup(&item);
  return nResult;
}
