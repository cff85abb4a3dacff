// A diagnostic for end-to-end runs: the strategy-analysis screen (5501) given its legs as a
// trader gives them, through the leg grid window's add button and the symbol dialog, then
// its expiration chart read and its property dialog opened from the chart's button and
// closed; then the strategy form's delivered straddle chosen by its outlook and applied, and
// the strategy manager opened from the user page and closed. Every step is the trader's
// input: the platform's synthetic mouse on controls, tabs and cells where the screen shows
// them, a missing, disabled or covered one ending the road with its reason.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <string>
#include <vector>

#include "roads/end_to_end_watch.h"
#include "roads/thread_windows.h"
#include "roads/trader_input.h"
#include "roads/watch_lines.h"
#include "core/mainframe/mainframe.h"
#include "core/mdi/mdi_client.h"
#include "basekit/screenmsg.h"
#include "core/protocol/window_messages.h"
#include "dock.h"
#include "miniplot/miniplot.h"
#include "optdesk/analysis.h"
#include "optdesk/leggrid.h"
#include "optdesk/profitchart.h"
#include "optdesk/strategytemplates.h"
#include "platform/testing/capture.h"
#include "symbolpick/symboldialog.h"
#include "symboltable/symboltable.h"

namespace {

using watchlines::AppendLine;
using watchlines::EnvironmentText;
using watchlines::TrailingTrimmed;

constexpr UINT_PTR kTickTimer = 1;
constexpr UINT kTickMs = 100;
constexpr int kGiveUpTicks = 300;  // 30 s for each step
constexpr UINT kAddButton = 4003;

// Which cell of the symbol dialog's chain each leg is: the call and the put of the middle
// strike (a straddle), then the call one strike up.
struct ChainPick {
  int col;  // 0 calls, 2 puts
  int strikeOffset;
};
constexpr ChainPick kPicks[] = {{0, 0}, {2, 0}, {0, 1}};
constexpr int kLegCount = static_cast<int>(sizeof kPicks / sizeof kPicks[0]);

std::string Code(const CODE_TABLE* p) { return p != nullptr ? TrailingTrimmed(p->szCode, sizeof p->szCode) : "none"; }

std::string Number(double d) {
  char text[64];
  std::snprintf(text, sizeof text, "%.10g", d);
  return text;
}

class COptionLegsWnd : public CWnd {
 public:
  COptionLegsWnd(CMainFrame* pFrame, std::string file, std::string shots, std::string go)
      : m_pFrame(pFrame), m_file(std::move(file)), m_shots(std::move(shots)), m_go(std::move(go)) {}

  BOOL Start() {
    if (!CreateEx(0, AfxRegisterWndClass(0), "option legs", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr)) return FALSE;
    Line("option-legs waiting");
    SetTimer(kTickTimer, kTickMs, nullptr);
    return TRUE;
  }

 protected:
  enum Step {
    kWaiting, kOpening, kAdding, kChoosing, kAdded, kQuotes, kProperties, kPropertiesClosing,
    kOutlook, kApplying, kApplied, kValuation, kUserPage, kManager, kManagerClosing, kBasicPage, kPressing, kDone
  };

  // One click of the trader: on a control's middle (enabled and shown) or at a client point
  // of a window (a tab, a cell).
  struct Press {
    HWND hWnd;
    bool bControl;
    POINT at;
    std::string what;
  };
  static Press ControlPress(HWND hControl, std::string what) { return Press{hControl, true, POINT{}, std::move(what)}; }
  static Press PointPress(HWND hWnd, POINT at, std::string what) { return Press{hWnd, false, at, std::move(what)}; }

