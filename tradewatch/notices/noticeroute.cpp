// Where a trade notice goes: the order settings' choices, its sound and the notice button;
// and the entry the trade manager calls for every result.
#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "basekit/kitpath.h"
#include "basekit/profile.h"
#include "basekit/screenmsg.h"
#include "basekit/window_messages.h"
#include "platform/afxmt.h"
#include "platform/clock.h"
#include "platform/detail/paths.h"
#include "platform/mmsystem.h"
#include "platform/winfile.h"
#include "notices/ordersettings.h"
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

namespace {

// OrderSet.ini's "Order Info" as last read, with the file's state then. A file that is the
// same (path, modification time, size) is not read again; one changed within the last
// second is read every time, as a second write in the same clock tick may leave time and
// size unchanged.
struct OrderInfoCache {
  bool bFilled = false;
  bool bSettled = false;
  CString strPath;
  bool bExists = false;
  uint64_t nWriteTime = 0;
  uint64_t nSize = 0;
  NoticeRoute routes[3];  // accept, buy fill, sell fill
  NoticeListSettings list;
  // The quick look of a settled cache: the file where the path led, or while there was no
  // file the folder it would be made in, with its state then.
  std::string strLooked;
  struct stat looked {};
};

// Whether the settled cache still holds: one look at the file or at its folder instead of
// finding the path again (the path's folders are named in another case than on disk). A
// file made, replaced or written changes what the look sees; a folder changed within the
// last two seconds is not trusted, as a file made in the same clock tick would not show.
bool StillHolds(const OrderInfoCache& cache, const CString& path, int64_t nNowNanos) {
  if (!cache.bFilled || !cache.bSettled || cache.strPath != path || cache.strLooked.empty()) return false;
  struct stat now {};
  if (::stat(cache.strLooked.c_str(), &now) != 0) return false;
  const struct stat& then = cache.looked;
  if (now.st_dev != then.st_dev || now.st_ino != then.st_ino || now.st_size != then.st_size ||
      now.st_mtim.tv_sec != then.st_mtim.tv_sec || now.st_mtim.tv_nsec != then.st_mtim.tv_nsec)
    return false;
  return cache.bExists || nNowNanos / 1000000000 - now.st_mtim.tv_sec > 2;
}

// Fills the quick look of a cache just read: the file's own state, or its folder's.
void LookAgainLater(OrderInfoCache& cache, const CString& path) {
  cache.strLooked = platform::ResolvePath(path);
  if (!cache.bExists) {
    const size_t slash = cache.strLooked.rfind('/');
    cache.strLooked = slash == std::string::npos ? std::string() : cache.strLooked.substr(0, slash);
  }
  if (cache.strLooked.empty() || ::stat(cache.strLooked.c_str(), &cache.looked) != 0) cache.strLooked.clear();
}

constexpr uint64_t kSettleTicks = 10000000;  // one second in file-time units

uint64_t Ticks(const FILETIME& ft) { return (uint64_t(ft.dwHighDateTime) << 32) | ft.dwLowDateTime; }

NoticeRoute ReadClass(CProfile& profile, NoticeClass c) {
  const int bit = ClassBit(c);
  NoticeRoute route;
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

int SlotOf(NoticeClass c) { return c == kClassAccept ? 0 : c == kClassBuyFill ? 1 : 2; }

CCriticalSection& CacheLock() {
  static CCriticalSection s_lock;
  return s_lock;
}

// The cache brought up to date with the file; under CacheLock().
const OrderInfoCache& CurrentOrderInfo() {
  static OrderInfoCache s_cache;
  const CString path = GetCurrentDirectoryA() + "\\SysFiles\\user\\OrderSet.ini";
  platform::Clock& clock = platform::CurrentClock();
  const int64_t nNow = clock.UnixNanos();
  if (!clock.IsManual() && StillHolds(s_cache, path, nNow)) return s_cache;
  WIN32_FILE_ATTRIBUTE_DATA data{};
  const bool bExists = ::GetFileAttributesEx(path, GetFileExInfoStandard, &data) != FALSE;
  const uint64_t nWriteTime = bExists ? Ticks(data.ftLastWriteTime) : 0;
  const uint64_t nSize = bExists ? (uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow : 0;
  OrderInfoCache& cache = s_cache;
  if (!cache.bFilled || !cache.bSettled || cache.strPath != path || cache.bExists != bExists ||
      cache.nWriteTime != nWriteTime || cache.nSize != nSize) {
    CProfile profile(path, "Order Info");
    for (NoticeClass each : {kClassAccept, kClassBuyFill, kClassSellFill})
      cache.routes[SlotOf(each)] = ReadClass(profile, each);
    cache.list.nKejaInfo = profile.GetProfileIntA("ViewKejaInfo", 1);
    cache.list.nRunPos = profile.GetProfileIntA("ViewWndPos", 3);
    cache.list.nDelaySeconds = profile.GetProfileIntA("ViewWndDelayTime", 30);
    cache.bFilled = true;
    cache.strPath = path;
    cache.bExists = bExists;
    cache.nWriteTime = nWriteTime;
    cache.nSize = nSize;
    // Under a test's manual clock file times say nothing about "now": read every time.
    const uint64_t nNowTicks = uint64_t(nNow / 100) + 116444736000000000ULL;
    cache.bSettled = !bExists || (!clock.IsManual() && nNowTicks > nWriteTime + kSettleTicks);
  }
  cache.strLooked.clear();
  if (cache.bSettled && !clock.IsManual()) LookAgainLater(cache, path);
  return cache;
}

}  // namespace

NoticeRoute ReadNoticeRoute(int nKind) {
  const NoticeClass c = ClassOf(nKind);
  if (ClassBit(c) == 0) return NoticeRoute();
  CSingleLock lock(&CacheLock(), TRUE);
  return CurrentOrderInfo().routes[SlotOf(c)];
}

NoticeRoute ReadNoticeRoute(int nKind, NoticeListSettings* pList) {
  if (pList == nullptr) return ReadNoticeRoute(nKind);
  const NoticeClass c = ClassOf(nKind);
  CSingleLock lock(&CacheLock(), TRUE);
  const OrderInfoCache& cache = CurrentOrderInfo();
  *pList = cache.list;
  return ClassBit(c) == 0 ? NoticeRoute() : cache.routes[SlotOf(c)];
}

NoticeListSettings ReadNoticeListSettings() {
  CSingleLock lock(&CacheLock(), TRUE);
  return CurrentOrderInfo().list;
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
// user and activated), by the list settings of the notice's look at the file when given.
// 0 when the window cannot be created.
int ShowInList(const TRADE_NOTIFY_ITEM* pItem, HWND hFocus,
               const tradenotices::NoticeListSettings* pSettings = nullptr) {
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
  if (pSettings != nullptr)
    pList->RunWith(pItem != nullptr ? &copy : nullptr, *pSettings);
  else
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
  NoticeListSettings listSettings;  // one look at the settings file for the whole notice
  const NoticeRoute route = ReadNoticeRoute(item.nNoticeKind, &listSettings);
  SoundAndBlink(&item, route);
  int nResult = 1;
  // While the terminal is locked the row waits with the pop-ups and comes after unlocking.
  if (route.bList && !HoldWhileLocked([copy = item] { ShowInList(&copy, nullptr); }))
    nResult = ShowInList(&item, hFocus, &listSettings);
  if (route.bPopup) ShowTradeNotifyPopup(&item);
  return nResult;
}
