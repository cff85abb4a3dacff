// The order-book driver of the end-to-end watch: the click-order screen opened from the menu,
// a click on its book's best ask, the order rested below the market, modified by a double
// click on its row and cancelled by F3, each step written to the watch file. Headless the
// clicks and keys are the platform's synthetic mouse and keys where the screen shows the
// windows; on a screen they are xdotool's, at the places the driver writes.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "basekit/window_messages.h"
#include "clickordergrid.h"
#include "roads/end_to_end_watch.h"
#include "roads/thread_windows.h"
#include "roads/trader_input.h"
#include "roads/watch_lines.h"
#include "core/mainframe/mainframe.h"
#include "core/mdi/mdi_client.h"
#include "dealpad/confirm.h"
#include "dealpad/controlset.h"
#include "dealpad/ordercontrols.h"
#include "dealpad/orderwindow.h"
#include "dock.h"
#include "platform/testing/capture.h"
#include "quoteviews/quotewindow.h"
#include "quoteviews/screenentry.h"
#include "quoteviews/symbollist.h"
#include "symboltable/symboltable.h"
#include "tradewatch/orderlog.h"
#include "tradewatch/trademanager.h"
#include "trade.h"
#include "widgetplus/edits.h"

namespace {

using watchlines::AppendLine;
using watchlines::EnvironmentText;

constexpr UINT_PTR kTickTimer = 1;
constexpr UINT kTickMs = 100;
constexpr int kStepTicks = 200;  // 20 s for any one step
constexpr int kOrderColumnPrice = 4;

// The steps, in order.
enum Step {
  kOpen,
  kChoose,
  kBook,
  kBookHeld,
  kClick,
  kNewDialog,
  kNewPrice,
  kNewSent,
  kRested,
  kRestedHeld,
  kMenu,
  kMenuShown,
  kMenuClosing,
  kModifyDialog,
  kModifyPrice,
  kModifyHeld,
  kModifySent,
  kModified,
  kModifiedHeld,
  kCancelKey,
  kCancelSent,
  kDone
};

class CBookRoadWnd;
CBookRoadWnd* g_pRoad = nullptr;
HHOOK g_hMenuHook = nullptr;
LRESULT CALLBACK WhileTheMenuIsOpen(int nCode, WPARAM wParam, LPARAM lParam);

class CBookRoadWnd : public CWnd {
 public:
  // code: the symbol; nBelow: the ticks under the best ask the order rests at; nLower: the
  // ticks the modify takes off that.
  CBookRoadWnd(CMainFrame* pFrame, std::string file, std::string folder, std::string code, int nBelow, int nLower)
      : m_pFrame(pFrame), m_file(std::move(file)), m_folder(std::move(folder)), m_code(std::move(code)),
        m_nBelow(nBelow), m_nLower(nLower) {}

  BOOL Start() {
    if (!CreateEx(0, AfxRegisterWndClass(0), "book road", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr)) return FALSE;
    if (auto* pManager = reinterpret_cast<CTradeManger*>(m_pFrame->SendMessage(WM_TIV_GET_TRADE_MANAGER)))
      pManager->AddOneTivJumunLogWnd(m_hWnd, orderlog::kWindowBitTradeManager);
    SetTimer(kTickTimer, kTickMs, nullptr);
    return TRUE;
  }

  // Called by the menu hook once the row menu is up: its picture, then the menu ends.
  void MenuShown() {
    if (m_step != kMenu) return;
    Line("row-menu shown");
    ShotScreen("order-list-menu");
    m_step = kMenuShown;
    m_ticks = 0;
  }

 protected:
  void Line(const std::string& text) { AppendLine(m_file, text); }

