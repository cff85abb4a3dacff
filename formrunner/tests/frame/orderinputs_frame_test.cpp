// The order price and order count controls in the connected terminal: the price window's
// own snapshot and registration answered by hostsim following the simulated exchange, its
// followed price on the exchange's ticks, the special-price request field, and both pickers
// opened and answered by synthetic clicks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "basekit/convert.h"
#include "cx_engine.h"
#include "dealpad/presets.h"
#include "dealpad/priceselect.h"
#include "dock.h"
#include "formparts/orderinputs.h"
#include "formrunner/orderinputs.h"
#include "formrunner/screen.h"
#include "formwindow/hostwindow.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "screentest.h"
#include "support/connected_frame.h"
#include "symboltable/symboltable.h"
#include "widgetplus/edits.h"

namespace {

using termtest::PumpUntil;

constexpr int kJongCode = 50;

// The host, with the data of every request the screen hands it.
class RecordingHost : public CScriptBaseWnd {
 public:
  std::vector<std::string> requests;
  int OnSetBaseFormReqData(void* pScreen, BYTE* pDescriptor, int nContinuation) override {
    const auto* request = reinterpret_cast<const SCRIPT_REQUEST*>(pDescriptor);
    if (request != nullptr && request->pData != nullptr && request->nDataLen > 0)
      requests.emplace_back(reinterpret_cast<const char*>(request->pData), static_cast<size_t>(request->nDataLen));
    return CScriptBaseWnd::OnSetBaseFormReqData(pScreen, pDescriptor, nContinuation);
  }
};

// Runs the step on the thread's visible dialog every 20 ms until it answers true; a dialog
// still open after about ten seconds is closed, so that a failing step cannot hang the test.
std::function<bool(HWND)> g_step;
int g_ticks = 0;
bool g_dialogSeen = false;

BOOL CALLBACK FindDialog(HWND hwnd, LPARAM lParam) {
  if (::IsWindowVisible(hwnd) && dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(hwnd)) != nullptr) {
    *reinterpret_cast<HWND*>(lParam) = hwnd;
    return FALSE;
  }
  return TRUE;
}

