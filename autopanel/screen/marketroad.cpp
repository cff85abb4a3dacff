// The strategy market-data road: the engine's data requests as data-server requests, their
// replies as the engine's quote and daily records, the real-time registrations and keys, and
// the receiver's batches as the engine's update records.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "autopanel/strategyhost.h"
#include "basekit/convert.h"
#include "basekit/resourcestring.h"
#include "basekit/rtbatch.h"
#include "basekit/rtreceiver.h"
#include "basekit/window_messages.h"
#include "gateway/commdef.h"
#include "gateway/rtregister.h"
#include "screen/marketrecords.h"
#include "symboltable/symboltable.h"

namespace marketroad {

constexpr int kQuoteTr = 1130;
constexpr int kDailyTr = 1271;
// These sizes repeat the ones that FillQuoteRecord and ReadDailyRows hold as their own numbers, so
// a change of layout has to be made in both places.
constexpr int kQuoteReplyBytes = 537;
constexpr int kDailyHeadBytes = 48;
constexpr int kDailyRowBytes = 188;
constexpr UINT kBadQuoteCodeText = 60982;
constexpr UINT kNoDailyOwnerText = 60983;
constexpr UINT kBadDailyCodeText = 60984;

// Keeps trailing blanks, unlike Trimmed, so it suits texts for display or for a padded key but not
// a symbol lookup.
CString Field(const char* p, size_t n) { return CString(p, static_cast<int>(::strnlen(p, n))); }

// Trailing white space is bytes of their own in the code page: no byte of a double-byte
// character is one.
CString Trimmed(const char* p, size_t n) {
  size_t end = ::strnlen(p, n);
  while (end > 0 && (p[end - 1] == ' ' || (p[end - 1] >= '\t' && p[end - 1] <= '\r'))) --end;
  return CString(p, static_cast<int>(end));
}

// A key's code (its first 31 characters) and exchange (characters 31 to 39).
bool SplitKey(const CString& strKey, CString& strCode, CString& strExchange) {
  strCode.Empty();
  strExchange.Empty();
  // A key must hold the full 31-character code part. On false both outputs are already empty.
  if (strKey.GetLength() <= 30) return false;
  strCode = strKey.Left(31);
  strCode.TrimRight();
  // A key of 31 to 39 characters has no complete exchange part; it counts as blank and trims to an
  // empty string.
  strExchange = strKey.GetLength() >= 40 ? strKey.Mid(31, 9) : CString(' ', 9);
  strExchange.TrimRight();
  return true;
}

// Returns null for a key that is too short as well as for a symbol the table does not find, so
// callers need only one test.
CODE_TABLE* RecordOfKey(const CString& strKey) {
  CString code, exchange;
  if (!SplitKey(strKey, code, exchange)) return nullptr;
  return CCodeTableMan::GetCodeRecord(code, exchange);
}

// The symbol block of the request bodies: the exchange field, then the code field.
void PutSymbolBlock(char* pBlock, const CODE_TABLE* pCode) {
  // The order is the reverse of a key's, where the code comes first. Both fields are copied at
  // full width without a terminator, and the callers' 40-byte block must have room for the two.
  std::memcpy(pBlock, pCode->szExchangeId, sizeof pCode->szExchangeId);
  std::memcpy(pBlock + sizeof pCode->szExchangeId, pCode->szCode, sizeof pCode->szCode);
}

// A registration key: the 31-character code, the 9-character exchange and the decimals digit.
CString RegistrationKey(const CODE_TABLE* pCode, const CString& strName, const CString& strExchange) {
  // Both parts are cut and padded to fixed widths, so the exchange starts at 31 and the decimals
  // digit at 40. RemoveRealData relies on these positions when it takes a stored key apart.
  CString name = strName.Left(31);
  while (name.GetLength() < 31) name += ' ';
  CString exchange = strExchange.Left(9);
  while (exchange.GetLength() < 9) exchange += ' ';
  // A missing decimals digit becomes a blank, which keeps the key at 41 characters.
  return name + exchange + CString(pCode->cTickDecimals != '\0' ? pCode->cTickDecimals : ' ', 1);
}

}  // namespace marketroad

