// The host's side of the user-data server (the outside program whose window has the class
// "seriesfeed"): requests 12, 13 and 14 for "$$" series and the server's answers 11, 12, 14
// and 15 by WM_COPYDATA.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "basekit/convert.h"
#include "gateway/commdef.h"
#include "labctl/tivatlchart.h"
#include "plotwindows/chartdata.h"
#include "platform/comdef.h"
#include "platform/msgsender.h"
#include "plotwindows/charthost.h"
#include "stratengine/main.h"
#include "stratengine/realtime.h"
#include "stratengine/series.h"

namespace {

// Trades series data with another process through synchronous WM_COPYDATA calls. A requester such
// as FillUserSeriesInfo sends its question and, once the send returns, reads what OnCopyData has
// meanwhile stored in m_pUserDataCode or m_arUserDataItems, so the answer must arrive before the
// send ends. Bars take another path: PassUserSeriesAnswer wraps them as a main-frame answer for
// OnRcvData, and TakeUserSeriesAnswer lays such a record out for the chart. The records are read
// and written by byte offset, so the offsets on both sides must stay in step.
constexpr ULONG_PTR kSeriesList = 11, kSeriesInfo = 12, kSeriesBars = 13, kSeriesItems = 14, kSeriesUpdate = 15;
constexpr size_t kSeriesEntrySize = 44;      // answer 11: 12-character code, 32-character name
constexpr size_t kSymbolRecordSize = 553;    // the user-series list's records
constexpr size_t kDescriptionSize = 96;      // answer 12, before its session pairs
constexpr size_t kKeptDescriptionSize = kDescriptionSize + sizeof(void*);  // and the pairs' copy
constexpr size_t kItemSize = 16;
// 16 code characters and 132 further bytes. The chart's record has room for 40 code characters,
// which gives its 172 bytes.
constexpr size_t kUpdateRecordSize = 148;
constexpr size_t kBarsRequestSize = 92;
// Two 4-byte ints and one 172-byte record make 180. The size counts the record itself, not the
// pointer UpdateBlock holds.
constexpr int kUpdateBlockSize = 180;
constexpr int kChartDataHeadSize = 187;
constexpr size_t kUserRecordBars = 166;  // answer 13: its bars, or its message on failure

// Copies the bytes because offsets such as 145 are not aligned for an int. There is no bounds
// check here, so the caller must have tested the size first.
int32_t IntAt(const void* p, size_t offset) {
  int32_t v;
  std::memcpy(&v, static_cast<const char*>(p) + offset, sizeof v);
  return v;
}

void PutInt(void* p, size_t offset, int32_t v) { std::memcpy(static_cast<char*>(p) + offset, &v, sizeof v); }

// Keeps the low 16 bits only: 70000 is stored as 4464.
void PutShort(void* p, size_t offset, int32_t v) {
  const auto s = static_cast<int16_t>(v & 0xFFFF);
  std::memcpy(static_cast<char*>(p) + offset, &s, sizeof s);
}

// Looks the window up again on each call, so a server started or ended in between is noticed; null
// means it is not running.
HWND UserDataServer() { return ::FindWindow("seriesfeed", nullptr); }

bool IsUserSeries(const char* pszCode40) { return pszCode40 != nullptr && pszCode40[0] == '$' && pszCode40[1] == '$'; }

// The code part of a full code: at most 31 characters, up to the first NUL.
size_t CodeLength(const char* pszCode40) {
  // The code field may fill its 31 characters without a NUL, with the market following directly,
  // hence the bounded length. Trailing blanks are then dropped: "$$ABC   " counts 5, a blank field
  // 0.
  const size_t n = strnlen(pszCode40, 31);
  size_t len = n;
  while (len > 0 && pszCode40[len - 1] == ' ') --len;
  return len;
}

// A request of 16 bytes: the code, then the first 12 characters of the code, space-filled.
void SeriesRequest(int32_t nCode, const char* pszCode40, char (&out)[16]) {
  // Blanks go in first so that a short code needs no padding of its own: "$$ABC" leaves 7 blanks
  // behind it. The request code then overwrites the first four.
  std::memset(out, ' ', sizeof out);
  PutInt(out, 0, nCode);
  std::memcpy(out + 4, pszCode40, std::min<size_t>(CodeLength(pszCode40), 12));
}

// The session pairs kept with a description (its last word).
BYTE*& PairsOf(void* pKept) { return *reinterpret_cast<BYTE**>(static_cast<char*>(pKept) + kDescriptionSize); }

// What SetUpdateData is given: a key, a record count and a pointer to the record. The block does
// not own the record, which sits on the stack of OnCopyData.
struct UpdateBlock {
  int32_t nOwnerKey;
  int32_t nCount;
  UPDATECHART_DATA* pRecord;
};

}  // namespace

