// A diagnostic for end-to-end runs: a button of a user screen pressed as the trader presses it,
// once the road says so, and the order confirmation that follows accepted. A confirmation that
// comes while the screen is open before the press is written and refused.
#include <cstdlib>
#include <string>

#include "roads/end_to_end_watch.h"
#include "roads/thread_windows.h"
#include "roads/trader_input.h"
#include "roads/watch_lines.h"
#include "core/mainframe/mainframe.h"
#include "dealpad/confirm.h"
#include "formparts/baseobject.h"
#include "formrunner/controls.h"
#include "formrunner/screen.h"
#include "formwindow/outerhosts.h"

namespace {

using watchlines::AppendLine;
using watchlines::EnvironmentText;

constexpr UINT_PTR kTickTimer = 1;
constexpr UINT kTickMs = 100;
constexpr int kGiveUpTicks = 300;  // 30 s for each step

class CFormPressWnd : public CWnd {
 public:
  CFormPressWnd(std::string file, int nScreen, std::string button, std::string go)
      : m_file(std::move(file)), m_nScreen(nScreen), m_button(std::move(button)), m_go(std::move(go)) {}

  BOOL Start() {
    if (!CreateEx(0, AfxRegisterWndClass(0), "form press", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr)) return FALSE;
    SetTimer(kTickTimer, kTickMs, nullptr);
    return TRUE;
  }

 protected:
  void Line(const std::string& text) { AppendLine(m_file, text); }

  // The named button of the open user screen of that number, or null.
  CWnd* Button() {
    for (CScriptScreen* screen : FindThreadWindows<CScriptScreen>()) {
      if (screen->GetScreenNo() != m_nScreen || screen->GetHost() == nullptr) continue;
      CWrappingScreen* facade = screen->GetHost()->GetWrappingScreen();
      if (facade == nullptr || facade->GetScreenManager() == nullptr) continue;
      for (CIFControl* control : facade->GetScreenManager()->GetControls())
        if (control->GetBaseObject() != nullptr && control->GetBaseObject()->GetName() == m_button.c_str())
          if (auto* button = dynamic_cast<CQVButton*>(control)) return button->GetButtonWnd();
    }
    return nullptr;
  }

  static BOOL CALLBACK FindConfirmation(HWND hwnd, LPARAM lParam) {
    CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
    if (::IsWindowVisible(hwnd) &&
        (dynamic_cast<COrderConfirmDlg*>(wnd) != nullptr || dynamic_cast<COrderPackageConfirm*>(wnd) != nullptr)) {
      *reinterpret_cast<HWND*>(lParam) = hwnd;
      return FALSE;
    }
    return TRUE;
  }

  // The order confirmation on the screen, or null.
  static HWND Confirmation() {
    HWND confirmation = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), FindConfirmation, reinterpret_cast<LPARAM>(&confirmation));
    return confirmation;
  }
  static std::string Title(HWND hwnd) {
    char title[256] = {};
    ::GetWindowText(hwnd, title, sizeof title);
    return title;
  }

  void Tick() {
    ++m_ticks;
    // A confirmation while the screen is open and not yet pressed is an order it asked for by
    // itself: written and refused, so that it is never taken for the press's.
    if (m_step < 2) {
      if (HWND early = Confirmation(); early != nullptr && Button() != nullptr) {
        if (early != m_hEarly) {
          Line("form-confirmation before the press " + Title(early));
          m_hEarly = early;
          m_nEarlyTicks = 0;
        }
        // Its cancel pressed where the screen shows it; until then tried on every tick.
        if (!traderinput::CloseDialog(early) && ++m_nEarlyTicks == kGiveUpTicks)
          Line("form-confirmation before the press refused: its cancel not shown on the screen");
        return;
      }
    }
    if (m_step == 0) {
      if (::GetFileAttributes(m_go.c_str()) == INVALID_FILE_ATTRIBUTES) return;
      ::DeleteFile(m_go.c_str());
      m_step = 1;
      m_ticks = 0;
    }
    if (m_step == 1) {
      CWnd* button = Button();
      if (button == nullptr) {
        if (m_ticks > kGiveUpTicks) Finish("form-press " + std::to_string(m_nScreen) + " " + m_button + " not found");
        return;
      }
      // Clicked where the screen shows it, enabled; until then tried on every tick. The
      // confirmation the click opens runs its own loop, in which this timer goes on.
      if (!traderinput::ClickControl(button->GetSafeHwnd())) {
        if (m_ticks > kGiveUpTicks)
          Finish("form-press " + std::to_string(m_nScreen) + " " + m_button +
                 " refused: the button not shown or not enabled on the screen");
        return;
      }
      Line("form-press " + std::to_string(m_nScreen) + " " + m_button);
      m_step = 2;
      m_ticks = 0;
      return;
    }
    if (HWND confirmation = Confirmation(); confirmation != nullptr) {
      // Its OK pressed where the screen shows it; until then tried on every tick.
      if (traderinput::PressButton(confirmation, IDOK)) {
        Line("form-confirmation " + Title(confirmation));
        Finish("form-press done");
      } else if (m_ticks > kGiveUpTicks) {
        Finish("form-press confirmation's OK not shown on the screen");
      }
    } else if (m_ticks > kGiveUpTicks) {
      Finish("form-press done without a confirmation");
    }
  }

  void Finish(const std::string& line) {
    Line(line);
    KillTimer(kTickTimer);
    m_step = 3;
  }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIMER && wParam == kTickTimer) {
      if (m_step < 3) Tick();
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }

  std::string m_file;
  int m_nScreen;
  std::string m_button;
  std::string m_go;
  int m_step = 0;  // 0 waiting for the road, 1 pressing, 2 confirming, 3 done
  int m_ticks = 0;
  HWND m_hEarly = nullptr;  // the last confirmation that came before the press
  int m_nEarlyTicks = 0;    // ticks its cancel was not shown
};

}  // namespace

void E2EWatchStartFormPress(CMainFrame* pFrame, const std::string& file) {
  // "NUMBER:BUTTON:FILE": the button of that name on the user screen of that menu number,
  // pressed once the file FILE appears.
  const std::string wanted = EnvironmentText("TERMINAL_WATCH_FORM_PRESS");
  const size_t c1 = wanted.find(':');
  const size_t c2 = c1 == std::string::npos ? std::string::npos : wanted.find(':', c1 + 1);
  if (pFrame == nullptr || c2 == std::string::npos) return;
  static CFormPressWnd* s_pPress = nullptr;  // lives as long as the process
  if (s_pPress != nullptr) return;
  s_pPress = new CFormPressWnd(file, std::atoi(wanted.substr(0, c1).c_str()), wanted.substr(c1 + 1, c2 - c1 - 1),
                               wanted.substr(c2 + 1));
  if (!s_pPress->Start()) AppendLine(file, "form-press refused: no window");
}
