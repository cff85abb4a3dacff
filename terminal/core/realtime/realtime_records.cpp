// Real-time registration of the receivers and the records built from the exchange's depth
// updates: ticks, order books and price limits, handed to every receiver registered on the
// symbol or on the continuous code that stands for it.
#include "core/realtime/realtime_records.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "basekit/convert.h"
#include "basekit/exchcode.h"
#include "core/mainframe/mainframe.h"
#include "gateway/commthread.h"
#include "gateway/rtregister.h"

namespace {

constexpr int64_t kDateScale = 10000000000LL;  // yyyymmdd * 10^10 + hhmmssffff

void PutInt(char* pField, int nWidth, long long nValue) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld", nValue);
  termrt::PutText(pField, nWidth, text);
}

void PutUnsigned(char* pField, int nWidth, unsigned nValue) {
  char text[32];
  std::snprintf(text, sizeof text, "%u", nValue);
  termrt::PutText(pField, nWidth, text);
}

void PutDate(char* pField, int64_t nDateTime) {
  char text[32];
  std::snprintf(text, sizeof text, "%08lld", static_cast<long long>(nDateTime < 0 ? 0 : nDateTime / kDateScale));
  termrt::PutText(pField, 8, text);
}

void PutTime(char* pField, int64_t nDateTime) {
  char text[32];
  std::snprintf(text, sizeof text, "%010lld", static_cast<long long>(nDateTime < 0 ? 0 : nDateTime % kDateScale));
  termrt::PutText(pField, 10, text);
}

void PutBounded(char* pField, int nWidth, const char* pSource, size_t nSourceWidth) {
  const std::string text(pSource, strnlen(pSource, nSourceWidth));
  termrt::PutText(pField, nWidth, text.c_str());
}

int Decimals(const AUTOUPDATE_CODEINFO* pInfo) {
  return pInfo != nullptr ? std::clamp(pInfo->nPriceDecimals, 0, 10) : 0;
}

void PutExchange(char* pField, const AUTOUPDATE_CODEINFO* pInfo) {
  if (pInfo != nullptr && pInfo->pCodeTable != nullptr)
    PutBounded(pField, 9, pInfo->pCodeTable->szExchangeId, sizeof pInfo->pCodeTable->szExchangeId);
}

}  // namespace