// Returns the server's own answer, or 0 when there is no server, so a caller cannot tell a refusal
// from an absent server. While SendMessage waits, Windows still delivers messages sent to this
// thread, which lets OnCopyData run before this returns.
LRESULT CTivChartBase::AskUserDataServer(ULONG_PTR nCode, const void* pData, DWORD nSize) {
  HWND server = UserDataServer();
  if (server == nullptr) return 0;
  COPYDATASTRUCT cds{nCode, nSize, const_cast<void*>(pData)};
  return ::SendMessage(server, WM_COPYDATA, reinterpret_cast<WPARAM>(m_hWnd), reinterpret_cast<LPARAM>(&cds));
}

void CTivChartBase::FreeUserSeriesDescription() {
  if (m_pUserDataCode == nullptr) return;
  // The pairs go first, since their pointer is stored inside the block freed next. Clearing the
  // member makes a second call harmless.
  delete[] PairsOf(m_pUserDataCode);
  delete[] static_cast<BYTE*>(m_pUserDataCode);
  m_pUserDataCode = nullptr;
}

void CTivChartBase::FreeUserDataItems() {
  for (INT_PTR i = 0; i < m_arUserDataItems.GetSize(); ++i) delete[] static_cast<BYTE*>(m_arUserDataItems[i]);
  m_arUserDataItems.RemoveAll();
}

// Returns 1 once the request has gone out, whatever the server answered; the bars come separately
// as answer 13. An ordinary code or an absent server gives 0.
int CTivChartBase::SendUserSeriesRequest(LONG nRequestID, const BAR_REQUEST& detail) {
  if (!IsUserSeries(detail.code) || UserDataServer() == nullptr) return 0;
  char body[kBarsRequestSize] = {};
  PutInt(body, 0, 13);
  char id[9];
  // Eight digits with leading zeros, so 0x1A2B becomes "00001a2b"; the ninth byte is for the NUL,
  // which is not sent. TakeUserSeriesAnswer turns the returned digits back into the key.
  std::snprintf(id, sizeof id, "%08x", static_cast<unsigned>(nRequestID));
  std::memcpy(body + 4, id, 8);
  std::memset(body + 24, ' ', 16);
  std::memcpy(body + 24, detail.code, std::min<size_t>(CodeLength(detail.code), 16));
  const auto* d = reinterpret_cast<const char*>(&detail);
  // The detail's ints at 40..80 go to these offsets of the request.
  static const struct { size_t to, from; } kMoves[] = {{40, 40}, {44, 44}, {48, 48}, {52, 52}, {56, 56},
                                                       {64, 60}, {72, 68}, {76, 72}, {84, 76}, {88, 80}};
  static_assert(sizeof(BAR_REQUEST) >= 84, "the detail's last int at 80");
  // The two layouts drift apart after 56. The detail's int at 64 is not sent, and the request's
  // ints at 60, 68 and 80 keep the zeros body started with.
  for (const auto& m : kMoves) PutInt(body, m.to, IntAt(d, m.from));
  AskUserDataServer(kSeriesBars, body, sizeof body);
  return 1;
}

