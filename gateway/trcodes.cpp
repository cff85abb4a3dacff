// The request and answer path of the exchange-API connection: the send loop, requests by
// TR code, local answers, trade results of the adapters' answers and notices, the session
// list and the exercise-cancel time-out.
#include <cstring>
#include <new>

#include "gateway/exchapi.h"
#include "basekit/passwordstore.h"
#include "platform/secrets.h"

using namespace gateway;

namespace {

int IntAt(const BYTE* p, int offset) {
  int v;
  memcpy(&v, p + offset, 4);
  return v;
}

CString Trimmed(const char* p, size_t n) {
  CString s(p, static_cast<int>(strnlen(p, n)));
  s.Trim();
  return s;
}

bool HasError(const CThostFtdcRspInfoField* info) { return info && info->ErrorID != 0; }

bool IsOrderKind(int tr) {
  return tr == TR_ORDER_INSERT || tr == TR_ORDER_ACTION || tr == TR_EXEC_ORDER_INSERT || tr == TR_EXEC_ORDER_ACTION;
}

bool GoesToSendQueue(int tr) { return tr == TR_CREATE_SESSION || IsOrderKind(tr); }

// The request record size of each TR the adapters send.
int RecordSize(int tr) {
  switch (tr) {
    case TR_QRY_DEPTH_MARKET_DATA: return sizeof(CThostFtdcQryDepthMarketDataField);
    case TR_QRY_TRADING_ACCOUNT: return sizeof(CThostFtdcQryTradingAccountField);
    case TR_QRY_INVESTOR_POSITION: return sizeof(CThostFtdcQryInvestorPositionField);
    case TR_QRY_ORDER: return sizeof(CThostFtdcQryOrderField);
    case TR_QRY_TRADE: return sizeof(CThostFtdcQryTradeField);
    case TR_QRY_EXEC_ORDER: return sizeof(CThostFtdcQryExecOrderField);
    case TR_USER_PASSWORD_UPDATE: return sizeof(CThostFtdcUserPasswordUpdateField);
    case TR_ACCOUNT_PASSWORD_UPDATE: return sizeof(CThostFtdcTradingAccountPasswordUpdateField);
    case TR_QRY_CFMMC_ACCOUNT_KEY: return sizeof(CThostFtdcQryCFMMCTradingAccountKeyField);
    case TR_QRY_SETTLEMENT_INFO: return sizeof(CThostFtdcQrySettlementInfoField);
    case TR_QRY_ACCOUNT_REGISTER: return sizeof(CThostFtdcQryAccountregisterField);
    case TR_QRY_BANK_BALANCE: return sizeof(CThostFtdcReqQueryAccountField);
    case TR_FUTURE_TO_BANK:
    case TR_BANK_TO_FUTURE: return sizeof(CThostFtdcReqTransferField);
    case TR_QRY_TRANSFER_SERIAL: return sizeof(CThostFtdcQryTransferSerialField);
    case TR_QRY_CONTRACT_BANK: return sizeof(CThostFtdcQryContractBankField);
    case TR_ORDER_INSERT: return sizeof(CThostFtdcInputOrderField);
    case TR_ORDER_ACTION: return sizeof(CThostFtdcInputOrderActionField);
    case TR_EXEC_ORDER_INSERT: return sizeof(CThostFtdcInputExecOrderField);
    case TR_EXEC_ORDER_ACTION: return sizeof(CThostFtdcInputExecOrderActionField);
    default: return 0;
  }
}

CString ApiFailureText(int code) {
  switch (code) {
    case -1: return "Request not sent: the API is not connected";
    case -2: return "Request not sent: too many requests wait for answers";
    case -3: return "Request not sent: too many requests a second";
    case kApiNotSupported: return "Request not supported by this API kind";
    default: {
      CString s;
      s.Format("Request not sent (%d)", code);
      return s;
    }
  }
}

void DecimalInto(BYTE* to, int width, int value) {
  char text[16];
  const int n = snprintf(text, sizeof text, "%d", value);
  memcpy(to, text, static_cast<size_t>(n < width ? n : width));
}

}  // namespace

// ---- heads ----

void CCommRcvDataManCTPSvrThread::BuildTradeResultHead(BYTE* r, BYTE* h, LPCSTR lpszBrokerID, LPCSTR lpszUserID) {
  if (h) {
    memset(h + 96, 0, 11 + 16);
    if (lpszBrokerID) strncpy(reinterpret_cast<char*>(h) + 96, lpszBrokerID, 10);
    if (lpszUserID) strncpy(reinterpret_cast<char*>(h) + 107, lpszUserID, 15);
  }
  memset(r, ' ', 59);
  memset(r + 59, 0, 52);
  memset(r + 111, ' ', 12);
  if (h) {
    DecimalInto(r + 0, 4, IntAt(h, 37));
    DecimalInto(r + 4, 4, IntAt(h, 41));
    DecimalInto(r + 8, 11, IntAt(h, 45));
    r[19] = h[49];
    memcpy(r + 20, h + 50, 20);
    r[40] = h[70];
    memcpy(r + 59, h + 71, 20);
    r[79] = h[91];
    memcpy(r + 80, h + 92, 4);
  }
  if (lpszBrokerID) strncpy(reinterpret_cast<char*>(r) + 84, lpszBrokerID, 11);
  if (lpszUserID) strncpy(reinterpret_cast<char*>(r) + 95, lpszUserID, 16);
}

