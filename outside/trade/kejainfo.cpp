// The account list windows: the account box, the query as a trade request to the main
// window, the answer's records shown as rows, and the lists of each kind.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "basekit/rtreceiver.h"
#include "basekit/window_messages.h"
#include "gateway/rtregister.h"
#include "symboltable/optionsise.h"
#include "symboltable/symboltable.h"
#include "trade_internal.h"

using namespace trade;

namespace {

constexpr UINT kAccountBoxId = 2001;
constexpr UINT kQueryButtonId = 2002;
constexpr UINT kListId = 2003;
constexpr int kBarHeight = 26;
constexpr int kStatusHeight = 18;
constexpr COLORREF kBarBack = RGB(226, 230, 238);
constexpr COLORREF kStatusBack = RGB(244, 244, 244);
constexpr UINT kMsgPricesReady = WM_USER + 0x331;  // the positions list's price receiver has quotes
constexpr UINT_PTR kRequeryTimer = 1;
constexpr UINT kRequeryDelayMs = 300;
constexpr int kResultLedgerQuerying = -1;  // the ledger's notice of a query already under way

CWnd* MainWnd() {
  CWnd* p = AfxGetMainWnd();
  return p && ::IsWindow(p->GetSafeHwnd()) ? p : nullptr;
}

LPCSTR WindowClass() {
  static LPCSTR name = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW), nullptr, nullptr);
  return name;
}

template <typename T>
T RecordAt(const BYTE* p, int i) {
  T r;
  std::memcpy(&r, p + (size_t)i * sizeof(T), sizeof(T));
  return r;
}

CString Int(int v) {
  CString s;
  s.Format("%d", v);
  return s;
}

CString DirectionText(char c) { return c == THOST_FTDC_D_Buy ? "买" : c == THOST_FTDC_D_Sell ? "卖" : CString(c); }

CString PositionDirectionText(char c) {
  switch (c) {
    case '1': return "净";
    case '2': return "多";
    case '3': return "空";
    default: return CString(c);
  }
}

CString OffsetText(char c) {
  switch (c) {
    case THOST_FTDC_OF_Open: return "开仓";
    case THOST_FTDC_OF_Close: return "平仓";
    case THOST_FTDC_OF_ForceClose: return "强平";
    case THOST_FTDC_OF_CloseToday: return "平今";
    case THOST_FTDC_OF_CloseYesterday: return "平昨";
    default: return CString(c);
  }
}

CString StatusText(char c) {
  switch (c) {
    case THOST_FTDC_OST_AllTraded: return "全部成交";
    case THOST_FTDC_OST_PartTradedQueueing: return "部分成交";
    case THOST_FTDC_OST_PartTradedNotQueueing: return "部分成交已撤";
    case THOST_FTDC_OST_NoTradeQueueing: return "未成交";
    case THOST_FTDC_OST_NoTradeNotQueueing: return "未成交已撤";
    case THOST_FTDC_OST_Canceled: return "已撤单";
    case THOST_FTDC_OST_NotTouched: return "尚未触发";
    case THOST_FTDC_OST_Touched: return "已触发";
    default: return "未知";
  }
}

// The common query record: broker at 0, investor at 11.
int BrokerInvestorBody(BYTE* pBody, int nMax, int nSize, const CString& broker, const CString& account) {
  if (nMax < nSize) return 0;
  std::memset(pBody, 0, nSize);
  PutField(reinterpret_cast<char*>(pBody), 11, broker);
  PutField(reinterpret_cast<char*>(pBody) + 11, 13, account);
  return nSize;
}

}  // namespace

namespace trade {

int LoadAccounts(CStringArray& numbers, CStringArray& brokers) {
  numbers.RemoveAll();
  brokers.RemoveAll();
  CWnd* pMain = MainWnd();
  if (!pMain) return 0;
  struct Table {
    int nCount;
    AccountRecord* pRecords;
  };
  auto* table = reinterpret_cast<const Table*>(pMain->SendMessage(WM_TIV_GET_ACCOUNT_TABLE, 0, 0));
  if (!table || !table->pRecords || table->nCount <= 0 || table->nCount > 10000) return 0;
  for (int i = 0; i < table->nCount; ++i) {
    const AccountRecord& r = table->pRecords[i];
    CString number = Field(r.szUserID);
    if (number.IsEmpty()) continue;
    numbers.Add(number);
    brokers.Add(Field(r.szBrokerID));
  }
  return (int)numbers.GetSize();
}

const BYTE* AnswerRecords(const TradeNotice* pNotice, const BYTE* pData, int nRecordSize, int& nCount) {
  nCount = 0;
  if (!pNotice || !pData || nRecordSize <= 0) return nullptr;
  int len = pNotice->nDataLen;
  if (len < (int)sizeof(int)) return nullptr;
  int count = 0;
  std::memcpy(&count, pData, sizeof(int));
  if (count < 0 || count > kMaxRecords) return nullptr;
  if ((long long)sizeof(int) + (long long)count * nRecordSize > len) return nullptr;
  nCount = count;
  return pData + sizeof(int);
}

// One request as the trade manager takes it: a head of blanks and zeros with the window,
// the transaction, broker and account, and the body of the exchange API.
LRESULT SendTradeRequest(CWnd* pRequester, int nTR, const CString& account, const CString& broker,
                         const void* pBody, int nLength) {
  CWnd* pMain = MainWnd();
  if (!pMain || !pRequester || !pRequester->m_hWnd) return 0;
  TradeRequest req;
  std::memset(&req, ' ', sizeof req);
  std::memset(reinterpret_cast<BYTE*>(&req) + offsetof(TradeRequest, nReqWnd), 0, 49 - 29);
  std::memset(reinterpret_cast<BYTE*>(&req) + offsetof(TradeRequest, nFront), 0,
              sizeof req - offsetof(TradeRequest, nFront));
  req.nKind = 2;
  req.nOne = 1;
  req.cType = 'N';
  req.nReqWnd = (int)(intptr_t)pRequester->m_hWnd;
  req.nTrCode = nTR;
  if (CScreenBase* pScreen = CScreenBase::GetParentScreenBaseWnd(pRequester)) {
    req.nScreenTR = (int)pScreen->GetScreenTR();
    req.nScreenNo = pScreen->GetScreenNo();
  }
  req.nOrderSeq = -1;
  std::memcpy(req.szAccount, (LPCSTR)account, std::min(account.GetLength(), 15));
  std::memcpy(req.szBrokerID, (LPCSTR)broker, std::min(broker.GetLength(), 11));
  std::memcpy(req.szUserID, (LPCSTR)account, std::min(account.GetLength(), 15));
  req.nBodyLen = nLength;
  req.pBody = reinterpret_cast<BYTE*>(const_cast<void*>(pBody));
  return pMain->SendMessage(WM_TIV_SEND_ORDER, 0, reinterpret_cast<LPARAM>(&req));
}

CString BrokerOf(const CString& account) {
  CStringArray numbers, brokers;
  int n = LoadAccounts(numbers, brokers);
  for (int i = 0; i < n; ++i)
    if (numbers[i] == account) return brokers[i];
  return CString();
}

CString Money(double value) {
  CString raw;
  raw.Format("%.2f", std::fabs(value));
  int dot = raw.Find('.');
  CString whole = raw.Left(dot), out;
  for (int i = 0; i < whole.GetLength(); ++i) {
    if (i > 0 && (whole.GetLength() - i) % 3 == 0) out += ',';
    out += whole[i];
  }
  out += raw.Mid(dot);
  // A figure that shows as zero carries no sign (a short row at its price is -0).
  const bool negative = value < 0 && std::round(std::fabs(value) * 100.0) != 0;
  return negative ? "-" + out : out;
}

}  // namespace trade