  // The clicks made one a tick, each tried for 2 s while another window lies over its
  // place, then the step given; a click the trader cannot make ends the road with its reason.
  void PressThen(std::vector<Press> presses, Step next) {
    m_presses = std::move(presses);
    m_afterPresses = next;
    Next(kPressing);
  }
  void Pressing() {
    if (m_presses.empty()) {
      Next(m_afterPresses);
      return;
    }
    const Press& press = m_presses.front();
    const bool clicked = press.bControl ? traderinput::ClickControl(press.hWnd) : traderinput::ClickIn(press.hWnd, press.at);
    if (clicked) {
      m_presses.erase(m_presses.begin());
      m_ticks = 0;
      return;
    }
    if (m_ticks > 20) {
      const std::string what = press.what;
      Line("option-legs press " + what + " refused: " +
           (press.bControl ? traderinput::WhyRefused(press.hWnd) : ::IsWindow(press.hWnd) ? "not shown" : "no such control"));
      m_presses.clear();
      // A dialog the click was meant for is given up.
      CancelDialog(VisibleDialog<CJongMokSelectDlg>());
      Finish(what + " refused");
    }
  }
  // The trader gives up on a dialog with its cancel button.
  void CancelDialog(CDialog* dlg) {
    if (dlg == nullptr || traderinput::PressButton(dlg->GetSafeHwnd(), IDCANCEL)) return;
    Line(std::string("option-legs press cancel refused: ") + traderinput::WhyRefused(::GetDlgItem(dlg->GetSafeHwnd(), IDCANCEL)));
  }
  // The middle of a tab of a tab control, as a click on it; false without such a tab.
  static bool TabPoint(CTabCtrl* tabs, int nTab, POINT& at) {
    RECT item{};
    if (tabs == nullptr || tabs->GetSafeHwnd() == nullptr || nTab >= tabs->GetItemCount() || !tabs->GetItemRect(nTab, &item))
      return false;
    at = POINT{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
    return true;
  }

  void Line(const std::string& text) { AppendLine(m_file, text); }

  void Shot(const std::string& name, HWND hWnd) {
    if (m_shots.empty() || hWnd == nullptr) return;
    const bool ok = platform::test::CaptureWindowToPng(hWnd, m_shots + "/" + name + ".png");
    Line("screenshot " + name + (ok ? " ok" : " failed"));
  }

  void Next(Step step) {
    m_step = step;
    m_ticks = 0;
  }

  void Finish(const std::string& why) {
    Line(why.empty() ? "option-legs done" : "option-legs done incomplete: " + why);
    KillTimer(kTickTimer);
    m_step = kDone;
  }

  // The screen's windows, or null once it has gone.
  COptionMainWnd* Main() {
    if (!::IsWindow(m_hScreen)) return nullptr;
    auto* screen = dynamic_cast<COptStgAnalysisScreen*>(CWnd::FromHandlePermanent(m_hScreen));
    return screen != nullptr ? screen->GetMainWnd() : nullptr;
  }
  CStrategyFormWnd* Form() {
    if (!::IsWindow(m_hScreen)) return nullptr;
    auto* screen = dynamic_cast<COptStgAnalysisScreen*>(CWnd::FromHandlePermanent(m_hScreen));
    return screen != nullptr ? screen->GetLeftWnd() : nullptr;
  }
  COptExpirationPnLChart* Chart() {
    COptionMainWnd* main = Main();
    COptionChartWnd* wnd = main != nullptr ? main->GetChartWnd() : nullptr;
    return wnd != nullptr ? dynamic_cast<COptExpirationPnLChart*>(wnd->GetChart()) : nullptr;
  }

  template <class Dialog>
  static Dialog* VisibleDialog() {
    for (Dialog* p : FindThreadWindows<Dialog>())
      if (p->GetSafeHwnd() != nullptr && p->IsWindowVisible()) return p;
    return nullptr;
  }

  // The menu entry opened as a click on its menu button opens it.
  void OpenScreen() {
    int detail[2] = {1, 5501};
    MAINFRAME_REQUEST request{18, nullptr, detail};
    m_pFrame->SendMessage(WM_TIV_MAINFRAME_REQUEST, 0, reinterpret_cast<LPARAM>(&request));
    m_pFrame->SendMessage(WM_TIV_OPEN_SCREEN, 5501, 0);
    CDockStation* station = m_pFrame->GetMDIClient() != nullptr ? m_pFrame->GetMDIClient()->GetCurrentStation() : nullptr;
    CScreenBase* screen = station != nullptr ? station->GetActiveScreenBase() : nullptr;
    m_hScreen = dynamic_cast<COptStgAnalysisScreen*>(screen) != nullptr ? screen->GetSafeHwnd() : nullptr;
    Line(std::string("option-legs screen 5501 ") +
         (screen != nullptr ? screen->GetRuntimeClass()->m_lpszClassName : "nothing"));
  }

  // The add button pressed; the symbol dialog's modal loop runs inside the click, and this
  // timer goes on in that loop.
  void PressAdd() {
    COptionMainWnd* main = Main();
    CButton* button = main != nullptr && main->GetGridWnd() != nullptr ? main->GetGridWnd()->GetButton(kAddButton) : nullptr;
    if (button == nullptr || button->GetSafeHwnd() == nullptr) {
      Finish("no add button");
      return;
    }
    CString title;
    button->GetWindowText(title);
    m_nLegsBefore = static_cast<int>(main->GetLegList().GetSize());
    Line("option-legs press " + std::string(title.GetString()));
    m_bTabClicked = false;
    PressThen({ControlPress(button->GetSafeHwnd(), "the add button")}, kChoosing);
  }

  // In the symbol dialog: once its options page lists the chain, a click on the leg's cell.
  void Choose() {
    CJongMokSelectDlg* dlg = VisibleDialog<CJongMokSelectDlg>();
    if (dlg == nullptr) {
      if (m_ticks > kGiveUpTicks) Finish("the symbol dialog did not open");
      return;
    }
    CJongMokSelectChinaOptPage* page = dlg->OptionPage();
    if (dlg->GetActivePageIndex() != 1) {
      // The dialog opens on the tab last used: the options tab clicked, as the trader does.
      CTabCtrl* tabs = dlg->PageTab().GetTabControl();
      POINT at{};
      if (!m_bTabClicked && TabPoint(tabs, 1, at) && traderinput::ClickIn(tabs->GetSafeHwnd(), at)) {
        Line("option-legs dialog tab " + std::to_string(dlg->GetActivePageIndex()) + " clicked to options");
        m_bTabClicked = true;
      }
      if (m_ticks > kGiveUpTicks) {
        if (!m_bTabClicked) Line("option-legs press the options tab refused: not shown");
        CancelDialog(dlg);
        Finish("the symbol dialog shows no options page");
      }
      return;
    }
    if (page == nullptr || page->GetSafeHwnd() == nullptr) {
      if (m_ticks > kGiveUpTicks) Finish("the symbol dialog has no options page");
      return;
    }
    CJongMokSelectChaOptGrid& grid = page->ChainGrid();
    // The strikes listed with both a call and a put.
    std::vector<LONG> rows;
    CString scratch;
    for (LONG r = 0; r < grid.GetNumberRows(); ++r)
      if (grid.GetFullCode(0, r, scratch) != nullptr && grid.GetFullCode(2, r, scratch) != nullptr) rows.push_back(r);
    if (rows.size() < 2) {
      if (m_ticks > kGiveUpTicks) {
        Line("option-legs dialog chain rows=" + std::to_string(grid.GetNumberRows()));
        CancelDialog(dlg);
        Finish("the symbol dialog lists no chain");
      }
      return;
    }
    // The chain's first answers (the at-the-money mark) a moment to come in.
    if (m_ticks < 10) return;
    if (m_nLegs == 0 && !m_bChainShot) {
      Line("option-legs dialog page=options strikes=" + std::to_string(rows.size()));
      Shot("symbol-dialog", dlg->GetSafeHwnd());
      m_bChainShot = true;
    }
    const ChainPick& pick = kPicks[m_nLegs];
    const size_t middle = (rows.size() - 1) / 2;
    const LONG row = rows[std::min(rows.size() - 1, middle + static_cast<size_t>(pick.strikeOffset))];
    CODE_TABLE* wanted = grid.GetFullCode(pick.col, row, scratch);
    if (grid.m_CUGGrid == nullptr) {
      CancelDialog(dlg);
      Finish("the symbol dialog's chain has no cells");
      return;
    }
    // Wheeled to as the trader scrolls to it, a notch a tick, then clicked on the cell.
    RECT area{};
    grid.m_CUGGrid->GetClientRect(&area);
    const POINT centre{(area.left + area.right) / 2, (area.top + area.bottom) / 2};
    if (row < grid.GetTopRow() || row >= grid.GetBottomRow()) {
      if (!traderinput::WheelIn(grid.m_CUGGrid->GetSafeHwnd(), centre, row < grid.GetTopRow() ? 1 : -1) &&
          m_ticks > kGiveUpTicks) {
        Line("option-legs wheel on the chain refused: not shown");
        CancelDialog(dlg);
        Finish("the chain's row not reached");
      }
      return;
    }
    RECT cell{};
    grid.GetCellRect(pick.col, row, &cell);
    const POINT at{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
    Line("option-legs click " + Code(wanted) + " strike=" + std::string(grid.QuickGetText(1, row)));
    m_wanted = wanted;
    PressThen({PointPress(grid.m_CUGGrid->GetSafeHwnd(), at, "the chain's cell of " + Code(wanted))}, kAdded);
  }

  // The dialog closed on the click and the leg is in the grid's list.
  void CheckAdded() {
    COptionMainWnd* main = Main();
    if (main == nullptr) {
      Finish("the screen has gone");
      return;
    }
    CPtrArray& legs = main->GetLegList();
    if (VisibleDialog<CJongMokSelectDlg>() == nullptr && legs.GetSize() > m_nLegsBefore) {
      const auto* leg = static_cast<OPT_JONGINFO*>(legs[legs.GetSize() - 1]);
      Line("option-legs leg " + std::to_string(legs.GetSize()) + " " + Code(leg->pCode) + " side=" +
           std::to_string(leg->bSide) + " qty=" + std::to_string(leg->nQty) +
           (leg->pCode == m_wanted ? " as clicked" : " not the clicked " + Code(m_wanted)));
      ++m_nLegs;
      Next(m_nLegs < kLegCount ? kAdding : kQuotes);
      return;
    }
    if (m_ticks > kGiveUpTicks) {
      CancelDialog(VisibleDialog<CJongMokSelectDlg>());
      Finish("the click added no leg");
    }
  }

  // What the chart's control holds: its panes and every curve with its points.
  void WriteChart(const char* when) {
    COptExpirationPnLChart* chart = Chart();
    miniplot::CChartControl* control = chart != nullptr ? chart->GetChartControl() : nullptr;
    miniplot::CCanvas* canvas = control != nullptr ? control->GetCanvas() : nullptr;
    if (canvas == nullptr) {
      Line(std::string("option-chart ") + when + " none");
      return;
    }
    Line(std::string("option-chart ") + when + " legs=" + std::to_string(chart->GetLegCount()) +
         " panes=" + std::to_string(canvas->GetSubCanvasCount()) +
         " curves=" + std::to_string(canvas->GetContentCount()) + " points=" + std::to_string(chart->GetPointCount()) +
         " low=" + Number(chart->GetLowest()) + " high=" + Number(chart->GetHighest()));
    for (int i = 0; i < canvas->GetContentCount(); ++i) {
      // Pane by pane, in the order the chart added them: the legs, the expiry and the
      // theoretical curve.
      miniplot::CContent* content = ContentAt(canvas, i);
      if (content == nullptr || content->GetPointCount() == 0) continue;
      // The curve's own values (the pane's scale is shared by its curves).
      const int n = content->GetPointCount();
      double low = content->GetPoint(0)->m_dY, high = low, lowAt = content->GetPoint(0)->m_dX;
      for (int j = 1; j < n; ++j) {
        const miniplot::CPointBase* point = content->GetPoint(j);
        if (point->m_dY < low) {
          low = point->m_dY;
          lowAt = point->m_dX;
        }
        high = std::max(high, point->m_dY);
      }
      Line(std::string("option-curve ") + when + " " + content->GetName().GetString() + " points=" + std::to_string(n) +
           " first=" + Number(content->GetPoint(0)->m_dY) + " last=" + Number(content->GetPoint(n - 1)->m_dY) +
           " min=" + Number(low) + " at=" + Number(lowAt) + " max=" + Number(high));
    }
  }
  static miniplot::CContent* ContentAt(miniplot::CCanvas* canvas, int i) {
    int n = 0;
    for (int s = 0; s < canvas->GetSubCanvasCount(); ++s) {
      miniplot::CSubCanvas* sub = canvas->GetSubCanvas(s);
      if (sub == nullptr) continue;
      for (INT_PTR c = 0; c < sub->m_arContents.GetSize(); ++c, ++n)
        if (n == i) return sub->m_arContents[c];
    }
    return nullptr;
  }

  // Every leg quoted and the chart drawn from them.
  void WaitQuotes() {
    COptionMainWnd* main = Main();
    COptionBaseGrid* grid = main != nullptr && main->GetGridWnd() != nullptr ? main->GetGridWnd()->GetLegGrid() : nullptr;
    COptExpirationPnLChart* chart = Chart();
    if (grid == nullptr || chart == nullptr) {
      Finish("no leg grid or chart");
      return;
    }
    bool quoted = grid->GetNumberRows() == kLegCount;
    for (LONG r = 0; quoted && r < kLegCount; ++r) quoted = grid->RowRecord(r) != nullptr && grid->RowRecord(r)->legStatus >= 0;
    const bool drawn = chart->GetLegCount() == kLegCount && chart->GetPointCount() > 0;
    if (!(quoted && drawn)) {
      if (m_ticks > kGiveUpTicks) {
        WriteChart("drawn");
        Finish(std::string(quoted ? "" : "the legs took no quotes ") + (drawn ? "" : "the chart drew no curves"));
      }
      return;
    }
    // A moment for the live ticks that follow the snapshots.
    if (m_ticks < 20) return;
    for (LONG r = 0; r < kLegCount; ++r) {
      const OPT_LEG_ROW* row = grid->RowRecord(r);
      Line("option-legs quote " + Code(row->pLeg != nullptr ? row->pLeg->pCode : nullptr) +
           " status=" + std::to_string(row->legStatus) + " price=" + Number(row->dPrice) + " bid=" + Number(row->dBid) +
           " ask=" + Number(row->dAsk));
    }
    WriteChart("drawn");
    main->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_ERASE);
    Shot("strategy-legs", m_hScreen);
    // The chart's property button.
    CXTRollOverButton& button = chart->PropertiesButton();
    Line("option-chart press properties");
    PressThen({ControlPress(button.GetSafeHwnd(), "the chart's properties button")}, kProperties);
  }

  void Properties() {
    COptProfitChartPropertyDlg* dlg = VisibleDialog<COptProfitChartPropertyDlg>();
    if (dlg == nullptr) {
      if (m_ticks > kGiveUpTicks) Finish("the property dialog did not open");
      return;
    }
    if (m_ticks < 5) return;
    CString title;
    dlg->GetWindowText(title);
    Line("option-chart properties opened " + std::string(title.GetString()));
    dlg->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_ERASE);
    Shot("chart-properties", dlg->GetSafeHwnd());
    PressThen({ControlPress(dlg->m_btnCancel.GetSafeHwnd(), "the property dialog's cancel")}, kPropertiesClosing);
  }

