// The strategy order manager's prices and orders: book and user prices, the signal's
// request with one order per account, its order frames to the main frame and the frames of
// an automatic modification.
#include <cmath>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "basekit/cipher.h"
#include "basekit/convert.h"
#include "basekit/exchcode.h"
#include "basekit/trimmedfield.h"
#include "basekit/window_messages.h"
#include "dealpad/pricesteps.h"
#include "gateway/orderrecords.h"
#include "platform/secrets.h"
#include "plotwindows/alerts.h"
#include "plotwindows/chartwindow.h"
#include "plotwindows/coderefs.h"
#include "plotwindows/systemorderman.h"
#include "stratengine/settings.h"
#include "stratengine/signals.h"
#include "symboltable/symboltable.h"

namespace {

CSystemOrderManEX::AlertHandler g_alertHandler = nullptr;
CSystemOrderManEX::TrafficObserver g_trafficObserver = nullptr;

void LogOrders(const char* what) { std::fprintf(stderr, "strategy orders: %s\n", what); }

CODE_TABLE* LookUp(const char* pszKey) {
  if (!pszKey) return nullptr;
  CString code, exchange;
  if (!SeparateJongExchangeCode(pszKey, code, exchange, 1)) return nullptr;
  return CCodeTableMan::GetCodeRecord(code, exchange);
}

int Decimals(const CODE_TABLE* pTable) {
  const char c = pTable ? pTable->cTickDecimals : '0';
  return c >= '0' && c <= '9' ? c - '0' : 0;
}

// Copies the text into a fixed field, leaving the rest as it is (zero).
void PutText(char* pField, size_t nWidth, const char* pszText) {
  const size_t n = std::min(nWidth, std::strlen(pszText));
  std::memcpy(pField, pszText, n);
}

bool IsFuturesOrOptions(int nKind, int nSubKind) { return nKind == 4 || nKind == 6 || (nKind == 9 && nSubKind == 71); }

int NewOrderKind(int nType) {
  switch (nType) {
    case 1: return ORDERKIND_BUY_OPEN;
    case 2: return ORDERKIND_SELL_CLOSE;
    case 3: return ORDERKIND_SELL_OPEN;
    case 4: return ORDERKIND_BUY_CLOSE;
    default: return ORDERKIND_NONE;
  }
}

}  // namespace

SIGNAL_ORDER_REQUEST::~SIGNAL_ORDER_REQUEST() {
  for (INT_PTR i = 0; i < Accounts.GetSize(); ++i) {
    auto* pAccount = static_cast<SIGNAL_ORDER_ACCOUNT*>(Accounts[i]);
    platform::SecureWipe(pAccount->Password, sizeof pAccount->Password);
    delete pAccount;
  }
  Accounts.RemoveAll();
}

void CSystemOrderManEX::SetAlertHandler(AlertHandler pHandler) { g_alertHandler = pHandler; }
void CSystemOrderManEX::SetTrafficObserver(TrafficObserver pObserver) { g_trafficObserver = pObserver; }
void CSystemOrderManEX::TellTraffic(UINT nMessage, int nValue1, int nValue2, int nValue3, int nSeq) {
  if (g_trafficObserver) g_trafficObserver(nMessage, nValue1, nValue2, nValue3, nSeq);
}

int32_t ScaleBookPrice(const char* pText, int nLength, int nDecimals) {
  if (!pText || nLength <= 0) return 0;
  char buffer[32] = {};
  const int n = std::min<int>(nLength, sizeof buffer - 1);
  std::memcpy(buffer, pText, static_cast<size_t>(n));
  const char* p = buffer;
  while (*p == ' ') ++p;
  if (*p == 'F' || *p == '\0') return 0;
  char* end = nullptr;
  const double value = std::strtod(p, &end);
  if (end == p || !std::isfinite(value)) return 0;
  const double scaled = std::round(value * std::pow(10.0, nDecimals));
  if (scaled > 2147483647.0 || scaled < -2147483648.0) return 0;
  return static_cast<int32_t>(scaled);
}

// ---- Operations of the base ---------------------------------------------------------------

void CSystemOrderManEX::OnNotifySendMessage(RISE_SIGNAL_INFO*) {}

USER_ORDER* CSystemOrderManEX::GetUserOrder(TRADE_EXTEND_INFO* pBlock, int nEntry) {
  if (!pBlock) return nullptr;
  return nEntry ? &pBlock->Entry : &pBlock->Exit;
}

S_ORDER_SETTING_EX* CSystemOrderManEX::GetSOrderInfo(TRADE_EXTEND_INFO* pBlock) {
  return pBlock ? &pBlock->Setting : nullptr;
}

