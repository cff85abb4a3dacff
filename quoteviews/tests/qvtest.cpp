// The quote library tests' application, main window, folders and code tables.
#include "qvtest.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "basekit/kitdata.h"
#include "basekit/rtreceiver.h"
#include "basekit/window_messages.h"
#include "codetables.h"
#include "platform/testing/capture.h"

namespace fs = std::filesystem;

namespace qvtest {

namespace {

class TestApp : public CWinApp {
 public:
  TestApp() : CWinApp("QuoteviewsTest") {}
};

void EnsureApp() {
  static bool done = [] {
    if (!AfxGetApp()) {
      auto* a = new TestApp;  // lives as long as the process
      AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
      a->InitApplication();
    }
    TIV_AFX_DATA& data = TIV_AFX_DATA::GetData();
    auto make = [](CFont& font, int height, int weight) {
      if (font.GetSafeHandle() == nullptr)
        font.CreateFont(-height, 0, 0, 0, weight, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "宋体");
    };
    make(data.fontNormal, 12, FW_NORMAL);
    make(data.fontBold, 12, FW_BOLD);
    if (HINSTANCE res = ::LoadLibrary("termres.dll")) AfxSetResourceHandle(res);
    return true;
  }();
  (void)done;
}

instruments::Instrument Future(const std::string& exchange, const std::string& code, int month) {
  instruments::Instrument in;
  in.exchange = exchange;
  in.code = code;
  in.name = code + "fut";
  in.kind = instruments::Kind::Future;
  in.product = code.substr(0, code.find_first_of("0123456789"));
  in.productName = in.product;
  in.month = month;
  in.multiplier = 5;
  in.tick = 10;
  in.openDate = 20260101;
  in.expireDate = 20000000 + month * 100 + 15;
  in.startDelivDate = in.endDelivDate = in.expireDate;
  in.preSettle = 70000;
  in.upperLimit = 77000;
  in.lowerLimit = 63000;
  in.longMargin = in.shortMargin = 0.1;
  in.maxLimitVolume = 500;
  in.file = exchange + ".csv";
  return in;
}

instruments::Instrument Option(const std::string& code, const std::string& underlying, bool call, double strike) {
  const int month = std::atoi(underlying.substr(underlying.find_first_of("0123456789")).c_str());
  instruments::Instrument in = Future("SHFE", code, month);
  in.name = code;
  in.product = "cu_o";
  in.kind = call ? instruments::Kind::Call : instruments::Kind::Put;
  in.underlying = underlying;
  in.series = underlying;
  in.strike = strike;
  in.tick = 1;
  in.startDelivDate = in.endDelivDate = 0;
  return in;
}

std::string Field(const char* p, size_t n) { return std::string(p, ::strnlen(p, n)); }

}  // namespace

LRESULT CTestScreen::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIV_WRITE_STATUS_TEXT) {
    texts.emplace_back(reinterpret_cast<HWND>(wParam), lParam ? reinterpret_cast<const char*>(lParam) : "");
    return 0;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

void MainFrameRecords::AnswerOn(testframe::CStandInMainFrame& frame) {
  frame.Answer(WM_TIV_REQUEST_DATA, [this](WPARAM wParam, LPARAM lParam) -> LRESULT {
    const auto* request = reinterpret_cast<const DATA_REQRECORD*>(lParam);
    const auto* in = static_cast<const char*>(request->pInData);
    requests.push_back({reinterpret_cast<HWND>(wParam), request->hdr.nTrCode, std::string(in, 40),
                        std::string(in, request->hdr.nTrCode == 1120 ? 55 : 40)});
    if (request->hdr.nTrCode == 1110) {  // the count, then a pointer to the symbol keys
      const char* keys = nullptr;
      std::memcpy(&keys, in + 5, sizeof keys);
      requests.back().body = std::string(keys, static_cast<size_t>(std::atoi(std::string(in, 4).c_str())) * 40);
    }
    return 1;
  });
  frame.Answer(WM_TIV_REGISTER_REALTIME, [this](WPARAM wParam, LPARAM lParam) -> LRESULT {
    Registration r{reinterpret_cast<CIFAutoCommRcv*>(wParam), lParam == 0, 0, 0, 0, 0, 0, {}};
    if (const auto* q = reinterpret_cast<const AUTOUPDATE_REQUEST*>(lParam)) {
      r.lead1 = q->nLead1;
      r.lead2 = q->nLead2;
      r.leadChar = q->cLead;
      r.mode = q->nMode;
      r.count = q->nCount;
      r.entries.assign(q->pSetInfo, q->pSetInfo + q->nCount);
    }
    registrations.push_back(r);
    return 1;
  });
  frame.Answer(WM_TIV_REQUEST_GREEKS, [this](WPARAM wParam, LPARAM lParam) -> LRESULT {
    GreeksRequest g{reinterpret_cast<CIFAutoCommRcv*>(wParam), lParam == 0, 0, 0, {}, {}, {}};
    if (const auto* q = reinterpret_cast<const GREEKS_REQ*>(lParam)) {
      g.mode = q->nMode;
      g.count = q->nCount;
      g.underlying.assign(q->szUnderlying, 31);
      g.series.assign(q->szSeries, 31);
      g.entry = *q->pSetInfo;
    }
    greeks.push_back(g);
    return 1;
  });
}

std::vector<DataRequest> MainFrameRecords::RequestsOf(int tr) const {
  std::vector<DataRequest> out;
  for (const DataRequest& r : requests)
    if (r.trCode == tr) out.push_back(r);
  return out;
}

int MainFrameRecords::RegisteredCount(const std::string& code) const {
  int n = 0;
  for (const Registration& r : registrations)
    for (const AUTOUPDATE_SETINFO& e : r.entries)
      if (Field(e.szCode, 31) == code) n += r.mode == 1 ? 1 : -1;
  return n;
}

void QuoteviewsTest::SetUp() {
  EnsureApp();
  dist_ = fs::current_path().string();
  char pattern[] = "/tmp/quoteviews-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  temp_ = pattern;
  ASSERT_TRUE(::SetCurrentDirectory(temp_.c_str()));
  CCodeTableMan::ResetCodeTableOnMemory();
  frame_ = new CTestMainFrame;
  ASSERT_TRUE(frame_->Create(nullptr, "Terminal"));
  AfxGetApp()->m_pMainWnd = frame_;
  CCodeTableMan::SetMainFrameWnd(frame_);
  host_ = new CWnd;
  ASSERT_TRUE(host_->CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                              CRect(40, 40, 440, 400), nullptr, 0));
}

