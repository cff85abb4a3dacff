// The mini order window: account, instrument, side and the order input row; the current
// price and book it keeps; the order frame it checks and sends.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "basekit/convert.h"
#include "basekit/exchcode.h"
#include "basekit/kitdata.h"
#include "basekit/rtbatch.h"
#include "basekit/rtreceiver.h"
#include "basekit/rtstart.h"
#include "basekit/screenmsg.h"
#include "basekit/window_messages.h"
#include "common/modecolour.h"
#include "common/resstrings.h"
#include "common/symbolfields.h"
#include "common/textmeasure.h"
#include "dealpad/orderset.h"
#include "dealpad/ordertexts.h"
#include "dealpad/orderwindow.h"
#include "dealpad/pricesteps.h"
#include "gateway/commdef.h"
#include "gateway/datarequest.h"
#include "gateway/rtregister.h"
#include "symboltable/optionsise.h"

using namespace dealpad;

namespace {

constexpr int kTrSnapshot = 1130;
constexpr int kRowHeight = 24;
constexpr int kRowStep = 29;
constexpr int kLabelX = 10, kLabelWidth = 68, kValueX = 80;

enum : UINT {
  IDC_NEWS = 1000,
  IDC_ACCOUNT_LABEL = 1001,
  IDC_CODE_LABEL = 1003,
  IDC_NAME_LABEL = 1004,
  IDC_SIDE_LABEL = 1005,
  IDC_ORDERNO_LABEL = 1007,
  IDC_ACCOUNT = 1010,
  IDC_CODE = 1012,
  IDC_NAME = 1013,
  IDC_ORDERNO = 1014,
  IDC_ACCOUNT_VALUE = 1015,
  IDC_SIDE1 = 1016,
  IDC_SIDE2 = 1017,
  IDC_PRICE_TYPE = 1020,
  IDC_QUANTITY = 1021,
  IDC_PRICE = 1022,
  IDC_COUNT_KIND = 1023,
  IDC_CONDITION = 1025,
  IDC_TODAY = 10217,
};

enum : UINT {
  kStrSides = 62629,       // 买入|卖出|卖出平仓|买入平仓|修改|取消
  kStrRowTitles = 62648,   // 类型|条件|数量|单价|商品|贷款|Stop价格
  kStrFieldTitles = 60252, // 商品代码|商品名|下单区分|下单号
  kStrAccountTitles = 63104,
  kStrToday = 60085,
  kStrNoSymbol = 60583,
  kStrNoQuantity = 60739,
  kStrNoPrice = 60822,
};

const char kCheckOrderType[] = "주문유형을 확인하여 주십시오.";

bool InChars(char c, const char* chars) { return c != 0 && std::strchr(chars, c) != nullptr; }
bool ExchangeMarket(char k) { return InChars(k, "467ES"); }

HBRUSH ModeBrush(int nMode) {
  const TIV_AFX_DATA& kit = TIV_AFX_DATA::GetData();
  switch (nMode) {
    case 1: case 2: return kit.hbrOrderPanelBlue;
    case 4: return kit.hbrOrderPanelGreen;
    case 5: return kit.hbrOrderPanelOlive;
    default: return kit.hbrOrderPanelRed;
  }
}

void CopyField(char* pOut, int nWidth, const CString& s, char cFill) {
  std::memset(pOut, cFill, static_cast<size_t>(nWidth));
  std::memcpy(pOut, static_cast<LPCSTR>(s), static_cast<size_t>(std::min(nWidth, s.GetLength())));
}

CString Piece(UINT nID, int n) { return ResPiece(nID, n); }

// Codes of 31 characters: the pushed records pad theirs with blanks, the symbol master with NULs.
bool SameCode(const char* a, const char* b) { return FieldText(a, 31, FieldTrim::TrailingSpaces) == FieldText(b, 31, FieldTrim::TrailingSpaces); }

// The account combo as wide as its widest number needs, at most the usual 100 pixels and
// half the span; the holder's name takes the rest of the span.
int AccountComboWidth(CAccNoPassWnd& account, int nSpan) {
  constexpr int kUsual = 100;
  CFlatAccCombo* pCombo = account.GetAccCombo();
  int need = kUsual;
  if (pCombo != nullptr && pCombo->GetSafeHwnd() != nullptr && pCombo->GetCount() > 0) {
    CStringArray texts;
    for (int i = 0; i < pCombo->GetCount(); ++i) {
      CString text;
      pCombo->GetLBText(i, text);
      texts.Add(text);
    }
    // The number, the drop button and the combo's borders: the name keeps the rest.
    need = WidestText(pCombo, texts) + ::GetSystemMetrics(SM_CXVSCROLL) + 4;
  }
  return std::max(0, std::min({need, kUsual, nSpan / 2}));
}

CString NewsText(const CString& s) {
  CString t = s;
  t.TrimRight();
  return t;
}

}  // namespace

