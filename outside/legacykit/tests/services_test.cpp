// The older base library's own date-times, comparisons, price texts, the collecting of
// message boxes while charts load, and the receiver-thread base.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "legacykit.h"

namespace {

using legacykit::GetDiffrentSecFromDateTime;
using legacykit::GetNextDtimeBySec;
using legacykit::MergeDateTime;

TEST(LegacyDateTime, MergedAndSplitAcrossMidnightAndMonthEnds) {
  struct {
    LONG date;
    ULONG time;        // HHMMSSxxxx
    LONGLONG seconds;
    LONG nextDate;
    ULONG nextTime;
  } cases[] = {
      {20261216, 1030151234, 30, 20261216, 1030451234},   // within the day, digits kept
      {20261216, 2359590000, 1, 20261217, 0},             // midnight
      {20261231, 2359300000, 45, 20270101, 150000},           // year end
      {20260228, 2300000000, 3600, 20260301, 0},          // February of a common year
      {20280228, 2300000000, 3600, 20280229, 0},          // leap day
      {20261201, 100000000, -7200, 20261130, 2300000000},   // backwards over a month end
      {20261216, 900000000, 86400 * 31, 20270116, 900000000},
      {20001231, 0, 86400, 20010101, 0},                  // a century's leap year ends
      {20000228, 1200000000, 86400, 20000229, 1200000000},
  };
  for (const auto& c : cases) {
    const LONGLONG dt = MergeDateTime(c.date, c.time);
    EXPECT_EQ(dt, LONGLONG(c.date) * 10000000000LL + c.time);
    LONG date = 0;
    ULONG time = 0;
    legacykit::SeparateDateTime(date, time, dt);
    EXPECT_EQ(date, c.date);
    EXPECT_EQ(time, c.time);
    const LONGLONG next = GetNextDtimeBySec(dt, c.seconds);
    EXPECT_EQ(next, MergeDateTime(c.nextDate, c.nextTime)) << c.date << " " << c.time << " " << c.seconds;
    EXPECT_EQ(GetDiffrentSecFromDateTime(dt, next), c.seconds);
    EXPECT_EQ(GetDiffrentSecFromDateTime(next, dt), -c.seconds);
    // The 64-bit value orders like the date-times.
    EXPECT_EQ(next > dt, c.seconds > 0);
  }
}

TEST(LegacyDateTime, ShiftedSessionTimesAndPeriodEnds) {
  legacykit::TIV_AFX_DATA& data = legacykit::TIV_AFX_DATA::GetData();
  EXPECT_EQ(data.nAxisMode, 17);
  const LONG saved = data.lBaseShiftTime;
  data.lBaseShiftTime = 90;
  EXPECT_EQ(legacykit::GetShiftTime(), 90);
  // A night session opening at 21:00, its start moved 30 minutes earlier, plus the shift.
  const LONGLONG open = MergeDateTime(20261216, 2100000000);
  EXPECT_EQ(GetNextDtimeBySec(open, -30 * 60 + legacykit::GetShiftTime()), MergeDateTime(20261216, 2031300000));
  // The same for a session at 00:10 of the next day reaches back over midnight.
  EXPECT_EQ(GetNextDtimeBySec(MergeDateTime(20261201, 10000000), -30 * 60 + legacykit::GetShiftTime()),
            MergeDateTime(20261130, 2341300000));
  data.lBaseShiftTime = saved;

  struct {
    ULONG time;
    int period;
    LONGLONG expected;
  } ends[] = {
      {1030150000, 60, MergeDateTime(20261216, 1031000000)},
      {1031000000, 60, MergeDateTime(20261216, 1031000000)},   // on the end stays
      {1031000001, 60, MergeDateTime(20261216, 1032000000)},   // a fraction past it moves on
      {1030150000, 300, MergeDateTime(20261216, 1035000000)},
      {2359300000, 60, MergeDateTime(20261217, 0)},            // into the next day
      {1030150000, 0, MergeDateTime(20261216, 1030150000)},
  };
  for (const auto& e : ends)
    EXPECT_EQ(legacykit::AdjustMinTime(MergeDateTime(20261216, e.time), e.period), e.expected) << e.time;

  // Local calendar seconds: a day apart is 86400 away from a change of clocks.
  EXPECT_EQ(legacykit::ConvertDateToTime(20261217) - legacykit::ConvertDateToTime(20261216), 86400);
  EXPECT_EQ(legacykit::ConvertINT64TimeToTime(MergeDateTime(20261216, 1030151234)) -
                legacykit::ConvertDateToTime(20261216),
            10 * 3600 + 30 * 60 + 15);
}

TEST(LegacyDateTime, DateAndTimeTextsHaveTwoDigitFields) {
  const LONG date = 20260305;
  const ULONG time = 930051234;  // 09:30:05, the trailing digits not shown
  struct {
    CString text;
    const char* expected;
  } cases[] = {
      {legacykit::__strYY(date), "26"},
      {legacykit::__strYY(20000101), "00"},
      {legacykit::__strDD(date), "05"},
      {legacykit::__strYYYYMM(date), "2026/03"},
      {legacykit::__strYYYYMMDD(date), "2026/03/05"},
      {legacykit::__strMMDD(date), "03/05"},
      {legacykit::__strhhmm(time), "09:30"},
      {legacykit::__strhhmmss(time), "09:30:05"},
      {legacykit::__strhhmmss(0), "00:00:00"},
      {legacykit::__strhhmmss(2359590000u), "23:59:59"},
      {legacykit::__strMMDDhhmm(date, time), "03/05 09:30"},
      {legacykit::__strMMDDhhmmss(date, time), "03/05 09:30:05"},
      {legacykit::__strYYYYMMDDhhmm(date, time), "2026/03/05 09:30"},
      {legacykit::__strYYYYMMDDhhmmss(date, time), "2026/03/05 09:30:05"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.text, CString(c.expected));
}

TEST(LegacyNumbers, TolerantComparisonsAndRounding) {
  struct {
    double a, b;
    int equal, great, less;
  } cases[] = {
      {1.0, 1.0, 1, 0, 0},
      {0.1 + 0.2, 0.3, 1, 0, 0},
      {1.0, 2.0, 0, 1, 0},     // b is the greater
      {2.0, 1.0, 0, 0, 1},     // b is the smaller
      {100.0, 100.000000001, 1, 0, 0},
      {100.0, 100.0001, 0, 1, 0},
      {-5.0, -5.00001, 0, 0, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(legacykit::IsEqual(c.a, c.b), c.equal) << c.a << " " << c.b;
    EXPECT_EQ(legacykit::IsGreatThan(c.a, c.b), c.great) << c.a << " " << c.b;
    EXPECT_EQ(legacykit::IsLessThan(c.a, c.b), c.less) << c.a << " " << c.b;
  }
  struct {
    double value;
    int digits;
    double expected;
  } rounds[] = {
      {1.005, 2, 1.01}, {2.344999, 2, 2.34}, {-1.5, 0, -2}, {1234.56789, 7, 1234.56789},
      {0.125, 2, 0.13}, {99.995, 2, 100.0}, {3.14159, 0, 3},
  };
  for (const auto& r : rounds)
    EXPECT_DOUBLE_EQ(legacykit::CalcDoubleValidNumber(r.value, r.digits), r.expected) << r.value;
}

TEST(LegacyNumbers, ComparisonsAtAGivenNumberOfDecimals) {
  struct {
    double a, b;
    int digits, equal, less;  // less: b below a
  } cases[] = {
      {0.004, 0, 2, 1, 0},      {0.005, 0, 2, 0, 1},      {-0.004, 0, 2, 1, 0},
      {1.2341, 1.2362, 3, 0, 0}, {1.2362, 1.2341, 3, 0, 1}, {1.2345, 1.2349, 3, 1, 0},  // both 1.235
      {1.23449, 1.2345, 4, 1, 0}, {100, 100.4, 0, 1, 0},    {100, 99.4, 0, 0, 1},
      {1e-12, 0, 12, 0, 1},     {5.0, 5.0, 0, 1, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(legacykit::gIsEqual(c.a, c.b, c.digits), c.equal) << c.a << " " << c.b << " " << c.digits;
    EXPECT_EQ(legacykit::gIsLessThan(c.a, c.b, c.digits), c.less) << c.a << " " << c.b << " " << c.digits;
  }
}

TEST(LegacyPaths, PartsOfAPath) {
  struct {
    const char* path;
    int part;
    const char* expected;
  } cases[] = {
      {"C:\\Data\\Form\\趋势.sts", 2, "趋势"},
      {"./SysFiles/User/chart.sav", 2, "chart"},
      {"/formula/MACD.ind", 3, ".ind"},
      {"C:\\Data\\a.b.c", 2, "a.b"},
      {"noext", 2, "noext"},
      {"C:\\Data\\x.txt", 0, "C:"},
      {"/a/b/x.txt", 1, "/a\\b\\"},  // every separator but a leading one turned
      {"/a/x.txt", 4, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(legacykit::GetSplitPath(c.path, c.part), CString(c.expected)) << c.path << " " << c.part;
}

TEST(LegacyNumbers, PriceNotationRoundTrip) {
  struct {
    double value;
    int base, baseDigits, decimals;
  } cases[] = {
      {1234.5, 1, 0, 2},   {-0.25, 1, 0, 2},   {3571.0, 1, 0, 0},  {0.0005, 1, 0, 4},
      {110.5, 32, 2, 0},   {110.515625, 32, 2, 1}, {-5.25, 4, 1, 0}, {99.0078125, 64, 2, 1},
      {1999.96875, 32, 2, 0}, {0.03125, 32, 2, 0},
  };
  for (const auto& c : cases) {
    for (int flag : {0, 1}) {
      const CString text = legacykit::ConvertDoubleToString(c.value, c.base, c.baseDigits, c.decimals, flag);
      EXPECT_EQ(legacykit::ConvertStringToDouble(text, c.base), c.value) << text;
    }
  }
  EXPECT_EQ(legacykit::ConvertStringToDouble("", 1), 0.0);
  EXPECT_EQ(legacykit::ConvertStringToDouble("1,250.5", 1), 1250.5);
  double v = 0;
  EXPECT_TRUE(legacykit::CheckMinusFloat("-12.5", v));
  EXPECT_EQ(v, -12.5);
  EXPECT_FALSE(legacykit::CheckMinusFloat("1.2.3", v));
}

TEST(LegacyMessages, ResourceTextsAndTheirParts) {
  legacykit::TIV_AFX_DATA& data = legacykit::TIV_AFX_DATA::GetData();
  HINSTANCE saved = data.hResourceDll;
  HINSTANCE bundle = ::LoadLibrary("legacykittest.dll");
  ASSERT_NE(bundle, nullptr);
  data.hResourceDll = bundle;
  EXPECT_EQ(legacykit::LoadResString(60699), CString("提示"));
  EXPECT_EQ(legacykit::ExtractSubString(62605, 0), CString("显示项设置窗口"));
  EXPECT_EQ(legacykit::ExtractSubString(62605, 1), CString("无法设置显示项."));
  EXPECT_EQ(legacykit::ExtractSubString(62605, 2), CString());
  EXPECT_EQ(legacykit::LoadResString(1), CString());
  data.hResourceDll = saved;
  ::FreeLibrary(bundle);
}

TEST(LegacyMessages, BoxesThatAskNothingAreCollectedWhileLoading) {
  legacykit::TIV_AFX_DATA& data = legacykit::TIV_AFX_DATA::GetData();
  data.arLoadMessages.RemoveAll();
  data.nLoadCount = 1;
  for (int kind : {1, 2, 5})
    EXPECT_EQ(legacykit::ScreenMsgBox(kind, 0, nullptr, MB_OK | MB_ICONSTOP, "无法找到A."), IDOK);
  // A question, and kind 4, still go to the main window (none here: 0).
  EXPECT_EQ(legacykit::ScreenMsgBox(1, 0, nullptr, MB_YESNO, "继续?"), 0);
  EXPECT_EQ(legacykit::ScreenMsgBox(4, 60535, nullptr, MB_OK), 0);
  ASSERT_EQ(data.arLoadMessages.GetSize(), 3);
  EXPECT_EQ(data.arLoadMessages[2], CString("无法找到A."));
  data.nLoadCount = 0;
  EXPECT_EQ(legacykit::ScreenMsgBox(1, 0, nullptr, MB_OK, "shown"), 0);
  EXPECT_EQ(data.arLoadMessages.GetSize(), 3);
  data.arLoadMessages.RemoveAll();
}

// ---- Receiver-thread base ------------------------------------------------------------------

// What the test reads after the thread has freed itself.
struct Ledger {
  std::mutex lock;
  std::vector<int> handled;
  std::atomic<bool> ended{false};
  std::atomic<int> cleanups{0};
};

class CountingThread : public legacykit::CUpdateRcvBaseThread {
 public:
  explicit CountingThread(Ledger* ledger) : ledger_(ledger) {}
  ~CountingThread() override { ledger_->ended = true; }

  int RcvAutoUpdateData(LONG nLen, BYTE* pData) override {
    if (nLen != sizeof(int) || !pData) return 0;
    ::EnterCriticalSection(&m_cs);
    queue_.push_back(*reinterpret_cast<int*>(pData));
    ::LeaveCriticalSection(&m_cs);
    return 1;
  }
  void PackRcvData() override {
    ::EnterCriticalSection(&m_cs);
    // A pause that came after the loop looked is still honoured here.
    if (!m_bSuspend) {
      std::lock_guard<std::mutex> g(ledger_->lock);
      ledger_->handled.insert(ledger_->handled.end(), queue_.begin(), queue_.end());
      queue_.clear();
    }
    ::LeaveCriticalSection(&m_cs);
  }
  void CleanUp() override {
    ::EnterCriticalSection(&m_cs);
    queue_.clear();
    ::LeaveCriticalSection(&m_cs);
    ++ledger_->cleanups;
  }
  size_t Queued() {
    ::EnterCriticalSection(&m_cs);
    size_t n = queue_.size();
    ::LeaveCriticalSection(&m_cs);
    return n;
  }

 private:
  Ledger* ledger_;
  std::vector<int> queue_;
};

size_t HandledCount(Ledger& ledger) {
  std::lock_guard<std::mutex> g(ledger.lock);
  return ledger.handled.size();
}

template <class Pred>
bool WaitFor(Pred pred) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!pred()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

TEST(LegacyRcvThread, PausedResumedAndDestroyedWhileRecordsArrive) {
  Ledger ledger;
  auto* t = new CountingThread(&ledger);
  t->SetThreadProc(&legacykit::CUpdateRcvBaseThread::ThreadFunc);
  auto* p = new legacykit::UpdateRcvThreadParam{nullptr, nullptr, 2054, 0};
  t->SetThreadParams(p);
  EXPECT_EQ(p->pThread, t);
  EXPECT_EQ(p->bRunning, 1);
  ASSERT_TRUE(t->CreateThread(CREATE_SUSPENDED));
  t->SetScreenID(7);
  EXPECT_EQ(t->GetScreenID(), 7u);
  EXPECT_EQ(t->GetValidFirstDataTime(), -1);
  t->ResumeThread();

  // Pushed from a thread of their own while the owner pauses and resumes.
  std::mutex gate;
  CountingThread* target = t;
  std::atomic<int> accepted{0};
  std::atomic<int> next{0};
  std::atomic<bool> stop{false};
  std::thread pusher([&] {
    while (!stop) {
      std::lock_guard<std::mutex> g(gate);
      if (!target) break;
      int id = next++;
      if (target->RcvAutoUpdateData(sizeof id, reinterpret_cast<BYTE*>(&id))) ++accepted;
    }
  });
  ASSERT_TRUE(WaitFor([&] { return HandledCount(ledger) > 100; }));

  t->SetSuspendMode(1);
  EXPECT_EQ(t->GetSuspendMode(), 1);
  const size_t whilePaused = HandledCount(ledger);
  ASSERT_TRUE(WaitFor([&] { return t->Queued() > 200; }));
  EXPECT_EQ(HandledCount(ledger), whilePaused);  // nothing is packed while paused

  t->SetSuspendMode(0);
  ASSERT_TRUE(WaitFor([&] { return HandledCount(ledger) > whilePaused + 200; }));

  // Destroyed while records still arrive: the pusher is stopped at the gate.
  {
    std::lock_guard<std::mutex> g(gate);
    t->DestroyThread();
    target = nullptr;
  }
  stop = true;
  pusher.join();
  ASSERT_TRUE(WaitFor([&] { return ledger.ended.load(); }));
  EXPECT_EQ(ledger.cleanups.load(), 1);

  // Every accepted record was handled once, in the order it came.
  std::lock_guard<std::mutex> g(ledger.lock);
  ASSERT_EQ(static_cast<int>(ledger.handled.size()), accepted.load());
  for (size_t i = 0; i < ledger.handled.size(); ++i) ASSERT_EQ(ledger.handled[i], static_cast<int>(i));
}

TEST(LegacyRcvThread, ANeverStartedThreadIsFreedAtOnce) {
  Ledger ledger;
  auto* t = new CountingThread(&ledger);
  t->SetThreadParams(new legacykit::UpdateRcvThreadParam{nullptr, nullptr, 2054, 0});
  t->DestroyThread();
  EXPECT_TRUE(ledger.ended.load());
  EXPECT_EQ(ledger.cleanups.load(), 1);
}

}  // namespace

namespace {

TEST(LegacyCalendar, ChangedUnitsAndWeeksAcrossDayWeekMonthAndYearEnds) {
  struct {
    LONG a, b;
    int changed;
  } changes[] = {
      {20261217, 20261218, 8},       // Thursday to Friday
      {20261219, 20261220, 8 | 4},   // Saturday to Sunday: a new week
      {20261130, 20261201, 8 | 2},   // a month end inside a week
      {20260131, 20260201, 8 | 4 | 2},  // Saturday 31 January to Sunday
      {20261231, 20270101, 8 | 4 | 2 | 1},  // a year end inside a week: the week key changes
      {20261218, 20261218, 0},
      {0, 20261218, 0},
      {20261218, 0, 0},
  };
  for (const auto& c : changes) EXPECT_EQ(c.changed, legacykit::GetChangedDate(c.a, c.b)) << c.a << " " << c.b;
  struct {
    LONG date;
    int week;
  } weeks[] = {{20260101, 1}, {20260103, 1}, {20260104, 2}, {20261231, 53}, {20270102, 1}, {20270103, 2}};
  for (const auto& c : weeks) EXPECT_EQ(c.week, legacykit::GetWeeksFromDateTime(c.date)) << c.date;
}

TEST(LegacyNumbers, ValidValueTextsDropTrailingZeros) {
  struct {
    double value;
    int base, digits, decimals;
    const char* text;
  } cases[] = {
      {1.5, 1, 0, 4, "1.5"},        {2.0, 1, 0, 2, "2"},    {1200, 1, 0, 0, "1200"},
      {-0.001, 1, 0, 2, "0"},       {-3.25, 1, 0, 3, "-3.25"}, {110.515625, 32, 2, 1, "110'16.5"},
      {0.1 + 0.2, 1, 0, 10, "0.3"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CString(c.text), legacykit::CvtDblValidValueToStr(c.value, c.base, c.digits, c.decimals)) << c.value;
}

TEST(LegacyPaths, FoldersAreMadeWithTheirParents) {
  const std::string base = ::testing::TempDir() + "legacy-folders-" + std::to_string(::getpid());
  const CString deep((base + "/one/two/three").c_str());
  EXPECT_FALSE(legacykit::IsExistDirectory(deep));
  EXPECT_TRUE(legacykit::CreateDirectoryA(deep));
  EXPECT_TRUE(legacykit::IsExistDirectory(deep));
  EXPECT_TRUE(legacykit::CreateDirectoryA(deep));  // already there
  EXPECT_EQ(CString((base + "/one/two").c_str()), legacykit::GetDirFromPath(deep));
  EXPECT_EQ(CString("C:\\Data"), legacykit::GetDirFromPath("C:\\Data\\report.spr"));
  EXPECT_EQ(CString(), legacykit::GetDirFromPath("report.spr"));
  const std::string file = base + "/one/file";
  FILE* f = std::fopen(file.c_str(), "w");
  ASSERT_NE(nullptr, f);
  std::fclose(f);
  EXPECT_FALSE(legacykit::IsExistDirectory(file.c_str()));
  EXPECT_FALSE(legacykit::CreateDirectoryA(CString((file + "/below").c_str())));
  std::filesystem::remove_all(base);
}

}  // namespace