void CCommRcvDataManCTPSvrThread::BuildBlankHead(BYTE* p) {
  memset(p, ' ', 131);
  const int two = 2, one = 1;
  memcpy(p, &two, 4);
  memcpy(p + 4, &one, 4);
  p[8] = 'N';
  memset(p + 29, 0, 20);
  memset(p + 71, 0, 8);
  memset(p + 79, 0, 52);
}

void CCommRcvDataManCTPSvrThread::AnswerTradeFrame(const BYTE* pReqHead, LPCSTR lpszBrokerID, LPCSTR lpszUserID,
                                                   int nTrCode, int nResult, const void* pBody, int nBodyLen) {
  BYTE head[131];
  memcpy(head, pReqHead, kTradeHeadSize);
  BYTE result[kTradeResultHeadSize];
  BuildTradeResultHead(result, head, lpszBrokerID, lpszUserID);
  COMM_RCVHEADER h;
  memset(&h, 0, sizeof h);
  h.nBodyLen = nBodyLen;
  h.nFlags = 32;
  h.nRequester = IntAt(head, 29);
  h.nMsgKind = 3;
  memcpy(h.szReqTag, head + 9, 20);
  h.nTrCode = nTrCode;
  h.nResult = nResult;
  CCommThread::AddTradeRcvData(&h, result, static_cast<const BYTE*>(pBody));
}

// ---- send operations ----

int CCommRcvDataManCTPSvrThread::SendTradePacket(const REQ_TRADE* pFrame, int) {
  if (!pFrame) return 0;
  return CCommThread::SendTradePacket(pFrame, GoesToSendQueue(pFrame->nTrCode) ? 0 : 1);
}

int CCommRcvDataManCTPSvrThread::SendDataPacket(HWND hReqWnd, const DATA_REQHEADER* pHead, const BYTE* pBody,
                                                int nBodyLen, int) {
  return CCommThread::SendDataPacket(hReqWnd, pHead, pBody, nBodyLen, 0);
}

int CCommRcvDataManCTPSvrThread::SendAutoUpdatePacket(const BYTE* pBlock, int nLen, int) {
  Lock();
  const bool md = FindEntryOfType(kSessionMarketData) != nullptr;
  Unlock();
  return md ? CCommThread::SendAutoUpdatePacket(pBlock, nLen, 0) : 0;
}

// ---- send loop ----

int CCommRcvDataManCTPSvrThread::OnNotifySendPacketData() {
  CPtrArray queue;
  GetSendPacket(queue);
  for (INT_PTR i = 0; i < queue.GetSize(); ++i) {
    auto* e = static_cast<SEND_PACKET_ENTRY*>(queue[i]);
    // Each subscription block costs 100 ms: a closing connection sends nothing more.
    if (IsClosing()) {
      FreeSendPacketEntry(e);
      continue;
    }
    int slot = -1, code = 0;
    if (!SendPacketCTPData(e, slot, code))
      SelfCommMsg(e, code);
    else if (e->nKind == kSendTrade && code < 0)
      AnswerApiFailure(e->pData, code, slot, IsOrderKind(IntAt(e->pData, 33)), nullptr);
    FreeSendPacketEntry(e);
  }

  if (IsClosing()) return 1;
  // At most one waiting frame per account and pass, in table order.
  CPtrArray picked;
  Lock();
  CPtrArray* waiting = GetWaitSendPacketArray();
  for (INT_PTR s = 0; s < m_arSessions.GetSize() && waiting->GetSize() > 0; ++s) {
    auto* entry = static_cast<CTPApiManTableInfo*>(m_arSessions[s]);
    for (INT_PTR w = 0; w < waiting->GetSize(); ++w) {
      auto* e = static_cast<SEND_PACKET_ENTRY*>(waiting->GetAt(w));
      const char* head = reinterpret_cast<const char*>(e->pData);
      if (Trimmed(entry->loginInfo.szBrokerID, 11) == Trimmed(head + 96, 11) &&
          Trimmed(entry->loginInfo.szUserID, 16) == Trimmed(head + 107, 16)) {
        waiting->RemoveAt(w);
        picked.Add(e);
        break;
      }
    }
  }
  Unlock();
  for (INT_PTR i = 0; i < picked.GetSize(); ++i) {
    auto* e = static_cast<SEND_PACKET_ENTRY*>(picked[i]);
    int slot = -1, code = 0;
    const int r = SendPacketCTPData(e, slot, code);
    if (r && (code == -2 || code == -3)) {
      // The API is busy: the frame waits for a later pass, ahead of its account's others.
      m_reqSlots.Release(slot);
      Lock();
      bool replaced = false;
      for (INT_PTR w = 0; w < waiting->GetSize(); ++w) {
        auto* other = static_cast<SEND_PACKET_ENTRY*>(waiting->GetAt(w));
        if (other->nKind == kSendTrade && memcmp(other->pData, e->pData, kTradeHeadSize) == 0) replaced = true;
      }
      if (!replaced) waiting->InsertAt(0, e);
      Unlock();
      if (replaced) FreeSendPacketEntry(e);
      continue;
    }
    if (!r)
      SelfCommMsg(e, code);
    else if (code < 0)
      AnswerApiFailure(e->pData, code, slot, FALSE, nullptr);
    FreeSendPacketEntry(e);
  }
  return 1;
}

