// The engine window's link to its real-time thread: creating and stopping the thread, the
// codes it receives and their registration with the chart's host, the settings handed to it,
// and the records it packs turned into bars of the chart's series on the GUI thread.
#include <cfloat>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "changecounters.h"
#include "legacykit.h"
#include "stratengine/main.h"
#include "stratengine/settings.h"

namespace {

// Gives the divisor that turns the record's price fields into real prices: with n = 2 a record
// price of 12345 becomes 123.45, with n = 0 it stays as it is.
double Pow10(int n) { return std::pow(10.0, n); }

// The codes of a list of 40-character codes; a short tail counts as one code.
std::vector<CString> SplitCodes(const CString& list) {
  std::vector<CString> codes;
  // Cuts by fixed width, not by a separator, so a code that has another behind it must already
  // fill 40 characters. A list of 85 characters gives three codes, the last of 5; an empty list
  // gives none.
  for (int at = 0; at < list.GetLength(); at += 40) codes.push_back(list.Mid(at, 40));
  return codes;
}

// Cuts a longer code and fills a shorter one with blanks to exactly 40 characters. Lists are built
// by joining such codes, and SplitCodes would cut them in the wrong places if one had another
// width.
CString Padded(const CString& code) {
  CString out = code.Left(40);
  while (out.GetLength() < 40) out += ' ';
  return out;
}

// Trims copies, so a padded code equals its unpadded form and the arguments keep their blanks.
bool SameCodeNoCase(const CString& a, const CString& b) {
  CString x = a, y = b;
  x.TrimRight();
  y.TrimRight();
  return x.CompareNoCase(y) == 0;
}

// The bounded length lets a field be filled to its last character without a terminating null; a
// plain string constructor would read on past it.
CString TrimmedCode(const char* text, size_t width) {
  CString s(text, static_cast<int>(strnlen(text, width)));
  s.TrimRight();
  return s;
}

// The key reads as yyyymmddhhmmss with four more digits. For 202401020930150000 the remainder and
// division leave 93015, that is 9 * 3600 + 30 * 60 + 15 = 34215 seconds.
int SecondsOfDay(LONGLONG when) {
  const int hhmmss = static_cast<int>(when % 10000000000LL / 10000);
  return hhmmss / 10000 * 3600 + hhmmss / 100 % 100 * 60 + hhmmss % 100;
}

// The same arithmetic for a session time that is already hhmmss: 93000 gives 34200.
int SessionSeconds(int hhmmss) { return hhmmss / 10000 * 3600 + hhmmss / 100 % 100 * 60 + hhmmss % 100; }

// A tick of another trading day than the last bar: across midnight by the first session's
// start, else by the date of the last bar's end.
bool NewTradingDay(const CODE_INFO* code, const DATA_OBJECT& last, const DATA_OBJECT& tick) {
  if (code) {
    const _MARKET_TIME& mt = code->marketTime;
    // The count comes from the code record and is used as an index below, so it is held to 0..5;
    // with 0 the date comparison decides.
    const int n = mt.sessionCount < 0 ? 0 : (mt.sessionCount > 5 ? 5 : mt.sessionCount);
    // A first start that is not before the last end means trading runs across midnight, such as
    // 180000 to 170000.
    if (n > 0 && mt.sessions[0].start >= mt.sessions[n - 1].end) {
      const int first = SessionSeconds(mt.sessions[0].start);
      // With a start of 180000, a last bar at 17:59 and a tick at 18:01 belong to different
      // trading days although their date is the same, while a tick after midnight following a bar
      // at 23:00 stays in the same one.
      return SecondsOfDay(tick.secondKey) > first && SecondsOfDay(last.secondKey) < first;
    }
  }
  return tick.secondKey / 10000000000LL != last.secondKey / 10000000000LL;
}

// The price-scale pairs (bound, step) of a series.
std::vector<double> PriceScale(CStockBase* stock) {
  std::vector<double> pairs;
  CPtrArray* bands = stock->GetPriceScaleArray();
  // The loop condition also covers a series without a scale array, which gives an empty list;
  // empty slots are skipped so that bounds and steps stay in pairs.
  for (INT_PTR i = 0; bands && i < bands->GetSize(); ++i) {
    const auto* band = static_cast<const double*>(bands->GetAt(i));
    if (band == nullptr) continue;
    pairs.push_back(band[0]);
    pairs.push_back(band[1]);
  }
  return pairs;
}

}  // namespace

// ---- The thread and its codes ---------------------------------------------------------------

void CSysTradeMain::SetThreadInit() {
  int screen = 0;
  // Chart type 1 runs without a real-time thread, so one left from an earlier type is stopped
  // here.
  if (GetChartType(screen) == 1) {
    RemoveThread();
    return;
  }
  // A running thread is kept, which lets SetThreadForSerialize call this without knowing whether
  // one exists.
  if (m_ThreadLink.thread) return;
  auto* thread = new CSysChartAutoSiseRcvThread;
  thread->SetThreadProc(&legacykit::CUpdateRcvBaseThread::ThreadFunc);
  thread->SetThreadParams(new legacykit::UpdateRcvThreadParam{nullptr, this, WM_SYSTRADE_REALTIME_NOTICE, 0});
  // Created suspended so that the screen number and library usage are in place before the thread
  // runs its first instruction.
  if (!thread->CreateThread(CREATE_SUSPENDED)) {
    thread->DestroyThread();  // never started: frees itself
    return;
  }
  thread->SetScreenID(screen);
  thread->SetLibraryUsage(legacykit::TIV_AFX_DATA::GetData().nLibraryUsage);
  thread->ResumeThread();
  // Stored only once creation has succeeded: the other methods take a null pointer here to mean
  // that there is no thread.
  m_ThreadLink.thread = thread;
}