// SendMessage returns only after the main window has handled the request, so the request and the
// callers' bodies can live on the stack during the call. The answer is reduced to three values: 1
// for anything positive, -1 for exactly -1, and 0 for the rest or when there is no main window.
int CWrapSpotWnd::SendDataRequest(int nTrCode, const char* pszTag, void* pBody) {
  CWnd* main = MainWindow();
  if (main == nullptr) return 0;
  DATA_REQRECORD request{};
  request.hdr.Init();
  request.hdr.nReserved = 0;
  // The tag is copied without its terminator and cut to the field's size.
  if (pszTag != nullptr) std::memcpy(request.hdr.szReqTag, pszTag, std::min<size_t>(::strlen(pszTag), sizeof request.hdr.szReqTag));
  request.hdr.nTrCode = nTrCode;
  request.pInData = pBody;
  const LRESULT answer =
      main->SendMessage(WM_TIV_REQUEST_DATA, reinterpret_cast<WPARAM>(m_hWnd), reinterpret_cast<LPARAM>(&request));
  if (answer >= 1) return 1;
  return answer == -1 ? -1 : 0;
}

// A quote request leaves no trace in the host, since its reply names the symbol itself. A daily
// request is recorded in m_arPendingCharts, because OnDailyReply must find the engine's owner and
// the row storage again by number.
int CWrapSpotWnd::RequestData(SPOT_DATA_REQ* pReq) {
  if (pReq == nullptr || pReq->pDetail == nullptr) return 0;
  if (pReq->nKind == SPOT_DATA_QUOTE) {
    CODE_TABLE* code = marketroad::RecordOfKey(*static_cast<const CString*>(pReq->pDetail));
    if (code == nullptr) return 0;
    char body[40];
    marketroad::PutSymbolBlock(body, code);
    return SendDataRequest(marketroad::kQuoteTr, nullptr, body);
  }
  if (pReq->nKind == SPOT_DATA_DAILY) {
    const auto* daily = static_cast<const SPOT_DAILY_REQ*>(pReq->pDetail);
    CODE_TABLE* code = marketroad::RecordOfKey(daily->strCode);
    if (code == nullptr) return 0;
    auto* pending = new SPOT_PENDING_DAILY{daily->pOwner, daily->strCode, daily->nCount, daily->nPeriod, daily->nReserved,
                                           {daily->pOwner, 0, nullptr}, ++m_nNextRequest, {}};
    // The entry goes into the list before the request is sent, so a reply finds it even if it
    // arrives while SendMessage is still running.
    m_arPendingCharts.Add(pending);
    char body[marketroad::kDailyHeadBytes];
    // Blanks fill what is not set afterwards: the symbol block takes the start, the period digit
    // stands at 40 and the count at 44, with 41 to 43 left blank.
    std::memset(body, ' ', sizeof body);
    marketroad::PutSymbolBlock(body, code);
    // Period 8 is sent as '2', 16 as '3', and any other value as '1'.
    body[40] = daily->nPeriod == 8 ? '2' : (daily->nPeriod == 16 ? '3' : '1');
    itoan(daily->nCount, body + 44, 4);
    // The tag names the request by its number (8 hexadecimal digits).
    char tag[21];
    // The width is fixed at eight because OnDailyReply reads exactly eight digits back. Request 26
    // is tagged "0000001A".
    std::snprintf(tag, sizeof tag, "%08X", pending->nNumber);
    return SendDataRequest(marketroad::kDailyTr, tag, body);
  }
  return 0;
}

