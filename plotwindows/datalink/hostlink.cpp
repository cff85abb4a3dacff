// The host's side of the chart data link: the chart's data and symbol requests to the main
// frame, the symbol records and items from the code table, the main frame's data answers
// (2025) into the chart's data blocks, and pushed quotes into the chart's updates.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "basekit/chart_messages.h"
#include "basekit/convert.h"
#include "basekit/window_messages.h"
#include "datalink/requesthead.h"
#include "gateway/commdef.h"
#include "labctl/tivatlchart.h"
#include "platform/comdef.h"
#include "plotwindows/chartdata.h"
#include "plotwindows/charthost.h"
#include "stratengine/main.h"
#include "symboltable/symboltable.h"
#include "symboltable/optionsise.h"

namespace {

constexpr int kRequestCancel = 92;
constexpr int kMaxItems = 15;
constexpr int kChartDataHeadSize = 187;   // the data block's head with its bar pointer
constexpr int kSymbolPriceBlockSize = 80;
constexpr int kUpdateBlockSize = 180;
constexpr char kStatusMore = 'Y';
constexpr UINT kMalformedAnswerString = 60531;

LONG Handle(HWND hWnd) { return static_cast<LONG>(reinterpret_cast<uintptr_t>(hWnd)); }
HWND Window(LONG nKey) { return reinterpret_cast<HWND>(static_cast<uintptr_t>(static_cast<ULONG>(nKey))); }

void SplitCode(const char* pszCode40, CString& code, CString& market) {
  const size_t n = strnlen(pszCode40, 40);
  code = CString(pszCode40, static_cast<int>(n < 31 ? n : 31));
  code.TrimRight();
  market = n > 31 ? CString(pszCode40 + 31, static_cast<int>(n - 31)) : CString();
  market.TrimRight();
}

// The update block handed to the chart's SetUpdateData.
struct UpdateBlock {
  int32_t nOwnerKey;
  int32_t nCount;
  UPDATECHART_DATA* pRecord;
};

void LogError(const char* pszWhere, const _com_error& e) { TraceChartError("chart host", pszWhere, e); }

}  // namespace

int CTivChartBase::SendDataRequest(LONG nRequestID, int nTrCode, void* pBody, BOOL bExtra) {
  if (m_pMainFrame == nullptr || !::IsWindow(m_pMainFrame->GetSafeHwnd())) return 0;
  DATA_REQRECORD record{};
  DATA_REQHEADER& head = record.hdr;
  InitChartRequestHead(head, 1, nTrCode);
  if (bExtra) head.szFlags[1] = 'Y';
  if (IsReqChartWaitMode() == 1) head.szFlags[3] = 'Y';
  // The tag: the request id in 8 hexadecimal digits, blanks after it.
  char tag[21];
  std::snprintf(tag, sizeof tag, "%08x%-12s", static_cast<unsigned>(nRequestID), "");
  std::memcpy(head.szReqTag, tag, sizeof head.szReqTag);
  record.pInData = pBody;
  const UINT message = GetChartType() == 1 ? WM_TIV_SIM_REQUEST : WM_TIV_REQUEST_DATA;
  return static_cast<int>(
      m_pMainFrame->SendMessage(message, reinterpret_cast<WPARAM>(m_hWnd), reinterpret_cast<LPARAM>(&record)));
}

int CTivChartBase::TivSendRequest(void* pRequest, void* pExtra, int nExtraLen) {
  if (pRequest == nullptr) return 0;
  const auto* request = static_cast<const REQUEST_RECORD*>(pRequest);
  const LONG id = Handle(request->hWnd);
  switch (request->kind) {
    case kRequestCancel:
      StartCancelTimer(id);
      return 0;
    case REQKIND_BARS: {
      const auto* detail = static_cast<const BAR_REQUEST*>(request->data);
      if (detail == nullptr) return 0;
      CString code, market;
      SplitCode(detail->code, code, market);
      const CODE_TABLE* record = CCodeTableMan::GetCodeRecord(code, market);
      if (record == nullptr) return SendUserSeriesRequest(id, *detail);  // the user-data server's
      TR1001_REQUEST body;
      BuildChartDataRequest(*detail, record, pExtra, nExtraLen, body);
      if (CWnd* focus = CWnd::GetFocus()) m_hLastFocus = focus->GetSafeHwnd();
      return SendDataRequest(id, kTrChartData, &body, pExtra != nullptr && nExtraLen != 0);
    }
    case REQKIND_PRICE_MASTER: {
      const auto* detail = static_cast<const PRICE_MASTER_REQUEST*>(request->data);
      if (detail == nullptr) return 0;
      CString code, market;
      SplitCode(detail->code, code, market);
      const CODE_TABLE* record = CCodeTableMan::GetCodeRecord(code, market);
      if (record == nullptr) return 0;
      TR1238_REQUEST body;
      BuildSymbolPriceRequest(*record, body);
      return SendDataRequest(id, kTrSymbolPrices, &body, FALSE);
    }
    default:
      return 0;
  }
}

