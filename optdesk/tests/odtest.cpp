// The option analysis tests' application, main window, folders and code tables.
#include "odtest.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "basekit/kitdata.h"
#include "basekit/profile.h"
#include "codetables.h"
#include "optdesk/module.h"
#include "platform/testing/capture.h"

namespace fs = std::filesystem;

namespace odtest {

namespace {

constexpr UINT kRunScript = WM_APP + 40;

class TestApp : public CWinApp {
 public:
  TestApp() : CWinApp("OptdeskTest") {}
};

// The static initialiser runs its lambda once per process, so later calls do nothing and all tests
// share one application, its fonts and its resources.
void EnsureApp() {
  static bool done = [] {
    if (!AfxGetApp()) {
      auto* a = new TestApp;  // lives as long as the process
      AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
      a->InitApplication();
    }
    TIV_AFX_DATA& data = TIV_AFX_DATA::GetData();
    auto make = [](CFont& font, int height, int weight) {
      // A negative height asks for the character height, here 12 pixels; a font that already has a
      // handle is left as it is.
      if (font.GetSafeHandle() == nullptr)
        font.CreateFont(-height, 0, 0, 0, weight, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "宋体");
    };
    make(data.fontNormal, 12, FW_NORMAL);
    make(data.fontBold, 12, FW_BOLD);
    if (HINSTANCE res = ::LoadLibrary("termres.dll")) AfxSetResourceHandle(res);
    InitOptdesk();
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
  // The product is the text before the first digit: "cu2702" gives "cu".
  in.product = code.substr(0, code.find_first_of("0123456789"));
  in.productName = in.product;
  in.month = month;
  in.multiplier = 5;
  in.tick = 10;
  in.openDate = 20260101;
  // Month 2702 becomes 20270215, the 15th of that month.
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
  // The digits of the underlying give the month, "cu2702" giving 2702, so option and future expire
  // alike.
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

}  // namespace

void OptdeskTest::SetUp() {
  EnsureApp();
  // Kept before the folder changes, because TearDown returns to it; relative paths such as
  // .\SysFiles in the tests are resolved against the current folder.
  dist_ = fs::current_path().string();
  // mkdtemp writes the final name over the six X characters, so it needs an array it may change.
  char pattern[] = "/tmp/optdesk-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  temp_ = pattern;
  ASSERT_TRUE(::SetCurrentDirectory(temp_.c_str()));
  fs::create_directories(temp_ + "/SysFiles/User");
  // The paths in use spell the folder both ways and file names here are case-sensitive, so both
  // have to exist.
  fs::create_directories(temp_ + "/SysFiles/user");
  CCodeTableMan::ResetCodeTableOnMemory();
  frame_ = new testframe::CStandInMainFrame;
  ASSERT_TRUE(frame_->Create(nullptr, "Terminal"));
  AfxGetApp()->m_pMainWnd = frame_;
  CCodeTableMan::SetMainFrameWnd(frame_);
  host_ = new CWnd;
  ASSERT_TRUE(host_->CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                              CRect(20, 20, 1120, 720), nullptr, 0));
}

// Order matters: the host goes first with its children, the pump then delivers what they left in
// the queue while the frame still lives, and the application and the code tables let go of the
// frame before it is destroyed.
void OptdeskTest::TearDown() {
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
  // With an error code remove_all does not throw on a file it cannot remove, so leftovers do not
  // fail the test.
  std::error_code ignored;
  if (!temp_.empty()) fs::remove_all(temp_, ignored);
}

instruments::InstrumentSet OptdeskTest::StandardSet() {
  instruments::InstrumentSet set;
  set.exchanges = {{"CFFEX", "CFFEX"}, {"SHFE", "SHFE"}};
  auto& v = set.instruments;
  v.push_back(Future("CFFEX", "IF2701", 2701));
  v.push_back(Future("SHFE", "cu2702", 2702));
  v.push_back(Future("SHFE", "cu2703", 2703));
  v.push_back(Option("cu2702C70000", "cu2702", true, 70000));
  v.push_back(Option("cu2702P70000", "cu2702", false, 70000));
  v.push_back(Option("cu2703C71000", "cu2703", true, 71000));
  return set;
}

// Not part of SetUp: a test that needs codes calls it. The tables are written to the temporary
// folder, which SetUp has made the current one.
void OptdeskTest::LoadStandard() {
  instruments::WriteCodeTables(StandardSet(), temp_);
  ASSERT_EQ(CCodeTableMan::SetCodeTableOnMemory(), 1) << CCodeTableMan::GetLoadProblems().GetString();
}

std::string OptdeskTest::File(const std::string& relative) const { return temp_ + "/" + relative; }

std::string OptdeskTest::Key(const char* file, const char* section, const char* key) {
  CProfile profile(file, section);
  return std::string(profile.GetProfileStringA(key, "").GetString());
}

void OptdeskTest::Pump() {
  MSG msg;
  // The limit of 500 keeps a window that posts to itself without end from hanging the test.
  for (int i = 0; i < 500 && ::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
    ::TranslateMessage(&msg);
    ::DispatchMessage(&msg);
  }
}

void OptdeskTest::Shot(CWnd* wnd, const char* name) {
  const char* dir = std::getenv("OPTDESK_SCREENSHOT_DIR");
  const std::string folder = dir != nullptr ? dir : OPTDESK_SCREENSHOT_DIR;
  fs::create_directories(folder);
  // What is pending is handled and the window fully repainted first, since the picture is taken
  // from the screen and not from the window.
  Pump();
  wnd->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_ERASE);
  CRect rc;
  wnd->GetWindowRect(&rc);
  EXPECT_TRUE(platform::test::CaptureScreenToPng(folder + "/" + name + ".png", &rc)) << name;
}

BsValues BlackScholes(bool call, double S, double K, int days, double r, double volPercent) {
  // days and volPercent must be above 0, as d1 divides by s * sq. A volatility of 20 is used as
  // 0.2, and 73 days are 0.2 years.
  const double T = days / 365.0, s = volPercent / 100.0, sq = std::sqrt(T);
  const double d1 = (std::log(S / K) + (r + 0.5 * s * s) * T) / (s * sq), d2 = d1 - s * sq;
  // The normal distribution function, from erfc; N(0) is 0.5 * erfc(0) = 0.5.
  auto N = [](double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); };
  const double pdf = std::exp(-0.5 * d1 * d1) / std::sqrt(2.0 * M_PI), disc = K * std::exp(-r * T);
  BsValues v{};
  v.gamma = pdf / (S * s * sq);
  v.vega = S * pdf * sq / 100.0;
  if (call) {
    v.price = S * N(d1) - disc * N(d2);
    v.delta = N(d1);
    v.theta = (-S * pdf * s / (2 * sq) - r * disc * N(d2)) / 365.0;
    v.rho = T * disc * N(d2) / 100.0;
  } else {
    v.price = disc * N(-d2) - S * N(-d1);
    v.delta = N(d1) - 1;
    v.theta = (-S * pdf * s / (2 * sq) + r * disc * N(-d2)) / 365.0;
    v.rho = -T * disc * N(-d2) / 100.0;
  }
  return v;
}

std::string CScriptedConditionDlg::Text(UINT id) {
  CString text;
  GetDlgItemText(static_cast<int>(id), text);
  return std::string(text.GetString());
}

void CScriptedConditionDlg::SetText(UINT id, const char* text) { SetDlgItemText(static_cast<int>(id), text); }

void CScriptedConditionDlg::Click(UINT id) {
  CWnd* control = GetDlgItem(static_cast<int>(id));
  // Sends what a pressed button sends to its parent and returns after the dialog has handled it.
  SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control->GetSafeHwnd()));
}

BOOL CScriptedConditionDlg::OnInitDialog() {
  const BOOL result = COptConditionSettingDlg::OnInitDialog();
  // Posted and not called, so the script runs from the modal loop once the dialog is fully set up,
  // and may close it.
  PostMessage(kRunScript, 0, 0);
  return result;
}

LRESULT CScriptedConditionDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kRunScript) {
    if (script_) script_(*this);
    return 0;
  }
  return COptConditionSettingDlg::WindowProc(message, wParam, lParam);
}

}  // namespace odtest