namespace termrt {

void PutText(char* pField, int nWidth, const char* pszText) {
  std::memset(pField, ' ', nWidth);
  if (pszText == nullptr) return;
  const size_t n = std::min(std::strlen(pszText), static_cast<size_t>(nWidth));
  std::memcpy(pField, pszText, n);
}

void PutPrice(char* pField, int nWidth, double dValue, int nDecimals) {
  if (!IsDoubleNormal(dValue)) {
    std::memset(pField, 'F', nWidth);
    return;
  }
  PutText(pField, nWidth, ConvertDoubleToString(dValue, nDecimals, 0));
}

void CorrectByExchange(const CODE_TABLE* pCode, CThostFtdcDepthMarketDataField* pQuote) {
  if (pCode == nullptr || pQuote == nullptr) return;
  const std::string exchange(FieldText(pCode->szExchangeId, sizeof pCode->szExchangeId, FieldTrim::TrailingSpaces));
  const int nMultiplier = pCode->nMultiplier != 0 ? pCode->nMultiplier : 1;
  if (exchange == "DCE" || exchange == "CFFEX" || IsShanghaiType(exchange.c_str()))
    pQuote->AveragePrice /= nMultiplier;
  else if (exchange == "CZCE")
    pQuote->Turnover *= nMultiplier;
}

void BuildTick(const AUTOUPDATE_CODEINFO* pInfo, const CThostFtdcDepthMarketDataField* q, RT_TICK* pOut,
               int* pnWindowCode) {
  std::memset(pOut, ' ', sizeof *pOut);
  pOut->pCodeTable = nullptr;
  const LAST_SISE_DATA& s = pInfo->stLastSise;
  const int d = Decimals(pInfo);
  PutBounded(pOut->szHead, 8, q->TradingDay, sizeof q->TradingDay);
  // Before the first trade the tick time is the update's own time.
  const int64_t nTick = s.nTickSequence != 0 ? s.nTickSequence : s.nUpdateTime;
  CString time;
  const int nWindow = CAutoUpdateCodeMemInfoMan::CheckUpdateSiseTime(pInfo, nTick, time);
  if (pnWindowCode != nullptr) *pnWindowCode = nWindow;
  PutText(pOut->szTime, 10, time);
  PutBounded(pOut->szCode, 31, q->InstrumentID, sizeof q->InstrumentID);
  PutExchange(pOut->szExchange, pInfo);
  pOut->cSign = s.cChangeSign != 0 ? s.cChangeSign : '3';
  PutPrice(pOut->szChange, 16, s.dChange, d);
  PutPrice(pOut->szRate, 16, s.dChangeRate, 2);
  PutPrice(pOut->szPrice, 16, q->LastPrice, d);
  PutPrice(pOut->szPrevSettle, 16, q->PreSettlementPrice, d);
  PutPrice(pOut->szPrevClose, 16, q->PreClosePrice, d);
  PutPrice(pOut->szPrevOpenInt, 10, q->PreOpenInterest, 0);
  PutPrice(pOut->szOpen, 16, q->OpenPrice, d);
  PutPrice(pOut->szHigh, 16, q->HighestPrice, d);
  PutPrice(pOut->szLow, 16, q->LowestPrice, d);
  PutInt(pOut->szVolume, 10, q->Volume);
  PutPrice(pOut->szTurnover, 15, q->Turnover, 0);
  PutInt(pOut->szTickVolume, 10, s.nTradeVolume);
  PutPrice(pOut->szTickTurnover, 15, s.dTradeTurnover, 0);
  PutPrice(pOut->szOpenInt, 10, q->OpenInterest, 0);
  PutPrice(pOut->szOpenIntChange, 10, s.dOpenInterestChange, 0);
  PutPrice(pOut->szClose, 16, q->ClosePrice, d);
  PutPrice(pOut->szUpper, 16, q->UpperLimitPrice, d);
  PutPrice(pOut->szLower, 16, q->LowerLimitPrice, d);
  PutPrice(pOut->szPrevDelta, 16, q->PreDelta, 4);
  PutPrice(pOut->szCurDelta, 16, q->CurrDelta, 4);
  PutPrice(pOut->szBid1, 16, q->BidPrice1, d);
  PutInt(pOut->szBidVol1, 10, q->BidVolume1);
  PutPrice(pOut->szAsk1, 16, q->AskPrice1, d);
  PutInt(pOut->szAskVol1, 10, q->AskVolume1);
  PutUnsigned(pOut->szTotal1, 10, static_cast<unsigned>(s.nAskTotal));
  PutUnsigned(pOut->szTotal2, 10, static_cast<unsigned>(s.nBidTotal));
  pOut->pCodeTable = pInfo->pCodeTable;
  PutDate(pOut->szDate, nTick);
}

void BuildHoka(const AUTOUPDATE_CODEINFO* pInfo, const CThostFtdcDepthMarketDataField* q, RT_HOKA* pOut) {
  std::memset(pOut, ' ', sizeof *pOut);
  pOut->pCodeTable = nullptr;
  const LAST_SISE_DATA& s = pInfo->stLastSise;
  const int d = Decimals(pInfo);
  PutBounded(pOut->szHead, 8, q->TradingDay, sizeof q->TradingDay);
  PutTime(pOut->szTime, s.nUpdateTime);
  PutBounded(pOut->szCode, 31, q->InstrumentID, sizeof q->InstrumentID);
  PutExchange(pOut->szExchange, pInfo);
  PutPrice(pOut->szPrice1, 16, q->SettlementPrice, d);
  PutPrice(pOut->szPrice2, 16, q->AveragePrice, d);
  const double bid[5] = {q->BidPrice1, q->BidPrice2, q->BidPrice3, q->BidPrice4, q->BidPrice5};
  const double ask[5] = {q->AskPrice1, q->AskPrice2, q->AskPrice3, q->AskPrice4, q->AskPrice5};
  const int bidVol[5] = {q->BidVolume1, q->BidVolume2, q->BidVolume3, q->BidVolume4, q->BidVolume5};
  const int askVol[5] = {q->AskVolume1, q->AskVolume2, q->AskVolume3, q->AskVolume4, q->AskVolume5};
  for (int i = 0; i < 5; ++i) {
    PutPrice(pOut->level[i].szBid, 16, bid[i], d);
    PutInt(pOut->level[i].szBidVol, 10, bidVol[i]);
    PutPrice(pOut->level[i].szAsk, 16, ask[i], d);
    PutInt(pOut->level[i].szAskVol, 10, askVol[i]);
  }
  PutUnsigned(pOut->szTotal1, 10, static_cast<unsigned>(s.nAskTotal));
  PutUnsigned(pOut->szTotal2, 10, static_cast<unsigned>(s.nBidTotal));
  pOut->pCodeTable = pInfo->pCodeTable;
  PutDate(pOut->szDate, s.nUpdateTime);
}

void BuildExtra(const AUTOUPDATE_CODEINFO* pInfo, const CThostFtdcDepthMarketDataField* q, RT_EXTRA* pOut) {
  std::memset(pOut, ' ', sizeof *pOut);
  const LAST_SISE_DATA& s = pInfo->stLastSise;
  PutBounded(pOut->szTradingDay, 8, q->TradingDay, sizeof q->TradingDay);
  PutDate(pOut->szDate, s.nUpdateTime);
  PutTime(pOut->szUpdateTime, s.nUpdateTime);
  PutBounded(pOut->szCode, 31, q->InstrumentID, sizeof q->InstrumentID);
  PutExchange(pOut->szExchange, pInfo);
  pOut->dUpperLimit = q->UpperLimitPrice;
  pOut->dLowerLimit = q->LowerLimitPrice;
  pOut->pCodeTable = pInfo->pCodeTable;
}

namespace {
UpdateObserver g_updateObserver = nullptr;
}  // namespace

void SetUpdateObserver(UpdateObserver observer) { g_updateObserver = observer; }

}  // namespace termrt