void CCommRcvDataManCTPSvrThread::AnswerApiFailure(const BYTE* pFrame, int nResult, int nSlot, BOOL bOrderKind,
                                                   const ORDER_REF_KEY*) {
  if (bOrderKind) {
    CByteArray key;
    if (m_reqSlots.Take(nSlot, key) && key.GetSize() == sizeof(ORDER_REF_KEY)) {
      ORDER_REF_KEY k;
      memcpy(&k, key.GetData(), sizeof k);
      m_orderRefs.Take(k, nullptr, nullptr);
    }
  } else {
    m_reqSlots.Release(nSlot);
  }
  const CString user = Trimmed(reinterpret_cast<const char*>(pFrame) + 107, 16);
  const CString broker = Trimmed(reinterpret_cast<const char*>(pFrame) + 96, 11);
  CString body;
  body.Format("<%s> [%05d]%s", user.GetString(), nResult, ApiFailureText(nResult).GetString());
  AnswerTradeFrame(pFrame, broker, user, IntAt(pFrame, 33), nResult, body.GetString(), body.GetLength());
}

int CCommRcvDataManCTPSvrThread::SelfCommMsg(void* pEntry, int nCode) {
  auto* e = static_cast<SEND_PACKET_ENTRY*>(pEntry);
  if (!e || e->nKind != kSendTrade) return 0;
  const BYTE* head = e->pData;
  const CString user = Trimmed(reinterpret_cast<const char*>(head) + 107, 16);
  int result;
  CString text;
  if (nCode == kResultNoSession) {
    result = kResultTemplate1;
    text = MadeLocalErrMsg(1, user);
  } else if (nCode == kResultNoAdapter || nCode == kResultNotLoggedIn) {
    result = kResultTemplate0;
    text = MadeLocalErrMsg(0, user);
  } else {
    return 0;
  }
  if (text.IsEmpty()) text.Format("%d", result);
  AnswerTradeFrame(head, Trimmed(reinterpret_cast<const char*>(head) + 96, 11), user, IntAt(head, 33), result,
                   text.GetString(), text.GetLength());
  return 1;
}

// ---- dispatch ----

