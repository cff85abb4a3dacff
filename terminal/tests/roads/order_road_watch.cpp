// The order driver of the end-to-end watch: the orders TERMINAL_WATCH_ORDERS names go
// through the order dialog as a screen opens it, and what comes back is written to the
// watch file, one line per event.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "autopanel/popupwnds.h"
#include "autopanel/positionbook.h"
#include "autoengine/strategylist.h"
#include "autopanel/screen.h"
#include "autoshared/autoshared.h"
#include "basekit/screenmsg.h"
#include "basekit/window_messages.h"
#include "support/chart_tag.h"
#include "roads/end_to_end_watch.h"
#include "roads/thread_windows.h"
#include "roads/trader_input.h"
#include "roads/watch_lines.h"
#include "core/connection/connection_lost_dialogs.h"
#include "core/mainframe/mainframe.h"
#include "core/mdi/mdi_client.h"
#include "dock.h"
#include "core/protocol/window_messages.h"
#include "dealpad/confirm.h"
#include "dealpad/controlset.h"
#include "dealpad/ordercontrols.h"
#include "dealpad/orderwindow.h"
#include "boardviews/boards.h"
#include "boardviews/optiontotal.h"
#include "symbolpick/watchlist.h"
#include "formrunner/controls.h"
#include "formrunner/grid.h"
#include "formrunner/screen.h"
#include "formwindow/outerhosts.h"
#include "labctl/tivatlchart.h"
#include "optdesk/optreferboard.h"
#include "optdesk/optrefexwnd.h"
#include "widgetplus/dialogs.h"
#include "optdesk/rankanalysis.h"
#include "plotwindows/chartscreen.h"
#include "plotwindows/charttoolbar.h"
#include "plotwindows/chartwindow.h"
#include "symbolpick/codeselect.h"
#include "platform/testing/capture.h"
#include "positionbook/gridwnd.h"
#include "positionbook/positiongrid.h"
#include "quoteviews/greeksboard.h"
#include "stratengine/series.h"
#include "basekit/scriptchart.h"
#include "quoteviews/quotewindow.h"
#include "quoteviews/symbollist.h"
#include "symboltable/symboltable.h"
#include "ThostFtdcUserApiStruct.h"
#include "gateway/commdef.h"
#include "tradewatch/accountbooks.h"
#include "tradewatch/ledger.h"
#include "tradewatch/monitors.h"
#include "tradewatch/notices.h"
#include "tradewatch/orderlog.h"
#include "tradewatch/orderloginquiry.h"
#include "tradewatch/trademanager.h"
#include "trade.h"

namespace {

constexpr UINT_PTR kTickTimer = 1;
constexpr UINT kTickMs = 100;
constexpr int kStepTicks = 150;    // 15 s for any one step
constexpr int kReclickTicks = 20;  // 2 s before a click that took no effect is made again
constexpr int kCancelClicks = 4;   // and at most so many clicks of one row
constexpr int kSettleTicks = 100;  // results of the last order: 10 s at most
constexpr UINT kMsgNextOrder = WM_APP + 61;

using watchlines::AppendLine;
using watchlines::EnvironmentText;
using watchlines::TrailingTrimmed;
using traderinput::ClickAt;
using traderinput::ClickControl;
using traderinput::PressButton;
using traderinput::PressKey;
using traderinput::ShownAt;
using traderinput::TypeText;

// One order of the list: "CODE:QTY" buys through the quote screen of the menu (2001) as a
// trader does, its row double-clicked and the dialog's quantity and price typed: the price at
// the best ask the screen's book shows (the start price the order settings give a buy),
// "CODE:QTY:+N" N ticks above it.
// "dblclick:CODE:QTY[:+N]" and "button:CODE:QTY[:+N]" send it after two ticks of the list,
// N ticks off the price the dialog starts at: a double click on the symbol's row, or a click
// on it and then the buy button (the platform's synthetic mouse where the screen shows them),
// opens the dialog; "open:NUMBER" opens a menu entry as the menu bar does; "chart:CODE" opens the
// strategy chart (6001) and types the symbol into its symbol box; "chain" clicks the
// first call of the option-chain screen (5202) and writes it once the screen has chosen it;
// "tabs" shows the option overview's time and daily pages and writes their last price;
// "quoteform:CODE" opens the futures quote form (1105) and writes its last price of CODE
// beside the terminal's own, twice 10 s apart, each time with a picture; "watchedit" opens the
// watch-list manager from an open board's edit button and deletes its first group's last item;
// "bookproduct:PRODUCT" picks the option product of that product id in the open position
// book's list, as the trader's pick reports it, and writes the book's underlying and rows once
// its month has settled; "cancelkey:CODE" and "cancelmenu:CODE" cancel the working order of CODE
// in the open working-order list (2103) as the trader does, with the platform's synthetic mouse
// and keys: a click on its row and F3, or a right click on the row and the menu's second entry
// (撤单) chosen with the arrow keys and Enter.
struct WatchOrder {
  std::string code;
  int qty = 1;
  int ticks = 0;
  std::string via;  // "dblclick", "button", "open", "chart", "chain", "quoteform" or empty
};

std::vector<WatchOrder> ParseOrders(const std::string& text) {
  std::vector<WatchOrder> out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    const std::string item = text.substr(start, end - start);
    start = end + 1;
    WatchOrder s;
    // "wait" waits for the file "go" in the pictures' folder; "reconnect" answers the
    // lost-connection dialog with OK, which restarts the terminal through the launcher.
    if (item == "wait" || item == "reconnect" || item == "chain" || item == "tabs" || item == "board" ||
        item == "watchedit") {
      s.code = item;
      s.via = item == "chain" || item == "tabs" || item == "board" || item == "watchedit"
                  ? item
                  : std::string();
      out.push_back(s);
      continue;
    }
    std::string rest = item;
    for (const char* via : {"dblclick:", "button:", "open:", "chart:", "quoteform:", "bookproduct:", "cancelkey:",
                            "cancelmenu:"})
      if (rest.rfind(via, 0) == 0) {
        s.via = std::string(via, std::strlen(via) - 1);
        rest = rest.substr(std::strlen(via));
      }
    if (s.via == "open" || s.via == "chart" || s.via == "quoteform" || s.via == "bookproduct" || s.via == "cancelkey" ||
        s.via == "cancelmenu") {
      s.code = rest;
      if (!s.code.empty()) out.push_back(s);
      continue;
    }
    const std::string item2 = rest;
    const size_t c1 = item2.find(':');
    s.code = item2.substr(0, c1);
    if (c1 != std::string::npos) {
      const size_t c2 = item2.find(':', c1 + 1);
      s.qty = std::atoi(item2.substr(c1 + 1, c2 == std::string::npos ? std::string::npos : c2 - c1 - 1).c_str());
      if (c2 != std::string::npos) s.ticks = std::atoi(item2.substr(c2 + 1).c_str());
    }
    if (!s.code.empty() && s.qty > 0) out.push_back(s);
  }
  return out;
}

// The tag the watch gives the strategy chart's canvas, and connects to.
char g_chartTag[] = "RoadChart";
// The strategy chart's read interface, given to the watch once it connected to the canvas.
class CChartReader : public IScriptChart {
 public:
  void OnBarAppended(int) override {}
  void SetExportChart(int, IExportChart* pExport) override { m_pExport = pExport; }
  void OnChartClosed() override { m_pExport = nullptr; }
  void OnRiseIncompleteSignal(CPtrArray*) override {}
  void OnRiseSignal(const SPOT_CHART_SIGNAL*) override {}
  IExportChart* Data() const { return m_pExport; }

 private:
  IExportChart* m_pExport = nullptr;
};

const char* StateName(int nState) {
  switch (nState) {
    case CONN_CONNECTED: return "up";
    case CONN_STARTING: return "starting";
    case CONN_FAILED: return "failed";
    case CONN_LOST: return "lost";
    case CONN_CLOSED: return "closed";
    default: return "other";
  }
}

// The window the orders are sent from, as an order screen's: it gets the notices, the
// order-log lines, and it drives the dialogs on its timer.
class COrderRoadWnd : public CWnd {
 public:
  COrderRoadWnd(CMainFrame* pFrame, std::string file, std::vector<WatchOrder> orders, std::string shots)
      : m_pFrame(pFrame), m_file(std::move(file)), m_orders(std::move(orders)), m_shots(std::move(shots)) {}

  // A screen docked in the frame's current station (the frame relays fills to the station
  // screens), or null.
  CScreenBase* DockedScreen(UINT nNumber) {
    CDockStation* station = m_pFrame->GetMDIClient() != nullptr ? m_pFrame->GetMDIClient()->GetCurrentStation() : nullptr;
    if (station == nullptr) return nullptr;
    station->ShowDockStation(SW_SHOW);
    CScreenBase* screen = station->CreateScreen(RUNTIME_CLASS(CScreenBase), nNumber);
    if (screen == nullptr || !station->GetRootCraft()->DockScreen(screen, DOCK_DIRECT_TOP)) return nullptr;
    return screen;
  }