BEGIN_MESSAGE_MAP(CMiniOrderWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_ERASEBKGND()
  ON_WM_CTLCOLOR()
  ON_MESSAGE(WM_TIV_RCV_DATA, &CMiniOrderWnd::OnNotifyDataLoad)
  ON_MESSAGE(WM_TIV_NOTIFY_TRADE, &CMiniOrderWnd::OnNotifyTrade)
  ON_MESSAGE(WM_TIV_RT_BUFFER_READY, &CMiniOrderWnd::OnThreadReturn)
  ON_MESSAGE(WM_TIV_QUERY_SPIN_PRICE, &CMiniOrderWnd::GetSpinPrice)
END_MESSAGE_MAP()

CMiniOrderWnd::CMiniOrderWnd() : m_clrBack(TIV_AFX_DATA::GetData().clrOrderPanelRed) { m_frame.Init(); }

CMiniOrderWnd::~CMiniOrderWnd() {
  StopReceiver();
  WipeSecrets();
}

void CMiniOrderWnd::WipeSecrets() {
  volatile char* p = m_frame.szPassword;
  for (size_t i = 0; i < sizeof m_frame.szPassword; ++i) p[i] = 0;
}

BOOL CMiniOrderWnd::Create(CWnd* pParent, const RECT& rect, UINT nID) {
  WNDCLASS wc{};
  HINSTANCE hInst = AfxGetInstanceHandle();
  if (!::GetClassInfo(hInst, "MiniOrderWnd", &wc)) {
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ::DefWindowProc;
    wc.hInstance = hInst;
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = nullptr;
    wc.lpszClassName = "MiniOrderWnd";
    if (!AfxRegisterClass(&wc)) return FALSE;
  }
  m_pDialog = dynamic_cast<COrderDlg*>(pParent);
  return CWnd::CreateEx(0, "MiniOrderWnd", "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, rect, pParent, nID);
}

int CMiniOrderWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  auto* p = basekit::CreateQuoteReceiver(this, WM_TIV_RT_BUFFER_READY);
  if (p == nullptr) return 0;  // the window works without real-time updates
  p->ResumeThread();
  m_pThread = p;  // delivers only while an instrument is registered
  return 0;
}

void CMiniOrderWnd::StopReceiver() {
  if (m_pThread == nullptr) return;
  SiseHogaAutoUpdateOFF();
  CCurPriceUpdateRcvThread* p = m_pThread;
  m_pThread = nullptr;
  // Unregisters, stops delivery and drops the buffer; the worker ends and frees itself.
  p->StopThread();
}

void CMiniOrderWnd::OnDestroy() {
  StopReceiver();
  m_controlSet.DestoryControls();
  CWnd::OnDestroy();
}

// ---- Start values -----------------------------------------------------------------------

// A modify takes the quantity the trader leaves in the quantity input (the working order's
// unfilled lots to start with); a cancel takes the whole order.
void CMiniOrderWnd::SetWorkingCountKind(int nWorking) {
  const int nKind = nWorking == 4 ? 1 : 0;
  m_controlSet.SetValue(TCF_COUNT_KIND, nKind);
  if (CWnd* pCountKind = m_controlSet.GetControlWnd(TCF_COUNT_KIND)) m_controlSet.OnNotifyItemChange(pCountKind, nKind);
}

int CMiniOrderWnd::SetValueByParent(const ORDERDLG_INFO& info, int nMode) {
  if (info.pCodeTable == nullptr) return 0;
  CODE_TABLE* pCode = info.pCodeTable;
  m_strParentOrderNo = CString(info.szParentOrderNo, static_cast<int>(strnlen(info.szParentOrderNo, 21)));
  m_strParentOrderNo.Trim();
  m_frame.nQty = info.nQty;
  const int d = PriceDecimals(pCode);
  m_frame.nPrice = info.dPrice == static_cast<double>(kNotGiven)
                       ? kNotGiven
                       : static_cast<int>(std::lround(info.dPrice * std::pow(10.0, d)));
  m_pCodeTable = pCode;
  m_frame.pCodeTable = pCode;
  m_nMode = nMode;
  // A modify's replacement closes the same lots as the order it replaces.
  if (nMode >= 2 && nMode <= 5) m_frame.nCloseToday = info.nCloseFlag == 0 ? 1 : 0;
  if (nMode == 4 || nMode == 5) {
    std::memcpy(m_frame.szTargetOrderRef, info.szOrderRef, sizeof m_frame.szTargetOrderRef);
    // The parent order number fills 133 to 153 of the frame.
    std::memcpy(m_frame.szTargetExecRef, info.szParentOrderNo, sizeof info.szParentOrderNo);
    m_frame.nTargetFrontNo = info.nFrontID;
    m_frame.nTargetSessionNo = info.nSessionID;
    m_frame.nReplaceKind = info.nReplaceKind;
  }
  const int nKind = OrderKindOfMode(nMode, MarketKind(pCode));
  if (nKind != ORDERKIND_NONE) m_frame.nOrderKind = nKind;
  const char c1 = info.cCondition[0], c2 = info.cCondition[1];
  if (c1 == '3' && c2 == '1') m_frame.nOrderCond = 0;
  else if (c1 == '1' && c2 == '1') m_frame.nOrderCond = 1;
  else if (c1 == '1' && c2 == '3') m_frame.nOrderCond = 2;
  m_strAccount = CString(info.szAccount, static_cast<int>(strnlen(info.szAccount, 15)));
  m_strBrokerID = CString(info.szBrokerID, static_cast<int>(strnlen(info.szBrokerID, 11)));
  m_strUserID = CString(info.szUserID, static_cast<int>(strnlen(info.szUserID, 16)));
  if (::IsWindow(m_account.GetSafeHwnd())) m_account.ChangeBrokerIDUserID(m_strBrokerID, m_strUserID, 1);
  std::memcpy(m_frame.szAccountNo, info.szAccount, sizeof m_frame.szAccountNo);
  std::memcpy(m_frame.szPassword, info.szPassword, sizeof m_frame.szPassword);
  SetOrderFrameByParent();
  return 1;
}

void CMiniOrderWnd::SetOrderFrameByParent() {
  m_frame.cErrOrderCheck = '1';
  m_frame.cConfirmMode = '1';
  m_frame.cReqFlag = '0';
  std::memset(m_frame.szReserved3, 0, sizeof m_frame.szReserved3);
  m_frame.pCodeTable = m_pCodeTable;
  m_frame.nRepeatCount = 1;
}

void CMiniOrderWnd::SetScreenByParent(int nScreenNo, int nScreenTrNo, CWnd* pScreen) {
  m_nScreenNo = nScreenNo;
  m_nScreenTrNo = nScreenTrNo;
  m_pScreen = pScreen;
}

void CMiniOrderWnd::SetFromByParent(int nFrom, int) { m_nFrom = nFrom; }
void CMiniOrderWnd::SetNews(CString strText, int) { m_strNews = strText; }

int CMiniOrderWnd::GetOrderKind(int bFolded) {
  return bFolded ? WorkingOrderKind(m_frame.nOrderKind) : m_frame.nOrderKind;
}

// ---- Controls ---------------------------------------------------------------------------

void CMiniOrderWnd::SetControls() { CreateControls(); }

void CMiniOrderWnd::CreateControls() {
  CFont* pFont = &TIV_AFX_DATA::GetData().fontSmall;
  if (pFont->GetSafeHandle() == nullptr) pFont = nullptr;
  const CRect none(0, 0, 0, 0);
  auto label = [&](CColorStatic& st, const CString& text, DWORD dwStyle, UINT nID) {
    st.Create(text, dwStyle, none, this, nID);
    if (pFont) st.SetFont(pFont, FALSE);
    st.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  };
  m_news.Create("", 0x52800080, none, this, IDC_NEWS);
  label(m_stAccount, Piece(kStrAccountTitles, 0), 0x54000200, IDC_ACCOUNT_LABEL);
  label(m_stAccountValue, "", WS_CHILD | SS_CENTERIMAGE, IDC_ACCOUNT_VALUE);
  m_account.SetMode(0x20000, 0, 1, 1);
  m_account.SetAccCmbWidth(100);
  m_account.SetHiddenMode(0, 0, 0);
  m_account.CreateAccWnd(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, none, this, this, IDC_ACCOUNT);
  if (!m_strBrokerID.IsEmpty() && ::IsWindow(m_account.GetSafeHwnd()))
    m_account.ChangeBrokerIDUserID(m_strBrokerID, m_strUserID, 1);
  label(m_stCodeTitle, Piece(kStrFieldTitles, 0), 0x54000200, IDC_CODE_LABEL);
  label(m_stCode, "", WS_CHILD | WS_VISIBLE | SS_CENTERIMAGE, IDC_CODE);
  label(m_stNameTitle, Piece(kStrFieldTitles, 1), 0x54000200, IDC_NAME_LABEL);
  label(m_stName, "", 0x54000280, IDC_NAME);
  label(m_stSideTitle, Piece(kStrFieldTitles, 2), 0x54000200, IDC_SIDE_LABEL);
  const int nPair = m_nMode / 2 * 2;
  m_btnSide1.Create(Piece(kStrSides, nPair), 0x52020009, none, this, IDC_SIDE1);
  m_btnSide2.Create(Piece(kStrSides, nPair + 1), 0x52000009, none, this, IDC_SIDE2);
  label(m_stOrderNoTitle, Piece(kStrFieldTitles, 3), 0x54000200, IDC_ORDERNO_LABEL);
  label(m_stOrderNo, "", WS_CHILD | WS_VISIBLE | SS_CENTERIMAGE, IDC_ORDERNO);
  CString strToday = ResString(kStrToday);
  const int nBreak = strToday.FindOneOf("\r\n");
  if (nBreak >= 0) strToday = strToday.Left(nBreak);
  m_chkToday.Create(strToday, 0x54000002, none, this, IDC_TODAY);
  m_chkToday.SetBkMode(TRANSPARENT);
  m_chkToday.SetCheck(m_frame.nCloseToday == 0 ? 1 : 0);
  CWnd* buttons[] = {&m_btnSide1, &m_btnSide2, &m_chkToday};
  for (CWnd* p : buttons)
    if (pFont && p->GetSafeHwnd()) p->SetFont(pFont, FALSE);
  if (::IsWindow(m_account.GetSafeHwnd())) m_account.SetFocus();
  EnableToolTips(TRUE);
}

int CMiniOrderWnd::MoveControls() {
  CRect rc;
  GetClientRect(&rc);
  const int cx = rc.Width();
  int row = 10;
  auto place = [&](CWnd& w, int x, int width) {
    if (w.GetSafeHwnd()) w.SetWindowPos(nullptr, x, row, width, kRowHeight, SWP_NOZORDER | SWP_NOACTIVATE);
  };
  auto show = [](CWnd& w, bool bShow) {
    if (w.GetSafeHwnd()) w.ShowWindow(bShow ? SW_SHOW : SW_HIDE);
  };
  if (m_nFrom != 0) {
    if (m_news.GetSafeHwnd()) m_news.SetWindowPos(nullptr, 10, 10, cx - 20, 20, SWP_NOZORDER | SWP_NOACTIVATE);
    show(m_news, true);
    row = 39;
  }
  const bool bWorking = m_nMode == 4 || m_nMode == 5;
  place(m_stAccount, kLabelX, kLabelWidth);
  if (!bWorking) {
    show(m_stAccountValue, false);
    const int span = std::max(0, cx - kValueX - 2);
    m_account.SetAccCmbWidth(AccountComboWidth(m_account, span));
    place(m_account, kValueX, span);
    show(m_account, true);
    if (m_account.GetSafeHwnd()) m_account.SetFocus();
  } else {
    place(m_stAccountValue, kValueX, std::max(0, cx - kValueX - 2));
    show(m_stAccountValue, true);
    show(m_account, false);
  }
  row += kRowStep;
  place(m_stCodeTitle, kLabelX, kLabelWidth);
  place(m_stCode, kValueX, cx - 82);
  row += kRowStep;
  place(m_stNameTitle, kLabelX, kLabelWidth);
  place(m_stName, kValueX, cx - 82);
  row += kRowStep;
  place(m_stSideTitle, kLabelX, kLabelWidth);
  place(m_btnSide1, kValueX, 78);
  place(m_btnSide2, 170, cx - 172);
  row += kRowStep;
  if (bWorking) {
    place(m_stOrderNoTitle, kLabelX, kLabelWidth);
    place(m_stOrderNo, kValueX, cx - 82);
    show(m_stOrderNoTitle, true);
    show(m_stOrderNo, true);
    row += kRowStep;
  } else {
    show(m_stOrderNoTitle, false);
    show(m_stOrderNo, false);
  }
  const bool bToday = (m_nMode == 2 || m_nMode == 3) && m_pCodeTable &&
                      IsShanghaiType(FieldText(m_pCodeTable->szExchangeId, sizeof m_pCodeTable->szExchangeId, FieldTrim::TrailingSpaces));
  if (bToday) {
    place(m_chkToday, kValueX, kLabelWidth);
    show(m_chkToday, true);
    row += kRowStep;
  } else {
    show(m_chkToday, false);
  }
  m_nTradeTop = row;
  const int nHeight = GetTradeHeight(row);
  m_rcFrame = CRect(rc.left, rc.top, rc.right, nHeight + 5);
  InitValue();
  return rc.bottom - 5 - nHeight;
}

int CMiniOrderWnd::GetTradeHeight(int nTop) {
  const int nKind = GetOrderKind(1);
  int h = nTop;
  if (nKind != 4 && nKind != 5) h += kRowStep;
  return h + 2 * m_nRowGap + 48;
}

void CMiniOrderWnd::InitValue() {
  if (m_news.GetSafeHwnd()) {
    m_news.m_strText = NewsText(m_strNews);
    m_news.m_bNeedMeasure = TRUE;
    m_news.ShowWindow(m_nFrom != 0 ? SW_SHOW : SW_HIDE);
  }
  if (m_pCodeTable) {
    if (m_stName.GetSafeHwnd()) m_stName.SetWindowText(CCodeTableMan::GetContMergeName(m_pCodeTable));
    if (m_stCode.GetSafeHwnd()) m_stCode.SetWindowText(CCodeTableMan::GetDisplayShorCodeString(m_pCodeTable));
  }
  if (!m_strAccount.IsEmpty() && m_stAccountValue.GetSafeHwnd())
    m_stAccountValue.SetWindowText(CreateDisplayKeja(m_strAccount));
  if (!m_strBrokerID.IsEmpty() && !m_strUserID.IsEmpty() && ::IsWindow(m_account.GetSafeHwnd()))
    m_account.ChangeBrokerIDUserID(m_strBrokerID, m_strUserID, 1);
  if (m_pDialog) m_pDialog->OrderButtonState(TRUE);
  const int k = m_frame.nOrderKind;
  if (k >= 0 && k <= 9) {
    const bool bSecond = k == 1 || k == 3 || k == 6 || k == 7 || k == 9;
    OnChangeMeme(bSecond ? IDC_SIDE2 : IDC_SIDE1);
  } else {
    CreateTradeControls(m_nTradeTop);
  }
  const int nWorking = GetOrderKind(1);
  if (nWorking == 4 || nWorking == 5) {
    if (m_stOrderNo.GetSafeHwnd()) m_stOrderNo.SetWindowText(m_strParentOrderNo);
    SetWorkingCountKind(nWorking);
  }
}

void CMiniOrderWnd::ApplyModeColours() {
  m_clrBack = dealpad::OrderModeColour(m_nMode);
  m_btnSide1.SetBackColor(m_clrBack);
  m_btnSide2.SetBackColor(m_clrBack);
  if (::IsWindow(m_account.GetSafeHwnd())) m_account.SetBackColor(m_clrBack);
}

void CMiniOrderWnd::OnChangeMeme(UINT nID) {
  const bool bFirst = nID == IDC_SIDE1;
  m_btnSide1.SetCheck(bFirst ? 1 : 0);
  m_btnSide2.SetCheck(bFirst ? 0 : 1);
  const int nPair = m_nMode / 2 * 2;
  m_nMode = nPair + (bFirst ? 0 : 1);
  static const int kinds[6] = {ORDERKIND_BUY_OPEN,  ORDERKIND_SELL_OPEN, ORDERKIND_SELL_CLOSE,
                               ORDERKIND_BUY_CLOSE, ORDERKIND_MODIFY,    ORDERKIND_CANCEL};
  m_frame.nOrderKind = kinds[m_nMode];
  ApplyModeColours();
  if (m_pDialog) m_pDialog->ChangeGubun(m_nMode);
  CreateTradeControls(m_nTradeTop);
  if (CWnd* p = m_controlSet.GetControlWnd(TCF_COUNT)) p->RedrawWindow();
  if (CWnd* p = m_controlSet.GetControlWnd(TCF_PRICE)) p->RedrawWindow();
  Invalidate();
}

void CMiniOrderWnd::OnClickToday() {
  m_frame.nCloseToday = m_chkToday.GetCheck() ? 0 : 1;
}

BOOL CMiniOrderWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT nID = LOWORD(wParam);
  const UINT nCode = HIWORD(wParam);
  if (nCode == BN_CLICKED && (nID == IDC_SIDE1 || nID == IDC_SIDE2)) {
    OnChangeMeme(nID);
    return TRUE;
  }
  if (nCode == BN_CLICKED && nID == IDC_TODAY) {
    const BOOL bDone = CWnd::OnCommand(wParam, lParam);  // the box turns its check first
    OnClickToday();
    return bDone;
  }
  return CWnd::OnCommand(wParam, lParam);
}

