// The automation screen's driver in the end-to-end watch: the screen from its menu entry,
// a strategy of the list applied by a double click, its setting dialog answered as a user
// would, and what the strategy then prints and orders.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "autopanel/screen.h"
#include "autopanel/strategyhost.h"
#include "roads/end_to_end_watch.h"
#include "roads/trader_input.h"
#include "roads/watch_lines.h"
#include "core/mainframe/mainframe.h"
#include "core/mdi/mdi_client.h"
#include "dock.h"
#include "platform/testing/capture.h"
#include "tablekit/ugcelltype.h"
#include "widgetplus/accounts.h"

namespace automationroad {

using watchlines::AppendLine;
using watchlines::EnvironmentText;

constexpr UINT_PTR kTimer = 1;
constexpr UINT_PTR kRowTimer = 2;  // while the strategy's first order is answered
constexpr UINT kRowMs = 5;
constexpr UINT kTickMs = 100;
constexpr int kAutomaticRadio = 6057;

std::string Text(const CString& text) { return std::string(static_cast<LPCSTR>(text)); }

class CAutomationWatchWnd : public CWnd {
 public:
  // bStudio: the strategy list's editor button is pressed first, which starts the studio; the
  // go file is taken away then, and the strategy applied once it is there again (the studio's
  // work done).
  CAutomationWatchWnd(CMainFrame* pFrame, std::string file, std::string name, std::string go, std::string shots,
                      std::string account, bool bStudio)
      : m_pFrame(pFrame), m_file(std::move(file)), m_name(std::move(name)), m_go(std::move(go)),
        m_shots(std::move(shots)), m_account(std::move(account)), m_bStudio(bStudio) {}

  bool Start() {
    if (!CreateEx(0, AfxRegisterWndClass(0), "automation watch", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr)) return false;
    SetTimer(kTimer, kTickMs, nullptr);
    return true;
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIMER && wParam == kRowTimer) {
      // The order row's short-lived states, until its fill.
      CSpotBase* frame = Frame();
      if (frame == nullptr || m_bFilledSeen || ++m_nRowTicks > 4000) {
        KillTimer(kRowTimer);
      } else if (!m_bBusy) {
        m_bBusy = true;
        WatchPanes(frame);
        m_bBusy = false;
      }
      return 0;
    }
    if (message == WM_TIMER && wParam == kTimer) {
      if (!m_bBusy) {
        m_bBusy = true;
        Tick();
        m_bBusy = false;
      }
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }

 private:
  void Line(const std::string& text) { AppendLine(m_file, text); }

  void Shot(const char* name, HWND hWnd) {
    if (m_shots.empty() || hWnd == nullptr) return;
    const bool ok = platform::test::CaptureWindowToPng(hWnd, m_shots + "/" + name + ".png");
    Line(std::string("automation-screenshot ") + name + (ok ? " ok" : " failed"));
  }

  CSpotBase* Frame() {
    auto* screen = ::IsWindow(m_hScreen) ? dynamic_cast<CTivSpotScreen*>(CWnd::FromHandlePermanent(m_hScreen)) : nullptr;
    return screen != nullptr ? screen->GetFrame() : nullptr;
  }

  // The screen as the menu bar opens it.
  void OpenScreen() {
    int detail[2] = {1, 6004};
    MAINFRAME_REQUEST request{18, nullptr, detail};
    m_pFrame->SendMessage(WM_TIV_MAINFRAME_REQUEST, 0, reinterpret_cast<LPARAM>(&request));
    m_pFrame->SendMessage(WM_TIV_OPEN_SCREEN, 6004, 0);
    CDockStation* station = m_pFrame->GetMDIClient() != nullptr ? m_pFrame->GetMDIClient()->GetCurrentStation() : nullptr;
    CScreenBase* screen = station != nullptr ? station->GetActiveScreenBase() : nullptr;
    m_hScreen = screen != nullptr ? screen->GetSafeHwnd() : nullptr;
    Line("automation-menu 6004 opened " +
         (screen != nullptr ? std::string(screen->GetRuntimeClass()->m_lpszClassName) : std::string("nothing")));
  }