// ---------------------------------------------------------------------------------------
// CKejaInfoBaseWnd.

IMPLEMENT_DYNAMIC(CKejaInfoBaseWnd, CWnd)

BEGIN_MESSAGE_MAP(CKejaInfoBaseWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_TIMER()
  ON_CBN_SELCHANGE(kAccountBoxId, &CKejaInfoBaseWnd::OnAccountChange)
  ON_BN_CLICKED(kQueryButtonId, &CKejaInfoBaseWnd::OnQueryButton)
  ON_MESSAGE(WM_TIV_NOTIFY_TRADE, &CKejaInfoBaseWnd::OnNotifyTrade)
  ON_MESSAGE(WM_TIV_INTERLOCKING, &CKejaInfoBaseWnd::OnInterLocking)
  ON_MESSAGE(WM_TIV_INIT_SCREEN, &CKejaInfoBaseWnd::OnInitScreen)
  ON_MESSAGE(WM_TIV_SKIN_CHANGED, &CKejaInfoBaseWnd::OnSkinChanged)
  ON_MESSAGE(kMsgMarksMoved, &CKejaInfoBaseWnd::OnMarksMovedMsg)
  ON_MESSAGE(kMsgRowDoubleClick, &CKejaInfoBaseWnd::OnRowDoubleClickMsg)
END_MESSAGE_MAP()

CKejaInfoBaseWnd::CKejaInfoBaseWnd(int bShowAccount, int bAutoQuery)
    : m_bShowAccount(bShowAccount), m_bAutoQuery(bAutoQuery), m_nLastResult(0), m_nColumns(0) {}

CKejaInfoBaseWnd::~CKejaInfoBaseWnd() = default;

BOOL CKejaInfoBaseWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                              CWnd* pParentWnd, UINT nID, CCreateContext* pContext) {
  LPCSTR cls = lpszClassName && *lpszClassName ? lpszClassName : WindowClass();
  return CWnd::Create(cls, lpszWindowName ? lpszWindowName : "", dwStyle, rect, pParentWnd, nID, pContext);
}

int CKejaInfoBaseWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  m_font.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "宋体");
  CRect none(0, 0, 0, 0);
  if (m_bShowAccount) {
    if (!m_accounts.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, CRect(0, 0, 150, 200), this,
                           kAccountBoxId))
      return -1;
    m_accounts.SetFont(&m_font);
    if (!m_query.Create("查询", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, none, this, kQueryButtonId)) return -1;
    m_query.SetFont(&m_font);
  }
  if (!m_list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL, none, this,
                     kListId))
    return -1;
  m_list.SetFont(&m_font);
  m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  SetupColumns();
  if (CWnd* pMain = MainWnd()) pMain->SendMessage(WM_TIV_ADD_ACCOUNT_LISTENER, (WPARAM)this, 0);
  ReloadAccounts();
  AccountMarks::Shared().Join(m_hWnd, m_strAccount);
  Layout();
  if (m_bAutoQuery && !m_strAccount.IsEmpty()) Query();
  return 0;
}

void CKejaInfoBaseWnd::OnDestroy() {
  AccountMarks::Shared().Leave(m_hWnd);
  if (CWnd* pMain = MainWnd()) pMain->SendMessage(WM_TIV_REMOVE_ACCOUNT_LISTENER, (WPARAM)this, 0);
  CWnd::OnDestroy();
}

void CKejaInfoBaseWnd::Layout() {
  if (!m_hWnd) return;
  CRect rc;
  GetClientRect(&rc);
  int top = 0;
  if (m_bShowAccount && m_accounts.m_hWnd) {
    m_accounts.MoveWindow(40, 2, 150, 200);
    m_query.MoveWindow(196, 2, 56, 22);
    top = kBarHeight;
  }
  int bottom = std::max<int>(top, rc.bottom - kStatusHeight);
  if (m_list.m_hWnd) m_list.MoveWindow(0, top, rc.Width(), bottom - top);
  Invalidate(FALSE);
}

void CKejaInfoBaseWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  Layout();
}

