// The strategy order road: a strategy's order request checked and turned into the terminal's
// order frame, refusals reported, and the trade notices of the host's orders turned into the
// engine's order responses and fill notices.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "autopanel/strategyhost.h"
#include "basekit/convert.h"
#include "basekit/resourcestring.h"
#include "basekit/window_messages.h"
#include "dealpad/ordertexts.h"
#include "dock.h"
#include "gateway/commdef.h"
#include "gateway/orderrecords.h"
#include "platform/secrets.h"
#include "autopanel/screen.h"
#include "symboltable/symboltable.h"
#include "tradewatch/accountbooks.h"
#include "tradewatch/trademanager.h"

namespace orderroad {

constexpr int kCheckFailed = 1000020;
constexpr int kNoPassword = 1000010;
constexpr UINT kNoSymbolText = 60973;
constexpr UINT kNoUnfilledText = 60974;
constexpr UINT kOrderTypeText = 60976;
constexpr UINT kPriceKindText = 60977;
constexpr UINT kPasswordText = 60978;
constexpr int kPasswordBuffer = 41;  // 40 characters and a terminator
constexpr int kMaxPassword = 40;

// Price kinds of the script (Part of the order request record).
constexpr int kAtMarket = 2;
constexpr int kAtLimit = 3;
constexpr int kAtStop = 4;

int g_nNextRefusal = autopanel::kFirstRefusalNumber;

// The request's order class and frame kind (the "other account" kinds: every account is
// of that kind to the order road).
struct OrderShape {
  int nClass;
  int nFrameKind;
  char cCancel;
};

OrderShape ShapeOf(int nOrderType) {
  switch (nOrderType) {
    case SPOT_ORDER_BUY: return {0, ORDERKIND_BUY_OPEN, '0'};
    case SPOT_ORDER_SELL: return {1, ORDERKIND_SELL_OPEN, '0'};
    case SPOT_ORDER_REPLACE_PRICE:
    case SPOT_ORDER_REPLACE: return {2, ORDERKIND_MODIFY, '0'};
    case SPOT_ORDER_CANCEL: return {3, ORDERKIND_CANCEL, '1'};
    case SPOT_ORDER_EXIT_LONG: return {4, ORDERKIND_SELL_CLOSE, '0'};
    case SPOT_ORDER_EXIT_SHORT: return {5, ORDERKIND_BUY_CLOSE, '0'};
    default: return {-1, ORDERKIND_NONE, '0'};
  }
}

bool RefersToUnfilled(int nOrderType) {
  return nOrderType == 4 || nOrderType == SPOT_ORDER_REPLACE_PRICE || nOrderType == SPOT_ORDER_REPLACE ||
         nOrderType == SPOT_ORDER_CANCEL;
}

// The kind of a modify's replacement, from the unfilled order's direction and offset flag.
int ReplacementKind(const GWMICHE_ITEM& row) {
  const bool buy = row.cDirection == '0';
  const bool open = row.cOffsetFlag == '0';
  if (buy) return open ? ORDERKIND_BUY_OPEN : ORDERKIND_BUY_CLOSE;
  return open ? ORDERKIND_SELL_OPEN : ORDERKIND_SELL_CLOSE;
}

CString Field(const char* p, size_t n) { return CString(p, static_cast<int>(::strnlen(p, n))); }

void PutField(char* pField, size_t nWidth, const CString& strText) {
  std::memcpy(pField, strText.GetString(), std::min<size_t>(nWidth, static_cast<size_t>(strText.GetLength())));
}

// The price as the frame carries it: times 10 to the symbol's decimals, rounded to three
// decimals and truncated; a value beyond the field is refused to 0.
int ScaledPrice(double dPrice, CODE_TABLE* pCode) {
  const char digit[2] = {pCode != nullptr ? pCode->cTickDecimals : '0', '\0'};
  const int d = std::atoi(digit);
  const double scaled = CalcDoubleValidNumber(d >= 0 ? dPrice * std::pow(10.0, d) : dPrice / std::pow(10.0, -d));
  const double whole = std::trunc(scaled);
  if (!std::isfinite(whole) || std::fabs(whole) > 2147483647.0) return 0;
  return static_cast<int>(whole);
}

}  // namespace orderroad

int CWrapSpotWnd::PeekRefusalNumber() { return orderroad::g_nNextRefusal; }

GWMICHE_ITEM* CWrapSpotWnd::FindUnfilledOrder(const char* pszAccount, const char* pszOrderNumber) {
  return m_pTradeManager != nullptr ? m_pTradeManager->GetUncontractItemOfOrderNumber(pszAccount, pszOrderNumber)
                                    : nullptr;
}