int CTivChartBase::FillUserSeriesInfo(const char* pszCode40, CODE_INFO* pInfo) {
  if (!IsUserSeries(pszCode40) || UserDataServer() == nullptr) return 0;
  char request[16];
  SeriesRequest(12, pszCode40, request);
  // The answer is stored by OnCopyData during this call, so both a result of 1 and a kept
  // description are required before reading.
  if (AskUserDataServer(kSeriesInfo, request, sizeof request) != 1 || m_pUserDataCode == nullptr) return 0;
  const auto* s = static_cast<const char*>(m_pUserDataCode);
  auto* info = reinterpret_cast<char*>(pInfo);
  // Blanks the whole 40-character full code, so the 12 characters copied next leave an empty
  // market behind them.
  std::memset(info, ' ', 40);
  std::memcpy(info, s + 4, 12);
  std::memcpy(info + 80, s + 16, 32);
  PutInt(info, 142, IntAt(s, 48));
  PutInt(info, 146, IntAt(s, 52));
  PutInt(info, 150, IntAt(s, 56));
  PutInt(info, 198, 1);
  // The description has an int here, the target an 8-byte double, so the value is converted before
  // its bytes are copied.
  const double unit = IntAt(s, 64);
  std::memcpy(info + 206, &unit, sizeof unit);
  info[232] = '0';
  for (int k = 0; k < 5; ++k) PutShort(info, 243 + 2 * static_cast<size_t>(k), IntAt(s, 72 + 4 * static_cast<size_t>(k)));
  const int pairs = IntAt(s, 92);
  PutShort(info, 253, pairs);
  const BYTE* copy = PairsOf(m_pUserDataCode);
  // The copy is null when the description came without pairs. Pairs lie 8 bytes apart in it but 12
  // apart in the target: the second goes to 267 and 271. At most five are copied.
  for (int k = 0; copy != nullptr && k < pairs && k < 5; ++k) {
    PutInt(info, 255 + 12 * static_cast<size_t>(k), IntAt(copy, 8 * static_cast<size_t>(k)));
    PutInt(info, 259 + 12 * static_cast<size_t>(k), IntAt(copy, 8 * static_cast<size_t>(k) + 4));
  }
  pInfo->codeTableRef = 0;
  return 1;
}

int CTivChartBase::GetUserSeriesItems(const char* pszCode40, CPtrArray* pItems) {
  if (!IsUserSeries(pszCode40) || UserDataServer() == nullptr) return 0;
  char request[16];
  SeriesRequest(14, pszCode40, request);
  if (AskUserDataServer(kSeriesItems, request, sizeof request) != 1) return 0;
  for (INT_PTR i = 0; i < m_arUserDataItems.GetSize(); ++i) {
    // Hands out copies, since the kept items are freed when the next item answer arrives. The
    // caller owns each 16-byte array.
    auto* item = new BYTE[kItemSize];
    std::memcpy(item, m_arUserDataItems[i], kItemSize);
    pItems->Add(item);
  }
  return 1;
}