BOOL CKejaInfoBaseWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CKejaInfoBaseWnd::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  CFont* pOld = dc.SelectObject(&m_font);
  dc.SetBkMode(TRANSPARENT);
  if (m_bShowAccount) {
    CRect bar(0, 0, rc.right, kBarHeight);
    dc.FillSolidRect(&bar, kBarBack);
    CRect label(4, 0, 40, kBarHeight);
    dc.DrawText("账号", &label, DT_SINGLELINE | DT_VCENTER);
  }
  CRect status(0, std::max<int>(0, rc.bottom - kStatusHeight), rc.right, rc.bottom);
  dc.FillSolidRect(&status, kStatusBack);
  status.DeflateRect(4, 0);
  dc.DrawText(m_strStatus, &status, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
  dc.SelectObject(pOld);
}

void CKejaInfoBaseWnd::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kRequeryTimer) {
    KillTimer(kRequeryTimer);
    Query();
    return;
  }
  CWnd::OnTimer(nIDEvent);
}

void CKejaInfoBaseWnd::SetStatus(const CString& text) {
  m_strStatus = text;
  if (m_hWnd) {
    CRect rc;
    GetClientRect(&rc);
    rc.top = rc.bottom - kStatusHeight;
    InvalidateRect(&rc, FALSE);
  }
}

int CKejaInfoBaseWnd::ReloadAccounts() {
  CStringArray numbers, brokers;
  int n = LoadAccounts(numbers, brokers);
  if (m_accounts.m_hWnd) {
    m_accounts.ResetContent();
    for (int i = 0; i < n; ++i) m_accounts.AddString(numbers[i]);
  }
  if (m_strAccount.IsEmpty() && n > 0) m_strAccount = numbers[0];
  if (m_accounts.m_hWnd && !m_strAccount.IsEmpty()) m_accounts.SelectString(-1, m_strAccount);
  return n;
}

BOOL CKejaInfoBaseWnd::SetAccount(LPCSTR lpszAccount) {
  CString account = lpszAccount ? lpszAccount : "";
  account.Trim();
  m_strAccount = account;
  if (m_hWnd) AccountMarks::Shared().Join(m_hWnd, account);
  if (m_accounts.m_hWnd) {
    if (account.IsEmpty() || m_accounts.SelectString(-1, account) == CB_ERR) m_accounts.SetCurSel(-1);
  }
  if (m_hWnd && m_bAutoQuery && !account.IsEmpty()) Query();
  return TRUE;
}

CString CKejaInfoBaseWnd::AccountBroker() const { return BrokerOf(m_strAccount); }

int CKejaInfoBaseWnd::BuildQueryBody(BYTE* pBody, int nMax) {
  return BrokerInvestorBody(pBody, nMax, (int)sizeof(CThostFtdcQryInvestorPositionField), AccountBroker(),
                            m_strAccount);
}

int CKejaInfoBaseWnd::Query() {
  if (!m_hWnd) return 0;
  if (m_strAccount.IsEmpty()) {
    SetStatus("当前无注册账户.");
    return 0;
  }
  BYTE body[1024];
  int len = BuildQueryBody(body, sizeof body);
  SetStatus("正在查询...");
  HWND self = m_hWnd;
  LRESULT result = SendTradeRequest(this, GetQueryTR(), m_strAccount, AccountBroker(), body, len);
  if (!::IsWindow(self)) return 0;
  if (result != 3) {
    if (m_strStatus == "正在查询...") SetStatus("查询未能发送.");
    return 0;
  }
  return 1;
}

LRESULT CKejaInfoBaseWnd::OnNotifyTrade(WPARAM wParam, LPARAM lParam) {
  const auto* notice = reinterpret_cast<const TradeNotice*>(wParam);
  if (!notice) return 0;
  const BYTE* data = reinterpret_cast<const BYTE*>(lParam);
  if (!(notice->nNoticeKind == GetQueryTR() && notice->nReqWnd == (int)(intptr_t)m_hWnd) &&
      TakeOtherNotice(wParam, lParam))
    return 0;
  // The ledger's answers carry the transaction as the notice kind only (the code field is
  // blanks there); the trade manager's own answers carry it in both.
  if (notice->nNoticeKind == GetQueryTR() && notice->nReqWnd == (int)(intptr_t)m_hWnd) {
    m_nLastResult = notice->nResult;
    if (notice->nResult == kResultNoRecords) {
      // The exchange's answer of a query that found nothing: an empty list.
      ClearRows();
      m_strStatus.Empty();
      ShowRecords(nullptr, 0);
      if (m_strStatus.IsEmpty()) SetStatus("0 条");
      return 0;
    }
    if (notice->nResult == kResultLedgerQuerying) {
      // The ledger answers this query with one already under way, which may be older than
      // what made this list ask: the rows stay and the list asks again shortly.
      SetTimer(kRequeryTimer, kRequeryDelayMs, nullptr);
      return 0;
    }
    if (notice->nResult != 0) {
      ClearRows();
      int len = std::clamp(notice->nDataLen, 0, 1024);
      SetStatus(data && len > 0 ? CString(reinterpret_cast<const char*>(data), len) : CString("查询失败."));
      return 0;
    }
    int count = 0;
    const BYTE* records = AnswerRecords(notice, data, GetRecordSize(), count);
    if (!records) {
      SetStatus("接收数据大小出错");
      return 0;
    }
    m_strStatus.Empty();
    Refill(records, count);
    if (m_strStatus.IsEmpty()) SetStatus(Int(count) + " 条");
    return 0;
  }
  // The ledger changed for this account: ask again.
  if ((notice->nNoticeKind == TRADE_NOTICE_ORDER_ANSWER || notice->nNoticeKind == TRADE_NOTICE_FILL) &&
      m_bAutoQuery && !m_strAccount.IsEmpty() && Field(notice->szAccount) == m_strAccount)
    Query();
  return 0;
}

LRESULT CKejaInfoBaseWnd::OnInterLocking(WPARAM wParam, LPARAM) {
  const auto* notice = reinterpret_cast<const ScreenLinkNotice*>(wParam);
  if (!notice) return 1;
  if (!(notice->bValid & 1) || !(notice->bWhat & kLinkAccount) || !notice->pData) return 0;
  SetAccount(Field(reinterpret_cast<const char*>(notice->pData) + 1, 15));
  return 0;
}

