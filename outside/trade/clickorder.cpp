// The futures and options quote screen of the click-order entry: the symbol list pane, the
// account's trade window, the order buttons and the account lists, and the order dialog
// they open.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "basekit/window_messages.h"
#include "clickordergrid.h"
#include "dealpad/orderset.h"
#include "dealpad/orderwindow.h"
#include "quoteviews/quotewindow.h"
#include "quoteviews/symbollist.h"
#include "quoteviews/ticklist.h"
#include "quoteviews/tradegrid.h"
#include "symbolpick/codelists.h"
#include "symboltable/symboltable.h"
#include "tablekit/layer.h"
#include "trade_internal.h"

using namespace trade;

namespace {

constexpr int kLeftWidth = 300;
constexpr int kBarHeight = 28;
constexpr int kGap = 2;
constexpr int kBookWidth = 200;
constexpr UINT kMsgListDoubleClick = WM_USER + 0x310;
constexpr UINT kMsgOpenPending = WM_USER + 0x311;
constexpr DWORD kChildStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
constexpr COLORREF kBarBack = RGB(236, 240, 246);

CString SymbolText(const CODE_TABLE* p) {
  if (p == nullptr) return CString();
  CString code = Field(p->szCode, sizeof p->szCode);
  CString name = Field(p->szName, sizeof p->szName);
  return name.IsEmpty() || name == code ? code : code + "  " + name;
}

// A listed price text ("1,234.5", "-") as a number; 0 when it holds none.
double PriceOf(const char* text, size_t n) {
  char buffer[32] = {};
  size_t k = 0;
  for (size_t i = 0; i < n && text[i] && k + 1 < sizeof buffer; ++i)
    if ((text[i] >= '0' && text[i] <= '9') || text[i] == '.' || text[i] == '-') buffer[k++] = text[i];
  return std::atof(buffer);
}

}  // namespace

IMPLEMENT_DYNCREATE(CFOTotalHogaClick, CTradeScreenBase)

BEGIN_MESSAGE_MAP(CFOTotalHogaClick, CTradeScreenBase)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_DESTROY()
  ON_WM_PAINT()
  ON_BN_CLICKED(IDC_BUY, &CFOTotalHogaClick::OnBuy)
  ON_BN_CLICKED(IDC_SELL, &CFOTotalHogaClick::OnSell)
  ON_MESSAGE(WM_QV_SYMBOL_CHOSEN, &CFOTotalHogaClick::OnSymbolChosen)
  ON_MESSAGE(WM_QV_QUANTITY_CLICK, &CFOTotalHogaClick::OnQuantityClick)
  ON_MESSAGE(WM_QV_LIST_CHANGED, &CFOTotalHogaClick::OnListChanged)
  ON_MESSAGE(kMsgListDoubleClick, &CFOTotalHogaClick::OnListDoubleClick)
  ON_MESSAGE(kMsgOpenPending, &CFOTotalHogaClick::OnListDoubleClick)
  ON_MESSAGE(WM_TIV_INTERLOCKING, &CFOTotalHogaClick::OnAccountNotice)
  ON_MESSAGE(WM_CLICKORDER_PRICE, &CFOTotalHogaClick::OnBookPriceClick)
END_MESSAGE_MAP()

CFOTotalHogaClick::CFOTotalHogaClick()
    : CTradeScreenBase(CScreenBase::GetScreenID("ID_SCREEN_FO_TOTALCLICK")),
      m_pLeft(nullptr),
      m_pTrade(nullptr),
      m_pBook(nullptr),
      m_pChosen(nullptr),
      m_dChosenPrice(0),
      m_pOrderDlg(nullptr),
      m_nPendingQuantity(0) {}

CFOTotalHogaClick::~CFOTotalHogaClick() {
  delete m_pLeft;
  delete m_pTrade;
  delete m_pBook;
}

int CFOTotalHogaClick::MakeWnds(CKejaInfoBaseWnd** p) {
  p[0] = new CKejaInfoSubMiChegWnd(1, 1);
  p[1] = new CKejaInfoSubJangoWnd(0, 1);
  return 2;
}