// ---------------------------------------------------------------------------------------
// Registration

CONNECTION_ENTRY* CMainFrame::GetRealtimeEntry() const { return m_ConnList.FindKind(CONN_KIND_CTPAPI); }

void CMainFrame::LogRegistration(const void* pRegistration) {
  if (m_strProgramLogFile.IsEmpty()) return;
  const auto* pReq = static_cast<const AUTOUPDATE_REQUEST*>(pRegistration);
  CString line;
  line.Format("%s Count:%d", pReq->nMode == gateway::kRegisterMode ? "SetOn" : "SetOff", pReq->nCount);
  const int nShown = pReq->pSetInfo != nullptr ? std::min(pReq->nCount, 1000) : 0;
  for (int i = 0; i < nShown; ++i) {
    const AUTOUPDATE_SETINFO& e = pReq->pSetInfo[i];
    CString part;
    part.Format(" %s %s Category:%c Option:%d[0x%x]", FieldText(e.szExchange, sizeof e.szExchange, FieldTrim::TrailingSpaces).GetString(),
                FieldText(e.szCode, sizeof e.szCode, FieldTrim::TrailingSpaces).GetString(), e.cCodeKind != 0 ? e.cCodeKind : ' ', e.nFieldMask,
                static_cast<unsigned>(e.nFieldMask));
    line += part;
  }
  ::SendMessage(m_hWnd, WM_TIV_WRITE_LOG, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(line)));
}

