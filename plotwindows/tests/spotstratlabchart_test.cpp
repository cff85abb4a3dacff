// The automation screen's pop-up chart, made as that screen makes it: a pop-up tool window of
// its class, the chart set-up, then the title. Its close button, the drag by any client point,
// the smallest size, the symbols an opener may give and the title without an argument.
#include <cstring>
#include <filesystem>

#include "hostfixture.h"
#include "labctl/tivatlchart.h"
#include "platform/testing/capture.h"
#include "platform/testing/display.h"
#include "plotwindows/module.h"
#include "plotwindows/spotstratlabchart.h"
#include "basekit/scriptchart.h"
#include "symbolpick/codelists.h"
#include "symboltable/symboltable.h"
#include "tablekit/layer.h"

namespace fs = std::filesystem;
using platform::test::Button;

namespace spottest {

// Stands in for the history record that the frame hands out by address, so a test can set the
// symbol last chosen. It is one static record for the whole run and keeps its content from test to
// test.
GTS_HISTORY_FILE& History() {
  static GTS_HISTORY_FILE file{};
  return file;
}

// Builds the pop-up for each test in the order it needs: register the window class, create the
// window with its thick frame, show it. The chart is there once creation has finished, which the
// tests rely on when they ask for it without further set-up.
class SpotChartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hosttest::StartProgram();
    ASSERT_TRUE(IsPlotwindowsReady());
    hosttest::Frame().Answer(WM_TIV_GET_FRAME_VALUE_C,
                             [](WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(&History()); });
    WNDCLASS wc{};
    // The class stays registered for the whole process while SetUp runs for each test, so later
    // tests find it here and skip the registration.
    if (!::GetClassInfo(AfxGetInstanceHandle(), TIV_SPOT_POPUP_CLASS, &wc)) {
      wc.style = CS_DBLCLKS;
      wc.lpfnWndProc = ::DefWindowProc;
      wc.hInstance = AfxGetInstanceHandle();
      wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
      wc.lpszClassName = TIV_SPOT_POPUP_CLASS;
      ASSERT_TRUE(AfxRegisterClass(&wc));
    }
    ASSERT_TRUE(popup_.CreateEx(WS_EX_TOOLWINDOW, TIV_SPOT_POPUP_CLASS, "", WS_POPUP | WS_THICKFRAME | WS_CLIPCHILDREN,
                                CRect(300, 200, 900, 600), AfxGetMainWnd(), 0));
    popup_.ShowWindow(SW_SHOW);
    platform::test::PumpMessages();
  }
  void TearDown() override {
    if (::IsWindow(popup_.GetSafeHwnd())) popup_.DestroyWindow();
    platform::test::PumpMessages();
  }
  // A client point of the pop-up on the screen.
  CPoint OnScreen(CPoint point) {
    // Injected mouse input and WM_NCHITTEST both take screen coordinates, while the tests name
    // client points.
    popup_.ClientToScreen(&point);
    return point;
  }
  CPoint ExitCentre() { return popup_.GetExitButtonRect().CenterPoint(); }

  CTivSpotStratlabChart popup_;
};

TEST_F(SpotChartTest, HoldsAKindOneChartBelowItsStrip) {
  EXPECT_EQ(popup_.GetChartTypeArgument(), 1);
  EXPECT_EQ(popup_.IsShowSiseGrid(), 0);
  EXPECT_EQ(popup_.IsSpotTradeExcuteApplyStatus(), 0);
  CTivChartBase* chart = popup_.GetChartWindow();
  ASSERT_NE(chart, nullptr);
  ASSERT_NE(chart->GetATLChart(), nullptr);
  EXPECT_EQ(chart->GetToolBar(), nullptr);
  EXPECT_EQ(chart->GetDlgCtrlID(), 0);
  unsigned int limits = 0;
  chart->TivGetLimitAbility(limits);
  EXPECT_EQ(limits, 0x980500u);
  CRect client, placed;
  popup_.GetClientRect(&client);
  chart->GetWindowRect(&placed);
  popup_.ScreenToClient(&placed);
  // The chart's screen rectangle was converted to the pop-up's client area first, so this says:
  // full width, starting below a strip 18 pixels high. The button is a 12 by 12 square in that
  // strip; with a client width of 600 it would span x 586 to 598.
  EXPECT_EQ(placed, CRect(0, 18, client.right, client.bottom));
  EXPECT_EQ(popup_.GetExitButtonRect(), CRect(client.right - 14, 3, client.right - 2, 15));
}