int CMiniOrderWnd::CreateTradeControls(int nTop) {
  m_controlSet.DestoryControls();
  ORDERSET_STRUCT settings{};
  COrderSetupDlg::LoadParam(settings);
  TRADE_CONTROL_SET s;
  const int nWorking = GetOrderKind(1);
  const char k = MarketKind(m_pCodeTable);
  const bool bExchange = ExchangeMarket(k);
  s.nTradeKind = nWorking;
  s.nOverTimeMode = 0;
  s.pCodeTable = m_pCodeTable;
  CFont* pFont = &TIV_AFX_DATA::GetData().fontSmall;
  s.pFont = pFont->GetSafeHandle() ? pFont : nullptr;
  auto title = [](TRADE_CONTROL_INFO& info, const CString& text) {
    std::memset(info.szTitle, 0, sizeof info.szTitle);
    std::memcpy(info.szTitle, static_cast<LPCSTR>(text), static_cast<size_t>(std::min(20, text.GetLength())));
  };
  int row = nTop;
  if (bExchange && nWorking != 4 && nWorking != 5) {
    title(s.DealKind, Piece(kStrRowTitles, 0));
    s.DealKind.rcTitle = CRect(10, row, 40, row + kRowHeight);
    s.DealKind.nCtrlID = IDC_PRICE_TYPE;
    s.DealKind.rcCtrl = CRect(80, row, 150, row + 245);
    s.DealCondition.nCtrlID = IDC_CONDITION;
    s.DealCondition.rcCtrl = CRect(152, row, 230, row + 245);
    s.DealCondition.rcTitle = CRect(0, 0, 0, 0);
    row += kRowStep;
  }
  // The quantity and price rows: title, edit, spin and select button with its picture.
  auto editRow = [&](TRADE_EDIT_INFO& edit, TRADE_SELECT_INFO& select, int nTitle, UINT nID, int nBitmapID) {
    title(edit.Info, Piece(kStrRowTitles, nTitle));
    edit.Info.rcTitle = CRect(10, row, 40, row + kRowHeight);
    edit.Info.nCtrlID = nID;
    edit.Info.rcCtrl = CRect(80, row, 189, row + kRowHeight);
    edit.rcSpin = CRect(189, row, 205, row + kRowHeight);
    select.nBitmapID = nBitmapID;
    select.clrButtonBack = static_cast<int>(m_clrBack);
    if (bExchange) select.dwButtonStyle = 0x50000000;
    select.rcButton = CRect(206, row, 230, row + kRowHeight);
  };
  editRow(s.DealCount, s.CountSelect, 2, IDC_QUANTITY, bExchange ? 651 : 665);
  row += kRowStep;
  editRow(s.DealPrice, s.PriceSelect, 3, IDC_PRICE, bExchange || k == 'G' ? 664 : 666);
  m_controlSet.Create(this, &s, 1);
  m_controlSet.SetTradeKind(nWorking);
  if (bExchange && settings.fuopt.nPriceVolSet) m_controlSet.SetValue(TCF_COUNT, settings.fuopt.nVolValue);
  if (nWorking == 4 || nWorking == 5) SetWorkingCountKind(nWorking);
  if (m_frame.nPrice != kNotGiven) {
    m_controlSet.SetValue(TCF_PRICE, m_frame.nPrice);
    if (!bExchange) {
      m_controlSet.SetValue(TCF_STOP_PRICE, m_frame.nPrice);
      m_market.dCurrent = m_frame.nPrice;
    }
  }
  if (m_frame.nQty != kNotGiven) m_controlSet.SetValue(TCF_COUNT, m_frame.nQty);
  RequestCurrentPrice(m_pCodeTable);
  Invalidate();
  return row + kRowHeight + 5;
}

