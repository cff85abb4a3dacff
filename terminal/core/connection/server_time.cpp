// The server-time thread and the market-event schedule.
#include "core/connection/server_time.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "basekit/datetime.h"
#include "basekit/profile.h"
#include "core/mainframe/mainframe.h"
#include "core/protocol/window_messages.h"
#include "gateway/commdef.h"
#include "platform/atomicfile.h"
#include "platform/detail/paths.h"

namespace {

const char kMarketTimeFile[] = ".\\Table\\MarketTimePlus.tbl";
const char kMarketInfoFile[] = ".\\Table\\MarketInfoPlus.tbl";
const char kTempMarketInfoFile[] = ".\\Table\\TempMarketInfoPlus.tbl";
constexpr ULONGLONG kMaxTableBytes = 4u << 20;  // a table beyond this is not read

constexpr DWORD kLoopMs = 10;
constexpr DWORD kSecondMs = 999;   // a second is counted after more than this
constexpr DWORD kStallMs = 2999;   // no second counted for longer: ask the server again

// The value of up to n decimal digits at p; -1 when any of them is not a digit.
int Digits(const char* p, size_t n) {
  int v = 0;
  for (size_t i = 0; i < n; ++i) {
    if (!isdigit(static_cast<unsigned char>(p[i]))) return -1;
    v = v * 10 + (p[i] - '0');
  }
  return v;
}

int FieldDigits(const std::string& line, size_t pos, size_t n) {
  if (line.size() < pos + n) return -1;
  return Digits(line.data() + pos, n);
}

std::string Trimmed(std::string s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

bool SameTextNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (toupper(static_cast<unsigned char>(a[i])) != toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// The lines of a text file, without their line ends; FALSE when it cannot be read.
BOOL ReadLines(LPCSTR lpszPath, std::vector<std::string>& lines) {
  lines.clear();
  std::string data;
  try {
    CFile file;
    if (!file.Open(lpszPath, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary)) return FALSE;
    ULONGLONG size = file.GetLength();
    if (size > kMaxTableBytes) return FALSE;
    data.resize(static_cast<size_t>(size));
    UINT got = size ? file.Read(data.data(), static_cast<UINT>(size)) : 0;
    data.resize(got);
  } catch (CException* e) {
    e->Delete();
    return FALSE;
  }
  size_t start = 0;
  while (start < data.size()) {
    size_t end = data.find('\n', start);
    if (end == std::string::npos) end = data.size();
    std::string line = data.substr(start, end - start);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return TRUE;
}

// The text cut to the field size on a character boundary and padded with blanks.
std::string PaddedText(const std::string& text) {
  size_t n = 0;
  while (n < text.size()) {
    const char* p = text.c_str() + n;
    size_t step = static_cast<size_t>(::CharNextA(p) - p);
    if (step == 0) step = 1;
    if (n + step > static_cast<size_t>(kMarketEventTextSize)) break;
    n += step;
  }
  std::string out = text.substr(0, n);
  out.resize(kMarketEventTextSize, ' ');
  return out;
}

int Normalised(int nTime) { return nTime > 240000 ? nTime - 240000 : nTime; }

// Writes the texts in schedule order; the previous file is replaced only when the new one
// is complete.
void WriteEventTexts(const std::vector<MARKET_EVENT>& events) {
  std::string bytes;
  bytes.reserve(events.size() * kMarketEventTextSize);
  for (const MARKET_EVENT& e : events) bytes.append(e.text.data(), kMarketEventTextSize);
  platform::WriteFileAtomically(platform::ResolvePath(kTempMarketInfoFile), bytes);
}

}  // namespace

namespace servertime {

int AddClock(int nBase, int nOffset, bool bSubtract) {
  int h = nBase / 10000, m = nBase / 100 % 100, s = nBase % 100;
  const int oh = nOffset / 10000, om = nOffset / 100 % 100, os = nOffset % 100;
  if (bSubtract) {
    s -= os;
    int borrow = 0;
    if (s < 0) s += 60, borrow = 1;
    m -= om + borrow;
    borrow = 0;
    if (m < 0) m += 60, borrow = 1;
    h -= oh + borrow;
  } else {
    s += os;
    int carry = 0;
    if (s >= 60) s -= 60, carry = 1;
    m += om + carry;
    carry = 0;
    if (m >= 60) m -= 60, carry = 1;
    h += oh + carry;
  }
  return h * 10000 + m * 100 + s;
}

BOOL ReadMarketTimeRecord(LPCSTR lpszPath, MARKET_TIME_RECORD& record) {
  std::vector<std::string> lines;
  if (!ReadLines(lpszPath, lines)) return FALSE;
  for (const std::string& line : lines) {
    if (line.size() < 4 || !SameTextNoCase(line.substr(0, 4), "XKRX")) continue;
    memset(&record, 0, sizeof(record));
    std::string code = Trimmed(line.substr(0, std::min<size_t>(9, line.size())));
    strncpy(record.szExchange, code.c_str(), sizeof(record.szExchange) - 1);
    record.nFirstStart = FieldDigits(line, 54, 6);
    record.nFirstEnd = FieldDigits(line, 60, 6);
    record.nStart = FieldDigits(line, 66, 6);
    record.nEnd = FieldDigits(line, 72, 6);
    record.cOpen = line.size() > 94 ? line[94] : ' ';
    return TRUE;
  }
  return FALSE;
}

std::vector<MARKET_EVENT> BuildMarketEvents(LPCSTR lpszInfoPath, const MARKET_TIME_RECORD& record, int nNow) {
  std::vector<MARKET_EVENT> events;
  if (record.cOpen != '0') return events;
  std::vector<std::string> lines;
  if (!ReadLines(lpszInfoPath, lines)) return events;
  for (const std::string& line : lines) {
    size_t bar1 = line.find('|');
    if (bar1 == std::string::npos) continue;
    size_t bar2 = line.find('|', bar1 + 1);
    if (bar2 == std::string::npos) continue;
    if (!SameTextNoCase(Trimmed(line.substr(0, bar1)), record.szExchange)) continue;
    const std::string rule = line.substr(bar1 + 1, bar2 - bar1 - 1);
    if (rule.size() < 8) continue;
    const int offset = Digits(rule.data() + 2, 6);
    if (offset < 0) continue;
    const bool first = rule[0] == 'B';
    const int start = first ? record.nFirstStart : record.nStart;
    const int end = first ? record.nFirstEnd : record.nEnd;
    const int base = (rule[0] == 'E' || rule[0] == 'e') ? end : start;
    if (base < 0) continue;
    int t = AddClock(base, offset, rule[1] == '-');
    // A time past midnight is today's early morning once the day has turned.
    if (t > 240000 && nNow < t - 240000) t -= 240000;
    if (t <= nNow) continue;
    events.push_back({0, t, PaddedText(line.substr(bar2 + 1))});
  }
  std::stable_sort(events.begin(), events.end(),
                   [](const MARKET_EVENT& a, const MARKET_EVENT& b) { return a.nTime < b.nTime; });
  for (size_t i = 0; i < events.size(); ++i) events[i].nIndex = static_cast<int>(i);
  return events;
}

int TradingDateOf(int nDate, int nTime) {
  const int y = nDate / 10000, m = nDate / 100 % 100, d = nDate % 100;
  if (y < 1900 || m < 1 || m > 12 || d < 1 || d > 31) return 0;
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(y);
  st.wMonth = static_cast<WORD>(m);
  st.wDay = static_cast<WORD>(d);
  st.wHour = static_cast<WORD>(nTime / 10000 % 100);
  st.wMinute = static_cast<WORD>(nTime / 100 % 100);
  st.wSecond = static_cast<WORD>(nTime % 100);
  return static_cast<int>(CalcTradingDate(st));
}

}  // namespace servertime

// ---------------------------------------------------------------------------------------

CServerTimeThread::CServerTimeThread(HWND hOwner) : m_hOwner(hOwner) {
  m_bAutoDelete = FALSE;
  m_hStop = ::CreateEvent(nullptr, TRUE, FALSE, nullptr);
}

CServerTimeThread::~CServerTimeThread() {
  Stop();
  if (m_hStop) ::CloseHandle(m_hStop);
}

BOOL CServerTimeThread::Start() { return m_hStop != nullptr && CreateThread(); }

void CServerTimeThread::Stop() {
  {
    CSingleLock lock(&m_lock, TRUE);
    m_events.clear();
    m_bEventsBuilt = FALSE;
    m_nNextEventTime = -1;
  }
  if (m_hStop) ::SetEvent(m_hStop);
  if (m_hThread && m_hThread != ::GetCurrentThread()) ::WaitForSingleObject(m_hThread, INFINITE);
}

void CServerTimeThread::SetServerDate(LPCSTR lpszDate) {
  if (lpszDate == nullptr || strnlen(lpszDate, 8) < 8) return;
  const int date = Digits(lpszDate, 8);
  if (date <= 0) return;
  CSingleLock lock(&m_lock, TRUE);
  m_nServerDate = date;
}

void CServerTimeThread::SetServerTime(LPCSTR lpszTime) {
  if (lpszTime == nullptr || strnlen(lpszTime, 6) < 6 || Digits(lpszTime, 6) < 0) return;
  CSingleLock lock(&m_lock, TRUE);
  m_bStalled = FALSE;
  m_dwBaseTick = m_dwLastSecondTick = m_dwCurrentTick = ::GetTickCount();
  m_strTime.assign(lpszTime, 6);
  ParseTimeText();
  BuildEventsLocked(TRUE);
}

int CServerTimeThread::GetCurrentClock() {
  CSingleLock lock(&m_lock, TRUE);
  return m_nHour * 10000 + m_nMinute * 100 + m_nSecond;
}

int CServerTimeThread::GetServerDate() {
  CSingleLock lock(&m_lock, TRUE);
  return m_nServerDate;
}

void CServerTimeThread::BuildMarketEvents(BOOL bRebuild) {
  CSingleLock lock(&m_lock, TRUE);
  BuildEventsLocked(bRebuild);
}

int CServerTimeThread::GetDayCount() {
  CSingleLock lock(&m_lock, TRUE);
  return m_nDayCount;
}

BOOL CServerTimeThread::IsStalled() {
  CSingleLock lock(&m_lock, TRUE);
  return m_bStalled;
}

int CServerTimeThread::GetEventCount() {
  CSingleLock lock(&m_lock, TRUE);
  return static_cast<int>(m_events.size());
}

int CServerTimeThread::GetNextEventTime() {
  CSingleLock lock(&m_lock, TRUE);
  return m_nNextEventTime;
}

std::string CServerTimeThread::GetTimeText() {
  CSingleLock lock(&m_lock, TRUE);
  return m_strTime;
}

BOOL CServerTimeThread::TakeTimeBlock(WPARAM wParam, SERVER_TIME_BLOCK& rOut) {
  CSingleLock lock(&m_lock, TRUE);
  for (int i = 0; i < 2; ++i) {
    if (wParam != reinterpret_cast<WPARAM>(&m_timeBlocks[i])) continue;
    rOut = m_timeBlocks[i];
    m_bBlockOut[i] = FALSE;
    return TRUE;
  }
  return FALSE;
}

void CServerTimeThread::ParseTimeText() {
  const char* t = m_strTime.c_str();
  int second = Digits(t + 4, 2), minute = Digits(t + 2, 2);
  const int hour = Digits(t, 2);
  int carry = 0;
  if (second >= 60) second %= 60, carry = 1;
  minute += carry;
  if (minute > 59) minute %= 60;
  m_nBaseHour = m_nHour = hour;
  m_nBaseMinute = m_nMinute = minute;
  m_nBaseSecond = m_nSecond = second;
  m_nDayCount = 0;
}

void CServerTimeThread::RunningClock(DWORD dwNow) {
  const DWORD elapsed = dwNow - m_dwBaseTick;
  const int64_t total = static_cast<int64_t>(m_nBaseHour) * 3600 + m_nBaseMinute * 60 + m_nBaseSecond + elapsed / 1000;
  m_nDayCount = static_cast<int>(total / 86400);
  const int64_t inDay = total % 86400;
  m_nHour = static_cast<int>(inDay / 3600);
  m_nMinute = static_cast<int>(inDay / 60 % 60);
  m_nSecond = static_cast<int>(inDay % 60);
  m_dwCurrentTick = dwNow;
  m_dwLastSecondTick = dwNow;
}

SERVER_TIME_BLOCK* CServerTimeThread::FillTimeBlock() {
  const int next = m_bBlockOut[m_nTimeBlock ^ 1] ? m_nTimeBlock : m_nTimeBlock ^ 1;
  if (m_bBlockOut[next]) return nullptr;  // the owner is behind: it takes a newer second later
  m_nTimeBlock = next;
  SERVER_TIME_BLOCK& block = m_timeBlocks[m_nTimeBlock];
  memset(&block, 0, sizeof(block));
  int date = m_nServerDate;
  if (date <= 0) {
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    date = now.wYear * 10000 + now.wMonth * 100 + now.wDay;
  }
  struct tm tmServer {};
  tmServer.tm_year = date / 10000 - 1900;
  tmServer.tm_mon = date / 100 % 100 - 1;
  tmServer.tm_mday = date % 100 + m_nDayCount;  // the days the clock ran past midnight
  tmServer.tm_hour = m_nHour;
  tmServer.tm_min = m_nMinute;
  tmServer.tm_sec = m_nSecond;
  tmServer.tm_isdst = -1;
  const time_t tServer = mktime(&tmServer);
  block.tServer = tServer == static_cast<time_t>(-1) ? 0 : static_cast<int64_t>(tServer);
  block.tLocal = static_cast<int64_t>(CTime::GetCurrentTime().GetTime());
  return &block;
}

void CServerTimeThread::BuildEventsLocked(BOOL bRebuild) {
  if (m_bEventsBuilt && !bRebuild) return;
  m_events.clear();
  m_nNextEvent = 0;
  m_nNextEventTime = -1;
  m_bEventPostPending = FALSE;
  ::DeleteFile(kTempMarketInfoFile);
  MARKET_TIME_RECORD record{};
  if (servertime::ReadMarketTimeRecord(kMarketTimeFile, record)) {
    const int now = m_nHour * 10000 + m_nMinute * 100 + m_nSecond;
    m_events = servertime::BuildMarketEvents(kMarketInfoFile, record, now);
  }
  if (!m_events.empty()) {
    WriteEventTexts(m_events);
    m_nNextEventTime = Normalised(m_events[0].nTime);
  }
  m_bEventsBuilt = TRUE;
}

void CServerTimeThread::AdvanceEvent() {
  const int fired = m_events[m_nNextEvent].nTime;
  size_t next = static_cast<size_t>(m_nNextEvent) + 1;
  while (next < m_events.size() && m_events[next].nTime == fired) ++next;
  m_nNextEvent = static_cast<int>(next);
  m_nNextEventTime = next < m_events.size() ? Normalised(m_events[next].nTime) : -1;
}

int CServerTimeThread::Run() {
  {
    // A time given before the loop started keeps the ticks it was given at.
    CSingleLock lock(&m_lock, TRUE);
    if (m_strTime.empty()) m_dwBaseTick = m_dwLastSecondTick = m_dwCurrentTick = ::GetTickCount();
  }
  for (;;) {
    const DWORD now = Step();
    // Without its main frame the clock has nobody to tell.
    if (!::IsWindow(m_hOwner)) break;
    // Time that moved while this step ran is looked at before waiting again.
    if (::GetTickCount() != now) continue;
    if (::WaitForSingleObject(m_hStop, kLoopMs) != WAIT_TIMEOUT) break;
  }
  return 0;
}

DWORD CServerTimeThread::Step() {
  CSingleLock lock(&m_lock, TRUE);
  const DWORD now = ::GetTickCount();  // read under the lock: a new base is never ahead of it
  if (m_strTime.empty()) return now;
  if (m_bEventPostPending) {
    // The event of this second is delivered before anything else moves on.
    if (::PostMessage(m_hOwner, WM_TIV_MARKET_EVENT, (WPARAM)m_events[m_nNextEvent].nIndex, 0)) {
      m_bEventPostPending = FALSE;
      AdvanceEvent();
    }
    return now;
  }
  const DWORD since = now - m_dwLastSecondTick;
  if (since > kStallMs && !m_bStalled) {
    m_bStalled = TRUE;
    ::PostMessage(m_hOwner, WM_TIV_CHECK_SERVER_TIME, 0, 0);
    m_dwLastSecondTick = now;
  } else if (since > kSecondMs) {
    RunningClock(now);
    if (SERVER_TIME_BLOCK* block = FillTimeBlock())
      m_bBlockOut[m_nTimeBlock] = ::PostMessage(m_hOwner, WM_TIV_SET_CAPTION_TIME, (WPARAM)block, 0) ? TRUE : FALSE;
    const int clock = m_nHour * 10000 + m_nMinute * 100 + m_nSecond;
    if (m_nNextEventTime >= 0 && clock == m_nNextEventTime && m_nNextEvent < static_cast<int>(m_events.size())) {
      if (::PostMessage(m_hOwner, WM_TIV_MARKET_EVENT, (WPARAM)m_events[m_nNextEvent].nIndex, 0))
        AdvanceEvent();
      else
        m_bEventPostPending = TRUE;
    }
  }
  return now;
}

// ---------------------------------------------------------------------------------------
// The main frame's side: requests, answers and the trading date.

namespace {
const char kCheckTimeFile[] = ".\\SysFiles\\Default\\CheckTime.cfg";
constexpr UINT kDefaultCheckSeconds = 600;
constexpr UINT kMaxCheckSeconds = 3600;
constexpr int kServerTimeTR = 1093;

BOOL AllDigits(const char* p, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (!isdigit(static_cast<unsigned char>(p[i]))) return FALSE;
  return TRUE;
}
}  // namespace

void CALLBACK CMainFrame::ServerTimeTimerProc(HWND hWnd, UINT, UINT_PTR, DWORD) {
  auto* pFrame = dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(hWnd));
  if (pFrame != nullptr) pFrame->StartServerTimeCheck();
}

int CMainFrame::StartServerTimeCheck() {
  if (m_ServerTime.pThread == nullptr) {
    auto* pThread = new CServerTimeThread(GetSafeHwnd());
    if (!pThread->Start()) {
      delete pThread;
      SendMessage(WM_TIV_WRITE_LOG, 0, (LPARAM) "ID_RCV_GET_SERVER_TIME : thread not started");
      return 0;
    }
    m_ServerTime.pThread = pThread;
    CProfile profile(kCheckTimeFile, "SERVERTIME");
    UINT nSeconds = static_cast<UINT>(profile.GetProfileIntA("Elapse(Sec)", kDefaultCheckSeconds));
    if (nSeconds > kMaxCheckSeconds) nSeconds = kDefaultCheckSeconds;
    // 0 switches the periodic request off; the other triggers still ask.
    if (nSeconds > 0)
      m_ServerTime.nTimerId = ::SetTimer(GetSafeHwnd(), kServerTimeTimer, nSeconds * 1000, &ServerTimeTimerProc);
  }
  DATA_REQRECORD request{};
  request.hdr.Init();
  request.hdr.nTrCode = kServerTimeTR;
  request.pInData = nullptr;
  return SendMessage(WM_TIV_REQUEST_DATA, (WPARAM)GetSafeHwnd(), (LPARAM)&request) ? 1 : 0;
}

void CMainFrame::HandleServerTimeReply(int nBodyLength, const void* pReply) {
  if (pReply == nullptr) return;
  DATA_RCVHEADER head;
  memcpy(&head, pReply, sizeof(head));
  if (head.nResult != 0) return;  // the clock keeps running on its last base
  const char* body = static_cast<const char*>(pReply) + sizeof(DATA_RCVHEADER);
  if (nBodyLength < 14 || !AllDigits(body, 14)) {
    SendMessage(WM_TIV_WRITE_LOG, 0, (LPARAM) "ID_RCV_GET_SERVER_TIME : answer without date and time");
    return;
  }
  char szDate[9] = {}, szTime[7] = {};
  memcpy(szDate, body, 8);
  memcpy(szTime, body + 8, 6);
  if (CServerTimeThread* pThread = m_ServerTime.pThread) {
    pThread->SetServerDate(szDate);
    m_ServerTime.nServerDate = atoi(szDate);
    pThread->SetServerTime(szTime);
    m_ServerTime.nServerTime = atoi(szTime);
    if (m_ServerTime.nTradeDate == 0) {
      ComputeTradeDateFrom(m_ServerTime.nServerDate, m_ServerTime.nServerTime);
      CString line;
      line.Format("ID_RCV_GET_SERVER_TIME : [%d] Time[%d]", m_ServerTime.nServerDate, m_ServerTime.nServerTime);
      SendMessage(WM_TIV_WRITE_LOG, 0, (LPARAM)(LPCSTR)line);
    }
    RunStartupServerDate();
  }
  m_bTimeChangeSeen = 0;
}

void CMainFrame::ApplyLoginServerTime(LPCSTR pDate8, LPCSTR pTime8) {
  CServerTimeThread* pThread = m_ServerTime.pThread;
  if (pThread == nullptr || pDate8 == nullptr || pTime8 == nullptr) return;
  if (!AllDigits(pDate8, 8) || !AllDigits(pTime8, 6)) {
    SendMessage(WM_TIV_WRITE_LOG, 0, (LPARAM) "Login answer without server date and time");
    return;
  }
  const int date = Digits(pDate8, 8);
  char szDate[16], szTime[16];
  snprintf(szDate, sizeof(szDate), "%04d%02d%02d", date / 10000, date / 100 % 100, date % 100);
  snprintf(szTime, sizeof(szTime), "%02d%02d%02d", Digits(pTime8, 2), Digits(pTime8 + 2, 2), Digits(pTime8 + 4, 2));
  pThread->SetServerDate(szDate);
  pThread->SetServerTime(szTime);
  pThread->BuildMarketEvents(FALSE);
  CTivCaption::SetShowClock(m_SetupInfo.UseServerTime);
  RunStartupServerDate();
}

void CMainFrame::RunStartupServerDate() {
  if (m_bStartupServerDateDone || m_ServerTime.pThread == nullptr) return;
  const int date = m_ServerTime.pThread->GetServerDate();
  if (date == 0) return;
  m_bStartupServerDateDone = TRUE;
  m_ServerTime.nServerDate = date;
  m_ServerTime.nServerTime = m_ServerTime.pThread->GetCurrentClock();
}

void CMainFrame::StopServerTimeThread() {
  if (m_ServerTime.nTimerId != 0) {
    ::KillTimer(GetSafeHwnd(), kServerTimeTimer);
    m_ServerTime.nTimerId = 0;
  }
  if (CServerTimeThread* pThread = m_ServerTime.pThread) {
    m_ServerTime.pThread = nullptr;
    pThread->Stop();
    delete pThread;
  }
}

int CMainFrame::GetServerTimeNow() {
  return m_ServerTime.pThread != nullptr ? m_ServerTime.pThread->GetCurrentClock() : 0;
}

int CMainFrame::GetServerToday() {
  const int date = m_ServerTime.pThread != nullptr ? m_ServerTime.pThread->GetServerDate() : 0;
  if (date != 0) return date;
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  return now.wYear * 10000 + now.wMonth * 100 + now.wDay;
}

int CMainFrame::ComputeTradeDateFrom(int nDate, int nTime) {
  if (nDate == 0 && nTime == 0) {
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    nDate = now.wYear * 10000 + now.wMonth * 100 + now.wDay;
    nTime = now.wHour * 10000 + now.wMinute * 100 + now.wSecond;
  }
  const int trading = servertime::TradingDateOf(nDate, nTime);
  if (trading != 0) m_ServerTime.nTradeDate = trading;
  return m_ServerTime.nTradeDate;
}

void CMainFrame::ComputeTradeDate() { ComputeTradeDateFrom(0, 0); }

void CMainFrame::ShowCaptionTime(const int64_t* pTime) {
  if (pTime != nullptr) m_caption.UpdateTimeInfo(*pTime);
}