  void PropertiesClosing() {
    if (VisibleDialog<COptProfitChartPropertyDlg>() != nullptr) {
      if (m_ticks > kGiveUpTicks) Finish("the property dialog did not close");
      return;
    }
    Line("option-chart properties closed");
    WriteChart("after");
    Next(kOutlook);
  }

  // A click on a control of a dialog page.
  static Press Click(CWnd* pParent, UINT nID, std::string what) {
    return ControlPress(pParent != nullptr ? ::GetDlgItem(pParent->GetSafeHwnd(), static_cast<int>(nID)) : nullptr,
                        std::move(what));
  }

  // The basic page's outlook: directional or volatility, sideways, expanding volatility.
  void ChooseOutlook() {
    CStrategyFormWnd* form = Form();
    if (form == nullptr) {
      Finish("no strategy form");
      return;
    }
    CStrategyBasicPage& basic = form->GetBasicPage();
    if (basic.GetSafeHwnd() == nullptr) {
      Finish("no basic page");
      return;
    }
    Line("option-form outlook 方向性/波动性 盘整 扩大");
    PressThen({Click(&basic, CStrategyBasicPage::kKindFirst, "the outlook's kind"),
               Click(&basic, CStrategyBasicPage::kDirectionFirst + 1, "the outlook's direction"),
               Click(&basic, CStrategyBasicPage::kVolatilityFirst, "the outlook's volatility")},
              kApplying);
  }