  BOOL Start() {
    CScreenBase* screen = DockedScreen(7001);
    const BOOL made = screen != nullptr
                          ? CreateEx(0, AfxRegisterWndClass(0), "order road", WS_CHILD, 0, 0, 10, 10,
                                     screen->GetSafeHwnd(), nullptr)
                          : CreateEx(0, AfxRegisterWndClass(0), "order road", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
    if (!made) return FALSE;
    if (auto* pManager = reinterpret_cast<CTradeManger*>(m_pFrame->SendMessage(WM_TIV_GET_TRADE_MANAGER)))
      pManager->AddOneTivJumunLogWnd(m_hWnd, orderlog::kWindowBitTradeManager);
    m_pFrame->SendMessage(WM_TIV_ADD_ACCOUNT_LISTENER, reinterpret_cast<WPARAM>(static_cast<CWnd*>(this)), 0);
    for (int i = 0; i < m_pFrame->m_ConnList.GetCount(); ++i)
      if (const CONNECTION_ENTRY* p = m_pFrame->m_ConnList.GetAt(i)) m_states.push_back(p->nState);
    // Asks the ledger for the account's positions and orders, so that it tells this window
    // of their changes.
    AskLedger(orders::kTrQueryPositions);
    AskLedger(orders::kTrQueryOrders);
    // A terminal restarted in the same folder finds the mark of the orders sent and sends
    // none of them again.
    if (!m_shots.empty()) {
      m_mark = m_shots + "/orders-sent";
      if (::GetFileAttributes(m_mark.c_str()) != INVALID_FILE_ATTRIBUTES) {
        Line("orders sent before this terminal started; none sent again");
        m_next = m_orders.size();
        m_bRestarted = true;
      }
    }
    SetTimer(kTickTimer, kTickMs, nullptr);
    PostMessage(kMsgNextOrder);
    return TRUE;
  }

  void AskLedger(int nTr) {
    const std::string broker = TrailingTrimmed(m_pFrame->m_LoginInfo.szBrokerID, sizeof m_pFrame->m_LoginInfo.szBrokerID);
    const std::string user = TrailingTrimmed(m_pFrame->m_LoginInfo.szID, sizeof m_pFrame->m_LoginInfo.szID);
    static BYTE s_body[2][sizeof(CThostFtdcQryOrderField)];
    BYTE* body = s_body[nTr == orders::kTrQueryPositions ? 0 : 1];
    std::memset(body, 0, sizeof s_body[0]);
    std::memcpy(body, broker.data(), std::min<size_t>(broker.size(), 10));
    std::memcpy(body + 11, user.data(), std::min<size_t>(user.size(), 12));
    REQ_TRADE req;
    std::memset(&req, 0, sizeof req);
    const int nFirst = 2, nSecond = 1;
    std::memcpy(req.szHead0, &nFirst, 4);
    std::memcpy(req.szHead0 + 4, &nSecond, 4);
    req.nReqWnd = gateway::HandleToInt(m_hWnd);
    req.nTrCode = nTr;
    std::memcpy(req.szBrokerID, broker.data(), std::min(broker.size(), sizeof req.szBrokerID - 1));
    std::memcpy(req.szUserID, user.data(), std::min(user.size(), sizeof req.szUserID - 1));
    req.nBodyLen = nTr == orders::kTrQueryPositions ? static_cast<int>(sizeof(CThostFtdcQryInvestorPositionField))
                                                    : static_cast<int>(sizeof(CThostFtdcQryOrderField));
    req.pBody = body;
    const LRESULT r = m_pFrame->SendMessage(WM_TIV_SEND_ORDER, 0, reinterpret_cast<LPARAM>(&req));
    Line("ledger-query " + std::to_string(nTr) + " answer=" + std::to_string(r));
  }

  void LedgerChange(const GW_UPDATEDATA& u) {
    static const char* const kKinds[] = {"added", "changed", "gone"};
    auto kind = [](int n) { return n >= 0 && n <= 2 ? kKinds[n] : "other"; };
    std::string line = "ledger-change";
    for (INT_PTR i = 0; i < u.arrMiche.GetSize(); ++i) {
      const auto* r = static_cast<const GWMICHE_UPDATE*>(u.arrMiche[i]);
      line += std::string(" unfilled-") + kind(r->nChangeKind) + ":" + TrailingTrimmed(r->szOrderRef, sizeof r->szOrderRef);
    }
    for (INT_PTR i = 0; i < u.arrJango.GetSize(); ++i) {
      const auto* r = static_cast<const GWJANGO_UPDATE*>(u.arrJango[i]);
      line += std::string(" position-") + kind(r->nChangeKind) + ":" + TrailingTrimmed(r->szInstrumentID, sizeof r->szInstrumentID);
    }
    Line(line);
  }

 protected:
  void Line(const std::string& text) { AppendLine(m_file, text); }

  // A picture of the window; on a screen (TERMINAL_WATCH_SCREEN_HOLD set) the driver then
  // holds still until the file NAME.taken appears in the pictures' folder (at most 10 s), so
  // that the whole screen can be taken with the window on it.
  void Shot(const char* name, HWND hWnd) {
    if (m_shots.empty() || hWnd == nullptr || !m_shotsTaken.insert(name).second) return;
    const std::string path = m_shots + "/" + name + ".png";
    const bool ok = platform::test::CaptureWindowToPng(hWnd, path);
    Line(std::string("screenshot ") + name + (ok ? " ok" : " failed"));
    if (m_bScreenHold) {
      m_hold = m_shots + "/" + name + ".taken";
      m_holdTicks = 0;
    }
  }
  // True while a screen picture is awaited.
  bool Holding() {
    if (m_hold.empty()) return false;
    if (::GetFileAttributes(m_hold.c_str()) == INVALID_FILE_ATTRIBUTES && ++m_holdTicks <= 100) return true;
    ::DeleteFile(m_hold.c_str());
    m_hold.clear();
    return false;
  }

  CODE_TABLE* Instrument(const std::string& code) {
    return CCodeTableMan::GetCodeRecord(code.c_str());
  }

  // Sends the next order as a trader does: the symbol's row of the quote screen (2001)
  // double-clicked, the dialog it opens filled and sent; its steps run on the timer.
  void RunOrder(const WatchOrder& wanted) {
    if (Instrument(wanted.code) == nullptr) {
      Line("order " + wanted.code + " refused: unknown instrument");
      PostMessage(kMsgNextOrder);
      return;
    }
    if (!m_mark.empty() && ::GetFileAttributes(m_mark.c_str()) == INVALID_FILE_ATTRIBUTES) AppendLine(m_mark, "orders");
    StartScreenOrder(wanted);
  }

  // ---- Orders and looks through the delivered screens -------------------------------------

  // A menu entry opened as a click on its menu button opens it: the recent-screens note
  // (request 18), then the opening by number.
  CScreenBase* OpenMenu(int nNumber) {
    int detail[2] = {1, nNumber};
    MAINFRAME_REQUEST request{18, nullptr, detail};
    m_pFrame->SendMessage(WM_TIV_MAINFRAME_REQUEST, 0, reinterpret_cast<LPARAM>(&request));
    m_pFrame->SendMessage(WM_TIV_OPEN_SCREEN, static_cast<WPARAM>(nNumber), 0);
    CDockStation* station = m_pFrame->GetMDIClient() != nullptr ? m_pFrame->GetMDIClient()->GetCurrentStation() : nullptr;
    CScreenBase* screen = station != nullptr ? station->GetActiveScreenBase() : nullptr;
    Line("menu " + std::to_string(nNumber) + " opened " +
         (screen != nullptr ? std::string(screen->GetRuntimeClass()->m_lpszClassName) : std::string("nothing")));
    return screen;
  }

  // The open option reference boards: once a board has drawn pushes, its tab and series and
  // where its third tab lies (screen coordinates); then every tab it changes to.
  void WatchReferBoards() {
    for (COptionReferEx* p : FindThreadWindows<COptionReferEx>()) {
      OptionReferExWnd& board = p->GetBoard();
      if (board.GetSafeHwnd() == nullptr || board.GetDrawnBatches() <= 0) continue;
      const auto seen = m_referTabs.find(p);
      if (seen == m_referTabs.end()) {
        m_referTabs[p] = board.GetTabIdx();
        Line("refer-screen opened tab=" + std::to_string(board.GetTabIdx()) + " title=" + std::string(p->GetTitle()));
        CRect rc;
        if (board.GetTabCtrl().GetItemRect(2, &rc)) {
          CPoint at = rc.CenterPoint();
          board.GetTabCtrl().ClientToScreen(&at);
          Line("refer-screen click-tab " + std::to_string(at.x) + " " + std::to_string(at.y));
        }
        continue;
      }
      if (seen->second == board.GetTabIdx()) continue;
      seen->second = board.GetTabIdx();
      Line("refer-screen tab=" + std::to_string(board.GetTabIdx()) + " title=" + std::string(p->GetTitle()) +
           " rows=" + std::to_string(board.GetGrid() != nullptr ? board.GetGrid()->GetNumberRows() : 0));
    }
  }

  // The automation screens open, the first one's frame and, with TERMINAL_WATCH_SPOT, the
  // strategy of that name in its list applied in its play window (once, step 95), with its
  // pop-up grid window.
  void WatchSpotScreen() {
    const std::set<CTivSpotScreen*> screens = FindThreadWindows<CTivSpotScreen>();
    Line("spot-screens " + std::to_string(screens.size()));
    CTivSpotScreen* screen = dynamic_cast<CTivSpotScreen*>(::IsWindow(m_hOpened) ? m_pOpened : nullptr);
    CSpotBase* frame = screen != nullptr ? screen->GetFrame() : nullptr;
    if (frame == nullptr || m_bSpotApplied) return;
    CRect left, top;
    if (frame->m_pListPane != nullptr) frame->m_pListPane->GetClientRect(&left);
    if (frame->m_pPlayPane != nullptr) frame->m_pPlayPane->GetClientRect(&top);
    Line("spot-frame play=" + std::to_string(frame->m_pPlayPane != nullptr) + " orders=" +
         std::to_string(frame->m_pOrderPane != nullptr) + " left=" + std::to_string(left.Width()) +
         " top=" + std::to_string(top.Height()));
    // The strategies the list shows (inside their groups as GROUP/NAME), in its order.
    if (frame->m_pListPane != nullptr && frame->m_pListPane->Root() != nullptr) {
      std::string names;
      const std::function<void(_QV_STRATEGY_LIST*, const std::string&)> walk = [&](_QV_STRATEGY_LIST* node, const std::string& prefix) {
        for (INT_PTR i = 0; i < node->arrGroup.GetSize(); ++i) {
          auto* group = static_cast<_QV_STRATEGY_LIST*>(node->arrGroup[i]);
          walk(group, prefix + std::string(group->strName) + "/");
        }
        for (INT_PTR i = 0; i < node->arrStrategy.GetSize(); ++i)
          names += (names.empty() ? "" : ",") + prefix + std::string(static_cast<_QV_STRATEGY_LIST*>(node->arrStrategy[i])->strName);
      };
      walk(frame->m_pListPane->Root(), "");
      Line("spot-list " + names);
    }
    // Where the strategy list's editor button is on the screen, for a road that presses it.
    if (frame->m_pListPane != nullptr && ::IsWindow(frame->m_pListPane->m_editorButton.GetSafeHwnd())) {
      CRect button;
      frame->m_pListPane->m_editorButton.GetWindowRect(&button);
      Line("spot-editor-button " + std::to_string(button.CenterPoint().x) + " " + std::to_string(button.CenterPoint().y));
    }
    const char* name = std::getenv("TERMINAL_WATCH_SPOT");
    if (name == nullptr || *name == '\0' || frame->m_pPlayPane == nullptr) return;
    // The strategy of that name, which the road's set-up put into the list, applied as the
    // trader applies it: a double click on its item, the setting dialog's OK.
    m_bSpotApplied = true;
    m_spotName = name;
    m_bSpotClicked = false;
    m_bSpotConfirmed = false;
    m_screenStep = 95;
    m_ticks = 0;
  }

  // One move of the trader applying the strategy: its item wheeled into view and double-clicked,
  // then the setting dialog's OK pressed; once the play window runs it, what it shows.
  void StepSpotApply() {
    ++m_ticks;
    const auto back = [this](const std::string& why) {
      if (!why.empty()) Line("spot-applied " + m_spotName + " refused: " + why);
      m_screenStep = 10;
      m_ticks = 30;  // the screen's picture, then the next order
      m_bSpotBack = true;
    };
    CTivSpotScreen* screen = dynamic_cast<CTivSpotScreen*>(::IsWindow(m_hOpened) ? m_pOpened : nullptr);
    CSpotBase* frame = screen != nullptr ? screen->GetFrame() : nullptr;
    CStrategyPlayWnd* play = frame != nullptr ? frame->m_pPlayPane : nullptr;
    CStrategyListWnd* list = frame != nullptr ? frame->m_pListPane : nullptr;
    if (play == nullptr || list == nullptr || list->m_tree.GetSafeHwnd() == nullptr) {
      back("the screen has no strategy list or play window");
      return;
    }
    if (CSetupSpotdlg* setting = play->SettingDialog(); setting != nullptr && setting->GetSafeHwnd() != nullptr) {
      // Its OK pressed where the screen shows it, once; said once when it is not, and tried on.
      if (m_bSpotConfirmed) return;
      if (PressButton(setting->GetSafeHwnd(), IDOK)) {
        Line("spot-setting confirmed");
        m_bSpotConfirmed = true;
      } else if (++m_nSettingTicks == kStepTicks) {
        Line("spot-setting OK not shown on the screen");
      }
      return;
    }
    if (play->hosts.GetSize() > 0) {
      WriteSpotApplied(play, play->hosts[0]);
      back("");
      return;
    }
    if (m_ticks > 2 * kStepTicks) {
      back(m_bSpotClicked ? "the double click applied nothing" : "its item not shown in the list");
      return;
    }
    if (m_bSpotClicked) return;  // its dialogs are on their way
    HTREEITEM item = list->m_tree.FindItem(m_spotName.c_str(), TRUE);
    if (item == nullptr) return;
    CRect rect, area;
    list->m_tree.GetClientRect(&area);
    if (!list->m_tree.GetItemRect(item, &rect, TRUE)) return;
    if (rect.top < area.top || rect.bottom > area.bottom) {
      traderinput::WheelIn(list->m_tree.GetSafeHwnd(), area.CenterPoint(), rect.top < area.top ? 1 : -1);
      return;
    }
    if (traderinput::ClickIn(list->m_tree.GetSafeHwnd(), rect.CenterPoint(), 2)) {
      Line("spot-tree double-clicked " + m_spotName);
      m_bSpotClicked = true;
    }
  }

  void WriteSpotApplied(CStrategyPlayWnd* play, CWrapSpotWnd* host) {
    Line("spot-applied " + std::string(host->GetStrategyName()) + " running=" + std::to_string(host->IsRunning()) +
         " rows=" + std::to_string(play->m_playGrid.GetNumberRows()));
    // Its Grid object's pop-up window: shown, filled by the script, its view button in the row.
    CPtrArray grids;
    autopanel::GetPopupWnds(grids, host, 1);
    auto* grid = grids.GetSize() == 1 ? DYNAMIC_DOWNCAST(CSpotGridWnd, static_cast<SPOT_POPUP_ENTRY*>(grids[0])->pWnd) : nullptr;
    CStringArray cell;
    if (grid != nullptr) grid->GetValue(0, 0, &cell, 1, 1);
    Line("spot-grid windows=" + std::to_string(grids.GetSize()) + " shown=" +
         std::to_string(grid != nullptr && grid->IsWindowVisible()) + " cell=" +
         std::string(cell.GetSize() == 1 ? cell[0].GetString() : "") + " button=" +
         CString(play->m_playGrid.QuickGetText(5, 0)).GetString());
  }

  // The open option rank analysis screens: their tab and, for the table, the calls' sort.
  void RankScreens() {
    for (COptRankAnalysisScreen* p : FindThreadWindows<COptRankAnalysisScreen>()) {
      std::string line = "rank-screen tab=" + std::to_string(p->GetMainWnd().GetTabIdx()) + " title=" +
                         std::string(p->GetTitle());
      if (auto* table = dynamic_cast<COptRankAnalysisTableWnd*>(p->GetMainWnd().GetView()))
        line += " calls=" + std::to_string(table->GetCallGrid().GetNumberRows()) +
                " column=" + std::to_string(table->GetCallGrid().GetRankColumn()) +
                " descending=" + (table->GetCallGrid().IsRankDescending() ? "1" : "0");
      Line(line);
    }
  }

  CFOTotalHogaClick* QuoteScreen(bool bChain) {
    for (int pass = 0; pass < 2; ++pass) {
      for (CFOTotalHogaClick* p : FindThreadWindows<CFOTotalHogaClick>())
        if ((p->IsChainMode() != 0) == bChain) {
          if (pass == 0 && m_quoteSeen.insert(p).second) Line(std::string("quote-screen found open chain=") + (bChain ? "1" : "0"));
          return p;
        }
      if (pass == 0) OpenMenu(bChain ? 5202 : 2001);
    }
    return nullptr;
  }

  void StartScreenOrder(const WatchOrder& wanted) {
    m_pQuote = QuoteScreen(false);
    CODE_TABLE* pCode = Instrument(wanted.code);
    if (m_pQuote == nullptr || pCode == nullptr || m_pQuote->GetLeftWnd() == nullptr) {
      Line("order " + wanted.code + " refused: no quote screen or no such instrument");
      PostMessage(kMsgNextOrder);
      return;
    }
    m_wanted = wanted;
    m_screenStep = 12;
    m_ticks = 0;
    m_nSelectorEntry = -1;
    m_nScrollClicks = 0;
    m_dListed = 0;
    m_nListedTicks = 0;
    m_bQuoteRaised = false;
    Line("order " + wanted.code + " qty=" + std::to_string(wanted.qty) + " ticks=" + std::to_string(wanted.ticks) +
         (wanted.via.empty() ? "" : " via=" + wanted.via));
  }

  // The screen point of the middle of a row's first cell, when the list shows the row there
  // (a row out of the list's view has no cell of its own).
  static bool RowShownAt(CFuoptOptionGrid& grid, LONG row, POINT& at) {
    RECT cell{};
    return row >= 0 && row >= grid.GetTopRow() && row <= grid.GetBottomRow() &&
           grid.GetCellRect(0, row, &cell) == UG_SUCCESS && cell.bottom > cell.top &&
           ShownAt(grid.m_CUGGrid->GetSafeHwnd(), POINT{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2}, at);
  }
  // Whether a row lies among the rows the list shows whole.
  static bool InListView(CFuoptOptionGrid& grid, LONG row) {
    return row >= grid.GetTopRow() && row < grid.GetBottomRow();
  }
  // The entry of the list's selector that lists the futures of the symbol's exchange, or -1.
  static int FuturesEntryOf(CComboBox& combo, const CODE_TABLE* pCode) {
    const std::string exchange = TrailingTrimmed(pCode->szExchangeId, sizeof pCode->szExchangeId);
    CPtrArray* exchanges = CCodeTableMan::GetChinaExchangeArray();
    for (int i = 0; exchanges != nullptr && i < combo.GetCount(); ++i)
      for (INT_PTR k = 0; k < exchanges->GetSize(); ++k) {
        auto* record = static_cast<EXCHANGE_RECORD*>(exchanges->GetAt(k));
        if (record != nullptr && combo.GetItemDataPtr(i) == record &&
            TrailingTrimmed(record->szExchangeCode, sizeof record->szExchangeCode) == exchange)
          return i;
      }
    return -1;
  }
  // The symbol brought up on the quote screen as the trader brings it up: a symbol its list
  // does not hold, the list's selector dropped and the entry of its exchange's futures
  // clicked; then its row clicked once where the screen shows it, which chooses it for the
  // screen's summary, book and trade window.
  void BringUpSymbol(CFuoptDataInfoWnd* pData, CODE_TABLE* pCode) {
    CFuoptOptionGrid& grid = pData->GetGrid();
    CComboBox& selector = pData->GetSelector().UnderlyingCombo();
    const LONG row = grid.FindCodeRow(pCode);
    auto fail = [&](const std::string& why) {
      Line("quote-screen " + m_wanted.code + " refused: " + why);
      m_screenStep = 0;
      PostMessage(kMsgNextOrder);
    };
    if (m_screenStep == 13) {
      // The selector dropped: the entry clicked in its list.
      const HWND dropped = traderinput::DroppedList(selector.GetSafeHwnd());
      if (dropped != nullptr && traderinput::ClickListItem(dropped, m_nSelectorEntry)) {
        CString text;
        selector.GetLBText(m_nSelectorEntry, text);
        Line("quote-screen selector entry '" + std::string(text) + "' clicked");
        m_screenStep = 12;
      } else if (m_ticks > 20) {
        m_screenStep = 12;  // dropped nowhere the screen shows: the selector clicked again
      }
      if (m_screenStep == 12) m_ticks = 0;
      return;
    }
    POINT at{};
    if (row >= 0 && m_pQuote->GetChosenCode() == pCode && (InListView(grid, row) || RowShownAt(grid, row, at))) {
      Line("quote-screen " + m_wanted.code + " chosen");
      m_screenStep = 1;
      m_ticks = 0;
      m_bQuoteRaised = false;  // a screen its choice brought forward may lie over it again
      return;
    }
    if (m_ticks > 3 * kStepTicks)
      return fail(row < 0                    ? "its exchange's futures not listed"
                  : !InListView(grid, row) ? "its row not brought into the list's view by its scroll bar"
                                           : "its row's click did not choose it");
    if (m_ticks % 20 != 1) return;  // one try every 2 s, the click's answer awaited between
    if (row < 0) {
      m_nSelectorEntry = FuturesEntryOf(selector, pCode);
      if (m_nSelectorEntry < 0) return fail("the list's selector has no entry of its exchange");
      if (selector.GetCurSel() == m_nSelectorEntry) return;  // chosen: the list is being filled
      if (traderinput::ClickControl(selector.GetSafeHwnd())) {
        m_screenStep = 13;
        m_ticks = 0;
      } else if (!m_bQuoteRaised) {
        m_bQuoteRaised = true;
        OpenMenu(2001);
      } else if (m_ticks > kStepTicks) {
        fail("the list's selector not shown or not enabled on the screen");
      }
      return;
    }
    const bool above = row < grid.GetTopRow(), below = row > grid.GetBottomRow();
    const bool clicked = RowShownAt(grid, row, at);
    if (clicked) ClickAt(at);
    if (clicked) {
      Line("quote-list " + m_wanted.code + " row=" + std::to_string(row) + " clicked to choose it");
    } else if ((above || below || row == grid.GetBottomRow()) && grid.m_CUGVScroll != nullptr &&
               ++m_nScrollClicks <= 200 && traderinput::ClickScrollArrow(grid.m_CUGVScroll->GetSafeHwnd(), !above)) {
      // Out of the rows the list shows, or cut by its foot: its scroll bar's arrow clicked
      // towards it, and the row tried again on the next tick.
      if (m_nScrollClicks == 1) Line("quote-list " + m_wanted.code + " scrolled " + (above ? "up" : "down") + " to its row");
      m_ticks = 0;
    } else if (!m_bQuoteRaised) {
      // Another screen lies over it: the trader brings it forward from its menu entry.
      m_bQuoteRaised = true;
      OpenMenu(2001);
    }
  }

  // The quote screen's steps: the listed price (and two of its ticks for an order by a named
  // way), the symbol's row clicked, the double click or the button, the dialog worked until
  // it closes and then its answer.
  void StepScreenOrder() {
    if (m_screenStep == 10) {
      if ((!ChartShowsBars() || !BoardShowsGreeks() || !ReferShowsPushes() || !BookShowsGreeks()) && m_ticks < 300) {
        ++m_ticks;
        return;
      }
      if (++m_ticks < 30) return;
      // The strategy chart named and its read interface taken, once its first bars are in.
      if (m_wanted.code == "6001" && m_hReadChart == nullptr) CheckInByTag();
      if (m_wanted.code == "6004" && !std::exchange(m_bSpotBack, false)) {
        WatchSpotScreen();
        if (m_screenStep == 95) return;  // the trader applies its strategy first
      }
      // An opened entry's picture, once its first answers are in.
      if (m_pOpened != nullptr && ::IsWindow(m_hOpened)) Shot(("screen-" + m_wanted.code).c_str(), m_hOpened);
      for (CQuoteviewsScript* p : FindThreadWindows<CQuoteviewsScript>()) {
        COptGreeksGrid* pGrid = p->GetGreeksGrid();
        const CODE_TABLE* pOption = pGrid != nullptr ? pGrid->GetOption() : nullptr;
        Line("greeks-board option=" + (pOption != nullptr ? TrailingTrimmed(pOption->szCode, sizeof pOption->szCode) : "none"));
      }
      m_screenStep = 0;
      PostMessage(kMsgNextOrder);
      return;
    }
    if (m_screenStep == 15) {
      StepChartSymbol();
      return;
    }
    if (m_screenStep == 20) {
      StepOverviewTabs();
      return;
    }
    if (m_screenStep == 30) {
      StepQuoteForm();
      return;
    }
    if (m_screenStep == 50) {
      StepWatchEdit();
      return;
    }
    if (m_screenStep == 40) {
      StepClickedBoard();
      return;
    }
    if (m_screenStep == 60) {
      StepBookProduct();
      return;
    }
    if (m_screenStep == 70) {
      StepCancel();
      return;
    }
    if (m_screenStep == 80) {
      StepChainChoice();
      return;
    }
    if (m_screenStep == 95) {
      StepSpotApply();
      return;
    }
    if (m_screenStep == 90) {
      StepReconnect();
      return;
    }
    if (m_pQuote == nullptr || !::IsWindow(m_pQuote->GetSafeHwnd())) {
      m_hDlg = nullptr;
      m_screenStep = 0;
      Line("quote screen gone");
      PostMessage(kMsgNextOrder);
      return;
    }
    ++m_ticks;
    CODE_TABLE* pCode = Instrument(m_wanted.code);
    CFuoptDataInfoWnd* pData = m_pQuote->GetLeftWnd()->GetDataWnd();
    if (m_screenStep == 12 || m_screenStep == 13) {
      BringUpSymbol(pData, pCode);
    } else if (m_screenStep == 1) {
      const double listed = m_pQuote->ListedPrice(pCode);
      if (listed > 0 && listed != m_dListed) {
        CString summary;
        if (CFuoptCommSiseWnd* pTop = m_pQuote->GetLeftWnd()->GetTopWnd())
          if (pTop->GetShownCode() == pCode) summary = pTop->GetGrid().QuickGetText(3, 2);
        char text[160];
        std::snprintf(text, sizeof text, "quote-list %s %s=%.4f summary=%s", m_wanted.code.c_str(),
                      m_dListed == 0 ? "price" : "tick", listed, (LPCSTR)summary);
        Line(text);
        if (m_dListed != 0) ++m_nListedTicks;
        m_dListed = listed;
      }
      if (m_nListedTicks >= 2 || (m_dListed > 0 && (m_wanted.via.empty() || m_ticks > kStepTicks))) {
        m_screenStep = 2;
        m_ticks = 0;
      } else if (m_ticks > 2 * kStepTicks) {
        Line("quote-list " + m_wanted.code + " no price");
        m_screenStep = 0;
        PostMessage(kMsgNextOrder);
      }
    } else if (m_screenStep == 2) {
      // The symbol's row where the screen shows it, clicked with the platform's synthetic
      // mouse: twice for the double click, else once and then the buy button.
      CFuoptOptionGrid& grid = pData->GetGrid();
      const LONG row = grid.FindCodeRow(pCode);
      POINT at{};
      if (RowShownAt(grid, row, at)) {
        Shot("quote-screen", m_pQuote->GetSafeHwnd());
        const bool twice = m_wanted.via != "button";
        ClickAt(at, twice ? 2 : 1);
        Line("quote-list " + m_wanted.code + " row=" + std::to_string(row) + (twice ? " double-clicked" : " clicked"));
        m_screenStep = twice ? 3 : 5;
        m_ticks = 0;
      } else if (row >= 0 && !InListView(grid, row)) {
        // The list moved it out of view: brought up again, scrolled to it.
        Line("quote-list " + m_wanted.code + " row=" + std::to_string(row) + " out of the list's view");
        m_screenStep = 12;
        m_ticks = 0;
        m_nScrollClicks = 0;
      } else if (m_ticks == 20 && !m_bQuoteRaised) {
        // Another screen lies over it: the trader brings it forward from its menu entry.
        m_bQuoteRaised = true;
        OpenMenu(2001);
      } else if (m_ticks > 3 * kStepTicks) {
        RECT cell{};
        POINT middle{};
        if (row >= 0 && grid.GetCellRect(0, row, &cell) == UG_SUCCESS) {
          middle = POINT{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
          ::ClientToScreen(grid.m_CUGGrid->GetSafeHwnd(), &middle);
        }
        Line("quote-list " + m_wanted.code + " row not shown on the screen (row " + std::to_string(row) + " of " +
             std::to_string(grid.GetTopRow()) + "-" + std::to_string(grid.GetBottomRow()) + ", " +
             WindowAtWhy(middle) + ")");
        m_screenStep = 0;
        PostMessage(kMsgNextOrder);
      }
    } else if (m_screenStep == 5) {
      // The row chosen, the buy button clicked where the screen shows it.
      CWnd* buy = m_pQuote->GetDlgItem(CFOTotalHogaClick::IDC_BUY);
      CRect face;
      POINT at{};
      if (buy != nullptr && m_pQuote->GetChosenCode() == pCode) buy->GetClientRect(&face);
      if (buy != nullptr && m_pQuote->GetChosenCode() == pCode && ShownAt(buy->GetSafeHwnd(), face.CenterPoint(), at)) {
        ClickAt(at, 1);
        Line("quote-screen buy button clicked");
        m_screenStep = 3;
        m_ticks = 0;
      } else if (m_ticks > kStepTicks) {
        Line("quote-screen " + m_wanted.code + (m_pQuote->GetChosenCode() == pCode ? " buy button not shown" : " not chosen"));
        m_screenStep = 0;
        PostMessage(kMsgNextOrder);
      }
    } else if (m_screenStep == 3) {
      auto* pDlg = static_cast<COrderDlg*>(m_pQuote->GetOrderDialog());
      if (pDlg != nullptr && ::IsWindow(pDlg->GetSafeHwnd())) {
        CString code;
        pDlg->MiniWnd().m_stCode.GetWindowText(code);
        Line("order-dialog via=" + (m_wanted.via.empty() ? std::string("dblclick") : m_wanted.via) + " mode=" +
             std::to_string(pDlg->GetMode()) + " code=" + (LPCSTR)code);
        m_hDlg = pDlg->GetSafeHwnd();
        m_bDialogRaised = false;
        m_step = 0;
        m_ticks = 0;
        m_bSent = false;
        m_bGaveUp = false;
        m_nSeq = 0;
        m_nGoneTicks = 0;
        m_sentPrice.clear();
        m_screenStep = 4;
      } else if (m_ticks % 30 == 0 && m_ticks <= 90 && m_wanted.via != "button") {
        // A double click that brought nothing within 3 s is made again, as a person would.
        CFuoptOptionGrid& grid = pData->GetGrid();
        const LONG row = grid.FindCodeRow(pCode);
        POINT at{};
        if (RowShownAt(grid, row, at)) {
          ClickAt(at, 2);
          Line("quote-list " + m_wanted.code + " row=" + std::to_string(row) + " double-clicked again");
        }
      } else if (m_ticks > kStepTicks) {
        Line("order-dialog via=" + (m_wanted.via.empty() ? std::string("dblclick") : m_wanted.via) + " did not open");
        m_screenStep = 0;
        PostMessage(kMsgNextOrder);
      }
    } else if (m_screenStep == 4 && !::IsWindow(m_hDlg)) {
      // The dialog closes by itself only once the order went out; the order's answer then
      // tells its sequence number (at most 5 s awaited: a frozen exchange answers nothing).
      if (m_bSent && !m_bGaveUp && m_nSeq == 0 && ++m_nGoneTicks <= 50) return;
      m_hDlg = nullptr;
      if (m_bSent && !m_bGaveUp)
        Line("order-answer 3 seq=" + (m_nSeq != 0 ? std::to_string(m_nSeq) : std::string("none")) +
             " price=" + m_sentPrice);
      else
        Line(std::string("order-answer none (dialog ") + (m_bSent ? "closed" : "cancelled") + ")");
      Line("order-dialog closed");
      m_screenStep = 0;
      PostMessage(kMsgNextOrder);
    }
  }

  // The strategy chart screen of the menu, given the symbol as the trader gives it: typed
  // into its toolbar's symbol box (step 15), then followed as an opened entry.
  void OpenChart(const WatchOrder& wanted) {
    WatchOrder entry = wanted;
    entry.code = "6001";
    OpenEntry(entry);
    m_wanted.code = "6001";
    m_chartSymbol = wanted.code;
    m_bChartTyped = false;
    m_bChartClicked = false;
    m_screenStep = 15;
    if (DYNAMIC_DOWNCAST(plotwindows::CStratlabChart, m_pOpened) == nullptr || Instrument(wanted.code) == nullptr) {
      Line("chart " + wanted.code + " refused: no chart screen or no such instrument");
      m_screenStep = 10;
    }
  }
  // The symbol box clicked where the screen shows it (the click selects its text), the code
  // typed over it and Enter; once the chart shows the symbol, its bars are followed.
  void StepChartSymbol() {
    auto* chart = ::IsWindow(m_hOpened) ? DYNAMIC_DOWNCAST(plotwindows::CStratlabChart, m_pOpened) : nullptr;
    CTivChartWindow* window = chart != nullptr ? chart->GetChartWindow() : nullptr;
    auto* bar = window != nullptr ? dynamic_cast<CTivChartControlToolBar*>(window->GetToolBar()) : nullptr;
    CJongCodeSelect* box = bar != nullptr ? bar->GetJongCodeInputWnd() : nullptr;
    CString code, exchange;
    if (window != nullptr) window->GetMainCode(code, exchange);
    if (m_bChartTyped && code == m_chartSymbol.c_str()) {
      Line("chart symbol " + m_chartSymbol + " typed into its symbol box");
      m_screenStep = 10;
      m_ticks = 0;
      m_bChartBars = false;
      m_bChartBarsWritten = false;
      return;
    }
    if (++m_ticks > kStepTicks) {
      Line("chart " + m_chartSymbol + " refused: " +
           (m_bChartTyped ? "the typed symbol not taken (the chart shows '" + std::string(code) + "')"
                          : std::string("its symbol box not shown on the screen")));
      m_screenStep = 10;
      m_ticks = 0;
      return;
    }
    if (m_bChartTyped || box == nullptr) return;
    const HWND edit = box->GetEdit()->GetSafeHwnd();
    if (::GetFocus() == edit && m_bChartClicked) {
      TypeText(m_chartSymbol);
      PressKey(VK_RETURN);
      m_bChartTyped = true;
    } else if (m_ticks % 10 == 1) {
      m_bChartClicked = ClickControl(edit);  // its answer, the focus, awaited
    }
  }

  // The chart's bars, once they are in: written once; false while the chart has none.
  bool ChartShowsBars() {
    auto* chart = ::IsWindow(m_hOpened) ? DYNAMIC_DOWNCAST(plotwindows::CStratlabChart, m_pOpened) : nullptr;
    if (chart == nullptr || m_bChartBars) return true;
    CTivChartWindow* window = chart->GetChartWindow();
    ITivATLChart* object = window != nullptr ? window->GetATLChart() : nullptr;
    const long bars = object != nullptr ? static_cast<long>(object->GetStockCnt()) : 0;
    if (bars <= 0) return false;
    CString code, exchange;
    window->GetMainCode(code, exchange);
    if (!m_bChartBarsWritten) {
      Line("chart-screen kind=" + std::to_string(chart->GetChartKind()) + " code=" + std::string(code) +
           " series=" + std::to_string(bars));
      m_bChartBarsWritten = true;
    }
    // Then the first live update the chart's host has applied.
    if (window->GetLiveUpdateCount() <= 0) return false;
    Line("chart-live code=" + std::string(code) + " updates=" + std::to_string(window->GetLiveUpdateCount()));
    m_bChartBars = true;
    return true;
  }

  // An opened option board, once it has drawn its first greeks push: its series.
  bool BoardShowsGreeks() {
    auto* screen = ::IsWindow(m_hOpened) ? dynamic_cast<COptRefExScreen*>(m_pOpened) : nullptr;
    if (screen == nullptr || m_bBoardWritten) return true;
    COptRefExWnd& board = screen->GetBoard();
    if (board.GetDrawnGreeks() <= 0) return false;
    Line("option-board series=" + std::string(board.GetShownExchange()) + "/" + std::string(board.GetShownUnderlying()) +
         "/" + std::string(board.GetShownMonth()) + " options=" + std::to_string(board.GetOptionList().GetSize()) +
         " strikes=" + std::to_string(board.GetStrikeGrid() != nullptr ? board.GetStrikeGrid()->GetNumberRows() : 0) +
         " first greeks drawn");
    m_bBoardWritten = true;
    return true;
  }

  // The open option position books: once a book's grid has its rows, its underlying and
  // the rows' positions (code:direction:quantity, 0 long and 1 short); then at its first
  // greeks push, the rows the push reached with their delta.
  void WatchPositionBooks() {
    for (autopanel::COptPosBook* p : FindThreadWindows<autopanel::COptPosBook>()) {
      autopanel::COPBMainWnd* main = p->GetMainWnd();
      autopanel::COPBGridWnd* wnd = main != nullptr ? main->GetGridWnd() : nullptr;
      autopanel::COPBBaseGrid* grid = wnd != nullptr ? wnd->GetPositionGrid() : nullptr;
      if (grid == nullptr || grid->GetSafeHwnd() == nullptr) continue;
      int& stage = m_bookStages[p->GetSafeHwnd()];
      if (stage == 0) {
        Line("positionbook found open");
        stage = 1;
      }
      if (stage == 1 && grid->GetNumberRows() > 0) {
        const CODE_TABLE* underlying = wnd->GetUnderlyingCode();
        std::string line = "positionbook rows=" + std::to_string(grid->GetNumberRows()) + " underlying=" +
                           (underlying != nullptr ? TrailingTrimmed(underlying->szCode, sizeof underlying->szCode) : "none");
        for (LONG row = 0; row < grid->GetNumberRows(); ++row) {
          const autopanel::OPB_ROW_DATA* d = grid->GetRowData(row);
          if (d == nullptr || d->pItem == nullptr || d->pItem->pCode == nullptr) continue;
          line += (row == 0 ? " " : ",") + TrailingTrimmed(d->pItem->pCode->szCode, sizeof d->pItem->pCode->szCode) +
                  ":" + std::to_string(d->pItem->bDirection) + ":" + std::to_string(d->pItem->nQty);
        }
        Line(line);
        stage = 2;
      }
      // The first push that gives an option row its greeks (a push may carry only the
      // futures' rows).
      if (stage == 2 && grid->GetGreeksPushes() > 0) {
        std::string line = "positionbook first greeks push";
        bool bOption = false;
        for (LONG row = 0; row < grid->GetNumberRows(); ++row) {
          const autopanel::OPB_ROW_DATA* d = grid->GetRowData(row);
          if (d == nullptr || d->pItem == nullptr || d->pItem->pCode == nullptr || d->dDelta == 0) continue;
          const char kind = d->pItem->pCode->cProductClass;
          bOption = bOption || kind == '2' || kind == '6';
          char delta[32];
          std::snprintf(delta, sizeof delta, "%.4f", d->dDelta);
          line += " " + TrailingTrimmed(d->pItem->pCode->szCode, sizeof d->pItem->pCode->szCode) + "=" + delta;
        }
        if (bOption) {
          Line(line);
          stage = 3;
        }
      }
    }
  }

  void StartCancel(const WatchOrder& wanted) {
    m_wanted = wanted;
    m_nCancelStep = 0;
    m_nCancelClicks = 0;
    m_screenStep = 70;
    m_ticks = 0;
  }
  static CKejaInfoSubOrderWnd* WorkingOrderList() {
    for (CTradeScreenBase* p : FindThreadWindows<CTradeScreenBase>())
      if (p->GetScreenNo() == 2103)
        if (auto* list = dynamic_cast<CKejaInfoSubOrderWnd*>(p->GetInfoWnd(0))) return list;
    return nullptr;
  }
  // The list's row of a working order of the wanted symbol, or -1.
  int WorkingRowOf(CKejaInfoSubOrderWnd* list) const {
    for (int i = 0; list != nullptr && i < list->GetRowCount(); ++i) {
      if (!list->IsWorkingRow(i)) continue;
      for (int c = 0; c < 6; ++c)
        if (CString(list->GetCell(i, c)).Trim() == m_wanted.code.c_str()) return i;
    }
    return -1;
  }
  static BOOL CALLBACK FindMenuWindow(HWND hwnd, LPARAM lParam) {
    char name[16] = {};
    ::GetClassName(hwnd, name, sizeof name);
    if (::IsWindowVisible(hwnd) && std::strcmp(name, "#32768") == 0) {
      *reinterpret_cast<bool*>(lParam) = true;
      return FALSE;
    }
    return TRUE;
  }
  static bool MenuShown() {
    bool shown = false;
    ::EnumThreadWindows(::GetCurrentThreadId(), FindMenuWindow, reinterpret_cast<LPARAM>(&shown));
    return shown;
  }
  void EndCancel(const std::string& line) {
    Line(line);
    m_screenStep = 0;
    PostMessage(kMsgNextOrder);
  }
  // The cancel's steps: the row clicked where the screen shows it, the key or the menu's entry,
  // the confirmation accepted, until the list has no working order of the symbol.
  void StepCancel() {
    ++m_ticks;
    const bool byKey = m_wanted.via == "cancelkey";
    const std::string what = std::string(byKey ? "cancel-key " : "cancel-menu ") + m_wanted.code;
    CKejaInfoSubOrderWnd* list = WorkingOrderList();
    const int row = WorkingRowOf(list);
    if (m_ticks > kStepTicks) {
      if (MenuShown()) PressKey(VK_ESCAPE);
      return EndCancel(what + " timed out at step " + std::to_string(m_nCancelStep) +
                       (list == nullptr ? " (no working-order list)" : ""));
    }
    switch (m_nCancelStep) {
      case 0: {
        if (row < 0) return;
        CListCtrl& rows = list->GetList();
        // A row out of view: the trader turns the wheel over the list until it shows.
        const int top = rows.GetTopIndex();
        if (row < top || row >= top + std::max(1, rows.GetCountPerPage())) {
          CRect area;
          rows.GetClientRect(&area);
          traderinput::WheelIn(rows.GetSafeHwnd(), area.CenterPoint(), row < top ? 1 : -1);
          return;
        }
        CRect rc;
        if (!rows.GetItemRect(row, &rc, LVIR_BOUNDS)) return;
        // Only where the screen shows the row: another window over it waits.
        if (!traderinput::ClickIn(rows.GetSafeHwnd(), POINT{rc.left + 20, rc.CenterPoint().y}, 1, !byKey)) return;
        Line(what + " row=" + std::to_string(row) + (byKey ? " clicked" : " right-clicked"));
        ++m_nCancelClicks;
        m_nCancelStep = 1;
        m_ticks = 0;
        return;
      }
      case 1:
        // A list refilled by an account notice after the click has lost its selection, and
        // a menu may not have come: the trader clicks the row again.
        if (byKey) {
          if (row < 0 || list->GetSelectedRow() != row || ::GetFocus() != list->GetList().GetSafeHwnd()) {
            if (m_ticks % kReclickTicks == 0 && m_nCancelClicks < kCancelClicks) m_nCancelStep = 0;
            return;
          }
          PressKey(VK_F3);
          Line(what + " F3");
        } else {
          if (!MenuShown()) {
            if (m_ticks % kReclickTicks == 0 && m_nCancelClicks < kCancelClicks) m_nCancelStep = 0;
            return;
          }
          // 修改, then 撤单.
          PressKey(VK_DOWN);
          PressKey(VK_DOWN);
          PressKey(VK_RETURN);
          Line(what + " menu entry 2 chosen");
        }
        m_nCancelStep = 2;
        m_ticks = 0;
        return;
      default:
        if (HWND confirmation = FindOtherDialog(nullptr); confirmation != nullptr && confirmation != m_hCancelAccepted) {
          // Its OK pressed where the screen shows it; until then tried on every tick.
          if (!PressButton(confirmation, IDOK)) return;
          m_hCancelAccepted = confirmation;
          char title[256] = {};
          ::GetWindowText(confirmation, title, sizeof title);
          Line(what + " confirmation " + title);
          return;
        }
        if (row >= 0) return;
        EndCancel(what + " done");
        return;
    }
  }

  // The open position book's product list: the entry of the wanted product id chosen as the
  // trader chooses it, the list dropped with a click and the entry clicked in it.
  void PickBookProduct(const WatchOrder& wanted) {
    m_wanted = wanted;
    m_screenStep = 60;
    m_ticks = 0;
    for (autopanel::COptPosBook* p : FindThreadWindows<autopanel::COptPosBook>()) {
      autopanel::COPBGridWnd* wnd = p->GetMainWnd() != nullptr ? p->GetMainWnd()->GetGridWnd() : nullptr;
      if (wnd == nullptr) continue;
      m_hBook = wnd->GetSafeHwnd();
      CComboBox& list = wnd->GetOptionSelect().UnderlyingCombo();
      for (int i = 0; i < list.GetCount(); ++i) {
        const auto* chain = static_cast<const CODE_TABLE*>(list.GetItemDataPtr(i));
        if (chain == nullptr || TrailingTrimmed(chain->szProductId, sizeof chain->szProductId) != wanted.code) continue;
        m_nPickEntry = i;
        m_nPickStep = 0;
        return;
      }
    }
    Line("positionbook pick " + wanted.code + ": not listed");
    m_screenStep = 0;
    PostMessage(kMsgNextOrder);
  }

  // Once the book's month has settled (its positions' answer taken, its rows loaded a second
  // later): its underlying and rows.
  void StepBookProduct() {
    auto* wnd = dynamic_cast<autopanel::COPBGridWnd*>(CWnd::FromHandlePermanent(m_hBook));
    ++m_ticks;
    if (wnd != nullptr && m_nPickStep < 2) {
      CComboBox& list = wnd->GetOptionSelect().UnderlyingCombo();
      if (m_nPickStep == 0) {
        if (traderinput::ClickControl(list.GetSafeHwnd())) {
          m_nPickStep = 1;
          m_nPickTicks = 0;
        }
      } else if (HWND dropped = traderinput::DroppedList(list.GetSafeHwnd());
                 dropped != nullptr && traderinput::ClickListItem(dropped, m_nPickEntry)) {
        Line("positionbook pick " + m_wanted.code);
        m_nPickStep = 2;
        m_ticks = 0;
      } else if (++m_nPickTicks > 20) {
        m_nPickStep = 0;  // not dropped where the screen shows it: the list clicked again
      }
      if (m_nPickStep < 2 && m_ticks > kStepTicks) {
        Line("positionbook pick " + m_wanted.code + " refused: its entry not shown on the screen");
        m_screenStep = 0;
        PostMessage(kMsgNextOrder);
      }
      return;
    }
    if (wnd != nullptr && wnd->GetMonthChoice() != autopanel::COPBGridWnd::kKeepMonth && m_ticks < 300) return;
    if (wnd != nullptr && m_ticks < 20) return;
    std::string line = "positionbook picked=" + m_wanted.code;
    if (wnd != nullptr) {
      const CODE_TABLE* underlying = wnd->GetUnderlyingCode();
      autopanel::COPBBaseGrid* grid = wnd->GetPositionGrid();
      line += " underlying=" + (underlying != nullptr ? TrailingTrimmed(underlying->szCode, sizeof underlying->szCode)
                                                      : std::string("none"));
      line += " rows=" + std::to_string(grid != nullptr ? grid->GetNumberRows() : 0);
      for (LONG row = 0; grid != nullptr && row < grid->GetNumberRows(); ++row) {
        const autopanel::OPB_ROW_DATA* d = grid->GetRowData(row);
        if (d == nullptr || d->pItem == nullptr || d->pItem->pCode == nullptr) continue;
        line += (row == 0 ? " " : ",") + TrailingTrimmed(d->pItem->pCode->szCode, sizeof d->pItem->pCode->szCode) +
                ":" + std::to_string(d->pItem->bDirection) + ":" + std::to_string(d->pItem->nQty);
      }
    } else {
      line += " book gone";
    }
    Line(line);
    if (wnd != nullptr && wnd->GetMainWnd() != nullptr && wnd->GetMainWnd()->GetParent() != nullptr)
      Shot(("positionbook-" + m_wanted.code).c_str(), wnd->GetMainWnd()->GetParent()->GetSafeHwnd());
    m_screenStep = 0;
    PostMessage(kMsgNextOrder);
  }

  // An opened option position book, once its grid has its rows and took its first greeks.
  bool BookShowsGreeks() {
    auto* screen = ::IsWindow(m_hOpened) ? dynamic_cast<autopanel::COptPosBook*>(m_pOpened) : nullptr;
    if (screen == nullptr) return true;
    const auto stage = m_bookStages.find(m_hOpened);
    return stage != m_bookStages.end() && stage->second == 3;
  }

  // An opened option reference board, once it has drawn its first batch of pushes: its tab
  // and series.
  bool ReferShowsPushes() {
    auto* screen = ::IsWindow(m_hOpened) ? dynamic_cast<COptionReferEx*>(m_pOpened) : nullptr;
    if (screen == nullptr || m_bReferWritten) return true;
    OptionReferExWnd& board = screen->GetBoard();
    if (board.GetDrawnBatches() <= 0) return false;
    Line("option-refer tab=" + std::to_string(board.GetTabIdx()) + " series=" + std::string(board.GetShownExchange()) +
         "/" + std::string(board.GetShownUnderlying()) + "/" + std::string(board.GetShownMonth()) +
         " options=" + std::to_string(board.GetOptionList().GetSize()) +
         " strikes=" + std::to_string(board.GetGrid() != nullptr ? board.GetGrid()->GetNumberRows() : 0) +
         " flags=" + std::to_string(board.GetRequestFlags()) + " first pushes drawn");
    m_bReferWritten = true;
    return true;
  }

  // The strategy chart's canvas given a tag as a trader gives it (the mouse over the foot of
  // the canvas until the hand shows over the tag button, a click, the name typed into the
  // edit that opens and Enter); then the watch connects to the chart of that tag as an
  // automation strategy's Chart object does: through the main frame, which passes it to the
  // strategy chart screen and on to its chart, which hands it the canvas's read interface.
  void CheckInByTag() {
    auto* chart = ::IsWindow(m_hOpened) ? DYNAMIC_DOWNCAST(plotwindows::CStratlabChart, m_pOpened) : nullptr;
    CTivChartWindow* window = chart != nullptr ? chart->GetChartWindow() : nullptr;
    m_hReadChart = m_hOpened;
    const char* fault = window != nullptr ? TypeChartTag(window->GetSafeHwnd(), g_chartTag) : "no canvas";
    if (*fault != '\0') {
      Line(std::string("chart-data ") + fault);
      return;
    }
    const LRESULT taken = m_pFrame->SendMessage(WM_TIV_FORWARD_TO_STRATEGY_CHARTS, reinterpret_cast<WPARAM>(g_chartTag),
                                                reinterpret_cast<LPARAM>(static_cast<IScriptChart*>(&m_chartReader)));
    Line(std::string("chart-data tag=") + g_chartTag + " checked-in=" + std::to_string(taken) +
         " interface=" + (m_chartReader.Data() != nullptr ? "given" : "none"));
  }

  // While the watch waits with a strategy chart open: its price tag (the main series' price
  // master, which moves only when the last bar took the tick) and its last bar's close as
  // the chart's read interface gives it, each time one changes.
  void WriteChartPrice() {
    auto* chart = ::IsWindow(m_hOpened) ? DYNAMIC_DOWNCAST(plotwindows::CStratlabChart, m_pOpened) : nullptr;
    CTivChartWindow* window = chart != nullptr ? chart->GetChartWindow() : nullptr;
    ITivATLChart* object = window != nullptr ? window->GetATLChart() : nullptr;
    if (object == nullptr || object->GetStockCnt() <= 0) return;
    PRICE_MASTER master{};
    object->GetMainPriceMaster(reinterpret_cast<LONG_PTR>(&master), 0);
    IExportChart* data = m_hReadChart == m_hOpened ? m_chartReader.Data() : nullptr;
    const double close = data != nullptr ? data->GetClose(1, 0) : kExportNoValue;
    char text[96];
    if (close != kExportNoValue)
      std::snprintf(text, sizeof text, "tag=%.10g close=%.10g", master.price, close);
    else
      std::snprintf(text, sizeof text, "tag=%.10g close=none", master.price);
    if (m_chartPrice == text) return;
    m_chartPrice = text;
    CString code, exchange;
    window->GetMainCode(code, exchange);
    Line("chart-price code=" + std::string(code) + " " + m_chartPrice +
         " updates=" + std::to_string(window->GetLiveUpdateCount()));
  }

  void OpenEntry(const WatchOrder& wanted) {
    m_wanted = wanted;
    m_pOpened = OpenMenu(std::atoi(wanted.code.c_str()));
    m_hOpened = m_pOpened != nullptr ? m_pOpened->GetSafeHwnd() : nullptr;
    m_bReferWritten = false;
    m_screenStep = 10;
    m_ticks = 0;
  }

  void OpenQuoteForm(const WatchOrder& wanted) {
    m_wanted = wanted;
    m_pOpened = OpenMenu(1105);
    m_hOpened = m_pOpened != nullptr ? m_pOpened->GetSafeHwnd() : nullptr;
    m_nFormSamples = 0;
    m_screenStep = 30;
    m_ticks = 0;
  }

  // The quote form's last price of the wanted symbol, once its list has it, beside the
  // terminal's last quote of it; a second time 10 s later.
  void StepQuoteForm() {
    ++m_ticks;
    auto* screen = dynamic_cast<CScriptScreen*>(::IsWindow(m_hOpened) ? m_pOpened : nullptr);
    CScriptBaseWnd* host = screen != nullptr ? screen->GetHost() : nullptr;
    CWrappingScreen* facade = host != nullptr ? host->GetWrappingScreen() : nullptr;
    CQVGrid* grid = nullptr;
    if (facade != nullptr && facade->GetScreenManager() != nullptr)
      for (CIFControl* control : facade->GetScreenManager()->GetControls())
        if ((grid = dynamic_cast<CQVGrid*>(control)) != nullptr) break;
    LONG row = -1;
    // A row's code is its symbol key: the exchange in 9 characters, then the code.
    for (LONG r = 0; grid != nullptr && r < grid->GetNumberRows() && row < 0; ++r) {
      CString code;
      if (grid->GetFullCode(0, r, code) != nullptr && code.Mid(9).Trim() == m_wanted.code.c_str()) row = r;
    }
    const double shown = row >= 0 ? std::atof(grid->GetCellText(1, row)) : 0;
    const CODE_TABLE* pCode = Instrument(m_wanted.code);
    const int due = m_nFormSamples == 0 ? 30 : m_nFormTick + 10000 / static_cast<int>(kTickMs);
    if (m_nFormSamples < 2 && shown > 0 && pCode != nullptr && m_ticks >= due) {
      char asked[80] = {};
      std::memset(asked, ' ', 40);
      const std::string exchange = TrailingTrimmed(pCode->szExchangeId, sizeof pCode->szExchangeId);
      std::memcpy(asked, exchange.data(), std::min<size_t>(exchange.size(), 9));
      std::memcpy(asked + 9, m_wanted.code.data(), std::min<size_t>(m_wanted.code.size(), 31));
      const bool quoted = m_pFrame->SendMessage(WM_TIV_GET_LAST_QUOTE, 0, reinterpret_cast<LPARAM>(asked)) != 0;
      char text[160];
      std::snprintf(text, sizeof text, "quote-form %s shown=%.4f terminal=%.4f tick=%g", m_wanted.code.c_str(), shown,
                    quoted ? std::atof(asked + 40) : 0.0, pCode->dPriceTick);
      Line(text);
      Shot(("quote-form-" + std::to_string(++m_nFormSamples)).c_str(), m_hOpened);
      m_nFormTick = m_ticks;
    }
    if (m_nFormSamples >= 2 && facade != nullptr && StepFormOrder(facade)) return;
    if (m_nFormSamples >= 2 || m_ticks > 4 * kStepTicks) {
      if (m_nFormSamples < 2)
        Line("quote-form " + m_wanted.code + (row < 0 ? " no row" : " no price") + " rows=" +
             std::to_string(grid != nullptr ? grid->GetNumberRows() : -1));
      m_screenStep = 0;
      PostMessage(kMsgNextOrder);
    }
  }

  // The named button of a screen's form, or null.
  static CWnd* FormButton(CWrappingScreen* facade, const char* lpszName) {
    if (facade == nullptr || facade->GetScreenManager() == nullptr) return nullptr;
    for (CIFControl* control : facade->GetScreenManager()->GetControls())
      if (control->GetBaseObject() != nullptr && control->GetBaseObject()->GetName() == lpszName)
        if (auto* button = dynamic_cast<CQVButton*>(control)) return button->GetButtonWnd();
    return nullptr;
  }
  static CString FormText(CWrappingScreen* facade, const char* lpszName) {
    CString text;
    if (facade == nullptr || facade->GetScreenManager() == nullptr) return text;
    for (CIFControl* control : facade->GetScreenManager()->GetControls())
      if (control->GetBaseObject() != nullptr && control->GetBaseObject()->GetName() == lpszName) {
        try {
          control->GetText(&text, 0, 0, FALSE);
        } catch (...) {
          text.Empty();
        }
      }
    return text.Trim();
  }

  // After the samples: the quote form's buy button opens the order form (7002) as a dialog,
  // its buy button sends the order, the confirmation is accepted, and the dialog's status
  // line is written once it shows the fill. True while this goes on.
  bool StepFormOrder(CWrappingScreen* quote) {
    CScriptDlg* dialog = nullptr;
    for (CScriptDlg* d : FindThreadWindows<CScriptDlg>())
      if (::IsWindowVisible(d->GetSafeHwnd())) dialog = d;
    CWrappingScreen* order =
        dialog != nullptr && dialog->GetHost() != nullptr ? dialog->GetHost()->GetWrappingScreen() : nullptr;
    ++m_nFormOrderTicks;
    // Each buy button clicked where the screen shows it, enabled; until then tried on every
    // tick. The dialog the click opens runs its own loop, in which this timer goes on.
    if (m_nFormOrderStep == 0) {
      CWnd* buy = FormButton(quote, "Buy");
      if (buy == nullptr) return false;
      if (!ClickControl(buy->GetSafeHwnd())) {
        if (m_nFormOrderTicks <= kStepTicks) return true;
        Line("quote-form's buy button refused: not shown or not enabled on the screen");
        return false;
      }
      m_nFormOrderStep = 1;
      m_nFormOrderTicks = 0;
      return true;
    }
    if (m_nFormOrderStep == 1) {
      if (order != nullptr && std::atof(FormText(order, "Price")) > 0 && !FormText(order, "Account").IsEmpty()) {
        if (!m_bFormOpenedWritten)
          Line("order-form opened code=" + std::string(FormText(order, "Code").Mid(9).Trim()));
        m_bFormOpenedWritten = true;
        CWnd* buy = FormButton(order, "Buy");
        if (buy != nullptr && ClickControl(buy->GetSafeHwnd())) {
          m_nFormOrderStep = 2;
          m_nFormOrderTicks = 0;
        } else if (m_nFormOrderTicks >= kStepTicks) {
          Line("order-form's buy button refused: not shown or not enabled on the screen");
        }
      }
      return m_nFormOrderTicks < kStepTicks;
    }
    if (m_nFormOrderStep == 2) {
      if (HWND confirm = FindOtherDialog(dialog != nullptr ? dialog->GetSafeHwnd() : nullptr); confirm != nullptr &&
          confirm != m_hFormConfirmed && PressButton(confirm, IDOK)) {
        m_hFormConfirmed = confirm;
        Line("order-form confirmation");
      }
      const CString status = FormText(order, "Status");
      if (status.Find("成交 ") == 0 || m_nFormOrderTicks > 2 * kStepTicks) {
        Line("order-form status=" + std::string(status));
        if (dialog != nullptr) Shot("order-form", dialog->GetSafeHwnd());
        m_hFormDialog = dialog != nullptr ? dialog->GetSafeHwnd() : nullptr;
        m_nFormOrderStep = 3;
        m_nFormOrderTicks = 0;
      }
      return true;
    }
    if (m_nFormOrderStep == 3) {
      // The order form closed as the trader closes it, its picture taken first.
      if (!::IsWindow(m_hFormDialog) || !::IsWindowVisible(m_hFormDialog)) return false;
      if (!m_bFormCloseMade) m_bFormCloseMade = traderinput::CloseDialog(m_hFormDialog);  // else tried again
      if (m_nFormOrderTicks <= kStepTicks) return true;
      Line("order-form close refused: its cancel not shown or the form without the focus");
      return false;
    }
    return false;
  }

  // The option overview's time page, then its daily page: each shown, and once its
  // answers are in, its form and last price written and pictured.
  void StepOverviewTabs() {
    const std::set<COptTotalScreen*> found = FindThreadWindows<COptTotalScreen>();
    if (found.empty() || m_nOverviewTab >= 2) {
      if (found.empty()) Line("overview none open");
      m_screenStep = 0;
      PostMessage(kMsgNextOrder);
      return;
    }
    COptTotalSubBottomTabWnd& tabs = (*found.begin())->GetLeftWnd().GetTabWnd();
    const int value = m_nOverviewTab == 0 ? OPTTOTAL_TAB_TIME : OPTTOTAL_TAB_DAILY;
    // The trader clicks the page's tab where the screen shows it and waits for its answers.
    if (m_ticks == 0) {
      const int at = tabs.TabPosition(value);
      const HWND tab = tabs.GetTabCtrl().GetSafeHwnd();
      if (at < 0 || !traderinput::ClickTab(tab, at)) {
        Line("overview-tab " + std::to_string(value) + " refused: " + (at < 0 ? "no such tab" : traderinput::WhyRefused(tab)));
        ++m_nOverviewTab;
        return;
      }
    }
    if (tabs.GetSelectTab() != value) {
      if (++m_ticks > kStepTicks) {
        Line("overview-tab " + std::to_string(value) + " refused: its tab's click did not show the page");
        ++m_nOverviewTab;
        m_ticks = 0;
      }
      return;
    }
    if (m_ticks++ < 30) return;
    auto* page = dynamic_cast<CScriptTmpWnd*>(tabs.GetTabWnd());
    CWrappingScreen* screen = page != nullptr && page->GetHost() != nullptr ? page->GetHost()->GetWrappingScreen() : nullptr;
    std::string last = "none";
    if (CScreenManager* manager = screen != nullptr ? screen->GetScreenManager() : nullptr)
      for (CIFControl* control : manager->GetControls())
        if (control->GetBaseObject()->GetName() == "val1010") last = (LPCSTR)control->GetBaseObject()->GetTitle();
    Line("overview-tab " + std::to_string(value) + " form=" + (screen != nullptr ? "loaded" : "none") + " last=" + last);
    Shot(m_nOverviewTab == 0 ? "overview-time" : "overview-daily", (*found.begin())->GetSafeHwnd());
    ++m_nOverviewTab;
    m_ticks = 0;
  }

  // The option board a trader opened from the menu bar, followed through the clicks of the
  // on-screen road: its first greeks, its column dialog (where the first column is moved
  // down), the right button's menu and the order dialog chosen from it. Each step writes
  // where the next click goes, in screen coordinates.
  void StepClickedBoard() {
    auto point = [](CWnd* w, int x, int y) {
      CPoint p(x, y);
      w->ClientToScreen(&p);
      return std::to_string(p.x) + " " + std::to_string(p.y);
    };
    auto finish = [&](const char* why) {
      Line(std::string("option-board ") + why);
      m_screenStep = 0;
      PostMessage(kMsgNextOrder);
    };
    if (++m_ticks > 1200) return finish("gave up");
    const std::set<COptRefExScreen*> boards = FindThreadWindows<COptRefExScreen>();
    COptRefExScreen* screen = boards.empty() ? nullptr : *boards.begin();
    if (screen == nullptr) return;
    COptRefExWnd& board = screen->GetBoard();
    COptRefExWingGrid* call = board.GetCallGrid();
    if (call == nullptr) return finish("without wings");
    const std::set<CGridDSPSettingDlg*> dialogs = FindThreadWindows<CGridDSPSettingDlg>();
    CGridDSPSettingDlg* dialog = dialogs.empty() ? nullptr : *dialogs.begin();
    const std::set<COrderDlg*> orders = FindThreadWindows<COrderDlg>();
    COrderDlg* order = orders.empty() ? nullptr : *orders.begin();
    switch (m_nBoardStep) {
      case 0:
        if (board.GetDrawnGreeks() <= 0) return;
        Line("option-board opened by the menu bar series=" + std::string(board.GetShownExchange()) + "/" +
             std::string(board.GetShownUnderlying()) + "/" + std::string(board.GetShownMonth()));
        Shot("option-board", screen->GetSafeHwnd());
        Line("option-board click-columns " + point(&board.GetColumnButton(), 30, 12));
        m_nBoardStep = 1;
        return;
      case 1: {
        // The first shown column clicked in the dialog's list, then its down button, each
        // where the screen shows it; once the list shows the column second, the dialog's
        // picture and where its OK is.
        if (dialog == nullptr || !dialog->IsWindowVisible()) return;
        CListBox& shown = dialog->ShownList();
        if (m_nColumnStep == 0) {
          Line("option-board column dialog opened");
          m_nBoardFirst = board.GetPutGrid()->ColumnId(0);
          m_nBoardSecond = board.GetPutGrid()->ColumnId(1);
          if (shown.GetCount() > 1) shown.GetText(0, m_columnFirst);
          m_nColumnStep = 1;
          m_nColumnTicks = 0;
        }
        ++m_nColumnTicks;
        // (A list of many choices: its first item alone selected.)
        if (m_nColumnStep == 1 && shown.GetSel(0) > 0 && shown.GetSelCount() == 1) {
          m_nColumnStep = 2;
          m_nColumnTicks = 0;
        }
        if (m_nColumnStep == 1 && m_nColumnTicks % 10 == 1) {
          traderinput::ClickListItem(shown.GetSafeHwnd(), 0);
        } else if (m_nColumnStep == 2 && m_nColumnTicks == 1) {
          if (!traderinput::PressButton(dialog->GetSafeHwnd(), IDC_DSP_DOWN)) {
            Line("option-board column refused: the down button not shown or not enabled on the screen");
            m_nColumnStep = 4;
            return;
          }
          m_nColumnStep = 3;
        } else if (m_nColumnStep == 3) {
          CString second;
          if (shown.GetCount() > 1) shown.GetText(1, second);
          if (second != m_columnFirst && m_nColumnTicks < 30) return;
          Shot("column-dialog", dialog->GetSafeHwnd());
          Line(std::string("option-board column ") + (second == m_columnFirst ? "moved" : "not moved by its button"));
          if (CWnd* ok = dialog->GetDlgItem(IDOK)) {
            CRect face;
            ok->GetClientRect(&face);
            Line("option-board click-ok " + point(ok, face.CenterPoint().x, face.CenterPoint().y));
          }
          m_nBoardStep = 2;
        } else if (m_nColumnTicks > kStepTicks && m_nColumnStep < 3) {
          Line("option-board column refused: the first column not chosen in the list on the screen");
          m_nColumnStep = 4;
        }
        return;
      }
      case 2: {
        if (dialog != nullptr) return;
        const bool swapped = board.GetPutGrid()->ColumnId(0) == m_nBoardSecond &&
                             board.GetPutGrid()->ColumnId(1) == m_nBoardFirst &&
                             call->ColumnId(call->GetColumnCount() - 1) == m_nBoardSecond;
        Line(std::string("option-board columns ") + (swapped ? "swapped" : "not swapped") + " on both wings");
        CRect cell;
        call->GetCellRect(call->GetNumberCols() - 1, 1, &cell);
        Line("option-board click-row " + point(call->m_CUGGrid, cell.CenterPoint().x, cell.CenterPoint().y));
        m_nBoardStep = 3;
        return;
      }
      case 3:
        if (order == nullptr || !order->IsWindowVisible()) return;
        Line("option-board order dialog opened mode=" + std::to_string(order->GetMode()));
        Shot("board-order-dialog", order->GetSafeHwnd());
        m_nBoardStep = 4;
        return;
      default:
        if (order != nullptr) return;
        finish("done");
        return;
    }
  }

  // The lost-connection dialog's OK pressed where the screen shows it (tried for 15 s).
  void StepReconnect() {
    CAlertNetworkStateDlg* pLost = CAlertNetworkStateDlg::GetOpenDialog();
    const bool open = pLost != nullptr && ::IsWindow(pLost->GetSafeHwnd());
    if (open && PressButton(pLost->GetSafeHwnd(), IDOK)) {
      Line("reconnect: the lost-connection dialog answered OK");
      m_screenStep = 0;
      return;
    }
    if (++m_ticks <= kStepTicks) return;
    Line(open ? "reconnect: the lost-connection dialog's OK not shown on the screen" : "reconnect: no lost-connection dialog");
    m_screenStep = 0;
    PostMessage(kMsgNextOrder);
  }

  // The first call of the chain screen chosen as the trader chooses it: a click on its row
  // where the screen shows it; the screen's bar then names it.
  void StepChainChoice() {
    auto finish = [this](const std::string& line) {
      Line(line);
      m_screenStep = 0;
      PostMessage(kMsgNextOrder);
    };
    if (++m_ticks > kStepTicks)
      return finish(m_pChain != nullptr && m_nChainStep == 1 ? "chain-choice none: the click chose nothing"
                                                             : "chain-choice none: no call row shown on the screen");
    if (m_pChain == nullptr) m_pChain = QuoteScreen(true);
    CFuoptDataInfoWnd* pData = m_pChain != nullptr ? m_pChain->GetLeftWnd()->GetDataWnd() : nullptr;
    if (pData == nullptr) return finish("chain-choice none: no chain screen");
    CFuoptOptionGrid& grid = pData->GetGrid();
    if (m_nChainStep == 1) {
      if (m_pChain->GetChosenCode() != m_pChainCall) return;
      finish("chain-choice " + TrailingTrimmed(m_pChainCall->szCode, sizeof m_pChainCall->szCode));
      Shot("option-chain", m_pChain->GetSafeHwnd());
      return;
    }
    for (LONG r = 0; r < grid.GetNumberRows(); ++r) {
      const OPT_CELL_DATA* d = grid.CellData(0, r);
      if (d == nullptr || d->pCode == nullptr) continue;
      RECT cell{};
      if (grid.GetCellRect(0, r, &cell) != UG_SUCCESS ||
          !traderinput::ClickIn(grid.m_CUGGrid->GetSafeHwnd(),
                                POINT{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2}))
        return;  // not shown yet: tried again on the next tick
      m_pChainCall = d->pCode;
      m_nChainStep = 1;
      return;
    }
  }

  // The watch-list manager from an open board's edit button, as a click opens it: the first
  // group chosen in its list, its last item selected and deleted, the group saved, the
  // manager closed; one step a tick, each step's window found again.
  static HWND ChildWithId(HWND hRoot, int nId) {
    struct Search {
      int id;
      HWND found;
    } search{nId, nullptr};
    ::EnumChildWindows(
        hRoot,
        [](HWND h, LPARAM l) -> BOOL {
          auto* p = reinterpret_cast<Search*>(l);
          if (::GetDlgCtrlID(h) != p->id || !::IsWindowVisible(h)) return TRUE;
          p->found = h;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
  }
  static void AllChildrenWithId(HWND hRoot, int nId, std::vector<HWND>& out) {
    struct Search {
      int id;
      std::vector<HWND>* found;
    } search{nId, &out};
    ::EnumChildWindows(
        hRoot,
        [](HWND h, LPARAM l) -> BOOL {
          auto* p = reinterpret_cast<Search*>(l);
          if (::GetDlgCtrlID(h) == p->id && ::IsWindowVisible(h)) p->found->push_back(h);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
  }
  static std::string ItemTexts(CListCtrl& list) {
    std::string texts;
    for (int i = 0; i < list.GetItemCount(); ++i) {
      CString code = list.GetItemText(i, 1);
      texts += (i ? "," : "") + std::string(code.Trim());
    }
    return texts;
  }
  // Why the screen does not show a control to click: hidden, disabled, or the window at its
  // middle.
  static std::string NotShownWhy(HWND hControl) {
    if (!::IsWindow(hControl)) return "gone";
    if (!::IsWindowVisible(hControl)) return "hidden";
    if (!::IsWindowEnabled(hControl)) return "disabled";
    RECT rc{};
    ::GetWindowRect(hControl, &rc);
    return WindowAtWhy(POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
  }
  // The window the screen shows at a screen point, by its class and its top window's title.
  static std::string WindowAtWhy(POINT at) {
    const HWND over = ::WindowFromPoint(at);
    char name[64] = {}, title[64] = {};
    if (over != nullptr) {
      ::GetClassName(over, name, sizeof name);
      ::GetWindowText(::GetAncestor(over, GA_ROOT), title, sizeof title);
    }
    return std::string("under ") + (over != nullptr ? std::string(name) + " of '" + title + "'" : "nothing");
  }
  void StepWatchEdit() {
    if (++m_ticks > kStepTicks) {
      if (!m_watchRefusal.empty()) Line("watchlist refused: " + m_watchRefusal);
      Line("watchlist gave up in step " + std::to_string(m_nWatchStep));
      m_screenStep = 0;
      PostMessage(kMsgNextOrder);
      return;
    }
    HWND manager = nullptr;
    for (HWND h : VisibleThreadWindows())
      if (ChildWithId(h, IDC_INTEREST_GROUPS) != nullptr && ChildWithId(h, IDC_INTEREST_ITEMS) != nullptr) manager = h;
    // A button of the manager clicked where the screen shows it, enabled; what stood in the
    // way kept for the give-up's line.
    auto press = [&](int id, const char* name) {
      if (traderinput::PressButton(manager, id)) return true;
      m_watchRefusal = std::string("its ") + name + " button not shown on the screen (" +
                       NotShownWhy(::GetDlgItem(manager, id)) + ")";
      return false;
    };
    switch (m_nWatchStep) {
      case 0: {
        // The edit button of a board the screen shows (other boards may lie under it); the
        // click opens the manager in its own loop, in which this timer goes on.
        std::vector<HWND> buttons;
        for (HWND h : VisibleThreadWindows()) AllChildrenWithId(h, IDC_BOARD_EDIT_GROUPS, buttons);
        if (buttons.empty()) return;
        bool clicked = false;
        std::string why;
        for (HWND b : buttons) {
          if ((clicked = ClickControl(b))) break;
          why += (why.empty() ? "" : ", ") + NotShownWhy(b);
        }
        if (!clicked) {
          m_watchRefusal = "no board's edit button shown on the screen (" + why + ")";
          return;
        }
        Line("watchlist edit button pressed");
        m_watchRefusal.clear();
        m_nWatchStep = 1;
        m_nWatchTicks = 0;
        return;
      }
      case 1: {
        // The first group clicked in the group list.
        if (manager == nullptr) return;
        HWND groups = ChildWithId(manager, IDC_INTEREST_GROUPS);
        if (::SendMessage(groups, LB_GETCOUNT, 0, 0) <= 0) return;
        if (::SendMessage(groups, LB_GETCURSEL, 0, 0) != 0) {
          if (m_nWatchTicks++ % 10 == 0 && !traderinput::ClickListItem(groups, 0))
            m_watchRefusal = "the first group not shown in the group list on the screen";
          return;
        }
        char name[128] = "";
        if (::SendMessage(groups, LB_GETTEXTLEN, 0, 0) < static_cast<LRESULT>(sizeof name))
          ::SendMessage(groups, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(name));
        m_watchGroup = name;
        m_watchRefusal.clear();
        m_nWatchStep = 2;
        m_nWatchTicks = 0;
        return;
      }
      case 2: {
        // The group's last item chosen as the trader chooses it: a click on its first row,
        // then, once the list has the focus, End.
        if (manager == nullptr) return;
        auto* list = static_cast<CListCtrl*>(CWnd::FromHandle(ChildWithId(manager, IDC_INTEREST_ITEMS)));
        if (list->GetItemCount() < 2) return;
        const int last = list->GetItemCount() - 1;
        if (m_nWatchTicks == 0) Line("watchlist manager group=" + m_watchGroup + " before=" + ItemTexts(*list));
        if (list->GetItemState(last, LVIS_SELECTED) != 0 && list->GetSelectedCount() == 1) {
          m_nWatchCount = list->GetItemCount();
          m_watchRefusal.clear();
          m_nWatchStep = 3;
          return;
        }
        CRect row;
        if (::GetFocus() == list->GetSafeHwnd() && m_nWatchTicks > 0 && !m_bWatchEndPressed) {
          PressKey(VK_END);
          m_bWatchEndPressed = true;
        } else if (m_nWatchTicks++ % 20 == 0) {
          m_bWatchEndPressed = false;
          if (!list->GetItemRect(0, &row, LVIR_LABEL) ||
              !traderinput::ClickIn(list->GetSafeHwnd(), POINT{row.left + 8, row.CenterPoint().y}))
            m_watchRefusal = "the group's first item not shown in the item list on the screen";
        }
        return;
      }
      case 3:
        // Its delete button, then, once the item is gone, the save button.
        if (manager == nullptr) return;
        if (auto* list = static_cast<CListCtrl*>(CWnd::FromHandle(ChildWithId(manager, IDC_INTEREST_ITEMS)));
            list->GetItemCount() < m_nWatchCount) {
          Line("watchlist manager after=" + ItemTexts(*list));
          m_watchRefusal.clear();
          m_nWatchStep = 4;
        } else if (m_nWatchTicks != -1 && press(IDC_INTEREST_DELETE, "delete")) {
          m_nWatchTicks = -1;  // clicked: its answer awaited
        }
        return;
      case 4:
        if (manager == nullptr || !press(IDC_INTEREST_SAVE, "save")) return;
        m_watchRefusal.clear();
        m_nWatchStep = 5;
        return;
      case 5:
        // Saved (its button off again): pictured, then closed with its cancel, as its close
        // box closes it; the manager tells the boards of the saved group.
        if (manager == nullptr) return;
        if (HWND save = ::GetDlgItem(manager, IDC_INTEREST_SAVE); save != nullptr && ::IsWindowEnabled(save)) return;
        Shot("watchlist-manager", manager);
        m_nWatchStep = 6;
        return;
      case 6:
        if (manager == nullptr) return;
        if (!traderinput::CloseDialog(manager)) {
          m_watchRefusal = "its cancel not shown on the screen";
          return;
        }
        m_nWatchStep = 7;
        return;
      default:
        if (manager != nullptr) return;
        Line("watchlist manager closed");
        m_screenStep = 0;
        PostMessage(kMsgNextOrder);
        return;
    }
  }

  // The text a window shows, without thousands separators and blanks.
  static std::string ShownText(HWND hWnd) {
    char text[64] = {};
    if (hWnd != nullptr) ::GetWindowText(hWnd, text, sizeof text);
    std::string out;
    for (const char* p = text; *p != '\0'; ++p)
      if (*p != ',' && *p != ' ') out += *p;
    return out;
  }
  // The edit the trader types into of a control of the open dialog (quantity or price).
  HWND DialogEdit(unsigned nControl) const {
    auto* dlg = dynamic_cast<COrderDlg*>(CWnd::FromHandlePermanent(m_hDlg));
    CWnd* control = dlg != nullptr ? dlg->MiniWnd().ControlSet().GetControlWnd(nControl) : nullptr;
    return control != nullptr ? ::GetDlgItem(control->GetSafeHwnd(), CColorEditWnd::kEditId) : nullptr;
  }
  // The text an edit of the dialog shows.
  std::string DialogText(unsigned nControl) const { return ShownText(DialogEdit(nControl)); }
  // The texts of a refusal's pop-up shown since the dialog's OK was pressed (a refused
  // kind's heading, then its message), or empty.
  std::string RefusalShown() const {
    CPtrArray* list = CTivPopupControl::GetPopupControlList();
    for (INT_PTR i = 0; list != nullptr && i < list->GetSize(); ++i) {
      auto* p = static_cast<CTivPopupControl*>(list->GetAt(i));
      if (p == nullptr || m_popupsAtPress.count(p) != 0 || p->GetSafeHwnd() == nullptr ||
          !::IsWindowVisible(p->GetSafeHwnd()) || p->GetPopupControlKind() != kTradeNotifyPopupKind)
        continue;
      for (int item = 0; item + 1 < p->GetItemCount(); ++item) {
        const CString caption = p->GetItem(item)->GetCaption();
        for (int k = 0; k <= tradenotices::kKindRefusedExerciseCancel - tradenotices::kKindRefusedOrder; ++k)
          if (caption == tradenotices::NoticeText(tradenotices::kTextRefusedHeadings, k))
            return std::string(caption) + " " + std::string(p->GetItem(item + 1)->GetCaption());
      }
    }
    return std::string();
  }
  // A screen point where the screen shows the order dialog itself or its mini window (no
  // control, no other window over it), the caption first.
  bool BareDialogPoint(POINT& at) const {
    RECT rc{};
    if (!::GetWindowRect(m_hDlg, &rc)) return false;
    HWND mini = ::GetDlgItem(m_hDlg, IDC_MINI_ORDER_WND);
    for (LONG y = rc.top + 6; y < rc.bottom - 4; y += 12)
      for (LONG x = rc.left + 40; x < rc.right - 40; x += 16) {
        const HWND hit = ::WindowFromPoint(POINT{x, y});
        if (hit == m_hDlg || (hit != nullptr && hit == mini)) {
          at = POINT{x, y};
          return true;
        }
      }
    return false;
  }
  // The trader gives up on the dialog (a failed step's line written): its confirmation, if
  // one is open, then the dialog closed with their cancel (step 3).
  void GiveUpDialog(const std::string& why) {
    Line(why);
    m_bGaveUp = true;
    m_step = 3;
    m_ticks = 0;
    m_nCloseTicks = 0;
  }
  // One try a second, so that a click is never made twice on a window the first closed.
  void CloseGivenUpDialog() {
    const int tries = m_nCloseTicks++;
    if (tries % 10 != 0) return;
    HWND target = FindOtherDialog(m_hDlg);
    if (target == nullptr) target = m_hDlg;
    const bool clicked = traderinput::CloseDialog(target);
    if (tries == 0) m_bCloseClicked = clicked;
    if (!(tries == 0 && !clicked) && !(tries == 10 && m_bCloseClicked)) return;
    // Said once: the first try found nothing to click, or its click a second ago left it open.
    char title[128] = {};
    ::GetWindowText(::GetActiveWindow(), title, sizeof title);
    Line(std::string(target == m_hDlg ? "the order dialog's" : "the confirmation's") + " cancel refused: " +
         (tries == 0 ? "not shown on the screen" : "its click left it open") + " (enabled=" +
         std::to_string(::IsWindowEnabled(target)) + " active='" + title + "')");
  }
  // One step of the dialog 2001 opened, as the trader works it: the start price shown, the
  // quantity and, for an order off the start price, the price clicked and typed, OK pressed
  // and the confirmation's OK pressed, each with the platform's synthetic mouse and keys;
  // a refusal shown while the dialog stays open ends it with its cancel button.
  void StepDialog() {
    if (!::IsWindow(m_hDlg)) return;
    ++m_ticks;
    if (m_step == 0) {
      const std::string price = DialogText(TCF_PRICE);
      if (!price.empty() && std::atof(price.c_str()) > 0) {
        Line("dialog price=" + price);
        m_dialogPrice = price;
        m_step = 7;
        m_ticks = 0;
      }
    } else if (m_step == 7 || m_step == 8) {
      // The trader tabs to the edit (the dialog starts on its cancel button, the tab goes on
      // through the side to the quantity and then the price); the edit selects its text as
      // it takes the focus, and what is typed replaces it.
      const unsigned control = m_step == 7 ? TCF_COUNT : TCF_PRICE;
      HWND edit = DialogEdit(control);
      if (::GetFocus() == edit && m_ticks > 1) {
        if (m_step == 7) {
          m_typed = std::to_string(m_wanted.qty);
        } else {
          const CODE_TABLE* pCode = Instrument(m_wanted.code);
          const size_t dot = m_dialogPrice.find('.');
          const int decimals = dot == std::string::npos ? 0 : static_cast<int>(m_dialogPrice.size() - dot - 1);
          char text[48];
          const double base = std::atof(m_dialogPrice.c_str());
          std::snprintf(text, sizeof text, "%.*f", decimals,
                        base + m_wanted.ticks * (pCode != nullptr ? pCode->dPriceTick : 1));
          m_typed = text;
        }
        TypeText(m_typed);
        m_step = m_step == 7 ? 4 : 10;
        m_ticks = 0;
      } else if (edit == nullptr || !::IsWindowVisible(edit)) {
        if (m_ticks > 30) GiveUpDialog(std::string(m_step == 7 ? "quantity" : "price") + " edit not shown on the screen");
      } else if (::GetFocus() != edit && m_ticks % 3 == 1 && m_ticks < 30) {
        // The keys go to the dialog once it has the focus: else the trader first clicks a
        // bare part of it (its caption or its face, no control) where the screen shows it.
        POINT bare{};
        if (::GetAncestor(::GetFocus(), GA_ROOT) == m_hDlg) {
          PressKey(VK_TAB);
        } else if (BareDialogPoint(bare)) {
          ClickAt(bare);
        } else if (!m_bDialogRaised) {
          // Another screen covers it: the quote screen brought forward from its menu entry,
          // the dialog it owns with it.
          m_bDialogRaised = true;
          OpenMenu(2001);
        }
      } else if (m_ticks > 40) {
        char name[64] = {};
        ::GetClassName(::GetFocus(), name, sizeof name);
        char root[64] = {};
        ::GetWindowText(::GetAncestor(::GetFocus(), GA_ROOT), root, sizeof root);
        POINT bare{};
        GiveUpDialog(std::string(m_step == 7 ? "quantity" : "price") + " edit not reached by the tab key (focus " +
                     name + " " + std::to_string(::GetDlgCtrlID(::GetFocus())) + " in '" + root + "'" +
                     (BareDialogPoint(bare) ? "" : ", the dialog not shown on the screen") + ")");
      }
    } else if (m_step == 4 || m_step == 10) {
      // The typed keys have reached the edit once it reads them back.
      const bool quantity = m_step == 4;
      if (DialogText(quantity ? TCF_COUNT : TCF_PRICE) == m_typed) {
        Line(std::string(quantity ? "quantity" : "price") + " typed " + m_typed);
        if (!quantity) m_dialogPrice = m_typed;
        m_step = quantity && (m_wanted.ticks != 0 || m_wanted.via.empty()) ? 8 : 9;
        m_ticks = 0;
      } else if (m_ticks > 20) {
        GiveUpDialog(std::string(quantity ? "quantity " : "price ") + m_typed + " not typed (the edit shows '" +
                     DialogText(quantity ? TCF_COUNT : TCF_PRICE) + "')");
      }
    } else if (m_step == 9) {
      Shot("order-dialog", m_hDlg);
      m_step = 5;
      m_ticks = 0;
    } else if (m_step == 5) {
      // OK pressed once the picture is taken (a held screen picture first).
      m_popupsAtPress.clear();
      if (CPtrArray* list = CTivPopupControl::GetPopupControlList())
        for (INT_PTR i = 0; i < list->GetSize(); ++i) m_popupsAtPress.insert(list->GetAt(i));
      if (PressButton(m_hDlg, IDOK)) {
        m_sentPrice = m_dialogPrice;
        m_bSent = true;
        m_step = 1;
        m_ticks = 0;
      } else if (m_ticks > 30) {
        GiveUpDialog("the order dialog's OK not shown on the screen");
      }
    } else if (m_step == 6) {
      if (!::IsWindow(m_hConfirm)) {
        m_step = 2;
      } else if (PressButton(m_hConfirm, IDOK)) {
        m_step = 2;
        m_ticks = 0;
      } else if (m_ticks > 30) {
        GiveUpDialog("the confirmation's OK not shown on the screen");
      }
    } else if (m_step == 3) {
      CloseGivenUpDialog();
    } else if (m_step == 1 && FindOtherDialog(m_hDlg) != nullptr) {
      HWND hConfirm = FindOtherDialog(m_hDlg);
      char title[256] = {};
      ::GetWindowText(hConfirm, title, sizeof title);
      Line(std::string("confirmation ") + title);
      Shot("order-confirmation", hConfirm);
      m_hConfirm = hConfirm;
      m_step = 6;
      m_ticks = 0;
    } else if (m_step == 1 || m_step == 2) {
      // Refused while the dialog stays open, as the trade notice's pop-up tells: nothing went
      // out.
      const std::string refusal = RefusalShown();
      if (!refusal.empty()) {
        Line("order-refusal shown " + refusal);
        m_bSent = false;
        GiveUpDialog("dialog closed after the refusal");
        m_bGaveUp = false;
      }
    }
    if (m_ticks > kStepTicks) {
      Line("order step " + std::to_string(m_step) + " timed out" +
           (m_step == 0 ? " (the price edit shows '" + DialogText(TCF_PRICE) + "')" : std::string()));
      m_bGaveUp = true;
      m_step = 3;
      m_ticks = 0;
      m_nCloseTicks = 0;
    }
  }

  // A notice that an earlier step left in front while an order is on its way (a message
  // box with only its OK, not the order dialog's own): its text written, its OK pressed
  // with the mouse, as the trader reads it and lets it go before going on with the order.
  void AnswerNoticeBox() {
    const HWND box = ::GetActiveWindow();
    if (box == nullptr || box == m_hDlg || ::GetWindow(box, GW_OWNER) == m_hDlg) return;
    int buttons = 0;
    HWND ok = nullptr;
    std::string text;
    for (HWND k = ::GetWindow(box, GW_CHILD); k != nullptr; k = ::GetWindow(k, GW_HWNDNEXT)) {
      char cls[32] = {};
      ::GetClassName(k, cls, sizeof cls);
      if (std::strcmp(cls, PLATFORM_MSGBOX_BUTTON_CLASS) == 0) {
        ++buttons;
        if (::GetDlgCtrlID(k) == IDOK) ok = k;
      } else if (char t[512] = {}; ::GetWindowText(k, t, sizeof t) > 0) {
        text = t;
      }
    }
    if (buttons != 1 || ok == nullptr) return;
    if (box != m_hAnsweredBox) Line("message-box '" + text + "' answered OK");
    m_hAnsweredBox = box;
    ClickControl(ok);
  }

  // The visible order confirmation (the tool windows are dialogs as well).
  static BOOL CALLBACK FindDialog(HWND hwnd, LPARAM lParam) {
    auto* p = reinterpret_cast<std::pair<HWND, HWND>*>(lParam);
    if (hwnd != p->first && ::IsWindowVisible(hwnd) && dynamic_cast<COrderConfirmDlg*>(CWnd::FromHandlePermanent(hwnd))) {
      p->second = hwnd;
      return FALSE;
    }
    return TRUE;
  }
  static HWND FindOtherDialog(HWND hSkip) {
    std::pair<HWND, HWND> p{hSkip, nullptr};
    ::EnumThreadWindows(::GetCurrentThreadId(), FindDialog, reinterpret_cast<LPARAM>(&p));
    return p.second;
  }

  void WatchPopups() {
    CPtrArray* list = CTivPopupControl::GetPopupControlList();
    if (list == nullptr) return;
    for (INT_PTR i = 0; i < list->GetSize(); ++i) {
      auto* p = static_cast<CTivPopupControl*>(list->GetAt(i));
      if (p == nullptr || !m_popups.insert(p).second) continue;
      Line("popup kind=" + std::to_string(p->GetPopupControlKind()));
      // The first pop-up's picture is "trade-popup", the next ones' "trade-popup-2" and on.
      const std::string name = m_popups.size() == 1 ? "trade-popup" : "trade-popup-" + std::to_string(m_popups.size());
      if (p->GetSafeHwnd() != nullptr) Shot(name.c_str(), p->GetSafeHwnd());
    }
  }

  void WatchNoticeList() {
    CTradeNotifyListViewWnd* pList = CTradeNotifyListViewWnd::s_pWnd;
    if (m_bListSeen || pList == nullptr || !::IsWindow(pList->GetSafeHwnd()) || !pList->IsWindowVisible()) return;
    m_bListSeen = true;
    Line("notice-list shown");
    Shot("notice-list", pList->GetSafeHwnd());
  }

  // The ledger's follow-ups of a change: the scheduled refresh of a merged query and its
  // funds query, each written when it leaves.
  void WatchLedger() {
    auto* pManager = reinterpret_cast<CTradeManger*>(m_pFrame->SendMessage(WM_TIV_GET_TRADE_MANAGER));
    CTradeLedgerLink* pLink = pManager != nullptr ? pManager->GetGWManager() : nullptr;
    auto* pLedger = pLink != nullptr ? dynamic_cast<CGawonManager*>(pLink->GetLedgerWnd()) : nullptr;
    if (pLedger == nullptr) return;
    for (const auto& item : pLedger->Items()) {
      LedgerFlags& was = m_ledgerFlags[item.get()];
      const std::string tr = " tr=" + std::to_string(item->nTrCode);
      if (was.bRefresh != (item->bRefreshPending != 0)) Line(std::string("ledger-refresh ") + (was.bRefresh ? "sent" : "due") + tr);
      if (was.bFunds != (item->bFundsPending != 0)) Line(std::string("ledger-funds ") + (was.bFunds ? "sent" : "due") + tr);
      was.bRefresh = item->bRefreshPending != 0;
      was.bFunds = item->bFundsPending != 0;
    }
  }

  // The orders of unknown state the trade manager holds, written as their number changes.
  void WatchUnknownOrders() {
    auto* pManager = reinterpret_cast<CTradeManger*>(m_pFrame->SendMessage(WM_TIV_GET_TRADE_MANAGER));
    if (pManager == nullptr) return;
    int n = 0;
    for (const pendingorders::PENDING_ORDER& o : pManager->PendingOrders().Orders())
      if (o.bUnknown) ++n;
    if (n == m_nUnknown) return;
    m_nUnknown = n;
    Line("unknown-orders " + std::to_string(n));
  }

  void WatchConnections() {
    for (int i = 0; i < m_pFrame->m_ConnList.GetCount() && i < static_cast<int>(m_states.size()); ++i) {
      const CONNECTION_ENTRY* p = m_pFrame->m_ConnList.GetAt(i);
      if (p == nullptr || p->nState == m_states[static_cast<size_t>(i)]) continue;
      m_states[static_cast<size_t>(i)] = p->nState;
      if (p->nState == CONN_LOST) m_bLost = true;
      Line(std::string("connection ") + (p->nKind == CONN_KIND_CTPAPI ? "exchange" : "own-server") + "=" +
           StateName(p->nState));
    }
  }

  // The inquiry screen asks the data server for the day's uploaded lines: opened from its
  // menu entry (6320, the library's screen in its user screen), its query button pressed.
  void StartInquiry() {
    if (CMainMenuMan::GetMenuRecordbyID(6320, 0) == nullptr) {
      Line("inquiry refused: the menu has no entry 6320");
      Finish();
      return;
    }
    OpenMenu(6320);
    const std::set<CTradewatchScript*> found = FindThreadWindows<CTradewatchScript>();
    if (found.empty()) {
      Line("inquiry refused: the menu entry 6320 opened no inquiry screen");
      Finish();
      return;
    }
    m_pInquiry = *found.begin();
    m_bInquiryPressed = false;  // the trader presses its query button once it shows
    m_phase = kInquiry;
    m_ticks = 0;
  }

  void StepInquiry() {
    CJumunLogGrid& grid = m_pInquiry->GetJumunLogWnd()->Grid();
    ++m_ticks;
    if (!m_bInquiryPressed) {
      const HWND screen = m_pInquiry->GetJumunLogWnd()->GetSafeHwnd();
      if (PressButton(screen, orderloginquiry::kQueryID)) {
        m_bInquiryPressed = true;
        m_ticks = 0;
      } else if (m_ticks > kStepTicks) {
        Line(std::string("inquiry query button refused: ") +
             traderinput::WhyRefused(::GetDlgItem(screen, orderloginquiry::kQueryID)));
        Finish();
      }
      return;
    }
    if (grid.GetNumberRows() == 0 && m_ticks < kStepTicks) return;
    Line("inquiry rows=" + std::to_string(grid.GetNumberRows()));
    Shot("orderlog-inquiry", m_pInquiry->GetSafeHwnd());
    for (LONG r = 0; r < grid.GetNumberRows(); ++r) {
      const std::string kind = grid.QuickGetText(0, r);  // the grid hands out one buffer
      const std::string text = grid.QuickGetText(4, r);
      Line("inquiry-row " + kind + " | " + text);
    }
    Finish();
  }

  // After a lost connection, the re-login monitor as the toolbar's button opens it
  // (request 1034, kind 1), on the terminal's reconnection journal.
  void OpenReLoginMonitor() {
    BYTE detail[5] = {1, 1, 0, 0, 0};
    MAINFRAME_REQUEST request{1034, m_hWnd, detail};
    m_pFrame->SendMessage(WM_TIV_MAINFRAME_REQUEST, 0, reinterpret_cast<LPARAM>(&request));
    Line("relogin-monitor shown=" + std::to_string(CReLoginMonitorWnd::IsShowingNow()) +
         " rows=" + std::to_string(CReLoginMonitorWnd::GetReLoginCount()));
    if (CReLoginMonitorWnd::s_pWnd != nullptr) Shot("relogin-monitor", CReLoginMonitorWnd::s_pWnd->GetSafeHwnd());
  }

  // The books the ledger keeps for the account: its unfilled orders and positions.
  void WriteBooks() {
    const std::string user = TrailingTrimmed(m_pFrame->m_LoginInfo.szID, sizeof m_pFrame->m_LoginInfo.szID);
    const int nUnfilled = books::GetTheNumberOfUncontracts(user.c_str());
    const int nPositions = books::GetTheNumberOfBalances(user.c_str());
    Line("ledger-books unfilled=" + std::to_string(nUnfilled) + " positions=" + std::to_string(nPositions));
    for (int i = 0; i < nUnfilled; ++i)
      if (const GWMICHE_ITEM* p = books::GetUncontractInfoByIndex(user.c_str(), i))
        Line("ledger-book unfilled " + TrailingTrimmed(p->szOrderRef, sizeof p->szOrderRef) + " " +
             TrailingTrimmed(p->szInstrumentID, sizeof p->szInstrumentID) + " remain=" + std::to_string(p->nRemain) +
             " state=" + std::string(1, p->cState ? p->cState : '?'));
    // Every order the order query and the notices gave, whatever its status.
    const std::string broker = TrailingTrimmed(m_pFrame->m_LoginInfo.szBrokerID, sizeof m_pFrame->m_LoginInfo.szBrokerID);
    if (const LIB_MICHEPACKET* h = LibFindMichePacket(broker.c_str(), user.c_str()))
      for (int i = 0; i < h->nCount; ++i) {
        const GWMICHE_ITEM& r = h->pItems[i];
        Line("ledger-order " + TrailingTrimmed(r.szOrderRef, sizeof r.szOrderRef) + " " +
             TrailingTrimmed(r.szInstrumentID, sizeof r.szInstrumentID) + " remain=" + std::to_string(r.nRemain) +
             " status=" + std::string(1, r.cOrderStatus ? r.cOrderStatus : '?'));
      }
    for (int i = 0; i < nPositions; ++i)
      if (const GWJANGO_ITEM* p = books::GetBalanceInfoByIndex(user.c_str(), i))
        Line("ledger-book position " + TrailingTrimmed(p->szInstrumentID, sizeof p->szInstrumentID) + " side=" +
             std::string(1, p->cSide ? p->cSide : '?') + " position=" + std::to_string(p->nPosition) +
             " state=" + std::string(1, p->cState ? p->cState : '?'));
  }

  void Finish() {
    WriteBooks();
    if (m_bLost || m_bRestarted) OpenReLoginMonitor();
    if (auto* pManager = reinterpret_cast<CTradeManger*>(m_pFrame->SendMessage(WM_TIV_GET_TRADE_MANAGER))) {
      CStringArray lines;
      pManager->GetLogOrderMsgInfo(lines, 0);
      Line("orderlog-file lines=" + std::to_string(lines.GetSize()));
      for (INT_PTR i = 0; i < lines.GetSize(); ++i) Line("orderlog-file " + std::string((LPCSTR)lines[i]));
    }
    WatchAccountLists();  // the lists of the screens the road opened, as they stand now
    Line("orders-done");
    m_phase = kDone;
    m_ticks = 0;
  }

  // The account lists of the open screens once the orders are done: a line for each list
  // whenever its rows change (the transaction it shows, the row count and the first three
  // cells of its first ten rows).
  static BOOL CALLBACK CollectLists(HWND hwnd, LPARAM lParam) {
    if (auto* p = dynamic_cast<CKejaInfoBaseWnd*>(CWnd::FromHandlePermanent(hwnd)))
      reinterpret_cast<std::set<CKejaInfoBaseWnd*>*>(lParam)->insert(p);
    ::EnumChildWindows(hwnd, CollectLists, lParam);
    return TRUE;
  }
  void WatchAccountLists() {
    // The floating screens' frames are windows of their own beside the main frame.
    std::set<CKejaInfoBaseWnd*> lists;
    ::EnumThreadWindows(::GetCurrentThreadId(), CollectLists, reinterpret_cast<LPARAM>(&lists));
    for (CKejaInfoBaseWnd* p : lists) {
      std::string line = "account-list tr=" + std::to_string(p->GetQueryTR()) + " rows=" + std::to_string(p->GetRowCount());
      for (int r = 0; r < p->GetRowCount() && r < 10; ++r) {
        line += r == 0 ? " " : ";";
        for (int c = 0; c < 3; ++c) line += (c ? "|" : "") + std::string((LPCSTR)p->GetCell(r, c));
      }
      std::string& last = m_listLines[p->GetSafeHwnd()];
      if (line != last) Line(line);
      last = line;
    }
  }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case kMsgNextOrder:
        if (m_next < m_orders.size() && m_orders[m_next].code == "reconnect") {
          ++m_next;
          m_screenStep = 90;
          m_ticks = 0;
        } else if (m_next < m_orders.size() && m_orders[m_next].code == "wait") {
          ++m_next;
          Line("orders-waiting");
          m_phase = kWaiting;
          m_ticks = 0;
        } else if (m_next < m_orders.size() && (m_orders[m_next].via == "dblclick" || m_orders[m_next].via == "button")) {
          StartScreenOrder(m_orders[m_next++]);
        } else if (m_next < m_orders.size() && m_orders[m_next].via == "open") {
          OpenEntry(m_orders[m_next++]);
        } else if (m_next < m_orders.size() && m_orders[m_next].via == "bookproduct") {
          PickBookProduct(m_orders[m_next++]);
        } else if (m_next < m_orders.size() && (m_orders[m_next].via == "cancelkey" || m_orders[m_next].via == "cancelmenu")) {
          StartCancel(m_orders[m_next++]);
        } else if (m_next < m_orders.size() && m_orders[m_next].via == "quoteform") {
          OpenQuoteForm(m_orders[m_next++]);
        } else if (m_next < m_orders.size() && m_orders[m_next].via == "chart") {
          OpenChart(m_orders[m_next++]);
        } else if (m_next < m_orders.size() && m_orders[m_next].via == "tabs") {
          m_wanted = m_orders[m_next++];
          m_nOverviewTab = 0;
          m_screenStep = 20;
          m_ticks = 0;
        } else if (m_next < m_orders.size() && m_orders[m_next].via == "board") {
          m_wanted = m_orders[m_next++];
          m_nBoardStep = 0;
          m_nColumnStep = 0;
          m_screenStep = 40;
          m_ticks = 0;
        } else if (m_next < m_orders.size() && m_orders[m_next].via == "chain") {
          ++m_next;
          m_pChain = nullptr;
          m_pChainCall = nullptr;
          m_nChainStep = 0;
          m_screenStep = 80;
          m_ticks = 0;
        } else if (m_next < m_orders.size() && m_orders[m_next].via == "watchedit") {
          ++m_next;
          m_nWatchStep = 0;
          m_nWatchTicks = 0;
          m_watchRefusal.clear();
          m_screenStep = 50;
          m_ticks = 0;
        } else if (m_next < m_orders.size()) {
          RunOrder(m_orders[m_next++]);
        } else if (m_phase == kOrders) {
          m_phase = kSettle;
          m_ticks = 0;
        }
        return 0;
      case WM_TIMER:
        if (wParam != kTickTimer) break;
        if (Holding()) return 0;
        if (m_phase == kDone) {
          if (++m_ticks % 10 == 0) WatchAccountLists();
          return 0;
        }
        WatchPopups();
        WatchNoticeList();
        WatchConnections();
        WatchLedger();
        WatchUnknownOrders();
        WatchReferBoards();
        WatchPositionBooks();
        if (m_hDlg != nullptr || (m_screenStep >= 2 && m_screenStep <= 5) || m_screenStep == 12 || m_screenStep == 13)
          AnswerNoticeBox();
        if (m_screenStep != 0) StepScreenOrder();  // first: it lets go of a dialog that has gone
        if (m_hDlg != nullptr) StepDialog();
        if (m_phase == kWaiting) {
          WriteChartPrice();
          const std::string go = m_shots + "/go";
          if (++m_ticks > 600 || ::GetFileAttributes(go.c_str()) != INVALID_FILE_ATTRIBUTES) {
            ::DeleteFile(go.c_str());
            Line(m_ticks > 600 ? "orders-resumed after 60 s" : "orders-resumed");
            RankScreens();
            m_phase = kOrders;
            PostMessage(kMsgNextOrder);
          }
        } else if (m_phase == kSettle && ++m_ticks > (m_fills > 0 ? 10 : kSettleTicks)) StartInquiry();
        else if (m_phase == kInquiry) StepInquiry();
        return 0;
      case WM_TIV_NOTIFY_TRADE:
        if (wParam != 0) {
          const auto* head = reinterpret_cast<const TRADE_NOTIFY_HEADER*>(wParam);
          char text[160];
          std::snprintf(text, sizeof text, "notice kind=%d tr=%d result=%d seq=%d", head->nNoticeKind, head->nTrCode,
                        head->nResult, head->nOrderSeqNo);
          Line(text);
          if (head->nNoticeKind == ledger::kNoticeChange && lParam != 0)
            LedgerChange(*reinterpret_cast<const GW_UPDATEDATA*>(lParam));
          if (head->nNoticeKind == orders::kNoticeFill) ++m_fills;
          if (m_bSent && m_nSeq == 0 && head->nNoticeKind == orders::kNoticeOrderAnswer) m_nSeq = head->nOrderSeqNo;
        }
        return 0;
      case WM_TIV_MAINFRAME_REQUEST: {
        const auto* q = reinterpret_cast<const MAINFRAME_REQUEST*>(lParam);
        if (q != nullptr && q->nRequestCode == orderlog::kRequestOrderLogLine && q->pData != nullptr) {
          const auto* l = static_cast<const orderlog::ORDERLOG_LINE*>(q->pData);
          Line("orderlog " + std::string(l->szText, static_cast<size_t>(l->nTextLen)));
        }
        return 1;
      }
      default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }

  enum Phase { kOrders, kWaiting, kSettle, kInquiry, kDone };
  CMainFrame* m_pFrame;
  std::string m_file;
  std::vector<WatchOrder> m_orders;
  std::string m_shots;
  size_t m_next = 0;
  Phase m_phase = kOrders;
  HWND m_hDlg = nullptr;       // the order dialog 2001 opened, while the driver works it
  HWND m_hAnsweredBox = nullptr;  // the last notice box whose OK the driver pressed
  bool m_bDialogRaised = false;   // the quote screen raised once for its covered dialog
  bool m_bSent = false;        // its OK pressed for an order not refused while it stayed open
  bool m_bGaveUp = false;      // a step failed and the driver cancelled it
  int m_nSeq = 0;              // the sequence number of the order's first answer notice
  int m_nGoneTicks = 0;        // ticks since the dialog closed, while its answer is awaited
  std::string m_dialogPrice;   // the price the dialog shows
  std::string m_sentPrice;     // the price it showed when OK was pressed
  std::string m_typed;         // the text typed into its edit
  WatchOrder m_wanted;
  int m_step = 0;
  HWND m_hConfirm = nullptr;
  int m_nCloseTicks = 0;  // ticks of closing a given-up dialog
  bool m_bCloseClicked = false;  // its first try clicked its cancel
  int m_ticks = 0;
  std::set<void*> m_popupsAtPress;  // the pop-ups listed when the dialog's OK was pressed
  int m_fills = 0;
  int m_nUnknown = 0;
  std::set<void*> m_popups;
  bool m_bListSeen = false;
  bool m_bLost = false;
  bool m_bRestarted = false;
  std::set<std::string> m_shotsTaken;
  bool m_bSpotApplied = false;
  std::string m_spotName;
  bool m_bSpotClicked = false;    // its item double-clicked
  bool m_bSpotConfirmed = false;  // the setting dialog's OK pressed
  bool m_bSpotBack = false;       // the apply done: the screen's step goes on
  int m_nSettingTicks = 0;  // ticks the setting dialog's OK was not shown
  bool m_bScreenHold = !EnvironmentText("TERMINAL_WATCH_SCREEN_HOLD").empty();
  std::string m_hold;
  int m_holdTicks = 0;
  std::vector<int> m_states;
  struct LedgerFlags {
    bool bRefresh = false;
    bool bFunds = false;
  };
  std::map<const void*, LedgerFlags> m_ledgerFlags;
  std::map<HWND, std::string> m_listLines;
  std::string m_mark;
  CTradewatchScript* m_pInquiry = nullptr;
  bool m_bInquiryPressed = false;
  CFOTotalHogaClick* m_pQuote = nullptr;
  int m_screenStep = 0;
  double m_dListed = 0;
  int m_nListedTicks = 0;
  CScreenBase* m_pOpened = nullptr;
  HWND m_hOpened = nullptr;
  HWND m_hBook = nullptr;  // the position book's grid window of a product pick
  int m_nPickEntry = -1;   // its product list's entry of the wanted product
  int m_nPickStep = 0;     // 0 the list to drop, 1 the entry to click, 2 clicked
  int m_nPickTicks = 0;    // ticks the list has not shown dropped
  bool m_bChartBars = true;
  bool m_bChartBarsWritten = false;
  bool m_bBoardWritten = false;
  bool m_bReferWritten = false;
  std::map<COptionReferEx*, int> m_referTabs;
  std::map<HWND, int> m_bookStages;  // 1 found, 2 its rows written, 3 its first greeks push
  std::string m_chartPrice;  // the last price tag and close written
  std::string m_chartSymbol;  // the symbol typed into the strategy chart's symbol box
  bool m_bChartTyped = false;
  bool m_bChartClicked = false;  // its symbol box clicked
  CChartReader m_chartReader;
  HWND m_hReadChart = nullptr;  // the chart the watch checked in to
  int m_nOverviewTab = 0;
  int m_nBoardStep = 0;
  int m_nColumnStep = 0;   // the column dialog: 1 its first column clicked, 2 chosen, 3 moved down
  int m_nColumnTicks = 0;
  CString m_columnFirst;   // the list's first column before the move
  int m_nWatchStep = 0;
  int m_nWatchTicks = 0;    // ticks of the watch-list step, -1 once its click is made
  int m_nWatchCount = 0;    // the group's items before the delete
  bool m_bWatchEndPressed = false;  // End pressed in the item list after the click
  std::string m_watchRefusal;  // what kept the watch-list step from its click
  int m_nCancelStep = 0;
  int m_nCancelClicks = 0;  // the row's clicks of this cancel
  HWND m_hCancelAccepted = nullptr;
  std::string m_watchGroup;
  int m_nBoardFirst = -1, m_nBoardSecond = -1;
  int m_nFormSamples = 0;
  int m_nFormTick = 0;
  int m_nFormOrderStep = 0;
  int m_nFormOrderTicks = 0;
  HWND m_hFormConfirmed = nullptr;  // the order form's confirmation whose OK was pressed
  HWND m_hFormDialog = nullptr;     // the order form's dialog, while it is closed
  bool m_bFormOpenedWritten = false;
  bool m_bFormCloseMade = false;    // its close clicked or keyed
  std::set<CFOTotalHogaClick*> m_quoteSeen;
  bool m_bQuoteRaised = false;
  int m_nScrollClicks = 0;  // clicks on the quote list's scroll arrow towards the wanted row
  int m_nSelectorEntry = -1;  // the quote list selector's entry of the wanted symbol's exchange
  CFOTotalHogaClick* m_pChain = nullptr;  // the chain screen of a chain choice
  const CODE_TABLE* m_pChainCall = nullptr;  // the call whose row was clicked
  int m_nChainStep = 0;  // the quote screen brought forward from its menu entry once
};

}  // namespace

void E2EWatchStartOrders(CMainFrame* pFrame, const std::string& file) {
  const std::vector<WatchOrder> orders = ParseOrders(EnvironmentText("TERMINAL_WATCH_ORDERS"));
  if (orders.empty() || pFrame == nullptr) return;
  // Lives as long as the process: the trade manager and the frame keep its window.
  static COrderRoadWnd* s_pRoad = nullptr;
  if (s_pRoad != nullptr) return;
  s_pRoad = new COrderRoadWnd(pFrame, file, orders, EnvironmentText("TERMINAL_WATCH_SHOTS"));
  if (!s_pRoad->Start()) AppendLine(file, "orders refused: no window");
}