// wParam is the length of the body behind the header, and lParam the packet itself. A failed
// request ends here with the server's message printed; a transaction number of neither kind is
// answered with 1 and otherwise ignored.
LRESULT CWrapSpotWnd::OnRcvData(WPARAM wParam, LPARAM lParam) {
  const auto* packet = reinterpret_cast<const BYTE*>(lParam);
  if (packet == nullptr) return 0;
  DATA_RCVHEADER head;
  // The header is copied out, so the packet need not be aligned for the struct.
  std::memcpy(&head, packet, sizeof head);
  const BYTE* body = packet + sizeof head;
  // A negative length becomes 0, which the length tests of both reply handlers then turn away.
  const int length = static_cast<int>(wParam) > 0 ? static_cast<int>(wParam) : 0;
  if (head.nResult != 0) {
    PrintMessage(marketroad::Field(head.szMessage, sizeof head.szMessage));
    return 0;
  }
  if (head.nTrCode == marketroad::kQuoteTr) return OnQuoteReply(body, length);
  if (head.nTrCode == marketroad::kDailyTr) return OnDailyReply(head.szReqTag, body, length);
  return 1;
}

int CWrapSpotWnd::OnQuoteReply(const BYTE* pBody, int nLength) {
  const char* body = reinterpret_cast<const char*>(pBody);
  if (nLength < marketroad::kQuoteReplyBytes) return 0;
  const CString name = marketroad::Field(body + 9, 31);
  // The lookup needs the code without padding. The untrimmed name is kept for RegisterReal, whose
  // key is padded to full width anyway.
  CODE_TABLE* code = CCodeTableMan::GetCodeRecord(marketroad::Trimmed(body + 9, 31), 1);
  if (code == nullptr) {
    PrintMessage(basekit::ResourceString(marketroad::kBadQuoteCodeText));
    return 1;
  }
  CWnd* main = MainWindow();
  // The record's date comes from the main window and not from the reply; without a main window it
  // is 0.
  const int today = main != nullptr ? static_cast<int>(main->SendMessage(WM_TIV_GET_TODAY)) : 0;
  SPOT_QUOTE_REC rec;
  autopanel::FillQuoteRecord(rec, body, nLength, code, today);
  SPOT_DATA_RCV reply{SPOT_DATA_QUOTE, &rec};
  // The engine gets a pointer to a local record, valid only during RcvData. Real-time updates are
  // registered only when the engine answers with a nonzero value.
  if (m_pCore != nullptr && m_pCore->RcvData(&reply) != 0)
    RegisterReal(code, name, marketroad::Field(code->szExchangeId, sizeof code->szExchangeId), 1);
  TellRunState();  // the last initial reply starts the script
  return 1;
}

int CWrapSpotWnd::OnDailyReply(const char* pszTag, const BYTE* pBody, int nLength) {
  const char* body = reinterpret_cast<const char*>(pBody);
  // The tag's eight hexadecimal digits are the nNumber that RequestData gave the entry.
  const unsigned number = static_cast<unsigned>(HexToDec(pszTag, 8));
  INT_PTR index = -1;
  for (INT_PTR i = 0; i < m_arPendingCharts.GetSize(); ++i)
    if (static_cast<SPOT_PENDING_DAILY*>(m_arPendingCharts[i])->nNumber == number) {
      index = i;
      break;
    }
  if (index < 0) {
    PrintMessage(basekit::ResourceString(marketroad::kNoDailyOwnerText));
    return 0;
  }
  // The length test stands before the lookup because the exchange at 0 and the code at 9 are read
  // from the head. Here the symbol is found by code and exchange together.
  CODE_TABLE* code = nLength >= marketroad::kDailyHeadBytes
                         ? CCodeTableMan::GetCodeRecord(marketroad::Trimmed(body + 9, 31), marketroad::Trimmed(body, 9))
                         : nullptr;
  if (code == nullptr) {
    PrintMessage(basekit::ResourceString(marketroad::kBadDailyCodeText));
    return 1;
  }
  auto* pending = static_cast<SPOT_PENDING_DAILY*>(m_arPendingCharts[index]);
  // Rows are appended to the entry's own vector. If the entry stays in the list, a further reply
  // with the same number adds to them, and the count and pointer are set anew from the whole
  // vector.
  autopanel::ReadDailyRows(body, nLength, pending->rows);
  pending->reply.pOwner = pending->pOwner;
  pending->reply.nCount = static_cast<int>(pending->rows.size());
  pending->reply.pRecords = pending->rows.empty() ? nullptr : pending->rows.data();
  SPOT_DATA_RCV reply{SPOT_DATA_DAILY, &pending->reply};
  // A nonzero answer ends the request: the entry leaves the list and its rows are freed, so
  // pRecords is no longer valid. On 0 the entry and its rows stay alive.
  if (m_pCore != nullptr && m_pCore->RcvData(&reply) != 0) {
    m_arPendingCharts.RemoveAt(index);
    delete pending;
  }
  TellRunState();
  return 1;
}