int CMainFrame::RegisterRealtime(CIFAutoCommRcv* pReceiver, void* pRegistration) {
  ++m_nRtRegChanges;
  if (pReceiver == nullptr) return 0;
  const HWND hKey = gateway::RcvToKey(pReceiver);
  CONNECTION_ENTRY* pEntry = GetRealtimeEntry();
  if (pRegistration == nullptr) {
    // The receiver stops: it leaves every table, whether or not a thread runs.
    int nResult = 0;
    for (int i = 0; i < m_ConnList.GetCount(); ++i) {
      CONNECTION_ENTRY* pConn = m_ConnList.GetAt(i);
      if (pConn == nullptr || pConn->pRegTable == nullptr) continue;
      int nSize = 0;
      HGLOBAL hBlock = pConn->pRegTable->RemoveAutoUpdateWindow(hKey, &nSize);
      if (hBlock == nullptr) continue;
      if (pConn == pEntry && pConn->GetThread() != nullptr)
        nResult = nSize > gateway::kRegFrameHeadSize
                      ? SendSubscription(pConn, static_cast<const BYTE*>(::GlobalLock(hBlock)), nSize)
                      : 1;
      ::GlobalUnlock(hBlock);
      ::GlobalFree(hBlock);
    }
    return nResult;
  }
  const auto* pReq = static_cast<const AUTOUPDATE_REQUEST*>(pRegistration);
  LogRegistration(pReq);
  if (pReq->nCount < 1 || pReq->nCount > gateway::kMaxRegEntries || pReq->pSetInfo == nullptr) return 0;
  if (pEntry == nullptr || pEntry->pRegTable == nullptr || pEntry->GetThread() == nullptr) return 0;
  int nSize = 0;
  HGLOBAL hBlock = pEntry->pRegTable->SetAutoUpdateCode(hKey, pReq, &nSize);
  if (hBlock == nullptr) return 0;
  int nResult = 1;
  if (nSize > gateway::kRegFrameHeadSize)
    nResult = SendSubscription(pEntry, static_cast<const BYTE*>(::GlobalLock(hBlock)), nSize);
  ::GlobalUnlock(hBlock);
  ::GlobalFree(hBlock);
  return nResult;
}

int CMainFrame::SendSubscription(CONNECTION_ENTRY* pEntry, const BYTE* pBlock, int nSize) {
  CCommThread* pThread = pEntry->GetThread();
  CAutoUpdateCodeMemInfoMan* pTable = pEntry->pRegTable;
  if (pBlock == nullptr || pThread == nullptr || pTable == nullptr || nSize < gateway::kRegFrameHeadSize) return 0;
  AUTOUPDATE_FRAMEHEAD head;
  std::memcpy(&head, pBlock, sizeof head);
  if (head.nCount < 0 || head.nCount > (nSize - gateway::kRegFrameHeadSize) / gateway::kSendItemSize) return 0;
  // The block lists the codes this request entered in the table (register) or took out of it
  // (unregister); a code the table holds besides those is held by someone else, so its
  // exchange subscription stands and is neither sent again nor withdrawn.
  std::vector<std::string> changed;
  changed.reserve(head.nCount);
  for (int i = 0; i < head.nCount; ++i) {
    AUTOUPDATE_SENDITEM item;
    std::memcpy(&item, pBlock + gateway::kRegFrameHeadSize + i * gateway::kSendItemSize, sizeof item);
    changed.emplace_back(FieldText(item.szCode, sizeof item.szCode, FieldTrim::TrailingSpaces));
  }
  auto heldElsewhere = [&](const std::string& exchange, const std::string& code) {
    return pTable->GetJongMokAutoUpdateCodeInfo(exchange.c_str(), code.c_str()) != nullptr &&
           std::find(changed.begin(), changed.end(), code) == changed.end();
  };

  std::vector<AUTOUPDATE_SENDITEM> out;
  out.reserve(head.nCount);
  auto inOut = [&out](const std::string& code) {
    for (const AUTOUPDATE_SENDITEM& e : out)
      if (std::string(FieldText(e.szCode, sizeof e.szCode, FieldTrim::TrailingSpaces)) == code) return true;
    return false;
  };
  // A continuous code goes out as its contract; the contract goes out once, and only when no
  // one else holds it, directly or through its continuous code.
  for (int i = 0; i < head.nCount; ++i) {
    AUTOUPDATE_SENDITEM item;
    std::memcpy(&item, pBlock + gateway::kRegFrameHeadSize + i * gateway::kSendItemSize, sizeof item);
    const std::string& code = changed[static_cast<size_t>(i)];
    const std::string exchange(FieldText(item.szExchange, sizeof item.szExchange, FieldTrim::TrailingSpaces));
    const CString latest = CCodeTableMan::GetLatestCode(code.c_str());
    if (!latest.IsEmpty()) {
      const std::string contract(static_cast<LPCSTR>(latest));
      if (inOut(contract) || heldElsewhere(exchange, contract)) continue;
      std::memset(item.szCode, 0, sizeof item.szCode);
      std::memcpy(item.szCode, contract.data(), std::min(contract.size(), sizeof item.szCode));
      out.push_back(item);
      continue;
    }
    if (inOut(code)) continue;
    const CODE_TABLE* pContinuous = CCodeTableMan::GetContinuousCode(code.c_str());
    if (pContinuous != nullptr &&
        heldElsewhere(exchange, std::string(FieldText(pContinuous->szCode, sizeof pContinuous->szCode,
                                                      FieldTrim::TrailingSpaces))))
      continue;
    out.push_back(item);
  }
  if (out.empty()) return 1;

  int nResult = 1;
  std::vector<BYTE> packet;
  for (size_t first = 0; first < out.size(); first += termrt::kRegisterPacketEntries) {
    const int n = static_cast<int>(std::min<size_t>(termrt::kRegisterPacketEntries, out.size() - first));
    packet.assign(gateway::kRegFrameHeadSize + static_cast<size_t>(n) * gateway::kSendItemSize, 0);
    const AUTOUPDATE_FRAMEHEAD piece{head.nMode, n};
    std::memcpy(packet.data(), &piece, sizeof piece);
    std::memcpy(packet.data() + gateway::kRegFrameHeadSize, &out[first], static_cast<size_t>(n) * gateway::kSendItemSize);
    nResult = pThread->SendAutoUpdatePacket(packet.data(), static_cast<int>(packet.size()), 0);
    if (nResult <= 0) break;
  }
  return nResult;
}

