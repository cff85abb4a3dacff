/*
 * Answers the messages that library code sends to its main frame, without putting anything on the
 * screen, and keeps what arrived in public vectors that a test reads afterwards. A handler
 * installed for a message wins over the built-in cases, and what neither takes goes on to
 * CFrameWnd. A request to open a screen becomes a second message to this same window, so it meets
 * the installed handlers again and is recorded like one sent directly.
 */
#include "standin_frame.h"

namespace testframe {

namespace {

constexpr UINT kDefaultCaption = 60699;
constexpr UINT kFirstMenuCommand = 64000;

CString StringOf(UINT id) {
  CString text;
  if (id != 0) text.LoadString(id);
  return text;
}

}  // namespace

LRESULT CStandInMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (auto it = answers_.find(message); it != answers_.end() && it->second) return it->second(wParam, lParam);
  switch (message) {
    case WM_TIV_SHOW_MESSAGE:
      return ShowMessage(reinterpret_cast<const SCREEN_MSGBOX_INFO*>(wParam));
    case WM_TIV_MAINFRAME_REQUEST:
      return Request(reinterpret_cast<const MAINFRAME_REQUEST*>(lParam));
    case WM_TIV_OPEN_SCREEN:
      openedScreens.emplace_back(static_cast<UINT>(wParam), reinterpret_cast<void*>(lParam));
      return nOpenScreenAnswer;
    case WM_TIV_GET_OWNER_SCREEN:
      return OwnerScreen(reinterpret_cast<CWnd*>(wParam));
    case WM_TIV_GET_TRADING_DATE:
      ++nTradingDateAsks;
      return lTradingDate;
    case WM_COMMAND:
      // Commands below 64000 leave the switch and keep the framework's normal routing; returning
      // here would swallow them.
      if (LOWORD(wParam) < kFirstMenuCommand) break;
      commands.push_back(LOWORD(wParam));
      return 1;
    default:
      break;
  }
  return CFrameWnd::WindowProc(message, wParam, lParam);
}

LRESULT CStandInMainFrame::ShowMessage(const SCREEN_MSGBOX_INFO* info) {
  if (info == nullptr) return 0;
  // Only the value 1 makes a box suppressible. It then answers 0, not nAnswer, and leaves no
  // record.
  if (info->nSuppressible == 1 && !bShowMessages) return 0;
  // A given text wins even when it is empty; the string id counts only when the pointer is null.
  const CString text = info->lpszText ? CString(info->lpszText) : StringOf(info->nStringID);
  const CString caption = info->lpszCaption ? CString(info->lpszCaption) : StringOf(kDefaultCaption);
  CWnd* owner = info->pOwner ? info->pOwner : AfxGetMainWnd();
  boxes.push_back({text.GetString(), caption.GetString(), owner ? owner->GetSafeHwnd() : nullptr,
                   info->pOwner != nullptr, info->nStyle, info->nStringID, info->nSuppressible});
  return nAnswer;
}

LRESULT CStandInMainFrame::Request(const MAINFRAME_REQUEST* request) {
  if (request == nullptr) return 0;
  // Recorded before the request code is looked at, so a refused request leaves its sender here
  // too.
  requesters.push_back(request->hSender);
  if (request->nRequestCode == TIV_REQUEST_OPTION_RCV_WND) return 1;
  if (request->nRequestCode != TIV_REQUEST_OPEN_SCREEN || request->pData == nullptr) return 0;
  const auto* open = static_cast<const OPEN_SCREEN_INFO*>(request->pData);
  if (open->nScreenNo == 257 || open->nScreenNo == 911) return 1;
  if (open->nScreenNo < kFirstMenuCommand)
    return SendMessage(WM_TIV_OPEN_SCREEN, open->nScreenNo, reinterpret_cast<LPARAM>(open->pArgData));
  return SendMessage(WM_COMMAND, open->nScreenNo, 0);
}

LRESULT CStandInMainFrame::OwnerScreen(CWnd* asker) const {
  if (ownerScreen != nullptr) return reinterpret_cast<LRESULT>(ownerScreen);
  if (ownerScreenClass == nullptr) return 0;
  // The walk starts at the asker itself; a null asker gives 0.
  for (CWnd* wnd = asker; wnd && wnd->GetSafeHwnd(); wnd = wnd->GetParent())
    if (wnd->IsKindOf(ownerScreenClass)) return reinterpret_cast<LRESULT>(wnd);
  return 0;
}

}  // namespace testframe
