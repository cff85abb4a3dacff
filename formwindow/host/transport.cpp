// The host's road to the main frame and back: data requests, account queries, orders and
// trade requests, code-list requests, real-time registration, data replies and trade
// notices, and the TR monitor copies of all of them.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "basekit/convert.h"
#include "basekit/window_messages.h"
#include "dock.h"
#include "formrunner/scripthost.h"
#include "formrunner/tr.h"
#include "formwindow/hostwindow.h"
#include "gateway/commdef.h"
#include "gateway/commsocket.h"
#include "gateway/orderrecords.h"
#include "gateway/rtregister.h"
#include "host/hostrecords.h"
#include "symboltable/symboltable.h"
#include "tablekit/layer.h"

using namespace formwindow;

namespace formwindow {

void InitScreenLinkRecord(TIV_DRAG_RECORD& record) {
  std::memset(&record, 0, sizeof record);
  std::memset(record.szExchange, ' ', sizeof record.szExchange);
  record.nValue50 = 50;
  std::memset(record.szSpaces, ' ', sizeof record.szSpaces);
  std::memset(record.szZeros, '0', sizeof record.szZeros);
}

void InitTradeFrame(REQ_TRADE& frame) {
  std::memset(&frame, ' ', sizeof frame);
  const int kind = 2, number = 1;
  std::memcpy(frame.szHead0, &kind, sizeof kind);
  std::memcpy(frame.szHead0 + 4, &number, sizeof number);
  frame.szHead0[8] = 'N';
  frame.nReqWnd = 0;
  frame.nTrCode = 0;
  frame.nValue1 = frame.nValue2 = frame.nValue3 = 0;
  std::memset(frame.szText2, 0, sizeof frame.szText2);
  frame.cFlag3 = 0;
  frame.nValue4 = 0;
  std::memset(frame.szBrokerID, 0, sizeof frame.szBrokerID);
  std::memset(frame.szUserID, 0, sizeof frame.szUserID);
  frame.nBodyLen = 0;
  frame.pBody = nullptr;
}

void InitOrderFrame(ORDER_COMMONFRAME& frame) { frame.Init(); }

int WriteHexHandle(HWND hWnd, char* pOut) {
  char text[16];
  const int n = std::snprintf(text, sizeof text, "%x", static_cast<unsigned>(gateway::HandleToInt(hWnd)));
  const int length = std::min(n, 8);
  std::memcpy(pOut, text, static_cast<size_t>(length));
  return length;
}

HWND ReadHexHandle(const char* pText) {
  unsigned value = 0;
  int digits = 0;
  for (int i = 0; i < 8; ++i) {
    const char c = pText[i];
    int digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else break;
    value = value * 16 + static_cast<unsigned>(digit);
    ++digits;
  }
  return digits > 0 ? gateway::IntToHandle(static_cast<int>(value)) : nullptr;
}

const CODE_TABLE* ResolveSymbolHandle(long nHandle, const char* lpszMember) {
  return CScriptHandles::Instance().Symbol(static_cast<LONG>(nHandle), lpszMember);
}

std::vector<BYTE> MakeMonitorCopy(const CString& strScreenNumber, long nCode, const BYTE* pData, int nLength,
                                  const std::vector<ByteRange>& blank) {
  if (pData == nullptr || nLength < 0) nLength = 0;
  char head[64];
  std::snprintf(head, sizeof head, "%10s|%10d|", static_cast<LPCSTR>(strScreenNumber), static_cast<int>(nCode));
  const size_t headLength = std::strlen(head);
  std::vector<BYTE> copy(headLength + static_cast<size_t>(nLength));
  std::memcpy(copy.data(), head, headLength);
  if (nLength > 0) std::memcpy(copy.data() + headLength, pData, static_cast<size_t>(nLength));
  for (const ByteRange& range : blank) {
    if (range.nOffset < 0 || range.nLength <= 0 || range.nOffset >= nLength) continue;
    const int64_t end = std::min<int64_t>(nLength, int64_t{range.nOffset} + range.nLength);
    std::memset(copy.data() + headLength + range.nOffset, ' ', static_cast<size_t>(end - range.nOffset));
  }
  return copy;
}

}  // namespace formwindow