  // Once the template is current and the underlying's price has come, Apply pressed.
  void Apply() {
    CStrategyFormWnd* form = Form();
    const STRATEGY_TEMPLATE* tmpl = form != nullptr ? form->GetBasicPage().GetCurrentTemplate() : nullptr;
    const bool ready = tmpl != nullptr && tmpl->strName == "010买入跨式" && form->IsPriceArrived() &&
                       form->GetApplyButton().IsWindowEnabled();
    if (!ready) {
      if (m_ticks > kGiveUpTicks)
        Finish(std::string("the form is not ready: template=") + (tmpl != nullptr ? tmpl->strName.GetString() : "none") +
               " price=" + std::to_string(form != nullptr ? form->IsPriceArrived() : 0));
      return;
    }
    CString view;
    form->GetBasicPage().GetView().GetWindowText(view);
    Line("option-form template " + std::string(tmpl->strName.GetString()) + " legs=" + std::to_string(tmpl->arrParam.size()) +
         " items=" + std::to_string(form->GetBasicPage().GetList().GetItemCount()) +
         " explanation=" + std::to_string(view.GetLength()));
    Line("option-form price " + Number(form->GetAtmBasePrice()));
    Shot("strategy-form", m_hScreen);
    CString title;
    form->GetApplyButton().GetWindowText(title);
    Line("option-form press " + std::string(title.GetString()));
    PressThen({ControlPress(form->GetApplyButton().GetSafeHwnd(), "the form's apply")}, kApplied);
  }