// Answers of the user-data server, from its own process only. Every answer is checked against
// the bytes it came with: a count the data cannot hold is refused (0) and the kept lists stay
// as they were.
BOOL CTivChartBase::OnCopyData(CWnd*, COPYDATASTRUCT* pCopy) {
  if (pCopy == nullptr) return FALSE;
  // Only the program that owns the "seriesfeed" window (the one the requests go to) is heard.
  DWORD feedPid = 0;
  if (HWND server = UserDataServer()) ::GetWindowThreadProcessId(server, &feedPid);
  DWORD senderPid = ::GetMessageSenderProcessId();
  // A sender id of 0 is taken as this process, so such a message passes only if the server's
  // window belongs to this process as well.
  if (senderPid == 0) senderPid = ::GetCurrentProcessId();
  if (feedPid == 0 || senderPid != feedPid) return FALSE;
  const auto* data = static_cast<const char*>(pCopy->lpData);
  // Missing data counts as size 0, so the size tests below refuse it without reading.
  const size_t size = data != nullptr ? pCopy->cbData : 0;
  switch (pCopy->dwData) {
    case kSeriesList: {
      if (size < 8) return FALSE;
      const int n = IntAt(data, 4);
      // Dividing the space left avoids an overflowing product: 100 bytes hold (100 - 8) / 44 = 2
      // entries. The test stands before the old list is freed.
      if (n < 0 || static_cast<size_t>(n) > (size - 8) / kSeriesEntrySize) return FALSE;
      for (INT_PTR i = 0; i < m_arUserDataCodes.GetSize(); ++i) delete[] static_cast<BYTE*>(m_arUserDataCodes[i]);
      m_arUserDataCodes.RemoveAll();
      for (int i = 0; i < n; ++i) {
        const char* entry = data + 8 + kSeriesEntrySize * static_cast<size_t>(i);
        auto* record = new BYTE[kSymbolRecordSize];
        std::memset(record, ' ', kSymbolRecordSize);
        // A 12-character code or 32-character name fills its field and has no NUL, so both lengths
        // are bounded.
        const size_t codeLen = strnlen(entry, 12), nameLen = strnlen(entry + 12, 32);
        std::memcpy(record + 31, entry, codeLen);
        std::memcpy(record + 71, entry + 12, nameLen);
        CString code(entry, static_cast<int>(codeLen));
        code.Trim();
        const int at = code.Find("$$");
        // The first 31 bytes get the code without its mark, "ABC" for "$$ABC"; a code lacking the
        // mark leaves them blank.
        if (at >= 0) {
          const CString rest = code.Mid(at + 2);
          std::memcpy(record, (LPCSTR)rest, std::min<size_t>(31, static_cast<size_t>(rest.GetLength())));
        }
        m_arUserDataCodes.Add(record);
      }
      return TRUE;
    }
    case kSeriesInfo: {
      if (size < kDescriptionSize) return FALSE;
      const int pairs = IntAt(data, 92);
      // With 112 bytes, two pairs fit behind the 96. A count of zero or less passes and means no
      // pairs.
      if (pairs > 0 && static_cast<size_t>(pairs) > (size - kDescriptionSize) / 8) return FALSE;
      FreeUserSeriesDescription();
      auto* kept = new BYTE[kKeptDescriptionSize];
      std::memcpy(kept, data, kDescriptionSize);
      // Must be null before the block is kept, because FreeUserSeriesDescription deletes whatever
      // pointer stands here.
      PairsOf(kept) = nullptr;
      if (pairs >= 1) {
        auto* copy = new BYTE[8 * static_cast<size_t>(pairs)];
        std::memcpy(copy, data + kDescriptionSize, 8 * static_cast<size_t>(pairs));
        PairsOf(kept) = copy;
      }
      m_pUserDataCode = kept;
      return TRUE;
    }
    case kSeriesItems: {
      if (size < 20) return FALSE;
      const int n = IntAt(data, 16);
      if (n < 0 || static_cast<size_t>(n) > (size - 20) / kItemSize) return FALSE;
      FreeUserDataItems();
      for (int i = 0; i < n; ++i) {
        auto* item = new BYTE[kItemSize];
        std::memcpy(item, data + 20 + kItemSize * static_cast<size_t>(i), kItemSize);
        m_arUserDataItems.Add(item);
      }
      return TRUE;
    }
    case kSeriesUpdate: {
      if (m_pChart == nullptr || size < 12 + kUpdateRecordSize) return FALSE;
      const char* u = data + 12;
      UPDATECHART_DATA record;
      static_assert(sizeof(UPDATECHART_DATA) == 172, "the chart's update record");
      std::memset(record.code, ' ', sizeof record.code);
      std::memcpy(record.code, u, 16);
      // The 132 bytes behind the 16-character code land behind the chart's 40-character one.
      std::memcpy(reinterpret_cast<char*>(&record) + 40, u + 16, kUpdateRecordSize - 16);
      UpdateBlock block{IntAt(data, 4), 1, &record};
      try {
        ChartCall(m_pChart->SetUpdateData(reinterpret_cast<LONG_PTR>(&block), kUpdateBlockSize));
      } catch (const _com_error&) {
      }
      // FALSE goes back even after the chart took the update, so the sender learns nothing from
      // it.
      return FALSE;
    }
    case kSeriesBars:
      return static_cast<BOOL>(PassUserSeriesAnswer(data, size));
    default:
      return FALSE;
  }
}