void CMiniOrderWnd::SetFocusByParent() {
  CWnd& side = m_btnSide2.GetCheck() ? m_btnSide2 : m_btnSide1;
  if (side.GetSafeHwnd()) side.SetFocus();
}

// ---- Current price ------------------------------------------------------------------------

void CMiniOrderWnd::RequestCurrentPrice(CODE_TABLE* pCode) {
  if (pCode == nullptr || MarketKind(pCode) == 'G') return;
  CWnd* pMain = AfxGetMainWnd();
  if (pMain == nullptr || !::IsWindow(pMain->GetSafeHwnd())) return;
  char input[40];
  CopyField(input, 9, FieldText(pCode->szExchangeId, sizeof pCode->szExchangeId, FieldTrim::TrailingSpaces), ' ');
  CopyField(input + 9, 31, FieldText(pCode->szCode, sizeof pCode->szCode, FieldTrim::TrailingSpaces), '\0');
  gateway::SendDataRequest(pMain->GetSafeHwnd(), GetSafeHwnd(), kTrSnapshot, input);
}

LRESULT CMiniOrderWnd::OnNotifyDataLoad(WPARAM wParam, LPARAM lParam) {
  const auto* head = reinterpret_cast<const DATA_RCVHEADER*>(lParam);
  if (head == nullptr) return 0;
  if (head->nResult != 0 && head->nTrCode == kTrSnapshot) {
    // No box over a dialog that waits for its price: it starts without the snapshot.
    StartWithoutSnapshot();
    return 0;
  }
  if (head->nResult != 0) {
    const CString strMessage(head->szMessage, static_cast<int>(strnlen(head->szMessage, sizeof head->szMessage)));
    ScreenMsgBox(1, 0, this, MB_ICONSTOP, strMessage);
    return 0;
  }
  if (head->nTrCode == kTrSnapshot)
    RcvCurrentData(reinterpret_cast<const char*>(head) + sizeof(DATA_RCVHEADER), static_cast<int>(wParam));
  return 1;
}