int CTivChartBase::FillChartSymbolInfo(const char* pszCode40, CODE_INFO* pInfo) {
  if (pszCode40 == nullptr || pInfo == nullptr) return 0;
  CString code, market;
  SplitCode(pszCode40, code, market);
  CPtrArray items;
  TivGetCodeItems(pszCode40, &items);
  const int count = static_cast<int>(items.GetSize() < kMaxItems ? items.GetSize() : kMaxItems);
  pInfo->bandCount = static_cast<int16_t>(count);
  for (int k = 0; k < count; ++k) std::memcpy(pInfo->bands[k], items[k], sizeof pInfo->bands[k]);
  for (INT_PTR k = 0; k < items.GetSize(); ++k) delete[] static_cast<BYTE*>(items[k]);
  const CODE_TABLE* record = CCodeTableMan::GetCodeRecord(code, market);
  if (record == nullptr) return FillUserSeriesInfo(pszCode40, pInfo);
  const int digits = record->cTickDecimals >= '0' && record->cTickDecimals <= '9' ? record->cTickDecimals - '0' : 0;
  return FillCodeInfoFromCodeTable(*pInfo, *record, digits, GetChartType() != 0) ? 1 : 0;
}

int CTivChartBase::TivGetCodeItems(const char* pszCode40, CPtrArray* pItems) {
  if (pszCode40 == nullptr || pItems == nullptr) return 0;
  CString code, market;
  SplitCode(pszCode40, code, market);
  const CODE_TABLE* record = CCodeTableMan::GetCodeRecord(code, market);
  if (record == nullptr) return GetUserSeriesItems(pszCode40, pItems);
  if (record->cInstKind == '4' || record->cInstKind == '6') {
    auto* item = new BYTE[16];
    const double first = 4294967295.0, tick = record->dPriceTick;
    std::memcpy(item, &first, 8);
    std::memcpy(item + 8, &tick, 8);
    pItems->Add(item);
  }
  return 1;
}

LRESULT CTivChartBase::OnRcvData(WPARAM wParam, LPARAM lParam) {
  const auto* head = reinterpret_cast<const DATA_RCVHEADER*>(lParam);
  if (head == nullptr || m_pChart == nullptr) return 0;
  try {
    switch (head->nTrCode) {
      case kTrChartData:
        return TakeChartDataAnswer(*head, reinterpret_cast<const char*>(head + 1), static_cast<int>(wParam));
      case kTrSymbolPrices:
        return TakeSymbolPriceAnswer(*head, reinterpret_cast<const char*>(head + 1), static_cast<int>(wParam));
      case kTrUserData: {
        const char* record = nullptr;
        if (head->nResult == 0) std::memcpy(&record, head + 1, sizeof record);
        return TakeUserSeriesAnswer(*head, record);
      }
      default:
        return 1;
    }
  } catch (const _com_error& e) {
    LogError("data answer", e);
    return 0;
  }
}

void CTivChartBase::FailChartDataAnswer(LONG nOwnerKey, const CString& strMessage) {
  const int type = GetChartType();
  ChartCall(m_pChart->SetNetworkCancel(static_cast<LONG_PTR>(nOwnerKey)));
  if (type == 1)
    TivReleaseSimRequests();
  else
    TivRequestScreenAction();
  ChartDataRcvNotify(0, 0);
  if (type == 2) {
    ChartCall(m_pChart->SetActiveViewWndScrollMode(1));
    return;
  }
  if (!strMessage.IsEmpty()) CChartMsgViewMan::Instance().AddMessage(this, WM_TIV_SHOW_MESSAGE, strMessage);
}

namespace {

CString AnswerMessage(const DATA_RCVHEADER& head) {
  CString text(head.szMessage, static_cast<int>(strnlen(head.szMessage, sizeof head.szMessage)));
  text.Trim();
  return text;
}

}  // namespace