// ---- Real-time registrations and keys --------------------------------------------------------

CString CWrapSpotWnd::GetItemKey(const char* lpszCode, CString&) {
  // Builds the same 40-character layout that SplitKey takes apart. A null or unknown short code
  // gives an empty string, and the second parameter is not used.
  CODE_TABLE* code = lpszCode != nullptr ? CCodeTableMan::GetCodeRecordByShortCode(lpszCode, 1) : nullptr;
  if (code == nullptr) return CString();
  char key[40];
  std::memset(key, ' ', sizeof key);
  std::memcpy(key, code->szCode, ::strnlen(code->szCode, 31));
  std::memcpy(key + 31, code->szExchangeId, ::strnlen(code->szExchangeId, 9));
  return CString(key, sizeof key);
}

// The third argument carries the exchange, whatever its name says. Switching on also stores a key
// in m_arRealKeys; switching off leaves the list alone, so RemoveRealData has to take the key out
// itself. Returns 0 when no symbol is found or its kind is 'G'.
int CWrapSpotWnd::RegisterReal(CODE_TABLE* pCode, const char* pszName, const char* pszCode, int bOn) {
  const CString name = pszName != nullptr ? pszName : "";
  const CString exchange = pszCode != nullptr ? pszCode : "";
  if (pCode == nullptr) {
    // Names cut from a stored key still carry their blank padding, which must go before the
    // lookup.
    CString code = name, market = exchange;
    code.TrimRight();
    market.TrimRight();
    pCode = CCodeTableMan::GetCodeRecord(code, market);
  }
  if (pCode == nullptr || pCode->cInstKind == 'G') return 0;
  if (bOn) {
    const CString key = marketroad::RegistrationKey(pCode, name, exchange);
    // A binary search for the first key not less than the new one keeps the list in lstrcmpA
    // order. An equal key does not stop the insertion, so a symbol registered twice is stored
    // twice.
    INT_PTR low = 0, high = m_arRealKeys.GetSize();
    while (low < high) {
      const INT_PTR mid = (low + high) / 2;
      if (::lstrcmpA(m_arRealKeys[mid], key) < 0) low = mid + 1;
      else high = mid;
    }
    m_arRealKeys.InsertAt(low, key);
  }
  // Without an update thread the key is still stored and 1 returned, but no registration is sent.
  if (m_pUpdateThread != nullptr) {
    AUTOUPDATE_SETINFO entry;
    std::memset(&entry, 0, sizeof entry);
    std::memcpy(entry.szCode, pCode->szCode, sizeof entry.szCode);
    std::memcpy(entry.szExchange, pCode->szExchangeId, sizeof entry.szExchange);
    entry.cCodeKind = pCode->cInstKind;
    entry.nFieldMask = AUTOUPDATE_BIT_TICK | AUTOUPDATE_BIT_HOKA;
    AUTOUPDATE_REQUEST request{1, 0, 'N', bOn ? 1 : 0, 1, &entry};
    if (CWnd* main = MainWindow())
      m_pUpdateThread->SendRegistration(main->GetSafeHwnd(), WM_TIV_REGISTER_REALTIME, &request);
    m_bUpdateBusy = 0;
    m_pUpdateThread->SetSuspendMode(1);
  }
  return 1;
}

