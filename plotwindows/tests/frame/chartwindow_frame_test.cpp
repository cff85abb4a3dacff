// The chart window in the connected terminal: a typed account password checked by the trade
// manager comes back to the chart, a strategy's order settings reach hostsim as TR 4702 and
// a signal of the chart is shown by the terminal's signal pop-up.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

// The engine's records first: the socket layer names a macro after one of their members.
#include "stratengine/signals.h"

#include "autoorders/records.h"
#include "dock.h"
#include "labctl/tivatlchart.h"
#include "platform/testing/capture.h"
#include "platform/testing/shown.h"
#include "platform/testing/display.h"
#include "plotwindows/chartwindow.h"
#include "plotwindows/module.h"
#include "support/connected_frame.h"
#include "symboltable/symboltable.h"
#include "tradewatch/notices.h"

namespace fs = std::filesystem;

namespace chartwindowframe {

// A chart object that answers S_OK to everything.
class QuietChart : public ITivATLChart {
 public:
  STDMETHOD(QueryInterface)(REFIID, void** ppv) override {
    *ppv = this;
    return S_OK;
  }
  STDMETHOD_(ULONG, AddRef)() override { return 2; }
  STDMETHOD_(ULONG, Release)() override { return 1; }
  STDMETHOD(GetTypeInfoCount)(UINT*) override { return E_NOTIMPL; }
  STDMETHOD(GetTypeInfo)(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHOD(GetIDsOfNames)(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHOD(Invoke)(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }
#define CHARTWINDOW_FRAME_METHOD(dispid, name, params) \
  STDMETHOD(name) params override { return S_OK; }
  LABCTL_TIVATLCHART_METHODS(CHARTWINDOW_FRAME_METHOD)
#undef CHARTWINDOW_FRAME_METHOD
};

// One that keeps the password answers it is given.
class PasswordChart : public QuietChart {
 public:
  std::vector<std::pair<LONG, std::string>> answers;
  STDMETHOD(GetResponseWaitMode)() override { return 0; }
  STDMETHOD(SetPasswordStatus)(LONG nStatus, LPSTR strMsg) override {
    answers.emplace_back(nStatus, strMsg ? strMsg : "");
    return S_OK;
  }
};

class StrategyScreen : public CScreenBase {
 public:
  StrategyScreen() : CScreenBase(6001) {
    m_nChartKind = kChartRealTime;
    m_nScreenTR = 6001;
  }
  void PostNcDestroy() override {}
};

class ChartWindow : public CTivChartWindow {
 public:
  void UseChart(ITivATLChart* pChart) {
    if (m_pReal == nullptr) m_pReal = m_pChart;
    m_pChart = pChart;
  }
  ~ChartWindow() override {
    if (m_pReal != nullptr) m_pChart = m_pReal;
  }

 private:
  ITivATLChart* m_pReal = nullptr;
};

}  // namespace chartwindowframe

using namespace chartwindowframe;

namespace {

class ChartWindowFrameTest : public termtest::ConnectedFrameFixture {
 protected:
  bool WithExchange() const override { return true; }
  void SetUp() override {
    const fs::path program = fs::current_path();
    ConnectedFrameFixture::SetUp();
    if (HasFatalFailure()) return;
    // The chart control and the libraries' resources, from the program folder.
    for (const auto& entry : fs::directory_iterator(program)) {
      const std::string name = entry.path().filename().string();
      const fs::path to = fs::path(folder_->Path()) / name;
      if ((name.ends_with(".so") || name.ends_with(".res") || name == "TivLib.ini") && !fs::exists(to))
        fs::create_symlink(entry.path(), to);
    }
    ASSERT_TRUE(InitPlotwindows());
    ASSERT_TRUE(termtest::SetDemoAccount(frame_));
    CRect client;
    host_.GetClientRect(&client);
    ASSERT_TRUE(screen_.CreateEx(0, AfxRegisterWndClass(0), "strategy chart", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                                 client, &host_, 1));
    ASSERT_TRUE(window_.Create(AfxRegisterWndClass(0), "chart window", WS_CHILD | WS_VISIBLE, client, &screen_, 0));
  }
  void DestroyScreen() override {
    if (::IsWindow(window_.GetSafeHwnd())) window_.DestroyWindow();
    if (::IsWindow(screen_.GetSafeHwnd())) screen_.DestroyWindow();
  }
  PasswordChart chart_;
  StrategyScreen screen_;
  ChartWindow window_;
};

TEST_F(ChartWindowFrameTest, ATypedPasswordIsCheckedByTheTradeManagerAndAnsweredToTheChart) {
  PasswordChart& chart = chart_;
  window_.UseChart(&chart);
  ASSERT_EQ(window_.TivCheckPassword("demo01", "pw-demo01"), 1);
  ASSERT_TRUE(termtest::PumpUntil([&] { return chart.answers.size() == 1; }));
  EXPECT_EQ(chart.answers[0], std::make_pair(LONG(0), std::string()));

  ASSERT_EQ(window_.TivCheckPassword("demo01", "wrong"), 1);
  ASSERT_TRUE(termtest::PumpUntil([&] { return chart.answers.size() == 2; }));
  EXPECT_EQ(chart.answers[1].first, 2);
  EXPECT_FALSE(chart.answers[1].second.empty()) << "the trade manager's text";
}

TEST_F(ChartWindowFrameTest, AStrategysOrderSettingsReachTheServerAsTR4702) {
  // Entry price kind 22 takes the entry settings; exit kind 5 leaves the exit fields as the
  // strategy wrote them.
  std::string text(300, '0');
  std::memcpy(&text[64], "cu2701                         SHFE     ", 40);
  std::memcpy(&text[170], "2205", 4);
  std::memset(&text[210], '7', 36);
  TRADE_EXTEND_INFO record{};
  record.Entry.Buy.Setting[0] = {1, 3, 5};
  record.Entry.Buy.Setting[1] = {0, 12, 2};
  record.Entry.Buy.Setting[2] = {1, 7, 10};
  record.Entry.Sell.Setting[0] = {0, 1, 1};
  record.Entry.Sell.Setting[1] = {1, 22, 999};
  record.Exit.Buy.Setting[0] = {1, 9, 9};
  record.Setting = {1, 5, 1, 1, 30, 12, 0, 90, 3};
  window_.TivSendOrderRequest(&text[0], static_cast<int>(text.size()), &record);
  const std::string expected =
      "order settings of demo01 for cu2701, 300 bytes: kinds 22/05, entry 103005 012002 107010 001001 122999 000000, "
      "exit 777777 777777 777777 777777 777777 777777, delay 1005, modify 103012 009003";
  ASSERT_TRUE(termtest::PumpUntil(
      [&] { return folder_->Read("hostsim.log").find("TR 4702 result 0") != std::string::npos; }))
      << folder_->Read("hostsim.log");
  EXPECT_NE(folder_->Read("hostsim.log").find(expected), std::string::npos) << folder_->Read("hostsim.log");
}

TEST_F(ChartWindowFrameTest, ASignalOfTheChartIsShownByTheTerminalsSignalPopup) {
  EXPORT_SIGNAL_INFO signal;
  std::memcpy(signal.CodeInfo.shortCode, "cu2701                         SHFE     ", 40);
  std::strcpy(signal.CodeInfo.name, "沪铜2701");
  signal.CodeInfo.subCategory = 4;
  signal.CodeInfo.secondCategory = 21;
  signal.Excute = 0;
  signal.StrategyName = "均线交叉策略";
  signal.PeriodText = "5分";
  signal.Contracts = 2;
  signal.Type = 1;
  signal.Price = 78120;
  TIVLOG_INFO log{};
  const INT_PTR before = CTivPopupControl::GetPopupControlList()->GetSize();
  window_.ChartInterface()->TivSetRiseSignal(&signal, &log);
  ASSERT_EQ(CTivPopupControl::GetPopupControlList()->GetSize(), before + 1);
  auto* popup = static_cast<CTivPopupControl*>(CTivPopupControl::GetPopupControlList()->GetAt(before));
  for (int i = 0; i < 300 && popup->GetPopupState() != xtpPopupStateShow; ++i) {
    platform::test::PumpMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(popup->GetPopupState(), xtpPopupStateShow);
  const fs::path dir = PLOTWINDOWS_SCREENSHOT_DIR;
  fs::create_directories(dir);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(popup->GetSafeHwnd(), (dir / "chart_signal_popup.png").string()));
  // What it shows: the signal's strategy, symbol, price and a buy in red, each value drawn
  // in its colour at the right of its cell, inside the pop-up on the work area.
  popup->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  platform::test::PumpMessages();
  CRect work, shown, both;
  ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  popup->GetWindowRect(&shown);
  EXPECT_TRUE(both.IntersectRect(&shown, &work) && both == shown) << "the pop-up inside the work area";
  const struct {
    const char* caption;
    COLORREF colour;
  } values[] = {{"均线交叉策略", RGB(0, 0, 0)}, {"78,120", RGB(0, 0, 0)}, {"买入", RGB(255, 0, 0)}};
  for (const auto& v : values) {
    SCOPED_TRACE(v.caption);
    CXTPPopupItem* item = nullptr;
    for (int i = 0; i < popup->GetItemCount(); ++i)
      if (popup->GetItem(i)->GetCaption() == v.caption) item = popup->GetItem(i);
    ASSERT_NE(item, nullptr) << "shown";
    CRect cell = item->GetRect();
    popup->ClientToScreen(&cell);
    const CRect ink = platform::test::ColourBox(cell, v.colour);
    ASSERT_FALSE(ink.IsRectEmpty()) << "in its colour";
    EXPECT_GE(ink.left, cell.left);
    EXPECT_GE(ink.right, cell.right - 6) << "at the right of its cell";
    EXPECT_LE(ink.right, cell.right);
  }
}

}  // namespace