namespace {

// The frame's confirmation modes: '1' asks when the order settings say so, '2' always.
constexpr char kConfirmBySettings = '1';
constexpr char kConfirmAlways = '2';

// A fixed-width text field as a CString, up to its first zero byte.
CString FieldText(const char* pField, size_t nWidth) {
  return CString(pField, static_cast<int>(::strnlen(pField, nWidth)));
}

// Copies a text, trimmed at both ends, into a zero-padded field.
void PutTrimmedZeroPadded(char* pField, size_t nWidth, const char* pText, size_t nLength) {
  CString text(pText, static_cast<int>(::strnlen(pText, nLength)));
  text.Trim();
  std::memset(pField, 0, nWidth);
  std::memcpy(pField, static_cast<LPCSTR>(text), std::min(nWidth, static_cast<size_t>(text.GetLength())));
}

void PutBigEndian(std::vector<BYTE>& out, LONG lValue) {
  LONG swapped = CCommClientSocket::ConvLong(&lValue);
  const BYTE* p = reinterpret_cast<const BYTE*>(&swapped);
  out.insert(out.end(), p, p + 4);
}

// A fresh trade frame of the kind, tagged with the screen's window, answered to hReply.
void BeginTradeFrame(REQ_TRADE& trade, int nKind, HWND hScreen, HWND hReply, int nTrCode) {
  InitTradeFrame(trade);
  trade.szReqTag[0] = static_cast<char>(nKind);
  WriteHexHandle(hScreen, trade.szReqTag + 1);
  trade.nReqWnd = gateway::HandleToInt(hReply);
  trade.nTrCode = nTrCode;
  trade.nValue3 = -1;
}

}  // namespace

// ---- The screens' requests --------------------------------------------------------------------

HWND CScriptBaseWnd::ScreenWindowOf(void* pScreen) {
  auto* screen = static_cast<CWrappingScreen*>(pScreen);
  CWnd* wnd = screen != nullptr ? screen->GetScreenWnd() : nullptr;
  return wnd != nullptr ? wnd->GetSafeHwnd() : nullptr;
}

CString CScriptBaseWnd::ScreenNumberOf(void* pScreen) {
  auto* screen = static_cast<CWrappingScreen*>(pScreen);
  return screen != nullptr ? screen->GetScreenNumber() : CString();
}

void CScriptBaseWnd::PasswordRangesOf(void* pScreen, long nTrCode, int nKind, std::vector<ByteRange>& ranges) {
  // The account password of order data, and the fields the screen's TR layer filled from
  // password inputs in the request it built last for that code.
  if (nKind == kKindOrder)
    ranges.push_back({static_cast<int>(offsetof(SCRIPT_ORDER_DATA, szPassword)),
                      static_cast<int>(sizeof(SCRIPT_ORDER_DATA::szPassword))});
  auto* screen = static_cast<CWrappingScreen*>(pScreen);
  CScreenManager* manager = screen != nullptr ? screen->GetScreenManager() : nullptr;
  CBaseTRManager* trManager = manager != nullptr ? manager->GetTRManager() : nullptr;
  if (trManager == nullptr) return;
  for (const formrunner::TrByteRange& range : trManager->PasswordRangesOf(static_cast<int>(nTrCode)))
    ranges.push_back({range.nOffset, range.nLength});
}

void CScriptBaseWnd::GetNetworkParam(void* pScreen, long nTrCode, long nSelector, long& nServerKind,
                                     long& nServerNumber) {
  if (nSelector == 0) {
    nServerKind = 1;
    nServerNumber = 0;
    return;
  }
  nServerKind = 2;
  auto* screen = static_cast<CWrappingScreen*>(pScreen);
  const CString exchange = screen != nullptr ? screen->GetReqExchangeCode(nTrCode) : CString();
  if (exchange.IsEmpty()) {
    nServerNumber = nSelector == 1 ? 1 : 2;
    return;
  }
  CWnd* frame = MainFrame();
  nServerNumber = frame != nullptr ? static_cast<long>(frame->SendMessage(kMsgExchangeNumber, 0,
                                                                          reinterpret_cast<LPARAM>(
                                                                              static_cast<LPCSTR>(exchange))))
                                   : 0;
}