  void Shot(const char* name, CWnd* pWnd) {
    if (pWnd == nullptr || !::IsWindow(pWnd->GetSafeHwnd())) return;
    const bool ok = platform::test::CaptureWindowToPng(pWnd->GetSafeHwnd(), m_folder + "/" + name + ".png");
    Line(std::string("screenshot ") + name + (ok ? " ok" : " failed"));
  }
  // The screen's rectangle as the whole screen shows it, the menu over it included.
  void ShotScreen(const char* name) {
    CRect rc;
    m_pQuote->GetWindowRect(&rc);
    const bool ok = platform::test::CaptureScreenToPng(m_folder + "/" + name + ".png", &rc);
    Line(std::string("screenshot ") + name + (ok ? " ok" : " failed"));
  }

  // The road holds at a step until the file NAME.go appears in the folder (the road's
  // checks of the exchange), at most a minute.
  bool Held(const char* name) {
    const std::string go = m_folder + "/" + name + ".go";
    if (m_ticks == 1) Line(std::string("book-road waiting ") + name);
    if (::GetFileAttributes(go.c_str()) == INVALID_FILE_ATTRIBUTES && m_ticks < 600) return true;
    ::DeleteFile(go.c_str());
    return false;
  }

  int Scale() const {
    const int d = m_pCode->cTickDecimals >= '0' && m_pCode->cTickDecimals <= '9' ? m_pCode->cTickDecimals - '0' : 0;
    return static_cast<int>(std::lround(std::pow(10.0, d)));
  }
  std::string Price(double price) const {
    char text[40];
    std::snprintf(text, sizeof text, "%.*f", m_pCode->cTickDecimals - '0', price);
    return text;
  }

  // The screen of a menu entry opened as its menu button opens it.
  void OpenMenu(int nNumber) {
    int detail[2] = {1, nNumber};
    MAINFRAME_REQUEST request{18, nullptr, detail};
    m_pFrame->SendMessage(WM_TIV_MAINFRAME_REQUEST, 0, reinterpret_cast<LPARAM>(&request));
    m_pFrame->SendMessage(WM_TIV_OPEN_SCREEN, static_cast<WPARAM>(nNumber), 0);
  }
  template <typename T>
  T* OpenScreen(int nNumber) {
    for (CTradeScreenBase* p : FindThreadWindows<CTradeScreenBase>())
      if (p->GetScreenNo() == nNumber) return dynamic_cast<T*>(p);
    return nullptr;
  }
  static CKejaInfoSubOrderWnd* OrderList(CTradeScreenBase* pScreen) {
    return pScreen != nullptr ? dynamic_cast<CKejaInfoSubOrderWnd*>(pScreen->GetInfoWnd(0)) : nullptr;
  }

  // The list's working orders as "PRICE" joined by spaces.
  static std::string Working(CKejaInfoSubOrderWnd* pList) {
    std::string out;
    for (int i = 0; pList != nullptr && i < pList->GetRowCount(); ++i)
      if (pList->IsWorkingRow(i)) {
        CString price = pList->GetCell(i, kOrderColumnPrice);
        price.Remove(',');
        out += (out.empty() ? "" : " ") + std::string(static_cast<LPCSTR>(price));
      }
    return out.empty() ? "none" : out;
  }
  bool ListsShow(const std::string& wanted) { return Working(m_p2001) == wanted && Working(m_p2103) == wanted; }
  void WriteLists(const char* what) {
    Line(std::string(what) + " 2001=" + Working(m_p2001) + " 2103=" + Working(m_p2103));
  }