void* CMainFrame::GetRealtimeSnapshot(CIFAutoCommRcv* pReceiver, int* pCount) {
  if (pCount != nullptr) *pCount = 0;
  if (pReceiver == nullptr || pCount == nullptr) return nullptr;
  std::vector<AUTOUPDATE_SETINFO> all;
  for (int i = 0; i < m_ConnList.GetCount(); ++i) {
    CONNECTION_ENTRY* pConn = m_ConnList.GetAt(i);
    if (pConn == nullptr || pConn->pRegTable == nullptr) continue;
    int n = 0;
    HGLOBAL hList = pConn->pRegTable->GetWindowAutoUpdateSetList(gateway::RcvToKey(pReceiver), &n);
    if (hList == nullptr) continue;
    const auto* p = static_cast<const AUTOUPDATE_SETINFO*>(::GlobalLock(hList));
    if (p != nullptr && n > 0) all.insert(all.end(), p, p + n);
    ::GlobalUnlock(hList);
    ::GlobalFree(hList);
  }
  if (all.empty()) return nullptr;
  auto* pOut = new (std::nothrow) AUTOUPDATE_SETINFO[all.size()];
  if (pOut == nullptr) return nullptr;
  std::copy(all.begin(), all.end(), pOut);
  *pCount = static_cast<int>(all.size());
  return pOut;
}

// The registration of the symbol a question names (exchange code at 0, symbol code at 9)
// while it holds a valid last quote, else null.
namespace {
const AUTOUPDATE_CODEINFO* QuotedSymbol(CONNECTION_ENTRY* pEntry, const char* pBuffer) {
  if (pBuffer == nullptr || pEntry == nullptr || pEntry->pRegTable == nullptr) return nullptr;
  const std::string exchange(FieldText(pBuffer, 9, FieldTrim::TrailingSpaces));
  const std::string code(FieldText(pBuffer + 9, 31, FieldTrim::TrailingSpaces));
  const AUTOUPDATE_CODEINFO* pInfo = pEntry->pRegTable->GetJongMokAutoUpdateCodeInfo(exchange.c_str(), code.c_str());
  return pInfo != nullptr && pInfo->stLastSise.bValid ? pInfo : nullptr;
}
}  // namespace