int CScriptBaseWnd::OnSetBaseFormReqData(void* pScreen, BYTE* pDescriptor, int nContinuation) {
  if (pDescriptor == nullptr) return 0;
  SCRIPT_REQUEST request;
  std::memcpy(&request, pDescriptor, sizeof request);
  if (request.nDataLen < 0 || (request.nDataLen > 0 && request.pData == nullptr)) return 0;
  SetStatusBarText(pScreen, request.nTrCode, -1, CString());
  switch (request.nKind) {
    case kKindData:
    case kKindDataNext:
      return SendDataRequest(pScreen, request, nContinuation);
    case kKindAccountQuery:
      return SendAccountQuery(pScreen, request);
    case kKindOrder:
      return SendOrder(pScreen, request);
    case kKindTradeRequest:
      return SendTradeRequest(pScreen, request);
    default:
      return 0;
  }
}

int CScriptBaseWnd::SendDataRequest(void* pScreen, const SCRIPT_REQUEST& request, int nContinuation) {
  long kind = 0, number = 0;
  GetNetworkParam(pScreen, request.nTrCode, request.nSelector, kind, number);
  DATA_REQRECORD record;
  record.hdr.Init();
  record.hdr.nDeviceID = static_cast<int>(kind);
  record.hdr.nOption = static_cast<int>(number);
  std::memcpy(record.hdr.szFlags, "NN0N", 4);
  record.hdr.nReserved = request.nReplyForm == 1 ? 1 : 0;
  std::memset(record.hdr.szReqTag, ' ', sizeof record.hdr.szReqTag);
  std::memcpy(record.hdr.szReqTag, "SCRIPT", 6);
  WriteHexHandle(ScreenWindowOf(pScreen), record.hdr.szReqTag + kTagHandle);
  if (nContinuation == 1) record.hdr.szReqTag[kTagContinuation] = '1';
  record.hdr.nTrCode = request.nTrCode;
  record.pInData = request.pData;
  if (s_bLoggingScript) {
    std::vector<ByteRange> blank;
    PasswordRangesOf(pScreen, request.nTrCode, request.nKind, blank);
    CopyToMonitor(kMonitorRequest, ScreenNumberOf(pScreen), request.nTrCode, request.pData, request.nDataLen, blank);
  }
  RAW_REQUEST_INFO info{this, request.nDataLen, request.nSelector != 0 ? 1 : 0};
  CWnd* frame = MainFrame();
  return frame != nullptr ? static_cast<int>(frame->SendMessage(kMsgRequestDataRaw, reinterpret_cast<WPARAM>(&info),
                                                                reinterpret_cast<LPARAM>(&record)))
                          : 0;
}

int CScriptBaseWnd::SendAccountQuery(void* pScreen, const SCRIPT_REQUEST& request) {
  const bool brokerQuery = request.nTrCode == orders::kTrQueryPositions || request.nTrCode == orders::kTrQueryOrders;
  if (request.nDataLen < (brokerQuery ? kBrokerQueryMinLength : kAccountQueryHead)) return 0;
  CWnd* frame = MainFrame();
  REQ_TRADE trade;
  BeginTradeFrame(trade, kKindAccountQuery, ScreenWindowOf(pScreen), GetSafeHwnd(), request.nTrCode);
  long kind = 0, number = 0;
  GetNetworkParam(pScreen, request.nTrCode, request.nSelector, kind, number);
  const int serverKind = static_cast<int>(kind), serverNumber = static_cast<int>(number);
  std::memcpy(trade.szHead0, &serverKind, 4);
  std::memcpy(trade.szHead0 + 4, &serverNumber, 4);
  trade.cFlag1 = static_cast<char>(request.pData[1]);
  trade.nBodyLen = request.nDataLen - kAccountQueryHead;
  trade.pBody = request.pData + kAccountQueryHead;
  if (brokerQuery) {
    std::memcpy(trade.szUserID, request.pData + 46, 13);
    const auto* answer = frame != nullptr ? reinterpret_cast<const char*>(frame->SendMessage(
                                                WM_TIV_GET_ACCOUNT_RECORD, reinterpret_cast<WPARAM>(trade.szUserID)))
                                          : nullptr;
    if (answer != nullptr) {
      const size_t length = ::strnlen(answer, 10);
      std::memcpy(trade.szBrokerID, answer, length);
      std::memcpy(request.pData + kAccountQueryHead, answer, length);
    }
  }
  if (s_bLoggingScript) {
    std::vector<ByteRange> blank;
    PasswordRangesOf(pScreen, request.nTrCode, request.nKind, blank);
    CopyToMonitor(kMonitorRequest, ScreenNumberOf(pScreen), request.nTrCode, request.pData, request.nDataLen, blank);
  }
  const WPARAM mode = request.nTrCode == 2532 ? 3000 : 0;
  const int result =
      frame != nullptr ? static_cast<int>(frame->SendMessage(WM_TIV_SEND_ORDER, mode, reinterpret_cast<LPARAM>(&trade)))
                       : 0;
  WipeBytes(&trade, sizeof trade);
  return result;
}