void QuoteviewsTest::TearDown() {
  if (host_) {
    host_->DestroyWindow();
    delete host_;
    host_ = nullptr;
  }
  Pump();
  CCodeTableMan::ResetCodeTableOnMemory();
  CCodeTableMan::SetMainFrameWnd(nullptr);
  if (frame_) {
    AfxGetApp()->m_pMainWnd = nullptr;
    if (::IsWindow(frame_->GetSafeHwnd())) frame_->DestroyWindow();  // deletes itself
    frame_ = nullptr;
  }
  ::SetCurrentDirectory(dist_.c_str());
  std::error_code ignored;
  if (!temp_.empty()) fs::remove_all(temp_, ignored);
}

instruments::InstrumentSet QuoteviewsTest::StandardSet() {
  instruments::InstrumentSet set;
  set.exchanges = {{"CFFEX", "CFFEX"}, {"SHFE", "SHFE"}};
  auto& v = set.instruments;
  v.push_back(Future("CFFEX", "IF2701", 2701));
  v.push_back(Future("SHFE", "cu2702", 2702));
  v.push_back(Future("SHFE", "cu2703", 2703));
  v.push_back(Option("cu2702C70000", "cu2702", true, 70000));
  v.push_back(Option("cu2702P70000", "cu2702", false, 70000));
  v.push_back(Option("cu2703C71000", "cu2703", true, 71000));
  // An option whose underlying is not in the code table.
  v.push_back(Option("cu2709C72000", "cu2709", true, 72000));
  return set;
}

void QuoteviewsTest::LoadStandard() {
  instruments::WriteCodeTables(StandardSet(), temp_);
  ASSERT_EQ(CCodeTableMan::SetCodeTableOnMemory(), 1) << CCodeTableMan::GetLoadProblems().GetString();
}

void QuoteviewsTest::Pump() {
  MSG msg;
  for (int i = 0; i < 500 && ::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
    ::TranslateMessage(&msg);
    ::DispatchMessage(&msg);
  }
}

bool QuoteviewsTest::PumpUntil(const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    // Sent messages of the receiver threads are served while waiting.
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    Pump();
  }
  return true;
}

void QuoteviewsTest::Shot(const RECT& rc, const char* name) {
  const char* dir = std::getenv("QUOTEVIEWS_SCREENSHOT_DIR");
  const std::string folder = dir != nullptr ? dir : QUOTEVIEWS_SCREENSHOT_DIR;
  fs::create_directories(folder);
  Pump();
  ::UpdateWindow(nullptr);
  EXPECT_TRUE(platform::test::CaptureScreenToPng(folder + "/" + name + ".png", &rc)) << name;
}