void CSystemOrderManEX::EncryptionStr(char* pBuffer, int nLength, int) {
  try {
    CZMCLibrary cipher;
    cipher.Encryption(pBuffer, nLength, 1);
  } catch (CException* e) {
    e->Delete();
    // Without the cipher the field is written blank rather than in the clear.
    if (pBuffer && nLength > 0) platform::SecureWipe(pBuffer, static_cast<size_t>(nLength));
    LogOrders("the text cipher is not available; the report file's account field is left blank");
  }
}

double CSystemOrderManEX::OnGetHokaPrice(const char* pszCode, double dCurrent, int nBuy, int nPriceKind,
                                         CODE_TABLE* pTable) {
  if (nPriceKind >= 12 && nPriceKind <= 16) return GetHokaPriceEX(pszCode, dCurrent, nPriceKind - 11, nBuy, pTable);
  if (nPriceKind >= 17 && nPriceKind <= 21)
    return GetHokaPriceEX(pszCode, dCurrent, nPriceKind - 16, nBuy ? 0 : 1, pTable);
  return 0.0;
}

int CSystemOrderManEX::OnGetUserPriceKind(int nPriceKind) { return nPriceKind == 22; }
int CSystemOrderManEX::OnGetUserOrderMarketKind() { return 7; }

int CSystemOrderManEX::OnGetUserPrice(const char* pszCode, double& dPrice, ORDER_SETTING* pSetting,
                                      CODE_TABLE* pTable) {
  if (!pSetting || pSetting->PriceKind != 0) return 0;
  if (!pTable) pTable = LookUp(pszCode);
  if (!pTable) return 1;
  dPrice = GetHokaPrice(pTable, dPrice, pSetting->Ticks);
  return 1;
}

double CSystemOrderManEX::OnGetSignalPrice(const char* pszCode, double dSignal, double dCurrent, double dUpper,
                                           double dLower, int nBuy, int nPriceKind, CODE_TABLE* pTable) {
  if (!pTable) pTable = LookUp(pszCode);
  if (!pTable) return dCurrent;
  return GetSignalPrice(pTable, dSignal, nBuy, dUpper, dLower, dCurrent, nPriceKind);
}

int CSystemOrderManEX::OnGetCheckOrderErrorMsg(const char*) { return 1; }

TRADE_EXTEND_INFO* CSystemOrderManEX::OnCopyExtendSetup(TRADE_EXTEND_INFO* pBlock) {
  auto* pCopy = new TRADE_EXTEND_INFO;
  std::memset(pCopy, 0, sizeof *pCopy);
  pCopy->Setting.DelaySeconds = 5;
  pCopy->Setting.FirstSeconds = 60;
  pCopy->Setting.SecondSeconds = 60;
  pCopy->Setting.FirstPriceKind = 17;
  pCopy->Setting.SecondPriceKind = 17;
  if (pBlock) std::memcpy(pCopy, pBlock, sizeof *pCopy);
  return pCopy;
}

double CSystemOrderManEX::OnCheckHokaPrice(const char* pszCode, int nBookPrice, double dDefault, int nSteps,
                                           int nLevel, int nSide, CODE_TABLE* pTable) {
  if (!pTable) pTable = LookUp(pszCode);
  if (!pTable) return dDefault;
  const int nDirection = nSide == 1 ? -1 : 1;  // away from the market: down for the bid side
  if (nBookPrice > 0) {
    const double dPrice = CalcDoubleValidNumber(nBookPrice / std::pow(10.0, Decimals(pTable)));
    return nSteps > 0 ? GetHokaPrice(pTable, dPrice, nDirection * nSteps) : dPrice;
  }
  if (nBookPrice == 0) return GetHokaPrice(pTable, dDefault, nDirection * nLevel);
  return nSteps > 0 ? GetHokaPrice(pTable, 0.0, nDirection * nSteps) : 0.0;
}

int CSystemOrderManEX::OnGetCurrentPriceKind(int nPriceKind) { return nPriceKind == 0; }
int CSystemOrderManEX::OnGetHokaPriceKind(int nPriceKind) { return nPriceKind >= 12 && nPriceKind <= 21; }

CODE_TABLE* CSystemOrderManEX::OnGetCodeTable(uint32_t nCodeTableRef) {
  return ResolveChartCodeReference(nCodeTableRef);
}

// ---- A signal's orders ---------------------------------------------------------------------