  // A double click on the strategy's item, with the platform's synthetic mouse; false while
  // the list shows no such item where the screen shows the list.
  bool DoubleClickStrategy() {
    CSpotBase* frame = Frame();
    CStrategyListWnd* list = frame != nullptr ? frame->m_pListPane : nullptr;
    if (list == nullptr || list->m_tree.GetSafeHwnd() == nullptr) return false;
    HTREEITEM item = list->m_tree.FindItem(m_name.c_str(), TRUE);
    if (item == nullptr) return false;
    // Off the tree's shown rows it is wheeled to, a notch a tick, as the trader scrolls.
    CRect rect, area;
    list->m_tree.GetClientRect(&area);
    if (!list->m_tree.GetItemRect(item, &rect, TRUE)) return false;
    if (rect.top < area.top || rect.bottom > area.bottom) {
      traderinput::WheelIn(list->m_tree.GetSafeHwnd(), area.CenterPoint(), rect.top < area.top ? 1 : -1);
      return false;
    }
    if (!traderinput::ClickIn(list->m_tree.GetSafeHwnd(), rect.CenterPoint(), 2)) return false;
    Line("automation-tree items=" + std::to_string(list->m_tree.GetCount()) + " strategy=" + m_name);
    return true;
  }

  // A control the trader cannot click (missing, disabled or covered) stops the road with a line.
  bool Refused(HWND hControl, const std::string& what) {
    const char* why = !::IsWindow(hControl) ? "no such control" : !::IsWindowEnabled(hControl) ? "disabled" : "not shown";
    Line("automation-press " + what + " refused: " + why);
    Line("automation-done incomplete");
    m_nStep = 9;
    return false;
  }

  // The setting dialog: automatic orders, then the account of the road in every row.
  void AnswerSetting(CSetupSpotdlg* dialog) {
    Shot("automation-setting", dialog->GetSafeHwnd());
    const HWND automatic = ::GetDlgItem(dialog->GetSafeHwnd(), kAutomaticRadio);
    if (!traderinput::ClickControl(automatic)) {
      Refused(automatic, "the automatic orders choice");
      return;
    }
    m_nSettingTicks = 0;
    m_nAccountRow = 0;
    m_nAccountMove = 0;
    m_pSetting = dialog;
  }

  // The shown drop list of the account grid's cell, or null.
  static HWND AccountList(CAccountGrid& grid) {
    for (HWND child = grid.m_CUGGrid != nullptr ? ::GetWindow(grid.m_CUGGrid->GetSafeHwnd(), GW_CHILD) : nullptr;
         child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT))
      if (::IsWindowVisible(child) && dynamic_cast<CListBox*>(CWnd::FromHandlePermanent(child)) != nullptr) return child;
    return nullptr;
  }
  // The line of the drop list that holds the road's account ("number name", the number
  // dashed), -1 for none.
  int AccountLine(HWND list) const {
    const int count = static_cast<int>(::SendMessage(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      char text[128] = {};
      if (::SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0) >= static_cast<LRESULT>(sizeof text)) continue;
      ::SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      std::string number(text, ::strcspn(text, " "));
      number.erase(std::remove(number.begin(), number.end(), '-'), number.end());
      if (number == m_account) return i;
    }
    return -1;
  }
  // One move of the trader in the account grid, a row at a time: the drop button of the
  // row's account cell clicked, then the road's account clicked in the list it drops, then
  // the cell read back. True once every row shows the account.
  bool StepAccounts() {
    CAccountGrid& grid = m_pSetting->m_accountGrid;
    if (m_nAccountRow >= grid.GetNumberRows()) return true;
    const HWND area = grid.m_CUGGrid != nullptr ? grid.m_CUGGrid->GetSafeHwnd() : nullptr;
    const std::string row = "row " + std::to_string(m_nAccountRow);
    if (m_nAccountMove == 0) {
      RECT cell{};
      grid.GetCellRect(1, m_nAccountRow, &cell);
      if (!traderinput::ClickIn(area, POINT{cell.right - 5, (cell.top + cell.bottom) / 2})) {
        Refused(area, "the account cell's drop button of " + row);
        return false;
      }
      m_nAccountMove = 1;
      m_nAccountTicks = 0;
      return false;
    }
    if (m_nAccountMove == 1) {
      const HWND list = AccountList(grid);
      if (list == nullptr) {
        // A first click may only make the cell current: the button clicked again.
        if (++m_nAccountTicks % 10 == 0) m_nAccountMove = 0;
        if (m_nAccountTicks > 40) {
          Line("automation-press the account cell of " + row + " refused: no list dropped");
          Line("automation-done incomplete");
          m_nStep = 9;
        }
        return false;
      }
      std::string why;
      const int line = AccountLine(list);
      switch (traderinput::PickInList(list, line, why)) {
        case traderinput::kRefused:
          Line("automation-press the account " + m_account + " of " + row + " refused: " + why);
          Line("automation-done incomplete");
          m_nStep = 9;
          return false;
        case traderinput::kPicked:
          m_nAccountMove = 2;
          m_nAccountTicks = 0;
          return false;
        case traderinput::kPicking:
          return false;
      }
    }
    CString shown = grid.QuickGetText(1, m_nAccountRow);
    shown.Remove('-');
    if (Text(shown) == m_account) {
      ++m_nAccountRow;
      m_nAccountMove = 0;
    } else if (++m_nAccountTicks > 20) {
      Line("automation-setting " + row + " shows '" + Text(shown) + "' after the account was clicked");
      Line("automation-done incomplete");
      m_nStep = 9;
    }
    return false;
  }