RT_TICK QuoteviewsTest::Tick(const char* code, int date, unsigned time) {
  RT_TICK t;
  std::memset(&t, ' ', sizeof t);
  auto put = [](char* field, size_t n, const std::string& text) { std::memcpy(field, text.data(), std::min(n, text.size())); };
  put(t.szCode, sizeof t.szCode, code);
  put(t.szExchange, sizeof t.szExchange, "SHFE");
  char digits[16];
  std::snprintf(digits, sizeof digits, "%010u", time);
  put(t.szTime, sizeof t.szTime, digits);
  std::snprintf(digits, sizeof digits, "%08d", date);
  put(t.szDate, sizeof t.szDate, digits);
  t.cSign = '2';
  put(t.szPrevSettle, 16, "70000");
  put(t.szPrice, 16, "70500");
  put(t.szChange, 16, "500");
  put(t.szRate, 16, "0.71");
  put(t.szOpen, 16, "70100");
  put(t.szHigh, 16, "70600");
  put(t.szLow, 16, "69900");
  put(t.szVolume, 10, "1200");
  put(t.szOpenInt, 10, "3400");
  t.pCodeTable = CCodeTableMan::GetCodeRecord(code, 1);
  return t;
}

void QuoteviewsTest::PushQuote(CIFAutoCommRcv* receiver, int kind, const void* body, int length, int flag) {
  RT_PUSH head{1, 0, flag, kind, static_cast<BYTE*>(const_cast<void*>(body))};
  ASSERT_EQ(receiver->RcvAutoUpdateData(basekit::kRtPushHeadLen + length, reinterpret_cast<BYTE*>(&head)), 1);
}

void QuoteviewsTest::PushGreeks(CIFAutoCommRcv* receiver, const GREEKS_DATA& body) {
  GREEKS_PUSH head{TIV_PUSH_GREEKS, reinterpret_cast<BYTE*>(const_cast<GREEKS_DATA*>(&body))};
  ASSERT_EQ(receiver->RcvAutoUpdateData(basekit::kGreeksPushHeadLen + static_cast<LONG>(sizeof body),
                                        reinterpret_cast<BYTE*>(&head)),
            1);
}

QuoteviewsTest::Pusher::Pusher(CIFAutoCommRcv* receiver, std::vector<RT_TICK> ticks)
    : receiver_(receiver), ticks_(std::move(ticks)) {
  Start();
}

QuoteviewsTest::Pusher::Pusher(CIFAutoCommRcv* receiver, std::vector<GREEKS_DATA> greeks)
    : receiver_(receiver), greeks_(std::move(greeks)) {
  Start();
}

void QuoteviewsTest::Pusher::Start() {
  thread_ = ::CreateThread(nullptr, 0, &Pusher::Run, this, 0, nullptr);
  EXPECT_NE(thread_, nullptr);
}

QuoteviewsTest::Pusher::~Pusher() {
  if (thread_ == nullptr) return;
  while (!Ended()) Pump();
  ::CloseHandle(thread_);
}

bool QuoteviewsTest::Pusher::Ended() { return thread_ == nullptr || ::WaitForSingleObject(thread_, 0) == WAIT_OBJECT_0; }

DWORD WINAPI QuoteviewsTest::Pusher::Run(LPVOID self) {
  auto* p = static_cast<Pusher*>(self);
  for (RT_TICK& t : p->ticks_) {
    RT_PUSH head{1, 0, 0, TIV_PUSH_TICK, reinterpret_cast<BYTE*>(&t)};
    if (p->receiver_->RcvAutoUpdateData(basekit::kRtPushHeadLen + static_cast<LONG>(sizeof t),
                                        reinterpret_cast<BYTE*>(&head)) != 1)
      ++p->refused_;
    ::Sleep(1);
  }
  for (GREEKS_DATA& g : p->greeks_) {
    GREEKS_PUSH head{TIV_PUSH_GREEKS, reinterpret_cast<BYTE*>(&g)};
    if (p->receiver_->RcvAutoUpdateData(basekit::kGreeksPushHeadLen + static_cast<LONG>(sizeof g),
                                        reinterpret_cast<BYTE*>(&head)) != 1)
      ++p->refused_;
    ::Sleep(1);
  }
  return 0;
}

bool QuoteviewsTest::ReadWhilePushing(Pusher& pusher, const std::function<void()>& read,
                                      const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  for (;;) {
    Pump();
    read();
    if (pusher.Ended() && done()) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace qvtest