int CScriptBaseWnd::SendOrder(void* pScreen, const SCRIPT_REQUEST& request) {
  if (request.nDataLen < kOrderDataLength) return 0;
  SCRIPT_ORDER_DATA data;
  std::memcpy(&data, request.pData, sizeof data);
  const CODE_TABLE* symbol = ResolveSymbolHandle(data.nSymbolHandle, "OrderSymbol");
  int result = 0;
  if (symbol != nullptr) {
    ORDER_COMMONFRAME frame;
    InitOrderFrame(frame);
    auto* bytes = reinterpret_cast<BYTE*>(&frame);
    frame.nServerKind = data.nHeader;
    frame.nOrderKind = data.nOrderKind;
    // A form's order is the trader's own: it is confirmed as the order settings ask (always,
    // when the form asks for that) and checked as the order dialog's, whatever the form wrote.
    frame.cConfirmMode = data.cConfirmMode == kConfirmAlways ? kConfirmAlways : kConfirmBySettings;
    std::memcpy(frame.szAccountNo, data.szAccountNo, sizeof frame.szAccountNo);
    std::memcpy(frame.szPassword, data.szPassword, sizeof frame.szPassword);
    frame.nQty = data.nQty;
    frame.nPrice = data.nPriceType == orders::kPriceMarket ? 0 : data.nPrice;
    frame.nPriceType = data.nPriceType;
    frame.nOrderCond = data.nOrderCond;
    // Spans the frame keeps unnamed, byte for byte (all before the frame's pointer).
    std::memcpy(bytes + offsetof(ORDER_COMMONFRAME, szReserved1), data.reserved1, sizeof data.reserved1);
    bytes[offsetof(ORDER_COMMONFRAME, szTargetOrderRef) + 12] = data.cReserved2;
    std::memcpy(bytes + offsetof(ORDER_COMMONFRAME, szTargetExecRef), data.reserved3, sizeof data.reserved3);
    bytes[offsetof(ORDER_COMMONFRAME, szReserved2) + 7] = data.cReserved4;
    frame.cAllOrPart = static_cast<char>(data.cReserved5);
    frame.dRefPrice = static_cast<double>(data.nRefPrice);
    frame.cErrOrderCheck = '1';
    std::memcpy(bytes + offsetof(ORDER_COMMONFRAME, nRepeatCount), data.reserved6, sizeof data.reserved6);
    frame.nHedgeMode = data.nHedgeMode;
    frame.nReplaceKind = data.nReplaceKind;
    frame.pCodeTable = const_cast<CODE_TABLE*>(symbol);
    frame.szReqTag[0] = static_cast<char>(kKindOrder);
    WriteHexHandle(ScreenWindowOf(pScreen), frame.szReqTag + 1);
    char code[16];
    const int n = std::snprintf(code, sizeof code, "%d", request.nTrCode);
    std::memcpy(frame.szReqTag + 9, code, static_cast<size_t>(std::min(n, 8)));
    if (auto* owner = dynamic_cast<CScreenBase*>(OwningScreen())) {
      frame.nScreenTrNo = static_cast<int>(owner->GetScreenTR());
      frame.nScreenNo = owner->GetScreenNo();
    } else {
      frame.nScreenTrNo = 0;
      frame.nScreenNo = 0;
    }
    frame.nReqWnd = gateway::HandleToInt(GetSafeHwnd());
    if (s_bLoggingScript) {
      std::vector<ByteRange> blank;
      PasswordRangesOf(pScreen, request.nTrCode, request.nKind, blank);
      CopyToMonitor(kMonitorRequest, ScreenNumberOf(pScreen), request.nTrCode, request.pData, request.nDataLen, blank);
    }
    CWnd* main = MainFrame();
    result = main != nullptr ? static_cast<int>(main->SendMessage(WM_TIV_SEND_INTEGRATION_ORDER, 0,
                                                                  reinterpret_cast<LPARAM>(&frame)))
                             : 0;
    WipeBytes(&frame, sizeof frame);
  }
  WipeBytes(&data, sizeof data);
  if (result != 0) return result;
  // Refused: the screen learns of it with an empty reply.
  if (auto* screen = static_cast<CWrappingScreen*>(pScreen)) screen->ReceiveData(request.nTrCode, nullptr, 0, 0);
  SetStatusBarText(pScreen, request.nTrCode, 1, CString());
  return 0;
}