  void ConfirmSetting() {
    const int mode = m_pSetting->IsDlgButtonChecked(kAutomaticRadio) ? 2 : -1;
    std::string accounts;
    for (LONG row = 0; row < m_pSetting->m_accountGrid.GetNumberRows(); ++row)
      accounts += (row ? "," : "") + Text(m_pSetting->m_accountGrid.GetAccountNumber(row));
    Line("automation-setting mode=" + std::to_string(mode) + " accounts=" + accounts);
    const HWND dialog = m_pSetting->GetSafeHwnd();
    m_pSetting = nullptr;
    if (!traderinput::PressButton(dialog, IDOK)) Refused(::GetDlgItem(dialog, IDOK), "the setting dialog's OK");
  }

  // New script messages, oldest first, the orders the play window gave the order list (each
  // once: a row's first state may pass before the list is looked at) and each change of an
  // order-list row.
  void WatchPanes(CSpotBase* frame) {
    CStrategyPlayWnd* play = frame->m_pPlayPane;
    if (play != nullptr) {
      const INT_PTR count = play->scriptMessages.GetSize();
      for (INT_PTR i = count - m_nScripts - 1; i >= 0; --i) Line("automation-script " + Text(play->scriptMessages[i]));
      m_nScripts = count;
      for (; m_nPlaced < play->orders.size(); ++m_nPlaced) {
        const SPOT_ORDER_NOTE& note = play->orders[m_nPlaced];
        Line("automation-placed number=" + std::to_string(note.nOrderNumber) + " class=" +
             std::to_string(note.nOrderClass) + " quantity=" + std::to_string(note.nQuantity));
      }
    }
    COrderListWnd* orders = frame->m_pOrderPane;
    if (orders == nullptr) return;
    for (auto* grid : {&orders->m_allGrid, &orders->m_filledGrid}) {
      const char* which = grid == &orders->m_allGrid ? "all" : "filled";
      for (LONG row = 0; row < grid->GetNumberRows(); ++row) {
        const ORDER_LIST_ROW* r = grid->RowAt(row);
        if (r == nullptr) continue;
        const std::string line = std::string("automation-order ") + which + " row=" + std::to_string(row) +
                                 " number=" + std::to_string(r->nNumber) + " status=" + Text(r->strStatusText) +
                                 " filled=" + std::to_string(r->nFillCount);
        if (r->nFillCount > 0) m_bFilledSeen = true;
        if (m_rows[which + std::to_string(row)] == line) continue;
        m_rows[which + std::to_string(row)] = line;
        Line(line);
      }
    }
  }