// Answer 13 as a main-frame data answer under code 13: the head carries the request id (the
// 8 hexadecimal digits at 4) and the result (the int at 24); a failure carries the 80-byte
// message at 166, a success a pointer to the answer's record, whose bars (116-byte chart bar
// records, as many as its int at 145) follow from its offset 166.
LRESULT CTivChartBase::PassUserSeriesAnswer(const char* pData, size_t nSize) {
  // 28 bytes cover the id at 4 and the result at 24, the fields read before the outcome is known.
  if (pData == nullptr || nSize < 28) return 0;
  DATA_RCVHEADER head;
  std::memset(&head, 0, sizeof head);
  head.nDeviceID = 1;
  head.cStatus = ' ';
  std::memset(head.szReqTag, ' ', sizeof head.szReqTag);
  std::memcpy(head.szReqTag, pData + 4, 8);
  head.nResult = IntAt(pData, 24);
  head.nTrCode = kTrUserData;
  // The answer record: the head, then (on success) the pointer to the server's record.
  char answer[sizeof(DATA_RCVHEADER) + sizeof(const char*)] = {};
  if (head.nResult != 0) {
    // Without the full 80 bytes the message stays empty, and the failure is still passed on.
    if (nSize >= kUserRecordBars + sizeof head.szMessage)
      std::memcpy(head.szMessage, pData + kUserRecordBars, sizeof head.szMessage);
    std::memcpy(answer, &head, sizeof head);
    return OnRcvData(0, reinterpret_cast<LPARAM>(answer));
  }
  if (nSize < kUserRecordBars) return 0;
  const int bars = IntAt(pData, 145);
  // The bars are counted against the bytes after 166: two bars need 166 + 232 = 398.
  if (bars < 0 || static_cast<size_t>(bars) > (nSize - kUserRecordBars) / sizeof(BAR_RECORD)) return 0;
  std::memcpy(answer, &head, sizeof head);
  // Passes the address, not the bars. It points into the WM_COPYDATA buffer, which is valid only
  // until OnCopyData returns, so the receiver must be done with it by then.
  std::memcpy(answer + sizeof head, &pData, sizeof pData);
  return OnRcvData(static_cast<WPARAM>(nSize), reinterpret_cast<LPARAM>(answer));
}

int CTivChartBase::TakeUserSeriesAnswer(const DATA_RCVHEADER& head, const char* pRecord) {
  const LONG key = HexToDec(head.szReqTag, 8);
  if (head.nResult != 0) {
    CString text(head.szMessage, static_cast<int>(strnlen(head.szMessage, sizeof head.szMessage)));
    text.Trim();
    FailChartDataAnswer(key, text);
    return 0;
  }
  if (pRecord == nullptr) return 0;
  BAR_REPLY_HEADER reply;
  static_assert(sizeof(BAR_REPLY_HEADER) == 187, "the chart data head with its bar pointer");
  auto* h = reinterpret_cast<char*>(&reply);
  std::memset(h, ' ', sizeof reply);
  std::memcpy(h, pRecord + 28, 16);
  static const struct { size_t to, from; } kInts[] = {{40, 44}, {44, 48}, {48, 68}, {52, 72}, {56, 52}, {60, 60},
                                                      {68, 76}, {72, 80}, {76, 158}, {157, 145}, {161, 149},
                                                      {165, 153}, {173, 162}};
  // Several fields on either side are unaligned, such as 157 and 145, so they are moved by offset.
  for (const auto& m : kInts) PutInt(h, m.to, IntAt(pRecord, m.from));
  PutInt(h, 64, 0);
  PutInt(h, 80, 0);
  static const struct { size_t to, from; } kDoubles[] = {{84, 88}, {108, 96}, {116, 104}, {124, 112}, {132, 120}};
  for (const auto& m : kDoubles) std::memcpy(h + m.to, pRecord + m.from, sizeof(double));
  h[156] = pRecord[144];
  PutInt(h, 169, 1);
  h[177] = '0';
  const int count = IntAt(pRecord, 145);
  // The bars are not copied; the reply points into the server's record and is null for an empty
  // answer.
  reply.records = count > 0 ? reinterpret_cast<BAR_RECORD*>(const_cast<char*>(pRecord) + kUserRecordBars) : nullptr;
  // The key travels in the window field. Going through ULONG stops sign extension in a 64-bit
  // build: 0x80000001 stays that value instead of gaining high bits.
  REQUEST_RECORD block{reinterpret_cast<HWND>(static_cast<uintptr_t>(static_cast<ULONG>(key))), REQKIND_BARS, &reply};
  // The size counts head and bars together: two bars give 187 + 232 = 419.
  ChartCall(m_pChart->SetData(reinterpret_cast<LONG_PTR>(&block), kChartDataHeadSize + 116 * (count > 0 ? count : 0)));
  ChartDataRcvNotify(1, 0);
  return 1;
}