int CCommRcvDataManCTPSvrThread::SendPacketCTPData(void* pEntry, int& rSlot, int& rCode) {
  rCode = 0;
  rSlot = -1;
  auto* e = static_cast<SEND_PACKET_ENTRY*>(pEntry);
  if (!e || !e->pData) return 1;
  BYTE* block = e->pData;

  if (e->nKind == kSendData) {
    const HWND wnd = IntToHandle(IntAt(block, 0));
    const int tr = IntAt(block, 4 + 36);
    const int len = IntAt(block, 44);
    if (tr == TR_SESSION_LIST)
      SendPacketLocalData59001(wnd, block, 0, -1);
    else if (tr == TR_SESSION_CLOSE)
      SendPacketLocalData59002(wnd, block, block + kDataBlockHeadSize, len);
    return 1;
  }

  if (e->nKind == kSendAutoUpdate) {
    const int len = IntAt(block, 0);
    Lock();
    CTPApiManTableInfo* md = FindEntryOfType(kSessionMarketData);
    CCTPApi* api = md ? md->pApi : nullptr;
    rCode = !md ? kResultNoSession : !api ? kResultNoAdapter : !api->IsMDLoggedIn() ? kResultNotLoggedIn : 0;
    Unlock();
    if (rCode) return 0;
    if (len < 8) return 1;
    const int mode = IntAt(block, 4), count = IntAt(block, 8);
    if (count < 0 || count > (len - 8) / 48) return 1;
    CStringArray ids;
    for (int i = 0; i < count; ++i) {
      CString id(reinterpret_cast<const char*>(block + 12 + i * 48 + 9),
                 static_cast<int>(strnlen(reinterpret_cast<const char*>(block + 12 + i * 48 + 9), 31)));
      id.TrimRight();
      ids.Add(id);
    }
    CPtrArray ptrs;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) ptrs.Add(ids[i].GetBuffer());
    auto** list = reinterpret_cast<char**>(ptrs.GetData());
    if (mode == 1)
      rCode = api->SubscribeMarketData(list, count);
    else if (mode == 0)
      rCode = api->UnSubscribeMarketData(list, count);
    ::Sleep(100);
    return 1;
  }

  // Trade frame.
  const int tr = IntAt(block, 33);
  int bodyLen = IntAt(block, 123);
  if (bodyLen < 0) bodyLen = 0;
  const BYTE* body = block + kTradeHeadSize;
  if (tr == TR_CREATE_SESSION) {
    CreateCTP(reinterpret_cast<const char*>(block) + 96, reinterpret_cast<const char*>(block) + 107, block);
    return 1;
  }
  const int recordSize = RecordSize(tr);
  if (recordSize == 0) {
    rCode = kApiNotSupported;  // a TR no adapter sends: told, not left waiting
    return 1;
  }
  Lock();
  CTPApiManTableInfo* entry =
      FindTradingEntry(reinterpret_cast<const char*>(block) + 96, reinterpret_cast<const char*>(block) + 107);
  CCTPApi* api = entry ? entry->pApi : nullptr;
  rCode = !entry ? kResultNoSession : !api ? kResultNoAdapter : !api->IsTDLoggedIn() ? kResultNotLoggedIn : 0;
  Unlock();
  if (rCode) return 0;

  // The record as the API reads it: the body, zero-filled to the record's size.
  const size_t size = static_cast<size_t>(bodyLen > recordSize ? bodyLen : recordSize);
  BYTE* record = new (std::nothrow) BYTE[size];
  if (!record) {
    rCode = -1;
    return 1;
  }
  memset(record, 0, size);
  if (bodyLen > 0) memcpy(record, body, static_cast<size_t>(bodyLen));

  if (IsOrderKind(tr)) {
    ORDER_REF_KEY key;
    char ref[14] = {};
    if (tr == TR_ORDER_INSERT || tr == TR_EXEC_ORDER_INSERT) {
      memcpy(ref, record + 55, 13);
      key = COrderActionMemMan::MakeKey(api->GetFrontID(), api->GetSessionID(), ref);
    } else {
      memcpy(ref, record + 28, 13);
      key = COrderActionMemMan::MakeKey(IntAt(record, 48), IntAt(record, 52), ref);
    }
    if (tr == TR_EXEC_ORDER_ACTION && m_orderRefs.Contains(key)) {
      delete[] record;
      return 0;  // the same cancellation waits already
    }
    rSlot = m_reqSlots.Add(sizeof key, &key);
    if (rSlot > 0) m_orderRefs.Add(key.nFrontID, key.nSessionID, ref, rSlot, kTradeHeadSize, block);
  } else {
    rSlot = m_reqSlots.Add(kTradeHeadSize, block);
  }
  if (rSlot < 0) {
    delete[] record;
    rCode = -1;
    return 1;
  }

  switch (tr) {
    case TR_QRY_DEPTH_MARKET_DATA: rCode = api->ReqQryDepthMarketData(record, rSlot); break;
    case TR_QRY_TRADING_ACCOUNT: rCode = api->ReqQryTradingAccount(record, rSlot); break;
    case TR_QRY_INVESTOR_POSITION: rCode = api->ReqQryInvestorPosition(record, rSlot); break;
    case TR_QRY_ORDER: rCode = api->ReqQryOrder(record, rSlot); break;
    case TR_QRY_TRADE: rCode = api->ReqQryTrade(record, rSlot); break;
    case TR_QRY_EXEC_ORDER: rCode = api->ReqQryExecOrder(record, rSlot); break;
    case TR_USER_PASSWORD_UPDATE: rCode = api->ReqUserPasswordUpdate(record, rSlot); break;
    case TR_ACCOUNT_PASSWORD_UPDATE: rCode = api->ReqTradingAccountPasswordUpdate(record, rSlot); break;
    case TR_QRY_CFMMC_ACCOUNT_KEY: rCode = api->ReqQryCFMMCTradingAccountKey(record, rSlot); break;
    case TR_QRY_SETTLEMENT_INFO: rCode = api->ReqQrySettlementInfo(record, rSlot); break;
    case TR_QRY_ACCOUNT_REGISTER: rCode = api->ReqQryAccountregister(record, rSlot); break;
    case TR_QRY_BANK_BALANCE: rCode = api->ReqQueryBankAccountMoneyByFuture(record, rSlot); break;
    case TR_FUTURE_TO_BANK: rCode = api->ReqFromFutureToBankByFuture(record, rSlot); break;
    case TR_BANK_TO_FUTURE: rCode = api->ReqFromBankToFutureByFuture(record, rSlot); break;
    case TR_QRY_TRANSFER_SERIAL: rCode = api->ReqQryTransferSerial(record, rSlot); break;
    case TR_QRY_CONTRACT_BANK: rCode = api->ReqQryContractBank(record, rSlot); break;
    case TR_ORDER_INSERT: rCode = api->ReqOrderInsert(record, rSlot); break;
    case TR_ORDER_ACTION: rCode = api->ReqOrderAction(record, rSlot); break;
    case TR_EXEC_ORDER_INSERT: rCode = api->ReqExecOrderInsert(record, rSlot); break;
    case TR_EXEC_ORDER_ACTION: rCode = api->ReqExecOrderAction(record, rSlot); break;
    default: break;
  }
  // Password records do not outlive the call.
  memset(record, 0, size);
  delete[] record;
  return 1;
}

// ---- additional sessions ----