void CSystemOrderManEX::OnSetTradeAction(EXPORT_SIGNAL_INFO* pSignal, TIVLOG_INFO*, int nSignalSeq) {
  if (!pSignal || (pSignal->Excute != 1 && pSignal->Excute != 2)) return;
  auto* pRequest = new SIGNAL_ORDER_REQUEST;
  SeparateJongExchangeCode(pSignal->CodeInfo.shortCode, pRequest->Code, pRequest->Exchange, 1);
  pRequest->SymbolName = TrimmedField(pSignal->CodeInfo.name, sizeof pSignal->CodeInfo.name);
  pRequest->StrategyName = pSignal->StrategyName;
  pRequest->StrategyName.TrimRight();
  pRequest->SignalType = pSignal->Type;
  pRequest->MarketKind = pSignal->CodeInfo.subCategory;
  pRequest->MarketSubKind = pSignal->CodeInfo.secondCategory;
  pRequest->PriceDecimals = pSignal->CodeInfo.priceDecimals;
  pRequest->PriceKind = (pSignal->Type == 1 || pSignal->Type == 3) ? pSignal->EnterPrice : pSignal->ExitPrice;
  pRequest->SignalTime = pSignal->Time;
  pRequest->Price = pSignal->Price;
  pRequest->SignalSeq = nSignalSeq;
  pRequest->ChartWindow = pSignal->Window;
  pRequest->ScreenNo = m_nScreenNo;
  pRequest->CodeTable = OnGetCodeTable(pSignal->CodeInfo.codeTableRef);
  for (INT_PTR i = 0; i < pSignal->Accounts.GetSize(); ++i) {
    const auto* pItem = static_cast<const M_ACCOUNT_INFO*>(pSignal->Accounts[i]);
    if (!pItem) continue;
    auto* pAccount = new SIGNAL_ORDER_ACCOUNT;
    size_t n = 0;
    for (const char* p = pItem->Number.GetString(); *p && n < sizeof pAccount->Account; ++p)
      if (*p != '-') pAccount->Account[n++] = *p;
    PutText(pAccount->Name, sizeof pAccount->Name, pItem->AccountName.GetString());
    PutText(pAccount->Password, sizeof pAccount->Password, pItem->Password.GetString());
    pAccount->Quantity = pItem->Quantity;
    pAccount->Price = pRequest->Price;
    pRequest->Accounts.Add(pAccount);
  }
  if (pSignal->MultiAccount == 0 && pRequest->Accounts.GetSize() > 0)
    static_cast<SIGNAL_ORDER_ACCOUNT*>(pRequest->Accounts[0])->Quantity = pSignal->Contracts;
  if (pSignal->Excute == 1) {
    if (g_alertHandler) {
      g_alertHandler(pRequest);
    } else if (auto* pAlert = dynamic_cast<CSysAlertDlg*>(CTivChartWindow::CreateSysAlertWnd())) {
      pAlert->AddRequest(pRequest);
    } else {
      LogOrders("no signal alert window takes the signal; its orders are not offered");
      delete pRequest;
    }
    return;
  }
  SendSignalOrder(pRequest, '2');
  delete pRequest;
}

void CSystemOrderManEX::OnSetModOrder(RISE_SIGNAL_INFO_DETAIL* pDetail) {
  if (!pDetail) return;
  CODE_TABLE* pTable = OnGetCodeTable(pDetail->CodeTableRef);
  if (!pTable) pTable = LookUp(pDetail->Code);
  if (!pTable) return;
  SIGNAL_ORDER_REQUEST request;
  SeparateJongExchangeCode(pDetail->Code, request.Code, request.Exchange, 1);
  request.SymbolName = TrimmedField(pTable->szName, sizeof pTable->szName);
  request.Extra = TrimmedField(pDetail->ExchangeOrderNumber, sizeof pDetail->ExchangeOrderNumber);
  char number[sizeof pDetail->OrderNumber + 1] = {};
  std::memcpy(number, pDetail->OrderNumber, sizeof pDetail->OrderNumber);
  request.ParentOrderNumber = std::atoi(number);
  request.SignalType = pDetail->SignalType;
  request.MarketKind = pTable->cInstKind - '0';
  request.MarketSubKind = 0;
  request.PriceDecimals = Decimals(pTable);
  request.PriceKind = 0;
  request.Price = pDetail->OrderPrice;
  request.SignalSeq = pDetail->SignalSeq;
  request.ChartWindow = reinterpret_cast<HWND>(static_cast<uintptr_t>(pDetail->ChartWindow));
  request.ScreenNo = m_nScreenNo;
  request.TargetFront = pDetail->Answer1;
  request.TargetSession = pDetail->Answer2;
  request.CodeTable = pTable;
  auto* pAccount = new SIGNAL_ORDER_ACCOUNT;
  std::memcpy(pAccount->Account, pDetail->Account, sizeof pAccount->Account);
  std::memcpy(pAccount->Password, pDetail->Password, sizeof pDetail->Password);
  pAccount->Quantity = pDetail->Quantity;
  pAccount->Price = pDetail->OrderPrice;
  request.Accounts.Add(pAccount);
  SendSignalOrder(&request, '3');
}

