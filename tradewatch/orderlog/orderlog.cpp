// The trade manager's order log: the file, the order-log windows and the server copy.
#include <cmath>
#include <cstring>
#include <vector>

#include "basekit/screenmsg.h"
#include "basekit/window_messages.h"
#include "gateway/commdef.h"
#include "symboltable/symboltable.h"
#include "tradewatch/orderlog.h"

namespace orderlog {

namespace {

// Main-frame questions answered with an int.

int PriceDecimals(const CODE_TABLE* pCode) {
  return pCode != nullptr && pCode->cTickDecimals >= '0' && pCode->cTickDecimals <= '9' ? pCode->cTickDecimals - '0'
                                                                                         : 0;
}

int LocalDateNow() {
  SYSTEMTIME st;
  GetLocalTime(&st);
  return st.wYear * 10000 + st.wMonth * 100 + st.wDay;
}

}  // namespace

COrderLog::COrderLog(const char* pszPath, LONG lKey) : m_file(pszPath, lKey) {
  std::memset(m_szUser, ' ', sizeof m_szUser);
}

void COrderLog::SetUser(const char* pUserId) { std::memcpy(m_szUser, pUserId, sizeof m_szUser); }

void COrderLog::SetWindows(HWND hMain, HWND hSelf) {
  m_hMain = hMain;
  m_hSelf = hSelf;
}

void COrderLog::SetLocalAddress(const BYTE ip[4]) { std::memcpy(m_ip, ip, sizeof m_ip); }

BOOL COrderLog::AddWindow(HWND hWnd, WORD wMask) {
  try {
    m_windows.push_back({hWnd, wMask});
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  return TRUE;
}

BOOL COrderLog::RemoveWindow(HWND hWnd, WORD wMask) {
  for (auto it = m_windows.begin(); it != m_windows.end(); ++it) {
    if (it->hWnd == hWnd && it->wMask == wMask) {
      m_windows.erase(it);
      return TRUE;
    }
  }
  return FALSE;
}

void COrderLog::SendToWindows(LONG lKindMask, const LOG_ORDERINFO& entry, int nDecimals) {
  const WORD bit = lKindMask == kMaskTradeManager ? kWindowBitTradeManager : kWindowBitScreens;
  std::vector<char> buf;  // the line, made when the first window takes it
  MAINFRAME_REQUEST request{kRequestOrderLogLine, m_hMain, nullptr};
  // Last registration first; a window that has gone leaves the list.
  for (size_t i = m_windows.size(); i-- > 0;) {
    if (!::IsWindow(m_windows[i].hWnd)) {
      m_windows.erase(m_windows.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if ((m_windows[i].wMask & bit) == 0) continue;
    if (request.pData == nullptr) {
      const CString text = GetLogMessage(entry, nDecimals);
      buf.assign(offsetof(ORDERLOG_LINE, szText) + static_cast<size_t>(text.GetLength()) + 1, '\0');
      auto* line = reinterpret_cast<ORDERLOG_LINE*>(buf.data());
      line->nType = 2;
      line->nMaskBit = bit;
      line->nScreenTrNo = entry.nScreenTrNo;
      line->nTextLen = text.GetLength();
      std::memcpy(line->szText, text.GetString(), static_cast<size_t>(text.GetLength()));
      request.pData = line;
    }
    ::SendMessage(m_windows[i].hWnd, WM_TIV_MAINFRAME_REQUEST, 0, reinterpret_cast<LPARAM>(&request));
  }
}

void COrderLog::SendServerCopy(const LOG_ORDERINFO& entry, int nDecimals) {
  if (m_hMain == nullptr || !::IsWindow(m_hMain)) return;
  int date = static_cast<int>(::SendMessage(m_hMain, WM_TIV_GET_TODAY, 0, 0));
  if (date <= 0) date = LocalDateNow();
  const int time = static_cast<int>(::SendMessage(m_hMain, WM_TIV_GET_SERVER_TIME, 0, 0));
  std::string record = BuildServerCopy(m_szUser, entry, nDecimals, date, time, m_ip);
  DATA_REQRECORD request{};
  request.hdr.Init();
  request.hdr.nDeviceID = 1;
  request.hdr.nTrCode = orders::kTrOrderLogCopy;
  request.pInData = record.data();
  ::SendMessage(m_hMain, WM_TIV_REQUEST_DATA, reinterpret_cast<WPARAM>(m_hSelf), reinterpret_cast<LPARAM>(&request));
}

int COrderLog::LogOrderInfo(LOG_ORDERINFO* pEntry, LONG lKindMask, int nDecimals) {
  if (pEntry == nullptr) return 0;
  // A failed write leaves the entry unlogged and the rest still runs; the program log says
  // so once until a write succeeds again.
  const BOOL written = m_file.Append(m_szUser, *pEntry);
  if (!written && !m_bWriteFailed && m_hMain != nullptr) {
    CString line;
    line.Format("委托日志无法写入, 委托记录未保存: %s", m_file.Path().GetString());
    ::SendMessage(m_hMain, WM_TIV_WRITE_LOG, 0, reinterpret_cast<LPARAM>(line.GetString()));
  }
  m_bWriteFailed = !written;
  if (nDecimals < 0 && (pEntry->cKind == orders::kLogOrderAnswer || pEntry->cKind == orders::kLogFill) &&
      pEntry->nDataLen == orders::kContractSize && pEntry->pData != nullptr)
    nDecimals = PriceDecimals(reinterpret_cast<const RCV_CONTRACT*>(pEntry->pData)->pCodeTable);
  if (nDecimals < 0 && pEntry->cKind == orders::kLogOrderSent && pEntry->nDataLen == orders::kOrderSendSize &&
      pEntry->pData != nullptr) {
    const auto* body = reinterpret_cast<const LOG_ORDERSEND*>(pEntry->pData);
    char code[sizeof body->szInstrumentID + 1] = {};
    std::memcpy(code, body->szInstrumentID, sizeof body->szInstrumentID);
    nDecimals = PriceDecimals(CCodeTableMan::GetCodeRecord(code));
  }
  if (nDecimals < 0) nDecimals = 0;
  SendToWindows(lKindMask, *pEntry, nDecimals);
  if (m_bServerLog) SendServerCopy(*pEntry, nDecimals);
  return 1;
}

void COrderLog::LogTradeInfo(LONG lKindMask, ORDER_COMMONFRAME& frame) {
  std::memset(frame.szPassword, ' ', sizeof frame.szPassword);
  frame.nReqWnd = 0;
  if (frame.nOrderKind == ORDERKIND_CHECK_PASSWORD) return;
  CODE_TABLE* pCode = frame.pCodeTable;
  if (frame.nOrderKind >= 4 && frame.nOrderKind <= 9 && pCode != nullptr) {
    if (CODE_TABLE* pRecent = CCodeTableMan::GetFutureRecentFromLinkCode(pCode)) pCode = pRecent;
  }
  char code[sizeof pCode->szCode + 1] = {};
  if (pCode != nullptr) std::memcpy(code, pCode->szCode, sizeof pCode->szCode);
  LOG_ORDERSEND body = BuildOrderSendBody(frame, code);
  LOG_ORDERINFO entry{};
  entry.cKind = orders::kLogOrderSent;
  entry.nScreenTrNo = frame.nScreenTrNo;
  entry.nDataLen = orders::kOrderSendSize;
  entry.pData = reinterpret_cast<BYTE*>(&body);
  LogOrderInfo(&entry, lKindMask, PriceDecimals(pCode));
}

BOOL COrderLog::GetLogInfo(CPtrArray& entries, int nKey) { return m_file.Read(m_szUser, nKey, entries); }

BOOL COrderLog::GetLogOrderMsgInfo(CStringArray& lines, UINT nKey) {
  OwnedEntries entries;
  const BOOL ok = m_file.Read(m_szUser, static_cast<int>(nKey), entries.list);
  CStringArray texts;
  for (INT_PTR i = 0; i < entries.list.GetSize(); ++i) {
    CString text = GetLogMessage(*static_cast<LOG_ORDERINFO*>(entries.list[i]));
    text.Trim();
    texts.Add(text);
  }
  lines.Append(texts);
  return ok;
}

}  // namespace orderlog