int CWrapSpotWnd::SendOrder(SPOT_ORDER_REQ* pReq) {
  if (pReq == nullptr) return 0;
  const SPOT_ORDER_REQ& req = *pReq;
  const bool lookup = orderroad::RefersToUnfilled(req.orderType);
  CODE_TABLE* code = nullptr;
  GWMICHE_ITEM* row = nullptr;
  double price = req.price;
  int priceType = orders::kPriceLimit;
  if (lookup) {
    row = FindUnfilledOrder(req.account, req.orderNumber);
    if (row != nullptr) {
      code = row->pCodeTable;
      if (req.orderType == 4) price = row->dPrice;
      if (row->cPriceType == '1') {
        priceType = orders::kPriceMarket;
        price = 0.0;
      }
    }
  } else {
    code = CCodeTableMan::GetCodeRecordByShortCode(req.code, 1);
    if (req.priceKind == 1 || req.priceKind == orderroad::kAtMarket) {
      priceType = orders::kPriceMarket;
      price = 0.0;
    }
  }
  if (m_pScreen != nullptr) m_pScreen->SetStatusBarText("");
  const orderroad::OrderShape shape = orderroad::ShapeOf(req.orderType);

  int refusal = 0;
  CString refusalText;
  if (code == nullptr) {
    refusal = orderroad::kCheckFailed;
    refusalText = basekit::ResourceString(lookup ? orderroad::kNoUnfilledText : orderroad::kNoSymbolText);
  } else if (shape.nClass < 0) {
    refusal = orderroad::kCheckFailed;
    refusalText = basekit::ResourceString(orderroad::kOrderTypeText);
  } else if (!lookup && (req.priceKind < 0 || req.priceKind > 13 || req.priceKind == orderroad::kAtStop)) {
    refusal = orderroad::kCheckFailed;
    refusalText = basekit::ResourceString(orderroad::kPriceKindText);
  }

  // The password is asked for every order; an empty one refuses it with its own text.
  char password[orderroad::kPasswordBuffer];
  std::memset(password, 0, sizeof password);
  if (CWnd* main = MainWindow())
    main->SendMessage(WM_TIV_GET_ACCOUNT_PASSWORD, reinterpret_cast<WPARAM>(password),
                      reinterpret_cast<LPARAM>(req.account.GetString()));
  password[orderroad::kMaxPassword] = '\0';
  CString passwordText(password);
  platform::SecureWipe(password, sizeof password);
  passwordText.Trim();
  if (passwordText.IsEmpty()) {
    refusal = orderroad::kNoPassword;
    refusalText = basekit::ResourceString(orderroad::kPasswordText);
  }

  SPOT_ORDER_NOTE note{m_strStrategyName, req.account, shape.nClass, req.quantity, price, code, 0, m_nApplyMode};
  int result = 0;
  if (refusal != 0) {
    CString text;
    text.Format("%d|%s", refusal, refusalText.GetString());
    RefuseOrder(req, orderroad::g_nNextRefusal--, text, note);
  } else {
    ORDER_COMMONFRAME frame;
    frame.Init();
    frame.nOrderKind = shape.nFrameKind;
    frame.nScreenTrNo = m_pScreen != nullptr ? static_cast<int>(m_pScreen->GetScreenTR()) : 0;
    frame.nScreenNo = m_pScreen != nullptr ? m_pScreen->GetScreenNo() : 0;
    frame.cConfirmMode = '0';
    orderroad::PutField(frame.szAccountNo, sizeof frame.szAccountNo, req.account);
    orderroad::PutField(frame.szPassword, sizeof frame.szPassword, passwordText);
    frame.nQty = req.quantity;
    frame.nPrice = orderroad::ScaledPrice(price, code);
    frame.nPriceType = priceType;
    frame.cAllOrPart = shape.cCancel;
    frame.cReqFlag = '0';
    frame.dRefPrice = 0.0;
    frame.cErrOrderCheck = '0';
    frame.nRepeatCount = 1;
    if (row != nullptr) {
      std::memcpy(frame.szTargetOrderRef, row->szOrderRef, sizeof frame.szTargetOrderRef);
      frame.nTargetFrontNo = row->nFrontID;
      frame.nTargetSessionNo = row->nSessionID;
      if (shape.nFrameKind == ORDERKIND_MODIFY) {
        frame.nReplaceKind = orderroad::ReplacementKind(*row);
        if (req.orderType == SPOT_ORDER_REPLACE_PRICE) frame.nQty = row->nRemain;
      }
    }
    frame.nReqWnd = static_cast<int>(reinterpret_cast<intptr_t>(m_hWnd));
    frame.pCodeTable = code;
    if (m_nApplyMode == 0) {
      frame.nOrderSeqNo = 0;
    } else if (CWnd* main = MainWindow()) {
      const LRESULT answer = main->SendMessage(WM_TIV_SEND_INTEGRATION_ORDER, 0, reinterpret_cast<LPARAM>(&frame));
      if (answer == 3) {
        result = frame.nOrderSeqNo;
      } else {
        frame.nOrderSeqNo = -frame.nOrderSeqNo;
        result = answer == -1 ? -1 : 0;
      }
    }
    platform::SecureWipe(frame.szPassword, sizeof frame.szPassword);
    note.nQuantity = frame.nQty;
    note.nOrderNumber = frame.nOrderSeqNo;
  }
  if (!passwordText.IsEmpty()) platform::SecureWipe(passwordText.GetBuffer(), static_cast<size_t>(passwordText.GetLength()));
  passwordText.ReleaseBuffer(0);
  if (CStrategyPlayWnd* play = DYNAMIC_DOWNCAST(CStrategyPlayWnd, GetParent())) play->ForwardOrder(note);
  return result;
}