  static BOOL CALLBACK FindConfirmation(HWND hwnd, LPARAM lParam) {
    if (::IsWindowVisible(hwnd) && dynamic_cast<COrderConfirmDlg*>(CWnd::FromHandlePermanent(hwnd)) != nullptr) {
      *reinterpret_cast<HWND*>(lParam) = hwnd;
      return FALSE;
    }
    return TRUE;
  }
  // Accepts a confirmation that is up: true when one was.
  bool AcceptConfirmation() {
    HWND hConfirm = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), FindConfirmation, reinterpret_cast<LPARAM>(&hConfirm));
    // Its OK pressed where the screen shows it; until then tried on every tick.
    if (hConfirm == nullptr || hConfirm == m_hAccepted || !traderinput::PressButton(hConfirm, IDOK)) return false;
    char title[256] = {};
    ::GetWindowText(hConfirm, title, sizeof title);
    Line(std::string("confirmation ") + title);
    m_hAccepted = hConfirm;
    return true;
  }

  // The dialog's price as it shows it (plain), its mode and symbol written.
  void WriteDialog(const char* what, COrderDlg* pDlg) {
    CString code;
    pDlg->MiniWnd().m_stCode.GetWindowText(code);
    const int price = pDlg->MiniWnd().ControlSet().GetValue(TCF_PRICE);
    const int qty = pDlg->MiniWnd().ControlSet().GetValue(TCF_COUNT);
    Line(std::string(what) + " mode=" + std::to_string(pDlg->GetMode()) + " code=" + static_cast<LPCSTR>(code) +
         " price=" + Price(static_cast<double>(price) / Scale()) + " qty=" + std::to_string(qty));
  }
  // The edit of the dialog's price control, and what it shows without separators.
  static HWND PriceEdit(COrderDlg* pDlg) {
    CWnd* control = pDlg->MiniWnd().ControlSet().GetControlWnd(TCF_PRICE);
    return control != nullptr ? ::GetDlgItem(control->GetSafeHwnd(), CColorEditWnd::kEditId) : nullptr;
  }
  static std::string Shown(HWND hWnd) {
    char text[64] = {};
    if (hWnd != nullptr) ::GetWindowText(hWnd, text, sizeof text);
    std::string out;
    for (const char* p = text; *p != '\0'; ++p)
      if (*p != ',' && *p != ' ') out += *p;
    return out;
  }
  // The price typed as the trader types it: the price edit clicked, its text replaced by
  // the keys once it has the focus, then read back from the edit and the dialog. True once
  // both show it; a refused click or keys that did not arrive fail the step.
  bool TypePrice(COrderDlg* pDlg, double price) {
    const HWND edit = PriceEdit(pDlg);
    const std::string text = Price(price);
    if (m_nTyping == 0) {
      // Tried on every tick while another window lies over it.
      if (traderinput::ClickControl(edit)) {
        m_nTyping = 1;
      } else if (m_ticks > 30) {
        Fail(std::string("the price edit refused: ") + traderinput::WhyRefused(edit));
      }
      return false;
    }
    if (m_nTyping == 1) {
      if (::GetFocus() != edit) {
        if (m_ticks > 40) Fail("the price edit took no focus from its click");
        return false;
      }
      traderinput::ReplaceTyped(text);
      m_nTyping = 2;
      m_nTypedTick = m_ticks;
      return false;
    }
    if (Shown(edit) == text &&
        pDlg->MiniWnd().ControlSet().GetValue(TCF_PRICE) == static_cast<int>(std::lround(price * Scale()))) {
      m_nTyping = 0;
      Line("dialog price set " + text);
      return true;
    }
    if (m_ticks - m_nTypedTick > 20) Fail("price " + text + " not typed (the edit shows '" + Shown(edit) + "')");
    return false;
  }

  // A failed step ends the road; a dialog it left open is given up with its cancel button.
  void Fail(const std::string& why) {
    Line("book-road failed at step " + std::to_string(m_step) + ": " + why);
    if (m_pDlg != nullptr && ::IsWindow(m_pDlg->GetSafeHwnd()) &&
        !traderinput::PressButton(m_pDlg->GetSafeHwnd(), IDCANCEL))
      Line(std::string("book-road cancel refused: ") +
           traderinput::WhyRefused(::GetDlgItem(m_pDlg->GetSafeHwnd(), IDCANCEL)));
    m_step = kDone;
    Line("book-road done");
  }

  void OnTick() {
    if (m_step == kDone) return;
    ++m_ticks;
    if (m_ticks > kStepTicks && m_step != kBookHeld && m_step != kRestedHeld && m_step != kModifiedHeld &&
        m_step != kMenuShown && m_step != kModifyHeld) {
      Fail("timed out");
      return;
    }
    switch (m_step) {
      case kOpen: {
        m_pCode = CCodeTableMan::GetCodeRecord(m_code.c_str());
        if (m_pCode == nullptr) return Fail("no such symbol " + m_code);
        OpenMenu(2103);
        OpenMenu(2001);
        auto* pQuote = OpenScreen<CFOTotalHogaClick>(2001);
        m_p2103 = OrderList(OpenScreen<CTradeScreenBase>(2103));
        if (pQuote == nullptr || pQuote->GetBookGrid() == nullptr || pQuote->GetLeftWnd() == nullptr) {
          return Fail("2001 did not open with its book");
        }
        m_pQuote = pQuote;
        m_p2001 = OrderList(pQuote);
        if (m_p2001 == nullptr || m_p2103 == nullptr) return Fail("no order list in 2001 or 2103");
        Line("menu 2001 opened " + std::string(pQuote->GetRuntimeClass()->m_lpszClassName) + ", 2103 opened");
        Next(kChoose);
        return;
      }
      case kChoose:
        // The symbol chosen by a click on its row where the screen shows it; a list that
        // does not show it first gets its product from the lists above it.
        if (ClickSymbolRow()) {
          Line("symbol-row clicked " + m_code);
          Next(kBook);
        } else {
          PickProduct();
        }
        return;
      case kBook: {
        CClickOrderGridCtrl* pBook = m_pQuote->GetBookGrid();
        if (pBook->GetCode() != m_pCode) {
          // A click that brought nothing within 3 s is made again, as a person would.
          if (m_ticks % 30 == 0 && ClickSymbolRow()) Line("symbol-row clicked again " + m_code);
          return;
        }
        for (int i = 0; i < CClickOrderGridCtrl::kLevels; ++i)
          if (pBook->AskPrice(i) <= 0 || pBook->BidPrice(i) <= 0) return;
        Line("book shown " + m_code);
        Next(kBookHeld);
        return;
      }
      case kBookHeld: {
        // The road stills the market here, so that the book stays as clicked.
        if (Held("book")) return;
        CClickOrderGridCtrl* pBook = m_pQuote->GetBookGrid();
        std::string line = "book " + m_code;
        for (int i = CClickOrderGridCtrl::kLevels - 1; i >= 0; --i)
          line += " ask" + std::to_string(i + 1) + "=" + Price(pBook->AskPrice(i)) + "x" + std::to_string(pBook->AskVolume(i));
        for (int i = 0; i < CClickOrderGridCtrl::kLevels; ++i)
          line += " bid" + std::to_string(i + 1) + "=" + Price(pBook->BidPrice(i)) + "x" + std::to_string(pBook->BidVolume(i));
        Line(line);
        Shot("order-book", m_pQuote);
        Next(kClick);
        return;
      }
      case kClick: {
        // The best ask's price cell clicked as the mouse clicks it.
        CClickOrderGridCtrl* pBook = m_pQuote->GetBookGrid();
        m_dAsk = pBook->AskPrice(0);
        RECT cell;
        pBook->GetCellRect(CClickOrderGridCtrl::COL_PRICE, CClickOrderGridCtrl::AskRow(0), &cell);
        const POINT point{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
        if (m_bByHand) {
          Target("ask1", pBook->m_CUGGrid, point);
        } else if (!Click(pBook->m_CUGGrid, point, false, 1)) {
          return;  // not shown yet: another window over it
        }
        Line("book-click ask1 price=" + Price(m_dAsk));
        Next(kNewDialog);
        return;
      }
      case kNewDialog: {
        auto* pDlg = static_cast<COrderDlg*>(m_pQuote->GetOrderDialog());
        if (pDlg == nullptr || !::IsWindow(pDlg->GetSafeHwnd()) || pDlg->MiniWnd().Registered() == nullptr) return;
        if (m_ticks < 5) return;  // its first quote drawn
        m_pDlg = pDlg;
        WriteDialog("order-dialog", pDlg);
        m_dRest = m_dAsk - m_nBelow * m_pCode->dPriceTick;
        Next(kNewPrice);
        return;
      }
      case kNewPrice:
        if (!TypePrice(m_pDlg, m_dRest)) return;
        Shot("order-dialog", m_pDlg);
        m_bPressed = traderinput::PressButton(m_pDlg->GetSafeHwnd(), IDOK);
        Next(kNewSent);
        return;
      case kNewSent:
        // The dialog's OK pressed where the screen shows it (the step's time bounds the tries).
        if (!m_bPressed) {
          m_bPressed = m_pDlg != nullptr && traderinput::PressButton(m_pDlg->GetSafeHwnd(), IDOK);
          return;
        }
        AcceptConfirmation();
        if (m_pQuote->GetOrderDialog() != nullptr) return;
        m_pDlg = nullptr;
        if (!ListsShow(Price(m_dRest))) return;
        WriteLists("rested");
        Next(kRestedHeld);
        return;
      case kRestedHeld:
        if (Held("rested")) return;
        Next(kMenu);
        // The row's menu of a right click, pictured by the hook while it is up.
        g_hMenuHook = ::SetWindowsHookEx(WH_CALLWNDPROC, WhileTheMenuIsOpen, nullptr, ::GetCurrentThreadId());
        if (m_bByHand) Target("row", &m_p2001->GetList(), RowPoint());
        return;
      case kMenu:
        // The right click where the screen shows the row.
        if (!m_bByHand && !m_bRightClicked)
          m_bRightClicked = Click(&m_p2001->GetList(), RowPoint(), true, 1);
        return;
      case kMenuShown:
        // On a screen the road pictures the menu first.
        if (m_bByHand && Held("menu")) return;
        ::EndMenu();
        if (g_hMenuHook != nullptr) ::UnhookWindowsHookEx(g_hMenuHook);
        g_hMenuHook = nullptr;
        if (m_bByHand) {
          Target("row", &m_p2001->GetList(), RowPoint());
          Next(kModifyDialog);
        } else {
          Next(kMenuClosing);
        }
        return;
      case kMenuClosing:
        // Once the menu has gone, the double click where the screen shows the row.
        if (MenuUp() || !Click(&m_p2001->GetList(), RowPoint(), false, 2)) return;
        Line("order-row double-clicked");
        Next(kModifyDialog);
        return;
      case kModifyDialog: {
        auto* pDlg = static_cast<COrderDlg*>(m_p2001->GetOrderDialog());
        if (pDlg == nullptr || !::IsWindow(pDlg->GetSafeHwnd()) || m_ticks < 5) return;
        m_pDlg = pDlg;
        WriteDialog("modify-dialog", pDlg);
        m_dModified = m_dRest - m_nLower * m_pCode->dPriceTick;
        Next(kModifyPrice);
        return;
      }
      case kModifyPrice:
        if (!TypePrice(m_pDlg, m_dModified)) return;
        Shot("modify-dialog", m_pDlg);
        Next(kModifyHeld);
        return;
      case kModifyHeld:
        // On a screen the road pictures the dialog first.
        if (m_bByHand && Held("modify-dialog")) return;
        // Its OK pressed where the screen shows it.
        if (!traderinput::PressButton(m_pDlg->GetSafeHwnd(), IDOK)) {
          if (++m_nPressTicks > kStepTicks) Fail("the modify dialog's OK not shown on the screen");
          return;
        }
        Next(kModifySent);
        return;
      case kModifySent:
        AcceptConfirmation();
        if (m_p2001->GetOrderDialog() != nullptr) return;
        m_pDlg = nullptr;
        if (!ListsShow(Price(m_dModified))) return;
        WriteLists("modified");
        Next(kModifiedHeld);
        return;
      case kModifiedHeld: {
        if (Held("modified")) return;
        CListCtrl& list = m_p2001->GetList();
        if (m_bByHand) {
          // The row clicked by xdotool, then F3 once it is selected.
          Target("row", &list, RowPoint());
          Next(kCancelKey);
          return;
        }
        // The row clicked where the screen shows it, then F3 once it is selected.
        if (!Click(&list, RowPoint(), false, 1)) return;
        Line("order-row clicked");
        Next(kCancelKey);
        return;
      }
      case kCancelKey: {
        CListCtrl& list = m_p2001->GetList();
        if (m_p2001->GetSelectedRow() != WorkingRow() || ::GetFocus() != list.GetSafeHwnd()) {
          // A click that brought nothing within 3 s is made again, as a person would.
          if (!m_bByHand && m_ticks % 30 == 0 && Click(&list, RowPoint(), false, 1)) {
            char name[64] = {};
            ::GetClassName(::GetFocus(), name, sizeof name);
            Line("order-row clicked again (selected " + std::to_string(m_p2001->GetSelectedRow()) + ", working " +
                 std::to_string(WorkingRow()) + ", focus " + name + ")");
          }
          return;
        }
        if (m_bByHand) {
          // F3 pressed by xdotool.
          Line("book-road target F3");
          Next(kCancelSent);
          return;
        }
        traderinput::PressKey(VK_F3);
        Line("order-row F3");
        Next(kCancelSent);
        return;
      }
      case kCancelSent:
        AcceptConfirmation();
        if (!ListsShow("none")) return;
        WriteLists("cancelled");
        Finish();
        return;
      case kDone:
        return;
    }
  }

  int WorkingRow() const {
    for (int i = 0; i < m_p2001->GetRowCount(); ++i)
      if (m_p2001->IsWorkingRow(i)) return i;
    return 0;
  }
  // Clicks of the platform's synthetic mouse at a client point of the window, when the screen
  // shows the window there: false when another window lies over it.
  static bool Click(CWnd* pWnd, POINT client, bool bRight, int nClicks) {
    return traderinput::ClickIn(pWnd->GetSafeHwnd(), client, nClicks, bRight);
  }
  bool ClickSymbolRow() {
    CFuoptOptionGrid& grid = m_pQuote->GetLeftWnd()->GetDataWnd()->GetGrid();
    const LONG row = grid.FindCodeRow(m_pCode);
    RECT cell{};
    if (row < 0 || grid.GetCellRect(0, row, &cell) != UG_SUCCESS) return false;
    return Click(grid.m_CUGGrid, POINT{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2}, false, 1);
  }
  // The item of the selector's list that holds the symbol's futures (0: its exchange's
  // entry of the underlying list, 1: its product's of the month list), -1 for none.
  int ProductItem(int nList, CComboBox& box) const {
    const std::string exchange = Trimmed(m_pCode->szExchangeId, sizeof m_pCode->szExchangeId);
    const std::string product = Trimmed(m_pCode->szProductId, sizeof m_pCode->szProductId);
    const void* wanted = nullptr;
    if (nList == 0) {
      CPtrArray* exchanges = CCodeTableMan::GetChinaExchangeArray();
      for (INT_PTR i = 0; exchanges != nullptr && i < exchanges->GetSize() && wanted == nullptr; ++i) {
        const auto* p = static_cast<const EXCHANGE_RECORD*>(exchanges->GetAt(i));
        if (p != nullptr && Trimmed(p->szExchangeCode, sizeof p->szExchangeCode) == exchange) wanted = p;
      }
    } else {
      CPtrArray* kinds = CCodeTableMan::GetfuKindArray();
      for (INT_PTR i = 0; kinds != nullptr && i < kinds->GetSize() && wanted == nullptr; ++i) {
        const auto* p = static_cast<const CODE_TABLE*>(kinds->GetAt(i));
        if (p != nullptr && p->cInstKind == '4' && Trimmed(p->szExchangeId, sizeof p->szExchangeId) == exchange &&
            Trimmed(p->szProductId, sizeof p->szProductId) == product)
          wanted = p;
      }
    }
    for (int i = 0; wanted != nullptr && i < box.GetCount(); ++i)
      if (box.GetItemDataPtr(i) == wanted) return i;
    return -1;
  }
  static std::string Trimmed(const char* field, size_t size) {
    std::string text(field, ::strnlen(field, size));
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }
  // The symbol's exchange's futures and its product picked in the selector's drop-down
  // lists, one move of the mouse a tick, as the trader picks them.
  void PickProduct() {
    if (m_pCode->cInstKind != '4') return Fail("the list shows no " + m_code + ", not a future to pick");
    COptionSelectWnd& selector = m_pQuote->GetLeftWnd()->GetDataWnd()->GetSelector();
    CComboBox* boxes[2] = {&selector.UnderlyingCombo(), &selector.MonthCombo()};
    static const char* const kNames[2] = {"underlying", "month"};
    while (m_nPickList < 2) {
      CComboBox& box = *boxes[m_nPickList];
      const int item = ProductItem(m_nPickList, box);
      if (item < 0) return Fail(std::string("the ") + kNames[m_nPickList] + " list holds no entry of " + m_code);
      if (box.GetCurSel() == item && traderinput::DroppedList(box.GetSafeHwnd()) == nullptr) {
        ++m_nPickList;
        continue;
      }
      std::string why;
      switch (traderinput::PickInCombo(box.GetSafeHwnd(), item, why)) {
        case traderinput::kRefused:
          return Fail(std::string("the ") + kNames[m_nPickList] + " list refused: " + why);
        case traderinput::kPicked: {
          CString text;
          box.GetLBText(item, text);
          // Taken once the list shows it chosen and closed.
          Line(std::string("symbol-list ") + kNames[m_nPickList] + " picked " + static_cast<LPCSTR>(text));
          return;
        }
        case traderinput::kPicking:
          return;
      }
    }
    // The product's list: wheeled to the symbol's row, a notch a tick.
    CFuoptOptionGrid& grid = m_pQuote->GetLeftWnd()->GetDataWnd()->GetGrid();
    const LONG row = grid.FindCodeRow(m_pCode);
    RECT area{};
    if (grid.m_CUGGrid != nullptr) grid.m_CUGGrid->GetClientRect(&area);
    const POINT centre{(area.left + area.right) / 2, (area.top + area.bottom) / 2};
    if (row >= 0 && grid.m_CUGGrid != nullptr && (row < grid.GetTopRow() || row >= grid.GetBottomRow()) &&
        traderinput::WheelIn(grid.m_CUGGrid->GetSafeHwnd(), centre, row < grid.GetTopRow() ? 1 : -1))
      return;
    if (m_ticks > 100) Fail("the list shows no " + m_code + " after its product was picked");
  }
  static BOOL CALLBACK FindMenuWindow(HWND hwnd, LPARAM lParam) {
    char name[16] = {};
    ::GetClassName(hwnd, name, sizeof name);
    if (!::IsWindowVisible(hwnd) || std::strcmp(name, "#32768") != 0) return TRUE;
    *reinterpret_cast<bool*>(lParam) = true;
    return FALSE;
  }
  static bool MenuUp() {
    bool up = false;
    ::EnumThreadWindows(::GetCurrentThreadId(), FindMenuWindow, reinterpret_cast<LPARAM>(&up));
    return up;
  }

  // On a screen the clicks and keys are the road's (xdotool): the target's place on the
  // screen is written, and the driver waits for what the click brings.
  void Target(const char* name, CWnd* pWnd, POINT at) {
    pWnd->ClientToScreen(&at);
    Line(std::string("book-road target ") + name + " x=" + std::to_string(at.x) + " y=" + std::to_string(at.y));
  }
  POINT RowPoint() {
    CRect rc;
    m_p2001->GetList().GetItemRect(WorkingRow(), &rc, LVIR_BOUNDS);
    return POINT{rc.left + 20, rc.CenterPoint().y};
  }

  void Next(Step step) {
    m_step = step;
    m_ticks = 0;
  }

  void Finish() {
    if (auto* pManager = reinterpret_cast<CTradeManger*>(m_pFrame->SendMessage(WM_TIV_GET_TRADE_MANAGER))) {
      CStringArray lines;
      pManager->GetLogOrderMsgInfo(lines, 0);
      for (INT_PTR i = 0; i < lines.GetSize(); ++i) Line("orderlog-file " + std::string(static_cast<LPCSTR>(lines[i])));
    }
    m_step = kDone;
    Line("book-road done");
  }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIMER && wParam == kTickTimer) {
      // The timer goes on inside the dialogs' and the menu's loops: one step at a time.
      if (m_bInTick) return 0;
      m_bInTick = true;
      OnTick();
      m_bInTick = false;
      return 0;
    }
    if (message == WM_TIV_MAINFRAME_REQUEST) {
      const auto* q = reinterpret_cast<const MAINFRAME_REQUEST*>(lParam);
      if (q != nullptr && q->nRequestCode == orderlog::kRequestOrderLogLine && q->pData != nullptr) {
        const auto* l = static_cast<const orderlog::ORDERLOG_LINE*>(q->pData);
        Line("orderlog " + std::string(l->szText, static_cast<size_t>(l->nTextLen)));
      }
      return 1;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }

  CMainFrame* m_pFrame;
  std::string m_file;
  std::string m_folder;
  std::string m_code;
  int m_nBelow;
  int m_nLower;
  CODE_TABLE* m_pCode = nullptr;
  CFOTotalHogaClick* m_pQuote = nullptr;
  CKejaInfoSubOrderWnd* m_p2001 = nullptr;
  CKejaInfoSubOrderWnd* m_p2103 = nullptr;
  COrderDlg* m_pDlg = nullptr;
  HWND m_hAccepted = nullptr;
  Step m_step = kOpen;
  int m_ticks = 0;
  bool m_bInTick = false;
  bool m_bByHand = !EnvironmentText("TERMINAL_WATCH_SCREEN_HOLD").empty();
  bool m_bRightClicked = false;
  bool m_bPressed = false;  // the new order's OK pressed
  int m_nPressTicks = 0;    // ticks the modify dialog's OK was not shown
  int m_nPickList = 0;      // the selector's lists picked
  int m_nTyping = 0;        // the price: 0 its edit to click, 1 to type, 2 typed
  int m_nTypedTick = 0;
  double m_dAsk = 0;
  double m_dRest = 0;
  double m_dModified = 0;
};