void CMiniOrderWnd::StartWithoutSnapshot() {
  CODE_TABLE* pCode = m_pCodeTable;
  if (pCode == nullptr) return;
  if (m_frame.nPrice == kNotGiven) {
    // Asked as exchange (9) and code (31); the price comes back as text at +40.
    char buffer[72] = {};
    CopyField(buffer, 9, FieldText(pCode->szExchangeId, sizeof pCode->szExchangeId, FieldTrim::TrailingSpaces), ' ');
    CopyField(buffer + 9, 31, FieldText(pCode->szCode, sizeof pCode->szCode, FieldTrim::TrailingSpaces), '\0');
    CWnd* pMain = AfxGetMainWnd();
    double dLast = 0;
    bool bLast = false;
    if (pMain != nullptr && ::IsWindow(pMain->GetSafeHwnd()) &&
        pMain->SendMessage(WM_TIV_GET_LAST_QUOTE, reinterpret_cast<WPARAM>(GetSafeHwnd()), reinterpret_cast<LPARAM>(buffer)) != 0) {
      buffer[sizeof buffer - 1] = '\0';
      dLast = ConvertStringToDouble(CString(buffer + 40));
      bLast = std::isfinite(dLast) && dLast > 0;
    }
    if (bLast) {
      const int nPrice = static_cast<int>(std::lround(dLast * std::pow(10.0, PriceDecimals(pCode))));
      m_market.dCurrent = nPrice;
      m_controlSet.SetValue(TCF_PRICE, nPrice);
      m_controlSet.SetValue(TCF_STOP_PRICE, nPrice);
    } else {
      m_controlSet.SetControlClear(TCF_PRICE | TCF_STOP_PRICE);
    }
  }
  SiseHogaAutoUpdateOFF();
  if (SiseHogaAutoUpdateON(pCode)) m_pRegistered = pCode;
}