  // The straddle's two legs in the grid, quoted and drawn.
  void CheckApplied() {
    COptionMainWnd* main = Main();
    CStrategyFormWnd* form = Form();
    COptionBaseGrid* grid = main != nullptr && main->GetGridWnd() != nullptr ? main->GetGridWnd()->GetLegGrid() : nullptr;
    COptExpirationPnLChart* chart = Chart();
    if (main == nullptr || form == nullptr || grid == nullptr || chart == nullptr) {
      Finish("the screen has gone");
      return;
    }
    bool done = main->GetLegList().GetSize() == 2 && grid->GetNumberRows() == 2;
    for (LONG r = 0; done && r < 2; ++r) done = grid->RowRecord(r) != nullptr && grid->RowRecord(r)->legStatus >= 0;
    done = done && chart->GetLegCount() == 2 && chart->GetPointCount() > 0;
    if (!done) {
      if (m_ticks > kGiveUpTicks) Finish("the straddle's legs did not come: legs=" + std::to_string(main->GetLegList().GetSize()));
      return;
    }
    if (m_ticks < 20) return;
    const double price = form->GetAtmBasePrice();
    for (int i = 0; i < 2; ++i) {
      const auto* leg = static_cast<OPT_JONGINFO*>(main->GetLegList()[i]);
      const CODE_TABLE* code = leg->pCode;
      // The nearest call of the leg's chain and month to the price.
      double nearest = code->dStrikePrice;
      CPtrArray* options = CCodeTableMan::GetOptCodeArrayByUnderlying(main->GetCurrentULFullCode(), main->GetCurrentULExchangeCode());
      for (INT_PTR k = 0; options != nullptr && k < options->GetSize(); ++k) {
        const auto* o = static_cast<const CODE_TABLE*>(options->GetAt(k));
        if (o == nullptr || o->cOptionType != '1' || std::strncmp(o->szMonth, code->szMonth, sizeof o->szMonth) != 0) continue;
        if (std::abs(o->dStrikePrice - price) < std::abs(nearest - price)) nearest = o->dStrikePrice;
      }
      Line("option-form leg " + std::to_string(i + 1) + " " + Code(code) + " type=" + (code->cOptionType == '1' ? "call" : "put") +
           " strike=" + Number(code->dStrikePrice) + " nearest=" + Number(nearest) + " side=" + std::to_string(leg->bSide) +
           " qty=" + std::to_string(leg->nQty) + " price=" + Number(grid->RowRecord(i)->dPrice));
    }
    WriteChart("straddle");
    main->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_ERASE);
    Shot("strategy-form-applied", m_hScreen);
    // The chart's second tab (动态权益) clicked as the trader clicks it.
    CXTFlatManyColorTab* tabs = main->GetChartWnd() != nullptr ? main->GetChartWnd()->GetTabCtrl() : nullptr;
    POINT at{};
    if (!TabPoint(tabs, 1, at)) {
      Line("option-legs press the chart's valuation tab refused: no such control");
      Finish("the chart's valuation tab refused");
      return;
    }
    PressThen({PointPress(tabs->GetSafeHwnd(), at, "the chart's valuation tab")}, kValuation);
  }

