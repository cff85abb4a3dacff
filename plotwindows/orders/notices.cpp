// The strategy order manager's window: its registrations with the main frame, the trade
// manager's notices turned into order answers and fills, book prices from the data server
// and real time, the frames of other screens that modify or cancel a strategy order, and
// the order messages for the monitors.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "basekit/exchcode.h"
#include "basekit/screenmsg.h"
#include "basekit/window_messages.h"
#include "datalink/requesthead.h"
#include "dealpad/ordertexts.h"
#include "gateway/commdef.h"
#include "gateway/orderrecords.h"
#include "gateway/rtregister.h"
#include "plotwindows/systemorderman.h"
#include "symboltable/optionsise.h"
#include "symboltable/symboltable.h"

namespace {

CSystemOrderManEX* g_pInstance = nullptr;

constexpr int kTrOrderBook = 1202;
constexpr int kOrderBookSize = 466;
constexpr int kOrderBookLevel = 72;
constexpr int kRequestOrderMessages = 14;
constexpr int kOrderMessageKind = 2;
constexpr char kStatusCancelled = '5';

// The record behind a code-14 request: the order-log line of the trade manager.
struct ORDER_MESSAGE_LINE {
  int nType;
  int nMaskBit;
  int nScreenTrNo;
  int nTextLen;
  char szText[1];
};

void LogNotices(const char* what) { std::fprintf(stderr, "strategy orders: %s\n", what); }

int Decimals(const CODE_TABLE* pTable) {
  const char c = pTable ? pTable->cTickDecimals : '0';
  return c >= '0' && c <= '9' ? c - '0' : 0;
}

CString Field(const char* p, size_t n) {
  CString s(p, static_cast<int>(strnlen(p, n)));
  s.Trim();
  return s;
}

// The order numbers as numbers, as the manager's records compare them.
long long RefValue(const char* p, size_t n) {
  long long value = 0;
  size_t i = 0;
  while (i < n && p[i] == ' ') ++i;
  for (; i < n && p[i] >= '0' && p[i] <= '9'; ++i)
    if (value < 100000000000000LL) value = value * 10 + (p[i] - '0');
  return value;
}

}  // namespace

BEGIN_MESSAGE_MAP(CSystemOrderManEX, CSystemOrderMan)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_MESSAGE(WM_TIV_NOTIFY_TRADE, &CSystemOrderManEX::OnNotifyTrade)
ON_MESSAGE(WM_TIV_RCV_DATA, &CSystemOrderManEX::OnRcvData)
ON_MESSAGE(WM_TIV_FORWARD_TO_SYSTEM_ORDER_MAN, &CSystemOrderManEX::OnForwardFrame)
ON_MESSAGE(WM_TIV_MAINFRAME_REQUEST, &CSystemOrderManEX::OnMainFrameRequest)
END_MESSAGE_MAP()

CSystemOrderManEX::CSystemOrderManEX(int nScreenNo) : m_nScreenNo(nScreenNo) {}

CSystemOrderManEX::~CSystemOrderManEX() {
  if (g_pInstance == this) g_pInstance = nullptr;
}

CSystemOrderManEX* CSystemOrderManEX::GetInstance() { return g_pInstance; }

BOOL CSystemOrderManEX::CreateManager(CWnd* pParent) {
  if (!pParent) return FALSE;
  m_hMain = pParent->GetSafeHwnd();
  return Create(nullptr, "", WS_CHILD, CRect(0, 0, 0, 0), pParent, kSystemOrderManID);
}

CWnd* CSystemOrderManEX::MainWindow() {
  if (m_hMain && ::IsWindow(m_hMain)) return CWnd::FromHandle(m_hMain);
  return AfxGetMainWnd();
}

void CSystemOrderManEX::RegisterOrderMessages(int nOn) {
  CWnd* pMain = MainWindow();
  if (!pMain) return;
  int body[5] = {nOn, 112, 10100, 0, 0};
  MAINFRAME_REQUEST request{kRequestOrderMessages, m_hWnd, body};
  pMain->SendMessage(WM_TIV_MAINFRAME_REQUEST, 0, reinterpret_cast<LPARAM>(&request));
}