LRESULT CALLBACK WhileTheMenuIsOpen(int nCode, WPARAM wParam, LPARAM lParam) {
  const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
  if (nCode >= 0 && sent != nullptr && sent->message == WM_ENTERIDLE && sent->wParam == MSGF_MENU && g_pRoad != nullptr)
    g_pRoad->MenuShown();
  return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

}  // namespace

void E2EWatchStartBookOrder(CMainFrame* pFrame, const std::string& file) {
  const std::string text = EnvironmentText("TERMINAL_WATCH_BOOK_ORDER");
  if (text.empty() || pFrame == nullptr || g_pRoad != nullptr) return;
  const size_t c1 = text.find(':'), c2 = c1 == std::string::npos ? c1 : text.find(':', c1 + 1);
  const std::string folder = EnvironmentText("TERMINAL_WATCH_SHOTS");
  const int below = c1 == std::string::npos ? 0 : std::atoi(text.c_str() + c1 + 1);
  const int lower = c2 == std::string::npos ? 0 : std::atoi(text.c_str() + c2 + 1);
  if (c2 == std::string::npos || below <= 0 || lower <= 0 || folder.empty()) {
    AppendLine(file, "book-road refused: TERMINAL_WATCH_BOOK_ORDER is CODE:BELOW:LOWER with TERMINAL_WATCH_SHOTS set");
    return;
  }
  // Lives as long as the process: the trade manager keeps its window.
  g_pRoad = new CBookRoadWnd(pFrame, file, folder, text.substr(0, c1), below, lower);
  if (!g_pRoad->Start()) AppendLine(file, "book-road refused: no window");
}