bool CSystemOrderManEX::BuildFrame(const SIGNAL_ORDER_REQUEST& request, const SIGNAL_ORDER_ACCOUNT& account,
                                   char cOrigin, ORDER_COMMONFRAME& frame) {
  frame.Init();
  frame.nScreenNo = m_nScreenNo;
  frame.nReqWnd = gateway::HandleToInt(m_hWnd);
  frame.nOrderSeqNo = request.SignalSeq;
  frame.nScreenTrNo = 0;
  frame.cConfirmMode = '0';
  std::memcpy(frame.szAccountNo, account.Account, sizeof frame.szAccountNo);
  const size_t nPassword = strnlen(account.Password, sizeof account.Password);
  std::memset(frame.szPassword, ' ', sizeof frame.szPassword);
  std::memcpy(frame.szPassword, account.Password, nPassword);
  frame.nQty = account.Quantity;
  frame.cReqFlag = cOrigin == '1' ? '1' : '2';
  frame.cErrOrderCheck = '0';
  frame.pCodeTable = request.CodeTable;
  frame.nPriceType = request.PriceKind == 7 ? orders::kPriceMarket : (request.PriceKind == 9 ? 6 : orders::kPriceLimit);
  if (request.PriceKind == 7 || request.PriceKind == 9) {
    frame.nPrice = 0;
  } else {
    const double scaled = std::round(account.Price * std::pow(10.0, request.PriceDecimals));
    frame.nPrice = std::fabs(scaled) < 2147483647.0 ? static_cast<int>(scaled) : 0;
  }
  const bool bModify = cOrigin == '3';
  if (IsFuturesOrOptions(request.MarketKind, request.MarketSubKind)) {
    if (bModify) {
      frame.nOrderKind = ORDERKIND_MODIFY;
      frame.nTargetFrontNo = request.TargetFront;
      frame.nTargetSessionNo = request.TargetSession;
      frame.nReplaceKind = NewOrderKind(request.SignalType);
    } else {
      frame.nOrderKind = NewOrderKind(request.SignalType);
      if (frame.nOrderKind == ORDERKIND_NONE) return false;
      frame.nCloseToday = 1;
      if (request.SignalType == 2 || request.SignalType == 4) {
        CString account15 = TrimmedField(account.Account, sizeof account.Account);
        CString question;
        question.Format("%d|%s", request.SignalType == 2 ? 4 : 6, account15.GetString());
        if (CWnd* pMain = MainWindow())
          if (pMain->SendMessage(WM_TIV_FORWARD_TO_TRADE_MANAGER, reinterpret_cast<WPARAM>(request.CodeTable),
                                 reinterpret_cast<LPARAM>(question.GetString())) == 1)
            frame.nCloseToday = 0;
      }
    }
  } else if (bModify) {
    frame.nOrderKind = 2;
  } else if (request.SignalType == 1 || request.SignalType == 4) {
    frame.nOrderKind = 0;
  } else if (request.SignalType == 2) {
    frame.nOrderKind = 1;
  }  // any other type keeps the new frame's -1
  if (bModify) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", request.ParentOrderNumber);
    PutText(frame.szTargetOrderRef, sizeof frame.szTargetOrderRef, text);
  }
  return true;
}

int CSystemOrderManEX::SendSignalOrder(SIGNAL_ORDER_REQUEST* pRequest, char cOrigin) {
  if (!pRequest) return 0;
  if (!pRequest->CodeTable) pRequest->CodeTable = CCodeTableMan::GetCodeRecord(pRequest->Code, pRequest->Exchange);
  if (!pRequest->CodeTable) {
    LogOrders("the signal's symbol is not in the symbol master; no order is sent");
    return 0;
  }
  CWnd* pMain = MainWindow();
  int nResult = pMain && pRequest->Accounts.GetSize() > 0 ? 1 : 0;
  for (INT_PTR i = 0; i < pRequest->Accounts.GetSize() && pMain; ++i) {
    const auto* pAccount = static_cast<const SIGNAL_ORDER_ACCOUNT*>(pRequest->Accounts[i]);
    ORDER_COMMONFRAME frame;
    if (!BuildFrame(*pRequest, *pAccount, cOrigin, frame)) {
      platform::SecureWipe(frame.szPassword, sizeof frame.szPassword);
      nResult = 0;
      continue;
    }
    const LRESULT answer = pMain->SendMessage(WM_TIV_SEND_INTEGRATION_ORDER, 0, reinterpret_cast<LPARAM>(&frame));
    platform::SecureWipe(frame.szPassword, sizeof frame.szPassword);
    TellTraffic(WM_TIV_SEND_INTEGRATION_ORDER, frame.nOrderSeqNo, static_cast<int>(answer), 0, frame.nOrderSeqNo);
    if (answer != 3) nResult = 0;
  }
  return nResult;
}