void CALLBACK StepTimer(HWND, UINT, UINT_PTR id, DWORD) {
  HWND dialog = nullptr;
  ::EnumThreadWindows(::GetCurrentThreadId(), FindDialog, reinterpret_cast<LPARAM>(&dialog));
  if (dialog == nullptr) return;
  g_dialogSeen = true;
  if (++g_ticks > 500) {
    ADD_FAILURE() << "the picker step never finished";
    ::KillTimer(nullptr, id);
    ::PostMessage(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
    return;
  }
  if (g_step && g_step(dialog)) {
    ::KillTimer(nullptr, id);
    g_step = nullptr;
  }
}

void WhenDialog(std::function<bool(HWND)> step) {
  g_step = std::move(step);
  g_ticks = 0;
  g_dialogSeen = false;
  ::SetTimer(nullptr, 0, 20, StepTimer);
}

CPoint CentreOf(CWnd* wnd) {
  CRect rect;
  wnd->GetWindowRect(&rect);
  return rect.CenterPoint();
}

// A click on the screen, into a window whose top-level window is active (a first click on an
// inactive one may be taken for its activation).
void Click(CWnd* top, CPoint at) {
  top->SetActiveWindow();
  platform::test::InjectClick(platform::test::Button::Left, at.x, at.y);
}

// Clicks a picker button until its dialog opens (a click landing while the host is still
// being activated can be lost) and waits until the dialog's step has answered.
bool OpenPicker(CWnd* top, CWnd* button, const std::function<bool()>& answered) {
  for (int attempt = 0; attempt < 3 && !g_dialogSeen; ++attempt) {
    Click(top, CentreOf(button));
    termtest::PumpUntil([&] { return g_dialogSeen || answered(); }, 2000);
  }
  return termtest::PumpUntil(answered, 5000);
}

std::string ShotPath(const std::string& name) {
  const std::string folder = FORMRUNNER_SCREENSHOT_DIR;
  std::filesystem::create_directories(folder);
  return folder + "/" + name + ".png";
}

class OrderInputsFrameTest : public termtest::ConnectedFrameFixture {
 protected:
  bool WithExchange() const override { return true; }
  CSize HostSize() const override { return CSize(460, 200); }
  void SetUp() override {
    ::CoInitialize(nullptr);  // the form reader's documents
    program_ = std::filesystem::current_path();
    ConnectedFrameFixture::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(termtest::SetDemoAccount(frame_));
    ASSERT_EQ(exchange_.Command("tick").rfind("OK", 0), 0u);
    std::filesystem::create_directories(folder_->File("TRTable"));
    for (const char* name : {"T0001.tbl", "DataControl.dct"})
      std::filesystem::copy_file(program_ / "TRTable" / name, folder_->File(std::string("TRTable/") + name),
                                 std::filesystem::copy_options::overwrite_existing);
    WriteForm();
    ASSERT_TRUE(owner_.CreateEx(0, AfxRegisterWndClass(0), "screen", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                                CRect(0, 0, 460, 200), &host_, 1));
    host = new RecordingHost;
    ASSERT_TRUE(host->Create(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 460, 200), &owner_, 1,
                             CString("0215"), CString("orders")));
    ASSERT_NE(Manager(), nullptr);
    price = dynamic_cast<CQVOrderPrice*>(Manager()->GetControls().at(0));
    count = dynamic_cast<CQVOrderCount*>(Manager()->GetControls().at(1));
    ASSERT_NE(price, nullptr);
    ASSERT_NE(count, nullptr);
    cu = CCodeTableMan::GetCodeRecord("cu2701", 1);
    ASSERT_NE(cu, nullptr);
  }
  void DestroyScreen() override {
    delete host;
    host = nullptr;
    if (::IsWindow(owner_.GetSafeHwnd())) owner_.DestroyWindow();
  }
  // A price edit with spin and picker whose special price feeds TR 1's key field, and a count
  // with its quick counts, both following symbol control 50.
  void WriteForm() {
    screentest::CFormWriter form(CSize(460, 200));
    auto* p = form.AddAs<formparts::CBaseOrderPrice>("OrderPrice", "Price", CRect(10, 10, 210, 34), 1);
    p->SetControlMode(1);
    p->SetShowBtn(TRUE);
    p->SetJongCodeCtrlID(kJongCode);
    p->SetTRID(1);
    p->SetREQDID(1000);
    p->SetREQDataIndex(99);  // the price itself feeds no field
    p->SetSPREQDataIndex(1);
    auto* q = form.AddAs<formparts::CBaseOrderCount>("OrderCount", "Qty", CRect(10, 50, 330, 74), 2);
    q->SetJongCodeCtrlID(kJongCode);
    form.SetScript("", screentest::AllEvents());
    std::filesystem::create_directories(folder_->File("map/Builder"));
    form.Write(folder_->File("map/Builder"), "orders");
  }
  CScreenManager* Manager() const {
    return host != nullptr && host->GetWrappingScreen() != nullptr ? host->GetWrappingScreen()->GetScreenManager()
                                                                    : nullptr;
  }
  CScriptPriceWnd* PriceWnd() const { return price->GetPriceWnd(); }
  static std::string Text(CColorNumEdit* edit) {
    CString text;
    edit->GetWindowTextA(text);
    return text.GetString();
  }
  static double Number(const std::string& text) { return std::atof(ReConvComma(CString(text.c_str()))); }
  double ExchangeLast() {
    double last = 0;
    exchange_.WithEngine([&](ctpsim::Engine& e) {
      if (const ctpsim::InstrumentState* s = e.market().Find("cu2701")) last = s->last;
    });
    return last;
  }
  // Hands cu2701 to the inputs and waits for the window's snapshot.
  void HandOver() {
    Manager()->HandCodeToOrderInputs(kJongCode, cu);
    ASSERT_TRUE(PumpUntil([&] { return PriceWnd()->GetPricebyType(formwidgets::kPriceCurrent) !=
                                       formwidgets::kMissingPrice; }));
  }

  std::filesystem::path program_;
  CScreenBase owner_;
  RecordingHost* host = nullptr;
  CQVOrderPrice* price = nullptr;
  CQVOrderCount* count = nullptr;
  CODE_TABLE* cu = nullptr;
};