int CFOTotalHogaClick::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CTradeScreenBase::OnCreate(lpCreateStruct) == -1) return -1;
  m_barFont.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "宋体");
  CRect none(0, 0, 0, 0);
  m_pLeft = new CFuoptLeftWnd;
  m_pLeft->SetMode(0, 1, 1);
  if (!m_pLeft->Create(nullptr, "", kChildStyle, CRect(0, 0, kLeftWidth, 600), this, 3001)) return -1;
  m_pTrade = new CFuoptTradeWnd;
  m_pTrade->SetMessageParent(this);
  if (!m_pTrade->Create(nullptr, "", kChildStyle, CRect(0, 0, 400, 300), this, 3002)) return -1;
  m_pBook = new CClickOrderGridCtrl;
  if (!m_pBook->Create(this, CRect(0, 0, kBookWidth, 300), 3003)) return -1;
  if (!m_symbol.Create("", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_CENTERIMAGE | SS_NOPREFIX, none, this, IDC_SYMBOL))
    return -1;
  if (!m_buy.Create("买入", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, none, this, IDC_BUY)) return -1;
  if (!m_sell.Create("卖出", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, none, this, IDC_SELL)) return -1;
  for (CWnd* w : {static_cast<CWnd*>(&m_symbol), static_cast<CWnd*>(&m_buy), static_cast<CWnd*>(&m_sell)})
    w->SetFont(&m_barFont);
  FollowAccount();

  // The first list: an option chain for the chain entry, the saved choice or the first
  // future otherwise.
  CFuoptDataInfoWnd* pData = m_pLeft->GetDataWnd();
  CODE_TABLE* pFirst = nullptr;
  if (CPtrArray* list = IsChainMode() ? CCodeTableMan::GetCodeArrayByOption() : CCodeTableMan::GetCodeArrayByFuture())
    if (list->GetSize() > 0) pFirst = static_cast<CODE_TABLE*>(list->GetAt(0));
  if (pData != nullptr) {
    if (!IsChainMode()) pData->SetJongmokByParent(nullptr, 1);
    if (pFirst != nullptr && (IsChainMode() || pData->GetGrid().GetNumberRows() == 0)) {
      m_pLeft->SetCodeTable(pFirst, 0);
    } else if (const OPT_CELL_DATA* d = pData->GetGrid().CellData(0, 0); d != nullptr && d->pCode != nullptr) {
      pFirst = d->pCode;  // the restored list's first symbol
    }
  }
  if (pFirst != nullptr) ChooseSymbol(pFirst, FALSE);
  CRect rc;
  GetClientRect(&rc);
  LayoutAll(rc.Width(), rc.Height());
  return 0;
}

void CFOTotalHogaClick::OnDestroy() {
  for (CWnd* w : {static_cast<CWnd*>(m_pLeft), static_cast<CWnd*>(m_pTrade), static_cast<CWnd*>(m_pBook)})
    if (w != nullptr && w->GetSafeHwnd() != nullptr) w->DestroyWindow();
  CTradeScreenBase::OnDestroy();
}

void CFOTotalHogaClick::OnSize(UINT nType, int cx, int cy) {
  CScreenBase::OnSize(nType, cx, cy);
  LayoutAll(cx, cy);
}

// Left pane full height; on the right the bar, the order book and the trade window beside
// it (half), the unfilled orders with the account bar and the positions.
void CFOTotalHogaClick::LayoutAll(int cx, int cy) {
  if (m_pLeft == nullptr || m_pLeft->GetSafeHwnd() == nullptr || cx <= 0 || cy <= 0) return;
  const int left = std::min(kLeftWidth, cx / 2);
  m_pLeft->MoveWindow(0, 0, left, cy);
  const int x = left + kGap, w = std::max(cx - x, 0);
  m_symbol.MoveWindow(x + 6, 3, std::max(w - 150, 0), kBarHeight - 6);
  m_buy.MoveWindow(cx - 136, 3, 64, kBarHeight - 6);
  m_sell.MoveWindow(cx - 68, 3, 64, kBarHeight - 6);
  const int rest = std::max(cy - kBarHeight, 0);
  const int trade = rest / 2;
  const int book = m_pBook != nullptr && m_pBook->GetSafeHwnd() != nullptr ? std::min(kBookWidth, w / 2) : 0;
  if (book > 0) m_pBook->MoveWindow(x, kBarHeight, book, trade);
  const int tx = book > 0 ? x + book + kGap : x, tw = std::max(w - (tx - x), 0);
  if (m_pTrade != nullptr && m_pTrade->GetSafeHwnd() != nullptr) m_pTrade->MoveWindow(tx, kBarHeight, tw, trade);
  const int lists = rest - trade - kGap;
  const int first = lists / 2;
  if (m_nWnds >= 2 && m_pWnds[0]->GetSafeHwnd() != nullptr && m_pWnds[1]->GetSafeHwnd() != nullptr) {
    m_pWnds[0]->MoveWindow(x, kBarHeight + trade + kGap, w, first);
    m_pWnds[1]->MoveWindow(x, kBarHeight + trade + kGap + first + kGap, w, std::max(lists - first - kGap, 0));
  }
  Invalidate(FALSE);
}

void CFOTotalHogaClick::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  const int left = std::min(kLeftWidth, rc.Width() / 2);
  dc.FillSolidRect(CRect(left, 0, rc.right, kBarHeight), kBarBack);
  dc.FillSolidRect(CRect(left, kBarHeight, left + kGap, rc.bottom), kBarBack);
}