TEST_F(SpotChartTest, TheCloseButtonHidesOnlyAfterAPressAndReleaseOnIt) {
  // Pressed on the button, released beside it: the window stays.
  const CPoint centre = OnScreen(ExitCentre());
  platform::test::InjectMouseButton(Button::Left, true, centre.x, centre.y);
  // The button's centre is 8 pixels from the right edge and 9 from the top, so this release point
  // lies 48 from the right and 49 down, over the chart.
  platform::test::InjectMouseMove(centre.x - 40, centre.y + 40);
  platform::test::InjectMouseButton(Button::Left, false, centre.x - 40, centre.y + 40);
  platform::test::PumpMessages();
  EXPECT_TRUE(popup_.IsWindowVisible());
  // A release outside must still give the mouse capture back, or later mouse input would keep
  // going to the window that holds it.
  EXPECT_EQ(::GetCapture(), nullptr);
  // Pressed and released on it: hidden, not destroyed.
  platform::test::InjectClick(Button::Left, centre.x, centre.y);
  platform::test::PumpMessages();
  EXPECT_FALSE(popup_.IsWindowVisible());
  EXPECT_TRUE(::IsWindow(popup_.GetSafeHwnd()));
}

TEST_F(SpotChartTest, AnyClientPointOutsideTheButtonDragsTheWindow) {
  // The first point lies in the strip, the other two below it where the chart is. HTCAPTION makes
  // the system treat a press there as one on a title bar and run the move itself.
  for (CPoint point : {CPoint(60, 8), CPoint(200, 150), CPoint(5, 300)}) {
    const CPoint p = OnScreen(point);
    EXPECT_EQ(popup_.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y)), HTCAPTION) << point.x << "," << point.y;
  }
  const CPoint exit = OnScreen(ExitCentre());
  // The button has to stay client area: as caption it would get no client mouse messages, and a
  // press would start a drag.
  EXPECT_EQ(popup_.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(exit.x, exit.y)), HTCLIENT);

  CRect before, after;
  popup_.GetWindowRect(&before);
  const CPoint start = OnScreen(CPoint(200, 9));
  platform::test::InjectMouseButton(Button::Left, true, start.x, start.y);
  platform::test::InjectMouseMove(start.x + 20, start.y + 10);
  // Both moves are measured from the start point, so the window must end 45 right and 30 down, not
  // at the sum of 65 and 40.
  platform::test::InjectMouseMove(start.x + 45, start.y + 30);
  platform::test::InjectMouseButton(Button::Left, false, start.x + 45, start.y + 30);
  platform::test::PumpMessages();
  popup_.GetWindowRect(&after);
  EXPECT_EQ(after.TopLeft(), before.TopLeft() + CSize(45, 30));
  EXPECT_EQ(after.Size(), before.Size());
  EXPECT_TRUE(popup_.IsWindowVisible());
}

TEST_F(SpotChartTest, CannotBeMadeSmallerThanItsLeast) {
  MINMAXINFO info{};
  popup_.SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.ptMinTrackSize.x, 200);
  EXPECT_EQ(info.ptMinTrackSize.y, 140);
  // Sized by its bottom-right corner far past the least size.
  CRect window;
  popup_.GetWindowRect(&window);
  // Two pixels inside the corner is still on the thick frame, so the press starts sizing.
  const CPoint corner(window.right - 2, window.bottom - 2);
  ASSERT_EQ(popup_.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(corner.x, corner.y)), HTBOTTOMRIGHT);
  platform::test::InjectMouseButton(Button::Left, true, corner.x, corner.y);
  platform::test::InjectMouseMove(corner.x - 300, corner.y - 200);
  // This asks for a window of about 20 by 20 pixels; the least size of 200 by 140 must hold while
  // the top-left corner stays put.
  platform::test::InjectMouseMove(window.left + 20, window.top + 20);
  platform::test::InjectMouseButton(Button::Left, false, window.left + 20, window.top + 20);
  platform::test::PumpMessages();
  CRect sized;
  popup_.GetWindowRect(&sized);
  EXPECT_EQ(sized.TopLeft(), window.TopLeft());
  EXPECT_EQ(sized.Width(), 200);
  EXPECT_EQ(sized.Height(), 140);
}