int CScriptBaseWnd::SendTradeRequest(void* pScreen, const SCRIPT_REQUEST& request) {
  REQ_TRADE trade;
  BeginTradeFrame(trade, kKindTradeRequest, ScreenWindowOf(pScreen), GetSafeHwnd(), request.nTrCode);
  trade.cFlag1 = ' ';
  trade.nBodyLen = request.nDataLen;
  trade.pBody = request.pData;
  const int serverKind = request.nSelector == 0 ? 1 : 2;
  std::memcpy(trade.szHead0, &serverKind, 4);
  if (serverKind == 2) {
    const int number = 1;
    std::memcpy(trade.szHead0 + 4, &number, 4);
    trade.szHead0[8] = 'Y';
  }
  if (s_bLoggingScript) {
    std::vector<ByteRange> blank;
    PasswordRangesOf(pScreen, request.nTrCode, request.nKind, blank);
    CopyToMonitor(kMonitorRequest, ScreenNumberOf(pScreen), request.nTrCode, request.pData, request.nDataLen, blank);
  }
  CWnd* frame = MainFrame();
  const LRESULT answer =
      frame != nullptr ? frame->SendMessage(WM_TIV_SEND_ORDER, 0, reinterpret_cast<LPARAM>(&trade)) : 0;
  WipeBytes(&trade, sizeof trade);
  return answer == 3 ? TRUE : FALSE;
}

void CScriptBaseWnd::OnSetBaseFormDataCodeList(void* pScreen, CString strEntries, long nSelector, long nTrCode) {
  const int count = strEntries.GetLength() / kCodeListEntry;
  if (count < 1) return;
  const char* entries = strEntries;
  std::vector<BYTE> data;
  SCRIPT_REQUEST request{};
  if (nTrCode == 1239) {
    request.nTrCode = 1239;
    request.nSelector = static_cast<int>(nSelector);
    data.reserve(8 + 31 * static_cast<size_t>(count));
    PutBigEndian(data, -1);
    PutBigEndian(data, count);
    for (int i = 0; i < count; ++i) {
      const char* code = entries + static_cast<size_t>(i) * kCodeListEntry + 9;
      data.insert(data.end(), code, code + 31);
    }
  } else if (nSelector != 0) {
    request.nTrCode = 11008;
    request.nSelector = static_cast<int>(nSelector);
    data.resize(4);
    itoan(count, reinterpret_cast<char*>(data.data()), 4);
    CWnd* frame = MainFrame();
    for (int i = 0; i < count; ++i) {
      const char* entry = entries + static_cast<size_t>(i) * kCodeListEntry;
      const CString exchange(entry, 9), code(entry + 9, 31);
      LRESULT mode = '0';
      if (frame != nullptr)
        mode = frame->SendMessage(kMsgModeCode, reinterpret_cast<WPARAM>(static_cast<LPCSTR>(exchange)),
                                  reinterpret_cast<LPARAM>(static_cast<LPCSTR>(code)));
      data.push_back(static_cast<BYTE>(mode));
      data.insert(data.end(), entry, entry + kCodeListEntry);
    }
  } else {
    request.nTrCode = 1004;
    request.nSelector = 0;
    data.reserve(4 + 31 * static_cast<size_t>(count));
    PutBigEndian(data, count);
    for (int i = 0; i < count; ++i) {
      const char* code = entries + static_cast<size_t>(i) * kCodeListEntry + 9;
      data.insert(data.end(), code, code + 31);
    }
  }
  if (data.size() > static_cast<size_t>(std::numeric_limits<int>::max())) return;
  request.nDataLen = static_cast<int>(data.size());
  request.nKind = kKindData;
  request.pData = data.data();
  OnSetBaseFormReqData(pScreen, reinterpret_cast<BYTE*>(&request), 1);
}