void CCommRcvDataManCTPSvrThread::QueueCreateAnswer(int nSlot, CCTPApi* pApi, int nResult, LPCSTR lpszText,
                                                    const CThostFtdcInvestorField* pInv) {
  CByteArray head;
  if (!m_reqSlots.Take(nSlot, head) || head.GetSize() < kTradeHeadSize) return;
  const CString broker = pApi ? CString(pApi->GetBrokerID()) : Trimmed(reinterpret_cast<char*>(head.GetData()) + 96, 11);
  const CString user = pApi ? CString(pApi->GetUserID()) : Trimmed(reinterpret_cast<char*>(head.GetData()) + 107, 16);
  if (nResult == 0 && pInv) {
    BYTE body[4 + sizeof(CThostFtdcInvestorField)];
    const int one = 1;
    memcpy(body, &one, 4);
    memcpy(body + 4, pInv, sizeof *pInv);
    AnswerTradeFrame(head.GetData(), broker, user, TR_CREATE_SESSION, 0, body, sizeof body);
    return;
  }
  CString text(lpszText ? lpszText : "");
  if (text.IsEmpty()) text.Format("%d", nResult);
  AnswerTradeFrame(head.GetData(), broker, user, TR_CREATE_SESSION, nResult, text.GetString(), text.GetLength());
}

int CCommRcvDataManCTPSvrThread::CreateCTP(LPCSTR, LPCSTR, void* pFrame) {
  BYTE head[kTradeHeadSize];
  memcpy(head, pFrame, kTradeHeadSize);
  const int bodyLen = IntAt(head, 123);
  if (bodyLen < static_cast<int>(sizeof(CTPApiLoginInfo))) {
    const CString text = "Bad log-in record";
    AnswerTradeFrame(head, nullptr, nullptr, TR_CREATE_SESSION, kResultNoSession, text.GetString(), text.GetLength());
    return 1;
  }
  CTPApiLoginInfo info;
  memcpy(&info, static_cast<BYTE*>(pFrame) + kTradeHeadSize, sizeof info);
  info.szBrokerID[10] = info.szUserID[15] = info.szPassword[40] = 0;
  info.szUserProductInfo[10] = info.szAuthCode[16] = 0;
  info.nSessionType = kSessionExtra;
  info.nApiSide = kSideTrading;
  memcpy(head + 96, info.szBrokerID, 11);
  memcpy(head + 107, info.szUserID, 16);

  Lock();
  CTPApiManTableInfo* old = FindTradingEntry(info.szBrokerID, info.szUserID);
  if (old && old->pApi && old->pApi->IsTDLoggedIn()) {
    const bool samePassword = passwordstore::Matches(old->strPasswordName, info.szPassword, sizeof info.szPassword - 1);
    CCTPApi* api = old->pApi;
    const CString user = Trimmed(old->loginInfo.szUserID, sizeof old->loginInfo.szUserID);
    Unlock();
    platform::SecureWipe(&info, sizeof info);
    const int slot = m_reqSlots.Add(kTradeHeadSize, head);
    if (!samePassword) {
      QueueCreateAnswer(slot, api, kResultPasswordRefused, MadeLocalErrMsg(2, user), nullptr);
    } else {
      CThostFtdcInvestorField inv;
      api->GetInvestor(inv);
      QueueCreateAnswer(slot, api, 0, nullptr, &inv);
    }
    return 1;
  }
  Unlock();
  if (old) RemoveCTPServerTableInfo(old);

  auto* entry = new (std::nothrow) CTPApiManTableInfo;
  if (!entry) {
    platform::SecureWipe(&info, sizeof info);
    return 1;
  }
  entry->TakeLoginInfo(info);
  platform::SecureWipe(&info, sizeof info);
  entry->nReqSlot = m_reqSlots.Add(kTradeHeadSize, head);
  Lock();
  m_arSessions.Add(entry);
  Unlock();
  LoginCTP(entry);
  return 1;
}

// ---- data requests: session list and close ----

void CCommRcvDataManCTPSvrThread::AnswerData(const BYTE* pReq, int nResult, LPCSTR lpszText, const void* pBody,
                                             int nBodyLen) {
  COMM_RCVHEADER h;
  memset(&h, 0, sizeof h);
  h.nBodyLen = pBody ? nBodyLen : 0;
  h.nFlags = IntAt(pReq, 4 + 12);
  h.nRequester = IntAt(pReq, 0);
  h.nMsgKind = 1;
  memcpy(h.szReqTag, pReq + 4 + 16, 20);
  h.nTrCode = IntAt(pReq, 4 + 36);
  h.nResult = nResult;
  SVR_APPHEADER app;
  memset(&app, 0, sizeof app);
  if (nResult && lpszText) strncpy(app.szMessage, lpszText, sizeof app.szMessage);
  CCommThread::AddDataRcvData(&h, &app, static_cast<const BYTE*>(pBody));
}

namespace {

// The session's record as the session list and its notices carry it, in state nState; secrets
// never leave the gateway (the password and the authentication code are blank).
API_SESSION_RECORD SessionRecord(CTPApiManTableInfo* e, int nState) {
  API_SESSION_RECORD r;
  memset(&r, 0, sizeof r);
  r.loginInfo = e->loginInfo;
  memset(r.loginInfo.szPassword, 0, sizeof r.loginInfo.szPassword);
  memset(r.loginInfo.szAuthCode, 0, sizeof r.loginInfo.szAuthCode);
  r.nState = nState;
  r.nErrorCode = e->nLastError;
  memcpy(r.szErrorText, e->szLastError, sizeof r.szErrorText);
  if (e->pApi) {
    CThostFtdcInvestorField inv;
    e->pApi->GetInvestor(inv);
    memcpy(r.investor, &inv, sizeof r.investor);
  }
  return r;
}

}  // namespace