int CMiniOrderWnd::RcvCurrentData(const char* pData, int nLength) {
  if (pData == nullptr || nLength < 40) return 0;
  const CString strCode = FieldText(pData + 9, 31, FieldTrim::TrailingSpaces), strExchange = FieldText(pData, 9, FieldTrim::TrailingSpaces);
  CODE_TABLE* pCode = CCodeTableMan::GetCodeRecord(strCode, strExchange);
  if (pCode == nullptr) return 0;
  const int d = PriceDecimals(pCode);
  MiniMarket market;
  if (!ReadSnapshot(pData, nLength, d, market)) return 0;  // a short answer changes nothing
  m_market = market;
  const char k = MarketKind(pCode);
  bool bPrice = false;
  double dPrice = 0;
  if (m_pDialog && m_pDialog->GetTickerValue()) {
    const int nKind = m_pDialog->GetTickerPriceKind();
    const double scale = std::pow(10.0, d);
    bPrice = true;
    switch (nKind) {
      case 0: dPrice = market.dBid[0]; break;
      case 1: dPrice = market.dAsk[0]; break;
      case 2: dPrice = market.dUpper; break;
      case 3: dPrice = market.dLower; break;
      case 4: dPrice = std::round(ConvertStringToDouble(CString(pData + 125, 16)) * scale); break;
      case 5: dPrice = std::round(ConvertStringToDouble(CString(pData + 141, 16)) * scale); break;
      case 6: dPrice = market.dCurrent; break;
      default:
        if (nKind >= 7 && nKind <= 11) {
          const double c = market.dCurrent / scale;
          dPrice = std::round(GetSignalPrice(pCode, c, m_nMode == 0, market.dUpper / scale, market.dLower / scale, c,
                                             nKind - 6) *
                              scale);
        } else {
          bPrice = false;
        }
    }
  } else {
    if (InChars(k, "1289L")) return 1;
    if (ExchangeMarket(k)) {
      ORDERSET_STRUCT settings{};
      COrderSetupDlg::LoadParam(settings);
      int nKind = 0;
      if (m_nMode == 0 || m_nMode == 3) nKind = settings.fuopt.nMesuPrice;
      else if (m_nMode == 1 || m_nMode == 2) nKind = settings.fuopt.nMedoPrice;
      else if (m_nMode == 4) nKind = settings.fuopt.nModifyPrice;
      else return 1;
      bPrice = PriceOfKind(market, nKind, dPrice);
    }
    if (bPrice) {
      ORDERSET_STRUCT settings{};
      COrderSetupDlg::LoadParam(settings);
      if (m_frame.nQty == kNotGiven && settings.fuopt.nPriceVolSet)
        m_controlSet.SetValue(TCF_COUNT, settings.fuopt.nVolValue);
    }
  }
  if (!(bPrice && dPrice == -32768) && m_frame.nPrice == kNotGiven) {
    if (bPrice) {
      const int nPrice = static_cast<int>(std::lround(dPrice));
      m_controlSet.SetValue(TCF_PRICE, nPrice);
      m_controlSet.SetValue(TCF_STOP_PRICE, nPrice);
    } else {
      m_controlSet.SetControlClear(TCF_PRICE | TCF_STOP_PRICE);
    }
  }
  if (m_pDialog && m_pDialog->GetTickerValue() && m_frame.nQty == kNotGiven) {
    ORDERSET_STRUCT settings{};
    COrderSetupDlg::LoadParam(settings);
    if (settings.fuopt.nPriceVolSet) m_controlSet.SetValue(TCF_COUNT, settings.fuopt.nVolValue);
  }
  SiseHogaAutoUpdateOFF();
  if (SiseHogaAutoUpdateON(pCode)) m_pRegistered = pCode;
  return 1;
}

// ---- Real time --------------------------------------------------------------------------

namespace {
void SendRegistration(CCurPriceUpdateRcvThread* pThread, CODE_TABLE* pCode, int nMode) {
  AUTOUPDATE_SETINFO entry;
  CopyField(entry.szCode, 31, FieldText(pCode->szCode, sizeof pCode->szCode, FieldTrim::TrailingSpaces), '\0');
  CopyField(entry.szExchange, 9, FieldText(pCode->szExchangeId, sizeof pCode->szExchangeId, FieldTrim::TrailingSpaces), ' ');
  entry.cCodeKind = ' ';
  entry.nFieldMask = AUTOUPDATE_BIT_TICK;
  AUTOUPDATE_REQUEST request{1, 0, 'N', nMode, 1, &entry};
  CWnd* pMain = AfxGetMainWnd();
  if (pMain == nullptr || !::IsWindow(pMain->GetSafeHwnd())) return;
  if (pThread)
    pThread->SendRegistration(pMain->GetSafeHwnd(), WM_TIV_REGISTER_REALTIME, &request);
  else
    pMain->SendMessage(WM_TIV_REGISTER_REALTIME, 0, reinterpret_cast<LPARAM>(&request));
}
}  // namespace

int CMiniOrderWnd::SiseHogaAutoUpdateON(CODE_TABLE* pCode) {
  if (pCode == nullptr) return 0;
  SendRegistration(m_pThread, pCode, 1);
  m_bBusy = 0;
  if (m_pThread) m_pThread->SetSuspendMode(1);
  return 1;
}

void CMiniOrderWnd::SiseHogaAutoUpdateOFF() {
  if (m_pRegistered == nullptr) return;
  SendRegistration(m_pThread, m_pRegistered, 0);
  if (m_pThread) {
    m_pThread->SetSuspendMode(0);
    m_pThread->CleanUp();
  }
  m_pRegistered = nullptr;
}

BOOL CMiniOrderWnd::IsTicker() { return m_pDialog && m_pDialog->GetTickerValue(); }

LRESULT CMiniOrderWnd::OnThreadReturn(WPARAM, LPARAM) {
  basekit::ServeRcvBatch(m_pThread, m_bBusy, false, [&](CPtrArray& items) {
    for (INT_PTR i = 0; i < items.GetSize(); ++i) HandleRecord(items[i]);
  });
  return 0;
}