int CScriptBaseWnd::OnSetBaseFormReqUpdate(void* pReceiver, BYTE* pCodeList, long nMode) {
  if (pCodeList == nullptr) return 0;
  SCRIPT_REALTIME_LIST list;
  std::memcpy(&list, pCodeList, sizeof list);
  if (list.nCount < 0 || (list.nCount > 0 && list.pEntries == nullptr) || list.nCount > gateway::kMaxRegEntries)
    return 0;
  std::vector<AUTOUPDATE_SETINFO> entries;
  try {
    entries.resize(static_cast<size_t>(list.nCount));
  } catch (const std::bad_alloc&) {
    return 0;
  }
  for (int i = 0; i < list.nCount; ++i) {
    const BYTE* in = list.pEntries + static_cast<size_t>(i) * kRealtimeEntry;
    AUTOUPDATE_SETINFO& out = entries[static_cast<size_t>(i)];
    PutTrimmedZeroPadded(out.szCode, sizeof out.szCode, reinterpret_cast<const char*>(in + 9), 31);
    PutTrimmedZeroPadded(out.szExchange, sizeof out.szExchange, reinterpret_cast<const char*>(in), 9);
    out.cCodeKind = static_cast<char>(in[40]);
    std::memcpy(&out.nFieldMask, in + 41, 4);
  }
  AUTOUPDATE_REQUEST record;
  std::memset(&record, 0, sizeof record);
  record.nLead1 = nMode == 1 ? 2 : 1;
  record.nLead2 = 0;
  record.cLead = 'N';
  record.nMode = list.nOnOff;
  record.nCount = list.nCount;
  record.pSetInfo = entries.empty() ? nullptr : entries.data();
  CWnd* frame = MainFrame();
  return frame != nullptr ? static_cast<int>(frame->SendMessage(WM_TIV_REGISTER_REALTIME,
                                                                reinterpret_cast<WPARAM>(pReceiver),
                                                                reinterpret_cast<LPARAM>(&record)))
                          : 0;
}

// ---- Replies and notices ----------------------------------------------------------------------

LRESULT CScriptBaseWnd::OnNotifyDataLoad(WPARAM wParam, LPARAM lParam) {
  const auto* head = reinterpret_cast<const DATA_RCVHEADER*>(lParam);
  if (head == nullptr || m_pWrappingScreen == nullptr) return 0;
  CWrappingScreen* screen = m_pWrappingScreen->GetSendWrapClass(ReadHexHandle(head->szReqTag + kTagHandle));
  if (screen == nullptr) return 0;
  const int continuation = head->szReqTag[kTagContinuation] == '1' ? 1 : 0;
  const long length = static_cast<long>(static_cast<int>(wParam)) > 0 ? static_cast<long>(static_cast<int>(wParam)) : 0;
  BYTE* body = reinterpret_cast<BYTE*>(lParam) + sizeof(DATA_RCVHEADER);
  const long trCode = head->nTrCode;
  if (s_bLoggingScript) CopyToMonitor(kMonitorReply, screen->GetScreenNumber(), trCode, body, length);
  if (head->nResult == 0) {
    ReleaseScriptErrors(screen);
    const int result = screen->ReceiveData(trCode, body, length, continuation);
    SetStatusBarText(screen, trCode, 0, CString());
    return result;
  }
  const CString message = FieldText(head->szMessage, sizeof head->szMessage);
  SetStatusBarText(screen, trCode, 1, message);
  screen->ReceiveData(trCode, body, 0, 0);
  return 0;
}