TEST_F(SpotChartTest, AnOpenerGivesOnlyHomeSymbols) {
  CODE_TABLE* cu = CCodeTableMan::GetCodeRecord("cu2701", 0);
  ASSERT_NE(cu, nullptr);
  struct Request {
    int nKind;
    void* pData;
  };
  // A link naming an exchange (every demo symbol has one) is a foreign symbol here.
  TIV_DRAG_RECORD link{};
  link.nContents = 1;
  link.pCodeTable = cu;
  // Kind 2001 carries a link record, and 1002 further down a code and exchange pair; an answer of
  // 1 means the symbol was taken.
  Request request{2001, &link};
  EXPECT_EQ(popup_.SendMessage(WM_TIV_INIT_SCREEN, 0, reinterpret_cast<LPARAM>(&request)), 0);
  std::memset(link.szExchange, ' ', sizeof link.szExchange);
  std::memset(link.szCode, ' ', sizeof link.szCode);
  std::memcpy(link.szCode, "cu2701", 6);
  link.pCodeTable = nullptr;
  link.nContents = 2;  // no symbol in it
  EXPECT_EQ(popup_.SendMessage(WM_TIV_INIT_SCREEN, 0, reinterpret_cast<LPARAM>(&request)), 0);
  EXPECT_EQ(popup_.IsSymbolGiven(), 0);
  request.nKind = 7;
  EXPECT_EQ(popup_.SendMessage(WM_TIV_INIT_SCREEN, 0, reinterpret_cast<LPARAM>(&request)), 0);

  // So the default symbol, the one last chosen anywhere, is loaded.
  std::memset(&History().current, 0, sizeof History().current);
  std::memcpy(History().current.szCode, "cu2701", 6);
  EXPECT_EQ(popup_.SendMessage(WM_TIV_SCREEN_INIT_DELAYED, 0, 0), 1);
  CString requested;
  popup_.GetChartWindow()->GetATLChart()->GetRequestMainFullCode(reinterpret_cast<LONG_PTR>(&requested));
  EXPECT_EQ(requested.Left(6), "cu2701");

  // A link without an exchange is a home symbol: taken, and the default no longer applies.
  link.nContents = 1;
  request.nKind = 2001;
  EXPECT_EQ(popup_.SendMessage(WM_TIV_INIT_SCREEN, 0, reinterpret_cast<LPARAM>(&request)), 1);
  EXPECT_EQ(popup_.IsSymbolGiven(), 1);
  // The answer 0 says that no default was loaded, since a symbol has been given.
  EXPECT_EQ(popup_.SendMessage(WM_TIV_SCREEN_INIT_DELAYED, 0, 0), 0);
  struct {
    const char* code;
    const char* exchange;
  } symbol{"cu2701", "SHFE"};
  // This pair is taken although it names an exchange, unlike the link.
  Request given{1002, &symbol};
  EXPECT_EQ(popup_.SendMessage(WM_TIV_INIT_SCREEN, 0, reinterpret_cast<LPARAM>(&given)), 1);
}

TEST_F(SpotChartTest, TheTitleIsTheGivenOneOrThePrefixedChartTitle) {
  CHART_SET_SERIES series;
  series.code = "cu2701";
  series.barCount = 200;
  series.period = 5;
  series.periodKind = 1;
  CPtrArray list;
  list.Add(&series);
  CHART_SET_REQUEST setup;
  setup.series = &list;
  popup_.SetChart(reinterpret_cast<LONG_PTR>(&setup));

  // Null and an empty string both ask for the prefix plus the chart's own title; a given title
  // replaces the whole text, prefix included.
  popup_.SetWindowTitleBar(nullptr);
  CString chartTitle, text;
  popup_.GetChartWindow()->GetChartTitle(chartTitle);
  popup_.GetWindowText(text);
  EXPECT_EQ(text, CString("[티브스팟 차트객체] ") + chartTitle);
  popup_.SetWindowTitleBar("");
  popup_.GetWindowText(text);
  EXPECT_EQ(text, CString("[티브스팟 차트객체] ") + chartTitle);
  popup_.SetWindowTitleBar("沪铜 自动交易");
  popup_.GetWindowText(text);
  EXPECT_EQ(text, "沪铜 自动交易");

  // Paints at once, so that the picture does not depend on a later paint message.
  popup_.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  platform::test::PumpMessages();
  const fs::path dir = PLOTWINDOWS_SCREENSHOT_DIR;
  fs::create_directories(dir);
  EXPECT_TRUE(platform::test::CaptureWindowToPng(popup_.GetSafeHwnd(), (dir / "automation_chart.png").string()));
}

TEST_F(SpotChartTest, WithoutAChartWindowTheForwardsAnswerNothing) {
  CTivSpotStratlabChart bare;  // never created: no chart window
  EXPECT_EQ(bare.SetChart(0), 0);
  EXPECT_EQ(bare.SetDefReportInfo(0), 0);
  EXPECT_EQ(bare.IsSpotTradeExcuteApplyStatus(), 0);
  EXPECT_EQ(bare.SendMessage(WM_TIV_FORWARD_TO_STRATEGY_CHARTS, 0, 0), 0);
  // The created one passes the skin on.
  EXPECT_EQ(popup_.SendMessage(WM_TIV_SKIN_CHANGED, 0, 0), 1);
}

}  // namespace spottest