BOOL CMainFrame::GetLastQuote(char* pBuffer) {
  const AUTOUPDATE_CODEINFO* pInfo = QuotedSymbol(GetRealtimeEntry(), pBuffer);
  if (pInfo == nullptr) return FALSE;
  // The answer field is the caller's; a price that does not fit a code field is refused.
  char text[512];
  const int n = std::snprintf(text, sizeof text, "%.*f", Decimals(pInfo), pInfo->stLastSise.dLastPrice);
  if (n <= 0 || n > 31) return FALSE;
  std::memcpy(pBuffer + 40, text, static_cast<size_t>(n) + 1);
  return TRUE;
}

BOOL CMainFrame::GetDayLimits(char* pBuffer) {
  const AUTOUPDATE_CODEINFO* pInfo = QuotedSymbol(GetRealtimeEntry(), pBuffer);
  if (pInfo == nullptr) return FALSE;
  const double upper = pInfo->stLastSise.dUpperLimit, lower = pInfo->stLastSise.dLowerLimit;
  if (!IsDoubleNormal(upper) && !IsDoubleNormal(lower)) return FALSE;
  std::memcpy(pBuffer + 40, &upper, sizeof upper);
  std::memcpy(pBuffer + 48, &lower, sizeof lower);
  return TRUE;
}

// ---------------------------------------------------------------------------------------
// The drain

namespace {

BOOL HoldsKey(const AUTOUPDATE_CODEINFO* pInfo, HWND hKey, int nKey) {
  for (int w = 0; w < pInfo->nWndCount; ++w) {
    const SCREEN_INFO& screen = pInfo->pWndInfo[w];
    if (screen.hWnd != hKey) continue;
    for (int t = 0; t < screen.nTrCount && t < gateway::kMaxScreenTr; ++t)
      if (screen.stTr[t].nTrCode == nKey && screen.stTr[t].nRefCount > 0) return TRUE;
  }
  return FALSE;
}

}  // namespace

void CMainFrame::NotifyReceivers(CAutoUpdateCodeMemInfoMan* pTable, AUTOUPDATE_CODEINFO* pInfo, int nKey,
                                 RT_NOTIFY& head, int nKind, void* pBody, LONG nLen) {
  // The receivers are taken first; one may change registrations while it is served, so
  // after a change each further receiver is looked up again before it is called.
  std::vector<HWND> receivers;
  for (int w = 0; w < pInfo->nWndCount; ++w)
    if (HoldsKey(pInfo, pInfo->pWndInfo[w].hWnd, nKey)) receivers.push_back(pInfo->pWndInfo[w].hWnd);
  const std::string exchange(FieldText(pInfo->szExchange, sizeof pInfo->szExchange, FieldTrim::TrailingSpaces));
  const std::string code(FieldText(pInfo->szCode, sizeof pInfo->szCode, FieldTrim::TrailingSpaces));
  const unsigned nSeen = m_nRtRegChanges;
  head.nKind = nKind;
  head.pData = static_cast<BYTE*>(pBody);
  for (HWND hKey : receivers) {
    if (nSeen != m_nRtRegChanges) {
      if (pTable->GetJongMokAutoUpdateCodeInfo(exchange.c_str(), code.c_str()) != pInfo) return;
      if (!HoldsKey(pInfo, hKey, nKey)) continue;
    }
    gateway::KeyToRcv(hKey)->RcvAutoUpdateData(basekit::kRtPushHeadLen + nLen, reinterpret_cast<BYTE*>(&head));
  }
}

