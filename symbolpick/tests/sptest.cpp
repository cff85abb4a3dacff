// The symbol selection tests' application, main window, folders and code tables.
#include "sptest.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "basekit/kitdata.h"
#include "basekit/window_messages.h"
#include "codetables.h"
#include "gateway/commdef.h"
#include "platform/testing/capture.h"

namespace fs = std::filesystem;

namespace sptest {

namespace {

class TestApp : public CWinApp {
 public:
  TestApp() : CWinApp("SymbolPickTest") {}
};

// The lambda behind the static runs once per process, so later tests find the application, fonts
// and resources in place. The first call has to come while the starting folder is still current,
// because termres.dll is loaded by its bare name.
void EnsureApp() {
  static bool done = [] {
    if (!AfxGetApp()) {
      auto* a = new TestApp;  // lives as long as the process
      AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
      a->InitApplication();
    }
    ::InitCommonControls();
    TIV_AFX_DATA& data = TIV_AFX_DATA::GetData();
    // A font that already has a handle is kept. The minus sign makes 12 a character height instead
    // of a cell height.
    auto make = [](CFont& font, int height, int weight) {
      if (font.GetSafeHandle() == nullptr)
        font.CreateFont(-height, 0, 0, 0, weight, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "宋体");
    };
    make(data.fontNormal, 12, FW_NORMAL);
    make(data.fontBold, 12, FW_BOLD);
    make(data.fontSmall, 12, FW_NORMAL);
    make(data.fontSmallBold, 12, FW_BOLD);
    if (HINSTANCE res = ::LoadLibrary("termres.dll")) AfxSetResourceHandle(res);
    return true;
  }();
  (void)done;
}

// The instrument set takes UTF-8 names; plain literals are in the system code page.
std::string Utf8(const char* text) { return text; }

}  // namespace

// Without a product, the text before the first digit is taken: cu2702 gives cu. The month is
// written as year and month, so 2705 gives 20000000 + 270500 + 15 = 20270515 for the expiry and
// delivery dates.
instruments::Instrument Future(const std::string& exchange, const std::string& code, int month,
                               const std::string& product) {
  instruments::Instrument in;
  in.exchange = exchange;
  in.code = code;
  in.name = code;
  in.kind = instruments::Kind::Future;
  in.product = product.empty() ? code.substr(0, code.find_first_of("0123456789")) : product;
  in.productName = in.product + "fut";
  in.month = month;
  in.multiplier = 10;
  in.tick = 1;
  in.openDate = 20260101;
  in.expireDate = 20000000 + month * 100 + 15;
  in.startDelivDate = in.endDelivDate = in.expireDate;
  in.preSettle = 100;
  in.upperLimit = 110;
  in.lowerLimit = 90;
  in.longMargin = in.shortMargin = 0.1;
  in.maxLimitVolume = 500;
  in.file = exchange + ".csv";
  return in;
}

// Starts from a future of the underlying's month, then replaces what differs: the delivery dates
// are cleared while the expiry date stays. The underlying needs at least one digit, since substr
// throws std::out_of_range without one.
instruments::Instrument Option(const std::string& exchange, const std::string& code, const std::string& series,
                               const std::string& underlying, bool call, double strike) {
  const int month = std::atoi(underlying.substr(underlying.find_first_of("0123456789")).c_str());
  instruments::Instrument in = Future(exchange, code, month, series + "_o");
  in.kind = call ? instruments::Kind::Call : instruments::Kind::Put;
  in.underlying = underlying;
  in.series = series;
  in.strike = strike;
  in.startDelivDate = in.endDelivDate = 0;
  return in;
}

// The handlers keep `this`, so the records must live as long as the frame can call them.
// strikeOrder is read at each message, which lets a test set it after SetUp.
void MainFrameRecords::AnswerOn(testframe::CStandInMainFrame& frame) {
  frame.lTradingDate = 20261216;
  frame.Answer(6626, [this](WPARAM, LPARAM) { return strikeOrder; });  // the strike order
  frame.Answer(WM_TIV_REQUEST_DATA, [this](WPARAM wParam, LPARAM lParam) -> LRESULT {
    auto* head = reinterpret_cast<DATA_REQHEADER*>(lParam);
    // Byte 40 of the request holds a pointer to the body, not the body itself. Its 40 bytes are
    // copied by length, so zero bytes inside the fields stay in the string.
    const char* body = *reinterpret_cast<char* const*>(reinterpret_cast<const char*>(lParam) + 40);
    // As the terminal's main frame takes it: wParam is the requesting window's handle.
    requests.push_back({reinterpret_cast<HWND>(wParam), head->nTrCode, std::string(body, 40)});
    return 1;
  });
}

// A failed ASSERT ends SetUp early, yet GoogleTest still calls TearDown. That is why TearDown
// checks the windows and temp_ before it uses them.
void SymbolPickTest::SetUp() {
  EnsureApp();
  dist_ = fs::current_path().string();
  char pattern[] = "/tmp/symbolpick-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  temp_ = pattern;
  // The resource library is found from the program folder, which the test replaces.
  ASSERT_TRUE(::SetCurrentDirectory(temp_.c_str()));
  CCodeTableMan::ResetCodeTableOnMemory();
  frame_ = new CTestMainFrame;
  ASSERT_TRUE(frame_->Create(nullptr, "Terminal"));
  AfxGetApp()->m_pMainWnd = frame_;
  CCodeTableMan::SetMainFrameWnd(frame_);
  host_ = new CWnd;
  ASSERT_TRUE(host_->CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                              CRect(40, 40, 640, 440), nullptr, 0));
}