void CMiniOrderWnd::HandleRecord(const void* pNode) {
  const auto* push = static_cast<const RT_PUSH*>(pNode);
  if (push == nullptr || push->pData == nullptr || m_pRegistered == nullptr) return;
  const int d = PriceDecimals(m_pRegistered);
  const double scale = std::pow(10.0, d);
  auto scaled = [&](const char* field) { return std::round(ConvertStringToDouble(CString(field, 16)) * scale); };
  // The first quote after a registration counts as a quote.
  if (push->nKind == TIV_PUSH_TICK || push->nKind == TIV_PUSH_FIRST_TICK) {
    const auto* tick = basekit::PushRecord<const RT_TICK>(push);
    if (tick == nullptr || !SameCode(tick->szCode, m_pRegistered->szCode)) return;
    m_market.dCurrent = scaled(tick->szPrice);
    m_market.dAsk[0] = scaled(tick->szAsk1);
    m_market.dBid[0] = scaled(tick->szBid1);
  } else if (push->nKind == TIV_PUSH_HOKA) {
    const auto* hoka = basekit::PushRecord<const RT_HOKA>(push);
    if (hoka == nullptr || !SameCode(hoka->szCode, m_pRegistered->szCode)) return;
    for (int i = 0; i < 5; ++i) {
      m_market.dBid[i] = scaled(hoka->level[i].szBid);
      m_market.dAsk[i] = scaled(hoka->level[i].szAsk);
    }
  }
}

LRESULT CMiniOrderWnd::GetSpinPrice(WPARAM wParam, LPARAM) {
  auto* pOut = reinterpret_cast<double*>(wParam);
  if (pOut == nullptr || m_pCodeTable == nullptr) return 1;
  ORDERSET_STRUCT settings{};
  COrderSetupDlg::LoadParam(settings);
  const int nWorking = GetOrderKind(1);
  int nKind = 7;
  if (ExchangeMarket(MarketKind(m_pCodeTable))) {
    if (nWorking == 4) nKind = settings.fuopt.nModifyPrice;
    else if (nWorking == 1) nKind = settings.fuopt.nMedoPrice;
    else if (nWorking == 0) nKind = settings.fuopt.nMesuPrice;
  }
  double dPrice = m_market.dCurrent;
  if (nKind != 7) {
    double x = 0;
    if (PriceOfKind(m_market, nKind, x)) dPrice = x;
  }
  const int d = PriceDecimals(m_pCodeTable);
  double v = std::trunc(dPrice);
  if (d > 0) v /= std::pow(10.0, d);
  *pOut = v;
  return 1;
}

// ---- Sending ------------------------------------------------------------------------------

int CMiniOrderWnd::RequestJumun(ORDER_COMMONFRAME& out) {
  CString strAccount, strPassword;
  if (::IsWindow(m_account.GetSafeHwnd())) m_account.GetAccNoPass(strAccount, strPassword);
  TRADE_CONTROL_SET s;
  int nFailed = 0;
  m_controlSet.GetResult(s, nFailed, 0);
  if (m_pCodeTable == nullptr) {
    ScreenMsgBox(4, kStrNoSymbol, this, MB_ICONSTOP);
    return -1;
  }
  s = TRADE_CONTROL_SET();
  if (!m_controlSet.GetResult(s, nFailed, 0)) {
    const UINT nID = nFailed == TCF_COUNT ? static_cast<UINT>(kStrNoQuantity) : nFailed == TCF_PRICE ? static_cast<UINT>(kStrNoPrice) : 0u;
    ScreenMsgBox(4, nID, this, MB_ICONSTOP, nID ? nullptr : "");
    m_controlSet.SetControlFocus(static_cast<unsigned>(nFailed));
    return -1;
  }
  const int nPriceType = s.DealKind.nValue;
  const int nPrice = s.DealPrice.Info.nValue;
  const int nQty = s.DealCount.Info.nValue;
  if (MarketKind(m_pCodeTable) == 'E') {
    if (nPriceType == -1 && m_frame.nOrderKind != ORDERKIND_CANCEL) {
      ScreenMsgBox(0, 0, this, MB_ICONSTOP, kCheckOrderType);
      return -1;
    }
    const bool bLimitType = nPriceType == 0 || nPriceType == 5 || nPriceType == 10 || nPriceType == 20 ||
                            nPriceType == 100 || nPriceType == 200;
    if (nPrice == 0 && bLimitType) {
      ScreenMsgBox(4, kStrNoPrice, this, MB_ICONSTOP);
      return -1;
    }
    if (nPrice != 0 && nQty == 0) {
      ScreenMsgBox(4, kStrNoQuantity, this, MB_ICONSTOP);
      return -1;
    }
  }
  std::memset(m_frame.szAccountNo, 0, sizeof m_frame.szAccountNo + sizeof m_frame.szPassword);
  std::memcpy(m_frame.szAccountNo, static_cast<LPCSTR>(strAccount),
              static_cast<size_t>(std::min(15, strAccount.GetLength())));
  std::memcpy(m_frame.szPassword, static_cast<LPCSTR>(strPassword),
              static_cast<size_t>(std::min(40, strPassword.GetLength())));
  volatile char* pw = strPassword.GetBuffer();
  for (int i = 0; i < strPassword.GetLength(); ++i) pw[i] = 0;
  strPassword.ReleaseBuffer(0);
  m_frame.nPrice = nPrice;
  // A modify keeps the working order's quantity unless the trader changed it: then it
  // modifies that many lots.
  const bool bModifyPart = m_nMode == 4 && s.CountKind.nValue == 1 && nQty > 0;
  if (m_nMode != 4 || bModifyPart) m_frame.nQty = nQty;
  m_frame.nRepeatCount = 1;
  m_frame.nPriceType = nPriceType;
  // A condition combo without a value (-1: disabled or empty) keeps the caller's condition.
  if (m_nMode != 4 && s.DealCondition.nValue >= 0) m_frame.nOrderCond = s.DealCondition.nValue;
  m_frame.nScreenTrNo = m_nScreenTrNo;
  m_frame.pCodeTable = m_pCodeTable;
  m_frame.nScreenNo = m_nScreenNo;
  CWnd* pNotified = m_pScreen ? m_pScreen : AfxGetMainWnd();
  m_frame.nReqWnd = pNotified ? static_cast<int>(reinterpret_cast<INT_PTR>(pNotified->GetSafeHwnd())) : 0;
  if (m_nMode == 4 || m_nMode == 5) m_frame.cAllOrPart = s.CountKind.nValue == 1 ? '0' : '1';
  CString strBroker, strUser;
  if (::IsWindow(m_account.GetSafeHwnd()) && m_account.GetBrokerIDUserID(strBroker, strUser)) {
    std::memset(m_frame.szAccountNo, 0, sizeof m_frame.szAccountNo);
    std::memcpy(m_frame.szAccountNo, static_cast<LPCSTR>(strUser), static_cast<size_t>(std::min(15, strUser.GetLength())));
  }
  CWnd* pMain = AfxGetMainWnd();
  const LRESULT lr = pMain ? pMain->SendMessage(WM_TIV_SEND_INTEGRATION_ORDER, 0, reinterpret_cast<LPARAM>(&m_frame)) : 0;
  if (lr != 3) return -1;
  out = m_frame;
  return m_frame.nOrderSeqNo;
}

