// The chart tests' application, folder, code tables, main frame and chart.
#include "chartfixture.h"

#include <cmath>
#include <cstring>

#include "basekit/kitdata.h"
#include "basekit/window_messages.h"
#include "codetables.h"
#include "instruments.h"
#include "../testinstruments.h"
#include "platform/testing/capture.h"

namespace chartfixture {

namespace {

using testinstruments::Future;
using testinstruments::Option;

// Builds what a chart test needs around one chart and takes it down again. SetUp works in a fixed
// order: the application object, an empty folder of the case's own, code tables written there and
// loaded, a main frame that answers the interest question, the underlyings, and last the chart,
// which gets the addresses of the fixture's grid and property record. Helpers then create
// positions, type ranges and read results back from that chart. A modal dialog is driven by a
// script that waits as a posted message until the dialog's own loop dispatches it. TearDown undoes
// this from the chart outwards.
constexpr UINT kRunScript = WM_APP + 61;

class TestApp : public CWinApp {
 public:
  TestApp() : CWinApp("PositionBookChartTest") {}
};

// The static's initialiser runs once per process, so later cases reuse the application, the font
// and the resource library.
void EnsureApp() {
  static bool done = [] {
    if (!AfxGetApp()) {
      auto* app = new TestApp;  // lives as long as the process
      AfxWinInit(nullptr, nullptr, const_cast<char*>(""), SW_SHOW);
      app->InitApplication();
    }
    TIV_AFX_DATA& data = TIV_AFX_DATA::GetData();
    if (data.fontNormal.GetSafeHandle() == nullptr)
      data.fontNormal.CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Sans");
    // If the library does not load, the resource handle stays as it was and the run goes on.
    if (HINSTANCE res = ::LoadLibrary("termres.dll")) AfxSetResourceHandle(res);
    return true;
  }();
  (void)done;
}

// A hidden window that runs a script on a posted message, once the modal loop pumps.
class CScriptRunner : public CWnd {
 public:
  std::function<void()> run;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kRunScript) {
      if (run) run();
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

}  // namespace

// The script must end the dialog itself, for instance by sending IDOK or IDCANCEL; otherwise
// DoModal does not return and the test hangs.
INT_PTR RunScripted(autopanel::COPBProfitChartPropertyDlg& dlg,
                    std::function<void(autopanel::COPBProfitChartPropertyDlg&)> script) {
  CScriptRunner runner;
  runner.CreateEx(0, AfxRegisterWndClass(0), "script", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0);
  runner.run = [&dlg, &script] {
    if (dlg.GetSafeHwnd() != nullptr) script(dlg);
  };
  // Posted before DoModal, which blocks: the message sits in the thread's queue until the modal
  // loop fetches it.
  runner.PostMessage(kRunScript, 0, 0);
  const INT_PTR result = dlg.DoModal();
  runner.DestroyWindow();
  return result;
}

// Counts the request even when no script is set. Without one it answers IDCANCEL at once, so a
// test that sets no script sees a cancelled dialog instead of a blocked loop.
INT_PTR TestChart::RunPropertyDialog(autopanel::COPBProfitChartPropertyDlg& dlg) {
  ++dialogs;
  if (!script) return IDCANCEL;
  return RunScripted(dlg, script);
}

// Needs positive S, K, days and volPercent, as zero days or volatility make d1 divide by zero.
// With S = K = 70000, 30 days, rate 0.035 and 20 percent, T is 0.0822, s * sq 0.0573 and d1 about
// 0.079.
BsValues BlackScholes(bool call, double S, double K, int days, double r, double volPercent) {
  const double T = days / 365.0, s = volPercent / 100.0, sq = std::sqrt(T);
  const double d1 = (std::log(S / K) + (r + 0.5 * s * s) * T) / (s * sq), d2 = d1 - s * sq;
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

void ChartTest::SetUp() {
  EnsureApp();
  runFolder_ = std::filesystem::current_path();
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  folder_ = runFolder_ / "positionbook_work" / (std::string(info->test_suite_name()) + "." + info->name());
  // Files of an earlier run would change results, such as a saved settings file that the property
  // tests expect to be missing.
  std::filesystem::remove_all(folder_);
  std::filesystem::create_directories(folder_ / "SysFiles" / "user");
  std::filesystem::create_directories(folder_ / "SysFiles" / "User");
  std::filesystem::current_path(folder_);
  // The property dialog reopens on the page it was left on, for the process: each case's
  // first one opens on the first page.
  autopanel::COPBProfitChartPropertyDlg::s_nLastPage = 0;

  instruments::InstrumentSet set;
  set.exchanges = {{"SHFE", "SHFE"}, {"CFFEX", "CFFEX"}, {"DCE", "DCE"}};
  const instruments::Instrument cu2702 = Future("SHFE", "cu2702", 2702, 10);
  const instruments::Instrument cu2703 = Future("SHFE", "cu2703", 2703, 10);
  const instruments::Instrument if2701 = Future("CFFEX", "IF2701", 2701, 0.2);
  const instruments::Instrument m2705 = Future("DCE", "m2705", 2705, 1);
  set.instruments = {cu2702, cu2703, if2701, m2705,
                     Option(cu2702, "cu2702C70000", true, 70000), Option(cu2702, "cu2702P70000", false, 70000),
                     Option(cu2702, "cu2702C72000", true, 72000), Option(cu2703, "cu2703C71000", true, 71000),
                     Option(if2701, "IO2701-C-4100", true, 4100), Option(if2701, "IO2701-C-5000", true, 5000),
                     Option(if2701, "IO2701-P-3000", false, 3000), Option(m2705, "m2705-C-3000", true, 3000)};
  instruments::WriteCodeTables(set, folder_.string());
  CCodeTableMan::ResetCodeTableOnMemory();
  // A failed assertion here skips the test body, but TearDown still runs, which is why it checks
  // its pointers for null.
  ASSERT_EQ(CCodeTableMan::SetCodeTableOnMemory(), 1) << CCodeTableMan::GetLoadProblems().GetString();
  for (const char* c : {"cu2702", "cu2702C70000", "cu2702P70000", "cu2702C72000", "IO2701-C-4100", "IO2701-C-5000",
                        "IO2701-P-3000", "m2705-C-3000"})
    Days(c, "0030");
  Days("cu2703", "0060");
  Days("cu2703C71000", "0060");

  frame_ = new testframe::CStandInMainFrame;
  ASSERT_TRUE(frame_->Create(nullptr, "Terminal"));
  AfxGetApp()->m_pMainWnd = frame_;
  CCodeTableMan::SetMainFrameWnd(frame_);
  frame_->Answer(WM_TIV_GET_CD_INTEREST, [](WPARAM, LPARAM) -> LRESULT { return 3500000; });
  host_ = new CWnd;
  ASSERT_TRUE(host_->CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                              CRect(10, 10, 910, 560), nullptr, 0));

  copper_.bVolatilityReady = 1;
  copper_.pCode = Code("cu2702");
  copper_.dLastPrice = 70000;
  copper_.dHistoricalVolatility = 20;
  // Copies the volatility and the ready flag as well, so index_ and meal_ also start at 20
  // percent.
  index_ = copper_;
  index_.pCode = Code("IF2701");
  index_.dLastPrice = 4000;
  meal_ = copper_;
  meal_.pCode = Code("m2705");
  meal_.dLastPrice = 3000;

  chart_ = new TestChart;
  ASSERT_TRUE(chart_->Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                             CRect(0, 0, 900, 550), host_, 1050));
  chart_->SetGridWnd(&grid_);
  chart_->SetProperty(&property_);
}

void ChartTest::TearDown() {
  if (chart_ != nullptr) {
    chart_->DestroyWindow();
    delete chart_;
    chart_ = nullptr;
  }
  if (host_ != nullptr) {
    host_->DestroyWindow();
    delete host_;
    host_ = nullptr;
  }
  Pump();
  CCodeTableMan::SetMainFrameWnd(nullptr);
  if (frame_ != nullptr) {
    AfxGetApp()->m_pMainWnd = nullptr;
    if (::IsWindow(frame_->GetSafeHwnd())) frame_->DestroyWindow();  // deletes itself
    frame_ = nullptr;
  }
  CCodeTableMan::ResetCodeTableOnMemory();
  // The next SetUp takes the current directory as runFolder_; without this step the work folders
  // would nest.
  std::filesystem::current_path(runFolder_);
}

CODE_TABLE* ChartTest::Code(const char* code) { return CCodeTableMan::GetCodeRecord(code, 1L); }

// Copies exactly four characters and no terminator, so days must be four digits long, like "0030".
void ChartTest::Days(const char* code, const char* days) { std::memcpy(Code(code)->szDaysLeft, days, 4); }

void ChartTest::Pump() {
  MSG msg;
  // The bound ends the loop even if a handler keeps posting new messages.
  for (int i = 0; i < 500 && ::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
    ::TranslateMessage(&msg);
    ::DispatchMessage(&msg);
  }
}

void ChartTest::Shot(CWnd* wnd, const char* name) {
  const char* dir = std::getenv("POSITIONBOOK_SCREENSHOT_DIR");
  const std::string folder = dir != nullptr ? dir : POSITIONBOOK_SCREENSHOT_DIR;
  std::filesystem::create_directories(folder);
  Pump();
  wnd->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_ERASE);
  Pump();
  CRect rc;
  wnd->GetWindowRect(&rc);
  EXPECT_TRUE(platform::test::CaptureScreenToPng(folder + "/" + name + ".png", &rc)) << name;
}

