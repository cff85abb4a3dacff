/*
 * Builds the accounts text the tests run on and collects what the API's callbacks deliver. A spy's
 * callback goes through Push and MakeEvent into a Recorder, which appends the event under a lock
 * and wakes the waiters. The test's thread takes the events out again with WaitFor, or with Next,
 * whose cursor makes a row of calls walk forward through them. The remaining functions fill
 * request records that a test then alters field by field.
 */
#include "ctp_testing.h"

#include <thread>

#include "cx_accounts.h"

namespace ctptest {

std::string AccountsText() {
  // The text is built in the first call and kept, so the secrets are hashed once and later calls
  // return copies of the same text.
  static const std::string text = [] {
    using ctpsim::HashSecret;
    std::string t;
    t += "[broker 9999]\nname=Demo broker\nbank=1:0000:Bank one\n";
    t += "[user 9999 demo01]\nname=Demo one\npassword=" + HashSecret("pw-demo01") +
         "\nfund_password=" + HashSecret("fund-01") +
         "\nbalance=10000000\nbank=1:0000:6222020000000001:500000\nposition=cu2701:long:2:77900\n"
         "position=SR703:short:5:5600\n";
    t += "[user 9999 demo02]\nname=Demo two\npassword=" + HashSecret("pw-demo02") +
         "\nauth_code=" + HashSecret("auth-02") + "\nproduct=TESTPROD\nbalance=500000\n";
    t += "[user 9999 weak03]\npassword=" + HashSecret("pw-weak03") + "\npassword_state=weak\nbalance=1000\n";
    t += "[user 9999 off04]\npassword=" + HashSecret("pw-off04") + "\nenabled=0\n";
    return t;
  }();
  return text;
}

std::string InstrumentDir() { return INSTRUMENT_DATA_DIR; }

// All waiters are woken, since each may be looking for another name; a waiter that finds nothing
// new for itself goes back to waiting.
void Recorder::Add(Event e) {
  std::lock_guard<std::mutex> guard(lock_);
  events_.push_back(std::move(e));
  cv_.notify_all();
}

// The predicate runs with lock_ held, so it must not call this recorder. The deadline is fixed at
// the start: events that don't match do not prolong the wait.
int Recorder::WaitFor(const std::string& name, const std::function<bool(const Event&)>& pred, size_t from,
                      int timeoutMs) {
  std::unique_lock<std::mutex> guard(lock_);
  size_t checked = from;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    for (; checked < events_.size(); ++checked) {
      const Event& e = events_[checked];
      if (e.name == name && (!pred || pred(e))) return int(checked);
    }
    // An event can be added between the time-out and the moment the lock is held again, hence one
    // more look before giving up.
    if (cv_.wait_until(guard, deadline) == std::cv_status::timeout) {
      for (; checked < events_.size(); ++checked) {
        const Event& e = events_[checked];
        if (e.name == name && (!pred || pred(e))) return int(checked);
      }
      return -1;
    }
  }
}

// The cursor moves behind the match, so events passed over are gone for later calls too. With A,
// B, A recorded, Next("B") returns index 1 and sets the cursor to 2; Next("A") then returns the
// second A. After a time-out the cursor stays.
Event Recorder::Next(const std::string& name, const std::function<bool(const Event&)>& pred, int timeoutMs) {
  int at = WaitFor(name, pred, cursor_, timeoutMs);
  EXPECT_GE(at, 0) << "no " << name << " came";
  if (at < 0) return Event{};
  std::lock_guard<std::mutex> guard(lock_);
  cursor_ = size_t(at) + 1;
  return events_[size_t(at)];
}

std::vector<Event> Recorder::Snapshot() const {
  std::lock_guard<std::mutex> guard(lock_);
  return events_;
}

size_t Recorder::size() const {
  std::lock_guard<std::mutex> guard(lock_);
  return events_.size();
}

int Recorder::Count(const std::string& name) const {
  std::lock_guard<std::mutex> guard(lock_);
  int n = 0;
  for (const Event& e : events_)
    if (e.name == name) ++n;
  return n;
}

// The cursor must go back with the events, or Next would skip the first ones recorded afterwards.
void Recorder::Clear() {
  std::lock_guard<std::mutex> guard(lock_);
  events_.clear();
  cursor_ = 0;
}

namespace {
Event MakeEvent(const char* name, std::string record, CThostFtdcRspInfoField* info, int id, bool last, int value) {
  Event e;
  e.name = name;
  e.record = std::move(record);
  // The info is copied, so the event stays readable after the callback has returned.
  if (info) {
    e.hasInfo = true;
    e.info = *info;
  }
  e.requestId = id;
  e.last = last;
  e.value = value;
  return e;
}
}  // namespace

void TraderSpy::Push(const char* name, std::string record, CThostFtdcRspInfoField* info, int id, bool last,
                     int value) {
  // The hook runs before the event is added, so a test waiting for the event can't see it until
  // the hook is done.
  if (onCallback) onCallback(name);
  events.Add(MakeEvent(name, std::move(record), info, id, last, value));
}

void MdSpy::Push(const char* name, std::string record, CThostFtdcRspInfoField* info, int id, bool last, int value) {
  events.Add(MakeEvent(name, std::move(record), info, id, last, value));
}

CThostFtdcReqUserLoginField Login(const char* broker, const char* user, const char* password) {
  CThostFtdcReqUserLoginField r;
  std::memset(&r, 0, sizeof r);
  Set(r.BrokerID, broker);
  Set(r.UserID, user);
  Set(r.Password, password);
  Set(r.UserProductInfo, "TESTPROD");
  return r;
}

CThostFtdcInputOrderField LimitOrder(const char* instrument, char direction, char offset, double price, int volume,
                                     const char* ref, const char* user) {
  CThostFtdcInputOrderField o;
  // Cleared first, so every field not set below is zero and each text field is terminated.
  std::memset(&o, 0, sizeof o);
  Set(o.BrokerID, "9999");
  Set(o.InvestorID, user);
  Set(o.InstrumentID, instrument);
  Set(o.OrderRef, ref);
  Set(o.UserID, user);
  o.OrderPriceType = THOST_FTDC_OPT_LimitPrice;
  o.Direction = direction;
  o.CombOffsetFlag[0] = offset;
  o.CombHedgeFlag[0] = THOST_FTDC_HF_Speculation;
  o.LimitPrice = price;
  o.VolumeTotalOriginal = volume;
  o.TimeCondition = THOST_FTDC_TC_GFD;
  o.VolumeCondition = THOST_FTDC_VC_AV;
  o.MinVolume = 1;
  o.ContingentCondition = THOST_FTDC_CC_Immediately;
  o.ForceCloseReason = THOST_FTDC_FCC_NotForceClose;
  return o;
}

std::string Trimmed(const char* field) {
  // Inner blanks stay: "  12 " has its first character at 2 and its last at 3, which gives "12". A
  // field of blanks gives an empty string.
  std::string s(field);
  size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

bool Eventually(const std::function<bool()>& pred, int timeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  // The predicate is asked before the clock, so it runs at least once even with a time-out of 0.
  while (!pred()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace ctptest