// Only the first 40 characters are compared, so the decimals digit plays no part. One entry is
// removed for each call: a symbol that was registered twice keeps its other key.
void CWrapSpotWnd::RemoveRealData(CString strKey) {
  const CString wanted = strKey.Left(40);
  for (INT_PTR i = m_arRealKeys.GetSize() - 1; i >= 0; --i) {
    const CString stored = m_arRealKeys[i];
    if (stored.Left(40) != wanted) continue;
    // RegisterReal does not change the list when switching off, so the index is still right for
    // the RemoveAt that follows.
    RegisterReal(nullptr, stored.Left(31), stored.Mid(31, 9), 0);
    m_arRealKeys.RemoveAt(i);
    return;
  }
}

// ---- Real-time batches -----------------------------------------------------------------------

LRESULT CWrapSpotWnd::OnRealUpdate(WPARAM, LPARAM) {
  basekit::ServeRcvBatch(m_pUpdateThread, m_bUpdateBusy, m_pCore == nullptr, [&](CPtrArray& items) {
    // The core is tested again before each item, so the rest of a batch is dropped once the host
    // no longer has one.
    for (INT_PTR i = 0; i < items.GetSize() && m_pCore != nullptr; ++i) {
      const auto* push = static_cast<const RT_PUSH*>(items[i]);
      const bool tick = push->nKind == TIV_PUSH_TICK || push->nKind == TIV_PUSH_FIRST_TICK;
      // Pushes of other kinds are passed over, and the rest of the batch continues.
      if (!tick && push->nKind != TIV_PUSH_HOKA) continue;
      const char* data = nullptr;
      if (tick) {
        if (const RT_TICK* t = basekit::PushRecord<RT_TICK>(push)) data = reinterpret_cast<const char*>(t);
      } else if (const RT_HOKA* h = basekit::PushRecord<RT_HOKA>(push)) {
        data = reinterpret_cast<const char*>(h);
      }
      if (data == nullptr) continue;
      // The quote and order-book bodies both carry the code at the same place.
      const auto* t = reinterpret_cast<const RT_TICK*>(data);
      CODE_TABLE* code = CCodeTableMan::GetCodeRecord(marketroad::Trimmed(t->szCode, sizeof t->szCode), 1);
      if (code == nullptr) continue;  // a symbol the master lost: the others still go
      SPOT_UPDATE_REC rec;
      std::memset(&rec, 0, sizeof rec);
      autopanel::FillKey(rec.szKey, code);
      // The time, like the code, is read through RT_TICK for both kinds of body, so the two
      // layouts must also agree at this field.
      rec.nTime = autopanel::TextUInt(t->szTime, sizeof t->szTime);
      SPOT_TICK_UPDATE tickRec;
      SPOT_DEPTH_REC depth;
      SPOT_UPDATE_RCV update{};
      if (tick) {
        // Only quote pushes supply a date; an order-book update keeps the 0 of the memset.
        rec.nDate = autopanel::TextInt(t->szHead, sizeof t->szHead);
        autopanel::FillTickUpdate(tickRec, data);
        rec.pPayload = &tickRec;
        update = {SPOT_UPDATE_QUOTATION, &rec};
      } else {
        autopanel::FillDepthUpdate(depth, data);
        rec.pPayload = &depth;
        update = {SPOT_UPDATE_ASKSBIDS, &rec};
      }
      // The update points to rec, and rec to a payload, all of them locals of this pass. The
      // pointers hold only until RcvUpdate returns.
      m_pCore->RcvUpdate(&update);
    }
  });
  return 0;
}
