#pragma once
// The server clock: a worker thread that keeps the own server's time running between its
// answers from the tick counter, posts the caption clock to the main frame every second,
// asks for the time again when the clock stalls, and fires the day's market events from
// the market time tables.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/afxmt.h"
#include "platform/afxwin.h"

#define WM_TIV_MARKET_EVENT 2267  // wParam: record number in TempMarketInfoPlus.tbl

inline constexpr UINT_PTR kServerTimeTimer = 206;
inline constexpr int kMarketEventTextSize = 100;

// Posted with WM_TIV_SET_CAPTION_TIME every second (64 bytes).
#pragma pack(push, 1)
struct SERVER_TIME_BLOCK {
  int64_t tServer;   // C library time of the server date with the running clock
  BYTE reserved1[24];
  int64_t tLocal;    // C library time of the PC's clock
  BYTE reserved2[24];
};
#pragma pack(pop)
static_assert(sizeof(SERVER_TIME_BLOCK) == 64);
static_assert(offsetof(SERVER_TIME_BLOCK, tLocal) == 32);

// The fields of a "Table\MarketTimePlus.tbl" record (95 characters) the terminal uses.
struct MARKET_TIME_RECORD {
  char szExchange[10];  // +0, 9 characters, blanks trimmed
  int nFirstStart;      // +54 hhmmss
  int nFirstEnd;        // +60
  int nStart;           // +66
  int nEnd;             // +72
  char cOpen;           // +94, '0' = in use
};

struct MARKET_EVENT {
  int nIndex;  // record number in TempMarketInfoPlus.tbl
  int nTime;   // hhmmss; above 240000 after midnight
  std::string text;  // kMarketEventTextSize bytes, blank-padded
};

namespace servertime {
// hhmmss arithmetic: seconds and minutes borrow and carry, hours are not wrapped.
int AddClock(int nBase, int nOffset, bool bSubtract);
// The "XKRX" record of a MarketTimePlus.tbl file; FALSE without file or record.
BOOL ReadMarketTimeRecord(LPCSTR lpszPath, MARKET_TIME_RECORD& record);
// The events of the day from MarketInfoPlus.tbl for the record, given the current server
// time, in time order and numbered from 0.
std::vector<MARKET_EVENT> BuildMarketEvents(LPCSTR lpszInfoPath, const MARKET_TIME_RECORD& record, int nNow);
// The trading date of a date yyyymmdd and a time hhmmss, or 0 for an invalid date.
int TradingDateOf(int nDate, int nTime);
}  // namespace servertime

class CServerTimeThread : public CWinThread {
 public:
  explicit CServerTimeThread(HWND hOwner);
  ~CServerTimeThread() override;

  BOOL Start();
  // Frees the events, signals the stop event and waits until the loop has ended.
  void Stop();

  void SetServerDate(LPCSTR lpszDate);  // yyyymmdd
  void SetServerTime(LPCSTR lpszTime);  // hhmmss; rebuilds the market events
  int GetCurrentClock();                // hhmmss of the running clock
  int GetServerDate();                  // yyyymmdd, 0 until set
  // Rebuilds the schedule; with bRebuild FALSE nothing happens once it is built.
  void BuildMarketEvents(BOOL bRebuild);

  int GetDayCount();
  BOOL IsStalled();
  int GetEventCount();
  int GetNextEventTime();  // -1 = none
  std::string GetTimeText();
  // The owner's side of WM_TIV_SET_CAPTION_TIME: copies the posted block (wParam) and gives
  // it back to the thread, which rewrites no block before it is taken; FALSE when wParam is
  // not one of this thread's blocks.
  BOOL TakeTimeBlock(WPARAM wParam, SERVER_TIME_BLOCK& rOut);

  BOOL InitInstance() override { return TRUE; }
  int Run() override;

 private:
  void ParseTimeText();            // lock held
  void RunningClock(DWORD dwNow);  // lock held
  void BuildEventsLocked(BOOL bRebuild);
  SERVER_TIME_BLOCK* FillTimeBlock();  // lock held; the block to post, NULL while both are out
  void AdvanceEvent();             // lock held
  DWORD Step();                    // one turn of the loop; answers the tick it used

  CCriticalSection m_lock;
  HANDLE m_hStop = nullptr;
  HWND m_hOwner = nullptr;

  std::string m_strTime;  // "hhmmss", empty until the first answer
  int m_nBaseHour = 0, m_nBaseMinute = 0, m_nBaseSecond = 0;
  int m_nHour = 0, m_nMinute = 0, m_nSecond = 0;
  int m_nDayCount = 0;
  DWORD m_dwBaseTick = 0, m_dwLastSecondTick = 0, m_dwCurrentTick = 0;
  BOOL m_bStalled = FALSE;
  int m_nServerDate = 0;
  // Two blocks posted in turn; a posted block is not rewritten until its owner has taken it
  // (TakeTimeBlock), and a second counted while both are out is not posted.
  SERVER_TIME_BLOCK m_timeBlocks[2]{};
  BOOL m_bBlockOut[2]{};
  int m_nTimeBlock = 0;

  std::vector<MARKET_EVENT> m_events;
  int m_nNextEvent = 0;
  int m_nNextEventTime = -1;
  BOOL m_bEventsBuilt = FALSE;
  BOOL m_bEventPostPending = FALSE;
};