int CTivChartBase::TakeChartDataAnswer(const DATA_RCVHEADER& head, const char* pBody, int nLength) {
  const LONG key = HexToDec(head.szReqTag, 8);
  if (head.nResult != 0) {
    FailChartDataAnswer(key, AnswerMessage(head));
    return 0;
  }
  // A count the delivered bytes cannot hold is a failed answer.
  TR1001_ANSWER answer;
  const bool headFits = pBody != nullptr && nLength >= static_cast<int>(sizeof answer);
  if (headFits) std::memcpy(&answer, pBody, sizeof answer);
  if (!headFits || answer.nBarCount < 0 ||
      static_cast<long long>(answer.nBarCount) * kTr1001BarSize > nLength - static_cast<long long>(sizeof answer)) {
    CString text;
    text.LoadString(kMalformedAnswerString);
    FailChartDataAnswer(key, text);
    return 0;
  }
  const bool more = head.cStatus == kStatusMore;
  // The chart reads prices in units of its symbol's decimals (the code table's digit), the
  // server sends them in units of its own decimals.
  double factor = 1.0;
  CString code(answer.szCode, sizeof answer.szCode), market(answer.szMarket, sizeof answer.szMarket);
  code.TrimRight();
  market.TrimRight();
  if (const CODE_TABLE* record = CCodeTableMan::GetCodeRecord(code, market)) {
    const int digits = record->cTickDecimals >= '0' && record->cTickDecimals <= '9' ? record->cTickDecimals - '0' : 0;
    factor = std::pow(10.0, digits - answer.nDecimals);
  }
  BAR_REPLY_HEADER reply;
  FillChartDataHead(answer, more, factor, reply);
  std::unique_ptr<BAR_RECORD[]> bars(ConvertAnswerBars(pBody + sizeof answer, answer.nBarCount, factor));
  if (answer.nBarCount > 0 && bars == nullptr) answer.nBarCount = 0;
  reply.count = answer.nBarCount;
  reply.records = bars.get();
  REQUEST_RECORD block{Window(key), REQKIND_BARS, &reply};
  ChartCall(m_pChart->SetData(reinterpret_cast<LONG_PTR>(&block), kChartDataHeadSize + 116 * reply.count));
  bars.reset();
  // One part in flight at a time: the next one is asked for once this one is taken.
  if (more) {
    BAR_REPLY_HEADER detail = reply;
    detail.records = nullptr;
    REQUEST_RECORD next{Window(key), REQKIND_BARS, &detail};
    TivSendRequest(&next, answer.szNextKey, sizeof answer.szNextKey);
  }
  ChartDataRcvNotify(1, 0);
  return 1;
}

int CTivChartBase::TakeSymbolPriceAnswer(const DATA_RCVHEADER& head, const char* pBody, int nLength) {
  if (head.nResult != 0) {
    AnswerMessage(head);
    return 0;
  }
  if (pBody == nullptr || nLength < kTr1238AnswerSize) return 0;
  PRICE_MASTER_REPLY reply;
  FillSymbolPriceReply(pBody, reply);
  REQUEST_RECORD block{Window(HexToDec(head.szReqTag, 8)), REQKIND_PRICE_MASTER, &reply};
  ChartCall(m_pChart->SetData(reinterpret_cast<LONG_PTR>(&block), kSymbolPriceBlockSize));
  return 1;
}

int CTivChartBase::RcvAutoUpdateData(LONG nLen, BYTE* pData) {
  if (m_pChart == nullptr || pData == nullptr || nLen < basekit::kRtPushHeadLen) return 0;
  const auto* push = reinterpret_cast<const RT_PUSH*>(pData);
  if (push->pData == nullptr) return 0;
  // A body shorter than its kind's record is not read.
  const LONG body = nLen - basekit::kRtPushHeadLen;
  try {
    if ((push->nKind == TIV_PUSH_TICK || push->nKind == TIV_PUSH_FIRST_TICK) && body >= static_cast<LONG>(sizeof(RT_TICK))) {
      UPDATECHART_DATA update;
      BuildUpdateChartData(*reinterpret_cast<const RT_TICK*>(push->pData), update);
      UpdateBlock block{push->nReserved, 1, &update};
      ChartCall(m_pChart->SetUpdateData(reinterpret_cast<LONG_PTR>(&block), kUpdateBlockSize));
      ++m_nLiveUpdates;
      return 1;
    }
    if (push->nKind == TIV_PUSH_EXTRA && body >= static_cast<LONG>(sizeof(RT_EXTRA))) {
      const auto* limits = reinterpret_cast<const RT_EXTRA*>(push->pData);
      CString code(limits->szCode, static_cast<int>(strnlen(limits->szCode, sizeof limits->szCode)));
      CString market(limits->szExchange, static_cast<int>(strnlen(limits->szExchange, sizeof limits->szExchange)));
      code.TrimRight();
      market.TrimRight();
      CPtrArray entries;
      HRESULT hr = m_pChart->GetStockMaster(kStockMasterLimits, reinterpret_cast<LONG_PTR>(&entries));
      for (INT_PTR i = 0; i < entries.GetSize(); ++i) {
        auto* entry = static_cast<STOCK_MASTER_ENTRY*>(entries[i]);
        if (entry == nullptr) continue;
        CString entryCode, entryMarket;
        SplitCode(entry->szCode, entryCode, entryMarket);
        if (SUCCEEDED(hr) && entry->pReceiver != nullptr && entryCode.CompareNoCase(code) == 0 &&
            entryMarket.CompareNoCase(market) == 0)
          entry->pReceiver->SetPriceLimits(limits->dUpperLimit, limits->dLowerLimit);
        delete entry;
      }
      ChartCall(hr);
      return 1;
    }
  } catch (const _com_error& e) {
    LogError("SetUpdateData", e);
  }
  return 0;
}

unsigned int CTivChartBase::GetScreenID() { return 0; }