// The trade window shows the account of the lists.
void CFOTotalHogaClick::FollowAccount() {
  if (m_nWnds == 0 || m_pTrade == nullptr || m_pTrade->GetSafeHwnd() == nullptr) return;
  if (m_pWnds[0]->GetAccount().IsEmpty()) m_pWnds[0]->ReloadAccounts();
  const CString account = m_pWnds[0]->GetAccount();
  if (account.IsEmpty() || account == m_strTradeAccount) return;
  m_strTradeAccount = account;
  for (int i = 1; i < m_nWnds; ++i)
    if (m_pWnds[i]->GetAccount() != account) m_pWnds[i]->SetAccount(account);
  m_pTrade->SetBrokerIDUserID(BrokerOf(account), account);
}

LRESULT CFOTotalHogaClick::OnAccountNotice(WPARAM wParam, LPARAM lParam) {
  const LRESULT answer = OnLinkNotice(wParam, lParam);
  FollowAccount();
  return answer;
}

void CFOTotalHogaClick::ChooseSymbol(CODE_TABLE* pCode, BOOL bLink) {
  if (pCode == nullptr) return;
  const BOOL bChanged = pCode != m_pChosen;
  m_pChosen = pCode;
  m_dChosenPrice = ListedPrice(pCode);
  if (m_symbol.GetSafeHwnd() != nullptr) m_symbol.SetWindowText(SymbolText(pCode));
  if (bChanged && m_pTrade != nullptr && m_pTrade->GetSafeHwnd() != nullptr) m_pTrade->SetClickCode(pCode);
  if (m_pBook != nullptr && m_pBook->GetSafeHwnd() != nullptr) m_pBook->SetCode(pCode);
  // The summary and the time and sales show it; the list stays as the trader left it.
  if (bChanged && m_pLeft != nullptr) {
    if (CFuoptCommSiseWnd* pTop = m_pLeft->GetTopWnd(); pTop != nullptr && pTop->GetSafeHwnd() != nullptr)
      pTop->SetQuoteCode(pCode);
    if (CFuoptTimeGridWnd* pTime = m_pLeft->GetTimeWnd(); pTime != nullptr && pTime->GetSafeHwnd() != nullptr) {
      pTime->m_pCode = pCode;
      pTime->SetCode(pCode);
    }
  }
  if (!bLink) return;
  // The screens linked with this one follow, through the main frame; the symbol joins the
  // recent symbols as a choice in a symbol box does.
  if (CWnd* pMain = AfxGetMainWnd()) {
    TIV_CLICK_LINK link{};
    link.bFlags[0] = link.bFlags[1] = link.bFlags[2] = 1;
    link.pOwnerScreen = this;
    link.pCodeTable = pCode;
    CString code = Field(pCode->szCode, sizeof pCode->szCode);
    pMain->SendMessage(WM_TIV_START_SYMBOL_LINK, reinterpret_cast<WPARAM>(&code), reinterpret_cast<LPARAM>(&link));
  }
  CGtsCodeFullDownList recent;
  recent.AddStringList(pCode);
}

double CFOTotalHogaClick::ListedPrice(CODE_TABLE* pCode) const {
  if (pCode == nullptr || m_pLeft == nullptr || m_pLeft->GetDataWnd() == nullptr) return 0;
  CFuoptOptionGrid& grid = m_pLeft->GetDataWnd()->GetGrid();
  if (grid.GetSafeHwnd() == nullptr) return 0;
  const LONG rows = grid.GetNumberRows();
  const int cols = grid.GetNumberCols();
  // A chain keeps its prices in the symbol cells; the futures list shows them in column 1.
  const bool chain = grid.GetViewKind() == OPTGRID_VIEW_CHAIN;
  for (LONG r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c)
      if (const OPT_CELL_DATA* d = grid.CellData(c, r); d != nullptr && d->pCode == pCode) {
        if (chain) return PriceOf(d->szPrice, sizeof d->szPrice);
        const CString text = grid.QuickGetText(1, r);
        return PriceOf(text, static_cast<size_t>(text.GetLength()));
      }
  return 0;
}

// A symbol chosen in the list or the trade window.
LRESULT CFOTotalHogaClick::OnSymbolChosen(WPARAM wParam, LPARAM) {
  auto* pCode = reinterpret_cast<CODE_TABLE*>(wParam);
  if (pCode == nullptr) return 0;
  // The trade window says which symbol it was clicked on itself; the list's choice is
  // passed to it.
  ChooseSymbol(pCode, TRUE);
  if (m_nPendingQuantity > 0) PostMessage(kMsgOpenPending, static_cast<WPARAM>(m_nPendingQuantity), 1);
  m_nPendingQuantity = 0;
  return 1;
}