void CWrapSpotWnd::RefuseOrder(const SPOT_ORDER_REQ& req, int nNumber, const CString& strText, SPOT_ORDER_NOTE& note) {
  note.nOrderNumber = nNumber;
  CWnd* main = MainWindow();
  if (main == nullptr) return;
  REQ_TRADE record;
  InitTradeRequest(record);
  record.nReqWnd = static_cast<int>(reinterpret_cast<intptr_t>(m_hWnd));
  record.nValue3 = nNumber;
  record.cFlag2 = '0';
  orderroad::PutField(record.szUserID, sizeof record.szUserID, req.account);
  main->SendMessage(WM_TIV_SEND_TRADE_TEXT, reinterpret_cast<WPARAM>(&record),
                    reinterpret_cast<LPARAM>(strText.GetString()));
}

// ---- Trade notices ------------------------------------------------------------------------------

namespace orderroad {

// The text of a refused notice: its data, within the notice's length.
CString NoticeText(const char* pData, int nLength) {
  if (pData == nullptr || nLength <= 0) return CString();
  CString text = Field(pData, static_cast<size_t>(nLength));
  text.TrimRight();
  return text;
}

int OrderKindOf(const RCV_CONTRACT& c) {
  if (c.cOffsetFlag == '0') return c.cDirection == '1' ? 1 : (c.cDirection == '0' ? 2 : -1);
  if (c.cOffsetFlag == '1' || c.cOffsetFlag == '3' || c.cOffsetFlag == '4')
    return c.cDirection == '0' ? 3 : (c.cDirection == '1' ? 4 : -1);
  return -1;
}

// The contract fields both records share.
template <class Record>
void FillContract(Record& r, const RCV_CONTRACT& c, bool bAccountFromHead) {
  r.strAccountNum = bAccountFromHead ? Field(c.szAccountNo, sizeof c.szAccountNo) : Field(c.szInvestorID, sizeof c.szInvestorID);
  r.strAccountNum.Trim();
  r.strCode = c.pCodeTable != nullptr ? CCodeTableMan::GetDisplayShorCodeString(c.pCodeTable) : CString();
  r.strOrderNum = Field(c.szOrderSysID, sizeof c.szOrderSysID);
  r.strOrderNum.Trim();
  char parent[sizeof c.szParentRef];
  std::memcpy(parent, c.szParentRef, sizeof parent);
  r.strOrgOrderNum = GetOrderNumStr(atoin(parent, sizeof parent));
  r.nOrderCount = c.nOrderVolume;
  r.dOrderPrice = c.dOrderPrice;
  r.nOrderKind = OrderKindOf(c);
  r.nOrderCondition = 0;
  r.nPriceKind = c.cPriceType == '1' ? 1 : 0;
}

SPOT_FILL_NOTICE NewFill() {
  SPOT_FILL_NOTICE f{};
  return f;
}

SPOT_ORDER_RESPONSE NewResponse() {
  SPOT_ORDER_RESPONSE r{};
  return r;
}

// Hands a notice of that kind to the engine core when there is one; the notice counts as delivered (1).
int Deliver(CWrapSpotCore* pCore, int nKind, void* pRecord) {
  if (pCore != nullptr) {
    SPOT_NOTIFY notice{nKind, pRecord};
    pCore->Notify(&notice);
  }
  return 1;
}

}  // namespace orderroad