int CSystemOrderManEX::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CSystemOrderMan::OnCreate(lpCreateStruct) == -1) return -1;
  if (!g_pInstance) g_pInstance = this;
  if (CWnd* pMain = MainWindow()) pMain->SendMessage(WM_TIV_ADD_ACCOUNT_LISTENER, reinterpret_cast<WPARAM>(this), 0);
  RegisterOrderMessages(1);
  return 0;
}

void CSystemOrderManEX::OnDestroy() {
  if (CWnd* pMain = MainWindow()) pMain->SendMessage(WM_TIV_REMOVE_ACCOUNT_LISTENER, reinterpret_cast<WPARAM>(this), 0);
  RegisterOrderMessages(0);
  if (g_pInstance == this) g_pInstance = nullptr;
  CSystemOrderMan::OnDestroy();
}

// ---- Book prices -----------------------------------------------------------------------------

void CSystemOrderManEX::OnReqHokaData(const char* pszCode) {
  if (!pszCode) return;
  CString code, exchange;
  if (!SeparateJongExchangeCode(pszCode, code, exchange, 1)) return;
  const CODE_TABLE* pTable = CCodeTableMan::GetCodeRecord(code, exchange);
  CWnd* pMain = MainWindow();
  if (!pTable || !pMain) return;
  char body[40];
  std::memset(body, ' ', sizeof body);
  std::memcpy(body, pTable->szExchangeId, strnlen(pTable->szExchangeId, 9));
  std::memcpy(body + 9, pTable->szCode, strnlen(pTable->szCode, 31));
  DATA_REQRECORD record{};
  InitChartRequestHead(record.hdr, 1, kTrOrderBook);
  record.pInData = body;
  pMain->SendMessage(WM_TIV_REQUEST_DATA, reinterpret_cast<WPARAM>(m_hWnd), reinterpret_cast<LPARAM>(&record));
}

void CSystemOrderManEX::OnReqUpdateInfo(REQ_UPDATECODE* pRequest) {
  CWnd* pMain = MainWindow();
  if (!pRequest || !pMain) return;
  AUTOUPDATE_SETINFO item;
  std::memset(&item, 0, sizeof item);
  CString code, exchange;
  SeparateJongExchangeCode(pRequest->Code, code, exchange, 1);
  std::memcpy(item.szCode, code.GetString(), std::min<size_t>(code.GetLength(), sizeof item.szCode));
  std::memset(item.szExchange, ' ', sizeof item.szExchange);
  std::memcpy(item.szExchange, exchange.GetString(), std::min<size_t>(exchange.GetLength(), sizeof item.szExchange));
  const CODE_TABLE* pTable = CCodeTableMan::GetCodeRecord(code, exchange);
  item.cCodeKind = pTable ? pTable->cInstKind : ' ';
  item.nFieldMask = AUTOUPDATE_BIT_HOKA;
  AUTOUPDATE_REQUEST request{};
  request.nLead1 = 3;
  request.nLead2 = 0;
  request.cLead = 'N';
  request.nMode = pRequest->On;
  request.nCount = 1;
  request.pSetInfo = &item;
  pMain->SendMessage(WM_TIV_REGISTER_REALTIME, reinterpret_cast<WPARAM>(static_cast<CIFAutoCommRcv*>(this)),
                     reinterpret_cast<LPARAM>(&request));
}

LRESULT CSystemOrderManEX::OnRcvData(WPARAM wParam, LPARAM lParam) {
  const auto* pHead = reinterpret_cast<const DATA_RCVHEADER*>(lParam);
  if (!pHead || pHead->nTrCode != kTrOrderBook || pHead->nResult != 0) return 0;
  if (static_cast<long long>(wParam) < kOrderBookSize) {
    LogNotices("an order-book answer shorter than its record was ignored");
    return 0;
  }
  const char* pBody = reinterpret_cast<const char*>(lParam) + sizeof(DATA_RCVHEADER);
  const CString exchange = Field(pBody, 9);
  const CString code = Field(pBody + 9, 31);
  const CODE_TABLE* pTable = CCodeTableMan::GetCodeRecord(code, exchange);
  const int nDecimals = Decimals(pTable);
  HOKA_INFO hoka;
  const CString key = MergeJongExchangeCode(code, exchange, 1);
  std::memcpy(hoka.Code, key.GetString(), std::min<size_t>(key.GetLength(), sizeof hoka.Code));
  for (int k = 0; k < 5; ++k) {
    const char* pLevel = pBody + 40 + kOrderBookLevel * k;
    hoka.Level[k][1] = ScaleBookPrice(pLevel, 16, nDecimals);
    hoka.Level[k][0] = ScaleBookPrice(pLevel + 16, 16, nDecimals);
  }
  OnSetHokaData(&hoka);
  return 0;
}