// ---- Notices, keys, painting --------------------------------------------------------------

LRESULT CMiniOrderWnd::OnNotifyTrade(WPARAM wParam, LPARAM lParam) {
  const auto* head = reinterpret_cast<const TRADE_NOTIFY_HEADER*>(wParam);
  if (head == nullptr || head->nResult == 0) return 0;
  // A refused order: the notice's prepared text, else the refusal text of its data.
  CString strText;
  const char* pData = reinterpret_cast<const char*>(lParam);
  if (head->nResult == -1 && pData && head->nDataLen > 0)
    strText = CString(pData, static_cast<int>(strnlen(pData, static_cast<size_t>(head->nDataLen))));
  else if (pData && head->nDataLen >= static_cast<int>(sizeof(RCV_CONTRACT)))
    strText = GetRejectCodeMsg(reinterpret_cast<RCV_CONTRACT*>(const_cast<char*>(pData)));
  strText.Trim();
  ScreenMsgBox(3, 0, this, MB_ICONSTOP | MB_TOPMOST, strText);
  return -1;
}

CWnd* CMiniOrderWnd::NextFocus(HWND hFocus) {
  auto enabled = [this](UINT nID) -> CWnd* {
    CWnd* p = GetDlgItem(static_cast<int>(nID));
    return p && p->IsWindowEnabled() ? p : nullptr;
  };
  auto contains = [hFocus](CWnd* p) { return p && (p->m_hWnd == hFocus || ::IsChild(p->m_hWnd, hFocus)); };
  CWnd* pOk = m_pDialog ? m_pDialog->GetDlgItem(IDOK) : nullptr;
  const int nWorking = GetOrderKind(1);
  CWnd* pKind = nWorking == 4 || nWorking == 5 ? enabled(IDC_COUNT_KIND) : nullptr;
  if (hFocus == m_btnSide1.m_hWnd || hFocus == m_btnSide2.m_hWnd) {
    if (CWnd* p = enabled(IDC_QUANTITY)) return p;
    if (CWnd* p = enabled(IDC_PRICE)) return p;
    return pKind ? pKind : pOk;
  }
  if (contains(GetDlgItem(IDC_QUANTITY))) {
    if (CWnd* p = enabled(IDC_PRICE)) return p;
    return pKind ? pKind : pOk;
  }
  if (contains(GetDlgItem(IDC_PRICE))) {
    CWnd* p = nWorking == 4 || nWorking == 5 ? GetDlgItem(IDC_COUNT_KIND) : nullptr;
    return p ? p : pOk;
  }
  if (contains(GetDlgItem(IDC_COUNT_KIND))) return pOk;
  return nullptr;
}

BOOL CMiniOrderWnd::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_TAB)) {
    if (CWnd* pNext = NextFocus(::GetFocus())) pNext->SetFocus();
    return TRUE;
  }
  return CWnd::PreTranslateMessage(pMsg);
}

BOOL CMiniOrderWnd::OnEraseBkgnd(CDC* pDC) {
  CRect rc;
  GetClientRect(&rc);
  pDC->FillSolidRect(&rc, m_clrBack);
  const int l = m_rcFrame.left, t = m_rcFrame.top, r = m_rcFrame.right, b = m_rcFrame.bottom;
  CPen grey(PS_SOLID, 1, RGB(160, 160, 160)), white(PS_SOLID, 1, RGB(255, 255, 255));
  CPen* pOld = pDC->SelectObject(&grey);
  pDC->MoveTo(l + 1, b - 1);
  pDC->LineTo(l + 1, t + 1);
  pDC->LineTo(r - 2, t + 1);
  pDC->LineTo(r - 2, b - 1);
  pDC->LineTo(l + 1, b - 1);
  pDC->SelectObject(&white);
  pDC->MoveTo(l + 2, b - 2);
  pDC->LineTo(l + 2, t + 2);
  pDC->LineTo(r - 2, t + 2);
  pDC->MoveTo(r - 1, t + 1);
  pDC->LineTo(r - 1, b);
  pDC->LineTo(l, b);
  pDC->SelectObject(pOld);
  return TRUE;
}

HBRUSH CMiniOrderWnd::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  if (nCtlColor == CTLCOLOR_STATIC || nCtlColor == CTLCOLOR_BTN) {
    pDC->SetBkColor(m_clrBack);
    return ModeBrush(m_nMode);
  }
  return CWnd::OnCtlColor(pDC, pWnd, nCtlColor);
}

// ---- The account window's callbacks -------------------------------------------------------

int CMiniOrderWnd::RequestAccountInfo(CString, CString, int) { return 1; }
int CMiniOrderWnd::SelChangeAccCombo(CString) { return 1; }
void CMiniOrderWnd::SetMessageInfo(CString) {}
int CMiniOrderWnd::EnChangeEditPW(CString) { return 1; }