LRESULT CKejaInfoBaseWnd::OnInitScreen(WPARAM wParam, LPARAM) {
  const auto* req = reinterpret_cast<const ScreenInitRequest*>(wParam);
  if (!req || req->nCode != kInitCode || !req->pInfo) return 0;
  if (req->pInfo->nFlags & kLinkAccount) {
    CString account = Field(req->pInfo->szAccount);
    if (!account.IsEmpty()) SetAccount(account);
  }
  return 0;
}

LRESULT CKejaInfoBaseWnd::OnSkinChanged(WPARAM, LPARAM) {
  Invalidate();
  return 1;
}

LRESULT CKejaInfoBaseWnd::OnMarksMovedMsg(WPARAM, LPARAM) {
  OnMarksMoved();
  return 1;
}

// The user chose an account: this list shows it and tells the screen's other lists.
void CKejaInfoBaseWnd::OnAccountChange() {
  int i = m_accounts.GetCurSel();
  if (i < 0) return;
  CString account;
  m_accounts.GetLBText(i, account);
  SetAccount(account);
  AccountRecord record;
  std::memset(&record, 0, sizeof record);
  record.cKind = '3';
  PutField(record.szUserID, sizeof record.szUserID, account, false);
  ScreenLinkNotice notice{};
  notice.bValid = 1;
  notice.bWhat = kLinkAccount;
  notice.bThird = 1;
  notice.pSender = this;
  notice.pData = &record;
  if (CWnd* pParent = GetParent()) pParent->SendMessage(WM_TIV_INTERLOCKING, (WPARAM)&notice, 0);
}

// 查询 asks again for every list of the screen, so that they show one moment.
void CKejaInfoBaseWnd::OnQueryButton() {
  auto* pScreen = dynamic_cast<CTradeScreenBase*>(GetParent());
  if (pScreen == nullptr) {
    Query();
    return;
  }
  HWND self = m_hWnd;
  for (int i = 0; i < pScreen->GetWndCount() && ::IsWindow(self); ++i)
    if (CKejaInfoBaseWnd* pList = pScreen->GetInfoWnd(i); pList != nullptr && pList->m_hWnd) pList->Query();
}

int CKejaInfoBaseWnd::GetScreenLinkInfo(void* pLinkInfo, HWND) {
  auto* info = reinterpret_cast<ScreenLinkInfo*>(pLinkInfo);
  if (!info || !m_hWnd) return 0;
  if (m_strAccount.IsEmpty()) return 0;
  info->nFlags |= kLinkAccount;
  PutField(info->szAccount, sizeof info->szAccount, m_strAccount, false);
  return 1;
}

void CKejaInfoBaseWnd::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << 1 << m_strAccount;
  } else {
    int version = 0;
    ar >> version;
    if (version < 1) return;
    CString account;
    ar >> account;
    SetAccount(account);
  }
}

void CKejaInfoBaseWnd::AddColumn(LPCSTR lpszTitle, int nWidth, int nFormat) {
  m_list.InsertColumn(m_nColumns++, lpszTitle, nFormat, nWidth);
}

int CKejaInfoBaseWnd::AddRow(const CStringArray& cells) {
  if (cells.GetSize() == 0) return -1;
  int row = m_list.InsertItem(m_list.GetItemCount(), cells[0]);
  for (INT_PTR i = 1; i < cells.GetSize() && i < m_nColumns; ++i) m_list.SetItemText(row, (int)i, cells[i]);
  return row;
}

void CKejaInfoBaseWnd::ClearRows() {
  if (m_list.m_hWnd) m_list.DeleteAllItems();
}