LRESULT CFOTotalHogaClick::OnQuantityClick(WPARAM wParam, LPARAM lParam) {
  m_nPendingQuantity = lParam == 2 ? static_cast<int>(wParam) : 0;
  return 1;
}

// The list shows other futures or another chain: the trade window follows the selection.
LRESULT CFOTotalHogaClick::OnListChanged(WPARAM, LPARAM) {
  if (m_pLeft == nullptr || m_pLeft->GetDataWnd() == nullptr || m_pTrade == nullptr ||
      m_pTrade->GetSafeHwnd() == nullptr)
    return 0;
  CString exchange, underlying, original, month;
  m_pLeft->GetDataWnd()->GetSelector().GetSelectedInfo(exchange, underlying, original, month);
  m_pTrade->ChangeCode(exchange, underlying, original, month);
  return 1;
}

// A double click on a price of the list (wParam 0) or on a quantity of the trade window
// (wParam the quantity, lParam 1) opens a buy order for the chosen symbol.
LRESULT CFOTotalHogaClick::OnListDoubleClick(WPARAM wParam, LPARAM lParam) {
  if (m_pOrderDlg != nullptr) return 0;
  const int quantity = lParam == 1 && wParam > 0 ? static_cast<int>(wParam) : dealpad::kNotGiven;
  const double price = m_dChosenPrice > 0 ? m_dChosenPrice : dealpad::kNotGiven;
  OpenOrder(0, price, quantity);
  return 1;
}

BOOL CFOTotalHogaClick::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_LBUTTONDBLCLK && m_pLeft != nullptr && m_pLeft->GetDataWnd() != nullptr) {
    // Only on the list's cells: a double click on its scroll bars or headings moves the list.
    const CUGGrid* cells = m_pLeft->GetDataWnd()->GetGrid().m_CUGGrid;
    const HWND hCells = cells != nullptr ? cells->GetSafeHwnd() : nullptr;
    if (hCells != nullptr && (pMsg->hwnd == hCells || ::IsChild(hCells, pMsg->hwnd)))
      PostMessage(kMsgListDoubleClick, 0, 0);  // after the click has chosen the symbol
  }
  return CTradeScreenBase::PreTranslateMessage(pMsg);
}

// A click on a price of the book: the order that takes that level, on the contract of the
// book, at that price, with the quantity the order settings fix (else the dialog's own).
LRESULT CFOTotalHogaClick::OnBookPriceClick(WPARAM wParam, LPARAM) {
  if (m_pBook == nullptr || m_pOrderDlg != nullptr || m_pBook->GetCode() != m_pChosen) return 0;
  const double price = m_pBook->GetClickedPrice();
  if (price <= 0) return 0;
  ORDERSET_STRUCT settings{};
  COrderSetupDlg::LoadParam(settings);
  const int quantity =
      settings.fuopt.nPriceVolSet && settings.fuopt.nVolValue > 0 ? settings.fuopt.nVolValue : dealpad::kNotGiven;
  OpenOrder(wParam == 1 ? 1 : 0, price, quantity, m_pBook->GetBookCode());
  return 1;
}

void CFOTotalHogaClick::OnBuy() { OpenOrder(0, m_dChosenPrice > 0 ? m_dChosenPrice : dealpad::kNotGiven, dealpad::kNotGiven); }
void CFOTotalHogaClick::OnSell() { OpenOrder(1, m_dChosenPrice > 0 ? m_dChosenPrice : dealpad::kNotGiven, dealpad::kNotGiven); }

INT_PTR CFOTotalHogaClick::OpenOrder(int nMode, double dPrice, int nQuantity, CODE_TABLE* pCode) {
  if (pCode == nullptr) pCode = m_pChosen;
  if (pCode == nullptr || m_pOrderDlg != nullptr) return -1;
  FollowAccount();
  ORDERDLG_INFO info;
  std::memset(&info, 0, sizeof info);
  const CString account = m_nWnds > 0 ? m_pWnds[0]->GetAccount() : CString();
  const CString broker = BrokerOf(account);
  PutField(info.szAccount, sizeof info.szAccount, account, false);
  PutField(info.szBrokerID, sizeof info.szBrokerID, broker);
  PutField(info.szUserID, sizeof info.szUserID, account);
  info.pCodeTable = pCode;
  info.nQty = nQuantity;
  info.dPrice = dPrice;
  COrderDlg dlg(this, nMode == 1 ? 1 : 0, info);
  dlg.PreInitScreenInfo(GetScreenNo(), static_cast<int>(GetScreenTR()), this);
  m_pOrderDlg = &dlg;
  const INT_PTR answer = dlg.DoModal();
  m_pOrderDlg = nullptr;
  return answer;
}