int CCommRcvDataManCTPSvrThread::SendPacketLocalData59001(HWND, void* pReqHead, int, int) {
  const BYTE* req = static_cast<const BYTE*>(pReqHead);
  CByteArray body;
  Lock();
  const int count = static_cast<int>(m_arSessions.GetSize());
  body.SetSize(4 + static_cast<INT_PTR>(count) * sizeof(API_SESSION_RECORD));
  memcpy(body.GetData(), &count, 4);
  for (int i = 0; i < count; ++i) {
    auto* e = static_cast<CTPApiManTableInfo*>(m_arSessions[i]);
    const API_SESSION_RECORD r = SessionRecord(e, 0);
    memcpy(body.GetData() + 4 + i * sizeof r, &r, sizeof r);
  }
  Unlock();
  if (count == 0) {
    const CString text = GetErrorNoToErrorMsg(nullptr, kResultNoSession, "No data");
    AnswerData(req, kResultNoSession, text, nullptr, 0);
    return 1;
  }
  AnswerData(req, 0, nullptr, body.GetData(), static_cast<int>(body.GetSize()));
  return 1;
}

int CCommRcvDataManCTPSvrThread::SendPacketLocalData59002(HWND, void* pReqHead, const BYTE* pBody, int nBodyLen) {
  const BYTE* req = static_cast<const BYTE*>(pReqHead);
  char broker[12] = {}, user[17] = {};
  if (pBody && nBodyLen >= 11) memcpy(broker, pBody, 11);
  if (pBody && nBodyLen >= 27) memcpy(user, pBody + 11, 16);
  Lock();
  CTPApiManTableInfo* e = FindTradingEntry(broker, user);
  Unlock();
  if (e && nBodyLen >= 27) {
    RemoveCTPServerTableInfo(e);
    BYTE answer[4 + 27];
    const int one = 1;
    memcpy(answer, &one, 4);
    memcpy(answer + 4, pBody, 27);
    AnswerData(req, 0, nullptr, answer, sizeof answer);
    return 1;
  }
  const CString text =
      GetErrorNoToErrorMsg(nullptr, kResultTemplate1, MadeLocalErrMsg(1, Trimmed(user, 16)).Left(81));
  AnswerData(req, kResultTemplate1, text, nullptr, 0);
  return 1;
}

void CCommRcvDataManCTPSvrThread::QueueSessionNotice(CTPApiManTableInfo* e) {
  BYTE body[4 + sizeof(API_SESSION_RECORD)];
  const int one = 1;
  memcpy(body, &one, 4);
  const API_SESSION_RECORD r = SessionRecord(e, e->nState);
  memcpy(body + 4, &r, sizeof r);
  COMM_RCVHEADER h;
  memset(&h, 0, sizeof h);
  h.nBodyLen = sizeof body;
  h.nFlags = 32;
  h.nMsgKind = 1;
  h.nTrCode = TR_SESSION_STATUS_NOTICE;
  SVR_APPHEADER app;
  memset(&app, 0, sizeof app);
  CCommThread::AddDataRcvData(&h, &app, body);
}

// ---- answers of the adapters ----

int CCommRcvDataManCTPSvrThread::AddRspQryOrderTrData(CCTPApi* pApi, CPtrArray* pRecords, int nCount,
                                                      CThostFtdcRspInfoField* pInfo, int nSlot, unsigned nRecordSize) {
  CByteArray head;
  if (!m_reqSlots.Take(nSlot, head)) return 0;
  if (head.GetSize() < kTradeHeadSize) return 0;
  const int tr = IntAt(head.GetData(), 33);
  LPCSTR broker = pApi ? pApi->GetBrokerID() : "";
  LPCSTR user = pApi ? pApi->GetUserID() : "";
  if (nCount > 0 && pRecords && !HasError(pInfo)) {
    CByteArray body;
    body.SetSize(4 + static_cast<INT_PTR>(nCount) * nRecordSize);
    memcpy(body.GetData(), &nCount, 4);
    for (int i = 0; i < nCount; ++i) memcpy(body.GetData() + 4 + i * nRecordSize, pRecords->GetAt(i), nRecordSize);
    AnswerTradeFrame(head.GetData(), broker, user, tr, 0, body.GetData(), static_cast<int>(body.GetSize()));
    return 1;
  }
  int code = kResultNoSession;
  CString text = "No data";
  if (HasError(pInfo)) {
    code = pInfo->ErrorID;
    text = CString(pInfo->ErrorMsg, static_cast<int>(strnlen(pInfo->ErrorMsg, sizeof pInfo->ErrorMsg)));
  }
  text = GetErrorNoToErrorMsg(pApi, code, text);
  AnswerTradeFrame(head.GetData(), broker, user, tr, code, text.GetString(), text.GetLength());
  return 1;
}