void SymbolPickTest::TearDown() {
  if (host_) {
    host_->DestroyWindow();
    delete host_;
    host_ = nullptr;
  }
  CCodeTableMan::ResetCodeTableOnMemory();
  CCodeTableMan::SetMainFrameWnd(nullptr);
  if (frame_) {
    // MFC posts WM_QUIT when the thread's main window is destroyed. Clearing the pointer first
    // keeps that message out of the next test's loop.
    AfxGetApp()->m_pMainWnd = nullptr;
    if (::IsWindow(frame_->GetSafeHwnd())) frame_->DestroyWindow();  // deletes itself
    frame_ = nullptr;
  }
  ::SetCurrentDirectory(dist_.c_str());
  std::error_code ignored;
  if (!temp_.empty()) fs::remove_all(temp_, ignored);
}

void SymbolPickTest::Load(const instruments::InstrumentSet& set) {
  // The tables go to temp_, which SetUp made the current folder, so the loader needs no path. A
  // failed ASSERT leaves only Load; the calling test goes on.
  instruments::WriteCodeTables(set, temp_);
  ASSERT_EQ(CCodeTableMan::SetCodeTableOnMemory(), 1) << CCodeTableMan::GetLoadProblems().GetString();
}

instruments::InstrumentSet SymbolPickTest::StandardSet() {
  instruments::InstrumentSet set;
  // The order matters to the dialog tests: an exchange's filter button is 2 plus its position
  // here, so DCE is button 4.
  set.exchanges = {{"CFFEX", Utf8(u8"中金所")}, {"SHFE", Utf8(u8"上期所")}, {"DCE", Utf8(u8"大商所")}};
  auto& v = set.instruments;
  v.push_back(Future("CFFEX", "IF2701", 2701));
  v.push_back(Future("SHFE", "cu2702", 2702));
  v.push_back(Future("SHFE", "cu2703", 2703));
  v.push_back(Option("SHFE", "cu2702C70000", "cu2702", "cu2702", true, 70000));
  v.push_back(Option("SHFE", "cu2702P70000", "cu2702", "cu2702", false, 70000));
  v.push_back(Future("DCE", "m2705", 2705));
  v.push_back(Future("DCE", "m2709", 2709));
  v.push_back(Future("DCE", "m2801", 2801));
  // One chain over three months; calls and puts share strikes.
  for (const char* u : {"m2705", "m2709", "m2801"}) {
    for (int strike : {2800, 2900, 3000}) {
      v.push_back(Option("DCE", std::string(u) + "-C-" + std::to_string(strike), "m", u, true, strike));
      v.push_back(Option("DCE", std::string(u) + "-P-" + std::to_string(strike), "m", u, false, strike));
    }
  }
  return set;
}

void SymbolPickTest::Pump() {
  MSG msg;
  // The limit of 200 messages lets Pump return even when windows keep posting new ones.
  for (int i = 0; i < 200 && ::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
    if (!AfxGetApp()->PreTranslateMessage(&msg)) {
      ::TranslateMessage(&msg);
      ::DispatchMessage(&msg);
    }
  }
}

std::string SymbolPickTest::Text(CWnd& w) {
  CString s;
  w.GetWindowText(s);
  return s.GetString();
}

void SymbolPickTest::Shot(const RECT& rc, const char* name) {
  const char* dir = std::getenv("SYMBOLPICK_SCREENSHOT_DIR");
  const std::string folder = dir != nullptr ? dir : SYMBOLPICK_SCREENSHOT_DIR;
  fs::create_directories(folder);
  Pump();
  ::UpdateWindow(nullptr);
  EXPECT_TRUE(platform::test::CaptureScreenToPng(folder + "/" + name + ".png", &rc)) << name;
}

}  // namespace sptest