int CSystemOrderManEX::RcvAutoUpdateData(LONG nLen, BYTE* pData) {
  if (!pData) return 0;
  const auto* pPush = reinterpret_cast<const RT_PUSH*>(pData);
  if (pPush->nKind != TIV_PUSH_HOKA || !pPush->pData) return 0;
  if (nLen - basekit::kRtPushHeadLen < static_cast<LONG>(sizeof(RT_HOKA))) {
    LogNotices("an order-book push shorter than its record was ignored");
    return 0;
  }
  const auto* pBook = reinterpret_cast<const RT_HOKA*>(pPush->pData);
  const int nDecimals = pBook->pCodeTable ? Decimals(pBook->pCodeTable) : 0;
  HOKA_INFO hoka;
  const CString key = MergeJongExchangeCode(Field(pBook->szCode, sizeof pBook->szCode),
                                            Field(pBook->szExchange, sizeof pBook->szExchange), 1);
  std::memcpy(hoka.Code, key.GetString(), std::min<size_t>(key.GetLength(), sizeof hoka.Code));
  for (int k = 0; k < 5; ++k) {
    hoka.Level[k][0] = ScaleBookPrice(pBook->level[k].szBid, sizeof pBook->level[k].szBid, nDecimals);
    hoka.Level[k][1] = ScaleBookPrice(pBook->level[k].szAsk, sizeof pBook->level[k].szAsk, nDecimals);
  }
  OnSetHokaData(&hoka);
  return 1;
}

// ---- Trade notices ---------------------------------------------------------------------------

LRESULT CSystemOrderManEX::OnNotifyTrade(WPARAM wParam, LPARAM lParam) {
  const auto* pHead = reinterpret_cast<const TRADE_NOTIFY_HEADER*>(wParam);
  if (!pHead) return 0;
  const char* pData = reinterpret_cast<const char*>(lParam);
  TellTraffic(WM_TIV_NOTIFY_TRADE, pHead->nNoticeKind, pHead->nTrCode, pHead->nResult, pHead->nOrderSeqNo);
  if (pHead->nNoticeKind == orders::kNoticeOrderAnswer) HandleOrderAnswer(*pHead, pData);
  else if (pHead->nNoticeKind == orders::kNoticeFill) HandleFill(*pHead, pData);
  return 0;
}