int CCommRcvDataManCTPSvrThread::AddRspOrderTrErrorData(CCTPApi* pApi, CPtrArray*, int, CThostFtdcRspInfoField* pInfo,
                                                        int nSlot, int nDefaultCode, LPCSTR lpszDefaultText) {
  CByteArray key;
  if (!m_reqSlots.Take(nSlot, key) || key.GetSize() != sizeof(ORDER_REF_KEY)) return 0;
  ORDER_REF_KEY k;
  memcpy(&k, key.GetData(), sizeof k);
  CByteArray head;
  if (!m_orderRefs.Take(k, nullptr, &head) || head.GetSize() < kTradeHeadSize) return 0;
  int code = nDefaultCode;
  CString text = lpszDefaultText;
  if (HasError(pInfo)) {
    code = pInfo->ErrorID;
    text = CString(pInfo->ErrorMsg, static_cast<int>(strnlen(pInfo->ErrorMsg, sizeof pInfo->ErrorMsg)));
  }
  LPCSTR user = pApi ? pApi->GetUserID() : "";
  CString body;
  body.Format("<%s> [%05d]%s", user, code, GetErrorNoToErrorMsg(nullptr, code, text).GetString());
  AnswerTradeFrame(head.GetData(), pApi ? pApi->GetBrokerID() : "", user, IntAt(head.GetData(), 33), code,
                   body.GetString(), body.GetLength());
  return 1;
}

int CCommRcvDataManCTPSvrThread::AddTradeRcvData(CCTPApi* pApi, CThostFtdcOrderField* pOrder, int nNoticeKind) {
  if (!pOrder) return 0;
  char ref[14] = {};
  memcpy(ref, pOrder->OrderRef, 13);
  const ORDER_REF_KEY key = COrderActionMemMan::MakeKey(pOrder->FrontID, pOrder->SessionID, ref);
  BYTE head[131];
  CByteArray sent;
  int slot = -1;
  if (m_orderRefs.Take(key, &slot, &sent) && sent.GetSize() >= kTradeHeadSize) {
    memcpy(head, sent.GetData(), kTradeHeadSize);
    m_reqSlots.Release(slot);
  } else {
    BuildBlankHead(head);
  }
  BYTE body[8 + sizeof(CThostFtdcOrderField)];
  const int one = 1;
  memcpy(body, &nNoticeKind, 4);
  memcpy(body + 4, &one, 4);
  memcpy(body + 8, pOrder, sizeof *pOrder);
  AnswerTradeFrame(head, pApi ? pApi->GetBrokerID() : "", pApi ? pApi->GetUserID() : "", TR_ORDER_INSERT, 0, body,
                   sizeof body);
  return 1;
}

int CCommRcvDataManCTPSvrThread::AddExecTradeRcvData(CCTPApi* pApi, CThostFtdcExecOrderField* pExec, int nNoticeKind,
                                                     BOOL bLookup) {
  if (!pExec) return 0;
  BYTE head[131];
  BuildBlankHead(head);
  if (bLookup) {
    char ref[14] = {};
    memcpy(ref, pExec->ExecOrderRef, 13);
    const ORDER_REF_KEY key = COrderActionMemMan::MakeKey(pExec->FrontID, pExec->SessionID, ref);
    CByteArray sent;
    int slot = -1;
    if (m_orderRefs.Take(key, &slot, &sent) && sent.GetSize() >= kTradeHeadSize) {
      memcpy(head, sent.GetData(), kTradeHeadSize);
      m_reqSlots.Release(slot);
    }
  }
  BYTE body[8 + sizeof(CThostFtdcExecOrderField)];
  const int one = 1;
  memcpy(body, &nNoticeKind, 4);
  memcpy(body + 4, &one, 4);
  memcpy(body + 8, pExec, sizeof *pExec);
  AnswerTradeFrame(head, pApi ? pApi->GetBrokerID() : "", pApi ? pApi->GetUserID() : "", TR_EXEC_ORDER_INSERT, 0,
                   body, sizeof body);
  return 1;
}

void CCommRcvDataManCTPSvrThread::OnRtnOrder(CCTPApi* pApi, CThostFtdcOrderField* pOrder, int nNoticeKind) {
  AddTradeRcvData(pApi, pOrder, nNoticeKind);
}

void CCommRcvDataManCTPSvrThread::OnRtnExecOrder(CCTPApi* pApi, CThostFtdcExecOrderField* pExec, int nNoticeKind) {
  AddExecTradeRcvData(pApi, pExec, nNoticeKind, TRUE);
}

void CCommRcvDataManCTPSvrThread::OnRtnExecOrderEvent(CCTPApi* pApi, CThostFtdcExecOrderField* pExec,
                                                      int nNoticeKind) {
  AddExecTradeRcvData(pApi, pExec, nNoticeKind, FALSE);
}

void CCommRcvDataManCTPSvrThread::OnRtnTrade(CCTPApi* pApi, CThostFtdcTradeField* pTrade) {
  if (!pTrade) return;
  COMM_RCVHEADER h;
  memset(&h, 0, sizeof h);
  h.nBodyLen = 4 + sizeof(CThostFtdcTradeField);
  h.nTrCode = TR_RTN_TRADE;
  BYTE result[kTradeResultHeadSize];
  BuildTradeResultHead(result, nullptr, pApi ? pApi->GetBrokerID() : "", pApi ? pApi->GetUserID() : "");
  BYTE body[4 + sizeof(CThostFtdcTradeField)];
  const int one = 1;
  memcpy(body, &one, 4);
  memcpy(body + 4, pTrade, sizeof *pTrade);
  CCommThread::AddTradeRcvData(&h, result, body);
}

