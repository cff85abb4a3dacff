/*
 * Create sends WM_CREATE before it returns, so OnCreate builds the child controls inside either
 * creation call and their failure becomes a failed creation. OnDestroy stores the screen rectangle
 * while the window still exists, RestoreWindowPos reads it back under the same section, and
 * PostNcDestroy then clears the opener's pointer and ends the object's life. Instances therefore
 * have to come from new.
 */
#include "stratlab/reports/popupviewwnd.h"

#include <algorithm>

#include "legacykit.h"
#include "widgetlegacy/common.h"
#include "widgetlegacy/tabs.h"

namespace {

constexpr char kRectFile[] = ".\\RptWnd.ini";
constexpr int kNotStored = -100;
constexpr int kLeastVisible = 10;

// Grows the rectangle behind data to take in one monitor: screens spanning 0 to 1920 and -1280 to
// 0 give -1280 to 1920. FALSE stops the enumeration, which sends GetDesktopRect to its
// system-metrics fallback.
BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (!::GetMonitorInfo(monitor, &info)) return FALSE;
  auto* desktop = reinterpret_cast<CRect*>(data);
  desktop->left = std::min(desktop->left, info.rcMonitor.left);
  desktop->top = std::min(desktop->top, info.rcMonitor.top);
  desktop->right = std::max(desktop->right, info.rcMonitor.right);
  desktop->bottom = std::max(desktop->bottom, info.rcMonitor.bottom);
  return TRUE;
}

// Null when the handle is unset or its window is gone; a pop-up is then created without an owner.
HWND MainFrame() {
  HWND main = legacykit::TIV_AFX_DATA::GetData().hMainFrame;
  return main && ::IsWindow(main) ? main : nullptr;
}

}  // namespace

BEGIN_MESSAGE_MAP(CPopUpViewWnd, CFrameWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CPopUpViewWnd::CPopUpViewWnd() : m_pSource(nullptr), m_ppSelf(nullptr), m_bUpdateMainFrame(TRUE) {}

CPopUpViewWnd::~CPopUpViewWnd() = default;

// A derived class has to override this: the FALSE here makes OnCreate return -1.
BOOL CPopUpViewWnd::CreateChildControls() { return FALSE; }

CString CPopUpViewWnd::GetIniSection() const { return CString(); }

CString CPopUpViewWnd::GetOwnTitle() const { return CString(); }

// Unlike CreatePopUp this leaves m_ppSelf alone, so no opener's pointer is cleared unless it was
// set by other means.
BOOL CPopUpViewWnd::CreatePopUpFrame(UINT nTitleID, const RECT& rect, CWnd* pOwner) {
  const CString title = widgetlegacy::LoadKitString(nTitleID);
  HWND owner = pOwner ? pOwner->GetSafeHwnd() : MainFrame();
  return Create(nullptr, title, WS_CLIPCHILDREN | WS_OVERLAPPEDWINDOW, rect, CWnd::FromHandle(owner), nullptr,
                WS_EX_TOOLWINDOW) &&
         GetSafeHwnd() != nullptr;
}

BOOL CPopUpViewWnd::CreatePopUp(void** ppSelf, LPCSTR lpszTitle, const RECT& rect) {
  m_ppSelf = ppSelf;
  HWND owner = MainFrame();
  return Create(nullptr, lpszTitle, WS_CLIPCHILDREN | WS_OVERLAPPEDWINDOW, rect, CWnd::FromHandle(owner), nullptr,
                WS_EX_TOOLWINDOW) &&
         GetSafeHwnd() != nullptr;
}

int CPopUpViewWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
  return CreateChildControls() ? 0 : -1;
}

BOOL CPopUpViewWnd::CreateReportTab(widgetlegacy::CXTTivColorTab& tab) {
  if (!tab.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, 10000)) return FALSE;
  tab.ModifyStyle(0, TCS_BOTTOM);
  if (CFont* font = legacykit::TIV_AFX_DATA::GetData().GetStandardFont())
    tab.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font->GetSafeHandle()), TRUE);
  tab.SetPadding(CSize(6, 2));
  tab.ModifyStyle(0, WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
  return TRUE;
}

CRect CPopUpViewWnd::GetDesktopRect() {
  CRect desktop(0, 0, 0, 0);
  if (!::EnumDisplayMonitors(nullptr, nullptr, &AddMonitor, reinterpret_cast<LPARAM>(&desktop)))
    desktop.SetRect(0, 0, ::GetSystemMetrics(SM_CXVIRTUALSCREEN), ::GetSystemMetrics(SM_CYVIRTUALSCREEN));
  return desktop;
}

BOOL CPopUpViewWnd::RestoreWindowPos() {
  legacykit::CProfile profile(kRectFile, GetIniSection());
  const int width = profile.GetProfileIntA("WND_Width", kNotStored);
  const int height = profile.GetProfileIntA("WND_Height", kNotStored);
  // The default of -100 marks a missing entry; without a stored size there is nothing to restore.
  if (width == kNotStored || height == kNotStored) return FALSE;
  const int top = profile.GetProfileIntA("WND_Top", 0);
  const int left = profile.GetProfileIntA("WND_Left", 0);
  const CRect stored(left, top, left + width, top + height);
  CRect shown;
  // A 600-wide window stored at left 1915 on a desktop ending at 1920 would show 5 pixels, fewer
  // than the 10 required, and is not moved there.
  if (!shown.IntersectRect(stored, GetDesktopRect()) || shown.Width() < kLeastVisible ||
      shown.Height() < kLeastVisible)
    return FALSE;
  MoveWindow(stored, TRUE);
  return TRUE;
}

void CPopUpViewWnd::OnDestroy() {
  CRect rect;
  GetWindowRect(&rect);
  legacykit::CProfile profile(kRectFile, GetIniSection());
  profile.WriteProfileInt("WND_Width", rect.Width());
  profile.WriteProfileInt("WND_Height", rect.Height());
  profile.WriteProfileInt("WND_Top", rect.top);
  profile.WriteProfileInt("WND_Left", rect.left);
  CFrameWnd::OnDestroy();
}

void CPopUpViewWnd::PostNcDestroy() {
  if (m_ppSelf) *m_ppSelf = nullptr;
  // Copied first, because the base call frees this object and no member may be read after it.
  const BOOL repaint = m_bUpdateMainFrame;
  CFrameWnd::PostNcDestroy();  // deletes the object
  if (HWND main = repaint ? MainFrame() : nullptr) ::UpdateWindow(main);
}