// Withdraws the codes, tells the thread to end and waits about ten seconds at most for it. With
// bUnregister false the host keeps its registration, but the engine's own list is emptied all the
// same.
void CSysTradeMain::StopThread(bool bUnregister) {
  CSysChartAutoSiseRcvThread* thread = m_ThreadLink.thread;
  if (thread == nullptr) return;
  // An empty new list against the whole registered list makes SetCodeForAutoUpdate remove
  // everything. This has to come before the list is emptied, or there would be nothing left to
  // name to the host.
  if (bUnregister && !m_ThreadLink.registeredCodes.IsEmpty())
    SetCodeForAutoUpdate(CString(), m_ThreadLink.marketChar, m_ThreadLink.registeredCodes);
  m_ThreadLink.registeredCodes.Empty();
  thread->SetSuspendMode(1);
  thread->RemoveAllRefCodes();
  thread->CleanUp();
  // The thread object frees itself at its end and its handle goes with it, so the wait below needs
  // a duplicate that this method owns and closes.
  HANDLE handle = nullptr;
  if (thread->m_hThread)
    ::DuplicateHandle(::GetCurrentProcess(), thread->m_hThread, ::GetCurrentProcess(), &handle, 0, FALSE,
                      DUPLICATE_SAME_ACCESS);
  // A notice the thread sends from here on finds no thread and is answered at once.
  m_ThreadLink.thread = nullptr;
  m_ThreadLink.dataLoadComplete = 0;
  thread->DestroyThread();  // the thread frees itself as it ends
  if (handle == nullptr) return;
  // Ten seconds from now, in the milliseconds of the tick counter.
  const DWORD until = ::GetTickCount() + 10000;
  for (;;) {
    // The thread may be inside a SendMessage to this window, and a plain wait on the handle would
    // then block both sides. Waking for sent messages and peeking lets them be dispatched, while
    // posted messages stay in the queue.
    const DWORD w = ::MsgWaitForMultipleObjects(1, &handle, FALSE, 100, QS_SENDMESSAGE);
    if (w == WAIT_OBJECT_0 || w == WAIT_FAILED) break;
    if (w == WAIT_OBJECT_0 + 1) {
      MSG msg;
      ::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    // The signed difference still works when the tick counter wraps: with until = 0xFFFFFFFE and a
    // counter of 5 it is 7, so the wait ends.
    if (static_cast<int>(::GetTickCount() - until) > 0) break;
  }
  ::CloseHandle(handle);
}

void CSysTradeMain::RemoveThread() { StopThread(true); }

// Stops the thread just as RemoveThread does; a new one comes only from a later SetThreadInit.
void CSysTradeMain::SetDataThreadInit() { StopThread(true); }

void CSysTradeMain::SetThreadSuspendMode(int nMode) {
  if (m_ThreadLink.thread) m_ThreadLink.thread->SetSuspendMode(nMode);
}

// Ends the loading state that the chart setters below begin. Both steps are needed:
// OnRcvUpdateThread ignores notices while the flag is 0, and the setters leave the thread in
// suspend mode 1.
void CSysTradeMain::SetDataLoadOK() {
  m_ThreadLink.dataLoadComplete = 1;
  SetThreadSuspendMode(0);
}

// SetCodeForAutoUpdate calls this with nMode 1 to add codes and 0 to remove them. An empty list or
// a missing host makes it do nothing.
void CSysTradeMain::RegisterRealCodes(int nMode, const CString& strCodes) {
  const std::vector<CString> codes = SplitCodes(strCodes);
  if (codes.empty() || GetHost() == nullptr) return;
  std::vector<REALCODE_ENTRY> entries(codes.size());
  for (size_t i = 0; i < codes.size(); ++i) {
    const CString code = Padded(codes[i]);
    // Copies the 40 characters without a terminating null, which is why the code is padded first.
    memcpy(entries[i].code, static_cast<LPCSTR>(code), 40);
    entries[i].one = 1;
  }
  REALCODE_REGISTRATION record;
  record.mode = nMode;
  record.count = static_cast<int>(entries.size());
  // The record points into the local vector, so the entries exist only for the length of the host
  // call.
  record.entries = entries.data();
  GetHost()->TivRegisterRealCodes(&record);
}

// Sends the host only the difference between two lists. With A and B old and B and C new, B is
// struck out, A is removed and C is added; the host hears nothing about B.
void CSysTradeMain::SetCodeForAutoUpdate(const CString& strNew, int nValue, const CString& strOld) {
  std::vector<CString> old = SplitCodes(strOld);
  CString add;
  for (const CString& code : SplitCodes(strNew)) {
    bool found = false;
    for (size_t i = 0; i < old.size() && !found; ++i) {
      if (!SameCodeNoCase(old[i], code)) continue;
      // Striking out the match leaves in old just the codes that are no longer wanted.
      old.erase(old.begin() + static_cast<long>(i));
      found = true;
    }
    if (!found) add += Padded(code);
  }
  CString removed;
  for (const CString& code : old) removed += Padded(code);
  if (!removed.IsEmpty()) RegisterRealCodes(0, removed);
  if (!add.IsEmpty()) {
    // The market character changes only when codes are added; a pure removal keeps the one in
    // force.
    m_ThreadLink.marketChar = static_cast<uint8_t>(nValue);
    RegisterRealCodes(1, add);
  }
  // What the host now holds for this engine.
  CString registered;
  // Starts from the engine's own list and not from strOld, because RemoveRefCodeInThread passes
  // only the single code it drops. Building from strOld would forget the others.
  for (const CString& code : SplitCodes(m_ThreadLink.registeredCodes)) {
    bool gone = false;
    for (const CString& r : old) gone = gone || SameCodeNoCase(r, code);
    if (!gone) registered += Padded(code);
  }
  m_ThreadLink.registeredCodes = registered + add;
}

// Collects the codes the thread now holds, main code first, and lets SetCodeForAutoUpdate work out
// the difference. The setters call it after they have changed the thread, since it reads the
// thread's state and not their arguments.
void CSysTradeMain::ReRegisterCodes() {
  CSysChartAutoSiseRcvThread* thread = m_ThreadLink.thread;
  if (thread == nullptr) return;
  CString list;
  CString main = thread->GetMainCode();
  // Trim changes the local string itself, so the code is fetched again to be padded from its
  // original form.
  if (!main.IsEmpty() && !main.Trim().IsEmpty()) list += Padded(thread->GetMainCode());
  for (const CString& code : SplitCodes(thread->GetRefCodeList())) {
    bool twice = false;
    // A reference on the main symbol, or two references on one symbol, must give a single
    // registration.
    for (const CString& held : SplitCodes(list)) twice = twice || SameCodeNoCase(held, code);
    if (!twice) list += code;
  }
  SetCodeForAutoUpdate(list, m_ThreadLink.marketChar, m_ThreadLink.registeredCodes);
}

namespace {
// The sessions of a code: from the property's code record, else from the host.
_MARKET_TIME MarketTimeOf(CSysTradeMain* engine, const CString& code, const _PROPERTY_DATA* property) {
  // The property's record saves a call to the host when it is there.
  if (property && property->code) return property->code->marketTime;
  CODE_INFO info{};
  // A result other than 0 counts as found; otherwise the caller gets a zeroed table, which has no
  // sessions.
  if (engine->GetHost() && engine->GetHost()->TivGetCodeInfo(Padded(code), &info) != 0) return info.marketTime;
  return _MARKET_TIME{};
}
}  // namespace

// Changes the main code and leaves the thread suspended with the load flag down. Records reach the
// chart again only after SetDataLoadOK or SetThreadInfo.
void CSysTradeMain::SetThreadMainChart(const CString& strCode, int nMarketChar, LPCSTR) {
  CSysChartAutoSiseRcvThread* thread = m_ThreadLink.thread;
  if (thread == nullptr) return;
  thread->SetSuspendMode(1);
  m_ThreadLink.dataLoadComplete = 0;
  _PROPERTY_DATA property = GetMainPropertyData();
  const _MARKET_TIME mt = MarketTimeOf(this, strCode, &property);
  thread->SetMainCode(strCode, &mt);
  m_ThreadLink.marketChar = static_cast<uint8_t>(nMarketChar);
  ReRegisterCodes();
}

// Prepares for new reference data by dropping what the thread has collected. The load flag goes
// down even without a thread.
void CSysTradeMain::SetThreadRefChart(const CString&) {
  m_ThreadLink.dataLoadComplete = 0;
  CSysChartAutoSiseRcvThread* thread = m_ThreadLink.thread;
  if (thread == nullptr) return;
  thread->SetSuspendMode(1);
  thread->CleanUp();
  thread->ResetRefCodeBuffers();
}

void CSysTradeMain::AddRefCodeInfo(int nKey, const CString& strCode, LPCSTR, _PROPERTY_DATA* pProperty) {
  m_ThreadLink.dataLoadComplete = 0;
  CSysChartAutoSiseRcvThread* thread = m_ThreadLink.thread;
  if (thread == nullptr) return;
  thread->SetSuspendMode(1);
  const _MARKET_TIME mt = MarketTimeOf(this, strCode, pProperty);
  thread->AddRefCode(strCode, &mt);
  // Placeholder seeds until SetRefPeriodProperty can read them from the loaded series: no volume,
  // ticks or close, market kind 1, marker '0', and DBL_MAX for high and low, the value
  // GetTrackingSeeds uses for tracking that is off.
  if (pProperty)
    thread->SetRefPeriodProperty(strCode, nKey, pProperty->periodKind, pProperty->period, 0, 0, 1, 0, '0', DBL_MAX,
                                 DBL_MAX, 0);
  ReRegisterCodes();
}

void CSysTradeMain::ModifyRefCodeInfo(int nKey, const CString& strCode, LPCSTR, int, _PROPERTY_DATA* pProperty) {
  m_ThreadLink.dataLoadComplete = 0;
  CSysChartAutoSiseRcvThread* thread = m_ThreadLink.thread;
  if (thread == nullptr) return;
  thread->SetSuspendMode(1);
  const _MARKET_TIME mt = MarketTimeOf(this, strCode, pProperty);
  // The entry is found by its key and takes the new code. ReRegisterCodes afterwards withdraws the
  // former code if the thread's lists no longer hold it.
  thread->ChangeRefCode(strCode, nKey, &mt);
  if (pProperty)
    thread->SetRefPeriodProperty(strCode, nKey, pProperty->periodKind, pProperty->period, 0, 0, 1, 0, '0', DBL_MAX,
                                 DBL_MAX, 0);
  ReRegisterCodes();
}

void CSysTradeMain::SetThreadJongMokApply(const CString& strCode, char chMarket, int nMain, _PROPERTY_DATA* pProperty) {
  CSysChartAutoSiseRcvThread* thread = m_ThreadLink.thread;
  if (thread == nullptr) return;
  const _MARKET_TIME mt = MarketTimeOf(this, strCode, pProperty);
  // A new main symbol drops the references and leaves the thread suspended; a further symbol is
  // simply added beside the existing ones.
  if (nMain) {
    thread->SetSuspendMode(1);
    thread->RemoveAllRefCodes();
    thread->SetMainCode(strCode, &mt);
    thread->CleanUp();
  } else {
    thread->AddRefCode(strCode, &mt);
  }
  m_ThreadLink.marketChar = static_cast<uint8_t>(chMarket);
  ReRegisterCodes();
}

void CSysTradeMain::SetThreadForChartForm(int) {
  CSysChartAutoSiseRcvThread* thread = m_ThreadLink.thread;
  CPtrArray* refs = GetRefCodeInfoArray();
  if (thread == nullptr || refs == nullptr) return;
  for (INT_PTR i = 0; i < refs->GetSize(); ++i) {
    void* ref = refs->GetAt(i);
    if (GetRefFullCodeKind(ref) == 1) continue;
    const CString code = GetRefFullCode(ref);
    _PROPERTY_DATA property = GetRefPropertyData(ref);
    // Adds only codes the thread does not know yet, so a repeated call makes no second entry.
    if (thread->GetRefCodeThreadInfo(code) == nullptr) {
      const _MARKET_TIME mt = MarketTimeOf(this, code, &property);
      thread->AddRefCode(code, &mt);
    }
    CPtrArray series;
    // Takes the number of the first reference series with this code; it stays -1 while no such
    // series exists.
    int key = -1;
    GetFullCodeToCodeArray(code, &series);
    for (INT_PTR k = 0; k < series.GetSize() && key < 0; ++k) {
      auto* stock = static_cast<CStockBase*>(series[k]);
      if (stock->IsReferenceStock()) key = stock->GetReferenceStockNo();
    }
    thread->SetRefPeriodProperty(code, key, property.periodKind, property.period, 0, 0, 1, 0, '0', DBL_MAX, DBL_MAX,
                                 0);
  }
  ReRegisterCodes();
}

void CSysTradeMain::SetThreadForSerialize(int nValue1, int) {
  SetThreadInit();
  CSysChartAutoSiseRcvThread* thread = m_ThreadLink.thread;
  if (thread == nullptr) return;
  const CString main = GetMainFullCode();
  // The main code goes in before the references because SetThreadForChartForm ends by registering
  // the thread's codes, and a main code set later would be missing from that list.
  if (!main.IsEmpty()) {
    _PROPERTY_DATA property = GetMainPropertyData();
    const _MARKET_TIME mt = MarketTimeOf(this, main, &property);
    thread->SetMainCode(main, &mt);
  }
  SetThreadForChartForm(nValue1);
  const LONG offset = GetBaseGMTTime();
  // kGmtNotSet marks a chart without its own base time, for which the thread's time zone is left
  // alone.
  if (offset != kGmtNotSet) thread->SetComplexTimeZone(1, offset);
}

void CSysTradeMain::RemoveRefCodeInThread(const CString& strCode, int nKey) {
  CSysChartAutoSiseRcvThread* thread = m_ThreadLink.thread;
  // A result of 0 means that the thread removed no entry, so the registration stays untouched too.
  if (thread == nullptr || thread->RemoveRefCode(strCode, nKey) == 0) return;
  // Another entry, or the main symbol, may still want the code.
  if (thread->GetRefCodeThreadInfo(strCode) != nullptr || SameCodeNoCase(thread->GetMainCode(), strCode)) return;
  // Only this code is passed as old, which leaves the other registrations as they are.
  SetCodeForAutoUpdate(CString(), m_ThreadLink.marketChar, Padded(strCode));
}

// Removes the thread's entry alone; the host goes on holding the code.
void CSysTradeMain::RemoveRefCodeInThread2(const CString& strCode, int nKey) {
  if (m_ThreadLink.thread) m_ThreadLink.thread->RemoveRefCode(strCode, nKey);
}

void CSysTradeMain::RemoveRefCodeBeforeTimeData(LONGLONG llTime, const CString& strCode, int nKey,
                                                unsigned int uTradingDay) {
  if (m_ThreadLink.thread) m_ThreadLink.thread->RemoveRefCodeBeforeTimeData(llTime, strCode, nKey, uTradingDay);
}

void* CSysTradeMain::GetRefCodeThreadInfo(const CString& strCode) {
  return m_ThreadLink.thread ? m_ThreadLink.thread->GetRefCodeThreadInfo(strCode) : nullptr;
}

// Seeds the thread's running bar for a reference from the last bar already loaded, so that new
// records continue it. A series without bars starts from zeros.
void CSysTradeMain::SetRefPeriodProperty(CStockBase* pStock) {
  CSysChartAutoSiseRcvThread* thread = m_ThreadLink.thread;
  if (thread == nullptr || pStock == nullptr || !pStock->IsReferenceStock()) return;
  int ticks = 0;
  double close = 0, volume = 0;
  if (const STOCKDYNAMIC* last = pStock->GetTailStockData()) {
    ticks = static_cast<int>(last->ticks);
    close = last->close;
    volume = last->volume;
  }
  // The reference's own reply gives its session range and direction marker.
  char marker = '0';
  double high = DBL_MAX, low = DBL_MAX;
  LONGLONG newest = 0;  // the time of the newest data its answer held
  CPtrArray* refs = GetRefCodeInfoArray();
  for (INT_PTR i = 0; refs && i < refs->GetSize(); ++i) {
    void* ref = refs->GetAt(i);
    if (ref == nullptr || !SameCodeNoCase(GetRefFullCode(ref), pStock->GetFullCode())) continue;
    const _BONG_DETAIL_DATA bong = GetRefBongData(ref);
    GetTrackingSeeds(bong, marker, high, low);
    // Without a time in the answer newest stays 0, and the last bar's secondKey is used below
    // instead.
    if (bong.lastTime) newest = *bong.lastTime;
    break;
  }
  // A market kind of 0 is passed on as 1.
  const LONG marketKind = pStock->GetMarketKind();
  thread->SetRefPeriodProperty(pStock->GetFullCode(), pStock->GetReferenceStockNo(), pStock->GetChartPeriodKind(),
                               pStock->GetChartPeriod(), volume, ticks, marketKind ? static_cast<int>(marketKind) : 1,
                               close, marker, high, low, static_cast<int>(pStock->GetShiftMarketTime()));
  // Not the last bar's period end: the records of its running interval extend it.
  if (const STOCKDYNAMIC* last = pStock->GetTailStockData())
    thread->RemoveRefCodeBeforeTimeData(newest != 0 ? newest : last->secondKey, pStock->GetFullCode(),
                                        pStock->GetReferenceStockNo(), static_cast<ULONG>(last->businessDate));
}

// High and low are set together or both stay DBL_MAX: 105.5 and 101.25 pass, while 0 and 0 or a
// low above the high do not. The marker is judged separately, and anything but '+' or '-' becomes
// '0'.
void CSysTradeMain::GetTrackingSeeds(const _BONG_DETAIL_DATA& bong, char& chMarker, double& dHigh, double& dLow) {
  chMarker = bong.c1 && (*bong.c1 == '+' || *bong.c1 == '-') ? *bong.c1 : '0';
  dHigh = dLow = DBL_MAX;
  if (bong.d1 == nullptr || bong.d2 == nullptr) return;
  const double high = *bong.d1, low = *bong.d2;
  // A range the host left unset (the largest doubles, or nothing at all) keeps tracking off.
  const bool set = std::isfinite(high) && std::isfinite(low) && std::fabs(high) != DBL_MAX &&
                   std::fabs(low) != DBL_MAX && !legacykit::IsLessThan(low, high) && !(high == 0 && low == 0);
  if (!set) return;
  dHigh = high;
  dLow = low;
}

// Hands the thread the state of the freshly loaded main chart, then releases it. The seeds are
// also kept in m_ThreadLink, which happens even when there is no thread.
void CSysTradeMain::SetThreadInfo(CODE_INFO* pCode, const _PROPERTY_DATA& property, int nSeedValue, int nSeedDate,
                                  double dSeedClose, LONGLONG llSeedTime, int nMarketKindValue, double dLastVolume,
                                  char chMarker, double dLastHigh, double dLastLow) {
  if (pCode) m_ThreadLink.marketChar = static_cast<uint8_t>(pCode->marketTime.marketKind);
  m_ThreadLink.seedValue = nSeedValue;
  m_ThreadLink.seedDate = nSeedDate;
  m_ThreadLink.seedClose = dSeedClose;
  m_ThreadLink.seedTime = llSeedTime;
  m_ThreadLink.marketKindValue = nMarketKindValue;
  CSysChartAutoSiseRcvThread* thread = m_ThreadLink.thread;
  if (thread) {
    if (pCode) {
      const CString code = TrimmedCode(pCode->fullCode, sizeof pCode->fullCode);
      CString held = thread->GetMainCode();
      held.TrimRight();
      // Registration is touched only when the symbol really changed, compared without trailing
      // blanks.
      if (!code.IsEmpty() && held != code) {
        thread->SetMainCode(code, &pCode->marketTime);
        ReRegisterCodes();
      }
    }
    CStockBase* stock = GetMainStockObject();
    const int shift = stock ? static_cast<int>(stock->GetShiftMarketTime()) : 0;
    thread->SetMainPeriodProperty(property.periodKind, property.period, dLastVolume, nSeedValue, nMarketKindValue,
                                  dSeedClose, chMarker, dLastHigh, dLastLow, shift);
    thread->SetTradeSettings(0, nullptr);
    PACKED_UPDATE_DATA folded{};
    const int kind = property.periodKind;
    // The merge stands first in the condition so that it runs for every period kind. Records it
    // folds together update the daily bars only outside kinds 2, 3 and 4 and only where the chart
    // has such bars.
    if (thread->MergeMainDataBefore(llSeedTime, nSeedDate, &folded) && kind != 2 && kind != 3 && kind != 4 && stock &&
        stock->GetRefDailyData2()) {
      const CODE_INFO* code = stock->GetChartCodeTable();
      DATA_OBJECT bar{};
      CRealtimeBars::MakeBar(folded, code ? code->hostValues7[1] : 0, code ? code->hostValue4 : 0,
                             code ? code->hostValue5 : 0, &bar);
      bar.basePrice = stock->GetHokaBasicP()->askPrice[0];
      // The same day rule, kind 4, that ApplyTickRecord uses for daily bars.
      REALTIME_BAR_RULE day{4, 0, 0};
      CRealtimeBars::ApplyTickToBars(*stock->GetRefDailyData2(), bar, folded.data.updateKind, day);
    }
    // Released last, when code, period seeds and merged records are all in place.
    thread->SetSuspendMode(0);
  }
  m_ThreadLink.dataLoadComplete = 1;
}

// ---- Settings handed to the thread ------------------------------------------------------------

void CSysTradeMain::SetSysTradeInfo(SYSTRADE_INFO* pInfo) {
  // A null pointer is passed with 0 in the first argument, which is how ResetEstimatedStops and
  // SetThreadInfo withdraw the settings.
  if (m_ThreadLink.thread) m_ThreadLink.thread->SetTradeSettings(pInfo != nullptr ? 1 : 0, pInfo);
}

void CSysTradeMain::SetThreadSystemTradeInfo() { SetSysTradeInfo(GetSysTradeInfo()); }

void CSysTradeMain::SetSysTradeLastTime(LONGLONG llTime) {
  if (m_ThreadLink.thread) m_ThreadLink.thread->SetSysTradeLastTime(llTime);
}

void CSysTradeMain::SetThreadSystemLastCalcInfo(int nMode) {
  CStockBase* stock = GetMainStockObject();
  // With a system on the main series only its last time is moved on and the settings stay. In any
  // other case the settings are withdrawn.
  if (nMode == 1 && stock && stock->GetSystemObject()) {
    SetSysTradeLastTime(stock->GetSysTradeLastTime());
    return;
  }
  SetSysTradeInfo(nullptr);
}

void CSysTradeMain::SetStopEndOfDay(LONGLONG llStop) {
  if (m_ThreadLink.thread) m_ThreadLink.thread->SetStopEndOfDay(llStop);
}

void CSysTradeMain::ResetEstimatedStops() { SetSysTradeInfo(nullptr); }

void CSysTradeMain::SetEarlyBirdTime(long lTenths) {
  if (m_ThreadLink.thread) m_ThreadLink.thread->SetEarlyBirdTime(static_cast<int>(lTenths));
}

void CSysTradeMain::ResetThreadMemory() {
  if (m_ThreadLink.thread == nullptr) return;
  m_ThreadLink.thread->CleanUp();
  m_ThreadLink.thread->ResetRefCodeBuffers();
}

void CSysTradeMain::SetThreadTimeZone(int nMode, LONG lOffset) {
  // An unset offset goes to the thread as 0, so the marker value is not taken for a real shift.
  if (m_ThreadLink.thread) m_ThreadLink.thread->SetComplexTimeZone(nMode, lOffset == kGmtNotSet ? 0 : lOffset);
}

// ---- Records in and bars out ------------------------------------------------------------------

void CSysTradeMain::SetUpdateData(void* pRecord, int nLength) {
  CSysChartAutoSiseRcvThread* thread = m_ThreadLink.thread;
  if (thread == nullptr) return;
  // Both entry points feed the same thread, so the flag is set for each record before it is handed
  // over.
  thread->SetExtendedRecordFlag(0);
  // The setting as it stands when the record comes, on the thread that changes it.
  thread->SetLibraryUsage(legacykit::TIV_AFX_DATA::GetData().nLibraryUsage);
  thread->RcvAutoUpdateData(nLength, static_cast<BYTE*>(pRecord));
}

void CSysTradeMain::SetUpdateDataEX(void* pRecord, int nLength, int nMode) {
  CSysChartAutoSiseRcvThread* thread = m_ThreadLink.thread;
  if (thread == nullptr) return;
  thread->SetExtendedRecordFlag(1);
  thread->RcvAutoUpdateDataEX(nLength, static_cast<BYTE*>(pRecord), nMode);
}

// Compares exactly, so case and trailing blanks count here, unlike in SameCodeNoCase. The result
// is the size of pOut with anything it held before, so start with an empty array to get the number
// of matches.
int CSysTradeMain::GetFullCodeToCodeArray(const char* pszCode, CPtrArray* pOut) {
  if (pOut == nullptr) return 0;
  const CString code = pszCode ? pszCode : "";
  for (POSITION pos = m_StockList.GetHeadPosition(); pos;) {
    auto* stock = static_cast<CStockBase*>(m_StockList.GetNext(pos));
    if (stock->GetFullCode() == code) pOut->Add(stock);
  }
  return static_cast<int>(pOut->GetSize());
}

// Applies one packed record to one series. It returns 1 when the last bar changed, 2 when bars
// were added, 4 when the tick is not after the last bar, 0 when the record is passed over and -1
// without a bar list; other results of the bar rule pass through.
int CSysTradeMain::ApplyTickRecord(CStockBase* pStock, const PACKED_UPDATE_DATA& record, int& nIndex) {
  CDataObjectArray* bars = pStock->GetStockDynamicList();
  if (bars == nullptr) return -1;
  const UPDATECHART_DATA& r = record.data;
  const CODE_INFO* code = pStock->GetChartCodeTable();
  const int p = code ? code->hostValues7[1] : 0;
  DATA_OBJECT tick{};
  CRealtimeBars::MakeBar(record, p, code ? code->hostValue4 : 0, code ? code->hostValue5 : 0, &tick);
  const double scale = Pow10(p);
  // The price before the change: 10250 with a change of 50 and two decimals gives 102.00.
  const double recordBase = (r.price - r.change) / scale;
  const int kind = pStock->GetChartPeriodKind();
  const bool main = pStock == GetMainStockObject();

  const LONG marketKind = pStock->GetMarketKind();
  const char marketChar = record.marketTime ? record.marketTime->marketKind : (code ? code->marketTime.marketKind : 0);
  // The market kind works as a bit mask on barSequence: kind 2 takes a record with 3, kind 4 does
  // not. Kind 1 and market '9' take every record.
  if (marketChar != '9' && marketKind != 1 && (marketKind & r.barSequence) == 0) return 0;
  if (main) m_ThreadLink.barSequence = r.barSequence;

  if (!m_ThreadLink.changeCounters) m_ThreadLink.changeCounters = new ChangeCounterTable;
  // An existing count is left alone, so it starts at 1 for a new series and then carries over from
  // record to record through the pointer in the rule.
  int& counter = m_ThreadLink.changeCounters->counters.emplace(pStock, 1).first->second;
  // Must live as long as the rule, which points into it and counts pairs, hence the size divided
  // by two.
  const std::vector<double> scalePairs = PriceScale(pStock);
  REALTIME_BAR_RULE rule{kind,
                         pStock->GetChartPeriod(),
                         GetReqHistoryMode(),
                         scalePairs.empty() ? nullptr : scalePairs.data(),
                         static_cast<int>(scalePairs.size() / 2),
                         code ? &code->marketTime : nullptr,
                         static_cast<ULONG>(marketKind),
                         pStock->GetShiftMarketTime(),
                         &counter};

  // Intraday charts keep their daily bars up to date by the day rule.
  CDataObjectArray* daily = pStock->GetRefDailyData2();
  if (main && daily && (kind == 0 || kind == 1 || (kind >= 5 && kind <= 8))) {
    // Works on a copy, because the chart's own tick gets its base price only after the checks
    // below.
    DATA_OBJECT dayTick = tick;
    dayTick.basePrice = recordBase;
    REALTIME_BAR_RULE day{4, 0, 0};
    CRealtimeBars::ApplyTickToBars(*daily, dayTick, r.updateKind, day);
  }

  CDataObjectArray work;
  bool newDay = false;
  if (bars->GetSize() > 0) {
    const DATA_OBJECT last = bars->GetAt(bars->GetSize() - 1);
    if (!CRealtimeBars::IsAfterLastBar(last, tick, kind)) return 4;
    // The rule works on a copy of the last bar alone. The series changes only through the update
    // and append calls further down, so a record turned away leaves it intact.
    work.Add(last);
    newDay = NewTradingDay(code, last, tick);
    // On a new business date the last bar supplies the base price: its close, or for market '9'
    // and one-tick charts its high and low as the two base prices.
    if (tick.businessDate != last.businessDate) {
      PRICE_MASTER* master = pStock->GetPriceMasterP();
      const bool fx = legacykit::TIV_AFX_DATA::GetData().nLibraryUsage == 9 || (code && code->marketTime.marketKind == '9');
      if (fx && kind == 0 && pStock->GetChartPeriod() == 1) {
        master->basePrice = last.high;
        master->secondBasePrice = last.low;
      } else {
        master->basePrice = last.close;
      }
      DATA_OBJECT previous = last;
      pStock->AddPreClose(&previous);
    }
    // A week or month bar of the same period whose new day's base price moved: loaded anew.
    if ((kind == 2 || kind == 3) && newDay && pStock->GetDownRevisionPriceFlag() &&
        !legacykit::IsEqual(recordBase, last.close)) {
      // A base of 98 after a close of 100 makes the earlier part of a running bar wrong. A tick
      // that opens a new month or week does not mix the two levels, so it goes on as usual.
      const bool merges = kind == 2 ? CRealtimeBars::SameMonth(static_cast<LONG>(last.businessDate),
                                                               static_cast<LONG>(tick.businessDate)) != 0
                                    : CRealtimeBars::SameWeek(static_cast<LONG>(last.businessDate),
                                                              static_cast<LONG>(tick.businessDate)) != 0;
      if (merges) {
        pStock->GetPriceMasterP()->basePrice = recordBase;
        SetUpdateReload(pStock);
        // The record is not applied, and 0 keeps TickHandler from counting it as a change.
        return 0;
      }
    }
  }
  tick.basePrice = recordBase;
  // The index in work of the first bar the rule may add: 0 for an empty series, otherwise 1.
  const INT_PTR before = work.GetSize();
  const int result = CRealtimeBars::ApplyTickToBars(work, tick, r.updateKind, rule);
  if (result == 2 && code && code->marketTime.sessionCount > 0 &&
      (before == 0 || work[before - 1].businessDate != tick.businessDate) && (kind >= 1 && kind <= 5)) {
    // The first bar of a new trading day starts at its session-adjusted time (a code without
    // sessions keeps the tick's: the plain adjustment gives an interval's end).
    DATA_OBJECT& first = work[before];
    first.firstKey = first.alignKey = CMarketTime::AdjustMarketTime(&code->marketTime, first.firstKey, kind,
                                                                    pStock->GetChartPeriod(), static_cast<ULONG>(marketKind),
                                                                    pStock->GetShiftMarketTime());
    // The end depends on the start that was just moved, so it is worked out again.
    CRealtimeBars::SetBarEnd(first, rule);
  }
  if (result == 1) {
    CDataObjectArray changed;
    changed.Add(work[work.GetSize() - 1]);
    pStock->UpdateStockData(&changed);
  } else if (result == 2) {
    CDataObjectArray added;
    for (INT_PTR i = before; i < work.GetSize(); ++i) added.Add(work[i]);
    // An empty series takes its first bars directly; AppendStockData is used once there is
    // something to append to.
    if (bars->GetSize() == 0) {
      for (INT_PTR i = 0; i < added.GetSize(); ++i) bars->Add(added[i]);
    } else {
      pStock->AppendStockData(&added, 0);
    }
  }
  if (result != 1 && result != 2) return result;
  // Replaces the close taken over from the last bar above, so the price update sees the base that
  // belongs to this record.
  pStock->GetPriceMasterP()->basePrice = recordBase;
  // nIndex is set but never cleared here, so one series is enough to report it for the whole pass.
  if (pStock->UpdatePriceMaster(r.price / scale, r.change / scale, r.low / scale) != 0) nIndex = 1;
  const PRICE_MASTER* master = pStock->GetPriceMasterP();
  // Both limits at 0 mean they have not arrived yet, so they are requested for the main symbol.
  if (main && master->upperLimit == 0 && master->lowerLimit == 0 && code) ReqCodePriceMaster(const_cast<char*>(code->fullCode));
  return result;
}

// Empties the thread's queue for each series, found by its reference number, and joins the results
// as bits: one changed bar and one added bar give 3.
int CSysTradeMain::TickHandler(int& nIndex) {
  CSysChartAutoSiseRcvThread* thread = m_ThreadLink.thread;
  int flags = 0;
  for (POSITION pos = m_StockList.GetHeadPosition(); pos && thread;) {
    auto* stock = static_cast<CStockBase*>(m_StockList.GetNext(pos));
    const int key = stock->GetReferenceStockNo();
    CPtrArray popped;
    thread->PopPackedRecord(key, &popped);
    for (INT_PTR i = 0; i < popped.GetSize(); ++i) {
      auto* record = static_cast<PACKED_UPDATE_DATA*>(popped[i]);
      const int result = ApplyTickRecord(stock, *record, nIndex);
      // Results such as 4, 0 or -1 leave the chart as it was and must not reach the flags.
      if (result == 1 || result == 2) flags |= result;
      // Popped records belong to this method, so they are freed whatever the result was.
      delete record;
    }
    // Told after the queue is applied, and even when it was empty, so the thread knows where the
    // running bar starts.
    thread->SetBarStartTime(key, stock->GetLastStartTime());
  }
  return flags;
}

// Applies the first popped record to every series of its symbol, with its values taken as a whole
// bar. It needs a thread, which OnRcvUpdateThread has checked.
int CSysTradeMain::WholeTickHandler(int& nIndex) {
  CSysChartAutoSiseRcvThread* thread = m_ThreadLink.thread;
  CPtrArray popped;
  thread->PopPackedRecord(0, &popped);
  if (popped.GetSize() == 0) return 0;
  auto* record = static_cast<PACKED_UPDATE_DATA*>(popped[0]);
  const UPDATECHART_DATA& r = record->data;
  const CString code = TrimmedCode(r.code, sizeof r.code);
  int flags = 0;
  for (POSITION pos = m_StockList.GetHeadPosition(); pos;) {
    auto* stock = static_cast<CStockBase*>(m_StockList.GetNext(pos));
    CDataObjectArray* bars = stock->GetStockDynamicList();
    CString full = stock->GetFullCode();
    full.TrimRight();
    if (bars == nullptr || full != code) continue;
    const CODE_INFO* info = stock->GetChartCodeTable();
    const int p = info ? info->hostValues7[1] : 0;
    const double scale = Pow10(p);
    DATA_OBJECT tick{};
    CRealtimeBars::MakeBar(*record, p, info ? info->hostValue4 : 0, info ? info->hostValue5 : 0, &tick);
    tick.basePrice = (r.price - r.change) / scale;
    stock->GetPriceMasterP()->basePrice = tick.basePrice;
    if (stock->UpdatePriceMaster(r.price / scale, r.change / scale, r.low / scale) != 0) nIndex = 1;
    CDataObjectArray one;
    // A tradeCount of -1 rewrites the last bar and 1 adds a new one; any other value only moves
    // the price data above.
    if (r.tradeCount == -1 && bars->GetSize() > 0) {
      one.Add(tick);
      stock->UpdateStockData(&one);
      flags |= 1;
    } else if (r.tradeCount == 1) {
      one.Add(tick);
      if (bars->GetSize() == 0) bars->Add(tick);
      else stock->AppendStockData(&one, 0);
      flags |= 2;
    }
  }
  // Frees all popped records, including those behind the first.
  for (INT_PTR i = 0; i < popped.GetSize(); ++i) delete static_cast<PACKED_UPDATE_DATA*>(popped[i]);
  return flags;
}

// Handles the thread's notice: records into bars, then formulas, then the display. ReplyMessage
// releases the sending thread before this long work, so it can go on receiving meanwhile.
int CSysTradeMain::OnRcvUpdateThread(int& nIndex, int nMode) {
  if (m_ThreadLink.thread == nullptr || m_ThreadLink.dataLoadComplete == 0) return 0;
  ::ReplyMessage(1);
  // A notice that comes while one is handled, or before a chart from a file is complete,
  // is answered and left; the run state stays the outer handler's.
  if (m_ThreadLink.runState == 1 || IsSerializeLoadOK() == 0) return 0;
  // The handler can be entered again when the work below lets sent messages through; this mark
  // turns such a notice away.
  m_ThreadLink.runState = 1;
  const int flags = nMode ? WholeTickHandler(nIndex) : TickHandler(nIndex);

  CStockBase* main = GetMainStockObject();
  bool revised = false;
  bool haveRange = false, mainRange = false;
  int first = 0, last = 0;
  if (flags & 3) {
    for (POSITION pos = m_StockList.GetTailPosition(); pos;) {
      auto* stock = static_cast<CStockBase*>(m_StockList.GetPrev(pos));
      int a = 0, b = 0;
      // A range from the main series takes precedence over one from a reference, whatever the
      // order of the list.
      if (stock->SetUpdateNoFormulaData(a, b) == 2 && !mainRange) {
        if (stock == main) {
          first = a;
          last = b;
          mainRange = true;
        } else if (!haveRange) {
          first = a;
          last = b;
        }
        haveRange = true;
      }
      // The flag is cleared as it is read, so one revision causes one full calculation.
      if (stock->IsRevisionData()) {
        revised = true;
        stock->SetRevisionFlag(0);
      }
    }
  }
  if (main) {
    // The widest need wins: a revision recalculates everything, then comes the main series' own
    // range, then a change in a reference only. The last branch also runs when no bar changed.
    if (revised) main->CalcFormulaDrawResult(1);
    else if (mainRange) main->CalcUpdateFormula(2, first, last);
    else if (haveRange) main->CalcUpdateFormula(2, 0, 0);
    else main->CalcUpdateFormula(1, 1, 0);
  }
  if (flags != 0) {
    SettingUpdateXPoint(flags, nIndex);
    if (flags & 3) {
      CheckAndStratlab(flags);
      // Comes after the formulas so that the thread gets the system's time as of this calculation.
      SetThreadSystemLastCalcInfo(1);
    }
  }
  // Has to be reached on every path after the mark is set; a return in between would leave later
  // notices ignored.
  m_ThreadLink.runState = 0;
  return 0;
}