TEST_F(OrderInputsFrameTest, ThePriceTakesItsOwnSnapshotAndFollowsTheExchangesTicks) {
  HandOver();
  const std::string snap = Snapshot(cu);
  ASSERT_GE(snap.size(), 537u);
  auto field = [&](size_t at) { return ConvertStringToDouble(CString(snap.substr(at, 16).c_str())); };
  EXPECT_EQ(PriceWnd()->GetPricebyType(1), field(173));
  EXPECT_EQ(PriceWnd()->GetPricebyType(7), field(40));
  EXPECT_EQ(PriceWnd()->GetPricebyType(13), field(189));
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(PriceWnd()->GetPricebyType(6 - i), field(257 + 52 * i)) << "ask " << i + 1;
    EXPECT_EQ(PriceWnd()->GetPricebyType(8 + i), field(283 + 52 * i)) << "bid " << i + 1;
  }
  EXPECT_EQ(Number(Text(PriceWnd()->GetEditWnd())), field(40)) << "the buy side's default price";
  EXPECT_EQ(PriceWnd()->GetRegisteredCode(), cu);
  EXPECT_EQ(count->GetCountWnd()->GetCodeTable(), cu);

  // Registered with option 3: the exchange's quotes reach the window, which follows them.
  price->SetPriceType(formwidgets::kPriceCurrent, 1);
  bool followed = false;
  for (int i = 0; i < 60 && !followed; ++i) {
    ASSERT_EQ(exchange_.Command("tick").rfind("OK", 0), 0u);
    const double last = ExchangeLast();
    followed = i >= 3 && PumpUntil([&] { return Number(Text(PriceWnd()->GetEditWnd())) == last; }, 500);
  }
  EXPECT_TRUE(followed) << Text(PriceWnd()->GetEditWnd()) << " against " << ExchangeLast();
  EXPECT_EQ(PriceWnd()->GetPricebyType(7), ExchangeLast());

  // The special-price field of TR 1 carries the current price.
  host->requests.clear();
  EXPECT_NE(Manager()->SendTRRequest(1, FALSE), 0);
  ASSERT_FALSE(host->requests.empty());
  char digits[16];
  std::snprintf(digits, sizeof digits, "%d", static_cast<int>(price->GetCurrentPrice()));
  EXPECT_NE(host->requests.back().find(digits), std::string::npos) << host->requests.back();

  PumpUntil([] { return false; }, 100);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(host->GetSafeHwnd(), ShotPath("userscreen-order-inputs")));
}

TEST_F(OrderInputsFrameTest, BothPickersRunModelesslyAndAnswerASyntheticClick) {
  HandOver();
  // The price picker: it asks its own quote, then a click on a row takes that row's price.
  int picked = dealpad::kNoPricePicked;
  WhenDialog([&](HWND hDlg) {
    auto* dlg = dynamic_cast<CPriceSelectGetCurrentDlg*>(CWnd::FromHandlePermanent(hDlg));
    if (dlg == nullptr || dlg->IsWaiting() || dlg->Grid().GetNumberRows() == 0) return false;
    EXPECT_TRUE(frame_->IsWindowEnabled()) << "the terminal keeps working";
    platform::test::PumpMessages();
    EXPECT_TRUE(platform::test::CaptureWindowToPng(hDlg, ShotPath("userscreen-price-picker")));
    const LONG row = dlg->Grid().GetTopRow() + 2;
    CString text;
    dlg->Grid().QuickGetText(1, row, &text);
    picked = dealpad::PickedPriceFromText(text);
    RECT cell{};
    dlg->Grid().GetCellRect(1, row, &cell);
    CRect rect(cell);
    dlg->Grid().m_CUGGrid->ClientToScreen(&rect);
    Click(CWnd::FromHandle(hDlg), rect.CenterPoint());
    return true;
  });
  ASSERT_TRUE(OpenPicker(&host_, PriceWnd()->GetPickerWnd(), [&] { return picked != dealpad::kNoPricePicked; }));
  ASSERT_NE(picked, dealpad::kNoPricePicked);
  EXPECT_EQ(std::llround(Number(Text(PriceWnd()->GetEditWnd()))), picked) << "copper has no decimals";

  // The quantity picker: a click on a preset cell takes its number.
  CScriptCountWnd* counts = count->GetCountWnd();
  WhenDialog([&](HWND hDlg) {
    auto* dlg = dynamic_cast<CNumSelectDlg*>(CWnd::FromHandlePermanent(hDlg));
    if (dlg == nullptr || dlg->Grid().GetNumberRows() == 0) return false;
    platform::test::PumpMessages();
    EXPECT_TRUE(platform::test::CaptureWindowToPng(hDlg, ShotPath("userscreen-count-picker")));
    RECT cell{};
    dlg->Grid().GetCellRect(1, 1, &cell);  // row 2, column 2 of the futures presets: 6
    CRect rect(cell);
    dlg->Grid().m_CUGGrid->ClientToScreen(&rect);
    Click(CWnd::FromHandle(hDlg), rect.CenterPoint());
    return true;
  });
  EXPECT_TRUE(OpenPicker(&host_, counts->GetPickerWnd(), [&] { return Text(counts->GetEditWnd()) == "6"; }));
  EXPECT_EQ(Text(counts->GetEditWnd()), "6");
}

}  // namespace
