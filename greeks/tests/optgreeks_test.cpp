// The greeks service: greeks of registered options from synthesised snapshots and
// real-time quotes delivered to a screen's receiver, bounded reply counts, equal quote
// stamps, and registration and removal from the GUI thread while the service runs.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "codetables.h"
#include "greeks/greeks.h"
#include "instruments.h"
#include "platform/testing/display.h"

namespace {

namespace fs = std::filesystem;

class TestApp : public CWinApp {
 public:
  TestApp() : CWinApp("GreeksServiceTest") {}
};

// The application object is built on the first call and never deleted, so the reference holds for
// the whole process and later fixtures reuse the same initialisation.
TestApp& App() {
  static TestApp* app = [] {
    auto* a = new TestApp;
    AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
    a->InitApplication();
    return a;
  }();
  return *app;
}

// A copy of a field of a packed record (assertions bind their arguments by reference).
template <class T>
T V(T v) {
  return v;
}

// Windows of this thread get their posted messages only while it pumps, so waiting for a push has
// to go through here. The condition is tested before the deadline, and each wait lasts at most 2
// ms, so a change that comes without a message is noticed too. Returns false on timeout.
bool PumpUntil(const std::function<bool()>& pred, DWORD ms = 10000) {
  const ULONGLONG end = ::GetTickCount64() + ms;
  while (!pred()) {
    if (::GetTickCount64() > end) return false;
    platform::test::PumpMessages();
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 2, QS_ALLINPUT);
  }
  return true;
}

struct DataRequest {
  HWND hWnd;
  int nTr;
  std::string body;
};

// One row per code of a request, with removals appended like registrations; the receiver is a
// borrowed pointer.
struct RtRegistration {
  CIFAutoCommRcv* pReceiver;
  int nMode;
  std::string code;
  int nKinds;
};

// The terminal's main frame as far as the service uses it.
class CServiceFrame : public CWnd {
 public:
  CServiceFrame() { EXPECT_TRUE(CreateEx(0, AfxRegisterWndClass(0), "frame", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr)); }
  ~CServiceFrame() override {
    if (::IsWindow(m_hWnd)) DestroyWindow();
  }
  COptGreeksThread* pService = nullptr;
  std::vector<DataRequest> requests;
  std::vector<RtRegistration> registrations;

  // Mode 1 counts +1 and any other mode -1, so a code registered once and removed once nets to 0
  // although both rows stay in the list.
  int NetRegistrations(const std::string& code) const {
    int n = 0;
    for (const auto& r : registrations)
      if (r.code == code) n += r.nMode == 1 ? 1 : -1;
    return n;
  }
  // The code starts at byte 9, after the exchange field, and is read up to its NUL. The result
  // points into the vector, so a later request may invalidate it.
  const DataRequest* Find(int nTr, const std::string& code) const {
    for (const auto& r : requests)
      if (r.nTr == nTr && std::string(r.body.c_str() + 9) == code) return &r;
    return nullptr;
  }
  CIFAutoCommRcv* PriceReceiver() const { return registrations.empty() ? nullptr : registrations.front().pReceiver; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      // The same day as the default date of Tick(), so the quotes fed in belong to the current
      // trading day.
      case WM_TIV_GET_TRADING_DATE: return 20261215;
      // The service divides this by 1000 and pricing by another 100000: 3500000 becomes a setting
      // of 3500 and a rate of 0.035.
      case WM_TIV_GET_CD_INTEREST: return 3500000;
      case WM_TIV_GET_VOLATILITY_PERIOD: return 60;
      case WM_TIV_REQUEST_DATA: {
        auto* req = reinterpret_cast<const DATA_REQRECORD*>(lParam);
        // The length follows from the transaction code. Copying by length keeps the NULs between
        // the key fields, which Find() relies on to reach the code at its fixed offset.
        const size_t len = req->hdr.nTrCode == greeks::kTrUnderlyingSnapshot ? 55 : req->hdr.nTrCode == greeks::kTrSeriesHistory ? 45 : 40;
        requests.push_back({reinterpret_cast<HWND>(wParam), req->hdr.nTrCode,
                            std::string(static_cast<const char*>(req->pInData), len)});
        return 1;
      }
      case WM_TIV_REGISTER_REALTIME: {
        auto* req = reinterpret_cast<const AUTOUPDATE_REQUEST*>(lParam);
        // A null request is acknowledged without recording anything.
        if (!req) return 1;
        for (int i = 0; i < req->nCount; ++i)
          registrations.push_back({reinterpret_cast<CIFAutoCommRcv*>(wParam), req->nMode, req->pSetInfo[i].szCode,
                                   req->pSetInfo[i].nFieldMask});
        return 1;
      }
      case WM_TIV_REQUEST_GREEKS:
        // Runs on the caller's side of the frame, and answers 0 while no service thread is
        // attached.
        return pService ? pService->SendAutoGreeks(wParam, lParam) : 0;
      default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
  }
};