  void Tick() {
    if (!::IsWindow(m_pFrame->GetSafeHwnd())) return;
    ++m_nTicks;
    switch (m_nStep) {
      case 0:  // the road's set-up is in place
        if (m_go.empty() || ::GetFileAttributes(m_go.c_str()) != INVALID_FILE_ATTRIBUTES) {
          OpenScreen();
          m_nStep = Frame() != nullptr ? 1 : 9;
          m_nTicks = 0;
        }
        return;
      case 1:  // the list is shown: double-click the strategy
        if (m_nTicks < 10) return;
        if (m_bStudio) {
          PressEditor();
          m_bStudio = false;
          m_bWaitGoAgain = ::DeleteFile(m_go.c_str()) != FALSE;
          return;
        }
        if (m_bWaitGoAgain) {
          if (::GetFileAttributes(m_go.c_str()) == INVALID_FILE_ATTRIBUTES) return;
          m_bWaitGoAgain = false;
          m_nTicks = 0;
          return;
        }
        if (DoubleClickStrategy()) {
          m_nStep = 2;
          m_nTicks = 0;
        } else if (m_nTicks > 100) {
          Line("automation-tree strategy " + m_name + " not found where the screen shows the list");
          Line("automation-done incomplete");
          m_nStep = 9;
        }
        return;
      default:
        break;
    }
    CSpotBase* frame = Frame();
    if (frame == nullptr) return;
    CStrategyPlayWnd* play = frame->m_pPlayPane;
    if (m_nStep == 2) {
      if (m_pSetting != nullptr) {
        if (StepAccounts() && ++m_nSettingTicks >= 5) ConfirmSetting();
        return;
      }
      if (CSetupSpotdlg* dialog = play != nullptr ? play->SettingDialog() : nullptr) {
        if (dialog->GetSafeHwnd() != nullptr && dialog != m_pAnswered) {
          m_pAnswered = dialog;
          AnswerSetting(dialog);
        }
        return;
      }
      if (play != nullptr && play->hosts.GetSize() > 0) {
        CWrapSpotWnd* host = play->hosts[0];
        Line("automation-applied " + Text(host->GetStrategyName()) + " mode=" + std::to_string(host->GetApplyMode()) +
             " running=" + std::to_string(host->IsRunning()) + " rows=" + std::to_string(play->m_playGrid.GetNumberRows()));
        m_nStep = 3;
        m_nTicks = 0;
        SetTimer(kRowTimer, kRowMs, nullptr);
      } else if (m_nTicks > 300) {
        Line("automation-applied nothing");
        m_nStep = 9;
      }
      return;
    }
    WatchPanes(frame);
    if (m_nStep == 3) {
      // Done once the fill and the account update after it were printed.
      bool filled = false, balance = false;
      for (INT_PTR i = play->scriptMessages.GetSize() - 1; i >= 0; --i) {
        const CString& text = play->scriptMessages[i];
        if (text.Find("road fill ") >= 0) filled = true;
        if (filled && text.Find("road balance ") >= 0) balance = true;
      }
      if ((filled && balance && m_nTicks > 20) || m_nTicks > 900) {
        Shot("automation-screen", m_hScreen);
        Line(filled && balance ? "automation-done" : "automation-done incomplete");
        m_nStep = 9;
      }
    }
  }

  // The list's editor button clicked with the mouse.
  void PressEditor() {
    CSpotBase* frame = Frame();
    CWnd* button = frame != nullptr && frame->m_pListPane != nullptr ? &frame->m_pListPane->m_editorButton : nullptr;
    if (button == nullptr || !::IsWindow(button->GetSafeHwnd())) {
      Line("automation-editor no button");
      return;
    }
    CString caption;
    button->GetWindowText(caption);
    if (!traderinput::ClickControl(button->GetSafeHwnd())) {
      Refused(button->GetSafeHwnd(), "the list's editor button");
      return;
    }
    Line("automation-editor pressed " + Text(caption));
  }

  CMainFrame* m_pFrame;
  std::string m_file, m_name, m_go, m_shots, m_account;
  bool m_bStudio;
  bool m_bWaitGoAgain = false;
  HWND m_hScreen = nullptr;
  int m_nStep = 0;
  int m_nTicks = 0;
  int m_nSettingTicks = 0;
  LONG m_nAccountRow = 0;  // the setting dialog's account rows answered
  int m_nAccountMove = 0;  // 0 the row's drop button to click, 1 its account, 2 read back
  int m_nAccountTicks = 0;
  bool m_bBusy = false;
  bool m_bFilledSeen = false;
  int m_nRowTicks = 0;
  CSetupSpotdlg* m_pSetting = nullptr;
  CSetupSpotdlg* m_pAnswered = nullptr;
  INT_PTR m_nScripts = 0;
  size_t m_nPlaced = 0;
  std::map<std::string, std::string> m_rows;
};

}  // namespace automationroad

void E2EWatchStartAutomation(CMainFrame* pFrame, const std::string& file) {
  using watchlines::EnvironmentText;
  const std::string name = EnvironmentText("TERMINAL_WATCH_AUTOMATION");
  if (name.empty() || pFrame == nullptr) return;
  using automationroad::CAutomationWatchWnd;
  using watchlines::AppendLine;
  static CAutomationWatchWnd* s_pWatch = nullptr;  // lives as long as the process
  if (s_pWatch != nullptr) return;
  std::string account = EnvironmentText("TERMINAL_WATCH_AUTOMATION_ACCOUNT");
  if (account.empty()) account = "demo01";
  s_pWatch = new CAutomationWatchWnd(pFrame, file, name, EnvironmentText("TERMINAL_WATCH_AUTOMATION_GO"),
                                     EnvironmentText("TERMINAL_WATCH_AUTOMATION_SHOTS"), account,
                                     EnvironmentText("TERMINAL_WATCH_AUTOMATION_STUDIO") == "1");
  if (!s_pWatch->Start()) AppendLine(file, "automation refused: no window");
}