LRESULT CScriptBaseWnd::OnNotifyTrade(WPARAM wParam, LPARAM lParam) {
  const auto* head = reinterpret_cast<const TRADE_NOTIFY_HEADER*>(wParam);
  if (head == nullptr || m_pWrappingScreen == nullptr) return 0;
  auto* data = reinterpret_cast<BYTE*>(lParam);
  const int length = data != nullptr && head->nDataLen > 0 ? head->nDataLen : 0;
  const int kind = head->nNoticeKind;
  if (kind == orders::kNoticeOrderAnswer &&
      (head->nModifyDone != 0 || head->nReqWnd != gateway::HandleToInt(GetSafeHwnd())))
    return 0;
  if (kind == orders::kNoticeFill || kind == kNoticeFillAgain) {
    if (head->nResult != 0 || length <= 0) return 0;
    return m_pWrappingScreen->ReceiveConclusion(data, length);
  }
  CWrappingScreen* screen = m_pWrappingScreen->GetSendWrapClass(ReadHexHandle(head->szReqTag + 1));
  if (screen == nullptr) return 0;
  const int requestKind = static_cast<unsigned char>(head->szReqTag[0]);
  long trNumber = kind;
  if (requestKind == kKindOrder) {
    char code[9] = {};
    std::memcpy(code, head->szReqTag + 9, 8);
    trNumber = std::atol(code);
  }
  if (s_bLoggingScript) CopyToMonitor(kMonitorReply, m_strScreenNumber, kind, data, length);

  if (head->nResult != 0) {
    CString message = length > 0 ? CString(reinterpret_cast<const char*>(data), length) : CString();
    // A zero byte inside the data ends the text.
    message = CString(static_cast<LPCSTR>(message));
    message.TrimRight();
    if (CMainMenuMan::GetMenuRecordbyID(m_strScreenNumber) != nullptr)
      SetStatusBarText(screen, kind, 1, message);
    else
      SetStatusBarText(message);
    screen->ReceiveData(trNumber, data, 0, 0);
    return 0;
  }
  if (requestKind == kKindAccountQuery) {
    std::vector<BYTE> answer(static_cast<size_t>(kAccountQueryHead) + static_cast<size_t>(length), 0);
    if (length > 0) std::memcpy(answer.data() + kAccountQueryHead, data, static_cast<size_t>(length));
    ReleaseScriptErrors(screen);
    const int result = screen->ReceiveData(kind, answer.data(), length + kAccountQueryHead, 0);
    WipeBytes(answer.data(), answer.size());
    SetStatusBarText(screen, kind, 0, CString());
    return result;
  }
  ReleaseScriptErrors(screen);
  const int result = screen->ReceiveData(trNumber, data, length, 0);
  if (kind == orders::kNoticeOrderAnswer) {
    // An answer too short to hold its message shows none.
    CString message;
    if (length >= kOrderAnswerMessage + kMessageLength)
      message = FieldText(reinterpret_cast<const char*>(data) + kOrderAnswerMessage, kMessageLength);
    message.TrimRight();
    if (message.IsEmpty())
      SetStatusBarText(screen, trNumber, 0, CString());
    else
      SetStatusBarText(message);
  }
  return result;
}

// ---- The TR monitor ---------------------------------------------------------------------------

void CScriptBaseWnd::CopyToMonitor(ULONG_PTR nDirection, const CString& strScreenNumber, long nCode,
                                   const BYTE* pData, int nLength, const std::vector<ByteRange>& blank) {
  const HWND monitor = ::FindWindow(kTrMonitorClass, nullptr);
  if (monitor == nullptr) return;
  std::vector<BYTE> copy = MakeMonitorCopy(strScreenNumber, nCode, pData, nLength, blank);
  COPYDATASTRUCT block;
  block.dwData = nDirection;
  block.cbData = static_cast<DWORD>(copy.size());
  block.lpData = copy.data();
  DWORD_PTR answer = 0;
  ::SendMessageTimeout(monitor, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&block), SMTO_ABORTIFHUNG,
                       kScriptLogSendTimeoutMs, &answer);
  WipeBytes(copy.data(), copy.size());
}