// A screen with a greeks receiver that keeps a copy of every push.
class CScreen : public CWnd {
 public:
  // The body is a copy of its own, because the received node is released at the end of the
  // notification.
  struct Pushed {
    int nKind;
    std::vector<BYTE> body;
  };
  // The window comes first, since the receiver's parameters carry this screen. The thread is
  // created suspended so that its suspend mode is set before it runs.
  CScreen() {
    EXPECT_TRUE(CreateEx(0, AfxRegisterWndClass(0), "screen", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    pRcv = new CGreeksUpdateRcvThread;
    pRcv->SetThreadProc(&CGreeksUpdateRcvThread::ThreadFunc);
    pRcv->SetThreadParams(new GreeksUpdateRcvThreadParam{nullptr, this, 0});
    EXPECT_TRUE(pRcv->CreateThread(CREATE_SUSPENDED));
    pRcv->SetSuspendMode(1);
    pRcv->ResumeThread();
  }
  ~CScreen() override {
    Stop();
    if (::IsWindow(m_hWnd)) DestroyWindow();
  }
  // Can be called repeatedly: the pointer is cleared after the first stop, which lets a test stop
  // the receiver early and the destructor call this again. The destructor stops before destroying
  // the window that the receiver notifies.
  void Stop() {
    if (!pRcv) return;
    pRcv->StopThread();
    pRcv = nullptr;
  }
  std::vector<Pushed> pushes;
  CGreeksUpdateRcvThread* pRcv;

  // Searches from the newest push back, skipping ticks and order book records that came after the
  // last greeks. The result points into the stored body and is null until greeks have arrived.
  const GREEKS_DATA* LastGreeks() const {
    for (auto it = pushes.rbegin(); it != pushes.rend(); ++it)
      if (it->nKind == TIV_PUSH_GREEKS) return reinterpret_cast<const GREEKS_DATA*>(it->body.data());
    return nullptr;
  }
  int Count(int nKind) const {
    int n = 0;
    for (const auto& p : pushes) n += p.nKind == nKind;
    return n;
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIV_GREEKS_UPDATE_NOTIFY) {
      CPtrArray nodes;
      // One notification can stand for several queued pushes, so the whole buffer is taken. After
      // Stop() the list simply stays empty.
      if (pRcv) pRcv->GetAutoUpdateRcvBuffer(&nodes);
      for (INT_PTR i = 0; i < nodes.GetSize(); ++i) {
        auto* n = static_cast<GREEKS_PUSH*>(nodes[i]);
        // The node's length is derived from its kind; whatever is neither greeks nor a tick is
        // read as an RT_HOKA.
        const size_t len = n->nKind == TIV_PUSH_GREEKS ? sizeof(GREEKS_DATA)
                           : n->nKind == TIV_PUSH_TICK ? sizeof(RT_TICK) : sizeof(RT_HOKA);
        pushes.push_back({n->nKind, std::vector<BYTE>(n->pData, n->pData + len)});
      }
      // Must follow the copying loop, as the nodes and their data are given up here.
      CGreeksUpdateRcvThread::DeleteRcvBuffer(&nodes);
      return 1;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// Overwrites in place and adds no NUL. The record keeps its length only while the text fits; text
// running past the end would lengthen it and shift whatever is appended next.
void Put(std::string& s, size_t at, const std::string& text) { s.replace(at, text.size(), text); }

// A left-aligned, blank-padded field without terminator: 2910 at width 16 is "2910.0000" and 7
// blanks. The width has to stay below the 40-byte buffer, and a longer number is cut at the width.
std::string Num(double v, int width) {
  char b[40];
  std::snprintf(b, sizeof b, "%-*.4f", width, v);
  return std::string(b, width);
}

// A data reply as the main frame delivers it: the head, then the body.
std::vector<BYTE> Reply(int nTr, const std::string& body, int nResult = 0) {
  DATA_RCVHEADER h{};
  h.nDeviceID = 1;
  h.nTrCode = nTr;
  h.nResult = nResult;
  // The buffer holds head and body, but the size handed to the service along with it is that of
  // the body alone.
  std::vector<BYTE> r(sizeof h + body.size());
  std::memcpy(r.data(), &h, sizeof h);
  std::memcpy(r.data() + sizeof h, body.data(), body.size());
  return r;
}

// Exchange at 0 and code at 9, together 40 bytes. The fill is NUL rather than blank, so both
// fields end as C strings.
std::string KeyPart(const std::string& exchange, const std::string& code) {
  std::string s(40, '\0');
  Put(s, 0, exchange);
  Put(s, 9, code);
  return s;
}

// TR 1140: a count field and the rows given (closes, previous closes), newest first.
std::string History(const std::string& code, const std::string& count, const std::vector<std::pair<double, double>>& rows) {
  // The count sits at 40 and the rows start at 45, each 83 bytes with the close at 9 and the
  // previous close at 26. The count is free text, independent of the rows, so a test can claim 50
  // rows and carry 2.
  std::string s = KeyPart("DCE", code) + std::string(5, ' ');
  Put(s, 40, count);
  for (const auto& r : rows) {
    std::string row(83, ' ');
    Put(row, 9, Num(r.first, 17));
    Put(row, 26, Num(r.second, 17));
    s += row;
  }
  return s;
}

std::string OptionSnapshot(const std::string& code, double price) {
  std::string s(greeks::kSnapshotReplySize, ' ');
  Put(s, 0, KeyPart("DCE", code));
  Put(s, 40, Num(price, 16));
  return s;
}

// As with the history, the count may disagree with the rows. With 0 rows the body is just the head
// and no price is written.
std::string UnderlyingSnapshot(const std::string& code, const std::string& count, int rows, double price) {
  std::string s(greeks::kUnderlyingHeadSize + rows * greeks::kUnderlyingRowSize, ' ');
  Put(s, 0, KeyPart("DCE", code));
  Put(s, 40, count);
  if (rows > 0) Put(s, 63, Num(price, 16));
  return s;
}

RT_TICK Tick(CODE_TABLE* pCode, double price, const std::string& time, const std::string& date = "20261215") {
  RT_TICK t;
  // Blanks make the fields not set below read as empty. The fill also covers the pointer to the
  // code record, so that has to be assigned afterwards.
  std::memset(&t, ' ', sizeof t);
  std::memcpy(t.szCode, pCode->szCode, sizeof t.szCode);
  std::memcpy(t.szExchange, pCode->szExchangeId, sizeof t.szExchange);
  // Exactly 10 and 8 characters are copied, so shorter strings must not be passed in.
  std::memcpy(t.szTime, time.data(), 10);
  std::memcpy(t.szDate, date.data(), 8);
  const std::string p = Num(price, 16);
  std::memcpy(t.szPrice, p.data(), 16);
  t.pCodeTable = pCode;
  return t;
}

// Owns the entries that the request points to, so it has to outlive the call it is used in. A copy
// would still point at the entries of the original.
struct Request {
  std::vector<AUTOUPDATE_SETINFO> entries;
  GREEKS_REQ req{};
  Request(int nMode, const std::string& underlying, const std::string& series, const std::vector<std::string>& codes,
          int nFlags = 0x301) {
    for (const auto& c : codes) {
      AUTOUPDATE_SETINFO e{};
      // The entry starts zeroed and one byte is held back, so a code that fills the field still
      // ends in a NUL.
      std::strncpy(e.szCode, c.c_str(), sizeof e.szCode - 1);
      std::strncpy(e.szExchange, "DCE", sizeof e.szExchange - 1);
      e.cCodeKind = ' ';
      e.nFieldMask = nFlags;
      entries.push_back(e);
    }
    req.nMode = nMode;
    req.nCount = static_cast<int>(entries.size());
    std::strncpy(req.szUnderlying, underlying.c_str(), sizeof req.szUnderlying - 1);
    std::strncpy(req.szSeries, series.c_str(), sizeof req.szSeries - 1);
    // Taken after the last push_back, because growing the vector moves its storage.
    req.pSetInfo = entries.data();
  }
};

class GreeksServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    // Fixes the local time zone, so results that depend on local time do not vary with the
    // machine.
    setenv("TZ", "Asia/Shanghai", 1);
    tzset();
    // Kept as an absolute path, to return to once the temporary directory is to be removed.
    dist_ = fs::current_path().string();
    char pattern[] = "/tmp/greekssvc-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    temp_ = pattern;
    ASSERT_TRUE(::SetCurrentDirectory(temp_.c_str()));
    // Loaded once per process, then written out afresh into the temporary directory of each test.
    static const instruments::InstrumentSet set = instruments::LoadInstrumentSet(INSTRUMENT_DATA_DIR);
    instruments::WriteCodeTables(set, temp_);
    frame_ = new CServiceFrame;
    CCodeTableMan::SetMainFrameWnd(frame_);
    ASSERT_EQ(CCodeTableMan::SetCodeTableOnMemory(), 1);
    // These point to records of the loaded table and are valid until TearDown() resets it.
    option_ = CCodeTableMan::GetCodeRecord("m2703-C-2900");
    series_ = CCodeTableMan::GetCodeRecord("m2703");
    ASSERT_NE(option_, nullptr);
    ASSERT_NE(series_, nullptr);
  }
  void TearDown() override {
    // Set only by tests that called Window(). The service window was given the frame, so it goes
    // first, and its data is deleted before the window is destroyed.
    if (wnd_) {
      wnd_->DeleteData();
      wnd_->DestroyWindow();
      delete wnd_;
    }
    CCodeTableMan::ResetCodeTableOnMemory();
    CCodeTableMan::SetMainFrameWnd(nullptr);
    delete frame_;
    ::SetCurrentDirectory(dist_.c_str());
    // With an error code, remove_all reports failure instead of throwing, so leftover files do not
    // fail a test.
    std::error_code ignored;
    fs::remove_all(temp_, ignored);
  }

  // The service window on the test's thread: its handlers are called directly.
  COptGreeksWnd* Window() {
    wnd_ = new COptGreeksWnd;
    wnd_->SetDataInfo(nullptr, frame_, frame_);
    EXPECT_TRUE(wnd_->CreateServiceWindow());
    return wnd_;
  }

  // SendMessage returns after the service has handled the reply, even on another thread, so the
  // local buffer lives long enough and the effects can be checked right after the call.
  void Deliver(HWND hService, int nTr, const std::string& body) {
    std::vector<BYTE> r = Reply(nTr, body);
    ::SendMessage(hService, WM_TIV_RCV_DATA, body.size(), reinterpret_cast<LPARAM>(r.data()));
  }

  void Feed(COptGreeksWnd* w, const std::vector<RT_TICK>& ticks) {
    std::vector<RT_TICK> copies = ticks;
    CPtrArray nodes;
    // Sized in advance: the node list stores addresses of the heads, which a growing vector would
    // invalidate. Heads and copies live until ProcessRealData returns, and all records go in as
    // one batch.
    std::vector<RT_PUSH> heads(copies.size());
    for (size_t i = 0; i < copies.size(); ++i) {
      heads[i] = RT_PUSH{2, 0, 0, TIV_PUSH_TICK, reinterpret_cast<BYTE*>(&copies[i]), static_cast<LONG>(sizeof(RT_TICK))};
      nodes.Add(&heads[i]);
    }
    w->ProcessRealData(nodes);
  }

  std::string temp_, dist_;
  CServiceFrame* frame_ = nullptr;
  COptGreeksWnd* wnd_ = nullptr;
  CODE_TABLE* option_ = nullptr;
  CODE_TABLE* series_ = nullptr;
};

TEST_F(GreeksServiceTest, ServiceThreadPricesRegisteredOptionAndPushesToScreen) {
  auto* service = new COptGreeksThread;
  service->SetDataInfo(frame_, frame_);
  frame_->pService = service;
  ASSERT_TRUE(service->CreateThread(CREATE_SUSPENDED));
  service->ResumeThread();
  // The service window is asked for only after the thread reports ready.
  ASSERT_TRUE(service->WaitReady(10000));
  // A handle of the test's own, so the end of the thread can be awaited without touching the
  // thread object once it is stopping.
  HANDLE hThread = nullptr;
  ::DuplicateHandle(::GetCurrentProcess(), service->m_hThread, ::GetCurrentProcess(), &hThread, 0, FALSE,
                    DUPLICATE_SAME_ACCESS);
  const HWND hService = service->GetServiceWnd()->GetSafeHwnd();

  auto* screen = new CScreen;
  Request reg(1, "m2703", "m2703", {"m2703-C-2900"});
  screen->pRcv->SendRegistration(frame_->GetSafeHwnd(), WM_TIV_REQUEST_GREEKS, &reg.req);
  // The registration has been applied when the call returns: every request is out.
  ASSERT_NE(frame_->Find(greeks::kTrSeriesHistory, "m2703"), nullptr);
  ASSERT_NE(frame_->Find(greeks::kTrUnderlyingSnapshot, "m2703"), nullptr);
  ASSERT_NE(frame_->Find(greeks::kTrOptionSnapshot, "m2703-C-2900"), nullptr);
  // The request names the service window as the one to receive the reply, which is where Deliver()
  // sends it.
  EXPECT_EQ(frame_->Find(greeks::kTrOptionSnapshot, "m2703-C-2900")->hWnd, hService);
  EXPECT_EQ(frame_->NetRegistrations("m2703-C-2900"), 1);

  Deliver(hService, greeks::kTrSeriesHistory, History("m2703", "00003", {{2910, 2900}, {2900, 2890}, {2890, 2880}}));
  Deliver(hService, greeks::kTrUnderlyingSnapshot, UnderlyingSnapshot("m2703", "0001", 1, 2910));
  Deliver(hService, greeks::kTrOptionSnapshot, OptionSnapshot("m2703-C-2900", 95.5));
  // The push passes through the screen's receiver thread and a window notification, so it arrives
  // only while this thread pumps.
  ASSERT_TRUE(PumpUntil([&] { return screen->LastGreeks() != nullptr; }));

  // The same inputs priced here: the series price, the rate 3.5 million / 1000 / 100000.
  CDerivativePricingingLib lib;
  DERIVATIVE_PRICING_INPUT_VALUES in;
  greeks::FillPricingInput(in, option_, 2910, 0.035, 0);
  const double iv = lib.GetIV(95.5, &in);
  {
    const GREEKS_DATA* g = screen->LastGreeks();
    EXPECT_EQ(V(g->pCodeTable), option_);
    EXPECT_EQ(V(g->values.nLoaded), 1);
    EXPECT_DOUBLE_EQ(V(g->values.dPrice), 95.5);
    EXPECT_DOUBLE_EQ(V(g->values.dIV), iv);
    // The series at 2910 against the strike 2900 gives 10, and the rest of the price, 95.5 - 10,
    // is time value.
    EXPECT_DOUBLE_EQ(V(g->values.dIntrinsic), 10.0);
    EXPECT_DOUBLE_EQ(V(g->values.dTimeValue), 85.5);
    EXPECT_GT(V(g->values.dDelta), 0.0);
    EXPECT_LT(V(g->values.dDelta), 1.0);
    EXPECT_GT(V(g->dHV), 0.01);
  }
  // Snapshots reach the screen as a tick and an order book record too, besides the greeks computed
  // from them.
  EXPECT_GE(screen->Count(TIV_PUSH_TICK), 1);
  EXPECT_GE(screen->Count(TIV_PUSH_HOKA), 1);

  // A real-time quote of the option through the service's own receiver.
  CIFAutoCommRcv* price = frame_->PriceReceiver();
  ASSERT_NE(price, nullptr);
  RT_TICK t = Tick(option_, 101.0, "1030150000");
  RT_PUSH head{2, 0, 0, TIV_PUSH_TICK, reinterpret_cast<BYTE*>(&t)};
  // The length counts head and record, although the record is reached through the pointer in the
  // head.
  ASSERT_EQ(price->RcvAutoUpdateData(basekit::kRtPushHeadLen + sizeof t, reinterpret_cast<BYTE*>(&head)), 1);
  ASSERT_TRUE(PumpUntil([&] { return V(screen->LastGreeks()->values.dPrice) == 101.0; }));
  // The stamp joins date and time in one integer, 202612151030150000, so later quotes compare as
  // larger.
  EXPECT_EQ(V(screen->LastGreeks()->values.llQuoteStamp), 20261215LL * 10000000000LL + 1030150000LL);

  // The screen closes: its receiver's stop removes it from the service before it returns.
  screen->Stop();
  EXPECT_EQ(frame_->NetRegistrations("m2703-C-2900"), 0);
  EXPECT_EQ(frame_->NetRegistrations("m2703"), 0);
  delete screen;

  service->SetStopThread();
  const ULONGLONG end = ::GetTickCount64() + 10000;
  // Waits for the thread's end or a message, whichever comes first. The frame belongs to this
  // thread, so a service that sends it a message while shutting down would block if nothing were
  // pumped here.
  while (::MsgWaitForMultipleObjects(1, &hThread, FALSE, 10, QS_ALLINPUT) != WAIT_OBJECT_0 &&
         ::GetTickCount64() < end)
    platform::test::PumpMessages();
  // The loop also ends on timeout; this zero wait tells whether the thread has really finished.
  EXPECT_EQ(::WaitForSingleObject(hThread, 0), WAIT_OBJECT_0);
  ::CloseHandle(hThread);
  frame_->pService = nullptr;
}

TEST_F(GreeksServiceTest, RegisteringAndRemovingWhileQuotesFlow) {
  auto* service = new COptGreeksThread;
  service->SetDataInfo(frame_, frame_);
  frame_->pService = service;
  ASSERT_TRUE(service->CreateThread(CREATE_SUSPENDED));
  service->ResumeThread();
  ASSERT_TRUE(service->WaitReady(10000));
  HANDLE hThread = nullptr;
  ::DuplicateHandle(::GetCurrentProcess(), service->m_hThread, ::GetCurrentProcess(), &hThread, 0, FALSE,
                    DUPLICATE_SAME_ACCESS);
  const HWND hService = service->GetServiceWnd()->GetSafeHwnd();

  // The first registration makes the service register for real time; then quotes flow
  // from another thread while screens come and go.
  auto* first = new CScreen;
  Request reg(1, "m2703", "m2703", {"m2703-C-2900", "m2703-P-2900"});
  first->pRcv->SendRegistration(frame_->GetSafeHwnd(), WM_TIV_REQUEST_GREEKS, &reg.req);
  Deliver(hService, greeks::kTrSeriesHistory, History("m2703", "00002", {{2910, 2900}, {2900, 2890}}));
  Deliver(hService, greeks::kTrUnderlyingSnapshot, UnderlyingSnapshot("m2703", "0001", 1, 2910));
  Deliver(hService, greeks::kTrOptionSnapshot, OptionSnapshot("m2703-C-2900", 95.5));
  Deliver(hService, greeks::kTrOptionSnapshot, OptionSnapshot("m2703-P-2900", 80.0));
  CIFAutoCommRcv* price = frame_->PriceReceiver();
  ASSERT_NE(price, nullptr);

  std::atomic<bool> stop{false};
  CODE_TABLE* put = CCodeTableMan::GetCodeRecord("m2703-P-2900");
  std::thread feeder([&] {
    int i = 0;
    while (!stop.load()) {
      // Cycles through series, call and put with one constant stamp. Prices run from 90 to 139,
      // far from the strike, as this test checks registrations and not values.
      RT_TICK t = Tick(i % 3 == 0 ? series_ : (i % 3 == 1 ? option_ : put), 90.0 + i % 50, "1030150000");
      RT_PUSH head{2, 0, 0, TIV_PUSH_TICK, reinterpret_cast<BYTE*>(&t)};
      price->RcvAutoUpdateData(basekit::kRtPushHeadLen + sizeof t, reinterpret_cast<BYTE*>(&head));
      ++i;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });
  for (int round = 0; round < 20; ++round) {
    auto* screen = new CScreen;
    Request r(1, "m2703", "m2703", {round % 2 ? "m2703-C-2900" : "m2703-P-2900"});
    screen->pRcv->SendRegistration(frame_->GetSafeHwnd(), WM_TIV_REQUEST_GREEKS, &r.req);
    // The result is ignored: a round without a push within 2 seconds just goes on, since the
    // subject is the coming and going of screens.
    PumpUntil([&] { return !screen->pushes.empty(); }, 2000);
    // Rounds 0, 3, up to 18 unregister explicitly before the screen goes; the other 13 leave the
    // removal to the receiver's stop.
    if (round % 3 == 0) {
      Request u(0, "m2703", "m2703", {round % 2 ? "m2703-C-2900" : "m2703-P-2900"});
      screen->pRcv->SendRegistration(frame_->GetSafeHwnd(), WM_TIV_REQUEST_GREEKS, &u.req);
    }
    delete screen;  // its receiver's stop removes what is left
  }
  stop = true;
  // The feeder calls into the service's receiver, so it has to be finished before the last screen
  // leaves and the service stops.
  feeder.join();
  // Registrations of the screens that left are gone; the first screen's remain.
  EXPECT_EQ(frame_->NetRegistrations("m2703-C-2900"), 1);
  EXPECT_EQ(frame_->NetRegistrations("m2703-P-2900"), 1);
  delete first;
  EXPECT_EQ(frame_->NetRegistrations("m2703-C-2900"), 0);
  EXPECT_EQ(frame_->NetRegistrations("m2703-P-2900"), 0);
  EXPECT_EQ(frame_->NetRegistrations("m2703"), 0);

  service->SetStopThread();
  const ULONGLONG end = ::GetTickCount64() + 10000;
  while (::MsgWaitForMultipleObjects(1, &hThread, FALSE, 10, QS_ALLINPUT) != WAIT_OBJECT_0 &&
         ::GetTickCount64() < end)
    platform::test::PumpMessages();
  EXPECT_EQ(::WaitForSingleObject(hThread, 0), WAIT_OBJECT_0);
  ::CloseHandle(hThread);
  frame_->pService = nullptr;
}

// A receiver of the test's own thread that keeps greeks pushes.
struct Collector : CIFAutoCommRcv {
  std::vector<GREEKS_DATA> greeks;
  std::vector<int> kinds;
  // Called directly by the service window on the test's thread, so the vectors need no lock. Each
  // kind is noted, but a greeks record is kept only if the length matches exactly, and it is
  // copied because the pointer in the head is borrowed.
  int RcvAutoUpdateData(LONG nLen, BYTE* pData) override {
    GREEKS_PUSH h;
    std::memcpy(&h, pData, sizeof h);
    kinds.push_back(h.nKind);
    if (h.nKind == TIV_PUSH_GREEKS && nLen == basekit::kGreeksPushHeadLen + static_cast<LONG>(sizeof(GREEKS_DATA))) {
      GREEKS_DATA g;
      std::memcpy(&g, h.pData, sizeof g);
      greeks.push_back(g);
    }
    return 1;
  }
  unsigned int GetScreenID() override { return 0; }
};

TEST_F(GreeksServiceTest, ReplyCountsAreBoundedByTheBody) {
  COptGreeksWnd* w = Window();
  Collector screen;
  Request reg(1, "m2703", "m2703", {"m2703-C-2900"});
  ASSERT_EQ(w->SendAutoGreeks(&screen, &reg.req), 1);

  // The history claims 50 rows and carries 2: the HV is that of the 2 rows.
  const std::string history = History("m2703", "00050", {{2910, 2900}, {2900, 2890}});
  std::vector<BYTE> r = Reply(greeks::kTrSeriesHistory, history);
  w->ProcessReply(r.data(), static_cast<int>(history.size()));
  double sum = 0, sumSq = 0;
  // The newest row is left out of the sums: its close 2910 enters GetHV as the current price over
  // the close 2900. With the one pair 2900 over 2890 that makes 2 returns.
  const double closes[] = {2900}, prevs[] = {2890};
  CDerivativePricingingLib::GetBasicHvValue(closes, prevs, 1, sum, sumSq);
  const double hv = CDerivativePricingingLib::GetHV(sum, sumSq, 2900, 2910, 2);

  // The underlying snapshot claims rows it does not carry: no quote, but loaded.
  const std::string bare = UnderlyingSnapshot("m2703", "0009", 0, 0);
  r = Reply(greeks::kTrUnderlyingSnapshot, bare);
  w->ProcessReply(r.data(), static_cast<int>(bare.size()));
  // A short option snapshot is dropped; a whole one prices the option.
  const std::string whole = OptionSnapshot("m2703-C-2900", 95.5);
  r = Reply(greeks::kTrOptionSnapshot, whole);
  // The buffer is complete and only the stated length is one byte short, so the length alone
  // decides that the reply is dropped.
  w->ProcessReply(r.data(), greeks::kSnapshotReplySize - 1);
  EXPECT_TRUE(screen.greeks.empty());
  w->ProcessReply(r.data(), greeks::kSnapshotReplySize);
  ASSERT_FALSE(screen.greeks.empty());
  EXPECT_DOUBLE_EQ(V(screen.greeks.back().dHV), hv);
  EXPECT_EQ(std::count(screen.kinds.begin(), screen.kinds.end(), TIV_PUSH_TICK), 1);  // the option's own quote

  // A history of one row gives the HV floor.
  const std::string one = History("m2703", "00001", {{2910, 2900}});
  r = Reply(greeks::kTrSeriesHistory, one);
  w->ProcessReply(r.data(), static_cast<int>(one.size()));
  // One row leaves no earlier pair to sum, so the value falls to 0.01. The history by itself
  // pushes new greeks, without another quote.
  EXPECT_DOUBLE_EQ(V(screen.greeks.back().dHV), 0.01);
  // A null request removes all that this receiver registered. It has to happen here, since the
  // collector is destroyed before TearDown() deletes the window.
  w->SendAutoGreeks(&screen, nullptr);
}

TEST_F(GreeksServiceTest, SeriesQuotesWithEqualStampsKeepTheNewest) {
  COptGreeksWnd* w = Window();
  Collector screen;
  Request reg(1, "m2703", "m2703", {"m2703-C-2900"});
  ASSERT_EQ(w->SendAutoGreeks(&screen, &reg.req), 1);
  const std::string history = History("m2703", "00003", {{2910, 2900}, {2900, 2890}, {2890, 2880}});
  std::vector<BYTE> r = Reply(greeks::kTrSeriesHistory, history);
  w->ProcessReply(r.data(), static_cast<int>(history.size()));
  const std::string under = UnderlyingSnapshot("m2703", "0001", 1, 2910);
  r = Reply(greeks::kTrUnderlyingSnapshot, under);
  w->ProcessReply(r.data(), static_cast<int>(under.size()));
  const std::string snap = OptionSnapshot("m2703-C-2900", 95.5);
  r = Reply(greeks::kTrOptionSnapshot, snap);
  w->ProcessReply(r.data(), static_cast<int>(snap.size()));
  ASSERT_FALSE(screen.greeks.empty());

  // Two quotes of the series with one stamp in one batch: the later record is the price.
  Feed(w, {Tick(series_, 2950, "1030150000"), Tick(series_, 2960, "1030150000")});
  // 2960 - 2900 = 60; keeping the first of the two quotes would give 50.
  EXPECT_DOUBLE_EQ(V(screen.greeks.back().values.dIntrinsic), 60.0);
  // An older quote changes nothing.
  const size_t before = screen.greeks.size();
  Feed(w, {Tick(series_, 2990, "1030140000")});
  EXPECT_EQ(screen.greeks.size(), before);
  // An option quote with an unchanged price is forwarded but prices nothing.
  Feed(w, {Tick(option_, 95.5, "1030160000")});
  // The snapshot had already set 95.5, so the newer stamp alone does not cause a repricing.
  EXPECT_EQ(screen.greeks.size(), before);
  EXPECT_EQ(screen.kinds.back(), TIV_PUSH_TICK);

  // Unregistering the last option releases the option, the underlying and the series.
  Request unreg(0, "m2703", "m2703", {"m2703-C-2900"});
  EXPECT_EQ(w->SendAutoGreeks(&screen, &unreg.req), 1);
  EXPECT_EQ(frame_->NetRegistrations("m2703-C-2900"), 0);
  EXPECT_EQ(frame_->NetRegistrations("m2703"), 0);
  EXPECT_EQ(w->GetSeriesList()->GetSize(), 0);
}

// The series price is the live one as soon as a live record of the series has arrived,
// whichever of history and snapshots come before or after it; an option's live price is
// not replaced by its older snapshot.
TEST_F(GreeksServiceTest, LiveRecordsPriceTheOptionsWhateverTheOrderOfTheReplies) {
  COptGreeksWnd* w = Window();
  Collector screen;
  Request reg(1, "m2703", "m2703", {"m2703-C-2900"});
  ASSERT_EQ(w->SendAutoGreeks(&screen, &reg.req), 1);
  auto deliver = [&](int nTr, const std::string& body) {
    std::vector<BYTE> r = Reply(nTr, body);
    w->ProcessReply(r.data(), static_cast<int>(body.size()));
  };
  deliver(greeks::kTrUnderlyingSnapshot, UnderlyingSnapshot("m2703", "0001", 1, 2910));
  // Nothing to price with before the series has a price.
  deliver(greeks::kTrOptionSnapshot, OptionSnapshot("m2703-C-2900", 95.5));
  // The underlying's snapshot with 2910 has already arrived, but it does not count as a price of
  // the series.
  EXPECT_TRUE(screen.greeks.empty());

  // The series' first live record comes before its history, the option's before its
  // snapshot would (a second snapshot reply stands for it).
  Feed(w, {Tick(series_, 2950, "1030150000")});
  ASSERT_FALSE(screen.greeks.empty());
  // The live 2950 less the strike 2900; the earlier option snapshot supplies the price.
  EXPECT_DOUBLE_EQ(V(screen.greeks.back().values.dIntrinsic), 50.0);
  Feed(w, {Tick(option_, 101.0, "1030150000")});
  deliver(greeks::kTrOptionSnapshot, OptionSnapshot("m2703-C-2900", 95.5));
  EXPECT_DOUBLE_EQ(V(screen.greeks.back().values.dPrice), 101.0);

  // The history's newest close (older than the live record) leaves the price; its rows give the HV.
  deliver(greeks::kTrSeriesHistory, History("m2703", "00003", {{2910, 2900}, {2900, 2890}, {2890, 2880}}));
  const GREEKS_DATA g = screen.greeks.back();
  // The history's newest close would have given 2910 - 2900 = 10.
  EXPECT_DOUBLE_EQ(V(g.values.dIntrinsic), 50.0);
  EXPECT_DOUBLE_EQ(V(g.values.dPrice), 101.0);
  double sum = 0, sumSq = 0;
  // Again without the newest row: its close 2910 gives way to the live 2950 as the current price,
  // over 2900, making 3 returns with these two pairs.
  const double closes[] = {2900, 2890}, prevs[] = {2890, 2880};
  CDerivativePricingingLib::GetBasicHvValue(closes, prevs, 2, sum, sumSq);
  EXPECT_DOUBLE_EQ(V(g.dHV), CDerivativePricingingLib::GetHV(sum, sumSq, 2900, 2950, 3));
  CDerivativePricingingLib lib;
  DERIVATIVE_PRICING_INPUT_VALUES in;
  greeks::FillPricingInput(in, option_, 2950, 0.035, 0);
  EXPECT_DOUBLE_EQ(V(g.values.dIV), lib.GetIV(101.0, &in));

  // Later live records move it as before.
  Feed(w, {Tick(series_, 2970, "1030160000")});
  EXPECT_DOUBLE_EQ(V(screen.greeks.back().values.dIntrinsic), 70.0);
  w->SendAutoGreeks(&screen, nullptr);
}

// A quote of the series reprices the underlying's whole chain at once: each option's pushed
// values are the bits of its refresh alone, the option priced below its bound included.
TEST_F(GreeksServiceTest, AQuoteOfTheSeriesPricesTheChainAsEachOptionAlone) {
  COptGreeksWnd* w = Window();
  Collector screen;
  std::vector<std::string> codes;
  std::map<std::string, double> prices;
  // Five strikes with a call and a put each, 10 options. The 2900 call gets 10 + 40 + 29 = 79, the
  // 3000 put 30 + 50 = 80.
  for (int strike = 2800; strike <= 3000; strike += 50)
    for (const char* side : {"-C-", "-P-"}) {
      const std::string code = "m2703" + std::string(side) + std::to_string(strike);
      codes.push_back(code);
      prices[code] = side[1] == 'C' ? std::max(2910.0 - strike, 0.0) + 40 + strike / 100.0 : 30 + (strike - 2800) / 4.0;
    }
  prices["m2703-C-2800"] = 60;  // below the intrinsic value: no volatility gives it
  Request reg(1, "m2703", "m2703", codes);
  ASSERT_EQ(w->SendAutoGreeks(&screen, &reg.req), 1);
  auto deliver = [&](int nTr, const std::string& body) {
    std::vector<BYTE> r = Reply(nTr, body);
    w->ProcessReply(r.data(), static_cast<int>(body.size()));
  };
  deliver(greeks::kTrSeriesHistory, History("m2703", "00003", {{2910, 2900}, {2900, 2890}, {2890, 2880}}));
  deliver(greeks::kTrUnderlyingSnapshot, UnderlyingSnapshot("m2703", "0001", 1, 2910));
  for (const std::string& code : codes) deliver(greeks::kTrOptionSnapshot, OptionSnapshot(code, prices[code]));

  // The snapshots have pushed greeks of their own; clearing them leaves just what the single
  // series quote produces.
  screen.greeks.clear();
  Feed(w, {Tick(series_, 2933, "1030150000")});
  ASSERT_EQ(screen.greeks.size(), codes.size());
  CDerivativePricingingLib lib;
  // Compares bit patterns, which is stricter than EXPECT_DOUBLE_EQ with its tolerance of 4 ulps:
  // even 0.0 and -0.0 differ.
  auto bits = [](double v) {
    uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
  };
  std::map<const CODE_TABLE*, std::string> codeOf;
  for (const std::string& code : codes) codeOf[CCodeTableMan::GetCodeRecord(code.c_str())] = code;
  std::vector<std::string> pushed;
  for (const GREEKS_DATA& g : screen.greeks) {
    CODE_TABLE* c = V(g.pCodeTable);
    // Checked before the lookup, because operator[] would silently insert an empty code for an
    // unknown record.
    ASSERT_EQ(codeOf.count(c), 1u);
    const std::string code = codeOf[c];
    SCOPED_TRACE(code);
    pushed.push_back(code);
    EXPECT_DOUBLE_EQ(V(g.values.dPrice), prices[code]);
    DERIVATIVE_PRICING_INPUT_VALUES in;
    greeks::FillPricingInput(in, c, 2933, w->GetRateSetting() / 100000.0, 0);
    in.nCallPut = c->cOptionType == '1' ? DERIVATIVE_CALL : DERIVATIVE_PUT;
    DERIVATIVE_OPTION_VALUES o;
    // The historical volatility is taken from the push itself, so this compares the pricing done
    // with it and not the volatility.
    lib.GetOptionValues(prices[code], V(g.dHV), &in, o);
    const double pairs[][2] = {{V(g.values.dIV), o.dIV},
                               {V(g.values.dDelta), o.dDelta},
                               {V(g.values.dGamma), o.dGamma},
                               {V(g.values.dTheta), o.dTheta},
                               {V(g.values.dVega), o.dVega},
                               {V(g.values.dRho), o.dRho},
                               {V(g.values.dTheoretical), o.dTheoretical},
                               {V(g.values.dIntrinsic), o.dIntrinsic},
                               {V(g.values.dTimeValue), o.dTimeValue}};
    for (size_t k = 0; k < std::size(pairs); ++k)
      EXPECT_EQ(bits(pairs[k][0]), bits(pairs[k][1])) << "value " << k << ": " << pairs[k][0] << " for " << pairs[k][1];
    // At 2933 the 2800 call is worth at least 133, so 60 has no solution and the volatility reads
    // 0.01.
    if (code == "m2703-C-2800") EXPECT_EQ(V(g.values.dIV), 0.01) << "no volatility gives a price below the bound";
    else EXPECT_GT(V(g.values.dIV), 1.0);
  }
  // The order of the pushes is left open. Sorting both lists still catches one option pushed twice
  // in place of another, which the size check lets through.
  std::sort(pushed.begin(), pushed.end());
  std::vector<std::string> expected = codes;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(pushed, expected) << "each option once";
  w->SendAutoGreeks(&screen, nullptr);
}

TEST_F(GreeksServiceTest, SecondScreenGetsCurrentValuesWithoutNewSnapshot) {
  COptGreeksWnd* w = Window();
  Collector a, b;
  Request reg(1, "m2703", "m2703", {"m2703-C-2900"});
  w->SendAutoGreeks(&a, &reg.req);
  const std::string under = UnderlyingSnapshot("m2703", "0001", 1, 2910);
  std::vector<BYTE> r = Reply(greeks::kTrUnderlyingSnapshot, under);
  w->ProcessReply(r.data(), static_cast<int>(under.size()));
  const std::string snap = OptionSnapshot("m2703-C-2900", 95.5);
  r = Reply(greeks::kTrOptionSnapshot, snap);
  w->ProcessReply(r.data(), static_cast<int>(snap.size()));
  // Taken after the first screen is fully served, so any request caused by the second one would
  // show as a difference.
  const size_t requests = frame_->requests.size();
  w->SendAutoGreeks(&b, &reg.req);
  EXPECT_EQ(frame_->requests.size(), requests);
  // The values arrive within the registration call itself, with no quote or reply in between.
  ASSERT_EQ(b.greeks.size(), 1u);
  EXPECT_DOUBLE_EQ(V(b.greeks[0].values.dPrice), 95.5);
  EXPECT_NE(std::find(b.kinds.begin(), b.kinds.end(), TIV_PUSH_TICK), b.kinds.end());
  EXPECT_NE(std::find(b.kinds.begin(), b.kinds.end(), TIV_PUSH_HOKA), b.kinds.end());
  EXPECT_DOUBLE_EQ(w->GetRateSetting() / 100000.0, 0.035);
  w->SendAutoGreeks(&a, nullptr);
  w->SendAutoGreeks(&b, nullptr);
  // The series is released only when the last of both receivers has gone.
  EXPECT_EQ(w->GetSeriesList()->GetSize(), 0);
}

}  // namespace