  // The valuation tab asks for the legs' minute bars; once answered, back to the first tab
  // and on to the user page.
  void Valuation() {
    COptionMainWnd* main = Main();
    CStrategyFormWnd* form = Form();
    COptionChartWnd* pages = main != nullptr ? main->GetChartWnd() : nullptr;
    auto* chart = pages != nullptr ? dynamic_cast<CValuationChartWnd*>(pages->GetChart()) : nullptr;
    if (form == nullptr || chart == nullptr || chart->GetOutstanding() != 0 || m_ticks < 10) {
      if (m_ticks > kGiveUpTicks) Finish("the valuation tab did not open or was not answered");
      return;
    }
    miniplot::CCanvas* canvas = chart->GetChartControl() != nullptr ? chart->GetChartControl()->GetCanvas() : nullptr;
    miniplot::CContent* profit = canvas != nullptr ? canvas->GetContent(CValuationChartWnd::SeriesName(-1)) : nullptr;
    Line("option-valuation legs=" + std::to_string(chart->GetLegs().size()) +
         " series=" + std::to_string(canvas != nullptr ? canvas->GetContentCount() : 0) +
         " points=" + std::to_string(profit != nullptr ? profit->GetPointCount() : 0));
    main->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_ERASE);
    Shot("strategy-valuation", m_hScreen);
    // Back to the chart's first tab, then the form's user page, as the trader clicks them.
    CXTFlatManyColorTab* tabs = pages->GetTabCtrl();
    POINT at{};
    if (!TabPoint(tabs, 0, at)) {
      Line("option-legs press the chart's first tab refused: no such control");
      Finish("the chart's first tab refused");
      return;
    }
    std::vector<Press> presses{PointPress(tabs->GetSafeHwnd(), at, "the chart's first tab")};
    if (!ClickTemplateTab(form, 1, presses)) return;
    PressThen(std::move(presses), kUserPage);
  }

  // A template tab of the form's page tab clicked as the trader clicks it (the click added
  // to the presses); false, the road ended, without the tab.
  bool ClickTemplateTab(CStrategyFormWnd* form, int nTab, std::vector<Press>& presses) {
    CTabCtrl* tabs = form->GetTabCtrl().GetTabControl();
    POINT at{};
    if (!TabPoint(tabs, nTab, at)) {
      Line("option-form tab " + std::to_string(nTab) + " refused: no such control");
      Finish("the form's tab refused");
      return false;
    }
    char text[64] = {};
    TCITEM tci{};
    tci.mask = TCIF_TEXT;
    tci.pszText = text;
    tci.cchTextMax = sizeof text - 1;
    tabs->GetItem(nTab, &tci);
    Line("option-form tab click " + std::string(text) + " from page " + std::to_string(form->GetTabCtrl().GetActiveIndex()));
    presses.push_back(PointPress(tabs->GetSafeHwnd(), at, "the form's tab " + std::string(text)));
    return true;
  }

  // On the user page, the manager's button pressed.
  void OpenManager() {
    CStrategyFormWnd* form = Form();
    if (form == nullptr) {
      Finish("the screen has gone");
      return;
    }
    if (form->GetTabCtrl().GetActiveIndex() != 1) {
      if (m_ticks > kGiveUpTicks) Finish("the user page did not open");
      return;
    }
    if (m_ticks < 5) return;
    Line("option-form page 用户策略 strategies=" + std::to_string(form->GetUserPage().GetList().GetCount()));
    Shot("strategy-form-user", m_hScreen);
    Line("option-form press 策略管理者");
    PressThen({Click(&form->GetUserPage(), CStrategyUserPage::kManager, "the user page's manager button")}, kManager);
  }

  void Manager() {
    CStrategyManager* dlg = VisibleDialog<CStrategyManager>();
    if (dlg == nullptr) {
      if (m_ticks > kGiveUpTicks) Finish("the strategy manager did not open");
      return;
    }
    if (m_ticks < 5) return;
    CString title;
    dlg->GetWindowText(title);
    Line("option-form manager opened " + std::string(title.GetString()) +
         " presets=" + std::to_string(dlg->GetOptionPage().GetGrid().GetNumberRows()));
    dlg->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_ERASE);
    Shot("strategy-manager", dlg->GetSafeHwnd());
    PressThen({Click(dlg, CStrategyManager::kCancel, "the manager's cancel")}, kManagerClosing);
  }

  void ManagerClosing() {
    if (VisibleDialog<CStrategyManager>() != nullptr) {
      if (m_ticks > kGiveUpTicks) Finish("the strategy manager did not close");
      return;
    }
    Line("option-form manager closed");
    CStrategyFormWnd* form = Form();
    if (form == nullptr) {
      Finish("the screen has gone");
      return;
    }
    std::vector<Press> presses;
    if (!ClickTemplateTab(form, 0, presses)) return;
    PressThen(std::move(presses), kBasicPage);
  }

  // Back on the basic page by its tab: its list of templates shown again.
  void BasicPageAgain() {
    CStrategyFormWnd* form = Form();
    if (form == nullptr) {
      Finish("the screen has gone");
      return;
    }
    if (form->GetTabCtrl().GetActiveIndex() != 0) {
      if (m_ticks > kGiveUpTicks) Finish("the basic page did not open again");
      return;
    }
    if (m_ticks < 5) return;
    CStrategyBasicPage& basic = form->GetBasicPage();
    Line("option-form page 基本策略 templates=" + std::to_string(basic.GetList().GetItemCount()) +
         " shown=" + (basic.IsWindowVisible() && !form->GetUserPage().IsWindowVisible() ? "1" : "0"));
    Shot("strategy-form-basic-again", m_hScreen);
    Finish("");
  }

  void Tick() {
    ++m_ticks;
    switch (m_step) {
      case kWaiting:
        if (::GetFileAttributes(m_go.c_str()) == INVALID_FILE_ATTRIBUTES) {
          if (m_ticks > 10 * kGiveUpTicks) Finish("no go");
          return;
        }
        ::DeleteFile(m_go.c_str());
        Next(kOpening);
        return;
      case kOpening:
        OpenScreen();
        if (m_hScreen == nullptr) {
          Finish("the menu entry opened no strategy analysis");
          return;
        }
        Next(kAdding);
        return;
      case kAdding:
        // The screen's first answers a moment to come in.
        if (m_ticks >= 10) PressAdd();
        return;
      case kChoosing: Choose(); return;
      case kAdded: CheckAdded(); return;
      case kQuotes: WaitQuotes(); return;
      case kProperties: Properties(); return;
      case kPropertiesClosing: PropertiesClosing(); return;
      case kOutlook: ChooseOutlook(); return;
      case kApplying: Apply(); return;
      case kApplied: CheckApplied(); return;
      case kValuation: Valuation(); return;
      case kUserPage: OpenManager(); return;
      case kManager: Manager(); return;
      case kManagerClosing: ManagerClosing(); return;
      case kBasicPage: BasicPageAgain(); return;
      case kPressing: Pressing(); return;
      case kDone: return;
    }
  }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIMER && wParam == kTickTimer) {
      if (m_step != kDone) Tick();
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }

  CMainFrame* m_pFrame;
  std::string m_file;
  std::string m_shots;
  std::string m_go;
  Step m_step = kWaiting;
  int m_ticks = 0;
  HWND m_hScreen = nullptr;
  int m_nLegs = 0;
  int m_nLegsBefore = 0;
  CODE_TABLE* m_wanted = nullptr;
  bool m_bTabClicked = false;
  bool m_bChainShot = false;
  std::vector<Press> m_presses;
  Step m_afterPresses = kDone;
};

}  // namespace

void E2EWatchStartOptionLegs(CMainFrame* pFrame, const std::string& file) {
  if (pFrame == nullptr || EnvironmentText("TERMINAL_WATCH_OPTION_LEGS") != "1") return;
  std::string shots = EnvironmentText("TERMINAL_WATCH_SHOTS");
  std::string folder = shots;
  if (folder.empty()) {
    const size_t slash = file.find_last_of("/\\");
    folder = slash == std::string::npos ? std::string(".") : file.substr(0, slash);
  }
  static COptionLegsWnd* s_pLegs = nullptr;  // lives as long as the process
  if (s_pLegs != nullptr) return;
  s_pLegs = new COptionLegsWnd(pFrame, file, shots, folder + "/legs-go");
  if (!s_pLegs->Start()) AppendLine(file, "option-legs refused: no window");
}