void CSystemOrderManEX::HandleOrderAnswer(const TRADE_NOTIFY_HEADER& head, const char* pData) {
  const int nLength = pData && head.nDataLen > 0 ? head.nDataLen : 0;
  const bool bError = head.nResult != 0;
  const RCV_CONTRACT* pContract = !bError && nLength >= orders::kContractSize && pData[0] == orders::kContractOrderAnswer
                                      ? reinterpret_cast<const RCV_CONTRACT*>(pData)
                                      : nullptr;
  if (!bError && !pContract) return;  // neither a refusal nor an order answer
  const bool bCancelled = pContract && head.nTrCode == orders::kTrNewOrder && pContract->cOrderStatus == kStatusCancelled;

  RCV_ORDERINFO info;
  info.SignalSeq = head.nOrderSeqNo;
  info.Own = head.nReqWnd == gateway::HandleToInt(m_hWnd) ? 1 : 0;
  const char* pParent = nullptr;  // the order a modify or cancel acted on
  if (head.nOrderSeqNo <= orders::kMaxOrderSeq) {
    // Not a strategy order: only the cancel of an order a signal holds counts.
    if (!bCancelled || !SearchRiseSignal(pContract->szOrderRef, sizeof pContract->szOrderRef)) return;
    info.AnswerKind = 2;
    pParent = pContract->szOrderRef;
  } else {
    RISE_SIGNAL_INFO_DETAIL* pDetail = SearchRiseSignalBySeqNum(head.nOrderSeqNo);
    if (pDetail && pDetail->Status == kSignalModifySent) {
      if (head.nTrCode == orders::kTrOrderAction) {
        info.AnswerKind = 1;
        pParent = pDetail->OrderNumber;
      } else if (head.nTrCode == orders::kTrNewOrder &&
                 (bError || RefValue(pContract->szOrderRef, sizeof pContract->szOrderRef) !=
                                RefValue(pDetail->OrderNumber, sizeof pDetail->OrderNumber))) {
        info.AnswerKind = 1;  // the replacement or its refusal
        pParent = pDetail->OrderNumber;
      } else {
        return;  // the modify's cancel step or another notice of its target
      }
    } else if (bCancelled) {
      info.AnswerKind = 2;
      pParent = pContract->szOrderRef;
    } else {
      info.AnswerKind = 0;
    }
  }
  if (pParent) std::memcpy(info.ParentOrderNumber, pParent, sizeof info.ParentOrderNumber);

  if (bError) {
    info.Refused = 1;
    CString message(pData ? pData : "", pData ? nLength : 0);
    message.TrimRight();
    info.Message = message;
  } else if (std::memcmp(pContract->szAnswerCode, orders::kAnswerRefused, 2) == 0) {
    info.Refused = 1;
    info.Message = GetRejectCodeMsg(const_cast<RCV_CONTRACT*>(pContract));
  } else {
    std::memcpy(info.OrderNumber, pContract->szOrderRef, sizeof info.OrderNumber);
    std::memcpy(info.ExchangeOrderNumber, pContract->szOrderSysID, sizeof info.ExchangeOrderNumber);
    info.Price = pContract->dOrderPrice;
    info.Quantity = pContract->nOrderVolume;
    info.Answer1 = pContract->nFrontID;
    info.Answer2 = pContract->nSessionID;
  }
  OnAcceptSystemOrder(&info);
}

void CSystemOrderManEX::HandleFill(const TRADE_NOTIFY_HEADER& head, const char* pData) {
  if (!pData || head.nResult != 0 || head.nDataLen < orders::kContractSize || pData[0] != orders::kContractFill) return;
  const auto* pContract = reinterpret_cast<const RCV_CONTRACT*>(pData);
  RCV_ORDERINFO info;
  info.SignalSeq = head.nOrderSeqNo;
  std::memcpy(info.OrderNumber, pContract->szOrderRef, sizeof info.OrderNumber);
  std::memcpy(info.ExchangeOrderNumber, pContract->szOrderSysID, sizeof info.ExchangeOrderNumber);
  info.Price = pContract->dTradePrice;
  info.Quantity = pContract->nFillQty;
  OnChegyulSystemOrder(&info);
}

// ---- Other screens and order messages --------------------------------------------------------

LRESULT CSystemOrderManEX::OnForwardFrame(WPARAM wParam, LPARAM) {
  auto* pFrame = reinterpret_cast<ORDER_COMMONFRAME*>(wParam);
  if (!pFrame || pFrame->nScreenNo == m_nScreenNo) return 0;
  const int nKind = pFrame->nOrderKind;
  if (nKind != 2 && nKind != 3 && nKind != ORDERKIND_MODIFY && nKind != ORDERKIND_CANCEL) return 0;
  const int nSeq = OnAnotherModCanOrder(pFrame->szTargetOrderRef, sizeof pFrame->szTargetOrderRef, 0, pFrame->nQty);
  if (nSeq > orders::kMaxOrderSeq) pFrame->nOrderSeqNo = nSeq;
  return 1;
}

LRESULT CSystemOrderManEX::OnMainFrameRequest(WPARAM, LPARAM lParam) {
  const auto* pRequest = reinterpret_cast<const MAINFRAME_REQUEST*>(lParam);
  if (!pRequest || pRequest->nRequestCode != kRequestOrderMessages || !pRequest->pData) return 0;
  const auto* pLine = static_cast<const ORDER_MESSAGE_LINE*>(pRequest->pData);
  if (pLine->nType != kOrderMessageKind || pLine->nTextLen < 0) return 0;
  OnAddSigOrderMsg(pLine->szText, pLine->nTextLen);
  return 0;
}