void CMainFrame::DispatchUpdate(CAutoUpdateCodeMemInfoMan* pTable, AUTOUPDATE_CODEINFO* pInfo, CThostFtdcDepthMarketDataField* pQuote,
                                const RT_NOTIFY& base) {
  if (pQuote->TradingDay[0] == '\0' || pQuote->TradingDay[0] == ' ') {
    char day[16];
    std::snprintf(day, sizeof day, "%08d", m_ServerTime.nServerDate);
    std::memcpy(pQuote->TradingDay, day, 8);
    pQuote->TradingDay[8] = '\0';
  }
  int nBits = pTable != nullptr ? pTable->SetCurrentSiseValue(pInfo, pQuote) : 0;
  if (nBits == 0) return;
  if (termrt::g_updateObserver != nullptr) termrt::g_updateObserver(pInfo);
  // A receiver that changes registrations may free the entry: look it up again then.
  const std::string exchange(FieldText(pInfo->szExchange, sizeof pInfo->szExchange, FieldTrim::TrailingSpaces));
  const std::string code(FieldText(pInfo->szCode, sizeof pInfo->szCode, FieldTrim::TrailingSpaces));
  auto stillThere = [&](unsigned nSeen) {
    if (nSeen == m_nRtRegChanges) return true;
    return pTable->GetJongMokAutoUpdateCodeInfo(exchange.c_str(), code.c_str()) == pInfo;
  };
  RT_NOTIFY head = base;
  unsigned nSeen = m_nRtRegChanges;
  // The first quote after a market-data reconnection is the exchange's snapshot, which may
  // carry an old time (or none, which reads as the trading day's start): a chart would file
  // it as a tick after every later one. Only its book and limits go out, as for a quote
  // with no time at all.
  {
    const auto seen = m_quoteGenerations.emplace(exchange + ":" + code, m_nRealtimeGeneration);
    const bool bSnapshot = !seen.second && seen.first->second != m_nRealtimeGeneration;
    seen.first->second = m_nRealtimeGeneration;
    const LAST_SISE_DATA& s = pInfo->stLastSise;
    if (bSnapshot || (s.nTickSequence == 0 && s.nUpdateTime == 0)) nBits &= ~(1 | 4);
  }
  if (nBits & 8) {
    RT_EXTRA extra;
    termrt::BuildExtra(pInfo, pQuote, &extra);
    NotifyReceivers(pTable, pInfo, gateway::kTrRealTick, head, TIV_PUSH_EXTRA, &extra, sizeof extra);
    if (!stillThere(nSeen)) return;
  }
  if (nBits & (1 | 4)) {
    RT_TICK tick;
    int nWindow = 0;
    termrt::BuildTick(pInfo, pQuote, &tick, &nWindow);
    nSeen = m_nRtRegChanges;
    if (nBits & 4) {
      NotifyReceivers(pTable, pInfo, gateway::kTrRealTick, head, TIV_PUSH_FIRST_TICK, &tick, sizeof tick);
    } else if (m_SetupInfo.FirstTickDelay != 0 && (nWindow == 1 || nWindow == 8) && pInfo->pLastRecord == nullptr) {
      auto* pHeld = new (std::nothrow) BYTE[sizeof tick];
      if (pHeld != nullptr) {
        std::memcpy(pHeld, &tick, sizeof tick);
        pInfo->pLastRecord = pHeld;
        pInfo->nLastRecordLen = sizeof tick;
      }
    } else {
      if (pInfo->pLastRecord != nullptr) {
        BYTE* pHeld = pInfo->pLastRecord;
        const LONG nHeld = pInfo->nLastRecordLen;
        pInfo->pLastRecord = nullptr;
        pInfo->nLastRecordLen = 0;
        NotifyReceivers(pTable, pInfo, gateway::kTrRealTick, head, TIV_PUSH_TICK, pHeld, nHeld);
        delete[] pHeld;
        if (!stillThere(nSeen)) return;
      }
      NotifyReceivers(pTable, pInfo, gateway::kTrRealTick, head, TIV_PUSH_TICK, &tick, sizeof tick);
    }
    if (!stillThere(nSeen)) return;
  }
  if (nBits & 2) {
    RT_HOKA hoka;
    termrt::BuildHoka(pInfo, pQuote, &hoka);
    NotifyReceivers(pTable, pInfo, gateway::kTrRealHoka, head, TIV_PUSH_HOKA, &hoka, sizeof hoka);
  }
}