autopanel::OPB_ITEM* ChartTest::Item(const char* code, int direction, int qty, double average,
                                     autopanel::OPB_UNDERLYING* underlying) {
  auto item = std::make_unique<autopanel::OPB_ITEM>();
  std::memset(item.get(), 0, sizeof(autopanel::OPB_ITEM));
  item->bChecked = 1;
  item->pCode = Code(code);
  item->nQty = qty;
  item->bDirection = static_cast<BYTE>(direction);
  item->dAvgPrice = average;
  item->pUnderlying = underlying != nullptr ? underlying : &copper_;
  // items_ owns the position until the test object goes; growing the vector moves the owning
  // pointers, not the positions, so addresses held by the chart stay valid.
  items_.push_back(std::move(item));
  return items_.back().get();
}

void ChartTest::TypeRange(const char* start, const char* end) {
  chart_->StartBox().SetWindowTextA(start);
  chart_->EndBox().SetWindowTextA(end);
  CWnd* inner = chart_->StartBox().InnerNum();
  // Handed straight to the chart instead of the queue, so the range has been taken when TypeRange
  // returns.
  MSG enter{inner->GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
  EXPECT_TRUE(chart_->PreTranslateMessage(&enter));
}

// Clearing first drops a range typed earlier along with the legs. A failed assertion ends this
// function, not the test that called it.
void ChartTest::Show(const std::vector<autopanel::OPB_ITEM*>& items, const char* start, const char* end) {
  chart_->ClearItems();
  CPtrArray list;
  for (autopanel::OPB_ITEM* item : items) list.Add(item);
  ASSERT_EQ(chart_->SetItems(&list), 1);
  TypeRange(start, end);
}

// Returns -1 for a price between two points. Over 60000 to 80000 in steps of 160, 70080 is point
// 63 while 70000 is none.
int ChartTest::IndexOf(double x) const {
  for (int i = 0; i < chart_->GetPointCount(); ++i)
    if (std::abs(chart_->XAt(i) - x) < 1e-6) return i;
  return -1;
}

double ChartTest::ExpiryAt(double x) const {
  const int i = IndexOf(x);
  EXPECT_GE(i, 0) << x;
  return i >= 0 ? chart_->GetExpirySums()[static_cast<size_t>(i)] : 0;
}

std::string ChartTest::Text(CWnd& wnd) const {
  CString text;
  wnd.GetWindowTextA(text);
  return std::string(text.GetString());
}

std::string ChartTest::Text(CColorNumEdit& box) const {
  CString text;
  box.GetWindowTextA(text);
  return std::string(text.GetString());
}

std::string ChartTest::Item(CComboBox& list, int i) const {
  CString text;
  if (i < list.GetCount()) list.GetLBText(i, text);
  return std::string(text.GetString());
}

autopanel::OPB_SISE_DATA ChartTest::Quote(const char* code, double price, double bid, double ask) {
  autopanel::OPB_SISE_DATA q{};
  // Codes are padded with blanks and carry no terminator, so the code must fit the field.
  std::memset(q.szCode, ' ', sizeof q.szCode);
  std::memcpy(q.szCode, code, std::strlen(code));
  q.dPrice = price;
  q.dBid = bid;
  q.dAsk = ask;
  return q;
}

}  // namespace chartfixture
