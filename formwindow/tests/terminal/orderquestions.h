#pragma once
// The connected tests' trader at the questions an order asks while it is being sent.
#include <string>
#include <vector>

#include "dealpad/confirm.h"
#include "platform/afxwin.h"

namespace formtest {

// What the trader answers to the questions an order asks while it is being sent: the order
// confirmation (either form) and the large-split question. Armed before the press; the
// answers are given from a thread timer, which the questions' modal loops run.
struct Questions {
  static inline int confirmAnswer = IDOK;
  static inline int splitAnswer = IDNO;
  static inline std::vector<std::string> asked;  // "confirm", "split" or "box", in order

  static BOOL CALLBACK Find(HWND hwnd, LPARAM) {
    if (!::IsWindowVisible(hwnd)) return TRUE;
    CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
    if (dynamic_cast<COrderConfirmDlg*>(wnd) != nullptr || dynamic_cast<COrderPackageConfirm*>(wnd) != nullptr) {
      asked.push_back("confirm");
      ::PostMessage(hwnd, WM_COMMAND, confirmAnswer, 0);
      return FALSE;
    }
    char cls[32] = {};
    ::GetClassName(hwnd, cls, sizeof cls);
    if (wnd == nullptr && std::string(cls) == "#32770") {  // the system's message boxes
      const bool question = ::GetDlgItem(hwnd, IDNO) != nullptr;
      asked.push_back(question ? "split" : "box");
      ::PostMessage(hwnd, WM_COMMAND, question ? splitAnswer : IDOK, 0);
      return FALSE;
    }
    return TRUE;
  }
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    ::EnumThreadWindows(::GetCurrentThreadId(), Find, 0);
  }
  static UINT_PTR Arm(int confirm, int split) {
    confirmAnswer = confirm;
    splitAnswer = split;
    asked.clear();
    return ::SetTimer(nullptr, 0, 50, Tick);
  }
};

}  // namespace formtest