LRESULT CWrapSpotWnd::OnNotifyTrade(WPARAM wParam, LPARAM lParam) {
  const auto* head = reinterpret_cast<const TRADE_NOTIFY_HEADER*>(wParam);
  const char* data = reinterpret_cast<const char*>(lParam);
  if (head == nullptr || !m_bRunning || m_pScreen == nullptr) return 0;
  const int self = static_cast<int>(reinterpret_cast<intptr_t>(m_hWnd));
  if (head->nNoticeKind == orders::kNoticeOrderAnswer && head->nReqWnd != self) return 0;
  const int length = data != nullptr && head->nDataLen > 0 ? head->nDataLen : 0;
  if (auto* screen = DYNAMIC_DOWNCAST(CTivSpotScreen, m_pScreen)) {
    TRADE_NOTIFY_HEADER copy;
    std::memcpy(&copy, head, sizeof copy);
    copy.nReqWnd = static_cast<int>(reinterpret_cast<intptr_t>(screen->GetSafeHwnd()));
    screen->NotifyTrade(&copy, data, length);
  }
  if (head->nNoticeKind == orders::kNoticeFill) return DeliverFill(*head, data, length);
  if (head->nNoticeKind == 0 || head->nNoticeKind == orders::kNoticeOrderAnswer)
    return DeliverOrderAnswer(*head, data, length);
  return 0;
}

int CWrapSpotWnd::DeliverFill(const TRADE_NOTIFY_HEADER& head, const char* pData, int nLength) {
  SPOT_FILL_NOTICE fill = orderroad::NewFill();
  if (head.nResult != 0) {
    fill.nResult = 0;
    fill.strError = orderroad::NoticeText(pData, nLength);
  } else {
    // The notices count an order result in its 32-bit length.
    if (nLength < orders::kContractSize) return 0;
    const auto& c = *reinterpret_cast<const RCV_CONTRACT*>(pData);
    fill.nResult = 1;
    orderroad::FillContract(fill, c, false);
    fill.nAccountKind = GetKejaKind(const_cast<char*>(fill.strAccountNum.GetString()));
    char status[2] = {c.szAnswerCode[0], c.szAnswerCode[1]};
    fill.nStatus = atoin(status, 2);
    fill.nFillCount = c.nTradedVolume;
    fill.dFillPrice = c.dTradePrice;
  }
  return orderroad::Deliver(m_pCore, SPOT_NOTIFY_FILL, &fill);
}

int CWrapSpotWnd::DeliverOrderAnswer(const TRADE_NOTIFY_HEADER& head, const char* pData, int nLength) {
  if (head.nResult != 0) {
    SPOT_ORDER_RESPONSE response = orderroad::NewResponse();
    response.nResult = 0;
    response.nOrderID = head.nOrderSeqNo;
    response.strError = orderroad::NoticeText(pData, nLength);
    return orderroad::Deliver(m_pCore, SPOT_NOTIFY_ORDER_RESPONSE, &response);
  }
  if (nLength < orders::kContractSize) return 0;
  const auto& c = *reinterpret_cast<const RCV_CONTRACT*>(pData);
  const bool filled = std::memcmp(c.szAnswerCode, orders::kAnswerNoticeThree, 2) == 0;
  const bool refused = std::memcmp(c.szAnswerCode, orders::kAnswerRefused, 2) == 0;
  if (head.nTrCode == orders::kTrNewOrder && c.szAnswerCode[0] == '1' && (filled || refused)) {
    SPOT_FILL_NOTICE fill = orderroad::NewFill();
    orderroad::FillContract(fill, c, true);
    fill.nAccountKind = GetKejaKind(const_cast<char*>(fill.strAccountNum.GetString()));
    fill.nResult = filled ? 1 : 0;
    fill.nStatus = filled ? 12 : 14;
    if (refused) fill.strError = GetRejectCodeMsg(const_cast<RCV_CONTRACT*>(&c));
    fill.nFillCount = c.nTradedVolume;
    fill.dFillPrice = c.dTradePrice;
    return orderroad::Deliver(m_pCore, SPOT_NOTIFY_FILL, &fill);
  }
  SPOT_ORDER_RESPONSE response = orderroad::NewResponse();
  response.nResult = 1;
  response.nOrderID = head.nOrderSeqNo;
  orderroad::FillContract(response, c, false);
  return orderroad::Deliver(m_pCore, SPOT_NOTIFY_ORDER_RESPONSE, &response);
}