void CMainFrame::DispatchRealtimeRecords(CONNECTION_ENTRY* pEntry) {
  if (IsRealtimeDrainStopped() || pEntry == nullptr) return;
  CCommThread* pThread = pEntry->GetThread();
  if (pThread == nullptr) return;
  CPtrArray items;
  if (!pThread->GetAutoUpdateSvrData(items)) return;
  CAutoUpdateCodeMemInfoMan* pTable = pEntry->pRegTable;
  RT_NOTIFY head{static_cast<int>(pThread->GetDeviceID()), static_cast<int>(pThread->GetDeviceNo()), 0, 0, nullptr};
  std::string previous;
  bool bLooked = false;
  unsigned nLookedAt = 0;
  AUTOUPDATE_CODEINFO* pA = nullptr;
  AUTOUPDATE_CODEINFO* pB = nullptr;
  const CODE_TABLE* pC = nullptr;
  for (INT_PTR i = 0; i < items.GetSize(); ++i) {
    auto* pItem = static_cast<AUTO_RCVITEM*>(items[i]);
    if (pTable != nullptr && pItem->pBody != nullptr && !IsRealtimeDrainStopped() &&
        pItem->head.nBodyLen >= static_cast<int>(sizeof(CThostFtdcDepthMarketDataField))) {
      auto* pQuote = reinterpret_cast<CThostFtdcDepthMarketDataField*>(pItem->pBody);
      head.nKind = pItem->head.nTrCode;
      head.pData = pItem->pBody;
      const std::string code(pQuote->InstrumentID, strnlen(pQuote->InstrumentID, sizeof pQuote->InstrumentID));
      if (!bLooked || code != previous || nLookedAt != m_nRtRegChanges) {
        pA = pTable->GetJongMokAutoUpdateCodeInfo("         ", code.c_str());
        pC = CCodeTableMan::GetContinuousCode(code.c_str());
        pB = nullptr;
        if (pC != nullptr) {
          const std::string cx(FieldText(pC->szExchangeId, sizeof pC->szExchangeId, FieldTrim::TrailingSpaces));
          const std::string cc(FieldText(pC->szCode, sizeof pC->szCode, FieldTrim::TrailingSpaces));
          pB = pTable->GetJongMokAutoUpdateCodeInfo(cx.c_str(), cc.c_str());
        }
        previous = code;
        bLooked = true;
        nLookedAt = m_nRtRegChanges;
      }
      const CODE_TABLE* pCode = pA != nullptr ? pA->pCodeTable : (pB != nullptr ? pB->pCodeTable : nullptr);
      if (pCode != nullptr) {
        char arrivedDay[sizeof pQuote->TradingDay];
        std::memcpy(arrivedDay, pQuote->TradingDay, sizeof arrivedDay);
        termrt::CorrectByExchange(pCode, pQuote);
        if (pA != nullptr) DispatchUpdate(pTable, pA, pQuote, head);
        if (pB != nullptr && nLookedAt != m_nRtRegChanges) {
          const std::string cx(FieldText(pC->szExchangeId, sizeof pC->szExchangeId, FieldTrim::TrailingSpaces));
          const std::string cc(FieldText(pC->szCode, sizeof pC->szCode, FieldTrim::TrailingSpaces));
          pB = pTable->GetJongMokAutoUpdateCodeInfo(cx.c_str(), cc.c_str());
        }
        if (pB != nullptr) {
          head.nKind = pItem->head.nTrCode;
          head.pData = pItem->pBody;
          std::memset(pQuote->InstrumentID, 0, sizeof pQuote->InstrumentID);
          std::memcpy(pQuote->InstrumentID, pC->szCode, std::min(sizeof pQuote->InstrumentID - 1,
                                                                 strnlen(pC->szCode, sizeof pC->szCode)));
          std::memcpy(pQuote->TradingDay, arrivedDay, sizeof arrivedDay);
          DispatchUpdate(pTable, pB, pQuote, head);
        }
      }
    }
    FreeAutoRcvItem(pItem);
  }
}