void CKejaInfoBaseWnd::Refill(const BYTE* pRecords, int nCount) {
  const int keys = std::max(1, std::min(KeyColumns(), m_nColumns));
  auto keyOf = [&](int nRow) {
    CString key;
    for (int c = 0; c < keys; ++c) key += GetCell(nRow, c) + '\t';
    return key;
  };
  const int selected = GetSelectedRow();
  const CString key = selected >= 0 ? keyOf(selected) : CString();
  const int top = m_list.m_hWnd ? m_list.GetTopIndex() : 0;
  ClearRows();
  ShowRecords(pRecords, nCount);
  if (!m_list.m_hWnd) return;
  const int rows = GetRowCount();
  if (top > 0 && rows > 0) {  // the same first row in view: its page's last row, then itself
    m_list.EnsureVisible(std::min(top + std::max(m_list.GetCountPerPage(), 1) - 1, rows - 1), FALSE);
    m_list.EnsureVisible(std::min(top, rows - 1), FALSE);
  }
  if (selected < 0) return;
  for (int r = 0; r < rows; ++r) {
    if (keyOf(r) != key) continue;
    m_list.SetItemState(r, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    break;
  }
}

int CKejaInfoBaseWnd::GetRowCount() const { return m_list.m_hWnd ? m_list.GetItemCount() : 0; }

CString CKejaInfoBaseWnd::GetCell(int nRow, int nColumn) const {
  return m_list.m_hWnd ? m_list.GetItemText(nRow, nColumn) : CString();
}

// ---------------------------------------------------------------------------------------
// Positions.

IMPLEMENT_DYNAMIC(CKejaInfoSubJangoWnd, CKejaInfoBaseWnd)

BEGIN_MESSAGE_MAP(CKejaInfoSubJangoWnd, CKejaInfoBaseWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_MESSAGE(kMsgPricesReady, &CKejaInfoSubJangoWnd::OnPricesReady)
END_MESSAGE_MAP()

CKejaInfoSubJangoWnd::CKejaInfoSubJangoWnd(int bShowAccount, int bAutoQuery)
    : CKejaInfoBaseWnd(bShowAccount, bAutoQuery), m_dTotalProfit(0), m_pPrices(nullptr), m_bPricesBusy(FALSE) {}

CKejaInfoSubJangoWnd::~CKejaInfoSubJangoWnd() = default;

int CKejaInfoSubJangoWnd::GetRecordSize() const { return (int)sizeof(CThostFtdcInvestorPositionField); }

int CKejaInfoSubJangoWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  // The receiver is there before the first answer can arrive.
  auto* thread = new CCurPriceUpdateRcvThread;
  thread->SetThreadProc(&CCurPriceUpdateRcvThread::ThreadFunc);
  thread->SetThreadParams(new UpdateRcvThreadParam{nullptr, this, kMsgPricesReady, 0});
  if (thread->CreateThread(CREATE_SUSPENDED)) {
    thread->ResumeThread();
    m_pPrices = thread;
  } else {
    thread->StopThread();
  }
  return CKejaInfoBaseWnd::OnCreate(lpCreateStruct);
}

void CKejaInfoSubJangoWnd::OnDestroy() {
  Register(m_watched, gateway::kUnregisterMode);
  for (CODE_TABLE* p : m_watched) AccountMarks::Shared().Unwatch(Field(p->szCode));
  m_watched.clear();
  if (CCurPriceUpdateRcvThread* thread = m_pPrices) {
    m_pPrices = nullptr;
    thread->StopThread();  // delivery off, buffer dropped; the worker ends by itself
  }
  CKejaInfoBaseWnd::OnDestroy();
}

void CKejaInfoSubJangoWnd::SetupColumns() {
  AddColumn("合约", 90);
  AddColumn("多空", 44);
  AddColumn("持仓", 56, LVCFMT_RIGHT);
  AddColumn("昨仓", 56, LVCFMT_RIGHT);
  AddColumn("今仓", 56, LVCFMT_RIGHT);
  AddColumn("开仓成本", 96, LVCFMT_RIGHT);
  AddColumn("持仓盈亏", 90, LVCFMT_RIGHT);
  AddColumn("占用保证金", 96, LVCFMT_RIGHT);
}

void CKejaInfoSubJangoWnd::ClearRows() {
  m_marks.clear();
  CKejaInfoBaseWnd::ClearRows();
}

void CKejaInfoSubJangoWnd::ShowRecords(const BYTE* pRecords, int nCount) {
  m_marks.clear();
  for (int i = 0; i < nCount; ++i) {
    auto r = RecordAt<CThostFtdcInvestorPositionField>(pRecords, i);
    if (r.Position <= 0) continue;
    PositionMark mark;
    mark.symbol = Field(r.InstrumentID);
    mark.pCode = CCodeTableMan::GetCodeRecord(mark.symbol, 1);
    mark.cSide = r.PosiDirection;
    mark.nPosition = r.Position;
    mark.nYdPosition = r.YdPosition;
    mark.dOpenCost = r.OpenCost;
    mark.dPositionCost = r.PositionCost;
    mark.dAnswerProfit = r.PositionProfit;
    mark.nTodayPosition = std::clamp(r.TodayPosition, 0, r.Position);
    CStringArray cells;
    cells.Add(mark.symbol);
    cells.Add(PositionDirectionText(r.PosiDirection));
    cells.Add(Int(r.Position));
    cells.Add(Int(r.YdPosition));
    cells.Add(Int(std::max(0, r.Position - r.YdPosition)));
    cells.Add(Money(r.OpenCost));
    cells.Add(Money(r.PositionProfit));
    cells.Add(Money(r.UseMargin));
    AddRow(cells);
    m_marks.push_back(mark);
  }
  WatchSymbols();
  Revalue();
  // The account's funds lists value the same rows.
  AccountMarks::Shared().SetPositions(m_hWnd, m_strAccount, m_marks);
}

void CKejaInfoSubJangoWnd::Revalue() {
  const AccountMarks& marks = AccountMarks::Shared();
  double total = 0;
  for (size_t i = 0; i < m_marks.size() && (int)i < GetRowCount(); ++i) {
    const double profit = marks.Profit(m_marks[i]);
    const CString text = Money(profit);
    if (m_list.GetItemText((int)i, 6) != text) m_list.SetItemText((int)i, 6, text);
    total = std::round((total + profit) * 100.0) / 100.0;
  }
  m_dTotalProfit = total;
  // A query under way or a failed one keeps its status.
  if ((m_nLastResult == 0 || m_nLastResult == kResultNoRecords) && m_strStatus != "正在查询...")
    SetStatus(Int(GetRowCount()) + " 笔持仓  持仓盈亏 " + Money(m_dTotalProfit));
}

void CKejaInfoSubJangoWnd::OnMarksMoved() { Revalue(); }

void CKejaInfoSubJangoWnd::Register(const std::vector<CODE_TABLE*>& codes, int nMode) {
  CWnd* pMain = MainWnd();
  if (codes.empty() || pMain == nullptr || m_pPrices == nullptr) return;
  std::vector<AUTOUPDATE_SETINFO> entries(codes.size());
  for (size_t i = 0; i < codes.size(); ++i) {
    AUTOUPDATE_SETINFO& e = entries[i];
    std::memset(e.szCode, 0, sizeof e.szCode);
    std::memcpy(e.szCode, codes[i]->szCode, ::strnlen(codes[i]->szCode, sizeof e.szCode));
    std::memset(e.szExchange, ' ', sizeof e.szExchange);
    std::memcpy(e.szExchange, codes[i]->szExchangeId, ::strnlen(codes[i]->szExchangeId, sizeof e.szExchange));
    e.cCodeKind = ' ';
    e.nFieldMask = AUTOUPDATE_BIT_TICK;
  }
  AUTOUPDATE_REQUEST request{1, 0, 'N', nMode, (int)entries.size(), entries.data()};
  m_pPrices->SendRegistration(pMain->GetSafeHwnd(), WM_TIV_REGISTER_REALTIME, &request);
  if (nMode == gateway::kRegisterMode) {
    m_bPricesBusy = FALSE;
    m_pPrices->SetSuspendMode(1);
  }
}

void CKejaInfoSubJangoWnd::WatchSymbols() {
  std::vector<CODE_TABLE*> wanted, added, dropped;
  for (const PositionMark& m : m_marks)
    if (m.pCode != nullptr && std::find(wanted.begin(), wanted.end(), m.pCode) == wanted.end()) wanted.push_back(m.pCode);
  for (CODE_TABLE* p : wanted)
    if (std::find(m_watched.begin(), m_watched.end(), p) == m_watched.end()) added.push_back(p);
  for (CODE_TABLE* p : m_watched)
    if (std::find(wanted.begin(), wanted.end(), p) == wanted.end()) dropped.push_back(p);
  AccountMarks& marks = AccountMarks::Shared();
  for (CODE_TABLE* p : added) marks.Watch(Field(p->szCode));
  for (CODE_TABLE* p : dropped) marks.Unwatch(Field(p->szCode));
  m_watched = wanted;
  Register(dropped, gateway::kUnregisterMode);
  Register(added, gateway::kRegisterMode);
}

LRESULT CKejaInfoSubJangoWnd::OnPricesReady(WPARAM, LPARAM) {
  ::ReplyMessage(1);
  if (m_bPricesBusy || m_pPrices == nullptr) return 0;
  m_bPricesBusy = TRUE;
  CPtrArray items;
  m_pPrices->GetAutoUpdateRcvBuffer(&items);
  AccountMarks& marks = AccountMarks::Shared();
  std::vector<CString> moved;
  for (INT_PTR k = 0; k < items.GetSize(); ++k) {
    const auto* item = static_cast<const RT_PUSH*>(items[k]);
    const auto* tick = basekit::PushRecord<const RT_TICK>(item);
    if (tick == nullptr || (item->nKind != TIV_PUSH_TICK && item->nKind != TIV_PUSH_FIRST_TICK)) continue;
    const CString symbol = Field(tick->szCode);
    double price = std::atof(Field(tick->szPrice));
    // The price at the symbol's tick decimals, as the ledger keeps it.
    if (tick->pCodeTable != nullptr && tick->pCodeTable->cTickDecimals >= '0' && tick->pCodeTable->cTickDecimals <= '9') {
      const double scale = std::pow(10.0, tick->pCodeTable->cTickDecimals - '0');
      price = std::round(price * scale) / scale;
    }
    if (marks.SetPrice(symbol, price) && std::find(moved.begin(), moved.end(), symbol) == moved.end())
      moved.push_back(symbol);
  }
  CCurPriceUpdateRcvThread::DeleteRcvBuffer(&items);
  m_bPricesBusy = FALSE;
  HWND self = m_hWnd;
  marks.TellHolders(moved);
  if (::IsWindow(self)) Revalue();
  return 0;
}

// The funds record the ledger sends to the positions lists after each positions answer.
BOOL CKejaInfoSubJangoWnd::TakeOtherNotice(WPARAM wParam, LPARAM lParam) {
  const auto* notice = reinterpret_cast<const TradeNotice*>(wParam);
  if (notice->nNoticeKind != TR_QRY_TRADING_ACCOUNT && notice->nTrCode != TR_QRY_TRADING_ACCOUNT) return FALSE;
  if (notice->nResult != 0) return TRUE;
  int count = 0;
  const BYTE* records =
      AnswerRecords(notice, reinterpret_cast<const BYTE*>(lParam), (int)sizeof(CThostFtdcTradingAccountField), count);
  for (int i = 0; records != nullptr && i < count; ++i) {
    auto r = RecordAt<CThostFtdcTradingAccountField>(records, i);
    if (!m_strAccount.IsEmpty() && Field(r.AccountID) == m_strAccount) AccountMarks::Shared().SetFunds(m_strAccount, r);
  }
  return TRUE;
}

// ---------------------------------------------------------------------------------------
// Orders and unfilled orders.

IMPLEMENT_DYNAMIC(CKejaInfoSubOrderWnd, CKejaInfoBaseWnd)
IMPLEMENT_DYNAMIC(CKejaInfoSubMiChegWnd, CKejaInfoSubOrderWnd)

CKejaInfoSubOrderWnd::CKejaInfoSubOrderWnd(int bShowAccount, int bAutoQuery)
    : CKejaInfoBaseWnd(bShowAccount, bAutoQuery) {}

int CKejaInfoSubOrderWnd::GetRecordSize() const { return (int)sizeof(CThostFtdcOrderField); }

int CKejaInfoSubOrderWnd::BuildQueryBody(BYTE* pBody, int nMax) {
  return BrokerInvestorBody(pBody, nMax, (int)sizeof(CThostFtdcQryOrderField), AccountBroker(), m_strAccount);
}

void CKejaInfoSubOrderWnd::SetupColumns() {
  AddColumn("报单编号", 84);
  AddColumn("合约", 84);
  AddColumn("买卖", 40);
  AddColumn("开平", 48);
  AddColumn("价格", 72, LVCFMT_RIGHT);
  AddColumn("报单", 48, LVCFMT_RIGHT);
  AddColumn("成交", 48, LVCFMT_RIGHT);
  AddColumn("未成交", 56, LVCFMT_RIGHT);
  AddColumn("状态", 72);
  AddColumn("时间", 64);
}

void CKejaInfoSubOrderWnd::ShowRecords(const BYTE* pRecords, int nCount) {
  for (int i = 0; i < nCount; ++i) {
    auto r = RecordAt<CThostFtdcOrderField>(pRecords, i);
    if (!IsListed(r.OrderStatus)) continue;
    OrderMark order;
    order.rec = r;
    order.pCode = CCodeTableMan::GetCodeRecord(Field(r.InstrumentID), 1);
    CStringArray cells;
    cells.Add(Field(r.OrderSysID));
    cells.Add(Field(r.InstrumentID));
    cells.Add(DirectionText(r.Direction));
    cells.Add(OffsetText(r.CombOffsetFlag[0]));
    cells.Add(PriceText(r.LimitPrice, Field(r.InstrumentID)));
    cells.Add(Int(r.VolumeTotalOriginal));
    cells.Add(Int(r.VolumeTraded));
    cells.Add(Int(r.VolumeTotal));
    cells.Add(StatusText(r.OrderStatus));
    cells.Add(Field(r.InsertTime));
    AddRow(cells);
    m_orders.push_back(order);
  }
  SetStatus(Int(GetRowCount()) + " 笔报单");
}

CKejaInfoSubMiChegWnd::CKejaInfoSubMiChegWnd(int bShowAccount, int bAutoQuery)
    : CKejaInfoSubOrderWnd(bShowAccount, bAutoQuery) {}

BOOL CKejaInfoSubMiChegWnd::IsListed(char c) const {
  return c == THOST_FTDC_OST_PartTradedQueueing || c == THOST_FTDC_OST_NoTradeQueueing ||
         c == THOST_FTDC_OST_Unknown || c == THOST_FTDC_OST_NotTouched;
}

// ---------------------------------------------------------------------------------------
// Fills and today's trades.

IMPLEMENT_DYNAMIC(CKejaInfoSubChegWnd, CKejaInfoBaseWnd)
IMPLEMENT_DYNAMIC(CKejaInfoSubTodayWnd, CKejaInfoSubChegWnd)

CKejaInfoSubChegWnd::CKejaInfoSubChegWnd(int bShowAccount, int bAutoQuery)
    : CKejaInfoBaseWnd(bShowAccount, bAutoQuery) {}

int CKejaInfoSubChegWnd::GetRecordSize() const { return (int)sizeof(CThostFtdcTradeField); }

int CKejaInfoSubChegWnd::BuildQueryBody(BYTE* pBody, int nMax) {
  return BrokerInvestorBody(pBody, nMax, (int)sizeof(CThostFtdcQryTradeField), AccountBroker(), m_strAccount);
}

void CKejaInfoSubChegWnd::SetupColumns() {
  AddColumn("成交编号", 84);
  AddColumn("合约", 84);
  AddColumn("买卖", 40);
  AddColumn("开平", 48);
  AddColumn("成交价", 72, LVCFMT_RIGHT);
  AddColumn("数量", 48, LVCFMT_RIGHT);
  AddColumn("时间", 64);
  AddColumn("报单编号", 84);
}

void CKejaInfoSubChegWnd::ShowRecords(const BYTE* pRecords, int nCount) {
  for (int i = 0; i < nCount; ++i) {
    auto r = RecordAt<CThostFtdcTradeField>(pRecords, i);
    CStringArray cells;
    cells.Add(Field(r.TradeID));
    cells.Add(Field(r.InstrumentID));
    cells.Add(DirectionText(r.Direction));
    cells.Add(OffsetText(r.OffsetFlag));
    cells.Add(PriceText(r.Price, Field(r.InstrumentID)));
    cells.Add(Int(r.Volume));
    cells.Add(Field(r.TradeTime));
    cells.Add(Field(r.OrderSysID));
    AddRow(cells);
  }
  SetStatus(Int(GetRowCount()) + " 笔成交");
}

CKejaInfoSubTodayWnd::CKejaInfoSubTodayWnd(int bShowAccount, int bAutoQuery)
    : CKejaInfoSubChegWnd(bShowAccount, bAutoQuery) {}

void CKejaInfoSubTodayWnd::SetupColumns() {
  AddColumn("合约", 90);
  AddColumn("买卖", 40);
  AddColumn("开平", 48);
  AddColumn("数量", 56, LVCFMT_RIGHT);
  AddColumn("成交均价", 84, LVCFMT_RIGHT);
  AddColumn("笔数", 48, LVCFMT_RIGHT);
}

void CKejaInfoSubTodayWnd::ShowRecords(const BYTE* pRecords, int nCount) {
  struct Sum {
    int volume = 0;
    double amount = 0;
    int trades = 0;
  };
  std::map<std::tuple<std::string, char, char>, Sum> sums;
  std::vector<std::tuple<std::string, char, char>> order;
  for (int i = 0; i < nCount; ++i) {
    auto r = RecordAt<CThostFtdcTradeField>(pRecords, i);
    auto key = std::make_tuple(std::string((LPCSTR)Field(r.InstrumentID)), r.Direction, r.OffsetFlag);
    if (!sums.count(key)) order.push_back(key);
    Sum& s = sums[key];
    s.volume += r.Volume;
    s.amount += r.Price * r.Volume;
    ++s.trades;
  }
  for (auto& key : order) {
    const Sum& s = sums[key];
    CStringArray cells;
    cells.Add(std::get<0>(key).c_str());
    cells.Add(DirectionText(std::get<1>(key)));
    cells.Add(OffsetText(std::get<2>(key)));
    cells.Add(Int(s.volume));
    cells.Add(Money(s.volume ? s.amount / s.volume : 0.0));
    cells.Add(Int(s.trades));
    AddRow(cells);
  }
  SetStatus(Int(nCount) + " 笔成交");
}

// ---------------------------------------------------------------------------------------
// Funds.

IMPLEMENT_DYNAMIC(CKejaInfoSubBalanceWnd, CKejaInfoBaseWnd)

CKejaInfoSubBalanceWnd::CKejaInfoSubBalanceWnd(int bShowAccount, int bAutoQuery)
    : CKejaInfoBaseWnd(bShowAccount, bAutoQuery), m_dBalance(0), m_dAvailable(0), m_dPositionProfit(0), m_dOptionProfit(0) {}

int CKejaInfoSubBalanceWnd::GetRecordSize() const { return (int)sizeof(CThostFtdcTradingAccountField); }

int CKejaInfoSubBalanceWnd::BuildQueryBody(BYTE* pBody, int nMax) {
  return BrokerInvestorBody(pBody, nMax, (int)sizeof(CThostFtdcQryTradingAccountField), AccountBroker(),
                            m_strAccount);
}

void CKejaInfoSubBalanceWnd::SetupColumns() {
  AddColumn("项目", 120);
  AddColumn("金额", 140, LVCFMT_RIGHT);
}

void CKejaInfoSubBalanceWnd::ShowRecords(const BYTE* pRecords, int nCount) {
  if (nCount < 1) return;
  AccountMarks::Shared().SetFunds(m_strAccount, RecordAt<CThostFtdcTradingAccountField>(pRecords, 0));
  Draw();
}

void CKejaInfoSubBalanceWnd::OnMarksMoved() {
  if (m_nLastResult == 0) Draw();
}

void CKejaInfoSubBalanceWnd::Draw() {
  const AccountMarks& marks = AccountMarks::Shared();
  const CThostFtdcTradingAccountField* pFunds = marks.Funds(m_strAccount);
  if (pFunds == nullptr) return;
  const CThostFtdcTradingAccountField& r = *pFunds;
  // The exchange counts the futures' profit marked to the last price into the balance and
  // the available funds; at live prices both move with it. Options are booked at their
  // premiums: their paper profit has a row of its own and is never money to spend.
  const bool live = marks.HasPositions(m_strAccount);
  const double profit = live ? marks.Valuation(m_strAccount, AccountMarks::Rows::kFutures) : r.PositionProfit;
  const double moved = profit - r.PositionProfit;
  m_dPositionProfit = profit;
  m_dOptionProfit = live ? marks.Valuation(m_strAccount, AccountMarks::Rows::kOptions) : 0.0;
  m_dBalance = r.Balance + moved;
  m_dAvailable = r.Available + moved;
  const std::pair<const char*, double> rows[] = {
      {"上日结存", r.PreBalance},      {"入金", r.Deposit},          {"出金", r.Withdraw},
      {"平仓盈亏", r.CloseProfit},     {"持仓盈亏", profit},         {"期权持仓盈亏", m_dOptionProfit},
      {"手续费", r.Commission},        {"动态权益", m_dBalance},      {"占用保证金", r.CurrMargin},
      {"冻结保证金", r.FrozenMargin},  {"冻结手续费", r.FrozenCommission}, {"可用资金", m_dAvailable},
      {"可取资金", r.WithdrawQuota},
  };
  const int n = (int)(sizeof rows / sizeof rows[0]);
  if (GetRowCount() != n) {
    CKejaInfoBaseWnd::ClearRows();
    for (auto& row : rows) {
      CStringArray cells;
      cells.Add(row.first);
      cells.Add(Money(row.second));
      AddRow(cells);
    }
  } else {
    for (int i = 0; i < n; ++i)
      if (m_list.GetItemText(i, 1) != Money(rows[i].second)) m_list.SetItemText(i, 1, Money(rows[i].second));
  }
  if (m_strStatus != "正在查询...") SetStatus("交易日 " + Field(r.TradingDay) + "  动态权益 " + Money(m_dBalance));
}

// ---------------------------------------------------------------------------------------
// Exercise orders.

IMPLEMENT_DYNAMIC(CKejaInfoSubExecWnd, CKejaInfoBaseWnd)

CKejaInfoSubExecWnd::CKejaInfoSubExecWnd(int bShowAccount, int bAutoQuery)
    : CKejaInfoBaseWnd(bShowAccount, bAutoQuery) {}

int CKejaInfoSubExecWnd::GetRecordSize() const { return (int)sizeof(CThostFtdcExecOrderField); }

int CKejaInfoSubExecWnd::BuildQueryBody(BYTE* pBody, int nMax) {
  return BrokerInvestorBody(pBody, nMax, (int)sizeof(CThostFtdcQryExecOrderField), AccountBroker(),
                            m_strAccount);
}

void CKejaInfoSubExecWnd::SetupColumns() {
  AddColumn("行权编号", 90);
  AddColumn("合约", 96);
  AddColumn("数量", 56, LVCFMT_RIGHT);
  AddColumn("结果", 56);
  AddColumn("时间", 64);
  AddColumn("说明", 160);
}

void CKejaInfoSubExecWnd::ShowRecords(const BYTE* pRecords, int nCount) {
  for (int i = 0; i < nCount; ++i) {
    auto r = RecordAt<CThostFtdcExecOrderField>(pRecords, i);
    CStringArray cells;
    cells.Add(Field(r.ExecOrderSysID));
    cells.Add(Field(r.InstrumentID));
    cells.Add(Int(r.Volume));
    cells.Add(CString(r.ExecResult));
    cells.Add(Field(r.InsertTime));
    cells.Add(Field(r.StatusMsg));
    AddRow(cells);
  }
  SetStatus(Int(GetRowCount()) + " 笔行权");
}

// ---------------------------------------------------------------------------------------
// Settlement statement.

IMPLEMENT_DYNAMIC(CKejaInfoSubSettlementWnd, CKejaInfoBaseWnd)

CKejaInfoSubSettlementWnd::CKejaInfoSubSettlementWnd(int bShowAccount, int bAutoQuery)
    : CKejaInfoBaseWnd(bShowAccount, bAutoQuery) {}

int CKejaInfoSubSettlementWnd::GetRecordSize() const { return (int)sizeof(CThostFtdcSettlementInfoField); }

int CKejaInfoSubSettlementWnd::BuildQueryBody(BYTE* pBody, int nMax) {
  return BrokerInvestorBody(pBody, nMax, (int)sizeof(CThostFtdcQrySettlementInfoField), AccountBroker(),
                            m_strAccount);
}

void CKejaInfoSubSettlementWnd::SetupColumns() { AddColumn("结算单", 640); }

void CKejaInfoSubSettlementWnd::ShowRecords(const BYTE* pRecords, int nCount) {
  std::vector<CThostFtdcSettlementInfoField> pieces;
  for (int i = 0; i < nCount; ++i) pieces.push_back(RecordAt<CThostFtdcSettlementInfoField>(pRecords, i));
  std::stable_sort(pieces.begin(), pieces.end(),
                   [](const auto& a, const auto& b) { return a.SequenceNo < b.SequenceNo; });
  m_strText.Empty();
  for (auto& p : pieces) m_strText += CString(p.Content, (int)strnlen(p.Content, sizeof p.Content));
  int start = 0;
  while (start <= m_strText.GetLength()) {
    int end = m_strText.Find('\n', start);
    if (end < 0) end = m_strText.GetLength();
    CString line = m_strText.Mid(start, end - start);
    line.TrimRight("\r");
    CStringArray cells;
    cells.Add(line);
    if (!(end == m_strText.GetLength() && line.IsEmpty())) AddRow(cells);
    start = end + 1;
  }
  SetStatus(Int(GetRowCount()) + " 行");
}