void CCommRcvDataManCTPSvrThread::OnErrRtnOrderAction(CCTPApi* pApi, CThostFtdcOrderActionField* pAction,
                                                      CThostFtdcRspInfoField* pInfo) {
  if (!pAction) return;
  char ref[14] = {};
  memcpy(ref, pAction->OrderRef, 13);
  const ORDER_REF_KEY key = COrderActionMemMan::MakeKey(pAction->FrontID, pAction->SessionID, ref);
  int slot = -1;
  CByteArray head;
  if (!m_orderRefs.GetHead(key, head, &slot)) return;
  if (slot > 0) AddRspOrderTrErrorData(pApi, nullptr, 0, pInfo, slot, kResultNotLoggedIn, "Order Errors(form Exchange)");
}

#define QUERY_ANSWER(NAME, SIZE)                                                                        \
  void CCommRcvDataManCTPSvrThread::NAME(CCTPApi* pApi, CPtrArray* pRecords, int nCount,               \
                                         CThostFtdcRspInfoField* pInfo, int nRequestID) {              \
    AddRspQryOrderTrData(pApi, pRecords, nCount, pInfo, nRequestID, SIZE);                             \
  }
QUERY_ANSWER(OnRspQryDepthMarketData, 408)
QUERY_ANSWER(OnRspQryTradingAccount, 376)
QUERY_ANSWER(OnRspQryInvestorPosition, 328)
QUERY_ANSWER(OnRspQryOrder, 656)
QUERY_ANSWER(OnRspQryTrade, 320)
QUERY_ANSWER(OnRspUserPasswordUpdate, 109)
QUERY_ANSWER(OnRspTradingAccountPasswordUpdate, 110)
QUERY_ANSWER(OnRspQryCFMMCTradingAccountKey, 64)
QUERY_ANSWER(OnRspQrySettlementInfo, 548)
QUERY_ANSWER(OnRspQryAccountregister, 408)
QUERY_ANSWER(OnRspQryTransferSerial, 416)
QUERY_ANSWER(OnRspQryContractBank, 121)
QUERY_ANSWER(OnRtnQueryBankBalanceByFuture, 792)
QUERY_ANSWER(OnRspFromFutureToBankByFuture, 952)
QUERY_ANSWER(OnRspFromBankToFutureByFuture, 952)
QUERY_ANSWER(OnRspQryExecOrder, 508)
#undef QUERY_ANSWER

#define ORDER_ERROR(NAME)                                                                                \
  void CCommRcvDataManCTPSvrThread::NAME(CCTPApi* pApi, CPtrArray* pRecords, int nCount,                \
                                         CThostFtdcRspInfoField* pInfo, int nRequestID) {               \
    AddRspOrderTrErrorData(pApi, pRecords, nCount, pInfo, nRequestID, kResultNoAdapter, "Order Errors(from API)"); \
  }
ORDER_ERROR(OnRspOrderInsert)
ORDER_ERROR(OnRspOrderAction)
ORDER_ERROR(OnRspExecOrderInsert)
ORDER_ERROR(OnRspExecOrderAction)
#undef ORDER_ERROR

// ---- one-second tick ----

void CCommRcvDataManCTPSvrThread::OnOneSecTimer(WPARAM, LPARAM) {
  // A log-in step the API refused goes again; under the lock, which keeps the adapter.
  Lock();
  for (INT_PTR i = 0; i < m_arSessions.GetSize(); ++i) {
    auto* e = static_cast<CTPApiManTableInfo*>(m_arSessions[i]);
    if (e->pApi && e->loginInfo.nApiSide == kSideTrading) e->pApi->RetryLoginStep();
  }
  Unlock();
  CArray<ORDER_REF_KEY> keys;
  CDWordArray slots;
  m_orderRefs.CollectExpired(static_cast<int>(::GetTickCount()), kExecCancelTimeoutMs, TR_EXEC_ORDER_ACTION, keys,
                             slots);
  for (INT_PTR i = 0; i < keys.GetSize(); ++i) {
    CByteArray head;
    if (!m_orderRefs.GetHead(keys[i], head) || head.GetSize() < kTradeHeadSize) continue;
    Lock();
    CTPApiManTableInfo* e = FindTradingEntry(reinterpret_cast<const char*>(head.GetData()) + 96,
                                             reinterpret_cast<const char*>(head.GetData()) + 107);
    CCTPApi* api = e ? e->pApi : nullptr;
    Unlock();
    if (!api) continue;
    // The exchange may still take the cancellation: the answer says it is not confirmed.
    CThostFtdcRspInfoField info;
    memset(&info, 0, sizeof info);
    info.ErrorID = kResultExecTimeout;
    strncpy(info.ErrorMsg, "Timeout: cancellation not yet confirmed", sizeof info.ErrorMsg - 1);
    OnRspExecOrderAction(api, nullptr, 0, &info, static_cast<int>(slots[i]));
  }
}
